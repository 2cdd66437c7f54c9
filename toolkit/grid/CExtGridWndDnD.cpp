// The grid window's drag-and-drop side: the OLE drop source with its cursors, the OLE drop
// target registered while style word 3 asks for dropped cells, and the window's answers to both.
#include "CExtGridOleDnD.h"
#include "CExtGridWnd.h"

#include <ExtResourceManager.h>

namespace
{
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
    m_dropEffectLast = dropEffect;
    if (m_pGrid == nullptr)
        return COleDropSource::GiveFeedback(dropEffect);
    const SCODE sc = m_pGrid->OnDragSourceGiveFeedback(dropEffect);
    if (sc != DRAGDROP_S_USEDEFAULTCURSORS)
        return sc;
    HCURSOR hCursor = nullptr;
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
    return S_OK;
}

BOOL CExtGridOleDropSource::OnBeginDrag(CWnd* pWnd)
{
    if (m_pGrid == nullptr)
        return COleDropSource::OnBeginDrag(pWnd);
    return m_pGrid->OnDragSourceBeginDrag(pWnd) ? TRUE : FALSE;
}

SCODE CExtGridOleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (m_pGrid == nullptr)
        return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    const SCODE sc = m_pGrid->OnDragSourceQueryContinue(bEscapePressed, dwKeyState);
    if (bEscapePressed && sc == DRAGDROP_S_CANCEL)
        m_nFlags |= GODS_CANCELLED;
    return sc;
}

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
    m_nFlags &= ~GODT_REGISTERED;
    COleDropTarget::Revoke();
}

DROPEFFECT CExtGridOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point)
{
    return m_pGrid != nullptr ? m_pGrid->OnDragEnter(pWnd, pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CExtGridOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point)
{
    return m_pGrid != nullptr ? m_pGrid->OnDragOver(pWnd, pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CExtGridOleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return m_pGrid != nullptr && m_pGrid->OnDrop(pWnd, pDataObject, dropEffect, point) ? TRUE : FALSE;
}

DROPEFFECT CExtGridOleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                           DROPEFFECT dropList, CPoint point)
{
    if (m_pGrid == nullptr)
        return COleDropTarget::OnDropEx(pWnd, pDataObject, dropDefault, dropList, point);
    return m_pGrid->OnDropEx(pWnd, pDataObject, dropDefault, dropList, point);
}

void CExtGridOleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (m_pGrid != nullptr)
        m_pGrid->OnDragLeave(pWnd);
}

DROPEFFECT CExtGridOleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    return m_pGrid != nullptr ? m_pGrid->OnDragScroll(pWnd, dwKeyState, point) : DROPEFFECT_NONE;
}

DWORD CExtGridWnd::ModifyGridStyleDnD(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = GridStyleModify(m_dwGridStyleDnD, dwAdd, dwRemove, bRedraw);
    if ((m_dwGridStyleDnD & GGSD_DROP_CELLS) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        m_objDropTarget.RegisterOnce();
    else
        m_objDropTarget.Revoke();
    return dwOld;
}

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

void CExtGridWnd::PreSubclassWindow()
{
    CExtGridBaseWnd::PreSubclassWindow();
    DragDropStateReset();
    if ((GetGridStyleDnD() & GGSD_DROP_CELLS) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        m_objDropTarget.RegisterOnce();
}

void CExtGridWnd::PostNcDestroy()
{
    m_objDropTarget.Revoke();
    DragDropStateReset();
    CExtGridBaseWnd::PostNcDestroy();
}

bool CExtGridWnd::OnDragSourceBeginDrag(CWnd* pWnd)
{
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

DROPEFFECT CExtGridWnd::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

bool CExtGridWnd::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return false; }

DROPEFFECT CExtGridWnd::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return (DROPEFFECT)-1; }

void CExtGridWnd::OnDragLeave(CWnd*)
{
    DragDropStateReset(true);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

DROPEFFECT CExtGridWnd::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
