// The header filter menu's sort commands chosen with the mouse where the grid sorts by more than
// one rule, on a header in an outer column (it sorts the columns by its row), and with a grid
// that takes the sort request itself; and the filter cell's own sizes: the wider filter button,
// its layout, the cell's extent and the value list's smallest size.
#include "CellGridHost.h"
#include "FilterGridFill.h"
#include "FilterMenuScript.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// Writes down the sort requests it hears and, when asked to, takes them itself.
class SortMenuGrid : public CExtGridWnd
{
public:
    bool m_bTakeSort = false;
    std::vector<std::string> m_requests;
    std::atomic<int> m_nRequests{0};
    bool OnHeaderSortRequest(LONG nIndex, bool bColumns, bool bAscending, bool bMultiLevel) override
    {
        m_requests.push_back(std::to_string(nIndex) + (bColumns ? " columns" : " rows")
                             + (bAscending ? " ascending" : " descending") + (bMultiLevel ? " multi" : " single"));
        ++m_nRequests;
        return m_bTakeSort || CExtGridWnd::OnHeaderSortRequest(nIndex, bColumns, bAscending, bMultiLevel);
    }
    // The rules of an axis' order, as "2+ 0-" (index, + ascending, - descending).
    std::string OrderText(bool bColumns)
    {
        CExtGridDataSortOrder order;
        if (!GetSortOrder(bColumns, order))
            return "(none)";
        std::string s;
        for (INT i = 0; i < order.GetCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(order.GetAt(i).m_nRowColNo)
                 + (order.GetAt(i).m_bAscending ? "+" : "-");
        return s;
    }
    // Row r's texts of the two inner columns.
    std::string RowText(LONG nRow)
    {
        std::string s;
        for (LONG c = 0; c < 2; ++c)
        {
            CString str;
            GetCell(c, nRow)->TextGet(str);
            s += (LPCSTR)str;
        }
        return s;
    }
};
// A 400 x 200 grid of 90 x 22 cells filled as the filter tests fill it: column 0's filter
// header, or null.
CExtGridCellHeaderFilter* SortMenuGridOpen(CExtGridWnd& grid, CWnd& host)
{
    if (!grid.Create(&host, CRect(0, 0, 400, 200), 9, 0, WS_CHILD | WS_VISIBLE))
        return nullptr;
    grid.DefaultColumnWidthSet(90, false);
    grid.DefaultRowHeightSet(22, false);
    return FilterGridFill(grid);
}
} // namespace

// Column 0 reads "b a c a", column 1 "q p p q" (rows 0-3), under column 0's filter header in the
// top outer row; a left outer column holds a filter header in row 1 ("a p"). The case may sort
// first through the grid, then picks a sort command in the header's menu.
TEST(GridCellFilterMenuSortCommands, LevelsOuterColumnsAndTheGridsOwnSortTable)
{
    struct Case
    {
        const char* szWhat;
        bool bRowHeader;        // the header in the left outer column (row 1), else column 0's
        DWORD dwGridStyle;      // multi-level bits 0x200000 (rows) / 0x400000 (columns)
        bool bPresort;          // sorted first by column 1 (rows) or by row 0 (columns), ascending
        UINT nCmdID;
        bool bTakeSort;
        const char* szRequest;
        const char* szOrder;    // the order of the sorted axis afterwards
        const char* szColumn0;  // column 0 top down afterwards; null: as before the menu
        const char* szRow1;     // row 1 afterwards, when the columns sort
    };
    const UINT kAsc = CExtGridCellHeaderFilter::ID_SORT_ASCENDING, kDesc = CExtGridCellHeaderFilter::ID_SORT_DESCENDING;
    const Case cases[] = {
        {"rows, one level: the rule replaces the order", false, 0, true, kAsc, false, "0 rows ascending single", "0+",
         "aabc", nullptr},
        {"rows, multi-level: the rule joins the order", false, 0x200000, true, kAsc, false,
         "0 rows ascending multi", "1+ 0+", "acab", nullptr},
        {"rows, the grid takes the request: nothing sorts", false, 0, true, kDesc, true,
         "0 rows descending single", "1+", nullptr, nullptr},
        {"columns by row 1, descending", true, 0, false, kDesc, false, "1 columns descending single", "1-", nullptr,
         "pa"},
        {"columns, one level after a sort by row 0", true, 0, true, kDesc, false, "1 columns descending single", "1-",
         nullptr, "pa"},
        {"columns, multi-level: row 0 still decides", true, 0x400000, true, kDesc, false,
         "1 columns descending multi", "0+ 1-", nullptr, "ap"},
        {"columns, the grid takes the request", true, 0, false, kAsc, true, "1 columns ascending single", "", nullptr,
         "ap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        PaintManagerScope pm;
        CellGridHost host;
        ASSERT_TRUE(host.Open("GridCellFilterSortTests"));
        SortMenuGrid grid;
        CExtGridCellHeaderFilter* pTop = SortMenuGridOpen(grid, host);
        ASSERT_NE(nullptr, pTop);
        const char* column1[] = {"q", "p", "p", "q"};
        for (LONG r = 0; r < 4; ++r)
            grid.GetCell(1, r)->TextSet(column1[r]);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 90);
        grid.OuterRowHeightSet(true, 0, 22);
        CExtGridCellHeaderFilter* pFilter = pTop;
        LONG nCol = 0, nRow = 0;
        INT nColType = 0, nRowType = -1;
        if (c.bRowHeader)
        {
            pFilter = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter,
                                       grid.GetCell(0, 1, -1, 0, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
            ASSERT_NE(nullptr, pFilter);
            pFilter->TextSet("Row 1");
            nRow = 1;
            nColType = -1;
            nRowType = 0;
        }
        pFilter->ModifyStyle(0x2000000, 0);
        grid.ModifyGridStyle((c.bRowHeader ? 0x2000000 : 0x1000000) | c.dwGridStyle, 0, false);
        if (c.bPresort)
        {
            CExtGridDataSortOrder order;
            order.Add(c.bRowHeader ? 0 : 1, true);
            ASSERT_TRUE(grid.SortBy(c.bRowHeader, order, false, false, false));
        }
        grid.RecalcScrollLayout();
        grid.Invalidate();
        grid.UpdateWindow();
        grid.m_bTakeSort = c.bTakeSort;
        const std::string strColumn0Before = FilterGridColumn0(grid);
        POINT ptButton = {};
        ASSERT_TRUE(FilterButtonPoint(grid, nCol, nRow, nColType, nRowType, ptButton));
        ASSERT_TRUE(CellInputRun(
            [&] {
                POINT ptItem = {};
                return FilterMenuClick(ptButton)
                       && CellInputWaitFor([&] { return FilterMenuItemShown(c.nCmdID, ptItem); })
                       && FilterMenuClick(ptItem) && CellInputWaitFor([] { return FilterMenuClosed(); })
                       && CellInputWaitFor([&] { return grid.m_nRequests > 0; });
            },
            grid.GetSafeHwnd()))
            << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(std::vector<std::string>{c.szRequest}, grid.m_requests);
        EXPECT_EQ(c.szOrder, grid.OrderText(c.bRowHeader));
        if (c.bRowHeader)
            EXPECT_EQ(c.szRow1, grid.RowText(1));
        else
            EXPECT_EQ(c.szColumn0 != nullptr ? c.szColumn0 : strColumn0Before, FilterGridColumn0(grid));
    }
}

namespace
{
// Answers the value list's smallest size when given one.
class MinSizeGrid : public CExtGridWnd
{
public:
    CSize m_sizeAnswer{-1, -1};
    CSize OnGridCellPopupListBoxQueryMinSize(CExtGridCell& cell, CExtGridCellPopupTrack& track,
                                             CExtPopupListBoxMenuWnd* pPopup) override
    {
        if (m_sizeAnswer.cx != -1 || m_sizeAnswer.cy != -1)
            return m_sizeAnswer;
        return CExtGridWnd::OnGridCellPopupListBoxQueryMinSize(cell, track, pPopup);
    }
};
} // namespace

// The filter button is 6 pixels wider than a drop-down button (the scroll bar's width) and
// none while printing or when the paint flags leave the filter button out; other buttons keep
// their width. Laid out, the filter button loses 3 pixels at its right. Measured for a window,
// the cell is 6 pixels wider than a plain header of the same text. The value list's smallest
// size is the grid's when it gives one, else 150 x 100 with the width no longer tied to the
// cell's.
TEST(GridCellFilterMenuSortCommands, TheFilterCellsSizes)
{
    PaintManagerScope pm;
    CellGridHost host;
    ASSERT_TRUE(host.Open("GridCellFilterSortTests"));
    MinSizeGrid grid;
    CExtGridCellHeaderFilter* pFilter = SortMenuGridOpen(grid, host);
    ASSERT_NE(nullptr, pFilter);
    pFilter->ModifyStyle(0x2000000 | 0x8000000, 0); // drop-down and ellipsis shown
    const int nBar = ::GetSystemMetrics(SM_CXVSCROLL);
    CClientDC dc(&grid);

    struct Width
    {
        const char* szWhat;
        DWORD dwGridButtons; // 0x80: buttons always shown
        INT nType;           // 1 drop-down, 0 ellipsis
        DWORD dwPaintFlags;
        int nWidth;
    };
    const Width widths[] = {
        {"filter button", 0x80, 1, 0, nBar + 6},
        {"ellipsis", 0x80, 0, 0, nBar},
        {"filter button left out", 0x80, 1, 0x40000, 0},
        {"ellipsis while the filter button is left out", 0x80, 0, 0x40000, nBar},
        {"filter button while printing", 0x80, 1, 0x1C00, 0},
        {"ellipsis while printing", 0x80, 0, 0x1C00, 0},
        {"buttons not shown by the grid: no 6 pixels", 0, 1, 0, 0},
    };
    for (const Width& w : widths)
    {
        grid.ModifyGridStyle(w.dwGridButtons, 0x1FF80 & ~w.dwGridButtons, false);
        EXPECT_EQ(w.nWidth, pFilter->MeasureButtonWidth(w.nType, grid, dc, 0, 0, 0, 0, 0, -1, 0, w.dwPaintFlags))
            << w.szWhat;
    }

    // The layout of a 100 x 22 cell with a 30-pixel filter button.
    CExtGridCell::PART_SIZES sizes = {};
    sizes.m_nDropDownWidth = 30;
    struct Layout
    {
        const char* szWhat;
        DWORD dwPaintFlags;
        LONG nRightCut;
    };
    CExtGridCell::PART_RECTS left = {}, kept = {};
    left.m_rcContent = kept.m_rcContent = RECT{0, 0, 100, 22};
    pFilter->CalcLayout(pFilter->GetStyle(), pFilter->GetStyleEx(), kept, sizes, grid, dc, 0, 0, 0, 0, 0, -1, 0,
                        0x40000);
    pFilter->CalcLayout(pFilter->GetStyle(), pFilter->GetStyleEx(), left, sizes, grid, dc, 0, 0, 0, 0, 0, -1, 0, 0);
    ASSERT_FALSE(::IsRectEmpty(&kept.m_rcDropDown));
    EXPECT_EQ(30, kept.m_rcDropDown.right - kept.m_rcDropDown.left) << "left out: the base layout as it is";
    EXPECT_EQ(kept.m_rcDropDown.left, left.m_rcDropDown.left);
    EXPECT_EQ(kept.m_rcDropDown.right - 3, left.m_rcDropDown.right);
    EXPECT_EQ(kept.m_rcDropDown.top, left.m_rcDropDown.top);
    EXPECT_EQ(kept.m_rcDropDown.bottom, left.m_rcDropDown.bottom);

    // The extent, with no button shown so only the 6 pixels differ.
    grid.ModifyGridStyle(0, 0x1FF80, false);
    CExtGridCellHeader plain;
    plain.TextSet("Name");
    plain.ModifyStyle(pFilter->GetStyle(), ~pFilter->GetStyle());
    EXPECT_EQ(plain.MeasureCellExtent(&grid, dc, 0, 0, 0, 0, 0, -1, true) + 6,
              pFilter->MeasureCellExtent(&grid, dc, 0, 0, 0, 0, 0, -1, true));
    EXPECT_EQ(plain.MeasureCellExtent(&grid, dc, 0, 0, 0, 0, 0, -1, false),
              pFilter->MeasureCellExtent(&grid, dc, 0, 0, 0, 0, 0, -1, false));

    // The value list's smallest size.
    const RECT rcCell = {0, 0, 90, 22};
    struct MinSize
    {
        const char* szWhat;
        CSize sizeGrid;
        CSize sizeResult;
        BYTE nFlagsAfter;
    };
    const BYTE kStart = CExtGridCellPopupTrack::WIDTH_FROM_ITEMS | CExtGridCellPopupTrack::HEIGHT_FROM_ITEMS
                        | CExtGridCellPopupTrack::WIDTH_AT_LEAST_CELL | CExtGridCellPopupTrack::WIDTH_AT_MOST_CELL;
    const BYTE kUntied = CExtGridCellPopupTrack::WIDTH_FROM_ITEMS | CExtGridCellPopupTrack::HEIGHT_FROM_ITEMS;
    const MinSize minSizes[] = {
        {"the grid's size", {200, 80}, {200, 80}, kStart},
        {"the grid's zero size", {0, 0}, {0, 0}, kStart},
        {"no size from the grid", {-1, -1}, {150, 100}, kUntied},
        {"a negative height from the grid", {40, -5}, {150, 100}, kUntied},
    };
    for (const MinSize& m : minSizes)
    {
        grid.m_sizeAnswer = m.sizeGrid;
        CExtGridCellPopupTrack track(*pFilter, grid, 1, rcCell, rcCell, 0, 0, 0, 0, 0, -1);
        track.m_nFlags = kStart;
        const CSize size = pFilter->OnPopupListBoxQueryMinSize(track, nullptr);
        EXPECT_EQ(m.sizeResult.cx, size.cx) << m.szWhat;
        EXPECT_EQ(m.sizeResult.cy, size.cy) << m.szWhat;
        EXPECT_EQ((int)m.nFlagsAfter, (int)track.m_nFlags) << m.szWhat;
    }
}
