// The built-in glyph objects of the start-up registrations: 58 source glyphs over the
// artwork's pixel tables and 33 rotated copies, ready before the program's statics.
#include <gtest/gtest.h>

#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "toolkit_glyphs.h"

#include <map>
#include <string>

namespace {

// What a static object of the program found.
int g_nGlyphsSeenEarly = -1;
int g_nTableEntryWidthEarly = -1;
struct ProgramStatic
{
    ProgramStatic()
    {
        g_nGlyphsSeenEarly = ExtBuiltinGlyphCount();
        g_nTableEntryWidthEarly = ExtGlyphTableEntry(70).GetWidth();
    }
} g_programStatic;

std::string RowsBuiltinGlyphs(const CExtGlyphBitmap& g)
{
    std::string s;
    for (int y = 0; y < g.GetHeight(); ++y) {
        for (int x = 0; x < g.GetWidth(); ++x)
            s += char('0' + g.GetPixel(x, y));
        s += '/';
    }
    return s;
}

TEST(BuiltinGlyphs, MadeBeforeTheProgramsStatics)
{
    EXPECT_EQ(91, g_nGlyphsSeenEarly);
    // The table entries start as copies of the empty 9 x 9 glyph.
    EXPECT_EQ(9, g_nTableEntryWidthEarly);
}

TEST(BuiltinGlyphs, SourcesAndRotatedCopiesByAngle)
{
    ASSERT_EQ(91, ExtBuiltinGlyphCount());
    std::map<int, int> byAngle;
    for (int i = 0; i < g_nExtBuiltinGlyphSources; ++i) {
        const EXT_BUILTIN_GLYPH_SOURCE& src = g_arrExtBuiltinGlyphSources[i];
        const CExtGlyphBitmap* p = ExtBuiltinGlyph(src.m_strName);
        if (src.m_bSized) {
            // The glyph table's per-size pixel tables are no start-up objects.
            EXPECT_EQ(nullptr, p) << src.m_strName;
            continue;
        }
        ASSERT_NE(nullptr, p) << src.m_strName;
        ++byAngle[0];
        EXPECT_EQ(src.m_nWidth, p->GetWidth()) << src.m_strName;
        EXPECT_EQ(src.m_nColors, p->GetColorCount()) << src.m_strName;
        for (int nAngle : src.m_arrRotations) {
            if (nAngle == 0)
                continue;
            const CExtGlyphBitmap* r = ExtBuiltinGlyph(src.m_strName, nAngle);
            ASSERT_NE(nullptr, r) << src.m_strName << " " << nAngle;
            ++byAngle[nAngle == 450 ? 90 : nAngle];
            const bool bSwap = nAngle == 90 || nAngle == 270 || nAngle == 450;
            EXPECT_EQ(bSwap ? src.m_nHeight : src.m_nWidth, r->GetWidth()) << src.m_strName;
        }
    }
    EXPECT_EQ((std::map<int, int>{{0, 58}, {90, 20}, {180, 5}, {270, 8}}), byAngle);
    EXPECT_EQ(nullptr, ExtBuiltinGlyph("no_such_glyph"));
    EXPECT_EQ(nullptr, ExtBuiltinGlyph("bar_up_7x7", 90));
}

TEST(BuiltinGlyphs, PixelsOfTheSourcesAndTheirTurns)
{
    struct Row { const char* name; int angle; const char* rows; };
    const Row rows[] = {
        {"double_bar_down_7x7", 0, "1111111/1111111/0000000/1111111/0111110/0011100/0001000/"},
        {"bar_up_7x7", 0, "1111111/0000000/0001000/0011100/0111110/1111111/0000000/"},
    };
    for (const Row& r : rows) {
        const CExtGlyphBitmap* p = ExtBuiltinGlyph(r.name, r.angle);
        ASSERT_NE(nullptr, p) << r.name;
        EXPECT_EQ(r.rows, RowsBuiltinGlyphs(*p)) << r.name;
    }
    // Clockwise turns: the top row becomes the rightmost column (90), the leftmost (270); 450
    // is the 180-degree copy turned once more, the same as 270 of the source.
    const CExtGlyphBitmap* src = ExtBuiltinGlyph("triangle_down_9x5");
    const CExtGlyphBitmap* r90 = ExtBuiltinGlyph("triangle_down_9x5", 90);
    const CExtGlyphBitmap* r180 = ExtBuiltinGlyph("triangle_down_9x5", 180);
    const CExtGlyphBitmap* r450 = ExtBuiltinGlyph("triangle_down_9x5", 450);
    ASSERT_TRUE(src && r90 && r180 && r450);
    const int w = src->GetWidth(), h = src->GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(src->GetPixel(x, y), r90->GetPixel(h - 1 - y, x));
            EXPECT_EQ(src->GetPixel(x, y), r180->GetPixel(w - 1 - x, h - 1 - y));
            EXPECT_EQ(src->GetPixel(x, y), r450->GetPixel(y, w - 1 - x));
        }
}

TEST(BuiltinGlyphs, ALaterRegistrationKeepsTheObjects)
{
    const CExtGlyphBitmap* before = ExtBuiltinGlyph("bar_up_7x7");
    SetBuiltinGlyphSources(nullptr, 0);
    SetBuiltinGlyphSources(g_arrExtBuiltinGlyphSources, g_nExtBuiltinGlyphSources);
    EXPECT_EQ(91, ExtBuiltinGlyphCount());
    EXPECT_EQ(before, ExtBuiltinGlyph("bar_up_7x7"));
}

} // namespace
