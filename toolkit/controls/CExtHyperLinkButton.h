// CExtHyperLinkButton: a push button drawn as a link (its caption only, blue, red while hot,
// purple once visited, optionally underlined while hot) with the hand cursor. A click opens
// its URL (or, without one, its trimmed caption) through the Windows shell: a web address,
// a file, a shortcut or a control-panel item. OpenTarget is the same opening for callers
// without a button (the shell controls).
#pragma once

#include "CExtButton.h"

class CExtHyperLinkButton : public CExtButton
{
    DECLARE_DYNCREATE(CExtHyperLinkButton)
public:
    // Verb codes of the opening methods.
    enum e_verb_t { __VERB_OPEN = 0, __VERB_EDIT = 1, __VERB_PRINT = 2 };
    // Link flags.
    enum e_link_flags_t
    {
        __LINK_PLAIN_BUTTON = 0x01,   // send WM_COMMAND, open nothing
        __LINK_SHOW_VISITED = 0x02,   // show the visited colour
        __LINK_VISITED = 0x04,
        __LINK_AUTO_SIZE = 0x08,      // resize to the caption on WM_SETTEXT
    };

    CExtHyperLinkButton();
    ~CExtHyperLinkButton() override;

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea) override;

    virtual bool OpenWithUrlObject(LPCTSTR strTarget, int nVerb, bool bShowErrors);
    virtual bool OpenWithShellExecute(LPCTSTR strTarget, int nVerb, bool bShowErrors);
    virtual bool OpenWithHtmlAssociation(LPCTSTR strTarget, int nVerb, bool bShowErrors);
    virtual void DrawLinkText(CDC& dc, const RECT& rc, bool bVisitedLook, bool bEnabled,
                              bool bShowFocusFlag, bool bFocused, bool bHot, bool bPressed);
    virtual COLORREF GetLinkTextColor(bool bVisitedLook, bool bEnabled, bool bShowFocusFlag,
                                      bool bFocused, bool bHot, bool bPressed);
    virtual void GetLinkDisplayText(CString& strText);
    virtual bool OpenLink(LPCTSTR strTarget, int nVerb, bool bShowErrors);

    // The opening for callers without a button: the decision of OpenLink over the three
    // methods, nothing marked visited. The target is outside text here: an address with a
    // scheme is opened only for http, https, ftp, file and mailto.
    static bool OpenTarget(LPCTSTR strTarget, int nVerb, bool bShowErrors);

    // The text shown for a failed start (a ShellExecute or process-start code).
    static CString GetOpenErrorText(int nCode);
    // The command line that starts the program of a file association for one target: the
    // registered command with %1 replaced by the target, quoted as one argument (or the
    // target appended as one when the command has no %1). Empty when the target cannot be
    // passed as one argument (it holds a double quotation mark or a line break).
    static CString BuildAssociationCommandLine(LPCTSTR strCommand, LPCTSTR strTarget);
    // The shell's Internet Shortcut object opens the address with the verb ("open" when
    // null); COM must be initialised by the caller. False when it could not.
    static bool UrlObjectInvoke(LPCTSTR strAddress, LPCTSTR strVerb);
    // The command registered for ".htm" files and the verb (open, edit, print); false when
    // there is none.
    static bool HtmlAssociationCommandGet(int nVerb, CString& strCommand);

    const CString& GetURL() const { return m_strURL; }
    void SetURL(LPCTSTR strURL) { m_strURL = strURL != nullptr ? strURL : ""; }
    BYTE GetLinkFlags() const { return m_nLinkFlags; }
    void SetLinkFlags(BYTE nFlags) { m_nLinkFlags = nFlags; }
    bool IsVisited() const { return (m_nLinkFlags & __LINK_VISITED) != 0; }
    void SetVisited(bool bVisited);
    COLORREF GetVisitedColor() const { return m_clrVisited; }
    void SetVisitedColor(COLORREF clr) { m_clrVisited = clr; }
    void SetHoverUnderline(bool bOn);
    bool GetHoverUnderline() const { return (m_nUnderlineFlags & 0x01) != 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the failure of a start in the toolkit's message box.
    static void ShowOpenError(int nCode);
    // The three opening methods without a button, and the decision that chooses among them
    // (pButton null: the static methods).
    static bool OpenByDecision(CExtHyperLinkButton* pButton, LPCTSTR strTarget, int nVerb,
                               bool bShowErrors);
    static bool UrlObjectOpen(LPCTSTR strTarget, int nVerb);
    static bool ShellExecuteOpen(LPCTSTR strTarget, int nVerb, bool bShowErrors);
    static bool HtmlAssociationOpen(LPCTSTR strTarget, int nVerb, bool bShowErrors);

    CString m_strURL;
    BYTE m_nLinkFlags;
    COLORREF m_clrVisited;
    BYTE m_nUnderlineFlags;
};
