#include "CExtDurationWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtDurationWnd, CWnd)

UINT CExtDurationWnd::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgDurationWnd0 FW_REGISTRATION_ATTR(CExtDurationWnd::g_nMsgChangingNotification, "CExtDurationWnd::g_nMsgChangingNotification");

CExtDurationWnd::CExtDurationWnd() = default;

CExtDurationWnd::~CExtDurationWnd() = default;
