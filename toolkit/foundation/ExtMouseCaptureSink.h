// CExtMouseCaptureSink: the small mix-in through which toolkit windows take the mouse
// capture (buttons, scroll windows, control bars, tab windows, the floating frame). A window
// may replace SetCapture to learn when it starts tracking.
#pragma once

#include <framework/framework.h>

class CExtMouseCaptureSink
{
public:
    virtual ~CExtMouseCaptureSink() = default;
    // Takes the mouse capture for the window.
    virtual void SetCapture(HWND hWnd) { ::SetCapture(hWnd); }
    static HWND GetCapture() { return ::GetCapture(); }
    static void ReleaseCapture() { ::ReleaseCapture(); }
};
