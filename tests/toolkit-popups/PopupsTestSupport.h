// Helpers of the popup tests: the test program's application object (with a registry key of
// its own, emptied at the start), a runner that plays a scenario inside the modal loop of
// the next message box and real key presses.
#pragma once

#include <gtest/gtest.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <ExtResourceManager.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <framework/thread.h>
#include "FrameworkPump.h"
#include "ImportSlotPatch.h"
#include "KeyStateScope.h"
#include "MouseMover.h"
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

// A resource manager whose string table is the test's own for the ids it names (an id it
// does not name is not found), installed for the scope's life; the plain manager comes back.
class StringTableScope
{
public:
    explicit StringTableScope(std::map<UINT, std::string> strings)
    {
        auto* p = new Manager;
        p->strings = std::move(strings);
        m_p = p;
        g_ResourceManager.InstallResourceManager(p);
    }
    ~StringTableScope() { g_ResourceManager.InstallResourceManager(nullptr); }
    StringTableScope(const StringTableScope&) = delete;
    StringTableScope& operator=(const StringTableScope&) = delete;
    // The ids looked up so far, in order.
    const std::vector<UINT>& Asked() const { return m_p->asked; }

private:
    class Manager : public CExtResourceManager
    {
    public:
        std::map<UINT, std::string> strings;
        std::vector<UINT> asked;
        bool LoadStringDefault(CString& str, UINT nID, WORD* = nullptr, HINSTANCE* = nullptr) override
        {
            asked.push_back(nID);
            auto it = strings.find(nID);
            if (it == strings.end())
                return false;
            str = it->second.c_str();
            return true;
        }
    };
    Manager* m_p = nullptr;
};

// Counts the releases of one key the thread takes out of its queue: the sign that a real key
// press has arrived and been handled.
class KeyReleaseSeen
{
public:
    explicit KeyReleaseSeen(UINT nVirtKey) : m_nVirtKey(nVirtKey)
    {
        m_pPrev = s_p;
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Proc, nullptr, ::GetCurrentThreadId());
        // An open popup menu takes keys in its own keyboard hook, so they never leave the
        // queue as messages; this hook, installed last, is asked before the menu's.
        m_hKeyHook = ::SetWindowsHookExA(WH_KEYBOARD, &KeyProc, nullptr, ::GetCurrentThreadId());
    }
    ~KeyReleaseSeen()
    {
        ::UnhookWindowsHookEx(m_hKeyHook);
        ::UnhookWindowsHookEx(m_hHook);
        s_p = m_pPrev;
    }
    KeyReleaseSeen(const KeyReleaseSeen&) = delete;
    KeyReleaseSeen& operator=(const KeyReleaseSeen&) = delete;
    int Count() const { return m_nCount; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr
            && (p->message == WM_KEYUP || p->message == WM_SYSKEYUP) && p->wParam == s_p->m_nVirtKey)
            ++s_p->m_nCount;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    // The release taken out of the queue (bit 31: key up); the press before it has been
    // handled by then.
    static LRESULT CALLBACK KeyProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HC_ACTION && s_p != nullptr && wParam == s_p->m_nVirtKey && (static_cast<DWORD>(lParam) & 0x80000000u) != 0)
            ++s_p->m_nCount;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    UINT m_nVirtKey;
    int m_nCount = 0;
    HHOOK m_hHook = nullptr;
    HHOOK m_hKeyHook = nullptr;
    KeyReleaseSeen* m_pPrev = nullptr;
    static inline KeyReleaseSeen* s_p = nullptr;
};

// A real key press through the system's input queue (the modifiers held around it), handled
// by whatever loop runs: it returns once the thread has taken in the key's release and
// handled what was queued. The key goes to the focus window; hWnd only names the window the
// caller expects to have it. False when the release never arrived.
inline bool PressKey(UINT nVirtKey, std::initializer_list<int> modifiers = {}, HWND hWnd = nullptr)
{
    (void)hWnd;
    std::vector<INPUT> in;
    auto add = [&](UINT vk, bool bUp) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = static_cast<WORD>(vk);
        i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    for (int m : modifiers)
        add(static_cast<UINT>(m), false);
    add(nVirtKey, false);
    add(nVirtKey, true);
    for (auto it = modifiers.end(); it != modifiers.begin();)
        add(static_cast<UINT>(*--it), true);
    KeyReleaseSeen seen(nVirtKey);
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    const DWORD dwStart = ::GetTickCount();
    while (seen.Count() == 0 && ::GetTickCount() - dwStart < 5000) {
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    PumpPending();
    return seen.Count() > 0;
}

// Counts the left-button releases the thread takes out of its queue: the sign that a real
// click has arrived.
class ButtonReleaseSeen
{
public:
    ButtonReleaseSeen()
    {
        m_pPrev = s_p;
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Proc, nullptr, ::GetCurrentThreadId());
    }
    ~ButtonReleaseSeen()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = m_pPrev;
    }
    ButtonReleaseSeen(const ButtonReleaseSeen&) = delete;
    ButtonReleaseSeen& operator=(const ButtonReleaseSeen&) = delete;
    int Count() const { return m_nCount; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr
            && (p->message == WM_LBUTTONUP || p->message == WM_NCLBUTTONUP))
            ++s_p->m_nCount;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    int m_nCount = 0;
    HHOOK m_hHook = nullptr;
    ButtonReleaseSeen* m_pPrev = nullptr;
    static inline ButtonReleaseSeen* s_p = nullptr;
};

// A real left click in the middle of a window, handled by whatever loop runs: false when the
// mouse did not get there; otherwise it returns once the thread has taken in the release and
// handled what was queued.
inline bool ClickWindow(HWND hWnd)
{
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc))
        return false;
    const POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    if (!telvtest::MoveMouse(pt))
        return false;
    ButtonReleaseSeen seen;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    const DWORD dwStart = ::GetTickCount();
    while (seen.Count() == 0 && ::GetTickCount() - dwStart < 5000) {
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    PumpPending();
    return seen.Count() > 0;
}

using telvtest::ImportSlotPatch;

// The memory blocks this program's code takes with GlobalAlloc and gives back with GlobalFree
// while the ledger lives (one ledger at a time, on one thread).
class GlobalBlockLedger
{
public:
    GlobalBlockLedger()
        : m_alloc("kernel32.dll", "GlobalAlloc", reinterpret_cast<void*>(&Alloc)),
          m_free("kernel32.dll", "GlobalFree", reinterpret_cast<void*>(&Free))
    {
        s_p = this;
    }
    ~GlobalBlockLedger() { s_p = nullptr; }
    GlobalBlockLedger(const GlobalBlockLedger&) = delete;
    GlobalBlockLedger& operator=(const GlobalBlockLedger&) = delete;
    bool Patched() const { return m_alloc.Patched() && m_free.Patched(); }
    // How often the block was handed out, and how often it was given back successfully.
    int Allocated(HANDLE h) const { return Count(m_allocated, h); }
    int Freed(HANDLE h) const { return Count(m_freed, h); }

private:
    static int Count(const std::vector<HANDLE>& v, HANDLE h)
    {
        int n = 0;
        for (HANDLE x : v)
            n += x == h ? 1 : 0;
        return n;
    }
    static FARPROC Original(const char* pszName) { return ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), pszName); }
    static HGLOBAL WINAPI Alloc(UINT uFlags, SIZE_T cb)
    {
        const auto pfn = reinterpret_cast<HGLOBAL(WINAPI*)(UINT, SIZE_T)>(Original("GlobalAlloc"));
        HGLOBAL h = pfn(uFlags, cb);
        if (h != nullptr && s_p != nullptr)
            s_p->m_allocated.push_back(h);
        return h;
    }
    static HGLOBAL WINAPI Free(HGLOBAL h)
    {
        const auto pfn = reinterpret_cast<HGLOBAL(WINAPI*)(HGLOBAL)>(Original("GlobalFree"));
        HGLOBAL hResult = pfn(h);
        if (hResult == nullptr && h != nullptr && s_p != nullptr)
            s_p->m_freed.push_back(h);
        return hResult;
    }
    ImportSlotPatch m_alloc, m_free;
    std::vector<HANDLE> m_allocated, m_freed;
    static inline GlobalBlockLedger* s_p = nullptr;
};

// The timers this program's code sets and kills for one window and the pauses (Sleep) of the
// thread that made the log, in their order, each with a value of the test's choosing read at
// the moment of the call (one log at a time).
struct TimerCall
{
    char cKind;   // 'P' pause, 'S' SetTimer, 'K' KillTimer
    UINT_PTR nId;
    DWORD dwMs;
    int nState;
};

class TimerCallLog
{
public:
    explicit TimerCallLog(HWND hWnd, std::function<int()> fnState = {})
        : m_hWnd(hWnd), m_dwThread(::GetCurrentThreadId()), m_fnState(std::move(fnState)),
          m_sleep("kernel32.dll", "Sleep", reinterpret_cast<void*>(&Pause)),
          m_set("user32.dll", "SetTimer", reinterpret_cast<void*>(&Set)),
          m_kill("user32.dll", "KillTimer", reinterpret_cast<void*>(&Kill))
    {
        s_p = this;
    }
    ~TimerCallLog() { s_p = nullptr; }
    TimerCallLog(const TimerCallLog&) = delete;
    TimerCallLog& operator=(const TimerCallLog&) = delete;
    bool Patched() const { return m_sleep.Patched() && m_set.Patched() && m_kill.Patched(); }
    // The calls of a kind for a timer from the nFrom-th call on.
    int Count(char cKind, UINT_PTR nId, size_t nFrom = 0) const
    {
        int n = 0;
        for (size_t i = nFrom; i < calls.size(); ++i)
            n += calls[i].cKind == cKind && calls[i].nId == nId ? 1 : 0;
        return n;
    }
    std::vector<TimerCall> calls;

private:
    static FARPROC Original(const char* pszModule, const char* pszName)
    {
        return ::GetProcAddress(::GetModuleHandleA(pszModule), pszName);
    }
    void Add(char cKind, UINT_PTR nId, DWORD dwMs) { calls.push_back({cKind, nId, dwMs, m_fnState ? m_fnState() : 0}); }
    static VOID WINAPI Pause(DWORD dwMs)
    {
        if (s_p != nullptr && ::GetCurrentThreadId() == s_p->m_dwThread)
            s_p->Add('P', 0, dwMs);
        reinterpret_cast<VOID(WINAPI*)(DWORD)>(Original("kernel32.dll", "Sleep"))(dwMs);
    }
    static UINT_PTR WINAPI Set(HWND hWnd, UINT_PTR nId, UINT nMs, TIMERPROC pfn)
    {
        if (s_p != nullptr && hWnd != nullptr && hWnd == s_p->m_hWnd)
            s_p->Add('S', nId, nMs);
        return reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(Original("user32.dll", "SetTimer"))(
            hWnd, nId, nMs, pfn);
    }
    static BOOL WINAPI Kill(HWND hWnd, UINT_PTR nId)
    {
        if (s_p != nullptr && hWnd != nullptr && hWnd == s_p->m_hWnd)
            s_p->Add('K', nId, 0);
        return reinterpret_cast<BOOL(WINAPI*)(HWND, UINT_PTR)>(Original("user32.dll", "KillTimer"))(hWnd, nId);
    }
    HWND m_hWnd;
    DWORD m_dwThread;
    std::function<int()> m_fnState;
    ImportSlotPatch m_sleep, m_set, m_kill;
    static inline TimerCallLog* s_p = nullptr;
};

inline std::string WindowText(HWND hWnd)
{
    char s[256] = {};
    ::GetWindowTextA(hWnd, s, sizeof(s));
    return s;
}

} // namespace poptest
