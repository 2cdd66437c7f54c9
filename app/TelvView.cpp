/*
 * Drives the periodic device work from a view that itself paints only a dock background. A 1000 ms
 * timer looks for devices while no measurement runs and probes the chip; a 500 ms timer reads the
 * status register and, when the value has changed, updates views and dialogs with hint 1. On that
 * hint OnUpdate stops a measurement whose adapter is closed or whose chip type is 0. The first
 * OnUpdate starts both timers, and OnDestroy ends them.
 */
#include "TelvView.h"

#include "DeviceSelectDlg.h"
#include "EngineApp.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "Resource.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

namespace
{
// Program-wide, not per view: only the first view to be updated starts the timers.
bool g_bTimersNotStarted = true;
int g_nIndicatorPhase = 0;
enum { kScanTimer = 256, kPollTimer = 512 };

bool AdapterObjectExists()
{
    const CTelvModell& m = g_TelvModell;
    return (m.m_nInterfaceType == TELV_INTERFACE_USB && m.m_pQuorvel) ||
           (m.m_nInterfaceType == TELV_INTERFACE_COM && m.m_pKelsup);
}

CTelvDialogBar* DialogBar()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame ? &frame->m_wndDialogBar : nullptr;
}
} // namespace

IMPLEMENT_DYNCREATE(CTelvView, CView)

BEGIN_MESSAGE_MAP(CTelvView, CView)
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CTelvView::CTelvView() : m_nScanTimer(0), m_nPollTimer(0) {}

BOOL CTelvView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    cs.dwExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    // No background brush: Windows does not erase first, so OnDraw must cover the whole client
    // area.
    cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    return TRUE;
}

void CTelvView::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CExtPaintManager* pm = g_PaintManagerHolder.GetCurrentPaintManager();
    // The system face colour fills in when there is no paint manager or its call returns false.
    if (!pm || !pm->PaintDockAreaBackground(true, *pDC, rc, rc))
        pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
}

void CTelvView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CTelvDialogBar* bar = DialogBar())
        bar->UpdateControls();
}

void CTelvView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    if (g_bTimersNotStarted)
    {
        g_bTimersNotStarted = false;
        m_nScanTimer = SetTimer(kScanTimer, 1000, nullptr);
        m_nPollTimer = SetTimer(kPollTimer, 500, nullptr);
    }
    CTelvDialogBar* bar = DialogBar();
    if (!bar)
        return;
    if (lHint == 1 && !(IsSelectedAdapterOpen() && theApp.m_nChipType != 0) && theApp.m_bMeasuring)
        bar->OnStartStop();
    bar->UpdateControls();
}

void CTelvView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScanTimer)
        OnScanTimer();
    else if (nIDEvent == kPollTimer)
        OnPollTimer();
    else
        CView::OnTimer(nIDEvent);
}

void CTelvView::OnScanTimer()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!theApp.m_bMeasuring && frame && frame->DeviceSelectDlg())
        frame->m_pDeviceSelectDlg->OnDeviceConnected("Device-Scan");
    ProbeChip();
}

void CTelvView::ProbeChip()
{
    // A closed adapter leaves m_nChipType at its last value, so the readiness tests check the open
    // state as well.
    if (!AdapterObjectExists() || !IsSelectedAdapterOpen())
        return;
    const int type = ProbeChipType();
    // Only a change gets past here, so the status text and document message do not repeat every
    // second.
    if (type == theApp.m_nChipType)
        return;
    theApp.m_nChipType = type;
    CString chip;
    if (type == 1)
        chip = "RX-Telvan";
    else if (type == 2)
        chip = "RX-TelvM";
    else
        chip.LoadString(IDS_UNKNOWN);
    CString text;
    text.Format("USB: %s  IC: %s", theApp.m_DeviceInfo.Description, (LPCSTR)chip);
    if (HWND main = theApp.GetMainHwnd())
        ::SendMessageA(main, WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>((LPCSTR)text), 0);
    if (HWND doc = CMainFrame::GetDocWindow())
        ::SendMessageA(doc, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
}

void CTelvView::OnPollTimer()
{
    unsigned long value = 0;
    if (IsSelectedAdapterOpen() && theApp.m_nChipType != 0 && IsWindowVisible())
    {
        if (AdapterReadRegister32(8, &value) == 0)
        {
            // Indexed by the phase; 0 posts nothing. Phases 0 to 7 give icons 1, 2, 3, 2 at every
            // second tick, so at 500 ms one round takes 4 s. A failed read holds the phase.
            static const WPARAM kIcons[8] = {1, 0, 2, 0, 3, 0, 2, 0};
            if (kIcons[g_nIndicatorPhase] != 0)
                ::PostMessageA(theApp.GetMainHwnd(), WM_USER_SHOW_INDICATOR, kIcons[g_nIndicatorPhase], 0);
            g_nIndicatorPhase = (g_nIndicatorPhase + 1) % 8;
        }
    }
    else
    {
        // value is still 0 here, so both are equal and no update follows.
        theApp.m_dwStatusRegister = 0;
    }
    if (value != theApp.m_dwStatusRegister)
    {
        theApp.m_dwStatusRegister = value;
        if (CTelvDoc* doc = dynamic_cast<CTelvDoc*>(GetDocument()))
        {
            doc->UpdateViews(nullptr, 1, nullptr, TRUE);
            doc->UpdateAllDialogs(nullptr, 1, nullptr, TRUE);
        }
    }
}

void CTelvView::OnDestroy()
{
    CView::OnDestroy();
    // The ids are 0 in a view that did not start the timers.
    if (m_nScanTimer)
        KillTimer(m_nScanTimer);
    if (m_nPollTimer)
        KillTimer(m_nPollTimer);
    m_nScanTimer = m_nPollTimer = 0;
}
