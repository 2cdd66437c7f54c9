/*
 * Gives an edit control themed colours, a cue banner, a tooltip, the standard edit commands with a
 * context menu, and Alt+keypad character entry, and draws the themed frame round it. WindowProc is
 * the hub: it drops a half-typed Alt entry when something disturbs it, passes keys to
 * HandleKeyMessage and draws the banner after the base edit has painted. Colours reach the control
 * through the reflected colour message. The frame comes from free functions that take a CEdit and
 * a paint manager bridge, to which the derived class passes its own state. An Alt entry is spread
 * over a flag, a value and one global window handle, which have to change together.
 */
#include "CExtEdit.h"

#include "CExtPopupMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtCmdManager.h"
#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"

#include <cstring>
#include <vector>

// The edit in which an Alt+keypad entry is under way, or null. An edit clears it only when it
// holds that edit's own handle, so one edit cannot end the entry of another.
HWND g_hWndAltKeypadEntry = nullptr;

IMPLEMENT_DYNCREATE(CExtEditBase, CEdit)

BEGIN_MESSAGE_MAP(CExtEditBase, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CExtEditBase::CExtNotImplRichEditOleCallBack CExtEditBase::g_NotImplRichEditOleCallBack;

// COLORREF(-1) in the colour fields means that no colour was chosen; CtlColor then takes one from
// the paint manager. Alt+keypad entry and the edit commands are on from the start.
CExtEditBase::CExtEditBase()
    : m_nEditFlags(EDIT_COMMANDS | EDIT_ALT_KEYPAD)
    , m_nAltEntryValue(0)
    , m_clrBackground(COLORREF(-1))
    , m_clrBrush(COLORREF(-1))
    , m_clrText(COLORREF(-1))
    , m_nToolTipFlags(0)
    , m_nTipStyle(6)
{
    EnableToolTips(TRUE);
    // Paired with UninstallFromPaintManager in the destructor; without that the paint manager
    // would be left with a dead object.
    RegisterWithPaintManager(true);
}

CExtEditBase::~CExtEditBase()
{
    UninstallFromPaintManager();
    if (g_hWndAltKeypadEntry != nullptr && g_hWndAltKeypadEntry == m_hWnd)
        g_hWndAltKeypadEntry = nullptr;
    m_brushBackground.DeleteObject();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

// ---- options -------------------------------------------------------------------------------

bool CExtEditBase::IsEnabledLook() const
{
    return ExtIsWindowEffectivelyEnabled(m_hWnd);
}

COLORREF CExtEditBase::GetBkColor() const
{
    return m_clrBackground;
}

COLORREF CExtEditBase::GetTextColor() const
{
    return m_clrText;
}

int CExtEditBase::GetTipMaxWidth(LPCTSTR strText)
{
    (void)strText;
    // The same width serves whatever the text; SetTooltipText passes it on to the tooltip.
    return 250;
}

void CExtEditBase::SetBkColor(COLORREF clr)
{
    // The brush is not rebuilt here. The redraw makes the control ask for its colours again, and
    // CtlColor then notices the difference.
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

void CExtEditBase::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtEditBase::SetCueBanner(LPCTSTR strText)
{
    // Null clears the banner, the same as an empty text.
    m_strCueBanner = strText != nullptr ? strText : "";
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- colours -------------------------------------------------------------------------------

HBRUSH CExtEditBase::CtlColor(CDC* pDC, UINT nCtlColor)
{
    // Disabled and read-only edits ask for their colours as CTLCOLOR_STATIC, so that type has to
    // be accepted too. A null result leaves the colours to the parent.
    if (nCtlColor != CTLCOLOR_MSGBOX && nCtlColor != CTLCOLOR_EDIT && nCtlColor != CTLCOLOR_STATIC)
        return nullptr;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr || pDC == nullptr)
        return nullptr;
    const bool bEnabled = IsEnabledLook();
    COLORREF clrText = GetTextColor();
    if (clrText == COLORREF(-1))
        clrText = bEnabled ? pPM->LookupColor(COLOR_WINDOWTEXT, this)
                           : pPM->LookupColor(CExtPaintManager::CLR_TEXT_DISABLED, this);
    COLORREF clrBack = GetBkColor();
    // A read-only edit gets the face colour even while enabled, but its text turns to the disabled
    // colour only when the edit is really disabled. A colour set by the program overrides both
    // choices.
    if (clrBack == COLORREF(-1))
        clrBack = ((GetStyle() & ES_READONLY) != 0 || !bEnabled)
                      ? pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, this)
                      : pPM->LookupColor(COLOR_WINDOW, this);
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    // The brush is kept between calls and rebuilt only when the colour differs. It stays the
    // property of the edit: the receiver must not delete it, and the handle ends with the next
    // colour change.
    if (clrBack != m_clrBrush || m_brushBackground.GetSafeHandle() == nullptr) {
        m_brushBackground.DeleteObject();
        m_brushBackground.CreateSolidBrush(clrBack);
        m_clrBrush = clrBack;
    }
    return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
}

// ---- cue banner ----------------------------------------------------------------------------

void CExtEditBase::PaintCueBanner(HDC hDC)
{
    // The banner stands in for missing text, so it gives way as soon as the edit holds a character
    // or has the focus.
    if (hDC == nullptr || m_strCueBanner.IsEmpty() || ::GetWindowTextLengthA(m_hWnd) != 0
        || ::GetFocus() == m_hWnd)
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    HFONT hFont = extctl::CreateFontCopy(pPM->m_hFontMenu, 0, 0x01);
    // Saving the DC covers font, colour and background mode at once. It has to be restored before
    // the font copy is deleted, because a font must not be deleted while it is selected into a DC.
    const int nSaved = ::SaveDC(hDC);
    ::SelectObject(hDC, hFont);
    ::SetTextColor(hDC, pPM->LookupColor(COLOR_GRAYTEXT, this));
    ::SetBkMode(hDC, TRANSPARENT);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::InflateRect(&rc, -3, -1);
    extctl::DrawTextAuto(hDC, m_strCueBanner, m_strCueBanner.GetLength(), &rc,
                         DT_VCENTER | DT_END_ELLIPSIS);
    ::RestoreDC(hDC, nSaved);
    ::DeleteObject(hFont);
}

// ---- tooltips --------------------------------------------------------------------------------

CWnd* CExtEditBase::GetSharedTipWnd()
{
    // The program has no shared popup tip window: the edit's tooltip control shows the text.
    return nullptr;
}

void CExtEditBase::ShowSharedTip(CWnd* pTipWnd, const RECT& rc)
{
    (void)pTipWnd;
    (void)rc;
}

void CExtEditBase::ActivateTooltip(bool bActivate)
{
    // The wish is recorded even when there is no tooltip window yet; WindowProc also reads this
    // bit before it shows a shared tip.
    m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
    if (GetSharedTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr
        && m_wndToolTip.SendMessage(TTM_GETTOOLCOUNT) > 0)
        m_wndToolTip.SendMessage(TTM_ACTIVATE, bActivate ? TRUE : FALSE);
}

void CExtEditBase::SetTooltipText(LPCTSTR strText, bool bActivate)
{
    m_strToolTipText = strText != nullptr ? strText : "";
    if (GetSharedTipWnd() != nullptr) {
        m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
        return;
    }
    // Takes down a tip that may still be showing the old text before the new one is set.
    CWnd::CancelToolTips();
    if (extctl::SetToolTipText(m_wndToolTip, this, m_strToolTipText, GetTipMaxWidth(m_strToolTipText)))
        ActivateTooltip(bActivate);
}

BOOL CExtEditBase::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip window is created on the first message that comes by, and it starts inactive so
    // that nothing shows before a text is set. It does not watch the edit by itself, so it depends
    // on every message being relayed here. An open popup menu stops the relay.
    if (!extctl::IsPopupMenuOpen() && GetSharedTipWnd() == nullptr && m_hWnd != nullptr) {
        if (m_wndToolTip.GetSafeHwnd() == nullptr && m_wndToolTip.Create(this))
            m_wndToolTip.SendMessage(TTM_ACTIVATE, FALSE);
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return CEdit::PreTranslateMessage(pMsg);
}

INT_PTR CExtEditBase::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // When the tool bar helper takes the tip, -1 tells the framework that no tool was hit, so it
    // shows no second one.
    if (!extctl::TakeToolBarTip(this, point, pTI))
        return CEdit::OnToolHitTest(point, pTI);
    return -1;
}

// ---- edit commands ---------------------------------------------------------------------------

BOOL CExtEditBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const bool bCommand = nCode == static_cast<int>(CN_COMMAND);
    const bool bUpdate = nCode == static_cast<int>(CN_UPDATE_COMMAND_UI);
    // The id range also contains commands without a case below, such as find or redo; those reach
    // the base class through the default branch.
    if ((m_nEditFlags & EDIT_COMMANDS) == 0 || m_hWnd == nullptr || (!bCommand && !bUpdate)
        || nID < ID_EDIT_CLEAR || nID > ID_EDIT_REDO)
        return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const bool bSelection = nStart != nEnd;
    const bool bReadOnly = (GetStyle() & ES_READONLY) != 0;
    const int nLength = GetWindowTextLength();
    // The switch settles two things for each command: the message that carries it out and whether
    // it makes sense now. An update request uses the second, a command the first.
    UINT nMessage = 0;
    bool bEnable = false;
    switch (nID) {
    case ID_EDIT_UNDO:
        nMessage = EM_UNDO;
        bEnable = CanUndo() && !bReadOnly;
        break;
    case ID_EDIT_CUT:
        nMessage = WM_CUT;
        bEnable = bSelection && !bReadOnly;
        break;
    case ID_EDIT_COPY:
        nMessage = WM_COPY;
        bEnable = bSelection;
        break;
    case ID_EDIT_PASTE:
        nMessage = WM_PASTE;
        bEnable = !bReadOnly
               && (::IsClipboardFormatAvailable(CF_TEXT)
                   || (g_PaintManagerHolder.IsOsFlag1(0x20) && ::IsClipboardFormatAvailable(CF_UNICODETEXT)));
        break;
    case ID_EDIT_CLEAR:
        nMessage = WM_CLEAR;
        bEnable = bSelection && !bReadOnly;
        break;
    case ID_EDIT_SELECT_ALL:
        nMessage = EM_SETSEL;
        // Selecting all is pointless once everything is selected: with 12 characters a selection
        // from 0 to 12 disables it, while 0 to 11 leaves it enabled.
        bEnable = nLength > 0 && !(nStart == 0 && nEnd == nLength);
        break;
    default:
        return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    if (bUpdate) {
        if (CCmdUI* pUI = static_cast<CCmdUI*>(pExtra))
            pUI->Enable(bEnable ? TRUE : FALSE);
        // TRUE ends the routing, so no later command target changes the state just set.
        return TRUE;
    }
    if (nID == ID_EDIT_SELECT_ALL) {
        // EM_SETSEL needs its own arguments, 0 and -1 for the whole text, so it cannot share the
        // plain send below. It does not scroll by itself, hence EM_SCROLLCARET.
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
    } else {
        SendMessage(nMessage);
    }
    return TRUE;
}

void CExtEditBase::OnEditContextMenu(CPoint point, LRESULT& lResult, bool& bHandled)
{
    // Each early return below leaves this false, and WindowProc then lets the base edit show its
    // own menu.
    bHandled = false;
    (void)lResult;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd);
    if (strProfile == nullptr)
        return;
    HWND hWnd = m_hWnd;
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    if (!pPopup->CreatePopupMenu(hWnd)) {
        // Until the menu is created the object belongs to this method; after that it is not
        // deleted here.
        delete pPopup;
        return;
    }
    struct Entry { UINT nID; LPCSTR strFallback; };
    static const Entry s_entries[] = {
        {ID_EDIT_UNDO, "&Undo"},   {0, nullptr},
        {ID_EDIT_CUT, "Cu&t"},     {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"},
        {ID_EDIT_CLEAR, "Cl&ear"}, {0, nullptr},
        {ID_EDIT_SELECT_ALL, "Select &All"},
    };
    for (const Entry& e : s_entries) {
        // An id of 0 marks a separator.
        if (e.nID == 0) {
            pPopup->ItemInsert(0);
            continue;
        }
        // A command is looked up before it is added, so the menu reuses what the profile already
        // holds, including a text given earlier.
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(strProfile, e.nID);
        if (pCmd == nullptr)
            pCmd = g_CmdManager->NewCommand(strProfile, e.nID);
        if (pCmd == nullptr)
            continue;
        if (pCmd->m_sMenuText.IsEmpty()) {
            CString str;
            if (g_ResourceManager->LoadStringDefault(str, e.nID)) {
                str.Replace('\t', ' ');
                str.Remove('\r');
                str.Trim();
                // Command strings hold a long prompt, a line feed and a short name, and the part
                // after the last line feed is taken: "Erase the selection\nErase" gives "Erase".
                // The Trim before this removes a trailing line feed, which would otherwise leave
                // an empty name.
                const int nLineFeed = str.ReverseFind('\n');
                if (nLineFeed >= 0) {
                    str = str.Mid(nLineFeed + 1);
                    str.Trim();
                }
                pCmd->m_sMenuText = str;
            }
        }
        if (pCmd->m_sMenuText.IsEmpty())
            pCmd->m_sMenuText = e.strFallback;
        pCmd->m_dwStateFlags |= EXT_CMD_STATE_BASIC;
        pPopup->ItemInsert(e.nID);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A request from the keyboard carries -1, -1 instead of a position; the menu then opens at the
    // centre of the edit.
    if (!rcClient.PtInRect(point))
        point = rcClient.CenterPoint();
    SetFocus();
    if (pPopup->TrackPopupMenu(0x880, point.x, point.y)) {
        // A command chosen in the menu may have destroyed the edit, so the local handle is tested
        // and no member is used.
        if (::IsWindow(hWnd))
            ::RedrawWindow(hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
        bHandled = true;
    } else {
        // If the menu fails because the window is gone, the message counts as handled; otherwise
        // WindowProc would pass it on to a window that no longer exists.
        bHandled = !::IsWindow(hWnd);
    }
}

// ---- rich edit text --------------------------------------------------------------------------

namespace {

// Appends one piece of the control's text to the CString behind the cookie. The buffer has no
// terminator, so a copy with one is made first. If that copy fails, the exception must not pass
// through the control: the callback returns with a count of 0, meaning that nothing was taken.
DWORD CALLBACK StreamOutCallback(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG nBytes, LONG* pnDone)
{
    CString* pText = reinterpret_cast<CString*>(dwCookie);
    *pnDone = 0;
    if (nBytes <= 0)
        return 0;
    std::vector<char> chunk;
    try {
        chunk.assign(pBuffer, pBuffer + nBytes);
        chunk.push_back('\0');
    } catch (...) {
        return 0;
    }
    *pText += chunk.data();
    *pnDone = nBytes;
    return 0;
}

// Hands out the text in pieces and shortens the CString by each one until a count of 0 ends the
// stream. With 10000 characters and a 4096 byte buffer the calls deliver 4096, 4096, 1808 and then
// 0.
DWORD CALLBACK StreamInCallback(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG nBytes, LONG* pnDone)
{
    CString* pText = reinterpret_cast<CString*>(dwCookie);
    const int nLength = pText->GetLength();
    const int nCopy = nLength < nBytes ? nLength : static_cast<int>(nBytes);
    if (nCopy > 0)
        std::memcpy(pBuffer, static_cast<LPCSTR>(*pText), static_cast<size_t>(nCopy));
    *pnDone = nCopy;
    if (nCopy < nLength)
        *pText = pText->Mid(nCopy);
    else
        pText->Empty();
    return 0;
}

} // namespace

CString CExtEditBase::GetRichText() const
{
    CString strText;
    if (m_hWnd == nullptr)
        return strText;
    // The cookie points at a local string, which works because EM_STREAMOUT returns only after its
    // last callback. SF_TEXT asks for plain text without formatting.
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&strText);
    es.pfnCallback = &StreamOutCallback;
    ::SendMessageA(m_hWnd, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&es));
    return strText;
}

void CExtEditBase::SetRichText(LPCTSTR strText)
{
    if (m_hWnd == nullptr)
        return;
    // The callback uses up the string it reads from, so it gets a copy. Null streams in an empty
    // text and so clears the control.
    CString strRest = strText != nullptr ? strText : "";
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&strRest);
    es.pfnCallback = &StreamInCallback;
    ::SendMessageA(m_hWnd, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es));
}

// ---- keys ------------------------------------------------------------------------------------

void CExtEditBase::ResetAltEntry()
{
    // Flag, handle and value go together; a flag left set would turn later digits into part of a
    // stale entry.
    m_nEditFlags &= ~EDIT_ALT_ENTERING;
    if (g_hWndAltKeypadEntry != nullptr && g_hWndAltKeypadEntry == m_hWnd)
        g_hWndAltKeypadEntry = nullptr;
    m_nAltEntryValue = 0;
}

namespace {

// The digit a key stands for in an Alt+keypad entry, -1 for other keys.
int KeypadDigit(WPARAM vk)
{
    // With Num Lock off the keypad sends navigation codes, so 7 arrives as VK_HOME and 5 as
    // VK_CLEAR. The separate cursor keys share most of these codes; the caller tells them apart by
    // the extended bit.
    switch (vk) {
    case VK_INSERT: return 0;
    case VK_END: return 1;
    case VK_DOWN: return 2;
    case VK_NEXT: return 3;
    case VK_LEFT: return 4;
    case VK_CLEAR: return 5;
    case VK_RIGHT: return 6;
    case VK_HOME: return 7;
    case VK_UP: return 8;
    case VK_PRIOR: return 9;
    default: break;
    }
    if (vk >= '0' && vk <= '9')
        return static_cast<int>(vk - '0');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<int>(vk - VK_NUMPAD0);
    return -1;
}

} // namespace

// Returns true when the key is dealt with and lResult is the answer, false when the base edit
// should still get it. Clipboard shortcuts come first and apply only without Alt; what remains
// concerns the Alt entry, which starts when Alt goes down, collects digits and is turned into a
// character when Alt comes up.
bool CExtEditBase::HandleKeyMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    const bool bAlt = ::GetAsyncKeyState(VK_MENU) < 0;
    const bool bCtrl = ::GetAsyncKeyState(VK_CONTROL) < 0;
    const bool bShift = ::GetAsyncKeyState(VK_SHIFT) < 0;
    const bool bReadOnly = (GetStyle() & ES_READONLY) != 0;
    const bool bKeyDown = message == WM_KEYDOWN;
    if (!bAlt) {
        if ((bCtrl && !bShift && wParam == 'C') || (bCtrl && !bShift && wParam == VK_INSERT)) {
            // Only the press acts, but the release is taken as well, so the base edit does not see
            // half a shortcut.
            if (bKeyDown)
                SendMessage(WM_COPY);
            lResult = 0;
            return true;
        }
        if ((bCtrl && !bShift && wParam == 'V') || (bShift && !bCtrl && wParam == VK_INSERT)) {
            lResult = 0;
            // The press goes to the base edit. A read-only edit swallows the key instead.
            if (bKeyDown && !bReadOnly)
                lResult = CEdit::WindowProc(message, wParam, lParam);
            return true;
        }
        if ((bCtrl && !bShift && wParam == 'X') || (bShift && !bCtrl && wParam == VK_DELETE)) {
            // A read-only edit copies instead of cutting.
            if (bKeyDown)
                SendMessage(bReadOnly ? WM_COPY : WM_CUT);
            lResult = 0;
            return true;
        }
        // Plain Insert goes to the base edit ahead of the keypad code, where VK_INSERT stands for
        // the digit 0.
        if (!bCtrl && !bShift && wParam == VK_INSERT) {
            lResult = CEdit::WindowProc(message, wParam, lParam);
            return true;
        }
    }
    if ((m_nEditFlags & EDIT_ALT_KEYPAD) == 0) {
        ResetAltEntry();
        return false;
    }
    // Keys pressed while Alt is held arrive as WM_SYSKEYDOWN, so both messages count as a press.
    const bool bDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool bExtended = (lParam & (1 << 24)) != 0;
    if (wParam == VK_MENU) {
        if (bDown) {
            if (bReadOnly) {
                ResetAltEntry();
                return false;
            }
            m_nEditFlags |= EDIT_ALT_ENTERING;
            g_hWndAltKeypadEntry = m_hWnd;
            m_nAltEntryValue = 0;
            lResult = 0;
            return true;
        }
        if ((m_nEditFlags & EDIT_ALT_ENTERING) == 0)
            return false;
        // The value is read out first because ResetAltEntry sets it to 0. The reset also comes
        // before any character is sent, so the edit is no longer in entry mode when its own
        // messages arrive.
        const int nValue = m_nAltEntryValue;
        ResetAltEntry();
        // Tapping Alt without digits leaves 0 and enters nothing, though the key is still answered
        // here.
        if (nValue > 0) {
            // The value is one UTF-16 code unit; a double-byte code page gives two bytes, and
            // the edit gets every byte of the character.
            const WCHAR wch = static_cast<WCHAR>(nValue & 0xFFFF);
            char szBytes[8] = {};
            // Example: Alt with 8364 gives U+20AC, which code page 1252 turns into the single byte
            // 0x80.
            const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, &wch, 1, szBytes,
                                                     sizeof(szBytes), nullptr, nullptr);
            HWND hWnd = m_hWnd;
            MSG msg;
            // The system makes its own WM_CHAR from the same digits. Waiting ones are removed
            // first, or the character would be entered twice.
            while (::PeekMessageA(&msg, hWnd, WM_CHAR, WM_CHAR, PM_REMOVE)) {
            }
            // The cast to BYTE stops sign extension, which would turn 0x80 into a huge character
            // code. The handle is tested each time because one character may lead to the window
            // being destroyed.
            for (int i = 0; i < nBytes && ::IsWindow(hWnd); ++i)
                ::SendMessageA(hWnd, WM_CHAR, static_cast<BYTE>(szBytes[i]), 1);
        }
        lResult = 0;
        return true;
    }
    const int nDigit = KeypadDigit(wParam);
    if (nDigit >= 0) {
        if ((m_nEditFlags & EDIT_ALT_ENTERING) == 0)
            return false;
        // Alt is no longer down for this message, so its release went elsewhere; the entry is
        // dropped and the digit treated as a normal key.
        if (::GetKeyState(VK_MENU) >= 0) {
            ResetAltEntry();
            return false;
        }
        // Releases and the separate cursor keys add no digit, but they are still swallowed while
        // the entry runs.
        if (bDown && !bExtended) {
            // Only the low 16 bits make the character: a long entry keeps those and stays
            // positive instead of running over the int.
            int nValue = m_nAltEntryValue * 10 + nDigit;
            // Example: 99999 is kept as it is; one more 9 gives 999999, whose low 16 bits are
            // 16959, and 82495 is stored. The added 0x10000 does not change the character and
            // keeps the value above 0 even if the low bits are all zero.
            if (nValue >= 0x20000)
                nValue = 0x10000 | (nValue & 0xFFFF);
            m_nAltEntryValue = nValue;
        }
        lResult = 0;
        return true;
    }
    // Any other key ends the entry.
    ResetAltEntry();
    return false;
}

LRESULT CExtEditBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_SHOWWINDOW:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_DISPLAYCHANGE:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_UNDO:
    case WM_PASTE:
    case EM_REDO:
        // These messages move the focus, the window, the selection or the text while digits may be
        // pending, so the entry no longer fits the place where it began. They still go on to the
        // base edit.
        ResetAltEntry();
        break;
    case WM_STYLECHANGED:
        // The style has already changed when this message arrives, so GetStyle gives the new one.
        // A read-only edit must not finish an entry begun while it was writable.
        if ((GetStyle() & ES_READONLY) != 0)
            ResetAltEntry();
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        // A read-only edit swallows typed characters, but those typed with Ctrl held still reach
        // the base edit.
        if ((GetStyle() & ES_READONLY) != 0 && ::GetKeyState(VK_CONTROL) >= 0)
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        LRESULT lResult = 0;
        if (HandleKeyMessage(message, wParam, lParam, lResult))
            return lResult;
        break;
    }
    case WM_NOTIFY:
        // Raises the tooltip above other windows as it is about to show, without activating it, so
        // the focus stays where it is.
        if (GetSharedTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr && lParam != 0) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
                ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
        break;
    case WM_PAINT: {
        HWND hWnd = m_hWnd;
        // The base edit paints first and validates the window; the banner is then laid over the
        // result in a DC of its own. Drawn earlier, it would be painted over.
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && !m_strCueBanner.IsEmpty()) {
            HDC hDC = ::GetDC(hWnd);
            PaintCueBanner(hDC);
            ::ReleaseDC(hWnd, hDC);
        }
        return r;
    }
    case WM_PRINTCLIENT: {
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        // Printing supplies its own DC in wParam, so the banner goes there rather than to the
        // screen.
        if ((lParam & PRF_CLIENT) != 0)
            PaintCueBanner(reinterpret_cast<HDC>(wParam));
        return r;
    }
    case WM_CONTEXTMENU:
        if ((m_nEditFlags & EDIT_COMMANDS) != 0) {
            LRESULT lResult = 0;
            bool bHandled = false;
            // The coordinates are signed: monitors left of or above the main one have negative
            // positions, and a keyboard request sends -1, -1.
            OnEditContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))),
                              lResult, bHandled);
            if (bHandled)
                return 0;
        }
        break;
    case WM_MOUSEMOVE: {
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        // This path serves a shared tip window only; the edit's own tooltip gets its mouse
        // messages in PreTranslateMessage.
        if (m_nTipStyle != 0 && (m_nToolTipFlags & 0x01) != 0 && !m_strToolTipText.IsEmpty()
            && !extctl::IsPopupMenuOpen()) {
            if (CWnd* pTip = GetSharedTipWnd()) {
                RECT rc;
                GetWindowRect(&rc);
                ShowSharedTip(pTip, rc);
            }
        }
        return r;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---- the OLE callback ------------------------------------------------------------------------

STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_INVALIDARG;
    // The pointer is handed out without counting: the shared object is a static member, and AddRef
    // and Release report a constant 1 and never delete it.
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IRichEditOleCallback)) {
        *ppvObject = static_cast<IRichEditOleCallback*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP_(ULONG) CExtEditBase::CExtNotImplRichEditOleCallBack::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CExtEditBase::CExtNotImplRichEditOleCallBack::Release() { return 1; }
// No storage is supplied, so the rich edit has nowhere to keep an embedded object.
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::GetNewStorage(LPSTORAGE*) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::ShowContainerUI(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::DeleteObject(LPOLEOBJECT) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) { return E_NOTIMPL; }
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::GetDragDropEffect(BOOL, DWORD, LPDWORD pdwEffect)
{
    // Unlike the other callbacks this one succeeds, so that the answer "no effect" counts and
    // drops are refused.
    if (pdwEffect != nullptr)
        *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
}
STDMETHODIMP CExtEditBase::CExtNotImplRichEditOleCallBack::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) { return E_NOTIMPL; }

// ---- frame painters --------------------------------------------------------------------------

void PaintEditFrameRect(bool bEnabledLook, bool bHover, CEdit* pEdit, CExtPmBridge* pBridge,
                        const RECT& rc, CDC* pDC)
{
    HWND hWnd = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || pBridge == nullptr)
        return;
    CExtPaintManager* pPM = pBridge->BridgePaintManager();
    if (pPM == nullptr)
        return;
    HDC hOwnDC = nullptr;
    // Without a DC from the caller the window's own is fetched, and rc is then in window
    // coordinates. Only that DC is released at the end; one passed in remains the caller's.
    if (pDC == nullptr) {
        hOwnDC = ::GetWindowDC(hWnd);
        if (hOwnDC == nullptr)
            return;
        pDC = CDC::FromHandle(hOwnDC);
    }
    // While a popup menu is open the frame is drawn without the focus look, even if the edit holds
    // the focus.
    const bool bFocus = ::GetFocus() == hWnd && !extctl::IsPopupMenuOpen();
    const bool bReadOnly = (::GetWindowLongA(hWnd, GWL_STYLE) & ES_READONLY) != 0;
    PAINTCONTROLFRAMEDATA frame(pEdit, rc, bHover, false, bEnabledLook, bFocus, bReadOnly);
    pPM->PaintControlFrame(*pDC, frame);
    if (hOwnDC != nullptr)
        ::ReleaseDC(hWnd, hOwnDC);
}

namespace {

// The up-down control attached to the edit on its right or left side, or null.
HWND AttachedUpDown(HWND hEdit, bool& bRight)
{
    // Only the next sibling in the z-order is examined, so an up-down control has to follow its
    // edit directly to be found.
    HWND hNext = ::GetWindow(hEdit, GW_HWNDNEXT);
    if (hNext == nullptr)
        return nullptr;
    char szClass[32] = "";
    ::GetClassNameA(hNext, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, "msctls_updown32") != 0)
        return nullptr;
    const LONG lStyle = ::GetWindowLongA(hNext, GWL_STYLE);
    if ((lStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0)
        return nullptr;
    // An auto-buddy control takes the window before it in the z-order, so its position is proof
    // enough; others are asked for their buddy. bRight is written only once everything has
    // matched.
    if ((lStyle & UDS_AUTOBUDDY) == 0
        && reinterpret_cast<HWND>(::SendMessageA(hNext, UDM_GETBUDDY, 0, 0)) != hEdit)
        return nullptr;
    bRight = (lStyle & UDS_ALIGNRIGHT) != 0;
    return hNext;
}

} // namespace

// Draws everything between the window edge and the client area: the box between two scroll bars,
// the scroll bars themselves, then the frame. If an up-down control is attached, the frame is
// stretched to take it in and the missing part is drawn in that control's own DC.
void PaintEditNcFrame(bool bEnabledLook, bool bHover, CEdit* pEdit, CExtPmBridge* pBridge, CDC& dc)
{
    HWND hWnd = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    HDC hDC = dc.GetSafeHdc();
    if (hWnd == nullptr || hDC == nullptr || pBridge == nullptr)
        return;
    RECT rcWindow, rcClient;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // Equal rectangles mean that there is no non-client area to paint.
    if (::EqualRect(&rcWindow, &rcClient))
        return;
    // Window coordinates.
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    RECT rcFrame = {0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top};
    CExtPaintManager* pPM = pBridge->BridgePaintManager();
    const LONG lStyle = ::GetWindowLongA(hWnd, GWL_STYLE);
    const bool bVScroll = (lStyle & WS_VSCROLL) != 0, bHScroll = (lStyle & WS_HSCROLL) != 0;
    const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL), cyScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    if (bVScroll && bHScroll && pPM != nullptr) {
        // The small square where both scroll bars meet belongs to neither, so it is filled here.
        const RECT rcBox = {rcClient.right, rcClient.bottom, rcClient.right + cxScroll, rcClient.bottom + cyScroll};
        extpaint::FillSolid(hDC, rcBox, pPM->LookupColor(COLOR_WINDOW, pEdit));
    }
    RECT rcExclude = rcClient;
    if (bVScroll)
        rcExclude.right += cxScroll;
    if (bHScroll)
        rcExclude.bottom += cyScroll;
    bool bRight = true;
    HWND hUpDown = AttachedUpDown(hWnd, bRight);
    int cxUpDown = 0;
    if (hUpDown != nullptr) {
        RECT rcUpDown;
        ::GetClientRect(hUpDown, &rcUpDown);
        cxUpDown = rcUpDown.right - rcUpDown.left;
        // The frame is made wider than the edit, so its edge towards the up-down control falls
        // outside the window and is clipped away. An edit 100 wide with a 16 wide control on the
        // right gets a frame from 0 to 116.
        if (bRight) {
            rcFrame.right += cxUpDown;
            rcExclude.right += cxUpDown;
        } else {
            rcFrame.left -= cxUpDown;
            rcExclude.left -= cxUpDown;
        }
    }
    const int nSaved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, rcExclude.left, rcExclude.top, rcExclude.right, rcExclude.bottom);
    // The default painting draws the scroll bars but also the system border, so it has to run
    // before the themed frame that covers that border.
    if (bVScroll || bHScroll)
        ::DefWindowProcA(hWnd, WM_NCPAINT, 1, 0);
    PaintEditFrameRect(bEnabledLook, bHover, pEdit, pBridge, rcFrame, &dc);
    ::RestoreDC(hDC, nSaved);
    if (hUpDown == nullptr || pPM == nullptr)
        return;
    // One frame round edit and up-down: the up-down's share is drawn in its own window DC.
    const bool bReadOnly = (lStyle & ES_READONLY) != 0;
    // The choice follows the default background in CtlColor, so edit and up-down control look like
    // one field.
    const COLORREF clrFill = (bReadOnly || !::IsWindowEnabled(hWnd))
                                 ? pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, pEdit)
                                 : pPM->LookupColor(COLOR_WINDOW, pEdit);
    HDC hUpDownDC = ::GetWindowDC(hUpDown);
    if (hUpDownDC == nullptr)
        return;
    RECT rcUpWindow, rcUpClient;
    ::GetWindowRect(hUpDown, &rcUpWindow);
    ::GetClientRect(hUpDown, &rcUpClient);
    ::MapWindowPoints(hUpDown, nullptr, reinterpret_cast<POINT*>(&rcUpClient), 2);
    ::OffsetRect(&rcUpClient, -rcUpWindow.left, -rcUpWindow.top);
    if ((::GetWindowLongA(hUpDown, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        ::OffsetRect(&rcUpClient, -3, 0);
    ::ExcludeClipRect(hUpDownDC, rcUpClient.left, rcUpClient.top, rcUpClient.right, rcUpClient.bottom);
    RECT rcUp = {0, 0, rcUpWindow.right - rcUpWindow.left, rcUpWindow.bottom - rcUpWindow.top};
    extpaint::FillSolid(hUpDownDC, rcUp, clrFill);
    // The counterpart of the widening above: with a client width of 96 and an 18 wide control on
    // the right, the rectangle runs from -96 to 18. The side towards the edit lies outside this
    // window, and only the outer edge and its top and bottom show.
    const int cxEdit = rcClient.right - rcClient.left;
    if (bRight)
        rcUp.left -= cxEdit;
    else
        rcUp.right += cxEdit;
    PaintEditFrameRect(bEnabledLook, bHover, pEdit, pBridge, rcUp, CDC::FromHandle(hUpDownDC));
    ::ReleaseDC(hUpDown, hUpDownDC);
}

// Draws the parts of the edit that lFlags asks for, the frame and the child windows, into a memory
// surface on top of dc. The client area of the edit itself is not drawn here.
void PrintEditWithFrame(bool bEnabledLook, bool bHover, UINT nMessage, LPARAM lFlags,
                        CEdit* pEdit, CExtPmBridge* pBridge, CDC& dc)
{
    HWND hWnd = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
    CExtMemoryDC dcMem(&dc, &rcWindow, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
    if ((lFlags & PRF_NONCLIENT) != 0)
        PaintEditNcFrame(bEnabledLook, bHover, pEdit, pBridge, dcMem);
    if ((lFlags & PRF_CHILDREN) != 0)
        PrintChildWindowsTo(hWnd, nMessage, dcMem.GetSafeHdc(), static_cast<DWORD>(lFlags), true);
}

// ---- CExtEdit --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtEdit, CExtEditBase)

CExtEdit::CExtEdit() = default;

void CExtEdit::PaintEditFrame(CDC& dc)
{
    // The edit is passed twice, once as the control and once as the bridge to its paint manager.
    PaintEditNcFrame(IsEnabledLook(), IsHovered(), this, this, dc);
}

void CExtEdit::RedrawEditFrame()
{
    // RDW_FRAME is what brings the non-client area into the redraw; without it a change of hover
    // or focus would leave the old frame standing.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

// The leading :: in the call selects the free function; the plain name would find this method
// instead.
void CExtEdit::PaintEditFrameRect(const RECT& rc, CDC* pDC)
{
    ::PaintEditFrameRect(IsEnabledLook(), IsHovered(), this, this, rc, pDC);
}
