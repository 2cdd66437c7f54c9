#include "CExtTreeCtrl.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtTreeCtrl, CTreeCtrl)

UINT CExtTreeCtrl::g_nMsgTreeItemDelayedFocus = 0;

static CExtRegisteredMessage s_msgTreeCtrl0 FW_REGISTRATION_ATTR(CExtTreeCtrl::g_nMsgTreeItemDelayedFocus, "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus");

CExtTreeCtrl::CExtTreeCtrl() = default;

CExtTreeCtrl::~CExtTreeCtrl() = default;
