/*
 * Makes the control creatable through its runtime class and ties its static message variable, zero
 * at first, to a file-local registration object.
 */
#include "CExtPropertyGridCtrl.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPropertyGridCtrl, CWnd)

UINT CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl = 0;

static CExtRegisteredMessage s_msgPropertyGridCtrl0 FW_REGISTRATION_ATTR(CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl, "CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl");

CExtPropertyGridCtrl::CExtPropertyGridCtrl() = default;

CExtPropertyGridCtrl::~CExtPropertyGridCtrl() = default;
