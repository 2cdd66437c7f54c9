// The flat XP look: its colour table from the live system colours (deep screen, palette
// screen, high contrast), its answers, its disabled-icon silhouette and its field frames.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ExtColor.h"
#include "ExtCmdIcon.h"
#include "CExtPopupMenuWnd.h"
#include "ExtGlyphs.h"

namespace {

COLORREF S(int nIndex) { return ::GetSysColor(nIndex); }

// An id answers from a system entry when moving that entry moves the id.
bool FollowsSystemEntry(CExtPaintManager& pm, int nId, int nIndex)
{
    return ColorIndexOf(pm, nId) == nIndex;
}

} // namespace

TEST(ThemeXP, ColorTableOnADeepScreen)
{
    ScreenDepthScope depth(32);
    // System colours of the test's own choice, so the blends can be written out.
    SysColorScope colours({ { COLOR_WINDOW, RGB(250, 250, 240) }, { COLOR_HIGHLIGHT, RGB(0, 84, 227) },
                            { COLOR_3DFACE, RGB(212, 208, 200) }, { COLOR_3DSHADOW, RGB(128, 128, 128) },
                            { COLOR_BTNTEXT, RGB(20, 40, 60) }, { COLOR_3DDKSHADOW, RGB(64, 64, 64) } });
    ContrastManager<CExtPaintManagerXP> pm;
    const COLORREF clrShadows = RGB(112, 112, 112);    // a quarter dark shadow, three quarters shadow
    struct Row { int nId; COLORREF clr; };
    const Row rows[] = {
        { 1000, RGB(218, 215, 207) }, { 2000, RGB(218, 215, 207) },  // 16.5 % window over face
        { 1001, RGB(175, 200, 236) },                                 // 30 % highlight over window
        { 1003, clrShadows }, { 1008, clrShadows }, { 1014, clrShadows },
        { 1016, RGB(0, 0, 0) }, { 1019, RGB(0, 0, 0) },
        { 2001, RGB(245, 244, 234) }, { 2009, RGB(245, 244, 234) },  // 14.3 % face over window
        { 1021, RGB(245, 244, 234) }, { 1022, RGB(245, 244, 234) },
        { 2002, RGB(165, 165, 162) }, { 2012, RGB(165, 165, 162) },  // 70 % shadow over window
        { 2003, RGB(125, 167, 234) },                                 // half highlight, half window
        { 2004, RGB(0, 84, 227) }, { 2005, RGB(0, 84, 227) },
        { 2006, RGB(204, 200, 193) },                                 // 90 % face over shadow
        { 2008, RGB(106, 110, 114) },                                 // 20 % text over shadow
        { 2010, RGB(218, 215, 207) },
        { 2013, RGB(189, 189, 184) },                                 // half shadow, half window
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, pm.LookupColor(r.nId)) << r.nId;

    // Ids that follow a system entry rather than holding a copy.
    struct Pointed { int nId; int nIndex; };
    const Pointed pointed[] = {
        { 1002, 15 }, { 1015, 8 }, { 1018, 8 }, { 1017, 17 }, { 1020, 17 }, { 2007, 14 },
        { 2011, 15 }, { 1023, 8 }, { 1024, 8 }, { 1025, 8 }, { 1026, 8 },
    };
    for (const Pointed& p : pointed)
        EXPECT_TRUE(FollowsSystemEntry(pm, p.nId, p.nIndex)) << p.nId;
    // The twelve 3-D ids share one entry of their own.
    const int nShared = ColorIndexOf(pm, 1003);
    EXPECT_GE(nShared, 50);
    for (int nId = 1003; nId <= 1014; ++nId)
        EXPECT_EQ(nShared, ColorIndexOf(pm, nId)) << nId;
    EXPECT_EQ(128, pm.m_nDisabledTextEffects);

    // Building again appends after the system entries once more instead of growing.
    const int nSize = pm.GetColorTableSize();
    pm.InitColorTable();
    pm.InitColorTable();
    EXPECT_EQ(nSize, pm.GetColorTableSize());
}

TEST(ThemeXP, ColorTableOnAPaletteScreen)
{
    ScreenDepthScope depth(8);
    SysColorScope colours({ { COLOR_3DSHADOW, RGB(128, 128, 128) }, { COLOR_BTNTEXT, RGB(20, 40, 60) } });
    ContrastManager<CExtPaintManagerXP> pm;
    struct Row { int nId; COLORREF clr; };
    const Row rows[] = {
        { 1000, S(15) }, { 2000, S(15) }, { 1001, S(15) },
        { 1003, S(16) }, { 1014, S(16) },
        { 1016, S(COLOR_BTNHIGHLIGHT) }, { 1019, S(COLOR_BTNHIGHLIGHT) },
        { 2001, S(5) }, { 2009, S(5) }, { 1021, S(5) }, { 1022, S(5) },
        { 2002, S(16) }, { 2012, S(16) }, { 2003, S(16) },
        { 2004, S(18) }, { 2005, S(18) }, { 2006, S(16) },
        { 2008, RGB(106, 110, 114) }, { 2010, S(15) }, { 2013, S(16) },  // 20 % text over shadow
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, pm.LookupColor(r.nId)) << r.nId;
    // A palette screen never gets the black of the deep screen's 1016 unless the
    // highlight colour is black itself.
    if (S(COLOR_BTNHIGHLIGHT) != RGB(0, 0, 0)) {
        EXPECT_NE(RGB(0, 0, 0), pm.LookupColor(1016));
    }
    EXPECT_TRUE(FollowsSystemEntry(pm, 1002, 15));
    EXPECT_TRUE(FollowsSystemEntry(pm, 2011, 15));
}

TEST(ThemeXP, ColorTableInHighContrast)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerXP> pm(true);
    struct Pointed { int nId; int nIndex; };
    const Pointed pointed[] = {
        { 1001, 13 }, { 2011, 15 }, { 2012, 16 }, { 2007, 14 }, { 2000, 15 }, { 2001, 15 },
        { 2002, 16 }, { 2006, 15 }, { 2003, 13 }, { 2009, 15 }, { 2010, 15 }, { 2013, 16 },
    };
    for (const Pointed& p : pointed)
        EXPECT_TRUE(FollowsSystemEntry(pm, p.nId, p.nIndex)) << p.nId;
    EXPECT_EQ(RGB(255, 255, 255), pm.LookupColor(2004));
    EXPECT_EQ(RGB(0, 0, 0), pm.LookupColor(2005));
    EXPECT_EQ(RGB(255, 255, 255), pm.LookupColor(2008));
    EXPECT_GE(ColorIndexOf(pm, 2004), 50);
    // The rest keeps the base mapping.
    EXPECT_TRUE(FollowsSystemEntry(pm, 1000, COLOR_3DFACE));
    EXPECT_EQ(128, pm.m_nDisabledTextEffects);
}

TEST(ThemeXP, Answers)
{
    ContrastManager<CExtPaintManagerXP> pm;
    EXPECT_EQ(29751u, pm.GetThemeNameResId());
    EXPECT_EQ(1, pm.GetStyleCode());
    EXPECT_EQ(pm.LookupColor(2001), pm.GetMenuFaceColor());
    RECT rc = { 10, 10, 40, 32 };
    pm.AdjustBarButtonRect(nullptr, rc);
    EXPECT_TRUE(rc == (RECT{ 11, 11, 39, 31 }));
    EXPECT_FALSE(pm.IsBarGradientBackground(nullptr));
    SIZE size = { 5, 5 };
    pm.GetFocusRectOffset(size);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    size = { 5, 5 };
    pm.GetBarCornerRounding(size);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    EXPECT_TRUE(pm.IsObjectThemed(nullptr));
    EXPECT_TRUE(pm.IsFlatLookOption());
    RECT rcBorders = {};
    pm.GetMenuBorderMetrics(rcBorders, nullptr);
    EXPECT_TRUE(rcBorders == (RECT{ 1, 1, 1, 1 }));
    EXPECT_EQ(0, pm.m_nThemeVariant);
    // A scheme counts while the application is themed; XP has no high-contrast exception.
    for (int nScheme = 0; nScheme <= 6; ++nScheme) {
        SchemeScope scheme(nScheme);
        ContrastManager<CExtPaintManagerXP> contrast(true);
        EXPECT_EQ(nScheme != 0 && g_PaintManagerHolder.m_UxTheme.IsAppThemed(),
                  contrast.IsThemedColorSchemeActive()) << nScheme;
    }
    EXPECT_NE(0, pm.m_nPageContainerSwitches & 0x08);
}

// A ribbon-style menu with its bottom strip keeps room for the strip.
class RibbonMenuStub : public CObject, public CExtPmMenuQuery
{
public:
    DWORD PmGetMenuStyle() const override { return 0x200000; }
    bool PmIsRibbonStyle() const override { return true; }
    bool PmIsRightToLeft() const override { return false; }
};

TEST(ThemeXP, MenuBorderOfARibbonMenuWithBottomArea)
{
    ContrastManager<CExtPaintManagerXP> pm;
    RibbonMenuStub menu;
    RECT rcBorders = {};
    pm.GetMenuBorderMetrics(rcBorders, &menu);
    EXPECT_TRUE(rcBorders == (RECT{ 1, 1, 1, 29 }));
}

TEST(ThemeXP, ControlBarBordersOfKindTwoAreAShadowFrame)
{
    TintedManager<CExtPaintManagerXP> pm;
    pm.m_mapTint[COLOR_3DSHADOW] = RGB(10, 20, 30);
    pm.m_mapTint[COLOR_3DHILIGHT] = RGB(200, 0, 0);
    PixelCanvas canvas(20, 20);
    PAINTSTATUSPANEDATA data(nullptr, 2, 0, RECT{ 2, 2, 18, 18 });
    pm.PaintControlBarBorders(canvas.dc(), data);
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(2, 10));
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(17, 10));
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(10, 17));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 10));
}

// ---- disabled icons ---------------------------------------------------------------------

namespace {

// Five pixels in a row: white, near-white, red, half-transparent blue, transparent.
void MakeSampleIcon(CExtCmdIcon& icon)
{
    const SIZE size = { 5, 1 };
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(255, 255, 255), size));
    ASSERT_TRUE(icon.m_bmpNormal.ConvertTo32Bpp());
    icon.m_bmpNormal.SetPixelColor(0, 0, RGB(255, 255, 255), 255);
    icon.m_bmpNormal.SetPixelColor(1, 0, RGB(240, 240, 240), 255);
    icon.m_bmpNormal.SetPixelColor(2, 0, RGB(255, 0, 0), 255);
    icon.m_bmpNormal.SetPixelColor(3, 0, RGB(0, 0, 255), 128);
    icon.m_bmpNormal.SetPixelColor(4, 0, RGB(0, 0, 0), 0);
}

struct Px { COLORREF clr; BYTE alpha; };

Px PixelOf(const CExtBitmap& bmp, int x)
{
    Px p = {};
    p.clr = bmp.GetPixelColor(x, 0, &p.alpha);
    return p;
}

} // namespace

TEST(ThemeXP, DisabledIconPipelineStepByStep)
{
    ContrastManager<CExtPaintManagerXP> pm;
    CExtCmdIcon icon;
    MakeSampleIcon(icon);

    // The steps one after another on a copy, with the pixels each one leaves.
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.AssignFromBitmap(icon.m_bmpNormal));
    ASSERT_TRUE(bmp.ConvertTo32Bpp());
    // 1. Pure white goes transparent; the range reaches up from white, so only white.
    bmp.ReplaceColorRange(RGB(255, 255, 255), RGB(0x20, 0x20, 0x20), 0);
    EXPECT_EQ(0, PixelOf(bmp, 0).alpha);
    EXPECT_EQ(255, PixelOf(bmp, 1).alpha);
    EXPECT_EQ(255, PixelOf(bmp, 2).alpha);
    EXPECT_EQ(128, PixelOf(bmp, 3).alpha);
    // 2. Lightness and saturation all the way down: every visible pixel black.
    bmp.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, -1.0, -1.0);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(RGB(0, 0, 0), PixelOf(bmp, x).clr) << x;
    // 3. Grey in the menu colour's hue: black stays black.
    double h = 0, s = 0, l = 0;
    ColorToHLS(pm.LookupColor(2001), &h, &s, &l);
    bmp.ConvertToGrayscale(ColorFromHLS(h, l, s));
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(RGB(0, 0, 0), PixelOf(bmp, x).clr) << x;
    // 4. Half way up in lightness: one mid grey.
    bmp.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, 0.5, 0.0);
    const COLORREF clrGrey = PixelOf(bmp, 2).clr;
    EXPECT_EQ(GetRValue(clrGrey), GetGValue(clrGrey));
    EXPECT_EQ(GetGValue(clrGrey), GetBValue(clrGrey));
    EXPECT_NEAR(128, GetRValue(clrGrey), 1);
    // 5. Half of the opacity.
    bmp.AdjustAlpha(-0.5);
    EXPECT_EQ(127, PixelOf(bmp, 1).alpha);
    EXPECT_EQ(127, PixelOf(bmp, 2).alpha);
    EXPECT_EQ(64, PixelOf(bmp, 3).alpha);
    EXPECT_EQ(0, PixelOf(bmp, 4).alpha);

    // The theme gives exactly the result of that order.
    pm.GenerateDisabledIcon(icon);
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty());
    const struct { int x; BYTE alpha; } expected[] = { { 0, 0 }, { 1, 127 }, { 2, 127 },
                                                       { 3, 64 }, { 4, 0 } };
    for (const auto& e : expected) {
        const Px p = PixelOf(icon.m_bmpDisabled, e.x);
        EXPECT_EQ(e.alpha, p.alpha) << e.x;
        if (p.alpha != 0) {
            EXPECT_EQ(clrGrey, p.clr) << e.x;
        }
    }
    // The normal image is untouched.
    EXPECT_EQ(RGB(255, 0, 0), PixelOf(icon.m_bmpNormal, 2).clr);

    // An image the owner supplied stays; an empty icon gets nothing.
    CExtCmdIcon owned;
    MakeSampleIcon(owned);
    ASSERT_TRUE(owned.m_bmpDisabled.CreateFilled(RGB(0, 0, 255), SIZE{ 5, 1 }));
    owned.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED;
    EXPECT_FALSE(pm.GenerateDisabledIcon(owned));
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(owned.m_bmpDisabled, 2).clr);
    CExtCmdIcon empty;
    EXPECT_FALSE(pm.GenerateDisabledIcon(empty));
    EXPECT_TRUE(empty.m_bmpDisabled.IsEmpty());
}

// ---- field frames ------------------------------------------------------------------------

namespace {

const COLORREF kFrame = RGB(200, 0, 0);          // 2001
const COLORREF kActive = RGB(0, 0, 200);         // 2004
const COLORREF kFaceThemeXp = RGB(0, 160, 0);           // 1000
const COLORREF kWindow = RGB(250, 250, 240);     // 5

template <class T>
void TintFrames(TintedManager<T>& pm)
{
    pm.m_mapTint[2001] = kFrame;
    pm.m_mapTint[2004] = kActive;
    pm.m_mapTint[1000] = kFaceThemeXp;
    pm.m_mapTint[COLOR_WINDOW] = kWindow;
}

} // namespace

TEST(ThemeXP, ComboFrameColoursByState)
{
    TintedManager<CExtPaintManagerXP> pm;
    TintFrames(pm);
    const COLORREF clrDarkFace = RGB(0, 143, 0);  // kFaceThemeXp, a tenth darker
    struct Case { bool bHover, bPushed, bEnabled; COLORREF outer, frame; };
    const Case cases[] = {
        { false, false, true, clrDarkFace, kFrame },
        { true, false, true, kFaceThemeXp, kActive },
        { false, true, true, kFaceThemeXp, kActive },
        { false, false, false, kFaceThemeXp, kFrame },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(80, 22);
        PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 80, 22 }, c.bHover, c.bPushed, c.bEnabled);
        pm.PaintComboFrame(canvas.dc(), data);
        EXPECT_EQ(c.outer, canvas.At(10, 0)) << c.bHover << c.bPushed << c.bEnabled;
        EXPECT_EQ(c.outer, canvas.At(0, 10)) << c.bHover << c.bPushed << c.bEnabled;
        EXPECT_EQ(c.frame, canvas.At(10, 1)) << c.bHover << c.bPushed << c.bEnabled;
        EXPECT_EQ(c.frame, canvas.At(1, 10)) << c.bHover << c.bPushed << c.bEnabled;
        // The field's inside is left to the control.
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 10));
    }
    // A given face colour replaces the frame colours of an idle field; a third colour
    // draws the outer frame only while the field is active.
    PixelCanvas canvas(80, 22);
    PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 80, 22 }, false, false, true);
    data.m_clrForceFace = RGB(1, 2, 3);
    data.m_clrForceDark = RGB(9, 9, 9);
    pm.PaintComboFrame(canvas.dc(), data);
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(10, 1));
    EXPECT_EQ(clrDarkFace, canvas.At(10, 0));
    PixelCanvas hot(80, 22);
    PAINTCOMBOFRAMEDATA hotData(nullptr, RECT{ 0, 0, 80, 22 }, true, false, true);
    hotData.m_clrForceFace = RGB(1, 2, 3);
    hotData.m_clrForceDark = RGB(9, 9, 9);
    pm.PaintComboFrame(hot.dc(), hotData);
    EXPECT_EQ(kActive, hot.At(10, 1));
    EXPECT_EQ(RGB(9, 9, 9), hot.At(10, 0));
    // Flag bit 0 of the second flags leaves the outer frame out.
    PixelCanvas bare(80, 22);
    PAINTCOMBOFRAMEDATA bareData(nullptr, RECT{ 0, 0, 80, 22 }, false, false, true);
    bareData.m_nFlags2 |= 0x01;
    pm.PaintComboFrame(bare.dc(), bareData);
    EXPECT_EQ(RGB(255, 255, 255), bare.At(10, 0));
    EXPECT_EQ(kFrame, bare.At(10, 1));
}

TEST(ThemeXP, ControlFrameColoursByState)
{
    TintedManager<CExtPaintManagerXP> pm;
    TintFrames(pm);
    const COLORREF clrDarkFace = RGB(0, 143, 0);  // kFaceThemeXp, a tenth darker
    const COLORREF white = RGB(255, 255, 255);
    // Rect 2..38 x 2..18: edge at 2, one inside at 3, one outside at 1.
    struct Case { bool bHover, bFocused, bEnabled; COLORREF outside, edge, inside; };
    const Case cases[] = {
        { false, false, true, kFaceThemeXp, clrDarkFace, kWindow },
        { true, false, true, white, kFaceThemeXp, kActive },
        { false, true, true, white, kFaceThemeXp, kActive },
        { true, true, true, white, kActive, kActive },
        { false, false, false, kFaceThemeXp, kFaceThemeXp, kWindow },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(40, 20);
        PAINTCONTROLFRAMEDATA data(nullptr, RECT{ 2, 2, 38, 18 }, c.bHover, false, c.bEnabled,
                                   c.bFocused);
        pm.PaintControlFrame(canvas.dc(), data);
        EXPECT_EQ(c.outside, canvas.At(10, 1)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(c.edge, canvas.At(10, 2)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(c.inside, canvas.At(10, 3)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(c.inside, canvas.At(3, 10)) << c.bHover << c.bFocused << c.bEnabled;
    }
}

TEST(ThemeXP, ComboFrameInAPopupMenu)
{
    TintedManager<CExtPaintManagerXP> pm;
    TintFrames(pm);
    pm.m_mapTint[COLOR_BTNTEXT] = RGB(9, 9, 9);
    // The drop arrow from the glyph table built for 96 DPI.
    BuiltGlyphTableScope glyphs;
    CExtPopupMenuWnd menu;
    const COLORREF back = RGB(1, 2, 3);
    const int nButton = pm.GetDropDownButtonWidth(&menu, 0);
    // Idle: no outer frame, and the button keeps one pixel off the frame at the top,
    // right and bottom.
    PixelCanvas idle(80, 22, back), plain(80, 22, back);
    PAINTCOMBOFRAMEDATA data(&menu, RECT{ 0, 0, 80, 22 }, false, false, true);
    pm.PaintComboFrame(idle.dc(), data);
    PAINTCOMBOFRAMEDATA plainData(nullptr, RECT{ 0, 0, 80, 22 }, false, false, true);
    pm.PaintComboFrame(plain.dc(), plainData);
    EXPECT_EQ(back, idle.At(10, 0));
    EXPECT_NE(back, plain.At(10, 0));
    EXPECT_EQ(kFrame, idle.At(10, 1));
    const RECT rcButtonArea = { 79 - nButton, 1, 79, 21 };
    const RECT rcIdle = idle.BoundsOf(RGB(9, 9, 9), rcButtonArea);
    const RECT rcPlain = plain.BoundsOf(RGB(9, 9, 9), rcButtonArea);
    ASSERT_FALSE(::IsRectEmpty(&rcPlain));
    // The arrow is centred in the button, one pixel narrower and two lower in the menu.
    const int cxArrow = rcPlain.right - rcPlain.left, cyArrow = rcPlain.bottom - rcPlain.top;
    const int xButton = 79 - nButton + 1;
    EXPECT_EQ(xButton + (nButton - 2 - cxArrow) / 2, rcPlain.left);
    EXPECT_EQ(xButton + (nButton - 3 - cxArrow) / 2, rcIdle.left);
    EXPECT_EQ(2 + (18 - cyArrow) / 2, rcPlain.top);
    EXPECT_EQ(3 + (16 - cyArrow) / 2, rcIdle.top);
}
