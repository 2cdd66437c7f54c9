// A latitude/longitude cell opened in its in-place editor and closed with Enter without a change:
// the commit reaches the grid, and the position stays what it was, also where the cell's text
// shows the seconds with fewer digits than the position has.
#include "GridTestWindows.h"

#include <CExtGridCellLL.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Runs one edit session per table row on a freshly built grid and compares the cell's stored
// latitude and text before and after. CommitGrid makes EditCell callable from the test and counts
// commits on their way to the base class. The count matters because an unchanged position would
// also result if Enter never reached the grid.
class CommitGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    std::atomic<int> m_nCommits{0};
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        ++m_nCommits;
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
};
} // namespace

TEST(GridInplaceLatLongCommit, UneditedEnterKeepsThePositionTable)
{
    struct Case
    {
        int nFractionDigits;
        // Negative is south: -3725.75 is 3600 + 120 + 5.75, shown as S:01:02:05.0. With no
        // fraction digits the fraction is cut, not rounded, so 56.6 shows as 56.0.
        double lfLatitude; // seconds of arc
        const char* szText; // the cell's text before and after
    } cases[] = {
        {0, 56.6, "N:00:00:56.0"},
        {0, 10.4, "N:00:00:10.0"},
        {0, -3725.75, "S:01:02:05.0"},
        {3, 56.6, "N:00:00:56.600"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szText);
        PaintManagerScope pm;
        gridtest::Host host;
        CommitGrid grid;
        ASSERT_TRUE(host.OpenWith(grid, 500, 200, 0x0A | 0x1000));
        grid.DefaultColumnWidthSet(220, false);
        grid.DefaultRowHeightSet(24, false);
        ASSERT_TRUE(grid.ColumnInsert(-1, 2, false));
        ASSERT_TRUE(grid.RowInsert(-1, 2, false));
        auto* pCell = DYNAMIC_DOWNCAST(CExtGridCellLL, grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellLL)));
        ASSERT_NE(nullptr, pCell);
        pCell->SetMode(3);
        pCell->m_nFractionDigits = c.nFractionDigits;
        pCell->SetLatitude(c.lfLatitude, false);
        CString strBefore;
        pCell->TextGet(strBefore);
        // Fixes the starting point: in the zero-digit rows the text has already lost the fraction,
        // so a position rebuilt from it would be 56, not 56.6.
        EXPECT_STREQ(c.szText, strBefore);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        grid.FocusSet(POINT{0, 0}, false, false);

        bool bEditor = false;
        // The editor handle is read through a lambda because no editor exists until EditCell runs.
        telvtest::EditingScript run(grid.m_hWnd, [&] { return grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return grid.EditCell(0, 0, 0, 0, true, nullptr); },
                             [&](HWND hEditor) {
                                 // MFC keeps its permanent window map per thread, so the lookup
                                 // must run on the thread that owns the editor.
                                 run.OnGui([&] {
                                     bEditor = DYNAMIC_DOWNCAST(CExtGridInplaceLL,
                                                                CWnd::FromHandlePermanent(hEditor))
                                               != nullptr;
                                 });
                                 gridtest::Tap(VK_RETURN);
                                 run.Sync();
                             }));
        EXPECT_TRUE(bEditor);
        EXPECT_EQ(1, grid.m_nCommits.load());
        // Fetched again, so the checks look at the cell the grid holds after the commit.
        pCell = DYNAMIC_DOWNCAST(CExtGridCellLL, grid.GetCell(0, 0));
        ASSERT_NE(nullptr, pCell);
        EXPECT_DOUBLE_EQ(c.lfLatitude, pCell->LatitudeGet());
        CString strAfter;
        pCell->TextGet(strAfter);
        EXPECT_STREQ(c.szText, strAfter);
        grid.DestroyWindow();
    }
}
