// Split items: a popup item whose command part runs its own command while its arrow part
// (the 16 pixels at the far side) opens the sub-menu, by the mouse, and the looks the paint
// manager is asked for.
#include "menutest_util.h"

#include <CExtPopupMenuWnd.h>
#include <ExtPaintManager.h>

using namespace menutest;

namespace {

const UINT kSplitCmd = 150;

class SplitItems : public FrameMenuTest<ReceiverFrame>
{
protected:
    SplitItems() : FrameMenuTest<ReceiverFrame>(true) {}
    // Item 0 "Punkt 1", item 1 the split item "Teilen" (command 150) with the sub-menu of
    // "Tief" (200), item 2 "Punkt 3".
    CExtPopupMenuWnd* Open()
    {
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 1);
        p->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "Teilen");
        p->ItemGetPopup(1)->ItemInsertSpecial(200, -1, "Tief", nullptr);
        p->ItemInsertSpecial(102, -1, "Punkt 3", nullptr);
        p->ItemGetInfo(1).m_nSplitCmdID = kSplitCmd;
        EXPECT_TRUE(p->ItemGetInfo(1).IsSplit());
        EXPECT_TRUE(p->TrackPopupMenu(0, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
        return p;
    }
    // Screen points of the split item: in its command part (the middle) and in its arrow part
    // (8 pixels before its right edge).
    static POINT CommandPart(CExtPopupMenuWnd* p)
    {
        RECT rc;
        p->GetItemRect(1, rc, false);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        return pt;
    }
    static POINT ArrowPart(CExtPopupMenuWnd* p)
    {
        RECT rc;
        p->GetItemRect(1, rc, false);
        POINT pt = {rc.right - 8, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        return pt;
    }
    static void FireHoverTimer(CExtPopupMenuWnd* p)
    {
        ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_HOVER_OPEN, 0);
    }
    static bool SubMenuOpen(CExtPopupMenuWnd* p)
    {
        CExtPopupMenuWnd* pChild = p->ItemGetPopup(1);
        return pChild != nullptr && pChild->GetSafeHwnd() != nullptr;
    }
};

} // namespace

TEST_F(SplitItems, TheCommandPartIsSelectedAtOnceAndTheArrowPartOpensOnTheHoverDelay)
{
    CExtPopupMenuWnd* p = Open();
    // The command part: selected at once, no hover candidate, nothing opens on the timer.
    MoveMouseTo(CommandPart(p));
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == 1; }));
    EXPECT_EQ(-1, p->GetHoverCandidate());
    FireHoverTimer(p);
    Pump();
    EXPECT_FALSE(SubMenuOpen(p));
    // The arrow part: the item becomes the hover candidate; the timer opens its sub-menu.
    MoveMouseTo(ArrowPart(p));
    ASSERT_TRUE(PumpUntil([&] { return p->GetHoverCandidate() == 1; }));
    FireHoverTimer(p);
    ASSERT_TRUE(PumpUntil([&] { return SubMenuOpen(p); }));
    EXPECT_EQ(1, p->GetCurrentItem());
    EXPECT_TRUE(m_frame.m_commands.empty());
}

TEST_F(SplitItems, ClickingTheCommandPartRunsItsCommandAndTheArrowPartOpensTheSubMenu)
{
    {
        CExtPopupMenuWnd* p = Open();
        MoveMouseTo(ArrowPart(p));
        ASSERT_TRUE(PumpUntil([&] { return p->GetHoverCandidate() == 1 || SubMenuOpen(p); }));
        ClickLeft();
        ASSERT_TRUE(PumpUntil([&] { return SubMenuOpen(p); }));
        Pump();
        EXPECT_TRUE(m_frame.m_commands.empty());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    CExtPopupMenuWnd* p = Open();
    MoveMouseTo(CommandPart(p));
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == 1; }));
    ClickLeft();
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ(kSplitCmd, m_frame.m_commands[0].nID);
    EXPECT_TRUE(m_frame.m_commands[0].bMenusGone);
}

TEST_F(SplitItems, ThePainterHearsOfTheSplitAndOfTheOpenSubMenu)
{
    RecordingLookScope look;
    CExtPopupMenuWnd* p = Open();
    ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto& flags = look.m_pLook->m_flags;
    ASSERT_EQ(1u, flags.count("Teilen"));
    EXPECT_EQ(0x08, flags["Teilen"].first & 0x08);
    EXPECT_EQ(0x00, flags["Teilen"].second & 0x01);
    EXPECT_EQ(0x00, flags["Punkt 1"].first & 0x08);
    // With its sub-menu open the arrow part is the active one.
    p->SelectItem(1, true, true, false, false);
    ASSERT_TRUE(PumpUntil([&] { return SubMenuOpen(p) && ::IsWindowVisible(p->ItemGetPopup(1)->GetSafeHwnd()); }));
    flags.clear();
    ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(1u, flags.count("Teilen"));
    EXPECT_EQ(0x08, flags["Teilen"].first & 0x08);
    EXPECT_EQ(0x01, flags["Teilen"].second & 0x01);
}
