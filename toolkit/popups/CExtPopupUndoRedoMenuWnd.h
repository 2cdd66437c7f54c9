// CExtPopupUndoRedoMenuWnd: the drop-down of an undo/redo button: a list of actions from
// which the user selects several entries from the top, with a line that counts them. The
// list's content, item measuring and drawing, the notifications and the counting line's text
// come from the caller through five callbacks, each with its cookie (the drawing and
// measuring callbacks share one). So far the pop-up keeps what its caller gives it and
// answers the counting line's text; the list window comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtCustomizeCmdTreeNode;

class CExtPopupUndoRedoMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupUndoRedoMenuWnd)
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
};
