// The filter value refresh routines (a filter pop-up's list rebuilt from every series, the
// filters kept applied) and a real in-place edit under an active header filter: a value the
// filter rejects hides its row as soon as the editor closes.
#include "GridTestWindows.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <framework/framework.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts how often the filter states of an outer row or column are stored or loaded.
class RefreshCountingGrid : public CExtGridWnd
{
public:
    int m_nRowStates = 0, m_nColumnStates = 0;
    bool SerializeRowFilters(CArchive& ar, bool bTop, LONG nOuterRow, bool bRedraw, bool bThrow) override
    {
        ++m_nRowStates;
        return CExtGridWnd::SerializeRowFilters(ar, bTop, nOuterRow, bRedraw, bThrow);
    }
    bool SerializeColumnFilters(CArchive& ar, bool bLeft, LONG nOuterColumn, bool bRedraw, bool bThrow) override
    {
        ++m_nColumnStates;
        return CExtGridWnd::SerializeColumnFilters(ar, bLeft, nOuterColumn, bRedraw, bThrow);
    }
};

std::string RefreshListText(const CExtArray<CString>& arr)
{
    std::string s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (i == 0 ? "" : " ") + std::string((LPCSTR)arr[i]);
    return s;
}

// A grid whose cells the test opens for editing.
class RefreshEditGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
};

void RefreshTick(CExtGridCellHeaderFilter& f, const std::vector<const char*>& ticked)
{
    f.m_nFilterFlags = CExtGridCellHeaderFilter::FILTER_VALUES;
    f.m_arrTickedValues.RemoveAll();
    for (const char* p : ticked)
        f.m_arrTickedValues.InsertSortedUnique(CString(p));
}
} // namespace

// One left outer column and one top outer row, 6 columns and 3 rows of texts:
//   x y x z y x / b a c a b d / n n n n n m
// A filter in the top row at column 0 ticking "x" and "n" hides row 1; one in the left column at
// row 0 ticking "x" and "y" hides column 3. The refresh gives every distinct text of the filter
// line's series, hidden ones too, stores the states through the window and loads them back (two
// calls), and leaves the same series hidden.
TEST(GridFilterRefresh, TheRefreshRoutinesListEverySeriesAndKeepTheFiltersTable)
{
    static const char* const texts[3][6] = {
        {"x", "y", "x", "z", "y", "x"},
        {"b", "a", "c", "a", "b", "d"},
        {"n", "n", "n", "n", "n", "m"},
    };
    struct Case
    {
        const char* name;
        bool bColumnFilter;    // the filter lies in the left outer column
        bool bThroughWindow;   // RefreshRowFilters / RefreshColumnFilters, else the routine itself
        const char* szList;
        LONG nRows, nColumns;  // shown afterwards
    };
    const Case cases[] = {
        {"rows: the routine", false, false, "b n x", 2, 6},
        {"rows: through the window", false, true, "b n x", 2, 6},
        {"columns: the routine", true, false, "x y z", 3, 5},
        {"columns: through the window", true, true, "x y z", 3, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefreshCountingGrid grid;
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, 6, false);
        grid.RowInsert(-1, 3, false);
        for (LONG r = 0; r < 3; ++r)
            for (LONG col = 0; col < 6; ++col)
                grid.GetCell(col, r, 0, 0, RUNTIME_CLASS(CExtGridCellHeader))->TextSet(texts[r][col]);
        CExtGridCell* pCell = c.bColumnFilter ? grid.GetCell(0, 0, -1, 0, RUNTIME_CLASS(CExtGridCellHeaderFilter))
                                              : grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter));
        CExtGridCellHeaderFilter* pFilter = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, pCell);
        ASSERT_NE(nullptr, pFilter);
        RefreshTick(*pFilter, c.bColumnFilter ? std::vector<const char*>{"x", "y"} : std::vector<const char*>{"x", "n"});
        if (c.bColumnFilter)
            grid.ApplyColumnFilters(0, -1, true, nullptr, false);
        else
            grid.ApplyRowFilters(0, -1, true, nullptr, false);
        ASSERT_EQ(c.nRows, grid.RowCountGet());
        ASSERT_EQ(c.nColumns, grid.ColumnCountGet());
        CExtArray<CString> list(false, true);
        list.InsertSortedUnique(CString("alt"));
        bool bResult = false;
        if (c.bColumnFilter)
            bResult = c.bThroughWindow ? grid.RefreshColumnFilters(list, 0, true)
                                       : CExtGridWnd::ColumnFilterValuesRefresh(list, grid, 0, true);
        else
            bResult = c.bThroughWindow ? grid.RefreshRowFilters(list, 0, true)
                                       : CExtGridWnd::RowFilterValuesRefresh(list, grid, 0, true);
        EXPECT_TRUE(bResult);
        EXPECT_EQ(c.szList, RefreshListText(list));
        EXPECT_EQ(c.nRows, grid.RowCountGet());
        EXPECT_EQ(c.nColumns, grid.ColumnCountGet());
        EXPECT_TRUE(pFilter->IsFilterActive());
        EXPECT_EQ(c.bColumnFilter ? 0 : 2, grid.m_nRowStates);
        EXPECT_EQ(c.bColumnFilter ? 2 : 0, grid.m_nColumnStates);
    }
}

// A real edit of row 0's cell (typed, ended with Enter) under a filter in the top outer row that
// ticks "x" and "n": column 0 reads "x b n", row 1 is hidden. A typed "q" is rejected and hides
// the edited row at once; a typed "n" passes and the row stays. Shown again, the rows read the
// typed text.
TEST(GridFilterRefresh, AnEditAnActiveFilterRejectsHidesItsRowAtOnceTable)
{
    struct Case
    {
        const char* name;
        int vk;
        LONG nRowsAfter;
        const char* szShown; // column 0 afterwards
    };
    const Case cases[] = {
        {"rejected: the row goes", 'Q', 1, "n"},
        {"passed: the row stays", 'N', 2, "nn"},
    };
    gridtest::EnsureApp();
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        RefreshEditGrid grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0));
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowHeightSet(true, 0, 22);
        grid.ColumnInsert(-1, 2, false);
        grid.RowInsert(-1, 3, false);
        const char* const texts[] = {"x", "b", "n"};
        for (LONG r = 0; r < 3; ++r)
        {
            grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(texts[r]);
            grid.GetCell(1, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("rest");
        }
        CExtGridCellHeaderFilter* pFilter =
            DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
        ASSERT_NE(nullptr, pFilter);
        RefreshTick(*pFilter, {"x", "n"});
        grid.ApplyRowFilters(0, -1, true, nullptr, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        ASSERT_EQ(2, grid.RowCountGet());
        ASSERT_TRUE(gridtest::Activate(host));

        telvtest::EditingScript run(grid.m_hWnd, [&] { return grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return grid.EditCell(0, 0, 0, 0, true, nullptr); },
                             [&](HWND hEditor) {
                                 if (!gridtest::Tap(c.vk))
                                     return;
                                 // The typed letter replaced the selected start text.
                                 if (!run.WaitFor([&] {
                                         char sz[8] = {};
                                         ::SendMessageA(hEditor, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
                                         return std::string(sz) == std::string(1, (char)(c.vk + 'a' - 'A'));
                                     }))
                                     return;
                                 gridtest::Tap(VK_RETURN);
                             }));
        EXPECT_EQ(nullptr, grid.m_hWndInplaceEditor);
        EXPECT_EQ(c.nRowsAfter, grid.RowCountGet());
        std::string strShown;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
        {
            CString str;
            grid.GetCell(0, r)->TextGet(str);
            strShown += (LPCSTR)str;
        }
        EXPECT_EQ(c.szShown, strShown);
        // The edit was stored: every row shown again reads it.
        grid.ShowAllRows(false);
        std::string strAll;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
        {
            CString str;
            grid.GetCell(0, r)->TextGet(str);
            strAll += (LPCSTR)str;
        }
        EXPECT_EQ(std::string(1, (char)(c.vk + 'a' - 'A')) + "bn", strAll);
    }
}
