#include "CExtPopupColorMenuWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupColorMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyCustColor = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyCustColor, "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor");

CExtPopupColorMenuWnd::CExtPopupColorMenuWnd() = default;

CExtPopupColorMenuWnd::~CExtPopupColorMenuWnd() = default;
