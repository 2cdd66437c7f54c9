/*
 * Implements a docked control bar that holds a dock bar of its own, so several bars can share one
 * slot of an outer dock bar, nested to any depth. The container forwards sizing, painting and
 * caption-button calls to its inner dock bar or the bars in it. The inner dock bar turns its bar
 * array into rows, shares its client area among them and moves their windows. Pending changes are
 * recorded in m_nDynFlags and in the bars' docked sizes, which the layout steps both read and
 * write. Once one bar or none is left, the container is dissolved, and both objects delete
 * themselves with their windows.
 */
#include "CExtDynControlBar.h"

#include "CExtBarNcAreaButton.h"
#include "CExtMiniDockFrameWnd.h"
#include "ExtBarsInternal.h"
#include "ExtPaintManager.h"

#include <algorithm>

// The runtime class data registered here is what the DYNAMIC_DOWNCAST calls below test. The
// DYNCREATE form also needs a constructor without arguments in both classes.
IMPLEMENT_DYNCREATE(CExtDockDynBar, CExtDockBar)
IMPLEMENT_DYNCREATE(CExtDynControlBar, CExtControlBar)

using namespace ExtBars;

namespace {

// Gives null for a row separator (a null entry), for a placeholder and for a bar that is not a
// CExtControlBar, so one null check in the caller covers all three.
CExtControlBar* ExtBarAt(const CPtrArray& arr, int i)
{
    void* p = arr[i];
    if (p == nullptr || FwIsPlaceHolder(p))
        return nullptr;
    // The array holds untyped pointers that were stored as CControlBar*. The cast has to go back
    // through that same type before the pointer is used as a CObject*.
    return DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CObject*>(static_cast<CControlBar*>(p)));
}

// Lengths run along a row, thicknesses across it (horizontal: width and height of the
// horizontally docked size; vertical: height and width of the vertically docked size).
LONG& BarLength(CExtControlBar* p, bool bHorz) { return bHorz ? p->m_sizeDockedH.cx : p->m_sizeDockedV.cy; }
// Like BarLength, this returns a reference into the bar, so an assignment or a ++ on the result
// changes the stored docked size directly.
LONG& BarThickness(CExtControlBar* p, bool bHorz) { return bHorz ? p->m_sizeDockedH.cy : p->m_sizeDockedV.cx; }
int BarMinLength(const CExtControlBar* p, bool bHorz) { return bHorz ? p->CalcMinWidth() : p->CalcMinHeight(); }
int BarMinThickness(const CExtControlBar* p, bool bHorz) { return bHorz ? p->CalcMinHeight() : p->CalcMinWidth(); }

} // namespace

// =======================================================================================
// CExtDockDynBar
CExtDockDynBar::CExtDockDynBar()
    : CExtDockBar(0)
{
    // CControlBar deletes an auto-delete object once its window is destroyed. Instances must
    // therefore come from new, and no pointer to one may be used after its DestroyWindow.
    m_bAutoDelete = TRUE;
}

CExtDockDynBar::~CExtDockDynBar() = default;

// Rows can exist and still be empty, for example when all their bars are hidden, so the check
// looks inside each row rather than at the number of rows.
bool CExtDockDynBar::VisibleLayout_t::HasBars() const
{
    for (const auto& pRow : m_arrRows)
        if (!pRow->IsEmpty())
            return true;
    return false;
}

// The orientation comes from the window's control ID, which OnCreateContainer copies from the
// container. Only the left and right dock bar IDs give a vertical layout. With no window the ID
// counts as 0 and the answer is horizontal.
bool CExtDockDynBar::IsHorzLayout() const
{
    const UINT nID = m_hWnd != nullptr ? static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) : 0;
    return !(nID == AFX_IDW_DOCKBAR_LEFT || nID == AFX_IDW_DOCKBAR_RIGHT);
}

// Found through the window parent, so the result is null until OnCreateContainer has moved this
// window into the container. Callers must allow for null.
CExtDynControlBar* CExtDockDynBar::GetContainer() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// Takes this dock bar out of the frame's list of control bars, because the container is laid out
// by the frame and this one only inside the container. The flag makes repeated calls cheap; the
// code that dissolves a container sets it by hand after doing the removal itself.
void CExtDockDynBar::LeaveFrameList()
{
    if ((m_nDynFlags & kLeftFrameList) != 0)
        return;
    if (m_pDockSite != nullptr)
        m_pDockSite->RemoveControlBar(this);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RemoveControlBar(this);
    m_nDynFlags |= kLeftFrameList;
}

LRESULT CExtDockDynBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_SIZE) {
        // Set before the base class runs, so that a layout started from within its WM_SIZE
        // handling already gets past the early return in DistributeLayout.
        m_nDynFlags |= kSizeChanged;
        const LRESULT lResult = CExtDockBar::WindowProc(nMsg, wParam, lParam);
        LeaveFrameList();
        return lResult;
    }
    return CExtDockBar::WindowProc(nMsg, wParam, lParam);
}

// Appends to arr without clearing it. Unlike GetInnerBars it also delivers bars that are not
// CExtControlBar objects.
void CExtDockDynBar::CollectDockedBars(std::vector<CControlBar*>& arr)
{
    // Entry 0 of a dock bar's array is the leading null separator, so loops over the bars start at
    // 1.
    for (int i = 1; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* p = GetDockedControlBar(i))
            arr.push_back(p);
}

// Splits the array into rows of visible bars, then adds up lengths, thicknesses and minimums. The
// totals are accumulated, so pass a freshly constructed layout. It is not a pure query: it clears
// the show flag of hidden bars and, during a drag, can overwrite docked lengths.
void CExtDockDynBar::BuildVisibleLayout(VisibleLayout_t& layout)
{
    const bool bHorz = IsHorzLayout();
    const int nCount = static_cast<int>(m_arrBars.GetSize());
    for (int i = 1; i < nCount; ++i) {
        void* p = m_arrBars[i];
        if (p == nullptr) {
            // A null entry starts a new row unless it is the last entry or the current row is
            // still empty. For example null, A, B, null, C, null gives the rows A B and C: the
            // null at index 3 opens the second row and the one at index 5 is ignored.
            if (i != nCount - 1 && (layout.m_arrRows.empty() || !layout.m_arrRows.back()->IsEmpty()))
                layout.m_arrRows.push_back(std::make_unique<VisibleLayoutItem_t>());
            continue;
        }
        CExtControlBar* pBar = ExtBarAt(m_arrBars, i);
        if (pBar == nullptr || !HasWindow(pBar))
            continue;
        // Counted before the visibility test, so a bar that has just been hidden also makes
        // DistributeLayout run once. A hidden bar loses the bit a few lines below, a visible one
        // keeps it until PlaceLayout has positioned it.
        if ((pBar->m_nDelayShowFlags & 0x01) != 0)
            ++layout.m_nShownOrHiddenBars;
        if (pBar->IsVisible()) {
            if (layout.m_arrRows.empty())
                layout.m_arrRows.push_back(std::make_unique<VisibleLayoutItem_t>());
            layout.m_arrRows.back()->m_arrBars.push_back(pBar);
            ++layout.m_nVisibleBars;
        } else {
            pBar->m_nDelayShowFlags &= ~0x01;
        }
    }
    if (layout.m_arrRows.empty())
        return;
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    const int nClientLength = bHorz ? rcClient.Width() : rcClient.Height();
    const bool bDragging = CExtControlBar::GetDraggedBar() != nullptr;
    for (auto& pRow : layout.m_arrRows) {
        pRow->m_bSplitEvenly = false;
        if (!bDragging || pRow->m_arrBars.size() < 2)
            continue;
        // While a bar is being dragged, one bar as long as the whole client area would leave no
        // room for its neighbours. Such a row is marked for equal shares; a row with a single bar
        // is never marked.
        for (CExtControlBar* pBar : pRow->m_arrBars)
            if (BarLength(pBar, bHorz) >= nClientLength)
                pRow->m_bSplitEvenly = true;
    }
    for (auto& pRow : layout.m_arrRows) {
        if (pRow->IsEmpty())
            continue;
        if (pRow->m_bSplitEvenly) {
            // With a client length of 601 and three bars each gets 200. The pixel lost in the
            // division is handed out later by the length walk in DistributeLayout. This must come
            // before the sums below, which read the new lengths.
            const LONG nEach = nClientLength / static_cast<LONG>(pRow->m_arrBars.size());
            for (CExtControlBar* pBar : pRow->m_arrBars)
                BarLength(pBar, bHorz) = nEach;
        }
        // The first bar speaks for the whole row: its thickness becomes the preferred thickness of
        // the row.
        pRow->m_nPreferredThickness = BarThickness(pRow->m_arrBars.front(), bHorz);
        pRow->m_nMinThickness = BarMinThickness(pRow->m_arrBars.front(), bHorz);
        int nMinLength = 0;
        pRow->m_nLength = 0;
        for (CExtControlBar* pBar : pRow->m_arrBars) {
            pRow->m_nMinThickness = std::min(pRow->m_nMinThickness, BarMinThickness(pBar, bHorz));
            pRow->m_nLength += BarLength(pBar, bHorz);
            nMinLength += BarMinLength(pBar, bHorz);
        }
        layout.m_nPreferredThicknessTotal += pRow->m_nPreferredThickness;
        layout.m_nMinThicknessTotal += pRow->m_nMinThickness;
        // The dock bar needs as much length as its most demanding row, so this is a maximum over
        // rows, while within a row the bars' minimums add up. Rows needing 120 + 80 and 150 give
        // 200.
        layout.m_nLongestMinLength = std::max(layout.m_nLongestMinLength, nMinLength);
    }
}

// Fits the rows to the client area in both directions, moves the windows and then lets every bar
// fit its own content. The results are stored in the bars' docked sizes. Needs a layout just
// filled by BuildVisibleLayout and an existing window.
void CExtDockDynBar::DistributeLayout(VisibleLayout_t& layout)
{
    // Without a size change, a redistribution request or a bar with its show flag set, the lengths
    // and thicknesses the bars have now are kept.
    if ((m_nDynFlags & (kSizeChanged | kRedistribute)) == 0 && layout.m_nShownOrHiddenBars == 0)
        return;
    m_nDynFlags &= ~(kSizeChanged | kRedistribute);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return;
    const bool bHorz = IsHorzLayout();

    // Thickness across the rows.
    const int nAvailThick = bHorz ? rcClient.Height() : rcClient.Width();
    // When the rows already fill the space exactly, the bars of a row only have to be brought to
    // the thickness of its first bar.
    if (layout.m_nPreferredThicknessTotal == nAvailThick) {
        for (auto& pRow : layout.m_arrRows)
            for (CExtControlBar* pBar : pRow->m_arrBars)
                BarThickness(pBar, bHorz) = pRow->m_nPreferredThickness;
    } else {
        // Positive when there is space to give away, negative when the rows are too thick. One
        // pixel goes to each row in turn: 103 pixels for two rows of 50 leave 3, and the rows end
        // at 52 and 51.
        int nDiff = nAvailThick - layout.m_nPreferredThicknessTotal;
        while (nDiff != 0) {
            bool bAny = false;
            for (auto& pRow : layout.m_arrRows) {
                if (nDiff == 0)
                    break;
                if (pRow->IsEmpty())
                    continue;
                const int nStep = nDiff > 0 ? 1 : -1;
                if (nStep < 0 && pRow->m_nPreferredThickness <= pRow->m_nMinThickness)
                    continue;   // at its minimum: gives nothing
                // The row's value and its bars' stored sizes must move together, since the minimum
                // test reads the row while PlaceLayout reads the bars.
                pRow->m_nPreferredThickness += nStep;
                for (CExtControlBar* pBar : pRow->m_arrBars)
                    BarThickness(pBar, bHorz) += nStep;
                nDiff -= nStep;
                bAny = true;
            }
            // Without this exit the loop would never end when the space is smaller than the sum of
            // the minimums. The rows then stay thicker in total than the client area.
            if (!bAny)
                break;   // every row is at its minimum
        }
    }

    // Length along each row: up to two passes of one-pixel walks. A bar whose row-minimized
    // flag is set keeps its length in the first pass. A walk that hands out nothing counts
    // toward the walk limit (more than one walk per bar of the row): then the flags go and
    // the rest stays unshared. Every row gets its own full share-out, also after an
    // earlier row stopped at that limit.
    const int nAvailLength = bHorz ? rcClient.Width() : rcClient.Height();
    for (auto& pRow : layout.m_arrRows) {
        if (pRow->IsEmpty())
            continue;
        std::vector<CExtControlBar*>& arr = pRow->m_arrBars;
        const int n = static_cast<int>(arr.size());
        // Positive means the row is too short, negative too long. Two bars of 200 in 410 pixels
        // give 10, and the alternating walk brings both to 205.
        int nDiff = nAvailLength - pRow->m_nLength;
        bool bRowDone = false;
        for (int nPass = 0; nPass < 2 && nDiff != 0 && !bRowDone; ++nPass) {
            bool bSkippedFlagged = false;
            // Counts consecutive walks that moved no pixel; any progress sets it back to 0.
            // Example for the limit: A is flagged with 300, B has 100 with a minimum of 80, and
            // 360 are available. B gives 20, three idle walks follow, and the fourth sees 3 > 2,
            // clears the flags and leaves the row at 380.
            int nIdleWalks = 0;
            while (nDiff != 0 && !bRowDone) {
                bool bAllAtMin = true;
                bool bProgress = false;
                // If every bar is flagged nobody could give or take anything. The first walk then
                // clears all flags at its last bar, and the next walk of the same pass shares
                // normally.
                bool bAllFlagged = nPass == 0 && n >= 2;
                if (bAllFlagged)
                    for (CExtControlBar* pBar : arr)
                        if (!pBar->IsRowMinimized())
                            bAllFlagged = false;
                for (int i = 0; i < n && nDiff != 0; ++i) {
                    CExtControlBar* pBar = arr[static_cast<size_t>(i)];
                    // A bar alone in its row has to take the whole length, so its flag is ignored.
                    if (nPass == 0 && n >= 2 && pBar->IsRowMinimized()) {
                        if (nIdleWalks > n) {
                            for (CExtControlBar* p : arr)
                                p->SetRowMinimized(false);
                            bRowDone = true;
                            break;
                        }
                        bSkippedFlagged = true;
                        // A skipped bar may still have length to give. Counting it as not at its
                        // minimum keeps the pass from ending too early.
                        bAllAtMin = false;
                        if (bAllFlagged && i == n - 1)
                            for (CExtControlBar* p : arr)
                                p->SetRowMinimized(false);
                        continue;
                    }
                    LONG& nLength = BarLength(pBar, bHorz);
                    if (nDiff > 0) {
                        ++nLength;
                        --nDiff;
                        bAllAtMin = false;
                        bProgress = true;
                    } else {
                        const int nMin = BarMinLength(pBar, bHorz);
                        // A bar below its minimum is raised in one step, and the others must then
                        // give up that much more. With length 20, minimum 30 and a difference of
                        // -5, the bar becomes 30 and the difference -15.
                        if (nLength < nMin) {
                            nDiff -= nMin - nLength;
                            nLength = nMin;
                        } else if (nLength > nMin) {
                            --nLength;
                            ++nDiff;
                            bAllAtMin = false;
                            bProgress = true;
                        }
                    }
                }
                if (bRowDone)
                    break;
                if (nDiff < 0 && bAllAtMin)
                    break;   // every bar at its minimum: this pass ends (the row may stay too long)
                nIdleWalks = bProgress ? 0 : nIdleWalks + 1;
            }
            if (nPass == 0 && bSkippedFlagged)
                for (CExtControlBar* p : arr)
                    p->SetRowMinimized(false);
        }
    }

    // The windows must have their new sizes first, because the loop below fits each bar's content
    // into its current window.
    PlaceLayout(layout);
    for (auto& pRow : layout.m_arrRows) {
        for (CExtControlBar* pBar : pRow->m_arrBars) {
            if (!HasWindow(pBar))
                continue;
            // The flag protects a bar's length for one distribution only. For a nested container
            // the next call is the override in this file, which redistributes the inner dock bar,
            // so the new size travels down level by level.
            pBar->SetRowMinimized(false);
            pBar->RepositionSingleChild(-1, -1, true);
        }
    }
}

// Lays the bars end to end and the rows one after the other, using the stored docked sizes as they
// are. With horizontal rows, A of 200 x 50 lands at (0, 0), its neighbour B at (200, 0) and the
// next row at (0, 50).
void CExtDockDynBar::PlaceLayout(VisibleLayout_t& layout)
{
    const bool bHorz = IsHorzLayout();
    // SWP_FRAMECHANGED makes Windows recalculate the non-client area even for a bar whose size
    // stays the same.
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED;
    HDWP hDWP = ::BeginDeferWindowPos(std::max(layout.m_nVisibleBars, 1));
    CPoint pt(0, 0);
    for (auto& pRow : layout.m_arrRows) {
        if (pRow->IsEmpty())
            continue;
        for (CExtControlBar* pBar : pRow->m_arrBars) {
            const CSize size = bHorz ? pBar->m_sizeDockedH : pBar->m_sizeDockedV;
            if (hDWP != nullptr)
                hDWP = ::DeferWindowPos(hDWP, pBar->GetSafeHwnd(), nullptr, pt.x, pt.y, size.cx, size.cy, nFlags);
            // The handle is null when the batch could not be started or this DeferWindowPos
            // failed. From then on this bar and the following ones are positioned directly.
            if (hDWP == nullptr)
                ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, pt.x, pt.y, size.cx, size.cy, nFlags);
            // The bar now has its place, so it must not trigger another distribution in the next
            // layout.
            pBar->m_nDelayShowFlags &= ~0x01;
            if (bHorz)
                pt.x += size.cx;
            else
                pt.y += size.cy;
        }
        // The step to the next row comes from the first bar, the same one that set the row's
        // preferred thickness.
        const LONG nThick = BarThickness(pRow->m_arrBars.front(), bHorz);
        if (bHorz) {
            pt.x = 0;
            pt.y += nThick;
        } else {
            pt.y = 0;
            pt.x += nThick;
        }
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

// Returns the present window size instead of a calculated one, because the container sets the size
// of this dock bar. Pending show and hide requests are carried out only for a stretching layout.
CSize CExtDockDynBar::PrepareFixedLayout(BOOL bStretch)
{
    if (bStretch)
        ApplyPendingShow();
    CRect rcWnd(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rcWnd);
    return rcWnd.Size();
}

void CExtDockDynBar::ApplyPendingShow()
{
    // The bars are collected before any is touched: SetWindowPos sends messages, and their
    // handlers could change m_arrBars during the loop.
    std::vector<CControlBar*> arr;
    for (int i = 1; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* p = GetDockedControlBar(i))
            if (HasWindow(p) && (p->m_nStateFlags & (CControlBar::delayHide | CControlBar::delayShow)) != 0)
                arr.push_back(p);
    for (CControlBar* p : arr) {
        if (!HasWindow(p))
            continue;
        // Has to be read before the next line clears both bits. If both are set, showing wins.
        const bool bShow = (p->m_nStateFlags & CControlBar::delayShow) != 0;
        p->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        ::SetWindowPos(p->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

// The orientation argument is ignored; IsHorzLayout decides. The layout is built on every call,
// but bars are resized only when stretching, with at least one visible bar and a window that is
// not empty. The returned size is not affected by the distribution.
CSize CExtDockDynBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    (void)bHorz;
    const CSize size = PrepareFixedLayout(bStretch);
    VisibleLayout_t layout;
    BuildVisibleLayout(layout);
    if (bStretch && layout.HasBars() && size.cx > 0 && size.cy > 0)
        DistributeLayout(layout);
    return size;
}

void CExtDockDynBar::OnDynamicLayoutUpdate()
{
    // Distribution calls RepositionSingleChild on the bars, and that can lead back to this method.
    // The member flag stops such a nested call. It is cleared again before the base class is
    // called.
    if (m_bLockOptimization || m_bInDynamicLayoutUpdate)
        return;
    m_bInDynamicLayoutUpdate = true;
    CalcFixedLayout(TRUE, IsHorzLayout() ? TRUE : FALSE);
    m_bInDynamicLayoutUpdate = false;
    CExtDockBar::OnDynamicLayoutUpdate();
}

// The inner dock bar has no auto-hide area to offer itself, so it asks the dock bar in which its
// container is docked. Null if there is no container or the outer dock bar is not a CExtDockBar.
CExtDynAutoHideArea* CExtDockDynBar::GetAutoHideArea() const
{
    CExtDynControlBar* pContainer = GetContainer();
    if (pContainer == nullptr)
        return nullptr;
    CExtDockBar* pOuter = DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar);
    return pOuter != nullptr ? pOuter->GetAutoHideArea() : nullptr;
}

// The lock is passed on to the outer dock bar because optimizing this one can replace or remove an
// entry in the outer array.
void CExtDockDynBar::SetOptimizationLock(bool bLock)
{
    CExtDockBar::SetOptimizationLock(bLock);
    CExtDynControlBar* pContainer = GetContainer();
    if (pContainer == nullptr)
        return;
    if (CExtDockBar* pOuter = DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar))
        pOuter->SetOptimizationLock(bLock);
}

// Decides whether the container is still needed. Several bars, or one bar with placeholders, are
// left to the base class. No bar at all destroys the container even if placeholders remain. A
// single bar without placeholders moves into the container's place. After the last two cases this
// object may be deleted, so the code continues with local variables only.
void CExtDockDynBar::OnDynamicLayoutOptimize()
{
    if (m_bLockOptimization)
        return;
    int nBars = 0;
    int nPlaceHolders = 0;
    CControlBar* pOnly = nullptr;
    for (int i = 1; i < m_arrBars.GetSize(); ++i) {
        void* p = m_arrBars[i];
        if (p == nullptr)
            continue;
        if (FwIsPlaceHolder(p)) {
            ++nPlaceHolders;
            continue;
        }
        ++nBars;
        pOnly = static_cast<CControlBar*>(p);
    }
    if (nBars > 1 || (nBars == 1 && nPlaceHolders > 0)) {
        CExtDockBar::OnDynamicLayoutOptimize();
        return;
    }
    CExtDynControlBar* pContainer = GetContainer();
    if (pContainer == nullptr)
        return;
    CFrameWnd* pDockingFrame = pContainer->GetDockingFrame();
    CFrameWnd* pParentFrame = GetParentFrame();
    // The frame to lay out afterwards is the mini frame while floating, otherwise the docking
    // frame.
    CFrameWnd* pLayoutFrame =
        DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pParentFrame) != nullptr ? pParentFrame : pDockingFrame;
    // Window handles are kept because the steps below can destroy these windows. A handle can be
    // tested with IsWindow and looked up again, a stale object pointer cannot.
    const HWND hLayoutFrame = pLayoutFrame != nullptr ? pLayoutFrame->GetSafeHwnd() : nullptr;
    CDockBar* pOuter = pContainer->m_pDockBar;
    const HWND hOuter = pOuter != nullptr ? pOuter->GetSafeHwnd() : nullptr;

    if (nBars == 0) {
        // The link is cut first, so code running during the removal and destruction does not reach
        // the outer dock bar through the container.
        pContainer->m_pDockBar = nullptr;
        if (pDockingFrame != nullptr)
            pDockingFrame->RemoveControlBar(this);
        m_nDynFlags |= kLeftFrameList;
        // The class-qualified call goes straight to the CDockBar implementation and bypasses
        // overrides. The last argument, 0, adds no placeholder for the container.
        if (pOuter != nullptr && HasWindow(pOuter))
            pOuter->CDockBar::RemoveControlBar(pContainer, -1, 0);
        // The container and this dock bar go together (both delete themselves).
        if (HasWindow(pContainer))
            pContainer->DestroyWindow();
        if (hOuter != nullptr && ::IsWindow(hOuter)) {
            if (CExtDockBar* pOuterExt = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hOuter)))
                pOuterExt->OnDynamicLayoutUpdate();
        }
        if (hLayoutFrame != nullptr && ::IsWindow(hLayoutFrame))
            if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hLayoutFrame)))
                pFrame->DelayRecalcLayout();
        return;
    }
    CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pOnly);
    // A last bar of a foreign type, or an outer dock bar without a window, cannot be merged here
    // and is left to the base class.
    if (pBar == nullptr || pOuter == nullptr || !HasWindow(pOuter)) {
        CExtDockBar::OnDynamicLayoutOptimize();
        return;
    }
    DissolveIntoOuter(pBar, pContainer);
    if (hLayoutFrame != nullptr && ::IsWindow(hLayoutFrame))
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hLayoutFrame)))
            pFrame->DelayRecalcLayout();
}

// Puts the last remaining bar into the outer dock bar in place of the container, then destroys the
// container. The caller must have checked that the outer dock bar has a window and that only this
// bar is left. On return neither pContainer nor this object may be used.
void CExtDockDynBar::DissolveIntoOuter(CExtControlBar* pBar, CExtDynControlBar* pContainer)
{
    CDockBar* pOuter = pContainer->m_pDockBar;
    const HWND hOuter = pOuter->GetSafeHwnd();
    CExtDockDynBar* pNestedOuter = DYNAMIC_DOWNCAST(CExtDockDynBar, pOuter);
    CFrameWnd* pDockingFrame = pContainer->GetDockingFrame();

    pContainer->DelayShow(FALSE);
    const int nPos = pOuter->FindBar(pContainer);
    // Writing into the container's own slot preserves the row and the order of the outer dock bar.
    // Index 0 is the leading separator and a negative result means not found.
    if (nPos > 0)
        pOuter->m_arrBars[nPos] = pBar;
    pBar->m_pDockBar = pOuter;

    CRect rcContainer;
    ::GetWindowRect(pContainer->GetSafeHwnd(), &rcContainer);
    const CSize size = rcContainer.Size();
    const UINT nSizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER;
    const bool bResizable = !pBar->IsFixedMode();
    if (bResizable) {
        // The bar takes over the container's full window size in both orientations, so the
        // neighbours in the outer row keep theirs.
        pBar->m_sizeDockedH = size;
        pBar->m_sizeDockedV = size;
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, nSizeFlags);
        pBar->SetBarStyle((pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (pContainer->m_dwStyle & CBRS_ALIGN_ANY)
                          | CBRS_BORDER_ANY);
    }
    // Requests a fresh distribution in a nested outer dock bar, in case one of the window calls
    // below already starts a layout there.
    if (pNestedOuter != nullptr)
        pNestedOuter->m_nDynFlags |= kRedistribute;
    // Back to the bare leading separator. The loops starting at 1 now find nothing, so destroying
    // this dock bar no longer involves the bar that has moved out.
    m_arrBars.RemoveAll();
    m_arrBars.Add(static_cast<void*>(nullptr));

    // While flagged, the bar keeps its length in the first pass of any distribution that the
    // reparenting sets off. The flag is removed again as soon as the size is settled.
    pBar->SetRowMinimized(true);
    ::SetParent(pBar->GetSafeHwnd(), hOuter);
    if (bResizable) {
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, nSizeFlags);
        // Written a second time because messages sent during the reparenting and resizing can lead
        // to a layout that changes the stored sizes.
        pBar->m_sizeDockedH = size;
        pBar->m_sizeDockedV = size;
    }
    pBar->SetRowMinimized(false);
    if (pBar->m_pDockContext != nullptr && pContainer->m_pDockContext != nullptr) {
        // The bar inherits the container's remembered floating and docking positions, so toggling
        // its state later continues from where the container was.
        pBar->m_pDockContext->m_rectLast = pContainer->m_pDockContext->m_rectLast;
        pBar->m_pDockContext->m_sizeLast = pContainer->m_pDockContext->m_sizeLast;
        pBar->m_pDockContext->m_rectMRUDockPos = pContainer->m_pDockContext->m_rectMRUDockPos;
    }
    pContainer->m_pDockBar = nullptr;
    if (pDockingFrame != nullptr)
        pDockingFrame->RemoveControlBar(this);
    // The removal was done directly above. Setting the flag keeps a late WM_SIZE from trying it
    // again through LeaveFrameList.
    m_nDynFlags |= kLeftFrameList;
    if (HasWindow(pContainer))
        pContainer->DestroyWindow();   // this dock bar goes with it
    if (!::IsWindow(hOuter))
        return;
    if (pDockingFrame != nullptr && HasWindow(pDockingFrame))
        pDockingFrame->DelayRecalcLayout();
    // The outer dock bar is looked up again by handle, since destroying the container can have
    // side effects on it. The old pointer is not used any more.
    CDockBar* pOuterNow = DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(hOuter));
    if (CExtDockBar* pOuterExt = DYNAMIC_DOWNCAST(CExtDockBar, pOuterNow))
        pOuterExt->OnDynamicLayoutUpdate();
    // The update just above may have used up the flag, as DistributeLayout clears it. Setting it
    // again makes the next layout distribute once more.
    if (CExtDockDynBar* pNested = DYNAMIC_DOWNCAST(CExtDockDynBar, pOuterNow))
        pNested->m_nDynFlags |= kRedistribute;
}

// =======================================================================================
// CExtDynControlBar
CExtDynControlBar::CExtDynControlBar()
{
    m_bAutoDelete = TRUE;
    m_nBarFlags &= ~0x40;   // containers are never listed in bar menus
}

CExtDynControlBar::~CExtDynControlBar() = default;

bool CExtDynControlBar::HasInnerDockBar() const
{
    return HasWindow(m_pWndDynDocker);
}

// Appends the CExtControlBar objects in the inner dock bar, hidden ones included; other control
// bars are left out. The result is a snapshot, so callers can loop over it while the array itself
// changes.
void CExtDynControlBar::GetInnerBars(std::vector<CExtControlBar*>& arr) const
{
    if (!HasInnerDockBar())
        return;
    const CPtrArray& a = m_pWndDynDocker->m_arrBars;
    for (int i = 1; i < a.GetSize(); ++i)
        if (CExtControlBar* p = ExtBarAt(a, i))
            arr.push_back(p);
}

// Creates the container window in a frame and makes it dockable on all sides. Returns false if the
// frame has no window or creation fails; the inner dock bar is built during Create, so its failure
// shows up here as well.
bool CExtDynControlBar::CreateInFrame(CFrameWnd* pFrame, UINT nID, DWORD dwStyle)
{
    if (!HasWindow(pFrame))
        return false;
    // Set before Create because WM_CREATE is handled inside that call, and set again afterwards so
    // that the value holds whatever creation did to it.
    m_pDockSite = pFrame;
    if (!Create(nullptr, pFrame, nID, dwStyle))
        return false;
    m_pDockSite = pFrame;
    EnableDocking(CBRS_ALIGN_ANY);
    bool bListed = false;
    // A control bar created under a frame may already have entered itself in this list. Adding it
    // only when absent keeps a single entry.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        if (pFrame->m_listControlBars.GetNext(pos) == this)
            bListed = true;
    if (!bListed)
        pFrame->AddControlBar(this);
    CreateNcAreaButtons();
    return true;
}

LRESULT CExtDynControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_CREATE) {
        // The base class has to finish its own setup before the inner dock bar is created. A
        // result of -1 makes Windows abandon the container window.
        if (CExtControlBar::WindowProc(nMsg, wParam, lParam) == -1)
            return -1;
        return OnCreateContainer();
    }
    return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}

// Creates the inner dock bar as a child of the container's parent, takes it off the frame's list
// and then moves it into the container. It receives the container's control ID, from which
// IsHorzLayout derives the orientation.
int CExtDynControlBar::OnCreateContainer()
{
    HWND hParent = ::GetParent(m_hWnd);
    CWnd* pParent = CWnd::FromHandle(hParent);
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    m_pWndDynDocker = CreateInnerDockBar();
    if (m_pWndDynDocker == nullptr)
        return -1;
    if (!m_pWndDynDocker->Create(pParent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                              | CBRS_ALIGN_TOP | CBRS_BORDER_ANY, nID)) {
        if (m_pWndDynDocker->GetSafeHwnd() == nullptr)
            delete m_pWndDynDocker;
        m_pWndDynDocker = nullptr;
        return -1;
    }
    m_pWndDynDocker->LeaveFrameList();
    ::SetParent(m_pWndDynDocker->GetSafeHwnd(), m_hWnd);
    EnableToolTips(TRUE);
    return 0;
}

CSize CExtDynControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    CSize size = CExtControlBar::CalcDynamicLayout(nLength, nMode);
    // While the outer dock bar is only measuring (m_bLayoutQuery), the steps below must not run,
    // since they hide windows and move inner bars.
    if (!HasInnerDockBar() || m_pDockBar == nullptr || !HasWindow(m_pDockBar) || m_pDockBar->m_bLayoutQuery)
        return size;
    bool bAnyVisible = false;
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        if (p->IsVisible())
            bAnyVisible = true;
    // A container without a visible inner bar would be an empty frame, so it hides itself at once
    // and asks for no space.
    if (!bAnyVisible) {
        if (CFrameWnd* pFrame = GetDockingFrame())
            if (IsVisible())
                pFrame->ShowControlBar(this, FALSE, FALSE);
        return CSize(0, 0);
    }
    CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame());
    // Only a container whose dock bar is a direct child of the mini frame updates its content
    // here. Deeper containers are reached through the outer ones.
    if (pMini != nullptr && !m_pWndDynDocker->IsOptimizationLocked()
        && ::GetParent(m_pDockBar->GetSafeHwnd()) == pMini->GetSafeHwnd())
        m_pWndDynDocker->OnDynamicLayoutUpdate();
    return size;
}

// Fits the inner dock bar into the container. If its rectangle changes, the move delivers WM_SIZE
// for a new size, and that requests the distribution. If it stays the same no such message comes,
// so the request flag is set by hand.
void CExtDynControlBar::RepositionSingleChild(int cx, int cy, bool bRedistribute)
{
    if (!HasInnerDockBar())
        return;
    CRect rc = SingleChildRect(m_hWnd, cx, cy);
    const CRect rcInner = WindowRectIn(m_pWndDynDocker->GetSafeHwnd(), m_hWnd);
    if (rcInner != rc) {
        ::MoveWindow(m_pWndDynDocker->GetSafeHwnd(), rc.left, rc.top, rc.Width(), rc.Height(),
                     bRedistribute ? TRUE : FALSE);
    } else if (bRedistribute) {
        CExtDockDynBar::VisibleLayout_t layout;
        m_pWndDynDocker->BuildVisibleLayout(layout);
        if (layout.HasBars() && rc.Width() > 0 && rc.Height() > 0) {
            m_pWndDynDocker->m_nDynFlags |= CExtDockDynBar::kSizeChanged;
            m_pWndDynDocker->DistributeLayout(layout);
        }
    }
    m_pWndDynDocker->OnDynamicLayoutUpdate();
}

// The largest minimum width among the inner bars, hidden ones included, or 0 when there are none.
int CExtDynControlBar::CalcMinWidth() const
{
    int n = 0;
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        n = std::max(n, p->CalcMinWidth());
    return n;
}

int CExtDynControlBar::CalcMinHeight() const
{
    int n = 0;
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        n = std::max(n, p->CalcMinHeight());
    return n;
}

CSize CExtDynControlBar::GetDefaultFloatingSize() const
{
    // The cast is needed because measuring goes through BuildVisibleLayout, which can alter flags
    // and lengths of the bars.
    return const_cast<CExtDynControlBar*>(this)->CalcInnerMinSize();
}

CSize CExtDynControlBar::CalcInnerMinSize()
{
    if (!HasInnerDockBar())
        return CSize(0, 0);
    CExtDockDynBar::VisibleLayout_t layout;
    m_pWndDynDocker->BuildVisibleLayout(layout);
    const bool bHorz = m_pWndDynDocker->IsHorzLayout();
    return CSize(bHorz ? layout.m_nMinThicknessTotal : layout.m_nLongestMinLength, layout.m_nLongestMinLength);
}

// The container draws no gripper of its own. Both output pointers are optional and are set to
// false when given.
bool CExtDynControlBar::IsBarWithGripper(bool* pbGripperAtTop, bool* pbTextOnGripper) const
{
    if (pbGripperAtTop != nullptr)
        *pbGripperAtTop = false;
    if (pbTextOnGripper != nullptr)
        *pbTextOnGripper = false;
    return false;
}

// Passes the request to all docked bars first, always delayed, and then to the container. If the
// caller did not ask for a delay, a single RecalcLayout at the end puts all of it into effect,
// instead of one layout per bar.
void CExtDynControlBar::ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly)
{
    CFrameWnd* pFrame = GetDockingFrame();
    std::vector<CControlBar*> arr;
    if (HasInnerDockBar())
        m_pWndDynDocker->CollectDockedBars(arr);
    for (CControlBar* p : arr) {
        if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p))
            pExt->ShowViaFrame(bShow, true, bActiveTabOnly);
        else if (pFrame != nullptr)
            pFrame->ShowControlBar(p, bShow ? TRUE : FALSE, TRUE);
    }
    // The order matters: SetRowMinimized also clears the flag of the inner bars, after which only
    // the container's own flag is set. It then keeps its length in the first pass of the outer
    // distribution while the inner bars can adapt.
    SetRowMinimized(false);
    m_bOwnRowMinimized = true;
    if (pFrame != nullptr) {
        pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, TRUE);
        if (!bDelay)
            if (CFrameWnd* pParentFrame = GetParentFrame())
                pParentFrame->RecalcLayout();
    }
}

void CExtDynControlBar::DoPaint(CDC* pDC)
{
    // Docked in a CExtDockBar, the container is painted like an ordinary bar. Under any other
    // parent it shows only the dock bar background.
    if (DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr) {
        CExtControlBar::DoPaint(pDC);
        return;
    }
    if (pDC != nullptr)
        PaintClientArea(*pDC);
}

void CExtDynControlBar::PaintClientArea(CDC& dc)
{
    if (DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr) {
        CExtControlBar::PaintClientArea(dc);
        return;
    }
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The plain fill is the fallback for a paint manager that cannot paint this background or
    // reports that it did not.
    if (!(g_PaintManagerHolder->CanPaintDockBarBackground(this) && g_PaintManagerHolder->PaintDockBarBackground(true, dc, this)))
        dc.FillSolidRect(&rc, g_PaintManagerHolder->LookupColor(1000, this));
}

void CExtDynControlBar::PaintNcArea(CDC& dc)
{
    if (DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr) {
        CExtControlBar::PaintNcArea(dc);
        return;
    }
    CRect rcWnd, rcClient;
    WindowAndClientAtOrigin(m_hWnd, rcWnd, rcClient);
    // Clips the client area out, so that only the border is painted and the inner dock bar is not
    // drawn over.
    dc.ExcludeClipRect(&rcClient);
    if (!(g_PaintManagerHolder->CanPaintDockBarBackground(this) && g_PaintManagerHolder->PaintDockBarBackground(false, dc, this)))
        dc.FillSolidRect(&rcWnd, g_PaintManagerHolder->LookupColor(1000, this));
}

// ---- questions answered for the inner bars ----
namespace {
// True when there are no inner bars, in which case the answer depends on the base class alone.
// Stops at the first bar that fails the test.
template <class F>
bool AllInner(const CExtDynControlBar* pContainer, F f)
{
    std::vector<CExtControlBar*> arr;
    pContainer->GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        if (!f(p))
            return false;
    return true;
}
// Stops at the first bar that returns true. Where the test is a handler call, the remaining bars
// are not asked. False without inner bars.
template <class F>
bool AnyInner(const CExtDynControlBar* pContainer, F f)
{
    std::vector<CExtControlBar*> arr;
    pContainer->GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        if (f(p))
            return true;
    return false;
}
} // namespace

// One inner bar that refuses is enough to refuse for the container. The same rule applies to the
// other Can... queries that follow.
bool CExtDynControlBar::CanResizeRow() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanResizeRow(); }) && CExtControlBar::CanResizeRow();
}

bool CExtDynControlBar::CanResizeBar() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanResizeBar(); }) && CExtControlBar::CanResizeBar();
}

bool CExtDynControlBar::CanToggleFloatingState() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanToggleFloatingState(); })
        && CExtControlBar::CanToggleFloatingState();
}

bool CExtDynControlBar::CanShowOptionsMenu() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanShowOptionsMenu(); })
        && CExtControlBar::CanShowOptionsMenu();
}

bool CExtDynControlBar::CanCloseBar() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanCloseBar(); }) && CExtControlBar::CanCloseBar();
}

bool CExtDynControlBar::CanAutoHide() const
{
    return AllInner(this, [](CExtControlBar* p) { return p->CanAutoHide(); }) && CExtControlBar::CanAutoHide();
}

bool CExtDynControlBar::CanTabWith(CExtControlBar* pBar) const
{
    return CExtControlBar::CanTabWith(pBar) && AllInner(this, [pBar](CExtControlBar* p) { return p->CanTabWith(pBar); });
}

// True if the container itself or just one inner bar is flagged, whereas SetRowMinimized writes
// all of them. Clearing only the container's own flag would therefore not be enough to turn this
// false.
bool CExtDynControlBar::IsRowMinimized() const
{
    return m_bOwnRowMinimized || AnyInner(this, [](CExtControlBar* p) { return p->IsRowMinimized(); });
}

void CExtDynControlBar::SetRowMinimized(bool bSet)
{
    m_bOwnRowMinimized = bSet;
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        p->SetRowMinimized(bSet);
}

void CExtDynControlBar::OnBarLayoutEvent(CExtControlBar* pSource, int nEvent, bool bStart, bool bFinal)
{
    std::vector<CExtControlBar*> arr;
    GetInnerBars(arr);
    for (CExtControlBar* p : arr)
        p->OnBarLayoutEvent(pSource, nEvent, bStart, bFinal);
    CExtControlBar::OnBarLayoutEvent(pSource, nEvent, bStart, bFinal);
}

bool CExtDynControlBar::NcButtons_HandleQueryVisibility(bool& bVisible, CExtBarNcAreaButton* pButton,
                                                        CExtControlBar* pBar, LPARAM lParam)
{
    // The first inner bar that claims the button fills in bVisible through the captured reference.
    // The base class is asked only if no inner bar did. The other button handlers below work
    // alike, except for the click methods.
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleQueryVisibility(bVisible, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleQueryVisibility(bVisible, pButton, pBar, lParam);
}

bool CExtDynControlBar::NcButtons_HandleDraw(CDC& dc, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam)
{
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleDraw(dc, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleDraw(dc, pButton, pBar, lParam);
}

bool CExtDynControlBar::NcButtons_HandleHitTest(UINT& nHit, CPoint pt, CExtBarNcAreaButton* pButton,
                                                CExtControlBar* pBar, LPARAM lParam)
{
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleHitTest(nHit, pt, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleHitTest(nHit, pt, pButton, pBar, lParam);
}

bool CExtDynControlBar::NcButtons_HandleQueryCursor(HCURSOR& hCursor, CPoint pt, CExtBarNcAreaButton* pButton,
                                                    CExtControlBar* pBar, LPARAM lParam)
{
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleQueryCursor(hCursor, pt, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleQueryCursor(hCursor, pt, pButton, pBar, lParam);
}

bool CExtDynControlBar::NcButtons_HandleReposition(CExtBarNcAreaButton* pPrevButton, CExtBarNcAreaButton* pButton,
                                                   CExtControlBar* pBar, LPARAM lParam)
{
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleReposition(pPrevButton, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleReposition(pPrevButton, pButton, pBar, lParam);
}

bool CExtDynControlBar::NcButtons_HandleToolHitTest(INT_PTR& nResult, CPoint pt, TOOLINFO* pTI,
                                                    CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam)
{
    return AnyInner(this, [&](CExtControlBar* p) { return p->NcButtons_HandleToolHitTest(nResult, pt, pTI, pButton, pBar, lParam); })
        || CExtControlBar::NcButtons_HandleToolHitTest(nResult, pt, pTI, pButton, pBar, lParam);
}

// Delivers handles instead of pointers, because a click can close bars and a handle can still be
// checked afterwards.
void CExtDynControlBar::CollectClickTargets(std::vector<HWND>& arr) const
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerBars(arrBars);
    for (CExtControlBar* p : arrBars)
        arr.push_back(p->GetSafeHwnd());
}

// Unlike the other button handlers, this offers the click to every inner bar, even after one has
// handled it. Any of them may destroy bars, the inner dock bar or this container, so everything
// needed for the checks is copied to locals first.
bool CExtDynControlBar::NcButtons_HandleClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam)
{
    const HWND hSelf = m_hWnd;
    const HWND hInner = HasInnerDockBar() ? m_pWndDynDocker->GetSafeHwnd() : nullptr;
    const HWND hButtonWnd = pButton != nullptr && pButton->m_pBar != nullptr ? pButton->m_pBar->GetSafeHwnd() : nullptr;
    std::vector<HWND> arr;
    CollectClickTargets(arr);
    bool bHandled = false;
    for (HWND h : arr) {
        if (!::IsWindow(h))
            continue;
        CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h));
        if (p == nullptr)
            continue;
        if (p->NcButtons_HandleClick(pButton, pt, pBar, lParam))
            bHandled = true;
        // The bar that owns the button is gone, so the button, bar and parameter may refer to
        // deleted objects. The remaining bars get null values instead.
        if (hButtonWnd != nullptr && !::IsWindow(hButtonWnd)) {
            pButton = nullptr;
            pBar = nullptr;
            lParam = 0;
        }
        // The container or its inner dock bar no longer exists. No member may be touched from here
        // on, and the click counts as handled.
        if (!::IsWindow(hSelf) || hInner == nullptr || !::IsWindow(hInner))
            return true;
    }
    if (bHandled)
        return true;
    if (!::IsWindow(hSelf) || hInner == nullptr || !::IsWindow(hInner))
        return true;
    return CExtControlBar::NcButtons_HandleClick(pButton, pt, pBar, lParam);
}

// Runs after the click with the same checks after each call. There is no result to collect, so the
// base class gets its turn whenever the container and the inner dock bar are still alive.
void CExtDynControlBar::NcButtons_PostClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam)
{
    const HWND hSelf = m_hWnd;
    const HWND hInner = HasInnerDockBar() ? m_pWndDynDocker->GetSafeHwnd() : nullptr;
    const HWND hButtonWnd = pButton != nullptr && pButton->m_pBar != nullptr ? pButton->m_pBar->GetSafeHwnd() : nullptr;
    std::vector<HWND> arr;
    // The class-qualified call uses the list built in this class even if a derived class has its
    // own version, while NcButtons_HandleClick makes an unqualified call.
    CExtDynControlBar::CollectClickTargets(arr);
    for (HWND h : arr) {
        if (!::IsWindow(h))
            continue;
        if (CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h)))
            p->NcButtons_PostClick(pButton, pt, pBar, lParam);
        if (hButtonWnd != nullptr && !::IsWindow(hButtonWnd)) {
            pButton = nullptr;
            pBar = nullptr;
            lParam = 0;
        }
        if (!::IsWindow(hSelf) || hInner == nullptr || !::IsWindow(hInner))
            return;
    }
    if (::IsWindow(hSelf) && hInner != nullptr && ::IsWindow(hInner))
        CExtControlBar::NcButtons_PostClick(pButton, pt, pBar, lParam);
}

// ---- the containers of a bar ----
CExtControlBar* CExtControlBar::GetRowContainer() const
{
    // Only a bar docked in the inner dock bar of a container has a row container. For a bar in an
    // ordinary dock bar, or in none, the cast gives null and so does this method.
    CExtDockDynBar* pDock = DYNAMIC_DOWNCAST(CExtDockDynBar, m_pDockBar);
    return pDock != nullptr ? pDock->GetContainer() : nullptr;
}
