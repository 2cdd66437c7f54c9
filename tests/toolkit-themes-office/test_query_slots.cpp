// The small answers of the Office 2007 look and its Office 2010 family: metrics, which
// objects and parts are themed, the dock-marker style, disabled-icon shading and the drop
// widths; in high contrast each gives the answer of the look below it. Also the first
// release's own third text font.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ThemesOfficeTestSupport.h"
#include "ThemeTestSupport.h"

#include "CExtBarButton.h"
#include "CExtControlBar.h"
#include "CExtRibbonButton.h"
#include "CExtRibbonButtonToolGroup.h"

#include <memory>

namespace {

std::unique_ptr<CObject> CreateQuerySlots(const char* strClass)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    return std::unique_ptr<CObject>(pClass != nullptr ? pClass->CreateObject() : nullptr);
}

// Every answer of the look in one place, so that one table row holds a theme's view.
struct Answers
{
    int nGap, nRowHeight, nItemHeight;
    int nMarker, nMarkerAlt;
    bool bPart, bTab, bRibbonTab;
    int nTabExtra;
    COLORREF clrTint, clrDisabledTint;
    double lfDisabledLightness;
};

Answers Ask(CExtPaintManager& pm)
{
    return { pm.GetDefaultGapV(),        pm.GetDefaultRowHeightV(),  pm.GetDefaultItemHeightV(),
             pm.GetDockMarkerStyle(),    pm.GetDockMarkerStyleAlt(), pm.IsThemedPartSupported(),
             pm.IsTabThemed(nullptr),    pm.IsRibbonTabThemed(),     pm.GetRibbonTabExtraWidth(nullptr),
             pm.GetIconTintColor(),      pm.GetIconDisabledTintColor(),
             pm.GetIconDisabledLightness() };
}

void ExpectAnswers(const Answers& expected, const Answers& got, const char* strWhat)
{
    SCOPED_TRACE(strWhat);
    EXPECT_EQ(expected.nGap, got.nGap);
    EXPECT_EQ(expected.nRowHeight, got.nRowHeight);
    EXPECT_EQ(expected.nItemHeight, got.nItemHeight);
    EXPECT_EQ(expected.nMarker, got.nMarker);
    EXPECT_EQ(expected.nMarkerAlt, got.nMarkerAlt);
    EXPECT_EQ(expected.bPart, got.bPart);
    EXPECT_EQ(expected.bTab, got.bTab);
    EXPECT_EQ(expected.bRibbonTab, got.bRibbonTab);
    EXPECT_EQ(expected.nTabExtra, got.nTabExtra);
    EXPECT_EQ(expected.clrTint, got.clrTint);
    EXPECT_EQ(expected.clrDisabledTint, got.clrDisabledTint);
    EXPECT_DOUBLE_EQ(expected.lfDisabledLightness, got.lfDisabledLightness);
}

const COLORREF kNoneQuerySlots = COLORREF(-1);

} // namespace

TEST(OfficeQuerySlots, AnswersPerSkinAndInHighContrast)
{
    HolderDpiScope dpi(96);
    // Skinned: metrics 8/27/20, marker style 1, themed parts and tabs, no ribbon-tab extra
    // width (the Office 2010 family keeps the base's 20), the skin's shade colour and a
    // lightness of -0.5 for disabled icons.
    {
        ContrastManager<CExtPaintManagerOffice2007_R1> pm(false);
        ExpectAnswers({ 8, 27, 20, 1, 1, true, true, true, -1, kNoneQuerySlots, RGB(114, 121, 138), -0.5 },
                      Ask(pm), "R1");
        // High contrast: the base metrics 6/24/19, no markers, nothing themed, no shading.
        pm.m_bHighContrast = true;
        ExpectAnswers({ 6, 24, 19, 0, 0, false, false, false, -1, kNoneQuerySlots, kNoneQuerySlots, 0.0 }, Ask(pm),
                      "R1 in high contrast");
    }
    {
        ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm(false);
        ExpectAnswers({ 8, 27, 20, 1, 1, true, true, true, -1, kNoneQuerySlots, RGB(191, 219, 255), -0.5 },
                      Ask(pm), "R2 Luna Blue");
    }
    {
        ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian> pm(false);
        ExpectAnswers({ 8, 27, 20, 1, 1, true, true, true, -1, kNoneQuerySlots, kNoneQuerySlots, -0.5 }, Ask(pm),
                      "R2 Obsidian (no shade colour of its own)");
    }
    {
        ContrastManager<CExtPaintManagerOffice2010_R1> pm(false);
        ExpectAnswers({ 8, 27, 20, 1, 1, true, true, true, 20, kNoneQuerySlots, RGB(114, 121, 138), -0.5 },
                      Ask(pm), "Office 2010 R1");
        pm.m_bHighContrast = true;
        ExpectAnswers({ 6, 24, 19, 0, 0, false, false, false, 20, kNoneQuerySlots, kNoneQuerySlots, 0.0 }, Ask(pm),
                      "Office 2010 R1 in high contrast");
    }
}

TEST(OfficeQuerySlots, MetricsFollowTheVerticalDpi)
{
    ContrastManager<CExtPaintManagerOffice2010_R1> pm(false);
    struct Row { int nDpi, nGap, nRow, nItem; };
    const Row rows[] = { { 96, 8, 27, 20 }, { 120, 10, 34, 25 }, { 144, 12, 41, 30 } };
    for (const Row& r : rows) {
        HolderDpiScope dpi(r.nDpi);
        EXPECT_EQ(r.nGap, pm.GetDefaultGapV()) << r.nDpi;
        EXPECT_EQ(r.nRow, pm.GetDefaultRowHeightV()) << r.nDpi;
        EXPECT_EQ(r.nItem, pm.GetDefaultItemHeightV()) << r.nDpi;
    }
}

TEST(OfficeQuerySlots, ThemedObjectsByClass)
{
    struct Row { const char* strClass; bool bThemed; };
    const Row rows[] = {
        { "CExtToolControlBar", true },  { "CExtMenuControlBar", true },
        { "CExtBarButton", true },       { "CExtRibbonButton", true },
        { "CExtBarNcAreaButton", true }, { "CExtMiniDockFrameWnd", true },
        { "CExtPopupMenuWnd", true },    { "CExtControlBar", false },
        { "CExtButton", false },
    };
    ContrastManager<CExtPaintManagerOffice2007_R2_Silver> pm(false);
    for (const Row& r : rows) {
        std::unique_ptr<CObject> pObject = CreateQuerySlots(r.strClass);
        ASSERT_NE(pObject, nullptr) << r.strClass;
        EXPECT_EQ(r.bThemed, pm.IsObjectThemed(pObject.get())) << r.strClass;
        // High contrast themes every object, as the flat looks do.
        pm.m_bHighContrast = true;
        EXPECT_TRUE(pm.IsObjectThemed(pObject.get())) << r.strClass;
        pm.m_bHighContrast = false;
    }
    EXPECT_FALSE(pm.IsObjectThemed(nullptr));
}

TEST(OfficeQuerySlots, DropDownWidthsByOwner)
{
    ContrastManager<CExtPaintManagerOffice2007_R1> pm(false);
    CExtRibbonButtonToolGroup toolGroup;
    CExtRibbonButton inToolGroup, plain;
    inToolGroup.SetParentButton(&toolGroup);
    std::unique_ptr<CObject> pWindow = CreateQuerySlots("CExtButton");
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(&toolGroup, inToolGroup.PmGetParentButton());
    EXPECT_EQ(nullptr, plain.PmGetParentButton());

    struct Row { int nDpi, nInToolGroup, nBarButton, nOther; };
    // A bar button: 13 (10 inside a ribbon tool group); anything else the 15 of the
    // combo box's drop-button cell; all scaled on the horizontal axis.
    const Row rows[] = { { 96, 10, 13, 15 }, { 144, 15, 20, 23 } };
    for (const Row& r : rows) {
        HolderDpiScope dpi(r.nDpi);
        EXPECT_EQ(r.nInToolGroup, pm.GetDropDownButtonWidth(&inToolGroup)) << r.nDpi;
        EXPECT_EQ(r.nBarButton, pm.GetDropDownButtonWidth(&plain)) << r.nDpi;
        EXPECT_EQ(r.nOther, pm.GetDropDownButtonWidth(pWindow.get())) << r.nDpi;
        EXPECT_EQ(r.nOther, pm.GetDropDownButtonWidth(nullptr)) << r.nDpi;
        EXPECT_EQ(r.nBarButton, pm.GetSpinButtonWidth(&plain)) << r.nDpi;
        // A hidden bar button measures as any other owner.
        plain.Show(false);
        EXPECT_EQ(r.nOther, pm.GetDropDownButtonWidth(&plain)) << r.nDpi;
        plain.Show(true);
        // High contrast: the base's 15 for every owner.
        pm.m_bHighContrast = true;
        EXPECT_EQ(r.nOther, pm.GetDropDownButtonWidth(&inToolGroup)) << r.nDpi;
        EXPECT_EQ(r.nOther, pm.GetSpinButtonWidth(&plain)) << r.nDpi;
        pm.m_bHighContrast = false;
    }
}

TEST(OfficeQuerySlots, DraggedBarsUseDockMarkersUnderTheOfficeLooks)
{
    InstalledThemeScope restore;
    ASSERT_LT(CExtControlBar::g_nDockMarkerStyle, 0);
    struct Row { const char* strTheme; int nStyle; };
    const Row rows[] = { { "CExtPaintManagerOffice2010_R1", 1 },
                         { "CExtPaintManagerOffice2007_Black", 1 },
                         { "CExtPaintManagerOffice2003", 0 },
                         { "CExtPaintManagerXP", 0 } };
    for (const Row& r : rows) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(r.strTheme)));
        EXPECT_EQ(r.nStyle, CExtControlBar::QueryDockMarkerStyle()) << r.strTheme;
    }
}

TEST(OfficeQuerySlots, FirstReleaseThirdTextFontIsTheMenuFaceAt13Pixels)
{
    // Another skin keeps the base's three fonts; the first release changes only the third.
    ContrastManager<CExtPaintManagerOffice2007_R1> pm(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_Silver> other(false);
    auto fontOf = [](HFONT hFont) {
        LOGFONTA lf = {};
        EXPECT_EQ(int(sizeof(lf)), ::GetObjectA(hFont, sizeof(lf), &lf));
        return lf;
    };
    const LOGFONTA lfMenu = fontOf(pm.m_hFontMenu);
    const LOGFONTA lfThird = fontOf(pm.GetTextFont(2));
    EXPECT_EQ(-13, lfThird.lfHeight);
    EXPECT_EQ(0, lfThird.lfWidth);
    EXPECT_STREQ(lfMenu.lfFaceName, lfThird.lfFaceName);
    EXPECT_EQ(lfMenu.lfWeight, lfThird.lfWeight);
    EXPECT_EQ(lfMenu.lfCharSet, lfThird.lfCharSet);
    EXPECT_EQ(lfMenu.lfQuality, lfThird.lfQuality);
    for (int nFont : { 0, 1 }) {
        const LOGFONTA lfOwn = fontOf(pm.GetTextFont(nFont)), lfBase = fontOf(other.GetTextFont(nFont));
        EXPECT_EQ(lfBase.lfHeight, lfOwn.lfHeight) << nFont;
        EXPECT_STREQ(lfBase.lfFaceName, lfOwn.lfFaceName) << nFont;
    }

    // In high contrast the third font stays the base's too.
    pm.m_bHighContrast = true;
    pm.RecreateFonts();
    const LOGFONTA lfHigh = fontOf(pm.GetTextFont(2)), lfBase = fontOf(other.GetTextFont(2));
    EXPECT_EQ(lfBase.lfHeight, lfHigh.lfHeight);
    EXPECT_STREQ(lfBase.lfFaceName, lfHigh.lfFaceName);
}
