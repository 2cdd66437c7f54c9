// The cell pickers of the colour picker control: the basic-colour hexagon chart (geometry,
// colours, highlights, a layout keeping colours), the grey, RGB and CMY mixers (highlight
// frames, tracking across columns, overlapping bars) and the new/reference comparison.
// Expected geometry is worked out by hand from the layout rules; pictures are painted into a
// canvas of known background.
#include <CExtColorCtrl.h>
#include <ExtColor.h>

#include <set>

#include "ColorsTestSupport.h"

using colortest::Canvas;

namespace {

const COLORREF kCellsWhite = RGB(255, 255, 255);

struct CellsVertexRow
{
    const char* strName;
    int W, H, nCell;
    POINT pts[6];
};

// The bounding box of changed pixels between two equally sized canvases.
struct CellsDiff
{
    int nChanged = 0;
    std::vector<POINT> pts;
};

CellsDiff DiffCanvases(const Canvas& a, const Canvas& b)
{
    CellsDiff d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                ++d.nChanged;
                d.pts.push_back(POINT{x, y});
            }
    return d;
}

bool CellsInBox(const POINT& pt, const RECT& rc)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Rows at which column x of the canvas is black.
std::set<int> BlackRows(const Canvas& c, int x)
{
    std::set<int> rows;
    for (int y = 0; y < c.Height(); ++y)
        if (c.Pixel(x, y) == RGB(0, 0, 0))
            rows.insert(y);
    return rows;
}

} // namespace

TEST(ColorChart, HexagonVerticesFollowTheSinglePrecisionRoundingRule)
{
    // s = min(W / 16, (H - 10) / 16) + 2, half h = s / 2, f = s * 0.57735026 * 0.5 in float,
    // y +- f rounded half away from zero, +1 below. 200 x 200: s = 13, centre (100, 82),
    // f = 3.7528: 78.247 -> 78, 85.753 -> 86 (+1). Grey-row white cell 127: size 26 at
    // x = (200 - 6 - 97 - 39) / 2 = 29, y0 = 200 - 13 - 5 = 182, f = 7.5056. 32 x 10: s = 2,
    // centre (16, (10 - 4 - 10) / 2 = -2), f = 0.577: -2.577 -> -3 (truncation would give -2).
    const CellsVertexRow rows[] = {
        {"centre 200x200", 200, 200, 0, {{94, 78}, {100, 76}, {106, 78}, {106, 87}, {100, 89}, {94, 87}}},
        {"grey-row white 200x200", 200, 200, 127,
         {{16, 174}, {29, 169}, {42, 174}, {42, 191}, {29, 196}, {16, 191}}},
        {"centre above the top 32x10", 32, 10, 0, {{15, -3}, {16, -3}, {17, -3}, {17, 0}, {16, 0}, {15, 0}}},
    };
    for (const CellsVertexRow& r : rows) {
        CExtColorCtrl::cell_based_data_t chart;
        chart.Layout(nullptr, nullptr, r.W, r.H, false);
        ASSERT_EQ(144u, chart.m_arrCells.size()) << r.strName;
        const CExtColorCtrl::cell_t& c = chart.m_arrCells[r.nCell];
        EXPECT_TRUE(c.m_bHexagon) << r.strName;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(r.pts[i].x, c.m_arrPts[i].x) << r.strName << " vertex " << i;
            EXPECT_EQ(r.pts[i].y, c.m_arrPts[i].y) << r.strName << " vertex " << i;
        }
    }
    // Every one of the 144 cells is a hexagon, and is hit as one: at 300 x 300 (s = 20,
    // half height 10, f = 5.77) the top-left corner of a cell's box lies 4 pixels above the
    // upper left vertex, outside the cell; its centre lies inside.
    CExtColorCtrl::cell_based_data_t chart;
    chart.Layout(nullptr, nullptr, 300, 300, false);
    ASSERT_EQ(144u, chart.m_arrCells.size());
    for (size_t i = 0; i < chart.m_arrCells.size(); ++i) {
        const CExtColorCtrl::cell_t& c = chart.m_arrCells[i];
        EXPECT_TRUE(c.m_bHexagon) << "cell " << i;
        const POINT ptTop = c.m_arrPts[1], ptBottom = c.m_arrPts[4];
        EXPECT_FALSE(c.HitTest(c.m_arrPts[0].x, ptTop.y)) << "box corner of cell " << i;
        EXPECT_TRUE(c.HitTest(ptTop.x, (ptTop.y + ptBottom.y) / 2)) << "centre of cell " << i;
    }
}

TEST(ColorChart, CellColoursRunFromWhiteThroughSixRingsToTheGreyRow)
{
    CExtColorCtrl::cell_based_data_t chart;
    chart.Layout(nullptr, nullptr, 300, 300, false);
    ASSERT_EQ(144u, chart.m_arrCells.size());
    // Cell 1 starts ring 1 right of the centre (hue 0, lightness 6/7 + 0.1); rings hold 6i
    // cells, so ring 6 starts with cell 1 + 6 + 12 + 18 + 24 + 30 = 91 (hue 0, lightness
    // 1/7 + 0.1) and ends with cell 126. Worked out in single precision: lightness 6/7 + 0.1
    // gives m2 = l + 1 - l = 1, m1 = 2l - 1 = 0.91428, so hue 0 is red m2 x 255 = 255 and green,
    // blue m1 x 255 = 233.14; lightness 1/7 + 0.1 gives m2 = 2l = 0.48571 (123.86), m1 = 0.
    struct Row { int nCell; COLORREF clr; };
    const Row rows[] = {
        {0, kCellsWhite},
        {1, RGB(255, 233, 233)},
        {91, RGB(123, 0, 0)},
        {127, kCellsWhite},
        {128, RGB(240, 240, 240)},
        {135, RGB(135, 135, 135)},
        {142, RGB(30, 30, 30)},
        {143, RGB(0, 0, 0)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, chart.m_arrCells[r.nCell].m_clr) << "cell " << r.nCell;
    // Cell 2 is one step (-0.5 s, 0.866 s) = (-10, 17) on from cell 1 at (170, 125):
    // atan2(17, 10) = 59.5 degrees, truncated to 59: green rises m1 + (m2 - m1) x 59 / 60 =
    // 0.99857 (254.64), red stays m2, blue m1.
    EXPECT_EQ(RGB(255, 254, 233), chart.m_arrCells[2].m_clr);
    // Cells above the centre have negative angles, truncated toward zero (not down). Cell 6
    // closes ring 1 at (160, 108): atan2(-17, 10) = -59.53 -> -59; blue is the channel at
    // -179 + 360 = 181, falling m1 + (m2 - m1) x 59 / 60 = 0.99857 (254.64); hue -60 would
    // give m2 (255). Cell 18 closes ring 2 at (180, 108), lightness 5/7 + 0.1 (m2 = 1,
    // m1 = 0.62857, 160.29): atan2(-17, 30) = -29.54 -> -29, blue at 211 is
    // m1 + (m2 - m1) x 29 / 60 = 0.80810 (206.06); hue -30 would give 207.
    struct Above { int nCell; COLORREF clr; };
    const Above above[] = {{6, RGB(255, 233, 254)}, {18, RGB(255, 160, 206)}};
    for (const Above& a : above)
        EXPECT_EQ(a.clr, chart.m_arrCells[a.nCell].m_clr) << "cell " << a.nCell << std::hex << ": "
                                                          << chart.m_arrCells[a.nCell].m_clr;
}

TEST(ColorChart, WhiteHighlightsTheCentreAndTheLargeWhiteCellOnly)
{
    // 200 x 200: the centre cell spans (94..106, 76..89), cell 127 (16..42, 169..196);
    // a highlight frames the cell within 3 pixels around it.
    const RECT rcCentre = {91, 73, 110, 93};
    const RECT rcGreyWhite = {13, 166, 46, 200};
    auto paint = [](Canvas& c, COLORREF clr) {
        CExtColorCtrl::cell_based_data_t chart;
        chart.Layout(nullptr, nullptr, 200, 200, false);
        chart.SetColor(clr);
        chart.Paint(c.DC(), nullptr);
    };
    Canvas plain1(200, 200), plain2(200, 200), white(200, 200);
    paint(plain1, RGB(1, 2, 3));
    paint(plain2, RGB(250, 1, 1));
    paint(white, kCellsWhite);
    white.Save("colors_chart_white.bmp");
    plain1.Save("colors_chart_plain.bmp");
    // Colours no cell carries: no highlight, so the two pictures are the same, and no white
    // ring surrounds any cell: white shows only within the two white cells' vertex boxes
    // (a ring's white band runs just outside them, at x 93 and 15 on row 82 and 182).
    EXPECT_EQ(0, DiffCanvases(plain1, plain2).nChanged);
    const RECT rcCentreInside = {94, 76, 107, 90};
    const RECT rcGreyWhiteInside = {16, 169, 43, 197};
    auto whiteOutside = [&](const Canvas& c) {
        int n = 0;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Pixel(x, y) == kCellsWhite && !CellsInBox(POINT{x, y}, rcCentreInside) &&
                    !CellsInBox(POINT{x, y}, rcGreyWhiteInside))
                    ++n;
        return n;
    };
    EXPECT_EQ(0, whiteOutside(plain1));
    EXPECT_EQ(0, whiteOutside(plain2));
    EXPECT_GT(whiteOutside(white), 0) << "the rings of a match are white outside the cells";
    const CellsDiff d = DiffCanvases(plain1, white);
    int nCentre = 0, nGrey = 0;
    for (const POINT& pt : d.pts) {
        const bool bCentre = CellsInBox(pt, rcCentre);
        const bool bGrey = CellsInBox(pt, rcGreyWhite);
        EXPECT_TRUE(bCentre || bGrey) << "changed pixel (" << pt.x << ", " << pt.y << ")";
        nCentre += bCentre ? 1 : 0;
        nGrey += bGrey ? 1 : 0;
    }
    EXPECT_GT(nCentre, 0);
    EXPECT_GT(nGrey, 0);
    // The cells themselves stay white inside their frames.
    EXPECT_EQ(kCellsWhite, white.Pixel(100, 82));
    EXPECT_EQ(kCellsWhite, white.Pixel(29, 182));

    // Two more white cells in the grey row after the large white cell (cells 135 and 140):
    // the first two matches in cell order are highlighted, a third and fourth are not, so the
    // pictures with those cells white still differ only around the centre and cell 127.
    auto paintMore = [](Canvas& c, COLORREF clr) {
        CExtColorCtrl::cell_based_data_t chart;
        chart.Layout(nullptr, nullptr, 200, 200, false);
        chart.m_arrCells[135].m_clr = kCellsWhite;
        chart.m_arrCells[140].m_clr = kCellsWhite;
        chart.SetColor(clr);
        chart.Paint(c.DC(), nullptr);
    };
    Canvas plainMore(200, 200), whiteMore(200, 200);
    paintMore(plainMore, RGB(1, 2, 3));
    paintMore(whiteMore, kCellsWhite);
    const CellsDiff dMore = DiffCanvases(plainMore, whiteMore);
    EXPECT_EQ(d.nChanged, dMore.nChanged);
    for (const POINT& pt : dMore.pts)
        EXPECT_TRUE(CellsInBox(pt, rcCentre) || CellsInBox(pt, rcGreyWhite))
            << "third match: changed pixel (" << pt.x << ", " << pt.y << ")";
}

TEST(ColorChart, AHighlightedHexagonHasAWhiteBandBetweenTwoBlackOutlines)
{
    // 200 x 200: cell 1 (255, 233, 233) spans x 107..119 around (113, 82); its highlight
    // hexagon lies 2 pixels further out left and right (x 105..121). Along row 82 the outer
    // outline is black at 105 and 120, the 3-pixel white band (less the outline) at 106 and
    // 119, the cell's own black outline at 107 and 118, and the cell colour between.
    const COLORREF B = RGB(0, 0, 0), Wh = kCellsWhite, C = RGB(255, 233, 233);
    const COLORREF arrRow[] = {B, Wh, B, C, C, C, C, C, C, C, C, C, C, B, Wh, B};
    CExtColorCtrl::cell_based_data_t chart;
    Canvas c(200, 200);
    chart.Layout(nullptr, nullptr, 200, 200, false);
    ASSERT_EQ(C, chart.m_arrCells[1].m_clr);
    chart.SetColor(C);
    chart.Paint(c.DC(), nullptr);
    c.Save("colors_chart_cell1.bmp");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(arrRow[i], c.Pixel(105 + i, 82)) << "x " << 105 + i;
}

TEST(ColorChart, ALayoutKeepingColoursMovesTheCellsOnly)
{
    CExtColorCtrl::cell_based_data_t chart;
    chart.Layout(nullptr, nullptr, 300, 300, false);
    const COLORREF clrMine = RGB(9, 8, 7);
    chart.m_arrCells[5].m_clr = clrMine;
    std::vector<COLORREF> before;
    for (const auto& c : chart.m_arrCells)
        before.push_back(c.m_clr);
    // 200 x 250: s = 14, centre (100, 106), top vertex (100, 99).
    chart.Layout(nullptr, nullptr, 200, 250, true);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i], chart.m_arrCells[i].m_clr) << "cell " << i;
    EXPECT_EQ(100, chart.m_arrCells[0].m_arrPts[1].x);
    EXPECT_EQ(99, chart.m_arrCells[0].m_arrPts[1].y);
    chart.Layout(nullptr, nullptr, 200, 250, false);
    EXPECT_NE(clrMine, chart.m_arrCells[5].m_clr);
}

TEST(ColorMixers, HighlightFramesMarkTheLevelsOfTheColour)
{
    // 300 x 532: bars 2 pixels high at top 2i + 10, columns 80 wide starting at x 10, 110
    // and 210 (the grey mixer has the middle one). A highlight's outer black frame lies 3
    // pixels around the bar: at x = left - 3 from row 2i + 7 to 2i + 14.
    struct Row { const char* strName; int nMode; COLORREF clr; int arrLevels[3]; };
    const Row rows[] = {
        {"grey 128", CExtColorCtrl::MODE_GRAYSCALE_MIXER, RGB(128, 128, 128), {-1, 128, -2}},
        {"not a grey", CExtColorCtrl::MODE_GRAYSCALE_MIXER, RGB(128, 128, 129), {-1, -1, -2}},
        {"rgb", CExtColorCtrl::MODE_RGB_MIXER, RGB(10, 200, 255), {10, 200, 255}},
        {"cmy", CExtColorCtrl::MODE_CMY_MIXER, RGB(10, 200, 255), {245, 55, 0}},
    };
    const int arrLeft[3] = {10, 110, 210};
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
        Canvas c(300, 532);
        p->Layout(c.DC(), nullptr, 300, 532, false);
        p->SetColor(r.clr);
        p->Paint(c.DC(), nullptr);
        for (int k = 0; k < 3; ++k) {
            if (r.arrLevels[k] == -2)
                continue;
            std::set<int> expected;
            if (r.arrLevels[k] >= 0)
                for (int y = 2 * r.arrLevels[k] + 7; y < 2 * r.arrLevels[k] + 15; ++y)
                    expected.insert(y);
            EXPECT_EQ(expected, BlackRows(c, arrLeft[k] - 3)) << r.strName << " column " << k;
            if (r.arrLevels[k] < 0)
                continue;
            // Inside the outer black frame a white ring 1 pixel wide, then a black one around
            // the bar (rows top and top + 1): column left - 2 white from top - 2 to top + 3,
            // column left - 1 white at top - 2 and top + 3 and black between; along the
            // middle of the bar the rows top - 3 black, top - 2 white, top - 1 black, and
            // below it top + 2 black, top + 3 white, top + 4 black.
            const int nTop = 2 * r.arrLevels[k] + 10, nLeft = arrLeft[k], xMid = nLeft + 40;
            struct Probe { int x, y; COLORREF clr; };
            const COLORREF B = RGB(0, 0, 0), Wh = RGB(255, 255, 255);
            const Probe probes[] = {
                {nLeft - 2, nTop - 2, Wh}, {nLeft - 2, nTop, Wh},     {nLeft - 2, nTop + 3, Wh},
                {nLeft - 1, nTop - 2, Wh}, {nLeft - 1, nTop - 1, B},  {nLeft - 1, nTop + 2, B},
                {nLeft - 1, nTop + 3, Wh}, {xMid, nTop - 3, B},       {xMid, nTop - 2, Wh},
                {xMid, nTop - 1, B},       {xMid, nTop + 2, B},       {xMid, nTop + 3, Wh},
                {xMid, nTop + 4, B},       {nLeft + 80, nTop, B},     {nLeft + 81, nTop, Wh},
                {nLeft + 82, nTop, B},
            };
            for (const Probe& pr : probes)
                EXPECT_EQ(pr.clr, c.Pixel(pr.x, pr.y))
                    << r.strName << " column " << k << " at (" << pr.x << ", " << pr.y << ")";
        }
        if (r.nMode == CExtColorCtrl::MODE_RGB_MIXER)
            c.Save("colors_rgb_mixer.bmp");
    }
}

TEST(ColorMixers, TrackingSetsOneChannelPerColumnAndKeepsTheOthers)
{
    // 300 x 532: bar i of a column covers rows 2i + 10 and 2i + 11.
    struct Step { bool bDown; int x, y; COLORREF clr; };
    struct Row { const char* strName; int nMode; COLORREF clrStart; std::vector<Step> steps; };
    const Row rows[] = {
        {"rgb: red, then into green, above the bars, then blue", CExtColorCtrl::MODE_RGB_MIXER, RGB(0, 0, 0),
         {{true, 20, 210, RGB(100, 0, 0)},
          {false, 150, 110, RGB(100, 50, 0)},
          {false, 150, 5, RGB(100, 50, 0)},
          {false, 250, 25, RGB(100, 50, 7)}}},
        {"cmy: cyan, then magenta", CExtColorCtrl::MODE_CMY_MIXER, RGB(255, 255, 255),
         {{true, 20, 210, RGB(155, 255, 255)}, {false, 150, 111, RGB(155, 205, 255)}}},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
        p->Layout(nullptr, nullptr, 300, 532, false);
        p->SetColor(r.clrStart);
        for (const Step& s : r.steps) {
            if (s.bDown)
                p->OnButtonDown(0, s.x, s.y);
            else
                p->OnTrack(MK_LBUTTON, s.x, s.y);
            EXPECT_EQ(s.clr, p->m_clr) << r.strName << " at (" << s.x << ", " << s.y << ")";
        }
        p->OnButtonUp(0, 0, 0);
        p->OnTrack(MK_LBUTTON, 20, 20);
        EXPECT_EQ(r.steps.back().clr, p->m_clr) << r.strName << ": no tracking after the release";
    }
}

TEST(ColorMixers, BelowFiveHundredThirtyTwoPixelsOverlappingBarsGoToTheLowerLevel)
{
    // Height 276: bars 2 high at top i + 10, so row 111 lies in bars 100 and 101.
    // Height 532: bars at 2i + 10, no overlap.
    struct Row { int H, y, nLevel; };
    const Row rows[] = {{276, 111, 100}, {276, 10, 0}, {532, 211, 100}, {532, 212, 101}};
    for (const Row& r : rows) {
        CExtColorCtrl::rgb_mixer_data_t mixer;
        mixer.Layout(nullptr, nullptr, 300, r.H, false);
        mixer.SetColor(RGB(0, 0, 0));
        mixer.OnButtonDown(0, 20, r.y);
        EXPECT_EQ(RGB(r.nLevel, 0, 0), mixer.m_clr) << "height " << r.H << " row " << r.y;
    }
}

TEST(ColorComparison, NewAboveReferenceBelowAndAClickBelowTakesTheReference)
{
    const COLORREF clrNew = RGB(200, 10, 10), clrRef = RGB(10, 10, 200), clrLater = RGB(10, 150, 10);
    const COLORREF clrBack = RGB(1, 1, 1);
    CExtColorCtrl::diff_data_t diff;
    diff.Layout(nullptr, nullptr, 40, 41, false);
    diff.SetRefColor(clrRef);
    diff.SetColor(clrNew);
    struct Probe { int y; COLORREF clr; };
    auto check = [&](const char* strWhen, std::initializer_list<Probe> probes) {
        Canvas c(40, 41, clrBack);
        diff.Paint(c.DC(), nullptr);
        for (const Probe& p : probes)
            EXPECT_EQ(p.clr, c.Pixel(20, p.y)) << strWhen << " row " << p.y;
    };
    // Halves of 41 / 2 = 20 rows; the last row stays unpainted.
    check("first", {{0, clrNew}, {19, clrNew}, {20, clrRef}, {39, clrRef}, {40, clrBack}});
    // A new reference shows with the next colour, not by itself.
    diff.SetRefColor(clrLater);
    check("reference only", {{5, clrNew}, {30, clrRef}});
    diff.SetColor(clrNew);
    check("after the colour", {{5, clrNew}, {30, clrLater}});
    diff.OnButtonDown(0, 5, 30);
    EXPECT_EQ(clrLater, diff.m_clr);
    diff.OnButtonUp(0, 5, 30);
    check("after the click", {{5, clrLater}, {30, clrLater}});
}

TEST(ColorCells, ReleasingTheCachesMidDragEndsTheDrag)
{
    // A press takes the cell under the mouse; after ReleaseCache a move over another cell
    // changes nothing, while without it the move takes that cell. Points by hand: the chart
    // at 300 x 300 has the centre (white) at (150, 125) and cell 1 (255, 233, 233) at
    // (170, 125); the 300 x 532 mixers have bar i at rows 2i + 10 and columns from x 10, 110.
    struct Row {
        const char* strName;
        int nMode;
        int H;
        POINT ptDown, ptMove;
        COLORREF clrDown, clrMoved;
    };
    const Row rows[] = {
        {"chart", CExtColorCtrl::MODE_BASIC, 300, {150, 125}, {170, 125}, RGB(255, 255, 255), RGB(255, 233, 233)},
        {"grey mixer", CExtColorCtrl::MODE_GRAYSCALE_MIXER, 532, {150, 30}, {150, 210}, RGB(10, 10, 10),
         RGB(100, 100, 100)},
        {"rgb mixer", CExtColorCtrl::MODE_RGB_MIXER, 532, {20, 30}, {150, 210}, RGB(10, 0, 0), RGB(10, 100, 0)},
    };
    for (const Row& r : rows) {
        for (bool bRelease : {false, true}) {
            CExtColorCtrl ctrl;
            CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
            p->Layout(nullptr, nullptr, 300, r.H, false);
            p->SetColor(RGB(0, 0, 0));
            p->OnButtonDown(0, r.ptDown.x, r.ptDown.y);
            ASSERT_EQ(r.clrDown, p->m_clr) << r.strName;
            if (bRelease)
                p->ReleaseCache();
            p->Layout(nullptr, nullptr, 300, r.H, false);
            p->OnTrack(MK_LBUTTON, r.ptMove.x, r.ptMove.y);
            EXPECT_EQ(bRelease ? r.clrDown : r.clrMoved, p->m_clr) << r.strName << (bRelease ? " released" : " kept");
        }
    }
}

TEST(ColorComparison, HueLightnessAndSaturationShowAsTheNewColourAtOnce)
{
    // The HLS of pure red (0, 0.5, 1) and of a dark green (1/3, 0.25, 1: m2 = 0.5, green
    // 127.5 -> 127) replace the new colour's half of the picture without another layout.
    struct Row { double h, l, s; COLORREF clr; };
    const Row rows[] = {{0.0, 0.5, 1.0, RGB(255, 0, 0)}, {1.0 / 3.0, 0.25, 1.0, RGB(0, 127, 0)}};
    CExtColorCtrl::diff_data_t diff;
    diff.Layout(nullptr, nullptr, 40, 40, false);
    diff.SetRefColor(RGB(10, 10, 200));
    diff.SetColor(RGB(1, 2, 3));
    for (const Row& r : rows) {
        diff.SetHLS(r.h, r.l, r.s);
        Canvas c(40, 40, RGB(1, 1, 1));
        diff.Paint(c.DC(), nullptr);
        EXPECT_EQ(r.clr, c.Pixel(20, 5)) << r.h << " " << std::hex << c.Pixel(20, 5);
        EXPECT_EQ(RGB(10, 10, 200), c.Pixel(20, 30)) << r.h;
    }
}
