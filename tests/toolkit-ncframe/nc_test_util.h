// Shared pieces of the skinned-frame tests: paint managers that route the non-client
// operations to the base look, a recording host window and helpers that drive real
// windows with the messages user input makes.
#pragma once

#include "RectText.h"
#include <gtest/gtest.h>

#include "ExtNcFrame.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerNcFrame.h"

#include <string>
#include <vector>

// The base look's non-client operations on top of the classic paint manager; painting
// is counted and its flags and button states recorded.
class CNcTestPaintManager : public CExtPaintManager
{
public:
    bool NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam = 0) override
    {
        return ExtBaseNcFrame_IsSupported(*this, pWnd, lParam);
    }
    HRGN NcFrame_GetWindowRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0) override
    {
        return ExtBaseNcFrame_GetWindowRegion(*this, rcWnd, pWnd, lParam);
    }
    int NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0) override
    {
        return ExtBaseNcFrame_GetCaptionHeight(*this, bActive, pWnd, lParam);
    }
    void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                LPARAM lParam = 0) override
    {
        ExtBaseNcFrame_GetBorderRects(*this, rcBorders, rcBordersWithCaption, pWnd, lParam);
    }
    void NcFrame_Paint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags,
                       const RECT& rcWnd, const RECT& rcClient, const RECT& rcIcon,
                       const RECT& rcText, const RECT& rcHelp, const RECT& rcMinimize,
                       const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bEnabled,
                       bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize,
                       int nStateClose, const CWnd* pWnd, LPARAM lParam = 0) override
    {
        ++m_nPaintCalls;
        m_lastPaint = { bActive, bEnabled, bRestore, nStateHelp, nStateMinimize, nStateMaximize,
                        nStateClose, pIcon != nullptr };
        ExtBaseNcFrame_Paint(*this, dc, pIcon, strCaption, nDrawTextFlags, rcWnd, rcClient,
                             rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose, bActive,
                             bEnabled, bRestore, nStateHelp, nStateMinimize, nStateMaximize,
                             nStateClose, pWnd, lParam);
    }
    // What the frame passed to its last painting.
    struct LastPaint
    {
        bool bActive, bEnabled, bRestore;
        int nHelp, nMinimize, nMaximize, nClose;
        bool bIcon;
    };
    int m_nPaintCalls = 0;
    LastPaint m_lastPaint = {};
};

// A second look: thicker borders, a taller caption and green caption colours.
class CNcAltPaintManager : public CNcTestPaintManager
{
public:
    enum { BORDER = 7, CAPTION = 36 };
    int NcFrame_GetCaptionHeight(bool, const CWnd* pWnd, LPARAM = 0) override
    {
        return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? int(CAPTION) : 0;
    }
    void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                LPARAM lParam = 0) override
    {
        ::SetRect(&rcBorders, BORDER, BORDER, BORDER, BORDER);
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsZoomed(pWnd->GetSafeHwnd()))
            ::SetRectEmpty(&rcBorders);
        rcBordersWithCaption = rcBorders;
        rcBordersWithCaption.top += NcFrame_GetCaptionHeight(true, pWnd, lParam);
    }
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        switch (nColorIndex) {
        case COLOR_ACTIVECAPTION:
        case COLOR_GRADIENTACTIVECAPTION: return RGB(0, 160, 0);
        case COLOR_INACTIVECAPTION:
        case COLOR_GRADIENTINACTIVECAPTION: return RGB(0, 96, 0);
        case COLOR_3DFACE: return RGB(200, 255, 200);
        default: return CNcTestPaintManager::LookupColor(nColorIndex, pHelperSrc, lParam);
        }
    }
};

// A look that leaves the frame to the system.
class CNcUnsupportedPaintManager : public CNcTestPaintManager
{
public:
    bool NcFrame_IsSupported(const CWnd*, LPARAM = 0) override { return false; }
};

// The host window class: records every message its own procedure sees and keeps the
// window when the close command arrives.
class CNcHostWnd : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_arrSeen.push_back(message);
        if (message == WM_SYSCOMMAND) {
            m_arrSysCommands.push_back(UINT(wParam & 0xFFF0));
            if ((wParam & 0xFFF0) == SC_CLOSE)
                return 0;
        }
        if (message == m_nDestroyOn && m_nDestroyOn != 0) {
            ::DestroyWindow(m_hWnd);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (UINT m : m_arrSeen)
            n += m == message ? 1 : 0;
        return n;
    }
    std::vector<UINT> m_arrSeen;
    std::vector<UINT> m_arrSysCommands;
    UINT m_nDestroyOn = 0;
};

class CNcTestFrame : public CExtNCW<CNcHostWnd>
{
public:
    bool AdjustMinMaxInfo(MINMAXINFO& mmi) override
    {
        const bool b = CExtNCW<CNcHostWnd>::AdjustMinMaxInfo(mmi);
        if (m_sizeMinTrack.cx > 0) {
            mmi.ptMinTrackSize.x = m_sizeMinTrack.cx;
            mmi.ptMinTrackSize.y = m_sizeMinTrack.cy;
        }
        return b;
    }
    void NcFramePostWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_arrPost.push_back(message);
        CExtNCW<CNcHostWnd>::NcFramePostWindowProc(lResult, message, wParam, lParam);
    }
    SIZE m_sizeMinTrack = { 0, 0 };
    std::vector<UINT> m_arrPost;
};

// Installs a paint manager for a test and gives the holder a new one afterwards.
template <class PM>
PM* InstallTestPaintManager()
{
    PM* p = new PM;
    if (!g_PaintManagerHolder.InstallPaintManager(p))
        return nullptr;
    return p;
}

inline LPCTSTR NcTestWindowClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                               ::LoadIcon(nullptr, IDI_APPLICATION));
}

// Creates the frame as an overlapped window at (x, y) with the given size.
inline bool CreateNcTestFrame(CNcTestFrame& wnd, int x, int y, int cx, int cy,
                              DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              DWORD dwExStyle = 0, LPCTSTR strTitle = "Telv Frame")
{
    return wnd.CreateEx(dwExStyle, NcTestWindowClass(), strTitle, dwStyle, x, y, cx, cy, nullptr,
                        nullptr) != FALSE;
}

// Dispatches everything queued for this thread.
inline void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

inline RECT WindowRectOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

inline POINT CenterOf(const RECT& rc)
{
    return { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

// Puts the cursor at a point relative to the window's top-left corner; true when the
// system reports it there.
inline bool PutCursorInWindow(HWND hWnd, int x, int y)
{
    const RECT rc = WindowRectOf(hWnd);
    ::SetCursorPos(rc.left + x, rc.top + y);
    POINT pt;
    return ::GetCursorPos(&pt) && pt.x == rc.left + x && pt.y == rc.top + y;
}

// A message that, dispatched from the queue, moves the cursor: lets a test queue cursor
// positions between mouse messages for the frame's loops.
inline UINT CursorStepMessage()
{
    static const UINT s_nMsg = ::RegisterWindowMessageA("TelvNcTest-CursorStep");
    return s_nMsg;
}

// A helper window that carries the cursor steps.
HWND CursorStepWindow();


// Saves the window's picture (as the screen shows it) to a BMP next to the test's
// build folder; returns the path or an empty string.
std::string SaveWindowShot(HWND hWnd, const char* strName);
// The colour of a screen pixel at a window-relative point.
COLORREF ScreenPixelInWindow(HWND hWnd, int x, int y);

// Installs the base-look test paint manager, remembers the system flags a test may
// change and puts the cursor back in a corner afterwards.
class NcFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOsFlags1 = g_PaintManagerHolder.m_nOsFlags1;
        m_nOsFlags2 = g_PaintManagerHolder.m_nOsFlags2;
        m_pPM = InstallTestPaintManager<CNcTestPaintManager>();
        ASSERT_NE(m_pPM, nullptr);
        ::SetCursorPos(1200, 1000);
    }
    void TearDown() override
    {
        PumpPending();
        g_PaintManagerHolder.m_nOsFlags1 = m_nOsFlags1;
        g_PaintManagerHolder.m_nOsFlags2 = m_nOsFlags2;
        ::SetCursorPos(1200, 1000);
    }
    // The frame runs its own loops for a caption press only before Windows 7.
    void PretendVista() { g_PaintManagerHolder.m_nOsFlags2 &= BYTE(~0x80); }

    CNcTestPaintManager* m_pPM = nullptr;
    BYTE m_nOsFlags1 = 0, m_nOsFlags2 = 0;
};
