/*
 * Paints a picture and then a text over it. The picture is rendered once into a cached bitmap in
 * the screen's format and copied from there on later paints, until Refresh or a failed copy
 * discards it; printing renders it directly. Whatever changes the picture has to go through
 * Refresh, or the old cached one keeps being drawn. The text is not cached: each paint draws it
 * anew from m_strText and the window styles.
 */
#include "StaticPlus.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "StringEx.h"

#include <uxtheme.h>
#include <vssym32.h>

IMPLEMENT_DYNCREATE(CStaticPlus, CStatic)

BEGIN_MESSAGE_MAP(CStaticPlus, CStatic)
    ON_WM_PAINT()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CStaticPlus::CStaticPlus()
    : m_bThemedBackground(0), m_bFit(1), m_pCachedBitmap(nullptr), m_clrText(::GetSysColor(COLOR_BTNTEXT))
{
    TelvEnsureGdiplus();
}

CStaticPlus::~CStaticPlus()
{
    DropCache();
}

void CStaticPlus::PreSubclassWindow()
{
    // Takes over the caption the window has when it is attached; from then on painting reads
    // m_strText, not the window text.
    GetWindowText(m_strText);
}

void CStaticPlus::DropCache()
{
    delete m_pCachedBitmap;
    m_pCachedBitmap = nullptr;
}

void CStaticPlus::SetPicture(Gdiplus::Bitmap* pBitmap)
{
    if (pBitmap) {
        m_Picture.Release();
        const Gdiplus::Rect rcBounds(0, 0, static_cast<INT>(pBitmap->GetWidth()),
                                     static_cast<INT>(pBitmap->GetHeight()));
        // A clone, so the caller keeps its own bitmap and remains responsible for it.
        m_Picture.m_pBitmap = pBitmap->Clone(rcBounds, pBitmap->GetPixelFormat());
    }
    Refresh();
}

void CStaticPlus::Refresh()
{
    // Dropped even without a window, so that the first paint after creation renders the current
    // picture.
    DropCache();
    if (!m_hWnd)
        return;
    CWnd* pParent = GetParent();
    if (pParent) {
        // The parent's area behind the control is erased and repainted too, because without
        // m_bThemedBackground the control fills no background of its own.
        CRect rc;
        GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        pParent->InvalidateRect(&rc, TRUE);
    }
    Invalidate(TRUE);
}

void CStaticPlus::RenderPicture(Gdiplus::Graphics& graphics)
{
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    // A state without a picture draws nothing; a disabled control does not fall back to the
    // enabled picture.
    Gdiplus::Bitmap* pPicture = IsWindowEnabled() ? m_Picture.m_pBitmap : m_PictureDisabled.m_pBitmap;
    if (!pPicture)
        return;
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    CRect rcClient;
    GetClientRect(&rcClient);
    Gdiplus::REAL cx = static_cast<Gdiplus::REAL>(pPicture->GetWidth());
    Gdiplus::REAL cy = static_cast<Gdiplus::REAL>(pPicture->GetHeight());
    Gdiplus::REAL x = 0, y = 0;
    // The smaller of the two scales keeps the whole picture visible: 200 x 100 in a client area of
    // 100 x 100 gives sx = 0.5 and sy = 1, so it is drawn 100 x 50, and SS_CENTERIMAGE puts it at
    // y = 25. Without m_bFit it keeps its pixel size.
    if (m_bFit && cx > 0 && cy > 0) {
        const float sx = static_cast<float>(rcClient.Width()) / cx;
        const float sy = static_cast<float>(rcClient.Height()) / cy;
        const float s = sx < sy ? sx : sy;
        cx *= s;
        cy *= s;
    }
    const DWORD dwStyle = GetStyle();
    if (dwStyle & SS_CENTERIMAGE)
        y = (static_cast<Gdiplus::REAL>(rcClient.Height()) - cy) * 0.5f;
    if (dwStyle & SS_RIGHTJUST)
        x = static_cast<Gdiplus::REAL>(rcClient.Width()) - cx;
    graphics.DrawImage(pPicture, Gdiplus::RectF(x, y, cx, cy));
}

// Renders into a temporary bitmap with alpha, so the background shows through wherever the picture
// leaves it clear. On an empty client area or a failure it returns false and leaves
// m_pCachedBitmap null.
bool CStaticPlus::BuildCache(Gdiplus::Graphics& target)
{
    DropCache();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return false;
    Gdiplus::Bitmap bitmap(rcClient.Width(), rcClient.Height(), PixelFormat32bppARGB);
    {
        // The inner scope ends this Graphics before the bitmap is read for the cached copy.
        Gdiplus::Graphics graphics(&bitmap);
        RenderPicture(graphics);
    }
    m_pCachedBitmap = new Gdiplus::CachedBitmap(&bitmap, &target);
    if (m_pCachedBitmap->GetLastStatus() != Gdiplus::Ok) {
        DropCache();
        return false;
    }
    return true;
}

void CStaticPlus::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    HDC hDC = dc.GetSafeHdc();

    if (m_bThemedBackground) {
        CExtPaintManager* pPM = BridgePaintManager();
        // Saved and restored around the background, so that the clipping done here does not cut
        // the picture and the text.
        const int nSaved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        bool bPainted = false;
        if (pPM && pPM->ShouldInheritBackground(this)) {
            ExcludeChildWindowsFromClip(hDC, m_hWnd, IsChildPaintedByParent);
            bPainted = pPM->PaintDockBarBackground(true, dc, this);
        }
        // Solid fill when there is no paint manager, when the background is not inherited, or when
        // the manager did not paint it.
        if (!bPainted) {
            const COLORREF clr = pPM ? pPM->LookupColor(1000, this) : ::GetSysColor(COLOR_3DFACE);
            HBRUSH hBrush = ::CreateSolidBrush(clr);
            ::FillRect(hDC, &rcClient, hBrush);
            ::DeleteObject(hBrush);
        }
        ::RestoreDC(hDC, nSaved);
    }

    {
        // Scoped so that GDI+ has let go of the device context before the plain GDI calls below
        // use it.
        Gdiplus::Graphics graphics(hDC);
        if (dc.IsPrinting()) {
            RenderPicture(graphics);
        } else {
            if (!m_pCachedBitmap)
                BuildCache(graphics);
            // A cached bitmap fits only the display format it was made for. When drawing fails,
            // for instance after a change of colour depth, it is rebuilt once for the current one.
            if (m_pCachedBitmap && graphics.DrawCachedBitmap(m_pCachedBitmap, 0, 0) != Gdiplus::Ok) {
                if (BuildCache(graphics))
                    graphics.DrawCachedBitmap(m_pCachedBitmap, 0, 0);
            }
        }
    }

    HGDIOBJ hOldFont = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const DWORD dwStyle = GetStyle();
    UINT nFormat = DT_EXPANDTABS;
    // The static types are numbers, not flags, so they are compared under the mask: SS_ICON (3)
    // also contains the bit of SS_CENTER (1).
    if ((dwStyle & SS_TYPEMASK) == SS_CENTER)
        nFormat |= DT_CENTER;
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    if (dwStyle & SS_CENTERIMAGE)
        nFormat |= DT_SINGLELINE | DT_VCENTER;
    if (GetExStyle() & WS_EX_RIGHT)
        nFormat |= DT_RIGHT;
    if (dwStyle & STATICPLUS_PATH_ELLIPSIS)
        nFormat |= DT_PATH_ELLIPSIS;
    if (dwStyle & STATICPLUS_END_ELLIPSIS)
        nFormat |= DT_END_ELLIPSIS;
    if (dwStyle & (STATICPLUS_PATH_ELLIPSIS | STATICPLUS_END_ELLIPSIS))
        nFormat |= DT_WORD_ELLIPSIS;
    const bool bEnabled = IsWindowEnabled() != FALSE;

    bool bThemedText = false;
    if (::IsAppThemed() && ::IsThemeActive()) {
        HTHEME hTheme = ::OpenThemeData(m_hWnd, L"BUTTON");
        if (hTheme) {
            // The theme chooses the text colour itself, so a text with its own m_clrText is left
            // to the plain drawing below.
            if (m_clrText == ::GetSysColor(COLOR_BTNTEXT)) {
                CStringEx strWide(m_strText);
                BSTR bstr = strWide.GetWideString();
                if (bstr) {
                    RECT rc = rcClient;
                    ::DrawThemeText(hTheme, hDC, BP_PUSHBUTTON, bEnabled ? PBS_NORMAL : PBS_DISABLED, bstr, -1,
                                    nFormat, 0, &rc);
                    bThemedText = true;
                }
            }
            ::CloseThemeData(hTheme);
        }
    }
    if (!bThemedText) {
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        RECT rc = rcClient;
        if (bEnabled) {
            ::SetBkColor(hDC, ::GetSysColor(COLOR_3DFACE));
            ::SetTextColor(hDC, m_clrText);
            ::DrawTextA(hDC, m_strText, m_strText.GetLength(), &rc, nFormat);
        } else {
            // Disabled text looks engraved: a highlight copy one pixel right and down, then the
            // shadow copy over it. The reverse order would cover the shadow text.
            RECT rcShift = { rc.left + 1, rc.top + 1, rc.right + 1, rc.bottom + 1 };
            ::SetTextColor(hDC, ::GetSysColor(COLOR_3DHIGHLIGHT));
            ::DrawTextA(hDC, m_strText, m_strText.GetLength(), &rcShift, nFormat);
            ::SetTextColor(hDC, ::GetSysColor(COLOR_3DSHADOW));
            ::DrawTextA(hDC, m_strText, m_strText.GetLength(), &rc, nFormat);
        }
        ::SetBkMode(hDC, nOldMode);
    }
    ::SelectObject(hDC, hOldFont);
}

void CStaticPlus::OnSysColorChange()
{
    CStatic::OnSysColorChange();
    // OnPaint reads the 3D colours afresh, so a repaint is enough to pick them up.
    Refresh();
}
