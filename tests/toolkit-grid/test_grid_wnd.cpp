// The grid window over a provider, as far as the base window's model needs it: outer counts and
// structure changes reach the provider at the provider's numbering, extents come from header
// cells, filling the width shares the pixels, unbounded axes ask the provider, and a separator
// double click may best-fit only on headers.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <ExtCmdIcon.h>
#include <ExtGridDataProviderMemory.h>
#include <ExtPaintManagerHolder.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A header cell with the extents, extra space and weight the test gives it, and a span.
class CGridWndTestSizeCell : public CGridTestExtentsCell<CExtGridCell>
{
    DECLARE_DYNCREATE(CGridWndTestSizeCell)
public:
    explicit CGridWndTestSizeCell(CExtGridDataProvider* pProvider = nullptr)
        : CGridTestExtentsCell<CExtGridCell>(pProvider, -1, -1, -1)
    {
    }
    void Assign(const CExtGridCell& other) override
    {
        CGridTestExtentsCell<CExtGridCell>::Assign(other);
        if (const auto* p = DYNAMIC_DOWNCAST(CGridWndTestSizeCell, const_cast<CExtGridCell*>(&other)))
        {
            m_nBefore = p->m_nBefore;
            m_nAfter = p->m_nAfter;
            m_nWeight = p->m_nWeight;
            m_szSpan = p->m_szSpan;
        }
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool ExtraSpaceAccess(INT* pValue, bool bGet, bool bAfter) override
    {
        INT& n = bAfter ? m_nAfter : m_nBefore;
        if (bGet)
            *pValue = n;
        else
            n = *pValue;
        return true;
    }
    bool ParameterAccess(LONGLONG* pValue, bool bGet) override
    {
        if (bGet)
            *pValue = m_nWeight;
        else
            m_nWeight = (INT)*pValue;
        return true;
    }
    CSize JoinSet(CSize sz) override
    {
        const CSize old = m_szSpan;
        m_szSpan = sz;
        return old;
    }
    CSize JoinGet() const override { return m_szSpan; }

    INT m_nBefore = 0, m_nAfter = 0, m_nWeight = 0;
    CSize m_szSpan = CSize(1, 1);
};
IMPLEMENT_DYNCREATE(CGridWndTestSizeCell, CExtGridCell)

namespace
{
// Writes down the structure changes and the cache requests that reach the provider.
class GridWndRecordingProvider : public CExtGridDataProviderMemoryMapped
{
public:
    std::vector<std::string> log;
    bool m_bFirstInView = true, m_bLastInView = true;
    ULONG m_nVirtualRows = 0;
    std::vector<CExtScrollItemCacheInfo> m_cacheNew, m_cacheOld;

    bool ColumnInsert(ULONG n, ULONG c) override { return Note("ci", n, c) && CExtGridDataProviderMemoryMapped::ColumnInsert(n, c); }
    bool ColumnRemove(ULONG n, ULONG c) override { return Note("cr", n, c) && CExtGridDataProviderMemoryMapped::ColumnRemove(n, c); }
    bool RowInsert(ULONG n, ULONG c) override { return Note("ri", n, c) && CExtGridDataProviderMemoryMapped::RowInsert(n, c); }
    bool RowRemove(ULONG n, ULONG c) override { return Note("rr", n, c) && CExtGridDataProviderMemoryMapped::RowRemove(n, c); }
    bool FirstRecordInViewQuery(bool) override { return m_bFirstInView; }
    bool LastRecordInViewQuery(bool) override { return m_bLastInView; }
    ULONG VirtualRowCountGet() const override { return m_nVirtualRows; }
    bool VisibleRangePrepare(const CExtScrollItemCacheInfo& n, const CExtScrollItemCacheInfo& o) override
    {
        m_cacheNew.push_back(n);
        m_cacheOld.push_back(o);
        return true;
    }
    std::string Log() const
    {
        std::string s;
        for (const std::string& e : log)
            s += (s.empty() ? "" : ",") + e;
        return s;
    }

private:
    bool Note(const char* what, ULONG n, ULONG c)
    {
        log.push_back(std::string(what) + " " + std::to_string(n) + " " + std::to_string(c));
        return true;
    }
};

class GridWndTestWnd : public CExtGridWnd
{
public:
    GridWndRecordingProvider m_provider;
    CExtGridDataProvider& GetDataProvider() override { return m_provider; }
    // A header cell of a column (top outer row 0) or row (left outer column 0).
    CGridWndTestSizeCell* SizeCell(bool bColumns, LONG nNo)
    {
        CExtGridCell* p = bColumns ? GetCell(nNo, 0, 0, -1, RUNTIME_CLASS(CGridWndTestSizeCell))
                                   : GetCell(0, nNo, -1, 0, RUNTIME_CLASS(CGridWndTestSizeCell));
        return DYNAMIC_DOWNCAST(CGridWndTestSizeCell, p);
    }
    // The selection areas as stored, not widened on the way out.
    std::string StoredAreasText() const
    {
        std::string s;
        for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        {
            const CRect& rc = m_arrSelection[i];
            s += "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
                 + std::to_string(rc.bottom) + ")";
        }
        return s;
    }
    // Columns and rows in the window and in the provider (no provider log).
    void Shape(LONG nCols, LONG nRows)
    {
        m_provider.ColumnInsert(0, (ULONG)nCols);
        m_provider.RowInsert(0, (ULONG)nRows);
        ColumnCountSet(nCols, false);
        RowCountSet(nRows, false);
        m_provider.log.clear();
    }
};


std::string GridWndRectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}
} // namespace

// Outer counts insert or remove provider series at the end of their side's block; inner
// structure changes reach the provider behind every outer series.
TEST(GridWnd, StructureChangesReachTheProvider)
{
    struct Case
    {
        const char* name;
        LONG L, R, T, B; // outer counts before
        int op;          // 0 left, 1 right, 2 top, 3 bottom outer count; 4 column insert, 5 column
                         // remove, 6 row insert, 7 row remove; 8 the same with the counts from the provider
        LONG a, b;
        LONG nResult;
        const char* log;
        LONG nCols, nRows; // the window's counts after
    };
    const Case cases[] = {
        {"left outer columns 1 to 3", 1, 0, 0, 0, 0, 3, 0, 1, "ci 1 2", 6, 10},
        {"right outer columns 1 to 2 beside 1 left", 1, 1, 0, 0, 1, 2, 0, 1, "ci 2 1", 6, 10},
        {"top outer rows 2 to 0", 0, 0, 2, 0, 2, 0, 0, 2, "rr 0 2", 6, 10},
        {"bottom outer rows 0 to 2 below 1 top", 0, 0, 1, 0, 3, 2, 0, 0, "ri 1 2", 6, 10},
        {"an unchanged outer count", 1, 0, 0, 0, 0, 1, 0, 1, "", 6, 10},
        {"2 columns at 1 behind 2 left and 1 right", 2, 1, 0, 0, 4, 1, 2, 1, "ci 4 2", 8, 10},
        {"a column at -1 appends", 2, 1, 0, 0, 4, -1, 1, 1, "ci 9 1", 7, 10},
        {"a column past the end", 0, 0, 0, 0, 4, 7, 1, 0, "", 6, 10},
        {"columns 4 to the end", 0, 1, 0, 0, 5, 4, -1, 2, "cr 5 2", 4, 10},
        {"no columns removed", 0, 0, 0, 0, 5, 2, 0, 1, "", 6, 10},
        {"rows beyond the count", 0, 0, 0, 0, 7, 8, 3, 0, "", 6, 10},
        {"2 rows at 3 below 1 top and 1 bottom", 0, 0, 1, 1, 6, 3, 2, 1, "ri 5 2", 6, 12},
        {"rows 3..5 below 1 top", 0, 0, 1, 0, 7, 3, 3, 3, "rr 4 3", 6, 7},
        {"counts from the provider refuse inserting", 0, 0, 0, 0, 8, 0, 1, 0, "", 6, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndTestWnd grid;
        grid.Shape(6, 10);
        grid.m_provider.ColumnInsert(0, (ULONG)(c.L + c.R));
        grid.m_provider.RowInsert(0, (ULONG)(c.T + c.B));
        grid.CExtGridBaseWnd::OuterColumnCountLeftSet(c.L, false);
        grid.CExtGridBaseWnd::OuterColumnCountRightSet(c.R, false);
        grid.CExtGridBaseWnd::OuterRowCountTopSet(c.T, false);
        grid.CExtGridBaseWnd::OuterRowCountBottomSet(c.B, false);
        grid.m_provider.log.clear();
        LONG nResult = -100;
        switch (c.op)
        {
        case 0: nResult = grid.OuterColumnCountLeftSet(c.a, false); break;
        case 1: nResult = grid.OuterColumnCountRightSet(c.a, false); break;
        case 2: nResult = grid.OuterRowCountTopSet(c.a, false); break;
        case 3: nResult = grid.OuterRowCountBottomSet(c.a, false); break;
        case 4: nResult = grid.ColumnInsert(c.a, c.b, false) ? 1 : 0; break;
        case 5: nResult = grid.ColumnRemove(c.a, c.b, false); break;
        case 6: nResult = grid.RowInsert(c.a, c.b, false) ? 1 : 0; break;
        case 7: nResult = grid.RowRemove(c.a, c.b, false); break;
        case 8:
            grid.ModifyScrollItemStyleEx(CExtGridWnd::GBSX_COUNTS_FROM_PROVIDER, 0, false);
            nResult = (grid.ColumnInsert(0, c.b, false) ? 1 : 0) + grid.RowRemove(0, 1, false);
            break;
        }
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(c.log, grid.m_provider.Log());
        EXPECT_EQ(c.nCols, grid.ColumnCountGet());
        EXPECT_EQ(c.nRows, grid.RowCountGet());
    }
}

// Removing nothing (a count of 0, or "to the end" from the end) leaves the provider alone,
// answers 1 and redraws the content even when no relayout is asked for.
TEST(GridWnd, RemovingNothingRedrawsTheContent)
{
    struct Case
    {
        const char* name;
        bool bColumns;
        LONG nFirst, nCount;
    };
    const Case cases[] = {
        {"rows, a count of 0", false, 3, 0},
        {"rows, to the end from the end", false, 10, -1},
        {"columns, a count of 0", true, 2, 0},
        {"columns, to the end from the end", true, 6, -1},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        ASSERT_TRUE(host.Open(600, 500));
        GridWndTestWnd grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 480, 380), 7, 0x0A, WS_CHILD | WS_VISIBLE));
        grid.Shape(6, 10);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        grid.ValidateRect(nullptr);
        RECT rcUpdate;
        ASSERT_FALSE(grid.GetUpdateRect(&rcUpdate, FALSE));
        grid.m_provider.log.clear();
        const LONG nResult = c.bColumns ? grid.ColumnRemove(c.nFirst, c.nCount, false)
                                        : grid.RowRemove(c.nFirst, c.nCount, false);
        EXPECT_EQ(1, nResult);
        EXPECT_EQ("", grid.m_provider.Log());
        EXPECT_EQ(6, grid.ColumnCountGet());
        EXPECT_EQ(10, grid.RowCountGet());
        // No bar is shown (6 x 64 by 10 x 20 fit): the whole client area waits to be painted.
        RECT rcClient;
        grid.GetClientRect(&rcClient);
        ASSERT_TRUE(grid.GetUpdateRect(&rcUpdate, FALSE));
        EXPECT_EQ(GridWndRectText(rcClient), GridWndRectText(rcUpdate));
    }
}

TEST(GridWnd, CountsAndCellsInTheProvidersNumbering)
{
    GridWndTestWnd grid;
    grid.Shape(10, 12);
    grid.CExtGridBaseWnd::OuterColumnCountLeftSet(2, false);
    grid.CExtGridBaseWnd::OuterColumnCountRightSet(1, false);
    grid.CExtGridBaseWnd::OuterRowCountTopSet(1, false);
    // Inner cell (0, 0) is provider cell (3, 1); outer cells count from their side's block.
    CExtGridCell* pInner = grid.m_provider.CellGet(3, 1, RUNTIME_CLASS(CGridWndTestSizeCell));
    CExtGridCell* pRight = grid.m_provider.CellGet(2, 4, RUNTIME_CLASS(CGridWndTestSizeCell));
    ASSERT_NE(nullptr, pInner);
    EXPECT_EQ(pInner, grid.GetCell(0, 0, 0, 0));
    EXPECT_EQ(pRight, grid.GetCell(0, 3, 1, 0));
    EXPECT_EQ(nullptr, grid.GetCell(1, 3, 1, 0)); // one right outer column only
    EXPECT_EQ(nullptr, grid.GetCell(-1, 0));

    // The stored counts, until they follow the provider: 10 - 3 columns, 12 - 1 rows.
    EXPECT_EQ(10, grid.ColumnCountGet());
    grid.ModifyScrollItemStyleEx(CExtGridWnd::GBSX_COUNTS_FROM_PROVIDER, 0, false);
    EXPECT_EQ(7, grid.ColumnCountGet());
    EXPECT_EQ(11, grid.RowCountGet());
}

// Column widths from the top header row's cells (else the bottom one's, else data row 0's),
// with the cell's extra space; the default where no cell answers or all widths are uniform.
TEST(GridWnd, ExtentsFromHeaderCells)
{
    struct Case
    {
        const char* name;
        LONG nTop, nBottom; // outer rows
        INT nCellRowType;   // where the test puts the cell
        DWORD dwUniform;
        INT nExpected, nBefore, nAfter;
    };
    const Case cases[] = {
        {"top header cell", 1, 1, -1, 0, 55, 2, 3},
        {"bottom header cell without top rows", 0, 1, 1, 0, 55, 2, 3},
        {"data row 0 without outer rows", 0, 0, 0, 0, 55, 2, 3},
        {"a bottom cell while top rows exist", 1, 1, 1, 0, 64, 0, 0},
        {"uniform widths", 1, 0, -1, CExtGridBaseWnd::GBS_UNIFORM_WIDTH, 64, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndTestWnd grid;
        grid.Shape(4, 3);
        grid.OuterRowCountTopSet(c.nTop, false);
        grid.OuterRowCountBottomSet(c.nBottom, false);
        grid.ModifyScrollItemStyle(c.dwUniform, 0, false);
        auto* pCell = DYNAMIC_DOWNCAST(CGridWndTestSizeCell,
                                       grid.GetCell(1, 0, 0, c.nCellRowType, RUNTIME_CLASS(CGridWndTestSizeCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->m_nExtent = 50;
        pCell->m_nBefore = 2;
        pCell->m_nAfter = 3;
        INT nBefore = -1, nAfter = -1;
        EXPECT_EQ(c.nExpected, grid.ColumnExtentGet(1, nBefore, nAfter));
        EXPECT_EQ(c.nBefore, nBefore);
        EXPECT_EQ(c.nAfter, nAfter);
        EXPECT_EQ(64, grid.ColumnExtentGet(2, nBefore, nAfter)); // no cell there
    }
    // Row heights from the left header column.
    GridWndTestWnd grid;
    grid.Shape(4, 3);
    grid.OuterColumnCountLeftSet(1, false);
    grid.SizeCell(false, 2)->m_nExtent = 30;
    INT nBefore = -1, nAfter = -1;
    EXPECT_EQ(30, grid.RowExtentGet(2, nBefore, nAfter));
    EXPECT_EQ(20, grid.RowExtentGet(1, nBefore, nAfter));
}

// A window of 300 client pixels without outer columns: three columns of 50, 60 and 70 fill it.
TEST(GridWnd, FillingTheWidthSharesThePixels)
{
    struct Case
    {
        const char* name;
        INT nWidth;
        INT w0, w1, w2; // weights
        INT nMax2;      // maximum of column 2 (-1 none)
        LONG nFirst;    // -1: by the layout, else FillColumnsToWidth itself
        INT e0, e1, e2;
    };
    const Case cases[] = {
        {"no weights: one pixel each in turn", 300, 0, 0, 0, -1, -1, 90, 100, 110},
        {"weights 1, 1, 2", 300, 1, 1, 2, -1, -1, 80, 90, 130},
        {"a share cut at a maximum goes to the others", 300, 1, 1, 2, 100, -1, 95, 105, 100},
        {"shrinking", 120, 0, 0, 0, -1, -1, 30, 40, 50},
        {"the first column kept", 300, 0, 0, 0, -1, 0, 50, 120, 130},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridWndTestWnd grid;
        ASSERT_TRUE(host.Open(500, 400));
        grid.Shape(3, 4);
        grid.OuterRowCountTopSet(1, false);
        const INT arrWidths[] = {50, 60, 70}, arrWeights[] = {c.w0, c.w1, c.w2};
        for (LONG i = 0; i < 3; ++i)
        {
            CGridWndTestSizeCell* pCell = grid.SizeCell(true, i);
            ASSERT_NE(nullptr, pCell);
            pCell->m_nExtent = arrWidths[i];
            pCell->m_nWeight = arrWeights[i];
        }
        grid.SizeCell(true, 2)->m_nMax = c.nMax2;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, c.nWidth, 200), 7, 0x08, WS_CHILD | WS_VISIBLE));
        grid.ColumnCountSet(3, false); // a new window starts without columns and rows
        grid.RowCountSet(4, false);
        if (c.nFirst < 0)
        {
            // A query lays out nothing; a real layout fills.
            RECT rc;
            grid.ModifyGridStyleEx(CExtGridWnd::GGSX_FILL_WIDTH, 0, false);
            grid.RepositionBars(rc, false);
            EXPECT_EQ(50, grid.SizeCell(true, 0)->m_nExtent);
            grid.RecalcScrollLayout();
        }
        else
            grid.FillColumnsToWidth(c.nWidth, true, c.nFirst);
        EXPECT_EQ(c.e0, grid.SizeCell(true, 0)->m_nExtent);
        EXPECT_EQ(c.e1, grid.SizeCell(true, 1)->m_nExtent);
        EXPECT_EQ(c.e2, grid.SizeCell(true, 2)->m_nExtent);
    }
}

TEST(GridWnd, FillingShowsNoFrozenSeriesAndSpansComeFromCells)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridWndTestWnd grid;
    ASSERT_TRUE(host.Open(500, 400));
    grid.Shape(6, 6);
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 300), 7, 0x0A, WS_CHILD | WS_VISIBLE));
    grid.ColumnCountSet(6, false);
    grid.RowCountSet(6, false);
    grid.FrozenColumnCountLeftSet(1, false);
    grid.FrozenRowCountTopSet(1, false);
    LONG L = -1, T = -1, R = -1, B = -1;
    grid.FrozenCountsGet(L, T, R, B);
    EXPECT_EQ(1, L);
    EXPECT_EQ(1, T);
    grid.ModifyGridStyleEx(CExtGridWnd::GGSX_FILL_WIDTH | CExtGridWnd::GGSX_FILL_HEIGHT, 0, false);
    grid.FrozenCountsGet(L, T, R, B);
    EXPECT_EQ(0, L);
    EXPECT_EQ(0, T);

    // A 2 x 2 join anchored at (2, 2): the covered cell (3, 3) measures the whole block
    // (columns of 64 and rows of 20 from the data area's corner).
    auto* pAnchor = DYNAMIC_DOWNCAST(CGridWndTestSizeCell, grid.GetCell(2, 2, 0, 0, RUNTIME_CLASS(CGridWndTestSizeCell)));
    auto* pCovered = DYNAMIC_DOWNCAST(CGridWndTestSizeCell, grid.GetCell(3, 3, 0, 0, RUNTIME_CLASS(CGridWndTestSizeCell)));
    ASSERT_NE(nullptr, pAnchor);
    ASSERT_NE(nullptr, pCovered);
    pAnchor->m_szSpan = CSize(2, 2);
    pCovered->m_szSpan = CSize(-1, -1);
    grid.ModifyGridStyleEx(0, CExtGridWnd::GGSX_FILL_WIDTH | CExtGridWnd::GGSX_FILL_HEIGHT, false);
    grid.FrozenColumnCountLeftSet(0, false);
    grid.FrozenRowCountTopSet(0, false);
    grid.RecalcScrollLayout();
    RECT rcWhole, rcCell;
    ASSERT_TRUE(grid.CellRectGet(3, 3, 0, 0, rcWhole, rcCell));
    EXPECT_EQ("(128,40,256,80)", GridWndRectText(rcWhole));
}

// An unbounded row axis: its ends are the provider's answers, rows past the provider's records
// end the walk, and the provider hears the scroll state only for its unbounded axes.
TEST(GridWnd, UnboundedAxesAskTheProvider)
{
    PaintManagerScope pm;
    struct Case
    {
        const char* name;
        int nHeight;
        bool bFirst, bLast;
        bool bStart, bEnd;
    };
    // Rows of 20 and no outer rows; the provider holds 11 records.
    const Case cases[] = {
        {"both ends in view, the last row whole", 200, true, true, true, true},
        {"the last row cut by the window", 190, true, true, true, false},
        {"records beyond the window", 200, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridWndTestWnd grid;
        ASSERT_TRUE(host.Open(500, 400));
        grid.Shape(3, 0);
        grid.m_provider.m_nVirtualRows = 11;
        grid.m_provider.m_bFirstInView = c.bFirst;
        grid.m_provider.m_bLastInView = c.bLast;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, c.nHeight), 7, 0x0E, WS_CHILD | WS_VISIBLE));
        grid.ColumnCountSet(3, false);
        ASSERT_EQ(-1, grid.RowCountGet()); // a new window on an unbounded axis
        EXPECT_EQ(c.bStart, grid.IsScrollStartReached(false));
        EXPECT_EQ(c.bEnd, grid.IsScrollEndReached(false));
        EXPECT_TRUE(grid.IsScrollStartReached(true)); // the columns are bounded
        EXPECT_TRUE(grid.IsScrollEndReached(true));
    }

    GridWndTestWnd grid;
    grid.m_provider.m_nVirtualRows = 11;
    grid.CExtGridBaseWnd::OuterRowCountTopSet(1, false);
    grid.ModifyScrollItemStyle(0x0D, 0x0F, false); // columns by pixels, rows unbounded
    EXPECT_FALSE(grid.IsRowPastEnd(9, CExtGridHitTestRecord::INNER));
    EXPECT_TRUE(grid.IsRowPastEnd(10, CExtGridHitTestRecord::INNER));
    EXPECT_FALSE(grid.IsRowPastEnd(10, CExtGridHitTestRecord::OUTER | CExtGridHitTestRecord::OUTER_TOP));
    EXPECT_FALSE(grid.IsColumnPastEnd(1000, CExtGridHitTestRecord::INNER));

    const CExtScrollItemWnd::SCROLLSTATE stNew(5, 100, 10, 3, 50, 8, false, false, false, false);
    const CExtScrollItemWnd::SCROLLSTATE stOld(4, 100, 10, 2, 50, 8, false, false, true, false);
    ASSERT_TRUE(grid.OnScrollStateChanging(stNew, stOld));
    ASSERT_EQ(1u, grid.m_provider.m_cacheNew.size());
    const CExtScrollItemCacheInfo& n = grid.m_provider.m_cacheNew[0];
    const CExtScrollItemCacheInfo& o = grid.m_provider.m_cacheOld[0];
    EXPECT_EQ(0, n.m_nPosH); // a pixel axis is none of the provider's business
    EXPECT_EQ(0, n.m_nExtentH);
    EXPECT_EQ(3, n.m_nPosV);
    EXPECT_EQ(8, n.m_nVisibleV);
    EXPECT_EQ(50, n.m_nExtentV);
    EXPECT_EQ(2, o.m_nPosV);
    EXPECT_EQ(0x04, o.m_nFlags & 0x0C);
}

namespace
{
// Writes down the relayout flags each layout recalculation runs under, and the provider's
// cache requests made while a flag is raised.
class GridWndScrollStepWnd : public GridWndTestWnd
{
public:
    std::vector<int> m_flagsSeen;  // the raised relayout flags of each recalculation, 0 none
    std::vector<std::pair<LONG, LONG>> m_flaggedRows; // (new, old) first row asked meanwhile
    BYTE GridFlags() const { return m_nGridFlags; }
    void RecalcScrollLayout() override
    {
        const int nFlags = m_nGridFlags & 0x06;
        m_flagsSeen.push_back(nFlags);
        const size_t nBefore = m_provider.m_cacheNew.size();
        GridWndTestWnd::RecalcScrollLayout();
        if (nFlags != 0)
            for (size_t i = nBefore; i < m_provider.m_cacheNew.size(); ++i)
                m_flaggedRows.emplace_back(m_provider.m_cacheNew[i].m_nPosV, m_provider.m_cacheOld[i].m_nPosV);
    }
};
} // namespace

// A scroll step on a window with a cached axis raises that axis's relayout flag around one
// more layout recalculation and lowers it afterwards; meanwhile the provider sees no row move.
TEST(GridWnd, AScrollStepRaisesTheCachedAxisFlagAroundARelayout)
{
    struct Case
    {
        const char* name;
        DWORD dwScrollStyle; // bits 0-1 the column mode, 2-3 the row mode
        int dx, dy;
        int nFlag; // the flag the last recalculation runs under; 0 none raised at all
        // The flagged recalculation tells the provider a new state: after a row step it puts
        // the cached row position back in the middle; after a column step nothing changes.
        bool bAsked;
    };
    const Case cases[] = {
        {"rows by items, a row step", 0x0A, 0, 1, 0, false},
        {"rows by items, a column step", 0x0A, 1, 0, 0, false},
        {"rows cached, a row step", 0x0E, 0, 1, 0x04, true},
        {"rows cached, a column step", 0x0E, 1, 0, 0x04, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridWndScrollStepWnd grid;
        ASSERT_TRUE(host.Open(500, 400));
        grid.Shape(12, 40);
        grid.m_provider.m_nVirtualRows = 40;
        grid.m_provider.m_bFirstInView = false;
        grid.m_provider.m_bLastInView = false;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, c.dwScrollStyle, WS_CHILD | WS_VISIBLE));
        grid.ColumnCountSet(12, false);
        if ((c.dwScrollStyle & 0x0C) != 0x0C)
            grid.RowCountSet(40, false);
        grid.RecalcScrollLayout();
        const POINT ptOld = grid.GetScrollPosPt();
        grid.m_flagsSeen.clear();
        grid.m_flaggedRows.clear();
        ASSERT_TRUE(grid.ScrollBy(c.dx, c.dy, true));
        // A cached axis keeps its position in the middle of its range; the others move.
        const POINT ptNow = grid.GetScrollPosPt();
        EXPECT_EQ(ptOld.x + c.dx, ptNow.x);
        if ((c.dwScrollStyle & 0x0C) != 0x0C)
            EXPECT_EQ(ptOld.y + c.dy, ptNow.y);
        EXPECT_EQ(0, grid.GridFlags() & 0x06); // lowered again
        if (c.nFlag == 0)
        {
            for (const int n : grid.m_flagsSeen)
                EXPECT_EQ(0, n);
        }
        else
        {
            ASSERT_FALSE(grid.m_flagsSeen.empty());
            EXPECT_EQ(c.nFlag, grid.m_flagsSeen.back());
            EXPECT_EQ(c.bAsked, !grid.m_flaggedRows.empty());
            for (const auto& rows : grid.m_flaggedRows)
                EXPECT_EQ(rows.second, rows.first);
        }
    }
}

TEST(GridWnd, BestFitOnlyOnHeaderSeparators)
{
    auto make = [](DWORD dwFlags, LONG nCol, LONG nRow) {
        CExtGridHitTestRecord ht;
        ht.m_dwAreaFlags = dwFlags;
        ht.m_nColNo = nCol;
        ht.m_nRowNo = nRow;
        return ht;
    };
    struct Case
    {
        const char* name;
        CExtGridHitTestRecord ht;
        DWORD dwUniform;
        bool bColumns, bRows;
    };
    const Case cases[] = {
        {"top header", make(0x101 | 0x80, 2, 0), 0, true, false},
        {"bottom header", make(0x102, 2, 0), 0, true, false},
        {"left header", make(0x104 | 0x20, 0, 3), 0, false, true},
        {"corner", make(0x105, 0, 0), 0, false, false},
        {"inner cell", make(0x200 | 0x80, 1, 1), 0, false, false},
        {"nothing", make(0, -1, -1), 0, false, false},
        {"top header, uniform widths", make(0x101, 2, 0), CExtGridBaseWnd::GBS_UNIFORM_WIDTH, false, false},
        {"left header, uniform heights", make(0x104, 0, 3), CExtGridBaseWnd::GBS_UNIFORM_HEIGHT, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtGridWnd grid;
        grid.ModifyScrollItemStyle(c.dwUniform, 0, false);
        EXPECT_EQ(c.bColumns, grid.CanFitSeparatorQuery(true, c.ht));
        EXPECT_EQ(c.bRows, grid.CanFitSeparatorQuery(false, c.ht));
    }
}

TEST(GridWnd, AFreshGridAndItsDestruction)
{
    CExtGridWnd fresh;
    EXPECT_EQ(0x281E0090u, fresh.GetGridStyle());
    EXPECT_EQ(0u, fresh.GetGridStyleEx());
    EXPECT_EQ(0u, fresh.GetGridStyleDnD());
    EXPECT_STREQ("Zidi-ZAZ-CExtGridWnd-clipboard-format", fresh.GetClipboardFormatName());
    // Without a window a style change changes only the word.
    EXPECT_EQ(0u, fresh.ModifyGridStyleEx(0x3000, 0, true));
    EXPECT_EQ(0x3000u, fresh.GetGridStyleEx());
    // The own provider: the memory provider with mapping that stays on at the reserved counts.
    auto* pProvider = dynamic_cast<CExtGridDataProviderMemoryMapped*>(&fresh.GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    EXPECT_EQ(pProvider, &fresh.GetDataProvider());

    // Destroying the window closes the visual-style data the toolkit holds open.
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open(500, 400));
    {
        CExtGridWnd grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 200, 100), 7, 0x0A, WS_CHILD | WS_VISIBLE));
        ASSERT_NE(nullptr, g_PaintManagerHolder.m_UxTheme.OpenThemeData(grid.m_hWnd, L"HEADER"));
        EXPECT_EQ(grid.m_hWnd, g_PaintManagerHolder.m_UxTheme.GetThemeWindow());
        grid.DestroyWindow();
        EXPECT_EQ(nullptr, g_PaintManagerHolder.m_UxTheme.GetThemeHandle());
    }
}

// Rows of 20 on an unbounded axis in a window 300 wide; the focus is on column 1.
TEST(GridWnd, TheFocusStaysWithinTheProvidersRecords)
{
    struct Case
    {
        const char* name;
        int nHeight;
        ULONG nRecords;
        bool bFirstInView;
        LONG nRow;
        POINT ptExpected;
    };
    const Case cases[] = {
        {"a focus past the records comes back to the last one", 200, 11, false, 12, {1, 10}},
        {"a last row cut by the window is left", 190, 11, false, 9, {1, 8}},
        {"a whole last row stays", 200, 11, false, 9, {1, 9}},
        {"no record left: no focus", 200, 0, false, 3, {-1, -1}},
        {"the first record in view: nothing changes", 200, 11, true, 12, {1, 12}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridWndTestWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, c.nHeight, 0x0E, 0, 500, 400));
        grid.ColumnCountSet(3, false);
        grid.m_provider.m_nVirtualRows = c.nRecords;
        grid.m_provider.m_bFirstInView = c.bFirstInView;
        grid.m_provider.m_bLastInView = false;
        grid.FocusSet(POINT{1, c.nRow}, false, false, false, false);
        grid.KeepFocusInCachedRange(false);
        const POINT pt = grid.FocusGet();
        EXPECT_EQ(c.ptExpected.x, pt.x);
        EXPECT_EQ(c.ptExpected.y, pt.y);
    }
}

namespace
{
// Columns (bColumns) or rows 0..9 of a grid with one left outer column and one top outer row,
// each inner series marked in its header cell by its original number.
void GridWndMarkSeries(GridWndTestWnd& grid)
{
    grid.Shape(10, 10);
    grid.OuterColumnCountLeftSet(1, false);
    grid.OuterRowCountTopSet(1, false);
    for (LONG n = 0; n < 10; ++n)
    {
        grid.SizeCell(true, n)->m_nWeight = n;
        grid.SizeCell(false, n)->m_nWeight = n;
    }
}

// The original numbers of the shown series, by their header cells: "0 1 4 ...".
std::string GridWndShownSeries(GridWndTestWnd& grid, bool bColumns)
{
    std::string s;
    const LONG n = bColumns ? grid.ColumnCountGet() : grid.RowCountGet();
    for (LONG i = 0; i < n; ++i)
    {
        CExtGridCell* p = bColumns ? grid.GetCell(i, 0, 0, -1) : grid.GetCell(0, i, -1, 0);
        const auto* pCell = DYNAMIC_DOWNCAST(CGridWndTestSizeCell, p);
        s += (s.empty() ? "" : " ") + (pCell != nullptr ? std::to_string(pCell->m_nWeight) : std::string("?"));
    }
    return s;
}

void GridWndAreasSet(CExtGridBaseWnd& grid, std::initializer_list<RECT> areas)
{
    GridCellRangeArray arr;
    for (const RECT& rc : areas)
        arr.Add(CRect(rc));
    ASSERT_TRUE(grid.SelectionAreasAssign(arr, false) || areas.size() == 0);
}

std::string GridWndAreasText(const CExtGridBaseWnd& grid)
{
    std::string s;
    for (INT i = 0; i < grid.SelectionAreaCountGet(); ++i)
    {
        RECT rc;
        grid.SelectionAreaGet(rc, false, i);
        s += GridWndRectText(rc);
    }
    return s;
}
} // namespace

// Ten columns and ten rows, each marked in its header cell. Hiding leaves the series out of the
// provider's view and of the count; selection areas lose the hidden series (an area wholly
// inside them goes); a focus beyond the hidden block moves back to its first series (at or
// beyond the new count: one back), and one still out of range leaves that direction (or the
// focus goes when the other direction is -1 as well).
TEST(GridWnd, HidingSeries)
{
    struct Case
    {
        const char* name;
        bool bColumns;
        LONG nFirst, nCount;
        POINT ptFocus;
        std::initializer_list<RECT> areas;
        bool bResult;
        const char* strShown;
        POINT ptFocusAfter;
        const char* strAreas;
    };
    const Case cases[] = {
        {"columns 2..3: focus 5 to the block's start", true, 2, 2, {5, 1}, {}, true, "0 1 4 5 6 7 8 9", {2, 1}, ""},
        {"columns 2..3: focus 8 one back", true, 2, 2, {8, 1}, {}, true, "0 1 4 5 6 7 8 9", {7, 1}, ""},
        {"columns 2..3: focus 9 leaves its column", true, 2, 2, {9, 1}, {}, true, "0 1 4 5 6 7 8 9", {-1, 1}, ""},
        {"columns 2..3: focus 9 without a row goes", true, 2, 2, {9, -1}, {}, true, "0 1 4 5 6 7 8 9", {-1, -1}, ""},
        {"columns 2..3: focus 1 stays", true, 2, 2, {1, 1}, {}, true, "0 1 4 5 6 7 8 9", {1, 1}, ""},
        {"columns 2..3: areas across, inside and beyond", true, 2, 2, {1, 1},
         {{1, 0, 5, 1}, {2, 2, 3, 3}, {6, 4, 4, 4}}, true, "0 1 4 5 6 7 8 9", {1, 1}, "(1,0,3,1)(4,4,2,4)"},
        {"rows 3..4: an area 2..6 shrinks, one of 3..4 goes, focus 9 leaves its row", false, 3, 2, {1, 9},
         {{0, 2, 1, 6}, {0, 3, 1, 4}}, true, "0 1 2 5 6 7 8 9", {1, -1}, "(0,2,1,4)"},
        {"nothing hidden", true, 4, 0, {5, 1}, {}, true, "0 1 2 3 4 5 6 7 8 9", {5, 1}, ""},
        {"past the end", true, 8, 3, {5, 1}, {}, false, "0 1 2 3 4 5 6 7 8 9", {5, 1}, ""},
        {"a negative first", false, -1, 1, {5, 1}, {}, false, "0 1 2 3 4 5 6 7 8 9", {5, 1}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndTestWnd grid;
        GridWndMarkSeries(grid);
        grid.FocusSet(c.ptFocus, false, false, false, false);
        GridWndAreasSet(grid, c.areas);
        EXPECT_EQ(c.bResult, c.bColumns ? grid.HideColumns(c.nFirst, c.nCount, false)
                                        : grid.HideRows(c.nFirst, c.nCount, false));
        EXPECT_EQ(c.strShown, GridWndShownSeries(grid, c.bColumns));
        EXPECT_EQ("0 1 2 3 4 5 6 7 8 9", GridWndShownSeries(grid, !c.bColumns));
        EXPECT_EQ(c.ptFocusAfter.x, grid.FocusGet().x);
        EXPECT_EQ(c.ptFocusAfter.y, grid.FocusGet().y);
        EXPECT_EQ(c.strAreas, GridWndAreasText(grid));
    }

    // Showing all again: every series back, selection and focus gone; with nothing hidden
    // nothing changes.
    GridWndTestWnd grid;
    GridWndMarkSeries(grid);
    ASSERT_TRUE(grid.HideColumns(0, 3, false));
    grid.FocusSet(POINT{2, 2}, false, false, false, false);
    GridWndAreasSet(grid, {{0, 0, 1, 1}});
    EXPECT_TRUE(grid.ShowAllRows(false));
    EXPECT_EQ(2, grid.FocusGet().x);
    EXPECT_EQ("(0,0,1,1)", GridWndAreasText(grid));
    EXPECT_TRUE(grid.ShowAllColumns(false));
    EXPECT_EQ("0 1 2 3 4 5 6 7 8 9", GridWndShownSeries(grid, true));
    EXPECT_EQ(-1, grid.FocusGet().x);
    EXPECT_EQ(-1, grid.FocusGet().y);
    EXPECT_EQ("", GridWndAreasText(grid));

    // Refused while the counts follow the provider, and on an unbounded axis.
    grid.ModifyScrollItemStyleEx(CExtGridWnd::GBSX_COUNTS_FROM_PROVIDER, 0, false);
    EXPECT_FALSE(grid.HideColumns(0, 1, false));
    EXPECT_FALSE(grid.ShowAllColumns(false));
    grid.ModifyScrollItemStyleEx(0, CExtGridWnd::GBSX_COUNTS_FROM_PROVIDER, false);
    grid.RowCountSet(-1, false);
    EXPECT_FALSE(grid.HideRows(0, 1, false));
}

// The provider reorders series in its numbering (one reserved outer column and row in front);
// the focus and the selection areas follow the data. A move of the series at from to before the
// old position to; a swap exchanges two, the first swap of a batch splitting the areas first.
TEST(GridWnd, FocusAndSelectionFollowTheProvidersReordering)
{
    struct Case
    {
        const char* name;
        bool bSwap;
        ULONG a, b, nSwapNo; // provider numbers
        POINT ptFocus;
        std::initializer_list<RECT> areas;
        POINT ptFocusAfter;
        const char* strAreas;
    };
    const Case cases[] = {
        {"a move onto the next position changes nothing", false, 3, 4, 0, {2, 1}, {{1, 0, 3, 0}}, {2, 1}, "(1,0,3,0)"},
        {"column 1 before 4: it becomes 3", false, 2, 5, 0, {1, 1}, {}, {3, 1}, ""},
        {"column 1 before 4: 2 and 3 step back, areas split", false, 2, 5, 0, {2, 1}, {{1, 0, 2, 1}},
         {1, 1}, "(3,0,3,1)(1,0,1,1)"},
        {"column 4 before 1: 1..3 step on, 4 becomes 1", false, 5, 2, 0, {4, 1}, {{3, 0, 4, 0}}, {1, 1},
         "(4,0,4,0)(1,0,1,0)"},
        {"a batch's first swap splits, then 0 and 2 exchange", true, 1, 3, 0, {0, 1}, {{0, 0, 2, 0}}, {2, 1},
         "(2,0,2,0)(1,0,1,0)(0,0,0,0)"},
        {"a later swap leaves wide areas", true, 1, 3, 1, {2, 1}, {{0, 0, 2, 0}}, {0, 1}, "(0,0,2,0)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndTestWnd grid;
        grid.Shape(10, 10);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        ULONG nCols = 0, nRows = 0;
        grid.m_provider.OuterCellsReservedGet(&nCols, &nRows);
        ASSERT_EQ(1u, nCols);
        grid.FocusSet(c.ptFocus, false, false, false, false);
        GridWndAreasSet(grid, c.areas);
        if (c.bSwap)
            grid.OnSeriesSwap(true, c.a, c.b, c.nSwapNo);
        else
            grid.OnSeriesMove(true, c.a, c.b);
        EXPECT_EQ(c.ptFocusAfter.x, grid.FocusGet().x);
        EXPECT_EQ(c.ptFocusAfter.y, grid.FocusGet().y);
        EXPECT_EQ(c.strAreas, GridWndAreasText(grid));
    }
}

// Merged cells kept by the cells (the provider has no join manager): the main cell holds the
// span, each covered cell the offset back to it; cells left by a smaller span are plain again.
TEST(GridWnd, MergedCellsInTheCells)
{
    GridWndTestWnd grid;
    grid.Shape(5, 5);
    // Every cell but the last one of the last row.
    for (LONG r = 0; r < 5; ++r)
        for (LONG c = 0; c < 5 - (r == 4 ? 1 : 0); ++c)
            ASSERT_NE(nullptr, grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridWndTestSizeCell)));
    ASSERT_EQ(nullptr, grid.GetCell(4, 4));
    auto spans = [&]() {
        std::string s;
        for (LONG r = 0; r < 4; ++r)
        {
            s += r == 0 ? "" : "|";
            for (LONG c = 0; c < 4; ++c)
            {
                const CSize sz = static_cast<CGridWndTestSizeCell*>(grid.GetCell(c, r))->m_szSpan;
                s += (c == 0 ? "" : " ") + std::to_string(sz.cx) + "," + std::to_string(sz.cy);
            }
        }
        return s;
    };
    const std::string strPlain = "1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1";
    EXPECT_TRUE(grid.SetCellJoin(1, 1, 1, 1));
    EXPECT_EQ(strPlain, spans());
    EXPECT_TRUE(grid.SetCellJoin(2, 2, 1, 1));
    EXPECT_EQ("1,1 1,1 1,1 1,1|1,1 2,2 -1,0 1,1|1,1 0,-1 -1,-1 1,1|1,1 1,1 1,1 1,1", spans());
    struct Ask
    {
        const char* name;
        LONG w, h, c, r;
        INT nColType;
        bool bStrict;
        bool bExpected;
    };
    const Ask asks[] = {
        {"a covered place", 1, 1, 2, 2, 0, false, false},
        {"over part of the block", 2, 1, 0, 1, 0, false, false},
        {"over the whole block", 3, 3, 0, 0, 0, false, true},
        {"from inside the block's column into it", 1, 2, 1, 0, 0, false, false},
        {"past the last column", 2, 1, 4, 0, 0, false, false},
        {"an area without columns", 1, 1, 0, 0, -1, false, false},
        {"narrowing the block", 1, 2, 1, 1, 0, false, true},
        {"a missing cell", 2, 1, 3, 4, 0, false, true},
        {"strict: a missing cell refuses", 2, 1, 3, 4, 0, true, false},
        {"a zero width", 0, 1, 3, 3, 0, false, false},
        {"a width that would wrap past the end", 0x7FFFFFFF, 1, 3, 0, 0, false, false},
        {"a height that would wrap past the end", 1, 0x7FFFFFFE, 0, 3, 0, false, false},
    };
    for (const Ask& a : asks)
        EXPECT_EQ(a.bExpected, grid.CanJoinCells(a.w, a.h, a.c, a.r, a.nColType, 0, a.bStrict)) << a.name;
    EXPECT_FALSE(grid.SetCellJoin(2, 1, 0, 1)) << "refused by the check";
    EXPECT_TRUE(grid.SetCellJoin(1, 2, 1, 1));
    EXPECT_EQ("1,1 1,1 1,1 1,1|1,1 1,2 1,1 1,1|1,1 0,-1 1,1 1,1|1,1 1,1 1,1 1,1", spans());
    EXPECT_TRUE(grid.SetCellJoin(1, 1, 1, 1));
    EXPECT_EQ(strPlain, spans());
    // A span taken unchecked from outside data (a pasted or dropped cell) reaching far past the
    // grid marks the cells inside it and returns; breaking it walks no further either.
    EXPECT_TRUE(grid.SetCellJoin(0x7FFFFFFF, 0x7FFFFFFF, 2, 2, 0, 0, false));
    EXPECT_EQ("1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1|1,1 1,1 2147483647,2147483647 -1,0|1,1 1,1 0,-1 -1,-1", spans());
    EXPECT_TRUE(grid.SetCellJoin(1, 1, 2, 2, 0, 0, false));
    EXPECT_EQ(strPlain, spans());
}

// Sorting the rows by a column: the provider reports its swaps and moves to the window, so the
// focus and a selected row stay on their data.
TEST(GridWnd, SortingKeepsFocusAndSelectionOnTheirData)
{
    GridWndTestWnd grid;
    grid.Shape(2, 5);
    grid.OuterRowCountTopSet(1, false);
    const char* const texts[] = {"d", "b", "e", "a", "c"};
    for (LONG r = 0; r < 5; ++r)
        grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(texts[r]);
    grid.FocusSet(POINT{1, 0}, false, false, false, false); // "d"
    GridWndAreasSet(grid, {{0, 3, 1, 3}});                // "a"
    CExtGridDataSortOrder order;
    order.Add(0, true);
    ASSERT_TRUE(grid.SortBy(false, order, false, false, false));
    std::string strSorted;
    for (LONG r = 0; r < 5; ++r)
    {
        CString s;
        grid.GetCell(0, r)->TextGet(s);
        strSorted += (LPCSTR)s;
    }
    ASSERT_EQ("abcde", strSorted);
    EXPECT_EQ(1, grid.FocusGet().x);
    EXPECT_EQ(3, grid.FocusGet().y);
    EXPECT_EQ("(0,0,1,0)", GridWndAreasText(grid));
}

// A 3 x 2 merged block at (5, 5) of a 10 x 10 grid (columns 5..7, rows 5..6). Only the range's
// first corner (left, top) and second corner (right, bottom) count: the edge the range runs
// towards takes in the rest of a block starting at its corner, the edge it starts from moves back
// over the offset of a covered corner cell; the range keeps its direction and one cell stays as it
// is. Adding an area widens twice, so a corner moved onto a block's start by the first widening
// takes that block in; areas equal in all four values are replaced unless toggling.
TEST(GridWnd, SelectionRangesTakeMergedBlocksWhole)
{
    GridWndTestWnd grid;
    grid.Shape(10, 10);
    for (LONG r = 0; r < 10; ++r)
        for (LONG c = 0; c < 10; ++c)
            ASSERT_NE(nullptr, grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridWndTestSizeCell)));
    ASSERT_TRUE(grid.SetCellJoin(3, 2, 5, 5));
    struct Case
    {
        const char* name;
        RECT rcIn, rcOut;
    };
    const Case normalized[] = {
        {"the block starts at the second corner", {2, 2, 5, 5}, {2, 2, 7, 6}},
        {"the same range reversed", {5, 5, 2, 2}, {7, 6, 2, 2}},
        {"the first corner covered: back to the block's start", {6, 6, 8, 8}, {5, 5, 8, 8}},
        {"the second corner covered: no block starts there", {3, 3, 6, 6}, {3, 3, 6, 6}},
        {"the block at a corner that is neither", {2, 6, 6, 9}, {2, 6, 6, 9}},
        {"one cell inside the block", {6, 6, 6, 6}, {6, 6, 6, 6}},
        {"away from the block", {0, 0, 3, 3}, {0, 0, 3, 3}},
        // Columns forwards, rows backwards: the first corner (6, 5) is covered one column back
        // and no row back; its own row span (0) does not widen the top.
        {"rows reversed, first corner covered", {6, 5, 9, 2}, {5, 5, 9, 2}},
    };
    for (const Case& c : normalized)
    {
        RECT rc = c.rcIn;
        const bool bChanged = grid.NormalizeSelectionRect(rc);
        EXPECT_EQ(GridWndRectText(c.rcOut), GridWndRectText(rc)) << c.name;
        EXPECT_EQ(!::EqualRect(&c.rcIn, &c.rcOut), bChanged) << c.name;
    }

    struct AddCase
    {
        const char* name;
        DWORD dwToggle;
        std::vector<RECT> before;
        RECT rcAdd;
        bool bAdded;
        const char* strAfter;
    };
    const AddCase added[] = {
        // (5, 5) is the block's start after the first widening: the second takes its row 6.
        {"the second widening", 0, {}, {6, 5, 9, 2}, true, "(5,6,9,2)"},
        {"an equal area is replaced", 0, {{2, 2, 7, 6}, {0, 0, 1, 1}}, {2, 2, 5, 5}, true, "(0,0,1,1)(2,2,7,6)"},
        {"the same cells in the other direction stay", 0, {{7, 6, 2, 2}}, {2, 2, 5, 5}, true, "(7,6,2,2)(2,2,7,6)"},
        {"toggling keeps the equal area", 0x20000000, {{2, 2, 7, 6}}, {2, 2, 5, 5}, true, "(2,2,7,6)(2,2,7,6)"},
        {"both columns negative", 0, {{0, 0, 1, 1}}, {-1, 2, -1, 5}, false, "(0,0,1,1)"},
        {"both rows negative", 0, {{0, 0, 1, 1}}, {2, -1, 5, -1}, false, "(0,0,1,1)"},
    };
    for (const AddCase& c : added)
    {
        grid.ModifyScrollItemStyle(c.dwToggle, 0x20000000 & ~c.dwToggle, false);
        GridCellRangeArray arr;
        for (const RECT& rc : c.before)
            arr.Add(CRect(rc));
        ASSERT_TRUE(grid.SelectionAreasAssign(arr, false));
        EXPECT_EQ(c.bAdded, grid.AddSelectionArea(c.rcAdd)) << c.name;
        EXPECT_EQ(c.strAfter, grid.StoredAreasText()) << c.name;
    }
}

namespace
{
// Writes down the area flags of every hovered cell handed to the hover notification.
class GridWndHoverNotifyWnd : public GridWndTestWnd
{
public:
    std::vector<DWORD> m_notified;
    POINT m_ptLastMove = {-100, -100};
    bool OnHoverNotify(const CExtGridHitTestRecord& ht) override
    {
        m_notified.push_back(ht.m_dwAreaFlags);
        return GridWndTestWnd::OnHoverNotify(ht);
    }
    // A real move to the client point; true once the window has handled it.
    bool MoveMouseTo(POINT pt)
    {
        POINT ptScreen = pt;
        ClientToScreen(&ptScreen);
        return telvtest::MoveMouse(ptScreen)
               && gridtest::Wait([&] { return m_ptLastMove.x == pt.x && m_ptLastMove.y == pt.y; });
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = GridWndTestWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};
} // namespace

// Style word 3 picks the areas whose hovered cells are notified: bit 3 inner, 4 left, 6 top;
// the corner cell never is, and bits 0-2 pick nothing.
TEST(GridWnd, StyleWordThreeChoosesTheHoverNotifiedAreas)
{
    using HT = CExtGridHitTestRecord;
    struct Target
    {
        const char* name;
        LONG nCol, nRow;
        INT nColSide, nRowSide;
        DWORD dwArea; // the area bit the notification must carry
    };
    const Target targets[] = {
        {"inner cell", 1, 1, 0, 0, HT::INNER},
        {"left outer cell", 0, 1, -1, 0, HT::OUTER_LEFT},
        {"top outer cell", 1, 0, 0, -1, HT::OUTER_TOP},
        {"top-left corner", 0, 0, -1, -1, 0},
    };
    struct Case
    {
        const char* name;
        DWORD dwWord;
        bool bNotified[4]; // per target, in the order above
    };
    const Case cases[] = {
        {"no bits", 0x00, {false, false, false, false}},
        {"inner", 0x08, {true, false, false, false}},
        {"left outer", 0x10, {false, true, false, false}},
        {"top outer", 0x40, {false, false, true, false}},
        {"right and bottom outer only", 0xA0, {false, false, false, false}},
        {"all five areas", 0xF8, {true, true, true, false}},
        {"bits 0-2 only", 0x07, {false, false, false, false}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridWndHoverNotifyWnd grid;
        ASSERT_TRUE(host.Open(600, 500));
        grid.Shape(3, 3);
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 300), 7, 0x0A, WS_CHILD | WS_VISIBLE));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        // The tips part of the hover update runs; the right outer side it serves is empty.
        grid.ModifyScrollItemStyleEx(0x20000, 0, false);
        grid.ModifyGridStyleDnD(c.dwWord, 0xFFFFFFFF, false);
        EXPECT_EQ(c.dwWord, grid.HoverNotifyAreasGet());
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        for (size_t i = 0; i < std::size(targets); ++i)
        {
            const Target& t = targets[i];
            SCOPED_TRACE(t.name);
            RECT rcWhole, rcCell;
            ASSERT_TRUE(grid.CellRectGet(t.nCol, t.nRow, t.nColSide, t.nRowSide, rcWhole, rcCell));
            // From a point of no cell onto the cell's middle.
            ASSERT_TRUE(grid.MoveMouseTo(POINT{390, 290}));
            grid.m_notified.clear();
            ASSERT_TRUE(grid.MoveMouseTo(POINT{(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2}));
            if (c.bNotified[i])
            {
                ASSERT_EQ(1u, grid.m_notified.size());
                EXPECT_NE(0u, grid.m_notified[0] & t.dwArea);
            }
            else
                EXPECT_TRUE(grid.m_notified.empty());
        }
    }
}

// A test cell that writes down the commands it is asked to handle and can fail one.
class CGridWndWalkCell : public CGridTestCell
{
    DECLARE_SERIAL(CGridWndWalkCell)
public:
    explicit CGridWndWalkCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnRangeCommand(UINT nCode, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, LPARAM lParam1, LPARAM lParam2,
                        LPARAM lParam3) override
    {
        if (s_pLog != nullptr)
            s_pLog->push_back(std::to_string(m_nValue) + "@" + std::to_string(nColNo) + "," + std::to_string(nRowNo)
                              + (lParam1 != 0 && (CArchive*)lParam1 == s_pArchive ? "+ar" : ""));
        if (m_nValue == s_nThrowValue)
            AfxThrowUserException();
        return CGridTestCell::OnRangeCommand(nCode, wnd, nColNo, nRowNo, lParam1, lParam2, lParam3);
    }
    static std::vector<std::string>* s_pLog;
    static CArchive* s_pArchive; // the archive the cells should be handed
    static int s_nThrowValue;
};
IMPLEMENT_SERIAL(CGridWndWalkCell, CGridTestCell, VERSIONABLE_SCHEMA | 1)
std::vector<std::string>* CGridWndWalkCell::s_pLog = nullptr;
CArchive* CGridWndWalkCell::s_pArchive = nullptr;
int CGridWndWalkCell::s_nThrowValue = -1;

namespace
{
// One left and one top outer series, 4 x 3 inner cells; the cell at inner (c, r) holds the value
// 10 * r + c (written by hand below where it matters); inner (0, 2) is missing. The outer cells
// hold 900 + n.
struct GridWndWalkFixture
{
    GridWndTestWnd grid;
    std::vector<std::string> log;
    GridWndWalkFixture()
    {
        grid.Shape(4, 3);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        for (LONG r = 0; r < 3; ++r)
            for (LONG c = 0; c < 4; ++c)
                if (!(c == 0 && r == 2))
                    Put(c, r, 0, 0, 10 * r + c);
        for (LONG n = 0; n < 3; ++n)
            Put(0, n, -1, 0, 900 + n);
        for (LONG n = 0; n < 4; ++n)
            Put(n, 0, 0, -1, 950 + n);
        CGridWndWalkCell::s_pLog = &log;
    }
    ~GridWndWalkFixture()
    {
        CGridWndWalkCell::s_pLog = nullptr;
        CGridWndWalkCell::s_pArchive = nullptr;
        CGridWndWalkCell::s_nThrowValue = -1;
    }
    void Put(LONG c, LONG r, INT nColType, INT nRowType, int nValue)
    {
        auto* p = static_cast<CGridWndWalkCell*>(grid.GetCell(c, r, nColType, nRowType, RUNTIME_CLASS(CGridWndWalkCell)));
        ASSERT_NE(nullptr, p);
        p->ValueSet(nValue, "x");
    }
    // The value at a position, -1 without a walk cell.
    int ValueAt(LONG c, LONG r, INT nColType = 0, INT nRowType = 0)
    {
        auto* p = DYNAMIC_DOWNCAST(CGridWndWalkCell, grid.GetCell(c, r, nColType, nRowType));
        return p == nullptr ? -1 : p->m_nValue;
    }
    std::string Log() const
    {
        std::string s;
        for (const std::string& e : log)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

GridCellRangeArray GridWndRanges(const std::vector<CRect>& ranges)
{
    GridCellRangeArray arr;
    for (CRect rc : ranges)
        arr.Add(rc);
    return arr;
}

// Writes down every visit with grid numbering; stops after nStopAfter visits.
class GridWndVisitRecorder : public CExtGridWnd::for_each_abstract_t
{
public:
    using for_each_abstract_t::for_each_abstract_t;
    bool OnGridCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, LONG nColNo, LONG nRowNo,
                    const GridCellRangeArray& arrRanges) override
    {
        m_strLog += (m_strLog.empty() ? "" : " ") + std::to_string(static_cast<CGridTestCell*>(pCell)->m_nValue) + "@"
                    + std::to_string(nColNo) + "," + std::to_string(nRowNo) + "#" + std::to_string(nVisitIndex)
                    + (dwParam == 77 ? "" : "?") + (&arrRanges == m_pRanges ? "" : "!");
        return --m_nStopAfter != 0;
    }
    std::string m_strLog;
    int m_nStopAfter = -1;
};
} // namespace

TEST(GridWnd, SetCellRangePutsCopiesIntoItsArea)
{
    struct Case
    {
        const char* name;
        LONG c, r, w, h;
        INT nColType, nRowType;
        bool bResult;
        std::vector<std::pair<LONG, LONG>> cells; // the positions in that area now holding 5
    };
    const Case cases[] = {
        {"one inner cell", 2, 1, 1, 1, 0, 0, true, {{2, 1}}},
        {"an inner block", 1, 0, 2, 2, 0, 0, true, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {"a block over the missing cell", 0, 1, 1, 2, 0, 0, true, {{0, 1}, {0, 2}}},
        {"the left outer column", 0, 1, 1, 2, -1, 0, true, {{0, 1}, {0, 2}}},
        {"the top outer row", 1, 0, 3, 1, 0, -1, true, {{1, 0}, {2, 0}, {3, 0}}},
        {"no width", 1, 1, 0, 2, 0, 0, true, {}},
        {"no height", 1, 1, 2, 0, 0, 0, true, {}},
        {"past the last inner column", 3, 0, 2, 1, 0, 0, false, {}},
        {"past the last inner row", 0, 2, 1, 2, 0, 0, false, {}},
        {"wider than the left outer column", 0, 0, 2, 1, -1, 0, false, {}},
        {"a right outer column the grid lacks", 0, 0, 1, 1, 1, 0, false, {}},
        {"a negative width", 0, 0, -1, 1, 0, 0, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndWalkFixture fx;
        CGridWndWalkCell value;
        value.ValueSet(5, "five");
        EXPECT_EQ(c.bResult, fx.grid.SetCellRange(c.c, c.r, &value, c.w, c.h, c.nColType, c.nRowType, false));
        // Every position of every area: 5 where the case says, the value set by the fixture elsewhere.
        for (INT nColType : {0, -1})
            for (INT nRowType : {0, -1})
            {
                if (nColType < 0 && nRowType < 0)
                    continue;
                const LONG nCols = nColType < 0 ? 1 : 4, nRows = nRowType < 0 ? 1 : 3;
                for (LONG r = 0; r < nRows; ++r)
                    for (LONG col = 0; col < nCols; ++col)
                    {
                        const bool bThere = nColType == c.nColType && nRowType == c.nRowType
                                            && std::find(c.cells.begin(), c.cells.end(), std::make_pair(col, r))
                                                   != c.cells.end();
                        const int nBefore = nColType < 0 ? 900 + r
                                            : nRowType < 0 ? 950 + col
                                            : (col == 0 && r == 2) ? -1
                                                                   : 10 * r + col;
                        EXPECT_EQ(bThere ? 5 : nBefore, fx.ValueAt(col, r, nColType, nRowType))
                            << col << "," << r << " in " << nColType << "," << nRowType;
                    }
            }
    }

    // No value: the block's cells go.
    GridWndWalkFixture fx;
    EXPECT_TRUE(fx.grid.SetCellRange(1, 1, nullptr, 2, 2, 0, 0, false));
    EXPECT_EQ(nullptr, fx.grid.GetCell(1, 1));
    EXPECT_EQ(nullptr, fx.grid.GetCell(2, 2));
    EXPECT_EQ(10, fx.ValueAt(0, 1));
    EXPECT_EQ(13, fx.ValueAt(3, 1));
    EXPECT_EQ(1, fx.ValueAt(1, 0));
}

TEST(GridWnd, RangeWalksVisitInnerCellsInGridNumbering)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> ranges;
        int nStopAfter;
        bool bResult;
        const char* pVisits;
    };
    const Case cases[] = {
        {"one range, row by row", {CRect(1, 0, 2, 1)}, -1, true, "1@1,0#0 2@2,0#1 11@1,1#2 12@2,1#3"},
        {"the missing cell is passed over", {CRect(0, 1, 1, 2)}, -1, true, "10@0,1#0 11@1,1#1 21@1,2#3"},
        {"two ranges in their order", {CRect(3, 2, 3, 2), CRect(0, 0, 0, 0)}, -1, true, "23@3,2#0 0@0,0#1"},
        {"a stop ends the walk", {CRect(0, 0, 3, 0)}, 2, false, "0@0,0#0 1@1,0#1"},
        {"no ranges", {}, -1, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndWalkFixture fx;
        const GridCellRangeArray arr = GridWndRanges(c.ranges);
        GridWndVisitRecorder walk(fx.grid, arr);
        walk.m_nStopAfter = c.nStopAfter;
        EXPECT_EQ(c.bResult, walk.Walk(77));
        EXPECT_EQ(c.pVisits, walk.m_strLog);
        EXPECT_EQ(arr.GetSize(), walk.m_arrProviderRanges.GetSize());
    }
    // Where a stopped walk stands, in provider numbering (one outer column and row in front).
    GridWndWalkFixture fx;
    const GridCellRangeArray arr = GridWndRanges({CRect(1, 1, 3, 1)});
    GridWndVisitRecorder walk(fx.grid, arr);
    walk.m_nStopAfter = 2;
    EXPECT_FALSE(walk.Walk(77));
    EXPECT_EQ(1u, walk.m_nVisitIndex);
    EXPECT_EQ(3u, walk.m_nColNo);
    EXPECT_EQ(2u, walk.m_nRowNo);
}

TEST(GridWnd, CommandWalkCollectsAndAsksEveryCell)
{
    struct Case
    {
        const char* name;
        UINT nCode;
        DWORD dwOptions;
        bool bEmptied;   // the cells were emptied by the command
        int nCollected;  // cells in the collection
        bool bClones;    // the collection holds clones, not the provider's cells
    };
    const Case cases[] = {
        {"copy, collecting the cells", 1, 1, false, 3, false},
        {"internal copy, collecting clones", 0x8000, 3, false, 3, true},
        {"cut, collecting clones", 2, 3, true, 3, true},
        {"clear without collecting", 0x200, 0, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndWalkFixture fx;
        const GridCellRangeArray arr = GridWndRanges({CRect(2, 1, 3, 1), CRect(1, 2, 1, 2)});
        {
            CExtGridWnd::for_each_accmd_range_t walk(fx.grid, arr, c.nCode, c.dwOptions);
            ASSERT_TRUE(walk.BeginArchive(true));
            CGridWndWalkCell::s_pArchive = walk.m_pArchive;
            ASSERT_NE(nullptr, walk.m_pArchive);
            EXPECT_TRUE(walk.Walk());
            EXPECT_EQ("12@2,1+ar 13@3,1+ar 21@1,2+ar", fx.Log());
            ASSERT_EQ(c.nCollected, walk.m_cells.CellCountGet());
            for (auto pos : {std::make_pair(2L, 1L), std::make_pair(3L, 1L), std::make_pair(1L, 2L)})
            {
                CExtGridCell* pProviderCell = fx.grid.GetCell(pos.first, pos.second);
                ASSERT_NE(nullptr, pProviderCell);
                EXPECT_EQ(c.bEmptied, pProviderCell->IsEmpty());
                if (c.nCollected == 0)
                    continue;
                auto* pKept = DYNAMIC_DOWNCAST(CGridWndWalkCell, walk.m_cells.CellGet(pos.first, pos.second));
                ASSERT_NE(nullptr, pKept);
                EXPECT_EQ(c.bClones, pKept != pProviderCell);
                if (c.bClones)
                {
                    EXPECT_EQ(10 * pos.second + pos.first, pKept->m_nValue); // taken before the command
                }
            }
            EXPECT_FALSE(fx.grid.GetCell(1, 1)->IsEmpty()); // outside the ranges
        }
        // The collection is gone with the walk; the provider's cells are still there.
        EXPECT_EQ(12, fx.ValueAt(2, 1));
    }
}

TEST(GridWnd, CommandWalkArchiveAndFailure)
{
    GridWndWalkFixture fx;
    const GridCellRangeArray arr = GridWndRanges({CRect(0, 0, 3, 0)});
    {
        CExtGridWnd::for_each_accmd_range_t walk(fx.grid, arr, 1, 1);
        EXPECT_EQ(nullptr, walk.DetachData(true)); // nothing to hand out yet
        EXPECT_FALSE(walk.ReopenForLoading());
        ASSERT_TRUE(walk.BeginArchive(true, false));
        EXPECT_EQ(nullptr, walk.m_pArchive); // not made current
        EXPECT_FALSE(walk.BeginArchive(true)) << "an archive is open";
        ASSERT_TRUE(walk.Walk());
        walk.SerializeCells(*walk.m_pOwnArchive);
        ASSERT_TRUE(walk.ReopenForLoading());
        EXPECT_EQ(walk.m_pOwnArchive, walk.m_pArchive);
        EXPECT_FALSE(walk.m_pArchive->IsStoring());
        CExtGridAccmdRange loaded;
        loaded.Serialize(*walk.m_pArchive);
        ASSERT_EQ(4, loaded.CellCountGet());
        for (LONG c = 0; c < 4; ++c)
        {
            auto* p = DYNAMIC_DOWNCAST(CGridWndWalkCell, loaded.CellGet(c, 0));
            ASSERT_NE(nullptr, p) << c;
            EXPECT_EQ(c, p->m_nValue);
        }
        EXPECT_FALSE(walk.ReopenForLoading()) << "already loading";
    }
    {
        CExtGridWnd::for_each_accmd_range_t walk(fx.grid, arr, 1, 0);
        ASSERT_TRUE(walk.BeginArchive(true));
        *walk.m_pArchive << (DWORD)0x0BADF00D;
        HGLOBAL h = walk.DetachData(true);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(nullptr, walk.m_pArchive);
        EXPECT_EQ(nullptr, walk.m_pFile);
        ASSERT_GE(::GlobalSize(h), (SIZE_T)4);
        const DWORD* p = (const DWORD*)::GlobalLock(h);
        EXPECT_EQ(0x0BADF00Du, *p);
        ::GlobalUnlock(h);
        ::GlobalFree(h);
    }
    // A cell that fails: the data is discarded and the walk ends there.
    CGridWndWalkCell::s_nThrowValue = 1;
    fx.log.clear();
    CExtGridWnd::for_each_accmd_range_t walk(fx.grid, arr, 2, 1);
    ASSERT_TRUE(walk.BeginArchive(true));
    EXPECT_FALSE(walk.Walk());
    EXPECT_EQ("0@0,0 1@1,0", fx.Log());
    EXPECT_EQ(nullptr, walk.m_pArchive);
    EXPECT_EQ(nullptr, walk.m_pOwnArchive);
    EXPECT_EQ(nullptr, walk.m_pFile);
    EXPECT_TRUE(fx.grid.GetCell(0, 0)->IsEmpty());
    EXPECT_FALSE(fx.grid.GetCell(2, 0)->IsEmpty()) << "never reached";
}

TEST(GridWnd, UnmergeWalkBreaksTheBlocksItMeets)
{
    struct Case
    {
        const char* name;
        CRect range;
        DWORD dwOptions;
        bool bResult;
        DWORD dwOptionsAfter;
        const char* pSpans; // rows of the 5 x 5 grid's spans after the walk
    };
    // Before: a 2 x 2 block at (1, 1) and a 2 x 1 block at (3, 3).
    const char* pBefore = "1,1 1,1 1,1 1,1 1,1|1,1 2,2 -1,0 1,1 1,1|1,1 0,-1 -1,-1 1,1 1,1|1,1 1,1 1,1 2,1 -1,0|"
                          "1,1 1,1 1,1 1,1 1,1";
    const Case cases[] = {
        {"a covered cell of the first block", CRect(2, 2, 2, 2), 0, true, 0,
         "1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 2,1 -1,0|1,1 1,1 1,1 1,1 1,1"},
        {"the main cell of the second block", CRect(3, 3, 3, 3), 0, true, 0,
         "1,1 1,1 1,1 1,1 1,1|1,1 2,2 -1,0 1,1 1,1|1,1 0,-1 -1,-1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1"},
        {"both blocks", CRect(0, 2, 4, 3), 0, true, 0,
         "1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1|1,1 1,1 1,1 1,1 1,1"},
        {"no block met", CRect(0, 4, 4, 4), 0, true, 0, pBefore},
        {"asking only: a block is met", CRect(4, 3, 4, 4), 1, false, 3, pBefore},
        {"asking only: none is met", CRect(0, 0, 4, 0), 1, true, 1, pBefore},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWndTestWnd grid;
        grid.Shape(5, 5);
        for (LONG r = 0; r < 5; ++r)
            for (LONG col = 0; col < 5; ++col)
                ASSERT_NE(nullptr, grid.GetCell(col, r, 0, 0, RUNTIME_CLASS(CGridWndTestSizeCell)));
        ASSERT_TRUE(grid.SetCellJoin(2, 2, 1, 1));
        ASSERT_TRUE(grid.SetCellJoin(2, 1, 3, 3));
        auto spans = [&]() {
            std::string s;
            for (LONG r = 0; r < 5; ++r)
                for (LONG col = 0; col < 5; ++col)
                {
                    const CSize sz = static_cast<CGridWndTestSizeCell*>(grid.GetCell(col, r))->m_szSpan;
                    s += (col == 0 ? (r == 0 ? "" : "|") : " ") + std::to_string(sz.cx) + "," + std::to_string(sz.cy);
                }
            return s;
        };
        ASSERT_EQ(pBefore, spans());
        const GridCellRangeArray arr = GridWndRanges({c.range});
        CExtGridWnd::for_each_unmerge_t walk(grid, arr, c.dwOptions);
        EXPECT_EQ(c.bResult, walk.Walk());
        EXPECT_EQ(c.dwOptionsAfter, walk.m_dwOptions);
        EXPECT_EQ(c.pSpans, spans());
    }
}

// The grid's icon list is the provider's; a new look makes every icon drop the state images it
// made for the old one (those it was given to keep stay).
TEST(GridWnd, IconsAreTheProvidersAndFollowANewLook)
{
    GridWndTestWnd grid;
    HBITMAP hBitmap = ::CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_NE(nullptr, hBitmap);
    CExtCmdIcon first;
    CExtCmdIcon* pSecond = new CExtCmdIcon; // handed over: the provider frees it
    first.AssignFromHBITMAP(hBitmap);
    pSecond->AssignFromHBITMAP(hBitmap);
    ASSERT_FALSE(first.m_bmpNormal.IsEmpty());

    EXPECT_EQ(0, grid.GridIconCountGet());
    EXPECT_EQ(0, grid.GridIconInsert(&first, -1, true));
    EXPECT_EQ(0, grid.GridIconInsert(pSecond, 0, false)); // in front
    EXPECT_EQ(2, grid.GridIconCountGet());
    EXPECT_EQ(2, grid.m_provider.IconCountGet());
    EXPECT_EQ(pSecond, grid.GridIconGet(0)); // kept as given
    CExtCmdIcon* pCopy = grid.GridIconGet(1);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_NE(&first, pCopy); // a copy
    EXPECT_EQ(nullptr, grid.GridIconGet(2));
    EXPECT_EQ(nullptr, grid.GridIconGet(-1));

    // State images made for the old look; the second icon keeps its hover image.
    for (CExtCmdIcon* p : {pCopy, pSecond})
    {
        p->m_bmpDisabled.AssignFromBitmap(first.m_bmpNormal);
        p->m_bmpHover.AssignFromBitmap(first.m_bmpNormal);
        ASSERT_FALSE(p->m_bmpDisabled.IsEmpty());
        ASSERT_FALSE(p->m_bmpHover.IsEmpty());
    }
    ::DeleteObject(hBitmap);
    pSecond->m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_HOVER;
    grid.OnPaintManagerChanged(nullptr);
    EXPECT_TRUE(pCopy->m_bmpDisabled.IsEmpty());
    EXPECT_TRUE(pCopy->m_bmpHover.IsEmpty());
    EXPECT_TRUE(pSecond->m_bmpDisabled.IsEmpty());
    EXPECT_FALSE(pSecond->m_bmpHover.IsEmpty());
}
