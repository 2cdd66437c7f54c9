/*
 * Keeps a grid's cells in memory as an array of columns, each a vector of cell pointers indexed by
 * row, next to lists of icons and fonts. A null vector or a null entry stands for cells not made
 * yet; CellGet and CellRangeAssign make them on demand from a class, a default or a given value.
 * Inserting, removing, moving and swapping shift pointers only, so a surviving cell keeps its
 * address. Every vector must hold at least m_nRowCount entries, which is why the counts change
 * only at fixed points among the memory steps. Cells, vectors and cell data have their own
 * allocator pointers, which may share one allocator.
 */
#include "ExtGridDataProviderMemory.h"

#include "CExtGridCell.h"
#include "CExtGridJoinManager.h"

#include <ExtCmdIcon.h>

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Images and fonts

// Deletes and removes nCountToRemove owned entries from nIdx (a negative count: to the end);
// the count removed.
template <class T>
static INT ProviderOwnedRemove(CArray<T*, T*>& arr, INT nIdx, INT nCountToRemove)
{
    const INT nCount = (INT)arr.GetSize();
    if (nIdx < 0 || nCountToRemove == 0 || nCount == 0 || nIdx >= nCount)
        return 0;
    // Comparing with the rest of the list avoids adding index and count, which could overflow.
    // With 5 entries, index 3 and count 10, the count becomes 2.
    if (nCountToRemove < 0 || nCountToRemove > nCount - nIdx)
        nCountToRemove = nCount - nIdx;
    // RemoveAt drops only the pointers, so the objects have to be deleted first.
    for (INT i = 0; i < nCountToRemove; ++i)
        delete arr[nIdx + i];
    arr.RemoveAt(nIdx, nCountToRemove);
    return nCountToRemove;
}

template <class TBase>
INT CExtGDPI<TBase>::IconInsert(CExtCmdIcon* pIcon, INT nIdx, bool bCopyIcon)
{
    if (pIcon == nullptr)
        return -1;
    const INT nCount = (INT)m_arrIcons.GetSize();
    // An index outside 0 to nCount, the default -1 included, appends; nCount itself is a valid
    // insertion point.
    const INT nPos = (nIdx >= 0 && nIdx <= nCount) ? nIdx : nCount;
    // Without copying, the list takes over the caller's object and IconRemove later deletes it, so
    // it must come from new and the caller must not delete it.
    CExtCmdIcon* pKeep = bCopyIcon ? new CExtCmdIcon(*pIcon) : pIcon;
    m_arrIcons.InsertAt(nPos, pKeep);
    return nPos;
}

template <class TBase>
INT CExtGDPI<TBase>::IconRemove(INT nIdx, INT nCountToRemove)
{
    return ProviderOwnedRemove(m_arrIcons, nIdx, nCountToRemove);
}

template <class TBase>
INT CExtGDPF<TBase>::FontInsert(HFONT hFont, INT nIdx, bool bCopyFont)
{
    if (hFont == nullptr)
        return -1;
    const INT nCount = (INT)m_arrFonts.GetSize();
    const INT nPos = (nIdx >= 0 && nIdx <= nCount) ? nIdx : nCount;
    CExtGDPFFont* pFont = new CExtGDPFFont;
    if (bCopyFont)
    {
        LOGFONTA lf;
        // The handle must yield a complete LOGFONTA; a handle of another kind of object is refused
        // here, before a font is created from the structure.
        if (::GetObjectA(hFont, sizeof lf, &lf) != sizeof lf)
        {
            delete pFont;
            return -1;
        }
        pFont->m_hFont = ::CreateFontIndirectA(&lf);
        // Marks the handle as created here, in contrast to the branch below, which stores the
        // caller's own handle.
        pFont->m_bOwned = true;
        if (pFont->m_hFont == nullptr)
        {
            delete pFont;
            return -1;
        }
    }
    else
        pFont->m_hFont = hFont;
    // The list is touched only after the font exists, so a failure above leaves it unchanged.
    m_arrFonts.InsertAt(nPos, pFont);
    return nPos;
}

template <class TBase>
INT CExtGDPF<TBase>::FontRemove(INT nIdx, INT nCountToRemove)
{
    return ProviderOwnedRemove(m_arrFonts, nIdx, nCountToRemove);
}

// The member bodies are in a source file, so code exists only for the bases named here; using
// another base needs its own instantiation.
template class CExtGDPI<CExtGridDataProvider>;
template class CExtGDPF<CExtGDPI<CExtGridDataProvider>>;

// ---------------------------------------------------------------------------------------------
// CExtGridDataProviderBL

IMPLEMENT_DYNAMIC(CExtGridDataProviderBL, CExtGridDataProvider)

CExtGridDataProviderBL::CExtGridDataProviderBL()
    : m_mapColumnDefaults(10), m_mapRowDefaults(10)
{
}

// The defaults go with the allocator that holds them: a derived layer clears them while its
// allocator is still there.
CExtGridDataProviderBL::~CExtGridDataProviderBL() = default;

// Stores a clone of pCell as the default of one column or row, replacing the earlier one. A null
// pCell removes the default instead, and the result is then false when there was none.
bool CExtGridDataProviderBL::DefaultSetData(bool bColumn, ULONG nNo, CExtGridCell* pCell)
{
    CMap<ULONG, ULONG, CExtGridCell*, CExtGridCell*>& map = bColumn ? m_mapColumnDefaults : m_mapRowDefaults;
    CExtGridCell* pOld = nullptr;
    const bool bHad = map.Lookup(nNo, pOld) && pOld != nullptr;
    if (pCell == nullptr)
    {
        if (!bHad)
            return false;
        map.RemoveKey(nNo);
        CExtGridCell::DestroyAndFree(pOld, CellAllocatorGet());
        return true;
    }
    // Setting the stored default to itself must stop here: the steps below would destroy the cell
    // before cloning it.
    if (bHad && pOld == pCell)
        return true;
    if (bHad)
    {
        map.RemoveKey(nNo);
        CExtGridCell::DestroyAndFree(pOld, CellAllocatorGet());
    }
    CExtGridCell* pClone = pCell->Clone(CellAllocatorGet());
    if (pClone == nullptr)
        return false;
    // The clone belongs to this provider from now on, so it is tied to it before it can be found
    // in the map.
    pClone->DataProviderSet(this);
    map.SetAt(nNo, pClone);
    return true;
}

CExtGridCell* CExtGridDataProviderBL::DefaultGetData(bool bColumn, ULONG nNo) const
{
    // Stays null when the lookup finds nothing, which is how callers learn that there is no
    // default.
    CExtGridCell* pCell = nullptr;
    (bColumn ? m_mapColumnDefaults : m_mapRowDefaults).Lookup(nNo, pCell);
    return pCell;
}

void CExtGridDataProviderBL::DefaultsClearData(bool bColumn)
{
    CMap<ULONG, ULONG, CExtGridCell*, CExtGridCell*>& map = bColumn ? m_mapColumnDefaults : m_mapRowDefaults;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        ULONG nNo = 0;
        CExtGridCell* pCell = nullptr;
        // GetNextAssoc moves pos on before the cell is destroyed, and the map keeps its entries,
        // now stale, until RemoveAll after the loop.
        map.GetNextAssoc(pos, nNo, pCell);
        if (pCell != nullptr)
            CExtGridCell::DestroyAndFree(pCell, CellAllocatorGet());
    }
    map.RemoveAll();
}

bool CExtGridDataProviderBL::RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell)
{
    return DefaultSetData(false, nRowNo, pCell);
}

bool CExtGridDataProviderBL::ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell)
{
    return DefaultSetData(true, nColNo, pCell);
}

void CExtGridDataProviderBL::RowDefaultsClear() { DefaultsClearData(false); }

void CExtGridDataProviderBL::ColumnDefaultsClear() { DefaultsClearData(true); }

CExtGridCell* CExtGridDataProviderBL::RowDefaultGet(ULONG nRowNo) { return DefaultGetData(false, nRowNo); }

CExtGridCell* CExtGridDataProviderBL::ColumnDefaultGet(ULONG nColNo) { return DefaultGetData(true, nColNo); }

// ---------------------------------------------------------------------------------------------
// CExtGridDataProviderMemory

IMPLEMENT_DYNAMIC(CExtGridDataProviderMemory, CExtGridDataProviderBL)

static IMalloc* MemoryProviderAdopt(IMalloc* pAlloc)
{
    // Each member holding an allocator owns one reference, even when two members share the same
    // allocator; the destructor releases once per member.
    if (pAlloc != nullptr)
        pAlloc->AddRef();
    return pAlloc;
}

static IMalloc* MemoryProviderNewAlloc(DWORD nSlots, DWORD nGranularity)
{
    IMalloc* p = CExtAlloc::Create(nSlots, false, nullptr, true, nGranularity);
    // Throwing instead of returning null lets the constructor release what it already holds in one
    // place.
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

// Takes a reference to each allocator passed in and fills the gaps in the order cells, data,
// vectors, because data may share the cell allocator and vectors may share the data allocator.
// Granularity 0 and 1 both end up as 1.
CExtGridDataProviderMemory::CExtGridDataProviderMemory(IMalloc* pDataAlloc, IMalloc* pCellAlloc,
                                                       IMalloc* pVectorAlloc, ULONG nGranularity)
    : m_pDataAlloc(MemoryProviderAdopt(pDataAlloc)), m_pCellAlloc(MemoryProviderAdopt(pCellAlloc)),
      m_pVectorAlloc(MemoryProviderAdopt(pVectorAlloc)), m_pLargeDataAlloc(nullptr),
      m_nGranularity(nGranularity < 2 ? 1 : nGranularity), m_nColCount(0), m_nRowCount(0), m_pColumns(nullptr)
{
    try
    {
        if (m_pCellAlloc == nullptr)
            m_pCellAlloc = MemoryProviderNewAlloc(256, 1);
        bool bDataMadeHere = false;
        if (m_pDataAlloc == nullptr)
        {
            // A granularity above 1 puts the data on the cell allocator, with a second reference
            // of its own.
            if (m_nGranularity > 1)
                m_pDataAlloc = MemoryProviderAdopt(m_pCellAlloc);
            else
            {
                m_pDataAlloc = MemoryProviderNewAlloc(1, 1);
                bDataMadeHere = true;
            }
        }
        // Vectors share the data allocator only if it was made just above. With nothing passed in,
        // granularity 1 gives one allocator for data and vectors, while granularity 8 gives one
        // for cells and data and a separate one for vectors.
        if (m_pVectorAlloc == nullptr)
            m_pVectorAlloc = bDataMadeHere ? MemoryProviderAdopt(m_pDataAlloc) : MemoryProviderNewAlloc(1, 1024);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the references
        // are given back here. A shared allocator appears twice in the list and is released twice,
        // matching its two references.
        for (IMalloc* p : {m_pDataAlloc, m_pCellAlloc, m_pVectorAlloc})
            if (p != nullptr)
                p->Release();
        throw;
    }
}

CExtGridDataProviderMemory::~CExtGridDataProviderMemory()
{
    // Cells and defaults live in memory of the allocators, so both must be gone before the
    // allocators are released below.
    FreeRowBlock(true);
    DefaultsClearData(true);
    DefaultsClearData(false);
    for (IMalloc* p : {m_pLargeDataAlloc, m_pVectorAlloc, m_pDataAlloc, m_pCellAlloc})
        if (p != nullptr)
            p->Release();
}

IMalloc* CExtGridDataProviderMemory::CellAllocatorGet()
{
    return m_pCellAlloc;
}

void* CExtGridDataProviderMemory::DataMemoryAlloc(INT_PTR nByteCount)
{
    // A plain vector allocator takes the large data.
    CExtAlloc* pVector = dynamic_cast<CExtAlloc*>(m_pVectorAlloc);
    // Null when the vector allocator is pooled or is not a CExtAlloc; it is then not offered for
    // large data.
    IMalloc* pPlain = (pVector != nullptr && !pVector->IsPooled()) ? m_pVectorAlloc : nullptr;
    return DataMemoryAllocFrom(nByteCount, m_nGranularity, m_pDataAlloc, pPlain, m_pLargeDataAlloc);
}

void CExtGridDataProviderMemory::DataMemoryFree(void* pMemory)
{
    // The pointer alone does not tell which allocator gave it, so each one that may have served
    // DataMemoryAlloc is handed over.
    DataMemoryFreeTo(pMemory, {m_pDataAlloc, m_pVectorAlloc, m_pLargeDataAlloc});
}

ULONG CExtGridDataProviderMemory::ColumnCountGet() const { return m_nColCount; }

ULONG CExtGridDataProviderMemory::RowCountGet() const { return m_nRowCount; }

// Computes the size of a pointer array in 64 bits and refuses zero entries and sizes above
// 0x7FFFFFFF, leaving nBytes untouched. With 4-byte pointers the largest count is 0x1FFFFFFF, with
// 8-byte pointers 0x0FFFFFFF.
bool CExtGridDataProviderMemory::VectorBytes(ULONGLONG nEntries, SIZE_T& nBytes)
{
    const ULONGLONG n = nEntries * sizeof(void*);
    if (n == 0 || n > 0x7FFFFFFFull)
        return false;
    nBytes = (SIZE_T)n;
    return true;
}

// Null may mean a column outside the grid or one whose vector has not been made yet.
CExtGridCell** CExtGridDataProviderMemory::ColumnVectorGet(ULONG nColNo) const
{
    return (m_pColumns != nullptr && nColNo < m_nColCount) ? m_pColumns[nColNo] : nullptr;
}

// Returns the column's vector, to be indexed by row. With bCreate a missing vector is made,
// provided there are rows; null then means a bad column, no rows, or no memory.
CExtGridCell** CExtGridDataProviderMemory::RowPtrGet(ULONG nColNo, bool bCreate)
{
    if (m_pColumns == nullptr || nColNo >= m_nColCount)
        return nullptr;
    // A reference to the slot, so a new vector is in the array as soon as it is allocated.
    CExtGridCell**& rVector = m_pColumns[nColNo];
    if (rVector == nullptr && bCreate && m_nRowCount > 0)
    {
        SIZE_T nBytes = 0;
        if (!VectorBytes(m_nRowCount, nBytes))
            return nullptr;
        rVector = (CExtGridCell**)m_pVectorAlloc->Alloc(nBytes);
        // A null entry means no cell; without the clearing, stray values would later be read and
        // destroyed as cells.
        if (rVector != nullptr)
            std::memset(rVector, 0, nBytes);
    }
    return rVector;
}

void CExtGridDataProviderMemory::CellDestroy(CExtGridCell* pCell)
{
    if (pCell != nullptr)
        CExtGridCell::DestroyAndFree(pCell, m_pCellAlloc);
}

// Destroys all cells and their vectors. Without bFreeArray the columns remain, with null slots
// that RowPtrGet can fill again. The loop relies on m_nRowCount, so a caller dropping the rows may
// reset that count only afterwards.
void CExtGridDataProviderMemory::FreeRowBlock(bool bFreeArray)
{
    if (m_pColumns != nullptr)
    {
        for (ULONG c = 0; c < m_nColCount; ++c)
        {
            CExtGridCell** pVector = m_pColumns[c];
            if (pVector == nullptr)
                continue;
            for (ULONG r = 0; r < m_nRowCount; ++r)
                CellDestroy(pVector[r]);
            m_pVectorAlloc->Free(pVector);
            m_pColumns[c] = nullptr;
        }
    }
    if (bFreeArray)
    {
        if (m_pColumns != nullptr)
            m_pVectorAlloc->Free(m_pColumns);
        m_pColumns = nullptr;
        m_nColCount = 0;
    }
}

void CExtGridDataProviderMemory::MemoryMinimize()
{
    for (IMalloc* p : {m_pDataAlloc, m_pCellAlloc, m_pVectorAlloc, m_pLargeDataAlloc})
        if (p != nullptr)
            p->HeapMinimize();
}

bool CExtGridDataProviderMemory::ColumnInsert(ULONG nColNo, ULONG nInsertCount)
{
    if (nInsertCount == 0)
        return true;
    // A position equal to the count appends. The sum is taken in 64 bits so that it cannot wrap
    // round.
    if (nColNo > m_nColCount || (ULONGLONG)m_nColCount + nInsertCount > 0x7FFFFFFFull)
        return false;
    SIZE_T nBytes = 0;
    if (!VectorBytes((ULONGLONG)m_nColCount + nInsertCount, nBytes))
        return false;
    CExtGridCell*** pNew = (CExtGridCell***)(m_pColumns == nullptr ? m_pVectorAlloc->Alloc(nBytes)
                                                                    : m_pVectorAlloc->Realloc(m_pColumns, nBytes));
    // A failed Realloc leaves the old block valid, and since neither pointer nor count has
    // changed, the columns stay as they were.
    if (pNew == nullptr)
        return false;
    m_pColumns = pNew;
    // Opens the gap: inserting 2 columns at 1 into 5 moves the pointers of columns 1 to 4 to slots
    // 3 to 6, and slots 1 and 2 are cleared.
    std::memmove(m_pColumns + nColNo + nInsertCount, m_pColumns + nColNo,
                 (size_t)(m_nColCount - nColNo) * sizeof(CExtGridCell**));
    std::memset(m_pColumns + nColNo, 0, (size_t)nInsertCount * sizeof(CExtGridCell**));
    // Must come before the loop below, because RowPtrGet refuses column numbers at or beyond the
    // count.
    m_nColCount += nInsertCount;
    if (m_nRowCount > 0)
    {
        // A column whose vector cannot be had now gets it when one of its cells is made.
        for (ULONG c = nColNo; c < nColNo + nInsertCount; ++c)
            if (RowPtrGet(c, true) == nullptr)
                break;
    }
    SeriesCountChanged(true, nColNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderMemory::RowInsert(ULONG nRowNo, ULONG nInsertCount)
{
    if (nInsertCount == 0)
        return true;
    // 0x1FFFFFFF is the number of 4-byte pointers that fit in 0x7FFFFFFF bytes; VectorBytes below
    // applies the limit for the actual pointer size.
    if ((ULONGLONG)m_nRowCount + nInsertCount > 0x1FFFFFFFull)
        return false;
    // Without columns there are no vectors to grow, so only the count changes and nRowNo is not
    // looked at.
    if (m_nColCount == 0)
    {
        m_nRowCount += nInsertCount;
        return true;
    }
    if (nRowNo > m_nRowCount)
        return false;
    const ULONG nOld = m_nRowCount, nNew = m_nRowCount + nInsertCount;
    SIZE_T nNewBytes = 0;
    if (!VectorBytes(nNew, nNewBytes))
        return false;
    if (m_pColumns == nullptr)
    {
        SIZE_T nArrayBytes = 0;
        if (!VectorBytes(m_nColCount, nArrayBytes))
            return false;
        m_pColumns = (CExtGridCell***)m_pVectorAlloc->Alloc(nArrayBytes);
        if (m_pColumns == nullptr)
            return false;
        std::memset(m_pColumns, 0, nArrayBytes);
    }
    // Every vector grows, the last column first; a failure brings the grown ones back.
    std::vector<bool> made(m_nColCount, false);
    // The test before the decrement makes the unsigned index run down to 0 and stop there.
    for (ULONG c = m_nColCount; c-- > 0;)
    {
        CExtGridCell** pVector = m_pColumns[c];
        CExtGridCell** pGrown = pVector ? (CExtGridCell**)m_pVectorAlloc->Realloc(pVector, nNewBytes)
                                        : (CExtGridCell**)m_pVectorAlloc->Alloc(nNewBytes);
        if (pGrown == nullptr)
        {
            // Only the columns after c were grown already; column c still has its old block,
            // because a failed Realloc does not free it.
            for (ULONG k = c + 1; k < m_nColCount; ++k)
            {
                // A vector first made by this call goes away again, back to the null slot it had;
                // the others shrink to their old size.
                if (made[k])
                {
                    m_pVectorAlloc->Free(m_pColumns[k]);
                    m_pColumns[k] = nullptr;
                    continue;
                }
                SIZE_T nOldBytes = 0;
                if (VectorBytes(nOld, nOldBytes))
                {
                    CExtGridCell** pBack = (CExtGridCell**)m_pVectorAlloc->Realloc(m_pColumns[k], nOldBytes);
                    // If even the shrinking fails, the longer block stays in use; entries beyond
                    // the old row count are simply not read.
                    if (pBack != nullptr)
                        m_pColumns[k] = pBack;
                }
            }
            return false;
        }
        if (pVector == nullptr)
        {
            made[c] = true;
            std::memset(pGrown, 0, nNewBytes);
        }
        else
            std::memset(pGrown + nOld, 0, (size_t)nInsertCount * sizeof(CExtGridCell*));
        m_pColumns[c] = pGrown;
    }
    // Raised only now that every column has a vector of the new length, so a failure above never
    // leaves a count larger than a vector.
    m_nRowCount = nNew;
    if (nOld != 0)
    {
        for (ULONG c = 0; c < m_nColCount; ++c)
        {
            CExtGridCell** pVector = m_pColumns[c];
            // Inserting 2 rows at 1 into 4 moves rows 1 to 3 to 3 to 5, and rows 1 and 2 are
            // cleared. No null check is needed, since the loop above gave each column a vector.
            // With no old rows the new vectors are all null already.
            std::memmove(pVector + nRowNo + nInsertCount, pVector + nRowNo, (size_t)(nOld - nRowNo) * sizeof(CExtGridCell*));
            std::memset(pVector + nRowNo, 0, (size_t)nInsertCount * sizeof(CExtGridCell*));
        }
    }
    SeriesCountChanged(false, nRowNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderMemory::ColumnRemove(ULONG nColNo, ULONG nRemoveCount)
{
    if (nColNo >= m_nColCount)
        return false;
    if (nRemoveCount == 0)
        return true;
    if ((ULONGLONG)nColNo + nRemoveCount > m_nColCount)
        return false;
    if (nColNo == 0 && nRemoveCount == m_nColCount)
    {
        // This also sets the column count to 0 while the row count stays, so columns inserted
        // later get the same rows.
        FreeRowBlock(true);
        // The row order refers to columns, so it has nothing left to sort by.
        m_orderRows.Empty();
        return true;
    }
    bool bResult = true;
    if (m_pColumns != nullptr)
    {
        for (ULONG c = nColNo; c < nColNo + nRemoveCount; ++c)
        {
            CExtGridCell** pVector = m_pColumns[c];
            if (pVector == nullptr)
                continue;
            for (ULONG r = 0; r < m_nRowCount; ++r)
                CellDestroy(pVector[r]);
            m_pVectorAlloc->Free(pVector);
        }
        // Closes the gap over the freed vectors: removing 2 of 6 columns at 1 moves the pointers
        // of columns 3 to 5 to slots 1 to 3.
        std::memmove(m_pColumns + nColNo, m_pColumns + nColNo + nRemoveCount,
                     (size_t)(m_nColCount - nColNo - nRemoveCount) * sizeof(CExtGridCell**));
        SIZE_T nBytes = 0;
        if (VectorBytes(m_nColCount - nRemoveCount, nBytes))
        {
            CExtGridCell*** pSmaller = (CExtGridCell***)m_pVectorAlloc->Realloc(m_pColumns, nBytes);
            if (pSmaller != nullptr)
                m_pColumns = pSmaller;
            else
                bResult = false; // the larger array stays in use
        }
    }
    // Lowered after the move and the shrink, which both compute with the old count. The columns
    // are gone even when bResult is false; that reports only the failed shrink.
    m_nColCount -= nRemoveCount;
    SeriesCountChanged(true, nColNo, nRemoveCount, false);
    return bResult;
}

bool CExtGridDataProviderMemory::RowRemove(ULONG nRowNo, ULONG nRemoveCount)
{
    if (nRowNo >= m_nRowCount)
        return false;
    if (nRemoveCount == 0)
        return true;
    if ((ULONGLONG)nRowNo + nRemoveCount > m_nRowCount)
        return false;
    if (nRowNo == 0 && nRemoveCount == m_nRowCount)
    {
        // Runs before the row count is reset, since it needs the count to find the cells. The
        // column array is kept as long as there are columns.
        FreeRowBlock(m_nColCount == 0);
        m_nRowCount = 0;
        m_orderColumns.Empty();
        return true;
    }
    if (m_nColCount == 0 || m_pColumns == nullptr)
    {
        m_nRowCount -= nRemoveCount;
        m_orderColumns.Empty();
        return true;
    }
    const ULONG nNew = m_nRowCount - nRemoveCount;
    SIZE_T nBytes = 0;
    // Removing all rows has returned above, so nNew is at least 1 and is not refused as an empty
    // size.
    VectorBytes(nNew, nBytes);
    for (ULONG c = 0; c < m_nColCount; ++c)
    {
        CExtGridCell** pVector = m_pColumns[c];
        if (pVector == nullptr)
            continue;
        for (ULONG r = nRowNo; r < nRowNo + nRemoveCount; ++r)
            CellDestroy(pVector[r]);
        // Removing 2 of 6 rows at 1 moves rows 3 to 5 to 1 to 3. The shrink must follow, as it
        // cuts off the end of the block.
        std::memmove(pVector + nRowNo, pVector + nRowNo + nRemoveCount,
                     (size_t)(m_nRowCount - nRowNo - nRemoveCount) * sizeof(CExtGridCell*));
        CExtGridCell** pSmaller = (CExtGridCell**)m_pVectorAlloc->Realloc(pVector, nBytes);
        // When the shrink fails the old, longer block stays in place, which does no harm to the
        // row numbering.
        if (pSmaller != nullptr)
            m_pColumns[c] = pSmaller;
    }
    m_nRowCount = nNew;
    SeriesCountChanged(false, nRowNo, nRemoveCount, false);
    return true;
}

// Returns the stored cell or makes one, so a plain read can add a cell to the grid. A class in
// pInitRTC takes precedence over the defaults; with neither a class nor a usable default the
// result is null.
CExtGridCell* CExtGridDataProviderMemory::CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC,
                                                 bool bFromDefault, bool bColumnDefault)
{
    if (nColNo >= m_nColCount || nRowNo >= m_nRowCount)
        return nullptr;
    CExtGridCell** pVector = RowPtrGet(nColNo, false);
    if (pVector != nullptr && pVector[nRowNo] != nullptr)
        return pVector[nRowNo];
    CExtGridCell* pNew = nullptr;
    if (pInitRTC != nullptr)
        pNew = CellCreateOnAllocator(pInitRTC, m_pCellAlloc, false);
    else
    {
        if (!bFromDefault)
            return nullptr;
        // Only the one kind of default asked for is tried: a column without a default does not
        // fall back to the row's.
        CExtGridCell* pDefault = bColumnDefault ? DefaultGetData(true, nColNo) : DefaultGetData(false, nRowNo);
        if (pDefault == nullptr)
            return nullptr;
        pNew = pDefault->Clone(m_pCellAlloc);
    }
    if (pNew == nullptr)
        return nullptr;
    // The vector is requested only once the cell exists, so a failed creation does not leave an
    // empty vector behind.
    pVector = RowPtrGet(nColNo, true);
    if (pVector == nullptr)
    {
        CellDestroy(pNew);
        return nullptr;
    }
    pNew->DataProviderSet(this);
    pVector[nRowNo] = pNew;
    return pNew;
}

// Writes pCellValue to each position of the range, or clears the range when it is null. A stored
// cell takes the value through Assign and remains the same object, unless bReplaceCell asks for a
// fresh clone of the value in its place.
bool CExtGridDataProviderMemory::CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                                 const CExtGridCell* pCellValue, bool bReplaceCell,
                                                 CRuntimeClass* pInitRTC, bool bFromDefault, bool bColumnDefault,
                                                 ULONG* pnUpdatedCount)
{
    if (pnUpdatedCount != nullptr)
        *pnUpdatedCount = 0;
    // A range that reaches outside the grid is refused whole, not clipped.
    if (nColCount == 0 || nRowCount == 0 || (ULONGLONG)nColNo + nColCount > m_nColCount
        || (ULONGLONG)nRowNo + nRowCount > m_nRowCount)
        return false;
    ULONG nCount = 0;
    try
    {
        for (ULONG c = nColNo; c < nColNo + nColCount; ++c)
        {
            for (ULONG r = nRowNo; r < nRowNo + nRowCount; ++r)
            {
                CExtGridCell** pVector = RowPtrGet(c, false);
                CExtGridCell* pStored = pVector ? pVector[r] : nullptr;
                if (pStored != nullptr)
                {
                    if (pCellValue == nullptr || bReplaceCell)
                    {
                        // The slot is emptied before the cell is destroyed, so no dead pointer
                        // remains if making the replacement fails.
                        pVector[r] = nullptr;
                        CellDestroy(pStored);
                        if (pCellValue == nullptr)
                        {
                            ++nCount;
                            continue;
                        }
                    }
                    else
                    {
                        pStored->Assign(*pCellValue);
                        ++nCount;
                        continue;
                    }
                }
                // Clearing a position without a cell changes nothing and is not counted.
                if (pCellValue == nullptr)
                    continue;
                CExtGridCell* pNew = nullptr;
                // A missing cell is made from the class, else from the default, and then receives
                // the value; failing both, or with bReplaceCell, it is a clone of the value
                // itself.
                if (!bReplaceCell && pInitRTC != nullptr)
                {
                    pNew = CellCreateOnAllocator(pInitRTC, m_pCellAlloc, false);
                    if (pNew != nullptr)
                        pNew->Assign(*pCellValue);
                }
                else if (!bReplaceCell && bFromDefault
                         && (bColumnDefault ? DefaultGetData(true, c) : DefaultGetData(false, r)) != nullptr)
                {
                    pNew = (bColumnDefault ? DefaultGetData(true, c) : DefaultGetData(false, r))->Clone(m_pCellAlloc);
                    if (pNew != nullptr)
                        pNew->Assign(*pCellValue);
                }
                else
                    pNew = pCellValue->Clone(m_pCellAlloc);
                if (pNew == nullptr)
                    return false;
                pVector = RowPtrGet(c, true);
                if (pVector == nullptr)
                {
                    CellDestroy(pNew);
                    return false;
                }
                pNew->DataProviderSet(this);
                pVector[r] = pNew;
                ++nCount;
                if (pnUpdatedCount != nullptr)
                    *pnUpdatedCount = nCount;
            }
        }
    }
    catch (CException* e)
    {
        // A caught MFC exception has to be deleted by its handler. Positions handled before the
        // failure keep their new content; nothing is rolled back.
        e->Delete();
        return false;
    }
    catch (...)
    {
        return false;
    }
    if (pnUpdatedCount != nullptr)
        *pnUpdatedCount = nCount;
    return true;
}

// ---- sorting, moving and swapping series

bool CExtGridDataProviderMemory::SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    const ULONG nCount = bColumns ? m_nColCount : m_nRowCount;
    // nFrom must be an existing series, while nTo may equal the count, which means behind the last
    // one.
    if (nFrom >= nCount || nTo > nCount)
        return false;
    // Both values of nTo leave the series where it is, so neither the sort order nor the events
    // hear of it.
    if (m_pColumns == nullptr || nTo == nFrom || nTo == nFrom + 1)
        return true;
    // The series lands before the one that was at nTo.
    const ULONG nDest = nFrom < nTo ? nTo - 1 : nTo;
    // Works on the column array and on a single vector alike, since both hold pointers. Moving 1
    // to insertion point 4 gives nDest 3: items 2 and 3 go down to 1 and 2. Moving 4 to 1 shifts
    // items 1 to 3 up to 2 to 4.
    auto fnMove = [&](auto* pItems) {
        auto item = pItems[nFrom];
        if (nFrom < nDest)
            std::memmove(pItems + nFrom, pItems + nFrom + 1, (size_t)(nDest - nFrom) * sizeof(item));
        else
            std::memmove(pItems + nDest + 1, pItems + nDest, (size_t)(nFrom - nDest) * sizeof(item));
        pItems[nDest] = item;
    };
    if (bColumns)
        fnMove(m_pColumns);
    else
        for (ULONG c = 0; c < m_nColCount; ++c)
            if (m_pColumns[c] != nullptr)
                fnMove(m_pColumns[c]);
    // The orders are crossed: moving columns changes the column numbers the row order refers to,
    // and the other way round. The insertion point nTo is passed on, not nDest.
    CExtGridDataSortOrder& order = bColumns ? m_orderRows : m_orderColumns;
    if (!order.IsEmpty())
        order.AdjustForMove((LONG)nFrom, (LONG)nTo);
    if (pEvents != nullptr)
        pEvents->OnSeriesMove(bColumns, nFrom, nTo);
    return true;
}

bool CExtGridDataProviderMemory::SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter,
                                            IDataProviderEvents* pEvents, bool bColumns)
{
    const ULONG nCount = bColumns ? m_nColCount : m_nRowCount;
    if (nFirst >= nCount || nSecond >= nCount)
        return false;
    if (m_pColumns == nullptr)
    {
        ++nSwapCounter;
        return true;
    }
    // At the first swap of a run each column gets its vector, so lack of memory is found before
    // any row has changed places. The caller must start the counter at 0 for this.
    if (!bColumns && nSwapCounter == 0)
    {
        for (ULONG c = 0; c < m_nColCount; ++c)
            if (RowPtrGet(c, true) == nullptr)
                return false;
    }
    // Sent before the swap and with the counter not yet raised, so the first swap reports 0;
    // SeriesMove sends its event after the move.
    if (pEvents != nullptr)
        pEvents->OnSeriesSwap(bColumns, nFirst, nSecond, nSwapCounter);
    if (bColumns)
    {
        std::swap(m_pColumns[nFirst], m_pColumns[nSecond]);
        m_orderRows.AdjustForSwap((LONG)nFirst, (LONG)nSecond);
    }
    else
    {
        for (ULONG c = 0; c < m_nColCount; ++c)
        {
            CExtGridCell** pVector = RowPtrGet(c, true);
            if (pVector != nullptr)
                std::swap(pVector[nFirst], pVector[nSecond]);
        }
        m_orderColumns.AdjustForSwap((LONG)nFirst, (LONG)nSecond);
    }
    ++nSwapCounter;
    return true;
}

// The grid's own provider.
template class CExtMDP<CExtGridDataProviderMemory>;
