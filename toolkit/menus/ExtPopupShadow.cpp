/*
 * Draws a popup's drop shadow in two independent ways. CExtWndShadow paints into the window's own
 * DC: it saves the background under the right and bottom strips, darkens it and can cache the
 * result for later paints. CExtShadowCtrl instead creates a separate layered window that shows a
 * stretched alpha image beneath its owner. Both ask CExtPopupColorDepth for the screen depth, the
 * first to choose between blending and dithering, the second to decide whether it can work at all.
 */
#include "ExtPopupShadow.h"

#include "CExtPopupMenuWnd.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtWndClass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Only a positive value overrides; zero or less lets Get ask the screen.
int CExtPopupColorDepth::g_nOverride = 0;

int CExtPopupColorDepth::Get()
{
    if (g_nOverride > 0)
        return g_nOverride;
    // The depth is read anew on each call, so a changed display mode takes effect at once. Without
    // a screen DC the answer is 32, which selects the blended shadow.
    HDC hDC = ::GetDC(nullptr);
    const int n = hDC != nullptr ? ::GetDeviceCaps(hDC, BITSPIXEL) : 32;
    if (hDC != nullptr)
        ::ReleaseDC(nullptr, hDC);
    return n;
}

namespace {

int ScreenBpp() { return CExtPopupColorDepth::Get(); }

// A top-down 32-bit DIB section of w x h.
HBITMAP CreateDib32(int w, int h, void** ppBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    // The negative height puts row 0 at the top, so pixel (x, y) is at y * w + x; 32-bit rows have
    // no padding.
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, ppBits, nullptr, 0);
}

// Scales the three colour bytes of one pixel and leaves the top byte zero. Without a tint (-1)
// each channel is multiplied by nBrightness percent: 200 at 75 becomes 150.
void DarkenPixel(DWORD& px, int nBrightness, COLORREF clrTint)
{
    DWORD out = 0;
    for (int i = 0; i < 3; ++i) {
        const int sh = i * 8;
        int c = static_cast<int>((px >> sh) & 0xFF);
        if (clrTint == static_cast<COLORREF>(-1)) {
            c = c * nBrightness / 100;
        } else {
            // Pixels are 0x00RRGGBB: shift 0 blue, 8 green, 16 red.
            const int t = i == 0 ? GetBValue(clrTint) : (i == 1 ? GetGValue(clrTint) : GetRValue(clrTint));
            // A strong tint channel weakens the darkening of that channel. At brightness 75, a
            // tint value of 255 gives 75 + 25 = 100, which leaves the channel as it is, while 0
            // gives the full 75.
            const int f = std::min(nBrightness + ::MulDiv(100 - nBrightness, t, 255), 100);
            c = c * f / 100;
        }
        out |= static_cast<DWORD>(c) << sh;
    }
    px = out;
}

} // namespace

// ---- painted shadow ------------------------------------------------------------------------

CExtWndShadow::CExtWndShadow()
    : m_hbmPaintedRight(nullptr), m_hbmPaintedBottom(nullptr), m_hbmSavedRight(nullptr)
    , m_hbmSavedBottom(nullptr), m_pBits(nullptr), m_rcWnd{0, 0, 0, 0}, m_rcOpener{0, 0, 0, 0}
    , m_rcSecond{0, 0, 0, 0}, m_nSize(0), m_nStartBrightness(75), m_nEndBrightness(100)
    , m_nOptions(0), m_hRgn(nullptr)
{
}

CExtWndShadow::~CExtWndShadow() { Destroy(); }

// Releases everything and returns to the unsaved state. Call it before painting a window that has
// moved or changed size: the saved and painted strips are not compared with the new rectangle, so
// old ones would be reused at the wrong place.
void CExtWndShadow::Destroy()
{
    for (HBITMAP* p : {&m_hbmPaintedRight, &m_hbmPaintedBottom, &m_hbmSavedRight, &m_hbmSavedBottom}) {
        if (*p != nullptr)
            ::DeleteObject(*p);
        *p = nullptr;
    }
    ::SetRectEmpty(&m_rcWnd);
    if (m_hRgn != nullptr)
        ::DeleteObject(m_hRgn);
    m_hRgn = nullptr;
    m_nOptions = 0;
}

// Drops only the darkened strips, so the next Paint computes the shadow again from the background
// still held in the saved strips. It does nothing unless all four bitmaps exist.
void CExtWndShadow::DiscardPainted()
{
    if (m_hbmPaintedRight == nullptr || m_hbmPaintedBottom == nullptr || m_hbmSavedRight == nullptr
        || m_hbmSavedBottom == nullptr)
        return;
    ::DeleteObject(m_hbmPaintedRight);
    ::DeleteObject(m_hbmPaintedBottom);
    m_hbmPaintedRight = m_hbmPaintedBottom = nullptr;
}

// Tells whether painted strips exist for a non-empty shadow. It can't tell whether they fit the
// current geometry, brightness or tint; that is up to the callers of DiscardPainted and Destroy.
bool CExtWndShadow::IsCacheValid() const
{
    return m_hbmPaintedRight != nullptr && m_hbmPaintedBottom != nullptr && m_nSize > 0
        && !::IsRectEmpty(&m_rcWnd);
}

bool CExtWndShadow::IsSavedValid() const
{
    return m_hbmSavedRight != nullptr && m_hbmSavedBottom != nullptr && m_nSize > 0
        && !::IsRectEmpty(&m_rcWnd);
}

// Darkens a top-down block of (w + n) x (h + n) pixels in place, as n one-pixel lines along the
// right and bottom edges plus three rounded corners. Running it twice over the same pixels would
// darken them twice, so the block must hold the unshadowed picture.
void CExtWndShadow::DarkenRings(DWORD* pBits, int w, int h, int n, int nStart, int nEnd,
                                COLORREF clrTint)
{
    if (pBits == nullptr || n <= 0 || w <= 0 || h <= 0)
        return;
    const int stride = w + n;
    // Gives null outside the block, so a window smaller than the corner offsets can't cause a
    // write past the buffer.
    auto at = [&](int x, int y) -> DWORD* {
        if (x < 0 || y < 0 || x >= stride || y >= h + n)
            return nullptr;
        return pBits + static_cast<size_t>(y) * stride + x;
    };
    for (int k = 0; k < n; ++k) {
        const int P = nStart + k * (nEnd - nStart) / n;
        // Starting at 2n + 1 leaves the pixels up to 2n to the rounded corner below. With n = 4
        // the corner covers x = 5 to 8 and the straight run begins at 9.
        for (int x = 2 * n + 1; x <= w - 1; ++x)
            if (DWORD* p = at(x, h + k))
                DarkenPixel(*p, P, clrTint);
        for (int y = 2 * n + 1; y <= h - 1; ++y)
            if (DWORD* p = at(w + k, y))
                DarkenPixel(*p, P, clrTint);
        for (int j = 0; j < n; ++j) {
            // Pixels farther than n from the corner's centre stay untouched, which rounds the
            // corner off.
            if (k * k + j * j > n * n)
                continue;
            // The distance from the centre takes the place of the line number and is cut to a
            // whole number, so the corner matches the straight lines: k = 1, j = 1 gives 1.41, cut
            // to 1, and with the values above 81.
            const int Pc = nStart + static_cast<int>(std::sqrt(static_cast<double>(k * k + j * j)))
                * (nEnd - nStart) / n;
            // The three corners are the bottom right one, the left end of the bottom strip and the
            // top end of the right strip.
            if (DWORD* p = at(w + k, h + j))
                DarkenPixel(*p, Pc, clrTint);
            if (DWORD* p = at(2 * n - k, h + j))
                DarkenPixel(*p, Pc, clrTint);
            if (DWORD* p = at(w + k, 2 * n - j))
                DarkenPixel(*p, Pc, clrTint);
        }
    }
}

// Copies the strips beside and below the window from the DC into new bitmaps. Both contain the n x
// n corner where they meet: a 200 x 100 window with n = 4 gives strips of 4 x 104 and 204 x 4.
bool CExtWndShadow::SaveStrips(CDC& dc, HBITMAP& hRight, HBITMAP& hBottom)
{
    const int n = m_nSize, w = m_rcWnd.right - m_rcWnd.left, h = m_rcWnd.bottom - m_rcWnd.top;
    HDC hDC = dc.GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return false;
    hRight = ::CreateCompatibleBitmap(hDC, n, h + n);
    hBottom = ::CreateCompatibleBitmap(hDC, w + n, n);
    if (hRight == nullptr || hBottom == nullptr) {
        ::DeleteDC(hMem);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hRight);
    ::BitBlt(hMem, 0, 0, n, h + n, hDC, m_rcWnd.right, m_rcWnd.top, SRCCOPY);
    ::SelectObject(hMem, hBottom);
    ::BitBlt(hMem, 0, 0, w + n, n, hDC, m_rcWnd.left, m_rcWnd.bottom, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return true;
}

// The reverse of SaveStrips. The member rectangle and size must be those the strips were saved
// with, since position and extent are taken from them.
void CExtWndShadow::RestoreStrips(CDC& dc, HBITMAP hRight, HBITMAP hBottom)
{
    const int n = m_nSize, w = m_rcWnd.right - m_rcWnd.left, h = m_rcWnd.bottom - m_rcWnd.top;
    HDC hDC = dc.GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hMem, hRight);
    ::BitBlt(hDC, m_rcWnd.right, m_rcWnd.top, n, h + n, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hBottom);
    ::BitBlt(hDC, m_rcWnd.left, m_rcWnd.bottom, w + n, n, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

// Paints the shadow from the cache, dithered or blended, in that order of preference. The result
// is false only when the painted strips could not be cached; with nothing to draw, or no
// background saved, it is true. The DC is left without any clip region, so a caller that needs its
// own must select it again.
bool CExtWndShadow::Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWnd, const RECT& rcOpener,
                          const RECT& rcSecond, int nSize, int nStartBrightness, int nEndBrightness,
                          bool bCache, bool bTint, bool bUseBuffer, HWND hWndOwner, HWND hWndOpener,
                          const RECT* pRcOpenerScreen)
{
    (void)bUseBuffer;
    // The helpers read their geometry and options from these members, so they are set before any
    // helper runs.
    m_rcWnd = rcWnd;
    m_rcOpener = rcOpener;
    m_rcSecond = rcSecond;
    m_nSize = nSize;
    m_nStartBrightness = nStartBrightness;
    m_nEndBrightness = nEndBrightness;
    m_nOptions = static_cast<BYTE>((bCache ? 0x01 : 0) | (bTint ? 0x02 : 0));
    if (nSize <= 0 || ::IsRectEmpty(&rcWnd))
        return true;
    // A hidden second window counts as none, which lets the cached strips be used and avoids
    // asking it for a picture.
    if (hWndOpener != nullptr && !::IsWindowVisible(hWndOpener))
        hWndOpener = nullptr;
    // The background is saved once, before the first darkening, and kept for later paints. Saving
    // again after a shadow was drawn would take that shadow for background.
    if (!IsSavedValid() && !SaveStrips(dc, m_hbmSavedRight, m_hbmSavedBottom))
        return true;
    const int n = nSize, w = rcWnd.right - rcWnd.left, h = rcWnd.bottom - rcWnd.top;
    HDC hDC = dc.GetSafeHdc();
    // When both the opener and the second rectangle are given, drawing is confined to the union of
    // the right and bottom strips. The region is built once and kept until Destroy.
    if (m_hRgn == nullptr && !::IsRectEmpty(&rcOpener) && !::IsRectEmpty(&rcSecond)) {
        m_hRgn = ::CreateRectRgn(rcWnd.right, rcWnd.top, rcWnd.right + n, rcWnd.top + n + h);
        HRGN hBottom = ::CreateRectRgn(rcWnd.left, rcWnd.bottom, rcWnd.left + n + w, rcWnd.bottom + n);
        ::CombineRgn(m_hRgn, m_hRgn, hBottom, RGN_OR);
        ::DeleteObject(hBottom);
    }
    if (m_hRgn != nullptr)
        ::ExtSelectClipRgn(hDC, m_hRgn, RGN_AND);
    bool bResult = true;
    // A visible second window bypasses the cache, so its present picture goes into the shadow.
    if (hWndOpener == nullptr && IsCacheValid()) {
        RestoreStrips(dc, m_hbmPaintedRight, m_hbmPaintedBottom);
    } else if (ScreenBpp() <= 8) {
        PaintDithered(dc);
        if (bCache && !SaveStrips(dc, m_hbmPaintedRight, m_hbmPaintedBottom))
            bResult = false;
    } else {
        COLORREF clrTint = static_cast<COLORREF>(-1);
        if (bTint && pPM != nullptr)
            clrTint = pPM->GetShadowColor();
        // A second window (a bar torn off the menu) shows through the shadow: its place
        // relative to the window's top-left.
        RECT rcOpenerRel = {0, 0, 0, 0};
        const RECT* pRcRel = nullptr;
        if (hWndOwner != nullptr && hWndOpener != nullptr && pRcOpenerScreen != nullptr
            && !::IsRectEmpty(pRcOpenerScreen)) {
            POINT ptOrg = {0, 0};
            ::ClientToScreen(hWndOwner, &ptOrg);
            // Converts screen to window-relative coordinates. With the owner's client origin at x
            // = 100 and rcWnd.left = 10, a screen x of 300 becomes 190.
            rcOpenerRel = *pRcOpenerScreen;
            ::OffsetRect(&rcOpenerRel, -(ptOrg.x + rcWnd.left), -(ptOrg.y + rcWnd.top));
            pRcRel = &rcOpenerRel;
        }
        bResult = PaintAlpha(dc, clrTint, pRcRel != nullptr ? hWndOpener : nullptr, pRcRel);
    }
    ::SelectClipRgn(hDC, nullptr);
    return bResult;
}

// pRcOpener: the second window's place relative to the window's top-left.
bool CExtWndShadow::PaintAlpha(CDC& dc, COLORREF clrTint, HWND hWndOpener, const RECT* pRcOpener)
{
    // The picture is composed in memory and reaches the DC in one blit: current content, saved
    // strips over it, the second window's picture, then the darkening.
    const int n = m_nSize, w = m_rcWnd.right - m_rcWnd.left, h = m_rcWnd.bottom - m_rcWnd.top;
    HDC hDC = dc.GetSafeHdc();
    void* pBits = nullptr;
    HBITMAP hDib = CreateDib32(w + n, h + n, &pBits);
    if (hDib == nullptr)
        return true;
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    ::BitBlt(hMem, 0, 0, w + n, h + n, hDC, m_rcWnd.left, m_rcWnd.top, SRCCOPY);
    // The screen as it was before any shadow: an old shadow never darkens twice.
    HDC hSaved = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOldSaved = ::SelectObject(hSaved, m_hbmSavedRight);
    ::BitBlt(hMem, w, 0, n, h + n, hSaved, 0, 0, SRCCOPY);
    ::SelectObject(hSaved, m_hbmSavedBottom);
    ::BitBlt(hMem, 0, h, w + n, n, hSaved, 0, 0, SRCCOPY);
    ::SelectObject(hSaved, hOldSaved);
    ::DeleteDC(hSaved);
    // The second window's own picture where it lies under the shadow.
    if (hWndOpener != nullptr && pRcOpener != nullptr) {
        const int ow = pRcOpener->right - pRcOpener->left, oh = pRcOpener->bottom - pRcOpener->top;
        void* pOpenerBits = nullptr;
        HBITMAP hOpener = ow > 0 && oh > 0 ? CreateDib32(ow, oh, &pOpenerBits) : nullptr;
        if (hOpener != nullptr) {
            HDC hPic = ::CreateCompatibleDC(hDC);
            HGDIOBJ hOldPic = ::SelectObject(hPic, hOpener);
            ::SendMessageA(hWndOpener, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hPic),
                           PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
            ::BitBlt(hMem, pRcOpener->left, pRcOpener->top, ow, oh, hPic, 0, 0, SRCCOPY);
            ::SelectObject(hPic, hOldPic);
            ::DeleteDC(hPic);
            ::DeleteObject(hOpener);
        }
    }
    ::GdiFlush();
    // GDI may still hold drawing calls in its batch; the flush above completes them before the
    // pixels are touched directly.
    m_pBits = static_cast<DWORD*>(pBits);
    DarkenRings(m_pBits, w, h, n, m_nStartBrightness, m_nEndBrightness, clrTint);
    m_pBits = nullptr;
    ::ExcludeClipRect(hDC, m_rcWnd.left, m_rcWnd.top, m_rcWnd.right, m_rcWnd.bottom);
    // The window's own rectangle has just been excluded from the clip, so the blit changes only
    // the shadow area although the block includes the window.
    if (m_hRgn != nullptr)
        ::ExtSelectClipRgn(hDC, m_hRgn, RGN_AND);
    ::BitBlt(hDC, m_rcWnd.left, m_rcWnd.top, w + n, h + n, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hDib);
    bool bResult = true;
    if ((m_nOptions & 0x01) != 0) {
        // SaveStrips overwrites the handles it is given, so the earlier cached strips are deleted
        // first.
        for (HBITMAP* p : {&m_hbmPaintedRight, &m_hbmPaintedBottom}) {
            if (*p != nullptr)
                ::DeleteObject(*p);
            *p = nullptr;
        }
        // The finished strips are read back from the DC, so later paints can simply copy them.
        bResult = SaveStrips(dc, m_hbmPaintedRight, m_hbmPaintedBottom);
    }
    return bResult;
}

// Shadow for screens of at most 8 bits per pixel, where blended shades are not used: two patterned
// bars of at most 4 pixels, shifted right and down by their own thickness. With n = 8 the bottom
// bar starts 4 pixels right of the window's left edge.
void CExtWndShadow::PaintDithered(CDC& dc)
{
    const int n = m_nSize, w = m_rcWnd.right - m_rcWnd.left, h = m_rcWnd.bottom - m_rcWnd.top;
    const int w2 = std::min(n, 4);
    static const WORD s_pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // A brush made from a one-bit bitmap takes its two colours from the DC's text and background
    // colours, so these influence the result.
    HBITMAP hbmPat = ::CreateBitmap(8, 8, 1, 1, s_pattern);
    HBRUSH hBrush = ::CreatePatternBrush(hbmPat);
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    ::PatBlt(hDC, m_rcWnd.left + w2, m_rcWnd.bottom, w, w2, 0xA000C9);
    ::PatBlt(hDC, m_rcWnd.right, m_rcWnd.top + w2, w2, h, 0xA000C9);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBrush);
    ::DeleteObject(hbmPat);
}

// ---- layered shadow window -----------------------------------------------------------------

const char* const CExtShadowCtrl::g_strClassName = "Professional Shadow";

CExtShadowCtrl::CExtShadowCtrl()
    : m_hbmImage(nullptr), m_hbmRendered(nullptr), m_rcExtent{0, 0, 0, 0}, m_rcMargins{0, 0, 0, 0}
    , m_hWndOwner(nullptr)
{
}

// Destroying the window here lets WindowProc run while the members still exist. The rendered
// bitmap can outlive that step when Create rendered it but no window came into being, hence the
// separate check.
CExtShadowCtrl::~CExtShadowCtrl()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hbmRendered != nullptr)
        ::DeleteObject(m_hbmRendered);
    if (m_hbmImage != nullptr)
        ::DeleteObject(m_hbmImage);
}

// Needs both layered-window functions, looked up at run time, and more than 14 bits per pixel: 15
// and 16 pass, 8 does not. The depth override counts here too.
bool CExtShadowCtrl::IsSupported() const
{
    if (g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes == nullptr
        || g_PaintManagerHolder.m_pfnUpdateLayeredWindow == nullptr)
        return false;
    return ScreenBpp() > 14;
}

// Kinds above 6 are treated as 6, so kind 9 yields extent 6 and margin 10, and kind 3 yields 3 and
// 6. Zero or less means no shadow and leaves the outputs unchanged.
bool CExtShadowCtrl::KindMetrics(int nKind, int& nExtent, int& nMargin)
{
    static const int s_margins[6] = {3, 4, 6, 8, 8, 10};
    if (nKind <= 0)
        return false;
    nKind = std::min(nKind, 6);
    nExtent = nKind;
    nMargin = s_margins[nKind - 1];
    return true;
}

UINT CExtShadowCtrl::KindResourceId(int nKind)
{
    // Kinds 1 to 6 map to consecutive resources, 30450 to 30455.
    return 30449u + static_cast<UINT>(std::min(std::max(nKind, 1), 6));
}

namespace {

// Draws a 32 x 32 straight-alpha image nine-part stretched, premultiplied, into a top-down
// w x h block of premultiplied pixels.
void StretchNinePart(DWORD* pDst, int w, int h, const DWORD* pSrc, int sw, int sh, int mx, int my)
{
    // Maps a target coordinate to the source: margins are copied one to one and only the middle is
    // stretched. With margin 6, source 32 and target 200, position 3 maps to 3, 198 to 30, and 100
    // to 6 + 94 * 20 / 188 = 16.
    auto map = [](int d, int dn, int sn, int m) {
        if (d < m)
            return d;
        if (d >= dn - m)
            return sn - (dn - d);
        const int inner = dn - 2 * m;
        const int sinner = sn - 2 * m;
        return inner > 0 ? m + (d - m) * sinner / inner : m;
    };
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(std::max(map(y, h, sh, my), 0), sh - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(std::max(map(x, w, sw, mx), 0), sw - 1);
            const DWORD s = pSrc[static_cast<size_t>(sy) * sw + sx];
            const DWORD a = s >> 24;
            // Blending with AC_SRC_ALPHA expects colours already multiplied by alpha: 200 at alpha
            // 128 becomes 100.
            const DWORD r = ((s >> 16) & 0xFF) * a / 255, g = ((s >> 8) & 0xFF) * a / 255, b = (s & 0xFF) * a / 255;
            pDst[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

} // namespace

// Makes the shadow window for a top-level owner; child windows are refused. The image is loaded
// once and kept, and the rendering for the owner's size is made from it before the window is
// created.
bool CExtShadowCtrl::Create(HWND hWndOwner, int nKind)
{
    if (!IsSupported() || hWndOwner == nullptr || !::IsWindow(hWndOwner)
        || (::GetWindowLongA(hWndOwner, GWL_STYLE) & WS_CHILD) != 0)
        return false;
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (!ExtRegisterWndClass(g_strClassName, 0x4823))
        return false;
    int n = 0, m = 0;
    // Another kind than the image loaded last needs its own image.
    if (m_hbmImage != nullptr && KindMetrics(nKind, n, m) && n != m_rcExtent.right) {
        ::DeleteObject(m_hbmImage);
        // The extent differs for each kind from 1 to 6, so it identifies the loaded image. The
        // rendering was derived from that image and has to go with it.
        m_hbmImage = nullptr;
        if (m_hbmRendered != nullptr)
            ::DeleteObject(m_hbmRendered);
        m_hbmRendered = nullptr;
    }
    if (m_hbmImage == nullptr) {
        if (!KindMetrics(nKind, n, m))
            return false;
        m_hbmImage = static_cast<HBITMAP>(::LoadImageA(hInst, MAKEINTRESOURCEA(KindResourceId(nKind)),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (m_hbmImage == nullptr)
            return false;
        ::SetRect(&m_rcExtent, 0, 0, n, n);
        ::SetRect(&m_rcMargins, m, m, m, m);
    }
    // Taken from the loaded image, because a kind of zero or less leaves n at 0 while an image
    // from an earlier call stays in use.
    n = m_rcExtent.right;
    RECT rcWnd;
    ::GetWindowRect(hWndOwner, &rcWnd);
    // The shadow shares the owner's top-left corner and extends beyond it right and down: a 200 x
    // 100 owner with extent 4 gets a 204 x 104 window.
    rcWnd.right += n;
    rcWnd.bottom += n;
    const int w = rcWnd.right - rcWnd.left, h = rcWnd.bottom - rcWnd.top;
    if (w <= 0 || h <= 0)
        return false;
    if (m_hbmRendered == nullptr) {
        DIBSECTION ds = {};
        // GetObject fills a whole DIBSECTION only for a DIB section, whose bits can be read
        // directly; 32 bits are needed because the alpha is in the top byte.
        if (::GetObjectA(m_hbmImage, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32)
            return false;
        const int sw = ds.dsBm.bmWidth, sh = std::abs(ds.dsBm.bmHeight);
        std::vector<DWORD> src(static_cast<size_t>(sw) * sh);
        const BYTE* pSrcBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
        // A positive height means the rows are stored from the bottom up. They are turned over
        // while copying, so in a 32-row image row 0 comes from stored row 31.
        const bool bBottomUp = ds.dsBmih.biHeight > 0;
        for (int y = 0; y < sh; ++y)
            std::memcpy(&src[static_cast<size_t>(y) * sw],
                        pSrcBits + static_cast<size_t>(bBottomUp ? sh - 1 - y : y) * ds.dsBm.bmWidthBytes,
                        static_cast<size_t>(sw) * 4);
        void* pBits = nullptr;
        HBITMAP hDib = CreateDib32(w, h, &pBits);
        if (hDib == nullptr)
            return false;
        DWORD* pDst = static_cast<DWORD*>(pBits);
        auto render = [&](DWORD* pOut, int pw, int ph) {
            int mx = m_rcMargins.left, my = m_rcMargins.top;
            // Margins that don't fit twice are dropped and the whole image is stretched along that
            // axis: a width of 18 with margin 10 uses 0.
            if (2 * mx > pw)
                mx = 0;
            if (2 * my > ph)
                my = 0;
            StretchNinePart(pOut, pw, ph, src.data(), sw, sh, mx, my);
        };
        if (m_arrParts.empty()) {
            render(pDst, w, h);
        } else {
            // Each part casts its own outline; where two overlap the denser one shows (the
            // owner covers that place anyway).
            std::fill(pDst, pDst + static_cast<size_t>(w) * h, 0u);
            for (const RECT& part : m_arrParts) {
                // Part rectangles are relative to the owner's top-left corner. Each grows by the
                // extent like the whole window does, so a sum of n or less means an empty part.
                const int pw = part.right - part.left + n, ph = part.bottom - part.top + n;
                if (pw <= n || ph <= n)
                    continue;
                std::vector<DWORD> one(static_cast<size_t>(pw) * ph);
                render(one.data(), pw, ph);
                for (int y = 0; y < ph; ++y) {
                    const int dy = part.top + y;
                    if (dy < 0 || dy >= h)
                        continue;
                    for (int x = 0; x < pw; ++x) {
                        const int dx = part.left + x;
                        if (dx < 0 || dx >= w)
                            continue;
                        DWORD& d = pDst[static_cast<size_t>(dy) * w + dx];
                        const DWORD v = one[static_cast<size_t>(y) * pw + x];
                        if ((v >> 24) > (d >> 24))
                            d = v;
                    }
                }
            }
        }
        // The member now owns the bitmap; a failure further down leaves it for the destructor.
        m_hbmRendered = hDib;
    }
    // WS_EX_LAYERED is required for the per-pixel alpha update, and WS_EX_TRANSPARENT lets mouse
    // input pass to the windows below.
    DWORD dwExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | 0x100000;
    if (!CreateEx(dwExStyle, g_strClassName, g_strClassName, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  rcWnd.left, rcWnd.top, w, h, hWndOwner, nullptr))
        return false;
    // The picture is supplied before the window is placed, and naming the owner as the window to
    // insert after puts the shadow directly beneath it.
    if (UpdateLayered(m_hbmRendered, 255))
        ::SetWindowPos(m_hWnd, hWndOwner, 0, 0, 0, 0, 0x45B);
    m_hWndOwner = hWndOwner;
    return true;
}

// Hands the bitmap to the system as the window's whole content at its current place. The bitmap
// should have the window's size, since the size is taken from the window rectangle.
bool CExtShadowCtrl::UpdateLayered(HBITMAP hBitmap, BYTE nAlpha)
{
    if (hBitmap == nullptr || m_hWnd == nullptr)
        return false;
    typedef BOOL(WINAPI * PFN)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    PFN pfn = reinterpret_cast<PFN>(g_PaintManagerHolder.m_pfnUpdateLayeredWindow);
    if (pfn == nullptr)
        return false;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    POINT ptDst = {rc.left, rc.top}, ptSrc = {0, 0};
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    // nAlpha is applied on top of the pixels' own alpha: 255 leaves them as rendered, and smaller
    // values fade the whole shadow.
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
    const BOOL bOk = pfn(m_hWnd, hScreen, &ptDst, &size, hMem, &ptSrc, 0, &bf, ULW_ALPHA);
    // Remembered only on success, so the member holds the opacity last accepted by the system.
    if (bOk)
        m_nAlpha = nAlpha;
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return bOk != FALSE;
}

LRESULT CExtShadowCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Both messages arrive in turn during destruction, and the second finds the bitmap already
    // null. The rendering fits only this window's size, while the loaded image stays for the next
    // Create.
    case WM_DESTROY:
    case WM_NCDESTROY:
        m_hWndOwner = nullptr;
        if (m_hbmRendered != nullptr)
            ::DeleteObject(m_hbmRendered);
        m_hbmRendered = nullptr;
        break;
    case WM_NCCALCSIZE:
        // Leaving the proposed rectangle unchanged makes the client area cover the whole window,
        // without any frame.
        return 0;
    default:
        break;
    }
    // The destroy messages go on to the base class too, after this class has released its own
    // state.
    return CWnd::WindowProc(message, wParam, lParam);
}
