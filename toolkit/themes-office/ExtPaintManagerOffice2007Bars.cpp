// The Office 2007 implementation's bar parts: the status bar's sections, pane contents
// and separators, the size gripper and the captions of control bars.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintFunctions.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>
#include <ExtPaintNcButtonQuery.h>
#include <ExtPaintBarStateQuery.h>

#include <algorithm>

namespace {

// Text in a colour over what is there, turned by the angle; the DC's colour and mode are
// given back.
void DrawTransparentText(HDC hDC, LPCTSTR strText, RECT rc, UINT nFormat, int nAngle,
                         COLORREF clrText)
{
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        pfnDrawText(0, nAngle, hDC, strText, -1, &rc, nFormat, 0);
    else
        extpaint::DrawTextAngle(hDC, strText, rc, nFormat, nAngle);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
}

// The contrast ratio a caption's text keeps at least against every colour of its band.
const double kCaptionContrast = 4.5;

double WorstContrast(COLORREF clrText, const COLORREF* pBand, int nBand)
{
    double lfWorst = 21.0;
    for (int i = 0; i < nBand; ++i)
        lfWorst = std::min(lfWorst, ExtContrastRatio(clrText, pBand[i]));
    return lfWorst;
}

// A caption text colour that reads on every colour of the band under it: the skin's colour
// where it does; else that colour shaded towards black (on a band lighter than the text) or
// towards white, only as far as needed; else black or white, whichever reads better. (Some
// skins' colours, e.g. Luna Blue's and Silver's on the orange band of an active caption,
// fall short of the ratio at the band's dark end.)
COLORREF ReadableCaptionText(COLORREF clrText, const COLORREF* pBand, int nBand)
{
    if (nBand <= 0 || WorstContrast(clrText, pBand, nBand) >= kCaptionContrast)
        return clrText;
    double lfBand = 0.0;
    for (int i = 0; i < nBand; ++i)
        lfBand += ExtRelativeLuminance(pBand[i]);
    const bool bDarker = ExtRelativeLuminance(clrText) <= lfBand / nBand;
    const int r = GetRValue(clrText), g = GetGValue(clrText), b = GetBValue(clrText);
    for (int nStep = 1; nStep <= 32; ++nStep) {
        auto shade = [&](int v) {
            return bDarker ? v * (32 - nStep) / 32 : v + (255 - v) * nStep / 32;
        };
        const COLORREF clr = RGB(shade(r), shade(g), shade(b));
        if (WorstContrast(clr, pBand, nBand) >= kCaptionContrast)
            return clr;
    }
    const COLORREF clrBlack = RGB(0, 0, 0), clrWhite = RGB(255, 255, 255);
    return WorstContrast(clrBlack, pBand, nBand) >= WorstContrast(clrWhite, pBand, nBand)
        ? clrBlack
        : clrWhite;
}

} // namespace

// ---- status bar ----------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar,
                                                         LPARAM lParam)
{
    if (IsHighContrastMode() || m_bmpStatusSection.IsEmpty()
        || m_bmpStatusSectionLast.IsEmpty() || dc.GetSafeHdc() == nullptr)
        return false;
    HDC hDC = dc.GetSafeHdc();
    const CExtPmStatusBarQuery* pQuery = dynamic_cast<const CExtPmStatusBarQuery*>(pBar);
    const int nCount = pQuery != nullptr ? pQuery->PmGetPaneCount() : 0;
    // The bar takes the look of its last pane; panes of the other look get their own.
    const int nLastKind = nCount > 0 ? pQuery->PmGetPaneKind(nCount - 1) : 1;
    CExtBitmapCache& bmpBar = nLastKind == 1 ? m_bmpStatusSection : m_bmpStatusSectionLast;
    CExtBitmapCache& bmpPane = nLastKind == 1 ? m_bmpStatusSectionLast : m_bmpStatusSection;
    if (IsPaintable(dc, rc))
        bmpBar.DrawSkinnedWhole(hDC, rc, m_rcStatusMargins, CExtBitmap::__EDM_STRETCH);
    for (int i = 0; i < nCount; ++i) {
        const int nKind = pQuery->PmGetPaneKind(i);
        if ((nKind == 1) == (nLastKind == 1))
            continue;
        RECT rcPane = pQuery->PmGetPaneRect(i);
        rcPane.top = rc.top;
        rcPane.bottom = rc.bottom;
        if (IsPaintable(dc, rcPane))
            bmpPane.DrawSkinnedWhole(hDC, rcPane, m_rcStatusMargins, CExtBitmap::__EDM_STRETCH);
    }
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStatusPaneContent(CDC& dc, const RECT& rcPane,
                                                             UINT nPaneStyle, HICON hIcon,
                                                             LPCTSTR strText, UINT nFormat,
                                                             COLORREF clrText, CObject* pBar,
                                                             LPARAM lParam)
{
    if (IsHighContrastMode())
        return false;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return true;
    RECT rc = rcPane;
    ::InflateRect(&rc, -1, -1);
    if (hIcon != nullptr) {
        SIZE size = extpaint::IconSize(hIcon);
        if (size.cx == 0 && size.cy == 0)
            size = { 16, 16 };
        const int y = rc.top + (rc.bottom - rc.top - size.cy) / 2;
        ::DrawIconEx(hDC, rc.left, y, hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        rc.left += size.cx + 1;
    }
    const bool bDisabled = (nPaneStyle & SBPS_DISABLED) != 0;
    const bool bEmpty = strText == nullptr || *strText == '\0';
    const CExtPmStatusBarQuery* pQuery = dynamic_cast<const CExtPmStatusBarQuery*>(pBar);
    const bool bHideDisabled = pQuery != nullptr && (pQuery->PmGetStatusOptions() & 0x08) != 0;
    if (bEmpty || (bDisabled && bHideDisabled) || ::IsRectEmpty(&rc))
        return true;
    if (clrText == COLORREF(-1))
        clrText = bDisabled ? m_clrStatusTextDisabled : m_clrStatusTextNormal;
    if (clrText == COLORREF(-1))
        return true;
    DrawTransparentText(hDC, strText, rc, nFormat, 0, clrText);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStatusPaneSeparator(CDC& dc, int nPane,
                                                               const RECT& rcPane,
                                                               int nNextPaneLeft, CObject* pBar,
                                                               LPARAM lParam)
{
    if (IsHighContrastMode() || m_bmpStatusSeparator.IsEmpty())
        return false;
    RECT rc = { rcPane.right, rcPane.top, nNextPaneLeft, rcPane.bottom };
    CWnd* pWnd = dynamic_cast<CWnd*>(pBar);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
        RECT rcClient;
        ::GetClientRect(pWnd->GetSafeHwnd(), &rcClient);
        rc.top = rcClient.top;
        rc.bottom = rcClient.bottom;
    }
    const int nWidth = m_bmpStatusSeparator.GetSize().cx;
    if (rc.right - rc.left != nWidth) {
        rc.left += (rc.right - rc.left - nWidth) / 2;
        rc.right = rc.left + nWidth;
    }
    if (IsPaintable(dc, rc))
        m_bmpStatusSeparator.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc, m_rcStatusMargins,
                                                    CExtBitmap::__EDM_STRETCH);
    return true;
}

// The size gripper of status bars, dialogs and resizable menus.
void CExtPaintManagerOffice2007_Impl::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                           LPARAM lParam)
{
    if (IsHighContrastMode() || GetScreenColorDepth() <= 8 || m_bmpSizeGripper.IsEmpty()) {
        CExtPaintManagerOffice2003::PaintResizingGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const SIZE size = m_bmpSizeGripper.GetSize();
    const int nOldMode = ::SetStretchBltMode(hDC, ExtBitmapIsNtFamily() ? HALFTONE : COLORONCOLOR);
    m_bmpSizeGripper.AlphaBlendStretched(hDC, rc.right - size.cx, rc.bottom - size.cy, size.cx,
                                         size.cy, 0, 0, size.cx, size.cy);
    ::SetStretchBltMode(hDC, nOldMode);
}

// ---- bar captions --------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    CObject* pSrc = data.m_pHelperSrc;
    const bool bHighContrast = IsHighContrastMode();
    // A popup menu's gripper caption takes the skin's text colour.
    if (!bHighContrast && (data.m_nFlags & 0x20) != 0 && data.m_clrText == COLORREF(-1)
        && m_clrMenuGripperText != COLORREF(-1) && IsObjectOfClassName(pSrc, "CExtPopupMenuWnd")) {
        data.m_clrText = m_clrMenuGripperText;
        CExtPaintManagerOffice2003::PaintGripper(dc, data);
        return;
    }
    const bool bCaption = (data.m_nFlags & (0x02 | 0x08)) != 0;
    const bool bOwner = IsObjectOfClassName(pSrc, "CExtControlBar")
        || IsObjectOfClassName(pSrc, "CExtDynAutoHideSlider")
        || IsObjectOfClassName(pSrc, "CExtMiniDockFrameWnd");
    if (bHighContrast || !bCaption || !bOwner || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintGripper(dc, data);
        return;
    }
    if (IsObjectOfClassName(pSrc, "CExtMiniDockFrameWnd")) {
        // A floating frame's caption takes the state of the bar it holds: a fixed-size bar
        // or a dynamic bar (not a tabbed container) shows the floating look, never active.
        const auto* pFrame = dynamic_cast<const CExtPmMiniFrameQuery*>(pSrc);
        CObject* pBar = pFrame != nullptr ? pFrame->PmGetFrameBar() : nullptr;
        if (pBar == nullptr) {
            CExtPaintManagerOffice2003::PaintGripper(dc, data);
            return;
        }
        if (!IsObjectOfClassName(pBar, "CExtDynTabControlBar")
            && (pFrame->PmIsFrameBarFixed() || IsObjectOfClassName(pBar, "CExtDynControlBar")))
            data.m_nFlags = static_cast<BYTE>((data.m_nFlags & ~(0x01 | 0x08)) | 0x02);
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    const RECT& rc = data.m_rcGripper;
    const bool bActive = (data.m_nFlags & 0x01) != 0;
    const bool bFloatingLook = (data.m_nFlags & 0x02) != 0 && (data.m_nFlags & 0x08) == 0;
    const bool bVertical = (data.m_nFlags & 0x04) != 0;
    const bool bOwnColors = (data.m_nOptions & 0x08) != 0;
    // The colours of the band the text lies on (none known: the text keeps its colour).
    COLORREF arrBand[3];
    int nBand = 0;
    if (bOwnColors) {
        extpaint::FillSolid(hDC, rc, data.m_clrBack);
    } else if ((data.m_nOptions & 0x02) == 0) {
        if (bFloatingLook && m_clrBarCaptionBack != COLORREF(-1)) {
            extpaint::FillSolid(hDC, rc, m_clrBarCaptionBack);
            arrBand[nBand++] = m_clrBarCaptionBack;
        } else if (bActive) {
            const COLORREF clrLight = LookupColor(3026, pSrc, data.m_lParam);
            const COLORREF clrDark = LookupColor(3025, pSrc, data.m_lParam);
            if (bVertical)
                extpaint::FillGradient(hDC, rc, clrDark, clrLight, false, 256);
            else
                extpaint::FillGradient(hDC, rc, clrLight, clrDark, true, 256);
            arrBand[nBand++] = clrLight;
            arrBand[nBand++] = clrDark;
        } else {
            PaintGradientRect(dc, rc, !bVertical, pSrc, data.m_lParam);
            // The dock-area gradient: three tones in a themed scheme, else two.
            if (IsThemedColorSchemeActive()) {
                for (int nId : { 3039, 3040, 3041 })
                    arrBand[nBand++] = LookupColor(nId, pSrc, data.m_lParam);
            } else {
                for (int nId : { 3015, 3017 })
                    arrBand[nBand++] = LookupColor(nId, pSrc, data.m_lParam);
            }
        }
    }
    if (data.m_sCaption == nullptr || *data.m_sCaption == '\0' || ::IsRectEmpty(&data.m_rcText))
        return;
    COLORREF clrText;
    if (bOwnColors)
        clrText = data.m_clrText;
    else if ((data.m_nFlags & 0x08) == 0)
        clrText = m_clrBarCaptionTextNoFocus;
    else
        clrText = bActive ? m_clrBarCaptionTextActive : m_clrBarCaptionTextInactive;
    if (!bOwnColors)
        clrText = ReadableCaptionText(clrText, arrBand, nBand);
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFontCaption != nullptr ? m_hFontCaption : m_hFontMenu);
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if ((data.m_nOptions & 0x04) != 0)
        nFormat |= DT_RIGHT;
    DrawTransparentText(hDC, data.m_sCaption, data.m_rcText, nFormat, bVertical ? 270 : 0,
                        clrText);
    ::SelectObject(hDC, hOldFont);
}

// A button in a bar's caption. The glyph colours come in pairs, the first for a fixed
// (tool-bar like) bar, the second for any other: disabled, pressed, hot, normal.
void CExtPaintManagerOffice2007_Impl::PaintDockingCaptionButton(CDC& dc,
                                                                PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    if (IsHighContrastMode() || !IsObjectOfClassName(data.m_pHelperSrc, "CExtBarNcAreaButton")) {
        CExtPaintManagerXP::PaintDockingCaptionButton(dc, data);
        return;
    }
    CObject* pSrc = data.m_pHelperSrc;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0;
    const auto* pQuery = dynamic_cast<const CExtPmNcAreaButtonQuery*>(pSrc);
    const int nBarState = pQuery != nullptr && pQuery->PmIsBarFixed() ? 0 : 1;
    const int nPair = !bEnabled ? 0 : bPushed ? 1 : bHover ? 2 : 3;
    const COLORREF clrGlyph = m_arrNcButtonGlyph[nPair * 2 + nBarState];
    RECT rc = data.m_rcClient;
    if ((bHover && bEnabled) || bPushed) {
        extpaint::FillSolid(hDC, rc, LookupColor(bPushed ? 2003 : 1001, pSrc, data.m_lParam));
        RECT rcFrame = rc;
        ::InflateRect(&rcFrame, 1, 1);
        extpaint::FrameSolid(hDC, rcFrame,
                             LookupColor((data.m_nFlags & 0x10) != 0 ? 2003 : 2004, pSrc,
                                         data.m_lParam));
    }
    // The glyph cell has an even width and height.
    if ((rc.right - rc.left) % 2 != 0)
        rc.left += 1;
    if ((rc.bottom - rc.top) % 2 != 0)
        rc.top += 1;
    const bool bActiveCloseGlyph = data.m_nGlyph == 1 && (data.m_nFlags & 0x08) != 0
        && (data.m_nFlags & 0x20) == 0;
    PaintGlyphEntry(dc, rc, bActiveCloseGlyph ? 16 : data.m_nGlyph, clrGlyph);
}

// ---- bar areas -----------------------------------------------------------------------------

// A skin that shows the frame behind its bars (R1) stretches the client side of the frame
// image over the bar area: the third frame image where the skin has one, else the active
// one, whose client side the source rectangle is. No skin of this family loads a third
// frame image, so R1 paints from its active frame; with neither image the Office 2003
// dock-area gradient paints. Systems before Windows 2000 blend the active frame's client
// side instead.
bool CExtPaintManagerOffice2007_Impl::PaintDockAreaBackground(bool bClient, CDC& dc,
                                                              const RECT& rc,
                                                              const RECT& rcEntire,
                                                              LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintDockAreaBackground(bClient, dc, rc, rcEntire, lParam);
    if (!m_bBarAreaFromFrame)
        return CExtPaintManagerOffice2003::PaintDockAreaBackground(bClient, dc, rc, rcEntire,
                                                                   lParam);
    const bool bNewer = g_PaintManagerHolder.IsWin2000OrLater();
    CExtBitmapCache& bmp =
        bNewer && !m_bmpFrameThird.IsEmpty() ? m_bmpFrameThird : m_bmpFrameActive;
    const SIZE sizeActive = m_bmpFrameActive.GetSize();
    const RECT rcSrc = { m_rcFrameMarginsActive.left,
                         m_rcFrameMarginsActive.top + m_nCaptionHeightActive,
                         sizeActive.cx - m_rcFrameMarginsActive.right,
                         sizeActive.cy - m_rcFrameMarginsActive.bottom };
    if (bmp.IsEmpty() || rcSrc.right <= rcSrc.left || rcSrc.bottom <= rcSrc.top)
        return CExtPaintManagerOffice2003::PaintDockAreaBackground(bClient, dc, rc, rcEntire,
                                                                   lParam);
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || !IsPaintable(dc, rc))
        return true;
    const int nOldMode = ::SetStretchBltMode(hDC, ExtBitmapIsNtFamily() ? HALFTONE : COLORONCOLOR);
    if (bNewer)
        bmp.DrawStretched(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left,
                          rcSrc.bottom - rcSrc.top, SRCCOPY);
    else
        bmp.AlphaBlendStretched(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left,
                                rcSrc.bottom - rcSrc.top, 255);
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
}
