// The date-time cell's texts when the resource manager's formatting gives nothing: the platform
// writes the time of day, in the locale the cell shows its dates in, and the date is written out
// by hand from the short date format. Also the value refused by the cell's change hook, the
// parts that make no date, and the date picker set up from a value that is not valid.
#include "CellGridHost.h"
#include "GridCellsTestSupport.h"

#include <CExtDatePickerWnd.h>
#include <CExtGridCellDateTime.h>
#include <ExtResourceManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A resource manager in a given language whose time formatting always fails (as it does for a
// time text longer than the cell's buffer); with a short date format given, it answers that
// format and its date formatting fails too.
class NoTimeFormatting : public CExtResourceManager
{
public:
    NoTimeFormatting(WORD nLangId, const char* szShortDate)
        : CExtResourceManager(true, nLangId), m_szShortDate(szShortDate)
    {
    }
    int FormatTime(DWORD, const SYSTEMTIME*, LPCSTR, LPSTR lpTimeStr, int cchTime) override
    {
        if (lpTimeStr != nullptr && cchTime > 0)
            lpTimeStr[0] = 0;
        return 0;
    }
    int FormatDate(DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat, LPSTR lpDateStr, int cchDate) override
    {
        if (m_szShortDate == nullptr)
            return CExtResourceManager::FormatDate(dwFlags, lpDate, lpFormat, lpDateStr, cchDate);
        if (lpDateStr != nullptr && cchDate > 0)
            lpDateStr[0] = 0;
        return 0;
    }
    int QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData) override
    {
        if (m_szShortDate == nullptr || lcType != LOCALE_SSHORTDATE)
            return CExtResourceManager::QueryLocaleInfo(lcType, lpData, cchData);
        const int nLength = (int)strlen(m_szShortDate);
        if (lpData == nullptr || cchData <= nLength)
            return 0;
        strcpy(lpData, m_szShortDate);
        return nLength + 1;
    }

private:
    const char* m_szShortDate;
};

class NoTimeFormattingScope
{
public:
    explicit NoTimeFormattingScope(WORD nLangId, const char* szShortDate = nullptr)
        : m_bAllowed(g_ResourceManager->IsCustomLangAllowed()), m_nLangId(g_ResourceManager->GetLangIdDesired())
    {
        g_ResourceManager.InstallResourceManager(new NoTimeFormatting(nLangId, szShortDate));
    }
    ~NoTimeFormattingScope()
    {
        g_ResourceManager.InstallResourceManager(nullptr);
        g_ResourceManager->AllowCustomLang(m_bAllowed);
        g_ResourceManager->SetLangIdDesired(m_nLangId);
    }
    NoTimeFormattingScope(const NoTimeFormattingScope&) = delete;
    NoTimeFormattingScope& operator=(const NoTimeFormattingScope&) = delete;

private:
    bool m_bAllowed;
    WORD m_nLangId;
};
} // namespace

// 2024-12-24 18:30:05. German writes the time "HH:mm:ss" and the date "dd.MM.yyyy"; US English
// the time "h:mm:ss tt". The German cases show the cell's locale only where the user's own
// locale is not German.
TEST(GridCellDateTime, TimeFallbackInTheCellsLocaleTable)
{
    ASSERT_NE(LANG_GERMAN, PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())))
        << "the test machine's own locale is German";
    struct Case
    {
        WORD nLang;
        INT nMode;
        const char* szText;
    };
    const Case cases[] = {
        {0x0407, 1, "18:30:05"},
        {0x0407, 0, "24.12.2024  18:30:05"},
        {0x0409, 1, "6:30:05 PM"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nLang) + " mode " + std::to_string(c.nMode));
        NoTimeFormattingScope scope(c.nLang);
        ASSERT_EQ(c.nLang, (WORD)LANGIDFROMLCID(CExtGridCellDateTime::DateLocaleGet()));
        CExtGridCellDateTime cell;
        cell.ModeSet(c.nMode);
        COleDateTime dt;
        dt.SetDateTime(2024, 12, 24, 18, 30, 5);
        ASSERT_TRUE(cell.ValueSet(dt));
        CString str;
        cell.TextGet(str);
        EXPECT_STREQ(c.szText, (LPCSTR)str);
    }
}

namespace
{
// The date 2024-03-05 18:30:05, or the year 987 on 9 November.
COleDateTime FallbackDate(int nYear = 2024)
{
    COleDateTime dt;
    if (nYear == 2024)
        dt.SetDateTime(2024, 3, 5, 18, 30, 5);
    else
        dt.SetDateTime(nYear, 11, 9, 18, 30, 5);
    return dt;
}

class FallbackDayHidden : public CExtGridCellDateTime
{
public:
    bool IsFieldVisible(INT nField) const override { return nField != 2 && CExtGridCellDateTime::IsFieldVisible(nField); }
};
} // namespace

// When the date cannot be formatted, the short date format is written out by hand: "dd" and
// "d" the day with and without a leading zero, "MM" and "M" the month, "yyyy" the year in four
// digits, "yy" its last two, "y" the year as it is; each token wherever it stands, so a long
// month ("MMMM") becomes the month twice. A hidden day is left out of the format first.
TEST(GridCellDateTime, DateWrittenOutByHandTable)
{
    struct Case
    {
        const char* szFormat;
        int nYear;
        INT nMode;
        bool bDayHidden;
        const char* szText;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", 2024, 2, false, "05.03.2024"},
        {"d/M/yy", 2024, 2, false, "5/3/24"},
        {"y-M-d", 2024, 2, false, "2024-3-5"},
        {"yyyy|yy|y", 987, 2, false, "0987|87|987"},
        {"dd.MM.yy", 987, 2, false, "09.11.87"},
        {"MMMM d", 2024, 2, false, "0303 5"},
        {"dd.MM.yyyy", 2024, 2, true, "03.2024"},
        {"dd.MM.yyyy", 2024, 0, false, "05.03.2024  18:30:05"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.szFormat) + " year " + std::to_string(c.nYear) + " mode " + std::to_string(c.nMode)
                     + (c.bDayHidden ? " day hidden" : ""));
        NoTimeFormattingScope scope(0x0407, c.szFormat);
        FallbackDayHidden hidden;
        CExtGridCellDateTime plain;
        CExtGridCellDateTime& cell = c.bDayHidden ? hidden : plain;
        cell.ModeSet(c.nMode);
        ASSERT_TRUE(cell.ValueSet(FallbackDate(c.nYear)));
        CString str;
        cell.TextGet(str);
        EXPECT_STREQ(c.szText, (LPCSTR)str);
    }
}

namespace
{
// A date-time cell whose change hook agrees or refuses as told, and writes down what it heard.
class RefusingDateTime : public CExtGridCellDateTime
{
public:
    bool m_bRefuse = false;
    int m_nChanging = 0, m_nChanged = 0;
    COleDateTime m_dtOldHeard, m_dtNewHeard;
    bool OnValueChanging(const COleDateTime& dtOld, const COleDateTime& dtNew) override
    {
        ++m_nChanging;
        m_dtOldHeard = dtOld;
        m_dtNewHeard = dtNew;
        return !m_bRefuse;
    }
    bool OnValueChanged(const COleDateTime& dtOld, const COleDateTime& dtNew) override
    {
        ++m_nChanged;
        return CExtGridCellDateTime::OnValueChanged(dtOld, dtNew);
    }
};

struct DateParts
{
    int y, mo, d, h, mi, s;
};
} // namespace

// Setting the value through the hook: a refusal keeps the value and is answered false; parts that
// make no date are offered to the hook as an invalid value and, when it agrees, leave the cell
// invalid, answered false and without the changed call (the empty mark stays on a new cell).
TEST(GridCellDateTime, RefusedAndFailedValuesTable)
{
    enum How
    {
        WHOLE,
        PARTS
    };
    struct Case
    {
        const char* szWhat;
        bool bFromNew; // else the cell holds 2024-03-05 18:30:05 first
        How how;
        DateParts parts;
        bool bRefuse;
        bool bAnswer;
        COleDateTime::DateTimeStatus heardNew, after;
        bool bChanged;
    };
    const COleDateTime::DateTimeStatus V = COleDateTime::valid, I = COleDateTime::invalid, N = COleDateTime::null;
    const Case cases[] = {
        {"a whole value refused", false, WHOLE, {2025, 6, 7, 8, 9, 10}, true, false, V, V, false},
        {"parts refused", false, PARTS, {2025, 6, 7, 8, 9, 10}, true, false, V, V, false},
        {"parts taken", false, PARTS, {2025, 6, 7, 8, 9, 10}, false, true, V, V, true},
        {"30 February", false, PARTS, {2024, 2, 30, 0, 0, 0}, false, false, I, I, false},
        {"30 February on a new cell", true, PARTS, {2024, 2, 30, 0, 0, 0}, false, false, I, I, false},
        {"month 13", false, PARTS, {2024, 13, 1, 0, 0, 0}, false, false, I, I, false},
        {"the year 99", false, PARTS, {99, 1, 1, 0, 0, 0}, false, false, I, I, false},
        {"hour 24", false, PARTS, {2024, 1, 1, 24, 0, 0}, false, false, I, I, false},
        {"minute 60", false, PARTS, {2024, 1, 1, 0, 60, 0}, false, false, I, I, false},
        {"second 60", false, PARTS, {2024, 1, 1, 0, 0, 60}, false, false, I, I, false},
        {"no date, refused", false, PARTS, {2024, 2, 30, 0, 0, 0}, true, false, I, V, false},
        {"no date, refused on a new cell", true, PARTS, {2024, 2, 30, 0, 0, 0}, true, false, I, N, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        RefusingDateTime cell;
        if (!c.bFromNew)
        {
            ASSERT_TRUE(cell.ValueSet(FallbackDate()));
        }
        const COleDateTime dtBefore = cell.ValueGet();
        const DWORD dwEmptyBefore = cell.GetStyleEx() & 0x80;
        cell.m_nChanging = cell.m_nChanged = 0;
        cell.m_bRefuse = c.bRefuse;
        const DateParts& p = c.parts;
        bool bAnswer;
        if (c.how == WHOLE)
            bAnswer = cell.ValueSet(COleDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s));
        else
            bAnswer = cell.ValueSetParts(p.y, p.mo, p.d, p.h, p.mi, p.s);
        EXPECT_EQ(c.bAnswer, bAnswer);
        EXPECT_EQ(1, cell.m_nChanging);
        EXPECT_EQ(c.bChanged ? 1 : 0, cell.m_nChanged);
        // The hook hears the value held before and the one offered.
        EXPECT_EQ(dtBefore.GetStatus(), cell.m_dtOldHeard.GetStatus());
        EXPECT_EQ(dtBefore.m_dt, cell.m_dtOldHeard.m_dt);
        EXPECT_EQ(c.heardNew, cell.m_dtNewHeard.GetStatus());
        if (c.heardNew == V)
        {
            EXPECT_EQ(COleDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s).m_dt, cell.m_dtNewHeard.m_dt);
        }
        const COleDateTime dtAfter = cell.ValueGet();
        EXPECT_EQ(c.after, dtAfter.GetStatus());
        if (c.bChanged)
        {
            EXPECT_EQ(COleDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s).m_dt, dtAfter.m_dt);
        }
        else if (c.after != I)
        {
            EXPECT_EQ(dtBefore.m_dt, dtAfter.m_dt);
        }
        // The empty mark goes only with a changed value.
        EXPECT_EQ(c.bChanged ? 0u : dwEmptyBefore, cell.GetStyleEx() & 0x80);
        CString str;
        cell.TextGet(str);
        if (c.after != V)
        {
            EXPECT_STREQ("", (LPCSTR)str);
        }
    }
}

// The date picker set up by the cell: a valid value selects its day alone and brings it into
// view; a null value, or one left invalid by parts that make no date, clears the selection the
// picker had.
TEST(GridCellDateTime, PickerSetUpFromTheValueTable)
{
    enum Value
    {
        VALID,
        NEW_CELL,
        INVALID
    };
    struct Case
    {
        const char* szWhat;
        Value value;
    };
    const Case cases[] = {{"2024-12-24 18:30:05", VALID}, {"a new cell", NEW_CELL}, {"parts that make no date", INVALID}};
    CellGridHost host;
    ASSERT_TRUE(host.Open("GridCellDateTimeFallbackTests"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CExtDatePickerWnd picker;
        ASSERT_TRUE(picker.Create(&host, CRect(0, 0, 220, 200)));
        const COleDateTime dtOld(2020, 1, 10, 0, 0, 0);
        picker.SetSelection(dtOld, COleDateTime(2020, 1, 12, 0, 0, 0));
        ASSERT_TRUE(picker.IsDateSelected(dtOld));
        CExtGridCellDateTime cell;
        if (c.value == VALID)
        {
            ASSERT_TRUE(cell.ValueSet(COleDateTime(2024, 12, 24, 18, 30, 5)));
        }
        else if (c.value == INVALID)
        {
            ASSERT_FALSE(cell.ValueSetParts(2024, 2, 30, 0, 0, 0));
            ASSERT_EQ(COleDateTime::invalid, cell.ValueGet().GetStatus());
        }
        EXPECT_TRUE(cell.OnPopupDatePickerInit(picker));
        COleDateTime dtBegin, dtEnd;
        picker.GetSelection(dtBegin, dtEnd);
        EXPECT_FALSE(picker.IsDateSelected(dtOld));
        if (c.value == VALID)
        {
            const COleDateTime dtDay(2024, 12, 24, 0, 0, 0);
            EXPECT_EQ(COleDateTime::valid, dtBegin.GetStatus());
            EXPECT_EQ(dtDay.m_dt, dtBegin.m_dt);
            EXPECT_EQ(dtDay.m_dt, dtEnd.m_dt);
            EXPECT_TRUE(picker.IsDateSelected(dtDay));
            EXPECT_FALSE(picker.IsDateSelected(COleDateTime(2024, 12, 25, 0, 0, 0)));
            COleDateTime dtFirst, dtLast;
            picker.GetDisplayedRange(dtFirst, dtLast);
            EXPECT_LE(dtFirst.m_dt, dtDay.m_dt);
            EXPECT_GE(dtLast.m_dt, dtDay.m_dt);
        }
        else
        {
            EXPECT_NE(COleDateTime::valid, dtBegin.GetStatus());
            EXPECT_NE(COleDateTime::valid, dtEnd.GetStatus());
        }
        picker.DestroyWindow();
    }
}
