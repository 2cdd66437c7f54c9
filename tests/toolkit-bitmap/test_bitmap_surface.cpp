// The pixel block, pixel access in every readable format, premultiplied alpha, copying
// and the cache's handle.
#include "bitmap_test_util.h"

// Each row is allocated once and checked from the prefix in front of the header through to the
// total block size. A row is rows wide in whole 32-bit units: 33 pixels at 1 bit need 33 bits, so
// two units or 8 bytes, and 3 pixels at 24 bits need 72 bits, so 12 bytes.
TEST(BitmapBlock, GeometryOfEveryBitCount)
{
    struct Row { int w, h, requested, stored; UINT stride, table; };
    // The last two columns are stride in bytes and colour table entries. Depths up to 8 carry a
    // full table of 2 to the power of the depth, deeper ones carry none. The requests for 15, 2
    // and 64 bits are not refused but come back as 8-bit blocks with 256 entries.
    const Row rows[] = {
        {1, 1, 1, 1, 4, 2},      {33, 2, 1, 1, 8, 2},     {3, 1, 4, 4, 4, 16},
        {9, 3, 4, 4, 8, 16},     {5, 2, 8, 8, 8, 256},    {3, 2, 15, 8, 4, 256},
        {3, 2, 16, 16, 8, 0},    {3, 1, 24, 24, 12, 0},   {1, 1, 24, 24, 4, 0},
        {3, 2, 32, 32, 12, 0},   {7, 1, 2, 8, 8, 256},    {2, 2, 64, 8, 4, 256},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " requested " << r.requested);
        LPBITMAPINFOHEADER p = ExtDibAllocate(r.w, r.h, r.requested, 1, 2, 3, 4, 0x12);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(r.stored, p->biBitCount);
        EXPECT_EQ(r.stride, ExtDibStrideOf(p));
        EXPECT_EQ(r.table, ExtDibColorTableLength(p));
        EXPECT_EQ(40u, p->biSize);
        EXPECT_EQ(1, p->biPlanes);
        EXPECT_EQ((DWORD)BI_RGB, p->biCompression);
        EXPECT_EQ(r.table, p->biClrUsed);
        EXPECT_EQ(r.table, p->biClrImportant);
        // 16-byte aligned block start 32 bytes before the header; pixels 16-aligned after
        // header and table.
        const uintptr_t header = reinterpret_cast<uintptr_t>(p);
        EXPECT_EQ(0u, (header - 32) % 16);
        // Header plus table rounded up to 16: no table gives 40 to 48, 16 entries give 104 to 112,
        // 256 entries give 1064 to 1072. As the header itself sits on a 16-byte boundary, the
        // pixels do too.
        const uintptr_t a = (40 + 4 * r.table + 15) & ~15u;
        EXPECT_EQ(header + a, reinterpret_cast<uintptr_t>(ExtDibBits(p)));
        EXPECT_EQ(32 + a + (ULONGLONG)r.h * r.stride, ExtDibBlockSize(p));
        // Prefix: masks and flags as given, then zeros.
        const DWORD* prefix = reinterpret_cast<const DWORD*>(header - 32);
        EXPECT_EQ(1u, prefix[0]);
        EXPECT_EQ(4u, prefix[3]);
        EXPECT_EQ(0x12u, prefix[4]);
        EXPECT_EQ(0u, prefix[5] | prefix[6] | prefix[7]);
        // Colour table zero-filled.
        for (UINT i = 0; i < r.table; ++i)
            EXPECT_EQ(0u, *reinterpret_cast<const DWORD*>(&ExtDibColorTable(p)[i]));
        ExtDibFree(p);
    }
}

TEST(BitmapBlock, RejectsInvalidGeometry)
{
    EXPECT_EQ(nullptr, ExtDibAllocate(0, 5, 32, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, ExtDibAllocate(5, 0, 32, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, ExtDibAllocate(-3, 5, 32, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, ExtDibAllocate(5, -3, 32, 0, 0, 0, 0, 0));
    // One pixel past the side limit with a single row, so the side check is exercised apart from
    // the total size.
    EXPECT_EQ(nullptr, ExtDibAllocate(__EXT_DIB_MAX_SIDE + 1, 1, 8, 0, 0, 0, 0, 0));
    // 32768 x 32768 x 4 bytes = 4 GiB: over the block limit, and 32-bit arithmetic would
    // have wrapped to 0.
    EXPECT_EQ(nullptr, ExtDibAllocate(32768, 32768, 32, 0, 0, 0, 0, 0));
    // The size calculation still answers for geometry the allocator refuses, and in 64 bits:
    // 4294967296 pixel bytes, 32 of prefix and 48 for the padded header without a table.
    EXPECT_EQ(4ull * 32768 * 32768 + 32 + 48, ExtDibBlockSizeFor(32768, 32768, 32));
}

TEST(BitmapPixels, Format565ReadsAndWritesExactly)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make565(3, 2));
    struct Row { WORD stored; BYTE r, g, bl; };
    // Channels expand by value * 255 / maximum, rounded down. 0x8410 holds 16, 32, 16: 16 * 255 /
    // 31 gives 131 and 32 * 255 / 63 gives 129. 0x0821 holds 1 in each channel and gives 8, 4, 8.
    const Row reads[] = {
        {0xFFFF, 255, 255, 255}, {0x0000, 0, 0, 0},     {0xF800, 255, 0, 0},
        {0x07E0, 0, 255, 0},     {0x001F, 0, 0, 255},   {0x8410, 131, 129, 131},
        {0x0821, 8, 4, 8},
    };
    for (const Row& r : reads) {
        *reinterpret_cast<WORD*>(b.Raw(2, 1)) = r.stored;
        RGBQUAD q{};
        ASSERT_TRUE(b.GetPixel(2, 1, &q));
        EXPECT_EQ(r.r, q.rgbRed) << std::hex << r.stored;
        EXPECT_EQ(r.g, q.rgbGreen) << std::hex << r.stored;
        EXPECT_EQ(r.bl, q.rgbBlue) << std::hex << r.stored;
        // A format without stored alpha reads as opaque.
        EXPECT_EQ(255, q.rgbReserved);
    }
    // Writing: whole word replaced, channels switched off become 0.
    struct W { BYTE r, g, bl; bool sr, sg, sb; WORD stored; };
    // Writing drops the low bits: 100, 50, 25 become 12, 12, 3, and 7, 3, 7 fall below the first
    // step and become 0. The three switches select red, green and blue.
    const W writes[] = {
        {255, 255, 255, true, false, false, 0xF800},
        {255, 255, 255, true, true, true, 0xFFFF},
        {255, 255, 255, false, true, false, 0x07E0},
        {100, 50, 25, true, true, true, (WORD)((12 << 11) | (12 << 5) | 3)},
        {7, 3, 7, true, true, true, 0x0000},
    };
    for (const W& w : writes) {
        *reinterpret_cast<WORD*>(b.Raw(0, 0)) = 0x1234;
        // RGBQUAD is laid out blue, green, red, reserved, so the initialiser runs opposite to the
        // table's columns.
        RGBQUAD q{w.bl, w.g, w.r, 0};
        ASSERT_TRUE(b.SetPixel(0, 0, &q, w.sr, w.sg, w.sb, true));
        EXPECT_EQ(w.stored, *reinterpret_cast<WORD*>(b.Raw(0, 0)));
    }
}

TEST(BitmapPixels, Format555And24And32)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make555(2, 2));
    *reinterpret_cast<WORD*>(b.Raw(1, 0)) = 0x7C00 | (16 << 5) | 1;
    RGBQUAD q{};
    ASSERT_TRUE(b.GetPixel(1, 0, &q));
    EXPECT_EQ(255, q.rgbRed);
    EXPECT_EQ(16 * 255 / 31, q.rgbGreen);
    EXPECT_EQ(8, q.rgbBlue);
    RGBQUAD w{255, 128, 64, 9};
    ASSERT_TRUE(b.SetPixel(0, 1, &w));
    // Red 64 and green 128 are shifted right by 3 to 8 and 16. Scaling by 31 / 255 and rounding
    // down would give 7 and 15 instead, so the two directions use different arithmetic.
    EXPECT_EQ((8 << 10) | (16 << 5) | 31, *reinterpret_cast<WORD*>(b.Raw(0, 1)));

    // 24 bpp: stored blue, green, red; unselected channels kept; rows bottom-up.
    ASSERT_TRUE(b.Make(3, 2, 24));
    RGBQUAD c{10, 20, 30, 0};
    ASSERT_TRUE(b.SetPixel(2, 0, &c));
    // Image row 0 of two is memory row 1, and pixel 2 starts 2 * 3 = 6 bytes into it.
    const BYTE* top = ExtDibRow(b.Block(), 1) + 6;
    EXPECT_EQ(10, top[0]);
    EXPECT_EQ(20, top[1]);
    EXPECT_EQ(30, top[2]);
    RGBQUAD d{99, 98, 97, 0};
    // Green alone is switched on, so 98 replaces 20 while red 30 and blue 10 survive. The 16-bit
    // formats differ here: there a channel switched off is zeroed.
    ASSERT_TRUE(b.SetPixel(2, 0, &d, false, true, false, true));
    EXPECT_EQ(RGB(30, 98, 10), b.GetPixelColor(2, 0));
    BYTE alpha = 0;
    b.GetPixelColor(2, 0, &alpha);
    EXPECT_EQ(255, alpha);

    // 32 bpp straight: bytes as given.
    ASSERT_TRUE(b.Make32(2, 2));
    RGBQUAD e{1, 2, 3, 4};
    ASSERT_TRUE(b.SetPixel(1, 1, &e));
    EXPECT_EQ(0, memcmp(b.Raw(1, 1), "\x01\x02\x03\x04", 4));
    EXPECT_EQ(RGB(3, 2, 1), b.GetPixelColor(1, 1, &alpha));
    EXPECT_EQ(4, alpha);
}

TEST(BitmapPixels, BoundsAndUnreadableDepths)
{
    TestBitmap b;
    RGBQUAD q{};
    EXPECT_FALSE(b.GetPixel(0, 0, &q));
    // COLORREF(-1) is the failure value, distinct from real colours because RGB() leaves the top
    // byte 0.
    EXPECT_EQ(COLORREF(-1), b.GetPixelColor(0, 0));
    ASSERT_TRUE(b.Make32(4, 3));
    EXPECT_TRUE(b.GetPixel(3, 2, &q));
    EXPECT_FALSE(b.GetPixel(4, 0, &q));
    EXPECT_FALSE(b.GetPixel(0, 3, &q));
    EXPECT_FALSE(b.GetPixel(0, -1, &q));
    EXPECT_FALSE(b.GetPixel(-1, 0, &q));
    EXPECT_FALSE(b.SetPixel(4, 0, &q));
    // Colour-table depths refuse both reading and writing, even for coordinates inside the image.
    for (int bpp : {1, 4, 8}) {
        ASSERT_TRUE(b.Make(4, 4, bpp));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_FALSE(b.GetPixel(x, y, &q));
                EXPECT_FALSE(b.SetPixel(x, y, &q));
            }
    }
}

TEST(BitmapPixels, PremultipliedAlpha)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(2, 1));
    b.SetPremultipliedFlag(true);
    EXPECT_TRUE(b.IsPremultiplied());
    EXPECT_EQ(1u, b.GetDibFlags());
    // With the flag set, reading divides the alpha back out, rounded down: 64 * 255 / 128 gives
    // 127, 32 gives 63 and 16 gives 31.
    b.PutBgra(0, 0, 16, 32, 64, 128);
    RGBQUAD q{};
    ASSERT_TRUE(b.GetPixel(0, 0, &q));
    EXPECT_EQ(127, q.rgbRed);
    EXPECT_EQ(63, q.rgbGreen);
    EXPECT_EQ(31, q.rgbBlue);
    EXPECT_EQ(128, q.rgbReserved);
    // Writing with alpha multiplies the stored colours.
    RGBQUAD w{200, 100, 50, 128};
    ASSERT_TRUE(b.SetPixel(1, 0, &w));
    EXPECT_EQ(0, memcmp(b.Raw(1, 0), "\x64\x32\x19\x80", 4)); // 100, 50, 25, 128
    // Without the alpha switch the colours are stored as given.
    ASSERT_TRUE(b.SetPixel(1, 0, &w, true, true, true, false));
    EXPECT_EQ(200, b.Raw(1, 0)[0]);

    // Whole-image conversion both ways; alpha 0 left alone.
    ASSERT_TRUE(b.Make32(3, 1));
    b.PutBgra(0, 0, 200, 100, 50, 128);
    b.PutBgra(1, 0, 9, 8, 7, 0);
    b.PutBgra(2, 0, 255, 255, 255, 255);
    b.PremultiplyAlpha(true);
    EXPECT_FALSE(b.IsPremultiplied()); // the flag is the caller's business
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x64\x32\x19\x80", 4));
    // Multiplying by alpha 0 wipes the colours 9, 8, 7, so the way back cannot restore them.
    EXPECT_EQ(0, memcmp(b.Raw(1, 0), "\x00\x00\x00\x00", 4));
    b.PremultiplyAlpha(false);
    // The round trip loses precision because both steps round down: 200 becomes 100, and 100 * 255
    // / 128 gives 199.
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\xC7\x63\x31\x80", 4)); // 199, 99, 49
    EXPECT_EQ(0, memcmp(b.Raw(2, 0), "\xFF\xFF\xFF\xFF", 4));
    // Other depths are untouched.
    ASSERT_TRUE(b.Make(1, 1, 24));
    b.Raw(0, 0)[0] = 77;
    b.PremultiplyAlpha(true);
    EXPECT_EQ(77, b.Raw(0, 0)[0]);
}

TEST(BitmapPixels, SetPixelColor)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(1, 1));
    b.PutBgra(0, 0, 1, 2, 3, 4);
    // -1 means "keep" for colour and alpha separately. Keeping both leaves nothing to write and
    // returns false.
    EXPECT_FALSE(b.SetPixelColor(0, 0, COLORREF(-1), -1));
    // Alpha above 255 is clamped, so 300 is stored as 255 and the colour bytes stay.
    EXPECT_TRUE(b.SetPixelColor(0, 0, COLORREF(-1), 300));
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x01\x02\x03\xFF", 4));
    EXPECT_TRUE(b.SetPixelColor(0, 0, RGB(10, 20, 30), -1));
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x1E\x14\x0A\xFF", 4));
    // Alpha 0 is a real value to store, unlike -1.
    EXPECT_TRUE(b.SetPixelColor(0, 0, RGB(1, 1, 1), 0));
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x01\x01\x01\x00", 4));
}

TEST(BitmapObject, CopyAssignAndEmpty)
{
    TestBitmap a;
    ASSERT_TRUE(a.Make(2, 2, 8));
    ExtDibColorTable(a.Block())[5].rgbRed = 55;
    ExtDibRow(a.Block(), 0)[1] = 5;
    a.SetDibFlags(0x40);
    CExtBitmap copy(a);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(a.GetBlock(), copy.GetBlock());
    // The comparison starts at the header, so the 32 prefix bytes in front of it are taken off the
    // block size; otherwise it would read past the end. The flags live in that prefix and are
    // checked separately below.
    EXPECT_EQ(0, memcmp(a.GetBlock(), copy.GetBlock(), (size_t)ExtDibBlockSize(a.GetBlock()) - 32));
    EXPECT_EQ(0x40u, copy.GetDibFlags());
    EXPECT_EQ(8, copy.GetBitsPerPixel());

    // Copying an empty bitmap into a loaded one empties it and succeeds.
    CExtBitmap empty;
    EXPECT_TRUE(copy.AssignFromBitmap(empty));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(0, copy.GetBitsPerPixel());
    EXPECT_EQ(0, copy.GetSize().cx);
    EXPECT_EQ(0u, copy.GetAlphaMask());
    copy = a;
    EXPECT_EQ(2, copy.GetSize().cy);
    // Self-assignment must keep the pixels, although assigning normally empties the target first.
    copy = copy;
    EXPECT_FALSE(copy.IsEmpty());

    // Every load and every empty reaches OnContentChanged.
    TestBitmap c;
    c.ContentChanges = 0;
    c.AssignFromBitmap(a);
    EXPECT_EQ(2, c.ContentChanges); // Empty, then OnLoad
    c.Empty();
    EXPECT_EQ(3, c.ContentChanges);
}

TEST(BitmapObject, CacheDropsItsHandleOnEveryChange)
{
    TestBitmap src;
    ASSERT_TRUE(src.Make32(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.PutBgra(x, y, 0, 0, 255, 128);
    CExtBitmapCache cache(src);
    // The handle is made on demand: filling the cache creates none, the first blend does.
    EXPECT_EQ(nullptr, cache.GetCachedHandle());
    Surface s(4, 4);
    EXPECT_EQ(0, cache.AlphaBlendAt(s.dc(), 0, 0, 4, 4));
    // Red at alpha 128 over white.
    EXPECT_NEAR(127, GetGValue(s.At(1, 1)), 1);
    EXPECT_EQ(255, GetRValue(s.At(1, 1)));
    // The handle is expected just where the system's alpha blend function was found; the drawing
    // result above must hold either way.
    if (ExtBitmapGetAlphaBlend() != nullptr) {
        ASSERT_NE(nullptr, cache.GetCachedHandle());
        EXPECT_TRUE(cache.IsPremultiplied());
        cache.SetPixelColor(0, 0, RGB(1, 2, 3), 255);
        EXPECT_EQ(nullptr, cache.GetCachedHandle());
        // Blending mixes with what is already there, so the surface goes back to white first; a
        // second blend over the old result would bring green down to about 63.
        s.Fill(RGB(255, 255, 255));
        EXPECT_EQ(0, cache.AlphaBlendAt(s.dc(), 0, 0, 4, 4));
        EXPECT_NE(nullptr, cache.GetCachedHandle());
        // At alpha 255 premultiplying changes nothing, so the new pixel must appear exactly, which
        // also shows that the rebuilt handle holds the changed content.
        EXPECT_EQ(RGB(1, 2, 3), s.At(0, 0));
        EXPECT_NEAR(127, GetGValue(s.At(1, 1)), 1);
        // Copies of a cache never share its handle.
        CExtBitmapCache copy(cache);
        EXPECT_EQ(nullptr, copy.GetCachedHandle());
        cache.Empty();
        EXPECT_EQ(nullptr, cache.GetCachedHandle());
        EXPECT_TRUE(cache.IsEmpty());
    }
}
