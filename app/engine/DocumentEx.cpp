/*
 * Keeps the list of dialogs attached to a document and passes update hints to them and to the
 * views. The list holds plain pointers and does not own the dialogs. List entry and back pointer
 * m_pDocument are set and cleared together, and the destructor clears those still left, so that no
 * listed dialog keeps pointing to a destroyed document.
 */
#include "DocumentEx.h"

IMPLEMENT_DYNCREATE(CDocumentEx, CDocument)

CDocumentEx::CDocumentEx() : m_DialogList(10) {}

CDocumentEx::~CDocumentEx()
{
    POSITION pos = m_DialogList.GetHeadPosition();
    while (pos)
    {
        CDialogEx* dlg = static_cast<CDialogEx*>(m_DialogList.GetNext(pos));
        if (dlg && dlg->m_pDocument == this)
            dlg->m_pDocument = nullptr;
    }
    m_DialogList.RemoveAll();
}

POSITION CDocumentEx::GetFirstDialogPosition() const
{
    return m_DialogList.GetHeadPosition();
}

CDialogEx* CDocumentEx::GetNextDialog(POSITION& rPosition) const
{
    if (!rPosition)
        return nullptr;
    return static_cast<CDialogEx*>(m_DialogList.GetNext(rPosition));
}

void CDocumentEx::AddDialog(CDialogEx* pDialog)
{
    // A dialog listed twice would receive each hint twice.
    if (!pDialog || m_DialogList.Find(pDialog))
        return;
    m_DialogList.AddTail(pDialog);
    pDialog->m_pDocument = this;
    OnChangedViewList();
}

void CDocumentEx::RemoveDialog(CDialogEx* pDialog)
{
    POSITION pos = m_DialogList.Find(pDialog);
    if (pos)
        m_DialogList.RemoveAt(pos);
    // A dialog that has meanwhile been attached to another document keeps that link.
    if (pDialog && pDialog->m_pDocument == this)
        pDialog->m_pDocument = nullptr;
}

void CDocumentEx::UpdateAllDialogs(CView*, int nHint, CObject*, BOOL bVisibleOnly)
{
    POSITION pos = GetFirstDialogPosition();
    while (pos)
    {
        // pos already stands on the next entry when OnUpdate runs, so a dialog that removes itself
        // there does not break the walk.
        CDialogEx* dlg = GetNextDialog(pos);
        if (!dlg)
            continue;
        if (bVisibleOnly && !(dlg->m_hWnd && ::IsWindowVisible(dlg->m_hWnd)))
            continue;
        dlg->OnUpdate(nullptr, nHint, nullptr);
    }
}

void CDocumentEx::UpdateViews(CView*, int nHint, CObject*, BOOL bVisibleOnly)
{
    POSITION pos = GetFirstViewPosition();
    while (pos)
    {
        CView* view = GetNextView(pos);
        if (!view)
            continue;
        if (bVisibleOnly && !(view->m_hWnd && ::IsWindowVisible(view->m_hWnd)))
            continue;
        view->OnUpdate(nullptr, nHint, nullptr);
    }
}
