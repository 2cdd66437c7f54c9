/*
 * Lets several control bars share one place as tabbed pages. A container bar owns a tab strip and
 * an inner dock bar; the pages are docked in the inner bar, stacked at the same size, and the
 * strip holds a tab for them. The strip and the dock bar's list are separate records, so
 * inserting, removing, hiding and showing a bar must update both and then reposition the
 * container. Tabbing two bars either adds one to an existing container or puts a new container in
 * the first bar's slot. Optimization can destroy windows on the way, so pointers are checked again
 * after such calls.
 */
#include "CExtDynTabControlBar.h"

#include "CExtBarNcAreaButton.h"
#include "CExtDynamicControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"

#include <framework/app.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtDockDynTabBar, CExtDockDynBar)
IMPLEMENT_DYNCREATE(CExtDynTabControlBar, CExtDynControlBar)
IMPLEMENT_DYNCREATE(CExtDynamicTabbedControlBar, CExtDynTabControlBar)

using namespace ExtBars;

// SyncStripOrientation compares this with the strip during layout, so a change at run time takes
// effect the next time a container is repositioned.
bool CExtControlBar::g_bTabStripOnTop = false;
// Read while a container creates its strip; a later change leaves existing strips as they are.
DWORD CExtControlBar::g_dwTabStripStyle = __ETWS_EQUAL_WIDTHS;
bool CExtControlBar::g_bRegisterTabStripDropTarget = true;
bool CExtControlBar::g_bTabStripCtrlPageKeys = true;
int CExtControlBar::g_nTabDragOverActivationDelay = 500;

namespace {

const UINT kDynTabStripID = 32766;

} // namespace

// =======================================================================================
// CExtDockDynTabBar
CExtDockDynTabBar::CExtDockDynTabBar() = default;

CExtDockDynTabBar::~CExtDockDynTabBar() = default;

CExtDynTabControlBar* CExtDockDynTabBar::GetTabContainer() const
{
    return DYNAMIC_DOWNCAST(CExtDynTabControlBar, GetContainer());
}

// Returns the pages in tab order, which can differ from their order in m_arrBars. Tabs whose bar
// is not a CExtControlBar are skipped. Without a container or strip the base class lists the
// docked bars instead.
void CExtDockDynTabBar::CollectDockedBars(std::vector<CControlBar*>& arr)
{
    CExtDynTabControlBar* pContainer = GetTabContainer();
    CExtDynTabWnd* pStrip = pContainer != nullptr ? pContainer->m_pWndDynTabs : nullptr;
    if (pStrip == nullptr) {
        CExtDockDynBar::CollectDockedBars(arr);
        return;
    }
    for (int i = 0; i < pStrip->GetItemCount(); ++i)
        if (CExtControlBar* pBar = pStrip->GetTabBar(i, true))
            arr.push_back(pBar);
}

// Gives the pages the whole client area, one on top of another, so that switching tabs needs no
// new sizes. The work is skipped when the rectangles already match, unless bForce or m_bPagesDirty
// asks for it. With bNotify the pages also lay out their own children, but not before the last
// page has been placed.
void CExtDockDynTabBar::LayoutPages(bool bNotify, bool bForce)
{
    if (m_hWnd == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    std::vector<CControlBar*> arr;
    // Starts at 1 because entry 0 of a dock bar's array is the null that opens the first row.
    // GetDockedControlBar returns null for row breaks and placeholders, so these drop out here.
    for (int i = 1; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* p = GetDockedControlBar(i))
            if (HasWindow(p))
                arr.push_back(p);
    bool bNeeded = bForce || m_bPagesDirty;
    for (CControlBar* p : arr)
        if (WindowRectIn(p->GetSafeHwnd(), m_hWnd) != rcClient)
            bNeeded = true;
    if (!bNeeded)
        return;
    m_bPagesDirty = false;
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;
    // The count is raised to at least 1, so an empty dock bar does not ask for a batch of zero
    // windows.
    HDWP hDWP = ::BeginDeferWindowPos(std::max(static_cast<int>(arr.size()), 1));
    for (CControlBar* p : arr) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p);
        if (bNotify && pExt != nullptr)
            pExt->m_nTrackFlags |= 0x20;   // in layout: no own re-fitting on the way
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, p->GetSafeHwnd(), nullptr, rcClient.left, rcClient.top,
                                    rcClient.Width(), rcClient.Height(), nFlags);
        if (hDWP == nullptr)
            ::SetWindowPos(p->GetSafeHwnd(), nullptr, rcClient.left, rcClient.top, rcClient.Width(),
                           rcClient.Height(), nFlags);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    for (CControlBar* p : arr) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p);
        if (pExt == nullptr || !bNotify)
            continue;
        // The flag set in the first loop is cleared before the page's children are fitted, since
        // the page is now at its final size. The window is tested again because fitting an earlier
        // page may have run other code.
        pExt->m_nTrackFlags &= ~0x20;
        if (HasWindow(pExt))
            pExt->RepositionSingleChild(-1, -1, true);
    }
}

// Measuring also puts the pages in place, but without notification: their children are not laid
// out again in the middle of the frame's size calculation.
CSize CExtDockDynTabBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    (void)bHorz;
    const CSize size = PrepareFixedLayout(bStretch);
    LayoutPages(false);
    return size;
}

// Applies pending shows, lays out the pages, then passes the container's docked and floating sizes
// on to them. The container is the master for these sizes, so a value set on a page alone is
// overwritten here.
void CExtDockDynTabBar::OnDynamicLayoutUpdate()
{
    if (m_bLockOptimization || m_bInDynamicLayoutUpdate)
        return;
    // Guards against re-entry: laying out the pages runs their own layout code, and a call that
    // comes back here meanwhile returns at once. The flag must be cleared again before the base
    // call.
    m_bInDynamicLayoutUpdate = true;
    ApplyPendingShow();
    LayoutPages(true);
    m_bInDynamicLayoutUpdate = false;
    CExtDockBar::OnDynamicLayoutUpdate();
    CExtDynTabControlBar* pContainer = GetTabContainer();
    if (pContainer == nullptr || m_bLockOptimization)
        return;
    std::vector<CControlBar*> arr;
    // Calls the base version on purpose: it reads the dock bar's own list, while the override
    // above would give the bars that have tabs.
    CExtDockDynBar::CollectDockedBars(arr);
    for (CControlBar* p : arr) {
        if (CExtControlBar* pPage = DYNAMIC_DOWNCAST(CExtControlBar, p)) {
            pPage->m_sizeDockedH = pContainer->m_sizeDockedH;
            pPage->m_sizeDockedV = pContainer->m_sizeDockedV;
            pPage->m_sizeFloated = pContainer->m_sizeFloated;
        }
    }
}

void CExtDockDynTabBar::OnDynamicLayoutOptimize()
{
    if (m_bLockOptimization)
        return;
    CExtDynTabControlBar* pContainer = GetTabContainer();
    // The handles are taken before the base call because optimizing may destroy the container or
    // this dock bar. Afterwards the handle must still be a window and still map to the same object
    // before the pointer is used; a reused handle would fail the second test.
    const HWND hContainer = pContainer != nullptr ? pContainer->GetSafeHwnd() : nullptr;
    const HWND hSelf = m_hWnd;
    CExtDockDynBar::OnDynamicLayoutOptimize();
    if (hContainer == nullptr || !::IsWindow(hContainer) || !::IsWindow(hSelf)
        || CWnd::FromHandlePermanent(hContainer) != pContainer || m_bLockOptimization)
        return;
    pContainer->EnsureTabSelected();
}

// Removes the bar's tab together with its docking entry, and repositions the container because the
// strip is hidden once one visible tab is left.
bool CExtDockDynTabBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder, bool bDelayRecalc)
{
    const bool bResult = CExtDockDynBar::RemoveControlBar(pBar, nPosExclude, nAddPlaceHolder, bDelayRecalc);
    // A position to exclude means the bar is being moved within this dock bar and stays a page, so
    // its tab is kept.
    if (nPosExclude != -1)
        return bResult;
    if (CExtDynTabControlBar* pContainer = GetTabContainer()) {
        pContainer->RemoveBarTab(pBar);
        if (HasWindow(pContainer))
            pContainer->RepositionSingleChild(-1, -1, true);
    }
    return bResult;
}

BOOL CExtDockDynTabBar::PreTranslateMessage(MSG* pMsg)
{
    if (CExtDynTabControlBar* pContainer = GetTabContainer())
        if (pContainer->PreTranslateMessage(pMsg))
            return TRUE;
    return CExtDockDynBar::PreTranslateMessage(pMsg);
}

// =======================================================================================
// CExtDynTabControlBar
CExtDynTabControlBar::CExtDynTabControlBar()
{
    GetTabWnd();
}

CExtDynTabControlBar::~CExtDynTabControlBar()
{
    delete m_pWndDynTabs;
    m_pWndDynTabs = nullptr;
}

CExtDynTabWnd* CExtDynTabControlBar::GetTabWnd()
{
    if (m_pWndDynTabs == nullptr)
        m_pWndDynTabs = new CExtDynTabWnd;
    return m_pWndDynTabs;
}

// Hook for derived classes around a tab change; this version accepts the change and does nothing
// else.
bool CExtDynTabControlBar::OnTabSelectionNotify(int nOldIndex, int nNewIndex, bool bPreNotify)
{
    (void)nOldIndex;
    (void)nNewIndex;
    (void)bPreNotify;
    return true;
}

// Decides whether a page counts for its tab and for the minimum sizes. A dynamic bar in the
// document state does not count, even if its window is visible, because it is then shown as a
// document and not as a page.
bool CExtDynTabControlBar::IsPageShown(CControlBar* pBar)
{
    if (!HasWindow(pBar) || !IsStyleVisible(pBar->GetSafeHwnd()))
        return false;
    if (CExtDynamicControlBar* pDyn = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar))
        return pDyn->GetDynamicState() != CExtDynamicControlBar::__EDBS_DOCUMENT;
    return true;
}

void CExtDynTabControlBar::InvalidateTabWnd()
{
    if (m_pWndDynTabs != nullptr && HasWindow(m_pWndDynTabs) && ::IsWindowVisible(m_pWndDynTabs->GetSafeHwnd()))
        ::InvalidateRect(m_pWndDynTabs->GetSafeHwnd(), nullptr, TRUE);
}

bool CExtDynTabControlBar::IsTabWndVisible() const
{
    return m_pWndDynTabs != nullptr && HasWindow(m_pWndDynTabs) && IsStyleVisible(m_pWndDynTabs->GetSafeHwnd());
}

CExtControlBar* CExtDynTabControlBar::GetSelectedBar()
{
    if (m_pWndDynTabs == nullptr)
        return nullptr;
    const int nSel = m_pWndDynTabs->SelectionGet();
    return nSel >= 0 ? m_pWndDynTabs->GetTabBar(nSel, true) : nullptr;
}

// True when the parent window is the floating dock bar of a mini frame. Both the control ID and
// the class are tested, since the ID alone could belong to another kind of window. The result
// decides on the one-pixel border and the caption.
bool CExtDynTabControlBar::IsAloneInMiniFrame() const
{
    if (m_hWnd == nullptr)
        return false;
    const HWND hParent = ::GetParent(m_hWnd);
    return hParent != nullptr && static_cast<UINT>(::GetDlgCtrlID(hParent)) == AFX_IDW_DOCKBAR_FLOAT
        && DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(hParent)) != nullptr;
}

void CExtDynTabControlBar::SyncStripOrientation()
{
    if (m_pWndDynTabs == nullptr)
        return;
    const int nWanted = g_bTabStripOnTop ? static_cast<int>(__ETWS_ORIENT_TOP) : static_cast<int>(__ETWS_ORIENT_BOTTOM);
    if (m_pWndDynTabs->GetOrientation() != nWanted)
        m_pWndDynTabs->SetOrientation(nWanted, false);
}

int CExtDynTabControlBar::OnCreateContainer()
{
    // DockIntoTabbedContainer creates the container with the ID of the dock bar it goes into, so
    // one made inside a floating dock bar arrives with the floating ID. It is replaced before the
    // base class creates the inner dock bar.
    if (static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) == AFX_IDW_DOCKBAR_FLOAT)
        ::SetWindowLongA(m_hWnd, GWL_ID, AFX_IDW_DOCKBAR_TOP);
    if (CExtDynControlBar::OnCreateContainer() == -1)
        return -1;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // Only a provisional rectangle, 10 wide if the client area is still empty and 14 high;
    // RepositionSingleChild sets the real one.
    if (rc.Width() <= 0)
        rc.right = rc.left + 10;
    rc.top = rc.bottom - 14;
    DWORD dwTabStyle = g_dwTabStripStyle;
    if (!g_bTabStripOnTop || (dwTabStyle & __ETWS_ORIENT_MASK) != 0)
        dwTabStyle |= __ETWS_ORIENT_BOTTOM;
    CExtDynTabWnd* pStrip = GetTabWnd();
    if (!pStrip->Create(this, rc, kDynTabStripID, WS_CHILD | WS_VISIBLE, dwTabStyle))
        return -1;
    return 0;
}

LRESULT CExtDynTabControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_NCCALCSIZE:
        // In a mini frame the client area is the window less one pixel on each side. The cast also
        // holds when wParam is FALSE: lParam then points to a plain RECT, which lies where rgrc[0]
        // would be.
        if (IsAloneInMiniFrame()) {
            NCCALCSIZE_PARAMS* pParams = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            if (pParams != nullptr)
                ::InflateRect(&pParams->rgrc[0], -1, -1);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        const LRESULT lResult = CExtDynControlBar::WindowProc(nMsg, wParam, lParam);
        // The container keeps no focus for itself: once the base class has handled the message,
        // the selected page gets it, if it is visible and the focus change is allowed.
        CExtControlBar* pPage = GetSelectedBar();
        if (pPage != nullptr && IsStyleVisible(pPage->GetSafeHwnd()) && QueryFocusChangeAllowed(pPage))
            ::SetFocus(pPage->GetSafeHwnd());
        return lResult;
    }
    default:
        break;
    }
    return CExtDynControlBar::WindowProc(nMsg, wParam, lParam);
}

// Measures the tabs against the container's client area and adds 4 for the margin and 2 more:
// items 20 high give 26. Callers reserve one pixel beyond this, 27 in the example. Without a strip
// window the result is 0. The orientation is synchronised first because the measurement depends on
// it.
int CExtDynTabControlBar::CalcTabStripHeight()
{
    if (m_pWndDynTabs == nullptr || !HasWindow(m_pWndDynTabs))
        return 0;
    SyncStripOrientation();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CRect rcItems;
    m_pWndDynTabs->CalcLayoutInRect(rcItems, rcClient);
    const int nMargin = 4;   // the paint managers give no strip margin of their own
    return nMargin + rcItems.Height() + 2;
}

// Divides the container between strip and pages. With an area from 0 to 300, tabs 20 high and the
// strip at the bottom, h is 26, the strip runs from 273 to 300 and the pages from 0 to 273. With
// bNotify false the windows are placed, but the pages' children and the inner dock bar are not
// told.
void CExtDynTabControlBar::RepositionSingleChild(int cx, int cy, bool bNotify)
{
    if (m_pWndDynTabs == nullptr || !HasWindow(m_pWndDynTabs) || !HasInnerDockBar())
        return;
    SyncStripOrientation();
    CRect rc = SingleChildRect(m_hWnd, cx, cy);
    if (IsAloneInMiniFrame())
        rc.DeflateRect(1, 1);
    const int h = CalcTabStripHeight();
    CRect rcStrip = rc;
    if (g_bTabStripOnTop)
        rcStrip.bottom = rcStrip.top + h + 1;
    else
        rcStrip.top = rcStrip.bottom - (h + 1);
    ::SetWindowPos(m_pWndDynTabs->GetSafeHwnd(), nullptr, rcStrip.left, rcStrip.top, rcStrip.Width(),
                   rcStrip.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    CRect rcPages = rc;
    // One visible tab needs no strip: it is hidden and the pages get the full area. Hidden tabs do
    // not count, so this must run again whenever a tab's visibility changes.
    if (m_pWndDynTabs->GetVisibleItemCount() > 1) {
        ::ShowWindow(m_pWndDynTabs->GetSafeHwnd(), SW_SHOWNA);
        if (g_bTabStripOnTop)
            rcPages.top += h + 1;
        else
            rcPages.bottom -= h + 1;
    } else {
        ::ShowWindow(m_pWndDynTabs->GetSafeHwnd(), SW_HIDE);
    }
    ::SetWindowPos(m_pWndDynDocker->GetSafeHwnd(), nullptr, rcPages.left, rcPages.top, rcPages.Width(),
                   rcPages.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (CExtDockDynTabBar* pInner = DYNAMIC_DOWNCAST(CExtDockDynTabBar, m_pWndDynDocker))
        pInner->LayoutPages(bNotify);
    m_pWndDynTabs->UpdateTabWnd(true);
    ::InvalidateRect(m_pWndDynTabs->GetSafeHwnd(), nullptr, TRUE);
    if (bNotify)
        m_pWndDynDocker->OnDynamicLayoutUpdate();
}

// Moves a bar, or the bars inside a container, into the inner dock bar and adds their tabs from
// nIndex on; an index out of range appends. A container passed in is left empty but not destroyed,
// which is the caller's task. Selection is not changed here either.
void CExtDynTabControlBar::InsertBar(CControlBar* pBar, int nIndex, bool bRecalcFrame)
{
    if (!HasWindow(pBar) || !HasInnerDockBar() || m_pWndDynTabs == nullptr || !HasWindow(m_pWndDynTabs))
        return;
    m_pWndDynTabs->RemoveDetachedTabs(false);
    if (nIndex < 0 || nIndex > m_pWndDynTabs->GetItemCount())
        nIndex = m_pWndDynTabs->GetItemCount();
    CExtDockBar* pOwnDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    // The lock is taken only if nobody holds it yet, and released under the same condition, so a
    // lock set by a caller outlives this method. Without it the dock bar could be optimized while
    // bars are half moved.
    const bool bLockOwn = pOwnDock != nullptr && !pOwnDock->IsOptimizationLocked();
    if (bLockOwn)
        pOwnDock->SetOptimizationLock(true);

    // The pages are copied to a list first, because docking them elsewhere changes the list they
    // come from.
    std::vector<CControlBar*> arrBars;
    if (CExtDynControlBar* pOther = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar)) {
        if (pOther->HasInnerDockBar()) {
            pOther->m_pWndDynDocker->RemoveAllPlaceHolders(true);
            pOther->m_pWndDynDocker->CollectDockedBars(arrBars);
        }
    } else {
        arrBars.push_back(pBar);
    }
    CFrameWnd* pFrame = GetDockingFrame();
    for (CControlBar* p : arrBars) {
        if (!HasWindow(p))
            continue;
        CExtDockBar* pItsDock = DYNAMIC_DOWNCAST(CExtDockBar, p->m_pDockBar);
        // The bar's old dock bar is locked for the move so that it is not optimized as soon as the
        // bar leaves. The inner dock bar itself is left out, for a page that is only being
        // inserted again.
        const bool bLockIts = pItsDock != nullptr && pItsDock != m_pWndDynDocker && !pItsDock->IsOptimizationLocked();
        if (bLockIts)
            pItsDock->SetOptimizationLock(true);
        // A visible bar is hidden while it changes parent and size, and shown without activation
        // once it is in place.
        const bool bWasVisible = IsStyleVisible(p->GetSafeHwnd());
        if (bWasVisible)
            ::ShowWindow(p->GetSafeHwnd(), SW_HIDE);
        // The qualified name calls CExtDockBar's version directly, past any override in the inner
        // dock bar's class.
        m_pWndDynDocker->CExtDockBar::DockControlBar(p, nullptr, false, false);
        if (!m_pWndDynDocker->IsOptimizationLocked()) {
            CRect rc;
            ::GetClientRect(m_pWndDynDocker->GetSafeHwnd(), &rc);
            // The strip may still be hidden here, so its height is taken off in advance; otherwise
            // the page would first be sized too high and then shrink when the strip appears.
            if (bWasVisible && !IsTabWndVisible()) {
                const int h = CalcTabStripHeight();
                if (h >= 1)
                    rc.bottom -= h + 1;
            }
            ::SetWindowPos(p->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
            if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p))
                pExt->RepositionSingleChild(-1, -1, true);
        }
        if (bWasVisible)
            ::ShowWindow(p->GetSafeHwnd(), SW_SHOWNA);
        // A placeholder left in the frame under this bar's ID would mark a second place for a bar
        // that now lives here.
        if (pFrame != nullptr)
            CExtDockBar::RemovePlaceHolderFromFrame(pFrame, static_cast<UINT>(::GetDlgCtrlID(p->GetSafeHwnd())));
        if (bLockIts && HasWindow(pItsDock))
            pItsDock->SetOptimizationLock(false);
        m_pWndDynTabs->InsertBarTab(p, nIndex, false, false);
        // Moving on keeps the order of several pages: three pages inserted at 1 get the tabs 1, 2
        // and 3.
        ++nIndex;
    }
    m_pWndDynTabs->UpdateTabWnd(true);
    if (bLockOwn && HasWindow(pOwnDock))
        pOwnDock->SetOptimizationLock(false);
    if (bRecalcFrame && pFrame != nullptr) {
        CExtDockBar::OptimizeCircles(pFrame);
        RepositionSingleChild(-1, -1, true);
    }
}

void CExtDynTabControlBar::RemoveBarTab(CControlBar* pBar)
{
    if (m_pWndDynTabs == nullptr)
        return;
    const int nIndex = m_pWndDynTabs->FindBarTab(pBar);
    if (nIndex < 0)
        return;
    m_pWndDynTabs->RemoveItems(nIndex, 1, false);
    m_pWndDynTabs->UpdateTabWnd(true);
}

// Acts only with two or more tabs and none selected. It walks the inner dock bar's children from
// the top of the Z order and selects the first one that has a tab.
void CExtDynTabControlBar::EnsureTabSelected()
{
    if (m_pWndDynTabs == nullptr || !HasInnerDockBar() || m_pWndDynTabs->GetItemCount() <= 1
        || m_pWndDynTabs->SelectionGet() >= 0)
        return;
    for (HWND h = ::GetWindow(m_pWndDynDocker->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(h));
        if (pBar != nullptr && m_pWndDynTabs->FindBarTab(pBar) >= 0) {
            m_pWndDynTabs->SelectBarTab(pBar);
            return;
        }
    }
}

// Brings a page's tab in line with its window after the page was shown or hidden. A page that has
// just appeared is selected; when the selected page disappears, another one takes over. Nothing
// happens while the container is neither standalone nor docked in a living dock bar.
void CExtDynTabControlBar::SyncBarTab(CControlBar* pBar)
{
    if (m_pWndDynTabs == nullptr || !HasWindow(m_pWndDynTabs))
        return;
    if (!(IsStandalone() || (m_pDockBar != nullptr && HasWindow(m_pDockBar))))
        return;
    const int nIndex = m_pWndDynTabs->FindBarTab(pBar);
    if (nIndex < 0)
        return;
    const bool bShown = IsPageShown(pBar);
    CExtTabWnd::TAB_ITEM_INFO* pItem = m_pWndDynTabs->GetItemAt(nIndex);
    const bool bWasShown = pItem->IsVisible();
    if (m_pWndDynTabs->SelectionGet() == nIndex && !bShown) {
        // The successor is the next shown sibling below the page in the Z order that also has a
        // tab. If there is none, nNext stays -1 and the selection is cleared.
        int nNext = -1;
        for (HWND h = ::GetWindow(pBar->GetSafeHwnd(), GW_HWNDNEXT); h != nullptr && nNext < 0;
             h = ::GetWindow(h, GW_HWNDNEXT)) {
            CControlBar* pSibling = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(h));
            if (pSibling != nullptr && IsPageShown(pSibling))
                nNext = m_pWndDynTabs->FindBarTab(pSibling);
        }
        pItem->ModifyStyle(0, __ETWI_INVISIBLE);
        m_pWndDynTabs->SelectionSet(nNext, false, false);
    }
    if (bShown)
        pItem->ModifyStyle(__ETWI_INVISIBLE, 0);
    else
        pItem->ModifyStyle(0, __ETWI_INVISIBLE);
    if (bShown && !bWasShown)
        m_pWndDynTabs->SelectionSet(nIndex, true, false);
    m_pWndDynTabs->UpdateTabWnd(true);
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()))
        pMini->DelayRecalcLayout();
    // The number of visible tabs may have passed the limit of one, which shows or hides the strip
    // and changes the page area.
    RepositionSingleChild(-1, -1, true);
}

void CExtDynTabControlBar::RefreshBarTabs()
{
    if (m_pWndDynTabs == nullptr || !HasInnerDockBar())
        return;
    std::vector<CControlBar*> arr;
    m_pWndDynDocker->CollectDockedBars(arr);
    for (CControlBar* p : arr) {
        if (!IsPageShown(p))
            continue;
        // A nested container gets no tab from this loop; if it is tabbed, it refreshes its own
        // strip instead.
        if (CExtDynControlBar* pNested = DYNAMIC_DOWNCAST(CExtDynControlBar, p)) {
            if (CExtDynTabControlBar* pNestedTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pNested))
                pNestedTabs->RefreshBarTabs();
            continue;
        }
        m_pWndDynTabs->InsertBarTab(p, -1, true, false);
    }
    m_pWndDynTabs->UpdateTabWnd(true);
}

// Here n counts visible tabs only and is turned into a strip index. With the tabs A (hidden), B
// and C, n = 1 passes A, counts B as 0 and selects C at index 2. If there are fewer visible tabs,
// n itself is used as the index.
void CExtDynTabControlBar::SelectVisibleTab(int n, bool bEnsureVisible, bool bUpdate)
{
    if (m_pWndDynTabs == nullptr)
        return;
    int nIndex = n;
    int nVisible = 0;
    for (int i = 0; i < m_pWndDynTabs->GetItemCount(); ++i) {
        if (!m_pWndDynTabs->GetItemAt(i)->IsVisible())
            continue;
        if (nVisible == n) {
            nIndex = i;
            break;
        }
        ++nVisible;
    }
    m_pWndDynTabs->SelectionSet(nIndex, bEnsureVisible, bUpdate);
}

// Puts a tab back where its drag began. It is removed before it is inserted, so the source index
// applies to the strip without it: A B C dragged to B C A has source 0 and present index 2, and
// becomes A B C again. The stored index is then reset to -1, meaning no drag.
void CExtDynTabControlBar::RestoreDraggedTab(CControlBar* pBar)
{
    if (m_pWndDynTabs == nullptr)
        return;
    const int nSource = m_pWndDynTabs->m_oleDropTarget.m_nDragSourceIndex;
    const int nNow = m_pWndDynTabs->FindBarTab(pBar);
    if (nSource >= 0 && nNow != nSource) {
        if (nNow >= 0)
            m_pWndDynTabs->RemoveItems(nNow, 1, false);
        m_pWndDynTabs->InsertBarTab(pBar, nSource, false, false);
    }
    m_pWndDynTabs->m_oleDropTarget.m_nDragSourceIndex = -1;
    m_pWndDynTabs->UpdateTabWnd(true);
}

bool CExtDynTabControlBar::IsBarWithGripper(bool* pbGripperAtTop, bool* pbTextOnGripper) const
{
    const bool bCaption = !IsAloneInMiniFrame();
    if (pbGripperAtTop != nullptr)
        *pbGripperAtTop = bCaption;
    if (pbTextOnGripper != nullptr)
        *pbTextOnGripper = bCaption;
    return bCaption;
}

// The container speaks for its selected page: kinds 0 and 1 are asked of the page as kinds 2 and
// 3. With no selection the first docked bar answers, and failing that the base class, which also
// handles the other kinds directly.
void CExtDynTabControlBar::GetCaptionText(int nKind, CString& strText) const
{
    if (nKind != 0 && nKind != 1) {
        CExtDynControlBar::GetCaptionText(nKind, strText);
        return;
    }
    CExtDynTabControlBar* pThis = const_cast<CExtDynTabControlBar*>(this);
    if (CExtControlBar* pPage = pThis->GetSelectedBar()) {
        pPage->GetCaptionText(nKind + 2, strText);
        return;
    }
    if (m_pWndDynTabs != nullptr && m_pWndDynTabs->GetItemCount() > 0 && HasInnerDockBar()) {
        for (int i = 1; i < m_pWndDynDocker->m_arrBars.GetSize(); ++i)
            if (CExtControlBar* pFirst = DYNAMIC_DOWNCAST(CExtControlBar, m_pWndDynDocker->GetDockedControlBar(i))) {
                pFirst->GetCaptionText(nKind + 2, strText);
                return;
            }
    }
    CExtDynControlBar::GetCaptionText(nKind, strText);
}

// The pages share one rectangle, so the largest minimum counts and not the sum. Hidden pages do
// not hold the container open.
int CExtDynTabControlBar::CalcMinWidth() const
{
    int n = CExtDynControlBar::CalcMinWidth();
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        if (IsPageShown(p))
            n = std::max(n, p->CalcMinWidth());
    return n;
}

int CExtDynTabControlBar::CalcMinHeight() const
{
    int n = CExtDynControlBar::CalcMinHeight();
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        if (IsPageShown(p))
            n = std::max(n, p->CalcMinHeight());
    return n;
}

// With bActiveTabOnly, hiding affects the selected page and leaves the container and its other
// pages alone. If no page is selected, nothing is hidden. Showing, and hiding without the flag,
// concern the whole container.
void CExtDynTabControlBar::ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly)
{
    if (!bShow && bActiveTabOnly) {
        CExtControlBar* pPage = GetSelectedBar();
        CFrameWnd* pFrame = GetDockingFrame();
        if (pPage != nullptr && pFrame != nullptr) {
            // The page is hidden with delay, so that the layout is recalculated once at the end,
            // and only if the caller wanted no delay. The window is tested afterwards because
            // hiding may destroy it.
            pPage->ShowViaFrame(false, true, false);
            if (HasWindow(pPage))
                pFrame->ShowControlBar(pPage, FALSE, TRUE);
            if (!bDelay)
                if (CFrameWnd* pParentFrame = GetParentFrame())
                    pParentFrame->RecalcLayout();
        }
        return;
    }
    CExtDynControlBar::ShowViaFrame(bShow, bDelay, bActiveTabOnly);
}

BOOL CExtDynTabControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_pWndDynTabs != nullptr && HasWindow(m_pWndDynTabs) && m_pWndDynTabs->PreTranslateMessage(pMsg))
        return TRUE;
    return CExtDynControlBar::PreTranslateMessage(pMsg);
}

bool CExtDynTabControlBar::CanTabWith(CExtControlBar* pBar) const
{
    return CExtDynControlBar::CanTabWith(pBar);
}

void CExtDynTabControlBar::CollectClickTargets(std::vector<HWND>& arr) const
{
    // In this mode a click on the container acts on the selected page alone; with no selection
    // there is no target.
    if (g_bActiveTabOnlyMode) {
        if (CExtControlBar* pPage = const_cast<CExtDynTabControlBar*>(this)->GetSelectedBar())
            arr.push_back(pPage->GetSafeHwnd());
        return;
    }
    CExtDynControlBar::CollectClickTargets(arr);
}

// The selected page is asked first, so a page can control the buttons in the container's caption.
// If it declines, CExtControlBar's own handling runs. Drawing and hit testing below follow the
// same order, which keeps the three answers consistent.
bool CExtDynTabControlBar::NcButtons_HandleQueryVisibility(bool& bVisible, CExtBarNcAreaButton* pButton,
                                                           CExtControlBar* pBar, LPARAM lParam)
{
    CExtControlBar* pPage = GetSelectedBar();
    if (pPage != nullptr && pPage->NcButtons_HandleQueryVisibility(bVisible, pButton, pBar, lParam))
        return true;
    return CExtControlBar::NcButtons_HandleQueryVisibility(bVisible, pButton, pBar, lParam);
}

bool CExtDynTabControlBar::NcButtons_HandleDraw(CDC& dc, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam)
{
    CExtControlBar* pPage = GetSelectedBar();
    if (pPage != nullptr && pPage->NcButtons_HandleDraw(dc, pButton, pBar, lParam))
        return true;
    return CExtControlBar::NcButtons_HandleDraw(dc, pButton, pBar, lParam);
}

bool CExtDynTabControlBar::NcButtons_HandleHitTest(UINT& nHit, CPoint pt, CExtBarNcAreaButton* pButton,
                                                   CExtControlBar* pBar, LPARAM lParam)
{
    CExtControlBar* pPage = GetSelectedBar();
    if (pPage != nullptr && pPage->NcButtons_HandleHitTest(nHit, pt, pButton, pBar, lParam))
        return true;
    return CExtControlBar::NcButtons_HandleHitTest(nHit, pt, pButton, pBar, lParam);
}

// =======================================================================================
// CExtDynamicTabbedControlBar
CExtDynamicTabbedControlBar::CExtDynamicTabbedControlBar() = default;

CExtDynamicTabbedControlBar::~CExtDynamicTabbedControlBar() = default;

// A dynamic bar is accepted only in its docked state; other kinds of bar are accepted without a
// test.
bool CExtDynamicTabbedControlBar::CanTabWith(CExtControlBar* pBar) const
{
    if (CExtDynamicControlBar* pDyn = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar))
        return pDyn->GetDynamicState() == CExtDynamicControlBar::__EDBS_DOCKED;
    return true;
}

// =======================================================================================
// Tabbing two bars together
CExtControlBar* CExtControlBar::GetTabContainer() const
{
    CExtDockDynTabBar* pDock = DYNAMIC_DOWNCAST(CExtDockDynTabBar, m_pDockBar);
    return pDock != nullptr ? pDock->GetTabContainer() : nullptr;
}

// Three cases: this bar is a container and takes pBar; it is a page, and its container is called
// instead; or it is a plain docked bar, and a new container takes its slot with both bars inside.
// Both bars must agree to be tabbed and neither may be in fixed mode. False is returned before
// anything moves if these conditions fail.
bool CExtControlBar::DockIntoTabbedContainer(CExtControlBar* pBar, int nIndex, CFrameWnd* pFrame, bool bRecalcNow)
{
    if (pBar == nullptr || pBar == this || !HasWindow(pBar) || m_hWnd == nullptr)
        return false;
    if (!CanTabWith(pBar) || !pBar->CanTabWith(this) || IsFixedMode() || pBar->IsFixedMode())
        return false;
    if (pFrame == nullptr)
        pFrame = m_pDockSite;
    if (!HasWindow(pFrame))
        return false;

    // Into this container.
    if (CExtDynTabControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this)) {
        CExtDynTabWnd* pStrip = pContainer->GetTabWnd();
        // Bit 0x20 keeps both bars from fitting themselves during the move. The old values are
        // saved and written back whole, so a bit already set by a caller survives.
        const BYTE nSavedThis = m_nTrackFlags;
        const BYTE nSavedBar = pBar->m_nTrackFlags;
        m_nTrackFlags |= 0x20;
        pBar->m_nTrackFlags |= 0x20;
        CFrameWnd* pOldFrame = HasWindow(pBar) ? pBar->GetParentFrame() : nullptr;
        // The old frame is remembered by handle, because a mini frame can disappear once its bar
        // has left; the handle is checked before the frame is recalculated below.
        const HWND hOldFrame = pOldFrame != nullptr ? pOldFrame->GetSafeHwnd() : nullptr;
        if (pBar->m_pDockBar != nullptr && !pBar->IsFloating() && pOldFrame != nullptr)
            pOldFrame->DelayRecalcLayout();
        const int nCountBefore = pStrip->GetItemCount();
        CExtDynTabControlBar* pOtherTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
        CDockBar* pOtherDock = pBar->m_pDockBar;
        pContainer->InsertBar(pBar, nIndex, false);
        // Finds the strip index of the new tab, then counts the visible tabs before it, because
        // SelectVisibleTab expects that number. Appending one bar to a hidden and a visible tab
        // gives index 2 and visible index 1, which SelectVisibleTab turns back into 2.
        const int nInserted = nIndex < 0 || nIndex > nCountBefore ? pStrip->GetItemCount() - 1 : nIndex;
        int nVisibleIndex = 0;
        for (int i = 0; i < nInserted && i < pStrip->GetItemCount(); ++i)
            if (pStrip->GetItemAt(i)->IsVisible())
                ++nVisibleIndex;
        pContainer->SelectVisibleTab(nVisibleIndex, true, false);
        pContainer->RepositionSingleChild(-1, -1, true);
        if (CFrameWnd* pParent = GetParentFrame()) {
            if (bRecalcNow)
                pParent->RecalcLayout();
            else
                pParent->DelayRecalcLayout();
        }
        // A container passed in has handed over its pages and is now an empty shell. It is taken
        // off the frame's and the dock bar's lists, and its dock bar pointer is cleared, before
        // its window is destroyed, so neither list keeps a dead bar.
        if (pOtherTabs != nullptr && HasWindow(pOtherTabs)) {
            pFrame->RemoveControlBar(pOtherTabs);
            if (pOtherDock != nullptr && HasWindow(pOtherDock))
                pOtherDock->CDockBar::RemoveControlBar(pOtherTabs, -1, 0);
            pOtherTabs->m_pDockBar = nullptr;
            pOtherTabs->DestroyWindow();
        } else if (HasWindow(pBar)) {
            pBar->RepositionSingleChild(-1, -1, true);
        }
        m_nTrackFlags = nSavedThis;
        if (HasWindow(pBar))
            pBar->m_nTrackFlags = nSavedBar;
        if (bRecalcNow) {
            CExtDockBar::OptimizeCircles(pFrame);
            if (hOldFrame != nullptr && ::IsWindow(hOldFrame))
                if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hOldFrame)))
                    pOld->RecalcLayout();
            if (HasWindow(pContainer))
                pContainer->RepositionSingleChild(-1, -1, true);
        }
        return true;
    }

    // Already a page: the container takes it.
    if (CExtDockDynTabBar* pTabDock = DYNAMIC_DOWNCAST(CExtDockDynTabBar, m_pDockBar))
        if (CExtDynTabControlBar* pContainer = pTabDock->GetTabContainer())
            return pContainer->DockIntoTabbedContainer(pBar, nIndex, pFrame, bRecalcNow);

    // A new container takes this bar's place.
    CDockBar* pDock = m_pDockBar;
    if (pDock == nullptr || !HasWindow(pDock))
        return false;
    // The frame may supply its own container class by storing a pointer through this message; if
    // it stores none, the standard class is used.
    CExtDynTabControlBar* pContainer = nullptr;
    ::SendMessageA(pFrame->GetSafeHwnd(), g_nMsgCreateTabbedBar, reinterpret_cast<WPARAM>(&pContainer), 0);
    if (pContainer == nullptr)
        pContainer = new CExtDynTabControlBar;
    const UINT nDockID = static_cast<UINT>(::GetDlgCtrlID(pDock->GetSafeHwnd()));
    // The container starts with this bar's window style, less the lowest bit and the visible bit.
    // The alignment is taken from m_dwStyle, where the framework keeps the bar styles.
    const DWORD dwStyle = (static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) & ~1u & ~WS_VISIBLE)
        | (m_dwStyle & CBRS_ALIGN_ANY) | 0x400F10;
    pContainer->m_pDockSite = pFrame;
    if (!pContainer->Create(nullptr, CWnd::FromHandle(::GetParent(m_hWnd)), nDockID, dwStyle | WS_VISIBLE)) {
        if (pContainer->GetSafeHwnd() == nullptr)
            delete pContainer;
        return false;
    }
    pContainer->m_pDockSite = pFrame;
    pContainer->m_pDockBar = pDock;
    pContainer->EnableDocking(CBRS_ALIGN_ANY);
    // Creation may already have entered the container in the frame's list; adding it again would
    // list it twice.
    bool bListed = false;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        if (pFrame->m_listControlBars.GetNext(pos) == pContainer)
            bListed = true;
    if (!bListed)
        pFrame->AddControlBar(pContainer);
    const int nPos = pDock->FindBar(this);
    // The container takes over the exact slot, so rows and neighbours stay as they are. Slot 0 is
    // the null before the first row and not a bar, hence the test for more than 0.
    if (nPos > 0)
        pDock->m_arrBars[nPos] = pContainer;
    CRect rcThis = WindowRectIn(m_hWnd, pDock->GetSafeHwnd());
    ::SetWindowPos(pContainer->GetSafeHwnd(), nullptr, rcThis.left, rcThis.top, rcThis.Width(), rcThis.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The container must start with this bar's sizes, because the layout update later copies the
    // container's sizes to its pages.
    pContainer->m_sizeDockedH = m_sizeDockedH;
    pContainer->m_sizeDockedV = m_sizeDockedV;
    pContainer->m_sizeFloated = m_sizeFloated;

    CExtDockDynBar* pInner = pContainer->m_pWndDynDocker;
    const BYTE nSavedThis = m_nTrackFlags;
    m_nTrackFlags |= 0x20;
    // The inner dock bar's array is written directly as one row: a null, this bar, a null. No
    // docking call does the rest, so the window's parent, m_pDockBar and the tab have to be set by
    // hand below.
    pInner->m_arrBars.RemoveAll();
    pInner->m_arrBars.Add(static_cast<void*>(nullptr));
    pInner->m_arrBars.Add(this);
    pInner->m_arrBars.Add(static_cast<void*>(nullptr));
    pInner->m_bFloating = FALSE;
    ::SetParent(m_hWnd, pInner->GetSafeHwnd());
    m_pDockBar = pInner;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nTrackFlags = nSavedThis;
    CExtDynTabWnd* pStrip = pContainer->GetTabWnd();
    pStrip->InsertBarTab(this, -1, false, false);
    CDockBar* pOldDockOfBar = pBar->m_pDockBar;
    const HWND hOldDockOfBar = pOldDockOfBar != nullptr ? pOldDockOfBar->GetSafeHwnd() : nullptr;
    // This bar already has tab 0, so pBar is appended after it. The dock bar it came from is
    // optimized afterwards, by its saved handle and only if it still exists.
    pContainer->InsertBar(pBar, -1, false);
    if (hOldDockOfBar != nullptr && ::IsWindow(hOldDockOfBar))
        if (CExtDockBar* pOld = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hOldDockOfBar)))
            if (pOld != pInner)
                pOld->OnDynamicLayoutOptimize();
    CExtDockBar::RemovePlaceHolderFromFrame(pFrame, static_cast<UINT>(::GetDlgCtrlID(m_hWnd)));
    if (HasWindow(pBar))
        CExtDockBar::RemovePlaceHolderFromFrame(pFrame, static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
    CExtDockBar::OptimizeCircles(pFrame);
    // Optimizing can destroy the container as well, so it is checked before it is used again.
    if (!HasWindow(pContainer))
        return false;
    pContainer->SelectVisibleTab(0, true, false);
    pContainer->RepositionSingleChild(-1, -1, true);
    // When the new container itself sits inside another container, that one has to lay out its
    // children again too.
    if (CExtDynControlBar* pOuterContainer = pContainer->GetRowContainer() != nullptr
            ? DYNAMIC_DOWNCAST(CExtDynControlBar, pContainer->GetRowContainer()) : nullptr)
        pOuterContainer->RepositionSingleChild(-1, -1, true);
    CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pContainer->GetParentFrame());
    // In a mini frame, or when the caller wants the result at once, the caption buttons are
    // created and placed before the layout is recalculated. Otherwise no recalculation of the
    // frame is requested here.
    if (pMini != nullptr || bRecalcNow) {
        pContainer->CreateNcAreaButtons();
        pContainer->LayoutNcAreaButtons();
        if (pMini != nullptr)
            pMini->RecalcLayout();
        pFrame->DelayRecalcLayout();
        if (bRecalcNow)
            pFrame->RecalcLayout();
    }
    if (m_pDockSite != nullptr)
        UpdateChildBarsCmdUI(pContainer, false);
    return true;
}

