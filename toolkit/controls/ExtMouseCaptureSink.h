// CExtMouseCaptureSink: the small mix-in through which toolkit windows take the mouse
// capture (buttons, scroll windows).
#pragma once

#include <framework/framework.h>

class CExtMouseCaptureSink
{
public:
    virtual ~CExtMouseCaptureSink() = default;
    // Takes the mouse capture for the window.
    virtual void SetCapture(HWND hWnd);
    static HWND GetCapture();
    static void ReleaseCapture();
};
