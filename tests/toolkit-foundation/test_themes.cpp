// The theme classes: created by class name, kind of paint manager, display-name ids.
#include <gtest/gtest.h>
#include "ExtPaintManager.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"

#include <string>

// Checks the paint-manager classes against fixed tables: what the MFC class registry holds for a
// theme, what the older themes answer about their look, and which colour-transform variant a theme
// id selects. The first two tests create their table's objects through the runtime class, the way
// a theme is built from its name. The colour tests use one base-class object instead, because
// BuildColorTransformRecords takes the theme id as an argument. The last test changes the DPI and
// option bits of g_PaintManagerHolder, which is process-wide state, so a scope object puts them
// back when the test ends.
TEST(ThemeClassRegistry, CreatedByNameWithTheirNameIds)
{
    // The base is the direct parent, not just some ancestor, so moving a class within the
    // hierarchy fails its row. The id is compared only where creatable is true, since an object is
    // needed to ask for it.
    struct Row { const char* name; const char* base; bool creatable; UINT id; };
    // Ids need not be unique: CExtPaintManagerOffice2007_Blue answers 29761, the same as its
    // parent CExtPaintManagerOffice2007_R3_LunaBlue, and the Black and Silver classes repeat their
    // parents' ids in the same way.
    const Row rows[] = {
        { "CExtPaintManager", "CObject", true, 29750 },
        { "CExtPaintManagerXP", "CExtPaintManager", true, 29751 },
        { "CExtPaintManagerNativeXP", "CExtPaintManager", true, 29756 },
        { "CExtPaintManagerOffice2003", "CExtPaintManagerXP", true, 29752 },
        { "CExtPaintManagerOffice2003NoThemes", "CExtPaintManagerOffice2003", true, 29753 },
        { "CExtPaintManagerStudio2005", "CExtPaintManagerOffice2003", true, 29754 },
        { "CExtPaintManagerStudio2008", "CExtPaintManagerStudio2005", true, 29755 },
        { "CExtPaintManagerStudio2010", "CExtPaintManagerStudio2005", true, 29768 },
        { "CExtPaintManagerOffice2007_Impl", "CExtPaintManagerOffice2003", false, 29752 },
        { "CExtPaintManagerOffice2007_R1", "CExtPaintManagerOffice2007_Impl", true, 29757 },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", "CExtPaintManagerOffice2007_Impl", true, 29758 },
        { "CExtPaintManagerOffice2007_R2_Obsidian", "CExtPaintManagerOffice2007_Impl", true, 29759 },
        { "CExtPaintManagerOffice2007_R2_Silver", "CExtPaintManagerOffice2007_Impl", true, 29760 },
        { "CExtPaintManagerOffice2007_R3_LunaBlue", "CExtPaintManagerOffice2007_R2_LunaBlue", true, 29761 },
        { "CExtPaintManagerOffice2007_R3_Obsidian", "CExtPaintManagerOffice2007_R2_Obsidian", true, 29762 },
        { "CExtPaintManagerOffice2007_R3_Silver", "CExtPaintManagerOffice2007_R2_Silver", true, 29763 },
        { "CExtPaintManagerOffice2007_Blue", "CExtPaintManagerOffice2007_R3_LunaBlue", true, 29761 },
        { "CExtPaintManagerOffice2007_Black", "CExtPaintManagerOffice2007_R3_Obsidian", true, 29762 },
        { "CExtPaintManagerOffice2007_Silver", "CExtPaintManagerOffice2007_R3_Silver", true, 29763 },
        { "CExtPaintManagerOffice2010_Impl", "CExtPaintManagerOffice2007_Impl", false, 29752 },
        { "CExtPaintManagerOffice2010_R1", "CExtPaintManagerOffice2010_Impl", true, 29764 },
        { "CExtPaintManagerOffice2010_R2_Blue", "CExtPaintManagerOffice2010_Impl", true, 29765 },
        { "CExtPaintManagerOffice2010_R2_Silver", "CExtPaintManagerOffice2010_Impl", true, 29766 },
        { "CExtPaintManagerOffice2010_R2_Black", "CExtPaintManagerOffice2010_Impl", true, 29767 },
        { "CExtPaintManagerOffice2013_AsureDarkGrey", "CExtPaintManagerOffice2010_Impl", true, 29775 },
        { "CExtPaintManagerOffice2013_AsureLightGrey", "CExtPaintManagerOffice2010_Impl", true, 29776 },
        { "CExtPaintManagerOffice2013_AsureWhite", "CExtPaintManagerOffice2010_Impl", true, 29777 },
        { "CExtPaintManagerOffice2013_GreenDarkGrey", "CExtPaintManagerOffice2010_Impl", true, 29778 },
        { "CExtPaintManagerOffice2013_GreenLightGrey", "CExtPaintManagerOffice2010_Impl", true, 29779 },
        { "CExtPaintManagerOffice2013_GreenWhite", "CExtPaintManagerOffice2010_Impl", true, 29780 },
        { "CExtPaintManagerOffice2013_OrangeDarkGrey", "CExtPaintManagerOffice2010_Impl", true, 29781 },
        { "CExtPaintManagerOffice2013_OrangeLightGrey", "CExtPaintManagerOffice2010_Impl", true, 29782 },
        { "CExtPaintManagerOffice2013_OrangeWhite", "CExtPaintManagerOffice2010_Impl", true, 29783 },
        { "CExtPaintManagerOffice2013_RedDarkGrey", "CExtPaintManagerOffice2010_Impl", true, 29784 },
        { "CExtPaintManagerOffice2013_RedLightGrey", "CExtPaintManagerOffice2010_Impl", true, 29785 },
        { "CExtPaintManagerOffice2013_RedWhite", "CExtPaintManagerOffice2010_Impl", true, 29786 },
        { "CExtPaintManagerStudio2012", "CExtPaintManagerOffice2010_Impl", true, 29787 },
        { "CExtPaintManagerStudio2013", "CExtPaintManagerOffice2010_Impl", true, 29788 },
        { "CExtPaintManagerStudioBlue2015", "CExtPaintManagerOffice2010_Impl", true, 29791 },
        { "CExtPaintManagerStudioDark2015", "CExtPaintManagerOffice2010_Impl", true, 29790 },
        { "CExtPaintManagerStudioLight2015", "CExtPaintManagerOffice2010_Impl", true, 29789 },
        { "CExtPaintManagerWindows10", "CExtPaintManagerOffice2010_Impl", true, 29774 },
        { "CExtPaintManagerWindows7", "CExtPaintManagerOffice2010_Impl", true, 29772 },
        { "CExtPaintManagerWindows8", "CExtPaintManagerOffice2010_Impl", true, 29773 },
        { "CExtPaintManager_Photoshop", "CExtPaintManagerOffice2010_Impl", true, 29800 },
        { "CExtPaintManager_ZidiZAZ_BBlue", "CExtPaintManagerOffice2010_Impl", true, 29795 },
        { "CExtPaintManager_ZidiZAZ_Black", "CExtPaintManagerOffice2010_Impl", true, 29792 },
        { "CExtPaintManager_ZidiZAZ_Gold", "CExtPaintManagerOffice2010_Impl", true, 29797 },
        { "CExtPaintManager_ZidiZAZ_Grey", "CExtPaintManagerOffice2010_Impl", true, 29793 },
        { "CExtPaintManager_ZidiZAZ_Silver", "CExtPaintManagerOffice2010_Impl", true, 29794 },
        { "CExtPaintManager_ZidiZAZ_SkyBlue", "CExtPaintManagerOffice2010_Impl", true, 29796 },
        { "CExtPaintManager_ZidiZAZ_SteelBlue", "CExtPaintManagerOffice2010_Impl", true, 29799 },
        { "CExtPaintManager_ZidiZAZ_White", "CExtPaintManagerOffice2010_Impl", true, 29798 },
    };
    for (const Row& r : rows) {
        // Adds the class name to any failure in this pass of the loop, including the fatal ones
        // that end the test.
        SCOPED_TRACE(r.name);
        // The lookup goes by the registered name string, so a renamed class, or one that is not
        // linked in, gives null here.
        CRuntimeClass* pClass = CRuntimeClass::FromName(r.name);
        ASSERT_NE(nullptr, pClass);
        EXPECT_STREQ(r.name, pClass->m_lpszClassName);
        ASSERT_NE(nullptr, pClass->m_pBaseClass);
        EXPECT_STREQ(r.base, pClass->m_pBaseClass->m_lpszClassName);
        // IsDerivedFrom also accepts the class itself, which is why the CExtPaintManager row
        // passes although its base is CObject.
        EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CExtPaintManager)));
        // Creates by name once more instead of through pClass, so the path from text to object is
        // covered in full.
        CObject* pObject = CRuntimeClass::CreateObject(r.name);
        if (!r.creatable) {
            EXPECT_EQ(nullptr, pObject);
            // MFC gives the schema 0xFFFF to classes declared without serialization, so this
            // separates the _Impl bases from the serializable themes below.
            EXPECT_EQ(0xFFFFu, pClass->m_wSchema);
            // The expectation above does not stop the test, so an object created against the table
            // is still released; deleting null does nothing.
            delete pObject;
            continue;
        }
        // The schema number is 1 with the versionable flag set in the same field. Archives store
        // the schema, so changing it affects data already written.
        EXPECT_EQ(VERSIONABLE_SCHEMA | 1u, pClass->m_wSchema);
        ASSERT_NE(nullptr, pObject);
        EXPECT_EQ(pClass, pObject->GetRuntimeClass());
        // Must hold before the static_cast below, which does no check of its own.
        ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)));
        EXPECT_EQ(r.id, static_cast<CExtPaintManager*>(pObject)->GetThemeNameResId());
        delete pObject;
    }
}

TEST(ThemeClassRegistry, ClassicThemeAnswers)
{
    // The expected style code, flat-look option, menu gutter offset and dock marker style of one
    // class; all but Studio 2008 answer -1 for the gutter.
    struct Row { CRuntimeClass* pClass; int style; bool flat; int gutter; int marker; };
    // Studio 2008 shows its own markers on a true-colour screen of Windows 2000 or later.
    const int nStudio2008Marker =
        (g_PaintManagerHolder.IsWin2000OrLater() && GetScreenColorDepth() >= 24) ? 4 : 1;
    const Row rows[] = {
        { RUNTIME_CLASS(CExtPaintManager), 6, false, -1, 0 },
        { RUNTIME_CLASS(CExtPaintManagerNativeXP), 6, false, -1, 0 },
        { RUNTIME_CLASS(CExtPaintManagerXP), 1, true, -1, 0 },
        { RUNTIME_CLASS(CExtPaintManagerOffice2003), 1, false, -1, 0 },
        { RUNTIME_CLASS(CExtPaintManagerStudio2005), 1, false, -1, 1 },
        { RUNTIME_CLASS(CExtPaintManagerStudio2008), 1, false, 28, nStudio2008Marker },
    };
    for (const Row& r : rows) {
        // CreateObject returns a CObject pointer. The cast keeps a null result null, so testing it
        // on the next line is early enough.
        CExtPaintManager* pm = static_cast<CExtPaintManager*>(r.pClass->CreateObject());
        ASSERT_NE(nullptr, pm);
        EXPECT_EQ(r.style, pm->GetStyleCode()) << r.pClass->m_lpszClassName;
        // The flat-look answers in the table are meant for a desktop without high contrast, so the
        // test stops here when that mode is on.
        ASSERT_FALSE(pm->IsHighContrastMode());
        EXPECT_EQ(r.flat, pm->IsFlatLookOption()) << r.pClass->m_lpszClassName;
        EXPECT_EQ(r.gutter, pm->GetMenuGutterOffset()) << r.pClass->m_lpszClassName;
        EXPECT_EQ(r.marker, pm->GetDockMarkerStyle()) << r.pClass->m_lpszClassName;
        delete pm;
    }
    // Built directly on the stack, because this answer does not depend on how the object was
    // created.
    CExtPaintManagerOffice2003NoThemes noThemes;
    EXPECT_FALSE(noThemes.IsThemedColorSchemeActive());
}

TEST(ThemeClassRegistry, ColourTransformVariants)
{
    CExtPaintManager pm;
    // The call takes the third chain before the first and second: c3, c1, c2. The three share one
    // type, so the compiler does not notice a swapped order.
    EXT_COLOR_TRANSFORM_CHAIN c1, c2, c3;
    // not a listed theme: variant 0, empty chains
    EXPECT_EQ(0, pm.BuildColorTransformRecords(29751, c3, c1, c2));
    EXPECT_EQ(0, c1.m_arrSteps[0].m_nMode);
    EXPECT_EQ(0, c3.m_arrSteps[0].m_nMode);
    // Pairs of theme id and variant, mostly the ends of runs. From 29775 to 29786 the variant
    // rises with the id, 7 + 11 = 18, but 29798 gives 26 while 29799 gives 24, so a variant cannot
    // be computed from the id by one offset.
    const UINT ids[][2] = { { 29765, 1 }, { 29767, 3 }, { 29772, 4 }, { 29774, 6 }, { 29775, 7 },
                            { 29786, 18 }, { 29792, 19 }, { 29799, 24 }, { 29798, 26 },
                            { 29787, 27 }, { 29791, 31 }, { 29800, 32 } };
    for (const auto& id : ids)
        EXPECT_EQ(static_cast<int>(id[1]), pm.BuildColorTransformRecords(id[0], c3, c1, c2)) << id[0];

    // Fatal on a mismatch, since the fields read below belong to variant 7. The chains still hold
    // what the loop's last id left in them.
    ASSERT_EQ(7, pm.BuildColorTransformRecords(29775, c3, c1, c2));
    EXPECT_EQ(2, c1.m_arrSteps[0].m_nMode);
    EXPECT_EQ(151, c1.m_arrSteps[0].m_nParam1);
    EXPECT_DOUBLE_EQ(20.0, c1.m_arrSteps[0].m_lfParam4);
    EXPECT_EQ(5, c2.m_arrSteps[0].m_nParam8);
    EXPECT_EQ(1, c3.m_arrSteps[0].m_nMode);
    EXPECT_EQ(-15, c3.m_arrSteps[0].m_nParam6);
    EXPECT_EQ(-72, c3.m_arrSteps[0].m_nParam8);
    EXPECT_EQ(0, c3.m_arrSteps[1].m_nMode);

    ASSERT_EQ(4, pm.BuildColorTransformRecords(29772, c3, c1, c2));
    // The call before this one left mode 2 in this step, so a 0 shows that the chain was cleared
    // and not just left unfilled.
    EXPECT_EQ(0, c1.m_arrSteps[0].m_nMode);
    EXPECT_EQ(3, c3.m_arrSteps[0].m_nMode);
    EXPECT_DOUBLE_EQ(5.0, c3.m_arrSteps[0].m_lfParam5);
    EXPECT_EQ(-20, c3.m_arrSteps[0].m_nParam8);

    // chains apply step by step: a mode-2 step turns a colour in its hue window grey
    EXT_COLOR_TRANSFORM_CHAIN chain = {};
    // The step sits at index 1 behind a zeroed step 0, so an empty step must be passed over and
    // must not end the chain. The window is 51 / 255 = 0.2.
    chain.m_arrSteps[1] = { 2, 0, 0, 0, 51.0, 0.0, 0, 0, 0 };   // centre 0, window 0.2
    // Red has hue 0 and lies at the centre of the window. The grey is the mean of its channels:
    // (255 + 0 + 0) / 3 = 85.
    EXPECT_EQ(RGB(85, 85, 85), CExtPaintManager::ApplyColorTransformChain(RGB(255, 0, 0), chain));
    // Blue has a hue of two thirds, a third of the circle away from 0 and so outside the 0.2
    // window; it comes back unchanged.
    EXPECT_EQ(RGB(0, 0, 255), CExtPaintManager::ApplyColorTransformChain(RGB(0, 0, 255), chain));
}

namespace {

// The screen DPI and the scaling switches of the holder, put back when the scope ends.
struct ScreenDpiScope
{
    // The old values are read in the initializer list, before the body overwrites them.
    ScreenDpiScope(int x, int y)
        : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY),
          m_options(g_PaintManagerHolder.m_dwOptions)
    {
        g_PaintManagerHolder.SetScreenDpi(x, y);
        g_PaintManagerHolder.m_dwOptions = 0x0F;
    }
    // Also runs when a fatal assertion leaves the test early, so later tests don't inherit the
    // changed DPI.
    ~ScreenDpiScope()
    {
        g_PaintManagerHolder.SetScreenDpi(m_x, m_y);
        g_PaintManagerHolder.m_dwOptions = m_options;
    }
    int m_x, m_y;
    DWORD m_options;
};

// Expected values of one step, in the field order of EXT_COLOR_TRANSFORM_STEP, so a table row can
// be compared with it number by number.
struct StepRow
{
    int mode, p1, p2, p3;
    double lf4, lf5;
    int p6, p7, p8;
};

// Compares one filled chain with its expected first step. The checks are non-fatal, so one run
// reports each field that differs, labelled with the theme id and the chain.
void ExpectStep(const StepRow& expected, const EXT_COLOR_TRANSFORM_CHAIN& chain, const char* what)
{
    const EXT_COLOR_TRANSFORM_STEP& s = chain.m_arrSteps[0];
    EXPECT_EQ(expected.mode, s.m_nMode) << what;
    EXPECT_EQ(expected.p1, s.m_nParam1) << what;
    EXPECT_EQ(expected.p2, s.m_nParam2) << what;
    EXPECT_EQ(expected.p3, s.m_nParam3) << what;
    EXPECT_DOUBLE_EQ(expected.lf4, s.m_lfParam4) << what;
    EXPECT_DOUBLE_EQ(expected.lf5, s.m_lfParam5) << what;
    EXPECT_EQ(expected.p6, s.m_nParam6) << what;
    EXPECT_EQ(expected.p7, s.m_nParam7) << what;
    EXPECT_EQ(expected.p8, s.m_nParam8) << what;
    // only the first step of a chain is ever filled
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(0, chain.m_arrSteps[i].m_nMode) << what << " step " << i;
}

} // namespace

TEST(ThemeClassRegistry, ColourTransformChainsOfEachTellingVariant)
{
    // At 144 dpi the two scaled metrics tell 8 (12) from 6 (9); the vertical axis at 120 dpi
    // shows that each metric follows its own axis.
    ScreenDpiScope dpi(144, 120);
    const StepRow empty = { 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0 };
    // Shared by the first and second chains of variants 7, 10, 13 and 16. Those themes differ in
    // the last three parameters of the third chain.
    const StepRow grey = { 2, 151, 0, 0, 20.0, 0.0, -2, -2, 5 };
    struct Row
    {
        UINT id;
        int variant;
        StepRow first, second, third;
        // The base size scaled by DPI / 96. Horizontally 8 * 144 / 96 = 12 and 6 * 144 / 96 = 9;
        // vertically 8 * 120 / 96 = 10 and 6 * 120 / 96 = 7.5, rounded up to 8.
        int metricH, metricV;
    };
    // Variants 0 to 3 have three empty chains, so the returned number is what tells them apart.
    // Variant 6 is the one row with the smaller metrics.
    const Row rows[] = {
        { 29751, 0, empty, empty, empty, 12, 10 },
        { 29765, 1, empty, empty, empty, 12, 10 },
        { 29766, 2, empty, empty, empty, 12, 10 },
        { 29767, 3, empty, empty, empty, 12, 10 },
        { 29772, 4, empty, empty, { 3, 0, 0, 0, 0.0, 5.0, 0, 0, -20 }, 12, 10 },
        { 29774, 6, { 1, 0, 0, 0, 0.0, 0.0, -151, -132, 10 },
          { 1, 0, 0, 0, 0.0, 0.0, -151, -132, 0 }, { 2, 0, 0, 0, 0.0, 0.0, -151, -132, 40 }, 9, 8 },
        { 29775, 7, grey, grey, { 1, 151, 0, 0, 20.0, 0.0, -15, -21, -72 }, 12, 10 },
        { 29778, 10, grey, grey, { 1, 151, 0, 0, 20.0, 0.0, -60, -44, -85 }, 12, 10 },
        { 29781, 13, grey, grey, { 1, 151, 0, 0, 20.0, 0.0, -133, 123, -94 }, 12, 10 },
        { 29784, 16, grey, grey, { 1, 151, 0, 0, 20.0, 0.0, -151, 78, -91 }, 12, 10 },
        { 29798, 26, { 3, 0, 0, 190, 0.0, 65.0, 0, 0, -15 }, { 3, 0, 0, 190, 0.0, 65.0, 0, 0, -10 },
          { 3, 0, 0, 190, 0.0, 65.0, 0, 0, 40 }, 12, 10 },
    };
    // One object serves all rows, so the metrics must be set again by each call: the row after
    // variant 6 expects 12 and 10 where 9 and 8 were stored.
    CExtPaintManager pm;
    for (const Row& r : rows) {
        // chains full of an earlier variant's steps must come back cleared
        EXT_COLOR_TRANSFORM_CHAIN c1, c2, c3;
        // Every field gets a non-zero value, so a field the call forgets to reset shows up in
        // ExpectStep, as does a leftover mode in steps 1 and 2.
        for (EXT_COLOR_TRANSFORM_CHAIN* c : { &c1, &c2, &c3 })
            for (EXT_COLOR_TRANSFORM_STEP& s : c->m_arrSteps)
                s = { 3, 1, 2, 3, 4.0, 5.0, 6, 7, 8 };
        const std::string what = std::to_string(r.id);
        EXPECT_EQ(r.variant, pm.BuildColorTransformRecords(r.id, c3, c1, c2)) << what;
        // The joined label is a temporary string; it lives until the call has returned, so passing
        // its c_str() is valid.
        ExpectStep(r.first, c1, (what + " first").c_str());
        ExpectStep(r.second, c2, (what + " second").c_str());
        ExpectStep(r.third, c3, (what + " third").c_str());
        EXPECT_EQ(r.metricH, pm.m_nScaledMetricH) << what;
        EXPECT_EQ(r.metricV, pm.m_nScaledMetricV) << what;
    }
}
