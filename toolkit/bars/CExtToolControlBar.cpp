#include "CExtToolControlBar.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtToolControlBar, CExtControlBar)

UINT CExtToolControlBar::g_nMsgTrackButtonMenu = 0;
UINT CExtToolControlBar::g_nMsgContinueTrackMenu = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtToolControlBar::g_nMsgTrackButtonMenu, "CExtToolControlBar::g_nMsgTrackButtonMenu");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtToolControlBar::g_nMsgContinueTrackMenu, "CExtToolControlBar::g_nMsgContinueTrackMenu");

CExtToolControlBar::CExtToolControlBar() = default;

CExtToolControlBar::~CExtToolControlBar() = default;
