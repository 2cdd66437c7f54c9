// The fraction and scientific cells: the fraction texts of every mode and the exponent texts,
// in a German and in the C locale (the C runtime's locale set with the resource manager's).
#include <CExtGridCellFraction.h>
#include <CExtGridCellScientific.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace
{
// The number goes in as a VT_R8 variant, so the cell holds a double and not a text to be read. A
// double owns no memory, so v needs no clearing.
void FractionSetR8(CExtGridCellVariant& cell, double d)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    cell.AssignVariant(&v);
}

// Returns a std::string so that EXPECT_EQ compares characters with the expected const char*, not
// pointers.
std::string FractionText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

struct FractionLocale
{
    // The two members of a pair must mean the same language, since one test round sets both.
    WORD nLangId;
    const char* szCrt;
};
const FractionLocale kFractionLocales[] = {{0x0407, "German_Germany.1252"}, {0x007F, "C"}};
} // namespace

// Values without a 64-bit whole part: a whole number beyond 2^63 is written out in full when
// its digits fit the 100-character text, else nothing; NaN and the infinities show nothing.
TEST(GridCellFraction, WholeNumbersBeyondSixtyFourBits)
{
    struct Case
    {
        double dValue;
        const char* szText;
    };
    // 1e20 has 21 digits and is shown in full; 1e100 has 101, one more than the text holds.
    const Case cases[] = {
        {1e20, "100000000000000000000"},
        {-1e20, "-100000000000000000000"},
        {1e100, ""},
        {std::nan(""), ""},
        {HUGE_VAL, ""},
        {-HUGE_VAL, ""},
    };
    for (const FractionLocale& loc : kFractionLocales)
    {
        telvtest::LangIdScope lang(loc.nLangId);
        // setlocale returns a pointer to storage that a later call may overwrite, so the name is
        // copied before the locale changes.
        const std::string strOld = setlocale(LC_ALL, nullptr);
        // An unknown locale name gives null and leaves the locale as it was, so the cases would
        // run in the wrong one.
        ASSERT_NE(nullptr, setlocale(LC_ALL, loc.szCrt));
        for (INT nMode : {0, 3, 9})
        {
            for (const Case& c : cases)
            {
                CExtGridCellFraction cell;
                cell.FractionModeSet(nMode);
                FractionSetR8(cell, c.dValue);
                EXPECT_EQ(c.szText, FractionText(cell)) << loc.szCrt << " mode " << nMode << " value " << c.dValue;
            }
            // -2^63 itself, the first value without a 64-bit whole part on this side.
            CExtGridCellFraction cell;
            cell.FractionModeSet(nMode);
            FractionSetR8(cell, -9223372036854775808.0);
            EXPECT_EQ("-9223372036854775808", FractionText(cell)) << loc.szCrt << " mode " << nMode;
        }
        // The locale outlives the test, so the old one is put back before the next round.
        setlocale(LC_ALL, strOld.c_str());
    }
    // The outputs start at 1, so a sum of 0 shows that the failed call has written them. 1e19 is
    // above 2^63 (about 9.22e18), so it has no 64-bit whole part.
    LONGLONG W = 1, N = 1, D = 1;
    EXPECT_EQ(HUGE_VAL, FractionApproximate(1e19, W, N, D, 999));
    EXPECT_EQ(0, W + N + D);
    EXPECT_EQ(HUGE_VAL, FractionApproximateTolerance(std::nan(""), W, N, D, 1e-14));
}

TEST(GridCellFraction, ModesTable)
{
    struct Case
    {
        INT nMode;
        double dValue;
        const char* szText;
    };
    // Mode 5 counts halves: 0.9 is 1.8 halves, rounded to 2 and left unreduced as 2/2; 0.2 is 0.4
    // halves and gives 0. Mode 1 has one-digit denominators: 0.1 is nearer to 1/9 than to 0, but
    // 0.05 is nearer to 0. Mode 9 counts tenths: 2.5 goes to 3, -2.5 to -2.
    const Case cases[] = {
        {3, 0.5, "1/2"},        {3, 2.75, "2  3/4"},        {3, 3.141592653589793, "3  16/113"},
        {3, -1.5, "-1  1/2"},   {3, -0.25, "-1/4"},         {3, 0.999999, "1"},
        {3, 12.0, "12"},        {3, 0.0, "0"},              {1, 0.1, "1/9"},
        {1, 0.05, "0"},         {1, 3.141592653589793, "3  1/7"}, {3, 0.0001, "0"},
        {4, 0.0001, "1/9999"},  {5, 0.3, "1/2"},            {5, 0.2, "0"},
        {5, 0.9, "2/2"},        {5, 3.0, "3"},              {9, 0.25, "3/10"},
        {9, -0.25, "-2/10"},    {0, 0.125, "1/8"},          {2, 0.333, "1/3"},
        {6, 1.25, "1  1/4"},    {10, 0.07, "7/100"},        {77, 0.5, "1/2"},
    };
    for (const FractionLocale& loc : kFractionLocales)
    {
        telvtest::LangIdScope lang(loc.nLangId);
        const std::string strOld = setlocale(LC_ALL, nullptr);
        ASSERT_NE(nullptr, setlocale(LC_ALL, loc.szCrt));
        for (const Case& c : cases)
        {
            CExtGridCellFraction cell;
            cell.FractionModeSet(c.nMode);
            FractionSetR8(cell, c.dValue);
            EXPECT_EQ(c.szText, FractionText(cell)) << loc.szCrt << " mode " << c.nMode << " value " << c.dValue;
        }
        setlocale(LC_ALL, strOld.c_str());
    }
    // A text that is no number shows 0; no value shows nothing.
    CExtGridCellFraction cell;
    EXPECT_EQ("", FractionText(cell));
    cell.AssignString("abc");
    EXPECT_EQ("0", FractionText(cell));
    char sz[4] = {};
    EXPECT_EQ(nullptr, cell.FractionFormat(0.5, sz, 1));
    EXPECT_EQ(nullptr, cell.FractionFormat(0.5, nullptr, 10));
    EXPECT_EQ(1.0, RoundHalfUp(0.5));
    // Halves go up towards plus infinity, not away from zero: std::round would give -3 here. The
    // -2/10 for -0.25 in mode 9 follows the same rule.
    EXPECT_EQ(-2.0, RoundHalfUp(-2.5));
}

TEST(GridCellScientific, TextsInBothLocales)
{
    struct Case
    {
        INT nDecimals;
        double dValue;
        const char* szText;
    };
    // -1 decimals gives two places, and both 30 and 200 end at sixteen. The point stays a point
    // under German too, and the exponent has two digits unless it needs three, as in e+308.
    const Case cases[] = {
        {-1, 0.000123, "1.23e-04"},
        {-1, 12345.678, "1.23e+04"},
        {0, 5.0, "5e+00"},
        {4, -2.5, "-2.5000e+00"},
        {200, 1.5, "1.5000000000000000e+00"},
        {30, -1.7976931348623157e308, "-1.7976931348623157e+308"},
    };
    for (const FractionLocale& loc : kFractionLocales)
    {
        telvtest::LangIdScope lang(loc.nLangId);
        const std::string strOld = setlocale(LC_ALL, nullptr);
        ASSERT_NE(nullptr, setlocale(LC_ALL, loc.szCrt));
        for (const Case& c : cases)
        {
            CExtGridCellScientific cell;
            cell.DecimalsSet(c.nDecimals);
            FractionSetR8(cell, c.dValue);
            EXPECT_EQ(c.szText, FractionText(cell)) << loc.szCrt << " " << c.nDecimals << " " << c.dValue;
            // The editor shows the text, which reads back as the value shown.
            CString strEdit;
            cell.TextGetForEdit(strEdit);
            EXPECT_EQ(c.szText, std::string((LPCSTR)strEdit));
        }
        CExtGridCellScientific cell;
        FractionSetR8(cell, 7.0);
        // The cell holds a double before the text is set, so the text is turned into a number;
        // dblVal has a meaning only while the value is a double.
        cell.TextSet("1.23e-04");
        EXPECT_DOUBLE_EQ(0.000123, cell.dblVal) << loc.szCrt;
        cell.AssignString("abc");
        EXPECT_EQ("0.00e+00", FractionText(cell)) << loc.szCrt;
        setlocale(LC_ALL, strOld.c_str());
    }
}

// A value held as text is read in the locale the cell shows its values in: "2,75" is two and
// three quarters under German, as "2.75" is under the C locale.
TEST(GridCellFraction, TextValuesAreReadInTheShownLocale)
{
    struct Case
    {
        bool bScientific;
        const char* szGerman;
        const char* szC;
        const char* szShown;
    };
    const Case cases[] = {
        {false, "2,75", "2.75", "2  3/4"},
        {false, "-0,25", "-0.25", "-1/4"},
        {true, "0,000123", "0.000123", "1.23e-04"},
        {true, "12345,678", "12345.678", "1.23e+04"},
    };
    for (const FractionLocale& loc : kFractionLocales)
    {
        telvtest::LangIdScope lang(loc.nLangId);
        const std::string strOld = setlocale(LC_ALL, nullptr);
        ASSERT_NE(nullptr, setlocale(LC_ALL, loc.szCrt));
        for (const Case& c : cases)
        {
            const char* szValue = loc.nLangId == 0x0407 ? c.szGerman : c.szC;
            CExtGridCellFraction fraction;
            fraction.FractionModeSet(3);
            CExtGridCellScientific scientific;
            // The cast gives both branches one common base type, so the reference binds to the
            // chosen cell itself; two different cell classes would not fit one conditional
            // expression.
            CExtGridCellVariant& cell = c.bScientific ? static_cast<CExtGridCellVariant&>(scientific) : fraction;
            ASSERT_TRUE(cell.AssignString(szValue));
            EXPECT_EQ(c.szShown, FractionText(cell)) << loc.szCrt << " '" << szValue << "'";
            // Showing the number must not convert what is stored: the text is read for display
            // only.
            EXPECT_EQ(VT_BSTR, cell.vt) << "the value itself stays text";
        }
        setlocale(LC_ALL, strOld.c_str());
    }
}
