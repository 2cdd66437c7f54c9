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
#include <utility>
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

namespace
{
// A grid over a cached axis: the provider holds m_nRecords rows (columns) from the first one
// shown, and says whether its last record is in view. The scroll requests and the released keys
// that reach the window are logged.
class GridCachedKeysWnd : public CExtGridBaseWnd
{
public:
    LONG m_nRecords = 100;
    bool m_bAtEnd = false;
    std::vector<std::pair<UINT, UINT>> m_scrolls; // message, scroll code
    int m_nKeyUps = 0;
    bool IsColumnPastEnd(LONG nColNo, DWORD) const override
    {
        return GetScrollMode(true) == 3 && nColNo >= m_nRecords;
    }
    bool IsRowPastEnd(LONG nRowNo, DWORD) const override { return GetScrollMode(false) == 3 && nRowNo >= m_nRecords; }
    bool IsScrollStartReached(bool bHorz) const override { return GetScrollMode(bHorz) != 3; }
    bool IsScrollEndReached(bool bHorz) const override { return GetScrollMode(bHorz) != 3 || m_bAtEnd; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if ((message == WM_HSCROLL || message == WM_VSCROLL) && LOWORD(wParam) != SB_ENDSCROLL)
            m_scrolls.emplace_back(message, LOWORD(wParam));
        if (message == WM_KEYUP)
            ++m_nKeyUps;
        return CExtGridBaseWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

// Keys pressed for real on a grid whose rows (or columns) are cached, with rows of 20 and
// columns of 64. A cached axis shows as many items as fit whole in the data area, plus the one
// the edge cuts: the last in view. Stepping onto that one scrolls first. The data area is what
// the window leaves beside its two bars (about 283 x 173), so kBeforeLast stands for the item
// before the last in view, worked out from the measured data area.
TEST(GridBaseKeys, CachedAxisTable)
{
    using Scrolls = std::vector<std::pair<UINT, UINT>>;
    struct Case
    {
        const char* name;
        DWORD dwStyle; // selection kind and scroll modes
        bool bHorzCached;
        LONG nRecords;
        bool bAtEnd;
        POINT ptFocus;
        CRect rcArea;
        UINT nVirtKey;
        POINT ptFocusAfter;
        CRect rcAreaAfter;
        Scrolls scrolls;
    };
    const DWORD rowsCached = 0x02 | 0x0C, columnsCached = 0x03 | 0x08;
    const DWORD cells = 0x1000, rows = 0x2000;
    const LONG kBeforeLast = -2;
    const Case cases[] = {
        {"Down inside the records moves a row", cells | rowsCached, false, 100, false, {1, 2}, CRect(1, 2, 1, 2),
         VK_DOWN, {1, 3}, CRect(1, 3, 1, 3), {}},
        {"Up inside the records moves a row", cells | rowsCached, false, 100, false, {1, 5}, CRect(1, 5, 1, 5), VK_UP,
         {1, 4}, CRect(1, 4, 1, 4), {}},
        {"Up on row 0 scrolls a line up", cells | rowsCached, false, 100, false, {1, 0}, CRect(1, 0, 1, 0), VK_UP,
         {1, 0}, CRect(1, 0, 1, 0), {{WM_VSCROLL, SB_LINEUP}}},
        {"Down onto the last row in view scrolls a line and keeps the row", cells | rowsCached, false, 100, false,
         {1, kBeforeLast}, CRect(1, kBeforeLast, 1, kBeforeLast), VK_DOWN, {1, kBeforeLast},
         CRect(1, kBeforeLast, 1, kBeforeLast), {{WM_VSCROLL, SB_LINEDOWN}}},
        {"Down past the records scrolls while the provider has more", cells | rowsCached, false, 4, false, {1, 3},
         CRect(1, 3, 1, 3), VK_DOWN, {1, 3}, CRect(1, 3, 1, 3), {{WM_VSCROLL, SB_LINEDOWN}}},
        {"Down past the records at the end does nothing", cells | rowsCached, false, 4, true, {1, 3},
         CRect(1, 3, 1, 3), VK_DOWN, {1, 3}, CRect(1, 3, 1, 3), {}},
        {"PageDown backs off to the last record", cells | rowsCached, false, 4, false, {1, 1}, CRect(1, 1, 1, 1),
         VK_NEXT, {1, 3}, CRect(1, 3, 1, 3), {}},
        {"PageDown without records removes the focus", cells | rowsCached, false, 0, false, {1, 1},
         CRect(1, 1, 1, 1), VK_NEXT, {-1, -1}, CRect(1, 1, 1, 1), {}},
        {"Home on cached rows scrolls to the top", rows | rowsCached, false, 100, false, {0, 5}, CRect(0, 5, 4, 5),
         VK_HOME, {0, 5}, CRect(0, 5, 4, 5), {{WM_VSCROLL, SB_TOP}}},
        {"End on cached rows scrolls to the bottom", rows | rowsCached, false, 100, false, {0, 5},
         CRect(0, 5, 4, 5), VK_END, {0, 5}, CRect(0, 5, 4, 5), {{WM_VSCROLL, SB_BOTTOM}}},
        {"Home on cached columns scrolls to the left", cells | columnsCached, true, 100, false, {2, 1},
         CRect(2, 1, 2, 1), VK_HOME, {2, 1}, CRect(2, 1, 2, 1), {{WM_HSCROLL, SB_LEFT}}},
        {"End on cached columns scrolls to the right", cells | columnsCached, true, 100, false, {2, 1},
         CRect(2, 1, 2, 1), VK_END, {2, 1}, CRect(2, 1, 2, 1), {{WM_HSCROLL, SB_RIGHT}}},
        {"Left on column 0 scrolls a line left", cells | columnsCached, true, 100, false, {0, 1}, CRect(0, 1, 0, 1),
         VK_LEFT, {0, 1}, CRect(0, 1, 0, 1), {{WM_HSCROLL, SB_LINELEFT}}},
        {"Right inside the records moves a column", cells | columnsCached, true, 100, false, {1, 1},
         CRect(1, 1, 1, 1), VK_RIGHT, {2, 1}, CRect(2, 1, 2, 1), {}},
        {"Right onto the last column in view scrolls a line and keeps the column", cells | columnsCached, true, 100,
         false, {kBeforeLast, 1}, CRect(kBeforeLast, 1, kBeforeLast, 1), VK_RIGHT, {kBeforeLast, 1},
         CRect(kBeforeLast, 1, kBeforeLast, 1), {{WM_HSCROLL, SB_LINERIGHT}}},
        {"Right past the records scrolls while the provider has more", cells | columnsCached, true, 3, false, {2, 1},
         CRect(2, 1, 2, 1), VK_RIGHT, {2, 1}, CRect(2, 1, 2, 1), {{WM_HSCROLL, SB_LINERIGHT}}},
        {"Right past the records at the end does nothing", cells | columnsCached, true, 3, true, {2, 1},
         CRect(2, 1, 2, 1), VK_RIGHT, {2, 1}, CRect(2, 1, 2, 1), {}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridCachedKeysWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 190, c.dwStyle, c.bHorzCached ? WS_HSCROLL : WS_VSCROLL, 400, 300));
        grid.ColumnCountSet(c.bHorzCached ? -1 : 5, false);
        grid.RowCountSet(c.bHorzCached ? 10 : -1, false);
        grid.m_nRecords = c.nRecords;
        grid.m_bAtEnd = c.bAtEnd;
        grid.RecalcScrollLayout();
        RECT rcData;
        grid.QueryClientRect(rcData);
        ASSERT_GT(rcData.bottom - rcData.top, 40);
        ASSERT_GT(rcData.right - rcData.left, 128);
        // The items that fit whole; the one after them is the last in view.
        const LONG nBeforeLastX = (rcData.right - rcData.left) / 64 - 1;
        const LONG nBeforeLastY = (rcData.bottom - rcData.top) / 20 - 1;
        auto fnPoint = [&](POINT pt) {
            return POINT{pt.x == kBeforeLast ? nBeforeLastX : pt.x, pt.y == kBeforeLast ? nBeforeLastY : pt.y};
        };
        auto fnRect = [&](const CRect& rc) {
            const POINT ptTopLeft = fnPoint(rc.TopLeft()), ptBottomRight = fnPoint(rc.BottomRight());
            return CRect(ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y);
        };
        grid.FocusSet(fnPoint(c.ptFocus), false, false, false, false);
        grid.SelectionAreaAdd(fnRect(c.rcArea), true, false, false);
        ASSERT_TRUE(gridtest::Activate(host));
        grid.SetFocus();
        ASSERT_TRUE(gridtest::Wait([&] { return ::GetFocus() == grid.m_hWnd; }));
        grid.m_scrolls.clear();
        const int nKeyUps = grid.m_nKeyUps;
        ASSERT_TRUE(gridtest::Tap((int)c.nVirtKey));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nKeyUps > nKeyUps; })) << "the key did not arrive";
        EXPECT_EQ(fnPoint(c.ptFocusAfter).x, grid.FocusGet().x);
        EXPECT_EQ(fnPoint(c.ptFocusAfter).y, grid.FocusGet().y);
        EXPECT_EQ(std::vector<CRect>{fnRect(c.rcAreaAfter)}, gridtest::SelectionAreas(grid));
        EXPECT_EQ(c.scrolls, grid.m_scrolls);
    }
}
