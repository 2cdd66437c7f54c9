// Tells the popup menus whether a tool bar or the menu bar drives its drop-down menus, floats
// the toolkit's bars that a menu tears off, lays the tool bars out again after a torn-off
// menu has closed, and ends a bar's menu tracking when its menu closes.
#include "CExtToolControlBar.h"
#include "ExtBarMenuTracking.h"

#include "CExtBarButton.h"

#include "CExtPopupMenuWnd.h"
#include "ExtStartup.h"

#include <algorithm>
#include <vector>

namespace {

bool IsBarMenuTracking() { return CExtToolControlBar::g_bMenuTracking; }

void FloatTornOffBar(CControlBar* pBar, POINT ptScreen)
{
    if (CExtControlBar* pExtBar = dynamic_cast<CExtControlBar*>(pBar))
        pExtBar->FloatBar(ptScreen.x, ptScreen.y);
    else if (pBar->m_pDockSite != nullptr)
        pBar->m_pDockSite->FloatControlBar(pBar, CPoint(ptScreen));
}

void AfterMenuTreeClosed(bool bAlways)
{
    CExtToolControlBar::RecalcAllToolBars();
    if (bAlways || CExtToolControlBar::g_bMenuTracking)
        CExtToolControlBar::CancelAllTracking();
}

struct CBarMenuTrackingRegistration
{
    CBarMenuTrackingRegistration()
    {
        CExtPopupMenuWnd::g_pfnBarMenuTracking = &IsBarMenuTracking;
        CExtPopupMenuWnd::g_pfnFloatTornOffBar = &FloatTornOffBar;
        CExtPopupMenuWnd::g_pfnMenuTreeClosed = &AfterMenuTreeClosed;
    }
};
CBarMenuTrackingRegistration s_barMenuTracking FW_REGISTRATION_ATTR;

} // namespace

void ExtToolBarOnMenuClosed(CExtToolControlBar* pBar)
{
    // While one button's menu replaces another's, the tracking flag is down: the closing
    // menu then belongs to the past, and the button that opens the next one keeps its mark.
    if (pBar == nullptr || !CExtToolControlBar::g_bMenuTracking)
        return;
    CExtBarButton* pTracked = CExtToolControlBar::g_pTrackingMenuTBB;
    if (pTracked != nullptr && pTracked->GetBar() != pBar)
        return;
    CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    CExtToolControlBar::g_bMenuTracking = false;
    CExtToolControlBar::g_bMenuTrackingExpanded = false;
    pBar->SetHoverButton(-1);
}

void ExtDeleteUntrackedMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return;
    const std::vector<CExtPopupMenuWnd*>& arrLive = CExtPopupMenuWnd::AllMenus();
    if (std::find(arrLive.begin(), arrLive.end(), pPopup) == arrLive.end())
        return;
    if (pPopup->GetSafeHwnd() == nullptr)
        delete pPopup;
}
