#include "CExtColorButton.h"

#include "CExtColorDlg.h"
#include "CExtPopupColorMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtControlsInternal.h"
#include "ExtMenuAreaOwner.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <framework/commondlg.h>

IMPLEMENT_DYNCREATE(CExtColorButton, CExtButton)

CExtColorButton::CExtColorButton()
    : m_bEnableBtnColorDefault(true)
    , m_bEnableBtnColorCustom(true)
    , m_bUseStdColorDlg(false)
    , m_bEnableLivePreview(true)
    , m_clrDefault(COLORREF(-1))
    , m_clrSelected(RGB(0, 0, 0))
    , m_clrPreview(COLORREF(-1))
    , m_lParamCookie(0)
{
}

CExtColorButton::~CExtColorButton() = default;

void CExtColorButton::BuildColorIcon(CExtCmdIcon& icon)
{
    icon.Empty();
    COLORREF clr = m_clrSelected;
    if (m_bEnableLivePreview && m_clrPreview != COLORREF(-1))
        clr = m_clrPreview;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (clr == COLORREF(-1)) {
        const SIZE size = { pPM != nullptr ? pPM->ScaleForDpi(16, 0) : 16,
                            pPM != nullptr ? pPM->ScaleForDpi(16, 1) : 16 };
        icon.m_bmpNormal.CreateFilled(RGB(0, 0, 0), size, 0);
        icon.OnChanged();
        return;
    }
    if (HICON hIcon = CreateColorSwatchIcon(clr))
        icon.AssignFromHICON(hIcon, false);
}

LRESULT CExtColorButton::NotifyParent(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    return hParent != nullptr ? ::SendMessageA(hParent, nMsg, wParam, lParam) : 0;
}

void CExtColorButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if ((m_nStateFlags & STATE_SPLIT) == 0 || bDropDownPart) {
        if (TrackButtonMenu(bKeyboard))
            return;
    }
    NotifyParent(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally,
                 static_cast<WPARAM>(m_clrSelected), m_lParamCookie);
}

bool CExtColorButton::TrackButtonMenu(bool bKeyboard)
{
    if (m_hWnd == nullptr)
        return false;
    HWND hWnd = m_hWnd;
    m_clrPreview = COLORREF(-1);
    UINT nFlags = static_cast<UINT>(m_nMenuAlignment);
    bool bInBar = false;
    HWND hReceiver = FindMenuReceiver(nFlags, &bInBar);
    CExtPopupColorMenuWnd* pPopup = dynamic_cast<CExtPopupColorMenuWnd*>(
        FindCmdTargetUpChain(hWnd, RUNTIME_CLASS(CExtPopupColorMenuWnd), this));
    if (pPopup == nullptr)
        return false;
    pPopup->m_lParamCookie = m_lParamCookie;
    pPopup->m_hWndNotifyColorTarget = bInBar ? hReceiver : hWnd;
    pPopup->ShowDefaultButton(m_bEnableBtnColorDefault);
    pPopup->ShowCustomButton(m_bEnableBtnColorCustom);
    pPopup->m_clrDefault = m_clrDefault;
    pPopup->m_clrInitial = m_clrSelected;
    if (!m_sBtnTextColorDefault.IsEmpty())
        pPopup->m_sBtnTextDefault = m_sBtnTextColorDefault;
    if (!m_sBtnTextColorCustom.IsEmpty())
        pPopup->m_sBtnTextCustom = m_sBtnTextColorCustom;
    if (!pPopup->CreatePopupMenu(bInBar ? hReceiver : hWnd)) {
        delete pPopup;
        return false;
    }
    pPopup->SetLeftAreaWidth(m_nMenuLeftOffset);
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const int x = (rcWnd.left + rcWnd.right) / 2, y = (rcWnd.top + rcWnd.bottom) / 2;
    if (bInBar) {
        ::SetFocus(hReceiver);
        CExtToolControlBar::CancelAllTracking();
    } else {
        SetFocus();
    }
    EXT_MENU_AREA_PAINTER pfnPainter = &CExtButton::PaintMenuArea;
    const bool bTracked = pPopup->TrackPopupMenu(0xA0 | (bKeyboard ? 0x40 : 0) | (nFlags & 0x0F),
                                                 x, y, &rcWnd, this,
                                                 reinterpret_cast<LPVOID>(pfnPainter), nullptr,
                                                 true);
    if (!bTracked)
        delete pPopup;
    else if (bInBar)
        CExtToolControlBar::g_bMenuTracking = true;
    if (::IsWindow(hWnd) && m_clrPreview != COLORREF(-1)) {
        m_clrPreview = COLORREF(-1);
        ::InvalidateRect(hWnd, nullptr, TRUE);
    }
    return true;
}

// The dialog opens with the button's colour as both its current and its new colour. A
// button without a colour ("automatic", -1) starts it from black, the colour a new button
// holds: -1 is no RGB value and would otherwise reach the dialog's fields and brushes, and
// come back from an untouched OK as if it had been chosen.
bool CExtColorButton::RunCustomColorDialog(COLORREF& clr)
{
    if (m_bUseStdColorDlg) {
        CColorDialog dlg(clr == COLORREF(-1) ? RGB(0, 0, 0) : clr, CC_FULLOPEN, this);
        if (dlg.DoModal() != IDOK)
            return false;
        clr = dlg.GetColor();
        return true;
    }
    const COLORREF clrStart = clr == COLORREF(-1) ? RGB(0, 0, 0) : clr;
    CExtColorDlg dlg(clrStart, clrStart, this);
    if (dlg.DoModal() != IDOK)
        return false;
    clr = dlg.m_clrNew;
    return true;
}

void CExtColorButton::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    BuildColorIcon(m_icon);
    CExtButton::PaintButton(dc, bNoBackground, bMenuArea);
}

void CExtColorButton::AdjustPaintRecord(PAINTPUSHBUTTONDATA& data, bool bMenuArea)
{
    const bool bPopupOpen = extctl::IsPopupMenuOpen();
    const bool bCaption = data.m_sText != nullptr && *data.m_sText != '\0';
    if (bPopupOpen || !bCaption)
        data.m_nStates2 &= ~0x01;
    if (bPopupOpen)
        data.m_nStates &= ~0x80;
    const PAINTPUSHBUTTONDATA plain(this, data.m_rcClient, "", nullptr, true, false, false, false,
                                    false, true, false);
    data.m_nDerivedAlignment = plain.m_nDerivedAlignment;
    data.m_nStates2 |= 0x04;
    if (!bMenuArea)
        data.m_nLastFlags &= ~0x02;
}

LRESULT CExtColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    if (message != 0 && message == CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged) {
        if (m_bEnableLivePreview) {
            m_clrPreview = static_cast<COLORREF>(wParam);
            ::InvalidateRect(hWnd, nullptr, TRUE);
            CExtPopupMenuWnd* pOpen = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
            if (pOpen != nullptr && pOpen->GetSafeHwnd() != nullptr) {
                ::InvalidateRect(pOpen->GetSafeHwnd(), nullptr, TRUE);
                ::UpdateWindow(pOpen->GetSafeHwnd());
            }
        }
        return NotifyParent(message, wParam, lParam);
    }
    if (message != 0 && message == CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally) {
        // The choice ends the preview, also when the popup is still closing on its own.
        m_clrSelected = static_cast<COLORREF>(wParam);
        m_clrPreview = COLORREF(-1);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return NotifyParent(message, wParam, lParam);
    }
    if (message != 0 && message == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && m_clrPreview != COLORREF(-1)) {
        // The popup closed without a choice: the swatch shows the chosen colour again.
        m_clrPreview = COLORREF(-1);
        ::InvalidateRect(hWnd, nullptr, TRUE);
    }
    if (message != 0 && message == CExtPopupColorMenuWnd::g_nMsgNotifyCustColor) {
        COLORREF clr = m_clrSelected;
        if (RunCustomColorDialog(clr) && ::IsWindow(hWnd)) {
            m_clrSelected = clr;
            NotifyParent(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally,
                         static_cast<WPARAM>(clr), lParam);
            if (::IsWindow(hWnd))
                ::InvalidateRect(hWnd, nullptr, TRUE);
        }
        return 0;
    }
    return CExtButton::WindowProc(message, wParam, lParam);
}
