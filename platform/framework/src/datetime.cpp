// Dates, times, time spans and currency values.
#include <framework/datetime.h>
#include <framework/archive.h>
#include <framework/exceptions.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// Calendar arithmetic (proleptic Gregorian), day numbers relative to 1899-12-30.
// ---------------------------------------------------------------------------

const long kOleEpochFromUnix = -25569; // 1899-12-30 as days since 1970-01-01
const double kMinDate = -657434.0;     // 0100-01-01 00:00:00
// The fraction .99999 is 86399.136 seconds, so 23:59:59 on the last day passes and midnight of the
// following day doesn't.
const double kMaxDate = 2958465.99999; // 9999-12-31 23:59:59
// Half a second as a fraction of a day, used to round spans before they are cut to whole seconds.
const double kHalfSecond = 0.5 / 86400.0;

// Returns days since 1970-01-01, negative before it. Years are grouped in eras of 400, which have
// 146097 days each. For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306,
// so 4 * 146097 + 135080 - 719468 = 0. The month and day must already be valid.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day falls at the very end.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first to get the
    // floor: year -1 belongs to era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The term (153 * n + 2) / 5 is the number of days before the n-th month from March: 0 for
    // March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 of it, then
// year 369 and day 306 counted from March, and ends as 1 January 1970.
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days passed so far are taken out before dividing by 365. The last term matters on
    // the era's final day, 146096, which would otherwise count as year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month numbers from March go back to calendar numbers: 0 to 9 are March to December, 10 and
    // 11 are January and February, which also need the year raised by one.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// 2000 is a leap year and 1900 isn't, because centuries must divide by 400.
bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table directly, so callers must test that it is 1 to 12 first; they do so
// earlier in the same condition.
int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// An OLE date as a running count of days (the time of day always counts forward).
double LinearFromDate(double dt)
{
    // From 30 December 1899 on, the stored date and the running count are the same number.
    if (dt >= 0)
        return dt;
    // For negative dates the whole part is the day and the fraction still counts forward from
    // midnight. -1.25 is 06:00 on 29 December 1899: the day is -1, the fraction 0.25, and the
    // running count -0.75.
    double day = std::ceil(dt);
    return day + (day - dt);
}

// The inverse of LinearFromDate. A running count of -0.75 has floor -1 and fraction 0.25, and is
// stored as -1.25.
double DateFromLinear(double lin)
{
    if (lin >= 0)
        return lin;
    double day = std::floor(lin);
    // Stored, so that the test below sees the value that is returned (x87 registers keep more
    // digits than a double).
    volatile double date = day - (lin - day);
    // A time a hair before midnight has no room left in the day's fraction once it is written
    // backwards from the whole day: it would read as midnight one day too early. It is the
    // following midnight to within rounding.
    if (date <= day - 1.0)
        return day + 1.0;
    return date;
}

// The calendar fields of an OLE date. dayOfWeek runs from 1 for Sunday to 7, and dayOfYear starts
// at 1, so they are one higher than the matching fields of struct tm.
struct Parts
{
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Compared as running days: before 30 Dec 1899 the time of day counts away from zero, so every
// time on 1 Jan 100 after midnight is a number below that day's midnight, and still in range.
bool DateInRange(double dt)
{
    // The finite test comes first and also rejects NaN. The upper limit can use dt itself, since
    // positive dates equal their running count.
    return std::isfinite(dt) && LinearFromDate(dt) >= kMinDate && dt <= kMaxDate;
}

// Splits a date into its parts, rounded to the nearest second.
bool SplitDate(double dt, Parts& p)
{
    // The parts are undefined when this returns false, so callers test the result before reading
    // them.
    if (!DateInRange(dt))
        return false;
    // Rounding is done on the total number of seconds, so a carry moves through minutes, hours and
    // the date by itself, and 60 can't appear as a second.
    long long totalSeconds = static_cast<long long>(std::floor(LinearFromDate(dt) * 86400.0 + 0.5));
    // Negative totals need a floor, so that the second of the day comes out from 0 to 86399. For
    // -64800 seconds the day is -1 and the rest is 21600, which is 06:00.
    long long dayNumber = totalSeconds >= 0 ? totalSeconds / 86400 : -((-totalSeconds + 86399) / 86400);
    long long secondOfDay = totalSeconds - dayNumber * 86400;
    CivilFromDays(dayNumber + kOleEpochFromUnix, p.year, p.month, p.day);
    if (p.year < 100 || p.year > 9999)
        return false; // rounding pushed the last second of 9999 over the edge
    p.hour = static_cast<int>(secondOfDay / 3600);
    p.minute = static_cast<int>(secondOfDay / 60 % 60);
    p.second = static_cast<int>(secondOfDay % 60);
    long long dow = (dayNumber + 6) % 7; // day 0 was a Saturday
    // The remainder of a negative day number is negative or zero in C++. Day -7 gives -1 and
    // becomes 6, a Saturday like day 0.
    if (dow < 0)
        dow += 7;
    p.dayOfWeek = static_cast<int>(dow) + 1;
    p.dayOfYear = static_cast<int>(DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
                                   DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

// Builds an OLE date from checked parts and returns false without writing dt if one is out of
// range. Second 60 is refused. The month is tested before the day because DaysInMonth needs a
// valid month.
bool MakeDate(int y, int mo, int d, int h, int mi, int s, double& dt)
{
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    // Subtracting the negative offset moves the origin from 1970 to 30 December 1899: 1970-01-01
    // becomes 25569, and noon that day 25569.5.
    long long dayNumber = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kOleEpochFromUnix;
    double lin = static_cast<double>(dayNumber) + (h * 3600 + mi * 60 + s) / 86400.0;
    // The sum is a running count, so it must be converted before it is stored; for dates before
    // the origin the fraction would otherwise point the wrong way.
    dt = DateFromLinear(lin);
    return true;
}

// ---------------------------------------------------------------------------
// strftime-like formatting in the C locale, on broken-down time parts.
// ---------------------------------------------------------------------------

const char* const kDayShort[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// The common input of FormatParts for both time classes. The month counts from 1 while wday and
// yday count from 0. With hasZone false, %z and %Z print nothing.
struct TmParts
{
    int year, month, day, hour, minute, second;
    int wday; // 0 = Sunday
    int yday; // 0 = 1 January
    const char* zone;
    long biasMinutes; // UTC = local + bias
    bool hasZone;
};

// Pads with zeros to width, or ignores the width when dropZeros is set: 7 with width 2 gives 07 or
// 7.
void AppendNumber(std::string& out, long long v, int width, bool dropZeros)
{
    char buf[32];
    if (dropZeros)
        snprintf(buf, sizeof buf, "%lld", v);
    else
        snprintf(buf, sizeof buf, "%0*lld", width, v);
    out += buf;
}

// Expands the format codes into out, appending to what is already there. Compound codes such as %c
// call it again with a fixed format. The month and weekday index the name tables, so t must hold
// values in range.
void FormatParts(std::string& out, const char* fmt, const TmParts& t)
{
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool alt = false;
        // A # between the percent sign and the letter selects the long form of %c and %x and drops
        // leading zeros from numbers.
        if (*p == '#') {
            alt = true;
            ++p;
        }
        // The format ended after the percent sign or the #. Leaving here matters because the
        // loop's increment would otherwise step past the terminating null.
        if (*p == '\0') {
            break;
        }
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (*p) {
        case 'a': out += kDayShort[t.wday]; break;
        case 'A': out += kDayLong[t.wday]; break;
        case 'b': out += kMonthShort[t.month - 1]; break;
        case 'B': out += kMonthLong[t.month - 1]; break;
        case 'c':
            if (alt)
                FormatParts(out, "%A, %B %#d, %Y, %H:%M:%S", t);
            else
                FormatParts(out, "%m/%d/%y %H:%M:%S", t);
            break;
        case 'x':
            if (alt)
                FormatParts(out, "%A, %B %#d, %Y", t);
            else
                FormatParts(out, "%m/%d/%y", t);
            break;
        case 'X': FormatParts(out, "%H:%M:%S", t); break;
        case 'd': AppendNumber(out, t.day, 2, alt); break;
        case 'H': AppendNumber(out, t.hour, 2, alt); break;
        case 'I': AppendNumber(out, hour12, 2, alt); break;
        case 'j': AppendNumber(out, t.yday + 1, 3, alt); break;
        case 'm': AppendNumber(out, t.month, 2, alt); break;
        case 'M': AppendNumber(out, t.minute, 2, alt); break;
        case 'p': out += t.hour < 12 ? "AM" : "PM"; break;
        case 'S': AppendNumber(out, t.second, 2, alt); break;
        // Week of the year with Sunday as first day; days before the first Sunday are in week 0.
        // If 1 January is a Wednesday, (0 + 7 - 3) / 7 is 0, and Sunday the 5th gives (4 + 7 - 0)
        // / 7 = 1.
        case 'U': AppendNumber(out, (t.yday + 7 - t.wday) / 7, 2, alt); break;
        // The same count with Monday as first day. (wday + 6) % 7 renumbers Monday as 0 and Sunday
        // as 6, so in that January Sunday the 5th is still week 0 and Monday the 6th starts week
        // 1.
        case 'W': AppendNumber(out, (t.yday + 7 - (t.wday + 6) % 7) / 7, 2, alt); break;
        case 'w': AppendNumber(out, t.wday, 1, alt); break;
        case 'y': AppendNumber(out, t.year % 100, 2, alt); break;
        case 'Y': AppendNumber(out, t.year, 4, alt); break;
        case 'z':
        case 'Z':
            if (t.hasZone) {
                if (*p == 'Z' || t.zone == nullptr) {
                    if (t.zone)
                        out += t.zone;
                } else {
                    // The bias is UTC minus local time, while the printed offset is local minus
                    // UTC, hence the sign change. A bias of -330 gives 330 minutes, then 5 * 100 +
                    // 30 = 530, printed as +0530.
                    long off = -t.biasMinutes;
                    out += off < 0 ? '-' : '+';
                    if (off < 0)
                        off = -off;
                    AppendNumber(out, off / 60 * 100 + off % 60, 4, false);
                }
            }
            break;
        case '%': out += '%'; break;
        default:
            // An unknown code is copied with its percent sign, so %q stays %q.
            out += '%';
            out += *p;
            break;
        }
    }
}

// Shifts the year by 1900 and the month by 1. The zone fields stay zeroed, so a caller that wants
// %z or %Z to print must set them.
TmParts PartsFromTm(const struct tm& tmv)
{
    TmParts t{};
    t.year = tmv.tm_year + 1900;
    t.month = tmv.tm_mon + 1;
    t.day = tmv.tm_mday;
    t.hour = tmv.tm_hour;
    t.minute = tmv.tm_min;
    t.second = tmv.tm_sec;
    t.wday = tmv.tm_wday;
    t.yday = tmv.tm_yday;
    return t;
}

CString ToCString(const std::string& s)
{
    return CString(s.c_str());
}

// Multibyte (ANSI code page) to a BSTR; null on failure. The caller frees it.
BSTR AnsiToBstr(LPCTSTR psz)
{
    // With length -1 the count includes the terminating null, so even an empty string gives 1 and
    // a result of 0 is an error.
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 0)
        return nullptr;
    // SysAllocStringLen adds room for a null of its own, so n - 1 characters are asked for and the
    // conversion below can still write n.
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (b == nullptr)
        return nullptr;
    if (MultiByteToWideChar(CP_ACP, 0, psz, -1, b, n) <= 0) {
        SysFreeString(b);
        return nullptr;
    }
    return b;
}

// Converts to the ANSI code page and gives an empty string for a null or empty BSTR or a failed
// conversion. The BSTR isn't freed here; that remains the caller's job.
CString BstrToCString(BSTR b)
{
    if (b == nullptr)
        return CString();
    int cch = static_cast<int>(SysStringLen(b));
    if (cch == 0)
        return CString();
    // The length is passed explicitly, so n counts no terminating null and the std::string has
    // exactly the size of the text.
    int n = WideCharToMultiByte(CP_ACP, 0, b, cch, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return CString();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, b, cch, &s[0], n, nullptr, nullptr);
    return ToCString(s);
}

// Whole units of a span after adding half a second away from zero.
long long WholeSeconds(double span)
{
    // A span of 59.9999 seconds, as floating point may leave it, counts as 60 and not 59. The half
    // second takes the sign of the span, so a positive and a negative span of equal length give
    // the same count.
    double v = span + (span < 0 ? -kHalfSecond : kHalfSecond);
    return static_cast<long long>(v * 86400.0);
}

} // namespace

// ---------------------------------------------------------------------------
// CTimeSpan
// ---------------------------------------------------------------------------

CString CTimeSpan::Format(LPCTSTR pFormat) const
{
    std::string out;
    if (pFormat == nullptr)
        return CString();
    // Knows %D, %H, %M, %S and %%. Days are printed without padding since they have no upper
    // limit; the others take two digits. An unknown code is copied as it stands.
    for (const char* p = pFormat; *p; ++p) {
        // A percent sign at the very end is copied as text, where FormatParts drops it.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': AppendNumber(out, GetDays(), 1, true); break;
        case 'H': AppendNumber(out, GetHours(), 2, false); break;
        case 'M': AppendNumber(out, GetMinutes(), 2, false); break;
        case 'S': AppendNumber(out, GetSeconds(), 2, false); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += *p;
            break;
        }
    }
    return ToCString(out);
}

// ---------------------------------------------------------------------------
// CTime: seconds since 1970 (UTC); local parts through the time-zone rules of Windows
// for the date in question.
// ---------------------------------------------------------------------------

namespace {

const long long kFileTimeTicksTo1970 = 116444736000000000LL; // 100 ns ticks from 1601 to 1970
const long long kTicksPerSecond = 10000000LL;

bool FileTimeFromTime(__time64_t t, FILETIME& ft)
{
    // The range test comes before the multiplication and keeps it from overflowing: the upper
    // limit gives 9223372036850000000 ticks, just under the largest signed 64-bit value. The lower
    // limit is tick 0 of a FILETIME.
    if (t < -kFileTimeTicksTo1970 / kTicksPerSecond || t > 910692730085LL) // 1601 .. 30827
        return false;
    unsigned long long v = static_cast<unsigned long long>(t * kTicksPerSecond + kFileTimeTicksTo1970);
    ft.dwLowDateTime = static_cast<DWORD>(v & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return true;
}

// Drops the fraction of a second by rounding down, before 1970 as well: one tick before 1970 gives
// (1 + 9999999) / 10000000 and so -1, not 0.
__time64_t TimeFromFileTime(const FILETIME& ft)
{
    long long v = static_cast<long long>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    long long d = v - kFileTimeTicksTo1970;
    return d >= 0 ? d / kTicksPerSecond : -((-d + kTicksPerSecond - 1) / kTicksPerSecond);
}

bool UtcPartsFromTime(__time64_t t, SYSTEMTIME& st)
{
    FILETIME ft;
    return FileTimeFromTime(t, ft) && FileTimeToSystemTime(&ft, &st);
}

// The null zone stands for the system's current time zone. The daylight rule is applied for the
// moment being converted, not for today.
bool LocalPartsFromTime(__time64_t t, SYSTEMTIME& local)
{
    SYSTEMTIME utc;
    return UtcPartsFromTime(t, utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

// The inverse of LocalPartsFromTime: local parts to UTC, then to seconds. t is written only on
// success.
bool TimeFromLocalParts(const SYSTEMTIME& local, __time64_t& t)
{
    SYSTEMTIME utc;
    FILETIME ft;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &ft))
        return false;
    t = TimeFromFileTime(ft);
    return true;
}

// The weekday and day of the year are worked out from the date, so wDayOfWeek in the source
// doesn't matter. tm_isdst is -1, which means unknown; GetGmtTm replaces it.
void TmFromParts(const SYSTEMTIME& st, struct tm& t)
{
    t = tm{};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    long long day = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    // Day 0 gives 4, Thursday when Sunday is 0. Days before 1970 can leave a negative remainder,
    // corrected in the next line.
    long long dow = (day + 4) % 7; // 1970-01-01 was a Thursday
    t.tm_wday = static_cast<int>(dow < 0 ? dow + 7 : dow);
    t.tm_yday = static_cast<int>(day - DaysFromCivil(st.wYear, 1, 1));
    t.tm_isdst = -1;
}

} // namespace

CTime WINAPI CTime::GetCurrentTime()
{
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    return CTime(TimeFromFileTime(ft));
}

// Accepts a time whose local year is 1900 to 9999, the years the constructor from parts also
// takes. Near either end the result can therefore depend on the time zone.
BOOL WINAPI CTime::IsValidFILETIME(const FILETIME& ft)
{
    __time64_t t = TimeFromFileTime(ft);
    SYSTEMTIME local;
    return LocalPartsFromTime(t, local) && local.wYear >= 1900 && local.wYear <= 9999;
}

// Takes local time and stores UTC seconds. Parts out of range and a failed conversion both throw
// an invalid argument exception. The daylight argument is ignored; the zone rules decide.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int /*nDST*/)
{
    if (nYear < 1900 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
        nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(nYear);
    st.wMonth = static_cast<WORD>(nMonth);
    st.wDay = static_cast<WORD>(nDay);
    st.wHour = static_cast<WORD>(nHour);
    st.wMinute = static_cast<WORD>(nMin);
    st.wSecond = static_cast<WORD>(nSec);
    if (!TimeFromLocalParts(st, m_time))
        AfxThrowInvalidArgException();
}

// Unpacks the DOS format: 7 bits of years since 1980, 4 of month and 5 of day, then 5 of hour, 6
// of minute and 5 of two-second steps. 0x5A21 with 0x6DAF is 1 January 2025, 13:45:30. Bad fields,
// such as month 0, throw in the constructor called.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
            (wDosTime & 0x1F) * 2, nDST)
{
}

// The parts are read as local time; milliseconds and the weekday are ignored.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

// A FILETIME is UTC already, so it is only rescaled, with no zone conversion and no range test.
CTime::CTime(const FILETIME& ft, int /*nDST*/) : m_time(TimeFromFileTime(ft))
{
}

// Fills the caller's struct and returns that same pointer, or null if it is null or the time can't
// be converted. Nothing is written on failure.
struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    SYSTEMTIME st;
    if (ptm == nullptr || !UtcPartsFromTime(m_time, st))
        return nullptr;
    TmFromParts(st, *ptm);
    // UTC has no daylight time, so the unknown mark from TmFromParts becomes a definite 0.
    ptm->tm_isdst = 0;
    return ptm;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    SYSTEMTIME st;
    if (ptm == nullptr || !LocalPartsFromTime(m_time, st))
        return nullptr;
    TmFromParts(st, *ptm);
    return ptm;
}

// Gives local parts with milliseconds 0, since the stored time has whole seconds. On failure st is
// left as it was.
bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (GetLocalTm(&t) == nullptr)
        return false;
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = 0;
    return true;
}

// Each getter made by this macro converts the time anew and returns -1 if that fails. Several
// getters in a row repeat the work, so GetLocalTm is cheaper when more than one part is needed.
#define FW_CTIME_PART(name, expr)                                                                                      \
    int CTime::name() const                                                                                            \
    {                                                                                                                  \
        struct tm t;                                                                                                   \
        return GetLocalTm(&t) ? (expr) : -1;                                                                           \
    }
FW_CTIME_PART(GetYear, t.tm_year + 1900)
FW_CTIME_PART(GetMonth, t.tm_mon + 1)
FW_CTIME_PART(GetDay, t.tm_mday)
FW_CTIME_PART(GetHour, t.tm_hour)
FW_CTIME_PART(GetMinute, t.tm_min)
FW_CTIME_PART(GetSecond, t.tm_sec)
FW_CTIME_PART(GetDayOfWeek, t.tm_wday + 1)
#undef FW_CTIME_PART

CString CTime::Format(LPCTSTR pFormat) const
{
    struct tm t;
    SYSTEMTIME utc;
    if (pFormat == nullptr || GetLocalTm(&t) == nullptr || !UtcPartsFromTime(m_time, utc))
        return CString();
    TmParts parts = PartsFromTm(t);
    // The offset in force at this moment tells standard from daylight time.
    long long localSeconds = (DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday)) * 86400LL) +
                             t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    // The local parts are counted as if they were UTC, so the difference from the real time is the
    // zone offset. Two hours ahead of UTC gives 7200 seconds, or 120 minutes.
    long long offsetMinutes = (localSeconds - m_time) / 60;
    TIME_ZONE_INFORMATION tzi;
    char zone[64] = "";
    if (GetTimeZoneInformation(&tzi) != TIME_ZONE_ID_INVALID) {
        // Daylight time is recognised by its offset. With Bias -60 and DaylightBias -60 an offset
        // of 120 matches and takes the daylight name; an offset of 60 doesn't. Zones with no
        // daylight rule or with equal biases get the standard name.
        bool daylight = tzi.DaylightDate.wMonth != 0 && -offsetMinutes == tzi.Bias + tzi.DaylightBias &&
                        tzi.DaylightBias != tzi.StandardBias;
        // One byte less than the buffer is offered, so the last zero from its initialisation
        // remains. If the name can't be had, %Z can print nothing while %z still shows the offset.
        WideCharToMultiByte(CP_ACP, 0, daylight ? tzi.DaylightName : tzi.StandardName, -1, zone, sizeof zone - 1, nullptr,
                            nullptr);
    }
    parts.hasZone = true;
    parts.zone = zone;
    parts.biasMinutes = static_cast<long>(-offsetMinutes);
    std::string out;
    FormatParts(out, pFormat, parts);
    return ToCString(out);
}

// The same codes as Format, but in UTC, so %z gives +0000 and %Z gives UTC.
CString CTime::FormatGmt(LPCTSTR pFormat) const
{
    struct tm t;
    if (pFormat == nullptr || GetGmtTm(&t) == nullptr)
        return CString();
    TmParts parts = PartsFromTm(t);
    parts.hasZone = true;
    parts.zone = "UTC";
    parts.biasMinutes = 0;
    std::string out;
    FormatParts(out, pFormat, parts);
    return ToCString(out);
}

// ---------------------------------------------------------------------------
// COleDateTimeSpan
// ---------------------------------------------------------------------------

const double COleDateTimeSpan::maxDaysInSpan = 3615897.0;

// Can only turn the status to invalid, never back to valid, so callers set valid first. The finite
// test is needed for NaN, for which both comparisons are false.
void COleDateTimeSpan::CheckRange()
{
    if (!std::isfinite(m_span) || m_span < -maxDaysInSpan || m_span > maxDaysInSpan)
        m_status = invalid;
}

// Returns complete days although the type is double: 36 hours give 1. The other totals are cut to
// whole units in the same way.
double COleDateTimeSpan::GetTotalDays() const
{
    return static_cast<double>(WholeSeconds(m_span) / 86400);
}

double COleDateTimeSpan::GetTotalHours() const
{
    return static_cast<double>(WholeSeconds(m_span) / 3600);
}

double COleDateTimeSpan::GetTotalMinutes() const
{
    return static_cast<double>(WholeSeconds(m_span) / 60);
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    return static_cast<double>(WholeSeconds(m_span));
}

LONG COleDateTimeSpan::GetDays() const
{
    return static_cast<LONG>(WholeSeconds(m_span) / 86400);
}

// The remainder after whole days, from -23 to 23, with the sign of the span. A span of -1.5 days
// is -129600 seconds and gives -1 day and -12 hours.
LONG COleDateTimeSpan::GetHours() const
{
    return static_cast<LONG>(WholeSeconds(m_span) / 3600 % 24);
}

LONG COleDateTimeSpan::GetMinutes() const
{
    return static_cast<LONG>(WholeSeconds(m_span) / 60 % 60);
}

LONG COleDateTimeSpan::GetSeconds() const
{
    return static_cast<LONG>(WholeSeconds(m_span) % 60);
}

// Two valid spans must hold the identical double; no rounding to seconds takes place. Otherwise
// only the status counts, so two null spans are equal, as are two invalid ones.
bool COleDateTimeSpan::operator==(const COleDateTimeSpan& o) const
{
    if (m_status == valid && o.m_status == valid)
        return m_span == o.m_span;
    return m_status == o.m_status;
}

namespace {
// Decides the status of a computed span: null in either operand wins, then invalid, and only two
// valid operands use the value. Operators with one span pass valid as the second status.
COleDateTimeSpan SpanResult(double v, COleDateTimeSpan::DateTimeSpanStatus a, COleDateTimeSpan::DateTimeSpanStatus b)
{
    COleDateTimeSpan r;
    if (a == COleDateTimeSpan::null || b == COleDateTimeSpan::null) {
        r.m_span = 0;
        r.SetStatus(COleDateTimeSpan::null);
    } else if (a != COleDateTimeSpan::valid || b != COleDateTimeSpan::valid) {
        r.m_span = 0;
        r.SetStatus(COleDateTimeSpan::invalid);
    } else {
        r = v; // checks the range
    }
    return r;
}
} // namespace

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const
{
    return SpanResult(m_span + o.m_span, m_status, o.m_status);
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const
{
    return SpanResult(m_span - o.m_span, m_status, o.m_status);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    return SpanResult(-m_span, m_status, valid);
}

COleDateTimeSpan COleDateTimeSpan::operator*(double dFactor) const
{
    return SpanResult(m_span * dFactor, m_status, valid);
}

COleDateTimeSpan COleDateTimeSpan::operator/(double dDivisor) const
{
    // Zero is caught before dividing and passed on as an invalid second operand. A null span
    // therefore stays null, and any other becomes invalid.
    if (dDivisor == 0)
        return SpanResult(0, m_status, invalid);
    return SpanResult(m_span / dDivisor, m_status, valid);
}

// The parts are simply added, so they may exceed their usual range or be negative: 0 days and 36
// hours make 1.5 days. Only the total is checked.
void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    m_span = static_cast<double>(lDays) + static_cast<double>(nHours) / 24.0 + static_cast<double>(nMins) / 1440.0 +
             static_cast<double>(nSecs) / 86400.0;
    m_status = valid;
    CheckRange();
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const
{
    // A null span prints as empty text, whereas an invalid one gives a message, so the two can be
    // told apart.
    if (m_status == null || pFormat == nullptr)
        return CString();
    if (m_status != valid)
        return CString("Invalid DateTimeSpan");
    std::string out;
    for (const char* p = pFormat; *p; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': AppendNumber(out, GetDays(), 1, true); break;
        case 'H': AppendNumber(out, GetHours(), 2, false); break;
        case 'M': AppendNumber(out, GetMinutes(), 2, false); break;
        case 'S': AppendNumber(out, GetSeconds(), 2, false); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += *p;
            break;
        }
    }
    return ToCString(out);
}

// ---------------------------------------------------------------------------
// COleDateTime
// ---------------------------------------------------------------------------

void COleDateTime::CheckRange()
{
    // As with spans, this only withdraws a valid status. m_dt itself keeps the value that was out
    // of range.
    if (!DateInRange(m_dt))
        m_status = invalid;
}

COleDateTime WINAPI COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return COleDateTime(st);
}

// The same bit layout as in the CTime constructor, but bad fields lead to an invalid status here
// instead of an exception.
COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime)
{
    SetDateTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
                (wDosTime & 0x1F) * 2);
}

COleDateTime& COleDateTime::operator=(const VARIANT& varSrc)
{
    if (varSrc.vt == VT_DATE) {
        m_dt = varSrc.date;
        m_status = valid;
        CheckRange();
        return *this;
    }
    // Other types are converted into a VARIANT of our own, so the source isn't changed. Text that
    // is no date, for example, fails and leaves an invalid date of 0.
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(VariantChangeType(&v, const_cast<VARIANT*>(&varSrc), 0, VT_DATE))) {
        m_dt = v.date;
        m_status = valid;
        CheckRange();
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    VariantClear(&v);
    return *this;
}

// The UTC seconds become local time, as an OLE date carries no zone. The parts then go through the
// SYSTEMTIME assignment, which checks them.
COleDateTime& COleDateTime::operator=(const __time64_t& timeSrc)
{
    SYSTEMTIME local;
    if (!LocalPartsFromTime(timeSrc, local)) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    return *this = local;
}

// Takes the parts as they are, with no zone conversion, and drops milliseconds. Parts out of range
// make the date invalid.
COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft)
{
    SYSTEMTIME utc, local;
    // A FILETIME is UTC, so it is split first and then moved to local time. If either step fails,
    // the date is 0 and invalid.
    if (!FileTimeToSystemTime(&ft, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    return *this = local;
}

bool COleDateTime::operator==(const COleDateTime& date) const
{
    if (m_status == valid && date.m_status == valid)
        return m_dt == date.m_dt;
    return m_status == date.m_status;
}

// Stored values can't be compared directly before 30 December 1899: 06:00 on the 29th is -1.25 and
// 18:00 is -1.75. As running counts they are -0.75 and -0.25, in the right order. The status plays
// no part.
bool COleDateTime::operator<(const COleDateTime& date) const
{
    return LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime r;
    // Null outranks invalid, the same order as in SpanResult.
    if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
        r.m_dt = 0;
        r.m_status = null;
    } else if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid) {
        r.m_dt = 0;
        r.m_status = invalid;
    } else {
        // The sum is formed on running counts. 06:00 on 29 December 1899 plus half a day is -0.75
        // + 0.5 = -0.25, stored as -1.75, which is 18:00. Adding to the stored -1.25 would give
        // -0.75, a time on the next day.
        r = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span); // checks the range
    }
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const
{
    COleDateTimeSpan neg(dateSpan);
    // Only the value of the copy is negated; its status stays, so a null or invalid span is
    // treated by operator+ as usual.
    neg.m_span = -neg.m_span;
    return *this + neg;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan r;
    if (m_status == null || date.m_status == null) {
        r.m_span = 0;
        r.SetStatus(COleDateTimeSpan::null);
    } else if (m_status != valid || date.m_status != valid) {
        r.m_span = 0;
        r.SetStatus(COleDateTimeSpan::invalid);
    } else {
        // The difference of the running counts is the real elapsed time, even when the two dates
        // lie on either side of day 0.
        r = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    }
    return r;
}

// Fails unless the status is valid. SplitDate rounds to the nearest second, which is why the
// milliseconds are 0.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    Parts p;
    if (m_status != valid || !SplitDate(m_dt, p))
        return false;
    st.wYear = static_cast<WORD>(p.year);
    st.wMonth = static_cast<WORD>(p.month);
    // Parts counts weekdays from 1, SYSTEMTIME from 0 for Sunday.
    st.wDayOfWeek = static_cast<WORD>(p.dayOfWeek - 1);
    st.wDay = static_cast<WORD>(p.day);
    st.wHour = static_cast<WORD>(p.hour);
    st.wMinute = static_cast<WORD>(p.minute);
    st.wSecond = static_cast<WORD>(p.second);
    st.wMilliseconds = 0;
    return true;
}

bool COleDateTime::GetAsUDATE(UDATE& udate) const
{
    Parts p;
    // The date is split a second time because SYSTEMTIME has no field for the day of the year.
    if (!GetAsSystemTime(udate.st) || !SplitDate(m_dt, p))
        return false;
    udate.wDayOfYear = static_cast<USHORT>(p.dayOfYear);
    return true;
}

// Each getter splits the date again and returns -1 unless the date is valid and in range.
#define FW_OLEDATE_PART(name, field)                                                                                   \
    int COleDateTime::name() const                                                                                     \
    {                                                                                                                  \
        Parts p;                                                                                                       \
        return m_status == valid && SplitDate(m_dt, p) ? p.field : -1;                                                 \
    }
FW_OLEDATE_PART(GetYear, year)
FW_OLEDATE_PART(GetMonth, month)
FW_OLEDATE_PART(GetDay, day)
FW_OLEDATE_PART(GetHour, hour)
FW_OLEDATE_PART(GetMinute, minute)
FW_OLEDATE_PART(GetSecond, second)
FW_OLEDATE_PART(GetDayOfWeek, dayOfWeek)
FW_OLEDATE_PART(GetDayOfYear, dayOfYear)
#undef FW_OLEDATE_PART

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    double dt;
    // Returns 0 for success and 1 for parts out of range, so the result must not be read as a
    // success flag. On failure the old date is lost and replaced by an invalid 0.
    if (!MakeDate(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid)
{
    // The date is made invalid first, so each early return below leaves it in that state and the
    // old value doesn't survive a failed parse.
    m_dt = 0;
    m_status = invalid;
    if (lpszDate == nullptr)
        return false;
    BSTR b = AnsiToBstr(lpszDate);
    if (b == nullptr)
        return false;
    DATE dt = 0;
    HRESULT hr = VarDateFromStr(b, lcid, dwFlags, &dt);
    // Freed before the result is tested, so both outcomes release it.
    SysFreeString(b);
    if (FAILED(hr) || !DateInRange(dt))
        return false;
    m_dt = dt;
    m_status = valid;
    return true;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString("Invalid DateTime");
    BSTR b = nullptr;
    if (FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &b)))
        return CString();
    // The text is copied out before the BSTR, which belongs to this function, is freed.
    CString s = BstrToCString(b);
    SysFreeString(b);
    return s;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null || lpszFormat == nullptr)
        return CString();
    Parts p;
    // SplitDate can refuse a date even with valid status, when rounding to the second leaves the
    // range; that gives the same message.
    if (m_status != valid || !SplitDate(m_dt, p))
        return CString("Invalid DateTime");
    TmParts t{};
    t.year = p.year;
    t.month = p.month;
    t.day = p.day;
    t.hour = p.hour;
    t.minute = p.minute;
    t.second = p.second;
    // FormatParts uses the weekday as an index from 0, so both one-based fields are shifted. The
    // zone fields stay empty, and %z and %Z print nothing.
    t.wday = p.dayOfWeek - 1;
    t.yday = p.dayOfYear - 1;
    std::string out;
    FormatParts(out, lpszFormat, t);
    return ToCString(out);
}

// ---------------------------------------------------------------------------
// COleCurrency
// ---------------------------------------------------------------------------

COleCurrency& COleCurrency::operator=(const VARIANT& varSrc)
{
    // A currency value is copied as it is. Other types go through a conversion into a separate
    // VARIANT, and failure leaves an invalid 0.
    if (varSrc.vt == VT_CY) {
        m_cur = varSrc.cyVal;
        m_status = valid;
        return *this;
    }
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(VariantChangeType(&v, const_cast<VARIANT*>(&varSrc), 0, VT_CY))) {
        m_cur = v.cyVal;
        m_status = valid;
    } else {
        m_cur.int64 = 0;
        m_status = invalid;
    }
    VariantClear(&v);
    return *this;
}

bool COleCurrency::operator==(const COleCurrency& cur) const
{
    if (m_status == valid && cur.m_status == valid)
        return m_cur.int64 == cur.m_cur.int64;
    return m_status == cur.m_status;
}

namespace {
// The left operand's status is looked at first and passed on if it isn't valid, then the right
// one's. So invalid plus null is invalid, unlike with spans, where null wins. An overflow reported
// through ok gives invalid. The last branch sets just the amount and relies on a new COleCurrency
// being valid.
COleCurrency CurrencyResult(bool ok, LONGLONG v, COleCurrency::CurrencyStatus a, COleCurrency::CurrencyStatus b)
{
    COleCurrency r;
    if (a != COleCurrency::valid) {
        r.SetStatus(a);
    } else if (b != COleCurrency::valid) {
        r.SetStatus(b);
    } else if (!ok) {
        r.SetStatus(COleCurrency::invalid);
    } else {
        r.m_cur.int64 = v;
    }
    return r;
}
} // namespace

COleCurrency COleCurrency::operator+(const COleCurrency& cur) const
{
    LONGLONG v = 0;
    // The built-in reports overflow instead of wrapping, and the result then becomes invalid. The
    // sum is formed before the status is known, but CurrencyResult uses it only when both operands
    // are valid.
    bool ok = !__builtin_add_overflow(m_cur.int64, cur.m_cur.int64, &v);
    return CurrencyResult(ok, v, m_status, cur.m_status);
}

COleCurrency COleCurrency::operator-(const COleCurrency& cur) const
{
    LONGLONG v = 0;
    bool ok = !__builtin_sub_overflow(m_cur.int64, cur.m_cur.int64, &v);
    return CurrencyResult(ok, v, m_status, cur.m_status);
}

COleCurrency COleCurrency::operator-() const
{
    LONGLONG v = 0;
    // Negation is written as 0 minus the amount so the smallest 64-bit value, which has no
    // positive counterpart, is caught as an overflow.
    bool ok = !__builtin_sub_overflow(static_cast<LONGLONG>(0), m_cur.int64, &v);
    return CurrencyResult(ok, v, m_status, valid);
}

COleCurrency COleCurrency::operator*(long nOperand) const
{
    LONGLONG v = 0;
    bool ok = !__builtin_mul_overflow(m_cur.int64, static_cast<LONGLONG>(nOperand), &v);
    return CurrencyResult(ok, v, m_status, valid);
}

COleCurrency COleCurrency::operator/(long nOperand) const
{
    // Besides zero, the smallest 64-bit value divided by -1 is excluded, as its quotient doesn't
    // fit. The division is only carried out when ok. The rest is cut off: 1.0000 is held as 10000,
    // and a third of it is 3333, or 0.3333.
    bool ok = nOperand != 0 && !(nOperand == -1 && m_cur.int64 == INT64_MIN);
    return CurrencyResult(ok, ok ? m_cur.int64 / nOperand : 0, m_status, valid);
}

void COleCurrency::SetCurrency(long nUnits, long nFractionalUnits)
{
    // Amounts are counted in ten-thousandths, so 12 and 3400 give 123400, or 12.34. The parts are
    // added with their signs: -12.34 needs -12 and -3400. The cast makes the product 64 bits wide.
    m_cur.int64 = static_cast<LONGLONG>(nUnits) * 10000 + nFractionalUnits;
    m_status = valid;
}

bool COleCurrency::ParseCurrency(LPCTSTR lpszCurrency, DWORD dwFlags, LCID lcid)
{
    // Set to an invalid 0 first, so each failure below ends in that state; only a successful
    // conversion replaces it.
    m_cur.int64 = 0;
    m_status = invalid;
    if (lpszCurrency == nullptr)
        return false;
    BSTR b = AnsiToBstr(lpszCurrency);
    if (b == nullptr)
        return false;
    CY cy;
    HRESULT hr = VarCyFromStr(b, lcid, dwFlags, &cy);
    SysFreeString(b);
    if (FAILED(hr))
        return false;
    m_cur = cy;
    m_status = valid;
    return true;
}

CString COleCurrency::Format(DWORD dwFlags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString("Invalid Currency");
    BSTR b = nullptr;
    if (FAILED(VarBstrFromCy(m_cur, lcid, dwFlags, &b)))
        return CString();
    CString s = BstrToCString(b);
    SysFreeString(b);
    return s;
}

// ---------------------------------------------------------------------------
// Archive forms
// ---------------------------------------------------------------------------

namespace {
// Reads the status that precedes a value and throws an archive exception unless it is 0, 1 or 2,
// so callers can cast it to their enum.
LONG ReadStatus(CArchive& ar)
{
    LONG status = 0;
    ar >> status;
    if (status < 0 || status > 2)
        AfxThrowArchiveException(CArchiveException::genericException);
    return status;
}

// Writes the low half before the high half. Read64 relies on this order, and changing it would
// make existing archives unreadable.
void Write64(CArchive& ar, LONGLONG v)
{
    ar << static_cast<DWORD>(static_cast<unsigned long long>(v) & 0xFFFFFFFFu)
       << static_cast<DWORD>(static_cast<unsigned long long>(v) >> 32);
}

LONGLONG Read64(CArchive& ar)
{
    DWORD lo = 0, hi = 0;
    ar >> lo >> hi;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return static_cast<LONGLONG>((static_cast<unsigned long long>(hi) << 32) | lo);
}
} // namespace

// The status goes first, then the value, also for null and invalid dates, so the record has the
// same size in each case.
CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc)
{
    ar << static_cast<LONG>(dateSrc.m_status);
    return ar << dateSrc.m_dt;
}

CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc)
{
    // If the status is bad, the exception leaves before dateSrc has been changed.
    LONG status = ReadStatus(ar);
    double dt = 0;
    ar >> dt;
    dateSrc.m_dt = dt;
    dateSrc.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    // A stored valid date is tested again, as an archive can hold any number. One out of range
    // turns invalid but keeps the value read.
    if (dateSrc.m_status == COleDateTime::valid && !DateInRange(dt))
        dateSrc.m_status = COleDateTime::invalid;
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& spanSrc)
{
    ar << static_cast<LONG>(spanSrc.m_status);
    return ar << spanSrc.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& spanSrc)
{
    LONG status = ReadStatus(ar);
    double span = 0;
    ar >> span;
    spanSrc.m_span = span;
    spanSrc.m_status = static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status);
    // The same limits as in CheckRange, so a span from an archive obeys the same rule as a
    // computed one.
    if (spanSrc.m_status == COleDateTimeSpan::valid &&
        (!std::isfinite(span) || span < -COleDateTimeSpan::maxDaysInSpan || span > COleDateTimeSpan::maxDaysInSpan))
        spanSrc.m_status = COleDateTimeSpan::invalid;
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleCurrency& curSrc)
{
    ar << static_cast<LONG>(curSrc.m_status);
    Write64(ar, curSrc.m_cur.int64);
    return ar;
}

CArchive& operator>>(CArchive& ar, COleCurrency& curSrc)
{
    LONG status = ReadStatus(ar);
    // No range test follows, since any 64-bit number is a possible amount.
    curSrc.m_cur.int64 = Read64(ar);
    curSrc.m_status = static_cast<COleCurrency::CurrencyStatus>(status);
    return ar;
}

// A CTime has no status, so its record is just the 64-bit count of UTC seconds. It therefore means
// the same moment when read back in another time zone.
CArchive& operator<<(CArchive& ar, CTime time)
{
    Write64(ar, time.GetTime());
    return ar;
}

CArchive& operator>>(CArchive& ar, CTime& rtime)
{
    rtime = CTime(static_cast<__time64_t>(Read64(ar)));
    return ar;
}

// Stores the count of seconds in the same form as a CTime. The archive holds no type mark, so the
// reader must ask for the types in the order they were written.
CArchive& operator<<(CArchive& ar, CTimeSpan span)
{
    Write64(ar, span.GetTimeSpan());
    return ar;
}

CArchive& operator>>(CArchive& ar, CTimeSpan& rspan)
{
    rspan = CTimeSpan(static_cast<__time64_t>(Read64(ar)));
    return ar;
}
