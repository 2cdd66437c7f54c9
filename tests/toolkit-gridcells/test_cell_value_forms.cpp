// Stored forms of the value cells: each filled cell stores exactly the bytes assembled here from
// the layout (the layers of CExtGridCellEx, the value's type word and data, then each class's
// own members in order), reads back from them as an object of its class and stores them again.
// Damaged forms end in the archive's exceptions.
#include "GridCellsTestSupport.h"

#include <CExtGridCellCurrency.h>
#include <CExtGridCellFraction.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellNumberBase.h>
#include <CExtGridCellScientific.h>
#include <CExtGridCellObjectSize.h>
#include <CExtGridCellPercentage.h>
#include <CExtGridCellPassword.h>
#include <CExtGridCellString.h>
#include <CExtGridCellStringDM.h>
#include <CExtGridCellStringMasked.h>
#include <CExtGridCellVariant.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
ULONGLONG FormsBits(double d)
{
    ULONGLONG n = 0;
    std::memcpy(&n, &d, 8);
    return n;
}

// A VARIANT in its stored form: VT_R8 (type word 5, eight bytes).
CellsBytesBuilder& FormsR8(CellsBytesBuilder& b, double d) { return b.U16(5).U64(FormsBits(d)); }

// VT_EMPTY is stored as its text: type word 0, a byte count 2 and the terminator alone.
CellsBytesBuilder& FormsNoValue(CellsBytesBuilder& b) { return b.U16(0).U32(2).U16(0); }

// The number cell's members: two option bytes, three 32-bit settings, three strings.
CellsBytesBuilder& FormsNumberMembers(CellsBytesBuilder& b, BYTE nFixed, BYTE nValueDecimals, LONG nDigits,
                                      LONG nLeadingZero, LONG nNegative, const char* szGrouping,
                                      const char* szDecimal, const char* szThousand)
{
    return b.U8(nFixed).U8(nValueDecimals).U32((DWORD)nDigits).U32((DWORD)nLeadingZero).U32((DWORD)nNegative)
        .Str(szGrouping).Str(szDecimal).Str(szThousand);
}

void FormsSetR8(CExtGridCellVariant& cell, double d)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    cell.AssignVariant(&v);
}

struct FormsCase
{
    const char* szWhat;
    std::function<CExtGridCell*()> fnMake;
    CellBytes expected;
};

void FormsCheck(const FormsCase& c)
{
    std::unique_ptr<CExtGridCell> pCell(c.fnMake());
    EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { pCell->Serialize(ar); })) << c.szWhat;
    CObject* pObject = nullptr;
    const int nCause = CellsLoad(CellsObjectForm(pCell->GetRuntimeClass()->m_lpszClassName, c.expected),
                                 [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); });
    std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
    EXPECT_EQ(-1, nCause) << c.szWhat;
    ASSERT_NE(nullptr, pRead) << c.szWhat;
    EXPECT_EQ(pCell->GetRuntimeClass(), pRead->GetRuntimeClass()) << c.szWhat;
    EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); })) << c.szWhat;
}
} // namespace

TEST(GridCellValueForms, VariantAndNumberCells)
{
    const DWORD kStyle = 0x40000000;
    std::vector<FormsCase> cases;
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0x80);
        cases.push_back({"a new variant cell", [] { return new CExtGridCellVariant; }, FormsNoValue(b).b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        cases.push_back({"a variant cell holding 2.5", [] {
                             auto* p = new CExtGridCellVariant;
                             FormsSetR8(*p, 2.5);
                             return p;
                         },
                         FormsR8(b, 2.5).b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        b.U16(8).U32(6).U16('a').U16('b').U16(0);
        cases.push_back({"a variant cell holding the text ab", [] {
                             auto* p = new CExtGridCellVariant;
                             p->AssignString("ab");
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        b.U16(3).U32(0xFFFFFFF9);
        cases.push_back({"a variant cell holding VT_I4 -7", [] {
                             auto* p = new CExtGridCellVariant;
                             p->AssignInt32(-7);
                             return p;
                         },
                         b.b});
    }
    {
        // The number base adds nothing to the variant cell's data.
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        cases.push_back({"a number base cell holding 2.5", [] {
                             auto* p = new CExtGridCellNumberBase;
                             FormsSetR8(*p, 2.5);
                             return p;
                         },
                         FormsR8(b, 2.5).b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, 1.5);
        FormsNumberMembers(b, 1, 0, -1, -1, -1, "", "", "");
        cases.push_back({"a number cell with its defaults", [] {
                             auto* p = new CExtGridCellNumber;
                             FormsSetR8(*p, 1.5);
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, -3.25);
        FormsNumberMembers(b, 0, 1, 3, 0, 4, "3;2;0", ",", "'");
        cases.push_back({"a number cell with every setting", [] {
                             auto* p = new CExtGridCellNumber;
                             FormsSetR8(*p, -3.25);
                             p->OptionsSet(CExtGridCellNumber::OPTION_VALUE_DECIMALS);
                             p->DigitCountSet(3);
                             p->LeadingZeroSet(0);
                             p->NegativeOrderSet(4);
                             p->GroupingSet("3;2;0");
                             p->DecimalSeparatorSet(",");
                             p->ThousandSeparatorSet("'");
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, 0.5);
        FormsNumberMembers(b, 1, 0, -1, -1, -1, "", "", "").U32(3);
        cases.push_back({"a percentage with sign position 3", [] {
                             auto* p = new CExtGridCellPercentage;
                             FormsSetR8(*p, 0.5);
                             p->SignPositionSet(3);
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0x80);
        FormsNoValue(b);
        FormsNumberMembers(b, 0, 0, -1, -1, -1, "", "", "").U32(0);
        cases.push_back({"a new object-size cell (decimals not fixed)", [] { return new CExtGridCellObjectSize; },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, 1536.0);
        FormsNumberMembers(b, 0, 0, -1, -1, -1, "", "", "").U32(2);
        cases.push_back({"an object-size cell in KB", [] {
                             auto* p = new CExtGridCellObjectSize;
                             FormsSetR8(*p, 1536.0);
                             p->UnitSet(2);
                             return p;
                         },
                         b.b});
    }
    {
        // Option byte: bit 0 fixed decimals, bit 1 plain-number editing.
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0x80);
        FormsNoValue(b);
        b.U8(3).U8(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
        b.Str("").Str("").Str("").Str("");
        cases.push_back({"a new currency cell", [] { return new CExtGridCellCurrency; }, b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, 12.0);
        b.U8(0).U8(1).U32(4).U32(1).U32(8).U32(3);
        b.Str("3;0").Str(".").Str(",").Str("EUR");
        cases.push_back({"a currency cell with every setting, formatted editing", [] {
                             auto* p = new CExtGridCellCurrency;
                             FormsSetR8(*p, 12.0);
                             p->OptionsSet(CExtGridCellCurrency::OPTION_VALUE_DECIMALS);
                             p->PlainNumberEditSet(false);
                             p->DigitCountSet(4);
                             p->LeadingZeroSet(1);
                             p->NegativeOrderSet(8);
                             p->PositiveOrderSet(3);
                             p->GroupingSet("3;0");
                             p->DecimalSeparatorSet(".");
                             p->ThousandSeparatorSet(",");
                             p->CurrencySymbolSet("EUR");
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0);
        FormsR8(b, 2.75).U32(9);
        cases.push_back({"a fraction cell in tenths", [] {
                             auto* p = new CExtGridCellFraction;
                             FormsSetR8(*p, 2.75);
                             p->FractionModeSet(9);
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0x80);
        FormsNoValue(b).U32(0xFFFFFFFF);
        cases.push_back({"a new scientific cell", [] { return new CExtGridCellScientific; }, b.b});
    }
    for (const FormsCase& c : cases)
        FormsCheck(c);
}

// A value that cannot be read raises the archive's exception and leaves nothing behind: no
// value and the empty state.
TEST(GridCellValueForms, UnreadableValues)
{
    struct Case
    {
        const char* szWhat;
        CellBytes valueBytes;
        int nCause;
    };
    const Case cases[] = {
        {"a type no cell keeps (VT_FILETIME) with its data", CellsBytesBuilder().U16(64).U64(1).b,
         CArchiveException::badIndex},
        {"VT_R8 cut inside its data", CellsBytesBuilder().U16(5).Hex({0, 0, 0}).b, CArchiveException::endOfFile},
        {"a text count beyond the form", CellsBytesBuilder().U16(8).U32(40).U16(0x61).b, CArchiveException::badIndex},
        {"an odd text count", CellsBytesBuilder().U16(8).U32(3).Hex({1, 2, 3}).b, CArchiveException::badIndex},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        FormsSetR8(cell, 4.0);
        const CellBytes bytes = CellsExLayersForm(0x40000000, 0).Raw(c.valueBytes).b;
        EXPECT_EQ(c.nCause, CellsLoad(bytes, [&](CArchive& ar) { cell.Serialize(ar); })) << c.szWhat;
        EXPECT_EQ(VT_EMPTY, cell.vt) << c.szWhat;
        EXPECT_TRUE(cell.IsEmpty()) << c.szWhat;
    }
}

TEST(GridCellValueForms, StringCells)
{
    const DWORD kStyle = 0x40000000;
    std::vector<FormsCase> cases;
    cases.push_back({"a string cell", [] {
                         auto* p = new CExtGridCellString;
                         p->TextSet("Wert");
                         return p;
                     },
                     CellsExLayersForm(kStyle, 0).Str("Wert").b});
    cases.push_back({"a password cell", [] {
                         auto* p = new CExtGridCellPassword;
                         p->TextSet("geheim");
                         return p;
                     },
                     CellsExLayersForm(kStyle, 0).Str("geheim").b});
    // The base record alone (no layers), then the text.
    cases.push_back({"a provider-memory string cell", [] {
                         auto* p = new CExtGridCellStringDM;
                         p->TextSet("Kopf");
                         return p;
                     },
                     CellsBytesBuilder().U32(kStyle).U32(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).Str("Kopf").b});
    {
        // Option word 5: bit 0 from option bit 2 (set), bit 1 from option bit 0 (clear), bit 2
        // from option bit 1 (set); the prompt "_" (0x5F); the mask; the three default rules
        // (mask character sign-extended, colour -1).
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0).Str("12");
        b.U32(5).U32(0x5F).Str("##-@@");
        b.U32(3).U32('#').U32(0xFFFFFFFF).U32('@').U32(0xFFFFFFFF).U32('$').U32(0xFFFFFFFF);
        cases.push_back({"a masked cell with the default options", [] {
                             auto* p = new CExtGridCellStringMasked;
                             p->TextSet("12");
                             p->SetMask("##-@@");
                             return p;
                         },
                         b.b});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStyle, 0x80).Str("");
        b.U32(2).U32(0xFFFFFFA4).Str("");
        b.U32(3).U32('#').U32(0xFFFFFFFF).U32('@').U32(0xFFFFFFFF).U32('$').U32(0xFFFFFFFF);
        cases.push_back({"a masked cell with option bit 0 alone and a prompt above 127", [] {
                             auto* p = new CExtGridCellStringMasked;
                             p->SetFlagBit0(true);
                             p->SetFlagBit1(false);
                             p->SetFlagBit2(false);
                             p->SetPromptChar((TCHAR)0xA4);
                             return p;
                         },
                         b.b});
    }
    for (const FormsCase& c : cases)
        FormsCheck(c);

    // A provider-memory cell stored while empty is no longer empty when read.
    CExtGridCellStringDM empty;
    empty.TextSet("weg");
    empty.ModifyStyleEx(0x80, 0);
    const CellBytes stored = CellsStore([&](CArchive& ar) { empty.Serialize(ar); });
    EXPECT_EQ(CellsBytesBuilder().U32(kStyle).U32(0x80).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).Str("").b, stored);
    CExtGridCellStringDM read;
    EXPECT_EQ(-1, CellsLoad(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_FALSE(read.IsEmpty());

    // A masked cell read back takes the options, prompt and mask it was stored with.
    CObject* pObject = nullptr;
    EXPECT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellStringMasked", cases[4].expected),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    std::unique_ptr<CExtGridCellStringMasked> pMasked(static_cast<CExtGridCellStringMasked*>(pObject));
    ASSERT_NE(nullptr, pMasked);
    EXPECT_TRUE(pMasked->GetFlagBit0());
    EXPECT_FALSE(pMasked->GetFlagBit1());
    EXPECT_FALSE(pMasked->GetFlagBit2());
    EXPECT_EQ((TCHAR)0xA4, pMasked->GetPromptChar());
}
