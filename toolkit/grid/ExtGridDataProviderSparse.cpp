/*
 * Holds grid cells in two hash maps that mirror each other, one from packed position to cell and
 * one from cell to position. CellEnter and CellDrop change both maps together. A cell comes into
 * being when CellGet builds it for an empty position, so reading can grow the store. Inserting,
 * removing and moving series go through Rekey, which renumbers the affected keys. SeriesSwap does
 * so too unless direct lookups are cheaper. Bulk reads and writes first take a snapshot through
 * StoredCellsWhere and then work on that list.
 */
#include "ExtGridDataProviderSparse.h"

#include "CExtGridCell.h"
#include "CExtGridJoinManager.h"

#include <vector>

// The runtime class names CExtGridDataProvider as its direct base and skips the template layers
// that lie between the two in C++.
IMPLEMENT_DYNAMIC(CExtGridDataProviderSparse, CExtGridDataProvider)

static ULONG SparseKeyX(__int64 nKey) { return (ULONG)((unsigned __int64)nKey & 0xFFFFFFFFu); }
// The halves count from 1, because 0 marks a default. Key 0x0000000300000005 gives x = 5 and y =
// 3, which is the cell at column 4, row 2.
static ULONG SparseKeyY(__int64 nKey) { return (ULONG)((unsigned __int64)nKey >> 32); }

// Takes a reference on each allocator passed in and makes the ones that are null. Both limits
// start at 1, meaning no columns and no rows. A granularity of 0 or 1 is stored as 1, which turns
// off rounding of data sizes.
CExtGridDataProviderSparse::CExtGridDataProviderSparse(IMalloc* pDataAlloc, IMalloc* pCellAlloc, ULONG nGranularity)
    : m_pDataAlloc(pDataAlloc), m_pCellAlloc(pCellAlloc), m_pLargeDataAlloc(nullptr),
      m_nGranularity(nGranularity < 2 ? 1 : nGranularity), m_nColLimit(1), m_nRowLimit(1),
      m_mapCells(10, 17, true), m_mapPositions(10, 17, true)
{
    // The references are taken before anything can fail, so the failure branch below can release
    // both pointers in the same way whether they were passed in or made here.
    if (m_pDataAlloc != nullptr)
        m_pDataAlloc->AddRef();
    if (m_pCellAlloc != nullptr)
        m_pCellAlloc->AddRef();
    if (m_pCellAlloc == nullptr)
        m_pCellAlloc = CExtAlloc::Create(256, false, nullptr, true, 1);
    if (m_pCellAlloc != nullptr && m_pDataAlloc == nullptr)
    {
        // With a real granularity, data and cells share one allocator. The extra AddRef lets the
        // destructor release both members independently.
        if (m_nGranularity > 1)
        {
            m_pDataAlloc = m_pCellAlloc;
            m_pDataAlloc->AddRef();
        }
        else
            m_pDataAlloc = CExtAlloc::Create(1, false, nullptr, true, 1);
    }
    // A constructor that throws never gets its destructor run, so the references held so far must
    // be given back here before the exception is raised.
    if (m_pCellAlloc == nullptr || m_pDataAlloc == nullptr)
    {
        if (m_pCellAlloc != nullptr)
            m_pCellAlloc->Release();
        if (m_pDataAlloc != nullptr)
            m_pDataAlloc->Release();
        AfxThrowMemoryException();
    }
}

// Destroys the cells first, because freeing them still needs m_pCellAlloc, and releases the
// allocators last. When data and cells share an allocator, it is released twice, once for each
// reference.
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
    // LookupOrAdd overwrites an existing entry, so a cell that is already stored under another key
    // gets its new key in m_mapPositions. The old key in m_mapCells is not removed here, so a
    // caller that moves a cell must do that first.
    m_mapCells.LookupOrAdd(nKey) = pCell;
    m_mapPositions.LookupOrAdd(pCell) = nKey;
}

// Takes the cell out of both maps and then frees it. The pointer is dead afterwards, so it must
// not be used again by the caller.
void CExtGridDataProviderSparse::CellDrop(__int64 nKey, CExtGridCell* pCell)
{
    m_mapCells.RemoveKey(nKey);
    m_mapPositions.RemoveKey(pCell);
    CExtGridCell::DestroyAndFree(pCell, m_pCellAlloc);
}

// Works in three passes: collect the selected cells, remove their old keys, then enter the new
// ones. Changes wait until the walk is over, so the map is not altered under its own iterator.
// Removal must come before entry because a new key can equal another cell's old key. Inserting one
// column at 0 moves x = 1 to 2 while the cell at x = 2 moves to 3.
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
        // The new coordinates start as the old ones, so fnWhere writes just the one it changes.
        ULONG nX = SparseKeyX(nKey), nY = SparseKeyY(nKey);
        const int nWhat = fnWhere(SparseKeyX(nKey), SparseKeyY(nKey), nX, nY);
        if (nWhat != 0)
            affected.push_back({nKey, PositionKey(nX, nY), pCell, nWhat == 2});
    }
    for (const CRekeyed& r : affected)
        m_mapCells.RemoveKey(r.nOldKey);
    for (const CRekeyed& r : affected)
    {
        // The pass above cleared only m_mapCells. A destroyed cell must also leave m_mapPositions
        // before it is freed, while a moved cell has its entry there overwritten by CellEnter.
        if (r.bDestroy)
        {
            m_mapPositions.RemoveKey(r.pCell);
            CExtGridCell::DestroyAndFree(r.pCell, m_pCellAlloc);
        }
        else
            CellEnter(r.nNewKey, r.pCell);
    }
}

// Returns a copied list rather than calling back during the walk, so callers may add or drop cells
// while they go through the result.
template <class Fn>
std::vector<CExtGridDataProviderSparse::CStoredCell> CExtGridDataProviderSparse::StoredCellsWhere(Fn&& fnTake) const
{
    std::vector<CStoredCell> cells;
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        const ULONG nX = SparseKeyX(nKey), nY = SparseKeyY(nKey);
        if (nX == 0 || nY == 0)
            continue; // a default
        // Keys count from 1 and callers count from 0, hence the subtraction both for the test and
        // for the returned numbers.
        if (fnTake(nX - 1, nY - 1))
            cells.push_back({nKey, pCell, nX - 1, nY - 1});
    }
    return cells;
}

// ---- memory and counts

void* CExtGridDataProviderSparse::DataMemoryAlloc(INT_PTR nByteCount)
{
    // m_pLargeDataAlloc is passed by reference and may be created by this call, when a request is
    // too large for a pooled data allocator.
    return DataMemoryAllocFrom(nByteCount, m_nGranularity, m_pDataAlloc, nullptr, m_pLargeDataAlloc);
}

void CExtGridDataProviderSparse::DataMemoryFree(void* pMemory)
{
    // A block may have come from either allocator, so both are offered and the one that recognises
    // the block frees it.
    DataMemoryFreeTo(pMemory, {m_pDataAlloc, m_pLargeDataAlloc});
}

ULONG CExtGridDataProviderSparse::ColumnCountGet() const { return m_nColLimit - 1; }

ULONG CExtGridDataProviderSparse::RowCountGet() const { return m_nRowLimit - 1; }

void CExtGridDataProviderSparse::MemoryMinimize() {}

// ---- defaults

bool CExtGridDataProviderSparse::DefaultSetKey(__int64 nKey, CExtGridCell* pCell)
{
    // Shared by row and column defaults, which differ only in their key. A null cell removes the
    // default and returns false if there was none. Any other cell is cloned, so the caller keeps
    // its own.
    CExtGridCell* pOld = nullptr;
    const bool bHad = m_mapCells.Lookup(nKey, pOld) && pOld != nullptr;
    if (pCell == nullptr)
    {
        if (!bHad)
            return false;
        CellDrop(nKey, pOld);
        return true;
    }
    // Setting the stored default to itself must stop here, since the drop below would free the
    // very cell that is about to be cloned.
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

// Returns the stored default itself, not a copy, or null when the row has none. The store keeps
// ownership.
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

// A column default has y = 0 and a row default has x = 0, so the zero half tells the two kinds
// apart from each other and from ordinary cells. The new coordinates are ignored because nothing
// is moved, only destroyed.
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
    // Widening before the addition keeps number 0xFFFFFFFF from wrapping to 0 and passing the
    // check.
    if ((ULONGLONG)nColNo + 1 >= m_nColLimit || (ULONGLONG)nRowNo + 1 >= m_nRowLimit)
        return nullptr;
    const __int64 nKey = PositionKey(nColNo + 1, nRowNo + 1);
    CExtGridCell* pCell = nullptr;
    // A stored cell wins over both the class and the defaults, which matter only for an empty
    // position.
    if (m_mapCells.Lookup(nKey, pCell) && pCell != nullptr)
        return pCell;
    CExtGridCell* pNew = nullptr;
    // A class takes precedence over the defaults. Without one, bColumnDefault picks a single
    // default to clone, and the other direction is not tried if that one is missing.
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
    // The new cell is stored under its position, so the next read finds the same object and later
    // edits to it persist.
    CellEnter(nKey, pNew);
    return pNew;
}

// Assigns into existing cells, or replaces them with clones when bReplaceCell is set. A null value
// empties the stored positions in the range. A range that is empty or reaches past the grid is
// refused before any cell changes.
bool CExtGridDataProviderSparse::CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                                 const CExtGridCell* pCellValue, bool bReplaceCell, CRuntimeClass*,
                                                 bool, bool, ULONG* pnUpdatedCount)
{
    if (pnUpdatedCount != nullptr)
        *pnUpdatedCount = 0;
    if (nColCount == 0 || nRowCount == 0 || (ULONGLONG)nColNo + nColCount > ColumnCountGet()
        || (ULONGLONG)nRowNo + nRowCount > RowCountGet())
        return false;
    // The range check above bounds both sums by the grid's counts, so the 32-bit additions in this
    // test cannot overflow. The snapshot is needed because the loop drops and enters keys.
    const std::vector<CStoredCell> inside = StoredCellsWhere([&](ULONG nCol, ULONG nRow) {
        return nCol >= nColNo && nCol < nColNo + nColCount && nRow >= nRowNo && nRow < nRowNo + nRowCount;
    });
    ULONG nCount = 0;
    try
    {
        for (const CStoredCell& it : inside)
        {
            if (pCellValue != nullptr && !bReplaceCell)
            {
                it.pCell->Assign(*pCellValue);
                it.pCell->DataProviderSet(this);
            }
            else
            {
                CellDrop(it.nKey, it.pCell);
                if (pCellValue != nullptr)
                {
                    CExtGridCell* pNew = pCellValue->Clone(m_pCellAlloc);
                    if (pNew == nullptr)
                        return false;
                    pNew->DataProviderSet(this);
                    CellEnter(it.nKey, pNew);
                }
            }
            ++nCount;
            // Written after each cell, so the caller has the right count even when the loop is
            // left early.
            if (pnUpdatedCount != nullptr)
                *pnUpdatedCount = nCount;
        }
    }
    catch (CException* e)
    {
        // MFC exceptions caught by pointer must be given back through Delete.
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
    // A class or defaults can create cells at empty positions, which a walk over stored cells
    // would miss, so the base class takes over.
    if (pInitRTC != nullptr || bFromDefault)
        return CExtGridDataProvider::ForEach(arrRanges, pCallBack, dwParam, pnVisitIndex, pnColNo, pnRowNo, pInitRTC,
                                             bFromDefault, bColumnDefault);
    // The outputs are preset, so a walk that visits nothing leaves the index at 0 and the position
    // at -1.
    if (pnVisitIndex != nullptr)
        *pnVisitIndex = 0;
    if (pnColNo != nullptr)
        *pnColNo = (ULONG)-1;
    if (pnRowNo != nullptr)
        *pnRowNo = (ULONG)-1;
    if (pCallBack == nullptr)
        return false;
    const std::vector<CStoredCell> visits = StoredCellsWhere(
        [&](ULONG nCol, ULONG nRow) { return arrRanges.CellRangeArrayContainsPoint((LONG)nCol, (LONG)nRow); });
    ULONG nVisit = 0;
    for (const CStoredCell& v : visits)
    {
        if (pnVisitIndex != nullptr)
            *pnVisitIndex = nVisit;
        if (pnColNo != nullptr)
            *pnColNo = v.nCol;
        if (pnRowNo != nullptr)
            *pnRowNo = v.nRow;
        // Returning false from the callback ends the walk, and the outputs then still name the
        // cell where it stopped.
        if (!pCallBack->OnForEachCell(dwParam, v.pCell, nVisit, v.nCol, v.nRow, arrRanges))
            return false;
        ++nVisit;
    }
    return true;
}

// ---- inserting and removing series

// Columns move along x, rows along y; the defaults of the other direction (number 0) stay.
bool CExtGridDataProviderSparse::SeriesInsert(bool bColumns, ULONG nNo, ULONG nInsertCount)
{
    // Cells at or after nNo shift up by the count. Inserting 2 columns at 3 sends x = 4 to 6,
    // while x = 3, which is column 2, stays. Column defaults carry the same x and shift with their
    // columns.
    if (nInsertCount == 0)
        return true;
    ULONG& nLimit = bColumns ? m_nColLimit : m_nRowLimit;
    // nNo may equal the count, which appends. Capping the limit at 0xFFFFFFFE keeps number + 1
    // within 32 bits for each valid series.
    if (nNo > (bColumns ? ColumnCountGet() : RowCountGet()) || (ULONGLONG)nLimit + nInsertCount > 0xFFFFFFFEull)
        return false;
    Rekey([&](ULONG nX, ULONG nY, ULONG& nNewX, ULONG& nNewY) {
        const ULONG nOn = bColumns ? nX : nY;
        if (nOn < nNo + 1)
            return 0;
        (bColumns ? nNewX : nNewY) = nOn + nInsertCount;
        return 1;
    });
    // The limit changes before SeriesCountChanged runs, because the join manager is handed this
    // provider and should find the new counts.
    nLimit += nInsertCount;
    SeriesCountChanged(bColumns, nNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderSparse::SeriesRemove(bool bColumns, ULONG nNo, ULONG nRemoveCount)
{
    ULONG& nLimit = bColumns ? m_nColLimit : m_nRowLimit;
    const ULONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    // The start is checked before the zero count, so removing nothing from a position past the end
    // still returns false.
    if (nNo >= nCount)
        return false;
    if (nRemoveCount == 0)
        return true;
    if ((ULONGLONG)nNo + nRemoveCount > nCount)
        return false;
    // In key coordinates, removing 3 columns at 2 gives nFirst = 3 and nEnd = 6. Keys 3 to 5 are
    // destroyed and 6 becomes 3.
    const ULONG nFirst = nNo + 1, nEnd = nNo + 1 + nRemoveCount;
    Rekey([&](ULONG nX, ULONG nY, ULONG& nNewX, ULONG& nNewY) {
        const ULONG nOn = bColumns ? nX : nY;
        if (nOn < nFirst)
            return 0;
        if (nOn < nEnd)
            return 2;
        (bColumns ? nNewX : nNewY) = nOn - nRemoveCount;
        return 1;
    });
    nLimit -= nRemoveCount;
    SeriesCountChanged(bColumns, nNo, nRemoveCount, false);
    return true;
}

bool CExtGridDataProviderSparse::ColumnInsert(ULONG nColNo, ULONG nInsertCount)
{
    return SeriesInsert(true, nColNo, nInsertCount);
}

bool CExtGridDataProviderSparse::RowInsert(ULONG nRowNo, ULONG nInsertCount)
{
    return SeriesInsert(false, nRowNo, nInsertCount);
}

bool CExtGridDataProviderSparse::ColumnRemove(ULONG nColNo, ULONG nRemoveCount)
{
    return SeriesRemove(true, nColNo, nRemoveCount);
}

bool CExtGridDataProviderSparse::RowRemove(ULONG nRowNo, ULONG nRemoveCount)
{
    return SeriesRemove(false, nRowNo, nRemoveCount);
}

// ---- sorting, moving and swapping series

bool CExtGridDataProviderSparse::SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter,
                                            IDataProviderEvents* pEvents, bool bColumns)
{
    // Sent before any cell moves and with the counter not yet raised, also when both numbers are
    // the same.
    if (pEvents != nullptr)
        pEvents->OnSeriesSwap(bColumns, nFirst, nSecond, nSwapCounter);
    const ULONG nOther = bColumns ? m_nRowLimit : m_nColLimit; // the other direction, defaults included
    // With 100 rows, nOther is 101, so swapping two columns costs 202 lookups. That beats walking
    // the map once more than 101 cells are stored.
    if (nFirst != nSecond && (ULONGLONG)nOther < (ULONGLONG)m_mapCells.GetCount())
    {
        // Fewer positions in the two series than stored cells: look them up one by one.
        const ULONG a = nFirst + 1, b = nSecond + 1;
        std::vector<std::pair<__int64, CExtGridCell*>> fromA, fromB;
        // k = 0 is the default's slot, so the defaults of the two series swap along with their
        // cells.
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
        // The lists hold only the new keys, so the old ones are read from m_mapPositions. Both
        // removal loops must finish before any CellEnter, since each series moves onto the keys of
        // the other.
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

// nTo is the gap before which the series lands, so it may equal the count to move to the end. The
// gaps on either side of nFrom leave it in place, and then no event is sent.
bool CExtGridDataProviderSparse::SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    const ULONG nCount = bColumns ? ColumnCountGet() : RowCountGet();
    if (nFrom >= nCount || nTo > nCount)
        return false;
    if (nTo == nFrom || nTo == nFrom + 1)
        return true;
    // Taking the series out closes its gap, so a forward move lands one lower. From 1 to 4 gives
    // nDest = 3: series 1 becomes 3, 2 becomes 1 and 3 becomes 2. From 4 to 1 gives nDest = 1, and
    // series 1 to 3 each go up by one.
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
    // Rules of a row sort name columns, so moving columns renumbers m_orderRows, and moving rows
    // renumbers m_orderColumns.
    CExtGridDataSortOrder& order = bColumns ? m_orderRows : m_orderColumns;
    if (!order.IsEmpty())
        order.AdjustForMove((LONG)nFrom, (LONG)nTo);
    if (pEvents != nullptr)
        pEvents->OnSeriesMove(bColumns, nFrom, nTo);
    return true;
}
