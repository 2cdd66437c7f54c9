// Sorting thousands of rows in each provider: the rows end in the stable order of their keys
// (checked against std::stable_sort of the keys the test wrote), the reported swaps replayed over
// the rows give that order and are as few as the order allows, each row's key cells are read
// once, and keys in order, reversed or all equal never cost more than a few passes of comparisons.
#include <ExtGridDataProviderMemory.h>
#include <ExtGridDataProviderSparse.h>

#include "GridTestCell.h"
#include "GridTestProviders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <type_traits>

namespace
{
template <class TProvider>
class CSortCountingProvider : public TProvider
{
public:
    CExtGridCell* CellGetSeriesMapped(ULONG nColNo, ULONG nRowNo, bool bMapColumn) override
    {
        ++nFetches;
        return TProvider::CellGetSeriesMapped(nColNo, nRowNo, bMapColumn);
    }
    int CellCompare(const CExtGridCell* pCellA, const CExtGridCell* pCellB) const override
    {
        ++nCompares;
        return TProvider::CellCompare(pCellA, pCellB);
    }
    ULONG nFetches = 0;
    mutable ULONG nCompares = 0;
};

// Replays the reported swaps over the rows' tags.
class CSwapReplay : public CExtGridDataProvider::IDataProviderEvents
{
public:
    explicit CSwapReplay(std::vector<int> tags) : m_tags(std::move(tags)) {}
    void OnSortEnter(bool) override { ++nEnter; }
    void OnSortLeave(bool) override { ++nLeave; }
    void OnSeriesSwap(bool bColumns, ULONG a, ULONG b, ULONG n) override
    {
        bNumbersInTurn = bNumbersInTurn && n == nSwaps && !bColumns;
        ++nSwaps;
        if (a < m_tags.size() && b < m_tags.size())
            std::swap(m_tags[a], m_tags[b]);
        else
            bInRange = false;
    }
    void OnSeriesMove(bool, ULONG, ULONG) override { ++nMoves; }
    std::vector<int> m_tags;
    ULONG nSwaps = 0, nEnter = 0, nLeave = 0, nMoves = 0;
    bool bNumbersInTurn = true, bInRange = true;
};

enum class Kind
{
    Memory,
    Mapped,
    Sparse
};

struct SortCase
{
    const char* name;
    Kind kind;
    ULONG nRows;
    ULONG nReserved;
    std::function<int(ULONG, std::mt19937&)> fnKey;    // column 1; -1 leaves the cell missing
    bool bAscending;                                   // the rule on column 1
    std::function<int(ULONG, std::mt19937&)> fnSecond; // column 2, a descending second rule (or none)
    bool bFewPasses; // keys in order, reversed or all equal
};

template <class TProvider>
void RunSortCase(const SortCase& c)
{
    SCOPED_TRACE(c.name);
    std::mt19937 rng(2718);
    CSortCountingProvider<TProvider> provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 3));
    if constexpr (std::is_same_v<TProvider, CExtGridDataProviderMemoryMapped>)
    {
        // Two data rows hidden among them: the sort orders the shown rows and names them by
        // their logical numbers; the hidden rows keep their cells where they are.
        ASSERT_TRUE(provider.RowInsert(0, c.nRows + 2));
        ASSERT_TRUE(GridPut(provider, 1, 1, -5));
        ASSERT_TRUE(GridPut(provider, 1, 7, 1000000));
        ASSERT_TRUE(provider.RowHide(7, 1));
        ASSERT_TRUE(provider.RowHide(1, 1));
        ASSERT_EQ(c.nRows, provider.RowCountGet());
    }
    else
    {
        ASSERT_TRUE(provider.RowInsert(0, c.nRows));
    }
    provider.OuterCellsReserve(0, c.nReserved);
    std::vector<int> keys(c.nRows), second(c.nRows, -1), tags(c.nRows);
    for (ULONG r = 0; r < c.nRows; ++r)
    {
        tags[r] = (int)r;
        keys[r] = c.fnKey(r, rng);
        ASSERT_TRUE(GridPut(provider, 0, r, (int)r));
        if (keys[r] >= 0)
        {
            ASSERT_TRUE(GridPut(provider, 1, r, keys[r]));
        }
        if (c.fnSecond)
        {
            second[r] = c.fnSecond(r, rng);
            ASSERT_TRUE(GridPut(provider, 2, r, second[r]));
        }
    }

    // The expected order: the reserved rows where they are, the others stably sorted by the
    // keys written above (a missing cell before any value).
    auto fnCmp = [](int a, int b) { return a == b ? 0 : (a < b ? -1 : 1); };
    std::vector<int> expected(tags);
    std::stable_sort(expected.begin() + c.nReserved, expected.end(), [&](int a, int b) {
        int n = c.bAscending ? fnCmp(keys[a], keys[b]) : fnCmp(keys[b], keys[a]);
        if (n == 0 && c.fnSecond)
            n = fnCmp(second[b], second[a]);
        return n < 0;
    });
    // Fewest exchanges that put the rows there: rows minus cycles of the permutation.
    ULONG nCycles = 0;
    std::vector<bool> seen(c.nRows);
    for (ULONG p = 0; p < c.nRows; ++p)
    {
        if (seen[p])
            continue;
        ++nCycles;
        for (ULONG q = p; !seen[q]; q = (ULONG)expected[q])
            seen[q] = true;
    }

    CExtGridDataSortOrder order;
    order.Add(1, c.bAscending);
    if (c.fnSecond)
        order.Add(2, false);
    CSwapReplay replay(tags);
    provider.nFetches = 0;
    provider.nCompares = 0;
    ASSERT_TRUE(provider.SortOrderSet(order, false, &replay));

    EXPECT_EQ(expected, GridColumnValues(provider, 0));
    EXPECT_EQ(expected, replay.m_tags);
    EXPECT_TRUE(replay.bNumbersInTurn);
    EXPECT_TRUE(replay.bInRange);
    EXPECT_EQ(c.nRows - nCycles, replay.nSwaps);
    EXPECT_EQ(1u, replay.nEnter);
    EXPECT_EQ(1u, replay.nLeave);
    EXPECT_EQ(0u, replay.nMoves);
    const ULONG nSorted = c.nRows - c.nReserved;
    EXPECT_EQ(nSorted * (ULONG)order.GetCount(), provider.nFetches);
    const double fRules = (double)order.GetCount();
    const double fLimit = c.bFewPasses ? 2.0 * nSorted * fRules
                                       : fRules * nSorted * (std::ceil(std::log2((double)nSorted)) + 1.0);
    EXPECT_LE((double)provider.nCompares, fLimit);
    if constexpr (std::is_same_v<TProvider, CExtGridDataProviderMemoryMapped>)
    {
        ASSERT_TRUE(provider.RowMappingEnable(false));
        EXPECT_EQ(-5, GridValueAt(provider, 1, 1));
        EXPECT_EQ(1000000, GridValueAt(provider, 1, 7));
        return;
    }
    // Nothing missing was made on the way.
    for (ULONG r = 0; r < c.nRows; ++r)
        if (keys[(ULONG)expected[r]] < 0)
        {
            EXPECT_EQ(-1, GridValueAt(provider, 1, r)) << r;
        }
}
} // namespace

TEST(GridProviderSortManyRows, StableOrderFewestSwapsKeysReadOnce)
{
    auto fnRandom = [](ULONG, std::mt19937& rng) { return (int)(rng() % 100); };
    auto fnRandomMissing = [](ULONG r, std::mt19937& rng) { return r % 7 == 3 ? -1 : (int)(rng() % 100); };
    auto fnOrdered = [](ULONG r, std::mt19937&) { return (int)(r / 2); };
    auto fnReversed = [](ULONG r, std::mt19937&) { return (int)(6000 - r); };
    auto fnReversedTies = [](ULONG r, std::mt19937&) { return (int)((6000 - r) / 3); };
    auto fnEqual = [](ULONG, std::mt19937&) { return 7; };
    auto fnFew = [](ULONG, std::mt19937& rng) { return (int)(rng() % 5); };
    auto fnSecond = [](ULONG, std::mt19937& rng) { return (int)(rng() % 50); };
    const SortCase cases[] = {
        {"memory, random keys with ties", Kind::Memory, 5000, 0, fnRandom, true, nullptr, false},
        {"memory, random descending, 2 reserved", Kind::Memory, 5000, 2, fnRandom, false, nullptr, false},
        {"memory, missing cells first", Kind::Memory, 4500, 0, fnRandomMissing, true, nullptr, false},
        {"memory, missing cells last descending", Kind::Memory, 4500, 0, fnRandomMissing, false, nullptr, false},
        {"memory, in order with ties", Kind::Memory, 5000, 0, fnOrdered, true, nullptr, true},
        {"memory, in order, descending rule", Kind::Memory, 5000, 0, fnOrdered, false, nullptr, false},
        {"memory, strictly reversed", Kind::Memory, 5000, 0, fnReversed, true, nullptr, true},
        {"memory, reversed with ties", Kind::Memory, 5000, 0, fnReversedTies, true, nullptr, false},
        {"memory, all equal", Kind::Memory, 5000, 0, fnEqual, true, nullptr, true},
        {"memory, two rules", Kind::Memory, 5000, 1, fnFew, true, fnSecond, false},
        {"mapped, two rows hidden, random keys", Kind::Mapped, 5000, 0, fnRandom, true, nullptr, false},
        {"mapped, two rows hidden, strictly reversed", Kind::Mapped, 4097, 0, fnReversed, true, nullptr, true},
        {"sparse, random keys with missing cells", Kind::Sparse, 4500, 1, fnRandomMissing, true, nullptr, false},
        {"sparse, two rules", Kind::Sparse, 3000, 0, fnFew, false, fnSecond, false},
        {"sparse, all equal", Kind::Sparse, 3000, 0, fnEqual, false, nullptr, true},
    };
    for (const SortCase& c : cases)
    {
        switch (c.kind)
        {
        case Kind::Memory: RunSortCase<CExtGridDataProviderMemory>(c); break;
        case Kind::Mapped: RunSortCase<CExtGridDataProviderMemoryMapped>(c); break;
        case Kind::Sparse: RunSortCase<CExtGridDataProviderSparse>(c); break;
        }
    }
}

// Rows times further rules beyond the address space: the sort refuses before it reads a key
// (the table of the further rules' keys would wrap to nothing and be written past its end).
TEST(GridProviderSortManyRows, KeyTableBeyondTheAddressSpaceIsRefused)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 1025));
    ASSERT_TRUE(provider.RowInsert(0, 4194304)); // 2^22 rows x 1,024 further rules = 2^32 keys
    CExtGridDataSortOrder order;
    for (LONG c = 0; c < 1025; ++c)
        order.Add(c, true);
    CGridEventsRecorder events;
    EXPECT_TRUE(provider.SortOrderSet(order, false, &events)); // stored; the sort's result is not returned
    EXPECT_EQ((std::vector<std::string>{"enter r", "leave r"}), events.log);
    EXPECT_FALSE(provider.Resort(false));
    EXPECT_EQ(0, provider.StoredCountGet());
}
