#include "CExtLLBaseControlProperties.h"

#include "ExtStartup.h"

UINT CExtLLBaseControlProperties::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgLLBaseControlProperties0 FW_REGISTRATION_ATTR(CExtLLBaseControlProperties::g_nMsgChangingNotification, "CExtLLBaseControlProperties::g_nMsgChangingNotification");

CExtLLBaseControlProperties::CExtLLBaseControlProperties() = default;

CExtLLBaseControlProperties::~CExtLLBaseControlProperties() = default;
