// CExtGridStoredProviderT: what every provider that holds its cells itself shares: the recorded
// outer totals, plain answers to the on-demand queries (all records are always there), and
// sorting. It keeps the column and row sort orders, checks them against the series the store
// holds, sorts a direction by its order and keeps the order when it is set again. The store says
// how many data series it holds.
#pragma once

#include <framework/framework.h>

#include "CExtGridDataSortOrder.h"
#include "ExtGridDataProvider.h"

#include <initializer_list>

template <class TBase>
class CExtGridStoredProviderT : public TBase
{
public:
    using IDataProviderEvents = CExtGridDataProvider::IDataProviderEvents;

    bool OuterCellsReserve(ULONG nColTotal, ULONG nRowTotal) override;
    void OuterCellsReservedGet(ULONG* pnColTotal, ULONG* pnRowTotal) const override;
    bool VisibleRangePrepare(const CExtScrollItemCacheInfo& first, const CExtScrollItemCacheInfo& second) override;
    bool FirstRecordInViewQuery(bool bHorizontal) override;
    bool LastRecordInViewQuery(bool bHorizontal) override;
    ULONG VirtualColumnCountGet() const override;
    ULONG VirtualRowCountGet() const override;
    bool Resort(bool bColumns, IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override;
    // False for an order with a series number that is negative or not below the count of the
    // series it names (rows for a column sort, columns for a row sort).
    virtual bool SortOrderCheckRange(const CExtGridDataSortOrder& order, bool bColumns) const;
    // Both null 0; a missing cell first; else the first cell's Compare (flags 6, masks 0xB0000
    // and 0x80).
    virtual int CellCompare(const CExtGridCell* pCellA, const CExtGridCell* pCellB) const;
    // Rule by rule; 0 when every rule ties.
    virtual int SeriesCompare(ULONG nSeriesA, ULONG nSeriesB, bool bColumns, const CExtGridDataSortOrder& order);
    // Sorts the series nLow..nHigh: each series' key cells are read once, the series are put in
    // order (equal series keep their order from before the sort) and then swapped into place,
    // each swap reported.
    virtual bool SeriesQuickSort(bool bColumns, IDataProviderEvents* pEvents, const CExtGridDataSortOrder& order,
                                 ULONG& nSwapCounter, ULONG nLow, ULONG nHigh);

    BYTE SortFlagsGet() const { return m_nSortFlags; }
    void SortFlagsSet(BYTE nFlags) { m_nSortFlags = nFlags; }

protected:
    // The data series the store holds: columns (bColumns) or rows, without any mapping.
    virtual ULONG SortDataCountGet(bool bColumns) const = 0;
    bool SortOrderUpdate(bool bColumns, IDataProviderEvents* pEvents);
    // After nCount series were inserted (or removed) at nNo: the order whose rules name that
    // direction follows, then the merged ranges.
    void SeriesCountChanged(bool bColumns, ULONG nNo, ULONG nCount, bool bInserted);
    // Data memory: the size rounded up to the granularity, taken from pDataAlloc; above 256 bytes
    // from a block allocator, from pPlainAlloc when given, else from a plain allocator made in
    // rLargeAlloc on first use (a block of 256 large texts would be 256 times the text).
    static void* DataMemoryAllocFrom(INT_PTR nByteCount, ULONG nGranularity, IMalloc* pDataAlloc,
                                     IMalloc* pPlainAlloc, IMalloc*& rLargeAlloc);
    // Back to whichever of the allocators answers that it made the memory.
    static void DataMemoryFreeTo(void* pMemory, std::initializer_list<IMalloc*> allocators);

    ULONG m_nReservedCols = 0;
    ULONG m_nReservedRows = 0;
    CExtGridDataSortOrder m_orderColumns; // rules name rows; sorts the columns
    CExtGridDataSortOrder m_orderRows;    // rules name columns; sorts the rows
    BYTE m_nSortFlags = 0x03;             // 0x01 columns may be sorted, 0x02 rows
};
