// The sparse provider: only stored cells take memory; defaults move with their series; the walk
// over ranges visits stored cells only; series move, swap and sort as in the memory provider.
#include <ExtGridDataProviderSparse.h>

#include "GridTestCell.h"
#include "GridTestProviders.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Logs the position and visit index of each cell handed to the callback, and can end the walk
// early. Use a fresh recorder per walk, because the log is not reset between calls.
class CSparseVisitRecorder : public CExtGridDataProvider::IDataProviderForEachCallBack
{
public:
    std::vector<std::pair<ULONG, ULONG>> visits;
    std::vector<ULONG> indexes;
    // Far above the number of visits in these tests, so a walk runs to its end unless a test
    // lowers it.
    size_t nStopAfter = 1000000;
    bool OnForEachCell(DWORD, CExtGridCell* pCell, ULONG nVisit, ULONG nCol, ULONG nRow,
                       const GridCellRangeArray&) override
    {
        EXPECT_NE(nullptr, pCell);
        visits.push_back({nCol, nRow});
        indexes.push_back(nVisit);
        // Returning false ends the walk. The current visit is already recorded, so a limit of 1
        // leaves exactly one entry.
        return visits.size() < nStopAfter;
    }
};
} // namespace

TEST(GridSparseProvider, FetchAndDefaults)
{
    CExtGridDataProviderSparse provider;
    EXPECT_EQ(0u, provider.ColumnCountGet());
    EXPECT_EQ(nullptr, provider.CellGet(0, 0, RUNTIME_CLASS(CGridTestCell)));
    ASSERT_TRUE(provider.ColumnInsert(0, 4));
    ASSERT_TRUE(provider.RowInsert(0, 3));
    // Creation is allowed here, but with neither a class nor a default there is nothing to make a
    // cell from.
    EXPECT_EQ(nullptr, provider.CellGet(0, 0, nullptr, true, true)); // no default
    EXPECT_EQ(0, provider.StoredCountGet());
    CGridTestCell def(5, "fünf");
    ASSERT_TRUE(provider.ColumnDefaultSet(1, &def));
    EXPECT_FALSE(provider.RowDefaultSet(0, nullptr));
    // The default alone is not returned as a cell: with creation switched off the position still
    // reads as empty. The next call allows creation and gets a new cell filled from the default.
    EXPECT_EQ(nullptr, provider.CellGet(1, 0, nullptr, false, true));
    CExtGridCell* pCell = provider.CellGet(1, 0, nullptr, true, true);
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(5, static_cast<CGridTestCell*>(pCell)->m_nValue);
    static_cast<CGridTestCell*>(pCell)->ValueSet(6);
    // The created cell is independent of the default, so changing it to 6 leaves the default at 5.
    EXPECT_EQ(5, static_cast<CGridTestCell*>(provider.ColumnDefaultGet(1))->m_nValue);
    EXPECT_EQ(2, provider.StoredCountGet()); // the default and the cell
    EXPECT_EQ(2, provider.CellMapCountGet());
    // Column 4 is one past the last of the four columns. Passing a class does not make an outside
    // position valid.
    EXPECT_EQ(nullptr, provider.CellGet(4, 0, RUNTIME_CLASS(CGridTestCell)));
}

TEST(GridSparseProvider, InsertedAndRemovedColumnsCarryCellsAndDefaults)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 3));
    ASSERT_TRUE(provider.RowInsert(0, 2));
    GridPut(provider, 0, 0, 100);
    GridPut(provider, 1, 1, 111);
    CGridTestCell def(7, "");
    ASSERT_TRUE(provider.ColumnDefaultSet(1, &def));
    CGridTestCell rowDef(8, "");
    ASSERT_TRUE(provider.RowDefaultSet(1, &rowDef));

    // Two columns go in before column 1, so its cell and its default both move to column 3. Column
    // 0 lies before the insertion and keeps its place.
    ASSERT_TRUE(provider.ColumnInsert(1, 2));
    EXPECT_EQ(5u, provider.ColumnCountGet());
    EXPECT_EQ(100, GridValueAt(provider, 0, 0));
    // This position now belongs to a new, empty column.
    EXPECT_EQ(-1, GridValueAt(provider, 1, 1));
    EXPECT_EQ(111, GridValueAt(provider, 3, 1));
    EXPECT_EQ(nullptr, provider.ColumnDefaultGet(1));
    ASSERT_NE(nullptr, provider.ColumnDefaultGet(3));
    EXPECT_NE(nullptr, provider.RowDefaultGet(1)); // row defaults stay where they were

    // The counter is shared by all test cells, so it is read immediately before the removal and
    // only the difference is checked.
    const int nGone = CGridTestCell::s_nDestroyed;
    ASSERT_TRUE(provider.ColumnRemove(3, 1)); // the cell and the default of column 3 go
    EXPECT_EQ(nGone + 2, CGridTestCell::s_nDestroyed);
    EXPECT_EQ(nullptr, provider.ColumnDefaultGet(3));
    EXPECT_EQ(4u, provider.ColumnCountGet());
    // Four columns remain, numbered 0 to 3. A start at 4 is refused even with a count of zero, 3 +
    // 2 runs past the end, and an insertion at 5 would leave a gap.
    EXPECT_FALSE(provider.ColumnRemove(4, 0));
    EXPECT_FALSE(provider.ColumnRemove(3, 2));
    EXPECT_FALSE(provider.ColumnInsert(5, 1));

    // The new first row pushes the cell of row 0 to row 1 and the default of row 1 to row 2.
    ASSERT_TRUE(provider.RowInsert(0, 1));
    EXPECT_EQ(100, GridValueAt(provider, 0, 1));
    EXPECT_NE(nullptr, provider.RowDefaultGet(2));
    EXPECT_EQ(nullptr, provider.RowDefaultGet(1));
}

TEST(GridSparseProvider, MillionRowsHoldOnlyTheirCells)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 2));
    ASSERT_TRUE(provider.RowInsert(0, 1000000));
    // A million rows on their own allocate no position table; there is none before a cell is
    // stored.
    EXPECT_EQ(nullptr, provider.PositionTableGet());
    GridPut(provider, 0, 10, 1);
    GridPut(provider, 1, 500000, 2);
    GridPut(provider, 0, 999999, 3);
    EXPECT_EQ(3, provider.StoredCountGet());
    EXPECT_EQ(3, provider.CellMapCountGet());
    EXPECT_EQ(3, GridValueAt(provider, 0, 999999));
    // The highest row goes first, so the other two keep their numbers. Removing row 10 then shifts
    // row 500000 to 499999, which is why the later steps use that number.
    ASSERT_TRUE(provider.RowRemove(999999, 1));
    ASSERT_TRUE(provider.RowRemove(10, 1));
    EXPECT_EQ(2, GridValueAt(provider, 1, 499999));
    ASSERT_TRUE(provider.RowRemove(499999, 1));
    EXPECT_EQ(0, provider.StoredCountGet());
    // Once the last cell is gone both tables are null again, not merely empty.
    EXPECT_EQ(nullptr, provider.PositionTableGet());
    EXPECT_EQ(nullptr, provider.CellTableGet());
    EXPECT_EQ(999997u, provider.RowCountGet());
}

TEST(GridSparseProvider, RangeAssignTouchesOnlyStoredCells)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 3));
    ASSERT_TRUE(provider.RowInsert(0, 3));
    CGridTestCell value(9, "neun");
    ULONG nCount = 99;
    // The last two numbers of the range are sizes, so this covers the whole 3 by 3 grid. A class
    // and a value are given, yet no cell may be made, and nCount must be overwritten with 0.
    EXPECT_TRUE(provider.CellRangeAssign(0, 0, 3, 3, &value, false, RUNTIME_CLASS(CGridTestCell), true, true, &nCount));
    EXPECT_EQ(0u, nCount);
    EXPECT_EQ(0, provider.StoredCountGet());
    GridPut(provider, 1, 1, 1);
    GridPut(provider, 2, 2, 2);
    // Remembered to show below that this assignment changes the value in place and keeps the cell
    // object.
    CExtGridCell* pHeld = provider.CellGet(1, 1, nullptr, false);
    // Covers columns 0 and 1 and rows 0 and 1, so the cell at (2, 2) stays outside and keeps its
    // value 2.
    EXPECT_TRUE(provider.CellRangeAssign(0, 0, 2, 2, &value, false, nullptr, true, true, &nCount));
    EXPECT_EQ(1u, nCount);
    EXPECT_EQ(pHeld, provider.CellGet(1, 1, nullptr, false));
    EXPECT_EQ(9, GridValueAt(provider, 1, 1));
    EXPECT_EQ(2, GridValueAt(provider, 2, 2));
    // Starting at (1, 1) with size 2 by 2, the range reaches (2, 2), so both stored cells count.
    EXPECT_TRUE(provider.CellRangeAssign(1, 1, 2, 2, &value, true, nullptr, true, true, &nCount));
    EXPECT_EQ(2u, nCount);
    EXPECT_EQ(9, GridValueAt(provider, 2, 2));
    EXPECT_TRUE(provider.CellRangeClear(0, 0, 3, 3, &nCount));
    EXPECT_EQ(2u, nCount);
    EXPECT_EQ(0, provider.StoredCountGet());
    // An empty width is refused, and so is a range that leaves the grid: column 2 plus 2 columns
    // needs four, but there are three.
    EXPECT_FALSE(provider.CellRangeAssign(0, 0, 0, 3, &value));
    EXPECT_FALSE(provider.CellRangeAssign(2, 0, 2, 1, &value));
}

TEST(GridSparseProvider, ForEachVisitsStoredCells)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 4));
    ASSERT_TRUE(provider.RowInsert(0, 4));
    GridPut(provider, 1, 1, 1);
    GridPut(provider, 3, 3, 2);
    GridPut(provider, 0, 3, 3); // outside the ranges
    CGridTestCell def(4, "");
    provider.RowDefaultSet(1, &def);
    GridCellRangeArray ranges;
    // The right and bottom edges belong to the range: columns 1 to 3 and rows 0 to 3, which makes
    // 12 positions. The cell at (3, 3) is therefore inside.
    ranges.AddRect(CRect(1, 0, 3, 3));

    CSparseVisitRecorder stored;
    // Preset to 9 so that a result left unwritten is noticed.
    ULONG nVisit = 9, nCol = 9, nRow = 9;
    EXPECT_TRUE(provider.ForEach(ranges, &stored, 0, &nVisit, &nCol, &nRow));
    // Compared as sets, so the test does not depend on the order in which stored cells are
    // visited.
    const std::set<std::pair<ULONG, ULONG>> expectedVisits = {{1, 1}, {3, 3}};
    const std::set<std::pair<ULONG, ULONG>> visited(stored.visits.begin(), stored.visits.end());
    EXPECT_EQ(expectedVisits, visited);
    EXPECT_EQ((std::vector<ULONG>{0, 1}), stored.indexes);
    // This is the index of the last visit, not the number of visits: two cells give 1.
    EXPECT_EQ(1u, nVisit);
    EXPECT_EQ(4, provider.StoredCountGet()); // three cells and the default: nothing was made

    // With defaults every position is walked and row 1 is filled from its default.
    CSparseVisitRecorder all;
    EXPECT_TRUE(provider.ForEach(ranges, &all, 0, nullptr, nullptr, nullptr, nullptr, true, false));
    EXPECT_EQ((std::vector<std::pair<ULONG, ULONG>>{{1, 1}, {2, 1}, {3, 1}, {3, 3}}), all.visits);
    // Positions are numbered row by row, three to a row, and empty ones count too. Row 1 therefore
    // has 3, 4 and 5, and (3, 3) is the last of the twelve, 11.
    EXPECT_EQ((std::vector<ULONG>{3, 4, 5, 11}), all.indexes); // every position counts

    CSparseVisitRecorder stopping;
    stopping.nStopAfter = 1;
    // A walk ended by the callback returns false.
    EXPECT_FALSE(provider.ForEach(ranges, &stopping));
    EXPECT_EQ(1u, stopping.visits.size());
    // With no ranges the callback is not reached, so the walk succeeds. Had it been called, this
    // recorder would have stopped it, being past its limit already.
    EXPECT_TRUE(provider.ForEach(GridCellRangeArray(), &stopping));
    EXPECT_FALSE(provider.ForEach(ranges, nullptr));
}

TEST(GridSparseProvider, MoveSwapAndSortSeries)
{
    struct Case { bool bColumns; ULONG nFrom, nTo; std::vector<int> after; };
    // The target is the position to insert in front of, in the numbering before the move. Taking 0
    // to 3 gives 1, 2, 0, 3, and a target of 4 moves a series to the end. Each value is the
    // original number of its series, so the list reads as the new arrangement.
    const Case cases[] = {
        {true, 0, 3, {1, 2, 0, 3}}, {true, 3, 0, {3, 0, 1, 2}}, {false, 1, 4, {0, 2, 3, 1}}, {false, 2, 3, {0, 1, 2, 3}},
        {true, 1, 1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataProviderSparse provider;
        ASSERT_TRUE(provider.ColumnInsert(0, 4));
        ASSERT_TRUE(provider.RowInsert(0, 4));
        // The four tags lie along the moved direction, in series 0 of the other one.
        for (int i = 0; i < 4; ++i)
            GridPut(provider, c.bColumns ? i : 0, c.bColumns ? 0 : i, i);
        CGridTestCell def(9, "");
        provider.ColumnDefaultSet(0, &def);
        CGridEventsRecorder events;
        EXPECT_TRUE(provider.SeriesMove(c.bColumns, c.nFrom, c.nTo, &events));
        EXPECT_EQ(c.after, c.bColumns ? GridRowValues(provider, 0) : GridColumnValues(provider, 0));
        // A move that changes nothing reports nothing.
        const bool bMoved = c.nTo != c.nFrom && c.nTo != c.nFrom + 1;
        const std::vector<std::string> expected =
            bMoved ? std::vector<std::string>{std::string("move ") + (c.bColumns ? "c " : "r ") + std::to_string(c.nFrom)
                                              + " " + std::to_string(c.nTo)}
                   : std::vector<std::string>{};
        EXPECT_EQ(expected, events.log) << c.nFrom << "->" << c.nTo;
    }
    CExtGridDataProviderSparse columns;
    ASSERT_TRUE(columns.ColumnInsert(0, 4));
    ASSERT_TRUE(columns.RowInsert(0, 1));
    for (int i = 0; i < 4; ++i)
        GridPut(columns, i, 0, i);
    CGridTestCell def(9, "");
    columns.ColumnDefaultSet(0, &def);
    // Column 0 is put in front of column 3 and ends up at index 2, because its own removal shifts
    // the columns between down by one.
    ASSERT_TRUE(columns.SeriesMove(true, 0, 3));
    EXPECT_NE(nullptr, columns.ColumnDefaultGet(2)); // the default went with its column
    EXPECT_EQ(nullptr, columns.ColumnDefaultGet(0));

    CExtGridDataProviderSparse rows;
    ASSERT_TRUE(rows.ColumnInsert(0, 2));
    ASSERT_TRUE(rows.RowInsert(0, 5));
    const int keys[] = {4, 2, 5, 1, 3};
    for (ULONG r = 0; r < 5; ++r)
    {
        GridPut(rows, 0, r, (int)r);
        GridPut(rows, 1, r, keys[r]);
    }
    CExtGridDataSortOrder order;
    // When rows are sorted the rule names a column: column 1 holds the keys. Descending keys 5, 4,
    // 3, 2, 1 belong to rows 2, 0, 4, 1, 3, the tags expected in column 0.
    order.Add(1, false);
    CGridEventsRecorder events;
    ASSERT_TRUE(rows.SortOrderSet(order, false, &events));
    EXPECT_EQ((std::vector<int>{2, 0, 4, 1, 3}), GridColumnValues(rows, 0));
    EXPECT_EQ("enter r", events.log.front());
    EXPECT_EQ("leave r", events.log.back());
    // Five rows of two cells before and after: sorting rearranges cells without adding or losing
    // one.
    EXPECT_EQ(10, rows.StoredCountGet());
    CExtGridDataSortOrder bad;
    // The rule names column 2, but the grid has only columns 0 and 1, so the sort is refused.
    bad.Add(2);
    EXPECT_FALSE(rows.SortOrderSet(bad, false));
}

TEST(GridSparseProvider, SortRowsAndColumnsAcrossFewOrManyCells)
{
    // The sorted direction holds five series: series i carries its tag i in series 0 of the other
    // direction and a key in series 1. With a narrow other direction there are more stored cells
    // than positions in two series; with a wide one there are fewer. Both must sort alike, and a
    // default of the series tagged 2 must travel with it.
    struct Case
    {
        const char* name;
        bool bColumns;    // columns are sorted (the rule names row 1), else rows
        ULONG nOther;     // the count of the other direction
        bool bAscending;
        std::vector<int> tags; // tags in series 0 afterwards
    };
    // The tags follow from the keys below. Ascending keys 1 to 5 sit in series 3, 1, 4, 0, 2, and
    // descending is the reverse. Narrow and wide cases share the same lists, since empty cells
    // must not affect the result.
    const Case cases[] = {
        {"rows, narrow, descending", false, 2, false, {2, 0, 4, 1, 3}},
        {"rows, wide, descending", false, 40, false, {2, 0, 4, 1, 3}},
        {"rows, wide, ascending", false, 40, true, {3, 1, 4, 0, 2}},
        {"columns, narrow, ascending", true, 2, true, {3, 1, 4, 0, 2}},
        {"columns, wide, ascending", true, 40, true, {3, 1, 4, 0, 2}},
        {"columns, wide, descending", true, 40, false, {2, 0, 4, 1, 3}},
    };
    const int keys[] = {4, 2, 5, 1, 3};
    for (const Case& c : cases)
    {
        CExtGridDataProviderSparse provider;
        ASSERT_TRUE(provider.ColumnInsert(0, c.bColumns ? 5 : c.nOther));
        ASSERT_TRUE(provider.RowInsert(0, c.bColumns ? c.nOther : 5));
        // Addresses a cell by sorted series and position across it, so one setup serves both rows
        // and columns.
        auto put = [&](ULONG nSeries, ULONG nAcross, int nValue) {
            return c.bColumns ? GridPut(provider, nSeries, nAcross, nValue) : GridPut(provider, nAcross, nSeries, nValue);
        };
        for (ULONG i = 0; i < 5; ++i)
        {
            ASSERT_TRUE(put(i, 0, (int)i));
            ASSERT_TRUE(put(i, 1, keys[i]));
        }
        CGridTestCell def(77, "");
        // Series 2 has the largest key, 5, so its default has to travel to the front when
        // descending and to the end when ascending.
        ASSERT_TRUE(c.bColumns ? provider.ColumnDefaultSet(2, &def) : provider.RowDefaultSet(2, &def));
        CExtGridDataSortOrder order;
        order.Add(1, c.bAscending);
        CGridEventsRecorder events;
        ASSERT_TRUE(provider.SortOrderSet(order, c.bColumns, &events)) << c.name;

        EXPECT_EQ(c.tags, c.bColumns ? GridRowValues(provider, 0) : GridColumnValues(provider, 0)) << c.name;
        std::vector<int> sortedKeys;
        // Looks up each tag's key, for example 5, 4, 3, 2, 1 for tags 2, 0, 4, 1, 3. Checking the
        // key series as well shows that both cells of a series moved together.
        for (int t : c.tags)
            sortedKeys.push_back(keys[t]);
        EXPECT_EQ(sortedKeys, c.bColumns ? GridRowValues(provider, 1) : GridColumnValues(provider, 1)) << c.name;
        EXPECT_EQ(11, provider.StoredCountGet()) << c.name; // ten cells and the default: nothing made
        for (ULONG i = 0; i < 5; ++i)
        {
            CExtGridCell* pDefault = c.bColumns ? provider.ColumnDefaultGet(i) : provider.RowDefaultGet(i);
            // Exactly one series may hold the default: the one whose tag is 2 after the sort.
            EXPECT_EQ(c.tags[i] == 2, pDefault != nullptr) << c.name << " " << i;
        }
        const std::string dir = c.bColumns ? "c" : "r";
        // No case starts out sorted, so at least one swap must lie between enter and leave. The
        // check is fatal because front and back need a log that is not empty.
        ASSERT_GE(events.log.size(), 3u) << c.name;
        EXPECT_EQ("enter " + dir, events.log.front()) << c.name;
        EXPECT_EQ("leave " + dir, events.log.back()) << c.name;
        // Skips the enter and leave entries. Only the kind and direction of each swap are
        // compared, so the test does not fix which series are swapped or how often.
        for (size_t i = 1; i + 1 < events.log.size(); ++i)
            EXPECT_EQ("swap " + dir + " ", events.log[i].substr(0, 7)) << c.name;
    }
}
