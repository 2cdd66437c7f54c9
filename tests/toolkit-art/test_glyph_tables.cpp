// The glyph table's shapes that come from per-size pixel tables (restore, help, pins,
// block arrows, signs in circles, large and diagonal arrows, the ellipsis), the shaded
// sort arrows and the submenu arrow without its bar: painted through the glyph painter
// into a memory bitmap and read back pixel by pixel.
#include <gtest/gtest.h>

#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "ExtPaintShared.h"
#include "PaintTestSupport.h"
#include "toolkit_glyphs.h"

#include <algorithm>
#include <string>

namespace {

const COLORREF kBack = RGB(255, 255, 255);
const COLORREF kColours[4] = {0, RGB(10, 20, 30), RGB(200, 40, 40), RGB(40, 40, 200)};

// Paints a table entry into a bitmap of exactly its size and reads it back: '.' for the
// background, '#' for the colour of a two-colour glyph, digits for the entries of the
// colour list of a four-colour glyph, '?' for anything else.
std::string Painted(int nEntry, int* pW = nullptr, int* pH = nullptr)
{
    const CExtGlyphBitmap& g = ExtGlyphTableEntry(nEntry);
    const int w = g.GetWidth(), h = g.GetHeight();
    if (pW != nullptr)
        *pW = w;
    if (pH != nullptr)
        *pH = h;
    PixelCanvas c(w, h, kBack);
    ExtPaintGlyph(c.dc(), RECT{0, 0, w, h}, g, kColours);
    std::string s;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const COLORREF v = c.At(x, y);
            char ch = v == kBack ? '.' : '?';
            for (int i = 1; i < 4; ++i)
                if (v == kColours[i])
                    ch = g.GetColorCount() == 2 ? '#' : char('0' + i);
            s += ch;
        }
        s += '/';
    }
    return s;
}

// A picture of w x h turned clockwise by 90, 180 or 270 degrees.
std::string Turned(const std::string& pic, int w, int h, int nAngle)
{
    auto at = [&](int x, int y) { return pic[size_t(y) * size_t(w + 1) + size_t(x)]; };
    const int nw = nAngle == 180 ? w : h, nh = nAngle == 180 ? h : w;
    std::string s;
    for (int y = 0; y < nh; ++y)
    {
        for (int x = 0; x < nw; ++x)
        {
            if (nAngle == 90)
                s += at(y, h - 1 - x);
            else if (nAngle == 180)
                s += at(w - 1 - x, h - 1 - y);
            else
                s += at(w - 1 - y, x);
        }
        s += '/';
    }
    return s;
}

} // namespace

TEST(GlyphTableShapes, PaintedAtLevelOne)
{
    BuiltGlyphTableScope glyphs;
    struct Row { int nEntry, w, h; const char* picture; };
    const Row rows[] = {
        // Restore: the window behind at the top right, the one in front at the bottom left.
        {7, 9, 9,
         "..#######/..#######/#######.#/#######.#/#.....#.#/#.....#.#/#.....###/#.....#../"
         "#######../"},
        // Help: a question mark with its dot apart.
        {9, 9, 9,
         "..#####../.##...##./.##...##./.....##../....##.../....##.../........./....##.../"
         "....##.../"},
        // Pin on its side: a head with a doubled lower edge, flange and needle.
        {10, 9, 9,
         "........./.....#.../######.../#....#.../#....####/######.../######.../.....#.../"
         "........./"},
        // Block arrow up: a head as wide as the glyph over a shaft.
        {12, 9, 9,
         "....#..../...###.../..#####../.#######./#########/...###.../...###.../...###.../"
         "...###.../"},
        // Plus and minus in a one-pixel circle.
        {26, 9, 9,
         "..#####../.##...##./##..#..##/#...#...#/#.#####.#/#...#...#/##..#..##/.##...##./"
         "..#####../"},
        {27, 9, 9,
         "..#####../.##...##./##.....##/#.......#/#.#####.#/#.......#/##.....##/.##...##./"
         "..#####../"},
        // The large block arrow starts at 11 x 11.
        {28, 11, 11,
         ".....#...../....###..../...#####.../..#######../.#########./###########/....###..../"
         "....###..../....###..../....###..../....###..../"},
        // Diagonal arrow into the upper-left corner.
        {32, 11, 11,
         "######...../#####....../####......./#####....../##.###...../#...###..../.....###.../"
         "......###../.......###./........##./.........../"},
        // Ellipsis: three dots.
        {40, 9, 3, "##.##.##./##.##.##./........./"},
        // The classic sort arrows: shadow (1) on the left edge, light (2) on the right edge
        // and the base of the upward one, shadow along the top of the downward one.
        {41, 10, 10,
         "........../....12..../....12..../...1..2.../...1..2.../..1....2../..1....2../"
         ".1......2./.12222222./........../"},
        {42, 10, 10,
         "........../.11111111./.1......2./..1....2../..1....2../...1..2.../...1..2.../"
         "....12..../....12..../........../"},
        // The submenu arrow without the bar.
        {71, 12, 16,
         "............/............/............/............/....#......./....##....../"
         "....###...../....####..../....###...../....##....../....#......./............/"
         "............/............/............/............/"},
    };
    for (const Row& r : rows)
    {
        int w = 0, h = 0;
        const std::string pic = Painted(r.nEntry, &w, &h);
        EXPECT_EQ(r.w, w) << "entry " << r.nEntry;
        EXPECT_EQ(r.h, h) << "entry " << r.nEntry;
        EXPECT_EQ(r.picture, pic) << "entry " << r.nEntry;
    }
}

TEST(GlyphTableShapes, TurnedEntriesAtEveryLevel)
{
    BuiltGlyphTableScope glyphs;
    // Entry = base entry turned clockwise by the angle.
    struct Row { int nEntry, nBase, nAngle; };
    const Row rows[] = {
        {11, 10, 90}, {13, 12, 180}, {14, 12, 270}, {15, 12, 90},
        {29, 28, 180}, {30, 28, 270}, {31, 28, 90},
        {33, 32, 90}, {34, 32, 180}, {35, 32, 270},
        {43, 42, 90}, {44, 41, 90},
    };
    for (int nLevel = 1; nLevel <= 8; ++nLevel)
    {
        RebuildStockGlyphTable(nLevel);
        for (const Row& r : rows)
        {
            int w = 0, h = 0;
            const std::string base = Painted(r.nBase, &w, &h);
            EXPECT_EQ(Turned(base, w, h, r.nAngle), Painted(r.nEntry))
                << "entry " << r.nEntry << " level " << nLevel;
        }
    }
}

TEST(GlyphTableShapes, EveryLevelHasItsOwnTable)
{
    BuiltGlyphTableScope glyphs;
    // Sized entries: level-1 size and growth per level; the ellipsis has a list of sizes.
    struct Row { int nEntry, w1, h1; };
    const Row rows[] = {{7, 9, 9}, {9, 9, 9}, {10, 9, 9}, {12, 9, 9}, {26, 9, 9}, {27, 9, 9},
                        {28, 11, 11}, {32, 11, 11}};
    const int ellipsis[8][2] = {{9, 3}, {10, 4}, {13, 5}, {16, 6},
                                {19, 7}, {22, 8}, {25, 9}, {28, 10}};
    for (int nLevel = 1; nLevel <= 8; ++nLevel)
    {
        RebuildStockGlyphTable(nLevel);
        for (const Row& r : rows)
        {
            int w = 0, h = 0;
            const std::string pic = Painted(r.nEntry, &w, &h);
            EXPECT_EQ(r.w1 + 2 * (nLevel - 1), w) << r.nEntry << " level " << nLevel;
            EXPECT_EQ(r.h1 + 2 * (nLevel - 1), h) << r.nEntry << " level " << nLevel;
            // Each shape is drawn at that size: it covers between a tenth and three quarters
            // of its pixels and leaves no pixel of a foreign colour.
            const size_t nSet = size_t(std::count(pic.begin(), pic.end(), '#'));
            EXPECT_GT(nSet * 10, size_t(w * h)) << r.nEntry << " level " << nLevel;
            EXPECT_LT(nSet * 4, size_t(w * h) * 3) << r.nEntry << " level " << nLevel;
            EXPECT_EQ(std::string::npos, pic.find('?'));
        }
        int w = 0, h = 0;
        const std::string dots = Painted(40, &w, &h);
        EXPECT_EQ(ellipsis[nLevel - 1][0], w) << "level " << nLevel;
        EXPECT_EQ(ellipsis[nLevel - 1][1], h) << "level " << nLevel;
        // Three dots: the middle row crosses exactly three runs of set pixels.
        const std::string mid = dots.substr(size_t((h / 2) * (w + 1)), size_t(w));
        int nRuns = 0;
        for (int x = 0; x < w; ++x)
            nRuns += mid[size_t(x)] == '#' && (x == 0 || mid[size_t(x) - 1] != '#');
        EXPECT_EQ(3, nRuns) << "level " << nLevel << " " << mid;
    }
}

TEST(GlyphTableShapes, HelpGlyphOfTheStockCode)
{
    BuiltGlyphTableScope glyphs;
    // Code -6 (the undefined-colour swatch) paints the help glyph, centred in 11 x 11.
    PixelCanvas c(11, 11, kBack);
    PaintStockGlyphByCode(c.dc(), RECT{0, 0, 11, 11}, -6, false, false, false, false, kColours[1],
                          kColours[2], kColours[3], true);
    std::string s;
    for (int y = 1; y < 10; ++y)
    {
        for (int x = 1; x < 10; ++x)
            s += c.At(x, y) == kColours[1] ? '#' : c.At(x, y) == kBack ? '.' : '?';
        s += '/';
    }
    EXPECT_EQ(Painted(9), s);
    EXPECT_NE(std::string::npos, s.find('#'));
}
