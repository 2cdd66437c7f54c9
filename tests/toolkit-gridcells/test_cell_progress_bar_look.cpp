// Progress cells, the bar itself: where the two colours of a gradient bar lie in each direction,
// the classic upright bar with its raised frame, the visual style's chunks when the style's
// chunk and space sizes are not positive, and the text over an upright bar.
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
class PBarHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellProgressBarLookTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "PBarHost", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr) != FALSE;
    }
    ~PBarHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct PBarFixture
{
    bool Open() { return host.Open() && grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE); }
    PaintManagerScope pm;
    PBarHost host;
    CExtGridWnd grid;
};

// The cell's text part painted over the whole canvas, in the grid's font.
void PBarPaint(const CExtGridCellProgress& cell, CExtGridWnd& grid, CellCanvas& canvas, const RECT& rc)
{
    ::SelectObject(canvas.dc().GetSafeHdc(), grid.GetFont());
    const RECT rcNone = {0, 0, 0, 0};
    cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rcNone, 0x200, 0);
}

// Mostly red or mostly blue.
bool PBarReddish(COLORREF clr) { return GetRValue(clr) >= 200 && GetBValue(clr) <= 55; }
bool PBarBluish(COLORREF clr) { return GetBValue(clr) >= 200 && GetRValue(clr) <= 55; }
} // namespace

// A full bar in a 40 x 40 cell (a raised frame, the gradient inside it from 1 to 38) with the bar
// colour red and the end colour blue: red lies at the bar's origin side, blue at the other.
TEST(GridCellProgressBarLook, GradientColoursInEachDirectionTable)
{
    PBarFixture f;
    ASSERT_TRUE(f.Open());
    struct Case
    {
        const char* szWhat;
        BYTE nBarFlags; // 1 upright, 2 reversed
        bool bCross;
        POINT ptRed, ptBlue;
    };
    const Case cases[] = {
        {"along, left to right: red left, blue right", 0, false, {1, 20}, {38, 20}},
        {"along, reversed: blue left, red right", 2, false, {38, 20}, {1, 20}},
        {"across a lying bar: red top, blue bottom", 0, true, {20, 1}, {20, 38}},
        {"along, upright: red bottom, blue top", 1, false, {20, 38}, {20, 1}},
        {"along, upright and reversed: red top, blue bottom", 3, false, {20, 1}, {20, 38}},
        {"across an upright bar: blue left, red right", 1, true, {38, 20}, {1, 20}},
    };
    const RECT rc = {0, 0, 40, 40};
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nPos = 100;
        cell.m_nBarFlags = c.nBarFlags;
        cell.m_bCrossGradient = c.bCross;
        cell.m_clrBar = RGB(255, 0, 0);
        cell.m_clrBarEnd = RGB(0, 0, 255);
        CellCanvas canvas(40, 40);
        PBarPaint(cell, f.grid, canvas, rc);
        const std::string strName = "gridcell_progressGradient_" + std::to_string(&c - cases) + ".bmp";
        canvas.SaveBmp(strName);
        const COLORREF clrRed = canvas.At(c.ptRed.x, c.ptRed.y), clrBlue = canvas.At(c.ptBlue.x, c.ptBlue.y);
        EXPECT_TRUE(PBarReddish(clrRed)) << c.szWhat << ": 0x" << std::hex << clrRed << " (" << strName << ")";
        EXPECT_TRUE(PBarBluish(clrBlue)) << c.szWhat << ": 0x" << std::hex << clrBlue << " (" << strName << ")";
    }
}

// The classic upright bar at half way in a 20 x 100 cell on an olive ground: the bar takes the
// lower half (from the top when reversed) with a light edge at its top and left, a dark one at
// its bottom and right and its colour inside; the other half keeps the ground.
TEST(GridCellProgressBarLook, ClassicUprightBarTable)
{
    PBarFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrGround = RGB(128, 128, 0), clrBar = RGB(10, 200, 30);
    const COLORREF clrLight = ::GetSysColor(COLOR_BTNHIGHLIGHT), clrDark = ::GetSysColor(COLOR_BTNSHADOW);
    struct Probe
    {
        POINT pt;
        COLORREF clr;
    };
    struct Case
    {
        const char* szWhat;
        BYTE nBarFlags;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"from the bottom",
         1,
         {{{10, 49}, clrGround}, {{10, 50}, clrLight}, {{0, 75}, clrLight}, {{19, 75}, clrDark},
          {{10, 99}, clrDark}, {{10, 75}, clrBar}, {{1, 51}, clrBar}, {{18, 98}, clrBar}}},
        {"from the top",
         3,
         {{{10, 50}, clrGround}, {{10, 0}, clrLight}, {{0, 25}, clrLight}, {{19, 25}, clrDark},
          {{10, 49}, clrDark}, {{10, 25}, clrBar}, {{1, 1}, clrBar}, {{18, 48}, clrBar}}},
    };
    const RECT rc = {0, 0, 20, 100};
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nPos = 50;
        cell.m_nBarFlags = c.nBarFlags;
        cell.m_clrBar = cell.m_clrBarEnd = clrBar;
        CellCanvas canvas(20, 100);
        canvas.dc().FillSolidRect(&rc, clrGround);
        PBarPaint(cell, f.grid, canvas, rc);
        canvas.SaveBmp("gridcell_progressUpright_" + std::to_string(&c - cases) + ".bmp");
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.clr, canvas.At(p.pt.x, p.pt.y)) << c.szWhat << " at " << p.pt.x << "," << p.pt.y;
    }
}

// The visual style's chunks when its chunk size is 0 or below (one chunk over the whole inner
// bar) or its space size is below 0 (chunks side by side), for a bar half way along a 100 x 20
// cell: the inner bar is 3 to 47, the chunks are clipped to the cell less 3 pixels.
TEST(GridCellProgressBarLook, ChunkSizesNotPositiveTable)
{
    PBarFixture f;
    ASSERT_TRUE(f.Open());
    struct Case
    {
        const char* szWhat;
        int nChunk, nSpace;
        std::vector<RECT> chunks;
    };
    const Case cases[] = {
        {"chunk 0: one chunk", 0, 2, {{3, 3, 47, 17}}},
        {"chunk -3: one chunk", -3, 2, {{3, 3, 47, 17}}},
        {"chunk 6, space -2: side by side",
         6,
         -2,
         {{3, 3, 9, 17}, {9, 3, 15, 17}, {15, 3, 21, 17}, {21, 3, 27, 17}, {27, 3, 33, 17}, {33, 3, 39, 17},
          {39, 3, 45, 17}, {45, 3, 51, 17}}},
    };
    const RECT rc = {0, 0, 100, 20}, rcClip = {3, 3, 97, 17};
    for (const Case& c : cases)
    {
        FakeVisualStyles styles;
        styles.SetMetric(3, 2411, c.nChunk);
        styles.SetMetric(3, 2412, c.nSpace);
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nPos = 50;
        CellCanvas canvas(100, 20);
        PBarPaint(cell, f.grid, canvas, rc);
        const std::vector<FakeThemeDraw>& draws = FakeVisualStyles::Draws();
        ASSERT_EQ(c.chunks.size() + 1, draws.size()) << c.szWhat;
        EXPECT_EQ(1, draws[0].part) << c.szWhat;
        for (size_t i = 0; i < c.chunks.size(); ++i)
        {
            EXPECT_EQ(3, draws[i + 1].part) << c.szWhat << " " << i;
            EXPECT_EQ(CRect(c.chunks[i]), CRect(draws[i + 1].rc)) << c.szWhat << " " << i;
            EXPECT_EQ(CRect(rcClip), CRect(draws[i + 1].clip)) << c.szWhat << " " << i;
        }
    }
}

// An upright bar half way up a 40 x 100 cell with text mode 2, centred: red where the text lies
// beside the bar, blue where it lies over the bar's fill (1 to 39 across, 51 to 98 up the cell).
TEST(GridCellProgressBarLook, TextOverAnUprightBar)
{
    PBarFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrBar = RGB(10, 200, 30), clrBeside = RGB(200, 0, 0), clrOver = RGB(0, 0, 200);
    const RECT rc = {0, 0, 40, 100};
    CExtGridCellProgress cell;
    cell.ModifyStyle(0x3, 0);
    cell.ModifyStyleEx(0, 0x80);
    cell.m_nPos = 50;
    cell.m_nBarFlags = 1;
    cell.m_clrBar = cell.m_clrBarEnd = clrBar;
    cell.m_clrText = clrBeside;
    cell.m_clrTextOverBar = clrOver;
    CExtGridCellProgress barOnly;
    barOnly.Assign(cell);
    barOnly.ModifyStyleEx(0, 0x80);
    cell.m_nTextMode = 2;
    CellCanvas painted(40, 100), expected(40, 100);
    PBarPaint(cell, f.grid, painted, rc);
    PBarPaint(barOnly, f.grid, expected, rc);
    HDC hdc = expected.dc().GetSafeHdc();
    ::SetBkMode(hdc, TRANSPARENT);
    const UINT nFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT rcText = {0, 2, 40, 98};
    ::SetTextColor(hdc, clrBeside);
    RichDrawTextAutoSz(hdc, "50%", &rcText, nFlags);
    const int nSaved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, 1, 51, 39, 98);
    ::SetTextColor(hdc, clrOver);
    rcText = {0, 2, 40, 98};
    RichDrawTextAutoSz(hdc, "50%", &rcText, nFlags);
    ::RestoreDC(hdc, nSaved);
    ASSERT_GT(expected.Count(clrBeside), 0) << "the text's upper part beside the bar";
    ASSERT_GT(expected.Count(clrOver), 0) << "the text's lower part over the bar";
    painted.SaveBmp("gridcell_progressUprightText.bmp");
    EXPECT_TRUE(painted.SameAs(expected));
    if (!painted.SameAs(expected))
        expected.SaveBmp("expected_gridcell_progressUprightText.bmp");
}
