/*
 * Gives the hook tests a window with predictable answers and a shared log of what it saw.
 * TestWindow makes a window of a class whose procedure is TestWndProc, under HostWindow's window
 * when no parent is given. TestWndProc writes to g_log and the other globals, which the tests then
 * compare. Since building a TestWindow pumps messages and empties g_log, a test has to create its
 * windows before it starts recording.
 */
#include "hooks_test_util.h"

#include <cstdio>

namespace hooktest {

std::vector<std::string> g_log;
WNDPROC g_pfnProcAtNcDestroy = nullptr;
WPARAM g_wParamSeen = 0;
LPARAM g_lParamSeen = 0;

std::string Hex4(UINT n)
{
    char sz[16];
    // Four digits with leading zeros, so WM_COMMAND gives "0111" and WM_PAINT gives "000F"; the
    // expected logs spell messages this way.
    std::snprintf(sz, sizeof(sz), "%04X", n);
    return sz;
}

bool IsLoggedMessage(UINT nMsg)
{
    switch (nMsg) {
    case WM_PAINT:
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_NCDESTROY:
    case WM_USER + 1:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK TestWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (IsLoggedMessage(nMsg)) {
        g_log.push_back("wnd:" + Hex4(nMsg));
        // These keep just the latest logged message, so a nested or later one overwrites them.
        g_wParamSeen = wParam;
        g_lParamSeen = lParam;
    }
    switch (nMsg) {
    case WM_COMMAND:
        return 1000 + LOWORD(wParam);
    case WM_USER + 1:
        return 4242;
    case WM_PAINT: {
        // BeginPaint validates the update region. Without this pair the region would stay dirty
        // and WM_PAINT would come again and again, keeping PumpMessages busy.
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        g_pfnProcAtNcDestroy = reinterpret_cast<WNDPROC>(::GetWindowLongA(hWnd, GWL_WNDPROC));
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

namespace {

const char* RegisteredClass()
{
    // The static initialiser registers the class on first use and not again, as a second
    // registration of the same name would fail.
    static const char* s_name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &TestWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ZZHookTestWindow";
        ::RegisterClassA(&wc);
        return "ZZHookTestWindow";
    }();
    return s_name;
}

} // namespace

HWND HostWindow()
{
    // One visible top-level window for the whole run: top-level windows are slow to
    // come up under the X server, children are not.
    static HWND s_hWndHost = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ZZHookTestHost";
        ::RegisterClassA(&wc);
        HWND hWnd = ::CreateWindowExA(0, "ZZHookTestHost", "hook test host",
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                      640, 480, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                                      nullptr);
        ::UpdateWindow(hWnd);
        PumpMessages();
        return hWnd;
    }();
    return s_hWndHost;
}

TestWindow::TestWindow(HWND hWndParent, int x, int y, int cx, int cy)
{
    if (hWndParent == nullptr)
        hWndParent = HostWindow();
    const DWORD dwStyle = hWndParent != nullptr ? (WS_CHILD | WS_VISIBLE)
                                                : (WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    m_hWnd = ::CreateWindowExA(0, RegisteredClass(), "hook test", dwStyle, x, y, cx, cy,
                               hWndParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::UpdateWindow(m_hWnd);
    PumpMessages();
    // The creation's own painting is not part of what the tests watch.
    g_log.clear();
}

TestWindow::~TestWindow()
{
    Destroy();
}

void TestWindow::Destroy()
{
    // A child window dies with its parent, so the handle may already be dead here. Clearing m_hWnd
    // afterwards makes a second call, such as the destructor's after an explicit Destroy, do
    // nothing.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

void PumpMessages()
{
    MSG msg;
    // Returns once the queue is empty instead of waiting as GetMessage would.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

} // namespace hooktest
