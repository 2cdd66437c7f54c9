// The docked bar's side of sharing a row (or column) of a dock bar: its docked sizes and
// minimums, the fitting of all bars of a row into the dock bar's length, the non-client
// layout with the resize strips and the caption, which edges may be resized, the row
// queries used by dragging and resize tracking, giving length to the neighbours while the
// bar is hidden and taking it back when shown, and the bar's part in the parent layout.
#include "CExtControlBar.h"

#include "CExtDockBar.h"
#include "CExtDynControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "ExtBarsInternal.h"
#include "ExtPaintManagerHolder.h"

#include <framework/fwres.h>

#include <algorithm>
#include <cstdlib>

using namespace ExtBars;

namespace {

// A visible toolkit bar that takes its length from its row (not fixed).
CExtControlBar* ResizableOf(CControlBar* pBar)
{
    // Visibility is not tested here. Callers pass bars already filtered for it, and a null from
    // that filter simply comes back as null.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    return (pExt != nullptr && !pExt->IsFixedMode()) ? pExt : nullptr;
}

// Accepts null, which is what GetDockedControlBar gives for a slot without a live bar.
bool IsBarVisible(CControlBar* pBar)
{
    return pBar != nullptr && HasWindow(pBar) && pBar->IsVisible();
}

int ExtentAlong(HWND hWnd, bool bHorz)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return bHorz ? rc.Width() : rc.Height();
}

// Row lists share their outputs: union, index, has-resizable and row-full.
struct RowListOutputs
{
    // Gathers its values bar by bar through Account and hands them out through Store. The caller
    // sets nIndex itself, because its meaning differs between the lists.
    CRect rcUnion;
    int nIndex = -1;
    bool bHasResizable = false;
    int nSumExtent = 0;
    bool bFullRowBar = false;

    void Account(CControlBar* pBar, bool bHorz)
    {
        CRect rc;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
        if (rcUnion.IsRectEmpty())
            rcUnion = rc;
        else
            rcUnion.UnionRect(&rcUnion, &rc);
        // Extents are summed along the row, so the total can be compared with the dock bar's
        // length in Store.
        nSumExtent += bHorz ? rc.Width() : rc.Height();
        if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar)) {
            if (!pExt->IsFixedMode())
                bHasResizable = true;
            if (pExt->OccupiesFullRow())
                bFullRowBar = true;
        }
    }
    // Each output is optional; a null pointer skips it.
    void Store(CDockBar* pDock, bool bHorz, CRect* pRcUnion, int* pnIndex, bool* pbHasResizable,
               bool* pbRowFull) const
    {
        if (pRcUnion != nullptr)
            *pRcUnion = rcUnion;
        if (pnIndex != nullptr)
            *pnIndex = nIndex;
        if (pbHasResizable != nullptr)
            *pbHasResizable = bHasResizable;
        if (pbRowFull != nullptr) {
            bool bFull = bFullRowBar;
            // One pixel may be missing: in a dock bar 800 long, bars adding up to 799 already fill
            // the row. A bar that occupies a full row makes it full regardless of the sum.
            if (!bFull && pDock != nullptr && pDock->GetSafeHwnd() != nullptr)
                bFull = nSumExtent >= ExtentAlong(pDock->GetSafeHwnd(), bHorz) - 1;
            *pbRowFull = bFull;
        }
    }
};

// Called before the row is looked up, so the outputs are defined even when the bar turns out to be
// in no row.
void ClearRowOutputs(CRect* pRcUnion, int* pnIndex, bool* pbHasResizable, bool* pbRowFull)
{
    if (pRcUnion != nullptr)
        pRcUnion->SetRectEmpty();
    if (pnIndex != nullptr)
        *pnIndex = -1;
    if (pbHasResizable != nullptr)
        *pbHasResizable = false;
    if (pbRowFull != nullptr)
        *pbRowFull = false;
}

// Takes the direction from the dock bar's own style. The dock bar must not be null, which the
// callers ensure by a successful FindRowSpan or their own check.
bool IsHorzDockBar(const CDockBar* pDock)
{
    return (pDock->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Sizes
int CExtControlBar::CalcMinWidth() const
{
    // The leading strip counts only along a horizontal row.
    int n = m_nMinExtraX + (IsDockedHorizontally() ? m_rcPrevResizer.Width() : 0);
    // With this flag the width is at least 10: an extra of 4 and a leading strip of 4 would give
    // 8, and 10 is returned. The extra comes from the last OnNcCalcSizeBar, so the minimum can
    // change with the non-client layout.
    if ((m_nBarFlags & 0x01) != 0)
        n = std::max(n, 10);
    return n;
}

// The counterpart of CalcMinWidth: the leading strip adds height only in a column, where it lies
// across the bar's top.
int CExtControlBar::CalcMinHeight() const
{
    return m_nMinExtraY + (IsDockedVertically() ? m_rcPrevResizer.Height() : 0);
}

// Raises the stored size to the minimums and keeps the result, so asking for the size may change
// it. The horizontal and vertical sizes are separate; a floating bar returns its floated size
// untouched.
CSize CExtControlBar::CalcDockedSize(bool bHorz)
{
    if (IsFloating())
        return m_sizeFloated;
    CSize& size = bHorz ? m_sizeDockedH : m_sizeDockedV;
    size.cx = std::max<LONG>(size.cx, CalcMinWidth());
    size.cy = std::max<LONG>(size.cy, CalcMinHeight());
    return size;
}

CSize CExtControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (IsFixedMode())
        return CControlBar::CalcFixedLayout(bStretch, bHorz);
    return CalcDockedSize(bHorz != FALSE);
}

// Besides answering with a size, a docked bar asked with a negative length fits its whole row
// through FitRow, which changes other bars and can split the row.
CSize CExtControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    if (IsFixedMode())
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    const bool bHorz = (nMode & LM_HORZ) != 0;
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) == 0 || IsFloating()) {
        // A positive length is remembered as the floating height or width, depending on
        // LM_LENGTHY.
        if (nLength > 0) {
            if ((nMode & LM_LENGTHY) != 0)
                m_sizeFloated.cy = nLength;
            else
                m_sizeFloated.cx = nLength;
        }
        if ((nMode & (LM_MRUWIDTH | LM_COMMIT)) != 0)
            return m_sizeFloated;
        return CalcDockedSize(bHorz);
    }
    // Only a negative length, such as the -1 from OnSizeParentBar, asks for the row to be fitted.
    if (nLength >= 0)
        return CalcDockedSize(bHorz);
    CDockBar* pDock = m_pDockBar;
    // While the dock bar is merely querying its layout, no row may be changed, so the stored size
    // is enough.
    if (!HasWindow(pDock) || pDock->m_bLayoutQuery || !IsVisible())
        return CalcDockedSize(bHorz);
    int nAvail = 0;
    if (CExtDockBar* pExtDock = DYNAMIC_DOWNCAST(CExtDockBar, pDock)) {
        nAvail = pExtDock->GetAvailableRowLength(bHorz);
    } else {
        CRect rc;
        ::GetClientRect(pDock->GetSafeHwnd(), &rc);
        nAvail = bHorz ? rc.Width() : rc.Height();
    }
    // A dock bar without length yet would press every bar to its minimum and lose the stored
    // proportions.
    if (nAvail == 0)
        return CalcDockedSize(bHorz);
    // FitRow may change this bar's stored size, so the size is read after it.
    FitRow(nAvail, bHorz);
    return CalcDockedSize(bHorz);
}

// Compares the stored length along the row with the present minimum; a bar that is not docked
// either way is reported as not at its minimum.
bool CExtControlBar::IsAtMinimumLength() const
{
    if (IsDockedVertically())
        return CalcMinHeight() == m_sizeDockedV.cy;
    if (IsDockedHorizontally())
        return CalcMinWidth() == m_sizeDockedH.cx;
    return false;
}

// The dock bar keeps its rows in one flat array with a null between them. In {null, A, B, null, C,
// null}, bar B gives nPos 2, nFirst 1 and nLast 2.
bool CExtControlBar::FindRowSpan(int& nPos, int& nFirst, int& nLast) const
{
    CDockBar* pDock = m_pDockBar;
    if (pDock == nullptr)
        return false;
    const int nCount = static_cast<int>(pDock->m_arrBars.GetSize());
    nPos = -1;
    for (int i = 0; i < nCount; ++i)
        if (pDock->m_arrBars[i] == this) {
            nPos = i;
            break;
        }
    // On failure nPos may have been set to -1, but nFirst and nLast are left alone, so the result
    // has to be checked before they are used.
    if (nPos < 0)
        return false;
    nFirst = nPos;
    // The span covers every non-null slot, hidden bars and place holders included; callers filter
    // these themselves.
    while (nFirst > 0 && pDock->m_arrBars[nFirst - 1] != nullptr)
        --nFirst;
    nLast = nPos;
    while (nLast + 1 < nCount && pDock->m_arrBars[nLast + 1] != nullptr)
        ++nLast;
    return true;
}

// Distributes nAvail over the visible bars of the row: fixed and foreign bars keep their extent,
// and the resizable ones share what is left in proportion to nothing but their present lengths
// plus equal pixel steps.
void CExtControlBar::FitRow(int nAvail, bool bHorz)
{
    CDockBar* pDock = m_pDockBar;
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return;
    auto barAt = [&](int i) -> CControlBar* {
        // Hidden bars and place holders become null here, so none of the steps below count, size
        // or move them.
        CControlBar* pBar = pDock->GetDockedControlBar(i);
        return IsBarVisible(pBar) ? pBar : nullptr;
    };

    // 1. Only the first resizable bar of a row fits it.
    int nVisible = 0, k = 0;
    LONG nThick = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        CControlBar* pBar = barAt(i);
        if (pBar == nullptr)
            continue;
        ++nVisible;
        if (CExtControlBar* pRes = ResizableOf(pBar)) {
            // Each bar of the row asks for its layout in turn. If a visible resizable bar stands
            // before this one, the fitting is left to that bar and is not repeated.
            if (i < nPos)
                return;
            ++k;
            nThick = std::max(nThick, pRes->ThicknessRef(bHorz));
        }
    }

    bool bDeal = true;
    // A single bar ignores its stored length. That is why PlaceOnOwnRow can set 32767 and still
    // end up with the available length.
    if (nVisible == 1) {
        // 2. Alone in its row: the whole length.
        LengthRef(bHorz) = std::max(nAvail, MinLength(bHorz));
        bDeal = false;
    }

    // Once the loop below has passed the whole row, nFree is the length left for resizable bars
    // and nLengths is what they take at present.
    long nFree = nAvail;
    long nLengths = 0;
    if (bDeal) {
        // 3. Minimums against the free length; row breaks where they no longer fit.
        long nSum = bHorz ? afxData.cyBorder2 : afxData.cxBorder2;
        for (int i = nFirst; i <= nLast; ++i) {
            CControlBar* pBar = barAt(i);
            if (pBar == nullptr)
                continue;
            CExtControlBar* pRes = ResizableOf(pBar);
            int nExtent = 0;
            if (pRes != nullptr) {
                const int nMin = pRes->MinLength(bHorz);
                // Raising short lengths first means that every resizable bar is at or above its
                // minimum later on, so an equality test is enough to recognise a bar at its
                // minimum.
                if (pRes->LengthRef(bHorz) < nMin)
                    pRes->LengthRef(bHorz) = nMin;
                nSum += nMin;
            } else {
                nExtent = ExtentAlong(pBar->GetSafeHwnd(), bHorz);
                nSum += nExtent;
            }
            if (nSum > nFree) {
                if (i < nPos) {
                    // The row is broken after bar i, which puts this bar into the following row.
                    // The cast makes nullptr an element to insert and not an array.
                    pDock->m_arrBars.InsertAt(i + 1, static_cast<void*>(nullptr));
                    return;
                }
                if (i > nPos) {
                    // The break goes before the bar that no longer fits. With nLast moved back,
                    // the steps below deal with the bars that remain in this row.
                    pDock->m_arrBars.InsertAt(i, static_cast<void*>(nullptr));
                    nLast = i - 1;
                    break;
                }
                // This bar itself no longer fits: it takes the length still free, or its minimum
                // if that is larger, and nothing is shared out.
                LengthRef(bHorz) = std::max<long>(nFree, MinLength(bHorz));
                bDeal = false;
                break;
            }
            if (pRes != nullptr)
                nLengths += pRes->LengthRef(bHorz);
            else
                nFree -= nExtent;
        }
    }

    if (bDeal) {
        // Every resizable bar of the row takes the row's largest thickness.
        for (int i = nFirst; i <= nLast; ++i)
            if (CExtControlBar* pRes = ResizableOf(barAt(i)))
                pRes->ThicknessRef(bHorz) = nThick;
        // 4. Bars at their minimum.
        int m = 0;
        // Counts the bars that have nothing to give. They are also left out when length is handed
        // out, so a bar pushed to its minimum stays there.
        for (int i = nFirst; i <= nLast; ++i) {
            CExtControlBar* pRes = ResizableOf(barAt(i));
            if (pRes != nullptr && pRes->LengthRef(bHorz) == pRes->MinLength(bHorz))
                ++m;
        }
        // Positive when the row has room to hand out, negative when the bars are too long for it.
        long nDelta = nFree - nLengths;
        if (m == k) {
            // 5. All at their minimum: the last visible resizable bar takes the difference.
            for (int i = nLast; i >= nFirst; --i)
                if (CExtControlBar* pRes = ResizableOf(barAt(i))) {
                    // With 500 free and three bars at 100, the first two stay at 100 and the last
                    // becomes 300.
                    pRes->LengthRef(bHorz) += nDelta;
                    break;
                }
        } else if (nDelta != 0) {
            // 6. One pixel at a time over the bars that are not at their minimum.
            const long nStep = nDelta > 0 ? 1 : -1;
            // An upper bound for the passes. The loop normally ends sooner, when the difference is
            // used up or all bars have reached their minimum.
            const long nPasses = 2 * std::labs(nDelta);
            // With 600 free and bars of 200, 250 and 100, the last at its minimum, the difference
            // of 50 goes in 25 passes to the first two, which end at 225 and 275.
            for (long nPass = 0; nPass < nPasses && nDelta != 0 && m < k; ++nPass) {
                for (int i = nFirst; i <= nLast && nDelta != 0 && m < k; ++i) {
                    CExtControlBar* pRes = ResizableOf(barAt(i));
                    if (pRes == nullptr)
                        continue;
                    const int nMin = pRes->MinLength(bHorz);
                    LONG& nLength = pRes->LengthRef(bHorz);
                    if (nLength == nMin)
                        continue;
                    nLength += nStep;
                    nDelta -= nStep;
                    // While shrinking, a bar that reaches its minimum leaves the sharing; the
                    // others carry the rest.
                    if (nLength == nMin)
                        ++m;
                }
            }
        }
    }

    // 7. The row's bars edge to edge with one deferred positioning.
    HDWP hDWP = ::BeginDeferWindowPos(nLast - nFirst + 1);
    // Positions are in the dock bar's coordinates and start at its edge. Bars of 200, 80 and 320
    // are placed at 0, 200 and 280.
    int nPosAlong = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        CControlBar* pBar = barAt(i);
        if (pBar == nullptr)
            continue;
        const CRect rcOld = WindowRectIn(pBar->GetSafeHwnd(), pDock->GetSafeHwnd());
        CRect rc = rcOld;
        // A resizable bar takes both length and thickness from its stored size; any other bar
        // keeps its window's size and is only shifted along the row.
        if (CExtControlBar* pRes = ResizableOf(pBar))
            rc = CRect(rc.TopLeft(), bHorz ? pRes->m_sizeDockedH : pRes->m_sizeDockedV);
        if (bHorz)
            rc.OffsetRect(nPosAlong - rc.left, 0);
        else
            rc.OffsetRect(0, nPosAlong - rc.top);
        // Bars already in place are not moved. DeferWindowPos returns null when it fails, and
        // after that the handle must not be used again, here or at the end.
        if (rc != rcOld && hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, pBar->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(),
                                    rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // Advances for unmoved bars as well, or the next bar would overlap them.
        nPosAlong += bHorz ? rc.Width() : rc.Height();
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

// ---------------------------------------------------------------------------------------
// Resizable edges
void CExtControlBar::GetResizableEdges(bool& bLeft, bool& bTop, bool& bRight, bool& bBottom) const
{
    // Everything starts as resizable, and a fixed bar returns like that, since its layout does not
    // use these flags for strips.
    bLeft = bTop = bRight = bBottom = true;
    if (IsFixedMode())
        return;
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
    // Resizing needs a dock site and a toolkit dock bar; without both, no edge is offered.
    if (m_pDockSite == nullptr || pDock == nullptr) {
        bLeft = bTop = bRight = bBottom = false;
        return;
    }
    const int nCount = static_cast<int>(pDock->m_arrBars.GetSize());
    int nPos = -1;
    for (int i = 0; i < nCount; ++i)
        if (pDock->m_arrBars[i] == this)
            nPos = i;
    if (nCount == 1 || nPos < 0)
        return;
    if (pDock->GetCircleNo() == 0)
        return;   // the outer circle: every edge
    // In an inner circle an edge is offered only if something visible lies beyond it: a bar of the
    // same row for the ends, another row for the outer side. These flags record what is missing.
    bool bNoneBefore = true, bNoneAfter = true, bNoneEarlierRow = true, bNoneLaterRow = true;
    int nRowFirst = nPos, nRowLast = nPos;
    while (nRowFirst > 0 && pDock->m_arrBars[nRowFirst - 1] != nullptr)
        --nRowFirst;
    while (nRowLast + 1 < nCount && pDock->m_arrBars[nRowLast + 1] != nullptr)
        ++nRowLast;
    for (int i = 0; i < nCount; ++i) {
        // Hidden bars are passed over, so an edge facing nothing but hidden bars is not offered.
        CControlBar* pBar = pDock->GetDockedControlBar(i);
        if (pBar == nullptr || pBar == this || !IsBarVisible(pBar))
            continue;
        if (i < nRowFirst)
            bNoneEarlierRow = false;
        else if (i > nRowLast)
            bNoneLaterRow = false;
        else if (i < nPos)
            bNoneBefore = false;
        else
            bNoneAfter = false;
    }
    // The edge toward the centre is not assigned in any case and stays true. For the top side that
    // is the bottom edge, so even a bar alone in its circle can change its thickness.
    switch (::GetDlgCtrlID(pDock->GetSafeHwnd())) {
    case AFX_IDW_DOCKBAR_TOP:
        bLeft = !bNoneBefore;
        bTop = !bNoneEarlierRow;
        bRight = !bNoneAfter;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        bLeft = !bNoneBefore;
        bRight = !bNoneAfter;
        bBottom = !bNoneLaterRow;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        bLeft = !bNoneEarlierRow;
        bTop = !bNoneBefore;
        bBottom = !bNoneAfter;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        bTop = !bNoneBefore;
        bRight = !bNoneLaterRow;
        bBottom = !bNoneAfter;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Non-client layout
bool CExtControlBar::IsBarWithGripper(bool* pbGripperAtTop, bool* pbTextOnGripper) const
{
    // Both outputs are cleared first and are therefore valid when the result is false.
    if (pbGripperAtTop != nullptr)
        *pbGripperAtTop = false;
    if (pbTextOnGripper != nullptr)
        *pbTextOnGripper = false;
    if (!HasWindow(this) || (m_dwStyle & CBRS_GRIPPER) == 0 || IsFloating())
        return false;
    // In a column the caption lies across the top; in a horizontal row it stands at the left
    // unless the flag asks for the top.
    if (pbGripperAtTop != nullptr)
        *pbGripperAtTop = (m_nBarFlags & 0x01) != 0 || IsDockedVertically();
    if (pbTextOnGripper != nullptr)
        *pbTextOnGripper = true;
    return true;
}

// Cuts the window rectangle from the outside in: first the strips, then the caption, and what
// remains is the client area. It also refreshes the extras and strips from which CalcMinWidth and
// CalcMinHeight get their results.
void CExtControlBar::OnNcCalcSizeBar(NCCALCSIZE_PARAMS* pParams)
{
    if (pParams == nullptr)
        return;
    // On entry this is the proposed window rectangle, and on return it has to be the client
    // rectangle.
    RECT& rcProposed = pParams->rgrc[0];
    if (m_pDockBar == nullptr && !IsStandalone())
        return;
    const CPoint ptOrigin(rcProposed.left, rcProposed.top);
    if (IsFloating()) {
        if (IsFixedMode())
            ::OffsetRect(&rcProposed, -rcProposed.left, -rcProposed.top);
        else
            ::InflateRect(&rcProposed, -1, -1);
        return;
    }
    // Everything below in window coordinates; the client rectangle goes back at the end.
    const CRect rcWnd(0, 0, rcProposed.right - rcProposed.left, rcProposed.bottom - rcProposed.top);
    CRect rc = rcWnd;
    bool bLeft = true, bTop = true, bRight = true, bBottom = true;
    GetResizableEdges(bLeft, bTop, bRight, bBottom);
    CRect rcRow, rcNext, rcPrev, rcCaption;
    SendCustomNcAreaQuery(0);
    const int nSW = GetSeparatorWidth();
    const int nSH = GetSeparatorHeight();
    const int nGW = GetGripperWidth();
    const int nGH = GetGripperHeight();
    // The extras restart from the separator sizes on every call; the caption adds its share
    // further down. Without the restart they would grow with each layout.
    m_nMinExtraX = nSW;
    m_nMinExtraY = nSH;
    bool bAtTop = false;
    const bool bCaption = IsBarWithGripper(&bAtTop);
    const UINT nSide = GetDockBarCtrlId();

    if (IsFixedMode()) {
        g_PaintManagerHolder->FixedBarNcCalcSize(this, rc, IsDockedVertically());
    } else {
        // The leading strip: right after a visible fixed (or foreign) bar that follows a
        // visible resizable bar of the row.
        bool bLeading = false;
        {
            std::vector<CControlBar*> arrRow;
            int nIndex = -1;
            GetRowBars(arrRow, nullptr, &nIndex);
            // For a row of resizable, fixed, this, the strip is needed, because the fixed bar has
            // none to drag. With the resizable bar directly before this one, that bar's own
            // trailing strip serves, and with fixed bars alone there is nobody to trade length
            // with.
            if (nIndex > 0) {
                CControlBar* pPrev = arrRow[nIndex - 1];
                CExtControlBar* pPrevExt = DYNAMIC_DOWNCAST(CExtControlBar, pPrev);
                if (pPrevExt == nullptr || pPrevExt->IsFixedMode()) {
                    for (int i = 0; i < nIndex - 1 && !bLeading; ++i)
                        bLeading = ResizableOf(arrRow[i]) != nullptr;
                }
            }
        }
        switch (nSide) {
        case AFX_IDW_DOCKBAR_TOP:
        case AFX_IDW_DOCKBAR_BOTTOM:
            // Each strip is taken off rc in turn. For a window of 200 by 100 at the top with
            // separators of 4, the trailing strip covers x 196 to 200, the row strip y 96 to 100,
            // and 196 by 96 remains.
            if (bRight) {
                rcNext.SetRect(rc.right - nSW, rc.top, rc.right, rc.bottom);
                rc.right -= nSW;
            }
            if (nSide == AFX_IDW_DOCKBAR_TOP && bBottom) {
                rc.bottom -= nSH;
                // The row strip uses the whole window's width, so it also runs under the trailing
                // strip.
                rcRow.SetRect(rcWnd.left, rc.bottom, rcWnd.right, rc.bottom + nSH);
            }
            if (nSide == AFX_IDW_DOCKBAR_BOTTOM && bTop) {
                rcRow.SetRect(rcWnd.left, rc.top, rcWnd.right, rc.top + nSH);
                rc.top += nSH;
            }
            // Cut last, so it ends where the row strip begins. Its width enters CalcMinWidth along
            // a horizontal row.
            if (bLeading) {
                rcPrev.SetRect(rc.left, rc.top, rc.left + nSW, rc.bottom);
                rc.left += nSW;
            }
            break;
        case AFX_IDW_DOCKBAR_LEFT:
        case AFX_IDW_DOCKBAR_RIGHT:
            // In a column the roles turn: the trailing strip lies at the bottom and the row strip
            // at the side facing the centre.
            if (bBottom) {
                rcNext.SetRect(rc.left, rc.bottom - nSH, rc.right, rc.bottom);
                rc.bottom -= nSH;
            }
            // The row strip across a column is the separator width wide; the client
            // loses exactly that width.
            if (nSide == AFX_IDW_DOCKBAR_LEFT && bRight) {
                rc.right -= nSW;
                rcRow.SetRect(rc.right, rcWnd.top, rc.right + nSW, rcWnd.bottom);
            }
            if (nSide == AFX_IDW_DOCKBAR_RIGHT && bLeft) {
                rcRow.SetRect(rc.left, rcWnd.top, rc.left + nSW, rcWnd.bottom);
                rc.left += nSW;
            }
            if (bLeading) {
                rcPrev.SetRect(rc.left, rc.top, rc.right, rc.top + nSH);
                rc.top += nSH;
            }
            break;
        default:
            break;
        }
    }

    if (bCaption) {
        // The caption starts from what the strips have left, so it never covers one of them.
        rcCaption = rc;
        if (bAtTop) {
            rcCaption.bottom = rcCaption.top + nGH;
            // The caption counts toward the minimum, so a bar at its minimum still shows it.
            m_nMinExtraY += nGH;
        } else {
            rcCaption.right = rcCaption.left + nGH;
            m_nMinExtraX += nGH;
        }
        if (IsFixedMode()) {
            if (bAtTop)
                rcCaption.DeflateRect(0, 1);
            else
                rcCaption.DeflateRect(1, 0);
            switch (nSide) {
            case AFX_IDW_DOCKBAR_LEFT: rcCaption.left += 1; break;
            case AFX_IDW_DOCKBAR_TOP: rcCaption.top += 1; break;
            case AFX_IDW_DOCKBAR_RIGHT: rcCaption.right -= 1; break;
            case AFX_IDW_DOCKBAR_BOTTOM: rcCaption.bottom -= 1; break;
            default: break;
            }
        }
    }
    m_rcGripper = rcCaption;
    CreateNcAreaButtons();
    LayoutNcAreaButtons();
    if (bCaption) {
        if (bAtTop)
            rc.top += nGH + 1;
        else
            rc.left += nGW + 1;
    }
    // In a window smaller than its strips and caption the subtractions would turn the rectangle
    // inside out; it becomes empty instead.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
    // The rectangles are stored relative to the window's corner, which is how RowResizingStep
    // compares the row strip with the window's height.
    SetGripperRect(rcCaption);
    SetRowResizerRect(rcRow);
    SetNextResizerRect(rcNext);
    SetPrevResizerRect(rcPrev);
    // The client rectangle goes back to the coordinates in which the proposed one came.
    rc.OffsetRect(ptOrigin);
    rcProposed = rc;
}

// ---------------------------------------------------------------------------------------
// Row lists
void CExtControlBar::GetRowBars(std::vector<CControlBar*>& arr, CRect* pRcUnion, int* pnIndex,
                                bool* pbHasResizable, bool* pbRowFull) const
{
    // Lists the visible bars of this bar's row, foreign ones included, and leaves an empty list if
    // the bar is in no row.
    arr.clear();
    ClearRowOutputs(pRcUnion, pnIndex, pbHasResizable, pbRowFull);
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return;
    const bool bHorz = IsHorzDockBar(m_pDockBar);
    RowListOutputs out;
    for (int i = nFirst; i <= nLast; ++i) {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (!IsBarVisible(pBar))
            continue;
        // The index refers to arr and not to the dock bar's array. It stays -1 when this bar is
        // itself hidden.
        if (pBar == this)
            out.nIndex = static_cast<int>(arr.size());
        arr.push_back(pBar);
        out.Account(pBar, bHorz);
    }
    out.Store(m_pDockBar, bHorz, pRcUnion, pnIndex, pbHasResizable, pbRowFull);
}

// Visibility is not tested here, unlike in GetRowBars: hidden toolkit bars are listed, and callers
// that want visible ones filter the result.
void CExtControlBar::GetRowToolkitBars(std::vector<CExtControlBar*>& arr, bool bResizableOnly, CRect* pRcUnion,
                                       int* pnIndex, bool* pbHasResizable, bool* pbRowFull) const
{
    arr.clear();
    ClearRowOutputs(pRcUnion, pnIndex, pbHasResizable, pbRowFull);
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return;
    const bool bHorz = IsHorzDockBar(m_pDockBar);
    RowListOutputs out;
    for (int i = nFirst; i <= nLast; ++i) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, m_pDockBar->GetDockedControlBar(i));
        if (pExt == nullptr || !HasWindow(pExt))
            continue;
        // Counted before the filter, so the union, the full-row test and the has-resizable result
        // cover fixed toolkit bars even when the list leaves them out.
        out.Account(pExt, bHorz);
        if (bResizableOnly && pExt->IsFixedMode())
            continue;
        if (pExt == this)
            out.nIndex = static_cast<int>(arr.size());
        arr.push_back(pExt);
    }
    out.Store(m_pDockBar, bHorz, pRcUnion, pnIndex, pbHasResizable, pbRowFull);
}

void CExtControlBar::GetAdjacentRowBars(bool bNext, std::vector<CControlBar*>& arr, CRect* pRcUnion,
                                        int* pnIndex, bool* pbHasResizable, bool* pbRowFull) const
{
    arr.clear();
    ClearRowOutputs(pRcUnion, pnIndex, pbHasResizable, pbRowFull);
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return;
    const bool bHorz = IsHorzDockBar(m_pDockBar);
    const int nCount = static_cast<int>(m_pDockBar->m_arrBars.GetSize());
    RowListOutputs out;
    // The neighbouring row: past the null after this row, or before the null before it.
    int nFrom = -1, nTo = -1;
    if (bNext) {
        // In {null, A, B, null, C, null}, bar B has nLast 2, so the next row starts at 4 and ends
        // there. If there is no further row, nTo ends up before nFrom and the loop below does
        // nothing.
        nFrom = nLast + 2;
        nTo = nFrom;
        while (nTo < nCount && m_pDockBar->m_arrBars[nTo] != nullptr)
            ++nTo;
        --nTo;
    } else {
        // Seen from C in the same array, nTo is 2 and nFrom walks back to 1, giving A and B. For
        // the first row nTo is negative and the list stays empty.
        nTo = nFirst - 2;
        nFrom = nTo;
        while (nFrom > 0 && m_pDockBar->m_arrBars[nFrom - 1] != nullptr)
            --nFrom;
    }
    for (int i = std::max(nFrom, 0); i <= nTo && i < nCount; ++i) {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (!IsBarVisible(pBar))
            continue;
        arr.push_back(pBar);
        out.Account(pBar, bHorz);
    }
    // Here the index is this bar's position in the dock bar's array, since the bar is not in the
    // list.
    out.nIndex = nPos;
    out.Store(m_pDockBar, bHorz, pRcUnion, pnIndex, pbHasResizable, pbRowFull);
}

// Walks inward from the chosen end to the first toolkit bar, hidden ones included. The result is
// never null: without a match it is this bar.
CExtControlBar* CExtControlBar::GetRowEndBar(bool bLast, bool bToolkitOnly, bool bResizableOnly)
{
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return this;
    const int nStep = bLast ? -1 : 1;
    for (int i = bLast ? nLast : nFirst; i >= nFirst && i <= nLast; i += nStep) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, m_pDockBar->GetDockedControlBar(i));
        if (pExt == nullptr)
            continue;   // place holders and (with either filter) foreign bars
        // Fixed bars are skipped only when both filters are set; bResizableOnly alone has no
        // effect.
        if (bToolkitOnly && bResizableOnly && pExt->IsFixedMode())
            continue;
        return pExt;
    }
    return this;
}

// Starts beside this bar and stays within its row. Unlike GetRowEndBar it returns null when there
// is nothing on that side.
CExtControlBar* CExtControlBar::GetRowNeighbour(bool bNext, bool bToolkitOnly, bool bResizableOnly) const
{
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return nullptr;
    const int nStep = bNext ? 1 : -1;
    for (int i = nPos + nStep; i >= nFirst && i <= nLast; i += nStep) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, m_pDockBar->GetDockedControlBar(i));
        if (pExt == nullptr)
            continue;
        if (bToolkitOnly && bResizableOnly && pExt->IsFixedMode())
            continue;
        return pExt;
    }
    return nullptr;
}

bool CExtControlBar::IsFirstInRow(bool bResizableOnly) const
{
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return false;
    // Hidden bars and place holders before this one do not count, so a bar can be first without
    // holding the first slot of its row.
    for (int i = nPos - 1; i >= nFirst; --i) {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (!IsBarVisible(pBar))
            continue;
        // Any visible bar before this one; with the flag the walk ends at a bar that is
        // not a resizable toolkit bar as well.
        (void)bResizableOnly;
        return false;
    }
    return true;
}

bool CExtControlBar::IsLastInRow(bool bResizableOnly) const
{
    // The two lists differ in more than type: the toolkit list contains hidden bars, so a hidden
    // resizable bar at the end makes this false, while the plain list ignores hidden bars.
    if (bResizableOnly) {
        std::vector<CExtControlBar*> arr;
        GetRowToolkitBars(arr, true);
        return !arr.empty() && arr.back() == this;
    }
    std::vector<CControlBar*> arr;
    GetRowBars(arr);
    return !arr.empty() && arr.back() == this;
}

// Counts the visible bars that pass the filter and asks for exactly one. The one counted need not
// be this bar.
bool CExtControlBar::IsSingleVisibleOnRow(bool bFixedOnly, bool bResizableOnly) const
{
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return false;
    int n = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (!IsBarVisible(pBar))
            continue;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // Fixed here includes foreign bars. When both filters are set, this one wins and
        // bResizableOnly is not looked at.
        if (bFixedOnly) {
            if (pExt != nullptr && !pExt->IsFixedMode())
                continue;
        } else if (bResizableOnly) {
            if (pExt == nullptr || pExt->IsFixedMode())
                continue;
        }
        ++n;
    }
    return n == 1;
}

// ---------------------------------------------------------------------------------------
// Row operations
void CExtControlBar::PlaceOnOwnRow()
{
    // The layout is brought up to date first, because it can change the row breaks that are read
    // next.
    CFrameWnd* pFrame = GetParentFrame();
    if (HasWindow(pFrame))
        pFrame->RecalcLayout();
    int nPos = -1, nFirst = 0, nLast = 0;
    if (!FindRowSpan(nPos, nFirst, nLast))
        return;
    CDockBar* pDock = m_pDockBar;
    // The break after the bar is inserted first, as that leaves nPos valid; inserting the one
    // before it would shift the bar by one slot.
    if (nPos + 1 < pDock->m_arrBars.GetSize() && pDock->m_arrBars[nPos + 1] != nullptr)
        pDock->m_arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
    if (pDock->m_arrBars[nPos - 1] != nullptr)
        pDock->m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
    // Larger than any row. The layout below finds the bar alone in its row, and FitRow replaces
    // the value with the available length.
    LengthRef(IsHorzDockBar(pDock)) = 32767;
    if (HasWindow(pFrame))
        pFrame->RecalcLayout();
}

// Pushes the other resizable bars to their minimums and gives this bar all they had beyond that.
// The row's total length stays the same.
void CExtControlBar::MaximizeInRow()
{
    if (IsFloating() || m_pDockBar == nullptr || IsSingleVisibleOnRow(false, false))
        return;
    std::vector<CExtControlBar*> arr;
    GetRowToolkitBars(arr, true);
    if (arr.size() <= 1)
        return;
    const bool bHorz = IsHorzDockBar(m_pDockBar);
    LONG nFreed = 0;
    for (CExtControlBar* pBar : arr) {
        if (pBar == this)
            continue;
        const int nMin = pBar->MinLength(bHorz);
        // For three bars of 200, 150 and 150 with minimums of 50, the other two free 100 each and
        // this bar grows from 200 to 400; the sum stays 500.
        nFreed += pBar->LengthRef(bHorz) - nMin;
        pBar->LengthRef(bHorz) = nMin;
    }
    LengthRef(bHorz) += nFreed;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

void CExtControlBar::MakeRoomOnShow()
{
    // Meant to run before the bar is shown: once its window has the visible style, its length is
    // already part of the row.
    if (IsFloating() || m_pDockBar == nullptr || IsStyleVisible(m_hWnd))
        return;
    std::vector<CExtControlBar*> arrRow;
    GetRowToolkitBars(arrRow, true);
    std::vector<CExtControlBar*> arr;
    // The givers are bars that are on the screen and really take their length from the row; hidden
    // ones have no room to give.
    for (CExtControlBar* pBar : arrRow)
        if (pBar != this && pBar->IsVisible() && !pBar->IsFixedMode() && !pBar->DocksAsFixedBar())
            arr.push_back(pBar);
    const UINT nSide = GetDockBarCtrlId();
    const bool bHorz = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
    // A bar that has no length yet comes in at its minimum.
    if (LengthRef(bHorz) == 0)
        LengthRef(bHorz) = MinLength(bHorz);
    if (arr.empty())
        return;
    LONG nNeed = LengthRef(bHorz);
    std::vector<CExtControlBar*> arrGive = arr;
    // Takes one pixel from each bar in turn, so the loss is spread evenly. For a need of 100 and
    // bars of 300 and 120 with minimums of 100, both give 20, then the first gives the other 60
    // and ends at 220.
    while (nNeed > 0 && !arrGive.empty()) {
        for (size_t i = 0; i < arrGive.size() && nNeed > 0;) {
            CExtControlBar* pBar = arrGive[i];
            if (pBar->LengthRef(bHorz) > pBar->MinLength(bHorz)) {
                --pBar->LengthRef(bHorz);
                --nNeed;
                ++i;
            } else {
                // The index is not advanced here, because the next bar has moved into this place.
                // When the last giver is gone the loop ends, even if part of the need is left for
                // FitRow to settle.
                arrGive.erase(arrGive.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // FitRow gives the whole row the largest thickness, so a bar coming back with its old, greater
    // one would make the row thicker.
    ThicknessRef(bHorz) = arr.front()->ThicknessRef(bHorz);
}

// ---------------------------------------------------------------------------------------
// Hiding and showing in a row
void CExtControlBar::OnBarHidden()
{
    // The saved length is dropped first and put back only after all checks have passed, so each
    // early return below also forgets it.
    const int nSaved = m_nSavedExtent;
    m_nSavedExtent = 0;
    if (m_pDockBar == nullptr && !IsStandalone())
        return;
    if (AutoHideModeGet() || GetDraggedBar() != nullptr || g_pBarBeingFloated != nullptr)
        return;
    if (IsFixedMode() || DocksAsFixedBar() || m_pDockSite == nullptr || m_pDockBar == nullptr)
        return;
    // The 0x20 bit is set around the work below and keeps a nested call, for instance from a
    // layout, from doing it twice.
    if (IsInPrintPreview() || (m_nTrackFlags & 0x20) != 0)
        return;
    m_nSavedExtent = nSaved;
    m_nTrackFlags |= 0x20;
    // For a bar whose window is hidden this records the present length in m_nSavedExtent; if it is
    // visible, the saved length is taken from its neighbours.
    RedistributeRowExtent();
    // A floating mini frame has to lay itself out anew, as the bars inside it have changed.
    CFrameWnd* pParentFrame = HasWindow(this) ? GetParentFrame() : nullptr;
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pParentFrame))
        pMini->RecalcLayout();
    m_nTrackFlags &= ~0x20;
}

// Works in two halves, chosen by the window's visible style: when hidden it notes the length, and
// when shown again it takes that length from the neighbours. This bar's own length is not changed
// in either case.
void CExtControlBar::RedistributeRowExtent()
{
    if (m_pDockBar == nullptr && !IsStandalone())
        return;
    if (AutoHideModeGet() || IsFixedMode() || DocksAsFixedBar() || m_pDockSite == nullptr
        || m_pDockBar == nullptr)
        return;
    const UINT nSide = GetDockBarCtrlId();
    if (nSide == AFX_IDW_DOCKBAR_FLOAT)
        return;
    // A container shares out its rows itself.
    if (CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, GetRowContainer()))
        if (!pContainer->IsRowRedistributionEnabled())
            return;
    const bool bHorz = IsHorzDockBar(m_pDockBar);
    if (!IsStyleVisible(m_hWnd)) {
        m_nSavedExtent = LengthRef(bHorz);
        return;
    }
    LONG nExtent = m_nSavedExtent;
    if (nExtent <= 0)
        return;
    // Cleared before it is used up, so a second call while the bar is visible takes nothing more.
    m_nSavedExtent = 0;
    std::vector<CExtControlBar*> arrRow;
    GetRowToolkitBars(arrRow, true);
    std::vector<CExtControlBar*> arr;
    // Every bar collected has at least one pixel above its minimum, so the loop below can take
    // from it before testing.
    for (CExtControlBar* pBar : arrRow)
        if (pBar != this && IsStyleVisible(pBar->GetSafeHwnd()) && !pBar->IsFixedMode()
            && pBar->LengthRef(bHorz) > pBar->MinLength(bHorz))
            arr.push_back(pBar);
    // One pixel from each bar in turn. To regain 100 from bars of 250 and 130 with minimums of
    // 100, both give 30, then the first gives 40 more and ends at 180.
    while (nExtent > 0 && !arr.empty()) {
        for (size_t i = 0; i < arr.size() && nExtent > 0;) {
            CExtControlBar* pBar = arr[i];
            --pBar->LengthRef(bHorz);
            --nExtent;
            // A bar that has reached its minimum leaves the list without advancing the index, as
            // its successor takes its place. If all run out, the rest of the length is not taken
            // from anyone.
            if (pBar->LengthRef(bHorz) <= pBar->MinLength(bHorz))
                arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Parent layout
LRESULT CExtControlBar::OnSizeParentBar(AFX_SIZEPARENTPARAMS* lpLayout)
{
    // Without this flag, or without a layout to work on, the bar takes no part in the parent's
    // layout.
    if ((m_nBarFlags & 0x08) == 0 || lpLayout == nullptr)
        return 0;
    // The returned style takes a pending delayed show or hide into account, which the window's own
    // style does not yet show. It is therefore the one tested for visibility and alignment.
    const DWORD dwStyle = RecalcDelayShow(lpLayout);
    if ((dwStyle & WS_VISIBLE) == 0 || (dwStyle & CBRS_ALIGN_ANY) == 0)
        return 0;
    DWORD dwMode;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) != 0 && (m_dwStyle & CBRS_FLOATING) != 0)
        dwMode = LM_HORZ | LM_MRUWIDTH;
    else if ((dwStyle & CBRS_ORIENT_HORZ) != 0)
        dwMode = LM_HORZ | LM_HORZDOCK;
    else
        dwMode = LM_VERTDOCK;
    if (lpLayout->bStretch)
        dwMode |= LM_STRETCH;
    CRect rcLayout(lpLayout->rect);
    // The length of -1 asks CalcDynamicLayout for the bar's own choice, and for a docked resizable
    // bar in a dock bar this may fit the row.
    CSize size = CalcDynamicLayout(-1, dwMode);
    // Limited to the space earlier bars have left, and not below 0 if they have left none.
    size.cx = std::max<LONG>(0, std::min<LONG>(size.cx, rcLayout.Width()));
    size.cy = std::max<LONG>(0, std::min<LONG>(size.cy, rcLayout.Height()));
    CRect rc(rcLayout.TopLeft(), size);
    // The bar takes its slice off lpLayout->rect, and the next bar gets the rest. From a rectangle
    // of 0 to 600, a bar 40 high at the top takes 0 to 40 and leaves a top of 40; at the bottom it
    // takes 560 to 600.
    if ((dwStyle & CBRS_ORIENT_HORZ) != 0) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if ((dwStyle & CBRS_ALIGN_TOP) != 0) {
            lpLayout->rect.top += size.cy;
        } else {
            rc.top = rcLayout.bottom - size.cy;
            rc.bottom = rcLayout.bottom;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        bool bLeft = (dwStyle & CBRS_ALIGN_LEFT) != 0;
        HWND hParent = ::GetParent(m_hWnd);
        // In a mirrored parent, left and right change places, so a docked bar takes its slice from
        // the opposite side.
        if (m_pDockBar != nullptr && hParent != nullptr
            && (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
            bLeft = !bLeft;
        if (bLeft) {
            lpLayout->rect.left += size.cx;
        } else {
            rc.left = rcLayout.right - size.cx;
            rc.right = rcLayout.right;
            lpLayout->rect.right -= size.cx;
        }
    }
    // Without a positioning handle the layout is a query: the space has been accounted for above,
    // but the window stays where it is.
    if (lpLayout->hDWP != nullptr)
        AfxRepositionWindow(lpLayout, m_hWnd, &rc);
    return 0;
}

void CExtControlBar::RepositionBarsEx(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags,
                                      LPRECT lpRectParam, LPCRECT lpRectClient, bool bStretch)
{
    if (!HasWindow(pWnd))
        return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    // The low four bits choose the mode: 1 only measures, 2 also insets the left-over window, and
    // other values just position.
    const UINT nMode = nFlags & 0x0F;
    AFX_SIZEPARENTPARAMS layout{};
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(hWnd, &layout.rect);
    layout.bStretch = bStretch ? TRUE : FALSE;
    // The null handle in a query is what keeps the children from moving. The 8 is an initial size,
    // and the structure grows when more windows are added.
    layout.hDWP = nMode == 1 ? nullptr : ::BeginDeferWindowPos(8);
    HWND hLeftOver = nullptr;
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // The left-over window is remembered and skipped, because its size is known only after all
        // bars have taken their slices.
        if (nID == nIDLeftOver) {
            hLeftOver = hChild;
            continue;
        }
        // Children without a permanent window object are passed over; they get neither of the
        // messages below.
        if (CWnd::FromHandlePermanent(hChild) == nullptr)
            continue;
        // Each child is asked before it is laid out. The message is sent and not posted, so the
        // data may live on the stack and the answer can be read right after it.
        QUERY_REPOSITION_CALC_EFFECT_DATA data;
        data.m_nFlags = static_cast<WORD>(nMode);
        data.m_pWndToReposChilds = pWnd;
        data.m_nIDFirst = nIDFirst;
        data.m_nIDLast = nIDLast;
        data.m_nIDLeftOver = nIDLeftOver;
        data.m_lpRectParam = lpRectParam;
        data.m_lpcRectClient = lpRectClient;
        data.m_nStretch = bStretch ? 1 : 0;
        ::SendMessageA(hChild, g_nMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&data), 0);
        // The answer counts only when measuring: a child that reports no effect is left out of the
        // measured size but still takes part in a real layout.
        if (nMode == 1 && data.IsNoEffect())
            continue;
        // The order of the children matters, since each takes its slice from the rectangle the
        // previous ones have left.
        if (nID >= nIDFirst && nID <= nIDLast)
            ::SendMessageA(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (nMode == 1) {
        if (lpRectParam != nullptr) {
            // A stretched query returns the rectangle left over by the bars, any other one the
            // total size they need, placed at the origin.
            if (bStretch)
                ::CopyRect(lpRectParam, &layout.rect);
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        // No positioning was begun in this mode, so there is nothing to finish.
        return;
    }
    if (nIDLeftOver != 0 && hLeftOver != nullptr) {
        CRect rc(layout.rect);
        // The parameter is not a rectangle here but four margins: (2, 3, 2, 3) makes the left-over
        // area 4 narrower and 6 lower.
        if (nMode == 2 && lpRectParam != nullptr) {
            rc.left += lpRectParam->left;
            rc.top += lpRectParam->top;
            rc.right -= lpRectParam->right;
            rc.bottom -= lpRectParam->bottom;
        }
        // The area is meant for the client part, so it is enlarged by the window's own borders
        // before the window is placed.
        if (CWnd* pLeftOver = CWnd::FromHandle(hLeftOver))
            pLeftOver->CalcWindowRect(&rc);
        AfxRepositionWindow(&layout, hLeftOver, &rc);
    }
    // All windows move together here, the left-over one included, and the handle is no longer
    // valid afterwards.
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}
