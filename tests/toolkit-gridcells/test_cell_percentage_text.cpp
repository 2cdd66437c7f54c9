// A percentage cell holding a text: the text is read as a number in the locale it is shown in,
// and the count of decimals comes from the type of the value held, a text, which has none of
// its own: "0,125" shows 13 % (12.5 rounded), where the double 0.125 shows 12.50 % with the
// locale's two decimals. A digit count set on the cell still decides. Run in a German and in
// the C locale (resource manager's language and C runtime together).
#include "GridCellsTestSupport.h"

#include <CExtGridCellPercentage.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
class PercentTextLocale
{
public:
    PercentTextLocale(WORD nLangId, const char* szCrt) : m_lang(nLangId)
    {
        const char* szOld = setlocale(LC_ALL, nullptr);
        m_strOldCrt = szOld != nullptr ? szOld : "C";
        setlocale(LC_ALL, szCrt);
    }
    ~PercentTextLocale() { setlocale(LC_ALL, m_strOldCrt.c_str()); }

private:
    telvtest::LangIdScope m_lang;
    std::string m_strOldCrt;
};
} // namespace

TEST(GridCellPercentage, TextValueDecimalsComeFromItsType)
{
    struct Case
    {
        const char* szWhat;
        bool bGerman;
        const char* szText; // null: the double dValue
        double dValue;
        INT nDigits;        // the cell's digit count (-1: automatic)
        BYTE nOptions;      // number options (bit 0 fixed decimals, bit 1 the value's decimals)
        const char* szShown;
    };
    const Case cases[] = {
        {"German text", true, "0,125", 0.0, -1, 1, "13%"},
        {"C text", false, "0.125", 0.0, -1, 1, "13%"},
        {"German double", true, nullptr, 0.125, -1, 1, "12,50%"},
        {"C double", false, nullptr, 0.125, -1, 1, "12.50%"},
        {"German text, the value's decimals asked for", true, "0,125", 0.0, -1, 3, "13%"},
        {"C text, decimals not fixed", false, "0.125", 0.0, -1, 0, "13%"},
        {"German text, one digit set", true, "0,125", 0.0, 1, 1, "12,5%"},
        {"C text, two digits set", false, "0.125", 0.0, 2, 1, "12.50%"},
        {"German text below a half", true, "0,1249", 0.0, -1, 1, "12%"},
        {"German text, a whole percentage", true, "0,5", 0.0, -1, 1, "50%"},
        {"German negative text", true, "-0,125", 0.0, -1, 1, "-13%"},
    };
    for (const Case& c : cases)
    {
        PercentTextLocale locale(c.bGerman ? 0x0407 : 0x007F, c.bGerman ? "German_Germany.1252" : "C");
        CExtGridCellPercentage cell;
        if (c.szText != nullptr)
            ASSERT_TRUE(cell.AssignString(c.szText)) << c.szWhat;
        else
        {
            VARIANT v;
            ::VariantInit(&v);
            v.vt = VT_R8;
            v.dblVal = c.dValue;
            ASSERT_TRUE(cell.AssignVariant(&v)) << c.szWhat;
        }
        cell.DigitCountSet(c.nDigits);
        cell.OptionsSet(c.nOptions);
        CString strShown;
        cell.TextGet(strShown);
        EXPECT_STREQ(c.szShown, strShown) << c.szWhat;
        EXPECT_EQ(c.szText != nullptr ? VT_BSTR : VT_R8, cell.vt) << c.szWhat << ": the value stays as it was";
    }
}
