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
// (d) A grid window of 1000 x 700 over a provider holding rows x 20 integer cells (every cell
//     stored) with a top and a left header series, against the same grid with 1,000 rows in the
//     same run: one full paint at the top, scrolling to the end (SB_BOTTOM) with its paint, and
//     one paint at the end. Goal: ratio <= 1.2 each for item-scrolling rows whose heights come
//     from the header cells and for pixel scrolling at uniform height (0x400); pixel scrolling
//     with per-row heights (every row's height summed) is printed without a goal, as are the
//     fill time and the private bytes. The two windows sit side by side on a screen at least 2010
//     pixels wide (else one is shown at a time); for each phase and grid the cells asked of the
//     grid and of its provider, the extents read from header cells and the cells painted are
//     printed: the same counts for both grids mean the same work.
// bench_grid.exe [rows for (a) [rows for (b) [rows for (d) [rounds of (d) [modes of (d)]]]]]
// (defaults 1000000, 1000000, 0, 7 rounds, modes 7: bit 0 item scrolling, 1 uniform pixel
// scrolling, 2 per-row heights).
#include <windows.h>

#include <CExtGridCell.h>
#include <CExtGridWnd.h>
#include <ExtAlloc.h>
#include <ExtGridDataProviderMemory.h>
#include <ExtGridDataProviderSparse.h>

#include <framework/app.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// What a phase of (d) asked: cells of the grid (GetCell) and of its provider (CellGet), row and
// column extents read from the header cells, and cells painted. One grid works at a time, so one
// set of counters serves both.
struct BenchGridCounts
{
    unsigned long long nGridCells = 0, nProviderCells = 0, nExtents = 0, nPainted = 0;
};
BenchGridCounts g_benchGridCounts;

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
    void TextGet(CString& strText) const override { strText.Format("%d", m_nValue); }
    void Paint(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
               INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
               DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override
    {
        ++g_benchGridCounts.nPainted;
        CExtGridCell::Paint(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                            rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    }
    int m_nValue = 0;
};
IMPLEMENT_DYNCREATE(CBenchGridIntCell, CExtGridCell)

// A header cell: the integer cell with the extent of its column (top row) or row (left column).
class CBenchGridHeaderCell : public CBenchGridIntCell
{
    DECLARE_DYNCREATE(CBenchGridHeaderCell)
public:
    explicit CBenchGridHeaderCell(CExtGridDataProvider* pProvider = nullptr) : CBenchGridIntCell(pProvider) {}
    void Assign(const CExtGridCell& other) override
    {
        CExtGridCell::Assign(other);
        if (const auto* p = DYNAMIC_DOWNCAST(CBenchGridHeaderCell, const_cast<CExtGridCell*>(&other)))
        {
            m_nValue = p->m_nValue;
            m_nExtent = p->m_nExtent;
        }
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        if (nType != 0)
            return false;
        if (bGet)
            ++g_benchGridCounts.nExtents;
        if (bGet)
            *pValue = m_nExtent;
        else
            m_nExtent = *pValue;
        return true;
    }
    INT m_nExtent = 20;
};
IMPLEMENT_DYNCREATE(CBenchGridHeaderCell, CBenchGridIntCell)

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

namespace
{
// ---- (d) the grid window over a million rows

void BenchGridPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The memory provider and the grid, counting the cells asked of them.
class CBenchGridCountingProvider : public CExtGridDataProviderMemoryMapped
{
public:
    CExtGridCell* CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                          bool bColumnDefault = true) override
    {
        ++g_benchGridCounts.nProviderCells;
        return CExtGridDataProviderMemoryMapped::CellGet(nColNo, nRowNo, pInitRTC, bFromDefault, bColumnDefault);
    }
};

class CBenchGridCountingWnd : public CExtGridWnd
{
public:
    CBenchGridCountingProvider m_provider;
    CExtGridDataProvider& GetDataProvider() override { return m_provider; }
    CExtGridCell* GetCell(LONG nColNo, LONG nRowNo, INT nColType = 0, INT nRowType = 0,
                          CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override
    {
        ++g_benchGridCounts.nGridCells;
        return CExtGridWnd::GetCell(nColNo, nRowNo, nColType, nRowType, pInitRTC, bAutoFindValue,
                                    bUseColumnDefaultValue);
    }
};

// A pop-up holding a grid of 1000 x 700 at (x, 0): one top and one left header series, 20 columns
// of 48 pixels; rows from the left header cells, 20 pixels or, with bVaried, 18 to 22.
struct BenchGridWindow
{
    CWnd host;
    CBenchGridCountingWnd grid;
    ULONG nRows = 0;
    ~BenchGridWindow()
    {
        if (host.m_hWnd != nullptr)
            host.DestroyWindow();
    }
    bool Open(ULONG nRowCount, bool bVaried, int x)
    {
        nRows = nRowCount;
        if (!host.CreateEx(0, AfxRegisterWndClass(0), "BenchGrid", WS_POPUP | WS_VISIBLE, CRect(x, 0, x + 1000, 700),
                           nullptr, 0)
            || !grid.Create(&host, CRect(0, 0, 1000, 700), 1, 0x0A, WS_CHILD | WS_VISIBLE))
            return false;
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.ColumnInsert(-1, (LONG)kBenchGridColumns, false);
        grid.RowInsert(-1, (LONG)nRows, false);
        // Provider numbering: the left header column and the top header row come first.
        CExtGridDataProvider& provider = grid.GetDataProvider();
        CBenchGridHeaderCell header;
        header.ModifyStyleEx(0, 0x80);
        header.m_nExtent = 48;
        if (!provider.CellRangeAssign(1, 0, kBenchGridColumns, 1, &header, true))
            return false;
        header.m_nExtent = 20;
        if (!provider.CellRangeAssign(0, 0, 1, nRows + 1, &header, true))
            return false;
        if (bVaried)
            for (ULONG r = 1; r <= nRows; ++r)
                if (auto* p = DYNAMIC_DOWNCAST(CBenchGridHeaderCell, provider.CellGet(0, r)))
                    p->m_nExtent = 18 + (INT)(r % 5);
        CBenchGridIntCell value;
        value.ModifyStyleEx(0, 0x80);
        for (ULONG c = 1; c <= kBenchGridColumns; ++c)
        {
            value.m_nValue = (int)c * 1000;
            if (!provider.CellRangeAssign(c, 1, 1, nRows, &value, true))
                return false;
        }
        grid.RecalcScrollLayout();
        BenchGridPump();
        return true;
    }
    void Mode(DWORD dwStyle)
    {
        grid.ModifyScrollItemStyle(dwStyle, 0x0F | CExtGridBaseWnd::GBS_UNIFORM_HEIGHT, true);
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        BenchGridPump();
    }
    double Paint()
    {
        const double t0 = BenchGridNow();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return BenchGridNow() - t0;
    }
    // The whole time; tMessage gets that of the scroll message alone (before the paint), and
    // countsMessage what that message asked.
    double ScrollToEnd(double& tMessage, BenchGridCounts& countsMessage)
    {
        const double t0 = BenchGridNow();
        grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        tMessage = BenchGridNow() - t0;
        countsMessage = g_benchGridCounts;
        grid.UpdateWindow();
        return BenchGridNow() - t0;
    }
    LONG LastVisibleRow() const
    {
        LONG nFirst = 0, nLast = 0, y = 0;
        grid.VisibleRowRangeGet(nFirst, nLast, y);
        return nLast;
    }
};

double BenchGridMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BenchGridWindowPaint(ULONG nRows, int nRounds, unsigned nModes)
{
    std::printf("(d) grid window 1000 x 700, %lu rows x %lu columns, every cell stored, against 1,000 rows; medians "
                "of %d rounds\n",
                nRows, kBenchGridColumns, nRounds);
    const ULONG arrRows[2] = {nRows, 1000};
    struct Mode
    {
        const char* name;
        DWORD dwStyle;
        bool bVaried;
        bool bGoal;
    };
    const Mode modes[] = {
        {"item-scrolling rows, heights from the header cells", 0x0A, false, true},
        {"pixel scrolling at uniform height (0x400)", 0x06 | CExtGridBaseWnd::GBS_UNIFORM_HEIGHT, false, true},
        {"pixel scrolling, per-row heights from the header cells (18-22)", 0x06, true, false},
    };
    // Side by side when the screen holds both windows; else at the same place, one shown at a
    // time. Either way no grid paints under the other.
    const bool bSideBySide = ::GetSystemMetrics(SM_CXVIRTUALSCREEN) >= 2010;
    std::printf("    windows %s\n", bSideBySide ? "side by side" : "shown one at a time (the screen is narrower than 2010)");
    std::unique_ptr<BenchGridWindow[]> windows;
    bool bVaried = false;
    for (size_t nMode = 0; nMode < 3; ++nMode)
    {
        const Mode& m = modes[nMode];
        if ((nModes & (1u << nMode)) == 0)
            continue;
        std::printf("    %s\n", m.name);
        // The two grids are made again only when the row heights change.
        if (windows == nullptr || bVaried != m.bVaried)
        {
            windows.reset();
            windows.reset(new BenchGridWindow[2]);
            bVaried = m.bVaried;
            for (int k = 0; k < 2; ++k)
            {
                const double nPrivate0 = BenchGridPrivateBytes();
                const double t0 = BenchGridNow();
                if (!windows[k].Open(arrRows[k], m.bVaried, bSideBySide ? k * 1010 : 0))
                {
                    std::printf("      the grid of %lu rows could not be made\n", arrRows[k]);
                    return;
                }
                if (k == 0)
                    std::printf("      fill of %lu rows: %.2f s, private bytes %.1f MB\n", arrRows[k],
                                BenchGridNow() - t0, (BenchGridPrivateBytes() - nPrivate0) / 1048576.0);
            }
        }
        std::vector<double> times[2][4];
        BenchGridCounts counts[2][4];
        // Each round starts with the other grid, so that neither always follows the other's work.
        for (int r = 0; r < nRounds; ++r)
            for (int kk = 0; kk < 2; ++kk)
            {
                const int k = r % 2 == 0 ? kk : 1 - kk;
                BenchGridWindow& w = windows[k];
                if (!bSideBySide)
                {
                    windows[1 - k].host.ShowWindow(SW_HIDE);
                    w.host.ShowWindow(SW_SHOWNA);
                }
                if (r == 0)
                    w.Mode(m.dwStyle);
                else
                {
                    w.grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
                    BenchGridPump();
                }
                // The counts of the last round (every round asks the same).
                g_benchGridCounts = BenchGridCounts();
                times[k][0].push_back(w.Paint());
                counts[k][0] = g_benchGridCounts;
                g_benchGridCounts = BenchGridCounts();
                double tMessage = 0;
                times[k][1].push_back(w.ScrollToEnd(tMessage, counts[k][3]));
                times[k][3].push_back(tMessage);
                counts[k][1] = g_benchGridCounts;
                g_benchGridCounts = BenchGridCounts();
                times[k][2].push_back(w.Paint());
                counts[k][2] = g_benchGridCounts;
                BenchGridPump();
            }
        const char* names[4] = {"full paint at the top", "SB_BOTTOM with its paint", "paint at the end",
                                "of SB_BOTTOM, the scroll message alone"};
        for (int i = 0; i < 4; ++i)
        {
            const double tLarge = BenchGridMedian(times[0][i]), tSmall = BenchGridMedian(times[1][i]);
            std::printf("      %s: %.2f ms / %.2f ms, ratio %.2f%s\n", names[i], tLarge * 1e3, tSmall * 1e3,
                        tLarge / tSmall, m.bGoal && i < 3 ? " (goal <= 1.2)" : "");
            for (int k = 0; k < 2; ++k)
            {
                const BenchGridCounts& n = counts[k][i];
                std::printf("        %7lu rows: %llu grid cells, %llu provider cells, %llu extents, %llu painted\n",
                            arrRows[k], n.nGridCells, n.nProviderCells, n.nExtents, n.nPainted);
            }
        }
        std::printf("      last row shown at the end: %ld of %lu / %ld of 1000\n", (long)windows[0].LastVisibleRow(),
                    nRows, (long)windows[1].LastVisibleRow());
    }
}
} // namespace

int main(int argc, char** argv)
{
    const ULONG nRowsMemory = argc > 1 ? (ULONG)std::strtoul(argv[1], nullptr, 10) : 1000000;
    const ULONG nRowsSort = argc > 2 ? (ULONG)std::strtoul(argv[2], nullptr, 10) : 1000000;
    const ULONG nRowsWindow = argc > 3 ? (ULONG)std::strtoul(argv[3], nullptr, 10) : 0;
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (nRowsWindow > 0)
    {
        new CWinApp("BenchGrid");
        const int nRounds = argc > 4 ? std::atoi(argv[4]) : 7;
        const unsigned nModes = argc > 5 ? (unsigned)std::strtoul(argv[5], nullptr, 10) : 7u;
        BenchGridWindowPaint(nRowsWindow, nRounds > 0 ? nRounds : 7, nModes);
        return 0;
    }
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
