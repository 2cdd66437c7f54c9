/*
 * Gives the control tests a real window on the screen, message pumping and reads of the painted
 * pixels. Each HostWindow is a child of one lazily created top-level window that stays for the
 * whole run. Tests change a control, pump so that the painting reaches the screen, and then read
 * colours; a read without pumping may see the old picture.
 */
#include "ControlsTestSupport.h"
#include "ScreenCapture.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
const char* HostClass()
{
    // The static's initializer runs once, so the class is registered a single time and before the
    // first window needs it.
    static const char* s_pszClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // A system colour used as a class brush must be passed as its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "TelvControlsTestHost";
        ::RegisterClassA(&wc);
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES };
        ::InitCommonControlsEx(&icc);
        return "TelvControlsTestHost";
    }();
    return s_pszClass;
}
} // namespace

namespace {
// One top-level window for the whole run: hiding or destroying a visible top-level window
// costs seconds under an X server without a window manager; child windows do not.
HWND SharedTopLevel()
{
    static HWND s_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, HostClass(), "Test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                           20, 20, 640, 480, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    return s_hWnd;
}
} // namespace

HostWindow::HostWindow(int cx, int cy)
{
    // Hosts sit at the parent's origin, so two alive at once would overlap and spoil each other's
    // pixel reads.
    m_wnd.CreateEx(0, HostClass(), "Test", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy, SharedTopLevel(),
                   nullptr);
    // The negative height asks for 11-pixel characters; without antialiasing, text has no blended
    // edge colours.
    m_hFont = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                            "Tahoma");
    PumpPaint(m_wnd.m_hWnd);
}

HostWindow::~HostWindow()
{
    // The window goes before the font, which its controls may still be using.
    if (m_wnd.m_hWnd)
        m_wnd.DestroyWindow();
    ::DeleteObject(m_hFont);
}

void PumpPaint(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::GdiFlush();
}

bool PumpUntil(const std::function<bool()>& done, DWORD failsafeMs)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        PumpPending();
        // Tested before the time limit, so a condition met by the last pump still counts.
        if (done())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 32 ms.
        if (::GetTickCount() - start > failsafeMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    HDC hDC = ::GetDC(hWnd);
    const COLORREF clr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return clr;
}

std::vector<COLORREF> ScreenPixels(HWND hWnd, const RECT& rc)
{
    return telvtest::CaptureScreenPixels(hWnd, rc);
}

void SaveWindowShot(HWND hWnd, const char* pszName)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    const std::vector<COLORREF> px = ScreenPixels(hWnd, rc);
    if (px.empty())
        return;
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    telvtest::WriteBmpFile(px, rc.right, rc.bottom, telvtest::BesideTestProgram(pszName));
}

int ColorDistance(COLORREF a, COLORREF b)
{
    const int dr = std::abs(GetRValue(a) - GetRValue(b));
    const int dg = std::abs(GetGValue(a) - GetGValue(b));
    const int db = std::abs(GetBValue(a) - GetBValue(b));
    // Differences of 5, 3 and 9 give 9, not their sum.
    return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}
