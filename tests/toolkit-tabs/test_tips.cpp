// The tab window's tips in the popup menus' shared tip window: an item's tip text and a
// strip button's name come up for their rectangles on the screen, as rectangle tips.
#include "TabTestSupport.h"
#include "SharedTipSupport.h"
#include "MouseMover.h"
#include "ScreenCapture.h"

using tabtest::TabFixture;
using tiptest::SharedTip;

namespace {

class TabTips : public TabFixture
{
protected:
    tiptest::SharedTipScope m_tipScope;

    // The real mouse to the point; true once the tip window was given a text the condition
    // accepts (the sign that the move arrived).
    template <class TCondition>
    bool HoverAt(CPoint ptClient, TCondition textArrived)
    {
        CPoint ptScreen = ptClient;
        m_tab.ClientToScreen(&ptScreen);
        telvtest::MoveMouse(ptScreen);
        return telvtest::PumpUntil([&] { return textArrived(SharedTip().GetText()); }, 5000);
    }
    // Item nIndex of a top strip as the screen shows it, in client coordinates: the base look
    // closes every item with a light line down its last column, so an item runs from the
    // column after the previous item's line through its own line; it starts 2 pixels below
    // the window's top (the strip's margin across the items) and ends where the strip's face
    // gives way to the client area under it.
    CRect DrawnItemRect(int nIndex)
    {
        CRect rcClient;
        m_tab.GetClientRect(&rcClient);
        m_tab.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_tab.GetSafeHwnd(), rcClient);
        const int cx = rcClient.Width(), cy = rcClient.Height();
        if (px.size() != static_cast<size_t>(cx) * static_cast<size_t>(cy))
            return CRect();
        telvtest::WriteBmpFile(px, cx, cy, telvtest::BesideTestProgram("toolkit_tabs_tip_strip.bmp"));
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * cx + x]; };
        const COLORREF face = at(1, 1);
        int nBottom = 1;
        while (nBottom < cy && at(1, nBottom) == face)
            ++nBottom;
        // Columns that are not the face from a third to two thirds of the strip's height:
        // the item lines (the texts have gaps in every column).
        std::vector<int> lines;
        for (int x = 0; x < cx; ++x) {
            bool bLine = true;
            for (int y = nBottom / 3; y <= nBottom * 2 / 3 && bLine; ++y)
                bLine = at(x, y) != face;
            if (bLine)
                lines.push_back(x);
        }
        if (nIndex < 1 || static_cast<size_t>(nIndex) >= lines.size())
            return CRect();
        return CRect(lines[nIndex - 1] + 1, 2, lines[nIndex] + 1, nBottom);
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

    // Where item 1 is drawn, read from the screen before any tip can cover the strip.
    const CRect rcDrawn = DrawnItemRect(1);
    ASSERT_FALSE(rcDrawn.IsRectEmpty());

    ASSERT_TRUE(HoverAt(ItemCenter(1), [](const CString& s) { return s == "Zweite Seite"; }));
    EXPECT_EQ(6, SharedTip().GetTipKind());
    // The item's rectangle on the screen, 4 pixels wider on every side.
    CRect rcItem = ScreenRect(rcDrawn);
    rcItem.InflateRect(4, 4);
    EXPECT_EQ(rcItem, CRect(SharedTip().GetTarget()));
    EXPECT_EQ(m_tab.GetSafeHwnd(), SharedTip().GetOwnerWnd());
    EXPECT_TRUE(tiptest::WaitForSharedTip());
    // The tool-tip control is not used for it.
    if (m_tab.GetToolTipCtrl().GetSafeHwnd() != nullptr) {
        EXPECT_EQ(0, m_tab.GetToolTipCtrl().GetToolCount());
    }

    // The help button: its name (the toolkit's string, "Help" without the toolkit's texts).
    const CRect rcHelp = m_tab.GetButtonRect(__ETWH_BUTTON_HELP);
    ASSERT_FALSE(rcHelp.IsRectEmpty());
    ASSERT_TRUE(HoverAt(rcHelp.CenterPoint(),
                        [](const CString& s) { return !s.IsEmpty() && s != "Zweite Seite"; }));
    EXPECT_EQ(ScreenRect(rcHelp), CRect(SharedTip().GetTarget()));
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
}
