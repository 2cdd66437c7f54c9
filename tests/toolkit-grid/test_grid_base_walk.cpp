// The grid base window's hit testing and cell walk on fixed-size windows: points against the
// areas and cells of a grid the tests lay out, the order in which painting visits the cells, the
// paint flags of hover and focus, joined cells, grid lines of the empty space and the resize
// tracking line; painting goes through the window's own WM_PAINT.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <uxtheme.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

struct GridWalkPainted
{
    LONG nCol, nRow;
    DWORD dwArea, dwPaint;
    RECT rcWhole;
};

// Column widths set by the test, joins set by the test, and a painter that records each cell
// and fills its rectangle with a colour of the test's choosing.
class GridWalkWnd : public CExtGridBaseWnd
{
public:
    std::map<LONG, INT> m_widths;
    std::map<std::pair<LONG, LONG>, SIZE> m_joins;
    std::vector<GridWalkPainted> m_painted;
    COLORREF m_clrCell = RGB(200, 0, 0);
    bool m_bShrinkCorners = false;
    GRID_LINES_OPTIONS m_lines;

    INT ColumnExtentGet(LONG nColNo, INT& nBefore, INT& nAfter) const override
    {
        nBefore = nAfter = 0;
        const auto it = m_widths.find(nColNo);
        return it != m_widths.end() ? it->second : DefaultColumnWidthGet();
    }
    void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide) const override
    {
        const auto it = m_joins.find({nColNo, nRowNo});
        if (nColSide == 0 && nRowSide == 0 && it != m_joins.end())
            szSpan = it->second;
        else
            szSpan = SIZE{1, 1};
    }
    void CellRectAdjust(LONG, LONG, INT nColSide, INT nRowSide, RECT& rcWhole, RECT& rcCell) const override
    {
        if (m_bShrinkCorners && nColSide != 0 && nRowSide != 0)
        {
            rcWhole.right -= 10;
            rcCell.right -= 10;
        }
    }
    void GridLinesOptionsGet(GRID_LINES_OPTIONS& options) const override { options = m_lines; }
    void PaintCell(CDC& dc, LONG, LONG, LONG nColNo, LONG nRowNo, const RECT& rcWhole, const RECT& rcCell,
                   const RECT&, DWORD dwAreaFlags, DWORD dwPaintFlags) override
    {
        m_painted.push_back(GridWalkPainted{nColNo, nRowNo, dwAreaFlags, dwPaintFlags, rcWhole});
        HBRUSH hBrush = ::CreateSolidBrush(m_clrCell);
        ::FillRect(dc.GetSafeHdc(), &rcCell, hBrush);
        ::DeleteObject(hBrush);
    }
    void HoverSet(DWORD dwFlags, LONG nColNo, LONG nRowNo)
    {
        m_htHover.Empty();
        m_htHover.m_dwAreaFlags = dwFlags;
        m_htHover.m_nColNo = nColNo;
        m_htHover.m_nRowNo = nRowNo;
    }
    // Paints the whole window through its own WM_PAINT and keeps what the painter saw.
    void PaintNow()
    {
        m_painted.clear();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
};

struct GridWalkFixture
{
    bool Open(DWORD dwStyle, int cx, int cy)
    {
        return host.OpenWith(grid, cx, cy, dwStyle);
    }
    void Relayout()
    {
        grid.RecalcScrollLayout();
        RECT rc;
        grid.QueryClientRect(rc);
    }
    CExtGridHitTestRecord Hit(int x, int y, bool bAdjustEdges = false, bool bClearLeading = false,
                              bool bHalves = false)
    {
        CExtGridHitTestRecord ht(POINT{x, y});
        grid.HitTest(ht, bAdjustEdges, bClearLeading, bHalves);
        return ht;
    }
    PaintManagerScope pm;
    gridtest::Host host;
    GridWalkWnd grid;
};

std::string GridWalkRectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}

COLORREF GridWalkPixel(HWND hWnd, int x, int y)
{
    const RECT rc = {x, y, x + 1, y + 1};
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, rc);
    return px.empty() ? COLORREF(-1) : px[0];
}

// The header look of the visual style drawn by the system over rcArea of a surface of the
// face colour the size of the window's client area, read at the pixels of rcSample; empty when
// the style has no header class.
std::vector<COLORREF> GridWalkThemedHeader(HWND hWnd, int nPart, const RECT& rcArea, const RECT& rcSample,
                                           int nState = 1, int nUnderPart = 0, const RECT& rcUnder = RECT{})
{
    std::vector<COLORREF> out;
    HTHEME hTheme = ::OpenThemeData(hWnd, L"HEADER");
    if (hTheme == nullptr)
        return out;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    HDC hScreen = ::GetDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
    ::ReleaseDC(hWnd, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::FillRect(hMem, &rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
    if (nUnderPart != 0)
        ::DrawThemeBackground(hTheme, hMem, nUnderPart, 1, &rcUnder, &rcUnder);
    ::DrawThemeBackground(hTheme, hMem, nPart, nState, &rcArea, &rcArea);
    ::CloseThemeData(hTheme);
    for (int y = rcSample.top; y < rcSample.bottom; ++y)
        for (int x = rcSample.left; x < rcSample.right; ++x)
            out.push_back(::GetPixel(hMem, x, y));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return out;
}

void GridWalkShot(HWND hWnd, const char* pszName)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, rc);
    telvtest::WriteBmpFile(px, rc.right, rc.bottom, telv_test::BuildPath(std::string("tests/") + pszName + ".bmp"));
}
} // namespace

// Six columns of 64 and ten rows of 20 below two top outer rows (20 and 18) and beside one
// left outer column of 30, in a window of 400 x 300: the data area is (30,38,400,300), column c
// starts at 30 + 64c and row r at 38 + 20r; the rows end at 238.
TEST(GridBaseHitTest, PointsAgainstTheAreasAndCells)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 400, 300));
    f.grid.ColumnCountSet(6, false);
    f.grid.RowCountSet(10, false);
    f.grid.OuterRowCountTopSet(2, false);
    f.grid.OuterRowHeightSet(true, 0, 20);
    f.grid.OuterRowHeightSet(true, 1, 18);
    f.grid.OuterColumnCountLeftSet(1, false);
    f.grid.OuterColumnWidthSet(true, 0, 30);
    f.Relayout();

    struct Case
    {
        const char* name;
        int x, y;
        bool bAdjust, bClearLeading, bHalves;
        DWORD dwFlags;
        LONG nCol, nRow;
        const char* cell; // the cell rectangle, or null when no cell was hit
    };
    const Case cases[] = {
        {"outside the window", -5, 10, false, false, false, 0, -1, -1, nullptr},
        {"below the last row", 100, 250, false, false, false, 0x200, -1, -1, nullptr},
        {"inner cell (1, 3)", 120, 108, false, false, false, 0x200, 1, 3, "(94,98,158,118)"},
        {"top outer row 1 of column 4", 310, 29, false, false, false, 0x101, 4, 1, "(286,20,350,38)"},
        {"the corner cell of outer row 0", 15, 10, false, false, false, 0x105, 0, 0, "(0,0,30,20)"},
        {"2 px right of the border of columns 3 and 4", 288, 108, false, false, false, 0x240, 4, 3,
         "(286,98,350,118)"},
        {"the same, edges adjusted", 288, 108, true, false, false, 0x280, 3, 3, "(222,98,286,118)"},
        {"column 0's left edge", 31, 108, false, false, false, 0x240, 0, 3, "(30,98,94,118)"},
        {"column 0's left edge cleared", 31, 108, false, true, false, 0x200, 0, 3, "(30,98,94,118)"},
        {"the lower half of the row header of row 2", 15, 92, false, false, true, 0x200104, 0, 2, "(0,78,30,98)"},
        {"the upper half of that header", 15, 82, false, false, true, 0x104, 0, 2, "(0,78,30,98)"},
        {"the right half of a column header", 270, 10, false, false, true, 0x200101, 3, 0, "(222,0,286,20)"},
        {"an inner cell is never halved", 140, 92, false, false, true, 0x200, 1, 2, "(94,78,158,98)"},
        {"row 4's top edge, adjusted to row 3's bottom", 120, 119, true, false, false, 0x220, 1, 3,
         "(94,98,158,118)"},
    };
    for (const Case& c : cases)
    {
        const CExtGridHitTestRecord ht = f.Hit(c.x, c.y, c.bAdjust, c.bClearLeading, c.bHalves);
        EXPECT_EQ(c.dwFlags, ht.m_dwAreaFlags) << c.name;
        EXPECT_EQ(c.nCol, ht.m_nColNo) << c.name;
        EXPECT_EQ(c.nRow, ht.m_nRowNo) << c.name;
        if (c.cell != nullptr)
            EXPECT_EQ(c.cell, GridWalkRectText(ht.m_rcCell)) << c.name;
        else
            EXPECT_TRUE(::IsRectEmpty(&ht.m_rcCell)) << c.name;
    }

    // The corner area holds the point even where its cells do not reach.
    f.grid.m_bShrinkCorners = true;
    const CExtGridHitTestRecord htCorner = f.Hit(25, 10);
    EXPECT_EQ(0x105u, htCorner.m_dwAreaFlags);
    EXPECT_EQ(-1, htCorner.m_nColNo);
    EXPECT_EQ(-1, htCorner.m_nRowNo);

    // A column of width 0 is found at its right edge, so that it can still be resized.
    f.grid.m_bShrinkCorners = false;
    f.grid.m_widths[2] = 0;
    f.Relayout();
    const CExtGridHitTestRecord htZero = f.Hit(159, 108);
    EXPECT_EQ(2, htZero.m_nColNo);
    EXPECT_NE(0u, htZero.m_dwAreaFlags & CExtGridHitTestRecord::EDGE_RIGHT);
    EXPECT_EQ(0u, htZero.m_dwAreaFlags & CExtGridHitTestRecord::EDGE_LEFT);
}

// One frozen column and one frozen row beside one outer row of 20 and one outer column of 30:
// the frozen corner is (30,20,94,40); scrolled columns start with column 1 at 94, rows with
// row 1 at 40.
TEST(GridBaseHitTest, FrozenAreasAndTheOuterStripsBesideThem)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 400, 300));
    f.grid.ColumnCountSet(6, false);
    f.grid.RowCountSet(10, false);
    f.grid.OuterRowCountTopSet(1, false);
    f.grid.OuterColumnCountLeftSet(1, false);
    f.grid.OuterColumnWidthSet(true, 0, 30);
    f.grid.FrozenColumnCountLeftSet(1, false);
    f.grid.FrozenRowCountTopSet(1, false);
    f.Relayout();
    struct Case
    {
        const char* name;
        int x, y;
        DWORD dwFlags;
        LONG nCol, nRow;
    };
    const Case cases[] = {
        {"the frozen intersection", 50, 30, 0x1600, 0, 0},
        {"the top outer row over the frozen column", 50, 10, 0x1101, 0, 0},
        {"the left outer column beside the frozen row", 15, 30, 0x504, 0, 0},
        {"the frozen column beside row 4", 50, 110, 0x1200, 0, 4},
        {"the frozen row over column 2", 190, 30, 0x600, 2, 0},
        {"the top outer row over column 2", 190, 10, 0x101, 2, 0},
        {"the scrolled cell (2, 4)", 190, 110, 0x200, 2, 4},
        {"the row header of row 4", 15, 110, 0x104, 0, 4},
    };
    for (const Case& c : cases)
    {
        const CExtGridHitTestRecord ht = f.Hit(c.x, c.y);
        EXPECT_EQ(c.dwFlags, ht.m_dwAreaFlags) << c.name;
        EXPECT_EQ(c.nCol, ht.m_nColNo) << c.name;
        EXPECT_EQ(c.nRow, ht.m_nRowNo) << c.name;
    }
}

TEST(GridBaseHitTest, AGridWithoutCellsHitsNothing)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 200, 100));
    f.Relayout();
    const CExtGridHitTestRecord ht = f.Hit(50, 50);
    EXPECT_EQ(0u, ht.m_dwAreaFlags);
    EXPECT_EQ(-1, ht.m_nColNo);
    EXPECT_EQ(-1, ht.m_nRowNo);
}

// The order in which painting visits two columns of two rows: column strips with style bit 8
// and whole columns, row strips with bit 8 and pixel columns.
TEST(GridBaseWalk, StripOrderFollowsTheStyleAndTheScrollMode)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        std::vector<std::pair<LONG, LONG>> order;
    };
    const Case cases[] = {
        {"bit 8, whole columns: by column strips", 0x10A, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"bit 8, pixel columns: by row strips", 0x109, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"no bit 8, whole rows: by row strips", 0x00A, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"no bit 8, pixel rows: by column strips", 0x006, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases)
    {
        GridWalkFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, 300, 200));
        f.grid.ColumnCountSet(2, false);
        f.grid.RowCountSet(2, false);
        f.Relayout();
        f.grid.PaintNow();
        std::vector<std::pair<LONG, LONG>> order;
        for (const GridWalkPainted& p : f.grid.m_painted)
            order.emplace_back(p.nCol, p.nRow);
        EXPECT_EQ(c.order, order) << c.name;
    }
}

// Paint flags of hover and focus on a grid of 4 x 4 with one top outer row.
TEST(GridBaseWalk, HoverAndFocusPaintFlags)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 400, 200));
    f.grid.ColumnCountSet(4, false);
    f.grid.RowCountSet(4, false);
    f.grid.OuterRowCountTopSet(1, false);
    f.Relayout();
    auto flagsOf = [&](DWORD dwArea, LONG nCol, LONG nRow) -> DWORD {
        for (const GridWalkPainted& p : f.grid.m_painted)
            if ((p.dwArea & 0x3FF) == dwArea && p.nCol == nCol && p.nRow == nRow)
                return p.dwPaint & 0x3F; // 0x40 is the keyboard focus, not asked here
        return DWORD(-1);
    };

    // Hover tracking of inner cells with row, column and cell highlighting, hover on (2, 2).
    f.grid.ModifyScrollItemStyleEx(0x1 | 0x4 | 0x10 | 0x40, 0xFFFFFFFF, false);
    f.grid.HoverSet(0x200, 2, 2);
    f.grid.PaintNow();
    ASSERT_EQ(20u, f.grid.m_painted.size()); // 16 cells and 4 column headers
    for (LONG nRow = 0; nRow < 4; ++nRow)
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            const DWORD dwExpected = (nCol == 2 && nRow == 2) ? 0x3 : nRow == 2 ? 0x2 : nCol == 2 ? 0x1 : 0;
            EXPECT_EQ(dwExpected, flagsOf(0x200, nCol, nRow)) << nCol << "," << nRow;
        }
    EXPECT_EQ(0u, flagsOf(0x101, 2, 0)); // the header is highlighted only with bit 5

    // The focus column's data cells, not its header.
    f.grid.HoverSet(0, -1, -1);
    f.grid.ModifyScrollItemStyleEx(0x1000, 0xFFFFFFFF, false);
    f.grid.FocusSet(POINT{1, 3}, false, false, false, false);
    f.grid.PaintNow();
    for (LONG nRow = 0; nRow < 4; ++nRow)
        for (LONG nCol = 0; nCol < 4; ++nCol)
            EXPECT_EQ(nCol == 1 ? 0x10u : 0u, flagsOf(0x200, nCol, nRow)) << nCol << "," << nRow;
    for (LONG nCol = 0; nCol < 4; ++nCol)
        EXPECT_EQ(0u, flagsOf(0x101, nCol, 0)) << nCol;
}

// A range joining columns 1 and 2 of row 1: both cells paint the range from its anchor, and the
// horizontal grid lines the range covers are drawn again over both.
TEST(GridBaseWalk, JoinedCellsPaintTheRangeAndItsGridLines)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x400000A, 300, 120)); // horizontal grid lines
    f.grid.ColumnCountSet(4, false);
    f.grid.RowCountSet(3, false);
    f.grid.m_joins[{1, 1}] = SIZE{2, 1};
    f.grid.m_joins[{2, 1}] = SIZE{-1, 1};
    f.Relayout();
    f.grid.PaintNow();
    GridWalkShot(f.grid.m_hWnd, "grid_walk_joined");
    int nFromJoin = 0;
    for (const GridWalkPainted& p : f.grid.m_painted)
        if (p.nRow == 1 && (p.nCol == 1 || p.nCol == 2))
        {
            ++nFromJoin;
            EXPECT_EQ(1, p.nCol); // the anchor
            EXPECT_EQ("(64,20,192,40)", GridWalkRectText(p.rcWhole));
        }
    EXPECT_EQ(2, nFromJoin);
    // Row 1 spans y 20..40: the painter filled it red; the join draws the line along y 39 over
    // both joined cells; the cell outside the range keeps the painter's colour there.
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(clrLine, GridWalkPixel(f.grid.m_hWnd, 100, 39));
    EXPECT_EQ(clrLine, GridWalkPixel(f.grid.m_hWnd, 160, 39));
    EXPECT_EQ(RGB(200, 0, 0), GridWalkPixel(f.grid.m_hWnd, 30, 39));
    EXPECT_EQ(RGB(200, 0, 0), GridWalkPixel(f.grid.m_hWnd, 160, 30));
}

// Grid lines of the space beyond three columns of 64 and two rows of 20: the column lines
// continue below the rows at x 63, 127, 191; the row lines beyond the columns at y 19 and 39.
TEST(GridBaseWalk, GridLinesOfTheEmptySpace)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 300, 150));
    f.grid.ColumnCountSet(3, false);
    f.grid.RowCountSet(2, false);
    f.Relayout();
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNFACE), clrWindow = ::GetSysColor(COLOR_WINDOW);
    struct Case
    {
        const char* name;
        bool bRowLines, bColumnLines, bSpacedBelow;
        INT nColumnSpacing, nRowSpacing;
        COLORREF clrRowLineBeyond;  // (250, 39)
        COLORREF clrColumnLineBelow; // (127, 110)
        COLORREF clrSpacedBelow;     // (100, 60): a spaced line 20 below the rows
    };
    const Case cases[] = {
        {"row lines need a column spacing", true, false, false, 0, 0, clrWindow, clrWindow, clrWindow},
        {"row lines with a column spacing", true, false, false, 64, 0, clrLine, clrWindow, clrWindow},
        {"column lines with a row spacing", false, true, false, 0, 20, clrWindow, clrLine, clrWindow},
        {"spaced lines below the rows every 20", false, false, true, 64, 20, clrWindow, clrWindow, clrLine},
        // A row spacing of 0 would step the spaced lines by nothing: none are drawn.
        {"no spaced lines by a spacing of 0", false, false, true, 64, 0, clrWindow, clrWindow, clrWindow},
        {"nor by a negative one", false, false, true, 64, -20, clrWindow, clrWindow, clrWindow},
    };
    for (const Case& c : cases)
    {
        f.grid.m_lines = CExtGridBaseWnd::GRID_LINES_OPTIONS();
        f.grid.m_lines.m_bRowLinesBeyondColumns = c.bRowLines;
        f.grid.m_lines.m_bColumnLinesBelowRows = c.bColumnLines;
        f.grid.m_lines.m_bBelowRowsUnderColumns = c.bSpacedBelow;
        f.grid.m_lines.m_nColumnSpacing = c.nColumnSpacing;
        f.grid.m_lines.m_nRowSpacing = c.nRowSpacing;
        f.grid.PaintNow();
        ASSERT_EQ(6u, f.grid.m_painted.size()) << c.name; // the walk ended
        EXPECT_EQ(c.clrRowLineBeyond, GridWalkPixel(f.grid.m_hWnd, 250, 39)) << c.name;
        EXPECT_EQ(c.clrColumnLineBelow, GridWalkPixel(f.grid.m_hWnd, 127, 110)) << c.name;
        EXPECT_EQ(c.clrSpacedBelow, GridWalkPixel(f.grid.m_hWnd, 100, 60)) << c.name;
        if (c.bSpacedBelow && c.nRowSpacing == 20)
            GridWalkShot(f.grid.m_hWnd, "grid_walk_empty_space_lines");
    }
}

TEST(GridBaseWalk, TheTrackingLineDrawnTwiceLeavesNoTrace)
{
    GridWalkFixture f;
    ASSERT_TRUE(f.Open(0x0A, 300, 150));
    f.grid.ColumnCountSet(3, false);
    f.grid.RowCountSet(4, false);
    f.grid.OuterRowCountTopSet(1, false);
    f.Relayout();
    f.grid.PaintNow();
    RECT rcClient;
    ::GetClientRect(f.grid.m_hWnd, &rcClient);
    const std::vector<COLORREF> before = telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcClient);
    // A column line at x 64 spans the top outer row and the data area.
    const RECT rcLine = f.grid.TrackingLineRectGet(true, 64);
    EXPECT_EQ("(64,0,65,150)", GridWalkRectText(rcLine));
    f.grid.TrackingLineDraw(rcLine);
    const std::vector<COLORREF> drawn = telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcClient);
    EXPECT_NE(before, drawn);
    f.grid.TrackingLineDraw(rcLine);
    EXPECT_EQ(before, telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcClient));
}

// Two columns of 64 and three rows of 20 in a window of 400 x 200, with outer rows of 20 and
// outer columns of 30 where a case asks for them; the corner cells are painted 10 pixels
// narrower, so that the corner areas show at their right. With the themed-header style the
// top stripe and the corners are drawn as the visual style's header: the top-left and
// bottom-left corners as a header item, the top stripe and the right corners as the header's
// background; the left stripe and a grid without the style keep the face colour.
TEST(GridBaseWalk, OuterAreasTakeTheThemedHeaderLook)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        LONG nTop, nBottom, nLeft, nRight; // outer series
        RECT rcArea;                        // the area drawn
        RECT rcSample;                      // where no cell covers it
        int nPart;                          // 0: the face colour
    };
    const Case cases[] = {
        {"top stripe", 0x20000000, 1, 0, 0, 0, {0, 0, 400, 20}, {128, 0, 400, 20}, 3},
        {"top-left corner", 0x20000000, 1, 0, 1, 0, {0, 0, 30, 20}, {20, 0, 30, 20}, 1},
        {"top-right corner", 0x20000000, 1, 0, 0, 1, {370, 0, 400, 20}, {390, 0, 400, 20}, 3},
        {"bottom-left corner", 0x20000000, 0, 1, 1, 0, {0, 180, 30, 200}, {20, 180, 30, 200}, 1},
        {"bottom-right corner", 0x20000000, 0, 1, 0, 1, {370, 180, 400, 200}, {390, 180, 400, 200}, 3},
        {"left stripe", 0x20000000, 0, 0, 1, 0, {0, 0, 30, 200}, {0, 60, 30, 200}, 0},
        {"top stripe without the style", 0, 1, 0, 0, 0, {0, 0, 400, 20}, {128, 0, 400, 20}, 0},
    };
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridWalkFixture f;
        ASSERT_TRUE(f.Open(0x0A, 400, 200));
        f.grid.ColumnCountSet(2, false);
        f.grid.RowCountSet(3, false);
        f.grid.OuterRowCountTopSet(c.nTop, false);
        f.grid.OuterRowCountBottomSet(c.nBottom, false);
        f.grid.OuterColumnCountLeftSet(c.nLeft, false);
        f.grid.OuterColumnCountRightSet(c.nRight, false);
        for (LONG i = 0; i < c.nLeft; ++i)
            f.grid.OuterColumnWidthSet(true, i, 30);
        for (LONG i = 0; i < c.nRight; ++i)
            f.grid.OuterColumnWidthSet(false, i, 30);
        f.grid.m_bShrinkCorners = true;
        f.grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        f.Relayout();
        f.grid.PaintNow();
        const std::vector<COLORREF> shown = telvtest::CaptureScreenPixels(f.grid.m_hWnd, c.rcSample);
        std::vector<COLORREF> expected;
        if (c.nPart == 0)
            expected.assign(shown.size(), clrFace);
        else
        {
            expected = GridWalkThemedHeader(f.grid.m_hWnd, c.nPart, c.rcArea, c.rcSample);
            ASSERT_EQ(shown.size(), expected.size()) << "the visual style has no header";
            // The look differs from a plain fill, so that the comparison tells them apart.
            EXPECT_NE(std::vector<COLORREF>(expected.size(), clrFace), expected);
        }
        EXPECT_EQ(expected, shown);
        if (c.nPart == 1 && c.nTop == 1)
            GridWalkShot(f.grid.m_hWnd, "grid_walk_themed_header");
    }
}

namespace
{
// The base window's own cell painting, with the hover set by the test.
class GridWalkBaseCellWnd : public CExtGridBaseWnd
{
public:
    void HoverSet(DWORD dwFlags, LONG nColNo, LONG nRowNo)
    {
        m_htHover.Empty();
        m_htHover.m_dwAreaFlags = dwFlags;
        m_htHover.m_nColNo = nColNo;
        m_htHover.m_nRowNo = nRowNo;
    }
};
} // namespace

// Two columns of 64 and three rows of 20 under one top outer row of 20 in a window of 400 x
// 200, with the themed-header style and the hover on the header of column 1 (hover tracking
// and highlighting of headers): each header cell is the visual style's header item over the
// stripe's header background, hot (state 2) where hovered itself, normal (1) elsewhere; a header
// painted for the column of a pressed header (paint flag 7) is pressed (3).
TEST(GridBaseWalk, HeaderCellsTakeTheThemedItemOfTheirState)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridWalkBaseCellWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 200, 0x0A));
    grid.ColumnCountSet(2, false);
    grid.RowCountSet(3, false);
    grid.OuterRowCountTopSet(1, false);
    grid.ModifyScrollItemStyleEx(0x20000000 | 0x2 | 0x80, 0, false);
    grid.HoverSet(0x101, 1, 0);
    grid.RecalcScrollLayout();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const RECT rcStripe = {0, 0, 400, 20}, rcHeader0 = {0, 0, 64, 20}, rcHeader1 = {64, 0, 128, 20};
    std::vector<COLORREF> states[4];
    for (int nState = 1; nState <= 3; ++nState)
        states[nState] = GridWalkThemedHeader(grid.m_hWnd, 1, rcHeader0, rcHeader0, nState, 3, rcStripe);
    ASSERT_FALSE(states[1].empty()) << "the visual style has no header";
    // The three states look different, so that the comparisons tell them apart.
    EXPECT_NE(states[1], states[2]);
    EXPECT_NE(states[1], states[3]);
    EXPECT_NE(states[2], states[3]);
    EXPECT_EQ(states[1], telvtest::CaptureScreenPixels(grid.m_hWnd, rcHeader0));
    EXPECT_EQ(GridWalkThemedHeader(grid.m_hWnd, 1, rcHeader1, rcHeader1, 2, 3, rcStripe),
              telvtest::CaptureScreenPixels(grid.m_hWnd, rcHeader1));
    GridWalkShot(grid.m_hWnd, "grid_walk_themed_header_cells");

    // Painted on its own for the column of a pressed header, over the stripe's background.
    HDC hScreen = ::GetDC(grid.m_hWnd);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 400, 20);
    ::ReleaseDC(grid.m_hWnd, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::FillRect(hMem, &rcStripe, ::GetSysColorBrush(COLOR_BTNFACE));
    HTHEME hTheme = ::OpenThemeData(grid.m_hWnd, L"HEADER");
    ASSERT_NE(nullptr, hTheme);
    ::DrawThemeBackground(hTheme, hMem, 3, 1, &rcStripe, &rcStripe);
    ::CloseThemeData(hTheme);
    {
        CDC dc;
        dc.Attach(hMem);
        grid.PaintCell(dc, 0, 0, 0, 0, rcHeader0, rcHeader0, RECT{0, 0, 1, 2}, 0x101, 0x80);
        dc.Detach();
    }
    std::vector<COLORREF> pressed;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 64; ++x)
            pressed.push_back(::GetPixel(hMem, x, y));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    EXPECT_EQ(states[3], pressed);
}
