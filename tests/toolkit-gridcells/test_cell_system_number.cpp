// The regional-format number and currency cells: their texts in a German and in the C locale,
// the formatting rules under locale answers set here (separators, grouping, negative and
// currency formats), the value's range and digit limits, and stored forms they refuse.
#include "GridCellsTestSupport.h"

#include <CExtGridCellSystemCurrency.h>
#include <CExtGridCellSystemNumber.h>
#include <CExtGridCellString.h>
#include <ExtResourceManager.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{
// Locale answers given here; the rest from the language named.
class SysNumLocale : public CExtResourceManager
{
public:
    // The map's entries win over the language: a key found in it gets that text, and any other key
    // goes to the base class, which is built for nLangId.
    SysNumLocale(WORD nLangId, std::map<LCTYPE, std::string> values)
        : CExtResourceManager(true, nLangId), m_values(std::move(values))
    {
    }
    // Keeps the contract of the Win32 GetLocaleInfo call: a size of 0 asks for the length, and a
    // missing or too small buffer gives 0 with nothing written. On success the number of bytes
    // copied is returned.
    int QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData) override
    {
        const auto it = m_values.find(lcType);
        if (it == m_values.end())
            return CExtResourceManager::QueryLocaleInfo(lcType, lpData, cchData);
        // The count includes the terminator, so "3;0" needs 4 bytes and a buffer of 3 is refused.
        const int nNeeded = (int)it->second.size() + 1;
        if (cchData == 0)
            return nNeeded;
        if (lpData == nullptr || cchData < nNeeded)
            return 0;
        std::memcpy(lpData, it->second.c_str(), (size_t)nNeeded);
        return nNeeded;
    }

private:
    std::map<LCTYPE, std::string> m_values;
};

// Puts a SysNumLocale in place for one block. The initialisers read the old settings before the
// constructor body installs the new manager; afterwards they could only be read from the new one.
class SysNumLocaleScope
{
public:
    SysNumLocaleScope(WORD nLangId, std::map<LCTYPE, std::string> values)
        : m_bAllowed(g_ResourceManager->IsCustomLangAllowed()), m_nLangId(g_ResourceManager->GetLangIdDesired())
    {
        g_ResourceManager.InstallResourceManager(new SysNumLocale(nLangId, std::move(values)));
    }
    ~SysNumLocaleScope()
    {
        // The null install has to come first: the two settings below go to whatever
        // g_ResourceManager refers to at that moment, so setting them earlier would change the
        // manager that is being replaced.
        g_ResourceManager.InstallResourceManager(nullptr);
        g_ResourceManager->AllowCustomLang(m_bAllowed);
        g_ResourceManager->SetLangIdDesired(m_nLangId);
    }

private:
    bool m_bAllowed;
    WORD m_nLangId;
};

// Turns the cell's text into a std::string, so that EXPECT_EQ compares characters and prints both
// sides when a row fails.
std::string SysNumText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

// The eight bytes of the double as an integer, for writing into a stored form with U64. 1.0 gives
// 0x3FF0000000000000, and a NaN keeps its bit pattern because no numeric conversion takes place.
ULONGLONG SysNumBits(double d)
{
    ULONGLONG n = 0;
    std::memcpy(&n, &d, 8);
    return n;
}
} // namespace

// The texts of both locales; the text shown, typed back, gives the value.
TEST(GridCellSystemNumber, LocaleTable)
{
    // A null szC leaves the row out of the C run; the currency rows are checked under German only.
    struct Case
    {
        bool bCurrency;
        double dValue;
        const char* szGerman;
        const char* szC;
    };
    const Case cases[] = {
        {false, 1234.5, "1.234,5", "1,234.5"},
        {false, 1.999, "1,99", "1.99"},
        {false, 1234.0, "1.234", "1,234"},
        {false, 12345678901.0, "12.345.678.901", "12,345,678,901"},
        {false, -5.25, "-5,25", "-5.25"},
        {true, 1234.5, "1.234,5 \x80", nullptr},
        {true, -2.0, "-2 \x80", nullptr},
    };
    struct Locale
    {
        WORD nLangId;
        const char* szCrt;
    };
    // The language for the resource manager and the name for the C runtime are switched as a pair,
    // so both sides agree on the decimal separator.
    for (const Locale& loc : {Locale{0x0407, "German_Germany.1252"}, Locale{0x007F, "C"}})
    {
        telvtest::LangIdScope lang(loc.nLangId);
        // Copied into a string because setlocale returns a pointer to its own storage, which the
        // next call may overwrite.
        const std::string strOldCrt = setlocale(LC_ALL, nullptr);
        // A null return means that the runtime does not know this locale and has changed nothing,
        // so the test can end here without the restoring call at the loop's end.
        ASSERT_NE(nullptr, setlocale(LC_ALL, loc.szCrt));
        for (const Case& c : cases)
        {
            const char* szExpected = loc.nLangId == 0x0407 ? c.szGerman : c.szC;
            if (szExpected == nullptr)
                continue;
            std::unique_ptr<CExtGridCellSystemNumberCurrencyBase> pCell;
            if (c.bCurrency)
                pCell.reset(new CExtGridCellSystemCurrency);
            else
                pCell.reset(new CExtGridCellSystemNumber);
            pCell->DoubleSet(c.dValue);
            EXPECT_EQ(szExpected, SysNumText(*pCell)) << loc.szCrt << " " << c.dValue;
            CString strEdit;
            pCell->TextGetForEdit(strEdit);
            // The value is wiped before the edit text is put back, so the number compared below
            // can only come from parsing that text.
            pCell->DoubleSet(0.0);
            EXPECT_EQ(S_OK, pCell->CheckTextInput(strEdit)) << loc.szCrt << " '" << (LPCSTR)strEdit << "'";
            pCell->TextSet(strEdit);
            // The fraction shown is cut, so the value read back is the one shown.
            const double dShown = std::trunc(c.dValue * 100.0) / 100.0;
            // Worked for 1.999: times 100 is 199.9, cut to 199, divided gives 1.99, which is what
            // "1,99" must read back as. The tolerance allows for the last bits of the division and
            // the parsing.
            EXPECT_NEAR(dShown, pCell->DoubleGet(), 1e-9) << loc.szCrt << " '" << (LPCSTR)strEdit << "'";
        }
        setlocale(LC_ALL, strOldCrt.c_str());
    }
    // German reads "1,5" as one and a half.
    telvtest::LangIdScope lang(0x0407);
    // The C runtime's locale has already been put back, so here German comes from the LangIdScope
    // alone.
    CExtGridCellSystemNumber cell;
    cell.TextSet("1,5");
    EXPECT_DOUBLE_EQ(1.5, cell.DoubleGet());
}

// From a cell of another family the value is taken; a text value is read in the locale the
// cell shows its values in ("1,5" is one and a half under German), and a text that is no
// number raises the platform's OLE exception and leaves the value as it was.
TEST(GridCellSystemNumber, AssignFromOtherCellsReadsTheirTextInTheShownLocale)
{
    // NAN in dExpected marks the rows whose text must be refused, which selects the checks made
    // after the assignment.
    struct Case
    {
        WORD nLangId;
        bool bCurrency;
        const char* szSource;
        double dExpected; // NAN: the conversion fails
    };
    const Case cases[] = {
        {0x0407, false, "1,5", 1.5},
        {0x0407, true, "1234,25", 1234.25},
        {0x0407, false, "-0,125", -0.125},
        {0x007F, false, "1.5", 1.5},
        {0x007F, true, "1234.25", 1234.25},
        {0x0407, false, "abc", std::nan("")},
        {0x007F, true, "abc", std::nan("")},
    };
    for (const Case& c : cases)
    {
        telvtest::LangIdScope lang(c.nLangId);
        CExtGridCellString source;
        source.TextSet(c.szSource);
        std::unique_ptr<CExtGridCellSystemNumberCurrencyBase> pCell;
        if (c.bCurrency)
            pCell.reset(new CExtGridCellSystemCurrency);
        else
            pCell.reset(new CExtGridCellSystemNumber);
        // 5.0 is no row's expected result and is not zero, so a failed conversion that reset or
        // changed the value would show.
        pCell->DoubleSet(5.0);
        SCODE sc = S_OK;
        try
        {
            pCell->Assign(source);
        }
        catch (COleException* e)
        {
            // The code is read before Delete, because an MFC exception caught by pointer belongs
            // to the catcher and is gone after that call.
            sc = e->m_sc;
            e->Delete();
        }
        // Tested with isnan because a NaN is unequal to everything, itself included.
        if (std::isnan(c.dExpected))
        {
            EXPECT_TRUE(FAILED(sc)) << c.nLangId << " '" << c.szSource << "'";
            EXPECT_EQ(5.0, pCell->DoubleGet()) << c.nLangId << " '" << c.szSource << "'";
        }
        else
        {
            EXPECT_EQ(S_OK, sc) << c.nLangId << " '" << c.szSource << "'";
            EXPECT_DOUBLE_EQ(c.dExpected, pCell->DoubleGet()) << c.nLangId << " '" << c.szSource << "'";
        }
    }
}

// The formatting rules under locale answers set here (on the C locale's language).
TEST(GridCellSystemNumber, FormattingRulesTable)
{
    // A negative nMaxInteger gives the digit limit by its absolute value and also forbids negative
    // values: under -9 the number cell shows -5 as "5", while the currency cell still shows -3.5
    // as "-$3.5".
    struct Case
    {
        const char* szWhat;
        std::map<LCTYPE, std::string> locale;
        bool bCurrency;
        double dValue;
        INT nMaxInteger;
        INT nFraction;
        const char* szText;
    };
    const std::map<LCTYPE, std::string> plain = {{LOCALE_SDECIMAL, "."}, {LOCALE_STHOUSAND, ","},
                                                 {LOCALE_SGROUPING, "3;0"}, {LOCALE_INEGNUMBER, "1"},
                                                 {LOCALE_SNEGATIVESIGN, "-"}};
    // Works on a copy of the plain answers with one key replaced, so one row's change does not
    // reach the next.
    auto with = [&](LCTYPE t, const char* v) {
        std::map<LCTYPE, std::string> m = plain;
        m[t] = v;
        return m;
    };
    const std::map<LCTYPE, std::string> money = {
        {LOCALE_SMONDECIMALSEP, "."}, {LOCALE_SMONTHOUSANDSEP, ","}, {LOCALE_SMONGROUPING, "3;0"},
        {LOCALE_SCURRENCY, "$"},     {LOCALE_ICURRENCY, "0"},       {LOCALE_INEGCURR, "0"},
        {LOCALE_SNEGATIVESIGN, "-"}};
    auto moneyWith = [&](LCTYPE t, const char* v) {
        std::map<LCTYPE, std::string> m = money;
        m[t] = v;
        return m;
    };
    // Groups are counted from the right and a closing 0 repeats the last size. With "3;2;0",
    // 12345678 splits into 678, 45, 23 and 1, giving "1,23,45,678"; with "3" alone there is one
    // group and the rest stays together, "12345,678".
    const Case cases[] = {
        {"groups of three", plain, false, 1234567.25, 9, 2, "1,234,567.25"},
        {"3;2;0 groups", with(LOCALE_SGROUPING, "3;2;0"), false, 12345678.0, 9, 2, "1,23,45,678"},
        {"a single group of three", with(LOCALE_SGROUPING, "3"), false, 12345678.0, 9, 2, "12345,678"},
        {"no grouping", with(LOCALE_SGROUPING, "0;0"), false, 12345678.0, 9, 2, "12345678"},
        {"both separators '.' : the groups take ','", with(LOCALE_STHOUSAND, "."), false, 1234.5, 9, 2, "1,234.5"},
        {"both separators ',' : the groups take '.'",
         [&] {
             // Two keys change here, which the helper above cannot do, so the map is built in
             // place.
             std::map<LCTYPE, std::string> m = plain;
             m[LOCALE_SDECIMAL] = ",";
             m[LOCALE_STHOUSAND] = ",";
             return m;
         }(),
         false, 1234.5, 9, 2, "1.234,5"},
        {"fraction cut, not rounded", plain, false, 2.999, 9, 1, "2.9"},
        {"no fraction digits: no separator", plain, false, 12.75, 9, 0, "12"},
        {"negative fraction digits act as none", plain, false, 12.75, 9, -3, "12"},
        {"more integer digits than the limit: all shown, grouped", plain, false, 1234567.5, 3, 2, "1,234,567.5"},
        {"an exponent text gets no group separators", plain, false, 1e20, 9, 2, "1E+20"},
        {"negative format 0", with(LOCALE_INEGNUMBER, "0"), false, -5.0, 9, 2, "(5)"},
        {"negative format 2", with(LOCALE_INEGNUMBER, "2"), false, -5.0, 9, 2, "- 5"},
        {"negative format 3", with(LOCALE_INEGNUMBER, "3"), false, -5.0, 9, 2, "5-"},
        {"negative format 4", with(LOCALE_INEGNUMBER, "4"), false, -5.0, 9, 2, "5 -"},
        {"negative values forbidden: no sign", plain, false, -5.0, -9, 2, "5"},
        {"currency positive 0", money, true, 3.5, 9, 2, "$3.5"},
        {"currency positive 1", moneyWith(LOCALE_ICURRENCY, "1"), true, 3.5, 9, 2, "3.5$"},
        {"currency positive 2", moneyWith(LOCALE_ICURRENCY, "2"), true, 3.5, 9, 2, "$ 3.5"},
        {"currency positive 3", moneyWith(LOCALE_ICURRENCY, "3"), true, 3.5, 9, 2, "3.5 $"},
        {"currency negative 0", money, true, -3.5, 9, 2, "($3.5)"},
        {"currency negative 8", moneyWith(LOCALE_INEGCURR, "8"), true, -3.5, 9, 2, "-3.5 $"},
        {"currency negative 15", moneyWith(LOCALE_INEGCURR, "15"), true, -3.5, 9, 2, "(3.5 $)"},
        {"currency negative even when forbidden", moneyWith(LOCALE_INEGCURR, "1"), true, -3.5, -9, 2, "-$3.5"},
    };
    for (const Case& c : cases)
    {
        // Declared before the cell, so the cell is destroyed while this row's locale answers are
        // still installed.
        SysNumLocaleScope scope(0x007F, c.locale);
        std::unique_ptr<CExtGridCellSystemNumberCurrencyBase> pCell;
        if (c.bCurrency)
            pCell.reset(new CExtGridCellSystemCurrency);
        else
            pCell.reset(new CExtGridCellSystemNumber);
        pCell->MaxIntegerDigitsSet(c.nMaxInteger);
        pCell->FractionDigitsSet(c.nFraction);
        pCell->DoubleSet(c.dValue);
        EXPECT_EQ(c.szText, SysNumText(*pCell)) << c.szWhat;
    }
}

// One cell is carried through all the steps, so their order matters: the range 0 to 10 set early
// on still applies when -1 is stored and becomes 0, and the later 7 lies within it.
TEST(GridCellSystemNumber, RangeDigitsAndEmptiness)
{
    CExtGridCellSystemNumber cell;
    EXPECT_TRUE(cell.IsEmpty()) << "a new cell holds no value";
    cell.TextSet("");
    EXPECT_FALSE(cell.IsEmpty());
    EXPECT_EQ(0.0, cell.DoubleGet());
    cell.DoubleSet(20.0);
    // The range also acts on the value already held: 20 becomes 10 without another DoubleSet.
    cell.RangeSet(0.0, 10.0);
    EXPECT_EQ(10.0, cell.DoubleGet());
    cell.DoubleSet(-1.0);
    EXPECT_EQ(0.0, cell.DoubleGet());
    // The sign is split off as a separate setting: -5 reads back as 5 digits with negative values
    // forbidden, and the positive 5 below allows them again.
    cell.MaxIntegerDigitsSet(-5);
    EXPECT_EQ(5, cell.MaxIntegerDigitsGet());
    EXPECT_FALSE(cell.NegativeValuesAllowGet());
    cell.MaxIntegerDigitsSet(5);
    EXPECT_TRUE(cell.NegativeValuesAllowGet());
    cell.LongSet(7);
    COleCurrency cy;
    cell.CurrencyGet(cy);
    // An OLE currency is an integer scaled by 10000, so 7 becomes 70000.
    EXPECT_EQ(70000, cy.m_cur.int64);
    cell.Empty();
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_EQ(0.0, cell.DoubleGet());
    // Number and currency cells compare by value; a string cell's text becomes the value.
    CExtGridCellSystemCurrency money;
    money.DoubleSet(3.0);
    CExtGridCellSystemNumber number;
    number.DoubleSet(2.0);
    // Compared from both sides, since each class brings its own side to the comparison: 2 against
    // 3 gives -1, and 3 against 2 gives 1.
    EXPECT_EQ(-1, number.CompareEx(money, 0, 0));
    EXPECT_EQ(1, money.CompareEx(number, 0, 0));
    // Fixes the locale before the text is assigned, so that the point in "12.5" is read as the
    // decimal separator whatever language was set before.
    telvtest::LangIdScope lang(0x007F);
    CExtGridCellString text;
    text.TextSet("12.5");
    number.Assign(text);
    EXPECT_DOUBLE_EQ(12.5, number.DoubleGet());
}

// Stored forms that break the cell's rules are refused (the forms of filled cells are in the
// stored-forms table of all value and text cells).
TEST(GridCellSystemNumber, DamagedStoredFormsAreRefused)
{
    const CellBytes layers = CellsExLayersForm(0x40000000, 0).b;
    // Writes the cell's own fields behind the layers' bytes: three doubles (24 bytes), two digit
    // counts (8), six colours (24) and the flag. The order must match what Serialize reads.
    auto form = [&](double dValue, double dMin, double dMax, DWORD nMaxInteger, DWORD nFraction, DWORD nFlag) {
        CellsBytesBuilder b;
        b.Raw(layers).U64(SysNumBits(dValue)).U64(SysNumBits(dMin)).U64(SysNumBits(dMax)).U32(nMaxInteger).U32(nFraction);
        b.U32(0x030201).U32(0x060504).U32(0x090807).U32(0x0C0B0A).U32(0x0F0E0D).U32(0x121110).U32(nFlag);
        return b.b;
    };
    // Also the source of the cut form below, which ends 42 bytes past the layers: 32 for the
    // doubles and counts, then two whole colours and half of the third.
    const CellBytes whole = form(42.5, -10.0, 100.0, 4, 3, 0);
    struct Bad
    {
        const char* szWhat;
        CellBytes bytes;
        int nCause;
    };
    // The counts are passed as DWORD but stand for signed values: 0xFFFFFFFF is -1 and 0xFFFFFFFE
    // is -2. MaxIntegerDigitsSet takes a negative count as a notation, but in the stored form it
    // is refused.
    const Bad bad[] = {
        {"a value that is no number", form(std::nan(""), -10.0, 100.0, 4, 3, 1), CArchiveException::badIndex},
        {"a minimum above the maximum", form(1.0, 5.0, 2.0, 4, 3, 1), CArchiveException::badIndex},
        {"a negative fraction digit count", form(1.0, 0.0, 2.0, 4, 0xFFFFFFFF, 1), CArchiveException::badIndex},
        {"a negative integer digit count", form(1.0, 0.0, 2.0, 0xFFFFFFFE, 2, 1), CArchiveException::badIndex},
        {"cut inside the colours",
         CellBytes(whole.begin(), whole.begin() + (long)(layers.size() + 8 * 3 + 4 * 2 + 10)),
         CArchiveException::endOfFile},
    };
    CExtGridCellSystemNumber good;
    // Shows that the layout built by hand is one the cell accepts; without this the refusals below
    // would say nothing about the damaged fields. CellsLoad gives -1 when no archive exception was
    // raised.
    EXPECT_EQ(-1, CellsLoad(whole, [&](CArchive& ar) { good.Serialize(ar); })) << "the whole form loads";
    for (const Bad& b : bad)
    {
        // A new cell for each row, so nothing left by a load that broke off halfway reaches the
        // next one.
        CExtGridCellSystemNumber read;
        EXPECT_EQ(b.nCause, CellsLoad(b.bytes, [&](CArchive& ar) { read.Serialize(ar); })) << b.szWhat;
    }
}

// A copy or a loaded cell keeps the source's empty state: an empty cell's copy shows nothing
// (not "0"), a filled one's copy shows its value.
TEST(GridCellSystemNumber, CopiesAndLoadedCellsKeepTheEmptyState)
{
    telvtest::LangIdScope lang(0x007F);
    for (bool bEmpty : {true, false})
    {
        CExtGridCellSystemNumber source;
        // An empty cell also answers 0.0 from DoubleGet, so both sources hold the same number and
        // only the empty state tells them apart.
        if (!bEmpty)
            source.DoubleSet(0.0);
        CExtGridCellSystemCurrency target;
        // Filled first, and of the other class, so an empty result must have been taken over from
        // the source.
        target.DoubleSet(5.0);
        target.Assign(source);
        EXPECT_EQ(bEmpty, target.IsEmpty()) << "assigned, source empty " << bEmpty;
        std::unique_ptr<CExtGridCell> pClone(source.Clone());
        ASSERT_NE(nullptr, pClone);
        EXPECT_EQ(bEmpty, pClone->IsEmpty()) << "cloned, source empty " << bEmpty;
        EXPECT_EQ(bEmpty ? "" : "0", SysNumText(*pClone));
        // WriteObject stores the class along with the data, which lets ReadObject create the cell
        // itself; the plain Serialize further down writes only the body and needs an existing cell
        // to load into.
        const CellBytes stored = CellsStore([&](CArchive& ar) { ar.WriteObject(&source); });
        CObject* pObject = nullptr;
        EXPECT_EQ(-1, CellsLoad(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
        // The cast holds because ReadObject was given CExtGridCell's runtime class and raises an
        // exception for an object not derived from it. The unique_ptr then frees the new cell.
        std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
        ASSERT_NE(nullptr, pRead);
        EXPECT_EQ(bEmpty, pRead->IsEmpty()) << "loaded, source empty " << bEmpty;
        // Loading over a filled cell takes the stored state too.
        CExtGridCellSystemNumber over;
        over.DoubleSet(7.0);
        const CellBytes body = CellsStore([&](CArchive& ar) { source.Serialize(ar); });
        EXPECT_EQ(-1, CellsLoad(body, [&](CArchive& ar) { over.Serialize(ar); }));
        EXPECT_EQ(bEmpty, over.IsEmpty()) << "loaded over a filled cell, source empty " << bEmpty;
    }
}
