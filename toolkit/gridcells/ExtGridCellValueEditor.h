// What the value cells with an editor of their own (date-time, duration, hot key, internet
// address, position) and the cells that open a popup or a dialog from F4 share.
#pragma once

#include <framework/framework.h>

#include "CExtGridCell.h"
#include "CExtGridInplaceEdit.h"
#include "CExtGridWnd.h"

// The grid window's hooks the value cells call.
struct CExtGridCellValueHooks
{
// The cell's editor: refused when the value is suppressed or the style has one of the refusing
// bits; the grid window's hook is asked first; else a new TEditor is set up by fnSetup, created
// and handed to fnCreated. Null when nothing was made (a failed editor deletes itself).
template <class TEditor, class FnSetup, class FnCreated>
static HWND EditorCreate(CExtGridCell& cell, DWORD dwRefusingStyle, FnSetup&& fnSetup, FnCreated&& fnCreated,
                               CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                               const RECT& rcCell, const RECT& rcEditor)
{
    if (cell.IsValueSuppressed() || (cell.GetStyle() & dwRefusingStyle) != 0)
        return nullptr;
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
    {
        const HWND hWnd = pGrid->OnGridCellInplaceControlCreate(cell, pWndParent, nVisibleColNo, nVisibleRowNo, nColNo,
                                                                nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                                rcEditor);
        if (hWnd != nullptr)
            return hWnd;
    }
    try
    {
        TEditor* pEditor = new TEditor(pWndParent, wnd, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                       nRowType, rcCellExtra, rcCell, rcEditor);
        fnSetup(*pEditor);
        if (!pEditor->InplaceCreate())
            return nullptr;
        fnCreated(*pEditor);
        return pEditor->m_hWnd;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    return nullptr;
}

// F4 pressed in the cell's editor: unless the cell is read-only, the drop-down button (when
// bDropDown and the cell has it enabled), else the ellipsis button (when bEllipsis and the
// same), is clicked after fnEndEditor ended the editing with saving. True when it was.
template <class FnEndEditor>
static bool F4OpensButton(CExtGridCell& cell, const MSG* pMsg, bool bDropDown, bool bEllipsis,
                           FnEndEditor&& fnEndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell)
{
    if (pMsg == nullptr || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) || pMsg->wParam != VK_F4
        || (cell.GetStyle() & 0x20000000) != 0)
        return false;
    INT nButton = -1;
    if (bDropDown && (cell.GetStyle() & 0x2000000) != 0
        && cell.IsButtonEnabled(1, &wnd, nColNo, nRowNo, nColType, nRowType))
        nButton = 1;
    else if (bEllipsis && (cell.GetStyle() & 0x8000000) != 0
             && cell.IsButtonEnabled(0, &wnd, nColNo, nRowNo, nColType, nRowType))
        nButton = 0;
    if (nButton < 0)
        return false;
    // The editor may take the rectangles with it.
    const RECT rcExtra = rcCellExtra, rcThis = rcCell;
    fnEndEditor();
    cell.OnButtonClick(wnd, nButton, rcExtra, rcThis, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                       nRowType);
    return true;
}

// The in-place editor's message of a cell that answers F4 with its button (the drop-down one
// first when bDropDown): F4 ends the text editor with saving and clicks the button; anything
// else goes to TBase, the cell's base class.
template <class TBase>
static bool F4ThenBase(TBase& cell, bool bDropDown, MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                       const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    if (F4OpensButton(cell, pMsg, bDropDown, true, [hWndEditor]() { TextEditorEnd(hWndEditor); }, wnd, nVisibleColNo,
                      nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell))
        return true;
    return cell.TBase::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo, nColNo,
                                                           nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

// The empty text of a value cell: a suppressed, undefined or empty value shows nothing.
static bool ShowsNoValue(const CExtGridCell& cell)
{
    return cell.IsValueSuppressed() || cell.IsUndefined() || cell.IsEmpty();
}

// The grid window's say on a step of the cell's value (bQuery: whether the step is enabled;
// bUp: up or down). True when the window decided; its answer is in bResult.
static bool StepHook(CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType, bool bQuery, bool bUp, bool& bResult)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd);
    if (pGrid == nullptr)
        return false;
    bResult = false;
    if (bQuery)
        return bUp ? pGrid->OnGridCellQueryEnabledIncrement(cell, nColNo, nRowNo, nColType, nRowType, bResult)
                   : pGrid->OnGridCellQueryEnabledDecrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
    return bUp ? pGrid->OnGridCellValueIncrement(cell, nColNo, nRowNo, nColType, nRowType, bResult)
               : pGrid->OnGridCellValueDecrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
}

static void DateTimeChanged(CExtGridCell& cell, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                            INT nColType, INT nRowType, const COleDateTime& dt, bool bApply)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlDateTimeChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dt, bApply);
}
static void DurationChanged(CExtGridCell& cell, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                            INT nColType, INT nRowType, double lfDays, bool bApply)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlDurationChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, lfDays,
                                                       bApply);
}
static void HotKeyChanged(CExtGridCell& cell, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwValue, bool bApply)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlHotKeyChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dwValue,
                                                     bApply);
}
static void IPAddressChanged(CExtGridCell& cell, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                             INT nColType, INT nRowType, DWORD dwValue, bool bApply)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlIPAddressChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dwValue,
                                                        bApply);
}
// The window's hook took the button click.
static bool ButtonHooked(CExtGridCell& cell, CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra,
                         const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd);
    return pGrid != nullptr && pGrid->OnCellButtonHook(cell, nButtonType, rcCellExtra, rcCell, nVisibleColNo,
                                                       nVisibleRowNo, nColNo, nRowNo, nColType, nRowType);
}
static void ChangedByUser(CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                          INT nRowType)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
}
// The events of a cell's drop-down list that the grid window's hooks hear first.
enum class PopupEvent
{
    InitContent,
    SelEndOK,
    SelEndCancel,
    Close,
    ItemClick
};
// True when the window's hook handled the list's event.
static bool PopupHooked(PopupEvent nEvent, CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                        CExtGridCellPopupTrack& track)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(track.m_wndGrid);
    if (pGrid == nullptr)
        return false;
    switch (nEvent)
    {
    case PopupEvent::InitContent:
        return pGrid->OnGridCellPopupListBoxInitContent(cell, wndListBox, track);
    case PopupEvent::SelEndOK:
        return pGrid->OnGridCellPopupListBoxSelEndOK(cell, wndListBox, track);
    case PopupEvent::SelEndCancel:
        return pGrid->OnGridCellPopupListBoxSelEndCancel(cell, wndListBox, track);
    case PopupEvent::Close:
        return pGrid->OnGridCellPopupListBoxClose(cell, wndListBox, track);
    case PopupEvent::ItemClick:
        return pGrid->OnGridCellPopupListBoxItemClick(cell, wndListBox, track);
    }
    return false;
}
static bool PopupMeasureHooked(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                               CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(track.m_wndGrid);
    return pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemMeasure(cell, wndListBox, track, pMIS);
}
static bool PopupDrawHooked(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                            LPDRAWITEMSTRUCT pDIS)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(track.m_wndGrid);
    return pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemDraw(cell, wndListBox, track, pDIS);
}
// The window's extra space around a list entry's text; negative parts when it leaves it to the
// cell.
static CSize PopupExtraSpaceHooked(CExtGridCell& cell, CExtGridCellPopupTrack& track, LONG nItemNo)
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(track.m_wndGrid);
    return pGrid != nullptr ? pGrid->OnGridCellPopupListBoxQueryItemExtraSpace(cell, track, nItemNo) : CSize(-1, -1);
}
// The window hears of an edit committed without an editor (a popup's choice).
static void EditCommitted(CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                          INT nRowType)
{
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnCellEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, nullptr);
}
// A watch on the life of a cell while its popup is open: the cell's destructor marks it
// (PopupCellGone). The cell's address alone cannot tell, since a cell made meanwhile (in its
// place, say) may live at the same address.
struct PopupCellWatch
{
    explicit PopupCellWatch(const CExtGridCell* pCell) : m_pCell(pCell), m_pNext(s_pFirst) { s_pFirst = this; }
    ~PopupCellWatch()
    {
        for (PopupCellWatch** pp = &s_pFirst; *pp != nullptr; pp = &(*pp)->m_pNext)
            if (*pp == this)
            {
                *pp = m_pNext;
                break;
            }
    }
    PopupCellWatch(const PopupCellWatch&) = delete;
    PopupCellWatch& operator=(const PopupCellWatch&) = delete;
    bool IsGone() const { return m_bGone; }

    const CExtGridCell* m_pCell;
    PopupCellWatch* m_pNext;
    bool m_bGone = false;
    inline static PopupCellWatch* s_pFirst = nullptr;
};
// From the destructor of a cell that opens popups: the watches on it learn that it is gone.
static void PopupCellGone(const CExtGridCell* pCell)
{
    for (PopupCellWatch* p = PopupCellWatch::s_pFirst; p != nullptr; p = p->m_pNext)
        if (p->m_pCell == pCell)
            p->m_bGone = true;
}
// The end of a popup a cell tracked with itself as the tracked cell: nothing of the cell is
// touched when the popup did not start, the grid is gone or the cell was destroyed while it was
// open (the watch tells; its destructor also cleared the pointer when it named it); otherwise
// the cell's place is repainted, the window hears of the edit and the cell's closing step runs.
// A pointer that meanwhile names another cell (whose popup is tracked now) is left to that cell.
static bool PopupTrackEnd(CExtGridCell& cell, CExtGridBaseWnd& wnd, HWND hWndGrid, CExtGridCellPopupTrack& track,
                          bool bStarted, const PopupCellWatch& watch)
{
    if (!bStarted)
    {
        if (CExtGridCell::g_pTrackedCell == &cell)
            CExtGridCell::g_pTrackedCell = nullptr;
        return true;
    }
    if (watch.IsGone() || !::IsWindow(hWndGrid) || CExtGridCell::g_pTrackedCell == nullptr)
        return true;
    if (CExtGridCell::g_pTrackedCell == &cell)
        CExtGridCell::g_pTrackedCell = nullptr;
    else
    {
        // The pointer names another cell now, so it no longer tells whether this one was
        // destroyed meanwhile: it is touched only while the grid still holds it at its place.
        CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd);
        if (pGrid == nullptr
            || pGrid->GetCell(track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType) != &cell)
            return true;
    }
    ::InvalidateRect(hWndGrid, &track.m_rcCell, TRUE);
    EditCommitted(cell, wnd, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType);
    return cell.OnPopupListBoxClosed(track);
}
// Ends the text editor of a cell with saving, as F4 does.
static void TextEditorEnd(HWND hWndEditor)
{
    if (auto* pEdit = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)))
        pEdit->EndEditing(true, VK_F4);
}
};

// The assignment of a path cell: the string cell's, then fnSettings copies the settings of a
// cell of the same class (null for any other class).
template <class TCell, class FnSettings>
inline void GridCellPathAssign(TCell& cell, const CExtGridCell& other, FnSettings&& fnSettings)
{
    if (&other == &cell)
        return;
    cell.CExtGridCellString::Assign(other);
    fnSettings(dynamic_cast<const TCell*>(&other));
}

// The status word of a stored date or span: 0 valid, 1 invalid, 2 null; anything else is a
// damaged form.
inline int GridCellStoredStatusRead(CArchive& ar)
{
    DWORD dwStatus = 0;
    ar >> dwStatus;
    if (dwStatus > 2)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return (int)dwStatus;
}
