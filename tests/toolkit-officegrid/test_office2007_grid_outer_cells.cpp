// Outer (header) cells and areas of a grid window in the Office 2007 look: which grid lines
// each area code and position gets, the framed cell, and what fills the background (the
// outer-area gradient, the cell's own colour, the pressed and highlighted headers).
#include "OfficeGridTestSupport.h"

#include <ExtPaintManagerHolder.h>

#include <set>

using namespace officegrid;

namespace {

const RECT kCell = { 4, 3, 14, 14 };   // 10 x 11 on a 20 x 18 canvas

// The picture a cell is expected to show: the outer gradient inside, and the lines named by
// the letters of strLines (T top, B bottom, L left, R right, S the separator at the right edge,
// 3 pixels in from top and bottom) in the line and separator colours.
std::string ExpectedCell(const char* strLines, int cx, int cy)
{
    const std::string lines(strLines);
    auto has = [&](char c) { return lines.find(c) != std::string::npos; };
    std::string s;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            char c = 'G';
            if (has('S') && x == cx - 1 && y >= 3 && y < cy - 3)
                c = 'S';
            if ((has('T') && y == 0) || (has('B') && y == cy - 1) || (has('L') && x == 0)
                || (has('R') && x == cx - 1))
                c = 'L';
            s += c;
        }
        s += "\n";
    }
    return s;
}

const std::vector<std::pair<char, COLORREF>> kLegend = {
    { '.', kCanvas }, { 'G', kOuterFlat }, { 'L', kLine }, { 'S', kSeparator } };

} // namespace

TEST(Office2007GridOuterCells, LinesByAreaAndPositionTable)
{
    EnsureApp();
    GridLook look;
    ColouredGrid grid;
    grid.OuterColumnCountLeftSet(3, false);
    grid.OuterColumnCountRightSet(2, false);
    struct Case
    {
        const char* strWhat;
        LONG nCol, nRow;
        INT nColSide, nRowSide;
        DWORD dwArea, dwPaint;
        const char* strLines;
    };
    const Case cases[] = {
        // Whole areas (both indices below 0).
        { "top-left corner area", -1, -1, -1, -1, 0x105, 0, "TBLR" },
        { "bottom-right corner area", -1, -1, 1, 1, 0x10A, 0, "TBLR" },
        { "column header area", -1, -1, 0, -1, 0x101, 0, "TB" },
        { "footer area over the frozen right columns", -1, -1, 0, 1, 0x2102, 0, "TB" },
        { "left row header area", -1, -1, -1, 0, 0x104, 0, "LR" },
        { "right row header area beside the frozen bottom rows", -1, -1, 1, 0, 0x908, 0, "LR" },
        { "an area of no outer code", -1, -1, 0, 0, 0x100, 0, "" },
        { "only the column below 0", -1, 2, 0, -1, 0x101, 0, "" },
        { "only the row below 0", 2, -1, 0, -1, 0x101, 0, "" },
        // Cells of a column header row: the first row also gets its top line.
        { "column header, first row", 3, 0, 0, -1, 0x101, 0, "TBS" },
        { "column header, second row", 3, 1, 0, -1, 0x101, 0, "BS" },
        { "footer cell over the frozen left columns", 0, 0, 0, 1, 0x1102, 0, "TBS" },
        // Cells of the three left outer columns: the last one closes with a right line.
        { "first left outer column", 0, 5, -1, 0, 0x104, 0, "BLS" },
        { "middle left outer column", 1, 5, -1, 0, 0x104, 0, "BS" },
        { "last left outer column", 2, 5, -1, 0, 0x104, 0, "BR" },
        { "last left outer column beside frozen rows", 2, 0, -1, 0, 0x504, 0, "BR" },
        // The two right outer columns count on their own.
        { "first right outer column", 0, 5, 1, 0, 0x108, 0, "BLS" },
        { "last right outer column", 1, 5, 1, 0, 0x908, 0, "BR" },
        { "third left index is not last on the right", 2, 5, 1, 0, 0x108, 0, "BS" },
        // Corner cells are boxed.
        { "top-left corner cell", 0, 0, -1, -1, 0x105, 0, "TBLR" },
        { "bottom-left corner cell", 1, 0, -1, 1, 0x106, 0, "TBLR" },
        // A framed cell shows only the frame, no separator.
        { "framed column header cell", 3, 1, 0, -1, 0x101, 0x200, "TBLR" },
        { "framed last left outer column", 2, 5, -1, 0, 0x104, 0x200, "TBLR" },
        // Bits that say where in the cell a point lies (edge zones 0x10-0x80, the part hit
        // 0x4000-0x100000, the later half 0x200000) leave the area code as it is.
        { "top-left corner area, top edge zone", -1, -1, -1, -1, 0x105 | 0x10, 0, "TBLR" },
        { "column header area, a part hit", -1, -1, 0, -1, 0x101 | 0x4000, 0, "TB" },
        { "column header, first row, later half", 3, 0, 0, -1, 0x101 | 0x200000, 0, "TBS" },
        { "last left outer column, right edge on a button", 2, 5, -1, 0, 0x104 | 0x80 | 0x10000, 0, "BR" },
        { "corner cell, every point bit", 0, 0, -1, -1, 0x105 | 0x3FC0F0, 0, "TBLR" },
        // The area bits (outer, inner, sides, frozen) make the code: one that is not in the list
        // draws nothing, one that is draws its lines.
        { "column header area with the inner bit", -1, -1, 0, -1, 0x101 | 0x200, 0, "" },
        { "column header cell with the frozen top bit", 3, 0, 0, -1, 0x101 | 0x400, 0, "" },
        { "left row header area with the frozen left bit", -1, -1, -1, 0, 0x104 | 0x1000, 0, "" },
        { "bottom-left corner area with the frozen bottom bit", -1, -1, -1, 1, 0x106 | 0x800, 0, "" },
        { "top and bottom sides at once", -1, -1, 0, -1, 0x103, 0, "" },
        { "first left outer column beside the frozen top rows, left edge", 0, 5, -1, 0, 0x504 | 0x40, 0, "BLS" },
        { "last right outer column beside the frozen bottom rows, right edge", 1, 5, 1, 0, 0x908 | 0x80, 0, "BR" },
        { "header area over the frozen right columns, later half", -1, -1, 0, -1, 0x2101 | 0x200000, 0, "TB" },
    };
    // With the system's gradient fill, and without it (the toolkit's banded fill).
    for (const bool bSystemFill : { true, false }) {
        const BYTE nOsFlags1 = g_PaintManagerHolder.m_nOsFlags1;
        if (!bSystemFill)
            g_PaintManagerHolder.m_nOsFlags1 &= static_cast<BYTE>(~0x20);
        for (const Case& c : cases) {
            PixelCanvas canvas(20, 18, kCanvas);
            EXPECT_TRUE(look.PaintGridArea(canvas.dc(), kCell, c.nCol, c.nRow, c.nColSide, c.nRowSide, c.dwArea,
                                           c.dwPaint, &grid))
                << c.strWhat;
            EXPECT_EQ(Joined(AreaArt(canvas, kCell, kLegend)),
                      ExpectedCell(c.strLines, kCell.right - kCell.left, kCell.bottom - kCell.top))
                << c.strWhat << (bSystemFill ? "" : ", banded fill");
            // Nothing outside the cell.
            const RECT rcAll = { 0, 0, 20, 18 };
            const RECT rcTouched = canvas.BoundsNot(kCanvas, rcAll);
            EXPECT_TRUE(::EqualRect(&rcTouched, &kCell) != FALSE) << c.strWhat;
        }
        g_PaintManagerHolder.m_nOsFlags1 = nOsFlags1;
    }
}

// The background of an outer cell: the vertical outer-area gradient from its top colour in
// the top row down towards its bottom colour, unless the cell has a colour of its own; the
// column or row of a pressed header in the grid's dark shadow colour but for its last pixel
// column or row; a highlighted header in one of the grid's highlight brushes (hovered, not in
// a corner).
TEST(Office2007GridOuterCells, BackgroundTable)
{
    EnsureApp();
    GridLook look;
    const COLORREF clrTop = RGB(250, 240, 200), clrBottom = RGB(40, 80, 250);
    look.m_arrPushButtonColors[Look::__GRID_OUTER_TOP] = clrTop;
    look.m_arrPushButtonColors[Look::__GRID_OUTER_BOTTOM] = clrBottom;
    ColouredGrid grid;
    const COLORREF clrOwn = RGB(77, 66, 55);
    const COLORREF clrPressed = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF kGradient = COLORREF(-2);   // the gradient: top colour in the first row
    struct Case
    {
        const char* strWhat;
        COLORREF clrCell;
        LONG nCol, nRow;
        INT nColSide, nRowSide;
        DWORD dwPaint;
        COLORREF clrInside;       // at the cell's centre
        COLORREF clrLastColumn;   // at the centre of its last pixel column (inside the lines)
        COLORREF clrLastRow;      // at the centre of its last pixel row
    };
    // A cell of an area code that draws no lines, so that every pixel shows the background.
    const Case cases[] = {
        { "no colour of its own", COLORREF(-1), 3, 1, 0, -1, 0, kGradient, kGradient, kGradient },
        { "whole area", COLORREF(-1), -1, -1, 0, -1, 0, kGradient, kGradient, kGradient },
        { "own colour", clrOwn, 3, 1, 0, -1, 0, clrOwn, clrOwn, clrOwn },
        { "own colour, pressed column", clrOwn, 3, 1, 0, -1, 0x80, clrOwn, clrOwn, clrOwn },
        { "pressed column", COLORREF(-1), 3, 1, 0, -1, 0x80, clrPressed, kGradient, clrPressed },
        { "pressed row", COLORREF(-1), 3, 1, -1, 0, 0x100, clrPressed, clrPressed, kGradient },
        { "brush 253", COLORREF(-1), 3, 1, 0, -1, 0x10, ColouredGrid::kBrushColours[0],
          ColouredGrid::kBrushColours[0], ColouredGrid::kBrushColours[0] },
        { "brush 254 before 255", COLORREF(-1), 3, 1, 0, -1, 0x05, ColouredGrid::kBrushColours[1],
          ColouredGrid::kBrushColours[1], ColouredGrid::kBrushColours[1] },
        { "brush 255", COLORREF(-1), 3, 1, 0, -1, 0x02, ColouredGrid::kBrushColours[2],
          ColouredGrid::kBrushColours[2], ColouredGrid::kBrushColours[2] },
        { "hovered corner: no brush", COLORREF(-1), 0, 0, -1, -1, 0x01, kGradient, kGradient, kGradient },
    };
    const RECT rc = { 2, 2, 22, 34 };
    for (const Case& c : cases) {
        grid.m_clrCell = c.clrCell;
        PixelCanvas canvas(24, 36, kCanvas);
        // Code 0x100 draws no lines: the background alone.
        ASSERT_TRUE(look.PaintGridArea(canvas.dc(), rc, c.nCol, c.nRow, c.nColSide, c.nRowSide, 0x100,
                                       c.dwPaint, &grid))
            << c.strWhat;
        const int xMid = (rc.left + rc.right) / 2, yMid = (rc.top + rc.bottom) / 2;
        auto check = [&](int x, int y, COLORREF clrExpected, const char* strWhere) {
            const COLORREF v = canvas.At(x, y);
            if (clrExpected != kGradient) {
                EXPECT_EQ(v, clrExpected) << c.strWhat << ", " << strWhere;
                return;
            }
            // Below its top row the gradient has moved from the top colour towards the bottom
            // colour: red fallen, blue risen, each within the two.
            EXPECT_LT(GetRValue(v), GetRValue(clrTop)) << c.strWhat << ", " << strWhere;
            EXPECT_GE(GetRValue(v), GetRValue(clrBottom)) << c.strWhat << ", " << strWhere;
            EXPECT_GT(GetBValue(v), GetBValue(clrTop)) << c.strWhat << ", " << strWhere;
            EXPECT_LE(GetBValue(v), GetBValue(clrBottom)) << c.strWhat << ", " << strWhere;
        };
        // Where the gradient shows at the top, its first row is the top colour.
        if (c.clrLastColumn == kGradient)
            EXPECT_EQ(canvas.At(rc.right - 1, rc.top), clrTop) << c.strWhat;
        check(xMid, yMid, c.clrInside, "centre");
        check(rc.right - 1, yMid, c.clrLastColumn, "last column");
        check(xMid, rc.bottom - 1, c.clrLastRow, "last row");
    }
    // The bottom row comes close to the bottom colour.
    grid.m_clrCell = COLORREF(-1);
    PixelCanvas canvas(24, 36, kCanvas);
    look.PaintGridArea(canvas.dc(), rc, 3, 1, 0, -1, 0x100, 0, &grid);
    const COLORREF v = canvas.At(10, rc.bottom - 1);
    EXPECT_LE(std::abs(int(GetRValue(v)) - int(GetRValue(clrBottom))), 12);
    EXPECT_LE(std::abs(int(GetBValue(v)) - int(GetBValue(clrBottom))), 12);
}

// Only a grid window is painted here: for anything else (and without a device context) the
// grid paints the area itself; in high contrast the classic look leaves it to the grid too.
TEST(Office2007GridOuterCells, OnlyGridWindowsOutsideHighContrast)
{
    EnsureApp();
    ColouredGrid grid;
    PlainObject other;
    struct Case
    {
        const char* strWhat;
        bool bHighContrast;
        CObject* pSrc;
        bool bPainted;
    };
    const Case cases[] = {
        { "grid window", false, &grid, true },
        { "no object", false, nullptr, false },
        { "another object", false, &other, false },
        { "grid window in high contrast", true, &grid, false },
    };
    for (const Case& c : cases) {
        GridLook look(c.bHighContrast);
        PixelCanvas canvas(20, 18, kCanvas);
        EXPECT_EQ(look.PaintGridArea(canvas.dc(), kCell, -1, -1, -1, -1, 0x105, 0, c.pSrc), c.bPainted)
            << c.strWhat;
        const RECT rcAll = { 0, 0, 20, 18 };
        const RECT rcTouched = canvas.BoundsNot(kCanvas, rcAll);
        EXPECT_EQ(::IsRectEmpty(&rcTouched) == FALSE, c.bPainted) << c.strWhat;
    }
}
