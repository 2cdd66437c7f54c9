/*
 * Gives a plain CWnd subclass run-time creation and one static message number shared by its
 * instances.
 */
#include "CExtContentExpandWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtContentExpandWnd, CWnd)

UINT CExtContentExpandWnd::g_nMsgPaintItemContent = 0;

// The number is constant-initialised to 0 before this object's constructor runs.
static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtContentExpandWnd::g_nMsgPaintItemContent, "CExtContentExpandWnd::g_nMsgPaintItemContent");

CExtContentExpandWnd::CExtContentExpandWnd() = default;

CExtContentExpandWnd::~CExtContentExpandWnd() = default;
