// Printing: the printer of a job, the print loop with its cancel window, and the print
// preview that shows the pages in the frame in place of the view. Without an installed
// printer printing is refused with a German message and the preview measures the pages
// on the display.
#include <framework/fwres.h>
#include <framework/print.h>
#include <framework/app.h>
#include "ui2impl.h"
#include <framework/lazylib.h>
#include <winspool.h>
#include <algorithm>
#include <vector>

// The page range starts as 1 to 0xFFFF, which stands for an unknown number of pages; SetPrintView
// tests for that value.
CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    // The dialog deletes its DC; the device mode and names are the job's.
    if (m_pPD->m_pd.hDevMode)
        ::GlobalFree(m_pPD->m_pd.hDevMode);
    if (m_pPD->m_pd.hDevNames)
        ::GlobalFree(m_pPD->m_pd.hDevNames);
    delete m_pPD;
}

BOOL AFXAPI CPrintInfo::HasDefaultPrinter()
{
    char sz[512] = "";
    DWORD cch = sizeof sz;
    return FwGetDefaultPrinterA(sz, &cch) && sz[0] != 0;
}

// Returns the job's printer DC, creating it from the stored device names if there is none yet. The
// DC stays in m_pPD, so the caller must not delete it. Without device names, or when CreateDC
// fails, the result is null.
HDC CPrintInfo::CreatePrinterDC()
{
    PRINTDLGA& pd = m_pPD->m_pd;
    if (pd.hDC)
        return pd.hDC;
    if (!pd.hDevNames)
        return nullptr;
    DEVNAMES* pNames = static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames));
    if (!pNames)
        return nullptr;
    DEVMODEA* pMode = pd.hDevMode ? static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode)) : nullptr;
    const char* base = reinterpret_cast<const char*>(pNames);
    pd.hDC = ::CreateDCA(base + pNames->wDriverOffset, base + pNames->wDeviceOffset, base + pNames->wOutputOffset,
                           pMode);
    if (pMode)
        ::GlobalUnlock(pd.hDevMode);
    ::GlobalUnlock(pd.hDevNames);
    return pd.hDC;
}

// ---------------------------------------------------------------------------------------
// Preparing and running a print job
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_pPD->m_pd.hDC)
        return TRUE;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // The default printer, without asking.
        if (CPrintInfo::HasDefaultPrinter()) {
            // PD_RETURNDEFAULT needs empty hDevMode and hDevNames, so the call uses a fresh
            // structure and not the one in m_pPD.
            PRINTDLGA pd{};
            pd.lStructSize = sizeof pd;
            pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
            if (FwPrintDlgA(&pd) && pd.hDC) {
                // The job takes over the DC and both memory handles; ~CPrintInfo frees the
                // handles, and the dialog deletes the DC unless FwPrintView has taken it.
                pInfo->m_pPD->m_pd.hDC = pd.hDC;
                pInfo->m_pPD->m_pd.hDevMode = pd.hDevMode;
                pInfo->m_pPD->m_pd.hDevNames = pd.hDevNames;
                return TRUE;
            }
            if (pd.hDevMode)
                ::GlobalFree(pd.hDevMode);
            if (pd.hDevNames)
                ::GlobalFree(pd.hDevNames);
        }
        if (pInfo->m_bPreview) {
            // A preview without a printer measures the pages on the display.
            pInfo->m_pPD->m_pd.hDC = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
            return pInfo->m_pPD->m_pd.hDC != nullptr;
        }
        AfxMessageBox(AFX_IDP_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CPrintInfo::HasDefaultPrinter()) {
        AfxMessageBox(AFX_IDP_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CFrameWnd* pFrame = GetParentFrame();
    pInfo->m_pPD->m_pd.hwndOwner = pFrame ? pFrame->m_hWnd : m_hWnd;
    pInfo->m_pPD->m_pd.Flags = (pInfo->m_pPD->m_pd.Flags | PD_RETURNDC) & ~PD_PRINTSETUP;
    // The view may have narrowed the limits since the constructor ran, so the chosen range is
    // pulled inside them: with a maximum of 3, nToPage goes from 0xFFFF to 3.
    if (pInfo->m_pPD->m_pd.nFromPage < pInfo->m_pPD->m_pd.nMinPage)
        pInfo->m_pPD->m_pd.nFromPage = pInfo->m_pPD->m_pd.nMinPage;
    if (pInfo->m_pPD->m_pd.nToPage > pInfo->m_pPD->m_pd.nMaxPage)
        pInfo->m_pPD->m_pd.nToPage = pInfo->m_pPD->m_pd.nMaxPage;
    if (pInfo->m_pPD->DoModal() != IDOK)
        return FALSE;
    return pInfo->m_pPD->m_pd.hDC != nullptr;
}

void CView::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPrintInfo::HasDefaultPrinter());
}

namespace {
// The cancel window of a running print job.
struct PrintJobState {
    BOOL bUserAbort = FALSE;
    HWND hWndCancel = nullptr;
    HWND hWndText = nullptr;
};
// The job that is running, or null. It points to a local of FwPrintView, and the two callbacks
// reach the job through it because their signatures leave no room for it.
PrintJobState* g_pJob = nullptr;

LRESULT CALLBACK CancelWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Esc arrives here as IDCANCEL too, sent by IsDialogMessage. WM_CLOSE is swallowed because
    // DefWindowProc would destroy the window, which FwPrintView does at the end of the job.
    if ((nMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || nMsg == WM_CLOSE) {
        if (g_pJob)
            g_pJob->bUserAbort = TRUE;
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// GDI calls this while the job is spooled. It pumps the waiting messages, so the cancel button
// works although the print loop holds the thread, and returns FALSE to stop the job.
BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG msg;
    while (g_pJob && !g_pJob->bUserAbort && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again because the program's main loop must still see it; it also ends
        // the job.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            g_pJob->bUserAbort = TRUE;
            break;
        }
        if (!g_pJob->hWndCancel || !::IsDialogMessageA(g_pJob->hWndCancel, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return g_pJob ? !g_pJob->bUserAbort : FALSE;
}

// Returns null when the window cannot be created; the job then runs without one. g_pJob must be
// set before the call, or the text control is not recorded.
HWND CreateCancelWindow(HWND hOwner, LPCTSTR lpszDocName)
{
    static ATOM s_atom = 0;
    if (!s_atom) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = CancelWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = "FwPrintCancel";
        s_atom = ::RegisterClassA(&wc);
    }
    CString strTitle, strCancel;
    strTitle.LoadString(AFX_IDS_PRINTTITLE);
    strCancel.LoadString(AFX_IDS_PRINTCANCEL);
    HWND hWnd = ::CreateWindowExA(WS_EX_DLGMODALFRAME, "FwPrintCancel", strTitle,
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 120, hOwner, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    if (!hWnd)
        return nullptr;
    CString text;
    text.Format("%s wird gedruckt ...", lpszDocName && *lpszDocName ? lpszDocName : "Das Dokument");
    HWND hText = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 10, 10, 270, 20, hWnd, (HMENU)1000,
                                   AfxGetInstanceHandle(), nullptr);
    ::CreateWindowExA(0, "BUTTON", strCancel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 45, 90,
                      24, hWnd, (HMENU)IDCANCEL, AfxGetInstanceHandle(), nullptr);
    if (g_pJob)
        g_pJob->hWndText = hText;
    return hWnd;
}
}  // namespace

// Prints the pages of pView on the DC stored in pInfo and uses that DC up. The result is TRUE only
// when the job ran through without an error or a cancel.
BOOL AFXAPI FwPrintView(CView* pView, CPrintInfo* pInfo, LPCTSTR lpszDocName)
{
    // A job dispatches messages while it runs, so a second print command can arrive in the middle;
    // the test of g_pJob turns it away.
    if (!pView || !pInfo || !pInfo->m_pPD->m_pd.hDC || g_pJob)
        return FALSE;
    CDC dcPrint;
    dcPrint.Attach(pInfo->m_pPD->m_pd.hDC);
    // dcPrint now owns the DC; clearing the field keeps the dialog from deleting it a second time.
    pInfo->m_pPD->m_pd.hDC = nullptr;
    dcPrint.m_bPrinting = TRUE;
    PrintJobState job;
    g_pJob = &job;
    CFrameWnd* pFrame = pView->GetParentFrame();
    BOOL bOk = TRUE;
    BOOL bStarted = FALSE;
    try {
        pView->OnBeginPrinting(&dcPrint, pInfo);
        if (pFrame)
            pFrame->BeginModalState();
        job.hWndCancel = CreateCancelWindow(pFrame ? pFrame->m_hWnd : nullptr, lpszDocName);
        ::SetAbortProc(dcPrint.m_hDC, PrintAbortProc);
        DOCINFOA di{};
        di.cbSize = sizeof di;
        CString strDocName;
        strDocName.LoadString(AFX_IDS_PRINTDOCNAME);
        di.lpszDocName = lpszDocName && *lpszDocName ? lpszDocName : (LPCTSTR)strDocName;
        if (::StartDocA(dcPrint.m_hDC, &di) <= 0) {
            bOk = FALSE;
            AfxMessageBox(AFX_IDP_PRINT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        } else {
            bStarted = TRUE;
            // The last page is the smaller of the two limits: from 2 to 5 with a maximum of 3
            // prints pages 2 and 3. With both at 0xFFFF the view ends the job by clearing
            // m_bContinuePrinting.
            UINT nTo = std::min<UINT>(pInfo->GetToPage(), pInfo->GetMaxPage());
            for (pInfo->m_nCurPage = pInfo->GetFromPage(); pInfo->m_nCurPage <= nTo && !job.bUserAbort;
                 pInfo->m_nCurPage++) {
                // This call lets the view decide whether the page exists at all, before StartPage
                // begins a sheet.
                pView->OnPrepareDC(&dcPrint, pInfo);
                if (!pInfo->m_bContinuePrinting)
                    break;
                if (job.hWndText) {
                    CString s;
                    s.Format(AFX_IDS_PRINTING, pInfo->m_nCurPage);
                    ::SetWindowTextA(job.hWndText, s);
                }
                if (::StartPage(dcPrint.m_hDC) <= 0) {
                    bOk = FALSE;
                    break;
                }
                // StartPage can reset the attributes of the DC, so the view sets up its mapping
                // again before drawing.
                pView->OnPrepareDC(&dcPrint, pInfo);
                pInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(dcPrint.m_hDC, HORZRES),
                                          ::GetDeviceCaps(dcPrint.m_hDC, VERTRES));
                ::DPtoLP(dcPrint.m_hDC, (LPPOINT)&pInfo->m_rectDraw, 2);
                pView->OnPrint(&dcPrint, pInfo);
                if (::EndPage(dcPrint.m_hDC) <= 0) {
                    bOk = FALSE;
                    break;
                }
            }
        }
    } catch (CException* e) {
        // An exception from the view must not leave this function, because the steps below still
        // have to end the document, close the window and clear g_pJob.
        bOk = FALSE;
        e->ReportError();
        e->Delete();
    } catch (...) {
        bOk = FALSE;
    }
    if (bStarted) {
        if (bOk && !job.bUserAbort)
            ::EndDoc(dcPrint.m_hDC);
        else
            ::AbortDoc(dcPrint.m_hDC);
    }
    try {
        // Runs also after a failed start, so the view can free what OnBeginPrinting allocated;
        // dcPrint is still valid here.
        pView->OnEndPrinting(&dcPrint, pInfo);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    if (job.hWndCancel)
        ::DestroyWindow(job.hWndCancel);
    if (pFrame)
        pFrame->EndModalState();
    g_pJob = nullptr;
    dcPrint.DeleteDC();
    return bOk && !job.bUserAbort;
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = AfxGetCurrentMessage();
    if (pMsg && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    // The view goes first, so that it can set the page limits. It may also prepare the DC itself;
    // DoPreparePrinting runs only if there is none yet.
    if (!OnPreparePrinting(&printInfo))
        return;
    if (!printInfo.m_pPD->m_pd.hDC && !DoPreparePrinting(&printInfo))
        return;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    FwPrintView(this, &printInfo, title);
}

// ---------------------------------------------------------------------------------------
// CPreviewDC
IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

CPreviewDC::CPreviewDC() {}

CPreviewDC::~CPreviewDC()
{
    // Both DCs are borrowed, one from the print dialog and one from the paint call. They are
    // cleared here so that the base destructor finds nothing to delete.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
}

void CPreviewDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
    if (hDC)
        m_sizePrinter = CSize(::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES));
}

void CPreviewDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
}

void CPreviewDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

void CPreviewDC::SetScaleRect(CRect rectScreen)
{
    m_rectScreen = rectScreen;
}

// Scales a point from printer pixels to the page rectangle: with a printer width of 4000 and a
// rectangle 400 wide at left 10, x 2000 becomes 10 + 200 = 210.
void CPreviewDC::PrinterDPtoScreenDP(LPPOINT lpPoint) const
{
    if (m_sizePrinter.cx <= 0 || m_sizePrinter.cy <= 0)
        return;
    lpPoint->x = m_rectScreen.left + MulDiv(lpPoint->x, m_rectScreen.Width(), m_sizePrinter.cx);
    lpPoint->y = m_rectScreen.top + MulDiv(lpPoint->y, m_rectScreen.Height(), m_sizePrinter.cy);
}

// Call this after OnPrepareDC and before drawing. It multiplies the window extents by the printer
// size and the viewport extents by the rectangle size: with extents of 1, a printer width of 4000
// and a rectangle width of 400, logical 4000 lands 400 pixels from the left edge. A second call on
// the same mapping would scale it again.
void CPreviewDC::MirrorMappingMode()
{
    // The mapping the view chose is what the printer would do; the output maps printer
    // device units onto the page rectangle of the screen.
    if (!m_hDC || !m_hAttribDC || m_sizePrinter.cx <= 0 || m_sizePrinter.cy <= 0)
        return;
    int nMode = ::GetMapMode(m_hDC);
    SIZE we{1, 1}, ve{1, 1};
    POINT wo{0, 0}, vo{0, 0};
    ::GetWindowOrgEx(m_hDC, &wo);
    ::GetViewportOrgEx(m_hDC, &vo);
    if (nMode == MM_ISOTROPIC || nMode == MM_ANISOTROPIC) {
        ::GetWindowExtEx(m_hDC, &we);
        ::GetViewportExtEx(m_hDC, &ve);
    } else {
        // The fixed modes depend on the resolution of the device, so their extents are read from
        // the printer DC, whose own state is restored afterwards.
        int nSaved = ::SaveDC(m_hAttribDC);
        ::SetMapMode(m_hAttribDC, nMode);
        ::GetWindowExtEx(m_hAttribDC, &we);
        ::GetViewportExtEx(m_hAttribDC, &ve);
        ::RestoreDC(m_hAttribDC, nSaved);
    }
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_hDC, we.cx * m_sizePrinter.cx, we.cy * m_sizePrinter.cy, nullptr);
    ::SetViewportExtEx(m_hDC, ve.cx * m_rectScreen.Width(), ve.cy * m_rectScreen.Height(), nullptr);
    ::SetWindowOrgEx(m_hDC, wo.x, wo.y, nullptr);
    ::SetViewportOrgEx(m_hDC, m_rectScreen.left + MulDiv(vo.x, m_rectScreen.Width(), m_sizePrinter.cx),
                       m_rectScreen.top + MulDiv(vo.y, m_rectScreen.Height(), m_sizePrinter.cy), nullptr);
}

// ---------------------------------------------------------------------------------------
// CPreviewView
IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_WM_ERASEBKGND()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnClosePreview)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
END_MESSAGE_MAP()

CPreviewView::CPreviewView()
{
    m_totalLog = m_totalDev = CSize(0, 0);
}

CPreviewView::~CPreviewView()
{
    delete m_pPreviewDC;
    delete m_pPreviewInfo;   // deletes the printer DC with it
}

// Prepares the view as for a print job and selects the first page. After FALSE the destructor
// frees what was allocated, and OnPreviewClose skips OnEndPrinting if m_pPreviewDC was not
// reached.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = new CPrintInfo;
    // Must be set before the view is asked, since DoPreparePrinting picks the path without a
    // dialog by this flag.
    m_pPreviewInfo->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo))
        return FALSE;
    if (!m_pPreviewInfo->m_pPD->m_pd.hDC && !pPrintView->DoPreparePrinting(m_pPreviewInfo))
        return FALSE;
    m_hdcPrinter = m_pPreviewInfo->m_pPD->m_pd.hDC;
    m_pPreviewDC = new CPreviewDC;
    m_pPreviewDC->SetAttribDC(m_hdcPrinter);
    m_pPreviewDC->m_bPrinting = TRUE;
    m_sizePrinterPPI = CSize(::GetDeviceCaps(m_hdcPrinter, LOGPIXELSX), ::GetDeviceCaps(m_hdcPrinter, LOGPIXELSY));
    pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    UINT nMax = m_pPreviewInfo->GetMaxPage();
    // An unlimited range counts as one page. Otherwise both ends are included: 2 to 5 gives 5 - 2
    // + 1 = 4. A maximum of 0 with a minimum of 1 gives 0, which is raised to 1.
    m_nPages = (nMax == 0xFFFF) ? 1 : std::max(1u, nMax - m_pPreviewInfo->GetMinPage() + 1);
    SetCurrentPage(m_pPreviewInfo->GetMinPage(), TRUE);
    return TRUE;
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    UINT nMin = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
    // Keeps the page inside the range: with a minimum of 1 and 4 pages, 5 becomes 4 and 0 becomes
    // 1.
    m_nCurrentPage = std::min(std::max(nPage, nMin), nMin + m_nPages - 1);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CPreviewView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    return TRUE;
}

void CPreviewView::OnDraw(CDC* pDC)
{
    if (!m_pPrintView || !m_pPreviewDC || !m_hdcPrinter)
        return;
    HDC hdc = pDC->GetSafeHdc();
    ::SetMapMode(hdc, MM_TEXT);
    ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The page keeps the paper's proportions inside a margin.
    int nPaperW = ::GetDeviceCaps(m_hdcPrinter, HORZSIZE);
    int nPaperH = ::GetDeviceCaps(m_hdcPrinter, VERTSIZE);
    if (nPaperW <= 0 || nPaperH <= 0) {
        nPaperW = m_pPreviewDC->m_sizePrinter.cx;
        nPaperH = m_pPreviewDC->m_sizePrinter.cy;
    }
    const int nMargin = 8;
    int availW = std::max(1, (int)rc.Width() - 2 * nMargin);
    int availH = std::max(1, (int)rc.Height() - 2 * nMargin);
    // The page takes the full width first and is fitted to the height if it is then too tall. For
    // paper of 210 by 297 in a space of 400 by 400 the height would be 566, so it becomes 400 and
    // the width 283.
    int pageW = availW, pageH = MulDiv(availW, nPaperH, std::max(1, nPaperW));
    if (pageH > availH) {
        pageH = availH;
        pageW = MulDiv(availH, nPaperW, std::max(1, nPaperH));
    }
    CRect rectPage(0, 0, pageW, pageH);
    rectPage.OffsetRect((rc.Width() - pageW) / 2, (rc.Height() - pageH) / 2);
    RECT shadow = {rectPage.left + 3, rectPage.top + 3, rectPage.right + 3, rectPage.bottom + 3};
    ::FillRect(hdc, &shadow, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    ::FillRect(hdc, &rectPage, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::FrameRect(hdc, &rectPage, (HBRUSH)::GetStockObject(BLACK_BRUSH));

    // The clipping and the mapping changes below are undone by RestoreDC, also when the view
    // throws.
    int nSaved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, rectPage.left, rectPage.top, rectPage.right, rectPage.bottom);
    m_pPreviewDC->SetOutputDC(hdc);
    m_pPreviewDC->SetScaleRect(rectPage);
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    try {
        // The view chooses its mapping as for the printer, MirrorMappingMode shrinks it, and only
        // then may OnPrint draw.
        m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
        m_pPreviewDC->MirrorMappingMode();
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_pPreviewDC->m_sizePrinter.cx, m_pPreviewDC->m_sizePrinter.cy);
        ::DPtoLP(m_hdcPrinter, (LPPOINT)&m_pPreviewInfo->m_rectDraw, 2);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    m_pPreviewDC->ReleaseOutputDC();
    ::RestoreDC(hdc, nSaved);
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CPreviewView::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    UINT nMin = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
    pCmdUI->Enable(m_nCurrentPage < nMin + m_nPages - 1);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    UINT nMin = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
    pCmdUI->Enable(m_nCurrentPage > nMin);
}

void CPreviewView::OnPreviewPrint()
{
    // Printing ends the preview and prints from the original view.
    CView* pOrig = m_pOrigView;
    // This deletes the view, so pOrig was copied before and no member may be used from here on.
    OnPreviewClose();
    if (pOrig && pOrig->m_hWnd)
        ::SendMessageA(pOrig->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
}

// Ends the preview, deletes this object and restores the frame. A caller must not touch the view
// afterwards. The members needed later are copied to locals because DestroyWindow frees them.
void CPreviewView::OnPreviewClose()
{
    CFrameWnd* pParent = GetParentFrame();
    CView* pOrig = m_pOrigView;
    CPrintPreviewState* pState = m_pPreviewState;
    CDialogBar* pBar = m_pToolBar;
    m_pPreviewState = nullptr;
    m_pToolBar = nullptr;
    try {
        if (m_pPrintView && m_pPreviewDC)
            m_pPrintView->OnEndPrinting(m_pPreviewDC, m_pPreviewInfo);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    if (pParent && pParent->GetActiveView() == this)
        pParent->SetActiveView(nullptr, FALSE);
    HWND hOrig = pOrig ? pOrig->m_hWnd : nullptr;
    DestroyWindow();   // deletes this view
    if (pBar && pBar->m_hWnd)
        pBar->DestroyWindow();
    if (!pParent)
        return;
    if (pState)
        pParent->OnSetPreviewMode(FALSE, pState);
    // The original view gets the pane ID back that the preview used, since the frame places the
    // window with that ID in its client area.
    if (hOrig && ::IsWindow(hOrig)) {
        ::SetWindowLongA(hOrig, GWL_ID, AFX_IDW_PANE_FIRST);
        ::ShowWindow(hOrig, SW_SHOW);
        pParent->SetActiveView(pOrig);
    }
    // Freed only after OnSetPreviewMode has used it. The pointer is null when DoPrintPreview
    // failed; its caller frees the state then.
    delete pState;
    pParent->RecalcLayout();
}

namespace {
// Stored in the preview state as its close procedure. It does nothing when the active view is not
// a preview.
BOOL CALLBACK PreviewCloseProc(CFrameWnd* pFrame)
{
    CPreviewView* pView = DYNAMIC_DOWNCAST(CPreviewView, pFrame->GetActiveView());
    if (pView)
        pView->OnPreviewClose();
    return TRUE;
}

// The preview's command bar: a row of buttons in a template built in memory.
std::vector<BYTE> PreviewBarTemplate()
{
    // The strings are split after \xE4 and \xDF because the c and e that follow are hex digits and
    // would be read as part of the escape.
    struct Item {
        UINT id;
        const char* text;
    } items[] = {
        {AFX_ID_PREVIEW_PRINT, "&Drucken..."},
        {AFX_ID_PREVIEW_NEXT, "&N\xE4" "chste Seite"},
        {AFX_ID_PREVIEW_PREV, "&Vorherige Seite"},
        {AFX_ID_PREVIEW_CLOSE, "&Schlie\xDF" "en"},
    };
    std::vector<BYTE> v;
    auto align4 = [&v] { while (v.size() % 4) v.push_back(0); };
    auto word = [&v](WORD w) { v.push_back(LOBYTE(w)); v.push_back(HIBYTE(w)); };
    auto dword = [&](DWORD d) { word(LOWORD(d)); word(HIWORD(d)); };
    auto text = [&](const char* s) {
        WCHAR buf[64];
        // The bytes are code page 1252 whatever the system uses. With the length -1 n includes the
        // terminator, so it is written too.
        int n = ::MultiByteToWideChar(1252, 0, s, -1, buf, 64);
        for (int i = 0; i < n; i++)
            word(buf[i]);
    };
    const int nItems = (int)(sizeof items / sizeof items[0]);
    // The header has to follow the layout of DLGTEMPLATE: style, extended style, item count,
    // position and size, then menu, class and title. Without DS_SETFONT in the style no font data
    // follows.
    dword(WS_CHILD | DS_CONTROL);
    dword(0);
    word((WORD)nItems);
    word(0);
    word(0);
    // Each button takes 64 units, 60 for itself and 4 for the gap: the left edges are 4, 68, 132
    // and 196, and the width is 4 * 64 + 8 = 264.
    word((WORD)(nItems * 64 + 8));
    word(18);
    word(0);   // no menu
    word(0);   // default class
    word(0);   // no title
    for (int i = 0; i < nItems; i++) {
        // Windows expects each item of a dialog template on a DWORD boundary, and the texts before
        // it vary in length.
        align4();
        dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
        dword(0);
        word((WORD)(4 + i * 64));
        word(3);
        word(60);
        word(12);
        word((WORD)items[i].id);
        word(0xFFFF);
        word(0x0080);   // button
        text(items[i].text);
        word(0);
    }
    return v;
}
}  // namespace

// Swaps the frame's active view for a preview view. On TRUE pState belongs to the preview view,
// which deletes it in OnPreviewClose; on FALSE it still belongs to the caller. A frame can show
// only one preview at a time.
BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* pParent = GetParentFrame();
    if (!pParent || !pState || !pPreviewViewClass || !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    if (pParent->IsInPrintPreview())
        return FALSE;
    CPreviewView* pView = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
    if (!pView)
        return FALSE;
    pState->lpfnCloseProc = PreviewCloseProc;
    pState->pViewActiveOld = pParent->GetActiveView();
    pParent->OnSetPreviewMode(TRUE, pState);

    // The command bar: from the resource when the program has one, else the built-in one.
    CDialogBar* pBar = new CDialogBar;
    BOOL bBar;
    if (::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), RT_DIALOG)) {
        bBar = pBar->Create(pParent, nIDResource, CBRS_TOP, AFX_IDW_PREVIEW_BAR);
    } else {
        std::vector<BYTE> t = PreviewBarTemplate();
        bBar = pBar->CreateIndirect(pParent, t.data(), (DWORD)t.size(), CBRS_TOP, AFX_IDW_PREVIEW_BAR);
    }
    if (bBar) {
        // OnPreviewClose only destroys the bar's window; with this flag the object goes with it.
        pBar->m_bAutoDelete = TRUE;
        ::ShowWindow(pBar->m_hWnd, SW_SHOWNA);
    } else {
        if (!pBar->m_hWnd)
            delete pBar;
        pBar = nullptr;
    }

    CView* pOld = pState->pViewActiveOld;
    // The old view stays alive but hidden, and gives up the pane ID so that the preview can take
    // its place in the frame.
    if (pOld && pOld->m_hWnd) {
        ::SetWindowLongA(pOld->m_hWnd, GWL_ID, AFX_IDW_PANE_SAVE);
        ::ShowWindow(pOld->m_hWnd, SW_HIDE);
    }
    pParent->SetActiveView(nullptr, FALSE);
    CCreateContext context;
    context.m_pCurrentFrame = pParent;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    BOOL bAutoDelete = FALSE;
    CDocument* pDoc = GetDocument();
    // Auto delete is off while the view is created, so the document cannot delete itself in a
    // failed attempt; the old value is put back in either case.
    if (pDoc) {
        bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->m_bAutoDelete = FALSE;
    }
    pView->m_pPreviewState = pState;
    pView->m_pOrigView = this;
    pView->m_pToolBar = pBar;
    BOOL bCreated = pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), pParent,
                                  AFX_IDW_PANE_FIRST, &context);
    if (pDoc)
        pDoc->m_bAutoDelete = bAutoDelete;
    if (!bCreated) {
        if (pBar)
            pBar->DestroyWindow();
        if (pOld && pOld->m_hWnd) {
            ::SetWindowLongA(pOld->m_hWnd, GWL_ID, AFX_IDW_PANE_FIRST);
            ::ShowWindow(pOld->m_hWnd, SW_SHOW);
            pParent->SetActiveView(pOld, FALSE);
        }
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    pParent->SetActiveView(pView);
    BOOL bOk = FALSE;
    try {
        bOk = pView->SetPrintView(pPrintView ? pPrintView : this);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    if (!bOk) {
        // The preview view cleans everything up and owns pState until then.
        pView->m_pPreviewState = nullptr;
        // With the state pointer cleared, OnPreviewClose neither switches the frame back nor
        // deletes pState; the switch is made here and the caller deletes.
        pView->OnPreviewClose();
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    pParent->RecalcLayout();
    ::UpdateWindow(pView->m_hWnd);
    return TRUE;
}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView* pView)
{
    // pView is no longer valid after this call.
    if (pView)
        pView->OnPreviewClose();
}

void CView::OnFilePrintPreview()
{
    CPrintPreviewState* pState = new CPrintPreviewState;
    // Only a failure leaves pState to this function; after a success it may be gone as soon as the
    // preview closes.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState)) {
        delete pState;
        AfxMessageBox(AFX_IDP_PREVIEW_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
}
