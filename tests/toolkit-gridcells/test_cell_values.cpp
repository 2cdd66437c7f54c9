// The VARIANT cell and the number cells standing on it: value assignment, text in both
// directions, stepping, and the formatted texts in a German and in the C locale (the resource
// manager's language and the C runtime's locale set together; the machine's own user locale is
// neither, so a cell that reads the machine's locale fails here).
#include "GridCellsTestSupport.h"

#include <CExtGridCellCurrency.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellObjectSize.h>
#include <CExtGridCellPercentage.h>
#include <CExtGridCellVariant.h>
#include <CExtGridWnd.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
// The resource manager's language and the C runtime's locale, both, while it lives.
class ValuesLocaleScope
{
public:
    // The language is switched in the initialiser list, before the runtime locale in the body. On
    // the way out the destructor body puts the runtime locale back first, and m_lang is destroyed
    // after it.
    ValuesLocaleScope(WORD nLangId, const char* szCrt) : m_lang(nLangId)
    {
        // With a null locale name setlocale only reports the current setting. The string it
        // returns belongs to the runtime and may be overwritten by the next setlocale call, so it
        // is copied before the switch below.
        const char* szOld = setlocale(LC_ALL, nullptr);
        m_strOldCrt = szOld != nullptr ? szOld : "C";
        // setlocale returns null for a locale name the runtime does not know and then leaves the
        // current locale as it was. The result is kept because a constructor cannot return it.
        m_bCrtSet = setlocale(LC_ALL, szCrt) != nullptr;
    }
    // If the switch had failed, this sets the locale that is still in force once more, which
    // changes nothing.
    ~ValuesLocaleScope() { setlocale(LC_ALL, m_strOldCrt.c_str()); }
    // False means that the language has been switched but the runtime locale has not. Formatted
    // texts would then be compared under a mixed setting, so a test that depends on both asserts
    // this first.
    bool CrtSet() const { return m_bCrtSet; }

private:
    // Keep this as the first member: members are built in the order of declaration, so the
    // language is in force before the constructor body runs.
    telvtest::LangIdScope m_lang;
    std::string m_strOldCrt;
    bool m_bCrtSet = false;
};

// Ties a language id to the runtime locale name that belongs to it, so that a test cannot switch
// one without the other. szName is used in failure messages only.
struct ValuesLocale
{
    const char* szName;
    WORD nLangId;
    const char* szCrt;
};

// Code page 1252 matters here: the euro sign is the single byte 0x80 in it, which is how the
// expected currency texts below spell it.
const ValuesLocale kGerman = {"German", 0x0407, "German_Germany.1252"};
const ValuesLocale kC = {"C", 0x007F, "C"};

// The text as shown in the grid. It is returned as std::string so that EXPECT_EQ against a literal
// compares the characters and not two pointers.
std::string ValuesText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

// The text handed to the editor, which can differ from the shown one: the German currency cell
// with 1234.5 shows a grouped amount with the euro sign but by default edits "1234,5".
std::string ValuesEditText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGetForEdit(s);
    return std::string((LPCSTR)s);
}

// Converts into a separate VARIANT, so the cell keeps its own type and value. The const_cast is
// there because the API takes a non-const source, although it only writes to the destination here.
double ValuesDouble(const CExtGridCellVariant& cell)
{
    VARIANT v;
    ::VariantInit(&v);
    // A failed conversion gives a number that no test expects, so it shows up as a failed
    // comparison.
    if (FAILED(::VariantChangeType(&v, const_cast<VARIANT*>(cell.ValuePtr()), 0, VT_R8)))
        return -999999.0;
    return v.dblVal;
}

// Gives the cell the type VT_R8 as well as the value. Many tests call it first for that reason,
// since typed text is not taken by a cell that is still VT_EMPTY. A real owns no memory, so the
// local VARIANT needs no clearing.
void ValuesSetR8(CExtGridCellVariant& cell, double d)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    cell.AssignVariant(&v);
}
} // namespace

// ---- the VARIANT cell

TEST(GridCellVariant, AssignmentsAndTextRules)
{
    // The 5 is passed by value although the type carries VT_BYREF. The flag must not survive in
    // vt, because a VARIANT with it holds an address and 5 would be read as a pointer.
    CExtGridCellVariant byRef;
    byRef.AssignInt32(5, VT_I4 | VT_BYREF);
    EXPECT_EQ(VT_I4, byRef.vt) << "a by-reference type stores the value itself";
    EXPECT_EQ(5, byRef.lVal);
    EXPECT_FALSE(byRef.IsEmpty());

    CExtGridCellVariant boolean;
    // The expected VARIANT_TRUE is -1 and not 1, so a cell that simply copied a C++ bool into
    // boolVal would fail here.
    boolean.AssignBool(true);
    EXPECT_EQ(VT_BOOL, boolean.vt);
    EXPECT_EQ(VARIANT_TRUE, boolean.boolVal);

    // fnPrepare gives the cell its starting value and type. bLiteral is the second argument of
    // TextSet: with "12" on an integer, false parses into the integer and true replaces the value
    // by a text.
    struct Case
    {
        const char* szWhat;
        std::function<void(CExtGridCellVariant&)> fnPrepare;
        const char* szText;
        bool bLiteral;
        VARTYPE vtAfter;
        const char* szShownAfter; // the cell's text afterwards
    };
    // The starting value 7 differs from the results 0, 12 and 41, so those rows cannot pass if
    // TextSet does nothing. Only the "abc" row expects 7 to remain.
    const Case cases[] = {
        {"a lone minus on an integer is zero", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, "-", false, VT_I4, "0"},
        {"a lone plus on an integer is zero", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, "+", false, VT_I4, "0"},
        {"digits on an empty value leave it empty", [](CExtGridCellVariant&) {}, "12", false, VT_EMPTY, ""},
        {"a literal text becomes a text value", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, "12", true, VT_BSTR, "12"},
        {"a number text on an integer", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, "41", false, VT_I4, "41"},
        {"a refused text keeps the value", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, "abc", false, VT_I4, "7"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        c.fnPrepare(cell);
        // A refused text is not reported through a return value here; it is recognised by the type
        // and the shown text staying as they were.
        cell.TextSet(c.szText, c.bLiteral);
        EXPECT_EQ(c.vtAfter, cell.vt) << c.szWhat;
        EXPECT_EQ(c.szShownAfter, ValuesText(cell)) << c.szWhat;
    }
}

TEST(GridCellVariant, InputChecks)
{
    // Two separate questions are asked of the cell: whether a text may stand as the first thing
    // typed, and whether it passes as input. The type already held by the cell decides both.
    struct Case
    {
        VARTYPE vt;
        const char* szText;
        bool bInitialValid;
        bool bCheckPasses;
    };
    // A lone "." may start a real or a currency value, which have decimals, but not an integer. A
    // lone "-" may start an integer, and it also passes the input check, in line with TextSet
    // taking it as zero.
    const Case cases[] = {
        {VT_R8, ".", true, false}, {VT_I4, ".", false, false}, {VT_R8, "abc", false, false},
        {VT_BSTR, "abc", true, true}, {VT_I4, "-", true, true},   {VT_I4, "", false, false},
        {VT_CY, ".", true, false},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        // A text cell needs a string to become VT_BSTR; the other rows store zero directly in the
        // type under test.
        if (c.vt == VT_BSTR)
            cell.AssignString("x");
        else
            cell.AssignInt32(0, c.vt);
        // A CString of its own, so that the comparison with szText below notices if the check
        // altered what was typed.
        CString strTyped(c.szText);
        EXPECT_EQ(c.bInitialValid, cell.IsInitialTextValid(strTyped)) << c.vt << " '" << c.szText << "'";
        EXPECT_STREQ(c.szText, strTyped) << c.vt << ": the text is kept";
        // The rows with "" and "." go through the initial check only, so their bCheckPasses value
        // has no influence on the result.
        if (*c.szText != '\0' && strcmp(c.szText, ".") != 0)
            EXPECT_EQ(c.bCheckPasses, SUCCEEDED(cell.CheckTextInput(c.szText))) << c.vt << " '" << c.szText << "'";
    }
    CExtGridCellVariant cell;
    // A null text is answered with an error code, on a cell without a value too.
    EXPECT_EQ(E_INVALIDARG, cell.CheckTextInput(nullptr));
}

// One step up or down on each kind of value: the value after it, or no step at the limit.
TEST(GridCellVariant, SteppingTable)
{
    CExtGridWnd wnd; // no window: no hook answers
    // bEnabled is the expected answer to the query before the step. Where it is false, szAfter is
    // simply the starting value, which must be untouched.
    struct Case
    {
        const char* szWhat;
        std::function<void(CExtGridCellVariant&)> fnSet;
        bool bUp;
        bool bEnabled;
        const char* szAfter; // the value as VT_BSTR in the C locale, after the step
    };
    // Gets a DECIMAL by way of a text. The conversion runs when fnSet is called in the loop, after
    // the language has been set, and not while the table is built. The pointer is captured by
    // value and refers to a literal, so it outlives this lambda's call.
    auto dec = [](const char* sz) {
        return [sz](CExtGridCellVariant& c) {
            c.AssignString(sz);
            c.AssignChangeType(VT_DECIMAL);
        };
    };
    // VT_CY is an integer scaled by 10000: 10000 is 1.0000, and one step makes it 10001, shown as
    // 1.0001. A boolean stepped from false is expected as 1, not as VARIANT_TRUE, whose text would
    // be -1. The limit rows check that a value neither wraps round nor changes its type, as 255 in
    // VT_UI1 would if it became 0 or 256.
    const Case cases[] = {
        {"VT_UI1 255 stops", [](CExtGridCellVariant& c) { c.AssignInt32(255, VT_UI1); }, true, false, "255"},
        {"VT_UI1 0 stops going down", [](CExtGridCellVariant& c) { c.AssignInt32(0, VT_UI1); }, false, false, "0"},
        {"VT_I1 -128 stops", [](CExtGridCellVariant& c) { c.AssignInt32(-128, VT_I1); }, false, false, "-128"},
        {"VT_I2 up", [](CExtGridCellVariant& c) { c.AssignInt32(-2, VT_I2); }, true, true, "-1"},
        {"VT_BOOL true up becomes false", [](CExtGridCellVariant& c) { c.AssignBool(true); }, true, true, "0"},
        {"VT_BOOL false up becomes true (1)", [](CExtGridCellVariant& c) { c.AssignBool(false); }, true, true, "1"},
        {"VT_BOOL false down becomes true (1)", [](CExtGridCellVariant& c) { c.AssignBool(false); }, false, true, "1"},
        {"VT_CY by one ten-thousandth",
         [](CExtGridCellVariant& c) { c.AssignInt64(10000, VT_CY); }, true, true, "1.0001"},
        {"VT_I8 goes below zero", [](CExtGridCellVariant& c) { c.AssignInt64(-5, VT_I8); }, false, true, "-6"},
        {"VT_I8 minimum stops",
         [](CExtGridCellVariant& c) { c.AssignInt64((LONGLONG)0x8000000000000000ULL, VT_I8); }, false, false,
         "-9223372036854775808"},
        {"VT_UI4 max stops", [](CExtGridCellVariant& c) { c.AssignUInt32(0xFFFFFFFFUL); }, true, false, "4294967295"},
        {"DECIMAL 1.5 up by one unit", dec("1.5"), true, true, "2.5"},
        {"DECIMAL 1.5 down by one unit", dec("1.5"), false, true, "0.5"},
        {"VT_R8 down by one", [](CExtGridCellVariant& c) { ValuesSetR8(c, 0.25); }, false, true, "-0.75"},
        {"a text does not step", [](CExtGridCellVariant& c) { c.AssignString("7"); }, true, false, "7"},
    };
    telvtest::LangIdScope lang(0x007F);
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        c.fnSet(cell);
        // The query comes first and the step is made only when it is allowed, the order in which
        // the two calls belong together. At a limit the stepping method is not called at all.
        const bool bEnabled = c.bUp ? cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0)
                                    : cell.OnQueryEnabledDecrement(wnd, 0, 0, 0, 0);
        EXPECT_EQ(c.bEnabled, bEnabled) << c.szWhat;
        if (bEnabled)
            EXPECT_TRUE(c.bUp ? cell.OnValueIncrement(wnd, 0, 0, 0, 0) : cell.OnValueDecrement(wnd, 0, 0, 0, 0))
                << c.szWhat;
        // The conversion allocates a BSTR in this VARIANT, which is why it is cleared once the
        // characters have been copied out.
        VARIANT text;
        ::VariantInit(&text);
        // The locale is passed explicitly so that decimals come out with a point on every machine.
        // A failure must end the test here, since text.bstrVal is read next.
        ASSERT_EQ(S_OK, ::VariantChangeTypeEx(&text, cell.ValuePtr(), 0x007F, 0, VT_BSTR)) << c.szWhat;
        // Large enough for the longest expected text, the VT_I8 minimum with 20 characters, and
        // its terminator.
        char sz[64] = {};
        ::WideCharToMultiByte(CP_ACP, 0, text.bstrVal, -1, sz, sizeof sz, nullptr, nullptr);
        ::VariantClear(&text);
        EXPECT_STREQ(c.szAfter, sz) << c.szWhat;
    }
    // An empty or read-only cell never steps.
    CExtGridCellVariant empty;
    // Both cells hold 3, which is far from the limits of an integer, so the refusal can come only
    // from the style bit set afterwards.
    empty.AssignInt32(3);
    empty.ModifyStyleEx(0x80, 0);
    EXPECT_FALSE(empty.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    CExtGridCellVariant readOnly;
    readOnly.AssignInt32(3);
    readOnly.ModifyStyle(0x20000000, 0);
    EXPECT_FALSE(readOnly.OnQueryEnabledDecrement(wnd, 0, 0, 0, 0));
}

// Values that are no number equal each other and sort before numbers, both ways round.
TEST(GridCellVariant, ComparesNaNConsistently)
{
    // Every ordinary comparison with NaN is false, so a compare built on < and > alone would call
    // NaN equal to all numbers, and sorting would depend on the order of the input.
    const double kNaN = std::nan("");
    struct Case
    {
        double dLeft, dRight;
        int nExpected;
    };
    const Case cases[] = {{kNaN, kNaN, 0}, {kNaN, 1.0, -1}, {1.0, kNaN, 1}, {2.0, 1.0, 1}, {1.0, 1.0, 0}};
    for (const Case& c : cases)
    {
        CExtGridCellVariant left, right;
        ValuesSetR8(left, c.dLeft);
        ValuesSetR8(right, c.dRight);
        EXPECT_EQ(c.nExpected, left.CompareEx(right, 0, 0)) << c.dLeft << " / " << c.dRight;
        // Swapping the sides must flip the sign: NaN against 1.0 gives -1 and 1.0 against NaN
        // gives 1. A sort relies on this symmetry.
        EXPECT_EQ(-c.nExpected, right.CompareEx(left, 0, 0)) << c.dRight << " / " << c.dLeft;
    }
}

// The text's default place by the value's type, unless the style places it; vertically centred
// unless the style says otherwise.
TEST(GridCellVariant, AlignmentByValueType)
{
    // dwStyle is added after the value is set; with 0 the value's type alone decides the
    // placement.
    struct Case
    {
        const char* szWhat;
        std::function<void(CExtGridCellVariant&)> fnSet;
        DWORD dwStyle;
        UINT nHorizontal; // DT_LEFT 0, DT_CENTER 1, DT_RIGHT 2
        bool bVCenter;
    };
    // The first five rows give the default for each type. The last three override one direction at
    // a time: the integer moved to the top stays right-aligned, so the vertical style must not
    // disturb the horizontal default.
    const Case cases[] = {
        {"an integer", [](CExtGridCellVariant& c) { c.AssignInt32(1); }, 0, DT_RIGHT, true},
        {"a real", [](CExtGridCellVariant& c) { ValuesSetR8(c, 1.0); }, 0, DT_RIGHT, true},
        {"a date", [](CExtGridCellVariant& c) { c.AssignInt64(0, VT_DATE); }, 0, DT_CENTER, true},
        {"a boolean", [](CExtGridCellVariant& c) { c.AssignBool(true); }, 0, DT_CENTER, true},
        {"a text", [](CExtGridCellVariant& c) { c.AssignString("a"); }, 0, DT_LEFT, true},
        {"an integer placed left by its style", [](CExtGridCellVariant& c) { c.AssignInt32(1); }, 0x1, DT_LEFT, true},
        {"a text centred by its style", [](CExtGridCellVariant& c) { c.AssignString("a"); }, 0x3, DT_CENTER, true},
        {"an integer at the top by its style", [](CExtGridCellVariant& c) { c.AssignInt32(1); }, 0x10, DT_RIGHT, false},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        c.fnSet(cell);
        cell.ModifyStyle(c.dwStyle, 0);
        const UINT nFlags = cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, 0, true, true, false);
        // DT_LEFT is 0 and has no bit to test, so left alignment is recognised by the centre and
        // right bits both being absent.
        EXPECT_EQ(c.nHorizontal, nFlags & (DT_CENTER | DT_RIGHT)) << c.szWhat;
        EXPECT_EQ(c.bVCenter, (nFlags & DT_VCENTER) != 0) << c.szWhat;
    }
    // No value: no editor.
    CExtGridWnd wnd;
    CExtGridCellVariant empty;
    const RECT rc = {0, 0, 50, 20};
    EXPECT_EQ(nullptr, empty.OnInplaceControlCreate(nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
}

// Settings copied from a cell of the same class; from a cell of another class reset.
TEST(GridCellNumbers, AssignCopiesOrResetsTheSettings)
{
    // The C locale uses a point, so a comma in the expected texts below can only come from the
    // copied separator setting.
    ValuesLocaleScope scope(kC.nLangId, kC.szCrt);
    CExtGridCellPercentage source;
    ValuesSetR8(source, 0.5);
    // Each setting is moved away from its default, so that a setting left out of the copy shows in
    // the text.
    source.SignPositionSet(0);
    source.DigitCountSet(1);
    source.DecimalSeparatorSet(",");
    CExtGridCellPercentage copy;
    copy.Assign(source);
    // 0.5 times 100 is 50, one digit makes it "50,0" with the copied separator, and sign position
    // 0 puts the percent sign directly in front.
    EXPECT_EQ("%50,0", ValuesText(copy));
    CExtGridCellNumber number;
    number.Assign(source);
    EXPECT_EQ("0,5", ValuesText(number)) << "a percentage is a number cell: its settings come along, not its percentage";
    CExtGridCellPercentage reset;
    // Position 1 would show "% 25", so the expected "25%" proves that assigning from the plain
    // cell undid it.
    reset.SignPositionSet(1);
    CExtGridCellVariant plain;
    ValuesSetR8(plain, 0.25);
    reset.Assign(plain);
    EXPECT_EQ("25%", ValuesText(reset)) << "sign position and the number's settings back to their defaults";
    EXPECT_EQ(0, reset.OptionsGet()) << "both option bits cleared";
}

// After Empty a real keeps VT_R8 with 0.0, so vt alone does not tell whether a cell has a value;
// IsEmpty does. A text gives up its type as well.
TEST(GridCellVariant, EmptyKeepsTheTypeOfScalars)
{
    CExtGridCellVariant real;
    ValuesSetR8(real, 3.5);
    real.Empty();
    EXPECT_EQ(VT_R8, real.vt);
    EXPECT_EQ(0.0, real.dblVal);
    EXPECT_TRUE(real.IsEmpty());
    // An emptied real shows no text, unlike a real that was set to 0.0.
    EXPECT_EQ("", ValuesText(real));
    CExtGridCellVariant text;
    text.AssignString("abc");
    text.Empty();
    EXPECT_EQ(VT_EMPTY, text.vt);
    EXPECT_TRUE(text.IsEmpty());
}

// ---- the number cells in two locales

// The texts a cell shows, the editor's text and what that text gives back, in German and in C.
TEST(GridCellNumbers, LocaleTable)
{
    // fnMake returns a new cell that the caller owns. A null szC means that the row has no
    // expected text in the C locale and is skipped there.
    struct Case
    {
        const char* szWhat;
        std::function<CExtGridCellVariant*()> fnMake;
        double dValue;
        const char* szGerman;
        const char* szC;
    };
    // The percentage is stored as a fraction: 0.125 becomes 12.5 and gets two decimals. The object
    // size is divided by 1024, so 1536 becomes 1.5 KB and keeps one decimal only.
    const Case cases[] = {
        {"number 1234.5", [] { return new CExtGridCellNumber; }, 1234.5, "1.234,50", "1,234.50"},
        {"number -0.5", [] { return new CExtGridCellNumber; }, -0.5, "-0,50", "-0.50"},
        {"percentage 0.125", [] { return new CExtGridCellPercentage; }, 0.125, "12,50%", "12.50%"},
        {"object size 1536", [] { return new CExtGridCellObjectSize; }, 1536.0, "1,5 KB", "1.5 KB"},
        {"currency 1234.5", [] { return new CExtGridCellCurrency; }, 1234.5, "1.234,50 \x80", nullptr},
    };
    for (const ValuesLocale& loc : {kGerman, kC})
    {
        ValuesLocaleScope scope(loc.nLangId, loc.szCrt);
        // Without the runtime locale the expected texts mean nothing, so the test stops here and
        // names the locale.
        ASSERT_TRUE(scope.CrtSet()) << loc.szCrt;
        for (const Case& c : cases)
        {
            const char* szExpected = loc.nLangId == kGerman.nLangId ? c.szGerman : c.szC;
            if (szExpected == nullptr)
                continue;
            // A new cell for each row and locale, so no text or setting is carried over from an
            // earlier pass.
            std::unique_ptr<CExtGridCellVariant> pCell(c.fnMake());
            ValuesSetR8(*pCell, c.dValue);
            EXPECT_EQ(szExpected, ValuesText(*pCell)) << loc.szName << ": " << c.szWhat;
            // The editor's text set back gives the value.
            const std::string strEdit = ValuesEditText(*pCell);
            std::unique_ptr<CExtGridCellVariant> pBack(c.fnMake());
            // The second cell must hold a real before the text is set, because a VT_EMPTY cell
            // does not take typed text. Zero differs from the value in each row, so a refused text
            // is noticed.
            ValuesSetR8(*pBack, 0.0);
            pBack->TextSet(strEdit.c_str());
            // The percentage row tests the scaling both ways: whatever the editor shows for 0.125
            // must come back as 0.125 and not as 12.5.
            EXPECT_DOUBLE_EQ(c.dValue, ValuesDouble(*pBack)) << loc.szName << ": " << c.szWhat << " from '" << strEdit << "'";
        }
        // Either separator typed is the decimal separator.
        for (const char* szTyped : {"1,5", "1.5", " 1,5 "})
        {
            CExtGridCellNumber cell;
            // Starting from 9.0 tells a refused text, which would leave 9, from one read as 1.5.
            // The third spelling also has blanks on both sides.
            ValuesSetR8(cell, 9.0);
            cell.TextSet(szTyped);
            EXPECT_DOUBLE_EQ(1.5, ValuesDouble(cell)) << loc.szName << ": '" << szTyped << "'";
        }
        CExtGridCellNumber blank;
        ValuesSetR8(blank, 9.0);
        // A text of blanks only is taken as zero; it neither keeps the 9 nor empties the cell.
        blank.TextSet("  ");
        EXPECT_DOUBLE_EQ(0.0, ValuesDouble(blank)) << loc.szName;
        // A group separator typed is a decimal separator too.
        CExtGridCellNumber grouped;
        ValuesSetR8(grouped, 9.0);
        // Typed text is not read the way shown text is written: in the C locale 1234 is shown with
        // this same comma as group separator, yet typing it gives a little over one.
        grouped.TextSet("1,234");
        EXPECT_DOUBLE_EQ(1.234, ValuesDouble(grouped)) << loc.szName;
        // The plain VARIANT cell reads and shows in the same locale.
        CExtGridCellVariant plain;
        ValuesSetR8(plain, 0.0);
        // The plain cell is given only the separator of the current locale. It shows "1,5" or
        // "1.5" without filling up decimals, where the number cell writes two.
        plain.TextSet(loc.nLangId == kGerman.nLangId ? "1,5" : "1.5");
        EXPECT_DOUBLE_EQ(1.5, ValuesDouble(plain)) << loc.szName;
        EXPECT_EQ(loc.nLangId == kGerman.nLangId ? "1,5" : "1.5", ValuesText(plain)) << loc.szName;
    }
}

// From 1e100 up the plain number has more than 100 characters: the editor still gets every
// digit, so a value opened and committed unchanged stays the value; the shown text, which is
// limited to 100 characters, is empty.
TEST(GridCellNumbers, HugeValuesReachTheEditorInFull)
{
    for (const ValuesLocale& loc : {kGerman, kC})
    {
        ValuesLocaleScope scope(loc.nLangId, loc.szCrt);
        ASSERT_TRUE(scope.CrtSet()) << loc.szCrt;
        // 1e100 is the smallest power of ten with 101 digits, just past the limit of the shown
        // text. The other two add a sign and a much longer number.
        for (double dValue : {1e100, -1.5e200, 1e300})
        {
            CExtGridCellNumber cell;
            ValuesSetR8(cell, dValue);
            const std::string strEdit = ValuesEditText(cell);
            EXPECT_GT(strEdit.size(), 100u) << loc.szName << " " << dValue;
            // Letters are excluded, so a text in exponent form such as "1e+100" fails even though
            // it would read back as the same value.
            EXPECT_EQ(std::string::npos, strEdit.find_first_not_of("-0123456789,.")) << strEdit;
            EXPECT_EQ("", ValuesText(cell)) << loc.szName << " " << dValue;
            CExtGridCellNumber back;
            ValuesSetR8(back, 0.0);
            back.TextSet(strEdit.c_str());
            // Compared exactly and not with EXPECT_DOUBLE_EQ: opening and committing an unchanged
            // value must not move it by even the last bit.
            EXPECT_EQ(dValue, ValuesDouble(back)) << loc.szName << " from '" << strEdit << "'";
        }
        // The digits of the double nearest to 1e100, written out.
        CExtGridCellNumber cell;
        // A double cannot hold 1e100 exactly, so the digits after the first 17 are not zeros. A
        // formatter that rounds to 17 digits and pads with zeros would fail here.
        ValuesSetR8(cell, 1e100);
        EXPECT_EQ("10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104",
                  ValuesEditText(cell))
            << loc.szName;
    }
}

// Separators, grouping and options fixed per cell ("." and ",", "3;0", two locale digits in the
// C locale).
TEST(GridCellNumbers, PerCellSettingsTable)
{
    ValuesLocaleScope scope(kC.nLangId, kC.szCrt);
    // As the rows show, option 1 fixes the number of decimals, 0 drops trailing zeros and 3 keeps
    // at least the decimals the value has. A digit count of -1 takes the count from the locale.
    // The caller owns the returned cell.
    auto number = [](BYTE nOptions, INT nDigits) {
        auto* p = new CExtGridCellNumber;
        p->DecimalSeparatorSet(".");
        p->ThousandSeparatorSet(",");
        p->GroupingSet("3;0");
        p->OptionsSet(nOptions);
        p->DigitCountSet(nDigits);
        return static_cast<CExtGridCellVariant*>(p);
    };
    // A sign position of -1 leaves the place of the percent sign to the default, which is directly
    // behind the number.
    auto percentage = [](INT nSign) {
        auto* p = new CExtGridCellPercentage;
        p->DecimalSeparatorSet(".");
        p->SignPositionSet(nSign);
        return static_cast<CExtGridCellVariant*>(p);
    };
    // Unit 0 chooses the unit by the size of the value; in the rows 1 stands for bytes and 3 for
    // MB.
    auto size = [](INT nUnit) {
        auto* p = new CExtGridCellObjectSize;
        p->DecimalSeparatorSet(".");
        p->ThousandSeparatorSet(",");
        p->GroupingSet("3;0");
        p->UnitSet(nUnit);
        return static_cast<CExtGridCellVariant*>(p);
    };
    // The value is set by a function and not kept as a double, because some rows need an integer
    // or a text in the cell.
    struct Case
    {
        const char* szWhat;
        std::function<CExtGridCellVariant*()> fnMake;
        std::function<void(CExtGridCellVariant&)> fnValue;
        const char* szText;
    };
    // The inner lambda copies d, since the parameter is gone by the time the loop calls it.
    auto r8 = [](double d) { return [d](CExtGridCellVariant& c) { ValuesSetR8(c, d); }; };
    // 500 with the automatic unit is still shown in KB: 500 / 1024 is 0.488, rounded to 0.49. A
    // whole percentage drops its decimals, so 0.5 gives "50%" while 0.125 gives "12.50%". An
    // unknown sign position and a text that is no number both give an empty text.
    const Case cases[] = {
        {"fixed decimals", [&] { return number(1, -1); }, r8(1234.5), "1,234.50"},
        {"decimals not fixed", [&] { return number(0, -1); }, r8(1234.5), "1,234.5"},
        {"an integer has no locale digits", [&] { return number(1, -1); },
         [](CExtGridCellVariant& c) { c.AssignInt32(1234); }, "1,234"},
        {"three digits fixed", [&] { return number(1, 3); }, r8(2.0), "2.000"},
        {"three digits not fixed", [&] { return number(0, 3); }, r8(2.0), "2"},
        {"at least the value's decimals", [&] { return number(3, -1); }, r8(1.23456), "1.23456"},
        {"grouping 3;2;0", [&] {
             // The cast back is valid because number() creates exactly this class. "3;2;0" means a
             // group of three, then groups of two repeated by the final 0: 12345678 splits from
             // the right into 678, 45, 23 and 1.
             auto* p = static_cast<CExtGridCellNumber*>(number(0, 0));
             p->GroupingSet("3;2;0");
             return static_cast<CExtGridCellVariant*>(p);
         }, r8(12345678.0), "1,23,45,678"},
        {"percentage 12.5", [&] { return percentage(-1); }, r8(0.125), "12.50%"},
        {"an integral percentage", [&] { return percentage(-1); }, r8(0.5), "50%"},
        {"sign position 0", [&] { return percentage(0); }, r8(0.5), "%50"},
        {"sign position 1", [&] { return percentage(1); }, r8(0.5), "% 50"},
        {"sign position 3", [&] { return percentage(3); }, r8(0.5), "50 %"},
        {"sign position 7", [&] { return percentage(7); }, r8(0.5), ""},
        {"a text cannot be a percentage", [&] { return percentage(-1); },
         [](CExtGridCellVariant& c) { c.AssignString("abc"); }, ""},
        {"1536 bytes", [&] { return size(0); }, r8(1536.0), "1.5 KB"},
        {"one megabyte", [&] { return size(0); }, r8(1048576.0), "1 MB"},
        {"500 bytes in KB", [&] { return size(0); }, r8(500.0), "0.49 KB"},
        {"unit bytes", [&] { return size(1); }, r8(1536.0), "1,536 bytes"},
        {"unit MB", [&] { return size(3); }, r8(3145728.0), "3 MB"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CExtGridCellVariant> pCell(c.fnMake());
        c.fnValue(*pCell);
        EXPECT_EQ(c.szText, ValuesText(*pCell)) << c.szWhat;
    }
    // A new number cell holds nothing: no text, no editor text, typed text is not taken.
    CExtGridCellNumber fresh;
    EXPECT_EQ(VT_EMPTY, fresh.vt);
    EXPECT_EQ("", ValuesText(fresh));
    // With no type in the cell there is nothing to parse into, so the typed text is dropped. The
    // other tests store a real first for this reason.
    fresh.TextSet("12");
    EXPECT_EQ(VT_EMPTY, fresh.vt);
}

// A percentage or object-size cell holding a text reads it in the locale texts are shown in
// (German "1,5" is one and a half), never in the user's.
TEST(GridCellNumbers, PercentageAndSizeTextValuesAreReadInTheShownLocale)
{
    // szValue is stored in the cell as a text and szText is what the cell must show for it. nUnit
    // has no effect in the percentage rows.
    struct Case
    {
        const char* szWhat;
        const ValuesLocale* pLocale;
        bool bPercentage;
        INT nUnit; // object size only
        const char* szValue;
        const char* szText;
    };
    // Reading and showing follow different rules: the stored text is read by the locale, the
    // result is written with the cell's own separators. So German "1536,0" is 1536 and appears as
    // "1,536 bytes"; read with the cell's comma as group separator it would be 15360. 1572864 is
    // 1.5 times 1024 times 1024.
    const Case cases[] = {
        {"percentage, German", &kGerman, true, 0, "1,5", "150%"},
        {"percentage, German, below one", &kGerman, true, 0, "0,25", "25%"},
        {"percentage, C", &kC, true, 0, "0.25", "25%"},
        {"percentage, German, no number", &kGerman, true, 0, "1,5x", ""},
        {"size in bytes, German", &kGerman, false, 1, "1536,0", "1,536 bytes"},
        {"size by its magnitude, German", &kGerman, false, 0, "1572864,0", "1.5 MB"},
        {"size by its magnitude, C", &kC, false, 0, "1536.0", "1.5 KB"},
    };
    for (const Case& c : cases)
    {
        ValuesLocaleScope scope(c.pLocale->nLangId, c.pLocale->szCrt);
        std::unique_ptr<CExtGridCellNumber> pCell;
        if (c.bPercentage)
            pCell.reset(new CExtGridCellPercentage);
        else
        {
            // The unit is set through the object-size pointer before ownership passes to pCell,
            // which knows the cell only as a number cell.
            auto* pSize = new CExtGridCellObjectSize;
            pSize->UnitSet(c.nUnit);
            pCell.reset(pSize);
        }
        // Fixed separators make the expected texts the same in both locales, so a difference can
        // only come from how the stored text was read.
        pCell->DecimalSeparatorSet(".");
        pCell->ThousandSeparatorSet(",");
        pCell->GroupingSet("3;0");
        // If the text were not stored, an empty result would also satisfy the "no number" row, so
        // the test stops here instead.
        ASSERT_TRUE(pCell->AssignString(c.szValue)) << c.szWhat;
        EXPECT_EQ(c.szText, ValuesText(*pCell)) << c.szWhat;
    }
}

// Covers the two editing modes of a currency cell. The plain one, in force from the start, leaves
// out grouping, the euro sign and padding zeros.
TEST(GridCellNumbers, CurrencyEditing)
{
    ValuesLocaleScope scope(kGerman.nLangId, kGerman.szCrt);
    CExtGridCellCurrency cell;
    ValuesSetR8(cell, 1234.5);
    EXPECT_EQ("1234,5", ValuesEditText(cell)) << "plain-number editing";
    cell.PlainNumberEditSet(false);
    EXPECT_EQ("1.234,50 \x80", ValuesEditText(cell)) << "the formatted amount";
    // The input check accepts an amount with the currency sign, so a text in the formatted style
    // can be committed.
    EXPECT_EQ(S_OK, cell.CheckTextInput("12,00 \x80"));
    // Any code other than S_OK counts as a refusal here, including a success code such as S_FALSE.
    EXPECT_NE(S_OK, cell.CheckTextInput("zwoelf"));
}
