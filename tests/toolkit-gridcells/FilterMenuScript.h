// The header filter menu under the real mouse: where an item of the open menu is on the screen
// once the menu is shown and done opening, whether every menu has closed, and a click.
#pragma once

#include "CellInputScript.h"

#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>

namespace
{
// The open menu's top level, done opening, with an item of the command (or, with szPopupText,
// the submenu item of that text): its centre on the screen.
inline bool FilterMenuItemShown(UINT nCmdID, POINT& pt, const char* szPopupText = nullptr)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    CExtPopupMenuWnd* pTop = site.GetTopMenu();
    if (pTop == nullptr || !pTop->IsAnimationFinished() || site.GetAnimatingMenu() != nullptr
        || !::IsWindowVisible(pTop->GetSafeHwnd()))
        return false;
    for (int i = 0; i < pTop->ItemGetCount(); ++i)
    {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pTop->ItemGetInfo(i);
        const bool bMatch = szPopupText != nullptr ? item.IsPopup() && item.m_sText == szPopupText
                                                   : !item.IsPopup() && item.m_nCmdID == nCmdID;
        RECT rc = {};
        if (!bMatch || !pTop->GetItemRect(i, rc, false) || ::IsRectEmpty(&rc))
            continue;
        pt = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(pTop->GetSafeHwnd(), &pt);
        return true;
    }
    return false;
}

inline bool FilterMenuClosed() { return CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() == nullptr; }

inline bool FilterMenuClick(POINT pt)
{
    return telvtest::MoveMouse(pt) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
           && CellInputMouseButton(MOUSEEVENTF_LEFTUP);
}
} // namespace
