/*
 * Converts single colours between RGB and hue, lightness and saturation, and builds adjusting,
 * shifting and blending on top. The HLS operations share one path: ColorToHLS splits the colour,
 * the three parts are changed and held within 0 to 1, and ColorFromHLS joins them again. The
 * functions keep no state. Argument order needs care, since ColorToHLS delivers saturation before
 * lightness while ColorFromHLS takes lightness first.
 */
#include "ExtColor.h"

#include <cstdlib>

namespace {

// Truncates and keeps the low eight bits, so 254.9 becomes 254 and 256.0 wraps to 0. Callers must
// stay within 0 to 255.
BYTE LowByte(double v)
{
    return static_cast<BYTE>(static_cast<int>(v) & 0xFF);
}

// Gives one channel at hue position t on a circle of length 1: rising from m1 to m2 in the first
// sixth, flat at m2 until one half, falling until two thirds, then flat at m1. The wrap adds or
// subtracts 1 once, enough for a hue in 0 to 1 moved by a third.
double HueChannel(double m1, double m2, double t)
{
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (6.0 * t < 1.0)
        return m1 + (m2 - m1) * 6.0 * t;
    if (2.0 * t < 1.0)
        return m2;
    if (3.0 * t < 2.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - t) * 6.0;
    return m1;
}

// The same curve in degrees and single precision, with its corners at 60, 180 and 240. It too
// wraps just once.
float HueChannelDegrees(float m1, float m2, float t)
{
    if (t > 360.0f)
        t -= 360.0f;
    if (t < 0.0f)
        t += 360.0f;
    if (t < 60.0f)
        return m1 + (m2 - m1) * t / 60.0f;
    if (t < 180.0f)
        return m2;
    if (t < 240.0f)
        return m1 + (m2 - m1) * (240.0f - t) / 60.0f;
    return m1;
}

// A positive factor covers that share of the way to 1, a negative one that share of the way to 0:
// 0.5 becomes 0.75 with 0.5 and 0.25 with -0.5.
double ColorMoveByFactor(double v, double f)
{
    if (f > 0.0)
        v = v + (1.0 - v) * f;
    else if (f < 0.0)
        v = v * (1.0 + f);
    return ClampDouble(0.0, 1.0, v);
}

} // namespace

double ClampDouble(double low, double high, double value)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

int ClampInt(int low, int high, int value)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

bool ColorsClose(int a, int b, int tolerance)
{
    return std::abs(a - b) <= tolerance;
}

void ColorToHLS(COLORREF clr, double* pHue, double* pSaturation, double* pLightness)
{
    const double r = GetRValue(clr) / 255.0;
    const double g = GetGValue(clr) / 255.0;
    const double b = GetBValue(clr) / 255.0;
    double mx = r, mn = r;
    if (g > mx) mx = g;
    if (b > mx) mx = b;
    if (g < mn) mn = g;
    if (b < mn) mn = b;
    const double l = (mx + mn) / 2.0;
    double h = 0.0, s = 0.0;
    // For a grey the divisor d would be 0, so hue and saturation stay 0.
    if (mx != mn) {
        const double d = mx - mn;
        s = (l < 0.5) ? d / (mx + mn) : d / (2.0 - mx - mn);
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        // The sixths of the circle are scaled to 0 to 1. Magenta gives (0 - 1) / 1 = -1, then
        // -1/6, and the added 1 makes it 5/6.
        h /= 6.0;
        if (h < 0.0)
            h += 1.0;
    }
    if (pHue != nullptr)
        *pHue = h;
    if (pSaturation != nullptr)
        *pSaturation = s;
    if (pLightness != nullptr)
        *pLightness = l;
}

COLORREF ColorFromHLS(double hue, double lightness, double saturation)
{
    if (saturation == 0.0) {
        const BYTE v = LowByte(lightness * 255.0);
        return RGB(v, v, v);
    }
    // m2 is the highest and m1 the lowest channel value. Pure red, with hue 0, lightness 0.5 and
    // saturation 1, gives m2 = 1 and m1 = 0.
    const double m2 = (lightness <= 0.5) ? lightness * (1.0 + saturation)
                                         : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    const BYTE r = LowByte(HueChannel(m1, m2, hue + 1.0 / 3.0) * 255.0);
    const BYTE g = LowByte(HueChannel(m1, m2, hue) * 255.0);
    const BYTE b = LowByte(HueChannel(m1, m2, hue - 1.0 / 3.0) * 255.0);
    return RGB(r, g, b);
}

COLORREF ColorFromHLSDegrees(double hueDegrees, double lightness, double saturation)
{
    const float h = static_cast<float>(hueDegrees);
    const float l = static_cast<float>(lightness);
    const float s = static_cast<float>(saturation);
    if (s == 0.0f) {
        const BYTE v = LowByte(l * 255.0f);
        return RGB(v, v, v);
    }
    const float m2 = (l <= 0.5f) ? l * s + l : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    const BYTE r = LowByte(HueChannelDegrees(m1, m2, h + 120.0f) * 255.0f);
    const BYTE g = LowByte(HueChannelDegrees(m1, m2, h) * 255.0f);
    const BYTE b = LowByte(HueChannelDegrees(m1, m2, h - 120.0f) * 255.0f);
    return RGB(r, g, b);
}

COLORREF ColorAdjustHLS(COLORREF clr, double hueFactor, double lightnessFactor,
                        double saturationFactor)
{
    double h = 0.0, s = 0.0, l = 0.0;
    ColorToHLS(clr, &h, &s, &l);
    h = ColorMoveByFactor(h, hueFactor);
    l = ColorMoveByFactor(l, lightnessFactor);
    s = ColorMoveByFactor(s, saturationFactor);
    return ColorFromHLS(h, l, s);
}

COLORREF ColorShiftHLS(COLORREF clr, double hueDelta, double lightnessDelta,
                       double saturationDelta)
{
    double h = 0.0, s = 0.0, l = 0.0;
    ColorToHLS(clr, &h, &s, &l);
    // The hue is clamped, not wrapped, so 0.9 plus 0.2 ends at 1.0 and not at 0.1.
    h = ClampDouble(0.0, 1.0, h + hueDelta);
    l = ClampDouble(0.0, 1.0, l + lightnessDelta);
    s = ClampDouble(0.0, 1.0, s + saturationDelta);
    return ColorFromHLS(h, l, s);
}

// Weight 255 gives a and weight 0 gives b. The division truncates, and the clamp catches weights
// outside that range.
COLORREF ColorBlendByAlpha(COLORREF a, COLORREF b, int weight)
{
    auto mix = [weight](int ca, int cb) {
        return static_cast<BYTE>(ClampInt(0, 255, (weight * ca + (255 - weight) * cb) / 255));
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Adding d / 2 rounds to nearest: weight 50 of 255 over 0 gives 12800 / 100 = 128. From 100 on the
// scale is thousandths, so weight 100 gives 26 there. Nothing is clamped, so the weight must stay
// within 0 to 1000.
COLORREF ColorBlendByPercent(COLORREF a, COLORREF b, int weight)
{
    const int d = (weight < 100) ? 100 : 1000;
    auto mix = [weight, d](int ca, int cb) {
        return static_cast<BYTE>((weight * ca + (d - weight) * cb + d / 2) / d);
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

COLORREF ColorInvert(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

COLORREF ColorTransformByMode(int mode, COLORREF clr, double centre, double /*unused1*/,
                              double /*unused2*/, double hueTolerance, double channelTolerance,
                              double hueShift, double saturationShift, double lightnessShift)
{
    clr &= 0x00FFFFFF;
    switch (mode) {
    case 1:
    case 2: {
        double h = 0.0, s = 0.0, l = 0.0;
        ColorToHLS(clr, &h, &s, &l);
        // The window excludes its ends and doesn't wrap: centre 0.0 with tolerance 0.1 misses hue
        // 0.95.
        if (!(h > centre - hueTolerance && h < centre + hueTolerance))
            return clr;
        if (mode == 1)
            return ColorShiftHLS(clr, hueShift, lightnessShift, saturationShift);
        // The plain mean plus the shift: 100, 150 and 200 with shift 0.1 give 150 + 25 = 175.
        const int grey = (GetRValue(clr) + GetGValue(clr) + GetBValue(clr)) / 3
                         + static_cast<int>(255.0 * lightnessShift);
        const BYTE v = static_cast<BYTE>(ClampInt(0, 255, grey));
        return RGB(v, v, v);
    }
    case 3: {
        const int w = static_cast<int>(255.0 * channelTolerance);
        const int shift = static_cast<int>(255.0 * lightnessShift);
        const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
        // The three differences must lie within the tolerance, and a red of 3 or less keeps
        // near-black unchanged.
        if (std::abs(r - g) <= w && std::abs(g - b) <= w && std::abs(r - b) <= w && r > 3)
            return RGB(ClampInt(0, 255, r + shift), ClampInt(0, 255, g + shift),
                       ClampInt(0, 255, b + shift));
        return clr;
    }
    default:
        return clr;
    }
}
