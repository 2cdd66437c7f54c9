// Check boxes and radio buttons: state tables, classic frame drawing, layout and the
// disabled record; the state-glyph entries.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"

// Pins down how check boxes and radio buttons turn a state index from 0 to 11 into theme states,
// classic frame flags and pixels, along with state glyphs and the deep sunken frame. The drawing
// tests share one method: a tinted paint manager draws into a small PixelCanvas, and the result is
// compared with a second canvas or with colours read at chosen points. The classic flags checked
// directly in the mapping test are used again as the reference for the drawing test, so the two
// tables have to change together.
TEST(CheckBoxes, StateIndexMapsToVisualStylesAndClassicFrameStates)
{
    // The index is 3 * group + mark, with the groups normal, pushed, hover and disabled, and the
    // marks unchecked, checked and mixed. The theme state is 1 + 4 * mark plus 0, 2, 1 or 3 for
    // the group. Index 7 is group 2, mark 1, so 1 + 4 + 1 = 6.
    const int checkThemed[12] = { 1, 5, 9, 3, 7, 11, 2, 6, 10, 4, 8, 12 };
    // A radio button has no mixed state, so the third entry of a group is 0; the other entries
    // equal those of the check box.
    const int radioThemed[12] = { 1, 5, 0, 3, 7, 0, 2, 6, 0, 4, 8, 0 };
    // DFCS_CHECKED 0x400, DFCS_BUTTON3STATE 0x008, DFCS_PUSHED 0x200, DFCS_INACTIVE 0x100.
    const UINT classic[12] = { 0, 0x400, 0x408, 0x200, 0x600, 0x608,
                               0, 0x400, 0x408, 0x100, 0x500, 0x508 };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(CExtPaintManager::CheckBoxThemeState(i), checkThemed[i]) << i;
        EXPECT_EQ(CExtPaintManager::RadioButtonThemeState(i), radioThemed[i]) << i;
        // Classic frames have no hover look, so indexes 6 to 8 give the same flags as 0 to 2.
        EXPECT_EQ(CExtPaintManager::CheckBoxFrameState(i, false), classic[i]) << i;
        // The second argument adds DFCS_FLAT, 0x4000, to the state bits: index 5 goes from 0x608
        // to 0x4608.
        EXPECT_EQ(CExtPaintManager::CheckBoxFrameState(i, true), classic[i] | 0x4000u) << i;
    }
    // An index outside 0 to 11 gives 0, which cannot be mistaken for a mapped state because those
    // start at 1.
    EXPECT_EQ(CExtPaintManager::CheckBoxThemeState(12), 0);
    EXPECT_EQ(CExtPaintManager::CheckBoxThemeState(-1), 0);
}

TEST(CheckBoxes, ClassicBoxIsTheFrameControlOfTheMappedState)
{
    TintedManager<CExtPaintManager> pm;
    const UINT classic[12] = { 0, 0x400, 0x408, 0x200, 0x600, 0x608,
                               0, 0x400, 0x408, 0x100, 0x500, 0x508 };
    const RECT rcBox = { 3, 2, 16, 15 };
    PixelCanvas unchecked(20, 20);
    for (int i = 0; i < 12; ++i) {
        PixelCanvas painted(20, 20), expected(20, 20);
        // The record is built as enabled even for indexes 9 to 11, so the inactive look has to
        // come from the state index, not from the enabled flag.
        PAINTCHECKRADIODATA data(nullptr, i, RECT{ 0, 0, 20, 20 }, "", nullptr, 0, false,
                                 false, false, false, true, false);
        // The box painter is called directly, without the layout step, so the 13 x 13 box has to
        // be set by hand.
        data.m_rcBox = rcBox;
        pm.PaintCheckBoxBox(painted.dc(), data);
        // DrawFrameControl takes a non-const rectangle, so it gets a copy.
        RECT r = rcBox;
        ::DrawFrameControl(expected.dc().GetSafeHdc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | classic[i]);
        EXPECT_TRUE(painted.SameAs(expected)) << "state index " << i;
        if (i == 0) {
            PAINTCHECKRADIODATA first(nullptr, 0, RECT{ 0, 0, 20, 20 }, "", nullptr, 0, false,
                                      false, false, false, true, false);
            first.m_rcBox = rcBox;
            pm.PaintCheckBoxBox(unchecked.dc(), first);
        }
    }
    // The states do look different: checked is not unchecked.
    PixelCanvas checked(20, 20);
    PAINTCHECKRADIODATA data(nullptr, 1, RECT{ 0, 0, 20, 20 }, "", nullptr, 0, false, false,
                             false, false, true, false);
    data.m_rcBox = rcBox;
    pm.PaintCheckBoxBox(checked.dc(), data);
    // If both ways of drawing left the canvas blank, the loop above would still pass; this check
    // would not.
    EXPECT_FALSE(checked.SameAs(unchecked));
}

TEST(CheckBoxes, DisabledRecordIsDrawnWithoutHoverAndFocus)
{
    TintedManager<CExtPaintManager> pm;
    const RECT rc = { 0, 0, 120, 24 };
    PixelCanvas disabledMarked(120, 24), disabledPlain(120, 24), enabledFocused(120, 24);

    // Index 9 is disabled and unchecked, yet the record asks for hover and focus. PaintCheckBox
    // clears both bits in the caller's own record, so they can be read back after the call.
    PAINTCHECKRADIODATA marked(nullptr, 9, rc, "Option", nullptr, 8, false, false, true, false,
                               false, true);
    pm.PaintCheckBox(disabledMarked.dc(), marked);
    EXPECT_EQ(marked.m_nFlags & 0x04, 0);   // hover cleared
    EXPECT_EQ(marked.m_nFlags & 0x20, 0);   // focus cleared

    PAINTCHECKRADIODATA plain(nullptr, 9, rc, "Option", nullptr, 8, false, false, false, false,
                              false, false);
    pm.PaintCheckBox(disabledPlain.dc(), plain);
    // Clearing the flags after drawing would satisfy the two checks above, but not this
    // comparison.
    EXPECT_TRUE(disabledMarked.SameAs(disabledPlain));

    // An enabled, focused record does get its focus rectangle, so the comparison above
    // would have seen one.
    PAINTCHECKRADIODATA focused(nullptr, 0, rc, "Option", nullptr, 8, false, false, false,
                                false, true, true);
    pm.PaintCheckBox(enabledFocused.dc(), focused);
    EXPECT_NE(focused.m_nFlags & 0x20, 0);
    PixelCanvas enabledPlain(120, 24);
    PAINTCHECKRADIODATA unfocused(nullptr, 0, rc, "Option", nullptr, 8, false, false, false,
                                  false, true, false);
    pm.PaintCheckBox(enabledPlain.dc(), unfocused);
    EXPECT_FALSE(enabledFocused.SameAs(enabledPlain));
}

TEST(CheckBoxes, BoxPlacementByAlignment)
{
    TintedManager<CExtPaintManager> pm;
    PixelCanvas canvas(200, 200);
    SIZE box = { 13, 13 };
    struct Case { UINT nAlign; bool bRight; RECT rcExpected; };
    // The area is 10 to 150 across and 100 to 140 down. Bottom alignment leaves 2 pixels below the
    // box: 125 to 138. Centring rounds down: 100 + 27 / 2 = 113 to 126. Top leaves 1 pixel above.
    // With bRight the box ends at the right edge, 137 to 150, and without an alignment bit it sits
    // as for top.
    const Case cases[] = {
        { 16, false, { 10, 100 + 40 - 2 - 13, 23, 100 + 40 - 2 } },   // bottom
        { 8, false, { 10, 100 + (40 - 13) / 2, 23, 100 + (40 - 13) / 2 + 13 } },
        { 4, false, { 10, 101, 23, 114 } },
        { 0, true, { 150 - 13, 101, 150, 114 } },
    };
    for (const Case& c : cases) {
        PAINTCHECKRADIODATA data(nullptr, 0, RECT{ 10, 100, 150, 140 }, "Text", nullptr,
                                 c.nAlign, c.bRight, false, false, false, true, false);
        // Receives the placement; starting from zeros, a result that was not set cannot match a
        // case.
        RECT rcBox = {};
        pm.PaintCheckRadioText(canvas.dc(), data, box, rcBox);
        EXPECT_TRUE(rcBox == c.rcExpected) << c.nAlign << " got " << rcBox.left << ","
                                           << rcBox.top << "," << rcBox.right << ","
                                           << rcBox.bottom;
    }
}

TEST(StateGlyphs, EntriesOfTheGlyphTableAndTheMissingColours)
{
    // The index is 41, plus 2 if the first argument is true, plus 1 if the second is false: (true,
    // false) gives 41 + 2 + 1 = 44.
    EXPECT_EQ(CExtPaintManager::StateGlyphIndex(false, true), 41);
    EXPECT_EQ(CExtPaintManager::StateGlyphIndex(false, false), 42);
    EXPECT_EQ(CExtPaintManager::StateGlyphIndex(true, true), 43);
    EXPECT_EQ(CExtPaintManager::StateGlyphIndex(true, false), 44);

    BuiltGlyphTableScope glyphs;
    TintedManager<CExtPaintManager> pm;
    PixelCanvas canvas(20, 20);
    EXPECT_FALSE(pm.PaintStateGlyph(canvas.dc(), RECT{ 0, 0, 20, 20 }, true, false, nullptr));
    // Without colours nothing may be drawn; the bounds of no pixels at all are four zeros.
    EXPECT_TRUE(canvas.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 20, 20 }) == (RECT{ 0, 0, 0, 0 }));
    const COLORREF colours[4] = { 0, RGB(0, 0, 0), RGB(0, 0, 200), RGB(0, 200, 0) };
    EXPECT_TRUE(pm.PaintStateGlyph(canvas.dc(), RECT{ 0, 0, 20, 20 }, true, false, colours));
    // The glyph of entry 44, centred, in the given colours.
    PixelCanvas expected(20, 20);
    ExtPaintGlyph(expected.dc(), RECT{ 0, 0, 20, 20 }, ExtGlyphTableEntry(44), colours);
    // Guards the comparison below, since two blank canvases would be equal as well.
    EXPECT_FALSE(expected.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 20, 20 }) == (RECT{ 0, 0, 0, 0 }));
    EXPECT_TRUE(canvas.SameAs(expected));
    PixelCanvas other(20, 20);
    // These arguments select entry 41, so an equal picture would mean that the state does not
    // reach the choice of glyph.
    pm.PaintStateGlyph(other.dc(), RECT{ 0, 0, 20, 20 }, false, true, colours);
    EXPECT_FALSE(other.SameAs(expected));
}

TEST(Fields, DeepSunkenFrameIsFourNestedFrames)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = RGB(1, 1, 15), dk = RGB(2, 2, 21), shadow = RGB(3, 3, 16);
    pm.m_mapTint[COLOR_3DFACE] = face;
    pm.m_mapTint[COLOR_3DDKSHADOW] = dk;
    pm.m_mapTint[COLOR_3DSHADOW] = shadow;
    PixelCanvas canvas(20, 20, RGB(9, 9, 9));
    pm.PaintDeepSunkenFrame(canvas.dc(), RECT{ 0, 0, 20, 20 });
    // White is expected although no tint is set for it.
    const COLORREF white = RGB(255, 255, 255);
    // Top-left and bottom-right pixel of each ring, outside in.
    const COLORREF tl[4] = { face, white, face, shadow };
    const COLORREF br[4] = { dk, shadow, face, white };
    // Ring i lies i pixels in from the edge: left and top at i, right and bottom at 19 - i.
    // Reading at 10 stays clear of the corners, where two colours meet.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.At(i, 10), tl[i]) << i;
        EXPECT_EQ(canvas.At(10, i), tl[i]) << i;
        EXPECT_EQ(canvas.At(19 - i, 10), br[i]) << i;
        EXPECT_EQ(canvas.At(10, 19 - i), br[i]) << i;
    }
    // The frame leaves its interior unfilled.
    EXPECT_EQ(canvas.At(10, 10), RGB(9, 9, 9));
}
