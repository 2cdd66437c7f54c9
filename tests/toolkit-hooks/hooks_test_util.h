// Shared pieces of the hook tests: a plain window class whose procedure records what it
// sees, and an event log the sinks and spies write into.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hooktest {

// One line per observed event, e.g. "wnd:0111" or "A:cmd".
extern std::vector<std::string> g_log;

std::string Hex4(UINT n);

// The procedure of the test window class: logs "wnd:<message>" for the messages the tests
// look at (not for the creation/activation noise) and answers DefWindowProcA. On
// WM_COMMAND it answers 1000 + the command id; on WM_NCDESTROY it records the window
// procedure that the window has at that moment.
LRESULT CALLBACK TestWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
extern WNDPROC g_pfnProcAtNcDestroy;
extern WPARAM g_wParamSeen;
extern LPARAM g_lParamSeen;

// Messages TestWndProc logs.
bool IsLoggedMessage(UINT nMsg);

// The visible top-level window that holds the test windows.
HWND HostWindow();

// A child window of the test class (of the host window unless a parent is given),
// destroyed with the object.
class TestWindow
{
public:
    explicit TestWindow(HWND hWndParent = nullptr, int x = 10, int y = 10, int cx = 200,
                        int cy = 150);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND hwnd() const { return m_hWnd; }
    void Destroy();

private:
    HWND m_hWnd;
};

// Takes every pending message of this thread from the queue and dispatches it.
void PumpMessages();

} // namespace hooktest
