// Helpers of the popup tests: the test program's application object (with a registry key of
// its own, emptied at the start), a runner that plays a scenario inside the modal loop of
// the next message box and posted keys with the thread's key state.
#pragma once

#include <gtest/gtest.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <functional>
#include <string>

#include <framework/thread.h>
#include "FrameworkPump.h"
#include "KeyStateScope.h"
#include "TestApp.h"

namespace poptest {

constexpr const char* kCompany = "TelvPopupsTest";

inline CWinApp* EnsureApp() { return telvtest::EnsureTestApp("PopupsTests", kCompany); }

// Plays a scenario inside the modal loop of the next dialog the thread activates: the
// scenario gets the dialog window once the dialog is up and idle. A dialog still running
// when the scenario returns is ended with the command kSentinel, so a box that ignored the
// scenario's input answers kSentinel.
constexpr UINT kSentinel = 0x7777;

class ModalScenario
{
public:
    explicit ModalScenario(std::function<void(HWND)> fn) : m_fn(std::move(fn))
    {
        s_pActive = this;
        m_hHook = ::SetWindowsHookExA(WH_CBT, &ModalScenario::CbtProc, nullptr, ::GetCurrentThreadId());
    }
    ~ModalScenario()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    ModalScenario(const ModalScenario&) = delete;
    ModalScenario& operator=(const ModalScenario&) = delete;

    int DialogsActivated() const { return m_nActivated; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        ModalScenario* p = s_pActive;
        if (p != nullptr && nCode == HCBT_ACTIVATE) {
            HWND hWnd = reinterpret_cast<HWND>(wParam);
            char cls[16] = {};
            ::GetClassNameA(hWnd, cls, sizeof(cls));
            if (std::string(cls) == "#32770" && p->m_hBox == nullptr) {
                ++p->m_nActivated;
                p->m_hBox = hWnd;
                // A thread timer of no delay runs when the dialog's loop is idle.
                ::SetTimer(nullptr, 0, 0, &ModalScenario::TimerProc);
            }
        }
        return ::CallNextHookEx(p != nullptr ? p->m_hHook : nullptr, nCode, wParam, lParam);
    }
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR nID, DWORD)
    {
        ::KillTimer(nullptr, nID);
        ModalScenario* p = s_pActive;
        if (p == nullptr || p->m_bRan)
            return;
        p->m_bRan = true;
        HWND hBox = p->m_hBox;
        p->m_fn(hBox);
        if (::IsWindow(hBox) && ::IsWindowVisible(hBox))
            ::PostMessageA(hBox, WM_COMMAND, kSentinel, 0);
    }

    std::function<void(HWND)> m_fn;
    HHOOK m_hHook = nullptr;
    HWND m_hBox = nullptr;
    bool m_bRan = false;
    int m_nActivated = 0;
    static inline ModalScenario* s_pActive = nullptr;
};

// A key press posted to the focus window (or the given one) and handled through the
// framework's pre-translation, the modifiers held in the thread's key state meanwhile.
inline void PressKey(UINT nVirtKey, std::initializer_list<int> modifiers = {}, HWND hWnd = nullptr)
{
    telvtest::KeyStateScope keys(modifiers);
    if (hWnd == nullptr)
        hWnd = ::GetFocus();
    const UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
    ::PostMessageA(hWnd, WM_KEYDOWN, nVirtKey, 1 | (static_cast<LPARAM>(nScan) << 16));
    ::PostMessageA(hWnd, WM_KEYUP, nVirtKey, 1 | (static_cast<LPARAM>(nScan) << 16) | (3u << 30));
    PumpPending();
}

inline std::string WindowText(HWND hWnd)
{
    char s[256] = {};
    ::GetWindowTextA(hWnd, s, sizeof(s));
    return s;
}

} // namespace poptest
