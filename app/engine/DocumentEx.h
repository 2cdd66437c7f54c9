// The document base that keeps the modeless dialogs next to the views and updates
// both with a hint, and the program's dialog base those dialogs derive from.
#pragma once

#include <framework/framework.h>
#include <framework/ui.h>
#include <framework/doc.h>
#include <framework/view.h>

class CDocumentEx;

// The program's dialog base (the user interface derives its dialogs from it): a
// modeless dialog registers with the document and receives its update hints.
class CDialogEx : public CDialog
{
    DECLARE_DYNCREATE(CDialogEx)
public:
    CDialogEx();
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialogEx() override;

    // ShowWindow with the command; a dialog that becomes visible (neither SW_HIDE nor
    // SW_MINIMIZE) then shows current data (OnUpdate with hint 0). The previous visibility.
    virtual BOOL ShowDialog(int nCmdShow);
    // Update from the document: empty here, the dialogs override it.
    virtual void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) {}
    // Data to the controls, then OnUpdate with hint 0.
    virtual void InitialUpdate();

    // Paints the dialog's background into the device context (the client rectangle and 5
    // pixels around it): the tab pane of the visual styles while they are active, else the
    // button face.
    void PaintBackground(CDC* pDC);

    CDocumentEx* m_pDocument;
    // The painted background as a pattern brush, for the static controls; built at the first
    // erase, dropped when the system colours change.
    HBRUSH m_hbrBackground;
    // The next erase runs the default erasing first.
    BOOL m_bEraseDefault;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSysColorChange();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteBackgroundBrush();
};

class CDocumentEx : public CDocument
{
    DECLARE_DYNCREATE(CDocumentEx)
public:
    CDocumentEx();
    ~CDocumentEx() override;

    virtual POSITION GetFirstDialogPosition() const;
    virtual CDialogEx* GetNextDialog(POSITION& rPosition) const;

    // A dialog registers when it is created and leaves when it is destroyed.
    void AddDialog(CDialogEx* pDialog);
    void RemoveDialog(CDialogEx* pDialog);

    // OnUpdate(nullptr, hint, nullptr) of every registered dialog, or of the
    // visible ones only; the sender and hint object given are not passed on.
    void UpdateAllDialogs(CView* pSender, int nHint, CObject* pHint, BOOL bVisibleOnly);
    // The same walk over the views.
    void UpdateViews(CView* pSender, int nHint, CObject* pHint, BOOL bVisibleOnly);

    CPtrList m_DialogList;
};
