/*
 * Edits a date and time field by field. The value m_dtValue is the master copy; the items on
 * screen are a mirror that SyncItemsFromValue refills. Typing, stepping, Home/End, pasting and the
 * AM/PM keys all work alike: they split the value into six parts, change some of them and pass
 * them to SetDateTimeParts, which refuses parts that form no date. SetDateTime then limits the
 * date to the range, asks the notification window, stores it, refreshes the items and reports the
 * change. Blank bits hide single fields without touching the value, and a drop-down calendar
 * supplies the date part.
 */
#include "CExtDateTimeWnd.h"

#include "CExtDatePickerWnd.h"
#include "CExtPopupInplaceDatePicker.h"
#include "CExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtDateTimeWnd, CExtDurationWnd)

UINT CExtDateTimeWnd::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgDateTimeWnd0 FW_REGISTRATION_ATTR(CExtDateTimeWnd::g_nMsgChangingNotification, "CExtDateTimeWnd::g_nMsgChangingNotification");

namespace {

// Dates closer than half a second count as one.
const double s_dDateTimeSameDate = 0.5 / 86400.0;

bool DateTimeIsValid(const COleDateTime& dt)
{
    return dt.GetStatus() == COleDateTime::valid;
}

// Null or invalid dates are not equal to anything here, not even to each other. The unit of a date
// number is a day, hence the division by 86400 in the tolerance.
bool DateTimeSame(const COleDateTime& a, const COleDateTime& b)
{
    return DateTimeIsValid(a) && DateTimeIsValid(b) && std::fabs(a.m_dt - b.m_dt) < s_dDateTimeSameDate;
}

// The six parts of a date; -1 each for a date that is not valid.
struct DateTimeParts
{
    int y, mo, d, h, mi, s;

    explicit DateTimeParts(const COleDateTime& dt)
        : y(dt.GetYear()), mo(dt.GetMonth()), d(dt.GetDay()), h(dt.GetHour()), mi(dt.GetMinute()), s(dt.GetSecond())
    {
    }
    // Tests whether the six parts name a real date before they are committed: 31 April fails, and
    // so do the -1 parts of a value that is not valid.
    bool FormsDate() const
    {
        COleDateTime dt;
        return dt.SetDateTime(y, mo, d, h, mi, s) == 0 && DateTimeIsValid(dt);
    }
};

// The parts moved by a number of seconds, counted in whole days and seconds: the time of day
// of a date number before 30 December 1899 counts away from zero, so adding to the number
// itself would move such a time backwards and jump at that day. False (parts unchanged) when
// the result is no date.
bool DateTimeStepSeconds(DateTimeParts& p, long long nSeconds)
{
    COleDateTime dtDay;
    if (dtDay.SetDate(p.y, p.mo, p.d) != 0)
        return false;
    // SetDate gives midnight, so the number is whole and rounding only removes floating-point
    // noise. The time of day is added separately as seconds.
    const long long nDay = std::llround(dtDay.m_dt);
    const long long nTotal = nDay * 86400 + p.h * 3600LL + p.mi * 60LL + p.s + nSeconds;
    // Division rounds down, also below zero, so that the second of the day stays in 0..86399. With
    // nTotal = -1 the day is -((1 + 86399) / 86400) = -1 and the second is -1 + 86400 = 86399,
    // that is 23:59:59 of the day before.
    const long long nNewDay = nTotal >= 0 ? nTotal / 86400 : -((-nTotal + 86399) / 86400);
    const long long nSecond = nTotal - nNewDay * 86400;
    const COleDateTime dtNew(static_cast<double>(nNewDay));
    if (!DateTimeIsValid(dtNew))
        return false;
    // The caller's parts are written only from here on, after the new day has proved valid. The
    // assignment sets midnight, and the three lines below put the time back.
    p = DateTimeParts(dtNew);
    p.h = static_cast<int>(nSecond / 3600);
    p.mi = static_cast<int>(nSecond / 60 % 60);
    p.s = static_cast<int>(nSecond % 60);
    return true;
}

bool DateTimeIsMonthType(int nType)
{
    return nType == CExtDurationWnd::month || nType == CExtDurationWnd::month_short_name
           || nType == CExtDurationWnd::month_long_name;
}

// The upper limit is applied last, so it wins if the limits are crossed.
int DateTimeClamp(int n, int nMin, int nMax)
{
    return std::min(std::max(n, nMin), nMax);
}

} // namespace

CExtDateTimeWnd::CExtDateTimeWnd()
{
    // The value first takes the present moment and then gets the null status, so a new control
    // holds no valid date until one is set. Null limits mean that GetRange supplies the widest
    // range.
    m_dtValue = COleDateTime::GetCurrentTime();
    m_dtMin.SetStatus(COleDateTime::null);
    m_dtMax.SetStatus(COleDateTime::null);
    SetStatus(COleDateTime::null);
}

CExtDateTimeWnd::~CExtDateTimeWnd() = default;

// ---- simple state ------------------------------------------------------------------------------

BYTE CExtDateTimeWnd::BlankBitOf(int nType)
{
    // Maps a field type to its bit in m_nBlankFlags. The three month forms share one bit, since
    // they show the same part. Labels give 0 and so cannot be blanked. Bit 0x80 belongs to no
    // field: OnDigitTyped reads it as the switch for moving on after a complete entry.
    switch (nType) {
    case year: return 0x01;
    case month:
    case month_short_name:
    case month_long_name: return 0x02;
    case day: return 0x04;
    case hour: return 0x08;
    case minute: return 0x10;
    case second: return 0x20;
    case designator: return 0x40;
    default: return 0;
    }
}

bool CExtDateTimeWnd::IsDropDownButtonVisible() const
{
    // Bit 0x40 of the state flags, not to be confused with bit 0x40 of the blank flags, which
    // stands for the designator.
    return (m_nStateFlags & 0x40) != 0;
}

void CExtDateTimeWnd::ShowDropDownButton(bool bShow)
{
    m_nStateFlags = static_cast<BYTE>(bShow ? (m_nStateFlags | 0x40) : (m_nStateFlags & ~0x40));
    UpdateDurationWnd(true, true);
}

void CExtDateTimeWnd::SetStatus(int nStatus)
{
    // The value and the base class each keep a status; both are set here so that they agree. The
    // value goes first, so the base already finds the new status in it.
    m_dtValue.SetStatus(static_cast<COleDateTime::DateTimeStatus>(nStatus));
    CExtDurationWnd::SetStatus(nStatus);
}

void CExtDateTimeWnd::SetBlankFlags(BYTE nFlags)
{
    // Replaces the whole byte, so a caller who wants to keep the move-on switch 0x80 must pass it
    // again.
    m_nBlankFlags = nFlags;
    UpdateDurationWnd(true, true);
}

// Only stores the limits. The value held now is not moved into them; they take effect with the
// next SetDateTime. A date that is not valid leaves its side open.
void CExtDateTimeWnd::SetRange(const COleDateTime& dtMin, const COleDateTime& dtMax)
{
    m_dtMin = dtMin;
    m_dtMax = dtMax;
}

void CExtDateTimeWnd::GetRange(COleDateTime* pMin, COleDateTime* pMax) const
{
    // Either pointer may be null when the caller needs one limit only. The callers in this class
    // therefore get two valid dates even when no range was set, and can use the years without
    // checking.
    if (pMin != nullptr)
        *pMin = DateTimeIsValid(m_dtMin) ? m_dtMin : COleDateTime(100, 1, 1, 0, 0, 0);
    if (pMax != nullptr)
        *pMax = DateTimeIsValid(m_dtMax) ? m_dtMax : COleDateTime(9999, 12, 31, 0, 0, 0);
}

CString CExtDateTimeWnd::GetDateOrder() const
{
    // The locale answers "0" for month-day-year, "1" for day-month-year and "2" for
    // year-month-day. An empty answer is treated as month first.
    CString s = QueryLocaleText(LOCALE_IDATE);
    return s.IsEmpty() ? CString("0") : s;
}

CString CExtDateTimeWnd::GetLocaleTimeFormat() const
{
    return QueryLocaleText(LOCALE_ITIME);
}

bool CExtDateTimeWnd::Is24HourFormat() const
{
    // 1 forces the 24-hour clock and 0 the 12-hour clock; other settings leave it to the locale.
    // Only the answer "0" means 12 hours, so an empty answer counts as 24.
    if (m_nTimeFormat == 1)
        return true;
    if (m_nTimeFormat == 0)
        return false;
    return GetLocaleTimeFormat() != "0";
}

void CExtDateTimeWnd::SetTimeFormat(int nTimeFormat)
{
    m_nTimeFormat = nTimeFormat;
    // The hour item holds the hour as displayed, 3 for 15:00 on the 12-hour clock, so it must be
    // computed again when the clock changes.
    SyncItemsFromValue(true);
    UpdateDurationWnd(true, true);
}

void CExtDateTimeWnd::SetMode(int nMode)
{
    m_nMode = nMode;
    ApplyMode();
}

void CExtDateTimeWnd::ApplyMode()
{
    // year, month number, short name, long name, day, the time fields
    static const bool s_arrDateTimeModes[7][6] = {
        {true, true, false, false, true, true},   {false, false, false, false, false, true},
        {true, true, false, false, true, false},  {true, false, true, false, true, false},
        {true, false, false, true, true, false},  {true, false, true, false, true, true},
        {true, false, false, true, true, true},
    };
    // A mode outside the table hides all date and time fields instead of reading past its end.
    const bool bKnown = m_nMode >= 0 && m_nMode < 7;
    // The last column serves hour, minute, second and designator together. UpdateItems repeats
    // which modes have it set, so a new row here must be added there too.
    auto shown = [&](int nColumn) { return bKnown && s_arrDateTimeModes[m_nMode][nColumn]; };
    ShowItem(year, shown(0), false);
    ShowItem(month, shown(1), false);
    ShowItem(month_short_name, shown(2), false);
    ShowItem(month_long_name, shown(3), false);
    ShowItem(day, shown(4), false);
    ShowItem(hour, shown(5), false);
    ShowItem(minute, shown(5), false);
    ShowItem(second, shown(5), false);
    ShowItem(designator, shown(5), false);
    UpdateDurationWnd(true, true);
}

// ---- fields ------------------------------------------------------------------------------------

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddItemYear(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(year, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddItemMonth(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(month, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddItemMonthShortName(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(month_short_name, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddItemMonthLongName(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(month_long_name, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddItemDesignator(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(designator, strPrefix, strSuffix);
}

// Builds the fields in the locale's order. Separators are prefixes of the following field, so the
// first date field has none. All three month forms are added side by side, and ApplyMode decides
// which of them is seen; that way a change of mode needs no rebuilding.
void CExtDateTimeWnd::InitItems()
{
    const CString T = GetTimeSeparator();
    const CString D = GetDateSeparator();
    const CString m = GetTimeMarkerPosition();
    const CString strOrder = GetDateOrder();
    const char chOrder = strOrder.IsEmpty() ? '0' : strOrder[0];
    if (chOrder == '1') {
        AddItemDay(nullptr, nullptr);
        AddItemMonth(D, nullptr);
        AddItemMonthShortName(D, nullptr);
        AddItemMonthLongName(D, nullptr);
        AddItemYear(D, nullptr);
    } else if (chOrder == '2') {
        AddItemYear(nullptr, nullptr);
        AddItemMonth(D, nullptr);
        AddItemMonthShortName(D, nullptr);
        AddItemMonthLongName(D, nullptr);
        AddItemDay(D, nullptr);
    } else {
        AddItemMonth(nullptr, nullptr);
        AddItemMonthShortName(nullptr, nullptr);
        AddItemMonthLongName(nullptr, nullptr);
        AddItemDay(D, nullptr);
        AddItemYear(D, nullptr);
    }
    // A time marker position of "1" puts the designator before the hour; with other answers it
    // follows the seconds.
    if (m == "1")
        AddItemDesignator(" ", nullptr);
    AddItemHour(" ", nullptr);
    AddItemMinute(T, nullptr);
    AddItemSecond(T, nullptr);
    if (m != "1")
        AddItemDesignator(" ", nullptr);
}

bool CExtDateTimeWnd::OnInitialize()
{
    // Read before the base call, which may change the flags. The mode is applied here only if the
    // bit was clear on entry.
    const bool bBuilt = (m_nStateFlags & 0x02) != 0;
    if (!CExtDurationWnd::OnInitialize())
        return false;
    if (!bBuilt)
        ApplyMode();
    // Comes after the base has run, because SyncItemsFromValue does nothing as long as the items
    // it needs are missing.
    SyncItemsFromValue(true);
    UpdateDurationWnd(true, false);
    return true;
}

void CExtDateTimeWnd::PreSubclassWindow()
{
    CExtDurationWnd::PreSubclassWindow();
    ApplyMode();
}

void CExtDateTimeWnd::UpdateItems()
{
    // These are the modes whose row in ApplyMode has the time column set. The designator needs
    // both such a mode and the 12-hour clock.
    const bool bTimeShown = m_nMode == 0 || m_nMode == 1 || m_nMode == 5 || m_nMode == 6;
    ShowItem(designator, !Is24HourFormat() && bTimeShown, true);
}

// Copies the value into the items and drops digits typed but not committed. It returns false and
// changes nothing unless all the date and time items and at least one month form exist, so it may
// be called before the items are built.
bool CExtDateTimeWnd::SyncItemsFromValue(bool bImmediate)
{
    ITEM_INFO* pYear = FindItem(year);
    ITEM_INFO* pDay = FindItem(day);
    ITEM_INFO* pHour = FindItem(hour);
    ITEM_INFO* pMinute = FindItem(minute);
    ITEM_INFO* pSecond = FindItem(second);
    ITEM_INFO* pDesignator = FindItem(designator);
    ITEM_INFO* arrMonths[3] = {FindItem(month), FindItem(month_short_name), FindItem(month_long_name)};
    if (pYear == nullptr || pDay == nullptr || pHour == nullptr || pMinute == nullptr || pSecond == nullptr
        || pDesignator == nullptr || (arrMonths[0] == nullptr && arrMonths[1] == nullptr && arrMonths[2] == nullptr))
        return false;
    // Without a valid date the items get -1, which GetItemText turns into an empty month name.
    const bool bValid = DateTimeIsValid(m_dtValue);
    const DateTimeParts p(m_dtValue);
    pYear->m_nValue = bValid ? p.y : -1;
    for (ITEM_INFO* pMonth : arrMonths)
        if (pMonth != nullptr)
            pMonth->m_nValue = bValid ? p.mo : -1;
    pDay->m_nValue = bValid ? p.d : -1;
    int h = bValid ? p.h : -1;
    // On the 12-hour clock 0 becomes 12, 1 to 12 stay, and 13 to 23 become 1 to 11. The item alone
    // no longer tells morning from afternoon; code that needs this asks m_dtValue.
    if (bValid && !Is24HourFormat()) {
        if (h == 0)
            h = 12;
        else if (h > 12)
            h -= 12;
    }
    pHour->m_nValue = h;
    pMinute->m_nValue = bValid ? p.mi : -1;
    pSecond->m_nValue = bValid ? p.s : -1;
    m_nStatus = static_cast<int>(m_dtValue.GetStatus());
    UpdateDurationWnd(true, bImmediate);
    return true;
}

CString CExtDateTimeWnd::GetItemText(const ITEM_INFO* pII) const
{
    CString s;
    if (pII == nullptr)
        return s;
    const int v = pII->m_nValue;
    switch (pII->m_nType) {
    case label:
        s = pII->m_strText;
        break;
    case year:
        // With century format "0" only the last two digits show: 2005 gives "05". The item still
        // holds the full year.
        if (GetCenturyFormat() == "0")
            s.Format("%02d", v % 100);
        else
            s.Format("%04d", v);
        break;
    case month:
        s.Format(GetMonthLeadingZero() == "1" ? "%02d" : "%d", v);
        break;
    case day:
        s.Format(GetDayLeadingZero() == "1" ? "%02d" : "%d", v);
        break;
    case hour:
        s.Format(GetHourLeadingZero() == "1" ? "%02d" : "%d", v);
        break;
    case minute:
    case second:
        s.Format("%02d", v);
        break;
    case designator:
        // Taken from the hour of the value, not from an item, because the hour item may hold the
        // 12-hour form. Hours 12 to 23 give the PM text.
        if (!Is24HourFormat())
            s = m_dtValue.GetHour() > 11 ? GetPmDesignator() : GetAmDesignator();
        break;
    case month_short_name:
        // The locale constants of the twelve month names are consecutive, so month v is found at
        // offset v - 1. The check keeps -1 and a typed 0 from asking for some other locale entry.
        if (v >= 1 && v <= 12)
            s = QueryLocaleText(LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(v - 1));
        break;
    case month_long_name:
        if (v >= 1 && v <= 12)
            s = QueryLocaleText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(v - 1));
        break;
    default:
        s.Format("%02d", v);
        break;
    }
    // A blanked field becomes spaces of the same number of characters instead of an empty text, so
    // that it still takes up room. The text must therefore be built first.
    const BYTE nBit = BlankBitOf(pII->m_nType);
    if (nBit != 0 && (m_nBlankFlags & nBit) != 0)
        s = CString(' ', s.GetLength());
    return s;
}

// ---- value -------------------------------------------------------------------------------------

COleDateTime CExtDateTimeWnd::GetDateTime() const
{
    // If the year, month or day is blanked, there is no complete date to hand out and the caller
    // gets an invalid one. Blanked time fields do not matter here, and m_dtValue itself is left
    // alone.
    if ((m_nBlankFlags & 0x07) != 0) {
        COleDateTime dt;
        dt.m_dt = 0;
        dt.SetStatus(COleDateTime::invalid);
        return dt;
    }
    return m_dtValue;
}

int CExtDateTimeWnd::DaysInMonth(int nYear, int nMonth)
{
    if (nYear <= 100)
        nYear += 28;
    else if (nYear > 9998)
        nYear -= 28;
    COleDateTime dtFirst(nYear, nMonth, 1, 0, 0, 0);
    // Gives 0 when year and month form no date, for example with the -1 parts of a null value.
    // Callers that limit a day with this get 0, which is no day either.
    if (!DateTimeIsValid(dtFirst))
        return 0;
    // The length is the distance between two firsts of a month: from 1 February to 1 March 2024 it
    // is 29 days. December needs the first of the next year, which for 9999 would lie outside the
    // date range; hence the calculation in an earlier year.
    const COleDateTime dtNext = nMonth == 12 ? COleDateTime(nYear + 1, 1, 1, 0, 0, 0)
                                             : COleDateTime(nYear, nMonth + 1, 1, 0, 0, 0);
    // The added half second keeps a difference that came out a trace below a whole number from
    // being rounded down to one day less.
    return static_cast<int>(std::floor(dtNext.m_dt - dtFirst.m_dt + 0.5 / 86400.0));
}

bool CExtDateTimeWnd::SendDateTimeNotification(bool bFinal, const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    HWND hWnd = GetNotificationWindow();
    // With nobody to ask, each change counts as accepted.
    if (hWnd == nullptr)
        return true;
    // The record lives on the stack, which is enough because SendMessage returns only after the
    // receiver has handled it. A receiver must copy what it wants to keep.
    CHANGING_NOTIFICATION_DATA data = {};
    data.m_bFinal = bFinal ? 1 : 0;
    data.m_lParamCookie = m_lParamCookie;
    data.m_dOldValue = dtOld.m_dt;
    data.m_nOldStatus = static_cast<int>(dtOld.GetStatus());
    data.m_dNewValue = dtNew.m_dt;
    data.m_nNewStatus = static_cast<int>(dtNew.GetStatus());
    // A negative answer refuses the change. A window that does not handle the message normally
    // answers 0 and so agrees.
    return ::SendMessageA(hWnd, g_nMsgChangingNotification, reinterpret_cast<WPARAM>(&data), m_lParamCookie) >= 0;
}

bool CExtDateTimeWnd::OnDateTimeChanging(const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    return SendDateTimeNotification(false, dtOld, dtNew);
}

void CExtDateTimeWnd::OnDateTimeChanged(const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    // The value is already stored at this point, so the receiver's answer is ignored.
    SendDateTimeNotification(true, dtOld, dtNew);
}

void CExtDateTimeWnd::SetDateTime(const COleDateTime& dt, bool bClearBlanks, bool bImmediate)
{
    // Kept because m_dtValue is overwritten before the second notification, which still has to
    // report the old date.
    const COleDateTime dtOld = m_dtValue;
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    COleDateTime v = dt;
    // Only valid dates are limited. A null or invalid date passes unchanged, which is how the
    // value can be cleared.
    if (DateTimeIsValid(dt)) {
        // Compared as dates: before 30 Dec 1899 the stored number's fraction counts the
        // time of day away from zero, so the raw numbers are not in calendar order there.
        if (dt < dtMin)
            v = dtMin;
        // Compares the date already raised to the minimum, so the maximum has the last word.
        if (dtMax < v)
            v = dtMax;
        // Pushing against a limit is silent: if the value already stands at the maximum and a
        // later date is asked for, the limited date equals the value and no notification is sent.
        const bool bClamped = std::fabs(v.m_dt - dt.m_dt) >= s_dDateTimeSameDate;
        if (bClamped && DateTimeSame(v, m_dtValue))
            return;
    }
    // A refusal leaves the value, the blank bits and the items as they were.
    if (!OnDateTimeChanging(dtOld, dt))
        return;
    m_dtValue = v;
    // Shows all blanked fields again; 0x80 is kept because it is a setting, not a field's bit.
    if (bClearBlanks)
        m_nBlankFlags &= 0x80;
    SyncItemsFromValue(bImmediate);
    // Sent after the items have been refreshed, so a receiver that reads the control finds value
    // and items in agreement.
    OnDateTimeChanged(dtOld, m_dtValue);
}

void CExtDateTimeWnd::SetDateTimeParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                                       bool bClearBlanks, bool bImmediate)
{
    // The parts of a date that is not valid are -1, so editing a single field of an empty control
    // ends here without effect. A year above 0xFFFF would wrap around in the WORD below.
    if (nYear < 0 || nMonth < 0 || nDay < 0 || nHour < 0 || nMinute < 0 || nSecond < 0 || nYear > 0xFFFF)
        return;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(nYear);
    st.wMonth = static_cast<WORD>(nMonth);
    st.wDay = static_cast<WORD>(nDay);
    st.wHour = static_cast<WORD>(nHour);
    st.wMinute = static_cast<WORD>(nMinute);
    st.wSecond = static_cast<WORD>(nSecond);
    double d = 0.0;
    if (!::SystemTimeToVariantTime(&st, &d))
        return;
    // The number is converted back and compared, so that parts which the conversion moved to
    // another date are refused. 31 April must not slip through as 1 May.
    SYSTEMTIME back = {};
    if (!::VariantTimeToSystemTime(d, &back))
        return;
    if (back.wYear != st.wYear || back.wMonth != st.wMonth || back.wDay != st.wDay || back.wHour != st.wHour
        || back.wMinute != st.wMinute || back.wSecond != st.wSecond)
        return;
    COleDateTime dt;
    dt.m_dt = d;
    dt.SetStatus(COleDateTime::valid);
    SetDateTime(dt, bClearBlanks, bImmediate);
}

// ---- typing ------------------------------------------------------------------------------------

void CExtDateTimeWnd::OnItemSelected()
{
    // Digits typed but not committed are dropped, and the items show the stored value again.
    SyncItemsFromValue(true);
}

// Expands a short year once typing ends: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to
// 1999. With the default range OnDigitTyped leaves such a year in the item only, because it lies
// below the minimum year 100, so this is where it reaches the value.
void CExtDateTimeWnd::OnTypingFinished()
{
    ITEM_INFO* pYear = FindItem(year);
    if (m_pTypingItem == nullptr || m_pTypingItem != pYear)
        return;
    const int y = pYear->m_nValue;
    int nResult = y;
    if (y >= 0 && y <= 29)
        nResult = 2000 + y;
    else if (y >= 30 && y <= 99)
        nResult = 1900 + y;
    if (nResult == y)
        return;
    DateTimeParts p(m_dtValue);
    p.y = nResult;
    // If the current day and month do not exist in the expanded year, as with 29 February, the
    // value and the blank bit stay as they are.
    if (!p.FormsDate())
        return;
    m_nBlankFlags &= static_cast<BYTE>(~0x01);
    SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
}

// The first digit in a field starts a new number, later ones are appended. When the number gets
// too large, entry starts again with the last digit: month 1, then 3, gives 13 and so becomes 3.
// The item takes each intermediate number, the value only those that form a date.
void CExtDateTimeWnd::OnDigitTyped(int nDigit)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr)
        return;
    const bool bWasTyping = pII == m_pTypingItem;
    long long v = nDigit;
    // Computed in 64 bits so that appending a digit cannot overflow.
    if (bWasTyping)
        v = static_cast<long long>(pII->m_nValue) * 10 + nDigit;
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    const int nMinYear = dtMin.GetYear(), nMaxYear = dtMax.GetYear();
    const DateTimeParts pOld(m_dtValue);
    DateTimeParts p(m_dtValue);
    const int nType = pII->m_nType;
    if (nType == year) {
        if (v > nMaxYear)
            v = nDigit;
        pII->m_nValue = static_cast<int>(v);
        // With the default range, typing 2024 leaves 2 and 20 in the item only; 202 is a possible
        // year and is committed, and 2024 replaces it. The day is cut to the length of the month,
        // so 29 February becomes 28 in a common year.
        if ((v >= nMinYear && v <= nMaxYear) || v == 0) {
            p.y = static_cast<int>(v);
            if (v > 0)
                p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
        }
        m_nBlankFlags &= static_cast<BYTE>(~0x01);
    } else if (DateTimeIsMonthType(nType)) {
        if (v > 12)
            v = nDigit;
        pII->m_nValue = static_cast<int>(v);
        if (v >= 1 && v <= 12) {
            p.mo = static_cast<int>(v);
            p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
        }
        m_nBlankFlags &= static_cast<BYTE>(~0x02);
    } else if (nType == day) {
        const int n = DaysInMonth(p.y, p.mo);
        // In April, 3 and then 1 gives 31, which is over 30, so the entry becomes 1. The inner
        // test matters only when n is 0 for lack of a valid date; the item is then set to 0.
        if (v > n) {
            v = nDigit;
            if (nDigit > n)
                v = n;
        }
        pII->m_nValue = static_cast<int>(v);
        if (v >= 1 && v <= n)
            p.d = static_cast<int>(v);
        m_nBlankFlags &= static_cast<BYTE>(~0x04);
    } else if (nType == hour) {
        if (v > 23)
            v = nDigit;
        pII->m_nValue = static_cast<int>(v);
        // On the 12-hour clock the value keeps its half of the day: at 15:00 a typed 4 is stored
        // as 16 and shown as 4. The item gets the displayed form so that the next digit is
        // appended to what the user sees. Typing 1 and 5 gives 15, shown as 3.
        if (!Is24HourFormat()) {
            if (pOld.h > 11 && v < 12)
                v += 12;
            pII->m_nValue = static_cast<int>(v > 12 ? v - 12 : v);
        }
        p.h = static_cast<int>(v);
        m_nBlankFlags &= static_cast<BYTE>(~0x08);
    } else if (nType == minute || nType == second) {
        if (v > 59)
            v = nDigit;
        pII->m_nValue = static_cast<int>(v);
        (nType == minute ? p.mi : p.s) = static_cast<int>(v);
        m_nBlankFlags &= static_cast<BYTE>(nType == minute ? ~0x10 : ~0x20);
    }
    bool bComplete = false;
    // Moving on needs at least a second digit. A year is complete with two digits in the short
    // format and with four otherwise; in other fields the second digit is enough, even if it
    // restarted the entry.
    if ((m_nBlankFlags & 0x80) != 0 && bWasTyping) {
        if (nType == year) {
            CString strDigits;
            strDigits.Format("%lld", v);
            bComplete = GetCenturyFormat() == "0" ? strDigits.GetLength() > 1 : strDigits.GetLength() > 3;
        } else {
            bComplete = true;
        }
    }
    m_pTypingItem = pII;
    const bool bDiffers = p.y != pOld.y || p.mo != pOld.mo || p.d != pOld.d || p.h != pOld.h || p.mi != pOld.mi
                          || p.s != pOld.s;
    // Skips incomplete entries such as month 0, and repeated digits that change nothing, so that
    // these send no notification.
    if (p.FormsDate() && bDiffers)
        SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, false);
    if (bComplete)
        OnNextItem(pII);
    UpdateDurationWnd(true, true);
}

// ---- stepping ----------------------------------------------------------------------------------

void CExtDateTimeWnd::StepItemValue(int nDelta)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (pII == nullptr)
        return;
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    const DateTimeParts pOld(m_dtValue);
    DateTimeParts p(m_dtValue);
    const bool bCarry = IsCarryMode();
    const int nType = pII->m_nType;
    // A carried step moves the whole value by one unit; the blank bits of the parts it
    // changed are cleared.
    auto carryBy = [&](long long nUnitSeconds, BYTE nOwnBit) {
        // Works on a copy, so a step that leaves the date range changes neither the value nor the
        // blank bits.
        DateTimeParts q = pOld;
        if (!DateTimeStepSeconds(q, nDelta * nUnitSeconds))
            return;
        BYTE nClear = nOwnBit;
        if (q.y != pOld.y)
            nClear |= 0x01;
        if (q.mo != pOld.mo)
            nClear |= 0x02;
        if (q.d != pOld.d)
            nClear |= 0x04;
        if (q.h != pOld.h)
            nClear |= 0x08;
        if (q.mi != pOld.mi)
            nClear |= 0x10;
        m_nBlankFlags &= static_cast<BYTE>(~nClear);
        SetDateTimeParts(q.y, q.mo, q.d, q.h, q.mi, q.s, false, true);
    };
    if (nType == year) {
        // Starts from the item rather than the value, so a year that is typed but not yet
        // committed is what gets stepped.
        p.y = DateTimeClamp(pII->m_nValue + nDelta, dtMin.GetYear(), dtMax.GetYear());
        const int n = DaysInMonth(p.y, p.mo);
        if (p.d > n) {
            p.d = n;
            m_nBlankFlags &= static_cast<BYTE>(~0x04);
        }
        m_nBlankFlags &= static_cast<BYTE>(~0x01);
        SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
    } else if (DateTimeIsMonthType(nType)) {
        p.mo += nDelta;
        // December 2024 plus one gives January 2025 with carry and January 2024 without. The jump
        // goes to month 1 whatever the size of nDelta.
        if (p.mo > 12) {
            p.mo = 1;
            if (bCarry) {
                ++p.y;
                m_nBlankFlags &= static_cast<BYTE>(~0x01);
            }
        } else if (p.mo < 1) {
            p.mo = 12;
            if (bCarry) {
                --p.y;
                m_nBlankFlags &= static_cast<BYTE>(~0x01);
            }
        }
        // The new month may be shorter: 31 January plus one month becomes 28 or 29 February
        // instead of being refused.
        p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
        m_nBlankFlags &= static_cast<BYTE>(~0x02);
        SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
    } else if (nType == day) {
        if (bCarry) {
            m_nBlankFlags &= static_cast<BYTE>(~0x04);
            carryBy(86400, 0x04);
        } else {
            const int n = DaysInMonth(p.y, p.mo);
            p.d = pII->m_nValue + nDelta;
            if (p.d > n)
                p.d = 1;
            else if (p.d < 1)
                p.d = n;
            m_nBlankFlags &= static_cast<BYTE>(~0x04);
            SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
        }
    } else if (nType == hour || nType == minute || nType == second) {
        const long long nUnit = nType == hour ? 3600 : nType == minute ? 60 : 1;
        const BYTE nOwnBit = BlankBitOf(nType);
        // A reference into p, so the branch below changes the chosen part directly.
        int& part = nType == hour ? p.h : nType == minute ? p.mi : p.s;
        const int nMax = nType == hour ? 23 : 59;
        // A step that stays inside the field needs no carry. From 10:59 one minute more gives
        // 11:00 with carry and 10:00 without.
        const bool bWraps = part + nDelta > nMax || part + nDelta < 0;
        if (bCarry && bWraps) {
            carryBy(nUnit, nOwnBit);
        } else {
            part += nDelta;
            if (part > nMax)
                part = 0;
            else if (part < 0)
                part = nMax;
            m_nBlankFlags &= static_cast<BYTE>(~nOwnBit);
            SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
        }
    } else if (nType == designator) {
        if (!Is24HourFormat() && p.h >= 0) {
            // Moves the hour by twelve within the same day: 9 becomes 21 and 21 becomes 9. The
            // test above keeps the -1 of an empty value out.
            p.h = p.h < 12 ? p.h + 12 : p.h - 12;
            m_nBlankFlags &= static_cast<BYTE>(~0x40);
            SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
        }
    }
    // Repaints even if SetDateTimeParts refused the date, since a blank bit may have been cleared.
    UpdateDurationWnd(true, true);
}

// ---- keyboard and clipboard --------------------------------------------------------------------

void CExtDateTimeWnd::SetHomeEnd(bool bEnd)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr)
        return;
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    DateTimeParts p(m_dtValue);
    const int nType = pII->m_nType;
    if (nType == year) {
        p.y = bEnd ? dtMax.GetYear() : dtMin.GetYear();
        p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
    } else if (DateTimeIsMonthType(nType)) {
        p.mo = bEnd ? 12 : 1;
        p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
    } else if (nType == day) {
        p.d = bEnd ? DaysInMonth(p.y, p.mo) : 1;
    } else if (nType == hour) {
        p.h = bEnd ? 23 : 0;
    } else if (nType == minute) {
        p.mi = bEnd ? 59 : 0;
    } else if (nType == second) {
        p.s = bEnd ? 59 : 0;
    } else if (nType == designator) {
        if (Is24HourFormat())
            return;
        if (!bEnd && p.h >= 12)
            p.h -= 12;
        else if (bEnd && p.h >= 0 && p.h < 12)
            p.h += 12;
    } else {
        // Labels and other types have nothing to set, so they leave before the value is touched.
        return;
    }
    // Cleared before the value is set, so the refresh that follows already shows the field's text.
    m_nBlankFlags &= static_cast<BYTE>(~BlankBitOf(nType));
    SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
}

// Puts clipboard text into the selected field. Numbers beyond a field's limits are pulled to the
// nearest one, so 15 in a month gives 12. The caller has already ruled out a read-only control.
void CExtDateTimeWnd::OnPasteNumber(const CString& strText)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (pII == nullptr)
        return;
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    // A range-checked reading: a long number saturates instead of wrapping around.
    const int n = LeadingNumber(strText);
    const DateTimeParts pOld(m_dtValue);
    DateTimeParts p(m_dtValue);
    const int nType = pII->m_nType;
    if (nType == year) {
        p.y = DateTimeClamp(n, dtMin.GetYear(), dtMax.GetYear());
        p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
    } else if (DateTimeIsMonthType(nType)) {
        p.mo = DateTimeClamp(n, 1, 12);
        p.d = std::min(p.d, DaysInMonth(p.y, p.mo));
    } else if (nType == day) {
        p.d = n < 1 ? 1 : std::min(n, DaysInMonth(p.y, p.mo));
    } else if (nType == hour) {
        p.h = DateTimeClamp(n, 0, 23);
    } else if (nType == minute) {
        p.mi = DateTimeClamp(n, 0, 59);
    } else if (nType == second) {
        p.s = DateTimeClamp(n, 0, 59);
    } else if (nType == designator) {
        // The designator takes text, not a number: the whole text must equal the AM or PM
        // designator, regardless of case. Other text leaves the hour alone.
        if (!Is24HourFormat()) {
            CString s = strText;
            if (s.CompareNoCase(GetAmDesignator()) == 0) {
                if (p.h >= 12)
                    p.h -= 12;
            } else if (s.CompareNoCase(GetPmDesignator()) == 0) {
                if (p.h >= 0 && p.h < 12)
                    p.h += 12;
            }
            if ((m_nBlankFlags & 0x40) != 0) {
                // The designator shows its text again even when the hour stays.
                m_nBlankFlags &= static_cast<BYTE>(~0x40);
                UpdateDurationWnd(true, true);
            }
        }
    }
    // Collects the blank bits of the parts that really changed, including a day shortened by a new
    // month. If there are none, no notification is sent.
    BYTE nClear = 0;
    if (p.y != pOld.y)
        nClear |= 0x01;
    if (p.mo != pOld.mo)
        nClear |= 0x02;
    if (p.d != pOld.d)
        nClear |= 0x04;
    if (p.h != pOld.h)
        nClear |= 0x08;
    if (p.mi != pOld.mi)
        nClear |= 0x10;
    if (p.s != pOld.s)
        nClear |= 0x20;
    if (nClear == 0)
        return;
    m_nBlankFlags &= static_cast<BYTE>(~nClear);
    SetDateTimeParts(p.y, p.mo, p.d, p.h, p.mi, p.s, false, true);
}

bool CExtDateTimeWnd::OnDurationKeyDown(UINT nChar)
{
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar) {
    case VK_RETURN:
    case VK_ESCAPE:
        // The base handles the key first; the repaint then shows the state it left. Both keys
        // count as handled whatever the base answers.
        CExtDurationWnd::OnDurationKeyDown(nChar);
        UpdateDurationWnd(true, true);
        return true;
    case VK_HOME:
    case VK_END:
        SetHomeEnd(nChar == VK_END);
        return true;
    default:
        break;
    }
    // Copying also works in a read-only control. The key counts as handled even with no field
    // selected, so it does not reach the base.
    if ((nChar == 'C' || nChar == VK_INSERT) && bCtrl) {
        if (m_pSelectedItem != nullptr)
            CopySelectedItemText(true);
        return true;
    }
    if ((nChar == 'V' && bCtrl) || (nChar == VK_INSERT && bShift)) {
        if (!IsReadOnly() && m_pSelectedItem != nullptr) {
            CString s;
            if (ReadClipboardText(m_hWnd, s))
                OnPasteNumber(s);
        }
        return true;
    }
    // Virtual key codes of letters equal the capital letters, so the key can be compared with the
    // upper-case first character of a designator. An empty designator gives 0, which no letter key
    // matches.
    if (!IsReadOnly() && !Is24HourFormat() && nChar >= 'A' && nChar <= 'Z') {
        const CString strAm = GetAmDesignator(), strPm = GetPmDesignator();
        const auto firstUpper = [](const CString& s) {
            return s.IsEmpty() ? 0 : static_cast<UINT>(::toupper(static_cast<unsigned char>(s[0])));
        };
        DateTimeParts p(m_dtValue);
        if (nChar == firstUpper(strAm)) {
            // A key for the half of the day already set changes nothing but still counts as
            // handled. An empty value has hour -1 and fails this test too.
            if (p.h >= 12) {
                m_nBlankFlags &= static_cast<BYTE>(~0x08);
                SetDateTimeParts(p.y, p.mo, p.d, p.h - 12, p.mi, p.s, false, true);
            }
            return true;
        }
        if (nChar == firstUpper(strPm)) {
            // Without a valid value there is no hour (-1) to move.
            if (p.h >= 0 && p.h < 12) {
                m_nBlankFlags &= static_cast<BYTE>(~0x08);
                SetDateTimeParts(p.y, p.mo, p.d, p.h + 12, p.mi, p.s, false, true);
            }
            return true;
        }
    }
    return CExtDurationWnd::OnDurationKeyDown(nChar);
}

// ---- the calendar --------------------------------------------------------------------------------

bool CExtDateTimeWnd::OnDropDown()
{
    // Unfinished typing is dropped first, so the calendar and the fields start from the same date.
    SyncItemsFromValue(true);
    HWND hWnd = m_hWnd;
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hWnd, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    CExtPopupDatePickerMenuWnd* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMenu);
    // Until it is tracked, the menu belongs to this method, which deletes it on each early exit.
    // Deleting null, when no menu was delivered at all, is harmless.
    if (pPopup == nullptr) {
        delete pMenu;
        return false;
    }
    pPopup->SetDatePickerParams(0, 1, 1, 0x52000000, GetDatePickerStyle());
    if (!pPopup->CreatePopupMenu(hWnd)) {
        delete pPopup;
        return false;
    }
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    // The calendar is anchored at the control's lower right corner in screen coordinates, shifted
    // right by the width of its shadow.
    const int x = rc.right + pPopup->GetShadowSize();
    const int y = rc.bottom;
    const RECT rcExclude = {x, y, x, y};
    return pPopup->TrackPopupMenu(3, x, y, &rcExclude, this, nullptr, nullptr, true);
}

void CExtDateTimeWnd::OnInitDatePickerContent(CExtDatePickerWnd* pPicker)
{
    // Without a valid value the picker keeps the selection and month it already has. Otherwise the
    // single day is selected and its month brought into view, both without a redraw of their own.
    if (pPicker == nullptr || !DateTimeIsValid(m_dtValue))
        return;
    pPicker->SetSelection(m_dtValue, m_dtValue, false, false);
    pPicker->EnsureVisible(m_dtValue, false);
}

void CExtDateTimeWnd::OnDatePickerSelection(LPARAM lParamNotification)
{
    const auto* pSN = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(lParamNotification);
    // Intermediate selections, such as those during a drag, are ignored; only a final one changes
    // the value.
    if (pSN == nullptr || !pSN->IsFinalSelection() || IsReadOnly())
        return;
    const COleDateTime dtPicked = pSN->m_dtBegin;
    // With no valid date on one side there is no time of day to combine. The picked date is taken
    // as it is, so a null selection clears the value.
    if (!DateTimeIsValid(dtPicked) || !DateTimeIsValid(m_dtValue)) {
        SetDateTime(dtPicked, true, true);
        SelectItem(nullptr);
        return;
    }
    // The calendar supplies the day only and the time is kept: 3 May 14:30 with 10 May picked
    // gives 10 May 14:30.
    SetDateTimeParts(dtPicked.GetYear(), dtPicked.GetMonth(), dtPicked.GetDay(), m_dtValue.GetHour(),
                     m_dtValue.GetMinute(), m_dtValue.GetSecond(), true, true);
}

LRESULT CExtDateTimeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An id that is still 0 would match WM_NULL, so 0 is excluded. Here wParam carries the picker.
    if (message == CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent && message != 0) {
        OnInitDatePickerContent(reinterpret_cast<CExtDatePickerWnd*>(wParam));
        return 0;
    }
    if (message == CExtDatePickerWnd::g_nMsgSelectionNotification && message != 0) {
        // The record's address comes in wParam; lParam holds only the cookie.
        OnDatePickerSelection(static_cast<LPARAM>(wParam));
        return 0;
    }
    if (message == WM_KILLFOCUS) {
        // The handle is saved first because handling the message in the base may destroy the
        // window. The items are refreshed only if it still exists, which removes unfinished digits
        // once the focus is gone.
        HWND hWnd = m_hWnd;
        const LRESULT r = CExtDurationWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            SyncItemsFromValue(true);
        return r;
    }
    return CExtDurationWnd::WindowProc(message, wParam, lParam);
}
