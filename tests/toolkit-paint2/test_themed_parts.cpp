// Push buttons, spin halves, slider parts and progress bars of the native look through a
// visual style answered by the test (which part and state each button state asks for, what
// the look paints itself around them, the classic look when the style is missing), the
// spin halves of the XP and Office 2003 looks, and the Studio 2008 push button.
#include "ExtPaintManager.h"
#include "ExtPaintFunctions.h"
#include "CExtBarButton.h"
#include "CExtMenuControlBar.h"
#include "FakeVisualStyles.h"
#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ground colour of the canvases. A test that expects it back at a pixel asserts that the look
// painted nothing there, as for the idle menu bar buttons.
const COLORREF kCanvasThemedParts = RGB(1, 2, 3);

// Gives one recorded draw as class, part/state and rectangle, for example "BUTTON 1/3
// (0,0,60,24)", the form in which the expectations below are written.
std::string PartText(const FakeThemeDraw& d)
{
    // Copied character by character, which is enough for the plain ASCII class names compared
    // here.
    std::string cls(d.cls.begin(), d.cls.end());
    return cls + " " + std::to_string(d.part) + "/" + std::to_string(d.state) + " "
           + RectText(d.rc);
}

// Joins the recorded draws in the order they were made, so a comparison also checks the painting
// order. With no draw the text is empty, which is how the tests show that no visual style was
// used. The record keeps growing until ClearDraws, so a loop has to clear it before each case.
std::string DrawsText()
{
    std::string s;
    for (const FakeThemeDraw& d : FakeVisualStyles::Draws())
        s += (s.empty() ? "" : "; ") + PartText(d);
    return s;
}

// Holds an overridden screen depth for one test. The destructor sets 0 rather than the value found
// before, so a nested scope would not bring back the outer one's depth. It also covers a test that
// calls OverrideScreenColorDepth again in between.
class ScreenDepth
{
public:
    explicit ScreenDepth(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepth() { OverrideScreenColorDepth(0); }
};

// A 60 x 24 horizontal push button record; states set by the caller.
PAINTPUSHBUTTONDATA Button(CObject* pSrc, LPCTSTR strText = "")
{
    // The rectangle starts at the origin, so the expected rectangles can be read as canvas
    // coordinates. Tests that assign m_nStates replace the states given here; those that only add
    // bits to it, or leave it alone, build on them.
    return PAINTPUSHBUTTONDATA(pSrc, RECT{ 0, 0, 60, 24 }, strText, nullptr, true, false,
                               false, false, false, true, false);
}

// Bits of m_nStates. The tests add 0x01 themselves; a record whose byte lacks kEnabled counts as
// disabled.
enum : BYTE { kHot = 0x04, kPressed = 0x08, kChecked = 0x10, kThird = 0x20, kEnabled = 0x40 };
// Bits of m_nStates2. The values overlap with those of the first byte (kDropDown equals kHot,
// kSplit equals kChecked), so a constant put into the wrong byte compiles and sets another state.
enum : BYTE { kFocus = 0x01, kDefault = 0x02, kDropDown = 0x04, kSplit = 0x10,
              kArrowHidden = 0x20, kDropPressed = 0x40 };

} // namespace

// ---- native push buttons --------------------------------------------------------------------

TEST(NativePushButton, DialogButtonStatesThroughTheButtonStyle)
{
    // Declared before the manager, so the fake styles already answer when the manager is made and
    // outlive it when the test ends.
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    struct Case { const char* name; BYTE states, states2; int nState; };
    // The table fixes an order of precedence: disabled (4), then pressed (3), hot (2), focused or
    // default (5), and normal (1). The last row has hot, pressed, focus and default all set, yet
    // the missing kEnabled alone decides.
    const Case cases[] = {
        { "normal", kEnabled, 0, 1 },
        { "hot", kEnabled | kHot, 0, 2 },
        { "pressed", kEnabled | kPressed | kHot, 0, 3 },
        { "third state counts as pressed", kEnabled | kThird, 0, 3 },
        { "focused", kEnabled, kFocus, 5 },
        { "default", kEnabled, kDefault, 5 },
        { "hot beats focus", kEnabled | kHot, kFocus, 2 },
        { "disabled whatever else", kHot | kPressed, kFocus | kDefault, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the text would still hold the draws of the earlier cases, and every case
        // after the first would fail.
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(nullptr);
        data.m_nStates = static_cast<BYTE>(0x01 | c.states);
        data.m_nStates2 = c.states2;
        ready.pm.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(DrawsText(), "BUTTON 1/" + std::to_string(c.nState) + " (0,0,60,24)");
        // The record has no caption, so the middle pixel shows the part itself: the style was not
        // only asked but drew on this canvas, and nothing was painted over it there.
        EXPECT_EQ(canvas.At(30, 12), FakeVisualStyles::PartColour(1, c.nState));
        // Painting takes the record by reference and changes it: the third state becomes a pressed
        // one that the caller can see afterwards. A record used for a second painting would
        // therefore not start from the same states.
        if ((c.states & kThird) != 0) {
            EXPECT_TRUE(data.IsPushed()) << "the record is marked pressed";
        }
    }
}

// The button style supplies only the face here. The look adds the arrow and the seam itself, so
// they are checked by pixel and not through the recorded draws.
TEST(NativePushButton, DropDownArrowAndSplitSeamOnTheButtonStyle)
{
    BuiltGlyphTableScope glyphs;
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    const COLORREF kArrow = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF kSeamDark = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF kSeamLight = ::GetSysColor(COLOR_WINDOW);
    // The 11-pixel drop-down part does not overlap the rest; arrow and seam sit one pixel
    // towards the start.
    struct Case { bool bRTL; RECT rcArrow; int xDark, xLight; };
    // Left to right the drop-down part is [49, 60). The 5 x 3 arrow centred in it would start at
    // 49 + (11 - 5) / 2 = 52, less the one pixel 51, and down at (24 - 3) / 2 = 10. Right to left
    // the part is [0, 11), so the arrow starts at 0 + 3 - 1 = 2.
    const Case cases[] = {
        { false, RECT{ 51, 10, 56, 13 }, 48, 49 },
        { true, RECT{ 2, 10, 7, 13 }, 8, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bRTL ? "right to left" : "left to right");
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(nullptr);
        // Only the second byte is set. The first keeps what Button gave it, and the normal state 1
        // expected below shows that such a record counts as enabled.
        data.m_nStates2 = kDropDown | kSplit;
        if (c.bRTL)
            data.m_nLastFlags |= 0x02;
        ready.pm.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(DrawsText(), "BUTTON 1/1 (0,0,60,24)");
        // With an empty caption the arrow is the only thing in the text colour, so the bounds of
        // that colour are the arrow's.
        EXPECT_EQ(RectText(canvas.BoundsOf(kArrow, RECT{ 0, 0, 60, 24 })), RectText(c.rcArrow));
        // The seam: two pixels wide, four pixels short of the top and bottom.
        EXPECT_EQ(canvas.At(c.xDark, 12), kSeamDark);
        EXPECT_EQ(canvas.At(c.xLight, 12), kSeamLight);
        // The seam covers rows 4 to 19: row 4 is its first, row 3 still shows the face, and row 20
        // = 24 - 4 is the face again.
        EXPECT_EQ(canvas.At(c.xDark, 4), kSeamDark);
        EXPECT_EQ(canvas.At(c.xDark, 3), FakeVisualStyles::PartColour(1, 1));
        EXPECT_EQ(canvas.At(c.xLight, 20), FakeVisualStyles::PartColour(1, 1));
    }
    // Without the split: the arrow alone, grey when disabled.
    PixelCanvas canvas(60, 24, kCanvasThemedParts);
    PAINTPUSHBUTTONDATA data = Button(nullptr);
    // 0x01 without kEnabled makes the button disabled, hence the grey arrow here and the face in
    // state 4 below.
    data.m_nStates = 0x01;
    data.m_nStates2 = kDropDown;
    ready.pm.PaintPushButton(canvas.dc(), data);
    EXPECT_EQ(RectText(canvas.BoundsOf(::GetSysColor(COLOR_GRAYTEXT), RECT{ 0, 0, 60, 24 })),
              RectText(RECT{ 51, 10, 56, 13 }));
    EXPECT_EQ(canvas.At(48, 12), FakeVisualStyles::PartColour(1, 4)) << "no seam";
    EXPECT_EQ(canvas.At(49, 12), FakeVisualStyles::PartColour(1, 4)) << "no seam";
}

// Same record as for the dialog buttons, but with a CExtBarButton as its source object. That alone
// moves the look from the BUTTON class to the TOOLBAR class, where split and drop-down buttons
// have parts of their own.
TEST(NativePushButton, ToolBarButtonsThroughTheToolbarStyle)
{
    BuiltGlyphTableScope glyphs;
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    CExtBarButton button(nullptr, 100);
    struct Case { const char* name; BYTE states, states2; const char* draws; };
    // A split button is cut at 60 - 11 = 49: part 3 gets [0, 49), part 4 the rest. With only the
    // drop-down half pressed, the main half shows hot (2) and the other pressed (3). A drop-down
    // without split draws part 2 over the whole width and part 4 on top, which stays normal (1)
    // while the button is hot. Checked wins over pressed (5), but hot and checked have a state of
    // their own (6). A hidden arrow leaves no style draw at all.
    const Case cases[] = {
        { "normal", kEnabled, 0, "TOOLBAR 1/1 (0,0,60,24)" },
        { "hot", kEnabled | kHot, 0, "TOOLBAR 1/2 (0,0,60,24)" },
        { "checked", kEnabled | kChecked, 0, "TOOLBAR 1/5 (0,0,60,24)" },
        { "hot checked", kEnabled | kHot | kChecked, 0, "TOOLBAR 1/6 (0,0,60,24)" },
        { "pressed", kEnabled | kPressed | kHot, 0, "TOOLBAR 1/3 (0,0,60,24)" },
        { "pressed checked", kEnabled | kPressed | kChecked, 0, "TOOLBAR 1/5 (0,0,60,24)" },
        { "disabled", kHot, 0, "TOOLBAR 1/4 (0,0,60,24)" },
        { "split", kEnabled, kDropDown | kSplit,
          "TOOLBAR 3/1 (0,0,49,24); TOOLBAR 4/1 (49,0,60,24)" },
        { "split hot", kEnabled | kHot, kDropDown | kSplit,
          "TOOLBAR 3/2 (0,0,49,24); TOOLBAR 4/2 (49,0,60,24)" },
        { "split, drop-down pressed", kEnabled, kDropDown | kSplit | kDropPressed,
          "TOOLBAR 3/2 (0,0,49,24); TOOLBAR 4/3 (49,0,60,24)" },
        { "split checked", kEnabled | kChecked, kDropDown | kSplit,
          "TOOLBAR 3/5 (0,0,49,24); TOOLBAR 4/5 (49,0,60,24)" },
        { "split disabled", 0, kDropDown | kSplit,
          "TOOLBAR 3/4 (0,0,49,24); TOOLBAR 4/4 (49,0,60,24)" },
        { "drop-down", kEnabled | kHot, kDropDown,
          "TOOLBAR 2/2 (0,0,60,24); TOOLBAR 4/1 (49,0,60,24)" },
        { "drop-down disabled", 0, kDropDown,
          "TOOLBAR 2/4 (0,0,60,24); TOOLBAR 4/4 (49,0,60,24)" },
        { "hidden arrow", kEnabled | kHot, kDropDown | kArrowHidden, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(&button);
        data.m_nStates = static_cast<BYTE>(0x01 | c.states);
        data.m_nStates2 = c.states2;
        ready.pm.PaintPushButton(canvas.dc(), data);
        // The order counts as well: for a drop-down button part 4 lies inside part 2 and would be
        // covered if it were drawn first.
        EXPECT_EQ(DrawsText(), c.draws);
    }
}

// The bar a button belongs to decides as well: on a menu bar the look leaves the toolbar style
// aside and fills the face with the system's selection colour, or leaves it unpainted when idle.
TEST(NativePushButton, MenuBarButtonsInTheSelectionColours)
{
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    // Declared before the button that points to it, so the bar is destroyed last.
    CExtMenuControlBar bar;
    CExtBarButton button(&bar, 100);
    const COLORREF kSelection = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF kSelectionText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF kText = ::GetSysColor(COLOR_BTNTEXT);
    // If both text colours were the same on this desktop, the caption checks could not tell idle
    // from hot, so the test stops here.
    ASSERT_NE(kSelectionText, kText);
    struct Case { const char* name; BYTE states; COLORREF face, caption; };
    const Case cases[] = {
        { "idle", kEnabled, kCanvasThemedParts, kText },
        { "hot", kEnabled | kHot, kSelection, kSelectionText },
        { "pressed", kEnabled | kPressed, kSelection, kSelectionText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(&button, "Datei");
        data.m_nStates = static_cast<BYTE>(0x01 | c.states);
        data.m_nTextAlignment = 1 | 8;
        ready.pm.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(DrawsText(), "") << "no visual-style part on a menu bar";
        // A pixel near the corner, away from the caption, so that no letter can stand in for the
        // face.
        EXPECT_EQ(canvas.At(1, 1), c.face);
        // Asks only that at least one pixel has the exact caption colour, not where the text
        // stands. The search keeps 2 pixels off the edges.
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(c.caption, RECT{ 2, 2, 58, 22 })));
    }
}

// Three paintings of the same button are compared: with the style, with the BUTTON class missing,
// and with theming off. The last two have to match pixel by pixel.
TEST(NativePushButton, ClassicLookWithoutTheButtonStyleOrWithThemingOff)
{
    BuiltGlyphTableScope glyphs;
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    // Builds a new record each time, because painting may change the one it is given. Caption, hot
    // state, arrow and seam are all included, so that a fallback drawing any of them differently
    // would show in the comparison.
    auto paint = [&](PixelCanvas& canvas) {
        PAINTPUSHBUTTONDATA data = Button(nullptr, "OK");
        data.m_nStates |= kHot;
        data.m_nStates2 = kDropDown | kSplit;
        data.m_nTextAlignment = 1 | 8;
        ready.pm.PaintPushButton(canvas.dc(), data);
    };
    PixelCanvas themed(60, 24, kCanvasThemedParts);
    paint(themed);
    // The steps build on one another: the class fails first while theming is still on, and only
    // then is theming switched off. In the other order the missing class would never be met.
    styles.FailClass(L"BUTTON");
    PixelCanvas missing(60, 24, kCanvasThemedParts);
    paint(missing);
    styles.Off();
    ASSERT_FALSE(CExtPaintManagerNativeXP::IsNativeThemed());
    // The themed painting above has left draws in the record; cleared here, the empty text below
    // speaks for the last painting alone.
    FakeVisualStyles::ClearDraws();
    PixelCanvas off(60, 24, kCanvasThemedParts);
    paint(off);
    EXPECT_EQ(DrawsText(), "");
    EXPECT_TRUE(missing.SameAs(off)) << "a missing style gives the classic look, once";
    // Guards the comparison above: had the style never been used, all three canvases would agree
    // and prove nothing.
    EXPECT_FALSE(themed.SameAs(off));
    // The classic hot button: its double frame.
    EXPECT_EQ(off.At(0, 0), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(off.At(1, 1), ::GetSysColor(COLOR_3DHILIGHT));
}

// ---- spin halves ----------------------------------------------------------------------------

TEST(NativeSpin, HalvesArePartsOfTheSpinStyle)
{
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    struct Case { bool bUp; DWORD dwStates; int nPart, nState; };
    // The up half is part 1 and the down half part 2; a horizontal spin adds 2 to either. States
    // run normal 1, hot 2, pressed 3, disabled 4, with pressed ahead of hot. So a horizontal down
    // half that is both pressed and hot gives 2 + 2 = 4 in state 3, and the last row is disabled
    // because the enabled flag is missing, whatever else is set.
    const Case cases[] = {
        { true, __EXT_SPIN_ENABLED, 1, 1 },
        { false, __EXT_SPIN_ENABLED | __EXT_SPIN_HOT, 2, 2 },
        { true, __EXT_SPIN_ENABLED | __EXT_SPIN_HORIZONTAL | __EXT_SPIN_PRESSED, 3, 3 },
        { false, __EXT_SPIN_ENABLED | __EXT_SPIN_HORIZONTAL | __EXT_SPIN_PRESSED | __EXT_SPIN_HOT,
          4, 3 },
        { true, __EXT_SPIN_PRESSED | __EXT_SPIN_HOT, 1, 4 },
    };
    for (const Case& c : cases) {
        // Part and state as one number in the failure message: 43 is part 4 in state 3.
        SCOPED_TRACE(c.nPart * 10 + c.nState);
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(16, 10, kCanvasThemedParts);
        ready.pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 16, 10 }, c.bUp, c.dwStates);
        EXPECT_EQ(DrawsText(), "SPIN " + std::to_string(c.nPart) + "/" + std::to_string(c.nState)
                                   + " (0,0,16,10)");
        // The style draws the arrow: nothing else on the half.
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(FakeVisualStyles::PartColour(c.nPart, c.nState),
                                                RECT{ 0, 0, 16, 10 })));
    }
    // Kept for the end, as theming stays off for the rest of the test.
    styles.Off();
    FakeVisualStyles::ClearDraws();
    PixelCanvas canvas(16, 10, kCanvasThemedParts);
    ready.pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 16, 10 }, true, __EXT_SPIN_ENABLED);
    EXPECT_EQ(DrawsText(), "");
    EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_3DHILIGHT)) << "the classic half";
}

namespace {

// All these colours differ from one another and from the canvas, so a single pixel tells which of
// the look's colours was used.
const COLORREF kFace = RGB(200, 200, 190), kFaceOutThemedParts = RGB(190, 200, 200);
const COLORREF kFaceInThemedParts = RGB(210, 190, 200), kPressedFace = RGB(180, 170, 220);
const COLORREF kBorder = RGB(10, 36, 106), kShadow = RGB(120, 110, 100);
const COLORREF kArrowText = RGB(0, 0, 160);

// A look with known colours instead of those of the desktop, so the expectations don't depend on
// the system's colour scheme. Used for both the XP and the Office 2003 look.
template <class T>
struct TintedSpin : TintedManager<T>
{
    TintedSpin()
    {
        // The this-> is required: the map is a member of a base class that depends on T and would
        // not be found by its bare name. The entries 3021 to 3026 are three pairs of gradient
        // ends: hot, pressed, and hot with pressed, as the Office 2003 test expects them.
        this->m_mapTint = { { COLOR_3DFACE, kFace }, { CExtPaintManager::CLR_3DFACE_OUT, kFaceOutThemedParts },
                            { CExtPaintManager::CLR_3DFACE_IN, kFaceInThemedParts }, { 2003, kPressedFace },
                            { 2004, kBorder }, { COLOR_3DSHADOW, kShadow },
                            { COLOR_BTNTEXT, kArrowText },
                            { 3021, RGB(255, 0, 0) }, { 3022, RGB(0, 255, 0) },
                            { 3023, RGB(0, 0, 255) }, { 3024, RGB(255, 255, 0) },
                            { 3025, RGB(0, 255, 255) }, { 3026, RGB(255, 0, 255) } };
    }
};

} // namespace

TEST(SpinButtonXP, FillAndOneColourFrameByState)
{
    TintedSpin<CExtPaintManagerXP> pm;
    const DWORD E = __EXT_SPIN_ENABLED, H = __EXT_SPIN_HOT, P = __EXT_SPIN_PRESSED;
    const DWORD F = __EXT_SPIN_FLAT, W = __EXT_SPIN_FRAME_WHEN_FLAT;
    struct Case { const char* name; DWORD dw; COLORREF corner, fill; };
    // A half that isn't flat has a frame at all times: the shadow colour at rest, the border
    // colour when hot or pressed. A flat one has it only when hot or pressed and with W set;
    // otherwise the corner equals the fill. Pressed wins over hot for the fill. Without E, hot and
    // pressed are ignored and the half looks as at rest.
    const Case cases[] = {
        { "normal", E, kShadow, kFace },
        { "hot", E | H, kBorder, kFaceInThemedParts },
        { "pressed", E | P, kBorder, kPressedFace },
        { "hot and pressed", E | H | P, kBorder, kPressedFace },
        { "flat idle", E | F, kFaceOutThemedParts, kFaceOutThemedParts },
        { "flat idle, frame when flat", E | F | W, kFaceOutThemedParts, kFaceOutThemedParts },
        { "flat hot", E | F | H, kFaceInThemedParts, kFaceInThemedParts },
        { "flat hot, frame when flat", E | F | H | W, kBorder, kFaceInThemedParts },
        { "flat pressed", E | F | P, kPressedFace, kPressedFace },
        { "flat pressed, frame when flat", E | F | P | W, kBorder, kPressedFace },
        { "disabled", H | P, kShadow, kFace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(20, 12, kCanvasThemedParts);
        pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 20, 12 }, true, c.dw);
        // Opposite corners in the same colour show a frame of one colour; a raised or sunken edge
        // would have two.
        EXPECT_EQ(canvas.At(0, 0), c.corner);
        EXPECT_EQ(canvas.At(19, 11), c.corner);
        EXPECT_EQ(canvas.At(2, 2), c.fill);
        const bool bEnabled = (c.dw & E) != 0;
        // The arrow has the button text colour only while the half is enabled; the disabled case
        // must show no pixel of it.
        EXPECT_EQ(!IsZeroRect(canvas.BoundsOf(kArrowText, RECT{ 0, 0, 20, 12 })), bEnabled);
    }
}

TEST(SpinButtonOffice2003, GradientsAlongTheSpinAndTheFrame)
{
    TintedSpin<CExtPaintManagerOffice2003> pm;
    // The gradients expected below are those outside high contrast; on a high contrast desktop the
    // test stops here instead of reporting wrong colours.
    ASSERT_FALSE(pm.IsHighContrastMode());
    const DWORD E = __EXT_SPIN_ENABLED, H = __EXT_SPIN_HOT, P = __EXT_SPIN_PRESSED;
    const DWORD F = __EXT_SPIN_FLAT, W = __EXT_SPIN_FRAME_WHEN_FLAT, X = __EXT_SPIN_HORIZONTAL;
    // Flat halves without frame show the gradient's ends on their edges.
    struct Case { const char* name; DWORD dw; COLORREF start, end; };
    // None of these sets W, since a frame would cover the edge pixels where the gradient's exact
    // end colours stand. The idle case has the same colour at both ends: a plain face.
    const Case cases[] = {
        { "hot", E | F | H, RGB(255, 0, 0), RGB(0, 255, 0) },
        { "pressed", E | F | P, RGB(0, 0, 255), RGB(255, 255, 0) },
        { "hot and pressed", E | F | H | P, RGB(0, 255, 255), RGB(255, 0, 255) },
        { "idle", E | F, kFaceOutThemedParts, kFaceOutThemedParts },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas vertical(20, 40, kCanvasThemedParts);
        // Row 0 and row 39 are the first and last of the 40, and column 1 keeps clear of the arrow
        // in the middle.
        pm.PaintSpinButton(vertical.dc(), RECT{ 0, 0, 20, 40 }, true, c.dw);
        EXPECT_EQ(vertical.At(1, 0), c.start) << "top";
        EXPECT_EQ(vertical.At(1, 39), c.end) << "bottom";
        PixelCanvas horizontal(40, 20, kCanvasThemedParts);
        // X turns the gradient as well as the half: the same end colours now stand in columns 0
        // and 39.
        pm.PaintSpinButton(horizontal.dc(), RECT{ 0, 0, 40, 20 }, true, c.dw | X);
        EXPECT_EQ(horizontal.At(0, 1), c.start) << "left";
        EXPECT_EQ(horizontal.At(39, 1), c.end) << "right";
    }
    struct FrameCase { const char* name; DWORD dw; COLORREF corner; };
    const FrameCase frames[] = {
        { "normal", E, kShadow },
        { "flat idle: no frame", E | F, kFaceOutThemedParts },
        { "hot", E | H, kBorder },
        { "flat hot, frame when flat", E | F | H | W, kBorder },
        { "normal face", E, kShadow },
    };
    for (const FrameCase& c : frames) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(20, 12, kCanvasThemedParts);
        pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 20, 12 }, false, c.dw);
        EXPECT_EQ(canvas.At(0, 0), c.corner);
    }
    PixelCanvas canvas(20, 12, kCanvasThemedParts);
    pm.PaintSpinButton(canvas.dc(), RECT{ 0, 0, 20, 12 }, false, E);
    EXPECT_EQ(canvas.At(2, 2), kFace) << "a plain face when idle";
}

// ---- slider and progress --------------------------------------------------------------------

TEST(NativeSlider, ChannelAndThumbPartsOfTheTrackbarStyle)
{
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    CExtPaintManager& pm = ready.pm;
    PixelCanvas canvas(40, 40, kCanvasThemedParts);
    EXPECT_TRUE(pm.PaintSliderChannel(canvas.dc(), RECT{ 0, 10, 40, 14 }, true, true));
    EXPECT_TRUE(pm.PaintSliderChannel(canvas.dc(), RECT{ 10, 0, 14, 40 }, false, false));
    // The direction picks the part, 1 for horizontal and 2 for vertical. The second call passes
    // false as its last argument and still gets state 1.
    EXPECT_EQ(DrawsText(), "TRACKBAR 1/1 (0,10,40,14); TRACKBAR 2/1 (10,0,14,40)");
    struct Case
    {
        bool bHorizontal, bLeftTop, bBoth, bRightBottom, bEnabled, bPushed, bFocused, bHover;
        int nPart, nState;
    };
    // The part follows the direction and the side the thumb points to: 3, 4, 5 for both, bottom,
    // top when horizontal; 6, 7, 8 for both, left, right when vertical. "Both" wins when the top
    // or left flag is set too. States: normal 1, hover 2, pushed 3, focused 4, disabled 5, where
    // pushed wins over focus and hover, and disabled over all three.
    const Case cases[] = {
        // horiz  top    both   bottom enabled pushed focus  hover  part state
        { true,  false, false, true,  true,  false, false, false, 4, 1 },
        { true,  true,  false, false, true,  false, false, true,  5, 2 },
        { true,  true,  true,  false, true,  true,  true,  true,  3, 3 },
        { false, true,  true,  false, true,  false, true,  false, 6, 4 },
        { false, true,  false, false, false, true,  true,  true,  7, 5 },
        { false, false, false, true,  true,  false, false, false, 8, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPart * 10 + c.nState);
        FakeVisualStyles::ClearDraws();
        EXPECT_TRUE(pm.PaintSliderThumb(canvas.dc(), RECT{ 5, 5, 16, 26 }, c.bHorizontal,
                                        c.bLeftTop, c.bBoth, c.bRightBottom, c.bEnabled,
                                        c.bPushed, c.bFocused, c.bHover));
        EXPECT_EQ(DrawsText(), "TRACKBAR " + std::to_string(c.nPart) + "/"
                                   + std::to_string(c.nState) + " (5,5,16,26)");
    }
    // The class missing: the caller draws.
    styles.FailClass(L"TRACKBAR");
    // False tells the caller that nothing was drawn; true, as above, that the look has done the
    // work.
    EXPECT_FALSE(pm.PaintSliderChannel(canvas.dc(), RECT{ 0, 10, 40, 14 }, true, true));
    EXPECT_FALSE(pm.PaintSliderThumb(canvas.dc(), RECT{ 5, 5, 16, 26 }, true, false, false, true,
                                     true, false, false, false));
    // Theming off: the classic channel and thumb.
    styles.Off();
    PixelCanvas classic(40, 6, kCanvasThemedParts);
    // Theming off is not treated like a missing class: here the look paints a classic channel
    // itself and answers true.
    EXPECT_TRUE(pm.PaintSliderChannel(classic.dc(), RECT{ 0, 0, 40, 6 }, true, true));
    EXPECT_EQ(classic.At(0, 0), ::GetSysColor(COLOR_3DSHADOW));
}

TEST(NativeProgress, BarAndChunksOfTheProgressStyle)
{
    FakeVisualStyles styles;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    CExtPaintManager& pm = ready.pm;
    // Chunks of 8 pixels with 2 between them.
    styles.SetMetric(3, 2411, 8);
    // Sizes are kept per part, so the vertical chunks, part 4, need the same two values as the
    // horizontal ones, part 3.
    styles.SetMetric(3, 2412, 2);
    styles.SetMetric(4, 2411, 8);
    styles.SetMetric(4, 2412, 2);
    {
        // 50 % of 100 pixels: the fill ends at 50, chunks start 2 pixels in and are cut to
        // [4, 46).
        PixelCanvas canvas(100, 20, kCanvasThemedParts);
        PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
        ASSERT_TRUE(pm.PaintProgressBar(canvas.dc(), data));
        // The fill [0, 50) less 2 pixels on each side is [2, 48). Chunks start there every 8 + 2
        // pixels: 2, 12, 22, 32, 42; the next, 52, is past the end. The last one reaches to 50 and
        // is left whole, as the clip trims it.
        EXPECT_EQ(DrawsText(), "PROGRESS 1/0 (0,0,100,20); PROGRESS 3/0 (2,2,10,18); "
                               "PROGRESS 3/0 (12,2,20,18); PROGRESS 3/0 (22,2,30,18); "
                               "PROGRESS 3/0 (32,2,40,18); PROGRESS 3/0 (42,2,50,18)");
        for (const FakeThemeDraw& d : FakeVisualStyles::Draws())
            if (d.part == 3) {
                EXPECT_EQ(RectText(d.clip), RectText(RECT{ 4, 4, 46, 16 }));
            }
        const COLORREF kChunk = FakeVisualStyles::PartColour(3, 0);
        // What shows is the clip, not the chunks: the first loses its columns 2 and 3, the last
        // everything from 46 on.
        EXPECT_EQ(RectText(canvas.BoundsOf(kChunk, RECT{ 0, 0, 100, 20 })),
                  RectText(RECT{ 4, 4, 46, 16 }));
        // Column 10 lies between the first chunk, which ends at 10, and the second, which starts
        // at 12.
        EXPECT_EQ(canvas.At(10, 10), FakeVisualStyles::PartColour(1, 0)) << "the gap";
    }
    {
        // Vertical, 25 % of 40 pixels: chunks from the bottom upwards.
        FakeVisualStyles::ClearDraws();
        PixelCanvas canvas(20, 40, kCanvasThemedParts);
        PAINTPROGRESSDATA data(25, 100, RECT{ 0, 0, 20, 40 }, false, false, true, nullptr);
        ASSERT_TRUE(pm.PaintProgressBar(canvas.dc(), data));
        // 25 % of 40 is 10 pixels, so the fill is [30, 40) and its inner end 38. One chunk goes
        // from 38 up to 30; a second would start at 28, above the fill.
        EXPECT_EQ(DrawsText(), "PROGRESS 2/0 (0,0,20,40); PROGRESS 4/0 (2,30,18,38)");
    }
    {
        // Endless: a third of 100 - 100 % 20 pixels, at 50 % of the remaining way.
        FakeVisualStyles::ClearDraws();
        // One chunk longer than the segment covers it in a single draw, so the clip of that draw
        // gives the segment's place.
        styles.SetMetric(3, 2411, 100);
        PixelCanvas canvas(100, 20, kCanvasThemedParts);
        PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
        data.m_nFlags |= 0x08;
        ASSERT_TRUE(pm.PaintProgressBar(canvas.dc(), data));
        // Has to stop the test when it fails, because the next check reads the second draw.
        ASSERT_EQ(FakeVisualStyles::Draws().size(), 2u);
        // Segment 33, offset MulDiv(67, 50, 100) = 34: [34, 67), deflated twice for the clip.
        EXPECT_EQ(RectText(FakeVisualStyles::Draws()[1].clip), RectText(RECT{ 38, 4, 63, 16 }));
        // The metrics last for the whole test; the next block counts on chunks of 8 again.
        styles.SetMetric(3, 2411, 8);
    }
    {
        // A theme without chunk sizes, or with no spacing, or with a range of zero: no hang,
        // and only what can be drawn.
        FakeVisualStyles::ClearDraws();
        styles.SetMetric(3, 2412, 0);
        PixelCanvas canvas(100, 20, kCanvasThemedParts);
        PAINTPROGRESSDATA data(100, 100, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
        ASSERT_TRUE(pm.PaintProgressBar(canvas.dc(), data));
        // One draw for the bar and one for each chunk offset. Offset 96 still counts, so with no
        // spacing there are 96 / 8 + 1 = 13.
        EXPECT_EQ(FakeVisualStyles::Draws().size(), 1u + 13u) << "(0..96 in steps of 8)";
        FakeVisualStyles::ClearDraws();
        // A range of zero leaves no percentage to work out; the call must neither divide by it nor
        // show any progress.
        PAINTPROGRESSDATA empty(5, 0, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
        ASSERT_TRUE(pm.PaintProgressBar(canvas.dc(), empty));
        // The bar may be drawn and chunks may even be asked for, as long as each lies outside its
        // own clip. Hence only part 3 is looked at.
        for (const FakeThemeDraw& d : FakeVisualStyles::Draws())
            if (d.part == 3) {
                RECT rc;
                EXPECT_FALSE(::IntersectRect(&rc, &d.rc, &d.clip)) << "nothing of a chunk shows";
            }
    }
    {
        // The bar's drawing fails: nothing more, and the look has still answered.
        FakeVisualStyles::ClearDraws();
        styles.FailPartFrom(1, 0);
        PixelCanvas canvas(100, 20, kCanvasThemedParts);
        PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
        EXPECT_TRUE(pm.PaintProgressBar(canvas.dc(), data));
        // The failed draw is itself in the record; what matters is that no chunk follows it.
        EXPECT_EQ(DrawsText(), "PROGRESS 1/0 (0,0,100,20)");
    }
    PixelCanvas canvas(100, 20, kCanvasThemedParts);
    PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 100, 20 }, true, false, true, nullptr);
    styles.FailClass(L"PROGRESS");
    EXPECT_FALSE(pm.PaintProgressBar(canvas.dc(), data)) << "the control draws itself";
    styles.Off();
    // Unlike the slider's channel, a progress bar has no classic version in this look: with
    // theming off it also answers false and leaves the drawing to the control.
    EXPECT_FALSE(pm.PaintProgressBar(canvas.dc(), data));
}

// ---- Studio 2008 push buttons -----------------------------------------------------------------

namespace {

const COLORREF kHotTop = RGB(250, 220, 120), kHotBottom = RGB(240, 180, 60);
const COLORREF kPressedTop = RGB(230, 140, 60), kPressedBottom = RGB(250, 200, 110);
const COLORREF kMenuTop = RGB(100, 140, 200), kMenuBottom = RGB(60, 90, 160);

// Colours for the push button tests. The gradient ends differ from one another and from the flat
// faces, so one pixel at the top and one at the bottom tell a gradient from a plain face, and
// which gradient it is.
template <class T>
struct TintedFlat : TintedManager<T>
{
    TintedFlat()
    {
        this->m_mapTint = { { CExtPaintManager::CLR_3DFACE_OUT, kFaceOutThemedParts }, { CExtPaintManager::CLR_3DFACE_IN, kFaceInThemedParts },
                            { 2003, kPressedFace }, { 2004, kBorder }, { COLOR_3DFACE, kFace },
                            { 3101, kHotTop }, { 3102, kHotBottom },
                            { 3103, kPressedTop }, { 3104, kPressedBottom },
                            { 3043, kMenuTop }, { 3044, kMenuBottom } };
        // Ids in pairs of top and bottom colour: the hot pair first, then the pressed pair twice.
        // They are looked up in the tint map above, so each id needs an entry there.
        const int ids[6] = { 3101, 3102, 3103, 3104, 3103, 3104 };
        std::copy(ids, ids + 6, this->m_arrButtonHighlightIds);
    }
};

} // namespace

TEST(PushButtonStudio2008, FacesWithoutTheLighterDefaultAndOnlyOnDeepScreens)
{
    TintedFlat<CExtPaintManagerStudio2008> studio;
    TintedFlat<CExtPaintManagerXP> xp;
    ScreenDepth depth(32);
    // Paints one button on a new canvas and hands the canvas back, so that several results can be
    // compared. 0x01 and kEnabled are always set; callers pass only what comes on top.
    auto paint = [](CExtPaintManager& pm, BYTE states, BYTE states2) {
        auto canvas = std::make_unique<PixelCanvas>(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(nullptr);
        data.m_nStates = static_cast<BYTE>(0x01 | kEnabled | states);
        data.m_nStates2 = states2;
        pm.PaintPushButton(canvas->dc(), data);
        return canvas;
    };
    // A default button at rest: one flat face in the hot-or-pressed colour; the XP look
    // shows the lightened hot gradient there.
    auto rest = paint(studio, 0, kDefault);
    // Rows 2 and 21 lie equally far from the top and bottom edges, inside the frame. The same
    // colour in both means there is no gradient.
    EXPECT_EQ(rest->At(30, 2), kFaceInThemedParts);
    EXPECT_EQ(rest->At(30, 21), kFaceInThemedParts);
    auto xpRest = paint(xp, 0, kDefault);
    EXPECT_NE(xpRest->At(30, 2), xpRest->At(30, 21)) << "the XP look's gradient";
    // A flat hot button without frame: the hot pair from top to bottom.
    auto hot = paint(studio, 0x02 | kHot, 0);
    // Without a frame the gradient reaches the edges, so its exact end colours stand in rows 0 and
    // 23.
    EXPECT_EQ(hot->At(30, 0), kHotTop);
    EXPECT_EQ(hot->At(30, 23), kHotBottom);
    auto pressed = paint(studio, 0x02 | kPressed, 0);
    EXPECT_EQ(pressed->At(30, 0), kPressedTop);
    EXPECT_EQ(pressed->At(30, 23), kPressedBottom);
    // On 256 colours the face stays plain.
    OverrideScreenColorDepth(8);
    // The same hot button as above; only the screen depth has changed, so the plain face comes
    // from that alone.
    auto plain = paint(studio, 0x02 | kHot, 0);
    EXPECT_EQ(plain->At(30, 0), kFaceInThemedParts);
    EXPECT_EQ(plain->At(30, 23), kFaceInThemedParts);
}

// On a menu bar the hot and pressed faces are built in layers from the edge inwards: a white line,
// a ring in the border colour, then the face.
TEST(PushButtonStudio2008, RoundedFacesOnAMenuBar)
{
    TintedFlat<CExtPaintManagerStudio2008> studio;
    ScreenDepth depth(32);
    CExtMenuControlBar bar;
    CExtBarButton button(&bar, 100);
    struct Case { const char* name; BYTE states; COLORREF edge, ring, inside, bottom; };
    // Read down column 30, in the middle and so away from the rounded corners: row 0 is the edge,
    // row 1 the ring, rows 2 and 21 the first and last of the face. Hot has the same colour in
    // both; pressed runs from the menu's top colour to its bottom colour.
    const Case cases[] = {
        { "idle: nothing", 0, kCanvasThemedParts, kCanvasThemedParts, kCanvasThemedParts, kCanvasThemedParts },
        { "hot", kHot, RGB(255, 255, 255), kBorder, kFaceInThemedParts, kFaceInThemedParts },
        { "pressed", kPressed, RGB(255, 255, 255), kBorder, kMenuTop, kMenuBottom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(60, 24, kCanvasThemedParts);
        PAINTPUSHBUTTONDATA data = Button(&button);
        data.m_nStates = static_cast<BYTE>(0x01 | kEnabled | c.states);
        studio.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(canvas.At(30, 0), c.edge);
        EXPECT_EQ(canvas.At(30, 1), c.ring);
        EXPECT_EQ(canvas.At(30, 2), c.inside);
        EXPECT_EQ(canvas.At(30, 21), c.bottom);
    }
    // The rounded face belongs to menu bars: the same button elsewhere is square.
    CExtBarButton loose(nullptr, 101);
    PixelCanvas canvas(60, 24, kCanvasThemedParts);
    PAINTPUSHBUTTONDATA data = Button(&loose);
    data.m_nStates = static_cast<BYTE>(0x01 | kEnabled | kHot);
    studio.PaintPushButton(canvas.dc(), data);
    // Off the menu bar the border is the outermost line and reaches into the corner, so row 1
    // already belongs to the face, where the menu bar button has its ring.
    EXPECT_EQ(canvas.At(0, 0), kBorder) << "square corner";
    EXPECT_NE(canvas.At(30, 1), kBorder);
}
