// Bitmap streams: the written layout, RLE8 rows, the archive form, reading every format,
// malformed input, clipboard and GDI handles.
#include "bitmap_test_util.h"
#include <framework/gdi.h>

namespace {

// Offset of the pixel data inside the archive form (4-byte empty flag + stream).
const size_t kArchiveFlag = 4;

// The fourth argument is the throwing switch, kept off here so that a failure comes back as false.
bool Load(CExtBitmap& b, const Bytes& s, bool noFileHeader = false)
{
    return b.LoadFromMemory(s.v.data(), s.v.size(), false, false, noFileHeader);
}

// Skips the empty flag, the file header, the information header and a full table of 256 four-byte
// entries. The offset therefore fits 8 bpp images only.
std::vector<BYTE> EncodedRows(TestBitmap& b)
{
    std::vector<BYTE> all = ArchiveBytes(b);
    const size_t start = kArchiveFlag + 14 + 40 + 1024;
    return std::vector<BYTE>(all.begin() + (long)start, all.end());
}

} // namespace

// Checks the encoder one row at a time. A pair (n, v) repeats v n times, (0, n) with n of 3 or
// more introduces n literal bytes padded to an even count, and (0, 0) closes the row.
TEST(BitmapRle8, RowsEncodedAsDocumented)
{
    struct Row { std::vector<BYTE> pixels; std::vector<BYTE> encoded; };
    const BYTE A = 1, B = 2, C = 3, D = 9;
    std::vector<BYTE> r300(300, 7);
    // 255 literals: a full absolute run of 254, then the last one as a single run.
    std::vector<BYTE> lit255, enc254;
    enc254.push_back(0);
    enc254.push_back(254);
    // Neighbours always differ, so the encoder finds no run and has to keep collecting literals
    // until the limit of 254. That count is even, so no padding byte follows.
    for (int i = 0; i < 254; ++i) {
        lit255.push_back((BYTE)(i % 2 ? 10 : 11));
        enc254.push_back((BYTE)(i % 2 ? 10 : 11));
    }
    lit255.push_back(12);
    // The 255th pixel is left alone and becomes the pair (1, 12), followed by the end-of-row mark.
    for (BYTE b : {1, 12, 0, 0})
        enc254.push_back(b);
    // In the second row three literals give 0, 3, 1, 2, 3 and a padding 0, then the run 4, 9. One
    // or two literals can't use the absolute form, since 0 followed by 0, 1 or 2 is an escape
    // code; they become runs of one. 300 equal pixels split into 255 + 45, the largest count a
    // byte holds and the rest.
    const Row rows[] = {
        {r300, {255, 7, 45, 7, 0, 0}},
        {{A, B, C, D, D, D, D}, {0, 3, A, B, C, 0, 4, D, 0, 0}},
        {{A}, {1, A, 0, 0}},
        {{A, B}, {1, A, 1, B, 0, 0}},
        {{A, A}, {1, A, 1, A, 0, 0}},              // a run of 2 goes to the literal buffer
        {{A, A, A, B}, {0, 4, A, A, A, B, 0, 0}},  // so does a run of 3
        {{A, B, C, D}, {0, 4, A, B, C, D, 0, 0}},
        {{D, D, D, D, A}, {4, D, 1, A, 0, 0}},
        {{A, B, C, C, C, C, C, A, B}, {1, A, 1, B, 5, C, 1, A, 1, B, 0, 0}},
        {lit255, enc254},
    };
    for (size_t k = 0; k < sizeof(rows) / sizeof(rows[0]); ++k) {
        EXPECT_EQ(rows[k].encoded, ExtDibEncodeRle8Row(rows[k].pixels.data(), (int)rows[k].pixels.size()))
            << "row " << k;
    }
}

// Follows one image through the whole archive form: encoded rows first, then the headers in front
// of them, then loading it back. The two image rows differ, so a swapped row order would be
// noticed.
TEST(BitmapRle8, ArchiveFormOfAn8BitImage)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make(7, 2, 8));
    const BYTE top[7] = {1, 2, 3, 9, 9, 9, 9};
    memcpy(ExtDibRow(b.Block(), 1), top, 7);          // image row 0 = stored row 1
    memset(ExtDibRow(b.Block(), 0), 4, 7);
    // Blue counts up while green counts down, so every entry is different and a shifted table or
    // swapped channels would fail the comparison at the end.
    for (int i = 0; i < 256; ++i)
        ExtDibColorTable(b.Block())[i] = RGBQUAD{(BYTE)i, (BYTE)(255 - i), 0, 0};
    std::vector<BYTE> all = ArchiveBytes(b);
    const std::vector<BYTE> rows = EncodedRows(b);
    // Seven equal pixels make the single run 7, 4. The top row needs a padding byte after its
    // three literals, and the closing 0, 1 comes in addition to that row's own 0, 0. Together 16
    // bytes.
    const std::vector<BYTE> expected = {7, 4, 0, 0,                          // bottom row first
                                        0, 3, 1, 2, 3, 0, 4, 9, 0, 0, 0, 1}; // then top, end
    EXPECT_EQ(expected, rows);
    // Flag, file header and information header.
    EXPECT_EQ(0u, *reinterpret_cast<const DWORD*>(&all[0]));
    EXPECT_EQ('B', all[4]);
    EXPECT_EQ('M', all[5]);
    // The size field in the file header counts the stream without the archive's 4-byte flag: 1078
    // + 16 = 1094.
    EXPECT_EQ(1078u + expected.size(), *reinterpret_cast<const DWORD*>(&all[6]));
    // Pixel offset, at byte 10 of the file header: 14 + 40 + 256 * 4 = 1078.
    EXPECT_EQ(1078u, *reinterpret_cast<const DWORD*>(&all[14]));
    const BITMAPINFOHEADER* bi = reinterpret_cast<const BITMAPINFOHEADER*>(&all[18]);
    EXPECT_EQ((DWORD)BI_RLE8, bi->biCompression);
    EXPECT_EQ(7, bi->biWidth);
    EXPECT_EQ(256u, bi->biClrUsed);

    // And back: the same pixels and colour table.
    CMemFile file(all.data(), (UINT)all.size());
    CArchive ar(&file, CArchive::load);
    TestBitmap back;
    back.SerializeBitmap(ar);
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(0, memcmp(ExtDibRow(back.Block(), 1), top, 7));
    EXPECT_EQ(4, ExtDibRow(back.Block(), 0)[6]);
    EXPECT_EQ(0, memcmp(ExtDibColorTable(back.Block()), ExtDibColorTable(b.Block()), 1024));
}

// Covers both 16-bit layouts, because the same word means another colour under other masks: the
// masks must travel with the pixels. The second half checks the form of an empty bitmap.
TEST(BitmapArchive, SixteenBitRoundTripAndEmptyForm)
{
    for (bool is565 : {true, false}) {
        TestBitmap b;
        ASSERT_TRUE(is565 ? b.Make565(3, 2) : b.Make555(3, 2));
        // 0x8000 uses the bit that 5-5-5 assigns to no channel. The raw comparison below demands
        // that it survives as well, which comparing colours alone would not show.
        const WORD px[6] = {0xFFFF, 0x0001, 0xF800, 0x07E0, 0x1234, 0x8000};
        for (int i = 0; i < 6; ++i)
            *reinterpret_cast<WORD*>(b.Raw(i % 3, i / 3)) = px[i];
        std::vector<BYTE> all = ArchiveBytes(b);
        // 16 bpp: bit fields, masks after the header, pixels at 66.
        EXPECT_EQ(66u, *reinterpret_cast<const DWORD*>(&all[kArchiveFlag + 10]));
        EXPECT_EQ((DWORD)BI_BITFIELDS,
                  reinterpret_cast<const BITMAPINFOHEADER*>(&all[kArchiveFlag + 14])->biCompression);
        // The red mask comes first, directly after the headers at 14 + 40 = 54; three masks of 4
        // bytes move the pixels to 66.
        EXPECT_EQ(is565 ? 0xF800u : 0x7C00u, *reinterpret_cast<const DWORD*>(&all[kArchiveFlag + 54]));
        // Three pixels take 6 bytes, padded to a stride of 8, for two rows: 4 + 66 + 16 = 86
        // bytes.
        EXPECT_EQ(kArchiveFlag + 66 + 2 * 8, all.size());
        CMemFile file(all.data(), (UINT)all.size());
        CArchive ar(&file, CArchive::load);
        TestBitmap back;
        back.SerializeBitmap(ar);
        ASSERT_EQ(16, back.GetBitsPerPixel());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ExtDibGetMask(b.Block(), i), ExtDibGetMask(back.Block(), i));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(px[i], *reinterpret_cast<WORD*>(back.Raw(i % 3, i / 3)));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.GetPixelColor(x, y), back.GetPixelColor(x, y));
    }
    CExtBitmap empty;
    std::vector<BYTE> e = ArchiveBytes(empty);
    // An empty bitmap is stored as the flag 1 alone, with no stream behind it.
    ASSERT_EQ(4u, e.size());
    EXPECT_EQ(1u, *reinterpret_cast<const DWORD*>(e.data()));
    TestBitmap loaded;
    // The target holds an image beforehand, so the final check proves that loading the empty form
    // clears old content.
    ASSERT_TRUE(loaded.Make32(2, 2));
    CMemFile file(e.data(), (UINT)e.size());
    CArchive ar(&file, CArchive::load);
    loaded.SerializeBitmap(ar);
    EXPECT_TRUE(loaded.IsEmpty());
}

// The bytes make a lossy round trip: 200 * 128 / 255 gives 100 when multiplied, and 100 * 255 /
// 128 gives 199 (C7) when straightened for the stream. In the same way 100 ends as 99 and 50 as
// 49.
TEST(BitmapArchive, PremultipliedImageIsStoredStraight)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(1, 1));
    b.PutBgra(0, 0, 200, 100, 50, 128);
    b.SetPremultipliedFlag(true);
    b.PremultiplyAlpha(true);
    std::vector<BYTE> all = ArchiveBytes(b);
    // Storing straightens the bitmap itself, not just the written copy, so its flag is cleared
    // afterwards.
    EXPECT_FALSE(b.IsPremultiplied());
    EXPECT_EQ(0, memcmp(&all[kArchiveFlag + 54], "\xC7\x63\x31\x80", 4));
}

// Builds small streams by hand, one block per format, and checks what the loader puts into the
// block: table, masks, row order and alpha.
TEST(BitmapStreamRead, EveryFormat)
{
    // 1 bpp, two colours, 10 pixels wide (stride 4).
    {
        Bytes s;
        // The offset is 14 + 40 + two table entries of 4 bytes. Bits run from the highest down: A5
        // is 10100101 and C0 adds 11, ten pixels in two bytes, with two more bytes to fill the
        // stride.
        s.fileHeader(62).info(10, 1, 1, BI_RGB).u32(0x000000).u32(0xFFFFFF).raw({0xA5, 0xC0, 0, 0});
        TestBitmap b;
        ASSERT_TRUE(Load(b, s));
        EXPECT_EQ(1, b.GetBitsPerPixel());
        EXPECT_EQ(2835, b.Block()->biXPelsPerMeter);
        ASSERT_TRUE(b.ConvertTo32Bpp());
        const char* expect = "1010010111";
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(expect[x] == '1' ? RGB(255, 255, 255) : RGB(0, 0, 0), b.GetPixelColor(x, 0)) << x;
    }
    // 4 bpp with a 3-entry table: the rest of the table stays zero.
    {
        Bytes s;
        // Table entries are stored blue first, so they read red, green, blue. The nibbles 1, 2, 0
        // of the pixel bytes pick green, blue and red; the fourth nibble lies beyond the width.
        s.fileHeader(14 + 40 + 12).info(3, 1, 4, BI_RGB, 3)
            .raw({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}).raw({0x12, 0x00, 0, 0});
        TestBitmap b;
        ASSERT_TRUE(Load(b, s));
        EXPECT_EQ(0u, *reinterpret_cast<DWORD*>(&ExtDibColorTable(b.Block())[3]));
        // The stream declares 3 colours, but the block always carries the full 4 bpp table and its
        // header says 16.
        EXPECT_EQ(16u, b.Block()->biClrUsed);
        ASSERT_TRUE(b.ConvertTo32Bpp());
        EXPECT_EQ(RGB(0, 255, 0), b.GetPixelColor(0, 0));
        EXPECT_EQ(RGB(0, 0, 255), b.GetPixelColor(1, 0));
        EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(2, 0));
    }
    // 24 bpp: no alpha mask; 32 bpp BI_RGB: alpha mask 0xFF000000; rows bottom-up.
    {
        Bytes s;
        // Two pixels take 6 bytes, padded to 8. The second group of 8 is the top image row, so
        // pixel (0, 0) comes from 7, 8, 9 and pixel (1, 1) from 4, 5, 6.
        s.fileHeader(54).info(2, 2, 24, BI_RGB).raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
        TestBitmap b;
        ASSERT_TRUE(Load(b, s));
        EXPECT_EQ(0u, b.GetAlphaMask());
        EXPECT_EQ(RGB(9, 8, 7), b.GetPixelColor(0, 0));
        EXPECT_EQ(RGB(6, 5, 4), b.GetPixelColor(1, 1));
    }
    {
        Bytes s;
        s.fileHeader(54).info(1, 1, 32, BI_RGB).raw({1, 2, 3, 4});
        TestBitmap b;
        ASSERT_TRUE(Load(b, s));
        EXPECT_EQ(0xFF000000u, b.GetAlphaMask());
        EXPECT_EQ(0x00FF0000u, ExtDibGetMask(b.Block(), 0));
        BYTE a = 0;
        EXPECT_EQ(RGB(3, 2, 1), b.GetPixelColor(0, 0, &a));
        // The fourth byte of a plain 32 bpp pixel is kept as alpha, not replaced by 255.
        EXPECT_EQ(4, a);
    }
    // 16 bpp without bit fields is 5-5-5; with bit fields the masks are read; a resource
    // has no file header.
    {
        Bytes s;
        // The second word only fills the row to its 4-byte stride.
        s.info(1, 1, 16, BI_RGB).u16(0x7C00).u16(0);
        TestBitmap b;
        ASSERT_TRUE(Load(b, s, true));
        EXPECT_EQ(0x7C00u, ExtDibGetMask(b.Block(), 0));
        // All five red bits set widen to the full 255.
        EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(0, 0));
        Bytes t;
        // The three masks sit between header and pixels. 07E0 is exactly the green mask, so the
        // pixel reads as pure green.
        t.info(1, 1, 16, BI_BITFIELDS).u32(0xF800).u32(0x07E0).u32(0x001F).u16(0x07E0).u16(0);
        ASSERT_TRUE(Load(b, t, true));
        EXPECT_EQ(0x07E0u, ExtDibGetMask(b.Block(), 1));
        EXPECT_EQ(RGB(0, 255, 0), b.GetPixelColor(0, 0));
    }
    // A version-5 header with the masks inside and a file header that points past a gap.
    {
        Bytes s;
        // 14 + 124 + 4 = 142: the last 4 bytes are the gap.
        s.fileHeader(14 + 124 + 4);
        s.u32(124).u32(1).u32(1).u16(1).u16(32).u32(BI_BITFIELDS).u32(4).u32(0).u32(0).u32(0).u32(0);
        s.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
        // The 40 basic bytes and four masks make 56, so zeros fill the header to 124. The gap
        // holds EE bytes; a loader that ignored the offset and read right after the header would
        // return those instead of the pixel.
        s.fill(124 - 56, 0).fill(4, 0xEE).raw({10, 20, 30, 40});
        TestBitmap b;
        ASSERT_TRUE(Load(b, s));
        BYTE a = 0;
        EXPECT_EQ(RGB(30, 20, 10), b.GetPixelColor(0, 0, &a));
        EXPECT_EQ(40, a);
    }
}

// Hand-made run-length data with runs and jumps that leave the image. Such data still loads: what
// falls outside is dropped, and the pixels nobody wrote stay 0.
TEST(BitmapStreamRead, RunLengthDecodingStaysInsideTheBlock)
{
    // RLE8, 4 x 3: an encoded run longer than the row, a delta, an absolute run running
    // past the right edge, an end of row, runs on a row beyond the height.
    Bytes s;
    s.fileHeader(14 + 40 + 8).info(4, 3, 8, BI_RLE8, 2).u32(0).u32(0xFFFFFF);
    // The position moves as follows: the run fills row 0; the end of row goes to x = 0, row 1; the
    // delta moves to x = 1; the absolute run stores 2, 3, 4 and skips 5 and 6, whose bytes and
    // padding must still be consumed to stay in step. The second delta leads to row 6 of 3.
    s.raw({9, 1,                   // row 0: 1 1 1 1 (run clipped at the width)
           0, 0,                   // next row
           0, 2, 1, 0,             // delta: x + 1
           0, 5, 2, 3, 4, 5, 6, 0, // absolute 5 from x = 1: 2 3 4, the rest dropped
           0, 2, 0, 5,             // delta down 5 rows: beyond the height
           3, 7,                   // outside: stops decoding
           0, 1});
    TestBitmap b;
    ASSERT_TRUE(Load(b, s));
    // Stored rows, bottom first. Row 1 keeps a 0 at x = 0, which the delta jumped over, and row 2
    // was never reached. Values above 1 are kept although the table holds only two colours.
    const BYTE row0[4] = {1, 1, 1, 1}, row1[4] = {0, 2, 3, 4}, row2[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(ExtDibRow(b.Block(), 0), row0, 4));
    EXPECT_EQ(0, memcmp(ExtDibRow(b.Block(), 1), row1, 4));
    EXPECT_EQ(0, memcmp(ExtDibRow(b.Block(), 2), row2, 4));

    // RLE4, 9 x 2: an encoded run of 3 (alternating nibbles), an absolute run of 5
    // (three data bytes and a padding byte), an encoded run past the width; on the next
    // row an absolute run of 3 (two bytes, no padding) after a delta of 2.
    Bytes t;
    t.fileHeader(14 + 40 + 64).info(9, 2, 4, BI_RLE4, 16).fill(64, 0);
    // The run gives A, B, A. The absolute nibbles C, D, E, F, 1 start at the odd position 3, so C
    // shares a byte with the last A: AB AC DE F1. The next run would write 2, 3, 2, 3 from
    // position 8, of which only the first 2 fits.
    t.raw({3, 0xAB, 0, 5, 0xCD, 0xEF, 0x10, 0, 4, 0x23, 0, 0,
           0, 2, 2, 0, 0, 3, 0x45, 0x60, 0, 1});
    ASSERT_TRUE(Load(b, t));
    const BYTE bottom[5] = {0xAB, 0xAC, 0xDE, 0xF1, 0x20}; // the 9th pixel only, no 10th
    // The delta skips two pixels, exactly one byte, so the nibbles 4, 5, 6 begin at byte 1.
    const BYTE top[5] = {0x00, 0x45, 0x60, 0x00, 0x00};
    EXPECT_EQ(0, memcmp(ExtDibRow(b.Block(), 0), bottom, 5));
    EXPECT_EQ(0, memcmp(ExtDibRow(b.Block(), 1), top, 5));
    // Nine nibbles use 5 bytes and the stride is 8, so byte 5 is the first padding byte.
    EXPECT_EQ(0, ExtDibRow(b.Block(), 0)[5]); // stride padding untouched
}

// Every case must fail in the same way: no result, an empty bitmap, and an exception only when one
// is asked for. New cases need just one more call of add.
TEST(BitmapStreamRead, MalformedInputFailsCleanly)
{
    struct Case { const char* what; Bytes s; };
    std::vector<Case> cases;
    auto add = [&](const char* what, Bytes s) { cases.push_back({what, std::move(s)}); };
    add("zero width", Bytes().fileHeader(54).info(0, 1, 24, BI_RGB).fill(4, 0));
    add("zero height", Bytes().fileHeader(54).info(1, 0, 24, BI_RGB).fill(4, 0));
    add("negative width", Bytes().fileHeader(54).info(-1, 1, 24, BI_RGB).fill(4, 0));
    // Negative heights, which mark top-down images, are refused. The most negative one is listed
    // separately because it can't be negated in 32 bits.
    add("top-down", Bytes().fileHeader(54).info(1, -1, 24, BI_RGB).fill(4, 0));
    add("most negative height", Bytes().fileHeader(54).info(1, INT32_MIN, 24, BI_RGB).fill(4, 0));
    add("huge width", Bytes().fileHeader(54).info(0x7FFFFFFF, 1, 32, BI_RGB).fill(4, 0));
    // 65536 * 65536 * 4 is 2 to the 34th, which is 0 in 32 bits; the size has to be worked out in
    // a wider type.
    add("huge both", Bytes().fileHeader(54).info(0x10000, 0x10000, 32, BI_RGB).fill(4, 0));
    // The row length 0x40000001 * 4 wraps to 4 in 32 bits, so a narrow calculation would ask for a
    // 16-byte image while the header claims a huge width.
    add("wrapping size", Bytes().fileHeader(54).info(0x40000001, 4, 32, BI_RGB).fill(4, 0));
    // 32768 * 3 * 32768 is 3 GiB. It fits an unsigned 32-bit number, so only the block limit
    // rejects it, not an overflow check.
    add("over block limit", Bytes().fileHeader(54).info(32768, 32768, 24, BI_RGB).fill(4, 0));
    add("2 bpp", Bytes().fileHeader(54).info(1, 1, 2, BI_RGB).fill(4, 0));
    add("0 bpp", Bytes().fileHeader(54).info(1, 1, 0, BI_RGB).fill(4, 0));
    add("15 bpp", Bytes().fileHeader(54).info(1, 1, 15, BI_RGB).fill(4, 0));
    add("64 bpp", Bytes().fileHeader(54).info(1, 1, 64, BI_RGB).fill(8, 0));
    add("RLE8 on 24 bpp", Bytes().fileHeader(54).info(1, 1, 24, BI_RLE8).fill(4, 0));
    // 1028 bytes hold a full table and one padded row, so nothing is missing and the compression
    // that doesn't fit the depth must be the reason for refusal. The next case works the same way.
    add("RLE4 on 8 bpp", Bytes().fileHeader(54).info(1, 1, 8, BI_RLE4).fill(1028, 0));
    add("bit fields on 8 bpp", Bytes().fileHeader(54).info(1, 1, 8, BI_BITFIELDS).fill(1028, 0));
    add("JPEG", Bytes().fileHeader(54).info(1, 1, 24, BI_JPEG).fill(4, 0));
    add("core header", Bytes().fileHeader(26).u32(12).u16(1).u16(1).u16(1).u16(24).fill(4, 0));
    add("header size 200", Bytes().fileHeader(54).u32(200).u32(1).u32(1).u16(1).u16(24).fill(200, 0));
    add("short header", Bytes().fileHeader(54).u32(40).u32(1).u32(1));
    // Four rows with a stride of 12 need 48 bytes; one is missing.
    add("short pixels", Bytes().fileHeader(54).info(4, 4, 24, BI_RGB).fill(47, 0));
    add("short table", Bytes().fileHeader(1078).info(1, 1, 8, BI_RGB).fill(100, 0));
    add("short masks", Bytes().fileHeader(66).info(1, 1, 16, BI_BITFIELDS).u32(0xF800));
    // One complete row and its end mark, but the data stops before the end-of-bitmap code 0, 1.
    add("RLE8 without end", Bytes().fileHeader(62).info(2, 2, 8, BI_RLE8, 2).fill(8, 0).raw({2, 1, 0, 0}));
    // Offset 20 points into the information header, which ends at 54.
    add("pixel offset inside headers", Bytes().fileHeader(20).info(1, 1, 24, BI_RGB).fill(4, 0));
    add("pixel offset far away", Bytes().fileHeader(0x7FFFFFF0).info(1, 1, 24, BI_RGB).fill(4, 0));
    add("table size over 256", Bytes().fileHeader(54).info(1, 1, 24, BI_RGB, 100000).fill(4, 0));
    add("empty", Bytes());
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestBitmap b;
        // Filled first, so the emptiness checked below shows that a failed load also discards the
        // previous image.
        ASSERT_TRUE(b.Make32(2, 2));
        if (c.s.v.empty()) {
            EXPECT_FALSE(b.LoadFromMemory(nullptr, 0));
        } else {
            EXPECT_FALSE(Load(b, c.s));
        }
        EXPECT_TRUE(b.IsEmpty());
        // With throwing asked: the user exception, or the archive exception of short data.
        bool thrown = false;
        try {
            b.LoadFromMemory(c.s.v.data(), c.s.v.size(), false, true);
        } catch (CException* e) {
            // Both classes are accepted because the kind depends on the cause: content that is
            // refused or data that runs out.
            thrown = e->IsKindOf(RUNTIME_CLASS(CUserException)) ||
                     e->IsKindOf(RUNTIME_CLASS(CArchiveException));
            // MFC exceptions are caught by pointer, and the catcher has to release them with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(b.IsEmpty());
    }
    // The archive form of a bad stream throws the archive exception to its owner.
    Bytes bad;
    // The leading 0 is the flag for a bitmap that is not empty, so the reader goes on into the
    // stream and meets the unsupported 2 bpp.
    bad.u32(0).fileHeader(54).info(1, 1, 2, BI_RGB).fill(4, 0);
    CMemFile file(bad.v.data(), (UINT)bad.v.size());
    CArchive ar(&file, CArchive::load);
    TestBitmap b;
    bool thrown = false;
    try {
        b.SerializeBitmap(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(b.IsEmpty());
}

// Writes one image per depth and checks the size, the offset and the compression, then loads it
// again. The offsets are 54 plus the table (2, 16 or 256 entries of 4 bytes) or, at 16 bpp, plus
// three masks: 54 + 12 = 66.
TEST(BitmapStreamWrite, LayoutOfEachDepth)
{
    struct Row { int bpp; DWORD off; DWORD comp; };
    const Row rows[] = {{1, 62, BI_RGB}, {4, 118, BI_RGB}, {8, 1078, BI_RGB},
                        {16, 66, BI_BITFIELDS}, {24, 54, BI_RGB}, {32, 54, BI_RGB}};
    for (const Row& r : rows) {
        TestBitmap b;
        ASSERT_TRUE(b.Make(5, 3, r.bpp, r.bpp == 16 ? 0xF800 : 0, r.bpp == 16 ? 0x7E0 : 0,
                           r.bpp == 16 ? 0x1F : 0));
        // With false an 8 bpp image is written as plain rows, which is why the table expects
        // BI_RGB for it and the size can be calculated.
        std::vector<BYTE> s = StreamBytes(b, false);
        const UINT stride = ExtDibStride(5, r.bpp);
        // For 24 bpp five pixels take 15 bytes, padded to 16, so the stream has 54 + 3 * 16 = 102
        // bytes.
        ASSERT_EQ(r.off + 3 * stride, s.size()) << r.bpp;
        EXPECT_EQ(s.size(), *reinterpret_cast<const DWORD*>(&s[2]));
        EXPECT_EQ(r.off, *reinterpret_cast<const DWORD*>(&s[10]));
        EXPECT_EQ(r.comp, reinterpret_cast<const BITMAPINFOHEADER*>(&s[14])->biCompression);
        TestBitmap back;
        ASSERT_TRUE(back.LoadFromMemory(s.data(), s.size()));
        EXPECT_EQ(r.bpp, back.GetBitsPerPixel());
    }
}

// Uses the real system clipboard, so the steps depend on each other: each copy replaces what the
// previous one left, and the checks in between look at that state.
TEST(BitmapClipboard, PrivateAndStandardFormats)
{
    CExtBitmap probe;
    EXPECT_STREQ("ZidiZAZ-ExtBitmap", (LPCSTR)probe.GetClipboardFormatName());
    const UINT fmt = probe.GetClipboardFormat();
    ASSERT_NE(0u, fmt);
    // Windows returns the same identifier for every registration of one name, so this confirms the
    // name behind the format.
    EXPECT_EQ(fmt, ::RegisterClipboardFormatA("ZidiZAZ-ExtBitmap"));
    EXPECT_FALSE(probe.CanCopyToClipboard(true, true)); // empty

    TestBitmap b;
    ASSERT_TRUE(b.Make565(3, 2));
    for (int i = 0; i < 6; ++i)
        *reinterpret_cast<WORD*>(b.Raw(i % 3, i / 3)) = (WORD)(0x1111 * (i + 1));
    // The two switches select the standard and the private format. With both off there is nothing
    // to copy, so the answer is false even for a filled bitmap.
    EXPECT_FALSE(b.CanCopyToClipboard(false, false));
    EXPECT_TRUE(b.CanCopyToClipboard(false, true));
    ASSERT_TRUE(b.CopyToClipboard(nullptr, false, true));
    EXPECT_TRUE(b.CanPasteFromClipboard(nullptr, false, true));
    EXPECT_FALSE(b.CanPasteFromClipboard(nullptr, true, false));
    // The clipboard holds exactly the archive form.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle stays the clipboard's property: it is unlocked but not freed, and the clipboard
    // must be closed before the paste below can open it.
    HGLOBAL h = ::GetClipboardData(fmt);
    ASSERT_NE(nullptr, h);
    std::vector<BYTE> expected = ArchiveBytes(b);
    // GlobalSize may report more than was requested, so the sizes are compared with "at least" and
    // only the expected bytes are checked.
    ASSERT_GE(::GlobalSize(h), expected.size());
    EXPECT_EQ(0, memcmp(::GlobalLock(h), expected.data(), expected.size()));
    ::GlobalUnlock(h);
    ::CloseClipboard();
    TestBitmap pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard(nullptr, false, true));
    ASSERT_EQ(16, pasted.GetBitsPerPixel());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*reinterpret_cast<WORD*>(b.Raw(i % 3, i / 3)),
                  *reinterpret_cast<WORD*>(pasted.Raw(i % 3, i / 3)));

    // Standard only: CF_DIB over a free colour; the private format is then absent.
    TestBitmap c;
    ASSERT_TRUE(c.Make(2, 2, 24));
    c.SetPixelColor(0, 0, RGB(255, 0, 0));
    c.SetPixelColor(1, 0, RGB(0, 0, 255));
    c.SetPixelColor(0, 1, RGB(10, 20, 30));
    c.SetPixelColor(1, 1, RGB(255, 255, 255));
    ASSERT_TRUE(c.CopyToClipboard(nullptr, true, false));
    EXPECT_TRUE(c.CanPasteFromClipboard(nullptr, true, false));
    EXPECT_FALSE(c.CanPasteFromClipboard(nullptr, false, true));
    TestBitmap d;
    // A failed paste clears the target, and the small image put there first makes that visible.
    ASSERT_TRUE(d.Make32(1, 1));
    EXPECT_FALSE(d.PasteFromClipboard(nullptr, false, true));
    EXPECT_TRUE(d.IsEmpty());
    // With both formats allowed, the missing private one does not end the attempt; the standard
    // one is used.
    ASSERT_TRUE(d.PasteFromClipboard(nullptr, true, true));
    ASSERT_EQ(2, d.GetSize().cx);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(c.GetPixelColor(x, y), d.GetPixelColor(x, y)) << x << "," << y;
    EXPECT_FALSE(d.CopyToClipboard(nullptr, false, false));
}

// Covers the way from pixels to a GDI handle and back, and then taking areas. An area outside the
// source fails and leaves the target empty instead of being clipped.
TEST(BitmapHandles, FreeColourAndHandleRoundTrips)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(3, 1));
    b.PutBgra(0, 0, 255, 0, 255, 255); // magenta
    b.PutBgra(1, 0, 0, 255, 0, 255);   // green
    b.PutBgra(2, 0, 1, 2, 3, 255);
    HBITMAP h = nullptr;
    COLORREF clr = 0;
    std::vector<COLORREF> colours;
    ASSERT_TRUE(b.CreateBitmapHandleOverFreeColor(&h, &clr, &colours, nullptr));
    EXPECT_EQ(RGB(192, 192, 192), clr);
    // The chosen free colour comes first, followed by the image's colours in pixel order. The last
    // pixel's bytes 1, 2, 3 are blue, green, red and so read RGB(3, 2, 1).
    const std::vector<COLORREF> expected = {RGB(192, 192, 192), RGB(255, 0, 255), RGB(0, 255, 0),
                                            RGB(3, 2, 1)};
    EXPECT_EQ(expected, colours);
    // Handle back into a bitmap: same pixels, alpha forced opaque.
    CExtBitmap back;
    ASSERT_TRUE(back.AssignFromHBITMAP(h));
    EXPECT_EQ(32, back.GetBitsPerPixel());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(b.GetPixelColor(x, 0), back.GetPixelColor(x, 0));
    // An area of the handle.
    RECT area{1, 0, 3, 1};
    ASSERT_TRUE(back.AssignFromHBITMAP(h, &area));
    EXPECT_EQ(2, back.GetSize().cx);
    EXPECT_EQ(RGB(0, 255, 0), back.GetPixelColor(0, 0));
    // The right edge 4 exceeds the width of 3, although column 2 itself exists.
    RECT outside{2, 0, 4, 1};
    EXPECT_FALSE(back.AssignFromHBITMAP(h, &outside));
    EXPECT_TRUE(back.IsEmpty());
    ::DeleteObject(h);

    // Over a transparent pixel the free colour shows through.
    b.PutBgra(2, 0, 0, 0, 0, 0);
    ASSERT_TRUE(b.CreateBitmapHandleOverFreeColor(&h, &clr, nullptr, nullptr));
    ASSERT_TRUE(back.AssignFromHBITMAP(h));
    EXPECT_EQ(RGB(192, 192, 192), back.GetPixelColor(2, 0));
    ::DeleteObject(h);

    // Area copies of a bitmap.
    CExtBitmap part;
    RECT a2{0, 0, 1, 1};
    ASSERT_TRUE(part.AssignArea(b, &a2));
    EXPECT_EQ(RGB(255, 0, 255), part.GetPixelColor(0, 0));
    RECT bad{0, 0, 4, 1};
    EXPECT_FALSE(part.AssignArea(b, &bad));
    EXPECT_TRUE(part.IsEmpty());
}

// The left half of the icon is opaque and the right half transparent, so both alpha extremes have
// to survive the way through the icon.
TEST(BitmapHandles, IconRoundTripAndCapture)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b.PutBgra(x, y, (BYTE)(x * 16), (BYTE)(y * 16), 200, x < 8 ? 255 : 0);
    HICON icon = b.CreateHICON(false, COLORREF(-1));
    ASSERT_NE(nullptr, icon);
    CExtBitmap back;
    ASSERT_TRUE(back.AssignFromHICON(icon));
    ::DestroyIcon(icon);
    ASSERT_EQ(16, back.GetSize().cx);
    ASSERT_EQ(16, back.GetSize().cy);
    BYTE a = 0;
    // Blue is 3 * 16 and green 5 * 16, so swapped coordinates would give another colour.
    EXPECT_EQ(RGB(200, 16 * 5, 16 * 3), back.GetPixelColor(3, 5, &a));
    EXPECT_EQ(255, a);
    // In the transparent half only alpha is checked; its colour is left open.
    back.GetPixelColor(12, 5, &a);
    EXPECT_EQ(0, a);
    // A null icon counts as success with an empty result, unlike the failures elsewhere that
    // return false.
    EXPECT_TRUE(back.AssignFromHICON(nullptr));
    EXPECT_TRUE(back.IsEmpty());

    Surface s(8, 8, RGB(10, 20, 30));
    ::SetPixelV(s.dc(), 5, 6, RGB(1, 2, 3));
    RECT area{4, 4, 8, 8};
    // The area starts at (4, 4), so the pixel set at (5, 6) arrives at (1, 2).
    ASSERT_TRUE(back.CaptureFromDC(s.dc(), area));
    EXPECT_EQ(4, back.GetSize().cx);
    EXPECT_EQ(RGB(1, 2, 3), back.GetPixelColor(1, 2, &a));
    EXPECT_EQ(255, a);
    EXPECT_EQ(RGB(10, 20, 30), back.GetPixelColor(0, 0));
    // A rectangle of zero width is refused.
    EXPECT_FALSE(back.CaptureFromDC(s.dc(), RECT{0, 0, 0, 5}));
}

// Takes one 3 x 2 image through each kind of handle. Every pixel has its own colour and alpha, so
// a shifted row or column can't go unnoticed.
TEST(BitmapHandles, SectionsGlobalDibsAndClones)
{
    TestBitmap b;
    ASSERT_TRUE(b.Make32(3, 2));
    for (int i = 0; i < 6; ++i)
        b.PutBgra(i % 3, i / 3, (BYTE)(10 * i), (BYTE)(20 + i), (BYTE)(200 - i), (BYTE)(40 * i));
    // A DIB section of the pixels, alpha bytes unchanged.
    HBITMAP h = b.CreateBitmapHandle(false);
    ASSERT_NE(nullptr, h);
    DIBSECTION ds{};
    // GetObject returns the size of DIBSECTION only for a section; for a device-dependent bitmap
    // it would fill in just the BITMAP part.
    ASSERT_EQ((int)sizeof(ds), ::GetObjectA(h, sizeof(ds), &ds));
    EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
    ASSERT_NE(nullptr, ds.dsBm.bmBits);
    // Two rows of 3 * 4 bytes, in the same bottom-up order as the block.
    EXPECT_EQ(0, memcmp(ds.dsBm.bmBits, ExtDibBits(b.Block()), 2 * 12));

    // The clipboard's DIB: header, no table at 32 bpp, rows bottom-up.
    HGLOBAL g = BitmapToGlobalDib(h);
    ASSERT_NE(nullptr, g);
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(g));
    const BITMAPINFOHEADER* bi = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    EXPECT_EQ(40u, bi->biSize);
    EXPECT_EQ(3, bi->biWidth);
    EXPECT_EQ(2, bi->biHeight);
    EXPECT_EQ(32, bi->biBitCount);
    EXPECT_EQ((DWORD)BI_RGB, bi->biCompression);
    ASSERT_GE(::GlobalSize(g), 40u + 24u);
    // Three of each pixel's four bytes are compared, so the fourth is left open. At 32 bpp rows
    // need no padding, so pixel i is simply at 4 * i.
    for (int i = 0; i < 6; ++i) // colour bytes of every pixel
        EXPECT_EQ(0, memcmp(p + 40 + 4 * i, ExtDibBits(b.Block()) + 4 * i, 3)) << i;
    ::GlobalUnlock(g);
    ::GlobalFree(g);

    // Clones of an area: a 32-bpp section with its bits, or a compatible bitmap.
    RECT area{1, 0, 3, 2};
    void* bits = nullptr;
    HBITMAP c = CloneBitmapHandleArea(h, &area, &bits);
    ASSERT_NE(nullptr, c);
    EXPECT_NE(nullptr, bits);
    CExtBitmap back;
    ASSERT_TRUE(back.AssignFromHBITMAP(c));
    EXPECT_EQ(2, back.GetSize().cx);
    // The clone starts at column 1, hence x + 1 on the source side.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(b.GetPixelColor(x + 1, y), back.GetPixelColor(x, y)) << x << "," << y;
    ::DeleteObject(c);
    // A null area stands for the whole bitmap.
    HBITMAP whole = CloneBitmapHandleArea(h, nullptr, nullptr);
    ASSERT_NE(nullptr, whole);
    BITMAP bm{};
    ::GetObjectA(whole, sizeof(bm), &bm);
    EXPECT_EQ(3, bm.bmWidth);
    EXPECT_EQ(2, bm.bmHeight);
    ::DeleteObject(whole);
    CBitmap source, target, none;
    // Attach hands the ownership of h to the CBitmap, whose destructor deletes it. Therefore h is
    // not deleted by hand like the other handles.
    source.Attach(h);
    EXPECT_TRUE(CloneBitmapObject(&target, &source, &area, nullptr));
    ASSERT_NE(nullptr, target.GetSafeHandle());
    ::GetObjectA(target.GetSafeHandle(), sizeof(bm), &bm);
    EXPECT_EQ(2, bm.bmWidth);
    // The target still holds the previous clone; an empty source makes the call fail and also
    // clears that.
    EXPECT_FALSE(CloneBitmapObject(&target, &none, nullptr, nullptr));
    EXPECT_EQ(nullptr, target.GetSafeHandle());

    // A device-dependent bitmap of the block, read back.
    HBITMAP ddb = b.CreateBitmapHandle(true);
    ASSERT_NE(nullptr, ddb);
    ASSERT_TRUE(back.AssignFromHBITMAP(ddb));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.GetPixelColor(i % 3, i / 3), back.GetPixelColor(i % 3, i / 3)) << i;
    ::DeleteObject(ddb);

    // Over a background: a transparent pixel shows the background colour.
    b.PutBgra(0, 0, 9, 9, 9, 0);
    void* over = nullptr;
    // The pixel at (0, 0) has alpha 0, so its own colour 9, 9, 9 must vanish completely behind the
    // blue background.
    HBITMAP hb = b.CreateBitmapOverBackground(&over, RGB(0, 0, 255));
    ASSERT_NE(nullptr, hb);
    EXPECT_NE(nullptr, over);
    ASSERT_TRUE(back.AssignFromHBITMAP(hb));
    EXPECT_EQ(RGB(0, 0, 255), back.GetPixelColor(0, 0));
    ::DeleteObject(hb);

    // Used colours: first-seen order, distinct, and the bit count as the result.
    TestBitmap u;
    ASSERT_TRUE(u.Make(3, 1, 24));
    u.SetPixelColor(0, 0, RGB(1, 1, 1));
    u.SetPixelColor(1, 0, RGB(2, 2, 2));
    u.SetPixelColor(2, 0, RGB(1, 1, 1));
    std::vector<COLORREF> used;
    EXPECT_EQ(24, u.GetUsedColors(used));
    // The third pixel repeats the first and is not listed again.
    EXPECT_EQ((std::vector<COLORREF>{RGB(1, 1, 1), RGB(2, 2, 2)}), used);
}

// First cuts good streams at every length, then damages one of them at random. Cut streams have to
// fail; damaged ones may load, but only with a valid size.
TEST(BitmapStreamRead, EveryTruncationFailsAndCorruptionStaysContained)
{
    // Streams of several kinds as we write them; every proper prefix must fail to load.
    std::vector<std::vector<BYTE>> streams;
    {
        TestBitmap b;
        ASSERT_TRUE(b.Make(5, 3, 24));
        b.SetPixelColor(4, 2, RGB(1, 2, 3));
        streams.push_back(StreamBytes(b, false));
        ASSERT_TRUE(b.Make565(3, 2));
        streams.push_back(StreamBytes(b, false));
        ASSERT_TRUE(b.Make(9, 4, 8));
        // Each row has five equal pixels followed by 15, 18, 21, 24, so its encoding contains both
        // a run and an absolute part for the later edits to hit.
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 9; ++x)
                ExtDibRow(b.Block(), row)[x] = (BYTE)(x < 5 ? row : x * 3);
        // This stream must stay third in the list: the corruption part below takes it by index 2
        // and relies on its 1078 bytes of headers and table.
        streams.push_back(StreamBytes(b, true));
        ASSERT_TRUE(b.Make(3, 1, 1));
        streams.push_back(StreamBytes(b, false));
    }
    for (size_t k = 0; k < streams.size(); ++k) {
        const std::vector<BYTE>& s = streams[k];
        CExtBitmap b;
        ASSERT_TRUE(b.LoadFromMemory(s.data(), s.size())) << k;
        // Starts at 1 because empty input has its own case above. The last cut removes just one
        // byte, which may be row padding or half of the end mark, and must be noticed too.
        for (size_t n = 1; n < s.size(); ++n) {
            EXPECT_FALSE(b.LoadFromMemory(s.data(), n)) << "stream " << k << " cut at " << n;
            EXPECT_TRUE(b.IsEmpty());
        }
    }
    // Corrupted run-length data and headers: whatever loads has the stated geometry, and
    // nothing crashes. A fixed sequence of pseudo-random edits keeps the test repeatable.
    const std::vector<BYTE>& rle = streams[2];
    uint32_t seed = 12345;
    // Returns 15 bits from the upper half of the state, since the low bits of such a generator
    // repeat quickly.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int loaded = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<BYTE> s = rle;
        const int edits = 1 + (int)(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // Mostly the pixel data, sometimes the headers.
            const size_t at = (next() % 4 == 0) ? 14 + next() % 40 : 1078 + next() % (s.size() - 1078);
            s[at] = (BYTE)next();
        }
        CExtBitmap b;
        if (b.LoadFromMemory(s.data(), s.size())) {
            ++loaded;
            const BITMAPINFOHEADER* bi = b.GetBlock();
            ASSERT_GT(bi->biWidth, 0);
            ASSERT_GT(bi->biHeight, 0);
            // An edited header may ask for other dimensions, so the result is held to the block
            // limit instead of the original 9 x 4.
            ASSERT_LE(ExtDibBlockSize(bi), (ULONGLONG)__EXT_DIB_MAX_BLOCK_BYTES);
        }
    }
    EXPECT_GT(loaded, 0); // the edits did not all break the stream
}

// Both icons carry no alpha of their own, so the loader has to work from the mask. In the colour
// icon it becomes alpha; in the monochrome one it becomes the picture.
TEST(BitmapHandles, IconsWithoutAlphaTakeTheirMask)
{
    // A colour icon without alpha: alpha 255 where the mask is black, 0 elsewhere.
    TestBitmap colour;
    ASSERT_TRUE(colour.Make(4, 2, 24));
    for (int i = 0; i < 8; ++i)
        colour.SetPixelColor(i % 4, i / 4, RGB(10 * i, 100, 200));
    HBITMAP hColor = colour.CreateBitmapHandle(true);
    // The highest bit is the leftmost pixel: 0x50 starts with 0101 and 0xA0 with 1010, the
    // patterns expected below.
    const BYTE maskBits[2][2] = {{0x50, 0}, {0xA0, 0}}; // rows of 4 pixels, word-aligned
    HBITMAP hMask = ::CreateBitmap(4, 2, 1, 1, maskBits);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = hColor;
    ii.hbmMask = hMask;
    // The system copies both bitmaps into the icon, so they can be deleted right afterwards.
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    ASSERT_NE(nullptr, icon);
    CExtBitmap b;
    ASSERT_TRUE(b.AssignFromHICON(icon, true));
    ::DestroyIcon(icon);
    ASSERT_EQ(32, b.GetBitsPerPixel());
    ASSERT_EQ(4, b.GetSize().cx);
    ASSERT_EQ(2, b.GetSize().cy);
    const char* mask[2] = {"0101", "1010"}; // set mask bit: transparent
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            BYTE a = 0;
            EXPECT_EQ(RGB(10 * (x + 4 * y), 100, 200), b.GetPixelColor(x, y, &a)) << x << "," << y;
            EXPECT_EQ(mask[y][x] == '1' ? 0 : 255, a) << x << "," << y;
        }

    // A monochrome icon: the top half of its mask (the AND plane) is the image.
    const BYTE andBits[4][2] = {{0xF0, 0}, {0x00, 0}, {0xC0, 0}, {0x30, 0}};
    const BYTE xorBits[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    HICON mono = ::CreateIcon(::GetModuleHandleA(nullptr), 4, 4, 1, 1, &andBits[0][0], &xorBits[0][0]);
    ASSERT_NE(nullptr, mono);
    ICONINFO mi{};
    // GetIconInfo creates new bitmaps that the caller must delete, here the mask only, as there is
    // no colour bitmap.
    ASSERT_TRUE(::GetIconInfo(mono, &mi));
    ASSERT_EQ(nullptr, mi.hbmColor); // one plane of one bit: a monochrome icon
    ::DeleteObject(mi.hbmMask);
    ASSERT_TRUE(b.AssignFromHICON(mono, true));
    ::DestroyIcon(mono);
    EXPECT_EQ(4, b.GetSize().cx);
    EXPECT_EQ(4, b.GetSize().cy);
    // The first four bits of F0, 00, C0 and 30. A set bit reads as white; the height of 4 shows
    // that the second half of the double-height mask is left out.
    const char* plane[4] = {"1111", "0000", "1100", "0011"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(plane[y][x] == '1' ? RGB(255, 255, 255) : RGB(0, 0, 0), b.GetPixelColor(x, y))
                << x << "," << y;
}

TEST(BitmapHandles, IconReplacesSystemGreysOfTransparentPixels)
{
    // Only pixels whose whole 32-bit value equals a grey (alpha byte 0) take the system
    // colour; the transparent colour is masked out.
    TestBitmap b;
    ASSERT_TRUE(b.Make32(4, 1));
    b.PutBgra(0, 0, 0x80, 0x80, 0x80, 0);
    b.PutBgra(1, 0, 0x80, 0x80, 0x80, 255);
    b.PutBgra(2, 0, 0xC0, 0xC0, 0xC0, 0);
    b.PutBgra(3, 0, 0xFF, 0x00, 0xFF, 0);
    // The first argument turns the grey replacement on; the round-trip test above passes false and
    // gets its colours back unchanged.
    HICON icon = b.CreateHICON(true, COLORREF(-1));
    ASSERT_NE(nullptr, icon);
    ICONINFO ii{};
    ASSERT_TRUE(::GetIconInfo(icon, &ii));
    CExtBitmap colour, mask;
    ASSERT_TRUE(colour.AssignFromHBITMAP(ii.hbmColor, false, true));
    ASSERT_TRUE(mask.AssignFromHBITMAP(ii.hbmMask));
    ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    ::DestroyIcon(icon);
    ASSERT_EQ(4, colour.GetSize().cx);
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), colour.GetPixelColor(0, 0));
    // Same grey as pixel 0 but with alpha 255, so the 32-bit value differs and the colour is kept.
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), colour.GetPixelColor(1, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), colour.GetPixelColor(2, 0));
    ASSERT_TRUE(mask.ConvertTo32Bpp());
    // In an icon mask black marks pixels that are drawn and white those that let the background
    // through.
    EXPECT_EQ(RGB(0, 0, 0), mask.GetPixelColor(1, 0));       // opaque grey stays
    EXPECT_EQ(RGB(255, 255, 255), mask.GetPixelColor(3, 0)); // magenta: transparent
}
