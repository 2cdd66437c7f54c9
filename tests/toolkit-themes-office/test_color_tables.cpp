// Colour tables of the Office 2007 schemes and the Office 2010 family, and the colour
// chains that recolour the family's sets.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

// Rows from several skins share one table because each row holds its theme as a base-class
// pointer, so LookupColor is asked through CExtPaintManager whatever the skin. The spot checks
// favour ids on which the skins differ: 3000 and 3001 are two distinct colours in Silver but the
// same grey 205 in R1.
TEST(OfficeColorTables, Office2007SchemesFileTheirColours)
{
    // The depth has to be in place before the themes are constructed, because a table built for a
    // 256-colour screen holds different entries, as Office2003PlainPathAndEightBitScreens shows.
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2007_R1> r1;
    PreparedTheme<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    PreparedTheme<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    PreparedTheme<CExtPaintManagerOffice2007_R2_Silver> silver;
    PreparedTheme<CExtPaintManagerOffice2007_Black> black;
    // Serves only as the reference for id 2009 further down, which R1 is expected to inherit
    // unchanged.
    PreparedTheme<CExtPaintManagerOffice2003> office2003;

    struct Row { CExtPaintManager* pPM; int nId; COLORREF clr; };
    const Row rows[] = {
        { &obsidian, 3005, RGB(76, 83, 92) },
        { &r1, 3005, RGB(76, 83, 92) },
        { &luna, 2009, RGB(194, 220, 255) },
        { &luna, 2010, RGB(194, 220, 255) },
        { &silver, 3000, RGB(243, 243, 247) },
        { &silver, 3001, RGB(215, 215, 229) },
        { &r1, 3000, RGB(205, 205, 205) },
        { &r1, 3001, RGB(205, 205, 205) },
        { &luna, 3000, RGB(191, 219, 255) },
        { &obsidian, 3001, RGB(83, 83, 83) },
        { &r1, 3006, RGB(255, 251, 214) },
        { &obsidian, 3009, RGB(255, 150, 82) },
        { &luna, 3044, RGB(131, 176, 236) },
        { &r1, 1031, RGB(51, 51, 51) },
        { &silver, 1001, RGB(255, 238, 194) },
        { &black, 3010, RGB(221, 224, 227) },   // the alias files as its R2 skin
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, r.pPM->LookupColor(r.nId)) << r.nId;

    // 2005 shares 2004's entry in every skin.
    for (CExtPaintManager* pPM : { (CExtPaintManager*)&r1, (CExtPaintManager*)&luna,
                                   (CExtPaintManager*)&obsidian, (CExtPaintManager*)&silver }) {
        // Compares entry indices rather than colours: two separate entries could hold equal
        // colours by chance, while an equal index proves that both ids read the same slot.
        EXPECT_EQ(ColorIndexOf(*pPM, 2004), ColorIndexOf(*pPM, 2005));
    }
    // With the entry shared, reading 2004 in one skin and 2005 in the other covers both ids. The
    // two colours also show that the shared entry differs from skin to skin.
    EXPECT_EQ(RGB(83, 96, 125), r1.LookupColor(2004));
    EXPECT_EQ(RGB(255, 189, 105), luna.LookupColor(2005));
    // R1 leaves 2009 as the Office 2003 table filed it.
    EXPECT_EQ(office2003.LookupColor(2009), r1.LookupColor(2009));
    // An id nobody files answers the button face (entry 15).
    EXPECT_EQ(r1.LookupColor(COLOR_3DFACE), r1.LookupColor(3100));
    EXPECT_EQ(luna.LookupColor(COLOR_3DFACE), luna.LookupColor(3100));
}

TEST(OfficeColorTables, Office2010WhiteTable)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    for (int nId = 3030; nId <= 3034; ++nId)
        EXPECT_EQ(RGB(169, 193, 222), white.LookupColor(nId)) << nId;
    // The loop above shows only that the five colours are equal; this shows that the first and
    // last id of the range also use one entry.
    EXPECT_EQ(ColorIndexOf(white, 3030), ColorIndexOf(white, 3034));
    EXPECT_EQ(RGB(255, 255, 224), white.LookupColor(3043));
    EXPECT_EQ(RGB(255, 255, 0), white.LookupColor(3044));
    // 1017 is left out of this run on purpose: it has a grey of its own, checked below.
    for (int nId : { 1015, 1016, 1018, 1019 })
        EXPECT_EQ(RGB(57, 60, 63), white.LookupColor(nId)) << nId;
    EXPECT_EQ(RGB(209, 213, 219), white.LookupColor(3004));
    EXPECT_EQ(RGB(243, 243, 247), white.LookupColor(3000));
    EXPECT_EQ(RGB(215, 215, 229), white.LookupColor(3001));
    EXPECT_EQ(RGB(220, 226, 232), white.LookupColor(1001));
    EXPECT_EQ(RGB(141, 141, 141), white.LookupColor(1017));
    // The field frames of the 96-DPI class.
    EXPECT_EQ(RGB(164, 164, 164), white.LookupColor(2011));
    EXPECT_EQ(RGB(228, 231, 235), white.LookupColor(2012));
    EXPECT_EQ(white.LookupColor(COLOR_3DFACE), white.LookupColor(3100));
}

// Blue and Black are checked on id 3005, where their columns differ. Windows 7 has its expected
// values derived from the White column: 3010 goes from 255 to 235 and 1017 from 141 to 121, both
// 20 darker, while 3005 keeps its White value.
TEST(OfficeColorTables, FamilyColumnsAndChainedKinds)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R2_Blue> blue;
    PreparedTheme<CExtPaintManagerOffice2010_R2_Black> black;
    PreparedTheme<CExtPaintManagerWindows7> windows7;
    EXPECT_EQ(RGB(139, 160, 188), blue.LookupColor(3005));
    EXPECT_EQ(RGB(78, 78, 78), black.LookupColor(3005));
    // Windows 7: the White column with every near-grey darkened by 20; 181,184,191 spans
    // 10 and is no near-grey for it.
    EXPECT_EQ(RGB(235, 235, 235), windows7.LookupColor(3010));
    EXPECT_EQ(RGB(181, 184, 191), windows7.LookupColor(3005));
    EXPECT_EQ(RGB(121, 121, 121), windows7.LookupColor(1017));
    // A blue is no near-grey and stays.
    EXPECT_EQ(RGB(169, 193, 222), windows7.LookupColor(3030));
}

// Ids that have different colours in the White table, such as 3039 and 3041, collapse here into
// three greys: 72, 78 and 120. The theme background is a member read outside the table, so it gets
// its own check and must match the 72 of the first group.
TEST(OfficeColorTables, PhotoshopGreys)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManager_Photoshop> photoshop;
    for (int nId : { 3039, 3040, 3041, 3042, 3015, 3016, 3017 })
        EXPECT_EQ(RGB(72, 72, 72), photoshop.LookupColor(nId)) << nId;
    for (int nId : { 3002, 3010 })
        EXPECT_EQ(RGB(120, 120, 120), photoshop.LookupColor(nId)) << nId;
    for (int nId : { 3003, 3011 })
        EXPECT_EQ(RGB(78, 78, 78), photoshop.LookupColor(nId)) << nId;
    EXPECT_EQ(RGB(72, 72, 72), photoshop.m_clrThemeBackground);
}

TEST(OfficeColorTables, FieldFramesAreDefinedAboveThe96DpiClass)
{
    ScreenDepthScope depth(32);
    // Declared before the theme so that the theme is built at 120 DPI; the scope has to outlive
    // the lookups below as well.
    HolderDpiScope dpi(120);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    // These are the raw field frame colours, where -1 means none defined. LookupColor reads the
    // table instead, so both places are checked: a -1 here must not replace the table's entries
    // for 2011 and 2012.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(COLORREF(-1), white.m_arrFieldFrameColors[i]) << i;
    // The table keeps the family's frame colours of 96 DPI instead of filing -1.
    EXPECT_EQ(RGB(164, 164, 164), white.LookupColor(2011));
    EXPECT_EQ(RGB(228, 231, 235), white.LookupColor(2012));
}

TEST(OfficeColorChains, ChainMaths)
{
    using Impl = CExtPaintManagerOffice2010_Impl;
    // The first field is a theme name id, not a kind, and the kind is not a plain offset from
    // 29764: 29772 is kind 4 and 29792 is kind 19.
    struct Row { UINT nNameId; COLORREF clrIn; COLORREF clrOut; };
    // The near-grey rows sit on both sides of the limit: 100,103,98 spans 5 and loses 20 per
    // channel, while 100,106,100 spans 6 and stays. In the hue row the result is a grey: the mean
    // of 51, 102 and 204 is 119, and 30 more gives 149.
    const Row rows[] = {
        { 29772, RGB(100, 100, 100), RGB(80, 80, 80) },    // kind 4: N(<=5) -20
        { 29772, RGB(100, 103, 98), RGB(80, 83, 78) },     // within 5 of each other
        { 29772, RGB(100, 106, 100), RGB(100, 106, 100) }, // 6 apart: unchanged
        { 29772, RGB(2, 2, 2), RGB(2, 2, 2) },             // red not above 3: unchanged
        { 29787, RGB(51, 102, 204), RGB(149, 149, 149) },  // kind 27: G(151±20) +30
        { 29787, RGB(128, 128, 128), RGB(128, 128, 128) }, // greys have hue 0: unchanged
        { 29787, RGB(204, 51, 51), RGB(204, 51, 51) },     // red is outside the window
        { 29764, RGB(51, 102, 204), RGB(51, 102, 204) },   // kind 0: no chain at all
        { 29792, RGB(200, 200, 200), RGB(100, 100, 100) }, // kind 19: N(<=65) -100
    };
    for (const Row& r : rows) {
        // The name id given to the constructor selects the chains, so each row needs its own
        // manager. No theme preparation is needed before AdjustColor.
        Impl pm(r.nNameId);
        EXPECT_EQ(r.clrOut, pm.AdjustColor(r.clrIn)) << r.nNameId;
    }
    // "No colour" passes as white: unchanged stays -1, changed becomes a colour.
    Impl blue(29765), grey(29793);
    // The result must be the original -1 with its high byte set, not RGB(255, 255, 255), or
    // callers could no longer recognise "no colour".
    EXPECT_EQ(COLORREF(-1), blue.AdjustColor(COLORREF(-1)));
    // Read as white, each channel drops from 255 to 215, and the result is an ordinary colour with
    // a zero high byte.
    EXPECT_EQ(RGB(215, 215, 215), grey.AdjustColor(COLORREF(-1)));
}

TEST(OfficeColorChains, BitmapTransformKeepsAlpha)
{
    CExtPaintManagerOffice2010_Impl windows7(29772);
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RGB(100, 100, 100), SIZE{ 4, 2 }, 0x80));
    // One pixel that the chain must skip: its channels span 180, far beyond the near-grey limit of
    // 5. Its alpha differs from the fill's, so a mix-up between pixels would show.
    bmp.SetPixelColor(1, 0, RGB(20, 60, 200), 0xFF);
    CExtPaintManagerOffice2010_Impl::ApplyColorChain(bmp, windows7.ChainA());
    // Starts at a value that neither pixel has, so the first alpha check fails if GetPixelColor
    // does not write it.
    BYTE nAlpha = 0;
    // The mask drops the high byte so that only the colour is compared. 100 becomes 80 as it would
    // for an opaque pixel: the half-transparent alpha does not scale the step.
    EXPECT_EQ(RGB(80, 80, 80), bmp.GetPixelColor(0, 0, &nAlpha) & 0xFFFFFF);
    EXPECT_EQ(0x80, nAlpha);
    EXPECT_EQ(RGB(20, 60, 200), bmp.GetPixelColor(1, 0, &nAlpha) & 0xFFFFFF);
    EXPECT_EQ(0xFF, nAlpha);
}

TEST(OfficeColorChains, SkinSetsAndKindSets)
{
    using Impl = CExtPaintManagerOffice2010_Impl;
    int nFamilies[4] = { 0, 0, 0, 0 };
    int nLight = 0, nWhite = 0, nDark = 0;
    for (int k = 0; k <= 32; ++k) {
        // The family is used directly as an index, so SkinFamilyOfKind must answer 0 to 3 for each
        // of the 33 kinds. The totals expected below, 6 + 20 + 3 + 4, account for all 33.
        ++nFamilies[Impl::SkinFamilyOfKind(k)];
        nLight += Impl::IsLightCaptionKind(k) ? 1 : 0;
        nWhite += Impl::IsWhiteSetKind(k) ? 1 : 0;
        nDark += Impl::IsDarkSetKind(k) ? 1 : 0;
    }
    EXPECT_EQ(6, nFamilies[0]);    // 0, 4, 26 to 29
    EXPECT_EQ(20, nFamilies[1]);   // 1, 5 to 18, 22 to 25, 31
    EXPECT_EQ(3, nFamilies[2]);    // 2, 20, 21
    EXPECT_EQ(4, nFamilies[3]);    // 3, 19, 30, 32
    // The three sets are counted independently of the families and do not cover all kinds: 16, 4
    // and 5 add up to 25 of 33.
    EXPECT_EQ(16, nLight);
    EXPECT_EQ(4, nWhite);
    EXPECT_EQ(5, nDark);
    // Totals would not change if two kinds swapped families, so neighbouring kinds on either side
    // of a boundary are also pinned individually.
    EXPECT_EQ(1, Impl::SkinFamilyOfKind(6));
    EXPECT_EQ(0, Impl::SkinFamilyOfKind(4));
}

TEST(OfficeColorTables, Office2003PlainPathAndEightBitScreens)
{
    // Without a visual-style scheme the table follows the system colours.
    {
        ScreenDepthScope depth(32);
        // Must come before the theme, which is to build its table with no visual-style scheme in
        // force.
        SchemeScope scheme(0);
        PreparedTheme<CExtPaintManagerOffice2003> plain;
        // Stops the test here if a scheme is still active, since the system colours expected below
        // apply only to the plain path.
        ASSERT_FALSE(plain.IsThemedColorSchemeActive());
        EXPECT_EQ(RGB(255, 255, 255), plain.LookupColor(3010));
        // Expected values are read from the system at run time, so the check holds whatever
        // colours the desktop uses.
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), plain.LookupColor(3002));
        EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), plain.LookupColor(3013));
        EXPECT_EQ(::GetSysColor(COLOR_3DFACE), plain.LookupColor(3001));
        EXPECT_EQ(plain.LookupColor(3015), plain.LookupColor(3043));
    }
    // On 256 colours only the shadow id is filed; the others answer the button face.
    {
        // The braces end the first block's scopes before this depth is set, so the scheme override
        // does not carry over.
        ScreenDepthScope depth(8);
        PreparedTheme<CExtPaintManagerOffice2003> palette;
        EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), palette.LookupColor(3014));
        EXPECT_EQ(::GetSysColor(COLOR_3DFACE), palette.LookupColor(3000));
        EXPECT_EQ(::GetSysColor(COLOR_3DFACE), palette.LookupColor(3010));
    }
}

// Every colour the family files, for Office 2010 White (kind 0: no chain, the first column)
// and Office 2010 Black (kind 3: no chain, the last column); ids filed together share one
// entry, ids filed one by one have entries of their own.
TEST(OfficeColorTables, Office2010WhiteAndBlackColumnsInFull)
{
    ScreenDepthScope depth(32);
    // Fixes the DPI class, since the field frame colours depend on it and rows 2011 and 2012 are
    // part of the full listing.
    HolderDpiScope dpi(96);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    PreparedTheme<CExtPaintManagerOffice2010_R2_Black> black;
    struct Row { int nId; COLORREF clrWhite, clrBlack; };
    // Both columns are written out even where they agree, so a value taken from the wrong column
    // shows up wherever they differ, as in 3005 with 181,184,191 against 78,78,78. Some runs of
    // ids appear only by their ends, such as 3030 and 3034.
    const Row rows[] = {
        { 3030, RGB(169, 193, 222), RGB(169, 193, 222) }, { 3034, RGB(169, 193, 222), RGB(169, 193, 222) },
        { 3035, RGB(223, 226, 229), RGB(223, 226, 229) }, { 3036, RGB(225, 227, 230), RGB(225, 227, 230) },
        { 3028, RGB(246, 247, 248), RGB(246, 247, 248) }, { 3029, RGB(218, 223, 231), RGB(218, 223, 231) },
        { 3027, RGB(162, 166, 171), RGB(162, 166, 171) }, { 1031, RGB(101, 109, 117), RGB(101, 109, 117) },
        { 1032, RGB(169, 177, 184), RGB(169, 177, 184) }, { 1033, RGB(169, 169, 169), RGB(169, 169, 169) },
        { 3004, RGB(209, 213, 219), RGB(145, 145, 145) }, { 3005, RGB(181, 184, 191), RGB(78, 78, 78) },
        { 3039, RGB(235, 237, 240), RGB(188, 188, 188) }, { 3040, RGB(232, 234, 236), RGB(188, 188, 188) },
        { 3041, RGB(222, 224, 226), RGB(145, 145, 145) }, { 3042, RGB(181, 184, 191), RGB(78, 78, 78) },
        { 3002, RGB(255, 255, 255), RGB(255, 255, 255) }, { 3003, RGB(144, 144, 144), RGB(78, 78, 78) },
        { 3010, RGB(255, 255, 255), RGB(188, 188, 188) }, { 3011, RGB(170, 170, 170), RGB(78, 78, 78) },
        { 3015, RGB(255, 255, 255), RGB(255, 255, 255) }, { 3017, RGB(255, 255, 255), RGB(255, 255, 255) },
        { 3018, RGB(230, 230, 230), RGB(230, 230, 230) }, { 3020, RGB(230, 230, 230), RGB(230, 230, 230) },
        { 3043, RGB(255, 255, 224), RGB(255, 255, 224) }, { 3044, RGB(255, 255, 0), RGB(255, 255, 0) },
        { 3021, RGB(255, 245, 204), RGB(255, 245, 204) }, { 3022, RGB(255, 219, 117), RGB(255, 219, 117) },
        { 3023, RGB(255, 245, 204), RGB(255, 245, 204) }, { 3024, RGB(255, 219, 117), RGB(255, 219, 117) },
        { 3025, RGB(252, 151, 61), RGB(252, 151, 61) },   { 3026, RGB(255, 184, 94), RGB(255, 184, 94) },
        { 1001, RGB(220, 226, 232), RGB(220, 226, 232) }, { 2008, RGB(167, 171, 176), RGB(167, 171, 176) },
        { 2004, RGB(255, 189, 105), RGB(255, 189, 105) }, { 2005, RGB(255, 189, 105), RGB(255, 189, 105) },
        { 3037, RGB(249, 249, 255), RGB(249, 249, 255) }, { 3038, RGB(159, 157, 185), RGB(159, 157, 185) },
        { 2009, RGB(219, 218, 228), RGB(219, 218, 228) }, { 2010, RGB(219, 218, 228), RGB(219, 218, 228) },
        { 2011, RGB(164, 164, 164), RGB(164, 164, 164) }, { 2012, RGB(228, 231, 235), RGB(228, 231, 235) },
        { 3000, RGB(243, 243, 247), RGB(189, 189, 189) }, { 3001, RGB(215, 215, 229), RGB(145, 145, 145) },
        { 1015, RGB(57, 60, 63), RGB(57, 60, 63) },       { 1019, RGB(57, 60, 63), RGB(57, 60, 63) },
        { 1017, RGB(141, 141, 141), RGB(141, 141, 141) },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.clrWhite, white.LookupColor(r.nId)) << r.nId;
        EXPECT_EQ(r.clrBlack, black.LookupColor(r.nId)) << r.nId;
    }
    // The first element names its type so that the list's type can be deduced; the others can then
    // be bare braces.
    for (auto ids : { std::pair<int, int>{ 3030, 3033 }, { 2004, 2005 }, { 1015, 1018 } })
        EXPECT_EQ(ColorIndexOf(white, ids.first), ColorIndexOf(white, ids.second));
    // Pairs such as 3022 and 3024 hold the same colour, so only the index shows that they are
    // separate entries and that changing one leaves the other alone.
    for (auto ids : { std::pair<int, int>{ 3015, 3016 }, { 3018, 3019 }, { 2009, 2010 },
                      { 3022, 3024 } })
        EXPECT_NE(ColorIndexOf(white, ids.first), ColorIndexOf(white, ids.second));
}
