// Shared painting functions: gradients (the system call and the band fallback), dotted
// lines, frames without corners, edge stripes, check and shadowed marks, the checker
// pattern, run-time icons, text measuring, monitor geometry and clamping, and the
// shaded ellipse; pixels read back from 32-bit surfaces.
#include "ExtPaintShared.h"

#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtRichDrawText.h"
#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Art = std::vector<std::string>;

// Replaces the holder's GradientFill entry for the life of the scope.
struct GradientFillScope
{
    // The holder's pointer is saved in the initialiser list, before the body overwrites it. The
    // scope has to be declared before the paint call: with nullptr in the entry FillGradientRect
    // draws its own bands, with a function there it calls that function.
    explicit GradientFillScope(FARPROC pfn) : saved(g_PaintManagerHolder.m_pfnGradientFill)
    {
        g_PaintManagerHolder.m_pfnGradientFill = pfn;
    }
    ~GradientFillScope() { g_PaintManagerHolder.m_pfnGradientFill = saved; }
    FARPROC saved;
};

// The destructor sets the override to 0 and does not restore an earlier value, so an inner scope
// would also end the override of an outer one. The tests hold one at a time.
struct ScreenDepthScope
{
    explicit ScreenDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepthScope() { OverrideScreenColorDepth(0); }
};

// Like ScreenDepthScope this resets to a fixed value, so it must not be nested. Queries made
// before its declaration still use the monitor functions.
struct MonitorMissingScope
{
    MonitorMissingScope() { OverrideMonitorFunctionsMissing(true); }
    ~MonitorMissingScope() { OverrideMonitorFunctionsMissing(false); }
};

// Reads cx pixels from column 0, left to right, so an expected list matches the screen order.
// Passing the full surface width also checks the pixels beside the painted rectangle.
std::vector<COLORREF> Row(PixelCanvas& s, int y, int cx)
{
    std::vector<COLORREF> v;
    for (int x = 0; x < cx; ++x)
        v.push_back(s.At(x, y));
    return v;
}

// Reads from the top row downwards. A gradient that runs upwards therefore appears in reverse,
// with its first colour last.
std::vector<COLORREF> Column(PixelCanvas& s, int x, int cy)
{
    std::vector<COLORREF> v;
    for (int y = 0; y < cy; ++y)
        v.push_back(s.At(x, y));
    return v;
}

// What the counting GradientFill saw.
struct GradientCall
{
    // The initialisers matter: assigning a fresh GradientCall() is how the test clears the record
    // between cases.
    int nCalls = 0;
    TRIVERTEX v[2] = {};
    ULONG nMode = 0;
} g_gradientCall;

// The signature and calling convention must match GradientFill, because the function is called
// through a FARPROC and the compiler cannot check the cast. A plain function pointer carries no
// context, so the results go to the global g_gradientCall.
BOOL WINAPI RecordingGradientFill(HDC, PTRIVERTEX pVert, ULONG nVert, PVOID, ULONG, ULONG nMode)
{
    ++g_gradientCall.nCalls;
    // The record has room for two vertices, so another count is not copied. The vertices would
    // then stay zero and the coordinate checks would fail.
    if (nVert == 2) {
        g_gradientCall.v[0] = pVert[0];
        g_gradientCall.v[1] = pVert[1];
    }
    g_gradientCall.nMode = nMode;
    // Reports success to the caller although nothing is painted.
    return TRUE;
}

// A and B divide evenly by ten: one tenth of the way is a step of (-20, -10, +25), so the ten-band
// test needs no rounding. Thirds do not divide evenly, which brings the rounding down into the
// other tests.
const COLORREF A = RGB(200, 100, 0);
const COLORREF B = RGB(0, 0, 250);

} // namespace

TEST(PaintSharedGradient, BandFallbackHorizontalLimitsStepsToTheWidth)
{
    GradientFillScope noSystem(nullptr);
    // One pixel larger than the painted rectangle on each side, so a band that runs over any edge
    // hits a white pixel that is checked.
    PixelCanvas s(12, 3);
    // Width 10 with 100 steps: ten one-pixel bands, band i = ((10-i)A + iB)/10.
    FillGradientRect(s.dc(), CRect(1, 1, 11, 2), A, B, false, 100);
    const std::vector<COLORREF> expected = {
        RGB(255, 255, 255), RGB(200, 100, 0), RGB(180, 90, 25), RGB(160, 80, 50),
        RGB(140, 70, 75),   RGB(120, 60, 100), RGB(100, 50, 125), RGB(80, 40, 150),
        RGB(60, 30, 175),   RGB(40, 20, 200), RGB(20, 10, 225),  RGB(255, 255, 255)};
    EXPECT_EQ(expected, Row(s, 1, 12));
    // Rows outside the rectangle are untouched; band 0 is exactly A, the last is not B.
    EXPECT_EQ(RGB(255, 255, 255), s.At(5, 0));
    EXPECT_EQ(RGB(255, 255, 255), s.At(5, 2));
    // The last band is i = 9, RGB(20, 10, 225). B would need i = 10, which is never drawn.
    EXPECT_NE(B, s.At(10, 1));

    // Three steps over ten pixels: bands [0,1), [1,4), [4,10), a third and two thirds of
    // the way from A to B (rounded down).
    PixelCanvas t(10, 1);
    FillGradientRect(t.dc(), CRect(0, 0, 10, 1), A, B, false, 3);
    // Worked per channel: m1 is (2*200/3, 2*100/3, 250/3) = (133, 66, 83), and m2 is (200/3,
    // 100/3, 2*250/3) = (66, 33, 166), each with the fraction dropped.
    const COLORREF m1 = RGB(133, 66, 83), m2 = RGB(66, 33, 166);
    EXPECT_EQ(std::vector<COLORREF>({A, m1, m1, m1, m2, m2, m2, m2, m2, m2}), Row(t, 0, 10));
}

TEST(PaintSharedGradient, BandFallbackVerticalRunsUpwardFromColourA)
{
    GradientFillScope noSystem(nullptr);
    // Two columns wide so that the second column shows each band spanning the full width, not just
    // its first pixel.
    PixelCanvas s(2, 6);
    FillGradientRect(s.dc(), CRect(0, 0, 2, 6), A, B, true, 3);
    // Band 0 is the bottom row; band 1 the two rows above; the last band reaches the top.
    const COLORREF m1 = RGB(133, 66, 83), m2 = RGB(66, 33, 166);
    EXPECT_EQ(std::vector<COLORREF>({m2, m2, m2, m1, m1, A}), Column(s, 0, 6));
    EXPECT_EQ(std::vector<COLORREF>({m2, m2, m2, m1, m1, A}), Column(s, 1, 6));
}

TEST(PaintSharedGradient, PaletteDisplaysKeepBandsAtLeastFourPixelsWide)
{
    GradientFillScope noSystem(nullptr);
    // Must be in force before FillGradientRect runs, as the band count depends on the reported
    // depth. The canvas itself is still a 32-bit surface, so the colours read back are exact.
    ScreenDepthScope palette(8);
    PixelCanvas s(10, 1);
    FillGradientRect(s.dc(), CRect(0, 0, 10, 1), A, B, false, 10);
    // Ten steps over ten pixels become 10 / 4 = 2 bands: [0,1) and [1,10).
    const COLORREF m = RGB(100, 50, 125);   // half way from A to B
    EXPECT_EQ(std::vector<COLORREF>({A, m, m, m, m, m, m, m, m, m}), Row(s, 0, 10));

    // Fewer than four pixels: no band at all.
    PixelCanvas t(3, 1);
    // 3 / 4 is 0 in integer division, so the band count drops to zero and the surface keeps its
    // white.
    FillGradientRect(t.dc(), CRect(0, 0, 3, 1), A, B, false, 10);
    EXPECT_EQ(std::vector<COLORREF>(3, RGB(255, 255, 255)), Row(t, 0, 3));
}

TEST(PaintSharedGradient, EmptyRectangleDrawsNothing)
{
    GradientFillScope noSystem(nullptr);
    PixelCanvas s(4, 4);
    // The first rectangle has no width (left and right are both 2). The second is inverted, with
    // top 3 and bottom 1, so its height is negative. Neither may reach a division by the extent or
    // paint a pixel.
    FillGradientRect(s.dc(), CRect(2, 2, 2, 4), A, B, false, 10);
    FillGradientRect(s.dc(), CRect(0, 3, 4, 1), A, B, true, 10);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::vector<COLORREF>(4, RGB(255, 255, 255)), Row(s, y, 4));
}

TEST(PaintSharedGradient, SystemGradientFillGetsOneCallWithTheVertices)
{
    // The rest of the test presumes this flag. ASSERT ends the test here if it is missing, so the
    // cause is not hidden behind a wrong call count.
    ASSERT_TRUE(g_PaintManagerHolder.IsOsFlag1(0x20));
    GradientFillScope recording(reinterpret_cast<FARPROC>(&RecordingGradientFill));
    PixelCanvas s(4, 4);
    struct Case { bool vertical; COLORREF first, second; ULONG mode; };
    // The first vertex is the top-left corner. A vertical gradient has colour A at the bottom, as
    // in the band fallback, so there B has to go into the first vertex and A into the second.
    const Case cases[] = {{false, A, B, GRADIENT_FILL_RECT_H}, {true, B, A, GRADIENT_FILL_RECT_V}};
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the second one would count two calls and could pass on
        // the vertices of the first.
        g_gradientCall = GradientCall();
        // The rectangle may exceed the 4 x 4 canvas because the recorder only notes the numbers.
        // Four different coordinates make a swapped field visible.
        FillGradientRect(s.dc(), CRect(1, 2, 30, 40), A, B, c.vertical, 3);
        EXPECT_EQ(1, g_gradientCall.nCalls);
        EXPECT_EQ(c.mode, g_gradientCall.nMode);
        const TRIVERTEX& v0 = g_gradientCall.v[0];
        const TRIVERTEX& v1 = g_gradientCall.v[1];
        EXPECT_EQ(1, v0.x);
        EXPECT_EQ(2, v0.y);
        EXPECT_EQ(30, v1.x);
        EXPECT_EQ(40, v1.y);
        // TRIVERTEX channels are 16 bits wide with the 8-bit value in the high byte: 200 becomes
        // 200 << 8 = 51200.
        EXPECT_EQ(GetRValue(c.first) << 8, v0.Red);
        EXPECT_EQ(GetGValue(c.first) << 8, v0.Green);
        EXPECT_EQ(GetBValue(c.first) << 8, v0.Blue);
        EXPECT_EQ(0, v0.Alpha);
        EXPECT_EQ(GetRValue(c.second) << 8, v1.Red);
        EXPECT_EQ(GetGValue(c.second) << 8, v1.Green);
        EXPECT_EQ(GetBValue(c.second) << 8, v1.Blue);
    }
    // Nothing else was drawn.
    EXPECT_EQ(RGB(255, 255, 255), s.At(2, 3));
}

TEST(PaintSharedGradient, TwoPartGradientSplitsAtTheFraction)
{
    GradientFillScope noSystem(nullptr);
    const COLORREF c1 = RGB(0, 0, 0), c2 = RGB(200, 100, 40), c3 = RGB(40, 200, 0);
    PixelCanvas s(8, 1);
    // The last two arguments are the split as numerator and denominator: 8 * 1 / 2 puts c2 at
    // column 4. Each half has four one-pixel bands, with steps of (+50, +25, +10) and then (-40,
    // +25, -10). Column 7 holds three quarters of the second part, so c3 itself does not appear.
    FillTwoPartGradient(s.dc(), CRect(0, 0, 8, 1), c1, c2, c3, false, 1, 2);
    // Quarter steps from c1 to c2 over the first half, from c2 to c3 over the second.
    EXPECT_EQ(std::vector<COLORREF>({c1, RGB(50, 25, 10), RGB(100, 50, 20), RGB(150, 75, 30),
                                     c2, RGB(160, 125, 30), RGB(120, 150, 20), RGB(80, 175, 10)}),
              Row(s, 0, 8));
    // Vertically: colour 2 at the split, colour 3 at the bottom row.
    PixelCanvas t(1, 8);
    // Each part runs upwards from its lower colour, so here c3 is exact in row 7 and c2 in row 3,
    // while c1 is the colour that is not reached: the top row is already a quarter of the way to
    // c2.
    FillTwoPartGradient(t.dc(), CRect(0, 0, 1, 8), c1, c2, c3, true, 1, 2);
    EXPECT_EQ(std::vector<COLORREF>({RGB(50, 25, 10), RGB(100, 50, 20), RGB(150, 75, 30), c2,
                                     RGB(160, 125, 30), RGB(120, 150, 20), RGB(80, 175, 10), c3}),
              Column(t, 0, 8));
    // A split at 1/4 of the width.
    PixelCanvas u(8, 1);
    // 8 * 1 / 4 moves the split to column 2, so that is where the second part begins with exactly
    // c2.
    FillTwoPartGradient(u.dc(), CRect(0, 0, 8, 1), c1, c2, c3, false, 1, 4);
    EXPECT_EQ(c1, u.At(0, 0));
    EXPECT_EQ(c2, u.At(2, 0));
}

TEST(PaintSharedLines, DottedLinesSetEvenCoordinatesBelowTheEnd)
{
    const COLORREF K = RGB(10, 20, 30), W = RGB(255, 255, 255);
    struct Case { int from, to; const char* expected; };
    // The dots follow the even absolute coordinates, not the start of the line, so adjoining lines
    // stay in step. From 3 to 10 gives 4, 6 and 8: 3 is odd and the end is excluded. An empty
    // range draws nothing, and a negative start is clipped by the surface without shifting the
    // dots.
    const Case cases[] = {
        {3, 10, "....K.K.K.."},
        {2, 9, "..K.K.K.K.."},
        {0, 11, "K.K.K.K.K.K"},
        {5, 5, "..........."},
        {-3, 3, "K.K........"},
    };
    for (const Case& c : cases) {
        // One surface is a single row and the other a single column of the same length, so one
        // expected string serves both directions.
        PixelCanvas h(11, 1), v(1, 11);
        DrawDottedLineHorz(h.dc(), c.from, c.to, 0, K);
        DrawDottedLineVert(v.dc(), 0, c.from, c.to, K);
        Art artV = v.Art({{'K', K}, {'.', W}});
        std::string column;
        // The vertical art has one character per row. Joining the rows gives a string that can be
        // compared with the horizontal one.
        for (const std::string& r : artV)
            column += r;
        EXPECT_EQ(Art({c.expected}), h.Art({{'K', K}, {'.', W}})) << c.from << ".." << c.to;
        EXPECT_EQ(c.expected, column) << c.from << ".." << c.to;
    }
}

TEST(PaintSharedLines, Frame3dWithoutCorners)
{
    const COLORREF L = RGB(250, 250, 0), D = RGB(0, 0, 128), W = RGB(255, 255, 255);
    PixelCanvas s(7, 6);
    // This overload takes position and size: x 1 with width 5 covers columns 1 to 5, y 1 with
    // height 4 covers rows 1 to 4. The first colour goes to the top and left, the second to the
    // right and bottom, and the four corner pixels keep the background.
    Draw3dRectNoCorners(s.dc(), 1, 1, 5, 4, L, D);
    EXPECT_EQ(Art({".......",
                   "..LLL..",
                   ".L...D.",
                   ".L...D.",
                   "..DDD..",
                   "......."}),
              s.Art({{'L', L}, {'D', D}, {'.', W}}));
    PixelCanvas t(7, 6);
    // The rectangle overload takes exclusive right and bottom edges, so 7 and 6 put the dark sides
    // in column 6 and row 5.
    Draw3dRectNoCorners(t.dc(), CRect(0, 0, 7, 6), L, D);
    EXPECT_EQ(Art({".LLLLL.",
                   "L.....D",
                   "L.....D",
                   "L.....D",
                   "L.....D",
                   ".DDDDD."}),
              t.Art({{'L', L}, {'D', D}, {'.', W}}));
    // The DC's background colour is left as it was.
    EXPECT_EQ(RGB(255, 255, 255), ::GetBkColor(t.dc().m_hDC));
}

TEST(PaintSharedLines, EdgeStripes)
{
    const COLORREF O = RGB(200, 0, 0), I = RGB(0, 200, 0), S = RGB(0, 0, 200),
                   W = RGB(255, 255, 255);
    struct Case { int edge; bool outerOnly; Art expected; };
    // The inner rectangle is 4 x 3 pixels within a one-pixel border. The stripe is one pixel thick
    // and is taken out of the inner rectangle on the named edge. With outerOnly set, the edge and
    // the other two colours have no effect and the outer colour covers everything. No art contains
    // '.', so an unpainted pixel fails the comparison.
    const Case cases[] = {
        {__EXT_STRIPE_TOP, false, {"OOOOOO", "OSSSSO", "OIIIIO", "OIIIIO", "OOOOOO"}},
        {__EXT_STRIPE_BOTTOM, false, {"OOOOOO", "OIIIIO", "OIIIIO", "OSSSSO", "OOOOOO"}},
        {__EXT_STRIPE_LEFT, false, {"OOOOOO", "OSIIIO", "OSIIIO", "OSIIIO", "OOOOOO"}},
        {__EXT_STRIPE_RIGHT, false, {"OOOOOO", "OIIISO", "OIIISO", "OIIISO", "OOOOOO"}},
        {__EXT_STRIPE_TOP, true, {"OOOOOO", "OOOOOO", "OOOOOO", "OOOOOO", "OOOOOO"}},
    };
    for (const Case& c : cases) {
        PixelCanvas s(6, 5);
        FillRectWithEdgeStripe(s.dc(), CRect(0, 0, 6, 5), CRect(1, 1, 5, 4), c.edge, c.outerOnly,
                               O, I, S);
        EXPECT_EQ(c.expected, s.Art({{'O', O}, {'I', I}, {'S', S}, {'.', W}})) << c.edge;
    }
}

TEST(PaintSharedMarks, CheckMarkPixelsAreExact)
{
    // Only C is passed in; the shadow K is its inverse per channel, 255 - 255 = 0 and 255 - 0 =
    // 255. The mid-grey background differs from both.
    const COLORREF G = RGB(128, 128, 128), C = RGB(255, 0, 0), K = RGB(0, 255, 255);
    PixelCanvas s(10, 10, G);
    // The point (2, 3) is the top-left of the mark's box, not a pixel of the mark. The shadow is
    // the same shape one row lower, visible only where the mark does not cover it: under the
    // mark's pixel at (8, 4), for example, the shadow shows at (8, 5).
    DrawCheckMarkPixels(s.dc(), 2, 3, C);
    EXPECT_EQ(Art({"..........",
                   "..........",
                   "..........",
                   "........C.",
                   ".......CC.",
                   "..C...CCK.",
                   "..CC.CCK..",
                   "..KCCCK...",
                   "...KCK....",
                   "....K....."}),
              s.Art({{'C', C}, {'K', K}, {'.', G}}));
}

TEST(PaintSharedMarks, SquareAndRoundMarksWithShadow)
{
    // K is again the inverse of C: 255 - 160 = 95 in blue, 255 in red and green.
    const COLORREF G = RGB(128, 128, 128), C = RGB(0, 0, 160), K = RGB(255, 255, 95);
    PixelCanvas s(9, 9, G);
    // The mark covers columns and rows 1 to 6. Its shadow is the same square moved by (1, 1), to
    // columns and rows 2 to 7, and painted first, so just its right column and bottom row remain
    // visible.
    DrawSquareMarkWithShadow(s.dc(), 1, 1, C);
    EXPECT_EQ(Art({".........",
                   ".CCCCCC..",
                   ".CCCCCCK.",
                   ".CCCCCCK.",
                   ".CCCCCCK.",
                   ".CCCCCCK.",
                   ".CCCCCCK.",
                   "..KKKKKK.",
                   "........."}),
              s.Art({{'C', C}, {'K', K}, {'.', G}}));
    // The round mark keeps to the same squares, with the corners left out.
    PixelCanvas r(9, 9, G);
    DrawRoundMarkWithShadow(r.dc(), 1, 1, C);
    const Art art = r.Art({{'C', C}, {'K', K}, {'.', G}});
    EXPECT_EQ('C', art[3][3]);
    EXPECT_EQ('.', art[1][1]);          // corner of the mark's square
    EXPECT_EQ('.', art[0][4]);
    EXPECT_EQ('.', art[8][4]);
    EXPECT_EQ('K', art[7][5]);          // the shadow shows below the mark
    // Rejects pixels outside the three listed colours, such as blended ones along the curve.
    for (const std::string& row : art)
        EXPECT_EQ(std::string::npos, row.find('?')) << row;
}

TEST(PaintSharedBitmaps, CheckerPatternByMasks)
{
    const COLORREF c1 = RGB(10, 20, 30), c2 = RGB(200, 210, 220), sk = RGB(90, 0, 90);
    struct Case { UINT col, row, colSkip, rowSkip; COLORREF skip; Art expected; };
    // The column and row values act as bit masks on x and y: mask 1 alternates every pixel, mask 2
    // every two, and 0 does not alternate in that direction. The skip masks pick out columns or
    // rows: colSkip 4 takes columns 4 to 7 of each eight, rowSkip 2 takes rows 2 and 3 of each
    // four. Skipped pixels get the skip colour, or the first colour when that is COLORREF(-1).
    const Case cases[] = {
        {1, 1, 0, 0, COLORREF(-1), {"12121212", "21212121", "12121212", "21212121"}},
        {2, 2, 0, 0, COLORREF(-1), {"11221122", "11221122", "22112211", "22112211"}},
        {1, 0, 0, 0, COLORREF(-1), {"12121212", "12121212", "12121212", "12121212"}},
        {1, 1, 4, 0, sk, {"1212SSSS", "2121SSSS", "1212SSSS", "2121SSSS"}},
        {1, 1, 0, 2, COLORREF(-1), {"12121212", "21212121", "11111111", "11111111"}},
    };
    for (const Case& c : cases) {
        HBITMAP hBitmap = CreateCheckerPatternBitmap(c1, c2, c.col, c.row, c.colSkip, c.rowSkip,
                                                     c.skip);
        ASSERT_NE(nullptr, hBitmap);
        BITMAP bm = {};
        ::GetObjectA(hBitmap, sizeof(bm), &bm);
        EXPECT_EQ(16, bm.bmWidth);
        EXPECT_EQ(16, bm.bmHeight);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        // GetPixel needs the bitmap selected into a DC. The old object is kept so that the bitmap
        // can be deselected again before it is deleted, since GDI does not delete a bitmap that is
        // still selected.
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        for (int y = 0; y < 16; ++y) {
            std::string row;
            for (int x = 0; x < 16; ++x) {
                const COLORREF clr = ::GetPixel(hDC, x, y);
                // Any other colour becomes '?', which occurs in no expected row, so it fails the
                // comparison.
                row += clr == c1 ? '1' : clr == c2 ? '2' : clr == sk ? 'S' : '?';
            }
            // The patterns repeat every 8 columns and 4 rows.
            EXPECT_EQ(c.expected[y % 4] + c.expected[y % 4], row) << "row " << y;
        }
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
    }
    // Default colours: button face at (0, 0), highlight beside it.
    HBITMAP hDefault = CreateCheckerPatternBitmap();
    ASSERT_NE(nullptr, hDefault);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hDefault);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(hDC, 0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetPixel(hDC, 1, 0));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hDefault);
}

namespace {

// Draws an icon on a grey surface and returns its art: 'C' the colour, 'B' black, '.' the
// grey background (transparent).
Art IconArt(HICON hIcon, COLORREF clr)
{
    const SIZE size = GetSmallIconSizeForDpi();
    // The colour passed in must differ from black and from this grey, otherwise the letters could
    // not tell the drawn parts from each other or from the background.
    const COLORREF G = RGB(128, 128, 128);
    PixelCanvas s(size.cx, size.cy, G);
    ::DrawIconEx(s.dc().m_hDC, 0, 0, hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    return s.Art({{'C', clr}, {'B', RGB(0, 0, 0)}, {'.', G}});
}

} // namespace

TEST(PaintSharedIcons, SwatchesAndFramedSwatches)
{
    ASSERT_EQ(16, GetSmallIconSizeForDpi().cx);   // the tables are for 96 DPI
    ASSERT_EQ(16, GetSmallIconSizeForDpi().cy);
    const COLORREF C = RGB(30, 160, 90);
    HICON hSwatch = CreateColorSwatchIcon(C);
    ASSERT_NE(nullptr, hSwatch);
    EXPECT_EQ(Art(16, std::string(16, 'C')), IconArt(hSwatch, C));
    ::DestroyIcon(hSwatch);

    HICON hFramed = CreateFramedColorSwatchIcon(C);
    ASSERT_NE(nullptr, hFramed);
    Art expected(16, std::string(16, '.'));
    // The frame covers columns 1 to 14 and rows 2 to 13 and is two pixels thick, leaving columns 3
    // to 12 and rows 4 to 11 transparent. The pixel (5, 3) is in the frame because y < 4, while
    // (5, 5) is in the hole.
    for (int y = 2; y < 14; ++y)
        for (int x = 1; x < 15; ++x)
            if (y < 4 || y >= 12 || x < 3 || x >= 13)
                expected[y][x] = 'C';
    EXPECT_EQ(expected, IconArt(hFramed, C));
    ::DestroyIcon(hFramed);
}

TEST(PaintSharedIcons, CharacterGlyphAboveAColourBar)
{
    const COLORREF C = RGB(220, 40, 40);
    // A stock object, so it is not deleted at the end of the test.
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HICON hIcon = CreateCharGlyphIcon(C, hFont, 'W');
    ASSERT_NE(nullptr, hIcon);
    const Art art = IconArt(hIcon, C);
    ::DestroyIcon(hIcon);
    // The bar: rows 13 to 15, columns 2 to 13.
    for (int y = 13; y < 16; ++y)
        EXPECT_EQ("..CCCCCCCCCCCC..", art[y]) << y;
    // The glyph: black, opaque, within the rows above the bar, and nothing else.
    int nBlack = 0;
    for (int y = 0; y < 13; ++y)
        for (char c : art[y]) {
            EXPECT_TRUE(c == 'B' || c == '.') << "row " << y << ": " << art[y];
            nBlack += c == 'B';
        }
    // An empty glyph area would pass the check on the letters above, so a minimum of black pixels
    // proves that something was drawn.
    EXPECT_GT(nBlack, 10);
    // "A" for the font glyph icon: another shape than "W".
    HICON hA = CreateFontGlyphIcon(C, hFont);
    ASSERT_NE(nullptr, hA);
    const Art artA = IconArt(hA, C);
    ::DestroyIcon(hA);
    EXPECT_NE(art, artA);
    // Row 14 lies inside the bar, which does not depend on the character. The difference found
    // above therefore comes from the glyph.
    EXPECT_EQ(art[14], artA[14]);
}

TEST(PaintSharedText, MeasureTextThroughTheEngineEntry)
{
    EXPECT_EQ(&RichDrawText, GetRichDrawTextEntry());
    EXPECT_NE(nullptr, GetRichDrawTextExEntry());
    PixelCanvas s(4, 4);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The reference extent is taken directly from GDI with the same font. The old font is then put
    // back, so MeasureText has to select hFont itself to arrive at the same size.
    HGDIOBJ hOld = ::SelectObject(s.dc().m_hDC, hFont);
    SIZE sizeText = {};
    ::GetTextExtentPoint32A(s.dc().m_hDC, "Messung", 7, &sizeText);
    ::SelectObject(s.dc().m_hDC, hOld);

    // Remembered so that the check further down can show that MeasureText leaves the DC's font as
    // it found it.
    HFONT hFontBefore = static_cast<HFONT>(::GetCurrentObject(s.dc().m_hDC, OBJ_FONT));
    const CRect rc = MeasureText(s.dc(), hFont, "Messung");
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(sizeText.cx, rc.Width());
    EXPECT_EQ(sizeText.cy, rc.Height());
    EXPECT_EQ(hFontBefore, ::GetCurrentObject(s.dc().m_hDC, OBJ_FONT));

    // Rotated text swaps the extents.
    const CRect rcRot = MeasureTextEx(0, 270, s.dc(), hFont, "Messung");
    EXPECT_EQ(sizeText.cy, rcRot.Width());
    EXPECT_EQ(sizeText.cx, rcRot.Height());
    // A tab is expanded.
    const CRect rcTab = MeasureText(s.dc(), hFont, "a\tb");
    const CRect rcNoTab = MeasureText(s.dc(), hFont, "ab");
    // Both strings have the same two letters, so the extra width comes from the tab alone. A tab
    // drawn as an ordinary character or dropped would stay within the 10-pixel margin.
    EXPECT_GT(rcTab.Width(), rcNoTab.Width() + 10);
}

TEST(PaintSharedMonitor, MonitorAreaAndDesktopFallback)
{
    RECT rcDesktop = {};
    ::GetWindowRect(::GetDesktopWindow(), &rcDesktop);
    RECT rcWork = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    MonitorAreaInfo info;
    MonitorAreaInfo::FromPoint(info, CPoint(5, 5));
    EXPECT_EQ(CRect(rcDesktop), info.m_rcMonitor);   // one monitor: the whole screen
    EXPECT_EQ(1u, unsigned(info.m_bPrimary));
    MonitorAreaInfo infoFar;
    MonitorAreaInfo::FromPoint(infoFar, CPoint(-5000, 90000));   // nearest monitor
    EXPECT_EQ(info.m_rcMonitor, infoFar.m_rcMonitor);
    MonitorAreaInfo byWnd;
    MonitorAreaInfo::FromWnd(byWnd, nullptr);
    EXPECT_EQ(info.m_rcMonitor, byWnd.m_rcMonitor);

    // Declared this far down on purpose of order: the queries above need the monitor functions,
    // and from here to the end of the test they count as missing.
    MonitorMissingScope missing;
    MonitorAreaInfo fallback;
    // Cleared beforehand so that the 1 checked below must have been written by FromRect and cannot
    // be a leftover initial value.
    fallback.m_bPrimary = 0;
    MonitorAreaInfo::FromRect(fallback, CRect(1, 1, 2, 2));
    EXPECT_EQ(CRect(rcDesktop), fallback.m_rcMonitor);
    // Without monitor functions the two rectangles come from separate sources: the screen from the
    // desktop window, the work area from SPI_GETWORKAREA.
    EXPECT_EQ(CRect(rcWork), fallback.m_rcWorkArea);
    EXPECT_EQ(1u, unsigned(fallback.m_bPrimary));
}

TEST(PaintSharedMonitor, ClampRectToMonitorCases)
{
    MonitorAreaInfo info;
    MonitorAreaInfo::FromPoint(info, CPoint(0, 0));
    const CRect m = info.m_rcMonitor;
    // Cases relative to the monitor rectangle (use-work-area off).
    struct Case { CRect in; bool fully; CRect expected; const char* what; };
    // The clamp moves a rectangle but keeps its size. With fully off, any overlap is enough to
    // leave it alone; the right and bottom edges are exclusive, so a left edge at m.right already
    // counts as outside. With m.right = 1000, columns 1000 to 1100 become 900 to 1000. With fully
    // on, an overlapping rectangle is moved in as well, and one that is too large is aligned at
    // the top left and runs over the other sides.
    const Case cases[] = {
        {CRect(m.left + 10, m.top + 10, m.left + 110, m.top + 60), false,
         CRect(m.left + 10, m.top + 10, m.left + 110, m.top + 60), "inside"},
        {CRect(m.right - 50, m.bottom - 20, m.right + 50, m.bottom + 30), false,
         CRect(m.right - 50, m.bottom - 20, m.right + 50, m.bottom + 30), "overlapping"},
        {CRect(m.right - 50, m.bottom - 20, m.right + 50, m.bottom + 30), true,
         CRect(m.right - 100, m.bottom - 50, m.right, m.bottom), "overlapping, fully"},
        {CRect(m.right, m.top + 5, m.right + 100, m.top + 55), false,
         CRect(m.right - 100, m.top + 5, m.right, m.top + 55), "right of it"},
        {CRect(m.left + 5, m.bottom + 300, m.left + 105, m.bottom + 350), false,
         CRect(m.left + 5, m.bottom - 50, m.left + 105, m.bottom), "below it"},
        {CRect(m.left - 400, m.top + 5, m.left - 300, m.top + 55), false,
         CRect(m.left, m.top + 5, m.left + 100, m.top + 55), "left of it"},
        {CRect(m.left + 5, m.top - 90, m.left + 105, m.top - 40), false,
         CRect(m.left + 5, m.top, m.left + 105, m.top + 50), "above it"},
        {CRect(m.left - 30, m.top - 20, m.left + 70, m.top + 30), true,
         CRect(m.left, m.top, m.left + 100, m.top + 50), "over the top-left, fully"},
        {CRect(m.left + 20, m.top + 10, m.right + 200, m.bottom + 100), true,
         CRect(m.left, m.top, m.right + 180, m.bottom + 90), "larger, fully: top-left kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClampRectToMonitor(c.in, false, c.fully)) << c.what;

    // With the work area as reference.
    const CRect w = info.m_rcWorkArea;
    // The rectangle starts 10 pixels past the work area and is 100 wide, so it moves left by 110.
    // Its vertical position was already inside and does not change.
    EXPECT_EQ(CRect(w.right - 100, w.top + 5, w.right, w.top + 55),
              ClampRectToMonitor(CRect(w.right + 10, w.top + 5, w.right + 110, w.top + 55), true,
                                 false));
}

TEST(PaintSharedColors, ForwardsToTheColourHelpers)
{
    const COLORREF c = RGB(120, 60, 200);   // hue 0.738, lightness 0.510, saturation 0.560
    // Lightness 30 % of the way to white (0.657), saturation 20 % less (0.448).
    EXPECT_EQ(RGB(161, 128, 206), PmAdjustColorHLS(c, 0.0, 0.3, -0.2));
    // The arguments are hue, lightness, saturation, each from 0 to 1. Hue 0.5 is cyan, so green
    // and blue share the maximum 0.4 * (1 + 0.6) = 0.64, or 163 of 255, and red has the minimum
    // 0.4 * (1 - 0.6) = 0.16, or 40.
    EXPECT_EQ(RGB(40, 163, 163), PmColorFromHLS(0.5, 0.4, 0.6));
    // 128/255 of each channel, the rest from black, rounded down.
    EXPECT_EQ(RGB(60, 30, 100), PmBlendColors(c, RGB(0, 0, 0), 128));
}

TEST(PaintSharedEllipse, ShadedEllipseOutlineAndColours)
{
    // The background G has three different channels. Shading between white and black gives equal
    // channels, so no outline pixel can be mistaken for background.
    const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), G = RGB(1, 2, 3);
    // With 21 x 15 pixels the centre (10, 7) is the exact middle pixel, so x mirrors to 20 - x and
    // y to 14 - y.
    PixelCanvas s(21, 15, G);
    DrawShadedEllipse(s.dc(), CPoint(10, 7), 8, 5, W, K);
    // The four extremes, light towards the upper left.
    EXPECT_EQ(RGB(37, 37, 37), s.At(18, 7));
    EXPECT_EQ(RGB(217, 217, 217), s.At(2, 7));
    EXPECT_EQ(RGB(217, 217, 217), s.At(10, 2));
    EXPECT_EQ(RGB(36, 36, 36), s.At(10, 12));
    // Every pixel set lies on the outline, and the outline is mirror-symmetric in shape.
    int nSet = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 21; ++x) {
            const bool bSet = s.At(x, y) != G;
            EXPECT_EQ(bSet, s.At(20 - x, y) != G) << x << "," << y;
            EXPECT_EQ(bSet, s.At(x, 14 - y) != G) << x << "," << y;
            if (!bSet)
                continue;
            ++nSet;
            // Offsets are divided by the half axes 8 and 5, so a point on the ideal ellipse has
            // length 1. The tolerance of 0.15 is less than one row at the top or bottom: (10, 13)
            // would give 6 / 5 = 1.2 and fail.
            const double dx = (x - 10) / 8.0, dy = (y - 7) / 5.0;
            EXPECT_NEAR(1.0, std::sqrt(dx * dx + dy * dy), 0.15) << x << "," << y;
        }
    EXPECT_GT(nSet, 30);
    // No gaps: each set pixel has a set neighbour on both sides along the outline.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 21; ++x) {
            if (s.At(x, y) == G)
                continue;
            int nNeighbours = 0;
            // Looks at all eight neighbours, diagonals included, as a one-pixel outline often
            // continues diagonally. The range tests stand before At() so that short-circuiting
            // keeps the reads on the surface.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && x + dx >= 0 && x + dx < 21 && y + dy >= 0
                        && y + dy < 15 && s.At(x + dx, y + dy) != G)
                        ++nNeighbours;
            EXPECT_GE(nNeighbours, 2) << x << "," << y;
        }
    // The colour law itself at a few angles.
    EXPECT_EQ(RGB(254, 254, 254), ShadedEllipseColorAt(-3.0 * 3.141592653589793 / 4.0, W, K));
    // -2.356 is -3*pi/4 rounded, the direction to the upper left with y pointing down. The light
    // is strongest there, so the result is the light colour itself.
    EXPECT_EQ(RGB(100, 0, 50), ShadedEllipseColorAt(-2.356, RGB(100, 0, 50), K));
}

TEST(PaintSharedHeader, ThemedHeaderNeedsAWindowAndVisualStyles)
{
    PixelCanvas s(40, 20, RGB(1, 2, 3));
    // Without a window the painter must return false and leave the surface alone, whether or not
    // the machine has visual styles.
    EXPECT_FALSE(PaintThemedHeaderItem(s.dc(), CRect(0, 0, 40, 20), nullptr, true, false, false));
    EXPECT_EQ(RGB(1, 2, 3), s.At(20, 10));
    // A CObject that is not a window: the pointer is not null, but there is no window behind it to
    // ask for a theme.
    struct NotAWindow : CObject {} notAWindow;
    // IsAppThemed is asked only once the library is known to be loaded.
    const bool bThemed = g_PaintManagerHolder.m_UxTheme.IsLoaded()
        && g_PaintManagerHolder.m_UxTheme.IsAppThemed();
    const bool bResult =
        PaintThemedHeaderItem(s.dc(), CRect(0, 0, 40, 20), &notAWindow, true, true, false);
    // The expected result depends on the machine. Without themes the call must refuse and paint
    // nothing; with themes a reported success must have changed the centre pixel. A refusal with
    // themes active is accepted without a further check.
    if (!bThemed) {
        EXPECT_FALSE(bResult);
        EXPECT_EQ(RGB(1, 2, 3), s.At(20, 10));
    } else if (bResult) {
        EXPECT_NE(RGB(1, 2, 3), s.At(20, 10));   // the header background was drawn
    }
}

namespace {

// A paint manager that records the icon requests of the tab-item painter.
class RecordingPaintManager : public CExtPaintManager
{
public:
    // Records the arguments and draws nothing, so pixel checks in the tab-item tests see only text
    // and button, not the icon.
    void PaintIcon(CDC&, bool bHorizontal, CExtCmdIcon* pIcon, const RECT& rcArea, bool bPushed,
                   bool bEnabled, bool bHover, UINT nAlignment, bool, RECT*, RECT*, const RECT*,
                   COLORREF) override
    {
        ++m_nCalls;
        m_bHorizontal = bHorizontal;
        m_pIcon = pIcon;
        m_rcArea = rcArea;
        m_bPushed = bPushed;
        m_bEnabled = bEnabled;
        m_bHover = bHover;
        m_nAlignment = static_cast<int>(nAlignment);
    }
    int m_nCalls = 0;
    bool m_bHorizontal = false;
    CExtCmdIcon* m_pIcon = nullptr;
    CRect m_rcArea;
    // These start as the opposite of what the tests expect, so a call that never arrives cannot
    // pass as a correct one.
    bool m_bPushed = true, m_bEnabled = false, m_bHover = true;
    int m_nAlignment = -1;
};

// PaintTabItemContent takes no paint manager argument, so the recorder has to be installed in the
// holder before the call. The destructor installs a new plain CExtPaintManager instead of the
// previous one, and pPM is meant for use only while the scope lives.
struct RecordingPmScope
{
    RecordingPmScope() : pPM(new RecordingPaintManager)
    {
        g_PaintManagerHolder.InstallPaintManager(pPM);
    }
    ~RecordingPmScope() { g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager); }
    RecordingPaintManager* pPM;
};

class RecordingCloseButton : public CExtTabItemButton
{
public:
    void PaintTabItemButton(CDC& dc, CExtPaintManager* pPM, const RECT& rc, int nState,
                            BYTE nAlpha) override
    {
        ++m_nCalls;
        m_pPM = pPM;
        m_rc = rc;
        m_nState = nState;
        m_nAlpha = nAlpha;
        // With outerOnly true the whole rectangle gets RGB(9, 9, 9); edge 0 and the two zero
        // colours are not used. The test looks for this colour to see that the button was painted
        // after the text.
        FillRectWithEdgeStripe(dc, rc, rc, 0, true, RGB(9, 9, 9), 0, 0);
    }
    int m_nCalls = 0;
    CExtPaintManager* m_pPM = nullptr;
    CRect m_rc;
    int m_nState = -1;
    BYTE m_nAlpha = 0;
};

// The colours differ from one another, so each letter in the art stands for exactly one of them.
const COLORREF kL = RGB(250, 250, 250), kD = RGB(60, 60, 60), kF = RGB(0, 120, 0),
               kS = RGB(0, 0, 200), kW = RGB(255, 255, 255), kT = RGB(255, 0, 0);

// Paints one item with the background colours and no text, icon or button.
Art TabBackground(bool bTopLeft, bool bHorizontal, bool bSelected, bool bInGroupActive,
                  const CRect& rcItem)
{
    // Larger than the 6 x 4 items because selected and in-group-active items paint beyond their
    // own rectangle, and that overhang is part of what is compared.
    PixelCanvas s(12, 10);
    PaintTabItemContent(s.dc(), bTopLeft, bHorizontal, bSelected, false, false, bInGroupActive,
                        false, false, false, rcItem, nullptr, nullptr, false, nullptr, nullptr, 0,
                        nullptr, kT, kF, kL, kD, kS, false, nullptr, false);
    return s.Art({{'L', kL}, {'D', kD}, {'F', kF}, {'S', kS}, {'.', kW}});
}

} // namespace

TEST(PaintSharedTabItem, BackgroundsOfSelectedItemsSeparatorsAndGroupActiveItems)
{
    // The separators are two pixels shorter than the item at each end: for rows 2 to 7 the line in
    // the last column covers rows 4 and 5, and for columns 3 to 8 the line in the last row covers
    // columns 5 and 6.
    struct Case { bool topLeft, horizontal, selected, groupActive; CRect rc; Art expected; const char* what; };
    // Items of 6 x 4 pixels at (3, 3); the separator cases use 6 x 6 at (3, 2).
    const CRect rc(3, 3, 9, 7), rcTall(3, 2, 9, 8);
    // The item covers columns 3 to 8 and rows 3 to 6. A selected item is painted one pixel further
    // on its open side, where it has no edge: with the strip on top the fill reaches row 7, with
    // the strip at the bottom it begins in row 2. It also grows by one pixel to the left for
    // horizontal strips and upwards for vertical ones. An in-group-active item is closed on all
    // sides and reaches two rows above and below and one column to the right.
    const Case cases[] = {
        {true, true, true, false, rc,
         {"............", "............", "............", "..LLLLLLD...", "..LFFFFFD...",
          "..LFFFFFD...", "..LFFFFFD...", "..LFFFFFD...", "............", "............"},
         "selected, strip on top: pages below stay open"},
        {false, true, true, false, rc,
         {"............", "............", "..LFFFFFD...", "..LFFFFFD...", "..LFFFFFD...",
          "..LFFFFFD...", "..DDDDDDD...", "............", "............", "............"},
         "selected, strip at the bottom: pages above stay open"},
        {true, false, true, false, rc,
         {"............", "............", "...LLLLLLL..", "...LFFFFFF..", "...LFFFFFF..",
          "...LFFFFFF..", "...DDDDDDD..", "............", "............", "............"},
         "selected, strip at the left: pages right stay open"},
        {false, false, true, false, rc,
         {"............", "............", "..LLLLLLD...", "..FFFFFFD...", "..FFFFFFD...",
          "..FFFFFFD...", "..DDDDDDD...", "............", "............", "............"},
         "selected, strip at the right: pages left stay open"},
        {true, true, false, false, rcTall,
         {"............", "............", "............", "............", "........S...",
          "........S...", "............", "............", "............", "............"},
         "plain horizontal item: separator on the right"},
        {true, false, false, false, rcTall,
         {"............", "............", "............", "............", "............",
          "............", "............", ".....SS.....", "............", "............"},
         "plain vertical item: separator at the bottom"},
        {true, true, false, true, rc,
         {"............", "...LLLLLLD..", "...LFFFFFD..", "...LFFFFFD..", "...LFFFFFD..",
          "...LFFFFFD..", "...LFFFFFD..", "...LFFFFFD..", "...DDDDDDD..", "............"},
         "in-group-active horizontal item"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TabBackground(c.topLeft, c.horizontal, c.selected, c.groupActive, c.rc))
            << c.what;
}

TEST(PaintSharedTabItem, IconAlignmentTextAreaAndCloseButton)
{
    RecordingPmScope pm;
    CExtCmdIcon icon;
    HICON hIcon = CreateColorSwatchIcon(RGB(1, 2, 3));
    // The handle is destroyed right after this call while the icon stays in use, so the icon must
    // not depend on the handle any more.
    icon.AssignFromHICON(hIcon);
    ::DestroyIcon(hIcon);
    // The text positions at the end of the test count on a 16-pixel icon.
    ASSERT_EQ(16, icon.GetSize().cx);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

    struct Case { bool horizontal, centred, groupActive, secondIcon; const char* text; int align; };
    const Case cases[] = {
        {true, false, false, false, "Text", 4},
        {true, false, false, false, nullptr, 5},
        {true, true, false, false, nullptr, 9},
        {true, false, true, false, nullptr, 4},
        {true, true, true, true, nullptr, 9},
        {false, false, false, false, "Zwei\nZeilen", 16},
        {false, false, false, false, "Eins", 4},
    };
    for (const Case& c : cases) {
        PixelCanvas s(120, 120);
        // One recorder serves all cases, so the count starts again at zero for each.
        pm.pPM->m_nCalls = 0;
        PaintTabItemContent(s.dc(), true, c.horizontal, false, true, c.centred, c.groupActive,
                            c.secondIcon, false, true, CRect(0, 0, 100, 100), hFont, c.text, false,
                            &icon, nullptr, 0, nullptr, kT, COLORREF(-1), COLORREF(-1),
                            COLORREF(-1), COLORREF(-1), false, nullptr, false);
        EXPECT_EQ(1, pm.pPM->m_nCalls);
        EXPECT_EQ(c.align, pm.pPM->m_nAlignment) << (c.text ? c.text : "(none)");
        // The item from 0 to 100 loses two pixels on each side before the icon area is passed on.
        EXPECT_EQ(CRect(2, 2, 98, 98), pm.pPM->m_rcArea);
        EXPECT_EQ(&icon, pm.pPM->m_pIcon);
        // The icon flag of the item is the icon's enabled state; never pushed or hovered.
        EXPECT_TRUE(pm.pPM->m_bEnabled);
        EXPECT_FALSE(pm.pPM->m_bPushed);
        EXPECT_FALSE(pm.pPM->m_bHover);
        EXPECT_EQ(c.horizontal, pm.pPM->m_bHorizontal);
    }
    // An item shorter than the icon gets no icon.
    {
        // The item is 15 pixels wide and the icon 16, so PaintIcon must not be called at all.
        PixelCanvas s(20, 20);
        pm.pPM->m_nCalls = 0;
        PaintTabItemContent(s.dc(), true, true, false, false, false, false, false, false, true,
                            CRect(0, 0, 15, 20), hFont, nullptr, false, &icon, nullptr, 0, nullptr,
                            kT, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false,
                            nullptr, false);
        EXPECT_EQ(0, pm.pPM->m_nCalls);
    }

    // Text starts after the icon and a 3-pixel gap and stops at the close button, which
    // paints itself last with its state and full alpha.
    PixelCanvas s(120, 24);
    RecordingCloseButton close;
    const CRect rcClose(80, 4, 96, 20);
    // Twenty wide letters cannot fit between the icon and the button at column 80, so the text
    // must be cut off there.
    PaintTabItemContent(s.dc(), true, true, false, false, false, false, false, false, true,
                        CRect(0, 0, 100, 24), hFont, "WWWWWWWWWWWWWWWWWWWW", true, &icon, &close,
                        2, &rcClose, kT, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                        false, nullptr, false);
    EXPECT_EQ(1, close.m_nCalls);
    EXPECT_EQ(rcClose, close.m_rc);
    EXPECT_EQ(2, close.m_nState);
    EXPECT_EQ(255, close.m_nAlpha);
    EXPECT_EQ(pm.pPM, close.m_pPM);
    // Start values that no pixel can have: if no text is found, 1000 fails the upper limit for
    // nMinX and -1 the lower limit for nMaxX.
    int nMinX = 1000, nMaxX = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            if (s.At(x, y) == kT) {
                nMinX = std::min(nMinX, x);
                nMaxX = std::max(nMaxX, x);
            }
    // Two pixels inset, 16 for the icon and 3 for the gap put the text at column 21. The upper
    // limit allows two more, since the first letter need not begin with a full-colour pixel.
    EXPECT_GE(nMinX, 2 + 16 + 3);
    EXPECT_LE(nMinX, 2 + 16 + 3 + 2);
    EXPECT_LT(nMaxX, 80);
    // The text must also use the room it has, so its last pixel has to lie between columns 61 and
    // 79.
    EXPECT_GT(nMaxX, 60);
    EXPECT_EQ(RGB(9, 9, 9), s.At(88, 12));   // the button painted over the text area
}

TEST(PaintSharedTabItem, VerticalStripsTurnTheirText)
{
    // A TrueType face is requested because the text has to be turned, which GDI raster fonts
    // generally cannot do.
    HFONT hFont = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                DEFAULT_PITCH, "Tahoma");
    ASSERT_NE(nullptr, hFont);
    // The minimum starts high and the maximum at -1, so the first pixel found sets both. A blank
    // surface keeps maxX at -1, which the assertions after painting catch.
    struct Box { int minX = 1000, minY = 1000, maxX = -1, maxY = -1; };
    auto paint = [&](bool bHorizontal, bool bInvert) {
        const CRect rc = bHorizontal ? CRect(0, 0, 140, 24) : CRect(0, 0, 24, 140);
        PixelCanvas s(rc.Width(), rc.Height());
        // The colours passed as COLORREF(-1) leave the background unpainted. That is essential
        // here, as every pixel that is not white counts as text, including the blended edges of
        // the letters.
        PaintTabItemContent(s.dc(), true, bHorizontal, false, false, false, false, false, bInvert,
                            false, rc, hFont, "Oszilloskop", false, nullptr, nullptr, 0, nullptr,
                            RGB(0, 0, 0), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                            false, nullptr, false);
        Box box;
        for (int y = 0; y < rc.Height(); ++y)
            for (int x = 0; x < rc.Width(); ++x)
                if (s.At(x, y) != RGB(255, 255, 255)) {
                    box.minX = std::min(box.minX, x);
                    box.maxX = std::max(box.maxX, x);
                    box.minY = std::min(box.minY, y);
                    box.maxY = std::max(box.maxY, y);
                }
        return box;
    };
    const Box h = paint(true, false);
    const Box up = paint(false, false);     // 90 degrees: reads upwards from the bottom
    const Box down = paint(false, true);    // 270 degrees: reads downwards from the top
    ::DeleteObject(hFont);
    ASSERT_GE(h.maxX, 0);
    ASSERT_GE(up.maxX, 0);
    ASSERT_GE(down.maxX, 0);
    const int nLength = h.maxX - h.minX, nThickness = h.maxY - h.minY;
    // Makes sure the text is clearly longer than it is thick, otherwise the comparison along y and
    // x could not tell turned text from unturned text.
    EXPECT_GT(nLength, 2 * nThickness);
    for (const Box& v : {up, down}) {
        // The same text, turned: long along y, thin along x, centred across the strip. Turned
        // TrueType text is laid out with unhinted advances, so its length differs by a few pixels.
        EXPECT_NEAR(nLength, v.maxY - v.minY, nLength / 8);
        EXPECT_NEAR(nThickness, v.maxX - v.minX, 2);
        // 12 is the middle of the 24-pixel strip.
        EXPECT_NEAR(12, (v.minX + v.maxX) / 2, 3);
    }
    // The text area ends at 140 - 2 = 138, and three pixels of slack allow for the space beside
    // the first letter.
    EXPECT_GE(up.maxY, 140 - 2 - 3);         // starts at the bottom of the text area
    // The far end must lie about a full text length higher up: for a length of 60 that is row 79
    // or above.
    EXPECT_LE(up.minY, 140 - 2 - nLength + 1);
    EXPECT_LE(down.minY, 2 + 3);             // starts at the top
}
