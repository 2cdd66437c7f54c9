/*
 * Holds a date with a status and turns it into text, variants, archive data and sort order.
 * Changes from the picker, the editor, typed text and stepping go through ValueSet or
 * ValueSetParts, which ask OnValueChanging before storing and call OnValueChanged afterwards;
 * Empty, Assign and Serialize write the value directly. Text, ordering and stepping use the date
 * number only while the status is valid. The popup date picker calls back into the cell, and is
 * answered only while g_pTrackedCell names that cell. IsFieldVisible governs both the text and the
 * fields of the in-place editor.
 */
#include "CExtGridCellDateTime.h"

#include "CExtGridCellVariant.h"
#include "CExtGridInplaceEditors.h"
#include "CExtPopupInplaceDatePicker.h"
#include "CExtPopupMenuWnd.h"
#include "ExtGridCellValueEditor.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cmath>

IMPLEMENT_SERIAL(CExtGridCellDateTime, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// Half a second in days: dates at or below its negative count as before 1899-12-30.
const double c_lfHalfSecond = 0.5 / 86400.0;

// The number is the current time but the status is null, so the cell counts as having no value.
// Code must test the status before using the number.
COleDateTime DateTimeNowNull()
{
    COleDateTime dt = COleDateTime::GetCurrentTime();
    dt.SetStatus(COleDateTime::null);
    return dt;
}

// A locale text of at most cchMax bytes (with its terminator); empty when there is none.
CString DateTimeLocaleText(LCTYPE lcType, int cchMax)
{
    char sz[64] = {};
    // cchMax must not exceed the 64 bytes of the buffer; the callers pass 64 or 10.
    if (g_ResourceManager->QueryLocaleInfo(lcType, sz, cchMax) <= 0)
        sz[0] = '\0';
    sz[sizeof sz - 1] = '\0';
    return CString(sz);
}

CString DateTimeNumber(LPCSTR lpszFormat, int n)
{
    CString s;
    s.Format(lpszFormat, n);
    return s;
}

// The date format written out when the locale does not format the date.
CString DateTimeFormatByHand(CString strFormat, const SYSTEMTIME& st)
{
    const CString strYear4 = DateTimeNumber("%04d", st.wYear);
    // Longer runs are replaced before shorter ones. With "d" first, "dd" on the 5th would become
    // "55"; with "yy" first, "yyyy" in 2024 would become "2424". The inserted digits contain no
    // format letters, so later replacements leave them alone.
    strFormat.Replace("dd", DateTimeNumber("%02d", st.wDay));
    strFormat.Replace("d", DateTimeNumber("%d", st.wDay));
    strFormat.Replace("MM", DateTimeNumber("%02d", st.wMonth));
    strFormat.Replace("M", DateTimeNumber("%d", st.wMonth));
    strFormat.Replace("yyyy", strYear4);
    strFormat.Replace("yy", strYear4.Right(2));
    strFormat.Replace("y", DateTimeNumber("%d", st.wYear));
    return strFormat;
}
} // namespace

CExtGridCellDateTime::CExtGridCellDateTime(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_dt(DateTimeNowNull())
{
    ModifyStyle(0x2000000, 0);
}

// An open date picker holds this cell's address as its callback cookie, so the popup hooks are
// told that the cell is going away.
CExtGridCellDateTime::~CExtGridCellDateTime() { CExtGridCellValueHooks::PopupCellGone(this); }

CExtGridCell* CExtGridCellDateTime::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

LCID CExtGridCellDateTime::DateLocaleGet() { return CExtGridCellVariant::TextLocaleGet(); }

DATE CExtGridCellDateTime::DateStep(DATE dt, double lfDays)
{
    double v = dt;
    // Before day zero an OLE date counts whole days down but the time of day up, so plain addition
    // would go wrong. This mirrors the fraction to get linear time: -1.25, which is 06:00 on
    // 1899-12-29, becomes 2 * -1 + 1.25 = -0.75.
    if (v <= -c_lfHalfSecond)
        v = 2.0 * std::ceil(v) - v;
    double r = v + lfDays;
    // The inverse mapping, with floor in place of ceil. One day back from 0.25 gives -0.75, which
    // is stored as 2 * -1 + 0.75 = -1.25, again 06:00. Tiny negative rounding errors stay within
    // the half second and are not mirrored.
    if (r <= -c_lfHalfSecond)
        r = 2.0 * std::floor(r) - r;
    return r;
}

// Stores the date with whatever status it carries, so a null or invalid value can be set too.
// False means that OnValueChanging refused and nothing changed.
bool CExtGridCellDateTime::ValueSet(const COleDateTime& dt)
{
    // The old value is copied because OnValueChanged needs it after m_dt has been overwritten.
    const COleDateTime dtOld = m_dt;
    if (!OnValueChanging(dtOld, dt))
        return false;
    m_dt = dt;
    OnValueChanged(dtOld, m_dt);
    return true;
}

// False has two meanings here: after a refusal the value is untouched, but after parts that form
// no date the value is marked invalid and OnValueChanged is not called.
bool CExtGridCellDateTime::ValueSetParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    const COleDateTime dtOld = m_dt;
    COleDateTime dtNew;
    // SetDateTime returns 0 on success. The trial value lets OnValueChanging see the outcome,
    // including an invalid status, before m_dt is touched.
    const bool bOk = dtNew.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) == 0;
    dtNew.SetStatus(bOk ? COleDateTime::valid : COleDateTime::invalid);
    if (!OnValueChanging(dtOld, dtNew))
        return false;
    if (m_dt.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) != 0)
    {
        m_dt.SetStatus(COleDateTime::invalid);
        return false;
    }
    m_dt.SetStatus(COleDateTime::valid);
    OnValueChanged(dtOld, m_dt);
    return true;
}

void CExtGridCellDateTime::RemoveFormatField(CString& strFormat, CHAR chLetter, LPCSTR lpszSeparator)
{
    // The search for the first letter is case-sensitive, but the run after it may mix cases.
    // Without a match the format stays as it is.
    const int nStart = strFormat.IsEmpty() ? -1 : strFormat.Find(chLetter);
    if (nStart < 0)
        return;
    const CHAR chLower = (CHAR)tolower((BYTE)chLetter), chUpper = (CHAR)toupper((BYTE)chLetter);
    int nEnd = nStart;
    while (nEnd + 1 < strFormat.GetLength() && (strFormat[nEnd + 1] == chLower || strFormat[nEnd + 1] == chUpper))
        ++nEnd;
    strFormat.Delete(nStart, nEnd - nStart + 1);
    const CString strSep = lpszSeparator != nullptr ? lpszSeparator : "";
    const int nSep = strSep.GetLength();
    if (nSep == 0)
        return;
    // The nearest separator before the field is preferred, and whatever lies between it and the
    // field goes too. Removing 'd' from "M/d/yyyy" leaves "M//yyyy", and then the slash at index 1
    // goes, giving "M/yyyy".
    for (int p = nStart - nSep; p >= 0; --p)
        if (strncmp((LPCSTR)strFormat + p, strSep, (size_t)nSep) == 0)
        {
            strFormat.Delete(p, nStart - p);
            return;
        }
    // A leading field has no separator before it, so the one after it is removed: without 'M',
    // "M/d/yyyy" becomes "/d/yyyy" and then "d/yyyy".
    for (int p = nStart; p + nSep < strFormat.GetLength(); ++p)
        if (strncmp((LPCSTR)strFormat + p, strSep, (size_t)nSep) == 0)
        {
            strFormat.Delete(nStart, p + nSep - nStart);
            return;
        }
}

// An override changes the displayed text through indexes 0 to 6 and the editor through 0 to 8.
bool CExtGridCellDateTime::IsFieldVisible(INT nField) const { return nField != 7 && nField != 8; }

bool CExtGridCellDateTime::OnPopupDatePickerInit(CExtDatePickerWnd& wndDatePicker)
{
    if (m_dt.GetStatus() == COleDateTime::valid)
    {
        COleDateTime dtDay;
        // Only the day is passed on, without the time. Using it as both start and end selects that
        // single day.
        dtDay.SetDate(m_dt.GetYear(), m_dt.GetMonth(), m_dt.GetDay());
        wndDatePicker.SetSelection(dtDay, dtDay);
        wndDatePicker.EnsureVisible(dtDay);
    }
    else
        wndDatePicker.ClearSelection();
    return true;
}

namespace
{
// A calendar inside the popup date picker, while a popup request names a grid window: that
// grid's hook is asked first; true when it handled the pick.
bool GridTakesDatePick(const CExtDatePickerWnd::SELECTION_NOTIFICATION* pNotification)
{
    // The checks run from the window to its parent: the sender must be a live date picker whose
    // parent is the popup date picker. FromHandlePermanent finds only windows already attached to
    // an object, so foreign handles give null.
    const HWND hWndPicker = pNotification->m_hWndDatePicker;
    if (hWndPicker == nullptr || !::IsWindow(hWndPicker)
        || dynamic_cast<CExtDatePickerWnd*>(CWnd::FromHandlePermanent(hWndPicker)) == nullptr
        || dynamic_cast<CExtPopupDatePickerMenuWnd*>(CWnd::FromHandlePermanent(::GetParent(hWndPicker))) == nullptr)
        return false;
    // The request and its grid window are checked before use, because the pick arrives through a
    // callback while the popup is up.
    CExtGridCellPopupTrack* pTrack = CExtGridCellPopupTrack::g_pCurrent;
    if (pTrack == nullptr || !::IsWindow(pTrack->m_wndGrid.GetSafeHwnd()))
        return false;
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(pTrack->m_wndGrid);
    return pGrid != nullptr
           && pGrid->OnDateTimeCellPopupSelect(const_cast<CExtDatePickerWnd::SELECTION_NOTIFICATION*>(pNotification),
                                               *pTrack);
}
} // namespace

bool CExtGridCellDateTime::OnPopupDatePickerSelect(const CExtDatePickerWnd::SELECTION_NOTIFICATION* pNotification)
{
    if (pNotification == nullptr)
        return false;
    if (GridTakesDatePick(pNotification))
        return true;
    // Intermediate selections count as handled but change nothing; the value waits for the final
    // pick.
    if (!pNotification->IsFinalSelection())
        return true;
    const COleDateTime& dtPicked = pNotification->m_dtBegin;
    // With both dates valid, the pick replaces the day and keeps the time: 14:30 on the 5th with
    // the 20th picked becomes 14:30 on the 20th. Otherwise there is no time to keep or no day to
    // take, and the picked date is stored as it is, status included.
    if (dtPicked.GetStatus() != COleDateTime::valid || m_dt.GetStatus() != COleDateTime::valid)
        ValueSet(dtPicked);
    else
        ValueSetParts(dtPicked.GetYear(), dtPicked.GetMonth(), dtPicked.GetDay(), m_dt.GetHour(), m_dt.GetMinute(),
                      m_dt.GetSecond());
    // The pick counts as handled even if OnValueChanging refused it.
    return true;
}

// Read each time the popup is opened, so a changed answer from an override shows at the next
// opening.
DWORD CExtGridCellDateTime::DatePickerStyleGet() const { return 0x1E1F; }

namespace
{
// The picker's callbacks reach the cell only while it is the tracked one.
bool DateTimePickerSelect(LPVOID pNotification, LPVOID pCookie)
{
    auto* pCell = static_cast<CExtGridCellDateTime*>(pCookie);
    // The cookie is compared as an address before it is used as an object, so a cell that is no
    // longer tracked is not touched.
    if (pCell == nullptr || CExtGridCell::g_pTrackedCell != pCell)
        return false;
    return pCell->OnPopupDatePickerSelect(
        static_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(pNotification));
}

bool DateTimePickerInit(CExtDatePickerWnd& wndDatePicker, LPVOID pCookie)
{
    auto* pCell = static_cast<CExtGridCellDateTime*>(pCookie);
    return pCell != nullptr && CExtGridCell::g_pTrackedCell == pCell && pCell->OnPopupDatePickerInit(wndDatePicker);
}
} // namespace

bool CExtGridCellDateTime::TrackPopupListBox(CExtGridCellPopupTrack& track)
{
    // Kind 1 is the request of the drop-down button; other kinds get the base list.
    if (track.m_nKind != 1)
        return CExtGridCellEx::TrackPopupListBox(track);
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const HWND hWndGrid = wnd.GetSafeHwnd();
    // From here on, giving up also returns true: the request belongs to this cell and must not be
    // taken as unhandled.
    if (hWndGrid == nullptr)
        return true;
    CellClickFocusAndSelect(wnd, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType);
    ::InvalidateRect(hWndGrid, &track.m_rcCell, TRUE);
    ::UpdateWindow(hWndGrid);
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hWndGrid, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMenu);
    if (pPopup == nullptr)
    {
        // The lookup can return a menu of another class. It is owned here, so it is deleted;
        // deleting null does nothing.
        delete pMenu;
        return true;
    }
    pPopup->SetDatePickerParams(0, 1, 1, 0x52000000, DatePickerStyleGet());
    pPopup->m_pCbDatePickerSelection = &DateTimePickerSelect;
    // The cookie must be a CExtGridCellDateTime pointer, since the callbacks cast it straight back
    // from LPVOID to that type.
    pPopup->m_pDatePickerSelectionCookie = this;
    pPopup->m_pCbInitDatePickerContent = &DateTimePickerInit;
    pPopup->m_pInitDatePickerCookie = this;
    // Until the popup is shown it belongs to this method, so a failed creation has to delete it.
    if (!pPopup->CreatePopupMenu(hWndGrid))
    {
        delete pPopup;
        return true;
    }
    // MapWindowPoints with a count of 2 treats the rectangle as its two corner points and turns
    // the cell's client coordinates into screen coordinates.
    RECT rcScreen = track.m_rcCell;
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    // The popup opens at the cell's right edge, moved right by its shadow.
    const int x = rcScreen.right + pPopup->GetShadowSize(), y = rcScreen.bottom;
    // Must be set before tracking starts, because both picker callbacks refuse to act while
    // another cell, or none, is tracked.
    g_pTrackedCell = this;
    // Created before the popup runs, so that it covers the whole tracking, and then handed to
    // PopupTrackEnd with the result.
    const CExtGridCellValueHooks::PopupCellWatch watch(this);
    const bool bStarted = pPopup->TrackPopupMenu(0x83, x, y, &rcScreen) != FALSE;
    if (!bStarted)
        delete pPopup; // a popup that never showed is not deleted by its window
    return CExtGridCellValueHooks::PopupTrackEnd(*this, wnd, hWndGrid, track, bStarted, watch);
}

// The default accepts every change. An override that returns false blocks ValueSet and
// ValueSetParts before anything is stored.
bool CExtGridCellDateTime::OnValueChanging(const COleDateTime&, const COleDateTime&) { return true; }

// Both setters ignore the result. An override that does not call this version leaves out the
// extended style change.
bool CExtGridCellDateTime::OnValueChanged(const COleDateTime&, const COleDateTime&)
{
    ModifyStyleEx(0, 0x80);
    return true;
}

void CExtGridCellDateTime::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The number is written whatever the status, so the layout has the same size for null and
        // invalid dates.
        ar << (DWORD)m_dt.GetStatus() << (double)m_dt.m_dt << (LONG)m_nMode << (LONG)m_nClock;
        return;
    }
    const int nStatus = GridCellStoredStatusRead(ar);
    double lfDate = 0.0;
    LONG nMode = 0, nClock = 0;
    // Read into locals first, so a rejected date throws before the date, the mode or the clock of
    // this cell is changed.
    ar >> lfDate >> nMode >> nClock;
    // A valid date is a number of days within years 100 to 9999; a damaged form that calls
    // NaN or 1e300 valid would be shown, compared and stepped as a date.
    if (nStatus == COleDateTime::valid && COleDateTime(lfDate).GetStatus() != COleDateTime::valid)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The status is set after the number and comes from the archive, so a stored null or invalid
    // date comes back as such.
    m_dt.m_dt = lfDate;
    m_dt.SetStatus((COleDateTime::DateTimeStatus)nStatus);
    m_nMode = nMode;
    m_nClock = nClock;
}

// Clears the value only; the mode and the clock stay as configured.
void CExtGridCellDateTime::Empty()
{
    m_dt = DateTimeNowNull();
    CExtGridCellEx::Empty();
}

void CExtGridCellDateTime::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    if (const CExtGridCellDateTime* p = DYNAMIC_DOWNCAST(CExtGridCellDateTime, const_cast<CExtGridCell*>(&other)))
    {
        m_dt = p->m_dt;
        m_nMode = p->m_nMode;
        m_nClock = p->m_nClock;
        return;
    }
    // Another cell type has no date to offer, so this cell returns to a new cell's state: no
    // value, date and time, clock as the locale says.
    m_dt = DateTimeNowNull();
    m_nMode = 0;
    m_nClock = 2;
}

// A valid date ranks above one that is null or invalid, and two valid dates compare by their
// numbers. Equal numbers, two dates without a valid status and other cell types are left to the
// base comparison.
int CExtGridCellDateTime::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellDateTime* p = DYNAMIC_DOWNCAST(CExtGridCellDateTime, const_cast<CExtGridCell*>(&other)))
    {
        const bool bThis = m_dt.GetStatus() == COleDateTime::valid;
        const bool bOther = p->m_dt.GetStatus() == COleDateTime::valid;
        if (bThis != bOther)
            return bThis ? 1 : -1;
        if (bThis && m_dt.m_dt < p->m_dt.m_dt)
            return -1;
        if (bThis && m_dt.m_dt > p->m_dt.m_dt)
            return 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// Builds the text in three steps: fit the locale's formats to the clock and the visible fields,
// let the resource manager format the two halves, then join them by mode.
void CExtGridCellDateTime::TextGet(CString& strText) const
{
    strText.Empty();
    if (CExtGridCellValueHooks::ShowsNoValue(*this) || m_dt.GetStatus() != COleDateTime::valid)
        return;
    CString strTimeFormat = DateTimeLocaleText(LOCALE_STIMEFORMAT, 64);
    CString strDateFormat = DateTimeLocaleText(LOCALE_SSHORTDATE, 64);
    const CString strTimeSep = DateTimeLocaleText(LOCALE_STIME, 10);
    const CString strDateSep = DateTimeLocaleText(LOCALE_SDATE, 10);
    // Clock 2 follows the locale, where "0" means 12-hour. If the locale gives no answer the text
    // is empty, which differs from "0" and so selects the 24-hour clock.
    const bool b24 = m_nClock == 1 || (m_nClock == 2 && DateTimeLocaleText(LOCALE_ITIME, 64) != "0");
    // The format's hour letters are switched to the chosen clock, so "h:mm:ss tt" becomes "H:mm:ss
    // tt" for 24 hours.
    strTimeFormat.Replace(b24 ? 'h' : 'H', b24 ? 'H' : 'h');
    const bool bDate = m_nMode == 0 || m_nMode == 2, bTime = m_nMode == 0 || m_nMode == 1;
    if (bDate)
    {
        static const CHAR s_arrDateLetters[3] = {'y', 'M', 'd'};
        for (INT i = 0; i < 3; ++i)
            if (!IsFieldVisible(i))
                RemoveFormatField(strDateFormat, s_arrDateLetters[i], strDateSep);
    }
    if (bTime)
    {
        if (!IsFieldVisible(3))
        {
            // Both letters are tried because the clock choice decides which one the format now
            // holds; the other call finds nothing.
            RemoveFormatField(strTimeFormat, 'h', strTimeSep);
            RemoveFormatField(strTimeFormat, 'H', strTimeSep);
        }
        if (!IsFieldVisible(4))
            RemoveFormatField(strTimeFormat, 'm', strTimeSep);
        if (!IsFieldVisible(5))
            RemoveFormatField(strTimeFormat, 's', strTimeSep);
        // The AM/PM designator goes with the 24-hour clock even if field 6 is visible. It is set
        // off by a space and not by the time separator: "H:mm:ss tt" becomes "H:mm:ss".
        if (!IsFieldVisible(6) || b24)
            RemoveFormatField(strTimeFormat, 't', " ");
    }
    SYSTEMTIME st;
    ::memset(&st, 0, sizeof st);
    m_dt.GetAsSystemTime(st);
    CString strTime, strDate;
    if (bTime)
    {
        char sz[64] = {};
        // A result of 0 means that the format call failed, and the date class then writes the time
        // in the cell's locale.
        if (g_ResourceManager->FormatTime(0, &st, strTimeFormat, sz, 64) != 0)
            strTime = sz;
        else
            strTime = m_dt.Format(VAR_TIMEVALUEONLY, DateLocaleGet());
    }
    if (bDate)
    {
        char sz[64] = {};
        if (g_ResourceManager->FormatDate(0, &st, strDateFormat, sz, 64) != 0)
            strDate = sz;
        else
            strDate = DateTimeFormatByHand(strDateFormat, st);
    }
    // A half that the mode leaves out was not formatted. With both, two spaces separate the date
    // from the time.
    if (m_nMode == 2)
        strText = strDate;
    else if (m_nMode == 1)
        strText = strTime;
    else
        strText = strDate + "  " + strTime;
}

// Text that does not parse leaves the value as it was, and a refusal by OnValueChanging is not
// reported. Null is read as "".
void CExtGridCellDateTime::TextSet(LPCSTR lpszText, bool)
{
    COleDateTime dt;
    if (dt.ParseDateTime(lpszText != nullptr ? lpszText : "", 0, DateLocaleGet()))
        ValueSet(dt);
}

// The target must already be an initialized variant, since VariantClear releases what it holds. A
// null date leaves it VT_EMPTY, an invalid one gives VT_ERROR.
void CExtGridCellDateTime::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    switch (m_dt.GetStatus())
    {
    case COleDateTime::valid:
        pVariant->vt = VT_DATE;
        pVariant->date = m_dt.m_dt;
        break;
    case COleDateTime::invalid:
        pVariant->vt = VT_ERROR;
        pVariant->scode = 0;
        break;
    default:
        break;
    }
}

bool CExtGridCellDateTime::StepEnabled(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                       bool bUp)
{
    bool bResult = false;
    // The hook comes first, and when it answers, its result is final. The true before bUp marks a
    // question, where StepBy passes false to carry out the step.
    if (CExtGridCellValueHooks::StepHook(*this, wnd, nColNo, nRowNo, nColType, nRowType, true, bUp, bResult))
        return bResult;
    if (CExtGridCellValueHooks::ShowsNoValue(*this))
        return false;
    return m_dt.GetStatus() == COleDateTime::valid;
}

// The sign of lfDays tells the hook the direction. Without a valid date nothing is stepped.
bool CExtGridCellDateTime::StepBy(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  double lfDays)
{
    bool bResult = false;
    if (CExtGridCellValueHooks::StepHook(*this, wnd, nColNo, nRowNo, nColType, nRowType, false, lfDays > 0, bResult))
        return bResult;
    if (m_dt.GetStatus() != COleDateTime::valid)
        return false;
    COleDateTime dtNew;
    // The step goes through DateStep and not plain addition, so the time of day survives on dates
    // before 1899-12-30.
    dtNew.m_dt = DateStep(m_dt.m_dt, lfDays);
    dtNew.SetStatus(COleDateTime::valid);
    // Going through ValueSet lets OnValueChanging refuse the step, which then returns false.
    return ValueSet(dtNew);
}

bool CExtGridCellDateTime::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    return StepEnabled(wnd, nColNo, nRowNo, nColType, nRowType, true);
}

bool CExtGridCellDateTime::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    return StepEnabled(wnd, nColNo, nRowNo, nColType, nRowType, false);
}

bool CExtGridCellDateTime::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    return StepBy(wnd, nColNo, nRowNo, nColType, nRowType, 1.0);
}

bool CExtGridCellDateTime::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    return StepBy(wnd, nColNo, nRowNo, nColType, nRowType, -1.0);
}

HWND CExtGridCellDateTime::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                  const RECT& rcEditor)
{
    // The first callback hands over the mode and the value to start from; the second sets the
    // clock and hides fields. Hiding the seconds, field 5, hides editor item 6, and by default
    // items 8 and 9 are hidden.
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceDateTime>(
        *this, 0x80000000,
        [&](CExtGridInplaceDateTime& editor) {
            editor.m_nStartMode = m_nMode;
            editor.m_dtStart = m_dt;
        },
        [&](CExtGridInplaceDateTime& editor) {
            editor.SetTimeFormat(m_nClock);
            // The editor's field types are the field indexes plus one.
            for (INT i = 0; i <= 8; ++i)
                if (!IsFieldVisible(i))
                    editor.ShowItem(i + 1, false);
        },
        pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
        rcEditor);
}

bool CExtGridCellDateTime::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                               LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                               LONG nRowNo, INT nColType, INT nRowType,
                                                               const RECT& rcCellExtra, const RECT& rcCell,
                                                               const RECT& rcEditor)
{
    // Captures the window handle and not the editor object, and looks the editor up when it is
    // called. If the editor is gone by then, the lookup gives null and nothing happens.
    const auto fnEnd = [hWndEditor]() {
        if (auto* pEditor = dynamic_cast<CExtGridInplaceDateTime*>(CWnd::FromHandlePermanent(hWndEditor)))
            pEditor->FinishEditing(true, VK_F4);
    };
    // A key press taken by this hook stops here; other messages go on to the base class.
    if (CExtGridCellValueHooks::F4OpensButton(*this, pMsg, true, false, fnEnd, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                              nColType, nRowType, rcCellExtra, rcCell))
        return true;
    return CExtGridCellEx::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                               nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                               rcCell, rcEditor);
}

void CExtGridCellDateTime::OnInplaceControlDateTimeChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType,
                                                           const COleDateTime& dt, bool bApply)
{
    // Without bApply the editor only reports its current date and the cell keeps its value.
    if (bApply)
        ValueSet(dt);
    // Told in both cases, and after the value was set. It receives the editor's date, which can
    // differ from the cell's if OnValueChanging refused it.
    CExtGridCellValueHooks::DateTimeChanged(*this, hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, dt, bApply);
}
