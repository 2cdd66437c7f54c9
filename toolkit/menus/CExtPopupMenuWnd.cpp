/*
 * Builds and maintains the items of a popup menu tree: they come from a Win32 menu, the
 * recent-file list, the open MDI windows or single insert calls. A menu level holds its items by
 * value in m_arrItems, and a submenu item owns a child menu that points back through
 * m_pParentMenu, so several flags are looked up along that chain. Insertion passes through
 * ItemInsertData, which measures the item, and then SyncItems, which settles visibility, the
 * common icon column and the content extent. Texts and states are exchanged with the command
 * manager's profile of the receiver window, and UpdateCmdUI refreshes them by MFC command routing
 * before a level is used. Item positions, references and pointers hold until the next insertion or
 * removal.
 */
#include "CExtPopupMenuWnd.h"
#include "ExtPopupMenuCustomize.h"

#include "CExtPopupMenuTipWnd.h"

#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <framework/frame.h>

#include <algorithm>

// Dynamic creation needs the constructor to stay callable without arguments. InstantiateChild
// passes this runtime class along when it looks for a submenu object.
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

// Pairs the identifiers above with their qualified names as strings. The identifiers are
// constant-initialized to 0, so they are in place before these objects run their constructors. A
// new message needs a definition above and an entry here, with the same variable in both
// arguments.
static CExtRegisteredMessage s_msgPopupMenuWnd0 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareMenu, "CExtPopupMenuWnd::g_nMsgPrepareMenu");
static CExtRegisteredMessage s_msgPopupMenuWnd1 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel");
static CExtRegisteredMessage s_msgPopupMenuWnd2 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk");
static CExtRegisteredMessage s_msgPopupMenuWnd3 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupNext, "CExtPopupMenuWnd::g_nMsgPopupNext");
static CExtRegisteredMessage s_msgPopupMenuWnd4 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupPrev, "CExtPopupMenuWnd::g_nMsgPopupPrev");
static CExtRegisteredMessage s_msgPopupMenuWnd5 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded, "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded");
static CExtRegisteredMessage s_msgPopupMenuWnd6 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed");
static CExtRegisteredMessage s_msgPopupMenuWnd7 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawItem, "CExtPopupMenuWnd::g_nMsgPopupDrawItem");
static CExtRegisteredMessage s_msgPopupMenuWnd8 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea, "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea");
static CExtRegisteredMessage s_msgPopupMenuWnd9 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgPopupDrawBackground, "CExtPopupMenuWnd::g_nMsgPopupDrawBackground");
static CExtRegisteredMessage s_msgPopupMenuWnd10 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgCreateInplaceEdit, "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit");
static CExtRegisteredMessage s_msgPopupMenuWnd11 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation, "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation");
static CExtRegisteredMessage s_msgPopupMenuWnd12 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery, "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery");
static CExtRegisteredMessage s_msgPopupMenuWnd13 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgItemCoveringNotification, "CExtPopupMenuWnd::g_nMsgItemCoveringNotification");
static CExtRegisteredMessage s_msgPopupMenuWnd14 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgTearOff, "CExtPopupMenuWnd::g_nMsgTearOff");
static CExtRegisteredMessage s_msgPopupMenuWnd15 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgCustomFloatPos, "CExtPopupMenuWnd::g_nMsgCustomFloatPos");
static CExtRegisteredMessage s_msgPopupMenuWnd16 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu, "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu");
static CExtRegisteredMessage s_msgPopupMenuWnd17 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection, "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection");
static CExtRegisteredMessage s_msgPopupMenuWnd18 FW_REGISTRATION_ATTR(CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll, "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll");

bool CExtPopupMenuWnd::g_bMnemonicFromFirstChar = false;
bool CExtPopupMenuWnd::g_bLockWindowSizing = false;
// Shared by the menus of the process, not stored per menu. SyncItems reads it on each run over a
// normal layout, so a change reaches an existing menu at its next sync.
bool CExtPopupMenuWnd::g_bHideRarelyUsedItems = true;
bool CExtPopupMenuWnd::g_bLargeIcons = false;
bool CExtPopupMenuWnd::g_bUseWorkArea = true;
int CExtPopupMenuWnd::g_nMenuAnimationKind = 0;
DWORD CExtPopupMenuWnd::g_nKeyThrottleMs = 20;

namespace {

std::vector<CExtPopupMenuWnd*>& LiveMenus()
{
    // A function-local static is built on first use, so a menu constructed during static
    // initialization of another source file finds a working list. The list is complete before that
    // menu's constructor ends, and therefore outlives it at exit.
    static std::vector<CExtPopupMenuWnd*> s_list;
    return s_list;
}

// The upper-case form of a character of the ANSI code page.
char UpperChar(char c)
{
    // The conversion works in place on one character. Zero stays zero, which ItemFindByMnemonic
    // depends on to recognise a missing mnemonic.
    char sz[2] = {c, 0};
    ::CharUpperBuffA(sz, 1);
    return sz[0];
}

} // namespace

// The reference is to the live list. Constructing or destroying a menu changes it, so a loop over
// it must not do either without taking a copy first.
const std::vector<CExtPopupMenuWnd*>& CExtPopupMenuWnd::AllMenus() { return LiveMenus(); }

// A menu starts out as a top-level one without a parent; AdoptChild or UpdateFromMenu turn it into
// a submenu afterwards. In the index fields -1 stands for no item.
CExtPopupMenuWnd::CExtPopupMenuWnd()
    : m_nFadeStepCount(8), m_nFadePeriod(20), m_hWndNotify(nullptr)
    , m_bTopLevel(true), m_dwTrackFlags(0), m_pParentMenu(nullptr)
    , m_hWndCmdReceiver(nullptr), m_nCurIndex(-1), m_bScrolling(false), m_bHasHiddenItems(false)
    , m_bExpanded(false), m_bUserDismissed(false), m_bClosing(false), m_bItemChosen(false)
    , m_sizeCaption{0, 0}, m_rcContent{0, 0, 0, 0}, m_nScrollPos(0), m_nLeftAreaWidth(0)
    , m_nIconAreaCommon(0), m_nFadeStep(0), m_nDelayedSubMenu(-1), m_hFontMenu(nullptr)
{
    LiveMenus().push_back(this);
}

CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    // The site's pointers to this menu are cleared first, so code that runs while the window and
    // the submenus are torn down cannot reach the object through them.
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (site.GetTopMenu() == this)
        site.Reset(false);
    site.UnregisterClosingMenu(this);
    if (site.GetInputMenu() == this)
        site.SetInputMenu(nullptr);
    if (site.GetAnimatingMenu() == this)
        site.SetAnimatingMenu(nullptr);
    delete m_pTipWnd;
    m_pTipWnd = nullptr;
    delete m_pScreenTipWnd;
    m_pScreenTipWnd = nullptr;
    DestroyKeyTips();
    if (m_hRgnWnd != nullptr)
        ::DeleteObject(m_hRgnWnd);
    m_hRgnWnd = nullptr;
    // The window goes while the items still exist, because destroying it sends messages to this
    // object. The qualified call bypasses overrides of DestroyWindow.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        CWnd::DestroyWindow();
    // Submenus are owned by the menu that holds their item. Deleting one runs this destructor
    // again for its own items, so the whole subtree goes down recursively.
    for (MENUITEMDATA& item : m_arrItems) {
        delete item.m_pPopup;
        item.m_pPopup = nullptr;
    }
    m_arrItems.clear();
    CExtPopupMenuCustomize::Forget(this);
    auto& list = LiveMenus();
    // The entry is removed last, so AllMenus still includes this menu while its window and
    // submenus are being destroyed.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

DWORD CExtPopupMenuWnd::GetTrackFlags() const
{
    // A top-level menu reports its flags unchanged; a submenu hides one bit that counts for the
    // top level alone. Stored flags of 0x00300000 read back as 0x00100000 in a submenu.
    if (m_bTopLevel)
        return m_dwTrackFlags;
    return m_dwTrackFlags & ~DWORD(0x00200000);
}

void CExtPopupMenuWnd::SetTrackFlags(DWORD dwTrackFlags) { m_dwTrackFlags = dwTrackFlags; }

bool CExtPopupMenuWnd::IsRibbonStyle() const
{
    // The bit on one level makes the levels below it ribbon style too, since a submenu asks its
    // parent. A submenu's own bit does not affect the levels above.
    if ((GetTrackFlags() & 0x00100000) != 0)
        return true;
    return m_pParentMenu != nullptr && m_pParentMenu->IsRibbonStyle();
}

bool CExtPopupMenuWnd::IsRightToLeft() const
{
    // The root of the tree decides the direction, so a submenu cannot differ from its parent even
    // if its own layout says otherwise.
    if (m_pParentMenu != nullptr)
        return m_pParentMenu->IsRightToLeft();
    return IsLayoutRightToLeft();
}

DWORD CExtPopupMenuWnd::PmGetMenuStyle() const { return GetMenuStyle(); }
bool CExtPopupMenuWnd::PmIsRibbonStyle() const { return IsRibbonStyle(); }
bool CExtPopupMenuWnd::PmIsRightToLeft() const { return IsRightToLeft(); }
// An empty menu reports no gutter, although SyncItems leaves at least 22 in m_nIconAreaCommon even
// without items.
int CExtPopupMenuWnd::PmGetLastItemGutterWidth() const { return m_arrItems.empty() ? 0 : m_nIconAreaCommon; }

CControlBar* CExtPopupMenuWnd::PmGetOwnerBar() const
{
    const CExtPopupMenuWnd* pRoot = this;
    while (pRoot->m_pParentMenu != nullptr)
        pRoot = pRoot->m_pParentMenu;
    // The opener is trusted only while its window is alive and still belongs to it.
    if (pRoot->m_hWndOpener == nullptr || !::IsWindow(pRoot->m_hWndOpener))
        return nullptr;
    // Windows reuses handle values, so a live handle may belong to another window by now. The
    // lookup gives null when no permanent CWnd is attached, and the comparison with the stored
    // object rejects a different one before the cast to CControlBar.
    CWnd* pWnd = CWnd::FromHandlePermanent(pRoot->m_hWndOpener);
    if (pWnd == nullptr || static_cast<CObject*>(pWnd) != pRoot->m_pOpenerObject
        || !pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)))
        return nullptr;
    return static_cast<CControlBar*>(pWnd);
}
int CExtPopupMenuWnd::GetMenuRtlWidthOffset() const { return 0; }

bool CExtPopupMenuWnd::IsCustomizeMode() const
{
    // The walk reads the raw flags of this level and its ancestors, so setting the bit on the root
    // switches the whole tree. A bit set on a submenu affects that submenu and what lies below it.
    for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        if ((p->m_dwTrackFlags & 0x4000) != 0)
            return true;
    return false;
}

bool CExtPopupMenuWnd::IsHelpMode() const
{
    for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        if ((p->m_dwTrackFlags & 0x2000) != 0)
            return true;
    return false;
}

bool CExtPopupMenuWnd::IsFloatingTree() const
{
    for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        if ((p->m_dwTrackFlags & 0x100000) != 0)
            return true;
    return false;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::GetRoot()
{
    CExtPopupMenuWnd* p = this;
    while (p->m_pParentMenu != nullptr)
        p = p->m_pParentMenu;
    return p;
}

// ---- one item ------------------------------------------------------------------------------

bool CExtPopupMenuWnd::MENUITEMDATA::IsEnabled() const
{
    if (IsSeparator())
        return false;
    // A submenu item answers to m_bPopupDisabled alone, which UpdateFromMenu derives from the
    // grayed state of the source item. The two command flags below do not count for it.
    if (IsPopup())
        return !m_bPopupDisabled;
    return m_bForceEnabled || m_bEnabled;
}

void CExtPopupMenuWnd::MENUITEMDATA::SetText(LPCTSTR strText)
{
    CString s = strText != nullptr ? strText : "";
    // The first tab splits the caption from the accelerator: "&Open\tCtrl+O" gives "&Open" and
    // "Ctrl+O". Without a tab the accelerator text the item already has is kept. A null text
    // counts as empty.
    const int nTab = s.Find('\t');
    if (nTab >= 0) {
        m_sAccelText = s.Mid(nTab + 1);
        s = s.Left(nTab);
    }
    m_sText = s;
    UpdateMnemonic();
}

void CExtPopupMenuWnd::MENUITEMDATA::SetTextPlain(LPCTSTR strText)
{
    // Unlike SetText, this does not split at a tab and leaves the accelerator text alone.
    // Separators carry no text.
    if (IsSeparator())
        return;
    m_sText = strText != nullptr ? strText : "";
    UpdateMnemonic();
}

void CExtPopupMenuWnd::MENUITEMDATA::UpdateMnemonic()
{
    m_cMnemonic = 0;
    const int n = m_sText.GetLength();
    if (n == 0)
        return;
    // The first ampersand decides, even when nothing follows it: "E&xit" gives X and "Exit&" gives
    // none. The first-letter fallback applies just to texts without an ampersand, so "Exit" gives
    // E when g_bMnemonicFromFirstChar is set and none otherwise.
    const int nAmp = m_sText.Find('&');
    if (nAmp >= 0) {
        if (nAmp + 1 < n)
            m_cMnemonic = UpperChar(m_sText[nAmp + 1]);
        return;
    }
    if (g_bMnemonicFromFirstChar)
        m_cMnemonic = UpperChar(m_sText[0]);
}

CExtCmdItem* CExtPopupMenuWnd::MENUITEMDATA::GetCmd() const
{
    if (m_bNoCmdManager || IsSeparator() || IsPopup() || g_CmdManager.GetCmdManager() == nullptr)
        return nullptr;
    // The window picks the command profile. A ribbon-style menu with a window of its own comes
    // first, then the item's receiver, then the receiver of the owning menu. Without a window or a
    // profile there is no command, and callers must expect null.
    HWND hWnd = m_hWndCmdReceiver;
    if (m_pOwnerMenu != nullptr && m_pOwnerMenu->IsRibbonStyle() && m_pOwnerMenu->GetSafeHwnd() != nullptr)
        hWnd = m_pOwnerMenu->GetSafeHwnd();
    if (hWnd == nullptr && m_pOwnerMenu != nullptr)
        hWnd = m_pOwnerMenu->m_hWndCmdReceiver;
    if (hWnd == nullptr)
        return nullptr;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWnd);
    return strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, m_nCmdID) : nullptr;
}

bool CExtPopupMenuWnd::MENUITEMDATA::IsRarelyUsedCmd() const
{
    CExtCmdItem* pCmd = GetCmd();
    // A command counts as rarely used just when its profile has a tick count above zero. Until
    // then no command is hidden for lack of use.
    return pCmd != nullptr && pCmd->GetProfileTickCount() > 0 && pCmd->StateIsRarelyUsed();
}

// ---- items of a menu ------------------------------------------------------------------------

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdRecv)
{
    // Works on a root menu with a living receiver window. Failing here leaves the existing items
    // untouched; past this point they are deleted.
    if (m_pParentMenu != nullptr || hWndCmdRecv == nullptr || !::IsWindow(hWndCmdRecv))
        return false;
    UpdateFromMenuLevel(nullptr);
    m_bTopLevel = true;
    m_hWndCmdReceiver = hWndCmdRecv;
    // A placeholder extent of 1 by 1, which SyncItems replaces once there are items to lay out.
    m_nContentWidth = m_nContentHeight = 1;
    return true;
}

bool CExtPopupMenuWnd::UpdateFromMenuLevel(HMENU hMenu, bool bNoRefToCmdMngr)
{
    // Empties the level from the bottom up. The item lets go of its child first, so code that runs
    // during the child's teardown does not find the dying submenu through the item.
    for (MENUITEMDATA& item : m_arrItems) {
        if (item.m_pPopup != nullptr) {
            CExtPopupMenuWnd* pChild = item.m_pPopup;
            item.m_pPopup = nullptr;
            pChild->UpdateFromMenuLevel(nullptr);
            if (pChild->GetSafeHwnd() != nullptr)
                pChild->CWnd::DestroyWindow();
            delete pChild;
        }
    }
    m_arrItems.clear();
    m_nCurIndex = -1;
    // A null menu is a request to empty the level and counts as success, whereas UpdateFromMenu
    // reports null as a failure.
    if (hMenu == nullptr)
        return true;
    return UpdateFromMenu(m_hWndCmdReceiver, hMenu, true, m_bTopLevel, bNoRefToCmdMngr);
}

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdProfileInfo, HMENU hMenu, bool bPopupMenu,
                                      bool bTopLevel, bool bNoRefToCmdMngr)
{
    (void)bPopupMenu;
    (void)bTopLevel;
    // The handle is checked before the old items are dropped, so a bad one leaves the menu as it
    // was.
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    if (hWndCmdProfileInfo == nullptr)
        hWndCmdProfileInfo = m_hWndCmdReceiver;
    // The first window given becomes the receiver of the level. On a later call another window can
    // still select the profile, but the items keep getting the receiver stored here.
    if (m_hWndCmdReceiver == nullptr)
        m_hWndCmdReceiver = hWndCmdProfileInfo;
    UpdateFromMenuLevel(nullptr);
    LPCTSTR strProfile = nullptr;
    if (!bNoRefToCmdMngr && hWndCmdProfileInfo != nullptr && g_CmdManager.GetCmdManager() != nullptr)
        strProfile = g_CmdManager->ProfileNameForWindow(hWndCmdProfileInfo);
    const int nCount = ::GetMenuItemCount(hMenu);
    int nRecentPos = -1;
    for (int i = 0; i < nCount; ++i) {
        // The framework's recent-file commands mark where the recent files go.
        const UINT nItemID = ::GetMenuItemID(hMenu, i);
        // Sixteen ids are reserved for recent files. The first one found fixes the insertion point
        // and the others are swallowed. The position counts items already inserted, not positions
        // in the source menu: with four items in place it is 4. Separators and submenus report 0
        // and -1 and so fall outside the range.
        if (nItemID >= 0xE110 && nItemID <= 0xE11F) {
            if (nRecentPos < 0)
                nRecentPos = ItemGetCount();
            continue;
        }
        char szText[1024] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        MENUITEMDATA item;
        item.m_pOwnerMenu = this;
        item.m_hWndCmdReceiver = m_hWndCmdReceiver;
        if ((mii.fType & MFT_SEPARATOR) != 0) {
            // A separator after a separator is dropped; a leading one stays.
            if (ItemGetCount() == 0 || !m_arrItems.back().IsSeparator())
                ItemInsertData(-1, item);
            continue;
        }
        CString strText = szText;
        strText.Remove('\n');
        strText.Trim();
        item.SetText(strText);
        // Spaces may have stood next to the tab, so both halves are trimmed again: "Open \t
        // Ctrl+O" yields "Open" and "Ctrl+O". Trimming can change the text, so the mnemonic is
        // worked out once more.
        item.m_sText.Trim();
        item.m_sAccelText.Trim();
        item.UpdateMnemonic();
        item.m_bEnabled = (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        item.m_bDefault = item.m_bBold = (mii.fState & MFS_DEFAULT) != 0;
        item.m_bChecked = (mii.fState & MFS_CHECKED) != 0;
        // A checked item of radio type becomes a radio item and loses the check mark, so an item
        // read from a menu carries one of the two marks at most.
        item.m_bRadio = item.m_bChecked && (mii.fType & MFT_RADIOCHECK) != 0;
        if (item.m_bRadio)
            item.m_bChecked = false;
        if (mii.hSubMenu != nullptr) {
            item.m_nCmdID = ID_POPUP;
            CExtPopupMenuWnd* pChild = InstantiateChild(this);
            if (pChild == nullptr)
                continue;
            // The links are set before the child is filled. Its own UpdateFromMenu call hands the
            // receiver on to its items, and lookups such as IsRibbonStyle go up through the parent
            // pointer.
            pChild->m_bTopLevel = false;
            pChild->m_pParentMenu = this;
            pChild->m_hWndCmdReceiver = m_hWndCmdReceiver;
            pChild->UpdateFromMenu(hWndCmdProfileInfo, mii.hSubMenu, true, false, bNoRefToCmdMngr);
            item.m_pPopup = pChild;
            // IsEnabled reads a separate flag for submenu items, so the grayed state has to be
            // carried over here.
            item.m_bPopupDisabled = !item.m_bEnabled;
            ItemInsertData(-1, item);
            continue;
        }
        item.m_nCmdID = mii.wID;
        // Id 0 marks a separator in this class, so a command with that id is left out.
        if (item.m_nCmdID == 0)
            continue;
        // The command items of the receiver's profile learn the texts of the menu; without
        // a profile the item keeps its own texts and states.
        CExtCmdItem* pCmd = nullptr;
        if (strProfile != nullptr) {
            pCmd = g_CmdManager->FindCommand(strProfile, item.m_nCmdID);
            if (pCmd == nullptr)
                pCmd = g_CmdManager->NewCommand(strProfile, item.m_nCmdID);
        }
        if (pCmd != nullptr) {
            pCmd->m_sMenuText = item.m_sText;
            pCmd->m_sAccelText = item.m_sAccelText;
        } else {
            // The flag makes GetCmd return null and UpdateCmdUI pass over the item, so the state
            // read from the menu stays as it is.
            item.m_bNoCmdManager = true;
        }
        ItemInsertData(-1, item);
    }
    // The files go in where the reserved commands stood, followed by a separator. With position 4
    // and three files, the files take 4 to 6 and the separator 7. If the source menu has a
    // separator there as well, SyncItems shows just one of the two.
    if (nRecentPos >= 0 && !bNoRefToCmdMngr) {
        bool bFailed = false;
        const int nInserted = InsertRecentFiles(nRecentPos, bFailed);
        if (bFailed)
            return false;
        if (nInserted > 0 && !ItemInsert(0, nRecentPos + nInserted))
            return false;
    }
    // ItemInsertData measures but does not sync, so one pass at the end covers the whole batch.
    SyncItems();
    return true;
}

// ---- building from the recent-file list and the MDI windows ---------------------------------

namespace {

// The resource string wins unless it is missing or empty. Several callers use the result as a
// format string, so a translated string must keep the placeholders of its default in type and
// order, such as a number and then a string for 30005.
CString LoadBuildText(UINT nID, LPCTSTR strDefault)
{
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, nID) && !s.IsEmpty())
        return s;
    return strDefault;
}

// Gives null without a profile or a command manager. The callers take that as a reason to stop,
// since ItemInsert would refuse an unregistered command anyway.
CExtCmdItem* FindOrNewCommand(LPCTSTR strProfile, UINT nCmdID)
{
    if (strProfile == nullptr || g_CmdManager.GetCmdManager() == nullptr)
        return nullptr;
    CExtCmdItem* p = g_CmdManager->FindCommand(strProfile, nCmdID);
    if (p == nullptr)
        p = g_CmdManager->NewCommand(strProfile, nCmdID);
    return p;
}

} // namespace

// The menu text and the tip choose between full path and display name independently of each other.
bool CExtPopupMenuWnd::g_bMruMenuFullPath = false;
bool CExtPopupMenuWnd::g_bMruTipFullPath = false;
bool CExtPopupMenuWnd::g_bMdiListUseCheckMarks = false;

int CExtPopupMenuWnd::InsertRecentFiles(int nPos, bool& bFailed)
{
    // The return value is the number of items inserted. A missing application, list or profile
    // yields 0 and is no failure; bFailed reports just a refused insertion.
    bFailed = false;
    CWinApp* pApp = AfxGetApp();
    CRecentFileList* pList = pApp != nullptr ? pApp->m_pRecentFileList : nullptr;
    if (pList == nullptr)
        return 0;
    LPCTSTR strProfile = m_hWndCmdReceiver != nullptr && g_CmdManager.GetCmdManager() != nullptr
        ? g_CmdManager->ProfileNameForWindow(m_hWndCmdReceiver) : nullptr;
    char szCurDir[MAX_PATH + 1] = "";
    const int nCurDir = static_cast<int>(::GetCurrentDirectoryA(MAX_PATH, szCurDir));
    int nInserted = 0;
    // The limit of 16 keeps the ids within 0xE110 to 0xE11F, the range UpdateFromMenu recognises
    // as recent files.
    for (int j = 0; j < pList->GetSize() && j < 16; ++j) {
        const int n = j + 1;
        const CString strFull = (*pList)[j];
        CString strDisplay;
        if (strFull.IsEmpty() || !pList->GetDisplayName(strDisplay, j, szCurDir, nCurDir, TRUE) || strDisplay.IsEmpty())
            continue;   // a gap: its number is not reused
        const CString& strMenuName = g_bMruMenuFullPath ? strFull : strDisplay;
        const CString& strTipName = g_bMruTipFullPath ? strFull : strDisplay;
        // Id and label follow the slot in the list, while the position follows the count inserted.
        // If the second slot is empty, the third file still gets 0xE112 and the number 3 but sits
        // at nPos + 1.
        const UINT nCmdID = 0xE110u + static_cast<UINT>(j);
        CExtCmdItem* pCmd = FindOrNewCommand(strProfile, nCmdID);
        if (pCmd == nullptr)
            break;
        // The digit after the ampersand is the mnemonic: file 3 reads "&3", file 10 reads "1&0"
        // and file 12 reads "1&2". File 12 thus shares the key 2 with the second file, and
        // ItemFindByMnemonic steps from one to the other.
        if (n <= 9)
            pCmd->m_sMenuText.Format("&%d %s", n, static_cast<LPCTSTR>(strMenuName));
        else
            pCmd->m_sMenuText.Format("%d&%d %s", n / 10, n % 10, static_cast<LPCTSTR>(strMenuName));
        pCmd->m_sToolbarText.Format(LoadBuildText(30004, "Recent file %d"), n);
        pCmd->m_sTipTool.Format(LoadBuildText(30005, "Recent file %d (\"%s\")"), n, static_cast<LPCTSTR>(strTipName));
        pCmd->m_sTipStatus = pCmd->m_sTipTool;
        // The command's texts have to be filled in before this call, because ItemInsert copies
        // them into the new item.
        if (!ItemInsert(nCmdID, nPos + nInserted)) {
            bFailed = true;
            break;
        }
        ++nInserted;
    }
    return nInserted;
}

bool CExtPopupMenuWnd::LoadMenu(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu, bool bNoRefToCmdMngr)
{
    CMenu menu;
    if (!g_ResourceManager->LoadMenuById(menu, nResourceID))
        return false;
    HMENU hMenu = menu.GetSafeHmenu();
    if (hMenu == nullptr)
        return false;
    bool bOk = false;
    // A popup resource is wrapped in a menu bar, so its first submenu supplies the items.
    // Otherwise the top level of the resource itself becomes this level.
    if (bPopupMenu) {
        HMENU hSub = ::GetSubMenu(hMenu, 0);
        bOk = hSub != nullptr && UpdateFromMenu(hWndCmdRecv, hSub, true, true, bNoRefToCmdMngr);
    } else {
        bOk = UpdateFromMenu(hWndCmdRecv, hMenu, false, true, bNoRefToCmdMngr);
    }
    // The items have copied their texts and built their own submenus by now, so the resource menu
    // can go, and the submenu handle taken from it goes with it.
    menu.DestroyMenu();
    return bOk;
}

bool CExtPopupMenuWnd::UpdateMdiWindowsMenu(CWnd* pWndStart)
{
    if (pWndStart == nullptr)
        pWndStart = CWnd::FromHandlePermanent(m_hWndCmdReceiver);
    CMDIFrameWnd* pFrame = nullptr;
    // Climbs from frame to parent frame until an MDI frame turns up. The check for a window that
    // names itself as parent frame keeps the loop from running forever.
    for (CWnd* p = pWndStart; p != nullptr;) {
        pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, p);
        if (pFrame != nullptr)
            break;
        CFrameWnd* pParentFrame = p->GetParentFrame();
        if (pParentFrame == p)
            break;
        p = pParentFrame;
    }
    if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr)
        return false;
    const HWND hStart = pWndStart != nullptr ? pWndStart->GetSafeHwnd() : pFrame->GetSafeHwnd();
    LPCTSTR strProfile = g_CmdManager.GetCmdManager() != nullptr ? g_CmdManager->ProfileNameForWindow(hStart) : nullptr;
    // The window list is appended to the existing items, set apart by a separator unless they
    // already end with one.
    if (ItemGetCount() > 0 && !m_arrItems.back().IsSeparator())
        if (!ItemInsert(0, -1))
            return false;
    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    if (hActive != nullptr) {
        // A hidden child that MFC treats as pseudo-inactive is still reported as active by the MDI
        // client. It is not counted as active here.
        CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hActive));
        if (pChild != nullptr && pChild->m_bPseudoInactive && (::GetWindowLongA(hActive, GWL_STYLE) & WS_VISIBLE) == 0)
            hActive = nullptr;
    }
    int k = 0;
    // Children are found by consecutive control ids from 0xFF00, and the first id without a window
    // ends the scan.
    for (UINT nID = 0xFF00;; ++nID) {
        HWND hChild = ::GetDlgItem(pFrame->m_hWndMDIClient, static_cast<int>(nID));
        if (hChild == nullptr)
            break;
        if ((::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        // Hidden children use up an id but no number. If 0xFF01 is hidden, 0xFF02 is shown with
        // the number 2.
        ++k;
        // Nine visible windows are listed at most. A tenth adds a separator and one entry that
        // stands for the rest, and the scan stops there.
        if (k == 10) {
            if (!ItemInsert(0, -1))
                return false;
            CExtCmdItem* pMore = FindOrNewCommand(strProfile, 0xFF09);
            if (pMore == nullptr)
                return false;
            pMore->m_sMenuText = pMore->m_sToolbarText = LoadBuildText(30007, "More Windows");
            pMore->m_sTipTool = pMore->m_sTipStatus = LoadBuildText(30008, "Manage opened document windows");
            if (!ItemInsert(0xFF09, -1))
                return false;
            break;
        }
        CExtCmdItem* pCmd = FindOrNewCommand(strProfile, nID);
        if (pCmd == nullptr)
            return false;
        char szTitle[512] = "";
        ::GetWindowTextA(hChild, szTitle, sizeof(szTitle));
        pCmd->m_sMenuText.Format("&%d %s", k, szTitle);
        pCmd->m_sToolbarText = pCmd->m_sMenuText;
        pCmd->m_sTipTool.Format(LoadBuildText(30006, "Document \"%s\""), szTitle);
        pCmd->m_sTipStatus = pCmd->m_sTipTool;
        const bool bActive = hChild == hActive;
        pCmd->StateSetRadio(bActive);
        if (!ItemInsert(nID, -1, nullptr, nullptr, hStart))
            return false;
        // ItemInsert copies the texts of the command but not its state, so the mark is set on the
        // item as well. The item was just appended, which makes it the last one; the reference
        // must not be kept past the next insertion.
        MENUITEMDATA& item = m_arrItems.back();
        if (g_bMdiListUseCheckMarks)
            item.m_bChecked = bActive;
        else
            item.m_bRadio = bActive;
    }
    SyncItems();
    return true;
}

HMENU CExtPopupMenuWnd::ExportToHMENU(bool bDeep) const
{
    // The caller owns the returned menu. Submenus attached to it are destroyed along with it.
    // Hidden items are exported too, and texts and ids are carried over, but not checked or
    // disabled states.
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    const CExtPopupMenuWnd* pRoot = this;
    while (pRoot->m_pParentMenu != nullptr)
        pRoot = pRoot->m_pParentMenu;
    // The bit suppresses accelerator texts when it is set on this level or on the root; levels in
    // between are not consulted.
    const bool bAccel = ((m_dwTrackFlags | pRoot->m_dwTrackFlags) & 0x20000000) == 0;
    for (const MENUITEMDATA& item : m_arrItems) {
        if (item.IsSeparator()) {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CString s = item.m_sText;
        // Joins the two texts with a tab, the form SetText takes apart again.
        if (bAccel && !item.m_sAccelText.IsEmpty())
            s += "\t" + item.m_sAccelText;
        if (item.IsPopup()) {
            // A shallow export still gives the entry an empty submenu, so it remains a popup item.
            // If no handle can be made, the entry is left out.
            HMENU hSub = bDeep && item.m_pPopup != nullptr ? item.m_pPopup->ExportToHMENU(true) : ::CreatePopupMenu();
            if (hSub == nullptr)
                continue;
            ::AppendMenuA(hMenu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), s);
        } else {
            ::AppendMenuA(hMenu, MF_STRING, item.m_nCmdID, s);
        }
    }
    return hMenu;
}

void CExtPopupMenuWnd::SetCmdReceiverToItems(HWND hWnd, bool bOnlyThisLevel)
{
    for (MENUITEMDATA& item : m_arrItems) {
        if (item.IsPopup()) {
            if (!bOnlyThisLevel && item.m_pPopup != nullptr)
                item.m_pPopup->SetCmdReceiverToItems(hWnd, true);
            continue;
        }
        if (!item.IsSeparator())
            item.m_hWndCmdReceiver = hWnd;
    }
}

UINT CExtPopupMenuWnd::ItemGetCmdID(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return 0;
    return m_arrItems[static_cast<size_t>(nPos)].m_nCmdID;
}

CString CExtPopupMenuWnd::ItemGetText(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount() || m_arrItems[static_cast<size_t>(nPos)].IsSeparator())
        return CString();
    return m_arrItems[static_cast<size_t>(nPos)].m_sText;
}

CString CExtPopupMenuWnd::ItemGetAccelText(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount() || m_arrItems[static_cast<size_t>(nPos)].IsSeparator())
        return CString();
    return m_arrItems[static_cast<size_t>(nPos)].m_sAccelText;
}

int CExtPopupMenuWnd::ItemFindByCmdID(UINT nCmdID, int nPosStart) const
{
    // The search begins after nPosStart, so passing the last hit continues from there: after a hit
    // at 3 it goes on with 4. To include item 0, pass a negative start; 0 itself skips it.
    for (int i = nPosStart < 0 ? 0 : nPosStart + 1; i < ItemGetCount(); ++i)
        if (ItemGetCmdID(i) == nCmdID)
            return i;
    return -1;
}

bool CExtPopupMenuWnd::ItemSetText(int nPos, LPCTSTR strText)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nPos)];
    if (item.IsSeparator())
        return false;
    // The text goes through SetText, so a tab in it also replaces the accelerator text.
    item.SetText(strText);
    MeasureItem(item);
    return true;
}

bool CExtPopupMenuWnd::ItemSetAccelText(int nPos, LPCTSTR strText)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    m_arrItems[static_cast<size_t>(nPos)].m_sAccelText = strText != nullptr ? strText : "";
    MeasureItem(m_arrItems[static_cast<size_t>(nPos)]);
    SyncItems();
    return true;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::ItemGetPopup(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return nullptr;
    const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nPos)];
    return item.IsPopup() ? item.m_pPopup : nullptr;
}

bool CExtPopupMenuWnd::ItemIsDisplayed(int nPos) const
{
    // A bad position raises an MFC exception here and in ItemSetForceDisplay, while the other
    // accessors return a neutral value instead.
    if (nPos < 0 || nPos >= ItemGetCount())
        AfxThrowNotSupportedException();
    return m_arrItems[static_cast<size_t>(nPos)].IsDisplayed();
}

void CExtPopupMenuWnd::ItemSetForceDisplay(int nPos, bool bForce)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        AfxThrowNotSupportedException();
    m_arrItems[static_cast<size_t>(nPos)].m_bForceDisplay = bForce;
    SyncItems();
}

bool CExtPopupMenuWnd::ItemRemove(int nPos)
{
    // A negative position empties the whole level.
    if (nPos < 0) {
        UpdateFromMenuLevel(nullptr);
        SyncItems();
        return true;
    }
    if (nPos >= ItemGetCount())
        return false;
    // The item leaves the array before its submenu is closed, so code that runs during the closing
    // cannot reach the submenu through this menu. The window is tested a second time because
    // CloseMenu may already have destroyed it.
    CExtPopupMenuWnd* pChild = m_arrItems[static_cast<size_t>(nPos)].m_pPopup;
    m_arrItems.erase(m_arrItems.begin() + nPos);
    if (pChild != nullptr) {
        if (pChild->GetSafeHwnd() != nullptr)
            pChild->CloseMenu(false);
        pChild->UpdateFromMenuLevel(nullptr);
        if (pChild->GetSafeHwnd() != nullptr)
            pChild->CWnd::DestroyWindow();
        delete pChild;
    }
    // Positions after the removed item have moved, so the current index would point at the wrong
    // item.
    m_nCurIndex = -1;
    SyncItems();
    return true;
}

bool CExtPopupMenuWnd::ItemIsEnabled(int nPos) const
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return false;
    return m_arrItems[static_cast<size_t>(nPos)].IsEnabled();
}

void CExtPopupMenuWnd::ItemEnable(int nPos, bool bEnable)
{
    if (nPos < 0 || nPos >= ItemGetCount() || m_arrItems[static_cast<size_t>(nPos)].IsSeparator())
        return;
    m_arrItems[static_cast<size_t>(nPos)].m_bEnabled = bEnable;
}

bool CExtPopupMenuWnd::ItemIsDefault(int nPos) const
{
    return nPos >= 0 && nPos < ItemGetCount() && m_arrItems[static_cast<size_t>(nPos)].m_bDefault;
}

void CExtPopupMenuWnd::ItemSetDefault(int nPos, bool bDefault)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nPos)];
    // The default item is drawn bold, so the two flags move together. Bold text differs in width,
    // hence the new measurement when the flag changes.
    item.m_bDefault = bDefault;
    if (item.m_bBold != bDefault) {
        item.m_bBold = bDefault;
        MeasureItem(item);
    }
}

bool CExtPopupMenuWnd::ItemIsBold(int nPos) const
{
    return nPos >= 0 && nPos < ItemGetCount() && m_arrItems[static_cast<size_t>(nPos)].m_bBold;
}

void CExtPopupMenuWnd::ItemSetBold(int nPos, bool bBold)
{
    if (nPos < 0 || nPos >= ItemGetCount())
        return;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nPos)];
    if (item.m_bBold != bBold) {
        item.m_bBold = bBold;
        MeasureItem(item);
    }
}

int CExtPopupMenuWnd::ItemGetDefault() const
{
    // Setting a default does not clear an earlier one, so with several the first in order wins.
    for (int i = 0; i < ItemGetCount(); ++i)
        if (m_arrItems[static_cast<size_t>(i)].m_bDefault)
            return i;
    return -1;
}

CExtPopupMenuWnd::MENUITEMDATA* CExtPopupMenuWnd::ItemInsertData(int nPos, const MENUITEMDATA& data)
{
    // Negative or too large positions append. The returned pointer leads into the array and is
    // good until the next insertion or removal. Callers have to run SyncItems afterwards, since
    // the extent is not updated here.
    if (nPos < 0 || nPos > ItemGetCount())
        nPos = ItemGetCount();
    auto it = m_arrItems.insert(m_arrItems.begin() + nPos, data);
    // The data may have been prepared for another menu, so the owner is set again on the stored
    // copy.
    it->m_pOwnerMenu = this;
    if (it->m_hWndCmdReceiver == nullptr)
        it->m_hWndCmdReceiver = m_hWndCmdReceiver;
    MeasureItem(*it);
    return &*it;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::InstantiateChild(CObject* pCookie)
{
    HWND hWnd = m_hWndCmdReceiver;
    // With a living receiver the object is requested from the windows around it, which lets them
    // supply a class of their own. That request may give null, so callers check the result;
    // without a receiver a plain menu is created.
    if (hWnd != nullptr && ::IsWindow(hWnd))
        return FindCmdTargetUpChain(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), pCookie, 0);
    return new CExtPopupMenuWnd;
}

CExtPopupMenuWnd::MENUITEMDATA CExtPopupMenuWnd::NewItem(HWND hWndSpecCmdReceiver, LPCTSTR strText,
                                                         const CExtCmdIcon* pIcon)
{
    MENUITEMDATA item;
    item.m_pOwnerMenu = this;
    item.m_hWndCmdReceiver = hWndSpecCmdReceiver != nullptr ? hWndSpecCmdReceiver : m_hWndCmdReceiver;
    if (strText != nullptr)
        item.SetText(strText);
    if (pIcon != nullptr)
        item.m_iconOwn = *pIcon;
    return item;
}

// Hands the child over: once the item is inserted, the menu holding it deletes the child. ID_POPUP
// is the id by which ItemInsert tells a submenu from a command.
void CExtPopupMenuWnd::AdoptChild(MENUITEMDATA& item, CExtPopupMenuWnd* pChild)
{
    pChild->m_bTopLevel = false;
    pChild->m_pParentMenu = this;
    item.m_nCmdID = ID_POPUP;
    item.m_pPopup = pChild;
}

bool CExtPopupMenuWnd::InsertAndSync(int nPos, const MENUITEMDATA& item)
{
    ItemInsertData(nPos, item);
    // A submenu syncs its parent rather than itself. The parent's item for it may have to appear
    // or vanish with the change, as an item whose submenu has nothing to show is hidden, and the
    // parent's pass syncs the submenu on the way.
    if (m_bTopLevel)
        SyncItems();
    else if (m_pParentMenu != nullptr)
        m_pParentMenu->SyncItems();
    return true;
}

bool CExtPopupMenuWnd::ItemInsert(UINT nCmdID, int nPos, LPCTSTR strText, const CExtCmdIcon* pIcon,
                                  HWND hWndSpecCmdReceiver)
{
    if (nPos > ItemGetCount())
        return false;
    // The id selects the kind of item: ID_POPUP makes an empty submenu, 0 a separator and other
    // values a command. Text and icon arguments count for submenus alone, since a command takes
    // its texts from the command manager. A negative position appends.
    const bool bPopup = nCmdID == ID_POPUP;
    MENUITEMDATA item = NewItem(hWndSpecCmdReceiver, bPopup ? (strText != nullptr ? strText : "") : nullptr,
                                bPopup ? pIcon : nullptr);
    if (bPopup) {
        CExtPopupMenuWnd* pChild = InstantiateChild(this);
        if (pChild == nullptr)
            return false;
        AdoptChild(item, pChild);
        pChild->m_hWndCmdReceiver = item.m_hWndCmdReceiver;
    } else if (nCmdID != 0) {
        // The command must already be registered in the receiver's profile, otherwise the
        // insertion is refused. InsertRecentFiles and UpdateMdiWindowsMenu therefore create the
        // command first. The position stored below is renumbered by SyncItems.
        if (g_CmdManager.GetCmdManager() == nullptr || item.m_hWndCmdReceiver == nullptr)
            return false;
        LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(item.m_hWndCmdReceiver);
        CExtCmdItem* pCmd = strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, nCmdID) : nullptr;
        if (pCmd == nullptr || static_cast<int>(pCmd->m_nCmdID) <= 0)
            return false;
        item.m_nCmdID = nCmdID;
        item.m_nItemIndex = nPos >= 0 ? nPos : ItemGetCount();
        item.m_sText = pCmd->m_sMenuText;
        item.m_sAccelText = pCmd->m_sAccelText;
        item.UpdateMnemonic();
    }
    return InsertAndSync(nPos, item);
}

bool CExtPopupMenuWnd::ItemInsertSpecial(UINT nCmdID, int nPos, LPCTSTR strText, LPCTSTR strAccelText,
                                         const CExtCmdIcon* pIcon, int nKind, HWND hWndSpecCmdReceiver)
{
    if (nPos > ItemGetCount())
        return false;
    MENUITEMDATA item = NewItem(hWndSpecCmdReceiver, strText != nullptr ? strText : "", pIcon);
    item.m_nCmdID = nCmdID;
    // The item keeps its own text and state and needs no registered command; the flag keeps
    // command updates away from it.
    item.m_bNoCmdManager = true;
    item.m_bDisplayed = true;
    // An explicit accelerator text replaces the one SetText may have found after a tab in strText.
    if (strAccelText != nullptr)
        item.m_sAccelText = strAccelText;
    // Kind 1 is checked, 2 is indeterminate and checked as well, 3 is a radio mark, and other
    // values leave the item unmarked.
    item.m_bChecked = nKind == 1 || nKind == 2;
    item.m_bIndeterminate = nKind == 2;
    item.m_bRadio = nKind == 3;
    return InsertAndSync(nPos, item);
}

bool CExtPopupMenuWnd::ItemInsertPopup(CExtPopupMenuWnd* pChild, int nPos, LPCTSTR strText,
                                       const CExtCmdIcon* pIcon)
{
    // Ownership of the child passes to this menu on success. When false is returned, the child
    // still belongs to the caller.
    if (pChild == nullptr || nPos > ItemGetCount())
        return false;
    MENUITEMDATA item = NewItem(nullptr, strText != nullptr ? strText : "", pIcon);
    AdoptChild(item, pChild);
    item.m_bDisplayed = true;
    if (pChild->m_hWndCmdReceiver == nullptr)
        pChild->m_hWndCmdReceiver = m_hWndCmdReceiver;
    return InsertAndSync(nPos, item);
}

int CExtPopupMenuWnd::ItemFindByMnemonic(char cMnemonic, int nStart, bool bWrap, bool bOnlyDisplayed) const
{
    const char c = UpperChar(cMnemonic);
    const int n = ItemGetCount();
    // Items without a mnemonic hold 0, so a search for 0 would match them and has to end here.
    if (c == 0 || n == 0)
        return -1;
    // The start item itself never matches; disabled commands and unselectable popup items
    // neither.
    auto matches = [&](int i) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        return i != nStart && !item.IsSeparator() && item.m_cMnemonic == c && (!bOnlyDisplayed || item.IsDisplayed())
            && item.IsEnabled();
    };
    // Looks behind the start first and wraps to the front if asked. With five items and a start of
    // 2 the order is 3, 4, 0, 1. A start of -1 covers the whole menu in the first loop.
    for (int i = std::max(0, nStart + 1); i < n; ++i)
        if (matches(i))
            return i;
    if (bWrap)
        for (int i = 0; i < nStart && i < n; ++i)
            if (matches(i))
                return i;
    return -1;
}

int CExtPopupMenuWnd::ItemFindByText(LPCTSTR strText, int nStart) const
{
    if (strText == nullptr || *strText == '\0')
        return -1;
    const int n = ItemGetCount();
    // The comparison is exact and includes ampersands, so "Open" does not find "&Open". The search
    // wraps to the front and skips the start item itself.
    for (int i = std::max(0, nStart + 1); i < n; ++i)
        if (!m_arrItems[static_cast<size_t>(i)].IsSeparator()
            && m_arrItems[static_cast<size_t>(i)].m_sText == strText)
            return i;
    for (int i = 0; i < nStart && i < n; ++i)
        if (!m_arrItems[static_cast<size_t>(i)].IsSeparator() && m_arrItems[static_cast<size_t>(i)].m_sText == strText)
            return i;
    return -1;
}

bool CExtPopupMenuWnd::IsAllItemsHidden() const
{
    // Used by the parent's SyncItems to decide whether a submenu is worth showing. A command with
    // a click callback counts as visible even while it is not displayed, and a menu without items
    // counts as hidden.
    for (const MENUITEMDATA& item : m_arrItems) {
        if (item.IsDisplayed())
            return false;
        if (!item.IsSeparator() && !item.IsPopup() && item.m_pCbClick != nullptr)
            return false;
    }
    return true;
}

// ---- which items show ------------------------------------------------------------------------

void CExtPopupMenuWnd::SyncItems()
{
    if (IsRowLayout()) {
        SyncItemsRowLayout();
        return;
    }
    const bool bShowAll = m_bExpanded || (m_dwTrackFlags & 0x100) != 0 || !g_bHideRarelyUsedItems;
    const bool bCustomize = IsCustomizeMode();
    m_bHasHiddenItems = false;
    // Index of a displayed separator that has no displayed item after it yet. Take separator, A,
    // separator, separator, hidden B: the first is hidden because nothing precedes it, the second
    // shows and becomes pending, the third is hidden as a duplicate, and after the loop the
    // pending one is hidden too, leaving just A.
    int nPendingSeparator = -1;
    bool bAnyDisplayed = false;
    for (int i = 0; i < ItemGetCount(); ++i) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        item.m_nItemIndex = i;
        if (item.IsSeparator()) {
            if (nPendingSeparator < 0 && bAnyDisplayed) {
                item.m_bDisplayed = true;
                nPendingSeparator = i;
            } else {
                item.m_bDisplayed = false;
            }
        } else if (bShowAll) {
            item.m_bDisplayed = true;
            if (item.m_pPopup != nullptr) {
                // The expanded state is handed down, so the submenus show their rarely used items
                // as well. It is not taken back here.
                item.m_pPopup->m_bExpanded = true;
                item.m_pPopup->SyncItems();
            }
        } else if (item.IsPopup()) {
            // The submenu is synced first because the test below reads the display state of its
            // items.
            if (item.m_pPopup != nullptr)
                item.m_pPopup->SyncItems();
            if (item.m_bNoCmdManager)
                item.m_bDisplayed = true;
            else
                item.m_bDisplayed = item.m_pPopup == nullptr || !item.m_pPopup->IsAllItemsHidden();
        } else {
            // Items with a click callback show regardless of use, and customizing has to show the
            // rarely used commands too.
            if (item.m_pCbClick != nullptr || bCustomize)
                item.m_bDisplayed = true;
            else
                item.m_bDisplayed = !item.IsRarelyUsedCmd();
        }
        if (!item.IsSeparator() && item.IsDisplayed()) {
            nPendingSeparator = -1;
            bAnyDisplayed = true;
        }
        if (!item.IsDisplayed())
            m_bHasHiddenItems = true;
    }
    if (nPendingSeparator >= 0)
        m_arrItems[static_cast<size_t>(nPendingSeparator)].m_bDisplayed = false;

    // Sizes: a common icon area and the content extent.
    int nIconArea = 22;
    // The widest icon area sets the common column, with 22 as the least. Hidden items count, so
    // the column does not shift when the menu expands.
    for (const MENUITEMDATA& item : m_arrItems)
        if (!item.m_bRowCell)
            nIconArea = std::max(nIconArea, item.m_nIconAreaWidth);
    m_nIconAreaCommon = nIconArea;
    m_nContentWidth = 0;
    m_nContentHeight = 0;
    for (MENUITEMDATA& item : m_arrItems) {
        // The measured width includes the icon area, so it grows by the same amount: with an area
        // of 22, a width of 100 and a common area of 30, the item ends up at 108. Storing the new
        // area keeps a second pass from adding the difference again.
        if (!item.m_bRowCell && item.m_nIconAreaWidth < nIconArea) {
            if (!item.IsSeparator())
                item.m_nMeasuredWidth += nIconArea - item.m_nIconAreaWidth;
            item.m_nIconAreaWidth = nIconArea;
        }
        ::SetRectEmpty(&item.m_rcCachedInner);
        ::SetRectEmpty(&item.m_rcCachedOuter);
        if (!item.IsDisplayed())
            continue;
        // Heights add up and widths take the maximum, over displayed items with their indents. The
        // width then gets a floor of 80.
        m_nContentHeight += item.m_nMeasuredHeight + item.IndentTop() + item.IndentBottom();
        m_nContentWidth = std::max(m_nContentWidth, item.m_nMeasuredWidth + item.IndentLeft() + item.IndentRight());
    }
    m_nContentWidth = std::max(m_nContentWidth, 80);
    // A resizable level that is on the screen keeps the width the user gave it.
    if (m_hWnd != nullptr && IsResizable() && !::IsRectEmpty(&m_rcContent)) {
        RECT M;
        AdjustClientForBorders(M);
        // Takes the borders and the left area off the present width. A level 300 wide with borders
        // of 3 on both sides and a left area of 20 keeps 274 for the items.
        m_nContentWidth = std::max(0, static_cast<int>((m_rcContent.right - m_rcContent.left) - M.left - M.right
                                                       - m_nLeftAreaWidth));
    }
}

// ---- command UI ------------------------------------------------------------------------------

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::Enable(BOOL bOn)
{
    // MFC's DoUpdate disables a command without a handler as long as this flag is unset, so it is
    // set before the early returns for separators and submenus.
    m_bEnableChanged = TRUE;
    m_bHandled = true;
    if (m_pItem == nullptr || m_pItem->IsSeparator())
        return;
    if (m_pItem->IsPopup())
        return;
    // A forced item stays enabled even when the update handler asks for it to be disabled.
    m_pItem->m_bEnabled = bOn != FALSE || m_pItem->m_bForceEnabled;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetCheck(int nCheck)
{
    if (m_pItem == nullptr || m_pItem->IsPopup())
        return;
    // 0 clears both marks, 1 checks the item, and 2 makes it indeterminate while still checked, as
    // kind 2 of ItemInsertSpecial does.
    m_pItem->m_bIndeterminate = nCheck > 1;
    m_pItem->m_bChecked = nCheck != 0;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetRadio(BOOL bOn)
{
    if (m_pItem == nullptr || m_pItem->IsPopup())
        return;
    m_pItem->m_bRadio = bOn != FALSE;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pItem == nullptr || m_pItem->IsPopup() || lpszText == nullptr)
        return;
    // A tab in the handler's text is not split off; the accelerator text comes from the command
    // item in UpdateCmdUI.
    m_pItem->SetTextPlain(lpszText);
    if (m_pPopup != nullptr)
        m_pPopup->MeasureItem(*m_pItem);
}

void CExtPopupMenuWnd::UpdateCmdUI()
{
    if (IsHelpMode())
        return;
    // The flag on a top-level menu leaves its submenus alone as well, because they are updated by
    // recursion from here.
    if (m_bTopLevel && (m_dwTrackFlags & 0x400) != 0)
        return;
    CExtPopupMenuCmdUI ui;
    ui.m_hWndCmdReceiver = m_hWndCmdReceiver;
    ui.m_pPopup = this;
    ui.m_nIndexMax = static_cast<UINT>(ItemGetCount());
    bool bAnyClick = false;
    for (int i = 0; i < ItemGetCount(); ++i) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nID = ItemGetCmdID(i);
        ui.m_pItem = &item;
        ui.m_bHandled = false;
        // Items outside the command manager keep their state, but a submenu below one of them may
        // hold ordinary commands and is still visited.
        if (item.IsSeparator() || item.m_bNoCmdManager) {
            if (item.m_pPopup != nullptr)
                item.m_pPopup->UpdateCmdUI();
            continue;
        }
        if (!item.IsPopup() && !item.IsSystemCommand()) {
            if (CExtCmdItem* pCmd = item.GetCmd()) {
                const int nOldArea = item.m_nIconAreaWidth;
                item.m_sAccelText = pCmd->m_sAccelText;
                item.UpdateMnemonic();
                MeasureItem(item);
                // The new measurement may report a narrower icon area. Keeping the wider value
                // holds the item in line with the common column set by SyncItems.
                item.m_nIconAreaWidth = std::max(item.m_nIconAreaWidth, nOldArea);
            }
        }
        if (item.IsPopup()) {
            if (item.m_pPopup != nullptr)
                item.m_pPopup->UpdateCmdUI();
            continue;
        }
        if (item.m_pCbClick != nullptr) {
            bAnyClick = true;
            continue;
        }
        // These items get their state elsewhere: system commands in UpdateSystemCommandItems and
        // the window list when it is built. Routing them would gray them out if no handler is
        // found.
        if (item.IsSystemCommand() || (item.m_nCmdID >= 0xFF00 && item.m_nCmdID <= 0xFF09))
            continue;
        CWnd* pTarget = CWnd::FromHandlePermanent(item.m_hWndCmdReceiver);
        if (pTarget == nullptr)
            continue;
        // TRUE disables a command for which the target chain has no handler. Receivers without a
        // permanent CWnd are skipped above, and their items keep the state they had.
        ui.DoUpdate(pTarget, TRUE);
        if (IsCustomizeMode())
            item.m_bForceEnabled = true;
    }
    if (bAnyClick)
        SyncItems();
}

// The enabled state of the system commands from the receiver window's show state and
// styles, their texts from the window's own system menu.
void CExtPopupMenuWnd::UpdateSystemCommandItems()
{
    if (IsCustomizeMode())
        return;
    for (MENUITEMDATA& item : m_arrItems) {
        if (item.IsSeparator() || item.IsPopup() || !item.IsSystemCommand())
            continue;
        // The item's own receiver comes before that of the menu. Without a living window the item
        // stays as it is.
        HWND hWnd = item.m_hWndCmdReceiver != nullptr ? item.m_hWndCmdReceiver : m_hWndCmdReceiver;
        if (hWnd == nullptr || !::IsWindow(hWnd))
            continue;
        WINDOWPLACEMENT wp = {};
        // The length has to be set before the call. If the call fails, the show state stays 0 and
        // the window is taken as neither minimized nor maximized.
        wp.length = sizeof(wp);
        ::GetWindowPlacement(hWnd, &wp);
        const UINT nShow = wp.showCmd;
        const bool bMin = nShow == SW_SHOWMINIMIZED, bMax = nShow == SW_SHOWMAXIMIZED;
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
        HMENU hSys = ::GetSystemMenu(hWnd, FALSE);
        bool bEnabled = item.m_bEnabled;
        bool bKnown = true;
        // For a maximized window with both boxes, size, move and maximize are disabled while
        // minimize and restore are enabled. Locking the window size disables size, move and
        // maximize in a normal window too.
        switch (item.m_nCmdID) {
        case SC_SIZE:
        case SC_MOVE:
            bEnabled = !bMin && !bMax && !g_bLockWindowSizing;
            break;
        case SC_MINIMIZE:
            bEnabled = (dwStyle & WS_MINIMIZEBOX) != 0 && !bMin;
            break;
        case SC_MAXIMIZE:
            bEnabled = (dwStyle & WS_MAXIMIZEBOX) != 0 && !bMax && !g_bLockWindowSizing;
            break;
        case SC_CLOSE: {
            MENUITEMINFOA mii = {};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_STATE;
            // Close follows the window's own system menu, looked up by command id, and is enabled
            // if the menu or the entry is missing.
            if (hSys != nullptr && ::GetMenuItemInfoA(hSys, SC_CLOSE, FALSE, &mii))
                bEnabled = (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
            else
                bEnabled = true;
            break;
        }
        case SC_RESTORE:
            bEnabled = (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 && (bMin || bMax);
            break;
        case SC_CONTEXTHELP:
            bEnabled = (dwExStyle & WS_EX_CONTEXTHELP) != 0;
            break;
        default:
            bKnown = false;
            break;
        }
        CExtCmdItem* pCmd = nullptr;
        if (g_CmdManager.GetCmdManager() != nullptr) {
            if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWnd)) {
                pCmd = g_CmdManager->FindCommand(strProfile, item.m_nCmdID);
                if (pCmd == nullptr)
                    pCmd = g_CmdManager->NewCommand(strProfile, item.m_nCmdID);
            }
        }
        // Ids outside the switch keep their state; their texts are still refreshed below. Known
        // ones pass the state on to the command item, so both agree.
        if (bKnown) {
            item.m_bEnabled = bEnabled;
            if (pCmd != nullptr)
                pCmd->StateEnable(bEnabled);
        }
        if (hSys == nullptr)
            continue;
        char szText[1025] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STRING | MIIM_STATE;
        mii.dwTypeData = szText;
        mii.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hSys, item.m_nCmdID, FALSE, &mii))
            continue;
        CString strText = szText;
        strText.Remove('\n');
        strText.Remove('\r');
        strText.Trim();
        if (!strText.IsEmpty()) {
            CString strAccel;
            // "&Close\tAlt+F4" is split into "&Close" and "Alt+F4". An MDI child closes with
            // Ctrl+F4 by convention, so that text replaces whatever its system menu gives.
            const int nTab = strText.ReverseFind('\t');
            if (nTab >= 0) {
                strAccel = strText.Mid(nTab + 1);
                strText = strText.Left(nTab);
            }
            if (item.m_nCmdID == SC_CLOSE) {
                CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
                if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
                    strAccel = "Ctrl+F4";
            }
            item.m_sText = strText;
            item.m_sAccelText = strAccel;
            item.UpdateMnemonic();
            if (pCmd != nullptr) {
                pCmd->m_sMenuText = strText;
                pCmd->m_sAccelText = strAccel;
            }
            MeasureItem(item);
        }
        if ((mii.fState & MFS_DEFAULT) != 0)
            item.m_bDefault = true;
    }
}

// ---- same active window chain ----------------------------------------------------------------

bool IsSameActiveWindowChain(HWND a, HWND b, bool bCheckEnabled, bool bCheckVisible,
                             bool bFailWhileMenuOpen)
{
    // The first argument stands for a window inside the chain and the second for the one it is
    // compared with. Null or destroyed handles give false, and the optional checks apply to both
    // windows.
    if (bFailWhileMenuOpen && IsPopupMenuActive())
        return false;
    if (a == nullptr || b == nullptr || !::IsWindow(a) || !::IsWindow(b))
        return false;
    if (bCheckEnabled && (!::IsWindowEnabled(a) || !::IsWindowEnabled(b)))
        return false;
    if (bCheckVisible && ((::GetWindowLongA(a, GWL_STYLE) & WS_VISIBLE) == 0
                          || (::GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE) == 0))
        return false;
    // Windows that are neither popups nor visible are passed over as links but do not end the
    // walk.
    auto telling = [](HWND h) { return (::GetWindowLongA(h, GWL_STYLE) & (WS_POPUP | WS_VISIBLE)) != 0; };
    // The walk starts at the parent of a, not at a itself, and looks for the ancestor in b and the
    // chain above it. A control in a visible frame matches the frame as b; with the arguments
    // swapped, a frame without parent or owner has nothing to walk and the result is false.
    for (HWND A = ::GetParent(a); A != nullptr; A = ::GetParent(A)) {
        if (!telling(A))
            continue;
        if (A == b)
            return true;
        for (HWND B = b; B != nullptr; B = ::GetParent(B))
            if (telling(B) && B == A)
                return true;
    }
    return false;
}
