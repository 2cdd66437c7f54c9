// The base look of the grid's cells and outer areas: what a look that paints the grid itself is
// offered (and that the grid stops when it paints), and the pixels of the base PaintCell for
// header, corner and inner cells in their states, with the dotted focus marking by selection
// kind. Cells are painted into a 32-bpp memory bitmap with the paint flags the test chooses;
// the offers are recorded from the window's own WM_PAINT.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <PaintTestSupport.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

struct GridLookOffer
{
    RECT rc;
    LONG nCol, nRow;
    INT nColSide, nRowSide;
    DWORD dwArea, dwPaint;
    CObject* pHelper;
};

// A look that records what the grid offers it and, when told to, paints it in its own colour.
class GridOfferLook : public CExtPaintManager
{
public:
    static constexpr COLORREF s_clrOwn = RGB(11, 222, 33);
    bool m_bPaints = false;
    std::vector<GridLookOffer> m_offers;
    bool PaintGridArea(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide,
                       DWORD dwAreaFlags, DWORD dwPaintFlags, CObject* pHelperSrc, LPARAM) override
    {
        m_offers.push_back(GridLookOffer{rc, nColNo, nRowNo, nColSide, nRowSide, dwAreaFlags, dwPaintFlags,
                                         pHelperSrc});
        if (!m_bPaints)
            return false;
        HBRUSH hBrush = ::CreateSolidBrush(s_clrOwn);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
        return true;
    }
};

// Installs a look for the test and, afterwards, the default one again (the scope below it then
// restores the kind the test found).
struct GridLookInstall
{
    explicit GridLookInstall(CExtPaintManager* pLook) { g_PaintManagerHolder.InstallPaintManager(pLook); }
    ~GridLookInstall() { g_PaintManagerHolder.InstallPaintManager(nullptr); }
    PaintManagerScope keep;
};

// A grid whose cells may have an own background colour.
class GridLookWnd : public CExtGridBaseWnd
{
public:
    COLORREF m_clrOwn = COLORREF(-1);
    COLORREF CellBackgroundColorGet(CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const override
    {
        return m_clrOwn;
    }
};

std::string GridLookRect(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}

COLORREF GridLookPixelAt(HWND hWnd, int x, int y)
{
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, RECT{x, y, x + 1, y + 1});
    return px.empty() ? COLORREF(-1) : px[0];
}

// Whether any pixel of an area of the canvas differs from a colour.
bool GridLookChanged(const PixelCanvas& canvas, COLORREF clr, const RECT& rcArea)
{
    const RECT rc = canvas.BoundsNot(clr, rcArea);
    return !::IsRectEmpty(&rc);
}

// The solid colour of the look's mixed brush at an index (which brush a kind takes is the
// grid's choice; what the brush holds is the look's).
COLORREF GridLookBrush(int nIndex) { return BrushColor(g_PaintManagerHolder.GetCurrentPaintManager()->GetMixedBrush(nIndex)); }
} // namespace

// Three columns of 64 and three rows of 20 under one top outer row of 20 beside one left outer
// column of 30 (corner (0,0)-(30,20)), in a window of 300 x 200. With extended style bit 31 the
// look is offered each outer area (column and row -1, paint flags 0) and each outer cell (its
// numbers and sides), never an inner cell; when it paints, what it painted stays. Without the
// bit it is asked nothing.
TEST(GridBaseCellLook, TheLookIsOfferedTheOuterAreasAndCells)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        bool bPaints;
    };
    const Case cases[] = {
        {"the look's colours not asked for", 0, true},
        {"offered, declined", 0x80000000, false},
        {"offered, painted", 0x80000000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* pLook = new GridOfferLook;
        GridLookInstall install(pLook);
        pLook->m_bPaints = c.bPaints;
        gridtest::Host host;
        CExtGridBaseWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        pLook->m_offers.clear();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        if (c.dwStyleEx == 0)
        {
            EXPECT_TRUE(pLook->m_offers.empty());
            continue;
        }
        std::vector<std::string> areas, cells;
        for (const GridLookOffer& o : pLook->m_offers)
        {
            EXPECT_EQ(static_cast<CObject*>(&grid), o.pHelper);
            EXPECT_NE(0u, o.dwArea & CExtGridHitTestRecord::OUTER) << std::hex << o.dwArea;
            const std::string s = std::to_string(o.nCol) + "," + std::to_string(o.nRow) + " sides "
                                  + std::to_string(o.nColSide) + "," + std::to_string(o.nRowSide) + " area "
                                  + std::to_string(o.dwArea);
            if (o.nCol == -1 && o.nRow == -1)
            {
                EXPECT_EQ(0u, o.dwPaint);
                areas.push_back(s + " " + GridLookRect(o.rc));
            }
            else
                cells.push_back(s + " " + GridLookRect(o.rc));
        }
        // Areas: the top stripe (0x101), the left stripe (0x104), the corner (0x105).
        for (const char* strArea : {"-1,-1 sides 0,-1 area 257 (30,0,300,20)", "-1,-1 sides -1,0 area 260 (0,20,30,200)",
                                    "-1,-1 sides -1,-1 area 261 (0,0,30,20)"})
            EXPECT_NE(areas.end(), std::find(areas.begin(), areas.end(), strArea)) << strArea;
        const std::vector<std::string> cellsExpected = {
            "0,0 sides -1,-1 area 261 (0,0,30,20)",   "0,0 sides 0,-1 area 257 (30,0,94,20)",
            "1,0 sides 0,-1 area 257 (94,0,158,20)", "2,0 sides 0,-1 area 257 (158,0,222,20)",
            "0,0 sides -1,0 area 260 (0,20,30,40)",   "0,1 sides -1,0 area 260 (0,40,30,60)",
            "0,2 sides -1,0 area 260 (0,60,30,80)",
        };
        for (const std::string& s : cellsExpected)
            EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), s)) << s;
        EXPECT_EQ(cellsExpected.size(), cells.size());
        // A header cell: the look's colour when it painted, else the grid's raised edge.
        const COLORREF clrHeader = GridLookPixelAt(grid.m_hWnd, 100, 10);
        const COLORREF clrHeaderEdge = GridLookPixelAt(grid.m_hWnd, 94, 0);
        if (c.bPaints)
        {
            EXPECT_EQ(GridOfferLook::s_clrOwn, clrHeader);
            EXPECT_EQ(GridOfferLook::s_clrOwn, clrHeaderEdge);
        }
        else
        {
            EXPECT_EQ(pLook->LookupColor(COLOR_BTNFACE, &grid, 0), clrHeader);
            EXPECT_EQ(pLook->LookupColor(COLOR_BTNHIGHLIGHT, &grid, 0), clrHeaderEdge);
            RECT rcClient;
            grid.GetClientRect(&rcClient);
            telvtest::WriteBmpFile(telvtest::CaptureScreenPixels(grid.m_hWnd, rcClient), rcClient.right,
                                   rcClient.bottom, telv_test::BuildPath("tests/grid_cell_look_raised_headers.bmp"));
        }
    }
}

// A cell painted with paint flags 10-12 (not for the look) is painted by the grid alone.
TEST(GridBaseCellLook, CellsMarkedForTheGridAloneAreNotOffered)
{
    auto* pLook = new GridOfferLook;
    GridLookInstall install(pLook);
    pLook->m_bPaints = true;
    gridtest::Host host;
    CExtGridBaseWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
    grid.ModifyScrollItemStyleEx(0x80000000, 0, false);
    PixelCanvas canvas(40, 30, RGB(1, 2, 3));
    const RECT rc = {10, 10, 30, 20};
    for (const DWORD dwPaint : {0x400u, 0x800u, 0x1000u})
    {
        pLook->m_offers.clear();
        grid.PaintCell(canvas.dc(), 0, 0, 0, 0, rc, rc, RECT{0, 0, 1, 1}, 0x101, dwPaint);
        EXPECT_TRUE(pLook->m_offers.empty()) << dwPaint;
        EXPECT_EQ(pLook->LookupColor(COLOR_BTNHIGHLIGHT, &grid, 0), canvas.At(10, 10)) << dwPaint;
    }
    pLook->m_offers.clear();
    grid.PaintCell(canvas.dc(), 0, 0, 0, 0, rc, rc, RECT{0, 0, 1, 1}, 0x101, 0x3);
    ASSERT_EQ(1u, pLook->m_offers.size());
    EXPECT_EQ(0x3u, pLook->m_offers[0].dwPaint);
    EXPECT_EQ(GridOfferLook::s_clrOwn, canvas.At(15, 15));
}

// One cell (10,10)-(30,20) of a 40 x 30 bitmap filled with a colour no look uses, painted by the
// base PaintCell. Probes: inside, the top-left pixel, the last pixel column and the last pixel
// row; '-' stands for the untouched background. Brushes of kinds 1, 2, 3, -1, -2, -3 are the
// look's mixed brushes of the system colours (bit 31 clear): kind 1 the second brush, -1 the
// fourth, 2 the sixth, -2 the eighth, 3 (any other) the tenth, -3 the twelfth.
TEST(GridBaseCellLook, PixelsOfTheCellStates)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridLookWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
    grid.ColumnCountSet(4, false);
    grid.RowCountSet(4, false);
    const COLORREF clrBack = RGB(1, 2, 3), clrOwn = RGB(10, 200, 30);
    enum Colour { BACK, OWN, FACE, LIGHT, SHADOW, DARK, HIGHLIGHT, B1, B2, B3, BM1, BM2, BM3 };
    auto colour = [&](Colour e) -> COLORREF {
        switch (e)
        {
        case BACK: return clrBack;
        case OWN: return clrOwn;
        case FACE: return ::GetSysColor(COLOR_BTNFACE);
        case LIGHT: return ::GetSysColor(COLOR_BTNHIGHLIGHT);
        case SHADOW: return ::GetSysColor(COLOR_BTNSHADOW);
        case DARK: return ::GetSysColor(COLOR_3DDKSHADOW);
        case HIGHLIGHT: return ::GetSysColor(COLOR_HIGHLIGHT);
        case B1: return GridLookBrush(1);
        case BM1: return GridLookBrush(3);
        case B2: return GridLookBrush(5);
        case BM2: return GridLookBrush(7);
        case B3: return GridLookBrush(9);
        default: return GridLookBrush(11);
        }
    };
    // The brushes differ, so that the probes tell them apart.
    for (int i = B1; i <= BM3; ++i)
        for (int j = i + 1; j <= BM3; ++j)
            ASSERT_NE(colour(Colour(i)), colour(Colour(j))) << i << " " << j;
    struct Case
    {
        const char* name;
        DWORD dwArea, dwPaint, dwStyle, dwStyleEx;
        bool bOwn, bSelected;
        Colour inside, topLeft, lastColumn, lastRow;
    };
    const DWORD TOP = 0x101, CORNER = 0x105, INNER = 0x200, LINES = 0xC000000;
    const Case cases[] = {
        {"header: raised", TOP, 0, 0, 0, false, false, BACK, LIGHT, SHADOW, SHADOW},
        {"header hovered: brush -1", TOP, 0x3, 0, 0, false, false, BM1, BM1, BM1, BM1},
        {"corner hovered: nothing", CORNER, 0x3, 0, 0, false, false, BACK, BACK, BACK, BACK},
        {"header of a selected column: brush -2", TOP, 0x4, 0, 0, false, false, BM2, BM2, BM2, BM2},
        {"header of the focus column: brush -3 before selected", TOP, 0x14, 0, 0, false, false, BM3, BM3, BM3, BM3},
        {"header of a pressed column: one pixel narrower", TOP, 0x80, 0, 0, false, false, DARK, DARK, BACK, DARK},
        {"header of a pressed row: one pixel lower", TOP, 0x100, 0, 0, false, false, DARK, DARK, DARK, BACK},
        {"header's own colour before its states", TOP, 0x83, 0, 0, true, false, OWN, OWN, OWN, OWN},
        {"corner beside decorated areas: nothing", CORNER, 0, 0, 0xC000000, false, false, BACK, BACK, BACK, BACK},
        {"corner decorated, but the look's colours: raised", CORNER, 0, 0, 0x8C000000, false, false, BACK, LIGHT,
         SHADOW, SHADOW},
        {"header beside decorated areas: raised", TOP, 0, 0, 0xC000000, false, false, BACK, LIGHT, SHADOW, SHADOW},
        {"inner plain: nothing", INNER, 0, 0, 0, false, false, BACK, BACK, BACK, BACK},
        {"inner hovered: brush 1", INNER, 0x1, 0, 0, false, false, B1, B1, B1, B1},
        {"inner in a selected row: brush 2", INNER, 0x8, 0, 0, false, false, B2, B2, B2, B2},
        {"inner in the focus row: brush 3", INNER, 0x2A, 0, 0, false, false, B3, B3, B3, B3},
        {"inner with grid lines", INNER, 0, LINES, 0, false, false, BACK, BACK, FACE, FACE},
        {"inner pressed: narrower, no grid lines", INNER, 0x80, LINES, 0, false, false, DARK, DARK, BACK, DARK},
        {"inner own colour", INNER, 0x1, 0, 0, true, false, OWN, OWN, OWN, OWN},
        {"selected, the window focused: highlight", INNER, 0x40, 0, 0, false, true, HIGHLIGHT, HIGHLIGHT, HIGHLIGHT,
         HIGHLIGHT},
        {"selected, unfocused, bit 25: face", INNER, 0, 0x2000000, 0, false, true, FACE, FACE, FACE, FACE},
        {"selected, unfocused: not marked", INNER, 0, 0, 0, false, true, BACK, BACK, BACK, BACK},
        {"selected, own colour", INNER, 0x40, 0, 0, true, true, OWN, OWN, OWN, OWN},
        {"selected, pressed: not marked", INNER, 0xC0, 0, 0, false, true, DARK, DARK, BACK, DARK},
    };
    const RECT rc = {10, 10, 30, 20};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid.ModifyScrollItemStyle(c.dwStyle, 0x0E000000 & ~c.dwStyle, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, ~c.dwStyleEx, false);
        grid.m_clrOwn = c.bOwn ? clrOwn : COLORREF(-1);
        grid.SelectionClear(false, false);
        if (c.bSelected)
        {
            ASSERT_TRUE(grid.SelectionAreaAdd(RECT{1, 1, 1, 1}, true, false, false));
        }
        PixelCanvas canvas(40, 30, clrBack);
        const bool bInner = c.dwArea == INNER;
        grid.PaintCell(canvas.dc(), 1, 1, bInner ? 1 : 0, bInner ? 1 : 0, rc, rc, RECT{0, 0, 3, 3}, c.dwArea,
                       c.dwPaint);
        EXPECT_EQ(colour(c.inside), canvas.At(15, 15));
        EXPECT_EQ(colour(c.topLeft), canvas.At(10, 10));
        EXPECT_EQ(colour(c.lastColumn), canvas.At(29, 15));
        EXPECT_EQ(colour(c.lastRow), canvas.At(15, 19));
        // Nothing outside the cell but the grid lines above and left of it.
        EXPECT_EQ(clrBack, canvas.At(30, 15));
        EXPECT_EQ(clrBack, canvas.At(15, 20));
        EXPECT_EQ(colour((c.dwStyle & LINES) != 0 && (c.dwPaint & 0x180) == 0 ? FACE : BACK), canvas.At(9, 15));
    }
    grid.ModifyScrollItemStyleEx(0, ~0u, false);
    grid.m_clrOwn = COLORREF(-1);
    PixelCanvas canvas(40, 30, clrBack);
    grid.PaintCell(canvas.dc(), 0, 0, 0, 0, RECT{0, 0, 0, 0}, RECT{10, 10, 10, 20}, RECT{0, 0, 3, 3}, TOP, 0x3);
    EXPECT_FALSE(GridLookChanged(canvas, clrBack, RECT{0, 0, 40, 30})) << "an empty cell paints nothing";
}

// Five columns and five rows, the focus on (1, 2), cells painted with paint flag 6 into a
// background the dotted marking inverts. Which edges of a cell are marked, by selection kind:
// cells (1) the focus cell all round; columns (3) every cell of the focus column left and right,
// row 0 on top and the last row at the bottom; rows (2) likewise across. Without flag 6, or in
// another column and row, nothing is marked.
TEST(GridBaseCellLook, TheFocusMarkingBySelectionKind)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridLookWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
    grid.ColumnCountSet(5, false);
    grid.RowCountSet(5, false);
    grid.FocusSet(POINT{1, 2}, false, false, false, false);
    ASSERT_EQ(1, grid.FocusGet().x);
    ASSERT_EQ(2, grid.FocusGet().y);
    struct Case
    {
        const char* name;
        DWORD dwKind; // scroll-item style bits 12-13
        LONG nCol, nRow;
        DWORD dwPaint;
        const char* strEdges; // marked edges: L, T, R, B
    };
    const Case cases[] = {
        {"cells: the focus cell", 0x1000, 1, 2, 0x40, "LTRB"},
        {"cells: its neighbour in the row", 0x1000, 2, 2, 0x40, ""},
        {"cells: the window not focused", 0x1000, 1, 2, 0, ""},
        {"no selection kind", 0, 1, 2, 0x40, ""},
        {"columns: row 0 of the focus column", 0x3000, 1, 0, 0x40, "LTR"},
        {"columns: a middle row", 0x3000, 1, 3, 0x40, "LR"},
        {"columns: the last row", 0x3000, 1, 4, 0x40, "LRB"},
        {"columns: another column in the focus row", 0x3000, 3, 2, 0x40, ""},
        {"rows: column 0 of the focus row", 0x2000, 0, 2, 0x40, "LTB"},
        {"rows: a middle column", 0x2000, 2, 2, 0x40, "TB"},
        {"rows: the last column", 0x2000, 4, 2, 0x40, "TRB"},
        {"rows: another row in the focus column", 0x2000, 1, 4, 0x40, ""},
    };
    const COLORREF clrBack = RGB(120, 120, 120);
    const RECT rc = {10, 10, 30, 24};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid.ModifyScrollItemStyle(c.dwKind, 0x3000 & ~c.dwKind, false);
        PixelCanvas canvas(40, 34, clrBack);
        grid.PaintCell(canvas.dc(), c.nCol, c.nRow, c.nCol, c.nRow, rc, rc, RECT{0, 0, 4, 4}, 0x200, c.dwPaint);
        // An edge is marked when any pixel along it, corners left out, was inverted.
        auto marked = [&](const RECT& rcEdge) { return GridLookChanged(canvas, clrBack, rcEdge); };
        std::string strEdges;
        if (marked(RECT{10, 11, 11, 23}))
            strEdges += 'L';
        if (marked(RECT{11, 10, 29, 11}))
            strEdges += 'T';
        if (marked(RECT{29, 11, 30, 23}))
            strEdges += 'R';
        if (marked(RECT{11, 23, 29, 24}))
            strEdges += 'B';
        EXPECT_EQ(c.strEdges, strEdges);
        EXPECT_FALSE(GridLookChanged(canvas, clrBack, RECT{11, 11, 29, 23})) << "the inside stays";
    }
    // With grid lines the focus cell's marking is one pixel smaller on the right and at the
    // bottom, where the lines go.
    grid.ModifyScrollItemStyle(0x1000 | 0x0C000000, 0x2000, false);
    PixelCanvas canvas(40, 34, clrBack);
    grid.PaintCell(canvas.dc(), 1, 2, 1, 2, rc, rc, RECT{0, 0, 4, 4}, 0x200, 0x40);
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_FALSE(GridLookChanged(canvas, clrLine, RECT{29, 10, 30, 24})) << "the line over the last column";
    EXPECT_TRUE(GridLookChanged(canvas, clrBack, RECT{28, 11, 29, 22})) << "the right edge one in";
    EXPECT_TRUE(GridLookChanged(canvas, clrBack, RECT{11, 22, 28, 23})) << "the bottom edge one up";
}
