// The row layout of the outer dock bars: each row is fitted into the available length (gaps
// close first, then bars shrink to their minimum, then bars that may wrap go on a new line),
// tool bars of a row can share one thickness, and the drag loop slides bars along their row
// or moves them into a neighbouring row.
#include "CExtDockBar.h"

#include "CExtControlBar.h"
#include "ExtBarsInternal.h"

#include <algorithm>

using namespace ExtBars;

namespace {

// The row order record of a bar in the row: what a toolkit bar hands out (tool bars own one),
// none for a plain framework bar.
CExtBarRowOrderRecord* DockRowsRecordOf(CControlBar* pBar)
{
    // The downcast gives null for a bar of another class, so callers must test the result. A bar
    // without a record has no key and no preferred place, and the ordering steps put it after the
    // keyed bars.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    return pExt != nullptr ? pExt->GetRowOrderRecord() : nullptr;
}

// Extents along and across the row.
int Start(const CRect& rc, bool bHorz) { return bHorz ? rc.left : rc.top; }
// The end is exclusive, as in any Windows rectangle: two bars touch when the end of one equals the
// start of the next.
int End(const CRect& rc, bool bHorz) { return bHorz ? rc.right : rc.bottom; }
int Length(const CRect& rc, bool bHorz) { return bHorz ? rc.Width() : rc.Height(); }
int Along(const CSize& s, bool bHorz) { return bHorz ? s.cx : s.cy; }
int Across(const CSize& s, bool bHorz) { return bHorz ? s.cy : s.cx; }

void MoveAlong(CRect& rc, int nDelta, bool bHorz)
{
    if (bHorz)
        rc.OffsetRect(nDelta, 0);
    else
        rc.OffsetRect(0, nDelta);
}

// Places the rectangle at start nStart with length nLength along the row.
void SetSpan(CRect& rc, int nStart, int nLength, bool bHorz)
{
    // Only the extent along the row changes; the sides across the row keep their values, so
    // thickness survives shrinking and repacking.
    if (bHorz) {
        rc.left = nStart;
        rc.right = nStart + nLength;
    } else {
        rc.top = nStart;
        rc.bottom = nStart + nLength;
    }
}

} // namespace

// Measures one bar for LayoutRow. The layout and previous rectangles stay empty here; LayoutRow
// fills them. A hidden bar comes back with zero sizes, since LayoutRow only passes it to
// RecalcDelayShow.
CExtDockBar::OuterLayoutItemData CExtDockBar::MakeRowItem(CControlBar* pBar, const CSize& sizeAvail, bool bHorz)
{
    OuterLayoutItemData item;
    item.m_pBar = pBar;
    item.m_bVisible = pBar->IsVisible() != FALSE;
    if (!item.m_bVisible)
        return item;
    item.m_sizeDesired = pBar->CalcDynamicLayout(-1, LayoutModeOf(pBar));
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    // A full-row bar asks for the whole available length, whatever its own layout answered. With
    // other bars in the row it then has to be shrunk by FitRowSegment.
    if (pExt != nullptr && pExt->OccupiesFullRow()) {
        if (bHorz)
            item.m_sizeDesired.cx = sizeAvail.cx;
        else
            item.m_sizeDesired.cy = sizeAvail.cy;
    }
    CRect rcWnd, rcClient;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rcWnd);
    ::GetClientRect(pBar->GetSafeHwnd(), &rcClient);
    // Window size minus client size is the bar's non-client frame, and the toolkit minimum is
    // added on top. A window of 200 by 30 with a client of 194 by 24 contributes 6 by 6. A bar
    // that is not a toolkit bar keeps just the frame as its minimum.
    item.m_sizeMin = CSize(rcWnd.Width() - rcClient.Width(), rcWnd.Height() - rcClient.Height());
    if (pExt != nullptr)
        item.m_sizeMin += pExt->CalcMinSize();
    return item;
}

// Walks the bar array, gathers bars until a null and hands each gathered row to LayoutRow, with pt
// carrying the position from one row to the next. Rows run by the dock bar's own orientation
// style, while bHorz together with bStretch only steers the base size and the final correction.
CSize CExtDockOuterBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize sizeResult = CControlBar::CalcFixedLayout(bStretch, bHorz);
    const CSize sizeAvail = GetAvailableSize();
    const bool bHorzBar = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // A layout query gets no deferral handle, so LayoutRow calculates places without moving
    // windows. The array size is just a starting capacity; it also counts nulls and place holders.
    HDWP hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
    CPoint pt(0, 0);
    RowItems row;
    // The handle goes in by address because deferring a window can return a different handle,
    // which the next row must use.
    auto layRow = [&]() {
        if (row.empty())
            return;
        int nRows = 0;
        bool bWrapped = false;
        LayoutRow(sizeResult, sizeAvail, pt, bHorzBar, m_bLayoutQuery ? nullptr : &hDWP, row, &nRows, &bWrapped);
        row.clear();
    };
    for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos) {
        // A null closes the row. The null at entry 0 arrives with nothing gathered, and layRow
        // then returns without effect.
        if (m_arrBars[nPos] == nullptr) {
            layRow();
            continue;
        }
        CControlBar* pBar = GetDockedControlBar(nPos);
        if (pBar == nullptr || !HasWindow(pBar))
            continue;   // place holder
        row.push_back(MakeRowItem(pBar, sizeAvail, bHorzBar));
    }
    // Lays out bars gathered after the last null, in case the array does not end with one.
    layRow();
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, bHorz);
    // EndRow takes one unit off the size across the rows each time, and this puts one back. Two
    // horizontal rows of 25 give 24, then 49, and finally 50. A size of zero stays zero, so a dock
    // bar without visible bars gets no thickness, and the stretched direction is left alone.
    if (sizeResult.cx != 0 && !(bStretch && bHorz) && rcInside.Width() != 1)
        ++sizeResult.cx;
    if (sizeResult.cy != 0 && !(bStretch && !bHorz) && rcInside.Height() != 1)
        ++sizeResult.cy;
    // Runs after the deferred moves were carried out, so the update sees the bars at their new
    // places; a query moved nothing and skips it.
    if (!m_bLayoutQuery)
        OnDynamicLayoutUpdate();
    return sizeResult;
}

// Closes a line of bars: pt advances across by the thickness and returns to 0 along the row. A
// thickness of 0 means no bar was placed since the last call, and nothing changes. The thickness
// is reset, so a second call in a row does no harm.
void CExtDockBar::EndRow(int& nThickness, CSize& sizeSoFar, CPoint& pt, bool bHorz)
{
    if (nThickness == 0)
        return;
    if (bHorz) {
        pt.y += nThickness;
        // The length reached has to be taken from pt before it is set back to 0 below.
        sizeSoFar.cx = std::max(sizeSoFar.cx, static_cast<LONG>(pt.x));
        sizeSoFar.cy = std::max(sizeSoFar.cy, static_cast<LONG>(pt.y)) - 1;
        pt.x = 0;
    } else {
        pt.x += nThickness;
        sizeSoFar.cy = std::max(sizeSoFar.cy, static_cast<LONG>(pt.y));
        sizeSoFar.cx = std::max(sizeSoFar.cx, static_cast<LONG>(pt.x)) - 1;
        pt.y = 0;
    }
    nThickness = 0;
}

// Works in two passes over the inclusive range: find the greatest thickness among the bars that
// want to share one, then give it to those bars. Heights of 24 and 28 both become 28. Bars that do
// not take part neither count toward the maximum nor change.
void CExtDockBar::EqualizeRowThickness(RowItems& items, int nFirst, int nLast, bool bHorz)
{
    if (nFirst >= nLast)
        return;
    int nMax = 0;
    int nCount = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, items[i].m_pBar);
        if (pExt == nullptr || !pExt->WantsEqualRowThickness())
            continue;
        nMax = std::max(nMax, bHorz ? items[i].m_rcLayout.Height() : items[i].m_rcLayout.Width());
        ++nCount;
    }
    // One willing bar has nobody to match.
    if (nCount < 2)
        return;
    for (int i = nFirst; i <= nLast; ++i) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, items[i].m_pBar);
        if (pExt == nullptr || !pExt->WantsEqualRowThickness())
            continue;
        // Only the far side moves, so the bars keep their common near edge.
        if (bHorz)
            items[i].m_rcLayout.bottom = items[i].m_rcLayout.top + nMax;
        else
            items[i].m_rcLayout.right = items[i].m_rcLayout.left + nMax;
    }
}

// Fills arrOrder with item indices, most important first: bars with an assigned record by
// ascending key, then the rest in row order. With bCreate it also completes missing record data
// from the previous rectangles, which therefore must be set before; without it the records are
// only read.
void CExtDockBar::OrderRowItems(bool bHorz, std::vector<int>& arrOrder, RowItems& items, bool bCreate,
                                int nFrom, int nTo)
{
    arrOrder.clear();
    std::vector<int> arrTail;
    // New keys start above the item count, so they rank behind keys already numbered 1 to n. With
    // three bars from index 0, the first new key is 4.
    int nNextKey = nFrom + static_cast<int>(items.size()) + 1;
    std::vector<std::pair<int, int>> arrKeyed;   // (key, index)
    for (int i = nFrom; i <= nTo && i < static_cast<int>(items.size()); ++i) {
        CExtBarRowOrderRecord* pRec = DockRowsRecordOf(items[i].m_pBar);
        if (pRec == nullptr) {
            arrTail.push_back(i);
            continue;
        }
        if (bCreate) {
            if (pRec->m_nKey == 0)
                pRec->m_nKey = nNextKey++;
            if (pRec->m_rcPreferred.IsRectEmpty())
                pRec->m_rcPreferred = items[i].m_rcPrevious;
            int& nPref = bHorz ? pRec->m_nPreferredWidth : pRec->m_nPreferredHeight;
            if (nPref <= 0)
                nPref = Length(items[i].m_rcPrevious, bHorz);
            // nPref is a reference into the record, so the cap is stored: a preferred length of
            // 300 with a desired length of 250 becomes 250 for later layouts too.
            nPref = std::min(nPref, Along(items[i].m_sizeDesired, bHorz));
        } else if (pRec->m_nKey == 0 || pRec->m_rcPreferred.IsRectEmpty()) {
            arrTail.push_back(i);
            continue;
        }
        arrKeyed.emplace_back(pRec->m_nKey, i);
    }
    // The sort is stable, so bars with equal keys stay in row order.
    std::stable_sort(arrKeyed.begin(), arrKeyed.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    for (const auto& k : arrKeyed)
        arrOrder.push_back(k.second);
    arrOrder.insert(arrOrder.end(), arrTail.begin(), arrTail.end());
}

// Tries to get the bars nFirst to nLast, both included, into nAvail. It works on copies of the
// rectangles and writes them back only on success; on failure the items stay as they were, bAllFit
// becomes false and LayoutRow can wrap the last bar. The range must hold at least one bar.
bool CExtDockBar::FitRowSegment(RowItems& items, int nFirst, int nLast, int nAvail, bool bHorz,
                                bool& bAllFit, bool* pbRowFull)
{
    std::vector<CRect> rcs;
    for (int i = nFirst; i <= nLast; ++i)
        rcs.push_back(items[i].m_rcLayout);
    const int n = static_cast<int>(rcs.size());
    // Sums the space before the first bar, between bars and after the last one; the last part is
    // negative when the row overhangs. For bars 0-200, 260-400 and 400-540 in 500 this gives 0 +
    // 60 + 0 - 40 = 20, so closing gaps is enough.
    int nGapTotal = Start(rcs[0], bHorz);
    int nLengthTotal = 0;
    for (int k = 0; k < n; ++k) {
        nLengthTotal += Length(rcs[k], bHorz);
        if (k + 1 < n)
            nGapTotal += Start(rcs[k + 1], bHorz) - End(rcs[k], bHorz);
    }
    nGapTotal += nAvail - End(rcs[n - 1], bHorz);
    int nExcess = nLengthTotal - nAvail;
    if (nGapTotal > 0)
        nExcess -= nGapTotal;

    bool bFits = false;
    bool bRebalanced = false;
    if (nGapTotal > 0) {
        // Gaps close first: pull the bars back without shrinking them.
        for (int k = n - 1; k >= 0; --k) {
            // Going from the last bar to the first, each bar may end no later than its right-hand
            // or lower neighbour now starts. In the example above the last bar moves to 360-500,
            // the middle one to 220-360, and the first already ends at 200 and stays.
            const int nAllowedEnd = k == n - 1 ? nAvail : Start(rcs[k + 1], bHorz);
            const int nOver = End(rcs[k], bHorz) - nAllowedEnd;
            if (nOver > 0)
                MoveAlong(rcs[k], -nOver, bHorz);
        }
        bFits = Start(rcs[0], bHorz) >= 0;
    }
    if (!bFits) {
        if (nExcess < 0) {
            bAllFit = false;
            return false;
        }
        // Then the bars shrink toward their minimum, the last ones first.
        int nEndPos = nAvail;
        int nLeft = nExcess;
        // Bars are set end to end backward from nAvail, each giving up what it can above its
        // minimum. Three bars of 200 in 500 have an excess of 100; if the last can spare it, it
        // becomes 400-500 and the others lie at 200-400 and 0-200.
        for (int k = n - 1; k >= 0; --k) {
            const OuterLayoutItemData& item = items[nFirst + k];
            const int nLen = Length(rcs[k], bHorz);
            const int nSpare = std::max(0, nLen - Along(item.m_sizeMin, bHorz));
            const int nTake = std::min(nSpare, nLeft);
            nLeft -= nTake;
            SetSpan(rcs[k], nEndPos - nLen + nTake, nLen - nTake, bHorz);
            nEndPos = Start(rcs[k], bHorz);
        }
        // An excess left over means the bars do not fit even at their minimum lengths.
        if (nLeft > 0 || Start(rcs[0], bHorz) < 0) {
            bAllFit = false;
            return false;
        }
        // Rebalancing lays the bars out from 0 again, so it needs a segment that starts there, and
        // at least two bars to trade length.
        if (Start(rcs[0], bHorz) == 0 && n > 1) {
            RebalanceRowSegment(items, nFirst, rcs, bHorz);
            bRebalanced = true;
        }
    }
    for (int k = 0; k < n; ++k)
        items[nFirst + k].m_rcLayout = rcs[k];
    // The flag is only ever raised here, so a row found full by an earlier segment stays full.
    // Full means packed without gaps from 0 to nAvail, or rebalanced, for a segment holding the
    // first or the last bar of the row.
    if (pbRowFull != nullptr && !*pbRowFull) {
        bool bPacked = Start(rcs[0], bHorz) == 0 && End(rcs[n - 1], bHorz) == nAvail;
        for (int k = 0; bPacked && k + 1 < n; ++k)
            bPacked = End(rcs[k], bHorz) == Start(rcs[k + 1], bHorz);
        const bool bReachesEnd = nFirst == 0 || nLast == static_cast<int>(items.size()) - 1;
        if ((bPacked || bRebalanced) && bReachesEnd)
            *pbRowFull = true;
    }
    return true;
}

void CExtDockBar::RebalanceRowSegment(RowItems& items, int nFirst, std::vector<CRect>& rcs, bool bHorz)
{
    // Shrinking took length from the last bars first; the more important bars (lower row
    // order keys) take back up to their preferred length from the less important ones.
    const int n = static_cast<int>(rcs.size());
    std::vector<int> arrOrder;
    // Records are only read here. Bars without an assigned key land at the tail and are skipped
    // below both as takers and as givers.
    OrderRowItems(bHorz, arrOrder, items, false, nFirst, nFirst + n - 1);
    auto assigned = [&](int i) -> CExtBarRowOrderRecord* {
        CExtBarRowOrderRecord* pRec = DockRowsRecordOf(items[i].m_pBar);
        return pRec != nullptr && pRec->m_nKey != 0 ? pRec : nullptr;
    };
    bool bChanged = false;
    // Starts at the last but one, as the least important bar has nobody to take from. The most
    // important bar comes last, so it can also take length that a less important one has just
    // regained.
    for (int p = static_cast<int>(arrOrder.size()) - 2; p >= 0; --p) {
        const int i = arrOrder[static_cast<size_t>(p)];
        CExtBarRowOrderRecord* pRec = assigned(i);
        if (pRec == nullptr)
            continue;
        CRect& rc = rcs[static_cast<size_t>(i - nFirst)];
        const int nPref = bHorz ? pRec->m_nPreferredWidth : pRec->m_nPreferredHeight;
        int nNeed = nPref - Length(rc, bHorz);
        if (nNeed <= 0)
            continue;
        int nGot = 0;
        // Givers are asked from the least important upward, and none goes below its minimum. If a
        // bar of 100 prefers 200 and the least important bar has 200 with a minimum of 50, that
        // bar gives 100 and the taker reaches 200.
        for (int q = static_cast<int>(arrOrder.size()) - 1; q > p && nNeed > 0; --q) {
            const int j = arrOrder[static_cast<size_t>(q)];
            if (assigned(j) == nullptr)
                continue;
            CRect& rcGiver = rcs[static_cast<size_t>(j - nFirst)];
            const int nSpare = std::max(0, Length(rcGiver, bHorz) - Along(items[j].m_sizeMin, bHorz));
            const int nGive = std::min(nSpare, nNeed);
            if (nGive <= 0)
                continue;
            SetSpan(rcGiver, Start(rcGiver, bHorz), Length(rcGiver, bHorz) - nGive, bHorz);
            nNeed -= nGive;
            nGot += nGive;
        }
        if (nGot > 0) {
            SetSpan(rc, Start(rc, bHorz), Length(rc, bHorz) + nGot, bHorz);
            bChanged = true;
        }
    }
    // Lengths changed in place, which leaves overlaps and gaps. Laying the bars end to end from 0
    // removes them, and since length was only traded, the segment still ends where it did.
    if (bChanged) {
        int nPos = 0;
        for (CRect& rc : rcs) {
            SetSpan(rc, nPos, Length(rc, bHorz), bHorz);
            nPos = End(rc, bHorz);
        }
    }
}

// Moves one bar along the row by up to nDelta. With bPush the neighbours in its way are moved
// along as far as the row has room; without it the bar stops at its neighbour. Lengths and the
// order of the bars do not change.
void CExtDockBar::ShiftRowItems(RowItems& items, int nIndex, int nDelta, int nAvail, bool bHorz, bool bPush)
{
    const int n = static_cast<int>(items.size());
    if (nDelta == 0 || nIndex < 0 || nIndex >= n)
        return;
    if (bPush) {
        if (nDelta < 0) {
            // Back toward the row start, pushing the bars before it, never past 0.
            int nRoom = Start(items[nIndex].m_rcLayout, bHorz);
            // Room is what remains when all bars before this one are packed at 0. With bars at
            // 30-130 and 150-250 the second has 150 - 100 = 50; a shift of -40 puts it at 110-210
            // and pushes the first back by 20 to 10-110.
            for (int k = nIndex - 1; k >= 0; --k)
                nRoom -= Length(items[k].m_rcLayout, bHorz);
            nDelta = std::max(nDelta, -std::max(0, nRoom));
            MoveAlong(items[nIndex].m_rcLayout, nDelta, bHorz);
            for (int k = nIndex - 1; k >= 0; --k) {
                const int nOver = End(items[k].m_rcLayout, bHorz) - Start(items[k + 1].m_rcLayout, bHorz);
                if (nOver > 0)
                    MoveAlong(items[k].m_rcLayout, -nOver, bHorz);
            }
        } else {
            // The mirror case: room is what remains behind the bar when all later bars are packed
            // against nAvail.
            int nRoom = nAvail - End(items[nIndex].m_rcLayout, bHorz);
            for (int k = nIndex + 1; k < n; ++k)
                nRoom -= Length(items[k].m_rcLayout, bHorz);
            nDelta = std::min(nDelta, std::max(0, nRoom));
            MoveAlong(items[nIndex].m_rcLayout, nDelta, bHorz);
            for (int k = nIndex + 1; k < n; ++k) {
                const int nOver = End(items[k - 1].m_rcLayout, bHorz) - Start(items[k].m_rcLayout, bHorz);
                if (nOver > 0)
                    MoveAlong(items[k].m_rcLayout, nOver, bHorz);
            }
        }
        return;
    }
    CRect& rc = items[nIndex].m_rcLayout;
    if (nDelta < 0) {
        int nLimit = nIndex > 0 ? End(items[nIndex - 1].m_rcLayout, bHorz) : 0;
        if (nIndex == 0 && Start(rc, bHorz) >= 0)
            return;
        // The distance to the previous bar's end limits the move, so a shift of -80 with a gap of
        // 30 becomes -30.
        MoveAlong(rc, std::max(nDelta, nLimit - Start(rc, bHorz)), bHorz);
    } else {
        // Without pushing, the last bar does not move further toward the row's end.
        if (nIndex == n - 1)
            return;
        const int nLimit = Start(items[nIndex + 1].m_rcLayout, bHorz);
        MoveAlong(rc, std::max(0, std::min(nDelta, nLimit - End(rc, bHorz))), bHorz);
    }
}

// Places one array row in stages: measure previous places, set bars one after the other, fit or
// wrap on overflow, return bars toward their preferred places, then move the windows. A null pDWP
// makes it a trial that moves no laid-out bar, but missing record data is still filled in. pt and
// sizeSoFar are advanced for the next row, and the row count and flags may be null.
void CExtDockBar::LayoutRow(CSize& sizeSoFar, const CSize& sizeAvail, CPoint& pt, bool bHorz, HDWP* pDWP,
                            RowItems& itemsAll, int* pnRowCount, bool* pbWrapped, bool* pbRowFull)
{
    if (pnRowCount != nullptr)
        *pnRowCount = 1;
    if (pbWrapped != nullptr)
        *pbWrapped = false;
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = pDWP != nullptr ? *pDWP : nullptr;
    RowItems items;
    for (OuterLayoutItemData& item : itemsAll) {
        if (!item.m_bVisible) {
            // A hidden bar takes no space, but a pending show or hide is handled in the same
            // deferred batch. The call may replace the handle, which is why it is copied back
            // after the loop.
            item.m_pBar->RecalcDelayShow(&layout);
            continue;
        }
        item.m_rcPrevious = WindowRectIn(item.m_pBar->GetSafeHwnd(), m_hWnd);
        items.push_back(item);
    }
    if (pDWP != nullptr)
        *pDWP = layout.hDWP;
    // A row of hidden bars leaves pt and sizeSoFar as they are.
    if (items.empty())
        return;
    std::vector<int> arrOrder;
    const int n = static_cast<int>(items.size());
    // Has to run before the fitting below, since rebalancing reads the keys and preferred lengths
    // completed here.
    OrderRowItems(bHorz, arrOrder, items, true, 0, n - 1);

    const int nAvail = Along(sizeAvail, bHorz);
    int nSegStart = 0;
    bool bAllFit = true;
    bool bFitted = true;
    int nThick = 0;
    for (int i = 0; i < n; ++i) {
        OuterLayoutItemData& item = items[i];
        item.m_rcLayout = CRect(pt, item.m_sizeDesired);
        const int nPoint = bHorz ? pt.x : pt.y;
        // Keeps a gap the bar already had: with pt at 100 and a previous start of 140, it starts
        // at 140 again. A bar that previously started earlier is put directly at pt.
        if (Start(item.m_rcPrevious, bHorz) > nPoint && !m_bFloating)
            MoveAlong(item.m_rcLayout, Start(item.m_rcPrevious, bHorz) - nPoint, bHorz);
        // Reaching nAvail exactly counts too, so that FitRowSegment gets to report a full row.
        // Other bars that overhang are left for the cut near the end of the method.
        if (End(item.m_rcLayout, bHorz) >= nAvail && BarMayWrap(item.m_pBar)) {
            if (FitRowSegment(items, nSegStart, i, nAvail, bHorz, bAllFit, pbRowFull)) {
                bFitted = true;
            } else if (i > nSegStart) {
                // Wrapping helps only when another bar precedes this one on the line; a bar alone
                // on its line stays there.
                if (pnRowCount != nullptr)
                    ++*pnRowCount;
                if (pbWrapped != nullptr)
                    *pbWrapped = true;
                bFitted = false;
                bAllFit = false;
                EqualizeRowThickness(items, nSegStart, i - 1, bHorz);
                nSegStart = i;
                // Moves pt to the start of the next line, so the bar's rectangle must be rebuilt
                // after it. The old gap is not kept on the new line.
                EndRow(nThick, sizeSoFar, pt, bHorz);
                item.m_rcLayout = CRect(pt, item.m_sizeDesired);
            }
        }
        // Read only now, because fitting may have moved or shortened the bar; the next bar
        // continues from its final end.
        const CRect& rc = item.m_rcLayout;
        if (bHorz)
            pt.x = rc.right;
        else
            pt.y = rc.bottom;
        nThick = std::max(nThick, Across(item.m_sizeDesired, bHorz));
    }
    if (bFitted)
        EqualizeRowThickness(items, nSegStart, n - 1, bHorz);

    // Skipped once the row wrapped or a fit failed, as the shifts treat all items as one line.
    if (bAllFit && nAvail >= 1) {
        // Bars return toward the places the user gave them, least important first.
        for (int nPass = 0; nPass < 2; ++nPass) {
            // The most important bar moves last and so has the final word within a pass. The first
            // pass pushes neighbours aside; the second only slides bars into free space, so it
            // cannot displace others.
            for (int k = static_cast<int>(arrOrder.size()) - 1; k >= 0; --k) {
                const int i = arrOrder[k];
                CExtBarRowOrderRecord* pRec = DockRowsRecordOf(items[i].m_pBar);
                if (pRec == nullptr || pRec->m_nKey == 0 || pRec->m_rcPreferred.IsRectEmpty())
                    continue;
                const int nDelta = Start(pRec->m_rcPreferred, bHorz) - Start(items[i].m_rcLayout, bHorz);
                if (nDelta != 0)
                    ShiftRowItems(items, i, nDelta, nAvail, bHorz, nPass == 0);
            }
        }
    }

    for (OuterLayoutItemData& item : items) {
        CRect& rc = item.m_rcLayout;
        // Cuts an overhanging bar at the row's end, but not below its minimum. In 500, a bar
        // starting at 420 with a length of 120 shrinks to 80; with a minimum of 100 it keeps 100
        // and overhangs by 20.
        if (End(rc, bHorz) > nAvail) {
            const int nMinLen = Along(item.m_sizeMin, bHorz);
            SetSpan(rc, Start(rc, bHorz), std::max(nAvail - Start(rc, bHorz), nMinLen), bHorz);
        }
        // Windows already in place are not touched, and a trial run ends here for each bar. For a
        // bar that is not floating, the new place is also stored in its dock context as the last
        // docked position.
        if (pDWP != nullptr && rc != item.m_rcPrevious) {
            if ((item.m_pBar->m_dwStyle & CBRS_FLOATING) == 0 && item.m_pBar->m_pDockContext != nullptr)
                item.m_pBar->m_pDockContext->m_rectMRUDockPos = rc;
            AFX_SIZEPARENTPARAMS lp{};
            lp.hDWP = *pDWP;
            AfxRepositionWindow(&lp, item.m_pBar->GetSafeHwnd(), &rc);
            *pDWP = lp.hDWP;
        }
    }
    // Hand the results back to the caller's records.
    for (OuterLayoutItemData& item : itemsAll)
        for (const OuterLayoutItemData& laid : items)
            if (laid.m_pBar == item.m_pBar)
                item = laid;
    EndRow(nThick, sizeSoFar, pt, bHorz);
}

// Makes the bar the most important of its row and renumbers the other recorded bars from 2 without
// gaps, keeping their relative order. With keys A 1, B 2 and C 3, promoting C gives C 1, A 2 and B
// 3. Other rows are not affected.
void CExtDockBar::PromoteBarInRowOrder(CControlBar* pBar)
{
    CExtBarRowOrderRecord* pOwn = DockRowsRecordOf(pBar);
    if (pOwn == nullptr)
        return;
    pOwn->m_nKey = 1;
    std::vector<CExtBarRowOrderRecord*> arr;
    // Bars not yet ranked get keys well above the numbered ones, so they sort behind them before
    // the renumbering.
    int nNewKey = 4 * static_cast<int>(m_arrBars.GetSize());
    for (CControlBar* pOther : GetRowBars(pBar)) {
        if (pOther == pBar)
            continue;
        CExtBarRowOrderRecord* pRec = DockRowsRecordOf(pOther);
        if (pRec == nullptr)
            continue;
        if (pRec->m_nKey == 0)
            pRec->m_nKey = nNewKey++;
        else
            ++pRec->m_nKey;
        arr.push_back(pRec);
    }
    std::stable_sort(arr.begin(), arr.end(),
                     [](const CExtBarRowOrderRecord* a, const CExtBarRowOrderRecord* b) { return a->m_nKey < b->m_nKey; });
    int nKey = 2;
    for (CExtBarRowOrderRecord* pRec : arr)
        pRec->m_nKey = nKey++;
}

// One step of dragging a bar by nDelta along its row. It shifts the preferred place, runs a trial
// layout to learn whether the row is full or wraps, adjusts preferred length, rank or array order
// accordingly, and finally lays the row out for real through LayRowOut. pbRowFull, if given,
// reports the trial's result.
void CExtDockBar::SlideBarInRow(CControlBar* pBar, int nDelta, bool* pbRowFull)
{
    bool bRowFull = false;
    if (pbRowFull != nullptr)
        *pbRowFull = false;
    if (nDelta == 0 || !HasWindow(pBar) || m_hWnd == nullptr)
        return;
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const std::vector<CControlBar*> arrRow = GetRowBars(pBar);
    if (arrRow.empty())
        return;
    const CSize sizeAvail = GetAvailableSize();
    const int nAvail = Along(sizeAvail, bHorz);
    const CRect rcBar = WindowRectIn(pBar->GetSafeHwnd(), m_hWnd);
    // The row is laid out alone: it starts at 0 along the row and keeps its present position
    // across the dock bar.
    const CPoint ptOrigin = bHorz ? CPoint(0, rcBar.top) : CPoint(rcBar.left, 0);

    CExtBarRowOrderRecord* pRec = DockRowsRecordOf(pBar);
    if (pRec != nullptr) {
        if (pRec->m_rcPreferred.IsRectEmpty())
            pRec->m_rcPreferred = rcBar;
        MoveAlong(pRec->m_rcPreferred, nDelta, bHorz);
        // The preferred place is held inside the row so that repeated drag steps do not run away.
        // At 380-480 in 500, a step of 50 gives 430-530, which is brought back to 400-500.
        if (Start(pRec->m_rcPreferred, bHorz) < 0)
            MoveAlong(pRec->m_rcPreferred, -Start(pRec->m_rcPreferred, bHorz), bHorz);
        if (End(pRec->m_rcPreferred, bHorz) > nAvail)
            MoveAlong(pRec->m_rcPreferred, nAvail - End(pRec->m_rcPreferred, bHorz), bHorz);
    }

    RowItems items;
    for (CControlBar* p : arrRow)
        items.push_back(MakeRowItem(p, sizeAvail, bHorz));
    CSize sizeTrial(0, 0);
    CPoint ptTrial = ptOrigin;
    int nRows = 1;
    bool bWrapped = false;
    // The null handle keeps the windows still; the results are the rectangles in items, the line
    // count and the full flag.
    LayoutRow(sizeTrial, sizeAvail, ptTrial, bHorz, nullptr, items, &nRows, &bWrapped, &bRowFull);
    if (pbRowFull != nullptr)
        *pbRowFull = bRowFull;
    if (m_bLayoutQuery)
        return;

    int nIndex = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].m_pBar == pBar)
            nIndex = i;
    // With a single bar there is nothing to trade or swap, and without a record nothing can be
    // remembered; the row is then simply laid out again.
    if (items.size() >= 2 && pRec != nullptr && nIndex >= 0) {
        const CRect rcTrial = items[nIndex].m_rcLayout;
        bool bPlaced = false;
        // In a full single row the drag changes the bar's length instead of its gap. A step of -20
        // raises a preferred length of 100 to 120, at most to the desired length; +20 lowers it to
        // 80, at least to the minimum. The first bar of the row keeps its preferred length.
        if (bRowFull && nRows == 1) {
            int& nPref = bHorz ? pRec->m_nPreferredWidth : pRec->m_nPreferredHeight;
            const int nOldPref = nPref;
            if (nIndex > 0) {
                if (nDelta < 0)
                    nPref = std::min(nPref - nDelta, Along(items[nIndex].m_sizeDesired, bHorz));
                else
                    nPref = std::max(nPref - nDelta, Along(items[nIndex].m_sizeMin, bHorz));
                if (pRec->m_nKey != 1)
                    PromoteBarInRowOrder(pBar);
            }
            // The length was at its limit or may not change, so the trial rectangle becomes the
            // preferred place instead.
            if (nPref == nOldPref || nIndex == 0) {
                if (nPref == nOldPref && pRec->m_nKey != 1)
                    PromoteBarInRowOrder(pBar);
                pRec->m_rcPreferred = rcTrial;
            }
            bPlaced = true;
        } else if (bRowFull) {
            PromoteBarInRowOrder(pBar);
            pRec->m_rcPreferred = rcTrial;
            bPlaced = true;
        } else if (nRows == 1) {
            bool bTouch = false;
            if (nDelta < 0) {
                // Moving back, the bar counts as blocked when it already lay at the row's start or
                // against the bar before it. The previous rectangles are used because the trial
                // has altered the layout ones.
                bTouch = nIndex == 0 ? Start(items[0].m_rcPrevious, bHorz) <= 0
                                     : Start(items[nIndex].m_rcPrevious, bHorz) <= End(items[nIndex - 1].m_rcPrevious, bHorz);
            } else {
                bTouch = true;
                // Moving forward, it is blocked only if all later bars were packed behind it and
                // the last one reached the end of the dock bar's client area; a single gap is
                // enough to let it slide.
                for (int k = nIndex + 1; k < static_cast<int>(items.size()); ++k)
                    if (Start(items[k].m_rcPrevious, bHorz) > End(items[k - 1].m_rcPrevious, bHorz))
                        bTouch = false;
                CRect rcClient;
                ::GetClientRect(m_hWnd, &rcClient);
                if (End(items.back().m_rcPrevious, bHorz) < (bHorz ? rcClient.right : rcClient.bottom))
                    bTouch = false;
            }
            if (bTouch) {
                PromoteBarInRowOrder(pBar);
                pRec->m_rcPreferred = rcTrial;
                bPlaced = true;
            }
        }
        if (bPlaced) {
            // The neighbour in the drag direction may swap places with the bar.
            const int nNext = nDelta > 0 ? nIndex + 1 : nIndex - 1;
            if (nNext >= 0 && nNext < static_cast<int>(items.size())) {
                CControlBar* pNeighbour = items[nNext].m_pBar;
                CExtBarRowOrderRecord* pNRec = DockRowsRecordOf(pNeighbour);
                if (pNRec != nullptr) {
                    const CRect& rcN = items[nNext].m_rcPrevious;
                    // Where the bar would lie if it simply followed the drag, without regard to
                    // its neighbours.
                    const CRect rcMoved = [&] { CRect r = items[nIndex].m_rcPrevious; MoveAlong(r, nDelta, bHorz); return r; }();
                    const int nBarLen = Length(items[nIndex].m_rcPrevious, bHorz);
                    bool bSwap = false;
                    if (nDelta > 0) {
                        // Swap when the neighbour would rather start more than this bar's length
                        // further back, or when the dragged end comes within one unit of the
                        // neighbour's end. A bar at 100-200 beside one at 200-300 swaps at a step
                        // of 99, as 299 reaches 300 - 1.
                        bSwap = !pNRec->m_rcPreferred.IsRectEmpty()
                            && Start(pNRec->m_rcPreferred, bHorz) < Start(rcN, bHorz) - nBarLen;
                        bSwap = bSwap || End(rcMoved, bHorz) >= End(rcN, bHorz) - 1;
                    } else {
                        // Going back, swap when the neighbour prefers to start at or behind this
                        // bar's start, or when the dragged start comes within one unit of the
                        // neighbour's.
                        bSwap = !pNRec->m_rcPreferred.IsRectEmpty()
                            && Start(pNRec->m_rcPreferred, bHorz) >= Start(items[nIndex].m_rcPrevious, bHorz);
                        bSwap = bSwap || Start(rcMoved, bHorz) <= Start(rcN, bHorz) + 1;
                    }
                    if (bSwap) {
                        const int nA = FindBar(pBar);
                        const int nB = FindBar(pNeighbour);
                        // Array order decides row order, so exchanging the two entries is the swap
                        // itself. Position 0 holds the leading null and is never a valid bar
                        // position.
                        if (nA > 0 && nB > 0) {
                            m_arrBars[nA] = pNeighbour;
                            m_arrBars[nB] = pBar;
                            std::swap(items[nIndex], items[nNext]);
                        }
                    }
                }
            }
        }
    }

    // The row takes its new places.
    const RowItems itemsFinal = LayRowOut(pBar, ptOrigin);
    // Visible toolkit bars are repainted even when their rectangle did not change.
    for (const OuterLayoutItemData& item : itemsFinal)
        if (item.m_bVisible && DYNAMIC_DOWNCAST(CExtControlBar, item.m_pBar) != nullptr)
            RepaintDockedBar(item.m_pBar);
}

// Items are measured afresh, so record and order changes made since a trial take effect. The
// origin is taken by value because LayoutRow advances it.
CExtDockBar::RowItems CExtDockBar::LayRowOut(CControlBar* pBar, CPoint ptOrigin)
{
    RowItems items;
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const CSize sizeAvail = GetAvailableSize();
    for (CControlBar* p : GetRowBars(pBar))
        items.push_back(MakeRowItem(p, sizeAvail, bHorz));
    if (items.empty())
        return items;
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(items.size()));
    CSize sizeSoFar(0, 0);
    int nRows = 1;
    bool bWrapped = false;
    LayoutRow(sizeSoFar, sizeAvail, ptOrigin, bHorz, &hDWP, items, &nRows, &bWrapped, nullptr);
    // The moves take effect here, all at once; the returned records already hold the new places.
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    return items;
}

// Does nothing during a layout query or for a bar not in this array; position 0 is the leading
// null.
void CExtDockBar::RelayRowFromRecords(CControlBar* pBar)
{
    if (!HasWindow(pBar) || m_hWnd == nullptr || m_bLayoutQuery || FindBar(pBar) <= 0)
        return;
    const CRect rcBar = WindowRectIn(pBar->GetSafeHwnd(), m_hWnd);
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // The row has the length the frame gave the dock bar.
    const CRect rcLayoutOld = m_rectLayout;
    CRect rcOwn;
    ::GetWindowRect(m_hWnd, &rcOwn);
    // GetAvailableSize prefers the layout rectangle when one is set, so the dock bar's own window
    // size is put there for the duration of this call.
    m_rectLayout = CRect(CPoint(0, 0), rcOwn.Size());
    LayRowOut(pBar, bHorz ? CPoint(0, rcBar.top) : CPoint(rcBar.left, 0));
    // The saved rectangle must come back, or later layouts would measure against this temporary
    // one.
    m_rectLayout = rcLayoutOld;
}

// Moves the bar's array entry into the target row and sets its window near the new place. It does
// not lay out either row; that is left to a following layout. It returns false without any change
// when the bar has no window, the target row is empty or the length does not suffice.
bool CExtDockBar::MoveBarToRow(CControlBar* pBar, const std::vector<CControlBar*>& arrTargetRow, int nDelta)
{
    if (!HasWindow(pBar) || arrTargetRow.empty() || m_hWnd == nullptr)
        return false;
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    auto minLength = [&](CControlBar* p) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p);
        if (pExt != nullptr)
            return Along(pExt->CalcMinSize(), bHorz);
        CRect rc;
        ::GetWindowRect(p->GetSafeHwnd(), &rc);
        return Length(rc, bHorz);
    };
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    int nTargetTotal = 0;
    for (CControlBar* p : arrTargetRow)
        nTargetTotal += minLength(p);
    // Compares minimum lengths, as the row may shrink its bars. With 500 available and targets
    // needing 450, a bar with a minimum of 60 is refused. A bar that is not a toolkit bar counts
    // with its present window length.
    if (Length(rcClient, bHorz) - nTargetTotal < minLength(pBar))
        return false;

    CRect rcBar = WindowRectIn(pBar->GetSafeHwnd(), m_hWnd);
    int nNewStart = Start(rcBar, bHorz) + nDelta;
    const int nNewEnd = End(rcBar, bHorz) + nDelta;
    // The step is reduced so the bar starts at 0: from a start of 30, a step of -50 would reach
    // -20, so it becomes -30.
    if (nNewStart < 0) {
        nDelta -= nNewStart;
        nNewStart = 0;
    }
    // The first target bar overlapping the new span decides the place.
    CControlBar* pBefore = nullptr;
    bool bAfterLast = false;
    bool bDecided = false;
    for (CControlBar* p : arrTargetRow) {
        const CRect rc = WindowRectIn(p->GetSafeHwnd(), m_hWnd);
        // Bars that merely touch the new span do not overlap it.
        if (End(rc, bHorz) <= nNewStart || Start(rc, bHorz) >= nNewEnd)
            continue;
        const int nMiddle = (Start(rc, bHorz) + End(rc, bHorz)) / 2;
        if (nMiddle < nNewStart)
            bAfterLast = true;
        else
            pBefore = p;
        bDecided = true;
        break;
    }
    if (!bDecided) {
        // No overlap: before the first target bar lying wholly after the span, else at the end.
        for (CControlBar* p : arrTargetRow) {
            const CRect rc = WindowRectIn(p->GetSafeHwnd(), m_hWnd);
            if (Start(rc, bHorz) >= nNewEnd) {
                pBefore = p;
                break;
            }
        }
        bAfterLast = pBefore == nullptr;
    }

    // The old entry goes first, since removing it, possibly with its row's null, shifts later
    // positions; the anchor is looked up only afterwards.
    const int nOld = FindBar(pBar);
    if (nOld > 0)
        RemoveEntryAt(nOld);
    CControlBar* pAnchor = bAfterLast ? arrTargetRow.back() : pBefore;
    int nAnchor = FindBar(pAnchor);
    if (nAnchor <= 0)
        return false;
    // RowEnd gives the position of the row's closing null, so inserting there makes the bar the
    // last one before it.
    if (bAfterLast)
        m_arrBars.InsertAt(RowEnd(nAnchor), pBar);
    else
        m_arrBars.InsertAt(nAnchor, pBar);

    const CRect rcAnchor = WindowRectIn(pAnchor->GetSafeHwnd(), m_hWnd);
    CRect rcNew = rcBar;
    MoveAlong(rcNew, nDelta, bHorz);
    // Across the dock bar, the bar lines up with its anchor.
    if (bHorz)
        rcNew.OffsetRect(0, rcAnchor.top - rcNew.top);
    else
        rcNew.OffsetRect(rcAnchor.left - rcNew.left, 0);
    // Position is made to agree with array order: a bar inserted before an anchor at 200 may not
    // start at 230 and is moved to 200. A bar put behind the anchor likewise starts no earlier
    // than the anchor's end.
    if (!bAfterLast && Start(rcNew, bHorz) > Start(rcAnchor, bHorz))
        MoveAlong(rcNew, Start(rcAnchor, bHorz) - Start(rcNew, bHorz), bHorz);
    if (bAfterLast && Start(rcNew, bHorz) < End(rcAnchor, bHorz))
        MoveAlong(rcNew, End(rcAnchor, bHorz) - Start(rcNew, bHorz), bHorz);
    // The window is moved without redrawing because its place matters here: the next LayoutRow
    // reads it as the bar's previous rectangle and keeps the gap from it.
    if (rcNew != rcBar)
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                       SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    return true;
}
