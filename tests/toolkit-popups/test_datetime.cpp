// The date-time editor in real windows under a pinned German locale: the fields of the display
// modes, the twelve-hour format, typing (days beyond the month, two-digit years), pasting, stepping
// the month with and without carry, the range and the notification of a clamped date, and the
// calendar drop-down opened by F4 and chosen from with the real mouse.
#include <CExtDatePickerWnd.h>
#include <CExtDateTimeWnd.h>
#include <ExtResourceManager.h>

#include <framework/datetime.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "LangIdScope.h"
#include "MouseMover.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"

using namespace poptest;

namespace {

bool DtWait(const std::function<bool()>& done, DWORD dwMs = 5000)
{
    return telvtest::PumpUntil(done, dwMs);
}

// The resource manager's language decides the editors' locale while it lives (German unless named).
class DtLocaleScope : public telvtest::LangIdScope
{
public:
    explicit DtLocaleScope(WORD nLangId = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)) : LangIdScope(nLangId) {}
};

std::string DtLocale(LCTYPE lcType)
{
    char sz[128] = {};
    ::GetLocaleInfoA(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT), lcType, sz, sizeof(sz));
    return sz;
}

// A top-level window for the editors that records the date-time notifications.
class DtHost : public CWnd
{
public:
    struct Note
    {
        int nFinal;
        double dOld, dNew;
        int nNewStatus;
    };
    std::vector<Note> notes;
    LRESULT nAnswer = 0; // the answer to an announced change (negative refuses it)

    DtHost()
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "Datum",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{60, 60, 600, 300}, nullptr, 0);
        UpdateWindow();
    }
    ~DtHost() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDateTimeWnd::g_nMsgChangingNotification && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtDurationWnd::CHANGING_NOTIFICATION_DATA*>(wParam);
            notes.push_back(Note{p->m_bFinal, p->m_dOldValue, p->m_dNewValue, p->m_nNewStatus});
            return p->m_bFinal == 0 ? nAnswer : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A locale that answers the given values itself and leaves the rest to the language the
// resource manager names: the editors read the locale through it. No locale of this platform
// writes two-digit years, and under this platform the German one drops the leading zeros of day
// and month, so the tests name such values here.
class DtOverriddenLocale : public CExtResourceManager
{
public:
    DtOverriddenLocale(bool bAllowCustomLang, WORD nLangIdDesired, std::map<LCTYPE, std::string> values)
        : CExtResourceManager(bAllowCustomLang, nLangIdDesired), m_values(std::move(values))
    {
    }
    int QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData) override
    {
        const auto it = m_values.find(lcType & ~LOCALE_NOUSEROVERRIDE);
        if (it == m_values.end())
            return CExtResourceManager::QueryLocaleInfo(lcType, lpData, cchData);
        const int nNeeded = static_cast<int>(it->second.size()) + 1;
        if (cchData == 0)
            return nNeeded;
        if (lpData == nullptr || cchData < nNeeded)
            return 0;
        std::memcpy(lpData, it->second.c_str(), static_cast<size_t>(nNeeded));
        return nNeeded;
    }

private:
    std::map<LCTYPE, std::string> m_values;
};

// With values given, that locale serves for the life of the scope, in the language and
// custom-language setting the resource manager had; afterwards a plain manager with them.
class DtLocaleValuesScope
{
public:
    explicit DtLocaleValuesScope(std::map<LCTYPE, std::string> values)
        : m_bInstalled(!values.empty())
        , m_bAllowed(g_ResourceManager->IsCustomLangAllowed())
        , m_nLangId(g_ResourceManager->GetLangIdDesired())
    {
        if (m_bInstalled)
            g_ResourceManager.InstallResourceManager(new DtOverriddenLocale(m_bAllowed, m_nLangId, std::move(values)));
    }
    ~DtLocaleValuesScope()
    {
        if (!m_bInstalled)
            return;
        g_ResourceManager.InstallResourceManager(nullptr);
        g_ResourceManager->AllowCustomLang(m_bAllowed);
        g_ResourceManager->SetLangIdDesired(m_nLangId);
    }
    DtLocaleValuesScope(const DtLocaleValuesScope&) = delete;
    DtLocaleValuesScope& operator=(const DtLocaleValuesScope&) = delete;

private:
    bool m_bInstalled;
    bool m_bAllowed;
    WORD m_nLangId;
};

// Two-digit years (century format "0") when asked for, else the locale as it is.
class DtYearDigitsScope : public DtLocaleValuesScope
{
public:
    explicit DtYearDigitsScope(bool bTwoDigits)
        : DtLocaleValuesScope(bTwoDigits ? std::map<LCTYPE, std::string>{{LOCALE_ICENTURY, "0"}}
                                         : std::map<LCTYPE, std::string>{})
    {
    }
};

// An editor counting its paints and its left-button releases.
class DtEditor : public CExtDateTimeWnd
{
public:
    int nPaints = 0;
    int nButtonUps = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++nPaints;
        if (message == WM_LBUTTONUP)
            ++nButtonUps;
        return CExtDateTimeWnd::WindowProc(message, wParam, lParam);
    }
};

DtEditor* DtCreate(CWnd& host, int nMode = 0, int nTimeFormat = 1)
{
    auto* p = new DtEditor;
    if (!p->Create(&host, RECT{10, 10, 330, 34}, 100)) {
        delete p;
        return nullptr;
    }
    p->SetAutoDelete(true);
    p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    p->SetMode(nMode);
    p->SetTimeFormat(nTimeFormat);
    return p;
}

// The texts of the laid-out records from left to right, joined.
std::string DtShown(const CExtDateTimeWnd& w)
{
    std::vector<const CExtDurationWnd::ITEM_INFO*> shown;
    for (const CExtDurationWnd::ITEM_INFO* p : w.GetItems())
        if (p->IsVisible() && !::IsRectEmpty(&p->m_rcRect))
            shown.push_back(p);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->m_rcRect.left < b->m_rcRect.left; });
    std::string s;
    for (const auto* p : shown)
        s += static_cast<LPCTSTR>(w.GetItemText(p));
    return s;
}

std::string DtText(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return dt.GetStatus() == COleDateTime::null ? "null" : "invalid";
    char sz[40];
    std::snprintf(sz, sizeof(sz), "%04d-%02d-%02d %02d:%02d:%02d", dt.GetYear(), dt.GetMonth(), dt.GetDay(),
                  dt.GetHour(), dt.GetMinute(), dt.GetSecond());
    return sz;
}

// The editor takes the focus and selects the field; false when the focus never arrived.
[[nodiscard]] bool DtFocus(DtHost& host, CExtDateTimeWnd* p, int nSelectType)
{
    host.SetForegroundWindow();
    p->SetFocus();
    if (!DtWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }))
        return false;
    p->SelectItem(p->FindItem(nSelectType));
    return true;
}

} // namespace

TEST(DateTimeEditor, ModesAndTimeFormatsShowTheLocalesFields)
{
    EnsureApp();
    DtLocaleScope locale;
    ASSERT_EQ("1", DtLocale(LOCALE_IDATE)) << "the German locale writes the day first";
    ASSERT_EQ(".", DtLocale(LOCALE_SDATE));
    ASSERT_EQ(":", DtLocale(LOCALE_STIME));
    const std::string am = DtLocale(LOCALE_S1159), pm = DtLocale(LOCALE_S2359);
    // Day and month with or without their leading zero, as the locale says.
    const std::string d05 = DtLocale(LOCALE_IDAYLZERO) == "1" ? "05" : "5";
    const std::string m01 = DtLocale(LOCALE_IMONLZERO) == "1" ? "01" : "1";
    DtHost host;
    DtEditor* p = DtCreate(host);
    ASSERT_NE(nullptr, p);
    // A new editor holds no value and shows no field.
    EXPECT_EQ("null", DtText(p->GetDateTime()));
    EXPECT_EQ("", DtShown(*p));

    struct Row
    {
        int nMode, nTimeFormat;
        COleDateTime dt;
        std::string shown;
    };
    const Row rows[] = {
        {0, 1, COleDateTime(2024, 1, 5, 9, 5, 7), d05 + "." + m01 + ".2024 09:05:07"},
        {1, 1, COleDateTime(2024, 1, 5, 9, 5, 7), " 09:05:07"},
        {2, 1, COleDateTime(2024, 1, 5, 9, 5, 7), d05 + "." + m01 + ".2024"},
        {4, 1, COleDateTime(2024, 3, 5, 9, 5, 7), d05 + "." + DtLocale(LOCALE_SMONTHNAME3) + ".2024"},
        {1, 0, COleDateTime(2024, 1, 5, 0, 30, 0), " 12:30:00 " + am},
        {1, 0, COleDateTime(2024, 1, 5, 12, 30, 0), " 12:30:00 " + pm},
        {1, 0, COleDateTime(2024, 1, 5, 13, 30, 0), " 01:30:00 " + pm},
    };
    for (const Row& row : rows) {
        p->SetMode(row.nMode);
        p->SetTimeFormat(row.nTimeFormat);
        p->SetDateTime(row.dt);
        EXPECT_EQ(row.shown, DtShown(*p)) << "mode " << row.nMode << " format " << row.nTimeFormat;
    }
    // The year's digits follow the locale's century format: "1" (the German locale) four,
    // "0" two, the year modulo 100 with its leading zero.
    ASSERT_EQ("1", DtLocale(LOCALE_ICENTURY));
    struct YearRow { bool bTwoDigits; int nYear; std::string shown; };
    const YearRow yearRows[] = {
        {false, 2024, d05 + "." + m01 + ".2024"},
        {true, 2024, d05 + "." + m01 + ".24"},
        {true, 1907, d05 + "." + m01 + ".07"},
        {false, 1907, d05 + "." + m01 + ".1907"},
    };
    for (const YearRow& row : yearRows) {
        DtYearDigitsScope yearDigits(row.bTwoDigits);
        DtEditor* pYear = DtCreate(host, 2, 1);
        ASSERT_NE(nullptr, pYear);
        pYear->SetDateTime(COleDateTime(row.nYear, 1, 5, 9, 5, 7));
        EXPECT_EQ(row.shown, DtShown(*pYear)) << row.nYear << (row.bTwoDigits ? ", two digits" : ", four digits");
        pYear->DestroyWindow();
    }
}

// The fields follow the locale's date order, the designator's place and the leading zeros of
// day and month; every value the editor reads is set here.
TEST(DateTimeEditor, TheLocaleOrdersTheFieldsAndDecidesTheLeadingZeros)
{
    EnsureApp();
    DtLocaleScope locale;
    struct Row
    {
        const char* strCase;
        const char *strOrder, *strDateSep, *strMarkFirst, *strZeros;
        int nTimeFormat;
        std::string shown;
    };
    const Row rows[] = {
        {"month first", "0", "/", "0", "0", 1, "1/5/2024 13:05:07"},
        {"year first", "2", "-", "0", "0", 1, "2024-1-5 13:05:07"},
        {"day first", "1", ".", "0", "0", 1, "5.1.2024 13:05:07"},
        {"day first, two-digit day and month (dd.MM.yyyy)", "1", ".", "0", "1", 1, "05.01.2024 13:05:07"},
        {"year first, two-digit day and month", "2", "-", "0", "1", 1, "2024-01-05 13:05:07"},
        {"designator after the time", "0", "/", "0", "0", 0, "1/5/2024 01:05:07 PM"},
        {"designator before the hour", "0", "/", "1", "0", 0, "1/5/2024 PM 01:05:07"},
        {"designator before the hour, day first", "1", ".", "1", "1", 0, "05.01.2024 PM 01:05:07"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtLocaleValuesScope values({{LOCALE_IDATE, row.strOrder},
                                    {LOCALE_SDATE, row.strDateSep},
                                    {LOCALE_STIME, ":"},
                                    {LOCALE_ITIMEMARKPOSN, row.strMarkFirst},
                                    {LOCALE_IDAYLZERO, row.strZeros},
                                    {LOCALE_IMONLZERO, row.strZeros},
                                    {LOCALE_ITLZERO, "1"},
                                    {LOCALE_ICENTURY, "1"},
                                    {LOCALE_S1159, "AM"},
                                    {LOCALE_S2359, "PM"}});
        DtHost host;
        DtEditor* p = DtCreate(host, 0, row.nTimeFormat);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 1, 5, 13, 5, 7));
        EXPECT_EQ(row.shown, DtShown(*p));
        // Right from the first field walks the fields in the order shown: the year ends a
        // month-first or day-first date, the day a year-first one.
        ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::month));
        ASSERT_TRUE(PressKey(VK_RIGHT));
        const int nAfterMonth = row.strOrder[0] == '1' ? CExtDurationWnd::year : CExtDurationWnd::day;
        EXPECT_EQ(p->FindItem(nAfterMonth), p->GetSelectedItem());
    }
}

// A change the receiver refuses (a negative answer) leaves the value and its text; a positive
// answer lets it through.
TEST(DateTimeEditor, ARefusedChangeLeavesTheValueAndItsText)
{
    EnsureApp();
    DtLocaleScope locale;
    struct Row { const char* strCase; LRESULT nAnswer; bool bByKey; std::string value; };
    const Row rows[] = {
        {"refused, set", -1, false, "2024-01-05 09:05:07"},
        {"refused, Up on the day", -1, true, "2024-01-05 09:05:07"},
        {"answered 1, set", 1, false, "2024-03-07 10:00:00"},
        {"answered 1, Up on the day", 1, true, "2024-01-06 09:05:07"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtHost host;
        DtEditor* p = DtCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 1, 5, 9, 5, 7));
        const std::string strShownBefore = DtShown(*p);
        host.nAnswer = row.nAnswer;
        host.notes.clear();
        if (row.bByKey) {
            ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::day));
            ASSERT_TRUE(PressKey(VK_UP));
        } else {
            p->SetDateTime(COleDateTime(2024, 3, 7, 10, 0, 0));
        }
        EXPECT_EQ(row.value, DtText(p->GetDateTime()));
        // One announcement; a final one only for a change that went through.
        ASSERT_FALSE(host.notes.empty());
        EXPECT_EQ(0, host.notes[0].nFinal);
        EXPECT_EQ(row.nAnswer < 0 ? 1u : 2u, host.notes.size());
        if (row.nAnswer < 0)
            EXPECT_EQ(strShownBefore, DtShown(*p));
        else
            EXPECT_NE(strShownBefore, DtShown(*p));
    }
}

TEST(DateTimeEditor, KeysTypeStepAndSetTheFieldsOfTheValue)
{
    EnsureApp();
    DtLocaleScope locale;
    const int Y = CExtDurationWnd::year, Mo = CExtDurationWnd::month, Dd = CExtDurationWnd::day,
              Ds = CExtDurationWnd::designator, H = CExtDurationWnd::hour, Mi = CExtDurationWnd::minute,
              S = CExtDurationWnd::second;
    struct Row
    {
        const char* strCase;
        COleDateTime dtStart;
        int nTimeFormat;
        bool bCarry, bTwoDigitYears;
        int nSelected;
        std::vector<UINT> keys;
        std::string expected;
    };
    const Row rows[] = {
        {"3 then 1 into a February day", COleDateTime(2024, 2, 10, 8, 0, 0), 1, false, false, Dd, {'3', '1'},
         "2024-02-01 08:00:00"},
        {"two-digit year 25", COleDateTime(2010, 6, 15, 8, 0, 0), 1, false, true, Y, {'2', '5', VK_RIGHT},
         "2025-06-15 08:00:00"},
        {"two-digit year 45", COleDateTime(2010, 6, 15, 8, 0, 0), 1, false, true, Y, {'4', '5', VK_RIGHT},
         "1945-06-15 08:00:00"},
        {"month 12 up without carry", COleDateTime(2024, 12, 31, 8, 0, 0), 1, false, false, Mo, {VK_UP},
         "2024-01-31 08:00:00"},
        {"month 12 up with carry", COleDateTime(2024, 12, 31, 8, 0, 0), 1, true, false, Mo, {VK_UP},
         "2025-01-31 08:00:00"},
        {"month down limits the day", COleDateTime(2024, 3, 31, 8, 0, 0), 1, false, false, Mo, {VK_DOWN},
         "2024-02-29 08:00:00"},
        {"Home on the designator at 12:30", COleDateTime(2024, 1, 5, 12, 30, 0), 0, false, false, Ds, {VK_HOME},
         "2024-01-05 00:30:00"},
        {"End on the day", COleDateTime(2023, 2, 3, 8, 0, 0), 1, false, false, Dd, {VK_END}, "2023-02-28 08:00:00"},
        // Plain steps that neither wrap nor carry: only the selected part moves by one.
        {"year up", COleDateTime(2023, 6, 15, 8, 20, 30), 1, false, false, Y, {VK_UP}, "2024-06-15 08:20:30"},
        {"year down", COleDateTime(2023, 6, 15, 8, 20, 30), 1, false, false, Y, {VK_DOWN}, "2022-06-15 08:20:30"},
        {"year down limits the day", COleDateTime(2024, 2, 29, 8, 20, 30), 1, false, false, Y, {VK_DOWN},
         "2023-02-28 08:20:30"},
        {"hour up", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, H, {VK_UP}, "2024-03-10 09:20:30"},
        {"hour down", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, H, {VK_DOWN}, "2024-03-10 07:20:30"},
        {"hour up, 12-hour format", COleDateTime(2024, 3, 10, 13, 20, 30), 0, false, false, H, {VK_UP},
         "2024-03-10 14:20:30"},
        {"hour down, 12-hour format", COleDateTime(2024, 3, 10, 13, 20, 30), 0, false, false, H, {VK_DOWN},
         "2024-03-10 12:20:30"},
        {"minute up", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, Mi, {VK_UP}, "2024-03-10 08:21:30"},
        {"minute down", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, Mi, {VK_DOWN},
         "2024-03-10 08:19:30"},
        {"second up", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, S, {VK_UP}, "2024-03-10 08:20:31"},
        {"second down", COleDateTime(2024, 3, 10, 8, 20, 30), 1, false, false, S, {VK_DOWN},
         "2024-03-10 08:20:29"},
        {"minute up in carry mode", COleDateTime(2024, 3, 10, 8, 20, 30), 1, true, false, Mi, {VK_UP},
         "2024-03-10 08:21:30"},
        {"second down in carry mode", COleDateTime(2024, 3, 10, 8, 20, 30), 1, true, false, S, {VK_DOWN},
         "2024-03-10 08:20:29"},
        // Before 30 December 1899 the time of day of a date number counts away from zero: a
        // carried step still moves the time forwards, and across that day by exactly a day.
        {"carried hour over midnight, 1899", COleDateTime(1899, 12, 29, 23, 0, 0), 1, true, false, H, {VK_UP},
         "1899-12-30 00:00:00"},
        {"carried day back onto 29 Dec 1899", COleDateTime(1899, 12, 30, 6, 0, 0), 1, true, false, Dd, {VK_DOWN},
         "1899-12-29 06:00:00"},
        {"carried day up from 29 Dec 1899", COleDateTime(1899, 12, 29, 6, 0, 0), 1, true, false, Dd, {VK_UP},
         "1899-12-30 06:00:00"},
        {"carried second back into 1799", COleDateTime(1800, 1, 1, 0, 0, 0), 1, true, false, S, {VK_DOWN},
         "1799-12-31 23:59:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtHost host;
        DtYearDigitsScope yearDigits(row.bTwoDigitYears);
        DtEditor* p = DtCreate(host, 0, row.nTimeFormat);
        ASSERT_NE(nullptr, p);
        p->SetCarryMode(row.bCarry);
        p->SetDateTime(row.dtStart);
        ASSERT_TRUE(DtFocus(host, p, row.nSelected));
        for (UINT nKey : row.keys)
            ASSERT_TRUE(PressKey(nKey));
        EXPECT_EQ(row.expected, DtText(p->GetDateTime()));
    }
}

// Digits typed into a month shown by its name set the month as they do in the number: 1 then 1
// gives November, shown by its name; 1 then 3 (there is no month 13) starts again at March.
TEST(DateTimeEditor, DigitsTypedIntoAMonthNameSetTheMonth)
{
    EnsureApp();
    DtLocaleScope locale;
    const std::string d05 = DtLocale(LOCALE_IDAYLZERO) == "1" ? "05" : "5";
    struct Row { std::vector<UINT> keys; int nMonth; LCTYPE lcName; };
    const Row rows[] = {{{'1', '1'}, 11, LOCALE_SMONTHNAME11}, {{'1', '3'}, 3, LOCALE_SMONTHNAME3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nMonth);
        DtHost host;
        DtEditor* p = DtCreate(host, 4, 1);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 1, 5, 8, 0, 0));
        int nNameType = -1;
        for (int nType : {int(CExtDurationWnd::month_short_name), int(CExtDurationWnd::month_long_name)}) {
            const CExtDurationWnd::ITEM_INFO* pItem = p->FindItem(nType);
            if (pItem != nullptr && pItem->IsVisible())
                nNameType = nType;
        }
        ASSERT_NE(-1, nNameType) << "mode 4 shows the month by name";
        ASSERT_TRUE(DtFocus(host, p, nNameType));
        for (UINT nKey : row.keys)
            ASSERT_TRUE(PressKey(nKey));
        EXPECT_EQ(row.nMonth, p->GetDateTime().GetMonth());
        EXPECT_EQ(d05 + "." + DtLocale(row.lcName) + ".2024", DtShown(*p));
    }
}

TEST(DateTimeEditor, APastedNumberIsReadWithoutWrappingAndLimitedToItsField)
{
    EnsureApp();
    DtLocaleScope locale;
    const int Y = CExtDurationWnd::year, Dd = CExtDurationWnd::day, H = CExtDurationWnd::hour,
              Mi = CExtDurationWnd::minute;
    struct Row
    {
        int nSelected;
        const char* strText;
        std::string expected;
        bool bShiftInsert = false;   // pasted by Shift+Insert, not Ctrl+V
    };
    // From 10 February 2024, 08:30:00. 4294967295 wraps to -1 in 32 bits: it must read as
    // the largest number, so the year goes to the last one, not the first.
    const Row rows[] = {
        {Y, "4294967295", "9999-02-10 08:30:00"},
        {Y, "1999", "1999-02-10 08:30:00"},
        {Dd, "99999999999", "2024-02-29 08:30:00"},
        {Dd, "0", "2024-02-01 08:30:00"},
        {H, "75", "2024-02-10 23:30:00"},
        {Mi, "7 Minuten", "2024-02-10 08:07:00"},
        {Mi, "12", "2024-02-10 08:12:00", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strText);
        DtHost host;
        DtEditor* p = DtCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 2, 10, 8, 30, 0));
        ASSERT_TRUE(DtFocus(host, p, row.nSelected));
        ASSERT_TRUE(telvtest::PutClipboardText(row.strText));
        if (row.bShiftInsert) {
            ASSERT_TRUE(PressKey(VK_INSERT, {VK_SHIFT}));
        } else {
            ASSERT_TRUE(PressKey('V', {VK_CONTROL}));
        }
        EXPECT_EQ(row.expected, DtText(p->GetDateTime()));
    }
}

// Ctrl+C and Ctrl+Insert copy the selected field's text without its spaces (a blank field's
// spaces leave nothing); they change nothing, also in read-only mode.
TEST(DateTimeEditor, CtrlCAndCtrlInsertCopyTheSelectedFieldWithoutSpaces)
{
    EnsureApp();
    DtLocaleScope locale;
    struct Row
    {
        const char* strCase;
        UINT nKey;
        BYTE nBlank;
        bool bReadOnly;
        const char* strCopied;
    };
    const Row rows[] = {
        {"Ctrl+C", 'C', 0, false, "10"},
        {"Ctrl+Insert", VK_INSERT, 0, false, "10"},
        {"Ctrl+Insert, read-only", VK_INSERT, 0, true, "10"},
        {"Ctrl+Insert, the day blank", VK_INSERT, 0x04, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtHost host;
        DtEditor* p = DtCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 2, 10, 8, 30, 0));
        p->SetBlankFlags(row.nBlank);
        p->SetReadOnly(row.bReadOnly);
        ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::day));
        ASSERT_TRUE(telvtest::PutClipboardText("x"));
        ASSERT_TRUE(PressKey(row.nKey, {VK_CONTROL}));
        EXPECT_EQ(row.strCopied, telvtest::ReadClipboardText());
        EXPECT_EQ(row.nBlank, p->GetBlankFlags());
        p->SetBlankFlags(0);
        EXPECT_EQ("2024-02-10 08:30:00", DtText(p->GetDateTime()));
    }
}

TEST(DateTimeEditor, TheDesignatorsLettersTurnTheTimeOnlyInTwelveHourFormat)
{
    EnsureApp();
    DtLocaleScope locale(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    char szAm[16] = {}, szPm[16] = {};
    const LCID lcid = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    ::GetLocaleInfoA(lcid, LOCALE_S1159, szAm, sizeof(szAm));
    ::GetLocaleInfoA(lcid, LOCALE_S2359, szPm, sizeof(szPm));
    ASSERT_EQ('A', szAm[0]);
    ASSERT_EQ('P', szPm[0]);
    struct Row
    {
        int nTimeFormat;
        int nHour;
        UINT nKey;
        int nExpectedHour;
    };
    const Row rows[] = {
        {0, 8, 'P', 20}, {0, 20, 'A', 8}, {0, 20, 'P', 20}, {0, 8, 'A', 8}, {1, 8, 'P', 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, static_cast<char>(row.nKey)) + " at " + std::to_string(row.nHour) + " format "
                     + std::to_string(row.nTimeFormat));
        DtHost host;
        DtEditor* p = DtCreate(host, 0, row.nTimeFormat);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 2, 10, row.nHour, 15, 0));
        ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::minute));
        ASSERT_TRUE(PressKey(row.nKey));
        EXPECT_EQ(row.nExpectedHour, p->GetDateTime().GetHour());
        EXPECT_EQ(15, p->GetDateTime().GetMinute());
    }
}

TEST(DateTimeEditor, ADateAfterTheMaximumIsStoredAsTheMaximumButAnnouncedAsAsked)
{
    EnsureApp();
    DtLocaleScope locale;
    DtHost host;
    DtEditor* p = DtCreate(host);
    ASSERT_NE(nullptr, p);
    p->SetRange(COleDateTime(2000, 1, 1, 0, 0, 0), COleDateTime(2030, 12, 31, 0, 0, 0));
    p->SetDateTime(COleDateTime(2020, 5, 5, 0, 0, 0));
    host.notes.clear();
    const COleDateTime dtAsked(2040, 1, 1, 0, 0, 0);
    p->SetDateTime(dtAsked);
    EXPECT_EQ("2030-12-31 00:00:00", DtText(p->GetDateTime()));
    ASSERT_EQ(2u, host.notes.size());
    EXPECT_EQ(0, host.notes[0].nFinal);
    EXPECT_EQ(dtAsked.m_dt, host.notes[0].dNew);
    EXPECT_EQ(1, host.notes[1].nFinal);
    EXPECT_EQ(COleDateTime(2030, 12, 31, 0, 0, 0).m_dt, host.notes[1].dNew);
    // Asked again: the clamped date equals the value, nothing is announced.
    host.notes.clear();
    p->SetDateTime(dtAsked);
    EXPECT_TRUE(host.notes.empty());
}

TEST(DateTimeEditor, TheMinimumBefore1900ComparesAsADateWithItsTimeOfDay)
{
    EnsureApp();
    DtLocaleScope locale;
    DtHost host;
    DtEditor* p = DtCreate(host);
    ASSERT_NE(nullptr, p);
    struct Row
    {
        const char* strCase;
        bool bOwnMinimum; // false: the default range
        COleDateTime dtAsked;
        const char* strExpected;
    };
    const Row rows[] = {
        {"10:00 on the minimum's day stays", true, COleDateTime(1800, 1, 1, 10, 0, 0), "1800-01-01 10:00:00"},
        {"06:00 on the minimum's day clamps to 08:00", true, COleDateTime(1800, 1, 1, 6, 0, 0),
         "1800-01-01 08:00:00"},
        {"the day before clamps", true, COleDateTime(1799, 12, 31, 23, 0, 0), "1800-01-01 08:00:00"},
        {"the next day stays", true, COleDateTime(1800, 1, 2, 7, 30, 0), "1800-01-02 07:30:00"},
        {"default minimum: its own day at 06:00 stays", false, COleDateTime(100, 1, 1, 6, 0, 0),
         "0100-01-01 06:00:00"},
        {"default minimum: the day after it at 06:00 stays", false, COleDateTime(100, 1, 2, 6, 0, 0),
         "0100-01-02 06:00:00"},
    };
    COleDateTime dtNone;
    dtNone.SetStatus(COleDateTime::invalid);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        if (row.bOwnMinimum)
            p->SetRange(COleDateTime(1800, 1, 1, 8, 0, 0), COleDateTime(2030, 12, 31, 0, 0, 0));
        else
            p->SetRange(dtNone, dtNone); // no range of its own: the default one
        p->SetDateTime(COleDateTime(1850, 6, 1, 12, 0, 0));
        p->SetDateTime(row.dtAsked);
        EXPECT_EQ(row.strExpected, DtText(p->GetDateTime()));
    }
}

namespace {

// The calendar of the popup that F4 opened, found among the thread's windows.
BOOL CALLBACK DtFindCalendarProc(HWND hWnd, LPARAM l)
{
    HWND h = ::FindWindowExA(hWnd, nullptr, "ZidiZAZ-DatePickerWnd", nullptr);
    if (h != nullptr && ::IsWindowVisible(h)) {
        *reinterpret_cast<HWND*>(l) = h;
        return FALSE;
    }
    return TRUE;
}

CExtDatePickerWnd* DtOpenCalendar()
{
    HWND hFound = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &DtFindCalendarProc, reinterpret_cast<LPARAM>(&hFound));
    return hFound != nullptr ? dynamic_cast<CExtDatePickerWnd*>(CWnd::FromHandlePermanent(hFound)) : nullptr;
}

} // namespace

TEST(DateTimeEditor, ADayPickedInTheCalendarFillsANullEditorAndKeepsAValidOnesTime)
{
    EnsureApp();
    DtLocaleScope locale;
    struct Row
    {
        bool bStartNull;
        std::string expected;
    };
    const Row rows[] = {
        {true, "2024-03-14 00:00:00"},
        {false, "2024-03-14 17:45:30"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bStartNull ? "null editor" : "valid editor");
        DtHost host;
        DtEditor* p = DtCreate(host);
        ASSERT_NE(nullptr, p);
        if (!row.bStartNull)
            p->SetDateTime(COleDateTime(2024, 3, 2, 17, 45, 30));
        host.SetForegroundWindow();
        p->SetFocus();
        ASSERT_TRUE(DtWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }));
        // The calendar that opens takes the key's release: its window is the sign the key arrived.
        PressKey(VK_F4);
        CExtDatePickerWnd* pPicker = nullptr;
        ASSERT_TRUE(DtWait([&] { return (pPicker = DtOpenCalendar()) != nullptr; }));
        // Shown at the editor's value, or at today's month; moved to March 2024 either way.
        pPicker->EnsureVisible(COleDateTime(2024, 3, 14, 0, 0, 0), true);
        ASSERT_FALSE(pPicker->GetMonths().empty());
        const auto* pCell = pPicker->GetMonths()[0]->FindCell(COleDateTime(2024, 3, 14, 0, 0, 0));
        ASSERT_NE(nullptr, pCell);
        POINT pt = {(pCell->m_rcCell.left + pCell->m_rcCell.right) / 2, (pCell->m_rcCell.top + pCell->m_rcCell.bottom) / 2};
        ::ClientToScreen(pPicker->GetSafeHwnd(), &pt);
        ASSERT_TRUE(telvtest::ClickMouse(pt));
        ASSERT_TRUE(DtWait([&] { return DtText(p->GetDateTime()) == row.expected; }))
            << DtText(p->GetDateTime());
        ASSERT_TRUE(DtWait([&] { return DtOpenCalendar() == nullptr; }));
    }
}

// The drop-down button pressed by the mouse shows pressed and holds the mouse, and no calendar
// opens yet; released on the button it opens the calendar at the editor's value, released on
// the fields it opens none. Escape closes the calendar without a pick.
TEST(DateTimeEditor, TheDropDownButtonOpensTheCalendarWhenReleasedOnIt)
{
    EnsureApp();
    DtLocaleScope locale;
    for (const bool bReleaseOnButton : {true, false}) {
        SCOPED_TRACE(bReleaseOnButton ? "released on the button" : "released on the fields");
        DtHost host;
        DtEditor* p = DtCreate(host);
        ASSERT_NE(nullptr, p);
        HWND hEditor = p->GetSafeHwnd();
        p->SetDateTime(COleDateTime(2024, 3, 2, 17, 45, 30));
        ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::day));
        const RECT rcButton = p->GetDropDownRect();
        ASSERT_FALSE(::IsRectEmpty(&rcButton));
        POINT pt = {(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2};
        ::ClientToScreen(hEditor, &pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(DtWait([&] { return p->GetHotPart() == CExtDurationWnd::__EDWHP_DROPDOWN_HOT; }));
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &in, sizeof(INPUT));
        ASSERT_TRUE(DtWait([&] { return p->GetHotPart() == CExtDurationWnd::__EDWHP_DROPDOWN_PRESSED; }));
        EXPECT_EQ(hEditor, ::GetCapture());
        EXPECT_EQ(nullptr, DtOpenCalendar()) << "the press opens nothing";
        if (!bReleaseOnButton) {
            POINT ptField = {(p->FindItem(CExtDurationWnd::month)->m_rcRect.left + p->FindItem(CExtDurationWnd::month)->m_rcRect.right) / 2,
                             (rcButton.top + rcButton.bottom) / 2};
            ::ClientToScreen(hEditor, &ptField);
            ASSERT_TRUE(telvtest::MoveMouse(ptField));
            EXPECT_EQ(CExtDurationWnd::__EDWHP_DROPDOWN_PRESSED, p->GetHotPart()) << "pressed while held";
        }
        const int nUps = p->nButtonUps;
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof(INPUT));
        ASSERT_TRUE(DtWait([&] { return p->nButtonUps > nUps; }));
        CExtDatePickerWnd* pPicker = nullptr;
        if (!bReleaseOnButton) {
            PumpPending();
            EXPECT_EQ(nullptr, DtOpenCalendar());
            EXPECT_NE(CExtDurationWnd::__EDWHP_DROPDOWN_PRESSED, p->GetHotPart());
            continue;
        }
        ASSERT_TRUE(DtWait([&] { return (pPicker = DtOpenCalendar()) != nullptr; }));
        EXPECT_NE(CExtDurationWnd::__EDWHP_DROPDOWN_PRESSED, p->GetHotPart());
        // The calendar shows the editor's day selected.
        COleDateTime dtFrom, dtTo;
        pPicker->GetSelection(dtFrom, dtTo);
        EXPECT_EQ("2024-03-02", DtText(dtFrom).substr(0, 10));
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(DtWait([&] { return DtOpenCalendar() == nullptr; }));
        PumpPending();
        EXPECT_EQ("2024-03-02 17:45:30", DtText(p->GetDateTime())) << "closed without a pick";
    }
}

// Blank fields show as many spaces as their text has characters; a blank year, month or day
// makes the value read as an invalid zero date. A digit typed into a blank field clears its
// bit only; setting the value clears bits 0 to 6 when asked, never the advance bit.
TEST(DateTimeEditor, BlankFieldsShowSpacesUntilTypedIntoOrCleared)
{
    EnsureApp();
    DtLocaleScope locale;
    struct Row
    {
        const char* strCase;
        BYTE nBlank;
        const char* strShown;
        bool bValueInvalid;
    };
    const Row rows[] = {
        {"nothing blank", 0x00, "15.11.2024 09:05:07", false},
        {"year", 0x01, "15.11.     09:05:07", true},
        {"month", 0x02, "15.  .2024 09:05:07", true},
        {"day", 0x04, "  .11.2024 09:05:07", true},
        {"hour, minute, second", 0x38, "15.11.2024   :  :  ", false},
        {"designator only (24 h shows none)", 0x40, "15.11.2024 09:05:07", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtHost host;
        DtEditor* p = DtCreate(host, 0, 1);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 11, 15, 9, 5, 7));
        p->SetBlankFlags(static_cast<BYTE>(row.nBlank | 0x80));
        EXPECT_EQ(row.strShown, DtShown(*p));
        EXPECT_EQ(row.bValueInvalid ? "invalid" : "2024-11-15 09:05:07", DtText(p->GetDateTime()));
    }
    // Typing into the blank day clears the day's bit and no other.
    {
        DtHost host;
        DtEditor* p = DtCreate(host, 0, 1);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 11, 15, 9, 5, 7));
        p->SetBlankFlags(0x04 | 0x01);
        ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::day));
        ASSERT_TRUE(PressKey('1'));
        ASSERT_TRUE(PressKey('9'));
        EXPECT_EQ(0x01, p->GetBlankFlags());
        EXPECT_EQ("19.11.     09:05:07", DtShown(*p));
        EXPECT_EQ("invalid", DtText(p->GetDateTime())) << "the year is still blank";
        // A new value keeps the blanks unless told to clear them; the advance bit stays.
        p->SetBlankFlags(0x81);
        p->SetDateTime(COleDateTime(2023, 10, 14, 1, 2, 3), false);
        EXPECT_EQ(0x81, p->GetBlankFlags());
        p->SetDateTime(COleDateTime(2023, 10, 14, 1, 2, 3), true);
        EXPECT_EQ(0x80, p->GetBlankFlags());
        EXPECT_EQ("14.10.2023 01:02:03", DtShown(*p));
    }
}

// With the advance bit a field that is complete hands the selection to the next field: a day
// or an hour with its second digit, a four-digit year with its fourth, a two-digit year with
// its second. Without the bit the selection stays.
TEST(DateTimeEditor, TheAdvanceBitMovesOnFromACompleteField)
{
    EnsureApp();
    DtLocaleScope locale;
    const int Y = CExtDurationWnd::year, Mo = CExtDurationWnd::month, Dd = CExtDurationWnd::day,
              H = CExtDurationWnd::hour, Mi = CExtDurationWnd::minute;
    struct Row
    {
        const char* strCase;
        bool bAdvance, bTwoDigitYears;
        int nSelected;
        std::vector<UINT> keys;
        std::vector<int> selectedAfter;   // after each key
    };
    const Row rows[] = {
        {"day", true, false, Dd, {'1', '2'}, {Dd, Mo}},
        {"day without the bit", false, false, Dd, {'1', '2'}, {Dd, Dd}},
        {"hour", true, false, H, {'0', '8'}, {H, Mi}},
        {"four-digit year", true, false, Y, {'2', '0', '2', '5'}, {Y, Y, Y, H}},
        {"two-digit year", true, true, Y, {'2', '5'}, {Y, H}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DtHost host;
        DtYearDigitsScope yearDigits(row.bTwoDigitYears);
        DtEditor* p = DtCreate(host, 0, 1);
        ASSERT_NE(nullptr, p);
        p->SetDateTime(COleDateTime(2024, 1, 5, 9, 5, 7));
        p->SetBlankFlags(row.bAdvance ? 0x80 : 0x00);
        ASSERT_TRUE(DtFocus(host, p, row.nSelected));
        for (size_t i = 0; i < row.keys.size(); ++i) {
            ASSERT_TRUE(PressKey(row.keys[i]));
            const CExtDurationWnd::ITEM_INFO* pSelected = p->GetSelectedItem();
            ASSERT_NE(nullptr, pSelected);
            EXPECT_EQ(p->FindItem(row.selectedAfter[i]), pSelected) << "after key " << i;
        }
    }
}

// An existing window subclassed by the editor gets the fields of its display mode at once.
TEST(DateTimeEditor, ASubclassedWindowGetsTheFieldsOfItsMode)
{
    EnsureApp();
    DtLocaleScope locale;
    DtHost host;
    HWND hWnd = ::CreateWindowExA(0, "ZidiZAZ-DurationWnd", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 320, 24,
                                  host.GetSafeHwnd(), reinterpret_cast<HMENU>(101), AfxGetInstanceHandle(), nullptr);
    if (hWnd == nullptr) {
        CExtDateTimeWnd classOwner; // registers the editor's class
        hWnd = ::CreateWindowExA(0, "ZidiZAZ-DurationWnd", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 320, 24,
                                 host.GetSafeHwnd(), reinterpret_cast<HMENU>(101), AfxGetInstanceHandle(), nullptr);
    }
    ASSERT_NE(nullptr, hWnd);
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (const int nMode : {1, 0}) {
        SCOPED_TRACE(nMode);
        DtEditor editor;
        editor.SetMode(nMode);
        editor.SetTimeFormat(1);
        ASSERT_TRUE(editor.SubclassWindow(hWnd));
        editor.SetDateTime(COleDateTime(2024, 11, 15, 9, 5, 7));
        EXPECT_EQ(nMode == 1 ? " 09:05:07" : "15.11.2024 09:05:07", DtShown(editor));
        editor.UnsubclassWindow();
    }
    ::DestroyWindow(hWnd);
}

// A designator pasted onto a blank designator that names the half of the day the hour is
// already in changes no hour, yet the designator shows its text again at once.
TEST(DateTimeEditor, APastedDesignatorThatKeepsTheHourStillShowsItsText)
{
    EnsureApp();
    DtLocaleScope locale(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    char szPm[16] = {};
    ::GetLocaleInfoA(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), LOCALE_S2359, szPm,
                     sizeof(szPm));
    DtHost host;
    DtEditor* p = DtCreate(host, 0, 0);
    ASSERT_NE(nullptr, p);
    p->SetDateTime(COleDateTime(2024, 2, 10, 15, 0, 0));
    p->SetBlankFlags(0x40);
    ASSERT_TRUE(DtFocus(host, p, CExtDurationWnd::designator));
    ASSERT_TRUE(DtWait([&] { return ::GetUpdateRect(p->GetSafeHwnd(), nullptr, FALSE) == FALSE; }));
    ASSERT_TRUE(telvtest::PutClipboardText(szPm));
    const int nPaints = p->nPaints;
    ASSERT_TRUE(PressKey('V', {VK_CONTROL}));
    EXPECT_EQ(0, p->GetBlankFlags());
    EXPECT_EQ(15, p->GetDateTime().GetHour());
    EXPECT_TRUE(DtWait([&] { return p->nPaints > nPaints; })) << "no repaint after the designator came back";
    EXPECT_NE(std::string::npos, DtShown(*p).find(szPm)) << DtShown(*p);
}
