// CExtGridInplaceEdit: the default single-line in-place editor of a grid cell. It starts with
// the cell's editing text (or the text the user typed to open it), offers every message to the
// cell first, and ends on Enter, when it loses the focus or when an arrow key leaves the cell
// (the text goes back to the cell), or on Escape, cancel mode and the application's deactivation
// (nothing changes). As a child of the grid it covers the cell one pixel wider on every side
// and draws a thin frame in its non-client ring. It deletes itself when its window goes.
#pragma once

#include <framework/framework.h>

class CExtGridBaseWnd;
class CExtGridCell;

class CExtGridInplaceEdit : public CWnd
{
public:
    CExtGridInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nPrevColNo = -1,
                        LONG nPrevRowNo = -1);
    // Makes the window; false (and the object deleted) when it cannot be made.
    static HWND CreateFor(CExtGridInplaceEdit* pEdit);
    // Ends the editing: with bApply the text goes to the cell. The window is destroyed.
    void EndEditing(bool bApply, UINT nKey = 0);
    // The cell may swallow a message before it is translated (a lone Alt key).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The colour message its parent hands back: the editor's text and background colours.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

    CWnd* m_pWndParent;
    CExtGridBaseWnd& m_wndGrid;
    CExtGridCell& m_cell;
    LONG m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo;
    INT m_nColType, m_nRowType;
    RECT m_rcCellExtra, m_rcCell, m_rcEditor;
    // The cell whose editor this one replaces (-1 when none): coming from the left neighbour the
    // caret starts at the beginning, from the right one at the end.
    LONG m_nPrevColNo = -1, m_nPrevRowNo = -1;
    CString m_strTextAtStart;
    // The text the cell last accepted; every keystroke and text change is put to the cell and
    // undone when it refuses.
    CString m_strCurrent;
    bool m_bEnded = false;
    bool m_bInChange = false;
    bool m_bCreating = false;
    // Inside the grid the editor grows with its text (when the cell wants it), never below the
    // rectangle it started with.
    bool m_bInGrid = false;
    // The non-client ring (left, top, right, bottom) and whether a frame line is drawn in it.
    RECT m_rcNcMargins = {0, 0, 0, 0};
    bool m_bFrame = false;
    // The colours chosen when it was made (-1: the edit's own), and the background's brush.
    COLORREF m_clrText = COLORREF(-1), m_clrBack = COLORREF(-1);
    HBRUSH m_hBrushBack = nullptr;

private:
    LRESULT OnArrowKey(WPARAM wParam, LPARAM lParam);
    // Lets the edit process the message, then puts the new text to the cell; a refused text is
    // put back with its selection. bGrow: the editor then follows the text's width.
    LRESULT ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam, bool bGrow);
    // The cell's answer for the window's text; an accepted text becomes the current one.
    bool CommitText();
    void GrowWithText();
    CString WindowTextGet() const;
    void PaintNcRing();
};
