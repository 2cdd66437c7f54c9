/*
 * Routes an edit window's typing, key, focus, cut, clear and paste messages to a pluggable
 * behaviour object, which can fall back on the window's own handling, and implements one such
 * behaviour driven by a mask. Text set from outside or pasted by default is let in first, then
 * read back, reduced to its valid form and written again if it differs. Rich-edit windows also get
 * one protected base format, applied under a flag that keeps a format pass from starting inside
 * another. The mask behaviour splits the shown text into mask literals and a value, edits the
 * value at the selection and merges it back. Cut and clear both end in a Delete key-down, so that
 * removal passes through the behaviour.
 */
#include "CExtEditWithBehavior.h"

#include <framework/archive.h>

#include <mbctype.h>
#include <mbstring.h>
#include <cstring>
#include <cstdlib>

// ---- the behaviour base --------------------------------------------------------------------

CExtEditWithBehavior::CBehaviorBase::CBehaviorBase(CExtEditWithBehavior* pEdit)
    : m_pEditWithBehaviorWnd(pEdit)
    , m_dwBehaviorOptions(0)
{
}

CExtEditWithBehavior::CBehaviorBase::~CBehaviorBase() = default;

// Gives null both for a behaviour without an edit and for an edit whose window does not exist, so
// callers cover the two cases with one test.
HWND CExtEditWithBehavior::CBehaviorBase::EditHwnd() const
{
    return m_pEditWithBehaviorWnd != nullptr ? m_pEditWithBehaviorWnd->GetSafeHwnd() : nullptr;
}

// The style is read from the window at each call, so a later switch to read-only takes effect at
// once. Without a window the answer is false, so callers that need a window must test for it
// separately.
bool CExtEditWithBehavior::CBehaviorBase::IsEditReadOnly() const
{
    HWND hWnd = EditHwnd();
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & ES_READONLY) != 0;
}

// The positions are fetched through pointers because the packed return value of EM_GETSEL has only
// 16 bits for each. Without a window both are 0.
void CExtEditWithBehavior::CBehaviorBase::GetEditSel(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
    HWND hWnd = EditHwnd();
    if (hWnd == nullptr)
        return;
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStart = static_cast<int>(dwStart);
    nEnd = static_cast<int>(dwEnd);
}

void CExtEditWithBehavior::CBehaviorBase::SetEditSel(int nStart, int nEnd, bool bScroll)
{
    HWND hWnd = EditHwnd();
    if (hWnd == nullptr)
        return;
    ::SendMessageA(hWnd, EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
    if (bScroll)
        ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
}

void CExtEditWithBehavior::CBehaviorBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    DefaultProcessing();
}

void CExtEditWithBehavior::CBehaviorBase::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    if (EditHwnd() != nullptr)
        DefaultProcessing();
}

// The default paste for behaviours that do not bring their own: the window pastes as it likes and
// the whole text is filtered afterwards.
LRESULT CExtEditWithBehavior::CBehaviorBase::OnPaste(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (EditHwnd() == nullptr || IsEditReadOnly())
        return 0;
    return m_pEditWithBehaviorWnd->NormalizingPaste();
}

// Passes the message now being handled, with its original parameters, to the window's previous
// procedure. It therefore makes sense only while a message handler is running.
LRESULT CExtEditWithBehavior::CBehaviorBase::DefaultProcessing()
{
    if (EditHwnd() == nullptr)
        return 0;
    return m_pEditWithBehaviorWnd->Default();
}

void CExtEditWithBehavior::CBehaviorBase::UpdateEditText()
{
    if (EditHwnd() != nullptr)
        m_pEditWithBehaviorWnd->NormalizeText();
}

bool CExtEditWithBehavior::CBehaviorBase::IsCharAcceptable(TCHAR ch)
{
    if (EditHwnd() == nullptr)
        return true;
    return m_pEditWithBehaviorWnd->IsCharAcceptable(ch);
}

// Removal is applied before adding, so a bit named in both ends up set: options 0x30 with dwAdd
// 0x10 and dwRemove 0x30 give 0x10. The text is normalised after a change because the options can
// decide what counts as valid.
bool CExtEditWithBehavior::CBehaviorBase::ModifyOptions(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwNew = dwAdd | (m_dwBehaviorOptions & ~dwRemove);
    if (dwNew == m_dwBehaviorOptions)
        return false;
    m_dwBehaviorOptions = dwNew;
    UpdateEditText();
    return true;
}

void CExtEditWithBehavior::CBehaviorBase::DefaultThenUpdateRichFormat()
{
    if (EditHwnd() == nullptr)
        return;
    DefaultProcessing();
    // The default handling can notify the parent, and a handler there may destroy the window, so
    // the handle is tested a second time.
    if (EditHwnd() != nullptr)
        m_pEditWithBehaviorWnd->UpdateRichFormat();
}

// ---- the edit --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtEditWithBehavior, CExtEdit)

BEGIN_MESSAGE_MAP(CExtEditWithBehavior, CExtEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_CUT, &CExtEditWithBehavior::OnCutMessage)
    ON_MESSAGE(WM_PASTE, &CExtEditWithBehavior::OnPasteMessage)
    ON_MESSAGE(WM_CLEAR, &CExtEditWithBehavior::OnClearMessage)
    ON_MESSAGE(WM_SETTEXT, &CExtEditWithBehavior::OnSetTextMessage)
    ON_NOTIFY_REFLECT_EX(EN_PROTECTED, &CExtEditWithBehavior::OnProtectedNotify)
END_MESSAGE_MAP()

CExtEditWithBehavior::CExtEditWithBehavior()
    : m_clrRichTextNormal(COLORREF(-1))
    , m_clrRichTextReadOnly(COLORREF(-1))
    , m_clrRichTextDisabled(COLORREF(-1))
    , m_clrRichBackNormal(COLORREF(-1))
    , m_clrRichBackReadOnly(COLORREF(-1))
    , m_clrRichBackDisabled(COLORREF(-1))
    , m_nBehaviorFlags(0)
{
}

// These colours are the second choice: BuildRichCharFormat asks GetTextColor first, then takes the
// entry for the window's state, and falls back on a system colour where that entry is -1.
void CExtEditWithBehavior::SetRichTextColors(COLORREF clrNormal, COLORREF clrReadOnly, COLORREF clrDisabled)
{
    m_clrRichTextNormal = clrNormal;
    m_clrRichTextReadOnly = clrReadOnly;
    m_clrRichTextDisabled = clrDisabled;
    UpdateRichFormat();
}

// Follows the same order of choice as the text colours, with GetBkColor in front. The last
// fallback is the button face for read-only or disabled and the window colour otherwise.
void CExtEditWithBehavior::SetRichBkColors(COLORREF clrNormal, COLORREF clrReadOnly, COLORREF clrDisabled)
{
    m_clrRichBackNormal = clrNormal;
    m_clrRichBackReadOnly = clrReadOnly;
    m_clrRichBackDisabled = clrDisabled;
    UpdateRichFormat();
}

// A null text counts as empty. In plain mode the write arrives at OnSetTextMessage, which
// normalises it, so the text found in the window afterwards can differ from the one passed in.
void CExtEditWithBehavior::SetEditText(LPCTSTR strText)
{
    if (m_hWnd == nullptr)
        return;
    if (strText == nullptr)
        strText = "";
    if (IsRichMode()) {
        SetRichText(strText);
        UpdateRichFormat();
    } else {
        ::SetWindowTextA(m_hWnd, strText);
    }
}

CString CExtEditWithBehavior::GetEditText() const
{
    CString str;
    if (m_hWnd == nullptr)
        return str;
    if (IsRichMode())
        return GetRichText();
    GetWindowText(str);
    return str;
}

CString CExtEditWithBehavior::GetTrimmedEditText() const
{
    CString str = GetEditText();
    str.Trim();
    return str;
}

// Nothing is coloured at this level. An override puts its colouring between BeginRichFormat and
// EndRichFormat, as the masked edit does.
void CExtEditWithBehavior::UpdateRichFormat()
{
}

// The base format marks the text as protected, so a rich edit asks here before changing it, and
// the answer 0 permits the change. EM_SETCHARFORMAT is left out because the format pass itself
// sends it, and a refresh would answer its own message.
LRESULT CExtEditWithBehavior::OnProtectedChange(const ENPROTECTED* pNotify)
{
    if (pNotify == nullptr || pNotify->msg != EM_SETCHARFORMAT)
        UpdateRichFormat();
    return 0;
}

// Has none of the window and null checks of SetEditText, so the caller must have made sure that
// the window exists.
void CExtEditWithBehavior::ReplaceWholeText(LPCTSTR strText)
{
    if (IsRichMode()) {
        SetRichText(strText);
        UpdateRichFormat();
    } else {
        ::SetWindowTextA(m_hWnd, strText);
    }
}

// Writing only on a difference leaves the caret alone and sends no change notification when the
// text is already valid.
void CExtEditWithBehavior::NormalizeText()
{
    if (m_hWnd == nullptr)
        return;
    CString strValid;
    GetValidText(strValid);
    if (strValid != GetEditText())
        ReplaceWholeText(strValid);
}

// The parameter serves as output: both the mask behaviour and the fallback read the window's text
// themselves.
void CExtEditWithBehavior::GetValidText(CString& strText)
{
    if (CBehaviorBase* pBehavior = GetBehavior())
        pBehavior->GetValidText(strText, false);
    else
        strText = GetEditText();
}

// Lets a derived edit refuse a character. At a rule position the mask behaviour asks only after
// its own rule has accepted the character.
bool CExtEditWithBehavior::IsCharAcceptable(TCHAR ch)
{
    (void)ch;
    return true;
}

// ---- rich-edit mode --------------------------------------------------------------------------

void CExtEditWithBehavior::BuildRichCharFormat(CHARFORMATA& cf, COLORREF& clrText, COLORREF& clrBack) const
{
    std::memset(&cf, 0, sizeof(cf));
    cf.cbSize = sizeof(cf);
    // Bold, italic, underline and strikeout are named in the mask but not in the effects, which
    // switches them off wherever the format is applied.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_CHARSET
              | CFM_FACE | CFM_COLOR | CFM_SIZE;
    // Protection is what makes the control send EN_PROTECTED before a change, the notification
    // that OnProtectedNotify answers.
    cf.dwEffects = CFE_PROTECTED;
    cf.bCharSet = DEFAULT_CHARSET;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // The font is searched in three steps: the window's own, then the parent's, then the menu font
    // of the paint manager.
    if (hFont == nullptr) {
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr)
            hFont = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0));
    }
    if (hFont == nullptr) {
        CExtPaintManager* pPM = const_cast<CExtEditWithBehavior*>(this)->BridgePaintManager();
        if (pPM != nullptr)
            hFont = pPM->m_hFontMenu;
    }
    LOGFONTA lf = {};
    if (hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0) {
        lf.lfFaceName[31] = '\0';
        ::lstrcpynA(cf.szFaceName, lf.lfFaceName, 32);
        HDC hScreen = ::GetDC(nullptr);
        const int nLogPixels = hScreen != nullptr ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
        if (hScreen != nullptr)
            ::ReleaseDC(nullptr, hScreen);
        // The height is wanted in twips, 1440 to the inch. At 96 pixels per inch a font height of
        // -12 gives 12 * 1440 / 96 = 180 twips, which is 9 points; the sign only tells how the
        // height is measured.
        cf.yHeight = std::abs(lf.lfHeight) * 1440 / (nLogPixels > 0 ? nLogPixels : 96);
    }
    const LONG lStyle = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    const bool bEnabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    const bool bReadOnly = (lStyle & ES_READONLY) != 0;
    clrText = GetTextColor();
    if (clrText == COLORREF(-1)) {
        // Disabled is tested before read-only, so a window that is both gets the disabled colour.
        clrText = !bEnabled ? m_clrRichTextDisabled : bReadOnly ? m_clrRichTextReadOnly : m_clrRichTextNormal;
        if (clrText == COLORREF(-1))
            clrText = ::GetSysColor(!bEnabled ? COLOR_GRAYTEXT : bReadOnly ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    }
    cf.crTextColor = clrText;
    clrBack = GetBkColor();
    if (clrBack == COLORREF(-1)) {
        clrBack = !bEnabled ? m_clrRichBackDisabled : bReadOnly ? m_clrRichBackReadOnly : m_clrRichBackNormal;
        if (clrBack == COLORREF(-1))
            clrBack = ::GetSysColor((bReadOnly || !bEnabled) ? COLOR_BTNFACE : COLOR_WINDOW);
    }
}

// The pair 0 and -1 selects the whole text. The message belongs to rich edits, so this is for rich
// mode.
void CExtEditWithBehavior::SetSelectionRange(int nStart, int nEnd)
{
    CHARRANGE cr = {nStart, nEnd};
    ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

// The mask names the colour alone, so face, size and protection from the base format stay as they
// are.
void CExtEditWithBehavior::SetSelectionTextColor(COLORREF clr)
{
    CHARFORMATA cf = {};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = clr;
    ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

// Leaves the whole text selected and the selection hidden. The caller has to save the selection
// beforehand and restore and show it afterwards, as EndRichFormat and PreSubclassWindow do.
void CExtEditWithBehavior::ApplyRichBaseFormat()
{
    CHARFORMATA cf;
    COLORREF clrText = 0, clrBack = 0;
    BuildRichCharFormat(cf, clrText, clrBack);
    ::SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(clrBack));
    ::SendMessageA(m_hWnd, EM_HIDESELECTION, 1, 0);
    // The format goes out twice: as the default, which also covers an empty text, and for the
    // selection, which covers the characters already there.
    SetSelectionRange(0, -1);
    ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    SetSelectionTextColor(clrText);
}

// True means that a pass is open and must be closed with EndRichFormat, otherwise the flag stays
// set and later passes are refused. False comes back for a plain edit, a missing window or a pass
// already running; the caller then does nothing.
bool CExtEditWithBehavior::BeginRichFormat(CHARRANGE& crSaved)
{
    if (!IsRichMode() || m_hWnd == nullptr || (m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) != 0)
        return false;
    m_nBehaviorFlags |= BEHAVIOR_RICH_FORMATTING;
    crSaved.cpMin = crSaved.cpMax = 0;
    ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crSaved));
    ApplyRichBaseFormat();
    return true;
}

// The selection is put back before it becomes visible again, so the user does not see the whole
// text selected. The flag falls last, so a notification raised by these messages cannot start
// another pass.
void CExtEditWithBehavior::EndRichFormat(const CHARRANGE& crSaved)
{
    CHARRANGE cr = crSaved;
    ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    ::SendMessageA(m_hWnd, EM_HIDESELECTION, 0, 0);
    m_nBehaviorFlags &= ~BEHAVIOR_RICH_FORMATTING;
}

// The mode is taken from the window class: a name that contains "rich" in any case, such as
// RichEdit20A, makes a rich edit. Both flags are cleared first because the object may have served
// another window before.
void CExtEditWithBehavior::PreSubclassWindow()
{
    CExtEdit::PreSubclassWindow();
    m_nBehaviorFlags &= ~BEHAVIOR_CUTTING;
    m_nEditFlags &= ~EDIT_RICH;
    char szClass[261] = "";
    ::GetClassNameA(m_hWnd, szClass, sizeof(szClass));
    CString strClass(szClass);
    strClass.MakeLower();
    if (strClass.Find("rich") < 0)
        return;
    m_nEditFlags |= EDIT_RICH;
    // Raised before the event mask switches notifications on, so that one arriving during the
    // setup finds a pass in progress and does not start its own.
    m_nBehaviorFlags |= BEHAVIOR_RICH_FORMATTING;
    ::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    ::SendMessageA(m_hWnd, EM_SETOPTIONS, ECOOP_AND, ECO_AUTOWORDSELECTION | ECO_AUTOHSCROLL);
    ::SendMessageA(m_hWnd, EM_SETOLECALLBACK, 0,
                   reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(&g_NotImplRichEditOleCallBack)));
    CHARRANGE crSaved = {0, 0};
    ::SendMessageA(m_hWnd, EM_HIDESELECTION, 1, 0);
    ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crSaved));
    ApplyRichBaseFormat();
    ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&crSaved));
    ::SendMessageA(m_hWnd, EM_HIDESELECTION, 0, 0);
    m_nBehaviorFlags &= ~BEHAVIOR_RICH_FORMATTING;
}

// A window destroyed in the middle of a cut skips the place in OnCutMessage that clears the flag,
// so it is cleared here too. This comes before the base call, since a class may delete its object
// at that point.
void CExtEditWithBehavior::PostNcDestroy()
{
    m_nBehaviorFlags &= ~BEHAVIOR_CUTTING;
    CExtEdit::PostNcDestroy();
}

LRESULT CExtEditWithBehavior::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The Delete key a cut sends to itself goes to the behaviour: with Shift still held it
    // would otherwise be taken for the Shift+Delete shortcut of the cut itself.
    if ((m_nBehaviorFlags & BEHAVIOR_CUTTING) != 0 && message == WM_KEYDOWN && wParam == VK_DELETE)
        return CWnd::WindowProc(message, wParam, lParam);
    // A rich edit pastes, copies and cuts by itself on its keys: the keys are turned into
    // the messages, so that the paste is normalised and a cut passes the behaviour.
    if (IsRichMode() && message >= WM_KEYFIRST && message <= WM_KEYLAST && ::GetKeyState(VK_MENU) >= 0) {
        // Reached only while Alt is up. AltGr counts as Ctrl plus Alt, so characters typed with it
        // are not mistaken for these shortcuts.
        const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0;
        const bool bReadOnly = (GetStyle() & ES_READONLY) != 0;
        const bool bKeyDown = message == WM_KEYDOWN;
        UINT nSend = 0;
        bool bTaken = false;
        if (bCtrl && !bShift && (wParam == VK_INSERT || wParam == 'C')) {
            bTaken = true;
            nSend = WM_COPY;
        } else if ((bCtrl && !bShift && wParam == 'V') || (bShift && !bCtrl && wParam == VK_INSERT)) {
            bTaken = true;
            // On a read-only edit nothing is sent, but the key still counts as taken, so the
            // control cannot paste on its own.
            nSend = bReadOnly ? 0 : WM_PASTE;
        } else if ((bCtrl && !bShift && wParam == 'X') || (bShift && !bCtrl && wParam == VK_DELETE)) {
            bTaken = true;
            // A cut on a read-only edit turns into a copy.
            nSend = bReadOnly ? WM_COPY : WM_CUT;
        }
        if (bTaken) {
            // Only the key-down acts. The matching key-up passes the same tests and is swallowed,
            // so one press does not act twice.
            if (bKeyDown && nSend != 0)
                SendMessage(nSend);
            return 0;
        }
    }
    return CExtEdit::WindowProc(message, wParam, lParam);
}

// With a behaviour present, the window's own handling runs only if the behaviour asks for it
// through DefaultProcessing; returning without that swallows the message. The key-down and focus
// handlers below work the same way.
void CExtEditWithBehavior::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CBehaviorBase* pBehavior = GetBehavior())
        pBehavior->OnChar(nChar, nRepCnt, nFlags);
    else
        Default();
}

void CExtEditWithBehavior::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CBehaviorBase* pBehavior = GetBehavior())
        pBehavior->OnKeyDown(nChar, nRepCnt, nFlags);
    else
        Default();
}

void CExtEditWithBehavior::OnKillFocus(CWnd* pNewWnd)
{
    if (CBehaviorBase* pBehavior = GetBehavior())
        pBehavior->OnKillFocus(pNewWnd);
    else
        Default();
}

// Cuts by copying and then sending the window a Delete key, so the behaviour decides how the
// characters go. The flag turns away a cut inside a cut and tells WindowProc to pass that Delete
// on.
LRESULT CExtEditWithBehavior::OnCutMessage(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if ((m_nBehaviorFlags & BEHAVIOR_CUTTING) != 0)
        return 0;
    m_nBehaviorFlags |= BEHAVIOR_CUTTING;
    // Kept in a local variable because the copy or the deletion may run code that destroys the
    // window, and the object with it.
    HWND hWnd = m_hWnd;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // With an empty selection a Delete key would take the character behind the caret, which a cut
    // must not do.
    if (nStart != nEnd) {
        SendMessage(WM_COPY);
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_KEYDOWN, VK_DELETE, 0);
    }
    // Members are touched only if the handle is still a window that belongs to this object. The
    // test uses just the local handle and the address, so it works even if the object is gone.
    if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
        m_nBehaviorFlags &= ~BEHAVIOR_CUTTING;
    return 0;
}

// Removes the selection along the same route as a cut, without the clipboard. An empty selection
// is ignored, as Delete would otherwise remove the next character.
LRESULT CExtEditWithBehavior::OnClearMessage(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart != nEnd)
        SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    return 0;
}

LRESULT CExtEditWithBehavior::OnPasteMessage(WPARAM wParam, LPARAM lParam)
{
    if (CBehaviorBase* pBehavior = GetBehavior())
        return pBehavior->OnPaste(wParam, lParam);
    return NormalizingPaste();
}

// If the filtered text equals the pasted result, the caret stays where the window put it. If the
// text had to be rewritten, the selection from before the paste is set again, because the rewrite
// loses it.
LRESULT CExtEditWithBehavior::NormalizingPaste()
{
    if (m_hWnd == nullptr || (GetStyle() & ES_READONLY) != 0)
        return 0;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    HWND hWnd = m_hWnd;
    // This goes to the window's previous procedure and not back through the message map, so
    // OnPasteMessage is not entered again.
    DefWindowProc(WM_PASTE, 0, 0);
    if (!::IsWindow(hWnd))
        return 0;
    CString strValid;
    GetValidText(strValid);
    if (strValid != GetEditText()) {
        ReplaceWholeText(strValid);
        ::SendMessageA(hWnd, EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
        ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
    }
    return 0;
}

LRESULT CExtEditWithBehavior::OnSetTextMessage(WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    const LRESULT lResult = DefWindowProc(WM_SETTEXT, wParam, lParam);
    if (!::IsWindow(hWnd))
        return lResult;
    CString strValid;
    GetValidText(strValid);
    // In plain mode the rewrite sends WM_SETTEXT and comes back here. The recursion ends when the
    // valid form of the text is the text itself, so a GetValidText override must leave an already
    // valid text unchanged.
    if (strValid != GetEditText())
        ReplaceWholeText(strValid);
    else if (IsRichMode())
        UpdateRichFormat();
    if (::IsWindowVisible(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
    return lResult;
}

// FALSE lets the notification go on to the parent; TRUE ends it here with the answer in pResult.
BOOL CExtEditWithBehavior::OnProtectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (!IsRichMode())
        return FALSE;
    *pResult = OnProtectedChange(reinterpret_cast<const ENPROTECTED*>(pNMHDR));
    return TRUE;
}

// ---- masked input: rules ---------------------------------------------------------------------

namespace {

// The cast keeps characters from 0x80 up from becoming negative numbers, which are no character
// codes for the multibyte tests. The two tests below do the same.
bool IsDigitChar(TCHAR ch)
{
    return _ismbcdigit(static_cast<unsigned char>(ch)) != 0;
}

bool IsAlphaChar(TCHAR ch)
{
    return _ismbcalpha(static_cast<unsigned char>(ch)) != 0;
}

bool IsAlnumChar(TCHAR ch)
{
    return _ismbcalnum(static_cast<unsigned char>(ch)) != 0;
}

// Refuses the codes below 0x20 and 0x7F. Bytes from 0x80 up pass, so accented letters and
// double-byte parts count as printable.
bool IsPrintableChar(TCHAR ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c != 0x7F;
}

} // namespace

// An empty rule accepts any character and leaves it as it is. The rule array needs this
// constructor when it is resized during loading.
CExtEditWithBehavior::CBehaviorMasked::CharRule::CharRule()
    : m_cMask(0)
    , m_clr(COLORREF(-1))
    , m_pfnValidate(nullptr)
    , m_pfnConvert(nullptr)
{
}

CExtEditWithBehavior::CBehaviorMasked::CharRule::CharRule(TCHAR cMask, ValidateFunc pfnValidate,
                                                          ConvertFunc pfnConvert, COLORREF clr)
    : m_cMask(cMask)
    , m_clr(clr)
    , m_pfnValidate(pfnValidate)
    , m_pfnConvert(pfnConvert)
{
}

// A rule without a validation function accepts every character.
bool CExtEditWithBehavior::CBehaviorMasked::CharRule::IsValid(TCHAR ch) const
{
    return m_pfnValidate == nullptr || m_pfnValidate(ch);
}

TCHAR CExtEditWithBehavior::CBehaviorMasked::CharRule::Convert(TCHAR ch) const
{
    return m_pfnConvert != nullptr ? m_pfnConvert(ch) : ch;
}

// A rule takes 8 bytes in the archive, the mask character and the colour. The two functions are
// not stored. The array's loading code relies on this layout, so both must change together.
void CExtEditWithBehavior::CBehaviorMasked::CharRule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The character is stored with its sign and cut back to one byte on loading: 0xA4 is
        // written as -92, and -92 & 0xFF is 0xA4 again.
        ar << static_cast<LONG>(static_cast<signed char>(m_cMask));
        ar << static_cast<DWORD>(m_clr);
    } else {
        LONG nMask = 0;
        DWORD dwColor = 0;
        ar >> nMask >> dwColor;
        m_cMask = static_cast<TCHAR>(nMask & 0xFF);
        m_clr = static_cast<COLORREF>(dwColor);
    }
}

void CExtEditWithBehavior::CBehaviorMasked::CharRuleArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ElementAt(i).Serialize(ar);
        return;
    }
    // The count is checked before anything is allocated: no mask needs more rules than the
    // cap, and the archive must hold the 8 bytes of every rule it counts.
    DWORD dwCount = 0;
    ar >> dwCount;
    if (dwCount > static_cast<DWORD>(MAX_LOADED_RULES))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // The rules are read in one block before the old ones are removed, so an archive that ends
    // early throws while the array is still unchanged. Three rules need 24 bytes.
    BYTE arrBytes[MAX_LOADED_RULES * 8];
    const UINT nBytes = static_cast<UINT>(dwCount) * 8;
    if (ar.Read(arrBytes, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    RemoveAll();
    SetSize(static_cast<INT_PTR>(dwCount));
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        LONG nMask = 0;
        DWORD dwColor = 0;
        std::memcpy(&nMask, arrBytes + i * 8, 4);
        std::memcpy(&dwColor, arrBytes + i * 8 + 4, 4);
        CharRule& rule = ElementAt(i);
        rule.m_cMask = static_cast<TCHAR>(nMask & 0xFF);
        rule.m_clr = static_cast<COLORREF>(dwColor);
    }
}

// The first match wins if a mask character has two rules. Null means that the character is a
// literal. The pointer leads into the array, so it must not be kept across a change of the rules.
const CExtEditWithBehavior::CBehaviorMasked::CharRule*
CExtEditWithBehavior::CBehaviorMasked::CharRuleArray::FindRule(TCHAR cMask) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i).m_cMask == cMask)
            return &GetAt(i);
    return nullptr;
}

// ---- masked input: the behaviour -------------------------------------------------------------

CExtEditWithBehavior::CBehaviorMasked::CBehaviorMasked(CExtEditWithBehavior* pEdit, LPCTSTR strMask)
    : CBehaviorBase(pEdit)
    , m_strMask(strMask != nullptr ? strMask : "")
    , m_nMaskedOptions(MASKED_PROMPT | MASKED_SELECT_NEXT)
    , m_cPrompt('_')
    , m_bBackspace(false)
{
    // The starting rules: '#' takes a digit, '@' a letter and '$' either. Mask characters without
    // a rule are literals, so "##-@@" has four positions to fill and a fixed dash at index 2.
    m_arrRules.Add(CharRule('#', &IsDigitChar));
    m_arrRules.Add(CharRule('@', &IsAlphaChar));
    m_arrRules.Add(CharRule('$', &IsAlnumChar));
}

// Reports whether the bit really changed. The text is not touched, so refreshing it is left to the
// caller.
bool CExtEditWithBehavior::CBehaviorMasked::ChangeOption(BYTE nBit, bool bOn)
{
    const BYTE nNew = static_cast<BYTE>(bOn ? (m_nMaskedOptions | nBit) : (m_nMaskedOptions & ~nBit));
    if (nNew == m_nMaskedOptions)
        return false;
    m_nMaskedOptions = nNew;
    return true;
}

// A null mask throws and an equal mask changes nothing. In prompt mode the old text gives way to
// an empty template: "##-@@" with the prompt '_' shows "__-__". Without prompts, the part of the
// old text that fits the new mask stays.
void CExtEditWithBehavior::CBehaviorMasked::SetMask(LPCTSTR strMask)
{
    if (strMask == nullptr)
        AfxThrowOleException(E_FAIL);
    if (m_strMask == strMask)
        return;
    // The mask must be in place before the text is written, because building the template and the
    // normalising that follows the write both read it.
    m_strMask = strMask;
    if (IsPromptMode() && EditHwnd() != nullptr) {
        CString strTemplate = m_strMask;
        for (int i = 0; i < strTemplate.GetLength(); ++i)
            if (IsRuleIndex(i))
                strTemplate.SetAt(i, m_cPrompt);
        m_pEditWithBehaviorWnd->SetEditText(strTemplate);
    }
    UpdateEditText();
}

void CExtEditWithBehavior::CBehaviorMasked::SetPromptChar(TCHAR cPrompt)
{
    m_cPrompt = cPrompt;
    UpdateEditText();
}

// Null stands for a literal as well as for an index outside the mask, so callers may ask about a
// position behind the end without a bounds check.
const CExtEditWithBehavior::CBehaviorMasked::CharRule*
CExtEditWithBehavior::CBehaviorMasked::RuleAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_strMask.GetLength())
        return nullptr;
    return m_arrRules.FindRule(m_strMask[nIndex]);
}

bool CExtEditWithBehavior::CBehaviorMasked::IsRuleIndex(int nIndex) const
{
    return RuleAt(nIndex) != nullptr;
}

// The answer is -1 for a literal, for an index outside the mask and for a rule without a colour.
COLORREF CExtEditWithBehavior::CBehaviorMasked::RuleColorAt(int nIndex) const
{
    const CharRule* pRule = RuleAt(nIndex);
    return pRule != nullptr ? pRule->m_clr : COLORREF(-1);
}

// Keeps the leading part of the window's text that fits the mask and stops at the first character
// that does not: with "##-@@" the text "12-3b" becomes "12-". Nothing is padded, so "12" stays
// "12". An empty mask lets the text through unchanged.
void CExtEditWithBehavior::CBehaviorMasked::GetValidText(CString& strText, bool bApply)
{
    (void)bApply;
    const CString strCurrent = m_pEditWithBehaviorWnd != nullptr ? m_pEditWithBehaviorWnd->GetEditText() : CString();
    if (m_strMask.IsEmpty()) {
        strText = strCurrent;
        return;
    }
    strText.Empty();
    const int nMask = m_strMask.GetLength();
    for (int i = 0; i < strCurrent.GetLength() && i < nMask && m_strMask[i] != 0; ++i) {
        const TCHAR c = strCurrent[i];
        if (const CharRule* pRule = RuleAt(i)) {
            if (pRule->IsValid(c)) {
                // Since the result is written and checked again, a conversion must yield a
                // character that its own rule accepts and leaves alone on the second pass.
                strText += pRule->Convert(c);
                continue;
            }
        } else if (c == m_strMask[i]) {
            strText += c;
            continue;
        }
        // A prompt is accepted at any position, so a partly filled template counts as valid.
        if (IsPromptMode() && c == m_cPrompt) {
            strText += c;
            continue;
        }
        break;
    }
}

// Leaves out characters equal to the mask at the same position: with "##-@@" the text "12-ab" has
// the value "12ab". Prompts belong to the value, so "1_-__" gives "1___".
CString CExtEditWithBehavior::CBehaviorMasked::ValueOf(const CString& strText) const
{
    CString strValue;
    for (int i = 0; i < strText.GetLength(); ++i)
        if (i >= m_strMask.GetLength() || strText[i] != m_strMask[i])
            strValue += strText[i];
    return strValue;
}

// Turns a position in the shown text into one in the value by subtracting the literals before it.
// In "12-ab" position 4 becomes 3, because the dash is skipped.
int CExtEditWithBehavior::CBehaviorMasked::ValueIndex(const CString& strText, int nIndex) const
{
    int nValue = nIndex;
    for (int i = 0; i < nIndex && i < strText.GetLength(); ++i)
        if (i < m_strMask.GetLength() && strText[i] == m_strMask[i])
            --nValue;
    return nValue;
}

// The reverse of ValueOf: value characters fill the rule positions and literals go between them.
// It stops when the value is used up, so with "##-@@" the value "12" gives "12" without the dash.
// Value characters beyond the last rule position are dropped.
CString CExtEditWithBehavior::CBehaviorMasked::MergeValue(const CString& strValue) const
{
    CString strText;
    int nValue = 0;
    for (int i = 0; i < m_strMask.GetLength() && nValue < strValue.GetLength(); ++i) {
        if (IsRuleIndex(i))
            strText += strValue[nValue++];
        else
            strText += m_strMask[i];
    }
    return strText;
}

// Works at the window's current selection, so OnChar must set that before the call. The caret is
// not placed here; that is the caller's task after the text is written.
void CExtEditWithBehavior::CBehaviorMasked::InsertIntoValue(const CString& s)
{
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    CString strValue = ValueOf(strText);
    int a = ValueIndex(strText, nStart), b = ValueIndex(strText, nEnd);
    if (b < a)
        std::swap(a, b);
    const bool bSelection = a != b;
    bool bRemovedAfter = false;
    // With prompts the text keeps the length of the mask, so an inserted character needs a prompt
    // to give way. With mask "####", text "12__" and the caret at 1, typing 9 removes the prompt
    // at index 2 and inserts at 1, which gives "192_".
    if (IsInsertMode() && IsPromptMode() && strText.Find(m_cPrompt) >= 0
        && !(a < strValue.GetLength() && strValue[a] == m_cPrompt)) {
        if (bSelection) {
            // A selection makes its own room, so no prompt is taken. The positions this leaves
            // free are filled up with prompts at the end when OnChar calls Reformat.
            strValue.Delete(a, b - a);
            b = a;
        } else {
            const int nAfter = strValue.Find(m_cPrompt, a);
            if (nAfter >= 0) {
                strValue.Delete(nAfter);
                bRemovedAfter = true;
            } else {
                int nBefore = -1;
                for (int i = a - 1; i >= 0; --i)
                    if (strValue[i] == m_cPrompt) {
                        nBefore = i;
                        break;
                    }
                if (nBefore >= 0) {
                    strValue.Delete(nBefore);
                    --a;
                    b = a;
                }
            }
        }
    }
    int nInsert;
    if (a == b) {
        nInsert = (bRemovedAfter || !IsPromptMode() || bSelection) ? a : a - 1;
    } else {
        strValue.Delete(a, b - a);
        nInsert = a;
    }
    if (nInsert < 0)
        nInsert = 0;
    if (nInsert > strValue.GetLength())
        nInsert = strValue.GetLength();
    strValue.Insert(nInsert, s);
    m_pEditWithBehaviorWnd->SetEditText(MergeValue(strValue));
}

void CExtEditWithBehavior::CBehaviorMasked::AppendTrailingLiterals(int nStart)
{
    // The literals the mask ends with, appended when the caret stands where they begin.
    int nLastRule = -1;
    for (int i = m_strMask.GetLength() - 1; i >= 0; --i)
        if (IsRuleIndex(i)) {
            nLastRule = i;
            break;
        }
    // In the mask "(##)" the last rule position is 2, so the closing bracket begins at 3. Once the
    // second digit makes the text "(12" with the caret at 3, the bracket is added. A text of any
    // other length is left alone.
    const int nFirstLiteral = nLastRule + 1;
    if (nFirstLiteral >= m_strMask.GetLength() || nStart != nFirstLiteral)
        return;
    CString strText = m_pEditWithBehaviorWnd->GetEditText();
    if (strText.GetLength() != nFirstLiteral)
        return;
    int nSelStart = 0, nSelEnd = 0;
    GetEditSel(nSelStart, nSelEnd);
    strText += m_strMask.Mid(nFirstLiteral);
    m_pEditWithBehaviorWnd->SetEditText(strText);
    // Writing the text loses the selection, so it is set again; the caret stays in front of the
    // added literals.
    SetEditSel(nSelStart, nSelEnd, true);
}

// Moves on when a field's last position has been typed, that is, when a literal follows it. The
// next field is selected so that the next character lands there.
void CExtEditWithBehavior::CBehaviorMasked::SelectNextField(int nTyped)
{
    if (!GetFlagBit2())
        return;
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    if (strText.IsEmpty() || !IsRuleIndex(nTyped))
        return;
    const int nNext = nTyped + 1;
    if (nNext >= m_strMask.GetLength() || IsRuleIndex(nNext))
        return;
    int nField = nNext;
    while (nField < m_strMask.GetLength() && !IsRuleIndex(nField))
        ++nField;
    if (nField >= strText.GetLength())
        return;
    int nFieldEnd = nField;
    while (nFieldEnd < strText.GetLength() && IsRuleIndex(nFieldEnd))
        ++nFieldEnd;
    SetEditSel(nField, nFieldEnd);
    // With prompts the next field is also emptied: with "##-##" and the text "12-34", retyping
    // position 1 leaves "12-__" with positions 3 and 4 selected.
    if (IsPromptMode()) {
        const CString strPrompts(m_cPrompt, nFieldEnd - nField);
        ::SendMessageA(EditHwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strPrompts)));
        SetEditSel(nField, nFieldEnd);
    }
}

// Three cases are tried in turn: the caret is at a rule position, the character is the literal at
// the caret, or the character fits the next rule position behind the literals. A character that
// suits none of them is dropped.
void CExtEditWithBehavior::CBehaviorMasked::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (EditHwnd() == nullptr)
        return;
    if (m_strMask.IsEmpty()) {
        DefaultThenUpdateRichFormat();
        return;
    }
    const TCHAR c = static_cast<TCHAR>(nChar);
    // Backspace also arrives as character 8 after its key-down. OnBackspaceKey has done the work
    // by then, so the character is ignored.
    if (IsEditReadOnly() || nChar == 8)
        return;
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    const int nMask = m_strMask.GetLength();
    const int nFirstPrompt = IsPromptMode() ? strText.Find(m_cPrompt) : -1;
    // In insert mode a text that fills the mask, with no selection and no prompt, has no room for
    // another character. The text is only brought into mask form.
    if (strText.GetLength() >= nMask && IsInsertMode() && nStart == nEnd
        && (!IsPromptMode() || nFirstPrompt < 0)) {
        Reformat(true);
        return;
    }
    // Control characters, such as those made with Ctrl, are left to the window's own handling; the
    // mask rules do not apply to them.
    if (!IsPrintableChar(c) && !IsAlnumChar(c)) {
        if (IsCharAcceptable(c))
            DefaultThenUpdateRichFormat();
        return;
    }
    if (nStart >= nMask)
        return;
    // After a typed character: the caret-return rule of insert mode, the reformat and the
    // next field.
    auto finishTyped = [&](int nTyped, bool bLiteralsAppended) {
        const CString strNow = m_pEditWithBehaviorWnd->GetEditText();
        const bool bPromptBefore = nFirstPrompt >= 0 && nFirstPrompt < nStart;
        const bool bWasPrompt = nStart < strText.GetLength() && strText[nStart] == m_cPrompt;
        if (IsInsertMode() && bPromptBefore && !bWasPrompt && strNow.Find(m_cPrompt, nStart) < 0)
            SetEditSel(nStart, nStart);
        if (IsInsertMode() || IsPromptMode())
            Reformat(true);
        // Trailing literals are appended only behind the last rule position, so in that case there
        // is no further field to select.
        if (!bLiteralsAppended)
            SelectNextField(nTyped);
    };
    if (const CharRule* pRule = RuleAt(nStart)) {
        if (!pRule->IsValid(c) || !IsCharAcceptable(c))
            return;
        // A prompt under the caret is an empty place, so it is replaced even in insert mode.
        // Replacing works by selecting that one character, which InsertIntoValue then exchanges
        // for the new one.
        const bool bOverwrite = !IsInsertMode() || (IsPromptMode() && nStart < strText.GetLength() && strText[nStart] == m_cPrompt);
        if (bOverwrite && nStart == nEnd && nStart < strText.GetLength())
            SetEditSel(nStart, nStart + 1);
        InsertIntoValue(CString(pRule->Convert(c)));
        SetEditSel(nStart + 1, nStart + 1);
        // The length is compared before and after the call because AppendTrailingLiterals does not
        // report whether it added anything.
        const int nLengthBefore = m_pEditWithBehaviorWnd->GetEditText().GetLength();
        AppendTrailingLiterals(nStart + 1);
        finishTyped(nStart, m_pEditWithBehaviorWnd->GetEditText().GetLength() != nLengthBefore);
        return;
    }
    if (c == m_strMask[nStart]) {
        if (!IsCharAcceptable(c))
            return;
        // The literal itself: the caret passes it; a text that ends here gets it written.
        if (strText.GetLength() == nStart) {
            m_pEditWithBehaviorWnd->SetEditText(strText + c);
        }
        SetEditSel(nStart + 1, nStart + 1);
        finishTyped(nStart, false);
        return;
    }
    // The character is neither allowed nor expected at this literal, so it may be meant for the
    // next field. With "##-@@", no prompts and the text "12", typing a at position 2 writes the
    // dash and then the letter: "12-a".
    int nRuleIndex = nStart;
    while (nRuleIndex < nMask && !IsRuleIndex(nRuleIndex))
        ++nRuleIndex;
    if (nRuleIndex >= nMask)
        return;
    const CharRule* pNext = nullptr;
    for (INT_PTR i = 0; i < m_arrRules.GetSize(); ++i) {
        const CharRule& r = m_arrRules[i];
        if (r.m_cMask == m_strMask[nRuleIndex] && r.IsValid(c)) {
            pNext = &r;
            break;
        }
    }
    // Decided before the literals are written, so a refused character leaves the text as it was.
    if (pNext == nullptr || !IsCharAcceptable(c))
        return;
    if (nStart != nEnd) {
        InsertIntoValue(CString(pNext->Convert(c)));
        SetEditSel(nRuleIndex + 1, nRuleIndex + 1);
        if (IsPromptMode())
            Reformat(true);
        return;
    }
    // The literals up to the rule position are written, then the character goes there.
    SetEditSel(nStart, (std::min)(nRuleIndex, strText.GetLength()));
    const CString strLiterals = m_strMask.Mid(nStart, nRuleIndex - nStart);
    ::SendMessageA(EditHwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strLiterals)));
    SetEditSel(nRuleIndex, nRuleIndex);
    // A text limit may refuse the literals: then the caret did not get to the rule position
    // and typing stops there.
    int nNowStart = 0, nNowEnd = 0;
    GetEditSel(nNowStart, nNowEnd);
    if (nNowStart != nRuleIndex || nNowEnd != nRuleIndex)
        return;
    // The caret now stands at a rule position, so this second call takes the first branch or
    // returns early, and the recursion goes no deeper. It reads the text and selection again, as
    // both have changed.
    OnChar(nChar, 1, 0);
}

// Lays the text over the mask again. Missing literals are put in and characters that no rule
// accepts are skipped, where GetValidText would stop: with "##-@@" the text "12ab" becomes
// "12-ab".
void CExtEditWithBehavior::CBehaviorMasked::Reformat(bool bAppendLiterals)
{
    if (EditHwnd() == nullptr)
        return;
    int nSelStart = 0, nSelEnd = 0;
    GetEditSel(nSelStart, nSelEnd);
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    CString strCopy = strText;
    const int nMask = m_strMask.GetLength();
    // A text longer than the mask gives up one prompt, the first one found, so that the characters
    // behind it move back towards their places.
    if (IsPromptMode() && strCopy.GetLength() > nMask) {
        for (int i = 0; i < strCopy.GetLength() - 1; ++i)
            if (strCopy[i] == m_cPrompt) {
                strCopy.Delete(i);
                break;
            }
    }
    CString strResult;
    int j = 0, k = 0;
    while (k < strCopy.GetLength() && j < nMask) {
        const TCHAR c = strCopy[k];
        if (const CharRule* pRule = RuleAt(j)) {
            if ((IsPromptMode() && c == m_cPrompt) || pRule->IsValid(c)) {
                strResult += c;
                ++j;
            }
            ++k;
        } else {
            strResult += m_strMask[j];
            // A literal already present is used up here. Otherwise it has just been inserted, and
            // the same character is tried at the next mask position.
            if (c == m_strMask[j])
                ++k;
            ++j;
        }
    }
    int nCaret = (std::min)(nSelStart, nSelEnd);
    if (bAppendLiterals) {
        // Measured before literals and prompts are added. With "##-@@", the text "12" and the
        // caret at 2, the dash is appended and the caret moves to 3, ready for the next field.
        const bool bEndAtEnd = nSelEnd >= strResult.GetLength();
        while (j < nMask && !IsRuleIndex(j))
            strResult += m_strMask[j++];
        if (bEndAtEnd)
            nCaret = strResult.GetLength();
    }
    // Prompt mode fills the rest of the mask, so "12-" becomes "12-__". The caret was settled
    // before this and stays in front of the filling.
    if (IsPromptMode())
        for (int i = strResult.GetLength(); i < nMask; ++i)
            strResult += IsRuleIndex(i) ? m_cPrompt : m_strMask[i];
    if (strResult == strText)
        return;
    // An override may change the new text or set it back to the old one. The second comparison
    // then leaves the window and its caret untouched.
    OnReformatText(strResult);
    if (strResult == strText)
        return;
    m_pEditWithBehaviorWnd->SetEditText(strResult);
    SetEditSel(nCaret, nCaret);
}

void CExtEditWithBehavior::CBehaviorMasked::OnReformatText(CString& strNewText)
{
    (void)strNewText;
}

// The key goes through the window and not straight to OnDeleteKey, so it takes the same route as a
// Delete pressed by the user.
void CExtEditWithBehavior::CBehaviorMasked::SendDeleteKey()
{
    ::SendMessageA(EditHwnd(), WM_KEYDOWN, VK_DELETE, 0);
}

// Deletes in the value rather than in the shown text, so literals inside the selection survive. An
// empty selection stands for the one value character at the caret.
void CExtEditWithBehavior::CBehaviorMasked::GeneralDeletion(int nStart, int nEnd)
{
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    if (nStart != nEnd) {
        bool bLiteralsOnly = true;
        for (int i = nStart; i < nEnd && i < strText.GetLength(); ++i)
            if (IsRuleIndex(i))
                bLiteralsOnly = false;
        // A selection made up of literals has nothing to delete; it only collapses to its start.
        if (bLiteralsOnly) {
            SetEditSel(nStart, nStart);
            return;
        }
    }
    CString strValue = ValueOf(strText);
    const int a = ValueIndex(strText, nStart);
    const int b = nStart != nEnd ? ValueIndex(strText, nEnd) : a + 1;
    // The end is limited to the value's length. Behind the last character the count is 0 or less
    // and nothing is removed.
    const int nRemove = (std::min)(b, strValue.GetLength()) - a;
    if (nRemove > 0) {
        strValue.Delete(a, nRemove);
        // Prompts take the place of the removed characters so that the rest do not shift. With
        // "##-@@", deleting positions 1 to 3 of "12-ab" turns the value "12ab" into "1__b", shown
        // as "1_-_b".
        if (IsPromptMode())
            strValue.Insert(a, CString(m_cPrompt, nStart != nEnd ? nRemove : 1));
    }
    m_pEditWithBehaviorWnd->SetEditText(MergeValue(strValue));
    SetEditSel(nStart, nStart);
    if (IsPromptMode())
        Reformat(false);
    SetEditSel(nStart, nStart);
}

void CExtEditWithBehavior::CBehaviorMasked::OnDeleteKey()
{
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    if (nStart != nEnd) {
        GeneralDeletion(nStart, nEnd);
        return;
    }
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    const int nMask = m_strMask.GetLength();
    // On a closing literal there is no field ahead that Delete could reach.
    if (nStart == nMask - 1 && nStart < strText.GetLength() && strText[nStart] == m_strMask[nStart])
        return;
    int nPos = nStart;
    // On a literal, Delete only moves the caret to the next rule position; a further press deletes
    // there. In "12-ab" with the caret at 2 the first press goes to 3. The walk stops at the last
    // character of the text.
    while (nPos < strText.GetLength() && nPos < nMask && !IsRuleIndex(nPos)) {
        if (nPos == strText.GetLength() - 1)
            break;
        ++nPos;
    }
    if (nPos != nStart) {
        SetEditSel(nPos, nPos);
        return;
    }
    if (IsPromptMode()) {
        if (nPos >= nMask || nPos >= strText.GetLength()) {
            m_bBackspace = false;
            return;
        }
        // Overwriting the one character with a prompt keeps the text length and the characters
        // behind it in place.
        SetEditSel(nPos, nPos + 1);
        const CString strPrompt(m_cPrompt);
        ::SendMessageA(EditHwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strPrompt)));
        // After Backspace the caret stays at the emptied place; after Delete it steps past it, so
        // repeated presses clear forwards. The flag is dropped once used, so that the next real
        // Delete is not taken for a Backspace.
        if (m_bBackspace) {
            SetEditSel(nPos, nPos);
            m_bBackspace = false;
        } else {
            SetEditSel(nPos + 1, nPos + 1);
        }
        return;
    }
    m_bBackspace = false;
    // Without prompts the characters behind the deleted one close up.
    GeneralDeletion(nStart, nEnd);
}

// Deletes by moving the caret to the left and sending a Delete key, so the removal itself is
// written once, in OnDeleteKey.
void CExtEditWithBehavior::CBehaviorMasked::OnBackspaceKey()
{
    // Set before any key is sent, because OnDeleteKey reads it to decide where the caret goes.
    m_bBackspace = true;
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    if (nStart != nEnd) {
        SendDeleteKey();
        return;
    }
    const int nMask = m_strMask.GetLength();
    if (nStart <= 0 || nStart > nMask)
        return;
    const CString strText = m_pEditWithBehaviorWnd->GetEditText();
    bool bSkipped = false;
    // Walks left over literals. A rule position right before the caret is deleted; one reached
    // across literals only gets the caret behind it. In "12-ab" with the caret at 3 the first
    // press moves to 2, and the second deletes the 2.
    for (int p = nStart - 1; p >= 0; --p) {
        SetEditSel(p, p);
        // The closing literal of a complete text stays; the caret just moves in front of it.
        if (p == nMask - 1 && p < strText.GetLength() && !IsRuleIndex(p) && strText[p] == m_strMask[p])
            return;
        if (IsRuleIndex(p)) {
            if (bSkipped)
                SetEditSel(p + 1, p + 1);
            else
                SendDeleteKey();
            return;
        }
        // A literal that ends an unfinished text can be removed: without prompts "12-" becomes
        // "12", since MergeValue does not write a literal behind the last value character.
        if (p == strText.GetLength() - 1) {
            SendDeleteKey();
            if (bSkipped)
                SetEditSel(p + 1, p + 1);
            return;
        }
        bSkipped = true;
    }
    // Only literals were found on the left, so the caret goes to the beginning.
    SetEditSel(0, 0);
}

// Keys other than Delete and Backspace keep the window's own handling, as does every key while the
// mask is empty. On a read-only edit those two are swallowed.
void CExtEditWithBehavior::CBehaviorMasked::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_strMask.IsEmpty() || (nChar != VK_DELETE && nChar != VK_BACK)) {
        CBehaviorBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (EditHwnd() == nullptr || IsEditReadOnly())
        return;
    if (nChar == VK_DELETE)
        OnDeleteKey();
    else
        OnBackspaceKey();
}

// ---- the masked edit -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtEditMasked, CExtEditWithBehavior)

CExtEditMasked::CExtEditMasked(LPCTSTR strMask)
    : CExtEditWithBehavior()
    , CExtEditWithBehavior::CBehaviorMasked(this, strMask)
{
}

// Calls the mask behaviour directly, so the result does not depend on what GetBehavior returns.
void CExtEditMasked::GetValidText(CString& strText)
{
    CExtEditWithBehavior::CBehaviorMasked::GetValidText(strText, false);
}

// BeginRichFormat first resets the whole text to the base colour, so a position without a colour
// of its own needs no work and loses any earlier colour.
void CExtEditMasked::UpdateRichFormat()
{
    CHARRANGE crSaved;
    if (!BeginRichFormat(crSaved))
        return;
    const CString strText = GetEditText();
    // Text and mask can differ in length, so colouring stops at the shorter one.
    const int nCount = (std::min)(strText.GetLength(), m_strMask.GetLength());
    for (int i = 0; i < nCount; ++i) {
        const COLORREF clr = RuleColorAt(i);
        if (clr == COLORREF(-1))
            continue;
        SetSelectionRange(i, i + 1);
        SetSelectionTextColor(clr);
    }
    EndRichFormat(crSaved);
}
