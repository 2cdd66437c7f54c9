#include "ExtGridDataProviderSparse.h"

#include "CExtGridCell.h"
#include "CExtGridJoinManager.h"
#include "ExtGridSortEngine.h"

#include <vector>

IMPLEMENT_DYNAMIC(CExtGridDataProviderSparse, CExtGridDataProvider)

static ULONG SparseKeyX(__int64 nKey) { return (ULONG)((unsigned __int64)nKey & 0xFFFFFFFFu); }
static ULONG SparseKeyY(__int64 nKey) { return (ULONG)((unsigned __int64)nKey >> 32); }

CExtGridDataProviderSparse::CExtGridDataProviderSparse(IMalloc* pDataAlloc, IMalloc* pCellAlloc, ULONG nGranularity)
    : m_pDataAlloc(pDataAlloc), m_pCellAlloc(pCellAlloc), m_pLargeDataAlloc(nullptr),
      m_nGranularity(nGranularity < 2 ? 1 : nGranularity), m_nColLimit(1), m_nRowLimit(1), m_nReservedCols(0),
      m_nReservedRows(0), m_mapCells(10, 17, true), m_mapPositions(10, 17, true), m_nSortFlags(0x03)
{
    if (m_pDataAlloc != nullptr)
        m_pDataAlloc->AddRef();
    if (m_pCellAlloc != nullptr)
        m_pCellAlloc->AddRef();
    if (m_pCellAlloc == nullptr)
        m_pCellAlloc = CExtAlloc::Create(256, false, nullptr, true, 1);
    if (m_pCellAlloc != nullptr && m_pDataAlloc == nullptr)
    {
        if (m_nGranularity > 1)
        {
            m_pDataAlloc = m_pCellAlloc;
            m_pDataAlloc->AddRef();
        }
        else
            m_pDataAlloc = CExtAlloc::Create(1, false, nullptr, true, 1);
    }
    if (m_pCellAlloc == nullptr || m_pDataAlloc == nullptr)
    {
        if (m_pCellAlloc != nullptr)
            m_pCellAlloc->Release();
        if (m_pDataAlloc != nullptr)
            m_pDataAlloc->Release();
        AfxThrowMemoryException();
    }
}

CExtGridDataProviderSparse::~CExtGridDataProviderSparse()
{
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        CExtGridCell::DestroyAndFree(pCell, m_pCellAlloc);
    }
    m_mapCells.FreeAll();
    m_mapPositions.FreeAll();
    for (IMalloc* p : {m_pLargeDataAlloc, m_pDataAlloc, m_pCellAlloc})
        if (p != nullptr)
            p->Release();
}

// ---- maps

void CExtGridDataProviderSparse::CellEnter(__int64 nKey, CExtGridCell* pCell)
{
    m_mapCells.LookupOrAdd(nKey) = pCell;
    m_mapPositions.LookupOrAdd(pCell) = nKey;
}

void CExtGridDataProviderSparse::CellDrop(__int64 nKey, CExtGridCell* pCell)
{
    m_mapCells.RemoveKey(nKey);
    m_mapPositions.RemoveKey(pCell);
    CExtGridCell::DestroyAndFree(pCell, m_pCellAlloc);
}

template <class Fn>
void CExtGridDataProviderSparse::Rekey(Fn&& fnWhere)
{
    std::vector<CRekeyed> affected;
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        ULONG nX = SparseKeyX(nKey), nY = SparseKeyY(nKey);
        const int nWhat = fnWhere(SparseKeyX(nKey), SparseKeyY(nKey), nX, nY);
        if (nWhat != 0)
            affected.push_back({nKey, PositionKey(nX, nY), pCell, nWhat == 2});
    }
    for (const CRekeyed& r : affected)
        m_mapCells.RemoveKey(r.nOldKey);
    for (const CRekeyed& r : affected)
    {
        if (r.bDestroy)
        {
            m_mapPositions.RemoveKey(r.pCell);
            CExtGridCell::DestroyAndFree(r.pCell, m_pCellAlloc);
        }
        else
            CellEnter(r.nNewKey, r.pCell);
    }
}

// ---- memory and counts

void* CExtGridDataProviderSparse::DataMemoryAlloc(INT_PTR nByteCount)
{
    if (nByteCount < 1)
        return nullptr;
    ULONGLONG nSize = (ULONGLONG)nByteCount;
    if (m_nGranularity > 1)
        nSize = (nSize + m_nGranularity - 1) / m_nGranularity * m_nGranularity;
    if (nSize > 0xFFFFFFF0ull)
        return nullptr;
    IMalloc* pAlloc = m_pDataAlloc;
    CExtAlloc* pExt = dynamic_cast<CExtAlloc*>(m_pDataAlloc);
    if (nSize > 256 && pExt != nullptr && pExt->IsPooled())
    {
        // A block of 256 large texts would be 256 times the text: plain memory instead.
        if (m_pLargeDataAlloc == nullptr)
            m_pLargeDataAlloc = CExtAlloc::Create(1, false, nullptr, true, 1);
        pAlloc = m_pLargeDataAlloc;
        if (pAlloc == nullptr)
            return nullptr;
    }
    return pAlloc->Alloc((SIZE_T)nSize);
}

void CExtGridDataProviderSparse::DataMemoryFree(void* pMemory)
{
    if (pMemory == nullptr)
        return;
    for (IMalloc* p : {m_pDataAlloc, m_pLargeDataAlloc})
    {
        if (p != nullptr && p->DidAlloc(pMemory) == 1)
        {
            p->Free(pMemory);
            return;
        }
    }
}

ULONG CExtGridDataProviderSparse::ColumnCountGet() const { return m_nColLimit - 1; }

ULONG CExtGridDataProviderSparse::RowCountGet() const { return m_nRowLimit - 1; }

void CExtGridDataProviderSparse::MemoryMinimize() {}

// ---- defaults

bool CExtGridDataProviderSparse::DefaultSetKey(__int64 nKey, CExtGridCell* pCell)
{
    CExtGridCell* pOld = nullptr;
    const bool bHad = m_mapCells.Lookup(nKey, pOld) && pOld != nullptr;
    if (pCell == nullptr)
    {
        if (!bHad)
            return false;
        CellDrop(nKey, pOld);
        return true;
    }
    if (bHad && pOld == pCell)
        return true;
    if (bHad)
        CellDrop(nKey, pOld);
    CExtGridCell* pClone = pCell->Clone(m_pCellAlloc);
    if (pClone == nullptr)
        return false;
    pClone->DataProviderSet(this);
    CellEnter(nKey, pClone);
    return true;
}

bool CExtGridDataProviderSparse::RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell)
{
    return DefaultSetKey(PositionKey(0, nRowNo + 1), pCell);
}

bool CExtGridDataProviderSparse::ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell)
{
    return DefaultSetKey(PositionKey(nColNo + 1, 0), pCell);
}

CExtGridCell* CExtGridDataProviderSparse::RowDefaultGet(ULONG nRowNo)
{
    CExtGridCell* pCell = nullptr;
    m_mapCells.Lookup(PositionKey(0, nRowNo + 1), pCell);
    return pCell;
}

CExtGridCell* CExtGridDataProviderSparse::ColumnDefaultGet(ULONG nColNo)
{
    CExtGridCell* pCell = nullptr;
    m_mapCells.Lookup(PositionKey(nColNo + 1, 0), pCell);
    return pCell;
}

void CExtGridDataProviderSparse::DefaultsClearWhere(bool bColumns)
{
    Rekey([&](ULONG nX, ULONG nY, ULONG&, ULONG&) {
        if (bColumns)
            return (nY == 0 && nX != 0) ? 2 : 0;
        return (nX == 0 && nY != 0) ? 2 : 0;
    });
}

void CExtGridDataProviderSparse::RowDefaultsClear() { DefaultsClearWhere(false); }

void CExtGridDataProviderSparse::ColumnDefaultsClear() { DefaultsClearWhere(true); }

// ---- cells

CExtGridCell* CExtGridDataProviderSparse::CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC,
                                                 bool bFromDefault, bool bColumnDefault)
{
    if ((ULONGLONG)nColNo + 1 >= m_nColLimit || (ULONGLONG)nRowNo + 1 >= m_nRowLimit)
        return nullptr;
    const __int64 nKey = PositionKey(nColNo + 1, nRowNo + 1);
    CExtGridCell* pCell = nullptr;
    if (m_mapCells.Lookup(nKey, pCell) && pCell != nullptr)
        return pCell;
    CExtGridCell* pNew = nullptr;
    if (pInitRTC != nullptr)
        pNew = CellCreateOnAllocator(pInitRTC, m_pCellAlloc, false);
    else
    {
        if (!bFromDefault)
            return nullptr;
        CExtGridCell* pDefault = bColumnDefault ? ColumnDefaultGet(nColNo) : RowDefaultGet(nRowNo);
        if (pDefault == nullptr)
            return nullptr;
        pNew = pDefault->Clone(m_pCellAlloc);
    }
    if (pNew == nullptr)
        return nullptr;
    pNew->DataProviderSet(this);
    CellEnter(nKey, pNew);
    return pNew;
}

bool CExtGridDataProviderSparse::CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                                 const CExtGridCell* pCellValue, bool bReplaceCell, CRuntimeClass*,
                                                 bool, bool, ULONG* pnUpdatedCount)
{
    if (pnUpdatedCount != nullptr)
        *pnUpdatedCount = 0;
    if (nColCount == 0 || nRowCount == 0 || (ULONGLONG)nColNo + nColCount > ColumnCountGet()
        || (ULONGLONG)nRowNo + nRowCount > RowCountGet())
        return false;
    std::vector<std::pair<__int64, CExtGridCell*>> inside;
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        const ULONG nX = SparseKeyX(nKey), nY = SparseKeyY(nKey);
        if (nX == 0 || nY == 0)
            continue; // a default
        if (nX - 1 >= nColNo && nX - 1 < nColNo + nColCount && nY - 1 >= nRowNo && nY - 1 < nRowNo + nRowCount)
            inside.push_back({nKey, pCell});
    }
    ULONG nCount = 0;
    try
    {
        for (const auto& it : inside)
        {
            if (pCellValue != nullptr && !bReplaceCell)
            {
                it.second->Assign(*pCellValue);
                it.second->DataProviderSet(this);
            }
            else
            {
                CellDrop(it.first, it.second);
                if (pCellValue != nullptr)
                {
                    CExtGridCell* pNew = pCellValue->Clone(m_pCellAlloc);
                    if (pNew == nullptr)
                        return false;
                    pNew->DataProviderSet(this);
                    CellEnter(it.first, pNew);
                }
            }
            ++nCount;
            if (pnUpdatedCount != nullptr)
                *pnUpdatedCount = nCount;
        }
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    catch (...)
    {
        return false;
    }
    return true;
}

bool CExtGridDataProviderSparse::ForEach(const GridCellRangeArray& arrRanges, IDataProviderForEachCallBack* pCallBack,
                                         DWORD dwParam, ULONG* pnVisitIndex, ULONG* pnColNo, ULONG* pnRowNo,
                                         CRuntimeClass* pInitRTC, bool bFromDefault, bool bColumnDefault)
{
    if (pInitRTC != nullptr || bFromDefault)
        return CExtGridDataProvider::ForEach(arrRanges, pCallBack, dwParam, pnVisitIndex, pnColNo, pnRowNo, pInitRTC,
                                             bFromDefault, bColumnDefault);
    if (pnVisitIndex != nullptr)
        *pnVisitIndex = 0;
    if (pnColNo != nullptr)
        *pnColNo = (ULONG)-1;
    if (pnRowNo != nullptr)
        *pnRowNo = (ULONG)-1;
    if (pCallBack == nullptr)
        return false;
    struct Visit
    {
        CExtGridCell* pCell;
        ULONG nCol, nRow;
    };
    std::vector<Visit> visits;
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        const ULONG nX = SparseKeyX(nKey), nY = SparseKeyY(nKey);
        if (nX == 0 || nY == 0)
            continue;
        if (arrRanges.CellRangeArrayContainsPoint((LONG)(nX - 1), (LONG)(nY - 1)))
            visits.push_back({pCell, nX - 1, nY - 1});
    }
    ULONG nVisit = 0;
    for (const Visit& v : visits)
    {
        if (pnVisitIndex != nullptr)
            *pnVisitIndex = nVisit;
        if (pnColNo != nullptr)
            *pnColNo = v.nCol;
        if (pnRowNo != nullptr)
            *pnRowNo = v.nRow;
        if (!pCallBack->OnForEachCell(dwParam, v.pCell, nVisit, v.nCol, v.nRow, arrRanges))
            return false;
        ++nVisit;
    }
    return true;
}

// ---- inserting and removing series

bool CExtGridDataProviderSparse::ColumnInsert(ULONG nColNo, ULONG nInsertCount)
{
    if (nInsertCount == 0)
        return true;
    if (nColNo > ColumnCountGet() || (ULONGLONG)m_nColLimit + nInsertCount > 0xFFFFFFFEull)
        return false;
    Rekey([&](ULONG nX, ULONG, ULONG& nNewX, ULONG&) {
        if (nX < nColNo + 1)
            return 0;
        nNewX = nX + nInsertCount;
        return 1;
    });
    m_nColLimit += nInsertCount;
    m_orderRows.AdjustForInsertRemove((LONG)nColNo, (LONG)nInsertCount, true);
    if (CExtGridJoinManager* pJoins = JoinManagerGet())
        pJoins->OnColumnsInserted(nColNo, nInsertCount, *this);
    return true;
}

bool CExtGridDataProviderSparse::RowInsert(ULONG nRowNo, ULONG nInsertCount)
{
    if (nInsertCount == 0)
        return true;
    if (nRowNo > RowCountGet() || (ULONGLONG)m_nRowLimit + nInsertCount > 0xFFFFFFFEull)
        return false;
    Rekey([&](ULONG, ULONG nY, ULONG&, ULONG& nNewY) {
        if (nY < nRowNo + 1)
            return 0;
        nNewY = nY + nInsertCount;
        return 1;
    });
    m_nRowLimit += nInsertCount;
    m_orderColumns.AdjustForInsertRemove((LONG)nRowNo, (LONG)nInsertCount, true);
    if (CExtGridJoinManager* pJoins = JoinManagerGet())
        pJoins->OnRowsInserted(nRowNo, nInsertCount, *this);
    return true;
}

bool CExtGridDataProviderSparse::ColumnRemove(ULONG nColNo, ULONG nRemoveCount)
{
    if (nColNo >= ColumnCountGet())
        return false;
    if (nRemoveCount == 0)
        return true;
    if ((ULONGLONG)nColNo + nRemoveCount > ColumnCountGet())
        return false;
    const ULONG nFirstX = nColNo + 1, nEndX = nColNo + 1 + nRemoveCount;
    Rekey([&](ULONG nX, ULONG, ULONG& nNewX, ULONG&) {
        if (nX < nFirstX)
            return 0;
        if (nX < nEndX)
            return 2;
        nNewX = nX - nRemoveCount;
        return 1;
    });
    m_nColLimit -= nRemoveCount;
    m_orderRows.AdjustForInsertRemove((LONG)nColNo, (LONG)nRemoveCount, false);
    if (CExtGridJoinManager* pJoins = JoinManagerGet())
        pJoins->OnColumnsRemoved(nColNo, nRemoveCount, *this);
    return true;
}

bool CExtGridDataProviderSparse::RowRemove(ULONG nRowNo, ULONG nRemoveCount)
{
    if (nRowNo >= RowCountGet())
        return false;
    if (nRemoveCount == 0)
        return true;
    if ((ULONGLONG)nRowNo + nRemoveCount > RowCountGet())
        return false;
    const ULONG nFirstY = nRowNo + 1, nEndY = nRowNo + 1 + nRemoveCount;
    Rekey([&](ULONG, ULONG nY, ULONG&, ULONG& nNewY) {
        if (nY < nFirstY)
            return 0;
        if (nY < nEndY)
            return 2;
        nNewY = nY - nRemoveCount;
        return 1;
    });
    m_nRowLimit -= nRemoveCount;
    m_orderColumns.AdjustForInsertRemove((LONG)nRowNo, (LONG)nRemoveCount, false);
    if (CExtGridJoinManager* pJoins = JoinManagerGet())
        pJoins->OnRowsRemoved(nRowNo, nRemoveCount, *this);
    return true;
}

// ---- outer totals and on-demand queries

bool CExtGridDataProviderSparse::OuterCellsReserve(ULONG nColTotal, ULONG nRowTotal)
{
    m_nReservedCols = nColTotal;
    m_nReservedRows = nRowTotal;
    return false;
}

void CExtGridDataProviderSparse::OuterCellsReservedGet(ULONG* pnColTotal, ULONG* pnRowTotal) const
{
    if (pnColTotal != nullptr)
        *pnColTotal = m_nReservedCols;
    if (pnRowTotal != nullptr)
        *pnRowTotal = m_nReservedRows;
}

bool CExtGridDataProviderSparse::VisibleRangePrepare(const CExtScrollItemCacheInfo&, const CExtScrollItemCacheInfo&)
{
    return true;
}

bool CExtGridDataProviderSparse::FirstRecordInViewQuery(bool) { return true; }

bool CExtGridDataProviderSparse::LastRecordInViewQuery(bool) { return true; }

ULONG CExtGridDataProviderSparse::VirtualColumnCountGet() const { return ColumnCountGet(); }

ULONG CExtGridDataProviderSparse::VirtualRowCountGet() const { return RowCountGet(); }

// ---- sorting, moving and swapping series

bool CExtGridDataProviderSparse::SortOrderCheckRange(const CExtGridDataSortOrder& order, bool bColumns) const
{
    const ULONG nCount = bColumns ? RowCountGet() : ColumnCountGet();
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        const LONG n = order.GetAt(i).m_nRowColNo;
        if (n < 0 || (ULONG)n >= nCount)
            return false;
    }
    return true;
}

int CExtGridDataProviderSparse::CellCompare(const CExtGridCell* pCellA, const CExtGridCell* pCellB) const
{
    if (pCellA == nullptr)
        return pCellB == nullptr ? 0 : -1;
    if (pCellB == nullptr)
        return 1;
    return pCellA->Compare(6, *pCellB, 0xB0000, 0x80, 0);
}

int CExtGridDataProviderSparse::SeriesCompare(ULONG nSeriesA, ULONG nSeriesB, bool bColumns,
                                              const CExtGridDataSortOrder& order)
{
    if (nSeriesA == nSeriesB)
        return 0;
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        const ULONG nRule = (ULONG)order.GetAt(i).m_nRowColNo;
        CExtGridCell* pA = bColumns ? CellGet(nSeriesA, nRule, nullptr, true, true) : CellGet(nRule, nSeriesA, nullptr, true, true);
        CExtGridCell* pB = bColumns ? CellGet(nSeriesB, nRule, nullptr, true, true) : CellGet(nRule, nSeriesB, nullptr, true, true);
        const int n = order.GetAt(i).m_bAscending ? CellCompare(pA, pB) : CellCompare(pB, pA);
        if (n != 0)
            return n;
    }
    return 0;
}

bool CExtGridDataProviderSparse::SeriesQuickSort(bool bColumns, IDataProviderEvents* pEvents,
                                                 const CExtGridDataSortOrder& order, ULONG& nSwapCounter, ULONG nLow,
                                                 ULONG nHigh)
{
    return GridSortSeriesRange(
        nLow, nHigh, order,
        [&](ULONG nSeries, LONG nRule) {
            return bColumns ? CellGet(nSeries, (ULONG)nRule, nullptr, true, true)
                            : CellGet((ULONG)nRule, nSeries, nullptr, true, true);
        },
        [&](const CExtGridCell* a, const CExtGridCell* b) { return CellCompare(a, b); },
        [&](ULONG a, ULONG b) { return SeriesSwap(a, b, nSwapCounter, pEvents, bColumns); });
}

bool CExtGridDataProviderSparse::SortOrderUpdate(bool bColumns, IDataProviderEvents* pEvents)
{
    if ((m_nSortFlags & (bColumns ? 0x01 : 0x02)) == 0)
        return true;
    const CExtGridDataSortOrder& order = bColumns ? m_orderColumns : m_orderRows;
    if (order.IsEmpty())
        return true;
    if (!SortOrderCheckRange(order, bColumns))
        return false;
    const ULONG nFirst = bColumns ? m_nReservedCols : m_nReservedRows;
    const ULONG nTotal = bColumns ? ColumnCountGet() : RowCountGet();
    if (nTotal <= 1 || nFirst + 1 >= nTotal)
        return true;
    if (pEvents != nullptr)
        pEvents->OnSortEnter(bColumns);
    ULONG nSwapCounter = 0;
    const bool bResult = SeriesQuickSort(bColumns, pEvents, order, nSwapCounter, nFirst, nTotal - 1);
    if (pEvents != nullptr)
        pEvents->OnSortLeave(bColumns);
    return bResult;
}

bool CExtGridDataProviderSparse::Resort(bool bColumns, IDataProviderEvents* pEvents)
{
    return SortOrderUpdate(bColumns, pEvents);
}

bool CExtGridDataProviderSparse::SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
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

bool CExtGridDataProviderSparse::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    order.Assign(bColumns ? m_orderColumns : m_orderRows);
    return true;
}

bool CExtGridDataProviderSparse::SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter,
                                            IDataProviderEvents* pEvents, bool bColumns)
{
    if (pEvents != nullptr)
        pEvents->OnSeriesSwap(bColumns, nFirst, nSecond, nSwapCounter);
    const ULONG nOther = bColumns ? m_nRowLimit : m_nColLimit; // the other direction, defaults included
    if (nFirst != nSecond && (ULONGLONG)nOther < (ULONGLONG)m_mapCells.GetCount())
    {
        // Fewer positions in the two series than stored cells: look them up one by one.
        const ULONG a = nFirst + 1, b = nSecond + 1;
        std::vector<std::pair<__int64, CExtGridCell*>> fromA, fromB;
        for (ULONG k = 0; k < nOther; ++k)
        {
            CExtGridCell* pCell = nullptr;
            const __int64 nKeyA = bColumns ? PositionKey(a, k) : PositionKey(k, a);
            const __int64 nKeyB = bColumns ? PositionKey(b, k) : PositionKey(k, b);
            if (m_mapCells.Lookup(nKeyA, pCell))
                fromA.push_back({nKeyB, pCell});
            if (m_mapCells.Lookup(nKeyB, pCell))
                fromB.push_back({nKeyA, pCell});
        }
        for (const auto& it : fromA)
            m_mapCells.RemoveKey(m_mapPositions.LookupOrAdd(it.second));
        for (const auto& it : fromB)
            m_mapCells.RemoveKey(m_mapPositions.LookupOrAdd(it.second));
        for (const auto& it : fromA)
            CellEnter(it.first, it.second);
        for (const auto& it : fromB)
            CellEnter(it.first, it.second);
        (bColumns ? m_orderRows : m_orderColumns).AdjustForSwap((LONG)nFirst, (LONG)nSecond);
    }
    else if (nFirst != nSecond)
    {
        const ULONG a = nFirst + 1, b = nSecond + 1;
        Rekey([&](ULONG nX, ULONG nY, ULONG& nNewX, ULONG& nNewY) {
            ULONG& rOn = bColumns ? nNewX : nNewY;
            const ULONG nOn = bColumns ? nX : nY;
            if (nOn == a)
                rOn = b;
            else if (nOn == b)
                rOn = a;
            else
                return 0;
            return 1;
        });
        (bColumns ? m_orderRows : m_orderColumns).AdjustForSwap((LONG)nFirst, (LONG)nSecond);
    }
    ++nSwapCounter;
    return true;
}

bool CExtGridDataProviderSparse::SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    const ULONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nFrom >= nCount || nTo > nCount)
        return false;
    if (nTo == nFrom || nTo == nFrom + 1)
        return true;
    const ULONG nDest = nFrom < nTo ? nTo - 1 : nTo;
    Rekey([&](ULONG nX, ULONG nY, ULONG& nNewX, ULONG& nNewY) {
        const ULONG nOn = bColumns ? nX : nY;
        if (nOn == 0)
            return 0; // a default of the other direction
        const ULONG n = nOn - 1;
        ULONG nNew = n;
        if (n == nFrom)
            nNew = nDest;
        else if (nFrom < nDest && n > nFrom && n <= nDest)
            nNew = n - 1;
        else if (nDest < nFrom && n >= nDest && n < nFrom)
            nNew = n + 1;
        else
            return 0;
        (bColumns ? nNewX : nNewY) = nNew + 1;
        return 1;
    });
    CExtGridDataSortOrder& order = bColumns ? m_orderRows : m_orderColumns;
    if (!order.IsEmpty())
        order.AdjustForMove((LONG)nFrom, (LONG)nTo);
    if (pEvents != nullptr)
        pEvents->OnSeriesMove(bColumns, nFrom, nTo);
    return true;
}
