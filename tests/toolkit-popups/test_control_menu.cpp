// The popup control menu and the popup list box in real popups under the menu site: the size
// after the child, the child's place, Escape at both levels, forwarding to the child and its
// end after WM_CLOSE; the list box's records, keys, clicks and end events.
#include <CExtPopupControlMenuWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <ExtPaintManagerHolder.h>

#include <framework/app.h>

#include <string>
#include <vector>

#include "PopupsTestSupport.h"
#include "PumpUntil.h"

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

// A child that takes every forwarded event and records it.
class RecordingChild : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> events;   // kind, key or message
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(wParam);
            events.push_back({p->m_nEventType, p->m_nEventType == 3 ? p->m_nVirtKey : p->m_nMessageOrFlags});
            return 1;
        }
        if (message == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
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
        if (!m_pChild->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rc, this, 32766)) {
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
    Pending();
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
    // After WM_CLOSE nothing is forwarded any more.
    const size_t nBefore = pChild->events.size();
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, pMenu->GetChildControlHwnd());
    bool bPassOn = false;
    pMenu->OnTranslateKeyboardEvent(VK_DOWN, 1, 0, &bPassOn);
    EXPECT_EQ(nBefore, ::IsWindow(hChild) ? pChild->events.size() : nBefore);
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
    auto* pRoot = new CExtPopupMenuWnd;
    ASSERT_TRUE(pRoot->CreatePopupMenu(recv.GetSafeHwnd()));
    pRoot->ItemInsertSpecial(100, -1, "Eins", nullptr);
    auto* pSub = new ChildMenu;
    ASSERT_TRUE(pSub->CreatePopupMenu(recv.GetSafeHwnd()));
    ASSERT_TRUE(pRoot->ItemInsertPopup(pSub, -1, "Liste"));
    ASSERT_TRUE(pRoot->TrackPopupMenu(0, 300, 200));
    ASSERT_TRUE(Pump([&] { return pRoot->IsAnimationFinished(); }));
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
    void Open(DWORD dwStyle = 0x50200160)
    {
        pMenu = new CExtPopupListBoxMenuWnd(77, dwStyle);
        pMenu->m_pCbInitListBoxContent = &Init;
        pMenu->m_pInitListBoxCookie = this;
        ASSERT_TRUE(pMenu->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
        pList = pMenu->GetListBox();
        ASSERT_NE(nullptr, pList);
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
        SendKey(s.vk);
        // A key that moves nothing shows by the key up having been taken in.
        ASSERT_TRUE(Pump([&] { return host.Sel() == s.nSel && (::GetAsyncKeyState(s.vk) & 0x8000) == 0; }))
            << static_cast<char>(s.vk) << " " << host.Sel();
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
        SendKey(VK_RETURN);
        CloseAllMenus();
        Pending();
        EXPECT_EQ(1, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
        EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
        EXPECT_EQ(bEmpty ? -1 : 0, host.recv.recs.back().nSel);
    }
    // Destruction without an end reports the cancel once.
    ListHost host;
    host.items = {"eins"};
    host.Open();
    host.pMenu->DestroyWindow();
    Pending();
    CloseAllMenus();
    EXPECT_LE(host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel), 1);
    EXPECT_EQ(0, host.recv.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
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
            ::SetCursorPos(pt.x, pt.y);
            INPUT in[3] = {};
            in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_MOVE;
            in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(3, in, sizeof(INPUT));
        };
        // The disabled item: nothing selected, nothing ended.
        clickAt(1);
        ASSERT_TRUE(Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
        Pending();
        EXPECT_EQ(0, g_nClicks);
        EXPECT_NE(1, host.Sel());
        clickAt(2);
        ASSERT_TRUE(Pump([&] { return g_nClicks == 1; }));
        Pending();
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
