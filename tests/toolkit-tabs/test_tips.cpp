// The tab window's tips in the popup menus' shared tip window: an item's tip text and a
// strip button's name come up for their rectangles on the screen, as rectangle tips.
#include "TabTestSupport.h"
#include "SharedTipSupport.h"

using tabtest::TabFixture;
using tiptest::SharedTip;

namespace {

class TabTips : public TabFixture
{
protected:
    tiptest::SharedTipScope m_tipScope;

    void HoverAt(CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        m_tab.ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        Send(WM_MOUSEMOVE, ptClient);
    }
    CRect ScreenRect(CRect rc) const
    {
        m_tab.ClientToScreen(&rc);
        return rc;
    }
};

} // namespace

TEST_F(TabTips, ItemTipsAndButtonNamesShowInTheSharedTipWindow)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_HELP, 400, 60);
    AddItems(3);
    m_tab.GetItemAt(1)->TooltipTextSet("Zweite Seite");
    Layout();
    ::SetForegroundWindow(m_host.GetSafeHwnd());
    ::SetActiveWindow(m_host.GetSafeHwnd());
    ASSERT_EQ(&SharedTip(), m_tab.GetMenuTipWnd());
    // The items area begins inside the strip: an item's own rectangle is not where it is drawn.
    ASSERT_GT(m_tab.GetItemsArea().left, 0);

    HoverAt(ItemCenter(1));
    EXPECT_EQ(CString("Zweite Seite"), SharedTip().GetText());
    EXPECT_EQ(6, SharedTip().GetTipKind());
    // The item's rectangle on the screen, 4 pixels wider on every side.
    CRect rcItem = ScreenRect(m_tab.GetItemClientRect(1));
    rcItem.InflateRect(4, 4);
    EXPECT_EQ(rcItem, CRect(SharedTip().GetTarget()));
    EXPECT_EQ(m_tab.GetSafeHwnd(), SharedTip().GetOwnerWnd());
    EXPECT_TRUE(tiptest::WaitForSharedTip());
    // The tool-tip control is not used for it.
    if (m_tab.GetToolTipCtrl().GetSafeHwnd() != nullptr)
        EXPECT_EQ(0, m_tab.GetToolTipCtrl().GetToolCount());

    // The help button: its name (the toolkit's string, "Help" without the toolkit's texts).
    const CRect rcHelp = m_tab.GetButtonRect(__ETWH_BUTTON_HELP);
    ASSERT_FALSE(rcHelp.IsRectEmpty());
    HoverAt(rcHelp.CenterPoint());
    EXPECT_FALSE(SharedTip().GetText().IsEmpty());
    EXPECT_NE(CString("Zweite Seite"), SharedTip().GetText());
    EXPECT_EQ(ScreenRect(rcHelp), CRect(SharedTip().GetTarget()));
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
}
