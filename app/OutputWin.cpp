/*
 * Keeps two edit logs and their check boxes in a dialog on its own thread. Senders take the window
 * handle from m_hDebugWnd, which InitInstance sets once the dialog is complete and ExitInstance
 * clears, and send registered messages to it. Line breaks written to one log are added to the
 * other, and scrolling one moves the other by as many lines, so that both stay level. Starting
 * takes two steps in order, BeginDebugWindowThread and then WaitForDebugWindow.
 */
#include "OutputWin.h"

#include "EngineApp.h"
#include "Resource.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <framework/dlgdata.h>

#include <cstring>

// Only the adapter of the selected interface counts: with USB selected, an open COM adapter still
// gives false, as does a missing adapter object.
bool IsSelectedAdapterOpen()
{
    const CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB)
        return m.m_pQuorvel && m.m_pQuorvel->IsDeviceOpen();
    if (m.m_nInterfaceType == TELV_INTERFACE_COM)
        return m.m_pKelsup && m.m_pKelsup->IsDeviceOpen();
    return false;
}

LRESULT CEditDebug::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit handles the message first, so that the position reported below is the one after the
    // scroll.
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN || message == WM_VSCROLL || message == WM_MOUSEWHEEL)
    {
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, WM_USER_SCROLL_UPDATE, reinterpret_cast<WPARAM>(this),
                           ::GetScrollPos(m_hWnd, SB_VERT));
    }
    return result;
}

IMPLEMENT_DYNAMIC(CDebugWinDlg, CDialog)

BEGIN_MESSAGE_MAP(CDebugWinDlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_CHECK_PC, &CDebugWinDlg::OnPcCheckClicked)
    ON_BN_CLICKED(IDC_CHECK_DEVICE, &CDebugWinDlg::OnDeviceCheckClicked)
    ON_COMMAND_RANGE(ID_DEBUG_LEVEL_0, ID_DEBUG_LEVEL_5, &CDebugWinDlg::OnDebugLevel)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DEBUG_LEVEL_0, ID_DEBUG_LEVEL_5, &CDebugWinDlg::OnUpdateDebugLevel)
    ON_REGISTERED_MESSAGE(WM_USER_PRINT_OUT1, &CDebugWinDlg::OnPrintOut1)
    ON_REGISTERED_MESSAGE(WM_USER_PRINT_OUT2, &CDebugWinDlg::OnPrintOut2)
    ON_REGISTERED_MESSAGE(WM_USER_CLEAR_OUTPUT_WIN, &CDebugWinDlg::OnClearOutputWin)
    ON_REGISTERED_MESSAGE(WM_USER_SHOW_OUTPUT_WIN, &CDebugWinDlg::OnShowOutputWin)
    ON_REGISTERED_MESSAGE(WM_USER_DESTROY_OUTPUT_WIN, &CDebugWinDlg::OnDestroyOutputWin)
    ON_REGISTERED_MESSAGE(WM_USER_SCROLL_UPDATE, &CDebugWinDlg::OnScrollUpdate)
END_MESSAGE_MAP()

CDebugWinDlg::CDebugWinDlg() : CDialog(IDD_DEBUGWIN), m_nScrollPos(0), m_bScrollPosSet(FALSE) {}

// The PC check box is attached last: LayoutControls tests only its handle and takes the other
// three controls as attached too.
void CDebugWinDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOG_DEVICE, m_edDevice);
    DDX_Control(pDX, IDC_LOG_PC, m_edPc);
    DDX_Control(pDX, IDC_CHECK_DEVICE, m_chkDevice);
    DDX_Control(pDX, IDC_CHECK_PC, m_chkPc);
}

BOOL CDebugWinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreatePointFont(100, "Courier");
    m_edPc.SetFont(&m_font, TRUE);
    m_edDevice.SetFont(&m_font, TRUE);
    m_edPc.SetLimitText(kLogLimit);
    m_edDevice.SetLimitText(kLogLimit);
    m_chkPc.SetCheck(BST_CHECKED);
    // The device log starts as the stored option says; the PC check box is not stored and starts
    // checked.
    m_chkDevice.SetCheck(theApp.m_Options.bShowDebugOut ? BST_CHECKED : BST_UNCHECKED);
    m_edDevice.EnableWindow(theApp.m_Options.bShowDebugOut != 0);
    PlaceWindow();
    return TRUE;
}

void CDebugWinDlg::PlaceWindow()
{
    CRect rc;
    GetWindowRect(&rc);
    const int h = rc.Height();
    // With one monitor the window becomes a strip along the bottom of the work area: a bottom edge
    // of 1040 and a height of 300 put its top at 740.
    if (::GetSystemMetrics(SM_CMONITORS) <= 1)
    {
        RECT work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        MoveWindow(0, work.bottom - h, work.right, h);
        ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // Shifted right by the primary screen's width, the rectangle makes the nearest-monitor search
    // prefer a screen on that side.
    rc.OffsetRect(::GetSystemMetrics(SM_CXSCREEN), 0);
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi))
        ::SetWindowPos(m_hWnd, nullptr, mi.rcWork.left, mi.rcWork.bottom - h, mi.rcWork.right - mi.rcWork.left, h,
                       SWP_NOZORDER);
}

// The base call is left out, so the dialog is only hidden and goes on logging.
void CDebugWinDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CDebugWinDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
}

void CDebugWinDlg::LayoutControls()
{
    // A size message can arrive during creation, before the controls are attached.
    if (!m_chkPc.m_hWnd)
        return;
    CRect c;
    GetClientRect(&c);
    CRect r1, r2;
    m_chkPc.GetWindowRect(&r1);
    m_chkDevice.GetWindowRect(&r2);
    // The half is rounded down and the right log is placed from the right edge: a width of 801
    // gives two logs of 400 with one pixel between them.
    const int half = c.Width() / 2;
    m_chkPc.MoveWindow(c.left, 0, r1.Width(), r1.Height());
    m_chkDevice.MoveWindow(c.left + half, 0, r2.Width(), r2.Height());
    m_edPc.MoveWindow(c.left, c.top + r1.Height(), half, c.bottom - (c.top + r1.Height()));
    m_edDevice.MoveWindow(c.right - half, c.top + r2.Height(), half, c.bottom - (c.top + r2.Height()));
}

void CDebugWinDlg::OnPcCheckClicked()
{
    const int state = m_chkPc.GetCheck();
    m_chkPc.SetCheck(state);
    m_edPc.EnableWindow(state == BST_CHECKED);
}

void CDebugWinDlg::OnDeviceCheckClicked()
{
    const int state = m_chkDevice.GetCheck();
    theApp.m_Options.bShowDebugOut = state == BST_CHECKED ? 1 : 0;
    m_edDevice.EnableWindow(state == BST_CHECKED);
}

void CDebugWinDlg::OnDebugLevel(UINT) {}

void CDebugWinDlg::OnUpdateDebugLevel(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelectedAdapterOpen());
}

void CDebugWinDlg::AppendLog(CEdit& log, const char* text)
{
    // With the limit of 524288 a log is cut once it holds 522240 characters; 8192 go from its
    // start, leaving 514048. The length is then read again because the new text goes in at that
    // position.
    int len = log.GetWindowTextLength();
    if (len >= static_cast<int>(log.GetLimitText()) - kTrimMargin)
    {
        log.SetSel(0, kTrimCount);
        log.SendMessage(EM_SCROLLCARET, 0, 0);
        log.ReplaceSel("", FALSE);
        len = log.GetWindowTextLength();
    }
    log.SetSel(len, len);
    log.SendMessage(EM_SCROLLCARET, 0, 0);
    log.ReplaceSel(text, FALSE);
}

namespace
{
// Each line feed becomes an empty line in the other log: "a\r\nb\r\n" adds two.
void MirrorLineFeeds(CEdit& other, const char* text)
{
    for (const char* p = std::strchr(text, '\n'); p; p = std::strchr(p + 1, '\n'))
        CDebugWinDlg::AppendLog(other, "\r\n");
}
} // namespace

LRESULT CDebugWinDlg::OnPrintOut1(WPARAM, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A switched-off log drops the text and adds no line breaks to the other one either. The text
    // belongs to the sender and is read only during this call, so the message must be sent, not
    // posted.
    if (!text || m_chkPc.GetCheck() != BST_CHECKED)
        return 0;
    AppendLog(m_edPc, text);
    MirrorLineFeeds(m_edDevice, text);
    return 0;
}

LRESULT CDebugWinDlg::OnPrintOut2(WPARAM, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!text || m_chkDevice.GetCheck() != BST_CHECKED)
        return 0;
    AppendLog(m_edDevice, text);
    MirrorLineFeeds(m_edPc, text);
    return 0;
}

LRESULT CDebugWinDlg::OnClearOutputWin(WPARAM, LPARAM)
{
    m_edPc.SetWindowText("");
    m_edDevice.SetWindowText("");
    return 0;
}

LRESULT CDebugWinDlg::OnShowOutputWin(WPARAM wParam, LPARAM)
{
    // 1 is SW_SHOWNORMAL and also scrolls both logs to their carets; other values go to ShowWindow
    // unchanged, so 0 hides.
    if (wParam == 1)
    {
        ShowWindow(SW_SHOWNORMAL);
        for (CEdit* log : {static_cast<CEdit*>(&m_edPc), static_cast<CEdit*>(&m_edDevice)})
        {
            log->SetSel(-1, 0);
            log->SendMessage(EM_SCROLLCARET, 0, 0);
        }
    }
    else
    {
        ShowWindow(static_cast<int>(wParam));
    }
    return 0;
}

LRESULT CDebugWinDlg::OnDestroyOutputWin(WPARAM, LPARAM)
{
    // Only the thread that created a window can destroy it, so CTelvApp::ExitInstance asks by
    // message and then waits for the thread to end.
    DestroyWindow();
    return 0;
}

LRESULT CDebugWinDlg::OnScrollUpdate(WPARAM wParam, LPARAM lParam)
{
    // The first report only sets the base, so its delta is 0. Later a move from 10 to 13 scrolls
    // the other log by 3 lines; CEditDebug does not report EM_LINESCROLL, so the logs do not
    // answer each other.
    if (!m_bScrollPosSet)
    {
        m_bScrollPosSet = TRUE;
        m_nScrollPos = lParam;
    }
    const int delta = static_cast<int>(lParam - m_nScrollPos);
    if (delta != 0)
    {
        CWnd* sender = reinterpret_cast<CWnd*>(wParam);
        if (sender == &m_edPc)
            m_edDevice.SendMessage(EM_LINESCROLL, 0, delta);
        else if (sender == &m_edDevice)
            m_edPc.SendMessage(EM_LINESCROLL, 0, delta);
    }
    m_nScrollPos = lParam;
    return 0;
}

IMPLEMENT_DYNCREATE(COutputWin, CWinThread)

BEGIN_MESSAGE_MAP(COutputWin, CWinThread)
END_MESSAGE_MAP()

COutputWin::COutputWin() : m_hDebugWnd(nullptr) {}

BOOL COutputWin::InitInstance()
{
    const BOOL created = m_dlg.Create(IDD_DEBUGWIN, nullptr);
    if (created && m_dlg.m_hWnd)
    {
        m_pMainWnd = &m_dlg;
        // Set last, because other threads take a non-null handle as the sign that the dialog is
        // ready.
        m_hDebugWnd = m_dlg.m_hWnd;
        return TRUE;
    }
    return FALSE;
}

int COutputWin::ExitInstance()
{
    m_hDebugWnd = nullptr;
    return CWinThread::ExitInstance();
}

COutputWin* BeginDebugWindowThread(CRuntimeClass* pClass)
{
    // Created suspended so that automatic deletion is off before the thread runs; otherwise a
    // thread that ends early would delete the object its starter still reads.
    CWinThread* started = AfxBeginThread(pClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    COutputWin* thread = dynamic_cast<COutputWin*>(started);
    if (!thread)
        return nullptr;
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    return thread;
}

bool WaitForDebugWindow(COutputWin* thread, DWORD timeoutMs)
{
    if (!thread)
        return false;
    const DWORD start = ::GetTickCount();
    while (!thread->m_hDebugWnd)
    {
        HANDLE hThread = thread->m_hThread;
        const DWORD r = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, 10, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0 || r == WAIT_FAILED)
            break;
        if (r == WAIT_OBJECT_0 + 1)
        {
            // Peeking is enough to have pending sent messages handled; nothing is taken from the
            // queue.
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        // The unsigned difference stays right when the tick count wraps to 0.
        if (::GetTickCount() - start > timeoutMs)
            break;
    }
    return thread->m_hDebugWnd != nullptr;
}

COutputWin* StartDebugWindowThread(CRuntimeClass* pClass, DWORD timeoutMs)
{
    COutputWin* thread = BeginDebugWindowThread(pClass);
    WaitForDebugWindow(thread, timeoutMs);
    return thread;
}
