#include "CExtPopupInplaceDatePicker.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupInplaceDatePicker, CExtPopupControlMenuWnd)

UINT CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent = 0;

static CExtRegisteredMessage s_msgPopupInplaceDatePicker0 FW_REGISTRATION_ATTR(CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent, "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent");

CExtPopupInplaceDatePicker::CExtPopupInplaceDatePicker() = default;

CExtPopupInplaceDatePicker::~CExtPopupInplaceDatePicker() = default;
