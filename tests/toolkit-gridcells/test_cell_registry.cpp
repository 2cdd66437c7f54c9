// The registry of creatable cell classes, and cells written and read as objects: made by
// class name with a null provider, and refused (with the archive's exception) when the class
// record names no cell, an unknown class or another version.
#include <CExtGridCell.h>
#include <CExtGridCellEx.h>

#include "GridCellsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Checks the MFC run-time class records of the grid cells against a fixed table, then the bytes
// that object records are written as and read from. The first test takes each row through lookup
// by name and creation and, for cells, cloning on the heap and on a counting allocator. The other
// two share CellRegistryObjectForm, which puts a hand-built class record before a cell body: one
// compares it with the output of WriteObject and reads it back, the other damages it and expects
// ReadObject to throw.
struct CellRegistryEntry
{
    const char* cls;
    const char* base;
};

// Class and registered base, as the toolkit registers them.
const CellRegistryEntry g_cellRegistry[] = {
    {"CExtGridCell", "CObject"},
    {"CExtGridCellBool", "CExtGridCellEx"},
    {"CExtGridCellButton", "CExtGridCellString"},
    {"CExtGridCellCheckBox", "CExtGridCellString"},
    {"CExtGridCellCheckListComboBox", "CExtGridCellComboBox"},
    {"CExtGridCellColor", "CExtGridCellEx"},
    {"CExtGridCellComboBox", "CExtGridCellString"},
    {"CExtGridCellCurrency", "CExtGridCellNumberBase"},
    {"CExtGridCellDateTime", "CExtGridCellEx"},
    {"CExtGridCellDropListComboBox", "CExtGridCellComboBox"},
    {"CExtGridCellDuration", "CExtGridCellEx"},
    {"CExtGridCellEx", "CExtGridCell"},
    {"CExtGridCellFile", "CExtGridCellString"},
    {"CExtGridCellFileImage", "CExtGridCellFile"},
    {"CExtGridCellFolder", "CExtGridCellString"},
    {"CExtGridCellFont", "CExtGridCellEx"},
    {"CExtGridCellFontFaceName", "CExtGridCellComboBox"},
    {"CExtGridCellFraction", "CExtGridCellNumberBase"},
    {"CExtGridCellHeader", "CExtGridCellStringDM"},
    {"CExtGridCellHeaderFilter", "CExtGridCellHeader"},
    {"CExtGridCellHotKey", "CExtGridCellEx"},
    {"CExtGridCellHyperLink", "CExtGridCellString"},
    {"CExtGridCellIPAddress", "CExtGridCellEx"},
    {"CExtGridCellInplaceSlider", "CExtGridCellVariant"},
    {"CExtGridCellLL", "CExtGridCellEx"},
    {"CExtGridCellNumber", "CExtGridCellNumberBase"},
    {"CExtGridCellNumberBase", "CExtGridCellVariant"},
    {"CExtGridCellObjectSize", "CExtGridCellNumber"},
    {"CExtGridCellPassword", "CExtGridCellString"},
    {"CExtGridCellPercentage", "CExtGridCellNumber"},
    {"CExtGridCellPicture", "CExtGridCellPictureBase"},
    {"CExtGridCellPictureBase", "CExtGridCellEx"},
    {"CExtGridCellPictureRef", "CExtGridCellPictureBase"},
    {"CExtGridCellProgress", "CExtGridCellString"},
    {"CExtGridCellRadioButton", "CExtGridCellString"},
    {"CExtGridCellScientific", "CExtGridCellNumberBase"},
    {"CExtGridCellSlider", "CExtGridCellVariant"},
    {"CExtGridCellString", "CExtGridCellEx"},
    {"CExtGridCellStringDM", "CExtGridCell"},
    {"CExtGridCellStringMasked", "CExtGridCellString"},
    {"CExtGridCellSystemCurrency", "CExtGridCellSystemNumberCurrencyBase"},
    {"CExtGridCellSystemNumber", "CExtGridCellSystemNumberCurrencyBase"},
    {"CExtGridCellSystemNumberCurrencyBase", "CExtGridCellEx"},
    {"CExtGridCellUpDown", "CExtGridCellNumber"},
    {"CExtGridCellUpDownColorPart", "CExtGridCellUpDown"},
    {"CExtGridCellUpDownFontWeight", "CExtGridCellUpDown"},
    {"CExtGridCellUpDownRectPart", "CExtGridCellUpDown"},
    {"CExtGridCellVariant", "CExtGridCellEx"},
    {"CExtGridDataSortOrder", "CObject"},
};

// Gives a provider pointer that is not null but points at a plain int: it may be stored and
// compared, and must never be dereferenced.
CExtGridDataProvider* CellRegistryProvider()
{
    static int s_cellRegistryProviderTag;
    return reinterpret_cast<CExtGridDataProvider*>(&s_cellRegistryProviderTag);
}

// A written object: the new-class tag, the class record (schema word, name) and the cell.
CellBytes CellRegistryObjectForm(const char* cls, WORD nSchema, const CellBytes& body)
{
    // The name goes in without its terminator, as its length precedes it. "CExtGridCell" with
    // schema 1 gives FF FF, 01 00, 0C 00, twelve letters and then the body: 18 + 20 = 38 bytes for
    // the plain cell. This form fits the first object of a class in an archive; for later ones MFC
    // writes a reference to the class record instead.
    CellsBytesBuilder b;
    b.U16(0xFFFF).U16(nSchema).U16((WORD)strlen(cls));
    b.b.insert(b.b.end(), cls, cls + strlen(cls));
    return b.Raw(body).b;
}
} // namespace

TEST(GridCellRegistry, ClassesSchemasAndBases)
{
    // Catches a row lost from the table; a registered class that was never listed goes unnoticed.
    EXPECT_EQ(49u, sizeof g_cellRegistry / sizeof g_cellRegistry[0]);
    for (const CellRegistryEntry& e : g_cellRegistry)
    {
        CRuntimeClass* pClass = CRuntimeClass::FromName(e.cls);
        ASSERT_NE(nullptr, pClass) << e.cls;
        EXPECT_STREQ(e.cls, pClass->m_lpszClassName);
        // The high bit is MFC's VERSIONABLE_SCHEMA and the low word is version 1. Just the low
        // word is stored, hence the schema argument 1 in the records built below.
        EXPECT_EQ(0x80000001u, pClass->m_wSchema) << e.cls;
        ASSERT_NE(nullptr, pClass->m_pBaseClass) << e.cls;
        EXPECT_STREQ(e.base, pClass->m_pBaseClass->m_lpszClassName) << e.cls;
        // Made by name with no provider; a cell clones as its own class.
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        ASSERT_NE(nullptr, pObject) << e.cls;
        EXPECT_EQ(pClass, pObject->GetRuntimeClass()) << e.cls;
        // CExtGridDataSortOrder, derived straight from CObject, is the one row that stops here;
        // the cast below is valid for cells alone.
        if (!pClass->IsDerivedFrom(RUNTIME_CLASS(CExtGridCell)))
            continue;
        CExtGridCell* pCell = static_cast<CExtGridCell*>(pObject.get());
        EXPECT_EQ(nullptr, pCell->DataProviderGet()) << e.cls;
        std::unique_ptr<CExtGridCell> pClone(pCell->Clone(nullptr));
        ASSERT_NE(nullptr, pClone) << e.cls;
        EXPECT_EQ(pClass, pClone->GetRuntimeClass()) << e.cls;
        CCellsCountingMalloc alloc;
        // Kept as a raw pointer because this clone has to go back through DestroyAndFree with the
        // same allocator, not through delete.
        CExtGridCell* pOnAlloc = pCell->Clone(&alloc);
        ASSERT_NE(nullptr, pOnAlloc) << e.cls;
        EXPECT_EQ(pClass, pOnAlloc->GetRuntimeClass()) << e.cls;
        // A clone allocated with the size of a base class would fall short here.
        EXPECT_GE(alloc.m_nLastSize, (SIZE_T)pClass->m_nObjectSize) << e.cls;
        CExtGridCell::DestroyAndFree(pOnAlloc, &alloc);
        EXPECT_EQ(0, alloc.m_nLive) << e.cls;
    }
}

TEST(GridCellRegistry, NewCellWrittenAsObjectIsMadeByName)
{
    // Written with a provider set, so that the null provider after reading shows the pointer does
    // not travel through the archive.
    CExtGridCell cell(CellRegistryProvider());
    // Five 32-bit values, low byte first: style 0x40000000, extended style 0x80 (the empty bit),
    // icon and font indices -1, auxiliary word 0.
    const CellBytes body = {0x00, 0x00, 0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    const CellBytes bytes = CellsStore([&](CArchive& ar) { ar.WriteObject(&cell); });
    EXPECT_EQ(CellRegistryObjectForm("CExtGridCell", 1, body), bytes);

    CObject* pObject = nullptr;
    EXPECT_EQ(-1, CellsLoad(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    // Takes ownership before the first ASSERT, which returns from the test when it fails.
    std::unique_ptr<CObject> owner(pObject);
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(RUNTIME_CLASS(CExtGridCell), pObject->GetRuntimeClass());
    EXPECT_EQ(nullptr, static_cast<CExtGridCell*>(pObject)->DataProviderGet());
    EXPECT_EQ(0x40000000u, static_cast<CExtGridCell*>(pObject)->GetStyle());
}

// Damaged object records end in the archive's exception of their kind.
TEST(GridCellRegistry, DamagedObjectRecordsAreRefused)
{
    // The body is stored without a class record, so the same bytes can follow any class name and
    // version.
    CExtGridCellEx cell;
    const CellBytes body = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
    struct Case
    {
        const char* what;
        CellBytes bytes;
        int nCause;
    };
    CellBytes cut = CellRegistryObjectForm("CExtGridCellEx", 1, body);
    cut.resize(cut.size() - 3);
    // MFC hands a differing version of a versionable class on to the object instead of refusing
    // it, so badSchema depends on the cell's own Serialize.
    const Case cases[] = {
        {"a later version", CellRegistryObjectForm("CExtGridCellEx", 2, body), CArchiveException::badSchema},
        {"a class that is no cell", CellRegistryObjectForm("CExtGridDataSortOrder", 1, body),
         CArchiveException::badClass},
        {"an unknown class", CellRegistryObjectForm("CExtGridCellNirgends", 1, body), CArchiveException::badClass},
        {"cut short", cut, CArchiveException::endOfFile},
        {"a font marker of 2", [&] {
             CellBytes b = CellRegistryObjectForm("CExtGridCellEx", 1, body);
             // Counted back from the end, so the length of the class name does not matter: size -
             // 132 is where the 132-byte body starts, and the marker lies 105 bytes into it. Here
             // that is 152 - 132 + 105 = 125. A change to the stored layout must be followed in
             // these sums.
             b[b.size() - 132 + 20 + 1 + 4 + 80] = 2;
             return b;
         }(),
         CArchiveException::badIndex},
        {"an italic value of 2", [&] {
             CellBytes b = CellRegistryObjectForm("CExtGridCellEx", 1, body);
             // Low byte first: 2 here and 0 in the next byte make the stored value exactly 2.
             b[b.size() - 132 + 20 + 1 + 4 + 80 + 3] = 2;
             b[b.size() - 132 + 20 + 1 + 4 + 80 + 4] = 0;
             return b;
         }(),
         CArchiveException::badIndex},
        {"a cursor-present byte of 7", [&] {
             CellBytes b = CellRegistryObjectForm("CExtGridCellEx", 1, body);
             b.back() = 7;
             return b;
         }(),
         CArchiveException::badIndex},
    };
    for (const Case& c : cases)
    {
        CObject* pObject = nullptr;
        EXPECT_EQ(c.nCause, CellsLoad(c.bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }))
            << c.what;
        // An EXPECT, so that the delete below still runs and frees a cell that was returned
        // against expectation.
        EXPECT_EQ(nullptr, pObject) << c.what;
        delete pObject;
    }
}
