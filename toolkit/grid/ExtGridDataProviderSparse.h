// CExtGridDataProviderSparse: a provider that stores only the cells that exist, in two hash maps
// (position -> cell, cell -> position). A cell at (c, r) has the position key with c + 1 in the
// low half and r + 1 in the high half; the default of column c is kept under (c + 1, 0), that of
// row r under (0, r + 1), so defaults move with their series. The maps start with 17 buckets and
// grow with the cells they hold.
#pragma once

#include <framework/framework.h>

#include "ExtGridDataProviderMemory.h"
#include "ExtHashMap.h"

#include <vector>

class CExtGridDataProviderSparse : public CExtGridStoredProviderT<CExtGDPF<CExtGDPI<CExtGridDataProvider>>>
{
    DECLARE_DYNAMIC(CExtGridDataProviderSparse)
public:
    // Either allocator may be null (see the memory provider). Raises the memory exception when
    // an allocator cannot be made.
    CExtGridDataProviderSparse(IMalloc* pDataAlloc = nullptr, IMalloc* pCellAlloc = nullptr, ULONG nGranularity = 1);
    ~CExtGridDataProviderSparse() override;

    static __int64 PositionKey(ULONG nX, ULONG nY) { return (__int64)(((unsigned __int64)nY << 32) | nX); }

    void* DataMemoryAlloc(INT_PTR nByteCount) override;
    void DataMemoryFree(void* pMemory) override;
    bool ColumnInsert(ULONG nColNo, ULONG nInsertCount) override;
    bool RowInsert(ULONG nRowNo, ULONG nInsertCount) override;
    ULONG ColumnCountGet() const override;
    ULONG RowCountGet() const override;
    bool ColumnRemove(ULONG nColNo, ULONG nRemoveCount) override;
    bool RowRemove(ULONG nRowNo, ULONG nRemoveCount) override;
    void MemoryMinimize() override;
    bool RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell) override;
    bool ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell) override;
    void RowDefaultsClear() override;
    void ColumnDefaultsClear() override;
    CExtGridCell* RowDefaultGet(ULONG nRowNo) override;
    CExtGridCell* ColumnDefaultGet(ULONG nColNo) override;
    CExtGridCell* CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                          bool bColumnDefault = true) override;
    // Only stored cells are touched: empty positions stay empty.
    bool CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellValue,
                         bool bReplaceCell = false, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                         bool bColumnDefault = true, ULONG* pnUpdatedCount = nullptr) override;
    bool SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;
    bool SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter, IDataProviderEvents* pEvents,
                    bool bColumns) override;
    // Without a class and without defaults only the stored cells are visited, in the order of
    // the position map.
    bool ForEach(const GridCellRangeArray& arrRanges, IDataProviderForEachCallBack* pCallBack, DWORD dwParam = 0,
                 ULONG* pnVisitIndex = nullptr, ULONG* pnColNo = nullptr, ULONG* pnRowNo = nullptr,
                 CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = false, bool bColumnDefault = true) override;

    IMalloc* CellAllocatorGet() const { return m_pCellAlloc; }
    // What the two maps hold (a map with no cells holds no table).
    INT StoredCountGet() const { return m_mapCells.GetCount(); }
    const void* PositionTableGet() const { return m_mapCells.HashTableGet(); }
    const void* CellTableGet() const { return m_mapPositions.HashTableGet(); }
    INT CellMapCountGet() const { return m_mapPositions.GetCount(); }

protected:
    struct CRekeyed
    {
        __int64 nOldKey;
        __int64 nNewKey;
        CExtGridCell* pCell;
        bool bDestroy;
    };
    // Moves (or destroys) the cells fnWhere selects: every old key leaves the maps before any new
    // key is entered. fnWhere(x, y, new x out, new y out) -> 0 untouched, 1 moved, 2 destroyed.
    ULONG SortDataCountGet(bool bColumns) const override { return bColumns ? ColumnCountGet() : RowCountGet(); }
    struct CStoredCell
    {
        __int64 nKey;
        CExtGridCell* pCell;
        ULONG nCol, nRow;
    };
    // The stored cells (not the defaults) whose position fnTake(column, row) accepts, in the
    // order of the position map.
    template <class Fn>
    std::vector<CStoredCell> StoredCellsWhere(Fn&& fnTake) const;
    template <class Fn>
    void Rekey(Fn&& fnWhere);
    bool SeriesInsert(bool bColumns, ULONG nNo, ULONG nInsertCount);
    bool SeriesRemove(bool bColumns, ULONG nNo, ULONG nRemoveCount);
    bool DefaultSetKey(__int64 nKey, CExtGridCell* pCell);
    void DefaultsClearWhere(bool bColumns);
    void CellEnter(__int64 nKey, CExtGridCell* pCell);
    void CellDrop(__int64 nKey, CExtGridCell* pCell);

    IMalloc* m_pDataAlloc;
    IMalloc* m_pCellAlloc;
    IMalloc* m_pLargeDataAlloc;
    ULONG m_nGranularity;
    ULONG m_nColLimit; // column count + 1
    ULONG m_nRowLimit; // row count + 1
    CExtHashMapT<__int64, __int64, CExtGridCell*, CExtGridCell*> m_mapCells;
    CExtHashMapT<CExtGridCell*, CExtGridCell*, __int64, __int64> m_mapPositions;
};
