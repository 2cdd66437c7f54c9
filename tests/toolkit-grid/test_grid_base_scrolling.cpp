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

// A million columns or rows, two of them frozen at the start, the view scrolled to item 900,000
// (pixel scrolling 7 pixels into it). With the uniform-extent bit the visible range, the offsets,
// a cell's rectangle, the hit test, the page, a paint and scrolling into view ask for the extents
// of the items in view only; without the bit the same answers come from walking equal extents.
// Scrolling into view past the last item follows the rules of each path: equal extents make the
// first item shown start on an item boundary (rows one pixel or row further), walked extents end
// the item asked for at the area's far edge (item scrolling: as many whole items as fit).
TEST(GridBaseScrolling, EqualExtentsAreComputedNotWalked)
{
    const LONG I = 900000, T = 900020;
    struct Case
    {
        const char* name;
        bool bColumns;
        int nMode;       // 1 pixels, 2 items
        int nExtent;     // every item's extent
        int nArea;       // the data area along the axis
        LONG nPos;       // the position that shows item I first
        LONG nOrigin;    // where item I begins, from the data area's start
        LONG nLast;      // the last item in view
        LONG nOffset;    // the offset of item I + 3
        LONG nPage;      // items per page (item scrolling)
        LONG nPastUniform, nPastWalked; // position after scrolling item T into view
        LONG nBefore;    // position after scrolling item I + 2 into view from there
    };
    const Case cases[] = {
        // 899,998 x 64 + 7; 307 / 64 = 4 more; 900,001 x 64; (T + 1 - 4 - 2) x 64 and
        // (T + 1 - 2) x 64 - 300; 900,000 x 64
        {"columns by pixels", true, 1, 64, 300, 57599879, -7, I + 4, 57600064, 0, 57600960, 57600916, 57600000},
        // 899,998 x 20 + 7; 217 / 20 = 10 more; (T + 1 - 10 - 2) x 20 + 1 and (T + 1 - 2) x 20 - 210
        {"rows by pixels", false, 1, 20, 210, 17999967, -7, I + 10, 18000020, 0, 18000181, 18000170, 18000000},
        // 4 whole columns below 300; T - 3 first shown (4 x 64 = 256 fit, 320 do not)
        {"columns by items", true, 2, 64, 300, 899998, 0, I + 4, 57600064, 4, 900015, 900015, 900000},
        // 10 whole rows below 210; rows: T + 1 - 10 - 2 + 1, walked T - 9 first shown (200 fit)
        {"rows by items", false, 2, 20, 210, 899998, 0, I + 10, 18000020, 10, 900010, 900009, 900000},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
        for (const bool bUniform : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (bUniform ? ", uniform" : ", walked"));
            const bool C = c.bColumns;
            gridtest::Host host;
            GridScrollWnd grid;
            grid.m_bColumns = C;
            const DWORD dwUniform = C ? CExtGridBaseWnd::GBS_UNIFORM_WIDTH : CExtGridBaseWnd::GBS_UNIFORM_HEIGHT;
            const DWORD dwStyle = (DWORD)(C ? c.nMode : c.nMode << 2) | (bUniform ? dwUniform : 0u);
            ASSERT_TRUE(host.OpenWith(grid, 400, 300, dwStyle, C ? WS_HSCROLL : WS_VSCROLL));
            if (C)
            {
                grid.DefaultColumnWidthSet(c.nExtent, false);
                grid.ColumnCountSet(1000000, false);
                grid.FrozenColumnCountLeftSet(2, false);
                grid.RowCountSet(3, false);
            }
            else
            {
                grid.DefaultRowHeightSet(c.nExtent, false);
                grid.RowCountSet(1000000, false);
                grid.FrozenRowCountTopSet(2, false);
                grid.ColumnCountSet(3, false);
            }
            const int nClient = c.nArea + 2 * c.nExtent; // the two frozen items take their room
            ASSERT_TRUE(GridSizeClient(grid, C ? nClient : 250, C ? 100 : nClient));
            ASSERT_EQ(c.nArea, GridDataExtent(grid, C));
            RECT rcData;
            grid.QueryClientRect(rcData);
            const LONG nAreaStart = C ? rcData.left : rcData.top;
            ASSERT_EQ(2 * c.nExtent, nAreaStart);
            ASSERT_TRUE(grid.CExtScrollWnd::ScrollBy(C ? c.nPos : 0, C ? 0 : c.nPos, true));
            ASSERT_EQ(c.nPos, GridAxisPos(grid, C));

            // What the items in view may cost: each of them and a few more around (scrolling
            // into view measures the page before and after the step, and the walk back). Item
            // scrolling counts from the position, so there the walked extents cost no more,
            // apart from offsets, which are measured from the first item.
            const LONG nInView = c.nLast - I + 1;
            auto fnCheckCost = [&](const char* op, LONG nBound, bool bSumFromTheStart = false) {
                if (bUniform || (c.nMode == 2 && !bSumFromTheStart))
                {
                    EXPECT_LE(grid.m_nQueries, nBound) << op;
                }
                grid.m_nQueries = 0;
            };
            grid.m_nQueries = 0;

            LONG nFirst = 0, nLast = -1, nOrigin = 0;
            if (C)
                grid.VisibleColumnRangeGet(nFirst, nLast, nOrigin);
            else
                grid.VisibleRowRangeGet(nFirst, nLast, nOrigin);
            EXPECT_EQ(I, nFirst);
            EXPECT_EQ(c.nLast, nLast);
            EXPECT_EQ(nAreaStart + c.nOrigin, nOrigin);
            fnCheckCost("visible range", nInView + 4);

            EXPECT_EQ(c.nOffset, C ? grid.ColumnOffsetGet(I + 3) : grid.RowOffsetGet(I + 3));
            fnCheckCost("offset", 4, true);

            RECT rcWhole, rcCell;
            ASSERT_TRUE(grid.CellRectGet(C ? I + 3 : 0, C ? 0 : I + 3, 0, 0, rcWhole, rcCell));
            const LONG nCellStart = nAreaStart + c.nOrigin + 3 * c.nExtent;
            EXPECT_EQ(nCellStart, C ? rcWhole.left : rcWhole.top);
            EXPECT_EQ(nCellStart + c.nExtent, C ? rcWhole.right : rcWhole.bottom);
            fnCheckCost("cell rectangle", nInView + 8);

            CExtGridHitTestRecord ht(C ? POINT{nCellStart + 5, 5} : POINT{5, nCellStart + 5});
            grid.HitTest(ht);
            EXPECT_TRUE(ht.IsInnerCell());
            EXPECT_EQ(I + 3, C ? ht.m_nColNo : ht.m_nRowNo);
            fnCheckCost("hit test", 2 * nInView + 8);

            if (c.nMode == 2)
            {
                for (const int nDirection : {1, -1})
                {
                    const SIZE sz = grid.PageInItemsGet(nDirection);
                    EXPECT_EQ(c.nPage, C ? sz.cx : sz.cy) << nDirection;
                }
                fnCheckCost("pages", 2 * (nInView + 2));
            }

            // A paint measures each shown cell (three across the other axis, the frozen ones
            // too) a few times over.
            grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            fnCheckCost("paint", 3 * 3 * (nInView + 2) + 16);

            EXPECT_TRUE(C ? grid.EnsureVisibleColumn(T, false) : grid.EnsureVisibleRow(T, false));
            EXPECT_EQ(bUniform ? c.nPastUniform : c.nPastWalked, GridAxisPos(grid, C));
            fnCheckCost("into view past the last", 6 * (nInView + 2));
            // Item T is whole in the data area.
            ASSERT_TRUE(grid.CellRectGet(C ? T : 0, C ? 0 : T, 0, 0, rcWhole, rcCell));
            EXPECT_GE(C ? rcWhole.left : rcWhole.top, nAreaStart);
            EXPECT_LE(C ? rcWhole.right : rcWhole.bottom, nAreaStart + c.nArea);
            grid.m_nQueries = 0;

            EXPECT_TRUE(C ? grid.EnsureVisibleColumn(I + 2, false) : grid.EnsureVisibleRow(I + 2, false));
            EXPECT_EQ(c.nBefore, GridAxisPos(grid, C));
            fnCheckCost("into view before the first", 6 * (nInView + 2));
            // Item I + 2 begins at the data area's start.
            ASSERT_TRUE(grid.CellRectGet(C ? I + 2 : 0, C ? 0 : I + 2, 0, 0, rcWhole, rcCell));
            EXPECT_EQ(nAreaStart, C ? rcWhole.left : rcWhole.top);
        }
}
