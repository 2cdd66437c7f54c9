// What the Office 2007 skins set besides their images: the skins' two base colours, the
// light arrow glyphs of Obsidian's second scroll-bar pair, and the caption of a floating
// frame, which takes the state of the bar it holds.
#include <gtest/gtest.h>

#include "CExtControlBar.h"
#include "CExtDynControlBar.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>

namespace {

const COLORREF kSkinExtrasBack = RGB(0, 200, 0);

double SkinExtrasLuminance(COLORREF c)
{
    return 0.2126 * GetRValue(c) + 0.7152 * GetGValue(c) + 0.0722 * GetBValue(c);
}

} // namespace

// The two base colours each skin answers (the first also R1's colours 3000 and 3001); the
// R3 editions and the aliases answer those of their second edition. Obsidian's are a light
// grey-blue and a light amber: its dark surfaces are its own colours 3000 and 3001.
TEST(Office2007SkinExtras, BaseColoursOfEachSkin)
{
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> luna(false);
    ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue> luna3(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian> obsidian(false);
    ContrastManager<CExtPaintManagerOffice2007_R3_Obsidian> obsidian3(false);
    ContrastManager<CExtPaintManagerOffice2007_Black> black(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_Silver> silver(false);
    ContrastManager<CExtPaintManagerOffice2007_Silver> silverAlias(false);
    struct Case { CExtPaintManagerOffice2007_Impl* pPM; COLORREF clrFirst, clrSecond; };
    const Case cases[] = {
        { &r1, RGB(205, 205, 205), RGB(156, 193, 234) },
        { &luna, RGB(191, 219, 255), RGB(255, 200, 91) },
        { &luna3, RGB(191, 219, 255), RGB(255, 200, 91) },
        { &obsidian, RGB(173, 174, 189), RGB(255, 227, 140) },
        { &obsidian3, RGB(173, 174, 189), RGB(255, 227, 140) },
        { &black, RGB(173, 174, 189), RGB(255, 227, 140) },
        { &silver, RGB(244, 247, 251), RGB(255, 227, 140) },
        { &silverAlias, RGB(244, 247, 251), RGB(255, 227, 140) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pPM->GetRuntimeClass()->m_lpszClassName);
        COLORREF clrFirst = 1, clrSecond = 1;
        ASSERT_TRUE(c.pPM->GetThemedGradientColors(&clrFirst, &clrSecond));
        EXPECT_EQ(c.clrFirst, clrFirst);
        EXPECT_EQ(c.clrSecond, clrSecond);
        // Either colour may be asked alone.
        COLORREF clrOnly = 1;
        ASSERT_TRUE(c.pPM->GetThemedGradientColors(nullptr, &clrOnly));
        EXPECT_EQ(c.clrSecond, clrOnly);
    }
    // R1's surfaces are its first base colour.
    EXPECT_EQ(RGB(205, 205, 205), r1.LookupColor(3000));
    EXPECT_EQ(RGB(205, 205, 205), r1.LookupColor(3001));
}

// Obsidian's second scroll-bar pair lies on light surfaces: the arrow glyphs of a hovered
// bar are the dark glyphs of the first pair, those of a bar at rest are lightened copies.
// Luna Blue loads the same glyphs into both pairs unchanged.
TEST(Office2007SkinExtras, ObsidianSecondScrollPairHasLightGlyphs)
{
    auto pObsidian = Office2007Scheme(2);
    auto pLuna = Office2007Scheme(1);
    for (int nDir = 0; nDir < 2; ++nDir)
        for (int nSlot : { __ESBP_GLYPH_FIRST, __ESBP_GLYPH_SECOND }) {
            SCOPED_TRACE(::testing::Message() << "direction " << nDir << " slot " << nSlot);
            const int nNormal = SCROLLBARSKINDATA::Index(__ESBS_NORMAL, nSlot);
            const int nHover = SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER, nSlot);
            CExtBitmap& dark = pObsidian->m_arrScrollBarSkins[nDir].m_arrPartImages[nNormal];
            CExtBitmap& hover = pObsidian->m_arrScrollBarSkins[2 + nDir].m_arrPartImages[nHover];
            CExtBitmap& light = pObsidian->m_arrScrollBarSkins[2 + nDir].m_arrPartImages[nNormal];
            ASSERT_FALSE(dark.IsEmpty());
            ASSERT_FALSE(hover.IsEmpty());
            ASSERT_FALSE(light.IsEmpty());
            const SIZE size = dark.GetSize();
            ASSERT_EQ(size.cx, light.GetSize().cx);
            int nOpaque = 0;
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    BYTE a = 0, aHover = 0, aLight = 0;
                    const COLORREF c = dark.GetPixelColor(x, y, &a);
                    EXPECT_EQ(c, hover.GetPixelColor(x, y, &aHover));
                    EXPECT_EQ(a, aHover);
                    const COLORREF cLight = light.GetPixelColor(x, y, &aLight);
                    if (a == 255 && aLight == 255) {
                        ++nOpaque;
                        EXPECT_GT(SkinExtrasLuminance(cLight), SkinExtrasLuminance(c) + 20);
                    }
                }
            EXPECT_GT(nOpaque, 0);
            CExtBitmap& lunaFirst = pLuna->m_arrScrollBarSkins[nDir].m_arrPartImages[nNormal];
            CExtBitmap& lunaSecond = pLuna->m_arrScrollBarSkins[2 + nDir].m_arrPartImages[nNormal];
            EXPECT_EQ(lunaFirst.GetPixelColor(3, 3), lunaSecond.GetPixelColor(3, 3));
        }
}

namespace {

// A floating frame holding a bar chosen by the test.
class SkinExtrasMiniFrame : public CExtMiniDockFrameWnd
{
public:
    CObject* m_pHeldBar = nullptr;
    bool m_bFixed = false;
    CObject* PmGetFrameBar() const override { return m_pHeldBar; }
    bool PmIsFrameBarFixed() const override { return m_bFixed; }
};

int SkinExtrasCount(const PixelCanvas& canvas, const RECT& rc, COLORREF clr)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += canvas.At(x, y) == clr;
    return n;
}

} // namespace

// The active caption of a floating frame: a fixed-size bar and a dynamic bar show the
// floating look (the solid caption colour, the plain white text); a resizable bar and a
// tabbed container keep the active gradient; a frame without a bar keeps the Office 2003
// caption.
TEST(Office2007SkinExtras, FloatingFrameCaptionTakesTheStateOfItsBar)
{
    ScreenDepthScope depth(32);
    auto pLuna = Office2007Scheme(1);
    const COLORREF kCaption = RGB(49, 101, 165), kActiveTop = RGB(255, 184, 94);
    CExtControlBar fixedBar, resizableBar;
    CExtDynControlBar dynBar;
    CExtDynTabControlBar tabBar;
    struct Case { const char* strName; CObject* pBar; bool bFixed; COLORREF clrTop; bool bPlainText; };
    const Case cases[] = {
        { "fixed-size bar", &fixedBar, true, kCaption, true },
        { "dynamic bar", &dynBar, false, kCaption, true },
        { "resizable bar", &resizableBar, false, kActiveTop, false },
        { "tabbed container", &tabBar, false, kActiveTop, false },
    };
    const RECT rc = { 0, 0, 120, 18 }, rcText = { 4, 0, 116, 18 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        SkinExtrasMiniFrame frame;
        frame.m_pHeldBar = c.pBar;
        frame.m_bFixed = c.bFixed;
        PixelCanvas canvas(120, 18, kSkinExtrasBack);
        PAINTGRIPPERDATA data(&frame, rc, rcText, true, true, false, true, "Messwerte");
        pLuna->PaintGripper(canvas.dc(), data);
        EXPECT_EQ(c.clrTop, canvas.At(110, 0));
        EXPECT_EQ(c.bPlainText, SkinExtrasCount(canvas, rcText, RGB(255, 255, 255)) > 10);
    }
    SkinExtrasMiniFrame empty;
    PixelCanvas canvas(120, 18, kSkinExtrasBack);
    PAINTGRIPPERDATA data(&empty, rc, rcText, true, true, false, true, "Messwerte");
    pLuna->PaintGripper(canvas.dc(), data);
    EXPECT_NE(kCaption, canvas.At(110, 0));
    EXPECT_NE(kActiveTop, canvas.At(110, 0));
}

// The button and box images each skin loads, at the sizes their cells are cut by: push
// buttons six cells of 22 rows whose width is the upright cell height (R1 22, 22, 9; the
// others 20, 23, 10) with their copies turned upright, check boxes twelve and radio buttons
// eight 13 x 13 cells, and (at 96 DPI) the combo drop button's 15-pixel strip with the field
// frame colours of the skin.
TEST(Office2007SkinExtras, EachSkinLoadsItsButtonAndBoxImages)
{
    HolderDpiScope dpi(96);
    struct Case
    {
        int nScheme;
        int arrUpright[3];          // plain, split main part, split drop part
        COLORREF arrFrames[4];      // normal, hot, pressed, disabled
    };
    const Case cases[] = {
        { 0, { 22, 22, 9 }, { RGB(177, 187, 198), RGB(148, 168, 198), RGB(148, 168, 198), RGB(177, 187, 198) } },
        { 1, { 20, 23, 10 }, { RGB(171, 193, 222), RGB(179, 199, 225), RGB(179, 199, 225), RGB(171, 193, 222) } },
        { 2, { 20, 23, 10 }, { RGB(137, 137, 137), RGB(137, 137, 137), RGB(137, 137, 137), RGB(137, 137, 137) } },
        { 3, { 20, 23, 10 }, { RGB(169, 177, 184), RGB(169, 177, 184), RGB(169, 177, 184), RGB(169, 177, 184) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScheme);
        auto pSkin = Office2007Scheme(c.nScheme);
        for (int i = 0; i < 3; ++i) {
            const SIZE size = pSkin->m_arrBmpPushButton[i].GetSize();
            EXPECT_EQ(c.arrUpright[i], size.cx) << i;
            EXPECT_EQ(132, size.cy) << i;
            EXPECT_EQ(22, pSkin->m_arrPushButtonMetrics[i * 2]) << i;
            EXPECT_EQ(c.arrUpright[i], pSkin->m_arrPushButtonMetrics[i * 2 + 1]) << i;
            const SIZE turned = pSkin->m_arrBmpPushButtonTurned[i].GetSize();
            EXPECT_EQ(22, turned.cx) << i;
            EXPECT_EQ(6 * c.arrUpright[i], turned.cy) << i;
            EXPECT_TRUE(pSkin->m_arrBmpPushButton[i].IsPremultiplied()) << i;
        }
        EXPECT_EQ(13, pSkin->m_bmpCheckBoxes.GetSize().cx);
        EXPECT_EQ(12 * 13, pSkin->m_bmpCheckBoxes.GetSize().cy);
        EXPECT_EQ(13, pSkin->m_bmpRadioButtons.GetSize().cx);
        EXPECT_EQ(8 * 13, pSkin->m_bmpRadioButtons.GetSize().cy);
        EXPECT_EQ(15, pSkin->m_bmpComboDropButton.GetSize().cx);
        EXPECT_GE(pSkin->m_bmpComboDropButton.GetSize().cy, 4 * 19);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.arrFrames[i], pSkin->m_arrFieldFrameColors[i]) << i;
    }
}

// At another DPI level the combo drop button keeps the Office 2003 look: no strip, no
// frame colours.
TEST(Office2007SkinExtras, ComboDropButtonOnlyAt96Dpi)
{
    HolderDpiScope dpi(144);
    auto pSkin = Office2007Scheme(1);
    EXPECT_TRUE(pSkin->m_bmpComboDropButton.IsEmpty());
    EXPECT_EQ(COLORREF(-1), pSkin->m_arrFieldFrameColors[0]);
}
