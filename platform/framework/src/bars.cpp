// CControlBar: the common behaviour of bars (layout answers, delayed show and hide,
// borders, command UI on idle, forwarding of control messages to the owner).
#include <framework/frame.h>
#include <framework/app.h>
#include "uistate.h"
#include <algorithm>

namespace {
const int kBorder = 1;     // width of a drawn bar border line
const int kGripper = 6;    // room for the gripper at the leading edge
}  // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, &CControlBar::OnHelpHitTest)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CControlBar::CControlBar() {}

CControlBar::~CControlBar()
{
    // pLastStatus is shared by the bars of a thread and would be left pointing at a deleted bar.
    FwThreadState* st = FwGetThreadState();
    if (st->pLastStatus == this)
        st->pLastStatus = nullptr;
    delete m_pDockContext;
    m_pDockContext = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

// The class is registered on the first call and the name kept for later ones. Without CS_DBLCLKS
// Windows would send no double-click messages, and OnLButtonDblClk would not be reached.
LPCTSTR AFXAPI CControlBar::BarClassName()
{
    static LPCTSTR s_name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                                (HBRUSH)(COLOR_BTNFACE + 1));
    return s_name;
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = BarClassName();
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// The XOR leaves the bits that changed; only a border or gripper bit among them needs a repaint.
void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle != dwStyle) {
        DWORD old = m_dwStyle;
        m_dwStyle = dwStyle;
        if (m_hWnd && ((old ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_GRIPPER)))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// May be called again to change the allowed sides; the dock context is made once and belongs to
// the bar. The parent is noted as owner here because docking later puts the bar's window under a
// dock bar.
void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    if (!m_pDockContext)
        m_pDockContext = new CDockContext(this);
    if (!m_hWndOwner && m_hWnd)
        m_hWndOwner = ::GetParent(m_hWnd);
}

BOOL CControlBar::IsFloating() const
{
    return !IsDockBar() && m_pDockBar && m_pDockBar->m_bFloating;
}

// Answers for the state after pending changes: a bar marked delayHide counts as hidden while its
// window can still be seen, and one marked delayShow counts as visible before it is shown. The
// dock bar's layout thus makes room for a bar about to appear.
BOOL CControlBar::IsVisible() const
{
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (m_hWnd && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE));
}

// A floating bar sits in a mini frame, which is not the frame to dock in, so the search goes one
// frame further up.
CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite)
        return m_pDockSite;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    return pFrame;
}

// 32767 means as long as possible; OnSizeParent cuts it down to the room available. CDockBar
// starts from this size and adds the thickness of its rows.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size;
    size.cx = (bStretch && bHorz) ? 32767 : 0;
    size.cy = (bStretch && !bHorz) ? 32767 : 0;
    return size;
}

CSize CControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // A docked bar asked without a length answers its fixed docked size.
    if (nLength == -1 && !(nMode & (LM_MRUWIDTH | LM_COMMIT)) && (nMode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

// Shrinks rect to the area left for content. The four border widths are meant for a horizontal bar
// and turn with it: on a vertical bar the left border applies at the top and the top border at the
// left. With borders 6, 2, 4, 1, all edge lines and a gripper, a horizontal 200 by 30 bar gives
// left 1+6+6=13, top 1+2=3, right 200-1-4=195 and bottom 30-1-1=28.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += kBorder;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += kBorder;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= kBorder;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= kBorder;
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER)
            rect.left += kGripper;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
        if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER)
            rect.top += kGripper;
    }
}

// Only notes the wish; RecalcDelayShow carries it out during a layout. Both flags are cleared
// first, so they are not set together, and asking for the state the window already has cancels an
// earlier request.
void CControlBar::DelayShow(BOOL bShow)
{
    BOOL bVisible = m_hWnd && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE);
    m_nStateFlags &= ~(delayHide | delayShow);
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

// Returns alignment and border bits together with WS_VISIBLE for the state the bar is to have.
// Without an hDWP the call is a question: the pending flag stays, so the real layout that follows
// still finds it. DeferWindowPos may return a different handle, so the result has to replace the
// old one.
DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout)
{
    BOOL bVisible = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (m_nStateFlags & (delayHide | delayShow)) {
        BOOL bShow = (m_nStateFlags & delayShow) != 0;
        bVisible = bShow;
        if (lpLayout && lpLayout->hDWP) {
            // A real layout carries out the pending change.
            m_nStateFlags &= ~(delayHide | delayShow);
            lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                              SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                                                  (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        }
    }
    return (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (bVisible ? WS_VISIBLE : 0);
}

// Takes the bar's strip off the rectangle that the parent passes from bar to bar, so bars asked
// earlier lie further out. With 400 by 300 free, a stretched top bar 30 high gets 0,0,400,30 and
// rect.top becomes 30 for the next bar. A bottom bar 30 high after it starts at 270, and
// rect.bottom becomes 270. Hidden bars and bars without an alignment take nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD dwStyle = RecalcDelayShow(lpLayout);
    DWORD dwAlign = dwStyle & CBRS_ALIGN_ANY;
    if (!(dwStyle & WS_VISIBLE) || dwAlign == 0)
        return 0;
    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);
    // Turns the 32767 of a stretched bar into the real room, and gives 0 rather than a negative
    // size when no room is left.
    size.cx = std::max(0L, std::min(size.cx, sizeAvail.cx));
    size.cy = std::max(0L, std::min(size.cy, sizeAvail.cy));
    if (dwAlign & CBRS_ORIENT_HORZ) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (dwAlign & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (dwAlign & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without hDWP the caller only wants sizeTotal and the remaining rect, so no window is moved.
    if (lpLayout->hDWP)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

// Hidden bars are skipped to save idle time. The owner is preferred as command target when it is a
// frame; otherwise the parent frame is used.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE))
        return 0;
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = (pOwner && pOwner->IsFrameWnd()) ? static_cast<CFrameWnd*>(pOwner) : GetParentFrame();
    if (pTarget)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM)
{
    return (LRESULT)(0x10000 + ::GetDlgCtrlID(m_hWnd));
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    // Only a bar created directly under a frame joins that frame's list. m_pDockSite keeps the
    // frame, so OnDestroy can leave the same list even if the bar has moved to another parent by
    // then.
    if (pParent && pParent->IsFrameWnd()) {
        m_pDockSite = static_cast<CFrameWnd*>(pParent);
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
    }
    CWnd::OnDestroy();
}

BOOL CControlBar::DestroyWindow()
{
    if (m_hWnd && m_pDockBar && !m_pDockBar->IsDockBar())
        m_pDockBar = nullptr;
    // The dock bar drops its entry while this bar's window still exists. The last argument of -1
    // neither adds a place holder nor removes one.
    if (m_hWnd && m_pDockBar && ::IsWindow(m_pDockBar->m_hWnd) && !IsDockBar())
        m_pDockBar->RemoveControlBar(this, -1, -1);
    m_pDockBar = nullptr;
    return CWnd::DestroyWindow();
}

// A bar with m_bAutoDelete must have been created with new, and nothing may touch it after this
// call.
void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CDC* pDC = CDC::FromHandle(hdc);
    DoPaint(pDC);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    // DrawBorders must come first: it shrinks rect by the lines it draws, and DrawGripper places
    // itself inside what is left.
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

// Light lines at the left and top and dark ones at the right and bottom make the bar look raised.
// Each line is taken off rect before the next is drawn, so the corners are painted only once.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    HDC hdc = pDC->GetSafeHdc();
    HBRUSH hShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH hLight = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        RECT r{rect.left, rect.top, rect.left + kBorder, rect.bottom};
        ::FillRect(hdc, &r, hLight);
        rect.left += kBorder;
    }
    if (m_dwStyle & CBRS_BORDER_TOP) {
        RECT r{rect.left, rect.top, rect.right, rect.top + kBorder};
        ::FillRect(hdc, &r, hLight);
        rect.top += kBorder;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        RECT r{rect.right - kBorder, rect.top, rect.right, rect.bottom};
        ::FillRect(hdc, &r, hShadow);
        rect.right -= kBorder;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        RECT r{rect.left, rect.bottom - kBorder, rect.right, rect.bottom};
        ::FillRect(hdc, &r, hShadow);
        rect.bottom -= kBorder;
    }
}

// The gripper is 3 pixels thick and starts 2 pixels in, which fits the 6 pixels that
// CalcInsideRect reserves with kGripper. The style test must stay the same in both places, or
// content and gripper would overlap.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER)
        return;
    RECT r;
    if (m_dwStyle & CBRS_ORIENT_HORZ)
        r = RECT{rect.left + 2, rect.top + 2, rect.left + 5, rect.bottom - 2};
    else
        r = RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.top + 5};
    ::DrawEdge(pDC->GetSafeHdc(), &r, BDR_RAISEDINNER, BF_RECT);
}

// nHit is the message to show, or -1 to take it away. statusSet records that this bar has put up a
// text, so only such a bar restores the idle message, and only once. pLastStatus is cleared only
// if it still names this bar, as another bar may have taken over since.
BOOL CControlBar::SetStatusText(INT_PTR nHit)
{
    CWnd* pOwner = GetOwner();
    if (!pOwner || !pOwner->m_hWnd)
        return FALSE;
    FwThreadState* st = FwGetThreadState();
    if (nHit == -1) {
        if (st->pLastStatus == this)
            st->pLastStatus = nullptr;
        if (m_nStateFlags & statusSet) {
            ::SendMessageA(pOwner->m_hWnd, WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
            m_nStateFlags &= ~statusSet;
            return TRUE;
        }
        return FALSE;
    }
    ::SendMessageA(pOwner->m_hWnd, WM_SETMESSAGESTRING, (WPARAM)nHit, 0);
    m_nStateFlags |= statusSet;
    st->pLastStatus = this;
    return TRUE;
}

// A time of 0 just stops the timer.
void CControlBar::ResetTimer(UINT nEvent, UINT nTime)
{
    ::KillTimer(m_hWnd, nEvent);
    if (nTime)
        ::SetTimer(m_hWnd, nEvent, nTime, nullptr);
}

void CControlBar::EraseNonClient()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
}

// Applies to a bar that can be docked and is in a dock bar now; other bars, and dock bars
// themselves, get the default handling.
void CControlBar::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (m_pDockContext && m_pDockBar && !IsDockBar()) {
        // The bar's own surface (gripper, borders) starts a drag.
        ::ClientToScreen(m_hWnd, &pt);
        m_pDockContext->StartDrag(pt);
        return;
    }
    CWnd::OnLButtonDown(nFlags, pt);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (m_pDockContext && m_pDockBar && !IsDockBar()) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, pt);
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpPos)
{
    CWnd::OnWindowPosChanging(lpPos);
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::PreTranslateMessage(pMsg);
}

// A control message is offered in turn to the control that sent it, to this bar's message map and
// to the owner, and the first taker decides the result. A WM_COMMAND from a menu or accelerator
// has no control handle in lParam and skips the first step. Messages outside this list go to CWnd
// as usual.
LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Control messages go to the owner (the frame) after the control had its reflection.
    switch (nMsg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT lResult = 0;
        HWND hCtl = nullptr;
        if (nMsg == WM_COMMAND)
            hCtl = (HWND)lParam;
        else if (nMsg == WM_NOTIFY)
            hCtl = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
        if (hCtl && ReflectLastMsg(hCtl, &lResult))
            return lResult;
        if (OnWndMsg(nMsg, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        // An owner with the bar's own window is passed over, since sending the message there would
        // lead back here without end.
        if (pOwner && pOwner->m_hWnd && pOwner->m_hWnd != m_hWnd)
            return ::SendMessageA(pOwner->m_hWnd, nMsg, wParam, lParam);
        return DefWindowProc(nMsg, wParam, lParam);
    }
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// CDockBar
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParent)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    // m_arrBars lists the rows one after another, with a nullptr before the first and after each:
    // nullptr, A, B, nullptr, C, nullptr is a row of A and B and a row of C. An entry may also be
    // a control ID cast to a pointer, the place holder of a bar that now floats. Because entry 0
    // is this nullptr, a found position is at least 1 and nPos - 1 is a valid index; code that
    // edits the array must keep it so.
    m_arrBars.Add(nullptr);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    m_cxDefaultGap = 0;
}

CDockBar::~CDockBar()
{
    // Docked bars outlive their dock bar's object: they only lose the link.
    for (int i = 0; i < m_arrBars.GetSize(); i++) {
        CControlBar* pBar = GetDockedControlBar(i);
        if (pBar && pBar->m_pDockBar == this)
            pBar->m_pDockBar = nullptr;
    }
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS bits are split off and kept in m_dwStyle, so that they do not reach Windows as
    // window styles.
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect rect;
    return CWnd::Create(BarClassName(), nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        rect, pParentWnd, nID);
}

// Gives nullptr for separators and place holders alike. Code that has to tell them apart must look
// at m_arrBars itself, because a place holder is an ID and must not be used as a pointer.
CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    void* p = m_arrBars[nPos];
    return FwIsPlaceHolder(p) ? nullptr : static_cast<CControlBar*>(p);
}

int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (int i = 0; i < m_arrBars.GetSize(); i++)
        if (GetDockedControlBar(i))
            n++;
    return n;
}

// Goes by IsVisible, so a bar waiting to be shown already counts and one waiting to be hidden does
// not.
int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < m_arrBars.GetSize(); i++) {
        CControlBar* p = GetDockedControlBar(i);
        if (p && p->IsVisible())
            n++;
    }
    return n;
}

// Compares raw entries, so it finds a place holder as well when given the ID cast to a pointer.
// nPosExclude skips one entry, for the moment when a bar is in the array twice during a move.
int CDockBar::FindBar(CControlBar* pBar, int nPosExclude)
{
    for (int i = 0; i < m_arrBars.GetSize(); i++)
        if (i != nPosExclude && m_arrBars[i] == pBar)
            return i;
    return -1;
}

void CDockBar::ShowAll(BOOL bShow)
{
    for (int i = 0; i < m_arrBars.GetSize(); i++) {
        CControlBar* p = GetDockedControlBar(i);
        if (p && p->m_hWnd)
            ::ShowWindow(p->m_hWnd, bShow ? SW_SHOWNA : SW_HIDE);
    }
}

// Places pBar by client coordinates and returns its index. On a horizontal dock bar with rows 26
// and 30 thick, a middle at y = 40 lies past the first row (26) and before the end of the second
// (56), so the bar joins the second row; y = -5 makes a new first row and y = 60 a new last one.
// Rows without visible bars, and pBar itself if it is already listed, have no thickness and are
// passed over.
int CDockBar::Insert(CControlBar* pBar, CRect rect, CPoint ptMid)
{
    const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // Rows run across the dock bar; the drop point's cross position picks the row, its
    // position along the row the place in it.
    int nRowStart = 1;
    int nCross = 0;
    for (int nPos = 1; nPos < m_arrBars.GetSize(); nPos++) {
        if (m_arrBars[nPos] != nullptr)
            continue;
        // Row [nRowStart, nPos): its thickness from its visible bars.
        int nThick = 0;
        for (int i = nRowStart; i < nPos; i++) {
            CControlBar* p = GetDockedControlBar(i);
            if (p && p->IsVisible() && p != pBar) {
                CRect r;
                ::GetWindowRect(p->m_hWnd, &r);
                nThick = std::max(nThick, (int)(bHorz ? r.Height() : r.Width()));
            }
        }
        if (nThick > 0) {
            int nMid = bHorz ? ptMid.y : ptMid.x;
            if (nMid < nCross) {
                // Above this row: a new row before it.
                m_arrBars.InsertAt(nRowStart, (void*)nullptr);
                // Goes in front of the nullptr just inserted at the same index, which so becomes
                // the end of the new row.
                m_arrBars.InsertAt(nRowStart, pBar);
                return nRowStart;
            }
            if (nMid < nCross + nThick) {
                int nInsert = nRowStart;
                for (int i = nRowStart; i < nPos; i++) {
                    CControlBar* p = GetDockedControlBar(i);
                    if (!p || p == pBar)
                        continue;
                    CRect r;
                    ::GetWindowRect(p->m_hWnd, &r);
                    ScreenToClient(&r);
                    if (bHorz ? rect.left > r.left : rect.top > r.top)
                        nInsert = i + 1;
                }
                // The place is just after the last bar in the row that starts before the dropped
                // one, or the start of the row if there is none.
                m_arrBars.InsertAt(nInsert, pBar);
                return nInsert;
            }
            nCross += nThick;
        }
        nRowStart = nPos + 1;
    }
    // Below every row: a new last row.
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
    return (int)m_arrBars.GetSize() - 2;
}

// lpRect is in screen coordinates. With it, Insert chooses row and place from the middle of the
// rectangle; without it, the bar gets a new last row. Nothing happens when the bar is already here
// and no other rectangle is asked for.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    CRect rectBar;
    ::GetWindowRect(pBar->m_hWnd, &rectBar);
    if (pBar->m_pDockBar == this && (lpRect == nullptr || ::EqualRect(&rectBar, lpRect)))
        return;

    int nPos = -1;
    if (lpRect) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        CPoint ptMid(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        nPos = Insert(pBar, rect, ptMid);
        if (pBar->GetParent()->GetSafeHwnd() != m_hWnd)
            ::SetParent(pBar->m_hWnd, m_hWnd);
        ::SetWindowPos(pBar->m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    } else {
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
        nPos = (int)m_arrBars.GetSize() - 2;
        if (::GetParent(pBar->m_hWnd) != m_hWnd)
            ::SetParent(pBar->m_hWnd, m_hWnd);
        ::SetWindowPos(pBar->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    // The bar takes the dock bar's side and loses the floating state.
    DWORD dwStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING | CBRS_BORDER_ANY);
    // The side decides the bar's direction in later layouts, so it is taken over from the dock
    // bar. In a floating dock bar the edge lines are left off.
    dwStyle |= m_dwStyle & CBRS_ALIGN_ANY;
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    else
        dwStyle |= CBRS_BORDER_ANY;
    pBar->SetBarStyle(dwStyle);

    CDockBar* pOld = pBar->m_pDockBar;
    // A bar moved within the same dock bar is now listed twice. Passing nPos protects the new
    // entry, so the old one is removed and the link to this dock bar stays.
    if (pOld == this)
        RemoveControlBar(pBar, nPos, -1);
    // Must be set before the old dock bar removes the bar: RemoveControlBar clears the link only
    // if it still points to itself, and would otherwise undo this docking.
    pBar->m_pDockBar = this;
    // Going from docked to floating leaves a place holder behind, by which ReDockControlBar finds
    // the way back. In other moves the old dock bar forgets the bar altogether.
    if (pOld && pOld != this)
        pOld->RemoveControlBar(pBar, -1, (m_bFloating && !pOld->m_bFloating) ? 1 : 0);
    // The bar now has a real position here, so a place holder left from an earlier docking is of
    // no more use.
    if (!m_bFloating)
        RemovePlaceHolder(pBar);
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame)
        pFrame->DelayRecalcLayout();
}

void CDockBar::ReDockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    // Back to the place holder when there is one, else like a new dock.
    int nPos = FindBar((CControlBar*)(UINT_PTR)::GetDlgCtrlID(pBar->m_hWnd));
    if (nPos <= 0) {
        DockControlBar(pBar, lpRect);
        return;
    }
    // The bar overwrites its place holder, so row and neighbours stay as they were and no
    // separator has to be added.
    m_arrBars[nPos] = pBar;
    if (::GetParent(pBar->m_hWnd) != m_hWnd)
        ::SetParent(pBar->m_hWnd, m_hWnd);
    DWORD dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    pBar->SetBarStyle(dwStyle);
    CDockBar* pOld = pBar->m_pDockBar;
    pBar->m_pDockBar = this;
    if (pOld && pOld != this)
        pOld->RemoveControlBar(pBar, -1, 0);
    if (lpRect) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        ::SetWindowPos(pBar->m_hWnd, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame)
        pFrame->DelayRecalcLayout();
}

// If the place holder was alone in its row, its two separators now stand side by side and one of
// them goes too: nullptr, ID, nullptr, B, nullptr ends as nullptr, B, nullptr.
void CDockBar::RemovePlaceHolder(CControlBar* pBar)
{
    if (!pBar->m_hWnd)
        return;
    void* pId = (void*)(UINT_PTR)(UINT)::GetDlgCtrlID(pBar->m_hWnd);
    for (int i = 1; i < m_arrBars.GetSize(); i++) {
        if (m_arrBars[i] == pId) {
            m_arrBars.RemoveAt(i);
            if (m_arrBars[i - 1] == nullptr && i < m_arrBars.GetSize() && m_arrBars[i] == nullptr)
                m_arrBars.RemoveAt(i);
            return;
        }
    }
}

// nAddPlaceHolder has three meanings: 1 puts the bar's ID in its place, 0 removes the entry and a
// place holder of the bar as well, and -1 removes the entry only. Removing the last entry of a row
// takes one separator with it, so no empty row remains. Returns FALSE if the bar is not listed.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder)
{
    int nPos = FindBar(pBar, nPosExclude);
    if (nPos <= 0)
        return FALSE;
    if (nAddPlaceHolder == 1 && pBar->m_hWnd) {
        void* pId = (void*)(UINT_PTR)(UINT)::GetDlgCtrlID(pBar->m_hWnd);
        m_arrBars[nPos] = pId;
        // Only one place holder per bar.
        for (int i = 1; i < m_arrBars.GetSize(); i++) {
            if (i != nPos && m_arrBars[i] == pId) {
                m_arrBars.RemoveAt(i);
                if (m_arrBars[i - 1] == nullptr && i < m_arrBars.GetSize() && m_arrBars[i] == nullptr)
                    m_arrBars.RemoveAt(i);
                break;
            }
        }
    } else {
        m_arrBars.RemoveAt(nPos);
        if (m_arrBars[nPos - 1] == nullptr && nPos < m_arrBars.GetSize() && m_arrBars[nPos] == nullptr)
            m_arrBars.RemoveAt(nPos);
        if (nAddPlaceHolder != -1)
            RemovePlaceHolder(pBar);
    }
    // With nPosExclude given the bar is still listed at that position, so the link has to stay.
    if (pBar->m_pDockBar == this && nPosExclude == -1)
        pBar->m_pDockBar = nullptr;

    if (m_bFloating && GetDockedVisibleCount() == 0) {
        // A floating dock bar without visible bars takes its mini frame away.
        HWND hFrame = ::GetParent(m_hWnd);
        // With no bars left the mini frame is asked to close, by a posted message so that it is
        // not destroyed while this method still runs in its child. If hidden bars remain, the
        // frame is only hidden and can be shown again with them.
        if (GetDockedCount() == 0) {
            if (hFrame && ::IsWindow(hFrame))
                ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
            if (hFrame)
                ::ShowWindow(hFrame, SW_HIDE);
        } else if (hFrame) {
            ::ShowWindow(hFrame, SW_HIDE);
        }
        return TRUE;
    }
    // A docked change waits for the frame's delayed layout, so several changes can share one; a
    // mini frame is laid out at once.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && !m_bFloating)
        pFrame->DelayRecalcLayout();
    else if (pFrame)
        pFrame->RecalcLayout();
    return TRUE;
}

// Walks m_arrBars once, places the bars and returns the total size. pt is the corner where the
// next bar may start and nThick the thickest bar of the row so far. Bars move pt along the row;
// the nullptr at the end of a row moves it across and starts again at 0. Two horizontal rows 26
// and 30 thick thus give cy = 56. A last row without its closing nullptr would be missing from the
// result.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // Available room: what the frame handed in, else the parent's client area.
    CSize sizeMax;
    if (!m_rectLayout.IsRectEmpty()) {
        sizeMax = m_rectLayout.Size();
    } else {
        CRect rc;
        HWND hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent ? hParent : m_hWnd, &rc);
        sizeMax = rc.Size();
    }
    // A floating dock bar is not bound by its parent's size, so its rows are neither shifted back
    // nor wrapped.
    if (m_bFloating)
        sizeMax = CSize(32767, 32767);

    AFX_SIZEPARENTPARAMS layout{};
    // A query leaves hDWP null, so no window moves and RecalcDelayShow keeps pending changes for
    // the real layout. The count is only a starting size, which Windows enlarges when needed.
    layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos((int)m_arrBars.GetSize());
    CPoint pt(0, 0);
    int nThick = 0;
    BOOL bWrapped = FALSE;
    for (int nPos = 0; nPos < m_arrBars.GetSize(); nPos++) {
        CControlBar* pBar = GetDockedControlBar(nPos);
        void* pVoid = m_arrBars[nPos];
        if (pBar) {
            if (!pBar->m_hWnd)
                continue;
            if (!pBar->IsVisible()) {
                // Takes up no room, but a pending hide still has to be carried out here.
                pBar->RecalcDelayShow(&layout);
                continue;
            }
            DWORD dwMode = 0;
            if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (pBar->m_dwStyle & CBRS_FLOATING))
                dwMode = LM_HORZ | LM_MRUWIDTH;
            else if (pBar->m_dwStyle & CBRS_ORIENT_HORZ)
                dwMode = LM_HORZ | LM_HORZDOCK;
            else
                dwMode = LM_VERTDOCK;
            CSize sizeBar = pBar->CalcDynamicLayout(-1, dwMode);
            CRect rect(pt, sizeBar);
            CRect rectBar;
            ::GetWindowRect(pBar->m_hWnd, &rectBar);
            ScreenToClient(&rectBar);
            if (bHorz) {
                // Bars keep the place they were dragged to along the row.
                if (!m_bFloating && rectBar.left > rect.left && !bWrapped)
                    rect.OffsetRect(rectBar.left - rect.left, 0);
                // A bar that sticks out is pushed back, though not into the bar before it. With
                // 400 available, pt.x = 100 and a bar from 350 to 470, the shift is min(70, 250) =
                // 70, giving 280 to 400. A bar of 350 starting at 100 cannot move and is cut off
                // at the edge.
                if (rect.right > sizeMax.cx && !m_bFloating) {
                    int nShift = std::min((int)(rect.right - sizeMax.cx), (int)(rect.left - pt.x));
                    rect.OffsetRect(-std::max(0, nShift), 0);
                }
                if (bWrapped) {
                    bWrapped = FALSE;
                    rect.OffsetRect(-rect.left, 0);
                } else if (rect.left >= sizeMax.cx && nPos > 0 && m_arrBars[nPos - 1] != nullptr && !m_bFloating) {
                    // No room left in this row: the bar starts the next one.
                    m_arrBars.InsertAt(nPos, (void*)nullptr);
                    // The separator just inserted ends the row early. Stepping nPos back makes the
                    // loop visit that separator next, which does nothing as nThick is 0, and then
                    // the same bar again, now with bWrapped set so that it starts at 0. The test
                    // on the entry before the bar keeps a bar already first in its row from
                    // wrapping over and over.
                    bWrapped = TRUE;
                    nPos--;
                    if (nThick) {
                        pt.y += nThick;
                        sizeFixed.cx = std::max(sizeFixed.cx, (LONG)pt.x);
                        sizeFixed.cy = std::max(sizeFixed.cy, (LONG)pt.y);
                        pt.x = 0;
                        nThick = 0;
                    }
                    continue;
                }
            } else {
                // The same steps as above with the axes exchanged: bars run downwards, and a new
                // column starts to the right.
                if (!m_bFloating && rectBar.top > rect.top && !bWrapped)
                    rect.OffsetRect(0, rectBar.top - rect.top);
                if (rect.bottom > sizeMax.cy && !m_bFloating) {
                    int nShift = std::min((int)(rect.bottom - sizeMax.cy), (int)(rect.top - pt.y));
                    rect.OffsetRect(0, -std::max(0, nShift));
                }
                if (bWrapped) {
                    bWrapped = FALSE;
                    rect.OffsetRect(0, -rect.top);
                } else if (rect.top >= sizeMax.cy && nPos > 0 && m_arrBars[nPos - 1] != nullptr && !m_bFloating) {
                    m_arrBars.InsertAt(nPos, (void*)nullptr);
                    bWrapped = TRUE;
                    nPos--;
                    if (nThick) {
                        pt.x += nThick;
                        sizeFixed.cx = std::max(sizeFixed.cx, (LONG)pt.x);
                        sizeFixed.cy = std::max(sizeFixed.cy, (LONG)pt.y);
                        pt.y = 0;
                        nThick = 0;
                    }
                    continue;
                }
            }
            // Only a real layout that moves a docked bar records its position; a query or a
            // floating bar leaves the last docked place as it was.
            if (!m_bLayoutQuery && !(pBar->m_dwStyle & CBRS_FLOATING) && pBar->m_pDockContext && !::EqualRect(&rect, &rectBar))
                pBar->m_pDockContext->m_rectMRUDockPos = rect;
            if (!m_bLayoutQuery)
                AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
            // Comes after the move is queued, so a bar that is about to appear does so in its new
            // place.
            pBar->RecalcDelayShow(&layout);
            if (bHorz) {
                pt.x = rect.right;
                nThick = std::max(nThick, (int)sizeBar.cy);
            } else {
                pt.y = rect.bottom;
                nThick = std::max(nThick, (int)sizeBar.cx);
            }
        } else if (pVoid == nullptr && nThick != 0) {
            // End of a row.
            if (bHorz) {
                // Rows add up in thickness, while the length is that of the longest row. A row
                // whose bars are all hidden has nThick 0 and does not get here.
                pt.y += nThick;
                sizeFixed.cx = std::max(sizeFixed.cx, (LONG)pt.x);
                sizeFixed.cy = std::max(sizeFixed.cy, (LONG)pt.y);
                pt.x = 0;
            } else {
                pt.x += nThick;
                sizeFixed.cx = std::max(sizeFixed.cx, (LONG)pt.x);
                sizeFixed.cy = std::max(sizeFixed.cy, (LONG)pt.y);
                pt.y = 0;
            }
            nThick = 0;
        }
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
    return sizeFixed;
}

// Passes the parent's free rectangle and the kind of request to CalcFixedLayout, which the base
// method reaches through CalcDynamicLayout and which has no parameters for them. The old values
// are put back, so a CalcFixedLayout called from elsewhere does not use the rectangle of a
// finished layout.
LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rectSaved = m_rectLayout;
    BOOL bQuerySaved = m_bLayoutQuery;
    m_rectLayout = lpLayout->rect;
    m_bLayoutQuery = (lpLayout->hDWP == nullptr);
    LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_rectLayout = rectSaved;
    m_bLayoutQuery = bQuerySaved;
    return lResult;
}

void CDockBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
}

// rect stays untouched, so the whole client area is left to the docked bars.
void CDockBar::DrawBorders(CDC* pDC, CRect& rect)
{
    // Dock bars draw no borders of their own.
}

// With the parameters unchanged Windows makes the client area as large as the window, so the
// positions that CalcFixedLayout counts from 0 start at the window's edge.
void CDockBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    // No non-client area.
}

// Not passed on to the base class, because there is no frame area to paint.
void CDockBar::OnNcPaint()
{
}
