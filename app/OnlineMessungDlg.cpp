/*
 * Runs the oscilloscope window between its controls, the document and the graph object m_Grafik. A
 * handler writes the changed setting into the document and calls UpdateGraph, which lets m_Grafik
 * take up the new state, drops the cached picture and invalidates the graph's rectangle; the next
 * paint builds the picture again and copies it to the screen. The window is created before it
 * joins a document, so the methods check for one, and InitialUpdate later brings the controls in
 * line with it. Painting, scaling and invalidation share m_rcGraph, which must be measured again
 * after a size change.
 */
#include "OnlineMessungDlg.h"

#include <framework/dlgdata.h>

#include "DatenspurDlg.h"
#include "EngineApp.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "GdiPlusBitmap.h"
#include "MemoryDC.h"
#include "TelvDoc.h"
#include "TelvGrafikMessages.h"
#include "TelvMessages.h"
#include "VersionInfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Rounds half away from zero.
int RoundHalfAway(double v)
{
    // The cast cuts towards zero, but the value is whole by then: 2.5 gives floor(3.0) = 3 and
    // -2.5 gives ceil(-3.0) = -3, so offsets on both sides of zero round alike.
    return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}
}

IMPLEMENT_DYNAMIC(COnlineMessungDlg, CDialogEx)

BEGIN_MESSAGE_MAP(COnlineMessungDlg, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_REGISTERED_MESSAGE(CExtPaintManager::g_nMsgPaintInheritedBackground, &COnlineMessungDlg::OnPaintInheritedBackground)
    ON_REGISTERED_MESSAGE(WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE, &COnlineMessungDlg::OnGrafikInvalidate)
    ON_REGISTERED_MESSAGE(WM_USER_GRAFIK_UPDATE_AND_INVALIDATE, &COnlineMessungDlg::OnGrafikUpdateAndInvalidate)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SCOPE_POSITION, &COnlineMessungDlg::OnPositionReleased)
    ON_CBN_SELCHANGE(IDC_SCOPE_TIMEBASE, &COnlineMessungDlg::OnTimeBaseChanged)
    ON_BN_CLICKED(IDC_SCOPE_TIME, &COnlineMessungDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_SCOPE_XY, &COnlineMessungDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_SCOPE_LEGEND, &COnlineMessungDlg::OnLegendClicked)
    ON_BN_CLICKED(IDC_SCOPE_ANTIALIAS, &COnlineMessungDlg::OnAntialiasClicked)
    ON_BN_CLICKED(IDC_SCOPE_ACCU, &COnlineMessungDlg::OnAccuClicked)
    ON_BN_CLICKED(IDC_SCOPE_ACCU_RESET, &COnlineMessungDlg::OnAccuResetClicked)
    ON_BN_CLICKED(IDC_SCOPE_END, &COnlineMessungDlg::OnEndClicked)
END_MESSAGE_MAP()

COnlineMessungDlg::COnlineMessungDlg(CWnd* pParent)
    : COnlineMessungDlgBase(IDD_ONLINE_MESSUNG, pParent), m_pCachedPicture(nullptr), m_pDatenspurDlg(nullptr),
      m_nCurrentTrace(0), m_bTrackbarDragging(0), m_nLastPlotHeight(-1), m_rcGraph(0, 0, 0, 0)
{
    // GDI+ must be running before the window exists and can paint.
    TelvEnsureGdiplus();
    // Themed child controls ask this window to paint their background.
    if (CExtPaintManager* pm = g_PaintManagerHolder.GetCurrentPaintManager())
        pm->m_nBackgroundSwitches |= 0x01;
    // OnInitDialog runs inside this call. Virtual calls reach the overrides of this class here,
    // but would not reach those of a class derived from it, whose part is not constructed yet.
    Create(IDD_ONLINE_MESSUNG, pParent);
}

// After OnDestroy both pointers are null and nothing is left to do; the deletes matter when the
// window was not torn down that way.
COnlineMessungDlg::~COnlineMessungDlg()
{
    DropCachedPicture();
    delete m_pDatenspurDlg;
    m_pDatenspurDlg = nullptr;
}

CTelvDoc* COnlineMessungDlg::GetTelvDoc() const
{
    // Null while no document is joined, and also when the joined one is of another type; callers
    // have to check.
    return dynamic_cast<CTelvDoc*>(m_pDocument);
}

void COnlineMessungDlg::DoDataExchange(CDataExchange* pDX)
{
    COnlineMessungDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCOPE_GRAPH, m_wndGraphArea);
    DDX_Control(pDX, IDC_SCOPE_POSITION, m_wndPosition);
    DDX_Control(pDX, IDC_SCOPE_SCROLL, m_wndScroll);
    DDX_Control(pDX, IDC_SCOPE_END, m_btnEnd);
    DDX_Control(pDX, IDC_SCOPE_GROUP_VIEW, m_grpView);
    DDX_Control(pDX, IDC_SCOPE_LABEL_MODE, m_lblMode);
    DDX_Control(pDX, IDC_SCOPE_TIME, m_radTime);
    DDX_Control(pDX, IDC_SCOPE_XY, m_radXY);
    DDX_Control(pDX, IDC_SCOPE_LABEL_TIMEBASE, m_lblTimeBase);
    DDX_Control(pDX, IDC_SCOPE_TIMEBASE, m_cboTimeBase);
    DDX_Control(pDX, IDC_SCOPE_LINE, m_wndLine);
    DDX_Control(pDX, IDC_SCOPE_LABEL_SHOW, m_lblShow);
    DDX_Control(pDX, IDC_SCOPE_LEGEND, m_chkLegend);
    DDX_Control(pDX, IDC_SCOPE_ANTIALIAS, m_chkAntialias);
    DDX_Control(pDX, IDC_SCOPE_GROUP_ACCU, m_grpAccu);
    DDX_Control(pDX, IDC_SCOPE_ACCU, m_chkAccu);
    DDX_Control(pDX, IDC_SCOPE_ACCU_RESET, m_btnAccuReset);
    DDX_Control(pDX, IDC_SCOPE_TRACE_LABEL, m_lblTrace);
    DDX_Control(pDX, IDC_SCOPE_TRACE_SELECT, m_wndTraceSelect);
    DDX_Control(pDX, IDC_SCOPE_TAB, m_wndTab);
}

BOOL COnlineMessungDlg::OnInitDialog()
{
    // The base call comes first: its data exchange attaches the control members to their windows,
    // which the lines below use.
    COnlineMessungDlgBase::OnInitDialog();
    m_grpView.SetStyle(CExtGroupBox::STYLE_CAPTION);
    m_grpAccu.SetStyle(CExtGroupBox::STYLE_CAPTION);
    // The group boxes paint their whole face: they go below the controls they frame.
    for (CWnd* group : {static_cast<CWnd*>(&m_grpView), static_cast<CWnd*>(&m_grpAccu)})
        group->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Index -1 addresses the selection field of the combo box, not the rows of its list.
    m_cboTimeBase.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);

    m_nCurrentTrace = 0;
    LOGFONTA lf;
    // The bold font is derived from the one the tab already has; with no font set, the tab stays
    // as it is. m_fontTab is a member because the control keeps using the handle. The font and
    // padding are set before AdjustRect, since they decide how high the tab's header is.
    HFONT hTabFont = reinterpret_cast<HFONT>(m_wndTab.SendMessage(WM_GETFONT));
    if (hTabFont && ::GetObjectA(hTabFont, sizeof(lf), &lf))
    {
        lf.lfWeight = FW_BOLD;
        if (m_fontTab.CreateFontIndirect(&lf))
            m_wndTab.SetFont(&m_fontTab);
    }
    m_wndTab.SetPadding(CSize(7, 3));
    // The item starts empty; UpdateTabText can only set the text of an item that exists.
    m_wndTab.InsertItem(0, "");
    UpdateTabText();

    m_pDatenspurDlg = new CDatenspurDlg(this);
    // If creation fails, the object stays without a window, which is why other methods test m_hWnd
    // as well as the pointer.
    if (m_pDatenspurDlg->Create(IDD_DATENSPUR, &m_wndTab))
    {
        if (CDocumentEx* doc = m_pDocument)
            doc->AddDialog(m_pDatenspurDlg);
        VsEnableThemeDialogTexture(m_pDatenspurDlg->m_hWnd);
        CRect rc;
        m_wndTab.GetClientRect(&rc);
        // AdjustRect cuts the header off the tab's client rectangle. The page is a child of the
        // tab, so the result can be used for MoveWindow without conversion.
        m_wndTab.AdjustRect(FALSE, &rc);
        m_pDatenspurDlg->MoveWindow(&rc);
        m_pDatenspurDlg->ShowWindow(SW_SHOW);
    }

    // Positions 0 to 7 are trace indices, and the range has to agree with TELV_TRACE_COUNT, which
    // limits the steps in OnHScroll.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS, 0, 7, 0, m_nCurrentTrace, 0};
    m_wndTraceSelect.SetScrollInfo(&si, TRUE);

    m_radTime.SetCheck(BST_CHECKED);
    m_btnEnd.LoadIconsByIds(IDI_SCOPE_END);

    m_wndGraphArea.GetWindowRect(&m_rcGraph);
    ScreenToClient(&m_rcGraph);
    // Sent, not posted, so the handler has run when the call returns. Without a document it only
    // measures the rectangle, because RescaleTracePositions and UpdateGraph return early.
    SendMessage(WM_USER_GRAFIK_UPDATE_AND_INVALIDATE, reinterpret_cast<WPARAM>(&m_wndGraphArea), 0);

    AddAnchor(IDC_SCOPE_GRAPH, 0, 0, 100, 100);
    AddAnchor(IDC_SCOPE_POSITION, 100, 0, 100, 100);
    AddAnchor(IDC_SCOPE_SCROLL, 0, 100, 100, 100);
    AddAnchor(IDC_SCOPE_END, 100, 100, 100, 100);
    static const UINT kRight[] = {IDC_SCOPE_GROUP_VIEW, IDC_SCOPE_LABEL_MODE, IDC_SCOPE_TIME, IDC_SCOPE_XY,
                                  IDC_SCOPE_LABEL_TIMEBASE, IDC_SCOPE_TIMEBASE, IDC_SCOPE_LINE, IDC_SCOPE_LABEL_SHOW,
                                  IDC_SCOPE_LEGEND, IDC_SCOPE_ANTIALIAS, IDC_SCOPE_GROUP_ACCU, IDC_SCOPE_ACCU,
                                  IDC_SCOPE_ACCU_RESET, IDC_SCOPE_TRACE_LABEL, IDC_SCOPE_TRACE_SELECT, IDC_SCOPE_TAB};
    for (UINT id : kRight)
        AddAnchor(id, 100, 0, 100, 0);
    return TRUE;
}

// Traces count from 0 inside and from 1 on the screen: index 0 shows as "Datenspur 1" with the
// fallback text. A format from the resources must take exactly one int, as that is what snprintf
// is given.
void COnlineMessungDlg::UpdateTabText()
{
    if (!m_wndTab.m_hWnd)
        return;
    CString format;
    if (!format.LoadString(IDS_DATENSPUR_TAB) || format.IsEmpty())
        format = "Datenspur %d";
    char text[255];
    std::snprintf(text, sizeof(text), format, m_nCurrentTrace + 1);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    m_wndTab.SetItem(0, &item);
}

void COnlineMessungDlg::OnUpdate(CObject*, LPARAM lHint, CObject*)
{
    // Hints other than 0 and 3 leave the graph as it is.
    if (lHint == 0 || lHint == 3)
        UpdateGraph(0);
}

void COnlineMessungDlg::InitialUpdate()
{
    // Brings the controls in line with the document. Setting a check mark from code sends no click
    // notification, so the handlers below do not run and the document is not marked as modified by
    // it.
    if (m_hWnd)
        UpdateData(FALSE);
    OnUpdate(nullptr, 0, nullptr);
    CTelvDoc* doc = GetTelvDoc();
    if (!doc || !m_hWnd)
        return;
    // The trace settings were created before this window joined the document.
    if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd && !m_pDatenspurDlg->m_pDocument)
        doc->AddDialog(m_pDatenspurDlg);
    m_radTime.SetCheck(doc->m_nDisplayMode == TELV_DISPLAY_TIME ? BST_CHECKED : BST_UNCHECKED);
    m_radXY.SetCheck(doc->m_nDisplayMode == TELV_DISPLAY_XY ? BST_CHECKED : BST_UNCHECKED);
    m_chkAccu.SetCheck(doc->m_bAccumulate ? BST_CHECKED : BST_UNCHECKED);
    // The restart is requested exactly when accumulation is on.
    doc->m_bAccumulateRestart = doc->m_bAccumulate;
    m_chkLegend.SetCheck(doc->m_bLegend ? BST_CHECKED : BST_UNCHECKED);
    m_chkAntialias.SetCheck(doc->m_bAntialias ? BST_CHECKED : BST_UNCHECKED);
    if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd)
    {
        m_pDatenspurDlg->UpdateControls();
        m_pDatenspurDlg->UpdateCircleScaleFlag();
    }
    FillTimeBaseCombo();
    RescaleTracePositions();
    UpdateGraph(0);
}

void COnlineMessungDlg::DropCachedPicture()
{
    delete m_pCachedPicture;
    m_pCachedPicture = nullptr;
}

// The order counts: m_Grafik is updated first, then the outdated picture goes, then a paint is
// requested, which finds no picture and draws the new state. nRefresh is only passed on; the time
// base, mode, position, end and size paths give 1, the check boxes and document updates 0. The
// rectangle is invalidated without erasing because the picture covers it.
void COnlineMessungDlg::UpdateGraph(int nRefresh)
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc || !m_hWnd)
        return;
    m_Grafik.Update(doc, m_rcGraph, this, &m_wndScroll, &m_btnEnd, 0, nRefresh);
    DropCachedPicture();
    InvalidateRect(&m_rcGraph, FALSE);
}

// Keeps the time-mode traces at the same relative height when the plot changes size. With a plot
// going from 400 to 200 pixels, an offset of 50 becomes 50 * 200 / 400 = 25. XY offsets are not
// touched.
void COnlineMessungDlg::RescaleTracePositions()
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc || !m_hWnd)
        return;
    const int now = m_rcGraph.Height() - COnlineMessungGrafik::OVERVIEW_HEIGHT;
    // On the first pass with a document the last height is still -1, so old equals now, the factor
    // is 1 and a newly opened document is not marked as modified.
    const int old = m_nLastPlotHeight == -1 ? now : m_nLastPlotHeight;
    m_nLastPlotHeight = now;
    // The slider runs from -half to half with zero at the centre; a plot of 301 pixels gives 151.
    // The first range message skips the redraw that the second one does.
    const int half = static_cast<int>(now * 0.5 + 0.5);
    m_wndPosition.SendMessage(TBM_SETRANGEMIN, FALSE, -half);
    m_wndPosition.SendMessage(TBM_SETRANGEMAX, TRUE, half);
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[TELV_DISPLAY_TIME][t];
        // A previous height of zero gives no ratio, so the offsets stay and the division is
        // avoided.
        if (old != 0)
        {
            const int moved = RoundHalfAway(static_cast<double>(p.nOffsetY) * now / old);
            if (moved != p.nOffsetY)
            {
                p.nOffsetY = moved;
                doc->SetModifiedFlag(TRUE);
            }
        }
        if (t == m_nCurrentTrace)
            m_wndPosition.SendMessage(TBM_SETPOS, TRUE, p.nOffsetY);
    }
}

// Refills the list for the current mode, with depth labels in XY and time labels otherwise. Each
// entry carries its samples per division as item data, which OnTimeBaseChanged reads back, so the
// meaning of an entry does not depend on its text or place. SetCurSel sends no change
// notification, so refilling does not write to the document.
void COnlineMessungDlg::FillTimeBaseCombo()
{
    CTelvDoc* doc = GetTelvDoc();
    if (!m_hWnd)
        return;
    m_cboTimeBase.SetRedraw(FALSE);
    m_cboTimeBase.ResetContent();
    const bool xy = doc && doc->CurrentMode() == TELV_DISPLAY_XY;
    CString label;
    if (!label.LoadString(xy ? IDS_SPEICHERTIEFE : IDS_ZEITBASIS) || label.IsEmpty())
        label = xy ? "Speichertiefe:" : "Zeitbasis:";
    m_lblTimeBase.SetWindowText(label);
    // Without a document the value is -1; when no entry matches the wanted value, none gets
    // selected here.
    const int wanted = doc ? (xy ? doc->m_nSamplesPerDivXY : doc->m_nSamplesPerDivTime) : -1;
    for (int i = 0; i < theApp.m_TimeBases.GetCount(); ++i)
    {
        const CTelvApp::_STRUCT_WERTE_OSZI tb = theApp.m_TimeBases.GetAt(i);
        const int index = m_cboTimeBase.AddString(xy ? tb.strDepthLabel : tb.strLabel);
        if (index < 0)
            continue;
        // The index returned by AddString is used, not i, because a skipped or sorted entry would
        // make the two differ.
        m_cboTimeBase.SetItemData(index, static_cast<DWORD_PTR>(tb.nSamplesPerDiv));
        if (tb.nSamplesPerDiv == wanted)
            m_cboTimeBase.SetCurSel(index);
    }
    m_wndPosition.ShowWindow(xy ? SW_HIDE : SW_SHOW);
    m_cboTimeBase.SetRedraw(TRUE);
    // Switching redraw back on does not repaint what changed in between, so the combo box is
    // redrawn explicitly.
    m_cboTimeBase.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd)
        m_pDatenspurDlg->UpdateModeControls();
}

void COnlineMessungDlg::MarkModified()
{
    if (CTelvDoc* doc = GetTelvDoc())
        doc->SetModifiedFlag(TRUE);
}

// ---- handlers ----

void COnlineMessungDlg::OnTimeBaseChanged()
{
    CTelvDoc* doc = GetTelvDoc();
    const int sel = m_cboTimeBase.GetCurSel();
    if (!doc || sel < 0)
        return;
    const int spd = static_cast<int>(m_cboTimeBase.GetItemData(sel));
    // Both modes keep a value of their own, and the reference picks the one in force. Choosing the
    // same entry again ends below without marking the document.
    int& stored = doc->CurrentMode() == TELV_DISPLAY_XY ? doc->m_nSamplesPerDivXY : doc->m_nSamplesPerDivTime;
    if (stored == spd)
        return;
    stored = spd;
    UpdateGraph(1);
    MarkModified();
}

void COnlineMessungDlg::OnModeClicked()
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc)
        return;
    // Both radio buttons lead here, and the XY button alone decides the mode. A click on the
    // button already chosen changes nothing.
    const int mode = m_radXY.GetCheck() == BST_CHECKED ? TELV_DISPLAY_XY : TELV_DISPLAY_TIME;
    if (mode == doc->m_nDisplayMode)
        return;
    // The new mode is stored before FillTimeBaseCombo, which asks the document for it to choose
    // labels and selection.
    doc->m_nDisplayMode = mode;
    if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd)
    {
        m_pDatenspurDlg->UpdateControls();
        m_pDatenspurDlg->UpdateCircleScaleFlag();
    }
    FillTimeBaseCombo();
    UpdateGraph(1);
    MarkModified();
}

// Copies a check box into the document field given by the member pointer. True means that a
// document exists and the field really changed, so callers may use GetTelvDoc() afterwards without
// another null check, as OnAccuClicked does.
bool COnlineMessungDlg::TakeCheck(CButton& box, int CTelvDocData::*field)
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc)
        return false;
    const int on = box.GetCheck() == BST_CHECKED ? 1 : 0;
    if (on == doc->*field)
        return false;
    doc->*field = on;
    return true;
}

void COnlineMessungDlg::OnAccuClicked()
{
    if (!TakeCheck(m_chkAccu, &CTelvDocData::m_bAccumulate))
        return;
    GetTelvDoc()->m_bAccumulateRestart = 1;
    UpdateGraph(0);
    MarkModified();
}

void COnlineMessungDlg::OnAccuResetClicked()
{
    // Only the request is left in the document; nothing is redrawn from here, and the document
    // does not count as modified.
    if (CTelvDoc* doc = GetTelvDoc())
        doc->m_bAccumulateRestart = 1;
}

void COnlineMessungDlg::OnLegendClicked()
{
    if (!TakeCheck(m_chkLegend, &CTelvDocData::m_bLegend))
        return;
    UpdateGraph(0);
    MarkModified();
}

void COnlineMessungDlg::OnAntialiasClicked()
{
    if (!TakeCheck(m_chkAntialias, &CTelvDocData::m_bAntialias))
        return;
    UpdateGraph(0);
    MarkModified();
}

void COnlineMessungDlg::OnEndClicked()
{
    const int recorded = m_Grafik.m_nRecorded, view = m_Grafik.m_nViewLength;
    // Shows the newest part of the recording: with 1000 recorded and a view of 300 the first
    // visible one is 700. A recording shorter than the view starts at 0 instead of a negative
    // position.
    m_Grafik.m_nFirstVisible = recorded > view ? recorded - view : 0;
    m_Grafik.UpdateScrollBar(m_Grafik.m_bFollowing);
    UpdateGraph(1);
}

// Stores the slider position as the offset of the current trace in the current mode. bMarkModified
// is false for the steps of a drag and true at its end.
void COnlineMessungDlg::SetCurrentPosition(bool bMarkModified)
{
    CTelvDoc* doc = GetTelvDoc();
    if (!doc)
        return;
    const int pos = static_cast<int>(m_wndPosition.SendMessage(TBM_GETPOS));
    doc->m_TraceParam[doc->CurrentMode()][m_nCurrentTrace].nOffsetY = pos;
    UpdateGraph(1);
    if (bMarkModified)
        MarkModified();
}

void COnlineMessungDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HWND from = pScrollBar ? pScrollBar->m_hWnd : nullptr;
    if (from && from == m_wndPosition.m_hWnd)
    {
        // While this flag is set, PreTranslateMessage keeps messages from m_Grafik, so moving the
        // slider does not act on the graph too. OnPositionReleased clears it.
        m_bTrackbarDragging = 1;
        SetCurrentPosition(false);
    }
    COnlineMessungDlgBase::OnVScroll(nSBCode, nPos, pScrollBar);
}

void COnlineMessungDlg::OnPositionReleased(NMHDR*, LRESULT* pResult)
{
    // The release stores the final position and marks the document, which the steps in OnVScroll
    // leave undone.
    SetCurrentPosition(true);
    m_bTrackbarDragging = 0;
    if (pResult)
        *pResult = 0;
}

// Serves two bars told apart by window handle: the graph's scroll bar goes to m_Grafik, the trace
// selector changes the current trace. Messages from elsewhere only reach the base class.
void COnlineMessungDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HWND from = pScrollBar ? pScrollBar->m_hWnd : nullptr;
    if (from && from == m_wndScroll.m_hWnd)
        m_Grafik.OnHScroll(nSBCode, nPos, &m_wndScroll);
    if (from && from == m_wndTraceSelect.m_hWnd)
    {
        int next = m_nCurrentTrace;
        // Only single steps count for the selector; thumb and page codes leave next unchanged. At
        // the first and last trace it stops and does not wrap round.
        if (nSBCode == SB_LINELEFT && m_nCurrentTrace > 0)
            --next;
        else if (nSBCode == SB_LINERIGHT && m_nCurrentTrace < TELV_TRACE_COUNT - 1)
            ++next;
        if (next != m_nCurrentTrace)
        {
            m_nCurrentTrace = next;
            UpdateTabText();
            if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd)
                m_pDatenspurDlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW |
                                                                    RDW_ALLCHILDREN);
            // A scroll bar control does not keep its thumb at a new place by itself; the program
            // has to set the position.
            m_wndTraceSelect.SetScrollPos(m_nCurrentTrace, TRUE);
            if (m_pDatenspurDlg && m_pDatenspurDlg->m_hWnd)
                m_pDatenspurDlg->UpdateControls();
            FillTimeBaseCombo();
        }
    }
    COnlineMessungDlgBase::OnHScroll(nSBCode, nPos, pScrollBar);
}

// Draws afresh from what m_Grafik already holds, without calling its Update;
// OnGrafikUpdateAndInvalidate is the way that takes in document and size again.
LRESULT COnlineMessungDlg::OnGrafikInvalidate(WPARAM, LPARAM)
{
    DropCachedPicture();
    if (m_hWnd)
        InvalidateRect(&m_rcGraph, FALSE);
    return 0;
}

LRESULT COnlineMessungDlg::OnGrafikUpdateAndInvalidate(WPARAM, LPARAM)
{
    if (m_wndGraphArea.m_hWnd)
    {
        // The rectangle is measured first, because the rescaling and the update below both work
        // from m_rcGraph.
        m_wndGraphArea.GetWindowRect(&m_rcGraph);
        ScreenToClient(&m_rcGraph);
    }
    RescaleTracePositions();
    UpdateGraph(1);
    return 0;
}

BOOL COnlineMessungDlg::PreTranslateMessage(MSG* pMsg)
{
    // m_Grafik sees messages here before they are dispatched, including those meant for child
    // controls. Its handling does not consume them: the base class gets each one as well.
    if (!m_bTrackbarDragging)
        m_Grafik.OnMouseMessage(pMsg);
    return COnlineMessungDlgBase::PreTranslateMessage(pMsg);
}

void COnlineMessungDlg::OnCancel()
{
    // Cancelling hides the window and keeps the object, its settings page and its place in the
    // document. The base class is not called, so nothing is destroyed.
    ShowWindow(SW_HIDE);
}

// Left empty so that the Enter key does not close the window.
void COnlineMessungDlg::OnOK() {}

LRESULT COnlineMessungDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Painting needs neither the skinned frame nor the window-state layer.
    if (message == WM_PAINT || message == WM_ERASEBKGND)
        return CWnd::WindowProc(message, wParam, lParam);

    return COnlineMessungDlgBase::WindowProc(message, wParam, lParam);
}

// ---- painting ----

BOOL COnlineMessungDlg::OnEraseBkgnd(CDC* pDC)
{
    // The graph paints its whole rectangle itself.
    if (pDC)
    {
        // Saving and restoring the context removes the exclusion again, so that later drawing with
        // the same context can reach the graph.
        const int saved = ::SaveDC(pDC->GetSafeHdc());
        ::ExcludeClipRect(pDC->GetSafeHdc(), m_rcGraph.left, m_rcGraph.top, m_rcGraph.right, m_rcGraph.bottom);
        CDialogEx::PaintBackground(pDC);
        ::RestoreDC(pDC->GetSafeHdc(), saved);
    }
    return TRUE;
}

LRESULT COnlineMessungDlg::OnPaintInheritedBackground(WPARAM wParam, LPARAM)
{
    PAINTINHERITEDBACKGROUNDDATA* data = reinterpret_cast<PAINTINHERITEDBACKGROUNDDATA*>(wParam);
    if (!data)
        return 0;
    // The asking control's device context shows our client area moved to its place.
    HDC hDC = data->m_dc.GetSafeHdc();
    HWND asking = data->m_pWnd ? data->m_pWnd->m_hWnd : nullptr;
    // The origin of this window is expressed in the control's coordinates. For a control at (40,
    // 25) it becomes (-40, -25), and shifting the viewport by that makes the background under the
    // control land in the control.
    POINT org = {0, 0};
    if (asking)
        ::MapWindowPoints(m_hWnd, asking, &org, 1);
    POINT old;
    ::OffsetViewportOrgEx(hDC, org.x, org.y, &old);
    CDialogEx::PaintBackground(&data->m_dc);
    ::SetViewportOrgEx(hDC, old.x, old.y, nullptr);
    // Tells the asking control that its background has been painted.
    data->SetHandled();
    return 0;
}

CScopePicture::~CScopePicture()
{
    // The GDI+ bitmap goes first, as it works on the pixels of the DIB section. The section is
    // then deselected before it is deleted. Each part is tested, so a picture whose Create stopped
    // halfway is released too.
    delete m_pBitmap;
    if (m_hDC)
    {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
    }
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

// Makes two views of one block of pixels: a DIB section in a memory context for BitBlt and a GDI+
// bitmap for drawing. On false the parts made so far stay with the object until its destructor
// runs.
bool CScopePicture::Create(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return false;
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;    // top-down, as GDI+ lays out its rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hDC = ::CreateCompatibleDC(nullptr);
    if (!m_hBitmap || !pBits || !m_hDC)
        return false;
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    // A row of 32-bit pixels needs no padding, so the stride is the width times 4: 100 pixels take
    // 400 bytes. The GDI+ bitmap does not own this memory, so m_hBitmap must outlive it.
    m_pBitmap = new Gdiplus::Bitmap(nWidth, nHeight, nWidth * 4, PixelFormat32bppARGB, static_cast<BYTE*>(pBits));
    if (m_pBitmap->GetLastStatus() != Gdiplus::Ok)
        return false;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

bool CScopePicture::CopyTo(HDC hTarget, int x, int y) const
{
    // False lets RenderGraph try again with a new picture.
    if (!m_hDC || !m_pBitmap || !hTarget)
        return false;
    ::GdiFlush();
    return ::BitBlt(hTarget, x, y, m_nWidth, m_nHeight, m_hDC, 0, 0, SRCCOPY) != FALSE;
}

bool COnlineMessungDlg::BuildCachedPicture()
{
    // The old picture goes first, so after a failure the member is null and not outdated.
    DropCachedPicture();
    CScopePicture* picture = new CScopePicture;
    if (!picture->Create(m_rcGraph.Width(), m_rcGraph.Height()))
    {
        delete picture;
        return false;
    }
    {
        // The graph paints its whole rectangle opaquely (black first), so the picture
        // needs no clearing; without antialiasing dense traces go into the pixels directly.
        Gdiplus::Graphics g(picture->m_pBitmap);
        m_Grafik.Draw(g, picture->m_pBitmap);
    }
    // The member is set only after the Graphics object above has ended, so it holds a finished
    // picture.
    m_pCachedPicture = picture;
    return true;
}

void COnlineMessungDlg::RenderGraph(CDC& dc)
{
    if (dc.IsPrinting())
    {
        // For a printer CMemoryDC passes the target's own handle on, so the graph is drawn
        // straight to the page and the screen picture is left out.
        CMemoryDC mem(&dc, m_rcGraph, m_rcGraph);
        Gdiplus::Graphics printer(mem.GetSafeHdc());
        m_Grafik.Draw(printer);
        return;
    }
    // The picture is complete and opaque: one copy shows it without flicker, so it needs
    // no back buffer of its own.
    if (!m_pCachedPicture)
        BuildCachedPicture();
    if (m_pCachedPicture && m_pCachedPicture->CopyTo(dc.GetSafeHdc(), m_rcGraph.left, m_rcGraph.top))
        return;
    // Reached when there was no picture or its copy failed. One new picture is tried; if that
    // fails too, this paint leaves the graph's area undrawn.
    if (BuildCachedPicture())
        m_pCachedPicture->CopyTo(dc.GetSafeHdc(), m_rcGraph.left, m_rcGraph.top);
}

void COnlineMessungDlg::OnPaint()
{
    // The paint context must be made even if nothing gets drawn: it validates the update region,
    // without which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect clip;
    // An empty clip box means that no update region came with the message; the visible client area
    // is taken instead, so the graph is still drawn.
    if (dc.GetClipBox(&clip) == NULLREGION)
    {
        CClientDC wdc(this);
        wdc.GetClipBox(&clip);
    }
    CRect common;
    // Only the graph is painted here; the rest of the background comes from OnEraseBkgnd, so a
    // paint beside the graph ends at this point.
    if (!common.IntersectRect(&clip, &m_rcGraph))
        return;
    RenderGraph(dc);
}

void COnlineMessungDlg::OnDestroy()
{
    DropCachedPicture();

    // WM_DESTROY reaches a parent before its children, so the page's window still exists and can
    // be destroyed in order. Clearing the pointer keeps the destructor from deleting the page a
    // second time.
    if (m_pDatenspurDlg)
    {
        if (m_pDatenspurDlg->m_hWnd)
            m_pDatenspurDlg->DestroyWindow();
        delete m_pDatenspurDlg;
        m_pDatenspurDlg = nullptr;
    }
    COnlineMessungDlgBase::OnDestroy();
}
