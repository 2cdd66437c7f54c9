#include "CExtToolBoxWnd.h"

#include "ExtPaintShared.h"

IMPLEMENT_DYNCREATE(CExtToolBoxWnd, CExtScrollItemWnd)

CExtToolBoxWnd::CExtToolBoxWnd() = default;

CExtToolBoxWnd::~CExtToolBoxWnd() = default;

DWORD CExtToolBoxWnd::ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwToolBoxWndStyle;
    m_dwToolBoxWndStyle = (dwOld & ~dwRemove) | dwAdd;
    return dwOld;
}

DWORD CExtToolBoxWnd::PmGetToolBoxStyle() const
{
    return m_dwToolBoxWndStyle;
}

CObject* CExtToolBoxWnd::PmGetToolBoxRootItem() const
{
    // The item tree is not kept yet: no item is a group item.
    return nullptr;
}

CObject* CExtToolBoxWnd::PmGetToolBoxHostMenu() const
{
    HWND hWnd = GetSafeHwnd();
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    return ExtIsKindOfClassName(pParent, "CExtPopupMenuWnd") ? pParent : nullptr;
}
