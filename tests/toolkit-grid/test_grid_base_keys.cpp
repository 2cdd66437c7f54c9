// The grid base window's keyboard: arrows, Home, End and the page keys move the focus and the
// selection by the selection kind or scroll, sent as WM_KEYDOWN with the modifiers in the
// thread's key state.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Cells (1, 2) to (3, 2) are merged when asked for.
class GridKeysWnd : public CExtGridBaseWnd
{
public:
    bool m_bMerged = false;
    void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide) const override
    {
        szSpan.cx = szSpan.cy = 1;
        if (!m_bMerged || nColSide != 0 || nRowSide != 0 || nRowNo != 2 || nColNo < 1 || nColNo > 3)
            return;
        szSpan.cx = nColNo == 1 ? 3 : 1 - nColNo;
    }
};

} // namespace

TEST(GridBaseKeys, NavigationTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle; // selection kind and extension bits
        bool bMerged;
        POINT ptFocus;
        std::vector<CRect> areasBefore;
        POINT ptScroll; // scrolled by before the key
        std::vector<int> modifiers;
        UINT nVirtKey;
        POINT ptFocusAfter;
        std::vector<CRect> areasAfter;
        POINT ptScrollAfter;
    };
    const DWORD cells = 0x1000, rows = 0x2000, columns = 0x3000;
    // Columns of 64 in a data area under 300 wide: column 4 (256 to 320) is cut at the right
    // edge, so focusing it scrolls one column on.
    const Case cases[] = {
        {"Right on the origin of a 3-wide merge", cells, true, {1, 2}, {CRect(1, 2, 1, 2)}, {0, 0}, {}, VK_RIGHT,
         {4, 2}, {CRect(4, 2, 4, 2)}, {1, 0}},
        {"Left after the merge lands on its origin", cells, true, {4, 2}, {CRect(4, 2, 4, 2)}, {0, 0}, {}, VK_LEFT,
         {1, 2}, {CRect(1, 2, 1, 2)}, {0, 0}},
        {"Right without a merge", cells, false, {1, 2}, {CRect(1, 2, 1, 2)}, {0, 0}, {}, VK_RIGHT, {2, 2},
         {CRect(2, 2, 2, 2)}, {0, 0}},
        {"Right in row mode scrolls", rows, false, {0, 3}, {CRect(0, 3, 19, 3)}, {0, 0}, {}, VK_RIGHT, {0, 3},
         {CRect(0, 3, 19, 3)}, {1, 0}},
        {"Left in row mode scrolls", rows, false, {0, 3}, {CRect(0, 3, 19, 3)}, {2, 0}, {}, VK_LEFT, {0, 3},
         {CRect(0, 3, 19, 3)}, {1, 0}},
        {"Ctrl+Home in cell mode scrolls to the top", cells, false, {2, 15}, {CRect(2, 15, 2, 15)}, {0, 10},
         {VK_CONTROL}, VK_HOME, {2, 15}, {CRect(2, 15, 2, 15)}, {0, 0}},
        {"Home goes to column 0", cells, false, {3, 5}, {CRect(3, 5, 3, 5)}, {0, 0}, {}, VK_HOME, {0, 5},
         {CRect(0, 5, 0, 5)}, {0, 0}},
        {"End goes to the last column", cells, false, {3, 5}, {CRect(3, 5, 3, 5)}, {0, 0}, {}, VK_END, {19, 5},
         {CRect(19, 5, 19, 5)}, {-1, 0}},
        {"Shift+Down extends with 0x800", cells | 0x800, false, {2, 2}, {CRect(2, 2, 2, 2)}, {0, 0}, {VK_SHIFT},
         VK_DOWN, {2, 3}, {CRect(2, 2, 2, 3)}, {0, 0}},
        {"Shift+Down without 0x800", cells, false, {2, 2}, {CRect(2, 2, 2, 2)}, {0, 0}, {VK_SHIFT}, VK_DOWN, {2, 2},
         {CRect(2, 2, 2, 2)}, {0, 0}},
        {"Shift+Down without an area", cells | 0x800, false, {2, 2}, {}, {0, 0}, {VK_SHIFT}, VK_DOWN, {2, 2}, {},
         {0, 0}},
        {"Down collapses the area", cells, false, {2, 2}, {CRect(0, 0, 2, 2)}, {0, 0}, {}, VK_DOWN, {2, 3},
         {CRect(2, 3, 2, 3)}, {0, 0}},
        {"Up in row mode moves the row", rows, false, {0, 3}, {CRect(0, 3, 19, 3)}, {0, 0}, {}, VK_UP, {0, 2},
         {CRect(0, 2, 19, 2)}, {0, 0}},
        {"Alt+Down does nothing", cells, false, {2, 2}, {CRect(2, 2, 2, 2)}, {0, 0}, {VK_MENU}, VK_DOWN, {2, 2},
         {CRect(2, 2, 2, 2)}, {0, 0}},
        {"Down in column mode scrolls", columns, false, {2, 3}, {CRect(2, 0, 2, 29)}, {0, 0}, {}, VK_DOWN, {2, 3},
         {CRect(2, 0, 2, 29)}, {0, 1}},
        {"Up in column mode scrolls", columns, false, {2, 3}, {CRect(2, 0, 2, 29)}, {0, 2}, {}, VK_UP, {2, 3},
         {CRect(2, 0, 2, 29)}, {0, 1}},
        {"Right in column mode moves the column", columns, false, {2, 3}, {CRect(2, 0, 2, 29)}, {0, 0}, {}, VK_RIGHT,
         {3, 3}, {CRect(3, 0, 3, 29)}, {0, 0}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridKeysWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 190, 0x0A | c.dwStyle, WS_HSCROLL | WS_VSCROLL, 400, 300));
        grid.ColumnCountSet(20, false);
        grid.RowCountSet(30, false);
        grid.m_bMerged = c.bMerged;
        grid.RecalcScrollLayout();
        grid.FocusSet(c.ptFocus, false, false, false, false);
        for (const CRect& rc : c.areasBefore)
            grid.SelectionAreaAdd(rc, false, false, false);
        grid.ScrollBy(c.ptScroll.x, c.ptScroll.y);
        ASSERT_EQ(c.ptScroll.x, grid.GetScrollPosPt().x);
        ASSERT_EQ(c.ptScroll.y, grid.GetScrollPosPt().y);
        {
            gridtest::ModifierScope keys(c.modifiers);
            grid.SendMessage(WM_KEYDOWN, c.nVirtKey, 1);
        }
        EXPECT_EQ(c.ptFocusAfter.x, grid.FocusGet().x);
        EXPECT_EQ(c.ptFocusAfter.y, grid.FocusGet().y);
        EXPECT_EQ(c.areasAfter, gridtest::SelectionAreas(grid));
        if (c.ptScrollAfter.x >= 0)
        {
            EXPECT_EQ(c.ptScrollAfter.x, grid.GetScrollPosPt().x);
        }
        else
        {
            EXPECT_GT(grid.GetScrollPosPt().x, 0) << "the last column is not scrolled into view";
        }
        EXPECT_EQ(c.ptScrollAfter.y, grid.GetScrollPosPt().y);
    }
}

// PageDown on a grid showing rows 0 to 8 whole and row 9 cut: from a row above the last whole
// one the focus goes to row 8; from row 8 the grid scrolls a page and the focus goes to the new
// last whole row, eight below the first shown.
TEST(GridBaseKeys, PageDownTable)
{
    struct Case
    {
        const char* name;
        LONG nFocusRow;
        bool bScrolls;
    };
    const Case cases[] = {
        {"from row 3", 3, false},
        {"from the last whole row", 8, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridKeysWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 190, 0x0A | 0x1000, WS_VSCROLL, 400, 300));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(40, false);
        grid.RecalcScrollLayout();
        ASSERT_EQ(20, grid.DefaultRowHeightGet());
        RECT rcClient;
        grid.GetClientRect(&rcClient);
        ASSERT_EQ(190, rcClient.bottom);
        grid.FocusSet(POINT{1, c.nFocusRow}, false, false, true, false);
        {
            gridtest::ModifierScope keys({});
            grid.SendMessage(WM_KEYDOWN, VK_NEXT, 1);
        }
        const LONG nFirst = grid.GetScrollPosPt().y;
        if (c.bScrolls)
        {
            EXPECT_GT(nFirst, 0);
        }
        else
        {
            EXPECT_EQ(0, nFirst);
        }
        EXPECT_EQ(1, grid.FocusGet().x);
        EXPECT_EQ(nFirst + 8, grid.FocusGet().y);
        EXPECT_EQ(std::vector<CRect>{CRect(1, nFirst + 8, 1, nFirst + 8)}, gridtest::SelectionAreas(grid));
    }
}
