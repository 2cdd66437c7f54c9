// The Office 2007 and Office 2010 theme classes: created by class name, installed in the
// holder, their name ids, kinds and class records; building one theme object never
// changes another.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>
#include <string>

TEST(OfficeThemeClasses, Office2007ClassesByNameInstallAndAnswerTheirIds)
{
    InstalledThemeScope restore;
    struct Row { const char* strClass; UINT nNameId; const char* strBase; };
    const Row rows[] = {
        { "CExtPaintManagerOffice2007_R1", 29757, "CExtPaintManagerOffice2007_Impl" },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", 29758, "CExtPaintManagerOffice2007_Impl" },
        { "CExtPaintManagerOffice2007_R2_Obsidian", 29759, "CExtPaintManagerOffice2007_Impl" },
        { "CExtPaintManagerOffice2007_R2_Silver", 29760, "CExtPaintManagerOffice2007_Impl" },
        { "CExtPaintManagerOffice2007_R3_LunaBlue", 29761, "CExtPaintManagerOffice2007_R2_LunaBlue" },
        { "CExtPaintManagerOffice2007_R3_Obsidian", 29762, "CExtPaintManagerOffice2007_R2_Obsidian" },
        { "CExtPaintManagerOffice2007_R3_Silver", 29763, "CExtPaintManagerOffice2007_R2_Silver" },
        { "CExtPaintManagerOffice2007_Blue", 29761, "CExtPaintManagerOffice2007_R3_LunaBlue" },
        { "CExtPaintManagerOffice2007_Black", 29762, "CExtPaintManagerOffice2007_R3_Obsidian" },
        { "CExtPaintManagerOffice2007_Silver", 29763, "CExtPaintManagerOffice2007_R3_Silver" },
    };
    for (const Row& r : rows) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(r.strClass);
        ASSERT_NE(pClass, nullptr) << r.strClass;
        ASSERT_NE(pClass->m_pBaseClass, nullptr);
        EXPECT_STREQ(r.strBase, pClass->m_pBaseClass->m_lpszClassName);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass)) << r.strClass;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        ASSERT_NE(pPM, nullptr);
        EXPECT_STREQ(r.strClass, pPM->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(r.nNameId, pPM->GetThemeNameResId()) << r.strClass;
        EXPECT_EQ(0, pPM->m_nThemeVariant) << r.strClass;
        // The tool-box group text: bold Arial.
        auto* p2007 = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(pPM);
        ASSERT_NE(p2007, nullptr) << r.strClass;
        EXPECT_STREQ("Arial", static_cast<LPCTSTR>(p2007->m_strToolBoxFontFace)) << r.strClass;
        EXPECT_TRUE(p2007->m_bToolBoxFontBold) << r.strClass;
    }
    // The implementation itself is abstract to the switcher (no dynamic creation).
    CRuntimeClass* pImpl = CRuntimeClass::FromName("CExtPaintManagerOffice2007_Impl");
    ASSERT_NE(pImpl, nullptr);
    EXPECT_STREQ("CExtPaintManagerOffice2003", pImpl->m_pBaseClass->m_lpszClassName);
    EXPECT_EQ(nullptr, pImpl->m_pfnCreateObject);
    // It keeps the name id of the Office 2003 look it derives from.
    CExtPaintManagerOffice2007_Impl impl;
    EXPECT_EQ(29752u, impl.GetThemeNameResId());
}

TEST(OfficeThemeClasses, Office2010FamilyByNameWithKindsAndTheDefaultTheme)
{
    InstalledThemeScope restore;
    // The family's class record names its C++ base, so questions about the look (dock
    // markers, animations) see the Office 2007 implementation under every family theme.
    CRuntimeClass* pImpl = CRuntimeClass::FromName("CExtPaintManagerOffice2010_Impl");
    ASSERT_NE(pImpl, nullptr);
    EXPECT_STREQ("CExtPaintManagerOffice2007_Impl", pImpl->m_pBaseClass->m_lpszClassName);

    int nClasses = 0;
    for (const OfficeThemeRow& r : g_arrOffice2010Themes) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(r.strClass);
        ASSERT_NE(pClass, nullptr) << r.strClass;
        EXPECT_STREQ("CExtPaintManagerOffice2010_Impl", pClass->m_pBaseClass->m_lpszClassName);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass)) << r.strClass;
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2010_Impl*>(
            g_PaintManagerHolder.GetCurrentPaintManager());
        ASSERT_NE(pPM, nullptr) << r.strClass;
        EXPECT_TRUE(pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)));
        EXPECT_EQ(r.nNameId, pPM->GetThemeNameResId()) << r.strClass;
        EXPECT_EQ(r.nKind, pPM->GetThemeKind()) << r.strClass;
        // The tool-box group text keeps the system's face and normal weight.
        EXPECT_TRUE(pPM->m_strToolBoxFontFace.IsEmpty()) << r.strClass;
        EXPECT_FALSE(pPM->m_bToolBoxFontBold) << r.strClass;
        ++nClasses;
    }
    EXPECT_EQ(33, nClasses);
}

TEST(OfficeThemeClasses, KindsOfTheIssueList)
{
    struct Row { UINT nNameId; int nKind; };
    const Row rows[] = { { 29764, 0 }, { 29767, 3 }, { 29774, 6 }, { 29799, 24 },
                         { 29797, 25 }, { 29798, 26 }, { 29800, 32 }, { 29768, 0 },
                         { 12345, 0 } };
    for (const Row& r : rows)
        EXPECT_EQ(r.nKind, CExtPaintManagerOffice2010_Impl::ThemeKindOfNameId(r.nNameId))
            << r.nNameId;
}

TEST(OfficeThemeClasses, BuildingAThemeChangesOnlyItsOwnKind)
{
    InstalledThemeScope restore;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2010_R1));
    CExtPaintManager* pInstalled = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_EQ(0, pInstalled->m_nThemeVariant);

    // Another theme built beside it (as a switcher's preview would) keeps to itself.
    {
        CExtPaintManager_Photoshop photoshop;
        EXPECT_EQ(32, photoshop.GetThemeKind());
        CExtPaintManagerWindows10 windows10;
        EXPECT_EQ(6, windows10.GetThemeKind());
        EXPECT_EQ(0, pInstalled->m_nThemeVariant);
        EXPECT_EQ(g_PaintManagerHolder.GetCurrentPaintManager(), pInstalled);
    }
    EXPECT_EQ(0, pInstalled->m_nThemeVariant);

    // A theme of another kind over a Black installed: the installed one stays kind 3.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2010_R2_Black));
    CExtPaintManager* pBlack = g_PaintManagerHolder.GetCurrentPaintManager();
    {
        CExtPaintManagerOffice2010_R1 white;
        EXPECT_EQ(0, white.GetThemeKind());
    }
    EXPECT_EQ(3, pBlack->m_nThemeVariant);
}

TEST(OfficeThemeClasses, FrameBorderSizesPerKind)
{
    // 8 pixels at 96 DPI (6 for Windows 10), scaled by the horizontal DPI for the sides and
    // the vertical one for the bottom, rounded half away from zero.
    struct Row { int nDpiX, nDpiY; int nWhiteX, nWhiteY, nWin10X, nWin10Y; };
    const Row rows[] = {
        { 96, 96, 8, 8, 6, 6 },
        { 120, 144, 10, 12, 8, 9 },
        { 144, 120, 12, 10, 9, 8 },
    };
    for (const Row& r : rows) {
        HolderDpiScope dpi(r.nDpiX, r.nDpiY);
        CExtPaintManagerOffice2010_R1 white;
        EXPECT_EQ(r.nWhiteX, white.m_rcFrameMarginsActive.left) << r.nDpiX;
        EXPECT_EQ(r.nWhiteY, white.m_rcFrameMarginsActive.bottom) << r.nDpiY;
        if (r.nDpiY == 96)
            EXPECT_EQ(4, white.m_rcFrameMarginsActive.top);
        CExtPaintManagerWindows10 windows10;
        EXPECT_EQ(r.nWin10X, windows10.m_rcFrameMarginsActive.left) << r.nDpiX;
        EXPECT_EQ(r.nWin10Y, windows10.m_rcFrameMarginsActive.bottom) << r.nDpiY;
    }
}
