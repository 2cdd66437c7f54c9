// The menu bar's keyboard and menu tracking: a lone Alt highlights the first menu button
// (keyboard mode), arrows move the highlight, Enter, Space and Down open the highlighted menu,
// Esc leaves, Alt with a letter (or a letter in keyboard mode) opens the menu of that
// mnemonic, left and right at the edge of an open menu move to the neighbouring menu, and the
// frame's and the MDI child's system menus are reached from the bar.
#include "CExtMenuControlBar.h"

#include "CExtBarMdiDocButton.h"
#include "CExtCustomizeCmdKeyTip.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"

#include <framework/controls.h>
#include <framework/frame.h>

#include <cctype>

namespace {

// GetKeyState reports the key as it stood at the last message this thread took from its queue, so
// the answer fits the message being translated, not the keyboard at this instant. The high bit
// means down.
bool IsKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The window's class name, lower case.
CString ClassNameOf(HWND hWnd)
{
    char szClass[64] = {};
    // A null handle leaves the buffer zeroed and gives an empty name, so callers can compare
    // without a null test. They must compare with lower-case text.
    if (hWnd != nullptr)
        ::GetClassNameA(hWnd, szClass, sizeof(szClass) - 1);
    CString s = szClass;
    s.MakeLower();
    return s;
}

// A drop-down-list combo box (the window or its parent) whose list is open.
HWND DroppedComboOf(HWND hWnd)
{
    // Two rounds at most: the window itself, then its parent. The continue statements still run
    // the step to the parent, so a focused child of a combo box leads to the combo box.
    for (int i = 0; i < 2 && hWnd != nullptr; ++i, hWnd = ::GetParent(hWnd)) {
        if (ClassNameOf(hWnd) != "combobox")
            continue;
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        // The combo type is a value in the two low style bits, not a set of flags: simple is 1,
        // drop-down 2, drop-down list 3. It therefore has to be compared whole, as testing one bit
        // would let another type through.
        if ((dwStyle & 0x03) != CBS_DROPDOWNLIST)
            continue;
        if (::SendMessageA(hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0)
            return hWnd;
    }
    return nullptr;
}

bool IsNavigationKey(UINT nKey)
{
    return nKey == VK_TAB || nKey == VK_RETURN || nKey == VK_ESCAPE || nKey == VK_SPACE
        || nKey == VK_LEFT || nKey == VK_RIGHT || nKey == VK_UP || nKey == VK_DOWN || nKey == VK_F4;
}

// Keys that, with Alt held, take part in typing a character by its code on the keypad.
bool IsKeypadEntryKey(UINT nKey)
{
    // The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
    // With Insert and Clear these are the codes the keypad digits send while Num Lock is off, so
    // keypad entry is recognised in both Num Lock states.
    return (nKey >= VK_NUMPAD0 && nKey <= VK_NUMPAD9) || nKey == VK_CLEAR
        || (nKey >= VK_PRIOR && nKey <= VK_DOWN) || nKey == VK_INSERT;
}

} // namespace

bool CExtMenuControlBar::IsComboListDropped()
{
    return DroppedComboOf(::GetFocus()) != nullptr;
}

// Print preview can be tested only through a docking frame, so for a bar without a dock site the
// answer rests on the dropped combo list alone.
bool CExtMenuControlBar::IsFrameBlocked() const
{
    CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
    if (pFrame != nullptr && IsPrintPreviewActive(pFrame))
        return true;
    return IsComboListDropped();
}

// ---- highlight ---------------------------------------------------------------------------------

void CExtMenuControlBar::UpdateKeyboardHighlight(bool bRedraw)
{
    // Callers set m_nTrackingIndex first and then call this to bring the buttons into line.
    // m_nPrevTrackingIndex remembers which button was drawn pressed last. With both negative there
    // is nothing to highlight, and keyboard mode ends.
    if (m_nTrackingIndex < 0 && m_nPrevTrackingIndex < 0) {
        SetKeyboardMode(false);
        HideKeyTips();
        return;
    }
    if (HWND hCombo = DroppedComboOf(::GetFocus()))
        ::SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    // Leaving the keyboard mode lets go of the highlighted button's press only: a check box
    // highlighted last keeps its checked state.
    if (!IsKeyboardMode()) {
        if (CExtBarButton* pButton = GetButton(m_nTrackingIndex)) {
            pButton->ModifyStyle(0, TBBS_PRESSED);
            if (bRedraw)
                InvalidateButton(m_nTrackingIndex);
        }
        // Both indexes are lost here, so a caller that still needs the highlighted button must
        // copy its index before calling with keyboard mode off.
        m_nTrackingIndex = m_nPrevTrackingIndex = -1;
        return;
    }
    // An unchanged highlight needs no work. Going from button 2 to button 3, button 2 loses
    // TBBS_PRESSED, button 3 gains it, and the previous index becomes 3 for the next call.
    if (m_nTrackingIndex == m_nPrevTrackingIndex)
        return;
    // The highlight leaves the previous button: its press goes, its checked state (a check
    // box's own state) stays.
    if (CExtBarButton* pPrev = GetButton(m_nPrevTrackingIndex)) {
        pPrev->ModifyStyle(0, TBBS_PRESSED);
        if (bRedraw)
            InvalidateButton(m_nPrevTrackingIndex);
    }
    if (CExtBarButton* pButton = GetButton(m_nTrackingIndex)) {
        pButton->ModifyStyle(TBBS_PRESSED, 0);
        if (bRedraw)
            InvalidateButton(m_nTrackingIndex);
    }
    m_nPrevTrackingIndex = m_nTrackingIndex;
    // Paints the invalidated buttons at once instead of waiting for the queue to run empty, so the
    // highlight keeps up with a held arrow key.
    if (bRedraw && m_hWnd != nullptr)
        UpdateWindow();
}

// The mode has to be switched off before the highlight is updated, because UpdateKeyboardHighlight
// picks its releasing branch by testing the mode. In the other order the button would stay pressed
// and the indexes would stay set.
void CExtMenuControlBar::ExitKeyboardMode(bool bRedraw)
{
    if (!IsKeyboardMode())
        return;
    SetKeyboardMode(false);
    HideKeyTips();
    UpdateKeyboardHighlight(bRedraw);
}

// ---- button menus ------------------------------------------------------------------------------

bool CExtMenuControlBar::TrackButtonMenu(int nIndex, bool bSelectFirst, bool bPost, bool bKeyboard)
{
    (void)bPost;
    (void)bKeyboard;
    // The menu of this button is already open, so asking again is a success that changes nothing.
    // The test for a negative index keeps a tracked menu that belongs to no button from matching.
    if (g_bMenuTracking && GetMenuTrackingButton() == nIndex && nIndex >= 0)
        return true;
    if (m_hWnd == nullptr || !IsVisible())
        return false;
    ExitKeyboardMode(true);
    // The override opens nothing itself. It sends a request with the index in wParam and the
    // select-first choice in lParam, posted when option bit 0x08 is set, as in the initial 0xCC,
    // and sent otherwise. The result true therefore means only that the request went out, not that
    // a menu is open.
    if ((m_nOptions & 0x08) != 0)
        ::PostMessageA(m_hWnd, g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), bSelectFirst ? 1 : 0);
    else
        ::SendMessageA(m_hWnd, g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), bSelectFirst ? 1 : 0);
    return true;
}

// Answers a request in one of two ways. If a popup is already active and the button has a menu,
// that menu opens; otherwise the button is only highlighted and keyboard mode starts. A posted
// request may arrive after the bar or its owner has changed, so the owner, the button count and
// the index are checked again here.
LRESULT CExtMenuControlBar::OnTrackButtonMenuRequest(WPARAM wParam, LPARAM lParam)
{
    CWnd* pOwner = GetMenuOwnerWindow();
    if (pOwner == nullptr)
        pOwner = GetOwner();
    if ((pOwner != nullptr && !pOwner->IsWindowEnabled()) || GetButtonsCount() == 0)
        return 0;
    const int nIndex = static_cast<int>(wParam);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr) {
        ExitKeyboardMode(true);
        CancelAllTracking();
        return 0;
    }
    if (pButton->IsAbleToTrackMenu(false) && IsPopupMenuActive()) {
        // The call must name the base class. A virtual call would come back to this class's
        // TrackButtonMenu, which would issue another request instead of opening the menu.
        CExtToolControlBar::TrackButtonMenu(nIndex, lParam != 0, false, false);
        return 0;
    }
    CancelAllTracking();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // WM_CANCELMODE makes the focused window give up a drag, a capture or a similar mode before
    // the bar takes over the keys. When keyboard mode is already on, the highlight merely moves
    // and this is not repeated.
    if (!IsKeyboardMode()) {
        if (HWND hFocus = ::GetFocus())
            ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
    }
    // The index is set before the mode and the highlight, since UpdateKeyboardHighlight switches
    // keyboard mode off again when it finds both indexes negative.
    m_nTrackingIndex = nIndex;
    if (!IsKeyboardMode()) {
        SetKeyboardMode(true);
        ShowKeyTips();
    }
    UpdateKeyboardHighlight(true);
    return 0;
}

// ---- the translation of the frame's messages ---------------------------------------------------

bool CExtMenuControlBar::TranslateMenuMessage(const MSG* pMsg)
{
    // True means the message is used up here and false lets it go on to its normal target. The
    // steps depend on their order: focus changes and keypad entry are settled before the lone Alt
    // is judged, and the lone Alt before system-menu keys, navigation and mnemonics.
    if (pMsg == nullptr || m_hWnd == nullptr)
        return false;
    const UINT nMsg = pMsg->message;
    // 1. Animation ticks of the hooked child belong to the bar's animations.
    if (nMsg == WM_TIMER && pMsg->hwnd == m_hWndHooked && m_hWndHooked != nullptr && !m_bOutsideFrame)
        return false;
    // 2.
    if (nMsg == WM_QUERYOPEN) {
        // WM_QUERYOPEN comes when a minimised window is about to be restored. A docked bar
        // schedules its rebuild for later, and the message itself passes on so that the restore is
        // not held up.
        if (m_pDockSite != nullptr)
            ScheduleRebuild();
        return false;
    }
    CWnd* pOwner = GetMenuOwnerWindow();
    if (!m_bOutsideFrame && (pOwner == nullptr || !pOwner->IsWindowEnabled()))
        return false;
    // 3.
    if (nMsg == WM_ACTIVATE || nMsg == WM_SETFOCUS || nMsg == WM_KILLFOCUS || nMsg == WM_ACTIVATEAPP) {
        // Alt may have gone down before the switch, as with Alt+Tab. Ending keypad entry and
        // marking another key as pressed makes the Alt release that may follow do nothing. The
        // next press of Alt clears the mark.
        m_nState &= BYTE(~0x04);
        g_bOtherKeyPressed = true;
        return false;
    }
    // 4. Customizing: keys belong to the customize site.
    const bool bCustomizing = IsCustomizeMode();
    if (bCustomizing && nMsg >= WM_KEYFIRST && nMsg <= WM_KEYLAST && !IsPopupMenuActive())
        return true;
    // 5. MDI window commands are not for a customized or previewed frame.
    CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
    const bool bPreview = pFrame != nullptr && IsPrintPreviewActive(pFrame);
    if (IsMdiMode() && (bCustomizing || bPreview)) {
        if (nMsg == WM_COMMAND) {
            const UINT nID = LOWORD(pMsg->wParam);
            if ((nID >= 0xE130 && nID <= 0xE135) || nID == 0xE150 || nID == 0xE151)
                return true;
        }
        if (nMsg >= 0x222 && nMsg <= 0x228)
            return true;
    }
    // 6.
    const bool bBlocked = bPreview || IsComboListDropped();
    // 7.
    const bool bKeyDown = nMsg == WM_KEYDOWN || nMsg == WM_SYSKEYDOWN;
    const bool bKeyUp = nMsg == WM_KEYUP || nMsg == WM_SYSKEYUP;
    if (nMsg == WM_COMMAND) {
        // A menu command has zero in both the high word of wParam and lParam, while a control's
        // notification carries its window handle in lParam. If Alt is down when the command runs,
        // its later release must not highlight the bar.
        if (HIWORD(pMsg->wParam) == 0 && pMsg->lParam == 0)
            g_bOtherKeyPressed = g_bOtherKeyPressed || IsKeyDown(VK_MENU);
    }
    if (!bKeyDown && !bKeyUp) {
        // 15. Mouse messages end keyboard mode.
        if (nMsg >= WM_MOUSEFIRST + 1 && nMsg <= WM_MOUSEFIRST + 9) {
            // The range runs from 0x201 to 0x209, the left, right and middle button messages.
            // Plain movement (0x200) and the wheel (0x20A) fall outside it, so moving the mouse
            // leaves keyboard mode on. The click is not consumed and still reaches its target.
            if (IsKeyboardMode() && !bCustomizing)
                ExitKeyboardMode(true);
            return false;
        }
        // Consumed while a menu, keyboard mode or customizing is running, so that no context menu
        // opens on top of it.
        if (nMsg == WM_CONTEXTMENU)
            return g_bMenuTracking || IsKeyboardMode() || bCustomizing;
        return false;
    }
    const UINT nKey = static_cast<UINT>(pMsg->wParam);
    // 8. Read the modifiers: Ctrl and Shift from the key state, Alt from the context bit.
    const bool bCtrl = IsKeyDown(VK_CONTROL);
    const bool bShift = IsKeyDown(VK_SHIFT);
    // Bit 29 of lParam is set when Alt was held with the key. The message number is not enough:
    // F10, or a key pressed while no window has the focus, also arrives as WM_SYSKEYDOWN but with
    // this bit clear.
    const bool bAlt = (pMsg->lParam & (1 << 29)) != 0;
    const bool bAltKey = nKey == VK_MENU;
    if (!bAltKey && IsKeyDown(VK_RMENU) && ClassNameOf(::GetFocus()) == "edit")
        return false;   // AltGr typing in an edit
    // 9. Alt with keypad keys types a character by its code.
    if (bAltKey && bKeyUp && (m_nState & 0x04) != 0) {
        // Typing Alt, 6, 5 on the keypad: each digit sets state bit 0x04 below and passes on, and
        // the release of Alt lands here. The bit is cleared and the release passes on, so Windows
        // can produce the character and the lone-Alt step is not reached.
        m_nState &= BYTE(~0x04);
        g_bAltKeypadEntry = false;
        return false;
    }
    if (bAlt && !bAltKey) {
        if (IsKeypadEntryKey(nKey)) {
            m_nState |= 0x04;
            g_bOtherKeyPressed = true;
        } else {
            // Alt with some other key breaks off the keypad sequence, so that key is handled as a
            // mnemonic or system-menu key.
            m_nState &= BYTE(~0x04);
        }
    }
    if ((m_nState & 0x04) != 0)
        return false;
    // 10. Key tips in keyboard mode: letters and digits choose a button.
    if (IsKeyboardMode() && AreKeyTipsShown() && !bAlt
        && ((nKey >= 'A' && nKey <= 'Z') || (nKey >= '0' && nKey <= '9'))) {
        // bKeyDown is tested first so that a key-up does not add the key a second time. The
        // mnemonic is tried only while no keys are held: with tips F1 and F2, typing F narrows
        // them, and a following X matches nothing but F stays typed, so X is not taken as a
        // mnemonic.
        if (bKeyDown && !OnKeyTipKey(nKey)
            && (m_pKeyTip == nullptr || m_pKeyTip->IsEmpty())) {
            // No key tip begins with the key: a first key is a button's mnemonic.
            const int nFound = FindButtonByAccelChar(static_cast<char>(nKey));
            if (nFound >= 0)
                ChooseFromKeyboardMode(nFound);
        }
        // The key-up and a key that matches nothing are consumed too, so letters typed at the tips
        // do not end up in the focused window.
        return true;
    }
    // 11. Alt with navigation keys outside keyboard mode.
    if (g_bAltKeypadEntry) {
        g_bAltKeypadEntry = false;
        return false;
    }
    if (bAlt && !bAltKey && !IsKeyboardMode() && (nMsg == WM_KEYDOWN || nMsg == WM_KEYUP)
        && IsKeypadEntryKey(nKey) && nKey != VK_END) {
        g_bAltKeypadEntry = true;
        g_bOtherKeyPressed = false;
        return false;
    }
    // 14. A lone Alt.
    if (bAltKey && !bCtrl && !bShift) {
        if (bCustomizing)
            return true;
        if (bBlocked)
            return false;
        // With the mode on, the press of Alt is only swallowed and its release leaves the mode, so
        // one tap of Alt enters keyboard mode and the next tap leaves it.
        if (IsKeyboardMode()) {
            if (bKeyUp)
                ExitKeyboardMode(true);
            return true;
        }
        if (bKeyDown) {
            // Each press of Alt starts with a clear mark. If any step sets it before the release,
            // such as an Alt combination without a matching button, the release below does
            // nothing.
            g_bOtherKeyPressed = false;
            return false;
        }
        if (g_bOtherKeyPressed)
            return false;
        if (!g_bMenuTracking && GetButtonsCount() > 0) {
            if (!IsPopupMenuActive())
                if (HWND hFocus = ::GetFocus())
                    ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
            g_bMenuTrackingExpanded = false;
            HWND hForeground = ::GetForegroundWindow();
            HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
            bool bInside = false;
            // Walks up from the foreground window. GetParent gives the owner of an owned popup
            // window, so a dialog belonging to the frame counts as inside. If the owner is not on
            // the way up, the release of Alt is consumed without a highlight.
            for (HWND h = hForeground; h != nullptr; h = ::GetParent(h))
                if (h == hOwner) {
                    bInside = true;
                    break;
                }
            if (!bInside)
                return true;
            int nFirst = GetNextNavigableButton(VK_MENU, -1);
            if (nFirst < 0)
                nFirst = GetNextButtonIndex(-1, true, false);
            if (nFirst < 0)
                return false;
            // Although the name speaks of a menu, this normally just highlights the button: the
            // request reaches the bar with no popup active, and OnTrackButtonMenuRequest then
            // turns on keyboard mode.
            TrackButtonMenu(nFirst);
        }
        return true;
    }
    if (bAltKey)
        return false;
    if (bBlocked)
        return false;
    // 12. Keys other than a lone Alt.
    const bool bSysMenuKey = bAlt && (nKey == VK_SPACE || (IsMdiMode() && (nKey == VK_SUBTRACT || nKey == 0xBD)));
    // Outside keyboard mode only Alt combinations go further, and only for a bar in a frame. Plain
    // typing leaves here, and a bar outside a frame takes mnemonics only in keyboard mode.
    if (!bSysMenuKey && (m_bOutsideFrame || !bAlt)) {
        if (!IsKeyboardMode())
            return false;
    }
    if (bSysMenuKey) {
        if (bKeyUp)
            return true;
        HWND hActive = ::GetActiveWindow();
        HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
        // When another popup-style window is active, the key is consumed without opening the
        // frame's or the child's system menu behind it.
        if (hActive != nullptr && hActive != hOwner
            && (::GetWindowLongA(hActive, GWL_STYLE) & WS_POPUP) != 0)
            return true;
        g_bMenuTrackingExpanded = false;
        if (bCustomizing)
            return true;
        ExitKeyboardMode(true);
        bool bTracked = false;
        if (nKey == VK_SPACE) {
            bTracked = TrackFrameSystemMenu(nullptr, true);
        } else if (nMsg == WM_SYSKEYDOWN) {
            if (GetActiveMdiChild(nullptr) == nullptr) {
                // Without a child there is no menu to open. The key passes on, and the mark keeps
                // the coming release of Alt from highlighting the bar.
                g_bOtherKeyPressed = true;
            } else if (GetMdiDocButton() != nullptr) {
                bTracked = CExtToolControlBar::TrackButtonMenu(0, true, false, true);
            } else {
                bTracked = TrackChildSystemMenu(nullptr, true);
            }
        }
        // False hands the key back to Windows, for example when option bit 0x80 is off and
        // TrackFrameSystemMenu declines Alt+Space.
        return bTracked;
    }
    if (IsKeyboardMode() && !bAlt && (IsNavigationKey(nKey) || (nKey >= VK_F1 && nKey <= VK_F16))) {
        // 13. Keyboard-mode navigation.
        if (bKeyUp)
            return true;
        // Once the highlight is moved by navigation the tips go away, so a letter typed next skips
        // the key-tip step and is looked up as a mnemonic further down.
        HideKeyTips();
        UINT nNavKey = nKey;
        if (bAlt && (nKey == VK_DOWN || nKey == VK_UP))
            nNavKey = VK_F4;
        int nNext = GetNextNavigableButton(nNavKey, m_nTrackingIndex);
        if (nNext < 0) {
            // Tab walks like Right and Shift+Tab like Left when GetNextNavigableButton has no
            // answer of its own.
            if (nNavKey == VK_TAB)
                nNavKey = bShift ? VK_LEFT : VK_RIGHT;
            switch (nNavKey) {
            case VK_RETURN:
            case VK_SPACE:
            case VK_UP:
            case VK_DOWN:
            case VK_F4: {
                CExtBarButton* pButton = GetButton(m_nTrackingIndex);
                if (pButton == nullptr || IsPopupMenuActive())
                    return true;
                if (pButton->IsAbleToTrackMenu(false)) {
                    // The index is copied because UpdateKeyboardHighlight resets m_nTrackingIndex
                    // to -1 once the mode is off. Without the copy the menu call would get -1.
                    const int nIndex = m_nTrackingIndex;
                    SetKeyboardMode(false);
                    HideKeyTips();
                    UpdateKeyboardHighlight(false);
                    g_bMenuTrackingExpanded = false;
                    CExtToolControlBar::TrackButtonMenu(nIndex, (m_nOptions & 0x40) != 0, false, true);
                } else if (nNavKey == VK_RETURN || nNavKey == VK_SPACE) {
                    // A button without a menu gets a press and a release at its centre, like a
                    // mouse click, for Enter and Space only. Down, Up and F4 are consumed without
                    // effect on such a button.
                    const CPoint pt = pButton->GetRect().CenterPoint();
                    pButton->OnClick(pt, true);
                    pButton->OnClick(pt, false);
                    ExitKeyboardMode(true);
                }
                return true;
            }
            case VK_ESCAPE:
                ExitKeyboardMode(true);
                return true;
            case VK_LEFT:
            case VK_RIGHT:
                nNext = GetNextButtonIndex(m_nTrackingIndex, nNavKey == VK_RIGHT, true);
                break;
            default:
                return true;
            }
        }
        const int nCount = GetButtonsCount();
        // Out-of-range results run round the bar: with five buttons, -1 becomes 4 and 5 becomes 0.
        if (nNext < 0)
            nNext = nCount - 1;
        if (nNext >= nCount)
            nNext = 0;
        m_nTrackingIndex = nNext;
        UpdateKeyboardHighlight(true);
        return true;
    }
    // Mnemonics: Alt with a key, or a key in keyboard mode.
    if (bKeyUp)
        return (m_nState & 0x04) == 0 && (bAlt || IsKeyboardMode());
    // The key is translated with an all-zero key state, as if no modifier were held and Caps Lock
    // were off. Alt+F thus yields 'f', raised to 'F' for the search. The scan code is taken from
    // bits 16 to 23 of lParam, and the current keyboard layout decides the letter.
    BYTE arrState[256] = {};
    WORD wChar = 0;
    const UINT nScan = (static_cast<UINT>(pMsg->lParam) >> 16) & 0xFF;
    char chAccel = 0;
    if (::ToAsciiEx(nKey, nScan, arrState, &wChar, 0, ::GetKeyboardLayout(0)) == 1)
        chAccel = static_cast<char>(::toupper(static_cast<unsigned char>(wChar & 0xFF)));
    CExtToolControlBar* pFoundBar = nullptr;
    int nFound = -1;
    if (chAccel != 0) {
        // The bar's own buttons come first. Only if none matches are the other visible tool bars
        // of the same frame searched, in list order, and the first match wins.
        nFound = FindButtonByAccelChar(chAccel);
        if (nFound >= 0) {
            pFoundBar = this;
        } else {
            for (CExtControlBar* pBar : g_arrAllBars) {
                CExtToolControlBar* pToolBar = DYNAMIC_DOWNCAST(CExtToolControlBar, pBar);
                if (pToolBar == nullptr || pToolBar == this || pToolBar->GetSafeHwnd() == nullptr
                    || !pToolBar->IsWindowVisible())
                    continue;
                // Outside a frame, belonging together means having the same parent window. Inside
                // one it means sharing a dock site, and the null test keeps two bars without a
                // dock site from matching each other.
                const bool bSameFrame = m_bOutsideFrame
                    ? ::GetParent(pToolBar->GetSafeHwnd()) == ::GetParent(m_hWnd)
                    : (pToolBar->m_pDockSite != nullptr && pToolBar->m_pDockSite == m_pDockSite);
                if (!bSameFrame)
                    continue;
                nFound = pToolBar->FindButtonByAccelChar(chAccel);
                if (nFound >= 0) {
                    pFoundBar = pToolBar;
                    break;
                }
            }
        }
    }
    if (pFoundBar == nullptr) {
        // The key passes on, so an accelerator or the focused window can use it, while the mark
        // stops the release of Alt from starting keyboard mode.
        g_bOtherKeyPressed = true;
        return false;
    }
    if (!IsPopupMenuActive())
        if (HWND hFocus = ::GetFocus())
            ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
    ExitKeyboardMode(true);
    InvokeFoundButton(pFoundBar, nFound, bAlt);
    return true;
}

// pBar may be another tool bar found by mnemonic, yet the select-first choice comes from this menu
// bar's option bit 0x40. Naming the base class opens the menu directly instead of going through
// the request message. For a plain command run with Alt held, the later release of Alt is marked
// as used.
void CExtMenuControlBar::InvokeFoundButton(CExtToolControlBar* pBar, int nIndex, bool bAlt)
{
    CExtBarButton* pButton = pBar != nullptr ? pBar->GetButton(nIndex) : nullptr;
    if (pButton == nullptr)
        return;
    if (pButton->IsAbleToTrackMenu(false)) {
        g_bMenuTrackingExpanded = false;
        pBar->CExtToolControlBar::TrackButtonMenu(nIndex, (m_nOptions & 0x40) != 0, false, true);
    } else {
        g_bOtherKeyPressed = g_bOtherKeyPressed || bAlt;
        pButton->OnDeliverCmd();
    }
}

// ---- key tips ----------------------------------------------------------------------------------

void CExtMenuControlBar::ChooseFromKeyboardMode(int nIndex)
{
    SetKeyboardMode(false);
    HideKeyTips();
    UpdateKeyboardHighlight(false);
    InvokeFoundButton(this, nIndex, false);
}

// Adds the key to the bar's typed tip and looks for a button with the result. On a match the
// button is run; otherwise the tips are narrowed or the key is taken back. The caller relies on a
// failed key leaving the typed tip as it was.
bool CExtMenuControlBar::OnKeyTipKey(UINT nKey)
{
    CExtCustomizeCmdKeyTip* pTyped = GetKeyTip();
    if (pTyped == nullptr)
        return false;
    CExtCustomizeCmdKeyTip& typed = *pTyped;
    typed.KeyCodeAppend(nKey);
    const int nFound = FindButtonByKeyTip(typed);
    if (nFound >= 0) {
        ChooseFromKeyboardMode(nFound);
        return true;
    }
    // Longer tips that begin with the keys typed so far stay, showing the keys still to type;
    // the others go.
    auto isCandidate = [&typed](CExtBarButton* pButton) {
        // Only a button whose tip window is still visible can be a candidate, so a tip hidden by
        // an earlier key does not come back when a later key is typed.
        CExtCustomizeCmdKeyTip* pKeyTip = pButton != nullptr ? pButton->GetKeyTip() : nullptr;
        CExtPopupKeyTipWnd* pWnd = pButton != nullptr ? pButton->GetKeyTipWnd() : nullptr;
        return pKeyTip != nullptr && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr
            && ::IsWindowVisible(pWnd->GetSafeHwnd()) && pKeyTip->CompareWidthKeyCodes(typed);
    };
    bool bAny = false;
    for (int i = 0; i < GetButtonsCount() && !bAny; ++i)
        bAny = isCandidate(GetButton(i));
    if (!bAny) {
        // Takes back the key that led nowhere. After a failed first key the tip is empty again,
        // which lets the caller try the mnemonic.
        typed.m_arrKeyCodes.pop_back();
        return false;
    }
    SetButtonsKeyTipMode(&typed);
    return true;
}

// ---- the ring of menus -------------------------------------------------------------------------

bool CExtMenuControlBar::MoveToNeighbourMenu(bool bNext)
{
    if (IsCustomizeMode())
        return false;
    CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
    if (pFrame != nullptr && IsPrintPreviewActive(pFrame))
        return false;
    const bool bFrameSys = (m_nOptions & 0x80) != 0;
    const bool bChildSys = IsMdiMode() && GetActiveMdiChild(nullptr) != nullptr;
    // A system menu belongs to no button, so the current position becomes -1. It is recognised by
    // mode bit 0x02 or by menu tracking without a button.
    const bool bOnSystemMenu = IsSystemMenuTracked() || (g_bMenuTracking && GetMenuTrackingButton() < 0);
    const int nCurrent = bOnSystemMenu ? -1 : GetMenuTrackingButton();
    // A button's menu takes the place of an open system menu.
    auto trackButton = [this](int nIndex) {
        // If this bit stayed set, the next move would still take the system menu for the open one
        // and start again from the end of the ring instead of from this button.
        m_nModeFlags &= BYTE(~0x02);
        return CExtToolControlBar::TrackButtonMenu(nIndex, true, false, true);
    };
    // The first usable button is found by stepping on from the last position, and the last one by
    // stepping back from 0. Both count on the search running round the ends of the bar.
    auto firstButton = [this]() { return GetNextButtonIndex(GetButtonsCount() - 1, true, true); };
    auto lastButton = [this]() { return GetNextButtonIndex(0, false, true); };
    if (nCurrent >= 0) {
        const int nFirst = firstButton(), nLast = lastButton();
        if (bNext && nCurrent == nLast) {
            // Moving on from the last button tries the frame's system menu, then the child's, and
            // moving back from the first tries them in the opposite order. If neither opens,
            // control falls through to the neighbouring button, so the ring closes without them.
            if (bFrameSys && TrackFrameSystemMenu(nullptr, true))
                return true;
            if (bChildSys && TrackChildSystemMenu(nullptr, true))
                return true;
        } else if (!bNext && nCurrent == nFirst) {
            if (bChildSys && TrackChildSystemMenu(nullptr, true))
                return true;
            if (bFrameSys && TrackFrameSystemMenu(nullptr, true))
                return true;
        }
        const int nTarget = GetNextButtonIndex(nCurrent, bNext, true);
        return nTarget >= 0 && trackButton(nTarget);
    }
    if (bNext) {
        // From the frame's system menu the next stop is the child's. m_bChildSysMenuTracked tells
        // the two apart; without it, moving on from the child's menu would open the same menu
        // again.
        if (bChildSys && !m_bChildSysMenuTracked && TrackChildSystemMenu(nullptr, true))
            return true;
        const int nFirst = firstButton();
        return nFirst >= 0 && trackButton(nFirst);
    }
    const int nLast = lastButton();
    return nLast >= 0 && trackButton(nLast);
}

// ---- system menus ------------------------------------------------------------------------------

bool CExtMenuControlBar::TrackFrameSystemMenu(const POINT* pPoint, bool bSelectFirst)
{
    if ((m_nOptions & 0x80) == 0)
        return false;
    CWnd* pOwner = GetMenuOwnerWindow();
    if (pOwner == nullptr)
        return false;
    // The menu belongs to the top-level window at the root, which need not be the bar's owner
    // itself.
    CWnd* pTop = CWnd::FromHandle(::GetAncestor(pOwner->GetSafeHwnd(), GA_ROOT));
    // Both globals are set before the call because TrackSystemMenu reads them at its start to
    // learn whether menu tracking is running, and it clears them again if the menu cannot open.
    g_bMenuTracking = true;
    g_pTrackingMenuTBB = nullptr;
    m_bChildSysMenuTracked = false;
    const bool bResult = TrackSystemMenu(pTop, pPoint, bSelectFirst);
    m_nModeFlags = bResult ? BYTE(m_nModeFlags | 0x02) : BYTE(m_nModeFlags & ~0x02);
    return bResult;
}

// With an MDI document button the child's menu opens as the menu of button 0, so mode bit 0x02 and
// m_bChildSysMenuTracked are not touched and the ring treats it as a button's menu. Otherwise the
// menu opens as a free popup and both are updated.
bool CExtMenuControlBar::TrackChildSystemMenu(const POINT* pPoint, bool bSelectFirst)
{
    if ((m_nState & 0x01) == 0 || !IsMdiMode())
        return false;
    if (GetMdiDocButton() != nullptr) {
        if (HWND hFocus = ::GetFocus())
            ::SendMessageA(hFocus, WM_CANCELMODE, 0, 0);
        return CExtToolControlBar::TrackButtonMenu(0, bSelectFirst, false, true);
    }
    HWND hChild = GetActiveMdiChild(nullptr);
    if (hChild == nullptr)
        return false;
    g_bMenuTracking = true;
    g_pTrackingMenuTBB = nullptr;
    m_bChildSysMenuTracked = true;
    const bool bResult = TrackSystemMenu(CWnd::FromHandle(hChild), pPoint, bSelectFirst);
    m_nModeFlags = bResult ? BYTE(m_nModeFlags | 0x02) : BYTE(m_nModeFlags & ~0x02);
    return bResult;
}

// Builds a popup from the window's own system menu and tracks it. The tracking state is read
// before CancelAllTracking and partly put back for the call, so the popup can tell whether it
// continues a running menu session. When it cannot be filled or shown, the popup is deleted here
// and false is returned; after a successful start it must not be deleted here.
bool CExtMenuControlBar::TrackSystemMenu(CWnd* pWnd, const POINT* pPoint, bool bSelectFirst,
                                         const RECT* pRectExclude, int nAlign, bool bWithCallback)
{
    ExitKeyboardMode(true);
    const bool bWasTracking = g_bMenuTracking;
    CExtBarButton* pTracked = g_pTrackingMenuTBB;
    CancelAllTracking();
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    HWND hWnd = pWnd->GetSafeHwnd();
    // FALSE fetches the menu as the window has it now, including items added by the program. TRUE
    // would reset it to the default menu.
    HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
    if (hSysMenu == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    if (!pPopup->CreatePopupMenu(m_hWnd) || !pPopup->UpdateFromMenu(m_hWnd, hSysMenu, true, true, false)) {
        delete pPopup;
        return false;
    }
    // The popup is created on the bar's window, but its commands concern the window whose system
    // menu this is, so that window is named as their receiver.
    pPopup->SetCmdReceiverToItems(hWnd, true);
    POINT pt = {0, 0};
    const bool bRtl = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    if (pPoint != nullptr) {
        pt = *pPoint;
    } else {
        RECT rcWindow, rcClient;
        ::GetWindowRect(hWnd, &rcWindow);
        ::GetClientRect(hWnd, &rcClient);
        POINT ptClient = {0, 0};
        ::ClientToScreen(hWnd, &ptClient);
        // Without a given point the menu hangs at the top of the client area, inside the sizing
        // frame. With a frame width of 4, a window from 100 to 900 gives x = 104, or 896 in a
        // right-to-left layout. A maximised window gets no offset.
        const int nFrame = ::IsZoomed(hWnd) ? 0 : ::GetSystemMetrics(SM_CXFRAME);
        pt.x = bRtl ? rcWindow.right - nFrame : rcWindow.left + nFrame;
        pt.y = ptClient.y;
    }
    // The caller's alignment wins when it is not negative, and only its low four bits count. A
    // left-to-right call with select-first during running tracking gives 4 + 0x40 + 0x100 +
    // 0x40000800 = 0x40000944, before the callback bit.
    UINT nFlags = nAlign >= 0 ? static_cast<UINT>(nAlign & 0x0F) : (bRtl ? 3u : 4u);
    if (bSelectFirst)
        nFlags |= 0x40;
    if (bWasTracking)
        nFlags |= 0x100;
    g_bMenuTracking = bSelectFirst && bWasTracking;
    g_pTrackingMenuTBB = pTracked;
    CWnd* pTarget = m_pDockSite != nullptr ? static_cast<CWnd*>(GetDockingFrame()) : GetParent();
    // Sent, not posted, and before the popup is shown, so the frame or parent can still change its
    // items. wParam carries the popup and lParam the window whose menu it is.
    if (pTarget != nullptr && g_nMsgPrepareSystemMenu != 0)
        pTarget->SendMessage(g_nMsgPrepareSystemMenu, reinterpret_cast<WPARAM>(pPopup),
                             reinterpret_cast<LPARAM>(pWnd));
    nFlags |= 0x40000800;
    if (bWithCallback)
        nFlags |= 0x20;
    // Without a rectangle to keep clear of, an empty one at the menu's own point is passed.
    RECT rcPoint = {pt.x, pt.y, pt.x, pt.y};
    const bool bOk = pPopup->TrackPopupMenu(nFlags, pt.x, pt.y, pRectExclude != nullptr ? pRectExclude : &rcPoint,
                                            bWithCallback ? static_cast<LPVOID>(this) : nullptr,
                                            nullptr, nullptr, bWithCallback);
    if (!bOk) {
        CancelAllTracking();
        delete pPopup;
        return false;
    }
    // Tracking counts as running from here on, even for a menu opened by mouse, for which the flag
    // was set to false before the call.
    g_bMenuTracking = true;
    return true;
}

// ---- non-client clicks -------------------------------------------------------------------------

bool CExtMenuControlBar::OnFrameNcMouse(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const UINT nHit = static_cast<UINT>(wParam);
    if (nHit != HTSYSMENU && nHit != HTCAPTION)
        return false;
    const bool bCustomizing = IsCustomizeMode();
    CWnd* pOwner = GetMenuOwnerWindow();
    const bool bDockingFrame = pOwner != nullptr && pOwner->GetSafeHwnd() == hWnd;
    // The button-down on the icon is swallowed so that Windows does not open its own system menu;
    // the bar's version opens on button-up. With option bit 0x80 off, the docking frame's click is
    // left to Windows.
    if (nHit == HTSYSMENU && (nMsg == WM_NCLBUTTONDOWN || nMsg == WM_NCRBUTTONDOWN)) {
        if ((m_nOptions & 0x80) == 0 && bDockingFrame)
            return false;
        return true;
    }
    if (bCustomizing)
        return false;
    // The casts to short keep the sign, since screen coordinates are negative on a monitor left of
    // or above the main one: a low word of 0xFFF6 must become -10, not 65526.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (nHit == HTSYSMENU && nMsg == WM_NCLBUTTONUP)
        return TrackFrameSystemMenu(nullptr, false);
    if ((nHit == HTCAPTION && nMsg == WM_NCRBUTTONDOWN) || nMsg == WM_NCRBUTTONUP)
        return TrackFrameSystemMenu(&pt, false);
    return false;
}

// Works like OnFrameNcMouse for an MDI child, with state bit 0x01 deciding who owns the icon
// click. TrackChildSystemMenu tests the same bit, so a button-down is swallowed only if the bar
// may open the menu itself.
bool CExtMenuControlBar::OnChildNcMouse(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const UINT nHit = static_cast<UINT>(wParam);
    if (nHit != HTSYSMENU && nHit != HTCAPTION)
        return false;
    if (nHit == HTSYSMENU && (nMsg == WM_NCLBUTTONDOWN || nMsg == WM_NCRBUTTONDOWN))
        return (m_nState & 0x01) != 0;
    if (IsCustomizeMode())
        return false;
    const bool bMinimized = ::IsIconic(hWnd) != FALSE;
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (nHit == HTSYSMENU && nMsg == WM_NCLBUTTONUP)
        return TrackChildSystemMenu(nullptr, false);
    // On a minimised child, a left click on the caption is consumed on release without a menu, and
    // the right-click branch below leaves its caption out as well.
    if (nHit == HTCAPTION && nMsg == WM_NCLBUTTONUP && bMinimized)
        return true;
    if (((nHit == HTCAPTION && nMsg == WM_NCRBUTTONDOWN) || nMsg == WM_NCRBUTTONUP)
        && !(nHit == HTCAPTION && bMinimized))
        return TrackChildSystemMenu(&pt, false);
    return false;
}
