// CExtBarTextFieldButton: a tool bar button that shows a text field, and for a combo field a
// drop-down button that opens a list-box popup. A click on the text starts in-place editing
// in CInPlaceEditWnd, which runs in a message loop of the button: Enter commits, Escape or a
// click elsewhere cancels, and a validation hook may refuse every change while it is typed.
#pragma once

#include <framework/framework.h>

#include "CExtBarButton.h"
#include "CExtEdit.h"
#include "CExtPopupInplaceListBox.h"

#include <vector>

class CExtBarTextFieldButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarTextFieldButton)
public:
    explicit CExtBarTextFieldButton(bool bComboField = false, int nTextFieldWidth = 100,
                                    CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, UINT nStyle = 0);
    ~CExtBarTextFieldButton() override;

    // The in-place editor: an edit window inside the button's text rectangle.
    class CInPlaceEditWnd : public CExtEditBase
    {
    public:
        typedef bool (*pCbVerifyTextInput)(CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew);
        typedef bool (*pCbWndProc)(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                   CInPlaceEditWnd& edit, LPVOID pCookie);
        enum : UINT { WM_CLOSE_EDITOR = 0x0A66 };

        CInPlaceEditWnd(CExtBarTextFieldButton* pButton, CString* pTextTarget, pCbVerifyTextInput pCbVerify,
                        pCbWndProc pCbProc, LPVOID pCookie);
        ~CInPlaceEditWnd() override;

        CExtBarTextFieldButton* GetButton() const { return m_pButton; }
        // Whether the bar still holds the button (a button of the same class at its index).
        bool IsButtonOnBar() const;
        BOOL PreTranslateMessage(MSG* pMsg) override;

        CExtToolControlBar* m_pBar;
        CRuntimeClass* m_pButtonClass;
        int m_nButtonIndex;
        CExtBarTextFieldButton* m_pButton;
        pCbVerifyTextInput m_pCbVerify;
        pCbWndProc m_pCbWndProc;
        LPVOID m_pCookie;
        CString* m_pTextTarget;
        BYTE m_nEditFlags = 0;   // bit 0: closing
        // A close request that another loop (a popup menu's) handed to the editor instead of
        // the button's loop: its wParam, -1 when none waits.
        int m_nStrayClose = -1;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PostNcDestroy() override;
        // Default processing of a key or character, then the hook keeps or refuses the change.
        LRESULT ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam);
        void StartClosing();
    };

    // The button that is editing now and the editor, null when none.
    static CExtBarTextFieldButton* g_pEditingButton;
    static CInPlaceEditWnd* g_pCurrentEditor;

    virtual int GetFieldWidth() const;
    virtual int SetFieldWidth(int nWidth);
    virtual CString GetFieldText();
    virtual bool SetFieldText(LPCTSTR strText, bool bVerify = true);
    virtual CRect GetDropDownButtonRect(const CRect& rcButton);
    virtual CRect GetTextFieldRect(const CRect& rcButton);
    virtual CRect GetFieldMargins() const { return CRect(2, 2, 2, 2); }
    virtual CWnd* CreateInplaceEdit();
    virtual void StartEditing();
    virtual void CommitEditing();
    virtual void CancelEditing();
    virtual bool OnValidateText(LPCTSTR strOld, LPCTSTR strNew);
    virtual void OnSetFieldTextHook(LPCTSTR strText);
    virtual bool OnEditWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    virtual CExtPopupMenuWnd* CreateDropDownPopup();
    virtual CSize CalcDropDownSize();
    virtual bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox);
    virtual CSize OnPopupListBoxCalcSize(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox);
    virtual bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS);
    virtual bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS);
    // The site's item margins when both are positive, else (2, 1).
    virtual CSize GetListItemMargins() const;
    // In customize mode, with a site and a node of a resizable field (flag 0x4000): -1 on the
    // left edge strip, 1 on the right one (the site fills the widths allowed), else 0.
    virtual int CustomizeResizeHitTest(CPoint point, int& nMinWidth, int& nMaxWidth);

    // The base's overrides.
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    bool IsAbleToTrackMenu(bool bCustomizeMode) override;
    bool IsDropDownArrowVisible(bool bCustomizeMode) override { (void)bCustomizeMode; return false; }
    // A field has no separated drop-down part of the plain button's kind.
    bool IsSeparatedDropDown() const override { return false; }
    void SetSeparatedDropDown(bool bSet = true) override { (void)bSet; }
    bool HasAnimationStepsLeft(int nKind) override;
    void SetRect(const RECT& rc) override;
    CRect RectDropDown() override;
    void SetMenu(HMENU hMenu, bool bTopLevel, bool bOwn) override;
    void UpdateCtrl() override;
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true, bool bChildArg = false) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    void OnHover(CPoint point, bool bEnter, bool& bSuppressTips) override;
    void OnClick(CPoint point, bool bDown) override;
    bool OnRClick(CPoint point, bool bDown) override;
    HCURSOR OnQueryCursor(CPoint point) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    bool KeyTipInvokeAction(bool& bContinue) override;
    bool IsCustomizeResizeHit(CPoint point) override;

    // Opens the drop-down list (point in bar client coordinates); always -1.
    UINT TrackDropDown(CPoint point, bool bSelectCurrent, bool bForce);
    // Shows the Cut, Copy and Paste menu at a screen point and runs the chosen command.
    void TrackContextMenu(CPoint ptScreen);
    // The command's menu text of the context menu (the string resource, else the English one).
    static CString ContextMenuText(UINT nCmdID);
    // The menu text of a context-menu command from the bar's command profile (made there
    // when missing, with ContextMenuText when it has none).
    static CString ContextMenuCommandText(HWND hBar, UINT nCmdID);
    // Whether the button shows its field in the current layout.
    bool IsShownAsField();
    // Whether the button takes part in the bar's current layout as a field: false when asked
    // with true; otherwise true when the bar has a window and lies along the top or bottom
    // or the command keeps its field in vertical layout.
    virtual bool IsFieldInLayout(bool bAsk);
    // The room the button needs beside its layout size: none for an invisible or hidden
    // button, else the layout size one pixel higher on a ribbon and two pixels elsewhere.
    virtual CSize QueryExtraSize();

    // Members.
    CString m_sTextField;
    CString m_sTextInplaceBuffer;
    int m_nTextFieldWidth;
    BYTE m_nFieldFlags;        // bit 0 combo, bit 1 list open, bit 2 select the current text
    LPARAM m_lParamCookie = 0;
    DWORD m_dwListBoxStyles = 0x50200160;
    std::vector<CString> m_arrLbItems;
    int m_nDropDownWidth = -2;
    int m_nDropDownHeightMax = 250;
    BYTE m_nTextFieldOptions = 0;   // bit 0 list only, bit 1 edit when the list closes

    bool IsComboField() const { return (m_nFieldFlags & 0x01) != 0; }
    bool IsListOpen() const { return (m_nFieldFlags & 0x02) != 0; }
    bool IsListOnly() const { return (m_nTextFieldOptions & 0x01) != 0; }

protected:
    // The customize site of the bar (null without one) and, through ppNode, the button's
    // node: every field event is offered to the site first.
    CExtCustomizeSite* FieldSite(CExtCustomizeCmdTreeNode** ppNode);
    // The bar still holds this button at its index.
    bool IsStillOnBar(CExtToolControlBar* pBar, int nIndex) const;
    // Moves the editor out of the button and destroys it.
    void RemoveEditor();
    // The focus after editing: the bar's focus window when it has one, else the bar's parent.
    void FocusAfterEditing(CExtToolControlBar* pBar);
    // The message loop of the editing.
    void RunEditLoop(CInPlaceEditWnd* pEdit);
    bool CopyToClipboard(const CString& strText);
    bool ReadClipboardText(CString& strText);
    static bool CbVerify(CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew);
    static bool CbWndProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, CInPlaceEditWnd& edit,
                          LPVOID pCookie);
    static bool CbListSelection(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT);
    static bool CbListInit(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);
    static bool CbListDraw(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    static bool CbListMeasure(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);
    static SIZE* CbListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);
};
