// CExtBitmap: drawing into device contexts (raster operations, alpha blending with the
// system's AlphaBlend or our own per-pixel blend), nine-part skins, regions, and the
// DPI-scaled image of a static control.
#include "ExtBitmap.h"

#include <algorithm>
#include <mutex>

namespace {

// Builds the blend settings for both system AlphaBlend calls. AC_SRC_ALPHA makes the system read
// per-pixel alpha and expects colours already multiplied by it, so callers must hand over a
// premultiplied bitmap; straight colours would come out too bright.
BLENDFUNCTION BlendOf(BYTE nConstantAlpha)
{
    BLENDFUNCTION bf;
    bf.BlendOp = AC_SRC_OVER;
    bf.BlendFlags = 0;
    bf.SourceConstantAlpha = nConstantAlpha;
    bf.AlphaFormat = AC_SRC_ALPHA;
    return bf;
}

// GetLayout reports failure as GDI_ERROR, which has every bit set, so a DC whose layout can't be
// read counts as right-to-left and is kept away from the system blend unless the bitmap's flag
// allows it.
bool IsRightToLeft(HDC hDC)
{
    return (::GetLayout(hDC) & LAYOUT_RTL) != 0;
}

// Inverted rectangles count as empty too. The skin code relies on this when the margins are wider
// than the target: a width of 6 with margins of 4 on both sides gives a middle part from 4 to 2,
// which must be skipped.
bool RectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Plain drawing

int CExtBitmap::DrawRaw(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                        DWORD dwRop) const
{
    // Here sy counts from the bottom row, as StretchDIBits does for a bottom-up DIB; callers with
    // top-down coordinates go through DrawStretched. The result is -1 for an empty bitmap or null
    // DC, otherwise whatever StretchDIBits returns, a scan-line count rather than a success flag.
    if (IsEmpty() || hDC == nullptr)
        return -1;
    return ::StretchDIBits(hDC, dx, dy, dw, dh, sx, sy, sw, sh, ExtDibBits(m_pBlock),
                           reinterpret_cast<const BITMAPINFO*>(m_pBlock), DIB_RGB_COLORS, dwRop);
}

// The drawing methods that take top-down source coordinates all end here, and this is the one
// place where the source row is turned round. Flipping it again in a caller would select the wrong
// rows.
int CExtBitmap::DrawStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                              int sh, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    // The source is given top-down; a bottom-up DIB counts its source rows from the
    // bottom.
    const int H = m_pBlock->biHeight;
    // With a height of 100, sy = 10 and sh = 20, the source starts at stored row 100 - 10 - 20 =
    // 70 and covers stored rows 70 to 89, which are image rows 10 to 29 from the top.
    return DrawRaw(hDC, dx, dy, dw, dh, sx, H - sy - sh, sw, sh, dwRop);
}

int CExtBitmap::DrawArea(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop) const
{
    return DrawStretched(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left,
                         rcDst.bottom - rcDst.top, rcSrc.left, rcSrc.top,
                         rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, dwRop);
}

int CExtBitmap::DrawWhole(HDC hDC, const RECT& rcDst, DWORD dwRop) const
{
    const SIZE s = GetSize();
    return DrawArea(hDC, rcDst, RECT{0, 0, s.cx, s.cy}, dwRop);
}

int CExtBitmap::DrawAt(HDC hDC, int x, int y, int w, int h, DWORD dwRop) const
{
    const SIZE s = GetSize();
    return DrawStretched(hDC, x, y, w, h, 0, 0, s.cx, s.cy, dwRop);
}

// ---------------------------------------------------------------------------------------
// Alpha drawing

int CExtBitmap::OwnAlphaBlend(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                              int sh, BYTE nConstantAlpha) const
{
    // Negative sizes, which GDI's stretching calls take as mirroring, are refused here because the
    // sizes below also serve as bitmap dimensions.
    if (dw <= 0 || dh <= 0)
        return -1;
    // Only the part of the destination that the DC can show is blended: an image stretched
    // over a huge area on a small target costs two bitmaps of what is seen. The source is
    // stretched as over the whole destination and cut there, so every pixel is the one the
    // whole blend gives.
    RECT rcDst = {dx, dy, dx + dw, dy + dh};
    // The visible part starts as the whole destination, so when GetClipBox reports ERROR the blend
    // goes on over the full rectangle. An empty clip region or no overlap returns 0, since drawing
    // nothing is then the right result.
    RECT rcVis = rcDst;
    RECT rcClip{};
    const int nClip = ::GetClipBox(hDC, &rcClip);
    if (nClip == NULLREGION)
        return 0;
    if (nClip != ERROR && !::IntersectRect(&rcVis, &rcDst, &rcClip))
        return 0;
    const int vx = rcVis.left, vy = rcVis.top;
    const int vw = rcVis.right - rcVis.left, vh = rcVis.bottom - rcVis.top;
    // Surface A receives the stretched source with its alpha and surface B a copy of what the
    // target shows now. The blend is computed into B and B is copied back, so the target changes
    // in one step.
    HDC hA = ::CreateCompatibleDC(hDC);
    HDC hB = ::CreateCompatibleDC(hDC);
    void* pA = nullptr;
    void* pB = nullptr;
    // Each allocation depends on the one before it, so testing bmB alone covers every failure. The
    // cleanup then releases whichever handles were created.
    HBITMAP bmA = (hA && hB) ? ExtCreateDibSection32(hDC, vw, vh, &pA) : nullptr;
    HBITMAP bmB = bmA ? ExtCreateDibSection32(hDC, vw, vh, &pB) : nullptr;
    if (bmB == nullptr) {
        if (bmA)
            ::DeleteObject(bmA);
        if (hA)
            ::DeleteDC(hA);
        if (hB)
            ::DeleteDC(hB);
        return -1;
    }
    // The previous objects are kept because a bitmap can't be deleted while it is selected into a
    // DC; they are selected back before the deletes at the end.
    HGDIOBJ oldA = ::SelectObject(hA, bmA);
    HGDIOBJ oldB = ::SelectObject(hB, bmB);
    const int modeDC = ::SetStretchBltMode(hDC, COLORONCOLOR);
    // This mode governs how DrawStretched shrinks the source into A. COLORONCOLOR drops surplus
    // pixels whole, so each remaining pixel keeps the alpha that belongs to its colour; the
    // default mode of a new DC would combine the bits of neighbouring pixels.
    const int modeA = ::SetStretchBltMode(hA, COLORONCOLOR);
    const int modeB = ::SetStretchBltMode(hB, COLORONCOLOR);
    ::StretchBlt(hB, 0, 0, vw, vh, hDC, vx, vy, vw, vh, SRCCOPY);
    // The full destination size is kept and only the origin is shifted, so the scale doesn't
    // depend on clipping. With dx = -100 and the visible part starting at 0, the image is placed
    // at -100 in A and its first 100 columns fall outside the bitmap. The GdiFlush that follows is
    // required before the pixels are read directly, because GDI may still hold batched drawing.
    DrawStretched(hA, dx - vx, dy - vy, dw, dh, sx, sy, sw, sh, SRCCOPY);
    ::GdiFlush();
    BYTE* s = static_cast<BYTE*>(pA);
    BYTE* d = static_cast<BYTE*>(pB);
    const bool premultiplied = IsPremultiplied();
    // Both surfaces have the same size and 32 bits per pixel, so their rows carry no padding and
    // one linear walk keeps s and d on the same pixel. The cast comes before the multiplication so
    // that the product is computed as size_t.
    const size_t count = (size_t)vw * vh;
    for (size_t i = 0; i < count; ++i, s += 4, d += 4) {
        int a = s[3];
        int sc[3] = {s[0], s[1], s[2]};
        // Straight colours still need their own alpha, which first takes in the constant alpha. A
        // colour of 200 with alpha 128 and constant 255 contributes MulDiv(200, 128, 255) = 100.
        if (!premultiplied) {
            if (nConstantAlpha != 255)
                a = ::MulDiv(a, nConstantAlpha, 255);
            for (int& c : sc)
                c = ::MulDiv(c, a, 255);
        } else if (nConstantAlpha != 255) {
            // Premultiplied colours already carry the pixel's alpha, so they are scaled by the
            // constant alone. Using the combined alpha here would apply the pixel's alpha twice
            // and darken translucent areas.
            for (int& c : sc)
                c = ::MulDiv(c, nConstantAlpha, 255);
            a = ::MulDiv(a, nConstantAlpha, 255);
        }
        // Source-over for one channel: the target keeps the share the source leaves free.
        // Continuing with alpha 128 and a contribution of 100, a target value of 50 gives
        // MulDiv(127, 50, 255) = 25, so 125 is stored.
        for (int c = 0; c < 3; ++c)
            d[c] = (BYTE)((::MulDiv(255 - a, d[c], 255) + sc[c]) & 0xFF);
        d[3] = 0;
    }
    ::StretchBlt(hDC, vx, vy, vw, vh, hB, 0, 0, vw, vh, SRCCOPY);
    ::SetStretchBltMode(hDC, modeDC);
    ::SetStretchBltMode(hA, modeA);
    ::SetStretchBltMode(hB, modeB);
    ::SelectObject(hA, oldA);
    ::SelectObject(hB, oldB);
    ::DeleteObject(bmA);
    ::DeleteObject(bmB);
    ::DeleteDC(hA);
    ::DeleteDC(hB);
    return 0;
}

// Prefers the system's AlphaBlend and falls back to OwnAlphaBlend when the entry is missing, the
// DC is mirrored without the bitmap's flag allowing it, or the system call or its preparation
// fails. It isn't const because it may turn the bitmap's own pixels into premultiplied form, which
// then persists after the call.
int CExtBitmap::AlphaBlendStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy,
                                    int sw, int sh, BYTE nConstantAlpha)
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    // Without 32 bits per pixel and an alpha mask there is no per-pixel alpha to use, so the image
    // is copied opaquely. The constant alpha has no effect on this path, and the return value is
    // that of DrawStretched.
    if (GetBitsPerPixel() != 32 || GetAlphaMask() == 0)
        return DrawStretched(hDC, dx, dy, dw, dh, sx, sy, sw, sh, SRCCOPY);
    PFN_EXT_ALPHA_BLEND pfnAlphaBlend = ExtBitmapGetAlphaBlend();
    if (pfnAlphaBlend != nullptr &&
        ((GetDibFlags() & __EXT_DIB_FLAG_MIRRORED_TARGET) != 0 || !IsRightToLeft(hDC))) {
        // Points at whichever bitmap holds premultiplied pixels, this one or the local copy. The
        // copy is declared outside the inner block so that it is still alive when the handle is
        // made from it.
        const CExtBitmap* pixels = this;
        CExtBitmap copy;
        if (!IsPremultiplied()) {
            if (CanPremultiplyInPlace()) {
                SetPremultipliedFlag(true);
                PremultiplyAlpha(true);
            } else {
                // The bitmap can't be changed in place, so a temporary copy is premultiplied and
                // this object stays straight. If the system blend then fails, OwnAlphaBlend reads
                // this object's own state and does the multiplication itself.
                if (!copy.AssignFromBitmap(*this, false) || copy.IsEmpty())
                    return -1;
                copy.SetPremultipliedFlag(true);
                copy.PremultiplyAlpha(true);
                pixels = &copy;
            }
        }
        // The DC and the handle live for this one call, and the handle is made from the whole
        // bitmap even when a small part is drawn. CExtBitmapCache avoids that cost by keeping its
        // handle.
        HDC hMem = ::CreateCompatibleDC(hDC);
        HBITMAP hbm = hMem ? pixels->CreateBitmapHandle(hDC, false) : nullptr;
        if (hbm != nullptr) {
            HGDIOBJ old = ::SelectObject(hMem, hbm);
            const BOOL ok =
                pfnAlphaBlend(hDC, dx, dy, dw, dh, hMem, sx, sy, sw, sh, BlendOf(nConstantAlpha));
            ::SelectObject(hMem, old);
            ::DeleteObject(hbm);
            ::DeleteDC(hMem);
            if (ok)
                return 0;
        } else if (hMem) {
            ::DeleteDC(hMem);
        }
    }
    // Works from this object's pixels, not from the copy, and asks IsPremultiplied again, so it
    // gives a proper blend whether or not the code above changed the pixels in place.
    return OwnAlphaBlend(hDC, dx, dy, dw, dh, sx, sy, sw, sh, nConstantAlpha);
}

int CExtBitmap::AlphaBlendArea(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nAlpha)
{
    return AlphaBlendStretched(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left,
                               rcDst.bottom - rcDst.top, rcSrc.left, rcSrc.top,
                               rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, nAlpha);
}

int CExtBitmap::AlphaBlendWhole(HDC hDC, const RECT& rcDst, BYTE nAlpha)
{
    const SIZE s = GetSize();
    return AlphaBlendArea(hDC, rcDst, RECT{0, 0, s.cx, s.cy}, nAlpha);
}

int CExtBitmap::AlphaBlendAt(HDC hDC, int x, int y, int w, int h, BYTE nAlpha)
{
    const SIZE s = GetSize();
    return AlphaBlendStretched(hDC, x, y, w, h, 0, 0, s.cx, s.cy, nAlpha);
}

// Builds a premultiplied handle at the first suitable blend and reuses it, which pays off for
// skins, where one image may be blended in nine or more pieces. Whenever the cached handle can't
// be used or its blend fails, the base class does the whole job.
int CExtBitmapCache::AlphaBlendStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy,
                                         int sw, int sh, BYTE nConstantAlpha)
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    PFN_EXT_ALPHA_BLEND pfnAlphaBlend = ExtBitmapGetAlphaBlend();
    // The handle is built only while none is kept, so code that changes the pixels must drop it,
    // or later blends would go on showing the old image.
    if (m_hCached == nullptr && pfnAlphaBlend != nullptr && GetBitsPerPixel() == 32 &&
        GetAlphaMask() != 0) {
        if (!IsPremultiplied() && CanPremultiplyInPlace()) {
            SetPremultipliedFlag(true);
            PremultiplyAlpha(true); // drops a cached handle; none exists yet
            // The handle has to be made after PremultiplyAlpha: made earlier it would hold
            // straight colours and would also be dropped by that call.
            m_hCached = CreateBitmapHandle(false);
        } else if (!IsPremultiplied()) {
            // The pixels must stay straight here, so the handle comes from a premultiplied copy
            // that is discarded at the end of the block. The cached image and the object's own
            // pixels then differ in form on purpose.
            CExtBitmap copy(*this);
            copy.SetPremultipliedFlag(true);
            copy.PremultiplyAlpha(true);
            m_hCached = copy.CreateBitmapHandle(false);
        } else {
            m_hCached = CreateBitmapHandle(false);
        }
    }
    // A mirrored DC goes to the base class, which looks at the bitmap's flag before choosing
    // between the system blend and its own.
    if (pfnAlphaBlend != nullptr && m_hCached != nullptr && !IsRightToLeft(hDC)) {
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        if (hMem != nullptr) {
            // The cached handle must be deselected again before the DC goes, because a bitmap can
            // be selected into only one DC at a time and the next call needs it free.
            HGDIOBJ old = ::SelectObject(hMem, m_hCached);
            const BOOL ok =
                pfnAlphaBlend(hDC, dx, dy, dw, dh, hMem, sx, sy, sw, sh, BlendOf(nConstantAlpha));
            ::SelectObject(hMem, old);
            ::DeleteDC(hMem);
            if (ok)
                return 0;
        }
    }
    return CExtBitmap::AlphaBlendStretched(hDC, dx, dy, dw, dh, sx, sy, sw, sh, nConstantAlpha);
}

// ---------------------------------------------------------------------------------------
// Nine-part skins

void CExtBitmap::DrawTiledPart(HDC hDC, const RECT& rcDst, const RECT& rcSrc, bool bTileX,
                               bool bTileY, bool bAlpha, DWORD dwRop, BYTE nAlpha)
{
    // L and T are the width and height of one source tile. Both must be positive, since they are
    // the loop steps when tiling and a zero step would never reach the far edge.
    const int L = rcSrc.right - rcSrc.left, T = rcSrc.bottom - rcSrc.top;
    if (L <= 0 || T <= 0 || RectEmpty(rcDst))
        return;
    auto draw = [&](const RECT& d, const RECT& s) {
        if (bAlpha)
            AlphaBlendArea(hDC, d, s, nAlpha);
        else
            DrawArea(hDC, d, s, dwRop);
    };
    // Columns: along x in tiles of L when tiling, else one column of the whole width.
    for (int x = rcDst.left; x < rcDst.right;) {
        RECT d{x, rcDst.top, rcDst.right, rcDst.bottom};
        RECT s = rcSrc;
        if (bTileX) {
            // The last tile is cut instead of squeezed: for a target from 0 to 25 and tiles of 10,
            // the third column covers 20 to 25 and takes just the first 5 source columns. Source
            // and target widths stay equal, so tiles aren't scaled along x.
            d.right = std::min<LONG>(x + L, rcDst.right);
            s.right = s.left + (d.right - d.left);
        }
        for (int y = rcDst.top; y < rcDst.bottom;) {
            RECT dd{d.left, y, d.right, rcDst.bottom};
            RECT ss = s;
            // Without vertical tiling dd keeps the full height and the loop runs once, stretching
            // the source along y. The two axes are independent, so a part can be tiled along one
            // and stretched along the other.
            if (bTileY) {
                dd.bottom = std::min<LONG>(y + T, rcDst.bottom);
                ss.bottom = ss.top + (dd.bottom - dd.top);
            }
            draw(dd, ss);
            y = dd.bottom;
        }
        x = d.right;
    }
}

// Shared by the plain and the alpha skins; bAlpha decides whether pieces go to AlphaBlendArea with
// nAlpha or to DrawArea with dwRop, and the other value is ignored. D is the target, S the source
// area and M the margin widths, used at the same size on both sides, so corners are not scaled.
bool CExtBitmap::SkinnedImpl(HDC hDC, const RECT& D, const RECT& S, const RECT& M, int nMode,
                             bool bDrawCentre, bool bHalftone, bool bAlpha, DWORD dwRop,
                             BYTE nAlpha)
{
    // Tested before the bitmap and the DC, so drawing nothing on request succeeds even with an
    // empty bitmap.
    if (nMode == __EDM_NONE)
        return true;
    if (IsEmpty() || hDC == nullptr)
        return false;
    auto draw = [&](const RECT& d, const RECT& s) {
        if (bAlpha)
            AlphaBlendArea(hDC, d, s, nAlpha);
        else
            DrawArea(hDC, d, s, dwRop);
    };
    if (nMode == __EDM_CENTER) {
        // Centre mode ignores the margins and draws the source at its own size. A 40-wide source
        // in a 100-wide target starts 30 in; a 20-wide source in a 10-wide target starts at -5 and
        // sticks out on both sides, as nothing clips it to D.
        const int sw = S.right - S.left, sh = S.bottom - S.top;
        const int x = D.left + ((D.right - D.left) - sw) / 2;
        const int y = D.top + ((D.bottom - D.top) - sh) / 2;
        const RECT d{x, y, x + sw, y + sh};
        if (::RectVisible(hDC, &d))
            draw(d, S);
        return true;
    }
    // The mode belongs to the caller's DC, so it is put back after the last part. HALFTONE smooths
    // stretched parts but is requested only on the NT family; elsewhere COLORONCOLOR is used.
    const int oldMode =
        ::SetStretchBltMode(hDC, (bHalftone && ExtBitmapIsNtFamily()) ? HALFTONE : COLORONCOLOR);
    // The horizontal mode tiles the top and bottom edges and the centre along x, the vertical mode
    // the side edges and the centre along y. A mode that matches none of these stretches every
    // part.
    const bool tileX = nMode == __EDM_TILE_H || nMode == __EDM_TILE;
    const bool tileY = nMode == __EDM_TILE_V || nMode == __EDM_TILE;
    // Parts that are empty or entirely clipped away are dropped here, before any stretching or
    // blending work. Corners pass false for both axes.
    auto part = [&](const RECT& d, const RECT& s, bool bx, bool by) {
        if (RectEmpty(d) || !::RectVisible(hDC, &d))
            return;
        if (bx || by)
            DrawTiledPart(hDC, d, s, bx, by, bAlpha, dwRop, nAlpha);
        else
            draw(d, s);
    };
    // Top-left corner, top edge, top-right corner.
    if (M.left > 0 && M.top > 0)
        part(RECT{D.left, D.top, D.left + M.left, D.top + M.top},
             RECT{S.left, S.top, S.left + M.left, S.top + M.top}, false, false);
    // The edge spans what the corners leave free. With margins of 4 and a target from 0 to 100 it
    // runs from 4 to 96, and the source is trimmed by the same margins.
    if (M.top > 0)
        part(RECT{D.left + M.left, D.top, D.right - M.right, D.top + M.top},
             RECT{S.left + M.left, S.top, S.right - M.right, S.top + M.top}, tileX, false);
    if (M.right > 0 && M.top > 0)
        part(RECT{D.right - M.right, D.top, D.right, D.top + M.top},
             RECT{S.right - M.right, S.top, S.right, S.top + M.top}, false, false);
    // Left and right edges.
    if (M.left > 0)
        part(RECT{D.left, D.top + M.top, D.left + M.left, D.bottom - M.bottom},
             RECT{S.left, S.top + M.top, S.left + M.left, S.bottom - M.bottom}, false, tileY);
    if (M.right > 0)
        part(RECT{D.right - M.right, D.top + M.top, D.right, D.bottom - M.bottom},
             RECT{S.right - M.right, S.top + M.top, S.right, S.bottom - M.bottom}, false, tileY);
    // Bottom-left corner, bottom edge, bottom-right corner.
    if (M.left > 0 && M.bottom > 0)
        part(RECT{D.left, D.bottom - M.bottom, D.left + M.left, D.bottom},
             RECT{S.left, S.bottom - M.bottom, S.left + M.left, S.bottom}, false, false);
    if (M.bottom > 0)
        part(RECT{D.left + M.left, D.bottom - M.bottom, D.right - M.right, D.bottom},
             RECT{S.left + M.left, S.bottom - M.bottom, S.right - M.right, S.bottom}, tileX, false);
    if (M.right > 0 && M.bottom > 0)
        part(RECT{D.right - M.right, D.bottom - M.bottom, D.right, D.bottom},
             RECT{S.right - M.right, S.bottom - M.bottom, S.right, S.bottom}, false, false);
    // Centre.
    if (bDrawCentre)
        part(RECT{D.left + M.left, D.top + M.top, D.right - M.right, D.bottom - M.bottom},
             RECT{S.left + M.left, S.top + M.top, S.right - M.right, S.bottom - M.bottom}, tileX,
             tileY);
    ::SetStretchBltMode(hDC, oldMode);
    return true;
}

bool CExtBitmap::DrawSkinned(HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                             const RECT& rcMargins, int nMode, bool bDrawCentre, bool bHalftone,
                             DWORD dwRop) const
{
    // The cast is needed because SkinnedImpl is shared with the alpha path, which may premultiply
    // the pixels. With bAlpha false it reaches only DrawArea, which is const, so the bitmap isn't
    // modified.
    return const_cast<CExtBitmap*>(this)->SkinnedImpl(hDC, rcDst, rcSrc, rcMargins, nMode,
                                                      bDrawCentre, bHalftone, false, dwRop, 0xFF);
}

bool CExtBitmap::DrawSkinnedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins, int nMode,
                                  bool bDrawCentre, bool bHalftone, DWORD dwRop) const
{
    const SIZE s = GetSize();
    return DrawSkinned(hDC, rcDst, RECT{0, 0, s.cx, s.cy}, rcMargins, nMode, bDrawCentre,
                       bHalftone, dwRop);
}

bool CExtBitmap::AlphaBlendSkinned(HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                                   const RECT& rcMargins, int nMode, bool bDrawCentre,
                                   bool bHalftone, BYTE nConstantAlpha)
{
    // The raster operation is passed as 0 because the alpha path doesn't read it.
    return SkinnedImpl(hDC, rcDst, rcSrc, rcMargins, nMode, bDrawCentre, bHalftone, true, 0,
                       nConstantAlpha);
}

bool CExtBitmap::AlphaBlendSkinnedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins,
                                        int nMode, bool bDrawCentre, bool bHalftone, BYTE nAlpha)
{
    const SIZE s = GetSize();
    return AlphaBlendSkinned(hDC, rcDst, RECT{0, 0, s.cx, s.cy}, rcMargins, nMode, bDrawCentre,
                             bHalftone, nAlpha);
}

bool CExtBitmap::DrawSkinnedExtended(HDC hDC, const RECT& D, const RECT& S, const RECT& M,
                                     int nExtraDestTop, int nExtraSrcTop, bool bDrawCentre,
                                     bool bHalftone, DWORD dwRop) const
{
    // A nine-part skin with an additional band below the top margin, nExtraDestTop high in the
    // target and nExtraSrcTop high in the source. The band can thus be stretched separately, while
    // the top corners keep their size. All parts are stretched; there is no tiling here.
    if (IsEmpty() || hDC == nullptr)
        return false;
    const int oldMode =
        ::SetStretchBltMode(hDC, (bHalftone && ExtBitmapIsNtFamily()) ? HALFTONE : COLORONCOLOR);
    // A part outside the clipping (a frame's centre under its client area) costs its
    // stretching and shows nothing.
    auto part = [&](const RECT& d, const RECT& s) {
        // The source is tested as well, because the two band heights are independent: with a
        // target band but nExtraSrcTop = 0, the strips beside the band have no source rows and are
        // skipped.
        if (!RectEmpty(d) && !RectEmpty(s) && ::RectVisible(hDC, &d))
            DrawArea(hDC, d, s, dwRop);
    };
    const int ed = nExtraDestTop, es = nExtraSrcTop;
    if (M.top > 0 || ed > 0) {
        // The middle of the top takes margin and band as one piece. With M.top = 4, ed = 20 and es
        // = 10, 14 source rows are stretched over 24 target rows.
        part(RECT{D.left + M.left, D.top, D.right - M.right, D.top + M.top + ed},
             RECT{S.left + M.left, S.top, S.right - M.right, S.top + M.top + es});
        if (M.left > 0) {
            part(RECT{D.left, D.top, D.left + M.left, D.top + M.top},
                 RECT{S.left, S.top, S.left + M.left, S.top + M.top});
            // The band's side strip is drawn apart from the corner, so in the same example the
            // corner stays 4 rows to 4 rows and only the 10 band rows are stretched to 20.
            if (ed > 0)
                part(RECT{D.left, D.top + M.top, D.left + M.left, D.top + M.top + ed},
                     RECT{S.left, S.top + M.top, S.left + M.left, S.top + M.top + es});
        }
        if (M.right > 0) {
            part(RECT{D.right - M.right, D.top, D.right, D.top + M.top},
                 RECT{S.right - M.right, S.top, S.right, S.top + M.top});
            if (ed > 0)
                part(RECT{D.right - M.right, D.top + M.top, D.right, D.top + M.top + ed},
                     RECT{S.right - M.right, S.top + M.top, S.right, S.top + M.top + es});
        }
    }
    if (M.bottom > 0)
        part(RECT{D.left + M.left, D.bottom - M.bottom, D.right - M.right, D.bottom},
             RECT{S.left + M.left, S.bottom - M.bottom, S.right - M.right, S.bottom});
    if (M.left > 0) {
        // The sides, like the centre, start below the band, at M.top + ed in the target and M.top
        // + es in the source. Leaving out either offset would draw over the band or repeat its
        // pixels.
        part(RECT{D.left, D.top + M.top + ed, D.left + M.left, D.bottom - M.bottom},
             RECT{S.left, S.top + M.top + es, S.left + M.left, S.bottom - M.bottom});
        if (M.bottom > 0)
            part(RECT{D.left, D.bottom - M.bottom, D.left + M.left, D.bottom},
                 RECT{S.left, S.bottom - M.bottom, S.left + M.left, S.bottom});
    }
    if (M.right > 0) {
        part(RECT{D.right - M.right, D.top + M.top + ed, D.right, D.bottom - M.bottom},
             RECT{S.right - M.right, S.top + M.top + es, S.right, S.bottom - M.bottom});
        if (M.bottom > 0)
            part(RECT{D.right - M.right, D.bottom - M.bottom, D.right, D.bottom},
                 RECT{S.right - M.right, S.bottom - M.bottom, S.right, S.bottom});
    }
    if (bDrawCentre)
        part(RECT{D.left + M.left, D.top + M.top + ed, D.right - M.right, D.bottom - M.bottom},
             RECT{S.left + M.left, S.top + M.top + es, S.right - M.right, S.bottom - M.bottom});
    ::SetStretchBltMode(hDC, oldMode);
    return true;
}

bool CExtBitmap::DrawSkinnedExtendedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins,
                                          int nExtraDestTop, int nExtraSrcTop, bool bDrawCentre,
                                          bool bHalftone, DWORD dwRop) const
{
    const SIZE s = GetSize();
    return DrawSkinnedExtended(hDC, rcDst, RECT{0, 0, s.cx, s.cy}, rcMargins, nExtraDestTop,
                               nExtraSrcTop, bDrawCentre, bHalftone, dwRop);
}

// ---------------------------------------------------------------------------------------
// Regions

namespace {

std::once_flag g_regionLimitsOnce;
// Chunk is the number of rectangles by which the buffer grows, flush the number at which they are
// turned into a region. By default the buffer grows in steps of 200 up to 2000 and is then
// emptied; with both at 1, each rectangle becomes a region of its own.
DWORD g_nRegionChunk = 200;
DWORD g_nRegionFlush = 2000;

void RegionLimits()
{
    // The limits are shared by all builders and are settled once, even when several threads build
    // regions at the same time. Every builder must pass through here before reading them.
    std::call_once(g_regionLimitsOnce, [] {
        if (ExtBitmapIsNt4()) {
            g_nRegionChunk = 1;
            g_nRegionFlush = 1;
        }
    });
}

// Growing RGNDATA in movable global memory, combined into one region in chunks.
class RegionBuilder
{
public:
    // Check Ok() afterwards: if the allocation fails, the builder stays usable but Add and Flush
    // do nothing.
    RegionBuilder(bool mirror, int width) : m_mirror(mirror), m_width(width)
    {
        RegionLimits();
        m_capacity = g_nRegionChunk;
        m_hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Bytes(m_capacity));
        Reset();
    }
    // Frees the rectangle buffer only. The region belongs to whoever called Finish, so it must not
    // be deleted here.
    ~RegionBuilder()
    {
        if (m_hMem)
            ::GlobalFree(m_hMem);
    }
    bool Ok() const { return m_hMem != nullptr; }
    void Add(int left, int top, int right, int bottom)
    {
        if (m_hMem == nullptr)
            return;
        if (m_count >= m_capacity) {
            // The old block stays valid and owned when growing fails, so m_hMem and the capacity
            // change only after success.
            HGLOBAL h = ::GlobalReAlloc(m_hMem, Bytes(m_capacity + g_nRegionChunk),
                                        GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (h == nullptr)
                return;
            m_hMem = h;
            m_capacity += g_nRegionChunk;
        }
        // The block is movable and may have been relocated by growing, so its address is fetched
        // anew for each rectangle and not kept between calls.
        auto* data = static_cast<RGNDATA*>(::GlobalLock(m_hMem));
        RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
        rects[m_count++] = RECT{left, top, right, bottom};
        m_bounds.left = std::min<LONG>(m_bounds.left, left);
        m_bounds.top = std::min<LONG>(m_bounds.top, top);
        m_bounds.right = std::max<LONG>(m_bounds.right, right);
        m_bounds.bottom = std::max<LONG>(m_bounds.bottom, bottom);
        ::GlobalUnlock(m_hMem);
        if (m_count >= g_nRegionFlush)
            Flush();
    }
    void Flush()
    {
        if (m_hMem == nullptr || m_count == 0)
            return;
        auto* data = static_cast<RGNDATA*>(::GlobalLock(m_hMem));
        RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
        // Mirroring swaps the edges, so left must be saved before it is overwritten. In a width of
        // 100, the span 10 to 30 becomes 70 to 90. The bounds are mirrored the same way, because
        // they must still enclose the rectangles.
        if (m_mirror) {
            for (DWORD i = 0; i < m_count; ++i) {
                const LONG l = rects[i].left;
                rects[i].left = m_width - rects[i].right;
                rects[i].right = m_width - l;
            }
            const LONG l = m_bounds.left;
            m_bounds.left = m_width - m_bounds.right;
            m_bounds.right = m_width - l;
        }
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = m_count;
        data->rdh.nRgnSize = 0;
        data->rdh.rcBound = m_bounds;
        HRGN h = ::ExtCreateRegion(nullptr, Bytes(m_capacity), data);
        ::GlobalUnlock(m_hMem);
        if (h != nullptr) {
            // The first chunk becomes the result itself; later ones are merged into it and
            // released, so one region handle remains however many flushes there were.
            if (m_result == nullptr) {
                m_result = h;
            } else {
                ::CombineRgn(m_result, m_result, h, RGN_OR);
                ::DeleteObject(h);
            }
        }
        // Empties the list but keeps the enlarged buffer and its capacity for the next batch.
        Reset();
    }
    HRGN Finish()
    {
        // Turns the last, partly filled batch into a region; without it up to g_nRegionFlush - 1
        // rectangles would be lost.
        Flush();
        // When no rectangle was added the caller gets an empty region, which differs from the null
        // that reports a failure. The caller owns the handle.
        if (m_result == nullptr)
            m_result = ::CreateRectRgn(0, 0, 0, 0);
        return m_result;
    }

private:
    static DWORD Bytes(DWORD rects) { return (DWORD)sizeof(RGNDATAHEADER) + rects * sizeof(RECT); }
    void Reset()
    {
        m_count = 0;
        // The bounds start inverted so that the first rectangle sets all four sides. Starting
        // right and bottom at 0 works because the coordinates added aren't negative.
        m_bounds = RECT{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    }

    bool m_mirror;
    int m_width;
    HGLOBAL m_hMem = nullptr;
    DWORD m_capacity = 0;
    DWORD m_count = 0;
    RECT m_bounds{};
    HRGN m_result = nullptr;
};

} // namespace

// Returns the region of the pixels outside the colour range, so the given colour acts as the
// transparent one. The alpha byte isn't looked at. If all pixels are in range the region is empty,
// not null.
HRGN CExtBitmap::CreateRegionFromColorRange(bool bMirror, COLORREF clr, COLORREF clrTolerance) const
{
    if (IsEmpty())
        return nullptr;
    if (GetBitsPerPixel() != 32) {
        // Other bit counts are handled on a converted copy, which leaves this bitmap unchanged and
        // lets the scan below assume four bytes per pixel.
        CExtBitmap copy(*this);
        if (copy.IsEmpty() || !copy.ConvertTo32Bpp(false))
            return nullptr;
        return copy.CreateRegionFromColorRange(bMirror, clr, clrTolerance);
    }
    const SIZE s = GetSize();
    RegionBuilder builder(bMirror, s.cx);
    if (!builder.Ok())
        return nullptr;
    // The stored bytes (blue, green, red) are compared channel by channel with the
    // colour's red, green and blue.
    const int lo[3] = {GetBValue(clr), GetGValue(clr), GetRValue(clr)};
    // The tolerance reaches upwards only: with a channel value of 100 and a tolerance of 20,
    // stored values from 100 to 120 match and 99 doesn't. A tolerance of 0 demands the exact
    // colour.
    const int tol[3] = {GetBValue(clrTolerance), GetGValue(clrTolerance), GetRValue(clrTolerance)};
    auto inRange = [&](const BYTE* p) {
        for (int c = 0; c < 3; ++c)
            if (p[c] < lo[c] || p[c] > std::min(255, lo[c] + tol[c]))
                return false;
        return true;
    };
    for (int row = 0; row < s.cy; ++row) {
        const BYTE* p = ExtDibRow(m_pBlock, row);
        // Rows are stored bottom first while region coordinates run downwards, so in a 10-row
        // image stored row 0 becomes y = 9.
        const int y = s.cy - 1 - row;
        int x = 0;
        while (x < s.cx) {
            // Skips matching pixels, then measures the run of others, so each run costs one
            // rectangle of height 1 instead of one per pixel. The test after the two loops drops
            // the empty run left when matching pixels reach the end of the row.
            while (x < s.cx && inRange(p + 4 * x))
                ++x;
            const int start = x;
            while (x < s.cx && !inRange(p + 4 * x))
                ++x;
            if (x > start)
                builder.Add(start, y, x, y + 1);
        }
    }
    return builder.Finish();
}

HRGN CExtBitmap::CreateSkinRegion(bool bMirror, const RECT& D, const RECT& S, const RECT& M,
                                  BYTE nMinAlpha, BYTE nMaxAlpha) const
{
    // Cuts from D the corner pixels whose alpha lies between nMinAlpha and nMaxAlpha, both
    // included; edges and centre aren't examined. Null comes back when nothing matched, so callers
    // must tell an uncut rectangle from a region. The caller owns a returned region.
    if (IsEmpty())
        return nullptr;
    struct Corner { RECT src; RECT dst; };
    // Source and target corners have the same size, so one x, y offset serves both and no scaling
    // is involved.
    const Corner corners[4] = {
        {{S.left, S.top, S.left + M.left, S.top + M.top},
         {D.left, D.top, D.left + M.left, D.top + M.top}},
        {{S.left, S.bottom - M.bottom, S.left + M.left, S.bottom},
         {D.left, D.bottom - M.bottom, D.left + M.left, D.bottom}},
        {{S.right - M.right, S.top, S.right, S.top + M.top},
         {D.right - M.right, D.top, D.right, D.top + M.top}},
        {{S.right - M.right, S.bottom - M.bottom, S.right, S.bottom},
         {D.right - M.right, D.bottom - M.bottom, D.right, D.bottom}},
    };
    HRGN regions[4] = {nullptr, nullptr, nullptr, nullptr};
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        const Corner& c = corners[k];
        const int w = c.src.right - c.src.left, h = c.src.bottom - c.src.top;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                RGBQUAD q{};
                if (!GetPixel(c.src.left + x, c.src.top + y, &q))
                    continue;
                if (q.rgbReserved < nMinAlpha || q.rgbReserved > nMaxAlpha)
                    continue;
                int dx = c.dst.left + x;
                const int dy = c.dst.top + y;
                // Reflects the pixel inside D. For D from 10 to 110, column 10 becomes 10 + 110 -
                // 10 - 1 = 109, the last column; the 1 is taken off because right is exclusive.
                if (bMirror)
                    dx = D.left + D.right - dx - 1;
                HRGN px = ::CreateRectRgn(dx, dy, dx + 1, dy + 1);
                if (px == nullptr)
                    continue;
                // The corner's first pixel region is kept as the one that collects the others,
                // while each later one is merged and deleted at once, so at most one handle per
                // corner stays open.
                if (regions[k] == nullptr) {
                    regions[k] = px;
                } else {
                    ::CombineRgn(regions[k], regions[k], px, RGN_OR);
                    ::DeleteObject(px);
                }
            }
        if (regions[k] != nullptr)
            any = true;
    }
    if (!any)
        return nullptr;
    HRGN result = ::CreateRectRgnIndirect(&D);
    // The corner regions are deleted even if the rectangle region couldn't be created, so no
    // handle is left behind on that path.
    for (HRGN r : regions)
        if (r != nullptr) {
            if (result != nullptr)
                ::CombineRgn(result, result, r, RGN_DIFF);
            ::DeleteObject(r);
        }
    return result;
}

HRGN CExtBitmap::CreateSkinRegionWhole(bool bMirror, const RECT& rcDst, const RECT& rcMargins,
                                       BYTE nMinAlpha, BYTE nMaxAlpha) const
{
    const SIZE s = GetSize();
    return CreateSkinRegion(bMirror, rcDst, RECT{0, 0, s.cx, s.cy}, rcMargins, nMinAlpha,
                            nMaxAlpha);
}

// ---------------------------------------------------------------------------------------
// Static control image

HBITMAP CExtBitmap::LoadScaledIntoStatic(UINT nResourceID, HWND hWndStatic, double lfFactor)
{
    // Replaces this object's own image with the scaled resource. The handle stays null if loading
    // fails, and the message below is then sent with a null image.
    HBITMAP hbm = nullptr;
    if (LoadFromResource(MAKEINTRESOURCEA(nResourceID), RT_BITMAP, nullptr, false, false)) {
        const double scale = ExtBitmapDpiScaleFactor();
        const SIZE s = GetSize();
        Filter lanczos(Filter::Lanczos);
        // Sizes are cut down to whole pixels: 15 pixels at a scale of 1.5 and a factor of 1.0 give
        // 22.
        Scale((int)(s.cx * scale * lfFactor), (int)(s.cy * scale * lfFactor), lanczos);
        hbm = CreateBitmapHandle(false);
    }
    if (hWndStatic == nullptr)
        return nullptr;
    // STM_SETIMAGE returns the image the control had before, so the result is that previous handle
    // and not the new one. The caller has to decide what happens to it.
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(hWndStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hbm)));
}
