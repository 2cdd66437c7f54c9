#include "CExtDateTimeWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtDateTimeWnd, CExtDurationWnd)

UINT CExtDateTimeWnd::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgDateTimeWnd0 FW_REGISTRATION_ATTR(CExtDateTimeWnd::g_nMsgChangingNotification, "CExtDateTimeWnd::g_nMsgChangingNotification");

CExtDateTimeWnd::CExtDateTimeWnd() = default;

CExtDateTimeWnd::~CExtDateTimeWnd() = default;
