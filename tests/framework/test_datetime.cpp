// Dates, times, spans and currency: calendar arithmetic, statuses, locale parsing and
// formatting, overflow.
#include <framework/datetime.h>
#include <framework/exceptions.h>
#include <framework/archive.h>
#include <framework/file.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The parse tests depend on these two fixed locales for field order and decimal sign.
// LANG_USER_DEFAULT differs from machine to machine, so it is used only where text is formatted
// and read back under the same locale.
const LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
const LCID kEnglishUS = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

// Each row is checked in both directions: parts to number through SetDateTime, then number to
// parts through a second object built from the table's own number. A mistake in one direction
// therefore cannot hide a matching mistake in the other.
TEST(DateTime, PartsAndOleDateNumbers)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
        // The whole part counts days from 1899-12-30 and the fraction, taken without its sign, is
        // the time of day. So -1.25 is day -1 at 0.25 of a day, 1899-12-29 06:00, and not 18:00 of
        // the 28th.
        double dt;
        // Both count from 1, with Sunday as day 1 of the week. 1899-12-30 is a Saturday, hence 7,
        // and the 364th day of a 365-day year.
        int dayOfWeek, dayOfYear;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},            // day zero, a Saturday
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},          // before day zero the time still counts forward
        {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
        {1970, 1, 1, 0, 0, 0, 25569.0, 5, 1},
        {2000, 2, 29, 12, 0, 0, 36585.5, 3, 60},         // leap day of a century leap year
        {2024, 12, 31, 18, 0, 0, 45657.75, 3, 366},
        {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},           // first day that can be built
        {100, 1, 1, 18, 0, 0, -657434.75, 6, 1},         // and its evening, below its midnight
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},      // last day
    };
    for (const Case& c : cases) {
        COleDateTime dt;
        EXPECT_EQ(0, dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(COleDateTime::valid, dt.GetStatus());
        EXPECT_DOUBLE_EQ(c.dt, dt.m_dt) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.dt);
        EXPECT_EQ(c.y, back.GetYear());
        EXPECT_EQ(c.mo, back.GetMonth());
        EXPECT_EQ(c.d, back.GetDay());
        EXPECT_EQ(c.h, back.GetHour());
        EXPECT_EQ(c.mi, back.GetMinute());
        EXPECT_EQ(c.s, back.GetSecond());
        EXPECT_EQ(c.dayOfWeek, back.GetDayOfWeek()) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(c.dayOfYear, back.GetDayOfYear()) << c.y << "-" << c.mo << "-" << c.d;
        SYSTEMTIME st;
        ASSERT_TRUE(back.GetAsSystemTime(st));
        // SYSTEMTIME counts weekdays from 0 for Sunday, one less than GetDayOfWeek.
        EXPECT_EQ(c.dayOfWeek - 1, st.wDayOfWeek);
        EXPECT_EQ(back, COleDateTime(st));
    }
    // The time-only and date-only setters.
    COleDateTime t;
    // SetTime leaves the date part at day zero, so 18:00 is plain 18/24 = 0.75. SetDate then
    // replaces the whole value: the 0.75 is gone and 1900-01-01 gives exactly 2.0.
    t.SetTime(18, 0, 0);
    EXPECT_DOUBLE_EQ(0.75, t.m_dt);
    t.SetDate(1900, 1, 1);
    EXPECT_DOUBLE_EQ(2.0, t.m_dt);
}

TEST(DateTime, PartsOutOfRangeGiveTheInvalidStatus)
{
    struct Case
    {
        // Each row spoils one thing: the years just outside 100 to 9999, February 29 in years
        // without one (1900 is a century not divisible by 400), or a single part just past its
        // limit.
        int y, mo, d, h, mi, s;
    } cases[] = {
        {99, 12, 31, 0, 0, 0}, {10000, 1, 1, 0, 0, 0}, {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},  {2000, 1, 0, 0, 0, 0},  {2000, 4, 31, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}, {2000, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The date starts out valid, so the invalid status checked below must come from the failed
        // SetDateTime and not from construction.
        COleDateTime dt(2020, 1, 1, 0, 0, 0);
        EXPECT_EQ(1, dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.y << "-" << c.mo << "-" << c.d << " " << c.h;
        EXPECT_EQ(COleDateTime::invalid, dt.GetStatus());
        // On an invalid date the part getters answer -1, which no real part can be, and
        // GetAsSystemTime reports failure through its return value.
        EXPECT_EQ(-1, dt.GetYear());
        EXPECT_EQ(-1, dt.GetDayOfWeek());
        SYSTEMTIME st;
        EXPECT_FALSE(dt.GetAsSystemTime(st));
    }
    // These are the whole numbers one day past either end of the calendar (2958465 and -657434).
    // NaN needs its own check because it compares false with everything, so a test for "too small
    // or too large" alone would let it through.
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(2958466.0).GetStatus());
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(-657435.0).GetStatus());
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(std::nan("")).GetStatus());
}

// Before day zero the time of day counts away from zero, so the hours of the first day of the
// calendar lie below its midnight: all of them are in range, the day before is not, whether the
// date comes as a number, from arithmetic or from an archive.
TEST(DateTime, EveryHourOfTheFirstDayIsInRange)
{
    struct Case
    {
        const char* name;
        // The lower limit has to lie just above -657435, not at -657434: 23:59:59 on the first day
        // is about -657434.99999 and valid, while 23:00 of the day before is about -657435.958 and
        // is not.
        double dt;
        int hour; // -1: out of range
    } cases[] = {
        {"midnight", -657434.0, 0},
        {"06:00", -657434.25, 6},
        {"18:00", -657434.75, 18},
        {"23:59:59", -657434.0 - 86399.0 / 86400.0, 23},
        {"the day before at 23:00", -657435.0 - 23.0 / 24.0, -1},
        {"the day before at midnight", -657435.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COleDateTime d(c.dt);
        ASSERT_EQ(c.hour >= 0 ? COleDateTime::valid : COleDateTime::invalid, d.GetStatus());
        // An out-of-range date has no parts worth comparing, so such a row ends with the status
        // check.
        if (c.hour < 0)
            continue;
        EXPECT_EQ(100, d.GetYear());
        EXPECT_EQ(1, d.GetMonth());
        EXPECT_EQ(1, d.GetDay());
        EXPECT_EQ(c.hour, d.GetHour());
        SYSTEMTIME st;
        EXPECT_TRUE(d.GetAsSystemTime(st));
    }
    const COleDateTime first(100, 1, 1, 0, 0, 0);
    // Adding ten hours moves the stored number down, from -657434.0 to about -657434.417, although
    // time moves forward. Adding the span straight to m_dt would give -657433.583, which reads as
    // 14:00 on January 2.
    const COleDateTime tenOClock = first + COleDateTimeSpan(0, 10, 0, 0);
    ASSERT_EQ(COleDateTime::valid, tenOClock.GetStatus());
    EXPECT_EQ(10, tenOClock.GetHour());
    EXPECT_EQ(1, tenOClock.GetDay());
    // Eleven hours back from 10:00 is 23:00 of the day before the calendar starts. Ten hours back
    // is exactly the first midnight, which still counts as in range.
    EXPECT_EQ(COleDateTime::invalid, (tenOClock - COleDateTimeSpan(0, 11, 0, 0)).GetStatus());
    EXPECT_EQ(COleDateTime::valid, (tenOClock - COleDateTimeSpan(0, 10, 0, 0)).GetStatus());

    CMemFile f;
    {
        // The storing archive is closed and gone before the file is rewound, so the loading
        // archive below starts at the first byte of finished data.
        CArchive ar(&f, CArchive::store);
        ar << COleDateTime(100, 1, 1, 12, 0, 0);
        ar.Close();
    }
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    COleDateTime back;
    ar >> back;
    EXPECT_EQ(COleDateTime::valid, back.GetStatus());
    // An exact comparison is right here: a half is represented exactly in a double, and storing
    // and loading must not change the number.
    EXPECT_EQ(-657434.5, back.m_dt);
}

TEST(DateTime, WholeSecondsRoundToTheNearest)
{
    // One second as a fraction of a day. The rows sit 0.4 or 0.6 of a second from a whole one, on
    // either side of the rounding point.
    const double second = 1.0 / 86400.0;
    struct Case
    {
        double dt;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {1.0 - 0.4 * second, 1899, 12, 31, 0, 0, 0},          // 23:59:59.6 is the next midnight
        {1.0 - 0.6 * second, 1899, 12, 30, 23, 59, 59},
        {-1.0 - 0.25 - 0.4 * second, 1899, 12, 29, 6, 0, 0},  // before day zero the fraction counts forward
        {-1.0 - 0.25 - 0.6 * second, 1899, 12, 29, 6, 0, 1},
    };
    // Every part is checked, not just the seconds, because rounding up can carry all the way:
    // 23:59:59.6 on December 30 must read as 00:00:00 on December 31, not as 24:00:00 or as
    // midnight of the 30th.
    for (const Case& c : cases) {
        COleDateTime dt(c.dt);
        EXPECT_EQ(c.y, dt.GetYear()) << c.dt;
        EXPECT_EQ(c.mo, dt.GetMonth()) << c.dt;
        EXPECT_EQ(c.d, dt.GetDay()) << c.dt;
        EXPECT_EQ(c.h, dt.GetHour()) << c.dt;
        EXPECT_EQ(c.mi, dt.GetMinute()) << c.dt;
        EXPECT_EQ(c.s, dt.GetSecond()) << c.dt;
    }
}

TEST(DateTime, SpanArithmetic)
{
    // Date plus span, across month, year and day-zero boundaries.
    struct Case
    {
        // The three values form one equation that is tested three ways: from + span = to, to -
        // from = span, and to - span = from.
        COleDateTime from;
        COleDateTimeSpan span;
        COleDateTime to;
    } cases[] = {
        {COleDateTime(2023, 12, 31, 23, 0, 0), COleDateTimeSpan(0, 2, 0, 0), COleDateTime(2024, 1, 1, 1, 0, 0)},
        {COleDateTime(2024, 2, 28, 12, 0, 0), COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2024, 2, 29, 12, 0, 0)},
        {COleDateTime(2024, 3, 1, 0, 0, 30), COleDateTimeSpan(0, 0, 0, -60), COleDateTime(2024, 2, 29, 23, 59, 30)},
        {COleDateTime(1899, 12, 29, 18, 0, 0), COleDateTimeSpan(0, 12, 0, 0), COleDateTime(1899, 12, 30, 6, 0, 0)},
        {COleDateTime(1899, 12, 30, 6, 0, 0), COleDateTimeSpan(-1, -12, 0, 0), COleDateTime(1899, 12, 28, 18, 0, 0)},
    };
    for (const Case& c : cases) {
        // Sums before day zero only work on a linear time scale. For the last row, 0.25 - 1.5 =
        // -1.25 on that scale, which is day -2 plus 0.75 of a day, so the stored number becomes
        // -2.75, 1899-12-28 18:00.
        COleDateTime r = c.from + c.span;
        EXPECT_EQ(COleDateTime::valid, r.GetStatus());
        // Hours and seconds are mostly not exact binary fractions, so sums are compared within
        // 1e-9 of a day, less than a tenth of a millisecond.
        EXPECT_NEAR(c.to.m_dt, r.m_dt, 1e-9) << c.from.m_dt << " + " << c.span.m_span;
        COleDateTimeSpan back = c.to - c.from;
        EXPECT_NEAR(c.span.m_span, back.m_span, 1e-9);
        // Total seconds can be compared exactly because they are rounded to whole seconds, which
        // absorbs the tiny error allowed above.
        EXPECT_EQ(c.span.GetTotalSeconds(), back.GetTotalSeconds());
        COleDateTime again = c.to - c.span;
        EXPECT_NEAR(c.from.m_dt, again.m_dt, 1e-9);
        // The order operators must follow real time rather than the raw numbers, which run
        // backwards within a day before day zero. A negative span must give a strictly earlier
        // date.
        EXPECT_TRUE(c.span.m_span >= 0 ? c.from <= r : r < c.from);
    }
    EXPECT_TRUE(COleDateTime(1899, 12, 29, 6, 0, 0) < COleDateTime(1899, 12, 29, 18, 0, 0)); // -1.25 before -1.75

    // A step a hair back from midnight before 1900 lands on that midnight, not on the day before.
    struct HairCase
    {
        COleDateTime from;
        // The two nextafter steps are the gap between 1.0 or 2.0 and the next larger double.
        // Splitting such a result naively fails: -1e-17 has floor -1 and a remainder that rounds
        // to 1.0, a full day, so recombining them gives -2.0, the 28th instead of the 30th.
        double back;
        int day;
    } hairs[] = {
        {COleDateTime(1899, 12, 30, 0, 0, 0), 1e-17, 30},
        {COleDateTime(1899, 12, 29, 0, 0, 0), std::nextafter(1.0, 2.0) - 1.0, 29},
        {COleDateTime(1899, 12, 28, 0, 0, 0), std::nextafter(2.0, 3.0) - 2.0, 28},
    };
    for (const HairCase& c : hairs) {
        COleDateTime r = c.from - COleDateTimeSpan(c.back);
        ASSERT_EQ(COleDateTime::valid, r.GetStatus());
        // The distance to the starting date is checked first, then the parts, since a result can
        // be wrong by a whole day and still show midnight.
        EXPECT_NEAR(0.0, (r - c.from).m_span, 1e-9) << c.from.m_dt << " gave " << r.m_dt;
        EXPECT_EQ(1899, r.GetYear());
        EXPECT_EQ(12, r.GetMonth());
        EXPECT_EQ(c.day, r.GetDay()) << c.from.m_dt;
        EXPECT_EQ(0, r.GetHour());
        EXPECT_EQ(0, r.GetMinute());
        EXPECT_EQ(0, r.GetSecond());
    }

    // Whole parts of spans take half a second away from zero.
    const double second = 1.0 / 86400.0;
    struct SpanCase
    {
        double days;
        // Totals are cut down from the rounded seconds, not rounded again: 86400 + 7200 + 180 + 4
        // = 93784 seconds is 1563.07 minutes and 26.05 hours, giving 1563 and 26.
        double totalSeconds, totalMinutes, totalHours;
        // These are the remainders after the larger units are taken out, and each carries the sign
        // of the span. Rounding comes before the split, so 59.6 seconds is 1 minute 0 seconds, not
        // 0 minutes 60 seconds.
        LONG d, h, m, s;
    } spans[] = {
        {1 + 2 / 24.0 + 3 / 1440.0 + 4 * second, 93784, 1563, 26, 1, 2, 3, 4},
        {-(1 + 2 / 24.0 + 3 / 1440.0 + 4 * second), -93784, -1563, -26, -1, -2, -3, -4},
        {59.6 * second, 60, 1, 0, 0, 0, 1, 0},
        {0.4 * second, 0, 0, 0, 0, 0, 0, 0},
        {-0.6 * second, -1, 0, 0, 0, 0, 0, -1},
    };
    for (const SpanCase& c : spans) {
        COleDateTimeSpan s(c.days);
        EXPECT_EQ(c.totalSeconds, s.GetTotalSeconds()) << c.days;
        EXPECT_EQ(c.totalMinutes, s.GetTotalMinutes()) << c.days;
        EXPECT_EQ(c.totalHours, s.GetTotalHours()) << c.days;
        EXPECT_EQ(c.d, s.GetDays()) << c.days;
        EXPECT_EQ(c.h, s.GetHours()) << c.days;
        EXPECT_EQ(c.m, s.GetMinutes()) << c.days;
        EXPECT_EQ(c.s, s.GetSeconds()) << c.days;
    }
    EXPECT_STREQ("1 02:03:04", COleDateTimeSpan(1, 2, 3, 4).Format("%D %H:%M:%S"));
    EXPECT_EQ(COleDateTimeSpan(2, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0) * 2.0);
    EXPECT_EQ(COleDateTimeSpan(0, 12, 0, 0), COleDateTimeSpan(1, 0, 0, 0) / 2.0);
    EXPECT_EQ(COleDateTimeSpan(-1, 0, 0, 0), -COleDateTimeSpan(1, 0, 0, 0));
}

TEST(DateTime, StatusesPropagateAndRangesHold)
{
    // The default-constructed objects only serve as carriers for a status that is set by hand
    // below.
    COleDateTime valid(2024, 1, 1, 0, 0, 0), invalid, null;
    invalid.SetStatus(COleDateTime::invalid);
    null.SetStatus(COleDateTime::null);
    COleDateTimeSpan day(1, 0, 0, 0), nullSpan;
    nullSpan.SetStatus(COleDateTimeSpan::null);

    // The status of an operand carries over to the result, also across types: a null span makes
    // the date null, and an invalid date makes a difference of dates an invalid span.
    EXPECT_EQ(COleDateTime::invalid, (invalid + day).GetStatus());
    EXPECT_EQ(COleDateTime::null, (null + day).GetStatus());
    EXPECT_EQ(COleDateTime::null, (valid + nullSpan).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::invalid, (valid - invalid).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::null, (null - valid).GetStatus());

    // Leaving the calendar's range makes the result invalid.
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(9999, 12, 31, 0, 0, 0) + day).GetStatus());
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(100, 1, 1, 0, 0, 0) - day).GetStatus());
    // The other side of the limit: one day added to December 30 lands on the last day and stays
    // valid.
    EXPECT_EQ(COleDateTime::valid, (COleDateTime(9999, 12, 30, 0, 0, 0) + day).GetStatus());

    // Spans are valid within +-3615897 days.
    struct SpanRange
    {
        double days;
        COleDateTimeSpan::DateTimeSpanStatus status;
    } ranges[] = {{3615897.0, COleDateTimeSpan::valid}, {-3615897.0, COleDateTimeSpan::valid},
                  {3615897.5, COleDateTimeSpan::invalid}, {-3615898.0, COleDateTimeSpan::invalid}};
    // The limit applies to the number itself and not to its whole days, so half a day beyond
    // 3615897 is already invalid.
    for (const auto& r : ranges)
        EXPECT_EQ(r.status, COleDateTimeSpan(r.days).GetStatus()) << r.days;
    EXPECT_EQ(COleDateTimeSpan::invalid, (COleDateTimeSpan(3615897.0) + day).GetStatus());
    // Dividing by zero is reported through the status, as leaving the range is, and not by an
    // exception.
    EXPECT_EQ(COleDateTimeSpan::invalid, (day / 0.0).GetStatus());

    // A null date formats as empty text with or without a format string, while an invalid one
    // gives a fixed message.
    EXPECT_STREQ("", null.Format());
    EXPECT_STREQ("Invalid DateTime", invalid.Format());
    EXPECT_STREQ("", null.Format("%Y"));
    // Two invalid dates compare equal, unlike two NaN values.
    EXPECT_TRUE(invalid == invalid);
    EXPECT_FALSE(invalid == valid);
}

TEST(DateTime, LocaleFormatAndParseRoundTrip)
{
    // The dates include a midnight, the last second of the calendar and one date before day zero,
    // where the fraction of the number runs against the date.
    const COleDateTime dates[] = {
        COleDateTime(2024, 3, 5, 14, 7, 9),  COleDateTime(1999, 12, 31, 23, 59, 59), COleDateTime(2000, 2, 29, 0, 0, 0),
        COleDateTime(1900, 1, 1, 12, 0, 0),  COleDateTime(1850, 6, 15, 8, 30, 0),    COleDateTime(9999, 12, 31, 23, 59, 59),
    };
    const LCID locales[] = {LANG_USER_DEFAULT, kGerman, kEnglishUS};
    for (LCID lcid : locales) {
        for (const COleDateTime& d : dates) {
            CString text = d.Format(0, lcid);
            ASSERT_FALSE(text.IsEmpty());
            COleDateTime back;
            EXPECT_TRUE(back.ParseDateTime(text, 0, lcid)) << "\"" << static_cast<LPCTSTR>(text) << "\" locale " << lcid;
            EXPECT_EQ(COleDateTime::valid, back.GetStatus());
            // The text holds whole seconds, so the date read back may differ from the original by
            // rounding but not by as much as half a second.
            EXPECT_NEAR(d.m_dt, back.m_dt, 0.5 / 86400) << static_cast<LPCTSTR>(text);
        }
    }
    // Date-only and time-only parts.
    COleDateTime d(2024, 3, 5, 14, 7, 9), back;
    // With only the date in the text the time comes back as midnight. With only the time, the date
    // comes back as day zero, which is why 1899-12-30 is expected below.
    ASSERT_TRUE(back.ParseDateTime(d.Format(VAR_DATEVALUEONLY, kGerman), VAR_DATEVALUEONLY, kGerman));
    EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0), back);
    ASSERT_TRUE(back.ParseDateTime(d.Format(VAR_TIMEVALUEONLY, kGerman), VAR_TIMEVALUEONLY, kGerman));
    EXPECT_NEAR(COleDateTime(1899, 12, 30, 14, 7, 9).m_dt, back.m_dt, 0.5 / 86400);

    // The German short date reads day first.
    ASSERT_TRUE(back.ParseDateTime("05.03.2024", 0, kGerman));
    EXPECT_EQ(3, back.GetMonth());
    EXPECT_EQ(5, back.GetDay());
    ASSERT_TRUE(back.ParseDateTime("3/5/2024", 0, kEnglishUS));
    EXPECT_EQ(3, back.GetMonth());
    EXPECT_EQ(5, back.GetDay());

    for (LPCTSTR bad : {"", "kein Datum", "12:xx", "::"}) {
        // Starting from a valid date shows that a failed parse does not leave the old value
        // standing as valid.
        COleDateTime x(2024, 1, 1, 0, 0, 0);
        EXPECT_FALSE(x.ParseDateTime(bad, 0, kGerman)) << "\"" << bad << "\"";
        EXPECT_EQ(COleDateTime::invalid, x.GetStatus()) << "\"" << bad << "\"";
    }
    COleDateTime x;
    // A null pointer is handled like unreadable text: the call returns false and the status
    // becomes invalid.
    EXPECT_FALSE(x.ParseDateTime(nullptr));
    EXPECT_EQ(COleDateTime::invalid, x.GetStatus());
}

TEST(DateTime, StrftimeLikeFormat)
{
    struct Case
    {
        // The English names and the month-first %x are those of the C locale, in which a program
        // runs until it calls setlocale. %j gives 065 because 31 + 29 + 5 = 65 in a leap year, %w
        // counts from Sunday = 0, and # drops leading zeros or picks the long date.
        COleDateTime dt;
        const char* format;
        const char* expect;
    } cases[] = {
        {COleDateTime(2024, 3, 5, 14, 7, 9), "%Y-%m-%d %H:%M:%S", "2024-03-05 14:07:09"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), "%a %A %b %B", "Tue Tuesday Mar March"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), "%j %p %I %y %w", "065 PM 02 24 2"},
        {COleDateTime(2024, 3, 5, 4, 7, 9), "%#d.%#m. %#H h %%", "5.3. 4 h %"},
        {COleDateTime(2024, 3, 5, 0, 7, 9), "%I %p", "12 AM"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), "%x %X", "03/05/24 14:07:09"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), "%#x", "Tuesday, March 5, 2024"},
        {COleDateTime(150, 7, 1, 0, 0, 0), "%Y/%m/%d", "0150/07/01"},
        {COleDateTime(2023, 1, 1, 0, 0, 0), "%U %W", "01 00"}, // a Sunday: first Sunday week, no Monday week yet
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expect, c.dt.Format(c.format)) << c.format;
}

TEST(DateTime, CTimeAndCTimeSpan)
{
    // The parts are local time, while GetTime returns seconds counted in UTC. The date is built
    // from that count below, so it must convert back to local time to match.
    CTime t(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(3, t.GetMonth());
    EXPECT_EQ(5, t.GetDay());
    EXPECT_EQ(14, t.GetHour());
    EXPECT_EQ(7, t.GetMinute());
    EXPECT_EQ(9, t.GetSecond());
    EXPECT_EQ(3, t.GetDayOfWeek());
    EXPECT_STREQ("2024-03-05 14:07:09 Tue", t.Format("%Y-%m-%d %H:%M:%S %a"));
    // The same local time as an OLE date.
    COleDateTime ole(t.GetTime());
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 7, 9), ole);

    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(t, CTime(st));
    SYSTEMTIME utc;
    FILETIME ft;
    // A FILETIME holds UTC, so the local parts are converted first; the null argument selects the
    // machine's current time zone. Without this step the comparison would be off by the zone's
    // offset.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &st, &utc));
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    EXPECT_EQ(t, CTime(ft));
    EXPECT_EQ(ole, COleDateTime(ft));

    // One day, 2 hours, 3 minutes and 4 seconds are 93784 seconds. GetHours gives the 2 left over
    // after the day, and GetTotalHours gives all 26.
    CTime later = t + CTimeSpan(1, 2, 3, 4);
    CTimeSpan diff = later - t;
    EXPECT_EQ(93784, diff.GetTotalSeconds());
    EXPECT_EQ(1, diff.GetDays());
    EXPECT_EQ(2, diff.GetHours());
    EXPECT_EQ(26, diff.GetTotalHours());
    EXPECT_EQ(3, diff.GetMinutes());
    EXPECT_EQ(4, diff.GetSeconds());
    EXPECT_STREQ("1 02:03:04 %", diff.Format("%D %H:%M:%S %%"));
    EXPECT_TRUE(t < later);
    EXPECT_EQ(t, later - diff);
    // The value is 43629 seconds after the epoch. FormatGmt shows it without a zone shift, so the
    // expected text is the same on every machine.
    EXPECT_STREQ("12:07:09", CTime(3600 * 12 + 7 * 60 + 9).FormatGmt("%H:%M:%S"));

    // File times are UTC: 1970-01-02 00:00:00 is second 86400 in every time zone.
    SYSTEMTIME day2 = {1970, 1, 0, 2, 0, 0, 0, 0};
    FILETIME ftDay2;
    // SystemTimeToFileTime ignores the weekday field, which is why it can be left at 0 although
    // that day was a Friday.
    ASSERT_TRUE(SystemTimeToFileTime(&day2, &ftDay2));
    EXPECT_EQ(86400, CTime(ftDay2).GetTime());
    EXPECT_STREQ("1970-01-02 00:00:00 Fri", CTime(ftDay2).FormatGmt("%Y-%m-%d %H:%M:%S %a"));

    struct Bad
    {
        int y, mo, d, h, mi, s;
    } bad[] = {{2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
               {2024, 1, 1, 0, 60, 0}, {1800, 1, 1, 0, 0, 0}};
    for (const Bad& b : bad) {
        // A flag and an explicit catch are used instead of EXPECT_THROW because the exception is
        // thrown as a pointer: the handler has to call Delete on it, which the macro would not do.
        bool thrown = false;
        try {
            CTime x(b.y, b.mo, b.d, b.h, b.mi, b.s);
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << b.y << "-" << b.mo << "-" << b.d << " " << b.h;
    }
}

TEST(Currency, ArithmeticAndOverflow)
{
    const LONGLONG kMax = INT64_MAX, kMin = INT64_MIN;
    // Builds a currency straight from its raw 64-bit count of ten-thousandths, so that the rows
    // can reach the exact ends of the range.
    auto cy = [](LONGLONG v) {
        CURRENCY c;
        c.int64 = v;
        return COleCurrency(c);
    };
    struct Case
    {
        const char* name;
        COleCurrency result;
        COleCurrency::CurrencyStatus status;
        // The raw count behind the amount: 12 units and 3400 ten-thousandths are 12 * 10000 + 3400
        // = 123400. Dividing 10 by 3 leaves 3, as the remainder is dropped.
        LONGLONG value; // checked when valid
    } cases[] = {
        {"units and fraction", COleCurrency(12, 3400), COleCurrency::valid, 123400},
        {"negative units", COleCurrency(-12, -3400), COleCurrency::valid, -123400},
        {"add", COleCurrency(1, 5000) + COleCurrency(2, 5000), COleCurrency::valid, 40000},
        {"subtract", COleCurrency(1, 0) - COleCurrency(2, 5000), COleCurrency::valid, -15000},
        {"multiply", COleCurrency(1, 2500) * 4, COleCurrency::valid, 50000},
        {"divide truncates", COleCurrency(0, 10) / 3, COleCurrency::valid, 3},
        {"negate", -COleCurrency(5, 0), COleCurrency::valid, -50000},
        {"add past the top", cy(kMax) + cy(1), COleCurrency::invalid, 0},
        {"subtract past the bottom", cy(kMin) - cy(1), COleCurrency::invalid, 0},
        {"multiply past the top", cy(kMax / 2 + 1) * 2, COleCurrency::invalid, 0},
        {"multiply past the bottom", cy(kMin / 3) * 4, COleCurrency::invalid, 0},
        {"negate the smallest", -cy(kMin), COleCurrency::invalid, 0},
        {"divide the smallest by -1", cy(kMin) / -1, COleCurrency::invalid, 0},
        {"divide by zero", COleCurrency(1, 0) / 0, COleCurrency::invalid, 0},
        {"largest still fits", cy(kMax - 1) + cy(1), COleCurrency::valid, kMax},
    };
    // The limits are hit as closely as possible: kMax / 2 + 1 is 2^62, and twice that is one more
    // than kMax. The smallest value has no positive counterpart, so negating it and dividing it by
    // -1 both overflow and must be caught before the machine operation is done.
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, c.result.GetStatus()) << c.name;
        if (c.status == COleCurrency::valid) {
            EXPECT_EQ(c.value, c.result.m_cur.int64) << c.name;
        }
    }

    COleCurrency invalid, null;
    invalid.SetStatus(COleCurrency::invalid);
    null.SetStatus(COleCurrency::null);
    EXPECT_EQ(COleCurrency::invalid, (invalid + COleCurrency(1, 0)).GetStatus());
    EXPECT_EQ(COleCurrency::null, (COleCurrency(1, 0) - null).GetStatus());
    COleCurrency acc(1, 0);
    // Compound operators change the object in place: 1 * 3 = 3, and five ten-thousandths more make
    // 3.0005.
    acc *= 3;
    acc += COleCurrency(0, 5);
    EXPECT_EQ(COleCurrency(3, 5), acc);
    EXPECT_TRUE(COleCurrency(1, 0) < COleCurrency(1, 1));
}

TEST(Currency, LocaleParseAndFormat)
{
    // The values use all four decimals, down to the smallest amount of one ten-thousandth, so
    // formatting that kept only two would fail the round trip. A negative amount carries the minus
    // sign in both its units and its fraction.
    const COleCurrency values[] = {COleCurrency(1234, 5600), COleCurrency(-7, -500), COleCurrency(0, 1),
                                   COleCurrency(922337203, 6854)};
    // The cast is needed because a braced list in a range-based for must hold elements of a single
    // type.
    for (LCID lcid : {kGerman, kEnglishUS, static_cast<LCID>(LANG_USER_DEFAULT)}) {
        for (const COleCurrency& v : values) {
            CString text = v.Format(0, lcid);
            ASSERT_FALSE(text.IsEmpty());
            COleCurrency back;
            EXPECT_TRUE(back.ParseCurrency(text, 0, lcid)) << static_cast<LPCTSTR>(text);
            EXPECT_EQ(v, back) << static_cast<LPCTSTR>(text);
        }
    }
    COleCurrency c;
    ASSERT_TRUE(c.ParseCurrency("1234,5", 0, kGerman));
    // 1234.5 units times 10000. The German text uses a comma as decimal sign and the English one a
    // point, and both must reach the same count.
    EXPECT_EQ(12345000, c.m_cur.int64);
    ASSERT_TRUE(c.ParseCurrency("1234.5", 0, kEnglishUS));
    EXPECT_EQ(12345000, c.m_cur.int64);
    for (LPCTSTR bad : {"", "abc", "1,2,3x"}) {
        // As with dates, a valid starting value shows that the failed parse itself sets the
        // invalid status.
        COleCurrency x(1, 0);
        EXPECT_FALSE(x.ParseCurrency(bad, 0, kEnglishUS)) << "\"" << bad << "\"";
        EXPECT_EQ(COleCurrency::invalid, x.GetStatus());
    }
    COleCurrency invalid;
    invalid.SetStatus(COleCurrency::invalid);
    EXPECT_STREQ("Invalid Currency", invalid.Format());
    COleCurrency null;
    null.SetStatus(COleCurrency::null);
    EXPECT_STREQ("", null.Format());
}

// Returns exactly the bytes that fn writes to a storing archive. The parameter is a plain function
// pointer, so a lambda passed here cannot capture anything.
std::vector<BYTE> StoreBytes(void (*fn)(CArchive&))
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
    }
    std::vector<BYTE> v(static_cast<size_t>(f.GetLength()));
    f.SeekToBegin();
    // An empty vector may return a null data pointer, so nothing is read when nothing was stored.
    if (!v.empty())
        f.Read(v.data(), static_cast<UINT>(v.size()));
    return v;
}

TEST(DateTimeArchive, StatusThenValue)
{
    std::vector<BYTE> bytes = StoreBytes([](CArchive& ar) {
        COleDateTime d(1899, 12, 31, 12, 0, 0); // 1.5
        COleDateTime nullDate(d);
        nullDate.SetStatus(COleDateTime::null);
        ar << d << nullDate;
    });
    // Each date takes twelve bytes: four for the status, then the eight of the double, low byte
    // first. Fixed bytes pin the format itself, since a round trip alone would still pass if
    // storing and loading changed together.
    const std::vector<BYTE> expect = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,  // valid, 1.5
                                      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}; // null keeps its number
    EXPECT_EQ(expect, bytes);

    // Round trip of every value type with every status.
    CMemFile f;
    COleDateTime dates[3] = {COleDateTime(2024, 3, 5, 14, 7, 9), COleDateTime(), COleDateTime()};
    dates[1].SetStatus(COleDateTime::invalid);
    dates[2].SetStatus(COleDateTime::null);
    COleDateTimeSpan spans[2] = {COleDateTimeSpan(-1, -2, -3, -4), COleDateTimeSpan()};
    spans[1].SetStatus(COleDateTimeSpan::null);
    COleCurrency curs[2] = {COleCurrency(-922337203, -6854), COleCurrency()};
    curs[1].SetStatus(COleCurrency::invalid);
    CTime t(2024, 3, 5, 14, 7, 9);
    CTimeSpan ts(3, 2, 1, 0);
    {
        // The values go out one after another, so the loading half below has to read them in the
        // same order and number: dates, spans, currencies, then the two time values.
        CArchive ar(&f, CArchive::store);
        for (const auto& d : dates)
            ar << d;
        for (const auto& s : spans)
            ar << s;
        for (const auto& c : curs)
            ar << c;
        ar << t << ts;
        ar.Close();
    }
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    for (const auto& d : dates) {
        // The target starts with another valid value, so the checks prove that loading replaces
        // both status and number. The spans and currencies below do the same.
        COleDateTime x(2000, 1, 1, 0, 0, 0);
        ar >> x;
        EXPECT_EQ(d.GetStatus(), x.GetStatus());
        // Compared exactly, also for the invalid and null dates, because the number is stored
        // whatever the status is.
        EXPECT_EQ(d.m_dt, x.m_dt);
    }
    for (const auto& s : spans) {
        COleDateTimeSpan x(5.0);
        ar >> x;
        EXPECT_EQ(s.GetStatus(), x.GetStatus());
        EXPECT_EQ(s.m_span, x.m_span);
    }
    for (const auto& c : curs) {
        COleCurrency x(1, 0);
        ar >> x;
        EXPECT_EQ(c.GetStatus(), x.GetStatus());
        EXPECT_EQ(c.m_cur.int64, x.m_cur.int64);
    }
    CTime t2;
    CTimeSpan ts2;
    ar >> t2 >> ts2;
    EXPECT_EQ(t, t2);
    EXPECT_EQ(ts, ts2);
}

TEST(DateTimeArchive, DamagedValuesAreRejected)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        // The value -1 means that no exception is expected. Only then is the status column
        // compared; in the other rows it is just a filler.
        int cause;
        COleDateTime::DateTimeStatus status; // when no exception
    } cases[] = {
        {"unknown status", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, CArchiveException::genericException, COleDateTime::valid},
        {"cut in the value", {0, 0, 0, 0, 0, 0, 0, 0}, CArchiveException::endOfFile, COleDateTime::valid},
        {"cut in the status", {0, 0}, CArchiveException::endOfFile, COleDateTime::valid},
        {"valid status with a date out of range", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, -1, COleDateTime::invalid},
    };
    // Two kinds of damage are told apart. An unknown status or missing bytes throw, because the
    // stream can no longer be trusted, while a complete record with an impossible number loads
    // without an exception and is marked invalid.
    for (const Case& c : cases) {
        CMemFile f;
        f.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        f.SeekToBegin();
        CArchive ar(&f, CArchive::load);
        COleDateTime d;
        int cause = -1;
        try {
            ar >> d;
        } catch (CArchiveException* e) {
            // The cause is copied out before Delete, since the exception object must not be used
            // afterwards.
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(c.cause, cause) << c.name;
        if (cause == -1) {
            EXPECT_EQ(c.status, d.GetStatus()) << c.name;
        }
    }
}

} // namespace
