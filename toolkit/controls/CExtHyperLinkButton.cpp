/*
 * Shows a button as a link and opens its address. OnClick takes the stored address or, without
 * one, the button text and passes it through OpenLink to OpenByDecision, which tries the URL
 * object, ShellExecute and the program registered for .htm files in an order that depends on the
 * address. Success there, except for .lnk and .cpl files, sets the visited flag, which PaintButton
 * turns into the look that DrawLinkText and GetLinkTextColor draw. OpenTarget uses the same
 * decision without a button.
 */
#include "CExtHyperLinkButton.h"

#include "ExtControlsInternal.h"
#include "ExtMsgBox.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

#include <framework/gdi.h>

#include <mbctype.h>
#include <mbstring.h>
#include <cstring>
#include <vector>
#include <objbase.h>
#include <shellapi.h>
#include <intshcut.h>

IMPLEMENT_DYNCREATE(CExtHyperLinkButton, CExtButton)

namespace {

const UINT kLinkCursorId = 30264;

// Other numbers give null, which the callers treat differently: ShellExecuteA then uses the
// default verb, while HtmlAssociationCommandGet falls back to "open".
LPCSTR VerbText(int nVerb)
{
    switch (nVerb) {
    case CExtHyperLinkButton::__VERB_OPEN: return "open";
    case CExtHyperLinkButton::__VERB_EDIT: return "edit";
    case CExtHyperLinkButton::__VERB_PRINT: return "print";
    default: return nullptr;
    }
}

// Case-insensitive, multibyte-aware prefix and suffix tests.
bool HasPrefix(LPCSTR strText, LPCSTR strPrefix)
{
    const size_t n = ::strlen(strPrefix);
    return ::strlen(strText) >= n
        && ::_mbsnbicmp(reinterpret_cast<const unsigned char*>(strText),
                        reinterpret_cast<const unsigned char*>(strPrefix), n) == 0;
}

bool HasSuffix(LPCSTR strText, LPCSTR strSuffix)
{
    const size_t nText = ::strlen(strText), n = ::strlen(strSuffix);
    if (nText < n)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText);
    // The suffix must begin on a character, not on the second byte of one.
    if (::_mbsbtype(p, nText - n) == _MBC_TRAIL)
        return false;
    return ::_mbsicmp(p + (nText - n), reinterpret_cast<const unsigned char*>(strSuffix)) == 0;
}

bool IsWebTarget(LPCSTR strTarget)
{
    return HasPrefix(strTarget, "http://") || HasPrefix(strTarget, "file://")
        || HasPrefix(strTarget, "www.") || HasPrefix(strTarget, "web.");
}

// A registry string value read whole and terminated; false when missing or not a string.
bool ReadRegistryString(HKEY hKeyRoot, LPCSTR strPath, CString& strValue)
{
    strValue.Empty();
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hKeyRoot, strPath, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return false;
    char buf[261];
    // One byte is held back because a registry string need not be stored with its terminator. A
    // value over 260 bytes makes the query fail, so it is refused rather than cut. The null value
    // name reads the key's default value.
    DWORD dwType = 0, cb = sizeof(buf) - 1;
    const LONG nResult = ::RegQueryValueExA(hKey, nullptr, nullptr, &dwType,
                                            reinterpret_cast<BYTE*>(buf), &cb);
    ::RegCloseKey(hKey);
    if (nResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return false;
    buf[cb < sizeof(buf) ? cb : sizeof(buf) - 1] = '\0';
    if (dwType == REG_EXPAND_SZ) {
        char expanded[1024];
        // The returned size includes the terminator; above 1024 the expansion did not fit and is
        // refused.
        const DWORD n = ::ExpandEnvironmentStringsA(buf, expanded, sizeof(expanded));
        if (n == 0 || n > sizeof(expanded))
            return false;
        strValue = expanded;
    } else {
        strValue = buf;
    }
    return true;
}

// The scheme of an address ("http" of "http://x"), empty for a plain path (a drive letter
// is no scheme).
CString SchemeOf(LPCSTR strTarget)
{
    int n = 0;
    while (strTarget[n] != '\0'
           && ((strTarget[n] >= 'a' && strTarget[n] <= 'z') || (strTarget[n] >= 'A' && strTarget[n] <= 'Z')
               || (n > 0 && ((strTarget[n] >= '0' && strTarget[n] <= '9') || strTarget[n] == '+'
                             || strTarget[n] == '-' || strTarget[n] == '.'))))
        ++n;
    if (n < 2 || strTarget[n] != ':')
        return CString();
    CString strScheme(strTarget, n);
    strScheme.MakeLower();
    return strScheme;
}

} // namespace

// A new link sizes itself to its text and may show the visited look, while the hover underline
// waits for SetHoverUnderline. In GetLinkTextColor a colour answered by the paint manager goes
// before the ones set here.
CExtHyperLinkButton::CExtHyperLinkButton()
    : m_nLinkFlags(__LINK_SHOW_VISITED | __LINK_AUTO_SIZE)
    , m_clrVisited(RGB(128, 0, 128))
    , m_nUnderlineFlags(0)
{
    m_nMnemonicFlags &= ~0x01;
    SetCaptionMargins(2, 2, 2, 2);
    SetTextColorNormal(RGB(0, 0, 255));
    SetTextColorHover(RGB(255, 0, 0));
    if (!SetCursorById(kLinkCursorId) || GetButtonCursor() == nullptr)
        SetCursorById(32649); // the system's hand while the toolkit's own is not linked in
}

CExtHyperLinkButton::~CExtHyperLinkButton() = default;

// The flag is kept even without __LINK_SHOW_VISITED, but PaintButton asks for the visited look
// only when both are set.
void CExtHyperLinkButton::SetVisited(bool bVisited)
{
    if (bVisited)
        m_nLinkFlags |= __LINK_VISITED;
    else
        m_nLinkFlags &= ~__LINK_VISITED;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtHyperLinkButton::SetHoverUnderline(bool bOn)
{
    if (bOn)
        m_nUnderlineFlags |= 0x01;
    else
        m_nUnderlineFlags &= ~0x01;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- clicks and opening ------------------------------------------------------------------------

void CExtHyperLinkButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if ((m_nLinkFlags & __LINK_PLAIN_BUTTON) != 0) {
        // The click handler may destroy this button, so the handle is copied first. Afterwards the
        // object is used only if the window exists and the framework still maps it to this
        // address; comparing the pointer does not touch the object.
        HWND hWnd = m_hWnd;
        CExtButton::OnClick(bKeyboard, bDropDownPart);
        if (hWnd != nullptr && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
            SetVisited(true);
        return;
    }
    // In link mode the base class's click processing is not run. A stored address wins over the
    // button text, and bShowErrors is false for both.
    if (!m_strURL.IsEmpty()) {
        OpenLink(m_strURL, __VERB_OPEN, false);
        return;
    }
    CString strText;
    GetButtonText(strText);
    strText.Trim();
    OpenLink(strText, __VERB_OPEN, false);
}

bool CExtHyperLinkButton::OpenLink(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    // Passing this routes the attempts through the button's own OpenWith methods and lets success
    // set the visited flag.
    return OpenByDecision(this, strTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::OpenTarget(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    if (strTarget == nullptr || *strTarget == '\0')
        return false;
    const CString strScheme = SchemeOf(strTarget);
    // An address with a scheme goes on only if the scheme is one of these five. One without a
    // scheme, such as "readme.txt" or a drive path, goes on too.
    if (!strScheme.IsEmpty() && strScheme != "http" && strScheme != "https"
        && strScheme != "ftp" && strScheme != "file" && strScheme != "mailto")
        return false;
    return OpenByDecision(nullptr, strTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::OpenByDecision(CExtHyperLinkButton* pButton, LPCTSTR strTarget,
                                         int nVerb, bool bShowErrors)
{
    if (strTarget == nullptr)
        strTarget = "";
    // Each lambda picks the button's method or, without a button, the function behind it, so the
    // order below is written once for both cases.
    auto urlObject = [&](bool bErrors) {
        return pButton != nullptr ? pButton->OpenWithUrlObject(strTarget, nVerb, bErrors)
                                  : UrlObjectOpen(strTarget, nVerb);
    };
    auto shellExecute = [&](bool bErrors) {
        return pButton != nullptr ? pButton->OpenWithShellExecute(strTarget, nVerb, bErrors)
                                  : ShellExecuteOpen(strTarget, nVerb, bErrors);
    };
    auto association = [&](bool bErrors) {
        return pButton != nullptr ? pButton->OpenWithHtmlAssociation(strTarget, nVerb, bErrors)
                                  : HtmlAssociationOpen(strTarget, nVerb, bErrors);
    };
    bool bOpened;
    // The || chains stop at the first way that succeeds. Web addresses start with the .htm
    // program; other targets start with the URL object, end with that program and pass false, so
    // bShowErrors does not reach them. The length of at least 5 demands one character in front of
    // ".lnk" or ".cpl".
    if (IsWebTarget(strTarget)) {
        bOpened = association(bShowErrors) || urlObject(bShowErrors) || shellExecute(bShowErrors);
    } else if (::strlen(strTarget) >= 5 && (HasSuffix(strTarget, ".lnk") || HasSuffix(strTarget, ".cpl"))) {
        // These files go straight to the shell, whatever nVerb says. ShellExecuteA reports success
        // as a value above 32. The method returns at once, so no other way is tried, no message is
        // shown here and the visited flag stays as it was.
        const INT_PTR nCode = reinterpret_cast<INT_PTR>(
            ::ShellExecuteA(::GetDesktopWindow(),
                            g_PaintManagerHolder.IsWin2000OrLater() ? nullptr : "open", strTarget,
                            nullptr, nullptr, SW_SHOW));
        return nCode > 32;
    } else {
        bOpened = urlObject(false) || shellExecute(false) || association(false);
    }
    if (bOpened && pButton != nullptr)
        pButton->SetVisited(true);
    return bOpened;
}

bool CExtHyperLinkButton::OpenWithUrlObject(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    (void)bShowErrors;
    return UrlObjectOpen(strTarget, nVerb);
}

bool CExtHyperLinkButton::OpenWithShellExecute(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    return ShellExecuteOpen(strTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::OpenWithHtmlAssociation(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    return HtmlAssociationOpen(strTarget, nVerb, bShowErrors);
}

bool CExtHyperLinkButton::UrlObjectOpen(LPCTSTR strTarget, int nVerb)
{
    if (strTarget == nullptr || *strTarget == '\0')
        return false;
    // CoInitialize also succeeds when the thread already has COM, and each success must be matched
    // by one CoUninitialize. It fails when the thread uses the other threading model; COM is
    // usable then, so the opening is still tried. UrlObjectInvoke releases its object before
    // returning, hence before CoUninitialize.
    const HRESULT hrInit = ::CoInitialize(nullptr);
    const bool bOpened = UrlObjectInvoke(strTarget, VerbText(nVerb));
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    return bOpened;
}

bool CExtHyperLinkButton::UrlObjectInvoke(LPCTSTR strAddress, LPCTSTR strVerb)
{
    IUniformResourceLocatorA* pURL = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IUniformResourceLocatorA, reinterpret_cast<void**>(&pURL)))
        || pURL == nullptr)
        return false;
    bool bOpened = false;
    if (SUCCEEDED(pURL->SetURL(strAddress, IURL_SETURL_FL_GUESS_PROTOCOL))) {
        URLINVOKECOMMANDINFOA info = {};
        info.dwcbSize = sizeof(info);
        info.dwFlags = IURL_INVOKECOMMAND_FL_ALLOW_UI;
        info.hwndParent = ::GetDesktopWindow();
        // A verb number other than open, edit and print passes no verb.
        info.pcszVerb = strVerb;
        bOpened = SUCCEEDED(pURL->InvokeCommand(&info));
    }
    pURL->Release();
    return bOpened;
}

bool CExtHyperLinkButton::HtmlAssociationCommandGet(int nVerb, CString& strCommand)
{
    strCommand.Empty();
    CString strClass;
    // The default value of ".htm" names a class. For a class "htmlfile" and the open verb, the
    // command is read from "htmlfile\shell\open\command".
    if (!ReadRegistryString(HKEY_CLASSES_ROOT, ".htm", strClass) || strClass.IsEmpty())
        return false;
    LPCSTR strVerb = VerbText(nVerb);
    const CString strKey = strClass + "\\shell\\" + (strVerb != nullptr ? strVerb : "open") + "\\command";
    return ReadRegistryString(HKEY_CLASSES_ROOT, strKey, strCommand) && !strCommand.IsEmpty();
}

bool CExtHyperLinkButton::ShellExecuteOpen(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    if (strTarget == nullptr || *strTarget == '\0')
        return false;
    const INT_PTR nCode = reinterpret_cast<INT_PTR>(::ShellExecuteA(
        ::GetDesktopWindow(), VerbText(nVerb), strTarget, nullptr, nullptr, SW_SHOW));
    // Values up to 32 are error codes, which GetOpenErrorText puts into words.
    if (nCode > 32)
        return true;
    if (bShowErrors)
        ShowOpenError(static_cast<int>(nCode));
    return false;
}

CString CExtHyperLinkButton::BuildAssociationCommandLine(LPCTSTR strCommand, LPCTSTR strTarget)
{
    // A quotation mark in the target would end the quoted argument early, and a line break would
    // split the command line. The empty result makes HtmlAssociationOpen start nothing.
    if (strCommand == nullptr || strTarget == nullptr || *strTarget == '\0'
        || ::strpbrk(strTarget, "\"\r\n") != nullptr)
        return CString();
    CString strQuoted = "\"";
    strQuoted += strTarget;
    // Backslashes in front of the closing quotation mark are doubled, so that they stay
    // backslashes and the mark still closes the argument.
    for (int i = static_cast<int>(std::strlen(strTarget)) - 1; i >= 0 && strTarget[i] == '\\'; --i)
        strQuoted += '\\';
    strQuoted += "\"";
    // Every "%1" of the template, with or without its own quotation marks, becomes the
    // quoted target; a template without one gets the target appended.
    const CString strTemplate = strCommand;
    CString strLine;
    bool bReplaced = false;
    for (int i = 0; i < strTemplate.GetLength();) {
        if (strTemplate.Mid(i, 4) == "\"%1\"") {
            strLine += strQuoted;
            i += 4;
            bReplaced = true;
        } else if (strTemplate.Mid(i, 2) == "%1") {
            strLine += strQuoted;
            i += 2;
            bReplaced = true;
        } else {
            strLine += strTemplate[i];
            ++i;
        }
    }
    if (!bReplaced) {
        strLine.TrimRight();
        return strLine + " " + strQuoted;
    }
    return strLine;
}

bool CExtHyperLinkButton::HtmlAssociationOpen(LPCTSTR strTarget, int nVerb, bool bShowErrors)
{
    if (strTarget == nullptr || *strTarget == '\0')
        return false;
    CString strCommand;
    if (!HtmlAssociationCommandGet(nVerb, strCommand))
        return false;
    // A target that begins like an option would reach the program as one.
    CString strLine = strTarget[0] == '-' ? CString() : BuildAssociationCommandLine(strCommand, strTarget);
    if (strLine.IsEmpty())
        return false;
    // WinExec takes program and arguments as one string, so the quoting done above is what keeps a
    // target with spaces a single argument.
    const UINT nCode = ::WinExec(strLine, SW_SHOW);
    if (nCode > 32)
        return true;
    if (bShowErrors)
        ShowOpenError(static_cast<int>(nCode));
    return false;
}

CString CExtHyperLinkButton::GetOpenErrorText(int nCode)
{
    switch (nCode) {
    case 0: return "OS is out of memory or resources.";
    case 2: return "File was not found.";
    case 3: return "Path was not found.";
    case 5: return "OS denied access to the file.";
    case 8: return "Not enough memory.";
    case 11: return "EXE file is invalid (must run on other platform or error in its image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The filename association is incomplete or invalid.";
    case 28: return "DDE transaction could not be completed due to request timed out.";
    case 29: return "DDE transaction failed.";
    case 30: return "DDE transaction was not completed due to other DDE transactions.";
    case 31: return "There is no application associated with the given filename extension.";
    case 32: return "DLL was not found.";
    // A code without its own text is shown in decimal and hexadecimal: 1 gives "Unknown Error
    // (1=0x1) occurred."
    default: {
        CString s;
        s.Format("Unknown Error (%d=0x%X) occurred.", nCode, static_cast<unsigned>(nCode));
        return s;
    }
    }
}

void CExtHyperLinkButton::ShowOpenError(int nCode)
{
    CString strText;
    // The temporary from GetOpenErrorText lives until the end of this statement, so its character
    // pointer stays valid during Format.
    strText.Format("Unable to open hyper link:\n%s", static_cast<LPCSTR>(GetOpenErrorText(nCode)));
    UINT nStyle = MB_ICONERROR;
    if (g_ResourceManager->QueryLayoutDirection() != 0)
        nStyle |= MB_RTLREADING;
    ShowExtMsgBox(nullptr, strText, nullptr, nStyle);
}

// ---- painting ----------------------------------------------------------------------------------

void CExtHyperLinkButton::GetLinkDisplayText(CString& strText)
{
    GetButtonText(strText);
}

COLORREF CExtHyperLinkButton::GetLinkTextColor(bool bVisitedLook, bool bEnabled,
                                               bool bShowFocusFlag, bool bFocused, bool bHot,
                                               bool bPressed)
{
    (void)bShowFocusFlag;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    COLORREF clr = COLORREF(-1);
    if (pPM != nullptr) {
        // The query needs a DC and none is passed in, so the screen's is borrowed for this one
        // call.
        HDC hDC = ::GetDC(nullptr);
        clr = pPM->QueryControlTextColor(*CDC::FromHandle(hDC), bEnabled, bFocused, bHot,
                                         bPressed, this);
        ::ReleaseDC(nullptr, hDC);
    }
    // An answer from the paint manager overrides the button's own colours; -1 means it gave none.
    if (clr != COLORREF(-1))
        return clr;
    if (bEnabled) {
        // Pressed, hot and focused come before visited, so a visited link that has the focus shows
        // the hover colour.
        if (bPressed || bHot || bFocused)
            clr = GetTextColorHover();
        else if (bVisitedLook)
            clr = m_clrVisited;
        else
            clr = GetTextColorNormal();
        if (clr == COLORREF(-1) && pPM != nullptr)
            clr = pPM->LookupColor(COLOR_BTNTEXT, this);
        return clr;
    }
    clr = GetTextColorDisabled();
    if (clr == COLORREF(-1) && pPM != nullptr)
        clr = pPM->LookupColor(CExtPaintManager::CLR_TEXT_DISABLED, this);
    return clr;
}

void CExtHyperLinkButton::DrawLinkText(CDC& dc, const RECT& rc, bool bVisitedLook, bool bEnabled,
                                       bool bShowFocusFlag, bool bFocused, bool bHot,
                                       bool bPressed)
{
    CString strText;
    GetLinkDisplayText(strText);
    HDC hDC = dc.GetSafeHdc();
    if (strText.IsEmpty() || hDC == nullptr)
        return;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    BYTE nStyle = 0;
    if ((bHot || bPressed) && (m_nUnderlineFlags & 0x01) != 0)
        nStyle |= 0x02;
    HFONT hFont = extctl::CreateButtonPaintFont(BridgePaintManager(), this, GetButtonFont(),
                                                GetDefault(true) ? FW_BOLD : 0, nStyle);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(
        hDC, GetLinkTextColor(bVisitedLook, bEnabled, bShowFocusFlag, bFocused, bHot, bPressed));
    RECT rcPad;
    GetCaptionPadding(rcPad);
    RECT rcContent = { rc.left + rcPad.left, rc.top + rcPad.top, rc.right - rcPad.right,
                       rc.bottom - rcPad.bottom };
    const bool bMultiLine = (GetStyle() & BS_MULTILINE) != 0;
    // The text is measured first, its size is put at the top left of the padded area, and the
    // spare space then moves it. An area of 100 by 20 and a text of 60 by 14 leave 40 and 6, so
    // centring shifts by 20 and 3.
    RECT rcText = rcContent;
    extctl::DrawTextAuto(hDC, strText, strText.GetLength(), &rcText,
                         DT_CALCRECT | (bMultiLine ? DT_WORDBREAK : DT_SINGLELINE));
    const int cxText = rcText.right - rcText.left, cyText = rcText.bottom - rcText.top;
    rcText = { rcContent.left, rcContent.top, rcContent.left + cxText, rcContent.top + cyText };
    const int nAlign = GetCaptionAlign();
    UINT nFlags = bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    const int cxSpare = (rcContent.right - rcContent.left) - cxText;
    const int cySpare = (rcContent.bottom - rcContent.top) - cyText;
    // In the low two bits 2 is right, 1 is centre and the rest is left. The shift places the
    // block; the flag aligns the shorter lines of wrapped text inside it.
    if ((nAlign & 0x03) == 2) {
        ::OffsetRect(&rcText, cxSpare, 0);
        nFlags |= DT_RIGHT;
    } else if ((nAlign & 0x03) == 1) {
        ::OffsetRect(&rcText, cxSpare / 2, 0);
        nFlags |= DT_CENTER;
    }
    // Bit 0x10 means bottom, a value of 4 under the mask 0x1C means top, and the rest is centred.
    // DrawText honours DT_BOTTOM and DT_VCENTER only for single lines, so the shift is what places
    // wrapped text.
    if ((nAlign & 0x10) != 0) {
        ::OffsetRect(&rcText, 0, cySpare);
        nFlags |= DT_BOTTOM;
    } else if ((nAlign & 0x1C) != 4) {
        ::OffsetRect(&rcText, 0, cySpare / 2);
        nFlags |= DT_VCENTER;
    }
    extctl::DrawTextAuto(hDC, strText, strText.GetLength(), &rcText, nFlags);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    // The focus rectangle surrounds the placed text, not the client area. DrawFocusRect inverts
    // pixels, so a second call in the same painting would remove it.
    if (bShowFocusFlag && bFocused) {
        RECT rcFocus = { rcText.left - 2, rcText.top - 2, rcText.right + 2, rcText.bottom + 1 };
        ::DrawFocusRect(hDC, &rcFocus);
    }
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtHyperLinkButton::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    (void)bNoBackground;
    (void)bMenuArea;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr || m_hWnd == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    extctl::PaintBackground(pPM, this, dc, rcClient, GetBkColor());
    // The visited look needs both flags, and an open popup menu suppresses the hot look.
    DrawLinkText(dc, rcClient,
                 (m_nLinkFlags & (__LINK_SHOW_VISITED | __LINK_VISITED))
                     == (__LINK_SHOW_VISITED | __LINK_VISITED),
                 IsEnabledLook(), (m_nStateFlags & STATE_SHOW_FOCUS) != 0,
                 ::GetFocus() == m_hWnd,
                 (m_nStateFlags & STATE_HOT) != 0 && !extctl::IsPopupMenuOpen(),
                 (m_nStateFlags & STATE_PRESSED) != 0);
}

LRESULT CExtHyperLinkButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The width is adjusted before the base class receives the text, and the message is passed on
    // whether or not anything was resized.
    if (message == WM_SETTEXT && (m_nLinkFlags & __LINK_AUTO_SIZE) != 0 && m_hWnd != nullptr) {
        LPCSTR strNew = reinterpret_cast<LPCSTR>(lParam);
        if (strNew == nullptr)
            strNew = "";
        HDC hDC = ::GetDC(m_hWnd);
        if (hDC != nullptr) {
            SIZE sizeText = {}, sizeSpaces = {};
            ::GetTextExtentPoint32A(hDC, strNew, static_cast<int>(::strlen(strNew)), &sizeText);
            ::GetTextExtentPoint32A(hDC, "  ", 2, &sizeSpaces);
            ::ReleaseDC(m_hWnd, hDC);
            // A text of 80, two spaces of 6 together and a border width of 1 give 80 + 6 + 2 = 88.
            const int cxNew = sizeText.cx + sizeSpaces.cx + 2 * ::GetSystemMetrics(SM_CXBORDER);
            RECT rcWnd;
            ::GetWindowRect(m_hWnd, &rcWnd);
            // Position and height stay as they are, and an equal width skips a needless resize.
            if (cxNew != rcWnd.right - rcWnd.left)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, cxNew, rcWnd.bottom - rcWnd.top,
                               SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    return CExtButton::WindowProc(message, wParam, lParam);
}
