// Real mouse moves under Wine's X11 driver, from any thread.
//
// An injected move also warps the X pointer, and the X server answers the warp with crossing
// or motion events, which the thread of the window under the pointer turns into mouse moves of
// its own to that point when it next reads its display connection. Until it has, the next
// injected move can be undone by them: the cursor jumps back to the earlier point, and what
// happens then happens there (a bar left and entered again, a drop outside its target, a
// thumb dragged back). So a move over one of this process's windows ends once the display's
// own move to the point is in the cursor's history (which keeps each move's extra
// information: the injected ones carry a mark) and the window's thread has taken in whatever
// else its display connection holds by then. Over no window of ours nothing answers. Before
// the move, the same threads take in what their displays still hold from before (a window
// shown under the pointer), which would otherwise undo the move the same way.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace telvtest {

namespace mousemover {

constexpr ULONG_PTR kInjected = 0x7E1E5700;

inline bool IsAt(POINT pt)
{
    POINT ptNow;
    return ::GetCursorPos(&ptNow) && ptNow.x == pt.x && ptNow.y == pt.y;
}

// The newest move to the point in the cursor's history: 1 an injected one, 0 the display's,
// -1 none.
inline int InjectedLast(POINT pt)
{
    MOUSEMOVEPOINT in = {};
    in.x = pt.x;
    in.y = pt.y;
    MOUSEMOVEPOINT out[1] = {};
    if (::GetMouseMovePointsEx(sizeof(MOUSEMOVEPOINT), &in, out, 1, GMMP_USE_DISPLAY_POINTS) < 1)
        return -1;
    return out[0].dwExtraInfo == kInjected ? 1 : 0;
}

// Reading a pixel of the screen waits for the display's reply on this thread's connection.
inline void DisplayRoundTrip()
{
    const HDC hdc = ::GetDC(nullptr);
    ::GetPixel(hdc, 0, 0);
    ::ReleaseDC(nullptr, hdc);
}

// A wait that returns at once still lets the display driver handle the events it holds.
inline void TakeInDisplayEvents()
{
    DisplayRoundTrip();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

inline UINT TakeInMessage()
{
    static const UINT nMsg = ::RegisterWindowMessageA("TelvTest-MouseMover-TakeIn");
    return nMsg;
}

// Runs on the window's thread while it handles the message sent to it below.
inline LRESULT CALLBACK TakeInHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && p != nullptr && p->message == TakeInMessage())
        TakeInDisplayEvents();
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The top-level window of this process under the screen point and its thread, or none.
inline HWND OwnWindowAt(POINT pt, DWORD& dwThread)
{
    HWND hWnd = ::WindowFromPoint(pt);
    if (hWnd != nullptr)
        hWnd = ::GetAncestor(hWnd, GA_ROOT);
    DWORD dwProcess = 0;
    dwThread = hWnd != nullptr ? ::GetWindowThreadProcessId(hWnd, &dwProcess) : 0;
    if (hWnd == nullptr || dwProcess != ::GetCurrentProcessId())
        return nullptr;
    return hWnd;
}

// The window's thread takes in what its display connection holds: at once when it is the
// calling thread, else while it handles a message sent to the window (it must be taking
// messages; the wait ends after dwMaxMs in any case).
inline void TakeInOnThreadOf(HWND hWnd, DWORD dwThread, DWORD dwMaxMs)
{
    if (dwThread == ::GetCurrentThreadId()) {
        TakeInDisplayEvents();
    } else if (const HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, TakeInHook, nullptr, dwThread)) {
        DWORD_PTR dwResult = 0;
        ::SendMessageTimeoutA(hWnd, TakeInMessage(), 0, 0, SMTO_NORMAL, dwMaxMs, &dwResult);
        ::UnhookWindowsHookEx(hHook);
    }
}

// Before a move: the threads of this process's windows under the cursor and under the point
// take in what their displays hold. A window shown under the pointer since its thread last
// read its display has a crossing event waiting there that carries the pointer's old place;
// read after the move, it puts the pointer back, and the move never arrives (seen with a new
// fixture made where the last case had left the pointer).
inline void TakeInBeforeMove(POINT ptTo, DWORD dwMaxMs)
{
    POINT ptNow = {};
    if (!::GetCursorPos(&ptNow))
        ptNow = ptTo;
    DWORD dwDone = 0;
    for (const POINT pt : {ptNow, ptTo}) {
        DWORD dwThread = 0;
        const HWND hWnd = OwnWindowAt(pt, dwThread);
        if (hWnd == nullptr || dwThread == dwDone)
            continue;
        TakeInOnThreadOf(hWnd, dwThread, dwMaxMs);
        dwDone = dwThread;
    }
}

} // namespace mousemover

// One absolute move of the mouse to the screen point through the system's input queue, and
// no more: nothing waits for it to arrive.
inline void SendMouseMove(POINT pt, ULONG_PTR dwExtraInfo = 0)
{
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((pt.x * 65535 + (cx - 1) / 2) / (cx - 1));
    in.mi.dy = static_cast<LONG>((pt.y * 65535 + (cy - 1) / 2) / (cy - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.dwExtraInfo = dwExtraInfo;
    ::SendInput(1, &in, sizeof(INPUT));
}

// The mouse goes to the screen point (nothing moves when it is there already); true when the
// cursor is there once the display's answer was taken in. The thread of the window under the
// point must be taking messages (a test's message loop, a modal loop) unless it is the
// calling thread, which then takes in its display events while it waits.
inline bool MoveMouse(POINT pt, DWORD dwMaxMs = 8000)
{
    using namespace mousemover;
    if (!IsAt(pt))
        TakeInBeforeMove(pt, dwMaxMs);
    const bool bMoves = !IsAt(pt);
    if (bMoves)
        SendMouseMove(pt, kInjected);
    DWORD dwThread = 0;
    const HWND hWnd = OwnWindowAt(pt, dwThread);
    if (hWnd == nullptr) {
        DisplayRoundTrip();
        return IsAt(pt);
    }
    // Without a move of its own the point needs an answer only to an earlier injected move
    // that has none yet.
    auto answered = [&] { return IsAt(pt) && (bMoves ? InjectedLast(pt) == 0 : InjectedLast(pt) != 1); };
    const bool bOnWindowThread = dwThread == ::GetCurrentThreadId();
    const DWORD dwStart = ::GetTickCount();
    bool bAnswered = answered();
    while (!bAnswered && ::GetTickCount() - dwStart <= dwMaxMs) {
        if (bOnWindowThread)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        else
            ::Sleep(2);
        bAnswered = answered();
    }
    DisplayRoundTrip();
    TakeInOnThreadOf(hWnd, dwThread, dwMaxMs);
    return bAnswered && IsAt(pt);
}

// The mouse goes to the screen point over a window of another process (a program driven
// from outside): true when the cursor is there once that program's thread, whose window is
// under the point, has answered the move with its display's own move and has taken a message
// since (so what its display connection held is taken in). Over no window of that process
// nothing answers; the move then only waits for this display's round trip.
inline bool MoveMouseOverProcess(POINT pt, DWORD dwProcessId, DWORD dwMaxMs = 8000)
{
    using namespace mousemover;
    const bool bMoves = !IsAt(pt);
    if (bMoves)
        SendMouseMove(pt, kInjected);
    HWND hWnd = ::WindowFromPoint(pt);
    DWORD dwOwner = 0;
    if (hWnd != nullptr)
        ::GetWindowThreadProcessId(hWnd, &dwOwner);
    if (hWnd == nullptr || dwOwner != dwProcessId) {
        DisplayRoundTrip();
        return IsAt(pt);
    }
    auto answered = [&] { return IsAt(pt) && (bMoves ? InjectedLast(pt) == 0 : InjectedLast(pt) != 1); };
    const DWORD dwStart = ::GetTickCount();
    bool bAnswered = answered();
    while (!bAnswered && ::GetTickCount() - dwStart <= dwMaxMs) {
        ::Sleep(2);
        bAnswered = answered();
    }
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, dwMaxMs, &dwResult);
    return bAnswered && IsAt(pt);
}

// A left click at the screen point: the move as MoveMouse makes it, then the press and the
// release queued together. False (and no click) when the cursor did not get there.
inline bool ClickMouse(POINT pt)
{
    if (!MoveMouse(pt))
        return false;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2;
}

} // namespace telvtest
