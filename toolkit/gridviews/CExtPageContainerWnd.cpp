/*
 * Supplies the run-time class data through which CRuntimeClass can create this window, plus
 * storage for one class-wide message number.
 */
#include "CExtPageContainerWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPageContainerWnd, CWnd)

UINT CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor = 0;

// Constant initialisation precedes dynamic construction, so the number starts at 0 whatever order
// start-up objects run in.
static CExtRegisteredMessage s_msgPageContainerWnd0 FW_REGISTRATION_ATTR(CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor, "CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor");

CExtPageContainerWnd::CExtPageContainerWnd() = default;

CExtPageContainerWnd::~CExtPageContainerWnd() = default;
