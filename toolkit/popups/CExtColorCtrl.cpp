#include "CExtColorCtrl.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtColorCtrl, CWnd)

UINT CExtColorCtrl::g_nMsgColorChanged = 0;

static CExtRegisteredMessage s_msgColorCtrl0 FW_REGISTRATION_ATTR(CExtColorCtrl::g_nMsgColorChanged, "CExtColorCtrl::g_nMsgColorChanged");

CExtColorCtrl::CExtColorCtrl() = default;

CExtColorCtrl::~CExtColorCtrl() = default;
