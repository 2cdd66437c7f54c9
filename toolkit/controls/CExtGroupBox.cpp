/*
 * Draws the group box itself instead of leaving it to the system button. WindowProc turns paint
 * and print messages into PaintGroupBox, which saves the DC state around PaintGroupBoxClipped.
 * That method cuts the windows in front out of the clipping, fills the background off-screen,
 * places the caption and calls PaintFrame, then PaintCaption. In STYLE_CAPTION it is PaintFrame
 * that draws the caption. The setters store a value and ask for a repaint, and a colour of -1
 * stays unresolved until painting.
 */
#include "CExtGroupBox.h"

#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManager.h"
#include "ExtPaintShared.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtGroupBox, CButton)

CExtGroupBox::CExtGroupBox()
    : m_nCaptionAlign(ALIGN_DEFAULT)
    , m_nFrameStyle(STYLE_THEME)
    , m_nCaptionBandHeight(18)
    , m_clrBackground(COLORREF(-1))
    , m_clrCaptionEnabled(COLORREF(-1))
    , m_clrCaptionDisabled(COLORREF(-1))
    , m_clrFrameEnabled(COLORREF(-1))
    , m_clrFrameDisabled(COLORREF(-1))
{
    RegisterWithPaintManager(true);
    // The band stays at 18 when there is no paint manager. Nothing in this class changes it later,
    // and in STYLE_CAPTION both the band fill and the caption's vertical position depend on it.
    if (CExtPaintManager* pPM = BridgePaintManager())
        m_nCaptionBandHeight = pPM->ScaleForDpi(18, 1);
}

CExtGroupBox::~CExtGroupBox()
{
    UninstallFromPaintManager();
}

void CExtGroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // These styles stop the window from drawing over siblings in front and over its own children.
    // A DC handed in with WM_PRINT does not get that clipping, so the sibling loop in
    // PaintGroupBoxClipped covers it.
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

void CExtGroupBox::SetStyle(int nStyle)
{
    // A number outside e_style_t reaches the default case of PaintFrame, and no frame is drawn.
    m_nFrameStyle = nStyle;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CExtGroupBox::SetCaptionAlignment(int nAlign)
{
    m_nCaptionAlign = nAlign;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CExtGroupBox::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CExtGroupBox::SetCaptionTextColor(bool bEnabled, COLORREF clr)
{
    (bEnabled ? m_clrCaptionEnabled : m_clrCaptionDisabled) = clr;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CExtGroupBox::SetFrameColor(bool bEnabled, COLORREF clr)
{
    (bEnabled ? m_clrFrameEnabled : m_clrFrameDisabled) = clr;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

HFONT CExtGroupBox::GetControlFont()
{
    return extctl::ControlFont(m_hWnd);
}

COLORREF CExtGroupBox::GetCaptionTextColor(bool bEnabled)
{
    return bEnabled ? m_clrCaptionEnabled : m_clrCaptionDisabled;
}

COLORREF CExtGroupBox::GetFrameColor(bool bEnabled)
{
    return bEnabled ? m_clrFrameEnabled : m_clrFrameDisabled;
}

void CExtGroupBox::PaintCaption(CDC& dc, const RECT& rc, LPCTSTR strText, UINT nDrawFlags,
                                bool bEnabled)
{
    if (CExtPaintManager* pPM = BridgePaintManager())
        pPM->PaintGroupBoxCaption(dc, strText, GetCaptionTextColor(bEnabled), GetControlFont(),
                                  rc, nDrawFlags, this);
}

void CExtGroupBox::PaintFrame(CDC& dc, const RECT& rc, bool bEnabled)
{
    CExtPaintManager* pPM = BridgePaintManager();
    HDC hDC = dc.GetSafeHdc();
    if (pPM == nullptr || hDC == nullptr)
        return;
    COLORREF clr = GetFrameColor(bEnabled);
    // The theme receives the colour as it is, -1 included. The styles below draw with the colour
    // directly and need a real one first.
    if (m_nFrameStyle == STYLE_THEME) {
        pPM->PaintGroupBoxFrame(dc, rc, clr, this, 0);
        return;
    }
    if (clr == COLORREF(-1))
        clr = pPM->LookupColor(CExtPaintManager::CLR_ID_1032, this);
    switch (m_nFrameStyle) {
    case STYLE_ETCHED: {
        // Draw3dRect takes the top-left colour first and the bottom-right colour second. The inner
        // rectangle, one pixel in, swaps the two, so the pair looks like a groove.
        const COLORREF clrLight = pPM->LookupColor(COLOR_WINDOW, this);
        CRect r(rc);
        dc.Draw3dRect(&r, clr, clrLight);
        r.DeflateRect(1, 1);
        dc.Draw3dRect(&r, clrLight, clr);
        break;
    }
    case STYLE_ROUNDED:
        extpaint::RoundFrame(hDC, rc, clr, 10, 10);
        break;
    case STYLE_FLAT: {
        CRect r(rc);
        dc.Draw3dRect(&r, clr, clr);
        break;
    }
    case STYLE_CAPTION: {
        // Border and band use the whole client area rather than rc, because PaintGroupBoxClipped
        // has already moved the top of rc down by 6 for this style.
        CRect rcClient;
        GetClientRect(&rcClient);
        dc.Draw3dRect(&rcClient, clr, clr);
        const RECT rcBand = {rcClient.left, rcClient.top, rcClient.right,
                             rcClient.top + m_nCaptionBandHeight};
        extpaint::FillSolid(hDC, rcBand, clr);
        CString strText;
        GetWindowText(strText);
        if (strText.IsEmpty())
            break;
        const DWORD dwStyle = GetStyle();
        UINT nFlags = DT_VCENTER | DT_END_ELLIPSIS;
        if (m_nCaptionAlign == ALIGN_CENTER
            || (m_nCaptionAlign == ALIGN_DEFAULT && (dwStyle & BS_CENTER) == BS_CENTER))
            nFlags |= DT_CENTER;
        else if (m_nCaptionAlign == ALIGN_RIGHT
                 || (m_nCaptionAlign == ALIGN_DEFAULT && (dwStyle & BS_CENTER) == BS_RIGHT))
            nFlags |= DT_RIGHT;
        else
            nFlags |= DT_LEFT;
        if (strText.Find('\t') >= 0)
            nFlags |= DT_EXPANDTABS;
        COLORREF clrText = GetCaptionTextColor(bEnabled);
        if (clrText == COLORREF(-1))
            clrText = pPM->LookupColor(COLOR_WINDOW, this);
        HFONT hBold = extctl::CreateFontCopy(GetControlFont(), FW_BOLD);
        // The text is measured in the bold font that also draws it. Its top centres it in the
        // band: a band of 18 and a text height of 14 give 2.
        const CRect rcMeasure = MeasureText(dc, hBold, strText, DT_CALCRECT | DT_SINGLELINE);
        RECT rcText = {5, (m_nCaptionBandHeight - rcMeasure.Height()) / 2, rc.right - 4, rc.bottom};
        HGDIOBJ hOldFont = ::SelectObject(hDC, hBold);
        const COLORREF clrOld = ::SetTextColor(hDC, clrText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        extctl::DrawTextAuto(hDC, strText, strText.GetLength(), &rcText, nFlags);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
        ::SelectObject(hDC, hOldFont);
        ::DeleteObject(hBold);
        break;
    }
    default:
        break;
    }
}

void CExtGroupBox::PaintGroupBox(CDC& dc, const RECT& rcPaint)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || m_hWnd == nullptr || ::IsRectEmpty(&rcPaint))
        return;
    // Controls in front of the group box in the z-order stay as they are; the size gripper
    // is painted over. The DC's clipping is given back as it was (a printed picture goes on
    // with the other controls in the same DC).
    const int nSavedDC = ::SaveDC(hDC);
    // As a separate method its early returns still pass through RestoreDC, and its memory DC
    // object is destroyed while the excluded areas are still in force.
    PaintGroupBoxClipped(dc, rcPaint);
    ::RestoreDC(hDC, nSavedDC);
}

void CExtGroupBox::PaintGroupBoxClipped(CDC& dc, const RECT& rcPaint)
{
    HDC hDC = dc.GetSafeHdc();
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr) {
        // GW_CHILD gives the top of the z-order and GW_HWNDNEXT goes down, so stopping at m_hWnd
        // visits just the siblings in front.
        for (HWND h = ::GetWindow(hParent, GW_CHILD); h != nullptr && h != m_hWnd;
             h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(h))
                continue;
            char szClass[64] = "";
            ::GetClassNameA(h, szClass, sizeof(szClass));
            if (std::strcmp(szClass, "ZidiZAZ-SizeGripper") == 0)
                continue;
            RECT rc;
            ::GetWindowRect(h, &rc);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
            RECT rcCommon;
            if (::IntersectRect(&rcCommon, &rc, &rcPaint))
                ::ExcludeClipRect(hDC, rcCommon.left, rcCommon.top, rcCommon.right, rcCommon.bottom);
        }
    }
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    CExtMemoryDC dcMem(&dc, &rcPaint,
                       CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    HDC hMemDC = dcMem.GetSafeHdc();
    const bool bEnabled = IsWindowEnabled() != FALSE;
    extctl::PaintBackground(pPM, this, dcMem, rcPaint, m_clrBackground);
    const int nOldMode = ::SetBkMode(hMemDC, TRANSPARENT);
    CString strText;
    GetWindowText(strText);
    UINT nFlags = DT_VCENTER | DT_END_ELLIPSIS;
    if (strText.Find('\t') >= 0)
        nFlags |= DT_EXPANDTABS;
    // The layout is derived from rcPaint, so callers must pass the whole client rectangle; a
    // smaller update rectangle would move the frame and the caption.
    RECT rcFrame = rcPaint;
    RECT rcText = {0, 0, 0, 0};
    const bool bCaption = !strText.IsEmpty() && m_nFrameStyle != STYLE_CAPTION;
    if (bCaption) {
        ::SetRect(&rcText, 9, 0, rcPaint.right - 9, rcPaint.bottom);
        const CRect rcMeasure = MeasureText(dcMem, GetControlFont(), strText, DT_CALCRECT | DT_SINGLELINE);
        // With rcPaint 200 wide and a caption 50 wide, the text may span 9 to 191. Left alignment
        // gives 9 to 59, right 141 to 191, and centre starts at 9 + (182 - 50) / 2 = 75 and ends
        // at 125.
        const int w = rcMeasure.Width(), h = rcMeasure.Height();
        int nAlign = m_nCaptionAlign;
        if (nAlign == ALIGN_DEFAULT) {
            const DWORD dwStyle = GetStyle() & BS_CENTER;
            nAlign = dwStyle == BS_CENTER ? ALIGN_CENTER : dwStyle == BS_RIGHT ? ALIGN_RIGHT : ALIGN_LEFT;
        }
        if (nAlign == ALIGN_RIGHT) {
            rcText.left = rcText.right - w;
        } else if (nAlign == ALIGN_CENTER) {
            rcText.left = rcText.left + (rcText.right - rcText.left - w) / 2;
            rcText.right = rcText.left + w;
        } else {
            rcText.right = rcText.left + w;
        }
        rcText.bottom = rcText.top + h;
        // The frame's top edge runs through the middle of the caption, at 7 for a text height of
        // 14. Excluding the text rectangle, widened by 2 on both sides, leaves the gap in the
        // line.
        rcFrame.top += h / 2;
        ::ExcludeClipRect(hMemDC, rcText.left - 2, rcText.top, rcText.right + 2, rcText.bottom);
    } else {
        rcFrame.top += 6;
    }
    PaintFrame(dcMem, rcFrame, bEnabled);
    // The exclusion that kept the gap open would also hide the caption, so the clip region of the
    // memory DC is removed before the text is drawn.
    if (bCaption) {
        ::SelectClipRgn(hMemDC, nullptr);
        PaintCaption(dcMem, rcText, strText, nFlags, bEnabled);
    }
    ::SetBkMode(hMemDC, nOldMode);
    pPM->PaintSessionHook(this, 0);
}

LRESULT CExtGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Not passed on, so the system button neither changes its keyboard-cue state nor repaints
    // because of it.
    case WM_UPDATEUISTATE:
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The system control would draw its own caption: it draws nothing while the state
        // changes, then the group box repaints once.
        HWND hWnd = m_hWnd;
        ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
        // Handling the message may destroy the window, so the check afterwards uses the copied
        // handle and not m_hWnd.
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return r;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0) {
            CRect rc;
            GetClientRect(&rc);
            PaintGroupBox(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rc);
        }
        return 1;
    case WM_PAINT: {
        // Constructing CPaintDC validates the update region, so it has to happen even when the
        // client area is empty and nothing is drawn.
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        if (!rc.IsRectEmpty())
            PaintGroupBox(dc, rc);
        return 0;
    }
    case WM_ERASEBKGND:
        // PaintGroupBoxClipped fills the background together with the rest; erasing here as well
        // would cause flicker.
        return 0;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
