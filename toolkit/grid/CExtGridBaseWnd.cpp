/*
 * Splits the client area of a scrolling grid into header stripes, frozen bands and a data area,
 * turns cell numbers into rectangles on that layout, and keeps the focus, the selected areas, the
 * hovered cell, the tips and the cursor in step with it. RepositionBars computes the layout and
 * caches it; QueryClientRect renews it on demand, and the visible range, cell rectangles and page
 * sizes are derived from it. Counts and styles decide each axis's scroll mode, and most helpers
 * take bColumns so that one body serves both axes. Changes to counts, focus or selection run
 * through virtual hooks that can refuse them, then Relayout or Refresh. WindowProc offers a
 * message to the key handler, then to the mouse handler, and then deals with timers, cancelling,
 * capture and hover itself.
 */
#include "CExtGridBaseWnd.h"

#include "ExtPaintManager.h"
#include "CExtPopupMenuWnd.h"
#include "ExtResourceManager.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// CExtGridHitTestRecord

void CExtGridHitTestRecord::Empty()
{
    // Numbers are set to -1 because 0 names a real row or column. The area flags drop to 0, which
    // is what IsEmpty, OuterSideKind and Compare read as a record that hit nothing.
    m_ptClient.x = m_ptClient.y = -1;
    m_nRowNo = m_nColNo = -1;
    m_nVisibleRowNo = m_nVisibleColNo = -1;
    m_dwAreaFlags = 0;
    ::SetRectEmpty(&m_rcCell);
    ::SetRectEmpty(&m_rcPart);
    m_nButtonType = -1;
}

// An inner cell needs both numbers, a header just the number along its own axis: a column header
// with m_nColNo 3 and m_nRowNo -1 is not empty. A corner needs neither, so it counts as a hit
// although it names no row or column.
bool CExtGridHitTestRecord::IsEmpty() const
{
    if ((m_dwAreaFlags & INNER) != 0)
        return m_nRowNo < 0 || m_nColNo < 0;
    if ((m_dwAreaFlags & OUTER) == 0)
        return true;
    const bool bRowHeader = (m_dwAreaFlags & (OUTER_LEFT | OUTER_RIGHT)) != 0;
    const bool bColumnHeader = (m_dwAreaFlags & (OUTER_TOP | OUTER_BOTTOM)) != 0;
    if (bRowHeader && bColumnHeader)
        return false; // a corner
    return bRowHeader ? m_nRowNo < 0 : m_nColNo < 0;
}

// Tells a row header (left or right side) from a column header (top or bottom side). bRowHeader is
// written when the answer is true and left alone otherwise, so callers give it a value first. A
// header whose own number is negative is refused too.
bool CExtGridHitTestRecord::OuterSideKind(bool& bRowHeader) const
{
    if ((m_dwAreaFlags & OUTER) == 0)
        return false;
    const bool bSideColumns = (m_dwAreaFlags & (OUTER_LEFT | OUTER_RIGHT)) != 0;
    const bool bSideRows = (m_dwAreaFlags & (OUTER_TOP | OUTER_BOTTOM)) != 0;
    if (bSideColumns == bSideRows)
        return false; // a corner, or no side at all
    if (bSideColumns)
    {
        if (m_nRowNo < 0)
            return false;
        bRowHeader = true;
        return true;
    }
    if (m_nColNo < 0)
        return false;
    bRowHeader = false;
    return true;
}

// Asks whether both records name the same cell, which is stricter than equal contents: two empty
// records do not match, and neither do two corners, because OuterSideKind refuses them. Headers
// are compared by side and by the number along their own axis, so two header rows stacked over
// column 4 compare as the same place.
bool CExtGridHitTestRecord::Compare(const CExtGridHitTestRecord& other, bool bCompareRects, bool bRequireNonEmpty,
                                    bool bCompareHalves) const
{
    if (bCompareRects)
    {
        // With bCompareRects a cell that has kept its numbers but moved on the screen counts as
        // different. The rectangles are equal from here on, so testing this one for emptiness
        // covers both.
        if (!::EqualRect(&m_rcCell, &other.m_rcCell))
            return false;
        if (bRequireNonEmpty && (m_rcCell.left >= m_rcCell.right || m_rcCell.top >= m_rcCell.bottom))
            return false;
    }
    const DWORD dwInner = m_dwAreaFlags & INNER, dwOuter = m_dwAreaFlags & OUTER;
    if (dwInner != (other.m_dwAreaFlags & INNER) || dwOuter != (other.m_dwAreaFlags & OUTER))
        return false;
    if (dwInner != 0)
        return IsInnerCell() && other.IsInnerCell() && m_nRowNo == other.m_nRowNo && m_nColNo == other.m_nColNo;
    if (dwOuter == 0)
        return false;
    const DWORD dwSides = OUTER_TOP | OUTER_BOTTOM | OUTER_LEFT | OUTER_RIGHT;
    if ((m_dwAreaFlags & dwSides) != (other.m_dwAreaFlags & dwSides))
        return false;
    bool bRowHeader = false, bOtherRowHeader = false;
    if (!OuterSideKind(bRowHeader) || !other.OuterSideKind(bOtherRowHeader))
        return false;
    if (bRowHeader ? m_nRowNo != other.m_nRowNo : m_nColNo != other.m_nColNo)
        return false;
    // The half of the cell matters for headers alone; inner cells were answered further up, before
    // bCompareHalves is looked at.
    return !bCompareHalves || (m_dwAreaFlags & LATER_HALF) == (other.m_dwAreaFlags & LATER_HALF);
}

// ---------------------------------------------------------------------------------------------
// CExtGridBaseWnd

IMPLEMENT_DYNCREATE(CExtGridBaseWnd, CExtScrollItemWnd)

// A cursor of the toolkit's resources, from whichever module holds it; null when none does.
static HCURSOR GridBaseLoadToolkitCursor(UINT nID)
{
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
    if (hInst == nullptr)
        return nullptr;
    // Loaded without LR_SHARED, so the handle belongs to the caller. The destructor destroys it.
    return static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// Scales a default extent for the display but does not let it fall below the given value. If the
// paint manager answers 96 for 64, the result is 96; if it answers 50, the result stays 64.
// Without a paint manager the value is used unscaled.
static INT GridBaseScaledExtent(INT nValue, int nAxis)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const INT nScaled = pPM != nullptr ? pPM->ScaleForDpi(nValue, nAxis) : nValue;
    return nScaled < nValue ? nValue : nScaled;
}

// A focus of -1, -1 means no focused cell, and -32767 in m_ptPressStart means no button press is
// being followed. The four timer numbers 651 to 654 must stay different from each other, since
// OnGridTimer tells the timers apart by number alone.
CExtGridBaseWnd::CExtGridBaseWnd()
    : m_nHitWidenWidth(3), m_nHitWidenHeight(3), m_nClickFocusMode(1), m_nRestoreModeH(2), m_nRestoreModeV(2), m_rcEdgeZones{3, 3, 3, 3},
      m_hCursorDefault(::LoadCursor(nullptr, IDC_ARROW)), m_hCursorResizeH(nullptr), m_hCursorResizeV(nullptr),
      m_hCursorResizeHZero(nullptr), m_hCursorResizeVZero(nullptr), m_hCursorOuterTop(nullptr),
      m_hCursorOuterBottom(nullptr), m_hCursorOuterLeft(nullptr), m_hCursorOuterRight(nullptr),
      m_hCursorInnerCell(nullptr), m_hCursorPart4000(nullptr), m_hCursorButton2(nullptr), m_hCursorButton3(nullptr),
      m_hCursorButton1(nullptr), m_hCursorButton0(nullptr), m_hCursorPart100000(nullptr),
      m_hCursorPart80000(nullptr), m_hCursorPart8000(nullptr), m_nMouseState(0), m_nResizeMin(0), m_nResizeMax(0),
      m_nResizeExtent(0), m_hWndInplaceEditor(nullptr), m_ptPressStart{-32767, -32767}, m_dwEditCommandMask(0),
      m_nFrozenColumnsLeft(0), m_nFrozenRowsTop(0), m_nFrozenColumnsRight(0), m_nFrozenRowsBottom(0),
      m_nRowCount(0), m_nColumnCount(0), m_nOuterRowsTop(0), m_nOuterColumnsLeft(0), m_nOuterRowsBottom(0),
      m_nOuterColumnsRight(0), m_nDefaultColumnWidth(GridBaseScaledExtent(64, 0)),
      m_nDefaultRowHeight(GridBaseScaledExtent(20, 1)), m_rcLayoutClient{0, 0, 0, 0}, m_ptFocus{-1, -1},
      m_szResizeOffset{0, 0}, m_nGridFlags(0), m_nTimerHoverRetry(654), m_nTimerTipDelay(653),
      m_nTimerExpandWatch(652), m_nTimerButtonRepeat(651), m_mapOuterWidthsLeft(10), m_mapOuterWidthsRight(10),
      m_mapOuterHeightsTop(10), m_mapOuterHeightsBottom(10), m_nEnsureVisibleColumnLock(0),
      m_nEnsureVisibleRowLock(0), m_nTipStyleExpand(3), m_nTipStyleShared(6), m_nTipStyleOwn(6)
{
    // The arrow is the system's own: a copy the window may destroy.
    m_hCursorDefault = m_hCursorDefault != nullptr ? (HCURSOR)::CopyIcon((HICON)m_hCursorDefault) : nullptr;
    // Each axis has a pair of resize cursors, the second for an extent of nothing. If one of a
    // pair is missing, CellCursorSet uses the system's sizing arrow for that axis. The arrows over
    // headers are not loaded here but when first needed.
    m_hCursorResizeH = GridBaseLoadToolkitCursor(30262);
    m_hCursorResizeV = GridBaseLoadToolkitCursor(30260);
    m_hCursorResizeHZero = GridBaseLoadToolkitCursor(30263);
    m_hCursorResizeVZero = GridBaseLoadToolkitCursor(30261);
    for (RECT& rc : m_arrLayoutRects)
        ::SetRectEmpty(&rc);
}

// Every handle in this list is owned by the window, so what is put into these members must be a
// cursor that may be destroyed, not a shared system one. A new cursor member has to be added to
// the list or its handle leaks.
CExtGridBaseWnd::~CExtGridBaseWnd()
{
    for (HCURSOR* p : {&m_hCursorDefault, &m_hCursorResizeH, &m_hCursorResizeV, &m_hCursorResizeHZero,
                       &m_hCursorResizeVZero, &m_hCursorOuterTop, &m_hCursorOuterBottom, &m_hCursorOuterLeft,
                       &m_hCursorOuterRight, &m_hCursorInnerCell, &m_hCursorPart4000, &m_hCursorButton2,
                       &m_hCursorButton3, &m_hCursorButton1, &m_hCursorButton0, &m_hCursorPart100000,
                       &m_hCursorPart80000, &m_hCursorPart8000})
    {
        if (*p != nullptr)
            ::DestroyCursor(*p);
        *p = nullptr;
    }
}

// Does nothing without a window or with bRedraw false. A caller making several changes passes
// false for each and asks for one layout at the end; until then the cached rectangles are the old
// ones. The scroll layout is recalculated before the repaint so that the repaint uses the new
// ranges.
void CExtGridBaseWnd::Relayout(bool bRedraw)
{
    if (!bRedraw || m_hWnd == nullptr)
        return;
    RecalcScrollLayout();
    Refresh();
}

// Keeps the rule that an axis has a negative count when its scroll mode is 3 and a count of 0 or
// more otherwise. Leaving mode 3 by this way turns -1 into 0. The base class is called without an
// update, because the layout may be made only once the counts agree with the new modes.
DWORD CExtGridBaseWnd::ModifyScrollItemStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    const DWORD dwOld = CExtScrollItemWnd::ModifyScrollItemStyle(dwAdd, dwRemove, false);
    for (bool bColumns : {true, false})
    {
        LONG& nCount = AxisCountRef(bColumns);
        const bool bUnbounded = GetScrollMode(bColumns) == 3;
        if (bUnbounded && nCount >= 0)
            nCount = -1;
        else if (!bUnbounded && nCount < 0)
            nCount = 0;
    }
    Relayout(bUpdate);
    return dwOld;
}

// ---- layout and scrolling

INT CExtGridBaseWnd::ColumnExtentGet(LONG, INT& nExtraBefore, INT& nExtraAfter) const
{
    // The two extras are parts of the returned extent, not additions to it: AxisCellSpan cuts them
    // off the ends of the whole span to get the cell span. An override that returns 60 with extras
    // 5 and 10 leaves 45 for the cell.
    nExtraBefore = nExtraAfter = 0;
    return DefaultColumnWidthGet();
}

INT CExtGridBaseWnd::RowExtentGet(LONG, INT& nExtraBefore, INT& nExtraAfter) const
{
    nExtraBefore = nExtraAfter = 0;
    return DefaultRowHeightGet();
}

// The extent of an inner column or row.
static INT GridBaseItemExtent(const CExtGridBaseWnd& grid, bool bColumns, LONG nNo)
{
    INT nBefore = 0, nAfter = 0;
    return bColumns ? grid.ColumnExtentGet(nNo, nBefore, nAfter) : grid.RowExtentGet(nNo, nBefore, nAfter);
}

// The unit depends on each axis's mode: pixels in mode 1, items in mode 2, and the largest LONG in
// mode 3, where the end is unknown. Frozen items are left out because they do not scroll. With 100
// rows of height 20 and 2 of them frozen, the height is 1960 in mode 1 and 98 in mode 2.
SIZE CExtGridBaseWnd::GetTotalSize() const
{
    LONG nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    FrozenCountsGet(nLeft, nTop, nRight, nBottom);
    const LONG nCounts[2] = {ColumnCountGet() - nLeft - nRight, RowCountGet() - nTop - nBottom};
    const LONG nLeading[2] = {nLeft, nTop};
    const int nModes[2] = {GetScrollMode(true), GetScrollMode(false)};
    if (nModes[0] == 0 && nModes[1] == 0)
        return SIZE{nCounts[0], nCounts[1]};
    LONG nTotal[2] = {0, 0};
    const SIZE szItem = GetItemExtent();
    for (int a = 0; a < 2; ++a)
    {
        const bool bColumns = a == 0;
        switch (nModes[a])
        {
        case 1:
            // With the uniform style one multiplication replaces a call for each item. The extents
            // returned for the single items must then really equal the default extent, or the
            // scroll range will not match what is laid out.
            if ((GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0)
                nTotal[a] = nCounts[a] * (bColumns ? szItem.cx : szItem.cy);
            else
                for (LONG i = 0; i < nCounts[a]; ++i)
                    nTotal[a] += GridBaseItemExtent(*this, bColumns, nLeading[a] + i);
            break;
        case 2:
            nTotal[a] = nCounts[a];
            break;
        case 3:
            nTotal[a] = 0x7FFFFFFF;
            break;
        default:
            break;
        }
    }
    return SIZE{nTotal[0], nTotal[1]};
}

static void GridBaseNormalizeRect(RECT& rc)
{
    rc.right = std::max(rc.left, rc.right);
    rc.bottom = std::max(rc.top, rc.bottom);
}

// Cuts the areas out of one rectangle in a fixed order: top, bottom, left, right stripe, then the
// frozen bands; what is left is the data area. m_rcLayoutClient is empty meanwhile, so an override
// of a count or extent that is asked here must not call QueryClientRect, which would start this
// method again.
RECT CExtGridBaseWnd::RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea)
{
    // The base class comes first because it gives rcLeft its value: QueryClientRect passes in a
    // rectangle it has not filled.
    CExtScrollItemWnd::RepositionBars(rcLeft, bDoLayout, pArea);
    for (RECT& rc : m_arrLayoutRects)
        ::SetRectEmpty(&rc);
    ::SetRectEmpty(&m_rcLayoutClient);
    RECT& R = rcLeft;
    RECT* L = m_arrLayoutRects;
    // Top stripe.
    LONG nSum = 0;
    // The last argument makes the height 0 while the grid has no columns, so the stripe disappears
    // then. The side stripes do the same while there are no rows.
    for (LONG i = 0; i < OuterRowCountTopGet(); ++i)
        nSum += OuterRowHeightGet(true, i, true);
    if (nSum >= 1)
    {
        L[LR_OUTER_TOP] = R;
        L[LR_OUTER_TOP].bottom = R.top + nSum;
        R.top = L[LR_OUTER_TOP].bottom;
        R.bottom = std::max(R.bottom, R.top);
    }
    // Bottom stripe, never over the top one.
    nSum = 0;
    for (LONG i = 0; i < OuterRowCountBottomGet(); ++i)
        nSum += OuterRowHeightGet(false, i, true);
    if (nSum > 0)
    {
        RECT& rc = L[LR_OUTER_BOTTOM];
        rc = R;
        rc.top = R.bottom - nSum;
        // A bottom stripe that does not fit is pushed down to start where the top one ends, and
        // runs past the window's edge. With 20 to 50 left and a stripe of 40, it would start at
        // 10; it is moved to 20 to 60, and nothing remains for the rows.
        if (rc.top < R.top)
        {
            const LONG nShift = R.top - rc.top;
            rc.top += nShift;
            rc.bottom += nShift;
        }
        R.bottom = std::max(rc.top, R.top);
    }
    // Left stripe and the left corners.
    nSum = 0;
    for (LONG i = 0; i < OuterColumnCountLeftGet(); ++i)
        nSum += OuterColumnWidthGet(true, i, true);
    if (nSum > 0)
    {
        RECT& rc = L[LR_OUTER_LEFT];
        rc = R;
        rc.right = R.left + nSum;
        R.left = rc.right;
        R.right = std::max(R.right, R.left);
        // The top and bottom stripes still have their full width here, so the left stripe takes
        // its corners from them. In a client of 400 by 300 with a top stripe of 20 and a left one
        // of 40, the corner becomes 0, 0, 40, 20, the top stripe starts at x 40, and the left
        // stripe at y 20.
        for (int k = 0; k < 2; ++k)
        {
            RECT& rcStripe = L[k == 0 ? LR_OUTER_TOP : LR_OUTER_BOTTOM];
            if (::IsRectEmpty(&rcStripe))
                continue;
            rcStripe.left = std::max(rcStripe.left, R.left);
            L[k == 0 ? LR_CORNER_TOP_LEFT : LR_CORNER_BOTTOM_LEFT] = RECT{rc.left, rcStripe.top, rc.right, rcStripe.bottom};
        }
    }
    // Right stripe, never over the left one, and the right corners.
    nSum = 0;
    for (LONG i = 0; i < OuterHeaderCountGet(); ++i)
        nSum += OuterColumnWidthGet(false, i, true);
    if (nSum > 0)
    {
        RECT& rc = L[LR_OUTER_RIGHT];
        rc = R;
        rc.left = R.right - nSum;
        if (rc.left < R.left)
        {
            const LONG nShift = R.left - rc.left;
            rc.left += nShift;
            rc.right += nShift;
        }
        R.right = std::max(rc.left, R.left);
        for (int k = 0; k < 2; ++k)
        {
            RECT& rcStripe = L[k == 0 ? LR_OUTER_TOP : LR_OUTER_BOTTOM];
            if (::IsRectEmpty(&rcStripe))
                continue;
            // The right end is pulled in first and the left end then held at or before it, so a
            // window too narrow for both side stripes gives an empty stripe, not one with its ends
            // reversed.
            rcStripe.right = std::min(rcStripe.right, R.right);
            rcStripe.left = std::min(rcStripe.left, rcStripe.right);
            L[k == 0 ? LR_CORNER_TOP_RIGHT : LR_CORNER_BOTTOM_RIGHT] = RECT{rc.left, rcStripe.top, rc.right, rcStripe.bottom};
        }
    }
    // Frozen bands.
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    // R0 keeps the area as it was before the frozen bands are taken, because the bands reach out
    // to its edges. Trailing items are counted back from the last row or column, leading ones up
    // from 0.
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const RECT R0 = R;
    for (LONG i = 0; i < nFT; ++i)
        R.top += GridBaseItemExtent(*this, false, i);
    for (LONG i = 0; i < nFB; ++i)
        R.bottom -= GridBaseItemExtent(*this, false, RowCountGet() - 1 - i);
    for (LONG i = 0; i < nFL; ++i)
        R.left += GridBaseItemExtent(*this, true, i);
    for (LONG i = 0; i < nFR; ++i)
        R.right -= GridBaseItemExtent(*this, true, ColumnCountGet() - 1 - i);
    // Frozen bands wider than the area leave an empty data area. With 0 to 100 available, 80
    // frozen on the left and 40 on the right, xl is 80 and the right side would be 60, so xr is
    // raised to 80 and the right band gets what remains, 80 to 100.
    const LONG xl = R.left, xr = std::max(R.left, R.right), yt = R.top, yb = std::max(R.top, R.bottom);
    if (nFT > 0)
        L[LR_FROZEN_TOP] = RECT{xl, R0.top, xr, yt};
    if (nFB > 0)
        L[LR_FROZEN_BOTTOM] = RECT{xl, yb, xr, R0.bottom};
    if (nFL > 0)
        L[LR_FROZEN_LEFT] = RECT{R0.left, yt, xl, yb};
    if (nFR > 0)
        L[LR_FROZEN_RIGHT] = RECT{xr, yt, R0.right, yb};
    if (nFT > 0 && nFL > 0)
        L[LR_FROZEN_TOP_LEFT] = RECT{R0.left, R0.top, xl, yt};
    if (nFT > 0 && nFR > 0)
        L[LR_FROZEN_TOP_RIGHT] = RECT{xr, R0.top, R0.right, yt};
    if (nFB > 0 && nFL > 0)
        L[LR_FROZEN_BOTTOM_LEFT] = RECT{R0.left, yb, xl, R0.bottom};
    if (nFB > 0 && nFR > 0)
        L[LR_FROZEN_BOTTOM_RIGHT] = RECT{xr, yb, R0.right, R0.bottom};
    // The outer stripes over the scrollable range, and their parts beside frozen items.
    for (ELayoutRect e : {LR_OUTER_TOP, LR_OUTER_BOTTOM})
        if (!::IsRectEmpty(&L[e]))
        {
            // A header stripe beside frozen items is kept in separate rectangles: the part along
            // each frozen band gets its own entry, and the stripe's own entry shrinks to the range
            // that scrolls.
            if (nFL > 0)
                L[e == LR_OUTER_TOP ? LR_OUTER_TOP_OVER_LEFT : LR_OUTER_BOTTOM_OVER_LEFT] =
                    RECT{R0.left, L[e].top, xl, L[e].bottom};
            if (nFR > 0)
                L[e == LR_OUTER_TOP ? LR_OUTER_TOP_OVER_RIGHT : LR_OUTER_BOTTOM_OVER_RIGHT] =
                    RECT{xr, L[e].top, R0.right, L[e].bottom};
            L[e].left = xl;
            L[e].right = xr;
        }
    for (ELayoutRect e : {LR_OUTER_LEFT, LR_OUTER_RIGHT})
        if (!::IsRectEmpty(&L[e]))
        {
            if (nFT > 0)
                L[e == LR_OUTER_LEFT ? LR_OUTER_LEFT_BESIDE_TOP : LR_OUTER_RIGHT_BESIDE_TOP] =
                    RECT{L[e].left, R0.top, L[e].right, yt};
            if (nFB > 0)
                L[e == LR_OUTER_LEFT ? LR_OUTER_LEFT_BESIDE_BOTTOM : LR_OUTER_RIGHT_BESIDE_BOTTOM] =
                    RECT{L[e].left, yb, L[e].right, R0.bottom};
            L[e].top = yt;
            L[e].bottom = yb;
        }
    for (RECT& rc : m_arrLayoutRects)
        GridBaseNormalizeRect(rc);
    GridBaseNormalizeRect(R);
    // This copy is the cache that QueryClientRect hands out. Emptying it is how other methods say
    // that the layout is out of date.
    m_rcLayoutClient = R;
    return R;
}

// An empty cached rectangle means that the layout must be made again, here without moving any
// bars. An area that is really empty is therefore worked out at each call. m_arrLayoutRects is
// filled by the same pass, so code that reads those rectangles calls this first.
void CExtGridBaseWnd::QueryClientRect(RECT& rcClient) const
{
    if (m_rcLayoutClient.left >= m_rcLayoutClient.right || m_rcLayoutClient.top >= m_rcLayoutClient.bottom)
    {
        RECT rc;
        const_cast<CExtGridBaseWnd*>(this)->RepositionBars(rc, false, nullptr);
    }
    rcClient = m_rcLayoutClient;
}

POINT CExtGridBaseWnd::GetPaintScrollOffset() const { return POINT{0, 0}; }

// The cache is emptied before the base class runs, so the page and range queries it makes on the
// way are answered from a fresh layout, not from the rectangles before the change.
void CExtGridBaseWnd::RecalcScrollLayout()
{
    ::SetRectEmpty(&m_rcLayoutClient);
    CExtScrollItemWnd::RecalcScrollLayout();
}

// While an in-place editor is open the wheel is refused, since scrolling would move the cell away
// from under its editor.
bool CExtGridBaseWnd::DoMouseWheel(UINT nFlags, short nDelta, POINT pt)
{
    if (m_hWndInplaceEditor != nullptr && ::IsWindow(m_hWndInplaceEditor))
        return false;
    // An expanded content belongs to the cell under the pointer before the step.
    if (ContentExpandHide())
    {
        m_htTipPending.Empty();
        OwnTipWndHide();
    }
    const bool bResult = CExtScrollItemWnd::DoMouseWheel(nFlags, nDelta, pt);
    // Other cells come under the pointer.
    if (m_hWnd != nullptr)
    {
        POINT ptClient = pt;
        ::ScreenToClient(m_hWnd, &ptClient);
        // Scrolling moves the cells but sends no mouse message, so the hover is brought up to date
        // by hand, from the wheel position turned into client coordinates.
        HoverUpdate(&ptClient);
    }
    return bResult;
}

// Scrolls by the given step, in pixels or items depending on the mode. An expanded content is
// hidden first, as its cell is about to move; an open in-place editor then stops the step
// altogether.
bool CExtGridBaseWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    if ((dx != 0 || dy != 0) && ContentExpandHide())
    {
        m_htTipPending.Empty();
        OwnTipWndHide();
    }
    if (m_hWndInplaceEditor != nullptr && ::IsWindow(m_hWndInplaceEditor))
        return false;
    const POINT ptOld = GetScrollPosPt();
    const SIZE szPageOld = GetPageSize(0);
    bool bResult = CExtScrollItemWnd::ScrollBy(dx, dy, bDoScroll);
    if (!bResult)
        return false;
    // The page can change when items of another size come into view, and the step may have been
    // cut short by the limit that belonged to the old page. The layout is made again and the rest
    // of the way is done. From 10 by 5, stopped at 13, the second step is 10 + 5 - 13 = 2.
    const SIZE szPage = GetPageSize(0);
    if (szPage.cx != szPageOld.cx || szPage.cy != szPageOld.cy)
    {
        RecalcScrollLayout();
        const POINT ptNow = GetScrollPosPt();
        const int nRestX = ptOld.x + dx - ptNow.x, nRestY = ptOld.y + dy - ptNow.y;
        if (nRestX != 0 || nRestY != 0)
            bResult = CExtScrollItemWnd::ScrollBy(nRestX, nRestY, bDoScroll);
    }
    const bool bCachedH = GetScrollMode(true) == 3, bCachedV = GetScrollMode(false) == 3;
    if (bCachedH || bCachedV)
    {
        // The bits are up just while this layout runs, one for each axis in mode 3, and are taken
        // down together afterwards. Code reached from RecalcScrollLayout can tell by them that the
        // call follows a scroll step.
        m_nGridFlags |= (BYTE)((bCachedH ? 0x02 : 0) | (bCachedV ? 0x04 : 0));
        RecalcScrollLayout();
        m_nGridFlags &= (BYTE)~0x06;
    }
    return bResult;
}

// Makes the tool tip control when it is first needed and keeps it switched on. A grid whose style
// asks for the expansion window returns before that, so it gets no tool tip from here.
bool CExtGridBaseWnd::UpdateScrollLayout()
{
    if (!CExtScrollItemWnd::UpdateScrollLayout())
        return false;
    if (GetContentExpandWnd() != nullptr)
        return true;
    EnableToolTips(TRUE);
    if (m_wndToolTip.GetSafeHwnd() == nullptr && !m_wndToolTip.Create(this, 0))
        return false;
    m_wndToolTip.Activate(TRUE);
    return true;
}

// In mode 3 the cells held can change under the focus. For each such axis the focus moves back
// until its number exists, then one further if that cell is the last one shown and is cut by the
// edge. With focus row 12 and rows up to 9 it goes to 9, or to 8 when row 9 is cut. If not even
// item 0 exists, the focus is dropped.
void CExtGridBaseWnd::KeepFocusInCachedRange(bool bRedraw)
{
    const POINT ptFocus = FocusGet();
    bool bAny = false;
    for (const bool bHorz : {true, false})
        if (GetScrollMode(bHorz) == 3 && (bHorz ? ptFocus.x : ptFocus.y) >= 0 && !IsScrollStartReached(bHorz)
            && !IsScrollEndReached(bHorz))
            bAny = true;
    // Nothing to do when no mode 3 axis has a focused item, or when the axis stands at its start
    // or end.
    if (!bAny)
        return;
    POINT pt = ptFocus;
    RECT rcData;
    QueryClientRect(rcData);
    bool bNone = false;
    for (const bool bHorz : {true, false})
    {
        if (bNone || GetScrollMode(bHorz) != 3)
            continue;
        LONG& n = bHorz ? pt.x : pt.y;
        while (bHorz ? IsColumnPastEnd(n, CExtGridHitTestRecord::INNER) : IsRowPastEnd(n, CExtGridHitTestRecord::INNER))
        {
            if (n <= 0)
            {
                bNone = true;
                break;
            }
            --n;
        }
        if (bNone || n <= 0)
            continue;
        // The last cell of the data area, when the window's edge cuts it, is not kept.
        CExtGridHitTestRecord ht(bHorz ? POINT{rcData.right - 1, rcData.top + 1}
                                       : POINT{rcData.left + 1, rcData.bottom - 1});
        // The point lies one pixel inside the far edge because right and bottom are not part of
        // the rectangle; on the edge itself the test would miss the last cell.
        HitTest(ht);
        if (ht.IsInnerCell() && ht.HasCellRect() && (bHorz ? ht.m_nColNo : ht.m_nRowNo) == n
            && (bHorz ? ht.m_rcCell.right > rcData.right : ht.m_rcCell.bottom > rcData.bottom))
            --n;
    }
    if (bNone || pt.x < 0 || pt.y < 0)
        FocusUnset(bRedraw);
    else
        FocusSet(pt, false, false, true, bRedraw);
}

SIZE CExtGridBaseWnd::GetItemExtent() const { return SIZE{DefaultColumnWidthGet(), DefaultRowHeightGet()}; }

SIZE CExtGridBaseWnd::GetPageInItems() const { return PageInItemsGet(1); }

// The page of each axis in its scroll unit: pixels in mode 1, whole items in mode 2. A negative
// direction counts the items before the scroll position, the page that scrolling back would bring
// in; otherwise those from the position on.
SIZE CExtGridBaseWnd::PageInItemsGet(int nDirection) const
{
    SIZE szPage = CExtScrollItemWnd::GetPageInItems();
    RECT rc;
    QueryClientRect(rc);
    const POINT ptPos = GetScrollPosPt();
    for (int a = 0; a < 2; ++a)
    {
        const bool bColumns = a == 0;
        LONG& nPage = bColumns ? szPage.cx : szPage.cy;
        const LONG nArea = bColumns ? rc.right - rc.left : rc.bottom - rc.top;
        const int nMode = GetScrollMode(bColumns);
        if (nMode == 1)
            nPage = std::max<LONG>(nArea, 0);
        else if (nMode == 2)
        {
            // Whole scrollable items from the scroll position, after the leading frozen ones.
            LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
            FrozenCountsGet(nFL, nFT, nFR, nFB);
            const LONG nLead = bColumns ? nFL : nFT;
            const LONG nItems = (bColumns ? ColumnCountGet() - nFL - nFR : RowCountGet() - nFT - nFB);
            const LONG p = bColumns ? ptPos.x : ptPos.y;
            LONG nSum = 0, nCount = 0;
            auto fnTake = [&](LONG i) {
                const LONG nNext = nSum + GridBaseItemExtent(*this, bColumns, nLead + i);
                // An item that ends exactly at the far edge is not counted. With an area of 100
                // and items of 25, the sums 25, 50 and 75 pass and 100 does not, so the page is 3.
                if (nNext >= nArea)
                    return false;
                nSum = nNext;
                ++nCount;
                return true;
            };
            if (nDirection < 0)
            {
                for (LONG i = p - 1; i >= 0 && fnTake(i);)
                    --i;
            }
            else
            {
                LONG i = p;
                while (i < nItems && fnTake(i))
                    ++i;
                // Near the end of the data too few items follow the position to fill the area, so
                // earlier ones are added. With 10 items of 30, position 8 and an area of 100,
                // items 8 and 9 make 60, item 7 makes 90, and the page is 3, not 2.
                if (i >= nItems && p > 0 && nSum < nArea)
                    for (LONG k = p - 1; k >= 0 && fnTake(k);)
                        --k;
            }
            nPage = nCount;
        }
        // A page of nothing would make page scrolling stand still, as when a single item is larger
        // than the area.
        if (nPage == 0)
            nPage = 1;
    }
    return szPage;
}

// ---- outer areas

LONG CExtGridBaseWnd::OuterColumnCountLeftGet() const { return m_nOuterColumnsLeft; }

// The number of outer columns on the right side, the partner of OuterColumnCountLeftGet.
// RepositionBars and AxisCellSpan use it for the right stripe.
LONG CExtGridBaseWnd::OuterHeaderCountGet() const { return m_nOuterColumnsRight; }

LONG CExtGridBaseWnd::OuterRowCountTopGet() const { return m_nOuterRowsTop; }

LONG CExtGridBaseWnd::OuterRowCountBottomGet() const { return m_nOuterRowsBottom; }

// Stores an outer count; the previous one.
// Stores an outer count; the layout follows when asked and the count changed.
LONG CExtGridBaseWnd::OuterCountStore(LONG& nStored, LONG nCount, bool bRedraw)
{
    const LONG nOld = nStored;
    nStored = nCount;
    Relayout(bRedraw && nOld != nCount);
    return nOld;
}

LONG CExtGridBaseWnd::OuterColumnCountLeftSet(LONG nCount, bool bRedraw)
{
    return OuterCountStore(m_nOuterColumnsLeft, nCount, bRedraw);
}

LONG CExtGridBaseWnd::OuterColumnCountRightSet(LONG nCount, bool bRedraw)
{
    return OuterCountStore(m_nOuterColumnsRight, nCount, bRedraw);
}

LONG CExtGridBaseWnd::OuterRowCountTopSet(LONG nCount, bool bRedraw) { return OuterCountStore(m_nOuterRowsTop, nCount, bRedraw); }

LONG CExtGridBaseWnd::OuterRowCountBottomSet(LONG nCount, bool bRedraw)
{
    return OuterCountStore(m_nOuterRowsBottom, nCount, bRedraw);
}

// A width stored for this column wins over the default, and a stored 0 counts as stored. With
// bCheckRows the answer is 0 while the grid has no rows, which removes the whole side stripe.
INT CExtGridBaseWnd::OuterColumnWidthGet(bool bLeft, LONG nColNo, bool bCheckRows) const
{
    if (bCheckRows && RowCountGet() == 0)
        return 0;
    INT nWidth = 0;
    if ((bLeft ? m_mapOuterWidthsLeft : m_mapOuterWidthsRight).Lookup(nColNo, nWidth))
        return nWidth;
    return DefaultColumnWidthGet();
}

INT CExtGridBaseWnd::OuterRowHeightGet(bool bTop, LONG nRowNo, bool bCheckColumns) const
{
    if (bCheckColumns && ColumnCountGet() == 0)
        return 0;
    INT nHeight = 0;
    if ((bTop ? m_mapOuterHeightsTop : m_mapOuterHeightsBottom).Lookup(nRowNo, nHeight))
        return nHeight;
    return DefaultRowHeightGet();
}

// Just records the width. Nothing is laid out here, so the caller asks for a new layout once its
// changes are done.
void CExtGridBaseWnd::OuterColumnWidthSet(bool bLeft, LONG nColNo, INT nWidth)
{
    (bLeft ? m_mapOuterWidthsLeft : m_mapOuterWidthsRight).SetAt(nColNo, nWidth);
}

void CExtGridBaseWnd::OuterRowHeightSet(bool bTop, LONG nRowNo, INT nHeight)
{
    (bTop ? m_mapOuterHeightsTop : m_mapOuterHeightsBottom).SetAt(nRowNo, nHeight);
}

// Removing the stored sizes of a side sends its headers back to the default extent; the counts
// stay as they are.
void CExtGridBaseWnd::OuterExtentsReset(bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    if (bLeft)
        m_mapOuterWidthsLeft.RemoveAll();
    if (bRight)
        m_mapOuterWidthsRight.RemoveAll();
    if (bTop)
        m_mapOuterHeightsTop.RemoveAll();
    if (bBottom)
        m_mapOuterHeightsBottom.RemoveAll();
}

// ---- counts

LONG CExtGridBaseWnd::ColumnCountGet() const { return m_nColumnCount; }

LONG CExtGridBaseWnd::RowCountGet() const { return m_nRowCount; }

LONG CExtGridBaseWnd::ColumnCountSet(LONG nCount, bool bRedraw) { return AxisCountSet(true, nCount, bRedraw); }

LONG CExtGridBaseWnd::RowCountSet(LONG nCount, bool bRedraw) { return AxisCountSet(false, nCount, bRedraw); }

bool CExtGridBaseWnd::ColumnInsert(LONG nColNo, LONG nInsertCount, bool bRedraw)
{
    return AxisInsert(true, nColNo, nInsertCount, bRedraw);
}

bool CExtGridBaseWnd::RowInsert(LONG nRowNo, LONG nInsertCount, bool bRedraw)
{
    return AxisInsert(false, nRowNo, nInsertCount, bRedraw);
}

LONG CExtGridBaseWnd::ColumnRemove(LONG nColNo, LONG nRemoveCount, bool bRedraw)
{
    return AxisRemove(true, nColNo, nRemoveCount, bRedraw);
}

LONG CExtGridBaseWnd::RowRemove(LONG nRowNo, LONG nRemoveCount, bool bRedraw)
{
    return AxisRemove(false, nRowNo, nRemoveCount, bRedraw);
}

// A count of -1 puts the axis into mode 3, where the end is unknown; any other count takes it out
// of mode 3 again, back to the mode kept in m_nRestoreModeH or m_nRestoreModeV. The count is
// stored before the style changes, so the correction in ModifyScrollItemStyle finds the two in
// agreement.
LONG CExtGridBaseWnd::AxisCountSet(bool bColumns, LONG nCount, bool bRedraw)
{
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (nOld == nCount)
        return nOld;
    AxisCountRef(bColumns) = nCount;
    // The style holds the horizontal mode in bits 0 and 1 and the vertical mode in bits 2 and 3.
    // Setting mode 2 for the rows clears the mask 0x0C and adds 0x08.
    const int nShift = bColumns ? 0 : 2;
    const int nMode = GetScrollMode(bColumns);
    int nNewMode = nMode;
    if (nCount == -1)
        nNewMode = 3;
    else if (nMode == 3)
        nNewMode = bColumns ? m_nRestoreModeH : m_nRestoreModeV;
    if (nNewMode != nMode)
        ModifyScrollItemStyle((DWORD)(nNewMode & 3) << nShift, (DWORD)3 << nShift, false);
    Relayout(bRedraw);
    return nOld;
}

// Makes room for nCount items before nAt and moves the focus and the selected areas along with
// their cells. A place outside 0 to the count means the end. An axis in mode 3 refuses, as it has
// no count to raise; inserting 0 items succeeds and changes nothing.
bool CExtGridBaseWnd::AxisInsert(bool bColumns, LONG nAt, LONG nCount, bool bRedraw)
{
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (nCount < 0 || GetScrollMode(bColumns) == 3 || nOld < 0)
        return false;
    if (nCount > 0)
    {
        // The hover and the pending tip hold cell numbers that are about to mean other cells, so
        // they are dropped before the count changes.
        HoverCancel(true);
        if (nAt < 0 || nAt > nOld)
            nAt = nOld;
        AxisCountSet(bColumns, nOld + nCount, false);
        // Items added at the end move no existing number, so focus and selection need no
        // correction then.
        if (nAt < nOld)
        {
            POINT ptFocus = FocusGet();
            LONG& nFocus = bColumns ? ptFocus.x : ptFocus.y;
            if (nFocus >= nAt)
            {
                nFocus += nCount;
                // The focus stays on the same cell under its new number, so the call asks for no
                // scrolling and no new selection.
                FocusSet(ptFocus, false, false, false, false);
            }
            // Both ends at or after the insertion move, so an area around it grows. With 2 rows
            // inserted at 3, an area over rows 2 to 4 becomes 2 to 6, and one over rows 5 to 6
            // becomes 7 to 8. The ends may be stored in either order, so each is tested by itself.
            for (INT i = 0; i < SelectionAreaCountGet(); ++i)
            {
                CRect rc = m_arrSelection[i];
                LONG& n1 = bColumns ? rc.left : rc.top;
                LONG& n2 = bColumns ? rc.right : rc.bottom;
                bool bChanged = false;
                for (LONG* p : {&n1, &n2})
                    if (*p >= nAt)
                    {
                        *p += nCount;
                        bChanged = true;
                    }
                if (bChanged)
                    SelectionAreaSet(i, rc, false);
            }
        }
    }
    Relayout(bRedraw);
    return true;
}

// Removes items and returns how many went. A negative or too large nCount means all from nFirst
// on. The focus drops if its item is removed and moves up by n if it came after; the selected
// areas are cut in the same way.
LONG CExtGridBaseWnd::AxisRemove(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw)
{
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (nFirst < 0 || GetScrollMode(bColumns) == 3 || nOld < 0 || nFirst >= nOld)
        return 0;
    HoverCancel(true);
    // Comparing with nOld - nFirst, not adding nFirst to nCount, keeps a very large count from
    // overflowing.
    LONG n = (nCount < 0 || nCount > nOld - nFirst) ? nOld - nFirst : nCount;
    if (n == 0)
    {
        Relayout(bRedraw);
        return 0;
    }
    AxisCountSet(bColumns, nOld - n, false);
    const LONG nNewCount = nOld - n;
    if (nNewCount == 0)
    {
        FocusUnset(false);
        SelectionClear(false, false);
        Relayout(bRedraw);
        return n;
    }
    const LONG nLast = nFirst + n - 1;
    POINT ptFocus = FocusGet();
    const LONG nFocus = bColumns ? ptFocus.x : ptFocus.y;
    if (nFocus > nLast)
    {
        (bColumns ? ptFocus.x : ptFocus.y) -= n;
        FocusSet(ptFocus, false, false, false, false);
    }
    else if (nFocus >= nFirst)
        FocusUnset(false);
    for (INT i = 0; i < SelectionAreaCountGet();)
    {
        CRect rc = m_arrSelection[i];
        LONG& n1 = bColumns ? rc.left : rc.top;
        LONG& n2 = bColumns ? rc.right : rc.bottom;
        if (std::min(n1, n2) >= nFirst && std::max(n1, n2) <= nLast)
        {
            SelectionAreaRemove(i, false);
            continue;
        }
        bool bChanged = false;
        for (LONG* p : {&n1, &n2})
        {
            // An end after the removed items moves up by n; an end among them goes to the item
            // that takes their place. With rows 3 to 5 of 10 removed, an area over 4 to 8 becomes
            // 3 to 5. If the last rows 7 to 9 go, no row takes their place, and an end among them
            // becomes 6.
            if (*p > nLast)
                *p -= n;
            else if (*p >= nFirst)
                *p = (nFirst == nNewCount) ? nNewCount - 1 : nFirst;
            else
                continue;
            bChanged = true;
        }
        if (bChanged)
            SelectionAreaSet(i, rc, false);
        ++i;
    }
    Relayout(bRedraw);
    return n;
}

INT CExtGridBaseWnd::DefaultColumnWidthGet() const { return m_nDefaultColumnWidth; }

INT CExtGridBaseWnd::DefaultRowHeightGet() const { return m_nDefaultRowHeight; }

INT CExtGridBaseWnd::DefaultColumnWidthSet(INT nWidth, bool bRedraw)
{
    const INT nOld = m_nDefaultColumnWidth;
    m_nDefaultColumnWidth = nWidth;
    Relayout(bRedraw && nOld != nWidth);
    return nOld;
}

INT CExtGridBaseWnd::DefaultRowHeightSet(INT nHeight, bool bRedraw)
{
    const INT nOld = m_nDefaultRowHeight;
    m_nDefaultRowHeight = nHeight;
    Relayout(bRedraw && nOld != nHeight);
    return nOld;
}

void CExtGridBaseWnd::EnsureVisibleLockAll()
{
    EnsureVisibleColumnLock();
    EnsureVisibleRowLock();
}

void CExtGridBaseWnd::EnsureVisibleUnlockAll()
{
    EnsureVisibleColumnUnlock();
    EnsureVisibleRowUnlock();
}

// ---- frozen counts

void CExtGridBaseWnd::FrozenColumnCountLeftSet(LONG nCount, bool bRedraw)
{
    const bool bChanged = m_nFrozenColumnsLeft != nCount;
    m_nFrozenColumnsLeft = nCount;
    Relayout(bRedraw && bChanged);
}

void CExtGridBaseWnd::FrozenColumnCountRightSet(LONG nCount, bool bRedraw)
{
    const bool bChanged = m_nFrozenColumnsRight != nCount;
    m_nFrozenColumnsRight = nCount;
    Relayout(bRedraw && bChanged);
}

void CExtGridBaseWnd::FrozenRowCountTopSet(LONG nCount, bool bRedraw)
{
    const bool bChanged = m_nFrozenRowsTop != nCount;
    m_nFrozenRowsTop = nCount;
    Relayout(bRedraw && bChanged);
}

void CExtGridBaseWnd::FrozenRowCountBottomSet(LONG nCount, bool bRedraw)
{
    const bool bChanged = m_nFrozenRowsBottom != nCount;
    m_nFrozenRowsBottom = nCount;
    Relayout(bRedraw && bChanged);
}

// The frozen counts of one axis, each 0 in modes 0 and 3, cut alternately (the right or bottom
// side first) until they fit the count.
static void GridBaseFrozenFit(LONG& nFirst, LONG& nSecond, LONG nCount, int nMode)
{
    if (nMode == 0 || nMode == 3 || nCount <= 0)
    {
        nFirst = nSecond = 0;
        return;
    }
    nFirst = std::max<LONG>(nFirst, 0);
    nSecond = std::max<LONG>(nSecond, 0);
    bool bCutFirst = false;
    // The side to cut changes at each turn, and once one side is at 0 the other takes the cuts.
    // With 3 and 4 frozen items but a count of 4, the second goes to 3, the first to 2, the second
    // to 2, and both sides keep 2.
    while (nFirst + nSecond > nCount)
    {
        LONG& n = (bCutFirst && nFirst > 0) || nSecond == 0 ? nFirst : nSecond;
        --n;
        bCutFirst = !bCutFirst;
    }
}

// Gives the frozen counts that can be used now. The stored ones may be too large for the grid or
// set in a mode that has no frozen items; they are not changed, so they take effect again when the
// grid grows or the mode changes. Layout and range code must use these values.
void CExtGridBaseWnd::FrozenCountsGet(LONG& nLeft, LONG& nTop, LONG& nRight, LONG& nBottom) const
{
    nLeft = FrozenColumnCountLeftGet();
    nRight = FrozenColumnCountRightGet();
    nTop = FrozenRowCountTopGet();
    nBottom = FrozenRowCountBottomGet();
    GridBaseFrozenFit(nLeft, nRight, ColumnCountGet(), GetScrollMode(true));
    GridBaseFrozenFit(nTop, nBottom, RowCountGet(), GetScrollMode(false));
}

// ---- focus

POINT CExtGridBaseWnd::FocusGet() const { return m_ptFocus; }

// Moves the focus and returns the old one, also when the move was refused, so pbRefused is the way
// to tell. OnFocusChanging gets the target and the options by reference and may change them before
// they are used. A negative number is not scrolled to.
POINT CExtGridBaseWnd::FocusSet(POINT ptNewFocus, bool bEnsureColumnVisible, bool bEnsureRowVisible, bool bSelect,
                                bool bRedraw, bool* pbRefused)
{
    const POINT ptOld = m_ptFocus;
    if (!OnFocusChanging(ptOld, ptNewFocus, bEnsureColumnVisible, bEnsureRowVisible, bSelect, bRedraw))
    {
        if (pbRefused != nullptr)
            *pbRefused = true;
        return ptOld;
    }
    if (pbRefused != nullptr)
        *pbRefused = false;
    // The focus is stored before the selection is changed. With the style that puts the focus on a
    // selection's corner, SelectionAreaAdd calls this method again, with bSelect false, so the two
    // do not call each other without end.
    m_ptFocus = ptNewFocus;
    if (bSelect)
        SelectCellByKind(ptNewFocus, true, false, false);
    if (bEnsureColumnVisible && ptNewFocus.x >= 0)
        EnsureVisibleColumn(ptNewFocus.x, false);
    if (bEnsureRowVisible && ptNewFocus.y >= 0)
        EnsureVisibleRow(ptNewFocus.y, false);
    OnFocusChanged(ptOld, ptNewFocus);
    if (bRedraw && (ptOld.x != ptNewFocus.x || ptOld.y != ptNewFocus.y) && m_hWnd != nullptr)
        Invalidate(TRUE);
    return ptOld;
}

POINT CExtGridBaseWnd::FocusUnset(bool bRedraw)
{
    return FocusSet(POINT{-1, -1}, false, false, false, bRedraw);
}

bool CExtGridBaseWnd::OnFocusChanging(POINT, POINT&, bool&, bool&, bool&, bool&) { return true; }

void CExtGridBaseWnd::OnFocusChanged(POINT, POINT) {}

// While the lock is held the request counts as done: it returns true without scrolling or checking
// the number. Several changes can so be made without the view jumping in between.
bool CExtGridBaseWnd::EnsureVisibleColumn(LONG nColNo, bool bRedraw)
{
    if (IsEnsureVisibleColumnLocked())
        return true;
    return AxisEnsureVisible(true, nColNo, bRedraw);
}

bool CExtGridBaseWnd::EnsureVisibleRow(LONG nRowNo, bool bRedraw)
{
    if (IsEnsureVisibleRowLocked())
        return true;
    return AxisEnsureVisible(false, nRowNo, bRedraw);
}

// Scrolls as little as needed to show an item. It is false for an item outside the count and in
// mode 3. It is true without scrolling where there is nothing to do: no window, mode 0, or a
// frozen item, which stays in place. nDelta is in pixels in mode 1 and in items in mode 2.
bool CExtGridBaseWnd::AxisEnsureVisible(bool bColumns, LONG nNo, bool bRedraw)
{
    const int nMode = GetScrollMode(bColumns);
    const LONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nNo < 0 || nMode == 3 || nNo >= nCount)
        return false;
    if (nMode == 0 || m_hWnd == nullptr)
        return true;
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const LONG nFrozen = bColumns ? nFL : nFT, nFrozenEnd = bColumns ? nFR : nFB;
    const int nBar = bColumns ? SB_HORZ : SB_VERT;
    const POINT ptPos = GetScrollPosPt();
    const LONG nPos = bColumns ? ptPos.x : ptPos.y;
    if (nNo >= nFrozen && nNo < nCount - nFrozenEnd && GetScrollLimit(nBar) >= nPos)
    {
        LONG nFirst = 0, nLast = -1, nOrigin = 0;
        if (bColumns)
            VisibleColumnRangeGet(nFirst, nLast, nOrigin);
        else
            VisibleRowRangeGet(nFirst, nLast, nOrigin);
        RECT rcClient;
        QueryClientRect(rcClient);
        const LONG W = bColumns ? rcClient.right - rcClient.left : rcClient.bottom - rcClient.top;
        const LONG w = bColumns ? DefaultColumnWidthGet() : DefaultRowHeightGet();
        const bool bUniform = (GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0;
        const LONG nExtra = bColumns ? 0 : 1;
        auto fnOffset = [&](LONG n) { return bColumns ? ColumnOffsetGet(n) : RowOffsetGet(n); };
        LONG nDelta = 0;
        // An item before the view becomes its first one. The position does not count the frozen
        // items: with 2 frozen and position 5 the view begins at item 7, so item 4 needs 4 - 5 - 2
        // = -3, which gives position 2 and a view from item 4.
        if (nNo < nFirst)
            nDelta = nMode == 2 ? nNo - nPos - nFrozen : fnOffset(nNo) - nPos;
        else if (nNo == nFirst && nMode == 1)
            nDelta = fnOffset(nNo) - nPos;
        else if (nNo < nLast)
            nDelta = 0;
        else
        {
            // A client a whole number of items long would leave the item just past the far
            // edge: count it as cut, so that it ends the view. Rows by items get there with
            // their extra row; rows by pixels, whose extra is one pixel, do not.
            const LONG r = (w > 0 && (W % w != 0 || bColumns || nMode == 1)) ? 1 : 0;
            // Places the item at the far end of the view by arithmetic. With columns of 20, an
            // area of 105 and position 0, five columns fit; for column 10 the position becomes (10
            // + 1 - 5) * 20 = 120, the view runs from 120 to 225, and the column covers 200 to
            // 220. An item at least as long as the area is shown from its start.
            if (nMode == 1 && bUniform)
                nDelta = (w < W) ? (nNo + r - W / w - nFrozen) * w - nPos + nExtra : w * (nNo - nFrozen) - nPos + nExtra;
            else if (nMode == 1)
                nDelta = fnOffset(nNo + 1) - W - nPos;
            else if (bUniform)
                nDelta = (w < W) ? nNo + r - W / w - nPos - nFrozen + nExtra : nNo - nPos - nFrozen + nExtra;
            else
            {
                // The view then starts at the first of the whole items that fit before the
                // end of the one asked for (an item wider than the area alone is shown from
                // its start); up to the first one in view.
                LONG nSum = GridBaseItemExtent(*this, bColumns, nNo), k = nNo;
                // With extents 30, 50 and 40 and an area of 100, the third item and the second
                // make 90, and the first would make 120, so the view starts at the second.
                while (k > nPos + nFrozen)
                {
                    const LONG nNext = nSum + GridBaseItemExtent(*this, bColumns, k - 1);
                    if (nNext > W)
                        break;
                    nSum = nNext;
                    --k;
                }
                nDelta = k - nPos - nFrozen;
                if (nCount < GetScrollLimit(nBar))
                    nDelta = 0;
            }
        }
        if (nDelta != 0)
        {
            // The grid's own step: a page that changes on the way still lets the item be reached.
            const bool bScrolled = ScrollBy(bColumns ? nDelta : 0, bColumns ? 0 : nDelta, true);
            if (bRedraw)
                Refresh();
            return bScrolled;
        }
    }
    if (bRedraw)
        Refresh();
    return true;
}

// Both ends of each axis carry the number of leading frozen items, since the first and the last
// visible number are shifted by them alike.
RECT CExtGridBaseWnd::GetVisibleRangeOffset() const
{
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    return RECT{nFL, nFT, nFL, nFT};
}

void CExtGridBaseWnd::VisibleColumnRangeGet(LONG& nFirst, LONG& nLast, LONG& nX) const
{
    AxisVisibleRange(true, nFirst, nLast, nX);
}

void CExtGridBaseWnd::VisibleRowRangeGet(LONG& nFirst, LONG& nLast, LONG& nY) const
{
    AxisVisibleRange(false, nFirst, nLast, nY);
}

// Gives the first and last item in view on one axis and the place where the first begins, which
// lies before the client edge when that item is cut. When nothing is in view nFirst is 0 and nLast
// is -1, so a loop from one to the other does not run. Modes 2 and 3 take the range from the base
// class and begin at the edge itself.
void CExtGridBaseWnd::AxisVisibleRange(bool bColumns, LONG& nFirst, LONG& nLast, LONG& nOrigin) const
{
    RECT rcClient;
    QueryClientRect(rcClient);
    nFirst = 0;
    nLast = -1;
    nOrigin = bColumns ? rcClient.left : rcClient.top;
    const int nMode = GetScrollMode(bColumns);
    if (nMode == 2 || nMode == 3)
    {
        const RECT rc = CalcVisibleRange();
        nFirst = bColumns ? rc.left : rc.top;
        nLast = bColumns ? rc.right : rc.bottom;
        return;
    }
    const LONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nCount < 1)
        return;
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const LONG nLead = bColumns ? nFL : nFT, nEnd = nCount - (bColumns ? nFR : nFB);
    const POINT ptPos = GetScrollPosPt();
    const LONG nPos = (nMode == 1) ? (bColumns ? ptPos.x : ptPos.y) : 0;
    const LONG nArea = bColumns ? rcClient.right - rcClient.left : rcClient.bottom - rcClient.top;
    const LONG nEndPx = nPos + nArea;
    const bool bUniform = (GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0;
    const LONG w = bColumns ? DefaultColumnWidthGet() : DefaultRowHeightGet();
    LONG nStart = nLead, a = 0;
    if (bUniform && w > 0)
    {
        // Equal extents: the first visible item is computed, not walked to.
        nStart = nLead + std::max<LONG>(0, nPos / w - 1);
        a = (nStart - nLead) * w;
    }
    bool bAny = false;
    // The items lie end to end, so the first one that is out of view after a visible one ends the
    // walk.
    for (LONG i = nStart; i < nEnd; ++i)
    {
        const LONG b = a + GridBaseItemExtent(*this, bColumns, i);
        // Both ends count, so an item that merely touches the edge is in the range. At position
        // 100 with items of 20, the item from 80 to 100 is the first, and its origin is 20 pixels
        // before the edge. This is also why the computed start lies one item before nPos / w.
        const bool bVisible = (a >= nPos && a <= nEndPx) || (b >= nPos && b <= nEndPx) || (a <= nPos && b >= nEndPx);
        if (bVisible)
        {
            if (!bAny)
            {
                nFirst = i;
                nOrigin += a - nPos;
            }
            nLast = i;
            bAny = true;
        }
        else if (bAny)
            break;
        a = b;
    }
}

LONG CExtGridBaseWnd::ColumnOffsetGet(LONG nColNo) const { return AxisOffset(true, nColNo); }

LONG CExtGridBaseWnd::RowOffsetGet(LONG nRowNo) const { return AxisOffset(false, nRowNo); }

// The distance in pixels from the start of the scrolling items, with the leading frozen ones left
// out; callers here ask for scrolling items. A number equal to the count is allowed and gives the
// end of the last item, which AxisEnsureVisible needs when it asks for nNo + 1. Other numbers
// outside the range give 0.
LONG CExtGridBaseWnd::AxisOffset(bool bColumns, LONG nNo) const
{
    const LONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nNo < 0 || nNo > nCount)
        return 0;
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const LONG nLead = bColumns ? nFL : nFT;
    if ((GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0)
        return (nNo - nLead) * (bColumns ? DefaultColumnWidthGet() : DefaultRowHeightGet());
    LONG nSum = 0;
    for (LONG i = nLead; i < nNo; ++i)
        nSum += GridBaseItemExtent(*this, bColumns, i);
    return nSum;
}

void CExtGridBaseWnd::CellRectAdjust(LONG, LONG, INT, INT, RECT&, RECT&) const {}

// One axis of a cell's rectangles: the whole span [nWholeFrom, nWholeTo) and the cell span
// inside it. False when the cell is not shown on that axis.
bool CExtGridBaseWnd::AxisCellSpan(bool bColumns, LONG nNo, INT nSide, LONG& nWholeFrom, LONG& nWholeTo,
                                   LONG& nCellFrom, LONG& nCellTo, LONG& nVisible) const
{
    // A negative side means the left or top stripe, a positive one the right or bottom stripe, and
    // 0 an inner item. For a stripe, nNo counts its header columns or rows from the stripe's own
    // start.
    if (nSide != 0)
    {
        const bool bFirstSide = nSide < 0;
        const RECT& rcArea = m_arrLayoutRects[bColumns ? (bFirstSide ? LR_OUTER_LEFT : LR_OUTER_RIGHT)
                                                       : (bFirstSide ? LR_OUTER_TOP : LR_OUTER_BOTTOM)];
        const LONG nOuter = bColumns ? (bFirstSide ? OuterColumnCountLeftGet() : OuterHeaderCountGet())
                                     : (bFirstSide ? OuterRowCountTopGet() : OuterRowCountBottomGet());
        if (::IsRectEmpty(&rcArea) || nOuter <= 0 || nNo < 0 || nNo >= nOuter)
            return false;
        LONG x = bColumns ? rcArea.left : rcArea.top;
        for (LONG i = 0; i < nNo; ++i)
            x += bColumns ? OuterColumnWidthGet(bFirstSide, i, false) : OuterRowHeightGet(bFirstSide, i, true);
        nVisible = nNo;
        nWholeFrom = nCellFrom = x;
        nWholeTo = nCellTo = x + (bColumns ? OuterColumnWidthGet(bFirstSide, nNo, false)
                                           : OuterRowHeightGet(bFirstSide, nNo, true));
        return true;
    }
    // An inner item belongs to the leading frozen band, the trailing one or the scrolling range,
    // and is measured from the start of its own group. In mode 3 the count is -1 and there are no
    // frozen items, so neither frozen test can hold and the visible range decides.
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const LONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    const LONG nLead = bColumns ? nFL : nFT, nTrail = bColumns ? nFR : nFB;
    LONG nFirst = 0, nLast = -1, x = 0;
    if (nNo >= 0 && nNo < nLead)
    {
        nFirst = 0;
        nLast = nLead - 1;
        const RECT& rc = m_arrLayoutRects[bColumns ? LR_FROZEN_LEFT : LR_FROZEN_TOP];
        RECT rcClient;
        QueryClientRect(rcClient);
        x = bColumns ? (::IsRectEmpty(&rc) ? rcClient.left : rc.left) : (::IsRectEmpty(&rc) ? rcClient.top : rc.top);
    }
    else if (nNo >= nCount - nTrail && nNo < nCount)
    {
        nFirst = nCount - nTrail;
        nLast = nCount - 1;
        const RECT& rc = m_arrLayoutRects[bColumns ? LR_FROZEN_RIGHT : LR_FROZEN_BOTTOM];
        x = bColumns ? rc.left : rc.top;
    }
    else if (bColumns)
        VisibleColumnRangeGet(nFirst, nLast, x);
    else
        VisibleRowRangeGet(nFirst, nLast, x);
    // A scrolled-out item has no place on the screen, which is an ordinary result and not an
    // error.
    if (nNo < nFirst || nNo > nLast)
        return false;
    for (LONG i = nFirst; i < nNo; ++i)
        x += GridBaseItemExtent(*this, bColumns, i);
    INT nBefore = 0, nAfter = 0;
    const INT nExtent = bColumns ? ColumnExtentGet(nNo, nBefore, nAfter) : RowExtentGet(nNo, nBefore, nAfter);
    // Counted from the first item of its group: with 2 frozen columns and a view from column 7,
    // column 9 gets 2. With x 100, an extent of 60 and extras of 5 and 10, the whole span is 100
    // to 160 and the cell span 105 to 150.
    nVisible = nNo - nFirst;
    nWholeFrom = x;
    nWholeTo = x + nExtent;
    nCellFrom = x + nBefore;
    nCellTo = x + nExtent - nAfter;
    return true;
}

// Puts the two axes together into the whole rectangle and the cell rectangle, then widens both
// over a joined block. The rectangles stay empty when the answer is false, which happens without a
// window or when the cell is out of view on either axis.
bool CExtGridBaseWnd::CellRectGet(LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide, RECT& rcWhole, RECT& rcCell,
                                  LONG* pnVisibleColNo, LONG* pnVisibleRowNo) const
{
    ::SetRectEmpty(&rcWhole);
    ::SetRectEmpty(&rcCell);
    if (m_hWnd == nullptr)
        return false;
    RECT rcClient;
    QueryClientRect(rcClient); // the area rectangles are current from here on
    if (pnVisibleColNo != nullptr)
        *pnVisibleColNo = 0;
    if (pnVisibleRowNo != nullptr)
        *pnVisibleRowNo = 0;
    LONG nVisCol = 0, nVisRow = 0;
    RECT rcW = {0, 0, 0, 0}, rcC = {0, 0, 0, 0};
    if (!AxisCellSpan(true, nColNo, nColSide, rcW.left, rcW.right, rcC.left, rcC.right, nVisCol)
        || !AxisCellSpan(false, nRowNo, nRowSide, rcW.top, rcW.bottom, rcC.top, rcC.bottom, nVisRow))
        return false;
    CellRectAdjust(nColNo, nRowNo, nColSide, nRowSide, rcW, rcC);
    SIZE szSpan;
    CellJoinSpanGet(szSpan, nColNo, nRowNo, nColSide, nRowSide);
    if (szSpan.cx != 1 || szSpan.cy != 1)
    {
        // The anchor and its span, then the rectangles widened over the whole join.
        const LONG nAnchorCol = nColNo + std::min<LONG>(szSpan.cx, 0);
        const LONG nAnchorRow = nRowNo + std::min<LONG>(szSpan.cy, 0);
        SIZE szAnchor = szSpan;
        // A cell covered by a join knows just the way back to its anchor, as a negative span: -2
        // in column 4 leads to column 2. The size of the block has to be asked for again at the
        // anchor.
        if (szSpan.cx < 1 || szSpan.cy < 1)
            CellJoinSpanGet(szAnchor, nAnchorCol, nAnchorRow, nColSide, nRowSide);
        auto fnExtent = [&](bool bColumns, LONG n, INT& nBefore, INT& nAfter) -> LONG {
            const INT nSide = bColumns ? nColSide : nRowSide;
            nBefore = nAfter = 0;
            if (nSide != 0)
                return bColumns ? OuterColumnWidthGet(nSide < 0, n, false) : OuterRowHeightGet(nSide < 0, n, true);
            return bColumns ? ColumnExtentGet(n, nBefore, nAfter) : RowExtentGet(n, nBefore, nAfter);
        };
        // Each axis grows from the asked cell back to the anchor and on to the last item of the
        // join. With columns of 50 and a join over 2 to 4, column 3 at 100 to 150 gives 50 to 200.
        // Parts scrolled out of view are included, so the result can reach outside the client.
        for (int a = 0; a < 2; ++a)
        {
            const bool bColumns = a == 0;
            const LONG nNo = bColumns ? nColNo : nRowNo;
            const LONG nAnchor = bColumns ? nAnchorCol : nAnchorRow;
            const LONG nLastOfJoin = nAnchor + std::max<LONG>(bColumns ? szAnchor.cx : szAnchor.cy, 1) - 1;
            LONG& nWFrom = bColumns ? rcW.left : rcW.top;
            LONG& nWTo = bColumns ? rcW.right : rcW.bottom;
            LONG& nCFrom = bColumns ? rcC.left : rcC.top;
            LONG& nCTo = bColumns ? rcC.right : rcC.bottom;
            INT nBefore = 0, nAfter = 0;
            for (LONG k = nNo - 1; k >= nAnchor; --k)
            {
                nWFrom -= fnExtent(bColumns, k, nBefore, nAfter);
                // The last step of each walk decides: the cell rectangle takes its leading extra
                // from the anchor and its trailing extra from the final item of the join.
                nCFrom = nWFrom + nBefore;
            }
            for (LONG k = nNo + 1; k <= nLastOfJoin; ++k)
            {
                nWTo += fnExtent(bColumns, k, nBefore, nAfter);
                nCTo = nWTo - nAfter;
            }
        }
    }
    rcWhole = rcW;
    rcCell = rcC;
    if (pnVisibleColNo != nullptr)
        *pnVisibleColNo = nVisCol;
    if (pnVisibleRowNo != nullptr)
        *pnVisibleRowNo = nVisRow;
    return true;
}

// ---- joins

void CExtGridBaseWnd::CellJoinSpanGet(SIZE& szSpan, LONG, LONG, INT, INT) const
{
    szSpan.cx = szSpan.cy = 1;
}

// Moves the numbers of a covered cell to the anchor of its join. False means that nothing changed,
// either because the cell is not joined or because it is the anchor already.
bool CExtGridBaseWnd::CellJoinAnchorAdjust(LONG& nColNo, LONG& nRowNo, INT nColSide, INT nRowSide) const
{
    SIZE szSpan;
    CellJoinSpanGet(szSpan, nColNo, nRowNo, nColSide, nRowSide);
    if (szSpan.cx == 1 && szSpan.cy == 1)
        return false;
    bool bChanged = false;
    // A header number may arrive as its bitwise complement, which is negative; ~ turns it back, so
    // -1 becomes 0 and -3 becomes 2. The span is added after that, as it applies to the plain
    // number.
    if (nColSide != 0 && nColNo < 0)
    {
        nColNo = ~nColNo;
        bChanged = true;
    }
    if (nRowSide != 0 && nRowNo < 0)
    {
        nRowNo = ~nRowNo;
        bChanged = true;
    }
    if (szSpan.cx < 0)
    {
        nColNo += szSpan.cx;
        bChanged = true;
    }
    if (szSpan.cy < 0)
    {
        nRowNo += szSpan.cy;
        bChanged = true;
    }
    return bChanged;
}

// ---- selection areas

static bool GridBaseAreaCovers(const RECT& rcArea, LONG nColNo, LONG nRowNo)
{
    // Areas keep the order in which they were drawn, so right can be less than left; the ends are
    // put in order before the test. Both ends belong to the area, and a negative column or row
    // number stands for the whole axis.
    const CRect rc = GridCellRangeArray::NormalizeRangeRect(rcArea);
    return (nColNo < 0 || (nColNo >= rc.left && nColNo <= rc.right))
           && (nRowNo < 0 || (nRowNo >= rc.top && nRowNo <= rc.bottom));
}

LONG CExtGridBaseWnd::SelectionCountAt(LONG nColNo, LONG nRowNo) const
{
    LONG nCount = 0;
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        if (GridBaseAreaCovers(m_arrSelection[i], nColNo, nRowNo))
            ++nCount;
    return nCount;
}

// In toggle mode each area flips its cells, so a cell is selected when an odd number of areas
// covers it: two overlapping areas leave their common cells unselected. Otherwise one covering
// area is enough. One negative number asks about a whole row or column; two negative numbers give
// false.
bool CExtGridBaseWnd::IsCellSelected(LONG nColNo, LONG nRowNo) const
{
    if ((nColNo < 0 && nRowNo < 0) || m_arrSelection.IsEmpty())
        return false;
    if (!IsToggleSelection())
        return SelectionCountAt(nColNo, nRowNo) > 0;
    if (nColNo >= 0 && nRowNo >= 0)
        return (SelectionCountAt(nColNo, nRowNo) & 1) != 0;
    // A whole row (or column): some cell of it inside an area covering it is selected.
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        const CRect rc = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[i]);
        if (!GridBaseAreaCovers(rc, nColNo, nRowNo))
            continue;
        const LONG nFrom = nColNo < 0 ? rc.left : rc.top;
        const LONG nTo = nColNo < 0 ? rc.right : rc.bottom;
        // Each call has both numbers set and so ends in the parity test above; the recursion is
        // one level deep.
        for (LONG k = nFrom; k <= nTo; ++k)
            if (IsCellSelected(nColNo < 0 ? k : nColNo, nRowNo < 0 ? k : nRowNo))
                return true;
    }
    return false;
}

bool CExtGridBaseWnd::IsCellSelectedForPaint(LONG nColNo, LONG nRowNo) const
{
    return IsCellSelected(nColNo, nRowNo);
}

INT CExtGridBaseWnd::SelectionAreaCountGet() const { return (INT)m_arrSelection.GetSize(); }

// A negative area number asks for the smallest rectangle around all areas, a number past the end
// gives -1 in all four fields and false. Without bNormalize a single area keeps its direction, so
// left and top are the corner where it was begun.
bool CExtGridBaseWnd::SelectionAreaGet(RECT& rcArea, bool bNormalize, INT nAreaNo) const
{
    const INT nCount = SelectionAreaCountGet();
    if (nCount == 0 || nAreaNo >= nCount)
    {
        ::SetRect(&rcArea, -1, -1, -1, -1);
        return false;
    }
    if (nAreaNo < 0)
    {
        CRect rcAll = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[0]);
        for (INT i = 1; i < nCount; ++i)
        {
            const CRect rc = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[i]);
            rcAll.left = std::min(rcAll.left, rc.left);
            rcAll.top = std::min(rcAll.top, rc.top);
            rcAll.right = std::max(rcAll.right, rc.right);
            rcAll.bottom = std::max(rcAll.bottom, rc.bottom);
        }
        rcArea = rcAll;
        return true;
    }
    CRect rc = m_arrSelection[nAreaNo];
    NormalizeSelectionRect(rc);
    rcArea = bNormalize ? GridCellRangeArray::NormalizeRangeRect(rc) : rc;
    return true;
}

// Keeps the order the selection setters share: check the range, ask OnSelectionChanging, change
// the array, tell OnSelectionChanged, repaint. A refusal comes before anything has changed, so
// false means that the selection is as it was.
bool CExtGridBaseWnd::SelectionAreaRemove(INT nAreaNo, bool bRedraw)
{
    if (nAreaNo < 0 || nAreaNo >= SelectionAreaCountGet() || !OnSelectionChanging())
        return false;
    m_arrSelection.RemoveAt(nAreaNo);
    OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

bool CExtGridBaseWnd::SelectionAreaSet(INT nAreaNo, const RECT& rcArea, bool bRedraw)
{
    if (nAreaNo < 0 || nAreaNo >= SelectionAreaCountGet() || !OnSelectionChanging())
        return false;
    CRect rc = rcArea;
    NormalizeSelectionRect(rc);
    m_arrSelection[nAreaNo] = rc;
    OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

bool CExtGridBaseWnd::SelectionAreaInsert(INT nAreaNo, const RECT& rcArea, bool bRedraw)
{
    // An area that lies wholly before the first column or row holds no cell and is refused. A
    // place outside the list, tested further on, means the end.
    if ((rcArea.left < 0 && rcArea.right < 0) || (rcArea.top < 0 && rcArea.bottom < 0))
        return false;
    if (!OnSelectionChanging())
        return false;
    CRect rc = rcArea;
    NormalizeSelectionRect(rc);
    if (nAreaNo < 0 || nAreaNo > SelectionAreaCountGet())
        nAreaNo = SelectionAreaCountGet();
    m_arrSelection.InsertAt(nAreaNo, rc);
    OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

namespace
{
// One axis of a range widened over the joins at its two corners: the edge the range runs towards
// takes in the rest of a join that starts at its corner, the edge it starts from moves back to
// the start of a join its corner lies in.
void WidenAxisOverJoins(LONG& nFirst, LONG& nSecond, LONG nFirstSpan, LONG nSecondSpan)
{
    // For a range from 2 to 5 whose end starts a join of 3, the result is 2 to 7; drawn the other
    // way, 5 to 2 becomes 7 to 2, so the direction is kept. A start at 4 that lies one item inside
    // a join has the span -1 and moves to 3. Equal ends take the second branch.
    if (nFirst < nSecond)
    {
        if (nSecondSpan > 1)
            nSecond += nSecondSpan - 1;
        if (nFirstSpan < 0)
            nFirst += nFirstSpan;
    }
    else
    {
        if (nFirstSpan > 1)
            nFirst += nFirstSpan - 1;
        if (nSecondSpan < 0)
            nSecond += nSecondSpan;
    }
}
} // namespace

// Widens an area so that it does not cut the joins at its two corners, and says whether it
// changed. A single cell is left as it is, even when it belongs to a join.
bool CExtGridBaseWnd::NormalizeSelectionRect(RECT& rcArea) const
{
    if (rcArea.left == rcArea.right && rcArea.top == rcArea.bottom)
        return false;
    // The joins at the range's first corner (left, top) and second corner (right, bottom); a
    // corner outside the cells (a whole row or column) has none.
    auto spanAt = [this](LONG nColNo, LONG nRowNo) {
        SIZE szSpan = {1, 1};
        if (nColNo >= 0 && nRowNo >= 0)
            CellJoinSpanGet(szSpan, nColNo, nRowNo);
        return szSpan;
    };
    // Both spans are read before either axis is widened, because the widening moves the corners
    // they were read at.
    const SIZE szFirst = spanAt(rcArea.left, rcArea.top), szSecond = spanAt(rcArea.right, rcArea.bottom);
    const RECT rcOld = rcArea;
    WidenAxisOverJoins(rcArea.left, rcArea.right, szFirst.cx, szSecond.cx);
    WidenAxisOverJoins(rcArea.top, rcArea.bottom, szFirst.cy, szSecond.cy);
    return !::EqualRect(&rcOld, &rcArea);
}

bool CExtGridBaseWnd::AddSelectionArea(const RECT& rcArea)
{
    CRect rc = rcArea;
    NormalizeSelectionRect(rc);
    if ((rc.left < 0 && rc.right < 0) || (rc.top < 0 && rc.bottom < 0))
        return false;
    // Once more: a corner moved onto the start of a join takes that join in now.
    NormalizeSelectionRect(rc);
    // Adding an area that is already there moves it to the end of the list. In toggle mode both
    // copies must stay, since the second one cancels the first. The loop runs from the back so
    // that a removal does not shift the entries still to be looked at.
    if (!IsToggleSelection())
        for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
            if (::EqualRect(&m_arrSelection[i], &rc))
                m_arrSelection.RemoveAt(i);
    m_arrSelection.Add(rc);
    return true;
}

// Adds an area, or puts it in the place of the last one when bExtendLast is set, as when a drag
// goes on. Without multiple areas the old ones are removed each time. The stored direction
// matters: right and bottom are the corner the range runs to.
bool CExtGridBaseWnd::SelectionAreaAdd(const RECT& rcArea, bool bReplace, bool bExtendLast, bool bRedraw)
{
    if (!OnSelectionChanging())
        return false;
    if (!IsMultiAreaSelection() || bReplace)
        m_arrSelection.RemoveAll();
    CRect rc = rcArea;
    NormalizeSelectionRect(rc);
    if (bExtendLast && !m_arrSelection.IsEmpty())
        m_arrSelection[m_arrSelection.GetSize() - 1] = rc;
    else
        AddSelectionArea(rc);
    // The focus follows the moving corner. Passing false for the selection keeps FocusSet from
    // starting a new selection here.
    if ((GetScrollItemStyle() & GBS_SELECTION_FOCUS_TO_CORNER) != 0)
        FocusSet(POINT{rc.right, rc.bottom}, bRedraw, bRedraw, false, bRedraw);
    OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

// Turns one cell into the area that the selection style asks for: the cell itself, its whole
// column or its whole row. Without a selection style nothing is selected and the answer is false.
// On a grid without rows or columns the area stays the single cell.
bool CExtGridBaseWnd::SelectCellByKind(POINT ptCell, bool bReplace, bool bExtendLast, bool bRedraw)
{
    const DWORD dwKind = GetScrollItemStyle() & GBS_SELECTION_MASK;
    if (dwKind == 0)
    {
        if (bRedraw && m_hWnd != nullptr)
            Refresh();
        return false;
    }
    CRect rc(ptCell.x, ptCell.y, ptCell.x, ptCell.y);
    if (dwKind == GBS_SELECTION_COLUMNS && RowCountGet() > 0)
    {
        rc.top = 0;
        rc.bottom = RowCountGet() - 1;
    }
    else if (dwKind == GBS_SELECTION_ROWS && ColumnCountGet() > 0)
    {
        rc.left = 0;
        rc.right = ColumnCountGet() - 1;
    }
    return SelectionAreaAdd(rc, bReplace, bExtendLast, bRedraw);
}

// Joins areas that together form one rectangle and drops those that add nothing. It changes the
// array directly, with no call to OnSelectionChanging or OnSelectionChanged and no repaint, so the
// caller has to see to these.
bool CExtGridBaseWnd::SelectionAreasNormalize()
{
    if (m_arrSelection.GetSize() < 2)
        return false;
    const bool bToggle = IsToggleSelection();
    bool bChangedAny = false;
    INT_PTR i = 0;
    while (i < m_arrSelection.GetSize() - 1)
    {
        CRect a = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[i]);
        bool bRestart = false, bIStays = true;
        for (INT_PTR j = i + 1; j < m_arrSelection.GetSize();)
        {
            const CRect b = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[j]);
            if (a == b)
            {
                // Two equal areas: in toggle mode they cancel, otherwise the later goes.
                m_arrSelection.RemoveAt(j);
                bChangedAny = true;
                // In toggle mode two equal areas select nothing, so both go. The index then
                // already stands on the next area and must not move on.
                if (bToggle)
                {
                    m_arrSelection.RemoveAt(i);
                    bIStays = false;
                    break;
                }
                continue;
            }
            bool bMerge = false;
            if (a.left == b.left && a.right == b.right)
            {
                // Areas over rows 2 to 4 and 5 to 7 of the same columns become 2 to 7 in either
                // mode. Overlapping ones may be joined outside toggle mode only: with toggling
                // their common cells are unselected, and one rectangle would select them.
                if (bToggle)
                    bMerge = b.bottom + 1 == a.top || a.bottom + 1 == b.top;
                else
                    bMerge = (b.top < a.top && b.bottom >= a.top - 1 && b.bottom <= a.bottom)
                             || (b.top >= a.top && b.top <= a.bottom + 1);
                if (bMerge)
                {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                }
            }
            else if (a.top == b.top && a.bottom == b.bottom)
            {
                if (bToggle)
                    bMerge = b.right + 1 == a.left || a.right + 1 == b.left;
                else
                    bMerge = (b.left < a.left && b.right >= a.left - 1 && b.right <= a.right)
                             || (b.left >= a.left && b.left <= a.right + 1);
                if (bMerge)
                {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                }
            }
            if (!bMerge && !bToggle && b.left >= a.left && b.right <= a.right && b.top >= a.top
                && b.bottom <= a.bottom)
                bMerge = true; // lies inside
            if (bMerge)
            {
                m_arrSelection.RemoveAt(j);
                m_arrSelection[i] = a;
                bChangedAny = bRestart = true;
                break;
            }
            ++j;
        }
        // A grown area may now fit one that was passed earlier, so the search begins again. It
        // comes to an end because each restart has removed an area.
        if (bRestart)
            i = 0;
        else if (bIStays)
            ++i;
    }
    return bChangedAny;
}

// Removes all areas and, if asked, selects the focused cell again. That path goes through
// SelectionAreaAdd, which sends its own notice of the change, so the direct call stands in the
// other branch.
bool CExtGridBaseWnd::SelectionClear(bool bReselectFocus, bool bRedraw)
{
    if (!OnSelectionChanging())
        return false;
    m_arrSelection.RemoveAll();
    if (bReselectFocus && m_ptFocus.x >= 0 && m_ptFocus.y >= 0)
        SelectCellByKind(m_ptFocus, true, false, false);
    else
        OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

// Builds the selected cells as plain ranges for use outside the grid, with overlaps worked out: in
// toggle mode an area flips what is there, otherwise it is added. For joins, the first cell of
// each area decides.
void CExtGridBaseWnd::SelectionRangesBuild(GridCellRangeArray& arrRanges) const
{
    arrRanges.RemoveAll();
    const bool bToggle = IsToggleSelection();
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        CRect rc = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[i]);
        SIZE szSpan;
        CellJoinSpanGet(szSpan, rc.left, rc.top);
        if (szSpan.cx < 1 || szSpan.cy < 1)
        {
            // The area starts on a cell a merged block covers: it takes the whole block in,
            // so that what is copied or dragged is the block and the rest of the area, never
            // nothing. The block's main cell lies the (negative) span parts away.
            const LONG nMainCol = rc.left + std::min<LONG>(szSpan.cx, 0);
            const LONG nMainRow = rc.top + std::min<LONG>(szSpan.cy, 0);
            SIZE szMain{1, 1};
            if (nMainCol >= 0 && nMainRow >= 0)
                CellJoinSpanGet(szMain, nMainCol, nMainRow);
            // An area in column 3 of a block over columns 2 to 4 has the span -1; the main cell is
            // column 2 with a span of 3, and the area becomes 2 to 4. If the cell reached is not
            // the main cell of a block, the area is left alone.
            if (szMain.cx >= 1 && szMain.cy >= 1)
            {
                // Spans are clamped to the grid: a stored span may claim far more.
                const LONGLONG nLastCol = std::min<LONGLONG>(
                    LONGLONG(nMainCol) + szMain.cx - 1, LONGLONG(std::max<LONG>(ColumnCountGet(), 1)) - 1);
                const LONGLONG nLastRow = std::min<LONGLONG>(
                    LONGLONG(nMainRow) + szMain.cy - 1, LONGLONG(std::max<LONG>(RowCountGet(), 1)) - 1);
                rc.left = std::min(rc.left, nMainCol);
                rc.top = std::min(rc.top, nMainRow);
                rc.right = std::max<LONG>(rc.right, LONG(nLastCol));
                rc.bottom = std::max<LONG>(rc.bottom, LONG(nLastRow));
            }
        }
        else if (szSpan.cx > 1 || szSpan.cy > 1)
        {
            // The area is made at least as large as the block it starts with. Width() is one less
            // than the number of columns, since both ends count: an area over 2 to 3 with a span
            // of 4 gives 2 + max(4, 2) - 1 = 5.
            rc.right = rc.left + std::max<LONG>(szSpan.cx, rc.Width() + 1) - 1;
            rc.bottom = rc.top + std::max<LONG>(szSpan.cy, rc.Height() + 1) - 1;
        }
        if (bToggle)
            arrRanges.XorRect(rc);
        else
            arrRanges.AddRect(rc);
    }
}

// Takes the areas over as they are, without widening them over joins or dropping equal ones,
// unlike SelectionAreaAdd.
bool CExtGridBaseWnd::SelectionAreasAssign(const GridCellRangeArray& arrAreas, bool bRedraw)
{
    if (!OnSelectionChanging())
        return false;
    m_arrSelection.RemoveAll();
    for (INT_PTR i = 0; i < arrAreas.GetSize(); ++i)
        m_arrSelection.Add(arrAreas[i]);
    OnSelectionChanged();
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return true;
}

// Finds the next selected cell along one column or row, not counting the start, and -1 when there
// is none. A negative start means before the first, or after the last when going back. With rows 2
// and 3 selected, going forward from -1 gives 2, then 3, then -1.
LONG CExtGridBaseWnd::SelectedCellStep(bool bByRows, bool bForward, LONG nColNo, LONG nRowNo) const
{
    // bByRows: along the column nColNo through its rows, from nRowNo.
    const LONG nFixed = bByRows ? nColNo : nRowNo;
    const LONG nFixedCount = bByRows ? ColumnCountGet() : RowCountGet();
    const LONG nCount = bByRows ? RowCountGet() : ColumnCountGet();
    if (nFixed < 0 || nFixed >= nFixedCount || nCount <= 0)
        return -1;
    LONG nFrom = bByRows ? nRowNo : nColNo;
    if (nFrom >= nCount)
        return -1;
    LONG n = nFrom < 0 ? (bForward ? 0 : nCount - 1) : (bForward ? nFrom + 1 : nFrom - 1);
    for (; n >= 0 && n < nCount; n += bForward ? 1 : -1)
        if (IsCellSelected(bByRows ? nFixed : n, bByRows ? n : nFixed))
            return n;
    return -1;
}

// Cuts areas into single columns, then single rows; with both set, an area of 2 by 2 ends as four
// cells. The selection hooks are not called.
void CExtGridBaseWnd::SelectionAreasSplit(bool bByColumns, bool bByRows)
{
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        const bool bColumns = nPass == 0;
        if (bColumns ? !bByColumns : !bByRows)
            continue;
        for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
        {
            const CRect rc = GridCellRangeArray::NormalizeRangeRect(m_arrSelection[i]);
            const LONG nFrom = bColumns ? rc.left : rc.top, nTo = bColumns ? rc.right : rc.bottom;
            if (nTo <= nFrom)
                continue;
            // Pieces are inserted from the last to the first right after the area, which itself
            // becomes the first piece, so columns 2 to 4 end in the order 2, 3, 4. The outer loop
            // runs from the back and so does not meet the new pieces.
            for (LONG k = nTo; k >= nFrom; --k)
            {
                CRect piece = rc;
                (bColumns ? piece.left : piece.top) = k;
                (bColumns ? piece.right : piece.bottom) = k;
                if (k == nFrom)
                    m_arrSelection[i] = piece;
                else
                    m_arrSelection.InsertAt(i + 1, piece);
            }
        }
    }
}

// ---- transient states

namespace
{
// A hover record that names a cell: an inner cell, or a header that is not a corner.
bool GridHoverIsCell(const CExtGridHitTestRecord& ht)
{
    bool bRowHeader = false;
    return ht.IsInnerCell() || ht.OuterSideKind(bRowHeader);
}
} // namespace

// Forgets the hovered cell, its tips and its pending timers. Releasing the capture sends
// WM_CAPTURECHANGED, and WindowProc answers that with a cancel while m_nMouseState is not 0, so a
// call with true can also end a resize or drag.
void CExtGridBaseWnd::HoverCancel(bool bReleaseCapture)
{
    if (m_hWnd != nullptr)
        for (const UINT nTimer : {m_nTimerHoverRetry, m_nTimerTipDelay, m_nTimerExpandWatch})
            ::KillTimer(m_hWnd, nTimer);
    TipsHideAll();
    if (GridHoverIsCell(m_htHover))
    {
        // A copy is needed because the record is emptied before the notice goes out: a handler
        // that looks at m_htHover already sees that no cell is hovered.
        const CExtGridHitTestRecord htOld = m_htHover;
        m_htHover.Empty();
        OnHoverChanged(htOld, m_htHover, false, true);
        if (m_hWnd != nullptr && htOld.HasCellRect())
            HoverCellInvalidate(htOld);
        CellCursorSet(m_htHover);
    }
    m_htHover.Empty();
    if (bReleaseCapture && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Finds the cell under the pointer and brings tips, highlight and cursor in line with it. Without
// a point it asks for the cursor position, as the retry timer does. When it drops the hover or
// leaves it alone for another window, it returns whether there was one before.
bool CExtGridBaseWnd::HoverUpdate(const POINT* pptClient)
{
    const bool bWasCell = !m_htHover.IsEmpty();
    if (IsHoverSuppressed() || m_hWnd == nullptr)
        return false;
    if (IsPopupMenuActive())
    {
        // A menu has the input: try again once it has closed.
        ::SetTimer(m_hWnd, m_nTimerHoverRetry, 10, nullptr);
        return false;
    }
    // No hover is shown while another window's chain is active.
    if (!IsSameActiveWindowChain(m_hWnd, ::GetActiveWindow(), true, true, false))
    {
        HoverCancel(true);
        return bWasCell;
    }
    POINT pt;
    if (pptClient != nullptr)
        pt = *pptClient;
    else
    {
        if (!::GetCursorPos(&pt))
            return false;
        ::ScreenToClient(m_hWnd, &pt);
    }
    POINT ptScreen = pt;
    ::ClientToScreen(m_hWnd, &ptScreen);
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    CExtPopupMenuTipWnd* pShared = TipWndGet();
    const HWND hShared = pShared != nullptr ? pShared->GetSafeHwnd() : nullptr;
    const CExtContentExpandWnd* pExpand = GetContentExpandWnd();
    // The shared tip can lie over the very cell it describes. Treating that as leaving the cell
    // would hide the tip, bring the cell back under the pointer and show the tip again.
    if (hUnder != nullptr && hUnder == hShared)
        return bWasCell;
    // The grid's own tool tip and expansion window count as the grid. Over other windows, which
    // the grid still hears about through the mouse capture, the hover ends.
    if (hUnder != m_hWnd && (hUnder == nullptr || (hUnder != m_wndToolTip.GetSafeHwnd()
                                                     && (pExpand == nullptr || hUnder != pExpand->GetSafeHwnd()))))
    {
        HoverCancel(true);
        return bWasCell;
    }
    const DWORD dwEx = GetScrollItemStyleEx();
    // Bits 0 and 1 ask for the highlight of inner cells and headers, bits 16 to 25 for tips and
    // expansion. With none of them set there is nothing to follow, and the cursor is not touched
    // either.
    if ((dwEx & 0x3FF0003) == 0)
        return false;
    CExtGridHitTestRecord ht(pt);
    HitTest(ht, false, true, false);
    if (ht.IsEmpty() && m_htHover.IsEmpty())
        return false;
    // Tips and expansion of the cell come under the pointer.
    if ((dwEx & 0x3FF0000) != 0)
    {
        if (GridHoverIsCell(ht) && m_nMouseState == 0)
        {
            // Tips start again only when the pointer has reached another cell; moves within a cell
            // leave them as they are.
            if (!ht.Compare(m_htHover))
            {
                // The delayed-expansion and the immediate-tip bit of the area, and its bit
                // among the notified areas; corners have none.
                DWORD dwDelayed = 0, dwAtOnce = 0, dwNotify = 0;
                const DWORD f = ht.m_dwAreaFlags;
                if ((f & CExtGridHitTestRecord::INNER) != 0)
                    dwDelayed = 1u << 25, dwAtOnce = 1u << 24, dwNotify = 0x08;
                else if ((f & CExtGridHitTestRecord::OUTER_LEFT) != 0)
                    dwDelayed = 1u << 20, dwAtOnce = 1u << 16, dwNotify = 0x10;
                else if ((f & CExtGridHitTestRecord::OUTER_RIGHT) != 0)
                    dwDelayed = 1u << 21, dwAtOnce = 1u << 17, dwNotify = 0x20;
                else if ((f & CExtGridHitTestRecord::OUTER_TOP) != 0)
                    dwDelayed = 1u << 22, dwAtOnce = 1u << 18, dwNotify = 0x40;
                else if ((f & CExtGridHitTestRecord::OUTER_BOTTOM) != 0)
                    dwDelayed = 1u << 23, dwAtOnce = 1u << 19, dwNotify = 0x80;
                // The delayed form wins when a style has both bits of an area. For the left header
                // these are bit 20 for delayed and bit 16 for at once.
                if ((dwEx & dwDelayed) != 0)
                {
                    if (pShared != nullptr && hShared != nullptr && ::IsWindowVisible(hShared))
                        pShared->Hide();
                    // A cell that is already waiting keeps its running timer; otherwise each new
                    // message would push the 200 milliseconds further away.
                    if (!ht.Compare(m_htTipPending))
                    {
                        m_htTipPending = ht;
                        ExpandDelayStart(ht, 200);
                    }
                }
                else if ((dwEx & dwAtOnce) != 0)
                {
                    ContentExpandHide();
                    m_htTipPending.Empty();
                    HoverTipShow(ht);
                }
                if ((HoverNotifyAreasGet() & dwNotify) != 0)
                    OnHoverNotify(ht);
            }
        }
        else
        {
            if (pShared != nullptr && hShared != nullptr && ::IsWindowVisible(hShared))
                pShared->Hide();
            ContentExpandHide();
            OwnTipWndHide();
            m_htTipPending.Empty();
        }
    }
    // The highlight.
    if ((dwEx & 0x3) != 0)
    {
        if (ht.Compare(m_htHover, true))
            OnHoverChanged(m_htHover, ht, false, false);
        else
        {
            if (GridHoverIsCell(m_htHover))
            {
                // Leaving the old cell hides its tips; an expansion pending for the new cell
                // (just asked for above) stays pending.
                const CExtGridHitTestRecord htPending = m_htTipPending;
                OnHoverChanged(m_htHover, ht, false, true);
                // OnHoverChanged has hidden the tips and with them emptied m_htTipPending. The
                // timer is still running, so putting the record back is enough for OnGridTimer to
                // find the cell it waits for.
                if (!htPending.IsEmpty() && htPending.Compare(ht))
                    m_htTipPending = htPending;
            }
            bool bRowHeader = false;
            if ((ht.IsInnerCell() && (dwEx & 0x1) != 0) || (ht.OuterSideKind(bRowHeader) && (dwEx & 0x2) != 0))
                OnHoverChanged(m_htHover, ht, true, false);
        }
    }
    // Stored after the notices, so that a handler finds the old cell in m_htHover until all of
    // them are done.
    m_htHover = ht;
    // The cursor follows the point with the edges given to the cell a resize would act on.
    CExtGridHitTestRecord htCursor(pt);
    HitTest(htCursor, true);
    CellCursorSet(htCursor);
    return true;
}

// Repaints the cell left and the cell entered. The mouse is captured while a cell is highlighted,
// so that the grid also hears of the pointer leaving its window; HoverUpdate then finds another
// window under it and takes the highlight away.
void CExtGridBaseWnd::OnHoverChanged(const CExtGridHitTestRecord& htOld, const CExtGridHitTestRecord& htNew, bool,
                                     bool bLeave)
{
    if (bLeave)
        TipsHideAll();
    if ((GetScrollItemStyleEx() & 0x3) == 0 || htOld.Compare(htNew) || m_hWnd == nullptr)
        return;
    if (GridHoverIsCell(htOld) && htOld.HasCellRect())
    {
        HoverCellInvalidate(htOld);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (GridHoverIsCell(htNew) && htNew.HasCellRect())
    {
        HoverCellInvalidate(htNew);
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
    }
}

// ---- cursors

bool CExtGridBaseWnd::ColumnExtentRangeGet(LONG, INT& nMin, INT& nMax) const
{
    // An override narrows the range, or returns false for a column that may not be resized;
    // CellCursorSet then shows no resize cursor on its edge.
    nMin = 0;
    nMax = 32767;
    return true;
}

bool CExtGridBaseWnd::RowExtentRangeGet(LONG, INT& nMin, INT& nMax) const
{
    nMin = 0;
    nMax = 32767;
    return true;
}

// Picks the cursor for the record, in order of rank: a resize being tracked, an edge that can be
// resized, a part of the cell, a cell button, the inside of a cell, a header. The default cursor
// and then the system arrow stand in for a missing one.
bool CExtGridBaseWnd::CellCursorSet(const CExtGridHitTestRecord& ht)
{
    // The resize cursor of an axis: the open form for an extent of nothing, the system's
    // sizing arrows when the window has no such cursor.
    auto resizeCursor = [this](bool bColumns, bool bZero) -> HCURSOR {
        HCURSOR hCursor = bColumns ? (bZero ? m_hCursorResizeHZero : m_hCursorResizeH)
                                   : (bZero ? m_hCursorResizeVZero : m_hCursorResizeV);
        const bool bBoth = bColumns ? (m_hCursorResizeHZero != nullptr && m_hCursorResizeH != nullptr)
                                    : (m_hCursorResizeVZero != nullptr && m_hCursorResizeV != nullptr);
        // The two forms are used only when both were loaded, so that a resize does not change from
        // a toolkit cursor to a system one as the extent reaches 0.
        if (!bBoth || hCursor == nullptr)
            hCursor = ::LoadCursor(nullptr, bColumns ? IDC_SIZEWE : IDC_SIZENS);
        return hCursor;
    };
    // State 8 is the resize of a column and 9 that of a row. The cursor then follows the extent
    // being set, not the cell under the pointer; in other tracking states it is left as it is.
    if (m_nMouseState == 8 || m_nMouseState == 9)
    {
        ::SetCursor(resizeCursor(m_nMouseState == 8, m_nResizeExtent < 1));
        return true;
    }
    if (m_nMouseState != 0)
        return true;
    const DWORD dwStyle = GetScrollItemStyle();
    const DWORD f = ht.m_dwAreaFlags;
    const bool bRowSide = (f & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) != 0;
    const bool bColumnSide = (f & (CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM)) != 0;
    const bool bCorner = bRowSide && bColumnSide;
    const bool bInner = (f & CExtGridHitTestRecord::INNER) != 0;
    const bool bOuter = (f & CExtGridHitTestRecord::OUTER) != 0;
    const bool bEdgeV = (f & (CExtGridHitTestRecord::EDGE_TOP | CExtGridHitTestRecord::EDGE_BOTTOM)) != 0;
    const bool bEdgeH = (f & (CExtGridHitTestRecord::EDGE_LEFT | CExtGridHitTestRecord::EDGE_RIGHT)) != 0;
    const bool bNoWidth = ht.m_rcCell.right <= ht.m_rcCell.left;
    const bool bNoHeight = ht.m_rcCell.bottom <= ht.m_rcCell.top;
    HCURSOR hCursor = nullptr;
    bool bChosen = false;
    // 0x740000 joins the four resize styles tested below: 0x400000 and 0x200000 for rows and
    // columns at inner cells, 0x100000 for rows at side headers, 0x40000 for columns at top and
    // bottom headers. The two side bits together mark a corner, which has no edge to resize.
    if ((dwStyle & 0x740000) != 0 && ht.m_nRowNo >= 0 && ht.m_nColNo >= 0 && (bEdgeV || bEdgeH) && !bCorner)
    {
        INT nMin = 0, nMax = 0;
        if (bInner)
        {
            // Where a row edge and a column edge meet, the row is tried first and the column if
            // the row cannot be resized.
            if (bEdgeV && (dwStyle & 0x400000) != 0 && RowExtentRangeGet(ht.m_nRowNo, nMin, nMax))
                hCursor = resizeCursor(false, bNoHeight), bChosen = true;
            else if (bEdgeH && (dwStyle & 0x200000) != 0 && ColumnExtentRangeGet(ht.m_nColNo, nMin, nMax))
                hCursor = resizeCursor(true, bNoWidth), bChosen = true;
        }
        else if (bOuter)
        {
            if (bRowSide && bEdgeV && (dwStyle & 0x100000) != 0 && RowExtentRangeGet(ht.m_nRowNo, nMin, nMax))
                hCursor = resizeCursor(false, bNoHeight), bChosen = true;
            else if (bColumnSide && bEdgeH && (dwStyle & 0x40000) != 0
                     && ColumnExtentRangeGet(ht.m_nColNo, nMin, nMax))
                hCursor = resizeCursor(true, bNoWidth), bChosen = true;
        }
    }
    if (!bChosen)
    {
        if ((f & 0x100000) != 0)
            hCursor = m_hCursorPart100000;
        else if ((f & 0x80000) != 0)
            hCursor = m_hCursorPart80000;
        else if ((f & 0x8000) != 0)
            hCursor = m_hCursorPart8000;
        else if ((f & 0x10000) != 0 && ht.m_nButtonType >= 0 && ht.m_nButtonType <= 3)
        {
            HCURSOR* const arrButtons[4] = {&m_hCursorButton0, &m_hCursorButton1, &m_hCursorButton2,
                                            &m_hCursorButton3};
            hCursor = *arrButtons[ht.m_nButtonType];
        }
        else if ((f & 0x4000) != 0)
            hCursor = m_hCursorPart4000;
        else if (bInner && (ht.m_nRowNo >= 0 || ht.m_nColNo >= 0))
            hCursor = m_hCursorInnerCell;
        else if (bOuter && !bCorner && (dwStyle & 0x30000) != 0 && (ht.m_nRowNo >= 0 || ht.m_nColNo >= 0))
        {
            // The arrows over headers come from the toolkit's resources when first needed.
            HCURSOR* pCursor = nullptr;
            UINT nID = 0;
            if (bColumnSide && ht.m_nColNo >= 0 && (dwStyle & 0x20000) != 0)
            {
                const bool bTop = (f & CExtGridHitTestRecord::OUTER_TOP) != 0;
                pCursor = bTop ? &m_hCursorOuterTop : &m_hCursorOuterBottom;
                nID = bTop ? 30275 : 30276;
            }
            else if (bRowSide && ht.m_nRowNo >= 0 && (dwStyle & 0x10000) != 0)
            {
                const bool bLeft = (f & CExtGridHitTestRecord::OUTER_LEFT) != 0;
                pCursor = bLeft ? &m_hCursorOuterLeft : &m_hCursorOuterRight;
                nID = bLeft ? 30278 : 30277;
            }
            if (pCursor != nullptr)
            {
                // Kept in the member, so it is loaded once and the destructor frees it. If the
                // resource is missing, the default cursor serves and the next call tries again.
                if (*pCursor == nullptr)
                    *pCursor = GridBaseLoadToolkitCursor(nID);
                hCursor = *pCursor;
            }
        }
    }
    if (hCursor == nullptr)
        hCursor = m_hCursorDefault;
    if (hCursor == nullptr)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hCursor);
    return true;
}

void CExtGridBaseWnd::CursorSetAtPoint(POINT ptClient)
{
    CExtGridHitTestRecord ht(ptClient);
    HitTest(ht, true);
    CellCursorSet(ht);
}

// Ends whatever goes on: the in-place editor, a resize or drag, the hover and its tips. Bit 0x01
// is up all the while, because releasing the capture can send WM_CANCELMODE again from WindowProc,
// which ignores it as long as the bit is set.
void CExtGridBaseWnd::OnGridCancelMode()
{
    m_nGridFlags |= 0x01;
    if (m_hWndInplaceEditor != nullptr && ::IsWindow(m_hWndInplaceEditor))
    {
        // The capture goes before its window does, so that the editor is not destroyed while it
        // still holds the mouse.
        if (::GetCapture() == m_hWndInplaceEditor)
            ::ReleaseCapture();
        ::DestroyWindow(m_hWndInplaceEditor);
    }
    m_hWndInplaceEditor = nullptr;
    TipsHideAll();
    // Called while the state and the extents are still there, since they are cleared just below.
    if (m_nMouseState == 8 || m_nMouseState == 9)
        ResizeTrackStep(true);
    if (m_nMouseState != 0)
    {
        m_nMouseState = 0;
        m_ptPressStart = POINT{-32767, -32767};
        m_nResizeMin = m_nResizeMax = m_nResizeExtent = 0;
        m_htResize.Empty();
    }
    HoverCancel(true);
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nGridFlags &= (BYTE)~0x01;
}

// A newly attached window starts with empty counts, or with -1 on an axis in mode 3. Columns and
// rows set before the window exists are therefore lost and have to be set after it is made.
void CExtGridBaseWnd::PreSubclassWindow()
{
    ::SetRectEmpty(&m_rcLayoutClient);
    m_ptPressStart = POINT{-32767, -32767};
    CExtScrollItemWnd::PreSubclassWindow();
    ColumnCountSet(GetScrollMode(true) == 3 ? -1 : 0, false);
    RowCountSet(GetScrollMode(false) == 3 ? -1 : 0, false);
}

// The base class comes last, so that no member is touched after it: in this family of classes that
// call may be the one in which an object deletes itself.
void CExtGridBaseWnd::PostNcDestroy()
{
    m_ptPressStart = POINT{-32767, -32767};
    ContentExpandHide();
    m_htTipPending.Empty();
    OwnTipWndHide();
    CExtScrollItemWnd::PostNcDestroy();
}

// The mask 0x2F00000 holds the delayed bits that HoverUpdate tests, 20 to 23 for the headers and
// 25 for inner cells. Null tells callers that this grid uses a plain tool tip instead.
CExtContentExpandWnd* CExtGridBaseWnd::GetContentExpandWnd() const
{
    if ((GetScrollItemStyleEx() & 0x2F00000) == 0)
        return nullptr;
    return const_cast<CExtContentExpandWnd*>(&m_wndContentExpand);
}

bool CExtGridBaseWnd::ContentExpandHide()
{
    // The member is hidden even when the style no longer asks for it.
    if (m_wndContentExpand.GetSafeHwnd() == nullptr)
        return false;
    m_wndContentExpand.Deactivate();
    return true;
}

// Hides every kind of tip and forgets the pending cell, but stops no timer; HoverCancel does that.
void CExtGridBaseWnd::TipsHideAll()
{
    if (CExtPopupMenuTipWnd* pShared = TipWndGet())
        if (pShared->GetSafeHwnd() != nullptr && ::IsWindowVisible(pShared->GetSafeHwnd()))
            pShared->Hide();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DelTool(this);
    CWnd::CancelToolTips(FALSE);
    ContentExpandHide();
    m_htTipPending.Empty();
    OwnTipWndHide();
}

// Returns true when the timer is one of the grid's own, so that WindowProc does not pass it on.
// Windows timers repeat, so the delay and retry timers are killed as soon as they fire.
bool CExtGridBaseWnd::OnGridTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerTipDelay)
    {
        ::KillTimer(m_hWnd, m_nTimerTipDelay);
        ::KillTimer(m_hWnd, m_nTimerExpandWatch);
        // The pending expansion shows when the pointer still rests on its cell, no key or
        // button that would start something else is down and no menu has the input.
        const bool bKeys = ((::GetAsyncKeyState(VK_MENU) | ::GetAsyncKeyState(VK_CONTROL)
                             | ::GetAsyncKeyState(VK_SHIFT) | ::GetAsyncKeyState(VK_LBUTTON)
                             | ::GetAsyncKeyState(VK_MBUTTON))
                            & 0x8000)
                           != 0;
        POINT pt;
        if ((GetScrollItemStyleEx() & 0x3FF0000) != 0 && m_nMouseState == 0 && !bKeys && !IsPopupMenuActive()
            && IsSameActiveWindowChain(m_hWnd, ::GetActiveWindow(), true, true, false) && ::GetCursorPos(&pt))
        {
            ::ScreenToClient(m_hWnd, &pt);
            CExtGridHitTestRecord ht(pt);
            HitTest(ht);
            // The pointer may have moved on without a message during the delay, so the cell under
            // it is looked up again and must be the one that was waiting.
            if (!ht.IsEmpty() && ht.Compare(m_htTipPending))
            {
                // A delay of 0 asks for the expansion now, not for another timer.
                ExpandDelayStart(ht, 0);
                if (GetContentExpandWnd() != nullptr)
                    ::SetTimer(m_hWnd, m_nTimerExpandWatch, 20, nullptr);
                return true;
            }
        }
        if (m_nMouseState == 0)
        {
            TipsHideAll();
            HoverCancel(true);
        }
        return true;
    }
    if (nIDEvent == m_nTimerExpandWatch)
    {
        POINT pt;
        // The pop-up covers the cell, so the grid may get no message when the pointer leaves it.
        // This timer looks every 20 milliseconds and hides the pop-up once another window lies
        // under the pointer.
        if (m_wndContentExpand.GetSafeHwnd() != nullptr && ::GetCursorPos(&pt)
            && ::WindowFromPoint(pt) == m_wndContentExpand.GetSafeHwnd())
            return true;
        ::KillTimer(m_hWnd, m_nTimerExpandWatch);
        ContentExpandHide();
        m_htTipPending.Empty();
        OwnTipWndHide();
        return true;
    }
    if (nIDEvent == m_nTimerHoverRetry)
    {
        ::KillTimer(m_hWnd, m_nTimerHoverRetry);
        HoverUpdate(nullptr);
        return true;
    }
    // The button repeat belongs to the cell button being tracked, not to the window.
    return nIDEvent == m_nTimerButtonRepeat;
}

// The key and mouse handlers come first, and a message that one of them handles goes no further.
// In most of the cases below the base class runs first and the grid then reacts to the new state;
// m_hWnd is tested again because the window may be gone by then.
LRESULT CExtGridBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    const LRESULT lKeysResult = KeysWindowProc(message, wParam, lParam, bHandled);
    if (bHandled)
        return lKeysResult;
    const LRESULT lMouseResult = MouseWindowProc(message, wParam, lParam, bHandled);
    if (bHandled)
        return lMouseResult;
    // The number is held in a variable, so it cannot be a case label. The test against 0 keeps
    // WM_NULL from being taken for it if the number was not set. The answer 1 tells the pop-up
    // that the item was painted.
    if (message == CExtContentExpandWnd::g_nMsgPaintItemContent && message != 0)
        return wParam != 0
                   && OnPaintExpandedContent(*reinterpret_cast<CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA*>(wParam))
                   ? 1
                   : 0;
    switch (message)
    {
    case WM_TIMER:
        if (OnGridTimer((UINT_PTR)wParam))
            return 0;
        break;
    case WM_CANCELMODE:
        // Skipped while OnGridCancelMode is at work, which may itself have caused this message.
        if ((m_nGridFlags & 0x01) == 0)
            OnGridCancelMode();
        break;
    case WM_MOUSEMOVE:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // Idle: what lies under the pointer now (hover, tips, cursor).
        if (m_nMouseState == 0 && m_hWnd != nullptr)
        {
            // The casts to short keep the sign: with the mouse captured, a pointer left of or
            // above the client gives negative coordinates.
            const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            HoverUpdate(&pt);
        }
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // A resize or drag cannot go on once another window has taken the mouse, as its button
        // release would not be seen here.
        if (m_nMouseState != 0 && m_hWnd != nullptr && ::GetCapture() != m_hWnd)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_MOUSEACTIVATE:
        // The click-focus mode is the answer: 1 activate, 2 activate and eat, 3 and 4 do not.
        return m_nClickFocusMode;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd == nullptr)
            return lResult;
        ::SetRectEmpty(&m_rcLayoutClient);
        // A hidden grid tracks nothing: a resize or drag ends with it.
        if (!::IsWindowVisible(m_hWnd))
            SendMessage(WM_CANCELMODE);
        KeepFocusInCachedRange(true);
        return lResult;
    }
    case WM_SHOWWINDOW:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        if (wParam == 0 && m_hWnd != nullptr)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        if (wParam == 0 && m_hWnd != nullptr)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_NOTIFY:
    {
        // The own tool tip shows above everything without being moved or sized.
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr != nullptr && pHdr->code == TTN_SHOW && GetContentExpandWnd() == nullptr
            && m_wndToolTip.GetSafeHwnd() != nullptr && pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd())
            ::SetWindowPos(pHdr->hwndFrom, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
        break;
    }
    default:
        break;
    }
    return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
}

// ---- tips

CExtPopupMenuTipWnd* CExtGridBaseWnd::TipWndGet()
{
    // A shared style of 0 means that the grid does without the common tip window. Callers must
    // test for null, and also for a tip that has no window yet.
    return m_nTipStyleShared != 0 ? &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd() : nullptr;
}

void CExtGridBaseWnd::TipWndShow(CExtPopupMenuTipWnd& wndTip, const RECT& rcScreen)
{
    // The style is set before each showing, because other windows can use the shared tip with a
    // style of their own in between.
    wndTip.SetTipKind(&wndTip == &m_wndTip ? m_nTipStyleOwn : m_nTipStyleShared);
    wndTip.Show(this, rcScreen);
}

void CExtGridBaseWnd::OwnTipWndHide()
{
    if (m_wndTip.GetSafeHwnd() != nullptr)
        m_wndTip.Hide();
}

bool CExtGridBaseWnd::HoverTipShow(const CExtGridHitTestRecord&) { return false; }

// With a delay it starts the timer that brings OnGridTimer back to the cell. A delay of 0 is the
// call to show the content, which this base version does not do; a derived grid overrides it for
// that.
bool CExtGridBaseWnd::ExpandDelayStart(const CExtGridHitTestRecord&, UINT nDelay)
{
    if (nDelay == 0 || m_hWnd == nullptr)
        return false;
    return ::SetTimer(m_hWnd, m_nTimerTipDelay, nDelay, nullptr) != 0;
}

// The base grid paints nothing and says so; WindowProc then answers the pop-up's request with 0.
bool CExtGridBaseWnd::OnPaintExpandedContent(CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA&) { return false; }
