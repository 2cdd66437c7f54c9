// CExtGridWnd: the provider binding, the counts kept in step with the provider, extents from
// header cells, filling the width or height, and the unbounded axes the provider serves.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "ExtGridDataProviderMemory.h"

#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Keeps a grid window in step with the data provider that holds its cells. GetCell, the outer
// count setters and the insert and remove paths translate grid positions into one provider
// numbering, in which the outer series come before the data series. A change to the series goes to
// the provider first and reaches the base window only when the provider accepted it. Layout reads
// extents from header cells through ExtentCellGet, and filling an axis writes new extents back
// into those cells. In scroll mode 3 the provider also decides where an axis starts and ends.
IMPLEMENT_DYNCREATE(CExtGridWnd, CExtGridBaseWnd)

static HCURSOR GridWndLoadToolkitCursor(UINT nID)
{
    // Finds the module that holds the cursor before loading from it. The lookup uses the group
    // type because a cursor is loaded by the id of its group; null when no module has it.
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
    if (hInst == nullptr)
        return nullptr;
    // Loaded without LR_SHARED, so the caller owns the handle and must destroy it.
    return static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

CExtGridWnd::CExtGridWnd()
    : m_objDropSource(this), m_objDropTarget(this), m_pDataProvider(nullptr), m_dwGridStyle(0x281E0090),
      m_dwGridStyleEx(0), m_dwGridStyleDnD(0), m_strClipboardFormatName("Zidi-ZAZ-CExtGridWnd-clipboard-format")
{
    // Both cursors are the window's own, so both are destroyed with it.
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    // The system arrow is a shared cursor that must not be destroyed; the copy is what lets the
    // destructor treat both handles alike.
    m_hCursorDragDefault = hArrow != nullptr ? (HCURSOR)::CopyIcon((HICON)hArrow) : nullptr;
    m_hCursorDragRemove = GridWndLoadToolkitCursor(30290);
}

CExtGridWnd::~CExtGridWnd()
{
    for (HCURSOR* p : {&m_hCursorDragDefault, &m_hCursorDragRemove})
    {
        if (*p != nullptr)
            ::DestroyCursor(*p);
        *p = nullptr;
    }
    // The registration is given up while the window object and its provider still exist, since
    // OLE's calls arriving through the target are handed on to this window.
    m_objDropTarget.Revoke();
    if (m_hGlobalInternal != nullptr)
        ::GlobalFree(m_hGlobalInternal);
    m_hGlobalInternal = nullptr;
    // The window owns its provider, whether GetDataProvider made it or not.
    delete m_pDataProvider;
    m_pDataProvider = nullptr;
}

// ---- style words

DWORD CExtGridWnd::GridStyleModify(DWORD& dwWord, DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const bool bWindow = m_hWnd != nullptr && ::IsWindow(m_hWnd);
    // Modes in progress, such as a mouse capture, are cancelled while the old style word still
    // applies. SendMessage returns only after that has been handled.
    if (bRedraw && bWindow)
        SendMessage(WM_CANCELMODE);
    const DWORD dwOld = dwWord;
    // Removal comes before adding, so a bit named in both ends up set: old 0x5 with add 0x2 and
    // remove 0x6 gives 0x1, then 0x3.
    dwWord = dwAdd | (dwOld & ~dwRemove);
    Relayout(bRedraw && bWindow);
    return dwOld;
}

DWORD CExtGridWnd::ModifyGridStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    return GridStyleModify(m_dwGridStyle, dwAdd, dwRemove, bRedraw);
}

DWORD CExtGridWnd::ModifyGridStyleEx(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    return GridStyleModify(m_dwGridStyleEx, dwAdd, dwRemove, bRedraw);
}

// ---- the provider and its cells

CExtGridDataProvider& CExtGridWnd::GetDataProvider()
{
    // Made on demand, so even a const reader such as SeriesCountGet can create the provider. The
    // reference stays valid until the window is destroyed or the pointer is replaced.
    if (m_pDataProvider == nullptr)
    {
        auto* pProvider = new CExtGridDataProviderMemoryMapped;
        pProvider->MappingAutoOffSet(true, false);
        pProvider->MappingAutoOffSet(false, false);
        m_pDataProvider = pProvider;
    }
    return *m_pDataProvider;
}

CExtGridCell* CExtGridWnd::GetCell(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, CRuntimeClass* pInitRTC,
                                   bool bAutoFind, bool bUseDefault)
{
    if (nColNo < 0 || nRowNo < 0)
        return nullptr;
    // OuterHeaderCountGet gives the number of right outer columns, the count that
    // OuterColumnCountRightSet changes.
    const LONG L = OuterColumnCountLeftGet(), R = OuterHeaderCountGet();
    const LONG T = OuterRowCountTopGet(), B = OuterRowCountBottomGet();
    CExtGridDataProvider& provider = GetDataProvider();
    LONG nColLimit, nRowLimit, nProviderCol, nProviderRow;
    if (nColType < 0)
        nColLimit = L, nProviderCol = nColNo;
    else if (nColType > 0)
        nColLimit = R, nProviderCol = L + nColNo;
    else
    {
        nColLimit = GetScrollMode(true) == 3 ? (LONG)provider.VirtualColumnCountGet() : ColumnCountGet();
        // Data columns follow both outer blocks: with L = 1 and R = 2, data column 4 is provider
        // column 7, while right outer column 1 is provider column 2.
        nProviderCol = L + R + nColNo;
    }
    if (nRowType < 0)
        nRowLimit = T, nProviderRow = nRowNo;
    else if (nRowType > 0)
        nRowLimit = B, nProviderRow = T + nRowNo;
    else
    {
        nRowLimit = GetScrollMode(false) == 3 ? (LONG)provider.VirtualRowCountGet() : RowCountGet();
        nProviderRow = T + B + nRowNo;
    }
    // The index is checked against its own area before the provider is asked; otherwise an index
    // too large for the left block would reach a cell of the right one.
    if (nColNo >= nColLimit || nRowNo >= nRowLimit)
        return nullptr;
    return provider.CellGet((ULONG)nProviderCol, (ULONG)nProviderRow, pInitRTC, bAutoFind, bUseDefault);
}

CExtGridCell* CExtGridWnd::ExtentCellGet(bool bColumns, LONG nNo) const
{
    // The constness is cast away because GetCell may have to create the provider; no cell is
    // created here, since no cell class is passed.
    CExtGridWnd* pThis = const_cast<CExtGridWnd*>(this);
    INT nType;
    // For a column the search runs over rows: top outer rows, then bottom ones, then data rows.
    // Index 0 of the first kind present is used, so only that header line holds the extents.
    if ((bColumns ? OuterRowCountTopGet() : OuterColumnCountLeftGet()) != 0)
        nType = -1;
    else if ((bColumns ? OuterRowCountBottomGet() : OuterHeaderCountGet()) != 0)
        nType = 1;
    else if ((bColumns ? RowCountGet() : ColumnCountGet()) >= 0)
        nType = 0;
    else
        return nullptr;
    return bColumns ? pThis->GetCell(nNo, 0, 0, nType) : pThis->GetCell(0, nNo, nType, 0);
}

// ---- counts

LONG CExtGridWnd::OuterSeriesSet(bool bColumns, bool bFirstSide, LONG nCount, bool bRedraw)
{
    const LONG L = OuterColumnCountLeftGet(), R = OuterHeaderCountGet();
    const LONG T = OuterRowCountTopGet(), B = OuterRowCountBottomGet();
    const LONG nOld = bColumns ? (bFirstSide ? L : R) : (bFirstSide ? T : B);
    // An unchanged count succeeds without touching the provider, but the layout is still brought
    // up to date.
    if (nCount == nOld)
    {
        Relayout(bRedraw);
        return 1;
    }
    if (nCount < 0)
        return 0; // the provider counts its series without sign
    CExtGridDataProvider& provider = GetDataProvider();
    // The provider is told the new totals of both sides and both axes: L = 2, R = 3 and a right
    // count of 1 give 3 outer columns.
    const LONG nColTotal = bColumns ? (bFirstSide ? nCount + R : L + nCount) : L + R;
    const LONG nRowTotal = bColumns ? T + B : (bFirstSide ? nCount + B : T + nCount);
    // When the provider doesn't arrange its outer cells itself, the series are inserted or removed
    // one block at a time below.
    if (!provider.OuterCellsReserve((ULONG)nColTotal, (ULONG)nRowTotal))
    {
        // The block of this side begins after the first side's block.
        const LONG nBlock = bFirstSide ? 0 : (bColumns ? L : T);
        bool bDone;
        // Both directions work at the end of the side's block, so the remaining series keep their
        // indexes. With L = 2, shrinking the right side from 3 to 1 removes two columns from
        // provider column 3; growing the left side from 2 to 4 inserts two at column 2, ahead of
        // the right block.
        if (nCount < nOld)
            bDone = bColumns ? provider.ColumnRemove((ULONG)(nBlock + nCount), (ULONG)(nOld - nCount))
                             : provider.RowRemove((ULONG)(nBlock + nCount), (ULONG)(nOld - nCount));
        else
            bDone = bColumns ? provider.ColumnInsert((ULONG)(nBlock + nOld), (ULONG)(nCount - nOld))
                             : provider.RowInsert((ULONG)(nBlock + nOld), (ULONG)(nCount - nOld));
        if (!bDone)
            return 0;
    }
    // The base setters are named explicitly: the virtual ones would lead back into this method
    // with the old count still in place, without end.
    if (bColumns)
        return bFirstSide ? CExtGridBaseWnd::OuterColumnCountLeftSet(nCount, bRedraw)
                          : CExtGridBaseWnd::OuterColumnCountRightSet(nCount, bRedraw);
    return bFirstSide ? CExtGridBaseWnd::OuterRowCountTopSet(nCount, bRedraw)
                      : CExtGridBaseWnd::OuterRowCountBottomSet(nCount, bRedraw);
}

LONG CExtGridWnd::OuterColumnCountLeftSet(LONG nCount, bool bRedraw) { return OuterSeriesSet(true, true, nCount, bRedraw); }

LONG CExtGridWnd::OuterColumnCountRightSet(LONG nCount, bool bRedraw)
{
    return OuterSeriesSet(true, false, nCount, bRedraw);
}

LONG CExtGridWnd::OuterRowCountTopSet(LONG nCount, bool bRedraw) { return OuterSeriesSet(false, true, nCount, bRedraw); }

LONG CExtGridWnd::OuterRowCountBottomSet(LONG nCount, bool bRedraw)
{
    return OuterSeriesSet(false, false, nCount, bRedraw);
}

LONG CExtGridWnd::ColumnCountGet() const { return SeriesCountGet(true); }

LONG CExtGridWnd::RowCountGet() const { return SeriesCountGet(false); }

LONG CExtGridWnd::SeriesCountGet(bool bColumns) const
{
    // In mode 3 the base's count stands even when the style asks for the provider's counts.
    if (GetScrollMode(bColumns) == 3 || (GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) == 0)
        return bColumns ? CExtGridBaseWnd::ColumnCountGet() : CExtGridBaseWnd::RowCountGet();
    const CExtGridDataProvider& provider = GetDataProvider();
    // The provider's total includes the outer series: 12 provider columns with one outer column on
    // each side leave 10 data columns.
    return bColumns ? (LONG)provider.ColumnCountGet() - OuterColumnCountLeftGet() - OuterHeaderCountGet()
                    : (LONG)provider.RowCountGet() - OuterRowCountTopGet() - OuterRowCountBottomGet();
}

bool CExtGridWnd::AxisInsert(bool bColumns, LONG nAt, LONG nCount, bool bRedraw)
{
    // When the window derives its counts from the provider, series are added in the provider
    // directly, and this path refuses.
    if ((GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) != 0 || nCount < 0)
        return false;
    // An unbounded axis has no count to insert into: refused before the provider changes, so
    // that the provider and the window keep the same series.
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (GetScrollMode(bColumns) == 3 || nOld < 0)
        return false;
    // A negative position appends. A position equal to the count does the same; anything beyond it
    // is refused.
    if (nAt < 0)
        nAt = nOld;
    if (nAt > nOld)
        return false;
    if (nCount == 0)
    {
        Relayout(bRedraw);
        return true;
    }
    // The hover state refers to cells by position, so it is dropped before the series shift.
    HoverCancel(true);
    CExtGridDataProvider& provider = GetDataProvider();
    const LONG nLead = bColumns ? OuterColumnCountLeftGet() + OuterHeaderCountGet()
                                : OuterRowCountTopGet() + OuterRowCountBottomGet();
    // Positions move past the outer blocks: with two outer columns, data column 3 is inserted at
    // provider column 5. If the provider refuses, the base is never told and the window's count
    // stays as it was.
    if (!(bColumns ? provider.ColumnInsert((ULONG)(nLead + nAt), (ULONG)nCount)
                   : provider.RowInsert((ULONG)(nLead + nAt), (ULONG)nCount)))
        return false;
    return CExtGridBaseWnd::AxisInsert(bColumns, nAt, nCount, bRedraw);
}

LONG CExtGridWnd::AxisRemove(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw)
{
    if ((GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) != 0)
        return 0;
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (GetScrollMode(bColumns) == 3 || nOld < 0)
        return 0;
    // A negative count means up to the end, so starting at the count itself leaves nothing to do.
    // This answers 1 for success, not a number of removed series.
    if ((nCount < 0 && nFirst == nOld) || nCount == 0)
    {
        // Nothing to remove: the content is only redrawn, whatever the relayout flag says.
        InvalidateContent(true);
        return 1;
    }
    if (nFirst < 0)
        return 0;
    // With 10 series and nFirst 7, a negative count becomes 3.
    if (nCount < 0)
        nCount = nOld - nFirst;
    if (nFirst + nCount > nOld)
        return 0;
    HoverCancel(true);
    CExtGridDataProvider& provider = GetDataProvider();
    const LONG nLead = bColumns ? OuterColumnCountLeftGet() + OuterHeaderCountGet()
                                : OuterRowCountTopGet() + OuterRowCountBottomGet();
    if (!(bColumns ? provider.ColumnRemove((ULONG)(nLead + nFirst), (ULONG)nCount)
                   : provider.RowRemove((ULONG)(nLead + nFirst), (ULONG)nCount)))
        return 0;
    return CExtGridBaseWnd::AxisRemove(bColumns, nFirst, nCount, bRedraw);
}

// ---- layout

INT CExtGridWnd::ColumnExtentGet(LONG nColNo, INT& nExtraBefore, INT& nExtraAfter) const
{
    return SeriesExtentGet(true, nColNo, nExtraBefore, nExtraAfter);
}

INT CExtGridWnd::RowExtentGet(LONG nRowNo, INT& nExtraBefore, INT& nExtraAfter) const
{
    return SeriesExtentGet(false, nRowNo, nExtraBefore, nExtraAfter);
}

INT CExtGridWnd::SeriesExtentGet(bool bColumns, LONG nNo, INT& nExtraBefore, INT& nExtraAfter) const
{
    // Uniform extents bypass the cells altogether. Otherwise a missing cell, or one that gives no
    // extent, falls through to the base's value.
    if ((GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) == 0)
        if (CExtGridCell* pCell = ExtentCellGet(bColumns, nNo))
        {
            INT nExtent = 0, nBefore = 0, nAfter = 0;
            if (pCell->ExtentAccess(&nExtent, true, 0))
            {
                if (!pCell->ExtraSpaceAccess(&nBefore, true, false))
                    nBefore = 0;
                if (!pCell->ExtraSpaceAccess(&nAfter, true, true))
                    nAfter = 0;
                nExtraBefore = nBefore;
                nExtraAfter = nAfter;
                // The answer includes the space on both sides: extent 80 with 2 before and 3 after
                // gives 85. Callers that need the bare extent must subtract the extras again, as
                // FillColumnsToWidth does.
                return nExtent + nBefore + nAfter;
            }
        }
    return bColumns ? CExtGridBaseWnd::ColumnExtentGet(nNo, nExtraBefore, nExtraAfter)
                    : CExtGridBaseWnd::RowExtentGet(nNo, nExtraBefore, nExtraAfter);
}

void CExtGridWnd::FrozenCountsGet(LONG& nLeft, LONG& nTop, LONG& nRight, LONG& nBottom) const
{
    CExtGridBaseWnd::FrozenCountsGet(nLeft, nTop, nRight, nBottom);
    // An axis filled to the window has no frozen series, whatever the base reports.
    if ((GetGridStyleEx() & GGSX_FILL_WIDTH) != 0)
        nLeft = nRight = 0;
    if ((GetGridStyleEx() & GGSX_FILL_HEIGHT) != 0)
        nTop = nBottom = 0;
}

RECT CExtGridWnd::RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea)
{
    RECT rcData = CExtGridBaseWnd::RepositionBars(rcLeft, bDoLayout, pArea);
    // Filling writes into cells, so it happens only in a real layout pass and only in scroll mode
    // 0. It needs the data area the base has just worked out; -1 lets every series take part.
    if (bDoLayout)
    {
        if (GetScrollMode(true) == 0 && (GetGridStyleEx() & GGSX_FILL_WIDTH) != 0)
            FillColumnsToWidth(rcData.right - rcData.left, true, -1);
        if (GetScrollMode(false) == 0 && (GetGridStyleEx() & GGSX_FILL_HEIGHT) != 0)
            FillColumnsToWidth(rcData.bottom - rcData.top, false, -1);
    }
    return rcData;
}

namespace
{
// One series' working state during a fill. The extent excludes the extra space before and after,
// and it is tracked here even when there is no cell to store it in.
struct GridWndFillSeries
{
    CExtGridCell* pCell;
    INT nExtent, nMin, nMax;
    double dWeight;
};

// Moves one series by nStep pixels within its limits and stores the extent in its cell;
// answers the pixels it moved.
INT GridWndFillMove(GridWndFillSeries& s, INT nStep)
{
    // std::clamp requires its lower bound not to exceed the upper one, so the minimum wins when a
    // cell's limits cross. Extent 50 with limits 20 to 60 and a step of 15 becomes 60 and answers
    // 10.
    const INT nNew = std::clamp(s.nExtent + nStep, s.nMin, std::max(s.nMin, s.nMax));
    const INT nMoved = nNew - s.nExtent;
    s.nExtent = nNew;
    if (nMoved != 0 && s.pCell != nullptr)
        s.pCell->ExtentSet(nNew, 0);
    return nMoved;
}

bool GridWndFillCanMove(const GridWndFillSeries& s, LONGLONG nDiff)
{
    // Any difference that isn't positive counts as shrinking; both callers ask only with a nonzero
    // one.
    return nDiff > 0 ? s.nExtent < s.nMax : s.nExtent > s.nMin;
}

// One pixel at a time over the series in index order, repeated while any of them moved.
void GridWndFillPixels(std::vector<GridWndFillSeries>& series, size_t nFrom, size_t nTo, LONGLONG& nDiff)
{
    bool bMoved = true;
    // Ends when the difference is used up or a full round finds every series at its limit. The
    // latter leaves a remainder in nDiff for the caller.
    while (nDiff != 0 && bMoved)
    {
        bMoved = false;
        for (size_t i = nFrom; i < nTo && nDiff != 0; ++i)
        {
            if (!GridWndFillCanMove(series[i], nDiff))
                continue;
            const INT nMoved = GridWndFillMove(series[i], nDiff > 0 ? 1 : -1);
            // The real movement is subtracted because clamping can move an out-of-range extent by
            // more than one pixel. Extent 10 with minimum 20 jumps by 10, turning a difference of
            // 3 into -7, which the following series then give back.
            nDiff -= nMoved;
            bMoved = bMoved || nMoved != 0;
        }
    }
}
} // namespace

void CExtGridWnd::FillColumnsToWidth(INT nTotal, bool bColumns, LONG nFirst)
{
    const LONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nTotal < 1 || nCount <= 0)
        return;
    std::vector<GridWndFillSeries> series((size_t)nCount);
    LONGLONG nRest = nTotal, S = 0, X = 0;
    double W = 0;
    bool bAllAtMin = true, bAllAtMax = true;
    for (LONG i = 0; i < nCount; ++i)
    {
        GridWndFillSeries& s = series[(size_t)i];
        s.pCell = ExtentCellGet(bColumns, i);
        // Limits for a series whose cell is missing or gives none: 0 to 32767.
        s.nMin = 0;
        s.nMax = 0x7FFF;
        s.dWeight = 0;
        INT nBefore = 0, nAfter = 0;
        const INT nWhole = bColumns ? ColumnExtentGet(i, nBefore, nAfter) : RowExtentGet(i, nBefore, nAfter);
        nBefore = std::max(nBefore, 0);
        nAfter = std::max(nAfter, 0);
        // The extent getters answer the whole size, so the extras come off here to compare the
        // bare extent with the cell's limits.
        s.nExtent = std::max(nWhole - nBefore - nAfter, 0);
        if (s.pCell != nullptr)
        {
            INT n = 0;
            if (s.pCell->ExtentAccess(&n, true, -1))
                s.nMin = n;
            if (s.pCell->ExtentAccess(&n, true, 1))
                s.nMax = n;
            // The weight is the parameter's bits read as a double.
            LONGLONG nParam = 0;
            if (s.pCell->ParamGet(nParam))
            {
                double dWeight = 0;
                // Copying the bytes avoids reading an integer object through a double pointer. NaN
                // and infinity count as 0, because one of them would spoil the sum of all weights.
                std::memcpy(&dWeight, &nParam, sizeof(dWeight));
                s.dWeight = std::isfinite(dWeight) ? dWeight : 0;
            }
        }
        // Series up to nFirst keep their size for now and only reduce the space left for the
        // others, extras included.
        if (i <= nFirst)
        {
            nRest -= (LONGLONG)s.nExtent + nBefore + nAfter;
            continue;
        }
        S += s.nExtent;
        X += (LONGLONG)nBefore + nAfter;
        // A series already outside its limits adds nothing to the weight sum, though the share
        // pass may still move it.
        if (s.nExtent >= s.nMin && s.nExtent <= s.nMax)
            W += s.dWeight;
        bAllAtMin = bAllAtMin && s.nExtent <= s.nMin;
        bAllAtMax = bAllAtMax && s.nExtent >= s.nMax;
    }
    const size_t nAdjustFrom = (size_t)std::max<LONG>(nFirst + 1, 0);
    if (nAdjustFrom >= series.size() || (bAllAtMin && bAllAtMax))
        return;
    // The extras can't be resized, so they are taken off before comparing. If they alone exceed
    // the space, the target for the extents is 0.
    const LONGLONG R = std::max<LONGLONG>(nRest - X, 0);
    if (S == R)
        return;
    LONGLONG D = R - S;
    // Nothing can absorb the difference when every later series is already at the limit in its
    // direction; the series up to nFirst then stay untouched as well.
    if ((D >= 1 && bAllAtMax) || (D < 1 && bAllAtMin))
        return;
    // Shares by weight, each computed from the difference the pass started with. The
    // difference shrinks by what a series really moved, so that a share cut at a limit is left
    // for the other series.
    if (W != 0)
    {
        // Example: 300 pixels, three columns of 50 and weights 1, 1, 2 leave 150 to share. The
        // shares are 37, 37 and 75, and the pixel pass gives the last pixel to the first column:
        // 88, 87, 125.
        const LONGLONG D0 = D;
        for (size_t i = nAdjustFrom; i < series.size(); ++i)
        {
            GridWndFillSeries& s = series[i];
            if (!GridWndFillCanMove(s, D0))
                continue;
            // Odd weights (negative ones, a sum near 0) never make a share beyond the difference.
            double dShare = std::trunc(s.dWeight * (double)D0 / W);
            const double dLimit = std::fabs((double)D0);
            dShare = std::isfinite(dShare) ? std::clamp(dShare, -dLimit, dLimit) : 0;
            const LONGLONG N = (LONGLONG)dShare;
            if (N != 0)
                D -= GridWndFillMove(s, (INT)N);
        }
    }
    // Takes up rounding losses and shares cut at limits. With a weight sum of 0 it does all the
    // work, spreading the difference evenly as far as the limits allow.
    GridWndFillPixels(series, nAdjustFrom, series.size(), D);
    // Only what the later series couldn't absorb reaches the series up to and including nFirst.
    if (nFirst >= 0 && D != 0)
        GridWndFillPixels(series, 0, nAdjustFrom, D);
}

// ---- unbounded axes

bool CExtGridWnd::IsScrollStartReached(bool bHorz) const
{
    if (GetScrollMode(bHorz) != 3)
        return true;
    return const_cast<CExtGridWnd*>(this)->GetDataProvider().FirstRecordInView(bHorz);
}

bool CExtGridWnd::IsScrollEndReached(bool bHorz) const
{
    if (GetScrollMode(bHorz) != 3)
        return true;
    // Having the last record in view isn't enough, since its cell may be cut off by the edge; the
    // hit test below settles that.
    if (!const_cast<CExtGridWnd*>(this)->GetDataProvider().LastRecordInView(bHorz))
        return false;
    RECT rcData;
    QueryClientRect(rcData);
    const POINT pt = bHorz ? POINT{rcData.right - 1, rcData.top + 1} : POINT{rcData.left + 1, rcData.bottom - 1};
    CExtGridHitTestRecord ht(pt);
    const_cast<CExtGridWnd*>(this)->HitTest(ht);
    // No inner cell at the far edge means the records end before it, so the end is visible.
    if (!ht.IsInnerCell() || !ht.HasCellRect())
        return true;
    // With the data area's right edge at 400, a cell ending at 430 still leaves something to
    // scroll to.
    return bHorz ? ht.m_rcCell.right <= rcData.right : ht.m_rcCell.bottom <= rcData.bottom;
}

bool CExtGridWnd::IsColumnPastEnd(LONG nColNo, DWORD dwAreaFlags) const
{
    return SeriesPastEnd(true, nColNo, dwAreaFlags);
}

bool CExtGridWnd::IsRowPastEnd(LONG nRowNo, DWORD dwAreaFlags) const { return SeriesPastEnd(false, nRowNo, dwAreaFlags); }

bool CExtGridWnd::SeriesPastEnd(bool bColumns, LONG nNo, DWORD dwAreaFlags) const
{
    const DWORD dwOuter = bColumns ? CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT
                                   : CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM;
    if (GetScrollMode(bColumns) != 3 || (dwAreaFlags & dwOuter) != 0)
        return false;
    const CExtGridDataProvider& provider = GetDataProvider();
    // The provider's virtual count includes the outer series: 1000 columns with two outer ones
    // make 997 the last valid index and 998 the first one past the end.
    return bColumns ? nNo >= (LONG)provider.VirtualColumnCountGet() - OuterHeaderCountGet() - OuterColumnCountLeftGet()
                    : nNo >= (LONG)provider.VirtualRowCountGet() - OuterRowCountBottomGet() - OuterRowCountTopGet();
}

namespace
{
CExtScrollItemCacheInfo GridWndCacheInfo(const CExtScrollItemWnd::SCROLLSTATE& state)
{
    CExtScrollItemCacheInfo info;
    info.m_nPosH = state.m_nPosH;
    info.m_nVisibleH = state.m_nPageH;
    info.m_nExtentH = state.m_nLimitH;
    info.m_nPosV = state.m_nPosV;
    info.m_nVisibleV = state.m_nPageV;
    info.m_nExtentV = state.m_nLimitV;
    info.m_nFlags = state.m_nFlags;
    return info;
}
} // namespace

bool CExtGridWnd::OnScrollStateChanging(const SCROLLSTATE& stateNew, const SCROLLSTATE& stateOld)
{
    // Works on copies, so what the provider is shown can be adjusted without changing the caller's
    // states.
    SCROLLSTATE n = stateNew, o = stateOld;
    // An axis in mode 0 or 1 is reset in both copies, so the provider sees no change along it.
    if (GetScrollMode(true) <= 1)
    {
        n.ResetH();
        o.ResetH();
    }
    if (GetScrollMode(false) <= 1)
    {
        n.ResetV();
        o.ResetV();
    }
    // While one of these flags is set, that axis of the new state is replaced by the old one,
    // which hides its movement from the provider.
    if ((m_nGridFlags & 0x02) != 0)
        n.AssignH(o);
    if ((m_nGridFlags & 0x04) != 0)
        n.AssignV(o);
    return GetDataProvider().VisibleRangePrepare(GridWndCacheInfo(n), GridWndCacheInfo(o));
}

// ---- joins and sizing

void CExtGridWnd::CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide) const
{
    // The single-cell span is set first so that it stands when there is no cell at the position.
    szSpan = SIZE{1, 1};
    CExtGridCell* pCell = const_cast<CExtGridWnd*>(this)->GetCell(nColNo, nRowNo, nColSide, nRowSide);
    if (pCell == nullptr)
        return;
    CSize sz;
    pCell->JoinGetAt(sz, nColNo, nRowNo, nColSide, nRowSide);
    szSpan = SIZE{sz.cx, sz.cy};
}

bool CExtGridWnd::CanFitSeparatorQuery(bool bColumns, const CExtGridHitTestRecord& ht) const
{
    if (ht.IsEmpty())
        return false;
    const DWORD f = ht.m_dwAreaFlags;
    const DWORD dwRows = CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM;
    const DWORD dwColumns = CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT;
    // Column separators count only in the top or bottom header rows, row separators only in the
    // side header columns. A corner hit carries flags of both kinds and is refused for either.
    if (bColumns)
        return (GetScrollItemStyle() & GBS_UNIFORM_WIDTH) == 0 && (f & dwRows) != 0 && (f & dwColumns) == 0;
    return (GetScrollItemStyle() & GBS_UNIFORM_HEIGHT) == 0 && (f & dwColumns) != 0 && (f & dwRows) == 0;
}

LRESULT CExtGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
    {
        // The base finishes its own destruction handling first; the theme data of the shared paint
        // manager holder is closed afterwards, and the base's result is kept.
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        g_PaintManagerHolder.m_UxTheme.CloseThemeData();
        return lResult;
    }
    // The mouse range also covers moves and the wheel, so InputWindowProc must leave bHandled
    // false for whatever it doesn't take, or the base never sees those messages.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
    {
        bool bHandled = false;
        const LRESULT lResult = InputWindowProc(message, wParam, lParam, bHandled);
        if (bHandled)
            return lResult;
    }
    return CExtGridBaseWnd::WindowProc(message, wParam, lParam);
}
