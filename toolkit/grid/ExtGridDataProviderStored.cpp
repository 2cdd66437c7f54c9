/*
 * Provides the sorting, reserved-series bookkeeping and data memory routines that the cell stores
 * share. SortOrderSet validates and keeps an order, then SortOrderUpdate sorts the series behind
 * the reserved ones. The sort reads cells through CellGetSeriesMapped and reorders them only
 * through the store's own SeriesSwap, so it needs no knowledge of how cells are kept. A store
 * calls SeriesCountChanged after it inserts or removes series, which keeps sort rules and joins in
 * step with the new numbers.
 */
#include "ExtGridDataProviderStored.h"

#include "CExtGridCell.h"
#include "CExtGridJoinManager.h"
#include "ExtGridDataProviderMemory.h"
#include "ExtGridSortEngine.h"

// With 5 rows, a column sort accepts rule numbers 0 to 4. Negative numbers are refused before the
// cast, which would turn them into huge unsigned values. An empty order passes.
template <class TBase>
bool CExtGridStoredProviderT<TBase>::SortOrderCheckRange(const CExtGridDataSortOrder& order, bool bColumns) const
{
    // Rules of a column sort name rows, of a row sort columns; the numbers are data numbers.
    const ULONG nCount = SortDataCountGet(!bColumns);
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        const LONG n = order.GetAt(i).m_nRowColNo;
        if (n < 0 || (ULONG)n >= nCount)
            return false;
    }
    return true;
}

// A missing cell ranks below any present one and equal to another missing one, so the comparison
// is defined for empty positions too.
template <class TBase>
int CExtGridStoredProviderT<TBase>::CellCompare(const CExtGridCell* pCellA, const CExtGridCell* pCellB) const
{
    if (pCellA == nullptr)
        return pCellB == nullptr ? 0 : -1;
    if (pCellB == nullptr)
        return 1;
    return pCellA->Compare(6, *pCellB, 0xB0000, 0x80, 0);
}

// Goes through the rules in order of priority, and the first one that finds a difference decides.
// Zero means the two series tie on each rule.
template <class TBase>
int CExtGridStoredProviderT<TBase>::SeriesCompare(ULONG nSeriesA, ULONG nSeriesB, bool bColumns,
                                                  const CExtGridDataSortOrder& order)
{
    if (nSeriesA == nSeriesB)
        return 0;
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        const ULONG nRule = (ULONG)order.GetAt(i).m_nRowColNo;
        CExtGridCell* pA = bColumns ? this->CellGetSeriesMapped(nSeriesA, nRule, true)
                                    : this->CellGetSeriesMapped(nRule, nSeriesA, false);
        CExtGridCell* pB = bColumns ? this->CellGetSeriesMapped(nSeriesB, nRule, true)
                                    : this->CellGetSeriesMapped(nRule, nSeriesB, false);
        // A descending rule swaps the operands, which also turns the ranking of missing cells
        // around: they come first when ascending and last when descending.
        const int n = order.GetAt(i).m_bAscending ? CellCompare(pA, pB) : CellCompare(pB, pA);
        if (n != 0)
            return n;
    }
    return 0;
}

// Hands the sort engine three callbacks: fetch a cell, compare two cells, swap two series. nHigh
// is the last series itself, not one past it. nSwapCounter is captured by reference, so one count
// runs through all swaps of the sort.
template <class TBase>
bool CExtGridStoredProviderT<TBase>::SeriesQuickSort(bool bColumns, IDataProviderEvents* pEvents,
                                                     const CExtGridDataSortOrder& order, ULONG& nSwapCounter,
                                                     ULONG nLow, ULONG nHigh)
{
    return GridSortSeriesRange(
        nLow, nHigh, order,
        [&](ULONG nSeries, LONG nRule) {
            return bColumns ? this->CellGetSeriesMapped(nSeries, (ULONG)nRule, true)
                            : this->CellGetSeriesMapped((ULONG)nRule, nSeries, false);
        },
        [&](const CExtGridCell* a, const CExtGridCell* b) { return CellCompare(a, b); },
        [&](ULONG a, ULONG b) { return this->SeriesSwap(a, b, nSwapCounter, pEvents, bColumns); });
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::SortOrderUpdate(bool bColumns, IDataProviderEvents* pEvents)
{
    // Bit 0x01 enables sorting of columns and 0x02 sorting of rows. A direction that is switched
    // off counts as success and leaves the cells alone.
    if ((m_nSortFlags & (bColumns ? 0x01 : 0x02)) == 0)
        return true;
    // This refers to the stored order, not a copy. The sparse store's SeriesSwap adjusts only the
    // order of the other direction, so the rules read here stay fixed while the sort runs.
    const CExtGridDataSortOrder& order = bColumns ? m_orderColumns : m_orderRows;
    if (order.IsEmpty())
        return true;
    if (!SortOrderCheckRange(order, bColumns))
        return false;
    ULONG nReservedCols = 0, nReservedRows = 0;
    this->OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    const ULONG nFirst = bColumns ? nReservedCols : nReservedRows;
    const ULONG nTotal = bColumns ? this->ColumnCountGet() : this->RowCountGet();
    // Fewer than two series are left to sort. With 1 reserved column out of 2, nFirst + 1 = 2
    // reaches the total and there is nothing to do.
    if (nTotal <= 1 || nFirst + 1 >= nTotal)
        return true;
    if (pEvents != nullptr)
        pEvents->OnSortEnter(bColumns);
    ULONG nSwapCounter = 0;
    const bool bResult = SeriesQuickSort(bColumns, pEvents, order, nSwapCounter, nFirst, nTotal - 1);
    // Sent for a failed sort as well, so each OnSortEnter gets its OnSortLeave when the sort
    // returns.
    if (pEvents != nullptr)
        pEvents->OnSortLeave(bColumns);
    return bResult;
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::Resort(bool bColumns, IDataProviderEvents* pEvents)
{
    return SortOrderUpdate(bColumns, pEvents);
}

// An order with repeated or out-of-range rules is refused and the stored one stays. Setting an
// order equal to the stored one succeeds without sorting again; Resort is the way to force that.
template <class TBase>
bool CExtGridStoredProviderT<TBase>::SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                                                  IDataProviderEvents* pEvents)
{
    if (!order.ItemsUnique() || !SortOrderCheckRange(order, bColumns))
        return false;
    CExtGridDataSortOrder& stored = bColumns ? m_orderColumns : m_orderRows;
    if (!stored.EqualTo(order))
    {
        stored.Assign(order);
        SortOrderUpdate(bColumns, pEvents);
    }
    return true;
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    order.Assign(bColumns ? m_orderColumns : m_orderRows);
    return true;
}

// Records the totals that SortOrderUpdate later uses as its first sortable series. Two reserved
// rows keep rows 0 and 1 out of a row sort.
template <class TBase>
bool CExtGridStoredProviderT<TBase>::OuterCellsReserve(ULONG nColTotal, ULONG nRowTotal)
{
    m_nReservedCols = nColTotal;
    m_nReservedRows = nRowTotal;
    return false; // the grid inserts or removes the leading series itself
}

template <class TBase>
void CExtGridStoredProviderT<TBase>::OuterCellsReservedGet(ULONG* pnColTotal, ULONG* pnRowTotal) const
{
    if (pnColTotal != nullptr)
        *pnColTotal = m_nReservedCols;
    if (pnRowTotal != nullptr)
        *pnRowTotal = m_nReservedRows;
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::VisibleRangePrepare(const CExtScrollItemCacheInfo&, const CExtScrollItemCacheInfo&)
{
    return true;
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::FirstRecordInViewQuery(bool)
{
    return true;
}

template <class TBase>
bool CExtGridStoredProviderT<TBase>::LastRecordInViewQuery(bool)
{
    return true;
}

// The virtual counts are simply the counts of the store.
template <class TBase>
ULONG CExtGridStoredProviderT<TBase>::VirtualColumnCountGet() const
{
    return this->ColumnCountGet();
}

template <class TBase>
ULONG CExtGridStoredProviderT<TBase>::VirtualRowCountGet() const
{
    return this->RowCountGet();
}

// Rules of a row sort name columns, so a change in columns renumbers m_orderRows, and a change in
// rows m_orderColumns. The join manager is optional; without one only the rules are adjusted.
template <class TBase>
void CExtGridStoredProviderT<TBase>::SeriesCountChanged(bool bColumns, ULONG nNo, ULONG nCount, bool bInserted)
{
    (bColumns ? m_orderRows : m_orderColumns).AdjustForInsertRemove((LONG)nNo, (LONG)nCount, bInserted);
    CExtGridJoinManager* pJoins = this->JoinManagerGet();
    if (pJoins == nullptr)
        return;
    if (bColumns && bInserted)
        pJoins->OnColumnsInserted(nNo, nCount, *this);
    else if (bColumns)
        pJoins->OnColumnsRemoved(nNo, nCount, *this);
    else if (bInserted)
        pJoins->OnRowsInserted(nNo, nCount, *this);
    else
        pJoins->OnRowsRemoved(nNo, nCount, *this);
}

// Rounds the size up, then picks an allocator by the rounded size. Returns null for sizes below 1,
// for sizes above the cap, and when no allocator for large blocks can be made.
template <class TBase>
void* CExtGridStoredProviderT<TBase>::DataMemoryAllocFrom(INT_PTR nByteCount, ULONG nGranularity,
                                                          IMalloc* pDataAlloc, IMalloc* pPlainAlloc,
                                                          IMalloc*& rLargeAlloc)
{
    if (nByteCount < 1)
        return nullptr;
    ULONGLONG nSize = (ULONGLONG)nByteCount;
    // Rounds up to a multiple of the granularity: 10 bytes at granularity 8 give (10 + 7) / 8 * 8
    // = 16. The 64-bit type keeps the addition from wrapping before the cap is tested.
    if (nGranularity > 1)
        nSize = (nSize + nGranularity - 1) / nGranularity * nGranularity;
    if (nSize > 0xFFFFFFF0ull)
        return nullptr;
    IMalloc* pAlloc = pDataAlloc;
    CExtAlloc* pExt = dynamic_cast<CExtAlloc*>(pDataAlloc);
    // Only a pooled CExtAlloc sends larger blocks elsewhere. Exactly 256 bytes still go to the
    // pool, while 250 bytes at granularity 100 round to 300 and do not.
    if (nSize > 256 && pExt != nullptr && pExt->IsPooled())
    {
        if (pPlainAlloc != nullptr)
            pAlloc = pPlainAlloc;
        else
        {
            // Made on first need and kept in the caller's pointer, so later large blocks reuse it.
            // The caller owns the reference and must release it.
            if (rLargeAlloc == nullptr)
                rLargeAlloc = CExtAlloc::Create(1, false, nullptr, true, 1);
            pAlloc = rLargeAlloc;
        }
        if (pAlloc == nullptr)
            return nullptr;
    }
    return pAlloc->Alloc((SIZE_T)nSize);
}

// Asks each allocator in turn whether the block is its own, and the first to confirm frees it.
// Null entries are skipped, since the allocator for large blocks may not have been made yet.
template <class TBase>
void CExtGridStoredProviderT<TBase>::DataMemoryFreeTo(void* pMemory, std::initializer_list<IMalloc*> allocators)
{
    if (pMemory == nullptr)
        return;
    for (IMalloc* p : allocators)
    {
        // DidAlloc can also answer 0 for a foreign block or -1 when it cannot tell, so only 1 is
        // taken as proof of ownership.
        if (p != nullptr && p->DidAlloc(pMemory) == 1)
        {
            p->Free(pMemory);
            return;
        }
    }
}

// The memory store and the sparse store.
template class CExtGridStoredProviderT<CExtGridDataProviderBL>;
// The member definitions are visible only in this source file, so a store built on another base
// needs its own instantiation here to link.
template class CExtGridStoredProviderT<CExtGDPF<CExtGDPI<CExtGridDataProvider>>>;
