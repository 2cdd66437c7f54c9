// The built-in glyph table filled per DPI level from the drawn shapes and the artwork's
// pixel tables, and the stock tab-strip glyphs painted by code with and without a frame.
#include <gtest/gtest.h>

#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "ExtPaintShared.h"
#include "PaintTestSupport.h"
#include "toolkit_glyphs.h"

#include <string>
#include <vector>

namespace {

// Keeps the table as found and puts it back, so other tests see it unchanged.
class GlyphTableGuard
{
public:
    GlyphTableGuard()
    {
        for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i)
            m_saved.push_back(ExtGlyphTableEntry(i));
    }
    ~GlyphTableGuard()
    {
        for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i)
            ExtGlyphTableEntry(i) = m_saved[size_t(i)];
        SetBuiltinGlyphSources(g_arrExtBuiltinGlyphSources, g_nExtBuiltinGlyphSources);
    }

private:
    std::vector<CExtGlyphBitmap> m_saved;
};

std::string RowsStockGlyphs(const CExtGlyphBitmap& g)
{
    std::string s;
    for (int y = 0; y < g.GetHeight(); ++y)
    {
        for (int x = 0; x < g.GetWidth(); ++x)
            s += char('0' + g.GetPixel(x, y));
        s += '/';
    }
    return s;
}

const COLORREF kWhiteStockGlyphs = RGB(255, 255, 255);
const COLORREF kGlyph = RGB(10, 20, 30);
const COLORREF kLight = RGB(250, 0, 0);
const COLORREF kDark = RGB(0, 0, 250);

// '.' background, 'g' glyph, 'L' light frame, 'D' dark frame.
std::string PictureStockGlyphs(const PixelCanvas& c, int w, int h)
{
    std::string s;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const COLORREF v = c.At(x, y);
            s += v == kWhiteStockGlyphs ? '.' : v == kGlyph ? 'g' : v == kLight ? 'L' : v == kDark ? 'D' : '?';
        }
        s += '/';
    }
    return s;
}

} // namespace

TEST(GlyphTable, SizesPerDpiLevel)
{
    GlyphTableGuard guard;
    struct Row { int nEntry, w1, h1, w3, h3, w6, h6, nColors; };
    const Row rows[] = {
        {0, 9, 9, 9, 9, 9, 9, 2},          // empty
        {1, 9, 9, 13, 13, 19, 19, 2},      // close: +2 +2 per level
        {2, 9, 9, 13, 13, 19, 19, 2},
        {17, 9, 9, 13, 11, 19, 14, 2},     // eject: +2 +1
        {19, 9, 9, 11, 13, 14, 19, 2},     // turned by 270
        {36, 5, 3, 9, 5, 15, 8, 2},
        {38, 3, 5, 5, 9, 8, 15, 2},
        {41, 10, 10, 10, 10, 10, 10, 4},   // fixed four-colour glyphs
        {44, 10, 10, 10, 10, 10, 10, 4},
        {45, 7, 7, 11, 9, 17, 12, 2},      // eight sizes, one per level
        {52, 7, 7, 11, 9, 17, 12, 2},
        {53, 7, 7, 9, 11, 12, 17, 2},
        {46, 7, 12, 11, 18, 13, 21, 2},    // four sizes: levels 1, 2, 3, 4 and up
        {60, 5, 3, 9, 5, 11, 6, 2},
        {62, 3, 5, 5, 9, 6, 11, 2},
        {65, 6, 5, 8, 9, 9, 11, 2},
        {66, 8, 5, 12, 9, 14, 11, 2},
        {69, 5, 6, 9, 10, 11, 12, 2},
        {70, 12, 16, 14, 20, 15, 22, 2},
        {50, 9, 9, 13, 13, 19, 19, 3},
        {57, 9, 5, 9, 5, 9, 5, 2},
        {59, 5, 9, 5, 9, 5, 9, 2},
        {7, 9, 9, 13, 13, 19, 19, 2},      // pixel tables per level size
        {9, 9, 9, 13, 13, 19, 19, 2},
        {11, 9, 9, 13, 13, 19, 19, 2},
        {14, 9, 9, 13, 13, 19, 19, 2},
        {27, 9, 9, 13, 13, 19, 19, 2},
        {28, 11, 11, 15, 15, 21, 21, 2},
        {33, 11, 11, 15, 15, 21, 21, 2},
        {40, 9, 3, 13, 5, 22, 8, 2},       // the ellipsis has its own sizes
        {42, 10, 10, 10, 10, 10, 10, 4},
        {43, 10, 10, 10, 10, 10, 10, 4},
        {71, 12, 16, 14, 20, 15, 22, 2},   // the last code has its slot
    };
    const int levels[3] = {1, 3, 6};
    for (int k = 0; k < 3; ++k)
    {
        RebuildStockGlyphTable(levels[k]);
        EXPECT_EQ(levels[k], GetGlyphTableDpiLevel());
        for (const Row& r : rows)
        {
            const CExtGlyphBitmap& g = ExtGlyphTableEntry(r.nEntry);
            const int w = k == 0 ? r.w1 : k == 1 ? r.w3 : r.w6;
            const int h = k == 0 ? r.h1 : k == 1 ? r.h3 : r.h6;
            EXPECT_EQ(w, g.GetWidth()) << "entry " << r.nEntry << " level " << levels[k];
            EXPECT_EQ(h, g.GetHeight()) << "entry " << r.nEntry << " level " << levels[k];
            EXPECT_EQ(r.nColors, g.GetColorCount()) << "entry " << r.nEntry;
        }
    }
    // Levels outside 1..8 are clamped.
    RebuildStockGlyphTable(12);
    EXPECT_EQ(8, GetGlyphTableDpiLevel());
    EXPECT_EQ(23, ExtGlyphTableEntry(1).GetWidth());
    EXPECT_EQ(21, ExtGlyphTableEntry(45).GetWidth());
    EXPECT_EQ(14, ExtGlyphTableEntry(45).GetHeight());
}

TEST(GlyphTable, PixelsAtLevelOne)
{
    GlyphTableGuard guard;
    RebuildStockGlyphTable(1);
    // The bar above an upward triangle, as drawn by the artwork.
    EXPECT_EQ("1111111/0000000/0001000/0011100/0111110/1111111/0000000/",
              RowsStockGlyphs(ExtGlyphTableEntry(52)));
    // The same turned by 180 degrees.
    EXPECT_EQ("0000000/1111111/0111110/0011100/0001000/0000000/1111111/",
              RowsStockGlyphs(ExtGlyphTableEntry(54)));
    // The two-pixel bar above a downward triangle.
    EXPECT_EQ("1111111/1111111/0000000/1111111/0111110/0011100/0001000/",
              RowsStockGlyphs(ExtGlyphTableEntry(45)));
    // Close: two-pixel-wide diagonals.
    EXPECT_EQ("000000000/011000011/001100110/000111100/000011000/"
              "000111100/001100110/011000011/000000000/",
              RowsStockGlyphs(ExtGlyphTableEntry(1)));
    // Small triangle pointing up and its turned copies.
    EXPECT_EQ("00100/01110/11111/", RowsStockGlyphs(ExtGlyphTableEntry(36)));
    EXPECT_EQ("11111/01110/00100/", RowsStockGlyphs(ExtGlyphTableEntry(37)));
    EXPECT_EQ("001/011/111/011/001/", RowsStockGlyphs(ExtGlyphTableEntry(38)));
    // Collapse box with the colour-2 inside (last row all frame).
    EXPECT_EQ("111111111/122222221/122222221/122222221/121111121/"
              "122222221/122222221/122222221/111111111/",
              RowsStockGlyphs(ExtGlyphTableEntry(51)));
}

TEST(GlyphTable, WithoutRegisteredSources)
{
    GlyphTableGuard guard;
    SetBuiltinGlyphSources(nullptr, 0);
    RebuildStockGlyphTable(2);
    // Shapes from pixel tables fall back to the empty 9 x 9 glyph; drawn shapes remain.
    EXPECT_EQ(9, ExtGlyphTableEntry(45).GetWidth());
    EXPECT_EQ(9, ExtGlyphTableEntry(45).GetHeight());
    EXPECT_EQ(0u, ExtGlyphTableEntry(45).GetPixel(4, 0));
    EXPECT_EQ(11, ExtGlyphTableEntry(1).GetWidth());
    EXPECT_EQ(1u, ExtGlyphTableEntry(1).GetPixel(1, 1));
}

TEST(StockGlyph, EntriesByCode)
{
    struct Row { int nCode; bool b1, b2; int nEntry; };
    const Row rows[] = {
        {-4, false, false, 17}, {-4, true, false, 19}, {-4, false, true, 2}, {-4, true, true, 4},
        {-5, false, false, 18}, {-5, true, false, 20}, {-5, false, true, 3}, {-5, true, true, 5},
        {-6, false, false, 9}, {-6, true, true, 9}, {-7, true, false, 1}, {-8, false, true, 45},
        {-9, false, false, 52}, {-9, true, false, 53}, {-10, false, false, 54},
        {-10, true, false, 55}, {-3, false, false, -1}, {-11, true, true, -1}, {0, false, false, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nEntry, StockGlyphEntryByCode(r.nCode, r.b1, r.b2)) << r.nCode;
}

TEST(StockGlyph, PaintedWithAndWithoutFrame)
{
    GlyphTableGuard guard;
    RebuildStockGlyphTable(1);
    const RECT rc = {0, 0, 9, 9};
    struct Row { int nCode; bool b1, bFrame1, bFrame2, bNoFrame; const char* picture; };
    const Row rows[] = {
        // -9: bar above an upward triangle (7 x 7) centred in 9 x 9, no frame flag.
        {-9, false, false, false, false,
         "........./.ggggggg./........./....g..../...ggg.../..ggggg../.ggggggg./........./"
         "........./"},
        // The same with the first frame flag: light top and left, dark right and bottom.
        {-9, false, true, false, false,
         "LLLLLLLLD/LgggggggD/L.......D/L...g...D/L..ggg..D/L.ggggg.D/LgggggggD/"
         "L.......D/DDDDDDDDD/"},
        // -9 with the first selector: turned by 270 (bar at the left), second frame flag.
        {-9, true, false, true, false,
         "LLLLLLLLD/Lg....g.D/Lg...gg.D/Lg..ggg.D/Lg.gggg.D/Lg..ggg.D/Lg...gg.D/"
         "Lg....g.D/DDDDDDDDD/"},
        // The no-frame flag wins over both frame flags.
        {-9, true, true, true, true,
         "........./.g....g../.g...gg../.g..ggg../.g.gggg../.g..ggg../.g...gg../"
         ".g....g../........./"},
        // A code without a glyph: only the frame.
        {-3, false, true, true, false,
         "LLLLLLLLD/L.......D/L.......D/L.......D/L.......D/L.......D/L.......D/"
         "L.......D/DDDDDDDDD/"},
    };
    for (const Row& r : rows)
    {
        PixelCanvas c(9, 9, kWhiteStockGlyphs);
        PaintStockGlyphByCode(c.dc(), rc, r.nCode, r.b1, false, r.bFrame1, r.bFrame2, kGlyph,
                              kLight, kDark, r.bNoFrame);
        EXPECT_EQ(r.picture, PictureStockGlyphs(c, 9, 9)) << r.nCode << " " << r.b1 << r.bFrame1
                                               << r.bFrame2 << r.bNoFrame;
    }
}

TEST(GlyphRecord, EmptyStateAndFailedAllocations)
{
    // The empty glyph: 0 x 0, one colour index, no pixels.
    const CExtGlyphBitmap none;
    EXPECT_EQ(0, none.GetWidth());
    EXPECT_EQ(0, none.GetHeight());
    EXPECT_EQ(1, none.GetColorCount());
    EXPECT_TRUE(none.IsEmpty());

    // A glyph too large for the address space (30000 x 30000 x 4 bytes): copying, copying
    // with a turn, assigning and turning leave an empty glyph or the glyph unchanged, and
    // throw nothing.
    static const UINT kPixels[6] = { 1, 0, 2,
                                     0, 3, 1 };
    const CExtGlyphBitmap huge(30000, 30000, 2, kPixels);
    bool bThrown = false;
    try {
        const CExtGlyphBitmap copy(huge);
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(0, copy.GetWidth());
        EXPECT_EQ(1, copy.GetColorCount());
        const CExtGlyphBitmap turned(huge, 90);
        EXPECT_TRUE(turned.IsEmpty());
        CExtGlyphBitmap assigned(3, 2, 4, kPixels);
        assigned = huge;
        EXPECT_TRUE(assigned.IsEmpty());
        CExtGlyphBitmap same(30000, 30000, 2, kPixels);
        same.Rotate(90);
        EXPECT_EQ(30000, same.GetWidth());
        EXPECT_EQ(kPixels[0], same.GetPixel(0, 0));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        bThrown = true;
    } catch (...) {
        bThrown = true;
    }
    EXPECT_FALSE(bThrown);
    // A small copy still has the source's pixels.
    const CExtGlyphBitmap wrapped(3, 2, 4, kPixels);
    const CExtGlyphBitmap small(wrapped, 180);
    EXPECT_EQ("130/201/", RowsStockGlyphs(small));
    EXPECT_EQ(4, small.GetColorCount());
}

TEST(GlyphRecord, CopyFromAndReset)
{
    // A copy of a glyph over static pixels has pixels of its own with the same values.
    static const UINT kPixels[6] = { 1, 0, 2,
                                     0, 3, 1 };
    const CExtGlyphBitmap wrapped(3, 2, 4, kPixels);
    CExtGlyphBitmap copy;
    ASSERT_TRUE(copy.CopyFrom(wrapped));
    EXPECT_EQ("102/031/", RowsStockGlyphs(copy));
    EXPECT_EQ(4, copy.GetColorCount());
    // Copying an empty glyph gives the empty glyph.
    const CExtGlyphBitmap none;
    ASSERT_TRUE(copy.CopyFrom(none));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(1, copy.GetColorCount());
    // Reset forgets the pixels without freeing them (they belong to the static table here).
    CExtGlyphBitmap reset(3, 2, 4, kPixels);
    reset.Reset();
    EXPECT_TRUE(reset.IsEmpty());
    EXPECT_EQ(0, reset.GetWidth());
    EXPECT_EQ(1, reset.GetColorCount());
    // A glyph too large for the address space cannot be copied: false and an empty glyph.
    const CExtGlyphBitmap huge(30000, 30000, 2, kPixels);
    CExtGlyphBitmap target(3, 2, 4, kPixels);
    EXPECT_FALSE(target.CopyFrom(huge));
    EXPECT_TRUE(target.IsEmpty());
}

TEST(GlyphRecord, BuildFromCodeMakesTheDrawnAndTableShapesOnly)
{
    // Sizes per level (from the table of glyph codes) and the colour count.
    struct Row { int nCode, nLevel, w, h, nColors; };
    const Row rows[] = {
        {1, 1, 9, 9, 2}, {2, 3, 13, 13, 2}, {2, 8, 23, 23, 2}, {17, 2, 11, 10, 2},
        {19, 2, 10, 11, 2}, {36, 1, 5, 3, 2}, {39, 2, 4, 7, 2}, {40, 4, 16, 6, 2},
        {45, 1, 7, 7, 2}, {50, 1, 9, 9, 3}, {51, 2, 11, 11, 3}, {53, 2, 8, 9, 2},
        {28, 1, 11, 11, 2}, {33, 3, 15, 15, 2}, {9, 0, 9, 9, 2}, {9, 12, 23, 23, 2},
    };
    for (const Row& r : rows) {
        CExtGlyphBitmap g;
        g.BuildFromCode(r.nCode, r.nLevel);
        EXPECT_EQ(r.w, g.GetWidth()) << r.nCode << " level " << r.nLevel;
        EXPECT_EQ(r.h, g.GetHeight()) << r.nCode << " level " << r.nLevel;
        EXPECT_EQ(r.nColors, g.GetColorCount()) << r.nCode;
        EXPECT_FALSE(g.IsEmpty()) << r.nCode;
    }
    // The drawn plus sign at level 1: column 4 in rows 2 to 6, row 4 in columns 2 to 6.
    CExtGlyphBitmap plus;
    plus.BuildFromCode(22, 1);
    EXPECT_EQ("000000000/000000000/000010000/000010000/001111100/000010000/000010000/"
              "000000000/000000000/", RowsStockGlyphs(plus));
    // The minimise bar at level 1: rows 6 and 7, columns 1 to 7.
    CExtGlyphBitmap bar;
    bar.BuildFromCode(6, 1);
    EXPECT_EQ("000000000/000000000/000000000/000000000/000000000/000000000/011111110/"
              "011111110/000000000/", RowsStockGlyphs(bar));
    // Codes without a form of their own, and codes outside the table: the empty glyph.
    for (int nCode : {0, 41, 44, 46, 49, 56, 59, 60, 71, 72, -1}) {
        CExtGlyphBitmap g;
        g.BuildFromCode(1, 1);
        g.BuildFromCode(nCode, 1);
        EXPECT_TRUE(g.IsEmpty()) << nCode;
        EXPECT_EQ(0, g.GetWidth()) << nCode;
        EXPECT_EQ(1, g.GetColorCount()) << nCode;
    }
}

TEST(GlyphRecord, StockGlyphsByCodeAndLevel)
{
    GlyphTableGuard guard;
    RebuildStockGlyphTable(1);
    struct Row { int nCode, nLevel, w, h, nColors; };
    const Row rows[] = {
        {0, 3, 9, 9, 2},        // the empty static glyph
        {1, 2, 11, 11, 2},      // built from the code
        {60, 1, 5, 3, 2}, {60, 4, 11, 6, 2}, {60, 8, 11, 6, 2},   // static variants
        {46, 2, 9, 15, 2}, {64, 3, 5, 9, 2}, {71, 5, 15, 22, 2},
        {41, 5, 10, 10, 4}, {43, 1, 10, 10, 4}, {57, 6, 9, 5, 2}, {59, 2, 5, 9, 2},
    };
    for (const Row& r : rows) {
        CExtGlyphBitmap g;
        EXPECT_TRUE(GetStockGlyph(g, r.nCode, r.nLevel)) << r.nCode;
        EXPECT_EQ(r.w, g.GetWidth()) << r.nCode << " level " << r.nLevel;
        EXPECT_EQ(r.h, g.GetHeight()) << r.nCode << " level " << r.nLevel;
        EXPECT_EQ(r.nColors, g.GetColorCount()) << r.nCode;
    }
    // Code 0 is all transparent.
    CExtGlyphBitmap empty;
    ASSERT_TRUE(GetStockGlyph(empty, 0, 1));
    EXPECT_EQ(std::string(9, '0') + "/", RowsStockGlyphs(empty).substr(0, 10));
    EXPECT_EQ(std::string::npos, RowsStockGlyphs(empty).find('1'));
    // The fixed pictures are the table's entries, pixel for pixel.
    for (int nCode : {41, 42, 43, 44, 56, 57, 58, 59}) {
        CExtGlyphBitmap g;
        ASSERT_TRUE(GetStockGlyph(g, nCode, 3));
        EXPECT_EQ(RowsStockGlyphs(ExtGlyphTableEntry(nCode)), RowsStockGlyphs(g)) << nCode;
    }
    // No such code.
    CExtGlyphBitmap none;
    none.BuildFromCode(1, 1);
    EXPECT_FALSE(GetStockGlyph(none, 72, 1));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(GetStockGlyph(none, -1, 1));
}
