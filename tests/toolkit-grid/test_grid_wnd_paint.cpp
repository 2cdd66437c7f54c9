// The grid window's cell painting: the column or row of a pressed header highlighted by style
// word 2, places without a cell painted by the base look, the outline of the cells a drop would
// fill, the grid-line options from style word 2, and one cell painted into another device context.
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridWnd.h>
#include <ExtPaintManagerHolder.h>
#include <PaintManagerScope.h>
#include <PaintTestSupport.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// A grid whose pressed header and pending drop the test sets.
class GridPaintWnd : public CExtGridWnd
{
public:
    void PressedSet(DWORD dwAreaFlags, LONG nColNo, LONG nRowNo)
    {
        m_htPressedOuter.Empty();
        m_htPressedOuter.m_dwAreaFlags = dwAreaFlags;
        m_htPressedOuter.m_nColNo = nColNo;
        m_htPressedOuter.m_nRowNo = nRowNo;
    }
    void DropSet(std::initializer_list<RECT> ranges, const RECT& rcBounds, POINT ptAnchorOffset, POINT ptDrop)
    {
        m_arrDropRanges.RemoveAll();
        for (const RECT& rc : ranges)
            m_arrDropRanges.Add(CRect(rc));
        m_rcSourceBounds = rcBounds;
        m_nAnchorOffsetColNo = ptAnchorOffset.x;
        m_nAnchorOffsetRowNo = ptAnchorOffset.y;
        m_nDropColNo = ptDrop.x;
        m_nDropRowNo = ptDrop.y;
    }
};

COLORREF GridPaintPixel(HWND hWnd, int x, int y)
{
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, RECT{x, y, x + 1, y + 1});
    return px.empty() ? COLORREF(-1) : px[0];
}

// Three columns of 64 and three rows of 20 under one top outer row of 20 beside one left outer
// column of 30, in a window of 300 x 200: inner cell (c, r) is (30 + 64c, 20 + 20r) to
// (94 + 64c, 40 + 20r); the grid keeps no cells.
struct GridPaintFixture
{
    bool Open(DWORD dwScrollItemStyle = 0x0A)
    {
        if (!host.OpenWith(grid, 300, 200, dwScrollItemStyle))
            return false;
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        grid.RecalcScrollLayout();
        return true;
    }
    void Paint() { grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
    PaintManagerScope pm;
    gridtest::Host host;
    GridPaintWnd grid;
};
} // namespace

// A pressed header highlights its column (paint flag 7: the fill one pixel narrower) or row
// (flag 8: one pixel lower) in the dark shadow colour: inner cells with style word 2 bit 0 (2
// for rows), header cells with bit 1 (3 for rows); never the cells of other columns or rows.
TEST(GridWndPaint, APressedHeaderHighlightsItsColumnOrRow)
{
    struct Probe
    {
        int x, y;
        bool bDark;
    };
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        DWORD dwPressedArea;
        LONG nPressedCol, nPressedRow;
        std::vector<Probe> probes;
    };
    // Column 1's header (94..158, 0..20), its inner cell of row 1 (94..158, 40..60); row 1's
    // header (0..30, 40..60).
    const Case cases[] = {
        {"column header pressed, inner cells only", 0x1, 0x101, 1, 0,
         {{120, 50, true}, {157, 50, false}, {120, 70, true}, {60, 50, false}, {120, 10, false}}},
        {"column header pressed, header cells too", 0x3, 0x101, 1, 0, {{120, 50, true}, {120, 10, true}, {157, 10, false}}},
        {"column header pressed, row bits only", 0xC, 0x101, 1, 0, {{120, 50, false}, {120, 10, false}}},
        {"row header pressed, inner cells only", 0x4, 0x104, 0, 1,
         {{60, 50, true}, {60, 59, false}, {200, 50, true}, {60, 30, false}, {15, 50, false}}},
        {"row header pressed, header cells too", 0xC, 0x104, 0, 1, {{60, 50, true}, {15, 50, true}, {15, 59, false}}},
    };
    const COLORREF clrDark = ::GetSysColor(COLOR_3DDKSHADOW);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridPaintFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        f.grid.PressedSet(c.dwPressedArea, c.nPressedCol, c.nPressedRow);
        f.Paint();
        for (const Probe& p : c.probes)
        {
            const COLORREF clr = GridPaintPixel(f.grid.m_hWnd, p.x, p.y);
            if (p.bDark)
            {
                EXPECT_EQ(clrDark, clr) << p.x << "," << p.y;
            }
            else
            {
                EXPECT_NE(clrDark, clr) << p.x << "," << p.y;
            }
        }
        if (c.dwStyleEx == 0x3)
        {
            RECT rcClient;
            f.grid.GetClientRect(&rcClient);
            telvtest::WriteBmpFile(telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcClient), rcClient.right,
                                   rcClient.bottom, telv_test::BuildPath("tests/grid_wnd_pressed_column.bmp"));
        }
    }
}

// A grid with no cells at all: with grid lines and the focus on inner cell (1, 1) of a focused
// window, the lines and the dotted focus marking are still drawn.
TEST(GridWndPaint, APlaceWithoutACellGetsLinesAndFocusMarking)
{
    GridPaintFixture f;
    ASSERT_TRUE(f.Open(0x0A | 0x1000 | 0x0C000000));
    ASSERT_TRUE(gridtest::Activate(f.host));
    f.grid.SetFocus();
    ASSERT_TRUE(gridtest::Wait([&] { return ::GetFocus() == f.grid.m_hWnd; }));
    f.grid.FocusSet(POINT{1, 1}, false, false, false, false);
    f.Paint();
    EXPECT_EQ(nullptr, f.grid.GetCell(1, 1));
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNFACE);
    // The vertical line in the last pixel column of cell (1, 1) and the horizontal one in its
    // last pixel row.
    EXPECT_EQ(clrLine, GridPaintPixel(f.grid.m_hWnd, 157, 50));
    EXPECT_EQ(clrLine, GridPaintPixel(f.grid.m_hWnd, 120, 59));
    // The marking's top edge, dotted along row 40 inside the cell: two colours alternate; the
    // same row of cell (0, 1) is one colour.
    auto colours = [&](int x0, int x1, int y) {
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.grid.m_hWnd, RECT{x0, y, x1, y + 1});
        return std::set<COLORREF>(px.begin(), px.end()).size();
    };
    EXPECT_EQ(2u, colours(96, 150, 40));
    EXPECT_EQ(1u, colours(32, 86, 40));
}

// Two ranges dragged side by side, (0,0)-(1,1) and (2,0)-(3,1), anchored at their bounds'
// corner, land at (1, 1): (1,1)-(2,2) and (3,1)-(4,2) in a grid of 6 x 6. A cell on a range's
// edge gets an inverted bar two pixels thick (left and top at its edge, right and bottom 3
// pixels in); the edge the ranges share shows none. Painting the cell again restores it.
TEST(GridWndPaint, TheDropOutlineOfAdjacentRanges)
{
    struct Case
    {
        const char* name;
        bool bTwoRanges;
        LONG nCol, nRow;
        DWORD dwArea;
        POINT ptDrop;
        const char* strEdges;
    };
    const Case cases[] = {
        {"the first range's top-left cell", true, 1, 1, 0x200, {1, 1}, "LT"},
        {"beside the shared edge, left range", true, 2, 1, 0x200, {1, 1}, "T"},
        {"beside the shared edge, right range", true, 3, 1, 0x200, {1, 1}, "T"},
        {"the second range's bottom-right cell", true, 4, 2, 0x200, {1, 1}, "RB"},
        {"one range alone keeps its right edge", false, 2, 1, 0x200, {1, 1}, "TR"},
        {"a cell outside the ranges", true, 5, 1, 0x200, {1, 1}, ""},
        {"no drop position", true, 1, 1, 0x200, {-1, -1}, ""},
    };
    PaintManagerScope pm;
    gridtest::Host host;
    GridPaintWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
    grid.ColumnCountSet(6, false);
    grid.RowCountSet(6, false);
    const COLORREF clrBack = RGB(120, 130, 140);
    const RECT rc = {10, 10, 74, 30};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.bTwoRanges)
        {
            grid.DropSet({{0, 0, 1, 1}, {2, 0, 3, 1}}, RECT{0, 0, 3, 1}, POINT{0, 0}, c.ptDrop);
        }
        else
        {
            grid.DropSet({{0, 0, 1, 1}}, RECT{0, 0, 1, 1}, POINT{0, 0}, c.ptDrop);
        }
        PixelCanvas canvas(90, 40, clrBack), untouched(90, 40, clrBack);
        grid.PaintCell(canvas.dc(), c.nCol, c.nRow, c.nCol, c.nRow, rc, rc, RECT{0, 0, 5, 5}, c.dwArea, 0);
        auto changed = [&](const RECT& r) {
            const RECT rcChanged = canvas.BoundsNot(clrBack, r);
            return !::IsRectEmpty(&rcChanged);
        };
        std::string strEdges;
        if (changed(RECT{10, 15, 12, 25}))
            strEdges += 'L';
        if (changed(RECT{20, 10, 64, 12}))
            strEdges += 'T';
        if (changed(RECT{71, 15, 73, 25}))
            strEdges += 'R';
        if (changed(RECT{20, 27, 64, 29}))
            strEdges += 'B';
        EXPECT_EQ(c.strEdges, strEdges);
        // Nothing beyond the bars: the middle, the pixel column left after the right bar.
        EXPECT_FALSE(changed(RECT{13, 13, 70, 26}));
        EXPECT_FALSE(changed(RECT{73, 13, 74, 26}));
        grid.PaintCell(canvas.dc(), c.nCol, c.nRow, c.nCol, c.nRow, rc, rc, RECT{0, 0, 5, 5}, c.dwArea, 0);
        EXPECT_TRUE(canvas.SameAs(untouched)) << "drawn twice";
    }
    // An outer cell on the outline's place looks as without a drop.
    grid.DropSet({{0, 0, 1, 1}}, RECT{0, 0, 1, 1}, POINT{0, 0}, POINT{1, 0});
    PixelCanvas withDrop(90, 40, clrBack), withoutDrop(90, 40, clrBack);
    grid.PaintCell(withDrop.dc(), 1, 0, 1, 0, rc, rc, RECT{0, 0, 5, 5}, 0x101, 0);
    grid.DropSet({{0, 0, 1, 1}}, RECT{0, 0, 1, 1}, POINT{0, 0}, POINT{-1, -1});
    grid.PaintCell(withoutDrop.dc(), 1, 0, 1, 0, rc, rc, RECT{0, 0, 5, 5}, 0x101, 0);
    EXPECT_TRUE(withDrop.SameAs(withoutDrop));
    EXPECT_FALSE(withDrop.SameAs(PixelCanvas(90, 40, clrBack))) << "the header cell was painted";
}

// Style word 2 bits 24-29 give the six grid-line options in their order; the spacings are the
// default extents, 64 x 20 at 96 DPI.
TEST(GridWndPaint, GridLineOptionsFromStyleWordTwo)
{
    const int nDpiX = g_PaintManagerHolder.m_nDpiX, nDpiY = g_PaintManagerHolder.m_nDpiY;
    g_PaintManagerHolder.SetScreenDpi(96, 96);
    struct Case
    {
        DWORD dwStyleEx;
        const char* strFlags; // a .. f
    };
    const Case cases[] = {
        {0, "------"},          {0x01000000, "a-----"}, {0x02000000, "-b----"}, {0x04000000, "--c---"},
        {0x08000000, "---d--"}, {0x10000000, "----e-"}, {0x20000000, "-----f"}, {0xC0FFFFFF, "------"},
    };
    for (const Case& c : cases)
    {
        CExtGridWnd grid;
        grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        CExtGridBaseWnd::GRID_LINES_OPTIONS o;
        o.m_nColumnSpacing = o.m_nRowSpacing = -7;
        grid.GridLinesOptionsGet(o);
        std::string s;
        s += o.m_bBelowRowsUnderColumns ? 'a' : '-';
        s += o.m_bColumnLinesBelowRows ? 'b' : '-';
        s += o.m_bRowLinesBeyondColumns ? 'c' : '-';
        s += o.m_bBeyondColumnsBesideRows ? 'd' : '-';
        s += o.m_bBelowRowsBeyondColumns ? 'e' : '-';
        s += o.m_bBeyondColumnsBelowRows ? 'f' : '-';
        EXPECT_EQ(c.strFlags, s) << std::hex << c.dwStyleEx;
        EXPECT_EQ(64, o.m_nColumnSpacing);
        EXPECT_EQ(20, o.m_nRowSpacing);
    }
    g_PaintManagerHolder.SetScreenDpi(nDpiX, nDpiY);
}

// A cell that fills its background in the colour the test gives it (or leaves the background to
// the grid with -1) and writes down what its content painting was handed.
class CGridToDCTestCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CGridToDCTestCell)
public:
    explicit CGridToDCTestCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool PaintBackground(CExtGridBaseWnd&, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell,
                         const RECT&, DWORD, DWORD) const override
    {
        if (m_clrFill == COLORREF(-1))
            return false;
        dc.FillSolidRect(&rcCell, m_clrFill);
        return true;
    }
    void Paint(CExtGridBaseWnd&, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT& rcCellExtra,
               const RECT& rcCell, const RECT&, DWORD, DWORD dwHelperPaintFlags) const override
    {
        Content c;
        c.hFont = (HFONT)::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
        c.nBkMode = ::GetBkMode(dc.GetSafeHdc());
        c.dwPaintFlags = dwHelperPaintFlags;
        c.rcWhole = rcCellExtra;
        c.rcCell = rcCell;
        m_contents.push_back(c);
    }
    struct Content
    {
        HFONT hFont;
        int nBkMode;
        DWORD dwPaintFlags;
        RECT rcWhole, rcCell;
    };
    COLORREF m_clrFill = COLORREF(-1);
    mutable std::vector<Content> m_contents;
};
IMPLEMENT_DYNCREATE(CGridToDCTestCell, CExtGridCell)

// One cell painted into a memory device context (drag images, expanded content): the one
// rectangle given is the whole and the cell rectangle, the cell's content is painted with paint
// flags 0x200 in the grid's font on a transparent background, and the device context gets its own
// font and background mode back. A cell leaving its background to the grid, and a place without
// a cell, get the base look: with scroll-item style bit 25 a selected cell is filled in colour 15
// (the focus flag 6 is not among the flags). An empty rectangle paints nothing.
TEST(GridWndPaint, OneCellPaintedIntoAnotherDeviceContext)
{
    struct Case
    {
        const char* name;
        LONG nCol, nRow;
        COLORREF clrCellFill; // no cell at (nCol, nRow) when -2
        RECT rc;
        COLORREF clrInside; // -1: the canvas stays as it was
    };
    const COLORREF clrCanvas = RGB(1, 2, 3), clrFill = RGB(10, 200, 30), clrSelected = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrNoCell = COLORREF(-2);
    const Case cases[] = {
        {"a cell filling its background", 1, 1, clrFill, {10, 5, 74, 25}, clrFill},
        {"at another place", 1, 1, clrFill, {30, 12, 60, 40}, clrFill},
        {"a cell leaving its background to the grid", 1, 1, COLORREF(-1), {10, 5, 74, 25}, clrSelected},
        {"no cell", 2, 1, clrNoCell, {10, 5, 74, 25}, clrSelected},
        {"an empty rectangle", 1, 1, clrFill, {10, 5, 10, 25}, COLORREF(-1)},
    };
    LOGFONTA lf = {};
    lf.lfHeight = -21;
    lstrcpyA(lf.lfFaceName, "Arial");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    lf.lfHeight = -9;
    const HFONT hOwnFont = ::CreateFontIndirectA(&lf);
    ASSERT_TRUE(hGridFont != nullptr && hOwnFont != nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaintManagerScope pm;
        gridtest::Host host;
        GridPaintWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A));
        grid.ColumnInsert(-1, 3, false);
        grid.RowInsert(-1, 3, false);
        grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        grid.ModifyScrollItemStyle(0x02000000 | CExtGridBaseWnd::GBS_SELECTION_CELLS, 0, false);
        GridCellRangeArray arrSelected;
        arrSelected.Add(CRect(1, 1, 2, 1));
        ASSERT_TRUE(grid.SelectionAreasAssign(arrSelected, false));
        CGridToDCTestCell* pCell = nullptr;
        if (c.clrCellFill != clrNoCell)
        {
            pCell = DYNAMIC_DOWNCAST(CGridToDCTestCell,
                                     grid.GetCell(c.nCol, c.nRow, 0, 0, RUNTIME_CLASS(CGridToDCTestCell)));
            ASSERT_NE(nullptr, pCell);
            pCell->m_clrFill = c.clrCellFill;
        }
        else
        {
            ASSERT_EQ(nullptr, grid.GetCell(c.nCol, c.nRow));
        }
        PixelCanvas canvas(90, 48, clrCanvas);
        const HGDIOBJ hWasFont = ::SelectObject(canvas.dc().GetSafeHdc(), hOwnFont);
        ::SetBkMode(canvas.dc().GetSafeHdc(), OPAQUE);
        grid.PaintCellToDC(canvas.dc(), c.nCol, c.nRow, c.nCol, c.nRow, c.rc, 0x200);
        EXPECT_EQ((HGDIOBJ)hOwnFont, ::GetCurrentObject(canvas.dc().GetSafeHdc(), OBJ_FONT));
        EXPECT_EQ(OPAQUE, ::GetBkMode(canvas.dc().GetSafeHdc()));
        ::SelectObject(canvas.dc().GetSafeHdc(), hWasFont);
        const RECT rcAll = {0, 0, 90, 48};
        const RECT rcPainted = canvas.BoundsNot(clrCanvas, rcAll);
        if (c.clrInside == COLORREF(-1))
        {
            EXPECT_TRUE(::IsRectEmpty(&rcPainted)) << RectText(rcPainted);
            EXPECT_TRUE(pCell == nullptr || pCell->m_contents.empty());
            continue;
        }
        // Nothing outside the rectangle; its middle in the cell's fill or the base look's.
        EXPECT_EQ(RectText(c.rc), RectText(rcPainted));
        EXPECT_EQ(c.clrInside, canvas.At((c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2));
        EXPECT_EQ(RectText(c.rc), RectText(canvas.BoundsOf(c.clrInside, rcAll)));
        if (pCell == nullptr)
            continue;
        ASSERT_EQ(1u, pCell->m_contents.size());
        const CGridToDCTestCell::Content& content = pCell->m_contents[0];
        EXPECT_EQ(hGridFont, content.hFont);
        EXPECT_EQ(TRANSPARENT, content.nBkMode);
        EXPECT_EQ(0x200u, content.dwPaintFlags);
        EXPECT_EQ(RectText(c.rc), RectText(content.rcWhole));
        EXPECT_EQ(RectText(c.rc), RectText(content.rcCell));
        if (c.rc.left == 10 && c.clrCellFill == clrFill)
        {
            std::vector<COLORREF> px;
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x)
                    px.push_back(canvas.At(x, y));
            telvtest::WriteBmpFile(px, canvas.Width(), canvas.Height(),
                                   telv_test::BuildPath("tests/grid_wnd_cell_to_dc.bmp"));
        }
    }
    ::DeleteObject(hGridFont);
    ::DeleteObject(hOwnFont);
}
