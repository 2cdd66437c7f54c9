// The number cells' settings on copy (currency and object size), the object-size unit names from
// the resources, the plain number text of Boolean, 64-bit unsigned and date values, and the
// locale cell's input check for a cell that is neither number nor currency.
#include "GridCellsTestSupport.h"

#include <CExtGridCellCurrency.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellObjectSize.h>
#include <CExtGridCellSystemNumberCurrencyBase.h>
#include <ExtResourceManager.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The currency cell's own settings, as it keeps them.
class CopiesCurrency : public CExtGridCellCurrency
{
public:
    std::string Settings() const
    {
        return std::to_string(m_nOptions) + "|" + std::to_string(m_nDigitCount) + "|" +
               std::to_string(m_nLeadingZero) + "|" + std::to_string(m_nNegativeOrder) + "|" +
               std::to_string(m_nPositiveOrder) + "|" + (LPCSTR)m_strGrouping + "|" + (LPCSTR)m_strDecimalSeparator +
               "|" + (LPCSTR)m_strThousandSeparator + "|" + (LPCSTR)m_strCurrencySymbol + "|" +
               std::to_string(m_nEditFlags & 1);
    }
};

// String resources answered here; every other one is missing.
class CopiesStrings : public CExtResourceManager
{
public:
    explicit CopiesStrings(std::map<UINT, std::string> strings)
        : CExtResourceManager(true, 0x007F), m_strings(std::move(strings))
    {
    }
    bool LoadStringDefault(CString& str, UINT nID, WORD* = nullptr, HINSTANCE* = nullptr) override
    {
        m_asked.push_back(nID);
        const auto it = m_strings.find(nID);
        str.Empty();
        if (it == m_strings.end())
            return false;
        str = it->second.c_str();
        return true;
    }
    std::map<UINT, std::string> m_strings;
    std::vector<UINT> m_asked;
};

// A locale cell that is neither the number nor the currency cell.
class CopiesNeitherCell : public CExtGridCellSystemNumberCurrencyBase
{
public:
    INT IsCurrency() const override { return 2; }
};
} // namespace

// A currency cell copies every setting and the edit flag from a currency cell; from any other
// cell it drops its settings (options cleared, integers -1, texts empty) and keeps its edit flag.
TEST(GridCellNumberCopies, CurrencyAssign)
{
    telvtest::LangIdScope lang(0x007F);
    CopiesCurrency source;
    source.AssignInt64(12345, VT_CY);
    source.OptionsSet(3);
    source.DigitCountSet(3);
    source.LeadingZeroSet(0);
    source.NegativeOrderSet(5);
    source.PositiveOrderSet(2);
    source.GroupingSet("3;2;0");
    source.DecimalSeparatorSet(",");
    source.ThousandSeparatorSet("'");
    source.CurrencySymbolSet("EUR");
    source.PlainNumberEditSet(false);
    CExtGridCellNumber number;
    number.AssignInt32(9);
    number.OptionsSet(3);
    number.DigitCountSet(4);
    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pSource;
        bool bTargetPlainEdit;
        const char* szSettings;
    };
    const Case cases[] = {
        {"from a currency cell", &source, true, "3|3|0|5|2|3;2;0|,|'|EUR|0"},
        {"from a number cell, plain editing kept on", &number, true, "0|-1|-1|-1|-1|||||1"},
        {"from a number cell, plain editing kept off", &number, false, "0|-1|-1|-1|-1|||||0"},
    };
    for (const Case& c : cases)
    {
        CopiesCurrency target;
        target.OptionsSet(1);
        target.DigitCountSet(1);
        target.LeadingZeroSet(1);
        target.NegativeOrderSet(1);
        target.PositiveOrderSet(1);
        target.GroupingSet("3");
        target.DecimalSeparatorSet(".");
        target.ThousandSeparatorSet(",");
        target.CurrencySymbolSet("$");
        target.PlainNumberEditSet(c.bTargetPlainEdit);
        target.Assign(*c.pSource);
        EXPECT_EQ(c.szSettings, target.Settings()) << c.szWhat;
    }
}

// An object-size cell copies the unit from an object-size cell and goes back to the automatic
// unit from any other cell.
TEST(GridCellNumberCopies, ObjectSizeAssign)
{
    CExtGridCellObjectSize sized;
    sized.AssignInt32(2048);
    sized.UnitSet(5);
    CExtGridCellNumber number;
    number.AssignInt32(2048);
    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pSource;
        INT nUnit;
    };
    for (const Case& c : {Case{"from an object-size cell", &sized, 5}, Case{"from a number cell", &number, 0}})
    {
        CExtGridCellObjectSize target;
        target.UnitSet(3);
        target.Assign(*c.pSource);
        EXPECT_EQ(c.nUnit, target.UnitGet()) << c.szWhat;
        EXPECT_EQ(VT_I4, target.vt) << c.szWhat;
    }
}

// Units 1 to 7 take their names from the string resources 30578 to 30584; a missing resource
// gives the built-in name; other units have none and ask for nothing.
TEST(GridCellNumberCopies, ObjectSizeUnitNamesFromResources)
{
    auto* pStrings = new CopiesStrings({{30578, "Byte"},
                                        {30579, "KiB"},
                                        {30580, "MiB"},
                                        {30582, "TiB"},
                                        {30583, "PiB"},
                                        {30584, "EiB"},
                                        {30577, "wrong"},
                                        {30585, "wrong"}});
    const bool bAllowed = g_ResourceManager->IsCustomLangAllowed();
    const WORD nLangId = g_ResourceManager->GetLangIdDesired();
    g_ResourceManager.InstallResourceManager(pStrings);
    struct Case
    {
        INT nUnit;
        const char* szName;
    };
    const Case cases[] = {{1, "Byte"}, {2, "KiB"}, {3, "MiB"}, {4, "GB"}, {5, "TiB"},
                          {6, "PiB"},  {7, "EiB"}, {0, ""},    {8, ""},   {-1, ""}};
    CExtGridCellObjectSize cell;
    for (const Case& c : cases)
    {
        pStrings->m_asked.clear();
        CString strName;
        cell.UnitNameGet(c.nUnit, strName);
        EXPECT_STREQ(c.szName, strName) << c.nUnit;
        if (c.nUnit >= 1 && c.nUnit <= 7)
        {
            EXPECT_EQ(std::vector<UINT>{30577u + (UINT)c.nUnit}, pStrings->m_asked) << c.nUnit;
        }
        else
        {
            EXPECT_TRUE(pStrings->m_asked.empty()) << c.nUnit;
        }
    }
    // The shown text takes the name too.
    cell.AssignInt32(1536);
    CString strText;
    cell.TextGet(strText);
    EXPECT_STREQ("1.5 KiB", strText);
    g_ResourceManager.InstallResourceManager(nullptr);
    g_ResourceManager->AllowCustomLang(bAllowed);
    g_ResourceManager->SetLangIdDesired(nLangId);
}

// The plain, locale-free text of Boolean, 64-bit unsigned and date values (also by reference).
TEST(GridCellNumberCopies, PlainNumberTextOfMoreTypes)
{
    ULONGLONG nBig = 18446744073709551615ULL;
    DATE dDate = 2.0;
    struct Case
    {
        const char* szWhat;
        std::function<void(VARIANT&)> fnSet;
        const char* szText;
    };
    const Case cases[] = {
        {"VT_BOOL true", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, "-1"},
        {"VT_BOOL false", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_FALSE; }, "0"},
        {"VT_UI8 largest", [&](VARIANT& v) { v.vt = VT_UI8; v.ullVal = nBig; }, "18446744073709551615"},
        {"VT_UI8 by reference", [&](VARIANT& v) { v.vt = VT_UI8 | VT_BYREF; v.pullVal = &nBig; },
         "18446744073709551615"},
        {"VT_DATE with a time", [](VARIANT& v) { v.vt = VT_DATE; v.date = 36526.25; }, "36526.25"},
        {"VT_DATE whole day", [](VARIANT& v) { v.vt = VT_DATE; v.date = -3.0; }, "-3"},
        {"VT_DATE by reference", [&](VARIANT& v) { v.vt = VT_DATE | VT_BYREF; v.pdate = &dDate; }, "2"},
    };
    CExtGridCellNumber cell;
    for (const Case& c : cases)
    {
        VARIANT v;
        ::VariantInit(&v);
        c.fnSet(v);
        CString strText;
        EXPECT_TRUE(cell.PlainNumberTextGet(&v, strText)) << c.szWhat;
        EXPECT_STREQ(c.szText, strText) << c.szWhat;
    }
}

// A locale cell that is neither number nor currency refuses every typed text with E_FAIL, but
// takes the empty one.
TEST(GridCellNumberCopies, LocaleCellOfNeitherKindRefusesTypedText)
{
    CopiesNeitherCell cell;
    EXPECT_EQ(E_FAIL, cell.CheckTextInput("1"));
    EXPECT_EQ(E_FAIL, cell.CheckTextInput("abc"));
    EXPECT_EQ(S_OK, cell.CheckTextInput(""));
    EXPECT_EQ(S_OK, cell.CheckTextInput(nullptr));
}
