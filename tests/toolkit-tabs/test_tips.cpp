// The tab window's tips in the popup menus' shared tip window: an item's tip text and a
// strip button's name come up for their rectangles on the screen, as rectangle tips.
#include "TabTestSupport.h"
#include "SharedTipSupport.h"
#include "MouseMover.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <cstdlib>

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
    // The client area as the screen shows it after a full repaint, written beside the test
    // program.
    std::vector<COLORREF> ClientPixels(const char* strShot)
    {
        CRect rcClient;
        m_tab.GetClientRect(&rcClient);
        m_tab.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_tab.GetSafeHwnd(), rcClient);
        telvtest::WriteBmpFile(px, rcClient.Width(), rcClient.Height(), telvtest::BesideTestProgram(strShot));
        return px;
    }
    COLORREF PixelOf(const std::vector<COLORREF>& px, int x, int y) const
    {
        CRect rcClient;
        m_tab.GetClientRect(&rcClient);
        if (x < 0 || y < 0 || x >= rcClient.Width() || y >= rcClient.Height()
            || px.size() != static_cast<size_t>(rcClient.Width()) * static_cast<size_t>(rcClient.Height()))
            return CLR_INVALID;
        return px[static_cast<size_t>(y) * static_cast<size_t>(rcClient.Width()) + static_cast<size_t>(x)];
    }
    // The bounding box of the rightmost group of pixels in the colour (columns with a gap of
    // three or more columns between them belong to different groups).
    CRect RightmostGlyph(const std::vector<COLORREF>& px, COLORREF clr) const
    {
        CRect rcClient;
        m_tab.GetClientRect(&rcClient);
        CRect rc;
        bool bAny = false;
        int nGap = 0;
        for (int x = rcClient.Width() - 1; x >= 0 && nGap < 3; --x) {
            bool bColumn = false;
            for (int y = 0; y < rcClient.Height(); ++y) {
                if (PixelOf(px, x, y) != clr)
                    continue;
                bColumn = true;
                if (!bAny)
                    rc.SetRect(x, y, x + 1, y + 1);
                bAny = true;
                rc.left = std::min(rc.left, static_cast<LONG>(x));
                rc.top = std::min(rc.top, static_cast<LONG>(y));
                rc.bottom = std::max(rc.bottom, static_cast<LONG>(y + 1));
            }
            if (bColumn)
                nGap = 0;
            else if (bAny)
                ++nGap;
        }
        return rc;
    }
    // The bounding box of the pixels that the hover changed.
    CRect HoverFrame(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after) const
    {
        CRect rcClient;
        m_tab.GetClientRect(&rcClient);
        CRect rc;
        bool bAny = false;
        for (int y = 0; y < rcClient.Height(); ++y)
            for (int x = 0; x < rcClient.Width(); ++x) {
                if (PixelOf(before, x, y) == PixelOf(after, x, y))
                    continue;
                if (!bAny)
                    rc.SetRect(x, y, x + 1, y + 1);
                bAny = true;
                rc.left = std::min(rc.left, static_cast<LONG>(x));
                rc.right = std::max(rc.right, static_cast<LONG>(x + 1));
                rc.top = std::min(rc.top, static_cast<LONG>(y));
                rc.bottom = std::max(rc.bottom, static_cast<LONG>(y + 1));
            }
        return rc;
    }
};

} // namespace

TEST_F(TabTips, ItemTipsAndButtonNamesShowInTheSharedTipWindow)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_HELP | __ETWS_ENABLED_BTN_HELP, 400, 60);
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

    // The help button, read from the screen. Without the mouse over it the base look draws
    // its glyph in the button-text colour and no frame: it is visible unhovered.
    const std::vector<COLORREF> before = ClientPixels("toolkit_tabs_tip_help_unhovered.bmp");
    const CRect rcGlyph = RightmostGlyph(before, ::GetSysColor(COLOR_BTNTEXT));
    ASSERT_FALSE(rcGlyph.IsRectEmpty());
    // Under the mouse it is framed: highlight on the top and left, dark shadow on the bottom
    // and right, around the button's rectangle.
    ASSERT_TRUE(HoverAt(rcGlyph.CenterPoint(),
                        [](const CString& s) { return !s.IsEmpty() && s != "Zweite Seite"; }));
    const std::vector<COLORREF> after = ClientPixels("toolkit_tabs_tip_help_hovered.bmp");
    const CRect rcFrame = HoverFrame(before, after);
    ASSERT_FALSE(rcFrame.IsRectEmpty());
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PixelOf(after, rcFrame.left, rcFrame.top));
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), PixelOf(after, rcFrame.right - 1, rcFrame.bottom - 1));
    EXPECT_NE(PixelOf(after, rcFrame.left, rcFrame.top), PixelOf(before, rcFrame.left, rcFrame.top));
    // The glyph is centred in the frame.
    EXPECT_TRUE(rcFrame.left < rcGlyph.left && rcGlyph.right < rcFrame.right && rcFrame.top < rcGlyph.top
                && rcGlyph.bottom < rcFrame.bottom);
    EXPECT_LE(std::abs((rcGlyph.left - rcFrame.left) - (rcFrame.right - rcGlyph.right)), 1);
    EXPECT_LE(std::abs((rcGlyph.top - rcFrame.top) - (rcFrame.bottom - rcGlyph.bottom)), 1);
    // The tip is the button's name for the framed rectangle on the screen, and that is the
    // rectangle the tab window reports for its help button.
    EXPECT_EQ(ScreenRect(rcFrame), CRect(SharedTip().GetTarget()));
    EXPECT_EQ(rcFrame, m_tab.GetButtonRect(__ETWH_BUTTON_HELP));
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
}
