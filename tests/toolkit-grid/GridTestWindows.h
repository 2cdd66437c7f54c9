// The windows and waits the grid window tests share: the application object, a visible pop-up
// host for the grid under test, and waits on the thread's messages.
#pragma once

#include <CExtScrollItemWnd.h>
#include <PumpUntil.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <initializer_list>
#include <vector>

namespace gridtest
{
inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridTests");
}

// A plain pop-up at (40, 40) whose client area holds the grid; destroyed with the object.
class Host : public CWnd
{
public:
    bool Open(int cx = 600, int cy = 500)
    {
        EnsureApp();
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "GridTestHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy, nullptr,
                        nullptr)
               != FALSE;
    }
    // Opens the host (cxHost x cyHost) with the grid made at (0, 0) of its client area.
    bool OpenWith(CExtScrollItemWnd& grid, int cx, int cy, DWORD dwScrollItemStyle, DWORD dwWndStyle = 0,
                  int cxHost = 600, int cyHost = 500)
    {
        return Open(cxHost, cyHost)
               && grid.Create(this, CRect(0, 0, cx, cy), 7, dwScrollItemStyle, WS_CHILD | WS_VISIBLE | dwWndStyle);
    }
    ~Host() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// Handles the thread's messages until the condition holds; false after five seconds.
template <class TCondition>
bool Wait(TCondition done)
{
    return telvtest::PumpUntil(done, 5000);
}

// The calling thread takes in what the X server has sent it so far.
inline void TakeInServerEvents()
{
    // The pointer query is a round trip to the X server: what it sent before is here after it.
    POINT pt;
    ::GetCursorPos(&pt);
    // Asking for a key's state has the driver take in the pending server events now; the
    // messages made of them stay queued for the test's own pump.
    ::GetAsyncKeyState(VK_SHIFT);
}

// Brings the host to the foreground, waits until it is the active window and has the thread
// take in what the X server sent about it. The server's focus-in comes with its keyboard map,
// where keys injected with SendInput are never down; Wine's X11 driver then puts the modifiers
// of the thread's key state back to that map. Left pending, that event is handled whenever
// something takes in input events from the server (the toolkit's edit asks GetAsyncKeyState
// on every key), so a modifier pressed by a test could be dropped between its key-down and the
// next key.
inline bool Activate(CWnd& host)
{
    host.SetForegroundWindow();
    if (!Wait([&] { return ::GetActiveWindow() == host.m_hWnd; }))
        return false;
    TakeInServerEvents();
    return true;
}

// A key press (or release) as real input; the navigation keys carry the extended-key flag.
inline void KeyInput(std::vector<INPUT>& in, WORD vk, bool bUp)
{
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_DELETE || vk == VK_INSERT || vk == VK_HOME || vk == VK_END || (vk >= VK_PRIOR && vk <= VK_DOWN))
        i.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    in.push_back(i);
}

// Keys pressed (positive) and released (negative virtual key) in one go through the input queue.
inline bool Keys(std::initializer_list<int> keys)
{
    std::vector<INPUT> in;
    for (int k : keys)
        KeyInput(in, (WORD)(k < 0 ? -k : k), k < 0);
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == in.size();
}

// A key pressed and released.
inline bool Tap(int vk) { return Keys({vk, -vk}); }
} // namespace gridtest
