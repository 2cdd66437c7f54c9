#include "CExtPopupBaseWnd.h"

#include "ExtResourceManager.h"
#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupBaseWnd, CWnd)

UINT CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent");

CExtPopupBaseWnd::CExtPopupBaseWnd() = default;

CExtPopupBaseWnd::~CExtPopupBaseWnd() = default;

bool CExtPopupBaseWnd::IsLayoutRightToLeft()
{
    return (g_ResourceManager->GetLangLayout() & LAYOUT_RTL) != 0;
}
