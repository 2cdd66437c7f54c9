// Base painting of check boxes and radio buttons, combo and edit frames, state glyphs and
// the small frames, marks and fills shared by many windows.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtColor.h"
#include "ExtBitmap.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"
#include "ExtMemoryDC.h"
#include "ExtPaintShared.h"

#include <algorithm>

namespace {

// The window a check-box record stands for: the requesting window itself, or the bar of
// a bar button.
HWND RecordWindow(CObject* pHelperSrc)
{
    // The window cast comes first, so an object that is a window answers with its own handle. A
    // null pointer fails both casts and ends in the null return, which callers take as "no visual
    // style".
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc))
        return pWnd->GetSafeHwnd();
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc))
        if (CWnd* pBar = pButton->PmGetBar())
            return pBar->GetSafeHwnd();
    return nullptr;
}

// Draws a part of a visual-style class through the style of the record's window; false
// when the style does not open or the drawing fails.
bool DrawThemedPart(HDC hDC, CObject* pHelperSrc, LPCWSTR strClass, int nPart, int nState,
                    const RECT& rc)
{
    // A record without a window cannot open a style, so the caller gets false and draws its
    // classic look instead.
    HWND hWnd = RecordWindow(pHelperSrc);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hWnd == nullptr || !ux.IsControlThemed(true))
        return false;
    if (ux.OpenThemeData(hWnd, strClass) == nullptr)
        return false;
    // The same rectangle serves as target and as clip, so the part cannot spill outside it. The
    // result is kept in a local so that the theme data is closed on failure too before the answer
    // goes back.
    const HRESULT hr = ux.DrawThemeBackground(hDC, nPart, nState, &rc, &rc);
    ux.CloseThemeData();
    return SUCCEEDED(hr);
}

// The box of a check box or radio button: 13 x 13 scaled, or the visual style's true size
// of the "BUTTON" part in the record's state when the style opens for the record's window.
void GetButtonBoxSize(CExtPaintManager& pm, SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data,
                      int nPart, int nState)
{
    // The scaled default is stored first, so each later exit leaves a usable size: no window, no
    // themes, or a failed measurement.
    size.cx = pm.ScaleForDpi(13, 0);
    size.cy = pm.ScaleForDpi(13, 1);
    HWND hWnd = RecordWindow(data.m_pHelperSrc);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hWnd == nullptr || !ux.IsControlThemed(true) || ux.OpenThemeData(hWnd, L"BUTTON") == nullptr)
        return;
    // The style's answer goes into a local and replaces the default on success alone. The theme
    // data opened in the condition above is closed on both outcomes.
    SIZE sizeTheme = {};
    if (SUCCEEDED(ux.GetThemePartSize(dc.GetSafeHdc(), nPart, nState, nullptr, TS_TRUE,
                                      &sizeTheme)))
        size = sizeTheme;
    ux.CloseThemeData();
}

// Draws the box of a check box or radio button into the record's box rect: the "BUTTON"
// part in its state through the visual style, else the classic frame control (flat for a
// window with the flat button style).
void PaintButtonBox(CDC& dc, PAINTCHECKRADIODATA& data, int nPart, int nState, UINT nFrameState)
{
    HDC hDC = dc.GetSafeHdc();
    // An empty box rect means there is nothing to draw. PaintCheckOrRadio passes one on when the
    // text step stopped before it placed the box.
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcBox))
        return;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (!DrawThemedPart(hDC, data.m_pHelperSrc, L"BUTTON", nPart, nState, data.m_rcBox)) {
        // The flat style matters just to the classic drawing, so the window's style bits are read
        // after the themed attempt has failed.
        HWND hWnd = RecordWindow(data.m_pHelperSrc);
        if (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & BS_FLAT) != 0)
            nFrameState |= DFCS_FLAT;
        RECT rcBox = data.m_rcBox;
        ::DrawFrameControl(hDC, &rcBox, DFC_BUTTON, nFrameState);
    }
    ::SetBkMode(hDC, nOldMode);
}

// The steps of a check box or radio button: a disabled record loses hover and focus, the
// box is measured, the text laid out and drawn, the box rect stored and the box drawn.
void PaintCheckOrRadio(CExtPaintManager& pm, CDC& dc, PAINTCHECKRADIODATA& data,
                       void (CExtPaintManager::*pfnSize)(SIZE&, CDC&, PAINTCHECKRADIODATA&),
                       void (CExtPaintManager::*pfnBox)(CDC&, PAINTCHECKRADIODATA&))
{
    // Bit 0x10 marks the record as enabled. Without it the bits 0x04 (hover) and 0x20 (focus) are
    // cleared in the caller's record itself: 0x2C becomes 0x08, while 0x3C stays as it is. This
    // must come before the measuring and text steps, which read the record.
    if ((data.m_nFlags & 0x10) == 0)
        data.m_nFlags &= static_cast<BYTE>(~(0x04 | 0x20));
    SIZE sizeBox = {};
    (pm.*pfnSize)(sizeBox, dc, data);
    // The rect starts empty because PaintCheckRadioText leaves it untouched when it has no DC or
    // an empty client area. The box painter then sees an empty rect and draws nothing.
    RECT rcBox = {};
    pm.PaintCheckRadioText(dc, data, sizeBox, rcBox);
    // The box painter takes its rectangle from the record, so the rect has to be stored before
    // that call.
    data.m_rcBox = rcBox;
    (pm.*pfnBox)(dc, data);
}

// Lowers the lightness by 0.1 and keeps hue and saturation. With a DC the result is matched to the
// nearest colour the device can show; a null DC gives the computed colour unchanged.
COLORREF DarkenLightness(HDC hDC, COLORREF clr)
{
    const COLORREF clrDark = ColorAdjustHLS(clr, 0.0, -0.1, 0.0);
    return hDC != nullptr ? ::GetNearestColor(hDC, clrDark) : clrDark;
}

} // namespace

// ---- check boxes and radio buttons ---------------------------------------------------------

void CExtPaintManager::GetCheckBoxSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data)
{
    // Part 3 of the "BUTTON" class is the check box. PaintCheckBoxBox uses the same part and the
    // same state mapping, so the measured size fits what is drawn later.
    GetButtonBoxSize(*this, size, dc, data, 3, CheckBoxThemeState(data.m_nState));
}

// Part 2 of the "BUTTON" class is the radio button, the same part that PaintRadioButtonBox draws.
void CExtPaintManager::GetRadioButtonSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data)
{
    GetButtonBoxSize(*this, size, dc, data, 2, RadioButtonThemeState(data.m_nState));
}

// Places the box first, then fits the text into what is left beside it, and last draws the focus
// frame around the text. The box rect goes back to the caller through rcBox before the text is
// examined, so a control without text still gets its box.
void CExtPaintManager::PaintCheckRadioText(CDC& dc, PAINTCHECKRADIODATA& data,
                                           const SIZE& sizeBox, RECT& rcBox)
{
    HDC hDC = dc.GetSafeHdc();
    const RECT& rc = data.m_rcClient;
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return;
    // Bits 4, 8 and 16 hold the vertical alignment. For a client height of 20 and a box of 13,
    // bottom (16) gives an offset of 20 - 2 - 13 = 5, centre (8) gives 3, and otherwise the box
    // sits 1 pixel below the top.
    const UINT nVert = data.m_nAlignment & 0x1C;
    const int cyRect = rc.bottom - rc.top;
    int dy = 1;
    if (nVert == 16)
        dy = cyRect - 2 - sizeBox.cy;
    else if (nVert == 8)
        dy = (cyRect - sizeBox.cy) / 2;
    ::SetRect(&rcBox, rc.left, rc.top + dy, rc.left + sizeBox.cx, rc.top + dy + sizeBox.cy);
    RECT rcText = rc;
    // Bit 0x01 puts the box at the right end. With a client area of 0..100 and a box 13 wide, the
    // box then takes 87..100 and the text 1..85; otherwise the box takes 0..13 and the text starts
    // at 17.
    const bool bBoxRight = (data.m_nFlags & 0x01) != 0;
    if (bBoxRight) {
        ::OffsetRect(&rcBox, rc.right - rcBox.right, 0);
        rcText.left = rc.left + 1;
        rcText.right = rcBox.left - 2;
    } else {
        rcText.left = rcBox.right + 4;
    }
    // The margins shrink the text area alone. The box has already been placed and does not move
    // with them.
    rcText.left += data.m_nMarginLeft;
    rcText.top += data.m_nMarginTop;
    rcText.right -= data.m_nMarginRight;
    rcText.bottom -= data.m_nMarginBottom;
    // Leaving here skips the focus frame as well as the text, but rcBox is already set and the
    // caller still draws the box.
    if (data.m_sText == nullptr || *data.m_sText == '\0' || ::IsRectEmpty(&rcText))
        return;

    const bool bEnabled = (data.m_nFlags & 0x10) != 0, bFocused = (data.m_nFlags & 0x20) != 0;
    const bool bHover = (data.m_nFlags & 0x04) != 0, bPushed = (data.m_nFlags & 0x08) != 0;
    // QueryControlTextColor is asked first, and COLORREF(-1) from it means that it has no colour
    // to offer. The record's own colours and then the palette are used in that case.
    COLORREF clrText = QueryControlTextColor(dc, bEnabled, bFocused, bHover, bPushed,
                                             data.m_pHelperSrc, 0);
    if (clrText == COLORREF(-1)) {
        if (bEnabled) {
            // Pushed outranks hover and hover outranks normal, but an unset colour passes the
            // choice on. A pushed control under the mouse with no pressed colour takes the hover
            // colour if there is one.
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
    // A record without a font uses the manager's menu font. The font is selected before the
    // measuring pass, since the text size depends on it.
    HFONT hFont = data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    const bool bMultiLine = (data.m_nFlags & 0x02) != 0;
    // The measuring pass writes the needed size into its rectangle, so it gets a copy and rcText
    // keeps the full area for the alignment below.
    RECT rcMeasure = rcText;
    ExtRichDrawText(0, 0, hDC, data.m_sText, -1, &rcMeasure,
                    DT_CALCRECT | (bMultiLine ? DT_WORDBREAK : DT_SINGLELINE));
    const int cx = rcMeasure.right - rcMeasure.left, cy = rcMeasure.bottom - rcMeasure.top;
    RECT rcDraw = rcText;
    UINT nFlags = bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    // The two low bits hold the horizontal alignment. In a text area of 17..100 with text 40 wide,
    // right (2) starts at 60, centre (1) at 17 + 43 / 2 = 38, and otherwise at 17.
    switch (data.m_nAlignment & 0x03) {
    case 2: rcDraw.left = rcText.right - cx; nFlags |= DT_RIGHT; break;
    case 1: rcDraw.left = rcText.left + (rcText.right - rcText.left - cx) / 2; nFlags |= DT_CENTER; break;
    default: break;
    }
    rcDraw.right = rcDraw.left + cx;
    // The text block is moved by its measured height, because DT_VCENTER and DT_BOTTOM take effect
    // just for single-line text and wrapped text would otherwise stay at the top.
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
    // The drawing call gets a copy, so that rcDraw still holds the computed text block for the
    // focus frame.
    RECT rcOut = rcDraw;
    ExtRichDrawText(0, 0, hDC, data.m_sText, -1, &rcOut, nFlags);

    if (bFocused) {
        // The frame is 2 pixels larger than the text but is cut to the text area, widened by 1
        // towards the box. With the box at 0..13 and left-aligned text from 17, the frame would
        // start at 15 and is cut to 16, clear of the box.
        RECT rcFocus = rcDraw;
        ::InflateRect(&rcFocus, 2, 2);
        RECT rcClip = rcText;
        if (bBoxRight)
            rcClip.right += 1;
        else
            rcClip.left -= 1;
        ::IntersectRect(&rcFocus, &rcFocus, &rcClip);
        // DrawFocusRect inverts pixels, so painting the same frame twice without redrawing the
        // background would erase it.
        if (!::IsRectEmpty(&rcFocus))
            ::DrawFocusRect(hDC, &rcFocus);
    }
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

// One state code feeds both looks: the theme state for the visual style and the frame flags for
// the classic control. PaintButtonBox picks the one that works.
void CExtPaintManager::PaintCheckBoxBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    PaintButtonBox(dc, data, 3, CheckBoxThemeState(data.m_nState),
                   DFCS_BUTTONCHECK | CheckBoxFrameState(data.m_nState, false));
}

// Same pairing as for the check box, but the classic flags come from a local table indexed by the
// state code. Code 4 gives checked and pushed, and code 10 gives checked and inactive.
void CExtPaintManager::PaintRadioButtonBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    // The radio button has no indeterminate states: the check box's codes 2, 5, 8 and 11
    // draw a plain unchecked glyph.
    static const UINT s_frameStates[12] = {
        0, DFCS_CHECKED, 0, DFCS_PUSHED, DFCS_CHECKED | DFCS_PUSHED, 0,
        0, DFCS_CHECKED, 0, DFCS_INACTIVE, DFCS_CHECKED | DFCS_INACTIVE, 0 };
    // A code outside 0..11 would read past the table, so it is drawn as a plain unchecked button.
    const int nState = data.m_nState;
    PaintButtonBox(dc, data, 2, RadioButtonThemeState(nState),
                   DFCS_BUTTONRADIO | ((nState >= 0 && nState < 12) ? s_frameStates[nState] : 0));
}

// Passes its own measuring and drawing steps to PaintCheckOrRadio, which fixes their order and may
// clear flags in the record.
void CExtPaintManager::PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    PaintCheckOrRadio(*this, dc, data, &CExtPaintManager::GetCheckBoxSize,
                      &CExtPaintManager::PaintCheckBoxBox);
}

void CExtPaintManager::PaintRadioButton(CDC& dc, PAINTCHECKRADIODATA& data)
{
    PaintCheckOrRadio(*this, dc, data, &CExtPaintManager::GetRadioButtonSize,
                      &CExtPaintManager::PaintRadioButtonBox);
}

// ---- fields --------------------------------------------------------------------------------

void CExtPaintManager::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // The bits are 0x01 for hover, 0x02 for pushed and 0x04 for enabled. Hover or pushed makes the
    // combo active, which changes the frame colours and gives the button an outline.
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0, bActive = bHover || bPushed;
    const COLORREF clrF = data.m_clrForceFace, clrS = data.m_clrForceLight;
    // A forced face colour applies to the resting state alone. While the combo is active the
    // palette takes over, so that the state stays visible.
    const bool bUseF = clrF != COLORREF(-1) && !bActive;
    const COLORREF clrA = bUseF ? clrF : LookupColor(CLR_3DHILIGHT_OUT, pSrc, lParam);
    COLORREF clrB = bUseF ? clrF : LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    COLORREF clrOuterTL = clrS, clrOuterBR = clrS;
    // Without a forced light colour the outer ring takes the face colour and the inner ring a
    // darker face. The order counts: the outer colours copy clrB before it is replaced.
    if (clrS == COLORREF(-1)) {
        clrOuterTL = clrOuterBR = clrB;
        clrB = DarkenLightness(hDC, LookupColor(CLR_3DFACE_OUT, pSrc, lParam));
    }
    // This comes after the forced light colour has been handled, so an active combo shows the
    // two-tone outer ring even when a colour was forced.
    if (bActive) {
        clrOuterTL = LookupColor(CLR_3DSHADOW_IN, pSrc, lParam);
        clrOuterBR = LookupColor(CLR_3DHILIGHT_IN, pSrc, lParam);
    }
    // Behind the glyph: the forced face, else a themed combo's own background, else the
    // field colour.
    COLORREF clrE = bUseF ? clrF : COLORREF(-1);
    // The combo is asked for its background just when no face was forced. It may answer
    // COLORREF(-1) as well, which leads to the palette colour below.
    if (clrE == COLORREF(-1) && IsObjectOfClassName(pSrc, "CExtComboBoxBase"))
        if (const auto* pQuery = dynamic_cast<const CExtPmOwnBackgroundQuery*>(pSrc))
            clrE = pQuery->PmGetOwnBackground();
    if (clrE == COLORREF(-1))
        clrE = LookupColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, lParam);

    RECT rc = data.m_rcClient;
    // Two rings, each 1 pixel wide, from the outside in. The rectangle shrinks between them, and
    // the button cell is then cut from what the outer ring leaves.
    Frame3DColor(dc, rc, clrOuterTL, clrOuterBR);
    ::InflateRect(&rc, -1, -1);
    extpaint::FrameSolid(hDC, rc, bEnabled ? clrB : clrA);
    RECT rcButton = rc;
    // Bit 0x02 of the second flag set moves the button to the left end. For a combo of 0..100 the
    // inner rect is 1..99, so a button 17 wide takes 82..99, or 1..18 on the left.
    const int nButton = GetDropDownButtonWidth(pSrc, lParam);
    if ((data.m_nFlags2 & 0x02) != 0)
        rcButton.right = rcButton.left + nButton;
    else
        rcButton.left = rcButton.right - nButton;
    // The outline goes on the full cell before the cell shrinks by 1 pixel. The push button is
    // painted inside it and leaves the outline standing.
    if (bActive)
        extpaint::FrameSolid(hDC, rcButton, clrB);
    ::InflateRect(&rcButton, -1, -1);
    // Hover is passed on just while the button is not pushed, so the two states do not reach the
    // push button together.
    PAINTPUSHBUTTONDATA button(pSrc, rcButton, "", nullptr, true, true, bHover && !bPushed,
                               bPushed, false, bEnabled, true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    // At rest the outermost pixels of the button are painted over with the background behind the
    // glyph, which hides its edge. This has to follow PaintPushButton, or the button would cover
    // it again.
    if (!bActive)
        extpaint::FrameSolid(hDC, rcButton, clrE);
    // The drop-down arrow, one pixel down and right while pushed.
    RECT rcArrow = rcButton;
    if (bPushed)
        ::OffsetRect(&rcArrow, 1, 1);
    // The arrow goes on last, so that neither the button nor the frame over its edge can cover it.
    PaintGlyphEntry(dc, rcArrow, 37, ::GetSysColor(COLOR_BTNTEXT));
}

// Picks an inside colour, the colour of the surroundings and two colour pairs for the state, then
// draws nested rings of 1 pixel. Hover or focus moves the main ring inwards, so the border seems
// to thicken while the field keeps its size.
void CExtPaintManager::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bFocused = (data.m_nFlags & 0x08) != 0;
    // Inside: an edit's or duration field's own background, else the field colour.
    const bool bEdit = IsObjectOfClassName(pSrc, "CExtEdit");
    // COLORREF(-1) stands for "not known yet". It also covers a field that reports no background
    // of its own, and the window colour then steps in.
    COLORREF clrInner = COLORREF(-1);
    if (bEdit || IsObjectOfClassName(pSrc, "CExtDurationWnd"))
        if (const auto* pQuery = dynamic_cast<const CExtPmOwnBackgroundQuery*>(pSrc))
            clrInner = pQuery->PmGetOwnBackground();
    if (clrInner == COLORREF(-1))
        clrInner = LookupColor(COLOR_WINDOW, pSrc, lParam);
    // Outside an edit: the colour of its dialog (a resizable dialog's own one when it keeps
    // one).
    COLORREF clrParent = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    if (bEdit) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pSrc);
        HWND hParent = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr
            ? ::GetParent(pWnd->GetSafeHwnd()) : nullptr;
        // FromHandlePermanent finds just windows that already have a lasting MFC object and
        // creates no temporary one. For other parents the result is null and the palette face
        // colour stays in use.
        CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
        COLORREF clrOwn = COLORREF(-1);
        if (IsObjectOfClassName(pParent, "CExtResizableDialog"))
            if (const auto* pQuery = dynamic_cast<const CExtPmOwnBackgroundQuery*>(pParent))
                clrOwn = pQuery->PmGetOwnBackground();
        // A colour reported by the dialog itself wins. Any other CDialog gives the system button
        // face, and a parent that is no dialog leaves the palette colour chosen above.
        if (clrOwn != COLORREF(-1))
            clrParent = clrOwn;
        else if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDialog)))
            clrParent = ::GetSysColor(COLOR_BTNFACE);
    }
    COLORREF m1, m2, o1, o2;
    // Hover and focus together give two sunken rings. One of them alone gives a single sunken ring
    // with the parent's colour around it. An enabled field at rest gets a darkened flat ring, and
    // a disabled one a flat ring in the face colour.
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
    // For a field of 0..100, an active state puts the main ring at 1..99, over the inside ring
    // just drawn, and the outer ring at 0..100. At rest the main ring is at 0..100, the inside
    // ring stays visible at 1..99, and the outer ring lands at -1..101, one pixel outside the
    // client rect.
    RECT rcMiddle = (bHover || bFocused) ? rcInner : rc;
    Frame3DColor(dc, rcMiddle, m1, m2);
    RECT rcOuter = rcMiddle;
    ::InflateRect(&rcOuter, 1, 1);
    Frame3DColor(dc, rcOuter, o1, o2);
}

// The two flags choose an entry of the glyph table and the caller supplies the colours. Without
// colours nothing is drawn and the result is false.
bool CExtPaintManager::PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2,
                                       const COLORREF* pColors, LPARAM, LPARAM)
{
    if (pColors == nullptr)
        return false;
    PaintGlyph(dc, rc, ExtGlyphTableEntry(StateGlyphIndex(bFlag1, bFlag2)), pColors);
    return true;
}

// ---- small frames and marks ----------------------------------------------------------------

void CExtPaintManager::PaintDeepSunkenFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                            LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // One row for each ring from the outside in: the top-left colour, then the bottom-right one. A
    // -1 means plain white, which cannot clash with a system colour because those indexes start at
    // 0.
    static const int s_pairs[4][2] = { { COLOR_3DFACE, COLOR_3DDKSHADOW },
                                       { -1, COLOR_3DSHADOW },
                                       { COLOR_3DFACE, COLOR_3DFACE },
                                       { COLOR_3DSHADOW, -1 } };
    RECT r = rc;
    // The rect shrinks by 1 pixel on each side after a ring, so the whole frame is 4 pixels deep.
    for (const auto& pair : s_pairs) {
        const COLORREF a = pair[0] < 0 ? RGB(255, 255, 255) : LookupColor(pair[0], pHelperSrc, lParam);
        const COLORREF b = pair[1] < 0 ? RGB(255, 255, 255) : LookupColor(pair[1], pHelperSrc, lParam);
        Frame3DColor(dc, r, a, b);
        ::InflateRect(&r, -1, -1);
    }
}

// Builds the mark from five filled rectangles centred on one edge of the given rect: left or right
// for a vertical mark, top or bottom for a horizontal one.
void CExtPaintManager::PaintInsertionMark(CDC& dc, const RECT& rc, bool bAtStart, bool bVertical)
{
    HDC hDC = dc.GetSafeHdc();
    // Just the DC is tested. The mark lies across an edge, so a rect without width can still carry
    // a vertical mark.
    if (hDC == nullptr)
        return;
    // A 2-pixel stem on the marked edge; at each end a 6 x 1 serif at the stem's outer end
    // and a 4 x 2 one inside it (turned for a horizontal mark).
    RECT parts[5];
    RECT r = rc;
    if (bVertical) {
        // The stem reaches 1 pixel past both ends. For a rect of 10..50 by 0..20 marked at the
        // start, x is 10, the stem covers 9..11 by -1..21, the upper outer serif 7..13 by -1..0,
        // and the inner one 8..12 by 0..2.
        r.top -= 1;
        r.bottom += 1;
        const int x = bAtStart ? r.left : r.right;
        parts[0] = { x - 1, r.top, x + 1, r.bottom };
        parts[1] = { x - 3, r.top, x + 3, r.top + 1 };
        parts[2] = { x - 2, r.top + 1, x + 2, r.top + 3 };
        parts[3] = { x - 3, r.bottom - 1, x + 3, r.bottom };
        parts[4] = { x - 2, r.bottom - 3, x + 2, r.bottom - 1 };
    } else {
        // The left end grows by 1 pixel for both marks and the right end for the start mark alone:
        // 10..50 becomes 9..51 at the start and 9..50 at the end.
        r.left -= 1;
        if (bAtStart)
            r.right += 1;
        const int y = bAtStart ? r.top : r.bottom;
        parts[0] = { r.left, y - 1, r.right, y + 1 };
        parts[1] = { r.left, y - 3, r.left + 1, y + 3 };
        parts[2] = { r.left + 1, y - 2, r.left + 3, y + 2 };
        parts[3] = { r.right - 1, y - 3, r.right, y + 3 };
        parts[4] = { r.right - 3, y - 2, r.right - 1, y + 2 };
    }
    const COLORREF clr = LookupColor(COLOR_BTNTEXT, nullptr, 0);
    // The parts share one colour, so their order does not matter.
    for (const RECT& part : parts)
        extpaint::FillSolid(hDC, part, clr);
}

// A single two-tone ring, dark at the top left and window-coloured at the bottom right, which
// makes the area look sunken.
void CExtPaintManager::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_WINDOW, nullptr, 0);
}

// Replaces the two-tone ring of the base class with one flat shadow-coloured line of the same
// width.
void CExtPaintManagerXP::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(COLOR_3DSHADOW, nullptr, 0));
}

void CExtPaintManagerOffice2003::PaintThinSunkenBorder(CDC& dc, const RECT& rc)
{
    // In high contrast the XP version draws the border with the system shadow colour instead of
    // the toolkit colour used below. It checks the DC and rect itself, so no check is needed
    // before the call.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintThinSunkenBorder(dc, rc);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(3027, nullptr, 0));
}

// Outside high contrast the base class's four rings shrink to a single line, and the 3 pixels
// inside it are not painted. A caller that needs those pixels covered must fill them itself.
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

// Chooses among three looks: an etched double line without visual styles, the style's own group
// box when no colour is given, and a rounded frame in the given colour otherwise.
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
        // The second ring lies 1 pixel further in and has its two colours swapped. The opposing
        // edges read as a groove.
        Frame3DColor(dc, rc, clr, clrWindow);
        RECT r = rc;
        ::InflateRect(&r, -1, -1);
        Frame3DColor(dc, r, clrWindow, clr);
        return;
    }
    if (clrFrame == COLORREF(-1)) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
        HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        // Drawing with the style needs a window to open it for. Without one, or when the style
        // does not open, this branch returns with nothing painted.
        if (hWnd != nullptr && ux.OpenThemeData(hWnd, L"BUTTON") != nullptr) {
            // Part 4 of the "BUTTON" class is the group box, with state 1 for normal and 2 for
            // disabled.
            ux.DrawThemeBackground(hDC, 4, ::IsWindowEnabled(hWnd) ? 1 : 2, &rc, &rc);
            ux.CloseThemeData();
        }
        return;
    }
    // A caller's colour cannot be passed to the visual style, so this frame is drawn directly.
    extpaint::RoundFrame(hDC, rc, clrFrame, 10, 10);
}

// Builds a bold font for this one call, draws the text with it and deletes it again. A failure to
// read or create the font means that no text appears.
void CExtPaintManager::PaintBoldCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText,
                                            bool bB, bool bC, bool bD, bool bE, COLORREF clrText)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    LOGFONTA lf = {};
    // The user's icon-title font supplies the height and the remaining settings; just the face
    // name and the weight are replaced.
    if (!::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        return;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    lf.lfWeight = 700;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (hFont == nullptr)
        return;
    // A colour from the caller wins. Otherwise the window colour needs bD and bE together with bB
    // or bC: bB and bD without bE still give the button text colour.
    if (clrText == COLORREF(-1))
        clrText = LookupColor(((bB || bC) && bD && bE) ? COLOR_WINDOW : COLOR_BTNTEXT, nullptr, 0);
    // The previous font is kept so that it can be selected back before DeleteObject, as a font
    // must not be deleted while a DC still holds it.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    PaintTextInRect(dc, rc, strText);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
}

// ---- in-place buttons ----------------------------------------------------------------------

bool CExtPaintManager::PaintInPlaceButton(CDC& dc, const RECT& rc, int nType, bool bPushed,
                                          bool bHover, bool bFocused, bool bEnabled,
                                          COLORREF clrFace, COLORREF clrLight, COLORREF clrDark,
                                          COLORREF clrBackground, COLORREF clrGlyph,
                                          DWORD dwFlags, CObject* pHelperSrc, LPARAM)
{
    // False is returned for a missing source object alone. An unpaintable rect or an unknown type
    // returns true with nothing drawn.
    if (pHelperSrc == nullptr)
        return false;
    HDC hDC = dc.GetSafeHdc();
    // The range check also protects the four-entry tables below: types 0 to 3 index them, and the
    // image types 4 and 5 do not reach them.
    if (!IsPaintable(dc, rc) || nType < 0 || nType > 5)
        return true;
    const bool bImage = nType >= 4;
    // Types 0 to 3 get a face in each state. An image button stays bare until it is enabled and
    // also focused, hovered or pushed.
    const bool bFace = !bImage || (bEnabled && (bFocused || bHover || bPushed));
    RECT rcContent = rc;
    bool bThemed = false;
    if (bFace) {
        // The background goes down first because a themed part can have transparent pixels, such
        // as rounded corners, that would otherwise show old content.
        FillRectColor(dc, rc, clrBackground);
        if (!bImage) {
            // The class and part tables run in step: type 0 is a push button, type 1 the drop-down
            // button of a combo, and types 2 and 3 the up and down halves of a spin control.
            static const LPCWSTR s_classes[4] = { L"BUTTON", L"COMBOBOX", L"SPIN", L"SPIN" };
            static const int s_parts[4] = { 1, 1, 1, 2 };
            // Disabled outranks pushed and pushed outranks hover. State 5, the default look,
            // exists for the push button alone and replaces just the normal state when the button
            // has the focus.
            int nState = !bEnabled ? 4 : bPushed ? 3 : bHover ? 2 : 1;
            if (nType == 0 && nState == 1 && bFocused)
                nState = 5;
            bThemed = DrawThemedPart(hDC, pHelperSrc, s_classes[nType], s_parts[nType], nState, rc);
        }
        // Image buttons skip the themed attempt, so they arrive here with bThemed false and get
        // the classic face. Pushing swaps the light and dark edges.
        if (!bThemed) {
            FillRectColor(dc, rc, clrFace);
            if (bPushed)
                Frame3DColor(dc, rc, clrDark, clrLight);
            else
                Frame3DColor(dc, rc, clrLight, clrDark);
        }
    }
    // The content sinks by 1 pixel with a pushed button, unless the visual style has drawn the
    // face.
    if (bPushed && !bThemed)
        ::OffsetRect(&rcContent, 0, 1);

    if (bImage) {
        const CExtBitmap& bmp = GetFilterImage(nType == 4);
        if (!bmp.IsEmpty()) {
            const SIZE size = bmp.GetSize();
            // Centres the image in the content rect: an image 16 wide in a rect 20 wide starts 2
            // pixels in. The sum starts from rcContent, so the image follows the pushed shift.
            const int x = rcContent.left + (rcContent.right - rcContent.left - size.cx) / 2;
            const int y = rcContent.top + (rcContent.bottom - rcContent.top - size.cy) / 2;
            const_cast<CExtBitmap&>(bmp).AlphaBlendAt(hDC, x, y, size.cx, size.cy, 0xFF);
        }
        return true;
    }
    // The visual style draws the arrows of its drop-down and spin parts itself.
    int nGlyph = -1;
    // A glyph number of -1 means that none is drawn. The caller can suppress the glyph of types 0
    // and 1 with the flags 0x10000 and 0x20000, and type 0 keeps its glyph on a themed face too.
    switch (nType) {
    case 0: nGlyph = (dwFlags & 0x10000) != 0 ? -1 : 40; break;
    case 1: nGlyph = (dwFlags & 0x20000) != 0 || bThemed ? -1 : 3; break;
    case 2: nGlyph = bThemed ? -1 : 36; break;
    default: nGlyph = bThemed ? -1 : 37; break;
    }
    if (nGlyph >= 0) {
        if (bEnabled) {
            PaintGlyphEntry(dc, rcContent, nGlyph, clrGlyph);
        } else {
            // A disabled glyph is drawn twice for an engraved look: a light copy 1 pixel down and
            // right, then the dark one over it. The reverse order would let the light copy cover
            // the dark one.
            RECT rcShadow = rcContent;
            ::OffsetRect(&rcShadow, 1, 1);
            PaintGlyphEntry(dc, rcShadow, nGlyph, clrLight);
            PaintGlyphEntry(dc, rcContent, nGlyph, clrDark);
        }
    }
    if (nType == 0 && bFocused) {
        RECT rcFocus = rc;
        ::InflateRect(&rcFocus, -3, -3);
        if (bPushed) {
            SIZE offset = {};
            GetFocusRectOffset(offset);
            ::OffsetRect(&rcFocus, -offset.cx, -offset.cy);
        }
        if (!::IsRectEmpty(&rcFocus)) {
            // DrawFocusRect works with the DC's text and background colours, so black on white is
            // set for it and the old colours are put back afterwards.
            const COLORREF clrOldText = ::SetTextColor(hDC, RGB(0, 0, 0));
            const COLORREF clrOldBk = ::SetBkColor(hDC, RGB(255, 255, 255));
            ::DrawFocusRect(hDC, &rcFocus);
            ::SetBkColor(hDC, clrOldBk);
            ::SetTextColor(hDC, clrOldText);
        }
    }
    return true;
}

// ---- page container ------------------------------------------------------------------------

namespace {

// One caption line, rotated when asked, through the toolkit's text drawing.
void DrawPageCaption(HDC hDC, LPCSTR strText, const RECT& rc, UINT nFlags, int nAngle)
{
    // The toolkit's text function is used when its entry point is available; otherwise the local
    // helper draws the line at the same angle. The function takes a writable rectangle, so it gets
    // a copy.
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfn = GetRichDrawTextExEntry()) {
        RECT r = rc;
        pfn(0, nAngle, hDC, strText, -1, &r, nFlags, 0);
        return;
    }
    extpaint::DrawTextAngle(hDC, strText, rc, nFlags, nAngle);
}

} // namespace

void CExtPaintManager::PaintPageContainerBackground(PAINTPAGECONTAINERDATA data)
{
    if (!IsPaintable(data.m_dc, data.m_rc))
        return;
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pContainer);
    // The tests run from left to right, so the dock bar background is painted just for a real
    // window that inherits it. If that call reports failure, the plain fill below still covers the
    // area.
    if (pWnd != nullptr && ShouldInheritBackground(data.m_pContainer, data.m_lParam)
        && PaintDockBarBackground(true, data.m_dc, pWnd, data.m_lParam))
        return;
    FillRectIdx(data.m_dc, data.m_rc, CLR_3DFACE_OUT, data.m_pContainer, data.m_lParam);
}

void CExtPaintManager::PaintPageContainerScrollArea(PAINTPAGECONTAINERSCROLLDATA data)
{
    const RECT& rc = data.m_rc;
    // At least 2 pixels are required each way, since the frame takes one from each side.
    if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2 || !IsPaintable(data.m_dc, rc))
        return;
    FillRectIdx(data.m_dc, rc, COLOR_3DSHADOW, data.m_pContainer, data.m_lParam);
    Frame3DIdx(data.m_dc, rc, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, data.m_pContainer,
               data.m_lParam);
}

// Works out a thumb inside the track in whole percents, then fills and frames it. For a track of
// 0..100, a total of 300 and a position of 120, the length is 25% of 100 = 25 and the start 1 + 75
// * 40 / 100 = 31, so the thumb covers 31..56.
void CExtPaintManager::PaintPageContainerScrollThumb(PAINTPAGECONTAINERSCROLLDATA data)
{
    const RECT& rc = data.m_rc;
    if (rc.right - rc.left <= 1 || rc.bottom - rc.top <= 1 || !IsPaintable(data.m_dc, rc))
        return;
    RECT rcThumb = rc;
    ::InflateRect(&rcThumb, -1, -1);
    if (rcThumb.right - rcThumb.left < 2 || rcThumb.bottom - rcThumb.top < 2)
        return;
    // With nothing to scroll the thumb fills the track inside its frame. The test also keeps a
    // zero divisor away from MulDiv.
    if (data.m_nTotal > 0) {
        const bool bAlongX = data.SideBySide();
        // These are references into rcThumb, so one calculation serves both directions and changes
        // the rectangle directly.
        LONG& nStart = bAlongX ? rcThumb.left : rcThumb.top;
        LONG& nEnd = bAlongX ? rcThumb.right : rcThumb.bottom;
        const int nRectEnd = bAlongX ? rc.right : rc.bottom;
        const int nTrack = bAlongX ? rc.right - rc.left : rc.bottom - rc.top;
        const int nInner = nEnd - nStart;
        const int nPercent = ::MulDiv(data.m_nPosition, 100, data.m_nTotal);
        int nLength = ::MulDiv(::MulDiv(nTrack, 100, data.m_nTotal + nTrack), nTrack, 100);
        // Ten pixels is the least length, so a long list still leaves a visible thumb: a total of
        // 10000 on a track of 100 computes to 1 and is raised to 10.
        nLength = std::max(nLength, 10);
        // On a short track the minimum may not fit. A track of 8 has 6 pixels inside, so the thumb
        // is cut to 6 and stays at the start whatever the position is.
        if (nLength >= nInner || nLength >= nTrack - 2) {
            nLength = std::min(nInner, nTrack - 2);
        } else {
            nStart += ::MulDiv(nTrack - nLength, nPercent, 100);
        }
        nEnd = nStart + nLength;
        // Keeps the end inside the frame. In the example above, position 300 gives 76..101, which
        // is cut to 76..99.
        if (nEnd + 1 >= nRectEnd)
            nEnd = nRectEnd - 1;
    }
    FillRectIdx(data.m_dc, rcThumb, COLOR_3DFACE, data.m_pContainer, data.m_lParam);
    Frame3DIdx(data.m_dc, rcThumb, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, data.m_pContainer,
               data.m_lParam);
}

void CExtPaintManager::PaintPageContainerItemFocus(PAINTPAGECONTAINERFOCUSDATA data)
{
    const DWORD dwStyle = data.ContainerStyle(), dwItem = data.ItemFlags();
    // The focus frame needs both the container's style bit 0x20 and the item's bit 0x01.
    if ((dwStyle & 0x20) == 0 || (dwItem & 0x01) == 0 || data.m_dc.GetSafeHdc() == nullptr)
        return;
    // The frame runs midway between the record's two rectangles: left edges of 10 and 14 give 12.
    const RECT rcArea = { (data.m_rc.left + data.m_rc2.left) / 2,
                          (data.m_rc.top + data.m_rc2.top) / 2,
                          (data.m_rc.right + data.m_rc2.right) / 2,
                          (data.m_rc.bottom + data.m_rc2.bottom) / 2 };
    CObject* pSrc = data.m_pContainer;
    // With this switch on, the group box painter draws the frame. No colour is passed, so it
    // follows the visual style when themes are in use.
    if ((m_nPageContainerSwitches & 0x04) != 0) {
        PaintGroupBoxFrame(data.m_dc, rcArea, COLORREF(-1), pSrc, data.m_lParam);
        return;
    }
    if (::IsRectEmpty(&rcArea))
        return;
    // A flat container gets a single line while the item is at rest. Hover (0x04) or pressed
    // (0x08) brings back the etched double line that other containers show in each state.
    const bool bFlat = (dwStyle & 0x200) != 0, bActive = (dwItem & (0x04 | 0x08)) != 0;
    if (!bFlat || bActive) {
        Frame3DIdx(data.m_dc, rcArea, COLOR_3DSHADOW, COLOR_3DHILIGHT, pSrc, data.m_lParam);
        RECT rcInner = rcArea;
        ::InflateRect(&rcInner, -1, -1);
        Frame3DIdx(data.m_dc, rcInner, COLOR_3DHILIGHT, COLOR_3DSHADOW, pSrc, data.m_lParam);
    } else {
        const int nColor = data.ItemWindowEnabled() ? COLOR_3DDKSHADOW : COLOR_3DSHADOW;
        extpaint::FrameSolid(data.m_dc.GetSafeHdc(), rcArea,
                             LookupColor(nColor, pSrc, data.m_lParam));
    }
}

// Paints what lies under an item's caption. Switch 0x02 decides who draws the item's edge: with it
// on, the push button here does; with it off, this is a plain fill and PaintPageContainerItem adds
// the edge.
void CExtPaintManager::PaintPageContainerItemButton(PAINTPAGECONTAINERDATA data)
{
    const RECT& rc = data.m_rc;
    if (rc.right - rc.left <= 4 || rc.bottom - rc.top <= 4 || !IsPaintable(data.m_dc, rc))
        return;
    if ((m_nPageContainerSwitches & 0x02) == 0) {
        FillRectIdx(data.m_dc, rc, CLR_3DFACE_OUT, data.m_pContainer, data.m_lParam);
        return;
    }
    const DWORD dwItem = data.ItemFlags();
    PAINTPUSHBUTTONDATA button(data.m_pContainer, rc, "", nullptr, true,
                               (data.ContainerStyle() & 0x200) != 0, (dwItem & 0x04) != 0,
                               (dwItem & 0x08) != 0, false, data.ItemWindowEnabled(), true,
                               false, false, false, false, 1);
    button.m_lParam = data.m_lParam;
    CExtMemoryDC dcMemory(&data.m_dc, &rc);
    PaintPushButton(dcMemory, button);
}

// Draws from the start of the item to its end: expand glyph, icon, then text in the space that
// remains, and last the edge if it belongs here. A vertical item runs from bottom to top.
void CExtPaintManager::PaintPageContainerItem(PAINTPAGECONTAINERDATA data)
{
    CDC& dc = data.m_dc;
    const RECT& rcItem = data.m_rc;
    if (rcItem.right - rcItem.left <= 4 || rcItem.bottom - rcItem.top <= 4
        || !IsPaintable(dc, rcItem))
        return;
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = data.m_pContainer;
    const LPARAM lParam = data.m_lParam;
    // The saved state brings back the old clip region at the end. Code added in between must not
    // return early, or the caller's DC would stay clipped to this item.
    const int nSavedDC = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcItem.left, rcItem.top, rcItem.right, rcItem.bottom);

    const bool bEnabled = data.ItemWindowEnabled();
    const bool bVertical = data.SideBySide();
    const DWORD dwStyle = data.ContainerStyle(), dwItem = data.ItemFlags();
    const CExtPmPageContainerQuery* pContainer = data.Container();
    const CExtPmPageItemQuery* pItem = data.Item();
    // The caption is 2 pixels in on each side and another 2 at both ends along the text: an item
    // of 100 x 20 leaves 4..96 by 2..18.
    RECT rcCaption = rcItem;
    ::InflateRect(&rcCaption, -2, -2);
    if (bVertical)
        ::InflateRect(&rcCaption, 0, -2);
    else
        ::InflateRect(&rcCaption, -2, 0);

    // The expand glyph, then the icon, at the start of the caption (the left end of a
    // horizontal caption, the bottom end of a vertical one).
    auto placeLeading = [&](int cx, int cy) {
        // Besides returning the rectangle, this takes the space away from the caption, so the
        // order of calls sets the order on screen. A glyph 9 wide in a caption from 4 takes 4..13
        // and the caption then starts at 15; in a vertical caption ending at 96, a glyph 9 high
        // takes 87..96 and leaves 85 as the end.
        RECT r;
        if (bVertical) {
            r.left = rcCaption.left + (rcCaption.right - rcCaption.left - cx) / 2;
            r.bottom = rcCaption.bottom;
            r.top = r.bottom - cy;
            rcCaption.bottom = r.top - 2;
        } else {
            r.left = rcCaption.left;
            r.top = rcCaption.top + (rcCaption.bottom - rcCaption.top - cy) / 2;
            rcCaption.left = r.left + cx + 2;
        }
        r.right = r.left + cx;
        r.bottom = r.top + cy;
        return r;
    };
    if ((dwStyle & 0x1000) != 0 && pContainer != nullptr) {
        // The item's bit 0x01 selects which of the container's glyphs is shown. Without a glyph no
        // space is taken and the caption starts further out.
        if (const CExtGlyphBitmap* pGlyph = pContainer->PmGetExpandGlyph((dwItem & 0x01) != 0)) {
            const RECT rcGlyph = placeLeading(pGlyph->GetWidth(), pGlyph->GetHeight());
            const COLORREF arrColors[2] = {
                0, LookupColor(bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pSrc, lParam) };
            PaintGlyph(dc, rcGlyph, *pGlyph, arrColors);
        }
    }
    CExtCmdIcon* pIcon = pItem != nullptr ? pItem->PmGetItemIcon() : nullptr;
    if (pIcon != nullptr && !pIcon->IsEmpty()) {
        const SIZE size = pIcon->GetSize();
        const RECT rcIcon = placeLeading(size.cx, size.cy);
        pIcon->PaintAt(this, hDC, rcIcon.left, rcIcon.top, size.cx, size.cy,
                       bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED);
    }

    LPCTSTR strText = pItem != nullptr ? pItem->PmGetItemText() : nullptr;
    // The glyph and icon may have used up the caption, so the rectangle is tested again before the
    // text is drawn.
    if (strText != nullptr && *strText != '\0' && !::IsRectEmpty(&rcCaption)) {
        HFONT hFont = pContainer != nullptr ? pContainer->PmGetItemFont(bVertical) : nullptr;
        if (hFont == nullptr)
            hFont = m_hFontMenu;
        const bool bShadowless = (m_nPageContainerSwitches & 0x08) != 0;
        // Disabled text normally starts with a highlight copy that forms the lower right edge of
        // an engraved look. Switch 0x08 asks for one plain pass in the disabled colour instead.
        const int nColor = bEnabled ? COLOR_BTNTEXT
                         : bShadowless ? CLR_TEXT_DISABLED : COLOR_3DHILIGHT;
        UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if ((dwStyle & 0x2000) != 0)
            nFlags |= DT_CENTER;
        const int nAngle = bVertical ? 270 : 0;
        HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        const COLORREF clrOld = ::SetTextColor(hDC, LookupColor(nColor, pSrc, lParam));
        DrawPageCaption(hDC, strText, rcCaption, nFlags, nAngle);
        // The second pass lies 1 pixel up and left of the highlight copy and must come after it,
        // so that the readable text is on top.
        if (!bEnabled && !bShadowless) {
            RECT rcUpper = rcCaption;
            ::OffsetRect(&rcUpper, -1, -1);
            ::SetTextColor(hDC, LookupColor(CLR_TEXT_DISABLED, pSrc, lParam));
            DrawPageCaption(hDC, strText, rcUpper, nFlags, nAngle);
        }
        ::SetTextColor(hDC, clrOld);
        ::SetBkMode(hDC, nOldMode);
        ::SelectObject(hDC, hOldFont);
    }

    // The edge is drawn here just when PaintPageContainerItemButton did not paint a push button.
    // It comes last, so the caption cannot cover it.
    if ((m_nPageContainerSwitches & 0x02) == 0) {
        const bool bPressed = (dwItem & 0x08) != 0, bHover = (dwItem & 0x04) != 0;
        if ((dwStyle & 0x200) != 0) {
            if (bPressed)
                Frame3DIdx(dc, rcItem, COLOR_3DSHADOW, COLOR_3DHILIGHT, pSrc, lParam);
            else if (bHover)
                Frame3DIdx(dc, rcItem, COLOR_3DHILIGHT, COLOR_3DSHADOW, pSrc, lParam);
            else
                extpaint::FrameSolid(hDC, rcItem,
                                     LookupColor(bEnabled ? COLOR_3DDKSHADOW : COLOR_3DSHADOW,
                                                 pSrc, lParam));
        } else {
            // Pressed and hovered items get two rings, the inner one 1 pixel further in; an item
            // at rest gets the outer ring alone. Pressed puts the dark colour at the top left,
            // while hover puts the light one there.
            RECT rcInner = rcItem;
            ::InflateRect(&rcInner, -1, -1);
            if (bPressed) {
                Frame3DIdx(dc, rcItem, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, pSrc, lParam);
                Frame3DIdx(dc, rcInner, COLOR_3DSHADOW, CLR_3DFACE_OUT, pSrc, lParam);
            } else if (bHover) {
                Frame3DIdx(dc, rcItem, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, pSrc, lParam);
                Frame3DIdx(dc, rcInner, CLR_3DFACE_OUT, COLOR_3DSHADOW, pSrc, lParam);
            } else {
                Frame3DIdx(dc, rcItem, COLOR_3DHILIGHT, COLOR_3DSHADOW, pSrc, lParam);
            }
        }
    }
    ::RestoreDC(hDC, nSavedDC);
}
