// The Visual Studio 2005, 2008 and 2010 looks: their name ids, their colour tables per
// visual-style scheme and on 256-colour screens, the 2010 look's colour-adjustment kinds, its
// generated hot-button skin and what it paints itself (glyph buttons, the toolbar
// gradient, tab metrics), read back from memory bitmaps.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "CExtControlBar.h"
#include "CExtToolControlBar.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// Reads the string from the string table of the running test executable. LoadStringA returns 0 for
// an id with no string, so a missing text and an empty one both come back as "". A text longer
// than 127 characters is cut to fit the buffer.
std::string ThemeText(UINT nId)
{
    char buf[128] = "";
    const int n = ::LoadStringA(::GetModuleHandleA(nullptr), nId, buf, sizeof(buf));
    return std::string(buf, n > 0 ? n : 0);
}

// A theme with the colour table built as installing it would.
template <class T>
class BuiltTheme : public ContrastManager<T>
{
};

// nId takes either a theme id, 1000 and up, or a COLOR_ index of Windows, since LookupColor
// answers for both.
struct IdColour { int nId; COLORREF clr; };

// Uses EXPECT, not ASSERT, so one run lists all wrong ids of a table. strWhat is the only hint in
// the output of which scheme or table a row came from.
template <class T>
void ExpectColours(T& pm, std::initializer_list<IdColour> rows, const char* strWhat)
{
    for (const IdColour& r : rows)
        EXPECT_EQ(r.clr, pm.LookupColor(r.nId)) << strWhat << " id " << r.nId;
}

// Each channel is compared on its own; differences are not summed. With a tolerance of 1,
// RGB(177,186,207) is near RGB(176,187,207), but a difference of 2 in one channel is enough to
// fail.
bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// A step counts as empty by its mode alone, so parameters left behind in a step of mode 0 do not
// matter.
bool IsEmptyChain(const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    for (const EXT_COLOR_TRANSFORM_STEP& s : chain.m_arrSteps)
        if (s.m_nMode != 0)
            return false;
    return true;
}

// The ids every layer installs, for comparing whole tables.
const int kTableIds[] = { 1000, 1001, 1003, 1009, 1015, 1017, 1021, 1022, 1027, 2000, 2001,
                          2002, 2003, 2004, 2006, 2008, 2010, 3000, 3001, 3002, 3003, 3004, 3005,
                          3014, 3015, 3016, 3017, 3018, 3020, 3021, 3026, 3030, 3039, 3042, 3043 };

} // namespace

TEST(StudioLooks, NameIdsAndOnlyTheTenthHasText)
{
    // strText is compared by content with a std::string. An empty text means that the executable
    // yields no string for this id, while the class still has to report the id itself.
    struct Row { const char* strClass; UINT nId; const char* strText; };
    const Row rows[] = {
        { "CExtPaintManagerStudio2005", 29754, "" },
        { "CExtPaintManagerStudio2008", 29755, "" },
        { "CExtPaintManagerStudio2010", 29768, "Visual Studio 2010" },
    };
    for (const Row& r : rows) {
        // The look is found by its class name at run time, so renaming a class or dropping its
        // runtime registration fails here and not at compile time.
        CRuntimeClass* pClass = CRuntimeClass::FromName(r.strClass);
        ASSERT_NE(nullptr, pClass) << r.strClass;
        // CreateObject gives null when the class cannot be created dynamically. The cast passes
        // that null on, so the ASSERT on pPM covers both a failed creation and a class of the
        // wrong base.
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pPM = dynamic_cast<CExtPaintManager*>(pObject.get());
        ASSERT_NE(nullptr, pPM) << r.strClass;
        EXPECT_EQ(r.nId, pPM->GetThemeNameResId()) << r.strClass;
        EXPECT_EQ(r.strText, ThemeText(r.nId)) << r.strClass;
        EXPECT_EQ(0, pPM->m_nThemeVariant) << r.strClass;
    }
}

TEST(StudioLooks, Studio2005TableByScheme)
{
    // Depth and scheme have to be in place before a BuiltTheme is constructed: the tests look
    // colours up straight after the constructor, with no later step that would rebuild the table.
    ScreenDepthScope depth(32);
    // Fatal, because without an active visual style the themed tables expected below would not
    // apply, and each row would only add noise.
    ASSERT_TRUE(g_PaintManagerHolder.m_UxTheme.IsAppThemed());
    // The caption colours 4000 to 4002 of the blue, olive and silver styles.
    struct Captions { int nScheme; COLORREF c4000, c4001, c4002; };
    // Scheme 4 shares its three captions with scheme 1; its bands and dock colours in the 2008
    // look are its own, as the royale block of the next test shows.
    const Captions captions[] = {
        { 1, RGB(204, 199, 186), RGB(59, 128, 237), RGB(49, 106, 197) },
        { 4, RGB(204, 199, 186), RGB(59, 128, 237), RGB(49, 106, 197) },
        { 2, RGB(204, 199, 186), RGB(182, 195, 146), RGB(145, 160, 117) },
        { 3, RGB(240, 240, 245), RGB(211, 212, 221), RGB(166, 165, 191) },
    };
    for (const Captions& c : captions) {
        // Declared before pm in the same block, so the theme is built inside the scope and
        // destroyed before the scope ends.
        SchemeScope scheme(c.nScheme);
        BuiltTheme<CExtPaintManagerStudio2005> pm;
        // The temporary string behind c_str() lives until the full statement ends, which is after
        // ExpectColours has returned.
        ExpectColours(pm, { { 4000, c.c4000 }, { 4001, c.c4001 }, { 4002, c.c4002 } },
                      ("scheme " + std::to_string(c.nScheme)).c_str());
    }
    // The beige tool windows of the blue style on the Studio base colour RGB(225,225,210):
    // the face and the background are that colour, the bands the table's constants.
    {
        SchemeScope scheme(1);
        BuiltTheme<CExtPaintManagerStudio2005> pm;
        const COLORREF A = RGB(225, 225, 210);
        // The COLOR_3DFACE row shows that the look answers a Windows index with its own base
        // colour too. Ids 2004 and 2005 carry the same RGB(49,106,197) as caption 4002 of this
        // scheme.
        ExpectColours(pm, { { 1000, A }, { 2000, A }, { 2010, A }, { COLOR_3DFACE, A },
                            { 3043, RGB(251, 251, 249) }, { 3044, RGB(247, 245, 239) },
                            { 3039, RGB(250, 249, 245) }, { 3040, RGB(235, 231, 224) },
                            { 3041, RGB(180, 182, 153) }, { 3042, RGB(163, 163, 124) },
                            { 3015, RGB(252, 252, 249) }, { 3016, RGB(246, 244, 236) },
                            { 3017, RGB(186, 186, 160) }, { 3018, RGB(245, 245, 241) },
                            { 3019, RGB(222, 222, 209) }, { 3020, RGB(165, 165, 127) },
                            { 2008, RGB(138, 134, 122) }, { 2004, RGB(49, 106, 197) },
                            { 2005, RGB(49, 106, 197) } },
                      "beige");
        // The outline id is 3005 here and -1 under scheme 0, so code that uses it has to cope with
        // a look that sets none.
        EXPECT_EQ(3005, pm.m_nOutlineColorId);
        // The highlight ids run upwards from 3021 in slot order: slot 0 holds 3021 and slot 5
        // holds 3026.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(3021 + i, pm.m_arrButtonHighlightIds[i]) << i;
        // From here on entry indices are compared instead of colours. Two separate entries can
        // hold the same colour by chance, but an equal index proves that the ids share one entry
        // and will change together.
        EXPECT_EQ(COLOR_3DFACE, ColorIndexOf(pm, 1002));
        EXPECT_EQ(COLOR_WINDOWTEXT, ColorIndexOf(pm, 1015));
        EXPECT_EQ(COLOR_3DSHADOW, ColorIndexOf(pm, 3014));
        // Ids 1003 to 1008 and 1012 to 1014 share one entry; 1025 and 1026 follow 1023 and 1024.
        for (int nId : { 1004, 1005, 1006, 1007, 1008, 1012, 1013, 1014 })
            EXPECT_EQ(ColorIndexOf(pm, 1003), ColorIndexOf(pm, nId)) << nId;
        EXPECT_EQ(ColorIndexOf(pm, 1023), ColorIndexOf(pm, 1025));
        // These two pairs are interleaved: 1028 shares the entry of 1029, and 1030 that of 1027.
        EXPECT_EQ(ColorIndexOf(pm, 1029), ColorIndexOf(pm, 1028));
        EXPECT_EQ(ColorIndexOf(pm, 1027), ColorIndexOf(pm, 1030));
    }
    // The grey tool windows of the newer systems.
    for (int nScheme : { 5, 6 }) {
        SchemeScope scheme(nScheme);
        BuiltTheme<CExtPaintManagerStudio2005> pm;
        // Schemes 5 and 6 must give the same table. Unlike the beige style, where 3041 and 3042
        // differ, both are RGB(242,242,242) here.
        ExpectColours(pm, { { 3004, RGB(236, 236, 236) }, { 3005, RGB(160, 160, 160) },
                            { 3000, RGB(251, 251, 251) }, { 3001, RGB(240, 240, 240) },
                            { 3039, RGB(251, 251, 251) }, { 3040, RGB(244, 244, 244) },
                            { 3041, RGB(242, 242, 242) }, { 3042, RGB(242, 242, 242) },
                            { 3015, RGB(252, 252, 252) }, { 3016, RGB(248, 248, 248) },
                            { 3017, RGB(241, 241, 241) } },
                      ("grey " + std::to_string(nScheme)).c_str());
    }
    // Without a visual style the captions follow the system's caption colours.
    {
        SchemeScope scheme(0);
        BuiltTheme<CExtPaintManagerStudio2005> pm;
        // The index is checked, not a colour, because the colour depends on the machine's
        // settings. Ids 4001 and 4002, which differ in the themed schemes, both fall on the active
        // caption.
        EXPECT_EQ(COLOR_INACTIVECAPTION, ColorIndexOf(pm, 4000));
        EXPECT_EQ(COLOR_ACTIVECAPTION, ColorIndexOf(pm, 4001));
        EXPECT_EQ(COLOR_ACTIVECAPTION, ColorIndexOf(pm, 4002));
        EXPECT_EQ(-1, pm.m_nOutlineColorId);
    }
}

TEST(StudioLooks, Studio2008BandsBorderAndBackgroundByScheme)
{
    ScreenDepthScope depth(32);
    const COLORREF white = RGB(255, 255, 255);
    // F, G and H are the expected colours of ids 3015, 3016 and 3017, in that order; border and
    // background belong to ids 5000 and 5001.
    struct Row { int nScheme; COLORREF F, G, H, border, background; };
    // Scheme 0 has one flat colour for all three bands, and scheme 3 repeats its second band in
    // the third. The border of scheme 0 is the same as that of scheme 1.
    const Row rows[] = {
        { 0, RGB(241, 241, 241), RGB(241, 241, 241), RGB(241, 241, 241), RGB(197, 194, 184), white },
        { 1, RGB(247, 246, 239), RGB(242, 240, 229), RGB(233, 230, 214), RGB(197, 194, 184), white },
        { 2, RGB(232, 233, 242), RGB(216, 216, 227), RGB(193, 193, 211), RGB(110, 109, 143), white },
        { 3, RGB(247, 246, 248), RGB(241, 240, 242), RGB(241, 240, 242), RGB(193, 193, 196), white },
    };
    for (const Row& r : rows) {
        SchemeScope scheme(r.nScheme);
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        ExpectColours(pm, { { 3015, r.F }, { 3016, r.G }, { 3017, r.H }, { 5000, r.border },
                            { 5001, r.background } },
                      ("scheme " + std::to_string(r.nScheme)).c_str());
    }
    // Royale: its own dock colours and the bands' darker copies installed twice.
    {
        SchemeScope scheme(4);
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        ExpectColours(pm, { { 3004, RGB(195, 202, 218) }, { 3005, RGB(233, 236, 250) },
                            { 3000, RGB(244, 247, 252) }, { 3001, RGB(233, 236, 250) },
                            { 3039, RGB(250, 250, 253) }, { 3040, RGB(223, 227, 241) },
                            { 3041, RGB(196, 203, 219) }, { 3042, RGB(181, 190, 206) },
                            { 3015, RGB(243, 245, 248) }, { 5000, RGB(170, 171, 190) },
                            { 5001, RGB(252, 252, 252) } },
                      "royale");
        // 3018 was installed after the bands and again after 5000 and 5001.
        EXPECT_GT(ColorIndexOf(pm, 3018), ColorIndexOf(pm, 5001));
    }
    // The composited system keeps the Studio 2005 bands.
    {
        SchemeScope scheme(6);
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        ExpectColours(pm, { { 3015, RGB(252, 252, 252) }, { 3016, RGB(248, 248, 248) },
                            { 3017, RGB(241, 241, 241) } },
                      "scheme 6");
    }
    // Menu text on an unthemed system before Vista is the selection's text colour.
    {
        SchemeScope scheme(0);
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        EXPECT_EQ(COLOR_HIGHLIGHTTEXT, ColorIndexOf(pm, 1019));
    }
    {
        SchemeScope scheme(1);
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        EXPECT_EQ(COLOR_WINDOWTEXT, ColorIndexOf(pm, 1019));
        EXPECT_FALSE(pm.m_arrMenuSelectionSkins[5].IsEmpty());
        EXPECT_EQ(7, pm.m_arrMenuSelectionSkins[5].GetSize().cx);
        EXPECT_EQ(22, pm.m_arrMenuSelectionSkins[5].GetSize().cy);
    }
}

// Before Vista, with scheme 0, the sixth menu picture takes the system's selection colour in
// every pixel and keeps its shape (its alpha); otherwise it keeps the colours it was drawn in.
TEST(StudioLooks, Studio2008SixthPictureInTheSelectionColourBeforeVistaWithScheme0)
{
    ScreenDepthScope depth(32);
    const COLORREF kSelection = RGB(200, 30, 120);
    // Spans all three cases and comes before any theme is built, since the picture is already
    // recoloured when the constructor is done.
    SysColorScope colours({ { COLOR_HIGHLIGHT, kSelection } });
    CExtBitmap original;
    // A second, untouched copy of the picture serves as the reference. It is brought to 32 bits
    // per pixel so that its alpha can be read and compared pixel by pixel.
    ASSERT_TRUE(original.LoadFromResource(MAKEINTRESOURCEA(30621)));
    ASSERT_TRUE(original.ConvertTo32Bpp());
    const SIZE size = original.GetSize();
    struct Case { const char* strWhat; int nScheme; bool bVista; bool bRecoloured; int nIndex1019; };
    // Recolouring needs scheme 0 and a system before Vista together. The second and third rows
    // each break one of the two conditions, and id 1019 goes back to the window text colour in
    // both.
    const Case cases[] = {
        { "scheme 0 before Vista", 0, false, true, COLOR_HIGHLIGHTTEXT },
        { "scheme 1 before Vista", 1, false, false, COLOR_WINDOWTEXT },
        { "scheme 0 on Vista", 0, true, false, COLOR_WINDOWTEXT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        SchemeScope scheme(c.nScheme);
        // The bit has to be set before pm is constructed, because the look picks its picture
        // colours and the entry for id 1019 while it is being built.
        if (c.bVista)
            g_PaintManagerHolder.m_nOsFlags2 |= 0x20;
        BuiltTheme<CExtPaintManagerStudio2008> pm;
        EXPECT_EQ(c.nIndex1019, ColorIndexOf(pm, 1019));
        const CExtBitmap& bmp = pm.m_arrMenuSelectionSkins[5];
        // Both sizes are asserted first so that the loop below, which runs over the reference
        // size, stays inside the theme's picture as well.
        ASSERT_EQ(size.cx, bmp.GetSize().cx);
        ASSERT_EQ(size.cy, bmp.GetSize().cy);
        int nSeen = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                BYTE nWas = 0, nIs = 0;
                const COLORREF clrWas = original.GetPixelColor(x, y, &nWas);
                const COLORREF clrIs = bmp.GetPixelColor(x, y, &nIs);
                ASSERT_EQ(nWas, nIs) << x << "," << y;
                // Alpha must match at each pixel, but the colour is compared only from an alpha of
                // 64 upwards, about a quarter of full opacity.
                if (nIs < 64)
                    continue;
                ++nSeen;
                ASSERT_TRUE(Near(c.bRecoloured ? kSelection : clrWas, clrIs, 2))
                    << x << "," << y << " " << std::hex << clrIs;
            }
        // Guards against an empty pass: if no pixel reached an alpha of 64, the loop would have
        // compared no colour at all.
        EXPECT_GT(nSeen, 0);
    }
}

TEST(StudioLooks, Studio2010Palette)
{
    ScreenDepthScope depth(32);
    // One expected table for four schemes: this look's palette does not depend on the visual
    // style, unlike the 2005 and 2008 looks.
    for (int nScheme : { 0, 1, 3, 6 }) {
        SchemeScope scheme(nScheme);
        BuiltTheme<CExtPaintManagerStudio2010> pm;
        const COLORREF highlight = RGB(233, 236, 238), face = RGB(216, 222, 230),
                       shadow = RGB(155, 167, 183), dark = RGB(73, 91, 102),
                       text = RGB(27, 41, 62), grey = RGB(144, 144, 144);
        // Highlight and shadow mixed half and half (weight 128 of 255).
        const COLORREF between = RGB(194, 201, 210);
        // For ids 3018 to 3020 and 2008 the mix works out per channel, rounded down: (233+155)/2 =
        // 194, (236+167)/2 = 201 and (238+183)/2 = 210. The COLOR_ rows must return the palette's
        // colours, not those of Windows. Entry 15 in the last row is COLOR_3DFACE, hence the face
        // colour for an unknown id.
        ExpectColours(pm, { { 1000, face }, { 1001, face }, { 1002, face }, { COLOR_3DFACE, face },
                            { 1003, highlight }, { 1008, highlight }, { COLOR_BTNHIGHLIGHT, highlight },
                            { 1009, shadow }, { 1011, shadow }, { COLOR_3DSHADOW, shadow },
                            { 1012, dark }, { 1014, dark }, { COLOR_3DDKSHADOW, dark },
                            { 1015, text }, { 1016, text }, { 1018, text }, { 1019, text },
                            { 2007, text }, { COLOR_BTNTEXT, text }, { COLOR_MENUTEXT, text },
                            { 1017, grey }, { 1020, grey }, { COLOR_GRAYTEXT, grey },
                            { 2002, RGB(133, 145, 162) }, { 2000, shadow }, { 2001, face },
                            { 2006, dark }, { 2011, dark }, { 2012, dark },
                            { 3043, highlight }, { 3044, highlight }, { 3015, highlight },
                            { 3016, highlight }, { 3017, highlight }, { 3018, between },
                            { 3019, between }, { 3020, between }, { 2008, between },
                            { 2003, RGB(255, 236, 181) }, { 2004, RGB(229, 195, 101) },
                            { 2005, RGB(229, 195, 101) }, { 3021, RGB(255, 251, 240) },
                            { 3022, RGB(255, 245, 211) }, { 3023, RGB(255, 236, 181) },
                            { 3030, RGB(169, 193, 222) }, { 3034, RGB(169, 193, 222) },
                            { 3035, RGB(223, 226, 229) }, { 3036, RGB(225, 227, 230) },
                            { 3028, RGB(246, 247, 248) }, { 3029, RGB(218, 223, 231) },
                            { 3027, RGB(162, 166, 171) }, { 1031, RGB(101, 109, 117) },
                            { 1032, RGB(169, 177, 184) }, { 1033, RGB(169, 169, 169) },
                            // An id nobody installs gives the (replaced) entry 15.
                            { 999999, face } },
                      ("scheme " + std::to_string(nScheme)).c_str());
    }
}

TEST(StudioLooks, AllThreeKeepTheOffice2003ColoursOnA256ColourScreen)
{
    ScreenDepthScope depth(8);
    for (int nScheme : { 0, 1, 2 }) {
        SchemeScope scheme(nScheme);
        // The expected colours are read from a live Office 2003 theme built under the same scheme,
        // not written as constants, so the test holds whatever the system colours are.
        BuiltTheme<CExtPaintManagerOffice2003> office;
        BuiltTheme<CExtPaintManagerStudio2005> s2005;
        BuiltTheme<CExtPaintManagerStudio2008> s2008;
        BuiltTheme<CExtPaintManagerStudio2010> s2010;
        for (int nId : kTableIds) {
            const COLORREF clr = office.LookupColor(nId);
            EXPECT_EQ(clr, s2005.LookupColor(nId)) << nScheme << " id " << nId;
            EXPECT_EQ(clr, s2008.LookupColor(nId)) << nScheme << " id " << nId;
            EXPECT_EQ(clr, s2010.LookupColor(nId)) << nScheme << " id " << nId;
        }
        // On a 32-bit screen the 2010 look replaces these four system entries with its own
        // palette; at 8 bits they must come through unchanged.
        for (int nIndex : { COLOR_3DFACE, COLOR_3DSHADOW, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT })
            EXPECT_EQ(::GetSysColor(nIndex), s2010.LookupColor(nIndex)) << nIndex;
        // The menu border of Studio 2008 follows the button shadow and the window.
        EXPECT_EQ(COLOR_3DSHADOW, ColorIndexOf(s2008, 5000));
        EXPECT_EQ(COLOR_WINDOW, ColorIndexOf(s2008, 5001));
        // Index -1 means that the id has no entry. A colour lookup could not show this, because an
        // unknown id still yields a colour, as the 999999 row of the palette test shows.
        EXPECT_EQ(-1, ColorIndexOf(s2005, 4000));
    }
}

TEST(StudioLooks, Studio2010ColourAdjustmentKinds)
{
    CExtPaintManagerStudio2010 pm;
    for (const EXT_COLOR_TRANSFORM_CHAIN& chain : pm.m_arrChains)
        EXPECT_TRUE(IsEmptyChain(chain));
    // The fields after nMode are compared with m_nParam1, m_lfParam4, m_nParam6, m_nParam7 and
    // m_nParam8 of the first step, in that order.
    struct Row { int nKind; int nMode, nCentre, nTolerance, dh, ds, dl; };
    // Kinds 1 to 5 each fill one step. Kind 0 and the values just outside the range, 6 and -1,
    // must leave the first chain without an active step.
    const Row rows[] = {
        { 1, 2, 151, 20, 0, 0, 30 },   { 2, 1, 154, 35, 4, 14, 20 },
        { 3, 1, 151, 20, 0, -30, 60 }, { 4, 2, 151, 20, 0, 0, -10 },
        { 5, 1, 0, 10, 151, 0, 10 },   { 0, 0, 0, 0, 0, 0, 0 },
        { 6, 0, 0, 0, 0, 0, 0 },       { -1, 0, 0, 0, 0, 0, 0 },
    };
    for (const Row& r : rows) {
        // Chains A and B are cleared first, chain C is left alone.
        EXT_COLOR_TRANSFORM_STEP marker = { 3, 7, 7, 7, 7.0, 7.0, 7, 7, 7 };
        // Marks the first and third step of each chain as used. The mark in the third step shows
        // whether clearing reaches beyond the step that the new kind overwrites; without marks, a
        // missing clear would go unnoticed.
        for (EXT_COLOR_TRANSFORM_CHAIN& chain : pm.m_arrChains)
            chain.m_arrSteps[0] = chain.m_arrSteps[2] = marker;
        pm.SetColorAdjustmentKind(r.nKind);
        const EXT_COLOR_TRANSFORM_STEP& a = pm.m_arrChains[0].m_arrSteps[0];
        EXPECT_EQ(r.nMode, a.m_nMode) << r.nKind;
        // For a step of mode 0 the parameters are not checked, as they have no meaning there.
        if (r.nMode != 0) {
            EXPECT_EQ(r.nCentre, a.m_nParam1) << r.nKind;
            // Exact comparison of doubles is fine here, because small whole numbers are
            // represented without rounding.
            EXPECT_EQ(double(r.nTolerance), a.m_lfParam4) << r.nKind;
            EXPECT_EQ(r.dh, a.m_nParam6) << r.nKind;
            EXPECT_EQ(r.ds, a.m_nParam7) << r.nKind;
            EXPECT_EQ(r.dl, a.m_nParam8) << r.nKind;
            // Parameters 2 and 3 are the same for all five kinds, so they are fixed here and not
            // part of the rows.
            EXPECT_EQ(190, a.m_nParam2) << r.nKind;
            EXPECT_EQ(65, a.m_nParam3) << r.nKind;
        }
        EXPECT_EQ(0, pm.m_arrChains[0].m_arrSteps[2].m_nMode) << r.nKind;
        EXPECT_TRUE(IsEmptyChain(pm.m_arrChains[1])) << r.nKind;
        // The markers in the third chain must survive, so a change that clears all chains in one
        // loop would fail here.
        EXPECT_EQ(3, pm.m_arrChains[2].m_arrSteps[0].m_nMode) << r.nKind;
        EXPECT_EQ(3, pm.m_arrChains[2].m_arrSteps[2].m_nMode) << r.nKind;
    }
    // Kind 1 greys the blue of hue 151 and lightens it by 30: RGB(100,130,200) has mean 143.
    pm.SetColorAdjustmentKind(1);
    // Traced: (100+130+200)/3 gives 143, and 143+30 makes 173 in each channel. The kind had to be
    // set again first, because the last row of the loop, -1, left the first chain empty.
    EXPECT_EQ(RGB(173, 173, 173), CExtPaintManagerOffice2010_Impl::ApplyColorChain(
                                      RGB(100, 130, 200), pm.m_arrChains[0]));
}

TEST(StudioLooks, Studio2010HotButtonSkin)
{
    ScreenDepthScope depth(32);
    BuiltTheme<CExtPaintManagerStudio2010> pm;
    const CExtBitmap& bmp = pm.m_arrBmpTabButtonFaces[0];
    // These checks are fatal because the pixels read below, up to (47,33), only exist in a picture
    // of 48 by 34.
    ASSERT_FALSE(bmp.IsEmpty());
    ASSERT_EQ(48, bmp.GetSize().cx);
    ASSERT_EQ(34, bmp.GetSize().cy);
    // Each corner pixel transparent, its two neighbours half, the next border pixel opaque.
    struct Corner { int x, y, dx, dy; };
    // dx and dy point from the corner into the picture. For (47,33) the half-transparent
    // neighbours are (46,33) and (47,32), and the opaque border pixel is (44,33).
    const Corner corners[] = { { 0, 0, 1, 1 }, { 47, 0, -1, 1 }, { 0, 33, 1, -1 }, { 47, 33, -1, -1 } };
    for (const Corner& c : corners) {
        // Starts at 255, so a read that did not write the alpha would fail the check for 0 instead
        // of passing by luck.
        BYTE a = 255;
        bmp.GetPixelColor(c.x, c.y, &a);
        EXPECT_EQ(0, a) << c.x << "," << c.y;
        bmp.GetPixelColor(c.x + c.dx, c.y, &a);
        EXPECT_EQ(128, a) << c.x << "," << c.y;
        bmp.GetPixelColor(c.x, c.y + c.dy, &a);
        EXPECT_EQ(128, a) << c.x << "," << c.y;
        bmp.GetPixelColor(c.x + 3 * c.dx, c.y, &a);
        EXPECT_EQ(255, a) << c.x << "," << c.y;
    }
    // The border in the hot border colour, the lower half the flat hot face, the upper half a
    // gradient from RGB(255,245,211) at its top to RGB(255,251,240) at its bottom.
    EXPECT_EQ(RGB(229, 195, 101), bmp.GetPixelColor(24, 0));
    EXPECT_EQ(RGB(229, 195, 101), bmp.GetPixelColor(0, 17));
    // Rows 0 and 33 are border, which leaves rows 1 to 32. The gradient takes 1 to 16, read at
    // both its ends, and row 25 samples the flat part below. These are the palette's colours for
    // ids 2004, 3022, 3021 and 3023.
    EXPECT_EQ(RGB(255, 236, 181), bmp.GetPixelColor(24, 25));
    EXPECT_EQ(RGB(255, 245, 211), bmp.GetPixelColor(24, 1));
    EXPECT_EQ(RGB(255, 251, 240), bmp.GetPixelColor(24, 16));
    EXPECT_EQ(RGB(229, 195, 101), bmp.GetPixelColor(24, 33));
    // The pressed face: the pushed colour inside the same border.
    const CExtBitmap& bmpPressed = pm.m_arrBmpTabButtonFaces[1];
    ASSERT_EQ(48, bmpPressed.GetSize().cx);
    EXPECT_EQ(RGB(255, 232, 166), bmpPressed.GetPixelColor(24, 10));
    EXPECT_EQ(RGB(229, 195, 101), bmpPressed.GetPixelColor(0, 10));
}

TEST(StudioLooks, Studio2010GlyphButtons)
{
    ScreenDepthScope depth(32);
    // The glyphs come from the built-in table, which the holder builds with its first paint
    // manager: run alone, no earlier test has done that.
    BuiltGlyphTableScope glyphs;
    BuiltTheme<CExtPaintManagerStudio2010> pm;
    // None of the faces, frames or glyphs below uses this colour, so a pixel that still has it was
    // not painted.
    const COLORREF back = RGB(10, 20, 30);
    const COLORREF hotFace = RGB(255, 252, 244), pushedFace = RGB(255, 232, 166),
                   frame = RGB(229, 195, 101);
    struct Row { const char* strWhat; bool bHover, bPushed, bEnabled; COLORREF face, glyph; };
    // A face equal to back means that the button gets neither fill nor frame. The disabled row has
    // the hover flag set as well, which shows that being disabled wins over hovering.
    const Row rows[] = {
        { "hot", true, false, true, hotFace, RGB(0, 0, 0) },
        { "pushed", false, true, true, pushedFace, RGB(0, 0, 0) },
        { "idle", false, false, true, back, RGB(206, 212, 221) },
        { "disabled", true, false, false, back, RGB(192, 192, 192) },
    };
    for (const Row& r : rows) {
        PixelCanvas canvas(40, 40, back);
        // Right and bottom are exclusive, so the button covers pixels 10 to 25 in both directions.
        const RECT rc = { 10, 10, 26, 26 };
        PAINTDOCKINGCAPTIONBUTTONDATA data(nullptr, rc, 1, r.bHover, r.bPushed, r.bEnabled, true);
        pm.PaintDockingCaptionButton(canvas.dc(), data);
        const bool bFilled = r.face != back;
        // (10,10) is the corner pixel itself, so the frame is square, and (25,18) lies on the last
        // column inside the rectangle.
        EXPECT_EQ(bFilled ? frame : back, canvas.At(10, 10)) << r.strWhat;
        EXPECT_EQ(bFilled ? frame : back, canvas.At(25, 18)) << r.strWhat;
        // One pixel inside the left frame and near the top, a spot that the glyph leaves free.
        EXPECT_EQ(r.face, canvas.At(11, 12)) << r.strWhat;
        EXPECT_EQ(back, canvas.At(9, 9)) << r.strWhat;
        // The search is limited to the inside of the frame. The glyph's exact shape is left open;
        // at least one pixel must have its colour.
        const RECT rcGlyph = canvas.BoundsOf(r.glyph, RECT{ 11, 11, 25, 25 });
        EXPECT_FALSE(::IsRectEmpty(&rcGlyph)) << r.strWhat;
    }
}

TEST(StudioLooks, Studio2010ToolbarGradientAndTabMetrics)
{
    ScreenDepthScope depth(32);
    BuiltTheme<CExtPaintManagerStudio2010> pm;
    // Behind a tool bar's child windows: from the light tab face down to the darker one.
    PixelCanvas canvas(30, 100, RGB(0, 0, 0));
    // The canvas starts black, so any row the gradient did not reach would show. The look has to
    // paint here with null for both arguments after the device context.
    pm.PaintToolbarChildBackground(canvas.dc(), nullptr, nullptr, RECT{ 0, 0, 30, 100 });
    EXPECT_EQ(RGB(202, 211, 226), canvas.At(0, 0));
    EXPECT_EQ(RGB(202, 211, 226), canvas.At(29, 0));
    // The last row may be off by 1 per channel, as a gradient need not land exactly on its end
    // colour; the first row is expected to be exact.
    EXPECT_TRUE(Near(RGB(176, 187, 207), canvas.At(15, 99), 1));
    // Equal colours at both ends of a row show that the gradient runs only from top to bottom.
    EXPECT_EQ(canvas.At(0, 50), canvas.At(29, 50));
    // Starting from -1 makes an output that the call does not write fail the checks below.
    int nLeading = -1, nTrailing = -1, nOuter = -1;
    pm.GetTabItemMetrics(nullptr, nLeading, nTrailing, nOuter);
    EXPECT_EQ(4, nLeading);
    EXPECT_EQ(4, nTrailing);
    EXPECT_EQ(2, nOuter);
    // High contrast: the Studio 2005 answer.
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    ContrastManager<CExtPaintManagerStudio2005> studio2005(true);
    int a[3], b[3];
    // Compared with what the 2005 look returns and not with constants, so a change to that look's
    // metrics does not break this test.
    contrast.GetTabItemMetrics(nullptr, a[0], a[1], a[2]);
    studio2005.GetTabItemMetrics(nullptr, b[0], b[1], b[2]);
    EXPECT_EQ(b[0], a[0]);
    EXPECT_EQ(b[1], a[1]);
    EXPECT_EQ(b[2], a[2]);
}

TEST(StudioLooks, Studio2010BarBordersInTheFaceColour)
{
    ScreenDepthScope depth(32);
    BuiltTheme<CExtPaintManagerStudio2010> pm;
    const COLORREF back = RGB(10, 20, 30), face = RGB(216, 222, 230);
    CExtControlBar pane;
    // Created on its own and never attached to a frame, which is what makes it count as not
    // docked.
    CExtToolControlBar undockedTools;
    struct Row { const char* strWhat; CObject* pOwner; bool bFloating; bool bPainted; };
    // Only a tool bar that is not docked is left unpainted. Having no owner, or floating with a
    // pane as owner, still gets the face colour.
    const Row rows[] = {
        { "docked pane", &pane, false, true },
        { "no owner", nullptr, false, true },
        { "tool bar that is not docked", &undockedTools, false, false },
        { "floating frame", &pane, true, true },
    };
    for (const Row& r : rows) {
        PixelCanvas canvas(40, 40, back);
        // The outer rectangle less the client rectangle leaves a border 3 pixels wide: pixels 0 to
        // 2 and 37 to 39 on each axis.
        PAINTDOCKFRAMEDATA data(r.pOwner, RECT{ 0, 0, 40, 40 }, RECT{ 3, 3, 37, 37 }, true, r.bFloating);
        pm.PaintBarBorders(canvas.dc(), data);
        // The points cover two opposite corners, the innermost column on the left and the middle
        // row of the bottom border, so a border drawn too thin on the left would show.
        for (const POINT& pt : { POINT{ 0, 0 }, POINT{ 2, 20 }, POINT{ 39, 39 }, POINT{ 20, 38 } })
            EXPECT_EQ(r.bPainted ? face : back, canvas.At(pt.x, pt.y)) << r.strWhat << " " << pt.x << "," << pt.y;
        // The client area is never touched.
        EXPECT_EQ(back, canvas.At(3, 3)) << r.strWhat;
        EXPECT_EQ(back, canvas.At(20, 20)) << r.strWhat;
        EXPECT_EQ(back, canvas.At(36, 36)) << r.strWhat;
    }
}
