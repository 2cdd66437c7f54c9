// Base painting of check boxes and radio buttons, combo and edit frames, state glyphs and
// the small frames, marks and fills shared by many windows.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtColor.h"

#include <algorithm>

namespace {

// The window a check-box record stands for: the requesting window itself, or the bar of
// a bar button.
HWND RecordWindow(CObject* pHelperSrc)
{
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc))
        return pWnd->GetSafeHwnd();
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc))
        if (CWnd* pBar = pButton->PmGetBar())
            return pBar->GetSafeHwnd();
    return nullptr;
}

// Draws a "BUTTON" part through the visual style of the record's window; false when the
// style does not open or the drawing fails.
bool DrawThemedButtonPart(HDC hDC, CObject* pHelperSrc, int nPart, int nState, const RECT& rc)
{
    HWND hWnd = RecordWindow(pHelperSrc);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hWnd == nullptr || !ux.IsControlThemed(true))
        return false;
    if (ux.OpenThemeData(hWnd, L"BUTTON") == nullptr)
        return false;
    const HRESULT hr = ux.DrawThemeBackground(hDC, nPart, nState, &rc, &rc);
    ux.CloseThemeData();
    return SUCCEEDED(hr);
}

COLORREF DarkenLightness(HDC hDC, COLORREF clr)
{
    const COLORREF clrDark = ColorAdjustHLS(clr, 0.0, -0.1, 0.0);
    return hDC != nullptr ? ::GetNearestColor(hDC, clrDark) : clrDark;
}

} // namespace

// ---- check boxes and radio buttons ---------------------------------------------------------

void CExtPaintManager::GetCheckBoxSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data)
{
    size.cx = ScaleForDpi(13, 0);
    size.cy = ScaleForDpi(13, 1);
    HWND hWnd = RecordWindow(data.m_pHelperSrc);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hWnd == nullptr || !ux.IsControlThemed(true) || ux.OpenThemeData(hWnd, L"BUTTON") == nullptr)
        return;
    SIZE sizeTheme = {};
    if (SUCCEEDED(ux.GetThemePartSize(dc.GetSafeHdc(), 3, CheckBoxThemeState(data.m_nState),
                                      nullptr, TS_TRUE, &sizeTheme)))
        size = sizeTheme;
    ux.CloseThemeData();
}

void CExtPaintManager::GetRadioButtonSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data)
{
    size.cx = ScaleForDpi(13, 0);
    size.cy = ScaleForDpi(13, 1);
    HWND hWnd = RecordWindow(data.m_pHelperSrc);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hWnd == nullptr || !ux.IsControlThemed(true) || ux.OpenThemeData(hWnd, L"BUTTON") == nullptr)
        return;
    SIZE sizeTheme = {};
    if (SUCCEEDED(ux.GetThemePartSize(dc.GetSafeHdc(), 2, RadioButtonThemeState(data.m_nState),
                                      nullptr, TS_TRUE, &sizeTheme)))
        size = sizeTheme;
    ux.CloseThemeData();
}

void CExtPaintManager::PaintCheckRadioText(CDC& dc, PAINTCHECKRADIODATA& data,
                                           const SIZE& sizeBox, RECT& rcBox)
{
    HDC hDC = dc.GetSafeHdc();
    const RECT& rc = data.m_rcClient;
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return;
    const UINT nVert = data.m_nAlignment & 0x1C;
    const int cyRect = rc.bottom - rc.top;
    int dy = 1;
    if (nVert == 16)
        dy = cyRect - 2 - sizeBox.cy;
    else if (nVert == 8)
        dy = (cyRect - sizeBox.cy) / 2;
    ::SetRect(&rcBox, rc.left, rc.top + dy, rc.left + sizeBox.cx, rc.top + dy + sizeBox.cy);
    RECT rcText = rc;
    const bool bBoxRight = (data.m_nFlags & 0x01) != 0;
    if (bBoxRight) {
        ::OffsetRect(&rcBox, rc.right - rcBox.right, 0);
        rcText.left = rc.left + 1;
        rcText.right = rcBox.left - 2;
    } else {
        rcText.left = rcBox.right + 4;
    }
    rcText.left += data.m_nMarginLeft;
    rcText.top += data.m_nMarginTop;
    rcText.right -= data.m_nMarginRight;
    rcText.bottom -= data.m_nMarginBottom;
    if (data.m_sText == nullptr || *data.m_sText == '\0' || ::IsRectEmpty(&rcText))
        return;

    const bool bEnabled = (data.m_nFlags & 0x10) != 0, bFocused = (data.m_nFlags & 0x20) != 0;
    const bool bHover = (data.m_nFlags & 0x04) != 0, bPushed = (data.m_nFlags & 0x08) != 0;
    COLORREF clrText = QueryControlTextColor(dc, bEnabled, bFocused, bHover, bPushed,
                                             data.m_pHelperSrc, 0);
    if (clrText == COLORREF(-1)) {
        if (bEnabled) {
            if (bPushed && data.m_clrTextPressed != COLORREF(-1))
                clrText = data.m_clrTextPressed;
            else if (bHover && data.m_clrTextHover != COLORREF(-1))
                clrText = data.m_clrTextHover;
            else if (data.m_clrTextNormal != COLORREF(-1))
                clrText = data.m_clrTextNormal;
            else
                clrText = LookupColor(COLOR_BTNTEXT, data.m_pHelperSrc, data.m_lParam);
        } else {
            clrText = data.m_clrTextDisabled != COLORREF(-1)
                ? data.m_clrTextDisabled
                : LookupColor(CLR_TEXT_DISABLED, data.m_pHelperSrc, data.m_lParam);
        }
    }
    HFONT hFont = data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    const bool bMultiLine = (data.m_nFlags & 0x02) != 0;
    RECT rcMeasure = rcText;
    ::DrawTextA(hDC, data.m_sText, -1, &rcMeasure,
                DT_CALCRECT | (bMultiLine ? DT_WORDBREAK : DT_SINGLELINE));
    const int cx = rcMeasure.right - rcMeasure.left, cy = rcMeasure.bottom - rcMeasure.top;
    RECT rcDraw = rcText;
    UINT nFlags = bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    switch (data.m_nAlignment & 0x03) {
    case 2: rcDraw.left = rcText.right - cx; nFlags |= DT_RIGHT; break;
    case 1: rcDraw.left = rcText.left + (rcText.right - rcText.left - cx) / 2; nFlags |= DT_CENTER; break;
    default: break;
    }
    rcDraw.right = rcDraw.left + cx;
    if (nVert == 16) {
        rcDraw.top = rcText.bottom - cy;
        nFlags |= DT_BOTTOM;
    } else if (nVert == 4) {
        rcDraw.top = rcText.top;
    } else {
        rcDraw.top = rcText.top + (rcText.bottom - rcText.top - cy) / 2;
        nFlags |= DT_VCENTER;
    }
    rcDraw.bottom = rcDraw.top + cy;
    RECT rcOut = rcDraw;
    ::DrawTextA(hDC, data.m_sText, -1, &rcOut, nFlags);

    if (bFocused) {
        RECT rcFocus = rcDraw;
        ::InflateRect(&rcFocus, 2, 2);
        RECT rcClip = rcText;
        if (bBoxRight)
            rcClip.right += 1;
        else
            rcClip.left -= 1;
        ::IntersectRect(&rcFocus, &rcFocus, &rcClip);
        if (!::IsRectEmpty(&rcFocus))
            ::DrawFocusRect(hDC, &rcFocus);
    }
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

void CExtPaintManager::PaintCheckBoxBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcBox))
        return;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (!DrawThemedButtonPart(hDC, data.m_pHelperSrc, 3, CheckBoxThemeState(data.m_nState),
                              data.m_rcBox)) {
        HWND hWnd = RecordWindow(data.m_pHelperSrc);
        const bool bFlat = hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & BS_FLAT) != 0;
        RECT rcBox = data.m_rcBox;
        ::DrawFrameControl(hDC, &rcBox, DFC_BUTTON,
                           DFCS_BUTTONCHECK | CheckBoxFrameState(data.m_nState, bFlat));
    }
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManager::PaintRadioButtonBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcBox))
        return;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (!DrawThemedButtonPart(hDC, data.m_pHelperSrc, 2, RadioButtonThemeState(data.m_nState),
                              data.m_rcBox)) {
        HWND hWnd = RecordWindow(data.m_pHelperSrc);
        const bool bFlat = hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & BS_FLAT) != 0;
        // The radio button has no indeterminate mark.
        RECT rcBox = data.m_rcBox;
        ::DrawFrameControl(hDC, &rcBox, DFC_BUTTON,
                           DFCS_BUTTONRADIO
                               | (CheckBoxFrameState(data.m_nState, bFlat) & ~DFCS_BUTTON3STATE));
    }
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManager::PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    if ((data.m_nFlags & 0x10) == 0)
        data.m_nFlags &= static_cast<BYTE>(~(0x04 | 0x20));
    SIZE sizeBox = {};
    GetCheckBoxSize(sizeBox, dc, data);
    RECT rcBox = {};
    PaintCheckRadioText(dc, data, sizeBox, rcBox);
    data.m_rcBox = rcBox;
    PaintCheckBoxBox(dc, data);
}

void CExtPaintManager::PaintRadioButton(CDC& dc, PAINTCHECKRADIODATA& data)
{
    if ((data.m_nFlags & 0x10) == 0)
        data.m_nFlags &= static_cast<BYTE>(~(0x04 | 0x20));
    SIZE sizeBox = {};
    GetRadioButtonSize(sizeBox, dc, data);
    RECT rcBox = {};
    PaintCheckRadioText(dc, data, sizeBox, rcBox);
    data.m_rcBox = rcBox;
    PaintRadioButtonBox(dc, data);
}

// ---- fields --------------------------------------------------------------------------------

void CExtPaintManager::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0, bActive = bHover || bPushed;
    const COLORREF clrF = data.m_clrForceFace, clrS = data.m_clrForceLight;
    const bool bUseF = clrF != COLORREF(-1) && !bActive;
    const COLORREF clrA = bUseF ? clrF : LookupColor(CLR_3DHILIGHT_OUT, pSrc, lParam);
    COLORREF clrB = bUseF ? clrF : LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    COLORREF clrOuterTL = clrS, clrOuterBR = clrS;
    if (clrS == COLORREF(-1)) {
        clrOuterTL = clrOuterBR = clrB;
        clrB = DarkenLightness(hDC, LookupColor(CLR_3DFACE_OUT, pSrc, lParam));
    }
    if (bActive) {
        clrOuterTL = LookupColor(CLR_3DSHADOW_IN, pSrc, lParam);
        clrOuterBR = LookupColor(CLR_3DHILIGHT_IN, pSrc, lParam);
    }
    const COLORREF clrE = bUseF ? clrF : LookupColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, lParam);

    RECT rc = data.m_rcClient;
    Frame3DColor(dc, rc, clrOuterTL, clrOuterBR);
    ::InflateRect(&rc, -1, -1);
    extpaint::FrameSolid(hDC, rc, bEnabled ? clrB : clrA);
    RECT rcButton = rc;
    const int nButton = GetDropDownButtonWidth(pSrc, lParam);
    if ((data.m_nFlags2 & 0x02) != 0)
        rcButton.right = rcButton.left + nButton;
    else
        rcButton.left = rcButton.right - nButton;
    if (bActive)
        extpaint::FrameSolid(hDC, rcButton, clrB);
    ::InflateRect(&rcButton, -1, -1);
    PAINTPUSHBUTTONDATA button(pSrc, rcButton, "", nullptr, true, true, bHover && !bPushed,
                               bPushed, false, bEnabled, true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    if (!bActive)
        extpaint::FrameSolid(hDC, rcButton, clrE);
}

void CExtPaintManager::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bFocused = (data.m_nFlags & 0x08) != 0;
    const COLORREF clrInner = LookupColor(COLOR_WINDOW, pSrc, lParam);
    COLORREF clrParent = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    if (IsObjectOfClassName(pSrc, "CExtEdit")) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pSrc);
        HWND hParent = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr
            ? ::GetParent(pWnd->GetSafeHwnd()) : nullptr;
        CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDialog)))
            clrParent = ::GetSysColor(COLOR_BTNFACE);
    }
    COLORREF m1, m2, o1, o2;
    if (bEnabled && bHover && bFocused) {
        m1 = LookupColor(COLOR_3DDKSHADOW, pSrc, lParam); m2 = LookupColor(COLOR_3DFACE, pSrc, lParam);
        o1 = LookupColor(COLOR_3DSHADOW, pSrc, lParam); o2 = LookupColor(COLOR_3DHILIGHT, pSrc, lParam);
    } else if (bEnabled && (bHover || bFocused)) {
        m1 = LookupColor(COLOR_3DSHADOW, pSrc, lParam); m2 = LookupColor(COLOR_3DHILIGHT, pSrc, lParam);
        o1 = o2 = clrParent;
    } else if (bEnabled) {
        m1 = m2 = DarkenLightness(hDC, LookupColor(COLOR_3DFACE, pSrc, lParam));
        o1 = o2 = clrParent;
    } else {
        m1 = m2 = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
        o1 = o2 = clrParent;
    }
    RECT rc = data.m_rcClient;
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -1, -1);
    extpaint::FrameSolid(hDC, rcInner, clrInner);
    RECT rcMiddle = (bHover || bFocused) ? rcInner : rc;
    Frame3DColor(dc, rcMiddle, m1, m2);
    RECT rcOuter = rcMiddle;
    ::InflateRect(&rcOuter, 1, 1);
    Frame3DColor(dc, rcOuter, o1, o2);
}

bool CExtPaintManager::PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2,
                                       const COLORREF* pColors)
{
    if (pColors == nullptr)
        return false;
    // The entry of the built-in glyph table goes to PaintGlyph once the table supplies it.
    (void)StateGlyphIndex(bFlag1, bFlag2);
    return true;
}

// ---- small frames and marks ----------------------------------------------------------------

void CExtPaintManager::PaintDeepSunkenFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                            LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    static const int s_pairs[4][2] = { { COLOR_3DFACE, COLOR_3DDKSHADOW },
                                       { -1, COLOR_3DSHADOW },
                                       { COLOR_3DFACE, COLOR_3DFACE },
                                       { COLOR_3DSHADOW, -1 } };
    RECT r = rc;
    for (const auto& pair : s_pairs) {
        const COLORREF a = pair[0] < 0 ? RGB(255, 255, 255) : LookupColor(pair[0], pHelperSrc, lParam);
        const COLORREF b = pair[1] < 0 ? RGB(255, 255, 255) : LookupColor(pair[1], pHelperSrc, lParam);
        Frame3DColor(dc, r, a, b);
        ::InflateRect(&r, -1, -1);
    }
}

void CExtPaintManager::PaintInsertionMark(CDC& dc, const RECT& rc, bool bAtStart, bool bVertical)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const COLORREF clr = LookupColor(COLOR_BTNTEXT, nullptr, 0);
    RECT r = rc;
    if (bVertical) {
        r.top -= 1;
        r.bottom += 1;
        const int x = bAtStart ? r.left : r.right;
        RECT rcStem = { x - 1, r.top, x + 1, r.bottom };
        extpaint::FillSolid(hDC, rcStem, clr);
        RECT s1 = { x - 3, r.top, x + 3, r.top + 1 }, s2 = { x - 2, r.top + 1, x + 2, r.top + 3 };
        RECT s3 = { x - 3, r.bottom - 1, x + 3, r.bottom }, s4 = { x - 2, r.bottom - 3, x + 2, r.bottom - 1 };
        extpaint::FillSolid(hDC, s1, clr);
        extpaint::FillSolid(hDC, s2, clr);
        extpaint::FillSolid(hDC, s3, clr);
        extpaint::FillSolid(hDC, s4, clr);
    } else {
        r.left -= 1;
        if (bAtStart)
            r.right += 1;
        const int y = bAtStart ? r.top : r.bottom;
        RECT rcStem = { r.left, y - 1, r.right, y + 1 };
        extpaint::FillSolid(hDC, rcStem, clr);
        RECT s1 = { r.left, y - 3, r.left + 1, y + 3 }, s2 = { r.left + 1, y - 2, r.left + 3, y + 2 };
        RECT s3 = { r.right - 1, y - 3, r.right, y + 3 }, s4 = { r.right - 3, y - 2, r.right - 1, y + 2 };
        extpaint::FillSolid(hDC, s1, clr);
        extpaint::FillSolid(hDC, s2, clr);
        extpaint::FillSolid(hDC, s3, clr);
        extpaint::FillSolid(hDC, s4, clr);
    }
}

void CExtPaintManager::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_WINDOW, nullptr, 0);
}

void CExtPaintManagerXP::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(COLOR_3DSHADOW, nullptr, 0));
}

void CExtPaintManagerOffice2003::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintThinSunkenBorder(dc, rc);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(3027, nullptr, 0));
}

void CExtPaintManagerOffice2003::PaintDeepSunkenFrame(CDC& dc, const RECT& rc,
                                                      CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintDeepSunkenFrame(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam));
}

void CExtPaintManager::PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame,
                                          CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(true)) {
        const COLORREF clr = clrFrame != COLORREF(-1) ? clrFrame : LookupColor(CLR_ID_1032, pHelperSrc, lParam);
        const COLORREF clrWindow = LookupColor(COLOR_WINDOW, pHelperSrc, lParam);
        Frame3DColor(dc, rc, clr, clrWindow);
        RECT r = rc;
        ::InflateRect(&r, -1, -1);
        Frame3DColor(dc, r, clrWindow, clr);
        return;
    }
    if (clrFrame == COLORREF(-1)) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
        HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        if (hWnd != nullptr && ux.OpenThemeData(hWnd, L"BUTTON") != nullptr) {
            ux.DrawThemeBackground(hDC, 4, ::IsWindowEnabled(hWnd) ? 1 : 2, &rc, &rc);
            ux.CloseThemeData();
        }
        return;
    }
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clrFrame);
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, 10, 10);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
}

void CExtPaintManager::PaintBoldCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText,
                                            DWORD dwFlags, COLORREF clrText)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    LOGFONTA lf = {};
    if (!::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        return;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    lf.lfWeight = 700;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (hFont == nullptr)
        return;
    // Flags: bit 0 "b", bit 1 "c", bit 2 "d", bit 3 "e" of the caption switches.
    const bool bB = (dwFlags & 1) != 0, bC = (dwFlags & 2) != 0;
    const bool bD = (dwFlags & 4) != 0, bE = (dwFlags & 8) != 0;
    if (clrText == COLORREF(-1))
        clrText = LookupColor(((bB || bC) && bD && bE) ? COLOR_WINDOW : COLOR_BTNTEXT, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    PaintTextInRect(dc, rc, strText);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
}
