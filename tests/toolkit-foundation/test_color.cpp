// Colour helpers on tables of exact values.
#include <gtest/gtest.h>
#include "ExtColor.h"

// Pins the colour helpers to worked results: conversion between RGB and HLS, adjustment, shifting,
// blending, inversion, mode-driven transforms and clamping. HLS doubles are compared within 1e-12,
// but a resulting COLORREF must match exactly, so the way a helper drops or rounds fractions is
// part of what is tested. The helpers are called as plain functions and the tests share no state,
// so they can run in any order.
TEST(ColorHelpers, ToHLS)
{
    struct Row { COLORREF c; double h, s, l; };
    // Hue is a fraction of the full circle, so green is 1/3. With equal channels there is no hue,
    // and both hue and saturation are 0. For 255, 255, 128 the lightness is 383/510, about 0.751,
    // and the saturation is 127/(510-383) = 1.
    const Row rows[] = {
        { RGB(0, 0, 255), 2.0 / 3.0, 1.0, 0.5 },      // 0xFF0000: pure blue
        { RGB(255, 255, 255), 0.0, 0.0, 1.0 },
        { RGB(0, 0, 0), 0.0, 0.0, 0.0 },
        { RGB(255, 0, 0), 0.0, 1.0, 0.5 },
        { RGB(0, 255, 0), 1.0 / 3.0, 1.0, 0.5 },
        { RGB(255, 0, 255), 5.0 / 6.0, 1.0, 0.5 },    // red is the maximum: negative hue wraps
        { RGB(255, 128, 0), (128.0 / 255.0) / 6.0, 1.0, 0.5 },
        { RGB(128, 128, 128), 0.0, 0.0, 128.0 / 255.0 },
        { RGB(0, 0, 128), 2.0 / 3.0, 1.0, 64.0 / 255.0 },   // lightness below 0.5
        { RGB(255, 255, 128), 1.0 / 6.0, 1.0, (255.0 + 128.0) / 510.0 },
    };
    for (const Row& r : rows) {
        // -1 lies outside the range of the results, so an output that was not written shows up
        // even where 0 is expected.
        double h = -1, s = -1, l = -1;
        ColorToHLS(r.c, &h, &s, &l);
        SCOPED_TRACE(testing::Message() << std::hex << r.c);
        EXPECT_NEAR(r.h, h, 1e-12);
        EXPECT_NEAR(r.s, s, 1e-12);
        EXPECT_NEAR(r.l, l, 1e-12);
    }
}

TEST(ColorHelpers, FromHLSAndDegrees)
{
    // The fields follow ColorFromHLS, which takes lightness before saturation, while ColorToHLS
    // writes saturation before lightness.
    struct Row { double h, l, s; COLORREF c; };
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 127. The literal 0x0000FF in the
    // first row pins red to the low byte. Two greys with hues 0.0 and 0.77 show that hue has no
    // effect at saturation 0.
    const Row rows[] = {
        { 0.0, 0.5, 1.0, 0x0000FF },
        { 1.0 / 3.0, 0.5, 1.0, RGB(0, 255, 0) },
        { 2.0 / 3.0, 0.5, 1.0, RGB(0, 0, 255) },
        { 0.0, 0.5, 0.0, RGB(127, 127, 127) },
        { 0.77, 0.5, 0.0, RGB(127, 127, 127) },
        { 0.0, 0.75, 1.0, RGB(255, 127, 127) },
        { 2.0 / 3.0, 0.25, 1.0, RGB(0, 0, 127) },
        { 0.0, 1.0, 0.0, RGB(255, 255, 255) },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.c, ColorFromHLS(r.h, r.l, r.s)) << r.h << " " << r.l << " " << r.s;

    // The same conversion with hue in degrees: 30 is half way from red to yellow, so green is 0.5
    // * 255, cut to 127.
    const Row degrees[] = {
        { 0.0, 0.5, 1.0, RGB(255, 0, 0) },
        { 120.0, 0.5, 1.0, RGB(0, 255, 0) },
        { 240.0, 0.5, 1.0, RGB(0, 0, 255) },
        { 30.0, 0.5, 1.0, RGB(255, 127, 0) },
        { 200.0, 0.25, 0.0, RGB(63, 63, 63) },
    };
    for (const Row& r : degrees)
        EXPECT_EQ(r.c, ColorFromHLSDegrees(r.h, r.l, r.s)) << r.h;
}

TEST(ColorHelpers, HLSRoundTrips)
{
    // Channels are truncated on the way back, so only colours whose channels come out
    // as whole numbers survive exactly: primaries, white, black and greys.
    const COLORREF colours[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                 RGB(255, 255, 255), RGB(0, 0, 0), RGB(51, 51, 51),
                                 RGB(204, 204, 204) };
    for (COLORREF c : colours) {
        double h, s, l;
        ColorToHLS(c, &h, &s, &l);
        EXPECT_EQ(c, ColorFromHLS(h, l, s)) << std::hex << c;
    }
}

TEST(ColorHelpers, AdjustAndShift)
{
    // At lightness 1 or 0 hue and saturation no longer matter, so unlike colours must all end at
    // white or black.
    const COLORREF any[] = { RGB(12, 200, 99), RGB(255, 0, 0), RGB(128, 128, 128) };
    for (COLORREF c : any) {
        EXPECT_EQ(RGB(255, 255, 255), ColorAdjustHLS(c, 0, 1.0, 0));
        EXPECT_EQ(RGB(0, 0, 0), ColorAdjustHLS(c, 0, -1.0, 0));
        EXPECT_EQ(RGB(255, 255, 255), ColorShiftHLS(c, 0, 1.0, 0));
    }
    // lightness 0.5 moved half way to 1 -> 0.75
    EXPECT_EQ(RGB(255, 127, 127), ColorAdjustHLS(RGB(255, 0, 0), 0, 0.5, 0));
    // lightness 0.5 halved -> 0.25
    EXPECT_EQ(RGB(127, 0, 0), ColorAdjustHLS(RGB(255, 0, 0), 0, -0.5, 0));
    // saturation removed: grey of lightness 0.5
    EXPECT_EQ(RGB(127, 127, 127), ColorAdjustHLS(RGB(255, 0, 0), 0, 0, -1.0));
    // A shift adds to the lightness instead of scaling it: 0.5 - 0.25 = 0.25, which leaves blue at
    // 127.
    EXPECT_EQ(RGB(0, 0, 127), ColorShiftHLS(RGB(0, 0, 255), 0, -0.25, 0));
    EXPECT_EQ(RGB(0, 255, 0), ColorShiftHLS(RGB(255, 0, 0), 1.0 / 3.0, 0, 0));
    // hue is clamped, not wrapped
    EXPECT_EQ(ColorShiftHLS(RGB(0, 0, 255), 1.0, 0, 0), ColorFromHLS(1.0, 0.5, 1.0));
}

TEST(ColorHelpers, BlendsAndInversion)
{
    const COLORREF white = RGB(255, 255, 255), black = 0;
    struct Row { COLORREF a, b; int w; COLORREF percent; };
    // Weights below 100 are percent of the first colour, and from 100 up they are thousandths: 50
    // and 500 both mean half, while 100 means a tenth, 25.5 rounded to 26. Halves round up: at 25
    // the green is 25 + 37.5 = 62.5, giving 63.
    const Row rows[] = {
        { white, black, 50, RGB(128, 128, 128) },
        { white, black, 500, RGB(128, 128, 128) },
        { white, black, 100, RGB(26, 26, 26) },
        { white, black, 0, black },
        { white, black, 1000, white },
        { RGB(200, 100, 0), RGB(0, 50, 250), 25, RGB(50, 63, 188) },
        { RGB(200, 100, 0), RGB(0, 50, 250), 99, RGB(198, 100, 3) },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.percent, ColorBlendByPercent(r.a, r.b, r.w)) << r.w;

    EXPECT_EQ(RGB(128, 128, 128), ColorBlendByAlpha(white, black, 128));
    // Alpha runs over 255 and the fraction is dropped: green is about 62.5 and becomes 62, where
    // the percent blend gives 63.
    EXPECT_EQ(RGB(50, 62, 187), ColorBlendByAlpha(RGB(200, 100, 0), RGB(0, 50, 250), 64));
    EXPECT_EQ(RGB(0, 50, 250), ColorBlendByAlpha(RGB(200, 100, 0), RGB(0, 50, 250), 0));
    EXPECT_EQ(RGB(200, 100, 0), ColorBlendByAlpha(RGB(200, 100, 0), RGB(0, 50, 250), 255));

    EXPECT_EQ(0xEDCBA9u, ColorInvert(0x123456));
    EXPECT_EQ(white, ColorInvert(black));
    EXPECT_EQ(0x00EDCBA9u, ColorInvert(0xFF123456));   // the top byte is not carried
}

TEST(ColorHelpers, TransformByMode)
{
    // The shifts come as hue, saturation, lightness, an order that differs from ColorShiftHLS.
    struct Row { int mode; COLORREF c; double centre, hueTol, chanTol, hueShift, satShift, lightShift; COLORREF out; };
    // Worked rows: mode 2 turns red into 255 / 3 = 85, plus 0.1 * 255 = 25.5, cut to 110. In mode
    // 3 the tolerance 0.05 is 12.75 channel steps, so 100, 102, 104 passes and 100, 120, 100 does
    // not. Sums outside 0 to 255 are clamped.
    const Row rows[] = {
        // mode 1: inside the hue window the colour is shifted in HLS
        { 1, RGB(255, 0, 0), 0.0, 0.1, 0, 1.0 / 3.0, 0, 0, RGB(0, 255, 0) },
        { 1, RGB(255, 0, 0), 0.0, 0.1, 0, 0, -1.0, 0, RGB(127, 127, 127) },
        { 1, RGB(0, 0, 255), 0.0, 0.1, 0, 1.0 / 3.0, 0, 0, RGB(0, 0, 255) },
        // the window is open at both ends
        { 1, RGB(255, 0, 0), 0.1, 0.1, 0, 1.0 / 3.0, 0, 0, RGB(255, 0, 0) },
        // mode 2: inside the window -> grey (r+g+b)/3 plus the lightness shift
        { 2, RGB(255, 0, 0), 0.1, 0.2, 0, 0, 0, 0.1, RGB(110, 110, 110) },
        { 2, RGB(255, 0, 0), 0.1, 0.2, 0, 0, 0, 1.0, RGB(255, 255, 255) },
        { 2, RGB(0, 0, 255), 0.1, 0.2, 0, 0, 0, 0.1, RGB(0, 0, 255) },
        // mode 3: near-grey colours (channels within the tolerance, red above 3) shift
        { 3, RGB(100, 102, 104), 0, 0, 0.05, 0, 0, 0.1, RGB(125, 127, 129) },
        { 3, RGB(250, 250, 250), 0, 0, 0.05, 0, 0, 0.1, RGB(255, 255, 255) },
        { 3, RGB(3, 3, 3), 0, 0, 0.05, 0, 0, 0.1, RGB(3, 3, 3) },
        { 3, RGB(100, 120, 100), 0, 0, 0.05, 0, 0, 0.1, RGB(100, 120, 100) },
        { 3, RGB(100, 102, 104), 0, 0, 0.05, 0, 0, -0.5, RGB(0, 0, 0) },
        // other modes keep the colour
        { 0, RGB(1, 2, 3), 0, 1, 1, 1, 1, 1, RGB(1, 2, 3) },
        { 4, RGB(1, 2, 3), 0, 1, 1, 1, 1, 1, RGB(1, 2, 3) },
    };
    for (const Row& r : rows) {
        // the two values between centre and hue tolerance are never read
        EXPECT_EQ(r.out, ColorTransformByMode(r.mode, r.c, r.centre, 77.0, -77.0, r.hueTol,
                                              r.chanTol, r.hueShift, r.satShift, r.lightShift))
            << "mode " << r.mode << " colour " << std::hex << r.c;
    }
}

TEST(ColorHelpers, CloseAndClamp)
{
    // The tolerance is inclusive and the order of the two values does not matter: a difference of
    // 3 passes, 4 fails.
    EXPECT_TRUE(ColorsClose(10, 13, 3));
    EXPECT_TRUE(ColorsClose(13, 10, 3));
    EXPECT_FALSE(ColorsClose(10, 14, 3));
    // The limits come first and the value last.
    EXPECT_EQ(0, ClampInt(0, 255, -5));
    EXPECT_EQ(255, ClampInt(0, 255, 300));
    EXPECT_EQ(17, ClampInt(0, 255, 17));
    EXPECT_DOUBLE_EQ(1.0, ClampDouble(0.0, 1.0, 1.5));
    EXPECT_DOUBLE_EQ(0.0, ClampDouble(0.0, 1.0, -0.1));
    EXPECT_DOUBLE_EQ(0.25, ClampDouble(0.0, 1.0, 0.25));
}
