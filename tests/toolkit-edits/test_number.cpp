// The locale number and currency edits: display form from the locale tables (the locale is
// pinned through the resource manager's language), typing, deleting and pasting rules,
// value conversion, the range check, focus-loss options, scientific notation and settings
// changes.
#include "EditsTestSupport.h"

#include <CExtEditSystemNumber.h>

#include <cmath>
#include <memory>

using namespace edittest;

namespace {

const WORD LANG_DE = 0x0407, LANG_US = 0x0409;

// The locale's currency symbol as the system writes it in the program's code page.
std::string CurrencySymbol(WORD nLang)
{
    char sz[16] = "";
    ::GetLocaleInfoA(MAKELCID(nLang, SORT_DEFAULT), LOCALE_SCURRENCY, sz, sizeof(sz));
    return sz;
}

// Edits whose negative format a test chooses (the locale tables give one per language).
class NumberProbe : public CExtEditSystemNumber
{
public:
    using CExtEditSystemNumber::CExtEditSystemNumber;
    void SetNegativeFormat(int n) { m_nNegativeFormat = n; }
};

class CurrencyProbe : public CExtEditSystemCurrency
{
public:
    using CExtEditSystemCurrency::CExtEditSystemCurrency;
    void SetNegativeFormat(int n) { m_nNegativeFormat = n; }
};

// A number edit with a typing rule of its own: a typed 7 goes in as a 1.
class NumberOwnTypingRule : public CExtEditSystemNumber
{
public:
    using CExtEditSystemNumber::CExtEditSystemNumber;
    int m_nCalls = 0;

protected:
    bool ProcessCharPart(CString& strText, int& nStart, int& nEnd, UINT nChar, bool bExponentPart) override
    {
        ++m_nCalls;
        return CExtEditSystemNumber::ProcessCharPart(strText, nStart, nEnd, nChar == '7' ? '1' : nChar,
                                                     bExponentPart);
    }
};

class NumberTest : public EditsFixture
{
protected:
    template <class T>
    T& Attach(std::unique_ptr<T>& p, UINT nID = IDC_ED_FIRST)
    {
        EXPECT_TRUE(p->SubclassDlgItem(nID, &dlg));
        hEdit = p->GetSafeHwnd();
        Focus(hEdit);
        return *p;
    }
    void TearDown() override
    {
        // Focus leaves the edits before they go.
        Focus(Item(IDC_ED_LAST));
        EditsFixture::TearDown();
    }
    std::string Text() const { return TextOf(hEdit); }
    std::string Sel() const { return SelOf(hEdit); }
    void Caret(int n) { ::SendMessageA(hEdit, EM_SETSEL, n, n); }
    // Focus loss: the focus moves to the last edit of the dialog.
    void LeaveEdit() { Focus(Item(IDC_ED_LAST)); }

    HWND hEdit = nullptr;
};

TEST_F(NumberTest, GermanCurrencyFormatsWithItsSymbolSeparatorsAndDigits)
{
    LocaleScope locale(LANG_DE);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    CExtEditSystemCurrency& cur = Attach(p);
    EXPECT_EQ(2, cur.GetFractionDigits());
    const std::string strEuro = CurrencySymbol(LANG_DE);
    cur.SetValue(1234.5, false);
    EXPECT_EQ("1.234,50 " + strEuro, Text());
    cur.SetValue(1234.5);
    EXPECT_EQ("1.234,5 " + strEuro, Text());
    EXPECT_DOUBLE_EQ(1234.5, cur.GetValue());
    EXPECT_EQ(1234, cur.GetIntValue());
    cur.SetValue(-2.25);
    EXPECT_DOUBLE_EQ(-2.25, cur.GetValue());
    EXPECT_EQ(-22500, cur.GetCurrencyValue().m_cur.int64);
}

TEST_F(NumberTest, CurrencyTypingGroupsAndStopsAtTheWholeDigits)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    CExtEditSystemCurrency& cur = Attach(p);
    Type({'1', '2', '3', '4', '5', '6', '7'});
    EXPECT_EQ("$1,234,567", Text());
    EXPECT_EQ("10,10", Sel());
    Type({'8', '9'});
    EXPECT_EQ("$123,456,789", Text());
    Type({'0'});
    EXPECT_EQ("$123,456,789", Text()) << "a tenth whole digit is refused";
    EXPECT_TRUE(cur.ModifyOptions(CExtEditSystemNumberCurrencyBase::OPT_ADVANCE_FRACTION, 0));
    Type({'8'});
    EXPECT_EQ("$123,456,789.8", Text()) << "with the option it goes on into the fraction";
    // Letters and a second separator are refused; the separator key before the 1 of $12.34
    // only moves the caret behind the existing one.
    cur.SetWindowText("$12.34");
    Caret(1);
    Type({'A', VK_OEM_PERIOD});
    EXPECT_EQ("$12.34", Text());
    EXPECT_EQ("4,4", Sel());
    // A full fraction is overwritten before its last digit, refused at its end.
    cur.SetWindowText("$1.23");
    Caret(4);
    Type({'4'});
    EXPECT_EQ("$1.24", Text());
    Type({'5'});
    EXPECT_EQ("$1.24", Text());
    cur.SetValue(1.999);
    EXPECT_EQ("$1.99", Text()) << "truncated, not rounded";
}

TEST_F(NumberTest, CurrencyDeletionStepsOverTheSymbolAndGroupSeparators)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    Attach(p).SetWindowText("$12");
    Caret(0);
    Type({VK_DELETE});
    EXPECT_EQ("$12", Text());
    EXPECT_EQ("1,1", Sel());
    Type({VK_BACK});
    EXPECT_EQ("$12", Text()) << "Backspace right behind the symbol deletes nothing";
    Type({VK_DELETE});
    EXPECT_EQ("$2", Text());
    // Backspace right behind a group separator moves in front of it; the next one deletes.
    p->SetWindowText("$1,234");
    Caret(3);
    Type({VK_BACK});
    EXPECT_EQ("$1,234", Text());
    EXPECT_EQ("2,2", Sel());
    Type({VK_BACK});
    EXPECT_EQ("$234", Text());
    EXPECT_EQ("1,1", Sel());
}

TEST_F(NumberTest, CurrencyPasteKeepsDigitsAndTheFirstSeparator)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    Attach(p);
    SetClipboardText("abc1x2.5");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("$125", Text()) << "into an empty edit only the digits remain";
    p->SetWindowText("$3");
    Caret(2);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("$312.5", Text());
    EXPECT_EQ("6,6", Sel());
}

TEST_F(NumberTest, CurrencyIntValuesAndNegativeAffixes)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CurrencyProbe>(9, 2);
    CurrencyProbe& cur = Attach(p);
    cur.SetIntValue(123);
    EXPECT_EQ("$123", Text());
    cur.SetNegativeFormat(1);
    cur.SetIntValue(-5);
    EXPECT_EQ("-$5", Text());
    EXPECT_EQ(-5, cur.GetIntValue());
    cur.AllowNegative(false);
    EXPECT_EQ("$5", Text()) << "the text is re-validated without its sign";
    cur.SetIntValue(-5);
    EXPECT_EQ("$5", Text());
    cur.AllowNegative(true);
    // Format 8: the sign key puts the sign in front; Backspace right behind it removes it.
    cur.SetNegativeFormat(8);
    cur.SetWindowText("12");
    EXPECT_EQ("$12", Text());
    Caret(3);
    Type({VK_OEM_MINUS});
    EXPECT_EQ("-12 $", Text());
    Caret(1);
    Type({VK_BACK});
    EXPECT_EQ("$12", Text());
}

TEST_F(NumberTest, FocusLossFillsAndTrims)
{
    LocaleScope locale(LANG_US);
    struct Row { const char* what; DWORD dwOptions; const char* text; const char* after; };
    const Row rows[] = {
        {"0x80 leading zeros", CExtEditSystemNumberCurrencyBase::OPT_TRIM_LEADING, "$007.5", "$7.5"},
        {"0x80 only zeros", CExtEditSystemNumberCurrencyBase::OPT_TRIM_LEADING, "$000", "$0"},
        {"0x20 fraction", CExtEditSystemNumberCurrencyBase::OPT_FILL_FRACTION, "$7", "$7.00"},
        {"0x20 empty", CExtEditSystemNumberCurrencyBase::OPT_FILL_FRACTION, "", "$0.00"},
        {"0x20 and 0x40 empty", CExtEditSystemNumberCurrencyBase::OPT_FILL_FRACTION
                                    | CExtEditSystemNumberCurrencyBase::OPT_KEEP_EMPTY, "", ""},
        {"0x10 leading zeros keep the value", CExtEditSystemNumberCurrencyBase::OPT_FILL_WHOLE, "$12.5",
         "$000,000,012.5"},
        {"no option", 0, "$007", "$007"},
    };
    for (const Row& r : rows) {
        auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
        Attach(p);
        p->ModifyOptions(r.dwOptions, 0);
        p->SetWindowText(r.text);
        LeaveEdit();
        EXPECT_EQ(r.after, Text()) << r.what;
        p->UnsubclassWindow();
    }
    // The whole-part filling keeps the value.
    auto p = std::make_unique<CExtEditSystemNumber>(4, 2);
    Attach(p);
    p->ModifyOptions(CExtEditSystemNumberCurrencyBase::OPT_FILL_WHOLE, 0);
    p->SetWindowText("12");
    LeaveEdit();
    EXPECT_EQ("0,012", Text());
    EXPECT_DOUBLE_EQ(12.0, p->GetValue());
}

TEST_F(NumberTest, SettingsChangeOfTheRegionalSettingsKeepsTheValue)
{
    auto locale = std::make_unique<LocaleScope>(LANG_DE);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    Attach(p);
    p->SetValue(1234.5);
    const std::string before = Text();
    // Another section changes nothing.
    p->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Windows"));
    p->SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(before, Text());
    g_ResourceManager->SetLangIdDesired(LANG_US);
    p->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ("$1,234.5", Text());
    EXPECT_DOUBLE_EQ(1234.5, p->GetValue());
}

TEST_F(NumberTest, SetValueBeyondTheWholeDigitsClampsToTheLargestValue)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemNumber>(3, 2);
    CExtEditSystemNumber& num = Attach(p);
    num.SetValue(12345.6);
    EXPECT_EQ("999.99", Text()) << "no digits moved into the fraction";
    EXPECT_DOUBLE_EQ(999.99, num.GetValue());
    num.SetValue(-12345.6);
    EXPECT_EQ("-999.99", Text());
    // The limit holds for the digits as they are printed: values that round up to a
    // whole digit more are the largest value too.
    auto q = std::make_unique<CExtEditSystemNumber>(2, 2);
    CExtEditSystemNumber& small = Attach(q, IDC_ED_FIRST + 1);
    struct Row { double dValue; const char* strText; };
    const Row rows[] = {
        {99.9999996, "99.99"}, {-99.9999996, "-99.99"}, {99.99, "99.99"}, {9.9999996, "10"},
        {0.5, "0.5"}, {100.0, "99.99"},
    };
    for (const Row& r : rows) {
        small.SetValue(r.dValue);
        EXPECT_EQ(r.strText, Text()) << r.dValue;
    }
    hEdit = num.GetSafeHwnd();
    Focus(hEdit);
    // The range check sees the clamped value.
    num.SetRange(0, 500);
    num.SetValue(12345.6);
    EXPECT_EQ("500", Text());
    // Range 0 to 100: typing 1, 5, 0 ends at 100.
    num.SetRange(0, 100);
    num.SetWindowText("");
    Caret(0);
    Type({'1', '5', '0'});
    EXPECT_EQ("100", Text());
    // Clearing the text while the range excludes 0 shows the minimum.
    num.SetRange(1, 100);
    num.SetSel(0, -1);
    Type({VK_DELETE});
    EXPECT_EQ("1", Text());
    EXPECT_EQ("1,1", Sel());
}

TEST_F(NumberTest, NumberNegativeFormatZeroTogglesParentheses)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<NumberProbe>(9, 2);
    NumberProbe& num = Attach(p);
    num.SetNegativeFormat(0);
    num.SetWindowText("12");
    Caret(2);
    Type({VK_OEM_MINUS});
    EXPECT_EQ("(12)", Text());
    EXPECT_DOUBLE_EQ(-12.0, num.GetValue());
    Chord(VK_SHIFT, '9');
    EXPECT_EQ("12", Text()) << "'(' switches the sign back";
    // Typing "e" without scientific notation is refused; a selection goes with Ctrl+A's
    // control character.
    Type({'E'});
    EXPECT_EQ("12", Text());
    num.SetSel(0, 1);
    num.SendMessage(WM_CHAR, 1, 1);
    EXPECT_EQ("2", Text());
    // Backspace right behind a group separator moves the caret in front of it.
    num.SetWindowText("1234");
    EXPECT_EQ("1,234", Text());
    Caret(2);
    Type({VK_BACK});
    EXPECT_EQ("1,234", Text());
    EXPECT_EQ("1,1", Sel());
    // A Backspace that takes a separator's place keeps the caret in front of the separator.
    num.SetWindowText("1234567");
    EXPECT_EQ("1,234,567", Text());
    Caret(5);
    Type({VK_BACK});
    EXPECT_EQ("123,567", Text());
    EXPECT_EQ("3,3", Sel());
}

TEST_F(NumberTest, ScientificNotation)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemNumber>(9, 2, true);
    CExtEditSystemNumber& num = Attach(p);
    Type({'1', VK_OEM_PERIOD, '5', 'E', '3'});
    EXPECT_EQ("1.5e3", Text());
    EXPECT_DOUBLE_EQ(1500.0, num.GetValue());
    EXPECT_DOUBLE_EQ(1.5, num.GetMantissa());
    EXPECT_DOUBLE_EQ(3.0, num.GetExponent());
    Type({'E'});
    EXPECT_EQ("1.5e3", Text()) << "a second marker is refused";
    // The int value is the whole value rounded, the exponent included; 0 outside the int
    // range.
    struct IntRow { const char* strText; int nValue; };
    const IntRow intRows[] = {
        {"1.5e3", 1500}, {"-2e-2", 0}, {"2.5e1", 25}, {"-1.5e3", -1500}, {"7.26e-1", 1},
        {"9e9", 0}, {"12", 12},
    };
    for (const IntRow& r : intRows) {
        num.SetWindowText(r.strText);
        EXPECT_EQ(r.strText, Text());
        EXPECT_EQ(r.nValue, num.GetIntValue()) << r.strText;
    }
    num.SetWindowText("1.5e3");
    // An upper-case marker is read and written back lower-case.
    num.SetWindowText("-2E-2");
    EXPECT_EQ("-2e-2", Text());
    EXPECT_DOUBLE_EQ(-0.02, num.GetValue());
    // Backspace right behind the marker drops it with the exponent.
    num.SetWindowText("12e34");
    Caret(3);
    Type({VK_BACK});
    EXPECT_EQ("12", Text());
    // Focus loss formats mantissa and exponent each with its own sign.
    num.ModifyOptions(CExtEditSystemNumberCurrencyBase::OPT_FILL_FRACTION, 0);
    num.SetWindowText("-1.5e3");
    LeaveEdit();
    EXPECT_EQ("-1.50e3", Text());
    EXPECT_DOUBLE_EQ(-1500.0, num.GetValue());
}

// Typed characters go through the edit's typing rule in both notations, so a derived edit
// that replaces the rule sees every key.
TEST_F(NumberTest, TypingGoesThroughTheEditsOwnTypingRule)
{
    LocaleScope locale(LANG_US);
    // Each row on a plain edit of its own (the dialog's fourth control is a rich edit).
    struct Row { UINT nID; bool bScientific; std::vector<WORD> keys; const char* strText; int nCalls; };
    const Row rows[] = {
        {IDC_ED_FIRST, false, {'7', '2'}, "12", 2},
        {IDC_ED_SECOND, false, {'3', VK_OEM_PERIOD, '7'}, "3.1", 3},
        {IDC_ED_THIRD, true, {'7', '2'}, "12", 2},
        {IDC_ED_LAST, true, {'2', 'E', '7'}, "2e1", 2},   // the marker itself goes in without the rule
    };
    std::vector<std::unique_ptr<NumberOwnTypingRule>> edits;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strText);
        edits.push_back(std::make_unique<NumberOwnTypingRule>(9, 2, r.bScientific));
        NumberOwnTypingRule& num = Attach(edits.back(), r.nID);
        Type(r.keys);
        EXPECT_EQ(r.strText, Text());
        EXPECT_EQ(r.nCalls, num.m_nCalls);
    }
}

// The user's own regional values for one test.
class UserLocaleScope
{
public:
    UserLocaleScope(std::initializer_list<std::pair<LCTYPE, LPCSTR>> values)
    {
        for (const auto& v : values) {
            char sz[32] = "";
            ::GetLocaleInfoA(LOCALE_USER_DEFAULT, v.first, sz, sizeof(sz));
            m_old.emplace_back(v.first, sz);
            ::SetLocaleInfoA(LOCALE_USER_DEFAULT, v.first, v.second);
        }
    }
    ~UserLocaleScope()
    {
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it)
            ::SetLocaleInfoA(LOCALE_USER_DEFAULT, it->first, it->second.c_str());
    }
    UserLocaleScope(const UserLocaleScope&) = delete;
    UserLocaleScope& operator=(const UserLocaleScope&) = delete;

private:
    std::vector<std::pair<LCTYPE, std::string>> m_old;
};

TEST(NumberLocale, DecimalAndGroupSeparatorNeverTheSame)
{
    // The user's settings decide while the resource manager has no language of its own.
    ASSERT_FALSE(g_ResourceManager->IsCustomLangAllowed());
    UserLocaleScope separators({{LOCALE_SDECIMAL, "."}, {LOCALE_STHOUSAND, "."}});
    char sz[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sz, sizeof(sz));
    ASSERT_STREQ(".", sz) << "the system keeps the user's separators";
    CExtEditSystemNumber num(9, 2);
    EXPECT_STREQ(".", num.GetDecimalSeparator());
    EXPECT_STREQ(",", num.GetGroupSeparator());
}

} // namespace

namespace {

// The colour of one character of a rich edit.
COLORREF CharColour(HWND hRich, int nIndex)
{
    CHARRANGE cr = {nIndex, nIndex + 1};
    ::SendMessageA(hRich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    CHARFORMATA cf = {};
    cf.cbSize = sizeof(cf);
    ::SendMessageA(hRich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf.crTextColor;
}

TEST_F(NumberTest, RichEditColoursThePartsAndTabLeavesTheEdit)
{
    LocaleScope locale(LANG_US);
    const COLORREF WHOLE = RGB(200, 0, 0), FRACTION = RGB(0, 150, 0), GROUP = RGB(0, 0, 200),
                   SEPARATOR = RGB(120, 0, 120);
    // The edit sits in a child window of the dialog, as an in-place editor in a grid does.
    HWND hHost = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 180, 200, 30, dlg.m_hDlg,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hHost);
    HWND hRich = ::CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0,
                                   200, 24, hHost, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hRich);
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    ASSERT_TRUE(p->SubclassWindow(hRich));
    hEdit = hRich;
    ASSERT_TRUE(p->IsRichMode());
    p->SetWholePartColor(WHOLE);
    p->SetFractionPartColor(FRACTION);
    p->SetGroupSeparatorColor(GROUP);
    p->SetDecimalSeparatorColor(SEPARATOR);
    p->SetValue(1234.5, false);
    ASSERT_EQ("$1,234.50", std::string(p->GetEditText()));
    struct Row { int nIndex; COLORREF clr; };
    const Row rows[] = {{1, WHOLE}, {2, GROUP}, {5, WHOLE}, {6, SEPARATOR}, {7, FRACTION}, {8, FRACTION}};
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, CharColour(hRich, r.nIndex)) << r.nIndex;
    // Tab, as a grid hands it to its in-place editor, moves the focus in the host's dialog
    // and inserts nothing.
    Focus(hRich);
    ::SendMessageA(hRich, EM_SETSEL, 0, 0);
    EXPECT_EQ(0, ::SendMessageA(hRich, WM_KEYDOWN, VK_TAB, 0));
    Pump(dlg.m_hDlg);
    EXPECT_NE(hRich, ::GetFocus());
    EXPECT_EQ("$1,234.50", std::string(p->GetEditText()));
    p->UnsubclassWindow();
    ::DestroyWindow(hHost);
}

} // namespace

namespace {

TEST_F(NumberTest, GroupSizesOfTheLocaleDecideTheGrouping)
{
    // The user's settings decide while the resource manager has no language of its own.
    ASSERT_FALSE(g_ResourceManager->IsCustomLangAllowed());
    struct Row { const char* grouping; const char* text; };
    const Row rows[] = {{"3;0", "1,234,567"}, {"3;2;0", "12,34,567"}, {"3", "1234,567"}, {"0", "1234567"}};
    for (const Row& r : rows) {
        UserLocaleScope user({{LOCALE_SDECIMAL, "."}, {LOCALE_STHOUSAND, ","}, {LOCALE_SGROUPING, r.grouping}});
        auto p = std::make_unique<CExtEditSystemNumber>(9, 2);
        Attach(p).SetWindowText("1234567");
        EXPECT_EQ(r.text, Text()) << r.grouping;
        p->UnsubclassWindow();
    }
}

TEST_F(NumberTest, WholeDigitsAndTheNegativePermission)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemNumber>(9, 2);
    CExtEditSystemNumber& num = Attach(p);
    num.SetWindowText("-123456");
    EXPECT_EQ("-123,456", Text());
    num.SetMaxWholeDigits(-5);
    EXPECT_EQ(5, num.GetMaxWholeDigits());
    EXPECT_FALSE(num.IsNegativeAllowed());
    EXPECT_EQ("12,345.6", Text()) << "no sign, and the sixth digit went into the fraction";
    Caret(0);
    Type({VK_OEM_MINUS});
    EXPECT_EQ("12,345.6", Text()) << "the sign key does nothing";
    num.SetMaxWholeDigits(5);
    EXPECT_TRUE(num.IsNegativeAllowed());
    Type({VK_OEM_MINUS});
    EXPECT_EQ("-12,345.6", Text());
    // Digits beyond the whole part become at most the fraction digits.
    num.SetWindowText("12345678");
    EXPECT_EQ("12,345.67", Text());
    num.SetFractionDigits(0);
    EXPECT_EQ("12,345", Text());
    num.SetWindowText("-12345");
    double dMin = 0, dMax = 0;
    num.SetRange(-10, 10);
    num.GetRange(&dMin, nullptr);
    num.GetRange(nullptr, &dMax);
    EXPECT_EQ(-10.0, dMin);
    EXPECT_EQ(10.0, dMax);
    EXPECT_EQ("-10", Text());
}

TEST_F(NumberTest, CurrencyPasteReadsTheWideClipboardText)
{
    LocaleScope locale(LANG_US);
    struct Row
    {
        const char* strCase;
        const wchar_t* strWide;
        const char* strNarrow; // nullptr: the wide text alone
        const char* strExpected;
    };
    const Row rows[] = {
        {"wide digits alone", L"12", nullptr, "$12"},
        {"a character outside the code page dropped like any letter", L"7\x4E00" L"8", nullptr, "$78"},
        {"wide text read before the narrow text", L"12", "34", "$12"},
        {"wide text with a character outside the code page before the narrow text", L"5\x4E00", "34", "$5"},
    };
    auto p = std::make_unique<CExtEditSystemCurrency>(9, 2);
    Attach(p);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        p->SetWindowText("");
        Caret(0);
        ASSERT_EQ("", Text());
        ASSERT_TRUE(telvtest::PutClipboardWideText(row.strWide, row.strNarrow));
        Chord(VK_CONTROL, 'V');
        EXPECT_EQ(row.strExpected, Text());
    }
}

TEST_F(NumberTest, ScientificPasteAndMantissaExponentSetters)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemNumber>(9, 2, true);
    CExtEditSystemNumber& num = Attach(p);
    SetClipboardText("x2.5e-3");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("25e-3", Text()) << "into an empty edit the mantissa keeps its digits, the exponent comes along";
    num.SetWindowText("1.5e3");
    Caret(5);
    SetClipboardText("12");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("1.5e312", Text()) << "a paste behind the marker goes into the exponent";
    // Into the exponent a pasted marker goes like any letter: the text keeps one marker.
    Caret(7);
    SetClipboardText("4e5");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("1.5e31245", Text());
    num.SetWindowText("1.5e312");
    num.SetMantissa(-4.25);
    EXPECT_EQ("-4.25e312", Text());
    num.SetExponent(-2);
    EXPECT_EQ("-4.25e-2", Text());
    EXPECT_DOUBLE_EQ(-0.0425, num.GetValue());
    // The range check writes the bound into the mantissa.
    num.SetRange(-1, 1);
    EXPECT_EQ("-1e-2", Text());
    EXPECT_DOUBLE_EQ(-1.0, num.GetMantissa());
}

// The per-part operations of the number edit, with the US locale (separator ".", group
// separator ",", groups of three, 2 fraction digits) and 9 whole digits.
TEST_F(NumberTest, PartOperationsExtractFormatAndReadOnePart)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<NumberProbe>(9, 2, true);
    NumberProbe& num = Attach(p);
    num.SetNegativeFormat(1);
    struct ExtractRow { const char* strIn; int nStart, nEnd; bool bDigitsOnly; const char* strOut; int nOutStart, nOutEnd; };
    const ExtractRow extracts[] = {
        {"-1,234.5", 3, 8, false, "1234.5", 1, 6},
        {"-1,234.5", 3, 8, true, "12345", 1, 5},
        {"(12)", 2, 2, false, "12", 1, 1},
        {"1.2.3", 0, 99, false, "1.23", 0, 4},
    };
    for (const ExtractRow& r : extracts) {
        CString str = r.strIn;
        int s = r.nStart, e = r.nEnd;
        num.ExtractDigitsPart(str, s, e, r.bDigitsOnly);
        EXPECT_STREQ(r.strOut, str) << r.strIn;
        EXPECT_EQ(r.nOutStart, s) << r.strIn;
        EXPECT_EQ(r.nOutEnd, e) << r.strIn;
    }
    struct FormatRow { const char* strIn; bool bNegative, bExponent, bAllowNegative; const char* strOut; int nCaretIn, nCaretOut; };
    const FormatRow formats[] = {
        {"1234.5", true, false, true, "-1,234.5", 6, 8},
        {"1234.5", false, false, true, "1,234.5", 1, 2},
        {"1234567", false, false, true, "1,234,567", 7, 9},
        {"123.456", false, false, true, "123.45", 7, 6},
        {"12", true, true, true, "-12", 0, 1},
        {"12", true, false, false, "12", 2, 2},
        {"12", true, true, false, "-12", 2, 3},
        {"", true, false, true, "", 0, 0},
    };
    for (const FormatRow& r : formats) {
        num.AllowNegative(r.bAllowNegative);
        CString str = r.strIn;
        int s = r.nCaretIn, e = r.nCaretIn;
        num.FormatDigitsPart(str, s, e, r.bNegative, r.bExponent);
        EXPECT_STREQ(r.strOut, str) << r.strIn << " negative " << r.bNegative << " exponent " << r.bExponent;
        EXPECT_EQ(r.nCaretOut, s) << r.strIn;
        EXPECT_EQ(s, e) << r.strIn;
    }
    num.AllowNegative(true);
    struct PlainRow { const char* strIn; bool bForParsing; const char* strOut; };
    const PlainRow plains[] = {
        {"-1,234.5", true, "-1234.5"},
        {"-1,234.5", false, "-1234.5"},
        {"1,234.50", true, "1234.50"},
        {"", true, ""},
    };
    for (const PlainRow& r : plains)
        EXPECT_STREQ(r.strOut, num.GetPlainTextPart(r.strIn, r.bForParsing)) << r.strIn << " " << r.bForParsing;
}

// Pasting into one part: kept whole, a pasted marker is dropped like any letter; otherwise
// the text behind it comes along as the exponent.
TEST_F(NumberTest, PastedTextKeptWholeOrSplitAtItsMarker)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CExtEditSystemNumber>(9, 2, true);
    CExtEditSystemNumber& num = Attach(p);
    struct Row { const char* strText; int nCaret; const char* strPasted; bool bExponentPart, bKeepWhole; const char* strOut; int nCaretOut; };
    const Row rows[] = {
        {"12", 2, "3e4", false, true, "1,234", 5},
        {"12", 2, "3e4", false, false, "123e4", 3},
        {"12", 2, "3E-4", false, false, "123e-4", 3},
        {"12", 0, "x9y", false, false, "912", 1},
        {"5", 1, "2e7", true, true, "527", 3},
    };
    for (const Row& r : rows) {
        CString str = r.strText;
        int s = r.nCaret, e = r.nCaret;
        num.InsertPastedText(str, r.strPasted, s, e, r.bExponentPart, r.bKeepWhole);
        EXPECT_STREQ(r.strOut, str) << r.strText << " + " << r.strPasted << " whole " << r.bKeepWhole;
        EXPECT_EQ(r.nCaretOut, s) << r.strText << " + " << r.strPasted;
    }
}

// The value survives a change of the regional settings: the text written under the old
// separators is read as the number it shows, then written in the new ones.
TEST_F(NumberTest, NumberValueSurvivesAChangeOfTheRegionalSettings)
{
    auto locale = std::make_unique<LocaleScope>(LANG_DE);
    auto p = std::make_unique<CExtEditSystemNumber>(9, 2);
    CExtEditSystemNumber& num = Attach(p);
    num.SetValue(1234.75);
    EXPECT_EQ("1.234,75", Text());
    EXPECT_DOUBLE_EQ(1234.75, num.GetValue());
    EXPECT_EQ(1235, num.GetIntValue());
    g_ResourceManager->SetLangIdDesired(LANG_US);
    num.SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ("1,234.75", Text());
    EXPECT_DOUBLE_EQ(1234.75, num.GetValue());
    EXPECT_EQ(1235, num.GetIntValue());
}

// Every negative format reads back as the negative value it shows.
TEST_F(NumberTest, NegativeFormatsReadBackAsTheirValue)
{
    struct Row { WORD nLang; int nFormat; const char* strShown; };
    const Row rows[] = {
        {LANG_US, 0, "(1,234.75)"}, {LANG_US, 1, "-1,234.75"}, {LANG_US, 2, "- 1,234.75"},
        {LANG_US, 3, "1,234.75-"}, {LANG_US, 4, "1,234.75 -"},
        {LANG_DE, 1, "-1.234,75"}, {LANG_DE, 4, "1.234,75 -"},
    };
    for (const Row& r : rows) {
        LocaleScope locale(r.nLang);
        auto p = std::make_unique<NumberProbe>(9, 2);
        NumberProbe& num = Attach(p);
        num.SetNegativeFormat(r.nFormat);
        num.SetValue(-1234.75);
        EXPECT_EQ(r.strShown, Text()) << r.nFormat;
        EXPECT_DOUBLE_EQ(-1234.75, num.GetValue()) << r.strShown;
        EXPECT_EQ(-1235, num.GetIntValue()) << r.strShown;
        num.UnsubclassWindow();
    }
}

TEST_F(NumberTest, CurrencyParenthesisFormatsAreNegativeAndSwitchWithTheBracket)
{
    LocaleScope locale(LANG_US);
    auto p = std::make_unique<CurrencyProbe>(9, 2);
    CurrencyProbe& cur = Attach(p);
    cur.SetNegativeFormat(14);
    cur.SetWindowText("($ 12)");
    EXPECT_EQ("($ 12)", Text());
    EXPECT_DOUBLE_EQ(-12.0, cur.GetValue());
    Caret(4);
    Chord(VK_SHIFT, '9');
    EXPECT_EQ("$12", Text()) << "'(' switches the sign";
    Chord(VK_SHIFT, '9');
    EXPECT_EQ("($ 12)", Text());
}

} // namespace
