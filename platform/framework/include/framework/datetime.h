// Dates, times, time spans and currency values.
//
// CTime/CTimeSpan: seconds since 1970 (64-bit, UTC); local time by the Windows time-zone
// rules that apply to the date in question.
// COleDateTime: an OLE date (days since 1899-12-30 as a double; for dates before that
// day the fraction still counts forward within the day, so -1.25 is 1899-12-29 06:00)
// with a status: valid, invalid or null. Years 100 to 9999. Whole seconds are taken
// with a half-second offset, so parts never show 59.9999 seconds.
// COleDateTimeSpan: a span in days (double) with a status; valid within +-3615897 days.
// COleCurrency: a CURRENCY (64-bit count of 1/10000 units) with a status; arithmetic
// that overflows gives the invalid status.
// Parsing and locale formatting go through the OLE automation conversions
// (VarDateFromStr, VarBstrFromDate, VarCyFromStr, VarBstrFromCy) for the given locale.
#pragma once

#include <framework/fwdefs.h>
#include <framework/fwstring.h>

#include <oleauto.h>
#include <ctime>

// winbase.h maps GetCurrentTime to GetTickCount; the date classes have their own.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

class CArchive;

// ---------------------------------------------------------------------------
// CTimeSpan, CTime
// ---------------------------------------------------------------------------

class CTimeSpan
{
public:
    CTimeSpan() : m_timeSpan(0) {}
    CTimeSpan(__time64_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_timeSpan(nSecs + 60 * (static_cast<__time64_t>(nMins) + 60 * (static_cast<__time64_t>(nHours) + 24 * static_cast<__time64_t>(lDays))))
    {
    }

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) { m_timeSpan += span.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan span) { m_timeSpan -= span.m_timeSpan; return *this; }
    bool operator==(CTimeSpan span) const { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const { return m_timeSpan >= span.m_timeSpan; }

    // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;

private:
    __time64_t m_timeSpan;
};

class CTime
{
public:
    static CTime WINAPI GetCurrentTime();
    static BOOL WINAPI IsValidFILETIME(const FILETIME& ft);

    CTime() : m_time(0) {}
    CTime(__time64_t time) : m_time(time) {}
    // Local time, years 1900 to 9999; throws CInvalidArgException for parts out of
    // range (such as 30 February). The daylight-saving argument is accepted for
    // compatibility; the time-zone rules of the date decide.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    CTime(const FILETIME& ft, int nDST = -1);

    CTime& operator=(__time64_t time) { m_time = time; return *this; }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }

    // Fill *ptm and return it; null when the time cannot be expressed.
    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    __time64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    // strftime-like (C locale names): %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W
    // %x %X %y %Y %z %Z %%, with '#' to drop leading zeros.
    CString Format(LPCTSTR pFormat) const;
    CString FormatGmt(LPCTSTR pFormat) const;

private:
    __time64_t m_time;
};

// ---------------------------------------------------------------------------
// COleDateTimeSpan, COleDateTime
// ---------------------------------------------------------------------------

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    double m_span;
    DateTimeSpanStatus m_status;

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc), m_status(valid) { CheckRange(); }
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    DateTimeSpanStatus GetStatus() const { return m_status; }

    // Whole units of the span, each after adding half a second away from zero.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;   // -23 .. 23
    LONG GetMinutes() const; // -59 .. 59
    LONG GetSeconds() const; // -59 .. 59

    COleDateTimeSpan& operator=(double dblSpanSrc)
    {
        m_span = dblSpanSrc;
        m_status = valid;
        CheckRange();
        return *this;
    }
    bool operator==(const COleDateTimeSpan& o) const;
    bool operator!=(const COleDateTimeSpan& o) const { return !(*this == o); }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }
    bool operator<=(const COleDateTimeSpan& o) const { return m_span <= o.m_span; }
    bool operator>=(const COleDateTimeSpan& o) const { return m_span >= o.m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) { return *this = *this + o; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) { return *this = *this - o; }
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan operator*(double dFactor) const;
    COleDateTimeSpan operator/(double dDivisor) const;
    COleDateTimeSpan& operator*=(double dFactor) { return *this = *this * dFactor; }
    COleDateTimeSpan& operator/=(double dDivisor) { return *this = *this / dDivisor; }

    operator double() const { return m_span; }

    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign; empty when null,
    // "Invalid DateTimeSpan" when invalid.
    CString Format(LPCTSTR pFormat) const;

    static const double maxDaysInSpan; // 3615897

private:
    void CheckRange();
};

class COleDateTime
{
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    DATE m_dt;
    DateTimeStatus m_status;

    // The current local time, to the second.
    static COleDateTime WINAPI GetCurrentTime();

    COleDateTime() : m_dt(0), m_status(valid) {}
    COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(valid) { CheckRange(); }
    COleDateTime(const VARIANT& varSrc) { *this = varSrc; }
    COleDateTime(__time64_t timeSrc) { *this = timeSrc; }
    COleDateTime(const SYSTEMTIME& systimeSrc) { *this = systimeSrc; }
    COleDateTime(const FILETIME& filetimeSrc) { *this = filetimeSrc; }
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
    {
        SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    }
    COleDateTime(WORD wDosDate, WORD wDosTime);

    COleDateTime& operator=(const VARIANT& varSrc);
    COleDateTime& operator=(DATE dtSrc)
    {
        m_dt = dtSrc;
        m_status = valid;
        CheckRange();
        return *this;
    }
    COleDateTime& operator=(const __time64_t& timeSrc); // local time
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    COleDateTime& operator=(const FILETIME& filetimeSrc); // UTC, shown as local time

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const { return !(*this < date); }

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    operator DATE() const { return m_dt; }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;
    bool GetAsUDATE(UDATE& udate) const;

    // Parts of a valid date; -1 for a date that is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    int GetDayOfYear() const; // 1 = 1 January

    // 0 on success; 1 (and the invalid status) when a part is out of range: years 100 to
    // 9999, a day that exists in the month, hours 0-23, minutes and seconds 0-59.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // Reads a date and/or time as the locale writes it (VarDateFromStr); flags as
    // there (VAR_TIMEVALUEONLY, VAR_DATEVALUEONLY, LOCALE_NOUSEROVERRIDE). On failure
    // the status becomes invalid and false is returned.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    // Locale text (VarBstrFromDate); empty when null, "Invalid DateTime" when invalid.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime-like text, as CTime::Format.
    CString Format(LPCTSTR lpszFormat) const;

private:
    void CheckRange();
};

// ---------------------------------------------------------------------------
// COleCurrency
// ---------------------------------------------------------------------------

class COleCurrency
{
public:
    enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };

    CURRENCY m_cur;
    CurrencyStatus m_status;

    COleCurrency() : m_status(valid) { m_cur.int64 = 0; }
    COleCurrency(CURRENCY cySrc) : m_cur(cySrc), m_status(valid) {}
    COleCurrency(const VARIANT& varSrc) { *this = varSrc; }
    COleCurrency(long nUnits, long nFractionalUnits) { SetCurrency(nUnits, nFractionalUnits); }

    COleCurrency& operator=(CURRENCY cySrc)
    {
        m_cur = cySrc;
        m_status = valid;
        return *this;
    }
    COleCurrency& operator=(const VARIANT& varSrc);

    CurrencyStatus GetStatus() const { return m_status; }
    void SetStatus(CurrencyStatus status) { m_status = status; }

    bool operator==(const COleCurrency& cur) const;
    bool operator!=(const COleCurrency& cur) const { return !(*this == cur); }
    bool operator<(const COleCurrency& cur) const { return m_cur.int64 < cur.m_cur.int64; }
    bool operator>(const COleCurrency& cur) const { return m_cur.int64 > cur.m_cur.int64; }
    bool operator<=(const COleCurrency& cur) const { return m_cur.int64 <= cur.m_cur.int64; }
    bool operator>=(const COleCurrency& cur) const { return m_cur.int64 >= cur.m_cur.int64; }

    COleCurrency operator+(const COleCurrency& cur) const;
    COleCurrency operator-(const COleCurrency& cur) const;
    COleCurrency& operator+=(const COleCurrency& cur) { return *this = *this + cur; }
    COleCurrency& operator-=(const COleCurrency& cur) { return *this = *this - cur; }
    COleCurrency operator-() const;
    COleCurrency operator*(long nOperand) const;
    COleCurrency operator/(long nOperand) const; // truncates; division by 0 is invalid
    COleCurrency& operator*=(long nOperand) { return *this = *this * nOperand; }
    COleCurrency& operator/=(long nOperand) { return *this = *this / nOperand; }

    operator CURRENCY() const { return m_cur; }

    // nUnits whole units plus nFractionalUnits ten-thousandths.
    void SetCurrency(long nUnits, long nFractionalUnits);

    // Reads an amount as the locale writes it (VarCyFromStr). On failure the status
    // becomes invalid and false is returned.
    bool ParseCurrency(LPCTSTR lpszCurrency, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);
    // Locale text (VarBstrFromCy); empty when null, "Invalid Currency" when invalid.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
};

// Archive forms: the status as a LONG, then the value (a double; for currency the
// 64-bit count, low half first). Loading rejects unknown status values.
CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc);
CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& spanSrc);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& spanSrc);
CArchive& operator<<(CArchive& ar, const COleCurrency& curSrc);
CArchive& operator>>(CArchive& ar, COleCurrency& curSrc);
// CTime and CTimeSpan: the 64-bit second count, low half first.
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& rtime);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& rspan);
