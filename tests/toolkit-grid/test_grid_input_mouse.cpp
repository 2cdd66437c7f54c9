// The grid base window's left button with real input, past the mouse tables elsewhere: clicks
// and drags on the column headers and in column mode, merged header cells, clicks that select
// without moving the focus, another button ending a tracking; resizing rows at header and data
// edges, the halftone lines of a resize, and a bare base window that keeps no extents.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Columns 50 wide and rows 20 high; a top header row of 20 and a left header column of 40 when
// asked for. The header cells of columns 1 and 2 (top) and of rows 3 and 4 (left) are merged
// when asked for; so are the data cells (1, 0) and (2, 0) and (0, 3) to (0, 4).
class GridInputMouseWnd : public CExtGridBaseWnd
{
public:
    bool m_bMergedHeaders = false, m_bMergedData = false;
    int m_nPresses = 0, m_nReleases = 0, m_nRightPresses = 0;
    POINT m_ptLastMove = {-100, -100};
    void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide) const override
    {
        szSpan.cx = szSpan.cy = 1;
        const bool bTopHeader = nColSide == 0 && nRowSide == -1 && nRowNo == 0;
        const bool bLeftHeader = nColSide == -1 && nRowSide == 0 && nColNo == 0;
        const bool bData = nColSide == 0 && nRowSide == 0;
        if ((m_bMergedHeaders && bTopHeader) || (m_bMergedData && bData && nRowNo == 0))
        {
            if (nColNo == 1)
                szSpan.cx = 2;
            else if (nColNo == 2)
                szSpan.cx = -1;
        }
        if ((m_bMergedHeaders && bLeftHeader) || (m_bMergedData && bData && nColNo == 0))
        {
            if (nRowNo == 3)
                szSpan.cy = 2;
            else if (nRowNo == 4)
                szSpan.cy = -1;
        }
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
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        else if (message == WM_LBUTTONUP)
            ++m_nReleases;
        else if (message == WM_RBUTTONDOWN)
            ++m_nRightPresses;
        else if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};

bool GridInputMouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

struct GridInputMouseFixture
{
    gridtest::Host host;
    GridInputMouseWnd grid;
    LONG m_nLeft = 0, m_nTop = 0; // the header sizes
    bool Open(DWORD dwStyle, bool bTopHeader, bool bLeftHeader)
    {
        if (!host.OpenWith(grid, 400, 300, 0x0A | dwStyle, 0, 500, 400))
            return false;
        grid.DefaultColumnWidthSet(50, false);
        grid.DefaultRowHeightSet(20, false);
        grid.ColumnCountSet(6, false);
        grid.RowCountSet(10, false);
        if (bTopHeader)
        {
            grid.OuterRowCountTopSet(1, false);
            grid.OuterRowHeightSet(true, 0, 20);
            m_nTop = 20;
        }
        if (bLeftHeader)
        {
            grid.OuterColumnCountLeftSet(1, false);
            grid.OuterColumnWidthSet(true, 0, 40);
            m_nLeft = 40;
        }
        grid.RecalcScrollLayout();
        return gridtest::Activate(host);
    }
    POINT Cell(LONG nCol, LONG nRow) const { return POINT{m_nLeft + nCol * 50 + 25, m_nTop + nRow * 20 + 10}; }
    POINT TopHeader(LONG nCol) const { return POINT{m_nLeft + nCol * 50 + 25, 10}; }
    POINT LeftHeader(LONG nRow) const { return POINT{20, m_nTop + nRow * 20 + 10}; }
    bool MoveTo(POINT pt)
    {
        return telvtest::MoveMouse(grid.Screen(pt))
               && gridtest::Wait([&] { return grid.m_ptLastMove.x == pt.x && grid.m_ptLastMove.y == pt.y; });
    }
    bool Press()
    {
        const int n = grid.m_nPresses;
        return GridInputMouseButton(MOUSEEVENTF_LEFTDOWN) && gridtest::Wait([&] { return grid.m_nPresses > n; });
    }
    bool Release()
    {
        const int n = grid.m_nReleases;
        return GridInputMouseButton(MOUSEEVENTF_LEFTUP) && gridtest::Wait([&] { return grid.m_nReleases > n; });
    }
};
} // namespace

// Presses on a column header (top header row) or on data cells, dragged to another point and
// released there; the focus starts at (0, 7) with the area (0, 7) selected.
TEST(GridInputMouse, ColumnHeaderAndColumnModePressesTable)
{
    enum Where
    {
        TOP_HEADER,
        DATA
    };
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        Where where;
        POINT ptPress; // column and row of the press
        POINT ptDrag;  // column and row of the data cell dragged to; (-1, -1): no move
        INT nStateWhilePressed;
        std::vector<CRect> areas;
        POINT ptFocus;
    };
    const DWORD cells = 0x1000, rows = 0x2000, columns = 0x3000, drag = 0x10000000;
    const CRect rcStart(0, 7, 0, 7);
    const Case cases[] = {
        {"a column header click selects the column", columns | 0x20000, TOP_HEADER, {2, 0}, {-1, -1}, 0,
         {CRect(2, 9, 2, 0)}, {2, 7}},
        {"without the column header bit nothing", columns, TOP_HEADER, {2, 0}, {-1, -1}, 0, {rcStart}, {0, 7}},
        {"in cell mode only with several columns", cells | 0x20000, TOP_HEADER, {2, 0}, {-1, -1}, 0, {rcStart},
         {0, 7}},
        {"in cell mode with several columns", cells | 0x20000 | 0x8000, TOP_HEADER, {2, 0}, {-1, -1}, 0,
         {CRect(2, 9, 2, 0)}, {2, 7}},
        {"in row mode never", rows | 0x20000 | 0x8000, TOP_HEADER, {2, 0}, {-1, -1}, 0, {rcStart}, {0, 7}},
        {"a drag along the header row extends the columns", columns | 0x20000 | drag | 0x8000, TOP_HEADER, {1, 0},
         {4, 8}, 2, {CRect(1, 9, 4, 0)}, {4, 7}},
        {"a header drag without several columns moves the one column", columns | 0x20000 | drag, TOP_HEADER, {1, 0},
         {4, 8}, 0, {CRect(1, 9, 1, 0)}, {1, 7}},
        {"a column mode click", columns, DATA, {3, 2}, {-1, -1}, 0, {CRect(3, 0, 3, 9)}, {3, 2}},
        {"a column mode drag extends the columns", columns | drag | 0x8000, DATA, {1, 2}, {4, 6}, 4,
         {CRect(1, 0, 4, 9)}, {4, 6}},
        {"a column mode drag to the left", columns | drag | 0x8000, DATA, {4, 2}, {2, 5}, 4, {CRect(4, 0, 2, 9)},
         {2, 5}},
        // With 0x800000 the click does not focus the cell pressed: the new area takes the focus to
        // its last corner (right column, bottom row).
        {"a column header click, the focus to the area's corner", columns | 0x20000 | 0x800000, TOP_HEADER, {2, 0},
         {-1, -1}, 0, {CRect(2, 9, 2, 0)}, {2, 0}},
        {"a column mode click, the focus to the area's corner", columns | 0x800000, DATA, {3, 2}, {-1, -1}, 0,
         {CRect(3, 0, 3, 9)}, {3, 9}},
        {"a row mode click, the focus to the area's corner", rows | 0x800000, DATA, {3, 2}, {-1, -1}, 0,
         {CRect(0, 2, 5, 2)}, {5, 2}},
        {"a column mode drag, the focus to the area's corner", columns | drag | 0x8000 | 0x800000, DATA, {1, 2},
         {4, 6}, 4, {CRect(1, 0, 4, 9)}, {4, 9}},
        {"a cell mode click, the cell is the area's corner", cells | 0x800000, DATA, {3, 2}, {-1, -1}, 0,
         {CRect(3, 2, 3, 2)}, {3, 2}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, true, false));
        f.grid.FocusSet(POINT{0, 7}, false, false, false, false);
        f.grid.SelectionAreaAdd(rcStart, true, false, false);
        ASSERT_TRUE(f.MoveTo(c.where == TOP_HEADER ? f.TopHeader(c.ptPress.x) : f.Cell(c.ptPress.x, c.ptPress.y)));
        ASSERT_TRUE(f.Press());
        EXPECT_EQ(c.nStateWhilePressed, f.grid.m_nMouseState);
        EXPECT_EQ(c.nStateWhilePressed != 0 ? f.grid.m_hWnd : nullptr, ::GetCapture());
        if (c.ptDrag.x >= 0)
        {
            ASSERT_TRUE(f.MoveTo(f.Cell(c.ptDrag.x, c.ptDrag.y)));
        }
        ASSERT_TRUE(f.Release());
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(c.ptFocus.x, f.grid.FocusGet().x);
        EXPECT_EQ(c.ptFocus.y, f.grid.FocusGet().y);
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// A click on a merged header cell selects every column (row) the header spans, by the merge of
// the header cell that was pressed; a merge among the data cells of the first row (column) does
// not widen the header's selection.
TEST(GridInputMouse, MergedHeaderClicksTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        bool bMergedHeaders, bMergedData;
        bool bTopHeader;
        LONG nNo; // the column (row) of the header pressed
        std::vector<CRect> areas;
    };
    const Case cases[] = {
        {"the merged column header", 0x3000 | 0x20000, true, false, true, 1, {CRect(1, 9, 2, 0)}},
        {"a plain column header", 0x3000 | 0x20000, true, false, true, 3, {CRect(3, 9, 3, 0)}},
        {"merged data cells below a plain header", 0x3000 | 0x20000, false, true, true, 1, {CRect(1, 9, 1, 0)}},
        {"the merged row header", 0x2000 | 0x10000, true, false, false, 3, {CRect(5, 3, 0, 4)}},
        {"merged data cells beside a plain row header", 0x2000 | 0x10000, false, true, false, 3,
         {CRect(5, 3, 0, 3)}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, c.bTopHeader, !c.bTopHeader));
        f.grid.m_bMergedHeaders = c.bMergedHeaders;
        f.grid.m_bMergedData = c.bMergedData;
        // The merged headers are pressed on their first cell, which the walk shows whole.
        ASSERT_TRUE(f.MoveTo(c.bTopHeader ? POINT{c.nNo * 50 + 10, 10} : POINT{20, f.m_nTop + c.nNo * 20 + 5}));
        ASSERT_TRUE(f.Press());
        ASSERT_TRUE(f.Release());
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(f.grid));
    }
}

// The right or middle button pressed during a tracking ends it (cancel mode): no state, no
// capture, and the selection stays as the left button left it when it is released elsewhere.
TEST(GridInputMouse, AnotherButtonEndsATrackingTable)
{
    struct Case
    {
        const char* name;
        DWORD dwDown, dwUp;
    };
    const Case cases[] = {
        {"the right button", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
        {"the middle button", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputMouseFixture f;
        ASSERT_TRUE(f.Open(0x1000 | 0x10000000 | 0x800 | 0x8000, false, false));
        ASSERT_TRUE(f.MoveTo(f.Cell(1, 1)));
        ASSERT_TRUE(f.Press());
        ASSERT_EQ(7, f.grid.m_nMouseState);
        ASSERT_TRUE(f.MoveTo(f.Cell(2, 3)));
        ASSERT_EQ((std::vector<CRect>{CRect(1, 1, 2, 3)}), gridtest::SelectionAreas(f.grid));
        ASSERT_TRUE(GridInputMouseButton(c.dwDown));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nMouseState == 0; }));
        EXPECT_NE(f.grid.m_hWnd, ::GetCapture());
        ASSERT_TRUE(GridInputMouseButton(c.dwUp));
        ASSERT_TRUE(f.MoveTo(f.Cell(4, 6)));
        ASSERT_TRUE(f.Release());
        EXPECT_EQ((std::vector<CRect>{CRect(1, 1, 2, 3)}), gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(2, f.grid.FocusGet().x);
        EXPECT_EQ(3, f.grid.FocusGet().y);
        EXPECT_EQ(0, f.grid.m_nMouseState);
    }
}

namespace
{
// Rows of their own heights (20 at first), limits 10 to 200, stored when applied; columns 50
// wide from the default. A left header column 40 wide.
class GridInputRowResizeWnd : public GridInputMouseWnd
{
public:
    std::vector<INT> m_heights = std::vector<INT>(10, 20);
    INT RowExtentGet(LONG nRowNo, INT& nExtraBefore, INT& nExtraAfter) const override
    {
        nExtraBefore = nExtraAfter = 0;
        return nRowNo >= 0 && nRowNo < (LONG)m_heights.size() ? m_heights[nRowNo] : 20;
    }
    bool RowExtentRangeGet(LONG, INT& nMin, INT& nMax) const override
    {
        nMin = 10;
        nMax = 200;
        return true;
    }
    void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent) override
    {
        if (!bHorizontal && nNo >= 0 && nNo < (LONG)m_heights.size())
            m_heights[nNo] = nExtent;
        RecalcScrollLayout();
        Invalidate();
    }
};

// The colours of the client pixels from (x0, y0) on, n of them along x (bAlongX) or y.
std::vector<COLORREF> GridInputPixels(HWND hWnd, int x0, int y0, int n, bool bAlongX)
{
    std::vector<COLORREF> px;
    HDC hdc = ::GetDC(hWnd);
    for (int i = 0; i < n; ++i)
        px.push_back(::GetPixel(hdc, bAlongX ? x0 + i : x0, bAlongX ? y0 : y0 + i));
    ::ReleaseDC(hWnd, hdc);
    return px;
}

// How a line of pixels compares with the same line before: "=" kept, "~" inverted, "?" other.
std::string GridInputInversions(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after)
{
    std::string s;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        s += after[i] == before[i] ? '=' : after[i] == (before[i] ^ 0xFFFFFF) ? '~' : '?';
    return s;
}
} // namespace

// The pointer presses at y 61 (row 3 starts at 60: its top edge zone is row 2's bottom edge),
// in the left header column or on data cell (1, 3), moves to y 45 (below row 2's minimum) and
// then to y 91, and is released. Row 2 runs from 40, so y 91 makes it 50 high.
TEST(GridInputMouse, RowResizeTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        bool bOnHeader;
        INT nState;
        INT nAfterNarrow, nAfterWide, nReleased;
    };
    const DWORD rowHeaders = 0x100000, rowData = 0x400000, liveRows = 0x80000000, liveColumns = 0x40000000;
    const Case cases[] = {
        {"a row header edge, live", 0x1000 | rowHeaders | liveRows, true, 9, 10, 50, 50},
        {"a row header edge with a tracking line", 0x1000 | rowHeaders, true, 9, 20, 20, 50},
        {"live columns leave rows with a line", 0x1000 | rowHeaders | liveColumns, true, 9, 20, 20, 50},
        {"a data cell edge, live", 0x1000 | rowData | liveRows, false, 9, 10, 50, 50},
        {"a data cell edge with a tracking line", 0x1000 | rowData, false, 9, 20, 20, 50},
        {"a row header without its bit", 0x1000 | rowData, true, 0, 20, 20, 20},
        {"a data cell without its bit", 0x1000 | rowHeaders, false, 0, 20, 20, 20},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridInputRowResizeWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | c.dwStyle, 0, 500, 400));
        grid.DefaultColumnWidthSet(50, false);
        grid.ColumnCountSet(6, false);
        grid.RowCountSet(10, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 40);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        const LONG x = c.bOnHeader ? 20 : 40 + 50 + 25;
        auto fnMove = [&](LONG y) {
            const POINT pt = {x, y};
            return telvtest::MoveMouse(grid.Screen(pt))
                   && gridtest::Wait([&] { return grid.m_ptLastMove.x == pt.x && grid.m_ptLastMove.y == pt.y; });
        };
        ASSERT_TRUE(fnMove(61));
        const int nPresses = grid.m_nPresses;
        ASSERT_TRUE(GridInputMouseButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nPresses > nPresses; }));
        EXPECT_EQ(c.nState, grid.m_nMouseState);
        ASSERT_TRUE(fnMove(45));
        EXPECT_EQ(c.nAfterNarrow, grid.m_heights[2]);
        ASSERT_TRUE(fnMove(91));
        EXPECT_EQ(c.nAfterWide, grid.m_heights[2]);
        const int nReleases = grid.m_nReleases;
        ASSERT_TRUE(GridInputMouseButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nReleases > nReleases; }));
        EXPECT_EQ(c.nReleased, grid.m_heights[2]);
        for (LONG nRow : {1, 3})
            EXPECT_EQ(20, grid.m_heights[nRow]) << "row " << nRow;
        EXPECT_EQ(0, grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// Without live resizing two halftone lines show the resize: one at the near edge of the column
// (row) and one where it would end. Every other pixel along each line is inverted, the
// neighbours beside the lines are kept; the release puts every pixel back before the new extent
// is drawn.
TEST(GridInputMouse, TheResizeLinesAreHalftoneTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        bool bRows;
        POINT ptPress, ptTo;
        LONG nNear, nFar; // client coordinates of the two lines across the resized axis
    };
    const Case cases[] = {
        // Column 2 (100 to 150) pressed at x 151 in the top header, dragged to 181: width 80.
        {"a column", 0x1000 | 0x40000, false, {151, 10}, {181, 10}, 100, 180},
        // Row 2 (60 to 80 under the top header) pressed at y 81 in the left header, dragged to 111.
        {"a row", 0x1000 | 0x100000, true, {20, 81}, {20, 111}, 60, 110},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, true, c.bRows));
        if (!c.bRows)
        {
            // No left header for the column case: columns start at 0.
            ASSERT_EQ(0, f.m_nLeft);
        }
        f.grid.UpdateWindow();
        ASSERT_TRUE(f.MoveTo(c.ptPress));
        // 16 pixels along each line inside the data area, and the pixels one before and one after.
        const int nAlong = 16, nStart = c.bRows ? 120 : 130;
        auto fnLine = [&](LONG nAt) {
            return GridInputPixels(f.grid.m_hWnd, c.bRows ? nStart : nAt, c.bRows ? nAt : nStart, nAlong, c.bRows);
        };
        std::vector<std::vector<COLORREF>> before;
        for (LONG nAt : {c.nNear - 1, c.nNear, c.nNear + 1, c.nFar - 1, c.nFar, c.nFar + 1})
            before.push_back(fnLine(nAt));
        ASSERT_TRUE(f.Press());
        ASSERT_EQ(c.bRows ? 9 : 8, f.grid.m_nMouseState);
        ASSERT_TRUE(f.MoveTo(c.ptTo));
        std::vector<std::string> seen;
        size_t i = 0;
        for (LONG nAt : {c.nNear - 1, c.nNear, c.nNear + 1, c.nFar - 1, c.nFar, c.nFar + 1})
            seen.push_back(GridInputInversions(before[i++], fnLine(nAt)));
        const std::string kept(nAlong, '=');
        EXPECT_EQ(kept, seen[0]);
        EXPECT_EQ(kept, seen[2]);
        EXPECT_EQ(kept, seen[3]);
        EXPECT_EQ(kept, seen[5]);
        for (size_t nLine : {1u, 4u})
        {
            const std::string& s = seen[nLine];
            // Every other pixel inverted: "~=~=" or "=~=~" along the line.
            std::string a, b;
            for (int k = 0; k < nAlong; ++k)
            {
                a += k % 2 ? '=' : '~';
                b += k % 2 ? '~' : '=';
            }
            EXPECT_TRUE(s == a || s == b) << "line " << nLine << ": " << s;
        }
        ASSERT_TRUE(f.Release());
        EXPECT_EQ(0, f.grid.m_nMouseState);
    }
}

// A bare base window keeps no extents of its own series: a finished column resize leaves the
// default width, and so every column, as it was.
TEST(GridInputMouse, TheBaseWindowAppliesNoExtent)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
    };
    const Case cases[] = {
        {"live", 0x1000 | 0x40000 | 0x40000000},
        {"with a tracking line", 0x1000 | 0x40000},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, true, false));
        ASSERT_TRUE(f.MoveTo(POINT{151, 10}));
        ASSERT_TRUE(f.Press());
        ASSERT_EQ(8, f.grid.m_nMouseState);
        ASSERT_TRUE(f.MoveTo(POINT{181, 10}));
        ASSERT_EQ(80, f.grid.m_nResizeExtent);
        ASSERT_TRUE(f.Release());
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(50, f.grid.DefaultColumnWidthGet());
        INT nBefore = 0, nAfter = 0;
        for (LONG nCol = 0; nCol < 6; ++nCol)
            EXPECT_EQ(50, f.grid.ColumnExtentGet(nCol, nBefore, nAfter)) << "column " << nCol;
    }
}
