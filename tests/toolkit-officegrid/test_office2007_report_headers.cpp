// Report grid headers in the Office 2007 look: the column header (gradient, separator, frame),
// the sort arrow, the group-by area, the header text colour, and the grid colours each skin
// brings.
#include "OfficeGridTestSupport.h"

#include "CExtGridCellHeader.h"
#include "CExtReportGridWnd.h"
#include "GridTestWindows.h"

#include <memory>

using namespace officegrid;

namespace {

const std::vector<std::pair<char, COLORREF>> kHeaderLegend = {
    { '.', kCanvas }, { 'H', kColumnFlat }, { 'C', kColumnSeparator }, { 'F', kFrame } };

// A 9 x 10 header: the gradient one pixel in from every side, then the separator (the last
// column's pixels 3 in from top and bottom) or the frame around it all.
std::string ExpectedHeader(bool bSeparator, bool bFrame)
{
    const int cx = 9, cy = 10;
    std::string s;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            const bool bEdge = x == 0 || y == 0 || x == cx - 1 || y == cy - 1;
            char c = bEdge ? '.' : 'H';
            if (bSeparator && x == cx - 1 && y >= 3 && y < cy - 3)
                c = 'C';
            if (bFrame && bEdge)
                c = 'F';
            s += c;
        }
        s += "\n";
    }
    return s;
}

} // namespace

TEST(Office2007ReportHeaders, ColumnHeaderSeparatorAndFrameTable)
{
    EnsureApp();
    GridLook look;
    FakeReportGrid grid;
    PlacedColumn first(&grid), last(&grid);
    CExtReportGridColumn loose;   // a column of no grid
    PlainObject other;
    grid.m_pLast = &last;
    struct Case
    {
        const char* strWhat;
        DWORD dwStyle, dwHeaderFlags;
        CObject* pSrc;
        bool bSeparator, bFrame;
    };
    const Case cases[] = {
        { "column", 0, 0, &first, true, false },
        { "column of a grid with style 0x1000", 0x1000, 0, &first, true, false },
        { "last column", 0, 0, &last, true, false },
        { "last column of a grid with style 0x1000", 0x1000, 0, &last, false, false },
        { "last column, other style bits", 0x0FFF, 0, &last, true, false },
        { "column, header flag 0x01", 0, 0x01, &first, true, true },
        { "last column, style 0x1000, header flag 0x02", 0x1000, 0x02, &last, false, true },
        { "column, other header flags", 0, 0xFC, &first, true, false },
        { "column of no grid", 0x1000, 0x03, &loose, true, false },
        { "report grid, header flag 0x02", 0, 0x02, &grid, false, true },
        { "report grid without header flags", 0x1000, 0, &grid, false, false },
        { "another object", 0, 0x03, &other, false, false },
        { "no object", 0, 0x03, nullptr, false, false },
    };
    const RECT rc = { 3, 2, 12, 12 };
    for (const Case& c : cases) {
        grid.m_dwStyle = c.dwStyle;
        grid.m_dwHeaderFlags = c.dwHeaderFlags;
        PixelCanvas canvas(16, 14, kCanvas);
        EXPECT_TRUE(look.PaintHeaderItemBackground(canvas.dc(), rc, c.pSrc)) << c.strWhat;
        EXPECT_EQ(Joined(AreaArt(canvas, rc, kHeaderLegend)), ExpectedHeader(c.bSeparator, c.bFrame)) << c.strWhat;
        const RECT rcAll = { 0, 0, 16, 14 };
        const RECT rcTouched = canvas.BoundsNot(kCanvas, rcAll);
        RECT rcUnion;
        ::UnionRect(&rcUnion, &rcTouched, &rc);
        EXPECT_TRUE(::EqualRect(&rcUnion, &rc) != FALSE) << c.strWhat;
    }
}

// The columns a real report grid registers: each knows its grid, so the grid's style and its
// last column decide the separator and its second style word the frame; a class that is no
// report column registers nothing.
TEST(Office2007ReportHeaders, RegisteredColumnsOfAReportGrid)
{
    EnsureApp();
    GridLook look;
    gridtest::Host host;
    CExtReportGridWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 120, 0x0A));
    EXPECT_EQ(0x1Eu, grid.ReportStyleGet());
    EXPECT_EQ(0u, grid.ReportStyleExGet());
    EXPECT_EQ(nullptr, grid.ColumnRegister("Kanal", "Messung", false, RUNTIME_CLASS(CExtGridCellHeader)));
    CExtReportGridColumn* arrColumns[3] = { grid.ColumnRegister("Kanal", "Messung"),
                                            grid.ColumnRegister("Wert", "Messung"),
                                            grid.ColumnRegister("Zeit", "Ablauf") };
    for (CExtReportGridColumn* pColumn : arrColumns) {
        ASSERT_NE(nullptr, pColumn);
        EXPECT_EQ(&grid, pColumn->PmGetReportGrid());
    }
    EXPECT_EQ(3, grid.ColumnCountGet());
    // A copy the provider makes is the same kind of column, of the same grid.
    std::unique_ptr<CExtGridCell> pCopy(arrColumns[1]->Clone());
    const auto* pCopiedColumn = dynamic_cast<const CExtReportGridColumn*>(pCopy.get());
    ASSERT_NE(nullptr, pCopiedColumn);
    EXPECT_EQ(&grid, pCopiedColumn->PmGetReportGrid());
    EXPECT_STREQ("Wert", pCopiedColumn->ColumnNameGet());
    EXPECT_STREQ("Zeit", arrColumns[2]->ColumnNameGet());
    EXPECT_STREQ("Ablauf", arrColumns[2]->CategoryNameGet());
    struct Case
    {
        const char* strWhat;
        DWORD dwStyle, dwStyleEx;
        int nColumn;
        bool bSeparator, bFrame;
    };
    const Case cases[] = {
        { "first column, default style", 0x1E, 0, 0, true, false },
        { "last column, default style", 0x1E, 0, 2, true, false },
        { "middle column, style 0x1000", 0x1000, 0, 1, true, false },
        { "last column, style 0x1000", 0x1000, 0, 2, false, false },
        { "first column, second style 0x01", 0, 0x01, 0, true, true },
        { "last column, style 0x1000, second style 0x02", 0x1000, 0x02, 2, false, true },
    };
    const RECT rc = { 3, 2, 12, 12 };
    for (const Case& c : cases) {
        grid.ReportStyleModify(c.dwStyle, DWORD(-1), false);
        grid.ReportStyleExModify(c.dwStyleEx, DWORD(-1), false);
        PixelCanvas canvas(16, 14, kCanvas);
        EXPECT_TRUE(look.PaintHeaderItemBackground(canvas.dc(), rc, arrColumns[c.nColumn])) << c.strWhat;
        EXPECT_EQ(Joined(AreaArt(canvas, rc, kHeaderLegend)), ExpectedHeader(c.bSeparator, c.bFrame)) << c.strWhat;
    }
}

// The column header gradient runs from its top colour (in the first row inside the margin)
// towards its bottom colour.
TEST(Office2007ReportHeaders, ColumnHeaderGradient)
{
    EnsureApp();
    GridLook look;
    const COLORREF clrTop = RGB(252, 253, 255), clrBottom = RGB(97, 122, 155);
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_TOP] = clrTop;
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_BOTTOM] = clrBottom;
    PixelCanvas canvas(40, 40, kCanvas);
    ASSERT_TRUE(look.PaintHeaderItemBackground(canvas.dc(), RECT{ 0, 0, 40, 40 }, nullptr));
    EXPECT_EQ(canvas.At(20, 1), clrTop);
    const COLORREF clrMid = canvas.At(20, 20), clrLow = canvas.At(20, 38);
    EXPECT_LT(GetRValue(clrMid), GetRValue(clrTop));
    EXPECT_LT(GetRValue(clrLow), GetRValue(clrMid));
    EXPECT_LE(std::abs(int(GetRValue(clrLow)) - int(GetRValue(clrBottom))), 12);
    EXPECT_EQ(canvas.At(0, 20), kCanvas);
    EXPECT_EQ(canvas.At(39, 20), kCanvas);
}

// The caption colour of report columns: the colour of index 14 (highlight text) while
// highlighted (0x80), else the column text colour; anything else has no preference (-1). In
// high contrast the classic answer.
TEST(Office2007ReportHeaders, HeaderTextColourTable)
{
    EnsureApp();
    FakeReportGrid grid;
    PlacedColumn column(&grid);
    CExtReportGridColumn loose;
    PlainObject other;
    const COLORREF clrIndex14 = RGB(14, 140, 41), clrText = RGB(9, 8, 7);
    struct Case
    {
        const char* strWhat;
        CObject* pSrc;
        DWORD dwFlags;
        COLORREF clrExpected;
    };
    const Case cases[] = {
        { "column", &column, 0, clrText },
        { "highlighted column", &column, 0x80, clrIndex14 },
        { "column, other flags", &column, 0x7F, clrText },
        { "column of no grid, highlighted", &loose, 0xFF, clrIndex14 },
        { "report grid", &grid, 0x80, COLORREF(-1) },
        { "another object", &other, 0x80, COLORREF(-1) },
        { "no object", nullptr, 0, COLORREF(-1) },
    };
    GridLook look;
    look.m_mapTint[14] = clrIndex14;
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_TEXT] = clrText;
    for (const Case& c : cases)
        EXPECT_EQ(look.GetHeaderTextColor(c.pSrc, c.dwFlags), c.clrExpected) << c.strWhat;
}

// In high contrast the header slots answer as the classic look: nothing painted here.
TEST(Office2007ReportHeaders, ClassicAnswersInHighContrast)
{
    EnsureApp();
    FakeReportGrid grid;
    PlacedColumn column(&grid);
    GridLook look(true);
    look.m_arrPushButtonColors[Look::__GRID_COLUMN_TEXT] = RGB(9, 8, 7);
    PixelCanvas canvas(20, 20, kCanvas);
    EXPECT_FALSE(look.PaintHeaderItemBackground(canvas.dc(), RECT{ 0, 0, 20, 20 }, &column));
    EXPECT_FALSE(look.PaintHeaderSortArrow(canvas.dc(), RECT{ 0, 0, 20, 20 }, true));
    EXPECT_FALSE(look.PaintHeaderText(canvas.dc(), RECT{ 0, 0, 20, 20 }, "Kanal"));
    const RECT rcAll = { 0, 0, 20, 20 };
    const RECT rcTouched = canvas.BoundsNot(kCanvas, rcAll);
    EXPECT_TRUE(::IsRectEmpty(&rcTouched));
    EXPECT_NE(look.GetHeaderTextColor(&column, 0), RGB(9, 8, 7));
}

// The sort arrows: the built-in ascending and descending arrows in the sort arrow colour.
TEST(Office2007ReportHeaders, SortArrowsInTheirColour)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    GridLook look;
    const COLORREF clrArrow = RGB(145, 153, 164);
    look.m_arrPushButtonColors[Look::__GRID_SORT_ARROW] = clrArrow;
    std::string arrPictures[2];
    for (int i = 0; i < 2; ++i) {
        PixelCanvas canvas(16, 16, kCanvas);
        EXPECT_TRUE(look.PaintHeaderSortArrow(canvas.dc(), RECT{ 0, 0, 16, 16 }, i == 0));
        const RECT rcAll = { 0, 0, 16, 16 };
        const RECT rcArrow = canvas.BoundsOf(clrArrow, rcAll);
        EXPECT_FALSE(::IsRectEmpty(&rcArrow)) << i;
        const RECT rcOther = canvas.BoundsWhere(rcAll, [&](COLORREF v) { return v != kCanvas && v != clrArrow; });
        EXPECT_TRUE(::IsRectEmpty(&rcOther)) << i;
        arrPictures[i] = Joined(AreaArt(canvas, rcAll, { { '.', kCanvas }, { '#', clrArrow } }));
    }
    EXPECT_NE(arrPictures[0], arrPictures[1]);
}

// The group-by area: filled with its background; a text in the text colour starting 5 pixels
// in from the left and the top, on no background of its own.
TEST(Office2007ReportHeaders, GroupByAreaTable)
{
    EnsureApp();
    GridLook look;
    const COLORREF clrBack = RGB(235, 235, 235), clrText = RGB(70, 0, 0);
    look.m_arrPushButtonColors[Look::__GRID_GROUP_BACK] = clrBack;
    look.m_arrPushButtonColors[Look::__GRID_GROUP_TEXT] = clrText;
    struct Case
    {
        const char* strText;
        bool bText;
    };
    const Case cases[] = { { "Nach Kanal gruppieren", true }, { "", false }, { nullptr, false } };
    const RECT rc = { 10, 6, 230, 46 };
    for (const Case& c : cases) {
        PixelCanvas canvas(240, 52, kCanvas);
        ::SelectObject(canvas.dc().GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkColor(canvas.dc().GetSafeHdc(), RGB(255, 0, 0));
        EXPECT_TRUE(look.PaintHeaderText(canvas.dc(), rc, c.strText));
        const RECT rcAll = { 0, 0, 240, 52 };
        const RECT rcTouched = canvas.BoundsNot(kCanvas, rcAll);
        EXPECT_TRUE(::EqualRect(&rcTouched, &rc) != FALSE);
        const RECT rcNotBack = canvas.BoundsNot(clrBack, rc);
        if (!c.bText) {
            EXPECT_TRUE(::IsRectEmpty(&rcNotBack));
            continue;
        }
        // Text pixels (anti-aliasing mixes the text colour into the background) and no
        // opaque text background.
        EXPECT_FALSE(::IsRectEmpty(&rcNotBack));
        EXPECT_GE(rcNotBack.left, rc.left + 5);
        EXPECT_GE(rcNotBack.top, rc.top + 5);
        EXPECT_LT(rcNotBack.left, rc.left + 8);
        const RECT rcRed = canvas.BoundsOf(RGB(255, 0, 0), rcAll);
        EXPECT_TRUE(::IsRectEmpty(&rcRed));
        const RECT rcText = canvas.BoundsOf(clrText, rc);
        EXPECT_FALSE(::IsRectEmpty(&rcText));
    }
}

// The grid colours each skin brings (the third editions and the short aliases keep their
// second edition's): outer gradient top and bottom, grid line, header separator, tree glyph,
// column header gradient top and bottom, column separator, sort arrow, column text, column
// header frame, group-by background and text.
TEST(Office2007ReportHeaders, SkinGridColoursTable)
{
    EnsureApp();
    const std::vector<COLORREF> grey = {
        RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164), RGB(145, 153, 164),
        RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164), RGB(0, 0, 0),
        RGB(76, 83, 92), RGB(235, 235, 235), RGB(70, 70, 70) };
    const std::vector<COLORREF> blue = {
        RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255), RGB(154, 198, 255), RGB(154, 198, 255),
        RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255), RGB(154, 198, 255), RGB(0, 0, 0),
        RGB(101, 147, 207), RGB(213, 228, 242), RGB(21, 74, 147) };
    struct Case
    {
        const char* strClass;
        const std::vector<COLORREF>* pColours;
    };
    const Case cases[] = {
        { "CExtPaintManagerOffice2007_R1", &grey },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", &blue },
        { "CExtPaintManagerOffice2007_R2_Obsidian", &grey },
        { "CExtPaintManagerOffice2007_R2_Silver", &grey },
        { "CExtPaintManagerOffice2007_R3_LunaBlue", &blue },
        { "CExtPaintManagerOffice2007_R3_Obsidian", &grey },
        { "CExtPaintManagerOffice2007_R3_Silver", &grey },
        { "CExtPaintManagerOffice2007_Blue", &blue },
        { "CExtPaintManagerOffice2007_Black", &grey },
        { "CExtPaintManagerOffice2007_Silver", &grey },
    };
    for (const Case& c : cases) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(c.strClass);
        ASSERT_NE(pClass, nullptr) << c.strClass;
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pLook = dynamic_cast<Look*>(pObject.get());
        ASSERT_NE(pLook, nullptr) << c.strClass;
        for (int i = 0; i < Look::__GRID_COLOUR_COUNT; ++i)
            EXPECT_EQ(pLook->GridColour(i), (*c.pColours)[size_t(i)]) << c.strClass << ", colour " << i;
    }
}
