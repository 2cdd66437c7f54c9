// The grid base window's resize edges with real input: the cursor the window shows over a cell
// (resize arrows only where a press would resize), and a press at an edge of a merged range
// resizing the range's last column.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Six columns of their own widths (50 at first, limits 20 to 200), rows 20 high, a top header
// row of 20; in data row 1 the columns 1 to 3 are merged.
class GridEdgesWnd : public CExtGridBaseWnd
{
public:
    std::vector<INT> m_widths = std::vector<INT>(6, 50);
    int m_nSetCursors = 0, m_nPresses = 0, m_nReleases = 0;
    INT ColumnExtentGet(LONG nColNo, INT& nExtraBefore, INT& nExtraAfter) const override
    {
        nExtraBefore = nExtraAfter = 0;
        return nColNo >= 0 && nColNo < (LONG)m_widths.size() ? m_widths[nColNo] : 50;
    }
    bool ColumnExtentRangeGet(LONG, INT& nMin, INT& nMax) const override
    {
        nMin = 20;
        nMax = 200;
        return true;
    }
    void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent) override
    {
        if (bHorizontal && nNo >= 0 && nNo < (LONG)m_widths.size())
            m_widths[nNo] = nExtent;
        RecalcScrollLayout();
        Invalidate();
    }
    void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide = 0, INT nRowSide = 0) const override
    {
        szSpan.cx = szSpan.cy = 1;
        if (nColSide != 0 || nRowSide != 0 || nRowNo != 1 || nColNo < 1 || nColNo > 3)
            return;
        // The main cell keeps the span, the covered ones their offsets to it.
        szSpan.cx = nColNo == 1 ? 3 : 1 - nColNo;
        szSpan.cy = nColNo == 1 ? 1 : 0;
    }
    POINT Screen(POINT pt) const
    {
        ClientToScreen(&pt);
        return pt;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SETCURSOR)
            ++m_nSetCursors;
        else if (message == WM_LBUTTONDOWN)
            ++m_nPresses;
        else if (message == WM_LBUTTONUP)
            ++m_nReleases;
        return lResult;
    }
};

bool GridEdgesButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

struct GridEdgesFixture
{
    gridtest::Host host;
    GridEdgesWnd grid;
    bool Open(DWORD dwStyle)
    {
        if (!host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | dwStyle, 0, 500, 400))
            return false;
        grid.DefaultRowHeightSet(20, false);
        grid.ColumnCountSet(6, false);
        grid.RowCountSet(5, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowHeightSet(true, 0, 20);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
};
} // namespace

// The pointer comes to a point from outside the grid; the cursor shown there once the window
// has answered the system's cursor question. Column 3's header spans x 150-200, data row 2
// y 60-80 (under the header row).
TEST(GridBaseResizeEdges, CursorOverCellsTable)
{
    enum Expect
    {
        RESIZE, // the window's column resize cursor
        OTHER   // anything but it
    };
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        POINT pt;
        Expect expect;
    };
    const Case cases[] = {
        {"header separator with header resizing", 0x40000, {151, 10}, RESIZE},
        {"header middle with header resizing", 0x40000, {175, 10}, OTHER},
        {"header separator without header resizing", 0x200000, {151, 10}, OTHER},
        {"data separator with data resizing", 0x200000, {151, 70}, RESIZE},
        {"data separator with header resizing only", 0x40000, {151, 70}, OTHER},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridEdgesFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle));
        ASSERT_NE(nullptr, f.grid.m_hCursorResizeH);
        // From beside the grid, so that the pointer enters the cell.
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{450, 10})));
        const int nSetCursors = f.grid.m_nSetCursors;
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(c.pt)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nSetCursors > nSetCursors; }));
        if (c.expect == RESIZE)
            EXPECT_EQ(f.grid.m_hCursorResizeH, ::GetCursor());
        else
            EXPECT_NE(f.grid.m_hCursorResizeH, ::GetCursor());
    }
}

// A press in the right edge zone at x 199 (column 3 ends at 200), dragged 20 pixels to the right
// and released, live: in row 1 the cell there is the merged range of columns 1 to 3.
TEST(GridBaseResizeEdges, MergedRangeEdgeResizesItsLastColumnTable)
{
    struct Case
    {
        const char* name;
        LONG y;   // of the press
        LONG x;   // of the press
        std::vector<INT> widths; // of columns 0 to 4 afterwards
    };
    const Case cases[] = {
        {"right edge of the merged range", 50, 199, {50, 50, 50, 70, 50}},
        {"left edge zone of the cell after the range", 50, 201, {50, 50, 50, 70, 50}},
        {"right edge of column 3 in an unmerged row", 70, 199, {50, 50, 50, 70, 50}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridEdgesFixture f;
        ASSERT_TRUE(f.Open(0x200000 | 0x40000000));
        // The press lands in an edge zone of the expected cell (the layout's own answer).
        CExtGridHitTestRecord ht(POINT{c.x, c.y});
        f.grid.HitTest(ht, true, true);
        ASSERT_NE(0u, ht.m_dwAreaFlags & 0x80);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{c.x, c.y})));
        const int nPresses = f.grid.m_nPresses;
        ASSERT_TRUE(GridEdgesButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nPresses > nPresses; }));
        EXPECT_EQ(8, f.grid.m_nMouseState);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{c.x + 20, c.y})));
        const int nReleases = f.grid.m_nReleases;
        ASSERT_TRUE(GridEdgesButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nReleases > nReleases; }));
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(c.widths, std::vector<INT>(f.grid.m_widths.begin(), f.grid.m_widths.begin() + 5));
    }
}
