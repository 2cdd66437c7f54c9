// The variant cell's value operations: copying from cells of its own and of other classes, the
// VARIANT handed out, Reset, stepping and emptying through references, the blank-text rule of
// the in-place conversion, the drawing flags of plain output, the code of a refused text and the
// order of dates that are no number.
#include "GridCellsTestSupport.h"

#include <CExtGridCellString.h>
#include <CExtGridCellVariant.h>
#include <CExtGridWnd.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
std::string OpsText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

std::string OpsBstr(BSTR b)
{
    char sz[128] = {};
    if (b != nullptr)
        ::WideCharToMultiByte(CP_ACP, 0, b, -1, sz, sizeof sz, nullptr, nullptr);
    return sz;
}

// A text cell whose buffer differs from its text, to tell which one a copy takes.
class OpsBufferCell : public CExtGridCellString
{
public:
    LPCSTR TextBufferGet() const override { return m_szBuffer; }
    const char* m_szBuffer = nullptr;
};
} // namespace

// Copy: a variant cell's value (and its empty state); from another class the record starts anew
// and the text (the buffer when the cell has one) becomes a BSTR, an empty text no value.
TEST(GridCellVariantOperations, AssignTable)
{
    struct Case
    {
        const char* szWhat;
        std::function<CExtGridCell*()> fnSource;
        VARTYPE vt;
        const char* szValue; // the BSTR, or the value's text
        bool bEmpty;
        DWORD dwStyle;
    };
    const Case cases[] = {
        {"a variant cell's VT_I4",
         [] {
             auto* p = new CExtGridCellVariant;
             p->AssignInt32(7);
             p->ModifyStyle(0x2, 0);
             return p;
         },
         VT_I4, "7", false, 0x40000002},
        {"an empty variant cell keeping a value",
         [] {
             auto* p = new CExtGridCellVariant;
             p->AssignInt32(7);
             p->ModifyStyleEx(0x80, 0);
             return p;
         },
         VT_I4, "", true, 0x40000000},
        {"a string cell's text, its style not kept",
         [] {
             auto* p = new CExtGridCellString;
             p->TextSet("abc");
             p->ModifyStyle(0x2, 0);
             return p;
         },
         VT_BSTR, "abc", false, 0x40000000},
        {"a string cell without text",
         [] {
             auto* p = new CExtGridCellString;
             p->TextSet("");
             return p;
         },
         VT_EMPTY, "", true, 0x40000000},
        {"a cell with a buffer: the buffer",
         [] {
             auto* p = new OpsBufferCell;
             p->TextSet("text");
             p->m_szBuffer = "buffer";
             return p;
         },
         VT_BSTR, "buffer", false, 0x40000000},
    };
    telvtest::LangIdScope lang(0x007F);
    for (const Case& c : cases)
    {
        std::unique_ptr<CExtGridCell> pSource(c.fnSource());
        CExtGridCellVariant cell;
        cell.AssignString("before");
        cell.ModifyStyle(0x20000000, 0);
        cell.Assign(*pSource);
        EXPECT_EQ(c.vt, cell.vt) << c.szWhat;
        EXPECT_EQ(c.bEmpty, cell.IsEmpty()) << c.szWhat;
        EXPECT_EQ(c.dwStyle, cell.GetStyle()) << c.szWhat;
        if (c.vt == VT_BSTR)
        {
            EXPECT_EQ(c.szValue, OpsBstr(cell.bstrVal)) << c.szWhat;
        }
        else
        {
            EXPECT_EQ(c.szValue, OpsText(cell)) << c.szWhat;
        }
    }
}

// The VARIANT handed out: the output is cleared first; no value gives VT_EMPTY; a text is a copy
// of its own. Reset leaves no value and the record's defaults.
TEST(GridCellVariantOperations, VariantGetAndReset)
{
    CExtGridCellVariant none;
    VARIANT out;
    ::VariantInit(&out);
    out.vt = VT_BSTR;
    out.bstrVal = ::SysAllocString(L"old");
    none.VariantGet(&out);
    EXPECT_EQ(VT_EMPTY, out.vt);
    CExtGridCellVariant text;
    text.AssignString("abc");
    text.VariantGet(&out);
    ASSERT_EQ(VT_BSTR, out.vt);
    EXPECT_EQ("abc", OpsBstr(out.bstrVal));
    EXPECT_NE(text.bstrVal, out.bstrVal) << "a copy, not the cell's own text";
    ::VariantClear(&out);
    text.ModifyStyle(0x20000002, 0);
    text.ModifyStyleEx(0x8, 0);
    text.Reset();
    EXPECT_EQ(VT_EMPTY, text.vt);
    EXPECT_EQ(0x40000000u, text.GetStyle());
    EXPECT_EQ(0x80u, text.GetStyleEx());
}

// Stepping and emptying reach through references: the referenced value changes, the cell keeps
// the reference; a reference to a VARIANT steps the VARIANT.
TEST(GridCellVariantOperations, ReferencesStepAndEmptyThroughTheirPointer)
{
    CExtGridWnd wnd; // no window: no hook answers
    LONG nLong = 5;
    BYTE nByte = 255;
    VARIANT_BOOL bBool = VARIANT_TRUE;
    double dReal = 3.5;
    VARIANT inner;
    ::VariantInit(&inner);
    inner.vt = VT_I2;
    inner.iVal = 3;
    DECIMAL dec = {};
    dec.Lo32 = 15;
    dec.scale = 1;
    dec.sign = DECIMAL_NEG;
    struct Case
    {
        const char* szWhat;
        VARTYPE vt;
        void* pData;
        bool bUp, bEnabled;
        std::function<bool()> fnReferencedAfter;
    };
    const Case cases[] = {
        {"VT_I4 up", VT_I4 | VT_BYREF, &nLong, true, true, [&] { return nLong == 6; }},
        {"VT_UI1 255 stops", VT_UI1 | VT_BYREF, &nByte, true, false, [&] { return nByte == 255; }},
        {"VT_BOOL true toggles to 0", VT_BOOL | VT_BYREF, &bBool, false, true, [&] { return bBool == 0; }},
        {"VT_R8 down", VT_R8 | VT_BYREF, &dReal, false, true, [&] { return dReal == 2.5; }},
        {"a VARIANT's VT_I2 down", VT_VARIANT | VT_BYREF, &inner, false, true,
         [&] { return inner.vt == VT_I2 && inner.iVal == 2; }},
        {"a null VARIANT reference", VT_VARIANT | VT_BYREF, nullptr, true, false, [] { return true; }},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        VARIANT v;
        ::VariantInit(&v);
        v.vt = c.vt;
        v.byref = c.pData;
        ASSERT_TRUE(cell.AssignVariant(&v)) << c.szWhat;
        const bool bEnabled =
            c.bUp ? cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0) : cell.OnQueryEnabledDecrement(wnd, 0, 0, 0, 0);
        EXPECT_EQ(c.bEnabled, bEnabled) << c.szWhat;
        if (bEnabled)
        {
            EXPECT_TRUE(c.bUp ? cell.OnValueIncrement(wnd, 0, 0, 0, 0) : cell.OnValueDecrement(wnd, 0, 0, 0, 0))
                << c.szWhat;
        }
        EXPECT_TRUE(c.fnReferencedAfter()) << c.szWhat;
        EXPECT_EQ(c.vt, cell.vt) << c.szWhat << ": still the reference";
    }

    // Empty zeroes in place, through references too; DECIMAL loses mantissa, scale and sign.
    struct EmptyCase
    {
        const char* szWhat;
        std::function<void(CExtGridCellVariant&)> fnSet;
        VARTYPE vtAfter;
        std::function<bool(const CExtGridCellVariant&)> fnZero;
    };
    BSTR bstrReferenced = ::SysAllocString(L"kept");
    const EmptyCase emptyCases[] = {
        {"a DECIMAL -1.5",
         [&](CExtGridCellVariant& c) {
             VARIANT d;
             d.decVal = dec;
             d.vt = VT_DECIMAL;
             c.AssignVariant(&d);
         },
         VT_DECIMAL,
         [](const CExtGridCellVariant& c) {
             return c.decVal.Lo32 == 0 && c.decVal.Mid32 == 0 && c.decVal.Hi32 == 0 && c.decVal.scale == 0 &&
                    c.decVal.sign == 0;
         }},
        {"a referenced DECIMAL",
         [&](CExtGridCellVariant& c) {
             VARIANT d;
             ::VariantInit(&d);
             d.vt = VT_DECIMAL | VT_BYREF;
             d.pdecVal = &dec;
             c.AssignVariant(&d);
         },
         VT_DECIMAL | VT_BYREF,
         [&](const CExtGridCellVariant&) { return dec.Lo32 == 0 && dec.scale == 0 && dec.sign == 0; }},
        {"a referenced VT_R8",
         [&](CExtGridCellVariant& c) {
             dReal = 9.25;
             VARIANT d;
             ::VariantInit(&d);
             d.vt = VT_R8 | VT_BYREF;
             d.pdblVal = &dReal;
             c.AssignVariant(&d);
         },
         VT_R8 | VT_BYREF, [&](const CExtGridCellVariant&) { return dReal == 0.0; }},
        {"a referenced text: no value, the text left alone",
         [&](CExtGridCellVariant& c) {
             VARIANT d;
             ::VariantInit(&d);
             d.vt = VT_BSTR | VT_BYREF;
             d.pbstrVal = &bstrReferenced;
             c.AssignVariant(&d);
         },
         VT_EMPTY, [&](const CExtGridCellVariant&) { return OpsBstr(bstrReferenced) == "kept"; }},
    };
    for (const EmptyCase& c : emptyCases)
    {
        CExtGridCellVariant cell;
        c.fnSet(cell);
        cell.Empty();
        EXPECT_EQ(c.vtAfter, cell.vt) << c.szWhat;
        EXPECT_TRUE(cell.IsEmpty()) << c.szWhat;
        EXPECT_TRUE(c.fnZero(cell)) << c.szWhat;
    }
    ::SysFreeString(bstrReferenced);
}

// Converting the own value in place: blank text (also referenced) becomes zero for the numeric
// targets; other text and other targets convert as they are.
TEST(GridCellVariantOperations, AssignChangeTypeBlankText)
{
    telvtest::LangIdScope lang(0x007F);
    BSTR bstrBlank = ::SysAllocString(L" \t\r\n ");
    struct Case
    {
        const char* szWhat;
        std::function<void(CExtGridCellVariant&)> fnSet;
        VARTYPE vtTarget;
        bool bOk;
        const char* szAfter; // the value's text after a success
    };
    const Case cases[] = {
        {"blank to VT_R8", [](CExtGridCellVariant& c) { c.AssignString("  \t "); }, VT_R8, true, "0"},
        {"blank to VT_UI2", [](CExtGridCellVariant& c) { c.AssignString(" "); }, VT_UI2, true, "0"},
        {"blank to VT_CY", [](CExtGridCellVariant& c) { c.AssignString("\r\n"); }, VT_CY, true, "0"},
        {"referenced blank to VT_I4",
         [&](CExtGridCellVariant& c) {
             VARIANT v;
             ::VariantInit(&v);
             v.vt = VT_BSTR | VT_BYREF;
             v.pbstrVal = &bstrBlank;
             c.AssignVariant(&v);
         },
         VT_I4, true, "0"},
        {"text with blanks around to VT_I4", [](CExtGridCellVariant& c) { c.AssignString(" 12 "); }, VT_I4, true,
         "12"},
        {"blank to VT_DATE is no date", [](CExtGridCellVariant& c) { c.AssignString(" "); }, VT_DATE, false, nullptr},
        {"a word to VT_R8", [](CExtGridCellVariant& c) { c.AssignString("abc"); }, VT_R8, false, nullptr},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        c.fnSet(cell);
        EXPECT_EQ(c.bOk, cell.AssignChangeType(c.vtTarget, nullptr, true)) << c.szWhat;
        if (c.bOk)
        {
            EXPECT_EQ(c.vtTarget, cell.vt) << c.szWhat;
            EXPECT_EQ(c.szAfter, OpsText(cell)) << c.szWhat;
        }
        else
        {
            EXPECT_EQ(VT_ERROR, cell.vt) << c.szWhat;
        }
    }
    EXPECT_EQ(" \t\r\n ", OpsBstr(bstrBlank)) << "a referenced text is read, not changed";
    ::SysFreeString(bstrBlank);
    // A word typed into a number: the conversion's own code.
    CExtGridCellVariant real;
    real.AssignInt64(0, VT_R8);
    EXPECT_EQ(DISP_E_TYPEMISMATCH, real.CheckTextInput("abc"));
}

// Plain output (any bit of 0x1C00 in the paint flags) draws unclipped and without the end
// ellipsis; a reference to a VARIANT is placed by the type it points to.
TEST(GridCellVariantOperations, DrawTextFlagsOfPlainOutput)
{
    VARIANT inner;
    ::VariantInit(&inner);
    inner.vt = VT_I4;
    inner.lVal = 3;
    VARIANT ref;
    ::VariantInit(&ref);
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &inner;
    CExtGridCellVariant cell;
    cell.AssignVariant(&ref);
    cell.ModifyStyle(0x8, 0); // the end ellipsis
    struct Case
    {
        DWORD dwPaintFlags;
        bool bPlain;
    };
    for (const Case& c : {Case{0, false}, Case{0x400, true}, Case{0x800, true}, Case{0x1000, true}, Case{0x200, false}})
    {
        const UINT nFlags = cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, c.dwPaintFlags, true, true, true);
        EXPECT_EQ(c.bPlain, (nFlags & DT_NOCLIP) != 0) << std::hex << c.dwPaintFlags;
        EXPECT_EQ(!c.bPlain, (nFlags & DT_END_ELLIPSIS) != 0) << std::hex << c.dwPaintFlags;
        EXPECT_EQ((UINT)DT_RIGHT, nFlags & (DT_RIGHT | DT_CENTER)) << std::hex << c.dwPaintFlags;
        EXPECT_NE(0u, nFlags & DT_VCENTER) << std::hex << c.dwPaintFlags;
    }
}

// Dates that are no number compare as the reals do: equal to each other, before any date.
TEST(GridCellVariantOperations, DatesThatAreNoNumberCompareInOrder)
{
    const double kNaN = std::nan("");
    double dReferenced = kNaN;
    struct Case
    {
        double dLeft;
        bool bLeftByRef;
        double dRight;
        int nExpected;
    };
    const Case cases[] = {{kNaN, false, kNaN, 0}, {kNaN, false, 5.0, -1}, {5.0, false, kNaN, 1},
                          {kNaN, true, 5.0, -1},  {kNaN, true, kNaN, 0},  {4.0, false, 5.0, -1}};
    for (const Case& c : cases)
    {
        CExtGridCellVariant left, right;
        VARIANT v;
        ::VariantInit(&v);
        if (c.bLeftByRef)
        {
            dReferenced = c.dLeft;
            v.vt = VT_DATE | VT_BYREF;
            v.pdate = &dReferenced;
        }
        else
        {
            v.vt = VT_DATE;
            v.date = c.dLeft;
        }
        left.AssignVariant(&v);
        right.AssignInt64(0, VT_DATE);
        right.date = c.dRight;
        EXPECT_EQ(c.nExpected, left.CompareEx(right, 0, 0)) << c.dLeft << (c.bLeftByRef ? " (ref)" : "") << " / "
                                                             << c.dRight;
        EXPECT_EQ(-c.nExpected, right.CompareEx(left, 0, 0)) << c.dRight << " / " << c.dLeft;
    }
}
