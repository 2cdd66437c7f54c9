// Stored forms of the value and text cells, one table over every class of the family: the
// variant cell, the four string cells, the number base, number, currency, percentage and
// object-size cells, the three locale number cells, the fraction and scientific cells and the
// four up-down cells, and the latitude/longitude cell. Each filled cell stores exactly the bytes assembled here from its layout
// (the base record and the layers of CExtGridCellEx, or the base record alone for the
// provider-memory cell; then the value and each class's own members in order). The bytes read
// back as an object of the class, and into a cell on a memory provider, store the same bytes
// again, and so do their clones; a form cut short by one byte ends in an archive exception.
#include "GridCellsTestSupport.h"

#include <CExtGridCellCurrency.h>
#include <CExtGridCellFraction.h>
#include <CExtGridCellLL.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellNumberBase.h>
#include <CExtGridCellObjectSize.h>
#include <CExtGridCellPassword.h>
#include <CExtGridCellPercentage.h>
#include <CExtGridCellScientific.h>
#include <CExtGridCellString.h>
#include <CExtGridCellStringDM.h>
#include <CExtGridCellStringMasked.h>
#include <CExtGridCellSystemCurrency.h>
#include <CExtGridCellSystemNumber.h>
#include <CExtGridCellSystemNumberCurrencyBase.h>
#include <CExtGridCellUpDown.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridCellUpDownFontWeight.h>
#include <CExtGridCellUpDownRectPart.h>
#include <CExtGridCellVariant.h>
#include <ExtGridDataProviderMemory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const DWORD kStoredStyle = 0x40000000;
// The largest finite double and its negative, as IEEE bit patterns.
const ULONGLONG kStoredDblMax = 0x7FEFFFFFFFFFFFFFULL;
const ULONGLONG kStoredDblMin = 0xFFEFFFFFFFFFFFFFULL;

ULONGLONG StoredBits(double d)
{
    ULONGLONG n = 0;
    std::memcpy(&n, &d, 8);
    return n;
}

// The base record alone: style, extended style, icon and font indices, auxiliary word.
CellsBytesBuilder StoredBaseRecord(DWORD dwStyle, DWORD dwStyleEx)
{
    CellsBytesBuilder b;
    b.U32(dwStyle).U32(dwStyleEx).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0);
    return b;
}

// A VARIANT as stored: its type word, then the data by size; VT_EMPTY as an empty text (byte
// count 2, the terminator alone).
CellsBytesBuilder& StoredR8(CellsBytesBuilder& b, double d) { return b.U16(VT_R8).U64(StoredBits(d)); }
CellsBytesBuilder& StoredI4(CellsBytesBuilder& b, LONG n) { return b.U16(VT_I4).U32((DWORD)n); }
CellsBytesBuilder& StoredNoValue(CellsBytesBuilder& b) { return b.U16(VT_EMPTY).U32(2).U16(0); }

// The number cell's members: the two option bytes, digit count, leading zero, negative order,
// then grouping, decimal separator and thousand separator.
CellsBytesBuilder& StoredNumberMembers(CellsBytesBuilder& b, BYTE nFixed, BYTE nValueDecimals, LONG nDigits,
                                       LONG nLeadingZero, LONG nNegative, const char* szGrouping,
                                       const char* szDecimal, const char* szThousand)
{
    return b.U8(nFixed).U8(nValueDecimals).U32((DWORD)nDigits).U32((DWORD)nLeadingZero).U32((DWORD)nNegative)
        .Str(szGrouping).Str(szDecimal).Str(szThousand);
}

CellsBytesBuilder& StoredDefaultNumberMembers(CellsBytesBuilder& b, BYTE nFixed)
{
    return StoredNumberMembers(b, nFixed, 0, -1, -1, -1, "", "", "");
}

// The locale number cells' members: value, minimum, maximum, both digit counts, the six editor
// colours and the negative-values flag.
CellsBytesBuilder& StoredSystemMembers(CellsBytesBuilder& b, double dValue, ULONGLONG nMinBits, ULONGLONG nMaxBits,
                                       LONG nMaxInteger, LONG nFraction, const COLORREF (&clrs)[6], DWORD dwFlag)
{
    b.U64(StoredBits(dValue)).U64(nMinBits).U64(nMaxBits).U32((DWORD)nMaxInteger).U32((DWORD)nFraction);
    for (COLORREF clr : clrs)
        b.U32(clr);
    return b.U32(dwFlag);
}

// The masked cell's three default rules: "#", "@", "$", each with colour -1.
CellsBytesBuilder& StoredDefaultRules(CellsBytesBuilder& b, DWORD nCount)
{
    return b.U32(nCount).U32('#').U32(0xFFFFFFFF).U32('@').U32(0xFFFFFFFF).U32('$').U32(0xFFFFFFFF);
}

void StoredSetR8(CExtGridCellVariant& cell, double d)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    cell.AssignVariant(&v);
}

// The swatch of a colour-part cell: 8 by 8 pixels at 96 DPI, scaled with the screen's resolution.
CSize StoredSwatchSize()
{
    HDC hScreen = ::GetDC(nullptr);
    const CSize size(::MulDiv(8, ::GetDeviceCaps(hScreen, LOGPIXELSX), 96),
                     ::MulDiv(8, ::GetDeviceCaps(hScreen, LOGPIXELSY), 96));
    ::ReleaseDC(nullptr, hScreen);
    return size;
}

// A memory provider whose text memory is counted.
struct StoredProvider
{
    CCellsCountingMalloc textAlloc;
    CCellsCountingMalloc cellAlloc;
    CCellsCountingMalloc vectorAlloc;
    CExtGridDataProviderMemory provider{&textAlloc, &cellAlloc, &vectorAlloc, 1};
};

struct StoredRow
{
    const char* szWhat;
    // Makes the filled cell on the provider.
    std::function<CExtGridCell*(CExtGridDataProvider*)> fnMake;
    CellBytes expected;
    // What the cell read from them stores (empty: the same bytes).
    CellBytes expectedRead;
};

std::unique_ptr<CExtGridCell> StoredReadObject(const char* szClass, const CellBytes& body, int* pnCause)
{
    CObject* pObject = nullptr;
    *pnCause = CellsLoad(CellsObjectForm(szClass, body),
                         [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); });
    return std::unique_ptr<CExtGridCell>(static_cast<CExtGridCell*>(pObject));
}

CellBytes StoredBytesOf(CExtGridCell& cell)
{
    return CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
}
} // namespace

TEST(GridCellStoredForms, OneTableOverEveryValueAndTextClass)
{
    StoredProvider fx;
    const CSize swatch = StoredSwatchSize();
    std::vector<StoredRow> rows;

    // ---- The variant cell: the layers, then the VARIANT.
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80);
        rows.push_back({"variant, new", [](CExtGridDataProvider* p) { return new CExtGridCellVariant(p); },
                        StoredNoValue(b).b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        rows.push_back({"variant, VT_R8 2.5",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            StoredSetR8(*c, 2.5);
                            return c;
                        },
                        StoredR8(b, 2.5).b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        b.U16(VT_BSTR).U32(6).U16('a').U16('b').U16(0);
        rows.push_back({"variant, text ab",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            c->AssignString("ab");
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        b.U16(VT_I8).U64(0xFFFFFFFFFFFFFFFBULL);
        rows.push_back({"variant, VT_I8 -5",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            c->AssignInt64(-5);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        b.U16(VT_BOOL).U16(0xFFFF);
        rows.push_back({"variant, VT_BOOL true",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            c->AssignBool(true);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredI4(b, -7);
        rows.push_back({"variant, VT_I4 -7",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            c->AssignInt32(-7);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        b.U16(VT_UI1).U8(200);
        rows.push_back({"variant, VT_UI1 200",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellVariant(p);
                            c->AssignInt32(200, VT_UI1);
                            return c;
                        },
                        b.b, {}});
    }

    // ---- The string cells: the layers and the text; the provider-memory cell has the base
    // record alone before its text.
    rows.push_back({"string",
                    [](CExtGridDataProvider* p) {
                        auto* c = new CExtGridCellString(p);
                        c->TextSet("Wert");
                        return c;
                    },
                    CellsExLayersForm(kStoredStyle, 0).Str("Wert").b, {}});
    rows.push_back({"password",
                    [](CExtGridDataProvider* p) {
                        auto* c = new CExtGridCellPassword(p);
                        c->TextSet("geheim");
                        return c;
                    },
                    CellsExLayersForm(kStoredStyle, 0).Str("geheim").b, {}});
    rows.push_back({"provider memory, a text",
                    [](CExtGridDataProvider* p) {
                        auto* c = new CExtGridCellStringDM(p);
                        c->TextSet("Kopf");
                        return c;
                    },
                    StoredBaseRecord(kStoredStyle, 0).Str("Kopf").b, {}});
    rows.push_back({"provider memory, an empty text",
                    [](CExtGridDataProvider* p) {
                        auto* c = new CExtGridCellStringDM(p);
                        c->TextSet("");
                        return c;
                    },
                    StoredBaseRecord(kStoredStyle, 0).Str("").b, {}});
    // Stored with the empty bit (and so with no text); read, it is no longer empty.
    rows.push_back({"provider memory, stored empty",
                    [](CExtGridDataProvider* p) {
                        auto* c = new CExtGridCellStringDM(p);
                        c->TextSet("weg");
                        c->ModifyStyleEx(0x80, 0);
                        return c;
                    },
                    StoredBaseRecord(kStoredStyle, 0x80).Str("").b, StoredBaseRecord(kStoredStyle, 0).Str("").b});
    {
        // Option word 5: bit 0 from option bit 2 (set), bit 1 from option bit 0 (clear), bit 2
        // from option bit 1 (set); the prompt "_" (0x5F); the mask; the rules, each its
        // character sign-extended and its colour.
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0).Str("12");
        b.U32(5).U32(0x5F).Str("##-@@");
        StoredDefaultRules(b, 5).U32('A').U32(0x030201).U32(0xFFFFFFE4).U32(0xFFFFFFFF);
        rows.push_back({"masked, default options and two more rules",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellStringMasked(p);
                            c->TextSet("12");
                            c->SetMask("##-@@");
                            c->GetRules().Add(CExtEditWithBehavior::CBehaviorMasked::CharRule(
                                'A', [](TCHAR ch) { return ch >= 'A' && ch <= 'Z'; }, nullptr, RGB(1, 2, 3)));
                            c->GetRules().Add(CExtEditWithBehavior::CBehaviorMasked::CharRule(
                                (TCHAR)0xE4, [](TCHAR ch) { return ch == (TCHAR)0xE4; }));
                            return c;
                        },
                        b.b, {}});
    }
    {
        // Option word 2: option bit 0 alone; a prompt above 127 sign-extended.
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80).Str("");
        b.U32(2).U32(0xFFFFFFA4).Str("");
        StoredDefaultRules(b, 3);
        rows.push_back({"masked, option bit 0 alone",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellStringMasked(p);
                            c->SetFlagBit0(true);
                            c->SetFlagBit1(false);
                            c->SetFlagBit2(false);
                            c->SetPromptChar((TCHAR)0xA4);
                            return c;
                        },
                        b.b, {}});
    }

    // ---- The number cells: the variant cell's data, then their settings.
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        rows.push_back({"number base (no data of its own)",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellNumberBase(p);
                            StoredSetR8(*c, 2.5);
                            return c;
                        },
                        StoredR8(b, 2.5).b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 1.5);
        StoredDefaultNumberMembers(b, 1);
        rows.push_back({"number, its defaults",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellNumber(p);
                            StoredSetR8(*c, 1.5);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, -3.25);
        StoredNumberMembers(b, 0, 1, 3, 0, 4, "3;2;0", ",", "'");
        rows.push_back({"number, every setting",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellNumber(p);
                            StoredSetR8(*c, -3.25);
                            c->OptionsSet(CExtGridCellNumber::OPTION_VALUE_DECIMALS);
                            c->DigitCountSet(3);
                            c->LeadingZeroSet(0);
                            c->NegativeOrderSet(4);
                            c->GroupingSet("3;2;0");
                            c->DecimalSeparatorSet(",");
                            c->ThousandSeparatorSet("'");
                            return c;
                        },
                        b.b, {}});
    }
    {
        // First byte: bit 0 fixed decimals, bit 1 plain-number editing; second byte: bit 0 the
        // value's own decimals.
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 12.0);
        b.U8(1).U8(1).U32(4).U32(1).U32(8).U32(3);
        b.Str("3;0").Str(".").Str(",").Str("EUR");
        rows.push_back({"currency, every setting, formatted editing",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellCurrency(p);
                            StoredSetR8(*c, 12.0);
                            c->OptionsSet(CExtGridCellCurrency::OPTION_FIXED_DECIMALS |
                                          CExtGridCellCurrency::OPTION_VALUE_DECIMALS);
                            c->PlainNumberEditSet(false);
                            c->DigitCountSet(4);
                            c->LeadingZeroSet(1);
                            c->NegativeOrderSet(8);
                            c->PositiveOrderSet(3);
                            c->GroupingSet("3;0");
                            c->DecimalSeparatorSet(".");
                            c->ThousandSeparatorSet(",");
                            c->CurrencySymbolSet("EUR");
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80);
        StoredNoValue(b);
        b.U8(3).U8(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
        b.Str("").Str("").Str("").Str("");
        rows.push_back({"currency, new", [](CExtGridDataProvider* p) { return new CExtGridCellCurrency(p); }, b.b,
                        {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 0.5);
        StoredNumberMembers(b, 1, 0, 1, -1, -1, "", "", "").U32(3);
        rows.push_back({"percentage, sign position 3",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellPercentage(p);
                            StoredSetR8(*c, 0.5);
                            c->DigitCountSet(1);
                            c->SignPositionSet(3);
                            return c;
                        },
                        b.b, {}});
    }
    {
        // The object-size cell's constructor clears the fixed decimals.
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 1536.0);
        StoredNumberMembers(b, 0, 0, -1, -1, -1, "", "", ".").U32(2);
        rows.push_back({"object size in KB",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellObjectSize(p);
                            StoredSetR8(*c, 1536.0);
                            c->ThousandSeparatorSet(".");
                            c->UnitSet(2);
                            return c;
                        },
                        b.b, {}});
    }

    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80);
        StoredNoValue(b);
        StoredDefaultNumberMembers(b, 0).U32(0);
        rows.push_back({"object size, new", [](CExtGridDataProvider* p) { return new CExtGridCellObjectSize(p); },
                        b.b, {}});
    }

    // ---- The locale number cells: the layers, then value, limits, digits, colours, flag.
    {
        const COLORREF clrs[6] = {RGB(1, 2, 3),    RGB(4, 5, 6),    RGB(7, 8, 9),
                                  RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)};
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredSystemMembers(b, 42.5, StoredBits(-10.0), StoredBits(100.0), 4, 3, clrs, 0);
        rows.push_back({"system number, negative values forbidden",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellSystemNumber(p);
                            c->RangeSet(-10.0, 100.0);
                            c->DoubleSet(42.5);
                            c->MaxIntegerDigitsSet(-4);
                            c->FractionDigitsSet(3);
                            c->IntegerPartColorSet(RGB(1, 2, 3));
                            c->FractionPartColorSet(RGB(4, 5, 6));
                            c->GroupSeparatorColorSet(RGB(7, 8, 9));
                            c->DecimalSeparatorColorSet(RGB(10, 11, 12));
                            c->NegativeSignColorSet(RGB(13, 14, 15));
                            c->BracketsColorSet(RGB(16, 17, 18));
                            return c;
                        },
                        b.b, {}});
    }
    {
        const COLORREF clrs[6] = {COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                  COLORREF(-1), COLORREF(-1), RGB(200, 100, 50)};
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredSystemMembers(b, -1234.5, kStoredDblMin, kStoredDblMax, 9, 4, clrs, 1);
        rows.push_back({"system currency, the widest range",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellSystemCurrency(p);
                            c->DoubleSet(-1234.5);
                            c->FractionDigitsSet(4);
                            c->BracketsColorSet(RGB(200, 100, 50));
                            return c;
                        },
                        b.b, {}});
    }
    {
        const COLORREF clrs[6] = {COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                  RGB(9, 9, 9), COLORREF(-1), COLORREF(-1)};
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredSystemMembers(b, 7.25, StoredBits(0.0), StoredBits(1e6), 12, 0, clrs, 0);
        rows.push_back({"system number base",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellSystemNumberCurrencyBase(p);
                            c->RangeSet(0.0, 1e6);
                            c->DoubleSet(7.25);
                            c->MaxIntegerDigitsSet(12);
                            c->FractionDigitsSet(0);
                            c->DecimalSeparatorColorSet(RGB(9, 9, 9));
                            c->NegativeValuesAllowSet(false);
                            return c;
                        },
                        b.b, {}});
    }
    {
        // A new one: the value 0 with the empty bit, the widest range, 9 and 2 digits.
        const COLORREF clrs[6] = {COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                  COLORREF(-1), COLORREF(-1), COLORREF(-1)};
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80);
        StoredSystemMembers(b, 0.0, kStoredDblMin, kStoredDblMax, 9, 2, clrs, 1);
        rows.push_back({"system number, new", [](CExtGridDataProvider* p) { return new CExtGridCellSystemNumber(p); },
                        b.b, {}});
    }

    // ---- Fraction and scientific cells: the variant cell's data, then their setting.
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 2.75).U32(9);
        rows.push_back({"fraction in tenths",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellFraction(p);
                            StoredSetR8(*c, 2.75);
                            c->FractionModeSet(9);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0);
        StoredR8(b, 12345.678).U32(5);
        rows.push_back({"scientific with five decimals",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellScientific(p);
                            StoredSetR8(*c, 12345.678);
                            c->DecimalsSet(5);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle, 0x80);
        StoredNoValue(b).U32(0xFFFFFFFF);
        rows.push_back({"scientific, new", [](CExtGridDataProvider* p) { return new CExtGridCellScientific(p); },
                        b.b, {}});
    }

    // ---- The up-down cells: the number cell's data (spin buttons 0x400000 and right alignment 2
    // in the style, drop-down button 0x2000000 for colour part and weight), then their own.
    {
        CellsBytesBuilder b = CellsExLayersForm(0x40400002, 0);
        StoredI4(b, 7);
        StoredNumberMembers(b, 1, 0, 0, -1, -1, "", "", "");
        rows.push_back({"up-down, no decimals",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellUpDown(p);
                            c->AssignInt32(7);
                            c->DigitCountSet(0);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(0x40400002, 0x80);
        StoredNoValue(b);
        StoredDefaultNumberMembers(b, 1);
        rows.push_back({"up-down, new", [](CExtGridDataProvider* p) { return new CExtGridCellUpDown(p); }, b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(0x42400002, 0);
        StoredI4(b, 200);
        StoredDefaultNumberMembers(b, 1).U32((DWORD)swatch.cx).U32((DWORD)swatch.cy).U8(2);
        rows.push_back({"colour part, green 200",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellUpDownColorPart(p);
                            c->PartSet(2);
                            c->AssignInt32(200);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(0x42400002, 0);
        StoredI4(b, 700);
        StoredDefaultNumberMembers(b, 1);
        rows.push_back({"font weight 700",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellUpDownFontWeight(p);
                            c->AssignInt32(700);
                            return c;
                        },
                        b.b, {}});
    }
    {
        CellsBytesBuilder b = CellsExLayersForm(0x40400002, 0);
        StoredI4(b, -4);
        StoredDefaultNumberMembers(b, 1).U8(3);
        rows.push_back({"rectangle part, right side -4",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellUpDownRectPart(p);
                            c->PartSet(3);
                            c->AssignInt32(-4);
                            return c;
                        },
                        b.b, {}});
    }

    // ---- The latitude/longitude cell: the layers (its drop-down button is style bit 0x2000000),
    // then its position settings: version word 0, mode, the north, south, east and west letters,
    // separator and decimal character (each in 32 bits, sign-extended), fraction digits, the text
    // between the coordinates, the notification value in 64 bits (sign-extended), the reference
    // time (status 0 = valid, then the date), the option word and the six angles in seconds of
    // arc (longitude, its minimum and maximum, latitude, its minimum and maximum). Option word:
    // opacities 0x80 and 0x21 in the low 16 bits; first option byte 0x49 (bits 0, 3, 6) gives
    // bits 16, 28 and 21; second option byte 0x82 (bits 1, 7) gives bits 22 and 31.
    {
        CellsBytesBuilder b = CellsExLayersForm(kStoredStyle | 0x2000000, 0);
        b.U32(0).U32(1).U32('N').U32('S').U32('O').U32('W').U32(0xFFFFFFB0).U32(',').U32(2).Str(" / ");
        b.U64(0xFFFFFFFFFFFFFFFEULL).U32(0).U64(StoredBits(45000.5)).U32(0x90612180);
        b.U64(StoredBits(-45000.0)).U64(StoredBits(-54000.0)).U64(StoredBits(36000.0));
        b.U64(StoredBits(173700.0)).U64(StoredBits(-324000.0)).U64(StoredBits(324000.0));
        rows.push_back({"latitude/longitude, mode 1 with its own characters",
                        [](CExtGridDataProvider* p) {
                            auto* c = new CExtGridCellLL(p);
                            c->SetMode(1);
                            c->m_chEast = 'O';
                            c->m_chSeparator = (CHAR)0xB0;
                            c->m_chDecimal = ',';
                            c->m_nFractionDigits = 2;
                            c->m_strSeparator = " / ";
                            c->m_nNotificationValue = -2;
                            c->m_dtReference = COleDateTime(45000.5);
                            c->m_nOptions1 = 0x49;
                            c->m_nOptions2 = 0x82;
                            c->m_nZoneOpacityHighlighted = 0x80;
                            c->m_nZoneOpacityOther = 0x21;
                            c->SetLongitudeRange(-54000.0, 36000.0);
                            c->SetLongitude(-45000.0, false);
                            c->SetLatitude(173700.0, false);
                            return c;
                        },
                        b.b, {}});
    }

    std::set<std::string> classes;
    for (const StoredRow& r : rows)
    {
        SCOPED_TRACE(r.szWhat);
        const CellBytes& expectedRead = r.expectedRead.empty() ? r.expected : r.expectedRead;
        std::unique_ptr<CExtGridCell> pCell(r.fnMake(&fx.provider));
        const char* szClass = pCell->GetRuntimeClass()->m_lpszClassName;
        classes.insert(szClass);
        EXPECT_EQ(r.expected, StoredBytesOf(*pCell)) << "stored";

        // Read as an object (made by its class, without a provider).
        int nCause = 0;
        std::unique_ptr<CExtGridCell> pRead = StoredReadObject(szClass, r.expected, &nCause);
        EXPECT_EQ(-1, nCause);
        ASSERT_NE(nullptr, pRead);
        EXPECT_EQ(pCell->GetRuntimeClass(), pRead->GetRuntimeClass());
        EXPECT_EQ(expectedRead, StoredBytesOf(*pRead)) << "read as an object and stored again";
        std::unique_ptr<CExtGridCell> pClone(pRead->Clone());
        ASSERT_NE(nullptr, pClone);
        EXPECT_EQ(expectedRead, StoredBytesOf(*pClone)) << "its heap clone";
        CCellsCountingMalloc alloc;
        CExtGridCell* pOnAlloc = pRead->Clone(&alloc);
        ASSERT_NE(nullptr, pOnAlloc);
        EXPECT_EQ(expectedRead, StoredBytesOf(*pOnAlloc)) << "its clone on an allocator";
        CExtGridCell::DestroyAndFree(pOnAlloc, &alloc);
        EXPECT_EQ(0, alloc.m_nLive);

        // Read into a new cell of the class on the provider.
        std::unique_ptr<CObject> pFreshObject(pCell->GetRuntimeClass()->CreateObject());
        ASSERT_NE(nullptr, pFreshObject);
        auto* pFresh = static_cast<CExtGridCell*>(pFreshObject.get());
        pFresh->DataProviderSet(&fx.provider);
        EXPECT_EQ(-1, CellsLoad(r.expected, [&](CArchive& ar) { pFresh->Serialize(ar); }));
        EXPECT_EQ(expectedRead, StoredBytesOf(*pFresh)) << "read on the provider and stored again";

        // A provider-memory cell read is never empty, and its text lives in its provider's memory.
        if (pCell->IsKindOf(RUNTIME_CLASS(CExtGridCellStringDM)))
        {
            EXPECT_FALSE(pRead->IsEmpty()) << "read as an object";
            EXPECT_FALSE(pFresh->IsEmpty()) << "read on the provider";
            const LPCSTR pBuffer = pFresh->TextBufferGet();
            ASSERT_NE(nullptr, pBuffer);
            EXPECT_EQ(1, fx.textAlloc.DidAlloc(const_cast<LPSTR>(pBuffer)));
        }

        // Cut short by one byte, the form ends in an archive exception.
        CellBytes cut = r.expected;
        cut.pop_back();
        std::unique_ptr<CObject> pCutObject(pCell->GetRuntimeClass()->CreateObject());
        ASSERT_NE(nullptr, pCutObject);
        EXPECT_NE(-1, CellsLoad(cut, [&](CArchive& ar) { static_cast<CExtGridCell*>(pCutObject.get())->Serialize(ar); }))
            << "cut by one byte";
    }
    // Every class of the family has a row.
    const std::set<std::string> family = {
        "CExtGridCellVariant",         "CExtGridCellString",
        "CExtGridCellStringDM",        "CExtGridCellPassword",
        "CExtGridCellStringMasked",    "CExtGridCellNumberBase",
        "CExtGridCellNumber",          "CExtGridCellCurrency",
        "CExtGridCellPercentage",      "CExtGridCellObjectSize",
        "CExtGridCellSystemNumberCurrencyBase", "CExtGridCellSystemNumber",
        "CExtGridCellSystemCurrency",  "CExtGridCellFraction",
        "CExtGridCellScientific",      "CExtGridCellUpDown",
        "CExtGridCellUpDownColorPart", "CExtGridCellUpDownFontWeight",
        "CExtGridCellUpDownRectPart",  "CExtGridCellLL",
    };
    EXPECT_EQ(20u, family.size());
    EXPECT_EQ(family, classes);
}

// A colour part whose form ends inside its eight bytes of swatch size ends in end of file, and so
// does one without its part byte.
TEST(GridCellStoredForms, ColourPartCutInsideItsSwatchSize)
{
    const CSize swatch = StoredSwatchSize();
    CellsBytesBuilder b = CellsExLayersForm(0x42400002, 0);
    StoredI4(b, 200);
    StoredDefaultNumberMembers(b, 1);
    const size_t nBeforeSize = b.b.size();
    b.U32((DWORD)swatch.cx).U32((DWORD)swatch.cy).U8(2);
    for (size_t nKept = 0; nKept <= 8; ++nKept)
    {
        const CellBytes cut(b.b.begin(), b.b.begin() + (long)(nBeforeSize + nKept));
        CExtGridCellUpDownColorPart read;
        EXPECT_EQ(CArchiveException::endOfFile, CellsLoad(cut, [&](CArchive& ar) { read.Serialize(ar); }))
            << nKept << " of the eight bytes kept";
    }
}
