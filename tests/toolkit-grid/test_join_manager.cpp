// Merged ranges: setting and dropping them, and keeping them in step with inserted and removed
// columns and rows, with the notifications the provider receives, in order.
#include <CExtGridJoinManager.h>
#include <ExtGridDataProvider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A provider that holds nothing and writes down every merged-range notification.
class CJoinRecordingProvider : public CExtGridDataProvider
{
public:
    // One line per notification, in order of arrival. Tests clear it after their setup so that it
    // holds only what the step under test caused.
    std::vector<std::string> log;

    // The arguments are noted in the order received: column, row, width, height. A move has both
    // positions before the size, a resize has the position, then the old and the new size.
    void OnJoinAdded(ULONG c, ULONG r, ULONG w, ULONG h) override { Note("Added", {c, r, w, h}); }
    void OnJoinRemoved(ULONG c, ULONG r, ULONG w, ULONG h) override { Note("Removed", {c, r, w, h}); }
    void OnJoinMoved(ULONG c0, ULONG r0, ULONG c1, ULONG r1, ULONG w, ULONG h) override
    {
        Note("Moved", {c0, r0, c1, r1, w, h});
    }
    void OnJoinResized(ULONG c, ULONG r, ULONG w0, ULONG h0, ULONG w1, ULONG h1) override
    {
        Note("Resized", {c, r, w0, h0, w1, h1});
    }

    // The overrides from here on store nothing and answer false, zero, null or -1, apart from the
    // three view queries that answer true. What a test sees therefore comes from the join manager
    // alone.
    void* DataMemoryAlloc(INT_PTR) override { return nullptr; }
    void DataMemoryFree(void*) override {}
    bool ColumnInsert(ULONG, ULONG) override { return false; }
    bool RowInsert(ULONG, ULONG) override { return false; }
    ULONG ColumnCountGet() const override { return 0; }
    ULONG RowCountGet() const override { return 0; }
    bool ColumnRemove(ULONG, ULONG) override { return false; }
    bool RowRemove(ULONG, ULONG) override { return false; }
    void MemoryMinimize() override {}
    bool RowDefaultSet(ULONG, CExtGridCell*) override { return false; }
    bool ColumnDefaultSet(ULONG, CExtGridCell*) override { return false; }
    void RowDefaultsClear() override {}
    void ColumnDefaultsClear() override {}
    CExtGridCell* RowDefaultGet(ULONG) override { return nullptr; }
    CExtGridCell* ColumnDefaultGet(ULONG) override { return nullptr; }
    CExtGridCell* CellGet(ULONG, ULONG, CRuntimeClass*, bool, bool) override { return nullptr; }
    bool CellRangeAssign(ULONG, ULONG, ULONG, ULONG, const CExtGridCell*, bool, CRuntimeClass*, bool, bool,
                         ULONG*) override
    {
        return false;
    }
    bool OuterCellsReserve(ULONG, ULONG) override { return false; }
    void OuterCellsReservedGet(ULONG*, ULONG*) const override {}
    bool VisibleRangePrepare(const CExtScrollItemCacheInfo&, const CExtScrollItemCacheInfo&) override { return true; }
    bool FirstRecordInViewQuery(bool) override { return true; }
    bool LastRecordInViewQuery(bool) override { return true; }
    ULONG VirtualColumnCountGet() const override { return 0; }
    ULONG VirtualRowCountGet() const override { return 0; }
    INT IconCountGet() const override { return 0; }
    CExtCmdIcon* IconGetAt(INT) override { return nullptr; }
    INT IconInsert(CExtCmdIcon*, INT, bool) override { return -1; }
    INT IconRemove(INT, INT) override { return 0; }
    INT FontCountGet() const override { return 0; }
    HFONT FontGetAt(INT) override { return nullptr; }
    INT FontInsert(HFONT, INT, bool) override { return -1; }
    INT FontRemove(INT, INT) override { return 0; }
    bool Resort(bool, IDataProviderEvents*) override { return false; }
    bool SortOrderSet(const CExtGridDataSortOrder&, bool, IDataProviderEvents*) override { return false; }
    bool SortOrderGet(CExtGridDataSortOrder&, bool) const override { return false; }
    bool SeriesMove(bool, ULONG, ULONG, IDataProviderEvents*) override { return false; }

private:
    // Joins the name and the numbers with single spaces, as in "Added 0 0 3 1", so that expected
    // logs can be written as plain strings.
    void Note(const char* what, std::initializer_list<ULONG> values)
    {
        std::string s = what;
        for (ULONG v : values)
            s += " " + std::to_string(v);
        log.push_back(s);
    }
};

// Sizes are compared as text, such as "3x1", so that a failed check prints both sizes readably.
std::string JoinSizeText(const CSize& size)
{
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}
} // namespace

TEST(GridJoinManager, SetAndGet)
{
    CJoinRecordingProvider provider;
    CExtGridJoinManager joins;
    // A cell without a stored range reads as 1x1, so callers need no separate answer for "not
    // merged".
    EXPECT_EQ("1x1", JoinSizeText(joins.JoinGet(4, 4)));

    joins.JoinSet(0, 0, 3, 1, provider);
    // Setting a range where one already starts drops the old one first, and the provider hears of
    // both steps even when the size is the same.
    joins.JoinSet(0, 0, 3, 1, provider);
    EXPECT_EQ((std::vector<std::string>{"Added 0 0 3 1", "Removed 0 0 3 1", "Added 0 0 3 1"}), provider.log);
    EXPECT_EQ("3x1", JoinSizeText(joins.JoinGet(0, 0)));

    provider.log.clear();
    joins.JoinSet(2, 3, 2, 2, provider);
    // A size of 1x1 is how a range is dropped: the old one is reported as removed and nothing is
    // added.
    joins.JoinSet(2, 3, 1, 1, provider);
    EXPECT_EQ((std::vector<std::string>{"Added 2 3 2 2", "Removed 2 3 2 2"}), provider.log);
    EXPECT_EQ("1x1", JoinSizeText(joins.JoinGet(2, 3)));
    provider.log.clear();
    joins.JoinSet(7, 7, 1, 1, provider); // nothing there, nothing to store
    // Sizes below 1 also store nothing and send nothing when no range starts there.
    joins.JoinSet(7, 7, 0, -4, provider);
    EXPECT_TRUE(provider.log.empty());
    // Only the 3x1 range at (0, 0) is left; the 1x1 settings are not counted as ranges.
    EXPECT_EQ(1, joins.JoinCountGet());
}

TEST(GridJoinManager, InsertedAndRemovedSeries)
{
    // A range is identified by its top left cell, c and r, and covers w columns and h rows from
    // there: {0, 5, 1, 3} spans rows 5 to 7.
    struct Range { ULONG c, r; LONG w, h; };
    enum Op { ColsIns, ColsRem, RowsIns, RowsRem };
    struct Case
    {
        const char* name;
        std::vector<Range> ranges;
        Op op;
        ULONG nFirst, nCount;
        // The whole sequence is compared, order included. A range whose first column or row is
        // itself removed is reported as removed, and what is left of it as newly added, not as a
        // move or a resize.
        std::vector<std::string> log;
        std::vector<Range> after; // stored afterwards, looked up by position
        // Positions that must read 1x1 afterwards, mostly the old starts of moved or dropped
        // ranges.
        std::vector<std::pair<ULONG, ULONG>> gone;
    };
    // Inserting at or before a range's start moves it, inserting inside it widens it, and
    // inserting past its end leaves it alone. For rows 5 to 7 that means 5 moves, 6 stretches, 8
    // does nothing. If rows 4 to 6 are removed, row 7 survives and lands at 7 - 3 = 4. Two columns
    // wide, it stays a 2x1 range; one column wide, it would be 1x1, which is never stored. In the
    // last case rows 3 to 5 lose row 3, and the remaining two start at row 2.
    const Case cases[] = {
        {"2 columns at 3: the range at 3 moves, the one over 1..4 widens",
         {{1, 0, 4, 1}, {3, 5, 2, 2}}, ColsIns, 3, 2,
         {"Moved 3 5 5 5 2 2", "Resized 1 0 4 1 6 1"}, {{1, 0, 6, 1}, {5, 5, 2, 2}}, {{3, 5}}},
        {"columns 2 and 3 removed", {{0, 0, 5, 1}, {6, 1, 2, 1}}, ColsRem, 2, 2,
         {"Moved 6 1 4 1 2 1", "Resized 0 0 5 1 3 1"}, {{0, 0, 3, 1}, {4, 1, 2, 1}}, {{6, 1}}},
        {"2 rows at 5 move the range", {{0, 5, 1, 3}}, RowsIns, 5, 2, {"Moved 0 5 0 7 1 3"}, {{0, 7, 1, 3}}, {{0, 5}}},
        {"2 rows at 6 make it 5 rows tall", {{0, 5, 1, 3}}, RowsIns, 6, 2, {"Resized 0 5 1 3 1 5"}, {{0, 5, 1, 5}}, {}},
        {"rows at 8 leave it", {{0, 5, 1, 3}}, RowsIns, 8, 2, {}, {{0, 5, 1, 3}}, {}},
        {"no rows inserted", {{0, 5, 1, 3}}, RowsIns, 0, 0, {}, {{0, 5, 1, 3}}, {}},
        {"rows 6..7 removed", {{2, 5, 2, 3}}, RowsRem, 6, 2, {"Resized 2 5 2 3 2 1"}, {{2, 5, 2, 1}}, {}},
        {"rows 2..3 removed", {{2, 5, 2, 3}}, RowsRem, 2, 2, {"Moved 2 5 2 3 2 3"}, {{2, 3, 2, 3}}, {{2, 5}}},
        {"rows 5..7 removed", {{2, 5, 2, 3}}, RowsRem, 5, 3, {"Removed 2 5 2 3"}, {}, {{2, 5}}},
        {"rows 4..6 removed: the row beyond stays merged at row 4",
         {{2, 5, 2, 3}}, RowsRem, 4, 3, {"Removed 2 5 2 3", "Added 2 4 2 1"}, {{2, 4, 2, 1}}, {{2, 5}}},
        {"rows 4..6 removed from a one-column range: nothing survives",
         {{2, 5, 1, 3}}, RowsRem, 4, 3, {"Removed 2 5 1 3"}, {}, {{2, 5}, {2, 4}}},
        {"columns 1..2 removed: the columns beyond stay merged at column 1",
         {{2, 0, 4, 2}}, ColsRem, 1, 2, {"Removed 2 0 4 2", "Added 1 0 3 2"}, {{1, 0, 3, 2}}, {{2, 0}}},
        {"order: dropped, moved, shrunk, then what survived",
         {{0, 0, 1, 4}, {1, 3, 1, 3}, {2, 9, 2, 2}}, RowsRem, 2, 2,
         {"Removed 1 3 1 3", "Moved 2 9 2 7 2 2", "Resized 0 0 1 4 1 2", "Added 1 2 1 2"},
         {{0, 0, 1, 2}, {1, 2, 1, 2}, {2, 7, 2, 2}}, {{1, 3}, {2, 9}}},
    };
    for (const Case& c : cases)
    {
        CJoinRecordingProvider provider;
        CExtGridJoinManager joins;
        // The ranges are stored through JoinSet, which logs an "Added" for each, so the log is
        // emptied before the operation.
        for (const Range& r : c.ranges)
            joins.JoinSet(r.c, r.r, r.w, r.h, provider);
        provider.log.clear();
        switch (c.op)
        {
        // nFirst is an index from before the change, for insertions and removals alike. The
        // manager adjusts its ranges and notifies the provider within the same call.
        case ColsIns: joins.OnColumnsInserted(c.nFirst, c.nCount, provider); break;
        case ColsRem: joins.OnColumnsRemoved(c.nFirst, c.nCount, provider); break;
        case RowsIns: joins.OnRowsInserted(c.nFirst, c.nCount, provider); break;
        case RowsRem: joins.OnRowsRemoved(c.nFirst, c.nCount, provider); break;
        }
        EXPECT_EQ(c.log, provider.log) << c.name;
        // The count catches a leftover range at a position that neither list below names.
        EXPECT_EQ((INT)c.after.size(), joins.JoinCountGet()) << c.name;
        // JoinGet is asked at the new start of each range, so a range that was resized but stored
        // under its old position fails here.
        for (const Range& r : c.after)
            EXPECT_EQ(JoinSizeText(CSize(r.w, r.h)), JoinSizeText(joins.JoinGet(r.c, r.r))) << c.name;
        for (const auto& g : c.gone)
            EXPECT_EQ("1x1", JoinSizeText(joins.JoinGet(g.first, g.second))) << c.name;
    }
}

TEST(GridJoinManager, EmptyManagerSendsNothing)
{
    CJoinRecordingProvider provider;
    CExtGridJoinManager joins;
    // With no ranges stored there is nothing to move, resize or drop, so neither a removal nor an
    // insertion may reach the provider.
    joins.OnColumnsRemoved(0, 5, provider);
    joins.OnRowsInserted(0, 5, provider);
    EXPECT_TRUE(provider.log.empty());
    // The provider base answers that it keeps no merged ranges.
    EXPECT_EQ(nullptr, provider.JoinManagerGet());
}
