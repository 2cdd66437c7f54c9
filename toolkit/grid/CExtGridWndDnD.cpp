// The grid window's drag-and-drop side: the OLE drop source with its cursors, the OLE drop
// target registered while style word 3 asks for dropped cells, and the window's answers to both.
// OLE calls the source and the target from outside the toolkit: each call enters the toolkit's
// module state first.
#include "CExtGridOleDnD.h"
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "GridCellsSnapshot.h"

#include <ExtResourceManager.h>
#include <framework/modulestate.h>

namespace
{
// Finds the module that carries the cursor resource and loads it at the system's default cursor
// size. The load is not a shared one, so the caller owns the handle and must destroy it. Null
// comes back when no module has the resource.
HCURSOR GridDnDLoadToolkitCursor(UINT nID)
{
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
    if (hInst == nullptr)
        return nullptr;
    return static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// A copy of a system cursor: the source destroys its cursors, never the shared ones.
HCURSOR GridDnDCopySystemCursor(LPCSTR pszID)
{
    const HCURSOR hShared = ::LoadCursorA(nullptr, pszID);
    return hShared != nullptr ? (HCURSOR)::CopyIcon((HICON)hShared) : nullptr;
}
} // namespace

// A cursor that fails to load stays null. The drag still works then, and GiveFeedback leaves the
// current pointer in place.
CExtGridOleDropSource::CExtGridOleDropSource(CExtGridWnd* pGrid) : m_pGrid(pGrid)
{
    m_hCursorNone = GridDnDLoadToolkitCursor(30290);
    m_hCursorMove = GridDnDCopySystemCursor(IDC_SIZEALL);
    m_hCursorCopy = GridDnDLoadToolkitCursor(30764);
}

CExtGridOleDropSource::~CExtGridOleDropSource()
{
    for (HCURSOR* p : {&m_hCursorNone, &m_hCursorMove, &m_hCursorCopy})
    {
        if (*p != nullptr)
            ::DestroyCursor(*p);
        *p = nullptr;
    }
}

SCODE CExtGridOleDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Noted before the window is asked, so the last effect is known whatever the window answers.
    // OnPressRelease puts it back to none before each drag.
    m_dropEffectLast = dropEffect;
    if (m_pGrid == nullptr)
        return COleDropSource::GiveFeedback(dropEffect);
    // The window answers first. Any answer but "use the default cursors" is final, so an override
    // that sets its own cursor returns S_OK and the toolkit's cursors stay out of it.
    const SCODE sc = m_pGrid->OnDragSourceGiveFeedback(dropEffect);
    if (sc != DRAGDROP_S_USEDEFAULTCURSORS)
        return sc;
    HCURSOR hCursor = nullptr;
    // The effect is compared whole, not bit by bit: copy (1) picks the copy cursor, but copy with
    // the scroll bit (0x80000001) falls to the default branch.
    switch (dropEffect)
    {
    case DROPEFFECT_NONE:
        hCursor = m_hCursorNone;
        break;
    case DROPEFFECT_COPY:
        hCursor = m_hCursorCopy;
        break;
    case DROPEFFECT_MOVE:
        hCursor = m_hCursorMove;
        break;
    default:
        // Other effects: OLE's own cursors, as the window answered.
        return sc;
    }
    if (hCursor != nullptr)
        ::SetCursor(hCursor);
    // S_OK tells OLE that the cursor is settled. Returning the window's answer here would let OLE
    // put its own cursor over the one just set.
    return S_OK;
}

BOOL CExtGridOleDropSource::OnBeginDrag(CWnd* pWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pGrid == nullptr)
        return COleDropSource::OnBeginDrag(pWnd);
    return m_pGrid->OnDragSourceBeginDrag(pWnd) ? TRUE : FALSE;
}

SCODE CExtGridOleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pGrid == nullptr)
        return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    const SCODE sc = m_pGrid->OnDragSourceQueryContinue(bEscapePressed, dwKeyState);
    // Marks only a drag ended by Escape. A cancel for another reason, such as a press of the other
    // mouse button, returns the same code but leaves the flag clear.
    if (bEscapePressed && sc == DRAGDROP_S_CANCEL)
        m_nFlags |= GODS_CANCELLED;
    return sc;
}

// May be called again at any time: an existing registration is kept. Both the style change and the
// window's creation come through here.
bool CExtGridOleDropTarget::RegisterOnce()
{
    if (IsRegistered())
        return true;
    // A failed registration leaves the bit clear, so a later turn-on tries again.
    if (m_pGrid != nullptr && Register(m_pGrid))
        m_nFlags |= GODT_REGISTERED;
    return IsRegistered();
}

void CExtGridOleDropTarget::Revoke()
{
    if (!IsRegistered())
        return;
    // Cleared along with the registration, so that a later RegisterOnce can register the window
    // again.
    m_nFlags &= ~GODT_REGISTERED;
    COleDropTarget::Revoke();
}

DROPEFFECT CExtGridOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pGrid != nullptr ? m_pGrid->OnDragEnter(pWnd, pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CExtGridOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pGrid != nullptr ? m_pGrid->OnDragOver(pWnd, pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CExtGridOleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pGrid != nullptr && m_pGrid->OnDrop(pWnd, pDataObject, dropEffect, point) ? TRUE : FALSE;
}

DROPEFFECT CExtGridOleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                           DROPEFFECT dropList, CPoint point)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pGrid == nullptr)
        return COleDropTarget::OnDropEx(pWnd, pDataObject, dropDefault, dropList, point);
    return m_pGrid->OnDropEx(pWnd, pDataObject, dropDefault, dropList, point);
}

void CExtGridOleDropTarget::OnDragLeave(CWnd* pWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pGrid != nullptr)
        m_pGrid->OnDragLeave(pWnd);
}

DROPEFFECT CExtGridOleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pGrid != nullptr ? m_pGrid->OnDragScroll(pWnd, dwKeyState, point) : DROPEFFECT_NONE;
}

// Keeps the registration in step with the style word as it stands after the change. With no window
// yet the style is only stored, and PreSubclassWindow registers once there is a handle.
DWORD CExtGridWnd::ModifyGridStyleDnD(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = GridStyleModify(m_dwGridStyleDnD, dwAdd, dwRemove, bRedraw);
    if ((m_dwGridStyleDnD & GGSD_DROP_CELLS) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        m_objDropTarget.RegisterOnce();
    else
        m_objDropTarget.Revoke();
    return dwOld;
}

// Puts the positions back to -1, the mark for "not set". With bKeepDragStart the ranges and start
// cell of a drag that began here survive, because the pointer may leave the grid and come back
// during the same drag.
void CExtGridWnd::DragDropStateReset(bool bKeepDragStart)
{
    m_arrDropRanges.RemoveAll();
    m_rcSourceBounds.SetRect(-1, -1, -1, -1);
    m_nAnchorOffsetColNo = m_nAnchorOffsetRowNo = -1;
    m_nDropColNo = m_nDropRowNo = -1;
    m_nSourceAnchorColNo = m_nSourceAnchorRowNo = -1;
    if (bKeepDragStart)
        return;
    m_arrDragRanges.RemoveAll();
    m_nDragStartColNo = m_nDragStartRowNo = -1;
}

// Tells whether a drag has left a position or source bounds behind, and so whether a repaint is
// due. It must be asked before DragDropStateReset, which sets each of these values to -1.
bool CExtGridWnd::DragDropAnyIndexSet() const
{
    const LONG arrIndices[] = {m_nDropColNo, m_nDropRowNo, m_nDragStartColNo, m_nDragStartRowNo,
                               m_nSourceAnchorColNo, m_nSourceAnchorRowNo, m_nAnchorOffsetColNo,
                               m_nAnchorOffsetRowNo, m_rcSourceBounds.left, m_rcSourceBounds.top,
                               m_rcSourceBounds.right, m_rcSourceBounds.bottom};
    for (LONG n : arrIndices)
        if (n != -1)
            return true;
    return false;
}

void CExtGridWnd::PreSubclassWindow()
{
    CExtGridBaseWnd::PreSubclassWindow();
    m_dwDragState = 0;
    DragDropStateReset();
    if ((GetGridStyleDnD() & GGSD_DROP_CELLS) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        m_objDropTarget.RegisterOnce();
}

void CExtGridWnd::PostNcDestroy()
{
    // MFC windows commonly delete themselves in PostNcDestroy, so the target is revoked and the
    // state reset before the base call, and no member is touched after it.
    m_objDropTarget.Revoke();
    m_dwDragState = 0;
    DragDropStateReset();
    CExtGridBaseWnd::PostNcDestroy();
}

bool CExtGridWnd::OnDragSourceBeginDrag(CWnd* pWnd)
{
    // The qualified call runs MFC's own wait for the drag to begin. A plain virtual call would
    // enter the source's override, which calls this method again without end.
    if (!m_objDropSource.COleDropSource::OnBeginDrag(pWnd))
        return false;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return true;
}

SCODE CExtGridWnd::OnDragSourceQueryContinue(BOOL bEscapePressed, DWORD dwKeyState)
{
    return m_objDropSource.COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

SCODE CExtGridWnd::OnDragSourceGiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

DROPEFFECT CExtGridWnd::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if ((GetGridStyleDnD() & GGSD_DROP_CELLS) == 0)
        return DROPEFFECT_NONE;
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

// Reads a dragged block back from the data object. Without pCells only the header and ranges are
// read, which is enough while hovering; with it the cells follow. arrRanges changes only when the
// whole read succeeds, but rcBounds and ptStart may be partly filled after a failure.
bool CExtGridWnd::ClipDragRead(COleDataObject* pDataObject, CRect& rcBounds, POINT& ptStart,
                               GridCellRangeArray& arrRanges, for_each_accmd_range_t* pCells)
{
    const UINT nFormat = GetClipboardFormat();
    if (pDataObject == nullptr || nFormat == 0)
        return false;
    // The caller owns the returned file object, hence the delete below on both the good and the
    // failed path.
    CFile* pFile = pDataObject->GetFileData((CLIPFORMAT)nFormat);
    if (pFile == nullptr)
        return false;
    bool bRead = false;
    GridCellRangeArray arrRead;
    try
    {
        CArchive ar(pFile, CArchive::load, 4096);
        try
        {
            ClipHeaderRead(ar, true, rcBounds, ptStart, arrRead);
            if (pCells != nullptr)
            {
                // The archive is a local, so the pointer is lent for this read only and taken back
                // on success and on an exception alike.
                pCells->m_pArchive = &ar;
                ClipCellsRead(ar, *pCells, arrRead);
                pCells->m_pArchive = nullptr;
            }
            bRead = true;
        }
        catch (CException* e)
        {
            e->Delete();
            if (pCells != nullptr)
                pCells->m_pArchive = nullptr;
        }
        // Abort closes the archive without throwing, after a full read as well as after a broken
        // one.
        ar.Abort();
    }
    catch (CException* e)
    {
        e->Delete();
        bRead = false;
    }
    delete pFile;
    if (bRead)
        arrRanges = arrRead;
    return bRead;
}

DROPEFFECT CExtGridWnd::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if ((GetGridStyleDnD() & GGSD_DROP_CELLS) == 0 || GetClipboardFormat() == 0)
        return DROPEFFECT_NONE;
    CExtGridHitTestRecord ht(point);
    HitTest(ht);
    const LONG nPrevCol = m_nDropColNo, nPrevRow = m_nDropRowNo;
    // Cleared before the tests, so every way of refusing the point leaves no drop cell. The old
    // pair is kept to see whether the cell changed.
    m_nDropColNo = m_nDropRowNo = -1;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (!ht.IsEmpty() && ht.HasCellRect() && ht.IsInnerCell()
        && (ht.m_dwAreaFlags & (CExtGridHitTestRecord::OUTER | 0xF)) == 0)
    {
        CRect rcBounds;
        POINT ptStart = {};
        GridCellRangeArray arrRanges;
        if (ClipDragRead(pDataObject, rcBounds, ptStart, arrRanges, nullptr))
        {
            m_arrDropRanges = arrRanges;
            m_rcSourceBounds = rcBounds;
            m_nSourceAnchorColNo = ptStart.x;
            m_nSourceAnchorRowNo = ptStart.y;
            // How far the start cell lies inside the source bounds: start column 5 with bounds
            // from column 3 gives 2. The values come from the dragged data, so the subtraction is
            // done in 64 bits.
            m_nAnchorOffsetColNo = (LONG)((LONGLONG)ptStart.x - rcBounds.left);
            m_nAnchorOffsetRowNo = (LONG)((LONGLONG)ptStart.y - rcBounds.top);
            m_nDropColNo = ht.m_nColNo;
            m_nDropRowNo = ht.m_nRowNo;
            // Read anew on each call, so pressing or releasing Ctrl switches between copy and move
            // during the drag.
            effect = (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        }
    }
    if (effect == DROPEFFECT_NONE)
        DragDropStateReset(true);
    // Repaints only when the drop cell changes, since this runs again and again while the pointer
    // rests or moves within one cell.
    if ((nPrevCol != m_nDropColNo || nPrevRow != m_nDropRowNo) && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return effect;
}

// The point is not used: the drop lands on the cell the last OnDragOver stored, and is refused if
// none is set.
bool CExtGridWnd::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint)
{
    if ((GetGridStyleDnD() & GGSD_DROP_CELLS) == 0 || GetClipboardFormat() == 0)
        return false;
    const bool bAnyIndex = DragDropAnyIndexSet();
    bool bResult = false;
    if ((dropEffect == DROPEFFECT_COPY || dropEffect == DROPEFFECT_MOVE) && m_nDropColNo >= 0 && m_nDropRowNo >= 0)
    {
        const GridCellRangeArray arrNone;
        for_each_accmd_range_t cells(*this, arrNone, 0x10000, 7);
        CRect rcBounds;
        POINT ptStart = {};
        GridCellRangeArray arrSource;
        if (ClipDragRead(pDataObject, rcBounds, ptStart, arrSource, &cells))
            bResult = DropCellsStore(cells, dropEffect, arrSource, ptStart);
    }
    const bool bRedraw = bResult || bAnyIndex;
    // Comes after the store, which needs the drop cell. It also empties the drag ranges of a drag
    // begun here, so OnPressRelease works from its own copy.
    DragDropStateReset();
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return bResult;
}

// Shifts the source ranges by the distance from the start cell to the drop cell. A start at column
// 2, row 3 dropped on column 5, row 1 gives the offset (3, -2), applied to every range.
bool CExtGridWnd::DropCellsStore(for_each_accmd_range_t& cells, DROPEFFECT dropEffect,
                                 const GridCellRangeArray& arrSource, POINT ptStart)
{
    // Where the drag's start cell lands: the cell under the pointer.
    const LONGLONG nOffsetCol = (LONGLONG)m_nDropColNo - ptStart.x, nOffsetRow = (LONGLONG)m_nDropRowNo - ptStart.y;
    if (nOffsetCol < LONG_MIN || nOffsetCol > LONG_MAX || nOffsetRow < LONG_MIN || nOffsetRow > LONG_MAX)
        return false;
    const SIZE szOffset = {(LONG)nOffsetCol, (LONG)nOffsetRow};
    m_dwDragState &= ~GDS_SAME_PLACE;
    const bool bOwnDrag = (m_dwDragState & GDS_DRAGGING) != 0;
    const bool bMoveHere = bOwnDrag && dropEffect == DROPEFFECT_MOVE && (szOffset.cx != 0 || szOffset.cy != 0);
    // Set for any drag begun in this grid. It tells OnPressRelease not to clear the source once
    // the drag returns, as that would wipe cells just stored or, for a drop in the same place, the
    // untouched source.
    if (bOwnDrag)
        m_dwDragState |= (szOffset.cx == 0 && szOffset.cy == 0) ? (GDS_SAME_PLACE | GDS_SOURCE_EMPTIED)
                                                                  : GDS_SOURCE_EMPTIED;
    const GridCellRangeArray arrTarget = ClipRangesMoved(arrSource, szOffset);
    // Dropped where they were dragged from: nothing to store, only selection and focus.
    if ((m_dwDragState & GDS_SAME_PLACE) != 0)
        return DropCellsSelect(arrTarget);
    // What the drop may change is kept until the cells are stored: every cell it writes and, for
    // a move inside this grid (which empties its source before the cells are written), the
    // source too. A store that fails puts it all back.
    GridCellRangeArray arrTouched = CExtGridCellsSnapshot::StoreArea(*this, cells.m_cells, arrTarget, szOffset);
    if (bMoveHere)
        arrTouched += ClipRangesMoved(arrSource, SIZE{0, 0});
    CExtGridCellsSnapshot snapshot(*this, arrTouched);
    // Without a snapshot a failed store could not be undone, so the drop is refused before any
    // cell changes.
    if (!snapshot.IsTaken())
    {
        m_dwDragState &= ~GDS_SOURCE_EMPTIED;
        return false;
    }
    // The source is emptied before the target is written because the two may overlap. Columns 2 to
    // 3 moved by one land on 3 to 4; clearing afterwards would wipe the new column 3. The moved
    // content is already held in cells.
    if (bMoveHere)
    {
        for_each_accmd_range_t clear(*this, arrSource, 0x200, 0);
        clear.Walk();
        for_each_unmerge_t unmerge(*this, arrSource);
        unmerge.Walk();
    }
    try
    {
        ClipCellsStore(cells, 0x10000, arrSource, arrTarget, szOffset);
    }
    catch (CException* e)
    {
        e->Delete();
        try
        {
            snapshot.Restore();
        }
        catch (CException* e2)
        {
            // A failed restore is swallowed too, so that no exception leaves through the OLE call
            // that brought the drop.
            e2->Delete();
        }
        // Nothing moved: the source keeps its cells.
        m_dwDragState &= ~GDS_SOURCE_EMPTIED;
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            Invalidate();
        return false;
    }
    return DropCellsSelect(arrTarget);
}

bool CExtGridWnd::DropCellsSelect(const GridCellRangeArray& arrTarget)
{
    SelectionAreasAssign(arrTarget, false);
    // The start cell plus the offset: the drop position.
    FocusSet(POINT{m_nDropColNo, m_nDropRowNo}, true, true, false, false);
    m_dwDragState |= GDS_DROPPED;
    return true;
}

// -1 tells MFC that the drop was not handled here, and it goes on to call OnDrop with the effect
// from OnDragOver.
DROPEFFECT CExtGridWnd::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return (DROPEFFECT)-1; }

void CExtGridWnd::OnDragLeave(CWnd*)
{
    // The drag may only be passing out of the window, so its start and ranges are kept.
    DragDropStateReset(true);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

// Without the scroll bit in the answer, MFC goes on to OnDragOver for the same pointer move.
DROPEFFECT CExtGridWnd::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// Called at the end of each drag attempt that got as far as having data; the argument is true when
// neither a copy nor a move came of it.
void CExtGridWnd::OnCellsDragFinished(bool) {}

// Writes the block that ClipDragRead takes apart on the other side: start cell, bounds, ranges,
// then cells. Null means that no drag can start; otherwise the memory passes to the caller.
HGLOBAL CExtGridWnd::DragBlockWrite(const CExtGridHitTestRecord& htAnchor, const GridCellRangeArray& arrRanges)
{
    for_each_accmd_range_t cells(*this, arrRanges, 0x8000, 7);
    if (!cells.BeginArchive(true, true, GMEM_MOVEABLE | GMEM_SHARE, 4096))
        return nullptr;
    // A new drag: both range arrays and every drag and drop position start afresh.
    DragDropStateReset();
    try
    {
        CArchive& ar = *cells.m_pOwnArchive;
        const CRect rcBounds = arrRanges.BoundsGet();
        ar << (DWORD)0 << (DWORD)0 << (DWORD)0 << (LONG)htAnchor.m_nColNo << (LONG)htAnchor.m_nRowNo;
        // The bounds go out as left, right, top, bottom, not in the member order of a RECT. The
        // reader has to follow the same order.
        ar << (LONG)rcBounds.left << (LONG)rcBounds.right << (LONG)rcBounds.top << (LONG)rcBounds.bottom;
        if (!cells.Walk())
            return nullptr;
        cells.m_dwOptions &= ~1u;
        GridCellRangeArray(arrRanges).CellRangeArraySerialize(ar);
        cells.SerializeCells(ar);
    }
    catch (CException* e)
    {
        e->Delete();
        return nullptr;
    }
    return cells.DetachData(true);
}

// Runs a whole drag from an inner cell, from building the data to cleaning up. DoDragDrop returns
// only when the drag is over, so this grid's own OnDragOver and OnDrop may run inside that call.
void CExtGridWnd::OnPressRelease(const CExtGridHitTestRecord& htAnchor)
{
    if (htAnchor.IsEmpty() || !htAnchor.HasCellRect() || (htAnchor.m_dwAreaFlags & CExtGridHitTestRecord::INNER) == 0
        || GetClipboardFormat() == 0)
        return;
    GridCellRangeArray arrRanges;
    SelectionRangesBuild(arrRanges);
    HGLOBAL hData = DragBlockWrite(htAnchor, arrRanges);
    if (hData == nullptr)
        return;
    m_objDropSource.m_nFlags &= ~CExtGridOleDropSource::GODS_CANCELLED;
    m_objDropSource.m_dropEffectLast = DROPEFFECT_NONE;
    DROPEFFECT effect = DROPEFFECT_NONE;
    try
    {
        COleDataSource source;
        // The data source takes over the memory and frees it, so hData is not freed here.
        source.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), hData);
        m_nDragStartColNo = htAnchor.m_nColNo;
        m_nDragStartRowNo = htAnchor.m_nRowNo;
        m_arrDragRanges = arrRanges;
        if ((GetGridStyleDnD() & GGSD_DROP_CELLS) != 0)
            m_arrDropRanges = arrRanges;
        // Must be set before DoDragDrop: a drop on this same grid reads the flag to know that the
        // source is its own.
        m_dwDragState = GDS_DRAGGING;
        // In screen coordinates, as MFC expects: the drag begins when the pointer leaves this
        // cell, or after MFC's drag delay.
        CRect rcStart = htAnchor.m_rcCell;
        if (m_hWnd != nullptr)
            ClientToScreen(&rcStart);
        effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rcStart, &m_objDropSource);
        // A move to another target leaves the clearing to this side. When this grid took the drop
        // itself, DropCellsStore has already dealt with the source and set the flag.
        if (effect == DROPEFFECT_MOVE && (m_dwDragState & GDS_SOURCE_EMPTIED) == 0)
        {
            for_each_accmd_range_t clear(*this, arrRanges, 0x200, 0);
            clear.Walk();
            for_each_unmerge_t unmerge(*this, arrRanges);
            unmerge.Walk();
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    m_dwDragState = 0;
    // After a drop on this grid the positions are already reset and the window repainted, so this
    // is mainly for drags that ended elsewhere or were cancelled.
    const bool bAnyIndex = DragDropAnyIndexSet();
    DragDropStateReset();
    if (bAnyIndex && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    OnCellsDragFinished(effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE);
}
