// Small parts of bars and ribbons in the classic looks: the toolbar chevron, shadow areas,
// grips, glyph buttons, the quick-access expand button, gallery backgrounds and the
// screen-tip metrics.
#include "ExtPaintManager.h"
#include "ExtGlyphPaint.h"
#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Paints single parts of bars into small canvases and judges them pixel by pixel. Each canvas
// starts in a background colour, so a pixel still in that colour was left untouched, and the
// bounds of one colour show where a glyph landed. The chevron tests replace three of the manager's
// colours with their own tints to tell arrow, light copy and dark copy apart; the later tests
// compare with the live system colours. Glyph tests first build the glyph table through a scope
// object, which must outlive the painting.
const COLORREF kCanvasBarParts = RGB(1, 2, 3);
const COLORREF kGlyph = RGB(200, 0, 0), kLight = RGB(255, 255, 180), kDark = RGB(70, 60, 50);

// Works over any look's manager class, so one set of tints serves the base, XP and Office 2003
// looks alike.
template <class T>
struct TintedChevron : TintedManager<T>
{
    TintedChevron()
    {
        // The base class depends on T, so the member is found only through this->.
        this->m_mapTint = { { CExtPaintManager::CLR_TEXT_OUT, kGlyph },
                            { COLOR_3DHILIGHT, kLight }, { COLOR_3DSHADOW, kDark } };
    }
};

} // namespace

TEST(ToolbarChevron, ArrowAlwaysHiddenButtonsGlyphOnlyWhenButtonsAreHidden)
{
    BuiltGlyphTableScope glyphs;
    TintedChevron<CExtPaintManager> pm;
    const RECT rc = { 0, 0, 12, 30 };
    PixelCanvas all(12, 30, kCanvasBarParts), hidden(12, 30, kCanvasBarParts);
    // The flags after the rectangle are horizontal bar, all buttons visible and enabled; the two
    // canvases differ only in the second.
    pm.PaintToolbarExpandButton(all.dc(), rc, true, true, true, false, false, nullptr);
    pm.PaintToolbarExpandButton(hidden.dc(), rc, true, false, true, false, false, nullptr);
    // Glyph 60 (5 x 3) centred, its bottom 3 px above the button's bottom.
    EXPECT_EQ(RectText(all.BoundsOf(kGlyph, rc)), RectText(RECT{ 3, 24, 8, 27 }));
    // Glyph 66 (8 x 5) centred 3 px below the top.
    const RECT rcMore = hidden.BoundsOf(kGlyph, RECT{ 0, 0, 12, 15 });
    // (12 - 8) / 2 = 2 puts the glyph box in columns 2 to 9. The search stops at row 15, which
    // keeps the arrow at row 24 out of the bounds.
    EXPECT_EQ(rcMore.top, 3);
    EXPECT_GE(rcMore.left, 2);
    EXPECT_LE(rcMore.right, 10);
    EXPECT_TRUE(IsZeroRect(all.BoundsOf(kGlyph, RECT{ 0, 0, 12, 15 })));
}

TEST(ToolbarChevron, DisabledBaseChevronEmbossesTheArrowOnly)
{
    BuiltGlyphTableScope glyphs;
    TintedChevron<CExtPaintManager> pm;
    const RECT rc = { 0, 0, 12, 30 };
    PixelCanvas canvas(12, 30, kCanvasBarParts);
    pm.PaintToolbarExpandButton(canvas.dc(), rc, true, false, false, false, false, nullptr);
    // A disabled arrow takes the shadow and highlight colours, so the text colour must not appear
    // at all.
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kGlyph, rc)));
    EXPECT_EQ(RectText(canvas.BoundsOf(kDark, RECT{ 0, 20, 12, 30 })),
              RectText(RECT{ 3, 24, 8, 27 }));
    // This is the copy of arrow pixel (6, 24), at a spot the dark arrow does not cover.
    EXPECT_EQ(canvas.At(7, 25), kLight) << "light copy one pixel down-right";
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kDark, RECT{ 0, 0, 12, 15 })))
        << "no hidden-buttons glyph";
}

TEST(ToolbarChevron, VerticalBarPlacesOfTheXpAndOffice2003Looks)
{
    BuiltGlyphTableScope glyphs;
    TintedChevron<CExtPaintManagerXP> xp;
    TintedChevron<CExtPaintManagerOffice2003NoThemes> office;
    const RECT rc = { 0, 0, 30, 12 };
    // Uses a fresh canvas per look and passes all buttons as visible, so the arrow is the only
    // glyph measured.
    auto arrowLeft = [&](CExtPaintManager& pm) {
        PixelCanvas canvas(30, 12, kCanvasBarParts);
        pm.PaintToolbarExpandButton(canvas.dc(), rc, false, true, true, false, false, nullptr);
        return canvas.BoundsOf(kGlyph, rc).left;
    };
    // 15 is the middle of the 30 pixel long button.
    EXPECT_LT(arrowLeft(xp), 15) << "XP: the arrow at the near side";
    EXPECT_GT(arrowLeft(office), 15) << "Office 2003: where XP puts the double chevron";
    // Disabled in the flat look: one flat colour, no light copy.
    PixelCanvas canvas(30, 12, kCanvasBarParts);
    xp.PaintToolbarExpandButton(canvas.dc(), rc, false, false, false, false, false, nullptr);
    // The dark arrow must be found first; otherwise the missing light colour could just mean that
    // nothing was painted.
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(kDark, rc)));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kLight, rc)));
}

TEST(BarParts, ShadowAreaGripAndResizeGlyph)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    PixelCanvas canvas(20, 20, kCanvasBarParts);
    pm.PaintAreaBackground(canvas.dc(), RECT{ 0, 0, 20, 20 });
    EXPECT_EQ(canvas.At(10, 10), ::GetSysColor(COLOR_3DSHADOW));

    PixelCanvas grip(11, 11, kCanvasBarParts);
    pm.PaintDottedGrip(grip.dc(), RECT{ 0, 0, 11, 11 });
    // Dots of 2 x 2 every 4 pixels, each over a light copy one pixel down-right.
    const COLORREF clrDark = ::GetSysColor(COLOR_3DDKSHADOW), clrLight = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(grip.At(0, 0), clrDark);
    // The first dot covers 0 to 1 and its light copy 1 to 2, so the copy shows only where the dot
    // does not hide it.
    EXPECT_EQ(grip.At(2, 2), clrLight);
    EXPECT_EQ(grip.At(4, 4), clrDark);
    EXPECT_EQ(grip.At(8, 8), clrDark);
    EXPECT_EQ(grip.At(3, 0), kCanvasBarParts);

    PixelCanvas resize(15, 15, kCanvasBarParts);
    pm.PaintResizeGripGlyph(resize.dc(), RECT{ 0, 0, 15, 15 });
    // The 11 x 11 arrow centred, its head in the lower-right corner.
    EXPECT_EQ(resize.At(12, 12), ::GetSysColor(COLOR_BTNTEXT));
    // (15 - 11) / 2 = 2, so the arrow's box runs from 2 to 12 and this is its first corner,
    // opposite the head.
    EXPECT_EQ(resize.At(2, 2), kCanvasBarParts);
}

namespace {

// Answers the manager's questions from plain fields, which a test may change between calls. The
// text pointer belongs to the string and is valid only until that string changes; the index must
// be 0 to 3.
class Tip : public CObject, public CExtPmScreenTipQuery
{
public:
    std::string m_arrTexts[4];
    DWORD m_dwFlags = 0x01;
    LPCTSTR PmGetScreenTipText(int nIndex) const override { return m_arrTexts[nIndex].c_str(); }
    DWORD PmGetScreenTipFlags() const override { return m_dwFlags; }
};

// Records the size handed to it. It starts at zero, so a measured size can only come from the
// manager's call.
class ExpandButton : public CObject, public CExtPmButtonQuery
{
public:
    SIZE m_size = { 0, 0 };
    RECT PmGetRect() const override { return RECT{ 0, 0, 13, 22 }; }
    void PmSetSize(const SIZE& size) override { m_size = size; }
};

} // namespace

TEST(RibbonAnswers, ScreenTipMarginsSeparatorQuickAccessAndGallery)
{
    // The expand button's drop-down arrow comes from the built-in glyph table.
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    Tip tip;
    tip.m_arrTexts[0] = "Caption";
    tip.m_arrTexts[2] = "Body";
    // This program runs at 96 DPI: the sizes are the designed ones.
    const HDC hScreen = ::GetDC(nullptr);
    ASSERT_EQ(96, ::GetDeviceCaps(hScreen, LOGPIXELSX));
    ASSERT_EQ(96, ::GetDeviceCaps(hScreen, LOGPIXELSY));
    ::ReleaseDC(nullptr, hScreen);
    RECT rc = {};
    pm.GetScreenTipMargins(rc, &tip);
    EXPECT_EQ(RectText(rc), RectText(RECT{ 5, 5, 5, 5 }));
    // The rectangle still holds the fives from the call before, so the zeros below must be written
    // by the manager.
    tip.m_arrTexts[0].clear();
    pm.GetScreenTipMargins(rc, &tip);
    EXPECT_TRUE(IsZeroRect(rc)) << "only the main text";
    // The separator follows the flags and not the caption, which is empty by now.
    EXPECT_EQ(pm.GetScreenTipSeparatorHeight(&tip), 11);
    tip.m_dwFlags = 0;
    EXPECT_EQ(pm.GetScreenTipSeparatorHeight(&tip), 0);

    ExpandButton button;
    // Measuring works without a device context; the result arrives through PmSetSize.
    EXPECT_TRUE(pm.MeasureRibbonQuickAccessExpandButton(nullptr, &button));
    EXPECT_EQ(button.m_size.cx, 13);
    EXPECT_EQ(button.m_size.cy, 22);
    PixelCanvas canvas(13, 22, kCanvasBarParts);
    EXPECT_TRUE(pm.PaintRibbonQuickAccessExpandButton(canvas.dc(), &button));
    // A flat push button with a drop-down arrow on the bar's own background.
    EXPECT_EQ(canvas.At(0, 0), kCanvasBarParts) << "no face of its own";
    EXPECT_EQ(canvas.At(12, 21), kCanvasBarParts) << "no face of its own";
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(::GetSysColor(COLOR_BTNTEXT), RECT{ 0, 0, 13, 22 })))
        << "the drop-down arrow";

    PixelCanvas gallery(30, 20, kCanvasBarParts);
    EXPECT_TRUE(pm.PaintGalleryBackground(gallery.dc(), RECT{ 0, 0, 30, 20 }));
    EXPECT_EQ(gallery.At(15, 10), ::GetSysColor(COLOR_WINDOW));
}
