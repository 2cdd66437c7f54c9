/*
 * Scrolls one child window by moving it behind the container's client area. The content size is
 * taken from the child's window rectangle when a layout finds a child and no size is stored yet.
 * WM_CREATE builds and pairs the two bars, adds the corner label and runs a first layout. After
 * that RepositionBars and ScrollBy both place the child at the negative scroll position. A static
 * object at the end puts the class and an ensure-visible function into the toolkit's entry table.
 */
#include "CExtScrollContainerWnd.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtToolkitEntries.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollContainerWnd, CExtScrollWnd)

namespace {

// SWP_NOCOPYBITS discards the old pixels, so a moved child is repainted in full. SWP_SHOWWINDOW
// lets the placing call also bring back a corner label that an earlier layout has hidden.
const UINT kPlaceFlags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_SHOWWINDOW;

} // namespace

// A background of COLORREF(-1) means no colour of its own: PaintContent then turns to the paint
// manager.
CExtScrollContainerWnd::CExtScrollContainerWnd()
    : m_nContentWidth(0)
    , m_nContentHeight(0)
    , m_clrBackground(COLORREF(-1))
    , m_nContainerFlags(ESCF_FOCUS_TO_CHILD)
    , m_nScrollRedrawFlags(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW)
{
    m_wndScrollBarH.m_nBarKind = 1;
    m_wndScrollBarV.m_nBarKind = 3;
}

// The bars and the label are members, so their windows are destroyed while the objects are still
// whole. The handle tests skip windows that no longer exist or were never created.
CExtScrollContainerWnd::~CExtScrollContainerWnd()
{
    if (m_wndCorner.GetSafeHwnd() != nullptr)
        m_wndCorner.DestroyWindow();
    if (m_wndScrollBarH.GetSafeHwnd() != nullptr)
        m_wndScrollBarH.DestroyWindow();
    if (m_wndScrollBarV.GetSafeHwnd() != nullptr)
        m_wndScrollBarV.DestroyWindow();
}

// The class name is null here because PreCreateWindow fills it in. Window creation sends
// WM_CREATE, so bars, label and first layout are done by the time this returns true.
bool CExtScrollContainerWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID)
{
    if (m_hWnd != nullptr)
        return false;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc,
                        pParentWnd, nDlgCtrlID) != FALSE;
}

// The base goes first, so the class and styles set here win over its choice. The class has no
// background brush, which leaves the filling to the paint methods. WS_EX_CONTROLPARENT lets dialog
// keyboard navigation reach controls inside the child, and WS_CLIPCHILDREN keeps the container's
// painting off the child and the bars.
BOOL CExtScrollContainerWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                       nullptr, nullptr);
    cs.dwExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    cs.style &= ~WS_BORDER;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

void CExtScrollContainerWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
}

// Deletion comes last because no member may be touched after it. Set ESCF_AUTO_DELETE just for
// objects made with new.
void CExtScrollContainerWnd::PostNcDestroy()
{
    CExtScrollWnd::PostNcDestroy();
    if ((m_nContainerFlags & ESCF_AUTO_DELETE) != 0)
        delete this;
}

CScrollBar* CExtScrollContainerWnd::GetScrollBarCtrl(int nBar) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CExtScrollContainerWnd* pThis = const_cast<CExtScrollContainerWnd*>(this);
    if (nBar == SB_HORZ && m_wndScrollBarH.GetSafeHwnd() != nullptr)
        return &pThis->m_wndScrollBarH;
    if (nBar == SB_VERT && m_wndScrollBarV.GetSafeHwnd() != nullptr)
        return &pThis->m_wndScrollBarV;
    return nullptr;
}

// Walks the children from the top of the z-order. Toolkit bars are known by their permanent
// objects; a plain window without one gives null in the cast and is taken as the content. The
// result may be a temporary wrapper, so use it at once and don't store it.
CWnd* CExtScrollContainerWnd::GetChildWnd() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == m_wndCorner.GetSafeHwnd())
            continue;
        if (dynamic_cast<CExtScrollBar*>(CWnd::FromHandlePermanent(h)) != nullptr)
            continue;
        return CWnd::FromHandle(h);
    }
    return nullptr;
}

SIZE CExtScrollContainerWnd::GetTotalSize() const { return SIZE{m_nContentWidth, m_nContentHeight}; }
// Pages and lines are in pixels, like the content size, and the same for both directions.
SIZE CExtScrollContainerWnd::GetPageSize(int) const { return SIZE{100, 100}; }
SIZE CExtScrollContainerWnd::GetLineSize(int) const { return SIZE{1, 1}; }

// Measures the child if needed, lets the base place the bars, then fits label and child into what
// is left. The base call has to come before the rest, which reads the bars' positions and rcLeft.
RECT CExtScrollContainerWnd::RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea)
{
    CWnd* pChild = GetChildWnd();
    // Losing the child clears the size, so that the next one is measured afresh. While a size is
    // stored it is kept, and a child that changes its own size later is not measured again.
    if ((m_nContentWidth != 0 || m_nContentHeight != 0) && pChild == nullptr) {
        m_nContentWidth = m_nContentHeight = 0;
    } else if (m_nContentWidth == 0 && m_nContentHeight == 0 && pChild != nullptr) {
        RECT rc;
        ::GetWindowRect(pChild->m_hWnd, &rc);
        m_nContentWidth = rc.right - rc.left;
        m_nContentHeight = rc.bottom - rc.top;
    }
    CExtScrollWnd::RepositionBars(rcLeft, bDoLayout, pArea);
    if (!bDoLayout || m_nContentWidth <= 0 || m_nContentHeight <= 0 || m_hWnd == nullptr)
        return rcLeft;
    RECT rcCorner = {0, 0, 0, 0};
    HWND hH = m_wndScrollBarH.GetSafeHwnd(), hV = m_wndScrollBarV.GetSafeHwnd();
    if (m_wndCorner.GetSafeHwnd() != nullptr && hH != nullptr && hV != nullptr) {
        // IsWindowVisible also asks the parent windows, so a layout run while the container is
        // hidden hides the label too; a later one with both bars visible shows it again.
        const bool bH = ::IsWindowVisible(hH) != FALSE, bV = ::IsWindowVisible(hV) != FALSE;
        RECT rcH, rcV;
        ::GetWindowRect(hH, &rcH);
        ::GetWindowRect(hV, &rcV);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcH), 2);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcV), 2);
        // The vertical bar gives the columns and the horizontal bar the rows: with bars at
        // {183,0,200,133} and {0,133,183,150} the corner is {183,133,200,150}.
        if (bH && bV)
            rcCorner = RECT{rcV.left, rcH.top, rcV.right, rcH.bottom};
        if (::IsRectEmpty(&rcCorner))
            m_wndCorner.ShowWindow(SW_HIDE);
        else
            ::SetWindowPos(m_wndCorner.m_hWnd, HWND_TOP, rcCorner.left, rcCorner.top,
                           rcCorner.right - rcCorner.left, rcCorner.bottom - rcCorner.top, kPlaceFlags);
    }
    // Repeated at each full layout, so a child added after the last WM_ENABLE still takes over the
    // container's state.
    if (pChild != nullptr && (m_nContainerFlags & ESCF_CHILD_ENABLE) != 0)
        ::EnableWindow(pChild->m_hWnd, ::IsWindowEnabled(m_hWnd));
    if (m_wndCorner.GetSafeHwnd() != nullptr && m_wndCorner.GetBkColor() != m_clrBackground)
        m_wndCorner.SetBkColor(m_clrBackground);
    if (pChild != nullptr) {
        // Content of 300 x 100 in an area of 200 x 150, scrolled to x = 40, puts the child at
        // (-40, 0) with a size of 300 x 150.
        const POINT pos = GetScrollPosPt();
        // The rectangle left by the bars: the child fills it at least.
        const int cxClient = rcLeft.right - rcLeft.left, cyClient = rcLeft.bottom - rcLeft.top;
        const int cx = std::max(m_nContentWidth, cxClient);
        const int cy = std::max(m_nContentHeight, cyClient);
        ::SetWindowPos(pChild->m_hWnd, HWND_BOTTOM, -pos.x, -pos.y, cx, cy, kPlaceFlags);
    }
    RecalcScrollLayout();
    return rcLeft;
}

// The base changes the scroll position; the child is then placed from the resulting position and
// not by dx and dy, so clamped steps can't make the two drift apart. The base's result is dropped:
// this returns true even when nothing moved.
bool CExtScrollContainerWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    CExtScrollWnd::ScrollBy(dx, dy, bDoScroll);
    if (m_hWnd == nullptr)
        return true;
    if (m_nContentWidth > 0 && m_nContentHeight > 0) {
        if (CWnd* pChild = GetChildWnd()) {
            RECT rc;
            QueryClientRect(rc);
            const POINT pos = GetScrollPosPt();
            ::SetWindowPos(pChild->m_hWnd, HWND_BOTTOM, -pos.x, -pos.y,
                           std::max<int>(m_nContentWidth, rc.right - rc.left),
                           std::max<int>(m_nContentHeight, rc.bottom - rc.top), kPlaceFlags);
        }
    }
    // With the default flags the repaint, children included, is finished before the return. Zero
    // switches this extra redraw off.
    if (m_nScrollRedrawFlags != 0)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, m_nScrollRedrawFlags);
    return true;
}

// An own colour wins. Without one the paint manager may draw the dock bar background, and if it
// declines, the plain 3D face colour is used.
void CExtScrollContainerWnd::PaintContent(CDC& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    CExtPaintManager* pPM = BridgePaintManager();
    if (m_clrBackground == COLORREF(-1) && pPM != nullptr && pPM->PaintDockBarBackground(true, dc, this))
        return;
    const COLORREF clr = m_clrBackground != COLORREF(-1)
                             ? m_clrBackground
                             : (pPM != nullptr ? pPM->LookupColor(COLOR_3DFACE, this) : ::GetSysColor(COLOR_3DFACE));
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
}

// Fills with the 3D face colour whatever m_clrBackground holds.
void CExtScrollContainerWnd::PaintBackground(CDC& dc, const RECT& rc)
{
    CExtPaintManager* pPM = BridgePaintManager();
    HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_3DFACE, this) : ::GetSysColor(COLOR_3DFACE));
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
}

// The child gets the command before the container. It needs a permanent object, since a temporary
// wrapper would have no command handlers of the child's real class.
BOOL CExtScrollContainerWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if ((m_nContainerFlags & ESCF_CHILD_CMDMSG) != 0) {
        if (CWnd* pChild = GetChildWnd())
            if (CWnd* pPermanent = CWnd::FromHandlePermanent(pChild->m_hWnd))
                if (pPermanent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                    return TRUE;
    }
    return CExtScrollWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CExtScrollContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    if ((m_nContainerFlags & ESCF_CHILD_PRETRANSLATE) != 0) {
        if (CWnd* pChild = GetChildWnd())
            if (CWnd* pPermanent = CWnd::FromHandlePermanent(pChild->m_hWnd))
                if (pPermanent->PreTranslateMessage(pMsg))
                    return TRUE;
    }
    return CExtScrollWnd::PreTranslateMessage(pMsg);
}

LRESULT CExtScrollContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied because base handling may destroy the window; IsWindow on the copy then decides
    // whether the child is still looked up.
    HWND hWnd = m_hWnd;
    switch (message) {
    // Any -1 makes window creation fail. The bars start with empty rectangles because the layout
    // places them, and pairing waits until both windows exist.
    case WM_CREATE: {
        if (CExtScrollWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        m_wndScrollBarH.m_nBarKind = 1;
        m_wndScrollBarV.m_nBarKind = 3;
        const RECT rcEmpty = {0, 0, 0, 0};
        if (!m_wndScrollBarV.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT | SBS_RIGHTALIGN, rcEmpty,
                                    this, 1))
            return -1;
        if (!m_wndScrollBarH.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_HORZ | SBS_BOTTOMALIGN, rcEmpty,
                                    this, 2))
            return -1;
        m_wndScrollBarH.PairWith(&m_wndScrollBarV);
        m_wndScrollBarV.PairWith(&m_wndScrollBarH);
        if (!m_wndCorner.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcEmpty, this, 3))
            return -1;
        RECT rc;
        RepositionBars(rc, true);
        return 0;
    }
    // The container keeps the focus itself when it has no child to pass it to.
    case WM_SETFOCUS: {
        const LRESULT r = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if ((m_nContainerFlags & ESCF_FOCUS_TO_CHILD) != 0 && ::IsWindow(hWnd))
            if (CWnd* pChild = GetChildWnd())
                pChild->SetFocus();
        return r;
    }
    case WM_ENABLE: {
        const LRESULT r = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if ((m_nContainerFlags & ESCF_CHILD_ENABLE) != 0 && ::IsWindow(hWnd))
            if (CWnd* pChild = GetChildWnd())
                ::EnableWindow(pChild->m_hWnd, wParam != 0);
        return r;
    }
    default:
        break;
    }
    return CExtScrollWnd::WindowProc(message, wParam, lParam);
}

namespace {

// Scrolls a rectangle of the container's client coordinates into view, then updates the
// container's scroll state.
void ScrollContainerEnsureVisible(CWnd* pWnd, const RECT& rc)
{
    CExtScrollContainerWnd* pContainer = DYNAMIC_DOWNCAST(CExtScrollContainerWnd, pWnd);
    if (pContainer == nullptr || pContainer->GetSafeHwnd() == nullptr)
        return;
    RECT rcClient;
    pContainer->QueryClientRect(rcClient);
    const POINT ptTL = {rc.left, rc.top}, ptBR = {rc.right, rc.bottom};
    // PtInRect excludes the right and bottom edges, so a rectangle that ends exactly on the client
    // edge still goes through the calls below.
    if (::PtInRect(&rcClient, ptTL) && ::PtInRect(&rcClient, ptBR))
        return;
    // The far corner first, so that the near corner wins when both do not fit; the near
    // corner has moved with the content meanwhile.
    const POINT before = pContainer->GetScrollPosPt();
    // The right and bottom edges are exclusive, so the last pixel inside is asked for. If this
    // scrolls x from 0 to 60, a left edge of 250 now lies at 190, and that is what the second call
    // gets.
    pContainer->EnsureVisible(ptBR.x - 1, ptBR.y - 1);
    const POINT after = pContainer->GetScrollPosPt();
    pContainer->EnsureVisible(ptTL.x - (after.x - before.x), ptTL.y - (after.y - before.y));
    pContainer->RecalcScrollLayout();
}

// The constructor runs during static initialisation, so the table is filled before the program's
// main code uses it.
struct CScrollContainerEntriesRegistration
{
    CScrollContainerEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pScrollContainerClass = RUNTIME_CLASS(CExtScrollContainerWnd);
        e.m_pfnScrollContainerEnsureVisible = &ScrollContainerEnsureVisible;
    }
};
CScrollContainerEntriesRegistration s_scrollContainerEntries FW_REGISTRATION_ATTR;

} // namespace
