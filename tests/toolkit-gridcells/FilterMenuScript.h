// The header filter menu under the real mouse: where a header's filter button is on the
// screen, where an item of the open menu is on the screen
// once the menu is shown and done opening, whether every menu has closed, and a click.
#pragma once

#include "CellInputScript.h"

#include <CExtGridWnd.h>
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

// The centre on the screen of the filter (drop-down) button of a header cell.
inline bool FilterButtonPoint(CExtGridWnd& grid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, POINT& pt)
{
    RECT rcDropDown = {};
    if (!grid.GetCellPartRects(nColNo, nRowNo, nColType, nRowType, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, &rcDropDown)
        || ::IsRectEmpty(&rcDropDown))
        return false;
    pt = POINT{(rcDropDown.left + rcDropDown.right) / 2, (rcDropDown.top + rcDropDown.bottom) / 2};
    grid.ClientToScreen(&pt);
    return true;
}

inline bool FilterMenuClosed() { return CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() == nullptr; }

inline bool FilterMenuClick(POINT pt)
{
    return telvtest::MoveMouse(pt) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
           && CellInputMouseButton(MOUSEEVENTF_LEFTUP);
}
} // namespace
