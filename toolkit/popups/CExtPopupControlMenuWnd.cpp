#include "CExtPopupControlMenuWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupControlMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate, "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate");

CExtPopupControlMenuWnd::CExtPopupControlMenuWnd() = default;

CExtPopupControlMenuWnd::~CExtPopupControlMenuWnd() = default;
