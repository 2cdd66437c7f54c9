// The popup control menu and the popup list box in real popups under the menu site: the size
// after the child, the child's place, Escape at both levels, forwarding to the child and its
// end after WM_CLOSE; the list box's records, keys, clicks and end events.
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <CExtPopupControlMenuWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtPopupMenuTipWnd.h>
#include <ExtPaintManagerHolder.h>

#include <framework/app.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "HolderOsScope.h"
#include "LangIdScope.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"

using namespace poptest;

namespace {

void SendKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

bool Pump(const std::function<bool()>& done)
{
    return telvtest::PumpUntil(done, 5000);
}

// A top-level window that receives the menus' commands and records the list box messages.
class Receiver : public CWnd
{
public:
    struct Rec { UINT nMsg; int nSel; };
    std::vector<Rec> recs;
    std::vector<std::string> order;   // callback and message order
    Receiver()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Empfaenger", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140), nullptr, 0);
    }
    ~Receiver() override { DestroyWindow(); }
    int Count(UINT nMsg) const
    {
        int n = 0;
        for (const Rec& r : recs)
            n += r.nMsg == nMsg ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        using LB = CExtPopupInplaceListBox;
        if (message == LB::g_nMsgPopupListBoxSelEndOK || message == LB::g_nMsgPopupListBoxSelEndCancel
            || message == LB::g_nMsgPopupListBoxSelChange || message == LB::g_nMsgPopupListBoxItemClick) {
            const auto* p = reinterpret_cast<const LB::POPUPLISTBOXSELINFO*>(wParam);
            recs.push_back({message, p != nullptr ? p->m_nCurSel : -100});
            order.push_back("message");
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A white window of ours under the popups: the look tests' background, and a place where the
// moves of a drag land on a window of this process.
class Backdrop : public CWnd
{
public:
    Backdrop()
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "Hintergrund",
                 WS_POPUP | WS_VISIBLE, CRect(200, 120, 700, 520), nullptr, 0);
        UpdateWindow();
    }
    ~Backdrop() override { DestroyWindow(); }
};

// A child that takes every forwarded event and records it.
class RecordingChild : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> events;   // kind, key or message
    bool m_bTakesMoves = true;                    // answers the retranslated mouse moves as handled
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(wParam);
            events.push_back({p->m_nEventType, p->m_nEventType == 3 ? p->m_nVirtKey : p->m_nMessageOrFlags});
            return p->m_nEventType == 0 && !m_bTakesMoves ? 0 : 1;
        }
        if (message == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
        // Pure green, so that the screen shows where the child is.
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 255, 0));
            ::FillRect(hDC, &rc, hBrush);
            ::DeleteObject(hBrush);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

class ChildMenu : public CExtPopupControlMenuWnd
{
public:
    RecordingChild* m_pChild = nullptr;
    HWND CreateChildControl(const RECT& rc) override
    {
        m_pChild = new RecordingChild;
        if (!m_pChild->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rc, this, 32766)) {
            delete m_pChild;
            m_pChild = nullptr;
            return nullptr;
        }
        return m_pChild->GetSafeHwnd();
    }
};

struct ShadowSwitch
{
    bool bOld = CExtPopupControlMenuWnd::g_bControlMenuWithShadows;
    ~ShadowSwitch() { CExtPopupControlMenuWnd::g_bControlMenuWithShadows = bOld; }
};

void CloseAllMenus()
{
    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    PumpPending();
}

// A menu "Eins", "Liste" whose second item opens a recording child's menu, tracked at
// (300, 200) once its opening has ended; null when that fails.
CExtPopupMenuWnd* TrackRootWithList(HWND hRecv, DWORD dwFlags, ChildMenu*& pSub,
                                    const std::function<void(CExtPopupMenuWnd&)>& setUp = {})
{
    auto* pRoot = new CExtPopupMenuWnd;
    pSub = nullptr;
    if (!pRoot->CreatePopupMenu(hRecv)) {
        delete pRoot;
        return nullptr;
    }
    pRoot->ItemInsertSpecial(100, -1, "Eins", nullptr);
    auto* pChildMenu = new ChildMenu;
    if (!pChildMenu->CreatePopupMenu(hRecv) || !pRoot->ItemInsertPopup(pChildMenu, -1, "Liste"))
        return nullptr;
    if (setUp)
        setUp(*pRoot);
    if (!pRoot->TrackPopupMenu(dwFlags, 300, 200))
        return nullptr;
    pSub = pChildMenu;
    if (!telvtest::PumpUntil([&] { return pRoot->IsAnimationFinished(); }, 5000))
        return nullptr;
    return pRoot;
}

} // namespace

TEST(ControlMenu, MeasuresTheChildPlusBordersShadowAndLeftBand)
{
    EnsureApp();
    Receiver recv;
    ShadowSwitch keep;
    for (bool bShadows : {true, false}) {
        CExtPopupControlMenuWnd::g_bControlMenuWithShadows = bShadows;
        CExtPopupControlMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(recv.GetSafeHwnd()));
        menu.SetLeftAreaWidth(7);
        // The base menu's own borders and shadow.
        CExtPopupMenuWnd plain;
        ASSERT_TRUE(plain.CreatePopupMenu(recv.GetSafeHwnd()));
        RECT M;
        plain.AdjustClientForBorders(M);
        const int S = bShadows ? plain.GetShadowSize() : 0;
        const SIZE size = menu.CalcWindowSize();
        EXPECT_EQ(150 + M.left + M.right + S + 7, size.cx) << bShadows;
        EXPECT_EQ(100 + M.top + M.bottom + S, size.cy) << bShadows;
        if (!bShadows) {
            EXPECT_FALSE(menu.UsesPaintedShadow());
            EXPECT_FALSE(menu.UsesLayeredShadow());
            EXPECT_EQ(0, menu.GetShadowSize());
        }
    }
}

namespace {

int s_ctlMenuForwarded = 0;
HWND s_ctlMenuChild = nullptr;

// Counts the forwarded input the child's window is sent.
LRESULT CALLBACK CtlMenuForwardHook(int nCode, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(l);
    if (nCode == HC_ACTION && p->hwnd == s_ctlMenuChild && p->message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate)
        ++s_ctlMenuForwarded;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}

} // namespace

TEST(ControlMenu, HostsTheChildInsideItsBordersAndForwardsUntilClosed)
{
    EnsureApp();
    Receiver recv;
    auto* pMenu = new ChildMenu;
    ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
    ASSERT_NE(nullptr, pMenu->m_pChild);
    HWND hChild = pMenu->GetChildControlHwnd();
    ASSERT_EQ(pMenu->m_pChild->GetSafeHwnd(), hChild);
    EXPECT_EQ(32766, ::GetDlgCtrlID(hChild));
    RECT M;
    pMenu->AdjustClientForBorders(M);
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, pMenu->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(M.left, rc.left);
    EXPECT_EQ(M.top, rc.top);
    EXPECT_EQ(150, rc.right - rc.left);
    EXPECT_EQ(100, rc.bottom - rc.top);
    // Keys go to the child.
    RecordingChild* pChild = pMenu->m_pChild;
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return !pChild->events.empty(); }));
    EXPECT_EQ(3u, pChild->events.back().first);
    EXPECT_EQ(static_cast<UINT>(VK_DOWN), pChild->events.back().second);
    // After WM_CLOSE nothing is forwarded any more, whether or not the child's window is
    // still there: every message the child's window gets is counted by a hook.
    s_ctlMenuForwarded = 0;
    s_ctlMenuChild = hChild;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CtlMenuForwardHook, nullptr, ::GetCurrentThreadId());
    // The hook sees what the child gets while the menu is open: a real key.
    EXPECT_TRUE(PressKey(VK_DOWN));
    const int nForwardedOpen = s_ctlMenuForwarded;
    EXPECT_GE(nForwardedOpen, 1);
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, pMenu->GetChildControlHwnd());
    // The same key after the close, its release taken in: nothing more reached the child.
    EXPECT_TRUE(PressKey(VK_DOWN));
    ::UnhookWindowsHookEx(hHook);
    EXPECT_EQ(nForwardedOpen, s_ctlMenuForwarded);
    CloseAllMenus();
}

TEST(ControlMenu, EscapeEndsTheTopLevelOrGoesToTheChild)
{
    EnsureApp();
    Receiver recv;
    // Top level: the whole sequence ends with command 0.
    {
        auto* pMenu = new ChildMenu;
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        UINT nResult = 12345;
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200, nullptr, nullptr, nullptr, &nResult));
        RecordingChild* pChild = pMenu->m_pChild;
        SendKey(VK_ESCAPE);
        ASSERT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }));
        EXPECT_EQ(0u, nResult);
        (void)pChild;
    }
    // Flag bit 0 clear: Escape is the child's like any key.
    {
        auto* pMenu = new ChildMenu;
        pMenu->m_nControlMenuFlags = 0;
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
        RecordingChild* pChild = pMenu->m_pChild;
        SendKey(VK_ESCAPE);
        ASSERT_TRUE(Pump([&] { return !pChild->events.empty(); }));
        EXPECT_EQ(static_cast<UINT>(VK_ESCAPE), pChild->events.back().second);
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        CloseAllMenus();
    }
}

TEST(ControlMenu, NestedEscapeGivesTheFocusBackToTheParentsItem)
{
    EnsureApp();
    Receiver recv;
    ChildMenu* pSub = nullptr;
    CExtPopupMenuWnd* pRoot = TrackRootWithList(recv.GetSafeHwnd(), 0, pSub);
    ASSERT_NE(nullptr, pRoot);
    // Down to the list's item, Right opens it.
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished()
                                  && CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu() == pSub; }));
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu() == pRoot; }));
    EXPECT_EQ(1, pRoot->GetCurrentItem());
    EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    CloseAllMenus();
}

// ---- the list box -------------------------------------------------------------------------------

namespace {

// A press or release of a mouse button where the pointer is, through the system's input.
void SendMouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
}

struct ListHost
{
    Receiver recv;
    CExtPopupListBoxMenuWnd* pMenu = nullptr;
    CExtPopupInplaceListBox* pList = nullptr;
    std::vector<std::string> items;
    std::vector<int> disabled;

    static bool Init(CExtPopupInplaceListBox& lb, LPVOID pCookie)
    {
        auto* p = static_cast<ListHost*>(pCookie);
        for (const std::string& s : p->items)
            lb.AddString(s.c_str());
        for (int i : p->disabled)
            lb.EnableItem(i, false);
        return true;
    }
    // Items in colours that tell them apart on the screen: item i green 10 + 8 i, blue 200
    // when selected and 40 otherwise.
    static COLORREF ItemColour(int nItem, bool bSelected)
    {
        return RGB(0, 10 + 8 * nItem, bSelected ? 200 : 40);
    }
    static bool DrawInColours(CExtPopupInplaceListBox&, LPVOID, LPDRAWITEMSTRUCT pDIS)
    {
        if (static_cast<int>(pDIS->itemID) < 0)
            return true;
        HBRUSH hBrush = ::CreateSolidBrush(ItemColour(static_cast<int>(pDIS->itemID), (pDIS->itemState & ODS_SELECTED) != 0));
        ::FillRect(pDIS->hDC, &pDIS->rcItem, hBrush);
        ::DeleteObject(hBrush);
        return true;
    }
    bool bColours = false;
    void Open(DWORD dwStyle = 0x50200160, DWORD dwTrackFlags = 0)
    {
        pMenu = new CExtPopupListBoxMenuWnd(77, dwStyle);
        pMenu->m_pCbInitListBoxContent = &Init;
        pMenu->m_pInitListBoxCookie = this;
        if (bColours)
            pMenu->m_pCbListBoxItemDraw = &DrawInColours;
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pMenu->TrackPopupMenu(dwTrackFlags, 300, 200));
        pList = pMenu->GetListBox();
        ASSERT_NE(nullptr, pList);
        // Input waits for the opening to end.
        ASSERT_TRUE(Pump([&] { return pMenu->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }));
    }
    int Sel() const { return pList->GetCurSel(); }
    ~ListHost() { CloseAllMenus(); }
};

} // namespace

TEST(PopupListBox, RecordsFollowAddInsertDeleteAndReset)
{
    EnsureApp();
    Receiver recv;
    auto* pList = new CExtPopupInplaceListBox;
    ASSERT_TRUE(pList->CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, CRect(0, 0, 100, 80), &recv, 1));
    pList->AddString("a");
    pList->AddString("b");
    pList->SetItemTextColor(1, RGB(255, 0, 0));
    pList->SetItemBkColor(0, RGB(0, 0, 255));
    pList->InsertString(1, "x");
    EXPECT_EQ(3, pList->GetItemRecordCount());
    EXPECT_EQ(RGB(0, 0, 255), pList->GetItemBkColor(0));
    EXPECT_EQ(COLORREF(-1), pList->GetItemTextColor(1));
    EXPECT_EQ(RGB(255, 0, 0), pList->GetItemTextColor(2));
    pList->EnableItem(2, false);
    pList->DeleteString(0);
    EXPECT_EQ(2, pList->GetItemRecordCount());
    EXPECT_EQ(RGB(255, 0, 0), pList->GetItemTextColor(1));
    EXPECT_FALSE(pList->IsItemEnabled(1));
    EXPECT_TRUE(pList->IsItemEnabled(0));
    // Bad indexes: nothing stored, nothing read.
    pList->SetItemTextColor(5, RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(-1), pList->GetItemTextColor(5));
    EXPECT_FALSE(pList->IsItemEnabled(-1));
    EXPECT_EQ(LB_ERR, pList->DeleteString(9));
    EXPECT_EQ(2, pList->GetItemRecordCount());
    // A file name added the list box's way gets its record at the end, with no colours.
    EXPECT_EQ(2, pList->SendMessage(LB_ADDFILE, 0, reinterpret_cast<LPARAM>("liste.txt")));
    EXPECT_EQ(3, pList->GetItemRecordCount());
    EXPECT_EQ(COLORREF(-1), pList->GetItemTextColor(2));
    EXPECT_EQ(RGB(255, 0, 0), pList->GetItemTextColor(1));
    pList->ResetContent();
    EXPECT_EQ(0, pList->GetItemRecordCount());
    pList->DestroyWindow();
}

TEST(PopupListBox, LettersAndArrowsGoToEnabledItemsOnly)
{
    EnsureApp();
    ListHost host;
    host.items = {"Apfel", "birne", "Banane", "Kirsche", "beere", "Zitrone"};
    host.disabled = {2, 5};
    host.Open();
    struct Step { WORD vk; int nSel; };
    const Step steps[] = {
        {'B', 1}, {'B', 4}, {'B', 1},        // case-blind, the disabled Banane skipped, wrapping
        {VK_DOWN, 3}, {VK_END, 4}, {VK_DOWN, 4}, {VK_HOME, 0}, {'Z', 0},
    };
    for (const Step& s : steps) {
        // The key's release taken out of the queue: the press before it has been handled, so
        // a key that moves nothing shows as well.
        ASSERT_TRUE(PressKey(s.vk)) << static_cast<char>(s.vk);
        ASSERT_EQ(s.nSel, host.Sel()) << static_cast<char>(s.vk);
    }
}

// Keys of the open list, each on a fresh list of six items (the first and last disabled)
// with the third selected: where the selection goes, whether the menu stays and which of the
// list's messages go out.
TEST(PopupListBox, KeysMoveEndCancelOrClickAsTheirRowSays)
{
    EnsureApp();
    using LB = CExtPopupInplaceListBox;
    struct Row
    {
        const char* strName;
        WORD vk;
        int nModifier;     // 0: none
        int nSel;          // -9: not read (the menu has gone)
        bool bOpen;
        int nSelChange, nOK, nCancel, nClick;
    };
    const Row rows[] = {
        {"Page Down", VK_NEXT, 0, 4, true, 1, 0, 0, 0},
        {"Page Up", VK_PRIOR, 0, 1, true, 1, 0, 0, 0},
        {"Tab", VK_TAB, 0, 3, true, 1, 0, 0, 0},
        {"Shift+Tab", VK_TAB, VK_SHIFT, 1, true, 1, 0, 0, 0},
        {"Right", VK_RIGHT, 0, 2, true, 0, 0, 0, 0},
        {"Space", VK_SPACE, 0, 2, true, 0, 0, 0, 1},
        {"Alt+Down", VK_DOWN, VK_MENU, -9, false, 0, 0, 1, 0},
        // Ctrl, and Shift with any key but Tab, leave the key to the menu: the list neither
        // moves nor ends.
        {"Ctrl+Down", VK_DOWN, VK_CONTROL, 2, true, 0, 0, 0, 0},
        {"Ctrl+Enter", VK_RETURN, VK_CONTROL, 2, true, 0, 0, 0, 0},
        {"Ctrl+Space", VK_SPACE, VK_CONTROL, 2, true, 0, 0, 0, 0},
        {"Ctrl+Tab", VK_TAB, VK_CONTROL, 2, true, 0, 0, 0, 0},
        {"Shift+Down", VK_DOWN, VK_SHIFT, 2, true, 0, 0, 0, 0},
        {"Shift+Enter", VK_RETURN, VK_SHIFT, 2, true, 0, 0, 0, 0},
        // Escape is the popup's own (its flag bit 0): the top level ends, the list only
        // hears of its closing, no end message.
        {"Escape", VK_ESCAPE, 0, -9, false, 0, 0, 0, 0},
        {"F4", VK_F4, 0, -9, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ListHost host;
        host.items = {"eins", "zwei", "drei", "vier", "fuenf", "sechs"};
        host.disabled = {0, 5};
        host.Open();
        ASSERT_NE(nullptr, host.pList) << r.strName;
        host.pList->SetCurSel(2);
        const bool bArrived = r.nModifier != 0 ? PressKey(r.vk, {r.nModifier}) : PressKey(r.vk);
        ASSERT_TRUE(bArrived) << r.strName;
        const bool bOpen = !CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty();
        EXPECT_EQ(r.bOpen, bOpen) << r.strName;
        if (r.nSel != -9 && bOpen) {
            EXPECT_EQ(r.nSel, host.Sel()) << r.strName;
        }
        EXPECT_EQ(r.nSelChange, host.recv.Count(LB::g_nMsgPopupListBoxSelChange)) << r.strName;
        EXPECT_EQ(r.nOK, host.recv.Count(LB::g_nMsgPopupListBoxSelEndOK)) << r.strName;
        EXPECT_EQ(r.nCancel, host.recv.Count(LB::g_nMsgPopupListBoxSelEndCancel)) << r.strName;
        EXPECT_EQ(r.nClick, host.recv.Count(LB::g_nMsgPopupListBoxItemClick)) << r.strName;
        CloseAllMenus();
        PumpPending();
    }
}

TEST(PopupListBox, EnterReportsOneEndOnly)
{
    EnsureApp();
    // Enter twice, then the popup's end: one OK. An empty list reports -1.
    for (bool bEmpty : {false, true}) {
        ListHost host;
        if (!bEmpty)
            host.items = {"eins", "zwei"};
        host.Open();
        if (!bEmpty) {
            SendKey(VK_DOWN);
            ASSERT_TRUE(Pump([&] { return host.Sel() == 0; }));
        }
        SendKey(VK_RETURN);
        ASSERT_TRUE(Pump([&] { return host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK) == 1; }));
        EXPECT_TRUE(PressKey(VK_RETURN));
        CloseAllMenus();
        PumpPending();
        EXPECT_EQ(1, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
        EXPECT_EQ(bEmpty ? -1 : 0, host.recv.recs.back().nSel);
    }
    // A callback that takes the OK keeps the list open: the second Enter reaches the open
    // list and is no second end.
    {
        ListHost host;
        host.items = {"eins", "zwei"};
        static std::vector<int> s_ctlMenuKeptEvents;
        s_ctlMenuKeptEvents.clear();
        host.Open();
        host.pList->m_pCbListBoxSelection = [](CExtPopupInplaceListBox&, LPVOID, int eSAT) {
            s_ctlMenuKeptEvents.push_back(eSAT);
            return eSAT == CExtPopupInplaceListBox::__SAT_SELENDOK;
        };
        ASSERT_TRUE(PressKey(VK_RETURN));
        ASSERT_TRUE(PressKey(VK_RETURN));
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty()) << "the list stayed open";
        EXPECT_EQ(std::vector<int>{CExtPopupInplaceListBox::__SAT_SELENDOK}, s_ctlMenuKeptEvents);
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
        host.pList->m_pCbListBoxSelection = nullptr;
        CloseAllMenus();
        PumpPending();
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    }
    // Destruction of the top level without an end: the callback hears of it once (type 3),
    // and no end message goes out.
    ListHost host;
    host.items = {"eins"};
    static std::vector<int> s_ctlMenuDestroyEvents;
    s_ctlMenuDestroyEvents.clear();
    host.Open();
    host.pList->m_pCbListBoxSelection = [](CExtPopupInplaceListBox&, LPVOID, int eSAT) {
        s_ctlMenuDestroyEvents.push_back(eSAT);
        return false;
    };
    host.pMenu->DestroyWindow();
    PumpPending();
    CloseAllMenus();
    EXPECT_EQ(std::vector<int>{CExtPopupInplaceListBox::__SAT_CLOSE}, s_ctlMenuDestroyEvents);
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
}

namespace {

// The messages one window is sent, in order, while the log lives (one log at a time).
class SentLog
{
public:
    // dwStyleNew: the new style of WM_STYLECHANGED (its record lives during the send only).
    struct Msg { UINT nMsg; WPARAM wParam; LPARAM lParam; DWORD dwStyleNew; };
    explicit SentLog(HWND hWnd) : m_hWnd(hWnd)
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Proc, nullptr, ::GetCurrentThreadId());
    }
    ~SentLog()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = nullptr;
    }
    SentLog(const SentLog&) = delete;
    SentLog& operator=(const SentLog&) = delete;
    std::vector<Msg> msgs;
    // The place of the first message of the kind that passes the test, or -1.
    int Find(UINT nMsg, const std::function<bool(const Msg&)>& test = {}) const
    {
        for (size_t i = 0; i < msgs.size(); ++i)
            if (msgs[i].nMsg == nMsg && (!test || test(msgs[i])))
                return static_cast<int>(i);
        return -1;
    }
    int FindLast(UINT nMsg) const
    {
        for (size_t i = msgs.size(); i-- > 0;)
            if (msgs[i].nMsg == nMsg)
                return static_cast<int>(i);
        return -1;
    }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM w, LPARAM l)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(l);
        if (nCode == HC_ACTION && s_p != nullptr && p->hwnd == s_p->m_hWnd)
            s_p->msgs.push_back({p->message, p->wParam, p->lParam,
                                 p->message == WM_STYLECHANGED ? reinterpret_cast<const STYLESTRUCT*>(p->lParam)->styleNew : 0});
        return ::CallNextHookEx(nullptr, nCode, w, l);
    }
    HWND m_hWnd;
    HHOOK m_hHook = nullptr;
    static inline SentLog* s_p = nullptr;
};

} // namespace

// While a press on an item holds the capture in the list, a drag over the list's own scroll bar
// (the toolkit's bars switched off, so the list's window lies under the mouse there) reaches
// the list as a non-client move over its vertical bar at the screen point; over an item it
// reaches the list as a client move there, which chooses the item.
TEST(PopupListBox, ADragOverItsScrollBarIsANonClientMoveThere)
{
    EnsureApp();
    const DWORD dwOptionsWere = g_PaintManagerHolder.m_dwOptions;
    g_PaintManagerHolder.m_dwOptions &= ~static_cast<DWORD>(0x08);
    struct Restore { DWORD dw; ~Restore() { g_PaintManagerHolder.m_dwOptions = dw; } } restore{dwOptionsWere};
    ListHost host;
    for (int i = 0; i < 30; ++i)
        host.items.push_back("Eintrag " + std::to_string(i));
    host.Open();
    ASSERT_NE(nullptr, host.pList);
    HWND hList = host.pList->GetSafeHwnd();
    auto itemCentre = [&](int nItem, bool bScreen) {
        RECT rc;
        host.pList->GetItemRect(nItem, &rc);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        if (bScreen)
            ::ClientToScreen(hList, &pt);
        return pt;
    };
    RECT rcWnd;
    ::GetWindowRect(hList, &rcWnd);
    const POINT ptBar = {rcWnd.right - ::GetSystemMetrics(SM_CXVSCROLL) / 2, (rcWnd.top + rcWnd.bottom) / 2};
    ASSERT_EQ(hList, ::WindowFromPoint(ptBar));
    ASSERT_EQ(HTVSCROLL, ::SendMessageA(hList, WM_NCHITTEST, 0, MAKELPARAM(ptBar.x, ptBar.y)));
    // The press on item 1 gives the list the capture. The pointer comes from outside the list:
    // resting on the item's centre already (an earlier test's point), it would make no move.
    ASSERT_TRUE(telvtest::MoveMouse(POINT{rcWnd.left - 30, rcWnd.top - 30}));
    ASSERT_TRUE(telvtest::MoveMouse(itemCentre(1, true)));
    ASSERT_TRUE(Pump([&] { return host.Sel() == 1; }));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hList; }));
    struct Row { const char* strName; POINT pt; UINT nMsg; WPARAM wParam; POINT ptSent; };
    const Row rows[] = {
        {"over item 3", itemCentre(3, true), WM_MOUSEMOVE, 0, itemCentre(3, false)},
        {"over the scroll bar", ptBar, WM_NCMOUSEMOVE, HTVSCROLL, ptBar},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        SentLog log(hList);
        ASSERT_TRUE(telvtest::MoveMouse(r.pt));
        ASSERT_TRUE(Pump([&] { return log.Find(r.nMsg) >= 0; }));
        PumpPending();
        const SentLog::Msg m = log.msgs[static_cast<size_t>(log.FindLast(r.nMsg))];
        EXPECT_EQ(r.wParam, m.wParam);
        EXPECT_EQ(r.ptSent.x, static_cast<short>(LOWORD(m.lParam)));
        EXPECT_EQ(r.ptSent.y, static_cast<short>(HIWORD(m.lParam)));
        if (r.nMsg == WM_MOUSEMOVE) {
            EXPECT_EQ(3, host.Sel());
        }
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    }
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
    PumpPending();
}

// ENTER ends the list once and closes its popup: a popup that fades out on closing fades (its
// window turns transparent before it goes) and is not cancelled first; any other popup is
// cancelled (WM_CANCELMODE) and does not fade.
TEST(PopupListBox, OkClosesAFadingPopupByFadingOtherwiseByCancelling)
{
    EnsureApp();
    struct Row { const char* strName; DWORD dwTrackFlags; bool bFades; };
    const Row rows[] = {
        {"fade-out popup", 0x100000, true},
        {"plain popup", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        ListHost host;
        host.items = {"eins", "zwei", "drei"};
        host.Open(0x50200160, r.dwTrackFlags);
        ASSERT_NE(nullptr, host.pList);
        ASSERT_EQ(r.bFades, host.pMenu->IsFadeOutClose());
        HWND hMenu = host.pMenu->GetSafeHwnd();
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return host.Sel() == 0; }));
        SentLog log(hMenu);
        ASSERT_TRUE(PressKey(VK_RETURN));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hMenu); })) << "the popup went";
        EXPECT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }));
        const int nTransparent = log.Find(WM_STYLECHANGED, [](const SentLog::Msg& m) {
            return static_cast<int>(m.wParam) == GWL_EXSTYLE && (m.dwStyleNew & WS_EX_TRANSPARENT) != 0;
        });
        const int nCancel = log.Find(WM_CANCELMODE);
        const int nDestroy = log.Find(WM_DESTROY);
        ASSERT_GE(nDestroy, 0);
        if (r.bFades) {
            EXPECT_GE(nTransparent, 0) << "faded";
            EXPECT_LT(nTransparent, nDestroy);
            // Not cancelled: the only WM_CANCELMODE is the one the system sends when the fading
            // window is disabled.
            EXPECT_TRUE(nCancel == -1 || nCancel > nTransparent) << nCancel << " " << nTransparent;
        } else {
            EXPECT_EQ(-1, nTransparent) << "not faded";
            EXPECT_GE(nCancel, 0) << "cancelled";
            EXPECT_LT(nCancel, nDestroy);
        }
        EXPECT_EQ(1, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
        ASSERT_FALSE(host.recv.recs.empty());
        EXPECT_EQ(0, host.recv.recs.back().nSel);
    }
}

namespace {
std::vector<std::string>* g_pOrder = nullptr;
bool g_bClickAnswer = false;
int g_nClicks = 0;
bool SelectionCb(CExtPopupInplaceListBox&, LPVOID, int eSAT)
{
    if (g_pOrder != nullptr)
        g_pOrder->push_back("callback " + std::to_string(eSAT));
    return false;
}
bool ClickCb(CExtPopupInplaceListBox&, LPVOID)
{
    ++g_nClicks;
    return g_bClickAnswer;
}
} // namespace

TEST(PopupListBox, ClicksOnEnabledItemsEndTheSelectionUnlessTheClickCallbackTakesThem)
{
    EnsureApp();
    for (bool bClickTaken : {true, false}) {
        ListHost host;
        host.items = {"eins", "zwei", "drei"};
        host.disabled = {1};
        g_bClickAnswer = bClickTaken;
        g_nClicks = 0;
        g_pOrder = &host.recv.order;
        host.Open();
        host.pList->m_pCbListBoxItemClick = &ClickCb;
        host.pList->m_pCbListBoxSelection = &SelectionCb;
        HWND hList = host.pList->GetSafeHwnd();
        auto clickAt = [&](int nItem) {
            RECT rc;
            host.pList->GetItemRect(nItem, &rc);
            POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            ::ClientToScreen(hList, &pt);
            // The display's own answer to the move is taken in before the press.
            ASSERT_TRUE(telvtest::ClickMouse(pt));
        };
        // The disabled item: nothing selected, nothing ended, once the release was taken in.
        {
            ButtonReleaseSeen seen;
            clickAt(1);
            ASSERT_TRUE(Pump([&] { return seen.Count() > 0; }));
        }
        PumpPending();
        EXPECT_EQ(0, g_nClicks);
        EXPECT_NE(1, host.Sel());
        clickAt(2);
        ASSERT_TRUE(Pump([&] { return g_nClicks == 1; }));
        PumpPending();
        const int nOK = host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK);
        EXPECT_EQ(bClickTaken ? 0 : 1, nOK);
        if (!bClickTaken) {
            // The callback first, then the registered message.
            const std::vector<std::string>& o = host.recv.order;
            auto it = std::find(o.begin(), o.end(), "callback 1");
            ASSERT_NE(o.end(), it);
            ASSERT_NE(o.end(), it + 1);
            EXPECT_EQ("message", *(it + 1));
        }
        g_pOrder = nullptr;
    }
}

namespace {
int g_nOtherButtonUps = 0;
int g_nContextMenus = 0;
LRESULT CALLBACK OtherButtonUpHook(int nCode, WPARAM w, LPARAM l)
{
    const MSG* p = reinterpret_cast<const MSG*>(l);
    if (nCode == HC_ACTION && w == PM_REMOVE && (p->message == WM_RBUTTONUP || p->message == WM_MBUTTONUP))
        ++g_nOtherButtonUps;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}
LRESULT CALLBACK ContextMenuHook(int nCode, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(l);
    if (nCode == HC_ACTION && p->message == WM_CONTEXTMENU)
        ++g_nContextMenus;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}
} // namespace

// The right and the middle button on an item do nothing: the list swallows them (no context
// menu asked for), nothing ends and the popup stays open.
TEST(PopupListBox, RightAndMiddleClicksOnAnItemAreSwallowed)
{
    EnsureApp();
    struct Row { const char* strName; DWORD dwDown, dwUp; };
    const Row rows[] = {
        {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
        {"middle", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
    };
    HHOOK hUps = ::SetWindowsHookExA(WH_GETMESSAGE, &OtherButtonUpHook, nullptr, ::GetCurrentThreadId());
    HHOOK hContext = ::SetWindowsHookExA(WH_CALLWNDPROC, &ContextMenuHook, nullptr, ::GetCurrentThreadId());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        ListHost host;
        host.items = {"eins", "zwei", "drei"};
        host.Open();
        RECT rc;
        host.pList->GetItemRect(2, &rc);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(host.pList->GetSafeHwnd(), &pt);
        // From above the list onto the item, which the move chooses.
        ASSERT_TRUE(telvtest::MoveMouse(POINT{pt.x, pt.y - 200}));
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(Pump([&] { return host.Sel() == 2; })) << "the move chose the item";
        host.recv.recs.clear();
        g_nOtherButtonUps = g_nContextMenus = 0;
        SendMouseButton(r.dwDown);
        SendMouseButton(r.dwUp);
        ASSERT_TRUE(Pump([&] { return g_nOtherButtonUps > 0; }));
        PumpPending();
        EXPECT_EQ(0, g_nContextMenus);
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick));
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        EXPECT_TRUE(::IsWindowVisible(host.pMenu->GetSafeHwnd()));
    }
    ::UnhookWindowsHookEx(hUps);
    ::UnhookWindowsHookEx(hContext);
}

// With the button held down below the list, each move goes one item further down and scrolls
// the list by one item; the release there ends nothing.
TEST(PopupListBox, DraggedBelowTheListEachMoveGoesOneItemFurtherAndScrolls)
{
    EnsureApp();
    ListHost host;
    for (int i = 0; i < 30; ++i)
        host.items.push_back("Eintrag " + std::to_string(i));
    host.Open();
    HWND hList = host.pList->GetSafeHwnd();
    RECT rcClient, rcItem;
    ::GetClientRect(hList, &rcClient);
    host.pList->GetItemRect(0, &rcItem);
    const int cyItem = rcItem.bottom - rcItem.top;
    ASSERT_GT(cyItem, 0);
    // The last item wholly inside the client area: the list's nearest item below it.
    const int nLastVisible = rcClient.bottom / cyItem - 1;
    ASSERT_LT(nLastVisible + 4, 30);
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(hList, &pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hList; }));
    POINT ptBottom = {pt.x, rcClient.bottom};
    ::ClientToScreen(hList, &ptBottom);
    // Each move message (a move of the mouse may bring more than one) scrolls by one item and
    // chooses the item under the last visible one.
    int nSel = host.Sel();
    for (int nMove = 1; nMove <= 3; ++nMove) {
        ASSERT_TRUE(telvtest::MoveMouse(POINT{ptBottom.x, ptBottom.y + 6 * nMove}));
        ASSERT_TRUE(Pump([&] { return host.Sel() > nSel; })) << nMove;
        nSel = host.Sel();
        EXPECT_EQ(nLastVisible + host.pList->GetTopIndex(), nSel) << nMove;
    }
    EXPECT_GE(host.pList->GetTopIndex(), 3);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() != hList; }));
    PumpPending();
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_EQ(nSel, host.Sel());
}

// With the button held down above the list, while the list is not at its top, each move
// chooses the item above the first one shown and scrolls the list up by one item: the screen
// shows the chosen item in the first row and its successor unchosen below it.
TEST(PopupListBox, DraggedAboveTheListEachMoveChoosesTheItemAboveAndScrollsUp)
{
    EnsureApp();
    ListHost host;
    host.bColours = true;
    for (int i = 0; i < 20; ++i)
        host.items.push_back("Eintrag " + std::to_string(i));
    host.Open();
    HWND hList = host.pList->GetSafeHwnd();
    RECT rcItem;
    host.pList->GetItemRect(0, &rcItem);
    const int cyItem = rcItem.bottom - rcItem.top;
    ASSERT_GT(cyItem, 0);
    // The first two rows as the screen shows them: item and whether it is chosen, (-1, false)
    // for a pixel of no item's colour.
    struct Row { int nItem; bool bSelected; };
    auto rowsShown = [&](Row& first, Row& second) {
        const RECT rc = {2, 0, 3, 2 * cyItem};
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hList, rc);
        if (px.size() != static_cast<size_t>(2 * cyItem))
            return false;
        auto decode = [](COLORREF c) {
            const int g = GetGValue(c) - 10;
            if (GetRValue(c) != 0 || g < 0 || g % 8 != 0 || (GetBValue(c) != 200 && GetBValue(c) != 40))
                return Row{-1, false};
            return Row{g / 8, GetBValue(c) == 200};
        };
        first = decode(px[static_cast<size_t>(cyItem / 2)]);
        second = decode(px[static_cast<size_t>(cyItem + cyItem / 2)]);
        return true;
    };
    // The list starts scrolled down by three items, the pointer on the first row shown.
    host.pList->SetTopIndex(3);
    POINT pt = {(rcItem.left + rcItem.right) / 2, cyItem / 2};
    ::ClientToScreen(hList, &pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    Row first = {-1, false}, second = {-1, false};
    ASSERT_TRUE(Pump([&] { return rowsShown(first, second) && first.nItem == 3 && first.bSelected; }))
        << first.nItem << " " << first.bSelected;
    EXPECT_EQ(4, second.nItem);
    EXPECT_FALSE(second.bSelected);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hList; }));
    POINT ptTop = {(rcItem.left + rcItem.right) / 2, 0};
    ::ClientToScreen(hList, &ptTop);
    // Each move message (a move of the mouse may bring more than one) goes up by one item:
    // the first row is always the chosen one, until the top is reached.
    int nShown = 3;
    for (int nMove = 1; nMove <= 5 && nShown > 0; ++nMove) {
        ASSERT_TRUE(telvtest::MoveMouse(POINT{ptTop.x, ptTop.y - 5 * nMove}));
        ASSERT_TRUE(Pump([&] { return rowsShown(first, second) && first.nItem >= 0 && first.nItem < nShown; }))
            << nMove << ": " << first.nItem;
        nShown = first.nItem;
        EXPECT_TRUE(first.bSelected) << nMove;
        EXPECT_EQ(nShown + 1, second.nItem) << nMove;
        EXPECT_FALSE(second.bSelected) << nMove;
        EXPECT_EQ(nShown, host.Sel()) << nMove;
    }
    EXPECT_EQ(0, nShown);
    RECT rcList;
    ::GetClientRect(hList, &rcList);
    telvtest::WriteBmpFile(telvtest::CaptureScreenPixels(hList, rcList), rcList.right, rcList.bottom,
                           telvtest::BesideTestProgram("popups-list-dragged-above.bmp"));
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() != hList; }));
    PumpPending();
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
}

// A drag in the list of a resizable popup released on the size grip: the release reaches the
// list, which lets the mouse go; nothing is resized.
TEST(PopupListBox, ADragReleasedOnTheSizeGripEndsInTheList)
{
    EnsureApp();
    ListHost host;
    for (int i = 0; i < 30; ++i)
        host.items.push_back("Eintrag " + std::to_string(i));
    host.Open(0x50200160, 0x4000000);   // resizable
    HWND hMenu = host.pMenu->GetSafeHwnd(), hList = host.pList->GetSafeHwnd();
    RECT rcWnd;
    ::GetWindowRect(hMenu, &rcWnd);
    POINT ptGrip = {-1, -1};
    for (int y = rcWnd.bottom - 1; y > rcWnd.bottom - 40 && ptGrip.x < 0; --y)
        for (int x = rcWnd.right - 1; x > rcWnd.right - 40 && ptGrip.x < 0; --x)
            if (::SendMessageA(hMenu, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTBOTTOMRIGHT)
                ptGrip = {x - 2, y - 2};
    ASSERT_GE(ptGrip.x, 0);
    ASSERT_EQ(HTBOTTOMRIGHT, ::SendMessageA(hMenu, WM_NCHITTEST, 0, MAKELPARAM(ptGrip.x, ptGrip.y)));
    RECT rcItem;
    host.pList->GetItemRect(0, &rcItem);
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(hList, &pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hList; }));
    // Below the list the held drag scrolls: the sign that the move has arrived.
    ASSERT_TRUE(telvtest::MoveMouse(ptGrip));
    ASSERT_TRUE(Pump([&] { return host.pList->GetTopIndex() > 0; }));
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(Pump([&] { return ::GetCapture() != hList; })) << "the release was eaten";
    PumpPending();
    EXPECT_FALSE(host.pMenu->IsResizing());
    RECT rcAfter;
    ::GetWindowRect(hMenu, &rcAfter);
    EXPECT_TRUE(::EqualRect(&rcWnd, &rcAfter));
    EXPECT_TRUE(::IsWindowVisible(hMenu));
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
}

// The registered messages of the popup controls are those of their qualified names.
TEST(PopupListBox, RegisteredMessagesComeFromTheirQualifiedNames)
{
    EnsureApp();
    struct Row { UINT nMsg; const char* strName; };
    const Row rows[] = {
        {CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate, "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent, "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick"},
    };
    for (const Row& r : rows) {
        EXPECT_NE(0u, r.nMsg) << r.strName;
        EXPECT_EQ(::RegisterWindowMessageA(r.strName), r.nMsg) << r.strName;
    }
}

// ---- opening, resizing, forwarding and the look of the control menu ------------------------------

TEST(ControlMenu, ParentOpensItOnFocusOnlyOutsideHelpAndCustomizeMode)
{
    EnsureApp();
    Receiver recv;
    // The parent's track flags: 0x2000 help mode, 0x4000 customize mode (both reach the sub-menu).
    struct Row { DWORD dwFlags; bool bOpens; };
    const Row rows[] = {{0, true}, {0x2000, false}, {0x4000, false}};
    for (const Row& r : rows) {
        ChildMenu* pSub = nullptr;
        CExtPopupMenuWnd* pRoot = TrackRootWithList(recv.GetSafeHwnd(), r.dwFlags, pSub);
        ASSERT_NE(nullptr, pRoot) << std::hex << r.dwFlags;
        EXPECT_EQ(r.bOpens, pSub->CanTakeInputFocus()) << std::hex << r.dwFlags;
        // The parent focuses the popup's item and asks it to open.
        pRoot->SelectItem(1, true, true, false, false);
        PumpPending();
        EXPECT_EQ(1, pRoot->GetCurrentItem()) << std::hex << r.dwFlags;
        const bool bShown = pSub->GetSafeHwnd() != nullptr && ::IsWindowVisible(pSub->GetSafeHwnd());
        EXPECT_EQ(r.bOpens, bShown) << std::hex << r.dwFlags;
        CloseAllMenus();
    }
}

TEST(ControlMenu, ResizeLimitsWithANoLimitPartKeepTheBaseLimits)
{
    EnsureApp();
    Receiver recv;
    // The base look: menu borders of 2 pixels on every side, a painted shadow of 4.
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    ShadowSwitch keep;
    // A limit applies only when both of its parts are set; the base's limits are 10 x 10 and
    // 32767 x 32767. One menu takes the rows in turn: a limit given up goes back to the
    // base's, never stays at the one set before. The window sizes hold the child at its
    // limit: child + 2 + 2 + the 7-pixel band wide, child + 2 + 2 high, without shadow.
    struct Row { SIZE childMin, childMax, wndMin, wndMax; };
    const Row rows[] = {
        {{80, 50}, {220, 160}, {91, 54}, {231, 164}},
        {{-1, 40}, {300, -1}, {10, 10}, {32767, 32767}},
        {{80, 50}, {-1, -1}, {91, 54}, {32767, 32767}},
        {{-1, -1}, {220, 160}, {10, 10}, {231, 164}},
        {{0, 0}, {-1, -1}, {11, 4}, {32767, 32767}},
        {{-1, -1}, {-1, -1}, {10, 10}, {32767, 32767}},
    };
    for (bool bShadows : {false, true}) {
        CExtPopupControlMenuWnd::g_bControlMenuWithShadows = bShadows;
        ChildMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu(recv.GetSafeHwnd()));
        menu.SetLeftAreaWidth(7);
        // The shadow adds its 4 pixels when the popup paints it itself (a layered shadow
        // lies outside the window).
        const int S = menu.UsesPaintedShadow() ? 4 : 0;
        EXPECT_TRUE(bShadows || S == 0);
        for (const Row& r : rows) {
            menu.m_sizeChildControlMin = r.childMin;
            menu.m_sizeChildControlMax = r.childMax;
            menu.SyncResizeLimits();
            const bool bMin = r.wndMin.cx != 10, bMax = r.wndMax.cx != 32767;
            const SIZE expectMin = bMin ? SIZE{r.wndMin.cx + S, r.wndMin.cy + S} : r.wndMin;
            const SIZE expectMax = bMax ? SIZE{r.wndMax.cx + S, r.wndMax.cy + S} : r.wndMax;
            EXPECT_EQ(expectMin.cx, menu.GetMinSize().cx) << bShadows << " " << r.childMin.cx << "," << r.childMin.cy;
            EXPECT_EQ(expectMin.cy, menu.GetMinSize().cy) << bShadows << " " << r.childMin.cx << "," << r.childMin.cy;
            EXPECT_EQ(expectMax.cx, menu.GetMaxSize().cx) << bShadows << " " << r.childMax.cx << "," << r.childMax.cy;
            EXPECT_EQ(expectMax.cy, menu.GetMaxSize().cy) << bShadows << " " << r.childMax.cx << "," << r.childMax.cy;
        }
    }
}

namespace {

// A recording child's menu tracked at (300, 200) once its opening has ended; setUp runs
// between the creation of the menu and its tracking.
ChildMenu* TrackChildMenu(HWND hRecv, DWORD dwFlags, const std::function<void(ChildMenu&)>& setUp = {})
{
    auto* pMenu = new ChildMenu;
    if (!pMenu->CreatePopupMenu(hRecv)) {
        delete pMenu;
        return nullptr;
    }
    if (setUp)
        setUp(*pMenu);
    if (!pMenu->TrackPopupMenu(dwFlags, 300, 200))
        return nullptr;
    if (!Pump([&] { return pMenu->IsAnimationFinished() && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }))
        return nullptr;
    return pMenu;
}

SIZE WindowSizeOf(HWND hWnd)
{
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(hWnd, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Waits on a helper thread (the test thread runs the popup's loops meanwhile).
bool WaitFor(const std::function<bool()>& done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The grip: a point near the popup's bottom right corner that sizes it with the hit code,
// or (-1, -1).
POINT GripPoint(HWND hMenu, LRESULT nGripHit)
{
    RECT rcWnd;
    ::GetWindowRect(hMenu, &rcWnd);
    for (int y = rcWnd.bottom - 1; y > rcWnd.bottom - 40; --y)
        for (int x = rcWnd.right - 1; x > rcWnd.right - 40; --x)
            if (::SendMessageA(hMenu, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == nGripHit)
                return POINT{x - 2, y - 2};
    return POINT{-1, -1};
}

} // namespace

// The grip dragged far inwards and far outwards: the child stops at its limits; with the
// track flag 0x8000000 the grip sizes the height only and the width stays.
TEST(ControlMenu, DraggingTheGripKeepsTheChildBetweenItsLimits)
{
    EnsureApp();
    Receiver recv;
    Backdrop back;
    struct Row { DWORD dwFlags; LRESULT nGripHit; SIZE smallest, largest; };
    const Row rows[] = {
        {0x4000000, HTBOTTOMRIGHT, {80, 50}, {220, 160}},
        {0x4000000 | 0x8000000, HTBOTTOM, {150, 50}, {150, 160}},
    };
    for (const Row& r : rows) {
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), r.dwFlags, [](ChildMenu& m) {
            m.m_sizeChildControlMin = {80, 50};
            m.m_sizeChildControlMax = {220, 160};
        });
        ASSERT_NE(nullptr, pMenu) << std::hex << r.dwFlags;
        HWND hMenu = pMenu->GetSafeHwnd();
        HWND hChild = pMenu->GetChildControlHwnd();
        ASSERT_NE(nullptr, hChild);
        ASSERT_EQ(150, WindowSizeOf(hChild).cx);
        const POINT ptGrip = GripPoint(hMenu, r.nGripHit);
        ASSERT_GE(ptGrip.x, 0) << std::hex << r.dwFlags;
        ASSERT_EQ(r.nGripHit, ::SendMessageA(hMenu, WM_NCHITTEST, 0, MAKELPARAM(ptGrip.x, ptGrip.y)));
        // The drag runs on a helper thread: the press, far inwards, far outwards, the release.
        SIZE sizeSmallest = {0, 0}, sizeLargest = {0, 0};
        bool bResizing = false, bDone = false;
        auto is = [&](SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; };
        std::thread drag([&] {
            if (!telvtest::MoveMouse(ptGrip)) {
                bDone = true;
                return;
            }
            SendMouseButton(MOUSEEVENTF_LEFTDOWN);
            bResizing = WaitFor([&] { return pMenu->IsResizing(); });
            if (bResizing) {
                telvtest::MoveMouse(POINT{ptGrip.x - 150, ptGrip.y - 120});
                WaitFor([&] { return is(WindowSizeOf(hChild), r.smallest); });
                sizeSmallest = WindowSizeOf(hChild);
                telvtest::MoveMouse(POINT{ptGrip.x + 200, ptGrip.y + 200});
                WaitFor([&] { return is(WindowSizeOf(hChild), r.largest); });
                sizeLargest = WindowSizeOf(hChild);
            }
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            WaitFor([&] { return !pMenu->IsResizing(); });
            bDone = true;
        });
        const bool bFinished = telvtest::PumpUntil([&] { return bDone; }, 30000);
        drag.join();
        ASSERT_TRUE(bFinished);
        ASSERT_TRUE(bResizing) << std::hex << r.dwFlags;
        EXPECT_EQ(r.smallest.cx, sizeSmallest.cx) << std::hex << r.dwFlags;
        EXPECT_EQ(r.smallest.cy, sizeSmallest.cy) << std::hex << r.dwFlags;
        EXPECT_EQ(r.largest.cx, sizeLargest.cx) << std::hex << r.dwFlags;
        EXPECT_EQ(r.largest.cy, sizeLargest.cy) << std::hex << r.dwFlags;
        // The child follows the popup: its kept size is what it shows.
        EXPECT_EQ(r.largest.cx, pMenu->m_sizeChildControl.cx) << std::hex << r.dwFlags;
        EXPECT_EQ(r.largest.cy, pMenu->m_sizeChildControl.cy) << std::hex << r.dwFlags;
        CloseAllMenus();
    }
}

TEST(ControlMenu, ClicksAndWheelOverThePopupReachTheChildAClickElsewhereCloses)
{
    EnsureApp();
    Receiver recv;
    ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0);
    ASSERT_NE(nullptr, pMenu);
    RecordingChild* pChild = pMenu->m_pChild;
    HWND hMenu = pMenu->GetSafeHwnd();
    // A point of the popup's border, beside the child.
    RECT rcChild;
    ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
    const POINT ptBorder = {rcChild.left - 1, (rcChild.top + rcChild.bottom) / 2};
    ASSERT_EQ(hMenu, ::WindowFromPoint(ptBorder));
    ASSERT_TRUE(telvtest::MoveMouse(ptBorder));
    struct Step { DWORD dwInput; UINT nKind; UINT nMsg; };
    const Step steps[] = {
        {MOUSEEVENTF_LEFTDOWN, 1, WM_LBUTTONDOWN},
        {MOUSEEVENTF_LEFTUP, 1, WM_LBUTTONUP},
        {MOUSEEVENTF_WHEEL, 2, 0},
    };
    for (const Step& s : steps) {
        pChild->events.clear();
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = s.dwInput;
        in.mi.mouseData = s.dwInput == MOUSEEVENTF_WHEEL ? static_cast<DWORD>(-WHEEL_DELTA) : 0;
        ::SendInput(1, &in, sizeof(INPUT));
        // Moves may come first; the button or the wheel follows.
        auto arrived = [&] {
            for (const auto& e : pChild->events)
                if (e.first == s.nKind && (s.nKind != 1 || e.second == s.nMsg))
                    return true;
            return false;
        };
        EXPECT_TRUE(Pump(arrived)) << s.dwInput;
    }
    EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    // A click on another window ends the popup.
    RECT rcRecv;
    recv.GetWindowRect(&rcRecv);
    ASSERT_TRUE(telvtest::ClickMouse(POINT{rcRecv.left + 20, rcRecv.top + 20}));
    ASSERT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }));
    EXPECT_FALSE(::IsWindow(hMenu));
    // The release is taken in before the next test.
    ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
    PumpPending();
}

namespace {

// A receiver that also counts the button releases and presses it is given.
class ButtonCountingReceiver : public Receiver
{
public:
    std::vector<UINT> buttons;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
            buttons.push_back(message);
        return Receiver::WindowProc(message, wParam, lParam);
    }
};

POINT CentreOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

} // namespace

TEST(ControlMenu, ReleasesOutsideATopLevelPopupAreSwallowedAPressThereClosesIt)
{
    EnsureApp();
    struct Row { const char* strName; DWORD dwInput; UINT nMsg; bool bStaysOpen; DWORD dwRelease; };
    const Row rows[] = {
        {"left release", MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, true, 0},
        {"right release", MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP, true, 0},
        {"right press", MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN, false, MOUSEEVENTF_RIGHTUP},
    };
    for (const Row& r : rows) {
        ButtonCountingReceiver recv;
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0);
        ASSERT_NE(nullptr, pMenu) << r.strName;
        RecordingChild* pChild = pMenu->m_pChild;
        HWND hMenu = pMenu->GetSafeHwnd();
        // The receiver lies left of and above the popup: a point of it is outside.
        RECT rcRecv;
        recv.GetWindowRect(&rcRecv);
        const POINT ptOutside = {rcRecv.left + 20, rcRecv.top + 20};
        ASSERT_EQ(recv.GetSafeHwnd(), ::WindowFromPoint(ptOutside)) << r.strName;
        ASSERT_TRUE(telvtest::MoveMouse(ptOutside)) << r.strName;
        SendMouseButton(r.dwInput);
        if (r.bStaysOpen) {
            // The sign that the button arrived: a move after it reaches the child.
            pChild->events.clear();
            ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pMenu->GetChildControlHwnd()))) << r.strName;
            ASSERT_TRUE(Pump([&] {
                for (const auto& e : pChild->events)
                    if (e.first == 0)
                        return true;
                return false;
            })) << r.strName;
            EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty()) << r.strName;
            EXPECT_TRUE(::IsWindow(hMenu)) << r.strName;
            EXPECT_EQ(0, static_cast<int>(std::count(recv.buttons.begin(), recv.buttons.end(), r.nMsg))) << r.strName;
        } else {
            EXPECT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); })) << r.strName;
            EXPECT_FALSE(::IsWindow(hMenu)) << r.strName;
            SendMouseButton(r.dwRelease);
            ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; })) << r.strName;
        }
        CloseAllMenus();
    }
}

TEST(ControlMenu, TearOffCaptionSitsAboveTheChildAndShowsItsTipUnderTheMouse)
{
    EnsureApp();
    Receiver recv;
    const bool bTipsWere = CExtPopupMenuWnd::g_bMenuShowTips;
    CExtPopupMenuWnd::g_bMenuShowTips = true;
    ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0x40000);   // with the tear-off caption
    ASSERT_NE(nullptr, pMenu);
    HWND hMenu = pMenu->GetSafeHwnd();
    RECT rcCaption;
    ASSERT_TRUE(pMenu->GetTearOffBarRect(rcCaption));
    ASSERT_FALSE(::IsRectEmpty(&rcCaption));
    // The whole 150 x 100 child below the caption and inside the popup's client area.
    RECT rcChild, rcClient;
    ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
    ::MapWindowPoints(nullptr, hMenu, reinterpret_cast<POINT*>(&rcChild), 2);
    ::GetClientRect(hMenu, &rcClient);
    EXPECT_EQ(150, rcChild.right - rcChild.left);
    EXPECT_EQ(100, rcChild.bottom - rcChild.top);
    EXPECT_GE(rcChild.top, rcCaption.bottom);
    RECT rcBoth;
    EXPECT_TRUE(::IntersectRect(&rcBoth, &rcChild, &rcClient) && ::EqualRect(&rcBoth, &rcChild));
    // The mouse on the caption: the tip for the caption's place on the screen, and the
    // moving cursor.
    RECT rcCaptionScreen = rcCaption;
    ::MapWindowPoints(hMenu, nullptr, reinterpret_cast<POINT*>(&rcCaptionScreen), 2);
    CExtPopupMenuTipWnd& tip = pMenu->GetTipWnd();
    // The tip's text is string 30402 of the string table; without it the built-in text.
    struct Row { bool bTable; const char* strTip; };
    const Row rows[] = {
        {false, "Drag to make this menu float"},
        {true, "Zum Abtrennen ziehen"},
    };
    // The pointer rests on the popup first: a window shown under the pointer can have the
    // display report the next move on the root window, and the popup would never get it.
    ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pMenu->GetChildControlHwnd())));
    for (const Row& r : rows) {
        std::unique_ptr<StringTableScope> table;
        if (r.bTable)
            table = std::make_unique<StringTableScope>(std::map<UINT, std::string>{{30402, "Zum Abtrennen ziehen"}});
        ASSERT_TRUE(telvtest::MoveMouse(POINT{(rcCaptionScreen.left + rcCaptionScreen.right) / 2,
                                              (rcCaptionScreen.top + rcCaptionScreen.bottom) / 2}));
        ASSERT_TRUE(Pump([&] { return tip.GetText() == CString(r.strTip); })) << r.strTip;
        EXPECT_TRUE(::EqualRect(&rcCaptionScreen, &tip.GetTarget()));
        // The cursor is set when the move's cursor question is answered, which may come after the tip's text.
        EXPECT_TRUE(Pump([&] { return ::GetCursor() == ::LoadCursor(nullptr, IDC_SIZEALL); })) << r.strTip;
        EXPECT_TRUE(Pump([&] { return tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()); }));
        // On the child the tip goes and the arrow comes back.
        ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pMenu->GetChildControlHwnd())));
        EXPECT_TRUE(Pump([&] { return !::IsWindowVisible(tip.GetSafeHwnd()); }));
        EXPECT_TRUE(Pump([&] { return ::GetCursor() == ::LoadCursor(nullptr, IDC_ARROW); })) << r.strTip;
    }
    EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    CloseAllMenus();
    CExtPopupMenuWnd::g_bMenuShowTips = bTipsWere;
}

namespace {

int s_ctlMenuWheels = 0;

LRESULT CALLBACK CtlMenuWheelHook(int nCode, WPARAM w, LPARAM l)
{
    if (nCode == HC_ACTION && w == WM_MOUSEWHEEL)
        ++s_ctlMenuWheels;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}

} // namespace

TEST(PopupListBox, WheelScrollsBySystemLinesAndSelectsTheItemUnderTheCursor)
{
    EnsureApp();
    ListHost host;
    for (int i = 0; i < 30; ++i)
        host.items.push_back("Eintrag " + std::to_string(i));
    // The wheel goes to the window with the focus, as in a program whose frame has it.
    host.recv.SetForegroundWindow();
    host.recv.SetFocus();
    host.Open();
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nStep = nLines > 2 ? static_cast<int>(nLines) - 1 : static_cast<int>(nLines);
    HWND hList = host.pList->GetSafeHwnd();
    RECT rcItem;
    host.pList->GetItemRect(1, &rcItem);
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(hList, &pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    // Down, down, up: the top moves by the step; the item under the cursor (the second
    // visible one) is chosen.
    struct Turn { int nDelta; int nTop; };
    const Turn turns[] = {{-WHEEL_DELTA, nStep}, {-WHEEL_DELTA, 2 * nStep}, {WHEEL_DELTA, nStep}};
    for (const Turn& t : turns) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(t.nDelta);
        ::SendInput(1, &in, sizeof(INPUT));
        ASSERT_TRUE(Pump([&] { return host.pList->GetTopIndex() == t.nTop; })) << host.pList->GetTopIndex();
        ASSERT_TRUE(Pump([&] { return host.Sel() == t.nTop + 1; })) << host.Sel();
    }
    EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    // Before Windows 2000 a turn is taken and scrolls nothing; the thread's own hook shows
    // that it arrived.
    {
        HolderOsScope os(4, 0);
        const int nTop = host.pList->GetTopIndex();
        s_ctlMenuWheels = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, &CtlMenuWheelHook, nullptr, ::GetCurrentThreadId());
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof(INPUT));
        const bool bSeen = Pump([&] { return s_ctlMenuWheels > 0; });
        PumpPending();
        ::UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bSeen);
        EXPECT_EQ(nTop, host.pList->GetTopIndex());
    }
}

namespace {

bool IsGreen(COLORREF c) { return c == RGB(0, 255, 0); }
bool IsWhite(COLORREF c) { return c == RGB(255, 255, 255); }
int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

} // namespace

TEST(ControlMenuLook, ChildInsideBordersBesideTheBandWithAShadowOnlyWhileShadowsAreOn)
{
    EnsureApp();
    Backdrop back;
    ShadowSwitch keep;
    SIZE sizeWithShadow = {0, 0};
    int nShadow = 0;
    for (bool bShadows : {true, false}) {
        CExtPopupControlMenuWnd::g_bControlMenuWithShadows = bShadows;
        ChildMenu* pMenu = TrackChildMenu(back.GetSafeHwnd(), 0, [](ChildMenu& m) { m.SetLeftAreaWidth(7); });
        ASSERT_NE(nullptr, pMenu);
        HWND hMenu = pMenu->GetSafeHwnd();
        ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        RECT rcWnd, rcChild;
        ::GetWindowRect(hMenu, &rcWnd);
        ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
        RECT M;
        pMenu->AdjustClientForBorders(M);
        // The screen around the popup, 12 pixels more on each side.
        const RECT rcShot = {rcWnd.left - 12, rcWnd.top - 12, rcWnd.right + 12, rcWnd.bottom + 12};
        const int cx = rcShot.right - rcShot.left, cy = rcShot.bottom - rcShot.top;
        std::vector<COLORREF> px;
        // Wait until the screen shows the child and, with shadows, the shadow beside it.
        auto pixel = [&](int x, int y) {
            return px[static_cast<size_t>(y - rcShot.top) * static_cast<size_t>(cx) + static_cast<size_t>(x - rcShot.left)];
        };
        const int S = pMenu->GetShadowSize();
        ASSERT_TRUE(Pump([&] {
            px = telvtest::CaptureScreenPixels(nullptr, rcShot);
            return px.size() == static_cast<size_t>(cx) * static_cast<size_t>(cy)
                && IsGreen(pixel((rcChild.left + rcChild.right) / 2, (rcChild.top + rcChild.bottom) / 2))
                && (!bShadows || !IsWhite(pixel(rcWnd.right + 1 - S, (rcWnd.top + rcWnd.bottom) / 2)));
        })) << bShadows;
        telvtest::WriteBmpFile(px, cx, cy,
                               telvtest::BesideTestProgram(bShadows ? "popups-control-menu-shadow.bmp"
                                                                    : "popups-control-menu-no-shadow.bmp"));
        auto at = [&](int x, int y) {
            return px[static_cast<size_t>(y - rcShot.top) * static_cast<size_t>(cx) + static_cast<size_t>(x - rcShot.left)];
        };
        // 150 x 100 green pixels, right of the borders and the 7-pixel band.
        const int x0 = rcWnd.left + M.left + 7, y0 = rcWnd.top + M.top;
        EXPECT_EQ(x0, rcChild.left);
        for (POINT p : {POINT{x0, y0}, POINT{x0 + 149, y0}, POINT{x0, y0 + 99}, POINT{x0 + 149, y0 + 99}})
            EXPECT_TRUE(IsGreen(at(p.x, p.y))) << bShadows << " " << p.x - x0 << "," << p.y - y0;
        EXPECT_FALSE(IsGreen(at(x0 - 1, y0 + 50))) << bShadows;
        EXPECT_FALSE(IsGreen(at(x0 + 150, y0 + 50))) << bShadows;
        EXPECT_FALSE(IsGreen(at(x0 + 75, y0 + 100))) << bShadows;
        // Beyond the shadow: the white backdrop.
        const int yMid = (rcWnd.top + rcWnd.bottom) / 2, xMid = (rcWnd.left + rcWnd.right) / 2;
        EXPECT_TRUE(IsWhite(at(rcWnd.right + 10, yMid))) << bShadows;
        EXPECT_TRUE(IsWhite(at(rcWnd.left - 4, yMid))) << bShadows;
        const SIZE size = {rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};
        if (bShadows) {
            sizeWithShadow = size;
            nShadow = pMenu->GetShadowSize();   // the part of the shadow inside the window
            // Right of and below the popup the shadow darkens the white under it.
            EXPECT_LT(Brightness(at(rcWnd.right + 1 - nShadow, yMid)), 3 * 255 - 60);
            EXPECT_LT(Brightness(at(xMid, rcWnd.bottom + 1 - nShadow)), 3 * 255 - 60);
        } else {
            EXPECT_EQ(sizeWithShadow.cx - nShadow, size.cx);
            EXPECT_EQ(sizeWithShadow.cy - nShadow, size.cy);
            EXPECT_TRUE(IsWhite(at(rcWnd.right + 1, yMid)));
            EXPECT_TRUE(IsWhite(at(xMid, rcWnd.bottom + 1)));
        }
        CloseAllMenus();
    }
}

// ---- the customize site's measure of a field's list ---------------------------------------------

namespace {

// A window whose list child asks it for item sizes: it answers with a fixed size, or not.
class MeasuringParent : public CWnd
{
public:
    bool bAnswers = false;
    SIZE sizeItem = {0, 0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM && bAnswers) {
            auto* p = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            p->itemWidth = static_cast<UINT>(sizeItem.cx);
            p->itemHeight = static_cast<UINT>(sizeItem.cy);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A site that measures every field list as 111 x 66 and records what it was given.
class MeasuringSite : public CExtCustomizeSite
{
public:
    int nCalls = 0;
    CExtBarButton* pButtonSeen = reinterpret_cast<CExtBarButton*>(1);
    CExtCustomizeCmdTreeNode* pNodeSeen = nullptr;
    void MeasureFieldListBox(SIZE& size, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CWnd&) override
    {
        ++nCalls;
        pButtonSeen = pButton;
        pNodeSeen = pNode;
        size = SIZE{111, 66};
    }
};

} // namespace

TEST(FieldListMeasure, SiteSizesTheListFromTheItemsItsParentMeasuresAndTheNodesLimits)
{
    EnsureApp();
    const int VS = ::GetSystemMetrics(SM_CXVSCROLL);
    struct Row { const char* strName; bool bAnswers; int nItems; int nDropWidth; int nDropHeight; SIZE size; };
    const Row rows[] = {
        {"parent silent", false, 5, -1, 250, {10 + VS, 10}},
        {"five items", true, 5, -1, 250, {40 + VS, 100}},
        {"more than the height", true, 30, -1, 250, {40 + VS, 250}},
        {"width limit below the items", true, 5, 30, 250, {40, 100}},
        {"as wide as a field, without one", true, 5, -2, 250, {40 + VS, 100}},
        {"no height limit", true, 7, -1, 0, {40 + VS, 140}},
    };
    for (const Row& r : rows) {
        MeasuringParent parent;
        parent.bAnswers = r.bAnswers;
        parent.sizeItem = SIZE{40, 20};
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Eltern", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        CListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 50, 50),
                                &parent, 5));
        for (int i = 0; i < r.nItems; ++i)
            list.AddString("x");
        CExtCustomizeCmdTreeNode node(1, 1);
        node.SetSizingValue(2, r.nDropWidth);
        node.SetSizingValue(3, r.nDropHeight);
        CExtCustomizeSite site;
        SIZE size = {-1, -1};
        site.MeasureFieldListBox(size, nullptr, &node, list);
        EXPECT_EQ(r.size.cx, size.cx) << r.strName;
        EXPECT_EQ(r.size.cy, size.cy) << r.strName;
        parent.DestroyWindow();
    }
}

TEST(PopupListBox, OpenedFromACommandNodesItemTheSiteSizesTheList)
{
    EnsureApp();
    Receiver recv;
    MeasuringSite site;
    ASSERT_TRUE(site.RegisterWindow(recv.GetSafeHwnd()));
    CExtCustomizeCmdTreeNode node(0x8301, 0x8301);
    auto* pRoot = new CExtPopupMenuWnd;
    ASSERT_TRUE(pRoot->CreatePopupMenu(recv.GetSafeHwnd()));
    pRoot->ItemInsertSpecial(100, -1, "Eins", nullptr);
    auto* pListMenu = new CExtPopupListBoxMenuWnd(0, 0x50200160);
    ASSERT_TRUE(pListMenu->CreatePopupMenu(recv.GetSafeHwnd()));
    ASSERT_TRUE(pRoot->ItemInsertPopup(pListMenu, -1, "Liste"));
    pRoot->ItemGetInfo(1).m_pCmdNode = &node;
    ASSERT_TRUE(pRoot->TrackPopupMenu(0, 300, 200));
    ASSERT_TRUE(Pump([&] { return pRoot->IsAnimationFinished(); }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(Pump([&] { return pListMenu->GetSafeHwnd() != nullptr && pListMenu->GetListBox() != nullptr
                                  && pListMenu->IsAnimationFinished(); }));
    EXPECT_EQ(1, site.nCalls);
    EXPECT_EQ(nullptr, site.pButtonSeen);
    EXPECT_EQ(&node, site.pNodeSeen);
    const SIZE size = WindowSizeOf(pListMenu->GetListBox()->GetSafeHwnd());
    EXPECT_EQ(111, size.cx);
    EXPECT_EQ(66, size.cy);
    CloseAllMenus();
    site.UnregisterWindow(recv.GetSafeHwnd());
}

// ---- presses in the exclude area, on scroll bars and on the parent's item -------------------------

namespace {

// A window that counts the presses, releases and wheel turns it is given.
class CountingWnd : public CWnd
{
public:
    int nDown = 0, nUp = 0, nWheel = 0, nMove = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        nMove += message == WM_MOUSEMOVE ? 1 : 0;
        nDown += message == WM_LBUTTONDOWN ? 1 : 0;
        nUp += message == WM_LBUTTONUP ? 1 : 0;
        nWheel += message == WM_MOUSEWHEEL ? 1 : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A scroll bar of the class library that counts its presses.
class CountingScrollBar : public CScrollBar
{
public:
    int nDown = 0, nMove = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        nDown += message == WM_LBUTTONDOWN ? 1 : 0;
        nMove += message == WM_MOUSEMOVE ? 1 : 0;
        return CScrollBar::WindowProc(message, wParam, lParam);
    }
};

bool KindSeen(const RecordingChild* pChild, UINT nKind)
{
    for (const auto& e : pChild->events)
        if (e.first == nKind)
            return true;
    return false;
}

} // namespace

// A popup placed over the control that opened it (its exclude area): a left press there
// closes it, a release there is neither the child's nor its end; outside the exclude area
// both go to the child.
TEST(ControlMenu, APressOnThePopupInsideItsExcludeAreaClosesItAReleaseThereStays)
{
    EnsureApp();
    Receiver recv;
    const RECT rcScreen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    struct Row { const char* strName; bool bExclude; DWORD dwInput; bool bStays; bool bChildGetsIt; };
    const Row rows[] = {
        {"press in the area", true, MOUSEEVENTF_LEFTDOWN, false, false},
        {"release in the area", true, MOUSEEVENTF_LEFTUP, true, false},
        {"press without an area", false, MOUSEEVENTF_LEFTDOWN, true, true},
    };
    for (const Row& r : rows) {
        auto* pMenu = new ChildMenu;
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        // An opener as large as the screen: wherever the popup goes, it lies over it.
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200, r.bExclude ? &rcScreen : nullptr)) << r.strName;
        ASSERT_TRUE(Pump([&] { return pMenu->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }));
        RecordingChild* pChild = pMenu->m_pChild;
        ASSERT_NE(nullptr, pChild);
        HWND hMenu = pMenu->GetSafeHwnd();
        RECT rcChild;
        ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
        const POINT ptBorder = {rcChild.left - 1, (rcChild.top + rcChild.bottom) / 2};
        ASSERT_EQ(hMenu, ::WindowFromPoint(ptBorder)) << r.strName;
        ASSERT_TRUE(telvtest::MoveMouse(ptBorder)) << r.strName;
        pChild->events.clear();
        SendMouseButton(r.dwInput);
        if (r.bStays) {
            // The sign that the button arrived: a move after it reaches the child.
            ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pMenu->GetChildControlHwnd()))) << r.strName;
            ASSERT_TRUE(Pump([&] { return KindSeen(pChild, 0); })) << r.strName;
            EXPECT_TRUE(::IsWindow(hMenu)) << r.strName;
            EXPECT_EQ(r.bChildGetsIt, KindSeen(pChild, 1)) << r.strName;
        } else {
            EXPECT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); })) << r.strName;
            EXPECT_FALSE(::IsWindow(hMenu)) << r.strName;
        }
        if (r.dwInput == MOUSEEVENTF_LEFTDOWN)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; })) << r.strName;
        CloseAllMenus();
    }
}

// A top-level popup with a window of its own beside the hosted child: a scroll bar of the
// class library there takes its press and the popup stays; any other window there is a click
// outside the child, which ends the popup.
TEST(ControlMenu, AClickOnAScrollBarInThePopupReachesItOtherWindowsThereEndIt)
{
    EnsureApp();
    Receiver recv;
    for (bool bScrollBar : {true, false}) {
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0);
        ASSERT_NE(nullptr, pMenu) << bScrollBar;
        HWND hMenu = pMenu->GetSafeHwnd();
        RECT rcChild;
        ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
        ::MapWindowPoints(nullptr, hMenu, reinterpret_cast<POINT*>(&rcChild), 2);
        // Over the hosted child's right part, above it in the z-order.
        const CRect rcOwn(rcChild.right - 20, rcChild.top, rcChild.right, rcChild.bottom);
        CountingScrollBar bar;
        CountingWnd other;
        HWND hOwn = nullptr;
        if (bScrollBar) {
            ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rcOwn, CWnd::FromHandle(hMenu), 0x101));
            bar.SetScrollRange(0, 100);
            hOwn = bar.GetSafeHwnd();
        } else {
            ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rcOwn, CWnd::FromHandle(hMenu), 0x102));
            hOwn = other.GetSafeHwnd();
        }
        ::SetWindowPos(hOwn, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::UpdateWindow(hOwn);
        RecordingChild* pChild = pMenu->m_pChild;
        POINT pt = {rcOwn.CenterPoint().x, rcOwn.bottom - 30};   // the trough below the thumb
        ::ClientToScreen(hMenu, &pt);
        ASSERT_EQ(hOwn, ::WindowFromPoint(pt)) << bScrollBar;
        pChild->events.clear();
        ASSERT_TRUE(telvtest::ClickMouse(pt)) << bScrollBar;
        if (bScrollBar) {
            EXPECT_TRUE(Pump([&] { return bar.nDown == 1; })) << bScrollBar;
            EXPECT_TRUE(::IsWindow(hMenu));
            EXPECT_FALSE(KindSeen(pChild, 1));
            EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        } else {
            EXPECT_TRUE(Pump([&] { return CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }));
            EXPECT_FALSE(::IsWindow(hMenu));
            EXPECT_FALSE(KindSeen(pChild, 1));
        }
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
        CloseAllMenus();
    }
}

// Without a hosted child the popup takes every wheel turn: neither the window under the mouse
// nor the one with the focus is given it, and the popup stays.
TEST(ControlMenu, WithoutAChildEveryWheelTurnIsTaken)
{
    EnsureApp();
    CountingWnd focus;
    ASSERT_TRUE(focus.CreateEx(0, AfxRegisterWndClass(0), "Fokus", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140), nullptr, 0));
    focus.SetForegroundWindow();
    focus.SetFocus();
    auto* pMenu = new CExtPopupControlMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(focus.GetSafeHwnd()));
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
    ASSERT_TRUE(Pump([&] { return pMenu->IsAnimationFinished()
                                  && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }));
    ASSERT_EQ(nullptr, pMenu->GetChildControlHwnd());
    HWND hMenu = pMenu->GetSafeHwnd();
    RECT rcMenu;
    ::GetWindowRect(hMenu, &rcMenu);
    const POINT points[] = {{(rcMenu.left + rcMenu.right) / 2, (rcMenu.top + rcMenu.bottom) / 2}, {100, 90}};
    for (POINT pt : points) {
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        s_ctlMenuWheels = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, &CtlMenuWheelHook, nullptr, ::GetCurrentThreadId());
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof(INPUT));
        const bool bSeen = Pump([&] { return s_ctlMenuWheels > 0; });
        PumpPending();
        ::UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bSeen) << pt.x;
        EXPECT_EQ(0, focus.nWheel) << pt.x;
        EXPECT_TRUE(::IsWindow(hMenu)) << pt.x;
    }
    CloseAllMenus();
    focus.DestroyWindow();
}

// A click on the parent's item that owns the open control popup: without a command node, or
// with one flagged 0x40, the click is the popup's and nothing changes; with any other node it
// goes on to the parent menu.
TEST(ControlMenu, AClickOnTheOwningItemIsKeptWithoutANodeOrWithNodeFlag0x40)
{
    EnsureApp();
    struct Row { const char* strName; bool bNode; DWORD dwFlags; bool bKept; };
    const Row rows[] = {
        {"no node", false, 0, true},
        {"node 0x40", true, 0x40, true},
        {"node without 0x40", true, 0x4000, false},
    };
    for (const Row& r : rows) {
        ButtonCountingReceiver recv;
        CExtCustomizeCmdTreeNode node(0x8310, 0x8310);
        node.ModifyFlags(r.dwFlags, ~r.dwFlags);
        ChildMenu* pSub = nullptr;
        CExtPopupMenuWnd* pRoot = TrackRootWithList(recv.GetSafeHwnd(), 0, pSub);
        ASSERT_NE(nullptr, pRoot) << r.strName;
        if (r.bNode)
            pRoot->ItemGetInfo(1).m_pCmdNode = &node;
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; })) << r.strName;
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; })) << r.strName;
        SendKey(VK_RIGHT);
        ASSERT_TRUE(Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu() == pSub; })) << r.strName;
        HWND hSub = pSub->GetSafeHwnd();
        RecordingChild* pChild = pSub->m_pChild;
        RECT rcItem;
        ASSERT_TRUE(pRoot->GetItemRect(1, rcItem)) << r.strName;
        POINT pt = {rcItem.left + 12, (rcItem.top + rcItem.bottom) / 2};
        ::ClientToScreen(pRoot->GetSafeHwnd(), &pt);
        ASSERT_EQ(pRoot->GetSafeHwnd(), ::WindowFromPoint(pt)) << r.strName;
        ASSERT_TRUE(telvtest::MoveMouse(pt)) << r.strName;
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        if (r.bKept) {
            // The sign that the click was taken in: a move after it reaches the child.
            ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pSub->GetChildControlHwnd()))) << r.strName;
            ASSERT_TRUE(Pump([&] { return KindSeen(pChild, 0); })) << r.strName;
            EXPECT_TRUE(::IsWindow(hSub)) << r.strName;
            EXPECT_EQ(1, pRoot->GetCurrentItem()) << r.strName;
            EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty()) << r.strName;
        } else {
            EXPECT_TRUE(Pump([&] { return !::IsWindow(hSub); })) << r.strName;
        }
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; })) << r.strName;
        pRoot->ItemGetInfo(1).m_pCmdNode = nullptr;
        CloseAllMenus();
    }
}

// ---- the list box's cancel below the top level, its messages and its plain look ---------------------

namespace {

std::vector<int> s_nestedEvents;
bool NestedSelection(CExtPopupInplaceListBox&, LPVOID, int eSAT)
{
    s_nestedEvents.push_back(eSAT);
    return false;
}
bool NestedInit(CExtPopupInplaceListBox& lb, LPVOID)
{
    lb.AddString("a");
    lb.AddString("b");
    return true;
}

} // namespace

// A list popup below the top level that closes (Escape gives the input back to the parent's
// item) reports nothing to its selection callback; with the popup's flag bit 0 it forgets all
// its callbacks, so that opened again the list is no longer filled by the callback.
TEST(PopupListBox, CancelledBelowTheTopLevelItReportsNothingAndWithFlag1ForgetsItsCallbacks)
{
    EnsureApp();
    for (BYTE nFlags : {BYTE(1), BYTE(0)}) {
        Receiver recv;
        s_nestedEvents.clear();
        auto* pRoot = new CExtPopupMenuWnd;
        ASSERT_TRUE(pRoot->CreatePopupMenu(recv.GetSafeHwnd()));
        pRoot->ItemInsertSpecial(100, -1, "Eins", nullptr);
        auto* pSub = new CExtPopupListBoxMenuWnd(77, 0x50200160);
        pSub->m_nListMenuFlags = nFlags;
        pSub->m_pCbListBoxSelection = &NestedSelection;
        pSub->m_pCbInitListBoxContent = &NestedInit;
        ASSERT_TRUE(pSub->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pRoot->ItemInsertPopup(pSub, -1, "Liste"));
        ASSERT_TRUE(pRoot->TrackPopupMenu(0, 300, 200));
        ASSERT_TRUE(Pump([&] { return pRoot->IsAnimationFinished(); }));
        auto openSub = [&] {
            SendKey(VK_RIGHT);
            return Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->GetListBox() != nullptr
                                     && pSub->IsAnimationFinished(); });
        };
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
        ASSERT_TRUE(openSub()) << int(nFlags);
        ASSERT_EQ(2, pSub->GetListBox()->GetCount()) << int(nFlags);
        HWND hList = pSub->GetListBox()->GetSafeHwnd();
        SendKey(VK_ESCAPE);
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hList); })) << int(nFlags);
        ASSERT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty()) << int(nFlags);
        EXPECT_TRUE(s_nestedEvents.empty()) << int(nFlags);
        EXPECT_EQ(nFlags != 0, pSub->m_pCbListBoxSelection == nullptr) << int(nFlags);
        EXPECT_EQ(nFlags != 0, pSub->m_pCbInitListBoxContent == nullptr) << int(nFlags);
        // Opened again (unless the parent's item opened it at once).
        if (pSub->GetSafeHwnd() == nullptr) {
            ASSERT_TRUE(openSub()) << int(nFlags);
        }
        ASSERT_TRUE(Pump([&] { return pSub->GetListBox() != nullptr; })) << int(nFlags);
        EXPECT_EQ(nFlags != 0 ? 0 : 2, pSub->GetListBox()->GetCount()) << int(nFlags);
        CloseAllMenus();
    }
}

namespace {

// A receiver that fills, measures, draws and takes the clicks of the list by the registered
// messages, and records each with the cookie it came with.
class ListServingReceiver : public Receiver
{
public:
    std::vector<std::pair<std::string, LPARAM>> served;
    static COLORREF ItemColour(int nItem) { return RGB(200, 40 * nItem, 0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        using LB = CExtPopupInplaceListBox;
        if (message == LB::g_nMsgPopupListBoxInitContent) {
            served.push_back({"init", lParam});
            auto* pList = reinterpret_cast<LB*>(wParam);
            pList->AddString("eins");
            pList->AddString("zwei");
            pList->AddString("drei");
            return 0;
        }
        if (message == LB::g_nMsgPopupListBoxItemMeasure) {
            served.push_back({"measure", lParam});
            reinterpret_cast<LB::POPUPLISTBOXMEASUREINFO*>(wParam)->m_pMIS->itemHeight = 23;
            return 0;
        }
        if (message == LB::g_nMsgPopupListBoxItemDraw) {
            served.push_back({"draw", lParam});
            const DRAWITEMSTRUCT* p = reinterpret_cast<LB::POPUPLISTBOXDRAWINFO*>(wParam)->m_pDIS;
            HBRUSH hBrush = ::CreateSolidBrush(ItemColour(static_cast<int>(p->itemID)));
            ::FillRect(p->hDC, &p->rcItem, hBrush);
            ::DeleteObject(hBrush);
            return 0;
        }
        if (message == LB::g_nMsgPopupListBoxItemClick) {
            served.push_back({"click", lParam});
            return 1;   // handled: no OK follows
        }
        return Receiver::WindowProc(message, wParam, lParam);
    }
};

int s_answerCalls = 0;
bool s_answer = false;
bool AnswerInit(CExtPopupInplaceListBox&, LPVOID) { ++s_answerCalls; return s_answer; }
bool AnswerDraw(CExtPopupInplaceListBox&, LPVOID, LPDRAWITEMSTRUCT) { ++s_answerCalls; return s_answer; }
bool AnswerMeasure(CExtPopupInplaceListBox&, LPVOID, LPMEASUREITEMSTRUCT pMIS)
{
    ++s_answerCalls;
    if (s_answer)
        pMIS->itemHeight = 9;
    return s_answer;
}
int s_clickCalls = 0;
bool AnswerClick(CExtPopupInplaceListBox&, LPVOID) { ++s_clickCalls; return s_answer; }

int CountServed(const ListServingReceiver& r, const char* strWhat, LPARAM lCookie)
{
    int n = 0;
    for (const auto& s : r.served)
        n += s.first == strWhat && s.second == lCookie ? 1 : 0;
    return n;
}

} // namespace

// Without callbacks, or with callbacks that answer false, the list is filled, measured and
// drawn and its clicks are taken by the registered messages to the popup's command receiver,
// each with the popup's cookie; callbacks that answer true leave the messages out.
TEST(PopupListBox, WithoutAnAnsweringCallbackTheRegisteredMessagesServeTheList)
{
    EnsureApp();
    using LB = CExtPopupInplaceListBox;
    struct Row { const char* strName; bool bCallbacks; bool bAnswer; bool bMessages; };
    const Row rows[] = {
        {"no callbacks", false, false, true},
        {"callbacks answering false", true, false, true},
        {"callbacks answering true", true, true, false},
    };
    for (const Row& r : rows) {
        ListServingReceiver recv;
        s_answerCalls = 0;
        s_answer = r.bAnswer;
        auto* pMenu = new CExtPopupListBoxMenuWnd(77, 0x50200160);
        if (r.bCallbacks) {
            pMenu->m_pCbInitListBoxContent = &AnswerInit;
            pMenu->m_pCbListBoxItemDraw = &AnswerDraw;
            pMenu->m_pCbListBoxItemMeasure = &AnswerMeasure;
            pMenu->m_pCbListBoxItemClick = &AnswerClick;
        }
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200)) << r.strName;
        ASSERT_TRUE(Pump([&] { return pMenu->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }));
        LB* pList = pMenu->GetListBox();
        ASSERT_NE(nullptr, pList) << r.strName;
        EXPECT_EQ(r.bMessages ? 1 : 0, CountServed(recv, "init", 77)) << r.strName;
        EXPECT_EQ(r.bCallbacks, s_answerCalls > 0) << r.strName;
        if (!r.bMessages) {
            // The list stays empty: the callback took the filling and added nothing.
            EXPECT_EQ(0, pList->GetCount()) << r.strName;
            EXPECT_EQ(0u, recv.served.size()) << r.strName;
            CloseAllMenus();
            continue;
        }
        ASSERT_EQ(3, pList->GetCount()) << r.strName;
        EXPECT_EQ(3, CountServed(recv, "measure", 77)) << r.strName;
        EXPECT_EQ(23, pList->GetItemHeight(1)) << r.strName;
        // The items on the screen in the receiver's colours.
        HWND hList = pList->GetSafeHwnd();
        ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT rcClient;
        ::GetClientRect(hList, &rcClient);
        std::vector<COLORREF> px;
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(rcClient.right) + static_cast<size_t>(x)]; };
        ASSERT_TRUE(Pump([&] {
            px = telvtest::CaptureScreenPixels(hList, rcClient);
            return px.size() == static_cast<size_t>(rcClient.right) * static_cast<size_t>(rcClient.bottom)
                && at(5, 23 * 2 + 11) == ListServingReceiver::ItemColour(2);
        })) << r.strName;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ListServingReceiver::ItemColour(i), at(rcClient.right / 2, 23 * i + 11)) << r.strName << " " << i;
        EXPECT_GE(CountServed(recv, "draw", 77), 3) << r.strName;
        // A click on an item is the item-click callback's alone when there is one (answering
        // false: not handled, the OK follows and the list closes); without one the receiver
        // takes it, and no OK follows.
        s_clickCalls = 0;
        RECT rcItem;
        pList->GetItemRect(1, &rcItem);
        POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
        ::ClientToScreen(hList, &pt);
        ASSERT_TRUE(telvtest::ClickMouse(pt)) << r.strName;
        ASSERT_TRUE(Pump([&] { return CountServed(recv, "click", 77) + recv.Count(LB::g_nMsgPopupListBoxSelEndOK) > 0; }))
            << r.strName;
        PumpPending();
        EXPECT_EQ(r.bCallbacks ? 0 : 1, CountServed(recv, "click", 77)) << r.strName;
        EXPECT_EQ(r.bCallbacks ? 1 : 0, s_clickCalls) << r.strName;
        EXPECT_EQ(r.bCallbacks ? 1 : 0, recv.Count(LB::g_nMsgPopupListBoxSelEndOK)) << r.strName;
        EXPECT_EQ(r.bCallbacks, CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty()) << r.strName;
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
        CloseAllMenus();
    }
}

// A list without an owner-draw style paints as the system's list box: the window colour, the
// selected item on the highlight colour, dark text on the others.
TEST(PopupListBoxLook, WithoutOwnerDrawTheListPaintsAsAPlainListBox)
{
    EnsureApp();
    ASSERT_TRUE(telvtest::MoveMouse(POINT{5, 5}));
    ListHost host;
    host.items = {"Erster", "Zweiter", "Dritter"};
    host.Open(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS);
    ASSERT_NE(nullptr, host.pList);
    host.pList->SetCurSel(1);
    HWND hList = host.pList->GetSafeHwnd();
    ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT rcClient;
    ::GetClientRect(hList, &rcClient);
    const int cx = rcClient.right, cy = rcClient.bottom;
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    RECT rcItems[3];
    for (int i = 0; i < 3; ++i)
        host.pList->GetItemRect(i, &rcItems[i]);
    std::vector<COLORREF> px;
    auto count = [&](const RECT& rc, const std::function<bool(COLORREF)>& is) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += is(px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)]) ? 1 : 0;
        return n;
    };
    auto isDark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; };
    ASSERT_TRUE(Pump([&] {
        px = telvtest::CaptureScreenPixels(hList, rcClient);
        return px.size() == static_cast<size_t>(cx) * static_cast<size_t>(cy)
            && count(rcItems[1], [&](COLORREF c) { return c == clrHighlight; }) > 0;
    }));
    telvtest::WriteBmpFile(px, cx, cy, telvtest::BesideTestProgram("popups-list-plain.bmp"));
    const int nArea1 = (rcItems[1].right - rcItems[1].left) * (rcItems[1].bottom - rcItems[1].top);
    // The selected row mostly highlight, the others window colour with dark letters on it.
    EXPECT_GT(count(rcItems[1], [&](COLORREF c) { return c == clrHighlight; }), nArea1 / 2);
    for (int i : {0, 2}) {
        const int nArea = (rcItems[i].right - rcItems[i].left) * (rcItems[i].bottom - rcItems[i].top);
        EXPECT_EQ(0, count(rcItems[i], [&](COLORREF c) { return c == clrHighlight; })) << i;
        EXPECT_GT(count(rcItems[i], [&](COLORREF c) { return c == clrWindow; }), nArea / 2) << i;
        EXPECT_GT(count(rcItems[i], isDark), 5) << i;
    }
    // Below the items: the window colour only.
    const RECT rcBelow = {0, rcItems[2].bottom, cx, cy};
    EXPECT_EQ((rcBelow.bottom - rcBelow.top) * cx, count(rcBelow, [&](COLORREF c) { return c == clrWindow; }));
}

// A list opened from a menu item shows its choice in that item while it is made, and LEFT
// gives the keys back to the parent menu: its next DOWN moves in the parent, not in the list.
TEST(PopupListBox, NestedListShowsItsChoiceInTheParentItemAndLeftGivesTheKeysBack)
{
    EnsureApp();
    Receiver recv;
    auto* pRoot = new CExtPopupMenuWnd;
    ASSERT_TRUE(pRoot->CreatePopupMenu(recv.GetSafeHwnd()));
    pRoot->ItemInsertSpecial(100, -1, "Eins", nullptr);
    auto* pSub = new CExtPopupListBoxMenuWnd(77, 0x50200160);
    pSub->m_pCbInitListBoxContent = &NestedInit;
    ASSERT_TRUE(pSub->CreatePopupMenu(recv.GetSafeHwnd()));
    ASSERT_TRUE(pRoot->ItemInsertPopup(pSub, -1, "Liste"));
    ASSERT_TRUE(pRoot->TrackPopupMenu(0, 300, 200));
    ASSERT_TRUE(Pump([&] { return pRoot->IsAnimationFinished(); }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->GetListBox() != nullptr && pSub->IsAnimationFinished(); }));
    CExtPopupInplaceListBox* pList = pSub->GetListBox();
    // Each item the keys choose shows in the parent's item.
    for (const char* strItem : {"a", "b"}) {
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->ItemGetInfo(1).m_sText == strItem; })) << strItem;
    }
    EXPECT_EQ(1, pList->GetCurSel());
    SendKey(VK_LEFT);
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; })) << "DOWN went to the parent";
    if (pSub->GetSafeHwnd() != nullptr && pSub->GetListBox() != nullptr) {
        EXPECT_EQ(1, pSub->GetListBox()->GetCurSel()) << "the list kept its choice";
    }
    CloseAllMenus();
}

// In a right-to-left language the list is mirrored; otherwise it is not.
TEST(PopupListBox, ARightToLeftLanguageMirrorsTheList)
{
    EnsureApp();
    struct Row { const char* strName; WORD nLang; bool bMirrored; };
    const Row rows[] = {
        {"German", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), false},
        {"Hebrew", MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        telvtest::LangIdScope lang(r.nLang);
        ListHost host;
        host.items = {"eins", "zwei"};
        host.Open();
        EXPECT_EQ(r.bMirrored, (host.pList->GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    }
}

// A move over the parent menu, out of the nested control menu and not taken by its child, goes
// to the parent: it selects the parent's item under the mouse and this level closes. A child
// that takes the move keeps the level open.
TEST(ControlMenu, AMoveOverTheParentGoesToItAndEndsTheNestedLevel)
{
    EnsureApp();
    Receiver recv;
    ChildMenu* pSub = nullptr;
    CExtPopupMenuWnd* pRoot = TrackRootWithList(recv.GetSafeHwnd(), 0, pSub);
    ASSERT_NE(nullptr, pRoot);
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
    SendKey(VK_DOWN);
    ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished()
                                  && CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu() == pSub; }));
    HWND hSub = pSub->GetSafeHwnd();
    ASSERT_NE(nullptr, pSub->m_pChild);
    RECT rcItem;
    ASSERT_TRUE(pRoot->GetItemRect(0, rcItem));
    POINT ptItem = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(pRoot->GetSafeHwnd(), &ptItem);
    const POINT ptChild = CentreOf(pSub->GetChildControlHwnd());
    // The child takes the moves: over the parent's item nothing changes, once the child has
    // seen that move.
    ASSERT_TRUE(telvtest::MoveMouse(ptChild));
    pSub->m_pChild->events.clear();
    ASSERT_TRUE(telvtest::MoveMouse(ptItem));
    ASSERT_TRUE(Pump([&] { return !pSub->m_pChild->events.empty(); }));
    PumpPending();
    ASSERT_TRUE(::IsWindowVisible(hSub));
    EXPECT_EQ(1, pRoot->GetCurrentItem());
    // The child leaves them: the parent takes the move.
    pSub->m_pChild->m_bTakesMoves = false;
    ASSERT_TRUE(telvtest::MoveMouse(ptChild));
    PumpPending();
    ASSERT_TRUE(::IsWindowVisible(hSub)) << "a move inside keeps it";
    ASSERT_TRUE(telvtest::MoveMouse(ptItem));
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hSub) || !::IsWindowVisible(hSub); })) << "the nested level ended";
    EXPECT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
    EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    CloseAllMenus();
}

namespace {
int g_nDoubleClicks = 0;
LRESULT CALLBACK DoubleClickHook(int nCode, WPARAM w, LPARAM l)
{
    const MSG* p = reinterpret_cast<const MSG*>(l);
    if (nCode == HC_ACTION && w == PM_REMOVE && p->message == WM_LBUTTONDBLCLK)
        ++g_nDoubleClicks;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}
} // namespace

// A double click on a disabled item is swallowed: the item is not chosen and nothing ends.
TEST(PopupListBox, ADoubleClickOnADisabledItemChoosesNothing)
{
    EnsureApp();
    ListHost host;
    host.items = {"eins", "zwei", "drei"};
    host.disabled = {1};
    host.Open();
    RECT rc;
    host.pList->GetItemRect(1, &rc);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(host.pList->GetSafeHwnd(), &pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    PumpPending();
    const int nSelBefore = host.Sel();
    ASSERT_NE(1, nSelBefore);
    host.recv.recs.clear();
    g_nDoubleClicks = 0;
    HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &DoubleClickHook, nullptr, ::GetCurrentThreadId());
    ButtonReleaseSeen releases;
    INPUT in[4] = {};
    for (int i = 0; i < 4; ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    ::SendInput(4, in, sizeof(INPUT));
    const bool bArrived = Pump([&] { return releases.Count() >= 2; });
    PumpPending();
    ::UnhookWindowsHookEx(hHook);
    ASSERT_TRUE(bArrived);
    ASSERT_EQ(1, g_nDoubleClicks) << "the second press came as a double click";
    EXPECT_EQ(nSelBefore, host.Sel());
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_TRUE(::IsWindowVisible(host.pMenu->GetSafeHwnd()));
}

// ---- the control menu while sizing, and its owner's say over keys and the wheel ----------------------

namespace {

// A receiver with the focus that counts the keys and wheel turns it is given and answers the
// menus' key and wheel notifications as the test says.
class InputReceiver : public Receiver
{
public:
    std::vector<UINT> keys;
    int nWheels = 0;
    bool bTakeKeys = false, bTakeWheel = false, bPassOn = false;
    int nKeyNotes = 0, nWheelNotes = 0;
    InputReceiver()
    {
        SetForegroundWindow();
        SetFocus();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            keys.push_back(static_cast<UINT>(wParam));
        if (message == WM_MOUSEWHEEL)
            ++nWheels;
        const bool bKey = message == CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent;
        const bool bWheel = message == CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent;
        if ((bKey || bWheel) && wParam != 0) {
            nKeyNotes += bKey ? 1 : 0;
            nWheelNotes += bWheel ? 1 : 0;
            auto* p = reinterpret_cast<CExtPopupBaseWnd::MenuEventData_t*>(wParam);
            if ((bKey && bTakeKeys) || (bWheel && bTakeWheel))
                p->m_nFlags = static_cast<BYTE>(0x01 | (bPassOn ? 0x02 : 0));
            return 0;
        }
        return Receiver::WindowProc(message, wParam, lParam);
    }
};

void SendWheel(int nDelta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(nDelta);
    ::SendInput(1, &in, sizeof(INPUT));
}

} // namespace

// While the user sizes the popup by its grip, keys and wheel turns are not the child's: a key
// goes on to the sizing (which it ends) and so Escape does not close the menu; a wheel turn is
// taken and the sizing goes on.
TEST(ControlMenu, WhileSizingKeysEndTheSizingAndTheWheelIsTakenNeitherReachesTheChild)
{
    EnsureApp();
    struct Row { const char* strName; WORD vk; bool bWheel; };
    const Row rows[] = {
        {"Escape", VK_ESCAPE, false},
        {"Down", VK_DOWN, false},
        {"wheel", 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        InputReceiver recv;
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0x4000000);
        ASSERT_NE(nullptr, pMenu);
        HWND hMenu = pMenu->GetSafeHwnd();
        HWND hChild = pMenu->GetChildControlHwnd();
        RecordingChild* pChild = pMenu->m_pChild;
        const POINT ptGrip = GripPoint(hMenu, HTBOTTOMRIGHT);
        ASSERT_GE(ptGrip.x, 0);
        const int nChildWidth = WindowSizeOf(hChild).cx;
        s_ctlMenuWheels = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, &CtlMenuWheelHook, nullptr, ::GetCurrentThreadId());
        bool bResizing = false, bArrived = false, bSizingAfter = false, bDone = false;
        std::thread input([&] {
            if (telvtest::MoveMouse(ptGrip)) {
                SendMouseButton(MOUSEEVENTF_LEFTDOWN);
                bResizing = WaitFor([&] { return pMenu->IsResizing(); });
            }
            if (bResizing) {
                if (r.bWheel) {
                    SendWheel(-WHEEL_DELTA);
                    bArrived = WaitFor([&] { return s_ctlMenuWheels > 0; });
                    // The sizing still follows the mouse.
                    telvtest::MoveMouse(POINT{ptGrip.x + 30, ptGrip.y + 20});
                    bSizingAfter = WaitFor([&] { return WindowSizeOf(hChild).cx == nChildWidth + 30; });
                } else {
                    SendKey(r.vk);
                    // The key's sign: the sizing ends while the button is still down.
                    bArrived = WaitFor([&] { return !pMenu->IsResizing(); });
                }
            }
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            WaitFor([&] { return !pMenu->IsResizing(); });
            bDone = true;
        });
        const bool bFinished = telvtest::PumpUntil([&] { return bDone; }, 30000);
        input.join();
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
        PumpPending();
        ::UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bFinished);
        ASSERT_TRUE(bResizing);
        ASSERT_TRUE(bArrived);
        if (r.bWheel) {
            EXPECT_TRUE(bSizingAfter);
        }
        EXPECT_FALSE(KindSeen(pChild, 2)) << "no wheel for the child";
        EXPECT_FALSE(KindSeen(pChild, 3)) << "no key for the child";
        EXPECT_EQ(0, recv.nWheels);
        EXPECT_TRUE(::IsWindow(hMenu)) << "the menu stays";
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        CloseAllMenus();
    }
}

// The menu's owner is asked about every key and wheel turn first: when it takes one, the child
// never sees it and Escape does not close the menu. The menu reports such input as handled, so
// the site eats it even when the owner asks to pass it on: the window with the focus never
// gets it.
TEST(ControlMenu, KeysAndWheelTheOwnerTakesNeverReachTheChild)
{
    EnsureApp();
    struct Row { const char* strName; WORD vk; bool bPassOn; };
    const Row rows[] = {
        {"Escape", VK_ESCAPE, false},
        {"Down", VK_DOWN, false},
        {"Down passed on", VK_DOWN, true},
        {"wheel", 0, false},
        {"wheel passed on", 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        InputReceiver recv;
        recv.bTakeKeys = recv.bTakeWheel = true;
        recv.bPassOn = r.bPassOn;
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0);
        ASSERT_NE(nullptr, pMenu);
        HWND hMenu = pMenu->GetSafeHwnd();
        RecordingChild* pChild = pMenu->m_pChild;
        if (r.vk != 0) {
            ASSERT_TRUE(PressKey(r.vk));
            EXPECT_GE(recv.nKeyNotes, 1);
            EXPECT_EQ(0, static_cast<int>(std::count(recv.keys.begin(), recv.keys.end(), r.vk)));
        } else {
            ASSERT_TRUE(telvtest::MoveMouse(CentreOf(pMenu->GetChildControlHwnd())));
            SendWheel(-WHEEL_DELTA);
            ASSERT_TRUE(Pump([&] { return recv.nWheelNotes > 0; }));
            PumpPending();
            EXPECT_EQ(0, recv.nWheels);
        }
        EXPECT_FALSE(KindSeen(pChild, 2)) << "no wheel for the child";
        EXPECT_FALSE(KindSeen(pChild, 3)) << "no key for the child";
        EXPECT_TRUE(::IsWindow(hMenu)) << "the menu stays";
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        CloseAllMenus();
    }
}

// ---- the tear-off caption, a scroll bar's capture and the owning item's field -------------------------

namespace {

// Counts the mouse messages of one kind the thread's hooks are asked about (installed last, so
// asked before the menu's): the sign that such input arrived, eaten or not.
class MouseMessageSeen
{
public:
    explicit MouseMessageSeen(UINT nMsg) : m_nMsg(nMsg)
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_MOUSE, &Proc, nullptr, ::GetCurrentThreadId());
    }
    ~MouseMessageSeen()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = nullptr;
    }
    MouseMessageSeen(const MouseMessageSeen&) = delete;
    MouseMessageSeen& operator=(const MouseMessageSeen&) = delete;
    int Count() const { return m_nCount; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM w, LPARAM l)
    {
        if (nCode == HC_ACTION && s_p != nullptr && w == s_p->m_nMsg)
            ++s_p->m_nCount;
        return ::CallNextHookEx(nullptr, nCode, w, l);
    }
    UINT m_nMsg;
    int m_nCount = 0;
    HHOOK m_hHook = nullptr;
    static inline MouseMessageSeen* s_p = nullptr;
};

// A receiver that records the tear-off stages it is told of (it gives no bar, so no drag runs).
class TearOffReceiver : public Receiver
{
public:
    std::vector<std::pair<int, CExtPopupMenuWnd*>> stages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgTearOff && wParam != 0) {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(wParam);
            stages.push_back({p->m_nStage, p->m_pMenu});
            return 0;
        }
        return Receiver::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// A press on the tear-off caption starts tearing the popup off (its receiver is asked for the
// bar); the release there starts nothing more. Neither is the child's, and the popup stays.
TEST(ControlMenu, APressOnTheTearOffCaptionStartsTheTearOffTheReleaseDoesNot)
{
    EnsureApp();
    TearOffReceiver recv;
    ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0x40000);
    ASSERT_NE(nullptr, pMenu);
    HWND hMenu = pMenu->GetSafeHwnd();
    RecordingChild* pChild = pMenu->m_pChild;
    RECT rcCaption;
    ASSERT_TRUE(pMenu->GetTearOffBarRect(rcCaption));
    POINT pt = {(rcCaption.left + rcCaption.right) / 2, (rcCaption.top + rcCaption.bottom) / 2};
    ::ClientToScreen(hMenu, &pt);
    ASSERT_EQ(hMenu, ::WindowFromPoint(pt));
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    PumpPending();
    pChild->events.clear();
    struct Step { const char* strName; DWORD dwInput; UINT nMsg; size_t nStages; };
    const Step steps[] = {
        {"press", MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, 1},
        {"release", MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, 1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.strName);
        MouseMessageSeen seen(st.nMsg);
        SendMouseButton(st.dwInput);
        ASSERT_TRUE(Pump([&] { return seen.Count() > 0; }));
        PumpPending();
        EXPECT_EQ(st.nStages, recv.stages.size());
        EXPECT_FALSE(KindSeen(pChild, 1)) << "not the child's";
        EXPECT_TRUE(::IsWindow(hMenu));
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    }
    ASSERT_FALSE(recv.stages.empty());
    EXPECT_EQ(CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_QUERY, recv.stages[0].first);
    EXPECT_EQ(pMenu, recv.stages[0].second);
    CloseAllMenus();
}

// While a scroll bar of the class library holds the mouse capture, a move over the popup goes
// on to it (after the child has seen it); while another window of the popup holds it, the
// move the child takes goes no further.
TEST(ControlMenu, MovesGoOnToAScrollBarHoldingTheCaptureOnly)
{
    EnsureApp();
    Receiver recv;
    for (bool bScrollBar : {true, false}) {
        SCOPED_TRACE(bScrollBar ? "scroll bar" : "plain window");
        ChildMenu* pMenu = TrackChildMenu(recv.GetSafeHwnd(), 0);
        ASSERT_NE(nullptr, pMenu);
        HWND hMenu = pMenu->GetSafeHwnd();
        RecordingChild* pChild = pMenu->m_pChild;
        RECT rcChild;
        ::GetWindowRect(pMenu->GetChildControlHwnd(), &rcChild);
        // The capture holder lies in the popup, away from the point the mouse goes to.
        const CRect rcOwn(2, 2, 12, 30);
        CountingScrollBar bar;
        CountingWnd other;
        HWND hOwn = nullptr;
        if (bScrollBar) {
            ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rcOwn, CWnd::FromHandle(hMenu), 0x101));
            hOwn = bar.GetSafeHwnd();
        } else {
            ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rcOwn, CWnd::FromHandle(hMenu), 0x102));
            hOwn = other.GetSafeHwnd();
        }
        // A point of the border beside the child, another one for each row.
        const POINT ptBorder = {rcChild.left - 1, (rcChild.top + rcChild.bottom) / 2 + (bScrollBar ? 0 : 10)};
        ASSERT_EQ(hMenu, ::WindowFromPoint(ptBorder));
        ::SetCapture(hOwn);
        PumpPending();
        ASSERT_EQ(hOwn, ::GetCapture());
        bar.nMove = other.nMove = 0;
        pChild->events.clear();
        ASSERT_TRUE(telvtest::MoveMouse(ptBorder));
        ASSERT_TRUE(Pump([&] { return KindSeen(pChild, 0); })) << "the child saw the move";
        if (bScrollBar) {
            EXPECT_TRUE(Pump([&] { return bar.nMove > 0; })) << "the move went on";
        } else {
            PumpPending();
            EXPECT_EQ(0, other.nMove) << "the move went no further";
        }
        EXPECT_TRUE(::IsWindow(hMenu));
        if (::GetCapture() == hOwn)
            ::ReleaseCapture();
        CloseAllMenus();
    }
}

// A click on the in-place field of the parent's item that owns the open control popup: the
// parent takes the input and focuses that item again; its editor is placed over the field and
// shown, and gets the focus. An item whose field cannot be edited shows and focuses nothing:
// an editor it showed elsewhere before is hidden when the item's focus is taken away first.
TEST(ControlMenu, AClickOnTheOwningItemsFieldShowsAndFocusesItsEditor)
{
    EnsureApp();
    struct Row { const char* strName; bool bEditable; bool bShownBefore; };
    const Row rows[] = {
        {"hidden editor", true, false},
        {"field not editable", false, false},
        {"field not editable, editor shown elsewhere", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        Receiver recv;
        CString strValue = "42";
        ChildMenu* pSub = nullptr;
        CExtPopupMenuWnd* pRoot = TrackRootWithList(recv.GetSafeHwnd(), 0, pSub, [&](CExtPopupMenuWnd& root) {
            root.ItemSetInplaceEdit(1, &strValue, 60);
        });
        ASSERT_NE(nullptr, pRoot);
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 0; }));
        SendKey(VK_DOWN);
        ASSERT_TRUE(Pump([&] { return pRoot->GetCurrentItem() == 1; }));
        SendKey(VK_RIGHT);
        ASSERT_TRUE(Pump([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu() == pSub; }));
        CExtPopupMenuWnd::MENUITEMDATA& item = pRoot->ItemGetInfo(1);
        RECT rcItem;
        ASSERT_TRUE(pRoot->GetItemRect(1, rcItem));
        const RECT rcField = item.GetInplaceEditRect(rcItem, false);
        ASSERT_EQ(60, rcField.right - rcField.left);
        // The item's editor, somewhere else in the parent, shown or not as the row says.
        const RECT rcElsewhere = {4, 4, 40, 16};
        if (item.m_hWndInplaceEdit == nullptr || !::IsWindow(item.m_hWndInplaceEdit)) {
            ASSERT_TRUE(item.CreateInplaceEdit(pRoot, rcElsewhere));
        }
        HWND hEdit = item.m_hWndInplaceEdit;
        ::SetWindowPos(hEdit, nullptr, rcElsewhere.left, rcElsewhere.top, rcElsewhere.right - rcElsewhere.left,
                       rcElsewhere.bottom - rcElsewhere.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (r.bShownBefore ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        item.m_bEditEnabled = r.bEditable;
        recv.SetFocus();
        ASSERT_NE(hEdit, ::GetFocus());
        POINT pt = {rcField.left + 5, (rcField.top + rcField.bottom) / 2};
        ::ClientToScreen(pRoot->GetSafeHwnd(), &pt);
        ASSERT_EQ(pRoot->GetSafeHwnd(), ::WindowFromPoint(pt));
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        PumpPending();
        {
            MouseMessageSeen seen(WM_LBUTTONDOWN);
            SendMouseButton(MOUSEEVENTF_LEFTDOWN);
            ASSERT_TRUE(Pump([&] { return seen.Count() > 0; }));
            PumpPending();
        }
        EXPECT_EQ(1, pRoot->GetCurrentItem());
        EXPECT_EQ(pRoot, CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu());
        RECT rcEdit;
        ::GetWindowRect(hEdit, &rcEdit);
        ::MapWindowPoints(nullptr, pRoot->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcEdit), 2);
        if (r.bEditable) {
            EXPECT_TRUE(::IsWindowVisible(hEdit));
            EXPECT_EQ(hEdit, ::GetFocus());
            EXPECT_TRUE(::EqualRect(&rcEdit, &rcField))
                << rcEdit.left << "," << rcEdit.top << "," << rcEdit.right << "," << rcEdit.bottom;
        } else {
            EXPECT_FALSE(::IsWindowVisible(hEdit));
            EXPECT_NE(hEdit, ::GetFocus());
        }
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
        PumpPending();
        CloseAllMenus();
    }
}

// ---- opening without animation ----------------------------------------------------------------------

namespace {

struct MenuAnimationKindScope
{
    int nWas = CExtPopupMenuWnd::g_nMenuAnimationKind;
    explicit MenuAnimationKindScope(int nKind) { CExtPopupMenuWnd::g_nMenuAnimationKind = nKind; }
    ~MenuAnimationKindScope() { CExtPopupMenuWnd::g_nMenuAnimationKind = nWas; }
};

// The pixels of the popup's client area that are its own: the child's rectangle and the
// shadow strips are left white.
std::vector<COLORREF> OwnPixels(HWND hMenu, HWND hChild, int nShadow, RECT& rcClient)
{
    ::GetClientRect(hMenu, &rcClient);
    std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hMenu, rcClient);
    if (px.size() != static_cast<size_t>(rcClient.right) * static_cast<size_t>(rcClient.bottom))
        return {};
    RECT rcChild = {0, 0, 0, 0};
    if (hChild != nullptr) {
        ::GetWindowRect(hChild, &rcChild);
        ::MapWindowPoints(nullptr, hMenu, reinterpret_cast<POINT*>(&rcChild), 2);
    }
    for (int y = 0; y < rcClient.bottom; ++y)
        for (int x = 0; x < rcClient.right; ++x) {
            const POINT pt = {x, y};
            if (::PtInRect(&rcChild, pt) || x >= rcClient.right - nShadow || y >= rcClient.bottom - nShadow)
                px[static_cast<size_t>(y) * static_cast<size_t>(rcClient.right) + static_cast<size_t>(x)] = RGB(255, 255, 255);
        }
    return px;
}

} // namespace

// Whatever the menus' animation, a control menu opens at once: its first painted frame, before
// any animation step could run, is already its finished look. A plain menu under the same
// animation starts from another picture (the contrast that shows the frames are told apart).
TEST(ControlMenuLook, OpensWithoutAnimationWhateverTheMenusAnimation)
{
    EnsureApp();
    Backdrop back;
    struct Row { const char* strName; int nKind; bool bControl; };
    const Row rows[] = {
        {"control menu, roll", CExtPopupBaseWnd::__AT_ROLL, true},
        {"control menu, slide", CExtPopupBaseWnd::__AT_SLIDE, true},
        {"control menu, fade", CExtPopupBaseWnd::__AT_FADE, true},
        {"control menu, boxes", CExtPopupBaseWnd::__AT_BOXES, true},
        {"plain menu, fade", CExtPopupBaseWnd::__AT_FADE, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        MenuAnimationKindScope kind(r.nKind);
        CExtPopupMenuWnd* pMenu = nullptr;
        HWND hChild = nullptr;
        if (r.bControl) {
            auto* p = new ChildMenu;
            ASSERT_TRUE(p->CreatePopupMenu(back.GetSafeHwnd()));
            p->SetLeftAreaWidth(7);   // a band the menu paints itself
            pMenu = p;
        } else {
            pMenu = new CExtPopupMenuWnd;
            ASSERT_TRUE(pMenu->CreatePopupMenu(back.GetSafeHwnd()));
            pMenu->ItemInsertSpecial(100, -1, "Eins", nullptr);
            pMenu->ItemInsertSpecial(101, -1, "Zwei", nullptr);
        }
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
        HWND hMenu = pMenu->GetSafeHwnd();
        if (auto* pControl = dynamic_cast<ChildMenu*>(pMenu))
            hChild = pControl->GetChildControlHwnd();
        // The first frame: only what is waiting to be painted is painted, nothing else runs.
        ::UpdateWindow(hMenu);
        const int S = pMenu->GetShadowSize();
        RECT rcClient;
        const std::vector<COLORREF> first = OwnPixels(hMenu, hChild, S, rcClient);
        ASSERT_TRUE(Pump([&] { return pMenu->IsAnimationFinished()
                                      && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; }));
        ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        const std::vector<COLORREF> finished = OwnPixels(hMenu, hChild, S, rcClient);
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(first.size(), finished.size());
        const std::string strFile = std::string("popups-control-menu-first-frame-") + std::to_string(r.nKind)
            + (r.bControl ? "-control" : "-plain");
        telvtest::WriteBmpFile(first, rcClient.right, rcClient.bottom, telvtest::BesideTestProgram((strFile + ".bmp").c_str()));
        telvtest::WriteBmpFile(finished, rcClient.right, rcClient.bottom,
                               telvtest::BesideTestProgram((strFile + "-finished.bmp").c_str()));
        const size_t nDiffer = static_cast<size_t>(std::inner_product(
            first.begin(), first.end(), finished.begin(), 0, std::plus<>(), [](COLORREF a, COLORREF b) { return a != b ? 1 : 0; }));
        if (r.bControl) {
            EXPECT_EQ(0u, nDiffer) << "of " << first.size();
        } else {
            EXPECT_GT(nDiffer, first.size() / 4) << "of " << first.size();
        }
        CloseAllMenus();
    }
}
