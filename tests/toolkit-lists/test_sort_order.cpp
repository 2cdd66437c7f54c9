// The multi-column sort order: merging with and without toggling, the entry order, and its
// archive form written out byte by byte, with a count its bytes cannot hold refused.
#include <gtest/gtest.h>

#include <CExtListCtrlDataSortOrder.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <vector>

namespace {

// Runs CExtListCtrlDataSortOrder through tables of cases, building start, argument and expected
// orders from literal entries and comparing whole orders with ==. The store and load helpers drive
// the same Serialize call over a memory file, one in each direction. The archive test first pins
// the stored bytes, then reuses those bytes as its first load case, so both directions are held to
// one layout.
typedef CExtListCtrlDataSortOrder::COLUMN_INFO SortOrderTestEntry;

CExtListCtrlDataSortOrder SortOrderTestMake(std::initializer_list<SortOrderTestEntry> entries)
{
    CExtListCtrlDataSortOrder order;
    for (const SortOrderTestEntry& e : entries)
        order.m_arrItems.push_back(e);
    return order;
}

std::vector<unsigned char> SortOrderTestStore(CExtListCtrlDataSortOrder& order)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        order.Serialize(ar);
        // The archive buffers its writes, so it must be closed before the file's length and data
        // are read below.
        ar.Close();
    }
    const BYTE* p = file.GetBufferData();
    // Copies the bytes out while the file that p points into still exists.
    return std::vector<unsigned char>(p, p + file.GetLength());
}

// Loads the bytes; the archive exception's cause, or -1 when the load went through.
int SortOrderTestLoad(CExtListCtrlDataSortOrder& order, std::vector<unsigned char> bytes)
{
    // The file works directly on the by-value copy, so it gets writable memory and the caller's
    // const case table stays untouched.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        order.Serialize(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        // The cause is read before Delete, which may free the exception.
        const int nCause = e->m_cause;
        e->Delete();
        return nCause;
    }
    // Archive causes start at 0, so -1 cannot be mistaken for one.
    return -1;
}

} // namespace

TEST(ListSortOrder, MergeAppendsReplacesOrReverses)
{
    struct Case
    {
        const char* name;
        CExtListCtrlDataSortOrder start, other;
        bool bToggle;
        CExtListCtrlDataSortOrder result;
    };
    // With toggling, the direction already held is flipped and the incoming one ignored for a
    // column that is present. In the last case 3 goes from false to true, while 4 is missing and
    // so is appended as given, false.
    const Case cases[] = {
        {"empty takes a copy", {}, SortOrderTestMake({{2, false}, {0, true}}), true, SortOrderTestMake({{2, false}, {0, true}})},
        {"new column appended", SortOrderTestMake({{1, true}}), SortOrderTestMake({{2, true}}), false,
         SortOrderTestMake({{1, true}, {2, true}})},
        {"present column replaced", SortOrderTestMake({{1, true}, {2, true}}), SortOrderTestMake({{2, false}}), false,
         SortOrderTestMake({{1, true}, {2, false}})},
        {"present column reversed", SortOrderTestMake({{1, true}, {2, true}}), SortOrderTestMake({{2, true}}), true,
         SortOrderTestMake({{1, true}, {2, false}})},
        {"reversed whatever the other says", SortOrderTestMake({{1, true}, {2, false}}), SortOrderTestMake({{2, false}}),
         true, SortOrderTestMake({{1, true}, {2, true}})},
        {"reversed and appended", SortOrderTestMake({{3, false}}), SortOrderTestMake({{3, true}, {4, false}}), true,
         SortOrderTestMake({{3, true}, {4, false}})},
    };
    for (const Case& c : cases) {
        CExtListCtrlDataSortOrder order = c.start;
        order.Merge(c.other, c.bToggle);
        EXPECT_TRUE(order == c.result) << c.name;
    }
    // The result is a zero-based position, not a column: 7 is the second entry, hence 1.
    EXPECT_EQ(1, SortOrderTestMake({{4, true}, {7, false}}).FindItemIndex(7));
    EXPECT_EQ(-1, SortOrderTestMake({{4, true}}).FindItemIndex(5));
}

TEST(ListSortOrder, EntriesOrderByColumnThenDescendingFirst)
{
    const SortOrderTestEntry a1(1, true), d1(1, false), a2(2, true);
    EXPECT_TRUE(d1 < a1);
    EXPECT_FALSE(a1 < d1);
    EXPECT_TRUE(a1 < a2);
    // The column decides before the direction does.
    EXPECT_TRUE(d1 < a2);
    EXPECT_FALSE(a1 < a1);
    EXPECT_TRUE(a1 != d1);
}

// u32 count, then per entry the column as a 32-bit integer and a byte, 1 ascending.
TEST(ListSortOrder, ArchiveFormIsCountThenColumnAndDirectionByte)
{
    CExtListCtrlDataSortOrder order = SortOrderTestMake({{3, true}, {0x102, false}});
    // Column 0x102 is stored low byte first as 2, 1, 0, 0. Two entries take 4 + 2 * 5 = 14 bytes.
    const std::vector<unsigned char> expected = {2, 0, 0, 0, 3, 0, 0, 0, 1, 2, 1, 0, 0, 0};
    EXPECT_EQ(expected, SortOrderTestStore(order));

    struct Case { const char* name; std::vector<unsigned char> bytes; int nCause; CExtListCtrlDataSortOrder result; };
    // A count of 3 needs 15 bytes of entries where only 10 follow, giving badIndex; two bytes
    // cannot even fill the count, giving endOfFile.
    const Case cases[] = {
        {"two entries", expected, -1, order},
        {"any non-zero byte is ascending", {1, 0, 0, 0, 5, 0, 0, 0, 7}, -1, SortOrderTestMake({{5, true}})},
        {"none", {0, 0, 0, 0}, -1, {}},
        {"count beyond the bytes", {3, 0, 0, 0, 3, 0, 0, 0, 1, 2, 1, 0, 0, 0}, CArchiveException::badIndex, {}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 1}, CArchiveException::badIndex, {}},
        {"no count", {1, 0}, CArchiveException::endOfFile, {}},
    };
    for (const Case& c : cases) {
        // Starts with an unrelated entry, so the empty results also prove that a refused load
        // leaves no old entries behind.
        CExtListCtrlDataSortOrder loaded = SortOrderTestMake({{9, false}});
        EXPECT_EQ(c.nCause, SortOrderTestLoad(loaded, c.bytes)) << c.name;
        EXPECT_TRUE(loaded == c.result) << c.name;
    }
}
