/*
 * Ties the combo box's message number to a name string at static initialisation and supplies its
 * run-time class.
 */
#include "CExtShellComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtShellComboBox, CExtComboBox)

UINT CExtShellComboBox::g_nMsgShellLocationChanged = 0;

static CExtRegisteredMessage s_msgShellComboBox0 FW_REGISTRATION_ATTR(CExtShellComboBox::g_nMsgShellLocationChanged, "CExtShellComboBox::g_nMsgShellLocationChanged");

// IMPLEMENT_DYNCREATE needs this constructor callable without arguments.
CExtShellComboBox::CExtShellComboBox() = default;

CExtShellComboBox::~CExtShellComboBox() = default;
