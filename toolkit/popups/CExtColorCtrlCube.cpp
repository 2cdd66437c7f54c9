// The colour cubes of CExtColorCtrl: the RGB cube (black in the middle) and the CMY cube
// (white in the middle) seen from one corner, three handles on the edges setting the three
// components and a click on a face picking the colour under the pointer. The cube is
// rendered once per size into a cached bitmap; colour changes move only handles and lines.
// A cube without area (a tiny client) is neither rendered nor tracked.
#include "CExtColorCtrl.h"

#include <algorithm>

#include "ExtColor.h"
#include "ExtMemoryDC.h"
#include "ExtPaintFunctions.h"

namespace {

// Expects lo <= hi; OnTrack checks the extent of the cube before calling it.
int ColorCubeClamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

void ColorCubeLine(HDC hDC, const POINT* pts, int nCount)
{
    ::Polyline(hDC, pts, nCount);
}

// Draws two nested one-pixel frames, black outside and white inside, so a handle stands out on
// dark and light faces alike. The middle is left open and shows the cube.
void ColorCubeHandleFrame(HDC hDC, const RECT& rcOuter)
{
    RECT rc = rcOuter;
    ::FrameRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&rc, -1, -1);
    ::FrameRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

bool ColorCubeInPolygon(const POINT* pts, int nCount, int x, int y)
{
    HRGN hRgn = ::CreatePolygonRgn(pts, nCount, ALTERNATE);
    if (hRgn == nullptr)
        return false;
    const bool bIn = ::PtInRegion(hRgn, x, y) != FALSE;
    ::DeleteObject(hRgn);
    return bIn;
}

} // namespace

CExtColorCtrl::cube_data_t::cube_data_t(bool bCmy) : m_bCmy(bCmy)
{
    UpdateHandles();
}

// For the CMY cube the components are those of the inverted colour. This and MakeColor are where
// the two cubes differ, so the geometry, handles and tracking serve both.
void CExtColorCtrl::cube_data_t::GetComponents(COLORREF clr, int& c1, int& c2, int& c3) const
{
    const COLORREF c = m_bCmy ? ColorInvert(clr) : clr;
    c1 = GetRValue(c);
    c2 = GetGValue(c);
    c3 = GetBValue(c);
}

COLORREF CExtColorCtrl::cube_data_t::MakeColor(int c1, int c2, int c3) const
{
    const COLORREF c = RGB(c1, c2, c3);
    return m_bCmy ? ColorInvert(c) : c;
}

void CExtColorCtrl::cube_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                        bool bKeepColors)
{
    // Compares clamped sizes because the base class stores clamped ones; otherwise a width of 0
    // would differ from the stored 1 on every layout and drop the cache. The test must come before
    // the base call overwrites the old size.
    if (std::max(1, nWidth) != m_nWidth || std::max(1, nHeight) != m_nHeight)
        ReleaseCache();
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    // BuildCube sets the cube rectangle and corner points, so the handles can be placed only after
    // it.
    BuildCube(hDC, hPalette);
    UpdateHandles();
}

void CExtColorCtrl::cube_data_t::ReleaseCache()
{
    m_cacheCube.Destroy();
    m_nDragPart = 0;
}

// Computes the geometry and renders the three visible faces. An existing bitmap ends the call at
// once, so size, palette and colour depth take effect again only after ReleaseCache.
void CExtColorCtrl::cube_data_t::BuildCube(HDC hDC, HPALETTE hPalette)
{
    if (m_cacheCube.IsCreated())
        return;
    RECT rc = {0, 0, m_nWidth, m_nHeight};
    ::InflateRect(&rc, -m_nMargin, -m_nMargin);
    {
        const int w = rc.right - rc.left;
        const int h = rc.bottom - rc.top;
        // Trims the longer direction evenly to get a square: 180 by 128 loses 26 pixels at the
        // left and right and becomes 128 by 128.
        if (w > h) {
            rc.left += (w - h) / 2;
            rc.right -= (w - h) / 2;
        } else if (h > w) {
            rc.top += (h - w) / 2;
            rc.bottom -= (h - w) / 2;
        }
    }
    if (((rc.right - rc.left) % 4) != 0)
        rc.right -= 3;
    if (((rc.bottom - rc.top) % 4) != 0)
        rc.bottom -= 3;
    m_rcCube = rc;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    // The centre is the near corner, where all components are zero. The three edges leading from
    // it to these points carry components 1, 2 and 3. With a height of 128, the left and right
    // points lie 32 pixels below the centre.
    m_ptTop = {cx, rc.top};
    m_ptLeft = {rc.left, rc.bottom - h / 4};
    m_ptRight = {rc.right, rc.bottom - h / 4};
    m_ptCenter = {cx, cy};
    // On failure the geometry is already stored, and the next Paint tries again to create the
    // bitmap.
    if (!m_cacheCube.Create(hDC, w, h))
        return;
    HPALETTE hOld = nullptr;
    if (hPalette != nullptr) {
        hOld = ::SelectPalette(m_cacheCube.GetDC(), hPalette, FALSE);
        ::RealizePalette(m_cacheCube.GetDC());
    }
    const int n = h / 2;
    const int hw = w / 2;
    const bool bDeep = GetScreenColorDepth() > 8;
    auto put = [&](int x, int y, COLORREF clr) {
        // At 8 bits per pixel or fewer, each sample fills a small block instead of one pixel.
        if (bDeep)
            m_cacheCube.SetPixel(x, y, clr);
        else
            m_cacheCube.Fill(x - 2, y - 2, x + 2, y + 2, clr);
    };
    if (w >= 1 && h >= 1 && n >= 1) {
        // Both loops include n, so each component reaches 0 and 255 exactly. For n = 64, step 32
        // gives 255 * 32 / 64 = 127. The caller's check that n >= 1 protects these divisions.
        for (int i = 0; i <= n; ++i) {
            const int vi = 255 * i / n;
            for (int k = 0; k <= n; ++k) {
                const int vk = 255 * k / n;
                // Component 1 rises upwards with i. Component 2 moves left with k, dropping one
                // pixel for every two; the next line mirrors this to the right for component 3.
                put(hw - 1 - k, n - i + k / 2, MakeColor(vi, vk, 0));
                put(hw + k, n - i + k / 2, MakeColor(vi, 0, vk));
                const COLORREF c23 = MakeColor(0, vk, vi);
                put(hw + i - k, n + i / 2 + k / 2, c23);
                // Halving i and k separately skips rows on this face: in column hw, where i equals
                // k, the offsets run 0, 0, 2, 2, 4. The extra pixel on the left fills them; i = 2,
                // k = 1 lands at hw + 1 in row n + 1 and so also covers hw in that row.
                if (bDeep)
                    put(hw + i - k - 1, n + i / 2 + k / 2, c23);
            }
        }
    }
    if (hOld != nullptr)
        ::SelectPalette(m_cacheCube.GetDC(), hOld, FALSE);
    UpdateHandles();
}

void CExtColorCtrl::cube_data_t::UpdateHandles()
{
    const int w = m_rcCube.right - m_rcCube.left;
    const int h = m_rcCube.bottom - m_rcCube.top;
    // A cube without area has no place for handles, so the points keep their previous values.
    if (w < 1 || h < 1)
        return;
    int c1 = 0, c2 = 0, c3 = 0;
    GetComponents(m_clr, c1, c2, c3);
    const int n = h / 2;
    const int cx = m_ptCenter.x;
    const int cy = m_ptCenter.y;
    // Scales a component to the edge length: with n = 64, a value of 128 moves handle 1 up by 32
    // pixels.
    const int d1 = c1 * n / 255;
    m_ptHandle1 = {cx, cy - d1};
    // Dividing by 510 instead of 255 gives half the slope, so the handle stays on the slanted
    // edge: at 255 and n = 64 it is 64 pixels to the left and 32 down.
    m_ptHandle2 = {cx - n * c2 / 255, cy + n * c2 / 510};
    m_ptHandle3 = {cx + n * c3 / 255, cy + n * c3 / 510};
    // These are the corners of the box spanned by the three components, found by adding the
    // offsets of the handles. m_ptAll is the corner where all three meet.
    m_pt12 = {m_ptHandle2.x, m_ptHandle2.y - d1};
    m_pt13 = {m_ptHandle3.x, m_ptHandle3.y - d1};
    m_pt23 = {cx - n * c2 / 255 + n * c3 / 255, cy + n * c2 / 510 + n * c3 / 510};
    m_ptAll = {m_pt23.x, m_pt23.y - d1};
}

void CExtColorCtrl::cube_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    HPALETTE hOld = nullptr;
    if (hPalette != nullptr) {
        hOld = ::SelectPalette(hDC, hPalette, FALSE);
        ::RealizePalette(hDC);
    }
    // Rebuilds the bitmap if ReleaseCache has run since the last layout or an earlier creation
    // failed.
    BuildCube(hDC, hPalette);
    const int w = m_rcCube.right - m_rcCube.left;
    const int h = m_rcCube.bottom - m_rcCube.top;
    if (m_cacheCube.IsCreated() && w >= 1 && h >= 1) {
        TransparentBlitMasked(hDC, m_rcCube.left, m_rcCube.top, w, h, m_cacheCube.GetDC(), 0, 0, w, h,
                              RGB(255, 255, 255));
        HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(BLACK_PEN));
        const POINT axes1[3] = {m_ptTop, m_ptCenter, m_ptRight};
        const POINT axes2[2] = {m_ptLeft, m_ptCenter};
        ColorCubeLine(hDC, axes1, 3);
        ColorCubeLine(hDC, axes2, 2);
        ::SelectObject(hDC, ::GetStockObject(WHITE_PEN));
        // One stroke covers eight edges of the box and box2 adds the ninth. The remaining three
        // start at the centre and lie on the black axes, so they are not drawn again.
        const POINT box[9] = {m_pt12, m_ptHandle2, m_pt23, m_ptHandle3, m_pt13,
                              m_ptHandle1, m_pt12, m_ptAll, m_pt13};
        const POINT box2[2] = {m_ptAll, m_pt23};
        ColorCubeLine(hDC, box, 9);
        ColorCubeLine(hDC, box2, 2);
        ::SelectObject(hDC, hOldPen);
        const int hx = m_nHandleHalfWidth;
        const int hy = m_nHandleHalfHeight;
        ColorCubeHandleFrame(hDC, RECT{m_ptHandle1.x - hx, m_ptHandle1.y - hy, m_ptHandle1.x + hx + 1,
                                       m_ptHandle1.y + hy + 1});
        ColorCubeHandleFrame(hDC, RECT{m_ptHandle2.x - hx, m_ptHandle2.y - hy, m_ptHandle2.x + hx,
                                       m_ptHandle2.y + hy});
        ColorCubeHandleFrame(hDC, RECT{m_ptHandle3.x - hx, m_ptHandle3.y - hy, m_ptHandle3.x + hx,
                                       m_ptHandle3.y + hy});
    }
    if (hOld != nullptr)
        ::SelectPalette(hDC, hOld, FALSE);
}

void CExtColorCtrl::cube_data_t::OnButtonDown(UINT nFlags, int x, int y)
{
    m_nDragPart = 0;
    const POINT* arrHandles[3] = {&m_ptHandle1, &m_ptHandle2, &m_ptHandle3};
    const int hx = m_nHandleHalfWidth;
    const int hy = m_nHandleHalfHeight;
    // Handles lie on top of the faces, so they are tested first. For a colour with all components
    // zero, the three coincide at the centre and handle 1 wins.
    for (int i = 0; i < 3; ++i) {
        const RECT rc = {arrHandles[i]->x - hx, arrHandles[i]->y - hy, arrHandles[i]->x + hx,
                         arrHandles[i]->y + hy};
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) {
            m_nDragPart = i + 1;
            // The part number must be set before this call; the component then jumps to the
            // pointer at once.
            OnTrack(nFlags | 1, x, y);
            return;
        }
    }
    // With so few colours the faces are drawn in blocks, and picking is left to the handles.
    if (GetScreenColorDepth() <= 8)
        return;
    const RECT& rc = m_rcCube;
    const int h = rc.bottom - rc.top;
    // Each face is a four-cornered outline named after the two components that vary on it; all
    // three share the centre.
    const POINT face12[4] = {m_ptLeft, {rc.left, rc.top + h / 4}, m_ptTop, m_ptCenter};
    const POINT face13[4] = {m_ptRight, {rc.right, rc.top + h / 4}, m_ptTop, m_ptCenter};
    const POINT face23[4] = {m_ptLeft, {m_ptCenter.x, rc.bottom}, m_ptRight, m_ptCenter};
    const POINT* arrFaces[3] = {face12, face13, face23};
    // The RGB channel that carries the face's missing component: blue, green, red.
    static const int s_arrColorCubeKeptChannel[3] = {2, 1, 0};
    for (int f = 0; f < 3; ++f) {
        if (!ColorCubeInPolygon(arrFaces[f], 4, x, y))
            continue;
        // The bitmap starts at the corner of the cube rectangle, so client coordinates are shifted
        // first. An invalid or white pixel picks nothing.
        const COLORREF clrPixel = m_cacheCube.GetPixel(x - rc.left, y - rc.top);
        if (clrPixel == CLR_INVALID || clrPixel == RGB(255, 255, 255))
            return;
        BYTE arr[3] = {GetRValue(clrPixel), GetGValue(clrPixel), GetBValue(clrPixel)};
        // A face supplies two components, and the third would take its value from the face. With
        // Ctrl held it is kept: on the RGB cube, a click on (200, 50, 0) with a current blue of 90
        // gives (200, 50, 90).
        if ((nFlags & MK_CONTROL) != 0) {
            const int k = s_arrColorCubeKeptChannel[f];
            arr[k] = k == 0 ? GetRValue(m_clr) : (k == 1 ? GetGValue(m_clr) : GetBValue(m_clr));
        }
        SetColor(RGB(arr[0], arr[1], arr[2]));
        // m_nDragPart is still 0 here, so a click on a face does not start a drag.
        return;
    }
}

void CExtColorCtrl::cube_data_t::OnButtonUp(UINT, int, int)
{
    m_nDragPart = 0;
}

void CExtColorCtrl::cube_data_t::OnTrack(UINT, int x, int y)
{
    if (m_nDragPart < 1 || m_nDragPart > 3)
        return;
    const RECT& rc = m_rcCube;
    const int cx = m_ptCenter.x;
    const int cy = m_ptCenter.y;
    int c[3] = {0, 0, 0};
    GetComponents(m_clr, c[0], c[1], c[2]);
    int v = 0;
    if (m_nDragPart == 1) {
        if (cy - rc.top < 1)
            return;
        const int yy = ColorCubeClamp(y, rc.top, cy);
        // Both differences are negative or zero, and the clamp keeps the quotient within 0..255.
        // With top 10, centre 74 and y = 42, it is -32 * 255 / -64 = 127. The check above rules
        // out a zero divisor.
        v = (yy - cy) * 255 / (rc.top - cy);
    } else if (m_nDragPart == 2) {
        if (cx - rc.left < 1)
            return;
        // Handles 2 and 3 move along slanted edges but follow x alone; UpdateHandles derives the
        // matching y.
        const int xx = ColorCubeClamp(x, rc.left, cx);
        v = (xx - cx) * 255 / (rc.left - cx);
    } else {
        if (rc.right - cx < 1)
            return;
        const int xx = ColorCubeClamp(x, cx, rc.right);
        v = (cx - xx) * 255 / (cx - rc.right);
    }
    // An unchanged component leaves the colour and the handles as they are.
    if (c[m_nDragPart - 1] == v)
        return;
    c[m_nDragPart - 1] = v;
    m_clr = MakeColor(c[0], c[1], c[2]);
    UpdateHandles();
}

void CExtColorCtrl::cube_data_t::SetColor(COLORREF clr)
{
    any_picker_data_t::SetColor(clr);
    // The handle points are derived from m_clr, so they are recomputed after the base class has
    // stored the new colour; SetHLS follows the same order.
    UpdateHandles();
}

void CExtColorCtrl::cube_data_t::SetHLS(double fHue, double fLightness, double fSaturation)
{
    any_picker_data_t::SetHLS(fHue, fLightness, fSaturation);
    UpdateHandles();
}
