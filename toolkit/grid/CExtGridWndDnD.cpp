// The grid window's drag-and-drop side: its OLE drop target registered while style word 3
// asks for dropped cells.
#include "CExtGridOleDnD.h"
#include "CExtGridWnd.h"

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

DWORD CExtGridWnd::ModifyGridStyleDnD(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = GridStyleModify(m_dwGridStyleDnD, dwAdd, dwRemove, bRedraw);
    if ((m_dwGridStyleDnD & GGSD_DROP_CELLS) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        m_objDropTarget.RegisterOnce();
    else
        m_objDropTarget.Revoke();
    return dwOld;
}
