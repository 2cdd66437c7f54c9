// Keeps a modal loop that a test drives with real input from outliving its input. A loop
// waits for the mouse as long as a user might take; when the input a test gave it went astray
// (a release taken by another window, a move undone by the display), nothing else would end
// it and the whole test program would hang. Unless disarmed first, the watchdog posts
// WM_CANCELMODE to the window once the time is up (and again each further time), which ends
// every modal loop of the toolkit; the test then fails with its own message.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace telvtest {

class CancelWatchdog
{
public:
    CancelWatchdog(HWND hWnd, DWORD dwMaxMs) : m_hDisarm(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this, hWnd, dwMaxMs] {
            while (::WaitForSingleObject(m_hDisarm, dwMaxMs) == WAIT_TIMEOUT) {
                m_bFired = true;
                ::PostMessageA(hWnd, WM_CANCELMODE, 0, 0);
            }
        });
    }
    CancelWatchdog(const CancelWatchdog&) = delete;
    CancelWatchdog& operator=(const CancelWatchdog&) = delete;
    ~CancelWatchdog()
    {
        Disarm();
        ::CloseHandle(m_hDisarm);
    }
    // On the window's thread once the loop has ended: true when the watchdog never had to
    // end it.
    bool Disarm()
    {
        if (m_thread.joinable()) {
            ::SetEvent(m_hDisarm);
            m_thread.join();
        }
        return !m_bFired;
    }
    bool Fired() const { return m_bFired; }

private:
    HANDLE m_hDisarm;
    std::atomic<bool> m_bFired{false};
    std::thread m_thread;
};

} // namespace telvtest
