// Fitting columns and rows to their cells and filling the client width: which cells a fit
// measures, what it stores and when it refuses; the fill's limits; the auto-fit that a header
// cell asks for after a resize or an edit, and after cut, clear and paste.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridCellHeader.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

// A cell with the extents, the weight and the measured width and height the test gives it
// (-1: the cell has no such extent).
class CGridSizingCell : public CGridTestExtentsCell<CExtGridCell>
{
    DECLARE_DYNCREATE(CGridSizingCell)
public:
    explicit CGridSizingCell(CExtGridDataProvider* pProvider = nullptr)
        : CGridTestExtentsCell<CExtGridCell>(pProvider, -1, -1, -1)
    {
    }
    void Assign(const CExtGridCell& other) override
    {
        CGridTestExtentsCell<CExtGridCell>::Assign(other);
        if (const auto* p = DYNAMIC_DOWNCAST(CGridSizingCell, const_cast<CExtGridCell*>(&other)))
        {
            m_nWeight = p->m_nWeight;
            m_nWide = p->m_nWide;
            m_nHigh = p->m_nHigh;
        }
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    // Header cells keep the fill weight as the bits of a double.
    bool ParameterAccess(LONGLONG* pValue, bool bGet) override
    {
        double dWeight = m_nWeight;
        if (bGet)
            std::memcpy(pValue, &dWeight, sizeof(dWeight));
        else
        {
            std::memcpy(&dWeight, pValue, sizeof(dWeight));
            m_nWeight = (INT)dWeight;
        }
        return true;
    }
    INT MeasureCellExtent(CExtGridBaseWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT, bool bHorizontal) const override
    {
        return bHorizontal ? m_nWide : m_nHigh;
    }

    INT m_nWeight = 0, m_nWide = 0, m_nHigh = 0;
};
IMPLEMENT_DYNCREATE(CGridSizingCell, CExtGridCell)

namespace
{
// Counts its refreshes; the measuring hook adds m_nHookAdd to each measured width.
class GridSizingWnd : public CExtGridWnd
{
public:
    int m_nRefreshes = 0;
    INT m_nHookAdd = 0;
    void Refresh() override
    {
        ++m_nRefreshes;
        CExtGridWnd::Refresh();
    }
    void OnColumnCellMeasured(INT& nExtent, CExtGridCell*, LONG, LONG, INT, INT) override { nExtent += m_nHookAdd; }
    CGridSizingCell* Cell(LONG nColNo, LONG nRowNo, INT nColType = 0, INT nRowType = 0)
    {
        return DYNAMIC_DOWNCAST(CGridSizingCell,
                                GetCell(nColNo, nRowNo, nColType, nRowType, RUNTIME_CLASS(CGridSizingCell)));
    }
    // The width cells of the columns: the top outer row's.
    CGridSizingCell* Header(LONG nColNo) { return Cell(nColNo, 0, 0, -1); }
    // The height cells of the rows: the left outer column's.
    CGridSizingCell* RowHeader(LONG nRowNo) { return Cell(0, nRowNo, -1, 0); }
};

// nCols x nRows data cells under one top outer row and beside one left outer column; every
// column's header 50 wide (limits 10 to 200), every row's header 20 high (limits 5 to 100).
void SizingShape(GridSizingWnd& grid, LONG nCols, LONG nRows)
{
    grid.OuterRowCountTopSet(1, false);
    grid.OuterColumnCountLeftSet(1, false);
    grid.ColumnInsert(-1, nCols, false);
    grid.RowInsert(-1, nRows, false);
    for (LONG c = 0; c < nCols; ++c)
    {
        CGridSizingCell* p = grid.Header(c);
        p->m_nExtent = 50;
        p->m_nMin = 10;
        p->m_nMax = 200;
    }
    for (LONG r = 0; r < nRows; ++r)
    {
        CGridSizingCell* p = grid.RowHeader(r);
        p->m_nExtent = 20;
        p->m_nMin = 5;
        p->m_nMax = 100;
    }
}
} // namespace

// Filling: three columns of 50, 60 and 70 pixels share what the total leaves beyond their 180
// pixels by their weights, and change nothing when their limits leave no room. A share cut at a
// column's limit is not lost: what that column could not take (give) is spread one pixel at a
// time over the others, so the columns still fill the total exactly.
TEST(GridWndSizing, FillingByWeightsAndLimitsTable)
{
    struct Case
    {
        const char* name;
        INT nTotal;
        INT weights[3], mins[3], maxs[3];
        INT expected[3];
    };
    const Case cases[] = {
        {"weights 1, 1, 2 share 40 pixels as 10, 10, 20", 220, {1, 1, 2}, {0, 0, 0}, {500, 500, 500}, {60, 70, 90}},
        {"every column at its maximum: more room changes nothing", 300, {1, 1, 2}, {0, 0, 0}, {50, 60, 70},
         {50, 60, 70}},
        {"every column at its minimum: less room changes nothing", 100, {1, 1, 2}, {50, 60, 70}, {500, 500, 500},
         {50, 60, 70}},
        {"no weights: the difference goes one pixel at a time", 185, {0, 0, 0}, {0, 0, 0}, {500, 500, 500},
         {52, 62, 71}},
        {"the room equals the widths: nothing to do", 180, {1, 1, 2}, {0, 0, 0}, {500, 500, 500}, {50, 60, 70}},
        // Shares 10, 10, 20; column 0 stops at 55 (5 moved), the 5 left go 1 pixel at a time to
        // columns 1 and 2: 55 + 73 + 92 = 220.
        {"a share cut at a maximum goes to the others", 220, {1, 1, 2}, {0, 0, 0}, {55, 500, 500}, {55, 73, 92}},
        // Shares -5, -5, -10; column 2 stops at 65 (5 given), the 5 still missing come 1 pixel at a
        // time from columns 0 and 1: 42 + 53 + 65 = 160.
        {"a share cut at a minimum is taken from the others", 160, {1, 1, 2}, {0, 0, 65}, {500, 500, 500},
         {42, 53, 65}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSizingWnd grid;
        SizingShape(grid, 3, 2);
        const INT widths[3] = {50, 60, 70};
        for (LONG i = 0; i < 3; ++i)
        {
            CGridSizingCell* p = grid.Header(i);
            p->m_nExtent = widths[i];
            p->m_nWeight = c.weights[i];
            p->m_nMin = c.mins[i];
            p->m_nMax = c.maxs[i];
        }
        grid.FillColumnsToWidth(c.nTotal, true, -1);
        for (LONG i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected[i], grid.Header(i)->m_nExtent) << "column " << i;
    }
}

// The toolkit's header cells keep the fill weight as a double (0.5 when none is set): weights
// 1.0, 1.0 and 2.0 share 40 pixels as 10, 10 and 20, and three unset weights share 30 pixels
// alike.
TEST(GridWndSizing, HeaderCellsWeighWithDoublesTable)
{
    struct Case
    {
        const char* name;
        INT nTotal;
        double weights[3]; // below 0: left unset
        INT expected[3];
    };
    const Case cases[] = {
        {"weights 1.0, 1.0, 2.0 share 40 pixels", 220, {1.0, 1.0, 2.0}, {60, 70, 90}},
        {"unset weights share 30 pixels alike", 210, {-1, -1, -1}, {60, 70, 80}},
        {"weight 0.25 beside 0.75 shrinks by 20 pixels as 5 and 15", 160, {0.25, 0.75, 0}, {45, 45, 70}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtGridWnd grid;
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, 3, false);
        grid.RowInsert(-1, 2, false);
        const INT widths[3] = {50, 60, 70};
        for (LONG i = 0; i < 3; ++i)
        {
            CExtGridCell* p = grid.GetCell(i, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeader));
            ASSERT_NE(nullptr, p);
            p->ExtentSet(0, -1);
            p->ExtentSet(500, 1);
            p->ExtentSet(widths[i], 0);
            if (c.weights[i] >= 0)
            {
                LONGLONG nBits = 0;
                std::memcpy(&nBits, &c.weights[i], sizeof(nBits));
                p->ParamSet(nBits);
            }
        }
        grid.FillColumnsToWidth(c.nTotal, true, -1);
        for (LONG i = 0; i < 3; ++i)
        {
            INT nExtent = -1;
            grid.GetCell(i, 0, 0, -1)->ExtentGet(nExtent, 0);
            EXPECT_EQ(c.expected[i], nExtent) << "column " << i;
        }
    }
}

// Best fit of inner column 1, whose header measures 40 and whose four data cells measure 30,
// 90, 60 and 20; the header holds 50 within 10 to 200.
TEST(GridWndSizing, BestFitOfAColumnTable)
{
    struct Case
    {
        const char* name;
        LONG nColNo;
        bool bHeaders, bInner;
        DWORD dwScrollItemStyle; // added
        INT nMax, nPresent, nHookAdd;
        bool bResult;
        INT nWidth;
    };
    const Case cases[] = {
        {"headers and data cells: the widest", 1, true, true, 0, 200, 50, 0, true, 90},
        {"headers only", 1, true, false, 0, 200, 50, 0, true, 40},
        {"data cells only", 1, false, true, 0, 200, 50, 0, true, 90},
        {"neither: refused", 1, false, false, 0, 200, 50, 0, false, 50},
        {"uniform column widths (bit 9): refused", 1, true, true, CExtGridBaseWnd::GBS_UNIFORM_WIDTH, 200, 50, 0,
         false, 50},
        {"clamped to the header's maximum", 1, true, true, 0, 70, 50, 0, true, 70},
        {"already as wide: true", 1, true, true, 0, 200, 90, 0, true, 90},
        {"the measuring hook widens each cell", 1, true, true, 0, 200, 50, 5, true, 95},
        {"a column past the last: refused", 7, true, true, 0, 200, 50, 0, false, 50},
        {"a negative column: refused", -1, true, true, 0, 200, 50, 0, false, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSizingWnd grid;
        SizingShape(grid, 3, 4);
        grid.ModifyScrollItemStyle(c.dwScrollItemStyle, 0, false);
        grid.m_nHookAdd = c.nHookAdd;
        CGridSizingCell* pHeader = grid.Header(1);
        pHeader->m_nWide = 40;
        pHeader->m_nMax = c.nMax;
        pHeader->m_nExtent = c.nPresent;
        const INT wides[4] = {30, 90, 60, 20};
        for (LONG r = 0; r < 4; ++r)
            grid.Cell(1, r)->m_nWide = wides[r];
        EXPECT_EQ(c.bResult, grid.BestFitColumn(c.nColNo, 0, c.bHeaders, c.bInner, false, false));
        EXPECT_EQ(c.nWidth, pHeader->m_nExtent);
        // The other columns keep their widths.
        EXPECT_EQ(50, grid.Header(0)->m_nExtent);
        EXPECT_EQ(50, grid.Header(2)->m_nExtent);
    }
}

// A fit measures no cell into being: a column without data cells is fitted to its header alone.
TEST(GridWndSizing, MeasuringMakesNoCells)
{
    GridSizingWnd grid;
    SizingShape(grid, 3, 4);
    grid.Header(2)->m_nWide = 33;
    EXPECT_TRUE(grid.BestFitColumn(2, 0, true, true, false, false));
    EXPECT_EQ(33, grid.Header(2)->m_nExtent);
    for (LONG r = 0; r < 4; ++r)
        EXPECT_EQ(nullptr, grid.GetCell(2, r, 0, 0, nullptr, true, false)) << "row " << r;
}

// All columns fitted with a redraw: every column gets its widest cell and the window is
// refreshed once, at the end; the count of fits is returned.
TEST(GridWndSizing, FittingAllColumnsRedrawsOnce)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridSizingWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 500, 300, 0x0A | 0x1000));
    SizingShape(grid, 4, 3);
    const INT wides[4] = {35, 75, 20, 120};
    for (LONG c = 0; c < 4; ++c)
        grid.Cell(c, 1)->m_nWide = wides[c];
    grid.RecalcScrollLayout();
    grid.m_nRefreshes = 0;
    EXPECT_EQ(4, grid.BestFitColumns(0, -1, 0, true, true, false, true));
    for (LONG c = 0; c < 4; ++c)
        EXPECT_EQ(wides[c], grid.Header(c)->m_nExtent) << "column " << c;
    EXPECT_EQ(1, grid.m_nRefreshes);
    grid.m_nRefreshes = 0;
    // Without the redraw nothing is refreshed.
    grid.Cell(3, 2)->m_nWide = 150;
    EXPECT_EQ(4, grid.BestFitColumns(0, -1, 0, true, true, false, false));
    EXPECT_EQ(150, grid.Header(3)->m_nExtent);
    EXPECT_EQ(0, grid.m_nRefreshes);
}

// Visible rows only: the grid shows rows 0 to about 10 of 40 (20 pixels each in 250); the widest
// cell of column 0 lies in row 30. Measuring only the visible rows leaves it out; so does an
// unbounded vertical axis always.
TEST(GridWndSizing, OnlyTheVisibleRowsCountWhenAsked)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridSizingWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 250, 0x0A | 0x1000));
    SizingShape(grid, 2, 40);
    grid.DefaultRowHeightSet(20, false);
    grid.Cell(0, 2)->m_nWide = 60;
    grid.Cell(0, 30)->m_nWide = 150;
    grid.RecalcScrollLayout();
    const RECT rcVisible = grid.CalcVisibleRange();
    ASSERT_LE(rcVisible.top, 2);
    ASSERT_LT(rcVisible.bottom, 30) << "row 30 must lie out of view";
    EXPECT_TRUE(grid.BestFitColumn(0, 0, false, true, true, false));
    EXPECT_EQ(60, grid.Header(0)->m_nExtent);
    EXPECT_TRUE(grid.BestFitColumn(0, 0, false, true, false, false));
    EXPECT_EQ(150, grid.Header(0)->m_nExtent);
}

// Auto fit: a resize of column 1 (ExtentApply, what the mouse resize applies) fits every row
// again when column 1's header carries extended bit 24 and rows auto-fit is on; a row resize
// fits every column likewise. Data cells of row 1 measure 44 high, of column 1 80 wide.
TEST(GridWndSizing, AResizeFitsTheOtherDirectionWhenTheHeaderAsksTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;       // style word 2
        bool bColumnTrigger;   // bit 24 on column 1's header
        bool bRowTrigger;      // bit 24 on row 1's header
        bool bResizeColumn;    // else row 1 is resized
        INT nRow1Height, nColumn1Width;
    };
    const DWORD dwRows = CExtGridWnd::GGSX_AUTO_FIT_ROWS, dwCols = CExtGridWnd::GGSX_AUTO_FIT_COLUMNS;
    const Case cases[] = {
        {"column resized, its header asks, rows auto-fit: rows fitted", dwRows, true, false, true, 44, 90},
        {"column resized, no bit 24 on its header: nothing else", dwRows | dwCols, false, true, true, 20, 90},
        {"column resized, bit 24 but auto-fit off: nothing else", dwCols, true, false, true, 20, 90},
        {"row resized, its header asks, columns auto-fit: columns fitted", dwCols, false, true, false, 30, 80},
        {"row resized, no bit 24: nothing else", dwRows | dwCols, true, false, false, 30, 50},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridSizingWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 500, 300, 0x0A | 0x1000));
        SizingShape(grid, 3, 3);
        grid.Cell(1, 1)->m_nWide = 80;
        grid.Cell(1, 1)->m_nHigh = 44;
        grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        if (c.bColumnTrigger)
            grid.Header(1)->ModifyStyleEx(0x1000000, 0);
        if (c.bRowTrigger)
            grid.RowHeader(1)->ModifyStyleEx(0x1000000, 0);
        grid.RecalcScrollLayout();
        grid.ExtentApply(c.bResizeColumn, 1, c.bResizeColumn ? 90 : 30);
        EXPECT_EQ(c.nRow1Height, grid.RowHeader(1)->m_nExtent);
        EXPECT_EQ(c.nColumn1Width, grid.Header(1)->m_nExtent);
    }
}

// AutoFitAll (after cut, clear and paste) fits every row, then every column, as far as auto-fit
// is on for them; the header bits do not matter here.
TEST(GridWndSizing, FittingAllAfterAPasteTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        INT nRow1Height, nColumn1Width;
    };
    const Case cases[] = {
        {"both", CExtGridWnd::GGSX_AUTO_FIT_ROWS | CExtGridWnd::GGSX_AUTO_FIT_COLUMNS, 44, 80},
        {"rows only", CExtGridWnd::GGSX_AUTO_FIT_ROWS, 44, 50},
        {"columns only", CExtGridWnd::GGSX_AUTO_FIT_COLUMNS, 20, 80},
        {"neither", 0, 20, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSizingWnd grid;
        SizingShape(grid, 3, 3);
        grid.Cell(1, 1)->m_nWide = 80;
        grid.Cell(1, 1)->m_nHigh = 44;
        grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        grid.AutoFitAll(4, false);
        EXPECT_EQ(c.nRow1Height, grid.RowHeader(1)->m_nExtent);
        EXPECT_EQ(c.nColumn1Width, grid.Header(1)->m_nExtent);
    }
}
