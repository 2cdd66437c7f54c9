// Real drags of control bars with the mouse: the input comes from a thread of its own while
// the window thread takes the messages (the drag loop runs inside them), and every step waits
// for its sign on the window thread.
#pragma once

#include "bars_harness.h"

#include "MouseMover.h"
#include "PumpUntil.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bardrag {

// The window thread's side of a real drag, as the input thread sees it: a message the input
// thread sends to the bar is seen by a hook on the window thread before any window takes it,
// and the hook then notes the thread's capture and the bar's drag state. The hooks also keep
// what happened to the capture and the mouse buttons on that thread, for a failure's message.
struct BarDragProbe
{
    HWND hCapture = nullptr;
    bool bWaitsForMove = false;   // the press was taken: the bar waits for the mouse to move
    bool bDragging = false;       // the bar is the dragged bar
    HCURSOR hCursor = nullptr;    // the thread's cursor
};

class BarDragWatch
{
public:
    explicit BarDragWatch(CExtControlBar& bar) : m_bar(bar), m_hBar(bar.GetSafeHwnd())
    {
        s_pWatch = this;
        m_hSent = ::SetWindowsHookExA(WH_CALLWNDPROC, SentHook, nullptr, ::GetCurrentThreadId());
        m_hTaken = ::SetWindowsHookExA(WH_GETMESSAGE, TakenHook, nullptr, ::GetCurrentThreadId());
    }
    ~BarDragWatch()
    {
        ::UnhookWindowsHookEx(m_hSent);
        ::UnhookWindowsHookEx(m_hTaken);
        s_pWatch = nullptr;
    }
    HWND Bar() const { return m_hBar; }
    // Timer ticks of an id taken for the bar so far.
    int TicksTaken(UINT_PTR nId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_ticks.find(nId);
        return it != m_ticks.end() ? it->second : 0;
    }

    // From the input thread: the window thread's state once it has taken the message (false
    // when it did not take it within the time).
    bool Probe(BarDragProbe& probe, DWORD dwMaxMs = 2000)
    {
        DWORD_PTR dwResult = 0;
        if (::SendMessageTimeoutA(m_hBar, ProbeMessage(), 0, 0, SMTO_NORMAL, dwMaxMs, &dwResult) == 0)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        probe = m_probe;
        return true;
    }

    std::string History()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string str = "on the window thread:";
        for (const std::string& s : m_history)
            str += "\n  " + s;
        return str;
    }

private:
    static UINT ProbeMessage()
    {
        static const UINT nMsg = ::RegisterWindowMessageA("TelvTest-BarDrag-Probe");
        return nMsg;
    }
    std::string Name(HWND hWnd) const
    {
        if (hWnd == nullptr)
            return "none";
        if (hWnd == m_hBar)
            return "the bar";
        char szClass[64] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        char szText[64] = "";
        ::GetWindowTextA(hWnd, szText, sizeof(szText));
        return std::string(szClass) + " \"" + szText + "\"";
    }
    void Note(const std::string& str)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_history.size() < 60)
            m_history.push_back(str);
    }
    static LRESULT CALLBACK SentHook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_pWatch != nullptr && p != nullptr) {
            BarDragWatch& w = *s_pWatch;
            if (p->message == ProbeMessage() && p->hwnd == w.m_hBar) {
                BarDragProbe probe;
                probe.hCapture = ::GetCapture();
                probe.hCursor = ::GetCursor();
                const BYTE nFlags = w.m_bar.GetTrackFlags();
                probe.bWaitsForMove = (nFlags & 0x08) != 0;
                probe.bDragging = w.m_bar.IsDragging() && CExtControlBar::GetDraggedControlBar() == &w.m_bar;
                std::lock_guard<std::mutex> lock(w.m_mutex);
                w.m_probe = probe;
            } else if (p->message == WM_CAPTURECHANGED) {
                w.Note("capture " + w.Name(p->hwnd) + " -> " + w.Name(reinterpret_cast<HWND>(p->lParam)));
            } else if (p->message == WM_CANCELMODE) {
                w.Note("WM_CANCELMODE sent to " + w.Name(p->hwnd));
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK TakenHook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pWatch != nullptr && p != nullptr) {
            if (p->message == WM_TIMER && p->hwnd == s_pWatch->m_hBar) {
                std::lock_guard<std::mutex> lock(s_pWatch->m_mutex);
                ++s_pWatch->m_ticks[p->wParam];
            }
            const char* what = nullptr;
            switch (p->message) {
            case WM_LBUTTONDOWN: what = "WM_LBUTTONDOWN"; break;
            case WM_LBUTTONUP: what = "WM_LBUTTONUP"; break;
            case WM_LBUTTONDBLCLK: what = "WM_LBUTTONDBLCLK"; break;
            case WM_NCLBUTTONDOWN: what = "WM_NCLBUTTONDOWN"; break;
            case WM_NCLBUTTONUP: what = "WM_NCLBUTTONUP"; break;
            case WM_NCLBUTTONDBLCLK: what = "WM_NCLBUTTONDBLCLK"; break;
            case WM_CANCELMODE: what = "WM_CANCELMODE"; break;
            default: break;
            }
            if (what != nullptr)
                s_pWatch->Note(std::string(what) + " taken for " + s_pWatch->Name(p->hwnd) + " at "
                               + std::to_string(p->pt.x) + "," + std::to_string(p->pt.y) + ", capture "
                               + s_pWatch->Name(::GetCapture()));
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline BarDragWatch* s_pWatch = nullptr;
    CExtControlBar& m_bar;
    const HWND m_hBar;
    HHOOK m_hSent = nullptr, m_hTaken = nullptr;
    std::mutex m_mutex;
    BarDragProbe m_probe;
    std::vector<std::string> m_history;
    std::map<UINT_PTR, int> m_ticks;
};


// The input thread of a real drag (see ToolBarDrag::RealDrag).
struct BarDragInput
{
    std::atomic<bool> bDone{false};
    std::atomic<bool> bAbort{false};
    std::string strFailure;   // read once bDone is set

    static void Button(DWORD dwFlag)
    {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlag;
        ::SendInput(1, &in, sizeof(in));
    }
    // Asks the window thread until the condition holds; false when the time is up or the
    // drag was given up.
    template <class TCondition>
    bool WaitFor(BarDragWatch& watch, TCondition cond, BarDragProbe& probe, DWORD dwMaxMs)
    {
        const DWORD dwStart = ::GetTickCount();
        for (;;) {
            if (watch.Probe(probe) && cond(probe))
                return true;
            if (bAbort || ::GetTickCount() - dwStart > dwMaxMs)
                return false;
            ::Sleep(5);
        }
    }
    static std::string Describe(const BarDragProbe& probe)
    {
        return std::string("capture ") + (probe.hCapture == nullptr ? "none" : "a window") + ", waits for a move "
            + (probe.bWaitsForMove ? "yes" : "no") + ", dragging " + (probe.bDragging ? "yes" : "no");
    }
    // onStage (may be empty) runs on this thread once the press was taken (stage 0) and once
    // the drag runs (stage 1); what it returns, when not empty, fails the drag.
    void Run(BarDragWatch& watch, CPoint ptPress, const std::vector<CPoint>& path,
             const std::function<std::string(int)>& onStage)
    {
        const HWND hBar = watch.Bar();
        BarDragProbe probe;
        auto fail = [&](const std::string& str) {
            strFailure = str + " (" + Describe(probe) + ")";
        };
        bool bPressed = false;
        if (!telvtest::MoveMouse(ptPress)) {
            fail("the cursor did not get to the press point " + std::to_string(ptPress.x) + "," + std::to_string(ptPress.y));
        } else {
            Button(MOUSEEVENTF_LEFTDOWN);
            bPressed = true;
            if (!WaitFor(watch, [&](const BarDragProbe& p) { return p.hCapture == hBar && (p.bWaitsForMove || p.bDragging); },
                         probe, 20000))
                fail("the press was not taken: the bar does not hold the mouse waiting for it to move");
            else if (onStage)
                strFailure = onStage(0);
        }
        CPoint pt = ptPress;
        bool bStarted = false;
        for (size_t n = 0; n < path.size() && strFailure.empty(); ++n) {
            const CPoint ptTo = path[n];
            const int nSteps = static_cast<int>(std::max<long>(1, std::max<long>(std::abs(ptTo.x - pt.x), std::abs(ptTo.y - pt.y)) / 6));
            const CPoint ptFrom = pt;
            for (int i = 1; i <= nSteps && strFailure.empty(); ++i) {
                if (bAbort) {
                    fail("the drag took too long");
                    break;
                }
                pt = CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps);
                const std::string strAt = " at " + std::to_string(pt.x) + "," + std::to_string(pt.y);
                if (!telvtest::MoveMouse(pt)) {
                    fail("a move of the drag did not get through" + strAt);
                } else if (!bStarted) {
                    bStarted = WaitFor(watch, [&](const BarDragProbe& p) { return p.bDragging && p.hCapture == hBar; },
                                       probe, 20000);
                    if (!bStarted)
                        fail("the first move did not start the drag" + strAt);
                    else if (onStage)
                        strFailure = onStage(1);
                } else if (!watch.Probe(probe, 20000) || !probe.bDragging || probe.hCapture != hBar) {
                    fail("the drag stopped running before the release" + strAt);
                }
            }
        }
        if (bPressed)
            Button(MOUSEEVENTF_LEFTUP);
        if (bPressed && !WaitFor(watch, [](const BarDragProbe& p) { return !p.bDragging && !p.bWaitsForMove; }, probe, 20000)) {
            if (strFailure.empty())
                fail("the drag did not end after the release");
            // It must not keep the window thread: a cancel ends it.
            ::PostMessageA(hBar, WM_CANCELMODE, 0, 0);
            WaitFor(watch, [](const BarDragProbe& p) { return !p.bDragging && !p.bWaitsForMove; }, probe, 20000);
        }
        telvtest::MoveMouse(pt);
        bDone = true;
    }
};

// Presses at a point, moves through the points in steps of a few pixels and releases at
// the last, all with the real mouse from another thread while this thread takes the
// messages (the drag loop runs inside them). Each part waits for its sign on this thread:
// the press for the bar's capture with its drag waiting for the mouse to move, the first
// move for the drag itself, each further move for the drag still running, the release for
// its end. A sign that does not come fails the drag at once, with the bar's capture
// changes and mouse buttons on this thread as they came: the input thread lets the button
// go, ends a drag left running and finishes, while this thread keeps taking messages.
inline ::testing::AssertionResult RealBarDrag(CExtControlBar& bar, CPoint ptPress, const std::vector<CPoint>& path,
                                             std::function<std::string(int, BarDragWatch&)> onStage = {})
{
    BarDragWatch watch(bar);
    auto pState = std::make_shared<BarDragInput>();
    BarDragInput& state = *pState;
    std::function<std::string(int)> stage;
    if (onStage)
        stage = [&watch, onStage](int n) { return onStage(n, watch); };
    std::thread input([pState, &watch, ptPress, path, stage] { pState->Run(watch, ptPress, path, stage); });
    // The input thread has a time limit for every sign; a whole drag that takes longer
    // than this has lost its way, and the input thread stops at its next step.
    bool bInputEnded = true;
    if (!telvtest::PumpUntil([&] { return state.bDone.load(); }, 240000)) {
        state.bAbort = true;
        // Every step of the input thread has its own limit, so it ends after the abort.
        bInputEnded = telvtest::PumpUntil([&] { return state.bDone.load(); }, 120000);
    }
    input.join();
    if (!bInputEnded)
        return ::testing::AssertionFailure() << "the input thread did not end after the abort\n" << watch.History();
    PumpPending();
    if (!state.strFailure.empty())
        return ::testing::AssertionFailure() << state.strFailure << "\n" << watch.History();
    if (CExtControlBar::GetDraggedControlBar() != nullptr || bar.IsDragging())
        return ::testing::AssertionFailure() << "a drag still runs after the release\n" << watch.History();
    return ::testing::AssertionSuccess();
}

} // namespace bardrag
