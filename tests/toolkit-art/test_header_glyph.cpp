// Glyph painting (centring, right-to-left rectangles, too small rectangles, rotated
// copies), the expand/collapse images, header items of the classic and the XP look with
// their sort arrows, and group-box captions.
#include <gtest/gtest.h>

#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "toolkit_glyphs.h"

#include <string>
#include <vector>

namespace {

// 3 x 2 glyph using all three colour indices; index 0 at the top right.
const UINT kPixels[6] = {1, 2, 0,
                         3, 3, 1};
const COLORREF kWhiteHeaderGlyph = RGB(255, 255, 255);

// An entry of the glyph table as the program found it, taken before any test runs: the first
// paint manager a test installs builds the table for the screen.
class GlyphTableAtStart : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!m_bTaken) {
            s_entry70 = ExtGlyphTableEntry(70);
            m_bTaken = true;
        }
    }
    static CExtGlyphBitmap s_entry70;

private:
    bool m_bTaken = false;
};
CExtGlyphBitmap GlyphTableAtStart::s_entry70;
::testing::Environment* const g_glyphTableAtStart =
    ::testing::AddGlobalTestEnvironment(new GlyphTableAtStart);

// The canvas as characters: '.' untouched, digits for the colour list's entries.
std::string PictureHeaderGlyph(const PixelCanvas& c, int x0, int y0, int w, int h, const COLORREF* colours,
                    int n)
{
    std::string s;
    for (int y = y0; y < y0 + h; ++y)
    {
        for (int x = x0; x < x0 + w; ++x)
        {
            char ch = '?';
            if (c.At(x, y) == kWhiteHeaderGlyph)
                ch = '.';
            for (int i = 1; i < n; ++i)
                if (c.At(x, y) == colours[i])
                    ch = char('0' + i);
            s += ch;
        }
        s += '/';
    }
    return s;
}

} // namespace

TEST(GlyphPaint, CentredInTheRectangle)
{
    const CExtGlyphBitmap glyph(3, 2, 4, kPixels);
    const COLORREF colours[4] = {0, RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    struct Row { RECT rc; const char* picture; };
    const Row rows[] = {
        {{0, 0, 3, 2}, "12...../331..../......./......./"},
        // Free space 4 x 2: moved by 2 and 1.
        {{0, 0, 7, 4}, "......./..12.../..331../......./"},
        // Right to left and bottom to top: the same as normalised.
        {{7, 4, 0, 0}, "......./..12.../..331../......./"},
        // Free space 3 x 1: moved by 1 and 0 (integer halves).
        {{1, 1, 7, 4}, "......./..12.../..331../......./"},
        // One pixel too narrow or too low: nothing.
        {{0, 0, 2, 4}, "......./......./......./......./"},
        {{0, 0, 7, 1}, "......./......./......./......./"},
    };
    for (const Row& r : rows)
    {
        PixelCanvas canvas(7, 4, kWhiteHeaderGlyph);
        ExtPaintGlyph(canvas.dc(), r.rc, glyph, colours);
        EXPECT_EQ(r.picture, PictureHeaderGlyph(canvas, 0, 0, 7, 4, colours, 4))
            << r.rc.left << "," << r.rc.top << "," << r.rc.right << "," << r.rc.bottom;
    }
}

TEST(GlyphPaint, RotatedCopies)
{
    const CExtGlyphBitmap glyph(3, 2, 4, kPixels);
    struct Row { int nAngle; int w, h; std::vector<UINT> pixels; };
    const Row rows[] = {
        {0, 3, 2, {1, 2, 0, 3, 3, 1}},
        {90, 2, 3, {3, 1, 3, 2, 1, 0}},
        {180, 3, 2, {1, 3, 3, 0, 2, 1}},
        {270, 2, 3, {0, 1, 2, 3, 1, 3}},
    };
    for (const Row& r : rows)
    {
        const CExtGlyphBitmap turned(glyph, r.nAngle);
        ASSERT_EQ(r.w, turned.GetWidth());
        ASSERT_EQ(r.h, turned.GetHeight());
        std::vector<UINT> px;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                px.push_back(turned.GetPixel(x, y));
        EXPECT_EQ(r.pixels, px) << r.nAngle;
    }
    // The table starts with copies of the empty 9 x 9 glyph.
    EXPECT_EQ(9, GlyphTableAtStart::s_entry70.GetWidth());
    EXPECT_EQ(0u, GlyphTableAtStart::s_entry70.GetPixel(4, 4));
}

TEST(GlyphPaint, ExpandButtonImages)
{
    struct Row { bool bExpanded, bLarge; int n; };
    for (const Row& r : {Row{false, false, 9}, Row{true, false, 9}, Row{false, true, 11},
                         Row{true, true, 11}})
    {
        CExtCmdIcon icon;
        ASSERT_TRUE(ExtLoadExpandButtonIcon(icon, r.bExpanded, r.bLarge));
        const CExtBitmap& bmp = icon.m_bmpNormal;
        ASSERT_EQ(r.n, bmp.GetSize().cx);
        ASSERT_EQ(r.n, bmp.GetSize().cy);
        const int c = r.n / 2;
        BYTE a = 0;
        // The bar of the sign, and the upright only for the plus (collapsed).
        EXPECT_EQ(RGB(0, 0, 0), bmp.GetPixelColor(c - 2, c));
        EXPECT_EQ(r.bExpanded ? RGB(255, 255, 255) : RGB(0, 0, 0), bmp.GetPixelColor(c, c - 2));
        // Corners: faded to 32 on the large box, transparent (magenta replaced) on the small.
        bmp.GetPixelColor(0, 0, &a);
        EXPECT_EQ(r.bLarge ? 32 : 0, a);
        bmp.GetPixelColor(r.n - 1, r.n - 1, &a);
        EXPECT_EQ(r.bLarge ? 32 : 0, a);
        bmp.GetPixelColor(1, 0, &a);
        EXPECT_EQ(255, a);
    }
}

namespace {

EXTHEADERITEMREQUEST Request(CDC& dc)
{
    return MakeHeaderItemRequest(dc, true);
}

} // namespace

TEST(HeaderItem, SortArrowsPerLook)
{
    // Distinct shapes in the entries both looks use.
    static const UINT up[6] = {0, 1, 0, 1, 1, 1};
    static const UINT down[6] = {1, 1, 1, 0, 1, 0};
    static const UINT multi[6] = {1, 2, 3, 3, 2, 1};
    ExtGlyphTableEntry(41).Init(3, 2, 4, multi);
    ExtGlyphTableEntry(42).Init(3, 2, 2, down);
    ExtGlyphTableEntry(2).Init(3, 2, 2, up);
    ExtGlyphTableEntry(3).Init(3, 2, 2, down);

    ReadyManager<CExtPaintManager> classic;
    ReadyManager<CExtPaintManagerXP> xp;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF cls[4] = {0, shadow, light, dark};
    struct Row
    {
        CExtPaintManager* pPM;
        bool bAscending, bPressed;
        const char* picture;
    };
    // The arrow rectangle (44, 6)-(54, 14) centres a 3 x 2 glyph at (47, 9).
    const Row rows[] = {
        {&classic.pm, true, false, "123/321/"},
        {&classic.pm, false, false, "111/.1./"},
        {&xp.pm, true, false, ".1./111/"},
        {&xp.pm, false, false, "111/.1./"},
        {&xp.pm, true, true, ".2./222/"},     // pressed: the light colour
    };
    for (const Row& r : rows)
    {
        PixelCanvas canvas(60, 20, kWhiteHeaderGlyph);
        EXTHEADERITEMREQUEST req = Request(canvas.dc());
        req.m_bSortAscending = r.bAscending;
        req.m_bPressed = r.bPressed;
        req.m_bHover = r.bPressed;
        // Keep the arrow on white: the item face is painted, so repaint the arrow area.
        ExtPaintHeaderItem(r.pPM, req);
        std::string s;
        for (int y = 9; y < 11; ++y)
        {
            for (int x = 47; x < 50; ++x)
            {
                const COLORREF c = canvas.At(x, y);
                char ch = '.';
                for (int i = 1; i < 4; ++i)
                    if (c == cls[i])
                        ch = char('0' + i);
                s += ch;
            }
            s += '/';
        }
        // What is not arrow keeps the item's face: compare against the face pixel.
        const COLORREF face = canvas.At(46, 9);
        std::string expect = r.picture;
        for (size_t i = 0, k = 0; i < expect.size(); ++i)
        {
            if (expect[i] == '/')
                continue;
            if (expect[i] == '.')
            {
                const int x = 47 + int(k % 3), y = 9 + int(k / 3);
                EXPECT_EQ(face, canvas.At(x, y)) << x << "," << y;
                s[i] = '.';
            }
            ++k;
        }
        EXPECT_EQ(expect, s) << (r.pPM == &xp.pm ? "xp" : "classic") << " asc " << r.bAscending
                             << " pressed " << r.bPressed;
    }
}

TEST(HeaderItem, FacesOfTheLooks)
{
    ReadyManager<CExtPaintManager> classic;
    ReadyManager<CExtPaintManagerXP> xp;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    {
        // Classic at rest: outer frame light/dark, no fill, no text drawn for empty text.
        PixelCanvas canvas(60, 20, kWhiteHeaderGlyph);
        EXTHEADERITEMREQUEST r = Request(canvas.dc());
        r.m_bSorted = false;
        r.m_strText = "";
        ExtPaintHeaderItemClassic(&classic.pm, r);
        EXPECT_EQ(light, canvas.At(0, 0));
        EXPECT_EQ(dark, canvas.At(59, 19));
        EXPECT_EQ(kWhiteHeaderGlyph, canvas.At(20, 10));
        // Pressed: frames swapped and the shadow/face brush at 1/2.
        r.m_bPressed = true;
        ExtPaintHeaderItemClassic(&classic.pm, r);
        EXPECT_EQ(dark, canvas.At(0, 0));
        EXPECT_EQ(light, canvas.At(59, 19));
        EXPECT_EQ(BrushColor(classic.pm.GetMixedBrush(2)), canvas.At(20, 10));
    }
    {
        // XP pressed and hovered: the seventh brush over the whole item (no drop-down
        // button), no frame.
        PixelCanvas canvas(60, 20, kWhiteHeaderGlyph);
        EXTHEADERITEMREQUEST r = Request(canvas.dc());
        r.m_bSorted = false;
        r.m_bPressed = r.m_bHover = true;
        ExtPaintHeaderItem(&xp.pm, r);
        const COLORREF fill = BrushColor(xp.pm.GetMixedBrush(6));
        EXPECT_EQ(fill, canvas.At(0, 0));
        EXPECT_EQ(fill, canvas.At(59, 19));
        // Hovered only: fifth brush inside a light/shadow frame.
        canvas.Fill(kWhiteHeaderGlyph);
        r.m_bPressed = false;
        ExtPaintHeaderItem(&xp.pm, r);
        EXPECT_EQ(light, canvas.At(0, 0));
        EXPECT_EQ(shadow, canvas.At(59, 19));
        EXPECT_EQ(BrushColor(xp.pm.GetMixedBrush(4)), canvas.At(20, 10));
        // With a drop-down button under the mouse the item face stays at rest and the
        // button takes the hover.
        canvas.Fill(kWhiteHeaderGlyph);
        r.m_rcButton = RECT{48, 0, 60, 20};
        r.m_bButtonHover = true;
        ExtPaintHeaderItem(&xp.pm, r);
        EXPECT_EQ(kWhiteHeaderGlyph, canvas.At(20, 10));
        EXPECT_EQ(shadow, canvas.At(47, 19));
        EXPECT_EQ(BrushColor(xp.pm.GetMixedBrush(4)), canvas.At(54, 10));
    }
}

TEST(HeaderItem, BackgroundAndGroupBoxCaption)
{
    ReadyManager<CExtPaintManager> classic;
    PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
    ExtPaintHeaderBackground(&classic.pm, canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), canvas.At(10, 10));
    // A caption in a given colour; the answer is always false.
    canvas.Fill(kWhiteHeaderGlyph);
    EXPECT_FALSE(ExtPaintGroupBoxCaption(&classic.pm, canvas.dc(), "Wg", RGB(200, 0, 0), nullptr,
                                         DT_LEFT | DT_TOP | DT_SINGLELINE, true,
                                         RECT{0, 0, 40, 20}, nullptr));
    int nRed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            nRed += canvas.At(x, y) == RGB(200, 0, 0);
    EXPECT_GT(nRed, 10);
    // The device context gets its text colour and mode back.
    EXPECT_EQ(OPAQUE, ::GetBkMode(canvas.dc().GetSafeHdc()));
}


TEST(BuiltinGlyphs, FamiliesSizesAndRotations)
{
    // The start-up glyphs come first; the per-size tables of the glyph table's sized
    // shapes follow them.
    int nStartup = 0;
    while (nStartup < g_nExtBuiltinGlyphSources && !g_arrExtBuiltinGlyphSources[nStartup].m_bSized)
        ++nStartup;
    ASSERT_EQ(58, nStartup);
    int n90 = 0, n180 = 0, n270 = 0, n180then90 = 0;
    for (int i = 0; i < g_nExtBuiltinGlyphSources; ++i)
    {
        const EXT_BUILTIN_GLYPH_SOURCE& g = g_arrExtBuiltinGlyphSources[i];
        for (int p = 0; p < g.m_nWidth * g.m_nHeight; ++p)
            ASSERT_LT(g.m_pPixels[p], unsigned(g.m_nColors)) << g.m_strName;
        if (g.m_bSized)
            continue;
        for (int a : g.m_arrRotations)
        {
            n90 += a == 90;
            n180 += a == 180;
            n270 += a == 270;
            n180then90 += a == 450;
        }
    }
    // Every start-up glyph comes before the first sized table.
    for (int i = nStartup; i < g_nExtBuiltinGlyphSources; ++i)
        EXPECT_TRUE(g_arrExtBuiltinGlyphSources[i].m_bSized) << g_arrExtBuiltinGlyphSources[i].m_strName;
    // 20 copies by 90 degrees (one of them from the 180-degree copy), 5 by 180, 8 by 270.
    EXPECT_EQ(19, n90);
    EXPECT_EQ(1, n180then90);
    EXPECT_EQ(5, n180);
    EXPECT_EQ(8, n270);
    const EXT_BUILTIN_GLYPH_SOURCE& empty = g_arrExtBuiltinGlyphSources[0];
    EXPECT_EQ(9, empty.m_nWidth);
    EXPECT_EQ(9, empty.m_nHeight);
    // The two examples of the toolbar glyphs, row by row.
    auto rows = [](const EXT_BUILTIN_GLYPH_SOURCE& g) {
        std::string s;
        for (int y = 0; y < g.m_nHeight; ++y)
        {
            for (int x = 0; x < g.m_nWidth; ++x)
                s += char('0' + g.m_pPixels[y * g.m_nWidth + x]);
            s += ' ';
        }
        return s;
    };
    EXPECT_EQ("1111111 1111111 0000000 1111111 0111110 0011100 0001000 ",
              rows(g_arrExtBuiltinGlyphSources[1]));
    EXPECT_EQ("1111111 0000000 0001000 0011100 0111110 1111111 0000000 ",
              rows(g_arrExtBuiltinGlyphSources[9]));
    // Sizes of the families in order.
    const int sizes[][2] = {{9, 9}, {7, 7}, {9, 8}, {11, 9}, {13, 10}, {15, 11}, {17, 12},
                            {19, 13}, {21, 14}};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(sizes[i][0], g_arrExtBuiltinGlyphSources[i].m_nWidth) << i;
        EXPECT_EQ(sizes[i][1], g_arrExtBuiltinGlyphSources[i].m_nHeight) << i;
    }
}

TEST(HeaderItem, BackgroundPerThemeFamily)
{
    // The XP family fills with its colour 2000, set here to one of the test's.
    ReadyManager<TintedManager<CExtPaintManagerXP>> xp;
    xp.pm.m_mapTint[2000] = RGB(12, 34, 56);
    ReadyManager<CExtPaintManagerOffice2003> office;
    ASSERT_FALSE(xp.pm.IsHighContrastMode());
    {
        PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
        ExtPaintHeaderBackground(&xp.pm, canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
        EXPECT_EQ(RGB(12, 34, 56), canvas.At(10, 10));
    }
    {
        // Office 2003: colour 2001 darkened by a quarter at the top, lightened by a
        // twentieth at the bottom, one step per row.
        PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
        ExtPaintHeaderBackground(&office.pm, canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
        // Under the prefix's standard colours 2001 is almost white, so the bottom row
        // cannot get lighter.
        ASSERT_EQ(RGB(251, 252, 253), office.pm.LookupColor(2001));
        EXPECT_EQ(RGB(167, 188, 211), canvas.At(5, 0));
        EXPECT_EQ(RGB(251, 252, 253), canvas.At(5, 19));
        EXPECT_EQ(canvas.At(5, 7), canvas.At(35, 7));
    }
}

namespace {

// A theme that believes the screen runs a high-contrast scheme.
template <class T>
class HighContrast : public T
{
public:
    bool IsHighContrastMode() override { return true; }
};

} // namespace

TEST(HeaderItem, OfficeColumnHeaderGradientOfEachSkin)
{
    const COLORREF greyTop = RGB(253, 253, 253), greyBottom = RGB(212, 215, 220);
    const COLORREF blueTop = RGB(252, 253, 255), blueBottom = RGB(197, 222, 255);
    ReadyManager<CExtPaintManagerOffice2007_Impl> impl;
    ReadyManager<CExtPaintManagerOffice2007_R1> r1;
    ReadyManager<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    ReadyManager<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    ReadyManager<CExtPaintManagerOffice2007_R2_Silver> silver;
    ReadyManager<CExtPaintManagerOffice2007_R3_LunaBlue> r3Blue;
    ReadyManager<CExtPaintManagerOffice2007_Blue> blue;
    ReadyManager<CExtPaintManagerOffice2007_Black> black;
    ReadyManager<CExtPaintManagerOffice2010_R1> office2010;
    ReadyManager<CExtPaintManagerOffice2013_AsureWhite> office2013;
    struct Row { const char* what; CExtPaintManagerOffice2007_Impl* pPM; COLORREF top, bottom; };
    const Row rows[] = {
        {"implementation", &impl.pm, 0, 0},   // no skin: the members stay 0
        {"R1", &r1.pm, greyTop, greyBottom},
        {"R2 Luna Blue", &lunaBlue.pm, blueTop, blueBottom},
        {"R2 Obsidian", &obsidian.pm, greyTop, greyBottom},
        {"R2 Silver", &silver.pm, greyTop, greyBottom},
        {"R3 Luna Blue", &r3Blue.pm, blueTop, blueBottom},
        {"Blue", &blue.pm, blueTop, blueBottom},
        {"Black", &black.pm, greyTop, greyBottom},
        {"Office 2010 White", &office2010.pm, greyTop, greyBottom},
        {"Office 2013 Asure White", &office2013.pm, greyTop, greyBottom},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.top, r.pPM->m_clrHeaderGradientTop) << r.what;
        EXPECT_EQ(r.bottom, r.pPM->m_clrHeaderGradientBottom) << r.what;
        if (r.pPM == &impl.pm)
            continue;
        // Painted through the theme: the top row in the top colour, the bottom row in the
        // bottom colour, every row one colour, the rows in between between them.
        PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
        r.pPM->PaintHeaderBackground(canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
        EXPECT_EQ(r.top, canvas.At(3, 0)) << r.what;
        EXPECT_EQ(r.bottom, canvas.At(36, 19)) << r.what;
        EXPECT_EQ(canvas.At(0, 9), canvas.At(39, 9)) << r.what;
        const COLORREF mid = canvas.At(20, 9);
        EXPECT_LE(GetGValue(r.bottom), GetGValue(mid)) << r.what;
        EXPECT_GE(GetGValue(r.top), GetGValue(mid)) << r.what;
        EXPECT_NE(r.top, mid) << r.what;
    }
    // In high contrast the Office 2003 rule, which there gives the classic fill.
    ReadyManager<HighContrast<TintedManager<CExtPaintManagerOffice2007_R1>>> contrast;
    contrast.pm.m_mapTint[1000] = RGB(21, 43, 65);
    PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
    contrast.pm.PaintHeaderBackground(canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
    EXPECT_EQ(RGB(21, 43, 65), canvas.At(20, 0));
    EXPECT_EQ(RGB(21, 43, 65), canvas.At(20, 19));
}

TEST(HeaderItem, BackgroundThroughTheThemeOperation)
{
    // The paint manager's own operation follows the family rules.
    ReadyManager<CExtPaintManager> classic;
    ReadyManager<TintedManager<CExtPaintManagerXP>> xp;
    xp.pm.m_mapTint[2000] = RGB(12, 34, 56);
    ReadyManager<CExtPaintManagerOffice2003> office2003;
    ReadyManager<HighContrast<TintedManager<CExtPaintManagerOffice2003>>> office2003Contrast;
    office2003Contrast.pm.m_mapTint[1000] = RGB(21, 43, 65);
    // Under the prefix's standard colours (see the test above).
    ASSERT_EQ(RGB(251, 252, 253), office2003.pm.LookupColor(2001));
    struct Row { const char* what; CExtPaintManager* pPM; COLORREF top, bottom; };
    const Row rows[] = {
        {"classic", &classic.pm, ::GetSysColor(COLOR_3DFACE), ::GetSysColor(COLOR_3DFACE)},
        {"XP", &xp.pm, RGB(12, 34, 56), RGB(12, 34, 56)},
        {"Office 2003", &office2003.pm, RGB(167, 188, 211), RGB(251, 252, 253)},
        {"Office 2003, high contrast", &office2003Contrast.pm, RGB(21, 43, 65), RGB(21, 43, 65)},
    };
    for (const Row& r : rows)
    {
        PixelCanvas canvas(40, 20, kWhiteHeaderGlyph);
        r.pPM->PaintHeaderBackground(canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
        EXPECT_EQ(r.top, canvas.At(10, 0)) << r.what;
        EXPECT_EQ(r.bottom, canvas.At(10, 19)) << r.what;
    }
}

TEST(HeaderItem, PaintManagerOperationTakesTheRecord)
{
    ReadyManager<CExtPaintManager> classic;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerOffice2003> office;
    struct Row { CExtPaintManager* pPM; bool bHover, bPressed; };
    const Row rows[] = {{&classic.pm, false, false}, {&classic.pm, true, true},
                        {&xp.pm, true, false}, {&xp.pm, true, true},
                        {&office.pm, true, false}};
    for (const Row& r : rows)
    {
        PixelCanvas expected(60, 20, kWhiteHeaderGlyph), got(60, 20, kWhiteHeaderGlyph);
        EXTHEADERITEMREQUEST req = Request(expected.dc());
        req.m_bHover = r.bHover;
        req.m_bPressed = r.bPressed;
        req.m_strText = "";
        ExtPaintHeaderItem(r.pPM, req);
        CExtHeaderItemRecord record;
        record.m_request = req;
        record.m_request.m_pDC = &got.dc();
        r.pPM->PaintHeaderItem(&record);
        int nDiffer = 0, nPainted = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
            {
                nDiffer += expected.At(x, y) != got.At(x, y);
                nPainted += got.At(x, y) != kWhiteHeaderGlyph;
            }
        EXPECT_EQ(0, nDiffer) << "hover " << r.bHover << " pressed " << r.bPressed;
        EXPECT_GT(nPainted, 100);
    }
    // Any other object is no header record and is passed over.
    CObArray other;
    xp.pm.PaintHeaderItem(&other);
    xp.pm.PaintHeaderItem(nullptr);
}

TEST(HeaderItem, GroupBoxCaptionThroughThePaintManager)
{
    ASSERT_FALSE(g_PaintManagerHolder.m_UxTheme.IsControlThemed(true));
    ReadyManager<CExtPaintManager> classic;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 40, 20), nullptr, 0));
    auto countOf = [](PixelCanvas& c, COLORREF clr) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                n += c.At(x, y) == clr;
        return n;
    };
    const UINT nFormat = DT_LEFT | DT_TOP | DT_SINGLELINE;
    struct Row { COLORREF clrText; bool bEnabled; COLORREF clrExpected; };
    const Row rows[] = {
        {RGB(200, 0, 0), true, RGB(200, 0, 0)},
        {RGB(200, 0, 0), false, RGB(200, 0, 0)},
        {COLORREF(-1), true, ::GetSysColor(COLOR_BTNTEXT)},
        {COLORREF(-1), false, ::GetSysColor(COLOR_GRAYTEXT)},
    };
    for (const Row& r : rows)
    {
        wnd.EnableWindow(r.bEnabled ? TRUE : FALSE);
        PixelCanvas canvas(40, 20, RGB(1, 2, 3));
        classic.pm.PaintGroupBoxCaption(canvas.dc(), "Wg", r.clrText, nullptr,
                                        RECT{0, 0, 40, 20}, nFormat, &wnd);
        EXPECT_GT(countOf(canvas, r.clrExpected), 10)
            << "colour " << r.clrText << " enabled " << r.bEnabled;
        // Transparent background: the rest of the canvas keeps its colour.
        EXPECT_GT(countOf(canvas, RGB(1, 2, 3)), 400);
    }
    wnd.DestroyWindow();
}
