// The hit-test record's own answers, on records set up by hand: whether it holds an inner cell,
// which kind of header it is, and whether two records denote the same cell.
#include <CExtGridBaseWnd.h>

#include <gtest/gtest.h>

namespace
{
// Starts from a default-built record and overwrites four members, so two records made here can
// differ only in flags, column, row and cell rectangle. The default rectangle is 10 by 10 and thus
// not empty; cases that give none compare equal rectangles.
CExtGridHitTestRecord GridHitRecordMake(DWORD dwFlags, LONG nColNo, LONG nRowNo, RECT rcCell = RECT{0, 0, 10, 10})
{
    CExtGridHitTestRecord ht;
    ht.m_dwAreaFlags = dwFlags;
    ht.m_nColNo = nColNo;
    ht.m_nRowNo = nRowNo;
    ht.m_rcCell = rcCell;
    return ht;
}
} // namespace

// Puts the same record to both free functions. The corner, 0x105, carries the top bit 0x1 and the
// left bit 0x4 together with valid indices, and is still neither an inner cell nor a header.
TEST(GridHitRecord, InnerCellsAndHeaderKinds)
{
    struct Case
    {
        const char* name;
        DWORD dwFlags;
        LONG nCol, nRow;
        // Needs the 0x200 bit and a column and row that are not negative: (2, -1) with 0x200 gives
        // false. The frozen bits 0x1000 and 0x400 in 0x1600 do not change the answer.
        bool bInner;
        bool bHeader;
        // Compared only where bHeader is true; in the other rows its value has no effect on the
        // result.
        bool bRowHeader;
    };
    const Case cases[] = {
        {"inner cell", 0x200, 0, 0, true, false, false},
        {"inner space without a row", 0x200, 2, -1, false, false, false},
        {"frozen inner cell", 0x1600, 1, 1, true, false, false},
        {"left header of row 3", 0x104, 0, 3, false, true, true},
        {"right header beside frozen rows", 0x508, 1, 2, false, true, true},
        {"top header of column 2", 0x101, 2, 1, false, true, false},
        {"bottom header of column 0", 0x102, 0, 0, false, true, false},
        {"top stripe without a column", 0x101, -1, 0, false, false, false},
        {"left stripe without a row", 0x104, 0, -1, false, false, false},
        {"top-left corner", 0x105, 0, 0, false, false, false},
        {"nothing", 0, 1, 1, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CExtGridHitTestRecord ht = GridHitRecordMake(c.dwFlags, c.nCol, c.nRow);
        EXPECT_EQ(c.bInner, CExtGridHitTestRecordIsInnerCell(ht));
        // Seeded with the opposite of the expected kind, so that a call that left the out
        // parameter alone would fail. For the top header of column 2 it starts as true and has to
        // come back false.
        bool bRowHeader = !c.bRowHeader;
        EXPECT_EQ(c.bHeader, CExtGridHitTestRecordOuterSideKind(ht, bRowHeader));
        if (c.bHeader)
        {
            EXPECT_EQ(c.bRowHeader, bRowHeader);
        }
    }
}

// Equality here is not identity: a record with index -1, with flags 0 or on a corner does not
// match even an equal copy of itself. A header is matched by its side and its own index, so row
// 4's left headers in outer columns 0 and 1 are the same, while left 0x104 and right 0x108 differ.
TEST(GridHitRecord, SameCellComparison)
{
    // rcB adjoins rcA on the right at the same size, 64 by 20; rcEmpty has rcB's origin but a
    // width of 74 - 74 = 0.
    const RECT rcA = {10, 20, 74, 40}, rcB = {74, 20, 138, 40}, rcEmpty = {74, 20, 74, 40};
    struct Case
    {
        const char* name;
        CExtGridHitTestRecord a, b;
        // Passed to Compare in this order. The first asks for equal rectangles, the second also
        // refuses empty ones, and the third makes the half bit 0x200000 count; with all three off,
        // the edge bit 0x80 and the half bit are ignored.
        bool bRects, bNonEmpty, bHalves;
        bool bSame;
    };
    const Case cases[] = {
        {"one inner cell", GridHitRecordMake(0x200, 2, 3), GridHitRecordMake(0x200 | 0x80, 2, 3), false, false, false,
         true},
        {"another row", GridHitRecordMake(0x200, 2, 3), GridHitRecordMake(0x200, 2, 4), false, false, false, false},
        {"inner against header", GridHitRecordMake(0x200, 2, 0), GridHitRecordMake(0x101, 2, 0), false, false, false,
         false},
        {"empty inner space twice", GridHitRecordMake(0x200, -1, -1), GridHitRecordMake(0x200, -1, -1), false, false,
         false, false},
        {"row headers in other outer columns", GridHitRecordMake(0x104, 0, 4), GridHitRecordMake(0x104, 1, 4), false,
         false, false, true},
        {"row headers on both sides", GridHitRecordMake(0x104, 0, 4), GridHitRecordMake(0x108, 0, 4), false, false,
         false, false},
        {"column headers in other outer rows", GridHitRecordMake(0x101, 2, 0), GridHitRecordMake(0x101, 2, 1), false,
         false, false, true},
        {"column headers of other columns", GridHitRecordMake(0x101, 2, 0), GridHitRecordMake(0x101, 3, 0), false,
         false, false, false},
        {"halves not compared", GridHitRecordMake(0x101 | 0x200000, 2, 0), GridHitRecordMake(0x101, 2, 0), false,
         false, false, true},
        {"halves compared", GridHitRecordMake(0x101 | 0x200000, 2, 0), GridHitRecordMake(0x101, 2, 0), false, false,
         true, false},
        {"same half compared", GridHitRecordMake(0x104 | 0x200000, 0, 5), GridHitRecordMake(0x104 | 0x200000, 0, 5),
         false, false, true, true},
        {"one top-left corner", GridHitRecordMake(0x105, 0, 0), GridHitRecordMake(0x105, 0, 0), false, false, false,
         false},
        {"no cell twice", GridHitRecordMake(0, 1, 1), GridHitRecordMake(0, 1, 1), false, false, false, false},
        {"header without its index", GridHitRecordMake(0x104, 0, -1), GridHitRecordMake(0x104, 0, -1), false, false,
         false, false},
        {"rectangles differ", GridHitRecordMake(0x200, 2, 3, rcA), GridHitRecordMake(0x200, 2, 3, rcB), true, false,
         false, false},
        {"rectangles differ, not compared", GridHitRecordMake(0x200, 2, 3, rcA), GridHitRecordMake(0x200, 2, 3, rcB),
         false, false, false, true},
        {"equal rectangles", GridHitRecordMake(0x200, 2, 3, rcA), GridHitRecordMake(0x200, 2, 3, rcA), true, true,
         false, true},
        {"equal empty rectangles", GridHitRecordMake(0x200, 2, 3, rcEmpty), GridHitRecordMake(0x200, 2, 3, rcEmpty),
         true, false, false, true},
        {"equal empty rectangles, non-empty asked", GridHitRecordMake(0x200, 2, 3, rcEmpty),
         GridHitRecordMake(0x200, 2, 3, rcEmpty), true, true, false, false},
    };
    for (const Case& c : cases)
    {
        // The expectation below has no message of its own, so this names the failing case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bSame, c.a.Compare(c.b, c.bRects, c.bNonEmpty, c.bHalves));
    }
}

TEST(GridHitRecord, OuterSidesFromAreaFlags)
{
    // A side is -1 for left or top, 1 for right or bottom and 0 for neither. Column and row sides
    // are read independently: 0x009 is right 0x8 plus top 0x1, giving 1 and -1.
    struct Case { DWORD dwFlags; int nColumnSide, nRowSide; };
    const Case cases[] = {
        {0x000, 0, 0},   {0x004, -1, 0},  {0x008, 1, 0},   {0x00C, -1, 0}, // left wins over right
        {0x001, 0, -1},  {0x002, 0, 1},   {0x003, 0, -1},                  // top wins over bottom
        {0x005, -1, -1}, {0x00A, 1, 1},   {0x009, 1, -1},  {0x006, -1, 1},
        {0x2F0, 0, 0}, // inner, outer and the edge bits name no side
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.nColumnSide, CExtGridHitTestRecord::OuterColumnSideFromFlags(c.dwFlags)) << std::hex << c.dwFlags;
        EXPECT_EQ(c.nRowSide, CExtGridHitTestRecord::OuterRowSideFromFlags(c.dwFlags)) << std::hex << c.dwFlags;
        // The indices (1, 1) are arbitrary, as the side comes from the flags; the member functions
        // must give the same answers as the static ones above.
        const CExtGridHitTestRecord ht = GridHitRecordMake(c.dwFlags, 1, 1);
        EXPECT_EQ(c.nColumnSide, ht.GetOuterColumnSide()) << std::hex << c.dwFlags;
        EXPECT_EQ(c.nRowSide, ht.GetOuterRowSide()) << std::hex << c.dwFlags;
    }
}
