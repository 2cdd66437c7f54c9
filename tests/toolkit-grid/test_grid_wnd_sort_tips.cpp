// A sort that adds its rule to the grid's order, redrawn at once, takes down what stood over the
// rows it moved: the expanded content of a cell, the grid's own tip and the shared tip.
#include "GridHeaderTestSupport.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

namespace
{
class SortTipsWnd : public CExtGridWnd
{
public:
    CExtPopupMenuTipWnd& OwnTip() { return m_wndTip; }
    CExtContentExpandWnd& Expand() { return m_wndContentExpand; }
    void SharedTipsOn() { m_nTipStyleShared = 1; }
};

bool Shown(CWnd& wnd) { return wnd.GetSafeHwnd() != nullptr && ::IsWindowVisible(wnd.GetSafeHwnd()) != FALSE; }
} // namespace

// Each case shows the expanded content over cell (0, 1), the own tip and the shared tip below
// it, then sorts by column 0 with redraw. Only the case that merges into the existing order
// takes them down.
TEST(GridWndSortTips, AMergingSortTakesDownTipsAndExpandedContentTable)
{
    struct Case
    {
        const char* name;
        bool bUpdateExisting;
        bool bShownAfter;
    };
    const Case cases[] = {
        {"merged into the order", true, false},
        {"replacing the order", false, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        SortTipsWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x1000));
        grid.SharedTipsOn();
        ASSERT_TRUE(grid.ColumnInsert(0, 2, false));
        ASSERT_TRUE(grid.RowInsert(0, 3, false));
        const char* const texts[] = {"c", "a", "b"};
        for (LONG r = 0; r < 3; ++r)
            grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(texts[r]);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        ASSERT_TRUE(gridtest::Activate(host));

        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(0, 1, 0, 0, rcWhole, rcCell));
        ASSERT_TRUE(grid.Expand().Activate(rcCell, &grid));
        RECT rcBelow = rcCell;
        ::OffsetRect(&rcBelow, 0, 40);
        grid.ClientToScreen(&rcBelow);
        CExtPopupMenuTipWnd& own = grid.OwnTip();
        own.SetText("Eigener Tipp");
        own.Show(&grid, rcBelow, true);
        CExtPopupMenuTipWnd& shared = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
        ASSERT_EQ(&shared, grid.TipWndGet());
        shared.SetText("Geteilter Tipp");
        shared.Show(&grid, rcBelow, true);
        ASSERT_TRUE(gridtest::Wait([&] { return Shown(grid.Expand()) && Shown(own) && Shown(shared); }));

        ASSERT_TRUE(grid.SortBy(false, gridtest::SortRulesOrder({{0, true}}), c.bUpdateExisting, false, true));
        CString str;
        grid.GetCell(0, 0)->TextGet(str);
        EXPECT_STREQ("a", (LPCSTR)str) << "the rows were sorted";
        // The sort runs to its end before it returns: what it hid is hidden now.
        EXPECT_EQ(c.bShownAfter, Shown(grid.Expand()));
        EXPECT_EQ(c.bShownAfter, Shown(own));
        EXPECT_EQ(c.bShownAfter, Shown(shared));
        shared.Hide();
    }
}
