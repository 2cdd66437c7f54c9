/*
 * Edits the display settings of one trace: visibility, channels, value ranges, drawing mode and
 * colour. Handlers fetch the settings through CurrentParam, which points into the document, change
 * them there, and then call UpdateGraph and MarkModified. UpdateControls runs the other way and
 * must follow a change of trace or display mode, as the controls do not notice it themselves.
 * Range input from typing, spin buttons, the automatic range or a fixed-range channel ends in
 * ApplyRange, which decides what is stored, and ValidateRange, which sets the flags that
 * OnCtlColor turns into a warning background.
 */
#include "DatenspurDlg.h"

#include <framework/dlgdata.h>
#include <framework/commondlg.h>

#include "CExtPopupColorMenuWnd.h"
#include "EngineApp.h"
#include "OnlineMessungDlg.h"
#include "TelvDoc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>

namespace
{
// Indexed by trace number; UpdateControls offers the entry as the default colour of the palette.
const COLORREF kDefaultTraceColors[TELV_TRACE_COUNT] = {
    RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 255),
    RGB(255, 128, 255), RGB(255, 128, 128), RGB(128, 128, 255), RGB(255, 128, 0)
};

double LimitToDoubles(double v)
{
    // NaN has to leave early: its comparisons are false, so the min and max below would turn it
    // into DBL_MAX. Infinities do become the largest finite value of their sign.
    if (std::isnan(v))
        return v;
    return std::max(-DBL_MAX, std::min(DBL_MAX, v));
}

CString DatenspurLoadText(UINT id, const char* fallback)
{
    CString s;
    if (!s.LoadString(id) || s.IsEmpty())
        s = fallback;
    return s;
}

// An edit without a window yields an empty text, which ScanRangeValue rejects, so callers stay
// with the value they already have.
CString WindowTextOf(const CWnd& w)
{
    CString s;
    if (w.m_hWnd)
        w.GetWindowText(s);
    return s;
}
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CDatenspurDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CDatenspurDlg, CDialogEx)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_TRACE_SHOW, &CDatenspurDlg::OnShowClicked)
    ON_BN_CLICKED(IDC_TRACE_AUTO_A, &CDatenspurDlg::OnAutoAClicked)
    ON_BN_CLICKED(IDC_TRACE_AUTO_B, &CDatenspurDlg::OnAutoBClicked)
    ON_BN_CLICKED(IDC_TRACE_LINES, &CDatenspurDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_TRACE_POINTS, &CDatenspurDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_TRACE_RESET_POS, &CDatenspurDlg::OnResetPosition)
    ON_CBN_SELCHANGE(IDC_TRACE_CHANNEL_A, &CDatenspurDlg::OnChannelAChanged)
    ON_CBN_SELCHANGE(IDC_TRACE_CHANNEL_B, &CDatenspurDlg::OnChannelBChanged)
    ON_EN_CHANGE(IDC_TRACE_MIN_A, &CDatenspurDlg::OnRangeAChanged)
    ON_EN_CHANGE(IDC_TRACE_MAX_A, &CDatenspurDlg::OnRangeAChanged)
    ON_EN_CHANGE(IDC_TRACE_MIN_B, &CDatenspurDlg::OnRangeBChanged)
    ON_EN_CHANGE(IDC_TRACE_MAX_B, &CDatenspurDlg::OnRangeBChanged)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_TRACE_SPIN_MIN_A, IDC_TRACE_SPIN_MIN_B, &CDatenspurDlg::OnSpin)
    ON_REGISTERED_MESSAGE(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, &CDatenspurDlg::OnColorChangedFinally)
END_MESSAGE_MAP()

CDatenspurDlg::CDatenspurDlg(COnlineMessungDlg* pOwner)
    : CDialogEx(IDD_DATENSPUR, nullptr), m_pOwner(pOwner), m_bInvalidMinA(0), m_bInvalidMaxA(0), m_bInvalidMinB(0),
      m_bInvalidMaxB(0)
{
}

CDatenspurDlg::~CDatenspurDlg() {}

CTelvDoc* CDatenspurDlg::GetTelvDoc() const
{
    if (CTelvDoc* doc = dynamic_cast<CTelvDoc*>(m_pDocument))
        return doc;
    return m_pOwner ? m_pOwner->GetTelvDoc() : nullptr;
}

// Each display mode has its own set of traces, so the result depends on the mode and on the
// owner's current trace, clamped to a valid index. Fetch it anew in each handler instead of
// keeping it: after a switch an old pointer would still change the previous trace. Null without a
// document or owner.
_STRUCT_DATENSPUR_PARAM* CDatenspurDlg::CurrentParam() const
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc || !m_pOwner)
        return nullptr;
    const int trace = std::max(0, std::min(m_pOwner->m_nCurrentTrace, TELV_TRACE_COUNT - 1));
    return &doc->m_TraceParam[doc->CurrentMode()][trace];
}

// "1.500000" becomes "1.5" and "2.000000" becomes "2". The test for a point protects whole
// numbers: "100" would otherwise shrink to "1".
CString CDatenspurDlg::TrimTrailingZeros(const CString& text)
{
    CString s(text);
    if (s.Find('.') >= 0)
    {
        while (!s.IsEmpty() && s[s.GetLength() - 1] == '0')
            s = s.Left(s.GetLength() - 1);
        if (!s.IsEmpty() && s[s.GetLength() - 1] == '.')
            s = s.Left(s.GetLength() - 1);
    }
    return s;
}

CString CDatenspurDlg::FormatRangeValue(double value)
{
    CString s;
    // Six decimals are the finest the edits show: 0.1234567 appears as 0.123457.
    s.Format("%lf", value);
    return LocalizeDecimalPoint(TrimTrailingZeros(s));
}

// Accepts comma and point alike, so "1,5" gives 1.5 whatever the locale. On failure the caller's
// value stays untouched; ApplyRange and SpinRange rely on this by passing in the stored limit
// beforehand.
bool CDatenspurDlg::ScanRangeValue(const CString& text, double& value)
{
    CString s(text);
    s.Replace(',', '.');
    double v = 0.0;
    if (std::sscanf(s, "%lf", &v) != 1 || std::isnan(v))
        return false;
    value = LimitToDoubles(v);
    return true;
}

void CDatenspurDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRACE_SHOW, m_chkShow);
    DDX_Control(pDX, IDC_TRACE_LINE1, m_wndLine1);
    DDX_Control(pDX, IDC_TRACE_LABEL_A, m_lblA);
    DDX_Control(pDX, IDC_TRACE_CHANNEL_A, m_cboChannelA);
    DDX_Control(pDX, IDC_TRACE_LABEL_MIN_A, m_lblMinA);
    DDX_Control(pDX, IDC_TRACE_MIN_A, m_edtMinA);
    DDX_Control(pDX, IDC_TRACE_SPIN_MIN_A, m_spnMinA);
    DDX_Control(pDX, IDC_TRACE_AUTO_A, m_btnAutoA);
    DDX_Control(pDX, IDC_TRACE_LABEL_MAX_A, m_lblMaxA);
    DDX_Control(pDX, IDC_TRACE_MAX_A, m_edtMaxA);
    DDX_Control(pDX, IDC_TRACE_SPIN_MAX_A, m_spnMaxA);
    DDX_Control(pDX, IDC_TRACE_LABEL_B, m_lblB);
    DDX_Control(pDX, IDC_TRACE_CHANNEL_B, m_cboChannelB);
    DDX_Control(pDX, IDC_TRACE_LABEL_MIN_B, m_lblMinB);
    DDX_Control(pDX, IDC_TRACE_MIN_B, m_edtMinB);
    DDX_Control(pDX, IDC_TRACE_SPIN_MIN_B, m_spnMinB);
    DDX_Control(pDX, IDC_TRACE_AUTO_B, m_btnAutoB);
    DDX_Control(pDX, IDC_TRACE_LABEL_MAX_B, m_lblMaxB);
    DDX_Control(pDX, IDC_TRACE_MAX_B, m_edtMaxB);
    DDX_Control(pDX, IDC_TRACE_SPIN_MAX_B, m_spnMaxB);
    DDX_Control(pDX, IDC_TRACE_RESET_POS, m_btnResetPos);
    DDX_Control(pDX, IDC_TRACE_LINE2, m_wndLine2);
    DDX_Control(pDX, IDC_TRACE_LINES, m_radLines);
    DDX_Control(pDX, IDC_TRACE_POINTS, m_radPoints);
    DDX_Control(pDX, IDC_TRACE_COLOR, m_btnColor);
}

BOOL CDatenspurDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    for (CExtComboBox* list : {&m_cboChannelA, &m_cboChannelB})
    {
        list->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
        list->ResetContent();
        // List order must equal the order of m_ChannelDefs, since ChannelChanged uses the selected
        // position as an index into it. The item data carries the channel id, by which
        // UpdateControls finds the item again.
        for (int i = 0; i < theApp.m_ChannelDefs.GetCount(); ++i)
        {
            const CTelvApp::_STRUCT_WERTE_XY def = theApp.m_ChannelDefs.GetAt(i);
            const int index = list->AddString(def.strName);
            if (index >= 0)
                list->SetItemData(index, static_cast<DWORD_PTR>(def.nId));
        }
    }
    for (CEditReplace* edit : {&m_edtMinA, &m_edtMaxA, &m_edtMinB, &m_edtMaxB})
        edit->SetMode(CEditReplace::kFreeText, true);
    // Step sizes by how long a button is held: 1 at once, 10 after one second, 100 after six. They
    // arrive in OnSpin as iDelta.
    UDACCEL accel[3] = {{0, 1}, {1, 10}, {6, 100}};
    for (CExtSpinWnd* spin : {&m_spnMinA, &m_spnMaxA, &m_spnMinB, &m_spnMaxB})
    {
        spin->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
        spin->SetAccel(3, accel);
    }
    // The palette offers the trace's default colour, no custom colour.
    m_btnColor.m_bEnableBtnColorDefault = true;
    m_btnColor.m_bEnableBtnColorCustom = false;
    m_brWarning.CreateSolidBrush(WARNING_COLOR);
    return TRUE;
}

void CDatenspurDlg::MarkModified()
{
    if (CTelvDoc* doc = GetTelvDoc())
        doc->SetModifiedFlag(TRUE);
}

void CDatenspurDlg::UpdateGraph(int nRefresh)
{
    if (m_pOwner)
        m_pOwner->UpdateGraph(nRefresh);
}

// The rectangle is invalidated in the dialog, so the control's screen coordinates are converted to
// the dialog's client area first.
void CDatenspurDlg::InvalidateControlArea(CWnd& control)
{
    if (!control.m_hWnd || !m_hWnd)
        return;
    CRect rc;
    control.GetWindowRect(&rc);
    ScreenToClient(&rc);
    InvalidateRect(&rc, TRUE);
}

void CDatenspurDlg::SetEditNumber(CEditReplace& edit, double value, bool notify)
{
    edit.SetText(FormatRangeValue(value), notify);
}

void CDatenspurDlg::UpdateControls()
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p || !m_hWnd)
        return;
    m_chkShow.SetCheck(p->bEnabled ? BST_CHECKED : BST_UNCHECKED);
    m_radLines.SetCheck(p->nMode == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_radPoints.SetCheck(p->nMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    struct Select { CExtComboBox* list; int id; };
    for (const Select& s : {Select{&m_cboChannelA, p->nChannelA}, Select{&m_cboChannelB, p->nChannelB}})
    {
        // Deselected first, so that an id without a matching item, such as -1 for no channel,
        // leaves the list empty instead of showing the previous trace's channel.
        s.list->SetCurSel(-1);
        for (int i = 0; i < s.list->GetCount(); ++i)
            if (static_cast<int>(s.list->GetItemData(i)) == s.id)
            {
                s.list->SetCurSel(i);
                break;
            }
    }
    // Filled with notify off: ApplyRange must not run between the two calls, when the new trace's
    // minimum stands beside the old trace's maximum and the pair could be stored. ValidateRange is
    // therefore called directly once both texts are in place.
    SetEditNumber(m_edtMinA, p->dMinA, false);
    SetEditNumber(m_edtMaxA, p->dMaxA, false);
    ValidateRange(false);
    SetEditNumber(m_edtMinB, p->dMinB, false);
    SetEditNumber(m_edtMaxB, p->dMaxB, false);
    ValidateRange(true);
    const int trace = m_pOwner ? std::max(0, std::min(m_pOwner->m_nCurrentTrace, TELV_TRACE_COUNT - 1)) : 0;
    m_btnColor.m_clrDefault = kDefaultTraceColors[trace];
    m_btnColor.m_clrSelected = p->crColor;
    m_btnColor.Invalidate();
    if (m_pOwner && m_pOwner->m_wndPosition.m_hWnd)
        m_pOwner->m_wndPosition.SendMessage(TBM_SETPOS, TRUE, p->nOffsetY);
    UpdateModeControls();
}

// Adapts labels, visibility and enabling to the mode. The time display needs only the A side; the
// XY display needs both and names the A side as X. It reads the settings but does not change them.
void CDatenspurDlg::UpdateModeControls()
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    CTelvDoc* doc = GetTelvDoc();
    if (!p || !doc || !m_hWnd)
        return;
    const bool xy = doc->CurrentMode() == TELV_DISPLAY_XY;
    m_lblA.SetWindowText(xy ? DatenspurLoadText(IDS_X_WERT, "X-Wert:") : DatenspurLoadText(IDS_WERT, "Wert:"));
    m_lblMinA.SetWindowText(xy ? DatenspurLoadText(IDS_X_MINIMUM, "X-Minimum:") : DatenspurLoadText(IDS_MINIMUM, "Minimum:"));
    m_lblMaxA.SetWindowText(xy ? DatenspurLoadText(IDS_X_MAXIMUM, "X-Maximum:") : DatenspurLoadText(IDS_MAXIMUM, "Maximum:"));
    CWnd* second[] = {&m_lblB, &m_cboChannelB, &m_lblMinB, &m_edtMinB, &m_spnMinB,
                      &m_lblMaxB, &m_edtMaxB, &m_spnMaxB, &m_btnAutoB};
    for (CWnd* w : second)
        w->ShowWindow(xy ? SW_SHOW : SW_HIDE);
    m_btnResetPos.ShowWindow(xy ? SW_HIDE : SW_SHOW);
    const bool hasA = p->nChannelA != -1;
    const bool hasB = p->nChannelB != -1;
    if (!xy)
    {
        for (CWnd* w : {static_cast<CWnd*>(&m_edtMinA), static_cast<CWnd*>(&m_spnMinA),
                        static_cast<CWnd*>(&m_edtMaxA), static_cast<CWnd*>(&m_spnMaxA)})
            w->EnableWindow(TRUE);
        // Only the tick on screen goes; bEnabled in the document keeps its value.
        if (!hasA)
            m_chkShow.SetCheck(BST_UNCHECKED);
        m_chkShow.EnableWindow(hasA);
        m_btnAutoA.EnableWindow(hasA);
        return;
    }
    const bool ok = hasA && hasB;
    if (!ok)
        m_chkShow.SetCheck(BST_UNCHECKED);
    m_chkShow.EnableWindow(ok);
    struct Side { bool fixed; CWnd* w[4]; CWnd* autoButton; };
    const Side sides[2] = {
        {theApp.m_ChannelDefs.GetAt(p->nChannelAIndex).bFixedRange != 0,
         {&m_edtMinA, &m_spnMinA, &m_edtMaxA, &m_spnMaxA}, &m_btnAutoA},
        {theApp.m_ChannelDefs.GetAt(p->nChannelBIndex).bFixedRange != 0,
         {&m_edtMinB, &m_spnMinB, &m_edtMaxB, &m_spnMaxB}, &m_btnAutoB},
    };
    // A channel with a fixed range locks its limits and its automatic button, but only in the XY
    // display; the time display has returned above with the edits enabled.
    for (const Side& s : sides)
    {
        for (CWnd* w : s.w)
            w->EnableWindow(!s.fixed);
        s.autoButton->EnableWindow(!s.fixed && ok);
    }
}

// The flag is 1 when the document is in XY mode and at least one enabled trace has a fixed range
// on both axes. It looks at the whole set of XY traces, so it has to be recomputed after a change
// of channel or visibility.
void CDatenspurDlg::UpdateCircleScaleFlag()
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc)
        return;
    int flag = 0;
    if (doc->CurrentMode() == TELV_DISPLAY_XY)
    {
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            const _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[TELV_DISPLAY_XY][t];
            if (p.bEnabled && theApp.m_ChannelDefs.GetAt(p.nChannelAIndex).bFixedRange &&
                theApp.m_ChannelDefs.GetAt(p.nChannelBIndex).bFixedRange)
                flag = 1;
        }
    }
    doc->m_bCircleScale = flag;
}

// ---- ranges ----

void CDatenspurDlg::ApplyRange(bool bSecond)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p || !m_hWnd)
        return;
    double& storedMin = bSecond ? p->dMinB : p->dMinA;
    double& storedMax = bSecond ? p->dMaxB : p->dMaxA;
    double a = storedMin, b = storedMax;
    // A text that is no number leaves the stored value in force (and shows the warning).
    const bool okA = ScanRangeValue(WindowTextOf(bSecond ? m_edtMinB : m_edtMinA), a);
    const bool okB = ScanRangeValue(WindowTextOf(bSecond ? m_edtMaxB : m_edtMaxA), b);
    if (okA || okB)
    {
        // With a maximum of 3 a typed minimum of 5 is stored as 2, giving the range 2 to 3. The
        // text stays "5", so the user's typing is not overwritten, and ValidateRange marks both
        // edits.
        if (a >= b)
            a = b - 1;
        // Only a range the graph can divide by is stored: the document keeps loading.
        if (IsUsableRange(a, b) && (a != storedMin || b != storedMax))
        {
            storedMin = a;
            storedMax = b;
            UpdateGraph(1);
            MarkModified();
        }
    }
    ValidateRange(bSecond);
}

// Marks an edit when its text is no number or differs from the stored limit; a minimum not below
// the maximum marks both. Comparing with the stored value makes it depend on ApplyRange having run
// first, otherwise a fresh valid entry would be marked too.
void CDatenspurDlg::ValidateRange(bool bSecond)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p || !m_hWnd)
        return;
    CEditReplace& minEdit = bSecond ? m_edtMinB : m_edtMinA;
    CEditReplace& maxEdit = bSecond ? m_edtMaxB : m_edtMaxA;
    double a = 0, b = 0;
    const bool okA = ScanRangeValue(WindowTextOf(minEdit), a);
    const bool okB = ScanRangeValue(WindowTextOf(maxEdit), b);
    const bool empty = okA && okB && a >= b;
    const int invalidMin = (!okA || a != (bSecond ? p->dMinB : p->dMinA) || empty) ? 1 : 0;
    const int invalidMax = (!okB || b != (bSecond ? p->dMaxB : p->dMaxA) || empty) ? 1 : 0;
    (bSecond ? m_bInvalidMinB : m_bInvalidMinA) = invalidMin;
    (bSecond ? m_bInvalidMaxB : m_bInvalidMaxA) = invalidMax;
    // The flags take effect only when OnCtlColor is asked for a background again, hence the
    // repaint even if a flag did not change.
    InvalidateControlArea(minEdit);
    InvalidateControlArea(maxEdit);
}

// Fits the range to the samples on display: finds the smallest and largest finite value, widens
// the span for the time display, rounds it and passes it through the edits to ApplyRange. Without
// a channel, samples or a finite value the range stays as it is.
void CDatenspurDlg::AutoRange(bool bSecond)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    CTelvDoc* doc = GetTelvDoc();
    if (!p || !doc || !m_hWnd)
        return;
    const int id = bSecond ? p->nChannelB : p->nChannelA;
    if (id == -1)
        return;
    const int spd = doc->CurrentMode() == TELV_DISPLAY_XY ? doc->m_nSamplesPerDivXY : doc->m_nSamplesPerDivTime;
    // No more samples than the screen spans and the stream holds; the buffer's capacity limits n
    // once more below, under the lock.
    int n = std::min(spd * TELV_DIVISIONS, theApp.m_StreamFile.GetHeldCount());
    if (n < 1)
        return;
    // Channel ids are one less than their place in dValue, so id 0 reads dValue[1].
    const int element = id + 1;
    if (element < 0 || element >= TELV_VALUE_COUNT)
        return;
    double lo = DBL_MAX, hi = -DBL_MAX;
    CTraceProcessor* proc = doc->m_pTraceProcessor;
    if (!proc)
        return;
    {
        // The calculation worker refills these buffers meanwhile: read them under its lock.
        CEngineLockGuard guard(proc->m_lock);
        // While the display is held the range buffer is scanned, otherwise the live one, so the
        // result fits what the processor has for that state.
        const _STRUCT_MESSWERTE* values = proc->m_bHold ? proc->m_pRange : proc->m_pLive;
        n = std::min(n, proc->m_nCapacity);
        if (!values || n < 1)
            return;
        for (int i = (id == TELV_MAX_CHANNEL_ID) ? 1 : 0; i < n; ++i)
        {
            const double v = values[i].dValue[element];
            if (!std::isfinite(v))
                continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Still the starting values, DBL_MAX above -DBL_MAX, if no sample was finite.
    if (lo > hi)
        return;
    // A constant signal has no span, and log10(0) further down would give no usable exponent. A
    // steady 5 becomes 4.9 to 5.1.
    if (lo == hi)
    {
        hi += 0.1;
        lo -= 0.1;
    }
    const double mid = (hi + lo) * 0.5;
    // The time display gets half the span extra, spread evenly around the middle: values from 1 to
    // 3 give 0.5 to 3.5. The XY display uses the span as it is.
    const double factor = doc->CurrentMode() == TELV_DISPLAY_TIME ? 1.5 : 1.0;
    const double hi1 = (hi - mid) * factor + mid;
    const double lo1 = mid - (mid - lo) * factor;
    // Rounds both limits inwards to steps of 10^(e - 2). An XY span from 0 to 12.347 has e = 1 and
    // scale = 10, so the maximum becomes 12.3. The step is at most a hundredth of the span, so
    // rounding cannot close the range.
    const double e = std::floor(std::log10(hi1 - lo1));
    const double scale = std::pow(10.0, 2.0 - e);
    const double lo2 = std::ceil(lo1 * scale) / scale;
    const double hi2 = std::floor(hi1 * scale) / scale;
    if (!std::isfinite(lo2) || !std::isfinite(hi2))
        return;
    // Notifications may run ApplyRange after the first text, with the new minimum against the old
    // maximum. The explicit call at the end reads both final texts and settles the stored pair.
    SetEditNumber(bSecond ? m_edtMinB : m_edtMinA, lo2, true);
    SetEditNumber(bSecond ? m_edtMaxB : m_edtMaxA, hi2, true);
    ApplyRange(bSecond);
}

void CDatenspurDlg::SpinRange(bool bSecond, bool bMaximum, int delta)
{
    CEditReplace& minEdit = bSecond ? m_edtMinB : m_edtMinA;
    CEditReplace& maxEdit = bSecond ? m_edtMaxB : m_edtMaxA;
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p)
        return;
    // Stepping starts from the text where it is a number and from the stored limit otherwise.
    double a = bSecond ? p->dMinB : p->dMinA, b = bSecond ? p->dMaxB : p->dMaxA;
    ScanRangeValue(WindowTextOf(minEdit), a);
    ScanRangeValue(WindowTextOf(maxEdit), b);
    // The moved limit stops one unit away from the other, which stays put: with 0 to 5, a step of
    // -10 on the maximum gives max(-5, 1) = 1.
    if (bMaximum)
        SetEditNumber(maxEdit, LimitToDoubles(std::max(b + delta, a + 1)), true);
    else
        SetEditNumber(minEdit, LimitToDoubles(std::min(a + delta, b - 1)), true);
    ApplyRange(bSecond);
}

void CDatenspurDlg::ChannelChanged(bool bSecond)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    CTelvDoc* doc = GetTelvDoc();
    CExtComboBox& list = bSecond ? m_cboChannelB : m_cboChannelA;
    if (!p || !doc)
        return;
    const int sel = list.GetCurSel();
    int& index = bSecond ? p->nChannelBIndex : p->nChannelAIndex;
    // Picking the same channel again ends here, so limits the user has set are kept and the
    // document is not marked as modified.
    if (sel < 0 || sel == index)
        return;
    (bSecond ? p->nChannelB : p->nChannelA) = static_cast<int>(list.GetItemData(sel));
    // Id and index are stored as a pair and must change together before the calls below, as
    // UpdateCircleScaleFlag and UpdateModeControls look up the definition by index.
    index = sel;
    UpdateCircleScaleFlag();
    UpdateModeControls();
    UpdateGraph(1);
    MarkModified();
    const CTelvApp::_STRUCT_WERTE_XY def = theApp.m_ChannelDefs.GetAt(sel);
    // Only the XY display takes over the channel's own limits. They go through the edits, as typed
    // input would, and the final ApplyRange stores them as a pair.
    if (doc->CurrentMode() == TELV_DISPLAY_XY && def.bFixedRange)
    {
        CString text;
        text.Format("%d", def.nMin);
        (bSecond ? m_edtMinB : m_edtMinA).SetText(text, true);
        text.Format("%d", def.nMax);
        (bSecond ? m_edtMaxB : m_edtMaxA).SetText(text, true);
        ApplyRange(bSecond);
    }
    InvalidateControlArea(list);
}

// ---- handlers ----

void CDatenspurDlg::OnShowClicked()
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p)
        return;
    const int on = m_chkShow.GetCheck() == BST_CHECKED ? 1 : 0;
    if (on == p->bEnabled)
        return;
    p->bEnabled = on;
    UpdateCircleScaleFlag();
    UpdateGraph(1);
    MarkModified();
}

// Serves both radio buttons. The mode is read from the lines button alone: 0 for lines, 1 for
// points.
void CDatenspurDlg::OnModeClicked()
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (!p)
        return;
    const int mode = m_radLines.GetCheck() == BST_CHECKED ? 0 : 1;
    if (mode == p->nMode)
        return;
    p->nMode = mode;
    UpdateGraph(0);
    MarkModified();
}

void CDatenspurDlg::OnResetPosition()
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    CTelvDoc* doc = GetTelvDoc();
    // Only the time display uses the offset here; at 0 there is nothing to reset, and the document
    // stays unmodified.
    if (!p || !doc || doc->CurrentMode() != TELV_DISPLAY_TIME || p->nOffsetY == 0)
        return;
    p->nOffsetY = 0;
    if (m_pOwner && m_pOwner->m_wndPosition.m_hWnd)
        m_pOwner->m_wndPosition.SendMessage(TBM_SETPOS, TRUE, 0);
    UpdateGraph(1);
    MarkModified();
}

void CDatenspurDlg::OnAutoAClicked() { AutoRange(false); }
void CDatenspurDlg::OnAutoBClicked() { AutoRange(true); }
void CDatenspurDlg::OnChannelAChanged() { ChannelChanged(false); }
void CDatenspurDlg::OnChannelBChanged() { ChannelChanged(true); }
void CDatenspurDlg::OnRangeAChanged() { ApplyRange(false); }
void CDatenspurDlg::OnRangeBChanged() { ApplyRange(true); }

void CDatenspurDlg::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    const int delta = ud ? ud->iDelta : 0;
    switch (nID)
    {
    case IDC_TRACE_SPIN_MIN_A: SpinRange(false, false, delta); break;
    case IDC_TRACE_SPIN_MAX_A: SpinRange(false, true, delta); break;
    case IDC_TRACE_SPIN_MIN_B: SpinRange(true, false, delta); break;
    case IDC_TRACE_SPIN_MAX_B: SpinRange(true, true, delta); break;
    default: break;
    }
    // A result of 0 lets the spin control move its own position, which is not used here: the
    // limits change by iDelta alone.
    if (pResult)
        *pResult = 0;
}

LRESULT CDatenspurDlg::OnColorChangedFinally(WPARAM, LPARAM)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    // The new colour is taken from the button, not from the message parameters. Choosing the
    // colour already stored changes nothing.
    if (!p || p->crColor == m_btnColor.m_clrSelected)
        return 0;
    p->crColor = m_btnColor.m_clrSelected;
    UpdateGraph(0);
    MarkModified();
    return 0;
}

HBRUSH CDatenspurDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    _STRUCT_DATENSPUR_PARAM* p = CurrentParam();
    if (nCtlColor == CTLCOLOR_EDIT && pWnd && pDC && p)
    {
        const HWND h = pWnd->m_hWnd;
        // A list is marked while its side has no channel, an edit while ValidateRange has flagged
        // it.
        const bool warn = (h == m_cboChannelA.m_hWnd && p->nChannelA == -1) ||
                          (h == m_cboChannelB.m_hWnd && p->nChannelB == -1) ||
                          (h == m_edtMinA.m_hWnd && m_bInvalidMinA) || (h == m_edtMaxA.m_hWnd && m_bInvalidMaxA) ||
                          (h == m_edtMinB.m_hWnd && m_bInvalidMinB) || (h == m_edtMaxB.m_hWnd && m_bInvalidMaxB);
        if (warn)
        {
            // The text's background and the brush need the same colour, otherwise the letters
            // would stand on boxes of another shade. The brush still belongs to the dialog, and
            // the caller must not delete it.
            pDC->SetBkColor(WARNING_COLOR);
            return static_cast<HBRUSH>(m_brWarning.GetSafeHandle());
        }
    }
    return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDatenspurDlg::OnPaint()
{
    {
        // The inner block ends the paint cycle, which validates the dialog's area, before the spin
        // controls are invalidated. Without a paint DC the area would stay invalid and WM_PAINT
        // would keep coming.
        CPaintDC dc(this);
    }
    for (CExtSpinWnd* spin : {&m_spnMinA, &m_spnMaxA, &m_spnMinB, &m_spnMaxB})
        if (spin->m_hWnd)
            spin->Invalidate(TRUE);
}

void CDatenspurDlg::OnDestroy()
{
    // Counterpart of CreateSolidBrush in OnInitDialog, so that a window created again from this
    // object starts with a new brush.
    m_brWarning.DeleteObject();
    CDialogEx::OnDestroy();
}
