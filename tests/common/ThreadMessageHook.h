// Watching the messages of the test's own thread while a test runs, through thread hooks that
// live as long as the watching object.
// - MessageLookWatch (WH_GETMESSAGE): every message a message loop takes from the queue or
//   only looks at (PeekMessage without removing it), before the loop gets it.
// - MessageLookRewrite (WH_GETMESSAGE): the same, and it may change the message.
// - SentMessageWatch (WH_CALLWNDPROC): every message sent to a window of the thread, before
//   the window gets it.
// - InputBehindLookedAtMessage: while a modal mouse loop runs on the thread, posts a move and
//   the release of the left button to a window at the moment the loop looks at a paint or a
//   timer message, so the input arrives behind the message the loop is looking at.
// Watches may be nested; each sees every message of its kind once, in the order the watches
// started.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace telvtest {

class ThreadMessageHook
{
public:
    ThreadMessageHook(const ThreadMessageHook&) = delete;
    ThreadMessageHook& operator=(const ThreadMessageHook&) = delete;

protected:
    using Watcher = std::function<void(WPARAM wParam, LPARAM lParam)>;
    // The thread holds one hook of each kind, whatever the number of watches: a hook per
    // watch would run every watch once for each hook in the chain.
    ThreadMessageHook(int nHookType, Watcher watcher) : m_nHookType(nHookType), m_watcher(std::move(watcher))
    {
        Registry& reg = Reg();
        HHOOK& hHook = reg.Hook(nHookType);
        if (hHook == nullptr)
            hHook = ::SetWindowsHookExA(nHookType, nHookType == WH_GETMESSAGE ? &GetMessageProc : &CallWndProc,
                                        nullptr, ::GetCurrentThreadId());
        m_bHooked = hHook != nullptr;
        if (m_bHooked)
            reg.arr.push_back(this);
    }
    ~ThreadMessageHook()
    {
        if (!m_bHooked)
            return;
        Registry& reg = Reg();
        reg.arr.erase(std::remove(reg.arr.begin(), reg.arr.end(), this), reg.arr.end());
        const bool bLastOfKind = std::none_of(reg.arr.begin(), reg.arr.end(),
                                              [this](const ThreadMessageHook* p) { return p->m_nHookType == m_nHookType; });
        HHOOK& hHook = reg.Hook(m_nHookType);
        if (bLastOfKind && hHook != nullptr) {
            ::UnhookWindowsHookEx(hHook);
            hHook = nullptr;
        }
    }

public:
    bool IsHooked() const { return m_bHooked; }

private:
    struct Registry
    {
        std::vector<ThreadMessageHook*> arr;
        HHOOK hGetMessage = nullptr;
        HHOOK hCallWndProc = nullptr;
        HHOOK& Hook(int nHookType) { return nHookType == WH_GETMESSAGE ? hGetMessage : hCallWndProc; }
    };
    // Hooks belong to the thread that set them, and so do the watches.
    static Registry& Reg()
    {
        static thread_local Registry s_reg;
        return s_reg;
    }
    static void Dispatch(int nHookType, WPARAM wParam, LPARAM lParam)
    {
        // A watcher may end a watch (or start one) while it runs.
        const std::vector<ThreadMessageHook*> arr = Reg().arr;
        for (ThreadMessageHook* p : arr) {
            const auto& now = Reg().arr;
            if (p->m_nHookType == nHookType && std::find(now.begin(), now.end(), p) != now.end())
                p->m_watcher(wParam, lParam);
        }
    }
    static LRESULT CALLBACK GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HC_ACTION)
            Dispatch(WH_GETMESSAGE, wParam, lParam);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HC_ACTION)
            Dispatch(WH_CALLWNDPROC, wParam, lParam);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    int m_nHookType;
    Watcher m_watcher;
    bool m_bHooked = false;
};

// fn(msg, bRemoved): bRemoved is false when the loop only looks at the message.
class MessageLookWatch : public ThreadMessageHook
{
public:
    explicit MessageLookWatch(std::function<void(const MSG& msg, bool bRemoved)> fn)
        : ThreadMessageHook(WH_GETMESSAGE, [fn](WPARAM wParam, LPARAM lParam) {
              fn(*reinterpret_cast<const MSG*>(lParam), (wParam & PM_REMOVE) != 0);
          })
    {
    }
};

// fn(msg, bRemoved) may change the message before the loop gets it: a message the platform
// refuses to queue (a settings change, whose parameter is a text) can stand in the queue as a
// posted stand-in that every look and take sees as the real one.
class MessageLookRewrite : public ThreadMessageHook
{
public:
    explicit MessageLookRewrite(std::function<void(MSG& msg, bool bRemoved)> fn)
        : ThreadMessageHook(WH_GETMESSAGE, [fn](WPARAM wParam, LPARAM lParam) {
              fn(*reinterpret_cast<MSG*>(lParam), (wParam & PM_REMOVE) != 0);
          })
    {
    }
};

class SentMessageWatch : public ThreadMessageHook
{
public:
    explicit SentMessageWatch(std::function<void(const CWPSTRUCT& msg)> fn)
        : ThreadMessageHook(WH_CALLWNDPROC,
                            [fn](WPARAM, LPARAM lParam) { fn(*reinterpret_cast<const CWPSTRUCT*>(lParam)); })
    {
    }
};

// bLoopRuns tells whether the mouse loop under test is running; the input is posted once, at
// the first paint or timer message it looks at while it runs (m_nLookedAt names that message).
class InputBehindLookedAtMessage
{
public:
    InputBehindLookedAtMessage(HWND hWndTarget, POINT ptMove, std::function<bool()> bLoopRuns)
        : m_watch([this, hWndTarget, ptMove, bLoopRuns](const MSG& msg, bool bRemoved) {
              if (bRemoved || m_nLookedAt != 0 || (msg.message != WM_PAINT && msg.message != WM_TIMER) || !bLoopRuns())
                  return;
              m_nLookedAt = msg.message;
              const LPARAM lPoint = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(ptMove.x)),
                                               static_cast<WORD>(static_cast<SHORT>(ptMove.y)));
              ::PostMessageA(hWndTarget, WM_MOUSEMOVE, MK_LBUTTON, lPoint);
              ::PostMessageA(hWndTarget, WM_LBUTTONUP, 0, lPoint);
          })
    {
    }
    UINT m_nLookedAt = 0;

private:
    MessageLookWatch m_watch;
};

} // namespace telvtest
