// CExtPopupUndoRedoMenuWnd: the drop-down of an undo/redo button: a list of actions from
// which the user selects several entries from the top, and under it a line that counts
// them. The list's content, item measuring and drawing, the notifications and the counting
// line's text come from the caller through five callbacks, each with its cookie (the
// drawing and measuring callbacks share one); without a callback the list asks the command
// receiver with the in-place list messages.
//
// Input: moving the mouse over an entry selects it and every entry above it; a click or
// Enter ends the selection, Esc (or a cancelled mode) cancels it; the arrow keys grow and
// shrink the selection by one entry.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtCustomizeCmdTreeNode;
class CExtPopupUndoRedoMenuWnd;

// The list window of the pop-up. Before each report to the pop-up's command receiver it
// calls the pop-up's notification callback (0 selection changed, 1 selection ended,
// 2 cancelled, 3 destroyed while its pop-up was still tracked); a TRUE answer to 0, 1 or 2
// replaces the report. One list reports at most one of 1, 2 and 3.
class CExtPopupUndoRedoListBox : public CWnd
{
    friend class CExtPopupUndoRedoMenuWnd;
public:
    // What a report carries in wParam: the list and its current selection index.
    struct SELECTION_REPORT
    {
        CExtPopupUndoRedoListBox* m_pListBox;
        int m_nCurSel;
    };

    explicit CExtPopupUndoRedoListBox(CExtPopupUndoRedoMenuWnd* pPopup);
    ~CExtPopupUndoRedoListBox() override;

    // Selects the entries 0 .. nLast (none for -1) and reports the change (code 0).
    void SelectFromTop(int nLast);
    int GetSelCount() const;
    int GetCount() const;
    // The entry under a client point, -1 beside the entries.
    int ItemFromPoint(POINT ptClient) const;
    // Ends the selection (code 1) or cancels it (code 2); false when the list has already
    // ended.
    bool ReportEnd(bool bOK);
    bool HasEnded() const { return m_bEnded; }

    LPARAM m_lParamCookie = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // Offers a code to the callback, then (unless it took it) sends the report.
    bool Report(int nCode, UINT nMsg);

    CExtPopupUndoRedoMenuWnd* m_pPopup;
    bool m_bEnded = false;
};

class CExtPopupUndoRedoMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupUndoRedoMenuWnd)
    friend class CExtPopupUndoRedoListBox;
public:
    // The counting line's text (a string to fill): TRUE when the callback wrote it.
    typedef bool (*PFN_FORMAT_CAPTION)(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup, LPVOID pCookie);
    // A list notification (codes 0 selection changed, 1 selection ended, 2 cancelled, 3 list
    // destroyed): TRUE replaces the list's own report.
    typedef bool (*PFN_LISTBOX_NOTIFY)(CWnd& wndListBox, LPVOID pCookie, int nCode);
    typedef bool (*PFN_LISTBOX_INIT_CONTENT)(CWnd& wndListBox, LPVOID pCookie);
    typedef bool (*PFN_LISTBOX_ITEM_DRAW)(CWnd& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    typedef bool (*PFN_LISTBOX_ITEM_MEASURE)(CWnd& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);

    CExtPopupUndoRedoMenuWnd();
    ~CExtPopupUndoRedoMenuWnd() override;

    // The counting line for a number of selected entries: the caller's text, or
    // "Undo %d Actions".
    virtual CString GetCountingText(int nSelected);
    // The list window while the pop-up is open, null otherwise.
    CExtPopupUndoRedoListBox* GetListBox() const { return m_pListBox; }
    // The number of selected entries the counting line shows.
    int GetCountedSelection() const { return m_nSelCount; }
    // The list's and the counting line's rectangles (client coordinates).
    RECT GetListRect() const;
    RECT GetCountingLineRect() const;

    LPARAM m_lParamCookie = 0;
    DWORD m_dwListBoxStyles = 0x50200168;
    CSize m_sizeChildControl{150, 100};
    CExtCustomizeCmdTreeNode* m_pCmdNode = nullptr;
    PFN_FORMAT_CAPTION m_pCbFormatCaption = nullptr;
    LPVOID m_pCookieFormatCaption = nullptr;
    PFN_LISTBOX_NOTIFY m_pCbListBoxNotify = nullptr;
    LPVOID m_pCookieListBoxNotify = nullptr;
    PFN_LISTBOX_INIT_CONTENT m_pCbInitListBoxContent = nullptr;
    LPVOID m_pCookieInitListBoxContent = nullptr;
    PFN_LISTBOX_ITEM_DRAW m_pCbListBoxItemDraw = nullptr;
    PFN_LISTBOX_ITEM_MEASURE m_pCbListBoxItemMeasure = nullptr;
    LPVOID m_pCookieListBoxItem = nullptr;

    // ---- the menu's operations ----
    SIZE CalcWindowSize() override;
    int HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const override;
    bool OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn) override;
    bool OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintMenu(CDC& dc) override;
    bool CreateListBox();
    // The list reached the end of its selection: the menu closes.
    void EndSelection(bool bOK);
    // The height of the counting line.
    int GetCountingLineHeight() const;
    // The list changed its selection: the counting line follows.
    void OnListSelectionChanged();

    CExtPopupUndoRedoListBox* m_pListBox = nullptr;
    int m_nSelCount = 0;
};
