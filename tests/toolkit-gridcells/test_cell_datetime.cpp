// The date-time and duration cells: texts in a German and in the C locale and read back in the
// locale the cell shows, field removal from formats, clock handling, day steps across the OLE
// epoch, the picked date keeping the time of day, the duration's text forms (long spans
// included) and its limits, and the duration's stored form refusing damaged values.
#include "GridCellsTestSupport.h"

#include <CExtGridCellDateTime.h>
#include <CExtGridCellDuration.h>
#include <CExtGridWnd.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// The cast to LPCSTR compiles only where CString holds char, so the tests need a multi-byte build.
// A std::string result makes EXPECT_EQ compare the characters rather than two pointers.
std::string DtText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

// SetDateTime marks an impossible date invalid instead of failing, and nothing here checks for
// that, so pass real calendar dates only.
COleDateTime DtValue(int y, int mo, int d, int h, int mi, int s)
{
    COleDateTime dt;
    dt.SetDateTime(y, mo, d, h, mi, s);
    return dt;
}

// A date-time cell that hides the fields it is given.
class DtHiding : public CExtGridCellDateTime
{
public:
    explicit DtHiding(std::initializer_list<INT> hidden) : m_hidden(hidden) {}
    // Listed fields are hidden. For the others the base class still decides, so an empty list
    // leaves the cell's own behaviour as it is. By the texts expected below, 2 is the day, 3 the
    // hours, 5 the seconds and 6 the AM/PM designator.
    bool IsFieldVisible(INT nField) const override
    {
        for (INT n : m_hidden)
            if (n == nField)
                return false;
        return CExtGridCellDateTime::IsFieldVisible(nField);
    }
    // A copy is needed: an initializer_list does not own its elements, and the array behind an
    // argument such as {2} is gone once the constructor call ends.
    std::vector<INT> m_hidden;
};

// Hides one field and shows the others without asking the base class. Field 0 is never hidden by a
// test that wants everything shown: it stands for no field there.
class DurHiding : public CExtGridCellDuration
{
public:
    explicit DurHiding(INT nHidden) : m_nHidden(nHidden) {}
    bool IsFieldVisible(INT nField) const override { return nField != m_nHidden; }
    INT m_nHidden;
};
} // namespace

TEST(GridCellDateTime, TextInGermanAndCLocaleReadsBack)
{
    struct Case
    {
        WORD nLang;
        // Mode 0 shows date and time, 1 the time alone and 2 the date alone.
        INT nMode;
        const char* szText;
    };
    // The C locale writes MM/dd/yyyy and HH:mm:ss; German dd.MM.yyyy and HH:mm:ss.
    const Case cases[] = {
        {0x0407, 0, "24.12.2024  18:30:05"}, {0x0407, 1, "18:30:05"}, {0x0407, 2, "24.12.2024"},
        {0x007F, 0, "12/24/2024  18:30:05"}, {0x007F, 1, "18:30:05"}, {0x007F, 2, "12/24/2024"},
    };
    for (const Case& c : cases)
    {
        // Declared before both cells and alive to the end of the pass, so the text is written and
        // read back under the same language.
        telvtest::LangIdScope lang(c.nLang);
        CExtGridCellDateTime cell;
        cell.ModeSet(c.nMode);
        ASSERT_TRUE(cell.ValueSet(DtValue(2024, 12, 24, 18, 30, 5)));
        EXPECT_EQ(c.szText, DtText(cell)) << c.nLang << " mode " << c.nMode;
        // Only the mode 0 text holds both halves of the value. "18:30:05" or "24.12.2024" alone
        // could not give the full date-time back.
        if (c.nMode != 0)
            continue;
        CExtGridCellDateTime back;
        back.TextSet(c.szText);
        EXPECT_EQ(COleDateTime::valid, back.ValueGet().GetStatus()) << c.szText;
        // This is an exact comparison of doubles: reading the text must give the very number that
        // SetDateTime computes, not one a rounding error away.
        EXPECT_EQ(DtValue(2024, 12, 24, 18, 30, 5).m_dt, back.ValueGet().m_dt) << c.szText;
    }
}

TEST(GridCellDateTime, TextIsReadInTheLocaleTheCellShows)
{
    // German writes the day first: 1 February, whatever the user's own locale says. The case
    // tells the locales apart only where the user's own locale does not put the day first.
    char szOrder[8] = {};
    // LOCALE_IDATE answers "0" for month first, "1" for day first and "2" for year first. The call
    // returns 0 on failure, and then szOrder would still be empty and pass the next check.
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, szOrder, sizeof(szOrder)), 0);
    // On a day-first machine "01.02.2024" is 1 February under either locale, so the case would
    // prove nothing. The test fails there rather than being skipped.
    ASSERT_STRNE("1", szOrder) << "the test machine's own locale puts the day first";
    telvtest::LangIdScope lang(0x0407);
    CExtGridCellDateTime cell;
    cell.TextSet("01.02.2024");
    const COleDateTime dt = cell.ValueGet();
    ASSERT_EQ(COleDateTime::valid, dt.GetStatus());
    EXPECT_EQ(2024, dt.GetYear());
    EXPECT_EQ(2, dt.GetMonth());
    EXPECT_EQ(1, dt.GetDay());
    // An unreadable text changes nothing.
    cell.TextSet("kein Datum");
    EXPECT_EQ(dt.m_dt, cell.ValueGet().m_dt);
}

TEST(GridCellDateTime, RemovingFieldsFromFormats)
{
    struct Case
    {
        const char* szFormat;
        CHAR chLetter;
        const char* szSep;
        const char* szResult;
    };
    // A field goes together with one separator: the one after it ("dd." leaves "MM.yyyy"), or the
    // one before it when the field stands last (".yyyy" leaves "dd.MM"). Letters are
    // case-sensitive, so 'h' finds nothing in "HH:mm:ss", and an empty format stays empty.
    const Case cases[] = {
        {"dd.MM.yyyy", 'd', ".", "MM.yyyy"}, {"dd.MM.yyyy", 'M', ".", "dd.yyyy"},
        {"dd.MM.yyyy", 'y', ".", "dd.MM"},   {"HH:mm:ss", 'H', ":", "mm:ss"},
        {"h:mm tt", 't', " ", "h:mm"},       {"HH:mm:ss", 'h', ":", "HH:mm:ss"},
        {"", 'd', ".", ""},                  {"d/M/yy", 'y', "/", "d/M"},
    };
    for (const Case& c : cases)
    {
        CString s = c.szFormat;
        // The format is edited in place, so each row starts from a fresh CString.
        CExtGridCellDateTime::RemoveFormatField(s, c.chLetter, c.szSep);
        EXPECT_STREQ(c.szResult, (LPCSTR)s) << c.szFormat << " without " << c.chLetter;
    }
}

TEST(GridCellDateTime, HiddenFieldsAndClocks)
{
    // English writes h:mm:ss tt: the 24-hour clock drops the designator with its blank.
    telvtest::LangIdScope lang(0x0409);
    struct Case
    {
        // 1 is the 24-hour clock and 0 the 12-hour clock.
        INT nClock;
        std::initializer_list<INT> hidden;
        const char* szText;
    };
    const Case cases[] = {
        {1, {}, "18:30:05"},
        {0, {}, "6:30:05 PM"},
        {0, {6}, "6:30:05"},
        {1, {3}, "30:05"},
        {1, {5}, "18:30"},
    };
    for (const Case& c : cases)
    {
        DtHiding cell(c.hidden);
        cell.ModeSet(1);
        cell.ClockSet(c.nClock);
        cell.ValueSet(DtValue(2024, 12, 24, 18, 30, 5));
        EXPECT_EQ(c.szText, DtText(cell)) << "clock " << c.nClock;
    }
    // The English scope is still alive here. This one is declared later and so is destroyed first,
    // which undoes the two in reverse order.
    telvtest::LangIdScope german(0x0407);
    DtHiding noDay({2});
    noDay.ModeSet(2);
    noDay.ValueSet(DtValue(2024, 12, 24, 18, 30, 5));
    // The hidden day takes its dot with it: "24.12.2024" becomes "12.2024".
    EXPECT_EQ("12.2024", DtText(noDay));
}

TEST(GridCellDateTime, NewCellStepsAndVariant)
{
    // No window is ever created for this grid; it only serves as the argument the step methods ask
    // for.
    CExtGridWnd wnd;
    CExtGridCellDateTime cell;
    EXPECT_EQ("", DtText(cell));
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_EMPTY, v.vt);
    // Without a valid date there is nothing to step from, so the button is off.
    EXPECT_FALSE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));

    // -1.25 is 1899-12-29 06:00: a day on is 1899-12-30 06:00, and back again.
    COleDateTime dt;
    // In an OLE date the whole part carries the sign and the fraction is the time of day counted
    // forwards, so -1.25 is day -1 at 06:00. Plain arithmetic breaks across zero: 0.25 - 1 gives
    // -0.75, which means 18:00 on day 0. The step has to go through a linear count, where -1.25 is
    // -0.75, plus 1 is 0.25.
    dt.m_dt = -1.25;
    dt.SetStatus(COleDateTime::valid);
    cell.ValueSet(dt);
    EXPECT_TRUE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    ASSERT_TRUE(cell.OnValueIncrement(wnd, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(0.25, cell.ValueGet().m_dt);
    ASSERT_TRUE(cell.OnValueDecrement(wnd, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(-1.25, cell.ValueGet().m_dt);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_DATE, v.vt);
    EXPECT_DOUBLE_EQ(-1.25, v.date);

    // Valid dates sort before... after the ones that are not.
    CExtGridCellDateTime fresh;
    // The cell with a date counts as the greater one, so cells without a date come first in
    // ascending order. The swapped call must give the opposite sign, or a sort would contradict
    // itself.
    EXPECT_EQ(1, cell.CompareEx(fresh, 0, 0));
    EXPECT_EQ(-1, fresh.CompareEx(cell, 0, 0));
}

TEST(GridCellDateTime, PickedDateKeepsTheTimeOfDay)
{
    CExtGridCellDateTime cell;
    cell.ValueSet(DtValue(2024, 12, 24, 18, 30, 5));
    CExtDatePickerWnd::SELECTION_NOTIFICATION n{};
    n.m_dtBegin = DtValue(2025, 3, 7, 0, 0, 0);
    n.m_dtEnd = n.m_dtBegin;
    n.m_nFlags = 0; // not final: nothing changes
    // The result is TRUE although the value stays as it was, so it does not tell whether the date
    // changed.
    EXPECT_TRUE(cell.OnPopupDatePickerSelect(&n));
    EXPECT_EQ(DtValue(2024, 12, 24, 18, 30, 5).m_dt, cell.ValueGet().m_dt);
    // With flag 1 the choice is final: the day comes from the picker, whose time is midnight, and
    // 18:30:05 comes from the old value.
    n.m_nFlags = 1;
    EXPECT_TRUE(cell.OnPopupDatePickerSelect(&n));
    EXPECT_EQ(DtValue(2025, 3, 7, 18, 30, 5).m_dt, cell.ValueGet().m_dt);
    EXPECT_FALSE(cell.OnPopupDatePickerSelect(nullptr));
    // A cell without a valid value takes the picked date as it is.
    CExtGridCellDateTime fresh;
    // The notification still carries flag 1 from above. There is no old time of day to keep, so
    // midnight stays.
    EXPECT_TRUE(fresh.OnPopupDatePickerSelect(&n));
    EXPECT_EQ(n.m_dtBegin.m_dt, fresh.ValueGet().m_dt);
    EXPECT_EQ(COleDateTime::valid, fresh.ValueGet().GetStatus());
}

TEST(GridCellDuration, TextForms)
{
    struct Case
    {
        // A hidden unit hands its amount to the next smaller one: 1.5 days without days are 36
        // hours, and 12 hours without hours are 720 minutes. Hidden seconds are cut off, not
        // rounded: 3725 seconds are 01:02:05 and show as 01:02.
        INT nHidden; // 0: none
        double lfDays;
        const char* szText;
    };
    // The unit text is the resource's " Days ", so two blanks stand before the time.
    const Case cases[] = {
        {0, 1.5, "1 Days  12:00:00"},
        {1, 1.5, "36:00:00"},
        {0, 0.0, "0 Days  00:00:00"},
        {2, 1.5, "1 Days  720:00"},
        {4, 1.0 / 86400 * 3725, "0 Days  01:02"},
        // Past 24855 days the seconds no longer fit 32 bits; the days stay right.
        {0, 30000.0, "30000 Days  00:00:00"},
        {0, 3615897.0, "3615897 Days  00:00:00"},
    };
    for (const Case& c : cases)
    {
        DurHiding cell(c.nHidden);
        // 30000 days are 2,592,000,000 seconds, more than the 2,147,483,647 a signed 32-bit number
        // holds, so a total kept in such a number would spoil the day count.
        ASSERT_TRUE(cell.ValueSet(COleDateTimeSpan(c.lfDays)));
        EXPECT_EQ(c.szText, DtText(cell)) << c.lfDays << " hidden " << c.nHidden;
    }
}

TEST(GridCellDuration, TextSetLimitsAndSteps)
{
    struct Case
    {
        const char* szText;
        int nStatus;
        double lfDays;
        const char* szShown;
    };
    // A plain number is read as days, so 2.25 is two days and six hours. Negative numbers become
    // 0, and text that is no number also reads as a valid 0. A number over the limit of 3615897
    // days, or a NaN in words, makes the value invalid and its text empty.
    const Case cases[] = {
        {"-2", 0, 0.0, "0 Days  00:00:00"},
        {"2.25", 0, 2.25, "2 Days  06:00:00"},
        {"3615898", 1, 3615898.0, ""},
        {"nan", 1, 0.0, ""},
        {"-nan", 1, 0.0, ""},
        {"abc", 0, 0.0, "0 Days  00:00:00"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellDuration cell;
        cell.TextSet(c.szText);
        EXPECT_EQ(c.nStatus, (int)cell.ValueGet().GetStatus()) << c.szText;
        // The only rows left out are the two NaN ones, where the number kept beside the invalid
        // status is left open. The over-limit row is checked: its 3615898 stays in the span
        // although the status is invalid.
        if (c.lfDays != 0.0 || c.nStatus == 0)
        {
            EXPECT_DOUBLE_EQ(c.lfDays, cell.ValueGet().m_span) << c.szText;
        }
        EXPECT_EQ(c.szShown, DtText(cell)) << c.szText;
    }
    CExtGridWnd wnd;
    CExtGridCellDuration cell;
    cell.ValueSet(COleDateTimeSpan(0.5));
    // A day less would be -0.5, below the lower limit of 0. After one step up to 1.5 the decrement
    // is allowed.
    EXPECT_FALSE(cell.OnQueryEnabledDecrement(wnd, 0, 0, 0, 0));
    EXPECT_TRUE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    ASSERT_TRUE(cell.OnValueIncrement(wnd, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(1.5, cell.ValueGet().m_span);
    EXPECT_TRUE(cell.OnQueryEnabledDecrement(wnd, 0, 0, 0, 0));
    cell.ValueSet(COleDateTimeSpan(3615896.5));
    // One more day gives 3615897.5, half a day over the limit. The query and the step itself both
    // have to refuse, since the step can be called without asking first.
    EXPECT_FALSE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    EXPECT_FALSE(cell.OnValueIncrement(wnd, 0, 0, 0, 0));
    VARIANT v;
    ::VariantInit(&v);
    cell.ValueSet(COleDateTimeSpan(1.5));
    cell.VariantGet(&v);
    EXPECT_EQ(VT_R8, v.vt);
    // The variant holds seconds, not days: 1.5 * 86400 = 129600.
    EXPECT_DOUBLE_EQ(129600.0, v.dblVal);
}

// A span handed to ValueSet beyond +-3615897 days is no valid value: status 1, empty text and
// VT_ERROR 0, as one out of range from text. Negative spans become 0.0 first.
TEST(GridCellDuration, ValueSetOutOfRangeIsInvalidTable)
{
    struct Case
    {
        double lfDays;
        COleDateTimeSpan::DateTimeSpanStatus nStatusIn;
        int nStatus;
        const char* szShown;
        VARTYPE vt;
        double lfSeconds;
    };
    const COleDateTimeSpan::DateTimeSpanStatus valid = COleDateTimeSpan::valid, null = COleDateTimeSpan::null;
    // The limit itself is allowed and half a day more is not. -5.0e6 turns into 0 before the range
    // is checked and so ends up valid. A null span keeps its status even with a number far out of
    // range.
    const Case cases[] = {
        {3615897.0, valid, 0, "3615897 Days  00:00:00", VT_R8, 3615897.0 * 86400.0},
        {3615897.5, valid, 1, "", VT_ERROR, 0.0},
        {5.0e6, valid, 1, "", VT_ERROR, 0.0},
        {-5.0e6, valid, 0, "0 Days  00:00:00", VT_R8, 0.0},
        {5.0e6, null, 2, "", VT_EMPTY, 0.0},
    };
    for (const Case& c : cases)
    {
        CExtGridCellDuration cell;
        COleDateTimeSpan span;
        // Number and status are written separately, so ValueSet receives a span that is out of
        // range yet still marked valid.
        span.m_span = c.lfDays;
        span.SetStatus(c.nStatusIn);
        // ValueSet returns TRUE for the refused spans too; callers learn of the refusal from the
        // status alone.
        EXPECT_TRUE(cell.ValueSet(span)) << c.lfDays;
        EXPECT_EQ(c.nStatus, (int)cell.ValueGet().GetStatus()) << c.lfDays;
        EXPECT_EQ(c.szShown, DtText(cell)) << c.lfDays;
        VARIANT v;
        ::VariantInit(&v);
        cell.VariantGet(&v);
        EXPECT_EQ(c.vt, v.vt) << c.lfDays;
        if (c.vt == VT_R8)
        {
            EXPECT_DOUBLE_EQ(c.lfSeconds, v.dblVal) << c.lfDays;
        }
        if (c.vt == VT_ERROR)
        {
            EXPECT_EQ(0, v.scode) << c.lfDays;
        }
        ::VariantClear(&v);
    }
}

namespace
{
// Gives the eight bytes of the double as an integer, so a stored NaN can be compared, which as a
// double is unequal even to itself. The copy through memcpy avoids reading a double through a
// pointer of another type. 2.5 becomes 0x4004000000000000.
ULONGLONG DtBits(double d)
{
    ULONGLONG n = 0;
    std::memcpy(&n, &d, 8);
    return n;
}

// Builds the stored bytes of a duration cell in the order Serialize uses: the base layers, the
// status, the bits of the span, then the option byte 1 and the editor limit 77. Here the empty bit
// 0x80 is set, and a load followed by a store must keep it.
CellBytes DurationForm(DWORD dwStatus, double lfDays)
{
    return CellsExLayersForm(0x42000000, 0x80).U32(dwStatus).U64(DtBits(lfDays)).U8(1).U32(77).b;
}
} // namespace

TEST(GridCellDuration, StoredFormsAndDamagedValues)
{
    CExtGridCellDuration cell;
    cell.OptionsSet(1);
    cell.EditorLimitSet(77);
    cell.ValueSet(COleDateTimeSpan(2.5));
    // The value clears the empty bit.
    const CellBytes expected = CellsExLayersForm(0x42000000, 0).U32(0).U64(DtBits(2.5)).U8(1).U32(77).b;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        DWORD dwStatus;
        double lfDays;
        bool bLoads;
    };
    // Only the statuses 0 to 2 are known; 3 and 0xFFFFFFFF are refused. The number is judged only
    // when the status says valid: NaN and 4000000 days are then refused, while under status 1 both
    // load.
    const Case cases[] = {
        {0, 2.5, true},        {1, nan, true},      {2, 0.0, true},       {3, 2.5, false},
        {0xFFFFFFFF, 0, false}, {0, nan, false},     {0, 4000000.0, false}, {1, 4000000.0, true},
    };
    for (const Case& c : cases)
    {
        CExtGridCellDuration read;
        // A result of -1 counts as a load that went through, and any other as a refusal.
        const int nCause = CellsLoad(DurationForm(c.dwStatus, c.lfDays), [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(c.bLoads, nCause == -1) << c.dwStatus << " " << c.lfDays;
        if (c.bLoads)
        {
            // What was loaded must be written back byte for byte, including a NaN under an invalid
            // status.
            EXPECT_EQ(DurationForm(c.dwStatus, c.lfDays), CellsStore([&](CArchive& ar) { read.Serialize(ar); }));
        }
    }
}

TEST(GridCellDateTime, StoredForm)
{
    CExtGridCellDateTime cell;
    // The mode affects only what is shown: with the date alone on display, the stored number still
    // holds 18:30:05.
    cell.ModeSet(2);
    cell.ClockSet(1);
    cell.ValueSet(DtValue(2024, 12, 24, 18, 30, 5));
    // After the base layers come the status, the date bits, the mode and the clock. Changing this
    // order would make cells already stored unreadable.
    const CellBytes expected = CellsExLayersForm(0x42000000, 0)
                                   .U32(0)
                                   .U64(DtBits(DtValue(2024, 12, 24, 18, 30, 5).m_dt))
                                   .U32(2)
                                   .U32(1)
                                   .b;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    CExtGridCellDateTime read;
    ASSERT_EQ(-1, CellsLoad(expected, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(2, read.ModeGet());
    EXPECT_EQ(1, read.ClockGet());
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { read.Serialize(ar); }));
    // Status 7 does not exist, so the load must fail even though the date 0.0 is in range.
    EXPECT_NE(-1, CellsLoad(CellsExLayersForm(0x42000000, 0).U32(7).U64(0).U32(0).U32(0).b,
                            [&](CArchive& ar) { read.Serialize(ar); }));
}

TEST(GridCellDateTime, DamagedValuesAreRefusedOnLoad)
{
    // Days since 30 Dec 1899: -657434 is 1 Jan 100, 2958465 is 31 Dec 9999.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        DWORD dwStatus;
        double lfDate;
        bool bLoads;
    };
    // The last day counts to its end: 2958465.5 is noon on 31 Dec 9999 and loads, while 2958466.0
    // is the next midnight and does not. As with durations, the number matters only under status
    // 0.
    const Case cases[] = {
        {0, 45650.75, true},  {0, -657434.0, true},   {0, 2958465.5, true},  {0, nan, false},
        {0, 1e300, false},    {0, 2958466.0, false},  {0, -657435.0, false}, {1, nan, true},
        {1, 1e300, true},     {2, 0.0, true},         {3, 45650.75, false},
    };
    for (const Case& c : cases)
    {
        const CellBytes form =
            CellsExLayersForm(0x42000000, 0).U32(c.dwStatus).U64(DtBits(c.lfDate)).U32(1).U32(0).b;
        CExtGridCellDateTime read;
        const int nCause = CellsLoad(form, [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(c.bLoads, nCause == -1) << c.dwStatus << " " << c.lfDate;
        if (c.bLoads)
        {
            EXPECT_EQ((int)c.dwStatus, (int)read.ValueGet().GetStatus()) << c.lfDate;
            EXPECT_EQ(form, CellsStore([&](CArchive& ar) { read.Serialize(ar); })) << c.lfDate;
        }
    }
}

// The VARIANT of each status: a valid value as VT_DATE or as VT_R8 seconds, an invalid one
// as VT_ERROR with code 0, a null one as VT_EMPTY.
TEST(GridCellDateTime, VariantOfEachStatusTable)
{
    struct Case
    {
        const char* szWhat;
        bool bDuration;
        int nStatus; // 0 valid, 1 invalid, 2 null
        double lfValue;
        VARTYPE vt;
        double lfVariant; // the date or the seconds when valid
    };
    const Case cases[] = {
        {"date-time valid", false, 0, 45000.5, VT_DATE, 45000.5},
        {"date-time invalid", false, 1, 45000.5, VT_ERROR, 0},
        {"date-time invalid at 0", false, 1, 0.0, VT_ERROR, 0},
        {"date-time null", false, 2, 45000.5, VT_EMPTY, 0},
        {"duration valid", true, 0, 0.25, VT_R8, 21600.0},
        {"duration invalid", true, 1, 0.25, VT_ERROR, 0},
        {"duration invalid at 0", true, 1, 0.0, VT_ERROR, 0},
        {"duration null", true, 2, 0.25, VT_EMPTY, 0},
    };
    for (const Case& c : cases)
    {
        VARIANT v;
        ::VariantInit(&v);
        // The variant starts with a foreign type and value. If it started as VT_EMPTY, the null
        // rows would pass even when VariantGet wrote nothing.
        v.vt = VT_I4;
        v.lVal = 1234;
        if (c.bDuration)
        {
            CExtGridCellDuration cell;
            COleDateTimeSpan span(c.lfValue);
            span.SetStatus((COleDateTimeSpan::DateTimeSpanStatus)c.nStatus);
            cell.ValueSet(span);
            // Confirms that ValueSet kept the status, so a wrong variant below can be blamed on
            // VariantGet.
            ASSERT_EQ(c.nStatus, (int)cell.ValueGet().GetStatus()) << c.szWhat;
            cell.VariantGet(&v);
        }
        else
        {
            CExtGridCellDateTime cell;
            COleDateTime dt;
            dt.m_dt = c.lfValue;
            dt.SetStatus((COleDateTime::DateTimeStatus)c.nStatus);
            cell.ValueSet(dt);
            ASSERT_EQ(c.nStatus, (int)cell.ValueGet().GetStatus()) << c.szWhat;
            cell.VariantGet(&v);
        }
        EXPECT_EQ(c.vt, v.vt) << c.szWhat;
        // The chain works without braces because the gtest macros guard against a dangling else. A
        // VT_EMPTY row has no value to check beyond its type.
        if (c.vt == VT_ERROR)
            EXPECT_EQ(0, v.scode) << c.szWhat;
        else if (c.vt == VT_DATE)
            EXPECT_DOUBLE_EQ(c.lfVariant, v.date) << c.szWhat;
        else if (c.vt == VT_R8)
            EXPECT_DOUBLE_EQ(c.lfVariant, v.dblVal) << c.szWhat;
        ::VariantClear(&v);
    }
    // A span out of range read from text is invalid too.
    CExtGridCellDuration big;
    big.TextSet("1e300");
    VARIANT v;
    ::VariantInit(&v);
    big.VariantGet(&v);
    EXPECT_EQ(VT_ERROR, v.vt);
    EXPECT_EQ(0, v.scode);
}

// Durations compare by length when both are valid; otherwise (and when equal) the spans are
// not looked at and the cells compare as plain cells of the same kind (equal here).
TEST(GridCellDuration, CompareExTable)
{
    struct Case
    {
        const char* szWhat;
        double lfA;
        bool bValidA;
        double lfB;
        bool bValidB;
        // The sign seen from a: -1 when a is shorter, 1 when it is longer.
        int nResult;
    };
    const Case cases[] = {
        {"shorter", 1.5, true, 2.5, true, -1},
        {"longer", 2.5, true, 1.5, true, 1},
        {"a second apart", 1.0, true, 1.0 + 1.0 / 86400, true, -1},
        {"equal", 2.0, true, 2.0, true, 0},
        {"this invalid, shorter", 0.5, false, 2.5, true, 0},
        {"other invalid, shorter", 2.5, true, 0.5, false, 0},
        {"both invalid, different", 0.5, false, 2.5, false, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridCellDuration a, b;
        COleDateTimeSpan sa(c.lfA), sb(c.lfB);
        // Only the status changes and the number stays in the span, so the rows with an invalid
        // side still hold different lengths. A result of 0 there shows that the lengths were not
        // compared.
        sa.SetStatus(c.bValidA ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid);
        sb.SetStatus(c.bValidB ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid);
        ASSERT_TRUE(a.ValueSet(sa)) << c.szWhat;
        ASSERT_TRUE(b.ValueSet(sb)) << c.szWhat;
        EXPECT_EQ(c.nResult, a.CompareEx(b, 0, 0)) << c.szWhat;
        // Swapping the cells must flip the sign, and 0 must stay 0, for sorting to be consistent.
        EXPECT_EQ(-c.nResult, b.CompareEx(a, 0, 0)) << c.szWhat;
    }
}
