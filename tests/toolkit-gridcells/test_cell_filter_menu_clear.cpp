// The filter menu's clear command chosen with the mouse: the header's filter goes back to showing
// everything, the grid hears of the change once and shows every row again.
#include "CellGridHost.h"
#include "FilterMenuScript.h"
#include "FilterGridFill.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridWnd.h>
#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{
class ClearMenuGrid : public CExtGridWnd
{
public:
    std::atomic<int> m_nFilterChanges{0};
    void OnFilterChanged(CExtGridCell& cell, CExtGridCellPopupTrack& track) override
    {
        CExtGridWnd::OnFilterChanged(cell, track);
        ++m_nFilterChanges;
    }
};

} // namespace

// Column 0 reads "b a c a" under a filter header; each case sets a filter that shows part of the
// rows, then the clear command is chosen in the header's menu.
TEST(GridCellFilterMenuClear, TheClearCommandShowsEveryRowTable)
{
    struct Case
    {
        const char* szWhat;
        bool bValues;          // a value list ticking "a"
        const char* szContains; // a "contains" condition, or null
        const char* szShownBefore;
    };
    const Case cases[] = {
        {"value list", true, nullptr, "aa"},
        {"text condition", false, "c", "c"},
        {"both", true, "a", "aa"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        PaintManagerScope pm;
        CellGridHost host;
        ClearMenuGrid grid;
        ASSERT_TRUE(host.Open("GridCellFilterClearTests"));
        CExtGridCellHeaderFilter* pFilter = FilterGridLay(grid, host);
        ASSERT_NE(nullptr, pFilter);
        if (c.bValues)
        {
            pFilter->m_nFilterFlags &= (BYTE)~CExtGridCellHeaderFilter::FILTER_SHOW_ALL;
            pFilter->m_arrTickedValues.RemoveAll();
            pFilter->m_arrTickedValues.InsertSortedUnique(CString("a"));
        }
        if (c.szContains != nullptr)
            pFilter->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS] = c.szContains;
        ASSERT_TRUE(pFilter->IsFilterActive());
        grid.ApplyRowFilters(0, -1, true, nullptr, false);
        ASSERT_EQ(c.szShownBefore, FilterGridColumn0(grid));
        grid.RecalcScrollLayout();
        grid.Invalidate();
        grid.UpdateWindow();
        grid.SetFocus();
        ASSERT_TRUE(CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); }));
        POINT ptButton = {};
        ASSERT_TRUE(FilterButtonPoint(grid, 0, 0, 0, -1, ptButton));
        ASSERT_TRUE(CellInputRun(
            [&] {
                POINT ptItem = {};
                return FilterMenuClick(ptButton) && CellInputWaitFor([&] {
                           return FilterMenuItemShown(CExtGridCellHeaderFilter::ID_CLEAR_FILTER, ptItem);
                       })
                       && FilterMenuClick(ptItem)
                       && CellInputWaitFor([] { return FilterMenuClosed(); })
                       && CellInputWaitFor([&] { return grid.m_nFilterChanges > 0; });
            },
            grid.GetSafeHwnd()))
            << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(1, grid.m_nFilterChanges.load());
        EXPECT_FALSE(pFilter->IsFilterActive());
        EXPECT_NE(0, pFilter->m_nFilterFlags & CExtGridCellHeaderFilter::FILTER_SHOW_ALL);
        EXPECT_EQ(0, pFilter->m_arrTickedValues.GetSize());
        EXPECT_TRUE(pFilter->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS].IsEmpty());
        EXPECT_EQ("baca", FilterGridColumn0(grid));
    }
}
