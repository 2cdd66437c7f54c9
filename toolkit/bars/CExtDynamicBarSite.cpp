#include "CExtDynamicBarSite.h"

#include "ExtStartup.h"

UINT CExtDynamicBarSite::g_nMsgFindDynamicBarSite = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtDynamicBarSite::g_nMsgFindDynamicBarSite, "CExtDynamicBarSite::g_nMsgFindDynamicBarSite");

CExtDynamicBarSite::CExtDynamicBarSite() = default;

CExtDynamicBarSite::~CExtDynamicBarSite() = default;
