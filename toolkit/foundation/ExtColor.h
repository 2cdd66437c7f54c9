// Colour helpers on single COLORREF values: RGB <-> hue/lightness/saturation, HLS
// adjustments, blending, inversion and the one-colour form of the skin transforms.
#pragma once

#include <windows.h>

// Note the order: delivers hue, saturation, lightness (each in [0, 1]).
void ColorToHLS(COLORREF clr, double* pHue, double* pSaturation, double* pLightness);
// Takes hue, lightness, saturation.
COLORREF ColorFromHLS(double hue, double lightness, double saturation);
COLORREF ColorFromHLSDegrees(double hueDegrees, double lightness, double saturation);
COLORREF ColorAdjustHLS(COLORREF clr, double hueFactor, double lightnessFactor,
                        double saturationFactor);
COLORREF ColorShiftHLS(COLORREF clr, double hueDelta, double lightnessDelta,
                       double saturationDelta);
COLORREF ColorBlendByAlpha(COLORREF a, COLORREF b, int weight);
// weight 0..99: per cent of a; 100 and above: per mille of a.
COLORREF ColorBlendByPercent(COLORREF a, COLORREF b, int weight);
COLORREF ColorInvert(COLORREF clr);
// Modes 1 (hue window shift), 2 (hue window to grey) and 3 (near-grey brightening).
COLORREF ColorTransformByMode(int mode, COLORREF clr, double centre, double unused1,
                              double unused2, double hueTolerance, double channelTolerance,
                              double hueShift, double saturationShift, double lightnessShift);
bool ColorsClose(int a, int b, int tolerance);
double ClampDouble(double low, double high, double value);
int ClampInt(int low, int high, int value);
