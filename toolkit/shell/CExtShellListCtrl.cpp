/*
 * Gives the list control its run-time class and a message number registered at start-up.
 */
#include "CExtShellListCtrl.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtShellListCtrl, CListCtrl)

UINT CExtShellListCtrl::g_nMsgShellLocationChanged = 0;

// The class prefix keeps this string distinct from the combo box's.
static CExtRegisteredMessage s_msgShellListCtrl0 FW_REGISTRATION_ATTR(CExtShellListCtrl::g_nMsgShellLocationChanged, "CExtShellListCtrl::g_nMsgShellLocationChanged");

CExtShellListCtrl::CExtShellListCtrl() = default;

CExtShellListCtrl::~CExtShellListCtrl() = default;
