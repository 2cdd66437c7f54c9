// Sorting the rows by header cells through the grid window: the duplicate test, the sort marks
// of the header cells, orders that name only outer columns, whether a header refuses sorting,
// and removing a sorted column by dropping its header outside the grid.
#include "GridHeaderTestSupport.h"
#include "GridTestCell.h"

#include <CExtGridCell.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <ExtGridDataProviderMemory.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A header cell that refuses sorting when asked to.
class CGridSortingHeaderCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridSortingHeaderCell)
public:
    explicit CGridSortingHeaderCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    void Assign(const CExtGridCell& other) override
    {
        CGridTestTextCell::Assign(other);
        if (const auto* p = DYNAMIC_DOWNCAST(CGridSortingHeaderCell, const_cast<CExtGridCell*>(&other)))
            m_bRefuses = p->m_bRefuses;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool SortRefusalQuery() const override { return m_bRefuses; }
    // Drops of this header: what the cell answers, and how often it was asked.
    DWORD OnOuterSeriesMove(CExtGridBaseWnd&, bool, const CExtGridHitTestRecord&, const CExtGridHitTestRecord&) override
    {
        ++m_nAsked;
        return m_dwDropAnswer;
    }
    bool OnOutsideDrop(CExtGridBaseWnd&, const CExtGridHitTestRecord&) override
    {
        ++m_nAsked;
        return m_dwDropAnswer != 0;
    }
    bool m_bRefuses = false;
    DWORD m_dwDropAnswer = 0;
    int m_nAsked = 0;
};
IMPLEMENT_DYNCREATE(CGridSortingHeaderCell, CGridTestTextCell)

// A grid without a window: one top outer row of header cells over 4 columns and 4 rows; column
// c of row r holds columns[c][r].
struct GridSortingFixture
{
    CExtGridWnd grid;
    explicit GridSortingFixture(const std::vector<std::vector<const char*>>& columns)
    {
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, (LONG)columns.size(), false);
        grid.RowInsert(-1, (LONG)columns[0].size(), false);
        for (LONG c = 0; c < (LONG)columns.size(); ++c)
        {
            grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CGridSortingHeaderCell))->TextSet("Kopf");
            for (LONG r = 0; r < (LONG)columns[(size_t)c].size(); ++r)
                grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(columns[(size_t)c][(size_t)r]);
        }
    }
    std::string Column(LONG c)
    {
        std::string s;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
        {
            CString str;
            if (CExtGridCell* p = grid.GetCell(c, r))
                p->TextGet(str);
            s += (LPCSTR)str;
        }
        return s;
    }
    DWORD Marks(LONG c) { return grid.GetCell(c, 0, 0, -1)->GetStyle() & 0x300000; }
    CGridSortingHeaderCell* Header(LONG c) { return DYNAMIC_DOWNCAST(CGridSortingHeaderCell, grid.GetCell(c, 0, 0, -1)); }
    // The hit record of column c's header in the top outer row.
    static CExtGridHitTestRecord HeaderHit(LONG c) { return gridtest::OuterHeaderHit(true, c, 0); }
    std::string Order()
    {
        CExtGridDataSortOrder order;
        if (!grid.GetSortOrder(false, order))
            return "failed";
        std::string s;
        for (INT i = 0; i < order.GetCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(order.GetAt(i).m_nRowColNo)
                 + (order.GetAt(i).m_bAscending ? "+" : "-");
        return s;
    }
};
} // namespace

// The rows are first sorted by column 1 descending; then SortBy with another order. Column 0
// holds "c a d b", column 1 "1 2 3 4", column 2 "y x x y", column 3 "q p s r".
TEST(GridWndSorting, SortByAndTheSortMarksTable)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<LONG, bool>> rules;
        bool bUpdateExisting, bInvert;
        bool bResult;
        std::string order;       // afterwards
        DWORD marks[4];          // of the header cells afterwards
        const char* szColumn3;   // afterwards
    };
    const Case cases[] = {
        {"column 3 ascending twice: refused, nothing changes", {{3, true}, {3, true}}, false, false, false, "1-",
         {0, 0x300000, 0, 0}, "rspq"},
        {"another column: the old header loses its marks, the new one shows them", {{3, true}}, false, false, true,
         "3+", {0, 0, 0, 0x100000}, "pqrs"},
        {"descending", {{3, false}}, false, false, true, "3-", {0, 0, 0, 0x300000}, "srqp"},
        {"the sorted column again with inverting: reversed", {{1, false}}, false, true, true, "1+",
         {0, 0x100000, 0, 0}, "qpsr"},
        {"merged into the present order", {{2, true}}, true, true, true, "1- 2+", {0, 0x300000, 0x100000, 0},
         "rspq"},
        {"column 3 both ways passes the duplicate test", {{3, true}, {3, false}}, false, false, true, "3+ 3-",
         {0, 0, 0, 0x300000}, "pqrs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSortingFixture f({{"c", "a", "d", "b"}, {"1", "2", "3", "4"}, {"y", "x", "x", "y"}, {"q", "p", "s", "r"}});
        ASSERT_TRUE(f.grid.SortBy(false, gridtest::SortRulesOrder({{1, false}}), false, false, false));
        ASSERT_EQ("4321", f.Column(1));
        ASSERT_EQ("rspq", f.Column(3));
        ASSERT_EQ(0x300000u, f.Marks(1));
        EXPECT_EQ(c.bResult, f.grid.SortBy(false, gridtest::SortRulesOrder(c.rules), c.bUpdateExisting, c.bInvert, false));
        EXPECT_EQ(c.order, f.Order());
        for (LONG col = 0; col < 4; ++col)
            EXPECT_EQ(c.marks[col], f.Marks(col)) << "column " << col;
        EXPECT_EQ(c.szColumn3, f.Column(3));
    }
}

// An order in the provider that names only its reserved (outer) columns reads as an empty
// order in grid numbering, and the answer is still true.
TEST(GridWndSorting, AnOrderOfOuterColumnsOnlyReadsEmpty)
{
    GridSortingFixture f({{"b", "a"}, {"1", "2"}});
    f.grid.OuterColumnCountLeftSet(1, false);
    // Provider column 0 is the left outer column.
    ASSERT_TRUE(f.grid.GetDataProvider().SortOrderSet(gridtest::SortRulesOrder({{0, true}}), false, nullptr));
    CExtGridDataSortOrder order = gridtest::SortRulesOrder({{5, true}});
    EXPECT_TRUE(f.grid.GetSortOrder(false, order));
    EXPECT_TRUE(order.IsEmpty());
}

// Whether the rows may be sorted by a column: always with bAlways; else the column's first
// header cell decides, and a column without header cells may be sorted.
TEST(GridWndSorting, AHeaderCellMayRefuseSortingTable)
{
    struct Case
    {
        const char* name;
        bool bRefuses, bAlways, bHeader;
        bool bResult;
    };
    const Case cases[] = {
        {"the header allows it", false, false, true, true},
        {"the header refuses", true, false, true, false},
        {"the header refuses, asked always", true, true, true, true},
        {"no header cell", false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSortingFixture f({{"b", "a"}, {"1", "2"}});
        f.grid.OuterRowCountBottomSet(1, false);
        auto* pHeader = DYNAMIC_DOWNCAST(CGridSortingHeaderCell, f.grid.GetCell(1, 0, 0, -1));
        ASSERT_NE(nullptr, pHeader);
        pHeader->m_bRefuses = c.bRefuses;
        if (!c.bHeader)
        {
            // Without the top header the bottom row (which has no cell) is asked.
            f.grid.OuterRowCountTopSet(0, false);
            ASSERT_EQ(nullptr, f.grid.GetCell(1, 0, 0, -1, nullptr, true, false));
        }
        EXPECT_EQ(c.bResult, f.grid.CanSortRowsByColumn(1, c.bAlways));
    }
}

// Dropping column 0's header outside the grid (GGSX_REMOVE_COLUMN_BY_DRAG) removes the column;
// when it was one of two rules the rows are sorted again by the other one. The rows are sorted
// by columns 0 and 1, then column 1's texts are changed behind the order's back: "3 1 4 2".
TEST(GridWndSorting, RemovingASortedColumnByDragTable)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<LONG, bool>> rules;
        LONG nDropped;
        DWORD dwStyleEx;
        LONG nColumns;
        const char* szColumnOfTheNumbers; // "3142" untouched, "1234" sorted again
    };
    const Case cases[] = {
        {"one of two rules: sorted again by the other", {{0, true}, {1, true}}, 0, 0x400, 2, "1234"},
        {"the only rule: not sorted again", {{0, true}}, 0, 0x400, 2, "3142"},
        {"a column no rule names: not sorted again", {{0, true}, {1, true}}, 2, 0x400, 2, "3142"},
        {"without the style bit nothing is removed", {{0, true}, {1, true}}, 0, 0, 3, "3142"},
        {"the header takes the drop over: nothing is removed", {{0, true}, {1, true}}, 0, 0x400, 3, "3142"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSortingFixture f({{"a", "a", "b", "b"}, {"1", "2", "3", "4"}, {"w", "x", "y", "z"}});
        ASSERT_TRUE(f.grid.SortBy(false, gridtest::SortRulesOrder(c.rules), false, false, false));
        const char* const numbers[] = {"3", "1", "4", "2"};
        for (LONG r = 0; r < 4; ++r)
            f.grid.GetCell(1, r)->TextSet(numbers[r]);
        f.grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        const bool bTakenOver = &c == &cases[4];
        f.Header(c.nDropped)->m_dwDropAnswer = bTakenOver ? 1 : 0;
        const CExtGridHitTestRecord ht = GridSortingFixture::HeaderHit(c.nDropped);
        ASSERT_FALSE(ht.IsEmpty());
        f.grid.OnOuterCellDroppedOutside(ht);
        if (bTakenOver)
        {
            EXPECT_EQ(1, f.Header(c.nDropped)->m_nAsked);
        }
        EXPECT_EQ(c.nColumns, f.grid.ColumnCountGet());
        // The numbers' column is column 0 once column 0 is gone.
        EXPECT_EQ(c.szColumnOfTheNumbers, f.Column(c.nColumns == 2 && c.nDropped == 0 ? 0 : 1));
    }
}

// Dropping column 0's header on column 2's header moves column 0 to the insertion point 2, that
// is, behind column 1; the dragged header, then the one dropped on, may take the drop over with
// a non-zero low byte of their answer (0x100 is not one).
TEST(GridWndSorting, AHeaderDropMovesTheColumnUnlessAHeaderTakesItTable)
{
    struct Case
    {
        const char* name;
        DWORD dwSourceAnswer, dwTargetAnswer;
        const char* szColumns; // columns 0, 1, 2 after the drop
        int nSourceAsked, nTargetAsked;
    };
    const Case cases[] = {
        {"neither header: the column moves", 0, 0, "aabb|1234|wxyz", 1, 1},
        {"the dragged header takes it", 1, 0, "1234|aabb|wxyz", 1, 0},
        {"the header dropped on takes it", 0, 0x21, "1234|aabb|wxyz", 1, 1},
        {"a high byte alone takes nothing", 0x100, 0x100, "aabb|1234|wxyz", 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSortingFixture f({{"1", "2", "3", "4"}, {"a", "a", "b", "b"}, {"w", "x", "y", "z"}});
        f.Header(0)->m_dwDropAnswer = c.dwSourceAnswer;
        f.Header(2)->m_dwDropAnswer = c.dwTargetAnswer;
        f.grid.OnOuterCellDropped(GridSortingFixture::HeaderHit(0), GridSortingFixture::HeaderHit(2));
        EXPECT_EQ(c.szColumns, f.Column(0) + "|" + f.Column(1) + "|" + f.Column(2));
        // The headers moved with their columns: find them by their answers.
        const bool bMoved = f.Column(0) == "aabb";
        EXPECT_EQ(c.nSourceAsked, f.Header(bMoved ? 1 : 0)->m_nAsked);
        EXPECT_EQ(c.nTargetAsked, f.Header(2)->m_nAsked);
    }
}

namespace
{
// A provider that keeps more series before the inner ones than the window has outer series
// (m_nExtraColumns, m_nExtraRows more), and writes down the sort orders and moves it is given in
// its own numbering.
class GridSortingReservingProvider : public CExtGridDataProviderMemoryMapped
{
public:
    ULONG m_nExtraColumns = 0, m_nExtraRows = 0;
    std::vector<std::string> m_log;
    GridSortingReservingProvider()
    {
        MappingAutoOffSet(true, false);
        MappingAutoOffSet(false, false);
    }
    void OuterCellsReservedGet(ULONG* pnColTotal, ULONG* pnRowTotal) const override
    {
        CExtGridDataProviderMemoryMapped::OuterCellsReservedGet(pnColTotal, pnRowTotal);
        if (pnColTotal != nullptr)
            *pnColTotal += m_nExtraColumns;
        if (pnRowTotal != nullptr)
            *pnRowTotal += m_nExtraRows;
    }
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns, IDataProviderEvents* pEvents) override
    {
        std::string s = bColumns ? "rows" : "columns";
        for (INT i = 0; i < order.GetCount(); ++i)
            s += " " + std::to_string(order.GetAt(i).m_nRowColNo);
        m_log.push_back(s);
        return CExtGridDataProviderMemoryMapped::SortOrderSet(order, bColumns, pEvents);
    }
    bool SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents) override
    {
        m_log.push_back(std::string(bColumns ? "move column " : "move row ") + std::to_string(nFrom) + " to "
                        + std::to_string(nTo));
        return CExtGridDataProviderMemoryMapped::SeriesMove(bColumns, nFrom, nTo, pEvents);
    }
};

class GridSortingReservingWnd : public CExtGridWnd
{
public:
    GridSortingReservingProvider m_provider;
    CExtGridDataProvider& GetDataProvider() override { return m_provider; }
};
} // namespace

// Orders and header moves reach the provider in its own numbering: shifted by the series the
// provider says it keeps before the inner ones, whatever outer series the window shows. The
// window has one left outer column and one top outer row, 6 columns and 6 rows.
TEST(GridWndSorting, TheProviderNumbersBehindItsReservedSeriesTable)
{
    struct Case
    {
        const char* name;
        ULONG nExtraColumns, nExtraRows;
        std::vector<std::string> log; // by the provider: the rows' order, the columns' order, the move
    };
    const Case cases[] = {
        {"the provider keeps what the window shows", 0, 0, {"columns 2", "rows 1", "move column 1 to 3"}},
        {"the provider keeps two more columns", 2, 0, {"columns 4", "rows 1", "move column 3 to 5"}},
        {"the provider keeps one more row", 0, 1, {"columns 2", "rows 2", "move column 1 to 3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridSortingReservingWnd grid;
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, 6, false);
        grid.RowInsert(-1, 6, false);
        for (LONG n = 0; n < 6; ++n)
            for (LONG m = 0; m < 6; ++m)
                grid.GetCell(n, m, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(std::to_string(n * m % 5).c_str());
        for (LONG n = 0; n < 6; ++n)
            grid.GetCell(n, 0, 0, -1, RUNTIME_CLASS(CGridSortingHeaderCell))->TextSet("Kopf");
        grid.m_provider.m_nExtraColumns = c.nExtraColumns;
        grid.m_provider.m_nExtraRows = c.nExtraRows;

        ASSERT_TRUE(grid.SortBy(false, gridtest::SortRulesOrder({{1, true}}), false, false, false));
        ASSERT_TRUE(grid.SortBy(true, gridtest::SortRulesOrder({{0, false}}), false, false, false));
        // Read back in the window's numbering.
        CExtGridDataSortOrder rows, columns;
        ASSERT_TRUE(grid.GetSortOrder(false, rows));
        ASSERT_TRUE(grid.GetSortOrder(true, columns));
        ASSERT_EQ(1, rows.GetCount());
        ASSERT_EQ(1, columns.GetCount());
        EXPECT_EQ(1, rows.GetAt(0).m_nRowColNo);
        EXPECT_TRUE(rows.GetAt(0).m_bAscending);
        EXPECT_EQ(0, columns.GetAt(0).m_nRowColNo);
        EXPECT_FALSE(columns.GetAt(0).m_bAscending);
        grid.OnOuterCellDropped(gridtest::OuterHeaderHit(true, 0, 0), gridtest::OuterHeaderHit(true, 2, 0));
        EXPECT_EQ(c.log, grid.m_provider.m_log);
    }
}
