#include "CExtMenuControlBar.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtMenuControlBar, CExtToolControlBar)

UINT CExtMenuControlBar::g_nMsgPrepareSystemMenu = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtMenuControlBar::g_nMsgPrepareSystemMenu, "CExtMenuControlBar::g_nMsgPrepareSystemMenu");

CExtMenuControlBar::CExtMenuControlBar() = default;

CExtMenuControlBar::~CExtMenuControlBar() = default;
