// The "&Add or Remove Buttons" item that a tool bar's chevron and a bar's options button
// append to their menus: the buttons of the bars in the bar's row to show or hide, "Reset
// Toolbar" for each of them, and "&Customize ...".
#include "CExtToolControlBar.h"
#include "ExtToolBarCustomize.h"

#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtCustomizeSiteLookup.h"

#include <framework/bars.h>

#include <vector>

namespace {

const UINT kMenuCustomize = 30188;
const UINT kCustomizeMenuCmdCustomize = 30189;
const UINT kCmdAddRemoveButtons = 30190;
const UINT kCmdResetToolbar = 30213;

// Appends a command of the customize menu to a popup, enabled whatever the command UI says.
// False when the command is not in the receiver's profile.
bool AppendForcedCommand(CExtPopupMenuWnd* pPopup, UINT nCmdID)
{
    const int nPos = pPopup->ItemGetCount();
    if (!pPopup->ItemInsert(nCmdID, -1))
        return false;
    pPopup->ItemGetInfo(nPos).m_bForceEnabled = true;
    return true;
}

// Appends "Reset Toolbar" for a bar: the command goes to the bar, which makes itself the
// site's current bar before the command reaches its frame, where the site resets it.
void AppendResetToolbar(CExtPopupMenuWnd* pPopup, CExtToolControlBar* pBar)
{
    const int nPos = pPopup->ItemGetCount();
    if (pPopup->ItemInsert(kCmdResetToolbar, -1, nullptr, nullptr, pBar->GetSafeHwnd()))
        pPopup->ItemGetInfo(nPos).m_bForceEnabled = true;
}

// The tool bars whose buttons the item offers: the bar alone when it floats, else the tool
// bars of its row in its dock bar, in the dock bar's order.
std::vector<CExtToolControlBar*> CollectRowToolBars(CExtToolControlBar* pBar)
{
    std::vector<CExtToolControlBar*> arrBars;
    CDockBar* pDockBar = pBar->m_pDockBar;
    if (pDockBar == nullptr)
        return arrBars;
    if (pBar->IsFloating()) {
        arrBars.push_back(pBar);
        return arrBars;
    }
    const CPtrArray& arr = pDockBar->m_arrBars;
    int nBar = -1;
    for (int i = 0; i < arr.GetSize() && nBar < 0; ++i)
        if (arr[i] == pBar)
            nBar = i;
    if (nBar < 0)
        return arrBars;
    int nFirst = nBar;
    while (nFirst > 0 && arr[nFirst - 1] != nullptr)
        --nFirst;
    for (int i = nFirst; i < arr.GetSize() && arr[i] != nullptr; ++i) {
        // Hidden bars stand in the array as placeholders (ids, not window objects).
        auto* pObject = static_cast<CObject*>(arr[i]);
        if (reinterpret_cast<UINT_PTR>(arr[i]) <= 0xFFFF)
            continue;
        if (pObject->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)))
            arrBars.push_back(static_cast<CExtToolControlBar*>(pObject));
    }
    return arrBars;
}

} // namespace

bool CExtToolControlBar::BuildAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CExtControlBar* pBarArg)
{
    if (pPopup == nullptr || pBarArg == nullptr || !pBarArg->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)))
        return false;
    auto* pBar = static_cast<CExtToolControlBar*>(pBarArg);
    const HWND hWndBar = pBar->GetSafeHwnd();
    CExtCustomizeSite* pSite = hWndBar != nullptr ? ExtFindCustomizeSite(hWndBar) : nullptr;
    if (pSite == nullptr || !pSite->IsBarRegistered(pBar))
        return true;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWndBar);
    if (strProfile != nullptr)
        g_CmdManager->ImportMenuResource(strProfile, kMenuCustomize);
    pSite->ActiveBarSet(pBar);
    bool bButtonsLocked = false;
    pSite->BarGetInfo(pBar, nullptr, nullptr, nullptr, &bButtonsLocked);

    CString sText;
    if (CExtCmdItem* pCmd = strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, kCmdAddRemoveButtons) : nullptr)
        sText = pCmd->m_sMenuText;
    if (sText.IsEmpty())
        sText = "&Add/remove buttons";
    const int nItem = pPopup->ItemGetCount();
    if (!pPopup->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, sText))
        return true;
    ExtMarkMenuRowItem(pPopup, nItem);
    CExtPopupMenuWnd* pChild = pPopup->ItemGetPopup(nItem);
    if (pChild == nullptr)
        return true;
    AppendForcedCommand(pChild, kCustomizeMenuCmdCustomize);

    std::vector<CExtToolControlBar*> arrBars;
    if (!bButtonsLocked) {
        for (CExtToolControlBar* pRowBar : CollectRowToolBars(pBar)) {
            bool bLocked = false;
            if (!pSite->IsBarRegistered(pRowBar) || !pRowBar->CanCustomizeButtons())
                continue;
            pSite->BarGetInfo(pRowBar, nullptr, nullptr, nullptr, &bLocked);
            if (!bLocked)
                arrBars.push_back(pRowBar);
        }
    }
    if (arrBars.empty()) {
        AppendResetToolbar(pChild, pBar);
        return true;
    }
    int k = 0;
    for (; k < static_cast<int>(arrBars.size()); ++k) {
        CExtToolControlBar* pRowBar = arrBars[static_cast<size_t>(k)];
        CString sName;
        pRowBar->GetWindowText(sName);
        if (!pChild->ItemInsert(CExtPopupMenuWnd::ID_POPUP, k, sName))
            break;
        CExtPopupMenuWnd* pButtons = pChild->ItemGetPopup(k);
        if (pButtons == nullptr)
            continue;
        pRowBar->FillVisibilityList(pButtons);
        pButtons->ItemInsert(0, -1);
        AppendResetToolbar(pButtons, pRowBar);
    }
    pChild->ItemInsert(0, k);
    return true;
}

void ExtMarkMenuRowItem(CExtPopupMenuWnd* pPopup, int nPos)
{
    if (pPopup == nullptr || nPos < 0 || nPos >= pPopup->ItemGetCount())
        return;
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(nPos);
    item.m_bForceDisplay = true;
    const bool bWasRowCell = item.m_bRowCell;
    item.m_bRowCell = true;
    if (!bWasRowCell)
        pPopup->MeasureItem(item);
    item.m_bRowWrap = true;
}

void ExtToolBarOnResetToolbarCommand(CExtToolControlBar* pBar)
{
    CExtCustomizeSite* pSite = pBar != nullptr ? ExtFindCustomizeSite(pBar->GetSafeHwnd()) : nullptr;
    if (pSite != nullptr)
        pSite->ActiveBarSet(pBar);
}

PFN_EXT_BAR_LEAVES_CUSTOMIZE_SITES g_pfnExtBarLeavesCustomizeSites = nullptr;

void ExtToolBarLeaveCustomizeSites(CExtToolControlBar* pBar)
{
    if (g_pfnExtBarLeavesCustomizeSites != nullptr && pBar != nullptr)
        g_pfnExtBarLeavesCustomizeSites(pBar);
}
