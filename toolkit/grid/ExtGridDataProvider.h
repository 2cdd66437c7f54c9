// CExtGridDataProvider: where a grid keeps its cells. The grid asks it for the cell at a
// (column, row) position, tells it to insert, remove, move, swap and sort columns and rows, and
// lets it own the memory of cells and of the texts inside cells. CExtMDP_MappingAPI: the
// logical order of columns and rows a provider may keep apart from their stored order.
#pragma once

#include <framework/framework.h>

#include "ExtGridCellRange.h"

class CExtCmdIcon;
class CExtGridCell;
class CExtGridDataSortOrder;
class CExtGridJoinManager;

// A scroll-item window's scroll cache: three values for each axis (position, visible count,
// extent) and a flag byte with two bits per axis.
struct CExtScrollItemCacheInfo
{
    LONG m_nPosH, m_nVisibleH, m_nExtentH;
    LONG m_nPosV, m_nVisibleV, m_nExtentV;
    BYTE m_nFlags;
};

class CExtMDP_MappingAPI
{
public:
    virtual ~CExtMDP_MappingAPI() = default;
    virtual bool ColumnMappingIsEnabled() const;
    virtual bool RowMappingIsEnabled() const;
    virtual bool ColumnMappingEnable(bool bEnable);
    virtual bool RowMappingEnable(bool bEnable);
    virtual LONG ColumnMapToData(ULONG nColNo) const;
    virtual LONG RowMapToData(ULONG nRowNo) const;
    virtual LONG ColumnMapFromData(ULONG nColNo) const;
    virtual LONG RowMapFromData(ULONG nRowNo) const;
    virtual bool ColumnHide(ULONG nColNo, ULONG nCount = 1);
    virtual bool RowHide(ULONG nRowNo, ULONG nCount = 1);
};

class CExtGridDataProvider : public CObject, public CExtMDP_MappingAPI
{
    DECLARE_DYNAMIC(CExtGridDataProvider)
public:
    class IDataProviderEvents
    {
    public:
        virtual void OnSortEnter(bool bColumns) = 0;
        virtual void OnSortLeave(bool bColumns) = 0;
        virtual void OnSeriesSwap(bool bColumns, ULONG nFirst, ULONG nSecond, ULONG nSwapCounter) = 0;
        virtual void OnSeriesMove(bool bColumns, ULONG nFrom, ULONG nTo) = 0;

    protected:
        ~IDataProviderEvents() = default;
    };

    class IDataProviderForEachCallBack
    {
    public:
        // False stops the walk.
        virtual bool OnForEachCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, ULONG nColNo,
                                   ULONG nRowNo, const GridCellRangeArray& arrRanges) = 0;

    protected:
        ~IDataProviderForEachCallBack() = default;
    };

    CExtGridDataProvider();
    ~CExtGridDataProvider() override;

    void Serialize(CArchive& ar) override;
    // Memory for data that cells keep outside themselves (texts); below 1 byte: null.
    virtual void* DataMemoryAlloc(INT_PTR nByteCount) = 0;
    virtual void DataMemoryFree(void* pMemory) = 0;
    virtual bool ColumnInsert(ULONG nColNo, ULONG nInsertCount) = 0;
    virtual bool RowInsert(ULONG nRowNo, ULONG nInsertCount) = 0;
    virtual ULONG ColumnCountGet() const = 0;
    virtual ULONG RowCountGet() const = 0;
    virtual bool ColumnRemove(ULONG nColNo, ULONG nRemoveCount) = 0;
    virtual bool RowRemove(ULONG nRowNo, ULONG nRemoveCount) = 0;
    virtual void MemoryMinimize() = 0;
    virtual bool RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell) = 0;
    virtual bool ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell) = 0;
    virtual void RowDefaultsClear() = 0;
    virtual void ColumnDefaultsClear() = 0;
    virtual CExtGridCell* RowDefaultGet(ULONG nRowNo) = 0;
    virtual CExtGridCell* ColumnDefaultGet(ULONG nColNo) = 0;
    virtual CExtGridCell* CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr,
                                  bool bFromDefault = true, bool bColumnDefault = true) = 0;
    // While sorting one number is logical and the other already a data number: a mapping
    // provider translates only the column (bMapColumn) or only the row.
    virtual CExtGridCell* CellGetSeriesMapped(ULONG nColNo, ULONG nRowNo, bool bMapColumn);
    virtual bool CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                 const CExtGridCell* pCellValue, bool bReplaceCell = false,
                                 CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                                 bool bColumnDefault = true, ULONG* pnUpdatedCount = nullptr) = 0;
    virtual bool OuterCellsReserve(ULONG nColTotal, ULONG nRowTotal) = 0;
    virtual void OuterCellsReservedGet(ULONG* pnColTotal, ULONG* pnRowTotal) const = 0;
    virtual bool VisibleRangePrepare(const CExtScrollItemCacheInfo& first, const CExtScrollItemCacheInfo& second) = 0;
    virtual bool FirstRecordInView(bool bHorizontal);
    virtual bool FirstRecordInViewQuery(bool bHorizontal) = 0;
    virtual bool LastRecordInView(bool bHorizontal);
    virtual bool LastRecordInViewQuery(bool bHorizontal) = 0;
    virtual ULONG VirtualColumnCountGet() const = 0;
    virtual ULONG VirtualRowCountGet() const = 0;
    virtual INT IconCountGet() const = 0;
    virtual CExtCmdIcon* IconGetAt(INT nIdx) = 0;
    virtual INT IconInsert(CExtCmdIcon* pIcon, INT nIdx = -1, bool bCopyIcon = true) = 0;
    virtual INT IconRemove(INT nIdx = 0, INT nCountToRemove = -1) = 0;
    virtual INT FontCountGet() const = 0;
    virtual HFONT FontGetAt(INT nIdx) = 0;
    virtual INT FontInsert(HFONT hFont, INT nIdx = -1, bool bCopyFont = true) = 0;
    virtual INT FontRemove(INT nIdx = 0, INT nCountToRemove = -1) = 0;
    virtual bool Resort(bool bColumns, IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                              IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const = 0;
    // nTo is an insertion point counted before the move: the series lands before the one that
    // was at nTo.
    virtual bool SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) = 0;
    virtual bool SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter, IDataProviderEvents* pEvents,
                            bool bColumns);
    virtual bool ForEach(const GridCellRangeArray& arrRanges, IDataProviderForEachCallBack* pCallBack,
                         DWORD dwParam = 0, ULONG* pnVisitIndex = nullptr, ULONG* pnColNo = nullptr,
                         ULONG* pnRowNo = nullptr, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = false,
                         bool bColumnDefault = true);
    virtual CExtGridJoinManager* JoinManagerGet();
    virtual void OnJoinAdded(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight);
    virtual void OnJoinRemoved(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight);
    virtual void OnJoinMoved(ULONG nColNoOld, ULONG nRowNoOld, ULONG nColNoNew, ULONG nRowNoNew, ULONG nWidth,
                             ULONG nHeight);
    virtual void OnJoinResized(ULONG nColNo, ULONG nRowNo, ULONG nWidthOld, ULONG nHeightOld, ULONG nWidthNew,
                               ULONG nHeightNew);

    // A copy of the text, with its terminating zero, in provider memory; null for null.
    LPSTR DataStringCopy(LPCSTR lpszText);
    bool CellRangeClear(ULONG nColNo, ULONG nRowNo, ULONG nColCount = 1, ULONG nRowCount = 1,
                        ULONG* pnUpdatedCount = nullptr);

protected:
    DWORD m_dwDataProviderFlags;
};
