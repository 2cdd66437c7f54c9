// Header filters and their value lists: the sorted list of distinct texts, what a header-filter
// cell rejects and how it stores its state, and the grid window storing, applying and
// collecting filters (every distinct text of a row or column, hidden series counted, the
// filters applied again afterwards).
#include "GridTestSupport.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridWnd.h>
#include <ExtHashMap.h>

#include <framework/framework.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string GridListText(const CExtArray<CString>& arr)
{
    std::string s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (i == 0 ? "" : " ") + std::string((LPCSTR)arr[i]);
    return s;
}

void GridListSet(CExtArray<CString>& arr, const std::vector<const char*>& texts)
{
    arr.RemoveAll();
    for (const char* p : texts)
        arr.InsertSortedUnique(CString(p));
}

// A grid without a window: one left outer column and one top outer row, 6 columns and 3 rows
// of texts; row r, column c holds texts[r][c].
struct GridFilterFixture
{
    CExtGridWnd grid;
    static constexpr const char* texts[3][6] = {
        {"x", "y", "x", "z", "y", "x"},
        {"b", "a", "c", "a", "b", "d"},
        {"n", "n", "n", "n", "n", "m"},
    };
    GridFilterFixture()
    {
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, 6, false);
        grid.RowInsert(-1, 3, false);
        for (LONG r = 0; r < 3; ++r)
            for (LONG c = 0; c < 6; ++c)
                grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellHeader))->TextSet(texts[r][c]);
    }
    // A filter cell in the left outer column at a row (filtering the columns by that row's
    // texts) or in the top outer row at a column (filtering the rows).
    CExtGridCellHeaderFilter* Filter(bool bInLeftColumn, LONG nNo)
    {
        CExtGridCell* p = bInLeftColumn ? grid.GetCell(0, nNo, -1, 0, RUNTIME_CLASS(CExtGridCellHeaderFilter))
                                        : grid.GetCell(nNo, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter));
        return DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, p);
    }
    // The texts of a row (column) as shown: the hidden series left out.
    std::string Shown(bool bRow, LONG nNo)
    {
        std::string s;
        const LONG nCount = bRow ? grid.ColumnCountGet() : grid.RowCountGet();
        for (LONG i = 0; i < nCount; ++i)
        {
            CString strText;
            CExtGridCell* p = bRow ? grid.GetCell(i, nNo) : grid.GetCell(nNo, i);
            if (p != nullptr)
                p->TextGet(strText);
            s += (i == 0 ? "" : " ") + std::string((LPCSTR)strText);
        }
        return s;
    }
};

// A value filter: only the ticked values pass.
void GridFilterValuesOnly(CExtGridCellHeaderFilter& f, const std::vector<const char*>& ticked)
{
    f.m_nFilterFlags = CExtGridCellHeaderFilter::FILTER_VALUES;
    GridListSet(f.m_arrTickedValues, ticked);
}
} // namespace

// Inserting keeps an ascending list sorted with each text once; the searches find equal texts
// only. Comparison is by bytes: upper case sorts before lower case.
TEST(GridFilterValues, ASortedListKeepsEachTextOnce)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> inserts;
        const char* strList;
    };
    const Case cases[] = {
        {"in order", {"a", "b", "c"}, "a b c"},
        {"reversed", {"c", "b", "a"}, "a b c"},
        {"duplicates at the ends and inside", {"b", "a", "c", "a", "c", "b", "b"}, "a b c"},
        {"case apart", {"b", "B", "a", "A"}, "A B a b"},
        {"the empty text", {"q", "", "q", ""}, " q"},
        {"prefixes", {"abc", "ab", "abcd", "a"}, "a ab abc abcd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtArray<CString> arr(false, true);
        for (const char* p : c.inserts)
            arr.InsertSortedUnique(CString(p));
        EXPECT_EQ(c.strList, GridListText(arr));
        EXPECT_TRUE(arr.IsSorted());
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            EXPECT_EQ(i, arr.FindSorted(arr[i]));
    }
    CExtArray<CString> arr(false, true);
    GridListSet(arr, {"b", "d", "f"});
    const struct
    {
        const char* text;
        INT_PTR nFound, nInsertAt;
    } probes[] = {{"a", -1, 0}, {"b", 0, 0}, {"c", -1, 1}, {"f", 2, 2}, {"g", -1, 3}};
    for (const auto& p : probes)
    {
        EXPECT_EQ(p.nFound, arr.FindSorted(CString(p.text))) << p.text;
        EXPECT_EQ(p.nInsertAt, arr.FindInsertPosition(CString(p.text))) << p.text;
    }
}

// What a filter cell rejects, by its conditions and its value list.
TEST(GridFilterValues, AFilterCellRejectsByConditionsAndValues)
{
    using F = CExtGridCellHeaderFilter;
    struct Case
    {
        const char* name;
        BYTE nFlags;
        std::vector<std::pair<int, const char*>> conditions;
        std::vector<const char*> ticked;
        bool bActive;
        std::vector<std::pair<const char*, bool>> texts; // text, rejected
    };
    const Case cases[] = {
        {"a new filter", 0x1F, {}, {}, false, {{"x", false}, {"", false}}},
        {"contains", F::FILTER_TEXT, {{F::CONTAINS, "an"}}, {}, true, {{"Banana", false}, {"Apple", true}}},
        {"is equal to and contains", F::FILTER_TEXT, {{F::EQUAL, "x"}, {F::CONTAINS, "x"}}, {}, true,
         {{"x", false}, {"xx", true}, {"y", true}}},
        {"ends with", F::FILTER_TEXT, {{F::ENDS, "ing"}}, {}, true,
         {{"walking", false}, {"in", true}, {"walk", true}}},
        {"does not end with", F::FILTER_TEXT, {{F::NOT_ENDS, "ing"}}, {}, true, {{"in", false}, {"sing", true}}},
        {"begins with, case-sensitive", F::FILTER_TEXT, {{F::BEGINS, "a"}}, {}, true,
         {{"Apple", true}, {"apple", false}, {"banana", true}}},
        {"does not begin with", F::FILTER_TEXT, {{F::NOT_BEGINS, "ab"}}, {}, true, {{"abc", true}, {"cab", false}}},
        {"is not equal to", F::FILTER_TEXT, {{F::NOT_EQUAL, "q"}}, {}, true, {{"q", true}, {"qq", false}}},
        {"does not contain", F::FILTER_TEXT, {{F::NOT_CONTAINS, "z"}}, {}, true, {{"az", true}, {"ab", false}}},
        {"text conditions while text filters are off", F::FILTER_VALUES | F::FILTER_SHOW_ALL,
         {{F::CONTAINS, "an"}}, {}, false, {{"Apple", false}}},
        {"ticked values", F::FILTER_VALUES, {}, {"A", "C"}, true, {{"A", false}, {"B", true}, {"C", false}}},
        {"ticked values with show all", F::FILTER_VALUES | F::FILTER_SHOW_ALL, {}, {"A", "C"}, false,
         {{"B", false}}},
        {"ticked values while value filters are off", F::FILTER_TEXT, {}, {"A"}, false, {{"B", false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        F f;
        f.m_nFilterFlags = c.nFlags;
        for (const auto& cond : c.conditions)
            f.m_arrConditions[cond.first] = cond.second;
        for (const char* p : c.ticked)
            f.m_arrTickedValues.InsertSortedUnique(CString(p));
        EXPECT_EQ(c.bActive, f.IsFilterActive());
        for (const auto& t : c.texts)
        {
            EXPECT_EQ(t.second, f.IsValueFilteredOut(t.first)) << t.first;
            CExtGridCellHeader cellData;
            cellData.TextSet(t.first);
            EXPECT_EQ(t.second, f.IsCellFilteredOut(cellData)) << t.first;
        }
    }
    // Resetting keeps the offered values and shows all.
    F f;
    GridFilterValuesOnly(f, {"A"});
    f.m_arrConditions[F::CONTAINS] = "x";
    GridListSet(f.m_arrKnownValues, {"A", "B"});
    f.FilterReset();
    EXPECT_FALSE(f.IsFilterActive());
    EXPECT_EQ("A B", GridListText(f.m_arrKnownValues));
    EXPECT_EQ("", GridListText(f.m_arrTickedValues));
    EXPECT_TRUE(f.m_arrConditions[F::CONTAINS].IsEmpty());
}

// The stored filter: 0, 0, the packed flags, eight texts, the ticked values unless show all,
// the offered values unless they come from the data, the width. Loading sorts the lists and
// keeps the cell's own width and, with show all, its ticked values; a version other than 0 is
// refused.
TEST(GridFilterValues, AFilterStoresAndLoadsItsState)
{
    using F = CExtGridCellHeaderFilter;
    F source;
    source.m_nFilterFlags = F::FILTER_VALUES | F::FILTER_TEXT;
    source.m_arrConditions[F::BEGINS] = "be";
    GridListSet(source.m_arrTickedValues, {"t2", "t1"});
    GridListSet(source.m_arrKnownValues, {"k1"});
    source.m_nTextFieldWidth = 77;
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { source.FilterSerialize(ar); });
    // Packed: text (bit 2) and values (bit 3).
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(GridLE32(0), std::vector<BYTE>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ(GridLE32(0x0C), std::vector<BYTE>(bytes.begin() + 8, bytes.begin() + 12));

    F loaded;
    GridListSet(loaded.m_arrTickedValues, {"old"});
    GridLoadBytes(bytes, [&](CArchive& ar) { loaded.FilterSerialize(ar); });
    EXPECT_EQ(source.m_nFilterFlags, loaded.m_nFilterFlags);
    EXPECT_EQ(CString("be"), loaded.m_arrConditions[F::BEGINS]);
    EXPECT_EQ("t1 t2", GridListText(loaded.m_arrTickedValues));
    EXPECT_EQ("k1", GridListText(loaded.m_arrKnownValues));
    EXPECT_EQ(100, loaded.m_nTextFieldWidth);

    // Show all stores no ticked values; loading it keeps those the cell had.
    F showAll;
    showAll.m_nFilterFlags = F::FILTER_VALUES | F::FILTER_SHOW_ALL | F::FILTER_VALUES_FROM_DATA;
    GridListSet(showAll.m_arrTickedValues, {"never stored"});
    const std::vector<BYTE> shortBytes = GridStoreBytes([&](CArchive& ar) { showAll.FilterSerialize(ar); });
    // 3 words, 8 empty texts (one length byte each), the width.
    EXPECT_EQ(12u + 8u + 4u, shortBytes.size());
    F kept;
    GridListSet(kept.m_arrTickedValues, {"mine"});
    GridListSet(kept.m_arrKnownValues, {"offered"});
    GridLoadBytes(shortBytes, [&](CArchive& ar) { kept.FilterSerialize(ar); });
    EXPECT_EQ("mine", GridListText(kept.m_arrTickedValues));
    EXPECT_EQ("offered", GridListText(kept.m_arrKnownValues));

    std::vector<BYTE> badVersion = bytes;
    badVersion[0] = 1;
    F refused;
    int nCause = -1;
    try
    {
        GridLoadBytes(badVersion, [&](CArchive& ar) { refused.FilterSerialize(ar); });
    }
    catch (CArchiveException* e)
    {
        nCause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::badSchema, nCause);
}

// A value filter in the left outer column at row 1 ticks "a" and "b": the columns whose row-1
// text is "c" or "d" (2 and 5) are hidden. Filling that cell's offered values collects every
// distinct text of row 1, hidden columns included, and the filter hides the same columns
// afterwards. Likewise a filter in the top outer row at column 5 over the rows.
TEST(GridFilterValues, FillingAFilterCellCollectsEveryTextOfItsSeries)
{
    struct Case
    {
        const char* name;
        bool bInLeftColumn; // else in the top row
        LONG nNo;
        std::vector<const char*> ticked;
        const char* strShownBefore; // the filtered series' texts as shown, along row or column nNo
        const char* strValues;
    };
    const Case cases[] = {
        {"a row's filter", true, 1, {"a", "b"}, "b a a b", "a b c d"},
        {"a row's filter hiding nothing", true, 2, {"m", "n"}, "n n n n n m", "m n"},
        {"a column's filter", false, 5, {"m"}, "m", "d m x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        CExtGridCellHeaderFilter* pFilter = f.Filter(c.bInLeftColumn, c.nNo);
        ASSERT_NE(nullptr, pFilter);
        GridFilterValuesOnly(*pFilter, c.ticked);
        GridListSet(pFilter->m_arrKnownValues, {"stale"});
        if (c.bInLeftColumn)
            f.grid.ApplyColumnFilters(0, -1, true, nullptr, false);
        else
            f.grid.ApplyRowFilters(0, -1, true, nullptr, false);
        const LONG nCountBefore = c.bInLeftColumn ? f.grid.ColumnCountGet() : f.grid.RowCountGet();
        ASSERT_EQ(c.strShownBefore, f.Shown(c.bInLeftColumn, c.nNo));

        if (c.bInLeftColumn)
            f.grid.FillRowFilterValues(c.nNo, true, 0);
        else
            f.grid.FillColumnFilterValues(c.nNo, true, 0);
        EXPECT_EQ(c.strValues, GridListText(pFilter->m_arrKnownValues));
        // The filter state is back: the same series hidden, the ticked values as they were.
        EXPECT_EQ(nCountBefore, c.bInLeftColumn ? f.grid.ColumnCountGet() : f.grid.RowCountGet());
        EXPECT_EQ(c.strShownBefore, f.Shown(c.bInLeftColumn, c.nNo));
        EXPECT_EQ(pFilter, f.Filter(c.bInLeftColumn, c.nNo));
        EXPECT_TRUE(pFilter->IsFilterActive());
        std::string strTicked;
        for (const char* p : c.ticked) // written in order
            strTicked += (strTicked.empty() ? "" : " ") + std::string(p);
        EXPECT_EQ(strTicked, GridListText(pFilter->m_arrTickedValues));
    }
}

// With a negative index every row's header cell is filled: a place without a cell gets a
// filter cell. A collection of a row's texts with no filter anywhere leaves hidden columns out
// and hidden.
TEST(GridFilterValues, FillingEveryRowAndCollectingWithoutFilters)
{
    GridFilterFixture f;
    f.grid.FillRowFilterValues(-1, true, 0);
    const char* expected[3] = {"x y z", "a b c d", "m n"};
    for (LONG r = 0; r < 3; ++r)
    {
        CExtGridCellHeaderFilter* pFilter =
            DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, f.grid.GetCell(0, r, -1, 0));
        ASSERT_NE(nullptr, pFilter) << r;
        EXPECT_EQ(expected[r], GridListText(pFilter->m_arrKnownValues)) << r;
    }

    GridFilterFixture g;
    ASSERT_TRUE(g.grid.HideColumns(2, 2, false));
    CExtArray<CString> arr(false, true);
    EXPECT_TRUE(g.grid.CollectRowValues(arr, 1));
    EXPECT_EQ("a b d", GridListText(arr));
    EXPECT_EQ(4, g.grid.ColumnCountGet());
}

// The stored filters of an outer row: 0, the count, the column indices, each filter's state.
// Loading applies them; a stored set that does not match the filter cells (another count,
// another index, a version) is refused without touching any filter, as false or as the
// framework's user exception.
TEST(GridFilterValues, StoredFiltersOfAnOuterRow)
{
    GridFilterFixture f;
    GridFilterValuesOnly(*f.Filter(false, 0), {"x", "n"});
    GridFilterValuesOnly(*f.Filter(false, 3), {"a", "n"});
    const std::vector<BYTE> bytes =
        GridStoreBytes([&](CArchive& ar) { EXPECT_TRUE(f.grid.SerializeRowFilters(ar, true, 0, false)); });
    const std::vector<BYTE> head = {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + 16));

    // Loaded into a grid with filter cells at the same places, the filters hide the rows whose
    // column-0 text is neither "x" nor "n" (row 1: "b") or whose column-3 text is neither "a"
    // nor "n" (row 0: "z"): row 2 is left.
    GridFilterFixture g;
    g.Filter(false, 0);
    g.Filter(false, 3);
    GridLoadBytes(bytes, [&](CArchive& ar) { EXPECT_TRUE(g.grid.SerializeRowFilters(ar, true, 0, false)); });
    EXPECT_EQ("n x", GridListText(g.Filter(false, 0)->m_arrTickedValues));
    EXPECT_EQ(1, g.grid.RowCountGet());
    EXPECT_EQ("n n n n n m", g.Shown(true, 0));

    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> otherIndex = bytes;
    otherIndex[12] = 4;
    std::vector<BYTE> otherCount = bytes;
    otherCount[4] = 1;
    std::vector<BYTE> otherVersion = bytes;
    otherVersion[0] = 1;
    // The first filter's state is whole, the second's cut short: the first must not keep the
    // state it loaded (the archive's end comes up as the framework's archive exception).
    std::vector<BYTE> cutInTheSecond = bytes;
    cutInTheSecond.resize(bytes.size() - 3);
    const Case cases[] = {{"another index", otherIndex},
                          {"another count", otherCount},
                          {"a version", otherVersion},
                          {"the second state cut short", cutInTheSecond}};
    for (const Case& c : cases)
    {
        const bool bCut = &c == &cases[3];
        for (bool bThrow : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (bThrow ? ", thrown" : ", false"));
            GridFilterFixture h;
            GridFilterValuesOnly(*h.Filter(false, 0), {"kept"});
            h.Filter(false, 3);
            bool bResult = true, bUser = false, bArchive = false;
            try
            {
                GridLoadBytes(c.bytes, [&](CArchive& ar) { bResult = h.grid.SerializeRowFilters(ar, true, 0, false, bThrow); });
            }
            catch (CException* e)
            {
                bUser = e->IsKindOf(RUNTIME_CLASS(CUserException));
                bArchive = e->IsKindOf(RUNTIME_CLASS(CArchiveException));
                e->Delete();
            }
            EXPECT_EQ(bThrow && !bCut, bUser);
            EXPECT_EQ(bThrow && bCut, bArchive);
            if (!bThrow)
            {
                EXPECT_FALSE(bResult);
            }
            EXPECT_EQ("kept", GridListText(h.Filter(false, 0)->m_arrTickedValues));
            EXPECT_EQ(3, h.grid.RowCountGet());
        }
    }
    // An outer row the grid does not have.
    const std::vector<BYTE> none =
        GridStoreBytes([&](CArchive& ar) { EXPECT_FALSE(f.grid.SerializeRowFilters(ar, true, 1, false)); });
    EXPECT_TRUE(none.empty());
}

// The filter line of the grid: none, an inactive one, an active one, looked up by index (only a
// search reports the line it found), and nothing while the counts follow the provider (extended
// style bit 28).
TEST(GridFilterValues, FindingTheFilterLineTable)
{
    struct Case
    {
        const char* name;
        bool bInRows;   // the line is an outer row (filtering rows)
        int nFilter;    // 0 no filter cell, 1 an inactive one, 2 an active one
        LONG nIndex;    // -1: search
        bool bBit28;
        bool bResult;
        LONG nIndexOut;
    };
    const Case cases[] = {
        {"no filter cell", true, 0, -1, false, false, -1},
        {"an inactive filter: found, not active", true, 1, -1, false, false, 0},
        {"an active filter", true, 2, -1, false, true, 0},
        {"an active filter in the left column", false, 2, -1, false, true, 0},
        {"the outer row by its index: no line reported", true, 2, 0, false, true, -1},
        {"an inactive outer row by its index", true, 1, 0, false, false, -1},
        {"an index past the side's count", true, 2, 1, false, false, -1},
        {"counts from the provider", true, 2, -1, true, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        if (c.nFilter > 0)
        {
            CExtGridCellHeaderFilter* pFilter = f.Filter(!c.bInRows, 2);
            ASSERT_NE(nullptr, pFilter);
            if (c.nFilter == 2)
                GridFilterValuesOnly(*pFilter, {"x"});
        }
        if (c.bBit28)
            f.grid.ModifyScrollItemStyleEx(CExtGridWnd::GBSX_COUNTS_FROM_PROVIDER, 0, false);
        LONG nOut = 99;
        bool bFirstOut = false;
        EXPECT_EQ(c.bResult, f.grid.FindFilterSeries(c.bInRows, c.nIndex, true, nOut, bFirstOut));
        EXPECT_EQ(c.nIndexOut, nOut);
        if (c.nIndexOut >= 0)
        {
            EXPECT_TRUE(bFirstOut);
        }
    }
}

// A value an active filter of the edited cell's column rejects hides the row at once; a value
// it passes, a column without a filter cell or an inactive filter leaves the rows. The filter of
// the top row ticks "x" and "n": rows 0 ("x") and 2 ("n") are shown, row 1 ("b") hidden. The
// twin for a left-column filter hides the edited column.
TEST(GridFilterValues, AnEditAnActiveFilterRejectsIsHiddenAtOnceTable)
{
    struct Case
    {
        const char* name;
        bool bColumnFilter; // the filter lies in the left outer column (filters columns)
        bool bActive;
        LONG nEditCol, nEditRow;
        const char* szNewText;
        LONG nRows, nColumns; // shown afterwards
    };
    const Case cases[] = {
        {"rejected by the column's filter: the row goes", false, true, 0, 1, "q", 1, 6},
        {"passed by the filter: the row stays", false, true, 0, 1, "x", 2, 6},
        {"a column without a filter cell: the row stays", false, true, 1, 1, "q", 2, 6},
        {"the filter is not active: the row stays", false, false, 0, 1, "q", 3, 6},
        {"rejected by the row's filter: the column goes", true, true, 2, 0, "q", 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        CExtGridCellHeaderFilter* pFilter = f.Filter(c.bColumnFilter, 0);
        ASSERT_NE(nullptr, pFilter);
        if (c.bActive)
        {
            // In the left column at row 0 the texts are "x y x z y x": ticking "x" and "y" hides
            // column 3 ("z").
            GridFilterValuesOnly(*pFilter, c.bColumnFilter ? std::vector<const char*>{"x", "y"}
                                                           : std::vector<const char*>{"x", "n"});
            if (c.bColumnFilter)
                f.grid.ApplyColumnFilters(0, -1, true, nullptr, false);
            else
                f.grid.ApplyRowFilters(0, -1, true, nullptr, false);
        }
        const LONG nRowsBefore = f.grid.RowCountGet(), nColumnsBefore = f.grid.ColumnCountGet();
        ASSERT_EQ(c.bActive && !c.bColumnFilter ? 2 : 3, nRowsBefore);
        ASSERT_EQ(c.bActive && c.bColumnFilter ? 5 : 6, nColumnsBefore);
        CExtGridCell* pCell = f.grid.GetCell(c.nEditCol, c.nEditRow);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet(c.szNewText);
        f.grid.OnCellEditCommitted(pCell, c.nEditCol, c.nEditRow, 0, 0, nullptr);
        EXPECT_EQ(c.nRows, f.grid.RowCountGet());
        EXPECT_EQ(c.nColumns, f.grid.ColumnCountGet());
    }
}

// Clearing the filters of the chosen sides resets the active ones and shows every row again,
// the selection and the focus gone; sides without an active filter change nothing.
TEST(GridFilterValues, ClearingTheFiltersOfChosenSidesTable)
{
    struct Case
    {
        const char* name;
        bool bTop, bBottom, bLeft, bRight;
        bool bResult;
        LONG nRows;
    };
    const Case cases[] = {
        {"the top side", true, false, false, false, true, 3},
        {"every side", true, true, true, true, true, 3},
        {"the other sides", false, true, true, true, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        CExtGridCellHeaderFilter* pFilter = f.Filter(false, 0);
        GridFilterValuesOnly(*pFilter, {"x", "n"});
        f.grid.ApplyRowFilters(0, -1, true, nullptr, false);
        ASSERT_EQ(2, f.grid.RowCountGet());
        f.grid.FocusSet(POINT{1, 1}, false, false, false, false);
        ASSERT_TRUE(f.grid.SelectionAreaAdd(RECT{1, 1, 2, 1}, true, false, false));
        ASSERT_FALSE(f.grid.IsSelectionEmpty());
        EXPECT_EQ(c.bResult, f.grid.ClearHeaderFilters(c.bTop, c.bBottom, c.bLeft, c.bRight));
        EXPECT_EQ(c.nRows, f.grid.RowCountGet());
        EXPECT_EQ(!c.bResult, pFilter->IsFilterActive());
        const POINT ptFocus = f.grid.FocusGet();
        EXPECT_EQ(c.bResult ? -1 : 1, ptFocus.y);
        EXPECT_EQ(c.bResult, f.grid.IsSelectionEmpty());
    }
}

// A filter pop-up reports a change: the filters of the cell's outer line are applied again; when
// the pop-up's flag bit 0 asks for it, its list is refilled with every text of the series the
// filters look at (hidden ones too) and its bit 1 cleared.
TEST(GridFilterValues, AReportedFilterChangeAppliesAndRefreshesTable)
{
    struct Case
    {
        const char* name;
        bool bInLeftColumn; // the filter cell lies in the left outer column (filtering columns)
        LONG nNo;           // its row (left column) or column (top row)
        std::vector<const char*> ticked;
        DWORD dwFlags, dwFlagsAfter;
        const char* szList;
        LONG nRows, nColumns;
    };
    const Case cases[] = {
        {"top row, column 0 passes x and n; list refreshed", false, 0, {"x", "n"}, 3, 1, "b n x", 2, 6},
        {"top row, no refresh asked", false, 0, {"x", "n"}, 2, 2, "old", 2, 6},
        {"left column, row 1 passes a and b; list refreshed", true, 1, {"a", "b"}, 1, 1, "a b c d", 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        GridFilterValuesOnly(*f.Filter(c.bInLeftColumn, c.nNo), c.ticked);
        CExtArray<CString> arrList(false, true);
        GridListSet(arrList, {"old"});
        CExtGridWnd::FilterPopup_t popup = {c.dwFlags, &arrList};
        const CExtGridWnd::FilterChange_t change = {0, true, c.bInLeftColumn, c.nNo, RECT{0, 0, 10, 10}};
        f.grid.OnHeaderFilterChanged(popup, change);
        EXPECT_EQ(c.dwFlagsAfter, popup.m_dwFlags);
        EXPECT_EQ(c.szList, GridListText(arrList));
        EXPECT_EQ(c.nRows, f.grid.RowCountGet());
        EXPECT_EQ(c.nColumns, f.grid.ColumnCountGet());
    }
}

// A header filter cell's menu reports a change: a header in the top outer row filters the rows,
// one in the left outer column the columns.
TEST(GridFilterValues, AFilterMenuChangeFiltersTheHeadersDirectionTable)
{
    struct Case
    {
        const char* name;
        bool bInLeftColumn;
        LONG nNo;
        std::vector<const char*> ticked;
        const char* szShownRow0; // the texts of row 0 as shown
        LONG nRows;
    };
    const Case cases[] = {
        {"top row, column 1 passes y and n", false, 1, {"y", "n"}, "x y x z y x", 2},
        {"left column, row 2 passes n", true, 2, {"n"}, "x y x z y", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        CExtGridCellHeaderFilter* pFilter = f.Filter(c.bInLeftColumn, c.nNo);
        GridFilterValuesOnly(*pFilter, c.ticked);
        const RECT rc = {0, 0, 40, 20};
        CExtGridCellPopupTrack track(*pFilter, f.grid, 0, rc, rc, 0, 0, c.bInLeftColumn ? 0 : c.nNo,
                                     c.bInLeftColumn ? c.nNo : 0, c.bInLeftColumn ? -1 : 0, c.bInLeftColumn ? 0 : -1);
        f.grid.OnFilterChanged(*pFilter, track);
        EXPECT_EQ(c.szShownRow0, f.Shown(true, 0));
        EXPECT_EQ(c.nRows, f.grid.RowCountGet());
    }
}

// Preparing the filter cells of a column or of every row of a header line makes filter cells
// where there are none and fills their offered values from their series.
TEST(GridFilterValues, PreparingFilterCellsTable)
{
    struct Case
    {
        const char* name;
        bool bRows; // RowFilterCellsPrepare (left outer column) or ColumnFilterCellsPrepare (top row)
        LONG nNo;
        std::vector<const char*> expected; // the offered values of each filter cell of the line
    };
    const Case cases[] = {
        {"column 2 of the top row", false, 2, {nullptr, nullptr, "c n x", nullptr, nullptr, nullptr}},
        {"every row of the left column", true, -1, {"x y z", "a b c d", "m n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridFilterFixture f;
        if (c.bRows)
            f.grid.RowFilterCellsPrepare(c.nNo, true, 0);
        else
            f.grid.ColumnFilterCellsPrepare(c.nNo, true, 0);
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            CExtGridCell* p = c.bRows ? f.grid.GetCell(0, (LONG)i, -1, 0) : f.grid.GetCell((LONG)i, 0, 0, -1);
            auto* pFilter = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, p);
            if (c.expected[i] == nullptr)
            {
                EXPECT_EQ(nullptr, pFilter) << i;
                continue;
            }
            ASSERT_NE(nullptr, pFilter) << i;
            EXPECT_EQ(c.expected[i], GridListText(pFilter->m_arrKnownValues)) << i;
        }
    }
}
