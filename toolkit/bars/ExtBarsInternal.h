// Small helpers shared by the control bar and dock bar sources (not for other subsystems).
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>
#include <framework/thread.h>

namespace ExtBars {

inline bool HasWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// The window's own WS_VISIBLE bit.
inline bool IsStyleVisible(HWND hWnd)
{
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A docked bar's layout mode: most-recently-used width for a dynamic bar in a floating
// style, else docked along the bar's orientation.
inline DWORD LayoutModeOf(const CControlBar* pBar)
{
    if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0 && (pBar->m_dwStyle & CBRS_FLOATING) != 0)
        return LM_HORZ | LM_MRUWIDTH;
    if ((pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0)
        return LM_HORZ | LM_HORZDOCK;
    return LM_VERTDOCK;
}

// Everything already queued for the thread, without idle work (at most 1000 messages; a
// WM_QUIT stays queued).
inline void PumpPendingMessages()
{
    MSG msg;
    for (int n = 0; n < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++n) {
        if (msg.message == WM_QUIT || !::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A window rectangle in the client coordinates of another window.
inline CRect WindowRectIn(HWND hWnd, HWND hRef)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::ScreenToClient(hRef, reinterpret_cast<POINT*>(&rc.left));
    ::ScreenToClient(hRef, reinterpret_cast<POINT*>(&rc.right));
    return rc;
}

// One message of a tracking loop through the application thread's pump; false on WM_QUIT.
inline bool PumpTrackingMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage() != FALSE;
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0))
        return false;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return true;
}

// The thread's idle work while a tracking loop waits (when enabled), until it asks for no
// more or a message arrives.
inline void RunTrackingIdle(bool bEnabled)
{
    if (!bEnabled)
        return;
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr)
        return;
    MSG msg;
    for (LONG n = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && pThread->OnIdle(n); ++n) {
    }
}

// Where a bar's single child goes: the given size at the origin, or the bar's client
// rectangle when a size is negative.
inline CRect SingleChildRect(HWND hWnd, int cx, int cy)
{
    CRect rc;
    if (cx < 0 || cy < 0)
        ::GetClientRect(hWnd, &rc);
    else
        rc.SetRect(0, 0, cx, cy);
    return rc;
}

// A window's rectangle moved to the origin and its client rectangle in those window
// coordinates (what WM_PRINT and non-client painting draw into).
inline void WindowAndClientAtOrigin(HWND hWnd, CRect& rcWindow, CRect& rcClient)
{
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
}

} // namespace ExtBars
