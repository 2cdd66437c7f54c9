// The grid's local tracking loops (a held cell button, a header press or drag): which messages
// of the queue the loop takes, which take their usual way, and which end the loop and stay
// queued for the thread's own loop.
#pragma once

#include <framework/framework.h>

namespace gridloop
{
inline bool HeaderIsButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

inline bool HeaderIsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN
           || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK
           || message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK;
}

// Shift or Ctrl held since the press: its key messages change nothing.
inline bool HeaderIsPressModifier(const MSG& msg, UINT nKeyFlags)
{
    return (msg.wParam == VK_SHIFT && (nKeyFlags & MK_SHIFT) != 0)
           || (msg.wParam == VK_CONTROL && (nKeyFlags & MK_CONTROL) != 0);
}

// What a header loop does with the next message of the queue.
enum HeaderLoopStep
{
    HLS_PUMP,   // handled as usual
    HLS_TAKE,   // removed; the loop handles it
    HLS_END,    // the loop ends, the message stays in the queue
};

// The messages both header loops end on or let through; mouse moves and button releases of the
// window are the loops' own.
inline HeaderLoopStep HeaderLoopClassify(const MSG& msg, HWND hWnd)
{
    const UINT m = msg.message;
    if (m == WM_MOUSEMOVE || HeaderIsButtonUp(m) || m == WM_MOUSEWHEEL || m == WM_CAPTURECHANGED)
    {
        if (msg.hwnd != hWnd)
            return m == WM_CAPTURECHANGED && (HWND)msg.lParam == hWnd ? HLS_PUMP : HLS_END;
        return m == WM_CAPTURECHANGED ? HLS_PUMP : HLS_TAKE;
    }
    if ((m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == WM_SYSCOMMAND || HeaderIsButtonDown(m)
        || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK) || m == WM_CONTEXTMENU || m == WM_CANCELMODE
        || m == WM_ACTIVATEAPP || m == WM_SETTINGCHANGE || m == WM_SYSCOLORCHANGE
        || (m == WM_KILLFOCUS && msg.hwnd == hWnd))
        return HLS_END;
    if (m == WM_COMMAND && HIWORD(msg.wParam) <= 1 && msg.lParam == 0)
        return HLS_END;
    return HLS_PUMP;
}

// Waits for the next message of the thread, giving the framework its idle time meanwhile;
// false when the queue says quit (left in it for the outer loop).
inline bool HeaderLoopPeek(MSG& msg)
{
    LONG nIdle = 0;
    while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        CWinThread* pThread = AfxGetThread();
        if (pThread == nullptr || !pThread->OnIdle(nIdle++))
            ::WaitMessage();
    }
    return msg.message != WM_QUIT;
}

// Takes the message looked at out of the queue. A mouse move the display joined to the queued
// one meanwhile comes out with the newer point: that is the one the loop goes on with (the point
// looked at would leave the pointer's last position unseen).
inline void HeaderLoopRemove(MSG& msg)
{
    MSG removed;
    if (::PeekMessageA(&removed, msg.hwnd, msg.message, msg.message, PM_REMOVE))
        msg = removed;
}

// Lets the message looked at take the thread's normal way. It is taken by its window and kind,
// not as whatever comes first now: an input message that arrived meanwhile comes out before a
// timer or paint message and would be dispatched unseen by the loop (a release lost to it).
inline void HeaderLoopPump(const MSG& looked)
{
    MSG msg;
    if (!::PeekMessageA(&msg, looked.hwnd, looked.message, looked.message, PM_REMOVE))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}
} // namespace gridloop
