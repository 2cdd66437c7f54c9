// The memory provider: cell fetch and defaults, range assignment, storage of columns and rows,
// moving, swapping and sorting series, images, fonts and data memory.
#include <ExtGridDataProviderMemory.h>
#include <ExtGridDataProviderSparse.h>

#include <ExtCmdIcon.h>

#include "GridTestCell.h"
#include "GridTestProviders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
struct MemoryRawLog
{
    int nAllocs = 0, nReallocs = 0, nFailAtRealloc = 0;
    SIZE_T nBytes = 0;
};

// Counts the heap calls; fails the n-th reallocation when asked.
class CMemoryCountingAlloc : public CExtAlloc
{
public:
    CMemoryCountingAlloc(MemoryRawLog& log, DWORD nSlots, DWORD nGranularity)
        : CExtAlloc(nSlots, false, nullptr, true, nGranularity), m_log(log)
    {
    }
    void* RawAlloc(SIZE_T n) override
    {
        ++m_log.nAllocs;
        m_log.nBytes += n;
        return std::malloc(n);
    }
    void* RawRealloc(void* p, SIZE_T n) override
    {
        if (++m_log.nReallocs == m_log.nFailAtRealloc)
            return nullptr;
        return std::realloc(p, n);
    }
    MemoryRawLog& m_log;
};

// A memory provider of nCols columns and nRows rows whose cell (c, r) holds 10 * r + c.
void MemoryFill(CExtGridDataProvider& provider, ULONG nCols, ULONG nRows)
{
    ASSERT_TRUE(provider.ColumnInsert(0, nCols));
    ASSERT_TRUE(provider.RowInsert(0, nRows));
    for (ULONG r = 0; r < nRows; ++r)
        for (ULONG c = 0; c < nCols; ++c)
            ASSERT_TRUE(GridPut(provider, c, r, (int)(10 * r + c)));
}
using MemoryRules = std::vector<std::pair<LONG, bool>>; // (series, ascending)

CExtGridDataSortOrder MemoryOrderOf(const MemoryRules& rules)
{
    CExtGridDataSortOrder order;
    for (const auto& r : rules)
        order.Add(r.first, r.second);
    return order;
}

MemoryRules MemoryRulesOf(const CExtGridDataProvider& provider, bool bColumns)
{
    CExtGridDataSortOrder order;
    provider.SortOrderGet(order, bColumns);
    MemoryRules rules;
    for (INT i = 0; i < order.GetCount(); ++i)
        rules.push_back({order.GetAt(i).m_nRowColNo, order.GetAt(i).m_bAscending});
    return rules;
}

// The values of the test cells destroyed while fn runs, in ascending order.
std::vector<int> MemoryDestroyedBy(const std::function<void()>& fn)
{
    std::vector<int> destroyed;
    CGridTestCell::s_pDestroyedValues = &destroyed;
    fn();
    CGridTestCell::s_pDestroyedValues = nullptr;
    std::sort(destroyed.begin(), destroyed.end());
    return destroyed;
}
} // namespace

TEST(GridMemoryProvider, FetchFromColumnAndRowDefaults)
{
    CExtGridDataProviderMemory provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 3));
    ASSERT_TRUE(provider.RowInsert(0, 4));
    CGridTestCell def(77, "Vorgabe");
    ASSERT_TRUE(provider.ColumnDefaultSet(1, &def));
    EXPECT_TRUE(provider.ColumnDefaultSet(1, provider.ColumnDefaultGet(1))); // the bound cell itself
    CGridTestCell rowDef(55, "Zeile");
    ASSERT_TRUE(provider.RowDefaultSet(2, &rowDef));

    // No default, or no wish for one: nothing is made.
    EXPECT_EQ(nullptr, provider.CellGet(0, 0, nullptr, true, true));
    EXPECT_EQ(nullptr, provider.CellGet(1, 0, nullptr, false, true));
    EXPECT_EQ(nullptr, provider.CellGet(1, 0, nullptr, false, false));
    EXPECT_EQ(nullptr, provider.ColumnVectorGet(1)[0]);
    EXPECT_EQ(nullptr, provider.CellGet(3, 0, RUNTIME_CLASS(CGridTestCell))); // outside

    CExtGridCell* pCell = provider.CellGet(1, 3, nullptr, true, true);
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(pCell, provider.ColumnVectorGet(1)[3]);
    EXPECT_NE(pCell, provider.ColumnDefaultGet(1));
    EXPECT_EQ(&provider, pCell->DataProviderGet());
    EXPECT_EQ(0, pCell->Compare(6, def, 0xB0000, 0x80));
    static_cast<CGridTestCell*>(pCell)->ValueSet(1);
    EXPECT_EQ(77, static_cast<CGridTestCell*>(provider.ColumnDefaultGet(1))->m_nValue);
    EXPECT_EQ(pCell, provider.CellGet(1, 3, nullptr, true, true)); // stored from now on

    CExtGridCell* pFromRow = provider.CellGet(0, 2, nullptr, true, false);
    ASSERT_NE(nullptr, pFromRow);
    EXPECT_EQ(55, static_cast<CGridTestCell*>(pFromRow)->m_nValue);

    EXPECT_FALSE(provider.ColumnDefaultSet(0, nullptr));
    EXPECT_TRUE(provider.ColumnDefaultSet(1, nullptr));
    EXPECT_EQ(nullptr, provider.ColumnDefaultGet(1));
}

TEST(GridMemoryProvider, RangeAssign)
{
    enum Stored { Empty, Held };
    struct Case
    {
        const char* name;
        Stored stored;
        bool bValue, bReplace, bClass, bDefault;
        int nExpected;             // value afterwards, -1 empty
        bool bKeepsClassOfDefault; // the stored cell is of the default's class
    };
    const Case cases[] = {
        {"held, no value: cleared", Held, false, false, false, false, -1, false},
        {"held, value: assigned", Held, true, false, false, false, 9, false},
        {"held, value, replace: a clone", Held, true, true, false, false, 9, false},
        {"empty, no value: nothing", Empty, false, false, false, false, -1, false},
        {"empty, value: a clone", Empty, true, false, false, false, 9, false},
        {"empty, value, class: made and assigned", Empty, true, false, true, false, 9, false},
        {"empty, value, default: the default's clone assigned", Empty, true, false, false, true, 9, true},
        {"empty, value, replace: a clone, no default", Empty, true, true, false, true, 9, false},
    };
    for (const Case& c : cases)
    {
        CExtGridDataProviderMemory provider;
        ASSERT_TRUE(provider.ColumnInsert(0, 2));
        ASSERT_TRUE(provider.RowInsert(0, 2));
        CGridTestTextCell def;
        def.TextSet("Vorgabe");
        provider.ColumnDefaultSet(1, &def);
        CExtGridCell* pHeld = nullptr;
        if (c.stored == Held)
        {
            ASSERT_TRUE(GridPut(provider, 1, 1, 3));
            pHeld = provider.CellGet(1, 1, nullptr, false);
        }
        CGridTestCell value(9, "neun");
        ULONG nCount = 99;
        EXPECT_TRUE(provider.CellRangeAssign(1, 1, 1, 1, c.bValue ? &value : nullptr, c.bReplace,
                                             c.bClass ? RUNTIME_CLASS(CGridTestCell) : nullptr, c.bDefault, true, &nCount))
            << c.name;
        const bool bTouched = c.stored == Held || c.bValue;
        EXPECT_EQ(bTouched ? 1u : 0u, nCount) << c.name;
        CExtGridCell* pAfter = provider.CellGet(1, 1, nullptr, false);
        if (c.nExpected < 0)
        {
            EXPECT_EQ(nullptr, pAfter) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, pAfter) << c.name;
        EXPECT_EQ(&provider, pAfter->DataProviderGet()) << c.name;
        if (c.bKeepsClassOfDefault)
        {
            // The default's clone took the value: its text is the value's, not the default's.
            ASSERT_EQ(RUNTIME_CLASS(CGridTestTextCell), pAfter->GetRuntimeClass()) << c.name;
            EXPECT_STREQ("neun", static_cast<CGridTestTextCell*>(pAfter)->m_strText) << c.name;
            EXPECT_STREQ("Vorgabe", static_cast<CGridTestTextCell*>(provider.ColumnDefaultGet(1))->m_strText) << c.name;
            continue;
        }
        ASSERT_EQ(RUNTIME_CLASS(CGridTestCell), pAfter->GetRuntimeClass()) << c.name;
        EXPECT_EQ(9, static_cast<CGridTestCell*>(pAfter)->m_nValue) << c.name;
        if (c.stored == Held && !c.bReplace)
        {
            EXPECT_EQ(pHeld, pAfter) << c.name; // assigned in place
        }
    }

    CExtGridDataProviderMemory provider;
    ASSERT_TRUE(provider.ColumnInsert(0, 2));
    ASSERT_TRUE(provider.RowInsert(0, 2));
    CGridTestCell value(1, "");
    ULONG nCount = 99;
    EXPECT_FALSE(provider.CellRangeAssign(0, 0, 0, 2, &value, false, nullptr, true, true, &nCount));
    EXPECT_EQ(0u, nCount);
    EXPECT_FALSE(provider.CellRangeAssign(0, 0, 2, 0, &value));
    EXPECT_FALSE(provider.CellRangeAssign(1, 0, 2, 1, &value)); // passes the columns
    EXPECT_TRUE(provider.CellRangeAssign(0, 0, 2, 2, &value, false, nullptr, true, true, &nCount));
    EXPECT_EQ(4u, nCount);
    EXPECT_TRUE(provider.CellRangeClear(0, 0, 2, 2, &nCount));
    EXPECT_EQ(4u, nCount);
    EXPECT_EQ(-1, GridValueAt(provider, 1, 1));
}

TEST(GridMemoryProvider, StorageOfColumnsAndRows)
{
    CExtGridDataProviderMemory provider;
    // Rows without columns are only counted.
    EXPECT_TRUE(provider.RowInsert(0, 4));
    EXPECT_EQ(4u, provider.RowCountGet());
    EXPECT_TRUE(provider.RowRemove(0, 4));
    EXPECT_EQ(0u, provider.RowCountGet());

    ASSERT_TRUE(provider.ColumnInsert(0, 3));
    for (ULONG c = 0; c < 3; ++c)
        EXPECT_EQ(nullptr, provider.ColumnVectorGet(c)) << c;
    ASSERT_TRUE(provider.RowInsert(0, 2));
    for (ULONG c = 0; c < 3; ++c)
    {
        CExtGridCell** pVector = provider.ColumnVectorGet(c);
        ASSERT_NE(nullptr, pVector) << c;
        EXPECT_EQ(nullptr, pVector[0]);
        EXPECT_EQ(nullptr, pVector[1]);
    }
    EXPECT_FALSE(provider.RowInsert(3, 1));
    EXPECT_FALSE(provider.ColumnInsert(4, 1));
    EXPECT_TRUE(provider.ColumnInsert(3, 0));

    ASSERT_TRUE(GridPut(provider, 2, 1, 21));
    ASSERT_TRUE(provider.RowInsert(1, 2)); // row 1 moves to row 3
    EXPECT_EQ((std::vector<int>{-1, -1, -1, 21}), GridColumnValues(provider, 2));
    ASSERT_TRUE(provider.ColumnInsert(1, 1)); // column 2 moves to column 3
    EXPECT_EQ((std::vector<int>{-1, -1, -1, 21}), GridColumnValues(provider, 3));
    EXPECT_NE(nullptr, provider.ColumnVectorGet(1)); // a new column of a provider with rows

    // Removing every row keeps the columns; rows can come again.
    const int nGone = CGridTestCell::s_nDestroyed;
    EXPECT_TRUE(provider.RowRemove(0, provider.RowCountGet()));
    EXPECT_EQ(nGone + 1, CGridTestCell::s_nDestroyed);
    EXPECT_EQ(4u, provider.ColumnCountGet());
    EXPECT_EQ(0u, provider.RowCountGet());
    EXPECT_TRUE(provider.RowInsert(0, 1));
    EXPECT_TRUE(GridPut(provider, 3, 0, 5));

    struct Bad { ULONG at, count; bool bColumns; };
    const Bad bad[] = {{4, 0, true}, {3, 2, true}, {1, 0, false}, {0, 2, false}};
    for (const Bad& b : bad)
        EXPECT_FALSE(b.bColumns ? provider.ColumnRemove(b.at, b.count) : provider.RowRemove(b.at, b.count))
            << b.at << "+" << b.count;
    EXPECT_TRUE(provider.ColumnRemove(0, 4));
    EXPECT_EQ(0u, provider.ColumnCountGet());
}

TEST(GridMemoryProvider, FailedRowInsertLeavesEveryVectorAsBefore)
{
    for (int nFail = 1; nFail <= 3; ++nFail)
    {
        MemoryRawLog log;
        CMemoryCountingAlloc* pVectors = new CMemoryCountingAlloc(log, 1, 1);
        {
            CExtGridDataProviderMemory provider(nullptr, nullptr, pVectors, 1);
            MemoryFill(provider, 3, 2);
            std::vector<CExtGridCell**> vectors;
            for (ULONG c = 0; c < 3; ++c)
                vectors.push_back(provider.ColumnVectorGet(c));
            log.nReallocs = 0;
            log.nFailAtRealloc = nFail;
            EXPECT_FALSE(provider.RowInsert(1, 500)) << nFail;
            log.nFailAtRealloc = 0;
            EXPECT_EQ(2u, provider.RowCountGet());
            for (ULONG c = 0; c < 3; ++c)
            {
                EXPECT_EQ(2u * sizeof(void*), pVectors->GetSize(provider.ColumnVectorGet(c))) << c;
                EXPECT_EQ((std::vector<int>{(int)c, (int)(10 + c)}), GridColumnValues(provider, c)) << nFail;
            }
            EXPECT_TRUE(provider.RowInsert(1, 1));
            EXPECT_EQ((std::vector<int>{0, -1, 10}), GridColumnValues(provider, 0));
        }
        pVectors->Release();
    }
}

TEST(GridMemoryProvider, SeriesMove)
{
    struct Case { ULONG nFrom, nTo; bool bResult; std::vector<int> rows; };
    // Rows A..E hold 0..4 in column 0.
    const Case cases[] = {
        {1, 4, true, {0, 2, 3, 1, 4}}, {3, 1, true, {0, 3, 1, 2, 4}}, {2, 3, true, {0, 1, 2, 3, 4}},
        {2, 2, true, {0, 1, 2, 3, 4}}, {0, 5, true, {1, 2, 3, 4, 0}}, {5, 0, false, {0, 1, 2, 3, 4}},
        {0, 6, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataProviderMemory provider;
        ASSERT_TRUE(provider.ColumnInsert(0, 2));
        ASSERT_TRUE(provider.RowInsert(0, 5));
        for (int r = 0; r < 5; ++r)
        {
            GridPut(provider, 0, r, r);
            GridPut(provider, 1, r, 100 + r);
        }
        CExtGridDataSortOrder byRows; // a column sort's rules name rows
        byRows.Add(1);
        byRows.Add(3, false);
        provider.SortFlagsSet(0); // store the rules without sorting
        ASSERT_TRUE(provider.SortOrderSet(byRows, true));
        CGridEventsRecorder events;
        EXPECT_EQ(c.bResult, provider.SeriesMove(false, c.nFrom, c.nTo, &events)) << c.nFrom << "->" << c.nTo;
        EXPECT_EQ(c.rows, GridColumnValues(provider, 0)) << c.nFrom << "->" << c.nTo;
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(c.rows[r] + 100, GridValueAt(provider, 1, r)); // whole rows move
        const bool bMoved = c.bResult && c.nTo != c.nFrom && c.nTo != c.nFrom + 1;
        EXPECT_EQ(bMoved ? 1u : 0u, events.log.size());
        if (bMoved)
        {
            EXPECT_EQ("move r " + std::to_string(c.nFrom) + " " + std::to_string(c.nTo), events.log[0]);
            // The rules follow the rows they named.
            CExtGridDataSortOrder after;
            provider.SortOrderGet(after, true);
            for (INT i = 0; i < after.GetCount(); ++i)
                EXPECT_EQ(byRows.GetAt(i).m_nRowColNo, c.rows[after.GetAt(i).m_nRowColNo]);
        }
    }
}

TEST(GridMemoryProvider, SortRows)
{
    struct Case
    {
        const char* name;
        std::vector<int> keys; // column 1, -1 for a missing cell
        bool bAscending;
        ULONG nReserved;
        std::vector<int> sorted; // the tags of column 0 afterwards
    };
    const Case cases[] = {
        {"ascending", {3, 1, 2}, true, 0, {1, 2, 0}},
        {"descending", {3, 1, 2}, false, 0, {0, 2, 1}},
        {"reserved row 0 stays", {9, 3, 1, 2}, true, 1, {0, 2, 3, 1}},
        {"a missing cell first", {3, -1, 2}, true, 0, {1, 2, 0}},
        {"equal keys keep their order", {2, 1, 2, 1, 2}, true, 0, {1, 3, 0, 2, 4}},
        {"equal keys, descending", {2, 1, 2, 1, 2}, false, 0, {0, 2, 4, 1, 3}},
        {"in order already", {1, 2, 3, 4}, true, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataProviderMemory provider;
        ASSERT_TRUE(provider.ColumnInsert(0, 2));
        ASSERT_TRUE(provider.RowInsert(0, (ULONG)c.keys.size()));
        provider.OuterCellsReserve(0, c.nReserved);
        for (size_t r = 0; r < c.keys.size(); ++r)
        {
            GridPut(provider, 0, (ULONG)r, (int)r); // the row's tag: its place before the sort
            if (c.keys[r] >= 0)
                GridPut(provider, 1, (ULONG)r, c.keys[r]);
        }
        CExtGridDataSortOrder order;
        order.Add(1, c.bAscending);
        CGridEventsRecorder events;
        ASSERT_TRUE(provider.SortOrderSet(order, false, &events)) << c.name;
        EXPECT_EQ(c.sorted, GridColumnValues(provider, 0)) << c.name;
        ASSERT_GE(events.log.size(), 2u) << c.name;
        EXPECT_EQ("enter r", events.log.front()) << c.name;
        EXPECT_EQ("leave r", events.log.back()) << c.name;
        for (size_t i = 1; i + 1 < events.log.size(); ++i)
        {
            EXPECT_EQ(0u, events.log[i].find("swap r ")) << c.name;
            EXPECT_NE(std::string::npos, events.log[i].find("#" + std::to_string(i - 1))) << c.name;
        }
        // The same order again sorts nothing.
        events.log.clear();
        EXPECT_TRUE(provider.SortOrderSet(order, false, &events));
        EXPECT_TRUE(events.log.empty()) << c.name;
    }
}

TEST(GridMemoryProvider, SortOrdersThatAreRefused)
{
    CExtGridDataProviderMemory provider;
    MemoryFill(provider, 3, 4);
    struct Case { const char* name; std::vector<std::pair<LONG, bool>> rules; bool bColumns; bool bResult; };
    const Case cases[] = {
        {"a row past the count", {{4, true}}, true, false},
        {"a column past the count", {{3, true}}, false, false},
        {"negative", {{-1, true}}, false, false},
        {"not unique", {{1, true}, {1, true}}, false, false},
        {"both directions of one column", {{1, true}, {1, false}}, false, true},
        {"the last row", {{3, false}}, true, true},
    };
    for (const Case& c : cases)
    {
        CExtGridDataSortOrder order;
        for (const auto& r : c.rules)
            order.Add(r.first, r.second);
        EXPECT_EQ(c.bResult, provider.SortOrderSet(order, c.bColumns)) << c.name;
    }
}

TEST(GridMemoryProvider, ImagesAndFonts)
{
    CExtGridDataProviderMemory provider;
    CExtCmdIcon icon;
    EXPECT_EQ(-1, provider.IconInsert(nullptr));
    EXPECT_EQ(0, provider.IconInsert(&icon));
    EXPECT_EQ(1, provider.IconInsert(&icon, -1));
    EXPECT_EQ(0, provider.IconInsert(&icon, 0));
    EXPECT_EQ(3, provider.IconCountGet());
    EXPECT_NE(&icon, provider.IconGetAt(0)); // copies
    EXPECT_EQ(nullptr, provider.IconGetAt(3));
    EXPECT_EQ(0, provider.IconRemove(3, 1));
    EXPECT_EQ(0, provider.IconRemove(0, 0));
    EXPECT_EQ(3, provider.IconRemove(0, -1));
    EXPECT_EQ(0, provider.IconCountGet());

    HFONT hFont = ::CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    ASSERT_NE(nullptr, hFont);
    EXPECT_EQ(0, provider.FontInsert(hFont, -1, false));
    EXPECT_EQ(hFont, provider.FontGetAt(0));
    EXPECT_EQ(1, provider.FontInsert(hFont, 5, true));
    HFONT hCopy = provider.FontGetAt(1);
    ASSERT_NE(nullptr, hCopy);
    EXPECT_NE(hFont, hCopy);
    LOGFONTA lf;
    ASSERT_EQ((int)sizeof lf, ::GetObjectA(hCopy, sizeof lf, &lf));
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(2, provider.FontRemove(0, 9));
    // The font given without copy is still the caller's.
    EXPECT_EQ((int)sizeof lf, ::GetObjectA(hFont, sizeof lf, &lf));
    ::DeleteObject(hFont);
}

TEST(GridMemoryProvider, LargeDataMemoryComesFromPlainMemory)
{
    MemoryRawLog cellLog, vectorLog;
    CMemoryCountingAlloc* pCells = new CMemoryCountingAlloc(cellLog, 256, 1);
    CMemoryCountingAlloc* pVectors = new CMemoryCountingAlloc(vectorLog, 1, 1024);
    {
        // Granularity 32: texts share the block allocator of the cells.
        CExtGridDataProviderMemory provider(nullptr, pCells, pVectors, 32);
        EXPECT_EQ(static_cast<IMalloc*>(pCells), provider.DataAllocatorGet());
        void* pSmall = provider.DataMemoryAlloc(100);
        ASSERT_NE(nullptr, pSmall);
        EXPECT_EQ(128u, pCells->GetSize(pSmall));
        const int nCellBlocks = cellLog.nAllocs;
        const SIZE_T nBefore = vectorLog.nBytes;
        void* pLarge = provider.DataMemoryAlloc(1 << 20);
        ASSERT_NE(nullptr, pLarge);
        EXPECT_EQ(nCellBlocks, cellLog.nAllocs);
        EXPECT_EQ((SIZE_T)(1 << 20) + 8, vectorLog.nBytes - nBefore);
        EXPECT_EQ(nullptr, provider.DataMemoryAlloc(0x7FFFFFFF));
        EXPECT_EQ(nullptr, provider.DataMemoryAlloc(0));
        EXPECT_EQ(nullptr, provider.DataMemoryAlloc(-5));
        LPSTR pText = provider.DataStringCopy("Text");
        ASSERT_NE(nullptr, pText);
        EXPECT_STREQ("Text", pText);
        provider.DataMemoryFree(pText);
        provider.DataMemoryFree(pLarge);
        EXPECT_EQ(0, pVectors->DidAlloc(pLarge));
        provider.DataMemoryFree(pSmall);
        EXPECT_EQ(0, pCells->DidAlloc(pSmall));
    }
    EXPECT_EQ(0u, pCells->Release());
    EXPECT_EQ(0u, pVectors->Release());

    CExtGridDataProviderMemoryMapped own;
    void* p = own.DataMemoryAlloc(1 << 20);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, own.DataAllocatorGet()->DidAlloc(p)); // not in a block of 256 such texts
    own.DataMemoryFree(p);
}

TEST(GridMemoryProvider, RemovingSomeColumns)
{
    // Five columns of three rows, cell (c, r) = 10 * r + c, and a fourth row left empty. The row
    // sort order names columns 1 (ascending), 3 (descending) and 4 (ascending); column 0 has a
    // default.
    struct Case
    {
        ULONG nAt, nCount;
        std::vector<int> row2;      // row 2 afterwards
        std::vector<int> destroyed; // ascending
        MemoryRules rules;
    };
    const Case cases[] = {
        {1, 2, {20, 23, 24}, {1, 2, 11, 12, 21, 22}, {{1, false}, {2, true}}},
        {4, 1, {20, 21, 22, 23}, {4, 14, 24}, {{1, true}, {3, false}}},
        {1, 3, {20, 24}, {1, 2, 3, 11, 12, 13, 21, 22, 23}, {{1, true}}},
        {2, 1, {20, 21, 23, 24}, {2, 12, 22}, {{1, true}, {2, false}, {3, true}}},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::to_string(c.nAt) + "+" + std::to_string(c.nCount);
        CExtGridDataProviderMemory provider;
        MemoryFill(provider, 5, 3);
        ASSERT_TRUE(provider.RowInsert(3, 1));
        CGridTestCell def(70, "Vorgabe");
        ASSERT_TRUE(provider.ColumnDefaultSet(0, &def));
        provider.SortFlagsSet(0); // store the rules without sorting
        ASSERT_TRUE(provider.SortOrderSet(MemoryOrderOf({{1, true}, {3, false}, {4, true}}), false));
        ASSERT_TRUE(provider.SortOrderSet(MemoryOrderOf({{2, true}}), true)); // names rows: stays

        bool bRemoved = false;
        EXPECT_EQ(c.destroyed, MemoryDestroyedBy([&] { bRemoved = provider.ColumnRemove(c.nAt, c.nCount); }))
            << name;
        ASSERT_TRUE(bRemoved) << name;
        ASSERT_EQ(5u - c.nCount, provider.ColumnCountGet()) << name;
        EXPECT_EQ(4u, provider.RowCountGet()) << name;
        std::vector<int> row0, row1;
        for (int v : c.row2)
        {
            row0.push_back(v - 20);
            row1.push_back(v - 10);
        }
        EXPECT_EQ(row0, GridRowValues(provider, 0)) << name;
        EXPECT_EQ(row1, GridRowValues(provider, 1)) << name;
        EXPECT_EQ(c.row2, GridRowValues(provider, 2)) << name;
        EXPECT_EQ(std::vector<int>(c.row2.size(), -1), GridRowValues(provider, 3)) << name;
        EXPECT_EQ(c.rules, MemoryRulesOf(provider, false)) << name;
        EXPECT_EQ((MemoryRules{{2, true}}), MemoryRulesOf(provider, true)) << name;

        // Column 0 and its default stayed; the columns left take rows and cells as before.
        CExtGridCell* pFromDefault = provider.CellGet(0, 3, nullptr, true, true);
        ASSERT_NE(nullptr, pFromDefault) << name;
        EXPECT_EQ(70, static_cast<CGridTestCell*>(pFromDefault)->m_nValue) << name;
        ASSERT_TRUE(provider.RowInsert(1, 1)) << name;
        EXPECT_EQ(c.row2, GridRowValues(provider, 3)) << name;
        const ULONG nLast = provider.ColumnCountGet() - 1;
        ASSERT_TRUE(GridPut(provider, nLast, 1, 5)) << name;
        EXPECT_EQ(5, GridValueAt(provider, nLast, 1)) << name;
    }
}

TEST(GridMemoryProvider, SortRulesFollowInsertedAndRemovedSeries)
{
    // Eight columns and eight rows. The order for columns names rows, the order for rows names
    // columns; an insert or a remove renumbers only the order that names its direction.
    struct Case
    {
        const char* name;
        bool bColumns; // columns are inserted or removed, else rows
        bool bInsert;
        ULONG nAt, nCount;
        MemoryRules before, after;
    };
    const Case cases[] = {
        {"rows 2-3 removed", false, false, 2, 2, {{1, true}, {3, false}, {5, false}}, {{1, true}, {3, false}}},
        {"rows 0-1 removed", false, false, 0, 2, {{1, true}, {3, false}, {5, true}}, {{1, false}, {3, true}}},
        {"rows inserted at a named row", false, true, 3, 2, {{1, true}, {3, false}, {5, true}},
         {{1, true}, {5, false}, {7, true}}},
        {"columns 2-4 removed", true, false, 2, 3, {{1, true}, {3, true}, {6, false}}, {{1, true}, {3, false}}},
        {"columns inserted", true, true, 2, 3, {{1, true}, {4, false}}, {{1, true}, {7, false}}},
        {"the last row removed", false, false, 7, 1, {{7, true}, {0, false}}, {{0, false}}},
    };
    const MemoryRules other = {{0, false}, {6, true}};
    for (int nKind = 0; nKind < 2; ++nKind)
    {
        for (const Case& c : cases)
        {
            const std::string name = std::string(nKind ? "sparse: " : "memory: ") + c.name;
            std::unique_ptr<CExtGridDataProvider> holder;
            CExtGridDataProviderSparse* pSparse = nullptr;
            CExtGridDataProviderMemory* pMemory = nullptr;
            if (nKind)
                holder.reset(pSparse = new CExtGridDataProviderSparse);
            else
                holder.reset(pMemory = new CExtGridDataProviderMemory);
            CExtGridDataProvider& provider = *holder;
            MemoryFill(provider, 8, 8);
            if (pSparse)
                pSparse->SortFlagsSet(0);
            else
                pMemory->SortFlagsSet(0);
            // Rules that name rows sort the columns (and the other way round).
            const bool bNamesRows = !c.bColumns;
            ASSERT_TRUE(provider.SortOrderSet(MemoryOrderOf(c.before), bNamesRows)) << name;
            ASSERT_TRUE(provider.SortOrderSet(MemoryOrderOf(other), !bNamesRows)) << name;
            bool bDone = false;
            if (c.bColumns)
                bDone = c.bInsert ? provider.ColumnInsert(c.nAt, c.nCount) : provider.ColumnRemove(c.nAt, c.nCount);
            else
                bDone = c.bInsert ? provider.RowInsert(c.nAt, c.nCount) : provider.RowRemove(c.nAt, c.nCount);
            ASSERT_TRUE(bDone) << name;
            EXPECT_EQ(c.after, MemoryRulesOf(provider, bNamesRows)) << name;
            EXPECT_EQ(other, MemoryRulesOf(provider, !bNamesRows)) << name;
        }
    }
}

TEST(GridMemoryProvider, DefaultsClearedByDirection)
{
    // Three columns and three rows; column defaults 100 (column 0) and 102 (column 2), row
    // defaults 201 (row 1) and 202 (row 2), and one stored cell 11 at (1, 1).
    struct Case
    {
        bool bSparse;
        bool bColumns; // the column defaults are cleared, else the row defaults
    };
    const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.bSparse ? "sparse, " : "memory, ") + (c.bColumns ? "columns" : "rows");
        std::unique_ptr<CExtGridDataProvider> holder;
        if (c.bSparse)
            holder.reset(new CExtGridDataProviderSparse);
        else
            holder.reset(new CExtGridDataProviderMemory);
        CExtGridDataProvider& provider = *holder;
        ASSERT_TRUE(provider.ColumnInsert(0, 3));
        ASSERT_TRUE(provider.RowInsert(0, 3));
        ASSERT_TRUE(GridPut(provider, 1, 1, 11));
        const int values[] = {100, 102, 201, 202};
        CGridTestCell col0(values[0], ""), col2(values[1], ""), row1(values[2], ""), row2(values[3], "");
        ASSERT_TRUE(provider.ColumnDefaultSet(0, &col0));
        ASSERT_TRUE(provider.ColumnDefaultSet(2, &col2));
        ASSERT_TRUE(provider.RowDefaultSet(1, &row1));
        ASSERT_TRUE(provider.RowDefaultSet(2, &row2));

        const std::vector<int> cleared = c.bColumns ? std::vector<int>{100, 102} : std::vector<int>{201, 202};
        auto clear = [&] {
            if (c.bColumns)
                provider.ColumnDefaultsClear();
            else
                provider.RowDefaultsClear();
        };
        EXPECT_EQ(cleared, MemoryDestroyedBy(clear)) << name;
        EXPECT_TRUE(MemoryDestroyedBy(clear).empty()) << name; // clearing again finds nothing
        if (c.bSparse)
        {
            EXPECT_EQ(3, static_cast<CExtGridDataProviderSparse&>(provider).StoredCountGet()) << name;
        }

        EXPECT_EQ(c.bColumns, provider.ColumnDefaultGet(0) == nullptr) << name;
        EXPECT_EQ(c.bColumns, provider.ColumnDefaultGet(2) == nullptr) << name;
        EXPECT_EQ(!c.bColumns, provider.RowDefaultGet(1) == nullptr) << name;
        EXPECT_EQ(!c.bColumns, provider.RowDefaultGet(2) == nullptr) << name;
        EXPECT_EQ(11, GridValueAt(provider, 1, 1)) << name;
        // Empty positions fill only from the defaults left.
        CExtGridCell* pFromColumn = provider.CellGet(2, 0, nullptr, true, true);
        CExtGridCell* pFromRow = provider.CellGet(0, 2, nullptr, true, false);
        if (c.bColumns)
        {
            EXPECT_EQ(nullptr, pFromColumn) << name;
            ASSERT_NE(nullptr, pFromRow) << name;
            EXPECT_EQ(202, static_cast<CGridTestCell*>(pFromRow)->m_nValue) << name;
        }
        else
        {
            EXPECT_EQ(nullptr, pFromRow) << name;
            ASSERT_NE(nullptr, pFromColumn) << name;
            EXPECT_EQ(102, static_cast<CGridTestCell*>(pFromColumn)->m_nValue) << name;
        }
    }
}
