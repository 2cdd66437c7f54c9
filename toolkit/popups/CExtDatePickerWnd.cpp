#include "CExtDatePickerWnd.h"

#include <framework/thread.h>

#include "CExtPopupControlMenuWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdManager.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CExtDatePickerWnd, CWnd)

UINT CExtDatePickerWnd::g_nMsgSelectionNotification = 0;
CExtDatePickerHeaderPopupWnd* CExtDatePickerHeaderPopupWnd::g_pTrackedList = nullptr;

static CExtRegisteredMessage s_msgDatePickerWnd0 FW_REGISTRATION_ATTR(CExtDatePickerWnd::g_nMsgSelectionNotification, "CExtDatePickerWnd::g_nMsgSelectionNotification");

namespace {

const char s_szDatePickerClass[] = "ZidiZAZ-DatePickerWnd";
// Dates closer than half a second count as one.
const double s_dDatePickerSameDate = 5.787037037037037e-6;
// The first and last day the picker shows: 1 January 100 and 31 December 9999.
const int s_nDatePickerFirstMonth = 100 * 12;
const int s_nDatePickerLastMonth = 9999 * 12 + 11;

CExtPaintManager* DatePickerPM()
{
    return g_PaintManagerHolder.GetCurrentPaintManager();
}

int DatePickerScale(int n, int nAxis)
{
    CExtPaintManager* pPM = DatePickerPM();
    return pPM != nullptr ? pPM->ScaleForDpi(n, nAxis) : n;
}

// A copy of a font, bold when asked (the caller deletes it).
HFONT DatePickerFontCopy(HFONT hFont, bool bBold)
{
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (bBold)
        lf.lfWeight = FW_BOLD;
    return ::CreateFontIndirectA(&lf);
}

SIZE DatePickerTextSize(CDC& dc, HFONT hFont, LPCSTR strText)
{
    const CRect rc = MeasureText(dc, hFont, strText, DT_SINGLELINE | DT_LEFT);
    return SIZE{rc.Width(), rc.Height()};
}

// The day number of a date (whole days, also before 1899) and back.
long DatePickerSerial(const COleDateTime& dt)
{
    return static_cast<long>(dt.m_dt < 0 ? -static_cast<long>(-dt.m_dt) : static_cast<long>(dt.m_dt));
}

void DatePickerDrawText(CDC& dc, HFONT hFont, COLORREF clr, LPCSTR strText, RECT rc, UINT nFormat)
{
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    ExtRichDrawText(0, 0, hDC, strText, -1, &rc, nFormat);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
}

bool DatePickerIsButtonLook(int nState)
{
    return nState >= CExtDatePickerWnd::TRACK_NONE_PRESSED && nState <= CExtDatePickerWnd::TRACK_TODAY_HOT;
}

} // namespace

// ---- month blocks ---------------------------------------------------------------------------------

CExtDatePickerWnd::MONTH_INFO::MONTH_INFO(CExtDatePickerWnd* pPicker, int nRow, int nColumn, int nMonth,
                                          int nYear, const RECT& rcBlock)
    : m_nMonth(nMonth), m_nYear(nYear), m_pPicker(pPicker), m_nRow(nRow), m_nColumn(nColumn), m_rcBlock(rcBlock)
{
    for (DATE_INFO& day : m_arrDays) {
        day.m_pPicker = pPicker;
        day.m_pMonth = this;
    }
    BuildDays();
    RecalcLayout();
}

void CExtDatePickerWnd::MONTH_INFO::BuildDays()
{
    // The weekday the rows start with, Sunday = 1 .. Saturday = 7.
    const int v = m_pPicker->GetFirstDayOfWeek();
    const int u = v == 6 ? 1 : v + 2;
    // Day numbers are counted on the plain day scale, so the rows before 1 January 100 (and
    // after 31 December 9999) keep the right weekdays; cells outside the range stay empty.
    const COleDateTime dtFirst = MakeDate(m_nYear, m_nMonth, 1);
    if (dtFirst.GetStatus() != COleDateTime::valid)
        return;
    const long nFirst = DatePickerSerial(dtFirst);
    // Day 0 (30 December 1899) was a Saturday (7).
    const int nDow = static_cast<int>(((nFirst % 7) + 7 + 6) % 7) + 1;
    int nBack = (nDow - u + 7) % 7;
    if (nBack == 0)
        nBack = 7;
    const long nStart = nFirst - nBack;
    const int nBlocks = static_cast<int>(m_pPicker->m_arrMonths.size());
    const int nLastIndex = m_pPicker->m_sizeActual.cx * m_pPicker->m_sizeActual.cy - 1;
    const bool bFirstBlock = m_nRow == 0 && m_nColumn == 0;
    const bool bLastBlock = m_nRow * m_pPicker->m_sizeActual.cx + m_nColumn == nLastIndex;
    (void)nBlocks;
    const bool bAdjacentEverywhere = (m_pPicker->m_dwDatePickerStyle & 0x0400) == 0;
    for (int i = 0; i < 42; ++i) {
        DATE_INFO& day = m_arrDays[i];
        day.m_dt.m_dt = 0;
        day.m_dt.SetStatus(COleDateTime::null);
        const long n = nStart + i;
        COleDateTime dt(static_cast<DATE>(n));
        if (dt.GetStatus() != COleDateTime::valid) {
            day.m_dt.SetStatus(COleDateTime::null);
            continue;
        }
        const bool bOwn = dt.GetMonth() == m_nMonth && dt.GetYear() == m_nYear;
        const bool bBefore = n < nFirst;
        if (bOwn || bAdjacentEverywhere || (bBefore && bFirstBlock) || (!bBefore && bLastBlock))
            day.m_dt = dt;
    }
}

void CExtDatePickerWnd::MONTH_INFO::RecalcLayout()
{
    const CExtDatePickerWnd& p = *m_pPicker;
    const int ch = p.m_nCaptionHeight;
    const SIZE sizeArrow = p.m_sizeScrollButton;
    const int nInset = p.m_nMonthSideInset;
    const int dh = p.m_nDayNamesHeight;
    const SIZE sizeCell = p.m_sizeDayCell;
    const RECT& B = m_rcBlock;
    ::SetRect(&m_rcHeader, B.left, B.top, B.right, B.top + ch);
    m_rcHeaderInner = m_rcHeader;
    ::InflateRect(&m_rcHeaderInner, -1, -1);
    const RECT& H = m_rcHeaderInner;
    ::SetRect(&m_rcScrollPrev, H.left, H.top, H.left + sizeArrow.cx, H.top + sizeArrow.cy);
    ::SetRect(&m_rcScrollNext, H.right - sizeArrow.cx + 4, H.top, H.right, H.top + sizeArrow.cy);
    ::SetRect(&m_rcCaptionText, H.left + sizeArrow.cx, H.top, H.right - sizeArrow.cx + 4, H.bottom);
    ::SetRect(&m_rcDaysGrid, B.left + nInset, m_rcHeader.bottom, B.right - nInset - 2, B.bottom);
    m_rcDayNames = m_rcDaysGrid;
    m_rcDayNames.bottom = m_rcDayNames.top + dh;
    m_rcDaysGrid.top = m_rcDayNames.bottom;
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 7; ++j)
            ::SetRect(&m_arrDays[k * 7 + j].m_rcCell, m_rcDaysGrid.left + j * sizeCell.cx,
                      m_rcDaysGrid.top + k * sizeCell.cy, m_rcDaysGrid.left + (j + 1) * sizeCell.cx,
                      m_rcDaysGrid.top + (k + 1) * sizeCell.cy);
}

int CExtDatePickerWnd::MONTH_INFO::HitTest(POINT pt, COleDateTime* pDate) const
{
    const int nLastColumn = m_pPicker->m_sizeActual.cx - 1;
    const COleDateTime dtFirst = MakeDate(m_nYear, m_nMonth, 1);
    if (m_nRow == 0 && m_nColumn == 0 && !::IsRectEmpty(&m_rcScrollPrev) && ::PtInRect(&m_rcScrollPrev, pt))
        return HT_SCROLL_PREV;
    if (m_nRow == 0 && m_nColumn == nLastColumn && !::IsRectEmpty(&m_rcScrollNext) && ::PtInRect(&m_rcScrollNext, pt))
        return HT_SCROLL_NEXT;
    if (!::IsRectEmpty(&m_rcCaptionText) && ::PtInRect(&m_rcCaptionText, pt)) {
        if (pDate != nullptr)
            *pDate = dtFirst;
        return HT_CAPTION;
    }
    if (!::IsRectEmpty(&m_rcDayNames) && ::PtInRect(&m_rcDayNames, pt)) {
        if (pDate != nullptr)
            *pDate = dtFirst;
        return HT_DAY_NAMES;
    }
    RECT rcGrid = m_rcDaysGrid;
    rcGrid.bottom = m_arrDays[41].m_rcCell.bottom;
    if (!::IsRectEmpty(&rcGrid) && ::PtInRect(&rcGrid, pt)) {
        if (pDate != nullptr) {
            *pDate = dtFirst;
            for (const DATE_INFO& day : m_arrDays)
                if (::PtInRect(&day.m_rcCell, pt)) {
                    *pDate = day.m_dt;
                    break;
                }
        }
        return HT_DAYS;
    }
    return HT_NOTHING;
}

const CExtDatePickerWnd::MONTH_INFO::DATE_INFO* CExtDatePickerWnd::MONTH_INFO::FindCell(const COleDateTime& dt) const
{
    for (const DATE_INFO& day : m_arrDays)
        if (IsSameDay(day.m_dt, dt))
            return &day;
    return nullptr;
}

void CExtDatePickerWnd::MONTH_INFO::Paint(CDC& dc) const
{
    m_pPicker->PaintMonthHeader(dc, *this);
    m_pPicker->PaintDayNames(dc, *this);
    for (const DATE_INFO& day : m_arrDays)
        day.Paint(dc);
}

void CExtDatePickerWnd::MONTH_INFO::DATE_INFO::Paint(CDC& dc) const
{
    if (m_dt.GetStatus() != COleDateTime::valid)
        return;
    const DWORD dwStyle = m_pPicker->m_dwDatePickerStyle;
    const COleDateTime dtToday = m_pPicker->GetTodayDate();
    const bool bOther = m_dt.GetMonth() != m_pMonth->m_nMonth || m_dt.GetYear() != m_pMonth->m_nYear;
    const bool bToday = m_dt.GetYear() == dtToday.GetYear() && m_dt.GetMonth() == dtToday.GetMonth()
                        && m_dt.GetDay() == dtToday.GetDay();
    m_pPicker->PaintDay(dc, m_rcCell, m_dt, (dwStyle & 0x0200) != 0, (dwStyle & 0x0800) != 0, bOther, bToday,
                        m_pPicker->IsDateSelected(m_dt));
}

// ---- the picker: construction -----------------------------------------------------------------------

CExtDatePickerWnd::CExtDatePickerWnd()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
{
    RegisterDatePickerClass();
    m_dtSelBegin.SetStatus(COleDateTime::null);
    m_dtSelEnd.SetStatus(COleDateTime::null);
    m_dtDisplayedBegin.SetStatus(COleDateTime::null);
    m_dtDisplayedEnd.SetStatus(COleDateTime::null);
    const COleDateTime dtToday = GetTodayDate();
    m_dtCurrentDate = MakeDate(dtToday.GetYear(), dtToday.GetMonth(), dtToday.GetDay());
}

CExtDatePickerWnd::~CExtDatePickerWnd()
{
    StopClientAnimation(this, false);
    DeleteMonths();
}

bool CExtDatePickerWnd::RegisterDatePickerClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInst, s_szDatePickerClass, &wc))
        return true;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = s_szDatePickerClass;
    return ::RegisterClassA(&wc) != 0;
}

bool CExtDatePickerWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, int nColumns, int nRows,
                               int nMaxColumns, int nMaxRows, DWORD dwWindowStyle, DWORD dwDatePickerStyle,
                               CCreateContext* pContext)
{
    (void)pContext;
    if (!RegisterDatePickerClass())
        return false;
    m_nInternalFlags |= 0x01;
    m_dwDatePickerStyle = dwDatePickerStyle;
    if (!CWnd::CreateEx(0, s_szDatePickerClass, "", dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID)) {
        m_nInternalFlags &= static_cast<BYTE>(~0x01);
        return false;
    }
    SetDimensions(nColumns, nRows, nMaxColumns, nMaxRows, false);
    RecalcMetrics();
    if (!OnDatePickerCreated())
        return false;
    ApplyExternalSelection();
    return true;
}

void CExtDatePickerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if ((m_nInternalFlags & 0x01) != 0)
        return;
    // An existing window taken over: it gets its metrics, layout and months here.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
    RecalcMetrics();
    if (!OnDatePickerCreated())
        AfxThrowMemoryException();
    ApplyExternalSelection();
}

void CExtDatePickerWnd::ApplyExternalSelection()
{
    if (m_pExternalSelectionInfo == nullptr)
        return;
    SetSelection(m_pExternalSelectionInfo->m_dtBegin, m_pExternalSelectionInfo->m_dtEnd, false, false);
    const COleDateTime& dt = m_pExternalSelectionInfo->m_dtBegin.GetStatus() == COleDateTime::valid
                                 ? m_pExternalSelectionInfo->m_dtBegin
                                 : m_pExternalSelectionInfo->m_dtEnd;
    SetCurrentDate(dt, true);
}

bool CExtDatePickerWnd::OnDatePickerCreated()
{
    UpdateDatePicker(true, true, false);
    RegisterClient(this);
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rcClient = {0, 0, 0, 0};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    SetAnimationRect(rcClient);
    return true;
}

void CExtDatePickerWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if ((m_nAutoDelete & 0x01) != 0)
        delete this;
}

void CExtDatePickerWnd::DeleteMonths()
{
    for (MONTH_INFO* p : m_arrMonths)
        delete p;
    m_arrMonths.clear();
}

// ---- model ------------------------------------------------------------------------------------------

COleDateTime CExtDatePickerWnd::MakeDate(int nYear, int nMonth, int nDay)
{
    COleDateTime dt;
    if (dt.SetDate(nYear, nMonth, nDay) != 0) {
        dt.m_dt = 0;
        dt.SetStatus(COleDateTime::null);
    }
    return dt;
}

bool CExtDatePickerWnd::IsSameDay(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    if (a.GetStatus() != COleDateTime::valid)
        return true;
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

DWORD CExtDatePickerWnd::ModifyDatePickerStyle(DWORD dwRemove, DWORD dwAdd, bool bRedraw)
{
    const DWORD dwOld = m_dwDatePickerStyle;
    m_dwDatePickerStyle = dwAdd | (dwOld & ~dwRemove);
    if (m_hWnd == nullptr)
        return dwOld;
    const bool bFitOff = (dwRemove & 0x4000) != 0;
    if (bFitOff)
        m_sizeActual = m_sizeConfigured;
    if ((dwRemove & 0x2000) != 0)
        m_dtSelEnd = m_dtSelBegin;
    const bool bMetrics = ((dwRemove | dwAdd) & 0x05E1) != 0 || bFitOff;
    if (bMetrics)
        RecalcMetrics();
    UpdateDatePicker(true, bMetrics, bRedraw);
    return dwOld;
}

void CExtDatePickerWnd::UpdateDatePicker(bool bLayout, bool bRebuild, bool bRedraw)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (bLayout && (m_nInternalFlags & 0x04) == 0) {
        m_nInternalFlags |= 0x04;
        RecalcLayout();
        m_nInternalFlags &= static_cast<BYTE>(~0x04);
    }
    if (bRebuild)
        RebuildMonths();
    if (bRedraw && ::IsWindowVisible(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

bool CExtDatePickerWnd::IsDateSelected(const COleDateTime& dt) const
{
    if (m_dtSelBegin.GetStatus() != COleDateTime::valid || m_dtSelEnd.GetStatus() != COleDateTime::valid
        || dt.GetStatus() != COleDateTime::valid)
        return false;
    const double a = std::min(m_dtSelBegin.m_dt, m_dtSelEnd.m_dt);
    const double b = std::max(m_dtSelBegin.m_dt, m_dtSelEnd.m_dt);
    const double d = MakeDate(dt.GetYear(), dt.GetMonth(), dt.GetDay()).m_dt;
    return d >= a - s_dDatePickerSameDate && d <= b + s_dDatePickerSameDate;
}

bool CExtDatePickerWnd::EnsureVisible(const COleDateTime& dt, bool bRedraw)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return false;
    const COleDateTime dtDay = MakeDate(dt.GetYear(), dt.GetMonth(), dt.GetDay());
    if (m_dtDisplayedBegin.GetStatus() != COleDateTime::valid || m_dtDisplayedEnd.GetStatus() != COleDateTime::valid
        || dtDay.m_dt < m_dtDisplayedBegin.m_dt - s_dDatePickerSameDate
        || dtDay.m_dt > m_dtDisplayedEnd.m_dt + s_dDatePickerSameDate)
        SetCurrentDate(dtDay, bRedraw);
    return true;
}

void CExtDatePickerWnd::SetSelection(const COleDateTime& dtBegin, const COleDateTime& dtEnd, bool bNormalize,
                                     bool bRedraw)
{
    if (IsSameDay(dtBegin, m_dtSelBegin) && IsSameDay(dtEnd, m_dtSelEnd))
        return;
    if (dtBegin.GetStatus() != COleDateTime::valid || dtEnd.GetStatus() != COleDateTime::valid) {
        m_dtSelBegin.m_dt = m_dtSelEnd.m_dt = 0;
        m_dtSelBegin.SetStatus(COleDateTime::null);
        m_dtSelEnd.SetStatus(COleDateTime::null);
    } else {
        m_dtSelBegin = MakeDate(dtBegin.GetYear(), dtBegin.GetMonth(), dtBegin.GetDay());
        m_dtSelEnd = MakeDate(dtEnd.GetYear(), dtEnd.GetMonth(), dtEnd.GetDay());
        if (bNormalize && m_dtSelBegin.m_dt > m_dtSelEnd.m_dt)
            std::swap(m_dtSelBegin, m_dtSelEnd);
    }
    if (m_hWnd == nullptr)
        return;
    UpdateDatePicker(true, false, bRedraw);
    SendSelectionNotification(0x02);
}

void CExtDatePickerWnd::GetSelection(COleDateTime& dtBegin, COleDateTime& dtEnd) const
{
    dtBegin = m_dtSelBegin;
    dtEnd = m_dtSelEnd;
}

void CExtDatePickerWnd::GetDisplayedRange(COleDateTime& dtFirst, COleDateTime& dtLast) const
{
    dtFirst = m_dtDisplayedBegin;
    dtLast = m_dtDisplayedEnd;
}

void CExtDatePickerWnd::ClearSelection(bool bRedraw)
{
    COleDateTime dtNull;
    dtNull.SetStatus(COleDateTime::null);
    SetSelection(dtNull, dtNull, false, bRedraw);
}

void CExtDatePickerWnd::SetCurrentDate(const COleDateTime& dt, bool bRedraw)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return;
    m_dtCurrentDate = MakeDate(dt.GetYear(), dt.GetMonth(), dt.GetDay());
    UpdateDatePicker(true, true, bRedraw);
}

void CExtDatePickerWnd::SetCurrentDateYMD(int nYear, int nMonth, int nDay, bool bRedraw)
{
    SetCurrentDate(MakeDate(nYear, nMonth, nDay), bRedraw);
}

void CExtDatePickerWnd::SetDimensions(int nColumns, int nRows, int nMaxColumns, int nMaxRows, bool bRedraw)
{
    if (nColumns != 0 || nRows != 0) {
        m_sizeConfigured.cx = std::max(1, nColumns);
        m_sizeConfigured.cy = std::max(1, nRows);
        if ((m_dwDatePickerStyle & 0x4000) == 0)
            m_sizeActual = m_sizeConfigured;
    }
    if (nMaxColumns != 0 || nMaxRows != 0) {
        m_sizeMaximum.cx = std::max({1, nMaxColumns, static_cast<int>(m_sizeConfigured.cx)});
        m_sizeMaximum.cy = std::max({1, nMaxRows, static_cast<int>(m_sizeConfigured.cy)});
    }
    if (m_hWnd != nullptr)
        UpdateDatePicker(true, true, bRedraw);
}

void CExtDatePickerWnd::GetDimensions(SIZE* pConfigured, SIZE* pMaximum, SIZE* pActual) const
{
    if (pConfigured != nullptr)
        *pConfigured = m_sizeConfigured;
    if (pMaximum != nullptr)
        *pMaximum = m_sizeMaximum;
    if (pActual != nullptr)
        *pActual = m_sizeActual;
}

namespace {

// A locale string of any length: the size is asked first, then the text is read whole.
std::string LocaleText(LCTYPE lcType)
{
    const int nSize = g_ResourceManager->QueryLocaleInfo(lcType, nullptr, 0);
    if (nSize <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(nSize) + 1, '\0');
    if (g_ResourceManager->QueryLocaleInfo(lcType, buffer.data(), nSize) <= 0)
        return std::string();
    return std::string(buffer.data());
}

} // namespace

CString CExtDatePickerWnd::GetMonthName(int nMonth) const
{
    if (nMonth < 1 || nMonth > 12)
        return CString();
    return CString(LocaleText(LOCALE_SMONTHNAME1 + nMonth - 1).c_str());
}

int CExtDatePickerWnd::GetFirstDayOfWeek() const
{
    char sz[16] = {};
    g_ResourceManager->QueryLocaleInfo(LOCALE_IFIRSTDAYOFWEEK, sz, sizeof(sz));
    const int n = std::atoi(sz);
    return n >= 0 && n <= 6 ? n : 0;
}

CString CExtDatePickerWnd::GetDayName(int nDay) const
{
    if (nDay < 1 || nDay > 7)
        return CString();
    std::string strName = LocaleText(LOCALE_SABBREVDAYNAME1 + nDay - 1);
    char* sz = &strName[0];
    // Two characters of the ANSI code page: a double-byte character counts as one and is
    // never cut in half.
    int nBytes = 0;
    for (int nChars = 0; nChars < 2 && sz[nBytes] != '\0'; ++nChars) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(sz[nBytes])) && sz[nBytes + 1] != '\0')
            nBytes += 2;
        else
            ++nBytes;
    }
    sz[nBytes] = '\0';
    return CString(sz);
}

COleDateTime CExtDatePickerWnd::GetTodayDate() const
{
    return COleDateTime::GetCurrentTime();
}

HWND CExtDatePickerWnd::GetNotificationReceiver() const
{
    if (m_hWndNotificationReceiver != nullptr && ::IsWindow(m_hWndNotificationReceiver))
        return m_hWndNotificationReceiver;
    return m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
}

bool CExtDatePickerWnd::SendSelectionNotification(BYTE nFlags)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    SELECTION_NOTIFICATION sn = {};
    sn.m_dtBegin = m_dtSelBegin;
    sn.m_dtEnd = m_dtSelEnd;
    sn.m_hWndDatePicker = hWnd;
    sn.m_lParamCookie = m_lParamCookie;
    sn.m_nFlags = nFlags;
    sn.m_pExternalSelectionInfo = m_pExternalSelectionInfo;
    if ((nFlags & 0x01) != 0 && m_pExternalSelectionInfo != nullptr) {
        m_pExternalSelectionInfo->m_dtBegin = m_dtSelBegin;
        m_pExternalSelectionInfo->m_dtEnd = m_dtSelEnd;
    }
    HWND hReceiver = GetNotificationReceiver();
    HWND hParent = ::GetParent(hWnd);
    if (hReceiver != nullptr)
        ::SendMessageA(hReceiver, g_nMsgSelectionNotification, reinterpret_cast<WPARAM>(&sn), m_lParamCookie);
    if ((nFlags & 0x03) == 0x03 && hParent != nullptr && ::IsWindow(hParent))
        ::SendMessageA(hParent, WM_CANCELMODE, 0, 0);
    return ::IsWindow(hWnd) != FALSE;
}

// ---- metrics and layout -------------------------------------------------------------------------------

RECT CExtDatePickerWnd::GetMargins() const
{
    const int n = (m_dwDatePickerStyle & 0x0001) != 0 ? 4 : 0;
    return RECT{n, n, n, n};
}

HFONT CExtDatePickerWnd::GetDatePickerFont() const
{
    if (m_hFont != nullptr)
        return m_hFont;
    if (m_hWnd != nullptr) {
        if (HWND hParent = ::GetParent(m_hWnd))
            if (HFONT h = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0)))
                return h;
    }
    CExtPaintManager* pPM = DatePickerPM();
    if (pPM != nullptr && pPM->GetTextFont(0) != nullptr)
        return pPM->GetTextFont(0);
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

HFONT CExtDatePickerWnd::CreateCaptionMeasureFont() const
{
    return DatePickerFontCopy(GetDatePickerFont(), (m_dwDatePickerStyle & 0x0040) != 0);
}

HFONT CExtDatePickerWnd::CreateDayNumberFont() const
{
    return DatePickerFontCopy(GetDatePickerFont(), (m_dwDatePickerStyle & 0x0100) != 0);
}

HFONT CExtDatePickerWnd::CreateCaptionFont() const
{
    return DatePickerFontCopy(GetDatePickerFont(), (m_dwDatePickerStyle & 0x0020) != 0);
}

HFONT CExtDatePickerWnd::CreateDayNameFont() const
{
    return DatePickerFontCopy(GetDatePickerFont(), (m_dwDatePickerStyle & 0x0080) != 0);
}

void CExtDatePickerWnd::CalcMetrics(CDC& dc, METRICS& m) const
{
    const int h = 0, v = 1;
    HFONT hFont = DatePickerFontCopy(GetDatePickerFont(), (m_dwDatePickerStyle & 0x01E0) != 0);
    m.nMonthSideInset = DatePickerScale(11, h);
    // Day names.
    int cxName = DatePickerScale(10, h), cyName = DatePickerScale(10, v);
    const int nFirst = GetFirstDayOfWeek();
    for (int j = 0; j < 7; ++j) {
        const SIZE s = DatePickerTextSize(dc, hFont, GetDayName(((j + nFirst) % 7) + 1));
        cxName = std::max(cxName, static_cast<int>(s.cx) + DatePickerScale(2, h));
        cyName = std::max(cyName, static_cast<int>(s.cy) + DatePickerScale(2, v));
    }
    // Day cells.
    m.sizeDayCell = SIZE{DatePickerScale(17, h), DatePickerScale(15, v)};
    for (int d = 1; d <= 31; ++d) {
        char sz[8];
        std::snprintf(sz, sizeof(sz), "%02d", d);
        const SIZE s = DatePickerTextSize(dc, hFont, sz);
        m.sizeDayCell.cx = std::max(m.sizeDayCell.cx, s.cx + DatePickerScale(2, h));
        m.sizeDayCell.cy = std::max(m.sizeDayCell.cy, s.cy + DatePickerScale(2, v));
    }
    m.sizeDayCell.cx = std::max(static_cast<int>(m.sizeDayCell.cx), cxName);
    // Buttons.
    m.sizeButton = SIZE{DatePickerScale(47, h), DatePickerScale(18, v)};
    for (int nKind = 1; nKind <= 2; ++nKind) {
        const SIZE s = DatePickerTextSize(dc, hFont, GetButtonText(nKind));
        m.sizeButton.cx = std::max(m.sizeButton.cx, s.cx + DatePickerScale(10, h));
        m.sizeButton.cy = std::max(m.sizeButton.cy, s.cy + DatePickerScale(6, v));
    }
    // Scroll buttons: the glyph font's arrows.
    m.sizeScrollButton = SIZE{DatePickerScale(16, h), DatePickerScale(16, v)};
    CExtPaintManager* pPM = DatePickerPM();
    HFONT hGlyphs = pPM != nullptr ? pPM->m_hFontGlyphs : nullptr;
    if (hGlyphs != nullptr)
        for (LPCSTR strGlyph : {"3", "4"}) {
            const SIZE s = DatePickerTextSize(dc, hGlyphs, strGlyph);
            m.sizeScrollButton.cx = std::max(m.sizeScrollButton.cx, s.cx);
            m.sizeScrollButton.cy = std::max(m.sizeScrollButton.cy, s.cy);
        }
    // Captions.
    HFONT hCaption = CreateCaptionMeasureFont();
    int cxCaption = DatePickerScale(10, h), cyCaption = DatePickerScale(10, v);
    for (int nMonth = 1; nMonth <= 12; ++nMonth) {
        const SIZE s = DatePickerTextSize(dc, hCaption, GetMonthName(nMonth) + " 0000");
        cxCaption = std::max(cxCaption, static_cast<int>(s.cx));
        cyCaption = std::max(cyCaption, static_cast<int>(s.cy));
    }
    ::DeleteObject(hCaption);
    const int cxCaptionTotal = DatePickerScale(4, h) + cxCaption + 2 * m.sizeScrollButton.cx;
    m.nCaptionHeight = std::max({cyCaption, static_cast<int>(m.sizeScrollButton.cy) + 2, DatePickerScale(18, v)});
    m.nDayNamesHeight = std::max(cyName + DatePickerScale(2, v), DatePickerScale(16, v));
    m.nButtonsAreaHeight = std::max(DatePickerScale(10, v) + static_cast<int>(m.sizeButton.cy), DatePickerScale(30, v));
    m.sizeMonth.cx = std::max(std::max(7 * static_cast<int>(m.sizeDayCell.cx), cxCaptionTotal) + 2 * m.nMonthSideInset, 143);
    m.sizeMonth.cy = std::max(m.nDayNamesHeight + 6 * static_cast<int>(m.sizeDayCell.cy) + m.nCaptionHeight, 125);
    ::DeleteObject(hFont);
}

void CExtDatePickerWnd::RecalcMetrics()
{
    HDC hScreen = ::GetDC(nullptr);
    METRICS m = {};
    CalcMetrics(*CDC::FromHandle(hScreen), m);
    ::ReleaseDC(nullptr, hScreen);
    m_sizeMonth = m.sizeMonth;
    m_sizeDayCell = m.sizeDayCell;
    m_sizeButton = m.sizeButton;
    m_sizeScrollButton = m.sizeScrollButton;
    m_nCaptionHeight = m.nCaptionHeight;
    m_nButtonsAreaHeight = m.nButtonsAreaHeight;
    m_nDayNamesHeight = m.nDayNamesHeight;
    m_nMonthSideInset = m.nMonthSideInset;
}

void CExtDatePickerWnd::CalcWindowSize(SIZE& size, int nColumns, int nRows)
{
    if (m_hWnd == nullptr)
        RecalcMetrics();
    const RECT M = GetMargins();
    size.cx = nColumns * m_sizeMonth.cx + M.left + M.right;
    size.cy = nRows * m_sizeMonth.cy + M.top + M.bottom;
    if ((m_dwDatePickerStyle & 0x000C) != 0)
        size.cy += m_nButtonsAreaHeight;
}

void CExtDatePickerWnd::RecalcLayout()
{
    ::SetRectEmpty(&m_rcMonthsArea);
    ::SetRectEmpty(&m_rcInner);
    ::SetRectEmpty(&m_rcButtonNone);
    ::SetRectEmpty(&m_rcButtonToday);
    if (m_hWnd == nullptr)
        return;
    const RECT M = GetMargins();
    const bool bButtons = (m_dwDatePickerStyle & 0x000C) != 0;
    const int b = bButtons ? m_nButtonsAreaHeight : 0;
    const int mw = std::max(1, static_cast<int>(m_sizeMonth.cx)), mh = std::max(1, static_cast<int>(m_sizeMonth.cy));
    RECT C;
    ::GetClientRect(m_hWnd, &C);
    const int cw = C.right - C.left, ch = C.bottom - C.top;
    if ((m_dwDatePickerStyle & 0x4000) != 0) {
        const int nFitX = (cw - M.left - M.right) / mw;
        const int nFitY = (ch - M.top - M.bottom - b) / mh;
        m_sizeActual.cx = std::max(static_cast<int>(m_sizeConfigured.cx), std::min(static_cast<int>(m_sizeMaximum.cx), nFitX));
        m_sizeActual.cy = std::max(static_cast<int>(m_sizeConfigured.cy), std::min(static_cast<int>(m_sizeMaximum.cy), nFitY));
    } else {
        m_sizeActual = m_sizeConfigured;
    }
    const int w = m_sizeActual.cx * mw + M.left + M.right;
    const int hgt = m_sizeActual.cy * mh + M.top + M.bottom;
    ::SetRect(&m_rcMonthsArea, C.left, C.top, C.left + w, C.top + hgt);
    const int dx = (cw - w) / 2;
    const int dy = (ch - hgt - b) / 2;
    ::OffsetRect(&m_rcMonthsArea, (m_dwDatePickerStyle & 0x10000) != 0 && dx >= 1 ? dx : 0,
                 (m_dwDatePickerStyle & 0x20000) != 0 && dy >= 1 ? dy : 0);
    ::SetRect(&m_rcInner, m_rcMonthsArea.left + M.left, m_rcMonthsArea.top + M.top, m_rcMonthsArea.right - M.right,
              m_rcMonthsArea.bottom - M.bottom);
    m_rcMonthsArea.bottom += b;
    if (!bButtons)
        return;
    const int nAreaTop = m_rcInner.bottom + M.bottom;
    const int nAreaBottom = m_rcMonthsArea.bottom - M.bottom;
    const int bw = m_sizeButton.cx, bh = m_sizeButton.cy;
    const int y = nAreaTop + (nAreaBottom - nAreaTop - bh) / 2;
    const int xCenter = (m_rcMonthsArea.left + m_rcMonthsArea.right) / 2;
    const bool bToday = (m_dwDatePickerStyle & 0x0004) != 0, bNone = (m_dwDatePickerStyle & 0x0008) != 0;
    if (bToday && bNone) {
        ::SetRect(&m_rcButtonToday, xCenter - bw / 2 - 5 - bw / 2, y, xCenter - bw / 2 - 5 + (bw - bw / 2), y + bh);
        ::SetRect(&m_rcButtonNone, xCenter + bw / 2 + 5 - bw / 2, y, xCenter + bw / 2 + 5 + (bw - bw / 2), y + bh);
    } else {
        RECT& rc = bToday ? m_rcButtonToday : m_rcButtonNone;
        ::SetRect(&rc, xCenter - bw / 2, y, xCenter - bw / 2 + bw, y + bh);
    }
}

void CExtDatePickerWnd::RebuildMonths()
{
    DeleteMonths();
    const int n = m_sizeActual.cx * m_sizeActual.cy;
    int nStart = MonthIndex(m_dtCurrentDate.GetYear(), m_dtCurrentDate.GetMonth());
    if (m_dtCurrentDate.GetStatus() != COleDateTime::valid)
        nStart = s_nDatePickerFirstMonth;
    if (nStart + n - 1 > s_nDatePickerLastMonth) {
        nStart = std::max(s_nDatePickerFirstMonth, s_nDatePickerLastMonth - n + 1);
        m_dtCurrentDate = MakeDate(nStart / 12, nStart % 12 + 1, 1);
    }
    m_dtDisplayedBegin.SetStatus(COleDateTime::null);
    m_dtDisplayedEnd.SetStatus(COleDateTime::null);
    const RECT M = GetMargins();
    const int mw = m_sizeMonth.cx, mh = m_sizeMonth.cy;
    // The blocks are made first and filled in afterwards: a block's days look at its place
    // among all of them.
    m_arrMonths.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int nRow = i / m_sizeActual.cx, nColumn = i % m_sizeActual.cx;
        RECT rc = {nColumn * mw, nRow * mh, (nColumn + 1) * mw, (nRow + 1) * mh};
        ::OffsetRect(&rc, m_rcMonthsArea.left + M.left, m_rcMonthsArea.top + M.top);
        const int nIndex = std::min(nStart + i, s_nDatePickerLastMonth);
        m_arrMonths.push_back(new MONTH_INFO(this, nRow, nColumn, nIndex % 12 + 1, nIndex / 12, rc));
    }
    if (n <= 0)
        return;
    m_dtDisplayedBegin = MakeDate(nStart / 12, nStart % 12 + 1, 1);
    const int nLast = std::min(nStart + n - 1, s_nDatePickerLastMonth);
    if (nLast >= s_nDatePickerLastMonth) {
        m_dtDisplayedEnd = MakeDate(9999, 12, 31);
    } else {
        const int nNext = nLast + 1;
        COleDateTime dt = MakeDate(nNext / 12, nNext % 12 + 1, 1);
        dt -= COleDateTimeSpan(1, 0, 0, 0);
        m_dtDisplayedEnd = dt;
    }
}

CExtDatePickerWnd::MONTH_INFO* CExtDatePickerWnd::FindMonth(int nRow, int nColumn) const
{
    for (MONTH_INFO* p : m_arrMonths)
        if (p->m_nRow == nRow && p->m_nColumn == nColumn)
            return p;
    return nullptr;
}

CExtDatePickerWnd::MONTH_INFO* CExtDatePickerWnd::MonthFromPoint(POINT pt) const
{
    for (MONTH_INFO* p : m_arrMonths)
        if (::PtInRect(&p->m_rcBlock, pt))
            return p;
    return nullptr;
}

int CExtDatePickerWnd::HitTest(POINT pt, COleDateTime* pDate, MONTH_INFO** ppMonth) const
{
    if (ppMonth != nullptr)
        *ppMonth = nullptr;
    if (m_hWnd == nullptr)
        return HT_NOTHING;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!::PtInRect(&rcClient, pt))
        return HT_NOTHING;
    if (!::IsRectEmpty(&m_rcButtonNone) && ::PtInRect(&m_rcButtonNone, pt))
        return HT_BUTTON_NONE;
    if (!::IsRectEmpty(&m_rcButtonToday) && ::PtInRect(&m_rcButtonToday, pt))
        return HT_BUTTON_TODAY;
    if (::IsRectEmpty(&m_rcMonthsArea) || !::PtInRect(&m_rcMonthsArea, pt))
        return HT_NOTHING;
    MONTH_INFO* pMonth = MonthFromPoint(pt);
    if (pMonth == nullptr)
        return HT_MONTHS;
    if (ppMonth != nullptr)
        *ppMonth = pMonth;
    const int nHit = pMonth->HitTest(pt, pDate);
    return nHit != HT_NOTHING ? nHit : HT_MONTHS;
}

// ---- painting -----------------------------------------------------------------------------------------

void CExtDatePickerWnd::PaintTodayFrame(CDC& dc, const RECT& rcCell) const
{
    const COLORREF clr = ::GetNearestColor(dc.GetSafeHdc(), RGB(128, 0, 0));
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FrameRect(dc.GetSafeHdc(), &rcCell, hBrush);
    ::DeleteObject(hBrush);
}

void CExtDatePickerWnd::PaintDay(CDC& dc, const RECT& rcCell, const COleDateTime& dt, bool bAdjacentPainted,
                                 bool bFrameToday, bool bOtherMonth, bool bToday, bool bSelected) const
{
    if (bOtherMonth && !bAdjacentPainted)
        return;
    CExtPaintManager* pPM = DatePickerPM();
    if (pPM == nullptr)
        return;
    HDC hDC = dc.GetSafeHdc();
    if (bSelected) {
        HBRUSH hBrush = ::CreateSolidBrush(pPM->LookupColor(1001, const_cast<CExtDatePickerWnd*>(this), 0));
        ::FillRect(hDC, &rcCell, hBrush);
        ::DeleteObject(hBrush);
    }
    char sz[8];
    std::snprintf(sz, sizeof(sz), "%d", dt.GetDay());
    const COLORREF clr = bOtherMonth && !bSelected ? ::GetSysColor(COLOR_BTNSHADOW)
                                                   : pPM->LookupColor(COLOR_BTNTEXT, const_cast<CExtDatePickerWnd*>(this), 0);
    HFONT hFont = CreateDayNumberFont();
    RECT rcText = rcCell;
    rcText.right -= 2;
    DatePickerDrawText(dc, hFont, clr, sz, rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    ::DeleteObject(hFont);
    if (bToday && bFrameToday)
        PaintTodayFrame(dc, rcCell);
}

void CExtDatePickerWnd::PaintButtonsSeparator(CDC& dc, const RECT& rc) const
{
    if (CExtPaintManager* pPM = DatePickerPM())
        pPM->PaintDatePickerButtonsSeparator(dc, rc, const_cast<CExtDatePickerWnd*>(this));
}

CString CExtDatePickerWnd::GetButtonText(int nKind) const
{
    if (nKind != 1 && nKind != 2)
        return CString();
    CString s;
    if (!g_ResourceManager->LoadStringDefault(s, nKind == 1 ? 30369 : 30370) || s.IsEmpty())
        s = nKind == 1 ? "None" : "Today";
    return s;
}

void CExtDatePickerWnd::PaintButton(CDC& dc, const RECT& rc, int nKind, LPCTSTR strText, bool bPressed, bool bHot,
                                    HFONT hFont) const
{
    if (CExtPaintManager* pPM = DatePickerPM())
        pPM->PaintDatePickerPushButton(dc, rc, nKind, strText, false, true, bPressed, bHot, hFont,
                                       const_cast<CExtDatePickerWnd*>(this));
}

void CExtDatePickerWnd::PaintMonthHeaderBackground(CDC& dc, const MONTH_INFO& month) const
{
    if (CExtPaintManager* pPM = DatePickerPM())
        pPM->PaintDatePickerHeaderBackground(month.m_nColumn, month.m_nRow, dc, month.m_nYear, month.m_nMonth,
                                             month.m_rcHeader, month.m_rcHeaderInner,
                                             const_cast<CExtDatePickerWnd*>(this));
}

void CExtDatePickerWnd::PaintMonthHeader(CDC& dc, const MONTH_INFO& month) const
{
    CExtPaintManager* pPM = DatePickerPM();
    if (pPM == nullptr)
        return;
    CObject* pThis = const_cast<CExtDatePickerWnd*>(this);
    if ((m_dwDatePickerStyle & 0x8000) == 0)
        PaintMonthHeaderBackground(dc, month);
    CString sCaption;
    sCaption.Format("%s %d", static_cast<LPCSTR>(GetMonthName(month.m_nMonth)), month.m_nYear);
    HFONT hCaption = CreateCaptionFont();
    DatePickerDrawText(dc, hCaption, pPM->LookupColor(COLOR_BTNTEXT, pThis, 0), sCaption, month.m_rcCaptionText,
                       DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::DeleteObject(hCaption);
    HFONT hGlyphs = pPM->m_hFontGlyphs;
    if (hGlyphs == nullptr)
        return;
    const bool bRtl = m_hWnd != nullptr && (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const int nThis = MonthIndex(month.m_nYear, month.m_nMonth);
    if (month.m_nRow == 0 && month.m_nColumn == 0 && !::IsRectEmpty(&month.m_rcScrollPrev)) {
        const int nColor = nThis <= s_nDatePickerFirstMonth ? COLOR_3DSHADOW : COLOR_BTNTEXT;
        DatePickerDrawText(dc, hGlyphs, pPM->LookupColor(nColor, pThis, 0), bRtl ? "4" : "3", month.m_rcScrollPrev,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (month.m_nRow == 0 && month.m_nColumn == m_sizeActual.cx - 1 && !::IsRectEmpty(&month.m_rcScrollNext)) {
        const int nBottomRight = nThis + m_sizeActual.cx * (m_sizeActual.cy - 1);
        const int nColor = nBottomRight < s_nDatePickerLastMonth ? COLOR_BTNTEXT : COLOR_3DSHADOW;
        DatePickerDrawText(dc, hGlyphs, pPM->LookupColor(nColor, pThis, 0), bRtl ? "3" : "4", month.m_rcScrollNext,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void CExtDatePickerWnd::PaintDayNames(CDC& dc, const MONTH_INFO& month) const
{
    CExtPaintManager* pPM = DatePickerPM();
    if (pPM == nullptr)
        return;
    HFONT hFont = CreateDayNameFont();
    const COLORREF clr = pPM->LookupColor(COLOR_BTNTEXT, const_cast<CExtDatePickerWnd*>(this), 0);
    const RECT& R = month.m_rcDayNames;
    const int cw = m_sizeDayCell.cx, ch = m_sizeDayCell.cy;
    const int nFirst = GetFirstDayOfWeek();
    for (int j = 0; j < 7; ++j) {
        RECT rc = {R.left + j * cw, R.top, R.left + (j + 1) * cw - 2, R.top + ch};
        ::OffsetRect(&rc, 0, -1);
        DatePickerDrawText(dc, hFont, clr, GetDayName(((j + nFirst) % 7) + 1), rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    ::DeleteObject(hFont);
    RECT rcLine = {R.left, R.bottom - 2, R.right, R.bottom - 1};
    HBRUSH hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    ::FillRect(dc.GetSafeHdc(), &rcLine, hBrush);
    ::DeleteObject(hBrush);
}

void CExtDatePickerWnd::PaintBackground(CDC& dc, const RECT& rcClient, const RECT& rcMonths) const
{
    if (CExtPaintManager* pPM = DatePickerPM())
        pPM->PaintDatePickerClientArea(dc, rcClient, rcMonths, const_cast<CExtDatePickerWnd*>(this));
}

void CExtDatePickerWnd::PaintBorder(CDC& dc, const RECT& rc) const
{
    if (CExtPaintManager* pPM = DatePickerPM())
        pPM->PaintDatePickerBorder(dc, rc, const_cast<CExtDatePickerWnd*>(this));
}

void CExtDatePickerWnd::PaintDatePicker(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || !::RectVisible(hDC, &rc))
        return;
    if (PaintAnimationFrame(dc))
        return;
    PaintBackground(dc, rc, m_rcMonthsArea);
    if ((m_dwDatePickerStyle & 0x0003) == 0x0003)
        PaintBorder(dc, m_rcMonthsArea);
    for (const MONTH_INFO* p : m_arrMonths)
        p->Paint(dc);
    const bool bButtons = !::IsRectEmpty(&m_rcButtonToday) || !::IsRectEmpty(&m_rcButtonNone);
    if ((m_dwDatePickerStyle & 0x0010) != 0 && bButtons) {
        const RECT rcLine = {m_rcInner.left + m_nMonthSideInset, m_rcInner.bottom + 1,
                             m_rcInner.right - m_nMonthSideInset, m_rcInner.bottom + 2};
        PaintButtonsSeparator(dc, rcLine);
    }
    HFONT hFont = GetDatePickerFont();
    if (!::IsRectEmpty(&m_rcButtonToday))
        PaintButton(dc, m_rcButtonToday, 2, GetButtonText(2), m_nTrackingState == TRACK_TODAY_PRESSED,
                    m_nTrackingState == TRACK_TODAY_HOT, hFont);
    if (!::IsRectEmpty(&m_rcButtonNone))
        PaintButton(dc, m_rcButtonNone, 1, GetButtonText(1), m_nTrackingState == TRACK_NONE_PRESSED,
                    m_nTrackingState == TRACK_NONE_HOT, hFont);
}

void CExtDatePickerWnd::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    // The look is captured without the running frame.
    SuspendAnimation();
    PaintDatePicker(dc, rc);
    ResumeAnimation();
    CExtAnimationSingleton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

// ---- interaction ----------------------------------------------------------------------------------------

void CExtDatePickerWnd::SetTrackingState(int nState)
{
    if (nState == m_nTrackingState)
        return;
    const bool bAnimate = (DatePickerIsButtonLook(nState) || DatePickerIsButtonLook(m_nTrackingState))
                          && m_hWnd != nullptr && !IsAnimationSuspended();
    if (bAnimate) {
        const int nKind = (nState == TRACK_NONE_PRESSED || nState == TRACK_TODAY_PRESSED)
                              ? __EAPT_BY_PRESSED_STATE_TURNED_ON
                          : (m_nTrackingState == TRACK_NONE_PRESSED || m_nTrackingState == TRACK_TODAY_PRESSED)
                              ? __EAPT_BY_PRESSED_STATE_TURNED_OFF
                          : DatePickerIsButtonLook(nState) ? __EAPT_BY_HOVERED_STATE_TURNED_ON
                                                           : __EAPT_BY_HOVERED_STATE_TURNED_OFF;
        SuspendAnimation();
        CaptureStateFrame(false, nKind);
        m_nTrackingState = nState;
        CaptureStateFrame(true, nKind);
        ResumeAnimation();
    } else {
        m_nTrackingState = nState;
    }
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CExtDatePickerWnd::IsChoosableDay(POINT pt, COleDateTime& dt) const
{
    MONTH_INFO* pMonth = nullptr;
    if (HitTest(pt, &dt, &pMonth) != HT_DAYS || pMonth == nullptr)
        return false;
    if (dt.GetStatus() != COleDateTime::valid)
        return false;
    // The cell under the point must show a day (HitTest gives the first day beside cells).
    bool bOnCell = false;
    for (const MONTH_INFO::DATE_INFO& day : pMonth->m_arrDays)
        if (::PtInRect(&day.m_rcCell, pt)) {
            bOnCell = day.m_dt.GetStatus() == COleDateTime::valid;
            break;
        }
    if (!bOnCell)
        return false;
    const bool bOwn = dt.GetMonth() == pMonth->m_nMonth && dt.GetYear() == pMonth->m_nYear;
    return bOwn || (m_dwDatePickerStyle & 0x0200) != 0;
}

void CExtDatePickerWnd::OnMouseButton(UINT message, POINT pt)
{
    HWND hWnd = m_hWnd;
    const bool bDown = message != WM_LBUTTONUP;
    if (bDown && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && ::GetFocus() != hWnd)
        ::SetFocus(hWnd);
    if (!::IsWindow(hWnd))
        return;
    COleDateTime dt;
    dt.SetStatus(COleDateTime::null);
    MONTH_INFO* pMonth = nullptr;
    const int nHit = HitTest(pt, &dt, &pMonth);
    if (bDown) {
        int nState = TRACK_NONE;
        switch (nHit) {
        case HT_BUTTON_NONE:
            nState = TRACK_NONE_PRESSED;
            break;
        case HT_BUTTON_TODAY:
            nState = TRACK_TODAY_PRESSED;
            break;
        case HT_SCROLL_PREV:
            nState = TRACK_PREV_PRESSED;
            break;
        case HT_SCROLL_NEXT:
            nState = TRACK_NEXT_PRESSED;
            break;
        case HT_CAPTION:
            if (pMonth != nullptr)
                TrackHeaderList(pMonth);
            return;
        case HT_DAYS: {
            COleDateTime dtDay;
            if (!IsChoosableDay(pt, dtDay))
                break;
            nState = TRACK_DAYS;
            break;
        }
        default:
            break;
        }
        if (nState == TRACK_NONE) {
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            return;
        }
        if (::GetCapture() != hWnd)
            ::SetCapture(hWnd);
        SetTrackingState(nState);
        if (nState == TRACK_DAYS) {
            COleDateTime dtDay;
            if (IsChoosableDay(pt, dtDay))
                SetSelection(dtDay, dtDay, false, true);
        } else if (nState == TRACK_PREV_PRESSED || nState == TRACK_NEXT_PRESSED) {
            ScrollMonths(1, true);
        }
        return;
    }
    const int nOld = m_nTrackingState;
    SetTrackingState(TRACK_NONE);
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (!::IsWindow(hWnd))
        return;
    if (nHit == HT_BUTTON_NONE && nOld == TRACK_NONE_PRESSED) {
        ClearSelection(true);
        if (!::IsWindow(hWnd))
            return;
        SendSelectionNotification(0x03);
    } else if (nHit == HT_BUTTON_TODAY && nOld == TRACK_TODAY_PRESSED) {
        const COleDateTime dtToday = GetTodayDate();
        SetCurrentDate(dtToday, false);
        const COleDateTime dtDay = m_dtCurrentDate;
        EnsureVisible(dtDay, false);
        SetSelection(dtDay, dtDay, false, true);
        if (!::IsWindow(hWnd))
            return;
        SendSelectionNotification(0x03);
    } else if (nHit == HT_DAYS && nOld == TRACK_DAYS) {
        COleDateTime dtDay;
        if (!IsChoosableDay(pt, dtDay))
            return;
        const COleDateTime dtBegin = m_dtSelBegin;
        EnsureVisible(dtDay, true);
        SetSelection(dtBegin.GetStatus() == COleDateTime::valid ? dtBegin : dtDay, dtDay, false, true);
        if (!::IsWindow(hWnd))
            return;
        ::InvalidateRect(hWnd, nullptr, TRUE);
        SendSelectionNotification(0x03);
    }
}

void CExtDatePickerWnd::OnMouseTrack(POINT pt)
{
    HWND hWnd = m_hWnd;
    if (!IsSameActiveWindowChain(hWnd, ::GetActiveWindow(), true, true, false))
        return;
    int nState = (m_nTrackingState == TRACK_PREV_PRESSED || m_nTrackingState == TRACK_NEXT_PRESSED
                  || m_nTrackingState == TRACK_DAYS)
                     ? m_nTrackingState
                     : TRACK_NONE;
    const int nHit = HitTest(pt);
    if (nHit == HT_BUTTON_NONE)
        nState = TRACK_NONE_HOT;
    else if (nHit == HT_BUTTON_TODAY)
        nState = TRACK_TODAY_HOT;
    if (m_nTrackingState == TRACK_DAYS) {
        COleDateTime dtDay;
        if (IsChoosableDay(pt, dtDay)) {
            if ((m_dwDatePickerStyle & 0x2000) != 0 && m_dtSelBegin.GetStatus() == COleDateTime::valid)
                SetSelection(m_dtSelBegin, dtDay, false, true);
            else
                SetSelection(dtDay, dtDay, false, true);
            if (!::IsWindow(hWnd))
                return;
        }
    }
    const int nCur = m_nTrackingState;
    const bool bLocked = nCur == TRACK_PREV_PRESSED || nCur == TRACK_NEXT_PRESSED || nCur == TRACK_NONE_PRESSED
                         || nCur == TRACK_TODAY_PRESSED || nCur == TRACK_DAYS;
    if (!bLocked) {
        SetTrackingState(nState);
        // A hot button holds the capture, so leaving it is seen.
        if (nState == TRACK_NONE_HOT || nState == TRACK_TODAY_HOT) {
            if (::GetCapture() != hWnd)
                ::SetCapture(hWnd);
        } else if (::GetCapture() == hWnd) {
            ::ReleaseCapture();
        }
    }
}

void CExtDatePickerWnd::ScrollMonths(int nStep, bool bStartRepeat)
{
    (void)nStep;
    HWND hWnd = m_hWnd;
    const int nCurrent = MonthIndex(m_dtCurrentDate.GetYear(), m_dtCurrentDate.GetMonth());
    const int nBlocks = m_sizeActual.cx * m_sizeActual.cy;
    int nNew = nCurrent;
    if (m_nTrackingState == TRACK_PREV_PRESSED) {
        if (nCurrent - 1 >= s_nDatePickerFirstMonth)
            nNew = nCurrent - 1;
    } else if (m_nTrackingState == TRACK_NEXT_PRESSED) {
        if (nCurrent + nBlocks <= s_nDatePickerLastMonth)
            nNew = nCurrent + 1;
    } else {
        return;
    }
    if (nNew != nCurrent)
        SetCurrentDateYMD(nNew / 12, nNew % 12 + 1, 1, true);
    if (bStartRepeat && ::IsWindow(hWnd)) {
        // The first repeat waits a moment, as a held key does.
        ::Sleep(300);
        ::SetTimer(hWnd, 1, 150, nullptr);
    }
}

void CExtDatePickerWnd::CancelTracking()
{
    if ((m_nInternalFlags & 0x02) != 0 || m_hWnd == nullptr)
        return;
    m_nInternalFlags |= 0x02;
    HWND hWnd = m_hWnd;
    for (UINT_PTR nId = 1; nId <= 3; ++nId)
        ::KillTimer(hWnd, nId);
    if (m_nTrackingState != TRACK_NONE)
        SetTrackingState(TRACK_NONE);
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_nInternalFlags &= static_cast<BYTE>(~0x02);
}

void CExtDatePickerWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    HWND hWnd = m_hWnd;
    HWND hParent = ::GetParent(hWnd);
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    const bool bHosted = pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd));
    COleDateTime dtBegin = m_dtSelBegin, dtEnd = m_dtSelEnd;
    const COleDateTime dtTodayFull = GetTodayDate();
    const COleDateTime dtToday = MakeDate(dtTodayFull.GetYear(), dtTodayFull.GetMonth(), dtTodayFull.GetDay());
    const bool bBeginNull = dtBegin.GetStatus() != COleDateTime::valid;
    const bool bEndNull = dtEnd.GetStatus() != COleDateTime::valid;
    if (bHosted) {
        if (bBeginNull)
            dtBegin = dtToday;
        if (bEndNull)
            dtEnd = dtToday;
    } else if (bBeginNull && bEndNull) {
        dtBegin = dtEnd = dtToday;
    }
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool bExtend = (m_dwDatePickerStyle & 0x2000) != 0 && bShift && !bCtrl && !bAlt;
    BYTE nFlagsOut = 0x02;
    switch (nChar) {
    case VK_TAB:
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && hParent != nullptr)
            ::SendMessageA(hParent, WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
        return;
    case VK_RETURN:
        if (m_pExternalSelectionInfo != nullptr) {
            m_pExternalSelectionInfo->m_dtBegin = dtBegin;
            m_pExternalSelectionInfo->m_dtEnd = dtEnd;
            if (!bHosted)
                nFlagsOut |= 0x01;
        } else {
            nFlagsOut |= 0x01;
        }
        if (hParent != nullptr)
            ::PostMessageA(hParent, WM_CANCELMODE, 0, 0);
        break;
    case VK_ESCAPE:
        if (!bHosted)
            return;
        ::PostMessageA(hParent, WM_CANCELMODE, 0, 0);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (dtEnd.GetStatus() != COleDateTime::valid)
            return;
        const int nDays = nChar == VK_LEFT ? -1 : nChar == VK_RIGHT ? 1 : nChar == VK_UP ? -7 : 7;
        const COleDateTime dtMoved(static_cast<DATE>(DatePickerSerial(dtEnd) + nDays));
        if (dtMoved.GetStatus() == COleDateTime::valid)
            dtEnd = dtMoved;
        if (!bExtend)
            dtBegin = dtEnd;
        if (!bHosted)
            nFlagsOut |= 0x01;
        break;
    }
    default:
        return;
    }
    if (dtEnd.GetStatus() != COleDateTime::valid)
        return;
    SetSelection(dtBegin, dtEnd, false, false);
    if (!::IsWindow(hWnd))
        return;
    EnsureVisible(dtEnd, false);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    SendSelectionNotification(nFlagsOut);
}

// ---- the month/year list ------------------------------------------------------------------------------------

void CExtDatePickerWnd::TrackHeaderList(MONTH_INFO* pMonth)
{
    HWND hWnd = m_hWnd;
    const int nRow = pMonth->m_nRow, nColumn = pMonth->m_nColumn, nColumns = m_sizeActual.cx;
    RECT rcCaption = pMonth->m_rcCaptionText;
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
    CExtDatePickerHeaderPopupWnd wndList(this, (m_dwDatePickerStyle & 0x1000) != 0);
    if (!wndList.CreateList(rcCaption, pMonth->m_nMonth, pMonth->m_nYear))
        return;
    HWND hList = wndList.GetSafeHwnd();
    CExtDatePickerHeaderPopupWnd::g_pTrackedList = &wndList;
    // A picker that is a plain child of a popup menu lives in that menu: the open menu does
    // not end the list.
    bool bPlainChildOfMenu = false;
    if (HWND hParent = ::GetParent(hWnd)) {
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        CWnd* pParent = CWnd::FromHandlePermanent(hParent);
        bPlainChildOfMenu = (dwStyle & WS_CHILD) != 0 && (dwStyle & (WS_POPUP | WS_TABSTOP)) == 0 && pParent != nullptr
                            && pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd));
    }
    bool bChosen = false;
    while (::IsWindow(hList)) {
        if (::GetCapture() != hList)
            break;
        // The button states follow the messages taken from the queue: a release still
        // queued shows the left button down and ends the loop below as the choice.
        if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0 || (::GetKeyState(VK_MBUTTON) & 0x8000) != 0
            || (::GetKeyState(VK_RBUTTON) & 0x8000) != 0)
            break;
        if (IsPopupMenuActive() && !bPlainChildOfMenu)
            break;
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        bool bStop = false;
        switch (msg.message) {
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_LBUTTONDOWN:
            bStop = true;
            break;
        case WM_LBUTTONUP:
            bChosen = true;
            bStop = true;
            break;
        case WM_CAPTURECHANGED:
            bStop = reinterpret_cast<HWND>(msg.wParam) != hList;
            break;
        default:
            if ((msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK)
                || (msg.message >= WM_KEYDOWN && msg.message <= WM_UNICHAR)
                || (msg.message > WM_LBUTTONUP && msg.message <= WM_MOUSEWHEEL))
                bStop = true;
            break;
        }
        if (bStop)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            wndList.TrackHover();
            // The move looked at is the one taken: a message posted meanwhile would come out of
            // the queue first and leave the move to be looked at a second time.
            if (::PeekMessageA(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
                if (!AfxPreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
                continue;
            }
        }
        // Everything else takes the thread's normal way.
        if (!AfxPumpMessage()) {
            ::PostQuitMessage(0);
            break;
        }
    }
    if (::IsWindow(hList) && ::GetCapture() == hList)
        ::ReleaseCapture();
    if (bChosen && ::IsWindow(hList) && ::IsWindow(hWnd)) {
        wndList.TrackHover();
        if (wndList.m_nHoverMonth != 0) {
            const int nChosen = MonthIndex(wndList.m_nHoverYear, wndList.m_nHoverMonth);
            const int nFirst = std::max(s_nDatePickerFirstMonth, nChosen - (nRow * nColumns + nColumn));
            SetCurrentDateYMD(nFirst / 12, nFirst % 12 + 1, 1, true);
        }
    }
    if (::IsWindow(hList))
        wndList.DestroyWindow();
    MSG msg;
    for (int n = 0; n < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++n) {
        if (msg.message == WM_QUIT || !::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    CExtDatePickerHeaderPopupWnd::g_pTrackedList = nullptr;
}

CExtDatePickerHeaderPopupWnd::CExtDatePickerHeaderPopupWnd(CExtDatePickerWnd* pPicker, bool bShadow)
    : m_pPicker(pPicker)
{
    if (bShadow)
        m_nFlags |= 0x04;
}

CExtDatePickerHeaderPopupWnd::~CExtDatePickerHeaderPopupWnd()
{
    if (g_pTrackedList == this)
        g_pTrackedList = nullptr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtDatePickerHeaderPopupWnd::HandPaintedShadow() const
{
    return (m_nFlags & 0x04) != 0 && !m_shadowCtrl.IsSupported();
}

int CExtDatePickerHeaderPopupWnd::ScrollPeriod(int nDistance)
{
    static const int s_arrDatePickerListPeriods[5] = {500, 300, 200, 100, 50};
    const int nBand = std::max(0, nDistance) / 10;
    return s_arrDatePickerListPeriods[std::min(nBand, 4)];
}

void CExtDatePickerHeaderPopupWnd::RecalcSize()
{
    HFONT hFont = m_pPicker->CreateCaptionMeasureFont();
    HDC hScreen = ::GetDC(nullptr);
    int cx = 0, cy = 0;
    for (int nMonth = 1; nMonth <= 12; ++nMonth) {
        const SIZE s = DatePickerTextSize(*CDC::FromHandle(hScreen), hFont, m_pPicker->GetMonthName(nMonth) + " 0000");
        cx = std::max(cx, static_cast<int>(s.cx));
        cy = std::max(cy, static_cast<int>(s.cy));
    }
    ::ReleaseDC(nullptr, hScreen);
    ::DeleteObject(hFont);
    m_nItemWidth = cx + 24;
    m_nItemHeight = cy + 2;
    const bool bShadow = HandPaintedShadow();
    m_nWindowWidth = m_nItemWidth + (bShadow ? 4 : 1);
    m_nWindowHeight = m_nItemCount * m_nItemHeight + (bShadow ? 5 : 2);
}

bool CExtDatePickerHeaderPopupWnd::CreateList(const RECT& rcCenterScreen, int nMonth, int nYear)
{
    RecalcSize();
    m_nCenterMonth = nMonth;
    m_nCenterYear = nYear;
    const int x = (rcCenterScreen.left + rcCenterScreen.right) / 2 - m_nWindowWidth / 2;
    const int y = (rcCenterScreen.top + rcCenterScreen.bottom) / 2 - m_nWindowHeight / 2;
    LPCTSTR strClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, strClass, "", WS_POPUP, x, y, m_nWindowWidth,
                        m_nWindowHeight, m_pPicker->GetSafeHwnd(), nullptr))
        return false;
    if ((m_nFlags & 0x04) != 0 && m_shadowCtrl.IsSupported())
        m_shadowCtrl.Create(m_hWnd, 1);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::SetCapture(m_hWnd);
    return true;
}

RECT CExtDatePickerHeaderPopupWnd::ListClientRect() const
{
    const int nShadow = HandPaintedShadow() ? 3 : 0;
    return RECT{1, 1, m_nWindowWidth - 1 - nShadow, m_nWindowHeight - 1 - nShadow};
}

int CExtDatePickerHeaderPopupWnd::ItemFromPoint(POINT ptClient) const
{
    const RECT rc = ListClientRect();
    if (m_nItemHeight <= 0 || ptClient.x < 0 || ptClient.x >= m_nWindowWidth || ptClient.y < rc.top)
        return -1;
    const int i = (ptClient.y - rc.top) / m_nItemHeight;
    return i < m_nItemCount ? i : -1;
}

bool CExtDatePickerHeaderPopupWnd::ItemDate(int nItem, int& nMonth, int& nYear) const
{
    const int n = CExtDatePickerWnd::MonthIndex(m_nCenterYear, m_nCenterMonth) + nItem - 3;
    nYear = n / 12;
    nMonth = n % 12 + 1;
    return nYear >= 100 && nYear <= 9999;
}

void CExtDatePickerHeaderPopupWnd::StopTimer(int nId)
{
    const BYTE nBit = nId == 2 ? 0x01 : 0x02;
    if ((m_nFlags & nBit) != 0 && m_hWnd != nullptr)
        ::KillTimer(m_hWnd, nId);
    m_nFlags &= static_cast<BYTE>(~nBit);
    (nId == 2 ? m_nPeriodUp : m_nPeriodDown) = 0;
}

void CExtDatePickerHeaderPopupWnd::ArmTimer(int nId, int nPeriod)
{
    const BYTE nBit = nId == 2 ? 0x01 : 0x02;
    int& nStored = nId == 2 ? m_nPeriodUp : m_nPeriodDown;
    if ((m_nFlags & nBit) != 0 && nStored == nPeriod)
        return;
    ::SetTimer(m_hWnd, nId, nPeriod, nullptr);
    m_nFlags |= nBit;
    nStored = nPeriod;
}

void CExtDatePickerHeaderPopupWnd::ScrollCenter(int nMonths)
{
    const int n = CExtDatePickerWnd::MonthIndex(m_nCenterYear, m_nCenterMonth) + nMonths;
    if (n < s_nDatePickerFirstMonth || n > s_nDatePickerLastMonth)
        return;
    m_nCenterYear = n / 12;
    m_nCenterMonth = n % 12 + 1;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CExtDatePickerHeaderPopupWnd::TrackHover()
{
    if (m_hWnd == nullptr)
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    const RECT rc = ListClientRect();
    const int nHeight = rc.bottom + 1;
    if (pt.y >= 0 && pt.y < nHeight) {
        StopTimer(2);
        StopTimer(3);
    }
    m_nHoverMonth = m_nHoverYear = 0;
    const int i = ItemFromPoint(pt);
    int nMonth = 0, nYear = 0;
    if (i >= 0 && ItemDate(i, nMonth, nYear)) {
        m_nHoverMonth = nMonth;
        m_nHoverYear = nYear;
    }
    if (pt.y < 0)
        ArmTimer(2, ScrollPeriod(-pt.y));
    else if (pt.y >= nHeight)
        ArmTimer(3, ScrollPeriod(pt.y - nHeight));
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CExtDatePickerHeaderPopupWnd::PaintList(CDC& dcTarget)
{
    RECT rcWnd = {0, 0, m_nWindowWidth, m_nWindowHeight};
    CExtMemoryDC dc(&dcTarget, &rcWnd);
    HDC hDC = dc.GetSafeHdc();
    CExtPaintManager* pPM = DatePickerPM();
    const RECT rcList = ListClientRect();
    RECT rcFrame = rcList;
    ::InflateRect(&rcFrame, 1, 1);
    HBRUSH hBack = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_WINDOW, this, 0) : RGB(255, 255, 255));
    ::FillRect(hDC, &rcFrame, hBack);
    ::DeleteObject(hBack);
    ::FrameRect(hDC, &rcFrame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HFONT hFont = m_pPicker->CreateCaptionMeasureFont();
    const COLORREF clrText = pPM != nullptr ? pPM->LookupColor(COLOR_BTNTEXT, this, 0) : RGB(0, 0, 0);
    for (int i = 0; i < m_nItemCount; ++i) {
        int nMonth = 0, nYear = 0;
        if (!ItemDate(i, nMonth, nYear))
            continue;
        RECT rcRow = {rcList.left, rcList.top + i * m_nItemHeight, rcList.right, rcList.top + (i + 1) * m_nItemHeight};
        const bool bHover = nMonth == m_nHoverMonth && nYear == m_nHoverYear;
        if (bHover)
            ::FillRect(hDC, &rcRow, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        CString s;
        s.Format("%s %d", static_cast<LPCSTR>(m_pPicker->GetMonthName(nMonth)), nYear);
        ::OffsetRect(&rcRow, 0, -1);
        DatePickerDrawText(dc, hFont, bHover ? RGB(255, 255, 255) : clrText, s, rcRow,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    ::DeleteObject(hFont);
    if (HandPaintedShadow() && pPM != nullptr) {
        const RECT rcEmpty = {0, 0, 0, 0};
        m_shadowPainter.Paint(pPM, dc, rcFrame, rcEmpty, rcEmpty, 3, 75, 100, false, false);
    }
}

LRESULT CExtDatePickerHeaderPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        PaintList(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == 2) {
            ScrollCenter(-1);
            return 0;
        }
        if (wParam == 3) {
            ScrollCenter(1);
            return 0;
        }
        break;
    case WM_DESTROY:
        StopTimer(2);
        StopTimer(3);
        if (m_shadowCtrl.GetSafeHwnd() != nullptr)
            m_shadowCtrl.DestroyWindow();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- messages ---------------------------------------------------------------------------------------------------

LRESULT CExtDatePickerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    if (message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && message != 0) {
        auto* pInfo = reinterpret_cast<CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(wParam);
        if (pInfo == nullptr || pInfo->m_nEventType != CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_KEY)
            return 0;
        OnKeyDown(pInfo->m_nVirtKey, pInfo->m_nRepCnt, pInfo->m_nMessageOrFlags);
        if (pInfo->m_pbNoEat != nullptr)
            *pInfo->m_pbNoEat = false;
        return 1;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        OnMouseButton(message, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseTrack(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == 1) {
            if (m_nTrackingState != TRACK_NONE)
                ScrollMonths(1, false);
            else
                ::KillTimer(hWnd, 1);
            if (!::IsWindow(hWnd))
                return 0;
        }
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_CANCELMODE:
        CancelTracking();
        break;
    case WM_ACTIVATEAPP:
        if (!wParam)
            CancelTracking();
        break;
    case WM_KILLFOCUS:
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) != 0)
            CancelTracking();
        break;
    case WM_CAPTURECHANGED:
        if (m_nTrackingState != TRACK_NONE && lParam != 0 && reinterpret_cast<HWND>(lParam) != hWnd)
            CancelTracking();
        break;
    case WM_GETDLGCODE:
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) != 0)
            return DLGC_WANTALLKEYS;
        break;
    case WM_MOUSEACTIVATE:
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) == 0)
            return MA_NOACTIVATE;
        break;
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        {
            CExtMemoryDC dc(CDC::FromHandle(hDC), &rcClient);
            PaintDatePicker(dc, rcClient);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        PaintDatePicker(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        return 0;
    }
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdateDatePicker(true, true, lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        RecalcMetrics();
        UpdateDatePicker(true, true, false);
        return r;
    }
    case WM_TIMECHANGE:
        UpdateDatePicker(true, true, true);
        break;
    case WM_SYSCOLORCHANGE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        g_PaintManagerHolder.OnSysColorChange(this);
        g_CmdManager.OnSysColorChange(g_PaintManagerHolder.GetCurrentPaintManager(), this);
        UpdateDatePicker(true, true, true);
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        StopClientTimer(this);
        GetStateFrame(false).Empty();
        GetStateFrame(true).Empty();
        RECT rcClient = {0, 0, 0, 0};
        ::GetClientRect(hWnd, &rcClient);
        SetAnimationRect(rcClient);
        UpdateDatePicker(true, true, true);
        return r;
    }
    case WM_DESTROY:
        CancelTracking();
        StopClientAnimation(this, false);
        DeleteMonths();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
