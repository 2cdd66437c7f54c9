// Mouse and keyboard of a menu level: navigation targets, the hover candidate and its timer,
// the delayed close of a sub-menu, scroll buttons, the expand button and the auto-expand,
// the release at the opening point, the wheel, mnemonics, right-to-left keys, the hand-over
// to the menu bar, in-place edit keys and the focus tracker.
#include "menutest_util.h"

#include <CExtPopupMenuWnd.h>
#include <ExtResourceManager.h>

using namespace menutest;

namespace {

class MenuInput : public FrameMenuTest<ReceiverFrame>
{
protected:
    MenuInput() : FrameMenuTest<ReceiverFrame>(true) {}
    // Item 0 "Punkt 1", item 1 the popup "&Weiter" with two items, item 2 "Punkt 3".
    CExtPopupMenuWnd* MenuWithPopup()
    {
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 1);
        p->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter");
        p->ItemGetPopup(1)->ItemInsertSpecial(200, -1, "&Tief", nullptr);
        p->ItemGetPopup(1)->ItemInsertSpecial(201, -1, "T&iefer", nullptr);
        p->ItemInsertSpecial(102, -1, "Punkt 3", nullptr);
        return p;
    }
    static POINT ItemCenter(CExtPopupMenuWnd* p, int nIndex)
    {
        RECT rc;
        p->GetItemRect(nIndex, rc, true);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        return pt;
    }
    static void MoveTo(POINT pt)
    {
        MoveMouseTo(pt);
        ASSERT_TRUE(WaitForInputTaken());
    }
    static void Timer(CExtPopupMenuWnd* p, UINT_PTR nID)
    {
        ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, nID, 0);
    }
    static bool WaitOpen(CExtPopupMenuWnd* p)
    {
        return PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); });
    }

};

} // namespace

TEST_F(MenuInput, FindNavigationTargetTable)
{
    // 0 Punkt, 1 separator, 2 disabled, 3 Punkt, 4 Punkt.
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(Frame()));
    menu.ItemInsertSpecial(100, -1, "A", nullptr);
    menu.ItemInsert(0, -1);
    menu.ItemInsertSpecial(101, -1, "Aus", nullptr);
    menu.ItemEnable(2, false);
    menu.ItemInsertSpecial(102, -1, "B", nullptr);
    menu.ItemInsertSpecial(103, -1, "C", nullptr);
    struct Row { int nCurrent, nCode, nExpected; };
    const Row rows[] = {
        {-1, -101, 0}, {-1, -102, 0}, {-1, -103, 0}, {-1, -106, 0}, {-1, -107, 0}, {-1, -100, -1},
        {0, -101, 0}, {0, -102, 3}, {0, -103, 4}, {0, -106, -1}, {0, -107, -1}, {0, -100, -1},
        {3, -103, 0}, {3, -102, 4}, {4, -102, 0}, {4, -103, 3},
        {0, -104, 3}, {0, -105, 4},   // no row layout: as next and previous
    };
    for (const Row& r : rows) {
        if (r.nCurrent < 0)
            menu.SelectItem(-1);
        else
            ASSERT_TRUE(menu.SelectItem(r.nCurrent));
        EXPECT_EQ(r.nExpected, menu.FindNavigationTarget(r.nCode)) << "current " << r.nCurrent << ", code " << r.nCode;
    }
    // Only one other selectable item: wrap-around reaches it from both sides.
    CExtPopupMenuWnd two;
    ASSERT_TRUE(two.CreatePopupMenu(Frame()));
    two.ItemInsertSpecial(100, -1, "A", nullptr);
    two.ItemInsertSpecial(101, -1, "B", nullptr);
    ASSERT_TRUE(two.SelectItem(1));
    EXPECT_EQ(0, two.FindNavigationTarget(-102));
    ASSERT_TRUE(two.SelectItem(0));
    EXPECT_EQ(1, two.FindNavigationTarget(-103));
}

TEST_F(MenuInput, HiddenItemsPendingMakeTheExpandButtonTheNextTarget)
{
    // Used: 100, 102; never: 101 (hidden until the menu expands).
    for (UINT id : {100u, 102u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
    for (UINT id : {100u, 101u, 102u})
        ASSERT_TRUE(pMenu->ItemInsert(id));
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    ASSERT_TRUE(pMenu->IsExpandPending());
    ASSERT_TRUE(pMenu->SelectItem(2));
    EXPECT_EQ(-4, pMenu->FindNavigationTarget(-102));
    // Down at the last visible item expands and moves on to the item after it.
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(pMenu->IsExpandPending());
    EXPECT_TRUE(pMenu->ItemGetInfo(1).IsDisplayed());
    // Nothing follows the old item: the selection stays on it.
    EXPECT_EQ(2, pMenu->GetCurrentItem());
}

TEST_F(MenuInput, TheExpandButtonExpandsOnThe31stTickAndAnUntouchedRootAfter4Seconds)
{
    for (UINT id : {100u, 102u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    for (int nCase = 0; nCase < 2; ++nCase) {
        auto* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
        for (UINT id : {100u, 101u, 102u})
            ASSERT_TRUE(pMenu->ItemInsert(id));
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
        ASSERT_TRUE(WaitOpen(pMenu));
        ASSERT_TRUE(pMenu->IsExpandPending());
        if (nCase == 0) {
            RECT rc;
            ASSERT_TRUE(pMenu->GetExpandButtonRect(rc));
            // The move reaches the level directly and its 30 ms timer is stopped before any
            // message runs: the test steps the ticks itself.
            POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
            ::SetCursorPos(pt.x, pt.y);
            ::SendMessageA(pMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0,
                           MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            ::KillTimer(pMenu->GetSafeHwnd(), CExtPopupMenuWnd::ID_TIMER_EXPAND_HOVER);
            for (int i = 1; i <= 30; ++i)
                Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_EXPAND_HOVER);
            EXPECT_TRUE(pMenu->IsExpandPending());
            Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_EXPAND_HOVER);   // the 31st
            EXPECT_FALSE(pMenu->IsExpandPending());
        } else {
            Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND);
            EXPECT_FALSE(pMenu->IsExpandPending());
            EXPECT_EQ(3, pMenu->ItemGetCount());
            EXPECT_TRUE(pMenu->ItemGetInfo(1).IsDisplayed());
        }
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        ::SetCursorPos(1200, 1000);
    }
    EXPECT_EQ(4000u, CExtPopupMenuWnd::g_nAutoExpandDelay);
}

TEST_F(MenuInput, ASubMenuOpensOnTheHoverTimerOnlyWhileTheCursorStaysOnItsItem)
{
    CExtPopupMenuWnd* pMenu = MenuWithPopup();
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(1);
    // Resting on the popup item makes it the candidate; nothing opens yet.
    MoveTo(ItemCenter(pMenu, 1));
    EXPECT_EQ(1, pMenu->GetCurrentItem());
    EXPECT_EQ(1, pMenu->GetHoverCandidate());
    EXPECT_EQ(nullptr, pChild->GetSafeHwnd());
    // The cursor went away (no move reached the menu): the timer opens nothing.
    ::SetCursorPos(1200, 1000);
    Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_HOVER_OPEN);
    EXPECT_EQ(nullptr, pChild->GetSafeHwnd());
    EXPECT_EQ(-1, pMenu->GetHoverCandidate());
    // Back on the item: the real timer (300 ms) opens the sub-menu.
    MoveTo(ItemCenter(pMenu, 0));
    MoveTo(ItemCenter(pMenu, 1));
    EXPECT_EQ(1, pMenu->GetHoverCandidate());
    EXPECT_EQ(300u, CExtPopupMenuWnd::g_nHoverOpenDelay);
    ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr; }, 2000));
    EXPECT_EQ(-1, pMenu->GetHoverCandidate());
}

TEST_F(MenuInput, MovingToANeighbourClosesTheSubMenuLaterUnlessTheMouseReturns)
{
    CExtPopupMenuWnd* pMenu = MenuWithPopup();
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(1);
    for (bool bReturn : {true, false}) {
        MoveTo(ItemCenter(pMenu, 1));
        Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_HOVER_OPEN);
        ASSERT_TRUE(WaitOpen(pChild));
        HWND hChild = pChild->GetSafeHwnd();
        // The neighbour is selected at once; the sub-menu is still there.
        MoveTo(ItemCenter(pMenu, 2));
        EXPECT_EQ(2, pMenu->GetCurrentItem());
        EXPECT_TRUE(::IsWindow(hChild));
        if (bReturn) {
            MoveTo(ItemCenter(pMenu, 1));
            EXPECT_EQ(1, pMenu->GetCurrentItem());
            ::SendMessageA(hChild, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, 0);
            EXPECT_TRUE(::IsWindow(hChild)) << "came back: the sub-menu stays";
            MoveTo(ItemCenter(pMenu, 0));
            ::SendMessageA(hChild, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, 0);
            EXPECT_FALSE(::IsWindow(hChild));
        } else {
            ::SendMessageA(hChild, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, 0);
            EXPECT_FALSE(::IsWindow(hChild));
            EXPECT_EQ(2, pMenu->GetCurrentItem());
        }
        EXPECT_TRUE(::IsWindow(pMenu->GetSafeHwnd()));
    }
}

TEST_F(MenuInput, ScrollButtonsStepFivePixelsPerTickWithinTheBoundsAndTheWheelNeverScrolls)
{
    // The test steps the scroll timer itself: the real one waits longer than the test runs.
    EXPECT_EQ(50u, CExtPopupMenuWnd::g_nScrollPeriod);
    ValueScope<UINT> period(CExtPopupMenuWnd::g_nScrollPeriod, 600000);
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 80);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 10));
    ASSERT_TRUE(WaitOpen(pMenu));
    ASSERT_TRUE(pMenu->IsScrolling());
    EXPECT_EQ(0, pMenu->GetScrollPos());
    // The wheel does not scroll a menu.
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    MoveTo(ItemCenter(pMenu, 2));
    m_frame.m_nWheelEvents = 0;
    ::SendInput(1, &wheel, sizeof(INPUT));
    // The menu offers the wheel to its receiver, which leaves it: the menu stays where it is.
    ASSERT_TRUE(PumpUntil([&] { return m_frame.m_nWheelEvents > 0; }, 2000));
    Pump();
    EXPECT_EQ(0, pMenu->GetScrollPos());
    RECT rcDown, rcUp;
    ASSERT_TRUE(pMenu->GetScrollButtonRect(-3, rcDown));
    POINT ptDown = {(rcDown.left + rcDown.right) / 2, (rcDown.top + rcDown.bottom) / 2};
    ::ClientToScreen(pMenu->GetSafeHwnd(), &ptDown);
    // Hovering the button starts the 50 ms scroll timer; the test steps it itself.
    const HWND hMenu = pMenu->GetSafeHwnd();
    ::SetCursorPos(ptDown.x, ptDown.y);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    ::SendInput(1, &move, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == -3; }, 1000))
        << pMenu->GetCurrentItem() << " pos " << pMenu->GetScrollPos() << " min " << pMenu->GetMinScrollPos() << " pt "
        << ptDown.x << "," << ptDown.y << " rc " << rcDown.top << "-" << rcDown.bottom;
    const int nStart = pMenu->GetScrollPos();
    Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_SCROLL);
    EXPECT_EQ(nStart - 5, pMenu->GetScrollPos());
    Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_SCROLL);
    EXPECT_EQ(nStart - 10, pMenu->GetScrollPos());
    // To the lowest position and not beyond.
    const int nMin = pMenu->GetMinScrollPos();
    for (int i = 0; i < 2000 && pMenu->GetScrollPos() > nMin; ++i)
        Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_SCROLL);
    EXPECT_EQ(nMin, pMenu->GetScrollPos());
    Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_SCROLL);
    EXPECT_EQ(nMin, pMenu->GetScrollPos());
    // Up again by five.
    ASSERT_TRUE(pMenu->GetScrollButtonRect(-2, rcUp));
    POINT ptUp = {(rcUp.left + rcUp.right) / 2, (rcUp.top + rcUp.bottom) / 2};
    ::ClientToScreen(hMenu, &ptUp);
    ::SetCursorPos(ptUp.x, ptUp.y);
    ::SendInput(1, &move, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == -2; }, 1000));
    const int nBefore = pMenu->GetScrollPos();
    Timer(pMenu, CExtPopupMenuWnd::ID_TIMER_SCROLL);
    EXPECT_EQ(nBefore + 5, pMenu->GetScrollPos());
    EXPECT_LE(pMenu->GetScrollPos(), 0);
}

TEST_F(MenuInput, TheReleaseAtTheOpeningPointChoosesNothing)
{
    const POINT pt = {300, 250};
    ::SetCursorPos(pt.x, pt.y);
    INPUT down = {}, up = {};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &down, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 1000));
    // The menu opens under the pressed button, its first item under the cursor.
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 3);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, pt.x - 20, pt.y - 8));
    ASSERT_TRUE(WaitOpen(pMenu));
    ::SendInput(1, &up, sizeof(INPUT));
    // The thread's own button state reads up once the release was taken from the queue.
    ASSERT_TRUE(PumpUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 1000));
    Pump();
    EXPECT_TRUE(m_frame.m_commands.empty());
    ASSERT_TRUE(::IsWindow(pMenu->GetSafeHwnd()));
    // Moved, a click chooses.
    MoveTo(POINT{pt.x + 3, pt.y + 1});
    const int nItem = pMenu->GetCurrentItem();
    ASSERT_GE(nItem, 0);
    ::SendInput(1, &down, sizeof(INPUT));
    // The release follows once the program has taken the press.
    ASSERT_TRUE(PumpUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; }, 1000));
    ::SendInput(1, &up, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    EXPECT_EQ(100u + static_cast<UINT>(nItem), m_frame.m_commands[0].nID);
}

TEST_F(MenuInput, TwoItemsWithOneMnemonicAreSelectedInTurnAndAUniqueOneExecutes)
{
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
    pMenu->ItemInsertSpecial(100, -1, "&Alpha", nullptr);
    pMenu->ItemInsertSpecial(101, -1, "&Beta", nullptr);
    pMenu->ItemInsertSpecial(102, -1, "&Anna", nullptr);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    struct Step { WORD vk; int nCurrent; };
    const Step steps[] = {{'A', 0}, {'A', 2}, {'A', 0}};
    for (const Step& s : steps) {
        SendKey(s.vk);
        ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == s.nCurrent; }, 1000)) << s.nCurrent;
    }
    ASSERT_TRUE(WaitForInputTaken());
    EXPECT_TRUE(m_frame.m_commands.empty());
    // Shift held: no mnemonic.
    INPUT shift[4] = {};
    for (INPUT& in : shift)
        in.type = INPUT_KEYBOARD;
    shift[0].ki.wVk = VK_SHIFT;
    shift[1].ki.wVk = 'B';
    shift[2].ki.wVk = 'B';
    shift[2].ki.dwFlags = KEYEVENTF_KEYUP;
    shift[3].ki.wVk = VK_SHIFT;
    shift[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, shift, sizeof(INPUT));
    ASSERT_TRUE(WaitForInputTaken());
    EXPECT_EQ(0, pMenu->GetCurrentItem());
    EXPECT_TRUE(m_frame.m_commands.empty());
    SendKey('B');
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    EXPECT_EQ(101u, m_frame.m_commands[0].nID);
}

namespace {

// A receiver that records the menu bar's hand-over messages.
class BarReceiver : public ReceiverFrame
{
public:
    std::vector<std::pair<UINT, LPARAM>> m_posted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgPopupNext || message == CExtPopupMenuWnd::g_nMsgPopupPrev) {
            m_posted.emplace_back(message, lParam);
            return 0;
        }
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

bool g_bBarTracking = false;
bool TestBarTracking() { return g_bBarTracking; }

// Right-to-left layout of the toolkit for one test.
struct RtlScope
{
    RtlScope() : m_nOld(g_ResourceManager->SetLangLayout(LAYOUT_RTL)) {}
    ~RtlScope() { g_ResourceManager->SetLangLayout(m_nOld); }
    DWORD m_nOld;
};

} // namespace

TEST_F(MenuInput, RightAndLeftAtTheEndsHandOverToTheTrackingMenuBar)
{
    ValueScope<bool (*)()> entry(CExtPopupMenuWnd::g_pfnBarMenuTracking, &TestBarTracking);
    BarReceiver bar;
    ASSERT_TRUE(bar.CreateAt(300, 300, 200, 150));
    struct Row { bool bTracking; std::vector<UINT> expected; };
    const Row rows[] = {
        {false, {}},
        {true, {CExtPopupMenuWnd::g_nMsgPopupNext, CExtPopupMenuWnd::g_nMsgPopupPrev}},
    };
    for (const Row& r : rows) {
        ValueScope<bool> tracking(g_bBarTracking, r.bTracking);
        bar.m_posted.clear();
        CExtPopupMenuWnd* pMenu = MakeMenu(bar.GetSafeHwnd(), 2);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x40, 150, 150));
        ASSERT_TRUE(WaitOpen(pMenu));
        ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);   // a command item
        ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0);    // the root
        Pump();
        std::vector<UINT> got;
        for (const auto& m : bar.m_posted) {
            got.push_back(m.first);
            EXPECT_EQ(reinterpret_cast<LPARAM>(pMenu), m.second);
        }
        EXPECT_EQ(r.expected, got) << r.bTracking;
        EXPECT_TRUE(IsPopupMenuActive());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    bar.DestroyWindow();
    Pump();
}

TEST_F(MenuInput, RightToLeftLeftOpensTheSubMenuAndRightReturns)
{
    RtlScope rtl;
    CExtPopupMenuWnd* pMenu = MenuWithPopup();
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 600, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    ASSERT_TRUE(pMenu->IsRightToLeft());
    ASSERT_TRUE(pMenu->SelectItem(1));
    CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(1);
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(nullptr, pChild->GetSafeHwnd());
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_NE(nullptr, pChild->GetSafeHwnd());
    EXPECT_EQ(0, pChild->GetCurrentItem());
    ASSERT_TRUE(WaitOpen(pChild));
    ::SendMessageA(pChild->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(nullptr, pChild->GetSafeHwnd());
    EXPECT_EQ(1, pMenu->GetCurrentItem());
}

namespace {

// An edit inside a menu level that records the messages the menu sends it.
class RecordingEdit : public CWnd
{
public:
    std::vector<UINT> m_msgs;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COPY || message == WM_CUT || message == WM_PASTE
            || message == CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection
            || message == CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll)
            m_msgs.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void PressChord(WORD vkModifier, WORD vk)
{
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = vkModifier;
    in[1].ki.wVk = vk;
    in[2].ki.wVk = vk;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = vkModifier;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(vkModifier != 0 ? 4 : 2, vkModifier != 0 ? in : in + 1, sizeof(INPUT));
}

} // namespace

TEST_F(MenuInput, KeysOfAnInPlaceEditReachItThroughItsMessages)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 2);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    RecordingEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "Wert", WS_CHILD | WS_VISIBLE, CRect(2, 2, 60, 18),
                              CWnd::FromHandle(pMenu->GetSafeHwnd()), 1));
    ::SetFocus(edit.GetSafeHwnd());
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    struct Row { WORD vkModifier, vk; UINT nExpected; };
    const Row rows[] = {
        {VK_CONTROL, 'C', WM_COPY},
        {VK_CONTROL, VK_INSERT, WM_COPY},
        {VK_CONTROL, 'X', WM_CUT},
        {VK_SHIFT, VK_DELETE, WM_CUT},
        {0, VK_DELETE, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection},
        {VK_CONTROL, 'V', WM_PASTE},
        {VK_SHIFT, VK_INSERT, WM_PASTE},
        {VK_CONTROL, 'A', CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll},
    };
    for (const Row& r : rows) {
        edit.m_msgs.clear();
        PressChord(r.vkModifier, r.vk);
        ASSERT_TRUE(PumpUntil([&] { return !edit.m_msgs.empty(); }, 1000)) << r.vk;
        EXPECT_EQ(r.nExpected, edit.m_msgs[0]) << r.vk;
    }
    // A plain letter goes on to the edit itself; Escape gives the focus back to the menu.
    PressChord(0, 'Q');
    ASSERT_TRUE(WaitForInputTaken());
    EXPECT_TRUE(IsPopupMenuActive());
    PressChord(0, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == pMenu->GetSafeHwnd(); }, 1000));
    EXPECT_TRUE(IsPopupMenuActive());
    edit.DestroyWindow();
}

// A sub-menu closed while its parent changes the selection closes without fading: the
// tracker counts one Leave per Enter, so after nested trackers the count is back at zero.
TEST_F(MenuInput, TheFocusTrackerCountsOneLeavePerEnter)
{
    CExtPopupMenuWnd menu;
    {
        CExtPopupMenuWnd::ItemFocusTracker_t outer(&menu);
        EXPECT_EQ(1, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(&menu));
        {
            CExtPopupMenuWnd::ItemFocusTracker_t inner(&menu);
            EXPECT_EQ(2, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(&menu));
        }
        EXPECT_EQ(1, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(&menu));
        EXPECT_TRUE(outer.IsTracked());
        EXPECT_TRUE(menu.IsFocusChangeRunning());
    }
    EXPECT_EQ(0, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(&menu));
    EXPECT_FALSE(menu.IsFocusChangeRunning());
    // A selection change of a real level leaves no count behind.
    CExtPopupMenuWnd* pMenu = MenuWithPopup();
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(WaitOpen(pMenu));
    pMenu->SelectItem(1, true, true, true, false);
    ASSERT_NE(nullptr, pMenu->ItemGetPopup(1)->GetSafeHwnd());
    pMenu->SelectItem(0, true, true, false, false);
    EXPECT_EQ(nullptr, pMenu->ItemGetPopup(1)->GetSafeHwnd());
    EXPECT_EQ(0, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(pMenu));
    EXPECT_FALSE(pMenu->IsFocusChangeRunning());
}

namespace {

// A receiver that, when an item of a menu is selected, notes whether the menu counts a
// running selection change, and closes a level when a given item is selected (marked as
// dismissed by the user first when asked).
class CoveringReceiver : public ReceiverFrame
{
public:
    std::vector<std::pair<int, bool>> m_selected;   // item, selection change running
    CExtPopupMenuWnd* m_pCloseLevel = nullptr;
    int m_nCloseOn = -1;
    bool m_bUserDismissed = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgItemCoveringNotification) {
            const auto* pData = reinterpret_cast<const CExtPopupMenuWnd::ItemCoveringData_t*>(wParam);
            if (pData->m_nKind == 1) {
                m_selected.emplace_back(pData->m_nItemIndex, pData->m_pPopup->IsFocusChangeRunning());
                if (pData->m_nItemIndex == m_nCloseOn && m_pCloseLevel != nullptr) {
                    if (m_bUserDismissed)
                        m_pCloseLevel->MarkUserDismissed();
                    m_pCloseLevel->CloseMenu(false);
                }
            }
            return 0;
        }
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// A level closed while a selection change runs vanishes at once, even in a tree that fades
// out when it closes: the change still counts when a nested deselection inside it has
// ended. Here the sub-menu of item 1 waits for its delayed close while item 0 is current;
// selecting item 2 deselects item 0 first (a nested selection change), then tells the
// receiver, which closes the waiting sub-menu. A close the user asked for fades all the same.
TEST_F(MenuInput, ALevelClosedDuringASelectionChangeVanishesEvenInAFadingTree)
{
    CoveringReceiver receiver;
    ASSERT_TRUE(receiver.CreateAt(300, 300, 200, 150));
    for (bool bUserDismissed : {false, true}) {
        SCOPED_TRACE(bUserDismissed ? "dismissed by the user" : "a side effect");
        auto* pRoot = MakeMenu(receiver.GetSafeHwnd(), 1);
        ASSERT_TRUE(pRoot->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
        ASSERT_TRUE(pRoot->ItemInsertSpecial(102, -1, "Punkt 3", nullptr));
        CExtPopupMenuWnd* pSub = pRoot->ItemGetPopup(1);
        ASSERT_TRUE(pSub->ItemInsertSpecial(200, -1, "Tief", nullptr));
        ASSERT_TRUE(pRoot->TrackPopupMenu(0x100000, 150, 150));
        ASSERT_TRUE(WaitOpen(pRoot));
        pRoot->SelectItem(1, true, true, false, false);
        ASSERT_TRUE(WaitOpen(pSub));
        ASSERT_TRUE(pSub->IsFadeOutClose());   // closed on its own, the sub-menu fades
        const HWND hSub = pSub->GetSafeHwnd();
        pRoot->SelectItem(0, false, true, false, true);
        ASSERT_TRUE(::IsWindow(hSub));
        receiver.m_selected.clear();
        receiver.m_pCloseLevel = pSub;
        receiver.m_nCloseOn = 2;
        receiver.m_bUserDismissed = bUserDismissed;
        pRoot->SelectItem(2, false, true, false, false);
        receiver.m_pCloseLevel = nullptr;
        const std::vector<std::pair<int, bool>> expected = {{2, true}};
        EXPECT_EQ(expected, receiver.m_selected);
        if (bUserDismissed) {
            EXPECT_TRUE(::IsWindow(hSub));
            EXPECT_TRUE(pSub->IsClosing()) << "the sub-menu vanishes";
            // The delayed close asked for when item 0 became current comes due while the
            // sub-menu fades: the fade goes on, and its end takes the closing root with it.
            ::SendMessageA(hSub, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_DELAYED_CLOSE, 0);
            EXPECT_TRUE(::IsWindow(hSub)) << "the delayed close cut the fade short";
        } else {
            EXPECT_FALSE(::IsWindow(hSub)) << "the sub-menu fades out";
            EXPECT_FALSE(pSub->IsClosing());
        }
        EXPECT_EQ(0, CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(pRoot));
        CExtPopupMenuSite::CloseActiveMenu();
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hSub) && !AnyMenuWindow(); }));
    }
    receiver.DestroyWindow();
    Pump();
}
