// Push buttons of the classic look: face, frames and caption by state, the disabled record,
// the drop-down part in both directions; the drop-down widths; spin halves; the radio glyph.
#include "ExtPaintManager.h"
#include "ExtGlyphPaint.h"
#include "PaintTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Distinct colours for the ids the classic push button reads.
const COLORREF kFaceOutPushButtons = RGB(200, 200, 190), kFaceInPushButtons = RGB(210, 190, 200);
// Each tint has its own RGB value, so one pixel comparison tells which colour id the paint code
// read. Two ids sharing a value would let a mix-up between them pass.
const COLORREF kLightOut = RGB(250, 250, 240), kLightIn = RGB(240, 250, 250);
const COLORREF kShadowOut = RGB(120, 120, 110), kShadowIn = RGB(110, 120, 130);
const COLORREF kDarkOut = RGB(30, 30, 40), kText = RGB(0, 0, 160), kArrow = RGB(160, 0, 0);
const COLORREF kHilite = RGB(255, 255, 200), kShadow16 = RGB(90, 80, 70);

// Classic manager whose colour ids answer the constants above, so the expected pixels do not
// depend on the desktop's colour scheme.
struct TintedBase : TintedManager<CExtPaintManager>
{
    TintedBase()
    {
        m_mapTint = { { CLR_3DFACE_OUT, kFaceOutPushButtons }, { CLR_3DFACE_IN, kFaceInPushButtons },
                      { CLR_3DHILIGHT_OUT, kLightOut }, { CLR_3DHILIGHT_IN, kLightIn },
                      { CLR_3DSHADOW_OUT, kShadowOut }, { CLR_3DSHADOW_IN, kShadowIn },
                      { CLR_3DDKSHADOW_OUT, kDarkOut }, { COLOR_BTNTEXT, kText },
                      { CLR_TEXT_OUT, kArrow }, { COLOR_3DHILIGHT, kHilite },
                      { COLOR_3DSHADOW, kShadow16 } };
    }
};

// Differs from all the tints, so a pixel the paint code left alone cannot be taken for a face,
// frame or text pixel.
const COLORREF kCanvasPushButtons = RGB(1, 2, 3);

struct ButtonState
{
    const char* name;
    bool bFlat, bHot, bPressed, bFrameWhenFlat;
    // Two pixels are sampled at the top left because a frame can be two rings deep: outerTL is the
    // outermost corner, innerTL the one diagonally inside it. Where there is no second ring,
    // innerTL equals the face.
    COLORREF outerTL, outerBR, innerTL, face;
};

} // namespace

// Paints one captionless button per row on a fresh canvas and samples four pixels. The rows pin
// how the flags combine: pressed wins over hot for the frame, and a flat button shows a frame only
// when it is hot and framing is asked for.
TEST(PushButtonBase, FaceAndFramesByState)
{
    BuiltGlyphTableScope glyphs;
    TintedBase pm;
    // The face of a hot and pressed button comes from the manager's mixed brush and not from a
    // tinted id, so the expected colour is read from that brush.
    const COLORREF kHalfTone = BrushColor(pm.GetMixedBrush(0));
    const ButtonState states[] = {
        // name        flat   hot    press  fwf    (0,0)       (59,23)     (1,1)       face
        { "normal",    false, false, false, false, kLightOut,  kShadowOut, kFaceOutPushButtons,   kFaceOutPushButtons },
        { "hot",       false, true,  false, false, kShadowOut, kDarkOut,   kLightOut,  kFaceInPushButtons },
        { "pressed",   false, false, true,  false, kShadowIn,  kLightIn,   kFaceInPushButtons,    kFaceInPushButtons },
        { "hot+press", false, true,  true,  false, kShadowIn,  kLightIn,   kHalfTone,  kHalfTone },
        { "flat idle", true,  false, false, false, kFaceOutPushButtons,   kFaceOutPushButtons,   kFaceOutPushButtons,   kFaceOutPushButtons },
        { "flat hot",  true,  true,  false, false, kFaceInPushButtons,    kFaceInPushButtons,    kFaceInPushButtons,    kFaceInPushButtons },
        { "flat hot framed", true, true, false, true, kLightOut, kShadowOut, kFaceInPushButtons,  kFaceInPushButtons },
        { "flat idle framed", true, false, false, true, kFaceOutPushButtons, kFaceOutPushButtons, kFaceOutPushButtons,  kFaceOutPushButtons },
    };
    for (const ButtonState& s : states) {
        SCOPED_TRACE(s.name);
        PixelCanvas canvas(60, 24, kCanvasPushButtons);
        // After the two flags for orientation and flatness come hot, pressed, third state, enabled
        // and frame-when-flat. They are adjacent bools, so a swapped pair still compiles and only
        // shows as a wrong pixel.
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "", nullptr, true, s.bFlat,
                                 s.bHot, s.bPressed, false, true, s.bFrameWhenFlat);
        pm.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(canvas.At(0, 0), s.outerTL);
        // The rectangle's right and bottom are exclusive, so the last pixel of a 60 x 24 button is
        // (59, 23).
        EXPECT_EQ(canvas.At(59, 23), s.outerBR);
        EXPECT_EQ(canvas.At(1, 1), s.innerTL);
        EXPECT_EQ(canvas.At(30, 12), s.face);
    }
}

TEST(PushButtonBase, PressedCaptionMovesByOnePixel)
{
    TintedBase pm;
    // Paints the same button with only the pressed flag changing and returns the box around the
    // caption's ink. The search area leaves out the two outer pixel rings, where the frame lies.
    auto captionBounds = [&](bool bPressed) {
        PixelCanvas canvas(60, 24, kCanvasPushButtons);
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "OK", nullptr, true, false,
                                 false, bPressed, false, true, false, false, false, false,
                                 false, 1 | 8);
        pm.PaintPushButton(canvas.dc(), data);
        return canvas.BoundsOf(kText, RECT{ 2, 2, 58, 22 });
    };
    const RECT rcNormal = captionBounds(false), rcPressed = captionBounds(true);
    // Stops here when no caption was drawn, since the position checks below would then measure
    // nothing.
    ASSERT_FALSE(IsZeroRect(rcNormal));
    RECT rcMoved = rcNormal;
    ::OffsetRect(&rcMoved, 1, 1);
    // Compared as text so that a failure prints both rectangles. The whole box must move: a
    // caption shifted in one direction only, or cut at an edge, fails.
    EXPECT_EQ(RectText(rcPressed), RectText(rcMoved));
    // Centred both ways in the button.
    EXPECT_NEAR((rcNormal.left + rcNormal.right) / 2, 30, 2);
    // The slack of 2 pixels is needed because ink does not fill its font cell evenly and the
    // halved sums are rounded down.
    EXPECT_NEAR((rcNormal.top + rcNormal.bottom) / 2, 12, 2);
}

TEST(PushButtonBase, DisabledRecordLosesHotFocusAndThirdStateAndEmbossesItsCaption)
{
    TintedBase pm;
    PixelCanvas canvas(60, 24, kCanvasPushButtons);
    // Hot, third state and show-focus set by the caller on a disabled button.
    PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "OK", nullptr, true, false, true,
                             false, true, false, false, true, false, false, false, 1 | 8);
    pm.PaintPushButton(canvas.dc(), data);
    // Read from the record after painting: the flags passed to the constructor must be gone from
    // the caller's own object by then, not just be ignored while drawing.
    EXPECT_FALSE(data.IsHover());
    EXPECT_FALSE(data.IsThirdState());
    EXPECT_FALSE(data.IsShowFocus());
    const RECT rcArea = { 2, 2, 58, 22 };
    // The embossed caption is two copies of the text, a light one and a dark one. Only their outer
    // boxes are compared, so light pixels hidden under the dark copy do not matter.
    const RECT rcLight = canvas.BoundsOf(kHilite, rcArea);
    const RECT rcDark = canvas.BoundsOf(kShadow16, rcArea);
    ASSERT_FALSE(IsZeroRect(rcDark));
    RECT rcMoved = rcDark;
    ::OffsetRect(&rcMoved, 1, 1);
    EXPECT_EQ(RectText(rcLight), RectText(rcMoved)) << "light copy one pixel down-right";
    // The normal text colour must be absent, which rules out an enabled caption drawn under or
    // over the embossed one.
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kText, rcArea)));
    // In the state table a hot button has kShadowOut in this corner, so the light colour shows
    // that the hot flag had no effect on the frame.
    EXPECT_EQ(canvas.At(0, 0), kLightOut) << "a raised frame, not the hot double frame";
}

TEST(PushButtonBase, DropDownPartAndArrowInBothDirections)
{
    BuiltGlyphTableScope glyphs;
    TintedBase pm;
    // The coordinates below follow from this width. Left to right, 11 columns plus the shared one
    // make the drop-down half 48 to 59, and the 5-pixel arrow starts at 48 + (12 - 5) / 2 = 51.
    // Right to left the half is columns 0 to 11 and the arrow starts at 3. A different width makes
    // the table meaningless, hence the assertion.
    ASSERT_EQ(pm.GetDefaultDropDownArrowExtent(nullptr, true), 11);
    struct Case { bool bRTL; RECT rcArrow; int xSeam; COLORREF clrSeam; };
    const Case cases[] = {
        { false, RECT{ 51, 10, 56, 13 }, 48, kShadowOut },
        { true, RECT{ 3, 10, 8, 13 }, 11, kLightOut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bRTL ? "right to left" : "left to right");
        PixelCanvas canvas(60, 24, kCanvasPushButtons);
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "", nullptr, true, false,
                                 false, false, false, true, false, false, false, true);
        data.m_nStates2 |= 0x10;   // split: the drop-down half has a frame of its own
        // The direction is set on the record itself, after construction and before painting; the
        // rectangle passed in stays the same in both cases.
        if (c.bRTL)
            data.m_nLastFlags |= 0x02;
        pm.PaintPushButton(canvas.dc(), data);
        // The whole canvas is searched, so a second arrow or a stray pixel in the arrow colour
        // would widen the box and fail the test.
        EXPECT_EQ(RectText(canvas.BoundsOf(kArrow, RECT{ 0, 0, 60, 24 })), RectText(c.rcArrow));
        // The halves overlap by one pixel, where the main half's frame is drawn last: its
        // shadowed right edge (left to right) or its light left edge (right to left).
        EXPECT_EQ(canvas.At(c.xSeam, 12), c.clrSeam);
        EXPECT_EQ(canvas.At(c.bRTL ? 0 : 59, 12), c.bRTL ? kLightOut : kShadowOut)
            << "the drop-down half's own frame";
    }
}

// With the horizontal flag off the drop-down part takes the bottom of the button. Its 12 rows are
// 48 to 59, so the arrow's top is 48 + (12 - 5) / 2 = 51 and its left is (24 - 3) / 2 = 10.
TEST(PushButtonBase, VerticalDropDownPartAtTheBottom)
{
    BuiltGlyphTableScope glyphs;
    TintedBase pm;
    PixelCanvas canvas(24, 60, kCanvasPushButtons);
    PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 24, 60 }, "", nullptr, false, false, false,
                             false, false, true, false, false, false, true);
    pm.PaintPushButton(canvas.dc(), data);
    // Glyph 64 (3 x 5) centred in the lowest 12 rows.
    EXPECT_EQ(RectText(canvas.BoundsOf(kArrow, RECT{ 0, 0, 24, 60 })),
              RectText(RECT{ 10, 51, 13, 56 }));
}

namespace {

// Stands in for a button that knows its own drop-down width. The two answers differ from each
// other and from the default of 11, so a swapped orientation or an ignored answer shows.
class OwnDropDown : public CObject, public CExtPmDropDownQuery
{
public:
    int PmGetDropDownWidth(bool bHorizontal) override { return bHorizontal ? 21 : 17; }
};

} // namespace

TEST(DropDownWidth, GlyphBasedDefaultAndTheButtonsOwnAnswer)
{
    BuiltGlyphTableScope glyphs;
    CExtPaintManager pm;
    EXPECT_EQ(pm.GetDefaultDropDownArrowExtent(nullptr, true), 11);
    EXPECT_EQ(pm.GetDefaultDropDownArrowExtent(nullptr, false), 11);
    // Without a button to ask, the general query must fall back to the glyph-based default.
    EXPECT_EQ(pm.GetDropDownArrowExtent(nullptr, 1), 11);
    OwnDropDown button;
    EXPECT_EQ(pm.GetDropDownArrowExtent(&button, 1), 21);
    EXPECT_EQ(pm.GetDropDownArrowExtent(&button, 0), 17);
    // The same manager must answer differently once the table is rebuilt, so the width may not be
    // remembered from the earlier calls. Keep this step last: the new default of 17 equals the
    // button's own vertical answer, and the check above could no longer tell them apart.
    RebuildStockGlyphTable(4);
    EXPECT_EQ(pm.GetDefaultDropDownArrowExtent(nullptr, true), 17);
    EXPECT_EQ(pm.GetDefaultDropDownArrowExtent(nullptr, false), 17);
}

TEST(SpinButtonBase, HalvesWithMarlettArrows)
{
    TintedBase pm;
    // Returns the box of the arrow's ink for a half that fills a fresh canvas, so measurements of
    // different sizes and states cannot mix.
    auto arrowBounds = [&](int cx, int cy, bool bUp, DWORD dwStates) {
        PixelCanvas canvas(cx, cy, kCanvasPushButtons);
        pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, cx, cy }, bUp, dwStates);
        return canvas.BoundsOf(kText, RECT{ 0, 0, cx, cy });
    };
    const DWORD dwEnabled = __EXT_SPIN_ENABLED;
    // Halves below 9 pixels get the smallest (6-pixel) arrow: the same as a 9-pixel half.
    const RECT rcSmall = arrowBounds(16, 8, true, dwEnabled);
    const RECT rcNine = arrowBounds(16, 9, true, dwEnabled);
    ASSERT_FALSE(IsZeroRect(rcSmall));
    // Only the widths are compared, because the two halves differ in height and the arrow may sit
    // on another row.
    EXPECT_EQ(rcSmall.right - rcSmall.left, rcNine.right - rcNine.left);
    EXPECT_LE(rcSmall.right - rcSmall.left, 6);
    const RECT rcLarge = arrowBounds(30, 30, true, dwEnabled);
    EXPECT_GT(rcLarge.right - rcLarge.left, rcSmall.right - rcSmall.left);
    // Up points up: the widest row of the arrow is its last one.
    {
        PixelCanvas canvas(30, 30, kCanvasPushButtons);
        pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 30, 30 }, true, dwEnabled);
        const RECT r = canvas.BoundsOf(kText, RECT{ 0, 0, 30, 30 });
        // One-row strips at the top and bottom of the ink. The box's bottom is exclusive, so its
        // last inked row is r.bottom - 1.
        const RECT rTop = canvas.BoundsOf(kText, RECT{ 0, r.top, 30, r.top + 1 });
        const RECT rBottom = canvas.BoundsOf(kText, RECT{ 0, r.bottom - 1, 30, r.bottom });
        EXPECT_LT(rTop.right - rTop.left, rBottom.right - rBottom.left);
    }
    // Disabled: embossed, and no pressed or hot look whatever the bits say.
    PixelCanvas canvas(20, 12, kCanvasPushButtons);
    // The half counts as disabled simply because __EXT_SPIN_ENABLED is left out of the bits.
    pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 20, 12 }, false,
                       __EXT_SPIN_PRESSED | __EXT_SPIN_HOT);
    EXPECT_EQ(canvas.At(0, 0), kLightOut) << "raised, not sunken";
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kText, RECT{ 0, 0, 20, 12 })));
}

TEST(RadioGlyph, WithoutVisualStylesAsTheSystemDrawsIt)
{
    // An untinted manager is needed here, since the reference picture is drawn by the system in
    // its real colours.
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    struct Case { int nState; UINT nFrame; };
    // The states run in groups of three: unchecked, checked, and a third value. The third one
    // expects the plain unchecked frame in each group, even in the pushed group (5) and the
    // inactive one (11).
    const Case cases[] = {
        { 0, 0 }, { 1, DFCS_CHECKED }, { 2, 0 }, { 3, DFCS_PUSHED },
        { 4, DFCS_CHECKED | DFCS_PUSHED }, { 5, 0 }, { 6, 0 }, { 7, DFCS_CHECKED }, { 8, 0 },
        { 9, DFCS_INACTIVE }, { 10, DFCS_CHECKED | DFCS_INACTIVE }, { 11, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nState);
        PixelCanvas canvas(13, 13, kCanvasPushButtons), expected(13, 13, kCanvasPushButtons);
        PAINTCHECKRADIODATA data(nullptr, c.nState, RECT{ 0, 0, 13, 13 }, "", nullptr, 0,
                                 false, false, false, false, true, false);
        // The box painter is called directly, so the test places the glyph's box itself.
        data.m_rcBox = RECT{ 0, 0, 13, 13 };
        pm.PaintRadioButtonBox(canvas.dc(), data);
        RECT rc = { 0, 0, 13, 13 };
        const int nOldMode = ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
        ::DrawFrameControl(expected.dc().GetSafeHdc(), &rc, DFC_BUTTON,
                           DFCS_BUTTONRADIO | c.nFrame);
        ::SetBkMode(expected.dc().GetSafeHdc(), nOldMode);
        // Compares the whole canvas, including the corners outside the round glyph, which is why
        // both pictures start from the same background.
        EXPECT_TRUE(canvas.SameAs(expected));
    }
}

TEST(SliderAndProgress, ClassicChannelAndNoProgressLook)
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    PAINTPROGRESSDATA progress(50, 100, RECT{0, 0, 100, 20}, true, false, true, nullptr);
    PixelCanvas bar(100, 20, kCanvasPushButtons);
    // A false result means the look did not paint the bar. One canvas serves all the refused
    // calls, so the check after the loops covers them together.
    EXPECT_FALSE(base.pm.PaintProgressBar(bar.dc(), progress));
    EXPECT_FALSE(xp.pm.PaintProgressBar(bar.dc(), progress));
    // The trackbar draws its own tics in both looks, in either direction and state.
    for (bool bHorizontal : { true, false })
        for (bool bEnabled : { true, false }) {
            EXPECT_FALSE(base.pm.PaintSliderTics(bar.dc(), RECT{ 0, 0, 100, 20 }, bHorizontal, bEnabled));
            EXPECT_FALSE(xp.pm.PaintSliderTics(bar.dc(), RECT{ 0, 0, 100, 20 }, bHorizontal, bEnabled));
        }
    // Refusing must also leave no trace: after ten calls that returned false, not one pixel may
    // have changed.
    EXPECT_TRUE(IsZeroRect(bar.BoundsNot(kCanvasPushButtons, RECT{ 0, 0, 100, 20 })));
    TintedBase pm;
    PixelCanvas canvas(40, 6, kCanvasPushButtons);
    EXPECT_TRUE(pm.PaintSliderChannel(canvas.dc(), RECT{ 0, 0, 40, 6 }, true, true, nullptr));
    // Opposite corners have the same shadow colour, so the channel's frame is one flat line and
    // not a light and dark bevel.
    EXPECT_EQ(canvas.At(0, 0), kShadowOut);
    EXPECT_EQ(canvas.At(39, 5), kShadowOut);
    EXPECT_EQ(canvas.At(20, 3), kFaceOutPushButtons);
}

TEST(PushButtonXP, OneColourFramesAndAFlatDisabledCaption)
{
    const COLORREF kBorder = RGB(10, 36, 106), kGrey = RGB(128, 128, 100);
    struct TintedXP : TintedManager<CExtPaintManagerXP>
    {
        // The colours come in as arguments because a local class cannot bind references to the
        // automatic variables of the function around it.
        TintedXP(COLORREF clrBorder, COLORREF clrGrey)
        {
            m_mapTint = { { 2004, clrBorder }, { CLR_TEXT_DISABLED, clrGrey },
                          { CLR_3DFACE_IN, kFaceInPushButtons }, { COLOR_3DFACE, kFaceOutPushButtons },
                          { COLOR_3DSHADOW, kShadow16 }, { COLOR_3DHILIGHT, kHilite } };
        }
    } pm(kBorder, kGrey);
    {
        PixelCanvas canvas(60, 24, kCanvasPushButtons);
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "", nullptr, true, false, true,
                                 false, false, true, false);
        pm.PaintPushButton(canvas.dc(), data);
        // The hot frame takes the colour mapped to id 2004 in both opposite corners, where the
        // classic look has two different ones.
        EXPECT_EQ(canvas.At(0, 0), kBorder);
        EXPECT_EQ(canvas.At(59, 23), kBorder);
        EXPECT_EQ(canvas.At(30, 12), kFaceInPushButtons);
    }
    {
        PixelCanvas canvas(60, 24, kCanvasPushButtons);
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "", nullptr, true, false, false,
                                 false, false, true, false);
        pm.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(canvas.At(0, 0), kShadow16) << "idle non-flat: colour 16";
        EXPECT_EQ(canvas.At(30, 12), kFaceOutPushButtons);
    }
    PixelCanvas canvas(60, 24, kCanvasPushButtons);
    // The enabled flag is false here, with a caption to draw.
    PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 60, 24 }, "OK", nullptr, true, false, false,
                             false, false, false, false, false, false, false, false, 1 | 8);
    pm.PaintPushButton(canvas.dc(), data);
    const RECT rcArea = { 2, 2, 58, 22 };
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(kGrey, rcArea)));
    // No highlight copy may appear: this look greys the disabled caption once, in
    // CLR_TEXT_DISABLED, where the classic one embosses it.
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kHilite, rcArea)));
}
