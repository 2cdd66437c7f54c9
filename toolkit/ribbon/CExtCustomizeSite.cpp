#include "CExtCustomizeSite.h"

#include "ExtStartup.h"

UINT CExtCustomizeSite::g_nMsgQueryCustomizeSite = 0;
UINT CExtCustomizeSite::g_nMsgAssignAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncContent = 0;
UINT CExtCustomizeSite::g_nMsgDelayCustomization = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgQueryCustomizeSite, "CExtCustomizeSite::g_nMsgQueryCustomizeSite");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgAssignAccelTable, "CExtCustomizeSite::g_nMsgAssignAccelTable");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncAccelTable, "CExtCustomizeSite::g_nMsgSyncAccelTable");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncContent, "CExtCustomizeSite::g_nMsgSyncContent");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgDelayCustomization, "CExtCustomizeSite::g_nMsgDelayCustomization");

CExtCustomizeSite::CExtCustomizeSite() = default;

CExtCustomizeSite::~CExtCustomizeSite() = default;
