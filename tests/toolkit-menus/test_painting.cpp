// What a menu level asks the paint manager to paint for its buttons: the scroll buttons only
// while there is content their way, pressed while they scroll and hot under the cursor; the
// expand button hot under the cursor.
#include "menutest_util.h"

#include <CExtPopupMenuWnd.h>

using namespace menutest;

namespace {

class MenuPainting : public FrameMenuTest<ReceiverFrame>
{
protected:
    MenuPainting() : FrameMenuTest<ReceiverFrame>(true) {}
    void Repaint(CExtPopupMenuWnd* p)
    {
        m_look.m_pLook->Clear();
        ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    RecordingLookScope m_look;
};

} // namespace

TEST_F(MenuPainting, ScrollButtonsShowTheirWayAndTheirState)
{
    // The test steps the scroll timer itself.
    ValueScope<UINT> period(CExtPopupMenuWnd::g_nScrollPeriod, 600000);
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 80);
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 10));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    ASSERT_TRUE(p->IsScrolling());
    const auto& scroll = m_look.m_pLook->m_scroll;
    // At the top: only the down button, neither hot nor pressed.
    Repaint(p);
    ASSERT_EQ(1u, scroll.size());
    EXPECT_FALSE(scroll[0].bTop);
    EXPECT_FALSE(scroll[0].bHover);
    EXPECT_FALSE(scroll[0].bPushed);
    // The cursor on it: hot and pressed (it scrolls).
    RECT rcDown;
    ASSERT_TRUE(p->GetScrollButtonRect(-3, rcDown));
    MoveMouseTo(ClientCenterOnScreen(p, rcDown));
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == -3; }));
    ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_SCROLL, 0);
    ASSERT_LT(p->GetScrollPos(), 0);
    Repaint(p);
    ASSERT_EQ(2u, scroll.size());
    EXPECT_TRUE(scroll[0].bTop);
    EXPECT_FALSE(scroll[0].bHover);
    EXPECT_FALSE(scroll[0].bPushed);
    EXPECT_FALSE(scroll[1].bTop);
    EXPECT_TRUE(scroll[1].bHover);
    EXPECT_TRUE(scroll[1].bPushed);
    // At the bottom: only the up button.
    ::SetCursorPos(1200, 1000);
    p->ScrollBy(-100000);
    ASSERT_EQ(p->GetMinScrollPos(), p->GetScrollPos());
    Repaint(p);
    ASSERT_EQ(1u, scroll.size());
    EXPECT_TRUE(scroll[0].bTop);
}

TEST_F(MenuPainting, TheExpandButtonIsHotUnderTheCursor)
{
    // Used: 100, 102; never: 101 (hidden until the menu expands).
    for (UINT id : {100u, 102u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    ValueScope<bool> hoverExpand(CExtPopupMenuWnd::g_bExpandOnHover, false);
    ValueScope<UINT> autoExpand(CExtPopupMenuWnd::g_nAutoExpandDelay, 600000);
    auto* p = new CExtPopupMenuWnd;
    ASSERT_TRUE(p->CreatePopupMenu(Frame()));
    for (UINT id : {100u, 101u, 102u})
        ASSERT_TRUE(p->ItemInsert(id));
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    ASSERT_TRUE(p->IsExpandPending());
    const auto& expand = m_look.m_pLook->m_expand;
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_FALSE(expand[0].bHover);
    EXPECT_FALSE(expand[0].bPushed);
    RECT rc;
    ASSERT_TRUE(p->GetExpandButtonRect(rc));
    MoveMouseTo(ClientCenterOnScreen(p, rc));
    Pump();
    ASSERT_TRUE(p->IsExpandPending());
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_TRUE(expand[0].bHover);
    EXPECT_TRUE(expand[0].bPushed);
    // Away from it, it is plain again.
    MoveMouseTo(POINT{1200, 1000});
    Pump();
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_FALSE(expand[0].bHover);
}
