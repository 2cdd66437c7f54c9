// GridCellRangeArray: a set of cell ranges (inclusive rectangles: left = first column, top =
// first row, right = last column, bottom = last row). After any of the set operations the
// ranges are normalized and pairwise disjoint, so every cell is covered at most once.
#pragma once

#include <framework/framework.h>

#include "ExtHashMap.h"

#include <objidl.h>

class CExtGridCell;

class GridCellRangeArray : public CArray<CRect, CRect>
{
public:
    GridCellRangeArray() = default;
    GridCellRangeArray(const GridCellRangeArray& other) : CArray<CRect, CRect>() { Copy(other); }
    // The one range, normalized.
    explicit GridCellRangeArray(const RECT& rcRange) : CArray<CRect, CRect>() { Add(NormalizeRangeRect(rcRange)); }
    GridCellRangeArray& operator=(const GridCellRangeArray& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // Set operators: += adds the cells (a point, a range or another set's ranges), -= removes
    // them, &= keeps only the cells inside the range, ^= toggles them.
    GridCellRangeArray& operator+=(const POINT& ptCell)
    {
        AddPoint(ptCell.x, ptCell.y);
        return *this;
    }
    GridCellRangeArray& operator+=(const RECT& rcRange)
    {
        AddRect(rcRange);
        return *this;
    }
    GridCellRangeArray& operator+=(const CArray<CRect, CRect>& other)
    {
        if (&other == this)
            return *this; // every cell is covered already
        RangeListAddArray(other);
        return *this;
    }
    GridCellRangeArray& operator-=(const RECT& rcRange)
    {
        SubtractRect(rcRange);
        return *this;
    }
    GridCellRangeArray& operator&=(const RECT& rcRange)
    {
        IntersectRect(rcRange);
        return *this;
    }
    GridCellRangeArray& operator^=(const RECT& rcRange)
    {
        XorRect(rcRange);
        return *this;
    }

    // Storing writes 0, 0, 0, the count and per range its left, right, top and bottom (all
    // 32-bit). Loading ignores the first two values, refuses a non-zero third (user exception),
    // refuses a count the rest of the archive cannot hold (archive exception) and replaces the
    // content only when every range was read; a failed load leaves the set as it was. A count
    // above nMaxCount (a grid's cell count: disjoint ranges of it are no more) is refused too,
    // before anything is reserved.
    void CellRangeArraySerialize(CArchive& ar, ULONGLONG nMaxCount = ~0ull);

    // Swaps left and right when right < left, top and bottom when bottom < top.
    static CRect NormalizeRangeRect(const RECT& rcRange);
    // When the two overlap the range becomes their overlap and the result is true.
    static bool RangeIntersect(CRect& rcRange, const RECT& rcClip);
    static bool RangesMeet(const RECT& a, const RECT& b);
    static LONGLONG RangeCellCount(const RECT& rc);
    // The pieces of B outside A, appended to arrPieces: 0 no overlap (nothing appended), -1 B
    // inside A, 1 otherwise (corners top-left, top-right, bottom-left, bottom-right, then the
    // edges top, left, bottom, right; only the non-empty ones).
    static int RangePieces(const RECT& rcA, const RECT& rcB, CArray<CRect, CRect>& arrPieces);
    // The parts of A outside B, appended; true when the two overlap.
    static bool RangeSplit(const RECT& rcA, const RECT& rcB, CArray<CRect, CRect>& arrPieces);

    void InsertArrayAt(INT_PTR nPos, const CArray<CRect, CRect>& other);

    bool CellRangeArrayContainsPoint(LONG nColNo, LONG nRowNo) const;
    // Copies range nIndex; a bad index raises the invalid-argument exception.
    void CellRangeArrayGetAt(RECT& rcRange, INT_PTR nIndex) const;
    // Moves every range by the offset (columns by cx, rows by cy).
    void CellRangeArrayOffset(const SIZE& sizeOffset);
    bool RangeArrayHasOneRange() const { return GetSize() == 1; }
    // One range of one cell.
    bool RangeArrayIsSingleCell() const
    {
        return RangeArrayHasOneRange() && GetData()[0].left == GetData()[0].right
               && GetData()[0].top == GetData()[0].bottom;
    }
    // The cells of the ranges, each counted once (the ranges are disjoint).
    LONGLONG CellCountGet() const;
    // The smallest rectangle holding every range; an empty rectangle for an empty set.
    CRect BoundsGet() const;

    void AddRect(const RECT& rcRange);
    void AddPoint(LONG nColNo, LONG nRowNo) { AddRect(CRect(nColNo, nRowNo, nColNo, nRowNo)); }
    void RangeListAddArray(const CArray<CRect, CRect>& other);
    void SubtractRect(const RECT& rcRange);
    void SubtractArray(const CArray<CRect, CRect>& other);
    void IntersectRect(const RECT& rcRange);
    // Toggles the cells of the range against every range it meets: afterwards the set covers the
    // cells covered by either the set or the range but not both.
    void XorRect(const RECT& rcRange);
    void XorEach(const CArray<CRect, CRect>& other, INT_PTR nStart = 0);
    // The set forms of another set (which may overlap itself): a new set holding the cells of
    // both; keeping only the cells the other covers too; the cells covered by exactly one of
    // the two.
    GridCellRangeArray CellRangeArrayUnion(const CArray<CRect, CRect>& other) const;
    void CellRangeArrayIntersectArray(const CArray<CRect, CRect>& other);
    void CellRangeArrayToggleArray(const CArray<CRect, CRect>& other);
};

// An array of pairs of 32-bit values.
class GridPairArray : public CArray<CSize, CSize>
{
public:
    // Stores the pair at an index inside the array; a bad index raises the invalid-argument
    // exception.
    void PairArraySetAt(INT_PTR nIndex, const SIZE& pair)
    {
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        GetData()[nIndex] = pair;
    }
};

// The walk over a range set: range by range, row by row from the top, each row from the left.
// An inverted range ends the walk when the walk reaches it.
class GridCellRangeWalker
{
public:
    explicit GridCellRangeWalker(const CArray<CRect, CRect>& arrRanges);
    bool IsEnd() const { return m_nRange < 0; }
    LONG ColumnGet() const { return m_nColNo; }
    LONG RowGet() const { return m_nRowNo; }
    void Step();

private:
    void EnterRange(INT_PTR nRange);

    const CArray<CRect, CRect>& m_arrRanges;
    INT_PTR m_nRange; // -1 at the end
    LONG m_nColNo;
    LONG m_nRowNo;
};

// The cells a grid's range walker gathers for the clipboard and for drag and drop, keyed by
// (column, row): kept as pointers, or as clones in the collection's own allocator (a pooled
// CExtAlloc made on first use). The grid window takes it as its for_each_accmd_range_t.
class CExtGridAccmdRange
{
public:
    CExtGridAccmdRange() = default;
    ~CExtGridAccmdRange();

    static __int64 PositionKey(LONG nColNo, LONG nRowNo)
    {
        return (__int64)(((unsigned __int64)(DWORD)nRowNo << 32) | (DWORD)nColNo);
    }

    // The collection's allocator; with bCreate made on first use. Null when it cannot be had.
    IMalloc* AllocatorGet(bool bCreate);
    // Keeps the cell (or, with bClone, its clone on the own allocator) under the position; a
    // cell kept there before goes. False when the clone cannot be made.
    bool CellCollect(LONG nColNo, LONG nRowNo, CExtGridCell* pCell, bool bClone);
    CExtGridCell* CellGet(LONG nColNo, LONG nRowNo) const;
    INT CellCountGet() const { return m_mapCells.GetCount(); }
    // Destroys the clones (the cells on the own allocator) and forgets every cell.
    void Empty();

    // Count (LE32), then per cell its column, its row, its class record and its own data, in the
    // map's iteration order. Loading replaces the collection; each cell's class record is read
    // (it must name CExtGridCell or a class derived from it) before anything is made, a count the
    // rest of the archive cannot hold is refused, and a failure leaves no cell behind.
    // A count above m_nLoadCountMax is refused the same way, before any cell is made.
    void Serialize(CArchive& ar);

    CExtHashMapT<__int64, __int64, CExtGridCell*, CExtGridCell*> m_mapCells;
    ULONGLONG m_nLoadCountMax = ~0ull;

private:
    CExtGridAccmdRange(const CExtGridAccmdRange&) = delete;
    CExtGridAccmdRange& operator=(const CExtGridAccmdRange&) = delete;

    IMalloc* m_pAlloc = nullptr;
};
