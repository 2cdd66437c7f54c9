// The logical order of columns and rows over the memory store: hiding, inserting and removing
// under mapping, defaults of logical series, sorting and events in logical numbers.
#include <ExtGridDataProviderMemory.h>

#include "GridTestCell.h"
#include "GridTestProviders.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Cell (c, r) of the store holds 10 * r + c.
void MappingFill(CExtGridDataProviderMemoryMapped& provider, ULONG nCols, ULONG nRows)
{
    ASSERT_TRUE(provider.ColumnInsert(0, nCols));
    ASSERT_TRUE(provider.RowInsert(0, nRows));
    for (ULONG r = 0; r < nRows; ++r)
        for (ULONG c = 0; c < nCols; ++c)
            ASSERT_TRUE(GridPut(provider, c, r, (int)(10 * r + c)));
}

std::vector<LONG> MappingForward(const CExtMDP_MappingAPI& mapping, ULONG nCount, bool bColumns)
{
    std::vector<LONG> v;
    for (ULONG i = 0; i < nCount; ++i)
        v.push_back(bColumns ? mapping.ColumnMapToData(i) : mapping.RowMapToData(i));
    return v;
}
} // namespace

TEST(GridMapping, HideColumns)
{
    CExtGridDataProviderMemoryMapped provider;
    MappingFill(provider, 5, 1);
    EXPECT_FALSE(provider.ColumnMappingIsEnabled());
    EXPECT_EQ(4, provider.ColumnMapToData(4)); // no mapping: the same number
    EXPECT_FALSE(provider.ColumnHide(4, 2));
    ASSERT_TRUE(provider.ColumnHide(1, 2));
    EXPECT_TRUE(provider.ColumnMappingIsEnabled());
    EXPECT_EQ(3u, provider.ColumnCountGet());
    EXPECT_EQ((std::vector<LONG>{0, 3, 4}), MappingForward(provider, 3, true));
    EXPECT_EQ(5, provider.ColumnMapToData(3)); // the logical end maps behind the last data column
    EXPECT_EQ(-1, provider.ColumnMapToData(4));
    EXPECT_EQ(3, GridValueAt(provider, 1, 0));
    EXPECT_EQ((std::vector<int>{0, 3, 4}), GridRowValues(provider, 0));
    EXPECT_EQ(1, provider.ColumnMapFromData(3));
    EXPECT_LT(provider.ColumnMapFromData(1), 0);
    EXPECT_LT(provider.ColumnMapFromData(2), 0);
    EXPECT_EQ(3, provider.ColumnMapFromData(5));
    // The data stays.
    EXPECT_TRUE(provider.ColumnMappingEnable(false));
    EXPECT_EQ(5u, provider.ColumnCountGet());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), GridRowValues(provider, 0));
}

TEST(GridMapping, InsertAndRemoveRowsUnderMapping)
{
    CExtGridDataProviderMemoryMapped provider;
    MappingFill(provider, 1, 5);
    ASSERT_TRUE(provider.RowHide(3, 1));
    ASSERT_TRUE(provider.RowHide(1, 1)); // shown: data rows 0, 2, 4
    ASSERT_EQ((std::vector<LONG>{0, 2, 4}), MappingForward(provider, 3, false));

    ASSERT_TRUE(provider.RowInsert(1, 1));
    EXPECT_EQ((std::vector<LONG>{0, 2, 3, 5}), MappingForward(provider, 4, false));
    EXPECT_EQ((std::vector<int>{0, -1, 20, 40}), GridColumnValues(provider, 0));
    EXPECT_EQ(1, provider.RowMapFromData(2));
    EXPECT_LT(provider.RowMapFromData(1), 0); // still hidden
    EXPECT_LT(provider.RowMapFromData(4), 0);

    // Removing logical rows 0 and 1 removes data row 2, then data row 0.
    std::vector<int> destroyed;
    ASSERT_TRUE(GridPut(provider, 0, 1, 99));
    CGridTestCell::s_pDestroyedValues = &destroyed;
    const bool bRemoved = provider.RowRemove(0, 2);
    CGridTestCell::s_pDestroyedValues = nullptr;
    ASSERT_TRUE(bRemoved);
    EXPECT_EQ((std::vector<int>{99, 0}), destroyed);
    EXPECT_EQ(2u, provider.RowCountGet());
    EXPECT_EQ((std::vector<int>{20, 40}), GridColumnValues(provider, 0));
    EXPECT_EQ((std::vector<LONG>{1, 3}), MappingForward(provider, 2, false));
}

TEST(GridMapping, DefaultsBelongToTheLogicalSeriesGiven)
{
    CExtGridDataProviderMemoryMapped provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 2));
    ASSERT_TRUE(provider.RowInsert(0, 5));
    ASSERT_TRUE(provider.RowHide(3, 1));
    ASSERT_TRUE(provider.RowHide(1, 1)); // logical rows 0, 1, 2 are data rows 0, 2, 4
    CGridTestCell d(42, "Vorgabe");
    ASSERT_TRUE(provider.RowDefaultSet(1, &d));
    EXPECT_FALSE(provider.RowDefaultSet((ULONG)-1, &d));
    EXPECT_NE(nullptr, provider.RowDefaultGet(1));
    EXPECT_EQ(nullptr, provider.RowDefaultGet(0));
    EXPECT_EQ(nullptr, provider.RowDefaultGet(2));

    CExtGridCell* pFilled = provider.CellGet(0, 1, nullptr, true, false);
    ASSERT_NE(nullptr, pFilled);
    EXPECT_EQ(42, static_cast<CGridTestCell*>(pFilled)->m_nValue);
    EXPECT_EQ(nullptr, provider.CellGet(0, 0, nullptr, true, false));
    EXPECT_EQ(nullptr, provider.CellGet(1, 2, nullptr, true, false));

    // Column defaults go through the column map.
    ASSERT_TRUE(provider.ColumnHide(0, 1)); // logical column 0 is data column 1
    CGridTestCell e(7, "Spalte");
    ASSERT_TRUE(provider.ColumnDefaultSet(0, &e));
    CExtGridCell* pCol = provider.CellGet(0, 0, nullptr, true, true);
    ASSERT_NE(nullptr, pCol);
    EXPECT_EQ(7, static_cast<CGridTestCell*>(pCol)->m_nValue);
    EXPECT_EQ(1u, provider.ColumnCountGet());
}

TEST(GridMapping, SortAndEventsInLogicalNumbers)
{
    CExtGridDataProviderMemoryMapped provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 2));
    ASSERT_TRUE(provider.RowInsert(0, 5));
    const int keys[] = {5, 0, 4, 0, 3}; // data rows 1 and 3 get hidden
    for (ULONG r = 0; r < 5; ++r)
    {
        GridPut(provider, 0, r, (int)r);
        GridPut(provider, 1, r, keys[r]);
    }
    ASSERT_TRUE(provider.RowHide(3, 1));
    ASSERT_TRUE(provider.RowHide(1, 1));
    CExtGridDataSortOrder order;
    order.Add(1, true);
    CGridEventsRecorder events;
    ASSERT_TRUE(provider.SortOrderSet(order, false, &events));
    // Logical rows (data 0, 2, 4 with keys 5, 4, 3) come out as keys 3, 4, 5.
    EXPECT_EQ((std::vector<int>{4, 2, 0}), GridColumnValues(provider, 0));
    ASSERT_GE(events.log.size(), 3u);
    EXPECT_EQ("enter r", events.log.front());
    EXPECT_EQ("leave r", events.log.back());
    for (size_t i = 1; i + 1 < events.log.size(); ++i)
    {
        // Only logical rows 0..2 are named.
        const std::string& s = events.log[i];
        ASSERT_EQ(0u, s.find("swap r ")) << s;
        const int a = std::stoi(s.substr(7)), b = std::stoi(s.substr(s.find(' ', 7) + 1));
        EXPECT_LE(a, 2) << s;
        EXPECT_LE(b, 2) << s;
    }
    // The hidden rows kept their data where it was.
    EXPECT_TRUE(provider.RowMappingEnable(false));
    EXPECT_EQ(1, GridValueAt(provider, 0, 1));
    EXPECT_EQ(3, GridValueAt(provider, 0, 3));

    // A stored rule that names a row hidden afterwards does not translate back.
    CExtGridDataProviderMemoryMapped other;
    MappingFill(other, 2, 4);
    CExtGridDataSortOrder byRow;
    byRow.Add(2, true);
    ASSERT_TRUE(other.SortOrderSet(byRow, true));
    CExtGridDataSortOrder got;
    ASSERT_TRUE(other.SortOrderGet(got, true));
    EXPECT_TRUE(got.EqualTo(byRow));
    ASSERT_TRUE(other.RowHide(2, 1));
    got.Add(0);
    EXPECT_FALSE(other.SortOrderGet(got, true));
    EXPECT_TRUE(got.IsEmpty());
    // A rule naming a logical row past the shown ones is refused.
    CExtGridDataSortOrder past;
    past.Add(3, true);
    EXPECT_FALSE(other.SortOrderSet(past, true));
}

TEST(GridMapping, MoveUnderMappingReportsLogicalNumbers)
{
    CExtGridDataProviderMemoryMapped provider;
    MappingFill(provider, 1, 5);
    ASSERT_TRUE(provider.RowHide(1, 1)); // logical 0..3 are data 0, 2, 3, 4
    CGridEventsRecorder events;
    ASSERT_TRUE(provider.SeriesMove(false, 0, 3, &events));
    EXPECT_EQ((std::vector<std::string>{"move r 0 3"}), events.log);
    EXPECT_EQ((std::vector<int>{20, 30, 0, 40}), GridColumnValues(provider, 0));
}

TEST(GridMapping, InsertingSeveralKeepsHiddenSeriesHidden)
{
    // Five data series holding 0..4 (times 10 for rows); data series 1 and 3 are hidden, so the
    // logical series 0, 1, 2 are data 0, 2, 4.
    struct Case
    {
        bool bColumns;
        ULONG nAt, nCount;
        std::vector<LONG> forward;    // data series of every logical one afterwards
        std::vector<int> hidden;      // data series that stay hidden
        std::vector<int> data;        // every data series afterwards (mapping off), -1 new
    };
    const Case cases[] = {
        {false, 1, 2, {0, 2, 3, 4, 6}, {1, 5}, {0, 10, -1, -1, 20, 30, 40}},
        {false, 0, 3, {0, 1, 2, 3, 5, 7}, {4, 6}, {-1, -1, -1, 0, 10, 20, 30, 40}},
        {false, 3, 2, {0, 2, 4, 5, 6}, {1, 3}, {0, 10, 20, 30, 40, -1, -1}},
        {true, 2, 4, {0, 2, 4, 5, 6, 7, 8}, {1, 3}, {0, 1, 2, 3, -1, -1, -1, -1, 4}},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.bColumns ? "columns " : "rows ") + std::to_string(c.nAt) + "+"
                                  + std::to_string(c.nCount);
        CExtGridDataProviderMemoryMapped provider;
        ASSERT_TRUE(provider.ColumnInsert(0, c.bColumns ? 5 : 1));
        ASSERT_TRUE(provider.RowInsert(0, c.bColumns ? 1 : 5));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(c.bColumns ? GridPut(provider, i, 0, i) : GridPut(provider, 0, i, 10 * i));
        ASSERT_TRUE(c.bColumns ? provider.ColumnHide(3, 1) : provider.RowHide(3, 1));
        ASSERT_TRUE(c.bColumns ? provider.ColumnHide(1, 1) : provider.RowHide(1, 1));

        ASSERT_TRUE(c.bColumns ? provider.ColumnInsert(c.nAt, c.nCount) : provider.RowInsert(c.nAt, c.nCount)) << name;
        const ULONG nShown = 3 + c.nCount;
        EXPECT_EQ(nShown, c.bColumns ? provider.ColumnCountGet() : provider.RowCountGet()) << name;
        EXPECT_EQ(c.forward, MappingForward(provider, nShown, c.bColumns)) << name;
        for (ULONG i = 0; i < nShown; ++i)
            EXPECT_EQ((LONG)i, c.bColumns ? provider.ColumnMapFromData(c.forward[i]) : provider.RowMapFromData(c.forward[i]))
                << name << " " << i;
        for (int d : c.hidden)
            EXPECT_LT(c.bColumns ? provider.ColumnMapFromData(d) : provider.RowMapFromData(d), 0) << name << " " << d;

        ASSERT_TRUE(c.bColumns ? provider.ColumnMappingEnable(false) : provider.RowMappingEnable(false)) << name;
        EXPECT_EQ(c.data, c.bColumns ? GridRowValues(provider, 0) : GridColumnValues(provider, 0)) << name;
    }
}

TEST(GridMapping, RangeAssignThroughTheMaps)
{
    // Four data columns and five data rows, cell (c, r) = 10 * r + c; the value 9 is assigned over a
    // rectangle of logical numbers into the cells held there.
    struct Case
    {
        const char* name;
        LONG nHideCol, nHideRow; // the logical column and row hidden, -1 none
        ULONG nCol, nRow, nCols, nRows;
        bool bResult;
        ULONG nCount;
        std::set<std::pair<int, int>> changed; // data (column, row)
    };
    const Case cases[] = {
        {"rows mapped", -1, 1, 0, 1, 2, 2, true, 4, {{0, 2}, {1, 2}, {0, 3}, {1, 3}}},
        {"columns mapped", 1, -1, 1, 0, 2, 1, true, 2, {{2, 0}, {3, 0}}},
        {"both mapped", 2, 1, 1, 1, 2, 2, true, 4, {{1, 2}, {3, 2}, {1, 3}, {3, 3}}},
        {"the last logical cell", 2, 1, 2, 3, 1, 1, true, 1, {{3, 4}}},
        {"no rows", 2, 1, 0, 0, 2, 0, true, 0, {}},
        {"no columns", 2, 1, 0, 0, 0, 2, false, 0, {}},
        {"columns past the logical count", 2, -1, 2, 0, 2, 1, false, 0, {}},
        {"rows past the logical count", -1, 1, 0, 3, 1, 2, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataProviderMemoryMapped provider;
        MappingFill(provider, 4, 5);
        if (c.nHideCol >= 0)
        {
            ASSERT_TRUE(provider.ColumnHide((ULONG)c.nHideCol, 1));
        }
        if (c.nHideRow >= 0)
        {
            ASSERT_TRUE(provider.RowHide((ULONG)c.nHideRow, 1));
        }
        CGridTestCell value(9, "neun");
        ULONG nCount = 99;
        EXPECT_EQ(c.bResult, provider.CellRangeAssign(c.nCol, c.nRow, c.nCols, c.nRows, &value, false, nullptr, true,
                                                      true, &nCount))
            << c.name;
        EXPECT_EQ(c.nCount, nCount) << c.name;

        provider.ColumnMappingEnable(false);
        provider.RowMappingEnable(false);
        ASSERT_EQ(4u, provider.ColumnCountGet()) << c.name;
        ASSERT_EQ(5u, provider.RowCountGet()) << c.name;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(c.changed.count({col, r}) ? 9 : 10 * r + col, GridValueAt(provider, col, r))
                    << c.name << " (" << col << ", " << r << ")";
    }
}
