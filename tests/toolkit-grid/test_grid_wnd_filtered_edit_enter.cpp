// Enter ending a real in-place edit under an active header filter, with Enter moving the focus
// down: the focus goes on to the row that followed the edited one, whether the filter let the
// edited row stay or hid it.
#include "GridTestWindows.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
class FilteredEnterGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
};

std::string FilteredEnterColumn(CExtGridWnd& grid)
{
    std::string s;
    for (LONG r = 0; r < grid.RowCountGet(); ++r)
    {
        CString str;
        if (CExtGridCell* p = grid.GetCell(0, r))
            p->TextGet(str);
        s += (LPCSTR)str;
    }
    return s;
}
} // namespace

// Column 0 reads "x n m" under a filter in the top outer row that ticks exactly these three
// values; cells are selected and Enter moves down (grid style 0x10000000). Row 0 is edited: a
// typed letter, then Enter.
TEST(GridFilteredEditEnter, EnterGoesOnToTheRowThatFollowedTable)
{
    struct Case
    {
        const char* name;
        int vk;
        const char* szShown; // column 0 afterwards
        LONG nFocusRow;      // the row of "n", the row that followed the edited one
    };
    const Case cases[] = {
        {"rejected: the edited row goes, the next one takes its place", 'Q', "nm", 0},
        {"passed: the edited row stays, the focus goes one down", 'M', "mnm", 1},
    };
    gridtest::EnsureApp();
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        FilteredEnterGrid grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x1000));
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowHeightSet(true, 0, 22);
        grid.ColumnInsert(-1, 2, false);
        grid.RowInsert(-1, 3, false);
        const char* const texts[] = {"x", "n", "m"};
        for (LONG r = 0; r < 3; ++r)
        {
            grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(texts[r]);
            grid.GetCell(1, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("rest");
        }
        CExtGridCellHeaderFilter* pFilter =
            DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
        ASSERT_NE(nullptr, pFilter);
        pFilter->m_nFilterFlags = CExtGridCellHeaderFilter::FILTER_VALUES;
        pFilter->m_arrTickedValues.RemoveAll();
        for (const char* p : texts)
            pFilter->m_arrTickedValues.InsertSortedUnique(CString(p));
        ASSERT_TRUE(pFilter->IsFilterActive());
        grid.ApplyRowFilters(0, -1, true, nullptr, false);
        ASSERT_EQ(3, grid.RowCountGet());
        grid.ModifyGridStyle(0x10000000, 0, false);
        grid.FocusSet(POINT{0, 0}, false, true, true, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        ASSERT_TRUE(gridtest::Activate(host));

        telvtest::EditingScript run(grid.m_hWnd, [&] { return grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return grid.EditCell(0, 0, 0, 0, true, nullptr); },
                             [&](HWND hEditor) {
                                 if (!gridtest::Tap(c.vk))
                                     return;
                                 if (!run.WaitFor([&] {
                                         char sz[8] = {};
                                         ::SendMessageA(hEditor, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
                                         return std::string(sz) == std::string(1, (char)(c.vk + 'a' - 'A'));
                                     }))
                                     return;
                                 gridtest::Tap(VK_RETURN);
                             }));
        EXPECT_EQ(nullptr, grid.m_hWndInplaceEditor);
        EXPECT_EQ(c.szShown, FilteredEnterColumn(grid));
        const POINT ptFocus = grid.FocusGet();
        EXPECT_EQ(0, ptFocus.x);
        EXPECT_EQ(c.nFocusRow, ptFocus.y);
        CString strFocused;
        if (CExtGridCell* p = grid.GetCell(0, ptFocus.y))
            p->TextGet(strFocused);
        EXPECT_STREQ("n", (LPCSTR)strFocused);
    }
}
