/*
 * Shows a window's menu as a row of tool bar buttons and keeps that row in step with the frame,
 * the MDI client and the active MDI child. On creation the bar takes the menu off the frame and
 * hooks these windows; DispatchHookedMessage then sorts their messages by the window they came
 * from. Changes of menu or active child are not acted on at once: a flag is set and a timer
 * message posted, and OnTimerBar later rebuilds the buttons or moves the child hook. A menu set
 * for the MDI document takes precedence over the frame's own menu.
 */
#include "CExtMenuControlBar.h"

#include "CExtBarContentExpandButton.h"
#include "CExtBarMdiDocButton.h"
#include "CExtBarMdiRightButton.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtCustomizeCmdKeyTip.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <framework/frame.h>

#include <cctype>

IMPLEMENT_DYNCREATE(CExtMenuControlBar, CExtToolControlBar)

UINT CExtMenuControlBar::g_nMsgPrepareSystemMenu = 0;
bool CExtMenuControlBar::g_bOtherKeyPressed = false;
bool CExtMenuControlBar::g_bAltKeypadEntry = false;

static CExtRegisteredMessage s_msgMenuControlBar0 FW_REGISTRATION_ATTR(CExtMenuControlBar::g_nMsgPrepareSystemMenu, "CExtMenuControlBar::g_nMsgPrepareSystemMenu");

namespace {

bool MenuBarIsLiveWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// The text of a menu item without "&" characters, trimmed.
CString PlainMenuText(CString sText)
{
    // The shortcut part after the tab goes first, then the "&" characters: "&Window\tF6" becomes
    // "Window".
    int nTab = sText.Find('\t');
    if (nTab >= 0)
        sText = sText.Left(nTab);
    while (sText.Find('&') >= 0)
        sText.Remove('&');
    sText.Trim();
    return sText;
}

} // namespace

CExtMenuControlBar::CExtMenuControlBar()
    : CExtHookSink(true)
{
    // Keyboard mode shows the key tips of the buttons that have one.
    m_nToolBarFlags |= 0x20;
}

CExtMenuControlBar::~CExtMenuControlBar()
{
    // Hooks come off first, so no message of a hooked window reaches the bar while its buttons and
    // menus are taken apart.
    RemoveAllWindowHooks();
    RemoveAllButtons();
    FreeFrameMenu();
    // The MDI menu belongs to the document template that set it.
    m_menuMdi.Detach();
}

void CExtMenuControlBar::FreeFrameMenu()
{
    // A menu taken from the frame stays the frame's when it is the frame's default menu
    // (the frame frees that one itself).
    if (m_bFrameMenuBorrowed)
        m_menuFrame.Detach();
    else if (m_menuFrame.GetSafeHmenu() != nullptr)
        m_menuFrame.DestroyMenu();
    // Whatever menu is stored next counts as owned and will be destroyed, unless OnCreateBar marks
    // it as borrowed again.
    m_bFrameMenuBorrowed = false;
}

// ---- simple state ----------------------------------------------------------------------------

void CExtMenuControlBar::SetKeyboardMode(bool bOn)
{
    m_nModeFlags = bOn ? BYTE(m_nModeFlags | 0x01) : BYTE(m_nModeFlags & ~0x01);
}

void CExtMenuControlBar::ShowKeyTips()
{
    CExtToolControlBar::ShowKeyTips(nullptr);
}

void CExtMenuControlBar::HideKeyTips()
{
    CExtToolControlBar::HideKeyTips();
}

void CExtMenuControlBar::SyncCustomizeNode()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = pSite != nullptr ? pSite->GetMenuNode() : nullptr;
    // A missing site or node leaves the current node in place, so one set through SetCustomizeNode
    // survives a rebuild.
    if (pNode != nullptr && pNode != m_pCustomizeNode)
        m_pCustomizeNode = pNode;
}

CExtCustomizeCmdTreeNode* CExtMenuControlBar::DetachCustomizeNode()
{
    // The node is handed out, not deleted; the bar builds from the menu again unless the customize
    // site supplies a node at the next rebuild.
    CExtCustomizeCmdTreeNode* pNode = m_pCustomizeNode;
    m_pCustomizeNode = nullptr;
    return pNode;
}

CExtCustomizeCmdTreeNode* CExtMenuControlBar::SetCustomizeNode(CExtCustomizeCmdTreeNode* pNode)
{
    // The previous node is returned undeleted, and the buttons do not change until the next
    // UpdateMenuBar.
    CExtCustomizeCmdTreeNode* pOld = m_pCustomizeNode;
    m_pCustomizeNode = pNode;
    return pOld;
}

void CExtMenuControlBar::SetWindowMenuTitle(LPCTSTR strTitle)
{
    // Kept in the form PlainMenuText produces, so UpdateMenuBar can compare the two directly:
    // "&Window" is stored as "Window". Null becomes an empty title, which switches the comparison
    // off.
    CString sTitle = strTitle != nullptr ? strTitle : "";
    sTitle.Trim();
    while (sTitle.Find('&') >= 0)
        sTitle.Remove('&');
    m_sWindowMenuTitle = sTitle;
}

CWnd* CExtMenuControlBar::GetMenuOwnerWindow() const
{
    if (m_bOutsideFrame || m_pDockSite == nullptr)
        return GetParent();
    return GetDockingFrame();
}

CMenu* CExtMenuControlBar::GetCurrentMenu()
{
    if (m_menuMdi.GetSafeHmenu() != nullptr)
        return &m_menuMdi;
    if (m_menuFrame.GetSafeHmenu() != nullptr)
        return &m_menuFrame;
    return nullptr;
}

CExtBarMdiDocButton* CExtMenuControlBar::GetMdiDocButton() const
{
    CExtBarButton* pButton = GetButton(0);
    // A right-hand MDI group standing at index 0 does not count as the document button.
    if (pButton == nullptr || pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtBarMdiDocButton, pButton);
}

CExtBarMdiRightButton* CExtMenuControlBar::GetMdiRightButton() const
{
    int nIndex = GetButtonsCount() - 1;
    // The expand button comes last when there is one, so the group is looked for just before it:
    // with 8 buttons including the expand button, index 6 is tested, otherwise index 7.
    if (nIndex >= 0 && IsContentExpandButton(nIndex))
        --nIndex;
    return DYNAMIC_DOWNCAST(CExtBarMdiRightButton, GetButton(nIndex));
}

// ---- tool-bar overrides ----------------------------------------------------------------------

CExtBarContentExpandButton* CExtMenuControlBar::CreateContentExpandButton()
{
    // The same option bit selects the multi-row layout in IsMultiRowLayout, so a bar with that
    // option gets no expand button.
    if ((m_nOptions & 0x04) != 0)
        return nullptr;
    return CExtToolControlBar::CreateContentExpandButton();
}

CSize CExtMenuControlBar::GetButtonDefaultSize() const
{
    return IsDockedHorizontally() ? CSize(22, 19) : CSize(19, 22);
}

bool CExtMenuControlBar::IsMultiRowLayout() const
{
    if (m_bOutsideFrame || m_pDockSite == nullptr || IsFloating())
        return false;
    // Customize mode forces several rows on a docked bar whatever the option bit says; floating
    // bars and bars without a dock site were ruled out above.
    if (IsCustomizeMode())
        return true;
    return (m_nOptions & 0x04) != 0;
}

bool CExtMenuControlBar::IsMdiGroupRightAligned() const
{
    return g_ResourceManager->QueryLayoutDirection() == 1;
}

bool CExtMenuControlBar::IsRightToLeft() const
{
    return g_ResourceManager->QueryLayoutDirection() == 1;
}

void CExtMenuControlBar::RecalcLayoutAndRedraw()
{
    CExtToolControlBar::RecalcLayoutAndRedraw();
    if (m_hWnd == nullptr || m_pDockSite == nullptr || IsFloating())
        return;
    // A docked bar that has buttons but is hidden gets shown here. RehookActiveChild ends in this
    // method too, so a mere change of the active child can bring the bar back.
    if ((GetStyle() & WS_VISIBLE) == 0 && GetButtonsCount() > 0 && m_pDockBar != nullptr)
        m_pDockSite->ShowControlBar(this, TRUE, FALSE);
}

void CExtMenuControlBar::DoRecalcLayout()
{
    // The base class places the buttons one after another; the rest only moves the MDI group to
    // the far end, so it must run after the base layout.
    CExtToolControlBar::DoRecalcLayout();
    if (m_hWnd == nullptr || IsFloating())
        return;
    const int nCount = GetButtonsCount();
    if (nCount < 2)
        return;
    CExtBarMdiRightButton* pGroup = GetMdiRightButton();
    if (pGroup == nullptr || !pGroup->IsVisible() || (pGroup->GetStyle() & TBBS_HIDDEN) != 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rc = pGroup->GetRect();
    // The group is shifted, not resized, and ends one pixel before the client edge. With a client
    // right edge of 800 and a group ending at 650, the shift is 800 - 1 - 650 = 149 and the group
    // ends at 799. A vertical bar does the same with the bottom edges.
    const bool bHorz = GetLayoutType() != 1;
    if (bHorz)
        rc.OffsetRect(rcClient.right - 1 - rc.right, 0);
    else
        rc.OffsetRect(0, rcClient.bottom - 1 - rc.bottom);
    pGroup->SetRect(rc);
    if (m_pChevronButton != nullptr && m_pChevronButton->IsVisible()) {
        CRect rcChevron = m_pChevronButton->GetRect();
        if (bHorz)
            rcChevron.OffsetRect(rc.right - rcChevron.left, 0);
        else
            rcChevron.OffsetRect(0, rc.bottom - rcChevron.top);
        m_pChevronButton->SetRect(rcChevron);
    }
}

BOOL CExtMenuControlBar::PreTranslateMessage(MSG* pMsg)
{
    // A bar without a dock site tries the message as a menu key before the base class sees it; a
    // bar in a frame skips this step.
    if (pMsg != nullptr && m_bOutsideFrame && TranslateMenuMessage(pMsg))
        return TRUE;
    return CExtToolControlBar::PreTranslateMessage(pMsg);
}

// ---- loading and rebuilding ------------------------------------------------------------------

bool CExtMenuControlBar::LoadMenuBar(UINT nMenuID)
{
    // Both old menus are let go before anything can fail, so a false return does not bring them
    // back. The MDI menu is only detached, because the bar does not own it.
    FreeFrameMenu();
    m_menuMdi.Detach();
    // A bar without a dock site may load its menu before its window exists. The import below is
    // then skipped, since the command profile is looked up by window.
    if (m_pDockSite != nullptr && m_hWnd == nullptr)
        return false;
    if (!g_ResourceManager->LoadMenuById(m_menuFrame, nMenuID))
        return false;
    if (m_hWnd != nullptr) {
        LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd);
        if (strProfile == nullptr
            || !g_CmdManager->ImportMenu(strProfile, m_menuFrame.GetSafeHmenu(), false, true, true))
            return false;
    }
    return UpdateMenuBar(true);
}

bool CExtMenuControlBar::UpdateMenuBar(bool bRelayout)
{
    // The buttons go before the commands they refer to are removed from the profile below.
    SetButtonsFromIds(nullptr, 0);
    LPCTSTR strProfile = m_hWnd != nullptr ? g_CmdManager->ProfileNameForWindow(m_hWnd) : nullptr;
    CString sProfile = strProfile != nullptr ? strProfile : "";
    // Commands made by an earlier run of this method carry state flag 0x40. Without this step each
    // rebuild would leave another set of them in the profile.
    if (!sProfile.IsEmpty())
        g_CmdManager->RemoveCommandsByMask(sProfile, 0x40);
    SyncCustomizeNode();
    CMenu* pMenu = GetCurrentMenu();
    // A customize node supplies all the menu buttons when there is one; the real menu is then not
    // read at all.
    if (m_pCustomizeNode != nullptr) {
        if (!SetButtonsFromNode(m_pCustomizeNode))
            return false;
    } else if (pMenu != nullptr) {
        HMENU hMenu = pMenu->GetSafeHmenu();
        const int nCount = ::GetMenuItemCount(hMenu);
        const bool bRtl = IsRightToLeft();
        for (int i = 0; i < nCount; ++i) {
            char szText[1025] = {};
            MENUITEMINFOA mii = {};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
            mii.dwTypeData = szText;
            mii.cch = 1024;
            if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
                return false;
            // Inserting at index 0 reverses the order for right-to-left layouts: File, Edit, View
            // ends up as View, Edit, File from index 0 on.
            const int nInsertAt = bRtl ? 0 : GetButtonsCount();
            // An item with neither an id nor a submenu is treated as a separator even without the
            // separator type, and goes in with command id 0.
            const bool bSeparator = (mii.fType & MFT_SEPARATOR) != 0
                || (mii.wID == 0 && mii.hSubMenu == nullptr);
            if (bSeparator) {
                if (!InsertButton(nInsertAt, 0, false))
                    return false;
                continue;
            }
            UINT nCmdID = mii.wID;
            CExtCmdItem* pCmd = nullptr;
            bool bNew = false;
            // A plain item keeps its own id when the profile knows the command. If it does not and
            // option 0x01 is set, a new command is made and the button carries that command's id
            // instead.
            if (mii.hSubMenu == nullptr) {
                pCmd = !sProfile.IsEmpty() ? g_CmdManager->FindCommand(sProfile, nCmdID) : nullptr;
                if (pCmd == nullptr && (m_nOptions & 0x01) != 0 && !sProfile.IsEmpty()) {
                    pCmd = g_CmdManager->NewCommand(sProfile, 0);
                    if (pCmd != nullptr) {
                        pCmd->m_dwStateFlags |= 0x40 | 0x10;
                        pCmd->m_dwStateFlags &= ~0x01u;
                        nCmdID = pCmd->m_nCmdID;
                        bNew = true;
                    }
                }
            } else if (!sProfile.IsEmpty()) {
                // A submenu item has no command id to rely on, so it gets a new command in each
                // rebuild, flagged 0x40 so that the next rebuild can remove it.
                pCmd = g_CmdManager->NewCommand(sProfile, 0);
                if (pCmd != nullptr) {
                    pCmd->m_dwStateFlags |= 0x40 | 0x10;
                    nCmdID = pCmd->m_nCmdID;
                    bNew = true;
                }
            }
            if (pCmd != nullptr) {
                // Only empty texts are filled in, so texts the profile already holds for a known
                // command are kept.
                if (pCmd->m_sToolbarText.IsEmpty())
                    pCmd->m_sToolbarText = szText;
                if (pCmd->m_sMenuText.IsEmpty())
                    pCmd->m_sMenuText = szText;
            }
            if (!InsertButton(nInsertAt, nCmdID, false))
                return false;
            // The item matching the title from SetWindowMenuTitle receives the list of MDI
            // windows. Only an item given a new command in this run is considered.
            if (bNew && IsMdiMode() && !m_sWindowMenuTitle.IsEmpty()
                && PlainMenuText(szText) == m_sWindowMenuTitle)
                SetButtonMdiWindowList(nInsertAt, true);
            if (mii.hSubMenu != nullptr)
                SetButtonMenu(nInsertAt, mii.hSubMenu, true, false, false);
        }
        EnsureContentExpandButton();
    }
    if (IsMdiMode()) {
        CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
        // During print preview the MDI buttons are left alone and only the hook on the active
        // child is brought up to date.
        if (pFrame != nullptr && IsPrintPreviewActive(pFrame)) {
            RehookActiveChild();
        } else {
            // Changed MDI buttons force the relayout even for a caller that passed false, as
            // OnCreateBar does.
            if (SyncMdiButtons(false))
                bRelayout = true;
            RehookActiveChild();
        }
    }
    if (bRelayout && m_pDockSite != nullptr && m_hWnd != nullptr) {
        CFrameWnd* pParentFrame = GetParentFrame();
        if (pParentFrame != nullptr) {
            pParentFrame->RecalcLayout();
            if (pParentFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
                pParentFrame->SetWindowPos(nullptr, 0, 0, 0, 0, 0x237);
        }
        Invalidate();
        RecalcLayoutAndRedraw();
        UpdateWindow();
    }
    return true;
}

void CExtMenuControlBar::RemoveFrameMenu()
{
    if (m_bOutsideFrame || m_pDockSite == nullptr)
        return;
    CFrameWnd* pFrame = GetDockingFrame();
    // Print preview may show a menu on the frame, and OnMdiClientMessage even puts one there, so
    // it must stay.
    if (pFrame == nullptr || IsPrintPreviewActive(pFrame))
        return;
    HWND hFrame = pFrame->GetSafeHwnd();
    if (hFrame == nullptr || ::GetMenu(hFrame) == nullptr)
        return;
    ::SetMenu(hFrame, nullptr);
    // The menu taken off here is not adopted; the rebuild works from the menus the bar already
    // holds.
    ScheduleRebuild();
}

void CExtMenuControlBar::ScheduleRehook()
{
    // Bit 0x10 marks a request as pending, so several changes in a row lead to one posted message.
    // Posting also delays the work until the current message has been dealt with.
    if ((m_nOptions & 0x10) != 0 || m_hWnd == nullptr)
        return;
    m_nOptions |= 0x10;
    ::PostMessageA(m_hWnd, WM_TIMER, ID_TIMER_REHOOK, 0);
}

void CExtMenuControlBar::ScheduleRebuild()
{
    if ((m_nOptions & 0x20) != 0 || m_hWnd == nullptr)
        return;
    // A pending rehook is dropped because UpdateMenuBar rehooks the active child itself in MDI
    // mode. The rehook message may still be in the queue, but OnTimerBar finds bit 0x10 clear and
    // does nothing.
    m_nOptions = BYTE((m_nOptions | 0x20) & ~0x10);
    ::PostMessageA(m_hWnd, WM_TIMER, ID_TIMER_REBUILD, 0);
}

// ---- creation and hooks ----------------------------------------------------------------------

HWND CExtMenuControlBar::FindMdiClient() const
{
    CWnd* pFrame = GetMenuOwnerWindow();
    HWND hFrame = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    if (hFrame == nullptr)
        return nullptr;
    // Only direct children of the owner window are searched. Matching part of the lower-case class
    // name also finds client windows whose class name merely contains "MDIClient".
    for (HWND hChild = ::GetWindow(hFrame, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[64] = {};
        ::GetClassNameA(hChild, szClass, sizeof(szClass) - 1);
        CString sClass = szClass;
        sClass.MakeLower();
        if (sClass.Find("mdiclient") >= 0)
            return hChild;
    }
    return nullptr;
}

int CExtMenuControlBar::OnCreateBar()
{
    // Without a dock site the parent window plays the frame's part, and m_hWndHooked holds that
    // parent rather than an MDI child. DispatchHookedMessage and RehookActiveChild test
    // m_bOutsideFrame for this reason.
    if (m_pDockSite == nullptr) {
        m_bOutsideFrame = true;
        m_hWndHooked = ::GetParent(m_hWnd);
        if (m_hWndHooked != nullptr && !IsHookedWindow(m_hWndHooked))
            SetupWindowHook(m_hWndHooked);
        return 0;
    }
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return 0;
    HWND hFrame = pFrame->GetSafeHwnd();
    // GetMenu gives no meaningful menu handle for a child window, so only a frame that is not a
    // child has its menu taken.
    if ((::GetWindowLongA(hFrame, GWL_STYLE) & WS_CHILD) == 0) {
        HMENU hMenu = ::GetMenu(hFrame);
        if (hMenu != nullptr) {
            FreeFrameMenu();
            m_menuFrame.Attach(hMenu);
            // Set after FreeFrameMenu, which resets the flag. It records that the frame destroys
            // its default menu itself, so the bar must only detach it. Taking the menu off the
            // frame below does not destroy it, and the handle stays usable.
            m_bFrameMenuBorrowed = pFrame->m_hMenuDefault == hMenu;
            UpdateMenuBar(false);
            ::SetMenu(hFrame, nullptr);
        }
    }
    HWND hTop = ::GetAncestor(hFrame, GA_ROOT);
    // For a frame nested in another window the root window is hooked as well; its messages go to
    // OnFrameMessage just like the frame's.
    if (hTop != nullptr && hTop != hFrame && !IsHookedWindow(hTop) && !SetupWindowHook(hTop))
        return 0;
    if (!IsHookedWindow(hFrame) && !SetupWindowHook(hFrame))
        return 0;
    if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) || IsMdiMode()) {
        m_nOptions |= 0x02;
        // The client window may not exist yet while the bar is being created. In that case a 10 ms
        // timer lets OnTimerBar look for it once more.
        HWND hClient = FindMdiClient();
        if (hClient != nullptr)
            HookMdiClient(hClient);
        else
            ::SetTimer(m_hWnd, ID_TIMER_FIND_MDI_CLIENT, 10, nullptr);
    }
    return 0;
}

void CExtMenuControlBar::PreSubclassWindow()
{
    CExtToolControlBar::PreSubclassWindow();
    m_nState &= BYTE(~0x04);
    // Covers a bar already marked as outside a frame when its window is attached. The null test
    // and IsHookedWindow keep the parent from being hooked twice.
    if (m_bOutsideFrame && m_hWndHooked == nullptr) {
        m_hWndHooked = ::GetParent(m_hWnd);
        if (m_hWndHooked != nullptr && !IsHookedWindow(m_hWndHooked))
            SetupWindowHook(m_hWndHooked);
    }
}

bool CExtMenuControlBar::HookMdiClient(HWND hWndMdiClient)
{
    if (!MenuBarIsLiveWindow(hWndMdiClient))
        return false;
    if (!IsHookedWindow(hWndMdiClient) && !SetupWindowHook(hWndMdiClient))
        return false;
    // Stored before the calls below, because DispatchHookedMessage recognises the client by this
    // handle and GetActiveMdiChild can fall back on it.
    m_hWndMdiClient = hWndMdiClient;
    ::SetWindowPos(hWndMdiClient, nullptr, 0, 0, 0, 0, 0x337);
    RehookActiveChild();
    return true;
}

HWND CExtMenuControlBar::GetActiveMdiChild(bool* pbMaximized)
{
    if (pbMaximized != nullptr)
        *pbMaximized = false;
    if (!IsMdiMode())
        return nullptr;
    CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
    HWND hClient = nullptr;
    CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame);
    if (pMdiFrame != nullptr)
        hClient = pMdiFrame->m_hWndMDIClient;
    // The frame object's own client handle is preferred; the stored handle and then a search serve
    // frames that are not MDI frame objects or have no client yet.
    if (hClient == nullptr)
        hClient = m_hWndMdiClient != nullptr ? m_hWndMdiClient : FindMdiClient();
    if (!MenuBarIsLiveWindow(hClient))
        return nullptr;
    BOOL bMax = FALSE;
    HWND hChild = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0,
                                                        reinterpret_cast<LPARAM>(&bMax)));
    if (!MenuBarIsLiveWindow(hChild))
        return nullptr;
    CWnd* pChild = CWnd::FromHandlePermanent(hChild);
    // The client can name a hidden child as active. Such a child counts as none when it is marked
    // pseudo-inactive or has no permanent window object.
    const bool bVisible = (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0;
    if (CMDIChildWnd* pMdiChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pChild)) {
        if (!bVisible && pMdiChild->m_bPseudoInactive)
            return nullptr;
    } else if (pChild == nullptr && !bVisible) {
        return nullptr;
    }
    // When the client reports a visible child as not maximized, the child's own style gets the
    // last word.
    if (pMdiFrame != nullptr && bVisible && !bMax)
        bMax = (::GetWindowLongA(hChild, GWL_STYLE) & WS_MAXIMIZE) != 0;
    if (pbMaximized != nullptr)
        *pbMaximized = bMax != FALSE;
    return hChild;
}

void CExtMenuControlBar::RehookActiveChild()
{
    // While a bar is being dragged the hooks stay as they are, and no relayout is started either.
    if (m_bOutsideFrame || m_pDockSite == nullptr || GetDraggedBar() != nullptr)
        return;
    HWND hChild = GetActiveMdiChild(nullptr);
    if (hChild != m_hWndHooked) {
        // The old child may have lost its hook already, for example by being destroyed, so this is
        // checked before the hook is taken off.
        if (m_hWndHooked != nullptr && IsHookedWindow(m_hWndHooked))
            SetupWindowHook(m_hWndHooked, true);
        m_hWndHooked = hChild;
        if (hChild != nullptr && !IsHookedWindow(hChild))
            SetupWindowHook(hChild);
    }
    // Runs even when the active child is the same as before.
    RecalcLayoutAndRedraw();
}

// ---- window messages -------------------------------------------------------------------------

void CExtMenuControlBar::OnTimerBar(UINT nID)
{
    ::KillTimer(m_hWnd, nID);
    switch (nID) {
    case ID_TIMER_REHOOK:
        if ((m_nOptions & 0x10) != 0) {
            m_nOptions &= BYTE(~0x10);
            RehookActiveChild();
        }
        break;
    case ID_TIMER_REBUILD:
        if ((m_nOptions & 0x20) != 0) {
            // Cleared before the rebuild, so a request raised while UpdateMenuBar runs posts a new
            // message instead of being swallowed.
            m_nOptions &= BYTE(~0x20);
            UpdateMenuBar(true);
        }
        break;
    case ID_TIMER_FIND_MDI_CLIENT: {
        HWND hClient = FindMdiClient();
        if (hClient != nullptr)
            HookMdiClient(hClient);
        break;
    }
    case ID_TIMER_REMOVE_FRAME_MENU:
        RemoveFrameMenu();
        break;
    default:
        break;
    }
}

// A menu bar created without a name takes its command string's first line, the status prompt
// ("Shows or hides the menu bar."): it is called by the short name after the line break
// instead, as the command's tip names it.
static void UseShortNameOfCommandString(CWnd& bar)
{
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(bar.GetSafeHwnd()));
    if (nID == 0 || nID == UINT(-1))
        return;
    CString sString;
    {
        CExtLocalResourceHelper rh;
        if (!g_ResourceManager->LoadStringDefault(sString, nID))
            return;
    }
    // For "Shows or hides the menu bar.\nMenu Bar" the break is at index 28 and the length is 37,
    // so the short name starts at 29. A string without a line break, or with nothing after the
    // last one, changes nothing.
    const int nFirst = sString.Find('\n');
    const int nLast = sString.ReverseFind('\n');
    if (nFirst < 0 || nLast + 1 >= sString.GetLength())
        return;
    CString sText;
    bar.GetWindowText(sText);
    // Only a window text equal to the prompt is replaced; a name given by the caller stays.
    if (sText == sString.Left(nFirst))
        bar.SetWindowText(sString.Mid(nLast + 1));
}

LRESULT CExtMenuControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A registered id is zero until registration, and zero is also WM_NULL. The extra test keeps
    // such a message from matching by accident.
    if (nMsg == g_nMsgTrackButtonMenu && g_nMsgTrackButtonMenu != 0)
        return OnTrackButtonMenuRequest(wParam, lParam);
    // The system menus are popups of this bar: their closing reaches the bar, not the frame.
    if (nMsg == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && nMsg != 0)
        m_nModeFlags &= BYTE(~0x02);
    switch (nMsg) {
    case WM_CREATE: {
        // The base class must have created the bar successfully before its menu is taken and
        // windows are hooked; -1 stops the creation.
        const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
        if (lResult == -1)
            return lResult;
        UseShortNameOfCommandString(*this);
        OnCreateBar();
        return lResult;
    }
    case WM_TIMER:
        // Relies on the bar's timer ids lying between these two. An id added outside the range
        // would go to the base class and never reach OnTimerBar.
        if (wParam >= ID_TIMER_REHOOK && wParam <= ID_TIMER_REMOVE_FRAME_MENU) {
            OnTimerBar(static_cast<UINT>(wParam));
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        if (!IsKeyboardMode() && g_bMenuTracking) {
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            const int nHit = HitTestButton(pt.x, pt.y);
            // The press lands on the button whose menu is already being tracked, so it is
            // swallowed instead of reaching the base class as a new click.
            if (nHit >= 0 && nHit == GetMenuTrackingButton())
                return 0;
        }
        break;
    }
    case WM_LBUTTONUP:
        if (IsKeyboardMode()) {
            // Keyboard mode ends before the base class handles the click, so the click is treated
            // as an ordinary mouse action.
            SetKeyboardMode(false);
            HideKeyTips();
            UpdateKeyboardHighlight(true);
            const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
            // Handling the click can run a command that destroys the window, hence the test.
            if (m_hWnd != nullptr)
                Invalidate();
            return lResult;
        }
        break;
    case WM_MOUSEMOVE:
        if (IsKeyboardMode()) {
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            const int nHit = HitTestButton(pt.x, pt.y);
            // In keyboard mode, moving onto a different button opens that button's menu; staying
            // on the tracked one falls through to the base class.
            if (nHit >= 0 && nHit != m_nTrackingIndex) {
                TrackButtonMenu(nHit);
                return 0;
            }
        }
        break;
    case WM_DESTROY: {
        // Done while the window still exists, since the profile is found through its handle.
        if (m_nMdiCmdID != 0) {
            if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd))
                g_CmdManager->RemoveCommand(strProfile, m_nMdiCmdID);
            m_nMdiCmdID = 0;
        }
        // The bar object can outlive its window, so the hooks are not left for the destructor, and
        // the cleared handles keep DispatchHookedMessage from matching old windows.
        RemoveAllWindowHooks();
        m_hWndHooked = nullptr;
        m_hWndMdiClient = nullptr;
        break;
    }
    default:
        break;
    }
    return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}

// ---- the hooked windows ----------------------------------------------------------------------

void CExtMenuControlBar::EndModesOnFrameCommand()
{
    m_nState &= BYTE(~0x04);
    g_bAltKeypadEntry = false;
    // This early return also leaves keyboard mode and menu tracking untouched, not just the mouse
    // capture.
    if (IsLeaveCaptureOnCommand())
        return;
    HWND hCapture = ::GetCapture();
    if (hCapture != nullptr) {
        CWnd* pCapture = CWnd::FromHandlePermanent(hCapture);
        // Capture is released only when this bar or another control bar holds it; a drag in some
        // other window, such as a text selection, goes on.
        if (hCapture == m_hWnd || (pCapture != nullptr && pCapture->IsKindOf(RUNTIME_CLASS(CControlBar))))
            ::ReleaseCapture();
    }
    ExitKeyboardMode(true);
    if (g_bMenuTracking)
        CancelAllTracking();
}

bool CExtMenuControlBar::IsModeEndingMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Menu and accelerator commands (not control notifications), size and activation changes
    // and system commands.
    if (nMsg == WM_COMMAND)
        return HIWORD(wParam) <= 1 && lParam == 0;
    return nMsg == WM_SIZE || nMsg == WM_WINDOWPOSCHANGED || nMsg == WM_ACTIVATEAPP
        || nMsg == WM_SYSCOMMAND;
}

bool CExtMenuControlBar::DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                               WPARAM& wParam, LPARAM& lParam)
{
    // During a bar drag, or without a window, hooked messages pass through with none of the menu
    // handling.
    if (GetDraggedBar() != nullptr || m_hWnd == nullptr)
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    bool bHandled = false;
    // The window decides the handler: first the MDI client, then the active child, and whatever
    // else is hooked is treated as a frame. Outside a frame m_hWndHooked is the parent window, so
    // it falls through to the frame handler.
    if (hWndHooked == m_hWndMdiClient && m_hWndMdiClient != nullptr)
        bHandled = OnMdiClientMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    else if (hWndHooked == m_hWndHooked && !m_bOutsideFrame)
        bHandled = OnChildMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    else
        bHandled = OnFrameMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    if (bHandled)
        return true;
    return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

bool CExtMenuControlBar::OnFrameMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam,
                                        LPARAM lParam)
{
    switch (nMsg) {
    case WM_COMMAND:
    case WM_SIZE:
    case WM_ACTIVATEAPP:
    case WM_SYSCOMMAND:
        if (IsModeEndingMessage(nMsg, wParam, lParam))
            EndModesOnFrameCommand();
        break;
    case WM_PARENTNOTIFY:
        if (IsPopupMenuActive()) {
            lResult = 0;
            return true;
        }
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        if (OnFrameNcMouse(hWnd, nMsg, wParam, lParam)) {
            lResult = 0;
            return true;
        }
        break;
    // Style changes pass straight on, ahead of the menu removal and key translation below.
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        return false;
    default:
        break;
    }
    // Registered message ids are known only at run time and cannot be case labels, so they are
    // compared here, each with a test against zero.
    if (nMsg == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && nMsg != 0) {
        m_nModeFlags &= BYTE(~0x02);
    } else if (nMsg == CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded && nMsg != 0) {
        g_bMenuTrackingExpanded = true;
        lResult = 0;
        return true;
    } else if ((nMsg == CExtPopupMenuWnd::g_nMsgPopupNext || nMsg == CExtPopupMenuWnd::g_nMsgPopupPrev)
               && nMsg != 0) {
        lResult = MoveToNeighbourMenu(nMsg == CExtPopupMenuWnd::g_nMsgPopupNext) ? 1 : 0;
        return true;
    }
    // The frame can be given a menu again at any time, so this is checked on each message that
    // gets this far. RemoveFrameMenu returns quickly when the frame has none.
    if (!m_bOutsideFrame)
        RemoveFrameMenu();
    // TranslateMenuMessage expects a MSG, but a hook receives only the parameters; time and cursor
    // position stay zero.
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    if (TranslateMenuMessage(&msg)) {
        lResult = 0;
        return true;
    }
    return false;
}

bool CExtMenuControlBar::OnChildMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam,
                                        LPARAM lParam)
{
    switch (nMsg) {
    case WM_COMMAND:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_ACTIVATEAPP:
    case WM_SYSCOMMAND: {
        if (!IsModeEndingMessage(nMsg, wParam, lParam))
            break;
        EndModesOnFrameCommand();
        CExtPopupMenuSite::CloseActiveMenu();
        if ((nMsg == WM_SIZE || nMsg == WM_WINDOWPOSCHANGED)
            && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0) {
            // Let the child change first, then see whether the buttons still fit.
            lResult = CallPreviousWindowProc(nMsg, wParam, lParam);
            const bool bMax = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
            // A child that stays maximized with its document button in place needs no rebuild; in
            // other cases the MDI buttons may have to appear or go. The message was already passed
            // on above, so true is returned to avoid a second pass.
            if (!bMax || GetMdiDocButton() == nullptr)
                ScheduleRebuild();
            return true;
        }
        break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        if (OnChildNcMouse(hWnd, nMsg, wParam, lParam)) {
            lResult = 0;
            return true;
        }
        break;
    case WM_TIMER: {
        MSG msg = {hWnd, nMsg, wParam, lParam, 0, {0, 0}};
        if (TranslateMenuMessage(&msg)) {
            lResult = 0;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

bool CExtMenuControlBar::OnMdiClientMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam,
                                            LPARAM lParam)
{
    CFrameWnd* pFrame = m_pDockSite != nullptr ? GetDockingFrame() : nullptr;
    const bool bPreview = pFrame != nullptr && IsPrintPreviewActive(pFrame);
    switch (nMsg) {
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
    case WM_MDIMAXIMIZE:
        if (!bPreview) {
            // The client acts first, so the scheduled work sees the new active child. The order of
            // the two requests matters as well: the rebuild absorbs the rehook just requested, and
            // only one of them does any work.
            lResult = CallPreviousWindowProc(nMsg, wParam, lParam);
            ScheduleRehook();
            ScheduleRebuild();
            return true;
        }
        break;
    case WM_MDISETMENU: {
        HMENU hNew = reinterpret_cast<HMENU>(wParam);
        // The message does not reach the client, so the new menu never appears on the frame
        // outside print preview. The old menu is detached, not destroyed, and returned to the
        // sender as WM_MDISETMENU requires. With a null new menu, GetCurrentMenu falls back to the
        // frame's menu.
        HMENU hOld = m_menuMdi.Detach();
        if (hNew != nullptr)
            m_menuMdi.Attach(hNew);
        // Print preview works with a real menu on the frame, so the new one goes there and no
        // rebuild is requested.
        if (bPreview && pFrame != nullptr) {
            ::SetMenu(pFrame->GetSafeHwnd(), hNew);
        } else {
            if (pFrame != nullptr && ::GetMenu(pFrame->GetSafeHwnd()) != nullptr)
                ::SetMenu(pFrame->GetSafeHwnd(), nullptr);
            ScheduleRebuild();
        }
        ScheduleRehook();
        lResult = reinterpret_cast<LRESULT>(hOld);
        return true;
    }
    case WM_MDIREFRESHMENU:
        // Also kept from the client; the active child is looked up again later instead.
        ScheduleRehook();
        lResult = 0;
        return true;
    default:
        break;
    }
    (void)hWnd;
    return false;
}
