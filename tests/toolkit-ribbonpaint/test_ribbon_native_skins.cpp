// The native look's ribbon skins: loaded at construction, chosen by state, and the base look
// without visual styles.
#include "RibbonPaintSupport.h"

namespace {

// Builds native-look paint managers and checks them in two ways: loaded bitmaps against the
// resources they come from, and painted pixels against the colours expected for a state. Painting
// goes to canvases filled with this green, so a probed pixel that is still green means that
// nothing was drawn there. The skinned tests first create the glyph, DPI and theming scopes, then
// the manager, and stop if the skins are not active. One test leaves theming out and compares the
// native look with the base class instead.
const COLORREF kSkinBack = RGB(0, 200, 0);

} // namespace

TEST(RibbonNativeSkins, LoadedFromTheirResources)
{
    CExtPaintManagerNativeXP pm;
    struct Skin
    {
        const CExtBitmap* pBmp;
        UINT nId;
    };
    // The arrays are sampled at index 0 and at a higher index, which ties index to id: tool group
    // skin 3 is 29700 + 3 = 29703, collapsed group skin 2 is 29705 + 2 = 29707.
    const Skin skins[] = {
        { &pm.m_arrBmpToolGroupNormal[0], 29700 }, { &pm.m_arrBmpToolGroupNormal[3], 29703 },
        { &pm.m_bmpTabMenuOpen, 29704 }, { &pm.m_arrBmpCollapsedGroupState[0], 29705 },
        { &pm.m_arrBmpCollapsedGroupState[2], 29707 }, { &pm.m_bmpGroupIconBack, 29708 },
        { &pm.m_bmpSeparatorH, 29709 }, { &pm.m_bmpSeparatorV, 29710 },
        { &pm.m_bmpQuickAccessExpandGlyph, 29711 }, { &pm.m_arrBmpDialogLauncher[0], 29712 },
        { &pm.m_arrBmpDialogLauncher[3], 29715 }, { &pm.m_bmpRibbonArrow, 29716 },
    };
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.nId);
        CExtBitmap raw;
        // Loaded a second time straight from the resource as the reference; without it the size
        // comparison below means nothing, so a failure ends the test.
        ASSERT_TRUE(raw.LoadFromResource(MAKEINTRESOURCEA(skin.nId)));
        EXPECT_FALSE(skin.pBmp->IsEmpty());
        EXPECT_EQ(raw.GetSize().cx, skin.pBmp->GetSize().cx);
        EXPECT_EQ(raw.GetSize().cy, skin.pBmp->GetSize().cy);
    }
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro argument at the commas.
    EXPECT_TRUE((pm.m_rcCollapsedGroupMargins == RECT{ 4, 4, 4, 4 }));
}

TEST(RibbonNativeSkins, LauncherAndExpandButtonFollowTheirState)
{
    // Locals are destroyed in reverse order, so declaring the scopes before the manager keeps them
    // in force for the manager's whole life.
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    ReadyManager<CExtPaintManagerNativeXP> native;
    // Without active skins the base look would draw and the edge colours below would not apply.
    ASSERT_TRUE(native.pm.IsRibbonSkinned());
    // The left edge of the hot skins is 219,206,153, of the pressed ones 194,155,41; the idle
    // launcher and the idle expand button have none.
    const COLORREF clrHot = RGB(219, 206, 153), clrPressed = RGB(194, 155, 41);
    struct Row
    {
        const char* strName;
        bool bHover, bPressed, bEnabled, bMenuOpen;
        COLORREF clrLauncher, clrExpand;
    };
    // Pressed wins over hover, and a disabled element looks idle even when hovered. An open menu
    // separates the two elements: the launcher ignores it, while the expand button shows its hot
    // skin.
    const Row rows[] = {
        { "idle", false, false, true, false, kSkinBack, kSkinBack },
        { "hovered", true, false, true, false, clrHot, clrHot },
        { "pressed", true, true, true, false, clrPressed, clrPressed },
        { "hovered but disabled", true, false, false, false, kSkinBack, kSkinBack },
        { "menu open", false, false, true, true, kSkinBack, clrHot },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        // New elements and canvases for each row, so that no state or pixel carries over from the
        // row before.
        FakeRibbonElement launcher, expand;
        for (FakeRibbonElement* p : { &launcher, &expand }) {
            p->m_bHover = row.bHover;
            p->m_bPressed = row.bPressed;
            p->m_bEnabled = row.bEnabled;
            p->m_bMenuOpen = row.bMenuOpen;
        }
        launcher.m_rc = RECT{ 0, 0, 17, 15 };
        expand.m_rc = RECT{ 0, 0, 13, 22 };
        PixelCanvas canvasLauncher(20, 20, kSkinBack), canvasExpand(20, 30, kSkinBack);
        native.pm.PaintRibbonDialogLauncher(canvasLauncher.dc(), &launcher);
        EXPECT_TRUE(native.pm.PaintRibbonQuickAccessExpandButton(canvasExpand.dc(), &expand));
        // Both probes sit halfway down the left edge: 15 / 2 = 7 for the launcher, 22 / 2 = 11 for
        // the expand button.
        EXPECT_EQ(row.clrLauncher, canvasLauncher.At(0, 7));
        EXPECT_EQ(row.clrExpand, canvasExpand.At(0, 11));
        // The glyphs are expected in each row, also where the edge stays green because no skin
        // lies behind them.
        EXPECT_NE(kSkinBack, canvasLauncher.At(4, 7)) << "the launcher's arrow";
        EXPECT_NE(kSkinBack, canvasExpand.At(6, 12)) << "the expand glyph";
    }
}

namespace {

// A native look that places the quick access expand button 4 right and 3 down of its rectangle.
class ShiftedExpandLook : public CExtPaintManagerNativeXP
{
public:
    // Both fields are overwritten and both LPARAMs ignored, so the shift is the same for whatever
    // element is painted.
    void GetRibbonQuickAccessExpandButtonPadding(SIZE& size, LPARAM, LPARAM) override
    {
        size.cx = 4;
        size.cy = 3;
    }
};

} // namespace

TEST(RibbonNativeSkins, ExpandButtonMovedByTheLooksOffset)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    ReadyManager<CExtPaintManagerNativeXP> plain;
    ReadyManager<ShiftedExpandLook> shifted;
    ASSERT_TRUE(plain.pm.IsRibbonSkinned());
    ASSERT_TRUE(shifted.pm.IsRibbonSkinned());
    FakeRibbonElement expand;
    // Hovered on purpose: an idle button has no skin at its left edge, so the check that the old
    // place is empty would pass even if the button had not moved.
    expand.m_bHover = true;
    expand.m_rc = RECT{ 0, 0, 13, 22 };
    // Large enough for the shifted button, which ends at 13 + 4 = 17 across and 22 + 3 = 25 down.
    PixelCanvas fromPlain(30, 40, kSkinBack), fromShifted(30, 40, kSkinBack);
    EXPECT_TRUE(plain.pm.PaintRibbonQuickAccessExpandButton(fromPlain.dc(), &expand));
    EXPECT_TRUE(shifted.pm.PaintRibbonQuickAccessExpandButton(fromShifted.dc(), &expand));
    // Two blank canvases would also match, so the plain button must have drawn something first.
    ASSERT_FALSE(IsZeroRect(fromPlain.BoundsNot(kSkinBack, RECT{ 0, 0, 30, 40 })));
    // Differences are counted so that a mismatch gives one message instead of up to 13 x 22 = 286.
    int nDiffer = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 13; ++x)
            if (fromShifted.At(x + 4, y + 3) != fromPlain.At(x, y))
                ++nDiffer;
    EXPECT_EQ(0, nDiffer) << "the same button, 4 right and 3 down";
    EXPECT_EQ(kSkinBack, fromShifted.At(0, 11)) << "nothing left where the button stood";
    EXPECT_EQ(kSkinBack, fromShifted.At(6, 1)) << "nothing above its new top";
}

TEST(RibbonNativeSkins, WithoutVisualStylesTheBaseLookDraws)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    // Colours of the caption bar set apart from the green background.
    const std::initializer_list<std::pair<const int, COLORREF>> tints = {
        { COLOR_BTNTEXT, RGB(0, 0, 160) }, { COLOR_3DSHADOW, RGB(100, 60, 20) },
        { COLOR_3DHILIGHT, RGB(250, 250, 180) }, { COLOR_3DDKSHADOW, RGB(40, 0, 40) },
        { COLOR_3DFACE, RGB(150, 170, 190) } };
    TintedManager<CExtPaintManagerNativeXP> native(tints);
    // The test program has no common-controls-6 manifest: control theming is off.
    ASSERT_FALSE(native.IsRibbonSkinned());
    FakeRibbonGroup group;
    group.m_rc = RECT{ 0, 0, 100, 80 };
    group.m_strText = "Werte";
    PixelCanvas fromNative(100, 80, kSkinBack), fromBase(100, 80, kSkinBack);
    native.PaintRibbonGroup(fromNative.dc(), &group);
    // The qualified name bypasses virtual dispatch and runs the base painter on the same object,
    // so both canvases are painted with the same tints.
    native.CExtPaintManager::PaintRibbonGroup(fromBase.dc(), &group);
    EXPECT_FALSE(IsZeroRect(fromBase.BoundsNot(kSkinBack, RECT{ 0, 0, 100, 80 })));
    EXPECT_TRUE(fromNative.SameAs(fromBase));
}

TEST(RibbonNativeSkins, CollapsedGroupAndIconButtonSkinsByState)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    ReadyManager<CExtPaintManagerNativeXP> native;
    ASSERT_TRUE(native.pm.IsRibbonSkinned());
    // Left edges of the collapsed-group skins: normal 141,178,227, hot 219,206,153, pressed
    // 194,155,41, menu open 194,160,70. The icon button shows the hot skin with its menu open.
    const COLORREF clrNormal = RGB(141, 178, 227), clrHot = RGB(219, 206, 153);
    const COLORREF clrPressed = RGB(194, 155, 41), clrOpen = RGB(194, 160, 70);
    struct Row
    {
        const char* strName;
        bool bHover, bPressed, bEnabled, bMenuOpen, bTracking;
        COLORREF clrGroup, clrIconButton;
    };
    // Tracking is passed to the group only, which is why the last row expects the normal skin for
    // the group but the hot one for the button.
    const Row rows[] = {
        { "idle", false, false, true, false, false, clrNormal, clrNormal },
        { "hovered", true, false, true, false, false, clrHot, clrHot },
        { "pressed", true, true, true, false, false, clrPressed, clrPressed },
        { "menu open", false, false, true, true, false, clrOpen, clrHot },
        { "hovered but disabled", true, false, false, false, false, clrNormal, clrNormal },
        { "hovered while the bar tracks a menu", true, false, true, false, true, clrNormal, clrHot },
    };
    const COLORREF clrLarge = RGB(255, 0, 0);
    CExtCmdIcon large;
    FillIcon(large, clrLarge, 32, 32);
    class IconButton : public FakeRibbonElement, public CExtPmRibbonIconButtonQuery
    {
    public:
        CExtCmdIcon* m_pLarge = nullptr;
        // Returning null for the small icon forces the painter to derive it from the large one.
        CExtCmdIcon* PmGetIcon(bool bSmall) override { return bSmall ? nullptr : m_pLarge; }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonGroup group;
        group.m_bCollapsed = true;
        group.m_rc = RECT{ 0, 0, 80, 90 };
        group.m_bHover = row.bHover;
        group.m_bPressed = row.bPressed;
        group.m_bEnabled = row.bEnabled;
        group.m_bMenuOpen = row.bMenuOpen;
        group.m_bTracking = row.bTracking;
        PixelCanvas canvasGroup(80, 90, kSkinBack);
        native.pm.PaintRibbonGroup(canvasGroup.dc(), &group);
        EXPECT_EQ(row.clrGroup, canvasGroup.At(0, 60));

        IconButton button;
        button.m_pLarge = &large;
        button.m_bHover = row.bHover;
        button.m_bPressed = row.bPressed;
        button.m_bEnabled = row.bEnabled;
        button.m_bMenuOpen = row.bMenuOpen;
        PixelCanvas canvasButton(40, 40, kSkinBack);
        EXPECT_TRUE(native.pm.PaintRibbonIconButton(canvasButton.dc(), RECT{ 0, 0, 40, 40 }, &button));
        EXPECT_EQ(row.clrIconButton, canvasButton.At(0, 20));
        // The small icon made from the large one, centred.
        EXPECT_EQ((RECT{ 12, 12, 28, 28 }), canvasButton.BoundsOf(clrLarge, RECT{ 0, 0, 40, 40 }));
    }
}
