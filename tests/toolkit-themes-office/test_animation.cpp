// How the Office themes animate controls: the record per control class and state, under
// the theme installed in the holder; nothing animates in high contrast or on a system
// before Windows 2000.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ThemesOfficeTestSupport.h"
#include "ThemeTestSupport.h"
#include "HolderOsScope.h"

#include "CExtRibbonButtonGroup.h"
#include "CExtRibbonButtonToolGroup.h"
#include "CExtRibbonPage.h"

#include <memory>
#include <string>

namespace {

// The class is looked up by name among those registered with MFC, so an unknown name gives an
// empty pointer instead of a crash; callers assert on it before use. Only the C++ object is built
// here, with no window created for it, and the returned pointer owns it.
std::unique_ptr<CObject> CreateAnimation(const char* strClass)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    return std::unique_ptr<CObject>(pClass != nullptr ? pClass->CreateObject() : nullptr);
}

// Steps and step time joined into one string, so one comparison checks both: 7 steps of time 40
// give "7x40". A missing record gives "null", which keeps it apart from "0x0", a record that
// exists but does not animate.
std::string Record(const CExtAnimationParameters* p)
{
    if (p == nullptr)
        return "null";
    return std::to_string(p->GetStepCount()) + "x" + std::to_string(p->GetStepTime());
}

} // namespace

// Each theme is installed in turn and asked for the record of the same five classes; the answer
// must be equal in states 0, 1 and 2.
TEST(OfficeAnimation, WindowControlsByClass)
{
    // Declared before the system version scope and therefore destroyed after it: the earlier theme
    // is installed again once that scope has ended.
    InstalledThemeScope restore;
    HolderOsScope os(6, 1, 2);
    struct Row { const char* strClass; const char* strExpected; };
    const Row rows[] = {
        { "CExtButton", "7x40" },
        { "CExtDatePickerWnd", "6x40" },
        { "CExtDurationWnd", "6x40" },
        { "CExtPopupMenuWnd", "0x0" },
        { "CExtBarButton", "0x0" },
    };
    for (const char* strTheme : { "CExtPaintManagerOffice2007_R2_LunaBlue",
                                  "CExtPaintManagerOffice2010_R1",
                                  "CExtPaintManagerOffice2007_Black" }) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(
            CRuntimeClass::FromName(strTheme)));
        // Fetched anew after each installation, because the holder deletes the theme it replaces
        // and an older pointer would dangle.
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        for (const Row& r : rows) {
            std::unique_ptr<CObject> pObject = CreateAnimation(r.strClass);
            ASSERT_NE(pObject, nullptr) << r.strClass;
            for (int nState : { 0, 1, 2 })
                EXPECT_EQ(r.strExpected, Record(pPM->GetAnimationParameters(nState, pObject.get())))
                    << strTheme << " " << r.strClass << " state " << nState;
        }
        // Without an object the theme must still hand out a record, one of zero steps, and not a
        // null pointer, which would read "null" here.
        EXPECT_EQ("0x0", Record(pPM->GetAnimationParameters(1, nullptr))) << strTheme;
    }
}

// The themes here are local objects that never enter the holder, so no installed theme has to be
// put back.
TEST(OfficeAnimation, NoneInHighContrastOrBeforeWindows2000)
{
    std::unique_ptr<CObject> pButton = CreateAnimation("CExtButton");
    ASSERT_NE(pButton, nullptr);
    {
        // Version 5.0 on the NT platform is Windows 2000 itself, the lowest version that still
        // animates.
        HolderOsScope os(5, 0, 2);
        ContrastManager<CExtPaintManagerOffice2010_R1> pm(false);
        EXPECT_EQ("7x40", Record(pm.GetAnimationParameters(1, pButton.get())));
        pm.m_bHighContrast = true;
        EXPECT_EQ("0x0", Record(pm.GetAnimationParameters(1, pButton.get())));
        // Leaving high contrast animates again without a new theme.
        pm.m_bHighContrast = false;
        EXPECT_EQ("7x40", Record(pm.GetAnimationParameters(1, pButton.get())));
    }
    struct Row { DWORD dwMajor, dwMinor, dwPlatform; };
    // Windows NT 4.0, 98, Me and NT 3.51. The minor numbers 10, 90 and 51 are there to show that a
    // high minor version does not make up for a major version below 5.
    const Row olds[] = { { 4, 0, 2 }, { 4, 10, 1 }, { 4, 90, 1 }, { 3, 51, 2 } };
    std::unique_ptr<CObject> pPicker = CreateAnimation("CExtDatePickerWnd");
    // Built once, before any of the version scopes below, and used under all of them. It has to
    // answer "0x0" in the loop and "6x40" afterwards, so the version must count at the time of the
    // call, not at construction.
    ContrastManager<CExtPaintManagerOffice2007_R1> pm(false);
    for (const Row& r : olds) {
        HolderOsScope os(r.dwMajor, r.dwMinor, r.dwPlatform);
        EXPECT_EQ("0x0", Record(pm.GetAnimationParameters(1, pButton.get())))
            << r.dwMajor << "." << r.dwMinor;
        EXPECT_EQ("0x0", Record(pm.GetAnimationParameters(1, pPicker.get())));
    }
    HolderOsScope os(10, 0, 2);
    EXPECT_EQ("6x40", Record(pm.GetAnimationParameters(0, pPicker.get())));
}

// Every button is put on one ribbon page and checked in three states under five themes, then taken
// off the page and checked again.
TEST(OfficeAnimation, RibbonPageButtonsByKindStateAndParent)
{
    InstalledThemeScope restore;
    HolderOsScope os(6, 1, 2);
    // Declared ahead of the buttons so that it outlives them; they are given a pointer to it
    // further down.
    CExtRibbonPage page;
    // Parts of other buttons through the buttons' own parent links.
    CExtRibbonButtonToolGroup toolGroup;
    CExtRibbonButtonGroup otherParent;
    CExtRibbonButtonGroup groupAlone, groupInGroup;
    CExtRibbonButton plain, inToolGroup, inGroup;
    groupInGroup.SetParentButton(&otherParent);
    inToolGroup.SetParentButton(&toolGroup);
    inGroup.SetParentButton(&otherParent);
    std::unique_ptr<CObject> pLauncher = CreateAnimation("CExtRibbonButtonDialogLauncher");
    std::unique_ptr<CObject> pTabPage = CreateAnimation("CExtRibbonButtonTabPage");
    std::unique_ptr<CObject> pFile = CreateAnimation("CExtRibbonButtonFile");
    std::unique_ptr<CObject> pExpand = CreateAnimation("CExtRibbonButtonQuickAccessContentExpand");
    ASSERT_TRUE(pLauncher && pTabPage && pFile && pExpand);

    // The expected strings are those of a theme that animates parts of other buttons; pButton does
    // not own its object.
    struct Row
    {
        CObject* pButton;
        const char* strName;
        const char* strState0;   // state 0, 1, 2
        const char* strState1;
        const char* strState2;
        // Under the later editions a button that is part of another one does not fade.
        bool bParentDependent;
    };
    // The two parent kinds differ in state 0 only: a button in a tool group has "5x40" there, one
    // in a plain group "0x0". A group inside a group stays at "0x0" under all the themes, so its
    // row is not marked as parent-dependent.
    const Row rows[] = {
        { &groupAlone, "group", "5x40", "5x40", "5x40", false },
        { &groupInGroup, "group in group", "0x0", "0x0", "0x0", false },
        { pTabPage.get(), "tab page", "0x0", "7x40", "7x40", false },
        { pLauncher.get(), "launcher", "0x0", "0x0", "5x40", false },
        { &plain, "plain", "0x0", "5x40", "5x40", false },
        { &inToolGroup, "in tool group", "5x40", "5x40", "5x40", true },
        { &inGroup, "in group", "0x0", "5x40", "5x40", true },
        { pFile.get(), "file", "5x40", "5x40", "5x40", false },
        { pExpand.get(), "expand", "5x40", "5x40", "5x40", false },
    };
    // The cast result is used unchecked, so an object added to the table must derive from
    // CExtBarButton.
    for (const Row& r : rows)
        dynamic_cast<CExtBarButton*>(r.pButton)->SetBar(&page);

    // Office 2007 R2 animates parts of other buttons; R3, its aliases and the Office 2010
    // family do not.
    struct Theme { const char* strClass; bool bPartsAnimate; };
    const Theme themes[] = { { "CExtPaintManagerOffice2007_R2_Silver", true },
                             { "CExtPaintManagerOffice2007_R1", true },
                             { "CExtPaintManagerOffice2007_R3_LunaBlue", false },
                             { "CExtPaintManagerOffice2007_Silver", false },
                             { "CExtPaintManagerOffice2010_R2_Black", false } };
    for (const Theme& t : themes) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(t.strClass)));
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        for (const Row& r : rows) {
            const char* arrExpected[] = { r.strState0, r.strState1, r.strState2 };
            for (int nState = 0; nState < 3; ++nState) {
                // For "in group" in state 1 this gives "5x40" under
                // CExtPaintManagerOffice2007_R2_Silver and "0x0" under
                // CExtPaintManagerOffice2007_R3_LunaBlue; "plain" keeps "5x40" under both.
                const std::string strExpected =
                    r.bParentDependent && !t.bPartsAnimate ? "0x0" : arrExpected[nState];
                EXPECT_EQ(strExpected, Record(pPM->GetAnimationParameters(nState, r.pButton)))
                    << t.strClass << " " << r.strName << " state " << nState;
            }
        }
    }

    // Off a ribbon page the same buttons do not animate.
    for (const Row& r : rows)
        dynamic_cast<CExtBarButton*>(r.pButton)->SetBar(nullptr);
    // The loop leaves an Office 2010 theme installed, under which the parent-dependent rows are
    // "0x0" even on a page. An Office 2007 R2 theme is needed for their "0x0" below to come from
    // the missing page.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(
        CRuntimeClass::FromName("CExtPaintManagerOffice2007_R2_LunaBlue")));
    // State 1 is the telling one: on a page, seven of the nine rows animate in it.
    for (const Row& r : rows)
        EXPECT_EQ("0x0", Record(g_PaintManagerHolder.GetCurrentPaintManager()
                                    ->GetAnimationParameters(1, r.pButton)))
            << r.strName;
}
