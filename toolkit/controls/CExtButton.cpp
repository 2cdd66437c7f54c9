#include "CExtButton.h"

#include "ExtEditHover.h"
#include "ExtToolkitEntries.h"

IMPLEMENT_DYNCREATE(CExtButton, CButton)

CExtButton::CExtButton() : m_nMnemonicFlags(0x03), m_nButtonType(0)
{
}

CExtButton::~CExtButton() = default;

void CExtButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    m_nButtonType = static_cast<int>(GetStyle() & BS_TYPEMASK);
    // A mnemonic key that is down now belongs to whoever made the button: its key-up is not
    // a click.
    if (IsMnemonicKey(0, false))
        m_nMnemonicFlags |= 0x04;
}

bool CExtButton::IsEnabledLook() const
{
    return ExtIsWindowEffectivelyEnabled(m_hWnd);
}

bool CExtButton::IsPushButtonType() const
{
    switch (m_nButtonType) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return true;
    default:
        return false;
    }
}

void CExtButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    (void)bKeyboard;
    (void)bDropDownPart;
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || !IsPushButtonType())
        return;
    HWND hParent = ::GetParent(hWnd);
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWnd), BN_CLICKED),
                       reinterpret_cast<LPARAM>(hWnd));
    if (::IsWindow(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
}

bool CExtButton::AncestorsVisibleAndEnabled() const
{
    for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h)) {
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h))
            return false;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

bool CExtButton::IsMnemonicKey(UINT nChar, bool bCheckAncestors)
{
    if ((m_nMnemonicFlags & 0x01) == 0 || m_hWnd == nullptr)
        return false;
    if (bCheckAncestors && !AncestorsVisibleAndEnabled())
        return false;
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0)
        return false;
    CString strText;
    GetWindowText(strText);
    const int nAmp = strText.Find('&');
    if (nAmp < 0 || nAmp + 1 >= strText.GetLength())
        return false;
    char sz[2] = {strText[nAmp + 1], 0};
    ::CharUpperBuffA(sz, 1);
    if (nChar == 0) {
        // Is the mnemonic key held down right now?
        const SHORT nVk = ::VkKeyScanA(sz[0]);
        return nVk != -1 && ::GetKeyState(LOBYTE(nVk)) < 0;
    }
    return static_cast<BYTE>(sz[0]) == nChar;
}

bool CExtButton::OnMnemonicClick(bool bCheckAncestors)
{
    if ((m_nMnemonicFlags & 0x04) != 0) {
        m_nMnemonicFlags &= ~0x04;
        return true;
    }
    if (bCheckAncestors && !AncestorsVisibleAndEnabled())
        return false;
    OnClick(true, (m_nMnemonicFlags & 0x02) != 0);
    return true;
}

BOOL CExtButton::PreTranslateMessage(MSG* pMsg)
{
    if ((m_nMnemonicFlags & 0x01) != 0
        && (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP)) {
        char sz[2] = {static_cast<char>(::MapVirtualKeyA(static_cast<UINT>(pMsg->wParam), 2) & 0xFF), 0};
        ::CharUpperBuffA(sz, 1);
        if (sz[0] != 0 && IsMnemonicKey(static_cast<BYTE>(sz[0]), true) && OnMnemonicClick(true))
            return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

namespace {

bool ButtonAcceptsMnemonic(CWnd* pWnd, UINT nChar)
{
    CExtButton* pButton = DYNAMIC_DOWNCAST(CExtButton, pWnd);
    return pButton != nullptr && (pButton->GetMnemonicFlags() & 0x01) != 0
        && pButton->IsMnemonicKey(nChar, true);
}

struct CButtonEntriesRegistration
{
    CButtonEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pButtonClass = RUNTIME_CLASS(CExtButton);
        e.m_pfnButtonAcceptsMnemonic = &ButtonAcceptsMnemonic;
    }
};
CButtonEntriesRegistration s_buttonEntries FW_REGISTRATION_ATTR;

} // namespace
