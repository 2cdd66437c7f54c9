// Tells the popup menus whether a tool bar or the menu bar drives its drop-down menus and
// which button's menu is open, floats the toolkit's bars that a menu tears off, and lays the
// tool bars out again and ends their menu tracking when a menu tree has closed.
#include "CExtToolControlBar.h"
#include "ExtBarMenuTracking.h"

#include "CExtBarButton.h"

#include "CExtPopupMenuWnd.h"
#include "ExtMenuBarButtonLink.h"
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

void ForgetMenuBarButton(bool bKeepUnderCursor)
{
    CExtBarButton* pButton = CExtToolControlBar::g_pTrackingMenuTBB;
    if (pButton == nullptr)
        return;
    if (bKeepUnderCursor) {
        CExtToolControlBar* pBar = pButton->GetBar();
        POINT pt;
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && ::GetCursorPos(&pt)
            && ::WindowFromPoint(pt) == pBar->GetSafeHwnd()) {
            ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
            const int nHit = pBar->HitTestButton(pt.x, pt.y);
            if (nHit >= 0 && pBar->GetButton(nHit) == pButton)
                return;
        }
    }
    CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
}

struct CBarMenuTrackingRegistration
{
    CBarMenuTrackingRegistration()
    {
        CExtPopupMenuWnd::g_pfnBarMenuTracking = &IsBarMenuTracking;
        CExtPopupMenuWnd::g_pfnFloatTornOffBar = &FloatTornOffBar;
        CExtPopupMenuWnd::g_pfnMenuTreeClosed = &AfterMenuTreeClosed;
        g_pfnForgetMenuBarButton = &ForgetMenuBarButton;
    }
};
CBarMenuTrackingRegistration s_barMenuTracking FW_REGISTRATION_ATTR;

} // namespace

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
