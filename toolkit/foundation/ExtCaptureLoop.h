// The next message of a drag loop that holds the mouse capture: false when the window lost
// the capture or the thread is quitting (the quit message is posted again for the loop
// outside), which ends the drag as cancelled.
#pragma once

#include <framework/framework.h>

inline bool ExtCaptureLoopNextMessage(HWND hWndCapture, MSG& msg)
{
    if (::GetCapture() != hWndCapture)
        return false;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    return true;
}
