// CExtPopupUndoRedoMenuWnd: the drop-down of an undo/redo button: a control menu hosting a
// list of actions in which the selection is always the first n entries, and under it a
// caption that counts them ("Undo %d Actions", or the caller's text). The list's content,
// item measuring and drawing, its notifications and the caption's text come from the caller
// through callbacks, each with its cookie (drawing and measuring share one); without a
// callback the list asks the command receiver with the in-place list messages.
//
// Input: moving the mouse over an entry selects it and every entry above it; holding the
// button and dragging past the list's edges scrolls it (faster the farther away); the keys
// grow and shrink the selection; a release after a press in the list, Enter or an item click
// ends the selection, Escape cancels it.
#pragma once

#include <framework/framework.h>

#include "CExtPopupControlMenuWnd.h"
#include "CExtPopupInplaceListBox.h"

class CExtCustomizeCmdTreeNode;
class CExtPopupUndoRedoMenuWnd;

class CExtPopupUndoRedoListBox : public CExtPopupInplaceListBox
{
    DECLARE_DYNCREATE(CExtPopupUndoRedoListBox)
public:
    // What a report carries in wParam: the list and its current entry.
    typedef POPUPLISTBOXSELINFO SELECTION_REPORT;

    CExtPopupUndoRedoListBox();
    ~CExtPopupUndoRedoListBox() override;

    // Makes the entries 0 .. n the selection (only entry 0 for n = 0) and reports the change.
    void SelectFirstItems(int n);
    // The number of entries selected from the top (LB_GETSELCOUNT).
    int GetSelCount() const;
    // The scroll period for a distance in pixels outside the list while the button is held.
    static int ScrollPeriod(int nDistance);

    LRESULT OnListBoxSelChange() override;

    BYTE m_nTimerFlags = 0;     // bit 0 timer 2 (up) runs, bit 1 timer 3 (down) runs
    int m_nPeriodUp = 0;
    int m_nPeriodDown = 0;
    BYTE m_nPressFlags = 0;     // bit 0 the left button went down in the list

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CExtPopupUndoRedoMenuWnd* GetUndoPopup() const;
    // Whether the selection is exactly the entries 0 .. n.
    bool IsSelectedUpTo(int n) const;
    // The last entry that is visible (whose bottom reaches the client bottom, or the last one).
    int LastVisibleItem() const;
    int ItemUnder(POINT ptClient) const;
    void StopTimer(int nId);
    void ArmTimer(int nId, int nPeriod);
    bool OnUndoKey(UINT nVirtKey);
    void OnUndoScroll(WPARAM wParam, LPARAM lParam);
    void PaintUndoList();
};

class CExtPopupUndoRedoMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupUndoRedoMenuWnd)
    friend class CExtPopupUndoRedoListBox;
public:
    // The caption's text (a string to fill): true when the callback wrote it.
    typedef bool (*PFN_FORMAT_CAPTION)(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup, LPVOID pCookie);
    // A list event (0 selection changed, 1 selection ended, 2 cancelled, 3 cancelled while the
    // popup is destroyed): true handles it.
    typedef bool (*PFN_LISTBOX_NOTIFY)(CWnd& wndListBox, LPVOID pCookie, int nCode);
    typedef bool (*PFN_LISTBOX_INIT_CONTENT)(CWnd& wndListBox, LPVOID pCookie);
    typedef bool (*PFN_LISTBOX_ITEM_DRAW)(CWnd& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    typedef bool (*PFN_LISTBOX_ITEM_MEASURE)(CWnd& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);

    explicit CExtPopupUndoRedoMenuWnd(LPARAM lParamCookie = 0, DWORD dwListBoxStyles = 0x50200068);
    ~CExtPopupUndoRedoMenuWnd() override;

    // The caption's height in pixels (not scaled).
    virtual int GetCaptionHeight();
    // Paints the caption with the look's undo-list caption.
    virtual void PaintCaption(CDC& dc, const RECT& rcCaption);

    // The caption's text for a count: the caller's, or "Undo %d Actions".
    CString GetCountingText(int nSelected);
    // The list while the popup is open, null otherwise.
    CExtPopupUndoRedoListBox* GetListBox() const;
    // The number of entries the caption counts.
    int GetCountedSelection() const { return m_nSelCount; }
    // The list's and the caption's rectangles (client coordinates).
    RECT GetListRect() const { return m_rcChildControl; }
    RECT GetCountingLineRect() const { return m_rcCaption; }

    LPARAM m_lParamCookie;
    DWORD m_dwListBoxStyles;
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

    // ---- the control menu's operations ----
    HWND CreateChildControl(const RECT& rcChild) override;
    void CalcChildRect(RECT& rcChild) override;
    SIZE CalcWindowSize() override;

protected:
    void PaintMenu(CDC& dc) override;
    // The list's selection changed: the count follows and the caption repaints at once.
    void OnListSelectionChanged();
    // The list's callbacks, the popup as their cookie, handing over to the caller's.
    static bool CbUndoSelection(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT);
    static bool CbUndoInit(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);
    static bool CbUndoDraw(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    static bool CbUndoMeasure(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);

    RECT m_rcCaption = {0, 0, 0, 0};
    int m_nSelCount = 0;
};
