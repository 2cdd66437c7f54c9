// CMenu and its handle maps.
#include <framework/menu.h>
#include <framework/wnd.h>
#include "uistate.h"

// Wraps menu handles in CMenu objects and finds the object for a handle through two per-thread
// maps. Attach enters an object in the permanent map and Detach takes it out. FromHandle looks
// there first, then in the temporary map, and creates a temporary wrapper if both miss.
// DeleteTempMap deletes those wrappers but leaves their menus alive, so a pointer from FromHandle
// must not be kept past that call.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU h)
{
    if (!h)
        return nullptr;
    auto& perm = FwGetThreadState()->menu.perm;
    auto it = perm.find(h);
    return it == perm.end() ? nullptr : static_cast<CMenu*>(it->second);
}

CMenu* PASCAL CMenu::FromHandle(HMENU h)
{
    if (!h)
        return nullptr;
    if (CMenu* p = FromHandlePermanent(h))
        return p;
    FwThreadState* st = FwGetThreadState();
    auto it = st->menu.temp.find(h);
    if (it != st->menu.temp.end())
        return static_cast<CMenu*>(it->second);
    auto* m = new CMenu;
    m->m_hMenu = h;
    st->menu.temp[h] = m;
    return m;
}

void PASCAL CMenu::DeleteTempMap()
{
    FwThreadState* st = FwGetThreadState();
    auto temp = std::move(st->menu.temp);
    st->menu.temp.clear();
    for (auto& e : temp) {
        auto* m = static_cast<CMenu*>(e.second);
        // The destructor calls DestroyMenu; with the handle cleared it finds nothing to destroy,
        // and the menu outlives its temporary wrapper.
        m->m_hMenu = nullptr;
        delete m;
    }
}

BOOL CMenu::Attach(HMENU h)
{
    if (!h)
        return FALSE;
    m_hMenu = h;
    FwGetThreadState()->menu.perm[h] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h) {
        auto& perm = FwGetThreadState()->menu.perm;
        auto it = perm.find(h);
        // Another object may have attached the same handle since; its entry must stay.
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(LPCTSTR name)
{
    return Attach(::LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs first, so the map has dropped the handle before Windows can reuse its value.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT id, CString& s, UINT flags) const
{
    // The count leaves out the terminator: "Open" gives 4 and needs a buffer of 5.
    int n = ::GetMenuStringA(m_hMenu, id, nullptr, 0, flags);
    if (n <= 0) {
        s.Empty();
        return 0;
    }
    ::GetMenuStringA(m_hMenu, id, s.GetBufferSetLength(n), n + 1, flags);
    s.ReleaseBuffer();
    return s.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* pWnd, LPCRECT r)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, pWnd->GetSafeHwnd(), r);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* pWnd, LPTPMPARAMS p)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, pWnd->GetSafeHwnd(), p);
}
