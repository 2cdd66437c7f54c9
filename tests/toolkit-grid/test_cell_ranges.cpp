// Range sets: normalizing, adding, subtracting, intersecting and toggling ranges (the set stays
// disjoint), the set operators, the range set's archive form, the cell walk, and the collected
// cells with their archive form.
#include <ExtAlloc.h>
#include <ExtGridCellRange.h>

#include "GridTestCell.h"
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// Cells as (column, row) pairs. Two range sets that cut the same area differently give equal
// values, so tests can check the area without fixing the cut.
typedef std::set<std::pair<LONG, LONG>> RangeCells;

// Builds a set through plain Add, which stores each range as given: nothing is normalized, and
// ranges that overlap stay so. Tests use this to make sets that overlap themselves.
GridCellRangeArray RangeSetOf(std::initializer_list<CRect> ranges)
{
    GridCellRangeArray arr;
    for (const CRect& rc : ranges)
    {
        CRect r = rc;
        arr.Add(r);
    }
    return arr;
}

// The cells of the set, each once; false when two ranges share a cell.
bool RangeCellsOf(const GridCellRangeArray& arr, RangeCells& cells)
{
    // The walk stops at the first shared cell, so after a false return the collected cells are
    // incomplete.
    cells.clear();
    // Right and bottom belong to the range, unlike the usual reading of a CRect. CRect(5, 5, 5, 5)
    // is one cell here, though its Width() is 0. A reversed range gives no cells.
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        for (LONG y = arr[i].top; y <= arr[i].bottom; ++y)
            for (LONG x = arr[i].left; x <= arr[i].right; ++x)
                if (!cells.insert({x, y}).second)
                    return false;
    return true;
}

// Builds expected areas without using the class under test. Cells named by several rectangles
// count once, and reversed corners are not sorted, so a rectangle passed here must have its edges
// in order.
RangeCells RangeCellsOfRects(std::initializer_list<CRect> ranges)
{
    RangeCells cells;
    for (const CRect& r : ranges)
        for (LONG y = r.top; y <= r.bottom; ++y)
            for (LONG x = r.left; x <= r.right; ++x)
                cells.insert({x, y});
    return cells;
}

// Takes its first set by value, as does RangeCellsPlus, so the shared constants in the tables stay
// unchanged while expressions are nested.
RangeCells RangeCellsMinus(RangeCells a, const RangeCells& b)
{
    for (const auto& c : b)
        a.erase(c);
    return a;
}

RangeCells RangeCellsPlus(RangeCells a, const RangeCells& b)
{
    a.insert(b.begin(), b.end());
    return a;
}
} // namespace

TEST(GridCellRanges, Primitives)
{
    // Sorts each pair of edges by itself: left and right 5, 2 become 2, 5, and top and bottom 7, 3
    // become 3, 7.
    EXPECT_EQ(CRect(2, 3, 5, 7), GridCellRangeArray::NormalizeRangeRect(CRect(5, 7, 2, 3)));
    CRect r(0, 0, 9, 9);
    // Narrows r in place to the common part: columns 5 to 9 and rows 0 to 4. When nothing is
    // shared, as with columns 10 to 12 next, it returns false and leaves r alone.
    EXPECT_TRUE(GridCellRangeArray::RangeIntersect(r, CRect(5, -3, 20, 4)));
    EXPECT_EQ(CRect(5, 0, 9, 4), r);
    EXPECT_FALSE(GridCellRangeArray::RangeIntersect(r, CRect(10, 0, 12, 4)));
    EXPECT_EQ(CRect(5, 0, 9, 4), r);

    // Pieces of B outside A: the corners first, then top, left, bottom, right.
    CArray<CRect, CRect> pieces;
    // Three results are told apart: 0 when the ranges do not meet, -1 when B lies wholly inside A,
    // and 1 when pieces of B remain. The first two append nothing, hence the size check after
    // them.
    EXPECT_EQ(0, GridCellRangeArray::RangePieces(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6), pieces));
    EXPECT_EQ(-1, GridCellRangeArray::RangePieces(CRect(0, 0, 9, 9), CRect(2, 2, 3, 3), pieces));
    EXPECT_EQ(0, pieces.GetSize());
    EXPECT_EQ(1, GridCellRangeArray::RangePieces(CRect(5, 5, 5, 5), CRect(0, 0, 9, 9), pieces));
    // B has 100 cells and A takes one from its middle. The corners hold 25 + 20 + 20 + 16 = 81
    // cells and the sides 5 + 5 + 4 + 4 = 18, together the 99 that remain.
    const CRect expected[] = {CRect(0, 0, 4, 4), CRect(6, 0, 9, 4), CRect(0, 6, 4, 9), CRect(6, 6, 9, 9),
                              CRect(5, 0, 5, 4), CRect(0, 5, 4, 5), CRect(5, 6, 5, 9), CRect(6, 5, 9, 5)};
    // An assertion, because the loop below indexes eight pieces.
    ASSERT_EQ(8, pieces.GetSize());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], pieces[i]) << i;

    const GridCellRangeArray arr = RangeSetOf({CRect(0, 0, 2, 2), CRect(10, 10, 10, 12)});
    // Row 12 is the bottom edge of the second range, and edges are included. Column 3 in the next
    // check is the first one outside the range ending at column 2.
    EXPECT_TRUE(arr.CellRangeArrayContainsPoint(10, 12));
    EXPECT_FALSE(arr.CellRangeArrayContainsPoint(3, 0));
    EXPECT_EQ(CRect(0, 0, 10, 12), arr.BoundsGet());
    // An empty set gives the same rectangle as a set holding just cell (0, 0), so callers must
    // look at the size to tell them apart.
    EXPECT_EQ(CRect(0, 0, 0, 0), GridCellRangeArray().BoundsGet());
}

TEST(GridCellRanges, SetOperationsKeepRangesDisjoint)
{
    enum Op { AddOp, SubOp, AndOp, XorOp };
    struct Step { Op op; CRect rc; };
    struct Case
    {
        // Each case puts its start ranges in unchecked, applies the steps in order, then compares
        // the covered cells. Start ranges must therefore be disjoint already, or the check for
        // shared cells would fail through no fault of the operation.
        const char* name;
        std::vector<CRect> start;
        std::vector<Step> steps;
        RangeCells expected;
        INT_PTR nRanges; // -1: any
    };
    // Named areas for the longer cases. Square and second have 100 cells each and share the 25 of
    // overlap, so "xor with one range met" expects 75 + 75 cells plus the 36 of farCells, 186 in
    // all.
    const RangeCells square = RangeCellsOfRects({CRect(0, 0, 9, 9)});
    const RangeCells farCells = RangeCellsOfRects({CRect(20, 20, 25, 25)});
    const RangeCells second = RangeCellsOfRects({CRect(5, 5, 14, 14)});
    const RangeCells overlap = RangeCellsOfRects({CRect(5, 5, 9, 9)});
    // A range count is given only where the cut is meant to be fixed, such as 4 pieces around a
    // hole. In "xor meeting three ranges" the start covers 14 cells and the toggled range 25, with
    // 7 in common: 14 + 25 - 2 * 7 = 25 cells remain, and each common cell must go whichever range
    // it came from.
    const Case cases[] = {
        {"add overlapping squares", {}, {{AddOp, CRect(0, 0, 9, 9)}, {AddOp, CRect(5, 5, 14, 14)}},
         RangeCellsPlus(square, second), -1},
        {"add what is covered", {}, {{AddOp, CRect(0, 0, 9, 9)}, {AddOp, CRect(5, 5, 14, 14)}, {AddOp, CRect(2, 2, 3, 3)}},
         RangeCellsPlus(square, second), -1},
        {"add reversed corners", {}, {{AddOp, CRect(3, 3, 0, 0)}}, RangeCellsOfRects({CRect(0, 0, 3, 3)}), 1},
        {"subtract the middle cell", {CRect(0, 0, 9, 9)}, {{SubOp, CRect(5, 5, 5, 5)}},
         RangeCellsMinus(square, RangeCellsOfRects({CRect(5, 5, 5, 5)})), 4},
        {"subtract from nothing", {}, {{SubOp, CRect(5, 5, 5, 5)}}, {}, 0},
        {"intersect", {CRect(0, 0, 9, 9), CRect(20, 20, 25, 25)}, {{AndOp, CRect(3, 3, 4, 4)}},
         RangeCellsOfRects({CRect(3, 3, 4, 4)}), 1},
        {"xor with one range met", {CRect(0, 0, 9, 9), CRect(20, 20, 25, 25)}, {{XorOp, CRect(5, 5, 14, 14)}},
         RangeCellsPlus(RangeCellsPlus(RangeCellsMinus(square, overlap), RangeCellsMinus(second, overlap)), farCells), -1},
        {"xor a cell inside", {CRect(0, 0, 9, 9), CRect(20, 20, 25, 25)}, {{XorOp, CRect(3, 3, 3, 3)}},
         RangeCellsPlus(RangeCellsMinus(square, RangeCellsOfRects({CRect(3, 3, 3, 3)})), farCells), -1},
        {"xor meeting two ranges", {CRect(0, 0, 3, 0), CRect(6, 0, 9, 0)}, {{XorOp, CRect(0, 0, 9, 0)}},
         RangeCellsOfRects({CRect(4, 0, 5, 0)}), 1},
        {"xor meeting three ranges", {CRect(0, 0, 1, 1), CRect(3, 0, 3, 5), CRect(5, 5, 6, 6)},
         {{XorOp, CRect(1, 1, 5, 5)}},
         RangeCellsMinus(RangeCellsPlus(RangeCellsOfRects({CRect(0, 0, 1, 1), CRect(3, 0, 3, 5), CRect(5, 5, 6, 6)}),
                                        RangeCellsOfRects({CRect(1, 1, 5, 5)})),
                         RangeCellsOfRects({CRect(1, 1, 1, 1), CRect(3, 1, 3, 5), CRect(5, 5, 5, 5)})),
         -1},
        {"xor into nothing", {}, {{XorOp, CRect(1, 1, 2, 2)}}, RangeCellsOfRects({CRect(1, 1, 2, 2)}), 1},
        {"xor twice gives nothing back", {CRect(0, 0, 3, 3)}, {{XorOp, CRect(2, 2, 6, 6)}, {XorOp, CRect(2, 2, 6, 6)}},
         RangeCellsOfRects({CRect(0, 0, 3, 3)}), -1},
        {"union of two 3 x 3 squares overlapping by 2 x 2", {}, {{AddOp, CRect(0, 0, 2, 2)}, {AddOp, CRect(1, 1, 3, 3)}},
         RangeCellsPlus(RangeCellsOfRects({CRect(0, 0, 2, 2)}), RangeCellsOfRects({CRect(1, 1, 3, 3)})), -1},
        {"a 3 x 3 hole in a 5 x 5 square", {CRect(0, 0, 4, 4)}, {{SubOp, CRect(1, 1, 3, 3)}},
         RangeCellsMinus(RangeCellsOfRects({CRect(0, 0, 4, 4)}), RangeCellsOfRects({CRect(1, 1, 3, 3)})), 4},
        {"toggling a crossing range twice", {CRect(0, 0, 2, 2), CRect(6, 6, 7, 7)},
         {{XorOp, CRect(1, 1, 6, 6)}, {XorOp, CRect(1, 1, 6, 6)}},
         RangeCellsOfRects({CRect(0, 0, 2, 2), CRect(6, 6, 7, 7)}), -1},
    };
    for (const Case& c : cases)
    {
        GridCellRangeArray arr;
        for (const CRect& rc : c.start)
        {
            CRect r = rc;
            arr.Add(r);
        }
        for (const Step& s : c.steps)
        {
            switch (s.op)
            {
            case AddOp: arr.AddRect(s.rc); break;
            case SubOp: arr.SubtractRect(s.rc); break;
            case AndOp: arr.IntersectRect(s.rc); break;
            case XorOp: arr.XorRect(s.rc); break;
            }
        }
        RangeCells cells;
        // Disjointness is checked first because the comparison after it depends on it: with a
        // shared cell, the collected cells are only a part.
        EXPECT_TRUE(RangeCellsOf(arr, cells)) << c.name << ": two ranges share a cell";
        EXPECT_EQ(c.expected, cells) << c.name;
        // The set's own count has to agree with the cells counted one by one. The cast makes both
        // sides signed.
        EXPECT_EQ((LONGLONG)c.expected.size(), arr.CellCountGet()) << c.name;
        if (c.nRanges >= 0)
        {
            EXPECT_EQ(c.nRanges, arr.GetSize()) << c.name;
        }
    }
}

TEST(GridCellRanges, CountsOfTheWrittenCases)
{
    GridCellRangeArray arr;
    arr.AddRect(CRect(0, 0, 9, 9));
    arr.AddRect(CRect(5, 5, 14, 14));
    // 100 + 100 cells less the 5 x 5 overlap counted twice.
    EXPECT_EQ(175, arr.CellCountGet());
    GridCellRangeArray cut = RangeSetOf({CRect(0, 0, 9, 9)});
    cut.SubtractRect(CRect(5, 5, 5, 5));
    EXPECT_EQ(99, cut.CellCountGet());
    GridCellRangeArray both;
    both.AddRect(CRect(0, 0, 2, 2));
    both.AddRect(CRect(1, 1, 3, 3));
    // 9 + 9 cells less the 2 x 2 overlap.
    EXPECT_EQ(14, both.CellCountGet());
    EXPECT_EQ(4, cut.GetSize());
    GridCellRangeArray x = RangeSetOf({CRect(0, 0, 3, 0), CRect(6, 0, 9, 0)});
    // Columns 0 to 3 and 6 to 9 are covered already and switch off; only the gap, columns 4 and 5,
    // switches on.
    x.XorRect(CRect(0, 0, 9, 0));
    ASSERT_EQ(1, x.GetSize());
    EXPECT_EQ(CRect(4, 0, 5, 0), x[0]);
}

TEST(GridCellRanges, ElementOperations)
{
    GridCellRangeArray arr = RangeSetOf({CRect(1, 1, 1, 1)});
    // The inserted ranges keep their order and push the old element from index 0 to index 2.
    arr.InsertArrayAt(0, RangeSetOf({CRect(7, 7, 7, 7), CRect(8, 8, 8, 8)}));
    ASSERT_EQ(3, arr.GetSize());
    EXPECT_EQ(CRect(7, 7, 7, 7), arr[0]);
    EXPECT_EQ(CRect(8, 8, 8, 8), arr[1]);
    EXPECT_EQ(CRect(1, 1, 1, 1), arr[2]);
    struct Case { const char* name; std::function<void()> fn; };
    // All four act on the same three-element array. RemoveAt(2, 2) starts at a valid index but
    // would reach past the end, and SetAt(3, ...) names the first index behind the last element.
    const Case cases[] = {
        {"remove past the end", [&] { arr.RemoveAt(2, 2); }},
        {"remove at -1", [&] { arr.RemoveAt(-1, 1); }},
        {"set past the end", [&] { arr.SetAt(3, CRect()); }},
        {"insert at -1", [&] { arr.InsertAt(-1, CRect()); }},
    };
    for (const Case& c : cases)
    {
        bool bThrown = false;
        try
        {
            // Only CInvalidArgException is caught; an exception of another type leaves the loop
            // and fails the test.
            c.fn();
        }
        catch (CInvalidArgException* e)
        {
            bThrown = true;
            e->Delete();
        }
        EXPECT_TRUE(bThrown) << c.name;
    }
    // A refused call must not have removed or added anything on its way to the exception.
    EXPECT_EQ(3, arr.GetSize());
}

TEST(GridCellRanges, WalkOrder)
{
    struct Case { std::vector<CRect> ranges; std::vector<std::pair<LONG, LONG>> cells; };
    // Ranges are visited in array order, and inside a range the walk goes left to right, then down
    // a row. Cell (5, 0) therefore comes last although its row is the topmost. In the last case
    // columns 3 to 1 hold no cell, and the walk stops there without reaching (7, 7).
    const Case cases[] = {
        {{CRect(1, 1, 2, 2), CRect(5, 0, 5, 0)}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {5, 0}}},
        {{}, {}},
        {{CRect(0, 0, 0, 0), CRect(3, 0, 1, 0), CRect(7, 7, 7, 7)}, {{0, 0}}}, // an inverted range ends it
    };
    for (const Case& c : cases)
    {
        GridCellRangeArray arr;
        for (const CRect& rc : c.ranges)
        {
            CRect r = rc;
            arr.Add(r);
        }
        std::vector<std::pair<LONG, LONG>> seen;
        // IsEnd() is asked before the first read, so an empty set yields no cell at all.
        for (GridCellRangeWalker walk(arr); !walk.IsEnd(); walk.Step())
            seen.push_back({walk.ColumnGet(), walk.RowGet()});
        EXPECT_EQ(c.cells, seen);
    }
}

TEST(GridCollectedCells, RoundTripIntoTheOwnAllocator)
{
    CGridTestCell a(11, "elf");
    CGridTestTextCell b;
    b.TextSet("Zelle B");
    // Added to the default 0x40000000, this gives the 0x60000000 expected after loading.
    b.ModifyStyle(0x20000000);
    CExtGridAccmdRange source;
    // The last argument decides ownership: with true the collection makes its own clone, with
    // false it keeps the caller's pointer. Cell b must then outlive source, which holds because it
    // is declared earlier and so destroyed later.
    ASSERT_TRUE(source.CellCollect(3, 4, &a, true));
    ASSERT_TRUE(source.CellCollect(-1, 9, &b, false));
    EXPECT_NE(&a, source.CellGet(3, 4)); // a clone
    EXPECT_EQ(&b, source.CellGet(-1, 9)); // the cell itself
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    // The stored form begins with the number of cells as a little-endian DWORD.
    EXPECT_EQ(GridLE32(2), std::vector<BYTE>(bytes.begin(), bytes.begin() + 4));

    CExtGridAccmdRange loaded;
    GridLoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(2, loaded.CellCountGet());
    IMalloc* pAlloc = loaded.AllocatorGet(false);
    ASSERT_NE(nullptr, pAlloc);
    CExtGridCell* pA = loaded.CellGet(3, 4);
    CExtGridCell* pB = loaded.CellGet(-1, 9);
    ASSERT_NE(nullptr, pA);
    ASSERT_NE(nullptr, pB);
    // Both cells live on the loaded collection's allocator, although the source held one of them
    // only as an outside pointer. How a cell was collected does not survive storing.
    EXPECT_EQ(1, pAlloc->DidAlloc(pA));
    EXPECT_EQ(1, pAlloc->DidAlloc(pB));
    // The class is asserted before the static_cast below, which does no check of its own.
    ASSERT_EQ(RUNTIME_CLASS(CGridTestCell), pA->GetRuntimeClass());
    ASSERT_EQ(RUNTIME_CLASS(CGridTestTextCell), pB->GetRuntimeClass());
    EXPECT_EQ(11, static_cast<CGridTestCell*>(pA)->m_nValue);
    EXPECT_STREQ("Zelle B", pB->TextBufferGet());
    EXPECT_EQ(0x60000000u, pB->GetStyle());
}

TEST(GridCollectedCells, BadArchivesLeaveNoCellBehind)
{
    CGridTestCell a(1, "eins"), b(2, "zwei");
    CExtGridAccmdRange source;
    source.CellCollect(0, 0, &a, false);
    source.CellCollect(1, 0, &b, false);
    const std::vector<BYTE> good = GridStoreBytes([&](CArchive& ar) { source.Serialize(ar); });

    std::vector<BYTE> overCounted = good;
    // Changes the low byte of the count from 2 to 200. Two cells load properly, then the data ends
    // while 198 are still announced.
    overCounted[0] = 200;
    // The cut falls in the second cell, so the first one is complete by then and has to be cleaned
    // up as well.
    std::vector<BYTE> truncated(good.begin(), good.end() - 3);
    CGridTestForeign foreign;
    // Written by hand in the collection's form: count 1, a position, then a class that is no cell.
    // Seven zero words follow, so there is still data to read behind the class record.
    const std::vector<BYTE> foreignClass = GridStoreBytes([&](CArchive& ar) {
        ar << (DWORD)1 << (LONG)0 << (LONG)0;
        ar.WriteClass(foreign.GetRuntimeClass());
        ar << (DWORD)0 << (DWORD)0 << (DWORD)0 << (DWORD)0 << (DWORD)0 << (DWORD)0 << (DWORD)0;
    });
    // Holds the bytes by reference, so the vectors above must live as long as the table.
    struct Case { const char* name; const std::vector<BYTE>& bytes; };
    const Case cases[] = {{"over-counted", overCounted}, {"truncated", truncated}, {"foreign class", foreignClass}};
    for (const Case& c : cases)
    {
        // Taken anew for each case, since the static counters also include the source cells and
        // those of earlier cases.
        const int nMade = CGridTestCell::s_nConstructed, nGone = CGridTestCell::s_nDestroyed;
        const int nForeign = CGridTestForeign::s_nConstructed;
        CExtGridAccmdRange loaded;
        bool bThrown = false;
        try
        {
            GridLoadBytes(c.bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        }
        catch (CException* e)
        {
            bThrown = true;
            e->Delete();
        }
        EXPECT_TRUE(bThrown) << c.name;
        // Nothing half-loaded stays visible: cells that came through before the failure are
        // dropped from the collection too.
        EXPECT_EQ(0, loaded.CellCountGet()) << c.name;
        // Every cell made during the load must be gone again, however many there were. For the
        // foreign class, the next check requires that no object was made in the first place.
        EXPECT_EQ(CGridTestCell::s_nConstructed - nMade, CGridTestCell::s_nDestroyed - nGone) << c.name;
        EXPECT_EQ(nForeign, CGridTestForeign::s_nConstructed) << c.name;
        // The load may fail before an allocator exists, in which case there is nothing to check.
        if (IMalloc* pAlloc = loaded.AllocatorGet(false))
        {
            pAlloc->HeapMinimize(); // every slot is free again
            // The live count is not part of IMalloc, so the cast relies on the collection using a
            // CExtAlloc.
            EXPECT_EQ(0, static_cast<CExtAlloc*>(pAlloc)->LiveRawCountGet()) << c.name;
        }
    }
}

namespace
{
// Brings ranges into a fixed order, so that two arrays can be compared without regard to the order
// in which an operation left its pieces. Duplicates are kept and still make a difference.
std::vector<CRect> RangesSorted(const CArray<CRect, CRect>& arr)
{
    std::vector<CRect> v;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        v.push_back(arr[i]);
    std::sort(v.begin(), v.end(), [](const CRect& a, const CRect& b) {
        // All four edges take part, so only identical ranges tie and the sorted result is
        // unambiguous.
        return std::make_tuple(a.top, a.left, a.bottom, a.right) < std::make_tuple(b.top, b.left, b.bottom, b.right);
    });
    return v;
}

// Writes each value as four little-endian bytes, the layout CArchive uses for a DWORD, so archives
// can be spelled out word by word.
std::vector<BYTE> RangeBytesOf(std::initializer_list<DWORD> words)
{
    std::vector<BYTE> bytes;
    for (DWORD w : words)
    {
        const std::vector<BYTE> le = GridLE32(w);
        bytes.insert(bytes.end(), le.begin(), le.end());
    }
    return bytes;
}
} // namespace

TEST(GridCellRanges, ConstructorAndOperators)
{
    const std::vector<CRect> square = {CRect(0, 0, 9, 9)};
    const std::vector<CRect> squareAndFar = {CRect(0, 0, 9, 9), CRect(20, 20, 25, 25)};
    struct Case
    {
        const char* name;
        std::vector<CRect> start;
        // Works on the array directly, so a case can use any operator, or several in a row.
        std::function<void(GridCellRangeArray&)> op;
        std::vector<CRect> expected; // any order
    };
    // Here the exact pieces matter, not just the area. += leaves the old range whole and cuts the
    // new one: the square stays and CRect(5, 5, 14, 14) adds three pieces of 25 cells. ^= cuts
    // both sides. For a hole of one cell, -= leaves 4 pieces, with full-width strips above and
    // below, while ^= leaves 8. "+= itself" must not change the set while reading from it.
    const Case cases[] = {
        {"from a reversed rectangle", {}, [](GridCellRangeArray& a) { a = GridCellRangeArray(CRect(5, 7, 2, 3)); },
         {CRect(2, 3, 5, 7)}},
        {"copy", squareAndFar, [](GridCellRangeArray& a) { a = GridCellRangeArray(GridCellRangeArray(a)); },
         squareAndFar},
        {"+= point inside", square, [](GridCellRangeArray& a) { a += CPoint(4, 4); }, square},
        {"+= point outside", square, [](GridCellRangeArray& a) { a += CPoint(12, 3); },
         {CRect(0, 0, 9, 9), CRect(12, 3, 12, 3)}},
        {"+= overlapping rectangle", square, [](GridCellRangeArray& a) { a += CRect(14, 14, 5, 5); },
         {CRect(0, 0, 9, 9), CRect(10, 10, 14, 14), CRect(5, 10, 9, 14), CRect(10, 5, 14, 9)}},
        {"+= rectangle inside", square, [](GridCellRangeArray& a) { a += CRect(2, 2, 3, 3); }, square},
        {"+= array", square,
         [](GridCellRangeArray& a) {
             // A plain CArray works as the right side. Its first range is cut against the square,
             // while the second meets nothing and goes in whole.
             CArray<CRect, CRect> other;
             other.Add(CRect(5, 5, 14, 14));
             other.Add(CRect(30, 0, 31, 0));
             a += other;
         },
         {CRect(0, 0, 9, 9), CRect(10, 10, 14, 14), CRect(5, 10, 9, 14), CRect(10, 5, 14, 9), CRect(30, 0, 31, 0)}},
        {"+= itself", squareAndFar, [](GridCellRangeArray& a) { a += a; }, squareAndFar},
        {"-= one cell", square, [](GridCellRangeArray& a) { a -= CRect(5, 5, 5, 5); },
         {CRect(0, 0, 9, 4), CRect(0, 5, 4, 5), CRect(6, 5, 9, 5), CRect(0, 6, 9, 9)}},
        {"-= everything", squareAndFar, [](GridCellRangeArray& a) { a -= CRect(-1, -1, 30, 30); }, {}},
        {"&= reversed rectangle", squareAndFar, [](GridCellRangeArray& a) { a &= CRect(4, 4, 3, 3); },
         {CRect(3, 3, 4, 4)}},
        {"&= nothing met", squareAndFar, [](GridCellRangeArray& a) { a &= CRect(11, 11, 19, 19); }, {}},
        {"^= on an empty set", {}, [](GridCellRangeArray& a) { a ^= CRect(3, 1, 2, 0); }, {CRect(2, 0, 3, 1)}},
        {"^= overlapping rectangle", square, [](GridCellRangeArray& a) { a ^= CRect(5, 5, 14, 14); },
         {CRect(0, 0, 4, 4), CRect(5, 0, 9, 4), CRect(0, 5, 4, 9), CRect(10, 10, 14, 14), CRect(5, 10, 9, 14),
          CRect(10, 5, 14, 9)}},
        {"^= one cell inside", square, [](GridCellRangeArray& a) { a ^= CRect(3, 3, 3, 3); },
         {CRect(0, 0, 2, 2), CRect(4, 0, 9, 2), CRect(0, 4, 2, 9), CRect(4, 4, 9, 9), CRect(3, 0, 3, 2),
          CRect(0, 3, 2, 3), CRect(3, 4, 3, 9), CRect(4, 3, 9, 3)}},
        {"^= the same range twice", square,
         [](GridCellRangeArray& a) {
             // The second call names the same cells with reversed corners. It cancels the first
             // only if the corners are sorted before toggling.
             a ^= CRect(20, 20, 21, 21);
             a ^= CRect(21, 21, 20, 20);
         },
         square},
    };
    for (const Case& c : cases)
    {
        GridCellRangeArray arr;
        for (const CRect& r : c.start)
            arr.Add(r);
        c.op(arr);
        std::vector<CRect> expected = c.expected;
        CArray<CRect, CRect> expectedArr;
        // Copied into a CArray so that both sides pass through the same sorting function.
        for (const CRect& r : expected)
            expectedArr.Add(r);
        EXPECT_EQ(RangesSorted(expectedArr), RangesSorted(arr)) << c.name;
    }
}

TEST(GridCellRanges, ArchiveFormAndRoundTrip)
{
    GridCellRangeArray source;
    source.Add(CRect(1, 2, 3, 4));
    // A range is not stored in CRect order: this one, with left -1, top 5, right 7 and bottom 6,
    // is written as -1, 7, 5, 6.
    source.Add(CRect(-1, 5, 7, 6));
    // 0, 0, 0, count, then left, right, top, bottom per range.
    const std::vector<BYTE> expected = RangeBytesOf({0, 0, 0, 2, 1, 3, 2, 4, (DWORD)-1, 7, 5, 6});
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { source.CellRangeArraySerialize(ar); });
    EXPECT_EQ(expected, bytes);
    // An empty set still writes its four header words.
    EXPECT_EQ(RangeBytesOf({0, 0, 0, 0}),
              GridStoreBytes([&](CArchive& ar) { GridCellRangeArray().CellRangeArraySerialize(ar); }));

    // Loading replaces the content; the first two values are not looked at.
    struct Case { const char* name; std::vector<BYTE> bytes; std::vector<CRect> ranges; };
    // In the second case 8, 9, 10, 11 are read as left, right, top, bottom and give CRect(8, 10,
    // 9, 11). The third header word stays 0 throughout, as any other value is refused.
    const Case cases[] = {
        {"stored form", expected, {CRect(1, 2, 3, 4), CRect(-1, 5, 7, 6)}},
        {"first two values set", RangeBytesOf({0xDEADBEEF, 7, 0, 1, 8, 9, 10, 11}), {CRect(8, 10, 9, 11)}},
        {"no range", RangeBytesOf({0, 0, 0, 0}), {}},
    };
    for (const Case& c : cases)
    {
        // Begins with a range that is in none of the archives, so a load that appended would show
        // in the size.
        GridCellRangeArray loaded(CRect(50, 50, 60, 60));
        GridLoadBytes(c.bytes, [&](CArchive& ar) { loaded.CellRangeArraySerialize(ar); });
        // Asserted because the loop indexes by the expected size. Unlike the operator tests, the
        // order of the ranges counts here.
        ASSERT_EQ((INT_PTR)c.ranges.size(), loaded.GetSize()) << c.name;
        for (size_t i = 0; i < c.ranges.size(); ++i)
            EXPECT_EQ(c.ranges[i], loaded[(INT_PTR)i]) << c.name << " " << i;
    }
}

TEST(GridCellRanges, HostileArchivesAreRefused)
{
    // UserRefusal stands for CUserException, raised for a header value the loader rejects;
    // ArchiveRefusal stands for CArchiveException, raised when the data runs out.
    enum Refusal { UserRefusal, ArchiveRefusal };
    struct Case { const char* name; std::vector<BYTE> bytes; Refusal refusal; };
    // Announces two ranges and loses half of the last word, so the first range reads well and the
    // second fails at its final value.
    std::vector<BYTE> truncatedRange = RangeBytesOf({0, 0, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8});
    truncatedRange.resize(truncatedRange.size() - 2);
    // Nine bytes: two whole words and one byte of the third, so the data ends before the count is
    // reached.
    std::vector<BYTE> truncatedHeader = RangeBytesOf({0, 0});
    truncatedHeader.push_back(0);
    // The last count, 0x0FFFFFFF, at 16 bytes a range would need nearly 4 GB, while the archive
    // holds one range. The loader has to let the reads set the pace instead of the count.
    const Case cases[] = {
        {"non-zero third value", RangeBytesOf({0, 0, 1, 1, 1, 2, 3, 4}), UserRefusal},
        {"truncated in a range", truncatedRange, ArchiveRefusal},
        {"truncated in the header", truncatedHeader, ArchiveRefusal},
        {"count with no ranges", RangeBytesOf({0, 0, 0, 1}), ArchiveRefusal},
        // Were room for these counts reserved first, the allocation itself would fail (a memory
        // exception) before any read.
        {"over-counted", RangeBytesOf({0, 0, 0, 0x0FFFFFFF, 1, 2, 3, 4}), ArchiveRefusal},
    };
    for (const Case& c : cases)
    {
        GridCellRangeArray loaded(CRect(50, 50, 60, 60));
        bool bUser = false, bArchive = false, bOther = false;
        try
        {
            GridLoadBytes(c.bytes, [&](CArchive& ar) { loaded.CellRangeArraySerialize(ar); });
        }
        catch (CException* e)
        {
            // The kind is noted before Delete(), after which e must not be used.
            bUser = e->IsKindOf(RUNTIME_CLASS(CUserException));
            bArchive = e->IsKindOf(RUNTIME_CLASS(CArchiveException));
            bOther = !bUser && !bArchive;
            e->Delete();
        }
        // Both flags are compared with the expected kind, so a load that throws nothing fails here
        // too: the flag that should be set is still false.
        EXPECT_EQ(c.refusal == UserRefusal, bUser) << c.name;
        EXPECT_EQ(c.refusal == ArchiveRefusal, bArchive) << c.name;
        EXPECT_FALSE(bOther) << c.name;
        // A refused load leaves the set as it was.
        ASSERT_EQ(1, loaded.GetSize()) << c.name;
        // The case cut in its second range shows why this matters: one range had already been read
        // by then, and it must not reach the set.
        EXPECT_EQ(CRect(50, 50, 60, 60), loaded[0]) << c.name;
    }
}

// The count is signed: 0 or below stores no range. Loading empties the array and stops right
// after the count, so the words behind it are left for the next reader.
TEST(GridCellRanges, ACountBelowOneLoadsAnEmptyArray)
{
    struct Case { const char* name; DWORD nCount; };
    // The values above 0x7FFFFFFF are negative once read as signed. Taken as unsigned, 0xFFFFFFFF
    // would send the loader on to read ranges.
    const Case cases[] = {{"zero", 0}, {"minus one", 0xFFFFFFFF}, {"most negative", 0x80000000}, {"minus five", (DWORD)-5}};
    for (const Case& c : cases)
    {
        GridCellRangeArray loaded(CRect(50, 50, 60, 60));
        DWORD nNext = 0;
        // Behind the count lie four words, enough for exactly one range. A loader that read one
        // anyway would use them up, and the marker 0x12345678 would not be what the next read
        // returns.
        GridLoadBytes(RangeBytesOf({0, 0, 0, c.nCount, 0x12345678, 9, 9, 9}), [&](CArchive& ar) {
            loaded.CellRangeArraySerialize(ar);
            ar >> nNext;
        });
        EXPECT_EQ(0, loaded.GetSize()) << c.name;
        EXPECT_EQ(0x12345678u, nNext) << c.name;
    }
}

TEST(GridCellRanges, AccessorsOffsetAndSingleRangeTests)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> ranges;
        bool bOneRange, bSingleCell;
        CSize offset;
        std::vector<CRect> moved; // the ranges after the offset, worked out by hand
    };
    // A single cell needs exactly one range whose edges coincide both ways, so two separate cells
    // do not qualify. The offset adds cx to the columns and cy to the rows: (2, 5) moved by (-2,
    // 1) is (0, 6). The reversed range keeps its corners as they are, each moved by 1.
    const Case cases[] = {
        {"empty", {}, false, false, CSize(3, 4), {}},
        {"one cell", {CRect(2, 5, 2, 5)}, true, true, CSize(-2, 1), {CRect(0, 6, 0, 6)}},
        {"one cell, no offset", {CRect(7, 1, 7, 1)}, true, true, CSize(0, 0), {CRect(7, 1, 7, 1)}},
        {"one row of cells", {CRect(1, 3, 4, 3)}, true, false, CSize(10, 0), {CRect(11, 3, 14, 3)}},
        {"one column of cells", {CRect(6, 0, 6, 2)}, true, false, CSize(0, -5), {CRect(6, -5, 6, -3)}},
        {"two single cells", {CRect(1, 1, 1, 1), CRect(3, 3, 3, 3)}, false, false, CSize(1, 2),
         {CRect(2, 3, 2, 3), CRect(4, 5, 4, 5)}},
        {"a reversed range moves as it is", {CRect(5, 4, 2, 1)}, true, false, CSize(1, 1), {CRect(6, 5, 3, 2)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCellRangeArray arr;
        for (const CRect& rc : c.ranges)
        {
            CRect r = rc;
            arr.Add(r);
        }
        EXPECT_EQ(c.bOneRange, arr.RangeArrayHasOneRange());
        EXPECT_EQ(c.bSingleCell, arr.RangeArrayIsSingleCell());
        for (INT_PTR i = 0; i < (INT_PTR)c.ranges.size(); ++i)
        {
            // Filled with a value none of the cases uses, so a call that wrote nothing would be
            // noticed.
            RECT rc = {-9, -9, -9, -9};
            arr.CellRangeArrayGetAt(rc, i);
            EXPECT_EQ(c.ranges[i], CRect(rc)) << i;
        }
        // Just below and just above the valid indexes. For the empty set the second one is 0, so
        // even the first index is refused there.
        for (INT_PTR nBad : {(INT_PTR)-1, (INT_PTR)c.ranges.size()})
        {
            RECT rc = {-9, -9, -9, -9};
            bool bThrown = false;
            try
            {
                arr.CellRangeArrayGetAt(rc, nBad);
            }
            catch (CInvalidArgException* e)
            {
                bThrown = true;
                e->Delete();
            }
            EXPECT_TRUE(bThrown) << nBad;
            // A refused read leaves the caller's rectangle as it was.
            EXPECT_EQ(CRect(-9, -9, -9, -9), CRect(rc)) << nBad;
        }
        // Comes after the reads above, because it moves the ranges in place and they are compared
        // with their original positions.
        arr.CellRangeArrayOffset(c.offset);
        ASSERT_EQ((INT_PTR)c.moved.size(), arr.GetSize());
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            EXPECT_EQ(c.moved[i], arr[i]) << i;
    }
}

TEST(GridCellRanges, PairArrayStoresInsideItsBounds)
{
    GridPairArray arr;
    // New elements of a CArray start out zeroed, so index 1, which is never set, reads as (0, 0).
    arr.SetSize(3);
    arr.PairArraySetAt(0, CSize(-1, 7));
    // The largest and smallest LONG have to come back unchanged.
    arr.PairArraySetAt(2, CSize(0x7FFFFFFF, (LONG)0x80000000));
    EXPECT_EQ(CSize(-1, 7), arr[0]);
    EXPECT_EQ(CSize(0, 0), arr[1]);
    EXPECT_EQ(CSize(0x7FFFFFFF, (LONG)0x80000000), arr[2]);
    // Index 3 is the first one behind the end, where a growing setter would extend the array.
    for (INT_PTR nBad : {(INT_PTR)-1, (INT_PTR)3, (INT_PTR)100})
    {
        bool bThrown = false;
        try
        {
            arr.PairArraySetAt(nBad, CSize(5, 5));
        }
        catch (CInvalidArgException* e)
        {
            bThrown = true;
            e->Delete();
        }
        EXPECT_TRUE(bThrown) << nBad;
        EXPECT_EQ(3, arr.GetSize()) << nBad; // a bad index never grows the array
    }
}

// The set forms against a whole other set, which may overlap itself: the union is a new set,
// the intersection keeps the cells the other covers, toggling leaves the cells covered by
// exactly one of the two (a cell the other covers twice is still "covered by the other").
TEST(GridCellRanges, SetFormsAgainstAnotherSetTable)
{
    enum Op
    {
        Union,
        Intersect,
        Toggle,
        ToggleTwice
    };
    struct Case
    {
        const char* name;
        Op op;
        // An initializer_list does not own its elements. Aggregate initialization keeps them alive
        // as long as the table; if Case had a constructor that stored the lists, they would be
        // left dangling.
        std::initializer_list<CRect> self, other;
        RangeCells expected;
    };
    // Set a has 9 cells. The two ranges of b share 4, so b has 9 + 9 - 4 = 14. With the 4 common
    // cells, the union has 19 and toggling leaves 15.
    const RangeCells a = RangeCellsOfRects({CRect(0, 0, 2, 2)});
    const RangeCells b = RangeCellsOfRects({CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)});
    const RangeCells common = RangeCellsOfRects({CRect(1, 1, 2, 2)});
    const Case cases[] = {
        {"union with a set overlapping itself", Union, {CRect(0, 0, 2, 2)}, {CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)},
         RangeCellsPlus(a, b)},
        {"intersection with a set overlapping itself", Intersect, {CRect(0, 0, 2, 2)},
         {CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)}, common},
        {"toggling: the union without the common cells", Toggle, {CRect(0, 0, 2, 2)},
         {CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)}, RangeCellsMinus(RangeCellsPlus(a, b), common)},
        {"toggling twice restores", ToggleTwice, {CRect(0, 0, 2, 2)}, {CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)}, a},
        {"intersection with nothing", Intersect, {CRect(0, 0, 2, 2)}, {}, {}},
        {"toggling with nothing", Toggle, {CRect(0, 0, 2, 2)}, {}, a},
        {"union of nothing with a set", Union, {}, {CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)}, b},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCellRangeArray self = RangeSetOf(c.self);
        // Put in without any check, so the other set really overlaps itself when the operation
        // sees it.
        const GridCellRangeArray other = RangeSetOf(c.other);
        GridCellRangeArray result;
        switch (c.op)
        {
        case Union:
            result = self.CellRangeArrayUnion(other);
            // The union comes back as a return value and self must stay as it was; the other
            // operations change self in place.
            EXPECT_EQ(INT_PTR(c.self.size()), self.GetSize()) << "the union is a new set";
            break;
        case Intersect:
            self.CellRangeArrayIntersectArray(other);
            result = self;
            break;
        case Toggle:
            self.CellRangeArrayToggleArray(other);
            result = self;
            break;
        case ToggleTwice:
            // The first toggle leaves self cut into pieces. The second must still find the
            // original cells, though not necessarily as one range.
            self.CellRangeArrayToggleArray(other);
            self.CellRangeArrayToggleArray(other);
            result = self;
            break;
        }
        RangeCells cells;
        // The result has to be disjoint even where other is not, so its double cover may not be
        // carried over.
        EXPECT_TRUE(RangeCellsOf(result, cells)) << "two ranges share a cell";
        EXPECT_EQ(c.expected, cells);
    }
    // The cells that tell toggling by the whole set from toggling range by range: (2, 2) is in
    // the first set and twice in the other, (3, 3) twice in the other only.
    GridCellRangeArray self = RangeSetOf({CRect(0, 0, 2, 2)});
    // Toggled range by range, (2, 2) would go off with the first range and on again with the
    // second, while (3, 3) would go on and then off. The expected answers are the opposite in both
    // cells, so the other set has to be treated as one area.
    self.CellRangeArrayToggleArray(RangeSetOf({CRect(1, 1, 3, 3), CRect(2, 2, 4, 4)}));
    EXPECT_FALSE(self.CellRangeArrayContainsPoint(2, 2));
    EXPECT_TRUE(self.CellRangeArrayContainsPoint(3, 3));
}
