// The Office 2007 grid headers with real gradients, pixel by pixel: the outer cells keep the
// gradient of the whole cell under their lines, the report column header runs its gradient
// over the inside of the cell; and the slots answer by the class of each source object, also
// when sources of many classes come in turn.
#include "OfficeGridTestSupport.h"

#include <ExtPaintManagerHolder.h>

#include <cstdlib>

using namespace officegrid;

namespace {

const COLORREF kTop = RGB(250, 240, 200), kBottom = RGB(40, 80, 250);

// The system's own vertical gradient over rc, drawn by the test.
void ReferenceGradient(PixelCanvas& canvas, const RECT& rc, COLORREF clrTop, COLORREF clrBottom)
{
    TRIVERTEX v[2] = {};
    v[0].x = rc.left;
    v[0].y = rc.top;
    v[0].Red = COLOR16(GetRValue(clrTop) << 8);
    v[0].Green = COLOR16(GetGValue(clrTop) << 8);
    v[0].Blue = COLOR16(GetBValue(clrTop) << 8);
    v[1].x = rc.right;
    v[1].y = rc.bottom;
    v[1].Red = COLOR16(GetRValue(clrBottom) << 8);
    v[1].Green = COLOR16(GetGValue(clrBottom) << 8);
    v[1].Blue = COLOR16(GetBValue(clrBottom) << 8);
    GRADIENT_RECT gr = { 0, 1 };
    ASSERT_TRUE(::GradientFill(canvas.dc().GetSafeHdc(), v, 2, &gr, 1, GRADIENT_FILL_RECT_V));
}

int ChannelDistance(COLORREF a, COLORREF b)
{
    const int r = std::abs(int(GetRValue(a)) - int(GetRValue(b)));
    const int g = std::abs(int(GetGValue(a)) - int(GetGValue(b)));
    const int bl = std::abs(int(GetBValue(a)) - int(GetBValue(b)));
    return r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
}

// A grid window of another class, and two more objects of no grid.
class OtherGrid : public ColouredGrid
{
};
class OtherObject : public CObject
{
};
class OtherColumn : public PlacedColumn
{
public:
    using PlacedColumn::PlacedColumn;
};

} // namespace

// Lined outer cells over a gradient of two far apart colours: the lines and the separator in
// their colours, every other pixel the colour of the gradient over the whole cell at its row
// (the lines cut nothing off the gradient's run), up to the rounding of one step.
TEST(Office2007GridGradients, LinedOuterCellsKeepTheWholeCellsGradient)
{
    EnsureApp();
    ASSERT_TRUE(g_PaintManagerHolder.IsOsFlag1(0x20)) << "the system's gradient fill is expected under test";
    GridLook look;
    look.m_arrPushButtonColors[Look::__GRID_OUTER_TOP] = kTop;
    look.m_arrPushButtonColors[Look::__GRID_OUTER_BOTTOM] = kBottom;
    ColouredGrid grid;
    grid.OuterColumnCountLeftSet(2, false);
    struct Case
    {
        const char* strWhat;
        RECT rc;
        LONG nCol, nRow;
        INT nColSide, nRowSide;
        DWORD dwArea, dwPaint;
        const char* strLines;   // T top, B bottom, L left, R right, S separator
    };
    const Case cases[] = {
        { "column header, first row", { 5, 4, 53, 22 }, 7, 0, 0, -1, 0x101, 0, "TBS" },
        { "column header, second row", { 60, 30, 108, 48 }, 7, 1, 0, -1, 0x101, 0, "BS" },
        { "first of two row header columns", { 3, 50, 43, 68 }, 0, 9, -1, 0, 0x104, 0, "BLS" },
        { "last of two row header columns", { 43, 50, 83, 68 }, 1, 9, -1, 0, 0x104, 0, "BR" },
        { "corner cell", { 0, 0, 40, 18 }, 0, 0, -1, -1, 0x105, 0, "TBLR" },
        { "framed column header", { 9, 70, 57, 101 }, 3, 1, 0, -1, 0x101, 0x200, "TBLR" },
        { "column header area", { 2, 104, 118, 126 }, -1, -1, 0, -1, 0x101, 0, "TB" },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(120, 128, kCanvas), reference(120, 128, kCanvas);
        ASSERT_TRUE(look.PaintGridArea(canvas.dc(), c.rc, c.nCol, c.nRow, c.nColSide, c.nRowSide, c.dwArea,
                                       c.dwPaint, &grid))
            << c.strWhat;
        ReferenceGradient(reference, c.rc, kTop, kBottom);
        const std::string lines(c.strLines);
        auto has = [&](char l) { return lines.find(l) != std::string::npos; };
        int nWorst = 0, nGradientPixels = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 120; ++x) {
                const COLORREF v = canvas.At(x, y);
                if (x < c.rc.left || x >= c.rc.right || y < c.rc.top || y >= c.rc.bottom) {
                    ASSERT_EQ(v, kCanvas) << c.strWhat << " outside the cell at " << x << "," << y;
                    continue;
                }
                const bool bLine = (has('T') && y == c.rc.top) || (has('B') && y == c.rc.bottom - 1)
                    || (has('L') && x == c.rc.left) || (has('R') && x == c.rc.right - 1);
                const bool bSeparator = !bLine && has('S') && x == c.rc.right - 1 && y >= c.rc.top + 3
                    && y < c.rc.bottom - 3;
                if (bLine || bSeparator) {
                    ASSERT_EQ(v, bLine ? kLine : kSeparator) << c.strWhat << " at " << x << "," << y;
                    continue;
                }
                const int n = ChannelDistance(v, reference.At(x, y));
                nWorst = n > nWorst ? n : nWorst;
                ++nGradientPixels;
            }
        EXPECT_LE(nWorst, 1) << c.strWhat;
        EXPECT_GT(nGradientPixels, 0) << c.strWhat;
    }
}

// The report column header: its gradient runs from the column top colour in the first row
// inside the cell to the bottom colour over the inside alone, exactly as one system gradient
// of the inside; the separator in its colour; the outer ring left alone, or the frame.
TEST(Office2007GridGradients, ColumnHeaderGradientOverTheInside)
{
    EnsureApp();
    ASSERT_TRUE(g_PaintManagerHolder.IsOsFlag1(0x20)) << "the system's gradient fill is expected under test";
    GridLook look;
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_TOP] = kTop;
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_BOTTOM] = kBottom;
    FakeReportGrid grid;
    PlacedColumn column(&grid);
    struct Case
    {
        const char* strWhat;
        RECT rc;
        DWORD dwHeaderFlags;
        bool bFrame;
    };
    const Case cases[] = {
        { "column header", { 4, 3, 52, 25 }, 0, false },
        { "tall column header elsewhere", { 30, 10, 61, 50 }, 0, false },
        { "framed column header", { 6, 5, 40, 29 }, 0x01, true },
    };
    for (const Case& c : cases) {
        grid.m_dwHeaderFlags = c.dwHeaderFlags;
        PixelCanvas canvas(64, 52, kCanvas), reference(64, 52, kCanvas);
        ASSERT_TRUE(look.PaintHeaderItemBackground(canvas.dc(), c.rc, &column)) << c.strWhat;
        RECT rcInner = c.rc;
        ::InflateRect(&rcInner, -1, -1);
        ReferenceGradient(reference, rcInner, kTop, kBottom);
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 64; ++x) {
                const POINT pt = { x, y };
                COLORREF clrExpected = kCanvas;
                if (::PtInRect(&rcInner, pt))
                    clrExpected = reference.At(x, y);
                else if (::PtInRect(&c.rc, pt) && c.bFrame)
                    clrExpected = kFrame;
                if (!c.bFrame && x == c.rc.right - 1 && y >= c.rc.top + 3 && y < c.rc.bottom - 3)
                    clrExpected = kColumnSeparator;
                ASSERT_EQ(canvas.At(x, y), clrExpected) << c.strWhat << " at " << x << "," << y;
            }
    }
}

// Sources of more classes than a grid paints with come in turn, twice round: each is answered
// by its own class (a grid window's cell painted, anything else left to its caller; a column
// header of a grid with header flags framed, a report grid itself framed without a separator,
// any other object a bare gradient).
TEST(Office2007GridGradients, SourcesOfManyClassesInTurn)
{
    EnsureApp();
    GridLook look;
    ColouredGrid grid;
    OtherGrid otherGrid;
    PlainObject plain;
    OtherObject otherObject;
    FakeReportGrid report;
    report.m_dwHeaderFlags = 0x01;
    FakeReportGrid unframedReport;
    PlacedColumn column(&report);
    OtherColumn otherColumn(&unframedReport);
    CExtReportGridColumn looseColumn;
    struct Case
    {
        const char* strWhat;
        CObject* pSrc;
        bool bGridPainted;            // slot 213 paints the cell
        char cHeaderCorner;           // the header's top-left pixel: '.' untouched, 'F' frame
        bool bHeaderSeparator;        // the header's separator
        bool bHeaderTextColour;       // a column's text colour, not -1
    };
    const Case cases[] = {
        { "grid window", &grid, true, '.', false, false },
        { "grid window of another class", &otherGrid, true, '.', false, false },
        { "plain object", &plain, false, '.', false, false },
        { "object of another class", &otherObject, false, '.', false, false },
        { "report grid with header flags", &report, false, 'F', false, false },
        { "column of a framed grid", &column, false, 'F', false, true },
        { "column of another class, unframed grid", &otherColumn, false, '.', true, true },
        { "column of no grid", &looseColumn, false, '.', true, true },
    };
    const RECT rcCell = { 2, 2, 14, 14 };
    for (int nRound = 0; nRound < 2; ++nRound)
        for (const Case& c : cases) {
            PixelCanvas canvas(16, 16, kCanvas);
            EXPECT_EQ(look.PaintGridArea(canvas.dc(), rcCell, 0, 0, -1, -1, 0x105, 0, c.pSrc), c.bGridPainted)
                << c.strWhat << ", round " << nRound;
            EXPECT_EQ(canvas.At(rcCell.left, rcCell.top), c.bGridPainted ? kLine : kCanvas)
                << c.strWhat << ", round " << nRound;

            PixelCanvas header(16, 16, kCanvas);
            EXPECT_TRUE(look.PaintHeaderItemBackground(header.dc(), rcCell, c.pSrc)) << c.strWhat;
            EXPECT_EQ(header.At(rcCell.left, rcCell.top), c.cHeaderCorner == 'F' ? kFrame : kCanvas)
                << c.strWhat << ", round " << nRound;
            EXPECT_EQ(header.At(rcCell.right - 1, (rcCell.top + rcCell.bottom) / 2) == kColumnSeparator,
                      c.bHeaderSeparator)
                << c.strWhat << ", round " << nRound;
            EXPECT_EQ(header.At(rcCell.left + 1, rcCell.top + 1), kColumnFlat) << c.strWhat;

            EXPECT_EQ(look.GetHeaderTextColor(c.pSrc, 0) != COLORREF(-1), c.bHeaderTextColour)
                << c.strWhat << ", round " << nRound;
        }
}
