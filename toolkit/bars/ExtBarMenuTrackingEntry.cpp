// Tells the popup menus whether a tool bar or the menu bar drives its drop-down menus.
#include "CExtToolControlBar.h"

#include "CExtPopupMenuWnd.h"
#include "ExtStartup.h"

namespace {

bool IsBarMenuTracking() { return CExtToolControlBar::g_bMenuTracking; }

struct CBarMenuTrackingRegistration
{
    CBarMenuTrackingRegistration() { CExtPopupMenuWnd::g_pfnBarMenuTracking = &IsBarMenuTracking; }
};
CBarMenuTrackingRegistration s_barMenuTracking FW_REGISTRATION_ATTR;

} // namespace
