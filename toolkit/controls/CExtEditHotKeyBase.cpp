/*
 * Turns an edit control into a field that records a key combination: keystrokes become an ACCEL,
 * and the edit's text is just a rendering of it. PreTranslateMessage builds the new value from the
 * pressed key and modifiers, asks OnAccelChanging, stores it, rewrites the text and then notifies.
 * WindowProc drops the key, mouse and clipboard messages through which the user could otherwise
 * edit that text directly. SetAccel and EmptyAccel store a value from code and refresh the text
 * without calling the change hooks. The free functions at the end build the readable text from key
 * names.
 */
#include "CExtEditHotKeyBase.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtEditHotKeyBase, CExtEditBase)

CExtEditHotKeyBase::CExtEditHotKeyBase()
    : m_nHotKeyFlags(0)
    , m_nDefaultModifiers(0)
{
    std::memset(&m_accel, 0, sizeof(m_accel));
}

void CExtEditHotKeyBase::GetEmptyAccelText(CString& strText) const
{
    strText.Empty();
}

void CExtEditHotKeyBase::GetAccelText(CString& strText) const
{
    if (IsAccelEmpty())
        GetEmptyAccelText(strText);
    else
        strText = FormatAccelText(m_accel);
}

// Returning false here keeps the old value; the keystroke is consumed all the same.
bool CExtEditHotKeyBase::OnAccelChanging(const ACCEL& accelOld, const ACCEL& accelNew)
{
    (void)accelOld;
    (void)accelNew;
    return true;
}

void CExtEditHotKeyBase::OnAccelChanged()
{
}

void CExtEditHotKeyBase::OnAccelDefined()
{
}

// Only an unmodified key clears, so Ctrl+Delete can still be recorded as a combination.
bool CExtEditHotKeyBase::IsClearKey(const ACCEL& accel) const
{
    if ((accel.fVirt & (FSHIFT | FCONTROL | FALT)) != 0)
        return false;
    return accel.key == VK_BACK || accel.key == VK_ESCAPE || accel.key == VK_DELETE;
}

// Function keys are outside these ranges, so a plain F5 stays F5 even when default modifiers are
// set.
bool CExtEditHotKeyBase::TakesDefaultModifiers(WORD nVirtKey) const
{
    return (nVirtKey >= '0' && nVirtKey <= '9') || (nVirtKey >= 'A' && nVirtKey <= 'Z')
        || (nVirtKey >= VK_SPACE && nVirtKey <= VK_DOWN) || nVirtKey == VK_INSERT || nVirtKey == VK_DELETE
        || (nVirtKey >= 186 && nVirtKey <= 192) || (nVirtKey >= 219 && nVirtKey <= 222);
}

bool CExtEditHotKeyBase::IsIgnoredKey(WORD nVirtKey) const
{
    return nVirtKey == VK_PAUSE || nVirtKey == VK_PRINT || nVirtKey == VK_NUMLOCK;
}

void CExtEditHotKeyBase::SetAccel(const ACCEL& accel)
{
    m_accel = accel;
    UpdateAccelText();
}

void CExtEditHotKeyBase::EmptyAccel()
{
    m_accel.fVirt = 0;
    m_accel.key = 0;
    m_accel.cmd = 0;
    UpdateAccelText();
}

void CExtEditHotKeyBase::SetDefaultModifiers(BYTE nModifiers)
{
    // The mask keeps FVIRTKEY and other bits out, because this value is later ORed straight into
    // an accelerator's fVirt.
    m_nDefaultModifiers = static_cast<BYTE>(nModifiers & (FSHIFT | FCONTROL | FALT));
}

void CExtEditHotKeyBase::SetTabCaptured(bool bCapture)
{
    m_nHotKeyFlags = static_cast<BYTE>(bCapture ? (m_nHotKeyFlags | HOT_KEY_CAPTURE_TAB)
                                                : (m_nHotKeyFlags & ~HOT_KEY_CAPTURE_TAB));
}

void CExtEditHotKeyBase::UpdateAccelText()
{
    // Without a window the value is still stored, but its text is not written until a later call
    // finds the window created.
    if (m_hWnd == nullptr)
        return;
    CString strText;
    GetAccelText(strText);
    // Redraw is off while the whole text is selected and replaced, so the selection never flashes;
    // turning it on again does not repaint, hence the invalidation at the end.
    SendMessage(WM_SETREDRAW, FALSE);
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
    SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessage(EM_SCROLLCARET);
    SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CExtEditHotKeyBase::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return CExtEditBase::PreTranslateMessage(pMsg);
    const WORD vk = static_cast<WORD>(pMsg->wParam);
    if (IsIgnoredKey(vk))
        return TRUE;
    if (m_hWnd == nullptr || ::GetFocus() != m_hWnd)
        return CExtEditBase::PreTranslateMessage(pMsg);
    // Key releases are swallowed, so letting go of the keys leaves the recorded combination in
    // place.
    if (message == WM_KEYUP || message == WM_SYSKEYUP)
        return TRUE;
    // The modifiers as they were when this key message was queued: the thread's key state
    // follows the messages taken (the asynchronous state can lag behind the queue).
    const bool bAlt = ::GetKeyState(VK_MENU) < 0 || vk == VK_MENU;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0 || vk == VK_CONTROL;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0 || vk == VK_SHIFT;
    // Unless Tab is captured, it moves the focus through the dialog, backwards with Shift; with
    // Ctrl or Alt it is swallowed and not recorded.
    if (vk == VK_TAB && !IsTabCaptured()) {
        if (!bAlt && !bCtrl) {
            HWND hParent = ::GetParent(m_hWnd);
            if (hParent != nullptr)
                ::SendMessageA(hParent, WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
        }
        return TRUE;
    }
    const ACCEL accelOld = m_accel;
    ACCEL accelNew = {};
    // A modifier pressed alone leaves key at 0 and FVIRTKEY unset, so holding Ctrl shows an
    // unfinished combination until another key arrives.
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) {
        accelNew.fVirt = FVIRTKEY;
        accelNew.key = vk;
    }
    if (bCtrl)
        accelNew.fVirt |= FCONTROL;
    if (bAlt)
        accelNew.fVirt |= FALT;
    if (bShift)
        accelNew.fVirt |= FSHIFT;
    // With FCONTROL as the default, a plain A is recorded as Ctrl+A. This runs before the clear
    // test, so a plain Delete then becomes Ctrl+Delete, while Backspace and Escape still clear.
    if (!bCtrl && !bAlt && !bShift && m_nDefaultModifiers != 0 && TakesDefaultModifiers(accelNew.key))
        accelNew.fVirt |= m_nDefaultModifiers;
    if (IsClearKey(accelNew))
        std::memset(&accelNew, 0, sizeof(accelNew));
    // Auto-repeat of a held key yields the same value and stops here, without calling the hooks
    // again.
    if (accelNew.fVirt == accelOld.fVirt && accelNew.key == accelOld.key && accelNew.cmd == accelOld.cmd)
        return TRUE;
    if (!OnAccelChanging(accelOld, accelNew))
        return TRUE;
    m_accel = accelNew;
    UpdateAccelText();
    OnAccelChanged();
    if (IsAccelDefined())
        OnAccelDefined();
    return TRUE;
}

LRESULT CExtEditHotKeyBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // The click still takes the focus, but returning 0 keeps the default handling from raising
        // a context menu.
        if (::GetFocus() != m_hWnd)
            SetFocus();
        return 0;
    case EM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        return 0;
    default:
        // Key and character messages that reach the window without passing PreTranslateMessage end
        // here, so the edit inserts no characters itself.
        if (message >= WM_KEYFIRST && message <= 0x109)
            return 0;
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}

CString GetKeyDisplayName(HKL hKeyboardLayout, UINT nVirtKey, LPCTSTR strSuffix, bool bCapitalise)
{
    const UINT nScan = ::MapVirtualKeyExA(nVirtKey, 0, hKeyboardLayout);
    // GetKeyNameText expects the layout of a key message's lParam, with the scan code in bits 16
    // to 23.
    LONG lParam = static_cast<LONG>((nScan & 0xFF) << 16) | 1;
    // These navigation keys share scan codes with the keypad. Bit 24 marks the extended key, so
    // Delete is not named as the keypad key; bit 25 ignores left and right variants.
    if (nVirtKey >= VK_PRIOR && nVirtKey <= VK_HELP)
        lParam |= (1 << 24) | (1 << 25);
    char szName[256] = "";
    // A key without a name gives an empty string with no suffix, so no stray "+" appears.
    if (::GetKeyNameTextA(lParam, szName, sizeof(szName)) <= 0 || szName[0] == '\0')
        return CString();
    CString strName(szName);
    // Lowering everything first turns "PAGE DOWN" into "Page Down".
    if (bCapitalise) {
        strName.MakeLower();
        // Upper case at the start of each word, through the code page's own case mapping.
        char* p = strName.GetBuffer(strName.GetLength());
        for (int i = 0; p[i] != '\0'; ++i) {
            if (i == 0 || p[i - 1] == ' ') {
                char sz[2] = {p[i], '\0'};
                ::CharUpperBuffA(sz, 1);
                p[i] = sz[0];
            }
        }
        strName.ReleaseBuffer();
    }
    if (strSuffix != nullptr)
        strName += strSuffix;
    return strName;
}

// FCONTROL, FSHIFT and FVIRTKEY with key 'A' give "Ctrl+Shift+A" on an English layout; modifiers
// alone end in "+", as in "Ctrl+".
CString FormatAccelText(const ACCEL& accel)
{
    HKL hLayout = ::GetKeyboardLayout(0);
    CString strText;
    if ((accel.fVirt & FCONTROL) != 0)
        strText += GetKeyDisplayName(hLayout, VK_CONTROL, "+", true);
    if ((accel.fVirt & FSHIFT) != 0)
        strText += GetKeyDisplayName(hLayout, VK_SHIFT, "+", true);
    if ((accel.fVirt & FALT) != 0)
        strText += GetKeyDisplayName(hLayout, VK_MENU, "+", true);
    if (accel.key != 0) {
        // Without FVIRTKEY, key holds a character code and is appended as it stands.
        if ((accel.fVirt & FVIRTKEY) != 0)
            strText += GetKeyDisplayName(hLayout, accel.key, nullptr, true);
        else
            strText += static_cast<char>(accel.key);
    }
    return strText;
}
