// Scrolling the grid base window on one axis: a step whose page size changes on the way, and the
// large-count paths where every column or row has the default extent (positions, ranges and
// scrolling into view worked out from the count, with extent queries only for what is shown).
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Extents of the tested axis set by the test (the default extent past the list) and a count
// of the extent queries on that axis; the other axis answers its default extent uncounted.
class GridScrollWnd : public CExtGridBaseWnd
{
public:
    bool m_bColumns = true;
    std::vector<INT> m_extents;
    mutable LONG m_nQueries = 0;

    INT ColumnExtentGet(LONG nColNo, INT& nBefore, INT& nAfter) const override
    {
        return Extent(true, nColNo, nBefore, nAfter);
    }
    INT RowExtentGet(LONG nRowNo, INT& nBefore, INT& nAfter) const override
    {
        return Extent(false, nRowNo, nBefore, nAfter);
    }

private:
    INT Extent(bool bColumns, LONG nNo, INT& nBefore, INT& nAfter) const
    {
        nBefore = nAfter = 0;
        const INT nDefault = bColumns ? DefaultColumnWidthGet() : DefaultRowHeightGet();
        if (bColumns != m_bColumns)
            return nDefault;
        ++m_nQueries;
        return nNo >= 0 && nNo < (LONG)m_extents.size() ? m_extents[(size_t)nNo] : nDefault;
    }
};

LONG GridAxisPos(const CExtGridBaseWnd& grid, bool bColumns)
{
    const POINT pt = grid.GetScrollPosPt();
    return bColumns ? pt.x : pt.y;
}

LONG GridDataExtent(const CExtGridBaseWnd& grid, bool bColumns)
{
    RECT rc;
    grid.QueryClientRect(rc);
    return bColumns ? rc.right - rc.left : rc.bottom - rc.top;
}

// Sizes the grid so that its client area is cxClient x cyClient with the bars it shows.
bool GridSizeClient(CExtGridBaseWnd& grid, int cxClient, int cyClient)
{
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        grid.RecalcScrollLayout();
        RECT rcWnd, rcClient;
        grid.GetWindowRect(&rcWnd);
        grid.GetClientRect(&rcClient);
        if (rcClient.right == cxClient && rcClient.bottom == cyClient)
            return true;
        grid.SetWindowPos(nullptr, 0, 0, cxClient + (rcWnd.right - rcWnd.left) - rcClient.right,
                          cyClient + (rcWnd.bottom - rcWnd.top) - rcClient.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    grid.RecalcScrollLayout();
    RECT rcClient;
    grid.GetClientRect(&rcClient);
    return rcClient.right == cxClient && rcClient.bottom == cyClient;
}

} // namespace

// Item scrolling over unequal extents: the page (whole items from the position on, counted back
// from the end where the forward count runs off it) differs from one position to the next. A step
// that changes it lays the window out again and scrolls the rest of the delta that the new limit
// allows. Data area 200 wide (columns) or 80 high (rows); positions worked out by hand:
// - 6 x 50 then 4 x 150, area 200: at 0 the page is 3 (150 < 200, 200 is not), limit 10 - 3 = 7;
//   at 7 the page is 1 (150, then 300), limit 9, so +9 ends on 9; back by 7 to 2 (page 3 again,
//   limit 7) leaves nothing over.
// - 4 x 150 then 6 x 50: at 0 the page is 1, limit 9; at 9 the count runs back over 50, 50, 50
//   (200 is not below 200): page 3, limit 7, so the position comes back to 7.
// - rows 6 x 20 then 4 x 60, area 80: at 0 the page is 3, limit 7; at 7 the page is 1, limit 9.
// - equal extents never change the page: a plain step.
TEST(GridBaseScrolling, AStepThatChangesThePageScrollsTheRestOnTheNewLimit)
{
    struct Step
    {
        int nDelta;
        LONG nPos;   // position after the step
        int nLimit;  // the bar's limit after the step: the count less the page there
    };
    struct Case
    {
        const char* name;
        bool bColumns;
        std::vector<INT> extents;
        std::vector<Step> steps;
    };
    const std::vector<INT> narrowThenWide = {50, 50, 50, 50, 50, 50, 150, 150, 150, 150};
    const std::vector<INT> wideThenNarrow = {150, 150, 150, 150, 50, 50, 50, 50, 50, 50};
    const std::vector<INT> rowsLowThenHigh = {20, 20, 20, 20, 20, 20, 60, 60, 60, 60};
    const Case cases[] = {
        {"columns narrow then wide: the page shrinks, the rest is scrolled", true, narrowThenWide,
         {{9, 9, 9}, {-7, 2, 7}}},
        {"columns wide then narrow: the page grows, the position comes back", true, wideThenNarrow,
         {{9, 7, 7}}},
        {"rows low then high: the page shrinks, the rest is scrolled", false, rowsLowThenHigh, {{9, 9, 9}}},
        {"equal columns: one step", true, std::vector<INT>(10, 50), {{3, 3, 7}, {9, 7, 7}}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridScrollWnd grid;
        grid.m_bColumns = c.bColumns;
        grid.m_extents = c.extents;
        // Items on the tested axis, no scrolling on the other.
        const DWORD dwStyle = c.bColumns ? 0x02 : 0x08;
        ASSERT_TRUE(host.OpenWith(grid, 300, 300, dwStyle, c.bColumns ? WS_HSCROLL : WS_VSCROLL));
        grid.ColumnCountSet(c.bColumns ? 10 : 3, false);
        grid.RowCountSet(c.bColumns ? 3 : 10, false);
        ASSERT_TRUE(GridSizeClient(grid, c.bColumns ? 200 : 150, c.bColumns ? 100 : 80));
        ASSERT_EQ(c.bColumns ? 200 : 80, GridDataExtent(grid, c.bColumns));
        ASSERT_EQ(0, GridAxisPos(grid, c.bColumns));
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(s.nDelta);
            EXPECT_TRUE(grid.ScrollBy(c.bColumns ? s.nDelta : 0, c.bColumns ? 0 : s.nDelta));
            EXPECT_EQ(s.nPos, GridAxisPos(grid, c.bColumns));
            EXPECT_EQ(s.nLimit, grid.GetScrollLimit(c.bColumns ? SB_HORZ : SB_VERT));
            EXPECT_EQ(0, GridAxisPos(grid, !c.bColumns)); // the other axis stays
        }
    }
}
