// Grid data benchmark; prints figures and never fails.
// (a) Memory per stored cell while rows x 20 integer cells (32-byte objects) are filled: the
//     memory provider should cost the object plus at most 8.5 bytes (slot prefix 4, column
//     vector entry 4, bitmap 1/8, block header shared by 256 cells): 40.2 bytes; the sparse one
//     the object plus about 52 bytes (two map entries of 24 bytes, bucket share, slot prefix).
//     Measured from the allocators' counted raw requests and from the process's private bytes.
// (b) Rows sorted by an integer column through SortOrderSet (a sink counting the swaps) against
//     std::sort of the same keys in a std::vector<int> in the same run; goal: ratio <= 2 for
//     random keys, ordered, reversed and equal keys no slower than random.
// (c) A sparse lookup among 1,000,000 stored cells against one among 1,000: goal within 1.5.
//     Also printed: lookups of 1,000 of the million cells, whose entries stay in the cache.
// bench_grid.exe [rows for (a) [rows for (b)]] (defaults 1000000 and 1000000).
#include <windows.h>

#include <CExtGridCell.h>
#include <ExtAlloc.h>
#include <ExtGridDataProviderMemory.h>
#include <ExtGridDataProviderSparse.h>

#include <algorithm>
#include <climits>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// A cell of one integer: 28 bytes of base cell and 4 of value.
class CBenchGridIntCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CBenchGridIntCell)
public:
    explicit CBenchGridIntCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    void Assign(const CExtGridCell& other) override
    {
        CExtGridCell::Assign(other);
        if (other.GetRuntimeClass() == RUNTIME_CLASS(CBenchGridIntCell))
            m_nValue = static_cast<const CBenchGridIntCell&>(other).m_nValue;
    }
    int Compare(DWORD dwFlags, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                DWORD dwReserved) const override
    {
        if (other.GetRuntimeClass() == RUNTIME_CLASS(CBenchGridIntCell))
        {
            const int b = static_cast<const CBenchGridIntCell&>(other).m_nValue;
            if (m_nValue != b)
                return m_nValue < b ? -1 : 1;
            return CompareStyles(other, dwStyleMask, dwStyleExMask);
        }
        return CExtGridCell::Compare(dwFlags, other, dwStyleMask, dwStyleExMask, dwReserved);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    int m_nValue = 0;
};
IMPLEMENT_DYNCREATE(CBenchGridIntCell, CExtGridCell)

namespace
{
double BenchGridNow()
{
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER v;
        ::QueryPerformanceFrequency(&v);
        return v;
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// The committed private memory of the process, from a walk over its address space (Wine leaves
// the process memory counters' private bytes at 0).
double BenchGridPrivateBytes()
{
    double nBytes = 0;
    MEMORY_BASIC_INFORMATION mbi;
    for (BYTE* p = nullptr; ::VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi;)
    {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE)
            nBytes += (double)mbi.RegionSize;
        BYTE* pNext = (BYTE*)mbi.BaseAddress + mbi.RegionSize;
        if (pNext <= p)
            break;
        p = pNext;
    }
    return nBytes;
}

// Counts the bytes asked of the heap (blocks and plain requests alike).
class CBenchGridCountingAlloc : public CExtAlloc
{
public:
    CBenchGridCountingAlloc(DWORD nSlots, DWORD nGranularity) : CExtAlloc(nSlots, false, nullptr, true, nGranularity) {}
    void* RawAlloc(SIZE_T n) override
    {
        void* p = std::malloc(n);
        if (p)
            m_nLive += (double)n;
        m_sizes[p] = n;
        return p;
    }
    void RawFree(void* p) override
    {
        m_nLive -= (double)m_sizes[p];
        m_sizes.erase(p);
        std::free(p);
    }
    void* RawRealloc(void* p, SIZE_T n) override
    {
        void* q = std::realloc(p, n);
        if (q)
        {
            m_nLive += (double)n - (double)m_sizes[p];
            m_sizes.erase(p);
            m_sizes[q] = n;
        }
        return q;
    }
    double m_nLive = 0;
    std::map<void*, SIZE_T> m_sizes;
};

const ULONG kBenchGridColumns = 20;

// The bytes the sparse provider's two maps ask of the heap: their entry blocks (a link, aligned,
// and ten entries each) and their bucket tables.
class CBenchGridSparse : public CExtGridDataProviderSparse
{
public:
    using CExtGridDataProviderSparse::CExtGridDataProviderSparse;
    template <class TMap>
    static double MapBytes(const TMap& map)
    {
        using CEntry = typename TMap::CEntry;
        const size_t nHead = (sizeof(void*) + alignof(CEntry) - 1) / alignof(CEntry) * alignof(CEntry);
        return (double)map.BlockCountGet() * (nHead + 10 * sizeof(CEntry))
               + (map.HashTableGet() ? (double)map.GetHashTableSize() * sizeof(void*) : 0.0);
    }
    double MapsBytes() const { return MapBytes(m_mapCells) + MapBytes(m_mapPositions); }
};

void BenchGridMemory(ULONG nRows)
{
    const double nCells = (double)nRows * kBenchGridColumns;
    std::printf("(a) memory per stored cell, %lu rows x %lu columns of %u-byte cells\n", nRows, kBenchGridColumns,
                (unsigned)sizeof(CBenchGridIntCell));
    {
        CBenchGridCountingAlloc* pCells = new CBenchGridCountingAlloc(256, 1);
        CBenchGridCountingAlloc* pVectors = new CBenchGridCountingAlloc(1, 1024);
        const double nPrivate0 = BenchGridPrivateBytes();
        {
            CExtGridDataProviderMemory provider(nullptr, pCells, pVectors, 1);
            provider.ColumnInsert(0, kBenchGridColumns);
            provider.RowInsert(0, nRows);
            CBenchGridIntCell value;
            for (ULONG c = 0; c < kBenchGridColumns; ++c)
            {
                value.m_nValue = (int)c;
                if (!provider.CellRangeAssign(c, 0, 1, nRows, &value, true))
                {
                    std::printf("    memory provider: filling column %lu failed\n", c);
                    break;
                }
            }
            const double nCounted = pCells->m_nLive + pVectors->m_nLive;
            const double nPrivate = BenchGridPrivateBytes() - nPrivate0;
            std::printf("    memory provider: counted %.1f bytes per cell (object %u + %.1f), private bytes %.1f per "
                        "cell (goal: object + at most 8.5 = %.1f)\n",
                        nCounted / nCells, (unsigned)sizeof(CBenchGridIntCell),
                        nCounted / nCells - sizeof(CBenchGridIntCell), nPrivate / nCells,
                        sizeof(CBenchGridIntCell) + 8.5);
        }
        pCells->Release();
        pVectors->Release();
    }
    {
        CBenchGridCountingAlloc* pCells = new CBenchGridCountingAlloc(256, 1);
        const double nPrivate0 = BenchGridPrivateBytes();
        {
            CBenchGridSparse provider(nullptr, pCells, 1);
            provider.ColumnInsert(0, kBenchGridColumns);
            provider.RowInsert(0, nRows);
            CBenchGridIntCell value;
            for (ULONG c = 0; c < kBenchGridColumns; ++c)
                provider.ColumnDefaultSet(c, &value);
            bool bFailed = false;
            for (ULONG r = 0; r < nRows && !bFailed; ++r)
                for (ULONG c = 0; c < kBenchGridColumns; ++c)
                    if (provider.CellGet(c, r, nullptr, true, true) == nullptr)
                    {
                        std::printf("    sparse provider: filling failed at row %lu\n", r);
                        bFailed = true;
                        break;
                    }
            const double nPrivate = BenchGridPrivateBytes() - nPrivate0;
            const double nCounted = pCells->m_nLive + provider.MapsBytes();
            std::printf("    sparse provider: counted %.1f bytes per cell (cells %.1f, maps %.1f; object %u + %.1f), "
                        "private bytes %.1f per cell (goal about object + 52)\n",
                        nCounted / nCells, pCells->m_nLive / nCells, provider.MapsBytes() / nCells,
                        (unsigned)sizeof(CBenchGridIntCell), nCounted / nCells - sizeof(CBenchGridIntCell),
                        nPrivate / nCells);
        }
        pCells->Release();
    }
}

struct CBenchGridSwapCounter : public CExtGridDataProvider::IDataProviderEvents
{
    ULONG nSwaps = 0;
    void OnSortEnter(bool) override {}
    void OnSortLeave(bool) override {}
    void OnSeriesSwap(bool, ULONG, ULONG, ULONG) override { ++nSwaps; }
    void OnSeriesMove(bool, ULONG, ULONG) override {}
};

void BenchGridSort(ULONG nRows)
{
    std::printf("(b) %lu rows sorted by an integer column, against std::sort of the same keys\n", nRows);
    const char* names[] = {"random", "ordered", "reversed", "equal"};
    std::mt19937 rng(12345);
    double fRandom = 0;
    for (int kind = 0; kind < 4; ++kind)
    {
        std::vector<int> keys(nRows);
        for (ULONG i = 0; i < nRows; ++i)
            keys[i] = kind == 0 ? (int)(rng() % 1000000000) : kind == 1 ? (int)i : kind == 2 ? (int)(nRows - i) : 7;
        CExtGridDataProviderMemoryMapped provider;
        provider.ColumnInsert(0, 1);
        provider.RowInsert(0, nRows);
        CBenchGridIntCell value;
        for (ULONG r = 0; r < nRows; ++r)
        {
            value.m_nValue = keys[r];
            provider.CellRangeAssign(0, r, 1, 1, &value, true);
        }
        std::vector<int> plain(keys);
        const double t0 = BenchGridNow();
        std::sort(plain.begin(), plain.end());
        const double tPlain = BenchGridNow() - t0;
        CExtGridDataSortOrder order;
        order.Add(0, true);
        CBenchGridSwapCounter sink;
        const double t1 = BenchGridNow();
        const bool bSorted = provider.SortOrderSet(order, false, &sink);
        const double tGrid = BenchGridNow() - t1;
        bool bInOrder = bSorted;
        int nPrev = INT_MIN;
        for (ULONG r = 0; r < nRows && bInOrder; r += (nRows / 1000 + 1))
        {
            const int n = static_cast<CBenchGridIntCell*>(provider.CellGet(0, r, nullptr, false))->m_nValue;
            bInOrder = n >= nPrev;
            nPrev = n;
        }
        if (kind == 0)
            fRandom = tGrid;
        std::printf("    %-8s grid %.3f s, std::sort %.3f s: ratio %.2f (goal <= 2), %lu swaps%s%s\n", names[kind],
                    tGrid, tPlain, tPlain > 0 ? tGrid / tPlain : 0.0, sink.nSwaps,
                    kind == 0 ? "" : (tGrid <= fRandom ? ", not slower than random" : ", SLOWER than random"),
                    bInOrder ? "" : " (NOT IN ORDER)");
    }
}

// Looks up nLookups cells at random among nDistinct of the nCells stored (all of them with
// nDistinct 0): with few distinct ones the map's entries stay in the cache, so the figure shows
// the map's own cost apart from memory misses.
double BenchGridLookup(ULONG nCells, ULONG nLookups, ULONG nDistinct = 0)
{
    CExtGridDataProviderSparse provider;
    const ULONG nCols = 100;
    const ULONG nRows = (nCells + nCols - 1) / nCols;
    provider.ColumnInsert(0, nCols);
    provider.RowInsert(0, nRows);
    CBenchGridIntCell value;
    for (ULONG c = 0; c < nCols; ++c)
        provider.ColumnDefaultSet(c, &value);
    for (ULONG i = 0; i < nCells; ++i)
        provider.CellGet(i % nCols, i / nCols, nullptr, true, true);
    std::mt19937 rng(777);
    std::vector<ULONG> chosen(nDistinct);
    for (ULONG i = 0; i < nDistinct; ++i)
        chosen[i] = rng() % nCells;
    std::vector<ULONG> at(nLookups);
    for (ULONG i = 0; i < nLookups; ++i)
        at[i] = nDistinct ? chosen[rng() % nDistinct] : rng() % nCells;
    volatile ULONG nFound = 0;
    const double t0 = BenchGridNow();
    for (ULONG i = 0; i < nLookups; ++i)
        if (provider.CellGet(at[i] % nCols, at[i] / nCols, nullptr, false) != nullptr)
            nFound = nFound + 1;
    const double t = BenchGridNow() - t0;
    return t / nLookups;
}
} // namespace

int main(int argc, char** argv)
{
    const ULONG nRowsMemory = argc > 1 ? (ULONG)std::strtoul(argv[1], nullptr, 10) : 1000000;
    const ULONG nRowsSort = argc > 2 ? (ULONG)std::strtoul(argv[2], nullptr, 10) : 1000000;
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (nRowsMemory > 0)
        BenchGridMemory(nRowsMemory);
    if (nRowsSort > 0)
        BenchGridSort(nRowsSort);
    const double tSmall = BenchGridLookup(1000, 2000000);
    const double tLarge = BenchGridLookup(1000000, 2000000);
    const double tLargeFew = BenchGridLookup(1000000, 2000000, 1000);
    std::printf("(c) sparse lookup: %.1f ns among 1,000 cells, %.1f ns among 1,000,000: ratio %.2f (goal <= 1.5); "
                "1,000 of the 1,000,000 looked up: %.1f ns, ratio %.2f\n",
                tSmall * 1e9, tLarge * 1e9, tLarge / tSmall, tLargeFew * 1e9, tLargeFew / tSmall);
    return 0;
}
