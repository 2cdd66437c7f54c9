// The native look's ribbon frames from skins the test fills with colours of its own: the
// state a small, medium or large button shows, the two parts of a split button and which of
// them is pressed, the segments of a tool group by place and state, the expanded group's body
// and caption band, the separator skin and the ribbon background. Then the base look's dialog
// launcher and the colours of a classic ribbon tab.
#include "RibbonPaintSupport.h"

#include <string>

namespace {

const COLORREF kNativeBack = RGB(0, 200, 0);
const COLORREF kSkinHot = RGB(250, 210, 60), kSkinPressed = RGB(210, 100, 20);
const COLORREF kLargeSkinHot = RGB(240, 240, 100), kLargeSkinPressed = RGB(180, 60, 60);

// The native look with the drop-down part of a split button 12 pixels wide, the caption
// line of an expanded group as high as the test says, and its button skins in the test's
// colours.
class SkinnedLook : public CExtPaintManagerNativeXP
{
public:
    SkinnedLook()
    {
        RecreateSysFontsAndBrushes();
        InitColorTable();
        RebuildBrushes();
        m_arrBmpButtonGroups[0][0].CreateFilled(kSkinHot, SIZE{ 12, 12 }, 255);
        m_arrBmpButtonGroups[0][1].CreateFilled(kSkinPressed, SIZE{ 12, 12 }, 255);
        m_arrBmpLargeButton[0].CreateFilled(kLargeSkinHot, SIZE{ 12, 12 }, 255);
        m_arrBmpLargeButton[1].CreateFilled(kLargeSkinPressed, SIZE{ 12, 12 }, 255);
        // Tool group segments: one colour per place (alone, first, middle, last) and state
        // (normal, hot, pressed, menu open).
        for (int nPlace = 0; nPlace < 4; ++nPlace) {
            m_arrBmpToolGroupNormal[nPlace].CreateFilled(SegmentColour(nPlace, 0), SIZE{ 12, 12 }, 255);
            for (int nState = 1; nState < 4; ++nState)
                m_arrBmpButtonGroups[nPlace + 1][nState - 1].CreateFilled(
                    SegmentColour(nPlace, nState), SIZE{ 12, 12 }, 255);
        }
    }
    static COLORREF SegmentColour(int nPlace, int nState)
    {
        return RGB(20 + 50 * nPlace, 30 + 60 * nState, 200);
    }
    int GetDropDownButtonWidth(CObject*, LPARAM) override { return 12; }
    int GetRibbonTextLineHeight(CObject*, LPARAM) override { return m_nCaption; }
    int m_nCaption = 20;
};

// Bits of the first state byte.
constexpr BYTE kHover = 0x04, kPushed = 0x08, kChecked = 0x20, kEnabled = 0x40;
// Bits of the second: drop-down, split, the drop-down part pressed.
constexpr BYTE kDropDown = 0x04, kSplit = 0x10, kDropPressed = 0x40;

void PaintButton(SkinnedLook& look, CObject* pButton, PixelCanvas& canvas, const RECT& rc,
                 BYTE nStates, BYTE nStates2)
{
    PAINTPUSHBUTTONDATA data(pButton, rc, "", nullptr, true, true, false, false, false, false, true);
    data.m_nStates = static_cast<BYTE>(0x01 | 0x02 | 0x80 | nStates);
    data.m_nStates2 = nStates2;
    look.PaintRibbonButton(canvas.dc(), data);
}

} // namespace

// Small, medium and large buttons of a group: menu open shows the hot skin; pressed, or
// checked without the mouse over it, the pressed skin; hovered the hot skin; else nothing.
TEST(RibbonNativeFrames, GroupButtonSkinByState)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    SkinnedLook look;
    ASSERT_TRUE(look.IsRibbonSkinned()) << "visual styles are on in the test prefix";
    CExtRibbonButtonGroup group;
    struct Row
    {
        const char* strName;
        BYTE nStates;
        bool bMenuOpen;
        int nSkin;   // 0 none, 1 hot, 2 pressed
    };
    const Row rows[] = {
        { "idle", kEnabled, false, 0 },
        { "hovered", kEnabled | kHover, false, 1 },
        { "pressed", kEnabled | kHover | kPushed, false, 2 },
        { "pressed, mouse gone", kEnabled | kPushed, false, 2 },
        { "checked, mouse away", kEnabled | kChecked, false, 2 },
        { "checked, mouse over it", kEnabled | kChecked | kHover, false, 1 },
        { "menu open", kEnabled, true, 1 },
        { "menu open while pressed", kEnabled | kPushed, true, 1 },
        { "disabled, hovered and pressed", kHover | kPushed, false, 0 },
    };
    for (const int nLayoutKind : { 0, 1, 2 }) {
        const COLORREF clrHot = nLayoutKind == 2 ? kLargeSkinHot : kSkinHot;
        const COLORREF clrPressed = nLayoutKind == 2 ? kLargeSkinPressed : kSkinPressed;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.strName) + ", layout kind " + std::to_string(nLayoutKind));
            FakeRibbonButton button;
            button.m_nLayoutKind = nLayoutKind;
            button.m_bMenuOpen = row.bMenuOpen;
            button.SetParentButton(&group);
            PixelCanvas canvas(50, 60, kNativeBack);
            PaintButton(look, &button, canvas, RECT{ 0, 0, 50, 60 }, row.nStates, 0);
            const COLORREF clrWant = row.nSkin == 0 ? kNativeBack : row.nSkin == 1 ? clrHot : clrPressed;
            EXPECT_EQ(clrWant, canvas.At(0, 0));
            EXPECT_EQ(clrWant, canvas.At(49, 59));
            EXPECT_EQ(clrWant, canvas.At(25, 30));
            button.SetParentButton(nullptr);
        }
    }
}

// A split small button: the drop-down part is a strip at the right as wide as the look's
// drop-down width (12 here); pressed, the drop-down-pressed bit says which part shows the
// pressed skin, the other part the hot one.
TEST(RibbonNativeFrames, SplitSmallButtonPartsAndWhichIsPressed)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    SkinnedLook look;
    ASSERT_TRUE(look.IsRibbonSkinned());
    CExtRibbonButtonGroup group;
    struct Row
    {
        const char* strName;
        BYTE nStates, nStates2;
        COLORREF clrMain, clrDrop;
    };
    const Row rows[] = {
        { "hovered", kEnabled | kHover, kDropDown | kSplit, kSkinHot, kSkinHot },
        { "pressed, icon part", kEnabled | kHover | kPushed, kDropDown | kSplit, kSkinPressed, kSkinHot },
        { "pressed, drop-down part", kEnabled | kHover | kPushed, kDropDown | kSplit | kDropPressed,
          kSkinHot, kSkinPressed },
        { "idle", kEnabled, kDropDown | kSplit, kNativeBack, kNativeBack },
        { "drop-down without split: one part", kEnabled | kHover | kPushed, kDropDown, kSkinPressed,
          kSkinPressed },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonButton button;
        button.m_nLayoutKind = 1;
        button.SetParentButton(&group);
        PixelCanvas canvas(50, 22, kNativeBack);
        PaintButton(look, &button, canvas, RECT{ 0, 0, 50, 22 }, row.nStates, row.nStates2);
        // The top row is clear of the arrow, which stands centred up and down.
        EXPECT_EQ(row.clrMain, canvas.At(0, 1));
        EXPECT_EQ(row.clrMain, canvas.At(37, 1)) << "the icon part ends 12 pixels before the right";
        EXPECT_EQ(row.clrDrop, canvas.At(38, 1)) << "the drop-down part is 12 pixels wide";
        EXPECT_EQ(row.clrDrop, canvas.At(49, 1));
        button.SetParentButton(nullptr);
    }
}

// Inside a tool group every button is a segment, drawn in every state, its skin picked by its
// place in the group; a split segment is two segments, the pressed one as the bit says.
TEST(RibbonNativeFrames, ToolGroupSegmentsByPlaceAndState)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    SkinnedLook look;
    ASSERT_TRUE(look.IsRibbonSkinned());
    CExtRibbonButtonToolGroup toolGroup;
    const CExtPmRibbonToolGroupPlaceQuery::e_place_t places[] = {
        CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_ALONE, CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_FIRST,
        CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_MIDDLE, CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_LAST,
    };
    struct State
    {
        const char* strName;
        BYTE nStates;
        bool bMenuOpen;
        int nSkin;   // 0 normal, 1 hot, 2 pressed, 3 menu open
    };
    const State states[] = {
        { "idle", kEnabled, false, 0 },
        { "disabled", 0, false, 0 },
        { "hovered", kEnabled | kHover, false, 1 },
        { "pressed", kEnabled | kHover | kPushed, false, 2 },
        { "checked, mouse away", kEnabled | kChecked, false, 2 },
        { "menu open", kEnabled, true, 3 },
    };
    for (int nPlace = 0; nPlace < 4; ++nPlace) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(state.strName) + ", place " + std::to_string(nPlace));
            FakeRibbonButton button;
            button.m_nLayoutKind = 0;
            button.m_ePlace = places[nPlace];
            button.m_bMenuOpen = state.bMenuOpen;
            button.SetParentButton(&toolGroup);
            PixelCanvas canvas(30, 22, kNativeBack);
            PaintButton(look, &button, canvas, RECT{ 0, 0, 30, 22 }, state.nStates, 0);
            const COLORREF clrWant = SkinnedLook::SegmentColour(nPlace, state.nSkin);
            EXPECT_EQ(clrWant, canvas.At(0, 0));
            EXPECT_EQ(clrWant, canvas.At(29, 21));
            button.SetParentButton(nullptr);
        }
    }
    // A split first segment, pressed: the icon part pressed unless the bit gives it to the
    // drop-down part; the drop-down part is 12 wide.
    for (const bool bDropPressed : { false, true }) {
        SCOPED_TRACE(bDropPressed ? "drop-down part pressed" : "icon part pressed");
        FakeRibbonButton button;
        button.m_nLayoutKind = 0;
        button.m_ePlace = CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_FIRST;
        button.SetParentButton(&toolGroup);
        PixelCanvas canvas(40, 22, kNativeBack);
        PaintButton(look, &button, canvas, RECT{ 0, 0, 40, 22 }, kEnabled | kHover | kPushed,
                    static_cast<BYTE>(kDropDown | kSplit | (bDropPressed ? kDropPressed : 0)));
        const COLORREF clrHot = SkinnedLook::SegmentColour(1, 1);
        const COLORREF clrPressed = SkinnedLook::SegmentColour(1, 2);
        EXPECT_EQ(bDropPressed ? clrHot : clrPressed, canvas.At(0, 1));
        EXPECT_EQ(bDropPressed ? clrHot : clrPressed, canvas.At(27, 1));
        EXPECT_EQ(bDropPressed ? clrPressed : clrHot, canvas.At(28, 1));
        EXPECT_EQ(bDropPressed ? clrPressed : clrHot, canvas.At(39, 1));
        button.SetParentButton(nullptr);
    }
}

// An expanded group: the body skin of its state over the group less the caption line, the
// caption band below it, the caption in the look's caption colour inside the band (and the
// group's caption area when it reports one). Without a caption line the body alone, without
// its outer 2 pixels, covers the whole group.
TEST(RibbonNativeFrames, ExpandedGroupBodyAndCaptionBand)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    SkinnedLook look;
    ASSERT_TRUE(look.IsRibbonSkinned());
    const COLORREF kBody = RGB(120, 160, 220), kBodyHot = RGB(150, 190, 250);
    const COLORREF kRing = RGB(255, 0, 255), kBand = RGB(60, 90, 150), kText = RGB(255, 255, 0);
    // Body skins with a ring of 2 pixels in another colour, which only the caption-less group
    // leaves out.
    for (auto& entry : { std::make_pair(&look.m_bmpGroup, kBody), std::make_pair(&look.m_bmpGroupHover, kBodyHot) }) {
        ASSERT_TRUE(entry.first->CreateFilled(kRing, SIZE{ 20, 20 }, 255));
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x)
                entry.first->SetPixelColor(x, y, entry.second, 255);
    }
    ASSERT_TRUE(look.m_bmpGroupCaption.CreateFilled(kBand, SIZE{ 12, 17 }, 255));
    look.m_clrRibbonCaptionText = kText;
    ::SetRect(&look.m_rcGroupMargins, 3, 3, 3, 3);

    struct Row
    {
        const char* strName;
        int nCaption;
        bool bHover;
        bool bCaptionArea;   // the caption area is the group's left 40 pixels
        COLORREF clrBody;
    };
    const Row rows[] = {
        { "caption line", 20, false, false, kBody },
        { "caption line, hot", 20, true, false, kBodyHot },
        { "caption area", 20, false, true, kBody },
        { "no caption line", 0, false, false, kBody },
        { "no caption line, hot", 0, true, false, kBodyHot },
    };
    const RECT rcAll = { 0, 0, 100, 90 };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        look.m_nCaption = row.nCaption;
        FakeRibbonGroup group;
        group.m_rc = rcAll;
        group.m_strText = "Werte";
        group.m_bHover = row.bHover;
        group.m_bHasCaptionArea = row.bCaptionArea;
        group.m_rcCaptionArea = RECT{ 0, 70, 40, 90 };
        PixelCanvas canvas(100, 90, kNativeBack);
        look.PaintRibbonGroup(canvas.dc(), &group);
        const int nBodyBottom = 90 - row.nCaption;
        EXPECT_EQ(row.clrBody, canvas.At(50, 40));
        EXPECT_EQ(row.clrBody, canvas.At(50, nBodyBottom - 4));
        if (row.nCaption == 0) {
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kRing, rcAll))) << "the ring left out";
            EXPECT_EQ(row.clrBody, canvas.At(0, 0));
            EXPECT_EQ(row.clrBody, canvas.At(99, 89));
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kBand, rcAll)));
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kText, rcAll)));
            continue;
        }
        EXPECT_EQ(kRing, canvas.At(0, 0)) << "the body drawn whole";
        EXPECT_EQ(kRing, canvas.At(50, nBodyBottom - 1));
        EXPECT_EQ(kBand, canvas.At(1, nBodyBottom));
        EXPECT_EQ(kBand, canvas.At(98, 88));
        const RECT rcText = canvas.BoundsOf(kText, rcAll);
        ASSERT_FALSE(IsZeroRect(rcText)) << "the caption in its colour";
        EXPECT_GE(rcText.top, nBodyBottom);
        EXPECT_LE(rcText.bottom, 90);
        if (row.bCaptionArea) {
            EXPECT_LE(rcText.right, 40);
        } else {
            const SIZE sizeText = { rcText.right - rcText.left, 0 };
            EXPECT_LE(std::abs((rcText.left + rcText.right) - 100), 2 + sizeText.cx % 2)
                << "centred across the group";
        }
    }
}

// The separator skin centred across the rectangle and as long as it; the ribbon background
// filled in the look's colour over the window's client area, or the clip box without one.
TEST(RibbonNativeFrames, SeparatorSkinAndBackgroundFill)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    SkinnedLook look;
    ASSERT_TRUE(look.IsRibbonSkinned());
    const COLORREF kVertical = RGB(90, 10, 10), kHorizontal = RGB(10, 10, 90);
    ASSERT_TRUE(look.m_bmpSeparatorV.CreateFilled(kVertical, SIZE{ 2, 10 }, 255));
    ASSERT_TRUE(look.m_bmpSeparatorH.CreateFilled(kHorizontal, SIZE{ 10, 2 }, 255));
    struct Row
    {
        const char* strName;
        RECT rc;
        COLORREF clr;
        RECT rcWant;
    };
    const Row rows[] = {
        { "narrower than high: the vertical skin", { 0, 0, 10, 40 }, kVertical, { 4, 0, 6, 40 } },
        { "odd width", { 5, 3, 16, 33 }, kVertical, { 9, 3, 11, 33 } },
        { "wider than high: the horizontal skin", { 0, 0, 40, 10 }, kHorizontal, { 0, 4, 40, 6 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(50, 50, kNativeBack);
        look.PaintRibbonSeparator(canvas.dc(), row.rc, false);
        EXPECT_EQ(row.rcWant, canvas.BoundsNot(kNativeBack, RECT{ 0, 0, 50, 50 }));
        EXPECT_EQ(row.rcWant, canvas.BoundsOf(row.clr, RECT{ 0, 0, 50, 50 }));
    }

    const COLORREF kRibbon = RGB(170, 200, 140);
    look.m_clrRibbonBackground = kRibbon;
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 30, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    RECT rcClient = { 0, 0, 0, 0 };
    ::GetClientRect(hWnd, &rcClient);
    {
        SCOPED_TRACE("a window: its client area");
        PixelCanvas canvas(80, 60, kNativeBack);
        look.PaintRibbonBackground(canvas.dc(), CWnd::FromHandle(hWnd));
        EXPECT_EQ(rcClient, canvas.BoundsNot(kNativeBack, RECT{ 0, 0, 80, 60 }));
        EXPECT_EQ(rcClient, canvas.BoundsOf(kRibbon, RECT{ 0, 0, 80, 60 }));
    }
    {
        SCOPED_TRACE("no window: the clip box");
        PixelCanvas canvas(80, 60, kNativeBack);
        ::IntersectClipRect(canvas.dc().GetSafeHdc(), 7, 5, 33, 41);
        look.PaintRibbonBackground(canvas.dc(), nullptr);
        ::SelectClipRgn(canvas.dc().GetSafeHdc(), nullptr);
        EXPECT_EQ((RECT{ 7, 5, 33, 41 }), canvas.BoundsNot(kNativeBack, RECT{ 0, 0, 80, 60 }));
        EXPECT_EQ(kRibbon, canvas.At(7, 5));
    }
    ::DestroyWindow(hWnd);
}

// The base look's dialog launcher is a push button "...": horizontal, not flat, with border,
// hover, pushed (pressed or checked) and enabled as the button says; all three dots show, also
// at the launcher's own size (17 x 15 at 96 DPI).
TEST(RibbonDialogLauncher, BaseLookDrawsThePushButtonOfItsState)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    const COLORREF kDots = RGB(0, 0, 170);
    TintedManager<CExtPaintManager> pm({ { COLOR_BTNTEXT, kDots } });
    struct Row
    {
        const char* strName;
        bool bHover, bPressed, bEnabled;
    };
    const Row rows[] = {
        { "idle", false, false, true },
        { "hovered", true, false, true },
        { "pressed", true, true, true },
        { "disabled", false, false, false },
    };
    const RECT arrRects[] = { { 2, 2, 30, 20 }, { 2, 2, 19, 17 } };
    for (const RECT& rc : arrRects)
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.strName) + ", " + std::to_string(rc.right - rc.left)
                         + " wide");
            FakeRibbonElement launcher;
            launcher.m_rc = rc;
            launcher.m_bHover = row.bHover;
            launcher.m_bPressed = row.bPressed;
            launcher.m_bEnabled = row.bEnabled;
            PixelCanvas fromLauncher(32, 22, kNativeBack), fromButton(32, 22, kNativeBack);
            pm.PaintRibbonDialogLauncher(fromLauncher.dc(), &launcher);
            PAINTPUSHBUTTONDATA want(&launcher, rc, "...", nullptr, true, false, row.bHover,
                                     row.bPressed, false, row.bEnabled, true);
            pm.PaintPushButton(fromButton.dc(), want);
            EXPECT_TRUE(fromLauncher.SameAs(fromButton));
            EXPECT_EQ(rc, fromLauncher.BoundsNot(kNativeBack, RECT{ 0, 0, 32, 22 }))
                << "the button's frame";
            const RECT rcDots = fromLauncher.BoundsOf(kDots, rc);
            EXPECT_EQ(row.bEnabled, !IsZeroRect(rcDots)) << "the dots in the text colour";
            if (!row.bEnabled)
                continue;
            EXPECT_LE(rcDots.bottom - rcDots.top, 3) << "dots, not letters";
            // Three separate dots along the text's lowest row.
            int nDots = 0;
            bool bInDot = false;
            for (int x = rc.left; x < rc.right; ++x) {
                const bool bDot = fromLauncher.At(x, rcDots.bottom - 1) == kDots;
                nDots += bDot && !bInDot ? 1 : 0;
                bInDot = bDot;
            }
            EXPECT_EQ(3, nDots);
        }
}

// A classic ribbon tab given no colours: its text in colour 18 over the tab painter's own
// face colour (turning the face to colour 18 as well would hide the text).
TEST(RibbonTab, ClassicTabWithoutColoursKeepsItsTextReadable)
{
    BuiltGlyphTableScope glyphs;
    const COLORREF kText = RGB(0, 0, 150), kFace = RGB(200, 210, 170);
    TintedManager<CExtPaintManager> pm({ { COLOR_BTNTEXT, kText }, { COLOR_3DFACE, kFace } });
    TestFont font;
    PixelCanvas canvas(80, 30, kNativeBack);
    pm.PaintRibbonTabItem(canvas.dc(), RECT{ 0, 0, 80, 30 }, __EXT_TAB_SELECTED, "Start",
                          font.Get(), COLORREF(-1), COLORREF(-1));
    const RECT rcText = canvas.BoundsOf(kText, RECT{ 0, 0, 80, 30 });
    ASSERT_FALSE(IsZeroRect(rcText)) << "the text in colour 18";
    EXPECT_EQ(kFace, canvas.At(40, rcText.top - 2)) << "above the text: the tab's face";
    EXPECT_EQ(kFace, canvas.At(rcText.left - 3, (rcText.top + rcText.bottom) / 2));
}
