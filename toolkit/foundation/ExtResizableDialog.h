// The toolkit's resizable dialog: the resource dialog with the window-state and anchoring
// templates, Tab traversal across embedded dialogs and focus memory.
#pragma once

#include "ExtAnchor.h"
#include "ExtHookSpy.h"
#include "ExtResDialog.h"
#include "ExtWndState.h"

class CExtResizableDialog : public CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>>, public CExtHookSpy,
                            public CExtPmOwnBackgroundQuery
{
    DECLARE_DYNCREATE(CExtResizableDialog)
public:
    typedef CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>> CBaseClass;

    CExtResizableDialog();
    explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CExtResizableDialog() override;

    LPCTSTR GetKindName() const override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnSpyMessageSecond(MSG* pMSG) override;
    bool OnSpyKey(MSG* pMSG) override;

    // The next control that takes the focus by Tab from hWndCurrent (or, without one, the
    // first from hWndStart inwards), entering visible, enabled control parents and
    // wrapping at the root.
    static HWND stat_FindTabStop(HWND hWndRoot, HWND hWndStart, HWND hWndCurrent, bool bBackward);

    BYTE GetNavigationFlags() const { return m_nNavFlags; }
    BYTE GetUpdateFlags() const { return m_nUpdateFlags; }
    HWND GetRememberedFocus() const { return m_hWndRememberedFocus; }

    // The dialog's own background colour, -1 while the theme paints it; the frames of its
    // edits take it as their outer ring.
    COLORREF PmGetOwnBackground() const override { return m_clrBackground; }

    // Process-wide: Tab traversal across embedded dialogs for new dialogs (on).
    static bool g_bTabTraversalDefault;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void CommonConstruct();
    bool HandleTabKey(MSG* pMsg);
    // Scrolls a control focused in a resizable dialog hosted by a scroll container into view.
    void ScrollFocusIntoView(HWND hWndFocus);
    // A mnemonic key of a themed button among the dialog's children; true when consumed.
    bool HandleMnemonicKey(MSG* pMsg);

    BYTE m_nUpdateFlags;
    HWND m_hWndRememberedFocus;
    BYTE m_nNavFlags;

    static bool g_bTabMoveInProgress;
    static bool g_bTabMoveBackward;
};
