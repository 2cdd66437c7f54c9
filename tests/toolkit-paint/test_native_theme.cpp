// The native visual-styles theme: its skins, fixed metrics with and without control
// theming, the colour table by colour scheme and screen depth, the visual-style parts it
// draws, and the base look it falls back to, pixel for pixel, when theming is off.
#include <gtest/gtest.h>
#include "PaintBarSupport.h"
#include "ThemeTestSupport.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"
#include "ExtUxTheme.h"
#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "FakeVisualStyles.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- an injected visual style --------------------------------------------------------------

// The shared fake style with recorded texts; the colour scheme and the screen depth these
// tests change are put back as well.
using DrawCall = FakeThemeDraw;

COLORREF PartColour(int part, int state)
{
    return FakeVisualStyles::PartColour(part, state);
}
const std::vector<DrawCall>& Drawn() { return FakeVisualStyles::Draws(); }
void ClearDrawn() { FakeVisualStyles::ClearDraws(); }
const std::vector<FakeThemeText>& Texts() { return FakeVisualStyles::Texts(); }
void ClearTexts() { FakeVisualStyles::ClearTexts(); }

class VisualStyles : public FakeVisualStyles
{
public:
    VisualStyles() : m_nSavedScheme(g_PaintManagerHolder.m_nLunaColorScheme) { RecordTexts(); }
    ~VisualStyles()
    {
        g_PaintManagerHolder.m_nLunaColorScheme = m_nSavedScheme;
        OverrideScreenColorDepth(0);
    }
    void On()
    {
        FakeVisualStyles::On();
        ASSERT_TRUE(CExtPaintManagerNativeXP::IsNativeThemed());
    }
    void Off()
    {
        FakeVisualStyles::Off();
        ASSERT_FALSE(CExtPaintManagerNativeXP::IsNativeThemed());
    }

private:
    int m_nSavedScheme;
};

template <class T>
void Prepare(T& pm)
{
    pm.RecreateSysFontsAndBrushes();
    pm.InitColorTable();
    pm.RebuildBrushes();
}

// Nothing of a canvas differs from its background inside an area.
bool Untouched(const PixelCanvas& canvas, COLORREF clrBack, const RECT& rc)
{
    const RECT rcDiff = canvas.BoundsNot(clrBack, rc);
    return ::IsRectEmpty(&rcDiff) != FALSE;
}

// A plain child-less window standing for a popup menu, a bar or a field.
class ProbeWnd : public CWnd
{
public:
    ProbeWnd()
    {
        CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr);
    }
    ~ProbeWnd() override { DestroyWindow(); }
};

} // namespace

// ---- construction ------------------------------------------------------------------------

TEST(NativeTheme, SkinsAreLoadedWithTheirMarginsAndPreparation)
{
    CExtPaintManagerNativeXP pm;
    struct Skin { const CExtBitmap* bmp; UINT id; };
    const Skin skins[] = {
        { &pm.m_arrBmpGallery[0], 29849 }, { &pm.m_arrBmpGallery[5], 29854 },
        { &pm.m_bmpCollapsedGroup, 29812 }, { &pm.m_bmpCollapsedArrow, 29813 },
        { &pm.m_bmpGroupCaption, 29800 }, { &pm.m_bmpGroup, 29801 }, { &pm.m_bmpGroupHover, 29802 },
        { &pm.m_bmpPage, 29803 }, { &pm.m_arrBmpTab[0], 29804 }, { &pm.m_arrBmpTab[3], 29807 },
        { &pm.m_arrBmpLargeButton[0], 29808 }, { &pm.m_arrBmpLargeButton[3], 29811 },
        { &pm.m_arrBmpQuickAccess[0], 29814 }, { &pm.m_arrBmpQuickAccess[3], 29817 },
        { &pm.m_arrBmpFileButton[0], 29818 }, { &pm.m_arrBmpFileButton[2], 29820 },
        { &pm.m_bmpComboField, 29823 }, { &pm.m_bmpComboFieldFocus, 29826 },
        { &pm.m_bmpComboButtonHover, 29827 }, { &pm.m_bmpComboButtonPressed, 29828 },
        { &pm.m_arrBmpButtonGroups[0][0], 29829 }, { &pm.m_arrBmpButtonGroups[4][3], 29848 },
        { &pm.m_bmpGalleryItemStrip, 29978 }, { &pm.m_arrBmpGalleryScroll[0], 29857 },
        { &pm.m_arrBmpGalleryScroll[1], 29855 }, { &pm.m_arrBmpGalleryScroll[2], 29856 },
        { &pm.m_arrBmpGalleryScroll[3], 29858 }, { &pm.m_arrBmpGalleryScroll[8], 29863 },
        { &pm.m_bmpFileMenuFrame, 29864 }, { &pm.m_bmpGlass, 29821 },
    };
    for (const Skin& s : skins) {
        CExtBitmap raw;
        ASSERT_TRUE(raw.LoadFromResource(MAKEINTRESOURCEA(s.id))) << s.id;
        EXPECT_FALSE(s.bmp->IsEmpty()) << s.id;
        EXPECT_EQ(raw.GetSize().cx, s.bmp->GetSize().cx) << s.id;
        EXPECT_EQ(raw.GetSize().cy, s.bmp->GetSize().cy) << s.id;
    }
    struct Margins { const RECT* rc; RECT expected; };
    const Margins margins[] = {
        { &pm.m_rcGalleryMargins, { 3, 3, 3, 3 } }, { &pm.m_rcGroupCaptionMargins, { 1, 2, 1, 2 } },
        { &pm.m_rcGroupMargins, { 0, 0, 3, 0 } }, { &pm.m_rcPageMargins, { 4, 4, 4, 4 } },
        { &pm.m_rcTabMargins, { 4, 4, 4, 4 } }, { &pm.m_rcLargeButtonMargins, { 5, 5, 5, 5 } },
        { &pm.m_rcQuickAccessMargins, { 1, 1, 1, 1 } }, { &pm.m_rcFileButtonMargins, { 2, 3, 3, 1 } },
        { &pm.m_rcComboFieldMargins, { 3, 3, 3, 3 } }, { &pm.m_rcComboButtonMargins, { 3, 3, 3, 3 } },
        { &pm.m_arrButtonGroupMargins[2], { 3, 3, 2, 3 } }, { &pm.m_arrButtonGroupMargins[3], { 2, 3, 2, 3 } },
        { &pm.m_arrButtonGroupMargins[4], { 2, 3, 3, 3 } }, { &pm.m_rcMenuBorder, { 6, 7, 6, 28 } },
        { &pm.m_rcGalleryItemMargins, { 4, 4, 4, 4 } }, { &pm.m_rcFileMenuFrameMargins, { 0, 0, 0, 0 } },
    };
    for (const Margins& m : margins)
        EXPECT_TRUE(*m.rc == m.expected) << m.expected.left << m.expected.top << m.expected.right;
    EXPECT_EQ(17, pm.m_nGroupCaptionHeight);
    EXPECT_EQ(66, pm.m_nGalleryItemHeight);
    EXPECT_EQ(-1, pm.m_nGalleryItemIndex);
    EXPECT_EQ(21, pm.m_nGalleryStripRowHeight);
    const int itemMap[6] = { 1, 1, 2, 3, 0, 4 }, stripMap[4] = { 4, 1, 2, 3 };
    EXPECT_TRUE(std::equal(itemMap, itemMap + 6, pm.m_arrGalleryItemMap));
    EXPECT_TRUE(std::equal(stripMap, stripMap + 4, pm.m_arrGalleryStripMap));
    EXPECT_EQ(RGB(176, 198, 222), pm.m_arrGalleryColors[2]);
    EXPECT_EQ(RGB(90, 100, 144), pm.m_arrGroupColors[3]);
    EXPECT_EQ(RGB(236, 243, 251), pm.m_arrGalleryItemColors[3]);
    EXPECT_EQ(0x0E, pm.m_nBackgroundSwitches & 0x0E);
    EXPECT_EQ(0x0E, pm.m_nPageContainerSwitches & 0x0E);
    EXPECT_EQ(0, pm.m_nThemeVariant);
    EXPECT_TRUE(pm.m_bmpGalleryItemStrip.IsPremultiplied());
}

TEST(NativeTheme, PreparedSkinsKeepTheirPixelsWhereTheyShould)
{
    CExtPaintManagerNativeXP pm;
    // Mirrored copies of the combo buttons.
    const CExtBitmap* mirrors[2][2] = {
        { &pm.m_bmpComboButtonHover, &pm.m_bmpComboButtonHoverMirrored },
        { &pm.m_bmpComboButtonPressed, &pm.m_bmpComboButtonPressedMirrored },
    };
    for (const auto& m : mirrors) {
        const SIZE sz = m[0]->GetSize();
        ASSERT_EQ(sz.cx, m[1]->GetSize().cx);
        for (int y = 0; y < sz.cy; ++y)
            for (int x = 0; x < sz.cx; ++x)
                ASSERT_EQ(m[0]->GetPixelColor(x, y), m[1]->GetPixelColor(sz.cx - 1 - x, y));
    }
    // Magenta keys: transparent in the file-menu frame and the glass overlays; the glass
    // keeps half of its opacity.
    CExtBitmap rawFrame, rawGlass;
    ASSERT_TRUE(rawFrame.LoadFromResource(MAKEINTRESOURCEA(29864)));
    ASSERT_TRUE(rawGlass.LoadFromResource(MAKEINTRESOURCEA(29821)));
    int nKeys = 0, nOpaque = 0;
    const SIZE szFrame = rawFrame.GetSize();
    for (int y = 0; y < szFrame.cy; ++y)
        for (int x = 0; x < szFrame.cx; ++x) {
            BYTE a = 0;
            pm.m_bmpFileMenuFrame.GetPixelColor(x, y, &a);
            if (rawFrame.GetPixelColor(x, y) == RGB(255, 0, 255)) {
                ++nKeys;
                EXPECT_EQ(0, a);
            } else {
                ++nOpaque;
                EXPECT_EQ(255, a);
            }
        }
    EXPECT_GT(nKeys, 0);
    EXPECT_GT(nOpaque, 0);
    const SIZE szGlass = rawGlass.GetSize();
    int nGlass = 0;
    for (int y = 0; y < szGlass.cy; ++y)
        for (int x = 0; x < szGlass.cx; ++x) {
            BYTE a = 0, aRaw = 255;
            pm.m_bmpGlass.GetPixelColor(x, y, &a);
            if (rawGlass.GetPixelColor(x, y, &aRaw) == RGB(255, 0, 255)) {
                EXPECT_EQ(0, a);
                continue;
            }
            ++nGlass;
            EXPECT_NEAR(aRaw / 2, a, 1);
        }
    EXPECT_GT(nGlass, 0);
    // The light collapsed-group arrow: the key stays, every other pixel is white.
    const SIZE szArrow = pm.m_bmpCollapsedArrow.GetSize();
    int nArrow = 0;
    for (int y = 0; y < szArrow.cy; ++y)
        for (int x = 0; x < szArrow.cx; ++x) {
            const COLORREF raw = pm.m_bmpCollapsedArrow.GetPixelColor(x, y);
            const COLORREF light = pm.m_bmpCollapsedArrowLight.GetPixelColor(x, y);
            if (raw == RGB(255, 0, 255)) {
                EXPECT_EQ(raw, light);
            } else {
                ++nArrow;
                EXPECT_EQ(RGB(255, 255, 255), light);
            }
        }
    EXPECT_GT(nArrow, 0);
}

// ---- fixed metrics -------------------------------------------------------------------------

namespace {

struct Metrics
{
    RECT miniFrame, itemMargins, thumbMargins, channelMargins, menuBorders, ribbonMenuBorders;
    SIZE focusOffset;
    int dropDown, spin, spinV, spinH;
    COLORREF menuFace;
    UINT nameId;
    CExtAnimationParameters* provider;
    bool miniButton;
    RECT miniButtonRect;
};

class RibbonAppMenu : public CObject, public CExtPmMenuQuery
{
public:
    DWORD PmGetMenuStyle() const override { return 0x200000; }
    bool PmIsRibbonStyle() const override { return true; }
    bool PmIsRightToLeft() const override { return false; }
};

Metrics ReadMetrics(CExtPaintManager& pm)
{
    Metrics m = {};
    int h = 0, v = 0, c = 0;
    pm.GetMiniFrameMetrics(h, v, c);
    ::SetRect(&m.miniFrame, h, v, c, 0);
    pm.GetMenuItemMargins(m.itemMargins);
    pm.GetSliderThumbMargins(m.thumbMargins);
    pm.GetSliderChannelMargins(m.channelMargins);
    pm.GetMenuBorderMetrics(m.menuBorders);
    RibbonAppMenu menu;
    pm.GetMenuBorderMetrics(m.ribbonMenuBorders, &menu);
    pm.GetFocusRectOffset(m.focusOffset);
    m.dropDown = pm.GetDropDownButtonWidth();
    m.spin = pm.GetSpinButtonWidth();
    m.spinV = pm.GetSpinButtonWidthV();
    m.spinH = pm.GetSpinButtonHeightV();
    m.menuFace = pm.GetMenuFaceColor();
    m.nameId = pm.GetThemeNameResId();
    m.provider = pm.GetAnimationParameters(0, nullptr);
    const RECT rcCaption = { 100, 10, 300, 30 };
    const RECT rcSecond = { 0, 0, 250, 20 };
    ::SetRectEmpty(&m.miniButtonRect);
    m.miniButton = pm.GetMiniFrameButtonRect(m.miniButtonRect, rcCaption, nullptr, 0,
                                             reinterpret_cast<LPARAM>(&rcSecond));
    return m;
}

} // namespace

TEST(NativeTheme, FixedMetricsWithVisualStyles)
{
    VisualStyles vs;
    vs.On();
    vs.SetPartSize(19, SIZE{ 13, 11 });   // small close button
    vs.SetPartSize(3, SIZE{ 17, 9 });     // horizontal spin half
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    const Metrics m = ReadMetrics(pm);
    EXPECT_TRUE(m.miniFrame == (RECT{ ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                                      ::GetSystemMetrics(SM_CYSMCAPTION), 0 }));
    EXPECT_TRUE(m.itemMargins == (RECT{ 0, 1, 1, 1 }));
    EXPECT_TRUE(m.thumbMargins == (RECT{ 0, 0, 0, 0 }));
    EXPECT_TRUE(m.channelMargins == (RECT{ 1, 0, 0, 0 }));
    EXPECT_TRUE(m.menuBorders == (RECT{ 1, 1, 1, 1 }));
    EXPECT_TRUE(m.ribbonMenuBorders == (RECT{ 6, 7, 6, 28 }));
    EXPECT_EQ(0, m.focusOffset.cx);
    EXPECT_EQ(0, m.focusOffset.cy);
    // At this program's 96 DPI the thumb width of the system unscaled.
    const HDC hScreen = ::GetDC(nullptr);
    ASSERT_EQ(96, ::GetDeviceCaps(hScreen, LOGPIXELSX));
    ::ReleaseDC(nullptr, hScreen);
    const int nThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    EXPECT_EQ(nThumb, m.dropDown);
    EXPECT_EQ(nThumb, m.spin);
    EXPECT_EQ(9, m.spinV);
    EXPECT_EQ(9, m.spinH);
    EXPECT_EQ(::GetSysColor(COLOR_MENU), m.menuFace);
    EXPECT_EQ(29756u, m.nameId);
    EXPECT_TRUE(pm.ShouldInheritBackground(nullptr));
    // The close button ends at the caption's right edge, moved by (-2, 3), then moved
    // to end 3 pixels left of the second rectangle's right edge.
    EXPECT_TRUE(m.miniButton);
    EXPECT_TRUE(m.miniButtonRect == (RECT{ 247 - 13, 13, 247, 24 }));
    // Without the second rectangle only the (-2, 3) shift applies.
    RECT rcButton;
    ASSERT_TRUE(pm.GetMiniFrameButtonRect(rcButton, RECT{ 100, 10, 300, 30 }, nullptr));
    EXPECT_TRUE(rcButton == (RECT{ 300 - 13 - 2, 13, 298, 24 }));
    // The visual style without the part: an empty button at the caption's corner.
    vs.ClearPartSizes();
    ASSERT_TRUE(pm.GetMiniFrameButtonRect(rcButton, RECT{ 100, 10, 300, 30 }, nullptr));
    EXPECT_TRUE(rcButton == (RECT{ 298, 13, 298, 13 }));
    EXPECT_EQ(15, pm.GetSpinButtonWidthV());
}

TEST(NativeTheme, FixedMetricsWithoutVisualStylesAreTheBaseAnswers)
{
    VisualStyles vs;
    vs.Off();
    CExtPaintManagerNativeXP pm;
    CExtPaintManager base;
    Prepare(pm);
    Prepare(base);
    const Metrics m = ReadMetrics(pm), b = ReadMetrics(base);
    // The answers that stay the theme's own.
    EXPECT_TRUE(m.miniFrame == (RECT{ ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                                      ::GetSystemMetrics(SM_CYSMCAPTION), 0 }));
    EXPECT_TRUE(m.itemMargins == (RECT{ 0, 1, 1, 1 }));
    EXPECT_TRUE(m.thumbMargins == (RECT{ 0, 0, 0, 0 }));
    EXPECT_TRUE(m.channelMargins == (RECT{ 1, 0, 0, 0 }));
    EXPECT_EQ(29756u, m.nameId);
    EXPECT_TRUE(pm.ShouldInheritBackground(nullptr));
    EXPECT_FALSE(base.ShouldInheritBackground(nullptr));
    // Everything else as the base look.
    EXPECT_TRUE(m.menuBorders == b.menuBorders);
    EXPECT_TRUE(m.ribbonMenuBorders == b.ribbonMenuBorders);
    EXPECT_EQ(b.focusOffset.cx, m.focusOffset.cx);
    EXPECT_EQ(b.focusOffset.cy, m.focusOffset.cy);
    EXPECT_EQ(b.dropDown, m.dropDown);
    EXPECT_EQ(b.spin, m.spin);
    EXPECT_EQ(b.spinV, m.spinV);
    EXPECT_EQ(b.spinH, m.spinH);
    EXPECT_EQ(b.menuFace, m.menuFace);
    EXPECT_EQ(b.provider, m.provider);
    EXPECT_EQ(b.miniButton, m.miniButton);
    EXPECT_FALSE(m.miniButton);
}

// ---- colour table --------------------------------------------------------------------------

TEST(NativeTheme, ColourTableByScheme)
{
    VisualStyles vs;
    vs.On();
    OverrideScreenColorDepth(32);
    struct Scheme { int luna; COLORREF c[10]; };
    const Scheme schemes[] = {
        { 1, { RGB(123, 162, 231), RGB(99, 117, 214), RGB(33, 93, 198), RGB(66, 142, 255),
               RGB(255, 255, 255), RGB(66, 142, 255), RGB(255, 255, 255), RGB(0, 73, 181),
               RGB(198, 211, 247), RGB(41, 93, 206) } },
        { 2, { RGB(204, 217, 173), RGB(165, 189, 132), RGB(86, 102, 45), RGB(114, 146, 29),
               RGB(255, 255, 255), RGB(224, 231, 184), RGB(255, 252, 236), RGB(119, 140, 64),
               RGB(224, 231, 184), RGB(150, 168, 103) } },
        { 3, { RGB(196, 200, 212), RGB(177, 179, 200), RGB(63, 61, 61), RGB(126, 124, 124),
               RGB(255, 255, 255), RGB(230, 230, 230), RGB(255, 255, 255), RGB(119, 119, 146),
               RGB(214, 215, 224), RGB(180, 182, 199) } },
    };
    for (int luna : { 1, 4, 5, 6, 2, 3 }) {
        CExtPaintManagerNativeXP pm;
        Prepare(pm);
        // The system refresh detects the scheme again; the table follows the one set here.
        g_PaintManagerHolder.m_nLunaColorScheme = luna;
        pm.InitColorTable();
        const Scheme& s = luna == 2 ? schemes[1] : luna == 3 ? schemes[2] : schemes[0];
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(s.c[i], pm.LookupColor(1021 + i)) << "scheme " << luna << " id " << 1021 + i;
        EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), pm.m_clrIconTextButtonText);
        // A second build of the table does not grow it.
        const int nSize = pm.GetColorTableSize();
        pm.InitColorTable();
        EXPECT_EQ(nSize, pm.GetColorTableSize());
    }
    // Any other scheme blends system colours (the test's own, so the blends can be written
    // out).
    SysColorScope colours({ { COLOR_ACTIVECAPTION, RGB(0, 84, 227) }, { COLOR_INACTIVECAPTION, RGB(122, 150, 223) },
                            { COLOR_WINDOW, RGB(250, 250, 240) }, { COLOR_WINDOWTEXT, RGB(10, 20, 30) },
                            { COLOR_HIGHLIGHT, RGB(49, 106, 197) }, { COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255) } });
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    g_PaintManagerHolder.m_nLunaColorScheme = 7;
    pm.InitColorTable();
    const COLORREF other[10] = {
        RGB(185, 199, 231),  // inactive caption over window, alpha 128
        RGB(61, 125, 230),   // active caption over window, 192
        RGB(39, 84, 155),    // highlight over window text, 192
        RGB(46, 100, 187),   // the same, 240
        RGB(255, 255, 255),  // highlight text
        RGB(152, 180, 226),  // highlight text over highlight, 128
        RGB(250, 250, 240),  // window
        RGB(0, 84, 227),     // active caption
        RGB(203, 213, 233),  // inactive caption over window, 92
        RGB(159, 190, 235),  // active caption over window, 92
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(other[i], pm.LookupColor(1021 + i)) << "id " << 1021 + i;
}

TEST(NativeTheme, ColourTableOnAPaletteScreenOrWithoutThemingIsTheBaseMapping)
{
    VisualStyles vs;
    g_PaintManagerHolder.m_nLunaColorScheme = 1;
    CExtPaintManager base;
    Prepare(base);
    for (int nCase = 0; nCase < 2; ++nCase) {
        if (nCase == 0) {
            vs.On();
            OverrideScreenColorDepth(8);
        } else {
            vs.Off();
            OverrideScreenColorDepth(32);
        }
        CExtPaintManagerNativeXP pm;
        Prepare(pm);
        g_PaintManagerHolder.m_nLunaColorScheme = 1;
        pm.InitColorTable();
        EXPECT_EQ(base.GetColorTableSize(), pm.GetColorTableSize()) << nCase;
        // The base map of the ids: window, window, window text twice, highlight text twice,
        // face, highlight, face, highlight.
        const int sysIndex[10] = { COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT,
                                   COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT, COLOR_3DFACE,
                                   COLOR_HIGHLIGHT, COLOR_3DFACE, COLOR_HIGHLIGHT };
        for (int id = 1021; id <= 1030; ++id)
            EXPECT_EQ(::GetSysColor(sysIndex[id - 1021]), pm.LookupColor(id)) << nCase << " id " << id;
    }
}

// ---- without visual styles: the base look, pixel for pixel -------------------------------------

TEST(NativeTheme, PaintingWithoutVisualStylesEqualsTheBaseLook)
{
    VisualStyles vs;
    vs.Off();
    CExtPaintManagerNativeXP native;
    CExtPaintManager base;
    Prepare(native);
    Prepare(base);
    ProbeWnd wnd;
    const RECT rc = { 2, 3, 58, 25 };
    struct Case { const char* name; std::function<void(CExtPaintManager&, CDC&)> paint; bool bPaints = true; };
    const Case cases[] = {
        { "control frame", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTCONTROLFRAMEDATA d(&wnd, rc, true, false, true, true);
              pm.PaintControlFrame(dc, d); } },
        { "combo frame", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTCOMBOFRAMEDATA d(&wnd, rc, false, true, true);
              pm.PaintComboFrame(dc, d); } },
        { "spin half", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintSpinButtonHalf(dc, rc, true, 0x05, &wnd); }, false },
        { "combo spin", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintComboSpinButton(dc, rc, 0x07, &wnd); }, false },
        { "bar borders (status)", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTSTATUSPANEDATA d(&wnd, 1, 0xF80, RECT{ 0, 0, 60, 30 });
              pm.PaintControlBarBorders(dc, d); } },
        { "bar client area", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintControlBarClientArea(dc, rc, &wnd); } },
        { "gripper", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTGRIPPERDATA d(&wnd, RECT{ 0, 0, 12, 30 }, RECT{ 0, 0, 0, 0 }, false, false, true, false, "");
              pm.PaintGripper(dc, d); } },
        { "caption", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTGRIPPERDATA d(&wnd, RECT{ 0, 0, 60, 16 }, RECT{ 2, 0, 58, 16 }, true, false, false, true, "Leiste");
              pm.PaintGripper(dc, d); } },
        { "floating borders", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTDOCKFRAMEDATA d(&wnd, RECT{ 0, 0, 60, 30 }, RECT{ 4, 4, 56, 26 }, true, true);
              pm.PaintBarBorders(dc, d); } },
        { "caption button", [&](CExtPaintManager& pm, CDC& dc) {
              PAINTDOCKINGCAPTIONBUTTONDATA d(&wnd, RECT{ 10, 5, 24, 19 }, 1, true, false, true, true);
              pm.PaintDockingCaptionButton(dc, d); } },
        { "menu border", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintMenuBorder(dc, RECT{ 0, 0, 60, 30 }, &wnd); } },
        { "menu expand button", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintMenuExpandButton(dc, rc, true, false, &wnd); } },
        { "menu tear-off", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintMenuTearOffButton(dc, rc, true, false, &wnd); } },
        { "dock site", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintDockSiteBackground(dc, rc, &wnd); } },
        { "dock bar", [&](CExtPaintManager& pm, CDC& dc) {
              pm.PaintDockBarBackground(true, dc, &wnd); } },
    };
    for (const Case& c : cases) {
        PixelCanvas a(60, 30, RGB(1, 2, 3)), b(60, 30, RGB(1, 2, 3));
        c.paint(native, a.dc());
        c.paint(base, b.dc());
        EXPECT_TRUE(a.SameAs(b)) << c.name;
        // Where the base look paints something the comparison means something.
        if (c.bPaints) {
            EXPECT_FALSE(Untouched(a, RGB(1, 2, 3), RECT{ 0, 0, 60, 30 })) << c.name;
        }
    }
    EXPECT_TRUE(Drawn().empty());
}

// ---- with visual styles ------------------------------------------------------------------

TEST(NativeTheme, EditFrameStateByPrecedence)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd wnd;
    struct Case { bool hover, enabled, focused, readOnly; int state; };
    const Case cases[] = {
        { true, false, true, true, 4 },  { true, true, true, true, 6 },
        { true, true, true, false, 5 },  { true, true, false, false, 2 },
        { false, true, false, false, 1 },
    };
    for (const Case& c : cases) {
        ClearDrawn();
        PixelCanvas canvas(40, 20, RGB(1, 2, 3));
        PAINTCONTROLFRAMEDATA d(&wnd, RECT{ 0, 0, 40, 20 }, c.hover, false, c.enabled, c.focused,
                                c.readOnly);
        pm.PaintControlFrame(canvas.dc(), d);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"EDIT", Drawn()[0].cls);
        EXPECT_EQ(1, Drawn()[0].part);
        EXPECT_EQ(c.state, Drawn()[0].state);
        EXPECT_EQ(PartColour(1, c.state), canvas.At(20, 10));
    }
    // A style that does not open draws nothing.
    vs.FailClass(L"EDIT");
    PixelCanvas canvas(40, 20, RGB(1, 2, 3));
    PAINTCONTROLFRAMEDATA d(&wnd, RECT{ 0, 0, 40, 20 }, false, false, true, false);
    pm.PaintControlFrame(canvas.dc(), d);
    EXPECT_TRUE(Untouched(canvas, RGB(1, 2, 3), RECT{ 0, 0, 40, 20 }));
}

TEST(NativeTheme, ComboFrameDrawsTheFieldAroundItsInnerAreaAndTheButton)
{
    VisualStyles vs;
    vs.On();
    vs.SetPartSize(0, SIZE{ 20, 20 });
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd wnd;
    const int nButton = pm.GetDropDownButtonWidth(&wnd);
    struct Case { bool hover, pushed, enabled, rtl; int state; };
    const Case cases[] = {
        { false, false, true, false, 1 }, { true, false, true, false, 2 },
        { true, true, true, false, 3 }, { true, true, false, false, 4 },
        { false, false, true, true, 1 },
    };
    for (const Case& c : cases) {
        ClearDrawn();
        PixelCanvas canvas(80, 22, RGB(1, 2, 3));
        PAINTCOMBOFRAMEDATA d(&wnd, RECT{ 0, 0, 80, 22 }, c.hover, c.pushed, c.enabled, c.rtl);
        pm.PaintComboFrame(canvas.dc(), d);
        ASSERT_EQ(2u, Drawn().size());
        EXPECT_EQ(0, Drawn()[0].part);
        EXPECT_EQ(c.state, Drawn()[0].state);
        EXPECT_EQ(1, Drawn()[1].part);
        EXPECT_EQ(c.state, Drawn()[1].state);
        // The button: drop-down width at the end of the rectangle, inset by 1 before Vista.
        const int i = g_PaintManagerHolder.IsWinVistaOrLater() ? 0 : 1;
        const RECT expected = c.rtl ? RECT{ i, i, i + nButton, 22 - i }
                                    : RECT{ 80 - i - nButton, i, 80 - i, 22 - i };
        EXPECT_TRUE(Drawn()[1].rc == expected);
        // The field's inner area is left alone; its edge and the button are drawn.
        const int xInner = c.rtl ? 70 : 10;
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(xInner, 10));
        EXPECT_EQ(PartColour(0, c.state), canvas.At(xInner, 1));
        EXPECT_EQ(PartColour(1, c.state), canvas.At(c.rtl ? 2 : 77, 10));
    }
    // A style without the part size goes back to the base look.
    vs.ClearPartSizes();
    ClearDrawn();
    const COLORREF kFace = RGB(200, 120, 60);
    TintedManager<CExtPaintManagerNativeXP> tinted({ { 1000, kFace } });
    PixelCanvas a(80, 22, RGB(1, 2, 3));
    PAINTCOMBOFRAMEDATA d(&wnd, RECT{ 0, 0, 80, 22 }, false, false, true);
    tinted.PaintComboFrame(a.dc(), d);
    // No combo-box part: only the drop button, a push button of this look, comes from the
    // style.
    for (const DrawCall& call : Drawn())
        EXPECT_TRUE(call.cls == L"BUTTON" && call.part == 1);
    // The base frame of an idle field without colours of its own: the outer frame in the
    // face colour 1000 on all sides, and 1 pixel inside it that colour at nine tenths of its
    // lightness: RGB(200,120,60) is hue 25.7 degrees, saturation 0.56, lightness 0.51, which
    // at lightness 0.459 is RGB(182,107,51) (channels truncated).
    for (const POINT& pt : { POINT{ 40, 0 }, POINT{ 0, 11 }, POINT{ 40, 21 } })
        EXPECT_EQ(kFace, a.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    for (const POINT& pt : { POINT{ 40, 1 }, POINT{ 1, 11 }, POINT{ 40, 20 } })
        EXPECT_EQ(RGB(182, 107, 51), a.At(pt.x, pt.y)) << pt.x << "," << pt.y;
}

TEST(NativeTheme, SpinHalvesAndComboSpinButton)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd wnd;
    struct Case { bool up; DWORD states; int part, state; RECT rc; };
    const RECT rc = { 10, 10, 26, 20 };
    const Case cases[] = {
        { true, 0x04, 1, 1, { 9, 9, 27, 19 } },  { true, 0x05, 1, 2, { 9, 9, 27, 19 } },
        { false, 0x06, 2, 3, { 9, 11, 27, 21 } }, { false, 0x03, 2, 4, { 9, 11, 27, 21 } },
    };
    for (const Case& c : cases) {
        ClearDrawn();
        PixelCanvas canvas(40, 30);
        pm.PaintSpinButtonHalf(canvas.dc(), rc, c.up, c.states, &wnd);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"SPIN", Drawn()[0].cls);
        EXPECT_EQ(c.part, Drawn()[0].part);
        EXPECT_EQ(c.state, Drawn()[0].state);
        EXPECT_TRUE(Drawn()[0].rc == c.rc);
    }
    ClearDrawn();
    PixelCanvas canvas(40, 30);
    pm.PaintComboSpinButton(canvas.dc(), rc, 0x05, &wnd);
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(L"COMBOBOX", Drawn()[0].cls);
    EXPECT_EQ(1, Drawn()[0].part);
    EXPECT_EQ(2, Drawn()[0].state);
    const RECT inflated = g_PaintManagerHolder.IsWinVistaOrLater() ? rc : RECT{ 9, 9, 27, 21 };
    EXPECT_TRUE(Drawn()[0].rc == inflated);
}

TEST(NativeTheme, StateGlyphAnswersTrueWhateverTheColours)
{
    VisualStyles vs;
    CExtPaintManagerNativeXP pm;
    CExtPaintManager base;
    Prepare(pm);
    Prepare(base);
    PixelCanvas canvas(20, 20);
    for (bool bThemed : { true, false }) {
        if (bThemed)
            vs.On();
        else
            vs.Off();
        EXPECT_TRUE(pm.PaintStateGlyph(canvas.dc(), RECT{ 0, 0, 20, 20 }, true, false, nullptr));
    }
    EXPECT_FALSE(base.PaintStateGlyph(canvas.dc(), RECT{ 0, 0, 20, 20 }, true, false, nullptr));
}

TEST(NativeTheme, BarBordersAndClientAreaWithVisualStyles)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd wnd;
    // Status-bar borders vanish.
    PixelCanvas borders(60, 30, RGB(1, 2, 3));
    PAINTSTATUSPANEDATA status(&wnd, 1, 0xF80, RECT{ 0, 0, 60, 30 });
    pm.PaintControlBarBorders(borders.dc(), status);
    EXPECT_TRUE(Untouched(borders, RGB(1, 2, 3), RECT{ 0, 0, 60, 30 }));
    // A bar that is not docked: the button face.
    PixelCanvas client(60, 30, RGB(1, 2, 3));
    pm.PaintControlBarClientArea(client.dc(), RECT{ 0, 0, 60, 30 }, &wnd);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), client.At(30, 15));
    // A floating frame: the small-window frame parts around the client area.
    ClearDrawn();
    PixelCanvas frame(60, 40, RGB(1, 2, 3));
    PAINTDOCKFRAMEDATA data(&wnd, RECT{ 0, 0, 60, 40 }, RECT{ 4, 18, 56, 36 }, false, true);
    pm.PaintBarBorders(frame.dc(), data);
    ASSERT_EQ(4u, Drawn().size());
    const int parts[4] = { 10, 11, 2, 12 };
    const RECT strips[4] = { { 0, 18, 4, 36 }, { 56, 18, 60, 36 }, { 0, 0, 60, 18 }, { 0, 36, 60, 40 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(L"WINDOW", Drawn()[i].cls);
        EXPECT_EQ(parts[i], Drawn()[i].part);
        EXPECT_EQ(2, Drawn()[i].state);
        EXPECT_TRUE(Drawn()[i].rc == strips[i]) << i;
    }
    EXPECT_EQ(PartColour(2, 2), frame.At(30, 5));
    EXPECT_EQ(RGB(1, 2, 3), frame.At(30, 25));
}

TEST(NativeTheme, GripperAndCaptionButtons)
{
    VisualStyles vs;
    vs.On();
    vs.SetPartSize(1, SIZE{ 4, 10 });
    vs.SetPartSize(2, SIZE{ 10, 4 });
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd wnd;
    struct Grip { bool horz; RECT rc; int part; RECT drawn; };
    const Grip grips[] = {
        { true, { 0, 0, 12, 30 }, 1, { 4, 0, 8, 30 } },
        { false, { 0, 0, 40, 10 }, 2, { 0, 3, 40, 7 } },
    };
    for (const Grip& g : grips) {
        ClearDrawn();
        PixelCanvas canvas(40, 30, RGB(1, 2, 3));
        PAINTGRIPPERDATA d(&wnd, g.rc, RECT{ 0, 0, 0, 0 }, false, false, g.horz, false, "");
        pm.PaintGripper(canvas.dc(), d);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"REBAR", Drawn()[0].cls);
        EXPECT_EQ(g.part, Drawn()[0].part);
        EXPECT_TRUE(Drawn()[0].rc == g.drawn);
        EXPECT_TRUE(Drawn()[0].clip == g.rc);
    }
    // The close button is the small close part of the window style, by state.
    struct Button { bool hover, pushed, enabled; int state; };
    const Button buttons[] = { { false, false, true, 1 }, { true, false, true, 2 },
                               { true, true, true, 3 }, { true, true, false, 4 } };
    for (const Button& b : buttons) {
        ClearDrawn();
        PixelCanvas canvas(30, 30);
        PAINTDOCKINGCAPTIONBUTTONDATA d(&wnd, RECT{ 5, 5, 20, 20 }, 1, b.hover, b.pushed, b.enabled, true);
        pm.PaintDockingCaptionButton(canvas.dc(), d);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"WINDOW", Drawn()[0].cls);
        EXPECT_EQ(19, Drawn()[0].part);
        EXPECT_EQ(b.state, Drawn()[0].state);
    }
    // Other glyphs: a toolbar button face only when hot or pressed.
    for (const Button& b : buttons) {
        ClearDrawn();
        PixelCanvas canvas(30, 30);
        PAINTDOCKINGCAPTIONBUTTONDATA d(&wnd, RECT{ 20, 20, 5, 5 }, 2, b.hover, b.pushed, b.enabled, true);
        pm.PaintDockingCaptionButton(canvas.dc(), d);
        if (b.enabled && (b.hover || b.pushed)) {
            ASSERT_EQ(1u, Drawn().size());
            EXPECT_EQ(L"TOOLBAR", Drawn()[0].cls);
            EXPECT_EQ(b.pushed ? 3 : 2, Drawn()[0].state);
            EXPECT_TRUE(Drawn()[0].rc == (RECT{ 5, 5, 20, 20 }));
        } else {
            EXPECT_TRUE(Drawn().empty());
        }
    }
}

TEST(NativeTheme, MenuSeparatorBorderAndButtons)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    // Themed separator: gutter, item area and the separator line.
    PixelCanvas canvas(100, 10, RGB(1, 2, 3));
    pm.PaintMenuSeparator(canvas.dc(), RECT{ 0, 0, 100, 10 }, 20, 0, &menu);
    ASSERT_EQ(3u, Drawn().size());
    EXPECT_EQ(13, Drawn()[0].part);
    EXPECT_TRUE(Drawn()[0].rc == (RECT{ 1, -1, 22, 11 }));
    EXPECT_EQ(14, Drawn()[1].part);
    EXPECT_TRUE(Drawn()[1].rc == (RECT{ 22, 0, 99, 10 }));
    EXPECT_EQ(15, Drawn()[2].part);
    EXPECT_EQ(0, Drawn()[2].state);
    EXPECT_TRUE(Drawn()[2].rc == (RECT{ 23, 1, 97, 9 }));
    // Without the menu style: the plain line at the middle, 3 pixels in.
    vs.FailClass(L"MENU");
    PixelCanvas plain(100, 10, RGB(1, 2, 3));
    pm.PaintMenuSeparator(plain.dc(), RECT{ 0, 0, 100, 10 }, 20, 0, &menu);
    EXPECT_TRUE(plain.BoundsNot(RGB(1, 2, 3), RECT{ 0, 0, 100, 10 }) == (RECT{ 3, 5, 97, 6 }));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), plain.At(50, 5));
    // Border: the menu parts, or a shadow frame when they cannot be drawn.
    PixelCanvas border(60, 30, RGB(1, 2, 3));
    pm.PaintMenuBorder(border.dc(), RECT{ 0, 0, 60, 30 }, &menu);
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), border.At(0, 10));
    EXPECT_EQ(RGB(1, 2, 3), border.At(30, 15));
    vs.ClearFailures();
    ClearDrawn();
    pm.PaintMenuBorder(border.dc(), RECT{ 0, 0, 60, 30 }, &menu);
    ASSERT_EQ(2u, Drawn().size());
    EXPECT_EQ(9, Drawn()[0].part);
    EXPECT_EQ(10, Drawn()[1].part);
    // Expand button: a toolbar button, hover before pushed.
    struct Expand { bool pushed, hover; int state; };
    for (const Expand& e : { Expand{ false, false, 1 }, Expand{ true, false, 3 }, Expand{ true, true, 2 } }) {
        ClearDrawn();
        PixelCanvas c(40, 12);
        pm.PaintMenuExpandButton(c.dc(), RECT{ 0, 0, 40, 12 }, e.pushed, e.hover, &menu);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"TOOLBAR", Drawn()[0].cls);
        EXPECT_EQ(e.state, Drawn()[0].state);
        EXPECT_TRUE(Drawn()[0].rc == (RECT{ 1, 0, 39, 12 }));
    }
    // Tear-off bar: the rebar background, then its gripper deflated by an eighth of the
    // width and 2 pixels.
    ClearDrawn();
    PixelCanvas tear(80, 10);
    pm.PaintMenuTearOffButton(tear.dc(), RECT{ 0, 0, 80, 10 }, false, false, &menu);
    ASSERT_EQ(2u, Drawn().size());
    EXPECT_EQ(6, Drawn()[0].part);
    EXPECT_EQ(1, Drawn()[1].part);
    EXPECT_TRUE(Drawn()[1].rc == (RECT{ 10, 2, 70, 8 }));
}

// ---- popup-menu items ----------------------------------------------------------------------

namespace {

PAINTMENUITEMDATA MenuItem(CObject* pSrc, const RECT& rc, LPCTSTR strText, bool bSelected,
                           bool bEnabled = true, bool bPopup = false, bool bChecked = false,
                           bool bIndeterminate = false)
{
    PAINTMENUITEMDATA d(pSrc, rc, rc, 24, strText, "", nullptr, bPopup, bSelected, bChecked,
                        false, bIndeterminate, bEnabled, false, false, false, 0);
    return d;
}

} // namespace

TEST(NativeTheme, MenuItemInSystemColoursFillsOnlyTheSelection)
{
    VisualStyles vs;
    vs.Off();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    const COLORREF back = RGB(1, 2, 3), hilite = ::GetSysColor(COLOR_HIGHLIGHT);
    // Unselected: nothing but the text is painted.
    PixelCanvas idle(120, 22, back);
    PAINTMENUITEMDATA a = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", false);
    pm.PaintMenuItem(idle.dc(), a);
    EXPECT_TRUE(Untouched(idle, back, RECT{ 0, 0, 120, 22 }));
    // Selected: the item less a pixel at top and bottom, in the highlight colour.
    PixelCanvas sel(120, 22, back);
    PAINTMENUITEMDATA b = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", true);
    pm.PaintMenuItem(sel.dc(), b);
    EXPECT_TRUE(sel.BoundsOf(hilite, RECT{ 0, 0, 120, 22 }) == (RECT{ 0, 1, 120, 21 }));
    // A selected split item whose arrow part is not active keeps its arrow part unselected.
    PixelCanvas split(120, 22, back);
    PAINTMENUITEMDATA c = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", true, true, true);
    c.m_nFlags2 |= 0x08;
    pm.PaintMenuItem(split.dc(), c);
    EXPECT_EQ(hilite, split.At(100, 2));
    EXPECT_EQ(back, split.At(118, 2));
    EXPECT_EQ(hilite, split.At(120 - 3 - 16 - 1, 2));
    // With the arrow part active the whole item is selected.
    PixelCanvas active(120, 22, back);
    c.m_nFlags3 |= 0x01;
    pm.PaintMenuItem(active.dc(), c);
    EXPECT_EQ(hilite, active.At(118, 2));
    // Text in the menu text colour, highlight text when selected.
    PixelCanvas text(120, 22, RGB(255, 255, 255));
    PAINTMENUITEMDATA t = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "Datei", false);
    pm.PaintMenuItem(text.dc(), t);
    const RECT rcText = text.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 120, 22 });
    EXPECT_FALSE(::IsRectEmpty(&rcText));
    EXPECT_GE(rcText.left, 24 + 1 + 6);
    const RECT rcInk = text.BoundsOf(::GetSysColor(COLOR_MENUTEXT), rcText);
    EXPECT_FALSE(::IsRectEmpty(&rcInk));
}

TEST(NativeTheme, MenuItemThroughTheMenuStyle)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    struct Case { bool selected, enabled; int state; };
    for (const Case& c : { Case{ false, true, 1 }, Case{ true, true, 2 }, Case{ true, false, 3 } }) {
        ClearDrawn();
        ClearTexts();
        PixelCanvas canvas(120, 22, RGB(1, 2, 3));
        PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "Datei", c.selected,
                                       c.enabled, true);
        pm.PaintMenuItem(canvas.dc(), d);
        ASSERT_GE(Drawn().size(), 3u);
        EXPECT_EQ(L"MENU", Drawn()[0].cls);
        EXPECT_EQ(13, Drawn()[0].part);
        EXPECT_TRUE(Drawn()[0].rc == (RECT{ 0, -1, 24, 23 }));
        EXPECT_EQ(14, Drawn()[1].part);
        EXPECT_EQ(c.state, Drawn()[1].state);
        EXPECT_TRUE(Drawn()[1].rc == (RECT{ 1, 0, 119, 22 }));
        // The submenu arrow: 14 pixels at the inner edge of the arrow area.
        EXPECT_EQ(16, Drawn()[2].part);
        EXPECT_EQ(c.enabled ? 1 : 2, Drawn()[2].state);
        EXPECT_TRUE(Drawn()[2].rc == (RECT{ 117 - 14, 3, 117, 19 }));
        ASSERT_EQ(1u, Texts().size());
        EXPECT_EQ(L"Datei", Texts()[0].text);
        EXPECT_EQ(14, Texts()[0].part);
        EXPECT_EQ(c.state, Texts()[0].state);
        EXPECT_EQ(24 + 1 + 6, Texts()[0].rc.left);
    }
    // A text the style cannot draw comes out plainly, in the menu text colour (the grey
    // text colour when disabled), on the item the style painted.
    vs.FailTexts(true);
    for (bool bEnabled : { true, false }) {
        PixelCanvas plain(120, 22, RGB(1, 2, 3));
        PAINTMENUITEMDATA p = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "Datei", true, bEnabled);
        pm.PaintMenuItem(plain.dc(), p);
        EXPECT_EQ(PartColour(14, bEnabled ? 2 : 3), plain.At(100, 2)) << bEnabled;
        const COLORREF clrText = ::GetSysColor(bEnabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT);
        const RECT rcInk = plain.BoundsOf(clrText, RECT{ 24, 0, 120, 22 });
        EXPECT_FALSE(::IsRectEmpty(&rcInk)) << bEnabled;
        EXPECT_GE(rcInk.left, 24 + 1 + 6) << bEnabled;
    }
    vs.FailTexts(false);
    // A part the style fails to draw makes the item fall back to the system colours.
    vs.FailPartFrom(14, 0);
    PixelCanvas canvas(120, 22, RGB(1, 2, 3));
    PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "Datei", true);
    pm.PaintMenuItem(canvas.dc(), d);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), canvas.At(20, 2));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), canvas.At(100, 2));
    // Without a menu window the menu style is not tried.
    ClearDrawn();
    vs.FailTexts(false);
    PAINTMENUITEMDATA nowin = MenuItem(nullptr, RECT{ 0, 0, 120, 22 }, "", true);
    EXPECT_FALSE(pm.PaintMenuItemThemed(canvas.dc(), nowin));
    EXPECT_TRUE(Drawn().empty());
}

namespace {

// A menu window that tells the paint manager its reading order.
class OrderedMenuWnd : public ProbeWnd, public CExtPmMenuQuery
{
public:
    explicit OrderedMenuWnd(bool bRightToLeft) : m_bRightToLeft(bRightToLeft) {}
    DWORD PmGetMenuStyle() const override { return 0; }
    bool PmIsRibbonStyle() const override { return false; }
    bool PmIsRightToLeft() const override { return m_bRightToLeft; }

private:
    bool m_bRightToLeft;
};

} // namespace

TEST(NativeTheme, MenuItemTextIsMeasuredInTheMenuStyleTheAcceleratorPlainly)
{
    VisualStyles vs;
    vs.On();
    // The style's text is 10 pixels a character, far wider than the menu font's.
    vs.MeasureTexts(10);
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    // The accelerator's plain width in the menu font.
    PixelCanvas probe(10, 10);
    HGDIOBJ hOld = ::SelectObject(probe.dc().GetSafeHdc(), pm.m_hFontMenu);
    SIZE sizeAccel = { 0, 0 };
    ::GetTextExtentPoint32A(probe.dc().GetSafeHdc(), "Strg+D", 6, &sizeAccel);
    ::SelectObject(probe.dc().GetSafeHdc(), hOld);
    ASSERT_LT(sizeAccel.cx, 60);
    // Item 160 x 22 with a 24-pixel gutter: the text area is 31..154 left to right and
    // 7..130 right to left; the accelerator keeps 16 pixels from the area's trailing end
    // and is as wide as its plain width. Each text is drawn from its leading edge, in the
    // style's width (50 for the text).
    struct Case { bool rtl, selected, enabled; int state; LONG textLeft, textRight, accelEdge; };
    const Case cases[] = {
        { false, false, true, 1, 31, 31 + 50, 154 - 16 - sizeAccel.cx },
        { false, true, false, 3, 31, 31 + 50, 154 - 16 - sizeAccel.cx },
        { true, true, true, 2, 130 - 50, 130, 7 + 16 + sizeAccel.cx },
    };
    for (const Case& c : cases) {
        OrderedMenuWnd menu(c.rtl);
        ClearTexts();
        vs.ClearMeasured();
        PixelCanvas canvas(160, 22, RGB(1, 2, 3));
        PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 160, 22 }, "Datei", c.selected,
                                       c.enabled);
        d.m_sAccelText = "Strg+D";
        pm.PaintMenuItem(canvas.dc(), d);
        // The item text was measured by the style, in the item's part and state.
        bool bMeasured = false;
        for (const FakeThemeText& m : vs.Measured())
            if (m.text == L"Datei") {
                bMeasured = true;
                EXPECT_EQ(14, m.part) << c.rtl;
                EXPECT_EQ(c.state, m.state) << c.rtl;
            }
        EXPECT_TRUE(bMeasured) << c.rtl;
        ASSERT_EQ(2u, Texts().size()) << c.rtl;
        EXPECT_EQ(L"Datei", Texts()[0].text);
        EXPECT_EQ(c.state, Texts()[0].state);
        // Right to left the text's rectangle starts at the area's right end less the
        // style's width: the text was measured by the style.
        EXPECT_EQ(c.textLeft, Texts()[0].rc.left) << c.rtl;
        EXPECT_EQ(c.textRight, Texts()[0].rc.right) << c.rtl;
        // The accelerator is placed by its plain width, and drawn in the style.
        EXPECT_EQ(L"Strg+D", Texts()[1].text);
        EXPECT_EQ(14, Texts()[1].part);
        EXPECT_EQ(c.accelEdge, c.rtl ? Texts()[1].rc.right : Texts()[1].rc.left) << c.rtl;
    }
}

TEST(NativeTheme, MenuItemMarksThroughTheStyles)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    // Toolbar buttons behind checked and indeterminate marks.
    struct Case { bool selected, indeterminate; int state; };
    for (const Case& c : { Case{ false, false, 5 }, Case{ true, false, 6 }, Case{ false, true, 3 } }) {
        ClearDrawn();
        PixelCanvas canvas(120, 22);
        PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", c.selected, true, false,
                                       !c.indeterminate, c.indeterminate);
        pm.PaintMenuItemIcon(canvas.dc(), d);
        ASSERT_EQ(1u, Drawn().size());
        EXPECT_EQ(L"TOOLBAR", Drawn()[0].cls);
        EXPECT_EQ(1, Drawn()[0].part);
        EXPECT_EQ(c.state, Drawn()[0].state);
        // The mark area: the 16 x 16 box centred in the 24-pixel gutter, grown by 2.
        EXPECT_TRUE(Drawn()[0].rc == (RECT{ 2, 1, 22, 21 }));
    }
    // In the menu style: the check background and the popup check, disabled or not.
    for (bool bEnabled : { true, false }) {
        ClearDrawn();
        PixelCanvas canvas(120, 22);
        PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", false, bEnabled, false, true);
        ASSERT_TRUE(pm.PaintMenuItemIconThemed(canvas.dc(), d));
        ASSERT_EQ(2u, Drawn().size());
        EXPECT_EQ(12, Drawn()[0].part);
        EXPECT_EQ(bEnabled ? 2 : 1, Drawn()[0].state);
        EXPECT_EQ(11, Drawn()[1].part);
        EXPECT_EQ(bEnabled ? 1 : 2, Drawn()[1].state);
        EXPECT_TRUE(Drawn()[1].rc == (RECT{ 4, 3, 20, 19 }));
    }
}

TEST(NativeTheme, SystemCommandGlyphsThroughTheMenuStyle)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    struct Case { UINT cmd; bool enabled; int part, state; };
    const Case cases[] = {
        { SC_CLOSE, true, 17, 1 }, { SC_MAXIMIZE, true, 18, 1 }, { SC_MINIMIZE, false, 19, 2 },
        { SC_RESTORE, true, 20, 1 }, { 0xF180, true, 0, 0 },
    };
    for (const Case& c : cases) {
        ClearDrawn();
        PixelCanvas canvas(120, 22);
        PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 120, 22 }, "", false, c.enabled);
        d.m_nCmdId = c.cmd;
        ASSERT_TRUE(pm.PaintMenuItemIconThemed(canvas.dc(), d));
        if (c.part == 0) {
            EXPECT_TRUE(Drawn().empty()) << std::hex << c.cmd;
            continue;
        }
        ASSERT_EQ(1u, Drawn().size()) << std::hex << c.cmd;
        EXPECT_EQ(L"MENU", Drawn()[0].cls);
        EXPECT_EQ(c.part, Drawn()[0].part);
        EXPECT_EQ(c.state, Drawn()[0].state);
        EXPECT_TRUE(Drawn()[0].rc == (RECT{ 4, 3, 20, 19 }));
    }
    // An empty box or no device context: done without drawing (the caller draws no plain
    // glyph either); a command without a part: not done.
    {
        ClearDrawn();
        PixelCanvas canvas(30, 30);
        CDC dcNone;
        EXPECT_TRUE(pm.PaintSysCommandGlyphThemed(&menu, canvas.dc(), SC_CLOSE, RECT{ 4, 4, 4, 20 },
                                                  false, false, true));
        EXPECT_TRUE(pm.PaintSysCommandGlyphThemed(&menu, canvas.dc(), SC_RESTORE, RECT{ 8, 8, 2, 2 },
                                                  false, false, false));
        EXPECT_TRUE(pm.PaintSysCommandGlyphThemed(&menu, dcNone, SC_MINIMIZE, RECT{ 0, 0, 16, 16 },
                                                  false, false, true));
        EXPECT_TRUE(pm.PaintSysCommandGlyphThemed(nullptr, dcNone, SC_CLOSE, RECT{ 0, 0, 16, 16 },
                                                  false, false, true));
        EXPECT_FALSE(pm.PaintSysCommandGlyphThemed(&menu, canvas.dc(), 0xF180, RECT{ 0, 0, 16, 16 },
                                                   false, false, true));
        EXPECT_FALSE(pm.PaintSysCommandGlyphThemed(&menu, canvas.dc(), 0xF180, RECT{ 0, 0, 0, 0 },
                                                   false, false, true));
        EXPECT_TRUE(Drawn().empty());
    }
    // Without a window, or with theming off, the caller draws the plain glyph.
    PixelCanvas canvas(30, 30);
    EXPECT_FALSE(pm.PaintSysCommandGlyphThemed(nullptr, canvas.dc(), SC_CLOSE, RECT{ 0, 0, 16, 16 },
                                               false, false, true));
    vs.Off();
    EXPECT_FALSE(pm.PaintSysCommandGlyphThemed(&menu, canvas.dc(), SC_CLOSE, RECT{ 0, 0, 16, 16 },
                                               false, false, true));
}

TEST(NativeTheme, MenuItemFieldWithoutDropButtonIsAnEditFrame)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ProbeWnd menu;
    PixelCanvas canvas(160, 24, RGB(1, 2, 3));
    PAINTMENUITEMDATA d = MenuItem(&menu, RECT{ 0, 0, 160, 24 }, "", true);
    ::SetRect(&d.m_rcInPlaceWnd, 60, 4, 140, 20);
    pm.PaintMenuItemInPlaceWnd(canvas.dc(), d);
    // The field grown by 2, 2, 1, 2 is filled with the window colour; the edit frame is
    // drawn 3 pixels inside it, hot because the item is selected.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), canvas.At(58, 2));
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(57, 2));
    const std::vector<DrawCall> edits = [] {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Drawn())
            if (c.cls == L"EDIT")
                out.push_back(c);
        return out;
    }();
    ASSERT_EQ(1u, edits.size());
    EXPECT_EQ(2, edits[0].state);
    EXPECT_TRUE(edits[0].rc == (RECT{ 61, 5, 138, 19 }));
}

// ---- bars in a real frame ------------------------------------------------------------------

namespace {


// A rectangle of one window in another window's client coordinates.
RECT ClientRectIn(HWND hFrom, HWND hTo, bool bWindowRect)
{
    RECT rc;
    if (bWindowRect) {
        ::GetWindowRect(hFrom, &rc);
        ::MapWindowPoints(nullptr, hTo, reinterpret_cast<POINT*>(&rc), 2);
    } else {
        ::GetClientRect(hFrom, &rc);
        ::MapWindowPoints(hFrom, hTo, reinterpret_cast<POINT*>(&rc), 2);
    }
    return rc;
}

} // namespace

TEST(NativeTheme, DockedBarsShowTheRebarOfTheirDockBar)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    FixedToolBar bar(CSize(120, 26));
    ASSERT_TRUE(bar.CreateIn(pFrame, 0xE800 + 21));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    pFrame->RecalcLayout();
    ASSERT_NE(nullptr, bar.m_pDockBar);
    const HWND hDock = bar.m_pDockBar->GetSafeHwnd();
    ASSERT_EQ(hDock, ::GetParent(bar.GetSafeHwnd()));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 3, 40, 18,
                               bar.GetSafeHwnd(), nullptr));

    // The bar's client area: the dock bar's rebar laid over it.
    RECT rcClient;
    ::GetClientRect(bar.GetSafeHwnd(), &rcClient);
    PixelCanvas canvas(200, 60, RGB(1, 2, 3));
    pm.PaintControlBarClientArea(canvas.dc(), rcClient, &bar);
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(L"REBAR", Drawn()[0].cls);
    EXPECT_EQ(0, Drawn()[0].part);
    EXPECT_TRUE(Drawn()[0].rc == ClientRectIn(hDock, bar.GetSafeHwnd(), true));
    EXPECT_TRUE(Drawn()[0].clip == rcClient);

    // A window on the bar continues the same rebar, mapped into its own coordinates and
    // clipped to the bar's area there.
    ClearDrawn();
    EXPECT_TRUE(pm.PaintDockBarBackground(true, canvas.dc(), &child));
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(0, Drawn()[0].part);
    EXPECT_TRUE(Drawn()[0].rc == ClientRectIn(hDock, child.GetSafeHwnd(), true));
    EXPECT_TRUE(Drawn()[0].clip == ClientRectIn(bar.GetSafeHwnd(), child.GetSafeHwnd(), false));

    // A window with no bar among its parents gets nothing.
    ProbeWnd lonely;
    ClearDrawn();
    EXPECT_FALSE(pm.PaintDockBarBackground(true, canvas.dc(), &lonely));
    EXPECT_TRUE(Drawn().empty());

    // The bar's border: the rebar deflated as a bar button, framed with the band's edge
    // shadow colour when the style has one.
    ClearDrawn();
    vs.SetThemeColour(RGB(7, 77, 177));
    RECT rcWindow;
    ::GetWindowRect(bar.GetSafeHwnd(), &rcWindow);
    ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
    RECT rcInner = rcWindow;
    ::InflateRect(&rcInner, -2, -2);
    PixelCanvas border(rcWindow.right + 4, rcWindow.bottom + 4, RGB(1, 2, 3));
    PAINTDOCKFRAMEDATA frame(&bar, rcWindow, rcInner, true, false);
    pm.PaintBarBorders(border.dc(), frame);
    ASSERT_EQ(1u, Drawn().size());
    RECT rcRebar;
    ::GetWindowRect(hDock, &rcRebar);
    RECT rcBarScreen;
    ::GetWindowRect(bar.GetSafeHwnd(), &rcBarScreen);
    ::OffsetRect(&rcRebar, -rcBarScreen.left, -rcBarScreen.top);
    pm.AdjustBarButtonRect(&bar, rcRebar);
    EXPECT_TRUE(Drawn()[0].rc == rcRebar);
    EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), border.At(0, 0));
    EXPECT_EQ(RGB(7, 77, 177), border.At(rcWindow.right - 1, rcWindow.bottom - 1));
    EXPECT_EQ(RGB(1, 2, 3), border.At(rcWindow.right / 2, rcWindow.bottom / 2));

    child.DestroyWindow();
    bar.DestroyWindow();
    pFrame->DestroyWindow();
}

TEST(NativeTheme, StateGlyphsAndHeaderBackground)
{
    VisualStyles vs;
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    // The theme's own four glyphs in the shadow colour, themed or not: solid glyphs of a
    // size of their own in entries 56 to 59 tell which one was drawn.
    static const UINT s_solid[64] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1 };
    struct Case { bool first, second; int entry; SIZE size; };
    const Case cases[] = { { false, true, 56, { 7, 3 } }, { false, false, 57, { 5, 5 } },
                           { true, true, 58, { 3, 7 } }, { true, false, 59, { 6, 2 } } };
    CExtGlyphBitmap saved[4];
    EnsureFirstPaintManagerInstalled();
    for (int i = 0; i < 4; ++i) {
        saved[i] = ExtGlyphTableEntry(cases[i].entry);
        ExtGlyphTableEntry(cases[i].entry) = CExtGlyphBitmap(cases[i].size.cx, cases[i].size.cy, 2, s_solid);
    }
    const COLORREF given[4] = { 0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) };
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (bool bThemed : { true, false }) {
        if (bThemed)
            vs.On();
        else
            vs.Off();
        for (const Case& c : cases) {
            PixelCanvas a(24, 24, RGB(1, 2, 3));
            EXPECT_TRUE(pm.PaintStateGlyph(a.dc(), RECT{ 0, 0, 24, 24 }, c.first, c.second, given));
            const RECT rcInk = a.BoundsNot(RGB(1, 2, 3), RECT{ 0, 0, 24, 24 });
            const int x = (24 - c.size.cx) / 2, y = (24 - c.size.cy) / 2;
            EXPECT_TRUE(rcInk == (RECT{ x, y, x + c.size.cx, y + c.size.cy })) << c.entry << " themed " << bThemed;
            EXPECT_TRUE(rcInk == a.BoundsOf(shadow, RECT{ 0, 0, 24, 24 })) << c.entry;
        }
        // Without colours too.
        PixelCanvas none(24, 24, RGB(1, 2, 3));
        EXPECT_TRUE(pm.PaintStateGlyph(none.dc(), RECT{ 0, 0, 24, 24 }, true, true, nullptr));
        EXPECT_EQ(shadow, none.At(12, 12));
    }
    for (int i = 0; i < 4; ++i)
        ExtGlyphTableEntry(cases[i].entry) = saved[i];
    // Header background: the visual style's header part, else the base fill.
    vs.On();
    ClearDrawn();
    PixelCanvas header(60, 20, RGB(1, 2, 3));
    pm.PaintHeaderBackground(header.dc(), RECT{ 0, 0, 60, 20 });
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(L"HEADER", Drawn()[0].cls);
    EXPECT_EQ(3, Drawn()[0].part);
    EXPECT_EQ(1, Drawn()[0].state);
    vs.Off();
    pm.PaintHeaderBackground(header.dc(), RECT{ 0, 0, 60, 20 });
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), header.At(30, 10));
}

TEST(NativeTheme, ApplicationMenuBorderIsTheThemesFrameSkin)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ASSERT_FALSE(pm.m_bmpFileMenuFrame.IsEmpty());
    RibbonAppMenu menu;
    const RECT rc = { 0, 0, 160, 120 };
    PixelCanvas canvas(160, 120, RGB(1, 2, 3)), expected(160, 120, RGB(1, 2, 3));
    pm.PaintMenuBorder(canvas.dc(), rc, &menu);
    // No visual-style part: the frame skin stretched by nine parts with the menu's borders.
    EXPECT_TRUE(Drawn().empty());
    CExtBitmap skin = pm.m_bmpFileMenuFrame;
    skin.AlphaBlendSkinnedWhole(expected.dc().GetSafeHdc(), rc, RECT{ 6, 7, 6, 28 },
                                CExtBitmap::__EDM_STRETCH);
    EXPECT_TRUE(canvas.SameAs(expected));
    EXPECT_FALSE(Untouched(canvas, RGB(1, 2, 3), rc));
    // Themed off: the base border, rings from the outside in: 1000 / 1012, 1006 / 1009, then
    // two rings of 1000 (top and left side / right and bottom side).
    vs.Off();
    const COLORREF k1000 = RGB(10, 200, 30), k1012 = RGB(200, 10, 30), k1006 = RGB(30, 10, 200),
                   k1009 = RGB(220, 220, 10);
    TintedManager<CExtPaintManagerNativeXP> tinted({ { 1000, k1000 }, { 1012, k1012 },
                                                     { 1006, k1006 }, { 1009, k1009 } });
    PixelCanvas a(160, 120, RGB(1, 2, 3));
    tinted.PaintMenuBorder(a.dc(), rc, &menu);
    struct Ring { int n; COLORREF clrTopLeft, clrBottomRight; };
    const Ring rings[] = { { 0, k1000, k1012 }, { 1, k1006, k1009 }, { 2, k1000, k1000 }, { 3, k1000, k1000 } };
    for (const Ring& r : rings) {
        EXPECT_EQ(r.clrTopLeft, a.At(80, r.n)) << "top " << r.n;
        EXPECT_EQ(r.clrTopLeft, a.At(r.n, 60)) << "left " << r.n;
        EXPECT_EQ(r.clrBottomRight, a.At(159 - r.n, 60)) << "right " << r.n;
        EXPECT_EQ(r.clrBottomRight, a.At(80, 119 - r.n)) << "bottom " << r.n;
    }
    // The inside is left alone.
    EXPECT_EQ(RGB(1, 2, 3), a.At(80, 60));
}

namespace {

// A status bar of three panes that is never created: only its pane count is read.
class ThreePaneStatusBar : public CStatusBar
{
public:
    ThreePaneStatusBar() { m_nCount = 3; }
    ~ThreePaneStatusBar() override { m_nCount = 0; }
};

} // namespace

TEST(NativeTheme, StatusBarChevronSizeAndSpinMarginsOfTheVisualStyles)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    ThreePaneStatusBar bar;
    PixelCanvas canvas(40, 20);
    const RECT rc = { 0, 0, 40, 20 };
    EXPECT_TRUE(pm.PaintStatusBarFace(canvas.dc(), rc, &bar));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pm.PaintStatusBarPane(canvas.dc(), i, rc, &bar));
    ASSERT_EQ(Drawn().size(), 4u);
    const int parts[4] = { 0, 1, 1, 2 };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Drawn()[i].cls, L"STATUS");
        EXPECT_EQ(Drawn()[i].part, parts[i]) << i;
        EXPECT_EQ(Drawn()[i].state, 0);
    }
    EXPECT_TRUE(pm.IsStatusPaneThemed(0, 0, 0, 0, 0, 0)) << "no separators between panes";
    // Nothing drawn, still answered, when the class does not open.
    vs.FailClass(L"STATUS");
    EXPECT_TRUE(pm.PaintStatusBarFace(canvas.dc(), rc, &bar));
    EXPECT_EQ(Drawn().size(), 4u);

    SIZE size = { 0, 0 };
    EXPECT_TRUE(pm.GetThemedPartExtent(size, SIZE{ 20, 30 }, nullptr, 0, true));
    EXPECT_EQ(size.cx, 15);
    EXPECT_EQ(size.cy, 30);
    EXPECT_TRUE(pm.GetThemedPartExtent(size, SIZE{ 20, 30 }, nullptr, 0, false));
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 15);

    RECT r = {};
    pm.GetSpinButtonMargins(r, false, true, true);
    EXPECT_EQ(RectText(r), RectText(RECT{ 2, 1, 1, 1 }));
    pm.GetSpinButtonMargins(r, true, false, false);
    EXPECT_EQ(RectText(r), RectText(RECT{ 1, 1, 0, 1 }));

    vs.Off();
    EXPECT_FALSE(pm.PaintStatusBarFace(canvas.dc(), rc, &bar)) << "the bar fills itself";
    EXPECT_FALSE(pm.IsStatusPaneThemed(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(pm.GetThemedPartExtent(size, SIZE{ 20, 30 }, nullptr, 0, true));
    pm.GetSpinButtonMargins(r, false, true, true);
    EXPECT_EQ(RectText(r), RectText(RECT{ 2, 3, 3, 3 }));
}

TEST(NativeTheme, ToolbarChevronOnTheToolbarButtonPart)
{
    VisualStyles vs;
    vs.On();
    BuiltGlyphTableScope glyphs;
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    PixelCanvas canvas(12, 30, RGB(1, 2, 3));
    pm.PaintToolbarExpandButton(canvas.dc(), RECT{ 0, 0, 12, 30 }, true, true, true, false, true,
                                nullptr);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].cls, L"TOOLBAR");
    EXPECT_EQ(Drawn()[0].part, 1);
    EXPECT_EQ(Drawn()[0].state, 2);
    // Only the arrow (nothing hidden), in the system's button text colour.
    const RECT rcArrow = canvas.BoundsOf(::GetSysColor(COLOR_BTNTEXT), RECT{ 0, 0, 12, 30 });
    EXPECT_EQ(RectText(rcArrow), RectText(RECT{ 3, 24, 8, 27 }));
}

// The frame's dock areas show the rebar of the visual style; a style that lacks it leaves
// them in the classic dock-area face rather than unpainted.
TEST(NativeTheme, DockSiteShowsTheRebarOrTheClassicFaceWithoutIt)
{
    VisualStyles vs;
    vs.On();
    CExtPaintManagerNativeXP native;
    CExtPaintManager base;
    Prepare(native);
    Prepare(base);
    ProbeWnd wnd;
    const RECT rc = { 2, 3, 58, 25 };

    PixelCanvas themed(60, 30, RGB(1, 2, 3));
    native.PaintDockSiteBackground(themed.dc(), rc, &wnd);
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(L"REBAR", Drawn()[0].cls);
    EXPECT_EQ(0, Drawn()[0].part);
    EXPECT_EQ(PartColour(0, 0), themed.At(30, 14));

    ClearDrawn();
    vs.FailClass(L"REBAR");
    PixelCanvas fallback(60, 30, RGB(1, 2, 3)), classic(60, 30, RGB(1, 2, 3));
    native.PaintDockSiteBackground(fallback.dc(), rc, &wnd);
    base.PaintDockSiteBackground(classic.dc(), rc, &wnd);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(fallback.SameAs(classic));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), fallback.At(30, 14));
    // Only the asked rectangle.
    EXPECT_EQ(RGB(1, 2, 3), fallback.At(1, 14));
    EXPECT_EQ(RGB(1, 2, 3), fallback.At(30, 26));
}
