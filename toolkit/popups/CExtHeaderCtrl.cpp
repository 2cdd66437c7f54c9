#include "CExtHeaderCtrl.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtHeaderCtrl, CHeaderCtrl)

UINT CExtHeaderCtrl::g_nMsgHeaderButtonClick = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtHeaderCtrl::g_nMsgHeaderButtonClick, "CExtHeaderCtrl::g_nMsgHeaderButtonClick");

CExtHeaderCtrl::CExtHeaderCtrl() = default;

CExtHeaderCtrl::~CExtHeaderCtrl() = default;
