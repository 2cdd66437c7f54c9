// Tells the popup menus whether a tool bar or the menu bar drives its drop-down menus, floats
// the toolkit's bars that a menu tears off, and lays the tool bars out again after a torn-off
// menu has closed.
#include "CExtToolControlBar.h"

#include "CExtPopupMenuWnd.h"
#include "ExtStartup.h"

namespace {

bool IsBarMenuTracking() { return CExtToolControlBar::g_bMenuTracking; }

void FloatTornOffBar(CControlBar* pBar, POINT ptScreen)
{
    if (CExtControlBar* pExtBar = dynamic_cast<CExtControlBar*>(pBar))
        pExtBar->FloatBar(ptScreen.x, ptScreen.y);
    else if (pBar->m_pDockSite != nullptr)
        pBar->m_pDockSite->FloatControlBar(pBar, CPoint(ptScreen));
}

void AfterTornOffMenuClosed()
{
    CExtToolControlBar::RecalcAllToolBars();
    if (CExtToolControlBar::g_bMenuTracking)
        CExtToolControlBar::CancelAllTracking();
}

struct CBarMenuTrackingRegistration
{
    CBarMenuTrackingRegistration()
    {
        CExtPopupMenuWnd::g_pfnBarMenuTracking = &IsBarMenuTracking;
        CExtPopupMenuWnd::g_pfnFloatTornOffBar = &FloatTornOffBar;
        CExtPopupMenuWnd::g_pfnTornOffMenuClosed = &AfterTornOffMenuClosed;
    }
};
CBarMenuTrackingRegistration s_barMenuTracking FW_REGISTRATION_ATTR;

} // namespace
