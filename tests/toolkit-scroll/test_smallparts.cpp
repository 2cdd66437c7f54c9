// Small bar elements of the base look: the sizing grip, the separator and the small arrow
// button, read back as pixels.
#include "ScrollTestSupport.h"

#include <PaintTestSupport.h>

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
