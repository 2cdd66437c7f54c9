// The ribbon's part of its frame's caption and its file button: the frame icon and title on
// a composited caption, the title as plain text in two colours, the file button's size and
// place, the native theme's skinned file button and the command buttons at the foot of the
// file menu.
#include "ExtPaintManager.h"
#include "ExtPaintData.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonCaption.h"
#include "ExtPaintShared.h"
#include "ExtCmdIcon.h"
#include "ExtMemoryDC.h"

#include <algorithm>

namespace {

// A ribbon bar window with what the paint manager asks of it; null for anything else.
CWnd* RibbonBarWindow(CObject* pObject)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    if (pWnd == nullptr || !ExtIsKindOfClassName(pWnd, "CExtRibbonBar")
        || dynamic_cast<CExtPmRibbonBarQuery*>(pWnd) == nullptr)
        return nullptr;
    return pWnd;
}

// The ribbon bar a file button stands on; null when its bar is no ribbon bar.
CWnd* RibbonBarOfButton(CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    return pQuery != nullptr ? RibbonBarWindow(pQuery->PmGetBar()) : nullptr;
}

bool HasRtlLayout(HWND hWnd)
{
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// The first window up from hWnd (itself included) that is not a child window.
HWND FrameWindowOf(HWND hWnd)
{
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// Width of a single-line text in the DC's font.
int TextWidth(HDC hDC, const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    RECT rc = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return rc.right - rc.left;
}

// Draws one part of the caption title in a colour.
void DrawTitlePart(HDC hDC, const CString& strPart, const RECT& rc, UINT nFormat, COLORREF clr)
{
    if (strPart.IsEmpty() || rc.right <= rc.left)
        return;
    ::SetTextColor(hDC, clr);
    RECT rcPart = rc;
    ::DrawTextA(hDC, strPart, strPart.GetLength(), &rcPart, nFormat);
}

// The lay-out of the file button shared by the base and the native look: nExtraWidth is
// added to the width the base gives.
bool LayoutFileButton(CExtPaintManager& pm, CDC& dc, CObject* pFileButton, int nExtraWidth)
{
    CExtPmRibbonFileButtonQuery* pFile = dynamic_cast<CExtPmRibbonFileButtonQuery*>(pFileButton);
    CWnd* pBarWnd = pFile != nullptr ? RibbonBarOfButton(pFileButton) : nullptr;
    if (pBarWnd == nullptr)
        return false;
    CExtPmRibbonBarQuery* pBar = dynamic_cast<CExtPmRibbonBarQuery*>(pBarWnd);
    CExtPmRibbonCaptionQuery* pCaption = dynamic_cast<CExtPmRibbonCaptionQuery*>(pBarWnd);

    // The caption on the button: its measured width and 10 pixels of room.
    int cxText = 0;
    const CString strText = (pBar->PmGetRibbonOptions() & 0x01) != 0 ? pFile->PmGetFileButtonText()
                                                                       : CString();
    HDC hDC = dc.GetSafeHdc();
    if (!strText.IsEmpty() && hDC != nullptr) {
        HFONT hFont = pBar->PmGetButtonFont(pFileButton);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const UINT nFlags = DT_CALCRECT | DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE
                            | DT_VCENTER | DT_CENTER;
        RECT rcText = { 0, 0, 0, 0 };
        if (g_PaintManagerHolder.IsWinVistaOrLater()) {
            DTTOPTS opts = {};
            opts.dwSize = sizeof(opts);
            opts.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
            opts.crText = RGB(255, 255, 255);
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFlags, 0, pBarWnd->GetSafeHwnd(),
                            L"WINDOW", 0, 0, 0, &opts);
        } else {
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFlags);
        }
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        cxText = rcText.right - rcText.left + 10;
    }

    const int cx = std::max(pm.ScaleForDpi(35, 0), cxText) + nExtraWidth;
    const int cy = std::max(pm.ScaleForDpi(18, 1), pBar->PmGetFirstVisibleButtonHeight());

    // The button stands on the bottom of the tab row: below the caption band the bar covers,
    // and below the caption band it paints itself when it draws the caption without glass.
    RECT rcClient = { 0, 0, 0, 0 };
    if (pBarWnd->GetSafeHwnd() != nullptr)
        pBarWnd->GetClientRect(&rcClient);
    int nBorder = 0;
    const int cyCaption = pCaption != nullptr ? pCaption->PmGetCaptionHeight(nBorder) : 0;
    int nBottom = rcClient.top + (pCaption != nullptr ? pCaption->PmGetTabRowHeight() : 0) + cyCaption;
    if (pBar->PmIsCaptionMode() && (pCaption == nullptr || !pCaption->PmIsFrameGlass()))
        nBottom += cyCaption + nBorder;
    const int x = pm.ScaleForDpi(2, 0);
    pFile->PmSetFileButtonLayout(SIZE{ cx, cy }, RECT{ x, nBottom - cy, x + cx, nBottom });
    return true;
}

} // namespace

// ---- the title on a composited caption -------------------------------------------------

void CExtPaintManager::PaintRibbonFrameCaption(CDC& dc, bool bActive, LPARAM lIgnored, bool bPaint,
                                               const RECT* pRcCaption, LPCTSTR strCaption,
                                               CObject* pRibbonBar, LPARAM lParam)
{
    (void)lIgnored;
    (void)lParam;
    CWnd* pBarWnd = RibbonBarWindow(pRibbonBar);
    if (pBarWnd == nullptr || !bPaint || pRcCaption == nullptr || strCaption == nullptr
        || strCaption[0] == '\0')
        return;
    HDC hDC = dc.GetSafeHdc();
    HWND hBar = pBarWnd->GetSafeHwnd();
    if (hDC == nullptr || hBar == nullptr)
        return;
    const bool bRTL = HasRtlLayout(hBar);
    HWND hFrame = FrameWindowOf(hBar);
    const bool bMaximized = hFrame != nullptr && ::IsZoomed(hFrame) != FALSE;

    // The frame's icon, moved from where the frame's caption keeps it to the glass.
    CExtPmRibbonCaptionQuery* pCaption = dynamic_cast<CExtPmRibbonCaptionQuery*>(pRibbonBar);
    CExtCmdIcon icon;
    RECT rcIcon = { 0, 0, 0, 0 };
    if (pCaption != nullptr && pCaption->PmGetFrameIcon(icon, rcIcon) && !icon.IsEmpty()) {
        const SIZE size = icon.GetSize();
        rcIcon.right = rcIcon.left + size.cx;
        rcIcon.bottom = rcIcon.top + size.cy;
        int dx = 0;
        if (bRTL) {
            RECT rcFrame = { 0, 0, 0, 0 };
            if (hFrame != nullptr)
                ::GetWindowRect(hFrame, &rcFrame);
            dx = 2 * size.cx + rcFrame.left - rcFrame.right;
        } else {
            dx = ::GetSystemMetrics(SM_CXFRAME) + (bMaximized ? 2 : -2);
        }
        const int y = pRcCaption->top + (pRcCaption->bottom - pRcCaption->top - size.cy) / 2
                      + (bMaximized ? 0 : 3) - 2;
        ::OffsetRect(&rcIcon, dx, y - rcIcon.top);
        if (dc.RectVisible(&rcIcon)) {
            const int nState = hFrame != nullptr && !::IsWindowEnabled(hFrame)
                                   ? CExtCmdIcon::__PAINT_DISABLED
                                   : CExtCmdIcon::__PAINT_NORMAL;
            if (bRTL) {
                CExtBitmap bmpMirrored = icon.GetStateBitmap(nState, this);
                bmpMirrored.FlipHorizontally();
                bmpMirrored.AlphaBlendAt(hDC, rcIcon.left, rcIcon.top, size.cx, size.cy);
            } else {
                icon.PaintAt(this, hDC, rcIcon.left, rcIcon.top, size.cx, size.cy, nState);
            }
        }
    }

    // The title in the caption font, black (grey while inactive) with a glow.
    RECT rcText = *pRcCaption;
    if (::IsRectEmpty(&rcText) || !dc.RectVisible(&rcText))
        return;
    ::InflateRect(&rcText, -5, 0);
    COLORREF clrText = bActive ? RGB(0, 0, 0) : RGB(96, 96, 96);
    if (bMaximized && g_PaintManagerHolder.IsWinVistaOrLater() && !g_PaintManagerHolder.IsWin7OrLater())
        clrText = RGB(255, 255, 255);
    HGDIOBJ hOldFont = m_hFontCaption != nullptr ? ::SelectObject(hDC, m_hFontCaption) : nullptr;
    const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    DTTOPTS opts = {};
    opts.dwSize = sizeof(opts);
    opts.dwFlags = DTT_TEXTCOLOR | DTT_COMPOSITED | DTT_GLOWSIZE;
    opts.crText = clrText;
    opts.iGlowSize = 10;
    ExtRichDrawText(0, 0, hDC, strCaption, -1, &rcText,
                    DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER, 0, hFrame,
                    L"WINDOW", 0, 0, 0, &opts);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

// ---- the title as plain text -------------------------------------------------------------

int CExtPaintManager::GetRibbonFileMenuItemHeight(LPARAM lParam1, LPARAM lParam2)
{
    (void)lParam1;
    (void)lParam2;
    return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

void CExtPaintManager::PaintRibbonFileMenu(CObject* pRecord)
{
    CExtPmRibbonCaptionTextData* pData = dynamic_cast<CExtPmRibbonCaptionTextData*>(pRecord);
    if (pData == nullptr || pData->m_pDC == nullptr || pData->m_strCaption == nullptr
        || pData->m_strCaption[0] == '\0')
        return;
    CDC& dc = *pData->m_pDC;
    HDC hDC = dc.GetSafeHdc();
    RECT rc = pData->m_rcCaption;
    if (hDC == nullptr || !dc.RectVisible(&rc))
        return;

    // Right to left the rectangle is mirrored within the bar (the first Office 2007 look
    // places its title itself) and the horizontal alignment turns round.
    HWND hBar = pData->m_pBar != nullptr ? pData->m_pBar->GetSafeHwnd() : nullptr;
    const bool bRTL = HasRtlLayout(hBar);
    if (bRTL
        && !ExtIsKindOfClassName(g_PaintManagerHolder.GetCurrentPaintManager(),
                                 "CExtPaintManagerOffice2007_R1")) {
        RECT rcClient = { 0, 0, 0, 0 };
        ::GetClientRect(hBar, &rcClient);
        const LONG nLeft = rcClient.right - (rc.right - rcClient.left);
        rc.right = rcClient.right - (rc.left - rcClient.left);
        rc.left = nLeft;
    }
    UINT nFormat = UINT(GetRibbonFileMenuItemHeight(reinterpret_cast<LPARAM>(pData->m_pBar),
                                                    pData->m_lParam))
                   & ~UINT(DT_CALCRECT);
    if (bRTL) {
        if ((nFormat & DT_RIGHT) != 0)
            nFormat &= ~UINT(DT_RIGHT);
        else if ((nFormat & DT_CENTER) == 0)
            nFormat |= DT_RIGHT;
    }

    // "Document - Application": the separator splits the caption; without it (or when it is
    // not found) the whole caption is the document part.
    const CString strCaption(pData->m_strCaption);
    CString strDocument = strCaption, strSeparator, strApplication;
    if (pData->m_strSeparator != nullptr && pData->m_strSeparator[0] != '\0') {
        const int nAt = strCaption.Find(pData->m_strSeparator);
        if (nAt >= 0) {
            strSeparator = pData->m_strSeparator;
            strDocument = strCaption.Left(nAt);
            strApplication = strCaption.Mid(nAt + strSeparator.GetLength());
        }
    }

    HGDIOBJ hOldFont = m_hFontCaption != nullptr ? ::SelectObject(hDC, m_hFontCaption) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOldText = ::GetTextColor(hDC);
    const COLORREF clrFirst = LookupColor(pData->m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT,
                                          pData->m_pBar, pData->m_lParam);
    const COLORREF clrSecond = LookupColor(pData->m_bActive ? COLOR_INACTIVECAPTIONTEXT : COLOR_CAPTIONTEXT,
                                           pData->m_pBar, pData->m_lParam);

    // Each part is drawn left-aligned on one line after the previous one; a prefix character
    // in a document name is text, not a mnemonic.
    const UINT nPartFormat = (nFormat & (DT_VCENTER | DT_BOTTOM)) | DT_SINGLELINE | DT_LEFT | DT_NOPREFIX;
    const int cxDocument = TextWidth(hDC, strDocument);
    const int cxSeparator = TextWidth(hDC, strSeparator);
    const int cxApplication = TextWidth(hDC, strApplication);
    const int cxAll = cxDocument + cxSeparator + cxApplication;
    const int cxRoom = rc.right - rc.left;
    if (!strApplication.IsEmpty() && cxAll <= cxRoom) {
        int x = rc.left;
        if ((nFormat & DT_RIGHT) != 0)
            x = rc.right - cxAll;
        else if ((nFormat & DT_CENTER) != 0)
            x = rc.left + (cxRoom - cxAll) / 2;
        DrawTitlePart(hDC, strDocument, RECT{ x, rc.top, x + cxDocument, rc.bottom }, nPartFormat,
                      clrFirst);
        x += cxDocument;
        DrawTitlePart(hDC, strSeparator, RECT{ x, rc.top, x + cxSeparator, rc.bottom }, nPartFormat,
                      clrFirst);
        x += cxSeparator;
        DrawTitlePart(hDC, strApplication, RECT{ x, rc.top, rc.right, rc.bottom },
                      nPartFormat | DT_END_ELLIPSIS, clrSecond);
    } else {
        // Too narrow for all of it: the document part first, with an ellipsis, then as much of
        // the rest as there is room for.
        DrawTitlePart(hDC, strDocument, rc,
                      nPartFormat | DT_END_ELLIPSIS | (bRTL ? UINT(DT_RTLREADING) : 0u), clrFirst);
        int x = rc.left + cxDocument;
        if (!strApplication.IsEmpty() && x < rc.right) {
            DrawTitlePart(hDC, strSeparator, RECT{ x, rc.top, rc.right, rc.bottom },
                          nPartFormat | DT_END_ELLIPSIS, clrFirst);
            x += cxSeparator;
            if (x < rc.right)
                DrawTitlePart(hDC, strApplication, RECT{ x, rc.top, rc.right, rc.bottom },
                              nPartFormat | DT_END_ELLIPSIS, clrSecond);
        }
    }
    ::SetTextColor(hDC, clrOldText);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

// ---- the file menu's command buttons -----------------------------------------------------

int CExtPaintManager::PaintRibbonFileMenuItem(CObject* pRecord, CExtCmdIcon* pIcon, LPCTSTR strText,
                                              LPARAM lParam)
{
    (void)lParam;
    CExtPmRibbonFileMenuButtonData* pData = dynamic_cast<CExtPmRibbonFileMenuButtonData*>(pRecord);
    if (pData == nullptr)
        return 0;
    pData->m_nFlags |= 0x04;
    if (pData->m_pDC != nullptr) {
        PAINTPUSHBUTTONDATA data(pData->m_pWnd, pData->m_rcButton, strText, pIcon, true, false,
                                 (pData->m_nFlags & 0x01) != 0, (pData->m_nFlags & 0x02) != 0, false,
                                 true, true);
        PaintPushButton(*pData->m_pDC, data);
        return 0;
    }
    // Measuring: the text in the normal font, the icon, 10 pixels of room and 5 more
    // beside an icon.
    const int cxIcon = pIcon != nullptr && !pIcon->IsEmpty() ? pIcon->GetSize().cx : 0;
    int cxText = 0;
    if (strText != nullptr && strText[0] != '\0') {
        CWindowDC dcDesktop(nullptr);
        HDC hDC = dcDesktop.GetSafeHdc();
        HGDIOBJ hOldFont = m_hFontMenu != nullptr ? ::SelectObject(hDC, m_hFontMenu) : nullptr;
        RECT rcText = { 0, 0, 0, 0 };
        ::DrawTextA(hDC, strText, -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
        cxText = rcText.right - rcText.left;
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
    }
    pData->m_nWidth = cxText + cxIcon + 10 + (cxIcon > 0 ? 5 : 0);
    return pData->m_nWidth;
}

// ---- the file button -----------------------------------------------------------------------

bool CExtPaintManager::LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton,
                                              LPARAM lParam2)
{
    (void)lParam1;
    (void)lParam2;
    return LayoutFileButton(*this, dc, pFileButton, 0);
}

bool CExtPaintManager::PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam)
{
    (void)dc;
    (void)pRecord;
    (void)lParam;
    return false;
}

// ---- native theme --------------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintRibbonFrameCaption(CDC& dc, bool bActive, LPARAM lIgnored,
                                                       bool bPaint, const RECT* pRcCaption,
                                                       LPCTSTR strCaption, CObject* pRibbonBar,
                                                       LPARAM lParam)
{
    // The glass overlay over the quick access toolbar that stands above the ribbon in the
    // frame's caption.
    CWnd* pBarWnd = dynamic_cast<CWnd*>(pRibbonBar);
    CExtPmRibbonBarQuery* pBar = dynamic_cast<CExtPmRibbonBarQuery*>(pRibbonBar);
    CExtPmRibbonCaptionQuery* pCaption = dynamic_cast<CExtPmRibbonCaptionQuery*>(pRibbonBar);
    HDC hDC = dc.GetSafeHdc();
    if (IsNativeThemed() && !IsHighContrastMode() && !m_bmpGlass.IsEmpty() && hDC != nullptr
        && pBarWnd != nullptr && pBarWnd->GetSafeHwnd() != nullptr && pBar != nullptr
        && pCaption != nullptr && pBar->PmIsCaptionMode() && pCaption->PmIsQuickAccessAbove()) {
        RECT rcQuickAccess = pCaption->PmGetQuickAccessRect();
        HWND hFrame = FrameWindowOf(pBarWnd->GetSafeHwnd());
        if (!::IsRectEmpty(&rcQuickAccess) && hFrame != nullptr) {
            ::MapWindowPoints(pBarWnd->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcQuickAccess),
                              2);
            RECT rcFrame = { 0, 0, 0, 0 };
            ::GetWindowRect(hFrame, &rcFrame);
            ::OffsetRect(&rcQuickAccess, -rcFrame.left, -rcFrame.top);
            if (bPaint) {
                CExtMemoryDC dcOverlay(&dc, &rcQuickAccess);
                m_bmpGlass.AlphaBlendWhole(dcOverlay.GetSafeHdc(), rcQuickAccess, 96);
            } else {
                m_bmpGlass.AlphaBlendWhole(hDC, rcQuickAccess, 96);
            }
        }
    }
    CExtPaintManager::PaintRibbonFrameCaption(dc, bActive, lIgnored, bPaint, pRcCaption, strCaption,
                                              pRibbonBar, lParam);
}

void ExtRibbonFileButtonFaceState(CObject* pRecord, int& nRow, int& nIconState)
{
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pRecord);
    CExtPmRibbonFileButtonStateQuery* pState = dynamic_cast<CExtPmRibbonFileButtonStateQuery*>(pRecord);
    const bool bEnabled = pState == nullptr || pState->PmIsFileButtonEnabled();
    const bool bHover = pState != nullptr && pState->PmIsFileButtonHover();
    const bool bPushed = pState != nullptr && pState->PmIsFileButtonPushed();
    nRow = 0;
    nIconState = CExtCmdIcon::__PAINT_NORMAL;
    if (pButton != nullptr && pButton->PmIsBarMenuTrackingButton()) {
        nRow = 1;
        nIconState = CExtCmdIcon::__PAINT_HOVER;
    } else if (!bEnabled) {
        nIconState = CExtCmdIcon::__PAINT_DISABLED;
    } else if (bPushed) {
        nRow = 2;
        nIconState = CExtCmdIcon::__PAINT_PRESSED;
    } else if (bHover) {
        nRow = 1;
        nIconState = CExtCmdIcon::__PAINT_HOVER;
    }
}

bool CExtPaintManagerNativeXP::LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton,
                                                      LPARAM lParam2)
{
    if (!IsNativeThemed() || IsHighContrastMode())
        return CExtPaintManager::LayoutRibbonFileButton(dc, lParam1, pFileButton, lParam2);
    // The skin's rounded edges and the arrow beside the caption take 20 pixels more.
    return LayoutFileButton(*this, dc, pFileButton, 20);
}

bool CExtPaintManagerNativeXP::PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam)
{
    if (!IsNativeThemed() || IsHighContrastMode())
        return CExtPaintManager::PaintRibbonFileButton(dc, pRecord, lParam);
    CWnd* pBarWnd = RibbonBarOfButton(pRecord);
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pRecord);
    const CExtPmBarButtonRectQuery* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pRecord);
    if (pBarWnd == nullptr || pButton == nullptr || pRect == nullptr)
        return false;
    // Skins: 0 normal, 1 hot, 2 pressed.
    int nSkin = 0, nIconState = CExtCmdIcon::__PAINT_NORMAL;
    ExtRibbonFileButtonFaceState(pRecord, nSkin, nIconState);
    const RECT rc = pRect->PmGetButtonRect();
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return true;
    if (!m_arrBmpFileButton[nSkin].IsEmpty())
        m_arrBmpFileButton[nSkin].AlphaBlendSkinnedWhole(hDC, rc, m_rcFileButtonMargins,
                                                         CExtBitmap::__EDM_STRETCH);

    CExtPmRibbonBarQuery* pBar = dynamic_cast<CExtPmRibbonBarQuery*>(pBarWnd);
    if ((pBar->PmGetRibbonOptions() & 0x01) != 0) {
        // The caption in white, with the drop-down arrow.
        CExtPmRibbonFileButtonQuery* pFile = dynamic_cast<CExtPmRibbonFileButtonQuery*>(pRecord);
        const CString strText = pFile != nullptr ? pFile->PmGetFileButtonText() : CString();
        HFONT hFont = pBar->PmGetButtonFont(pRecord);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const COLORREF clrOldText = ::SetTextColor(hDC, m_clrFileButtonText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        PaintRibbonButtonText(dc, strText, RECT{ rc.left + 10, rc.top, rc.right - 13, rc.bottom },
                              DT_SINGLELINE | DT_VCENTER | DT_CENTER, true, &m_bmpFileButtonArrow,
                              pRecord, lParam);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOldText);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        return true;
    }

    // The icon of the state, centred.
    auto* pState = dynamic_cast<CExtPmRibbonFileButtonStateQuery*>(pRecord);
    CExtCmdIcon* pIcon = pState != nullptr ? pState->PmGetFileButtonIcon() : nullptr;
    if (pIcon == nullptr || pIcon->IsEmpty())
        return true;
    const SIZE size = pIcon->GetSize();
    const int x = rc.left + (rc.right - rc.left - size.cx) / 2;
    const int y = rc.top + (rc.bottom - rc.top - size.cy) / 2;
    CExtPmRibbonCaptionQuery* pCaption = dynamic_cast<CExtPmRibbonCaptionQuery*>(pBarWnd);
    const bool bGlass = pCaption != nullptr && pCaption->PmIsFrameGlass();
    if ((::GetLayout(hDC) & LAYOUT_RTL) != 0) {
        CExtBitmap bmpMirrored = pIcon->GetStateBitmap(nIconState, this);
        bmpMirrored.FlipHorizontally();
        bmpMirrored.AlphaBlendAt(hDC, x, y, size.cx, size.cy);
    } else if (bGlass) {
        // On glass the icon's own alpha goes to the surface as it is.
        pIcon->GetStateBitmap(nIconState, this).AlphaBlendAt(hDC, x, y, size.cx, size.cy);
    } else {
        pIcon->PaintAt(this, hDC, x, y, size.cx, size.cy, nIconState);
    }
    return true;
}
