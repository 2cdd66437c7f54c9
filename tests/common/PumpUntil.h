// Handles the thread's messages until a condition holds or a time passes, waiting for the
// next message (or 20 ms) in between, never with a fixed sleep.
#pragma once

#include <windows.h>

namespace telvtest {

template <class TCondition>
bool PumpUntil(TCondition done, DWORD dwTimeoutMs)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

} // namespace telvtest
