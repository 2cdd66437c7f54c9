/*
 * Draws a string cell as a link and opens its target. OnClick and OnKey take the target from
 * TargetGet and hand it to Navigate, which reduces it to a web address and tries up to three
 * routes until one succeeds. Each route checks the address again, because it can also be called by
 * itself. Starts and failure messages go through one launcher shared by all cells, so replacing it
 * affects every link. A success sets the visited bit, which OnQueryTextColor reads when it picks a
 * colour.
 */
#include "CExtGridCellHyperLink.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "CExtHyperLinkButton.h"
#include "../popups/ExtMsgBox.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <intshcut.h>
#include <mbstring.h>
#include <objbase.h>
#include <shellapi.h>

IMPLEMENT_SERIAL(CExtGridCellHyperLink, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace
{
const UINT kLinkCursorId = 30264;

bool LinkHasPrefix(LPCSTR lpszText, LPCSTR lpszPrefix)
{
    const size_t n = std::strlen(lpszPrefix);
    return std::strlen(lpszText) >= n
           && _mbsnbicmp((const unsigned char*)lpszText, (const unsigned char*)lpszPrefix, n) == 0;
}

class CLinkLauncherDefault : public CExtGridCellHyperLink::ILinkLauncher
{
public:
    bool OpenByShortcut(LPCSTR lpszUrl, LPCSTR lpszVerb) override
    {
        return CExtHyperLinkButton::UrlObjectInvoke(lpszUrl, lpszVerb);
    }
    INT_PTR OpenByShellExecute(LPCSTR lpszUrl, LPCSTR lpszVerb) override
    {
        return (INT_PTR)::ShellExecuteA(::GetDesktopWindow(), lpszVerb, lpszUrl, nullptr, nullptr, SW_SHOW);
    }
    INT_PTR StartProcess(LPCSTR lpszCommandLine) override
    {
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        // wShowWindow is ignored by the new process's startup unless this flag is set.
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_SHOW;
        PROCESS_INFORMATION pi = {};
        // CreateProcess takes a writable command line, so the constant text is copied first. With
        // no application name given, the program is taken from the start of this line.
        CString strLine = lpszCommandLine;
        if (!::CreateProcessA(nullptr, strLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return CExtGridCellHyperLink::StartFailureCode(::GetLastError());
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        // Any value above 32 means success to the callers, as with ShellExecute, so 33 is the
        // smallest that will do. Closing the two handles does not end the process.
        return 33;
    }
    void ShowFailure(LPCSTR lpszText) override
    {
        UINT nStyle = MB_ICONERROR;
        if ((g_ResourceManager->QueryLayoutDirection() & 0x1) != 0)
            nStyle |= MB_RTLREADING;
        ShowExtMsgBox(nullptr, lpszText, nullptr, nStyle);
    }
};

CLinkLauncherDefault g_linkLauncherDefault;
CExtGridCellHyperLink::ILinkLauncher* g_pLinkLauncher = nullptr;
} // namespace

// The launcher is not owned: nothing here deletes it, so it must outlive its time in use.
CExtGridCellHyperLink::ILinkLauncher* CExtGridCellHyperLink::LinkLauncherSet(ILinkLauncher* pLauncher)
{
    // Read before the pointer changes. With none set, this is the default launcher's address and
    // not null, so passing the result back later restores the earlier state.
    ILinkLauncher* pOld = &LinkLauncherGet();
    g_pLinkLauncher = pLauncher;
    return pOld;
}

CExtGridCellHyperLink::ILinkLauncher& CExtGridCellHyperLink::LinkLauncherGet()
{
    return g_pLinkLauncher != nullptr ? *g_pLinkLauncher : g_linkLauncherDefault;
}

CExtGridCellHyperLink::CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    // OnKey lets Enter open the link only while style 0x80000000 is present.
    ModifyStyle(0x80000000, 0);
    TextColorSet(3, RGB(0, 0, 255));
    CursorSetFromResource(kLinkCursorId);
}

CExtGridCellHyperLink::~CExtGridCellHyperLink() = default;

CExtGridCell* CExtGridCellHyperLink::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellHyperLink::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        // The loading branch reads the fields in this same order, with each bool as one byte;
        // changing one side alone would misread all that follows. m_nStateFlags is not written, so
        // the visited mark is not kept in the archive.
        ar << (DWORD)m_clrVisited << (BYTE)(m_bHoverUnderline ? 1 : 0) << (BYTE)(m_bVisitedColoring ? 1 : 0);
        ar << m_strUrl;
        return;
    }
    DWORD clr = 0;
    BYTE nUnderline = 0, nColoring = 0;
    ar >> clr >> nUnderline >> nColoring >> m_strUrl;
    m_clrVisited = clr;
    m_bHoverUnderline = nUnderline != 0;
    m_bVisitedColoring = nColoring != 0;
}

void CExtGridCellHyperLink::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    // The visited mark is not among the copied fields, so this cell keeps its own.
    if (const auto* pOther = dynamic_cast<const CExtGridCellHyperLink*>(&other))
    {
        m_clrVisited = pOther->m_clrVisited;
        m_bHoverUnderline = pOther->m_bHoverUnderline;
        m_bVisitedColoring = pOther->m_bVisitedColoring;
        m_strUrl = pOther->m_strUrl;
        return;
    }
    // The source is no link, so the link fields get fixed values and the old URL cannot stay
    // behind with the new text.
    m_clrVisited = RGB(128, 0, 128);
    m_bHoverUnderline = false;
    m_bVisitedColoring = true;
    m_strUrl.Empty();
}

// An unlisted number gives null, which ShellExecute takes as the default verb.
LPCSTR CExtGridCellHyperLink::VerbText(INT nVerb)
{
    switch (nVerb)
    {
    case 0: return "open";
    case 1: return "edit";
    case 2: return "print";
    default: return nullptr;
    }
}

CString CExtGridCellHyperLink::TargetGet() const
{
    CString strTarget = m_strUrl;
    strTarget.Trim();
    // The test follows the trim, so a URL of blanks alone counts as missing and the cell's text is
    // used instead. The result can still be empty, which callers check.
    if (strTarget.IsEmpty())
    {
        TextGet(strTarget);
        strTarget.Trim();
    }
    return strTarget;
}

// Only web addresses leave the cell: anything the shell would run (a program, a file or
// network path, a script scheme) is refused, and so is an address that could not stay one
// argument.
bool CExtGridCellHyperLink::WebAddressFromTarget(LPCSTR lpszTarget, CString& strAddress)
{
    // Cleared first and filled only after the last check, so a refusal leaves it empty.
    strAddress.Empty();
    if (lpszTarget == nullptr)
        return false;
    CString strTarget = lpszTarget;
    strTarget.Trim();
    // Done before the scheme test, so the short forms pass through the same checks as full
    // addresses. An accepted address comes back unchanged from a second pass, which the routes
    // rely on when they check Navigate's result again.
    if (LinkHasPrefix(strTarget, "www.") || LinkHasPrefix(strTarget, "web."))
        strTarget = "http://" + strTarget;
    size_t nScheme = 0;
    if (LinkHasPrefix(strTarget, "http://"))
        nScheme = 7;
    else if (LinkHasPrefix(strTarget, "https://"))
        nScheme = 8;
    else
        return false;
    if ((size_t)strTarget.GetLength() <= nScheme)
        return false;
    for (int i = 0; i < strTarget.GetLength(); ++i)
    {
        // The cast matters where char is signed: byte 0xE9 would otherwise be -23 and be refused
        // as a control character. A quote is refused because it would end the quoted argument that
        // RegisteredCommandLineBuild makes.
        const BYTE ch = (BYTE)strTarget[i];
        if (ch <= 0x20 || ch == 0x7F || ch == '"')
            return false;
    }
    strAddress = strTarget;
    return true;
}

CString CExtGridCellHyperLink::RegisteredCommandLineBuild(LPCSTR lpszCommand, LPCSTR lpszAddress)
{
    CString strCommand = lpszCommand != nullptr ? lpszCommand : "";
    const CString strArgument = CString("\"") + (lpszAddress != nullptr ? lpszAddress : "") + "\"";
    // The quoted form is looked for first, since replacing only the inner %1 would double the
    // quotes. For the command b.exe "%1" nAt is 6 and nLength 4, so the quoted address takes the
    // place of the whole "%1" with its quotes. Only the first match is replaced.
    int nAt = strCommand.Find("\"%1\"");
    int nLength = 4;
    if (nAt < 0)
    {
        nAt = strCommand.Find("%1");
        nLength = 2;
    }
    CString strLine;
    if (nAt >= 0)
        strLine = strCommand.Left(nAt) + strArgument + strCommand.Mid(nAt + nLength);
    else
        strLine = strCommand + " " + strArgument;
    // 521 characters are kept and 522 are not. NavigateByRegisteredCommand takes the empty line as
    // a failure, and Navigate goes on to the next route.
    if (strLine.GetLength() > 521)
        strLine.Empty();
    return strLine;
}

// Translates into the numbers ShellExecute uses, so that FailureReasonText serves both routes.
// Each result is 32 or less and therefore reads as a failure.
INT_PTR CExtGridCellHyperLink::StartFailureCode(DWORD dwError)
{
    switch (dwError)
    {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND: return 3;
    case ERROR_ACCESS_DENIED: return 5;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return 8;
    case ERROR_BAD_FORMAT:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_EXE_MARKED_INVALID:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return 11;
    case ERROR_SHARING_VIOLATION: return 26;
    case ERROR_NO_ASSOCIATION: return 31;
    case ERROR_MOD_NOT_FOUND:
    case ERROR_DLL_NOT_FOUND: return 32;
    default: break;
    }
    // No reason text says it: the platform's own code, shown as unknown. A code too large to
    // be negated would turn into a success; it is reported as a failure without its number.
    if (dwError == 0 || dwError > 0x7FFFFFFFUL)
        return 0;
    // Error 740 becomes -740, which cannot be mistaken for one of the reason codes or for a
    // success above 32.
    return -(INT_PTR)dwError;
}

CString CExtGridCellHyperLink::FailureReasonText(INT_PTR nCode)
{
    if (nCode < 0)
    {
        CString str;
        // Negating again restores the platform's number: -740 prints as 740=0x2E4. The casts are
        // needed because INT_PTR is wider than %d and %X expect on 64-bit builds.
        str.Format("Unknown Error (%d=0x%X) occurred.", (int)-nCode, (unsigned)-nCode);
        return str;
    }
    switch (nCode)
    {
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
    default: break;
    }
    CString str;
    // Codes with no text of their own are printed as they are, for example 4 as 4=0x4.
    str.Format("Unknown Error (%d=0x%X) occurred.", (int)nCode, (unsigned)nCode);
    return str;
}

void CExtGridCellHyperLink::ShowFailure(INT_PTR nCode) const
{
    CString strText;
    strText.Format("Unable to open hyper link:\n%s", (LPCSTR)FailureReasonText(nCode));
    LinkLauncherGet().ShowFailure(strText);
}

bool CExtGridCellHyperLink::Navigate(LPCSTR lpszTarget, INT nVerb, bool bShowErrors)
{
    // A cell with nothing to open answers true without starting anything or being marked visited,
    // so true does not prove that a link was opened.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return true;
    CString strAddress;
    if (!WebAddressFromTarget(lpszTarget, strAddress))
        return false;
    // Every address left is a web address: the registered browser first, then the shortcut
    // object, then the shell.
    const bool bDone = NavigateByRegisteredCommand(strAddress, nVerb, bShowErrors)
                       || NavigateByShortcut(strAddress, nVerb, bShowErrors)
                       || NavigateByShellExecute(strAddress, nVerb, bShowErrors);
    // Nothing in this class clears the bit again, so a later failure leaves the link visited.
    if (bDone)
        m_nStateFlags |= 0x1;
    return bDone;
}

// The error switch is unused because the shortcut route returns only success or failure, with no
// code to explain.
bool CExtGridCellHyperLink::NavigateByShortcut(LPCSTR lpszTarget, INT nVerb, bool)
{
    CString strAddress;
    if (!WebAddressFromTarget(lpszTarget, strAddress))
        return false;
    return LinkLauncherGet().OpenByShortcut(strAddress, VerbText(nVerb));
}

bool CExtGridCellHyperLink::NavigateByShellExecute(LPCSTR lpszTarget, INT nVerb, bool bShowErrors)
{
    CString strAddress;
    if (!WebAddressFromTarget(lpszTarget, strAddress))
        return false;
    const INT_PTR nResult = LinkLauncherGet().OpenByShellExecute(strAddress, VerbText(nVerb));
    if (nResult > 32)
        return true;
    if (bShowErrors)
        ShowFailure(nResult);
    return false;
}

bool CExtGridCellHyperLink::NavigateByRegisteredCommand(LPCSTR lpszTarget, INT nVerb, bool bShowErrors)
{
    CString strAddress;
    if (!WebAddressFromTarget(lpszTarget, strAddress))
        return false;
    CString strCommand;
    // Other verbs have no registered command to look up. They fail without a message, as nothing
    // was started, and are left to the other routes.
    if (nVerb < 0 || nVerb > 2 || !CExtHyperLinkButton::HtmlAssociationCommandGet(nVerb, strCommand))
        return false;
    const CString strLine = RegisteredCommandLineBuild(strCommand, strAddress);
    if (strLine.IsEmpty())
        return false;
    const INT_PTR nResult = LinkLauncherGet().StartProcess(strLine);
    if (nResult > 32)
        return true;
    if (bShowErrors)
        ShowFailure(nResult);
    return false;
}

HFONT CExtGridCellHyperLink::QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                       INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                                       DWORD dwHelperPaintFlags) const
{
    HFONT hFont = CExtGridCellString::QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, dwAreaFlags, bMustDelete, dwHelperPaintFlags);
    // Both low bits must be set: flags of 0x1 or 0x2 alone keep the base font, while 0x3 or 0x7 go
    // on to the underlined one.
    if ((dwHelperPaintFlags & 0x3) != 0x3 || !m_bHoverUnderline)
        return hFont;
    // Without a font of its own the cell is drawn in the grid's font: the underlined one is
    // made from that, so hovering changes nothing but the underline.
    HFONT hSource = hFont;
    if (hSource == nullptr)
        if (auto* pGrid = dynamic_cast<CExtGridBaseWnd*>(&wnd))
            hSource = pGrid->GetFont();
    if (hSource == nullptr)
        hSource = (HFONT)wnd.SendMessage(WM_GETFONT);
    // WM_GETFONT returns null for a window that uses the system font, so a stock font is the last
    // resort.
    if (hSource == nullptr)
        hSource = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = {};
    ::GetObjectA(hSource, sizeof(lf), &lf);
    // The base font may be a temporary one, and bMustDelete is about to describe the new font
    // instead, so it is released here or it would leak. This has to follow GetObject, which may
    // read from that same handle.
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    lf.lfUnderline = TRUE;
    // The caller must delete the font returned here.
    bMustDelete = true;
    return ::CreateFontIndirectA(&lf);
}

COLORREF CExtGridCellHyperLink::OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // With either of these bits set, colour slot 9 or else slot 0 is final, and neither the grid
    // nor the visited state is asked. COLORREF(-1) stands for a colour that is not set.
    if ((dwHelperPaintFlags & 0xC00) != 0)
    {
        const COLORREF clr = TextColorGet(9);
        return clr != COLORREF(-1) ? clr : TextColorGet(0);
    }
    // The grid's answer wins over the link's own and visited colours.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        const COLORREF clrGrid = pGrid->OnQueryCellTextColor(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                             nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
        if (clrGrid != COLORREF(-1))
            return clrGrid;
    }
    // A colour in slot 0 hides the visited colour, since it is returned before the visited state
    // is looked at.
    const COLORREF clrOwn = TextColorGet(0);
    if (clrOwn != COLORREF(-1))
        return clrOwn;
    if (m_bVisitedColoring && IsVisited() && m_clrVisited != COLORREF(-1))
        return m_clrVisited;
    return CExtGridCellString::OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, dwAreaFlags, dwHelperPaintFlags);
}

bool CExtGridCellHyperLink::OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton,
                                    INT nClickKind, UINT nKeyFlags)
{
    if (IsValueSuppressed())
        return false;
    // The handle is saved because base click handling may destroy the grid window. If it is gone
    // afterwards, the method returns at once without touching the cell or wnd again.
    HWND hWndGrid = wnd.GetSafeHwnd();
    const bool bResult = CExtGridCellString::OnClick(wnd, htInfo, nButton, nClickKind, nKeyFlags);
    if (hWndGrid != nullptr && !::IsWindow(hWndGrid))
        return true;
    // Either bit of 0x14000 in the hit area stops the link from opening. Navigate's outcome is
    // dropped, and the caller gets the base class's answer.
    if ((GetStyle() & 0x20000000) == 0 && nButton == 1 && (nClickKind == 1 || nClickKind == 2)
        && (htInfo.m_dwAreaFlags & 0x14000) == 0)
    {
        const CString strTarget = TargetGet();
        if (!strTarget.IsEmpty())
            Navigate(strTarget, 0, false);
    }
    return bResult;
}

bool CExtGridCellHyperLink::OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Unlike in OnClick, style 0x20000000 also keeps the key from the base class here.
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    // Acting on the release opens the link once, however long the key is held and repeats. Key
    // presses go to the base class.
    if (!bKeyDownEvent && (nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & 0x80000000) != 0)))
    {
        const CString strTarget = TargetGet();
        if (!strTarget.IsEmpty())
            Navigate(strTarget, 0, false);
        // The key counts as handled even when there was no target or it was refused.
        return true;
    }
    return CExtGridCellString::OnKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
}

bool CExtGridCellHyperLink::OnSetCursor(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo)
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    // Only the presence of a target is tested, not whether WebAddressFromTarget would accept it.
    if (TargetGet().IsEmpty() || CursorGet() == nullptr)
        return false;
    return CExtGridCellString::OnSetCursor(wnd, htInfo);
}
