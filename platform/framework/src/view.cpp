// CView, CScrollView and CFormView: the windows that show a document.
#include <framework/view.h>
#include <framework/print.h>
#include <framework/app.h>
#include "ui2impl.h"
#include <algorithm>
#include <vector>

// Implements the windows that show a document: a plain view, a scrolling one and one built from a
// dialog template. A view joins its document while its window is created and leaves it in the
// destructor; in between, commands it does not handle itself go on to the document. The scrolling
// view keeps its sizes in device units and leaves the position in the scroll bars, so painting,
// clamping and scrolling read it back from there. The form view makes its window from an edited
// copy of the template and scrolls over the dialog's own size.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMsg)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CView::OnUpdateFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, &CView::OnUpdateFilePrint)
END_MESSAGE_MAP()

CView::CView() {}

// The document must not keep a pointer to a view that is gone. This normally runs at the end of
// the window's life, because PostNcDestroy deletes the object.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    // A plain border is traded for the sunken client edge, so the two are not drawn together.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // lpCreateParams is read as a CCreateContext only when the flag allows it. Form views clear
    // the flag, since their window comes from the dialog functions, and add themselves to the
    // document in Create.
    if (m_bContextInCreate) {
        CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
        if (pContext && pContext->m_pCurrentDoc)
            pContext->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    // The frame must not go on naming a view whose window is ending. The search for the frame
    // needs the window handle, which is still valid during WM_DESTROY.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Views live on the heap and free themselves here, so nothing may touch the object afterwards. A
// failed CreateEx ends here as well; its caller must not delete the view again.
void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // OnPrepareDC comes first so that map mode and origin are set by the time OnDraw runs; OnDraw
    // can then draw in its own coordinates whatever the scroll position.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktop, UINT nHit, UINT nMsg)
{
    // The base answer is asked first: a click that must not activate the window does not change
    // the active view either.
    int nResult = CWnd::OnMouseActivate(pDesktop, nHit, nMsg);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM)
{
    OnInitialUpdate();
    m_bInitialUpdateDone = TRUE;
    return 0;
}

// The first update is an ordinary one without sender or hint, so a view that overrides only
// OnUpdate is filled by the same path as later changes.
void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

// The hint is ignored here and the whole client area repainted; a view that understands its hints
// can override this and invalidate less.
void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd) {
        // The focus moves here only while the frame is the active window.
        HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
        if (hTop && hTop == ::GetActiveWindow())
            ::SetFocus(m_hWnd);
    }
}

// The view's own maps come first, then the document. Update requests take the same path as the
// commands, so a document's handler can enable the command it runs.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Painting passes no print info and changes nothing here. When printing with a last page of
// 0xFFFF, page 1 leaves the flag on and page 2 turns it off.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Without a known page count only the first page prints.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = (pInfo->m_nCurPage == 1);
}

// ---------------------------------------------------------------------------------------
// CScrollView
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() {}

// Scrolling works in device units, so the sizes are converted once here. In map modes whose y axis
// points up LPtoDP gives negative heights, hence the absolute values below. A map mode of 0 counts
// as MM_TEXT.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Device sizes through the map mode on a screen DC.
    HDC hdc = ::GetDC(nullptr);
    ::SetMapMode(hdc, nMapMode ? nMapMode : MM_TEXT);
    POINT pts[3] = {{sizeTotal.cx, sizeTotal.cy}, {sizePage.cx, sizePage.cy}, {sizeLine.cx, sizeLine.cy}};
    ::LPtoDP(hdc, pts, 3);
    ::ReleaseDC(nullptr, hdc);
    m_totalDev = CSize(std::abs(pts[0].x), std::abs(pts[0].y));
    m_pageDev = CSize(std::abs(pts[1].x), std::abs(pts[1].y));
    m_lineDev = CSize(std::abs(pts[2].x), std::abs(pts[2].y));
    // A size of 0 is filled in: a tenth of the total for the page, a tenth of the page for the
    // line, but at least 1. A total of 1000 by 50 gives pages of 100 and 5 and lines of 10 and 1.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = std::max(1L, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0)
        m_lineDev.cy = std::max(1L, m_pageDev.cy / 10);
    // Before the window exists only the sizes are kept; OnSize sets up the bars later.
    if (m_hWnd) {
        UpdateBars();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// Decides which bars are needed and sets their range, page and clamped position. Showing or hiding
// a bar of the window changes the client area and so sends WM_SIZE, which comes back here through
// OnSize; the flag cuts that recursion off.
void CScrollView::UpdateBars()
{
    if (m_bInsideUpdate || !m_hWnd)
        return;
    m_bInsideUpdate = TRUE;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // Room without the bars decides whether they show. Bars of the window itself take
    // client room; bar controls (GetScrollBarCtrl) do not.
    DWORD dwStyle = GetStyle();
    int cxBar = GetScrollBarCtrl(SB_VERT) ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    int cyBar = GetScrollBarCtrl(SB_HORZ) ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
    if ((dwStyle & WS_VSCROLL) && cxBar)
        rc.right += cxBar;
    if ((dwStyle & WS_HSCROLL) && cyBar)
        rc.bottom += cyBar;
    BOOL bNeedH = m_totalDev.cx > rc.Width();
    BOOL bNeedV = m_totalDev.cy > rc.Height();
    // One bar takes room from the other direction and can make the second one necessary. With bars
    // of 17, a room of 200 by 200 and a total of 250 by 190, the horizontal bar leaves a height of
    // 183, less than 190, so the vertical bar is needed too.
    if (bNeedH && !bNeedV)
        bNeedV = m_totalDev.cy > rc.Height() - cyBar;
    if (bNeedV && !bNeedH)
        bNeedH = m_totalDev.cx > rc.Width() - cxBar;
    int cx = rc.Width() - (bNeedV ? cxBar : 0);
    int cy = rc.Height() - (bNeedH ? cyBar : 0);
    // A position beyond the new limit comes back to it.
    CPoint ptOld = GetDeviceScrollPosition();
    // The highest position is the total less the visible part: with 500 and 183 an old position of
    // 400 becomes 317. A direction without a bar returns to 0.
    int x = bNeedH ? std::min((int)ptOld.x, std::max(0, (int)m_totalDev.cx - cx)) : 0;
    int y = bNeedV ? std::min((int)ptOld.y, std::max(0, (int)m_totalDev.cy - cy)) : 0;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // The range is inclusive, hence the - 1. A bar that is not needed gets page 0, which
    // OnScrollBy takes as no room to scroll.
    si.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    si.nPage = bNeedH ? (UINT)std::max(0, cx) : 0;
    si.nPos = x;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    si.nPage = bNeedV ? (UINT)std::max(0, cy) : 0;
    si.nPos = y;
    SetScrollInfo(SB_VERT, &si, TRUE);
    EnableScrollBarCtrl(SB_HORZ, bNeedH);
    EnableScrollBarCtrl(SB_VERT, bNeedV);
    // The position changed without moving any pixels, so everything is repainted.
    if (x != ptOld.x || y != ptOld.y)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_bInsideUpdate = FALSE;
}

// The view keeps no copy of the position; the bars hold it.
CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

// The position in logical units. Where the y axis points up, a view scrolled down reports a
// negative y.
CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode && m_nMapMode != MM_TEXT) {
        HDC hdc = ::GetDC(nullptr);
        ::SetMapMode(hdc, m_nMapMode);
        ::DPtoLP(hdc, &pt, 1);
        ::ReleaseDC(nullptr, hdc);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode && m_nMapMode != MM_TEXT) {
        HDC hdc = ::GetDC(nullptr);
        ::SetMapMode(hdc, m_nMapMode);
        ::LPtoDP(hdc, &pt, 1);
        ::ReleaseDC(nullptr, hdc);
        // With the y axis up, callers may give the distance from the top with either sign; both
        // mean the same place.
        pt.y = std::abs(pt.y);
    }
    CPoint old = GetDeviceScrollPosition();
    // OnScrollBy clamps, so a point outside the surface ends at the nearest allowed position.
    OnScrollBy(CSize(pt.x - old.x, pt.y - old.y), TRUE);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

// Half of the spare room in each direction where the surface is smaller than the client area,
// otherwise 0. A width of 300 in a client area of 500 gives 100.
CPoint CScrollView::GetCenterOffset() const
{
    CPoint off(0, 0);
    if (!m_bCenter || !m_hWnd)
        return off;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    if (m_totalDev.cx < rc.Width())
        off.x = (rc.Width() - m_totalDev.cx) / 2;
    if (m_totalDev.cy < rc.Height())
        off.y = (rc.Height() - m_totalDev.cy) / 2;
    return off;
}

void CScrollView::SetCenter(BOOL bCenter)
{
    if (m_bCenter == bCenter)
        return;
    m_bCenter = bCenter;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    HDC hdc = pDC->GetSafeHdc();
    ::SetMapMode(hdc, m_nMapMode ? m_nMapMode : MM_TEXT);
    // The origin becomes the centre offset less the scroll position: a position of 40 puts the
    // surface's start at -40, an offset of 100 puts it at 100. A printing DC keeps its own origin.
    if (!pDC->IsPrinting()) {
        // A surface smaller than the window sits in its middle when centring is on.
        CPoint pt = GetDeviceScrollPosition() - GetCenterOffset();
        ::SetViewportOrgEx(hdc, -pt.x, -pt.y, nullptr);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

// Moves by a distance in device units, clamped to the range, and tells whether the position
// changes; with bDoScroll FALSE it only answers.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint old = GetDeviceScrollPosition();
    int maxX = 0, maxY = 0;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // The same limit as in UpdateBars: nMax 499 and a page of 183 give 317.
    if (GetScrollInfo(SB_HORZ, &si, SIF_RANGE | SIF_PAGE) && si.nPage > 0)
        maxX = std::max(0, si.nMax - (int)si.nPage + 1);
    if (GetScrollInfo(SB_VERT, &si, SIF_RANGE | SIF_PAGE) && si.nPage > 0)
        maxY = std::max(0, si.nMax - (int)si.nPage + 1);
    int x = std::min(std::max(0, (int)(old.x + sizeScroll.cx)), maxX);
    int y = std::min(std::max(0, (int)(old.y + sizeScroll.cy)), maxY);
    if (x == old.x && y == old.y)
        return FALSE;
    // The pixels move opposite to the position, so going down by 10 passes -10. Without a
    // rectangle ScrollWindow moves child windows along, which carries the controls of a form. The
    // uncovered strip is painted later, with the new position in the bars.
    if (bDoScroll) {
        ::ScrollWindow(m_hWnd, old.x - x, old.y - y, nullptr, nullptr);
        if (x != old.x)
            SetScrollPos(SB_HORZ, x, TRUE);
        if (y != old.y)
            SetScrollPos(SB_VERT, y, TRUE);
    }
    return TRUE;
}

namespace {
// The new position of one direction for a scroll code; FALSE for codes that do not scroll.
BOOL ScrollTarget(CWnd* pWnd, int nBar, UINT nCode, UINT nPos, int nLine, int nPage, int& nNew)
{
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (!pWnd->GetScrollInfo(nBar, &si, SIF_ALL))
        return FALSE;
    // Targets may lie outside the range, as nMax does for SB_BOTTOM when a page is longer than one
    // unit; OnScrollBy brings them back.
    int nCur = si.nPos;
    switch (nCode) {
    case SB_LINEUP: nNew = nCur - nLine; break;
    case SB_LINEDOWN: nNew = nCur + nLine; break;
    case SB_PAGEUP: nNew = nCur - nPage; break;
    case SB_PAGEDOWN: nNew = nCur + nPage; break;
    case SB_TOP: nNew = 0; break;
    case SB_BOTTOM: nNew = si.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The track position of a 32-bit range; the message's 16 bits otherwise.
        nNew = (si.nTrackPos != 0 || nPos == 0) ? si.nTrackPos : (int)nPos;
        break;
    default: return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    CPoint old = GetDeviceScrollPosition();
    CSize delta(0, 0);
    int nNew = 0;
    // One word carries both directions, the horizontal code in the low byte. 0xFF marks a
    // direction that takes no part, because 0 is already SB_LINEUP.
    UINT nHCode = LOBYTE(nScrollCode), nVCode = HIBYTE(nScrollCode);
    if (nHCode != 0xFF && ScrollTarget(this, SB_HORZ, nHCode, nPos, m_lineDev.cx, m_pageDev.cx, nNew))
        delta.cx = nNew - old.x;
    if (nVCode != 0xFF && ScrollTarget(this, SB_VERT, nVCode, nPos, m_lineDev.cy, m_pageDev.cy, nNew))
        delta.cy = nNew - old.y;
    if (delta.cx == 0 && delta.cy == 0)
        return FALSE;
    BOOL bResult = OnScrollBy(delta, bDoScroll);
    // Painting at once keeps the content in step with a dragged thumb.
    if (bResult && bDoScroll)
        ::UpdateWindow(m_hWnd);
    return bResult;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar)
{
    // A scroll bar control that is not this view's horizontal bar is someone else's.
    if (pBar && pBar != GetScrollBarCtrl(SB_HORZ))
        return;
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos, TRUE);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar)
{
    if (pBar && pBar != GetScrollBarCtrl(SB_VERT))
        return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos, TRUE);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One notch away from the user is +WHEEL_DELTA and gives -3, three line heights up.
    int nLines = -zDelta / WHEEL_DELTA * 3;
    return OnScrollBy(CSize(0, nLines * m_lineDev.cy), TRUE);
}

// ---------------------------------------------------------------------------------------
// CFormView
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {
// The message maps of the attached object see messages before this procedure. It only has to
// accept WM_INITDIALOG, with TRUE letting the dialog manager set the focus, and leave the rest to
// the default.
INT_PTR CALLBACK FormDlgProc(HWND, UINT nMsg, WPARAM, LPARAM)
{
    return nMsg == WM_INITDIALOG ? TRUE : FALSE;
}

// A copy of a dialog template turned into a borderless child.
std::vector<BYTE> ChildTemplate(const void* pTemplate, DWORD cb, DWORD dwAddStyle)
{
    std::vector<BYTE> v((const BYTE*)pTemplate, (const BYTE*)pTemplate + cb);
    // Shorter data cannot hold the fixed header whose styles are changed below; the empty result
    // makes the caller fail.
    if (v.size() < 18)
        return std::vector<BYTE>();
    // A popup style cannot stand beside WS_CHILD. WS_VISIBLE goes too, so that only dwAddStyle
    // decides whether the dialog shows.
    const DWORD dwRemove = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | DS_MODALFRAME |
                           WS_VISIBLE | WS_DISABLED | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    WORD* pw = reinterpret_cast<WORD*>(v.data());
    DWORD* pStyle;
    DWORD* pExStyle;
    // A first word of 1 and a second of 0xFFFF mark an extended template, which stores the
    // extended style ahead of the style; the plain template has them the other way round.
    if (pw[0] == 1 && pw[1] == 0xFFFF) {
        if (v.size() < 26)
            return std::vector<BYTE>();
        pExStyle = reinterpret_cast<DWORD*>(v.data() + 8);
        pStyle = reinterpret_cast<DWORD*>(v.data() + 12);
    } else {
        pStyle = reinterpret_cast<DWORD*>(v.data());
        pExStyle = reinterpret_cast<DWORD*>(v.data() + 4);
    }
    *pStyle = (*pStyle & ~dwRemove) | WS_CHILD | dwAddStyle;
    *pExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    return v;
}
}  // namespace

HWND FwCreateChildDialog(CWnd* pWnd, HINSTANCE hInst, const void* pTemplate, DWORD cb, CWnd* pParent, DWORD dwStyle)
{
    std::vector<BYTE> v = ChildTemplate(pTemplate, cb, dwStyle);
    if (v.empty())
        return nullptr;
    // The hook gives pWnd the next window made on this thread. That is the dialog itself, as its
    // controls are created after it.
    AfxHookWindowCreate(pWnd);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, reinterpret_cast<LPCDLGTEMPLATEA>(v.data()),
                                             pParent->GetSafeHwnd(), FormDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd;
}

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName)
{
    m_bContextInCreate = FALSE;
}

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
{
    m_bContextInCreate = FALSE;
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hGlobal = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const void* p = hGlobal ? ::LockResource(hGlobal) : nullptr;
    if (!p)
        return FALSE;
    HWND hWnd = FwCreateChildDialog(this, hInst, p, ::SizeofResource(hInst, hRes), pParentWnd,
                                    dwStyle & (WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
    // The handle alone is not enough: the hook must have attached this object to it.
    if (!hWnd || m_hWnd != hWnd)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_ID, (LONG)nID);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // The size the template produced is taken before the window is moved to rect, since it becomes
    // the scroll size. The move below already reaches UpdateBars, which needs it.
    m_totalLog = m_totalDev = rc.Size();
    if (dwStyle & WS_BORDER)
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

// Fills the controls and then sets the template's size as the scroll size. The base version is not
// called, so OnUpdate does not run from here.
void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    SetScrollSizes(MM_TEXT, m_totalLog);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        // The frame's accelerators come before the dialog keys.
        CFrameWnd* pFrame = GetParentFrame();
        if (pFrame && pFrame->m_hAccelTable &&
            ::TranslateAcceleratorA(pFrame->m_hWnd, pFrame->m_hAccelTable, pMsg))
            return TRUE;
        // Tab, arrows and the other dialog keys are handled here. Keys for the form do not go on
        // to the base class, whatever the answer.
        return ::IsDialogMessageA(m_hWnd, pMsg);
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

LRESULT CFormView::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return CScrollView::DefWindowProc(nMsg, wParam, lParam);
}
