/*
 * Runs the tab strips along the four sides of a frame that stand in for docked bars while they are
 * auto-hidden, and switches bars into and out of that mode. FrameEnableAutoHide builds one slider
 * and four strips that share it, so one bar at a time can be slid out whichever strip it belongs
 * to. AutoHideModeSet is the way in: it hands a bar to the strip of its dock bar, where AppendBar
 * gives it tabs or RemoveBar takes them away and shows the bar again. A tab carries its bar's
 * pointer as LPARAM, and selecting the tab makes OnSelectionChange ask the slider to show that
 * bar. Bit 0x10 of a bar's m_nNcFlags marks it as auto-hidden, and the tabs and this bit have to
 * change together.
 */
#include "CExtDynAutoHideArea.h"

#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynControlBar.h"
#include "CExtDynTabControlBar.h"
#include "CExtDynTabWnd.h"
#include "CExtDynamicControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtTabStripDragOver.h"

#include <framework/app.h>

#include <algorithm>
#include <vector>

using namespace ExtBars;

int CExtControlBar::g_nAutoHideAnimationSteps = 5;
int CExtControlBar::g_nAutoHideAnimationStepTime = 10;
bool CExtControlBar::g_bAutoHideNoSlideOutAnimation = false;
bool CExtControlBar::g_bAutoHideNoSlideInAnimation = false;
// When set, OnClickedItem treats a press of the left button on the selected tab as a request to
// slide its bar back in.
bool CExtControlBar::g_bAutoHideClickOpenTabCollapses = false;
// When set, MayTabsReact skips its tests of the active window and the focus, so tabs also react in
// a frame the user is not working in.
bool CExtControlBar::g_bAutoHideIgnoreActivation = false;
// 1 gives the tabs their texts, -1 leaves it to the paint manager and any other value turns the
// texts off. WM_PAINT reads it, so a change takes effect at the strip's next paint.
int CExtControlBar::g_nAutoHideTabsTextMode = -1;
// Create reads this once for a strip, so it has to be set before FrameEnableAutoHide runs.
bool CExtControlBar::g_bRegisterAutoHideDropTarget = true;
bool CExtControlBar::g_bAutoHideCtrlPageKeys = true;

namespace {

// The order is part of the contract: GetFrameAutoHideAreas pairs index 0 to 3 with its top,
// bottom, left and right parameters, and AdjustFrameAreasZOrder stacks the strips in this
// sequence.
const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

// The tab holds a plain pointer and does not own the bar. A bar must therefore lose its tab before
// it is destroyed, and callers test the result with HasWindow before they use its window.
CExtControlBar* ItemBar(const CExtTabWnd::TAB_ITEM_INFO* pItem)
{
    return pItem != nullptr ? reinterpret_cast<CExtControlBar*>(pItem->LParamGet()) : nullptr;
}

DWORD AreaTabStyle(UINT nSide)
{
    DWORD dwOrient = __ETWS_ORIENT_TOP;
    switch (nSide) {
    case AFX_IDW_DOCKBAR_BOTTOM: dwOrient = __ETWS_ORIENT_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: dwOrient = __ETWS_ORIENT_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: dwOrient = __ETWS_ORIENT_RIGHT; break;
    default: break;
    }
    // Any side other than bottom, left and right falls back to the top orientation.
    return dwOrient | __ETWS_AUTOHIDE_SCROLL | __ETWS_GROUPED;
}

// The frame that holds the auto-hide areas for a window (a mini frame's parent frame).
CFrameWnd* AreaFrameOf(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    if (pFrame == nullptr && pWnd != nullptr)
        pFrame = pWnd->GetParentFrame();
    // Mini frames can be nested, so the climb goes on until a frame of another kind is reached. It
    // ends with null if there is none.
    while (pFrame != nullptr && DYNAMIC_DOWNCAST(CMiniFrameWnd, pFrame) != nullptr)
        pFrame = pFrame->GetParentFrame();
    return pFrame;
}

// The dock bar of circle 0 that a bar's dock bar belongs to, through nested containers.
CExtDockBar* OutermostDockBar(CControlBar* pBar)
{
    CExtDockBar* pDock = pBar != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar) : nullptr;
    // Each pass steps from the dock bar inside a container to the dock bar the container itself is
    // docked in. A container that is not docked in a CExtDockBar makes the result null.
    while (pDock != nullptr) {
        CExtDockDynBar* pInner = DYNAMIC_DOWNCAST(CExtDockDynBar, pDock);
        if (pInner == nullptr)
            break;
        CControlBar* pContainer = DYNAMIC_DOWNCAST(CControlBar, pInner->GetParent());
        if (pContainer == nullptr)
            break;
        pDock = DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar);
    }
    // The bar may sit in an inner circle, so the walk then goes outwards until no outer dock bar
    // is left.
    while (pDock != nullptr && pDock->GetOuterDockBar() != nullptr)
        pDock = pDock->GetOuterDockBar();
    return pDock;
}

} // namespace

IMPLEMENT_DYNCREATE(CExtDynAutoHideArea, CExtTabWnd)

CExtDynAutoHideArea::CExtDynAutoHideArea()
    : m_oleDropTarget(this)
{
}

CExtDynAutoHideArea::~CExtDynAutoHideArea() = default;

// The strip frees itself once its window is gone. It must therefore be made with new, and nothing
// else may delete it while its window exists.
void CExtDynAutoHideArea::PostNcDestroy()
{
    delete this;
}

// Create passes the side as the control id, so the window itself remembers it. The result is 0
// before the window exists.
UINT CExtDynAutoHideArea::GetSide() const
{
    return m_hWnd != nullptr ? static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) : 0;
}

void CExtDynAutoHideArea::NotifyA()
{
    if (m_pWndSlider != nullptr)
        m_pWndSlider->OnAreaNotifyA();
}

void CExtDynAutoHideArea::NotifyB()
{
    if (m_pWndSlider != nullptr)
        m_pWndSlider->OnAreaNotifyB();
}

bool CExtDynAutoHideArea::Create(CFrameWnd* pFrame, CExtDynAutoHideSlider* pSlider, UINT nSide)
{
    if (!HasWindow(pFrame) || pSlider == nullptr)
        return false;
    m_pWndSlider = pSlider;
    if (!CExtTabWnd::Create(pFrame, CRect(0, 0, 0, 0), nSide, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                            AreaTabStyle(nSide)))
        return false;
    // A child of a mirrored frame inherits the mirrored layout. Taking it off keeps client
    // coordinates running left to right, which GetItemsAreaMargins counts on when it swaps the
    // left and right strips.
    ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    // Every dock bar of this side, from the outer circle inwards, gets a pointer to the strip, so
    // a bar docked in any of them can find it. Dock bars added later are not reached by this loop.
    for (CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide)); pDock != nullptr;
         pDock = pDock->GetInnerDockBar())
        pDock->m_pAutoHideArea = this;
    AdjustFrameAreasZOrder(pFrame);
    // Registering a drop target needs OLE to be initialised. Without it the strip still works, but
    // tabs do not react to data dragged over them.
    if (CExtControlBar::g_bRegisterAutoHideDropTarget && AfxOleIsInitialized()) {
        m_oleDropTarget.m_pSlider = pSlider;
        m_oleDropTarget.Register(this);
    }
    return true;
}

// Chains the strips directly behind the right dock bar in the order of kSides. MFC sends
// WM_SIZEPARENT to a frame's children in z-order, so this order decides which strip takes its band
// first: top and bottom before left and right.
void CExtDynAutoHideArea::AdjustFrameAreasZOrder(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return;
    CControlBar* pRight = pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT);
    if (!HasWindow(pRight))
        return;
    HWND hAfter = pRight->GetSafeHwnd();
    for (UINT nSide : kSides) {
        HWND hArea = nullptr;
        // A strip has the same control id as the dock bar of its side, so the id alone could yield
        // the dock bar. The class test tells them apart.
        for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (static_cast<UINT>(::GetDlgCtrlID(h)) == nSide
                && DYNAMIC_DOWNCAST(CExtDynAutoHideArea, CWnd::FromHandlePermanent(h)) != nullptr) {
                hArea = h;
                break;
            }
        }
        // Create calls this after each new strip, so the first calls find some sides still without
        // one. These are skipped and the chain goes on from the last window placed.
        if (hArea == nullptr)
            continue;
        // A strip already in its place is left alone, which makes repeated calls cheap.
        if (::GetWindow(hAfter, GW_HWNDNEXT) != hArea)
            ::SetWindowPos(hArea, hAfter, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        hAfter = hArea;
    }
}

bool CExtDynAutoHideArea::FrameEnableAutoHide(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return false;
    // All four dock bars are checked before anything is created, so a frame that lacks one is
    // refused without leaving windows behind.
    for (UINT nSide : kSides)
        if (DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide)) == nullptr)
            return false;
    CExtDynAutoHideSlider* pSlider = new CExtDynAutoHideSlider;
    if (!pSlider->Create(pFrame)) {
        if (pSlider->GetSafeHwnd() == nullptr)
            delete pSlider;
        return false;
    }
    for (UINT nSide : kSides) {
        CExtDynAutoHideArea* pArea = new CExtDynAutoHideArea;
        if (!pArea->Create(pFrame, pSlider, nSide)) {
            if (pArea->GetSafeHwnd() == nullptr)
                delete pArea;
            return false;
        }
    }
    return true;
}

// Accepts any window inside the frame, and for a floating mini frame it finds the strips of the
// frame above it. Each out parameter may be null; those given are cleared first, so a side without
// a strip reads as null even when the search ends early.
void CExtDynAutoHideArea::GetFrameAutoHideAreas(HWND hWnd, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                                                CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight)
{
    CExtDynAutoHideArea** arr[4] = {ppTop, ppBottom, ppLeft, ppRight};
    for (CExtDynAutoHideArea** pp : arr)
        if (pp != nullptr)
            *pp = nullptr;
    CFrameWnd* pFrame = hWnd != nullptr && ::IsWindow(hWnd) ? AreaFrameOf(hWnd) : nullptr;
    if (!HasWindow(pFrame))
        return;
    for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtDynAutoHideArea* pArea = DYNAMIC_DOWNCAST(CExtDynAutoHideArea, CWnd::FromHandlePermanent(h));
        if (pArea == nullptr)
            continue;
        // The test for null keeps the first strip found for a side, should there be a second one
        // further down the z-order.
        for (int i = 0; i < 4; ++i)
            if (static_cast<UINT>(::GetDlgCtrlID(h)) == kSides[i] && arr[i] != nullptr && *arr[i] == nullptr)
                *arr[i] = pArea;
    }
}

// Looks for a tab that carries exactly this bar. AppendBar enters a tab container page by page, so
// a search for such a container finds nothing, while a search for one of its pages does. On
// failure the index is -1 and the result null.
CExtDynAutoHideArea* CExtDynAutoHideArea::FindAutoHideArea(CControlBar* pBar, int* pnIndex)
{
    if (pnIndex != nullptr)
        *pnIndex = -1;
    if (!HasWindow(pBar))
        return nullptr;
    CExtDynAutoHideArea* arr[4] = {};
    GetFrameAutoHideAreas(pBar->GetSafeHwnd(), &arr[0], &arr[1], &arr[2], &arr[3]);
    for (CExtDynAutoHideArea* pArea : arr) {
        if (pArea == nullptr)
            continue;
        const int nIndex = pArea->FindItemByLParam(reinterpret_cast<LPARAM>(pBar), -1, true, true);
        if (nIndex >= 0) {
            if (pnIndex != nullptr)
                *pnIndex = nIndex;
            return pArea;
        }
    }
    return nullptr;
}

CExtDynAutoHideSlider* CExtDynAutoHideArea::SliderOfBar(const CControlBar* pBar)
{
    CExtDockBar* pDock = pBar != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar) : nullptr;
    CExtDynAutoHideArea* pArea = pDock != nullptr ? pDock->GetAutoHideArea() : nullptr;
    return pArea != nullptr ? pArea->m_pWndSlider : nullptr;
}

// ---------------------------------------------------------------------------------------
// Bars entering and leaving
void CExtDynAutoHideArea::AppendBar(CExtControlBar* pBar, bool bNoSlideOut)
{
    // The strip must already have its window, and a bar without one is ignored because its tab
    // would have nothing to show.
    if (!HasWindow(pBar) || m_hWnd == nullptr)
        return;
    // Asked once for the bar passed in. For a container the answer therefore applies to all its
    // pages, whatever icons they have themselves.
    const bool bNoIcon = GetBarCommandIcon(pBar) == nullptr;
    // New tabs go to the end, so the present count is the index of the first one. Example: with 3
    // tabs on the strip and a container holding A, a detached B and a selected C, A becomes tab 3
    // and C tab 4; nSelect is 1 and the selection below goes to 3 + 1 = 4.
    int nFirst = GetItemCount();
    int nSelect = 0;
    CExtControlBar* pShow = pBar;
    CExtDynTabControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
    if (pContainer != nullptr && pContainer->GetTabWnd() != nullptr) {
        CExtDynTabWnd* pStrip = pContainer->GetTabWnd();
        int nAdded = 0;
        for (int i = 0; i < pStrip->GetItemCount(); ++i) {
            if ((pStrip->GetItemAt(i)->GetStyle() & __ETWI_DYN_DETACHED) != 0)
                continue;
            CExtControlBar* pPage = pStrip->GetTabBar(i, false);
            if (!HasWindow(pPage))
                continue;
            pPage->m_nNcFlags |= 0x10;
            // Only the first page inserted opens a group, so the pages of one container stay
            // together on the strip. Counting with nAdded rather than i keeps this right when
            // leading pages are skipped.
            DWORD dwStyle = nAdded == 0 ? __ETWI_GROUP_START : 0;
            if (!IsStyleVisible(pPage->GetSafeHwnd()))
                dwStyle |= __ETWI_INVISIBLE;
            if (bNoIcon)
                dwStyle |= __ETWI_DYN_NO_ICON;
            // No text or icon is stored with the tab. OnQueryItemText and OnQueryItemIcon fetch
            // them from the bar on demand, so a changed caption needs no update here.
            InsertItem(nullptr, static_cast<const CExtCmdIcon*>(nullptr), dwStyle, -1, reinterpret_cast<LPARAM>(pPage),
                       false);
            if (i == pStrip->SelectionGet()) {
                nSelect = nAdded;
                pShow = pPage;
            }
            ++nAdded;
        }
        if (nAdded == 0)
            return;
        // The container's selected page was not among those inserted, so the first new tab's bar
        // is shown instead.
        if (pShow == pBar)
            pShow = ItemBar(GetItemAt(nFirst));
    } else {
        pBar->m_nNcFlags |= 0x10;
        InsertItem(nullptr, static_cast<const CExtCmdIcon*>(nullptr),
                   __ETWI_GROUP_START | (bNoIcon ? __ETWI_DYN_NO_ICON : 0), -1, reinterpret_cast<LPARAM>(pBar), false);
    }
    // Realign the new group on its active tab without sliding anything.
    m_nAreaFlags |= 0x03;
    // Bit 0x01 makes OnSelectionChange leave the slider alone, and bit 0x02 lets MayTabsReact take
    // the window as active. Both must be off again before a real selection, or choosing a tab
    // would no longer slide its bar out.
    SelectionSet(nFirst + nSelect, false, false);
    SelectionSet(-1, false, false);
    m_nAreaFlags &= ~0x03;
    UpdateTabWnd(false);
    if (bNoSlideOut)
        return;
    // The new tabs can change the strip's size or make it appear, so the frame is laid out before
    // the slide starts from it.
    if (CFrameWnd* pFrame = pBar->GetDockingFrame())
        pFrame->RecalcLayout();
    if (m_pWndSlider != nullptr && HasWindow(pShow))
        m_pWndSlider->AutoHideSlideShow(pShow, true, false);
}

void CExtDynAutoHideArea::RemoveBar(CExtControlBar* pBar, bool bDelayShow)
{
    if (!HasWindow(pBar))
        return;
    CFrameWnd* pFrame = pBar->GetDockingFrame();
    CExtDynTabControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
    if (pContainer != nullptr && pContainer->GetTabWnd() != nullptr) {
        CExtDynTabWnd* pStrip = pContainer->GetTabWnd();
        CExtControlBar* pRepresentative = nullptr;
        int nActivePos = 0;
        // The pages leave the strip one by one through RemoveBar, except the group's active one.
        // That page is kept until the end as pRepresentative, so the group's active position is
        // known before its tab goes.
        for (int i = pStrip->GetItemCount() - 1; i >= 0; --i) {
            CExtControlBar* pPage = pStrip->GetTabBar(i, false);
            if (!HasWindow(pPage))
                continue;
            const int nIndex = FindItemByLParam(reinterpret_cast<LPARAM>(pPage), -1, true, true);
            // Pages without a tab, such as the detached ones AppendBar passed over, just lose
            // their mark.
            if (nIndex < 0) {
                pPage->m_nNcFlags &= ~0x10;
                continue;
            }
            if (pRepresentative == nullptr && GetItemAt(nIndex)->IsInGroupActive()) {
                int nGroupFirst = nIndex, nGroupLast = nIndex;
                GetItemGroupRange(nIndex, nGroupFirst, nGroupLast);
                // Pages are visited from last to first, so the tabs in front of this one are still
                // there to count. Example: in a group at 3 to 5 with 4 active, tab 5 has gone
                // already and 4 - 3 gives 1, the position handed to SelectVisibleTab below.
                nActivePos = nIndex - nGroupFirst;
                pRepresentative = pPage;
                continue;
            }
            RemoveBar(pPage, bDelayShow);
        }
        pContainer->m_nNcFlags &= ~0x10;
        if (pRepresentative == nullptr) {
            // No page was the group's active one: the first one left stands for the group.
            for (int i = 0; i < pStrip->GetItemCount() && pRepresentative == nullptr; ++i) {
                CExtControlBar* pPage = pStrip->GetTabBar(i, false);
                if (HasWindow(pPage) && FindItemByLParam(reinterpret_cast<LPARAM>(pPage), -1, true, true) >= 0)
                    pRepresentative = pPage;
            }
        }
        if (pRepresentative != nullptr) {
            pRepresentative->m_nNcFlags &= ~0x10;
            // The index is looked up again because removing the other pages has shifted the tabs.
            const int nIndex = FindItemByLParam(reinterpret_cast<LPARAM>(pRepresentative), -1, true, true);
            if (nIndex >= 0)
                RemoveItems(nIndex, 1, false);
        }
        UpdateTabWnd(true);
        if (pFrame == nullptr)
            return;
        // The delayed way leaves showing and layout to the frame's next idle update, so several
        // bars can be changed with a single layout at the end.
        if (bDelayShow) {
            pFrame->ShowControlBar(pContainer, TRUE, TRUE);
            pFrame->DelayRecalcLayout();
        } else {
            // Shown at once, the order counts: room is made first, the page is marked to be shown,
            // then the container appears and the frame is laid out, and last the page that was
            // active on the strip is selected again.
            pContainer->MakeRoomOnShow();
            if (HasWindow(pRepresentative))
                pFrame->ShowControlBar(pRepresentative, TRUE, TRUE);
            pFrame->ShowControlBar(pContainer, TRUE, FALSE);
            pContainer->SelectVisibleTab(nActivePos, true, true);
        }
        return;
    }
    // The mark is cleared even if the bar has no tab, so a bar cannot stay marked as auto-hidden
    // after this call.
    pBar->m_nNcFlags &= ~0x10;
    const int nIndex = FindItemByLParam(reinterpret_cast<LPARAM>(pBar), -1, true, true);
    if (nIndex >= 0)
        RemoveItems(nIndex, 1, false);
    UpdateTabWnd(true);
    if (pFrame == nullptr)
        return;
    if (!bDelayShow) {
        // A page inside a tab container takes its room from the container, so only a bar docked by
        // itself makes room.
        if (DYNAMIC_DOWNCAST(CExtDockDynTabBar, pBar->m_pDockBar) == nullptr)
            pBar->MakeRoomOnShow();
        pFrame->ShowControlBar(pBar, TRUE, FALSE);
    } else {
        pFrame->ShowControlBar(pBar, TRUE, TRUE);
        pFrame->DelayRecalcLayout();
    }
}

// ---------------------------------------------------------------------------------------
// Selection
bool CExtDynAutoHideArea::MayTabsReact() const
{
    // Tells whether the user is working in this frame. The active window must be the strip or one
    // of its ancestors, and the focus must be in the frame or in a frame that belongs to it; an
    // active MDI child passes without the focus. This keeps tabs quiet while the mouse crosses a
    // window in the background.
    if (CExtControlBar::g_bAutoHideIgnoreActivation)
        return true;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return false;
    bool bActive = (m_nAreaFlags & 0x02) != 0;
    if (!bActive) {
        HWND hActive = ::GetActiveWindow();
        for (HWND h = m_hWnd; h != nullptr && !bActive; h = ::GetParent(h))
            bActive = h == hActive;
    }
    if (!bActive)
        return false;
    const HWND hFrame = pFrame->GetSafeHwnd();
    HWND hFocus = ::GetFocus();
    if (hFocus != nullptr) {
        if (hFocus == hFrame || ::IsChild(hFrame, hFocus))
            return true;
        // The focus lies outside the frame's own children. It still counts when it is in a
        // separate frame, such as a floating bar's, whose parent or owner is this frame or a
        // window inside it.
        CWnd* pFocus = CWnd::FromHandle(hFocus);
        CFrameWnd* pFocusFrame = DYNAMIC_DOWNCAST(CFrameWnd, pFocus);
        if (pFocusFrame == nullptr)
            pFocusFrame = pFocus->GetParentFrame();
        if (pFocusFrame != nullptr) {
            HWND hParent = ::GetParent(pFocusFrame->GetSafeHwnd());
            if (hParent == hFrame || (hParent != nullptr && ::IsChild(hFrame, hParent)))
                return true;
            if (pFocusFrame->GetParentFrame() == pFrame)
                return true;
        }
    }
    if (CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pFrame)) {
        CMDIFrameWnd* pMdi = pChild->GetMDIFrame();
        if (pMdi != nullptr && pMdi->MDIGetActive() == pChild)
            return true;
    }
    return false;
}

bool CExtDynAutoHideArea::OnSelectionChange(int nOld, int nNew, bool bPreTest)
{
    // Called twice for a change: first with bPreTest, where false vetoes it, then again once the
    // selection has moved. The first call clears the slider and the second fills it.
    const bool bProgrammatic = (m_nAreaFlags & 0x01) != 0;
    if (bPreTest) {
        if (!CExtTabWnd::OnSelectionChange(nOld, nNew, true))
            return false;
        // Selecting the selected tab again while its bar is visible is refused, so hovering does
        // not start the slide anew.
        if (nOld == nNew && nNew >= 0 && m_pWndSlider != nullptr && m_pWndSlider->GetSafeHwnd() != nullptr
            && ::IsWindowVisible(m_pWndSlider->GetSafeHwnd()))
            return false;
        // Only a real tab is held back here. Clearing the selection with -1 is let through even
        // when the frame is inactive.
        if (!MayTabsReact() && nNew >= 0)
            return false;
        // The strips share one slider, so a bar that is still out is put back at once, without
        // animation, before the next one takes its place.
        if (nNew >= 0 && nNew < GetItemCount() && !bProgrammatic && m_pWndSlider != nullptr)
            if (CExtControlBar* pShown = m_pWndSlider->GetBarShown())
                if (m_pWndSlider->IsOut())
                    m_pWndSlider->AutoHideSlideShow(pShown, false, false);
        return true;
    }
    if (bProgrammatic || nNew < 0 || nNew >= GetItemCount() || GetVisibleItemCount() <= 0 || m_pWndSlider == nullptr)
        return true;
    CExtControlBar* pBar = ItemBar(GetItemAt(nNew));
    if (!HasWindow(pBar) || pBar->IsCustomizeMode())
        return true;
    // CycleTabs sets the flag so that a bar chosen with the keys appears at once. It is used up
    // here, so the next choice with the mouse is animated again.
    const bool bAnimate = !m_bKeyboardSelect;
    m_bKeyboardSelect = false;
    m_pWndSlider->AutoHideSlideShow(pBar, true, bAnimate);
    return true;
}

bool CExtDynAutoHideArea::OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags)
{
    if (CExtControlBar::g_bAutoHideClickOpenTabCollapses && bPressed && nButton == 1 && nIndex == SelectionGet()
        && nIndex >= 0) {
        // Clearing the selection does not bring the bar in, because OnSelectionChange leaves the
        // slider alone for -1. The slide has to be asked for separately.
        CExtControlBar* pShown = m_pWndSlider != nullptr ? m_pWndSlider->GetBarShown() : nullptr;
        SelectionSet(-1, false, true);
        if (pShown != nullptr)
            m_pWndSlider->AutoHideSlideShow(pShown, false, true);
        return true;
    }
    return CExtTabWnd::OnClickedItem(nIndex, bPressed, nButton, nFlags);
}

// Moves to the next tab that can be shown, wrapping at the ends. With 4 tabs, going forward from 3
// leads to (3 + 1) % 4 = 0 and going back from 0 leads to 3. The search gives up when it is back
// at the start.
bool CExtDynAutoHideArea::CycleTabs(bool bForward)
{
    const int nCount = GetItemCount();
    const int nSel = SelectionGet();
    int i = nSel;
    for (int nStep = 0; nStep < nCount; ++nStep) {
        i = bForward ? (i + 1) % nCount : (i <= 0 ? nCount - 1 : i - 1);
        if (i == nSel)
            break;
        const TAB_ITEM_INFO* pItem = GetItemAt(i);
        if (!pItem->IsVisible() || (pItem->GetStyle() & __ETWI_DYN_DETACHED) != 0)
            continue;
        CExtControlBar* pBar = ItemBar(pItem);
        // A bar whose window is visible already has nothing to slide out, so its tab is passed
        // over.
        if (!HasWindow(pBar) || IsStyleVisible(pBar->GetSafeHwnd()))
            continue;
        HideTips();
        m_bKeyboardSelect = true;
        SelectionSet(i, true, true);
        // Reset here as well, because a change vetoed in the pre-test never reaches the place in
        // OnSelectionChange that clears the flag.
        m_bKeyboardSelect = false;
        HWND hContent = m_pWndSlider != nullptr && m_pWndSlider->GetSafeHwnd() != nullptr
                            ? ::GetWindow(m_pWndSlider->GetSafeHwnd(), GW_CHILD)
                            : nullptr;
        // The focus follows the keys into the slider's content, but only if that is visible and
        // enabled and the bar allows it. Otherwise it stays where it was.
        if (hContent != nullptr && ::IsWindowVisible(hContent) && ::IsWindowEnabled(hContent)
            && pBar->QueryFocusChangeAllowed(CWnd::FromHandle(hContent)))
            ::SetFocus(hContent);
        break;
    }
    return true;
}

BOOL CExtDynAutoHideArea::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Page Down goes forward and Ctrl+Page Up back, while Shift or Alt held as well leaves
    // the key to others. A tab must be selected already, so the keys move between bars but do not
    // open the first one.
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && CExtControlBar::g_bAutoHideCtrlPageKeys
        && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) && GetVisibleItemCount() > 0 && SelectionGet() >= 0
        && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 && (::GetKeyState(VK_SHIFT) & 0x8000) == 0
        && (::GetKeyState(VK_MENU) & 0x8000) == 0)
        return CycleTabs(pMsg->wParam == VK_NEXT) ? TRUE : FALSE;
    return CExtTabWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------
// Items
CExtCmdIcon* CExtDynAutoHideArea::OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const
{
    return GetBarCommandIcon(ItemBar(pItem));
}

const CString* CExtDynAutoHideArea::OnQueryItemText(const TAB_ITEM_INFO* pItem) const
{
    // One static string serves all strips, so the returned pointer holds its text only until the
    // next call. A caller that needs it longer has to copy it. A bar without a window gives an
    // empty text.
    static CString s_strText;
    s_strText.Empty();
    CExtControlBar* pBar = ItemBar(pItem);
    if (HasWindow(pBar))
        pBar->GetCaptionText(5, s_strText);
    return &s_strText;
}

void CExtDynAutoHideArea::PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                                        bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                                        bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                                        const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                                        CExtCmdIcon* pIcon)
{
    // A flashing bar's tab stands out selected, not grouped, in the caption's flash colours.
    if (PaintFlashingBarItem(ItemBar(pItem), false, dc, rcItemsArea, nIndex, pItem, bTopOrLeft, bHorizontal,
                             bCentered, bInGroupActive, bInvertedVerticalText, rcItem, sizeText, font, sText, pIcon))
        return;
    CExtTabWnd::PaintItemImpl(dc, rcItemsArea, nIndex, pItem, bTopOrLeft, bHorizontal, bSelected, bCentered, bGrouped,
                              bInGroupActive, bInvertedVerticalText, rcItem, sizeText, font, sText, pIcon);
}

void CExtDynAutoHideArea::GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross)
{
    CExtTabWnd::GetItemsAreaMargins(nBefore, nAfter, nAcross);
    // The base class's margin across the strip is dropped on all four sides; the rest of the
    // method concerns top and bottom alone.
    nAcross = 0;
    const UINT nSide = GetSide();
    if ((nSide != AFX_IDW_DOCKBAR_TOP && nSide != AFX_IDW_DOCKBAR_BOTTOM) || m_hWnd == nullptr)
        return;
    CExtDynAutoHideArea *pTop = nullptr, *pBottom = nullptr, *pLeft = nullptr, *pRight = nullptr;
    GetFrameAutoHideAreas(m_hWnd, &pTop, &pBottom, &pLeft, &pRight);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // The left and right strips reach over the ends of the top and bottom ones.
    auto reaches = [](CExtDynAutoHideArea* pArea) {
        // A side strip counts only when it has tabs and its dock bar belongs to the outermost
        // circle, since an empty strip is hidden and takes no room.
        if (pArea == nullptr || pArea->GetItemCount() == 0)
            return false;
        CFrameWnd* pFrame = pArea->GetParentFrame();
        CExtDockBar* pDock = pFrame != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(pArea->GetSide()))
                                               : nullptr;
        return pDock != nullptr && pDock->GetCircleNo() == 0;
    };
    // The strip lays its items out left to right on the screen; a frame laid out right to
    // left shows its left side, strip and all, at the right.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && (::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        std::swap(pLeft, pRight);
    // The side strip's width is taken to equal this strip's height. Example: for a top strip 22
    // pixels high with tabs on the left side, the first tab starts 22 pixels further in.
    if (reaches(pLeft))
        nBefore += rc.Height();
    if (reaches(pRight))
        nAfter += rc.Height();
}

void CExtDynAutoHideArea::AdjustVisibility()
{
    if (m_hWnd == nullptr)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    // The strip shows while it has tabs, but never during print preview.
    const bool bShow = GetItemCount() > 0 && (pFrame == nullptr || !CExtControlBar::IsPrintPreviewActive(pFrame));
    const bool bVisible = IsStyleVisible(m_hWnd);
    // Nothing is done when the state is right already, which saves needless window messages and
    // repainting.
    if (bShow == bVisible)
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
                       | (bShow ? (SWP_SHOWWINDOW | SWP_FRAMECHANGED) : SWP_HIDEWINDOW));
}

void CExtDynAutoHideArea::OnItemInserted(int nIndex, TAB_ITEM_INFO* pItem)
{
    CExtTabWnd::OnItemInserted(nIndex, pItem);
    UpdateTabWnd(false);
}

// ---------------------------------------------------------------------------------------
// Window
void CExtDynAutoHideArea::OnWindowRectChanged(bool bPositionOnly)
{
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // Default handling of WM_WINDOWPOSCHANGED sends WM_SIZE from within, so one resize arrives
    // here twice. The stored rectangle turns the second call into a no-op, and bPositionOnly is
    // left to matter for plain moves.
    if (rc == m_rcLastWindow)
        return;
    m_rcLastWindow = rc;
    // A bar that is out was placed against the old rectangle, so the slide is cancelled. This is
    // not done during an animation, or for a move while the slider is being resized, where the
    // change may come from the slider's own work. The message is posted so that the current layout
    // can finish first.
    if (m_pWndSlider == nullptr || m_pWndSlider->GetSafeHwnd() == nullptr || !m_pWndSlider->IsOut()
        || m_pWndSlider->IsAnimating() || (bPositionOnly && m_pWndSlider->IsResizing()))
        return;
    ::PostMessageA(m_pWndSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
}

void CExtDynAutoHideArea::OnAreaContextMenu(CPoint ptScreen)
{
    // No menu opens while menus are locked, a bar is dragged or sliding, a hover selection is
    // pending, a frame up the chain is in help mode or a bar on the strip is being customised.
    if (CExtControlBar::g_bBarsMenuLocked || CExtControlBar::GetDraggedBar() != nullptr)
        return;
    if (m_pWndSlider != nullptr && m_pWndSlider->IsAnimating())
        return;
    if (GetHoverSelectPending() >= 0)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    for (CFrameWnd* p = pFrame; p != nullptr; p = p->GetParentFrame())
        if (p->m_bHelpMode)
            return;
    for (int i = 0; i < GetItemCount(); ++i) {
        CExtControlBar* pBar = ItemBar(GetItemAt(i));
        if (HasWindow(pBar) && pBar->IsCustomizeMode())
            return;
    }
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    if (!pPopup->CreatePopupMenu(pFrame->GetSafeHwnd())) {
        delete pPopup;
        return;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(8, pPopup, this, ptScreen, WM_CONTEXTMENU, nullptr);
    // Handlers are asked first, and one that answers true replaces the default list. The second
    // Notify below runs in either case, so the menu can still be changed before it opens.
    if (!data.Notify(false)) {
        for (int i = 0; i < GetItemCount(); ++i) {
            const TAB_ITEM_INFO* pItem = GetItemAt(i);
            CExtControlBar* pBar = ItemBar(pItem);
            if (!HasWindow(pBar) || (pBar->GetBarFlags() & 0x40) == 0)
                continue;
            // A separator marks the start of each group, except at the top of the menu.
            if (pItem->IsGroupStart() && pPopup->ItemGetCount() > 0)
                pPopup->ItemInsert(ID_SEPARATOR);
            pPopup->ItemInsert(static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
        }
    }
    data.Notify(true);
    // An empty menu is never tracked, so it has to be freed here.
    if (pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return;
    }
    pFrame->SetFocus();
    pPopup->TrackPopupMenu(0x800, ptScreen.x, ptScreen.y);
}

LRESULT CExtDynAutoHideArea::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT: {
        const int nMode = CExtControlBar::g_nAutoHideTabsTextMode;
        // -1 lets the look decide.
        const bool bTexts = nMode == 1 || (nMode == -1 && g_PaintManagerHolder->IsAutoHideTabTextShown(this));
        const bool bHas = (GetTabWndStyle() & __ETWS_GROUPED_EXPAND_ITEMS) != 0;
        // The style is touched only when it differs. Updating the strip at every paint would ask
        // for another paint each time.
        if (bTexts != bHas) {
            ModifyTabWndStyle(bTexts ? 0 : __ETWS_GROUPED_EXPAND_ITEMS, bTexts ? __ETWS_GROUPED_EXPAND_ITEMS : 0, false);
            UpdateTabWnd(false);
        }
        break;
    }
    case WM_SIZE: {
        // The base class goes first, so the tabs are laid out for the new size before an open
        // slide is cancelled.
        const LRESULT lResult = CExtTabWnd::WindowProc(nMsg, wParam, lParam);
        OnWindowRectChanged(false);
        return lResult;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT lResult = CExtTabWnd::WindowProc(nMsg, wParam, lParam);
        OnWindowRectChanged(true);
        return lResult;
    }
    case WM_SIZEPARENT: {
        // The strip stands inside the dock bar of its side. A frame laid out right to left
        // mirrors both (its left side shows at the right), so the strip takes its band from
        // the same edge as in any frame.
        OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam), false);
        const LRESULT lResult = 0;
        CFrameWnd* pFrame = GetParentFrame();
        // A hidden strip takes no band, so the dock bar's inner edge stays as it is.
        if (pFrame == nullptr || !IsStyleVisible(m_hWnd))
            return lResult;
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(GetSide()));
        if (pDock == nullptr || pDock->GetCircleNo() != 0)
            return lResult;
        CRect rc;
        ::GetWindowRect(m_hWnd, &rc);
        // The band is in screen coordinates, where a mirrored frame has its left side at
        // the right.
        UINT nSide = GetSide();
        if ((::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
            if (nSide == AFX_IDW_DOCKBAR_LEFT)
                nSide = AFX_IDW_DOCKBAR_RIGHT;
            else if (nSide == AFX_IDW_DOCKBAR_RIGHT)
                nSide = AFX_IDW_DOCKBAR_LEFT;
        }
        // Bars dropped at this side dock inside the strip.
        CRect& rcEdge = pDock->m_rcInnerEdge;
        // The edge is widened by the strip's thickness. Example: a top strip 22 pixels high moves
        // rcEdge.bottom down by 22. The amount is added to what is there, so the rectangle has to
        // be set afresh in each layout pass before this message arrives, or it would keep growing.
        switch (nSide) {
        case AFX_IDW_DOCKBAR_TOP: rcEdge.bottom += rc.Height(); break;
        case AFX_IDW_DOCKBAR_LEFT: rcEdge.right += rc.Width(); break;
        case AFX_IDW_DOCKBAR_RIGHT: rcEdge.left -= rc.Width(); break;
        default: rcEdge.top -= rc.Height(); break;
        }
        return lResult;
    }
    case WM_CONTEXTMENU:
        // The casts to short keep the sign, since screen coordinates are negative on a monitor to
        // the left of or above the main one.
        OnAreaContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The base class is bypassed so that a right click neither presses nor selects a tab. The
        // default handling of the button's release then produces WM_CONTEXTMENU.
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    default:
        break;
    }
    return CExtTabWnd::WindowProc(nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// OLE data dragged over the strip
DROPEFFECT CExtDynAutoHideArea::CDynDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                            CPoint point)
{
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CExtDynAutoHideArea::CDynDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                           CPoint point)
{
    (void)pWnd;
    (void)pDataObject;
    (void)dwKeyState;
    if (m_pArea == nullptr || m_pArea->GetSafeHwnd() == nullptr)
        return DROPEFFECT_NONE;
    // While any bar of the strip is being customised, dragged data belongs to that work, so no tab
    // reacts to it.
    for (int i = 0; i < m_pArea->GetItemCount(); ++i) {
        CExtControlBar* pBar = ItemBar(m_pArea->GetItemAt(i));
        if (HasWindow(pBar) && pBar->IsCustomizeMode())
            return DROPEFFECT_NONE;
    }
    // The tab under the cursor slides its bar out at once.
    return ExtTabStripDragOver::SelectItem(m_pArea, m_pArea->HitTest(point), 0);
}

// =======================================================================================
// Switching a bar's auto-hide mode
bool CExtControlBar::AutoHideModeSet(bool bAutoHide, bool bAnimate, bool bRecalcLayout, bool bSilent)
{
    (void)bAnimate;
    // Returns false when the bar is fixed or floating or has no strip to go to, and true when it
    // is in the wanted mode already.
    if ((bAutoHide || AutoHideModeGet()) && IsFixedMode())
        return false;
    if (IsFloating())
        return false;
    if (AutoHideModeGet() == bAutoHide)
        return true;
    // A page cannot change alone: the request goes to its container, and all the pages move
    // together. When hiding, bSilent is forced to true, so AppendBar does not slide the bar out.
    if (CExtControlBar* pContainer = GetTabContainer()) {
        pContainer->m_nSavedExtent = 0;
        return pContainer->AutoHideModeSet(bAutoHide, bAnimate, bRecalcLayout, bAutoHide ? true : bSilent);
    }
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    CExtDynAutoHideArea* pArea = pDock != nullptr ? pDock->GetAutoHideArea() : nullptr;
    if (pArea == nullptr || pArea->GetSafeHwnd() == nullptr)
        return false;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return false;
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this);
    if (bAutoHide) {
        // A visible bar is hidden before it gets its tab, since the slider takes over showing it.
        // Hiding is delayed, so the frame is laid out later and not in the middle of the switch.
        if (IsStyleVisible(m_hWnd)) {
            pFrame->ShowControlBar(this, FALSE, TRUE);
            pFrame->DelayRecalcLayout();
        }
        pArea->AppendBar(this, bSilent);
        // The bar may be docked inside a nested container, so the tab is looked for on the strip
        // of the outermost dock bar. The bar's own strip serves when no such dock bar is found.
        CExtDockBar* pOuter = OutermostDockBar(this);
        CExtDynAutoHideArea* pOuterArea = pOuter != nullptr ? pOuter->GetAutoHideArea() : pArea;
        if (pOuterArea != nullptr) {
            const int nIndex = pOuterArea->FindItemByLParam(reinterpret_cast<LPARAM>(this), -1, true, true);
            if (CExtTabWnd::TAB_ITEM_INFO* pItem = pOuterArea->GetItemAt(nIndex))
                pItem->ModifyStyle(0, __ETWI_IN_GROUP_ACTIVE);
        }
    } else {
        pFrame->DelayRecalcLayout();
        // The content goes home before the bar shows again.
        CExtDynAutoHideSlider* pSlider = pArea->GetAutoHideSlider();
        if (pSlider != nullptr && pSlider->GetSafeHwnd() != nullptr && pSlider->IsOut()) {
            CExtControlBar* pShown = pSlider->GetBarShown();
            // Sent rather than posted, because the content has to be back before RemoveBar shows
            // the bar. Without bSilent this is done only if the bar that is out is this one or one
            // of its pages.
            if (bSilent || pShown == this || (pShown != nullptr && pShown->GetTabContainer() == this))
                ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        }
        pArea->RemoveBar(this, bSilent);
        if (pTabs != nullptr && pTabs->GetTabWnd() != nullptr) {
            CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
            for (int i = 0; i < pStrip->GetItemCount(); ++i) {
                CExtControlBar* pPage = pStrip->GetTabBar(i, false);
                if (!HasWindow(pPage))
                    continue;
                CExtDynamicControlBar* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pPage);
                // A silent switch leaves the pages docked but hidden, while otherwise they are
                // docked and stay shown.
                if (bSilent) {
                    if (IsStyleVisible(pPage->GetSafeHwnd()))
                        pFrame->ShowControlBar(pPage, FALSE, TRUE);
                    if (pDynamic != nullptr)
                        pDynamic->SetDynamicState(CExtDynamicControlBar::__EDBS_DOCKED, false);
                } else if (pDynamic != nullptr) {
                    pDynamic->SetDynamicState(CExtDynamicControlBar::__EDBS_DOCKED, true);
                }
            }
        }
    }
    // For a tab container AppendBar marks only the pages, so the container gets its own mark here.
    m_nNcFlags = static_cast<BYTE>(bAutoHide ? (m_nNcFlags | 0x10) : (m_nNcFlags & ~0x10));
    if (!bRecalcLayout)
        return true;
    const BYTE nSaved = m_nNcFlags;
    // The mark is off while OnBarHidden runs, so the bar is handled there as an ordinary hidden
    // one, and it is put back before the layout. Example: 0x11 becomes 0x01 for the call and 0x11
    // again afterwards.
    m_nNcFlags &= ~0x10;
    if (bAutoHide)
        OnBarHidden();
    m_nNcFlags = nSaved;
    pFrame->RecalcLayout();
    // The mode and the window are tested again because the layout may have run other code in
    // between.
    if (!AutoHideModeGet() && HasWindow(this)) {
        LayoutNcAreaButtons();
        ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        ::PostMessageA(m_hWnd, WM_TIMER, 4101, 0);
    }
    // Delivers what was posted above before returning. Other handlers can run here as well, so a
    // caller should not count on earlier state being unchanged.
    PumpPendingMessages();
    return true;
}
