#include "CExtCheckBox.h"
#include "CExtRadioButton.h"

#include "ExtControlsInternal.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"

IMPLEMENT_DYNCREATE(CExtCheckBox, CExtButton)

CExtCheckBox::CExtCheckBox()
{
    SetCaptionMargins(1, 1, 1, 1);
}

int CExtCheckBox::GetCaptionAlign()
{
    const DWORD dwStyle = m_hWnd != nullptr ? GetStyle() : 0;
    if ((dwStyle & BS_PUSHLIKE) != 0)
        return CExtButton::GetCaptionAlign();
    int nAlign;
    switch (dwStyle & BS_CENTER) {
    case BS_RIGHT: nAlign = 2; break;
    case BS_CENTER: nAlign = 1; break;
    default: nAlign = 0; break;
    }
    return nAlign | VerticalCaptionAlign(dwStyle);
}

void CExtCheckBox::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if (!IsCheckableType()) {
        CExtButton::OnClick(bKeyboard, bDropDownPart);
        return;
    }
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    // A check box that is not automatic keeps its state: its parent decides.
    if (IsAutomaticType())
        ::SendMessageA(hWnd, BM_SETCHECK,
                       static_cast<WPARAM>((m_nCheck + 1) % (IsTriStateType() ? 3 : 2)), 0);
    NotifyClicked();
}

bool CExtCheckBox::PaintGlyphExtra(CDC& dc, const RECT& rcGlyph, int nStateCode)
{
    (void)dc;
    (void)rcGlyph;
    (void)nStateCode;
    return false;
}

int CExtCheckBox::ComputeStateCode()
{
    const int nCheck = static_cast<int>(SendMessage(BM_GETCHECK));
    const bool bRadio = IsKindOf(RUNTIME_CLASS(CExtRadioButton));
    if (nCheck < 0 || nCheck > (bRadio ? 1 : 2))
        return 0;
    // Looks: 0 normal, 1 pressed, 2 hot, 3 disabled.
    int nLook;
    if (!IsEnabledLook())
        nLook = 3;
    else if ((m_nStateFlags & STATE_HOT) != 0 && !extctl::IsPopupMenuOpen())
        nLook = (m_nStateFlags & STATE_TRACKING) != 0 ? 1 : 2;
    else if ((m_nStateFlags & STATE_KEYBOARD_PRESS) != 0)
        nLook = 1;
    else if ((m_nStateFlags & STATE_TRACKING) != 0)
        nLook = 2;
    else
        nLook = 0;
    return 3 * nLook + nCheck;
}

void CExtCheckBox::PaintCheckOrRadio(CDC& dc, bool bNoBackground, bool bRadio)
{
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr || m_hWnd == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    CString strText;
    GetButtonText(strText);
    const bool bFocus = ::GetFocus() == m_hWnd && (m_nStateFlags & STATE_SHOW_FOCUS) != 0
                     && !IsOnControlBar();
    const bool bPressed = (m_nStateFlags & STATE_PRESSED) != 0;
    const bool bEnabled = IsEnabledLook();
    const bool bHot = (m_nStateFlags & STATE_HOT) != 0 && !extctl::IsPopupMenuOpen();
    PaintControlBackground(dc, rc);
    HFONT hFont = CreatePaintFont();
    const DWORD dwStyle = GetStyle();
    const bool bLeftText = (dwStyle & BS_LEFTTEXT) != 0 || (GetExStyle() & WS_EX_RIGHT) != 0;
    const bool bMultiLine = (dwStyle & BS_MULTILINE) != 0;
    const int nStateCode = ComputeStateCode();
    PAINTCHECKRADIODATA data(this, nStateCode, rc, strText, hFont,
                             static_cast<UINT>(GetCaptionAlign()), bLeftText, bMultiLine, bHot,
                             bPressed, bEnabled, bFocus, bNoBackground);
    RECT rcPad;
    GetCaptionPadding(rcPad);
    data.m_nMarginLeft = rcPad.left;
    data.m_nMarginTop = rcPad.top;
    data.m_nMarginRight = rcPad.right;
    data.m_nMarginBottom = rcPad.bottom;
    data.m_clrBackground = GetBkColor();
    data.m_clrTextDisabled = GetTextColorDisabled();
    data.m_clrTextNormal = GetTextColorNormal();
    data.m_clrTextHover = GetTextColorHover();
    data.m_clrTextPressed = GetTextColorPressed();
    if (bRadio)
        pPM->PaintRadioButton(dc, data);
    else
        pPM->PaintCheckBox(dc, data);
    PaintGlyphExtra(dc, data.m_rcBox, nStateCode);
    pPM->PaintSessionHook(this, 0);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtCheckBox::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    if (m_hWnd != nullptr && (GetStyle() & BS_PUSHLIKE) != 0) {
        CExtButton::PaintButton(dc, bNoBackground, bMenuArea);
        return;
    }
    PaintCheckOrRadio(dc, bNoBackground, false);
}
