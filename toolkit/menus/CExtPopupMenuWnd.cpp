#include "CExtPopupMenuWnd.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupMenuWnd, CExtPopupBaseWnd)

UINT CExtPopupMenuWnd::g_nMsgPrepareMenu = 0;
UINT CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel = 0;
UINT CExtPopupMenuWnd::g_nMsgPrepareDesktopBk = 0;
UINT CExtPopupMenuWnd::g_nMsgPopupNext = 0;
UINT CExtPopupMenuWnd::g_nMsgPopupPrev = 0;
UINT CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded = 0;
UINT CExtPopupMenuWnd::g_nMsgNotifyMenuClosed = 0;
UINT CExtPopupMenuWnd::g_nMsgPopupDrawItem = 0;
UINT CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea = 0;
UINT CExtPopupMenuWnd::g_nMsgPopupDrawBackground = 0;
UINT CExtPopupMenuWnd::g_nMsgCreateInplaceEdit = 0;
UINT CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation = 0;
UINT CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery = 0;
UINT CExtPopupMenuWnd::g_nMsgItemCoveringNotification = 0;
UINT CExtPopupMenuWnd::g_nMsgTearOff = 0;
UINT CExtPopupMenuWnd::g_nMsgCustomFloatPos = 0;
UINT CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu = 0;
UINT CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection = 0;
UINT CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareMenu, "CExtPopupMenuWnd::g_nMsgPrepareMenu");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupNext, "CExtPopupMenuWnd::g_nMsgPopupNext");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupPrev, "CExtPopupMenuWnd::g_nMsgPopupPrev");
static CExtRegisteredMessage s_msg5 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded, "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded");
static CExtRegisteredMessage s_msg6 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed");
static CExtRegisteredMessage s_msg7 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawItem, "CExtPopupMenuWnd::g_nMsgPopupDrawItem");
static CExtRegisteredMessage s_msg8 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea, "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea");
static CExtRegisteredMessage s_msg9 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawBackground, "CExtPopupMenuWnd::g_nMsgPopupDrawBackground");
static CExtRegisteredMessage s_msg10 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgCreateInplaceEdit, "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit");
static CExtRegisteredMessage s_msg11 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation, "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation");
static CExtRegisteredMessage s_msg12 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery, "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery");
static CExtRegisteredMessage s_msg13 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgItemCoveringNotification, "CExtPopupMenuWnd::g_nMsgItemCoveringNotification");
static CExtRegisteredMessage s_msg14 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgTearOff, "CExtPopupMenuWnd::g_nMsgTearOff");
static CExtRegisteredMessage s_msg15 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgCustomFloatPos, "CExtPopupMenuWnd::g_nMsgCustomFloatPos");
static CExtRegisteredMessage s_msg16 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu, "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu");
static CExtRegisteredMessage s_msg17 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection, "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection");
static CExtRegisteredMessage s_msg18 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll, "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll");

CExtPopupMenuWnd::CExtPopupMenuWnd()
    : m_bTopLevel(true)
    , m_dwTrackFlags(0)
    , m_pParentMenu(nullptr)
    , m_hWndCmdReceiver(nullptr), m_nCurIndex(-1), m_bSysMenu(false), m_nItemHeight(0)
    , m_nSeparatorHeight(0), m_nGutterWidth(0), m_sizeWindow{0, 0}, m_hFontMenu(nullptr)
{
}

CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    // A menu deleted while the site holds it leaves the site empty.
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (site.GetTopMenu() == this)
        site.Reset(false);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

DWORD CExtPopupMenuWnd::GetTrackFlags() const
{
    if (m_bTopLevel)
        return m_dwTrackFlags;
    return m_dwTrackFlags & ~DWORD(0x00200000);
}

void CExtPopupMenuWnd::SetTrackFlags(DWORD dwTrackFlags)
{
    m_dwTrackFlags = dwTrackFlags;
}

bool CExtPopupMenuWnd::IsRibbonStyle() const
{
    if ((GetTrackFlags() & 0x00100000) != 0)
        return true;
    return m_pParentMenu != nullptr && m_pParentMenu->IsRibbonStyle();
}

bool CExtPopupMenuWnd::IsRightToLeft() const
{
    if (m_pParentMenu != nullptr)
        return m_pParentMenu->IsRightToLeft();
    return IsLayoutRightToLeft();
}

DWORD CExtPopupMenuWnd::PmGetMenuStyle() const
{
    return GetMenuStyle();
}

bool CExtPopupMenuWnd::PmIsRibbonStyle() const
{
    return IsRibbonStyle();
}

bool CExtPopupMenuWnd::PmIsRightToLeft() const
{
    return IsRightToLeft();
}

int CExtPopupMenuWnd::PmGetLastItemGutterWidth() const
{
    return m_items.empty() ? 0 : m_nGutterWidth;
}
