// The string cell that keeps its text in its provider's text memory, and the header cells on
// it: where the text memory comes from and goes back to (the provider's, or the cell's own
// when it has no provider), its stored form, and cells of both classes read back as objects
// (made by class name, so without a provider) with their texts.
#include <CExtGridCellHeader.h>
#include <CExtGridCellStringDM.h>
#include <ExtGridDataProviderMemory.h>

#include "GridCellsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A memory provider whose text memory is counted.
struct CellDmProviderFixture
{
    CCellsCountingMalloc textAlloc;
    CCellsCountingMalloc cellAlloc;
    CCellsCountingMalloc vectorAlloc;
    CExtGridDataProviderMemory provider{&textAlloc, &cellAlloc, &vectorAlloc, 1};
};

std::string CellDmText(const CExtGridCell& cell)
{
    CString str;
    cell.TextGet(str);
    return std::string((LPCSTR)str);
}

// The base record as written: style, extended style, icon, font, spare word.
CellsBytesBuilder CellDmBase(DWORD dwStyle, DWORD dwStyleEx)
{
    CellsBytesBuilder b;
    b.U32(dwStyle).U32(dwStyleEx).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0);
    return b;
}

// The archive's object form of a class seen for the first time: new-class tag, schema, name.
CellsBytesBuilder CellDmObjectHead(const char* lpszClass)
{
    CellsBytesBuilder b;
    b.U16(0xFFFF).U16(0x0001).U16((WORD)strlen(lpszClass));
    b.b.insert(b.b.end(), lpszClass, lpszClass + strlen(lpszClass));
    return b;
}

std::unique_ptr<CExtGridCell> CellDmReadObject(const CellBytes& bytes, int* pnCause)
{
    CObject* pObject = nullptr;
    *pnCause = CellsLoad(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); });
    return std::unique_ptr<CExtGridCell>(static_cast<CExtGridCell*>(pObject));
}
} // namespace

TEST(GridCellStringDM, TextMemoryComesFromTheProviderAndGoesBack)
{
    CellDmProviderFixture fx;
    {
        CExtGridCellStringDM cell(&fx.provider);
        cell.TextSet("abc");
        EXPECT_EQ(1, fx.textAlloc.m_nLive);
        EXPECT_EQ(4u, fx.textAlloc.m_nLastSize) << "the text and its terminator";
        EXPECT_STREQ("abc", cell.TextBufferGet());
        EXPECT_FALSE(cell.IsEmpty());
        cell.TextSet("de");
        EXPECT_EQ(1, fx.textAlloc.m_nLive) << "the old buffer is given back";
        cell.TextSet("");
        ASSERT_NE(nullptr, cell.TextBufferGet());
        EXPECT_STREQ("", cell.TextBufferGet()) << "an empty text is a buffer of one terminator";
        EXPECT_EQ(1u, fx.textAlloc.m_nLastSize);
        cell.ModifyStyleEx(0x80, 0);
        cell.TextSet(nullptr);
        EXPECT_EQ(0, fx.textAlloc.m_nLive);
        EXPECT_FALSE(cell.IsEmpty()) << "a null text still clears the empty bit";
        cell.TextSet("xyz");
        cell.Empty();
        EXPECT_EQ(0, fx.textAlloc.m_nLive);
        EXPECT_TRUE(cell.IsEmpty());
        cell.TextSet("kept until the cell goes");
    }
    EXPECT_EQ(0, fx.textAlloc.m_nLive);
}

// A cell without a provider keeps its text itself; the text follows the cell into a provider and
// out of it again, and every buffer is given back where it came from.
TEST(GridCellStringDM, TextWithoutAProviderAndAcrossProviders)
{
    CellDmProviderFixture fx;
    CellDmProviderFixture other;
    CExtGridCellStringDM cell;
    cell.TextSet("Spalte 1");
    EXPECT_EQ("Spalte 1", CellDmText(cell));
    EXPECT_EQ(nullptr, cell.DataProviderSet(&fx.provider));
    EXPECT_EQ("Spalte 1", CellDmText(cell));
    EXPECT_EQ(1, fx.textAlloc.m_nLive);
    EXPECT_EQ(&fx.provider, cell.DataProviderSet(&other.provider));
    EXPECT_EQ(0, fx.textAlloc.m_nLive);
    EXPECT_EQ(1, other.textAlloc.m_nLive);
    EXPECT_EQ("Spalte 1", CellDmText(cell));
    cell.DataProviderSet(nullptr);
    EXPECT_EQ(0, other.textAlloc.m_nLive);
    EXPECT_EQ("Spalte 1", CellDmText(cell));
    cell.TextSet("neu");
    EXPECT_EQ("neu", CellDmText(cell));
    EXPECT_EQ(0, fx.textAlloc.m_nLive + other.textAlloc.m_nLive);
}

TEST(GridCellStringDM, NoValueStatesAndVariant)
{
    struct Case
    {
        DWORD dwStyleEx;
        const char* what;
    };
    const Case cases[] = {{0x8, "undefined"}, {0x100000, "suppressed"}, {0x80, "empty"}};
    for (const Case& c : cases)
    {
        CExtGridCellStringDM cell;
        cell.TextSet("abc");
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        EXPECT_EQ("", CellDmText(cell)) << c.what;
        EXPECT_EQ(nullptr, cell.TextBufferGet()) << c.what;
        VARIANT v;
        ::VariantInit(&v);
        cell.VariantGet(&v);
        ASSERT_EQ(VT_BSTR, v.vt) << c.what;
        EXPECT_STREQ(L"abc", v.bstrVal) << "the buffer, whatever the bits say: " << c.what;
        ::VariantClear(&v);
    }
    CExtGridCellStringDM none;
    VARIANT v;
    ::VariantInit(&v);
    none.VariantGet(&v);
    ASSERT_EQ(VT_BSTR, v.vt);
    EXPECT_EQ(0u, ::SysStringLen(v.bstrVal)) << "no buffer: an empty text, not VT_EMPTY";
    ::VariantClear(&v);
}

// Copies and clones: from a provider cell onto the heap (no provider, the text in the cell) and
// onto an allocator (the source's provider, its text memory).
TEST(GridCellStringDM, AssignAndClone)
{
    CellDmProviderFixture fx;
    CExtGridCellStringDM source(&fx.provider);
    source.TextSet("Kopf");
    source.ModifyStyle(0x3, 0);

    std::unique_ptr<CExtGridCell> pHeap(source.Clone(nullptr));
    ASSERT_NE(nullptr, pHeap);
    EXPECT_EQ(nullptr, pHeap->DataProviderGet());
    EXPECT_EQ("Kopf", CellDmText(*pHeap));
    EXPECT_EQ(source.GetStyle(), pHeap->GetStyle());
    EXPECT_EQ(1, fx.textAlloc.m_nLive);

    CCellsCountingMalloc cells;
    CExtGridCell* pOnAlloc = source.Clone(&cells);
    ASSERT_NE(nullptr, pOnAlloc);
    EXPECT_EQ(&fx.provider, pOnAlloc->DataProviderGet());
    EXPECT_EQ("Kopf", CellDmText(*pOnAlloc));
    EXPECT_EQ(2, fx.textAlloc.m_nLive);
    CExtGridCell::DestroyAndFree(pOnAlloc, &cells);
    EXPECT_EQ(1, fx.textAlloc.m_nLive);
    EXPECT_EQ(0, cells.m_nLive);

    // From a cell that keeps no buffer: its text; an empty one frees the buffer.
    struct TextCell : CExtGridCell
    {
        CString m_str;
        void TextGet(CString& s) const override { s = m_str; }
    } plain;
    plain.m_str = "aus Text";
    CExtGridCellStringDM target(&fx.provider);
    target.TextSet("alt");
    target.Assign(plain);
    EXPECT_TRUE(target.IsEmpty()) << "the empty bit is copied with the record";
    target.ModifyStyleEx(0, 0x80);
    EXPECT_EQ("aus Text", CellDmText(target));
    plain.m_str.Empty();
    target.Assign(plain);
    target.ModifyStyleEx(0, 0x80);
    EXPECT_EQ(nullptr, target.TextBufferGet());
    EXPECT_EQ(1, fx.textAlloc.m_nLive) << "only the source's buffer is left";
}

// Stored forms written out by hand; read back as objects, without a provider, the cells keep
// their texts and are never empty (whatever bit was stored).
TEST(GridCellStringDM, StoredFormsLoadAsObjects)
{
    CExtGridCellStringDM dm;
    dm.TextSet("ab");
    const CellBytes dmBody = CellDmBase(0x40000000, 0).Str("ab").b;
    EXPECT_EQ(dmBody, CellsStore([&](CArchive& ar) { dm.Serialize(ar); }));

    CExtGridCellHeader header;
    header.TextSet("Name");
    header.ExtentSet(80);
    CellsBytesBuilder headerBody = CellDmBase(0x40000008, 0).Str("Name");
    headerBody.U32(80).U32(0).U32(0x7FFF).U32(0).U32(0).U64(0x3FE0000000000000ULL).U32(10);
    for (int i = 0; i < 20; ++i)
        headerBody.U32(0xFFFFFFFF);
    headerBody.Hex({1, 1, 1}).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF).U8(1).U32(1).U32(1);
    EXPECT_EQ(headerBody.b, CellsStore([&](CArchive& ar) { header.Serialize(ar); }));

    struct Case
    {
        const char* cls;
        CellBytes body;
        const char* text;
    };
    const Case cases[] = {
        {"CExtGridCellStringDM", dmBody, "ab"},
        {"CExtGridCellStringDM", CellDmBase(0x40000000, 0x80).Str("stored empty").b, "stored empty"},
        {"CExtGridCellStringDM", CellDmBase(0x40000000, 0x80).Str("").b, ""},
        {"CExtGridCellHeader", headerBody.b, "Name"},
    };
    for (const Case& c : cases)
    {
        const CellBytes bytes = CellDmObjectHead(c.cls).Raw(c.body).b;
        int nCause = 0;
        std::unique_ptr<CExtGridCell> pCell = CellDmReadObject(bytes, &nCause);
        EXPECT_EQ(-1, nCause) << c.cls << " " << c.text;
        ASSERT_NE(nullptr, pCell) << c.cls;
        EXPECT_STREQ(c.cls, pCell->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(nullptr, pCell->DataProviderGet());
        EXPECT_FALSE(pCell->IsEmpty()) << c.cls << " " << c.text;
        EXPECT_EQ(c.text, CellDmText(*pCell));
        // Saved again, it writes what it read (the empty bit now clear).
        const CellBytes again = CellsStore([&](CArchive& ar) { pCell->Serialize(ar); });
        CellBytes expected = c.body;
        expected[4] &= ~0x80;
        EXPECT_EQ(expected, again) << c.cls << " " << c.text;
    }

    // A short text ends in the archive's end-of-file exception, no fault.
    CellBytes cut = CellDmObjectHead("CExtGridCellHeader").Raw(headerBody.b).b;
    cut.resize(cut.size() - 40);
    int nCause = 0;
    std::unique_ptr<CExtGridCell> pCut = CellDmReadObject(cut, &nCause);
    EXPECT_EQ(CArchiveException::endOfFile, nCause);
}
