// Helpers of the special-button tests: a top-level host window that records what its child
// buttons send it and can hand out a popup menu object of the test's choice, a button created
// in code, a popup menu that records how it was asked to track instead of showing, and the
// picture of a window through WM_PRINTCLIENT.
#pragma once

#include <gtest/gtest.h>

#include <CExtButton.h>
#include <CExtPopupMenuWnd.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <functional>
#include <vector>

#include "PaintManagerScope.h"

namespace btntest {

inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("SpecialButtonTests");
}

struct Message
{
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
};

// A window (top-level or child) that records the messages of the given kinds and answers
// the popup-menu factory's question with the test's object.
class HostWnd : public CWnd
{
public:
    std::vector<Message> m_log;
    std::vector<UINT> m_recorded;
    std::function<CExtPopupMenuWnd*(CRuntimeClass*)> m_factory;
    // Runs when WM_APP arrives (posted by a test to act inside a modal loop).
    std::function<void()> m_onApp;

    bool CreateTop(const RECT& rc)
    {
        EnsureApp();
        return CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, rc, nullptr, 0) != FALSE;
    }
    bool CreateChild(CWnd* pParent, const RECT& rc, UINT nId)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rc, pParent, nId) != FALSE;
    }
    std::vector<Message> Of(UINT nMsg) const
    {
        std::vector<Message> v;
        for (const Message& m : m_log)
            if (m.nMsg == nMsg)
                v.push_back(m);
        return v;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT n : m_recorded)
            if (n != 0 && n == message)
                m_log.push_back(Message{message, wParam, lParam});
        if (message != 0 && message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && m_factory) {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            pData->m_pResult = m_factory(pData->m_pMenuClass);
            return 0;
        }
        if (message == WM_APP && m_onApp) {
            m_onApp();
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// How a popup menu was asked to track; it does not show.
struct TrackRecord
{
    int nCalls = 0;
    UINT nFlags = 0;
    POINT pt = {0, 0};
    RECT rcExclude = {0, 0, 0, 0};
    LPVOID pCookie = nullptr;
    LPVOID pPainter = nullptr;
    bool bResultAsked = false;
    HWND hReceiver = nullptr;
    int nItems = 0;
    int nLeftArea = -1;         // the band the menu keeps free at its left edge
};

template <class TMenu>
class RecordingMenu : public TMenu
{
public:
    TrackRecord* m_pRecord = nullptr;
    UINT m_nAnswer = 0;        // the command that "comes back"
    bool m_bTrackResult = true;

    bool TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude,
                        LPVOID pCookie, LPVOID pPainter, UINT* pResultCmdID,
                        bool bCookieIsObject) override
    {
        (void)bCookieIsObject;
        if (m_pRecord != nullptr) {
            ++m_pRecord->nCalls;
            m_pRecord->nFlags = nTrackFlags;
            m_pRecord->pt = POINT{x, y};
            if (pRectExclude != nullptr)
                m_pRecord->rcExclude = *pRectExclude;
            m_pRecord->pCookie = pCookie;
            m_pRecord->pPainter = pPainter;
            m_pRecord->bResultAsked = pResultCmdID != nullptr;
            m_pRecord->hReceiver = this->GetCmdReceiverHWND();
            m_pRecord->nItems = this->ItemGetCount();
            m_pRecord->nLeftArea = this->GetLeftAreaWidth();
        }
        if (pResultCmdID != nullptr)
            *pResultCmdID = m_nAnswer;
        return m_bTrackResult;
    }
};

// The pixels of a window's client area as it paints them for WM_PRINTCLIENT (0x00RRGGBB).
class Picture
{
public:
    int m_cx = 0, m_cy = 0;
    std::vector<DWORD> m_pixels;

    explicit Picture(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        m_cx = rc.right;
        m_cy = rc.bottom;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = m_cx;
        bmi.bmiHeader.biHeight = -m_cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        ::SendMessageA(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        ::GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(pBits);
        m_pixels.assign(p, p + m_cx * m_cy);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hDC);
    }
    COLORREF At(int x, int y) const
    {
        const DWORD d = m_pixels[static_cast<size_t>(y * m_cx + x)];
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
    int Count(COLORREF clr) const
    {
        int n = 0;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                n += At(x, y) == clr ? 1 : 0;
        return n;
    }
};

// Installs the classic base look for one test.
class BaseLookScope
{
public:
    BaseLookScope() { g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager); }
private:
    PaintManagerScope m_scope;
};

// A button window of the given class created in code.
template <class TButton>
bool CreateButton(TButton& button, CWnd* pParent, const RECT& rc, UINT nId, LPCSTR strText,
                  DWORD dwStyle = BS_PUSHBUTTON)
{
    return button.Create(strText, WS_CHILD | WS_VISIBLE | dwStyle, rc, pParent, nId) != FALSE;
}

} // namespace btntest
