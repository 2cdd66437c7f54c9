// CExtBitmap: conversion to 32 bpp, colour effects, alpha edits, fills, flipping and
// rotated strips.
#include "ExtBitmap.h"
#include "ExtColor.h"

#include <algorithm>
#include <cmath>

// Edits bitmap pixels in place and builds new bitmaps by fill, gradient or rotation. The colour
// effects narrow the caller's rectangle through ClampArea, then pass a callback to ForEachPixel,
// which hands it each readable pixel by reference and writes the pixel back only when the callback
// returns true. Effects that compare straight colours or change alpha call MakeStraightAlpha
// first. In-place edits finish with OnContentChanged, while methods that create the bitmap afresh
// empty it, attach a new block to m_pBlock, paint it and finish with OnLoad.
template <typename F>
void CExtBitmap::ForEachPixel(const RECT& rc, F f)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            RGBQUAD q{};
            if (GetPixel(x, y, &q) && f(q))
                SetPixel(x, y, &q, true, true, true, true);
        }
}

namespace {

// Tests each channel against a range that starts at clr and extends upwards only, both ends
// included. The tolerance is itself packed as a colour, so each channel has its own. With a
// channel of 100 and a tolerance of 20, values 100 to 120 match and 99 does not; 200 with 100
// stops at 255.
bool InRange(const RGBQUAD& q, COLORREF clr, COLORREF tol)
{
    auto channel = [](int c, int t, int v) { return c <= v && v <= std::min(255, c + t); };
    return channel(GetRValue(clr), GetRValue(tol), q.rgbRed) &&
           channel(GetGValue(clr), GetGValue(tol), q.rgbGreen) &&
           channel(GetBValue(clr), GetBValue(tol), q.rgbBlue);
}

COLORREF ToColor(const RGBQUAD& q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Leaves rgbReserved alone, so a colour effect that goes through here keeps the pixel's alpha.
void FromColor(RGBQUAD& q, COLORREF c)
{
    q.rgbRed = GetRValue(c);
    q.rgbGreen = GetGValue(c);
    q.rgbBlue = GetBValue(c);
}

// Moves v, a fraction from 0 to 1, part of the way towards 1 for a positive factor or towards 0
// for a negative one. From 0.5, a factor of 0.5 gives 0.75 and -0.5 gives 0.25. Factors beyond 1
// or -1 end at the limit through the final clamp.
double EffectsMoveByFactor(double v, double f)
{
    if (f > 0.0)
        v = v + (1.0 - v) * f;
    else if (f < 0.0)
        v = v * (1.0 + f);
    return std::max(0.0, std::min(1.0, v));
}

} // namespace

// Returns true when the bitmap is at 32 bpp on exit. An empty bitmap gives false even with
// bThrowOnError set; the exception is raised only for an unsupported depth or a failed allocation,
// and in both cases the old block stays in place.
bool CExtBitmap::ConvertTo32Bpp(bool bThrowOnError)
{
    if (IsEmpty())
        return false;
    const int bpp = m_pBlock->biBitCount;
    if (bpp == 32) {
        // A 32 bpp block is never reallocated. If its colour masks have the usual layout but the
        // alpha mask differs, only the mask is corrected; with other colour masks the block is
        // accepted as it stands.
        if (ExtDibGetMask(m_pBlock, 0) == 0x00FF0000 && ExtDibGetMask(m_pBlock, 1) == 0x0000FF00 &&
            ExtDibGetMask(m_pBlock, 2) == 0x000000FF && ExtDibGetMask(m_pBlock, 3) != 0xFF000000) {
            ExtDibSetMask(m_pBlock, 3, 0xFF000000);
            OnContentChanged();
        }
        return true;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24) {
        if (bThrowOnError)
            AfxThrowUserException();
        return false;
    }
    const int w = m_pBlock->biWidth, h = m_pBlock->biHeight;
    LPBITMAPINFOHEADER pNew = ExtDibAllocate(w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                             0xFF000000, ExtDibGetFlags(m_pBlock));
    if (pNew == nullptr) {
        if (bThrowOnError)
            AfxThrowUserException();
        return false;
    }
    pNew->biXPelsPerMeter = m_pBlock->biXPelsPerMeter;
    pNew->biYPelsPerMeter = m_pBlock->biYPelsPerMeter;
    // The colour table and the source rows are read from the old block throughout the loop, so the
    // new block may be attached only after the last row.
    const RGBQUAD* table = ExtDibColorTable(m_pBlock);
    for (int row = 0; row < h; ++row) {
        const BYTE* s = ExtDibRow(m_pBlock, row);
        BYTE* d = ExtDibRow(pNew, row);
        for (int x = 0; x < w; ++x, d += 4) {
            RGBQUAD q{};
            switch (bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0, and x
                // = 8 moves on to the next byte.
                q = table[(s[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // Two pixels share a byte, with the even x in the high nibble and the odd x in the
                // low one.
                q = table[(x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4)];
                break;
            case 8:
                q = table[s[x]];
                break;
            case 16:
                // Rows here count in storage order from the bottom, while GetPixel counts y from
                // the top, hence the reversal: with h = 10, row 0 is y = 9. GetPixel also takes
                // care of unpacking the 16-bit channels.
                GetPixel(x, h - 1 - row, &q);
                break;
            case 24:
                q.rgbBlue = s[3 * x];
                q.rgbGreen = s[3 * x + 1];
                q.rgbRed = s[3 * x + 2];
                break;
            }
            d[0] = q.rgbBlue;
            d[1] = q.rgbGreen;
            d[2] = q.rgbRed;
            // Each converted pixel becomes opaque, whatever the source depth.
            d[3] = 0xFF;
        }
    }
    // A 32-bpp image converted from an opaque one is never premultiplied.
    ExtDibSetPremultiplied(pNew, false);
    AttachBlock(pNew);
    OnContentChanged();
    return true;
}

// Without a tint (-1) the pixel becomes plain grey. With one, the grey supplies only the
// lightness, while hue and saturation come from the tint, so the tint's own lightness has no
// effect. Does nothing below 16 bpp, where pixels are palette indices.
void CExtBitmap::ConvertToGrayscale(COLORREF clrTint, const RECT* pArea)
{
    RECT rc;
    if (GetBitsPerPixel() < 16 || !ClampArea(pArea, rc))
        return;
    double tintHue = 0, tintSat = 0, tintLight = 0;
    if (clrTint != COLORREF(-1))
        ColorToHLS(clrTint, &tintHue, &tintSat, &tintLight);
    ForEachPixel(rc, [&](RGBQUAD& q) {
        // Weighted brightness, truncated to an integer: pure red gives 0.30 * 255 = 76.5, stored
        // as 76.
        const int g = (int)std::min(255.0, 0.11 * q.rgbBlue + 0.59 * q.rgbGreen + 0.30 * q.rgbRed);
        if (clrTint == COLORREF(-1)) {
            q.rgbRed = q.rgbGreen = q.rgbBlue = (BYTE)g;
        } else {
            double hh, ss, ll;
            ColorToHLS(RGB(g, g, g), &hh, &ss, &ll);
            FromColor(q, ColorFromHLS(tintHue, ll, tintSat));
        }
        return true;
    });
    OnContentChanged();
}

// Gives pixels the tint's hue and saturation but keeps their own lightness, so shading survives.
// Pixels exactly equal to clrExcluded are left alone; -1 excludes nothing. A true result means the
// area was processed, not that a pixel changed.
bool CExtBitmap::Colorize(COLORREF clrExcluded, COLORREF clrTint, const RECT* pArea)
{
    RECT rc;
    if (GetBitsPerPixel() < 16 || !ClampArea(pArea, rc))
        return false;
    MakeStraightAlpha();
    double tintHue, tintSat, tintLight;
    ColorToHLS(clrTint, &tintHue, &tintSat, &tintLight);
    ForEachPixel(rc, [&](RGBQUAD& q) {
        const COLORREF c = ToColor(q);
        if (clrExcluded != COLORREF(-1) && c == clrExcluded)
            return false;
        double hh, ss, ll;
        ColorToHLS(c, &hh, &ss, &ll);
        FromColor(q, ColorFromHLS(tintHue, ll, tintSat));
        return true;
    });
    OnContentChanged();
    return true;
}

bool CExtBitmap::AdjustHLSInColorRange(COLORREF clr, COLORREF clrTolerance, double lfHue,
                                       double lfLightness, double lfSaturation,
                                       const RECT* pArea)
{
    RECT rc;
    if (GetBitsPerPixel() < 16 || !ClampArea(pArea, rc))
        return false;
    // Zero shifts count as success and return before the alpha conversion, so the bitmap stays
    // untouched and no change is signalled.
    if (lfHue == 0.0 && lfLightness == 0.0 && lfSaturation == 0.0)
        return true;
    MakeStraightAlpha();
    ForEachPixel(rc, [&](RGBQUAD& q) {
        // Returning false here keeps the pixel as it is, so a given clr marks the range that is
        // left out of the shift; -1 shifts the whole area.
        if (clr != COLORREF(-1) && InRange(q, clr, clrTolerance))
            return false;
        FromColor(q, ColorAdjustHLS(ToColor(q), lfHue, lfLightness, lfSaturation));
        return true;
    });
    OnContentChanged();
    return true;
}

// Scales existing alpha towards opaque for a positive factor and towards transparent for a
// negative one. With a factor of 0.5, alpha 100 moves halfway to 255, which is 177.5, and is
// stored as 177.
bool CExtBitmap::AdjustAlpha(double lfFactor, const RECT* pArea)
{
    RECT rc;
    if (GetBitsPerPixel() < 16 || !ClampArea(pArea, rc))
        return false;
    if (lfFactor == 0.0)
        return true;
    MakeStraightAlpha();
    ForEachPixel(rc, [&](RGBQUAD& q) {
        // Fully transparent pixels stay so even for a positive factor; otherwise a brightening
        // pass would make hidden background colours show up.
        if (q.rgbReserved == 0)
            return false;
        const double a = EffectsMoveByFactor(q.rgbReserved / 255.0, lfFactor);
        const BYTE na = (BYTE)(int)(a * 255.0);
        if (na == q.rgbReserved)
            return false;
        q.rgbReserved = na;
        return true;
    });
    OnContentChanged();
    return true;
}

// Only the alpha of matching pixels is replaced; their colour is written back unchanged. Requires
// 32 bpp and returns silently otherwise.
void CExtBitmap::ReplaceColorRange(COLORREF clr, COLORREF clrTolerance, BYTE nAlpha,
                                   const RECT* pArea)
{
    RECT rc;
    if (GetBitsPerPixel() != 32 || !ClampArea(pArea, rc))
        return;
    MakeStraightAlpha();
    ForEachPixel(rc, [&](RGBQUAD& q) {
        if (!InRange(q, clr, clrTolerance))
            return false;
        q.rgbReserved = nAlpha;
        return true;
    });
    OnContentChanged();
}

void CExtBitmap::SetAlphaByColors(const RECT* pArea, BYTE nAlpha, COLORREF clrTransparent,
                                  COLORREF clrOpaque)
{
    RECT rc;
    if (GetBitsPerPixel() != 32 || !ClampArea(pArea, rc))
        return;
    // Needed before the comparison and the alpha-only write: premultiplied colours would not match
    // the given ones, and would stay scaled by the old alpha once a new one is stored.
    MakeStraightAlpha();
    const bool all = clrTransparent == COLORREF(-1) && clrOpaque == COLORREF(-1);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            RGBQUAD q{};
            if (!GetPixel(x, y, &q))
                continue;
            // Pixels that match neither colour still receive nAlpha, so the whole area is
            // rewritten. If both colours are the same, clrTransparent wins because it is tested
            // first.
            BYTE a = nAlpha;
            if (!all) {
                const COLORREF c = ToColor(q);
                if (c == clrTransparent)
                    a = 0;
                else if (c == clrOpaque)
                    a = 255;
            }
            q.rgbReserved = a;
            // Only the alpha flag is set, so the stored colour channels are not touched.
            SetPixel(x, y, &q, false, false, false, true);
        }
    OnContentChanged();
}

// Splits the frame into four strips, with the corners belonging to the top and bottom ones. For an
// outer rectangle of 100 by 50 at the origin and margins of 5, the top covers rows 0 to 4, the
// bottom rows 45 to 49, and the sides rows 5 to 44.
void CExtBitmap::SetAlphaByColorsInFrame(const RECT& rcOuter, const RECT& rcMargins, BYTE nAlpha,
                                         COLORREF clrTransparent, COLORREF clrOpaque)
{
    const RECT top{rcOuter.left, rcOuter.top, rcOuter.right, rcOuter.top + rcMargins.top};
    const RECT bottom{rcOuter.left, rcOuter.bottom - rcMargins.bottom, rcOuter.right,
                      rcOuter.bottom};
    const RECT left{rcOuter.left, top.bottom, rcOuter.left + rcMargins.left, bottom.top};
    const RECT right{rcOuter.right - rcMargins.right, top.bottom, rcOuter.right, bottom.top};
    // A zero margin yields an empty strip, which is dropped here rather than passed on as an area.
    for (const RECT* r : {&top, &bottom, &left, &right})
        if (r->left < r->right && r->top < r->bottom)
            SetAlphaByColors(r, nAlpha, clrTransparent, clrOpaque);
}

// Mode 1 shifts pixels within a hue window, mode 2 turns those pixels grey, and mode 3 brightens
// or darkens near-grey pixels. Other non-zero modes leave the colours as they are. Mode 0 or three
// zero shifts succeed at once, even on an empty bitmap.
bool CExtBitmap::ApplyColorTransform(int nMode, double lfCentre, double lfUnused1,
                                     double lfUnused2, double lfHueTolerance,
                                     double lfChannelTolerance, double lfHueShift,
                                     double lfSaturationShift, double lfLightnessShift,
                                     const RECT* pArea)
{
    if ((lfHueShift == 0.0 && lfSaturationShift == 0.0 && lfLightnessShift == 0.0) || nMode == 0)
        return true;
    RECT rc;
    if (GetBitsPerPixel() < 16 || !ClampArea(pArea, rc))
        return false;
    MakeStraightAlpha();
    // Results go into a copy made after the alpha conversion, so the copy starts from straight
    // alpha too. If copying fails, the method stops before a colour has changed.
    CExtBitmap copy(*this);
    if (copy.IsEmpty())
        return false;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            RGBQUAD q{};
            if (!GetPixel(x, y, &q))
                continue;
            const COLORREF c = ToColor(q);
            COLORREF n = c;
            if (nMode == 1 || nMode == 2) {
                double hh, ss, ll;
                ColorToHLS(c, &hh, &ss, &ll);
                // Both ends of the window are exclusive, so a zero hue tolerance matches no pixel.
                if (lfCentre - lfHueTolerance < hh && hh < lfCentre + lfHueTolerance) {
                    if (nMode == 1) {
                        n = ColorShiftHLS(c, lfHueShift, lfLightnessShift, lfSaturationShift);
                    } else {
                        // Plain channel average plus the lightness shift: (90, 120, 150) averages
                        // 120, and a shift of -0.5 adds -127, which is clamped to 0. Hue and
                        // saturation shifts play no part here.
                        int g = (q.rgbRed + q.rgbGreen + q.rgbBlue) / 3 +
                                (int)(255.0 * lfLightnessShift);
                        g = std::max(0, std::min(255, g));
                        n = RGB(g, g, g);
                    }
                }
            } else if (nMode == 3) {
                const int w = (int)(255.0 * lfChannelTolerance);
                const int s = (int)(255.0 * lfLightnessShift);
                const int r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue;
                // A pixel counts as near-grey when its channels differ pairwise by at most w; the
                // test on red leaves out almost black ones. With a tolerance of 0.1, w is 25, so
                // (100, 110, 120) passes, and a lightness shift of 0.5 adds 127 to give (227, 237,
                // 247).
                if (std::abs(r - g) <= w && std::abs(g - b) <= w && std::abs(b - r) <= w && r > 3)
                    n = RGB(std::max(0, std::min(255, r + s)), std::max(0, std::min(255, g + s)),
                            std::max(0, std::min(255, b + s)));
            }
            FromColor(q, n);
            copy.SetPixel(x, y, &q, true, true, true, true);
        }
    (void)lfUnused1;
    (void)lfUnused2;
    AssignFromBitmap(copy, false);
    OnContentChanged();
    return !IsEmpty();
}

// Overwrites colour and alpha without blending. A null area is how CreateFilled asks for the whole
// bitmap.
void CExtBitmap::FillArea(COLORREF clr, const RECT* pArea, BYTE nAlpha)
{
    RECT rc;
    if (!ClampArea(pArea, rc))
        return;
    RGBQUAD q{};
    FromColor(q, clr);
    q.rgbReserved = nAlpha;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            SetPixel(x, y, &q, true, true, true, true);
    OnContentChanged();
}

// Paints the gradient as solid bands through FillArea. A vertical gradient starts with clrFrom at
// the bottom and runs upwards; a horizontal one runs from left to right.
void CExtBitmap::FillGradientArea(COLORREF clrFrom, COLORREF clrTo, bool bVertical,
                                  const RECT* pArea, int nSteps, BYTE nAlphaFrom, BYTE nAlphaTo)
{
    RECT rc;
    if (nSteps <= 0 || IsEmpty() || !ClampArea(pArea, rc))
        return;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    int n = std::min(nSteps, 256);
    // There can't be more bands than rows or columns, so each band has at least one line to paint.
    n = std::min(n, bVertical ? height : width);
    if (n < 1)
        return;
    int prevEdge = bVertical ? rc.bottom : rc.left;
    for (int i = 0; i < n; ++i) {
        // Integer interpolation with weights n - i and i: going from 0 to 200 in 4 steps gives 0,
        // 50, 100 and 150.
        auto mix = [&](int a, int b) { return ((n - i) * a + i * b) / n; };
        const COLORREF c = RGB(mix(GetRValue(clrFrom), GetRValue(clrTo)),
                               mix(GetGValue(clrFrom), GetGValue(clrTo)),
                               mix(GetBValue(clrFrom), GetBValue(clrTo)));
        const BYTE a = (BYTE)mix(nAlphaFrom, nAlphaTo);
        RECT band = rc;
        if (bVertical) {
            band.bottom = prevEdge;
            // Each band starts at the previous edge, so there are no gaps or overlaps. The extra 1
            // gives the first band a row, since MulDiv returns 0 for i = 0, and the last band runs
            // to the area's edge to absorb rounding.
            band.top = (i == n - 1) ? rc.top : rc.bottom - ::MulDiv(i, height, n) - 1;
            prevEdge = band.top;
        } else {
            band.left = prevEdge;
            band.right = (i == n - 1) ? rc.right : rc.left + ::MulDiv(i, width, n) + 1;
            prevEdge = band.right;
        }
        if (band.left < band.right && band.top < band.bottom)
            FillArea(c, &band, a);
    }
}

bool CExtBitmap::CreateFilled(COLORREF clr, SIZE size, BYTE nAlpha, bool bThrowOnError)
{
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    // An invalid size returns before this point and keeps the old contents; a failed allocation
    // after it leaves the bitmap empty.
    Empty();
    LPBITMAPINFOHEADER p = ExtDibAllocate(size.cx, size.cy, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0xFF000000, 0);
    if (p == nullptr) {
        if (bThrowOnError)
            AfxThrowUserException();
        return false;
    }
    m_pBlock = p;
    FillArea(clr, nullptr, nAlpha);
    OnLoad();
    return true;
}

bool CExtBitmap::CreateGradient(COLORREF clrFrom, COLORREF clrTo, bool bVertical, SIZE size,
                                int nSteps, BYTE nAlphaFrom, BYTE nAlphaTo, bool bThrowOnError)
{
    if (size.cx <= 0 || size.cy <= 0 || nSteps == 0)
        return false;
    Empty();
    LPBITMAPINFOHEADER p = ExtDibAllocate(size.cx, size.cy, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0xFF000000, 0);
    if (p == nullptr) {
        if (bThrowOnError)
            AfxThrowUserException();
        return false;
    }
    // The block must be attached before painting, because FillGradientArea works on m_pBlock and
    // returns early on an empty bitmap.
    m_pBlock = p;
    FillGradientArea(clrFrom, clrTo, bVertical, nullptr, std::min(nSteps, 256), nAlphaFrom,
                     nAlphaTo);
    OnLoad();
    return true;
}

// Mirrors the area by swapping pixel pairs, alpha included, so no second bitmap is needed. Setting
// both flags equals a 180 degree turn of the area; setting neither returns false.
bool CExtBitmap::Flip(bool bHorizontal, bool bVertical, const RECT* pArea)
{
    RECT rc;
    if (IsEmpty() || (!bHorizontal && !bVertical) || !ClampArea(pArea, rc))
        return false;
    auto swapPixels = [&](int x1, int y1, int x2, int y2) {
        RGBQUAD a{}, b{};
        if (GetPixel(x1, y1, &a) && GetPixel(x2, y2, &b)) {
            SetPixel(x1, y1, &b, true, true, true, true);
            SetPixel(x2, y2, &a, true, true, true, true);
        }
    };
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Stops at half the width, as going further would swap the pairs back. With an odd width of 5,
    // i runs over 0 and 1 and the middle column stays.
    if (bHorizontal)
        for (int i = 0; i < w / 2; ++i)
            for (int y = rc.top; y < rc.bottom; ++y)
                swapPixels(rc.left + i, y, rc.right - 1 - i, y);
    if (bVertical)
        for (int i = 0; i < h / 2; ++i)
            for (int x = rc.left; x < rc.right; ++x)
                swapPixels(x, rc.top + i, x, rc.bottom - 1 - i);
    OnContentChanged();
    return true;
}

// Rotates each of nCount cells clockwise by a multiple of 90 degrees, and can also turn a row of
// cells into a column or the reverse. Arguments are checked before Empty, so a refused call keeps
// the old contents.
bool CExtBitmap::CreateRotatedStrip(const CExtBitmap& source, int nAngle, int nCount,
                                    int nCellWidth, int nCellHeight, bool bSourceHorizontal,
                                    bool bTargetHorizontal)
{
    // Emptying this object would destroy the source if they were the same, so the work is redone
    // from a temporary copy, whose different address ends the recursion after one step.
    if (this == &source) {
        CExtBitmap copy(source);
        return CreateRotatedStrip(copy, nAngle, nCount, nCellWidth, nCellHeight,
                                  bSourceHorizontal, bTargetHorizontal);
    }
    if (source.IsEmpty() || source.GetBitsPerPixel() < 16 || nCount < 1 || nCellWidth < 1 ||
        nCellHeight < 1)
        return false;
    if (nAngle != 0 && nAngle != 90 && nAngle != 180 && nAngle != 270 && nAngle != 360)
        return false;
    Empty();
    const bool swap = nAngle == 90 || nAngle == 270;
    // Quarter turns exchange the cell's width and height, so w2 and h2 are the target cell's
    // dimensions.
    const int w2 = swap ? nCellHeight : nCellWidth, h2 = swap ? nCellWidth : nCellHeight;
    const BITMAPINFOHEADER* s = source.m_pBlock;
    // Depth, masks and flags are taken from the source, so pixels keep the same format and alpha
    // convention.
    LPBITMAPINFOHEADER p = ExtDibAllocate(bTargetHorizontal ? nCount * w2 : w2,
                                          bTargetHorizontal ? h2 : nCount * h2, s->biBitCount,
                                          ExtDibGetMask(s, 0), ExtDibGetMask(s, 1),
                                          ExtDibGetMask(s, 2), ExtDibGetMask(s, 3),
                                          ExtDibGetFlags(s));
    if (p == nullptr)
        return false;
    m_pBlock = p;
    for (int k = 0; k < nCount; ++k) {
        const int sx0 = bSourceHorizontal ? k * nCellWidth : 0;
        const int sy0 = bSourceHorizontal ? 0 : k * nCellHeight;
        const int tx0 = bTargetHorizontal ? k * w2 : 0;
        const int ty0 = bTargetHorizontal ? 0 : k * h2;
        for (int y = 0; y < nCellHeight; ++y)
            for (int x = 0; x < nCellWidth; ++x) {
                RGBQUAD q{};
                // A source pixel that can't be read is skipped, and its target pixel keeps what
                // the allocation gave it.
                if (!source.GetPixel(sx0 + x, sy0 + y, &q))
                    continue;
                int tx = x, ty = y;
                switch (nAngle) {
                case 90:
                    // For a cell 4 wide and 3 high, w2 is 3, so the top-left pixel (0, 0) lands at
                    // (2, 0), the top right.
                    tx = w2 - 1 - y;
                    ty = x;
                    break;
                case 180:
                    tx = w2 - 1 - x;
                    ty = h2 - 1 - y;
                    break;
                case 270:
                    // In the same 4 by 3 cell, h2 is 4 and (0, 0) lands at (0, 3), the bottom
                    // left.
                    tx = y;
                    ty = h2 - 1 - x;
                    break;
                default:
                    break;
                }
                SetPixel(tx0 + tx, ty0 + ty, &q, true, true, true, true);
            }
    }
    OnLoad();
    return true;
}
