// CExtGridCellHyperLink: a string cell shown as a link (blue and underlined while hovered, its
// own cursor); a click, a released Space or, without an editor, Enter opens its URL, or its
// text when it has none. Only web addresses are opened: http:// and https:// (an address
// beginning "www." or "web." gets "http://"); file and network paths, other schemes and
// addresses holding quotes, blanks or control characters open nothing. Every start goes
// through the link launcher, which tests replace. A successful open marks the link visited.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellHyperLink : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellHyperLink)
public:
    // What starts a link. The default one uses the shell's Internet Shortcut object,
    // ShellExecute, a new process and the toolkit's message box.
    class ILinkLauncher
    {
    public:
        virtual ~ILinkLauncher() = default;
        // True when the shortcut object opened the address.
        virtual bool OpenByShortcut(LPCSTR lpszUrl, LPCSTR lpszVerb) = 0;
        // ShellExecute's result: above 32 is success.
        virtual INT_PTR OpenByShellExecute(LPCSTR lpszUrl, LPCSTR lpszVerb) = 0;
        // The registered program's command line with the address as one argument; above 32 is
        // success, else the failure's code (StartFailureCode).
        virtual INT_PTR StartProcess(LPCSTR lpszCommandLine) = 0;
        // The failure of a start shown to the user.
        virtual void ShowFailure(LPCSTR lpszText) = 0;
    };
    // The launcher in use, null restoring the default; the previous one.
    static ILinkLauncher* LinkLauncherSet(ILinkLauncher* pLauncher);
    static ILinkLauncher& LinkLauncherGet();

    explicit CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHyperLink() override;

    // The address to open for a target, or false when it is none that may be opened.
    static bool WebAddressFromTarget(LPCSTR lpszTarget, CString& strAddress);
    // The registered command with its "%1" (quoted or not) replaced by the address as one
    // quoted argument, or the argument appended when there is no "%1"; empty when the line
    // would be longer than 521 characters.
    static CString RegisteredCommandLineBuild(LPCSTR lpszCommand, LPCSTR lpszAddress);
    // The failure code of a process that could not start, from the platform's error: the code
    // of the reason text that says what happened (2 file, 3 path, 5 access, 8 memory, 11 bad
    // program, 26 sharing, 31 no association, 32 a library missing), else the error negated.
    static INT_PTR StartFailureCode(DWORD dwError);
    // The reason shown for a failed start; a negated platform error is shown as an unknown
    // error with its own number.
    static CString FailureReasonText(INT_PTR nCode);
    // Verb 0 open, 1 edit, 2 print; no verb for other numbers.
    static LPCSTR VerbText(INT nVerb);

    // The URL, else the text, without surrounding white space.
    CString TargetGet() const;
    const CString& UrlGet() const { return m_strUrl; }
    void UrlSet(LPCSTR lpszUrl) { m_strUrl = lpszUrl != nullptr ? lpszUrl : ""; }
    bool IsVisited() const { return (m_nStateFlags & 0x1) != 0; }
    COLORREF VisitedColorGet() const { return m_clrVisited; }
    void VisitedColorSet(COLORREF clr) { m_clrVisited = clr; }
    bool HoverUnderlineGet() const { return m_bHoverUnderline; }
    void HoverUnderlineSet(bool bOn) { m_bHoverUnderline = bOn; }
    bool VisitedColoringGet() const { return m_bVisitedColoring; }
    void VisitedColoringSet(bool bOn) { m_bVisitedColoring = bOn; }

    virtual bool Navigate(LPCSTR lpszTarget, INT nVerb = 0, bool bShowErrors = false);
    virtual bool NavigateByShortcut(LPCSTR lpszTarget, INT nVerb = 0, bool bShowErrors = false);
    virtual bool NavigateByShellExecute(LPCSTR lpszTarget, INT nVerb = 0, bool bShowErrors = false);
    virtual bool NavigateByRegisteredCommand(LPCSTR lpszTarget, INT nVerb = 0, bool bShowErrors = false);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The string cell's part, then visited colour, hover underline, visited colouring, URL.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    HFONT QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                    DWORD dwHelperPaintFlags = 0) const override;
    COLORREF OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    bool OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                 UINT nKeyFlags) override;
    bool OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnSetCursor(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo) override;

protected:
    void ShowFailure(INT_PTR nCode) const;

    COLORREF m_clrVisited = RGB(128, 0, 128);
    bool m_bHoverUnderline = true;
    CString m_strUrl;
    bool m_bVisitedColoring = true;
    BYTE m_nStateFlags = 0;
};
