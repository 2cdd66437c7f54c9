// Helpers of the list and header tests: the application object (a registry key of its own),
// a host window that records what the header and the list tell their parent, and real mouse
// and keyboard input whose arrival is waited for through a hook on the thread's message
// retrieval.
#pragma once

#include <gtest/gtest.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <CExtHeaderCtrl.h>
#include <CExtListCtrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "TestApp.h"
#include "MouseMover.h"
#include "PumpUntil.h"

namespace liststest {

constexpr const char* kCompany = "TelvListsTest";

inline CWinApp* EnsureApp() { return telvtest::EnsureTestApp("ListsTests", kCompany); }

inline bool Pump(const std::function<bool()>& done, DWORD dwMs = 8000)
{
    return telvtest::PumpUntil(done, dwMs);
}

// Input messages as the thread takes them from its queue (also inside modal loops).
struct SeenInput
{
    HWND hWnd;
    UINT nMsg;
    POINT pt;
};

class InputLog
{
public:
    InputLog() : m_dwThread(::GetCurrentThreadId())
    {
        s_pLog = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &InputLog::Proc, nullptr, ::GetCurrentThreadId());
    }
    ~InputLog()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pLog = nullptr;
    }
    InputLog(const InputLog&) = delete;
    InputLog& operator=(const InputLog&) = delete;

    DWORD Thread() const { return m_dwThread; }
    size_t Mark() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen.size();
    }
    // Whether a message nMsg for hWnd was taken since the mark (any window for null).
    bool SeenSince(size_t nMark, UINT nMsg, HWND hWnd = nullptr) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = nMark; i < m_seen.size(); ++i)
            if (m_seen[i].nMsg == nMsg && (hWnd == nullptr || m_seen[i].hWnd == hWnd))
                return true;
        return false;
    }
    size_t CountSince(size_t nMark, UINT nMsg) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (size_t i = nMark; i < m_seen.size(); ++i)
            n += m_seen[i].nMsg == nMsg ? 1 : 0;
        return n;
    }
    std::vector<SeenInput> Since(size_t nMark) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<SeenInput>(m_seen.begin() + static_cast<std::ptrdiff_t>(std::min(nMark, m_seen.size())), m_seen.end());
    }
    bool MoveSeenSince(size_t nMark, HWND hWnd, POINT ptClient) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = nMark; i < m_seen.size(); ++i)
            if (m_seen[i].nMsg == WM_MOUSEMOVE && m_seen[i].hWnd == hWnd && m_seen[i].pt.x == ptClient.x &&
                m_seen[i].pt.y == ptClient.y)
                return true;
        return false;
    }

    // What was taken since the mark, one "message@window(x,y)" in hex and decimal per entry:
    // the record a failed wait for input shows.
    std::string Describe(size_t nMark = 0) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string s;
        char sz[64];
        for (size_t i = nMark; i < m_seen.size(); ++i) {
            std::snprintf(sz, sizeof(sz), "%04X@%p(%ld,%ld) ", m_seen[i].nMsg, static_cast<void*>(m_seen[i].hWnd),
                          static_cast<long>(m_seen[i].pt.x), static_cast<long>(m_seen[i].pt.y));
            s += sz;
        }
        return s;
    }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pLog != nullptr && p != nullptr &&
            ((p->message >= WM_MOUSEFIRST && p->message <= WM_MOUSELAST) ||
             (p->message >= WM_KEYFIRST && p->message <= WM_KEYLAST))) {
            SeenInput s{p->hwnd, p->message,
                        {static_cast<short>(LOWORD(p->lParam)), static_cast<short>(HIWORD(p->lParam))}};
            std::lock_guard<std::mutex> lock(s_pLog->m_mutex);
            s_pLog->m_seen.push_back(s);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    DWORD m_dwThread;
    HHOOK m_hHook = nullptr;
    mutable std::mutex m_mutex;
    std::vector<SeenInput> m_seen;
    static inline InputLog* s_pLog = nullptr;
};

// What the host heard, one record per notification or message.
struct Heard
{
    UINT nCode;          // WM_NOTIFY code, or the message for other records
    int nItem;
    int nButton;
    int cxy;             // width of the record's item, -1 without HDI_WIDTH
    WPARAM wParam;
    LPARAM lParam;
    bool bItemZero = false;  // a header record whose item block is all zero bytes
};

// A visible top-level window with a system menu that records the notifications of its
// children, the header's button message and its commands.
class HostWnd : public CWnd
{
public:
    std::vector<Heard> heard;
    LRESULT lBeginDragAnswer = 0;
    LRESULT lButtonClickAnswer = 0;   // what the header's button message is answered with
    LRESULT lMouseActivateAnswer = 0;  // WM_MOUSEACTIVATE's answer; 0: the default one

    explicit HostWnd(const RECT& rc = {60, 60, 700, 460})
    {
        CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Listen", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, rc, nullptr, 0);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
    }
    ~HostWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    int Count(UINT nCode) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.nCode == nCode ? 1 : 0;
        return n;
    }
    std::vector<Heard> Of(UINT nCode) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.nCode == nCode)
                out.push_back(h);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            char szClass[32] = {};
            ::GetClassNameA(pHdr->hwndFrom, szClass, sizeof(szClass));
            if (std::string(szClass) == WC_HEADERA) {
                const NMHEADERA* p = reinterpret_cast<const NMHEADERA*>(lParam);
                const int cxy = p->pitem != nullptr && (p->pitem->mask & HDI_WIDTH) != 0 ? p->pitem->cxy : -1;
                bool bZero = p->pitem != nullptr;
                if (bZero) {
                    const unsigned char* pb = reinterpret_cast<const unsigned char*>(p->pitem);
                    for (size_t i = 0; i < sizeof(HDITEMA); ++i)
                        bZero = bZero && pb[i] == 0;
                }
                heard.push_back({pHdr->code, p->iItem, p->iButton, cxy, wParam, lParam, bZero});
                if (pHdr->code == HDN_BEGINDRAG)
                    return lBeginDragAnswer;
                return 0;
            }
            heard.push_back({pHdr->code, -1, -1, -1, wParam, lParam});
            return CWnd::WindowProc(message, wParam, lParam);
        }
        if (message == WM_MOUSEACTIVATE && lMouseActivateAnswer != 0)
            return lMouseActivateAnswer;
        if (message == CExtHeaderCtrl::g_nMsgHeaderButtonClick || message == WM_COMMAND || message == WM_NEXTDLGCTL) {
            heard.push_back({message, -1, -1, -1, wParam, lParam});
            return message == CExtHeaderCtrl::g_nMsgHeaderButtonClick ? lButtonClickAnswer : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Real input: the pointer to a screen point, and button presses and releases, each waited
// for until the window's thread has taken it from its queue. On the window's thread the wait
// handles its messages; a worker thread (for input that a modal loop of the window's thread
// must see) waits for the window's thread to take the input.
class Mouse
{
public:
    explicit Mouse(InputLog& log, bool bFromWorker = false) : m_log(log), m_bWorker(bFromWorker) {}

    bool WaitFor(const std::function<bool()>& done) const
    {
        if (!m_bWorker)
            return Pump(done);
        const DWORD dwStart = ::GetTickCount();
        while (!done()) {
            if (::GetTickCount() - dwStart > 8000)
                return false;
            ::Sleep(1);
        }
        return true;
    }
    bool MoveTo(POINT ptScreen)
    {
        if (telvtest::mousemover::IsAt(ptScreen))
            return true;
        // On the window's thread: what the display holds for it goes first (see RunInputScript).
        if (!m_bWorker)
            telvtest::mousemover::TakeInDisplayEvents();
        const size_t nMark = m_log.Mark();
        if (!telvtest::MoveMouse(ptScreen))
            return false;
        GUITHREADINFO gti = {};
        gti.cbSize = sizeof(gti);
        ::GetGUIThreadInfo(m_log.Thread(), &gti);
        HWND hTarget = gti.hwndCapture != nullptr ? gti.hwndCapture : ::WindowFromPoint(ptScreen);
        POINT pt = ptScreen;
        ::ScreenToClient(hTarget, &pt);
        return WaitFor([&] { return m_log.MoveSeenSince(nMark, hTarget, pt); });
    }
    bool MoveTo(HWND hWnd, POINT ptClient)
    {
        ::ClientToScreen(hWnd, &ptClient);
        return MoveTo(ptClient);
    }
    // nFlag: MOUSEEVENTF_LEFTDOWN and the like; nExpected: the message the thread must take.
    bool Button(DWORD nFlag, UINT nExpected)
    {
        const size_t nMark = m_log.Mark();
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = nFlag;
        if (::SendInput(1, &in, sizeof(INPUT)) != 1)
            return false;
        return WaitFor([&] { return m_log.SeenSince(nMark, nExpected); });
    }
    bool LeftDown() { return Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN); }
    bool LeftUp() { return Button(MOUSEEVENTF_LEFTUP, WM_LBUTTONUP); }
    bool Click(HWND hWnd, POINT ptClient) { return MoveTo(hWnd, ptClient) && LeftDown() && LeftUp(); }

private:
    InputLog& m_log;
    bool m_bWorker;
};

// Runs a script of input on a worker thread while this thread handles its messages (and so
// whatever modal loop the input starts); true when the script ran to its end and said so.
inline bool RunInputScript(const std::function<bool(Mouse&)>& script, InputLog& log)
{
    // A window shown under the pointer since this thread last read its display has a crossing
    // event waiting there, which carries the pointer's old place: read after the worker's
    // first move, it would put the pointer back there, and the move never arrives (seen with
    // a new fixture made where the last case had left the pointer). It is read first.
    telvtest::mousemover::TakeInDisplayEvents();
    bool bDone = false, bResult = false;
    std::mutex m;
    std::thread worker([&] {
        Mouse mouse(log, true);
        const bool b = script(mouse);
        std::lock_guard<std::mutex> lock(m);
        bResult = b;
        bDone = true;
    });
    Pump([&] { std::lock_guard<std::mutex> lock(m); return bDone; }, 60000);
    worker.join();
    return bResult;
}

// A key pressed and released through the system's input queue, waited for.
inline bool TypeKey(InputLog& log, WORD vk)
{
    const size_t nMark = log.Mark();
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (::SendInput(2, in, sizeof(INPUT)) != 2)
        return false;
    return Pump([&] { return log.SeenSince(nMark, WM_KEYUP) || log.SeenSince(nMark, WM_SYSKEYUP); });
}

// A key typed with a modifier held: modifier down, key down, key up, modifier up, queued in
// one go through the system's input queue (a modifier injected on its own, as HeldKey does,
// never showed in this thread's key state under Wine here), waited for until both releases
// were taken.
inline bool TypeChord(InputLog& log, WORD vkModifier, WORD vk)
{
    const size_t nMark = log.Mark();
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[3].ki.wVk = vkModifier;
    in[1].ki.wVk = in[2].ki.wVk = vk;
    in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    if (::SendInput(4, in, sizeof(INPUT)) != 4)
        return false;
    return Pump([&] { return log.CountSince(nMark, WM_KEYUP) + log.CountSince(nMark, WM_SYSKEYUP) >= 2; });
}

// A left click where the pointer is, with a modifier held: modifier down, press, release,
// modifier up queued in one go (as TypeChord), waited for until the modifier's release was
// taken.
inline bool ClickChord(InputLog& log, WORD vkModifier)
{
    const size_t nMark = log.Mark();
    INPUT in[4] = {};
    in[0].type = in[3].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[3].ki.wVk = vkModifier;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    in[1].type = in[2].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (::SendInput(4, in, sizeof(INPUT)) != 4)
        return false;
    return Pump([&] { return log.SeenSince(nMark, WM_LBUTTONUP) && log.CountSince(nMark, WM_KEYUP) >= 1; });
}

// Handles what is queued for the thread now, without waiting for more.
inline void Pending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A modifier held down through the input queue for a scope.
class HeldKey
{
public:
    HeldKey(InputLog& log, WORD vk) : m_log(log), m_vk(vk)
    {
        const size_t nMark = log.Mark();
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        ::SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return log.SeenSince(nMark, WM_KEYDOWN) && (::GetKeyState(vk) & 0x8000) != 0; });
    }
    ~HeldKey()
    {
        const size_t nMark = m_log.Mark();
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = m_vk;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return m_log.SeenSince(nMark, WM_KEYUP); });
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    InputLog& m_log;
    WORD m_vk;
};

// No two clicks of a test become a double click while this lives: the double-click area is
// empty (a test that wants a double click asks for one of its own).
class NoDoubleClicks
{
public:
    NoDoubleClicks()
    {
        m_cx = ::GetSystemMetrics(SM_CXDOUBLECLK);
        m_cy = ::GetSystemMetrics(SM_CYDOUBLECLK);
        ::SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 0, nullptr, 0);
        ::SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 0, nullptr, 0);
    }
    ~NoDoubleClicks()
    {
        ::SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, static_cast<UINT>(m_cx), nullptr, 0);
        ::SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, static_cast<UINT>(m_cy), nullptr, 0);
    }

private:
    int m_cx, m_cy;
};

inline RECT ItemRect(CHeaderCtrl& header, int nItem)
{
    RECT rc = {};
    header.GetItemRect(nItem, &rc);
    return rc;
}

inline void AddHeaderItem(CHeaderCtrl& header, int nAt, const char* strText, int nWidth)
{
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hdi.pszText = const_cast<char*>(strText);
    hdi.cxy = nWidth;
    hdi.fmt = HDF_LEFT | HDF_STRING;
    header.InsertItem(nAt, &hdi);
}

inline std::vector<int> OrderOf(CHeaderCtrl& header)
{
    std::vector<int> arr(static_cast<size_t>(header.GetItemCount()));
    if (!arr.empty())
        header.GetOrderArray(arr.data(), static_cast<int>(arr.size()));
    return arr;
}

// An icon of cx x cy pixels in one known colour.
inline void SolidIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF clr)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    RECT rc = {0, 0, cx, cy};
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hMem, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    icon.AssignFromHBITMAP(hBmp);
    ::DeleteObject(hBmp);
}

} // namespace liststest
