// The shared painting functions.
#include "ExtPaintShared.h"

#include "ExtCmdIcon.h"
#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Signature of the GradientFill entry point, which is called through a pointer the holder keeps
// rather than linked directly.
typedef BOOL(WINAPI* PFN_GRADIENT_FILL)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// Picks the handle to ask for attributes. A CDC can draw to one DC and take its attributes from
// another, so queries go to the attribute DC, and to the output DC only when none is set.
HDC AttribDC(CDC& dc)
{
    return dc.m_hAttribDC != nullptr ? dc.m_hAttribDC : dc.m_hDC;
}

// Colour depth of a DC: displays (and memory DCs of the display) answer the screen's
// depth, other devices their own.
int ColorDepthOf(CDC& dc)
{
    const HDC hDC = AttribDC(dc);
    // A null DC is answered with the screen's depth too, so callers need no check of their own.
    if (hDC == nullptr || ::GetDeviceCaps(hDC, TECHNOLOGY) == DT_RASDISPLAY)
        return GetScreenColorDepth();
    // Depth is bits per pixel times planes: a device with 1 bit on each of 4 planes counts as 4
    // bits.
    return ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
}

// A solid fill that leaves the DC's background colour as it was.
void SharedFillSolid(HDC hDC, int x, int y, int cx, int cy, COLORREF clr)
{
    // Empty and negative sizes draw nothing. The frame helpers rely on this, because they pass
    // widths such as cx - 2 that drop to zero or below for tiny rectangles.
    if (cx <= 0 || cy <= 0)
        return;
    // An opaque ExtTextOut with no text paints the rectangle in the background colour, so no brush
    // has to be created. The old colour is put back afterwards because the DC belongs to the
    // caller.
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    RECT rc = {x, y, x + cx, y + cy};
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// Paints one band of a stepped gradient. Other displays take the solid fill, which creates no GDI
// object for each band.
void FillBand(HDC hDC, const RECT& rc, COLORREF clr, bool bPalette)
{
    if (!bPalette) {
        SharedFillSolid(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, clr);
        return;
    }
    // Palette displays: a brush, so that the system may dither.
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    // Without a brush this band is left unpainted, and the caller carries on with the next one.
    if (hBrush == nullptr)
        return;
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// One channel of step i out of steps, in integer arithmetic. Step 0 gives exactly a, and b itself
// is not reached while i stays below steps: from 0 to 255 in 4 steps the values are 0, 63, 127 and
// 191. steps must not be zero.
BYTE Mix(int a, int b, int i, int steps)
{
    return static_cast<BYTE>(((steps - i) * a + i * b) / steps);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Gradients
// ---------------------------------------------------------------------------------------

void FillGradientRect(CDC& dc, const RECT& rc, COLORREF clrA, COLORREF clrB, bool bVertical,
                      UINT nMaxSteps)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    // The system's own gradient is used only when the holder has both the flag bit and the entry
    // point. It ignores nMaxSteps, which matters only to the bands further down.
    if (g_PaintManagerHolder.IsOsFlag1(0x20) && g_PaintManagerHolder.m_pfnGradientFill != nullptr) {
        // The first vertex is the top left one. A vertical gradient has clrA at the bottom, so the
        // colours change places here to match the direction the bands take.
        const COLORREF clrFirst = bVertical ? clrB : clrA;
        const COLORREF clrSecond = bVertical ? clrA : clrB;
        TRIVERTEX vert[2] = {};
        vert[0].x = rc.left;
        vert[0].y = rc.top;
        // TRIVERTEX channels are 16 bits wide with the intensity in the high byte, so 0xFF becomes
        // 0xFF00.
        vert[0].Red = static_cast<COLOR16>(GetRValue(clrFirst) << 8);
        vert[0].Green = static_cast<COLOR16>(GetGValue(clrFirst) << 8);
        vert[0].Blue = static_cast<COLOR16>(GetBValue(clrFirst) << 8);
        vert[1].x = rc.right;
        vert[1].y = rc.bottom;
        vert[1].Red = static_cast<COLOR16>(GetRValue(clrSecond) << 8);
        vert[1].Green = static_cast<COLOR16>(GetGValue(clrSecond) << 8);
        vert[1].Blue = static_cast<COLOR16>(GetBValue(clrSecond) << 8);
        // The one rectangle is given by the indexes of its two corner vertices in vert.
        GRADIENT_RECT gr = {0, 1};
        reinterpret_cast<PFN_GRADIENT_FILL>(g_PaintManagerHolder.m_pfnGradientFill)(
            hDC, vert, 2, &gr, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        return;
    }

    // Bands.
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    const int nExtent = bVertical ? nHeight : nWidth;
    // There are never more steps than pixels along the gradient, so each band can be at least one
    // pixel deep. The cast to unsigned is sound because nExtent is known to be positive here.
    int nSteps = static_cast<int>(std::min<UINT>(nMaxSteps, static_cast<UINT>(nExtent)));
    const bool bPalette = ColorDepthOf(dc) <= 8;
    // Palette displays get bands of at least 4 pixels, which leaves room for dithering. With 100
    // pixels and 64 steps, 100 / 64 is 1, so the count falls to 25. An extent below 4 gives no
    // steps and nothing is drawn.
    if (bPalette && nSteps > 0 && nExtent / nSteps < 4)
        nSteps = nExtent / 4;
    if (nSteps <= 0)
        return;
    // The edge where the next band begins. It starts at the clrA side, which is the left or the
    // bottom, and moves to the far edge of each band, so that neighbouring bands meet without a
    // gap or an overlap.
    int nNear = bVertical ? rc.bottom : rc.left;
    for (int i = 0; i < nSteps; ++i) {
        const COLORREF clr = RGB(Mix(GetRValue(clrA), GetRValue(clrB), i, nSteps),
                                 Mix(GetGValue(clrA), GetGValue(clrB), i, nSteps),
                                 Mix(GetBValue(clrA), GetBValue(clrB), i, nSteps));
        // The last band runs to the edge of the rectangle itself, so rounding in MulDiv cannot
        // leave an unpainted rest.
        const bool bLast = i == nSteps - 1;
        RECT rcBand = rc;
        if (!bVertical) {
            // The far edge comes from the whole width each time instead of adding up a rounded
            // band size, so errors do not build up. With 100 steps on 100 pixels, step i ends at
            // left + i + 1 and each band is one pixel wide.
            const int nFar = bLast ? rc.right : rc.left + ::MulDiv(i, nWidth, nSteps) + 1;
            if (nFar < nNear)
                break;
            rcBand.left = nNear;
            rcBand.right = nFar;
            nNear = nFar;
        } else {
            // The same reckoning measured upwards from the bottom, so here the far edge is the
            // smaller coordinate.
            const int nFar = bLast ? rc.top : rc.bottom - ::MulDiv(i, nHeight, nSteps) - 1;
            if (nFar > nNear)
                break;
            rcBand.top = nFar;
            rcBand.bottom = nNear;
            nNear = nFar;
        }
        FillBand(hDC, rcBand, clr, bPalette);
    }
}

// Joins two gradients at a split point. clr2 is the colour both parts have at the seam, clr1 lies
// at the left or top end and clr3 at the right or bottom end.
void FillTwoPartGradient(CDC& dc, const RECT& rc, COLORREF clr1, COLORREF clr2, COLORREF clr3,
                         bool bVertical, int nNumerator, int nDenominator, UINT nMaxSteps)
{
    // A zero denominator has no split point, so nothing is drawn at all.
    if (nDenominator == 0)
        return;
    RECT rcFirst = rc, rcSecond = rc;
    if (!bVertical) {
        // The split is a share of the extent: for a width of 90 and 1/3 it lies 30 pixels from the
        // left. The first part ends where the second begins, since the right edge is exclusive.
        const int nSplit = rc.left + ::MulDiv(rc.right - rc.left, nNumerator, nDenominator);
        rcFirst.right = nSplit;
        rcSecond.left = nSplit;
        FillGradientRect(dc, rcFirst, clr1, clr2, false, nMaxSteps);
        FillGradientRect(dc, rcSecond, clr2, clr3, false, nMaxSteps);
    } else {
        const int nSplit = rc.top + ::MulDiv(rc.bottom - rc.top, nNumerator, nDenominator);
        rcFirst.bottom = nSplit;
        rcSecond.top = nSplit;
        // A vertical gradient has its first colour at the bottom.
        FillGradientRect(dc, rcFirst, clr2, clr1, true, nMaxSteps);
        FillGradientRect(dc, rcSecond, clr3, clr2, true, nMaxSteps);
    }
}

// ---------------------------------------------------------------------------------------
// Lines, frames and marks
// ---------------------------------------------------------------------------------------

void DrawDottedLineHorz(CDC& dc, int xFrom, int xTo, int y, COLORREF clr)
{
    const HDC hDC = dc.GetSafeHdc();
    // The start is rounded up to an even coordinate, so dots of separate lines fall on the same
    // grid wherever the lines begin. From 5 to 10 the dots are at 6 and 8; xTo itself is excluded.
    for (int x = xFrom + (xFrom & 1); x < xTo; x += 2)
        ::SetPixelV(hDC, x, y, clr);
}

void DrawDottedLineVert(CDC& dc, int x, int yFrom, int yTo, COLORREF clr)
{
    const HDC hDC = dc.GetSafeHdc();
    // Rows are rounded up to even numbers just like the columns of the horizontal line, so
    // crossing dotted lines share one grid.
    for (int y = yFrom + (yFrom & 1); y < yTo; y += 2)
        ::SetPixelV(hDC, x, y, clr);
}

void Draw3dRectNoCorners(CDC& dc, int x, int y, int cx, int cy, COLORREF clrTopLeft,
                         COLORREF clrBottomRight)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    // The sides begin one pixel in and are two pixels shorter than the rectangle, which leaves the
    // four corner pixels as they were. A side whose length drops to zero or less is skipped by the
    // fill.
    SharedFillSolid(hDC, x + 1, y, cx - 2, 1, clrTopLeft);
    SharedFillSolid(hDC, x, y + 1, 1, cy - 2, clrTopLeft);
    SharedFillSolid(hDC, x + cx - 1, y + 1, 1, cy - 2, clrBottomRight);
    SharedFillSolid(hDC, x + 1, y + cy - 1, cx - 2, 1, clrBottomRight);
}

void Draw3dRectNoCorners(CDC& dc, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRectNoCorners(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, clrTopLeft,
                        clrBottomRight);
}

// Paints from back to front: the outer rectangle, the inner one on top of it, then a one-pixel
// stripe along one inner edge. Changing the order would cover the later layers.
void FillRectWithEdgeStripe(CDC& dc, const RECT& rcOuter, const RECT& rcInner, int nEdge,
                            bool bOuterOnly, COLORREF clrOuter, COLORREF clrInner,
                            COLORREF clrStripe)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    SharedFillSolid(hDC, rcOuter.left, rcOuter.top, rcOuter.right - rcOuter.left,
              rcOuter.bottom - rcOuter.top, clrOuter);
    // The inner rectangle and the stripe colour are not used in this mode.
    if (bOuterOnly)
        return;
    const int cx = rcInner.right - rcInner.left;
    const int cy = rcInner.bottom - rcInner.top;
    SharedFillSolid(hDC, rcInner.left, rcInner.top, cx, cy, clrInner);
    // The stripe lies inside rcInner, so it does not widen the painted area. A value that is none
    // of the four edges gives no stripe.
    switch (nEdge) {
    case __EXT_STRIPE_TOP:
        SharedFillSolid(hDC, rcInner.left, rcInner.top, cx, 1, clrStripe);
        break;
    case __EXT_STRIPE_BOTTOM:
        SharedFillSolid(hDC, rcInner.left, rcInner.bottom - 1, cx, 1, clrStripe);
        break;
    case __EXT_STRIPE_LEFT:
        SharedFillSolid(hDC, rcInner.left, rcInner.top, 1, cy, clrStripe);
        break;
    case __EXT_STRIPE_RIGHT:
        SharedFillSolid(hDC, rcInner.right - 1, rcInner.top, 1, cy, clrStripe);
        break;
    default:
        break;
    }
}

// Inverts each channel and then asks the device for the closest colour it can show. (255, 0, 64)
// becomes (0, 255, 191) before that step. If there is no DC, or the device cannot answer, the
// plain inverse is returned.
COLORREF GetContrastColor(CDC& dc, COLORREF clr)
{
    const COLORREF clrInverse =
        RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
    const HDC hDC = AttribDC(dc);
    if (hDC == nullptr)
        return clrInverse;
    const COLORREF clrNearest = ::GetNearestColor(hDC, clrInverse);
    return clrNearest == CLR_INVALID ? clrInverse : clrNearest;
}

// Draws a check mark 7 pixels wide and 7 high, with (x, y) as the top left corner of its box. Both
// strokes are two pixels thick, with one contrast pixel below each column.
void DrawCheckMarkPixels(CDC& dc, int x, int y, COLORREF clr)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const COLORREF clrContrast = GetContrastColor(dc, clr);
    // The short stroke falls from left to right: columns x to x + 2, with its upper pixel going
    // from y + 2 to y + 4.
    for (int i = 0; i < 3; ++i) {
        ::SetPixelV(hDC, x + i, y + i + 2, clr);
        ::SetPixelV(hDC, x + i, y + i + 3, clr);
        ::SetPixelV(hDC, x + i, y + i + 4, clrContrast);
    }
    // The long stroke rises from the low point: columns x + 3 to x + 6, with its upper pixel going
    // from y + 3 back to y.
    for (int i = 0; i < 4; ++i) {
        ::SetPixelV(hDC, x + i + 3, y - i + 3, clr);
        ::SetPixelV(hDC, x + i + 3, y - i + 4, clr);
        ::SetPixelV(hDC, x + i + 3, y - i + 5, clrContrast);
    }
}

namespace {

// The common body of the square and the round mark: the same 6 by 6 shape is drawn twice, one
// pixel apart, so the whole takes 7 by 7 pixels.
void DrawMarkWithShadow(CDC& dc, int x, int y, COLORREF clr, bool bRound)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const COLORREF clrContrast = GetContrastColor(dc, clr);
    // The contrast shape comes first with an offset of one pixel down and right. The mark then
    // covers most of it, so that only a rim at the right and bottom stays visible.
    const COLORREF arrColors[2] = {clrContrast, clr};
    const int arrOffsets[2] = {1, 0};
    for (int n = 0; n < 2; ++n) {
        HPEN hPen = ::CreatePen(PS_SOLID, 1, arrColors[n]);
        HBRUSH hBrush = ::CreateSolidBrush(arrColors[n]);
        // A pass is drawn only when both objects exist, yet each is deleted on its own below, so
        // one failed creation does not leak the other. The old objects go back first, because a
        // selected pen or brush must not be deleted.
        if (hPen != nullptr && hBrush != nullptr) {
            HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
            HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
            const int l = x + arrOffsets[n], t = y + arrOffsets[n];
            if (bRound)
                ::Ellipse(hDC, l, t, l + 6, t + 6);
            else
                ::Rectangle(hDC, l, t, l + 6, t + 6);
            ::SelectObject(hDC, hOldBrush);
            ::SelectObject(hDC, hOldPen);
        }
        if (hPen != nullptr)
            ::DeleteObject(hPen);
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
    }
}

} // namespace

void DrawSquareMarkWithShadow(CDC& dc, int x, int y, COLORREF clr)
{
    DrawMarkWithShadow(dc, x, y, clr, false);
}

void DrawRoundMarkWithShadow(CDC& dc, int x, int y, COLORREF clr)
{
    DrawMarkWithShadow(dc, x, y, clr, true);
}

// ---------------------------------------------------------------------------------------
// Bitmaps and icons
// ---------------------------------------------------------------------------------------

HBITMAP CreateCheckerPatternBitmap(COLORREF clr1, COLORREF clr2, UINT nColumnMask,
                                   UINT nRowMask, UINT nColumnSkipMask, UINT nRowSkipMask,
                                   COLORREF clrSkip)
{
    // COLORREF(-1) asks for a default. clrSkip is settled last because it falls back to clr1,
    // which must already hold a real colour by then.
    if (clr1 == COLORREF(-1))
        clr1 = ::GetSysColor(COLOR_BTNFACE);
    if (clr2 == COLORREF(-1))
        clr2 = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (clrSkip == COLORREF(-1))
        clrSkip = clr1;
    // The bitmap is made compatible with the screen DC and not with the memory DC: a fresh memory
    // DC holds a monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return nullptr;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = hMem != nullptr ? ::CreateCompatibleBitmap(hScreen, 16, 16) : nullptr;
    ::ReleaseDC(nullptr, hScreen);
    if (hBitmap == nullptr) {
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    for (UINT y = 0; y < 16; ++y) {
        for (UINT x = 0; x < 16; ++x) {
            COLORREF clr;
            // The skip masks win over the pattern. Otherwise the row bit decides which colour the
            // column bit selects. With both masks 1, (0,0) and (1,1) get clr1 while (1,0) and
            // (0,1) get clr2, a one-pixel checkerboard; masks of 2 make squares of two pixels.
            if ((x & nColumnSkipMask) != 0 || (y & nRowSkipMask) != 0)
                clr = clrSkip;
            else if ((y & nRowMask) != 0)
                clr = (x & nColumnMask) != 0 ? clr1 : clr2;
            else
                clr = (x & nColumnMask) != 0 ? clr2 : clr1;
            ::SetPixelV(hMem, static_cast<int>(x), static_cast<int>(y), clr);
        }
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    // The bitmap is already out of the memory DC, so it can be selected elsewhere. It belongs to
    // the caller, who has to delete it.
    return hBitmap;
}

// Scales 16 by 16 separately for each axis through the current paint manager. Without a manager
// the unscaled size is returned.
SIZE GetSmallIconSizeForDpi()
{
    SIZE size = {16, 16};
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM != nullptr) {
        size.cx = pPM->ScaleForDpi(16, 0);
        size.cy = pPM->ScaleForDpi(16, 1);
    }
    return size;
}

namespace {

// The two memory DCs of a run-time icon: a screen-compatible colour bitmap and a
// monochrome mask (1 = transparent), both of the small-icon size.
class IconCanvas
{
public:
    // Creates all four objects before it selects any. If one fails, the rest stay in the members
    // for the destructor, and IsValid tells the user of the class not to draw.
    IconCanvas() : m_size(GetSmallIconSizeForDpi())
    {
        HDC hScreen = ::GetDC(nullptr);
        if (hScreen == nullptr)
            return;
        m_hColor = ::CreateCompatibleBitmap(hScreen, m_size.cx, m_size.cy);
        m_hMask = ::CreateBitmap(m_size.cx, m_size.cy, 1, 1, nullptr);
        m_hDCColor = ::CreateCompatibleDC(hScreen);
        m_hDCMask = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        if (!IsValid())
            return;
        m_hOldColor = ::SelectObject(m_hDCColor, m_hColor);
        m_hOldMask = ::SelectObject(m_hDCMask, m_hMask);
    }
    // Also cleans up a half-built canvas, so each handle is tested by itself. The bitmaps leave
    // their DCs before anything is deleted, since a bitmap that is still selected cannot be
    // deleted.
    ~IconCanvas()
    {
        if (m_hOldColor != nullptr)
            ::SelectObject(m_hDCColor, m_hOldColor);
        if (m_hOldMask != nullptr)
            ::SelectObject(m_hDCMask, m_hOldMask);
        if (m_hDCColor != nullptr)
            ::DeleteDC(m_hDCColor);
        if (m_hDCMask != nullptr)
            ::DeleteDC(m_hDCMask);
        if (m_hColor != nullptr)
            ::DeleteObject(m_hColor);
        if (m_hMask != nullptr)
            ::DeleteObject(m_hMask);
    }
    // The canvas owns raw GDI handles; a copy would delete them a second time.
    IconCanvas(const IconCanvas&) = delete;
    IconCanvas& operator=(const IconCanvas&) = delete;

    bool IsValid() const
    {
        return m_hColor != nullptr && m_hMask != nullptr && m_hDCColor != nullptr
            && m_hDCMask != nullptr;
    }
    RECT Rect() const { return {0, 0, m_size.cx, m_size.cy}; }
    // Paints the same rectangle in both bitmaps: the colour in one, and black for opaque or white
    // for transparent in the mask. Callers pass black for transparent areas, because an icon's
    // colour is combined by XOR where the mask is 1, and any other value would tint the
    // background.
    void Fill(const RECT& rc, COLORREF clr, bool bOpaque)
    {
        SharedFillSolid(m_hDCColor, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, clr);
        SharedFillSolid(m_hDCMask, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  bOpaque ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    // Turns the canvas into an icon and ends its use for drawing, as the bitmaps are no longer
    // selected afterwards. The caller owns the icon and has to destroy it.
    HICON Make()
    {
        if (!IsValid())
            return nullptr;
        ::SelectObject(m_hDCColor, m_hOldColor);
        ::SelectObject(m_hDCMask, m_hOldMask);
        // Clearing these tells the destructor that the bitmaps are already out of their DCs. They
        // must be out before the icon is created from them.
        m_hOldColor = m_hOldMask = nullptr;
        ICONINFO ii = {};
        ii.fIcon = TRUE;
        ii.hbmColor = m_hColor;
        ii.hbmMask = m_hMask;
        // CreateIconIndirect copies both bitmaps, so the canvas still owns its own and the
        // destructor may delete them.
        return ::CreateIconIndirect(&ii);
    }

    SIZE m_size;
    HBITMAP m_hColor = nullptr, m_hMask = nullptr;
    HDC m_hDCColor = nullptr, m_hDCMask = nullptr;
    // The objects the DCs held at first. They are null while nothing of the canvas is selected,
    // which is the case after a failed constructor and after Make.
    HGDIOBJ m_hOldColor = nullptr, m_hOldMask = nullptr;
};

} // namespace

HICON CreateColorSwatchIcon(COLORREF clr)
{
    IconCanvas canvas;
    if (!canvas.IsValid())
        return nullptr;
    canvas.Fill(canvas.Rect(), clr, true);
    return canvas.Make();
}

// Draws a coloured ring two pixels thick on a transparent ground. At 16 by 16 the coloured area is
// (1, 2) to (15, 14), and the transparent hole cut into it is (3, 4) to (13, 12).
HICON CreateFramedColorSwatchIcon(COLORREF clr)
{
    IconCanvas canvas;
    if (!canvas.IsValid())
        return nullptr;
    RECT rc = canvas.Rect();
    canvas.Fill(rc, RGB(0, 0, 0), false);
    ::InflateRect(&rc, -1, -2);
    canvas.Fill(rc, clr, true);
    ::InflateRect(&rc, -2, -2);
    canvas.Fill(rc, RGB(0, 0, 0), false);
    return canvas.Make();
}

HICON CreateFontGlyphIcon(COLORREF clr, HFONT hFont)
{
    // Code 65 is the letter A.
    return CreateCharGlyphIcon(clr, hFont, 65);
}

HICON CreateCharGlyphIcon(COLORREF clr, HFONT hFont, UINT nCharCode)
{
    IconCanvas canvas;
    if (!canvas.IsValid())
        return nullptr;
    const RECT rcAll = canvas.Rect();
    canvas.Fill(rcAll, RGB(0, 0, 0), false);
    RECT rcText = rcAll;
    // The four lowest rows are kept free for the colour bar and the one-pixel gap above it.
    rcText.bottom -= 4;
    // Only the low byte of the code is used, as the text is drawn with the ANSI function.
    const char szText[2] = {static_cast<char>(nCharCode & 0xFF), 0};
    // The character goes into both DCs in black. In the colour bitmap that makes it a black
    // letter, and in the mask black means opaque; without the second pass the letter would stay
    // transparent.
    for (HDC hDC : {canvas.m_hDCColor, canvas.m_hDCMask}) {
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        const COLORREF clrOldText = ::SetTextColor(hDC, RGB(0, 0, 0));
        RECT rc = rcText;
        ::DrawTextA(hDC, szText, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SetTextColor(hDC, clrOldText);
        ::SetBkMode(hDC, nOldMode);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
    }
    // The colour bar: the text rectangle moved down by its height plus one, 3 pixels
    // high, 2 pixels in from both sides.
    RECT rcBar = rcText;
    ::OffsetRect(&rcBar, 0, (rcText.bottom - rcText.top) + 1);
    // For a 16-pixel icon the text takes rows 0 to 11, so the bar covers rows 13 to 15 and columns
    // 2 to 13.
    rcBar.bottom = rcBar.top + 3;
    ::InflateRect(&rcBar, -2, 0);
    canvas.Fill(rcBar, clr, true);
    return canvas.Make();
}

// ---------------------------------------------------------------------------------------
// Text measuring
// ---------------------------------------------------------------------------------------

namespace {

// The optional drawing engine, null when there is none. It is a plain global with no lock around
// it.
PFN_EXT_RICH_DRAW_TEXT g_pfnRichDrawText = nullptr;

// Fits the full function to the shorter signature: it drops the last parameter and leaves the
// remaining arguments of ExtRichDrawText at their defaults.
int CallRichDrawTextShort(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nLength,
                          LPRECT pRect, UINT nDrawTextFlags, LPARAM)
{
    return ExtRichDrawText(nFormat, nAngle, hDC, strText, nLength, pRect, nDrawTextFlags);
}

// Without the engine: one line turned by 90 degrees (reading upwards), 180 or 270 degrees
// (reading downwards) with a turned copy of the DC's font, from the reading start of the
// rectangle, centred across with DT_VCENTER and along with DT_CENTER.
int DrawTurnedLine(int nAngle, HDC hDC, LPCSTR strText, int nLength, const RECT& rc,
                   UINT nFlags)
{
    LOGFONTA lf = {};
    HFONT hCurrent = static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT));
    // The turned font is a copy of whatever font is selected, so callers have to select theirs
    // first. If its description cannot be read in full, nothing is drawn and 0 is returned.
    if (hCurrent == nullptr || ::GetObjectA(hCurrent, sizeof(lf), &lf) != sizeof(lf))
        return 0;
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText, nLength, &size);
    // Windows counts font angles in tenths of a degree. The text was measured before this, with
    // the upright font, so size.cx is the length along the line and size.cy its height.
    lf.lfEscapement = lf.lfOrientation = nAngle * 10;
    HFONT hTurned = ::CreateFontIndirectA(&lf);
    if (hTurned == nullptr)
        return 0;
    // At 90 and 270 degrees the line runs along the height of the rectangle, so the two extents
    // change places; at 180 it still runs along the width.
    const bool bSide = nAngle != 180;
    const int cxAcross = bSide ? rc.right - rc.left : rc.bottom - rc.top;
    const int cyAlong = bSide ? rc.bottom - rc.top : rc.right - rc.left;
    const int nAcross = (nFlags & DT_VCENTER) != 0 ? (cxAcross - size.cy) / 2 : 0;
    int nAlong = 0;
    // Of the alignment flags only DT_CENTER, DT_RIGHT and DT_VCENTER have an effect, and DT_CENTER
    // wins over DT_RIGHT. A text longer than the rectangle gives a negative offset when centred
    // and so sticks out equally at both ends.
    if ((nFlags & DT_CENTER) != 0)
        nAlong = (cyAlong - size.cx) / 2;
    else if ((nFlags & DT_RIGHT) != 0)
        nAlong = cyAlong - size.cx;
    int x = rc.right - nAlong, y = rc.bottom - nAcross;     // 180: upside down
    // (x, y) is the top left corner of the text as a reader sees it, so it moves to another corner
    // of the rectangle for each angle. At 90 degrees, a text of 60 by 12 centred both ways in a
    // rectangle 20 wide and 100 high starts at left + 4, bottom - 20.
    if (nAngle == 90) {                                       // glyph tops face left
        x = rc.left + nAcross;
        y = rc.bottom - nAlong;
    } else if (nAngle == 270) {                               // glyph tops face right
        x = rc.right - nAcross;
        y = rc.top + nAlong;
    }
    HGDIOBJ hOld = ::SelectObject(hDC, hTurned);
    const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // The state is saved so that the clipping below can be undone. Font and alignment were changed
    // before this, so RestoreDC leaves them in place and they are put back by hand.
    const int nSaved = ::SaveDC(hDC);
    if ((nFlags & DT_NOCLIP) == 0)
        ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::TextOutA(hDC, x, y, strText, nLength);
    ::RestoreDC(hDC, nSaved);
    ::SetTextAlign(hDC, nOldAlign);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hTurned);
    // Like DrawText, the result is the height of the text, here a single line; 0 means failure.
    return size.cy;
}

} // namespace

// Sets the engine that ExtRichDrawText hands its calls to. Null switches back to the drawing built
// in here.
void SetRichDrawTextEntry(PFN_EXT_RICH_DRAW_TEXT pfn)
{
    g_pfnRichDrawText = pfn;
}

PFN_EXT_RICH_DRAW_TEXT GetRichDrawTextEntry()
{
    return g_pfnRichDrawText;
}

PFN_EXT_RICH_DRAW_TEXT_EX GetRichDrawTextExEntry()
{
    // Null while no engine is set, so a caller can tell from the pointer whether there is one. The
    // adapter reads the engine anew at each call, so a pointer obtained earlier follows later
    // changes.
    return g_pfnRichDrawText != nullptr ? &CallRichDrawTextShort : nullptr;
}

// An installed engine receives all arguments untouched, including the angle. Otherwise only the
// angle, the text, the rectangle and the DrawText flags count, and nFormat and the theme arguments
// are ignored.
int ExtRichDrawText(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                    LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                    LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                    int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                    const DRAWSTATETEXTDATA* pDisabledTextData)
{
    if (g_pfnRichDrawText != nullptr)
        return g_pfnRichDrawText(nFormat, nAngle, hDC, strText, nTextLength, pRect,
                                 nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList,
                                 dwThemeOpenFlags, nThemePartID, nThemeStateID,
                                 pThemeTextOptions, pDisabledTextData);
    if (hDC == nullptr || strText == nullptr || pRect == nullptr)
        return 0;
    // Brings the angle into 0 to 359 and then to the nearest quarter turn: -90 becomes 270, 44
    // becomes 0, 45 becomes 90. The last remainder turns 360 back into 0, so 350 is drawn upright.
    nAngle %= 360;
    if (nAngle < 0)
        nAngle += 360;
    nAngle = (nAngle + 45) / 90 * 90 % 360;
    if (nAngle == 0)
        return ::DrawTextA(hDC, strText, nTextLength, pRect, nDrawTextFlags);
    // DrawText accepts -1 for a terminated string, but the turned line is measured and drawn with
    // functions that need the real count.
    if (nTextLength < 0)
        nTextLength = static_cast<int>(std::strlen(strText));
    if ((nDrawTextFlags & DT_CALCRECT) != 0) {
        const bool bSide = nAngle != 180;
        // Measuring is done on an upright rectangle as the text sees it, with width and height
        // exchanged for the side angles, so that word wrapping uses the right line length.
        RECT rc = {0, 0, bSide ? pRect->bottom - pRect->top : pRect->right - pRect->left,
                   bSide ? pRect->right - pRect->left : pRect->bottom - pRect->top};
        const int nResult = ::DrawTextA(hDC, strText, nTextLength, &rc, nDrawTextFlags);
        // The measured size is turned back, and the top left corner stays put: a text of 60 by 12
        // at 90 degrees gives a rectangle 12 wide and 60 high.
        pRect->right = pRect->left + (bSide ? rc.bottom - rc.top : rc.right - rc.left);
        pRect->bottom = pRect->top + (bSide ? rc.right - rc.left : rc.bottom - rc.top);
        return nResult;
    }
    return DrawTurnedLine(nAngle, hDC, strText, nTextLength, *pRect, nDrawTextFlags);
}

// Returns the size the text needs as a rectangle that starts at (0, 0). A null text or a missing
// DC gives an empty one. lParam has no effect.
CRect MeasureTextEx(int nFormat, int nAngle, CDC& dc, HFONT hFont, LPCSTR strText,
                    UINT nDrawTextFlags, LPARAM lParam)
{
    CRect rc(0, 0, 0, 0);
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || strText == nullptr)
        return rc;
    const int nLength = static_cast<int>(std::strlen(strText));
    // DT_CALCRECT is always added, so nothing is drawn whatever flags the caller passes.
    UINT nFlags = nDrawTextFlags | DT_CALCRECT;
    // DrawText expands tabs only when told to; without the flag the measured width would not allow
    // for tab stops.
    if (std::strchr(strText, '\t') != nullptr)
        nFlags |= DT_EXPANDTABS;
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    (void)lParam;
    ExtRichDrawText(nFormat, nAngle, hDC, strText, nLength, &rc, nFlags);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    // The rectangle is moved to the origin, so right and bottom can be read as width and height.
    rc.OffsetRect(-rc.left, -rc.top);
    return rc;
}

CRect MeasureText(CDC& dc, HFONT hFont, LPCSTR strText, UINT nDrawTextFlags, LPARAM lParam)
{
    return MeasureTextEx(0, 0, dc, hFont, strText, nDrawTextFlags, lParam);
}

// ---------------------------------------------------------------------------------------
// Monitors
// ---------------------------------------------------------------------------------------

namespace {

typedef HMONITOR(WINAPI* PFN_MONITOR_FROM_POINT)(POINT, DWORD);
typedef HMONITOR(WINAPI* PFN_SHARED_MONITOR_FROM_RECT)(LPCRECT, DWORD);
typedef BOOL(WINAPI* PFN_SHARED_GET_MONITOR_INFO)(HMONITOR, LPMONITORINFO);

// Holds the multi-monitor functions of user32, looked up by name at first use. A function that is
// not found stays null, and the callers then fall back to the desktop window.
struct MonitorFunctions
{
    bool m_bLooked = false;
    // Makes Available answer false while leaving the pointers as they are, so clearing it brings
    // the functions back.
    bool m_bForcedMissing = false;
    PFN_MONITOR_FROM_POINT m_pfnFromPoint = nullptr;
    PFN_SHARED_MONITOR_FROM_RECT m_pfnFromRect = nullptr;
    PFN_SHARED_GET_MONITOR_INFO m_pfnGetInfo = nullptr;

    void Lookup()
    {
        if (m_bLooked)
            return;
        // Set before the lookup, so a failed attempt is not repeated either.
        m_bLooked = true;
        // GetModuleHandle adds no reference to the module, so there is nothing to free.
        HMODULE hUser = ::GetModuleHandleA("user32.dll");
        if (hUser == nullptr)
            return;
        m_pfnFromPoint = reinterpret_cast<PFN_MONITOR_FROM_POINT>(
            ::GetProcAddress(hUser, "MonitorFromPoint"));
        m_pfnFromRect = reinterpret_cast<PFN_SHARED_MONITOR_FROM_RECT>(
            ::GetProcAddress(hUser, "MonitorFromRect"));
        m_pfnGetInfo = reinterpret_cast<PFN_SHARED_GET_MONITOR_INFO>(
            ::GetProcAddress(hUser, "GetMonitorInfoA"));
    }
    // Promises only that m_pfnGetInfo can be called. The two MonitorFrom functions may still be
    // null, so each caller tests the one it needs.
    bool Available()
    {
        Lookup();
        return !m_bForcedMissing && m_pfnGetInfo != nullptr;
    }
};

MonitorFunctions g_monitorFunctions;

// The answer without monitor functions: the desktop window counts as the one monitor, and the work
// area is the whole of it if the system does not report one.
void FromDesktop(MonitorAreaInfo& info)
{
    RECT rc = {};
    ::GetWindowRect(::GetDesktopWindow(), &rc);
    info.m_rcMonitor = rc;
    RECT rcWork = rc;
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
        rcWork = rc;
    info.m_rcWorkArea = rcWork;
    info.m_bPrimary = 1;
}

// Must be called only after Available has answered true, because it uses m_pfnGetInfo unchecked.
// info is written only on success, so the caller can fall back to FromDesktop after a false.
bool FromMonitor(MonitorAreaInfo& info, HMONITOR hMonitor)
{
    if (hMonitor == nullptr)
        return false;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);   // 40
    if (!g_monitorFunctions.m_pfnGetInfo(hMonitor, &mi))
        return false;
    info.m_rcMonitor = mi.rcMonitor;
    info.m_rcWorkArea = mi.rcWork;
    info.m_bPrimary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0;
    return true;
}

} // namespace

void OverrideMonitorFunctionsMissing(bool bMissing)
{
    g_monitorFunctions.m_bForcedMissing = bMissing;
}

void MonitorAreaInfo::FromPoint(MonitorAreaInfo& info, POINT pt)
{
    // The nearest monitor is asked for, so a point outside every screen still gets one. The
    // desktop is used only when the functions are missing or the query fails.
    if (g_monitorFunctions.Available() && g_monitorFunctions.m_pfnFromPoint != nullptr
        && FromMonitor(info, g_monitorFunctions.m_pfnFromPoint(pt, MONITOR_DEFAULTTONEAREST)))
        return;
    FromDesktop(info);
}

void MonitorAreaInfo::FromRect(MonitorAreaInfo& info, const RECT& rc)
{
    if (g_monitorFunctions.Available() && g_monitorFunctions.m_pfnFromRect != nullptr
        && FromMonitor(info, g_monitorFunctions.m_pfnFromRect(&rc, MONITOR_DEFAULTTONEAREST)))
        return;
    FromDesktop(info);
}

// Finds the rectangle that stands for the window and leaves the choice of monitor to FromRect. A
// null or invalid window counts as the desktop window.
void MonitorAreaInfo::FromHwnd(MonitorAreaInfo& info, HWND hWnd)
{
    RECT rc = {};
    // A minimised window is parked away from the place where it will reappear, so its normal
    // position is used instead of its current rectangle.
    if (hWnd != nullptr && ::IsWindow(hWnd) && ::IsIconic(hWnd)) {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        if (::GetWindowPlacement(hWnd, &wp))
            rc = wp.rcNormalPosition;
        else
            ::GetWindowRect(::GetDesktopWindow(), &rc);
    } else if (hWnd == nullptr || !::GetWindowRect(hWnd, &rc)) {
        ::GetWindowRect(::GetDesktopWindow(), &rc);
    }
    FromRect(info, rc);
}

void MonitorAreaInfo::FromWnd(MonitorAreaInfo& info, const CWnd* pWnd)
{
    FromHwnd(info, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
}

// Moves a rectangle on to the monitor nearest to it and does not change its size. Without
// bFullyInside, a rectangle that shows even one pixel on that monitor stays where it is.
CRect ClampRectToMonitor(const RECT& rcIn, bool bUseWorkArea, bool bFullyInside)
{
    CRect rc(rcIn);
    MonitorAreaInfo info;
    MonitorAreaInfo::FromRect(info, rc);
    const CRect rcRef = bUseWorkArea ? info.m_rcWorkArea : info.m_rcMonitor;
    // These four tests catch only rectangles wholly outside. Such a rectangle is moved until its
    // edge meets the monitor's edge on that side.
    if (rc.left >= rcRef.right)
        rc.OffsetRect(rcRef.right - rc.right, 0);
    if (rc.top >= rcRef.bottom)
        rc.OffsetRect(0, rcRef.bottom - rc.bottom);
    if (rc.right <= rcRef.left)
        rc.OffsetRect(rcRef.left - rc.left, 0);
    if (rc.bottom <= rcRef.top)
        rc.OffsetRect(0, rcRef.top - rc.top);
    if (bFullyInside) {
        // Right and bottom are corrected before left and top, so when the rectangle is larger than
        // the area, its top left corner is the part that stays visible. In an area from 0 to 1000,
        // 900..1100 becomes 800..1000, while 0..1200 first moves to -200..1000 and then back to
        // 0..1200.
        if (rc.right > rcRef.right)
            rc.OffsetRect(rcRef.right - rc.right, 0);
        if (rc.bottom > rcRef.bottom)
            rc.OffsetRect(0, rcRef.bottom - rc.bottom);
        if (rc.left < rcRef.left)
            rc.OffsetRect(rcRef.left - rc.left, 0);
        if (rc.top < rcRef.top)
            rc.OffsetRect(0, rcRef.top - rc.top);
    }
    return rc;
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

COLORREF PmAdjustColorHLS(COLORREF clr, double hueFactor, double lightnessFactor,
                          double saturationFactor)
{
    return ColorAdjustHLS(clr, hueFactor, lightnessFactor, saturationFactor);
}

COLORREF PmColorFromHLS(double hue, double lightness, double saturation)
{
    return ColorFromHLS(hue, lightness, saturation);
}

COLORREF PmBlendColors(COLORREF a, COLORREF b, int weight)
{
    return ColorBlendByAlpha(a, b, weight);
}

// ---------------------------------------------------------------------------------------
// Visual styles header and shaded ellipse
// ---------------------------------------------------------------------------------------

bool PaintThemedHeaderItem(CDC& dc, const RECT& rc, CObject* pHelperSrc, bool bItem, bool bHot,
                           bool bPressed)
{
    // The helper object is required even though it only supplies a window for opening the theme.
    // If it is not a CWnd, or has no handle, the desktop window takes its place.
    if (pHelperSrc == nullptr || dc.GetSafeHdc() == nullptr)
        return false;
    CExtUxTheme& theme = g_PaintManagerHolder.m_UxTheme;
    if (!theme.IsLoaded() || !theme.IsAppThemed())
        return false;
    HWND hWnd = nullptr;
    if (pHelperSrc->IsKindOf(RUNTIME_CLASS(CWnd)))
        hWnd = static_cast<CWnd*>(pHelperSrc)->GetSafeHwnd();
    if (hWnd == nullptr)
        hWnd = ::GetDesktopWindow();
    if (theme.OpenThemeData(hWnd, L"HEADER") == nullptr)
        return false;
    // The background behind the items is painted first. When bItem is false that is the whole job.
    const HRESULT hr = theme.DrawThemeBackground(dc.GetSafeHdc(), 3, 1, &rc, &rc);
    theme.CloseThemeData();
    if (FAILED(hr))
        return false;
    if (!bItem)
        return true;
    // Each OpenThemeData is paired with its own CloseThemeData. If this second open fails, false
    // is returned although the background has already been painted.
    if (theme.OpenThemeData(hWnd, L"HEADER") == nullptr)
        return false;
    // Pressed wins over hot when both are set.
    const int nState = bPressed ? 3 : (bHot ? 2 : 1);
    const HRESULT hrItem = theme.DrawThemeBackground(dc.GetSafeHdc(), 1, nState, &rc, &rc);
    theme.CloseThemeData();
    return SUCCEEDED(hrItem);
}

COLORREF ShadedEllipseColorAt(double lfAngle, COLORREF clrLight, COLORREF clrDark)
{
    double c = -2.356 - lfAngle;
    if (c < -3.141592653589793)
        c += 6.293;
    else if (c > 3.141592653589793)
        c = 6.293 - c;
    // Turns the angular distance from the light into a share of clrLight between 0 and 1. With y
    // growing downwards, the angle -2.356 points to the upper left and gives 1, so clrLight;
    // 0.785, at the lower right, gives practically 0, so clrDark.
    const double d = (std::cos(c) + 1.0) / 2.0;
    auto channel = [d](int dark, int light) {
        return static_cast<BYTE>(static_cast<int>(dark * (1.0 - d) + light * d));
    };
    return RGB(channel(GetRValue(clrDark), GetRValue(clrLight)),
               channel(GetGValue(clrDark), GetGValue(clrLight)),
               channel(GetBValue(clrDark), GetBValue(clrLight)));
}

void DrawShadedEllipse(CDC& dc, POINT ptCenter, int nRadiusX, int nRadiusY, COLORREF clrLight,
                       COLORREF clrDark)
{
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || nRadiusX < 0 || nRadiusY < 0)
        return;
    const double pi = 3.141592653589793;
    // Draws one computed point of the lower right quarter and its three mirror images. Each image
    // gets the angle of its own position, so the shading runs round the whole ellipse and is not
    // mirrored with the shape.
    auto plot = [&](int x, int y) {
        const double theta = std::atan2(static_cast<double>(y), static_cast<double>(x));
        ::SetPixelV(hDC, ptCenter.x + x, ptCenter.y + y,
                    ShadedEllipseColorAt(theta, clrLight, clrDark));
        ::SetPixelV(hDC, ptCenter.x - x, ptCenter.y + y,
                    ShadedEllipseColorAt(pi - theta, clrLight, clrDark));
        ::SetPixelV(hDC, ptCenter.x - x, ptCenter.y - y,
                    ShadedEllipseColorAt(theta - pi, clrLight, clrDark));
        ::SetPixelV(hDC, ptCenter.x + x, ptCenter.y - y,
                    ShadedEllipseColorAt(-theta, clrLight, clrDark));
    };
    // Midpoint rasterisation with the axes exchanged: from (rx, 0) with y growing while
    // the outline is steep, then with x falling until it passes 0. Decision values are
    // kept four times their size so that they stay integers.
    const long long a2 = static_cast<long long>(nRadiusY) * nRadiusY;   // along y
    // 64-bit numbers are needed because the decision value contains products of four radii: with
    // both radii 200, 4 * a2 * b2 is 6,400,000,000.
    const long long b2 = static_cast<long long>(nRadiusX) * nRadiusX;   // along x
    long long u = 0, v = nRadiusX;          // u runs along y, v along x
    // pu stays equal to 2 * b2 * u and pv to 2 * a2 * v through both loops. Each change of u or v
    // must be matched by its step here, or the outline drifts.
    long long pu = 0, pv = 2 * a2 * v;
    // Four times the ellipse equation at the point between the two candidates, (v - 1/2, u + 1). A
    // negative value means that point lies inside, so v is kept. For radii 4 and 2 it starts at 64
    // - 64 + 4 = 4.
    long long p = 4 * b2 - 4 * a2 * nRadiusX + a2;
    plot(static_cast<int>(v), static_cast<int>(u));
    // With radii 4 and 2 this loop runs once, from (4, 0) to (3, 1); then pu is 32 and pv is 24,
    // and the outline is no longer steep.
    while (pu < pv) {
        ++u;
        pu += 2 * b2;
        if (p < 0) {
            p += 4 * (b2 + pu);
        } else {
            --v;
            pv -= 2 * a2;
            p += 4 * (b2 + pu - pv);
        }
        plot(static_cast<int>(v), static_cast<int>(u));
    }
    // From here v falls at each step, so the decision value is worked out afresh for the point (v
    // - 1, u + 1/2). In the example it is 144 + 64 - 256 = -48, and the loop goes on to (2, 2),
    // (1, 2) and (0, 2).
    p = b2 * (2 * u + 1) * (2 * u + 1) + 4 * a2 * (v - 1) * (v - 1) - 4 * a2 * b2;
    while (v > 0) {
        --v;
        pv -= 2 * a2;
        if (p > 0) {
            p += 4 * (a2 - pv);
        } else {
            ++u;
            pu += 2 * b2;
            p += 4 * (a2 - pv + pu);
        }
        plot(static_cast<int>(v), static_cast<int>(u));
    }
}

// ---------------------------------------------------------------------------------------
// Tab items
// ---------------------------------------------------------------------------------------

namespace {

void FrameSide(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    // A one-pixel line from (x1, y1) to (x2, y2) inclusive, drawn with a solid pen.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    if (hPen == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    ::MoveToEx(hDC, x1, y1, nullptr);
    // LineTo leaves out its end point, so the target is moved one step further along the line:
    // from (2, 5) to (8, 5) it draws to (9, 5).
    const int dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    const int dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    ::LineTo(hDC, x2 + dx, y2 + dy);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
}

// A one-pixel frame with its corners filled. The light sides stop one pixel short, so the top
// right and bottom left corners belong to clrBottomRight.
void Frame3d(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    SharedFillSolid(hDC, rc.left, rc.top, cx - 1, 1, clrTopLeft);
    SharedFillSolid(hDC, rc.left, rc.top, 1, cy - 1, clrTopLeft);
    SharedFillSolid(hDC, rc.right - 1, rc.top, 1, cy, clrBottomRight);
    SharedFillSolid(hDC, rc.left, rc.bottom - 1, cx, 1, clrBottomRight);
}

// COLORREF(-1) stands for "leave this part out", unlike in CreateCheckerPatternBitmap, where it
// asks for a default.
bool NoColor(COLORREF clr)
{
    return clr == COLORREF(-1);
}

} // namespace

void PaintTabItemContent(CDC& dc, bool bTopLeft, bool bHorizontal, bool bSelected,
                         bool bIconStateFlag, bool bCenteredText, bool bInGroupActive,
                         bool bSecondIconFlag, bool bInvertVerticalText, bool bDrawIcon,
                         const RECT& rcItem, HFONT hFont, LPCSTR strText, bool bNoPrefix,
                         CExtCmdIcon* pIcon, CExtTabItemButton* pCloseButton,
                         int nCloseButtonState, const RECT* pRcCloseButton, COLORREF clrText,
                         COLORREF clrFill, COLORREF clrLight, COLORREF clrShadow,
                         COLORREF clrSeparator, bool bEndEllipsis, CObject* pOwner,
                         bool bCompositedText)
{
    (void)pOwner;
    const HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rcItem) || !::RectVisible(hDC, &rcItem))
        return;

    // 1. Background.
    if (bInGroupActive) {
        RECT rc = rcItem;
        // The highlight reaches one pixel past the trailing end of the item and two pixels past it
        // on both sides across the strip, so it paints outside rcItem.
        if (bHorizontal) {
            ++rc.right;
            rc.top -= 2;
            rc.bottom += 2;
        } else {
            ++rc.bottom;
            rc.left -= 2;
            rc.right += 2;
        }
        if (!NoColor(clrFill))
            SharedFillSolid(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, clrFill);
        if (!NoColor(clrLight) && !NoColor(clrShadow))
            Frame3d(hDC, rc, clrLight, clrShadow);
    } else if (bSelected) {
        RECT rc = rcItem;
        // The selected tab grows by one pixel over the previous item and by one pixel towards the
        // pages, so that it covers the line between the tab and its page.
        if (bHorizontal) {
            --rc.left;
            if (bTopLeft)
                ++rc.bottom;
            else
                --rc.top;
        } else {
            --rc.top;
            if (bTopLeft)
                ++rc.right;
            else
                --rc.left;
        }
        // Without a complete pair of frame colours no frame is drawn, and the fill then covers
        // this whole rectangle.
        RECT rcInside = rc;
        if (!NoColor(clrLight) && !NoColor(clrShadow)) {
            const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
            // The side facing the pages gets no line, and the fill runs through to that edge. For
            // an item (10, 0, 60, 20) with pages below, rc is (9, 0, 60, 21) and the filled inside
            // is (10, 1, 59, 21).
            if (bHorizontal && bTopLeft) {          // pages below: bottom open
                FrameSide(hDC, l, t, l, b, clrLight);
                FrameSide(hDC, l, t, r, t, clrLight);
                FrameSide(hDC, r, t, r, b, clrShadow);
                rcInside = {l + 1, t + 1, r, rc.bottom};
            } else if (bHorizontal) {               // pages above: top open
                FrameSide(hDC, l, t, l, b, clrLight);
                FrameSide(hDC, l, b, r, b, clrShadow);
                FrameSide(hDC, r, t, r, b, clrShadow);
                rcInside = {l + 1, rc.top, r, b};
            } else if (bTopLeft) {                  // pages right: right open
                FrameSide(hDC, l, t, r, t, clrLight);
                FrameSide(hDC, l, t, l, b, clrLight);
                FrameSide(hDC, l, b, r, b, clrShadow);
                rcInside = {l + 1, t + 1, rc.right, b};
            } else {                                // pages left: left open
                FrameSide(hDC, l, t, r, t, clrLight);
                FrameSide(hDC, r, t, r, b, clrShadow);
                FrameSide(hDC, l, b, r, b, clrShadow);
                rcInside = {rc.left, t + 1, r, b};
            }
        }
        if (!NoColor(clrFill))
            SharedFillSolid(hDC, rcInside.left, rcInside.top, rcInside.right - rcInside.left,
                      rcInside.bottom - rcInside.top, clrFill);
    } else if (!NoColor(clrSeparator)) {
        // An item that is neither selected nor in an active group gets only a separator at its
        // trailing edge, two pixels short at both ends.
        if (bHorizontal)
            SharedFillSolid(hDC, rcItem.right - 1, rcItem.top + 2, 1,
                      rcItem.bottom - rcItem.top - 4, clrSeparator);
        else
            SharedFillSolid(hDC, rcItem.left + 2, rcItem.bottom - 1, rcItem.right - rcItem.left - 4,
                      1, clrSeparator);
    }

    // 2. Content area: icon first, then the text after a 3-pixel gap.
    RECT rcContent = rcItem;
    ::InflateRect(&rcContent, -2, -2);
    RECT rcText = rcContent;
    const bool bHasText = strText != nullptr && strText[0] != '\0';
    const bool bLineBreak = bHasText && std::strpbrk(strText, "\r\n") != nullptr;
    SIZE sizeIcon = {0, 0};
    const bool bIcon = bDrawIcon && pIcon != nullptr && !pIcon->IsEmpty();
    if (bIcon) {
        sizeIcon = pIcon->GetSize();
        if (bHorizontal)
            rcText.left += sizeIcon.cx + 3;
        else
            rcText.top += sizeIcon.cy + 3;
    }
    // The text ends where the close button starts. std::min leaves it alone when the button lies
    // beyond the content area.
    if (pCloseButton != nullptr && pRcCloseButton != nullptr && !::IsRectEmpty(pRcCloseButton)) {
        if (bHorizontal)
            rcText.right = std::min(rcText.right, pRcCloseButton->left);
        else
            rcText.bottom = std::min(rcText.bottom, pRcCloseButton->top);
    }
    // With less than one pixel of room the text is dropped, which also changes how the icon is
    // aligned below.
    const bool bDrawText = bHasText && rcText.right - rcText.left >= 1
        && rcText.bottom - rcText.top >= 1;

    // 3. Icon.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (bIcon && pPM != nullptr) {
        int nAlign = (!bHorizontal && bLineBreak) ? __EXT_TAB_ICON_ALIGN_MULTILINE
                                                  : __EXT_TAB_ICON_ALIGN_LEADING;
        // With no text beside it, the icon may move to the centre. Inside an active group this
        // happens only when bSecondIconFlag is set.
        if (!bDrawText && (!bInGroupActive || bSecondIconFlag)) {
            if (bCenteredText)
                nAlign = __EXT_TAB_ICON_ALIGN_CENTERED;
            else
                nAlign |= __EXT_TAB_ICON_ALIGN_CENTER_FLAG;
        }
        const int nContentExtent = bHorizontal ? rcContent.right - rcContent.left
                                               : rcContent.bottom - rcContent.top;
        const int nIconExtent = bHorizontal ? sizeIcon.cx : sizeIcon.cy;
        // The icon is left out when the item is too short for it along the strip, so it does not
        // run into its neighbours. Across the strip there is no such test.
        if (nContentExtent >= nIconExtent)
            pPM->PaintIcon(dc, bHorizontal, pIcon, rcContent, false, bIconStateFlag, false,
                           static_cast<UINT>(nAlign));
    }

    // 4. Text.
    if (bDrawText) {
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        if (bCompositedText) {
            CExtUxTheme& theme = g_PaintManagerHolder.m_UxTheme;
            if (theme.IsLoaded() && theme.OpenThemeData(::GetDesktopWindow(), L"WINDOW") != nullptr) {
                DTTOPTS opts = {};
                opts.dwSize = sizeof(opts);
                // Plain GDI text does not set the alpha channel that a composited surface needs,
                // so the theme draws the text here. The glow flag with size 0 asks explicitly for
                // no glow.
                opts.dwFlags = DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED;
                opts.crText = clrText;
                opts.iGlowSize = 0;
                RECT rc = rcText;
                theme.DrawThemeTextEx(hDC, 0, 0, strText, -1,
                                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, &rc,
                                      &opts);
                theme.CloseThemeData();
            }
        } else {
            UINT nFlags = DT_VCENTER;
            if (bEndEllipsis)
                nFlags |= DT_END_ELLIPSIS;
            // A text with line breaks must not get DT_SINGLELINE, as that would run its lines
            // together. DrawText applies DT_VCENTER only to single lines, so such a text starts at
            // the top.
            if (!bLineBreak)
                nFlags |= DT_SINGLELINE;
            if (bCenteredText)
                nFlags |= DT_CENTER;
            if (bNoPrefix)
                nFlags |= DT_NOPREFIX;
            // On a vertical strip the text reads upwards at 90 degrees, or downwards at 270 when
            // inverted.
            const int nAngle = bHorizontal ? 0 : (bInvertVerticalText ? 270 : 90);
            const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
            const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
            RECT rc = rcText;
            ExtRichDrawText(0, nAngle, hDC, strText, -1, &rc, nFlags);
            ::SetTextColor(hDC, clrOldText);
            ::SetBkMode(hDC, nOldMode);
        }
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
    }

    // 5. Close button.
    if (pCloseButton != nullptr && pRcCloseButton != nullptr
        && ::RectVisible(hDC, pRcCloseButton))
        pCloseButton->PaintTabItemButton(dc, pPM, *pRcCloseButton, nCloseButtonState, 255);
}

// ---------------------------------------------------------------------------------------
// Stock tab-strip glyphs
// ---------------------------------------------------------------------------------------

int StockGlyphEntryByCode(int nCode, bool bSelector1, bool bSelector2)
{
    // Maps a button code to an index in the glyph table, or to -1 when the code has no glyph. For
    // -4, both selectors give 4, bSelector2 alone 2, bSelector1 alone 19 and neither 17. Some
    // codes ignore one or both selectors.
    switch (nCode)
    {
    case -4:
        if (bSelector2)
            return bSelector1 ? 4 : 2;
        return bSelector1 ? 19 : 17;
    case -5:
        if (bSelector2)
            return bSelector1 ? 5 : 3;
        return bSelector1 ? 20 : 18;
    case -6: return 9;
    case -7: return 1;
    case -8: return 45;
    case -9: return bSelector1 ? 53 : 52;
    case -10: return bSelector1 ? 55 : 54;
    default: return -1;
    }
}

void PaintStockGlyphByCode(CDC& dc, const RECT& rc, int nCode, bool bSelector1,
                           bool bSelector2, bool bFrame1, bool bFrame2, COLORREF clr,
                           COLORREF clrFrameTopLeft, COLORREF clrFrameBottomRight,
                           bool bNoFrame)
{
    const int nEntry = StockGlyphEntryByCode(nCode, bSelector1, bSelector2);
    // An unknown code paints no glyph, but the frame below is still drawn if it is wanted.
    if (nEntry >= 0)
    {
        const COLORREF arrColors[2] = {0, clr};
        // The paint manager gets the first chance to draw the glyph; the direct call serves while
        // there is no manager.
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
            pPM->PaintGlyph(dc, rc, ExtGlyphTableEntry(nEntry), arrColors);
        else
            ExtPaintGlyph(dc, rc, ExtGlyphTableEntry(nEntry), arrColors);
    }
    // Either frame flag is enough, and both lead to the same frame; bNoFrame overrides them.
    if (!bNoFrame && (bFrame1 || bFrame2))
        dc.Draw3dRect(&rc, clrFrameTopLeft, clrFrameBottomRight);
}

// Walks up the runtime class chain and compares names, so the class need not be known to the
// calling code. The class itself counts as well as its bases, upper and lower case differ, and a
// null argument gives false.
bool ExtIsKindOfClassName(const CObject* pObject, LPCSTR strClassName)
{
    if (pObject == nullptr || strClassName == nullptr)
        return false;
    for (CRuntimeClass* p = pObject->GetRuntimeClass(); p != nullptr; p = p->m_pBaseClass)
        if (::lstrcmpA(p->m_lpszClassName, strClassName) == 0)
            return true;
    return false;
}

double ExtRelativeLuminance(COLORREF clr)
{
    // Undoes the sRGB gamma of one channel: a straight line for dark values and a power curve
    // above them. The input is 0 to 255 and the result 0 to 1.
    auto channel = [](int v) {
        const double d = v / 255.0;
        return d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1. Green counts most, because the
    // eye is most sensitive to it.
    return 0.2126 * channel(GetRValue(clr)) + 0.7152 * channel(GetGValue(clr))
        + 0.0722 * channel(GetBValue(clr));
}

double ExtContrastRatio(COLORREF clrA, COLORREF clrB)
{
    const double la = ExtRelativeLuminance(clrA), lb = ExtRelativeLuminance(clrB);
    // The lighter colour is always the numerator, so the order of the arguments does not matter.
    // Equal colours give 1 and black on white gives 1.05 / 0.05 = 21; the added 0.05 also keeps
    // the divisor above zero.
    return (la > lb ? la + 0.05 : lb + 0.05) / (la > lb ? lb + 0.05 : la + 0.05);
}
