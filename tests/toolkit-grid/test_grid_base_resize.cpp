// Resizing a column with the mouse on the grid base window, with real input: a press in the
// left edge zone of a column header resizes the column before it, within its limits; live the
// width follows each move, otherwise it changes on release; a limit hook that refuses leaves the
// press to the selection; cancel mode ends the resize.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCell.h>
#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Columns of their own widths (50 at first), limits 30 to 200 unless refused; a top header row.
class GridResizeWnd : public CExtGridBaseWnd
{
public:
    std::vector<INT> m_widths = std::vector<INT>(6, 50);
    bool m_bRefuse = false;
    int m_nPresses = 0, m_nReleases = 0, m_nMoves = 0;
    INT ColumnExtentGet(LONG nColNo, INT& nExtraBefore, INT& nExtraAfter) const override
    {
        nExtraBefore = nExtraAfter = 0;
        return nColNo >= 0 && nColNo < (LONG)m_widths.size() ? m_widths[nColNo] : 50;
    }
    bool ColumnExtentRangeGet(LONG, INT& nMin, INT& nMax) const override
    {
        nMin = 30;
        nMax = 200;
        return !m_bRefuse;
    }
    void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent) override
    {
        if (bHorizontal && nNo >= 0 && nNo < (LONG)m_widths.size())
            m_widths[nNo] = nExtent;
        RecalcScrollLayout();
        Invalidate();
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
        if (message == WM_LBUTTONDOWN)
            ++m_nPresses;
        else if (message == WM_LBUTTONUP)
            ++m_nReleases;
        else if (message == WM_MOUSEMOVE)
            ++m_nMoves;
        return lResult;
    }
};

bool GridResizeButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}
} // namespace

// The pointer presses at x 151 (column 3's header starts at 150) and moves to x 120, then to 181.
TEST(GridBaseResize, ColumnHeaderEdgeTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        bool bRefuse;
        INT nState;           // after the press
        INT nWidthAfterNarrow; // column 2 after the move to 120, before the release
        INT nWidthAfterWide;   // after the move to 181, before the release
        INT nWidthReleased;
    };
    const Case cases[] = {
        {"live", 0x1000 | 0x40000 | 0x40000000, false, 8, 30, 80, 80},
        {"with a tracking line", 0x1000 | 0x40000, false, 8, 50, 50, 80},
        {"without the header resize bit", 0x1000, false, 0, 50, 50, 50},
        {"limits refused", 0x1000 | 0x40000, true, 0, 50, 50, 50},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridResizeWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | c.dwStyle, 0, 500, 400));
        grid.m_bRefuse = c.bRefuse;
        grid.DefaultRowHeightSet(20, false);
        grid.ColumnCountSet(6, false);
        grid.RowCountSet(5, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowHeightSet(true, 0, 20);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(POINT{151, 10})));
        grid.UpdateWindow();
        // The pixels where the line at 181 would be, before anything is tracked.
        auto fnPixels = [&] {
            std::vector<COLORREF> px;
            HDC hdc = ::GetDC(grid.m_hWnd);
            for (int y = 60; y < 64; ++y)
                px.push_back(::GetPixel(hdc, 180, y));
            ::ReleaseDC(grid.m_hWnd, hdc);
            return px;
        };
        const std::vector<COLORREF> pxBefore = fnPixels();
        const int nPresses = grid.m_nPresses;
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nPresses > nPresses; }));
        EXPECT_EQ(c.nState, grid.m_nMouseState);
        int nMoves = grid.m_nMoves;
        ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(POINT{120, 10})));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMoves > nMoves; }));
        EXPECT_EQ(c.nWidthAfterNarrow, grid.m_widths[2]);
        nMoves = grid.m_nMoves;
        ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(POINT{181, 10})));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMoves > nMoves; }));
        EXPECT_EQ(c.nWidthAfterWide, grid.m_widths[2]);
        // Without live resizing a halftone line shows where the column would end (x 180, the
        // line left of the extent 80 from 100); live, the grid shows the column itself.
        if (c.nState == 8 && (c.dwStyle & 0x40000000) == 0)
        {
            EXPECT_NE(pxBefore, fnPixels());
        }
        const int nReleases = grid.m_nReleases;
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nReleases > nReleases; }));
        EXPECT_EQ(c.nWidthReleased, grid.m_widths[2]);
        EXPECT_EQ(50, grid.m_widths[3]);
        EXPECT_EQ(0, grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// A press on the left edge of data cell (3, 2) with data-cell resizing: the refused limits leave
// it to the selection, which focuses the cell pressed.
TEST(GridBaseResize, RefusedLimitsLeaveThePressToTheSelection)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridResizeWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | 0x200000, 0, 500, 400));
    grid.m_bRefuse = true;
    grid.DefaultRowHeightSet(20, false);
    grid.ColumnCountSet(6, false);
    grid.RowCountSet(5, false);
    grid.RecalcScrollLayout();
    ASSERT_TRUE(gridtest::Activate(host));
    ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(POINT{151, 2 * 20 + 10})));
    const int nReleases = grid.m_nReleases;
    ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTDOWN) && GridResizeButton(MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nReleases > nReleases; }));
    EXPECT_EQ(3, grid.FocusGet().x);
    EXPECT_EQ(2, grid.FocusGet().y);
    EXPECT_EQ(50, grid.m_widths[2]);
}

// Cancel mode in the middle of a resize ends it: no tracking, no capture.
TEST(GridBaseResize, CancelModeEndsTheResize)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridResizeWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | 0x40000, 0, 500, 400));
    grid.DefaultRowHeightSet(20, false);
    grid.ColumnCountSet(6, false);
    grid.RowCountSet(5, false);
    grid.OuterRowCountTopSet(1, false);
    grid.OuterRowHeightSet(true, 0, 20);
    grid.RecalcScrollLayout();
    ASSERT_TRUE(gridtest::Activate(host));
    ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(POINT{151, 10})));
    const int nPresses = grid.m_nPresses;
    ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nPresses > nPresses; }));
    ASSERT_EQ(8, grid.m_nMouseState);
    ASSERT_EQ(grid.m_hWnd, ::GetCapture());
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0, grid.m_nMouseState);
    EXPECT_EQ(nullptr, ::GetCapture());
    const int nReleases = grid.m_nReleases;
    ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nReleases > nReleases; }));
    EXPECT_EQ(0, grid.m_nMouseState);
}

// A cell that keeps the extents it is given (minimum, current, maximum).
class CGridResizeSizeCell : public CGridTestExtentsCell<CExtGridCell>
{
    DECLARE_DYNCREATE(CGridResizeSizeCell)
public:
    explicit CGridResizeSizeCell(CExtGridDataProvider* pProvider = nullptr)
        : CGridTestExtentsCell<CExtGridCell>(pProvider, 20, 50, 300)
    {
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridResizeSizeCell, CExtGridCell)

// A grid over a provider without outer rows: dragging the edge between data columns 2 and 3 (at
// x 150) to x 181 stores the width 80 in the cell of row 0 of column 2; dragging it to x 110
// stops at that cell's minimum, 20.
TEST(GridBaseResize, TheWidthGoesIntoTheCellOfRowZeroTable)
{
    struct Case
    {
        const char* name;
        LONG x;
        INT nWidth;
    };
    const Case cases[] = {
        {"wider", 181, 80},
        {"below the minimum", 110, 20},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        CExtGridWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | 0x200000, 0, 500, 400));
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 6, false));
        ASSERT_TRUE(grid.RowInsert(0, 5, false));
        std::vector<CGridResizeSizeCell*> cells;
        for (LONG i = 0; i < 6; ++i)
        {
            cells.push_back(
                DYNAMIC_DOWNCAST(CGridResizeSizeCell, grid.GetCell(i, 0, 0, 0, RUNTIME_CLASS(CGridResizeSizeCell))));
            ASSERT_NE(nullptr, cells.back());
        }
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        POINT pt = {151, 2 * 20 + 10};
        grid.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 8; }));
        POINT ptTo = {c.x, 2 * 20 + 10};
        grid.ClientToScreen(&ptTo);
        ASSERT_TRUE(telvtest::MoveMouse(ptTo));
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 0; }));
        EXPECT_EQ(c.nWidth, cells[2]->m_nExtent);
        EXPECT_EQ(50, cells[3]->m_nExtent);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

namespace
{
// Shows the record a resize tracks while it runs.
class GridResizeRecordWnd : public CExtGridWnd
{
public:
    CExtGridHitTestRecord m_htSeen;
    void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent) override
    {
        m_htSeen = m_htResize;
        CExtGridWnd::ExtentApply(bHorizontal, nNo, nExtent);
    }
};
} // namespace

// A press on the left edge of data cell (3, 2) with data-cell resizing resizes column 2 through
// the header cell of row 0 (top headers first, else bottom ones; none: the data cell stays the
// record), and the width is the pointer's way from the column's left edge: dragged from x 151
// to x 181 the 50-pixel column becomes 80, in the cell that holds the column's width.
TEST(GridBaseResize, AnInnerEdgeResizesThroughTheHeaderOfRowZeroTable)
{
    struct Case
    {
        const char* name;
        LONG nTop, nBottom;
        INT nWidthType;        // the row type of the cell holding the width (-1 top, 1 bottom, 0 data)
        DWORD dwAreaWhileResizing; // area bits of the tracked record, without the edge bits
        LONG nRowWhileResizing;
    };
    const Case cases[] = {
        {"a top header row", 1, 0, -1, 0x100 | 0x001, 0},
        {"top and bottom header rows", 2, 1, -1, 0x100 | 0x001, 0},
        {"a bottom header row only", 0, 1, 1, 0x100 | 0x002, 0},
        {"no header rows", 0, 0, 0, 0x200, 2},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridResizeRecordWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | 0x200000, 0, 500, 400));
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 6, false));
        ASSERT_TRUE(grid.RowInsert(0, 5, false));
        grid.OuterRowCountTopSet(c.nTop, false);
        grid.OuterRowCountBottomSet(c.nBottom, false);
        for (LONG n = 0; n < c.nTop; ++n)
            grid.OuterRowHeightSet(true, n, 20);
        for (LONG n = 0; n < c.nBottom; ++n)
            grid.OuterRowHeightSet(false, n, 20);
        std::vector<CGridResizeSizeCell*> cells;
        for (LONG i = 0; i < 6; ++i)
        {
            cells.push_back(DYNAMIC_DOWNCAST(
                CGridResizeSizeCell, grid.GetCell(i, 0, 0, c.nWidthType, RUNTIME_CLASS(CGridResizeSizeCell))));
            ASSERT_NE(nullptr, cells.back());
        }
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        ASSERT_TRUE(gridtest::Activate(host));
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(3, 2, 0, 0, rcWhole, rcCell));
        ASSERT_EQ(150, rcCell.left);
        const LONG y = (rcCell.top + rcCell.bottom) / 2;
        POINT pt = {151, y};
        grid.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 8; }));
        POINT ptTo = {181, y};
        grid.ClientToScreen(&ptTo);
        ASSERT_TRUE(telvtest::MoveMouse(ptTo));
        ASSERT_TRUE(GridResizeButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 0; }));
        EXPECT_EQ(80, cells[2]->m_nExtent);
        EXPECT_EQ(50, cells[3]->m_nExtent);
        EXPECT_EQ(c.dwAreaWhileResizing, grid.m_htSeen.m_dwAreaFlags & 0x30F);
        EXPECT_EQ(2, grid.m_htSeen.m_nColNo);
        EXPECT_EQ(c.nRowWhileResizing, grid.m_htSeen.m_nRowNo);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}
