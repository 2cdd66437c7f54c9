// Docking and floating a control bar from code: floating at a point in a new mini frame,
// docking at a frame side in a new circle, at the end of a given dock bar and circle, or
// beside another docked bar; and the resize zones a docked bar offers in its strips.
#include "CExtControlBar.h"

#include "CExtDockBar.h"
#include "CExtDynControlBar.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"

#include <framework/exceptions.h>

using namespace ExtBars;

// ---------------------------------------------------------------------------------------
// Floating
CExtMiniDockFrameWnd* CExtControlBar::CreateFloatingFrame(DWORD dwStyle)
{
    // Failure is reported by exception, never by a null return, so FloatBar uses the result
    // without testing it.
    CExtMiniDockFrameWnd* pFrame = new CExtMiniDockFrameWnd;
    if (!pFrame->Create(m_pDockSite, dwStyle)) {
        if (pFrame->GetSafeHwnd() == nullptr)
            delete pFrame;
        AfxThrowResourceException();
    }
    return pFrame;
}

void CExtControlBar::FloatBar(int x, int y, DWORD dwStyle)
{
    // A bar without a window or without a dock site is left as it is, with no error reported.
    if (m_hWnd == nullptr || m_pDockSite == nullptr)
        return;
    // The earlier value is kept so that a nested FloatBar call gives the outer call its own bar
    // back when it ends.
    CExtControlBar* pSaved = g_pBarBeingFloated;
    g_pBarBeingFloated = this;
    struct Restore
    {
        // The destructor covers every way out: the early return for a bar alone in its frame, the
        // normal end, and the exception CreateFloatingFrame throws.
        CExtControlBar* p;
        ~Restore() { g_pBarBeingFloated = p; }
    } restore{pSaved};

    // Alone in its mini frame already: only the frame moves.
    if (m_pDockBar != nullptr && m_pDockBar->m_bFloating && m_pDockBar->GetDockedCount() == 1) {
        HWND hMini = ::GetParent(m_pDockBar->GetSafeHwnd());
        // The proposed rectangle has its corner at the target point and the size of the bar, not
        // of the frame. For x = 100, y = 50 and a bar of 200 by 30 it is (100, 50, 300, 80). The
        // message is sent, not posted, so the local rectangle is still alive while it is handled;
        // the move below uses x and y themselves.
        CRect rc(x, y, x, y);
        CRect rcBar;
        ::GetWindowRect(m_hWnd, &rcBar);
        rc.right = x + rcBar.Width();
        rc.bottom = y + rcBar.Height();
        ::SendMessageA(hMini, CExtPopupMenuWnd::g_nMsgCustomFloatPos, reinterpret_cast<WPARAM>(hMini),
                       reinterpret_cast<LPARAM>(&rc));
        ::SetWindowPos(hMini, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_ptFloatPos = CPoint(x, y);
        return;
    }

    // Visibility is read before the bar changes parents, because the new frame is shown further
    // down only if the bar was visible here.
    const bool bVisible = IsStyleVisible(m_hWnd);
    // A dynamically sized bar passes that trait on to its frame, and any vertical orientation is
    // turned into top alignment. A request with CBRS_ALIGN_LEFT, for instance, ends as
    // CBRS_ALIGN_TOP.
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) != 0) {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if ((dwStyle & CBRS_ORIENT_VERT) != 0)
            dwStyle = (dwStyle & ~(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)) | CBRS_ALIGN_TOP;
    }
    // The old dock bar and frame are noted now because docking into the mini frame replaces them.
    // Handles are kept beside the pointers so that IsWindow can tell later whether the windows
    // still exist. A floating dock bar yields a null handle and skips the optimisation step below.
    CExtDockBar* pOldDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    const HWND hOldDock = (pOldDock != nullptr && !pOldDock->m_bFloating) ? pOldDock->GetSafeHwnd() : nullptr;
    CFrameWnd* pOldFrame = GetParentFrame();
    const HWND hOldFrame = pOldFrame != nullptr ? pOldFrame->GetSafeHwnd() : nullptr;

    CExtMiniDockFrameWnd* pMini = CreateFloatingFrame(dwStyle);
    ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // For a top-level window GWLP_HWNDPARENT sets the owner, not a parent. An owned frame stays
    // above the dock site's window and is destroyed with it.
    if (::GetWindow(pMini->GetSafeHwnd(), GW_OWNER) == nullptr)
        ::SetWindowLongPtrA(pMini->GetSafeHwnd(), GWLP_HWNDPARENT,
                            reinterpret_cast<LONG_PTR>(m_pDockSite->GetSafeHwnd()));
    // MFC's dock context reuses this point and style when the bar is next toggled to floating.
    // Only the alignment and multi-float bits are stored.
    if (m_pDockContext != nullptr) {
        m_pDockContext->m_ptMRUFloatPos = CPoint(x, y);
        m_pDockContext->m_dwMRUFloatStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    }
    // The flag is up only while DockControlBar runs, so code reached from that call can tell this
    // move from other docking.
    m_nTrackFlags |= 0x20;
    pMini->m_wndDockBar.DockControlBar(this);
    m_nTrackFlags &= ~0x20;
    pMini->RecalcLayout(TRUE);
    if (bVisible) {
        ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNA);
        ::UpdateWindow(pMini->GetSafeHwnd());
    }
    m_ptFloatPos = CPoint(x, y);

    // This concerns a dock bar that is not itself floating but may sit inside a mini frame.
    // Redrawing of that frame is held back during the optimisation, and its handle is tested again
    // afterwards because the frame may be gone by then.
    if (hOldDock != nullptr && ::IsWindow(hOldDock)) {
        CFrameWnd* pOldMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pOldDock->GetParentFrame());
        const HWND hOldMini = pOldMini != nullptr ? pOldMini->GetSafeHwnd() : nullptr;
        if (hOldMini != nullptr)
            ::SendMessageA(hOldMini, WM_SETREDRAW, FALSE, 0);
        pOldDock->OnDynamicLayoutOptimize();
        if (hOldMini != nullptr && ::IsWindow(hOldMini))
            ::SendMessageA(hOldMini, WM_SETREDRAW, TRUE, 0);
    }
    // A mini frame the bar came from is laid out at once, any other frame later. The dock site is
    // left out here since it gets its own RecalcLayout below.
    if (hOldFrame != nullptr && hOldFrame != m_pDockSite->GetSafeHwnd() && ::IsWindow(hOldFrame)) {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hOldFrame));
        if (CMiniDockFrameWnd* pOldMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pFrame))
            pOldMini->RecalcLayout();
        else if (pFrame != nullptr)
            pFrame->DelayRecalcLayout();
    }
    // The placeholder is looked up by the bar's control ID. Bars that dock as fixed bars keep
    // theirs.
    if (!DocksAsFixedBar())
        CExtDockBar::RemovePlaceHolderFromFrame(m_pDockSite, static_cast<UINT>(::GetDlgCtrlID(m_hWnd)));
    CExtDockBar::OptimizeCircles(m_pDockSite);
    m_pDockSite->RecalcLayout();
    RepositionSingleChild(-1, -1, true);
}

// ---------------------------------------------------------------------------------------
// Docking
UINT CExtControlBar::GetDockCircleNo() const
{
    // Zero is returned for a bar that is not in a CExtDockBar as well, so it does not prove that
    // the bar is docked. DockIntoDockBar takes zero as the dock bar found by ID itself, with no
    // circle lookup.
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    return pDock != nullptr ? pDock->GetCircleNo() : 0;
}

bool CExtControlBar::DockIntoDockBar(UINT nDockBarID, UINT nCircleNo, CFrameWnd* pFrame, bool bRecalc)
{
    if (pFrame == nullptr)
        pFrame = m_pDockSite;
    if (!HasWindow(pFrame) || m_hWnd == nullptr)
        return false;
    // With bRecalc false neither the circles nor the layout are touched, and both are left to the
    // caller. DockAtSide relies on this.
    if (bRecalc)
        CExtDockBar::OptimizeCircles(pFrame);
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nDockBarID));
    if (pDock == nullptr)
        return false;
    if (nCircleNo != 0)
        pDock = pDock->GetCircleDockBar(nCircleNo);
    if (pDock == nullptr)
        return false;
    pDock->DockControlBarAtEnd(this, true, true);
    if (bRecalc)
        pFrame->RecalcLayout();
    return true;
}

bool CExtControlBar::DockAtSide(UINT nDockBarID, bool bInnermost, CFrameWnd* pFrame, bool bRecalc)
{
    if (pFrame == nullptr)
        pFrame = m_pDockSite;
    if (!HasWindow(pFrame) || m_hWnd == nullptr)
        return false;
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()))
        ::ShowWindow(pMini->GetSafeHwnd(), SW_HIDE);
    // Empty circles go first: the circle made here must not be optimised away before the
    // bar is in it.
    if (bRecalc)
        CExtDockBar::OptimizeCircles(pFrame);
    // The new circle takes number 1. Without bInnermost the bar goes there; otherwise it goes into
    // the circle whose number AppendInnerCircle returns.
    CExtDockBar::InsertCircle(pFrame, 1);
    const UINT nCircle = bInnermost ? CExtDockBar::AppendInnerCircle(pFrame) : 1;
    // Passing false keeps OptimizeCircles from running again while the new circle is still empty.
    const bool bResult = DockIntoDockBar(nDockBarID, nCircle, pFrame, false);
    if (bRecalc)
        pFrame->RecalcLayout();
    return bResult;
}

bool CExtControlBar::DockNextToBar(int nPercent, CExtControlBar* pBarTarget, UINT nSideID, bool bUnused)
{
    (void)bUnused;
    if (pBarTarget == nullptr || pBarTarget == this || !HasWindow(pBarTarget) || m_hWnd == nullptr)
        return false;
    // A bar dragged with markers out of its own mini frame leaves that frame hidden.
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()))
        if (GetDraggedBar() == this && IsDockMarkerMode())
            ::ShowWindow(pMini->GetSafeHwnd(), SW_HIDE);
    // A page of a tab container docks beside the whole container.
    CExtControlBar* pRef = pBarTarget;
    if (CExtDockDynTabBar* pTabDock = DYNAMIC_DOWNCAST(CExtDockDynTabBar, pBarTarget->m_pDockBar))
        if (CExtDynTabControlBar* pTabs = pTabDock->GetTabContainer())
            pRef = pTabs;
    // Both frames are read before docking, since afterwards GetParentFrame would give this bar's
    // new frame. The own frame is dropped when it is the reference's dock site, which is laid out
    // separately below.
    CFrameWnd* pRefFrame = pRef->GetParentFrame();
    CFrameWnd* pOwnFrame = GetParentFrame();
    const HWND hOwnFrame = pOwnFrame != nullptr && pOwnFrame != pRef->m_pDockSite ? pOwnFrame->GetSafeHwnd() : nullptr;
    const HWND hRef = pRef->GetSafeHwnd();
    pRef->DelayShow(TRUE);
    DelayShow(TRUE);
    // The call is made on both sides of the docking: first for the row the bar is leaving, then
    // for the one it has joined.
    SetRowMinimized(false);
    const bool bDocked = pRef->DockBesideBar(this, nSideID, nPercent);
    SetRowMinimized(false);
    if (!bDocked)
        return false;
    if (HasWindow(pRefFrame))
        pRefFrame->RecalcLayout();
    // Losing its bar may have destroyed the old frame, so it is reached through its handle and
    // only if the window still exists.
    if (hOwnFrame != nullptr && ::IsWindow(hOwnFrame))
        if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hOwnFrame)))
            pOld->RecalcLayout();
    // The layouts above may have destroyed the reference bar. The docking itself has succeeded by
    // then, so the result is still true.
    if (!::IsWindow(hRef))
        return true;
    if (HasWindow(pRef->m_pDockSite))
        pRef->m_pDockSite->RecalcLayout();
    // The container to refit: the one floating in the reference's mini frame, else the one
    // holding the reference.
    CExtControlBar* pRefit = nullptr;
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pRef->GetParentFrame())) {
        HWND hFirst = ::GetWindow(pMini->m_wndDockBar.GetSafeHwnd(), GW_CHILD);
        pRefit = DYNAMIC_DOWNCAST(CExtDynControlBar, CWnd::FromHandlePermanent(hFirst));
    }
    if (pRefit == nullptr)
        pRefit = pRef->GetRowContainer();
    if (pRefit != nullptr && HasWindow(pRefit))
        pRefit->RepositionSingleChild(-1, -1, true);
    return true;
}

bool CExtControlBar::DockBarBeside(CExtControlBar* pBar, bool bAlong, bool bSecond, CFrameWnd* pFrame, bool bRecalc)
{
    if (pFrame == nullptr)
        pFrame = m_pDockSite;
    if (pBar == nullptr || !HasWindow(pBar) || !HasWindow(pFrame) || !HasWindow(this))
        return false;
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    if (pDock == nullptr)
        return false;
    const UINT nSide = GetDockBarCtrlId();
    // Along the row: into this bar's row, before or after it; across: a row of its own
    // before or after this bar's row.
    const bool bHorzRow = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
    const bool bInRow = bAlong;
    // Across the row, the meaning of bSecond flips with the side. At the top or left, second means
    // after this bar's row; at the bottom or right, it means before it.
    bool bBefore;
    if (bAlong)
        bBefore = bSecond;   // left of (or above) this bar when second
    else if (nSide == AFX_IDW_DOCKBAR_BOTTOM || nSide == AFX_IDW_DOCKBAR_RIGHT)
        bBefore = bSecond;
    else
        bBefore = !bSecond;
    // The bar leaves its old dock bar before FindBar runs. Both bars may share one dock bar, and a
    // position taken earlier could be off by the entries removed.
    if (pBar->m_pDockBar != nullptr) {
        if (CExtDockBar* pOld = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar))
            pOld->RemoveControlBar(pBar, -1, 0, true);
        else
            pBar->m_pDockBar->RemoveControlBar(pBar);
    }
    if (bInRow) {
        int nPos = pDock->FindBar(this);
        if (nPos < 0)
            return false;
        ::SetParent(pBar->GetSafeHwnd(), pDock->GetSafeHwnd());
        // The alignment bits are taken from the new dock bar and the floating bit is cleared, so
        // the style agrees with the side the bar now sits on.
        pBar->SetBarStyle((pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (pDock->m_dwStyle & CBRS_ALIGN_ANY)
                          | CBRS_BORDER_ANY);
        // With this bar at index 3, inserting before puts the new bar at 3 and moves this one to
        // 4; inserting after puts the new bar at 4. The array is changed directly, so the parent,
        // style and dock bar pointer have to be set by hand here.
        pDock->m_arrBars.InsertAt(bBefore ? nPos : nPos + 1, pBar);
        pBar->m_pDockBar = pDock;
        if (pBar->m_pDockSite == nullptr)
            pBar->m_pDockSite = pFrame;
        // The two share this bar's length.
        const bool bHorz = bHorzRow;
        // The odd unit stays with this bar: a length of 301 becomes 151 and 150, and the row's
        // total does not change.
        const LONG nLength = LengthRef(bHorz);
        LengthRef(bHorz) = nLength - nLength / 2;
        pBar->LengthRef(bHorz) = nLength / 2;
        pBar->ThicknessRef(bHorz) = ThicknessRef(bHorz);
    } else {
        pDock->DockControlBarNextToRow(this, pBar, bBefore);
    }
    if (bRecalc)
        pFrame->RecalcLayout();
    else
        pFrame->DelayRecalcLayout();
    return true;
}

// ---------------------------------------------------------------------------------------
// Resize zones
bool CExtControlBar::IsTrailingZoneEnabled() const
{
    // Hidden bars are filtered out so that the neighbour tested below is the next one on screen. A
    // bar that is itself hidden is not found and gets false.
    std::vector<CExtControlBar*> arrRow;
    GetRowToolkitBars(arrRow, true);
    std::vector<CExtControlBar*> arr;
    for (CExtControlBar* p : arrRow)
        if (p->IsVisible())
            arr.push_back(p);
    const bool bHorz = IsDockedHorizontally();
    for (size_t i = 0; i < arr.size(); ++i) {
        if (arr[i] != this)
            continue;
        // The zone is dead only when neither side can give way. With both minimums at 40, lengths
        // 40 and 100 leave it enabled, while 40 and 40 disable it. The last visible bar has only
        // its own length to give.
        const bool bThisAtMin = LengthRef(bHorz) == MinLength(bHorz);
        if (i + 1 >= arr.size())
            return !bThisAtMin;
        CExtControlBar* pNext = arr[i + 1];
        return !(bThisAtMin && pNext->LengthRef(bHorz) == pNext->MinLength(bHorz));
    }
    return false;
}

bool CExtControlBar::IsLeadingZoneEnabled() const
{
    std::vector<CExtControlBar*> arrRow;
    GetRowToolkitBars(arrRow, true);
    const bool bHorz = IsDockedHorizontally();
    // The loop stops at this bar, leaving the nearest visible bar before it, or null if there is
    // none.
    CExtControlBar* pPrev = nullptr;
    for (CExtControlBar* p : arrRow) {
        if (p == this)
            break;
        if (p->IsVisible())
            pPrev = p;
    }
    // Either bar being off its minimum is enough to enable the zone.
    if (pPrev != nullptr && pPrev->LengthRef(bHorz) != pPrev->MinLength(bHorz))
        return true;
    return LengthRef(bHorz) != MinLength(bHorz);
}

LRESULT CExtControlBar::HitTestResizeZones(CPoint ptScreen) const
{
    if (IsFixedMode() || IsFloating() || m_hWnd == nullptr)
        return HTCLIENT;
    CRect rcWnd, rcClient;
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::GetClientRect(m_hWnd, &rcClient);
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    // Equal rectangles mean the window has no non-client strip, so there is nowhere for a resize
    // zone to be.
    if (rcWnd == rcClient)
        return HTCLIENT;
    // The zone rectangles are relative to the window's corner, not the client area's. With the
    // window at (200, 100), screen point (350, 130) becomes (150, 30).
    const CPoint pt = ptScreen - rcWnd.TopLeft();
    const bool bHorz = IsDockedHorizontally();
    // The row zone is tested first and wins where zones overlap. A point in a zone that cannot be
    // used now gives HTNOWHERE instead of falling through to HTCLIENT. The border codes follow the
    // orientation: a horizontal row is resized at its bottom edge, a vertical one at its right.
    if (!m_rcRowResizer.IsRectEmpty() && m_rcRowResizer.PtInRect(pt))
        return CanResizeRow() ? (bHorz ? HTBOTTOM : HTRIGHT) : HTNOWHERE;
    if (!m_rcNextResizer.IsRectEmpty() && m_rcNextResizer.PtInRect(pt))
        return (CanResizeBar() && !IsLastInRow(true) && IsTrailingZoneEnabled()) ? (bHorz ? HTRIGHT : HTBOTTOM)
                                                                                 : HTNOWHERE;
    if (!m_rcPrevResizer.IsRectEmpty() && m_rcPrevResizer.PtInRect(pt))
        return (CanResizeBar() && !IsFirstInRow(true) && IsLeadingZoneEnabled()) ? (bHorz ? HTLEFT : HTTOP)
                                                                                : HTNOWHERE;
    return HTCLIENT;
}
