// The panel pickers of CExtColorCtrl: the hue x saturation mixer, the basic-hue panel, the
// hue wheel and the six single-axis planes, each a panel over a bar, both rendered once into
// a cached bitmap and rebuilt only when a colour change makes one of them stale. A panel or
// bar without area (a client smaller than the margins and the bar) is neither rendered nor
// tracked: every mapping divides by its size.
#include "CExtColorCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ExtColor.h"
#include "ExtMemoryDC.h"
#include "ExtPaintFunctions.h"

namespace {

constexpr double kColorPanelsTwoPi = 6.28318530717958647692;

bool ColorPanelsLowColor()
{
    return GetScreenColorDepth() <= 8;
}

int ColorPanelsClamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

HPALETTE ColorPanelsSelectPalette(HDC hDC, HPALETTE hPalette)
{
    if (hDC == nullptr || hPalette == nullptr)
        return nullptr;
    HPALETTE hOld = ::SelectPalette(hDC, hPalette, FALSE);
    ::RealizePalette(hDC);
    return hOld;
}

void ColorPanelsRestorePalette(HDC hDC, HPALETTE hOld)
{
    if (hDC != nullptr && hOld != nullptr)
        ::SelectPalette(hDC, hOld, FALSE);
}

// The share of the upper HLS level in a channel whose hue lies t away from the colour's
// (the channel is m1 + (m2 - m1) * share): rising over the first sixth of the circle, full
// up to a half, falling to two thirds, none after.
double ColorPanelsHueShare(double t)
{
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (6.0 * t < 1.0)
        return 6.0 * t;
    if (2.0 * t < 1.0)
        return 1.0;
    if (3.0 * t < 2.0)
        return (2.0 / 3.0 - t) * 6.0;
    return 0.0;
}

// The whole part of a 32.32 fixed-point channel value, kept to 0..255.
DWORD ColorPanelsFixedByte(long long n)
{
    const long long v = n >> 32;
    return v < 0 ? 0u : (v > 255 ? 255u : static_cast<DWORD>(v));
}

unsigned ColorPanelsIntSqrt(unsigned v)
{
    unsigned r = static_cast<unsigned>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------
// dib_cache_t

bool CExtColorCtrl::dib_cache_t::Create(HDC hDCCompat, int w, int h)
{
    Destroy();
    w = std::max(1, w);
    h = std::max(1, h);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDCCompat, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap == nullptr || pBits == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        return false;
    }
    HDC hDC = ::CreateCompatibleDC(hDCCompat);
    if (hDC == nullptr) {
        ::DeleteObject(hBitmap);
        return false;
    }
    m_hDC = hDC;
    m_hBitmap = hBitmap;
    m_hOldBitmap = ::SelectObject(hDC, hBitmap);
    m_pBits = static_cast<DWORD*>(pBits);
    m_nWidth = w;
    m_nHeight = h;
    ::GdiFlush();
    std::fill(m_pBits, m_pBits + static_cast<size_t>(w) * h, 0x00FFFFFFu);
    return true;
}

void CExtColorCtrl::dib_cache_t::Destroy()
{
    if (m_hDC != nullptr) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
    }
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = 0;
}

void CExtColorCtrl::dib_cache_t::SetPixel(int x, int y, COLORREF clr)
{
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_pBits[static_cast<size_t>(y) * m_nWidth + x] = PixelOf(clr);
}

void CExtColorCtrl::dib_cache_t::Fill(int l, int t, int r, int b, COLORREF clr)
{
    if (m_pBits == nullptr)
        return;
    l = std::max(0, l);
    t = std::max(0, t);
    r = std::min(m_nWidth, r);
    b = std::min(m_nHeight, b);
    const DWORD v = PixelOf(clr);
    for (int y = t; y < b; ++y) {
        DWORD* p = m_pBits + static_cast<size_t>(y) * m_nWidth;
        for (int x = l; x < r; ++x)
            p[x] = v;
    }
}

DWORD* CExtColorCtrl::dib_cache_t::Row(int y)
{
    if (m_pBits == nullptr || y < 0 || y >= m_nHeight)
        return nullptr;
    return m_pBits + static_cast<size_t>(y) * m_nWidth;
}

COLORREF CExtColorCtrl::dib_cache_t::GetPixel(int x, int y) const
{
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    ::GdiFlush();
    const DWORD v = m_pBits[static_cast<size_t>(y) * m_nWidth + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// ---------------------------------------------------------------------------------------
// hsl_panel_data_t: hue across, saturation up; lightness bar

void CExtColorCtrl::hsl_panel_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                             bool bKeepColors)
{
    if (std::max(1, nWidth) != m_nWidth || std::max(1, nHeight) != m_nHeight)
        ReleaseCache();
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    // The geometry follows the size every time: a first layout at the record's initial size
    // must not keep the initial 10 x 10 parts.
    const int m = m_nMargin;
    m_nPanelWidth = m_nBarWidth = m_nWidth - 2 * m;
    m_nBarHeight = m_nBarHeightSetting;
    m_nPanelHeight = m_nHeight - 3 * m - m_nBarHeight;
    BuildPanelBitmap(hDC, hPalette);
    BuildBarBitmap(hDC, hPalette);
}

void CExtColorCtrl::hsl_panel_data_t::ReleaseCache()
{
    m_cachePanel.Destroy();
    m_cacheBar.Destroy();
    m_bPanelValid = m_bBarValid = false;
    m_nDragPart = 0;
}

void CExtColorCtrl::hsl_panel_data_t::BuildCache(dib_cache_t& cache, bool& bValid, int w, int h,
                                                 HDC hDC, HPALETTE hPalette, bool bPanel)
{
    if (!bValid && cache.IsCreated())
        cache.Destroy();
    if (cache.IsCreated())
        return;
    if (!cache.Create(hDC, w, h))
        return;
    HPALETTE hOld = ColorPanelsSelectPalette(cache.GetDC(), hPalette);
    if (w >= 1 && h >= 1) {
        if (bPanel)
            RenderPanel(cache, ColorPanelsLowColor());
        else
            RenderBar(cache, ColorPanelsLowColor());
    }
    ColorPanelsRestorePalette(cache.GetDC(), hOld);
    bValid = true;
}

void CExtColorCtrl::hsl_panel_data_t::BuildPanelBitmap(HDC hDC, HPALETTE hPalette)
{
    BuildCache(m_cachePanel, m_bPanelValid, m_nPanelWidth, m_nPanelHeight, hDC, hPalette, true);
}

void CExtColorCtrl::hsl_panel_data_t::BuildBarBitmap(HDC hDC, HPALETTE hPalette)
{
    BuildCache(m_cacheBar, m_bBarValid, m_nBarWidth, m_nBarHeight, hDC, hPalette, false);
}

void CExtColorCtrl::hsl_panel_data_t::RenderPanel(dib_cache_t& cache, bool bLowColor)
{
    const int pw = m_nPanelWidth;
    const int ph = m_nPanelHeight;
    for (int y = 0; y < ph; ++y) {
        const double s = static_cast<double>(ph - y - 1) / ph;
        for (int x = 0; x < pw; ++x) {
            const COLORREF clr = ColorFromHLS(static_cast<double>(x) / pw, 0.5, s);
            if (bLowColor)
                cache.Fill(x - 2, y - 2, x + 2, y + 2, clr);
            else
                cache.SetPixel(x, y, clr);
        }
    }
}

void CExtColorCtrl::hsl_panel_data_t::RenderBar(dib_cache_t& cache, bool bLowColor)
{
    const int bw = m_nBarWidth;
    const int bh = m_nBarHeight;
    for (int x = bw - 1; x >= 0; x -= bLowColor ? 4 : 1) {
        const COLORREF clr = ColorFromHLS(m_fHue, static_cast<double>(x) / bw, m_fSaturation);
        if (bLowColor)
            cache.Fill(x - 3, 0, x + 1, bh, clr);
        else
            cache.Fill(x, 0, x + 1, bh, clr);
    }
}

void CExtColorCtrl::hsl_panel_data_t::PaintMarker(HDC hDC, int x, int y, int w, int h)
{
    RECT rc = {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
    HBRUSH hWhite = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    HBRUSH hBlack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FrameRect(hDC, &rc, hWhite);
    ::InflateRect(&rc, 1, 1);
    ::FrameRect(hDC, &rc, hBlack);
}

void CExtColorCtrl::hsl_panel_data_t::PaintParts(HDC hDC, HPALETTE hPalette, bool bTransparentPanel,
                                                 POINT ptPanelMarker, int nBarMarkerX)
{
    HPALETTE hOld = ColorPanelsSelectPalette(hDC, hPalette);
    BuildPanelBitmap(hDC, hPalette);
    BuildBarBitmap(hDC, hPalette);
    const int m = m_nMargin;
    if (m_cachePanel.IsCreated() && m_nPanelWidth >= 1 && m_nPanelHeight >= 1) {
        if (bTransparentPanel)
            TransparentBlitMasked(hDC, m, m, m_nPanelWidth, m_nPanelHeight, m_cachePanel.GetDC(), 0, 0,
                                  m_nPanelWidth, m_nPanelHeight, RGB(255, 255, 255));
        else
            ::BitBlt(hDC, m, m, m_nPanelWidth, m_nPanelHeight, m_cachePanel.GetDC(), 0, 0, SRCCOPY);
    }
    if (m_cacheBar.IsCreated() && m_nBarWidth >= 1 && m_nBarHeight >= 1)
        ::BitBlt(hDC, m, m_nPanelHeight + 2 * m, m_nBarWidth, m_nBarHeight, m_cacheBar.GetDC(), 0, 0,
                 SRCCOPY);
    PaintMarker(hDC, ptPanelMarker.x, ptPanelMarker.y, 6, 6);
    PaintMarker(hDC, nBarMarkerX, m_nPanelHeight + 2 * m + m_nBarHeight / 2, 6, m_nBarHeight);
    ColorPanelsRestorePalette(hDC, hOld);
}

void CExtColorCtrl::hsl_panel_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    const int m = m_nMargin;
    PaintParts(hDC, hPalette, false, POINT{m + m_nMarkerX, m + m_nMarkerY},
               m + static_cast<int>(m_nBarWidth * m_fLightness));
}

void CExtColorCtrl::hsl_panel_data_t::OnButtonDown(UINT nFlags, int x, int y)
{
    if (!m_bPanelValid)
        return;
    m_nDragPart = (y - 2 * m_nMargin > m_nPanelHeight) ? 4 : 5;
    OnTrack(nFlags | 1, x, y);
}

void CExtColorCtrl::hsl_panel_data_t::OnButtonUp(UINT, int, int)
{
    m_nDragPart = 0;
}

// Ctrl keeps the marker's x and Shift its y. A marker placed before the panel shrank may lie
// beyond it: the kept value is clamped like a mouse position, else the mapping would leave
// 0..1 (a hue or saturation of 3, a negative lightness).
int CExtColorCtrl::hsl_panel_data_t::PanelX(UINT nFlags, int x) const
{
    return ColorPanelsClamp((nFlags & MK_CONTROL) != 0 ? m_nMarkerX : x - m_nMargin, 0, m_nPanelWidth);
}

int CExtColorCtrl::hsl_panel_data_t::PanelY(UINT nFlags, int y) const
{
    return ColorPanelsClamp((nFlags & MK_SHIFT) != 0 ? m_nMarkerY : y - m_nMargin, 0, m_nPanelHeight);
}

int CExtColorCtrl::hsl_panel_data_t::BarX(int x) const
{
    return ColorPanelsClamp(x - m_nMargin, 0, m_nBarWidth);
}

void CExtColorCtrl::hsl_panel_data_t::OnTrack(UINT nFlags, int x, int y)
{
    if ((nFlags & MK_LBUTTON) == 0 || !m_bPanelValid)
        return;
    if (m_nDragPart == 4) {
        if (m_nBarWidth < 1)
            return;
        m_fLightness = static_cast<double>(BarX(x)) / m_nBarWidth;
        m_clr = ColorFromHLS(m_fHue, m_fLightness, m_fSaturation);
    } else if (m_nDragPart == 5 && TrackPanelPoint(nFlags, x, y)) {
        m_fSaturation = static_cast<double>(m_nPanelHeight - m_nMarkerY) / m_nPanelHeight;
        m_fHue = static_cast<double>(m_nMarkerX) / m_nPanelWidth;
        m_clr = ColorFromHLS(m_fHue, m_fLightness, m_fSaturation);
        m_bBarValid = false;
    }
}

bool CExtColorCtrl::hsl_panel_data_t::TrackPanelPoint(UINT nFlags, int x, int y)
{
    if (m_nPanelWidth < 1 || m_nPanelHeight < 1)
        return false;
    const int px = PanelX(nFlags, x);
    const int py = PanelY(nFlags, y);
    m_nMarkerX = px;
    m_nMarkerY = py;
    return true;
}

void CExtColorCtrl::hsl_panel_data_t::SetColor(COLORREF clr)
{
    any_picker_data_t::SetColor(clr);
    OnColorSet();
}

void CExtColorCtrl::hsl_panel_data_t::SetHLS(double fHue, double fLightness, double fSaturation)
{
    any_picker_data_t::SetHLS(fHue, fLightness, fSaturation);
    OnColorSet();
}

void CExtColorCtrl::hsl_panel_data_t::OnColorSet()
{
    if (m_bPanelFollowsColor) {
        m_bPanelValid = false;
        return;
    }
    // The mixer's markers follow the colour (the roller places its own).
    m_bBarValid = false;
    m_nMarkerX = static_cast<int>(m_nPanelWidth * m_fHue);
    m_nMarkerY = m_nPanelHeight - static_cast<int>(m_nPanelHeight * m_fSaturation) - 1;
}

// ---------------------------------------------------------------------------------------
// hsl_basic_hue_data_t: saturation across, lightness up for the current hue; hue bar

void CExtColorCtrl::hsl_basic_hue_data_t::RenderPanel(dib_cache_t& cache, bool bLowColor)
{
    const int pw = m_nPanelWidth;
    const int ph = m_nPanelHeight;
    if (bLowColor) {
        for (int y = 0; y < ph; y += 4) {
            const double l = static_cast<double>(ph - y - 1) / ph;
            for (int x = 0; x < pw; x += 4)
                cache.Fill(x - 2, y - 2, x + 2, y + 2, ColorFromHLS(m_fHue, l, static_cast<double>(x) / pw));
        }
        return;
    }
    // One hue over the whole panel. With the two HLS levels m2 = l + a s and m1 = l - a s
    // (a = l up to half lightness, 1 - l above), a channel of hue share k is
    // m1 + (m2 - m1) k = l + a s (2k - 1): along a row (one lightness) a straight line in the
    // saturation s = x / panel width. A row costs three slopes, and its pixels step along
    // them in 32.32 fixed point (a colour per pixel through the HLS conversion costs more
    // than a 40-ms frame for a panel of 400 x 300 on this platform's floating point).
    // The conversion truncates, so a channel whose stepped value lies within the stepping's
    // error of a whole number could land on either side: such a pixel (a few per panel, the
    // first column and exact values among them) takes its colour from the conversion itself.
    const double fShareR = ColorPanelsHueShare(m_fHue + 1.0 / 3.0);
    const double fShareG = ColorPanelsHueShare(m_fHue);
    const double fShareB = ColorPanelsHueShare(m_fHue - 1.0 / 3.0);
    const double fOne = 4294967296.0;
    // Each step truncates by less than one unit, the start by less than one, and the double
    // arithmetic on both sides is off by far less than 2^16 units: twice the width plus 2^16
    // bounds the distance between the stepped and the converted value.
    const unsigned long long nMargin = 2ull * static_cast<unsigned>(pw) + 65536ull;
    const unsigned long long nFracMask = 0xFFFFFFFFull;
    for (int y = 0; y < ph; ++y) {
        DWORD* pRow = cache.Row(y);
        if (pRow == nullptr)
            break;
        const double l = static_cast<double>(ph - y - 1) / ph;
        const double a = l <= 0.5 ? l : 1.0 - l;
        const double fSlope = a * 255.0 / pw * fOne;
        const long long nStart = static_cast<long long>(l * 255.0 * fOne);
        long long nR = nStart, nG = nStart, nB = nStart;
        const long long nStepR = static_cast<long long>(fSlope * (2.0 * fShareR - 1.0));
        const long long nStepG = static_cast<long long>(fSlope * (2.0 * fShareG - 1.0));
        const long long nStepB = static_cast<long long>(fSlope * (2.0 * fShareB - 1.0));
        for (int x = 0; x < pw; ++x) {
            const unsigned long long nNearR = (static_cast<unsigned long long>(nR) + nMargin) & nFracMask;
            const unsigned long long nNearG = (static_cast<unsigned long long>(nG) + nMargin) & nFracMask;
            const unsigned long long nNearB = (static_cast<unsigned long long>(nB) + nMargin) & nFracMask;
            if (nNearR < 2 * nMargin || nNearG < 2 * nMargin || nNearB < 2 * nMargin)
                pRow[x] = dib_cache_t::PixelOf(ColorFromHLS(m_fHue, l, static_cast<double>(x) / pw));
            else
                pRow[x] = (ColorPanelsFixedByte(nR) << 16) | (ColorPanelsFixedByte(nG) << 8)
                          | ColorPanelsFixedByte(nB);
            nR += nStepR;
            nG += nStepG;
            nB += nStepB;
        }
    }
}

void CExtColorCtrl::hsl_basic_hue_data_t::RenderBar(dib_cache_t& cache, bool bLowColor)
{
    const int bw = m_nBarWidth;
    const int nStep = bLowColor ? 4 : 1;
    for (int x = 0; x < bw; x += nStep)
        cache.Fill(x, 0, x + nStep, m_nBarHeight, ColorFromHLS(static_cast<double>(x) / bw, 0.5, 1.0));
}

void CExtColorCtrl::hsl_basic_hue_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    const int m = m_nMargin;
    const POINT pt = {m + static_cast<int>(m_nPanelWidth * m_fSaturation),
                      m + m_nPanelHeight - static_cast<int>(m_nPanelHeight * m_fLightness)};
    PaintParts(hDC, hPalette, false, pt, m + static_cast<int>(m_nBarWidth * m_fHue));
}

void CExtColorCtrl::hsl_basic_hue_data_t::OnTrack(UINT nFlags, int x, int y)
{
    if ((nFlags & MK_LBUTTON) == 0 || !m_bBarValid)
        return;
    if (m_nDragPart == 4) {
        if (m_nBarWidth < 1)
            return;
        m_fHue = static_cast<double>(BarX(x)) / m_nBarWidth;
        m_clr = ColorFromHLS(m_fHue, m_fLightness, m_fSaturation);
        m_bPanelValid = false;
    } else if (m_nDragPart == 5 && TrackPanelPoint(nFlags, x, y)) {
        m_fLightness = static_cast<double>(m_nPanelHeight - m_nMarkerY) / m_nPanelHeight;
        m_fSaturation = static_cast<double>(m_nMarkerX) / m_nPanelWidth;
        m_clr = ColorFromHLS(m_fHue, m_fLightness, m_fSaturation);
    }
}

// ---------------------------------------------------------------------------------------
// hsl_roller_data_t: the hue wheel, red left of the centre; lightness bar

CExtColorCtrl::hsl_roller_data_t::~hsl_roller_data_t()
{
    if (m_hRgnWheel != nullptr)
        ::DeleteObject(m_hRgnWheel);
    if (m_hRgnHit != nullptr)
        ::DeleteObject(m_hRgnHit);
}

void CExtColorCtrl::hsl_roller_data_t::ReleaseCache()
{
    hsl_panel_data_t::ReleaseCache();
    // The wheel's geometry goes with its picture: a panel left without area draws no new
    // wheel, and a press must not find the old one.
    if (m_hRgnWheel != nullptr)
        ::DeleteObject(m_hRgnWheel);
    if (m_hRgnHit != nullptr)
        ::DeleteObject(m_hRgnHit);
    m_hRgnWheel = m_hRgnHit = nullptr;
    m_nRadius = 0;
}

void CExtColorCtrl::hsl_roller_data_t::RenderPanel(dib_cache_t& cache, bool bLowColor)
{
    const int cx = m_nPanelWidth / 2;
    const int cy = m_nPanelHeight / 2;
    const int r = (std::min(m_nPanelWidth, m_nPanelHeight) - m_nMargin) / 2;
    m_nWheelCX = cx;
    m_nWheelCY = cy;
    m_nRadius = r;
    if (m_hRgnWheel != nullptr)
        ::DeleteObject(m_hRgnWheel);
    if (m_hRgnHit != nullptr)
        ::DeleteObject(m_hRgnHit);
    m_hRgnWheel = ::CreateEllipticRgn(cx - r, cy - r, cx + r, cy + r);
    m_hRgnHit = ::CreateEllipticRgn(cx - r - 18, cy - r - 18, cx + r + 18, cy + r + 18);
    if (r < 1)
        return;
    const double r2 = static_cast<double>(r) * r;
    for (int y = cy - r; y < cy + r; ++y) {
        for (int x = cx - r; x < cx + r; ++x) {
            if (bLowColor && ((x % 4) != 0 || (y % 4) != 0))
                continue;
            const int d2 = (cx - x) * (cx - x) + (cy - y) * (cy - y);
            if (d2 > r * r)
                continue;
            const double h = std::atan2(static_cast<double>(cy - y), static_cast<double>(cx - x)) /
                             kColorPanelsTwoPi;
            const COLORREF clr = ColorFromHLS(h, 0.5, d2 / r2);
            if (!bLowColor) {
                cache.SetPixel(x, y, clr);
                continue;
            }
            // The wheel's region clips the square.
            for (int yy = y - 2; yy < y + 2; ++yy) {
                for (int xx = x - 2; xx < x + 2; ++xx) {
                    if (::PtInRegion(m_hRgnWheel, xx, yy) != FALSE)
                        cache.SetPixel(xx, yy, clr);
                }
            }
        }
    }
}

bool CExtColorCtrl::hsl_roller_data_t::InHitRegion(int x, int y) const
{
    return m_hRgnHit != nullptr && ::PtInRegion(m_hRgnHit, x, y) != FALSE;
}

void CExtColorCtrl::hsl_roller_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    BuildPanelBitmap(hDC, hPalette);
    const int m = m_nMargin;
    const double d = std::sqrt(std::max(0.0, m_fSaturation)) * m_nRadius;
    const POINT pt = {m_nWheelCX + m - static_cast<int>(std::cos(kColorPanelsTwoPi * m_fHue) * d),
                      m_nWheelCY + m - static_cast<int>(std::sin(kColorPanelsTwoPi * m_fHue) * d)};
    PaintParts(hDC, hPalette, true, pt, m + static_cast<int>(m_nBarWidth * m_fLightness));
}

void CExtColorCtrl::hsl_roller_data_t::OnButtonDown(UINT nFlags, int x, int y)
{
    if (!m_bPanelValid)
        return;
    const int m = m_nMargin;
    if (InHitRegion(x - m, y - m))
        m_nDragPart = 5;
    else if (y - 2 * m > m_nPanelHeight)
        m_nDragPart = 4;
    else
        m_nDragPart = 0;
    OnTrack(nFlags | 1, x, y);
}

void CExtColorCtrl::hsl_roller_data_t::OnTrack(UINT nFlags, int x, int y)
{
    if ((nFlags & MK_LBUTTON) == 0 || !m_bPanelValid)
        return;
    if (m_nDragPart == 4) {
        hsl_panel_data_t::OnTrack(nFlags, x, y);
        return;
    }
    if (m_nDragPart != 5 || m_nRadius < 1)
        return;
    const int m = m_nMargin;
    if (!InHitRegion(x - m, y - m))
        return;
    const int dx = m_nWheelCX - (x - m);
    const int dy = m_nWheelCY - (y - m);
    const unsigned d2 = static_cast<unsigned>(dx * dx + dy * dy);
    const double s = static_cast<unsigned>(m_nRadius) < ColorPanelsIntSqrt(d2)
                         ? 1.0
                         : static_cast<double>(d2) / (static_cast<double>(m_nRadius) * m_nRadius);
    const double h = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) / kColorPanelsTwoPi;
    const double fLightness = m_fLightness;
    SetColor(ColorFromHLS(h, fLightness, s));
    m_fLightness = fLightness;
}

// ---------------------------------------------------------------------------------------
// xyz_plain_data_t: a plane of the RGB or CMY cube; the bar is the own axis

void CExtColorCtrl::xyz_plain_data_t::GetComponents(COLORREF clr, int& nOwn, int& nX, int& nY) const
{
    const COLORREF c = m_nAxis >= 3 ? ColorInvert(clr) : clr;
    const int arr[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    const int k = m_nAxis % 3;
    nOwn = arr[k];
    nX = arr[k == 0 ? 1 : 0];
    nY = arr[k == 2 ? 1 : 2];
}

COLORREF CExtColorCtrl::xyz_plain_data_t::MakeColor(int nOwn, int nX, int nY) const
{
    int arr[3] = {0, 0, 0};
    const int k = m_nAxis % 3;
    arr[k] = nOwn;
    arr[k == 0 ? 1 : 0] = nX;
    arr[k == 2 ? 1 : 2] = nY;
    const COLORREF c = RGB(arr[0], arr[1], arr[2]);
    return m_nAxis >= 3 ? ColorInvert(c) : c;
}

void CExtColorCtrl::xyz_plain_data_t::RenderPanel(dib_cache_t& cache, bool bLowColor)
{
    const int pw = m_nPanelWidth;
    const int ph = m_nPanelHeight;
    int nOwn = 0, nX = 0, nY = 0;
    GetComponents(m_clr, nOwn, nX, nY);
    if (bLowColor) {
        for (int y = 0; y < ph; y += 4) {
            const int b = std::min(255, y * 255 / ph);
            for (int x = 0; x < pw; x += 4)
                cache.Fill(x, y, x + 4, y + 4, MakeColor(nOwn, std::min(255, x * 255 / pw), b));
        }
        return;
    }
    // Each component lands in a channel of its own, and a CMY colour is the channel-wise
    // inverse, so a pixel is the exclusive or of its three one-component colours: the own
    // one and the row's once per row, the column's from a table made once.
    std::vector<DWORD> arrColumn(static_cast<size_t>(pw));
    for (int x = 0; x < pw; ++x)
        arrColumn[static_cast<size_t>(x)] = dib_cache_t::PixelOf(MakeColor(0, std::min(255, x * 255 / pw), 0));
    const DWORD nOwnBits = dib_cache_t::PixelOf(MakeColor(nOwn, 0, 0));
    for (int y = 0; y < ph; ++y) {
        DWORD* pRow = cache.Row(y);
        if (pRow == nullptr)
            break;
        const DWORD nRowBits = nOwnBits ^ dib_cache_t::PixelOf(MakeColor(0, 0, std::min(255, y * 255 / ph)));
        const DWORD* pColumn = arrColumn.data();
        for (int x = 0; x < pw; ++x)
            pRow[x] = nRowBits ^ pColumn[x];
    }
}

void CExtColorCtrl::xyz_plain_data_t::RenderBar(dib_cache_t& cache, bool bLowColor)
{
    const int bw = m_nBarWidth;
    const int nStep = bLowColor ? 4 : 1;
    for (int x = 0; x < bw; x += nStep)
        cache.Fill(x, 0, x + nStep, m_nBarHeight, MakeColor(std::min(255, x * 255 / bw), 0, 0));
}

void CExtColorCtrl::xyz_plain_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    int nOwn = 0, nX = 0, nY = 0;
    GetComponents(m_clr, nOwn, nX, nY);
    const int m = m_nMargin;
    const POINT pt = {m + static_cast<int>(nX / 255.0 * m_nPanelWidth),
                      m + static_cast<int>(nY / 255.0 * m_nPanelHeight)};
    PaintParts(hDC, hPalette, false, pt, m + static_cast<int>(nOwn / 255.0 * m_nBarWidth));
}

void CExtColorCtrl::xyz_plain_data_t::OnTrack(UINT nFlags, int x, int y)
{
    if ((nFlags & MK_LBUTTON) == 0 || !m_bBarValid)
        return;
    int nOwn = 0, nX = 0, nY = 0;
    GetComponents(m_clr, nOwn, nX, nY);
    if (m_nDragPart == 4) {
        if (m_nBarWidth < 1)
            return;
        const int v = std::min(255, BarX(x) * 255 / m_nBarWidth);
        any_picker_data_t::SetColor(MakeColor(v, nX, nY));
        m_bPanelValid = false;
    } else if (m_nDragPart == 5 && TrackPanelPoint(nFlags, x, y)) {
        const int a = std::min(255, m_nMarkerX * 255 / m_nPanelWidth);
        const int b = std::min(255, m_nMarkerY * 255 / m_nPanelHeight);
        any_picker_data_t::SetColor(MakeColor(nOwn, a, b));
    }
}
