/*
 * Does set arithmetic on arrays of cell ranges and keeps a map of grid cells keyed by position.
 * Both corners of a range belong to it, so pieces cut beside an overlap start or end one column or
 * row away. Adding, subtracting, intersecting and toggling reduce to a few rectangle primitives
 * that test for overlap and cut one range around another; adding cuts only the newcomer, so a set
 * without overlaps stays that way. The walker steps through an array of ranges cell by cell. The
 * cell map clones or loads cells onto an allocator it creates on first need, and destroys only the
 * cells that allocator recognises.
 */
#include "ExtGridCellRange.h"

#include "CExtGridCell.h"
#include "ExtAlloc.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Range primitives

CRect GridCellRangeArray::NormalizeRangeRect(const RECT& rcRange)
{
    CRect rc(rcRange);
    if (rc.right < rc.left)
        std::swap(rc.left, rc.right);
    if (rc.bottom < rc.top)
        std::swap(rc.top, rc.bottom);
    return rc;
}

// Edges are inclusive, so ranges that share just one column or row of cells meet: columns 1 to 3
// and 3 to 5 do, 1 to 3 and 4 to 6 do not. Both ranges are expected with left <= right and top <=
// bottom.
bool GridCellRangeArray::RangesMeet(const RECT& a, const RECT& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Clips rcRange in place. When the two do not meet it returns false and leaves rcRange as it was,
// so callers must test the result before using the range.
bool GridCellRangeArray::RangeIntersect(CRect& rcRange, const RECT& rcClip)
{
    if (!RangesMeet(rcRange, rcClip))
        return false;
    rcRange = CRect(std::max(rcRange.left, rcClip.left), std::max(rcRange.top, rcClip.top),
                    std::min(rcRange.right, rcClip.right), std::min(rcRange.bottom, rcClip.bottom));
    return true;
}

LONGLONG GridCellRangeArray::RangeCellCount(const RECT& rc)
{
    if (rc.left > rc.right || rc.top > rc.bottom)
        return 0;
    // Widening to 64 bits before subtracting keeps very wide ranges from overflowing. The +1
    // counts the inclusive edge: columns 2 to 4 in row 3 give 3 * 1 = 3 cells.
    return ((LONGLONG)rc.right - rc.left + 1) * ((LONGLONG)rc.bottom - rc.top + 1);
}

// Appends the parts of B that lie outside A, as up to four corners and four sides around the
// overlap. Returns 0 when they do not meet, -1 when A covers B entirely, and 1 when pieces were
// added; in the first two cases arrPieces is untouched. For A (2,2)-(4,4) and B (1,1)-(3,3) the
// overlap is (2,2)-(3,3), and the pieces are (1,1)-(1,1), (2,1)-(3,1) and (1,2)-(1,3): 5 cells,
// which is 9 less the 4 shared.
int GridCellRangeArray::RangePieces(const RECT& rcA, const RECT& rcB, CArray<CRect, CRect>& arrPieces)
{
    const CRect a = NormalizeRangeRect(rcA), b = NormalizeRangeRect(rcB);
    if (!RangesMeet(a, b))
        return 0;
    const CRect o(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    if (o == b)
        return -1;
    // Each flag says that B sticks out past the overlap on that side. A corner needs both of its
    // flags, so no piece is ever inverted and no two pieces overlap.
    const bool bLeft = b.left < o.left, bRight = o.right < b.right;
    const bool bTop = b.top < o.top, bBottom = o.bottom < b.bottom;
    if (bLeft && bTop)
        arrPieces.Add(CRect(b.left, b.top, o.left - 1, o.top - 1));
    if (bRight && bTop)
        arrPieces.Add(CRect(o.right + 1, b.top, b.right, o.top - 1));
    if (bLeft && bBottom)
        arrPieces.Add(CRect(b.left, o.bottom + 1, o.left - 1, b.bottom));
    if (bRight && bBottom)
        arrPieces.Add(CRect(o.right + 1, o.bottom + 1, b.right, b.bottom));
    if (bTop)
        arrPieces.Add(CRect(o.left, b.top, o.right, o.top - 1));
    if (bLeft)
        arrPieces.Add(CRect(b.left, o.top, o.left - 1, o.bottom));
    if (bBottom)
        arrPieces.Add(CRect(o.left, o.bottom + 1, o.right, b.bottom));
    if (bRight)
        arrPieces.Add(CRect(o.right + 1, o.top, b.right, o.bottom));
    return 1;
}

// Appends the parts of A outside B; the arguments are swapped because RangePieces cuts its second
// range. True means only that the two meet: when B covers A the result is true with no piece
// added.
bool GridCellRangeArray::RangeSplit(const RECT& rcA, const RECT& rcB, CArray<CRect, CRect>& arrPieces)
{
    return RangePieces(rcB, rcA, arrPieces) != 0;
}

// ---------------------------------------------------------------------------------------------
// Archive form

void GridCellRangeArray::CellRangeArraySerialize(CArchive& ar, ULONGLONG nMaxCount)
{
    if (ar.IsStoring())
    {
        // Three zero words come before the count; loading skips the first two and insists that the
        // third is zero.
        ar << (DWORD)0 << (DWORD)0 << (DWORD)0 << (DWORD)GetSize();
        for (INT_PTR i = 0; i < GetSize(); ++i)
        {
            const CRect& rc = GetAt(i);
            // The order is left, right, top, bottom, not the member order of a RECT, and the
            // loading loop must read it the same way.
            ar << (LONG)rc.left << (LONG)rc.right << (LONG)rc.top << (LONG)rc.bottom;
        }
        return;
    }
    DWORD nIgnored1 = 0, nIgnored2 = 0, nReserved = 0;
    LONG nCount = 0;
    ar >> nIgnored1 >> nIgnored2 >> nReserved;
    if (nReserved != 0)
        AfxThrowUserException();
    ar >> nCount;
    // A count below 1 stores no range: the array is emptied and nothing more is read.
    if (nCount < 1)
    {
        RemoveAll();
        return;
    }
    // Each range takes 16 bytes: a count the archive cannot hold is refused before anything is
    // reserved for it or the array is touched.
    if ((ULONGLONG)nCount * 16 > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // The caller's limit is checked while the array still holds its old contents, so a refused
    // count leaves them in place.
    if ((ULONGLONG)nCount > nMaxCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    RemoveAll();
    SetSize((INT_PTR)nCount);
    for (LONG i = 0; i < nCount; ++i)
    {
        LONG nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
        ar >> nLeft >> nRight >> nTop >> nBottom;
        // Ranges are stored just as read, neither normalized nor merged, so the array gets back
        // the same ranges in the same order.
        SetAt((INT_PTR)i, CRect(nLeft, nTop, nRight, nBottom));
    }
}

// ---------------------------------------------------------------------------------------------
// Element operations and queries

void GridCellRangeArray::InsertArrayAt(INT_PTR nPos, const CArray<CRect, CRect>& other)
{
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
    {
        CRect rc = other[i];
        InsertAt(nPos + i, rc);
    }
}

bool GridCellRangeArray::CellRangeArrayContainsPoint(LONG nColNo, LONG nRowNo) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        const CRect& rc = GetAt(i);
        if (rc.left <= nColNo && nColNo <= rc.right && rc.top <= nRowNo && nRowNo <= rc.bottom)
            return true;
    }
    return false;
}

void GridCellRangeArray::CellRangeArrayGetAt(RECT& rcRange, INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        AfxThrowInvalidArgException();
    rcRange = GetData()[nIndex];
}

void GridCellRangeArray::CellRangeArrayOffset(const SIZE& sizeOffset)
{
    if (sizeOffset.cx == 0 && sizeOffset.cy == 0)
        return;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetData()[i].OffsetRect(sizeOffset.cx, sizeOffset.cy);
}

// Adds up the ranges one by one, so a cell that lies in two ranges counts twice; the sum is the
// number of distinct cells only when the ranges do not overlap.
LONGLONG GridCellRangeArray::CellCountGet() const
{
    LONGLONG n = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        n += RangeCellCount(GetAt(i));
    return n;
}

CRect GridCellRangeArray::BoundsGet() const
{
    // An empty set gives the same rectangle as a set holding just cell (0,0), so callers that care
    // must check the size first.
    if (GetSize() == 0)
        return CRect(0, 0, 0, 0);
    CRect rc = GetAt(0);
    for (INT_PTR i = 1; i < GetSize(); ++i)
    {
        const CRect& r = GetAt(i);
        rc.left = std::min(rc.left, r.left);
        rc.top = std::min(rc.top, r.top);
        rc.right = std::max(rc.right, r.right);
        rc.bottom = std::max(rc.bottom, r.bottom);
    }
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Set operations

void GridCellRangeArray::AddRect(const RECT& rcRange)
{
    const CRect r = NormalizeRangeRect(rcRange);
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        const CRect e = GetAt(i);
        if (!RangesMeet(e, r))
            continue;
        CArray<CRect, CRect> arrPieces;
        if (RangePieces(e, r, arrPieces) < 0)
            return; // already covered
        for (INT_PTR k = 0; k < arrPieces.GetSize(); ++k)
            AddRect(arrPieces[k]);
        return;
    }
    CRect rcAdd = r;
    Add(rcAdd);
}

void GridCellRangeArray::RangeListAddArray(const CArray<CRect, CRect>& other)
{
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        AddRect(other[i]);
}

// The parts of A outside B as at most four bands: the rows above B and the rows below it over
// A's whole width, then the columns left and right of B over the rows they share; true when
// the two overlap.
static bool RangeBandsOutside(const RECT& rcA, const RECT& rcB, CArray<CRect, CRect>& arrPieces)
{
    CRect rcCommon = rcA;
    if (!GridCellRangeArray::RangeIntersect(rcCommon, rcB))
        return false;
    // The top and bottom bands take the full width, so the side bands cover only the shared rows
    // and no cell lands in two bands. Cutting (3,3)-(5,5) out of (0,0)-(9,9) leaves 30 + 9 + 12 +
    // 40 = 91 cells, which is 100 less 9.
    if (rcA.top < rcCommon.top)
        arrPieces.Add(CRect(rcA.left, rcA.top, rcA.right, rcCommon.top - 1));
    if (rcA.left < rcCommon.left)
        arrPieces.Add(CRect(rcA.left, rcCommon.top, rcCommon.left - 1, rcCommon.bottom));
    if (rcCommon.right < rcA.right)
        arrPieces.Add(CRect(rcCommon.right + 1, rcCommon.top, rcA.right, rcCommon.bottom));
    if (rcCommon.bottom < rcA.bottom)
        arrPieces.Add(CRect(rcA.left, rcCommon.bottom + 1, rcA.right, rcA.bottom));
    return true;
}

void GridCellRangeArray::SubtractRect(const RECT& rcRange)
{
    const CRect r = NormalizeRangeRect(rcRange);
    INT_PTR p = 0;
    while (p < GetSize())
    {
        CArray<CRect, CRect> arrPieces;
        if (RangeBandsOutside(GetAt(p), r, arrPieces))
        {
            // The remaining bands take the place of the cut range, and p moves past them because
            // they already lie outside r. A fully covered range leaves no band, so p stays and now
            // points at the range that moved up.
            RemoveAt(p);
            InsertArrayAt(p, arrPieces);
            p += arrPieces.GetSize();
        }
        else
            ++p;
    }
}

void GridCellRangeArray::SubtractArray(const CArray<CRect, CRect>& other)
{
    for (INT_PTR i = 0; i < other.GetSize() && GetSize() > 0; ++i)
        SubtractRect(other[i]);
}

void GridCellRangeArray::IntersectRect(const RECT& rcRange)
{
    const CRect r = NormalizeRangeRect(rcRange);
    for (INT_PTR i = 0; i < GetSize();)
    {
        // The reference lets RangeIntersect clip the stored range itself. After a removal the
        // index stays, since the next range has moved into its place.
        CRect& e = ElementAt(i);
        if (RangeIntersect(e, r))
            ++i;
        else
            RemoveAt(i);
    }
}

// Flips the cells of the range: those already in the set leave it, the others join. This relies on
// the ranges in the set not overlapping one another. With columns 0 to 4 of a row present,
// toggling 3 to 6 leaves 0 to 2 and 5 to 6.
void GridCellRangeArray::XorRect(const RECT& rcRange)
{
    const CRect r = NormalizeRangeRect(rcRange);
    // The cells of the range that no range of the set covers ...
    CArray<CRect, CRect> arrNew;
    arrNew.Add(const_cast<CRect&>(r));
    CArray<INT_PTR, INT_PTR> arrMet;
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        const CRect e = GetAt(i);
        if (!RangesMeet(e, r))
            continue;
        arrMet.Add(i);
        CArray<CRect, CRect> arrNext;
        for (INT_PTR k = 0; k < arrNew.GetSize(); ++k)
        {
            // Cuts every remaining new piece around e. Code 0 means the piece misses e and must be
            // carried over by hand; code -1 means e covers it, so it drops out; otherwise its
            // outer parts are already in arrNext.
            const int nCode = RangePieces(e, arrNew[k], arrNext);
            if (nCode == 0)
                arrNext.Add(arrNew[k]);
        }
        arrNew.Copy(arrNext);
    }
    if (arrMet.GetSize() == 0)
    {
        CRect rcAdd = r;
        Add(rcAdd);
        return;
    }
    // ... and the cells of every range it meets that lie outside it.
    CArray<CRect, CRect> arrOld;
    // The outer parts must be collected before the removals below, while the indexes in arrMet
    // still match the array.
    for (INT_PTR m = 0; m < arrMet.GetSize(); ++m)
        RangeSplit(GetAt(arrMet[m]), r, arrOld);
    const INT_PTR nFirst = arrMet[0];
    // Removing from the highest index down keeps the lower recorded indexes valid. nFirst is the
    // lowest of them, so it is still a valid insert position afterwards.
    for (INT_PTR m = arrMet.GetSize() - 1; m >= 0; --m)
        RemoveAt(arrMet[m]);
    InsertArrayAt(nFirst, arrNew);
    for (INT_PTR k = 0; k < arrOld.GetSize(); ++k)
        Add(arrOld[k]);
}

// Toggles the ranges one after another from nStart, taking a negative start as 0. A cell that two
// of them cover flips twice and ends as it began, unlike in CellRangeArrayToggleArray.
void GridCellRangeArray::XorEach(const CArray<CRect, CRect>& other, INT_PTR nStart)
{
    for (INT_PTR i = nStart < 0 ? 0 : nStart; i < other.GetSize(); ++i)
        XorRect(other[i]);
}

GridCellRangeArray GridCellRangeArray::CellRangeArrayUnion(const CArray<CRect, CRect>& other) const
{
    GridCellRangeArray arrResult(*this);
    arrResult.RangeListAddArray(other);
    return arrResult;
}

void GridCellRangeArray::CellRangeArrayIntersectArray(const CArray<CRect, CRect>& other)
{
    // The cells of this set inside each of the other's ranges, united: cells the other covers
    // twice are kept once.
    GridCellRangeArray arrResult;
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
    {
        // IntersectRect clips in place, so each of the other's ranges needs a fresh copy of this
        // set. An empty other array leaves the result empty.
        GridCellRangeArray arrPart(*this);
        arrPart.IntersectRect(other[i]);
        arrResult.RangeListAddArray(arrPart);
    }
    Copy(arrResult);
}

void GridCellRangeArray::CellRangeArrayToggleArray(const CArray<CRect, CRect>& other)
{
    // The union without the intersection; toggling range by range would flip the cells the
    // other set covers twice back again.
    GridCellRangeArray arrCommon(*this);
    // The common cells must be worked out before the union; afterwards this set would contain all
    // of the other, and the subtraction would remove all of it.
    arrCommon.CellRangeArrayIntersectArray(other);
    RangeListAddArray(other);
    SubtractArray(arrCommon);
}

// ---------------------------------------------------------------------------------------------
// GridCellRangeWalker

GridCellRangeWalker::GridCellRangeWalker(const CArray<CRect, CRect>& arrRanges)
    : m_arrRanges(arrRanges), m_nRange(-1), m_nColNo(0), m_nRowNo(0)
{
    EnterRange(0);
}

// Places the walk on the top left cell of a range. An m_nRange of -1 marks the end, reached when
// the ranges run out, at once for an empty array.
void GridCellRangeWalker::EnterRange(INT_PTR nRange)
{
    if (nRange >= m_arrRanges.GetSize())
    {
        m_nRange = -1;
        return;
    }
    const CRect& rc = m_arrRanges[nRange];
    if (rc.right < rc.left || rc.bottom < rc.top)
    {
        m_nRange = -1; // an inverted range ends the walk
        return;
    }
    m_nRange = nRange;
    m_nColNo = rc.left;
    m_nRowNo = rc.top;
}

// Moves along the columns first, then down to the next row, then on to the next range: (1,1)-(2,2)
// is visited as (1,1), (2,1), (1,2), (2,2) in column, row order. Once the walk has ended, further
// calls do nothing.
void GridCellRangeWalker::Step()
{
    if (m_nRange < 0)
        return;
    const CRect& rc = m_arrRanges[m_nRange];
    if (m_nColNo < rc.right)
    {
        ++m_nColNo;
        return;
    }
    if (m_nRowNo < rc.bottom)
    {
        m_nColNo = rc.left;
        ++m_nRowNo;
        return;
    }
    EnterRange(m_nRange + 1);
}

// ---------------------------------------------------------------------------------------------
// CExtGridAccmdRange

CExtGridAccmdRange::~CExtGridAccmdRange()
{
    // The cells live in the allocator's memory, so they must be destroyed before the reference to
    // it is released.
    Empty();
    if (m_pAlloc != nullptr)
        m_pAlloc->Release();
}

// Returns the allocator without adding a reference, so the caller must not release it. The result
// is null if none exists and bCreate is false, or if creating it failed.
IMalloc* CExtGridAccmdRange::AllocatorGet(bool bCreate)
{
    if (m_pAlloc == nullptr && bCreate)
        m_pAlloc = CExtAlloc::Create(256, false, nullptr, true, 1);
    return m_pAlloc;
}

static void AccmdRangeDropCell(CExtGridCell* pCell, IMalloc* pAlloc)
{
    // DidAlloc decides ownership: a cell stored without cloning may come from elsewhere, and then
    // it is only forgotten, not destroyed.
    if (pCell != nullptr && pAlloc != nullptr && pAlloc->DidAlloc(pCell) == 1)
        CExtGridCell::DestroyAndFree(pCell, pAlloc, false);
}

// Stores a cell at a position, replacing the one there. With bClone the map keeps a copy on its
// own allocator; without it the map keeps the caller's pointer, which must stay valid while it is
// stored. Cloning comes before the slot is touched, so a failure returns false with the map
// unchanged.
bool CExtGridAccmdRange::CellCollect(LONG nColNo, LONG nRowNo, CExtGridCell* pCell, bool bClone)
{
    if (pCell == nullptr)
        return false;
    CExtGridCell* pKeep = pCell;
    if (bClone)
    {
        IMalloc* pAlloc = AllocatorGet(true);
        if (pAlloc == nullptr)
            return false;
        pKeep = pCell->Clone(pAlloc);
        if (pKeep == nullptr)
            return false;
    }
    CExtGridCell*& rSlot = m_mapCells.LookupOrAdd(PositionKey(nColNo, nRowNo));
    // Storing the same pointer again must not destroy the cell that is about to be kept.
    if (rSlot != pKeep)
        AccmdRangeDropCell(rSlot, m_pAlloc);
    rSlot = pKeep;
    return true;
}

CExtGridCell* CExtGridAccmdRange::CellGet(LONG nColNo, LONG nRowNo) const
{
    CExtGridCell* pCell = nullptr;
    m_mapCells.Lookup(PositionKey(nColNo, nRowNo), pCell);
    return pCell;
}

// Destroys the cells first, while the map can still list them, then clears the map. The allocator
// is kept for later use.
void CExtGridAccmdRange::Empty()
{
    POSITION pos = m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_mapCells.GetNextAssoc(pos, nKey, pCell);
        AccmdRangeDropCell(pCell, m_pAlloc);
    }
    m_mapCells.FreeAll();
}

void CExtGridAccmdRange::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << (DWORD)m_mapCells.GetCount();
        POSITION pos = m_mapCells.GetStartPosition();
        while (pos != nullptr)
        {
            __int64 nKey = 0;
            CExtGridCell* pCell = nullptr;
            m_mapCells.GetNextAssoc(pos, nKey, pCell);
            // The low half of the key goes first and is read back as the column, the high half as
            // the row.
            ar << (LONG)(DWORD)(nKey & 0xFFFFFFFF) << (LONG)(DWORD)((unsigned __int64)nKey >> 32);
            // The class record precedes the cell's data because CellLoadOnAllocator must know the
            // class before it can make the cell.
            ar.WriteClass(pCell->GetRuntimeClass());
            pCell->Serialize(ar);
        }
        return;
    }
    // The old contents go before anything is read, so a load that fails leaves the map empty
    // rather than restoring them.
    Empty();
    DWORD nCount = 0;
    ar >> nCount;
    // A cell takes at least its position (8 bytes), a class reference (2) and the five words
    // every cell stores (20).
    if ((ULONGLONG)nCount * 30 > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if ((ULONGLONG)nCount > m_nLoadCountMax)
        AfxThrowArchiveException(CArchiveException::badIndex);
    IMalloc* pAlloc = AllocatorGet(true);
    if (pAlloc == nullptr)
        AfxThrowMemoryException();
    try
    {
        for (DWORD i = 0; i < nCount; ++i)
        {
            LONG nColNo = 0, nRowNo = 0;
            ar >> nColNo >> nRowNo;
            // The cell is loaded before its slot is added, so an exception here leaves no entry
            // without a cell.
            CExtGridCell* pCell = CellLoadOnAllocator(ar, pAlloc, true);
            CExtGridCell*& rSlot = m_mapCells.LookupOrAdd(PositionKey(nColNo, nRowNo));
            // If a position occurs twice in the archive, the later cell wins and the earlier one
            // is destroyed.
            AccmdRangeDropCell(rSlot, pAlloc);
            rSlot = pCell;
        }
    }
    catch (...)
    {
        // Drops the cells loaded so far, so the caller sees either a complete load or an empty
        // map, and then passes the exception on.
        Empty();
        throw;
    }
}
