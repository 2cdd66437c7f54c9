// Small bar elements of the base look: the sizing grip, the separator and the small arrow
// button, read back as pixels.
#include "ScrollTestSupport.h"

#include <PaintTestSupport.h>

#include <CExtPopupMenuWnd.h>
#include <CExtStatusControlBar.h>
#include <CExtToolControlBar.h>

namespace {

const COLORREF kBack = RGB(1, 2, 3);

TEST(SmallParts, TheBaseSizingGripDrawsThreeStripesPerStepTowardsTheCorner)
{
    ReadyManager<CExtPaintManager> ready;
    PixelCanvas canvas(20, 20, kBack);
    ready.pm.PaintResizingGripper(canvas.dc(), RECT{0, 0, 20, 20});
    const COLORREF S = ::GetSysColor(COLOR_3DSHADOW), L = ::GetSysColor(COLOR_WINDOW);
    // The bottom-right 12 x 4 pixels: S shadow, L light, . untouched.
    const std::vector<std::string> expected = {
        "...LSS.LSS.L",     // y 16
        "..LSS.LSS.LS",     // y 17
        ".LSS.LSS.LSS",     // y 18
        "LSS.LSS.LSS.",     // y 19
    };
    const std::vector<std::string> art = canvas.Art({{'S', S}, {'L', L}, {'.', kBack}});
    for (int y = 16; y < 20; ++y)
        EXPECT_EQ(expected[static_cast<size_t>(y - 16)], art[static_cast<size_t>(y)].substr(8)) << y;
    // Nothing above the third step.
    EXPECT_EQ(kBack, canvas.At(8, 18));
    EXPECT_EQ(kBack, canvas.At(19, 7));
    EXPECT_EQ(kBack, canvas.At(0, 0));
}

TEST(SmallParts, TheBaseSeparatorIsATwoPixelLineOnTheFaceOrOnTheBackgroundLeft)
{
    ReadyManager<CExtPaintManager> ready;
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_3DSHADOW),
                   light = ::GetSysColor(COLOR_3DHILIGHT);
    for (bool bNoBackground : {false, true}) {
        PixelCanvas canvas(10, 20, kBack);
        ready.pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, bNoBackground);
        const COLORREF around = bNoBackground ? kBack : face;
        for (int y = 1; y < 18; ++y) {
            EXPECT_EQ(around, canvas.At(3, y)) << y;
            EXPECT_EQ(shadow, canvas.At(4, y)) << y;
            EXPECT_EQ(light, canvas.At(5, y)) << y;
            EXPECT_EQ(around, canvas.At(6, y)) << y;
        }
        EXPECT_EQ(shadow, canvas.At(4, 0));
        EXPECT_EQ(light, canvas.At(4, 18));    // the bottom edge
        EXPECT_EQ(around, canvas.At(4, 19));   // one pixel short of the bottom
    }
}

TEST(SmallParts, APressedArrowButtonMovesItsGlyphOnePixelDownRight)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> ready;
    const COLORREF glyph = ::GetSysColor(COLOR_BTNTEXT);
    struct Case { bool bHorizontal, bToStart; };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        PixelCanvas normal(16, 16, kBack), pressed(16, 16, kBack);
        ready.pm.PaintArrowButton(normal.dc(), c.bHorizontal, RECT{0, 0, 16, 16}, c.bToStart, false, false);
        ready.pm.PaintArrowButton(pressed.dc(), c.bHorizontal, RECT{0, 0, 16, 16}, c.bToStart, false, true);
        const RECT inner = {2, 2, 14, 14};
        RECT a = normal.BoundsOf(glyph, inner), b = pressed.BoundsOf(glyph, inner);
        ASSERT_FALSE(::IsRectEmpty(&a));
        EXPECT_EQ(a.left + 1, b.left);
        EXPECT_EQ(a.top + 1, b.top);
        EXPECT_EQ(a.right - a.left, b.right - b.left);
        EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
        // The frame: a light top-left edge when normal, a dark one when pressed.
        EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), normal.At(0, 5));
        EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), pressed.At(0, 5));
    }
}

} // namespace

// ---- the other looks ------------------------------------------------------------------------

namespace looks {

const COLORREF kFace = RGB(200, 10, 10), kBorder = RGB(10, 200, 10), kLine = RGB(10, 10, 200),
               kDark = RGB(90, 0, 90), kLight = RGB(0, 90, 90), kDot = RGB(120, 120, 0),
               kShadow = RGB(0, 120, 120);

template <class T>
void Tint(TintedManager<T>& pm)
{
    pm.m_mapTint = {{1000, kFace}, {1033, kBorder}, {2002, kLine}, {3011, kDark}, {3010, kLight},
                    {3003, kDot}, {3002, kShadow}};
}

const std::vector<std::pair<char, COLORREF>> kLegend = {
    {'.', kBack}, {'f', kFace}, {'b', kBorder}, {'l', kLine}, {'D', kDark}, {'L', kLight},
    {'o', kDot}, {'s', kShadow}};

// The column x of the canvas from top to bottom.
std::string Column(const PixelCanvas& canvas, int x)
{
    std::string s;
    for (const std::string& row : canvas.Art(kLegend))
        s += row[static_cast<size_t>(x)];
    return s;
}

} // namespace looks

TEST(SmallPartsLooks, XpBorderAreaAndSeparatorAreFlatOneColourParts)
{
    using namespace looks;
    TintedManager<CExtPaintManagerXP> pm;
    Tint(pm);
    {
        PixelCanvas canvas(6, 5, kBack);
        pm.PaintContainerBorder(canvas.dc(), RECT{0, 0, 6, 5});
        const std::vector<std::string> expected = {"bbbbbb", "b....b", "b....b", "b....b", "bbbbbb"};
        EXPECT_EQ(expected, canvas.Art(kLegend));
        pm.PaintAreaBackground(canvas.dc(), RECT{1, 1, 5, 4});
        EXPECT_EQ(kFace, canvas.At(1, 1));
        EXPECT_EQ(kFace, canvas.At(4, 3));
        EXPECT_EQ(kBorder, canvas.At(0, 0));
    }
    // The separator of a horizontal bar: one pixel at left + width / 2 - 1, a pixel short of
    // both ends; with no background the bar shows around it.
    for (bool bNoBackground : {false, true}) {
        PixelCanvas canvas(10, 8, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 8}, true, bNoBackground);
        const char a = bNoBackground ? '.' : 'f';
        EXPECT_EQ(std::string(1, a) + "llllll" + a, Column(canvas, 4)) << bNoBackground;
        EXPECT_EQ(std::string(8, a), Column(canvas, 3));
        EXPECT_EQ(std::string(8, a), Column(canvas, 5));
    }
    // Across a vertical bar: the row top + height / 2 - 1.
    PixelCanvas canvas(8, 10, kBack);
    pm.PaintSeparator(canvas.dc(), RECT{0, 0, 8, 10}, false, true);
    EXPECT_EQ(".llllll.", canvas.Art(kLegend)[4]);
    EXPECT_EQ("........", canvas.Art(kLegend)[3]);
}

TEST(SmallPartsLooks, Office2003SeparatorsOfToolbarsAreShortenedAndThoseOfStatusBarsAreNot)
{
    using namespace looks;
    TintedManager<CExtPaintManagerOffice2003> pm;
    Tint(pm);
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    struct Case
    {
        CObject* pSource;
        bool bHorizontalBar;
        // Columns 4 and 5 from top to bottom (horizontal bar), or rows 4 and 5 from left to
        // right (vertical bar), of a 10 x 20 (20 x 10) separator.
        const char* strFirst;
        const char* strSecond;
    };
    const Case cases[] = {
        {&toolBar, true, "ffDDDDDDDDDDDDDDLfff", "ffLLLLLLLLLLLLLLLfff"},
        {&statusBar, true, "DDDDDDDDDDDDDDDDDDLf", "LLLLLLLLLLLLLLLLLLLf"},
        {&toolBar, false, "fffDDDDDDDDDDDDLffff", "fffLLLLLLLLLLLLLffff"},
        // Any other source: the XP line.
        {nullptr, true, "fllllllllllllllllllf", "ffffffffffffffffffff"},
    };
    for (const Case& c : cases) {
        const int cx = c.bHorizontalBar ? 10 : 20, cy = c.bHorizontalBar ? 20 : 10;
        PixelCanvas canvas(cx, cy, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, cx, cy}, c.bHorizontalBar, false, c.pSource);
        const std::vector<std::string> art = canvas.Art(kLegend);
        const char* strSource = c.pSource != nullptr ? c.pSource->GetRuntimeClass()->m_lpszClassName : "none";
        if (c.bHorizontalBar) {
            EXPECT_EQ(c.strFirst, Column(canvas, 4)) << strSource;
            EXPECT_EQ(c.strSecond, Column(canvas, 5)) << strSource;
            EXPECT_EQ(std::string(20, 'f'), Column(canvas, 3));
        } else {
            EXPECT_EQ(c.strFirst, art[4]);
            EXPECT_EQ(c.strSecond, art[5]);
            EXPECT_EQ(std::string(20, 'f'), art[3]);
        }
    }
}

TEST(SmallPartsLooks, Office2003SizingGripIsSixDotsWithTheirShadowsInTheCorner)
{
    using namespace looks;
    TintedManager<CExtPaintManagerOffice2003> pm;
    Tint(pm);
    PixelCanvas canvas(20, 20, kBack);
    pm.PaintResizingGripper(canvas.dc(), RECT{0, 0, 20, 20});
    const std::vector<std::string> expected = {
        "............",    // y 8
        ".........oo.",
        ".........oos",
        "..........ss",
        "............",
        ".....oo..oo.",
        ".....oos.oos",
        "......ss..ss",
        "............",
        ".oo..oo..oo.",
        ".oos.oos.oos",
        "..ss..ss..ss",    // y 19
    };
    const std::vector<std::string> art = canvas.Art(kLegend);
    for (int y = 8; y < 20; ++y)
        EXPECT_EQ(expected[static_cast<size_t>(y - 8)], art[static_cast<size_t>(y)].substr(8)) << y;
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(std::string(20, '.'), art[static_cast<size_t>(y)]) << y;
    EXPECT_EQ(std::string(8, '.'), art[19].substr(0, 8));
}

TEST(SmallPartsLooks, StudioToolbarSeparatorIsOneSolidLineElseTheOffice2003One)
{
    using namespace looks;
    TintedManager<CExtPaintManagerStudio2005> pm;
    Tint(pm);
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    {
        PixelCanvas canvas(10, 20, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, false, &toolBar);
        EXPECT_EQ(std::string(20, 'l'), Column(canvas, 5));
        EXPECT_EQ(std::string(20, 'f'), Column(canvas, 4));
        EXPECT_EQ(std::string(20, 'f'), Column(canvas, 6));
    }
    {
        PixelCanvas canvas(20, 10, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 20, 10}, false, true, &toolBar);
        EXPECT_EQ("llllllllllllllllll..", canvas.Art(kLegend)[5]);
        EXPECT_EQ(std::string(20, '.'), canvas.Art(kLegend)[4]);
    }
    {
        // A status bar is no toolbar: the Office 2003 separator.
        PixelCanvas canvas(10, 20, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, false, &statusBar);
        EXPECT_EQ("DDDDDDDDDDDDDDDDDDLf", Column(canvas, 4));
    }
}

TEST(SmallPartsLooks, TheNativeGripInsideAPopupMenuIsTheBaseOne)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManager> base;
    CExtPopupMenuWnd menu;
    PixelCanvas a(20, 20, kBack), b(20, 20, kBack);
    native.pm.PaintResizingGripper(a.dc(), RECT{0, 0, 20, 20}, &menu);
    base.pm.PaintResizingGripper(b.dc(), RECT{0, 0, 20, 20}, &menu);
    EXPECT_TRUE(a.SameAs(b));
    EXPECT_NE(kBack, a.At(19, 17));
}

// A sheet of the separators and grips of every look, written beside the program.
TEST(SmallPartsLooks, SheetOfTheLooks)
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManagerOffice2003> office2003;
    ReadyManager<CExtPaintManagerStudio2005> studio;
    CExtPaintManager* looks[] = {&base.pm, &xp.pm, &native.pm, &office2003.pm, &studio.pm};
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    const int cxCell = 64, cyCell = 40;
    PixelCanvas canvas(cxCell * 5, cyCell, RGB(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        const int x = i * cxCell;
        looks[i]->PaintAreaBackground(canvas.dc(), RECT{x, 0, x + 38, cyCell});
        looks[i]->PaintContainerBorder(canvas.dc(), RECT{x, 0, x + cxCell, cyCell});
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 4, 4, x + 12, 36}, true, false, &toolBar);
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 14, 4, x + 22, 36}, true, false, &statusBar);
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 24, 4, x + 60, 12}, false, false, &toolBar);
        looks[i]->PaintResizingGripper(canvas.dc(), RECT{x + 40, 18, x + 60, 36}, &statusBar);
    }
    scrolltest::Picture p;
    p.cx = canvas.Width();
    p.cy = canvas.Height();
    p.pixels.assign(canvas.bits(), canvas.bits() + p.cx * p.cy);
    p.Save("toolkit_scroll_smallparts_looks.bmp");
    // Every look drew its grip into the corner of the white part of its cell.
    for (int i = 0; i < 5; ++i) {
        const RECT rcGrip = {i * cxCell + 40, 18, i * cxCell + 60, 36};
        const RECT rcDrawn = canvas.BoundsNot(RGB(255, 255, 255), rcGrip);
        EXPECT_FALSE(::IsRectEmpty(&rcDrawn)) << i;
        EXPECT_GE(rcDrawn.left, rcGrip.left + 6) << i;
    }
}
