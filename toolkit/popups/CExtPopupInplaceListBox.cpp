#include "CExtPopupInplaceListBox.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupInplaceListBox, CExtPopupControlMenuWnd)

UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent, "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel");
static CExtRegisteredMessage s_msg5 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange");
static CExtRegisteredMessage s_msg6 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick");

CExtPopupInplaceListBox::CExtPopupInplaceListBox() = default;

CExtPopupInplaceListBox::~CExtPopupInplaceListBox() = default;
