// The grid's in-place editors that are not plain text boxes: date-time, duration, latitude and
// longitude, hot key, internet address and slider. Each is its toolkit control laid over the edited cell; the cell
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
#include <CExtLLEditWnd.h>
#include <CExtSliderWnd.h>

#include "CExtGIE.h"

#include <type_traits>

class CExtGridBaseWnd;
class CExtGridCell;

// The parts of the editors' ends that do not depend on the control.
void GridInplaceTabToNextControl(HWND hWnd);
bool GridInplaceArrowMayLeave(CExtGridBaseWnd& wndGrid, WPARAM nKey, LONG nColNo, INT nColType, INT nRowType);
LRESULT GridInplaceSendLeavingKey(CExtGridBaseWnd& wndGrid, HWND hWndEditor, HWND hParent, WPARAM wParam,
                                  LPARAM lParam);
void GridInplaceEndKeySet(CExtGridBaseWnd& wndGrid, UINT nKey);
void GridInplaceDestroy(CExtGridBaseWnd& wndGrid, HWND hWndEditor, const RECT& rcCellExtra);
// The editor's own copy of its font: the cell's font, else the grid's, else the stock GUI font,
// else the system font. False when none could be read or copied.
bool GridInplaceFontCopy(CFont& font, CExtGridCell& cell, CExtGridBaseWnd& wndGrid, LONG nVisibleColNo,
                         LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
// The window style of an edit-based editor of the cell: several lines when the cell's text
// breaks into words or the cell is a multi-line one (else scrolling sideways), centred or
// right-aligned as the cell's text, read-only and password as the cell asked.
DWORD GridInplaceEditStyle(const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, bool bReadOnly, bool bPassword);
// Whether an editor's focus loss is the application losing its activation: the platform tells
// only top-level windows so (WM_ACTIVATEAPP), and by the time the focus goes the thread has no
// active window any more; the focus goes to no window or to one of another thread. An editor
// ends then as the deactivation asks, without applying.
bool GridInplaceFocusLeavesTheApplication(HWND hWndNewFocus);

// What the editors here add to the editor layer: the end that runs once, the way out by Tab
// and by arrow keys, and the window's end.
template <class T>
class CExtGridInplaceEditorT : public CExtGIE<T>
{
public:
    CExtGridInplaceEditorT(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nPrevColNo = -1,
                           LONG nPrevRowNo = -1)
        : CExtGIE<T>(pWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                     rcCellExtra, rcCell, rcEditor, nPrevColNo, nPrevRowNo)
    {
    }
    // Set once editing ends; later requests to end do nothing.
    bool IsEnding() const { return this->IsEditingEnded(); }
    const RECT& EditorRect() const { return this->m_rcEditor; }
    // Ends the editing, once: with bApply the control's value is offered to the cell first and
    // applied only when the cell agrees; then the end key, the cell's notification and the
    // window's end.
    virtual void FinishEditing(bool bApply, UINT nKey)
    {
        if (this->IsEditingEnded() || this->m_hWnd == nullptr)
            return;
        this->EditingEndedSet();
        const HWND hWnd = this->m_hWnd;
        if (bApply)
        {
            const bool bAgreed = CommitValue();
            if (!::IsWindow(hWnd))
                return;
            bApply = bAgreed;
        }
        RecordEndKey(nKey);
        CExtGridBaseWnd& wndGrid = this->m_wndGrid;
        const RECT rcCellExtra = this->m_rcCellExtra;
        ReportValue(hWnd, bApply);
        GridInplaceDestroy(wndGrid, hWnd, rcCellExtra);
    }
    // Offers the control's value to the cell's change query; an accepted one becomes the
    // committed value.
    virtual bool CommitValue() = 0;

protected:
    // The cell hears the committed value with the apply flag.
    virtual void ReportValue(HWND hWnd, bool bApply) = 0;
    // A message the editor handles before the ends every editor shares; true when it is done
    // with it (lResult is the answer).
    virtual bool OwnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    virtual UINT DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }
    // The focus going to this window keeps the editing.
    virtual bool FocusStaysInside(HWND) const { return false; }
    // Whether an arrow key may leave from where the control stands, once the grid lets it.
    virtual bool ArrowLeavesControl(WPARAM) { return true; }
    // The cell sees each message first; the focus going away applies, cancel mode and the
    // application's deactivation discard, Enter applies, Escape discards, Tab moves on, an
    // arrow key may leave the cell.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        if (!this->IsEditingEnded() && CellWindowProc(lResult, message, wParam, lParam))
            return lResult;
        if (OwnMessage(message, wParam, lParam, lResult))
            return lResult;
        switch (message)
        {
        case WM_KILLFOCUS:
            // The control may move the focus while it is set up.
            if (m_bCreating)
                break;
            if (!FocusStaysInside((HWND)wParam))
                FinishEditing(!GridInplaceFocusLeavesTheApplication((HWND)wParam), 0);
            return 0;
        case WM_ACTIVATEAPP:
            if (wParam == 0)
                FinishEditing(false, 0);
            return 0;
        case WM_CANCELMODE:
            FinishEditing(false, 0);
            return 0;
        case WM_GETDLGCODE:
            return DialogCode();
        case WM_KEYDOWN:
            switch (wParam)
            {
            case VK_TAB:
                TabToNextControl();
                return 0;
            case VK_RETURN:
                FinishEditing(true, VK_RETURN);
                return 0;
            case VK_ESCAPE:
                FinishEditing(false, VK_ESCAPE);
                return 0;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (ArrowMayLeave(wParam) && ArrowLeavesControl(wParam))
                    return LeaveByArrow(wParam, lParam);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        return CExtGIE<T>::WindowProc(message, wParam, lParam);
    }
    // The object goes with its window: the control's own end runs first, then the editor
    // deletes itself, once (a field control told to delete itself would do so as well, so that
    // is switched off here).
    void PostNcDestroy() override
    {
        if constexpr (std::is_base_of_v<CExtDurationWnd, T>)
            this->SetAutoDelete(false);
        T::PostNcDestroy();
        delete this;
    }

    // The window the editor lives in: the grid unless another parent was given.
    HWND ParentWindow() const
    {
        return this->m_pWndParent != nullptr && this->m_pWndParent->GetSafeHwnd() != nullptr
                   ? this->m_pWndParent->GetSafeHwnd()
                   : this->m_wndGrid.GetSafeHwnd();
    }
    bool CellWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return this->m_cell.OnInplaceControlWindowProc(lResult, message, wParam, lParam, this->m_hWnd, this->m_wndGrid,
                                                       this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                                       this->m_nRowNo, this->m_nColType, this->m_nRowType,
                                                       this->m_rcCellExtra, this->m_rcCell, this->m_rcEditor);
    }
    // Tab: the parent's parent moves the dialog focus, unless the grid is a pop-up window.
    void TabToNextControl() const { GridInplaceTabToNextControl(this->m_hWnd); }
    // Whether an arrow key may leave the cell (without the editor's own field tests).
    bool ArrowMayLeave(WPARAM nKey) const
    {
        return GridInplaceArrowMayLeave(this->m_wndGrid, nKey, this->m_nColNo, this->m_nColType, this->m_nRowType);
    }
    // Ends with applying, sends the key to the parent and edits the grid's new focused cell.
    LRESULT LeaveByArrow(WPARAM wParam, LPARAM lParam)
    {
        const HWND hParent = ParentWindow();
        if (hParent == nullptr || !::IsWindow(hParent))
            return 0;
        CExtGridBaseWnd& wndGrid = this->m_wndGrid;
        const HWND hWnd = this->m_hWnd;
        // The object may be gone after the finish: nothing of it is touched below.
        FinishEditing(true, (UINT)wParam);
        return GridInplaceSendLeavingKey(wndGrid, hWnd, hParent, wParam, lParam);
    }
    // Offers the new value to the cell's change query (with the committed value as the old
    // one); an accepted value becomes the committed one, unless the window went meanwhile.
    template <class TValue, class TQuery>
    bool OfferValue(TValue& committed, const TValue& newValue, TQuery query)
    {
        const HWND hWnd = this->m_hWnd;
        const bool bAgreed = (this->m_cell.*query)(hWnd, this->m_wndGrid, this->m_nColNo, this->m_nRowNo,
                                                   this->m_nColType, this->m_nRowType, committed, newValue);
        if (bAgreed && ::IsWindow(hWnd))
            committed = newValue;
        return bAgreed;
    }
    // The end key goes to the grid; the grid gets the focus and the cell's area back; the
    // window goes.
    void RecordEndKey(UINT nKey) { GridInplaceEndKeySet(this->m_wndGrid, nKey); }

public:
    // Makes the editor's own font (see GridInplaceFontCopy); false when it cannot be made.
    bool EditorFontMake()
    {
        return GridInplaceFontCopy(m_fontEditor, this->m_cell, this->m_wndGrid, this->m_nVisibleColNo,
                                   this->m_nVisibleRowNo, this->m_nColNo, this->m_nRowNo, this->m_nColType,
                                   this->m_nRowType);
    }
    HFONT EditorFontGet() const { return (HFONT)m_fontEditor.GetSafeHandle(); }

protected:
    // Set while the control is set up: focus moves then do not end the editing.
    bool m_bCreating = false;
    // The editor's own font, made from the cell's when the editor is made; it lives as long as
    // the editor, whatever becomes of the font it was copied from.
    CFont m_fontEditor;
};

// What the date-time, duration and lat/long editors share: a field control whose value is
// offered to the cell's change query when the editing ends with applying, and whose keys end
// the editing, move on by Tab and leave by arrows from the first or last visible field.
template <class T>
class CExtGridInplaceFieldEditorT : public CExtGridInplaceEditorT<T>
{
public:
    using CExtGridInplaceEditorT<T>::CExtGridInplaceEditorT;

protected:
    // No frame of the control's own inside the cell: the fields use the whole client area (the
    // ring around it is the editor's frame).
    SIZE GetBorderSize() const override { return SIZE{0, 0}; }
    COLORREF OnQueryEditorBackColor() const override { return this->GetBkColor(); }
    // The font made when the editor was made; else the window's or its parent's.
    HFONT GetFont() const override
    {
        if (const HFONT hFont = this->EditorFontGet())
            return hFont;
        return T::GetFont();
    }
    // Arrows are the fields' own.
    UINT DialogCode() const override { return DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }
    // Left leaves only from the first visible field, Right only from the last one.
    bool ArrowLeavesControl(WPARAM nKey) override
    {
        if (nKey != VK_LEFT && nKey != VK_RIGHT)
            return true;
        const CExtDurationWnd::ITEM_INFO* pSelected = this->GetSelectedItem();
        return pSelected != nullptr
               && (nKey == VK_LEFT ? this->IsFirstVisibleItem(pSelected) : this->IsLastVisibleItem(pSelected));
    }
};

// Date and time in fields. The value is the cell's date-time; it is offered to the cell's
// date-time query when the editing ends with applying.
class CExtGridInplaceDateTime : public CExtGridInplaceFieldEditorT<CExtDateTimeWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceDateTime)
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
    bool CommitValue() override;
    COleDateTime m_dtInitial, m_dtCommitted;

protected:
    void ReportValue(HWND hWnd, bool bApply) override;
};

// A time span in day, hour, minute and second fields.
class CExtGridInplaceDuration : public CExtGridInplaceFieldEditorT<CExtDurationWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceDuration)
public:
    CExtGridInplaceDuration(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    COleDateTimeSpan m_spanStart;
    bool InplaceCreate();
    bool CommitValue() override;
    COleDateTimeSpan m_spanInitial, m_spanCommitted;

protected:
    void ReportValue(HWND hWnd, bool bApply) override;
};

// A latitude and longitude in fields. The cell hands its position properties over (mode and
// value) before InplaceCreate; the value goes back as the position's text form through the
// cell's text query and notification, and the cell reads it with its text parser.
class CExtGridInplaceLL : public CExtGridInplaceFieldEditorT<CExtLLEditWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceLL)
public:
    CExtGridInplaceLL(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                      LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                      const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    bool InplaceCreate();
    bool CommitValue() override;
    CString m_strInitial, m_strCommitted;
    // No drop-down inside the grid, whatever the control's own state asks for: no button is
    // laid out or painted.
    bool IsDropDownButtonVisible() const override { return false; }

protected:
    void ReportValue(HWND hWnd, bool bApply) override;
    // No map pop-up inside the grid: F4 opens nothing.
    bool OnDropDown() override { return false; }
};

extern template class CExtGridInplaceFieldEditorT<CExtDateTimeWnd>;
extern template class CExtGridInplaceFieldEditorT<CExtDurationWnd>;
extern template class CExtGridInplaceFieldEditorT<CExtLLEditWnd>;

// A keyboard accelerator captured from the keys pressed: key in the low word, the accelerator
// flag byte in bits 16-23.
class CExtGridInplaceHotKey : public CExtGridInplaceEditorT<CExtEditHotKeyBase>
{
    DECLARE_DYNAMIC(CExtGridInplaceHotKey)
public:
    CExtGridInplaceHotKey(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    DWORD m_dwStart = 0;
    bool InplaceCreate();
    bool CommitValue() override;
    DWORD ValueGet() const;
    DWORD m_dwCommitted = 0;

protected:
    void ReportValue(HWND hWnd, bool bApply) override;
    bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    // Arrows are keys like any other: they are captured.
    bool ArrowLeavesControl(WPARAM) override { return false; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

// An IPv4 address in the system's address control. Its four field boxes run through the
// editor's field procedure: a typed digit never makes a field larger than 255, and the focus
// moving between the fields does not end the editing.
class CExtGridInplaceEditIPAddress : public CExtGridInplaceEditorT<CIPAddressCtrl>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditIPAddress)
public:
    CExtGridInplaceEditIPAddress(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    DWORD m_dwStart = 0;
    bool InplaceCreate();
    bool CommitValue() override;
    DWORD m_dwCommitted = 0;
    HWND FieldWindow(int nField) const { return m_hWndFields[nField]; }
    static LRESULT CALLBACK FieldWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    COLORREF OnQueryEditorBackColor() const override { return m_clrBack; }
    void ReportValue(HWND hWnd, bool bApply) override;
    bool OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    // The focus moving between the address's fields keeps the editing.
    bool FocusStaysInside(HWND hWndNew) const override { return hWndNew != nullptr && ::IsChild(m_hWnd, hWndNew); }
    void PostNcDestroy() override;
    void RestoreFields();

    HWND m_hWndFields[4] = {};
    WNDPROC m_pfnFieldProcs[4] = {};
    COLORREF m_clrBack = COLORREF(-1);
    HBRUSH m_hBrushBack = nullptr;
    // Only one address editor is active at a time.
    static CExtGridInplaceEditIPAddress* s_pActive;
};

// A slider over the cell; its position goes to the cell's slider query.
class CExtGridInplaceSlider : public CExtGridInplaceEditorT<CExtSliderWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceSlider)
public:
    CExtGridInplaceSlider(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    // The slider cell's settings, set before InplaceCreate.
    int m_nStartPos = 0, m_nRangeMin = 0, m_nRangeMax = 100, m_nLineSize = 1, m_nPageSize = 10;
    bool InplaceCreate();
    COLORREF EditorBkColorGet() const { return CExtSliderWnd::GetBkColor(); }
    bool PositionCommit(bool bFinal);
    bool CommitValue() override { return PositionCommit(true); }
    int m_nPosInitial = 0, m_nPosCommitted = 0;

protected:
    COLORREF OnQueryEditorBackColor() const override { return EditorBkColorGet(); }
    void ReportValue(HWND hWnd, bool bApply) override;
};
