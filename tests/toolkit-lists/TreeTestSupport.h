// Helpers of the tree tests: a host window that records what the tree tells its parent and
// answers its label-edit questions, a tree that counts its editor calls, and a fixture with
// items made from a table of (name, parent name) pairs.
#pragma once

#include "ImportSlotPatch.h"
#include "ListsTestSupport.h"

#include <CExtTreeCtrl.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace treetest {

using namespace liststest;

struct TreeHeard
{
    UINT nCode;          // WM_NOTIFY code, or the message for other records
    LPARAM lParam;
    DWORD dwTick;
    HTREEITEM hDropHilite = nullptr;   // drag starts: the tree's drop-highlight item meanwhile
    WPARAM wParam = 0;                 // commands: the command id
};

class TreeHostWnd : public CWnd
{
public:
    std::vector<TreeHeard> heard;
    LRESULT lBeginLabelEditAnswer = 0;
    LRESULT lEndLabelEditAnswer = 0;
    LRESULT lItemExpandingAnswer = 0;
    std::vector<std::string> endLabelTexts;   // the text each TVN_ENDLABELEDIT carried ("<none>" without)
    std::function<void(UINT)> onNotify;       // told of every notification code as it comes

    TreeHostWnd()
    {
        CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Baum", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(60, 60, 560, 460), nullptr, 0);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
    }
    ~TreeHostWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    int Count(UINT nCode) const
    {
        int n = 0;
        for (const TreeHeard& h : heard)
            n += h.nCode == nCode ? 1 : 0;
        return n;
    }
    std::vector<LPARAM> DelayedFocus() const
    {
        std::vector<LPARAM> out;
        for (const TreeHeard& h : heard)
            if (h.nCode == CExtTreeCtrl::g_nMsgTreeItemDelayedFocus)
                out.push_back(h.lParam);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            heard.push_back({pHdr->code, 0, ::GetTickCount()});
            if (onNotify)
                onNotify(pHdr->code);
            if (pHdr->code == TVN_BEGINDRAGA || pHdr->code == TVN_BEGINRDRAGA) {
                heard.back().lParam = reinterpret_cast<LPARAM>(reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.hItem);
                heard.back().hDropHilite = reinterpret_cast<HTREEITEM>(
                    ::SendMessageA(pHdr->hwndFrom, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
            }
            if (pHdr->code == TVN_BEGINLABELEDITA)
                return lBeginLabelEditAnswer;
            if (pHdr->code == TVN_ITEMEXPANDINGA)
                return lItemExpandingAnswer;
            if (pHdr->code == TVN_ENDLABELEDITA) {
                const NMTVDISPINFOA* p = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
                endLabelTexts.push_back((p->item.mask & TVIF_TEXT) != 0 && p->item.pszText != nullptr ? p->item.pszText
                                                                                                      : "<none>");
                return lEndLabelEditAnswer;
            }
            return 0;
        }
        if (message == CExtTreeCtrl::g_nMsgTreeItemDelayedFocus || message == WM_COMMAND) {
            heard.push_back({message, lParam, ::GetTickCount(), nullptr, wParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The tree as a program would derive it, counting the editor calls.
class CountingTree : public CExtTreeCtrl
{
public:
    int nEditorsCreated = 0;
    int nCompletions = 0;
    std::vector<std::string> completedTexts;
    int nEditorWidth = 0;   // above 0: value editors are narrowed to this width, leaving the tree beside them
    HWND OnInplaceControlCreate(HTREEITEM hItem, const RECT& rcValue) override
    {
        HWND h = CExtTreeCtrl::OnInplaceControlCreate(hItem, rcValue);
        nEditorsCreated += h != nullptr ? 1 : 0;
        if (h != nullptr && nEditorWidth > 0) {
            RECT rc = {};
            ::GetWindowRect(h, &rc);
            ::SetWindowPos(h, nullptr, 0, 0, nEditorWidth, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return h;
    }
    void OnInplaceControlComplete(LPCTSTR strText, bool bLabelMode) override
    {
        ++nCompletions;
        completedTexts.push_back(strText != nullptr ? strText : "");
        CExtTreeCtrl::OnInplaceControlComplete(strText, bLabelMode);
    }
    std::vector<POINT> contextMenus;   // screen points of the menu requests sent to the tree
    std::vector<HTREEITEM> menuItems, menuDropHilites;   // each item menu asked for, and the drop target then
    std::atomic<int> nItemMenus{0};                      // the same count, for a worker thread to watch
    std::function<void(HTREEITEM)> onHover;              // told of every new hot item (null: none)
    void OnHoverItemChanged(HTREEITEM hItemNew, UINT nHitNew, HTREEITEM hItemOld, UINT nHitOld) override
    {
        if (onHover)
            onHover(hItemNew);
        CExtTreeCtrl::OnHoverItemChanged(hItemNew, nHitNew, hItemOld, nHitOld);
    }
    void OnTreeItemContextMenu(HTREEITEM hItem, int x, int y, UINT nHitFlags) override
    {
        ++nItemMenus;
        menuItems.push_back(hItem);
        menuDropHilites.push_back(GetDropHilightItem());
        CExtTreeCtrl::OnTreeItemContextMenu(hItem, x, y, nHitFlags);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == m_hWnd)
            contextMenus.push_back({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return CExtTreeCtrl::WindowProc(message, wParam, lParam);
    }
};

struct TreeFixture
{
    NoDoubleClicks noDoubleClicks;
    TreeHostWnd host;
    CountingTree tree;
    InputLog log;
    std::map<std::string, HTREEITEM> items;

    // items: (name, parent name or "" for a root), in insertion order.
    TreeFixture(DWORD dwStyle, const std::vector<std::pair<std::string, std::string>>& table,
                const RECT& rc = {10, 10, 410, 310})
    {
        EnsureApp();
        tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | dwStyle, rc, &host, 7);
        for (const auto& row : table)
            items[row.first] = tree.InsertItem(row.first.c_str(), row.second.empty() ? TVI_ROOT : items[row.second]);
        ::UpdateWindow(host.m_hWnd);
    }
    HTREEITEM operator[](const std::string& name) { return items.at(name); }
    RECT Part(const std::string& name, int nPart)
    {
        RECT rc = {};
        tree.TreeItemGetRect(items.at(name), rc, nPart);
        return rc;
    }
    POINT Center(const std::string& name, int nPart)
    {
        RECT rc = Part(name, nPart);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // The native label rectangle: the oracle of every item's row and start.
    RECT Native(const std::string& name)
    {
        RECT rc = {};
        tree.GetItemRect(items.at(name), &rc, TRUE);
        return rc;
    }
    std::vector<std::string> Selected()
    {
        std::vector<std::string> out;
        for (const auto& entry : items)
            if (tree.IsItemSelected(entry.second))
                out.push_back(entry.first);
        return out;
    }
    std::string NameOf(HTREEITEM h)
    {
        for (const auto& entry : items)
            if (entry.second == h)
                return entry.first;
        return h == nullptr ? "<none>" : "<other>";
    }
};

// What happens to one window's timers, in order, as words: "S667 501" a timer set (id and
// period), "K667" a timer killed, "T667" a tick taken from the queue; the left button's
// "down", "up" and "dblclk" taken for the window; and the test's own words (Add). One watch
// at a time, on the window's thread.
class TreeTimerWatch
{
public:
    explicit TreeTimerWatch(HWND hWnd)
        : m_hWnd(hWnd), m_set("user32.dll", "SetTimer", reinterpret_cast<void*>(&Set)),
          m_kill("user32.dll", "KillTimer", reinterpret_cast<void*>(&Kill))
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Taken, nullptr, ::GetCurrentThreadId());
    }
    ~TreeTimerWatch()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = nullptr;
    }
    TreeTimerWatch(const TreeTimerWatch&) = delete;
    TreeTimerWatch& operator=(const TreeTimerWatch&) = delete;
    bool Patched() const { return m_set.Patched() && m_kill.Patched() && m_hHook != nullptr; }
    void Add(const std::string& strWord) { words.push_back(strWord); }
    size_t Mark() const { return words.size(); }
    // The words from the mark on that start with one of the prefixes (a prefix ending in a
    // space or naming a whole word: "S667 " does not take "S6670").
    std::vector<std::string> Only(std::initializer_list<const char*> prefixes, size_t nFrom = 0) const
    {
        std::vector<std::string> out;
        for (size_t i = nFrom; i < words.size(); ++i)
            for (const char* p : prefixes) {
                const std::string w = words[i], pre = p;
                if (w == pre || (w.compare(0, pre.size(), pre) == 0 && (pre.back() == ' ' || w[pre.size()] == ' '))) {
                    out.push_back(w);
                    break;
                }
            }
        return out;
    }
    std::vector<std::string> words;

private:
    static UINT_PTR WINAPI Set(HWND hWnd, UINT_PTR nId, UINT nMs, TIMERPROC pfn)
    {
        if (s_p != nullptr && hWnd == s_p->m_hWnd)
            s_p->Add("S" + std::to_string(nId) + " " + std::to_string(nMs));
        return reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetTimer"))(hWnd, nId, nMs, pfn);
    }
    static BOOL WINAPI Kill(HWND hWnd, UINT_PTR nId)
    {
        if (s_p != nullptr && hWnd == s_p->m_hWnd)
            s_p->Add("K" + std::to_string(nId));
        return reinterpret_cast<BOOL(WINAPI*)(HWND, UINT_PTR)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "KillTimer"))(hWnd, nId);
    }
    static LRESULT CALLBACK Taken(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr && p != nullptr && p->hwnd == s_p->m_hWnd) {
            if (p->message == WM_TIMER)
                s_p->Add("T" + std::to_string(p->wParam));
            else if (p->message == WM_LBUTTONDOWN)
                s_p->Add("down");
            else if (p->message == WM_LBUTTONUP)
                s_p->Add("up");
            else if (p->message == WM_LBUTTONDBLCLK)
                s_p->Add("dblclk");
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HWND m_hWnd;
    telvtest::ImportSlotPatch m_set, m_kill;
    HHOOK m_hHook = nullptr;
    static inline TreeTimerWatch* s_p = nullptr;
};

// A real click at a client point of the tree with Shift and Ctrl held as nKeys says (MK_SHIFT,
// MK_CONTROL), all through the input queue: the pointer goes there first; then the keys go
// down, the button is pressed and released and the keys go up, all queued by one call (a key
// injected on its own, as HeldKey does, may never show in this thread's key state under
// Wine). True when the release and every key's release reached the thread.
inline bool TreeRealClick(InputLog& log, HWND hWnd, POINT pt, UINT nKeys)
{
    Mouse mouse(log);
    if (!mouse.MoveTo(hWnd, pt))
        return false;
    std::vector<WORD> keys;
    if ((nKeys & MK_SHIFT) != 0)
        keys.push_back(VK_SHIFT);
    if ((nKeys & MK_CONTROL) != 0)
        keys.push_back(VK_CONTROL);
    std::vector<INPUT> in;
    for (WORD vk : keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        in.push_back(i);
    }
    for (DWORD dwFlag : {static_cast<DWORD>(MOUSEEVENTF_LEFTDOWN), static_cast<DWORD>(MOUSEEVENTF_LEFTUP)}) {
        INPUT i = {};
        i.type = INPUT_MOUSE;
        i.mi.dwFlags = dwFlag;
        in.push_back(i);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    const size_t nMark = log.Mark();
    if (::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) != in.size())
        return false;
    return Pump([&] {
        return log.SeenSince(nMark, WM_LBUTTONUP) && log.CountSince(nMark, WM_KEYUP) >= keys.size();
    });
}

} // namespace treetest
