#include "CExtControlBar.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtControlBar, CControlBar)

UINT CExtControlBar::g_nMsgQueryFocusChangingEnabled = 0;
UINT CExtControlBar::g_nMsgQueryRepositionCalcEffect = 0;
UINT CExtControlBar::g_nMsgQueryIcon = 0;
UINT CExtControlBar::g_nMsgPutToPopupMenu = 0;
UINT CExtControlBar::g_nMsgConstructPopupMenu = 0;
UINT CExtControlBar::g_nMsgCreateTabbedBar = 0;
UINT CExtControlBar::g_nMsgDrawTrackedArea = 0;
UINT CExtControlBar::g_nMsgCustomNcAreaQuery = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryFocusChangingEnabled, "CExtControlBar::g_nMsgQueryFocusChangingEnabled");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryRepositionCalcEffect, "CExtControlBar::g_nMsgQueryRepositionCalcEffect");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryIcon, "CExtControlBar::g_nMsgQueryIcon");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgPutToPopupMenu, "CExtControlBar::g_nMsgPutToPopupMenu");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgConstructPopupMenu, "CExtControlBar::g_nMsgConstructPopupMenu");
static CExtRegisteredMessage s_msg5 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCreateTabbedBar, "CExtControlBar::g_nMsgCreateTabbedBar");
static CExtRegisteredMessage s_msg6 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgDrawTrackedArea, "CExtControlBar::g_nMsgDrawTrackedArea");
static CExtRegisteredMessage s_msg7 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCustomNcAreaQuery, "CExtControlBar::g_nMsgCustomNcAreaQuery");

CExtControlBar::CExtControlBar() = default;

CExtControlBar::~CExtControlBar() = default;
