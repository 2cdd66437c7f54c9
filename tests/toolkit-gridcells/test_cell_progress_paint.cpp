// Progress cells, drawn: the texts of the text modes in their two colours (beside the bar and
// over it) against pictures drawn with the system's own text drawing, and the visual style's
// bar (background and chunks) through a recording stand-in of the visual styles, with the
// classic bar where the style cannot draw.
#include "CellCanvas.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellProgress.h>
#include <CExtGridWnd.h>
#include <ExtRichDrawText.h>
#include <FakeVisualStyles.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PPaintHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellProgressPaintTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "PPaintHost", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr) != FALSE;
    }
    ~PPaintHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct PPaintFixture
{
    bool Open() { return host.Open() && grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE); }
    PaintManagerScope pm;
    PPaintHost host;
    CExtGridWnd grid;
};

const RECT kPPaintCell = {0, 0, 100, 20};

// The cell's text part painted into a 100 x 20 canvas that holds the grid's font, as the grid's
// painting gives it.
void PPaintPaint(const CExtGridCellProgress& cell, CExtGridWnd& grid, CellCanvas& canvas)
{
    ::SelectObject(canvas.dc().GetSafeHdc(), grid.GetFont());
    const RECT rcNone = {0, 0, 0, 0};
    cell.PaintText(kPPaintCell, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, kPPaintCell, kPPaintCell, rcNone, 0x200, 0);
}
} // namespace

// A 100-pixel cell, text centred (style 3: DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX),
// a solid green bar (a one-pixel raised frame around its fill), red text beside the bar and blue
// text over it. The expected picture: the bar alone, the text drawn by the toolkit's text
// renderer into the cell less 2 pixels each side in red, then again in blue clipped to the bar's
// fill.
TEST(GridCellProgressPaint, TextModesInTheirTwoColoursTable)
{
    PPaintFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrBar = RGB(10, 200, 30), clrBeside = RGB(200, 0, 0), clrOver = RGB(0, 0, 200);
    const UINT nFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    struct Case
    {
        const char* szWhat;
        LONG nMode, nMin, nMax, nPos;
        BYTE nBarFlags;
        bool bOnBarOnly;
        const char* szText;
        const char* szShown;  // nullptr: no text drawn
        RECT rcText;          // where the text is laid out
        RECT rcOver;          // where it takes the colour over the bar (empty: nowhere)
    };
    const Case cases[] = {
        {"mode 2 at half way", 2, 0, 100, 50, 0, false, "", "50%", {2, 0, 98, 20}, {2, 1, 49, 19}},
        {"mode 4, empty text: the percentage alone", 4, 0, 100, 50, 0, false, "", "50%", {2, 0, 98, 20},
         {2, 1, 49, 19}},
        {"mode 4 with a text", 4, 0, 100, 50, 0, false, "Lauf", "Lauf 50%", {2, 0, 98, 20}, {2, 1, 49, 19}},
        {"mode 2, minimum equal to maximum: no bar", 2, 7, 7, 7, 0, false, "", "0%", {2, 0, 98, 20}, {0, 0, 0, 0}},
        // The bar grows from the right: the text is blue where the bar lies, on the right.
        {"mode 2, reversed bar", 2, 0, 100, 60, 2, false, "", "60%", {2, 0, 98, 20}, {41, 1, 98, 19}},
        // Only over the bar: laid out in the bar's fill less 2 pixels each side, blue only.
        {"mode 2, text on the bar only", 2, 0, 100, 50, 0, true, "", "50%", {3, 1, 47, 19}, {3, 1, 47, 19}},
        {"mode 1, a text wider than the cell", 1, 0, 100, 50, 0, false,
         "A text far wider than one hundred pixels of the cell", nullptr, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        cell.ModifyStyle(0x3, 0);
        cell.ModifyStyleEx(0, 0x80);
        cell.TextSet(c.szText);
        cell.m_nMin = c.nMin;
        cell.m_nMax = c.nMax;
        cell.m_nPos = c.nPos;
        cell.m_nBarFlags = c.nBarFlags;
        cell.m_clrBar = cell.m_clrBarEnd = clrBar;
        cell.m_clrText = clrBeside;
        cell.m_clrTextOverBar = clrOver;
        cell.m_nTextOnBarOnly = c.bOnBarOnly ? 1 : 0;
        CExtGridCellProgress barOnly;
        barOnly.Assign(cell);
        barOnly.ModifyStyleEx(0, 0x80);
        barOnly.m_nTextMode = 0;
        cell.m_nTextMode = c.nMode;

        CellCanvas painted(100, 20), expected(100, 20);
        PPaintPaint(cell, f.grid, painted);
        PPaintPaint(barOnly, f.grid, expected);
        if (c.szShown != nullptr)
        {
            CellCanvas bare(100, 20);
            PPaintPaint(barOnly, f.grid, bare);
            HDC hdc = expected.dc().GetSafeHdc();
            ::SetBkMode(hdc, TRANSPARENT);
            RECT rc = c.rcText;
            if (!c.bOnBarOnly)
            {
                ::SetTextColor(hdc, clrBeside);
                RichDrawTextAutoSz(hdc, c.szShown, &rc, nFlags);
            }
            if (!::IsRectEmpty(&c.rcOver))
            {
                const int nSaved = ::SaveDC(hdc);
                ::IntersectClipRect(hdc, c.rcOver.left, c.rcOver.top, c.rcOver.right, c.rcOver.bottom);
                ::SetTextColor(hdc, clrOver);
                rc = c.rcText;
                RichDrawTextAutoSz(hdc, c.szShown, &rc, nFlags);
                ::RestoreDC(hdc, nSaved);
            }
            ASSERT_FALSE(expected.SameAs(bare)) << c.szWhat << ": the text shows";
            EXPECT_EQ(!c.bOnBarOnly, expected.Count(clrBeside) > 0) << c.szWhat;
            EXPECT_EQ(!::IsRectEmpty(&c.rcOver), expected.Count(clrOver) > 0) << c.szWhat;
        }
        const std::string strName = std::string("gridcell_progressPaint_") + std::to_string(&c - cases) + ".bmp";
        painted.SaveBmp(strName);
        EXPECT_TRUE(painted.SameAs(expected)) << c.szWhat << " (" << strName << ")";
        if (!painted.SameAs(expected))
            expected.SaveBmp("expected_" + strName);
    }
}

// Without text colours of its own the text takes the cell's text colour beside and over the bar;
// when the cell has none either, the text keeps the colour the DC holds and is drawn once.
TEST(GridCellProgressPaint, TextColoursFromTheCellOrTheDcTable)
{
    PPaintFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrBar = RGB(10, 200, 30), clrCell = RGB(0, 128, 128), clrDc = RGB(1, 2, 3);
    struct Case
    {
        const char* szWhat;
        COLORREF clrCellText; // the cell's own text colour (-1: none)
        COLORREF clrDrawn;
    };
    const Case cases[] = {
        {"the cell's text colour", clrCell, clrCell},
        {"no colour at all: the DC's", COLORREF(-1), clrDc},
    };
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        cell.ModifyStyle(0x3, 0);
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nPos = 50;
        cell.m_clrBar = cell.m_clrBarEnd = clrBar;
        cell.TextColorSet(0, c.clrCellText);
        CExtGridCellProgress barOnly;
        barOnly.Assign(cell);
        barOnly.ModifyStyleEx(0, 0x80);
        cell.m_nTextMode = 2;
        CellCanvas painted(100, 20), expected(100, 20);
        ::SetTextColor(painted.dc().GetSafeHdc(), clrDc);
        PPaintPaint(cell, f.grid, painted);
        PPaintPaint(barOnly, f.grid, expected);
        HDC hdc = expected.dc().GetSafeHdc();
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, c.clrDrawn);
        RECT rc = {2, 0, 98, 20};
        RichDrawTextAutoSz(hdc, "50%", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ASSERT_GT(expected.Count(c.clrDrawn), 0) << c.szWhat;
        EXPECT_EQ(clrDc, ::GetTextColor(painted.dc().GetSafeHdc())) << c.szWhat << ": the DC's colour restored";
        EXPECT_TRUE(painted.SameAs(expected)) << c.szWhat;
    }
}

// The visual style's bar, through a stand-in that paints each part in a colour of its own and
// writes down what it was asked: the background over the whole cell (part 1, or 2 upright),
// then chunks of the theme's chunk size (part 3, or 4 upright) spaced by its space size inside
// the bar less 3 pixels, from the bar's origin until one reaches its end, clipped to the cell
// less 3 pixels. No classic bar follows. Where the style cannot draw the background the classic
// bar is drawn alone; without the chunk metrics it is drawn over the style's background.
TEST(GridCellProgressPaint, VisualStyleBarTable)
{
    PPaintFixture f;
    ASSERT_TRUE(f.Open());
    struct Draw
    {
        int nPart;
        RECT rc, rcClip;
    };
    enum Setup
    {
        kMetrics,
        kNoMetrics,
        kBackgroundFails,
        kClassFails,
        kStylesOff,
        kOwnColours,
    };
    struct Case
    {
        const char* szWhat;
        Setup setup;
        LONG nPos;
        BYTE nBarFlags;
        RECT rcCell;
        std::vector<Draw> draws;
        bool bClassicFrame; // the classic bar's light frame edge at the bar's first column
    };
    const RECT rcWide = {0, 0, 100, 20}, rcTall = {0, 0, 20, 100};
    const RECT rcWideIn = {3, 3, 97, 17}, rcTallIn = {3, 3, 17, 97};
    const Case cases[] = {
        {"half way", kMetrics, 50, 0, rcWide,
         {{1, rcWide, rcWide}, {3, {3, 3, 9, 17}, rcWideIn}, {3, {11, 3, 17, 17}, rcWideIn},
          {3, {19, 3, 25, 17}, rcWideIn}, {3, {27, 3, 33, 17}, rcWideIn}, {3, {35, 3, 41, 17}, rcWideIn},
          {3, {43, 3, 49, 17}, rcWideIn}},
         false},
        {"half way, reversed: chunks from the right", kMetrics, 50, 2, rcWide,
         {{1, rcWide, rcWide}, {3, {91, 3, 97, 17}, rcWideIn}, {3, {83, 3, 89, 17}, rcWideIn},
          {3, {75, 3, 81, 17}, rcWideIn}, {3, {67, 3, 73, 17}, rcWideIn}, {3, {59, 3, 65, 17}, rcWideIn},
          {3, {51, 3, 57, 17}, rcWideIn}},
         false},
        {"upright at a fifth: chunks from the bottom", kMetrics, 20, 1, rcTall,
         {{2, rcTall, rcTall}, {4, {3, 91, 17, 97}, rcTallIn}, {4, {3, 83, 17, 89}, rcTallIn}},
         false},
        {"upright, reversed: chunks from the top", kMetrics, 20, 3, rcTall,
         {{2, rcTall, rcTall}, {4, {3, 3, 17, 9}, rcTallIn}, {4, {3, 11, 17, 17}, rcTallIn}},
         false},
        {"nothing done yet: the background alone", kMetrics, 0, 0, rcWide, {{1, rcWide, rcWide}}, false},
        {"a bar too short for its inner part: no chunk", kMetrics, 5, 0, rcWide, {{1, rcWide, rcWide}}, false},
        {"no chunk metrics: the classic bar over the background", kNoMetrics, 50, 0, rcWide, {{1, rcWide, rcWide}},
         true},
        {"the background fails: the classic bar", kBackgroundFails, 50, 0, rcWide, {{1, rcWide, rcWide}}, true},
        {"no PROGRESS class: the classic bar", kClassFails, 50, 0, rcWide, {}, true},
        {"visual styles off: the classic bar", kStylesOff, 50, 0, rcWide, {}, true},
        {"bar colours of its own: the classic bar", kOwnColours, 50, 0, rcWide, {}, true},
    };
    for (const Case& c : cases)
    {
        FakeVisualStyles styles;
        if (c.setup != kNoMetrics)
            for (int nPart : {3, 4})
            {
                styles.SetMetric(nPart, 2411, 6);
                styles.SetMetric(nPart, 2412, 2);
            }
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nPos = c.nPos;
        cell.m_nBarFlags = c.nBarFlags;
        switch (c.setup)
        {
        case kBackgroundFails: styles.FailPartFrom(1, 0); break;
        case kClassFails: styles.FailClass(L"PROGRESS"); break;
        case kStylesOff: styles.Off(); break;
        case kOwnColours: cell.m_clrBar = cell.m_clrBarEnd = RGB(10, 200, 30); break;
        default: break;
        }
        const int cx = c.rcCell.right, cy = c.rcCell.bottom;
        CellCanvas canvas(cx, cy);
        const RECT rcNone = {0, 0, 0, 0};
        cell.PaintText(c.rcCell, f.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, c.rcCell, c.rcCell, rcNone, 0x200, 0);
        const std::vector<FakeThemeDraw>& draws = FakeVisualStyles::Draws();
        ASSERT_EQ(c.draws.size(), draws.size()) << c.szWhat;
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(L"PROGRESS", draws[i].cls) << c.szWhat << " " << i;
            EXPECT_EQ(c.draws[i].nPart, draws[i].part) << c.szWhat << " " << i;
            EXPECT_EQ(0, draws[i].state) << c.szWhat << " " << i;
            EXPECT_EQ(CRect(c.draws[i].rc), CRect(draws[i].rc)) << c.szWhat << " " << i;
            EXPECT_EQ(CRect(c.draws[i].rcClip), CRect(draws[i].clip)) << c.szWhat << " " << i;
        }
        // The pixels: the classic bar's light edge, or the stand-in's colours.
        const bool bUpright = (c.nBarFlags & 1) != 0;
        const POINT ptEdge = bUpright ? POINT{10, (c.nBarFlags & 2) != 0 ? 0 : cy - 20}
                                      : POINT{(c.nBarFlags & 2) != 0 ? 50 : 0, 10};
        EXPECT_EQ(c.bClassicFrame, canvas.At(ptEdge.x, ptEdge.y) == ::GetSysColor(COLOR_BTNHIGHLIGHT)) << c.szWhat;
        if (!c.draws.empty() && !c.bClassicFrame)
        {
            const int nBackPart = c.draws[0].nPart;
            EXPECT_EQ(FakeVisualStyles::PartColour(nBackPart, 0), canvas.At(cx - 1, cy - 1)) << c.szWhat;
            if (c.draws.size() > 1)
            {
                const RECT& rcChunk = c.draws[1].rc;
                EXPECT_EQ(FakeVisualStyles::PartColour(c.draws[1].nPart, 0),
                          canvas.At((rcChunk.left + rcChunk.right) / 2, (rcChunk.top + rcChunk.bottom) / 2))
                    << c.szWhat;
            }
        }
        canvas.SaveBmp(std::string("gridcell_progressPaint_style_") + std::to_string(&c - cases) + ".bmp");
    }
}
