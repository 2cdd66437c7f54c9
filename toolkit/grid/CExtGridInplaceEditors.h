// The grid's in-place editors that are not plain text boxes: date-time, duration, hot key,
// internet address and slider. Each is its toolkit control laid over the edited cell; the cell
// sees every message first, the value goes back to the cell through its change query and its
// change notification, and the editor deletes itself when its window goes.
//
// How they end: Enter applies, Escape discards, the focus moving away applies, cancel mode and
// the application's deactivation discard. An arrow key at the edge of an inner cell may leave
// the editor when the grid's style allows it (0x20 left/right, 0x40 up/down): the value is
// applied, the grid gets the key and moves its focus, and the editing goes on at the new cell
// unless the style says otherwise (0x40000000 left/right, 0x80000000 up/down).
#pragma once

#include <framework/framework.h>

#include <CExtDateTimeWnd.h>
#include <CExtDurationWnd.h>
#include <CExtEditHotKeyBase.h>
#include <CExtSliderWnd.h>

class CExtGridBaseWnd;
class CExtGridCell;

// What every editor keeps of its cell and draws around itself. Inside the grid the editor is
// one pixel larger than the rectangle it was given on every side and its client area sits in a
// ring of 3 pixels on the left and 2 on the other sides, painted in the editor's background
// with a one-pixel frame (unless the cell's extended style has 0x4). In another parent there is
// no ring.
class CExtGridInplaceSite
{
public:
    CExtGridInplaceSite(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    virtual ~CExtGridInplaceSite() = default;

    // Set once editing ends; later requests to end do nothing.
    bool IsEnding() const { return m_bEnding; }
    const RECT& EditorRect() const { return m_rcEditor; }

protected:
    // The cell's look at a message of the editor window; true: its result stands.
    bool CellWindowProc(HWND hWnd, LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam);
    // The cell's look at a message before it is translated; never once editing ended.
    bool CellPreTranslate(HWND hWnd, MSG* pMsg);
    void NcCalcSize(LPARAM lParam) const;
    void NcPaint(HWND hWnd, COLORREF clrBack) const;
    // Tab: the parent's parent moves the dialog focus, unless the grid is a pop-up window.
    void TabToNextControl(HWND hWnd) const;
    // Whether an arrow key may leave the cell (without the editor's own field tests).
    bool ArrowMayLeave(WPARAM nKey) const;
    // Sends the key to the parent after the editor ended and edits the grid's new focused cell.
    LRESULT LeaveByArrow(HWND hWnd, WPARAM wParam, LPARAM lParam);
    // Records the end key in the grid and gives the grid the focus and the cell its area back;
    // the caller then tells the cell and destroys the window.
    void BeforeComplete(HWND hWnd, UINT nKey);
    void DestroyEditor(HWND hWnd);
    // The leaving key's finish: applies and ends (the editor's own finish).
    virtual void FinishEditing(bool bApply, UINT nKey) = 0;

    HWND m_hWndParent;
    CExtGridBaseWnd& m_wndGrid;
    CExtGridCell& m_cell;
    LONG m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo;
    INT m_nColType, m_nRowType;
    RECT m_rcCellExtra, m_rcCell, m_rcEditor;
    RECT m_rcNcMargins = {0, 0, 0, 0};
    bool m_bFrame = false;
    bool m_bEnding = false;
    // Set while the control is set up: focus moves then do not end the editing.
    bool m_bCreating = false;
};

// Date and time in fields. The value is the cell's date-time; it is offered to the cell's
// date-time query when the editing ends with applying.
class CExtGridInplaceDateTime : public CExtDateTimeWnd, public CExtGridInplaceSite
{
public:
    CExtGridInplaceDateTime(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    // The cell's mode (0 date and time, 1 date, 2 time) and value (not valid: now); set before
    // InplaceCreate.
    int m_nStartMode = 0;
    COleDateTime m_dtStart;
    // Makes and shows the window and takes the focus; false: the object is gone.
    bool InplaceCreate();
    bool CommitValue();
    void FinishEditing(bool bApply, UINT nKey) override;
    COleDateTime m_dtInitial, m_dtCommitted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
};

// A time span in day, hour, minute and second fields.
class CExtGridInplaceDuration : public CExtDurationWnd, public CExtGridInplaceSite
{
public:
    CExtGridInplaceDuration(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    COleDateTimeSpan m_spanStart;
    bool InplaceCreate();
    bool CommitValue();
    void FinishEditing(bool bApply, UINT nKey) override;
    COleDateTimeSpan m_spanInitial, m_spanCommitted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
};

// A keyboard accelerator captured from the keys pressed: key in the low word, the accelerator
// flag byte in bits 16-23.
class CExtGridInplaceHotKey : public CExtEditHotKeyBase, public CExtGridInplaceSite
{
public:
    CExtGridInplaceHotKey(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    DWORD m_dwStart = 0;
    bool InplaceCreate();
    bool CommitValue();
    void FinishEditing(bool bApply, UINT nKey) override;
    DWORD ValueGet() const;
    DWORD m_dwCommitted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void CompleteWith(bool bApply, UINT nKey);
};

// An IPv4 address in the system's address control. Its four field boxes run through the
// editor's field procedure: a typed digit never makes a field larger than 255, and the focus
// moving between the fields does not end the editing.
class CExtGridInplaceEditIPAddress : public CIPAddressCtrl, public CExtGridInplaceSite
{
public:
    CExtGridInplaceEditIPAddress(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    DWORD m_dwStart = 0;
    bool InplaceCreate();
    void FinishEditing(bool bApply, UINT nKey) override;
    DWORD m_dwCommitted = 0;
    HWND FieldWindow(int nField) const { return m_hWndFields[nField]; }
    static LRESULT CALLBACK FieldWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void CompleteWith(bool bApply, UINT nKey);
    void RestoreFields();

    HWND m_hWndFields[4] = {};
    WNDPROC m_pfnFieldProcs[4] = {};
    COLORREF m_clrBack = COLORREF(-1);
    HBRUSH m_hBrushBack = nullptr;
    // Only one address editor is active at a time.
    static CExtGridInplaceEditIPAddress* s_pActive;
};

// A slider over the cell; its position goes to the cell's slider query.
class CExtGridInplaceSlider : public CExtSliderWnd, public CExtGridInplaceSite
{
public:
    CExtGridInplaceSlider(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    // The slider cell's settings, set before InplaceCreate.
    int m_nStartPos = 0, m_nRangeMin = 0, m_nRangeMax = 100, m_nTickFreq = 1, m_nPageSize = 10;
    bool InplaceCreate();
    COLORREF EditorBkColorGet() const { return GetBkColor(); }
    bool PositionCommit(bool bFinal);
    void EditingFinish(bool bSave, UINT nKey);
    void FinishEditing(bool bApply, UINT nKey) override { EditingFinish(bApply, nKey); }
    int m_nPosInitial = 0, m_nPosCommitted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void CompleteWith(bool bSave, UINT nKey);
};
