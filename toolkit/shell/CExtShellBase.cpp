/*
 * Pairs four static message numbers with name strings through file-scope registration objects,
 * which are constructed during static initialisation, before any object of the class is needed.
 */
#include "CExtShellBase.h"

#include "ExtStartup.h"

// Constant initialisation puts these zeros in place before the registration objects below are
// constructed, so it cannot overwrite a number they store.
UINT CExtShellBase::g_nMsgDelayFocusPIDL = 0;
UINT CExtShellBase::g_nMsgUpdateItemContent = 0;
UINT CExtShellBase::g_nMsgChangeChildrenState = 0;
UINT CExtShellBase::g_nMsgShellItemExecute = 0;

static CExtRegisteredMessage s_msgShellBase0 FW_REGISTRATION_ATTR(CExtShellBase::g_nMsgDelayFocusPIDL, "CExtShellBase::g_nMsgDelayFocusPIDL");
static CExtRegisteredMessage s_msgShellBase1 FW_REGISTRATION_ATTR(CExtShellBase::g_nMsgUpdateItemContent, "CExtShellBase::g_nMsgUpdateItemContent");
static CExtRegisteredMessage s_msgShellBase2 FW_REGISTRATION_ATTR(CExtShellBase::g_nMsgChangeChildrenState, "CExtShellBase::g_nMsgChangeChildrenState");
static CExtRegisteredMessage s_msgShellBase3 FW_REGISTRATION_ATTR(CExtShellBase::g_nMsgShellItemExecute, "CExtShellBase::g_nMsgShellItemExecute");

CExtShellBase::CExtShellBase() = default;

CExtShellBase::~CExtShellBase() = default;
