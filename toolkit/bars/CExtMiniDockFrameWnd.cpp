// The toolkit's floating frame: its own borders and caption (painted and hit-tested by the
// toolkit, sized by the paint manager), the caption of the bar it holds with that bar's
// buttons, menu and tips, the resize loop of its borders, the hand-over of caption drags to
// the bar's drag loop, and the corrections that keep it on the screen.
#include "CExtMiniDockFrameWnd.h"

#include "CExtBarNcAreaButton.h"
#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtMemoryDC.h"
#include "ExtResourceManager.h"
#include "ExtWndClass.h"

#include <algorithm>

using namespace ExtBars;

// MFC's docking code creates floating frames from a runtime class, so the class needs dynamic
// creation and not just runtime type information.
IMPLEMENT_DYNCREATE(CExtMiniDockFrameWnd, CMiniDockFrameWnd)

bool CExtMiniDockFrameWnd::g_bClassRegistered = false;
// The frame that last got an active WM_NCACTIVATE. The next frame to become active repaints this
// one, so its caption loses the active look. It is only a handle, so WM_DESTROY and the destructor
// clear it before it can go stale.
HWND CExtMiniDockFrameWnd::g_hWndLastActive = nullptr;

namespace {

// RegisterMiniDockFrameClass registers this name and PreCreateWindow puts it into the create
// structure; both have to use the same string.
const char kClassName[] = "ZidiZAZ-MiniDockFrameWnd";
// These ids share one number space with the control id of the held bar, which also arrives as a
// timer id. OnTimerFrame tests them first and takes the bar's id in its default branch.
const UINT_PTR kTimerRefresh = 1;      // one shot after creation and size or theme changes
const UINT_PTR kTimerCloseHover = 2;   // close-button hover of a frame without a toolkit bar
const UINT_PTR kTimerButtonHover = 4;  // caption-button hover in customize mode
const UINT_PTR kTimerOnScreen = 5;     // one shot: back onto the screen
// Create takes these styles off, and WM_WINDOWPOSCHANGING takes them off again whenever they have
// come back. With them set, the system would count its own caption and borders as part of the
// window.
const DWORD kSystemFrameStyles = WS_CAPTION | WS_THICKFRAME | MFS_4THICKFRAME;
const DWORD kSystemFrameExStyles = WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
// A mirrored window would flip its coordinates, while this code computes plain left-to-right
// rectangles and handles right-to-left reading itself when it paints.
const DWORD kRtlExStyles = WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;

// Set while ResizingStep runs. Moving the frame and laying it out send messages synchronously, and
// a mouse message handled in between must not start a second step on half-updated sizes. All
// frames share the flag.
bool g_bInResizeStep = false;
// Set while OnWindowPosChangedFrame moves the frame, because that move sends another
// WM_WINDOWPOSCHANGED, which would start a correction of its own.
bool g_bInCaptionCorrection = false;

CRect WindowRectOf(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// The client rectangle of a window in its own window coordinates.
CRect ClientInWindow(HWND hWnd)
{
    CRect rcWnd = WindowRectOf(hWnd);
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    // The rectangle is in screen coordinates here; subtracting the window origin makes it relative
    // to the window. A window at (100, 50) whose client area starts at (104, 70) on the screen
    // gives a left/top of (4, 20).
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    return rc;
}

// A screen point in the window coordinates of a window.
CPoint InWindow(HWND hWnd, CPoint ptScreen)
{
    // m_rcCaption and m_rcCloseButton are kept relative to the window's top left corner, so screen
    // points from non-client messages must pass through here before they are tested against them.
    const CRect rc = WindowRectOf(hWnd);
    return CPoint(ptScreen.x - rc.left, ptScreen.y - rc.top);
}

// Any nonzero layout direction counts as right-to-left. It decides on which side of the caption
// the close button cuts the text, and sets an option bit for the caption painter.
bool MiniFrameIsRtlReading()
{
    return g_ResourceManager->QueryLayoutDirection() != 0;
}

// The only visible bar of a dock bar, looking through containers: a bar that holds a dock
// bar of its own stands for the single visible bar in it.
CExtControlBar* SingleVisibleIn(CDockBar* pDock, int nDepth)
{
    // The depth limit ends the search when dock bars are nested too deeply: the outermost call has
    // depth 0, so depths 0 to 8 are searched and the next gives null.
    if (pDock == nullptr || nDepth > 8)
        return nullptr;
    CControlBar* pFound = nullptr;
    for (int i = 0; i < pDock->m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = pDock->GetDockedControlBar(i);
        // MFC keeps null row separators and placeholders for absent bars in m_arrBars, so an empty
        // slot is normal and is passed over like a hidden bar.
        if (pBar == nullptr || !HasWindow(pBar) || !IsStyleVisible(pBar->GetSafeHwnd()))
            continue;
        // A second visible bar makes the answer ambiguous, and null tells the caller that no
        // single bar can stand for the frame.
        if (pFound != nullptr)
            return nullptr;
        pFound = pBar;
    }
    // The downcast gives null for a null pointer too, so this one test covers both no visible bar
    // and a visible bar that is not the toolkit's.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pFound);
    if (pExt == nullptr)
        return nullptr;
    for (HWND h = ::GetWindow(pExt->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // FromHandlePermanent creates no temporary object: a child without a lasting CWnd gives
        // null and is skipped.
        CDockBar* pInner = DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(h));
        // The inner dock bar's answer replaces the container. A container with two visible bars
        // therefore gives null and never itself.
        if (pInner != nullptr)
            return SingleVisibleIn(pInner, nDepth + 1);
    }
    return pExt;
}

// Relies on the eight border and corner codes being consecutive in the Windows headers, from
// HTLEFT (10) to HTBOTTOMRIGHT (17).
bool IsBorderCode(UINT nHit)
{
    return nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT;
}

// The theme's say on a mini frame's client area (the classic looks leave it to the
// metrics): true when it placed rgrc[0] itself.
bool ThemeShapesClientArea(NCCALCSIZE_PARAMS* pParams, CExtMiniDockFrameWnd* pFrame, CObject* pBar)
{
    return g_PaintManagerHolder->MiniFrameNcCalcSize(pParams, static_cast<CWnd*>(pFrame), pBar, 0);
}

// The client rectangle (the window rectangle on entry) as the theme shapes the frame; false
// when the theme leaves it to the border and caption metrics.
bool ThemeCalcClientRect(CExtMiniDockFrameWnd* pFrame, RECT& rc)
{
    // Only rgrc[0] is filled in; the other two rectangles and the window position pointer stay
    // zero, so a theme gets nothing but the proposed window rectangle.
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = rc;
    // On false rc is unchanged, so the caller can go on with the metrics from the same window
    // rectangle.
    if (!ThemeShapesClientArea(&params, pFrame, pFrame->GetFrameBar()))
        return false;
    rc = params.rgrc[0];
    // A frame smaller than its borders and caption would give an inverted rectangle; it is
    // collapsed to an empty one at the top or left edge instead.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
    return true;
}

} // namespace

CExtMiniDockFrameWnd::CExtMiniDockFrameWnd()
{
    RegisterWithPaintManager();
}

CExtMiniDockFrameWnd::~CExtMiniDockFrameWnd()
{
    UninstallFromPaintManager();
    // WM_DESTROY normally clears the handle; this drops one that no longer names a window.
    if (g_hWndLastActive != nullptr && !::IsWindow(g_hWndLastActive))
        g_hWndLastActive = nullptr;
}

bool CExtMiniDockFrameWnd::RegisterMiniDockFrameClass()
{
    // The registration is done once for all frames. A failed attempt leaves the flag unset, so the
    // next frame to be created tries again.
    if (g_bClassRegistered)
        return true;
    if (!ExtRegisterWndClass(kClassName, CS_GLOBALCLASS | CS_DBLCLKS))
        return false;
    g_bClassRegistered = true;
    return true;
}

BOOL CExtMiniDockFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // CreateWindowEx fails for an unknown class name, so the class must exist before the creation
    // goes on.
    if (!RegisterMiniDockFrameClass())
        return FALSE;
    cs.lpszClass = kClassName;
    if (!CMiniDockFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Done after the base class, so that right-to-left styles it may have added go as well.
    // WS_EX_TOOLWINDOW keeps the frame off the taskbar and out of the Alt+Tab list.
    cs.dwExStyle &= ~kRtlExStyles;
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return TRUE;
}

BOOL CExtMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    if (!CMiniDockFrameWnd::Create(pParent, dwBarStyle))
        return FALSE;
    // Bit 0x01 marks size changes made by the frame itself; while it is set, OnSizeFrame does not
    // arm the timer that brings the frame back onto the screen. It is cleared once the styles are
    // settled.
    m_nMiniFrameFlags |= 0x01;
    // The toolkit draws caption and borders: the system's go, children are clipped.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    ::SetWindowLongA(m_hWnd, GWL_STYLE,
                     static_cast<LONG>((dwStyle & ~kSystemFrameStyles) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle & ~(kSystemFrameExStyles | kRtlExStyles)));
    // The inner dock bar gets the same clipping and loses its mirroring too. A style changed with
    // SetWindowLong affects the window's frame only after a SetWindowPos with SWP_FRAMECHANGED, so
    // both windows get one.
    if (HWND hDock = m_wndDockBar.GetSafeHwnd()) {
        ::SetWindowLongA(hDock, GWL_STYLE, ::GetWindowLongA(hDock, GWL_STYLE) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        ::SetWindowLongA(hDock, GWL_EXSTYLE,
                         static_cast<LONG>(static_cast<DWORD>(::GetWindowLongA(hDock, GWL_EXSTYLE)) & ~kRtlExStyles));
        ::SetWindowPos(hDock, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_nMiniFrameFlags &= ~0x01;
    ::SetTimer(m_hWnd, kTimerRefresh, 1, nullptr);
    // Makes MFC ask OnToolHitTest as the mouse moves. That method shows nothing through MFC but
    // feeds m_wndToolTip, created just below.
    EnableToolTips(TRUE);
    if (m_wndToolTip.Create(this))
        m_wndToolTip.Activate(TRUE);
    return TRUE;
}

// The inverse of the WM_NCCALCSIZE handling: it grows a client rectangle to the window rectangle
// around it. Both ask the theme first and use the metrics otherwise, and they must stay in step or
// a laid-out bar would not fit its frame.
void CExtMiniDockFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    (void)nAdjustType;
    // A theme that shapes the frame itself: its insets, taken from the frame's own window
    // rectangle (a probe of reasonable size before the window exists).
    CRect rcProbe(0, 0, 400, 300);
    if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rcProbe);
    RECT rcClient = rcProbe;
    // Each side grows by the inset the theme left in the probe. With a probe of 0,0,400,300 and a
    // client of 4,20,396,296, the client 50,50,250,150 becomes 46,30,254,154.
    if (ThemeCalcClientRect(this, rcClient)) {
        lpClientRect->left -= rcClient.left - rcProbe.left;
        lpClientRect->top -= rcClient.top - rcProbe.top;
        lpClientRect->right += rcProbe.right - rcClient.right;
        lpClientRect->bottom += rcProbe.bottom - rcClient.bottom;
        return;
    }
    int cx = 0, cy = 0, ch = 0;
    // Borders go on all four sides and the caption on top only. With borders of 4 and a caption of
    // 16, the client 0,0,200,100 becomes -4,-20,204,104.
    GetNcMetrics(cx, cy, ch);
    ::InflateRect(lpClientRect, cx, cy);
    lpClientRect->top -= ch;
}

void CExtMiniDockFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Laying out can resize the frame and so come back here; MFC's m_bInRecalcLayout stops that.
    // Bit 0x04 holds off the whole layout while it is set.
    if (m_hWnd == nullptr || m_bInRecalcLayout || (m_nMiniFrameFlags & 0x04) != 0)
        return;
    CMiniDockFrameWnd::RecalcLayout(bNotify);
    ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
}

BOOL CExtMiniDockFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tip control learns of mouse movement only from the messages relayed to it here, before
    // they are dispatched.
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CMiniDockFrameWnd::PreTranslateMessage(pMsg);
}

// Every path returns -1, so MFC shows no tip of its own. The bar's answer is instead registered as
// tool 1 of m_wndToolTip, which shows it.
INT_PTR CExtMiniDockFrameWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    CExtControlBar* pBar = GetFrameBar();
    if (pBar == nullptr || (pBar->m_dwStyle & CBRS_TOOLTIPS) == 0 || m_wndToolTip.GetSafeHwnd() == nullptr)
        return -1;
    // The point is in the frame's client coordinates, while the bar expects its own.
    CPoint pt = point;
    ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    if (pBar->OnToolHitTest(pt, &ti) < 0)
        return -1;
    // By MFC's convention the hit test hands over a malloc'ed text that the caller frees.
    // LPSTR_TEXTCALLBACKA is a marker and not an allocation, so it must not reach free.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA) {
        CToolTipCtrl& tip = const_cast<CToolTipCtrl&>(m_wndToolTip);
        CWnd* pThis = const_cast<CExtMiniDockFrameWnd*>(this);
        // The old tool is removed before the new one is added under the same id, so text and
        // rectangle belong to what is under the cursor now.
        tip.DelTool(pThis, 1);
        tip.AddTool(pThis, ti.lpszText, &ti.rect, 1);
        ::free(ti.lpszText);
    }
    (void)pTI;
    return -1;
}

void CExtMiniDockFrameWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // Notices about a paint manager other than the one this frame draws with are ignored, as are
    // those that come while there is no window.
    if (pChanged != BridgePaintManager() || !HasWindow(this))
        return;
    // Another look may have other border and caption sizes. SWP_FRAMECHANGED makes the system send
    // WM_NCCALCSIZE again, so the client area is worked out anew before the repaint.
    const UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, nFlags);
    if (HWND hDock = m_wndDockBar.GetSafeHwnd())
        ::SetWindowPos(hDock, nullptr, 0, 0, 0, 0, nFlags);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// ---------------------------------------------------------------------------------------
// The bar of the frame
CExtControlBar* CExtMiniDockFrameWnd::GetFrameBar() const
{
    HWND hDock = m_wndDockBar.GetSafeHwnd();
    if (hDock == nullptr)
        return nullptr;
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
        // The first bar with a window decides, visible or not. If it is not a toolkit bar the
        // answer is null and later bars are not tried; callers take null as the sign to use MFC's
        // handling or the frame's own close button.
        if (pBar != nullptr && HasWindow(pBar))
            return DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    }
    return nullptr;
}

CObject* CExtMiniDockFrameWnd::PmGetFrameBar() const
{
    return GetFrameBar();
}

// A frame without a toolkit bar counts as not fixed.
bool CExtMiniDockFrameWnd::PmIsFrameBarFixed() const
{
    const CExtControlBar* pBar = GetFrameBar();
    return pBar != nullptr && pBar->IsFixedMode();
}

CExtControlBar* CExtMiniDockFrameWnd::GetResolvedFrameBar()
{
    CExtControlBar* pBar = GetFrameBar();
    if (pBar == nullptr)
        return nullptr;
    // The single visible bar goes first because the first docked bar may be a container. With
    // several visible bars the first docked one is the answer.
    if (CExtControlBar* pSingle = GetSingleVisibleBar())
        return pSingle;
    return pBar;
}

CExtControlBar* CExtMiniDockFrameWnd::GetSingleVisibleBar()
{
    HWND hFirst = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_CHILD) : nullptr;
    // The search is made only while MFC's floating dock bar is the first child in Z order;
    // otherwise no single bar is reported.
    if (hFirst == nullptr || ::GetDlgCtrlID(hFirst) != AFX_IDW_DOCKBAR_FLOAT)
        return nullptr;
    return SingleVisibleIn(&m_wndDockBar, 0);
}

CExtControlBar* CExtMiniDockFrameWnd::GetCaptionBar()
{
    CFrameWnd* pParent = GetParentFrame();
    // A floating frame is a popup and may have no parent frame; its owner window then stands in,
    // provided it is a frame with a lasting CFrameWnd object.
    if (pParent == nullptr)
        pParent = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(m_hWndOwner));
    if (pParent == nullptr)
        return nullptr;
    CExtControlBar* pFound = nullptr;
    // Searches the list of all toolkit bars rather than this frame's dock bar, so bars nested at
    // any depth are found. The tests below narrow it to visible, resizable bars inside this frame
    // whose docking frame is the parent found above.
    for (CExtControlBar* pBar : CExtControlBar::g_arrAllBars) {
        if (!HasWindow(pBar) || pBar->m_pDockSite == nullptr || pBar->IsFixedMode())
            continue;
        if (pBar->GetParentFrame() != this || !pBar->IsVisible())
            continue;
        if (pBar->GetDockingFrame() != pParent || !pBar->IsKindOf(RUNTIME_CLASS(CExtControlBar)))
            continue;
        // The bar must sit in a toolkit dock bar or directly in this frame's own one.
        if (DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar) == nullptr && pBar->m_pDockBar != &m_wndDockBar)
            continue;
        if (pBar->GetTabContainer() != nullptr)
            continue;   // a page of a tabbed container
        // Containers (a bar holding a dock bar of its own) never name the caption.
        bool bContainer = false;
        for (HWND h = ::GetWindow(pBar->GetSafeHwnd(), GW_CHILD); h != nullptr && !bContainer; h = ::GetWindow(h, GW_HWNDNEXT))
            bContainer = DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(h)) != nullptr;
        if (bContainer)
            continue;
        if (pFound != nullptr)
            return nullptr;   // more than one
        pFound = pBar;
    }
    return pFound;
}

bool CExtMiniDockFrameWnd::GetCaptionText(CString& strText)
{
    // The text is emptied first, so on false the caller has an empty string and never an old
    // caption. False means no bar, more than one, or a bar without a caption.
    strText.Empty();
    CExtControlBar* pBar = GetCaptionBar();
    if (pBar == nullptr)
        return false;
    pBar->GetCaptionText(1, strText);
    return !strText.IsEmpty();
}

// Supplies border widths and caption height to hit testing, window size calculation and the
// caption correction alike, so they agree on where the borders end.
void CExtMiniDockFrameWnd::GetNcMetrics(int& nBorderH, int& nBorderV, int& nCaption)
{
    g_PaintManagerHolder->GetMiniFrameMetrics(nBorderH, nBorderV, nCaption, this);
}

// ---------------------------------------------------------------------------------------
// Hit testing
UINT CExtMiniDockFrameWnd::HitTestFrame(CPoint pt)
{
    const CRect W = WindowRectOf(m_hWnd);
    if (!W.PtInRect(pt))
        return HTNOWHERE;
    int cx = 0, cy = 0, ch = 0;
    GetNcMetrics(cx, cy, ch);
    auto in = [&pt](LONG l, LONG t, LONG r, LONG b) { return CRect(l, t, r, b).PtInRect(pt) != FALSE; };
    // The strips are tested from the outside in, and the first match wins. With a window 200 by
    // 100 at the origin, borders of 4 and a caption of 16, (10, 2) is HTTOPLEFT because that
    // corner reaches one caption height along the edge, and (100, 2) is HTTOP.
    if (in(W.left, W.top, W.right, W.top + cy)) {
        if (in(W.left, W.top, W.left + ch, W.top + cy))
            return HTTOPLEFT;
        if (in(W.right - cy, W.top, W.right, W.top + cy))
            return HTTOPRIGHT;
        return HTTOP;
    }
    if (in(W.left, W.bottom - cy, W.right, W.bottom)) {
        if (in(W.left, W.bottom - cy, W.left + ch, W.bottom))
            return HTBOTTOMLEFT;
        if (in(W.right - cy, W.bottom - cy, W.right, W.bottom))
            return HTBOTTOMRIGHT;
        return HTBOTTOM;
    }
    // On the side borders the corners reach one caption height along the edge, which makes a thin
    // border easier to grip diagonally: in the same window (2, 10) is HTTOPLEFT, (2, 50) HTLEFT
    // and (2, 90) HTBOTTOMLEFT.
    if (in(W.left, W.top, W.left + cx, W.bottom)) {
        if (in(W.left, W.top, W.left + cx, W.top + ch))
            return HTTOPLEFT;
        if (in(W.left, W.bottom - ch, W.left + cx, W.bottom))
            return HTBOTTOMLEFT;
        return HTLEFT;
    }
    if (in(W.right - cx, W.top, W.right, W.bottom)) {
        if (in(W.right - cx, W.top, W.right, W.top + ch))
            return HTTOPRIGHT;
        if (in(W.right - cx, W.bottom - ch, W.right, W.bottom))
            return HTBOTTOMRIGHT;
        return HTRIGHT;
    }
    // The side borders have returned by now, so this strip below the top border is the caption
    // alone; with the same numbers it covers y from 4 to 19, as PtInRect leaves out the bottom
    // edge.
    if (in(W.left, W.top + cy, W.right, W.top + cy + ch))
        return HTCAPTION;
    return HTCLIENT;
}

LRESULT CExtMiniDockFrameWnd::OnNcHitTestFrame(CPoint ptScreen)
{
    // With MFS_MOVEFRAME MFC lets the user move a mini frame by its edges. The style is taken off
    // so that border hits mean resizing.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    if ((dwStyle & MFS_MOVEFRAME) != 0)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~MFS_MOVEFRAME));
    // During a bar drag, or with dragging and resizing disabled, the frame offers nothing to grab,
    // and no caption or border press follows.
    if (CExtControlBar::GetDraggedBar() != nullptr || CExtControlBar::g_bDisableDragAndResize)
        return HTNOWHERE;
    UINT nHit = HitTestFrame(ptScreen);
    if (nHit == HTNOWHERE)
        return HTNOWHERE;
    CExtControlBar* pBar = GetFrameBar();
    if (pBar == nullptr)
        return nHit;
    const BYTE nOld = pBar->m_nNcFlags;
    // HTCLIENT from the bar means that the point is on none of its caption buttons; any other code
    // replaces the frame's own result.
    const UINT nButton = pBar->HitTestNcButtons(ptScreen);
    if (nButton != HTCLIENT) {
        // Bit 0x04 records that the cursor is over a caption button. OnNcLButtonUpFrame passes a
        // click to the buttons only while it is set. In customize mode a 20 ms timer clears it
        // after the cursor has left.
        pBar->m_nNcFlags |= 0x04;
        if (pBar->IsCustomizeMode())
            ::SetTimer(m_hWnd, kTimerButtonHover, 20, nullptr);
        nHit = nButton;
    } else {
        pBar->m_nNcFlags &= ~0x04;
        // A fixed bar takes its size from its own layout, driven by one dimension at a time, so a
        // corner works as the top or bottom edge. ResizingStep maps the codes in the same way.
        if (pBar->IsFixedMode()) {
            if (nHit == HTTOPLEFT || nHit == HTTOPRIGHT)
                nHit = HTTOP;
            else if (nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT)
                nHit = HTBOTTOM;
        }
        // For a tool bar with flag 0x02 the borders act as the caption: pressing them drags the
        // bar instead of resizing it.
        const CExtPmToolBarQuery* pToolBar = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
        if (pToolBar != nullptr && (pToolBar->PmGetToolBarFlags() & 0x02) != 0 && IsBorderCode(nHit))
            nHit = HTCAPTION;
    }
    // Repaints only when the hover bit has changed, since hit tests come with every mouse move.
    // The message is posted so that painting does not run inside the hit test.
    if (((nOld ^ pBar->m_nNcFlags) & 0x04) != 0)
        ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    return nHit;
}

// ---------------------------------------------------------------------------------------
// Painting
void CExtMiniDockFrameWnd::PaintNcArea(CDC& dc)
{
    CRect rcWnd = WindowRectOf(m_hWnd);
    // Window coordinates with the origin at 0,0, as a context from GetWindowDC uses them. WM_PRINT
    // calls this with its own context in the same coordinates.
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    const CRect rcClient = ClientInWindow(m_hWnd);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    CExtControlBar* pBar = GetFrameBar();
    const HWND hFocus = ::GetFocus();
    // Activity follows the keyboard focus and not the flag kept by WM_NCACTIVATE: the frame looks
    // active when it or one of its children has the focus.
    const bool bActive = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    const bool bResizable = pBar != nullptr && !pBar->IsFixedMode();
    PAINTDOCKFRAMEDATA frame(this, rcWnd, rcClient, bActive, true, bResizable, bResizable);
    pPM->PaintBarBorders(dc, frame);

    // The caption names the single visible bar (a tabbed container's page), else the bar,
    // else the frame itself.
    CExtControlBar* pSingle = GetSingleVisibleBar();
    CString strText;
    if (pSingle != nullptr)
        pSingle->GetCaptionText(1, strText);
    else if (!GetCaptionText(strText) && pBar != nullptr)
        pBar->GetCaptionText(1, strText);
    // The window title is the last resort, used only when there is no toolkit bar to name the
    // frame.
    if (strText.IsEmpty() && pBar == nullptr) {
        char text[256] = "";
        ::GetWindowTextA(m_hWnd, text, sizeof(text));
        strText = text;
    }
    // The text starts with the whole caption. A bar then works out the room its buttons leave;
    // without one, the frame's close button cuts off its side, and min and max keep the rectangle
    // from turning inside out.
    CRect rcText = m_rcCaption;
    if (pBar != nullptr) {
        pBar->CalcCaptionTextRect(rcText);
    } else if (!m_rcCloseButton.IsRectEmpty()) {
        if (MiniFrameIsRtlReading())
            rcText.left = std::min(rcText.right, m_rcCloseButton.right);
        else
            rcText.right = std::max(rcText.left, m_rcCloseButton.left);
    }
    rcText.DeflateRect(2, 0);
    // The caption is the single visible bar's; without one (a tool bar, several bars) it
    // is the frame's own, and the look asks the frame for the bar it holds.
    CObject* pGripSource = pSingle != nullptr ? static_cast<CObject*>(pSingle) : this;
    PAINTGRIPPERDATA data(pGripSource, m_rcCaption, rcText, bActive, true, false, bResizable,
                          strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText));
    if (MiniFrameIsRtlReading())
        data.m_nOptions |= 0x04;
    CExtControlBar* pFlash = pSingle != nullptr ? pSingle : pBar;
    bool bPhase = false;
    // While a caption flashes, the special colours apply in one of its two phases only, which
    // makes it blink. COLORREF(-1) means that the bar has no colour of its own, and the system
    // highlight colours are used.
    if (pFlash != nullptr && pFlash->FlashCaptionIsInProgress(&bPhase) && bPhase) {
        data.m_nOptions |= 0x08;
        data.m_clrText = pFlash->m_clrFlashText != COLORREF(-1) ? pFlash->m_clrFlashText : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        data.m_clrBack = pFlash->m_clrFlashBack != COLORREF(-1) ? pFlash->m_clrFlashBack : ::GetSysColor(COLOR_HIGHLIGHT);
    }
    pPM->PaintGripper(dc, data);
    // The buttons come after the caption, whose background would otherwise cover them.
    if (pBar != nullptr)
        pBar->PaintNcButtons(dc);
}

void CExtMiniDockFrameWnd::OnNcPaintFrame()
{
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    // The window context covers the client area too, so that is clipped out first; otherwise the
    // frame's background would be drawn over the bar.
    CRect rcWnd = WindowRectOf(m_hWnd);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    const CRect rcClient = ClientInWindow(m_hWnd);
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    {
        // The inner block ends the memory context before ReleaseDC, because it still works on hDC
        // until it is destroyed.
        CExtMemoryDC dc(CDC::FromHandle(hDC), &rcWnd, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        PaintNcArea(dc);
    }
    ::ReleaseDC(m_hWnd, hDC);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
}

void CExtMiniDockFrameWnd::OnPaintFrame()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (hDC == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Skips the buffer when the client area is empty or wholly outside the part to be repainted.
    // BeginPaint and EndPaint run regardless, or WM_PAINT would keep coming.
    if (!rcClient.IsRectEmpty() && ::RectVisible(hDC, &rcClient)) {
        CDC* pDC = CDC::FromHandle(hDC);
        CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY);
        // The children are cut out of the window's own context, so the finished buffer does not
        // overwrite them.
        ExcludeChildWindowsFromClip(hDC, m_hWnd);
        PaintClientBackground(dc, rcClient);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CExtMiniDockFrameWnd::PaintClientBackground(CDC& dc, const CRect& rcClient)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // The theme is asked whether it can paint, then told to. If either answer is false, the plain
    // fill makes sure that no part stays unpainted, since WM_ERASEBKGND does nothing.
    if (!(pPM->CanPaintDockBarBackground(this) && pPM->PaintDockBarBackground(true, dc, this)))
        dc.FillSolidRect(&rcClient, pPM->LookupColor(1000, this));
}

// ---------------------------------------------------------------------------------------
// Mouse in the non-client area
void CExtMiniDockFrameWnd::OnNcMouseMoveFrame(UINT nHitTest, CPoint ptScreen)
{
    // Rising under the cursor is held back while a menu is open, which the frame could cover, and
    // while a bar is being dragged.
    if (CExtControlBar::g_bFloatingFrameHoverToTop && !IsPopupMenuActive()
        && CExtControlBar::GetDraggedBar() == nullptr)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (IsResizing())
        return;
    // Calls the base class's procedure directly; sending the message to the window would lead back
    // here without end.
    CMiniDockFrameWnd::WindowProc(WM_NCMOUSEMOVE, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
    if (CExtControlBar* pBar = GetFrameBar()) {
        pBar->OnNcMouseMoveTips(ptScreen);
        return;
    }
    // From here on the frame holds no toolkit bar and tracks the hover of its own close button,
    // repainting only on a change.
    const CPoint pt = InWindow(m_hWnd, ptScreen);
    const BYTE bHover = m_rcCloseButton.PtInRect(pt) ? 1 : 0;
    if (bHover != m_bCloseButtonHover) {
        m_bCloseButtonHover = bHover;
        ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    }
    // No WM_NCMOUSEMOVE comes once the cursor is outside the frame, so a 20 ms timer watches for
    // it leaving the button and stops itself then.
    if (bHover != 0)
        ::SetTimer(m_hWnd, kTimerCloseHover, 20, nullptr);
}

void CExtMiniDockFrameWnd::OnNcLButtonDownFrame(UINT nHitTest, CPoint ptScreen)
{
    // Taken before anything is activated or moved; the grab offset below is measured from this
    // position.
    const CRect W = WindowRectOf(m_hWnd);
    // A press on the close button must start neither a drag nor a resize.
    if (m_rcCloseButton.PtInRect(InWindow(m_hWnd, ptScreen)))
        return;
    CExtControlBar* pBar = GetFrameBar();
    if (nHitTest == HTCAPTION) {
        ActivateTopParent();
        if (pBar == nullptr || !pBar->IsCustomizeMode())
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A frame that may hold several bars moves as a whole, and MFC's own caption handling does
        // that.
        if ((m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI) != 0) {
            CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
            return;
        }
        // Without a toolkit bar, or with a fixed one that uses no dock markers, the drag goes to
        // MFC's dock context of the first docked bar. Empty slots are skipped to find it.
        if (pBar == nullptr || (pBar->IsFixedMode() && !pBar->IsDockMarkerMode())) {
            CControlBar* pFirst = nullptr;
            for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize() && pFirst == nullptr; ++i)
                pFirst = m_wndDockBar.GetDockedControlBar(i);
            if (pFirst != nullptr && pFirst->m_pDockContext != nullptr)
                pFirst->m_pDockContext->StartDrag(ptScreen);
            return;
        }
        // The grab point relative to the window, less one caption thickness across and half of one
        // down. With the window at (100, 50), a caption 16 high and a press at (130, 60), the
        // offset is (30 - 16, 10 - 8) = (14, 2).
        const int m = std::min(m_rcCaption.Width(), m_rcCaption.Height());
        pBar->TrackDragLoop(ptScreen, CPoint(ptScreen.x - W.left - m, ptScreen.y - W.top - m / 2), 1, 1);
        return;
    }
    // These codes are swallowed, so the system starts no sizing, minimizing or maximizing of its
    // own.
    if (nHitTest == HTSIZE || nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON)
        return;
    if (IsBorderCode(nHitTest)) {
        ActivateTopParent();
        // Without a toolkit bar the system's own sizing loop does the work.
        if (pBar == nullptr) {
            CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
            return;
        }
        StartResizing(nHitTest, ptScreen);
        return;
    }
    CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
}

bool CExtMiniDockFrameWnd::OnNcLButtonUpFrame(UINT nHitTest, CPoint ptScreen)
{
    (void)nHitTest;
    // A true result tells WindowProc that the release is used up; on false it goes on to MFC. A
    // release that ends a resize must not also click a button.
    if (IsResizing()) {
        EndResizing();
        return true;
    }
    if (CExtControlBar::GetDraggedBar() != nullptr)
        return true;
    CExtControlBar* pBar = GetFrameBar();
    if (pBar == nullptr || (pBar->m_nNcFlags & 0x04) == 0)
        return false;
    const CPoint pt = InWindow(m_hWnd, ptScreen);
    // Works on a copy of the list and remembers the bar's handle: a click may close the bar or
    // rebuild its buttons, and the loop must not then walk a changed vector.
    const std::vector<CExtBarNcAreaButton*> arr = pBar->m_arrNcButtons;
    const HWND hBar = pBar->GetSafeHwnd();
    for (CExtBarNcAreaButton* pButton : arr) {
        if (!pButton->QueryVisible())
            continue;
        // The window test runs after the click. If the click destroyed the bar, the loop stops
        // before it touches another button.
        if (pButton->Click(pt) || !::IsWindow(hBar))
            break;
    }
    if (::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    return true;
}

void CExtMiniDockFrameWnd::OnNcRButtonDownFrame(UINT nHitTest, CPoint ptScreen)
{
    EndResizing();
    CExtControlBar* pBar = GetFrameBar();
    // The bar's menu belongs to the caption only and not to customize mode; everything else goes
    // to MFC.
    if (nHitTest != HTCAPTION || pBar == nullptr || pBar->IsCustomizeMode()) {
        CMiniDockFrameWnd::WindowProc(WM_NCRBUTTONDOWN, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
        return;
    }
    // In context help mode of any frame further up, the click opens no menu.
    for (CFrameWnd* p = GetParentFrame(); p != nullptr; p = p->GetParentFrame())
        if (p->m_bHelpMode)
            return;
    pBar->OpenContextMenu(5, WM_NCRBUTTONDOWN, ptScreen);
}

// ---------------------------------------------------------------------------------------
// Resizing by the borders
void CExtMiniDockFrameWnd::StartResizing(UINT nHitTest, CPoint ptScreen)
{
    // Menus and tips are closed before the checks, so a press on the border closes them even when
    // no resize follows.
    CExtPopupMenuSite::CloseActiveMenu();
    CWnd::CancelToolTips();
    if (IsResizing() || !IsBorderCode(nHitTest) || CExtControlBar::g_bDisableDragAndResize)
        return;
    CExtControlBar* pBar = GetFrameBar();
    // A fixed bar without dock markers leaves the whole resize to MFC's dock context; the loop
    // below is not entered.
    if (pBar != nullptr && pBar->IsFixedMode() && !pBar->IsDockMarkerMode()) {
        if (pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->StartResize(static_cast<int>(nHitTest), ptScreen);
        return;
    }
    // The handle is kept locally, because messages dispatched in the loop can destroy the window.
    const HWND hWnd = m_hWnd;
    // The nonzero border code marks the resize as running; EndResizing sets it back to 0, which
    // ends the loop below.
    m_nTrackHit = nHitTest;
    const bool bResizable = pBar != nullptr && !pBar->IsFixedMode();
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    // With FWS_SNAPTOBARS MFC's layout fits the frame to its bar and would undo the dragged size
    // at each step. The style is off during the loop and put back after it only if it was set
    // before.
    const bool bSnap = bResizable && (dwStyle & FWS_SNAPTOBARS) != 0;
    if (bSnap)
        ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~FWS_SNAPTOBARS));
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetCapture(hWnd);
    // The edges at the press are the fixed anchors for the edges that are not dragged;
    // ResizingStep measures from them.
    m_rcTrackStart = WindowRectOf(hWnd);
    const HWND hBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    if (pBar != nullptr)
        pBar->BroadcastLayoutEvent(4, true, false);
    // A first step at the press point mainly records the distance between cursor and edge. The
    // frame changes here only if its size already breaks the limits.
    ResizingStep(ptScreen);
    if (pBar != nullptr && ::IsWindow(hBar))
        pBar->BroadcastLayoutEvent(4, false, false);

    // A message loop of its own that ends when EndResizing has run, here or in a handler called by
    // a dispatched message, or when the window is gone.
    while (IsResizing() && ::IsWindow(hWnd)) {
        MSG msg;
        // Looks without removing, so each message can be judged first and those meant for others
        // stay in the queue.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            RunTrackingIdle(CExtControlBar::g_bIdleDuringTracking);
            ::WaitMessage();
            continue;
        }
        // Left in the queue on purpose: the resize ends and the normal message loop then delivers
        // the message.
        if (msg.message == WM_ACTIVATEAPP || msg.message == WM_COMMAND) {
            EndResizing();
            break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // Taken out: the key ends the resizing and reaches no one else.
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            EndResizing();
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            MSG last = msg;
            // Waiting mouse moves are collapsed into the newest one, so a slow layout does not
            // trail behind the cursor: three queued moves cause one step.
            while (::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
                last = msg;
            // The halves are signed: left of or above the client area 0xFFF6 means -10, not 65526.
            CPoint pt(static_cast<short>(LOWORD(last.lParam)), static_cast<short>(HIWORD(last.lParam)));
            ::ClientToScreen(last.hwnd != nullptr ? last.hwnd : hWnd, &pt);
            ResizingStep(pt);
            if (pBar != nullptr && ::IsWindow(hBar))
                pBar->BroadcastLayoutEvent(4, false, false);
            continue;
        }
        // Another window has taken the capture, so the button release might never arrive here.
        if (::GetCapture() != hWnd) {
            EndResizing();
            break;
        }
        // A false result is taken as the program's end: WM_QUIT is posted again so that the outer
        // message loop sees it too.
        if (!PumpTrackingMessage()) {
            ::PostQuitMessage(0);
            EndResizing();
            break;
        }
    }
    if (::IsWindow(hWnd) && bSnap)
        ::SetWindowLongA(hWnd, GWL_STYLE, ::GetWindowLongA(hWnd, GWL_STYLE) | FWS_SNAPTOBARS);
    // Closes the series of layout events begun before the first step, however the loop ended, as
    // long as the bar's window still exists.
    if (pBar != nullptr && ::IsWindow(hBar))
        pBar->BroadcastLayoutEvent(4, false, true);
}

void CExtMiniDockFrameWnd::EndResizing()
{
    // The point (-32767, -32767) means that no step has been made yet; the next resize then
    // measures its cursor offset afresh.
    m_ptLastTrack = CPoint(-32767, -32767);
    m_sizeTrackOffset = CSize(0, 0);
    if (m_nTrackHit == 0)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls this method again;
    // the inner call finds 0 and returns.
    m_nTrackHit = 0;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CExtMiniDockFrameWnd::ResizingStep(CPoint pt)
{
    // An unchanged cursor position would repeat the layout for nothing. The step flag keeps out
    // nested calls.
    if (g_bInResizeStep || m_nTrackHit == 0 || pt == m_ptLastTrack || !HasWindow(this))
        return;
    struct Guard
    {
        Guard() { g_bInResizeStep = true; }
        ~Guard() { g_bInResizeStep = false; }
    } guard;
    CExtControlBar* pBar = GetFrameBar();
    const CRect W = WindowRectOf(m_hWnd);
    CRect C;
    ::GetClientRect(m_hWnd, &C);
    // Borders and caption together, needed to turn window sizes into bar sizes: a window of 208 by
    // 124 with a client of 200 by 100 gives 8 by 24.
    const CSize sizeNc(W.Width() - C.Width(), W.Height() - C.Height());
    UINT nHit = m_nTrackHit;
    const bool bFixed = pBar != nullptr && pBar->IsFixedMode();
    if (bFixed) {
        if (nHit == HTTOPLEFT || nHit == HTTOPRIGHT)
            nHit = HTTOP;
        else if (nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT)
            nHit = HTBOTTOM;
    }
    const bool bLeft = nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT;
    const bool bRight = nHit == HTRIGHT || nHit == HTTOPRIGHT || nHit == HTBOTTOMRIGHT;
    const bool bTop = nHit == HTTOP || nHit == HTTOPLEFT || nHit == HTTOPRIGHT;
    const bool bBottom = nHit == HTBOTTOM || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT;
    if (m_ptLastTrack == CPoint(-32767, -32767)) {
        // Each dragged edge keeps its distance to the cursor from the press on.
        m_sizeTrackOffset.cx = bLeft ? pt.x - W.left : (bRight ? W.right - pt.x : 0);
        m_sizeTrackOffset.cy = bTop ? pt.y - W.top : (bBottom ? W.bottom - pt.y : 0);
    }
    m_ptLastTrack = pt;
    // Only dragged edges move; the others keep their current place. If the right edge is at 300
    // and was pressed at 298, the offset is 2, and a cursor at 350 puts the edge at 352.
    CRect R = W;
    if (bLeft)
        R.left = pt.x - m_sizeTrackOffset.cx;
    if (bRight)
        R.right = pt.x + m_sizeTrackOffset.cx;
    if (bTop)
        R.top = pt.y - m_sizeTrackOffset.cy;
    if (bBottom)
        R.bottom = pt.y + m_sizeTrackOffset.cy;

    if (bFixed) {
        // A fixed bar asks its layout for the size: a left or top drag works like a right
        // or bottom one, the frame staying at the right or bottom edge it had at the start.
        const bool bAcross = bLeft || bRight;
        CSize size;
        // The wished length is the window's, less the non-client part. A left drag to 80 with the
        // right edge at 300 asks for 220 - 8 = 212. LM_LENGTHY tells the layout that the length is
        // a height.
        if (bAcross) {
            const int nWidth = bLeft ? W.right - R.left : R.right - W.left;
            size = pBar->CalcDynamicLayout(nWidth - sizeNc.cx, LM_HORZ | LM_COMMIT);
        } else {
            const int nHeight = bTop ? W.bottom - R.top : R.bottom - W.top;
            size = pBar->CalcDynamicLayout(nHeight - sizeNc.cy, LM_LENGTHY | LM_HORZ | LM_COMMIT);
        }
        // The layout may answer many cursor positions with the same size, for example while the
        // buttons wrap in the same rows; then nothing is moved or redrawn.
        if (size == pBar->m_sizeFloated)
            return;
        pBar->m_sizeFloated = size;
        // Built from the current top left corner and then shifted back to the starting edge for a
        // left or top drag. With a start right edge of 300, a left of 80 and a new width of 180,
        // the right edge is at 260 and the frame moves by 40.
        CRect rcNew(W.TopLeft(), CSize(size.cx + sizeNc.cx, size.cy + sizeNc.cy));
        if (bLeft)
            rcNew.OffsetRect(m_rcTrackStart.right - rcNew.right, 0);
        if (bTop)
            rcNew.OffsetRect(0, m_rcTrackStart.bottom - rcNew.bottom);
        MoveSelf(rcNew, SWP_NOZORDER | SWP_NOACTIVATE);
        // The bar's remembered floating position follows the frame, since a left or top drag moves
        // its corner.
        pBar->m_ptFloatPos = rcNew.TopLeft();
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        RecalcLayout(TRUE);
        ::RedrawWindow(pBar->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }

    // Never across the opposite edge.
    if (bLeft)
        R.left = std::min(R.left, W.right);
    if (bRight)
        R.right = std::max(R.right, W.left);
    if (bTop)
        R.top = std::min(R.top, W.bottom);
    if (bBottom)
        R.bottom = std::max(R.bottom, W.top);
    // At least the non-client area and the bar's minimum, at most the screen area.
    CSize sizeMin = sizeNc;
    if (pBar != nullptr) {
        sizeMin.cx += pBar->CalcMinWidth();
        sizeMin.cy += pBar->CalcMinHeight();
    }
    // An empty reference area sets no real limit; 32767 stands in for it.
    const CRect rcArea = GetReferenceArea();
    const CSize sizeMax(rcArea.Width() > 0 ? rcArea.Width() : 32767, rcArea.Height() > 0 ? rcArea.Height() : 32767);
    auto limit = [](LONG& nNear, LONG& nFar, bool bNearDragged, LONG nFixedNear, LONG nFixedFar, int nMin, int nMax) {
        // The minimum wins over the maximum when the screen is smaller than the bar's least size.
        const LONG n = std::min<LONG>(std::max<LONG>(nFar - nNear, nMin), std::max(nMin, nMax));
        if (nFar - nNear == n)
            return;
        // The edge opposite the dragged one goes back to its place at the press, and the dragged
        // one is set from it. A width of 50 with a minimum of 80 and a left drag with the right
        // edge at 300 gives a left of 220.
        if (bNearDragged) {
            nFar = nFixedFar;
            nNear = nFar - n;
        } else {
            nNear = nFixedNear;
            nFar = nNear + n;
        }
    };
    limit(R.left, R.right, bLeft, m_rcTrackStart.left, m_rcTrackStart.right, sizeMin.cx, sizeMax.cx);
    limit(R.top, R.bottom, bTop, m_rcTrackStart.top, m_rcTrackStart.bottom, sizeMin.cy, sizeMax.cy);
    if (R == W)
        return;
    // The bar's floating size changes by the same amount as the window, because borders and
    // caption stay as they are. It is updated before the layout runs, which would otherwise go by
    // the old size.
    if (pBar != nullptr) {
        pBar->m_sizeFloated.cx += R.Width() - W.Width();
        pBar->m_sizeFloated.cy += R.Height() - W.Height();
    }
    MoveSelf(R, SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout(TRUE);
    ::SetTimer(m_hWnd, kTimerRefresh, 1, nullptr);
}

// ---------------------------------------------------------------------------------------
// Size and place
CRect CExtMiniDockFrameWnd::GetReferenceArea() const
{
    // With several monitors the whole virtual screen counts, so a frame may lie across two of
    // them. With one, the work area is used, which leaves out the taskbar.
    if (::GetSystemMetrics(SM_CMONITORS) > 1)
        return CRect(CPoint(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)),
                     CSize(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR hMonitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi))
        return CRect(mi.rcWork);
    // The primary monitor's work area is the fallback when the monitor query fails.
    CRect rc;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

void CExtMiniDockFrameWnd::MoveSelf(const CRect& rc, UINT nFlags)
{
    // SetWindowPos sends WM_SIZE before it returns, and bit 0x01 tells OnSizeFrame that the frame
    // is moving itself. Afterwards only that bit goes back to its old value; the others keep what
    // handlers set meanwhile, and a nested call does not clear the mark of the outer one.
    const BYTE nOld = m_nMiniFrameFlags;
    m_nMiniFrameFlags |= 0x01;
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
    m_nMiniFrameFlags = static_cast<BYTE>((m_nMiniFrameFlags & ~0x01) | (nOld & 0x01));
}

void CExtMiniDockFrameWnd::UpdateCaptionLayout()
{
    RECT rc{0, 0, 0, 0};
    g_PaintManagerHolder->GetMiniFrameCaptionRect(rc, this);
    m_rcCaption = rc;
    // With a caption from y 4 to 20, a right edge at 196 and SM_CXSMSIZE of 17, the button is
    // 179,6,193,18. The rectangle is set with a bar too, and presses in it never start a drag.
    m_rcCloseButton.SetRect(m_rcCaption.right - ::GetSystemMetrics(SM_CXSMSIZE), m_rcCaption.top + 2,
                            m_rcCaption.right - 3, m_rcCaption.bottom - 2);
    if (CExtControlBar* pBar = GetFrameBar()) {
        // The buttons must exist before they can be placed, and m_rcCaption above must be current
        // by then.
        pBar->CreateNcAreaButtons();
        pBar->LayoutNcAreaButtons();
    }
}

void CExtMiniDockFrameWnd::OnSizeFrame()
{
    const CRect rcArea = GetReferenceArea();
    const CRect W = WindowRectOf(m_hWnd);
    // An empty reference area counts as a fit, so a failed screen query never sets off a
    // correction.
    const bool bFits = rcArea.IsRectEmpty() || (W.Width() <= rcArea.Width() && W.Height() <= rcArea.Height());
    CRect rcTouch;
    if (bFits && (rcArea.IsRectEmpty() || rcTouch.IntersectRect(W, rcArea))) {
        UpdateCaptionLayout();
        // The capture is held while the borders are dragged; the caption is then painted at once
        // instead of waiting for the queue.
        if (::GetCapture() == m_hWnd)
            ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        FlushPendingPaintMessages();
        return;
    }
    UpdateCaptionLayout();
    // The correction is left to a one-shot timer, so the frame is not resized inside its own
    // WM_SIZE. Sizes set by MoveSelf do not arm it, or correction and WM_SIZE could go on calling
    // for each other.
    if ((m_nMiniFrameFlags & 0x01) == 0)
        ::SetTimer(m_hWnd, kTimerOnScreen, 1, nullptr);
}

void CExtMiniDockFrameWnd::OnWindowPosChangedFrame(const WINDOWPOS* pPos)
{
    // Only real moves are looked at. While a border is dragged ResizingStep sets the place, and
    // the frame's own correction is let through.
    if (pPos == nullptr || (pPos->flags & SWP_NOMOVE) != 0 || IsResizing() || g_bInCaptionCorrection)
        return;
    CExtControlBar* pBar = GetFrameBar();
    if (pBar == nullptr || !pBar->IsFloating())
        return;
    const CRect rcArea = GetReferenceArea();
    const CRect W = WindowRectOf(m_hWnd);
    int cx = 0, cy = 0, ch = 0;
    GetNcMetrics(cx, cy, ch);
    LONG nTop = W.top;
    // Only the height on the screen is corrected here. With a work area down to 1040, a caption 16
    // high that starts 4 below the frame's top, and the frame at 1030, 1034 exceeds 1024 and the
    // top becomes 1024. The max keeps a very low area from pushing the frame above its top.
    if (W.bottom <= rcArea.top)
        nTop = rcArea.top;   // entirely above the work area
    else if (W.top + m_rcCaption.top > rcArea.bottom - ch)
        nTop = std::max<LONG>(rcArea.bottom - ch, rcArea.top);   // the caption out of reach below
    if (nTop != W.top) {
        g_bInCaptionCorrection = true;
        MoveSelf(CRect(CPoint(W.left, nTop), W.Size()), SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        g_bInCaptionCorrection = false;
    }
    pBar->LayoutNcAreaButtons();
    ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    FlushPendingPaintMessages();
}

void CExtMiniDockFrameWnd::OnTimerFrame(UINT_PTR nId)
{
    // May be null; the cases below then do only what a frame without a toolkit bar needs.
    CExtControlBar* pBar = GetFrameBar();
    switch (nId) {
    case kTimerRefresh:
        ::KillTimer(m_hWnd, kTimerRefresh);
        if (pBar != nullptr) {
            if (pBar->IsFixedMode())
                pBar->m_sizeFloated = WindowRectOf(m_hWnd).Size();
            pBar->LayoutNcAreaButtons();
        }
        if (::IsWindowVisible(m_hWnd))
            ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        break;
    case kTimerCloseHover: {
        CPoint pt;
        ::GetCursorPos(&pt);
        // With a toolkit bar the hover is always 0, so a timer left from before the bar came stops
        // at its next tick.
        const BYTE bHover = pBar == nullptr && m_rcCloseButton.PtInRect(InWindow(m_hWnd, pt)) ? 1 : 0;
        if (bHover != m_bCloseButtonHover) {
            m_bCloseButtonHover = bHover;
            ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        }
        if (bHover == 0)
            ::KillTimer(m_hWnd, kTimerCloseHover);
        break;
    }
    case kTimerButtonHover: {
        // During a drag the timer keeps running and the question is put off to a later tick.
        if (CExtControlBar::GetDraggedBar() != nullptr)
            break;
        if (pBar == nullptr || (pBar->m_nNcFlags & 0x04) == 0) {
            ::KillTimer(m_hWnd, kTimerButtonHover);
            break;
        }
        CPoint pt;
        ::GetCursorPos(&pt);
        CExtBarNcAreaButton* pButton = nullptr;
        // HTCLIENT means that the cursor is off the buttons: the hover bit goes, the caption is
        // repainted and the timer ends.
        if (pBar->HitTestNcButtons(pt, &pButton) == HTCLIENT) {
            pBar->m_nNcFlags &= ~0x04;
            ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
            ::KillTimer(m_hWnd, kTimerButtonHover);
        }
        break;
    }
    case kTimerOnScreen: {
        ::KillTimer(m_hWnd, kTimerOnScreen);
        const CRect rcArea = GetReferenceArea();
        if (rcArea.IsRectEmpty())
            break;
        CRect R = WindowRectOf(m_hWnd);
        // The size is corrected before the place, so the position below is computed with a size
        // that fits the area.
        if (R.Width() > rcArea.Width() || R.Height() > rcArea.Height()) {
            const CSize sizeOld = R.Size();
            R.right = R.left + std::min(R.Width(), rcArea.Width());
            R.bottom = R.top + std::min(R.Height(), rcArea.Height());
            // A resizable bar shrinks with its frame, or the next layout would grow it again.
            if (pBar != nullptr && !pBar->IsFixedMode()) {
                // A frame 2000 wide on an area of 1920 shrinks by 80, and the bar's floating width
                // drops by the same 80.
                pBar->m_sizeFloated.cx -= sizeOld.cx - R.Width();
                pBar->m_sizeFloated.cy -= sizeOld.cy - R.Height();
            }
            MoveSelf(R, SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        }
        // Read again because the window may have been resized just above.
        R = WindowRectOf(m_hWnd);
        CPoint ptNew = R.TopLeft();
        // Only a frame lying wholly outside is moved; one that is partly visible stays where the
        // user put it. With an area from 0 to 1920, a frame 300 wide at 2000 goes to 1620.
        if (R.right <= rcArea.left)
            ptNew.x = rcArea.left;
        if (R.bottom <= rcArea.top)
            ptNew.y = rcArea.top;
        if (R.left >= rcArea.right)
            ptNew.x = rcArea.right - R.Width();
        if (R.top >= rcArea.bottom)
            ptNew.y = rcArea.bottom - R.Height();
        if (ptNew != R.TopLeft()) {
            MoveSelf(CRect(ptNew, R.Size()), SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        }
        break;
    }
    default:
        // The bar's control id arrives as the timer id. It is compared at run time because it
        // differs from bar to bar.
        if (pBar != nullptr && nId == static_cast<UINT_PTR>(::GetDlgCtrlID(pBar->GetSafeHwnd())))
            OnBarHoverTimer();
        break;
    }
}

// The bar's own timer (its control id) brings the frame to the top while the cursor is over
// the frame or one of its children; elsewhere, and while resizing, it does nothing.
void CExtMiniDockFrameWnd::OnBarHoverTimer()
{
    if (IsResizing())
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    // WindowFromPoint gives the topmost window there, so a frame covered by another window at that
    // point does not rise.
    HWND hUnder = ::WindowFromPoint(pt);
    if (hUnder == nullptr || (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder)))
        return;
    // A disabled frame is usually behind a modal dialog, and no focus window means that this
    // thread does not have the keyboard; in both cases the frame must not push forward.
    if (IsPopupMenuActive() || !::IsWindowEnabled(m_hWnd) || ::GetFocus() == nullptr)
        return;
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------
// Window procedure
LRESULT CExtMiniDockFrameWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The signed halves keep negative coordinates, which occur on monitors left of or above the
    // primary one. The point has meaning only for mouse messages.
    const CPoint ptMsg(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (nMsg) {
    case WM_NCCALCSIZE: {
        // With a nonzero wParam the message carries a parameter block, else a bare rectangle.
        // Either way the window rectangle comes in and the client rectangle goes out in the same
        // place.
        RECT* pRect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (pRect == nullptr)
            break;
        if (ThemeCalcClientRect(this, *pRect))
            return 0;
        int cx = 0, cy = 0, ch = 0;
        GetNcMetrics(cx, cy, ch);
        ::InflateRect(pRect, -cx, -cy);
        pRect->top += ch;
        if (pRect->bottom < pRect->top)
            pRect->bottom = pRect->top;
        if (pRect->right < pRect->left)
            pRect->right = pRect->left;
        return 0;
    }
    case WM_NCHITTEST:
        return OnNcHitTestFrame(ptMsg);
    // Does not reach the base class, so the system never draws a standard caption over the
    // toolkit's.
    case WM_NCPAINT:
        OnNcPaintFrame();
        return 0;
    case WM_NCACTIVATE: {
        const bool bActive = wParam != 0;
        m_nMiniFrameFlags = static_cast<BYTE>(bActive ? (m_nMiniFrameFlags | 0x02) : (m_nMiniFrameFlags & ~0x02));
        if (bActive) {
            // The previous frame is repainted while its handle is still known; only then does this
            // one take its place.
            if (g_hWndLastActive != nullptr && g_hWndLastActive != m_hWnd && ::IsWindow(g_hWndLastActive))
                ::SendMessageA(g_hWndLastActive, WM_NCPAINT, 0, 0);
            g_hWndLastActive = m_hWnd;
        }
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        CExtControlBar* pBar = GetFrameBar();
        if (pBar != nullptr)
            pBar->RedrawCaption();
        if (::IsWindowVisible(m_hWnd))
            ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        if (bActive && pBar != nullptr)
            ::RedrawWindow(pBar->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Zero would refuse the change of activation, so it is turned into TRUE.
        return lResult != 0 ? lResult : TRUE;
    }
    case WM_NCMOUSEMOVE:
        OnNcMouseMoveFrame(static_cast<UINT>(wParam), ptMsg);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (CExtControlBar* pBar = GetFrameBar())
            if (pBar->IsCustomizeMode())
                CExtPopupMenuSite::CloseActiveMenu();
        OnNcLButtonDownFrame(static_cast<UINT>(wParam), ptMsg);
        return 0;
    case WM_NCLBUTTONUP:
        if (OnNcLButtonUpFrame(static_cast<UINT>(wParam), ptMsg))
            return 0;
        break;
    case WM_NCLBUTTONDBLCLK: {
        // A double click on the close button must not dock the bar.
        if (wParam == HTCAPTION && m_rcCloseButton.PtInRect(InWindow(m_hWnd, ptMsg)))
            return 0;
        CExtControlBar* pBar = GetFrameBar();
        if (pBar == nullptr)
            break;
        // Other double clicks on a frame with a toolkit bar are used up without effect, which
        // keeps the system's maximize and restore away.
        if (wParam == HTCAPTION && !CExtControlBar::g_bDisableDragAndResize && pBar->CanToggleFloatingState())
            pBar->ToggleFloatingState();
        return 0;
    }
    case WM_NCRBUTTONDOWN:
        OnNcRButtonDownFrame(static_cast<UINT>(wParam), ptMsg);
        return 0;
    case WM_MOUSEMOVE:
        if (IsResizing()) {
            // This message brings client coordinates, while ResizingStep works with screen points.
            CPoint pt = ptMsg;
            ::ClientToScreen(m_hWnd, &pt);
            ResizingStep(pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        if (IsResizing()) {
            EndResizing();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture; setting it again on this frame is no
        // reason to stop.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndResizing();
        break;
    case WM_CANCELMODE:
        CExtPopupMenuSite::CloseActiveMenu();
        CWnd::CancelToolTips();
        EndResizing();
        break;
    case WM_GETMINMAXINFO: {
        // The base class fills in the limits first. They are then only lowered, to the work area
        // of the nearest monitor.
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        MINMAXINFO* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        HMONITOR hMonitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
        if (pInfo != nullptr && hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi)) {
            pInfo->ptMaxTrackSize.x = std::min<LONG>(pInfo->ptMaxTrackSize.x, mi.rcWork.right - mi.rcWork.left);
            pInfo->ptMaxTrackSize.y = std::min<LONG>(pInfo->ptMaxTrackSize.y, mi.rcWork.bottom - mi.rcWork.top);
        }
        return lResult;
    }
    case WM_WINDOWPOSCHANGING: {
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
        const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
        // Runs before each change of place or size, so styles that have returned are gone before
        // the new client area is computed. SWP_FRAMECHANGED makes the system compute it even when
        // the size stays the same.
        if ((dwStyle & kSystemFrameStyles) != 0 || (dwExStyle & kSystemFrameExStyles) != 0) {
            ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~kSystemFrameStyles));
            ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle & ~kSystemFrameExStyles));
            if (WINDOWPOS* pPos = reinterpret_cast<WINDOWPOS*>(lParam))
                pPos->flags |= SWP_FRAMECHANGED;
        }
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        // The base class goes first: the default handling sends WM_SIZE from here, so OnSizeFrame
        // has updated m_rcCaption before the position check uses it.
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        OnWindowPosChangedFrame(reinterpret_cast<const WINDOWPOS*>(lParam));
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        OnSizeFrame();
        return lResult;
    }
    case WM_TIMER: {
        CExtControlBar* pBar = GetFrameBar();
        // Only the frame's own timers and the bar's are handled here; other ids go on to MFC.
        const bool bBarTimer = pBar != nullptr && wParam == static_cast<WPARAM>(::GetDlgCtrlID(pBar->GetSafeHwnd()));
        if (wParam == kTimerRefresh || wParam == kTimerCloseHover || wParam == kTimerButtonHover
            || wParam == kTimerOnScreen || bBarTimer) {
            OnTimerFrame(wParam);
            return 0;
        }
        break;
    }
    case WM_PAINT:
        OnPaintFrame();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. OnPaintFrame covers the whole client area from a
        // buffer, so erasing first would only flicker.
        return TRUE;
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        // The paint manager hears of the new theme before the frame is measured again below, so
        // the metrics asked for then are the new ones.
        if (nMsg == WM_THEMECHANGED) {
            g_PaintManagerHolder.OnThemeChanged(this, wParam, lParam);
            g_CmdManager.OnThemeChanged(g_PaintManagerHolder.GetCurrentPaintManager(), this, wParam, lParam);
        }
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RecalcLayout(TRUE);
        if (GetFrameBar() != nullptr) {
            UpdateCaptionLayout();
            ::SetTimer(m_hWnd, kTimerRefresh, 1, nullptr);
        }
        return lResult;
    }
    case WM_DISPLAYCHANGE: {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return lResult;
    }
    case WM_DESTROY:
        m_nMiniFrameFlags &= ~0x02;
        EndResizing();
        // Forgotten before the window goes, as the system may give the same handle value to
        // another window later.
        if (g_hWndLastActive == m_hWnd)
            g_hWndLastActive = nullptr;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        CDC* pDC = CDC::FromHandle(hDC);
        if ((lParam & PRF_NONCLIENT) != 0 && pDC != nullptr) {
            // The frame painter leaves the client area out of the clip region; the client
            // area and the children print into the same context afterwards.
            const int nSaved = ::SaveDC(hDC);
            PaintNcArea(*pDC);
            ::RestoreDC(hDC, nSaved);
        }
        // The client area as WM_PAINT shows it (below the children), moved past the
        // non-client area when that is printed too.
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0 && pDC != nullptr) {
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            // Moves the drawing origin to the client area when the borders are in the picture too.
            // With the window at (100, 50) and the client origin at (104, 70) the shift is (4,
            // 20); a client-only print stays at 0,0.
            CPoint ptOffset(0, 0);
            if ((lParam & PRF_NONCLIENT) != 0) {
                const CRect rcWnd = WindowRectOf(m_hWnd);
                ::ClientToScreen(m_hWnd, &ptOffset);
                ptOffset -= rcWnd.TopLeft();
            }
            POINT ptOld{};
            ::OffsetViewportOrgEx(hDC, ptOffset.x, ptOffset.y, &ptOld);
            PaintClientBackground(*pDC, rcClient);
            ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
        }
        // The children print last, on top of the background just drawn.
        if ((lParam & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(m_hWnd, nMsg, reinterpret_cast<HDC>(wParam), static_cast<DWORD>(lParam), true);
        return 1;
    }
    default:
        break;
    }
    // Messages without a case, and those whose case ended in a break, get MFC's handling after the
    // steps above.
    return CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
}
