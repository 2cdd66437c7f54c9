// Depth conversion, colour effects, alpha edits, fills, flips and rotated strips.
#include "bitmap_test_util.h"
#include "ExtColor.h"

namespace {

// 32-bpp bitmap whose pixels are given as COLORREF and alpha rows, top row first.
void Fill32(TestBitmap& b, int w, int h, const std::vector<COLORREF>& colours, BYTE alpha = 255)
{
    ASSERT_TRUE(b.Make32(w, h));
    for (int i = 0; i < w * h; ++i) {
        const COLORREF c = colours[(size_t)i % colours.size()];
        b.PutBgra(i % w, i / w, GetBValue(c), GetGValue(c), GetRValue(c), alpha);
    }
}

BYTE AlphaAt(const CExtBitmap& b, int x, int y)
{
    BYTE a = 0;
    b.GetPixelColor(x, y, &a);
    return a;
}

} // namespace

TEST(BitmapConvert, To32BppFromEveryDepth)
{
    TestBitmap b;
    // 8 bpp through the colour table.
    ASSERT_TRUE(b.Make(3, 1, 8));
    ExtDibColorTable(b.Block())[7] = RGBQUAD{1, 2, 3, 0};
    ExtDibColorTable(b.Block())[200] = RGBQUAD{4, 5, 6, 0};
    const BYTE row[3] = {7, 200, 0};
    memcpy(ExtDibRow(b.Block(), 0), row, 3);
    b.SetDibFlags(0x20);
    ASSERT_TRUE(b.ConvertTo32Bpp());
    EXPECT_EQ(32, b.GetBitsPerPixel());
    EXPECT_EQ(0xFF000000u, b.GetAlphaMask());
    EXPECT_EQ(0x00FF0000u, ExtDibGetMask(b.Block(), 0));
    EXPECT_EQ(0x20u, b.GetDibFlags());
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x01\x02\x03\xFF", 4));
    EXPECT_EQ(0, memcmp(b.Raw(1, 0), "\x04\x05\x06\xFF", 4));
    EXPECT_EQ(0, memcmp(b.Raw(2, 0), "\x00\x00\x00\xFF", 4));
    // 16 bpp 5-6-5 as read per pixel; 24 bpp copied.
    ASSERT_TRUE(b.Make565(2, 1));
    *reinterpret_cast<WORD*>(b.Raw(0, 0)) = 0x8410;
    ASSERT_TRUE(b.ConvertTo32Bpp());
    EXPECT_EQ(RGB(131, 129, 131), b.GetPixelColor(0, 0));
    ASSERT_TRUE(b.Make(1, 2, 24));
    b.Raw(0, 1)[2] = 99;
    ASSERT_TRUE(b.ConvertTo32Bpp());
    EXPECT_EQ(RGB(99, 0, 0), b.GetPixelColor(0, 1));
    // 32 bpp without alpha mask only gains the mask; pixels untouched.
    ASSERT_TRUE(b.Make32(1, 1, false));
    b.PutBgra(0, 0, 1, 2, 3, 0);
    ASSERT_TRUE(b.ConvertTo32Bpp());
    EXPECT_EQ(0xFF000000u, b.GetAlphaMask());
    EXPECT_EQ(0, b.Raw(0, 0)[3]);
    CExtBitmap empty;
    EXPECT_FALSE(empty.ConvertTo32Bpp());
}

TEST(BitmapEffects, GrayscaleColorizeAndHls)
{
    TestBitmap b;
    Fill32(b, 3, 1, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(10, 20, 30)});
    b.ConvertToGrayscale();
    EXPECT_EQ(RGB(76, 76, 76), b.GetPixelColor(0, 0));    // 0.30 x 255 = 76.5
    EXPECT_EQ(RGB(150, 150, 150), b.GetPixelColor(1, 0)); // 0.59 x 255 = 150.45
    EXPECT_EQ(RGB(18, 18, 18), b.GetPixelColor(2, 0));    // 3.3 + 11.8 + 3 = 18.1
    EXPECT_EQ(255, AlphaAt(b, 0, 0));

    // Tinted grey: hue and saturation of the tint, lightness of the grey.
    Fill32(b, 2, 1, {RGB(255, 0, 0), RGB(200, 200, 200)});
    RECT only0{0, 0, 1, 1};
    b.ConvertToGrayscale(RGB(0, 0, 255), &only0);
    // Grey 76 is lightness 76/255; pure blue at full saturation and that lightness is
    // 2 x 76/255 x 255, which in floating point lands just under 152 and is truncated.
    EXPECT_EQ(RGB(0, 0, 151), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(200, 200, 200), b.GetPixelColor(1, 0)); // outside the area

    // Colorize spares the excluded colour.
    Fill32(b, 2, 1, {RGB(255, 0, 255), RGB(128, 128, 128)});
    ASSERT_TRUE(b.Colorize(RGB(255, 0, 255), RGB(255, 0, 0)));
    EXPECT_EQ(RGB(255, 0, 255), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(1, 0));   // red at full saturation, lightness 128/255

    // HLS adjustment outside a colour range: exact magenta spared with tolerance 0.
    const std::vector<COLORREF> px = {RGB(255, 0, 255), RGB(254, 0, 255), RGB(11, 101, 201)};
    Fill32(b, 3, 1, px);
    ASSERT_TRUE(b.AdjustHLSInColorRange(RGB(255, 0, 255), 0, 0.0, 0.5, 0.0));
    EXPECT_EQ(RGB(255, 0, 255), b.GetPixelColor(0, 0));
    // Lightness half way to white: 0.500 -> 0.750 and 0.416 -> 0.708.
    EXPECT_EQ(RGB(254, 127, 255), b.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(113, 176, 247), b.GetPixelColor(2, 0));
    Fill32(b, 3, 1, px);
    ASSERT_TRUE(b.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, -0.5, 0.0));
    // Lightness halved.
    const COLORREF halved[] = {RGB(127, 0, 127), RGB(127, 0, 127), RGB(5, 50, 100)};
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(halved[x], b.GetPixelColor(x, 0)) << x;
    // A tolerance widens the range upwards only.
    Fill32(b, 3, 1, {RGB(100, 100, 100), RGB(110, 105, 100), RGB(99, 100, 100)});
    ASSERT_TRUE(b.AdjustHLSInColorRange(RGB(100, 100, 100), RGB(10, 5, 0), 0.0, 1.0, 0.0));
    EXPECT_EQ(RGB(100, 100, 100), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(110, 105, 100), b.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(255, 255, 255), b.GetPixelColor(2, 0));
}

TEST(BitmapEffects, ColorTransformModes)
{
    TestBitmap b;
    const std::vector<COLORREF> px = {RGB(128, 130, 129), RGB(2, 2, 2), RGB(128, 140, 128),
                                      RGB(250, 252, 251), RGB(200, 10, 10)};
    Fill32(b, 5, 1, px, 77);
    ASSERT_TRUE(b.ApplyColorTransform(3, 0, 0, 0, 0, 0.02, 0, 0, 0.2));
    EXPECT_EQ(RGB(179, 181, 180), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(2, 2, 2), b.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(128, 140, 128), b.GetPixelColor(2, 0));
    EXPECT_EQ(RGB(255, 255, 255), b.GetPixelColor(3, 0));
    EXPECT_EQ(RGB(200, 10, 10), b.GetPixelColor(4, 0));
    EXPECT_EQ(77, AlphaAt(b, 0, 0));
    // Mode 2: pixels with hue near 0 (red) become grey plus the lightness shift.
    Fill32(b, 5, 1, px);
    ASSERT_TRUE(b.ApplyColorTransform(2, 0.0, 0, 0, 0.05, 0, 0, 0, 0.1));
    EXPECT_EQ(RGB(73 + 25, 73 + 25, 73 + 25), b.GetPixelColor(4, 0));
    EXPECT_EQ(RGB(128, 140, 128), b.GetPixelColor(2, 0));
    // Mode 1: pixels with hue near 0 (the red one, and grey, whose hue is 0) are shifted
    // by 0.3 in hue, 0.1 in lightness and -0.2 in saturation; the others stay.
    Fill32(b, 5, 1, px);
    ASSERT_TRUE(b.ApplyColorTransform(1, 0.0, 0, 0, 0.05, 0, 0.3, -0.2, 0.1));
    const COLORREF shifted[] = {px[0], RGB(27, 27, 27), px[2], px[3], RGB(77, 218, 42)};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(shifted[x], b.GetPixelColor(x, 0)) << x;
    // No shifts, or mode 0: nothing changes.
    Fill32(b, 5, 1, px);
    EXPECT_TRUE(b.ApplyColorTransform(3, 0, 0, 0, 0, 1.0, 0, 0, 0));
    EXPECT_TRUE(b.ApplyColorTransform(0, 0, 0, 0, 0, 1.0, 0, 0, 0.5));
    EXPECT_TRUE(b.ApplyColorTransform(7, 0, 0, 0, 0, 1.0, 0, 0, 0.5));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(px[(size_t)x], b.GetPixelColor(x, 0));
}

TEST(BitmapEffects, AlphaEdits)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(4, 1));
    const BYTE alphas[4] = {200, 0, 100, 255};
    for (int x = 0; x < 4; ++x)
        b.PutBgra(x, 0, 10, 20, 30, alphas[x]);
    ASSERT_TRUE(b.AdjustAlpha(-0.5));
    const BYTE halved[4] = {100, 0, 50, 127};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(halved[x], AlphaAt(b, x, 0)) << x;
    b.PutBgra(2, 0, 10, 20, 30, 100);
    ASSERT_TRUE(b.AdjustAlpha(0.5));
    EXPECT_EQ(177, AlphaAt(b, 2, 0));
    EXPECT_EQ(0, AlphaAt(b, 1, 0));

    // ReplaceColorRange: in-range pixels take the alpha; 32 bpp only.
    Fill32(b, 3, 1, {RGB(255, 0, 255), RGB(250, 0, 255), RGB(255, 2, 255)});
    b.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 2, 0), 9);
    EXPECT_EQ(9, AlphaAt(b, 0, 0));
    EXPECT_EQ(255, AlphaAt(b, 1, 0));
    EXPECT_EQ(9, AlphaAt(b, 2, 0));
    EXPECT_EQ(RGB(255, 2, 255), b.GetPixelColor(2, 0));

    // SetAlphaByColors.
    Fill32(b, 3, 1, {RGB(255, 0, 255), RGB(1, 1, 1), RGB(7, 7, 7)});
    b.SetAlphaByColors(nullptr, 0);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(0, AlphaAt(b, x, 0));
    b.SetAlphaByColors(nullptr, 50, RGB(255, 0, 255), RGB(1, 1, 1));
    EXPECT_EQ(0, AlphaAt(b, 0, 0));
    EXPECT_EQ(255, AlphaAt(b, 1, 0));
    EXPECT_EQ(50, AlphaAt(b, 2, 0));
    TestBitmap c;
    ASSERT_TRUE(c.Make(2, 2, 24));
    c.SetAlphaByColors(nullptr, 0); // not 32 bpp: no change, no crash
    EXPECT_EQ(255, AlphaAt(c, 0, 0));

    // In a frame: only the four bands.
    Fill32(b, 5, 5, {RGB(0, 0, 0)}, 255);
    b.SetAlphaByColorsInFrame(RECT{0, 0, 5, 5}, RECT{1, 2, 1, 1}, 0);
    const char* expect[5] = {"00000", "00000", "0XXX0", "0XXX0", "00000"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(expect[y][x] == '0' ? 0 : 255, AlphaAt(b, x, y)) << x << "," << y;
}

TEST(BitmapEffects, PremultipliedImagesAreStraightenedFirst)
{
    TestBitmap b;
    Fill32(b, 1, 1, {RGB(200, 100, 50)}, 128);
    b.SetPremultipliedFlag(true);
    b.PremultiplyAlpha(true);
    ASSERT_TRUE(b.AdjustAlpha(0.5));
    EXPECT_FALSE(b.IsPremultiplied());
    EXPECT_EQ(RGB(199, 99, 49), b.GetPixelColor(0, 0));
    EXPECT_EQ(191, AlphaAt(b, 0, 0));
}

TEST(BitmapEffects, FillsAndGradients)
{
    TestBitmap b;
    ASSERT_TRUE(b.CreateGradient(RGB(0, 0, 0), RGB(90, 180, 10), false, SIZE{10, 2}, 256, 0, 200));
    for (int x = 0; x < 10; ++x) { // ten bands of one pixel, first colour at the left
        BYTE a = 0;
        EXPECT_EQ(RGB(9 * x, 18 * x, x), b.GetPixelColor(x, 1, &a)) << x;
        EXPECT_EQ(20 * x, a) << x;
    }
    ASSERT_TRUE(b.CreateGradient(RGB(100, 0, 0), RGB(0, 0, 100), true, SIZE{1, 10}, 256));
    for (int y = 0; y < 10; ++y) // first colour at the bottom
        EXPECT_EQ(RGB(10 * (y + 1), 0, 100 - 10 * (y + 1)), b.GetPixelColor(0, y)) << y;
    // Two steps over four pixels: one pixel of the first colour, then the middle.
    ASSERT_TRUE(b.CreateGradient(RGB(0, 0, 0), RGB(200, 100, 50), false, SIZE{4, 1}, 2));
    const COLORREF two[4] = {RGB(0, 0, 0), RGB(100, 50, 25), RGB(100, 50, 25), RGB(100, 50, 25)};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(two[x], b.GetPixelColor(x, 0)) << x;
    EXPECT_FALSE(b.CreateGradient(0, 0, false, SIZE{4, 1}, 0));
    EXPECT_FALSE(b.CreateGradient(0, 0, false, SIZE{0, 1}, 4));

    ASSERT_TRUE(b.CreateFilled(RGB(1, 2, 3), SIZE{3, 2}, 44));
    EXPECT_EQ(32, b.GetBitsPerPixel());
    EXPECT_EQ(0xFF000000u, b.GetAlphaMask());
    EXPECT_EQ(RGB(1, 2, 3), b.GetPixelColor(2, 1));
    EXPECT_EQ(44, AlphaAt(b, 2, 1));
    RECT area{-5, 1, 2, 9}; // clamped to (0, 1, 2, 2)
    b.FillArea(RGB(9, 9, 9), &area, 1);
    EXPECT_EQ(RGB(9, 9, 9), b.GetPixelColor(0, 1));
    EXPECT_EQ(RGB(9, 9, 9), b.GetPixelColor(1, 1));
    EXPECT_EQ(RGB(1, 2, 3), b.GetPixelColor(2, 1));
    EXPECT_EQ(RGB(1, 2, 3), b.GetPixelColor(0, 0));
    EXPECT_FALSE(b.CreateFilled(0, SIZE{0, 3}));
}

TEST(BitmapEffects, FlipAndRotatedStrips)
{
    TestBitmap b;
    Fill32(b, 3, 2, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)});
    ASSERT_TRUE(b.FlipHorizontally());
    const int h[6] = {3, 2, 1, 6, 5, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RGB(h[i], 0, 0), b.GetPixelColor(i % 3, i / 3));
    ASSERT_TRUE(b.FlipVertically());
    const int v[6] = {6, 5, 4, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RGB(v[i], 0, 0), b.GetPixelColor(i % 3, i / 3));
    RECT area{1, 0, 3, 1};
    ASSERT_TRUE(b.Flip(true, false, &area));
    EXPECT_EQ(RGB(6, 0, 0), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(4, 0, 0), b.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(5, 0, 0), b.GetPixelColor(2, 0));
    EXPECT_FALSE(b.Flip(false, false));
    RECT outside{5, 5, 9, 9};
    EXPECT_FALSE(b.Flip(true, true, &outside));

    // Rotated strips: pixel (0, 0) of a 16 x 16 cell goes to (15, 0) at 90 degrees.
    TestBitmap src;
    ASSERT_TRUE(src.Make32(32, 16)); // two cells side by side
    src.PutBgra(0, 0, 0, 0, 255, 255);
    src.PutBgra(16 + 3, 1, 0, 255, 0, 255);
    struct Row { int angle; int x, y; };
    const Row rows[] = {{0, 0, 0}, {360, 0, 0}, {90, 15, 0}, {180, 15, 15}, {270, 0, 15}};
    for (const Row& r : rows) {
        CExtBitmap strip;
        ASSERT_TRUE(strip.CreateRotatedStrip(src, r.angle, 2, 16, 16, true, false)) << r.angle;
        EXPECT_EQ(16, strip.GetSize().cx);
        EXPECT_EQ(32, strip.GetSize().cy);
        EXPECT_EQ(RGB(255, 0, 0), strip.GetPixelColor(r.x, r.y)) << r.angle;
    }
    CExtBitmap strip;
    ASSERT_TRUE(strip.CreateRotatedStrip(src, 90, 2, 16, 16, true, true));
    EXPECT_EQ(RGB(0, 255, 0), strip.GetPixelColor(16 + 15 - 1, 3)); // (3, 1) -> (14, 3)
    EXPECT_FALSE(strip.CreateRotatedStrip(src, 45, 2, 16, 16, true, true));
    EXPECT_FALSE(strip.CreateRotatedStrip(src, 90, 0, 16, 16, true, true));
    TestBitmap eight;
    ASSERT_TRUE(eight.Make(16, 16, 8));
    EXPECT_FALSE(strip.CreateRotatedStrip(eight, 90, 1, 16, 16, true, true));
}
