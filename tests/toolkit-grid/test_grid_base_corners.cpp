// The raised edges of the grid's corner areas and of the outer strips beside frozen items, and
// their jagged inner edge while content lies scrolled away, read from the window's own paint.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The pixels of a rectangle as letters: 'L' the light edge colour, 'S' the shadow colour, 'F'
// the face colour, '?' anything else; rows separated by '|'.
std::string GridCornerLetters(HWND hWnd, const RECT& rc)
{
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, rc);
    const COLORREF clrLight = ::GetSysColor(COLOR_BTNHIGHLIGHT), clrShadow = ::GetSysColor(COLOR_BTNSHADOW),
                   clrFace = ::GetSysColor(COLOR_BTNFACE);
    std::string s;
    const LONG cx = rc.right - rc.left;
    for (size_t i = 0; i < px.size(); ++i)
    {
        if (i != 0 && cx != 0 && i % (size_t)cx == 0)
            s += '|';
        s += px[i] == clrLight ? 'L' : px[i] == clrShadow ? 'S' : px[i] == clrFace ? 'F' : '?';
    }
    return s;
}

// A column of pixel pairs x..x+1 for rows y0..y1-1, as "xx|xx|...".
RECT GridCornerPairColumn(LONG x, LONG y0, LONG y1) { return RECT{x, y0, x + 2, y1}; }
RECT GridCornerPairRow(LONG x0, LONG x1, LONG y) { return RECT{x0, y, x1, y + 2}; }

// A grid whose cells paint nothing, so that the areas' own decoration shows.
class GridCornerAreasWnd : public CExtGridBaseWnd
{
public:
    void PaintCell(CDC&, LONG, LONG, LONG, LONG, const RECT&, const RECT&, const RECT&, DWORD, DWORD) override {}
};
} // namespace

// Twenty columns of 64 and twenty rows of 20 scrolled by pixels in a window of 400 x 300 with
// both scroll bars, one top and one bottom outer row of 20 and one left and one right outer
// column of 30; the cells paint nothing of their own. The top-left corner is (0,0)-(30,20).
// With extended style bit 26 a corner whose inner edge faces a scrolled outer area is raised
// (light top and left, shadow bottom and right); with bit 27 as well its inner edges are drawn
// as lines, except one next to content scrolled away: that edge is set pixel by pixel in the
// shadow colour in pairs stepped in by 1, 1, 0, ... (right edge: x = right - 1 - step), or left
// out when a frozen column or row closes it. An outer strip beside frozen columns is drawn as
// the corner it continues, its edge toward the scrolled area open.
TEST(GridBaseCorners, RaisedAndJaggedEdgesOfTheCornerAreas)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        LONG nFrozenLeft, nFrozenTop;
        int dx, dy; // scrolled by
        RECT rcSample;
        const char* strExpected;
    };
    // The right edge pairs of the top-left corner for rows 2..17: the step is 1 for pairs 1,
    // 3, 4, 6, 7 and 0 for pairs 2, 5, 8.
    const char* const strJaggedRight = "SF|SF|FS|FS|SF|SF|SF|SF|FS|FS|SF|SF|SF|SF|FS|FS";
    const char* const strStraightRight = "FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS";
    const char* const strNoRight = "FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF";
    const Case cases[] = {
        {"raised: the top and left edges", 0x4000000, 0, 0, 0, 0, RECT{0, 0, 30, 1}, nullptr},
        {"raised: the right edge", 0x4000000, 0, 0, 10, 0, GridCornerPairColumn(28, 2, 18), strStraightRight},
        {"raised: the bottom edge", 0x4000000, 0, 0, 0, 0, RECT{1, 19, 29, 20}, "SSSSSSSSSSSSSSSSSSSSSSSSSSSS"},
        {"no decoration without bit 26", 0x8000000, 0, 0, 10, 0, GridCornerPairColumn(28, 2, 18), strNoRight},
        {"frozen column and row close both inner edges", 0x4000000, 1, 1, 0, 0, GridCornerPairColumn(28, 2, 18),
         strNoRight},
        {"jagged style, nothing scrolled: straight", 0xC000000, 0, 0, 0, 0, GridCornerPairColumn(28, 2, 18),
         strStraightRight},
        {"jagged style, scrolled right by 10", 0xC000000, 0, 0, 10, 0, GridCornerPairColumn(28, 2, 18),
         strJaggedRight},
        {"scrolled right beside a frozen column: left out", 0xC000000, 1, 0, 10, 0, GridCornerPairColumn(28, 2, 18),
         strNoRight},
        // Scrolled down: the bottom edge (y = bottom - 1 - step) for columns 2..17.
        {"jagged style, scrolled down by 10", 0xC000000, 0, 0, 0, 10, GridCornerPairRow(2, 18, 18),
         "SSFFSSSSFFSSSSFF|FFSSFFFFSSFFFFSS"},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridCornerAreasWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x05, WS_HSCROLL | WS_VSCROLL));
        grid.ColumnCountSet(20, false);
        grid.RowCountSet(20, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowCountBottomSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnCountRightSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        grid.OuterColumnWidthSet(false, 0, 30);
        grid.FrozenColumnCountLeftSet(c.nFrozenLeft, false);
        grid.FrozenRowCountTopSet(c.nFrozenTop, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(grid.ScrollBy(c.dx, c.dy) || (c.dx == 0 && c.dy == 0));
        ASSERT_EQ(c.dx, grid.GetScrollPosPt().x);
        ASSERT_EQ(c.dy, grid.GetScrollPosPt().y);
        const RECT& rcCorner = grid.LayoutRectGet(CExtGridBaseWnd::LR_CORNER_TOP_LEFT);
        ASSERT_EQ(0, rcCorner.left);
        ASSERT_EQ(0, rcCorner.top);
        ASSERT_EQ(30, rcCorner.right);
        ASSERT_EQ(20, rcCorner.bottom);
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const std::string strShown = GridCornerLetters(grid.m_hWnd, c.rcSample);
        if (c.strExpected != nullptr)
            EXPECT_EQ(c.strExpected, strShown);
        else
        {
            // The top row light across up to the right edge, the left column light down to the
            // bottom edge.
            EXPECT_EQ(std::string(29, 'L') + "S", strShown);
            EXPECT_EQ("L|L|L|L|L|L|L|L|L|L|L|L|L|L|L|L|L|L|L", GridCornerLetters(grid.m_hWnd, RECT{0, 0, 1, 19}));
        }
        if (c.dx == 10 && c.nFrozenLeft == 0 && (c.dwStyleEx & 0x8000000) != 0)
        {
            RECT rcClient;
            grid.GetClientRect(&rcClient);
            telvtest::WriteBmpFile(telvtest::CaptureScreenPixels(grid.m_hWnd, rcClient), rcClient.right,
                                   rcClient.bottom, telv_test::BuildPath("tests/grid_corner_jagged.bmp"));
        }
    }
}

// One frozen left column of 64 under one top outer row of 20 beside one left outer column of
// 30: the top outer strip over the frozen column, (30,0)-(94,20), is drawn as a top-left
// corner whose right edge is open. Raised: light top and left, shadow bottom and right; with
// the jagged style and the columns scrolled right by 10 its right edge is jagged.
TEST(GridBaseCorners, TheOuterStripOverFrozenColumnsIsDrawnAsItsCorner)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        int dx;
        const char* strRightPairs; // x 92..93, rows 2..17
    };
    const Case cases[] = {
        {"raised", 0x4000000, 0, "FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS|FS"},
        {"jagged, scrolled right", 0xC000000, 10, "SF|SF|FS|FS|SF|SF|SF|SF|FS|FS|SF|SF|SF|SF|FS|FS"},
        {"no decoration", 0, 10, "FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF|FF"},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridCornerAreasWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x05, WS_HSCROLL | WS_VSCROLL));
        grid.ColumnCountSet(20, false);
        grid.RowCountSet(20, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        grid.FrozenColumnCountLeftSet(1, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        if (c.dx != 0)
            ASSERT_TRUE(grid.ScrollBy(c.dx, 0));
        ASSERT_EQ(c.dx, grid.GetScrollPosPt().x);
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_EQ(c.strRightPairs, GridCornerLetters(grid.m_hWnd, GridCornerPairColumn(92, 2, 18)));
        const std::string strTop = GridCornerLetters(grid.m_hWnd, RECT{31, 0, 91, 1});
        EXPECT_EQ(std::string(60, c.dwStyleEx != 0 ? 'L' : 'F'), strTop);
    }
}
