/*
 * Holds a time span as a number of days with a status and turns it into text, a variant, archive
 * data and the start value of an in-place editor. Text and applied editor results come in through
 * ValueSet, increments and decrements through StepBy. Both ask OnValueChanging, store the span and
 * then call OnValueChanged, while Serialize, Empty and Assign write the members directly. SpanText
 * and VariantGet both count whole seconds with DurationSeconds, so they round alike.
 */
#include "CExtGridCellDuration.h"

#include "CExtGridInplaceEditors.h"
#include "ExtGridCellValueEditor.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cmath>
#include <cstdlib>
#include <string>

IMPLEMENT_SERIAL(CExtGridCellDuration, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

const double CExtGridCellDuration::c_lfMaxDays = 3615897.0;

namespace
{
// A comparison with NaN is false, so NaN counts as out of range here, as infinity does; the
// callers rely on this instead of testing for NaN themselves.
bool DurationInRange(double lfDays) { return std::fabs(lfDays) <= CExtGridCellDuration::c_lfMaxDays; }

COleDateTimeSpan DurationSpan(double lfDays, bool bValid)
{
    COleDateTimeSpan span;
    span.m_span = lfDays;
    span.SetStatus(bValid ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid);
    return span;
}

// Whole seconds of a span, half a second rounded away from zero.
LONGLONG DurationSeconds(double lfDays)
{
    // The cast cuts towards zero, so half a second is added in the direction of the sign first:
    // 1.6 seconds becomes 2.1 and gives 2, -1.6 becomes -2.1 and gives -2.
    return (LONGLONG)((lfDays + (lfDays < 0 ? -0.5 : 0.5) / 86400.0) * 86400.0);
}

CString DurationTwoDigits(LONGLONG n)
{
    CString s;
    s.Format("%02d", (int)n);
    return s;
}

// Puts a field in front of the text with the joint between, when both have text.
void DurationJoin(CString& strText, const CString& strField, LPCSTR lpszJoint)
{
    if (strField.IsEmpty())
        return;
    // The text is built from its end, so the new field goes in front; the joint is left out while
    // the text is still empty, which keeps hidden trailing fields from leaving a stray colon.
    strText = strText.IsEmpty() ? strField : strField + lpszJoint + strText;
}
} // namespace

CExtGridCellDuration::CExtGridCellDuration(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ModifyStyle(0x2000000, 0);
}

CExtGridCellDuration::~CExtGridCellDuration() = default;

CExtGridCell* CExtGridCellDuration::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellDuration::ValueSet(const COleDateTimeSpan& span)
{
    // Negative input is replaced before the range test, so it ends as a valid zero whatever its
    // size. NaN is not below zero and passes on to that test.
    COleDateTimeSpan spanNew = span.m_span < 0.0 ? DurationSpan(0.0, true) : span;
    // A span beyond what the cell can hold is no valid value, whoever made it.
    if (spanNew.GetStatus() == COleDateTimeSpan::valid && !DurationInRange(spanNew.m_span))
        spanNew.SetStatus(COleDateTimeSpan::invalid);
    // The old span is copied because OnValueChanged needs it after m_span is overwritten. A
    // refusal by OnValueChanging leaves the cell as it was.
    const COleDateTimeSpan spanOld = m_span;
    if (!OnValueChanging(spanOld, spanNew))
        return false;
    m_span = spanNew;
    OnValueChanged(spanOld, m_span);
    return true;
}

CString CExtGridCellDuration::SpanText(double lfDays, bool bDays, bool bHours, bool bMinutes, bool bSeconds)
{
    // Each shown field takes its share and leaves the rest in nTotal, so the amount of a hidden
    // field moves into the next smaller shown one. 1.5 days is 129600 seconds: with all fields
    // shown and the fallback unit this gives "1 Days 12:00:00", with the days hidden "36:00:00".
    // What is left after the smallest shown field is dropped.
    LONGLONG nTotal = DurationSeconds(lfDays);
    CString strDays, strHours, strMinutes, strSeconds;
    if (bDays)
    {
        const LONGLONG nDays = nTotal / 86400;
        nTotal %= 86400;
        CString strUnit;
        if (!g_ResourceManager->LoadStringDefault(strUnit, 30465))
            strUnit = " Days";
        strDays = CString(std::to_string(nDays).c_str()) + strUnit;
    }
    if (bHours)
    {
        strHours = DurationTwoDigits(nTotal / 3600);
        nTotal %= 3600;
    }
    if (bMinutes)
    {
        strMinutes = DurationTwoDigits(nTotal / 60);
        nTotal %= 60;
    }
    if (bSeconds)
        strSeconds = DurationTwoDigits(nTotal);
    // Joined from the smallest field to the largest, since DurationJoin puts each one in front.
    CString strText = strSeconds;
    DurationJoin(strText, strMinutes, ":");
    DurationJoin(strText, strHours, ":");
    DurationJoin(strText, strDays, " ");
    return strText;
}

bool CExtGridCellDuration::IsFieldVisible(INT) const { return true; }

bool CExtGridCellDuration::OnValueChanging(const COleDateTimeSpan&, const COleDateTimeSpan&) { return true; }

bool CExtGridCellDuration::OnValueChanged(const COleDateTimeSpan&, const COleDateTimeSpan&)
{
    // ValueSet and StepBy call this after the new span is stored and ignore the result, so a
    // change can be refused in OnValueChanging but not here.
    ModifyStyleEx(0, 0x80);
    return true;
}

void CExtGridCellDuration::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The loading branch reads these four values in the same order and widths; a change to one
        // side must be made to the other.
        ar << (DWORD)m_span.GetStatus() << (double)m_span.m_span << (BYTE)(m_nOptions & 0x1) << m_nEditorLimit;
        return;
    }
    const int nStatus = GridCellStoredStatusRead(ar);
    // The values are read into locals and checked first, so an archive exception leaves this
    // class's members untouched, although the base part has been loaded by then.
    double lfDays = 0.0;
    BYTE nOptions = 0;
    LONG nLimit = 0;
    ar >> lfDays >> nOptions >> nLimit;
    // A valid span is a number within the range.
    if (nStatus == COleDateTimeSpan::valid && !DurationInRange(lfDays))
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_span.m_span = lfDays;
    m_span.SetStatus((COleDateTimeSpan::DateTimeSpanStatus)nStatus);
    m_nOptions = (BYTE)(nOptions & 0x1);
    m_nEditorLimit = nLimit;
}

void CExtGridCellDuration::Empty()
{
    // Set directly, without asking OnValueChanging, so a derived class cannot refuse the emptying.
    m_span = DurationSpan(0.0, true);
    CExtGridCellEx::Empty();
}

void CExtGridCellDuration::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    // The const_cast only satisfies the macro, which wants a non-const pointer; the source is just
    // read.
    if (const CExtGridCellDuration* p = DYNAMIC_DOWNCAST(CExtGridCellDuration, const_cast<CExtGridCell*>(&other)))
    {
        m_span = p->m_span;
        m_nOptions = (BYTE)(p->m_nOptions & 0x1);
        m_nEditorLimit = p->m_nEditorLimit;
        return;
    }
    m_span = DurationSpan(0.0, true);
    m_nOptions = 0;
    m_nEditorLimit = 0x7FFFFFFE;
}

int CExtGridCellDuration::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    // Spans decide the order only when both are valid. Equal spans, an invalid one or a cell of
    // another class leave the result to the base comparison.
    if (const CExtGridCellDuration* p = DYNAMIC_DOWNCAST(CExtGridCellDuration, const_cast<CExtGridCell*>(&other)))
        if (m_span.GetStatus() == COleDateTimeSpan::valid && p->m_span.GetStatus() == COleDateTimeSpan::valid)
        {
            if (m_span.m_span < p->m_span.m_span)
                return -1;
            if (m_span.m_span > p->m_span.m_span)
                return 1;
        }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellDuration::TextGet(CString& strText) const
{
    strText.Empty();
    // The range is tested again before SpanText because converting a double too large for 64 bits
    // to an integer is undefined.
    if (CExtGridCellValueHooks::ShowsNoValue(*this) || m_span.GetStatus() != COleDateTimeSpan::valid
        || !DurationInRange(m_span.m_span))
        return;
    strText = SpanText(m_span.m_span, IsFieldVisible(1), IsFieldVisible(2), IsFieldVisible(3), IsFieldVisible(4));
}

void CExtGridCellDuration::TextSet(LPCSTR lpszText, bool)
{
    // Read as the leading decimal number; "nan" reads as no number (not as 0).
    const double lfDays = std::strtod(lpszText != nullptr ? lpszText : "", nullptr);
    // A text that is no number (NaN) is as invalid as one out of range.
    ValueSet(DurationSpan(lfDays, DurationInRange(lfDays)));
}

void CExtGridCellDuration::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    // A valid span out of range is shown as the invalid one it is.
    COleDateTimeSpan::DateTimeSpanStatus nStatus = m_span.GetStatus();
    if (nStatus == COleDateTimeSpan::valid && !DurationInRange(m_span.m_span))
        nStatus = COleDateTimeSpan::invalid;
    switch (nStatus)
    {
    case COleDateTimeSpan::valid:
        pVariant->vt = VT_R8;
        // The variant carries whole seconds, not the days held in the cell: 0.5 days gives
        // 43200.0.
        pVariant->dblVal = (double)DurationSeconds(m_span.m_span);
        break;
    case COleDateTimeSpan::invalid:
        pVariant->vt = VT_ERROR;
        pVariant->scode = 0;
        break;
    // Any other status keeps the VT_EMPTY that VariantClear left.
    default:
        break;
    }
}

bool CExtGridCellDuration::StepEnabled(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                       bool bUp)
{
    // The hook is asked first and, when it returns true, its bResult replaces the cell's own
    // answer.
    bool bResult = false;
    if (CExtGridCellValueHooks::StepHook(*this, wnd, nColNo, nRowNo, nColType, nRowType, true, bUp, bResult))
        return bResult;
    if (CExtGridCellValueHooks::ShowsNoValue(*this) || m_span.GetStatus() != COleDateTimeSpan::valid)
        return false;
    // Tries a step of one whole day without storing it: at 1.0 a decrement gives 0.0 and is
    // enabled, at 0.5 it would give -0.5 and is not.
    const double lfNew = m_span.m_span + (bUp ? 1.0 : -1.0);
    return DurationInRange(lfNew) && lfNew >= 0.0;
}

bool CExtGridCellDuration::StepBy(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  double lfDays)
{
    // The same hook as in StepEnabled, with false in place of true to tell a real step from a
    // query; the direction comes from the sign of lfDays.
    bool bResult = false;
    if (CExtGridCellValueHooks::StepHook(*this, wnd, nColNo, nRowNo, nColType, nRowType, false, lfDays > 0, bResult))
        return bResult;
    if (m_span.GetStatus() != COleDateTimeSpan::valid)
        return false;
    const double lfNew = m_span.m_span + lfDays;
    // A step beyond the range is refused, not shortened: at 3615897.0 one more day leaves the span
    // unchanged.
    if (!DurationInRange(lfNew))
        return false;
    const COleDateTimeSpan spanOld = m_span, spanNew = DurationSpan(lfNew, true);
    if (!OnValueChanging(spanOld, spanNew))
        return false;
    m_span = spanNew;
    OnValueChanged(spanOld, m_span);
    return true;
}

bool CExtGridCellDuration::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    return StepEnabled(wnd, nColNo, nRowNo, nColType, nRowType, true);
}

bool CExtGridCellDuration::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    return StepEnabled(wnd, nColNo, nRowNo, nColType, nRowType, false);
}

bool CExtGridCellDuration::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    return StepBy(wnd, nColNo, nRowNo, nColType, nRowType, 1.0);
}

bool CExtGridCellDuration::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    return StepBy(wnd, nColNo, nRowNo, nColType, nRowType, -1.0);
}

HWND CExtGridCellDuration::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                  const RECT& rcEditor)
{
    // The first function hands the cell's state to the editor, the second hides the items of
    // invisible fields: field 1, the days, is item 3 and field 4, the seconds, is item 6.
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceDuration>(
        *this, 0x80000000,
        [&](CExtGridInplaceDuration& editor) {
            editor.m_spanStart = m_span;
            editor.SetMaximum(m_nEditorLimit);
            // Option bit 0: a field stepped past its limit carries into its neighbour.
            editor.SetCarryMode((m_nOptions & 0x1) != 0);
        },
        [&](CExtGridInplaceDuration& editor) {
            // The editor's field types are the field indexes plus two.
            for (INT i = 1; i <= 4; ++i)
                if (!IsFieldVisible(i))
                    editor.ShowItem(i + 2, false);
        },
        pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
        rcEditor);
}

void CExtGridCellDuration::OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType, double lfDays,
                                                           bool bApply)
{
    // A change that is not yet applied leaves the cell's value alone. The notification below is
    // sent in both cases and carries the editor's number, not the value ValueSet stored.
    if (bApply)
        ValueSet(DurationSpan(lfDays, DurationInRange(lfDays)));
    CExtGridCellValueHooks::DurationChanged(*this, hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, lfDays, bApply);
}
