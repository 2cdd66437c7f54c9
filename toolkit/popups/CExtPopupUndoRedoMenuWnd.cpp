#include "CExtPopupUndoRedoMenuWnd.h"

IMPLEMENT_DYNCREATE(CExtPopupUndoRedoMenuWnd, CExtPopupMenuWnd)

CExtPopupUndoRedoMenuWnd::CExtPopupUndoRedoMenuWnd() = default;

CExtPopupUndoRedoMenuWnd::~CExtPopupUndoRedoMenuWnd() = default;

CString CExtPopupUndoRedoMenuWnd::GetCountingText(int nSelected)
{
    CString sText;
    if (m_pCbFormatCaption != nullptr && m_pCbFormatCaption(sText, this, m_pCookieFormatCaption))
        return sText;
    sText.Format("Undo %d Actions", nSelected);
    return sText;
}
