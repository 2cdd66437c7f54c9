// Resampling kernels and scaling on tables of exact values.
#include "bitmap_test_util.h"
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
}

// Each row evaluates a fresh filter with its default width at one point. The rows concentrate on
// edges and signs: the box still counts at exactly -0.5 and 0.5 but not at 0.6, mirrored arguments
// give equal values, and type 13, which names no kernel, evaluates to 0.
TEST(BitmapFilter, KernelValues)
{
    struct Row { int type; double x, value; };
    // The fractions are closed forms. Type 5 at 0.5 is 0.5 * (2 + 0.25 * (3 * 0.5 - 5)) = 0.5625;
    // type 7 at 0.25 is 0.42 + 0 - 0.08 = 0.34; type 8 at 1.5 is sinc(1.5) * sinc(0.5) = -2 / (3
    // pi) * 2 / pi.
    const Row rows[] = {
        {0, 0.0, 1.0},      {0, 0.5, 1.0},       {0, -0.5, 1.0},     {0, 0.6, 0.0},
        {1, -0.25, 0.75},   {1, 0.25, 0.75},     {1, 1.0, 0.0},      {1, -1.0, 0.0},
        {2, 0.25, 0.75},    {2, 1.0, 0.0},       {2, -0.5, 0.5},
        {3, 0.5, 0.5},      {3, 0.0, 1.0},       {3, 1.0, 0.0},
        {4, 0.0, 1.0},      {4, 0.5, 2.0 / kPi}, {4, -2.5, 2.0 / (5.0 * kPi)},
        {5, 0.0, 1.0},      {5, 0.5, 0.5625},    {5, -0.5, 0.5625},  {5, 1.0, 0.0},
        {5, 1.5, -0.0625},  {5, -1.5, -0.0625},  {5, 2.0, 0.0},
        {6, 0.0, 4.0 / 6.0}, {6, 1.0, 1.0 / 6.0}, {6, -1.5, 0.125 / 6.0}, {6, 2.0, 0.0},
        {7, 0.0, 1.0},      {7, 0.25, 0.34},     {7, 0.5, 0.0},      {7, 0.51, 0.0},
        {8, 0.0, 1.0},      {8, 1.5, -4.0 / (3.0 * kPi * kPi)},      {8, 3.0, 0.0},
        {9, 0.0, 0.75},     {9, 0.5, 0.5},       {9, -1.0, 0.125},   {9, 1.0, 0.125},
        {9, 1.5, 0.0},
        {10, 0.0, 1.0 / std::sqrt(2.0 * kPi)},   {10, 1.0, std::exp(-0.5) / std::sqrt(2.0 * kPi)},
        {10, 3.0, std::exp(-4.5) / std::sqrt(2.0 * kPi)},              {10, 3.5, 0.0},
        {11, 0.0, 1.0},     {11, 0.5, 0.08 * 2.0 / kPi},             {11, 0.6, 0.0},
        {12, 0.0, 8.0 / 9.0}, {12, 1.0, 1.0 / 18.0}, {12, -1.0, 1.0 / 18.0}, {12, 2.0, 0.0},
        {13, 0.0, 0.0},
    };
    for (const Row& r : rows) {
        CExtBitmap::Filter f(r.type);
        EXPECT_NEAR(r.value, f.Evaluate(r.x), 1e-12) << "type " << r.type << " x " << r.x;
    }
}

// Walks the default state per type, then changes one filter step by step, so the later
// expectations depend on the earlier calls. Unknown types, 13 and -1, are accepted and reported
// back by GetType, with an empty name and width 0.
TEST(BitmapFilter, NamesWidthsAndParameters)
{
    struct Row { int type; const char* name; double width; bool widthUsed; };
    const Row rows[] = {
        {0, "Box", 0.5, true},          {1, "Linear", 1, false},     {2, "Bilinear", 1, true},
        {3, "Hermite", 1, false},       {4, "Sinc", 1, false},       {5, "Catmull-Rom", 2, false},
        {6, "B-Spline", 2, false},      {7, "Blackman", 0.5, true},  {8, "Lanczos", 3, true},
        {9, "Quadratic", 1, false},     {10, "Gaussian", 3, true},   {11, "Hamming", 0.5, true},
        {12, "Bicubic", 2, false},      {13, "", 0, true},           {-1, "", 0, true},
    };
    for (const Row& r : rows) {
        CExtBitmap::Filter f(r.type);
        EXPECT_STREQ(r.name, (LPCSTR)f.GetName()) << r.type;
        EXPECT_EQ(r.width, f.GetWidth()) << r.type;
        EXPECT_EQ(r.widthUsed, f.IsWidthUsed()) << r.type;
        EXPECT_EQ(r.type, f.GetType());
        EXPECT_EQ(10, f.GetParamCount());
    }
    CExtBitmap::Filter f(CExtBitmap::Filter::Box);
    f.SetWidth(2.0);
    // 1.5 lies outside the default half-width of 0.5 but inside the new 2.0, so the box returns 1.
    EXPECT_EQ(1.0, f.Evaluate(1.5));
    f.SetType(CExtBitmap::Filter::Lanczos);
    EXPECT_EQ(2.0, f.GetWidth()); // the type alone changes
    f.ResetWidth();
    EXPECT_EQ(3.0, f.GetWidth());
    EXPECT_EQ(0.0, f.GetParam(10));
    EXPECT_EQ(0.0, f.GetParam(-1));
    // SetParam returns the index it was given, even one out of range; the loop below shows that
    // such a call stores nothing in the ten slots.
    EXPECT_EQ(-1, f.SetParam(-1, 5.0));
    EXPECT_EQ(10, f.SetParam(10, 5.0));
    EXPECT_EQ(3, f.SetParam(3, 5.0));
    EXPECT_EQ(5.0, f.GetParam(3));
    for (int i = 0; i < 10; ++i) {
        if (i != 3) {
            EXPECT_EQ(0.0, f.GetParam(i)) << i;
        }
    }

    // Bicubic: B = C = 1/3 by default, coefficients precomputed in parameters 2 to 8.
    CExtBitmap::Filter b(CExtBitmap::Filter::Bicubic);
    EXPECT_NEAR(1.0 / 3.0, b.GetParam(0), 1e-15);
    EXPECT_NEAR(1.0 / 3.0, b.GetParam(1), 1e-15);
    // The constant term is (6 - 2B) / 6; with B = 1/3 that is (16/3) / 6 = 8/9, the kernel's value
    // at 0.
    EXPECT_NEAR(8.0 / 9.0, b.GetParam(2), 1e-15);
    // B = 0, C = 0.5 is the Catmull-Rom kernel.
    const double bc[2] = {0.0, 0.5};
    CExtBitmap::Filter cr(CExtBitmap::Filter::Bicubic, bc, 2);
    CExtBitmap::Filter ref(CExtBitmap::Filter::CatmullRom);
    // The points cover both polynomial pieces, 0 to 1 and 1 to 2, their joint at 1, and negative
    // arguments.
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.99, -0.5, -1.5})
        EXPECT_NEAR(ref.Evaluate(x), cr.Evaluate(x), 1e-12) << x;
    const double p[2] = {0.0, 0.5};
    // The array holds two values but the count says one, so the given B of 0 is ignored as well
    // and both parameters fall back to 1/3.
    CExtBitmap::Filter one(CExtBitmap::Filter::Bicubic, p, 1); // fewer than 2: defaults
    EXPECT_NEAR(1.0 / 3.0, one.GetParam(0), 1e-15);
    // Later parameter changes do not recompute the coefficients.
    cr.SetParam(0, 1.0);
    // Parameter 0 now reads 1, yet the result is still the B = 0 value, 0.5625. Another B needs a
    // new filter built with it.
    EXPECT_NEAR(ref.Evaluate(0.5), cr.Evaluate(0.5), 1e-12);
    // Parameters of other kernels are copied, at most ten.
    const double many[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CExtBitmap::Filter g(CExtBitmap::Filter::Gaussian, many, 12);
    EXPECT_EQ(10.0, g.GetParam(9));
}

namespace {

// A one-row (or one-column) image of grey values in the red channel.
void Line(TestBitmap& b, int bpp, const std::vector<int>& values, bool vertical)
{
    const int n = (int)values.size();
    // ASSERT_TRUE returns from the enclosing function, which must therefore be void; a failure
    // here leaves this helper but not the calling test.
    ASSERT_TRUE(bpp == 32 ? b.Make32(vertical ? 1 : n, vertical ? n : 1)
                          : b.Make(vertical ? 1 : n, vertical ? n : 1, bpp));
    for (int i = 0; i < n; ++i)
        b.SetPixelColor(vertical ? 0 : i, vertical ? i : 0, RGB(values[(size_t)i], 0, 0), 255);
}

// Takes the length from the bitmap itself, so a wrong result size shows up as a vector of another
// length.
std::vector<int> Reds(const CExtBitmap& b, bool vertical)
{
    std::vector<int> out;
    const int n = vertical ? b.GetSize().cy : b.GetSize().cx;
    for (int i = 0; i < n; ++i)
        out.push_back(GetRValue(b.GetPixelColor(vertical ? 0 : i, vertical ? i : 0)));
    return out;
}

} // namespace

// Every row runs at both depths and in both directions. The other dimension stays 1, so each case
// exercises the resampling along a single axis.
TEST(BitmapScale, ResampledRowsAndColumns)
{
    struct Row { int type; std::vector<int> in; int n; std::vector<int> out; };
    // Shrinking stretches the kernel by the ratio. In the last row output 0 is centred at 0.5 in
    // source pixels and the tent reaches 2 either way: weights 0.75, 0.75, 0.25 on 0, 100, 200
    // give 125 / 1.75 = 71.4, so 71. Output 1 mirrors this: 250 / 1.75 = 142.9, so 143.
    const Row rows[] = {
        {0, {10, 20, 30, 40}, 8, {10, 10, 20, 20, 30, 30, 40, 40}}, // box doubling: nearest
        {0, {10, 20, 30, 40}, 2, {15, 35}},                         // box halving: means
        {2, {0, 100}, 4, {0, 25, 75, 100}},                         // tent
        {0, {10, 20, 30, 40}, 4, {10, 20, 30, 40}},                 // same length: copied
        {0, {0, 90, 180}, 1, {90}},
        {2, {0, 100, 200, 100}, 2, {71, 143}},            // tent over 3 taps, normalised
    };
    for (int bpp : {24, 32})
        for (bool vertical : {false, true})
            for (const Row& r : rows) {
                SCOPED_TRACE(testing::Message() << "bpp " << bpp << (vertical ? " column" : " row")
                                                << " type " << r.type << " to " << r.n);
                // Scale replaces the content in place, so each case starts from a new bitmap.
                TestBitmap b;
                Line(b, bpp, r.in, vertical);
                CExtBitmap::Filter f(r.type);
                const int len = (int)r.in.size();
                const bool same = r.n == len;
                ASSERT_TRUE(b.Scale(vertical ? 1 : r.n, vertical ? r.n : 1, f));
                EXPECT_EQ(r.out, Reds(b, vertical));
                EXPECT_EQ(bpp, b.GetBitsPerPixel());
                if (!same) {
                    EXPECT_EQ(0, GetGValue(b.GetPixelColor(0, 0)));
                }
            }
}

TEST(BitmapScale, AlphaSixteenBitAndRefusals)
{
    // Alpha-aware: a transparent neighbour does not darken the colour.
    TestBitmap b;
    ASSERT_TRUE(b.Make32(2, 1));
    b.PutBgra(0, 0, 0, 0, 255, 255);
    b.PutBgra(1, 0, 255, 0, 0, 0);
    // Colours are weighted by alpha: the green pixel has weight 0 and adds nothing, so red stays
    // 255. Alpha itself is a plain mean, (255 + 0) / 2 = 127.5, rounded to 128.
    ASSERT_TRUE(b.ScaleWithBoxFilter(1, 1));
    BYTE a = 0;
    EXPECT_EQ(RGB(255, 0, 0), b.GetPixelColor(0, 0, &a));
    EXPECT_EQ(128, a);
    EXPECT_FALSE(b.IsPremultiplied());

    // A premultiplied image is straightened first.
    ASSERT_TRUE(b.Make32(2, 1));
    b.PutBgra(0, 0, 100, 50, 25, 128);
    b.PutBgra(1, 0, 100, 50, 25, 128);
    b.SetPremultipliedFlag(true);
    ASSERT_TRUE(b.ScaleWithBoxFilter(4, 1));
    EXPECT_FALSE(b.IsPremultiplied());
    // Bytes in blue, green, red, alpha order. Straightening divides by alpha and drops the
    // fraction: 100 * 255 / 128 = 199 (C7), 50 gives 99 (63), 25 gives 49 (31).
    EXPECT_EQ(0, memcmp(b.Raw(3, 0), "\xC7\x63\x31\x80", 4));

    // 16 bpp: the packed word is one number.
    ASSERT_TRUE(b.Make565(4, 1));
    const WORD in[4] = {100, 200, 300, 500};
    for (int i = 0; i < 4; ++i)
        *reinterpret_cast<WORD*>(b.Raw(i, 0)) = in[i];
    ASSERT_TRUE(b.ScaleWithBoxFilter(2, 1));
    // (100 + 200) / 2 = 150. As channels, 100 is green 3, blue 4 and 200 is green 6, blue 8, while
    // 150 reads as blue 22, so this is no per-channel mean.
    EXPECT_EQ(150, *reinterpret_cast<WORD*>(b.Raw(0, 0)));
    EXPECT_EQ(400, *reinterpret_cast<WORD*>(b.Raw(1, 0)));
    EXPECT_EQ(0xF800u, ExtDibGetMask(b.Block(), 0));

    // Both directions at once, and the block's format kept.
    ASSERT_TRUE(b.Make(4, 4, 24));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            b.SetPixelColor(x, y, RGB(x * 10, y * 20, 0));
    ASSERT_TRUE(b.ScaleWithBoxFilter(2, 2));
    // Each output pixel is the mean of a 2 x 2 block: here red (0 + 10) / 2 and green (0 + 20) /
    // 2, at the far corner (20 + 30) / 2 and (40 + 60) / 2.
    EXPECT_EQ(RGB(5, 10, 0), b.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(25, 50, 0), b.GetPixelColor(1, 1));

    // Refusals: 8 bpp, sizes below 1, empty; the same size is a success without change.
    TestBitmap e;
    ASSERT_TRUE(e.Make(4, 4, 8));
    EXPECT_FALSE(e.ScaleWithBoxFilter(2, 2));
    ASSERT_TRUE(e.Make32(4, 4));
    EXPECT_FALSE(e.ScaleWithBoxFilter(0, 2));
    EXPECT_FALSE(e.ScaleWithBoxFilter(2, -1));
    // The counter is reset because building the bitmap may already have raised it. An equal block
    // pointer and a zero count together show that nothing was reallocated or announced.
    e.ContentChanges = 0;
    const BITMAPINFOHEADER* before = e.GetBlock();
    EXPECT_TRUE(e.ScaleWithBoxFilter(4, 4));
    EXPECT_EQ(before, e.GetBlock());
    EXPECT_EQ(0, e.ContentChanges);
    CExtBitmap empty;
    EXPECT_FALSE(empty.ScaleWithBoxFilter(2, 2));
}
