// The cell base: defaults and persistent words, styles, comparison, cloning onto allocators,
// and the cell functions that create, load and destroy cells on an allocator.
#include <CExtGridCell.h>
#include <ExtAlloc.h>

#include "GridTestCell.h"
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A provider pointer the cells only carry around.
CExtGridDataProvider* CellTestProvider()
{
    // The address of a static serves as a non-null marker that is the same on each call, so tests
    // can compare it. No provider object lies behind it: code under test may copy or compare the
    // pointer, but following it would read past an int.
    static int s_cellTestProviderTag;
    return reinterpret_cast<CExtGridDataProvider*>(&s_cellTestProviderTag);
}

// Tells whether loading a cell from the bytes threw an MFC exception. *ppCell is assigned only
// when the load returns, so after a throw it still holds the caller's value; callers that check
// for null must set it to null first.
bool CellLoadThrows(const std::vector<BYTE>& bytes, IMalloc* pAlloc, CExtGridCell** ppCell)
{
    bool bThrown = false;
    GridLoadBytes(bytes, [&](CArchive& ar) {
        // Caught inside the lambda, so the exception does not unwind through GridLoadBytes and the
        // flag speaks for the cell load alone.
        try
        {
            *ppCell = CellLoadOnAllocator(ar, pAlloc, true);
        }
        catch (CException* e)
        {
            bThrown = true;
            // MFC exceptions are thrown as pointers, so whoever catches one has to release it with
            // Delete().
            e->Delete();
        }
    });
    return bThrown;
}
} // namespace

TEST(GridCellBase, NewCellStoresItsFiveWords)
{
    CExtGridCell cell;
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_EQ(nullptr, cell.DataProviderGet());
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { cell.Serialize(ar); });
    // Five little-endian DWORDs: 0x40000000 (style), 0x80 (extended style), 0xFFFFFFFF twice, and
    // 0 (aux data). The load below reads the same order, with 1, 8, 2, 3 and 0x12345678.
    const std::vector<BYTE> expected = {0x00, 0x00, 0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, bytes);

    CExtGridCell loaded(CellTestProvider());
    // Style bits 0x3 are set beforehand so that the load has something to overwrite. The result is
    // 1, not 3, so the stored word replaces the old one instead of being merged into it.
    loaded.ModifyStyle(0x3, 0xFFFFFFFF);
    GridLoadBytes({0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00,
                   0x00, 0x78, 0x56, 0x34, 0x12},
                  [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(1u, loaded.GetStyle());
    EXPECT_EQ(8u, loaded.GetStyleEx());
    EXPECT_EQ(0x12345678u, loaded.AuxDataGet());
    EXPECT_TRUE(loaded.IsUndefined());
    EXPECT_EQ(CellTestProvider(), loaded.DataProviderGet()); // never stored, never loaded
}

TEST(GridCellBase, ModifyStyleWords)
{
    struct Case { DWORD dwStart, dwAdd, dwRemove, dwAfter; };
    // Removal comes before adding. In the third row 0x40000003 loses 0x1, giving 0x40000002, and
    // then gains 0x10, giving 0x40000012.
    const Case cases[] = {
        {0x40000000, 0, 0, 0x40000000},          // nothing changes
        {0x40000000, 0x3, 0x3, 0x40000003},      // a bit named in both ends up set
        {0x40000003, 0x10, 0x1, 0x40000012},
        {0xFFFFFFFF, 0, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        // Removing every bit and adding dwStart sets the whole word, whatever default the new cell
        // began with. The next call must then return this earlier word, not the changed one.
        cell.ModifyStyle(c.dwStart, 0xFFFFFFFF);
        EXPECT_EQ(c.dwStart, cell.ModifyStyle(c.dwAdd, c.dwRemove));
        EXPECT_EQ(c.dwAfter, cell.GetStyle());
        cell.ModifyStyleEx(c.dwStart, 0xFFFFFFFF);
        EXPECT_EQ(c.dwStart, cell.ModifyStyleEx(c.dwAdd, c.dwRemove));
        EXPECT_EQ(c.dwAfter, cell.GetStyleEx());
    }
}

TEST(GridCellBase, ResetAndEmpty)
{
    CGridTestCell cell(7, "sieben");
    cell.DataProviderSet(CellTestProvider());
    cell.ModifyStyle(0x20000000);
    cell.AuxDataSet(5);
    EXPECT_FALSE(cell.IsEmpty());
    cell.Empty();
    EXPECT_TRUE(cell.IsEmpty());
    // Empty() drops the content but keeps the added bit: 0x40000000 | 0x20000000. Reset() below
    // goes further, back to the style, aux data and null provider of a new cell.
    EXPECT_EQ(0x60000000u, cell.GetStyle());
    cell.Reset();
    EXPECT_EQ(0x40000000u, cell.GetStyle());
    EXPECT_EQ(0u, cell.AuxDataGet());
    EXPECT_EQ(nullptr, cell.DataProviderGet());
}

TEST(GridCellBase, CompareStylesAndTexts)
{
    CExtGridCell a, b;
    // Cell a gets a bit inside the mask 0xB0000 and loses the 0x80 that new cells carry in the
    // extended style, so it differs from b in both words.
    a.ModifyStyle(0x80000, 0);
    a.ModifyStyleEx(0, 0x80);
    // With style mask 0 nothing but the texts count, even when the extended styles differ.
    EXPECT_EQ(0, a.CompareStyles(b, 0, 0x80));
    EXPECT_EQ(1, a.CompareStyles(b, 0xB0000, 0x80));  // checked after unchecked
    EXPECT_EQ(-1, b.CompareStyles(a, 0xB0000, 0x80));
    CExtGridCell c;
    c.ModifyStyleEx(0, 0x80);
    EXPECT_EQ(1, b.CompareStyles(c, 0xB0000, 0x80)); // empty after non-empty
    // Neither cell has style bit 0x10000, and the extended mask 0 hides that only b has 0x80, so
    // the two compare equal.
    EXPECT_EQ(0, b.CompareStyles(c, 0x10000, 0));

    CGridTestTextCell t1, t2, t3;
    t1.TextSet("Abc");
    t2.TextSet("abc");
    t3.TextSet("Abc");
    // Only the sign is checked, since CompareEx need not return exactly 1 or -1 here. 'A' (0x41)
    // sorts before 'a' (0x61).
    EXPECT_LT(t1.CompareEx(t2, 0, 0), 0); // case counts
    EXPECT_GT(t2.CompareEx(t1, 0, 0), 0);
    EXPECT_EQ(0, t1.CompareEx(t3, 0, 0));
    // Against a cell without a stored text: the VARIANT comparison of the texts.
    CGridTestCell n(1, "Abd");
    EXPECT_LT(t1.CompareEx(n, 0, 0), 0);
    CGridTestCell empty;
    EXPECT_GT(t1.CompareEx(empty, 0, 0), 0);
}

TEST(GridCellBase, VariantOfTheText)
{
    CGridTestCell cell(3, "Grüße");
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    // Must hold before bstrVal is read, because the VARIANT is a union and another type would
    // leave something else in that place.
    ASSERT_EQ(VT_BSTR, v.vt);
    // The letters outside ASCII make the conversion from narrow to wide text count. The VARIANT
    // owns the BSTR until VariantClear frees it.
    EXPECT_EQ(std::wstring(L"Grüße"), std::wstring(v.bstrVal));
    ::VariantClear(&v);
    CGridTestCell empty;
    empty.VariantGet(&v);
    EXPECT_EQ(VT_EMPTY, v.vt);
}

TEST(GridCellBase, CloneWithAndWithoutAllocator)
{
    CExtAlloc* pAlloc = CExtAlloc::Create(256);
    CGridTestCell source(42, "zweiundvierzig");
    source.DataProviderSet(CellTestProvider());
    source.ModifyStyle(0x2000000);
    source.AuxDataSet(9);

    // Without an allocator the clone lies on the heap, belongs to the caller and ends with delete.
    // It takes over value, style and aux data but not the provider pointer, which only the clone
    // on an allocator keeps.
    CExtGridCell* pHeap = source.Clone(nullptr);
    ASSERT_NE(nullptr, pHeap);
    EXPECT_EQ(RUNTIME_CLASS(CGridTestCell), pHeap->GetRuntimeClass());
    EXPECT_EQ(nullptr, pHeap->DataProviderGet());
    EXPECT_EQ(0, pHeap->Compare(6, source, 0xB0000, 0x80));
    EXPECT_EQ(source.GetStyle(), pHeap->GetStyle());
    EXPECT_EQ(9u, pHeap->AuxDataGet());
    EXPECT_EQ(0, pAlloc->DidAlloc(pHeap));
    delete pHeap;

    CExtGridCell* pOn = source.Clone(pAlloc);
    ASSERT_NE(nullptr, pOn);
    EXPECT_EQ(1, pAlloc->DidAlloc(pOn));
    EXPECT_EQ(CellTestProvider(), pOn->DataProviderGet());
    EXPECT_EQ(42, static_cast<CGridTestCell*>(pOn)->m_nValue);
    EXPECT_STREQ("zweiundvierzig", static_cast<CGridTestCell*>(pOn)->m_strText);
    // The counter is static and shared by all tests, so only its change is compared.
    const int nDestroyed = CGridTestCell::s_nDestroyed;
    // Runs the destructor and gives the slot back. Afterwards pOn is just an address for DidAlloc
    // to look up and must not be followed.
    CExtGridCell::DestroyAndFree(pOn, pAlloc);
    EXPECT_EQ(nDestroyed + 1, CGridTestCell::s_nDestroyed);
    EXPECT_EQ(0, pAlloc->DidAlloc(pOn));
    pAlloc->Release();
}

TEST(GridCellBase, FreeOnIMallocRefusesForeignMemory)
{
    CExtAlloc* pAlloc = CExtAlloc::Create(1);
    void* pForeign = std::malloc(16);
    bool bThrown = false;
    try
    {
        // With true as the last argument, memory the allocator did not hand out raises
        // CMemoryException; with false the call returns without freeing it. Either way the block
        // stays with the caller, and std::free below would be a double free otherwise.
        CExtGridCell::FreeOnIMalloc(pForeign, pAlloc, true);
    }
    catch (CMemoryException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    CExtGridCell::FreeOnIMalloc(pForeign, pAlloc, false); // quietly refused
    CExtGridCell::FreeOnIMalloc(pForeign, nullptr, false);
    std::free(pForeign);
    // Size 0 gives null even with a valid allocator, and a null allocator gives null even for a
    // valid size.
    EXPECT_EQ(nullptr, AllocOnIMalloc(0, pAlloc, false));
    EXPECT_EQ(nullptr, AllocOnIMalloc(8, nullptr, false));
    pAlloc->Release();
}

TEST(GridCellBase, CreateAndLoadOnAllocator)
{
    CExtAlloc* pAlloc = CExtAlloc::Create(256);
    CExtGridCell* pMade = CellCreateOnAllocator(RUNTIME_CLASS(CGridTestCell), pAlloc, true);
    ASSERT_NE(nullptr, pMade);
    EXPECT_EQ(RUNTIME_CLASS(CGridTestCell), pMade->GetRuntimeClass());
    EXPECT_EQ(1, pAlloc->DidAlloc(pMade));
    CExtGridCell::DestroyAndFree(pMade, pAlloc);
    EXPECT_EQ(nullptr, CellCreateOnAllocator(RUNTIME_CLASS(CGridTestForeign), pAlloc, false));

    CGridTestCell source(-5, "minus fünf");
    // The form CellLoadOnAllocator reads: a class record first, which tells it what to create,
    // then the data of the cell itself.
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) {
        ar.WriteClass(source.GetRuntimeClass());
        source.Serialize(ar);
    });
    CExtGridCell* pLoaded = nullptr;
    ASSERT_FALSE(CellLoadThrows(bytes, pAlloc, &pLoaded));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(1, pAlloc->DidAlloc(pLoaded));
    EXPECT_EQ(-5, static_cast<CGridTestCell*>(pLoaded)->m_nValue);
    EXPECT_STREQ("minus fünf", static_cast<CGridTestCell*>(pLoaded)->m_strText);
    CExtGridCell::DestroyAndFree(pLoaded, pAlloc);

    // A class that is no cell is refused before anything is made.
    CGridTestForeign foreign;
    const std::vector<BYTE> foreignBytes = GridStoreBytes([&](CArchive& ar) {
        ar.WriteClass(foreign.GetRuntimeClass());
        foreign.Serialize(ar);
    });
    // Taken after the local object is made, so any further construction would have to come from
    // the load.
    const int nForeignMade = CGridTestForeign::s_nConstructed;
    // Still holds the address of the cell destroyed above. A throwing load leaves it alone, so it
    // has to be cleared for the null check to mean anything.
    pLoaded = nullptr;
    EXPECT_TRUE(CellLoadThrows(foreignBytes, pAlloc, &pLoaded));
    EXPECT_EQ(nullptr, pLoaded);
    EXPECT_EQ(nForeignMade, CGridTestForeign::s_nConstructed);

    // A cell cut short is destroyed again.
    const int nMade = CGridTestCell::s_nConstructed, nGone = CGridTestCell::s_nDestroyed;
    // Cutting at the end keeps the class record and the start of the data, so the read fails when
    // the cell already exists.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 4);
    EXPECT_TRUE(CellLoadThrows(cut, pAlloc, &pLoaded));
    EXPECT_EQ(nullptr, pLoaded);
    EXPECT_EQ(CGridTestCell::s_nConstructed - nMade, CGridTestCell::s_nDestroyed - nGone);
    // Has to come before Release(). Minimizing returns unused raw blocks, so a leaked cell would
    // keep its block and the count above 0.
    pAlloc->HeapMinimize(); // no slot of the allocator is still in use
    EXPECT_EQ(0, pAlloc->LiveRawCountGet());
    pAlloc->Release();
}

TEST(GridCellBase, BigEndianWords)
{
    const BYTE bytes[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0x00, 0x00, 0x01};
    // The first byte is the most significant. The second word begins with 0xFF, so the top byte
    // has to arrive without disturbing the others.
    EXPECT_EQ(0x12345678u, ReadBigEndian32(bytes));
    EXPECT_EQ(0xFF000001u, ReadBigEndian32(bytes + 4));
}
