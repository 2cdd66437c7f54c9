// Header filter cells: conditions that must hold together, and stored value lists read from
// a stream that cannot tell its length (a count the data does not keep fails at the data's end,
// not by asking for memory for the whole count) and from a long list.
#include "GridCellsTestSupport.h"

#include <CExtGridCellHeaderFilter.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A file that hands out its bytes in order but cannot tell its length or position, as a pipe.
class FListStream : public CFile
{
public:
    explicit FListStream(const CellBytes& bytes) : m_bytes(bytes) {}
    UINT Read(void* lpBuf, UINT nCount) override
    {
        const size_t nLeft = m_bytes.size() - m_nAt;
        const UINT n = nCount < nLeft ? nCount : (UINT)nLeft;
        if (n != 0)
            std::memcpy(lpBuf, m_bytes.data() + m_nAt, n);
        m_nAt += n;
        return n;
    }
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
    ULONGLONG GetPosition() const override { AfxThrowNotSupportedException(); }
    ULONGLONG Seek(LONGLONG, UINT) override { AfxThrowNotSupportedException(); }
    void Close() override {}
    void Abort() override {}

private:
    CellBytes m_bytes;
    size_t m_nAt = 0;
};

// The filter's data with text and value filters on, show all and values-from-data clear,
// no conditions, the ticked values as given (count first), no known values and the width.
CellsBytesBuilder FListForm(DWORD nTickedCount, const std::vector<std::string>& ticked, bool bEnd)
{
    CellsBytesBuilder b;
    b.U32(0).U32(0).U32(0x0E);
    for (int i = 0; i < 8; ++i)
        b.Str("");
    b.U32(nTickedCount);
    for (const std::string& s : ticked)
        b.Str(s.c_str());
    if (bEnd)
        b.U32(0).U32(100);
    return b;
}

enum FListOutcome
{
    kLoaded,
    kEndOfData,
    kOutOfMemory,
    kOther
};

FListOutcome FListLoad(CFile& file, CExtGridCellHeaderFilter& cell)
{
    try
    {
        CArchive ar(&file, CArchive::load);
        cell.FilterSerialize(ar);
        ar.Close();
    }
    catch (CException* e)
    {
        FListOutcome outcome = kOther;
        if (auto* pArchive = dynamic_cast<CArchiveException*>(e))
            outcome = pArchive->m_cause == CArchiveException::endOfFile ? kEndOfData : kOther;
        else if (dynamic_cast<CMemoryException*>(e) != nullptr)
            outcome = kOutOfMemory;
        e->Delete();
        return outcome;
    }
    return kLoaded;
}
} // namespace

// Text filters on, "is equal to" and "contains" both set: a text passes only when it meets both.
TEST(GridCellHeaderFilterLists, EqualAndContainsTogetherTable)
{
    using F = CExtGridCellHeaderFilter;
    struct Case
    {
        const char* szEqual;
        const char* szContains;
        const char* szText;
        bool bRejected;
    };
    const Case cases[] = {
        {"x", "x", "x", false},  {"x", "x", "xy", true}, {"x", "x", "y", true},
        {"x", "x", "", true},    {"ab", "b", "ab", false}, {"ab", "c", "ab", true},
    };
    for (const Case& c : cases)
    {
        F filter;
        filter.m_arrConditions[F::EQUAL] = c.szEqual;
        filter.m_arrConditions[F::CONTAINS] = c.szContains;
        EXPECT_EQ(c.bRejected, filter.IsValueFilteredOut(c.szText))
            << "equal " << c.szEqual << ", contains " << c.szContains << ": " << c.szText;
    }
}

// Value lists from a stream of unknown length: a list as long as it claims reads back sorted; a
// count of 0x7FFFFFF0 with two texts behind it ends at the data's end (it would be about 8 GB of
// list at once) and leaves no texts read.
TEST(GridCellHeaderFilterLists, ListsFromAStreamOfUnknownLengthTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD nCount;
        std::vector<std::string> ticked;
        bool bEnd;
        FListOutcome outcome;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {"a list as long as it claims", 3, {"C", "A", "B"}, true, kLoaded, {"A", "B", "C"}},
        {"a count far beyond the data", 0x7FFFFFF0, {"A", "B"}, false, kEndOfData, {}},
    };
    for (const Case& c : cases)
    {
        FListStream stream(FListForm(c.nCount, c.ticked, c.bEnd).b);
        CExtGridCellHeaderFilter cell;
        EXPECT_EQ(c.outcome, FListLoad(stream, cell)) << c.szWhat;
        if (c.outcome != kLoaded)
            continue;
        std::vector<std::string> loaded;
        for (INT_PTR i = 0; i < cell.m_arrTickedValues.GetSize(); ++i)
            loaded.push_back((LPCSTR)cell.m_arrTickedValues[i]);
        EXPECT_EQ(c.loaded, loaded) << c.szWhat;
    }
}

// A long list (3000 texts, stored from the last to the first, each twice) reads back sorted and
// once each, from a stream of unknown length and from memory.
TEST(GridCellHeaderFilterLists, ALongListReadsBackSortedAndOnce)
{
    std::vector<std::string> stored, expected;
    char sz[16];
    for (int i = 0; i < 3000; ++i)
    {
        std::snprintf(sz, sizeof sz, "v%05d", i);
        expected.push_back(sz);
    }
    for (int i = 2999; i >= 0; --i)
    {
        stored.push_back(expected[(size_t)i]);
        stored.push_back(expected[(size_t)i]);
    }
    const CellBytes bytes = FListForm((DWORD)stored.size(), stored, true).b;
    for (bool bStream : {true, false})
    {
        CExtGridCellHeaderFilter cell;
        if (bStream)
        {
            FListStream stream(bytes);
            ASSERT_EQ(kLoaded, FListLoad(stream, cell));
        }
        else
            ASSERT_EQ(-1, CellsLoad(bytes, [&](CArchive& ar) { cell.FilterSerialize(ar); }));
        ASSERT_EQ((INT_PTR)expected.size(), cell.m_arrTickedValues.GetSize()) << bStream;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i], (LPCSTR)cell.m_arrTickedValues[(INT_PTR)i]) << bStream << " " << i;
    }
}
