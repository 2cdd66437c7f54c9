/*
 * Runs a modal message box that extends the Windows one with extra button sets, a countdown, a
 * copy command and a "don't show again" check box. DoModal first looks for a remembered answer in
 * the application profile; failing that, it builds an empty dialog template in memory, and
 * OnInitDialog turns the style bits into buttons, icon, text and check box, measures them and lays
 * them out. Button clicks, keys, closing and timer expiry meet in EndDialogWithButton, which
 * stores the answer if asked and ends the loop. The ShowExtMsgBox functions at the end wrap this
 * in a single call.
 */
#include "ExtMsgBox.h"

#include <framework/app.h>

#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtPopupsClipboard.h"
#include "ExtResourceManager.h"
#include "ExtSubclassChildControls.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtMsgBox, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CExtMsgBox, CExtResizableDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CString CExtMsgBox::g_strRegSectionName = "ExtMsgBox";

namespace {

// Falls back to an empty string when there is no application object or it has no name, so callers
// need no null check.
CString ApplicationName()
{
    CWinApp* pApp = AfxGetApp();
    return (pApp != nullptr && pApp->m_pszAppName != nullptr) ? CString(pApp->m_pszAppName) : CString();
}

// A toolkit string, or the English text when the string table has none.
CString ToolkitString(UINT nID, LPCTSTR strFallback)
{
    CString s;
    // An entry that loads but is empty counts as absent too, so a control does not end up without
    // a caption.
    if (!g_ResourceManager->LoadStringDefault(s, nID) || s.IsEmpty())
        s = strFallback;
    return s;
}

// Ties a button's command ID to its string-table ID and to the English text used when that string
// cannot be loaded.
struct ButtonText_t
{
    UINT nID;
    UINT nStringID;
    LPCTSTR strEnglish;
};

// The order matters only for the first entry, which TextOf returns for IDs it does not find.
// IDTRYAGAIN and IDRETRY share string 30745, so both read the same.
const ButtonText_t g_buttonTexts[] = {
    {IDOK, 30742, "&OK"},
    {IDCANCEL, 30743, "&Cancel"},
    {IDABORT, 30744, "&Abort"},
    {IDRETRY, 30745, "&Retry"},
    {IDIGNORE, 30746, "&Ignore"},
    {CExtMsgBox::ID_IGNORE_ALL, 30747, "Ignore &all"},
    {IDYES, 30748, "&Yes"},
    {CExtMsgBox::ID_YES_TO_ALL, 30749, "Yes to &all"},
    {IDNO, 30750, "&No"},
    {CExtMsgBox::ID_NO_TO_ALL, 30751, "No to a&ll"},
    {IDTRYAGAIN, 30745, "&Retry"},
    {IDCONTINUE, 30752, "&Continue"},
    {CExtMsgBox::ID_SKIP, 30753, "&Skip"},
    {CExtMsgBox::ID_SKIP_ALL, 30754, "Skip &all"},
    {CExtMsgBox::ID_HELP_BUTTON, 30755, "&Help"},
    {CExtMsgBox::ID_COPY, 30758, "C&opy"},
};

// Linear search that returns a reference into the static table, so the result stays valid for the
// life of the program. An ID that is not listed yields the OK entry, not an error.
const ButtonText_t& TextOf(UINT nID)
{
    for (const ButtonText_t& t : g_buttonTexts)
        if (t.nID == nID)
            return t;
    return g_buttonTexts[0];
}

} // namespace

CExtMsgBox::CExtMsgBox(HWND hWndParent, LPCTSTR strUniqueName)
    : m_strUniqueName(strUniqueName != nullptr ? strUniqueName : ""), m_wndEdit(true, false),
      m_hWndParentBox(hWndParent)
{
    RequestChildReTheming();
}

// A null or empty caption becomes the application's name; a null text or unique name becomes an
// empty string.
CExtMsgBox::CExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption, UINT nStyle, UINT nHelpID,
                       LPCTSTR strUniqueName, UINT nExtStyle)
    : m_strCaption(strCaption != nullptr && *strCaption != '\0' ? CString(strCaption) : ApplicationName()),
      m_strText(strText != nullptr ? strText : ""), m_strUniqueName(strUniqueName != nullptr ? strUniqueName : ""),
      m_nStyle(nStyle), m_nExtStyle(nExtStyle), m_nHelpID(nHelpID), m_wndEdit(true, false),
      m_hWndParentBox(hWndParent)
{
    RequestChildReTheming();
    // The automatic icon: the question-like sets warn unless told otherwise.
    const UINT nSet = m_nStyle & 0x0F;
    // Icon bits already in the style suppress this, as does EXT_MB_EX_NO_AUTO_ICON. For example,
    // MB_YESNO alone (0x04) becomes 0x34, while MB_YESNO with MB_ICONHAND (0x14) is left as it is.
    // The added bits later choose both the system icon and the beep.
    if (m_bmpIcon.IsEmpty() && (m_nExtStyle & EXT_MB_EX_NO_AUTO_ICON) == 0 && (m_nStyle & 0xF0) == 0
        && (nSet == 0 || nSet == 1 || nSet == 3 || nSet == 4))
        m_nStyle |= MB_ICONEXCLAMATION;
}

void CExtMsgBox::RequestChildReTheming()
{
    // The dialog's option to re-theme its child controls once the dialog is initialised.
    m_nWsFlags |= 0x10;
}

// The button records are heap objects owned by this box, so they must be deleted here and not
// merely dropped with the vector.
CExtMsgBox::~CExtMsgBox()
{
    m_bmpIcon.Empty();
    RemoveAllButtons();
}

// Sums each byte times its position, so order counts: "AB" gives 0*65 + 1*66 = 66 and "BA" gives
// 65. The first character has weight 0 and does not affect the result. Null and empty text both
// give 0.
int CExtMsgBox::TextChecksum(LPCTSTR strText)
{
    unsigned int nSum = 0;
    // Unsigned arithmetic lets long texts wrap without undefined behaviour. The signed char cast
    // fixes how bytes above 127 count whatever the compiler's default for char is; since the sum
    // goes into stored profile keys, changing either would orphan remembered answers.
    if (strText != nullptr)
        for (unsigned int i = 0; strText[i] != '\0'; ++i)
            nSum += i * static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(strText[i])));
    return static_cast<int>(nSum);
}

// Builds the profile entry name under which an answer is remembered. With unique name "save", help
// ID 0 and text "AB" it is "msgbox-save-helpid-0-chksum-66". Because the text takes part,
// rewording a message normally gives it a new key, and the box is shown again.
CString CExtMsgBox::GetDoNotShowAgainKey() const
{
    CString s;
    s.Format("msgbox-%s-helpid-%d-chksum-%d",
             m_strUniqueName.IsEmpty() ? "not-unique" : static_cast<LPCTSTR>(m_strUniqueName),
             static_cast<int>(m_nHelpID), TextChecksum(m_strText));
    return s;
}

// The value is the live counter that OnTimeoutTick decrements, so during a run this returns the
// seconds left, not the original setting.
int CExtMsgBox::GetTimeout(bool* pbKeepDisabled) const
{
    if (pbKeepDisabled != nullptr)
        *pbKeepDisabled = (m_nFlags & 0x01) != 0;
    return m_nTimeout;
}

// Bit 0x01 of m_nFlags records that the controls stay disabled until the countdown ends; the other
// bits are preserved. A timeout of 0 means no countdown, and the bit then has no effect.
void CExtMsgBox::SetTimeout(int nSeconds, bool bKeepDisabled)
{
    m_nTimeout = nSeconds;
    m_nFlags = static_cast<BYTE>(bKeepDisabled ? (m_nFlags | 0x01) : (m_nFlags & ~0x01));
}

// The box takes ownership of the new record. A later call with bDefault or bEscape set replaces
// the earlier choice, so the last one wins. This only records the button; its window is made in
// CreateButtons.
void CExtMsgBox::AddButton(UINT nID, LPCTSTR strText, bool bDefault, bool bEscape)
{
    msgbox_button_info_t* p = new msgbox_button_info_t;
    p->m_nID = nID;
    p->m_strText = strText != nullptr ? strText : "";
    m_arrButtons.push_back(p);
    if (bDefault)
        m_nDefaultButtonID = static_cast<int>(nID);
    if (bEscape)
        m_nEscapeButtonID = static_cast<int>(nID);
}

void CExtMsgBox::AddButtonByStringId(UINT nID, UINT nStringID, bool bDefault, bool bEscape)
{
    CString s;
    if (!g_ResourceManager->LoadStringDefault(s, nStringID) || s.IsEmpty())
        s = TextOf(nID).strEnglish;
    AddButton(nID, s, bDefault, bEscape);
}

// Leaves the default and escape IDs untouched, so a caller that rebuilds the list must reset them
// itself, as InitButtonsAndIcon does.
void CExtMsgBox::RemoveAllButtons()
{
    for (msgbox_button_info_t* p : m_arrButtons)
        delete p;
    m_arrButtons.clear();
}

// Returns the plain text as recorded, without the countdown suffix that OnTimer puts on the
// window. An unknown ID gives an empty string.
CString CExtMsgBox::ButtonTextOf(UINT nID) const
{
    for (const msgbox_button_info_t* p : m_arrButtons)
        if (p->m_nID == nID)
            return p->m_strText;
    return CString();
}

// ---- running ------------------------------------------------------------------------------------

HGLOBAL CExtMsgBox::AllocDialogTemplate() const
{
    // The face of the look's normal font, in UTF-16 as templates keep it.
    CString strFace = "MS Sans Serif";
    // Without a paint manager, a font or a face name, the default face set above stays.
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        if (HFONT hFont = pPM->GetTextFont(0)) {
            LOGFONTA lf = {};
            if (::GetObjectA(hFont, sizeof(lf), &lf) != 0 && lf.lfFaceName[0] != '\0')
                strFace = lf.lfFaceName;
        }
    // A source length of -1 makes the count include the terminator, so no extra character has to
    // be added for it later.
    int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strFace, -1, nullptr, 0);
    if (nChars <= 0)
        nChars = 1;   // the terminator alone
    // 26 bytes of header, then the face and its terminator.
    const SIZE_T cb = 26 + 2 * static_cast<SIZE_T>(nChars);
    // Zeroed memory matters: the menu, class and title words are never written and must read as
    // empty, and a face that fails to convert still ends up as an empty terminated string.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    if (h == nullptr)
        AfxThrowMemoryException();
    BYTE* p = static_cast<BYTE*>(::GlobalLock(h));
    // The handle has not reached DoModal yet, so its cleanup cannot free the block; it has to be
    // released before throwing.
    if (p == nullptr) {
        ::GlobalFree(h);
        AfxThrowMemoryException();
    }
    DWORD dwStyle = 0x96C800C4u;
    if ((m_nStyle & EXT_MB_SYSTEMMODAL_TEMPLATE) != 0)
        dwStyle |= DS_SYSMODAL;
    DWORD dwExStyle = 0;
    // Any layout direction other than 0 mirrors the whole dialog, child positions included, so
    // RecalcLayout can work in left-to-right coordinates throughout.
    if (g_ResourceManager->QueryLayoutDirection() != 0)
        dwExStyle |= WS_EX_LAYOUTRTL;
    if ((m_nStyle & MB_TOPMOST) != 0)
        dwExStyle |= WS_EX_TOPMOST;
    auto putWord = [&](size_t at, WORD w) { std::memcpy(p + at, &w, sizeof(w)); };
    std::memcpy(p + 0, &dwStyle, 4);
    std::memcpy(p + 4, &dwExStyle, 4);
    // The item count is zero because the controls are created in OnInitDialog, once the text can
    // be measured. The size below is provisional for the same reason; RecalcLayout replaces it.
    putWord(8, 0);       // no items
    putWord(10, 0);      // x
    putWord(12, 0);      // y
    putWord(14, 225);    // cx
    putWord(16, 152);    // cy
    // 18 menu, 20 class, 22 title: all empty (zero).
    putWord(24, 8);      // points
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strFace, -1, reinterpret_cast<LPWSTR>(p + 26), nChars);
    ::GlobalUnlock(h);
    return h;
}

INT_PTR CExtMsgBox::DoModal()
{
    // A remembered answer is returned at once, with no window, sound or countdown. The value -1 is
    // the default passed to the profile read and means that nothing was stored.
    if ((m_nStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) != 0) {
        if (CWinApp* pApp = AfxGetApp()) {
            const int nRemembered = static_cast<int>(pApp->GetProfileInt(g_strRegSectionName, GetDoNotShowAgainKey(), -1));
            if (nRemembered != -1)
                return nRemembered;
        }
    }
    HGLOBAL hTemplate = nullptr;
    INT_PTR nResult = m_nEscapeButtonID;
    try {
        hTemplate = AllocDialogTemplate();
        HWND hWndParent = m_hWndParentBox;
        // A null or already destroyed parent is replaced by the main window, so the box still has
        // an owner to disable where one exists.
        if (hWndParent == nullptr || !::IsWindow(hWndParent)) {
            CWnd* pMain = AfxGetMainWnd();
            hWndParent = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
        }
        InitModalIndirect(hTemplate, CWnd::FromHandle(hWndParent));
        // Cleared for each run; PreTranslateMessage sets it when handling a key throws, and the
        // result of the modal loop is then discarded for the escape button.
        m_bRunFailed = false;
        nResult = CExtNCW<CExtResizableDialog>::DoModal();
        if (m_bRunFailed)
            nResult = m_nEscapeButtonID;
    } catch (CException* e) {
        e->Delete();
        // The ID is read again here because OnInitDialog may have set it since nResult was
        // initialised.
        nResult = m_nEscapeButtonID;
    } catch (...) {
        nResult = m_nEscapeButtonID;
    }
    // The base class keeps the handle given to InitModalIndirect. It is cleared before the block
    // is freed so that the object is not left with a dangling handle.
    m_hDialogTemplate = nullptr;
    if (hTemplate != nullptr)
        ::GlobalFree(hTemplate);
    return nResult;
}

// Derives the whole button list, the default and escape IDs and the system icon from the style
// bits. It starts by dropping what was there, so buttons added before DoModal do not survive into
// the run. It must come before the Create methods, which read its results.
void CExtMsgBox::InitButtonsAndIcon()
{
    RemoveAllButtons();
    m_nDefaultButtonID = m_nEscapeButtonID = -1;
    // The "first" flag only chooses the position: without EXT_MB_EX_COPY_BUTTON neither condition
    // holds and no copy button is added.
    const bool bCopyFirst = (m_nExtStyle & (EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST))
        == (EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST);
    const bool bCopyLast = (m_nExtStyle & (EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST)) == EXT_MB_EX_COPY_BUTTON;
    // The two flags passed with each button are default and escape, in that order. A set in which
    // no button is marked as escape leaves m_nEscapeButtonID at -1, and the box then cannot be
    // dismissed with Esc or the close command.
    auto add = [&](UINT nID, bool bDefault, bool bEscape) {
        AddButtonByStringId(nID, TextOf(nID).nStringID, bDefault, bEscape);
    };
    if (bCopyFirst)
        add(ID_COPY, false, false);
    const size_t nSetStart = m_arrButtons.size();
    switch (m_nStyle & 0x0F) {
    case MB_OKCANCEL:
        add(IDOK, true, false);
        add(IDCANCEL, false, true);
        break;
    case MB_ABORTRETRYIGNORE:
        // No escape button here, so one of the three has to be chosen explicitly.
        add(IDABORT, true, false);
        add(IDRETRY, false, false);
        add(IDIGNORE, false, false);
        break;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        add(IDYES, true, false);
        if ((m_nStyle & EXT_MB_YES_TO_ALL) != 0)
            add(ID_YES_TO_ALL, false, false);
        add(IDNO, false, false);
        if ((m_nStyle & EXT_MB_NO_TO_ALL) != 0)
            add(ID_NO_TO_ALL, false, false);
        // Plain Yes/No has no neutral answer and hence no escape button; only the variant with
        // Cancel can be dismissed.
        if ((m_nStyle & 0x0F) == MB_YESNOCANCEL)
            add(IDCANCEL, false, true);
        break;
    case MB_RETRYCANCEL:
        add(IDRETRY, true, false);
        add(IDCANCEL, false, true);
        break;
    case MB_CANCELTRYCONTINUE:
        add(IDCANCEL, true, true);
        add(IDTRYAGAIN, false, false);
        add(IDCONTINUE, false, false);
        break;
    case 7:
        add(IDCONTINUE, true, false);
        add(IDABORT, false, false);
        break;
    case 8:
        add(ID_SKIP, true, false);
        add(ID_SKIP_ALL, false, false);
        add(IDCANCEL, false, true);
        break;
    case 9:
        add(IDIGNORE, true, false);
        add(ID_IGNORE_ALL, false, false);
        add(IDCANCEL, false, true);
        break;
    // Covers MB_OK and the set numbers not listed above. The single button is both default and
    // escape, so Enter, Esc and closing all answer IDOK.
    default:
        add(IDOK, true, true);
        break;
    }
    (void)nSetStart;
    if ((m_nStyle & MB_HELP) != 0)
        add(ID_HELP_BUTTON, false, false);
    if (bCopyLast)
        add(ID_COPY, false, false);
    // The default-button bits: the button at that index when it exists; beyond 0x500 the
    // first one.
    const UINT nDef = (m_nStyle & 0x0F00) >> 8;
    // The index counts the list as built, extra buttons included. MB_YESNO with 0x100 gives nDef
    // 1, which is No in the list Yes, No; with EXT_MB_YES_TO_ALL the same bits pick "Yes to all".
    // An index past the end of the list keeps the default chosen by the set.
    if (nDef != 0) {
        if (nDef > 5) {
            if (!m_arrButtons.empty())
                m_nDefaultButtonID = static_cast<int>(m_arrButtons[0]->m_nID);
        } else if (nDef < m_arrButtons.size()) {
            m_nDefaultButtonID = static_cast<int>(m_arrButtons[nDef]->m_nID);
        }
    }
    // A bitmap supplied by the caller takes precedence over the icon bits, which then only affect
    // the sound.
    if (m_bmpIcon.IsEmpty()) {
        LPCTSTR strIcon = nullptr;
        switch (m_nStyle & 0xF0) {
        case 0x10: strIcon = IDI_HAND; break;
        case 0x20: strIcon = IDI_QUESTION; break;
        case 0x30: strIcon = IDI_EXCLAMATION; break;
        case 0x40: strIcon = IDI_ASTERISK; break;
        default: break;
        }
        if (strIcon != nullptr) {
            if (HICON hIcon = ::LoadIconA(nullptr, strIcon)) {
                m_bmpIcon.AssignFromHICON(hIcon);
                ::DestroyIcon(hIcon);
            }
        }
    }
}

// Having no icon counts as success. The control starts with zero size, and RecalcLayout uses the
// presence of its window to decide whether to reserve space for it.
bool CExtMsgBox::CreateIconControl()
{
    if (m_bmpIcon.IsEmpty())
        return true;
    if (!m_wndIcon.Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_CENTER
                                  | SS_CENTERIMAGE, CRect(0, 0, 0, 0), this, 0))
        return false;
    m_wndIcon.SetBitmap(&m_bmpIcon);
    return true;
}

// Measures the text into m_sizeText and creates either a read-only edit or a static label, never
// both. Needs m_bmpIcon to be settled, because the icon narrows the width available for wrapping.
bool CExtMsgBox::CreateTextControl()
{
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // On a screen 1920 pixels wide the text wraps at 960 + 100 = 1060 pixels, less the icon and
    // two margins. The clamp to 1 below keeps the rectangle valid when a very wide icon would use
    // up the rest.
    int nWrap = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 100;
    if (!m_bmpIcon.IsEmpty())
        nWrap -= m_bmpIcon.GetSize().cx + 2 * DialogUnitsToPixelsX(m_nMarginX);
    nWrap = std::max(nWrap, 1);
    RECT rc = {0, 0, nWrap, nWrap};
    if (HDC hDC = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        // DT_CALCRECT only adjusts rc and draws nothing. DT_NOPREFIX has to match SS_NOPREFIX on
        // the label, or an ampersand in the text would be measured differently from how it is
        // shown.
        ExtRichDrawText(0, 0, hDC, m_strText, -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
    }
    m_sizeText = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    const DWORD dwExStyle = (m_nStyle & MB_RTLREADING) != 0 ? WS_EX_RTLREADING : 0;
    const DWORD dwBase = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if ((m_nExtStyle & EXT_MB_EX_EDIT_TEXT) != 0) {
        DWORD dwStyle = dwBase | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;
        if ((m_nStyle & MB_RIGHT) != 0)
            dwStyle |= ES_RIGHT;
        if ((m_nExtStyle & EXT_MB_EX_EDIT_SCROLL) != 0) {
            // The scroll bar takes its width out of the edit, so the control is widened by as much
            // to keep the measured line breaks.
            m_sizeText.cx += ::GetSystemMetrics(SM_CXVSCROLL);
            dwStyle |= WS_VSCROLL;
        }
        if (m_nMinTextHeight > 0)
            m_sizeText.cy = std::max(m_sizeText.cy, static_cast<LONG>(m_nMinTextHeight));
        // Applied after the minimum, so the maximum wins if they conflict: with a minimum of 200
        // and a maximum of 150 the height is 150.
        if (m_nMaxTextHeight > 0)
            m_sizeText.cy = std::min(m_sizeText.cy, static_cast<LONG>(m_nMaxTextHeight));
        if (!m_wndEdit.CreateEx(dwExStyle, "EDIT", "", dwStyle, CRect(0, 0, m_sizeText.cx, m_sizeText.cy), this, static_cast<UINT>(-1)))
            return false;
        // COLORREF(-1) marks a colour that was not set and leaves the control's own.
        if (m_clrEditText != COLORREF(-1))
            m_wndEdit.SetTextColor(m_clrEditText);
        if (m_clrEditBk != COLORREF(-1))
            m_wndEdit.SetBkColor(m_clrEditBk);
        m_wndEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        m_wndEdit.SetWindowText(m_strText);
        return true;
    }
    DWORD dwStyle = dwBase | SS_NOPREFIX;
    if ((m_nStyle & MB_RIGHT) != 0)
        dwStyle |= SS_RIGHT;
    if (!m_wndLabel.CreateEx(dwExStyle, "STATIC", m_strText, dwStyle, CRect(0, 0, m_sizeText.cx, m_sizeText.cy), this, static_cast<UINT>(-1)))
        return false;
    m_wndLabel.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    return true;
}

// Returns true without creating anything when neither flag is set. If both are set, the "display"
// wording wins.
bool CExtMsgBox::CreateCheckBox()
{
    if ((m_nStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) == 0)
        return true;
    const CString strText = (m_nStyle & EXT_MB_DO_NOT_DISPLAY_AGAIN) != 0
        ? ToolkitString(30756, "Don't display this &message again.")
        : ToolkitString(30757, "Don't ask this &question again.");
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    CClientDC dc(this);
    const CRect rcText = MeasureText(dc, hFont, strText, DT_SINGLELINE | DT_CALCRECT);
    m_sizeCheckBox = SIZE{rcText.Width() + DialogUnitsToPixelsX(m_nCheckBoxExtraWidth), rcText.Height()};
    HWND hWnd = ::CreateWindowExA(0, "BUTTON", strText,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | BS_AUTOCHECKBOX,
                                  0, 0, m_sizeCheckBox.cx, m_sizeCheckBox.cy, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_CHECK_BOX)),
                                  AfxGetInstanceHandle(), nullptr);
    if (hWnd == nullptr)
        return false;
    // The box starts checked unless the caller opts out, so by default the answer given is
    // remembered.
    if ((m_nExtStyle & EXT_MB_EX_CHECK_UNCHECKED) == 0)
        ::SendMessageA(hWnd, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    return true;
}

// Creates the buttons with zero size and works out one common size for them, which RecalcLayout
// then applies. A button that fails to be created does not stop the others; the result only
// reports it.
bool CExtMsgBox::CreateButtons()
{
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    m_sizeButton = SIZE{DialogUnitsToPixelsX(m_nMinButtonWidth), DialogUnitsToPixelsY(m_nMinButtonHeight)};
    bool bAll = true;
    CClientDC dc(this);
    for (const msgbox_button_info_t* p : m_arrButtons) {
        CString strMeasured = p->m_strText;
        // Measures with the starting number, the widest the caption gets: "&OK = 10" leaves room
        // for "&OK = 9", so the countdown needs no new layout.
        if (m_nTimeout != 0)
            strMeasured.Format("%s = %d", static_cast<LPCTSTR>(p->m_strText), m_nTimeout);
        const CRect rcText = MeasureText(dc, hFont, strMeasured, DT_SINGLELINE | DT_CALCRECT);
        m_sizeButton.cx = std::max(m_sizeButton.cx, static_cast<LONG>(rcText.Width()));
        m_sizeButton.cy = std::max(m_sizeButton.cy, static_cast<LONG>(rcText.Height()));
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
        dwStyle |= static_cast<int>(p->m_nID) == m_nDefaultButtonID ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND hWnd = ::CreateWindowExA(0, "BUTTON", p->m_strText, dwStyle, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(p->m_nID)),
                                      AfxGetInstanceHandle(), nullptr);
        if (hWnd == nullptr) {
            bAll = false;
            continue;
        }
        ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    }
    // Added after the loop, so the padding also goes on top of the minimum size when every caption
    // is short.
    m_sizeButton.cx += 2 * DialogUnitsToPixelsX(m_nButtonInnerMarginX);
    m_sizeButton.cy += 2 * DialogUnitsToPixelsY(m_nButtonInnerMarginY);
    return bAll;
}

// Places the controls from the sizes the Create methods stored, then fits the window around them.
// W and H grow as parts are added. With margins of 10, a half margin of 5, a 32x32 icon and 200x40
// text, W is 20 + 42 + 210 = 272, H is max(62, 65) = 65 and the text starts at x = 52.
void CExtMsgBox::RecalcLayout()
{
    const int mx = DialogUnitsToPixelsX(m_nMarginX), my = DialogUnitsToPixelsY(m_nMarginY);
    const int nHalfY = DialogUnitsToPixelsY(m_nMarginY / 2);
    const int g = DialogUnitsToPixelsX(m_nButtonGap);
    int W = 2 * mx, H = 2 * my, x = mx;
    if (m_wndIcon.GetSafeHwnd() != nullptr) {
        const SIZE si = m_bmpIcon.GetSize();
        m_wndIcon.MoveWindow(mx, my, si.cx, si.cy);
        W += si.cx + mx;
        H += si.cy + my;
        x = si.cx + 2 * mx;
    }
    const int tw = m_sizeText.cx, th = m_sizeText.cy;
    W += tw + mx;
    H = std::max(H, th + 2 * my + nHalfY);
    if (m_wndLabel.GetSafeHwnd() != nullptr)
        m_wndLabel.MoveWindow(x, my, tw, th);
    else if (m_wndEdit.GetSafeHwnd() != nullptr)
        m_wndEdit.MoveWindow(x, my, tw, th);
    if (HWND hCheck = ::GetDlgItem(m_hWnd, ID_CHECK_BOX)) {
        // The check box lines up with the text and sits below it. Continuing the numbers above, c
        // is 65, and a check box 16 high raises H to 65 + 16 + 10 = 91.
        const int c = th + 2 * my + nHalfY;
        ::MoveWindow(hCheck, x, c, m_sizeCheckBox.cx, m_sizeCheckBox.cy, TRUE);
        W = std::max(W, static_cast<int>(x + mx + m_sizeCheckBox.cx));
        H = std::max(H, static_cast<int>(c + m_sizeCheckBox.cy + my));
    }
    const int n = static_cast<int>(m_arrButtons.size());
    const int bw = m_sizeButton.cx, bh = m_sizeButton.cy;
    // The test for zero avoids a negative width from the (n - 1) gaps when there are no buttons.
    const int s = n > 0 ? n * bw + (n - 1) * g : 0;
    W = std::max(W, 2 * mx + s);
    const int T = H + my + bh;
    // Works out to H, so the button row begins right below the content and one margin remains
    // under it.
    const int nRowTop = T - bh - my;
    int bx = (m_nStyle & EXT_MB_RIGHT_BUTTONS) != 0 ? W - s - mx : (W - s) / 2;
    for (const msgbox_button_info_t* p : m_arrButtons) {
        if (HWND hButton = ::GetDlgItem(m_hWnd, static_cast<int>(p->m_nID)))
            ::MoveWindow(hButton, bx, nRowTop, bw, bh, TRUE);
        // Advances even when the button's window is missing, which leaves a gap and keeps the row
        // at the width computed in s.
        bx += bw + g;
    }
    CRect rc(0, 0, W, T);
    // W and T describe the client area; this adds the caption and borders before the window is
    // sized.
    CalcWindowRect(&rc);
    MoveWindow(&rc);
    CenterWindow();
}

// The order of steps matters: the button list and icon come first because the text width and the
// button windows depend on them, subclassing needs the children to exist, and the layout needs the
// measured sizes.
BOOL CExtMsgBox::OnInitDialog()
{
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SetWindowText(m_strCaption);
    SetWindowContextHelpId(m_nHelpID);
    InitButtonsAndIcon();
    CreateIconControl();
    CreateTextControl();
    CreateCheckBox();
    CreateButtons();
    SubclassChildControls(m_hWnd);
    RecalcLayout();
    if ((m_nStyle & EXT_MB_NO_SOUND) == 0)
        ::MessageBeep(m_nStyle & 0xF0);
    if ((m_nStyle & MB_SETFOREGROUND) != 0)
        SetForegroundWindow();
    // With no escape button the close command would do nothing, so it is greyed out to show that
    // an answer is required.
    if (m_nEscapeButtonID == -1)
        if (HMENU hSys = ::GetSystemMenu(m_hWnd, FALSE))
            ::EnableMenuItem(hSys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The timer fires once a second. The captions start without a number, so with a timeout of 10
    // the default button first changes after one second, to "= 9".
    if (GetTimeout() != 0) {
        if ((m_nFlags & 0x01) != 0)
            EnableButtonsAndCheck(false);
        m_nTimerID = SetTimer(ID_TIMER_COUNTDOWN, 1000, nullptr);
    }
    if (m_nDefaultButtonID != -1)
        if (HWND hDefault = ::GetDlgItem(m_hWnd, m_nDefaultButtonID)) {
            ::SetFocus(hDefault);
            // FALSE tells Windows that the focus has already been set; TRUE would move it to the
            // first tab stop.
            return FALSE;
        }
    return TRUE;
}

void CExtMsgBox::EnableButtonsAndCheck(bool bEnable)
{
    for (const msgbox_button_info_t* p : m_arrButtons)
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(p->m_nID)))
            ::EnableWindow(h, bEnable);
    if (HWND h = ::GetDlgItem(m_hWnd, ID_CHECK_BOX))
        ::EnableWindow(h, bEnable);
}

// The timer ID goes back to 0 when the countdown ends, so the lock opens by itself although the
// flag in m_nFlags stays set.
bool CExtMsgBox::IsCountdownLocking() const
{
    return m_nTimerID != 0 && (m_nFlags & 0x01) != 0;
}

// Returns true once the counter is at zero. A counter already at zero is not decremented, so it
// cannot run into negative numbers.
bool CExtMsgBox::OnTimeoutTick()
{
    if (m_nTimeout == 0)
        return true;
    --m_nTimeout;
    return m_nTimeout == 0;
}

void CExtMsgBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != ID_TIMER_COUNTDOWN) {
        CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
        return;
    }
    // Expiry has two meanings. If the buttons were kept disabled, they are now enabled and the
    // user still has to answer; otherwise the default button answers for the user. Without a
    // default button the box simply stays open.
    if (OnTimeoutTick()) {
        KillTimer(ID_TIMER_COUNTDOWN);
        m_nTimerID = 0;
        if ((m_nFlags & 0x01) != 0)
            EnableButtonsAndCheck(true);
        else if (m_nDefaultButtonID != -1)
            EndDialogWithButton(static_cast<UINT>(m_nDefaultButtonID));
    }
    // Also runs on the last tick, where m_nTimeout is 0 and the button gets its plain caption
    // back. Ending a modal dialog only stops its loop, so the window handles still work here.
    if (m_nDefaultButtonID == -1)
        return;
    HWND hDefault = ::GetDlgItem(m_hWnd, m_nDefaultButtonID);
    if (hDefault == nullptr)
        return;
    CString s = ButtonTextOf(static_cast<UINT>(m_nDefaultButtonID));
    if (m_nTimeout > 0)
        s.Format("%s = %d", static_cast<LPCTSTR>(ButtonTextOf(static_cast<UINT>(m_nDefaultButtonID))), m_nTimeout);
    ::SetWindowTextA(hDefault, s);
}

// The common exit for an answer. The ID is stored only if the check box exists and is checked,
// under the key that DoModal reads next time. The failure path in PreTranslateMessage calls
// EndDialog directly, so a failed run is never remembered.
void CExtMsgBox::EndDialogWithButton(UINT nID)
{
    if ((m_nStyle & (EXT_MB_DO_NOT_DISPLAY_AGAIN | EXT_MB_DO_NOT_ASK_AGAIN)) != 0) {
        HWND hCheck = ::GetDlgItem(m_hWnd, ID_CHECK_BOX);
        if (hCheck != nullptr && ::SendMessageA(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED)
            if (CWinApp* pApp = AfxGetApp())
                pApp->WriteProfileInt(g_strRegSectionName, GetDoNotShowAgainKey(), static_cast<int>(nID));
    }
    EndDialog(static_cast<int>(nID));
}

BOOL CExtMsgBox::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Help and copy are handled here and leave the box open. A non-null pHandlerInfo means the
    // framework is only asking whether a handler exists, so nothing may be carried out then.
    if (nID == ID_HELP_BUTTON && nCode == CN_COMMAND && pHandlerInfo == nullptr) {
        InvokeHelp();
        return TRUE;
    }
    // The text controls have ID -1, which arrives as 0xFFFF in a command message. A click on the
    // check box has the same code as CN_COMMAND, so without this test ticking it would end the
    // box.
    if (nID == static_cast<UINT>(-1) || nID == 0xFFFF || nID == ID_CHECK_BOX || nCode != CN_COMMAND
        || pHandlerInfo != nullptr)
        return CExtNCW<CExtResizableDialog>::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nID == ID_COPY) {
        CopyTextToClipboard();
        return TRUE;
    }
    // Whatever command is left is taken as the answer, and its ID becomes the result of DoModal.
    EndDialogWithButton(nID);
    return TRUE;
}

BOOL CExtMsgBox::PreTranslateMessage(MSG* pMsg)
{
    // The modal loop calls this directly: an exception from a key's work (copying, help)
    // ends the run here, and the box answers its escape button.
    try {
        return PreTranslateBoxMessage(pMsg);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    m_bRunFailed = true;
    // The window may already be gone when the exception arrives, hence the check; m_bRunFailed
    // alone is enough for DoModal to choose the result.
    if (m_hWnd != nullptr)
        EndDialog(m_nEscapeButtonID);
    return TRUE;
}

BOOL CExtMsgBox::PreTranslateBoxMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_hWnd != nullptr
        && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        // Swallows every key press while the countdown locks the box, so neither Enter nor Esc can
        // get around the disabled buttons.
        if (IsCountdownLocking())
            return TRUE;
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (pMsg->wParam) {
        case VK_RETURN: {
            HWND hFocus = ::GetFocus();
            if (hFocus == nullptr || CWnd::FromHandlePermanent(hFocus) == nullptr)
                break;
            // A focused button becomes the default before it answers. If the focus is elsewhere,
            // such as on the check box, the current default answers instead. The inner break only
            // leaves this loop.
            for (const msgbox_button_info_t* p : m_arrButtons)
                if (::GetDlgItem(m_hWnd, static_cast<int>(p->m_nID)) == hFocus) {
                    m_nDefaultButtonID = static_cast<int>(p->m_nID);
                    break;
                }
            if (m_nDefaultButtonID == -1)
                break;
            EndDialogWithButton(static_cast<UINT>(m_nDefaultButtonID));
            return TRUE;
        }
        case VK_ESCAPE:
        case VK_CANCEL:
            if (m_nEscapeButtonID != -1)
                EndDialogWithButton(static_cast<UINT>(m_nEscapeButtonID));
            // The key is consumed even without an escape button, so the base class cannot close
            // the box on its own.
            return TRUE;
        case 'C':
        case VK_INSERT:
            // Bit 29 of lParam is set while Alt is held, so only plain Ctrl+C and Ctrl+Insert
            // count. They are consumed even when copying is switched off, so a focused edit
            // control does not copy its selection instead.
            if (bCtrl && !bShift && (pMsg->lParam & (1 << 29)) == 0) {
                if ((m_nExtStyle & EXT_MB_EX_NO_COPY_KEYS) == 0)
                    CopyTextToClipboard();
                return TRUE;
            }
            break;
        case VK_F1:
            if ((m_nExtStyle & EXT_MB_EX_F1_HELP) != 0)
                InvokeHelp();
            return TRUE;
        default:
            break;
        }
    }
    return CExtNCW<CExtResizableDialog>::PreTranslateMessage(pMsg);
}

// Takes over closing completely: the base class never sees WM_CLOSE. During a locking countdown,
// or without an escape button, the request is ignored.
LRESULT CExtMsgBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        if (IsCountdownLocking())
            return 0;
        if (m_nEscapeButtonID != -1)
            EndDialogWithButton(static_cast<UINT>(m_nEscapeButtonID));
        return 0;
    }
    return CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
}

// Copies the full message text without caption or button names, whatever is selected in the edit
// control.
bool CExtMsgBox::CopyTextToClipboard()
{
    return ExtSetClipboardText(m_hWnd, m_strText, static_cast<size_t>(m_strText.GetLength()));
}

void CExtMsgBox::InvokeHelp()
{
    OnHelp();
}

// ---- entry points -----------------------------------------------------------------------------

int ShowExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption, UINT nStyle, UINT nHelpID,
                  LPCTSTR strUniqueName, UINT nExtStyle, UINT nTimeoutSeconds, bool bKeepButtonsDisabled,
                  const CExtBitmap* pBmpIcon)
{
    // If a control still held the mouse capture, for instance when called from a button handler,
    // the box would not receive the mouse.
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    CExtMsgBox box(hWndParent, strText, strCaption, nStyle, nHelpID, strUniqueName, nExtStyle);
    if (nTimeoutSeconds != 0)
        box.SetTimeout(static_cast<int>(nTimeoutSeconds), bKeepButtonsDisabled);
    // Must happen before DoModal, since InitButtonsAndIcon loads a system icon only if the bitmap
    // is still empty.
    if (pBmpIcon != nullptr && !pBmpIcon->IsEmpty())
        box.GetIcon() = *pBmpIcon;
    const int nResult = static_cast<int>(box.DoModal());
    if (box.GetSafeHwnd() != nullptr)
        box.DestroyWindow();
    return nResult;
}

// Loads both strings and passes on to ShowExtMsgBox. A caption ID of 0 asks for the application's
// name; a caption that is still empty after loading ends up the same way through the constructor.
int ShowExtMsgBoxByResourceIds(HWND hWndParent, UINT nTextID, UINT nCaptionID, UINT nStyle, UINT nHelpID,
                               LPCTSTR strUniqueName, UINT nExtStyle, UINT nTimeoutSeconds,
                               bool bKeepButtonsDisabled, const CExtBitmap* pBmpIcon)
{
    CString strText, strCaption;
    g_ResourceManager->LoadStringDefault(strText, nTextID);
    if (nCaptionID != 0)
        g_ResourceManager->LoadStringDefault(strCaption, nCaptionID);
    else
        strCaption = ApplicationName();
    return ShowExtMsgBox(hWndParent, strText, strCaption, nStyle, nHelpID, strUniqueName, nExtStyle,
                         nTimeoutSeconds, bKeepButtonsDisabled, pBmpIcon);
}
