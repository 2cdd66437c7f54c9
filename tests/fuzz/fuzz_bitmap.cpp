// Hostile-input runs of the bitmap reader: .bmp streams of every bit depth and compression
// the reader takes, and the archive form (an "empty" flag, then the stream), as the
// clipboard and stored state carry it.
#include <gtest/gtest.h>

#include <framework/framework.h>

#include "ExtBitmap.h"
#include "FuzzArchive.h"

using namespace telv_fuzz;

namespace
{
class SeedBitmap : public CExtBitmap
{
public:
    // A small image of the given format with a pattern in its pixels and colour table.
    bool Make(int w, int h, int bpp, DWORD r = 0, DWORD g = 0, DWORD b = 0, DWORD a = 0)
    {
        Empty();
        LPBITMAPINFOHEADER p = ExtDibAllocate(w, h, bpp, r, g, b, a, 0);
        if (p == nullptr)
            return false;
        for (int row = 0; row < h; ++row) {
            BYTE* bits = ExtDibRow(p, row);
            for (UINT i = 0; i < ExtDibStrideOf(p); ++i)
                bits[i] = static_cast<BYTE>(row * 37 + (i < 4 ? i : i / 3) * 11);
        }
        if (bpp <= 8) {
            RGBQUAD* table = ExtDibColorTable(p);
            for (UINT i = 0; i < ExtDibColorTableLength(p); ++i)
                table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
        }
        AttachBlock(p);
        OnLoad();
        return true;
    }
};

Bytes StreamOf(const CExtBitmap& b, bool rle8)
{
    return StoreArchive([&](CArchive& ar) { b.SaveToArchive(ar, rle8, true); });
}

Bytes ArchiveFormOf(CExtBitmap& b)
{
    return StoreArchive([&](CArchive& ar) { b.SerializeBitmap(ar); });
}

// A 4-bit run-length image written by hand (the writer has no RLE4): two rows of four
// pixels, the second row ending early, then the end of the image.
Bytes Rle4Stream()
{
    Bytes b;
    auto u16 = [&](unsigned v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    const unsigned char data[] = {0x04, 0x12, 0x00, 0x00, 0x02, 0x34, 0x00, 0x00, 0x00, 0x01};
    const unsigned off = 14 + 40 + 16 * 4;
    u16(0x4D42); u32(off + sizeof data); u32(0); u32(off);
    u32(40); u32(4); u32(2); u16(1); u16(4); u32(BI_RLE4); u32(sizeof data); u32(0); u32(0); u32(16); u32(0);
    for (unsigned i = 0; i < 16; ++i)
        u32(i * 0x00101010u);
    b.insert(b.end(), data, data + sizeof data);
    return b;
}

std::vector<SeedBitmap> SeedImages()
{
    std::vector<SeedBitmap> v(9);
    v[0].Make(5, 3, 1);
    v[1].Make(7, 3, 4);
    v[2].Make(9, 4, 8);
    v[3].Make(6, 2, 16, 0xF800, 0x07E0, 0x001F);
    v[4].Make(6, 2, 16, 0x7C00, 0x03E0, 0x001F);
    v[5].Make(5, 3, 24);
    v[6].Make(4, 3, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    v[7].Make(4, 3, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    v[8].Make(40, 3, 8);
    return v;
}

// A loaded image must have a sound geometry; what it saves must load again and save to
// the same bytes.
Verdict CheckLoaded(const CExtBitmap& b)
{
    const BITMAPINFOHEADER* bi = b.GetBlock();
    if (bi == nullptr || bi->biWidth <= 0 || bi->biHeight <= 0 || ExtDibBlockSize(bi) > __EXT_DIB_MAX_BLOCK_BYTES)
        return Verdict::Fault("a loaded bitmap has an unsound geometry");
    const Bytes saved = StreamOf(b, false);
    CExtBitmap again;
    if (!again.LoadFromMemory(saved.data(), saved.size()))
        return Verdict::Fault("what a loaded bitmap saves does not load again");
    if (StreamOf(again, false) != saved)
        return Verdict::Fault("saving the reloaded bitmap gives other bytes");
    return Verdict::Loaded(saved);
}

Verdict RunStream(const Bytes& input)
{
    CExtBitmap b;
    if (!b.LoadFromMemory(input.data(), input.size())) {
        if (!b.IsEmpty())
            return Verdict::Fault("a refused stream left an image behind");
        return Verdict::Refused();
    }
    return CheckLoaded(b);
}

Verdict RunArchiveForm(const Bytes& input)
{
    CExtBitmap b;
    Verdict v = Verdict::Loaded();
    try {
        v = LoadArchive(input, [&](CArchive& ar) { b.SerializeBitmap(ar); });
    } catch (CUserException* e) {
        // The stream reader's documented refusal of a malformed image.
        e->Delete();
        v = Verdict::Refused("user exception");
    }
    if (v.outcome != Outcome::Loaded)
        return v;
    if (b.IsEmpty()) {
        const Bytes saved = ArchiveFormOf(b);
        return saved == Bytes{1, 0, 0, 0} ? Verdict::Loaded(saved) : Verdict::Fault("an empty bitmap saves wrongly");
    }
    Verdict c = CheckLoaded(b);
    if (c.outcome == Outcome::Loaded)
        c.saved = ArchiveFormOf(b);
    return c;
}

size_t BitmapCap()
{
    // A small run-length stream may describe a large image: the reader's own bound.
    return static_cast<size_t>(__EXT_DIB_MAX_BLOCK_BYTES) + (1u << 20);
}

Target StreamTarget()
{
    Target t;
    t.name = "bitmap";
    std::vector<SeedBitmap> images = SeedImages();
    for (size_t i = 0; i < images.size(); ++i)
        t.seeds.push_back(StreamOf(images[i], false));
    t.seeds.push_back(StreamOf(images[2], true));
    t.seeds.push_back(StreamOf(images[8], true));
    t.seeds.push_back(Rle4Stream());
    t.allocationCap = BitmapCap();
    t.allocationTotalCap = 2 * BitmapCap();
    t.run = RunStream;
    return t;
}

Target ArchiveFormTarget()
{
    Target t;
    t.name = "bitmap-archive";
    std::vector<SeedBitmap> images = SeedImages();
    for (size_t i : {0u, 2u, 3u, 6u, 8u})
        t.seeds.push_back(ArchiveFormOf(images[i]));
    CExtBitmap empty;
    t.seeds.push_back(ArchiveFormOf(empty));
    t.allocationCap = BitmapCap();
    t.allocationTotalCap = 2 * BitmapCap();
    t.run = RunArchiveForm;
    return t;
}
}  // namespace

TEST(FuzzBitmap, SeedsSaveToTheirOwnBytes)
{
    const Target t = StreamTarget();
    // Uncompressed streams come back as written (run-length ones are saved uncompressed).
    ExpectSeedsSaveAsWritten(t, 0, 9);
    const Target a = ArchiveFormTarget();
    ExpectSeedsSaveAsWritten(a, 0, a.seeds.size());
}

TEST(FuzzBitmap, MutatedStreams)
{
    RunFromEnvironment(StreamTarget(), 6000);
}

TEST(FuzzBitmap, MutatedArchiveForms)
{
    RunFromEnvironment(ArchiveFormTarget(), 4000);
}

TEST(FuzzBitmap, AShortUncompressedStreamIsRefusedBeforeItsImageIsAllocated)
{
    // A 24-bit 4096 x 4096 image (48 MB of pixels) with 64 bytes of them: refused as a short
    // stream without an allocation near the claimed size (the
    // caps here are far below it).
    Bytes s;
    auto u16 = [&](unsigned v) { s.push_back(static_cast<unsigned char>(v)); s.push_back(static_cast<unsigned char>(v >> 8)); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    u16(0x4D42); u32(14 + 40 + 64); u32(0); u32(14 + 40);
    u32(40); u32(4096); u32(4096); u16(1); u16(24); u32(BI_RGB); u32(0); u32(0); u32(0); u32(0); u32(0);
    s.insert(s.end(), 64, 0x7F);
    for (int cut : {0, 1}) {
        Target t = StreamTarget();
        t.allocationCap = 8u << 20;
        t.allocationTotalCap = 64u << 20;
        const Bytes in(s.begin(), s.end() - cut);
        const Verdict v = CheckOne(t, in);
        EXPECT_EQ(Outcome::Refused, v.outcome) << v.detail;
    }
    // The same header with all its pixels loads (the refusal is about the missing data).
    Bytes whole;
    {
        SeedBitmap b;
        ASSERT_TRUE(b.Make(300, 200, 24));
        whole = StreamOf(b, false);
    }
    Target t = StreamTarget();
    t.allocationCap = 8u << 20;
    t.allocationTotalCap = 64u << 20;
    EXPECT_EQ(Outcome::Loaded, CheckOne(t, whole).outcome);
    whole.pop_back();
    EXPECT_EQ(Outcome::Refused, CheckOne(t, whole).outcome);
}
