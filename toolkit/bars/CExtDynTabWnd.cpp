/*
 * Runs the tab strip of a tabbed bar container: each item carries a bar pointer as its data, and
 * its caption and icon are asked from that bar when needed. A selection change goes through
 * OnSelectionChange, which first lets the container refuse it and afterwards raises, focuses and
 * lays out the chosen page. Dragging a tab marks its item with the detached style bit and hands
 * control to the bar's own drag loop; while the bit is set, most lookups treat the item as having
 * no page. The container is looked up from the parent window on each use, so no pointer to it is
 * kept here.
 */
#include "CExtDynTabWnd.h"

#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtTabStripDragOver.h"

#include <framework/app.h>

using namespace ExtBars;

// =======================================================================================
// CExtDynTabWnd
IMPLEMENT_DYNCREATE(CExtDynTabWnd, CExtTabWnd)

CExtDynTabWnd::CExtDynTabWnd()
    : m_oleDropTarget(this)
{
}

CExtDynTabWnd::~CExtDynTabWnd() = default;

// Looks only in the permanent handle map, so no temporary wrapper is created. The result is null
// before the strip has a window or when its parent is not a tabbed container, so callers must test
// it.
CExtDynTabControlBar* CExtDynTabWnd::GetContainer() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynTabControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// Null stands both for no such item and, with bSkipDetached, for a tab being dragged out. Pass
// false to reach the bar of a detached item as well.
CExtControlBar* CExtDynTabWnd::GetTabBar(int nIndex, bool bSkipDetached) const
{
    const TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr)
        return nullptr;
    if (bSkipDetached && (pItem->GetStyle() & __ETWI_DYN_DETACHED) != 0)
        return nullptr;
    return reinterpret_cast<CExtControlBar*>(pItem->LParamGet());
}

int CExtDynTabWnd::FindBarTab(const CControlBar* pBar) const
{
    if (pBar == nullptr)
        return -1;
    // Compares the stored pointer value only and does not dereference the bar. Detached and
    // invisible items are found too.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemAt(i)->LParamGet() == reinterpret_cast<LPARAM>(pBar))
            return i;
    return -1;
}

bool CExtDynTabWnd::IsDetachedItemPresent() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if ((GetItemAt(i)->GetStyle() & __ETWI_DYN_DETACHED) != 0)
            return true;
    return false;
}

// A bar has at most one tab: inserting it again adds nothing and leaves index and style as they
// are. An index below 0 or beyond the item count appends, so with 3 items both -1 and 7 become 3.
void CExtDynTabWnd::InsertBarTab(CControlBar* pBar, int nIndex, bool bDetached, bool bUpdate)
{
    if (pBar == nullptr)
        return;
    if (FindBarTab(pBar) >= 0) {
        UpdateTabWnd(bUpdate);
        return;
    }
    if (nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    DWORD dwStyle = bDetached ? __ETWI_DYN_DETACHED : 0;
    // A page that is not shown still gets its tab, only hidden, so its place in the order is kept
    // until it shows again.
    if (!CExtDynTabControlBar::IsPageShown(pBar))
        dwStyle |= __ETWI_INVISIBLE;
    if (GetBarCommandIcon(pBar) == nullptr)
        dwStyle |= __ETWI_DYN_NO_ICON;
    // The text and icon stay empty here because OnQueryItemText and OnQueryItemIcon supply them
    // from the bar.
    InsertItem("", static_cast<const CExtCmdIcon*>(nullptr), dwStyle, nIndex, reinterpret_cast<LPARAM>(pBar), bUpdate);
    // With several rows a new tab can change the strip's height, so the container has to place
    // strip and pages again.
    if (IsMultiRow())
        if (CExtDynTabControlBar* pContainer = GetContainer())
            pContainer->RepositionSingleChild(-1, -1, true);
}

void CExtDynTabWnd::RemoveDetachedTabs(bool bUpdate)
{
    bool bRemoved = false;
    // Runs from the end so that a removal does not shift items still to be checked: with tabs 1
    // and 2 of four detached, 2 goes first and 1 keeps its index.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if ((GetItemAt(i)->GetStyle() & __ETWI_DYN_DETACHED) != 0) {
            RemoveItems(i, 1, false);
            bRemoved = true;
        }
    }
    UpdateTabWnd(bUpdate);
    if (bRemoved && IsMultiRow())
        if (CExtDynTabControlBar* pContainer = GetContainer())
            pContainer->RepositionSingleChild(-1, -1, true);
}

int CExtDynTabWnd::SelectBarTab(CControlBar* pBar)
{
    const int nIndex = FindBarTab(pBar);
    if (nIndex < 0)
        return -1;
    // The tab is made visible before it is selected, since the page may have been hidden when its
    // tab was inserted. The focus moves only if the bar's window is visible by style and the bar
    // allows it.
    GetItemAt(nIndex)->ModifyStyle(__ETWI_INVISIBLE, 0);
    SelectionSet(nIndex, true, true);
    if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
        if (HasWindow(pExt) && IsStyleVisible(pExt->GetSafeHwnd()) && pExt->QueryFocusChangeAllowed(pExt))
            ::SetFocus(pExt->GetSafeHwnd());
    return nIndex;
}

int CExtDynTabWnd::HitTestScreen(POINT ptScreen) const
{
    if (m_hWnd == nullptr)
        return -1;
    CPoint pt(ptScreen);
    ::ScreenToClient(m_hWnd, &pt);
    // HitTest can give negative codes for places other than a tab; they all become -1 here.
    const int nHit = HitTest(pt);
    return nHit >= 0 ? nHit : -1;
}

bool CExtDynTabWnd::OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags)
{
    if (nButton != 1)
        return false;
    return CExtTabWnd::OnClickedItem(nIndex, bPressed, nButton, nFlags);
}

// Called twice per change. With bPreTest the base class and then the container may refuse; without
// it the change has happened, the page is brought up, and the container is notified last.
bool CExtDynTabWnd::OnSelectionChange(int nOld, int nNew, bool bPreTest)
{
    CExtDynTabControlBar* pContainer = GetContainer();
    if (bPreTest) {
        if (!CExtTabWnd::OnSelectionChange(nOld, nNew, true))
            return false;
        return pContainer == nullptr || pContainer->OnTabSelectionNotify(nOld, nNew, true);
    }
    if (pContainer == nullptr || nNew < 0 || nNew >= GetItemCount() || GetVisibleItemCount() <= 0)
        return true;
    CExtControlBar* pPage = GetTabBar(nNew, true);
    CExtDockDynBar* pInner = pContainer->m_pWndDynDocker;
    if (pPage != nullptr && HasWindow(pPage) && HasWindow(pInner)) {
        // Takes the optimization lock only if nobody holds it, so a lock set by a caller further
        // out is not released here.
        const bool bLock = !pInner->IsOptimizationLocked();
        if (bLock)
            pInner->SetOptimizationLock(true);
        ::SetWindowPos(pPage->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (bLock)
            pInner->SetOptimizationLock(false);
        if (IsStyleVisible(pPage->GetSafeHwnd()) && ::IsWindowVisible(pContainer->GetSafeHwnd())
            && pPage->QueryFocusChangeAllowed(pPage))
            ::SetFocus(pPage->GetSafeHwnd());
        pContainer->RecalcNcFrame();
        // Forced layout, because the raised page must fill the client area even if the pages are
        // not marked dirty.
        if (CExtDockDynTabBar* pTabDock = DYNAMIC_DOWNCAST(CExtDockDynTabBar, pInner))
            pTabDock->LayoutPages(true, true);
        // Container and inner dock bar take over the page's window title; a title longer than 255
        // characters is cut to fit the buffer.
        char text[256] = "";
        ::GetWindowTextA(pPage->GetSafeHwnd(), text, sizeof(text));
        ::SetWindowTextA(pContainer->GetSafeHwnd(), text);
        ::SetWindowTextA(pInner->GetSafeHwnd(), text);
        // A floating container shows its title in the mini frame, whose caption is repainted to
        // match.
        if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pContainer->GetParentFrame()))
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    }
    pContainer->OnTabSelectionNotify(nOld, nNew, false);
    return true;
}

bool CExtDynTabWnd::OnStartDragItem(int nIndex)
{
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return false;
    CExtControlBar* pPage = GetTabBar(nIndex, true);
    TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pPage == nullptr || pItem == nullptr)
        return false;
    HoverTrackingStop(true);
    PushedTrackingStop(true);
    pItem->ModifyStyle(0, __ETWI_DYN_DETACHED);
    m_oleDropTarget.m_nDragSourceIndex = nIndex;
    // The drag loop can dock the page elsewhere and destroy this strip, so the handle is kept in a
    // local for the check afterwards.
    const HWND hSelf = m_hWnd;
    ::InvalidateRect(hSelf, nullptr, TRUE);
    pPage->TrackDragLoop(pt, CPoint(0, 0));
    // Members may be touched again only if the handle is still a window and still maps to this
    // object. The bit is then cleared on all items, since indices may have shifted during the
    // drag.
    if (::IsWindow(hSelf) && CWnd::FromHandlePermanent(hSelf) == this) {
        for (int i = 0; i < GetItemCount(); ++i)
            GetItemAt(i)->ModifyStyle(__ETWI_DYN_DETACHED, 0);
        UpdateTabWnd(true);
    }
    return false;   // the bar's own drag loop ran: no reordering
}

CExtCmdIcon* CExtDynTabWnd::OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const
{
    if (pItem == nullptr)
        return nullptr;
    return GetBarCommandIcon(reinterpret_cast<CControlBar*>(pItem->LParamGet()));
}

const CString* CExtDynTabWnd::OnQueryItemText(const TAB_ITEM_INFO* pItem) const
{
    // One static string serves all strips, so the returned text holds only until the next call;
    // copy it to keep it.
    static CString s_strText;
    s_strText.Empty();
    if (pItem == nullptr)
        return &s_strText;
    CExtControlBar* pBar = reinterpret_cast<CExtControlBar*>(pItem->LParamGet());
    if (HasWindow(pBar))
        pBar->GetCaptionText(4, s_strText);
    return &s_strText;
}

void CExtDynTabWnd::PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                                  bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                                  bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                                  const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                                  CExtCmdIcon* pIcon)
{
    // While a tab is dragged out only that one looks selected.
    if (IsDetachedItemPresent())
        bSelected = pItem != nullptr && (pItem->GetStyle() & __ETWI_DYN_DETACHED) != 0;
    // A flashing page's tab takes the caption's flash colours in the lit phase.
    CExtControlBar* pBar = pItem != nullptr ? reinterpret_cast<CExtControlBar*>(pItem->LParamGet()) : nullptr;
    // A true result means the flashing tab has been drawn completely, so the base painting is
    // skipped.
    if (PaintFlashingBarItem(pBar, bGrouped, dc, rcItemsArea, nIndex, pItem, bTopOrLeft, bHorizontal, bCentered,
                             bInGroupActive, bInvertedVerticalText, rcItem, sizeText, font, sText, pIcon))
        return;
    CExtTabWnd::PaintItemImpl(dc, rcItemsArea, nIndex, pItem, bTopOrLeft, bHorizontal, bSelected, bCentered, bGrouped,
                              bInGroupActive, bInvertedVerticalText, rcItem, sizeText, font, sText, pIcon);
}

bool CExtDynTabWnd::CyclePages(bool bForward)
{
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return true;
    const int nSel = SelectionGet();
    int i = nSel;
    for (int nStep = 0; nStep < nCount; ++nStep) {
        // Wraps at both ends: with 4 tabs, forward from 3 gives 0 and backward from 0 gives 3.
        // With no selection (-1), forward starts at 0 and backward at 3. The search ends on
        // returning to the selected tab or after nCount steps.
        i = bForward ? (i + 1) % nCount : (i <= 0 ? nCount - 1 : i - 1);
        if (i == nSel)
            break;
        const TAB_ITEM_INFO* pItem = GetItemAt(i);
        if (!pItem->IsVisible() || (pItem->GetStyle() & __ETWI_DYN_DETACHED) != 0)
            continue;
        CExtControlBar* pBar = GetTabBar(i, true);
        if (pBar == nullptr || !HasWindow(pBar) || !IsStyleVisible(pBar->GetSafeHwnd()))
            continue;
        HideTips();
        SelectionSet(i, true, true);
        break;
    }
    return true;
}

BOOL CExtDynTabWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Page Down goes forward and Ctrl+Page Up back; with Shift or Alt held the key goes to
    // the base class. The key is consumed even when no other page can be selected.
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && CExtControlBar::g_bTabStripCtrlPageKeys
        && GetVisibleItemCount() > 0 && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)
        && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 && (::GetKeyState(VK_SHIFT) & 0x8000) == 0
        && (::GetKeyState(VK_MENU) & 0x8000) == 0)
        return CyclePages(pMsg->wParam == VK_NEXT) ? TRUE : FALSE;
    return CExtTabWnd::PreTranslateMessage(pMsg);
}

LRESULT CExtDynTabWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE: {
        const LRESULT lResult = CExtTabWnd::WindowProc(nMsg, wParam, lParam);
        // Registration needs an existing window and initialized OLE, hence after the base class
        // has handled the message.
        if (lResult != -1 && CExtControlBar::g_bRegisterTabStripDropTarget && AfxOleIsInitialized())
            m_oleDropTarget.Register(this);
        return lResult;
    }
    case WM_DESTROY:
        // Revoked while the window handle still exists; the base class then gets the message as
        // usual.
        if (m_oleDropTarget.GetWindow() != nullptr)
            m_oleDropTarget.Revoke();
        break;
    case WM_LBUTTONDBLCLK: {
        // The signed casts keep negative coordinates, so a low word of 0xFFFF becomes -1 and not
        // 65535.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const int nHit = HitTest(pt);
        CExtControlBar* pPage = nHit >= 0 ? GetTabBar(nHit, true) : nullptr;
        if (pPage != nullptr && pPage->CanToggleFloatingState())
            pPage->FloatAtLastPosition(CBRS_ALIGN_TOP);
        return 0;
    }
    case WM_CONTEXTMENU:
        OnTabContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Bypasses the base class; the default handling of the button release produces the
        // WM_CONTEXTMENU handled above.
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    default:
        break;
    }
    return CExtTabWnd::WindowProc(nMsg, wParam, lParam);
}

void CExtDynTabWnd::OnTabContextMenu(CPoint ptScreen)
{
    CExtDynTabControlBar* pContainer = GetContainer();
    if (pContainer == nullptr || CExtControlBar::g_bBarsMenuLocked || pContainer->IsCustomizeMode())
        return;
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame())
        if (pFrame->m_bHelpMode)
            return;
    CFrameWnd* pDockFrame = pContainer->GetDockingFrame();
    if (pDockFrame == nullptr)
        return;
    CWnd* pOwner = pDockFrame->GetOwner() != nullptr ? pDockFrame->GetOwner() : pDockFrame;
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    // Until TrackPopupMenu is called the menu object belongs to this function, so each early exit
    // from here on must delete it.
    if (!pPopup->CreatePopupMenu(pOwner->GetSafeHwnd())) {
        delete pPopup;
        return;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(9, pPopup, this, ptScreen, WM_CONTEXTMENU, nullptr);
    // A true result means a handler has filled the menu itself; otherwise the page bars with flag
    // 0x40 are listed by their control IDs. The second notification is sent in both cases and may
    // still change the items, so the empty check follows it.
    if (!data.Notify(false)) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CExtControlBar* pBar = GetTabBar(i, true);
            if (pBar != nullptr && HasWindow(pBar) && (pBar->GetBarFlags() & 0x40) != 0)
                pPopup->ItemInsert(static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
        }
    }
    data.Notify(true);
    if (pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return;
    }
    if (pContainer->QueryFocusChangeAllowed(pOwner))
        pOwner->SetFocus();
    pPopup->TrackPopupMenu(0x800, ptScreen.x, ptScreen.y);
}

DROPEFFECT CExtDynTabWnd::CDynDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                      CPoint point)
{
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CExtDynTabWnd::CDynDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                     CPoint point)
{
    (void)pWnd;
    (void)pDataObject;
    (void)dwKeyState;
    CExtDynTabWnd* pStrip = m_pTabWnd;
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr)
        return DROPEFFECT_NONE;
    CExtDynTabControlBar* pContainer = pStrip->GetContainer();
    if (pContainer != nullptr && pContainer->IsCustomizeMode())
        return DROPEFFECT_NONE;
    // The point is already in the strip's client coordinates, so HitTest is called directly and
    // not through HitTestScreen. Away from a tab, or over a detached one, nothing is selected.
    const int nIndex = pStrip->HitTest(point);
    CExtControlBar* pPage = nIndex >= 0 ? pStrip->GetTabBar(nIndex, true) : nullptr;
    if (pPage == nullptr)
        return DROPEFFECT_NONE;
    // The page under the cursor comes to the front after its bar's delay.
    return ExtTabStripDragOver::SelectItem(pStrip, nIndex, pPage->GetTabDragOverActivationDelay());
}
