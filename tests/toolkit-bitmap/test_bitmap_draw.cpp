// Drawing: placement, alpha blending with and without the system AlphaBlend, nine-part
// skins, regions, resources and the DPI-scaled image of a static control.
#include "bitmap_test_util.h"
#include "ExtPaintManagerHolder.h"
#include "BitmapSizeRecorder.h"

namespace {

// Replaces the holder's AlphaBlend entry for the life of the scope (null: missing).
struct AlphaBlendScope
{
    explicit AlphaBlendScope(PFN_EXT_ALPHA_BLEND pfn) : saved(g_PaintManagerHolder.m_pfnAlphaBlend)
    {
        g_PaintManagerHolder.m_pfnAlphaBlend = reinterpret_cast<FARPROC>(pfn);
    }
    ~AlphaBlendScope() { g_PaintManagerHolder.m_pfnAlphaBlend = saved; }
    FARPROC saved;
};

int g_nAlphaBlendCalls = 0;

BOOL WINAPI CountingFailingAlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int,
                                      BLENDFUNCTION)
{
    ++g_nAlphaBlendCalls;
    return FALSE;
}

// The source pixel colour of a test pattern: red = x * 8, green = y * 40.
COLORREF Pattern(int x, int y)
{
    return RGB(x * 8, y * 40, 77);
}

void MakePattern(TestBitmap& b, int w, int h, bool alpha = false)
{
    ASSERT_TRUE(b.Make32(w, h, alpha));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = Pattern(x, y);
            b.PutBgra(x, y, GetBValue(c), GetGValue(c), GetRValue(c), 255);
        }
}

BOOL WINAPI FailingAlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION)
{
    return FALSE;
}

} // namespace

TEST(BitmapDraw, PlacementOfWholeAndAreas)
{
    TestBitmap b;
    MakePattern(b, 3, 2);
    Surface s(8, 8);
    EXPECT_GT(b.DrawAt(s.dc(), 2, 3, 3, 2), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Pattern(x, y), s.At(2 + x, 3 + y)) << x << "," << y;
    EXPECT_EQ(RGB(255, 255, 255), s.At(1, 3));
    EXPECT_EQ(RGB(255, 255, 255), s.At(2, 5));
    // A source area: the bottom-right pixel, stretched to 2 x 2.
    s.Fill(RGB(255, 255, 255));
    EXPECT_GT(b.DrawArea(s.dc(), RECT{0, 0, 2, 2}, RECT{2, 1, 3, 2}), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pattern(2, 1), s.At(i % 2, i / 2));
    EXPECT_EQ(RGB(255, 255, 255), s.At(2, 0));
    // Other depths draw through their colour table or masks.
    TestBitmap e;
    ASSERT_TRUE(e.Make(2, 1, 8));
    ExtDibColorTable(e.Block())[3] = RGBQUAD{30, 20, 10, 0};
    ExtDibRow(e.Block(), 0)[1] = 3;
    EXPECT_GT(e.DrawWhole(s.dc(), RECT{4, 4, 6, 5}), 0);
    EXPECT_EQ(RGB(0, 0, 0), s.At(4, 4));
    EXPECT_EQ(RGB(10, 20, 30), s.At(5, 4));
    CExtBitmap empty;
    EXPECT_EQ(-1, empty.DrawAt(s.dc(), 0, 0, 1, 1));
    EXPECT_EQ(-1, b.DrawAt(nullptr, 0, 0, 1, 1));
}

TEST(BitmapDraw, OwnAlphaBlendExactValues)
{
    AlphaBlendScope scope(nullptr);
    ASSERT_EQ(nullptr, ExtBitmapGetAlphaBlend());
    struct Row { BYTE b, g, r, a; bool premultiplied; BYTE constant; COLORREF over; COLORREF result; };
    const Row rows[] = {
        {200, 100, 0, 128, false, 255, RGB(255, 255, 255), RGB(127, 177, 227)},
        {0, 0, 255, 255, false, 128, RGB(255, 255, 255), RGB(255, 127, 127)},
        {0, 0, 255, 255, false, 255, RGB(0, 0, 0), RGB(255, 0, 0)},
        {9, 9, 9, 0, false, 255, RGB(40, 50, 60), RGB(40, 50, 60)},
        {100, 50, 0, 128, true, 255, RGB(255, 255, 255), RGB(127, 177, 227)},
        {100, 50, 0, 128, true, 128, RGB(0, 0, 0), RGB(0, 25, 50)},
        {200, 100, 0, 128, false, 0, RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    for (const Row& r : rows) {
        TestBitmap b;
        ASSERT_TRUE(b.Make32(2, 2));
        for (int i = 0; i < 4; ++i)
            b.PutBgra(i % 2, i / 2, r.b, r.g, r.r, r.a);
        b.SetPremultipliedFlag(r.premultiplied);
        Surface s(4, 4, r.over);
        EXPECT_EQ(0, b.AlphaBlendAt(s.dc(), 1, 1, 2, 2, r.constant));
        EXPECT_EQ(r.result, s.At(1, 1)) << (int)r.b << " " << (int)r.a << " " << (int)r.constant;
        EXPECT_EQ(r.result, s.At(2, 2));
        EXPECT_EQ(r.over, s.At(0, 0));
        EXPECT_EQ(r.over, s.At(3, 3));
        EXPECT_EQ(r.premultiplied, b.IsPremultiplied()); // our blend leaves the pixels
    }
}

// Our blend on a DC that shows only part of the destination: the pixels it can show are those
// of the blend without a clip, the others are left alone, and the bitmaps made on the way
// are no larger than what is shown (none when nothing is).
TEST(BitmapDraw, OwnAlphaBlendWithinTheClip)
{
    AlphaBlendScope scope(nullptr);
    TestBitmap b;
    ASSERT_TRUE(b.Make32(2, 2));
    b.PutBgra(0, 0, 200, 100, 0, 128);
    b.PutBgra(1, 0, 0, 0, 255, 255);
    b.PutBgra(0, 1, 0, 255, 0, 64);
    b.PutBgra(1, 1, 9, 9, 9, 0);
    // Stretched to 8 x 8 at (1, 1), without a clip.
    Surface whole(10, 10, RGB(255, 255, 255));
    ASSERT_EQ(0, b.AlphaBlendAt(whole.dc(), 1, 1, 8, 8, 200));
    struct Row { RECT rcClip; LONG cxMax, cyMax; };
    const Row rows[] = {
        {{3, 3, 7, 7}, 4, 4},
        {{0, 0, 10, 10}, 8, 8},
        {{6, 0, 10, 3}, 3, 2},
        {{9, 9, 10, 10}, 0, 0},
        {{0, 0, 0, 0}, 0, 0},
    };
    for (const Row& r : rows) {
        Surface s(10, 10, RGB(255, 255, 255));
        HRGN hClip = ::CreateRectRgnIndirect(&r.rcClip);
        ::SelectClipRgn(s.dc(), hClip);
        ::DeleteObject(hClip);
        {
            BitmapSizeRecorder recorder;
            ASSERT_TRUE(recorder.Recording());
            EXPECT_EQ(0, b.AlphaBlendAt(s.dc(), 1, 1, 8, 8, 200));
            EXPECT_LE(BitmapSizeRecorder::s_cxMax, r.cxMax) << r.rcClip.left << "," << r.rcClip.top;
            EXPECT_LE(BitmapSizeRecorder::s_cyMax, r.cyMax) << r.rcClip.left << "," << r.rcClip.top;
        }
        ::SelectClipRgn(s.dc(), nullptr);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const POINT pt = {x, y};
                const COLORREF expected = ::PtInRect(&r.rcClip, pt) ? whole.At(x, y) : RGB(255, 255, 255);
                EXPECT_EQ(expected, s.At(x, y)) << x << "," << y << " clip " << r.rcClip.left << "," << r.rcClip.top;
            }
    }
}

TEST(BitmapDraw, SystemAlphaBlendAndFallback)
{
    ASSERT_NE(nullptr, ExtBitmapGetAlphaBlend()); // msimg32 has it on every supported system
    TestBitmap b;
    ASSERT_TRUE(b.Make32(2, 2));
    for (int i = 0; i < 4; ++i)
        b.PutBgra(i % 2, i / 2, 200, 100, 0, 128);
    Surface s(4, 4);
    EXPECT_EQ(0, b.AlphaBlendAt(s.dc(), 1, 1, 2, 2));
    // The bitmap is now premultiplied in place; its pixels still read straight.
    EXPECT_TRUE(b.IsPremultiplied());
    EXPECT_EQ(0, memcmp(b.Raw(0, 0), "\x64\x32\x00\x80", 4));
    RGBQUAD q{};
    ASSERT_TRUE(b.GetPixel(0, 0, &q));
    EXPECT_EQ(199, q.rgbBlue);
    EXPECT_EQ(99, q.rgbGreen);
    const COLORREF c = s.At(1, 1);
    EXPECT_NEAR(127, GetRValue(c), 1);
    EXPECT_NEAR(177, GetGValue(c), 1);
    EXPECT_NEAR(227, GetBValue(c), 1);
    EXPECT_EQ(RGB(255, 255, 255), s.At(0, 1));

    // A failing AlphaBlend falls back to our blend, with exact values.
    {
        AlphaBlendScope scope(FailingAlphaBlend);
        s.Fill(RGB(255, 255, 255));
        EXPECT_EQ(0, b.AlphaBlendAt(s.dc(), 0, 0, 2, 2));
        EXPECT_EQ(RGB(127, 177, 227), s.At(0, 0));
    }

    // 24 bpp with constant alpha 128 is drawn opaque.
    TestBitmap opaque;
    ASSERT_TRUE(opaque.Make(1, 1, 24));
    opaque.SetPixelColor(0, 0, RGB(10, 20, 30));
    s.Fill(RGB(255, 255, 255));
    EXPECT_GT(opaque.AlphaBlendAt(s.dc(), 0, 0, 2, 2, 128), 0);
    EXPECT_EQ(RGB(10, 20, 30), s.At(1, 1));
    // 32 bpp without alpha mask as well.
    TestBitmap noMask;
    ASSERT_TRUE(noMask.Make32(1, 1, false));
    noMask.PutBgra(0, 0, 3, 2, 1, 0);
    EXPECT_GT(noMask.AlphaBlendAt(s.dc(), 0, 0, 1, 1), 0);
    EXPECT_EQ(RGB(1, 2, 3), s.At(0, 0));
    EXPECT_FALSE(noMask.IsPremultiplied());
}

TEST(BitmapDraw, RightToLeftTargetsUseOurBlendUnlessAllowed)
{
    AlphaBlendScope scope(CountingFailingAlphaBlend);
    struct Row { bool rtl; bool mirroredAllowed; int calls; };
    const Row rows[] = {{false, false, 1}, {true, false, 0}, {true, true, 1}, {false, true, 1}};
    for (const Row& r : rows) {
        TestBitmap b;
        ASSERT_TRUE(b.Make32(4, 4));
        for (int i = 0; i < 16; ++i)
            b.PutBgra(i % 4, i / 4, 200, 100, 0, 128);
        if (r.mirroredAllowed)
            b.SetDibFlags(b.GetDibFlags() | __EXT_DIB_FLAG_MIRRORED_TARGET);
        Surface s(4, 4);
        if (r.rtl)
            ::SetLayout(s.dc(), LAYOUT_RTL);
        g_nAlphaBlendCalls = 0;
        EXPECT_EQ(0, b.AlphaBlendAt(s.dc(), 0, 0, 4, 4));
        EXPECT_EQ(r.calls, g_nAlphaBlendCalls) << r.rtl << r.mirroredAllowed;
        // Pixels are premultiplied only when they were handed to AlphaBlend.
        EXPECT_EQ(r.calls == 1, b.IsPremultiplied());
        // The refused or failed system blend ends in ours, with the exact result.
        EXPECT_EQ(RGB(127, 177, 227), s.At(0, 0));
        EXPECT_EQ(RGB(127, 177, 227), s.At(3, 3));

        // The cache never hands a right-to-left target to AlphaBlend itself.
        CExtBitmapCache cache(b);
        g_nAlphaBlendCalls = 0;
        EXPECT_EQ(0, cache.AlphaBlendAt(s.dc(), 0, 0, 4, 4));
        EXPECT_EQ(r.rtl ? r.calls : 2, g_nAlphaBlendCalls) << r.rtl << r.mirroredAllowed;
    }
}

TEST(BitmapSkins, NinePartTilingHorizontally)
{
    // Source 30 x 3 with margins 10, 1, 10, 1: the top edge is 10 pixels wide.
    TestBitmap b;
    MakePattern(b, 30, 3);
    Surface s(50, 6);
    const RECT D{0, 0, 45, 5};
    ASSERT_TRUE(b.DrawSkinnedWhole(s.dc(), D, RECT{10, 1, 10, 1}, CExtBitmap::__EDM_TILE_H));
    // Expected source column of each destination column: corners fixed, the 25-pixel edge
    // tiled 10, 10 and 5 (the last tile from the first 5 source columns).
    auto srcX = [](int x) {
        if (x < 10)
            return x;
        if (x >= 35)
            return 20 + (x - 35);
        return 10 + (x - 10) % 10;
    };
    auto srcY = [](int y) { return y == 0 ? 0 : (y == 4 ? 2 : 1); };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 45; ++x)
            ASSERT_EQ(Pattern(srcX(x), srcY(y)), s.At(x, y)) << x << "," << y;
    EXPECT_EQ(RGB(255, 255, 255), s.At(45, 0));
    EXPECT_EQ(RGB(255, 255, 255), s.At(0, 5));

    // The same through the alpha paths, with the system AlphaBlend and with ours (opaque
    // pixels give the same picture); the stretch mode of the DC is restored.
    const FARPROC system = g_PaintManagerHolder.m_pfnAlphaBlend;
    for (FARPROC pfn : {system, FARPROC(nullptr)}) {
        AlphaBlendScope scope(reinterpret_cast<PFN_EXT_ALPHA_BLEND>(pfn));
        TestBitmap a;
        MakePattern(a, 30, 3, true);
        s.Fill(RGB(255, 255, 255));
        ::SetStretchBltMode(s.dc(), BLACKONWHITE);
        ASSERT_TRUE(a.AlphaBlendSkinnedWhole(s.dc(), D, RECT{10, 1, 10, 1},
                                             CExtBitmap::__EDM_TILE_H, true, true));
        EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(s.dc()));
        EXPECT_EQ(pfn != nullptr, a.IsPremultiplied());
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 45; ++x)
                ASSERT_EQ(Pattern(srcX(x), srcY(y)), s.At(x, y)) << x << "," << y;
    }
}

TEST(BitmapSkins, NinePartModes)
{
    TestBitmap b;
    MakePattern(b, 4, 4);
    const RECT M{1, 1, 1, 1};
    // Tile both: the 2 x 2 centre repeats 2, 2, 1 in each direction.
    {
        Surface s(7, 7);
        ASSERT_TRUE(b.DrawSkinnedWhole(s.dc(), RECT{0, 0, 7, 7}, M, CExtBitmap::__EDM_TILE));
        auto src = [](int v) { return v == 0 ? 0 : (v == 6 ? 3 : 1 + (v - 1) % 2); };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(Pattern(src(x), src(y)), s.At(x, y)) << x << "," << y;
    }
    // Tile vertically: edges left/right and centre repeat along y, top/bottom stretch in x.
    {
        Surface s(6, 7);
        ASSERT_TRUE(b.DrawSkinnedWhole(s.dc(), RECT{0, 0, 4, 7}, M, CExtBitmap::__EDM_TILE_V));
        auto srcY = [](int v) { return v == 0 ? 0 : (v == 6 ? 3 : 1 + (v - 1) % 2); };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(Pattern(x, srcY(y)), s.At(x, y)) << x << "," << y;
    }
    // Stretch without the centre: the centre keeps the background.
    {
        Surface s(8, 8);
        ASSERT_TRUE(b.DrawSkinnedWhole(s.dc(), RECT{0, 0, 8, 8}, M, CExtBitmap::__EDM_STRETCH, false));
        EXPECT_EQ(Pattern(0, 0), s.At(0, 0));
        EXPECT_EQ(Pattern(3, 3), s.At(7, 7));
        EXPECT_EQ(Pattern(0, 1), s.At(0, 2)); // left edge stretched from its 2 rows
        EXPECT_EQ(RGB(255, 255, 255), s.At(4, 4));
    }
    // Centre mode: a source larger than the destination overflows on both sides.
    {
        TestBitmap big;
        MakePattern(big, 6, 6);
        Surface s(20, 20);
        ASSERT_TRUE(big.DrawSkinnedWhole(s.dc(), RECT{10, 10, 12, 12}, RECT{0, 0, 0, 0},
                                         CExtBitmap::__EDM_CENTER));
        EXPECT_EQ(Pattern(0, 0), s.At(8, 8));
        EXPECT_EQ(Pattern(5, 5), s.At(13, 13));
        EXPECT_EQ(RGB(255, 255, 255), s.At(7, 8));
        EXPECT_EQ(RGB(255, 255, 255), s.At(14, 13));
    }
    // Nothing drawn: zero margins without the centre, and mode 0.
    {
        Surface s(8, 8);
        EXPECT_TRUE(b.DrawSkinnedWhole(s.dc(), RECT{0, 0, 8, 8}, RECT{0, 0, 0, 0},
                                       CExtBitmap::__EDM_STRETCH, false));
        EXPECT_TRUE(b.DrawSkinnedWhole(s.dc(), RECT{0, 0, 8, 8}, M, CExtBitmap::__EDM_NONE));
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(RGB(255, 255, 255), s.At(i % 8, i / 8));
        CExtBitmap empty;
        EXPECT_FALSE(empty.DrawSkinnedWhole(s.dc(), RECT{0, 0, 8, 8}, M, CExtBitmap::__EDM_STRETCH));
        EXPECT_TRUE(empty.DrawSkinnedWhole(s.dc(), RECT{0, 0, 8, 8}, M, CExtBitmap::__EDM_NONE));
    }
    // Extended: a top band taller by 2 in the destination and 1 in the source.
    {
        Surface s(4, 8);
        ASSERT_TRUE(b.DrawSkinnedExtendedWhole(s.dc(), RECT{0, 0, 4, 8}, M, 2, 1));
        EXPECT_EQ(Pattern(0, 0), s.At(0, 0));          // corner
        EXPECT_EQ(Pattern(0, 1), s.At(0, 2));          // band under the corner: source row 1
        EXPECT_EQ(Pattern(2, 1), s.At(2, 2));          // taller top edge
        EXPECT_EQ(Pattern(2, 2), s.At(2, 5));          // centre from source row 2
        EXPECT_EQ(Pattern(3, 3), s.At(3, 7));
    }
}

TEST(BitmapRegions, ColourRangeAndSkinCorners)
{
    // Magenta is cut out; rows are runs of the remaining pixels.
    TestBitmap b;
    ASSERT_TRUE(b.Make32(4, 3));
    const char* map[3] = {"MxxM", "xMMx", "xxxx"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            b.SetPixelColor(x, y, map[y][x] == 'M' ? RGB(255, 0, 255) : RGB(1, 2, 3), 255);
    for (bool mirror : {false, true}) {
        HRGN r = b.CreateRegionFromColorRange(mirror, RGB(255, 0, 255), 0);
        ASSERT_NE(nullptr, r);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sx = mirror ? 3 - x : x;
                EXPECT_EQ(map[y][sx] != 'M', ::PtInRegion(r, x, y) != FALSE) << x << "," << y;
            }
        RECT box{};
        EXPECT_EQ(COMPLEXREGION, ::GetRgnBox(r, &box));
        EXPECT_EQ(0, box.left);
        EXPECT_EQ(4, box.right);
        EXPECT_EQ(3, box.bottom);
        ::DeleteObject(r);
    }
    // Everything in range: an empty region; a 24-bpp image works through a copy.
    TestBitmap m;
    ASSERT_TRUE(m.Make(3, 3, 24));
    m.FillArea(RGB(255, 0, 255));
    HRGN e = m.CreateRegionFromColorRange(false, RGB(255, 0, 255), 0);
    ASSERT_NE(nullptr, e);
    RECT box{};
    EXPECT_EQ(NULLREGION, ::GetRgnBox(e, &box));
    ::DeleteObject(e);
    EXPECT_EQ(24, m.GetBitsPerPixel());
    // Many rows: more rectangles than one chunk.
    TestBitmap stripes;
    ASSERT_TRUE(stripes.Make32(9, 500));
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 9; ++x)
            stripes.SetPixelColor(x, y, (x % 2) ? RGB(0, 255, 0) : RGB(0, 0, 0), 255);
    HRGN big = stripes.CreateRegionFromColorRange(false, RGB(0, 255, 0), 0);
    ASSERT_NE(nullptr, big);
    EXPECT_TRUE(::PtInRegion(big, 8, 499));
    EXPECT_FALSE(::PtInRegion(big, 7, 499));
    EXPECT_TRUE(::PtInRegion(big, 0, 0));
    EXPECT_TRUE(::PtInRegion(big, 2, 450)); // rows after the first flush of 2000
    EXPECT_FALSE(::PtInRegion(big, 3, 450));
    ::DeleteObject(big);

    // Skin corners: transparent pixels (alpha in 0..10) are cut from the destination.
    TestBitmap skin;
    ASSERT_TRUE(skin.Make32(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            skin.PutBgra(x, y, 0, 0, 0, 255);
    EXPECT_EQ(nullptr, skin.CreateSkinRegionWhole(false, RECT{0, 0, 20, 10}, RECT{2, 2, 2, 2}, 0, 10));
    skin.PutBgra(0, 0, 0, 0, 0, 0);   // top-left corner pixel
    skin.PutBgra(5, 5, 0, 0, 0, 5);   // bottom-right corner pixel
    skin.PutBgra(3, 3, 0, 0, 0, 0);   // centre: not a corner, ignored
    for (bool mirror : {false, true}) {
        HRGN r = skin.CreateSkinRegionWhole(mirror, RECT{0, 0, 20, 10}, RECT{2, 2, 2, 2}, 0, 10);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(mirror, ::PtInRegion(r, 0, 0) != FALSE);
        EXPECT_EQ(!mirror, ::PtInRegion(r, 19, 0) != FALSE);
        EXPECT_EQ(mirror, ::PtInRegion(r, 19, 9) != FALSE);
        EXPECT_EQ(!mirror, ::PtInRegion(r, 0, 9) != FALSE);
        EXPECT_TRUE(::PtInRegion(r, 1, 0));
        EXPECT_TRUE(::PtInRegion(r, 10, 5));
        EXPECT_FALSE(::PtInRegion(r, 20, 5));
        ::DeleteObject(r);
    }
}

TEST(BitmapResources, LoadTransformsAndStaticImage)
{
    CExtBitmap b;
    ASSERT_TRUE(b.LoadFromResource(MAKEINTRESOURCEA(101)));
    EXPECT_EQ(24, b.GetBitsPerPixel());
    EXPECT_EQ(4, b.GetSize().cx);
    EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), b.GetPixelColor(2, 0));
    EXPECT_EQ(RGB(10, 20, 30), b.GetPixelColor(3, 1));
    ASSERT_TRUE(b.LoadFromResource(MAKEINTRESOURCEA(101), RT_BITMAP, nullptr, true));
    EXPECT_EQ(32, b.GetBitsPerPixel());
    EXPECT_FALSE(b.LoadFromResource(MAKEINTRESOURCEA(999)));
    EXPECT_TRUE(b.IsEmpty());
    bool thrown = false;
    try {
        b.LoadFromResource(MAKEINTRESOURCEA(999), RT_BITMAP, nullptr, false, true);
    } catch (CUserException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);

    // Transforms: mode 3 darkens the near-grey pixels by 51 (values / 255).
    CExtBitmap::COLOR_TRANSFORM table[3] = {};
    table[1].m_nMode = 3;
    table[1].m_lfChannelTolerance = 255.0 * 0.05;
    table[1].m_nLightnessShift = -51;
    ASSERT_TRUE(b.LoadBitmapResourceWithTransforms(MAKEINTRESOURCEA(101), table));
    EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(204, 204, 204), b.GetPixelColor(3, 0));
    EXPECT_EQ(RGB(10, 20, 30), b.GetPixelColor(3, 1)); // channels 20 apart: spared
    EXPECT_FALSE(b.LoadBitmapResourceWithTransforms(MAKEINTRESOURCEA(998), table));

    // Static control: the scaled image replaces the previous one.
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | SS_BITMAP, 0, 0, 50, 50,
                                     nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hStatic);
    CExtBitmap img;
    EXPECT_EQ(nullptr, img.LoadScaledIntoStatic(101, hStatic, 2.0));
    HBITMAP shown = reinterpret_cast<HBITMAP>(::SendMessageA(hStatic, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(nullptr, shown);
    BITMAP bm{};
    ::GetObjectA(shown, sizeof(bm), &bm);
    const double dpi = ExtBitmapDpiScaleFactor();
    EXPECT_EQ((int)(4 * dpi * 2.0), bm.bmWidth);
    EXPECT_EQ((int)(2 * dpi * 2.0), bm.bmHeight);
    HBITMAP previous = img.LoadScaledIntoStatic(101, hStatic, 1.0);
    EXPECT_EQ(shown, previous);
    ::DeleteObject(previous);
    previous = img.LoadScaledIntoStatic(999, hStatic, 1.0); // failed load clears the image
    EXPECT_NE(nullptr, previous);
    ::DeleteObject(previous);
    EXPECT_EQ(nullptr, reinterpret_cast<HBITMAP>(::SendMessageA(hStatic, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    ::DestroyWindow(hStatic);
}
