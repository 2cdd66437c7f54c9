// Toolbar chevrons and text fields, the undo list caption, report header colours, the
// Office 2003 report header skin and the dot rows of pane splitters in the classic looks.
#include "Paint3Support.h"

#include <CExtReportGridColumn.h>

#include <algorithm>

namespace {

// Backdrop of each canvas here; a pixel that still has this colour after a call was left alone by
// the painter.
const COLORREF kBackBarPainters = RGB(0, 200, 0);

// A CObject that is no report column, for the case where the header text colour must be refused.
class OtherObject : public CObject
{
};

} // namespace

TEST(Chevron, NothingHiddenShowsOnlyTheArrowThreePixelsAboveTheBottom)
{
    // Declared before the manager and the canvas, so it is destroyed after both and the glyph
    // table outlasts the painting.
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    const COLORREF clrGlyph = ::GetSysColor(COLOR_WINDOWTEXT);   // the base look's text colour
    const CExtGlyphBitmap& arrow = ExtGlyphTableEntry(60);
    PixelCanvas canvas(13, 30, kBackBarPainters);
    const RECT rc = {0, 0, 13, 30};
    base.pm.PaintToolbarExpandButton(canvas.dc(), rc, true, true, true, false, false, nullptr);
    // The scan leaves out the outermost pixel on each side, so an outline there can't widen the
    // ink bounds.
    const RECT rcInk = canvas.BoundsOf(clrGlyph, RECT{1, 1, 12, 29});
    ASSERT_FALSE(IsZeroRect(rcInk));
    // The bounds exclude their bottom row: 27 means the last ink is in row 26 and rows 27 to 29
    // stay free.
    EXPECT_EQ(30 - 3, rcInk.bottom) << "the arrow's foot three pixels above the bottom";
    // A second glyph near the top would stretch the bounds over both glyphs and make them taller
    // than the arrow alone.
    EXPECT_LE(rcInk.bottom - rcInk.top, arrow.GetHeight()) << "no hidden-buttons glyph";
    // With hidden buttons the double chevron shows three pixels below the top.
    canvas.Fill(kBackBarPainters);
    // Only the second flag differs from the call above, so the extra glyph comes from it alone.
    base.pm.PaintToolbarExpandButton(canvas.dc(), rc, true, false, true, false, false, nullptr);
    const RECT rcBoth = canvas.BoundsOf(clrGlyph, RECT{1, 1, 12, 29});
    // The bounds now span both glyphs: the upper one starts in row 3, while the arrow's foot stays
    // at 27 as before.
    EXPECT_EQ(3, rcBoth.top);
    EXPECT_EQ(27, rcBoth.bottom);
}

TEST(Chevron, DisabledArrowIsEmbossedAndAlone)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(13, 30, kBackBarPainters);
    // The second flag is false, as in the call that showed both glyphs in the test above; clearing
    // the third must be enough to drop the upper one.
    base.pm.PaintToolbarExpandButton(canvas.dc(), RECT{0, 0, 13, 30}, true, false, false, false,
                                     false, nullptr);
    const RECT rcDark = canvas.BoundsOf(Sys(COLOR_3DSHADOW), RECT{1, 1, 12, 29});
    const RECT rcLight = canvas.BoundsOf(Sys(COLOR_3DHILIGHT), RECT{1, 1, 12, 29});
    ASSERT_FALSE(IsZeroRect(rcDark));
    ASSERT_FALSE(IsZeroRect(rcLight));
    // The right and bottom edges are compared because there the light copy sticks out past the
    // dark one, which therefore can't cover it.
    EXPECT_EQ(rcDark.right + 1, rcLight.right) << "the light copy one pixel right and down";
    EXPECT_EQ(rcDark.bottom + 1, rcLight.bottom);
    // Row 15 is the middle of the 30 pixel height; an upper glyph would pull the top of the dark
    // ink up towards row 3.
    EXPECT_GT(rcDark.top, 15) << "no double chevron at the top";
}

TEST(TextField, DisabledBaseComboIsFlatWithAWindowTextArrow)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(80, 22, kBackBarPainters);
    PAINTTOOLBARTEXTFIELDDATA data(nullptr, "", RECT{0, 0, 80, 22}, RECT{2, 2, 60, 20}, true,
                                   false, false, false);
    base.pm.PaintToolbarTextField(canvas.dc(), data);
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(1, 10)) << "a one-colour frame inside by one";
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(40, 1));
    EXPECT_EQ(kBackBarPainters, canvas.At(0, 10));
    const int nDrop = base.pm.GetDropDownButtonWidth();
    // The field's text is empty, so window-text ink anywhere in the field can only belong to the
    // arrow.
    const RECT rcArrow = canvas.BoundsOf(Sys(COLOR_WINDOWTEXT), RECT{0, 0, 80, 22});
    ASSERT_FALSE(IsZeroRect(rcArrow));
    // 79 is the field's right edge of 80 less the one pixel by which the frame is inset.
    EXPECT_GE(rcArrow.left, 79 - nDrop) << "in the drop-down part at the right";
    // The arrow is glyph 37, pixel for pixel.
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(37);
    // Starts inside out, so the first set pixel fixes all four edges: one at (2,3) gives
    // {2,3,3,4}. A glyph without set pixels would leave negative sizes and fail the size checks
    // below.
    RECT rcGlyph = {glyph.GetWidth(), glyph.GetHeight(), 0, 0};
    for (int y = 0; y < glyph.GetHeight(); ++y)
        for (int x = 0; x < glyph.GetWidth(); ++x)
            if (glyph.GetPixel(x, y) != 0)
                rcGlyph = {std::min<LONG>(rcGlyph.left, x), std::min<LONG>(rcGlyph.top, y),
                           std::max<LONG>(rcGlyph.right, x + 1), std::max<LONG>(rcGlyph.bottom, y + 1)};
    // Equal sizes come first, because the pixel loop lines the two boxes up by their top left
    // corners.
    ASSERT_EQ(rcGlyph.right - rcGlyph.left, rcArrow.right - rcArrow.left);
    ASSERT_EQ(rcGlyph.bottom - rcGlyph.top, rcArrow.bottom - rcArrow.top);
    // Compares both ways: a clear glyph pixel must not be in the arrow colour either, so a solid
    // block of the right size fails.
    for (int y = rcGlyph.top; y < rcGlyph.bottom; ++y)
        for (int x = rcGlyph.left; x < rcGlyph.right; ++x)
            EXPECT_EQ(glyph.GetPixel(x, y) != 0,
                      canvas.At(rcArrow.left + x - rcGlyph.left, rcArrow.top + y - rcGlyph.top)
                          == Sys(COLOR_WINDOWTEXT))
                << x << "," << y;
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(30, 10)) << "the text area in the face colour";
}

TEST(TextField, TextIsDrawnInTheWindowTextColour)
{
    // The idle frame is the XP family's field frame colour, set here to one of the test's.
    const COLORREF kFieldFrame = RGB(9, 80, 7);
    TintedManager<CExtPaintManagerXP> xp({{2011, kFieldFrame}});
    PixelCanvas canvas(100, 22, kBackBarPainters);
    PAINTTOOLBARTEXTFIELDDATA data(nullptr, "Wert", RECT{0, 0, 100, 22}, RECT{2, 2, 80, 20},
                                   false, false, false, true);
    xp.PaintToolbarTextField(canvas.dc(), data);
    // Column 60 has to lie to the right of the short word, or the sample could hit a letter
    // instead of the background.
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(60, 10));
    // Column 2 is the left edge of the text rectangle, so column 1 keeps the backdrop; the
    // disabled combo above has its frame in column 1 instead.
    EXPECT_EQ(kFieldFrame, canvas.At(2, 10)) << "the idle frame around the text area";
    EXPECT_EQ(kBackBarPainters, canvas.At(1, 10));
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(Sys(COLOR_WINDOWTEXT), RECT{2, 2, 80, 20})));
}

TEST(UndoCaption, BaseDrawsASunkenPanelEvenWithoutText)
{
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(120, 24, kBackBarPainters);
    base.pm.PaintUndoListCaption(canvas.dc(), RECT{0, 0, 120, 24}, "");
    const COLORREF clrMenu = base.pm.GetMenuFaceColor();
    EXPECT_EQ(clrMenu, canvas.At(1, 1));
    // The inner rectangle: deflated by 3 and one pixel lower.
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(3, 4));
    // {0,0,120,24} deflated by 3 is {3,3,117,21}, and one pixel lower {3,4,117,22}. The dark edge
    // thus runs along row 4, and the light one meets the last column 116 and the last row 21.
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(60, 4));
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(116, 21));
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(60, 21));
    // The flat looks fill only.
    ReadyManager<CExtPaintManagerXP> xp;
    // Wipes the base look's panel, whose edges would otherwise still be at the points sampled
    // next.
    canvas.Fill(kBackBarPainters);
    xp.pm.PaintUndoListCaption(canvas.dc(), RECT{0, 0, 120, 24}, nullptr);
    const COLORREF clrXpMenu = xp.pm.GetMenuFaceColor();
    // These are points where the base look drew its dark and light edges; here they must show
    // plain fill.
    for (POINT pt : {POINT{3, 4}, POINT{60, 4}, POINT{116, 21}})
        EXPECT_EQ(clrXpMenu, canvas.At(pt.x, pt.y));
}

TEST(UndoCaption, TextIsCentredInTheWindowTextColour)
{
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(200, 24, kBackBarPainters);
    base.pm.PaintUndoListCaption(canvas.dc(), RECT{0, 0, 160, 24}, "3 Aktionen");
    // The inner panel for this width is {3,4,157,22}; one pixel less on each side leaves its edge
    // lines out of the scan.
    const RECT rcInk = canvas.BoundsOf(Sys(COLOR_WINDOWTEXT), RECT{4, 5, 156, 21});
    ASSERT_FALSE(IsZeroRect(rcInk));
    // Forty pixels wider, the text moves by twenty.
    canvas.Fill(kBackBarPainters);
    base.pm.PaintUndoListCaption(canvas.dc(), RECT{0, 0, 200, 24}, "3 Aktionen");
    const RECT rcWide = canvas.BoundsOf(Sys(COLOR_WINDOWTEXT), RECT{4, 5, 196, 21});
    // A centred text moves by half of the extra width, 40 / 2 = 20, while its row depends on the
    // unchanged height.
    EXPECT_EQ(rcInk.left + 20, rcWide.left);
    EXPECT_EQ(rcInk.top, rcWide.top);
}

TEST(HeaderParts, CaptionColourOnlyForReportColumns)
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerNativeXP> native;
    CExtReportGridColumn column;
    OtherObject other;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&base.pm),
                                  static_cast<CExtPaintManager*>(&xp.pm),
                                  static_cast<CExtPaintManager*>(&native.pm)}) {
        // COLORREF(-1) has its top byte set, which RGB() never yields, so it can mean "no colour"
        // where 0 would be black.
        EXPECT_EQ(COLORREF(-1), pPM->GetHeaderTextColor(&other, 0x80));
        EXPECT_EQ(COLORREF(-1), pPM->GetHeaderTextColor(nullptr, 0));
        // The same state 0x80 gave no colour for the other object, so the kind of object decides
        // first and the state only then picks between the two colours.
        EXPECT_EQ(Sys(COLOR_HIGHLIGHTTEXT), pPM->GetHeaderTextColor(&column, 0x80));
        EXPECT_EQ(Sys(COLOR_BTNTEXT), pPM->GetHeaderTextColor(&column, 0));
    }
    PixelCanvas canvas(40, 20, kBackBarPainters);
    EXPECT_FALSE(base.pm.PaintHeaderItemBackground(canvas.dc(), RECT{0, 0, 40, 20}, &column));
    EXPECT_FALSE(base.pm.PaintHeaderSortArrow(canvas.dc(), RECT{0, 0, 40, 20}, true));
}

TEST(PaneParts, DotRowOfNineDotsIsThirtySixPixelsWideWithShadows)
{
    ReadyManager<CExtPaintManager> base;
    const COLORREF kDot = RGB(10, 20, 30), kShadow = RGB(200, 210, 220);
    PixelCanvas canvas(40, 10, kBackBarPainters);
    // Each dot is 2 by 2 pixels with its shadow one pixel right and down, partly covered by the
    // dot. Dots start every 4 pixels, so nine take 9 * 4 = 36.
    base.pm.PaintDotRow(canvas.dc(), RECT{0, 0, 40, 10}, kDot, kShadow, 0, 9);
    // Centred: (40 - 36) / 2 = 2 at the left; top (10 - 3) / 2 + 1 = 4.
    const std::vector<std::string> expected = {
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "..DD..DD..DD..DD..DD..DD..DD..DD..DD....",
        "..DDs.DDs.DDs.DDs.DDs.DDs.DDs.DDs.DDs...",
        "...ss..ss..ss..ss..ss..ss..ss..ss..ss...",
        "........................................",
        "........................................",
        "........................................",
    };
    EXPECT_EQ(expected, canvas.Art({{'.', kBackBarPainters}, {'D', kDot}, {'s', kShadow}}));
    // Moved by the vertical offset; wider than the rectangle it starts left of it.
    canvas.Fill(kBackBarPainters);
    base.pm.PaintDotRow(canvas.dc(), RECT{10, 0, 30, 10}, kDot, kShadow, -2, 9);
    // Left is 10 + (20 - 36) / 2 = 2 and top is 4 - 2 = 2. The ninth dot starts at 2 + 8 * 4 = 34,
    // beyond the rectangle's right edge of 30, so the row isn't clipped to it.
    EXPECT_EQ(kDot, canvas.At(2, 2));
    EXPECT_EQ(kDot, canvas.At(34, 2));
}

TEST(PaneParts, SplitterGripAndSeparatorLine)
{
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(60, 10, kBackBarPainters);
    base.pm.PaintSeparatorLine(canvas.dc(), RECT{0, 0, 60, 10}, true);
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(30, 0));
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(30, 1));
    EXPECT_EQ(Sys(COLOR_WINDOW), canvas.At(0, 5));
    // The grip: nine dots of colour 21 centred, shadows in colour 5.
    const RECT rcDots = canvas.BoundsOf(Sys(COLOR_3DDKSHADOW), RECT{1, 2, 60, 10});
    // Left is (60 - 36) / 2 = 12, and the ninth dot covers columns 44 and 45, so the right edge is
    // 46. The shadows reach one pixel further but have another colour and don't count.
    EXPECT_EQ(RectText(RECT{12, 4, 46, 6}), RectText(rcDots));
}

namespace {

// A report column whose grid's flag word the test chooses.
class FlaggedColumn : public CExtReportGridColumn, public CExtPmReportColumnQuery
{
public:
    DWORD m_dwGridFlags = 0;
    // The painter gets the grid's flags through this query interface, so no real grid is needed
    // behind the column.
    DWORD PmGetReportGridFlags() const override { return m_dwGridFlags; }
};

// Answers high contrast whatever the desktop is set to, so that branch is tested on an ordinary
// desktop too.
class HighContrastOffice2003 : public CExtPaintManagerOffice2003
{
public:
    bool IsHighContrastMode() override { return true; }
};

// The report grid's header skin for one test: a light face over a four-row dark foot.
class HeaderSkinScope
{
public:
    static constexpr COLORREF kFace = RGB(200, 210, 230);
    static constexpr COLORREF kFoot = RGB(90, 100, 120);
    // Fills the painter class's static bitmap, which outlives any single painter. EXPECT is used
    // because gtest's ASSERT macros return from the function and can't stand in a constructor.
    HeaderSkinScope()
    {
        CExtBitmap& bmp = CExtPaintManagerOffice2003::g_bmpReportHeaderSkin;
        EXPECT_TRUE(bmp.CreateFilled(kFace, SIZE{10, 12}));
        // Rows 8 to 11 of the 12 become the foot; rows 0 to 7 keep the face colour.
        for (int y = 8; y < 12; ++y)
            for (int x = 0; x < 10; ++x)
                bmp.SetPixelColor(x, y, kFoot);
    }
    // Empties the shared bitmap again, or a later test that expects no skin would find this one.
    ~HeaderSkinScope() { CExtPaintManagerOffice2003::g_bmpReportHeaderSkin.Empty(); }
};

} // namespace

TEST(ReportHeader, Office2003ItemsStretchTheGridsHeaderSkin)
{
    ReadyManager<CExtPaintManagerOffice2003> office;
    if (office.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    PixelCanvas canvas(80, 30, kBackBarPainters);
    const RECT rcItem = {10, 2, 70, 26};
    // Without the skin the grid keeps its own look.
    EXPECT_FALSE(office.pm.PaintHeaderItemBackground(canvas.dc(), rcItem, nullptr));
    // A false answer must also leave the canvas untouched, since the grid then draws the item
    // itself.
    EXPECT_EQ(kBackBarPainters, canvas.At(40, 10));

    // Created only after the check without a skin, and alive to the end of the test, so the
    // high-contrast refusal at the end can't be put down to a missing skin.
    HeaderSkinScope skin;
    ASSERT_TRUE(office.pm.PaintHeaderItemBackground(canvas.dc(), rcItem, nullptr));
    // The foot keeps its four rows at the bottom, the face stretches over the rest.
    EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(40, 2));
    // The item covers rows 2 to 25, so a four-row foot starts at 26 - 4 = 22. Scaling the whole
    // skin evenly from 12 to 24 rows would make the foot eight rows high and turn row 21 dark.
    EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(40, 21));
    EXPECT_EQ(HeaderSkinScope::kFoot, canvas.At(40, 22));
    EXPECT_EQ(HeaderSkinScope::kFoot, canvas.At(40, 25));
    EXPECT_EQ(kBackBarPainters, canvas.At(40, 26));
    EXPECT_EQ(kBackBarPainters, canvas.At(9, 10));
    EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(10, 10)) << "no separators without a column";

    // A column of a grid without lines of its own: a white separator at the left and a
    // grey one at the right, from two rows below the top to the foot.
    FlaggedColumn column;
    canvas.Fill(kBackBarPainters);
    ASSERT_TRUE(office.pm.PaintHeaderItemBackground(canvas.dc(), rcItem, &column));
    // The line starts at 2 + 2 = 4 and ends at row 21, just above the foot; rows 3 and 22 below
    // show that it goes no further.
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 4));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 21));
    EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(10, 3));
    EXPECT_EQ(HeaderSkinScope::kFoot, canvas.At(10, 22));
    // Column 69 is the last one inside the right edge of 70; column 68 keeps the face colour, so
    // the line is one pixel wide.
    EXPECT_EQ(RGB(172, 168, 153), canvas.At(69, 10));
    EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(68, 10));
    // A grid that draws its own lines (flag bit 0 or 1): no separators.
    for (DWORD dwFlags : {0x01u, 0x02u}) {
        column.m_dwGridFlags = dwFlags;
        canvas.Fill(kBackBarPainters);
        // Still true: the flags drop only the separators, not the skin. Columns 10 and 69 are
        // where the lines stood before.
        ASSERT_TRUE(office.pm.PaintHeaderItemBackground(canvas.dc(), rcItem, &column));
        EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(10, 10)) << dwFlags;
        EXPECT_EQ(HeaderSkinScope::kFace, canvas.At(69, 10)) << dwFlags;
    }
    // High contrast: the grid's own look.
    HighContrastOffice2003 contrast;
    canvas.Fill(kBackBarPainters);
    EXPECT_FALSE(contrast.PaintHeaderItemBackground(canvas.dc(), rcItem, &column));
    EXPECT_EQ(kBackBarPainters, canvas.At(40, 10));
}
