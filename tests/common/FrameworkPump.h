// Handling what is already queued for the thread the way the framework's message loop does
// (its pre-translation first), without waiting for more.
#pragma once

#include <framework/framework.h>
#include <framework/thread.h>

inline void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
