#include "CExtDatePickerWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtDatePickerWnd, CWnd)

UINT CExtDatePickerWnd::g_nMsgSelectionNotification = 0;

static CExtRegisteredMessage s_msgDatePickerWnd0 FW_REGISTRATION_ATTR(CExtDatePickerWnd::g_nMsgSelectionNotification, "CExtDatePickerWnd::g_nMsgSelectionNotification");

CExtDatePickerWnd::CExtDatePickerWnd() = default;

CExtDatePickerWnd::~CExtDatePickerWnd() = default;
