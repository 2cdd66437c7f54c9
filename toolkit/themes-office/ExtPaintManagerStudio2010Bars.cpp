// The Visual Studio 2010 look on bars: which bars get a gradient face, the dotted grips of
// tool bars, panes and auto-hide sliders, the client areas of bars and dock sites, the menu
// selection face, and the toolbar gradient behind a tool bar's child windows.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintHelpers.h>
#include <ExtPaintShared.h>

#include <algorithm>

namespace {

// The blue-grey of docked panes and the two ends of the toolbar gradient.
const COLORREF kVs2010BarsPane = RGB(156, 170, 193);
const COLORREF kVs2010BarsGradientTop = RGB(202, 211, 226);
const COLORREF kVs2010BarsGradientBottom = RGB(176, 187, 207);

// Side of one grip dot and the gap kept between the caption text and the dots.
const int kVs2010GripDot = 2;
const int kVs2010GripTextGap = 6;

// The width of a caption text in the caption font.
int Vs2010TextWidth(HDC hDC, HFONT hFont, LPCTSTR strText)
{
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, strText, static_cast<int>(::lstrlenA(strText)), &size);
    ::SelectObject(hDC, hOld);
    return size.cx;
}

bool Vs2010IsWindow(CObject* pObject)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr;
}

} // namespace

bool CExtPaintManagerStudio2010::IsBarGradientBackground(CObject* pBar)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::IsBarGradientBackground(pBar);
    CControlBar* pControlBar = dynamic_cast<CControlBar*>(pBar);
    if (pControlBar == nullptr || pControlBar->GetSafeHwnd() == nullptr
        || extpaint::ScreenBits() <= 8 || !pControlBar->IsFloating())
        return false;
    // Bit 1 of the bar's flags keeps a bar out of the gradients (as the menu bar is).
    const CExtPmControlBarQuery* pQuery = dynamic_cast<const CExtPmControlBarQuery*>(pBar);
    return pQuery == nullptr || (pQuery->PmGetBarFlags() & 0x02) == 0;
}

void CExtPaintManagerStudio2010::PaintToolbarChildBackground(CDC& dc, CObject* pBar,
                                                             CObject* pItem, const RECT& rc)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerStudio2005::PaintToolbarChildBackground(dc, pBar, pItem, rc);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FillGradient(dc.GetSafeHdc(), rc, kVs2010BarsGradientTop, kVs2010BarsGradientBottom,
                           true, 256);
}

void CExtPaintManagerStudio2010::PaintGradientRect(CDC& dc, const RECT& rc, bool bHorizontal,
                                                   CObject* pHelperSrc, LPARAM lParam,
                                                   COLORREF clr1, COLORREF clr2)
{
    // The look paints its bar faces itself; the Office 2003 bar gradient is not drawn.
    (void)dc, (void)rc, (void)bHorizontal, (void)pHelperSrc, (void)lParam, (void)clr1, (void)clr2;
}

void CExtPaintManagerStudio2010::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    CObject* pSrc = data.m_pHelperSrc;
    const bool bSlider = IsObjectOfClassName(pSrc, "CExtDynAutoHideSlider");
    const bool bBar = IsObjectOfClassName(pSrc, "CExtControlBar");
    const bool bFloating = (data.m_nFlags & 0x02) != 0;
    if (IsHighContrastMode() || (!bSlider && (!bBar || bFloating))
        || ::IsRectEmpty(&data.m_rcGripper)) {
        CExtPaintManagerStudio2005::PaintGripper(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const bool bCaption = (data.m_nFlags & 0x08) != 0;
    RECT rc = data.m_rcGripper;
    // Captions keep their text; the dots run on after it.
    const bool bText = bCaption && data.m_sCaption != nullptr && *data.m_sCaption != '\0'
        && data.m_rcText.right > data.m_rcText.left && data.m_rcText.bottom > data.m_rcText.top;
    // The dots run along the gripper's longer side.
    const bool bAlongX = rc.right - rc.left >= rc.bottom - rc.top;
    if (bText) {
        HFONT hCaptionFont = m_hFontCaptionCopy != nullptr ? m_hFontCaptionCopy : m_hFontMenu;
        const int cxText = Vs2010TextWidth(hDC, hCaptionFont, data.m_sCaption);
        if (bAlongX) {
            rc.left = std::max<LONG>(rc.left, std::min<LONG>(data.m_rcText.right,
                                     data.m_rcText.left + cxText) + kVs2010GripTextGap);
        } else {
            rc.top = std::max<LONG>(rc.top, std::min<LONG>(data.m_rcText.bottom,
                                    data.m_rcText.top + cxText) + kVs2010GripTextGap);
        }
        PaintGripperText(dc, data, LookupColor(COLOR_BTNTEXT, pSrc, data.m_lParam), hCaptionFont);
    }
    const COLORREF clrLight = LookupColor(3002, pSrc, data.m_lParam);
    const COLORREF clrDark = LookupColor(3003, pSrc, data.m_lParam);
    const int nAcross = bAlongX ? rc.top + (rc.bottom - rc.top - kVs2010GripDot) / 2
                                : rc.left + (rc.right - rc.left - kVs2010GripDot) / 2;
    const int nStart = bAlongX ? rc.left : rc.top, nEnd = bAlongX ? rc.right : rc.bottom;
    bool bLight = true;
    for (int n = nStart; n + kVs2010GripDot <= nEnd; n += kVs2010GripDot, bLight = !bLight) {
        const RECT rcDot = bAlongX ? RECT{ n, nAcross, n + kVs2010GripDot, nAcross + kVs2010GripDot }
                                   : RECT{ nAcross, n, nAcross + kVs2010GripDot, n + kVs2010GripDot };
        extpaint::FillSolid(hDC, rcDot, bLight ? clrLight : clrDark);
    }
}

void CExtPaintManagerStudio2010::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                                           LPARAM lParam)
{
    if (!IsHighContrastMode() && Vs2010IsWindow(pBar)) {
        if (!IsPaintable(dc, rc))
            return;
        if (PaintDockBarBackground(true, dc, static_cast<CWnd*>(pBar), lParam))
            return;
    }
    CExtPaintManagerStudio2005::PaintControlBarClientArea(dc, rc, pBar, lParam);
}

void CExtPaintManagerStudio2010::PaintDockSiteBackground(CDC& dc, const RECT& rc,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsHighContrastMode() && Vs2010IsWindow(pHelperSrc)) {
        if (!IsPaintable(dc, rc))
            return;
        if (PaintDockBarBackground(true, dc, static_cast<CWnd*>(pHelperSrc), lParam))
            return;
        if (IsObjectOfClassName(pHelperSrc, "CExtDockOuterBar")) {
            extpaint::FillSolid(dc.GetSafeHdc(), rc, kVs2010BarsPane);
            return;
        }
    }
    CExtPaintManagerStudio2005::PaintDockSiteBackground(dc, rc, pHelperSrc, lParam);
}

bool CExtPaintManagerStudio2010::PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data,
                                                            const RECT& rcItem)
{
    CExtBitmap& bmpFace = m_arrBmpTabButtonFaces[0];
    if (bmpFace.IsEmpty() || IsHighContrastMode() || (data.m_nFlags & 0x02) == 0)
        return false;
    if (dc.GetSafeHdc() != nullptr && !::IsRectEmpty(&rcItem))
        bmpFace.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rcItem, RECT{ 3, 3, 3, 3 },
                                       CExtBitmap::__EDM_STRETCH);
    return true;
}
