// The DPI rule, the DPI levels, the theme fonts and system colours, and the glyph table's
// sizes, turns and regions. The holder measures the screen once per process, so the scaled
// cases run in processes of their own: ctest starts this program again with TELV_TEST_DPI
// ("120", "144" or "120x96"), which is applied before any paint manager exists.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"
#include "ExtResourceManager.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "PaintTestSupport.h"
#include "TestDpiEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

// Puts the holder's DPI state back when a test changed it.
class DpiScope
{
public:
    DpiScope() : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY) {}
    ~DpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

// Whether the screen knows a font family of that exact name, asked of the system directly.
int CALLBACK DpiFontsFamilyFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    return 0;
}
bool DpiFontsFamilyOnScreen(const char* strFace)
{
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    bool bFound = false;
    const HDC hDC = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(hDC, &lf, &DpiFontsFamilyFound, reinterpret_cast<LPARAM>(&bFound), 0);
    ::ReleaseDC(nullptr, hDC);
    return bFound;
}

// The horizontal DPI this process runs at: the one the test run asked for, else the screen's.
int DpiFontsScreenDpiX()
{
    int x = 0, y = 0;
    if (TestDpiEnvironment::Requested(x, y))
        return x;
    const HWND hDesktop = ::GetDesktopWindow();
    const HDC hDC = ::GetWindowDC(hDesktop);
    const int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSX);
    ::ReleaseDC(hDesktop, hDC);
    return nDpi;
}

// The Segoe UI height of the text fonts at a horizontal DPI: -13 at 96 DPI, two pixels more
// for every DPI level (up to 107 level 1, 131: 2, 167: 3, 215: 4, 263: 5, 311: 6, 359: 7,
// else 8). The vertical scaling switch is on from start-up and nothing turns it off, so the
// level's height always applies.
LONG DpiFontsSegoeHeight(int nDpiX)
{
    struct Step { int nUpTo; LONG nHeight; };
    static const Step s_steps[] = {
        { 107, -13 }, { 131, -15 }, { 167, -17 }, { 215, -19 },
        { 263, -21 }, { 311, -23 }, { 359, -25 },
    };
    for (const Step& st : s_steps)
        if (nDpiX <= st.nUpTo)
            return st.nHeight;
    return -27;
}

std::string FaceOf(HFONT hFont)
{
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
        return std::string();
    return lf.lfFaceName;
}

LOGFONTA LogFontOf(HFONT hFont)
{
    LOGFONTA lf = {};
    if (hFont != nullptr)
        ::GetObjectA(hFont, sizeof(lf), &lf);
    return lf;
}

} // namespace

TEST(DpiScaling, ValuesAtTheProcessDpi)
{
    CExtPaintManager pm;
    const int x = g_PaintManagerHolder.m_nDpiX, y = g_PaintManagerHolder.m_nDpiY;
    struct Case { int nDpiX, nDpiY, nValue, nAxis, nExpected; };
    const Case cases[] = {
        { 96, 96, 15, 0, 15 }, { 96, 96, -7, 2, -7 },
        { 120, 120, 15, 0, 19 }, { 120, 120, 2, 1, 3 }, { 120, 120, 10, 0, 13 },
        { 120, 120, 1, 0, 1 }, { 120, 120, -2, 0, -3 },
        { 144, 144, 1, 0, 2 }, { 144, 144, 3, 0, 5 }, { 144, 144, 10, 2, 15 },
        // Widths by 120/96, heights unscaled, square items by the average 108/96.
        { 120, 96, 16, 0, 20 }, { 120, 96, 16, 1, 16 }, { 120, 96, 16, 2, 18 },
    };
    int nChecked = 0;
    for (const Case& c : cases) {
        if (c.nDpiX != x || c.nDpiY != y)
            continue;
        ++nChecked;
        EXPECT_EQ(pm.ScaleForDpi(c.nValue, c.nAxis), c.nExpected)
            << c.nValue << " on axis " << c.nAxis << " at " << x << "x" << y;
    }
    EXPECT_GT(nChecked, 0) << "no cases for " << x << "x" << y << " DPI";
    // Any other axis leaves the value alone.
    EXPECT_EQ(pm.ScaleForDpi(15, 3), 15);
    EXPECT_EQ(pm.ScaleForDpi(15, -1), 15);
    EXPECT_FALSE(pm.IsDpiScalingOn(3));
}

TEST(DpiScaling, LevelAndScaleFromTheHorizontalDpi)
{
    DpiScope scope;
    struct Case { int nDpi, nLevel; double lfScale; };
    const Case cases[] = {
        { 96, 1, 1.0 }, { 107, 1, 1.0 }, { 108, 2, 1.25 }, { 131, 2, 1.25 }, { 132, 3, 1.5 },
        { 167, 3, 1.5 }, { 168, 4, 2.0 }, { 215, 4, 2.0 }, { 216, 5, 2.5 }, { 263, 5, 2.5 },
        { 264, 6, 3.0 }, { 311, 6, 3.0 }, { 312, 7, 3.5 }, { 359, 7, 3.5 }, { 360, 8, 4.0 },
        { 600, 8, 4.0 },
    };
    for (const Case& c : cases) {
        g_PaintManagerHolder.SetScreenDpi(c.nDpi, 96);
        EXPECT_EQ(g_PaintManagerHolder.m_nDpiLevel, c.nLevel) << c.nDpi;
        EXPECT_EQ(g_PaintManagerHolder.m_lfDpiScale, c.lfScale) << c.nDpi;
        EXPECT_EQ(g_PaintManagerHolder.m_nDpiAverage, (c.nDpi + 96) / 2) << c.nDpi;
    }
}

TEST(ThemeFonts, BoldGlyphAndCaptionFontsAndSystemColours)
{
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    EXPECT_EQ(LogFontOf(pm.m_hFontMenuBold).lfWeight, 900);
    EXPECT_EQ(LogFontOf(pm.m_hFontCaptionBold).lfWeight, 900);
    EXPECT_EQ(LogFontOf(pm.m_hFontCaption).lfWeight, FW_NORMAL);
    const LOGFONTA lfGlyph = LogFontOf(pm.m_hFontGlyphs);
    EXPECT_STREQ(lfGlyph.lfFaceName, "Marlett");
    EXPECT_EQ(lfGlyph.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(lfGlyph.lfHeight, ::GetSystemMetrics(SM_CYMENUCHECK) - 1);
    EXPECT_EQ(lfGlyph.lfWidth, LogFontOf(pm.m_hFontMenu).lfWidth);
    // The copies of the caption fonts.
    EXPECT_EQ(FaceOf(pm.m_hFontCaptionCopy), FaceOf(pm.m_hFontCaption));
    EXPECT_EQ(LogFontOf(pm.m_hFontCaptionBoldCopy).lfWeight, 900);
    ASSERT_GE(pm.m_arrColors.size(), 50u);
    ASSERT_GE(pm.m_arrBrushes.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(pm.m_arrColors[size_t(i)], ::GetSysColor(i)) << i;
        EXPECT_EQ(pm.m_arrBrushes[size_t(i)], ::GetSysColorBrush(i)) << i;
    }
}

TEST(ThemeFonts, TextFontsFollowSegoeUiOrCopyTheNormalFont)
{
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    const LOGFONTA lfNormal = LogFontOf(pm.m_hFontMenu);
    const bool bSegoe = g_PaintManagerHolder.IsWinVistaOrLater() && DpiFontsFamilyOnScreen("Segoe UI");
    const LONG nSegoeHeight = DpiFontsSegoeHeight(DpiFontsScreenDpiX());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LOGFONTA lf = LogFontOf(pm.GetTextFont(i));
        if (g_PaintManagerHolder.IsWinXPOrLater()) {
            EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
        }
        if (bSegoe) {
            EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
            EXPECT_EQ(lf.lfHeight, nSegoeHeight);
        } else {
            EXPECT_STREQ(lf.lfFaceName, lfNormal.lfFaceName);
            EXPECT_EQ(lf.lfHeight, lfNormal.lfHeight);
            EXPECT_EQ(lf.lfWeight, lfNormal.lfWeight);
        }
        EXPECT_EQ(lf.lfWidth, lfNormal.lfWidth);
    }
}

TEST(ThemeFonts, TextFontsAreMadeAlsoWithoutANormalFont)
{
    // An empty normal font gives an all-zero description, from which the three text fonts
    // are still made (with the Segoe UI face and height where that face is installed).
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    const HFONT hNormal = pm.m_hFontMenu;
    pm.m_hFontMenu = nullptr;
    pm.RecreateFonts();
    const bool bSegoe = g_PaintManagerHolder.IsWinVistaOrLater() && DpiFontsFamilyOnScreen("Segoe UI");
    const LONG nSegoeHeight = DpiFontsSegoeHeight(DpiFontsScreenDpiX());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, pm.GetTextFont(i));
        const LOGFONTA lf = LogFontOf(pm.GetTextFont(i));
        EXPECT_EQ(0, lf.lfWidth);
        EXPECT_EQ(0, lf.lfWeight);
        EXPECT_EQ(0, lf.lfItalic);
        if (bSegoe) {
            EXPECT_STREQ("Segoe UI", lf.lfFaceName);
            EXPECT_EQ(nSegoeHeight, lf.lfHeight);
        } else {
            EXPECT_STREQ("", lf.lfFaceName);
            EXPECT_EQ(0, lf.lfHeight);
        }
    }
    pm.m_hFontMenu = hNormal;
    pm.RecreateFonts();
}

TEST(ThemeFonts, UserInterfaceFaceOfTheResourceManagerIsCutAt31Characters)
{
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    ASSERT_NE(pManager, nullptr);
    struct FaceScope
    {
        CExtResourceManager* p;
        CString strOld;
        explicit FaceScope(CExtResourceManager* pm)
            : p(pm), strOld(pm->GetFontFaceName() != nullptr ? pm->GetFontFaceName() : "") {}
        ~FaceScope() { p->SetFontFaceName(strOld.IsEmpty() ? nullptr : (LPCTSTR)strOld); }
    } scope(pManager);

    HFONT hSystem = CExtPaintManager::CreateNonClientFont(false, false);
    const std::string strSystemFace = FaceOf(hSystem);
    ::DeleteObject(hSystem);

    ASSERT_TRUE(DpiFontsFamilyOnScreen("Marlett"));
    pManager->SetFontFaceName("Marlett");
    HFONT hFont = CExtPaintManager::CreateNonClientFont(false, false);
    EXPECT_EQ(FaceOf(hFont), "Marlett");
    ::DeleteObject(hFont);
    // Only the menu-font variant takes the face.
    hFont = CExtPaintManager::CreateNonClientFont(false, true);
    EXPECT_NE(FaceOf(hFont), "Marlett");
    ::DeleteObject(hFont);

    // 40 characters: cut to 31, which is no installed face; the system's face stays.
    const std::string strLong = "Marlett" + std::string(33, 'x');
    pManager->SetFontFaceName(strLong.c_str());
    hFont = CExtPaintManager::CreateNonClientFont(false, false);
    EXPECT_EQ(FaceOf(hFont), strSystemFace);
    ::DeleteObject(hFont);
}

TEST(GlyphTable, SizesOfTheLevels)
{
    BuiltGlyphTableScope glyphs;
    struct Case { int nLevel, nCode, cx, cy; };
    const Case cases[] = {
        { 1, 2, 9, 9 }, { 3, 2, 13, 13 }, { 8, 2, 23, 23 }, { 2, 17, 11, 10 }, { 4, 40, 16, 6 },
        { 1, 60, 5, 3 }, { 4, 60, 11, 6 }, { 5, 60, 11, 6 }, { 8, 60, 11, 6 }, { 8, 64, 6, 11 },
    };
    for (const Case& c : cases) {
        RebuildStockGlyphTable(c.nLevel);
        EXPECT_EQ(ExtGlyphTableEntry(c.nCode).GetWidth(), c.cx) << c.nCode << " @" << c.nLevel;
        EXPECT_EQ(ExtGlyphTableEntry(c.nCode).GetHeight(), c.cy) << c.nCode << " @" << c.nLevel;
    }
}

TEST(GlyphTable, CloseGlyphPixelsAtLevelOne)
{
    BuiltGlyphTableScope glyphs;
    const CExtGlyphBitmap& g = ExtGlyphTableEntry(1);
    ASSERT_EQ(g.GetWidth(), 9);
    ASSERT_EQ(g.GetHeight(), 9);
    const char* rows[9] = {
        "000000000",
        "011000011",
        "001100110",
        "000111100",
        "000011000",
        "000111100",
        "001100110",
        "011000011",
        "000000000",
    };
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += char('0' + g.GetPixel(x, y));
        EXPECT_EQ(row, rows[y]) << "row " << y;
    }
}

TEST(GlyphBitmap, RotationTakeOverAndEmpty)
{
    static const UINT s_pixels[15] = { 1, 1, 1, 1, 1,
                                       0, 1, 1, 1, 0,
                                       0, 0, 1, 0, 0 };
    CExtGlyphBitmap g(5, 3, 2, s_pixels);
    // An angle other than 90, 180 or 270 leaves the glyph exactly as it was.
    for (int nAngle : { 45, 0, 30 }) {
        g.Rotate(nAngle);
        ASSERT_EQ(g.GetWidth(), 5) << nAngle;
        ASSERT_EQ(g.GetHeight(), 3) << nAngle;
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(g.GetPixel(i % 5, i / 5), s_pixels[i]) << nAngle << " at " << i;
    }
    g.Rotate(180);
    EXPECT_EQ(g.GetWidth(), 5);
    EXPECT_EQ(g.GetPixel(2, 0), 1u);
    EXPECT_EQ(g.GetPixel(0, 0), 0u);
    EXPECT_EQ(g.GetPixel(0, 2), 1u);
    g.Rotate(90);
    EXPECT_EQ(g.GetWidth(), 3);
    EXPECT_EQ(g.GetHeight(), 5);
    // Turned by 180 and then 90 clockwise: the full row is the leftmost column.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(g.GetPixel(0, y), 1u) << y;
    EXPECT_EQ(g.GetPixel(2, 2), 1u);
    EXPECT_EQ(g.GetPixel(2, 0), 0u);

    CExtGlyphBitmap other;
    other.TakeOver(g);
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_EQ(g.GetWidth(), 0);
    EXPECT_EQ(g.GetColorCount(), 1);
    EXPECT_EQ(other.GetWidth(), 3);
    other.Empty();
    EXPECT_TRUE(other.IsEmpty());
}

namespace {
// Keeps only the pixels of one colour index (the user value).
bool DpiFontsKeepOneColour(const CExtGlyphBitmap&, int, int, UINT nColorIndex, LPARAM lParam)
{
    return nColorIndex != static_cast<UINT>(lParam);
}
} // namespace

TEST(GlyphBitmap, RegionCoversExactlyThePaintedPixels)
{
    BuiltGlyphTableScope glyphs;
    for (int nCode : { 1, 28, 32, 45 }) {
        SCOPED_TRACE(nCode);
        const CExtGlyphBitmap& g = ExtGlyphTableEntry(nCode);
        // A region object that already holds a region gets it replaced.
        CRgn rgn;
        ASSERT_TRUE(rgn.CreateRectRgn(-50, -50, 50, 50));
        ASSERT_TRUE(g.GenerateRegion(rgn));
        ASSERT_NE(rgn.GetSafeHandle(), nullptr);
        for (int y = 0; y < g.GetHeight(); ++y)
            for (int x = 0; x < g.GetWidth(); ++x)
                EXPECT_EQ(rgn.PtInRegion(x, y) != FALSE, g.GetPixel(x, y) != 0)
                    << x << "," << y;
        EXPECT_FALSE(rgn.PtInRegion(g.GetWidth(), 0));
        EXPECT_FALSE(rgn.PtInRegion(-1, -1));
    }
    // An empty glyph leaves the region object empty, also one that held a region.
    CExtGlyphBitmap empty;
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 5, 5));
    EXPECT_FALSE(empty.GenerateRegion(rgn));
    EXPECT_EQ(rgn.GetSafeHandle(), nullptr);
}

TEST(GlyphBitmap, RegionOfTheCallersPredicateAndTheSizePair)
{
    // 3 x 2, colour indices set by the test: 0 1 2 / 2 0 1.
    static const UINT kPixels[6] = {0, 1, 2, 2, 0, 1};
    const CExtGlyphBitmap g(3, 2, 3, kPixels);
    const CSize size = g.CopyPointPair();
    EXPECT_EQ(3, size.cx);
    EXPECT_EQ(2, size.cy);
    struct Row { UINT nKeep; POINT inside[2]; };
    const Row rows[] = {
        {1, {{1, 0}, {2, 1}}},
        {2, {{2, 0}, {0, 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nKeep);
        CRgn rgn;
        ASSERT_TRUE(g.GenerateRegion(rgn, &DpiFontsKeepOneColour, static_cast<LPARAM>(r.nKeep)));
        int nInside = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                nInside += rgn.PtInRegion(x, y) ? 1 : 0;
        EXPECT_EQ(2, nInside);
        for (const POINT& pt : r.inside)
            EXPECT_TRUE(rgn.PtInRegion(pt)) << pt.x << "," << pt.y;
    }
    EXPECT_EQ(0, CExtGlyphBitmap().CopyPointPair().cx);
    EXPECT_EQ(0, CExtGlyphBitmap().CopyPointPair().cy);
}

// The enumeration callback stops at the wanted face, whatever the case of its letters, and
// lets every other family pass; the installed-face check rests on that answer.
TEST(ThemeFonts, FaceEnumerationStopsAtTheWantedFaceOnly)
{
    struct Row { const char* enumerated; const char* wanted; int expected; };
    const Row rows[] = {
        {"Tahoma", "Tahoma", 0},
        {"TAHOMA", "tahoma", 0},
        {"Tahoma", "Tahoma Bold", 1},
        {"Arial", "Tahoma", 1},
        {"Marlett", "marlett", 0},
    };
    for (const Row& r : rows) {
        LOGFONTA lf = {};
        lstrcpynA(lf.lfFaceName, r.enumerated, LF_FACESIZE);
        TEXTMETRICA tm = {};
        EXPECT_EQ(r.expected, FaceNameEnumProc(&lf, &tm, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(r.wanted)))
            << r.enumerated << " / " << r.wanted;
    }
    struct FaceRow { const char* face; bool installed; };
    const FaceRow faces[] = {
        {"Marlett", true},
        {"mARLETT", true},
        {"Marlet", false},
        {"Zz No Such Face", false},
        {"", false},
    };
    for (const FaceRow& r : faces)
        EXPECT_EQ(r.installed, IsFontFaceInstalled(r.face)) << r.face;
}
