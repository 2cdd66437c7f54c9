/*
 * Hosts one child window inside a popup menu and decides for keys, wheel, moves and clicks whether
 * the menu, the child or the parent menu deals with them. The window size and the child's
 * rectangle both derive from m_sizeChildControl and the same margins, so they must change
 * together. WM_CREATE creates, measures and lays out the child. Input then passes early checks and
 * event listeners before the child is sent a CONTROLINPUTRETRANSLATEINFO. The translate methods
 * return true for a handled event, while the flag behind pbPassOn tells separately whether it
 * still goes on.
 */
#include "CExtPopupControlMenuWnd.h"

#include "CExtPopupMenuTipWnd.h"
#include "CExtScrollBar.h"
#include "../ribbon/CExtCustomizeCmdTreeNode.h"
#include "ExtStartup.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtPopupControlMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate = 0;
bool CExtPopupControlMenuWnd::g_bControlMenuWithShadows = true;

static CExtRegisteredMessage s_msgPopupControlMenuWnd0 FW_REGISTRATION_ATTR(CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate, "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate");

CExtPopupControlMenuWnd::CExtPopupControlMenuWnd() = default;

CExtPopupControlMenuWnd::~CExtPopupControlMenuWnd() = default;

// ---- size and layout -------------------------------------------------------------------------

SIZE CExtPopupControlMenuWnd::CalcWindowSizeForChild(SIZE sizeChild) const
{
    RECT M;
    AdjustClientForBorders(M);
    const int S = GetShadowSize();
    // The shadow is added once per axis: CalcChildRect does not shift the child for it, so the
    // extra space ends up at the right and bottom. With borders of 3, a shadow of 4, no left area
    // and no tear-off bar, a 200 x 100 child needs 210 x 110.
    SIZE size = {sizeChild.cx + M.left + M.right + S + m_nLeftAreaWidth, sizeChild.cy + M.top + M.bottom + S};
    // The tear-off bar sits above the child and never covers it.
    if (HasTearOffBar())
        size.cy += TearOffBandHeight();
    return size;
}

SIZE CExtPopupControlMenuWnd::CalcWindowSize()
{
    return CalcWindowSizeForChild(m_sizeChildControl);
}

// Puts the child inside m_rcContent, past the left area and the border and below any tear-off
// band. CalcWindowSizeForChild adds the same amounts; changing only one of the two would make the
// child overlap the border or leave a gap.
void CExtPopupControlMenuWnd::CalcChildRect(RECT& rcChild)
{
    ::SetRect(&rcChild, 0, 0, m_sizeChildControl.cx, m_sizeChildControl.cy);
    RECT M;
    AdjustClientForBorders(M);
    ::OffsetRect(&rcChild, m_rcContent.left + m_nLeftAreaWidth + M.left, m_rcContent.top + M.top);
    if (HasTearOffBar())
        ::OffsetRect(&rcChild, 0, TearOffBandHeight());
}

int CExtPopupControlMenuWnd::TearOffBandHeight() const
{
    // The bar starts one pixel inside the border: the child begins below its last row.
    RECT rcBar;
    if (!GetTearOffBarRect(rcBar))
        return 0;
    RECT M;
    AdjustClientForBorders(M);
    // Takes the larger of the nominal bar height and the distance the bar really reaches below the
    // border. With a content top of 0, a top border of 3, a bar height of 8 and a bar ending at
    // 12, the distance is 9, so the child moves down by 9.
    return std::max(GetTearOffBarHeight(), static_cast<int>(rcBar.bottom - m_rcContent.top - M.top));
}

// A derived class creates its window here and returns the handle. Null leaves the menu without a
// child, and WM_CREATE then skips measuring and layout.
HWND CExtPopupControlMenuWnd::CreateChildControl(const RECT& rcChild)
{
    (void)rcChild;
    return nullptr;
}

// Measures the outer window rectangle, so the child's own frame counts. Without a live child the
// result is 0 x 0.
SIZE CExtPopupControlMenuWnd::QueryChildSize()
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWndChildControl != nullptr && ::IsWindow(m_hWndChildControl))
        ::GetWindowRect(m_hWndChildControl, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CExtPopupControlMenuWnd::SyncResizeLimits()
{
    // The window sizes that hold the child at its limits; a limit with a -1 part is no limit:
    // the menu's own 10 x 10 and 32767 x 32767 apply.
    const SIZE sizeNow = GetMinSize(), sizeMaxNow = GetMaxSize();
    SIZE sizeMin = {10, 10}, sizeMax = {32767, 32767};
    // Both parts must be non-negative for a limit to count: {100, -1} leaves the whole minimum at
    // 10 x 10, width included.
    if (m_sizeChildControlMin.cx >= 0 && m_sizeChildControlMin.cy >= 0)
        sizeMin = CalcWindowSizeForChild(m_sizeChildControlMin);
    if (m_sizeChildControlMax.cx >= 0 && m_sizeChildControlMax.cy >= 0)
        sizeMax = CalcWindowSizeForChild(m_sizeChildControlMax);
    // Limits that have not changed are not set again.
    if (sizeMin.cx != sizeNow.cx || sizeMin.cy != sizeNow.cy || sizeMax.cx != sizeMaxNow.cx
        || sizeMax.cy != sizeMaxNow.cy)
        SetMinMaxSize(sizeMin, sizeMax);
}

// Moves the child to its calculated place and shows it without activating it or changing the
// z-order. A visible popup is then painted at once through a client DC instead of waiting for
// WM_PAINT; for a hidden one the painting is skipped.
void CExtPopupControlMenuWnd::RecalcLayout()
{
    if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return;
    CalcChildRect(m_rcChildControl);
    ::SetWindowPos(m_hWndChildControl, nullptr, m_rcChildControl.left, m_rcChildControl.top,
                   m_rcChildControl.right - m_rcChildControl.left, m_rcChildControl.bottom - m_rcChildControl.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) {
        CClientDC dc(this);
        PaintMenu(dc);
    }
}

void CExtPopupControlMenuWnd::SyncItems()
{
    CExtPopupMenuWnd::SyncItems();
    // Items can be synchronised before the window exists; there is no child to lay out then.
    if (m_hWnd != nullptr)
        RecalcLayout();
}

// Changes the child's size, not the window's: the window follows through CalcWindowSize. Steps add
// up without clamping here, so a width of 200 after +5 and -2 is 203.
void CExtPopupControlMenuWnd::OnResizeStep(int dx, int dy)
{
    m_sizeChildControl.cx += dx;
    m_sizeChildControl.cy += dy;
}

void CExtPopupControlMenuWnd::QueryAnimationKind(int& nKind)
{
    // A control menu opens at once.
    nKind = -1;
}

// The static flag switches shadows off for all control menus at once; while it is on, the base
// class still decides.
bool CExtPopupControlMenuWnd::UsesPaintedShadow() const
{
    return g_bControlMenuWithShadows && CExtPopupMenuWnd::UsesPaintedShadow();
}

bool CExtPopupControlMenuWnd::UsesLayeredShadow() const
{
    return g_bControlMenuWithShadows && CExtPopupMenuWnd::UsesLayeredShadow();
}

LRESULT CExtPopupControlMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        // Nothing is forwarded to a child that goes with the window.
        m_hWndChildControl = nullptr;
        ::SetRectEmpty(&m_rcChildControl);
        break;
    case WM_CREATE: {
        const LRESULT lResult = CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
        // A failed base creation is passed straight back, so no child is created for a window that
        // will not live.
        if (lResult == -1)
            return lResult;
        CalcChildRect(m_rcChildControl);
        m_hWndChildControl = CreateChildControl(m_rcChildControl);
        if (m_hWndChildControl == nullptr)
            return lResult;
        const SIZE sizeChild = QueryChildSize();
        // The first rectangle came from the size expected in m_sizeChildControl. If the child
        // measures 220 x 90 instead of 200 x 100, the real size must be stored first, because
        // CalcWindowSize reads it; the popup is then placed again around it.
        if (sizeChild.cx != m_sizeChildControl.cx || sizeChild.cy != m_sizeChildControl.cy) {
            m_sizeChildControl = sizeChild;
            // The popup's place and size for the new content.
            const SIZE size = CalcWindowSize();
            CalcTrackPoint(size);
            const RECT rcWnd = CalcWindowRect(size);
            ::SetWindowPos(m_hWnd, nullptr, rcWnd.left, rcWnd.top, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RecalcLayout();
        return lResult;
    }
    case WM_SETCURSOR: {
        // The menu site's hook asks the window under the mouse for its cursor after each
        // move: over the tear-off bar the moving cursor stays.
        RECT rcBar;
        POINT pt;
        if (!IsHelpMode() && GetTearOffBarRect(rcBar) && ::GetCursorPos(&pt) && ::ScreenToClient(m_hWnd, &pt)
            && ::PtInRect(&rcBar, pt)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
}

// ---- input ----------------------------------------------------------------------------------------

bool CExtPopupControlMenuWnd::IsSiteAnimating()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    return site.GetAnimatingMenu() != nullptr;
}

bool CExtPopupControlMenuWnd::IsSiteShuttingOrEmpty()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    return site.IsEmpty() || site.IsShutdownMode();
}

// ::IsChild follows the whole parent chain, so a window nested deep in a composite control still
// counts as the child's. Null gives false, which lets callers pass the results of ::GetFocus and
// ::GetCapture unchecked.
bool CExtPopupControlMenuWnd::IsChildOrInside(HWND hWnd) const
{
    if (hWnd == nullptr || m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return false;
    return hWnd == m_hWndChildControl || ::IsChild(m_hWndChildControl, hWnd);
}

// The message is sent, not posted, so info can live on the caller's stack and the child can write
// through m_pbNoEat before this returns. The child's handler may close the menu, so a caller that
// goes on working must test the window first, as MouseMoveRules does. Without a live child the
// result is 0, read as not handled.
LRESULT CExtPopupControlMenuWnd::SendRetranslate(CONTROLINPUTRETRANSLATEINFO& info)
{
    if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return 0;
    info.m_pMenu = this;
    return ::SendMessageA(m_hWndChildControl, g_nMsgControlInputRetranslate, reinterpret_cast<WPARAM>(&info), 0);
}

bool CExtPopupControlMenuWnd::OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn)
{
    auto setPassOn = [&](bool b) { if (pbPassOn != nullptr) *pbPassOn = b; };
    if (m_hWnd == nullptr || IsSiteAnimating())
        return true;
    // While the popup is being sized, keys go on untouched, and neither the listeners nor the
    // child get them.
    if (m_bResizing) {
        setPassOn(true);
        return false;
    }
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, nVirtKey, nRepCnt, nFlags, pbPassOn))
        return true;
    // With this bit set, Escape belongs to the menu and the child is not told of it. A top menu is
    // marked as dismissed by the user and ends with command 0; a submenu only returns to its
    // parent's level.
    if (nVirtKey == VK_ESCAPE && (m_nControlMenuFlags & 0x01) != 0) {
        setPassOn(false);
        if (m_pParentMenu == nullptr || m_pParentMenu->GetSafeHwnd() == nullptr) {
            MarkUserDismissed();
            EndMenuWithCommand(0, nullptr);
        } else {
            ReturnToParentLevel();
        }
        return true;
    }
    if (m_hWndChildControl != nullptr && ::IsWindow(m_hWndChildControl)) {
        CONTROLINPUTRETRANSLATEINFO info = {};
        info.m_nEventType = CONTROLINPUTRETRANSLATEINFO::EVENT_KEY;
        info.m_nMessageOrFlags = nFlags;
        // The child answers in two ways: its result says whether the key was handled, and through
        // this pointer it can set the caller's pass-on flag. The pointer may be null.
        info.m_pbNoEat = pbPassOn;
        info.m_nVirtKey = nVirtKey;
        info.m_nRepCnt = nRepCnt;
        return SendRetranslate(info) != 0;
    }
    return false;
}

bool CExtPopupControlMenuWnd::OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn)
{
    auto setPassOn = [&](bool b) { if (pbPassOn != nullptr) *pbPassOn = b; };
    if (m_hWnd == nullptr)
        return true;
    // Unlike keys and moves, the wheel is eaten during sizing.
    if (m_bResizing) {
        setPassOn(false);
        return true;
    }
    if (IsSiteAnimating() || IsSiteShuttingOrEmpty())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, message,
                           reinterpret_cast<LPARAM>(pMHS), 0, pbPassOn))
        return true;
    if (m_hWndChildControl != nullptr && ::IsWindow(m_hWndChildControl)) {
        CONTROLINPUTRETRANSLATEINFO info = {};
        info.m_nEventType = CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_WHEEL;
        info.m_pbNoEat = pbPassOn;
        // These two fields do not hold the wheel message's own parameters: the first carries the
        // message number, the second a pointer to the hook structure, which is good only during
        // this send.
        info.m_wParamWheel = message;
        info.m_lParamWheel = reinterpret_cast<LPARAM>(pMHS);
        return SendRetranslate(info) != 0;
    }
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    const HWND candidates[3] = {::WindowFromPoint(pt), ::GetFocus(), ::GetCapture()};
    for (HWND h : candidates)
        if (h != nullptr && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0 && IsChildOrInside(h)) {
            setPassOn(true);
            return false;
        }
    return true;
}

bool CExtPopupControlMenuWnd::OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn)
{
    // A result of 0 or 1 is the final answer; -1 means undecided, and only then do the full rules
    // run.
    const int nEarly = MouseMoveEarlyChecks(message, x, y, pbPassOn);
    if (nEarly >= 0)
        return nEarly != 0;
    return MouseMoveRules(message, x, y, pbPassOn);
}

// Gives 1 for handled, 0 for not handled and -1 for undecided. During sizing it gives 0 with the
// pass-on flag set, so the move goes on without reaching the listeners or the child.
int CExtPopupControlMenuWnd::MouseMoveEarlyChecks(UINT message, int x, int y, bool* pbPassOn)
{
    if (m_hWnd == nullptr)
        return 0;
    if (IsSiteAnimating())
        return 1;
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return 0;
    }
    if (IsSiteShuttingOrEmpty())
        return 1;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, message, x, y, pbPassOn))
        return 1;
    return -1;
}

bool CExtPopupControlMenuWnd::MouseMoveRules(UINT message, int x, int y, bool* pbPassOn)
{
    auto setPassOn = [&](bool b) { if (pbPassOn != nullptr) *pbPassOn = b; };
    // Kept in a local because the child, a deselection or the parent may destroy this popup; the
    // later ::IsWindow tests use this copy before members are touched again.
    HWND hWnd = m_hWnd;
    bool bChildHandled = false;
    if (m_hWndChildControl != nullptr && ::IsWindow(m_hWndChildControl)) {
        // x and y are client coordinates of the popup, and the child is given its own. With the
        // child's client area at (3, 12), a move at (50, 40) reaches it as (47, 28).
        POINT ptChild = {x, y};
        ::MapWindowPoints(hWnd, m_hWndChildControl, &ptChild, 1);
        CONTROLINPUTRETRANSLATEINFO info = {};
        info.m_nEventType = CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_MOVE;
        info.m_nMessageOrFlags = message;
        info.m_nX = ptChild.x;
        info.m_nY = ptChild.y;
        info.m_pbNoEat = pbPassOn;
        bChildHandled = SendRetranslate(info) != 0;
        if (!::IsWindow(hWnd))
            return true;
    }
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    HWND hUnder = ::WindowFromPoint(ptScreen);
    HWND hFocus = ::GetFocus();
    HWND hCapture = ::GetCapture();
    auto isChildWnd = [](HWND h) { return h != nullptr && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0; };
    auto isScrollBar = [](HWND h) {
        // The permanent map holds only windows already attached to a framework object, so a scroll
        // bar without one is not recognised.
        CWnd* p = h != nullptr ? CWnd::FromHandlePermanent(h) : nullptr;
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CScrollBar));
    };
    // The child has already been told of the move; here the real mouse message is let through as
    // well. Focus inside the child is enough, wherever the mouse is, so the tear-off and parent
    // rules below are not reached in that case.
    if ((isChildWnd(hUnder) && IsChildOrInside(hUnder)) || (isChildWnd(hFocus) && IsChildOrInside(hFocus))
        || isScrollBar(hCapture) || (isChildWnd(hCapture) && IsChildOrInside(hCapture))) {
        setPassOn(true);
        return false;
    }
    if (bChildHandled || hUnder == hWnd) {
        if (!HasTearOffBar())
            return bChildHandled;
        POINT pt = {x, y};
        // The hit test answers -5 over the tear-off bar. The move is then taken whatever the child
        // answered, and the bar gets the moving cursor and its tip.
        if (HitTestItem(&pt, nullptr, nullptr) == -5) {
            DeselectItem(true, true, false);
            if (!::IsWindow(hWnd))
                return true;
            SetInputMenu();
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
            ShowTearOffTip();
            return true;
        }
        HideTips(true);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return bChildHandled;
    }
    if (m_pTipWnd != nullptr && m_pTipWnd->GetSafeHwnd() != nullptr && ::IsWindowVisible(m_pTipWnd->GetSafeHwnd())) {
        HideTips(true);
        ::InvalidateRect(hWnd, nullptr, FALSE);
    }
    if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr) {
        POINT ptParent = ptScreen;
        ::ScreenToClient(m_pParentMenu->GetSafeHwnd(), &ptParent);
        // Starts as false, so a parent that handles the move without touching the flag counts as
        // having taken it, and this submenu closes. A parent of this same class asks its own
        // parent in turn, so the move can climb the chain.
        bool bParentPassOn = false;
        if (m_pParentMenu->OnTranslateMouseMoveEvent(message, ptParent.x, ptParent.y, &bParentPassOn)
            && !bParentPassOn) {
            // Handling the move may already have closed this popup along with its window.
            if (::IsWindow(hWnd))
                CloseMenu(false);
            return true;
        }
    }
    return false;
}

bool CExtPopupControlMenuWnd::OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn)
{
    const int nEarly = MouseClickEarlyChecks(message, x, y, pbPassOn);
    if (nEarly >= 0)
        return nEarly != 0;
    return MouseClickRules(message, x, y, pbPassOn);
}

int CExtPopupControlMenuWnd::MouseClickEarlyChecks(UINT message, int x, int y, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return 0;
    if (IsSiteAnimating() || IsSiteShuttingOrEmpty())
        return 1;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, message, x, y, pbPassOn))
        return 1;
    const bool bUp = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    // The sizing borders of a resizable popup.
    if ((m_dwTrackFlags & 0x4000000) != 0) {
        // WM_NCHITTEST takes screen coordinates, hence the converted point. The codes from HTLEFT
        // to HTBOTTOMRIGHT are consecutive and cover four edges and four corners, so one range
        // test finds every sizing border.
        const LRESULT nHT = ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (nHT >= HTLEFT && nHT <= HTBOTTOMRIGHT) {
            if (bUp) {
                // A release there ends any resizing and goes on to the window.
                m_bResizing = false;
                if (pbPassOn != nullptr)
                    *pbPassOn = true;
                return 0;
            }
            // The loop runs once this input has been handled, not inside the mouse hook, so
            // the press is eaten: passed on, it would start the window's default sizing loop
            // before this one.
            m_bResizing = true;
            // The limits are brought up to date before the posted message can start the sizing.
            // m_bResizing is already set, so input arriving in between is treated as part of it.
            SyncResizeLimits();
            ::PostMessageA(hWnd, WM_EXT_TRACK_RESIZE, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
            if (pbPassOn != nullptr)
                *pbPassOn = false;
            return 1;
        }
        // A click away from the borders ends any sizing state and is then judged by the ordinary
        // rules.
        m_bResizing = false;
    }
    return -1;
}

// Works from the inside out: tear-off bar, child, the popup's own surface, then the parent or the
// outside. The first rule that fits settles the click, so moving a rule changes who gets it.
bool CExtPopupControlMenuWnd::MouseClickRules(UINT message, int x, int y, bool* pbPassOn)
{
    auto setPassOn = [&](bool b) { if (pbPassOn != nullptr) *pbPassOn = b; };
    HWND hWnd = m_hWnd;
    const bool bUp = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    if (HasTearOffBar()) {
        POINT pt = {x, y};
        if (HitTestItem(&pt, nullptr, nullptr) == -5) {
            // A left release over the bar starts nothing, yet it is still taken, so it cannot
            // reach the closing rules below.
            if (!bUp)
                StartTearOff();
            return true;
        }
    }
    HWND hUnder = ::WindowFromPoint(ptScreen);
    if (hUnder != nullptr && (::GetWindowLongA(hUnder, GWL_STYLE) & WS_CHILD) != 0) {
        CWnd* pUnder = CWnd::FromHandlePermanent(hUnder);
        const bool bScrollBar = pUnder != nullptr && pUnder->IsKindOf(RUNTIME_CLASS(CScrollBar)) && ::IsChild(hWnd, hUnder);
        if (IsChildOrInside(hUnder) || bScrollBar) {
            setPassOn(true);
            return false;
        }
    }
    // Focus or capture inside the child settles the click before the rules that close the menu or
    // ask the parent.
    if (IsChildOrInside(::GetFocus()) || IsChildOrInside(::GetCapture())) {
        setPassOn(true);
        return false;
    }
    if (hUnder == hWnd) {
        // m_rcExclude is in screen coordinates. A left press inside it closes the menu and is
        // reported as not handled; other messages there fall through to the rules for the parent
        // and the outside.
        if (m_bExcludeAreaSet && ::PtInRect(&m_rcExclude, ptScreen)) {
            if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN) {
                CloseMenu(false);
                return false;
            }
        } else {
            if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
                return false;
            // The click landed on the popup but beside the child, so the child gets it in its own
            // coordinates, which may be negative: left of or above its client area.
            POINT ptChild = ptScreen;
            ::ScreenToClient(m_hWndChildControl, &ptChild);
            CONTROLINPUTRETRANSLATEINFO info = {};
            info.m_nEventType = CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_CLICK;
            info.m_nMessageOrFlags = message;
            info.m_nX = ptChild.x;
            info.m_nY = ptChild.y;
            info.m_pbNoEat = pbPassOn;
            return SendRetranslate(info) != 0;
        }
    }
    if (m_pParentMenu == nullptr || m_pParentMenu->GetSafeHwnd() == nullptr) {
        // These releases are taken without closing, so the release that follows the press which
        // opened a top menu does not dismiss it.
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP)
            return true;
        CWnd* pUnder = hUnder != nullptr ? CWnd::FromHandlePermanent(hUnder) : nullptr;
        if (pUnder != nullptr && pUnder->IsKindOf(RUNTIME_CLASS(CExtScrollBar)) && ::IsChild(hWnd, hUnder)) {
            setPassOn(true);
            return false;
        }
        // A press outside a top menu counts as the user's dismissal, marked before the menu
        // closes. The false result leaves the press unhandled.
        MarkUserDismissed();
        CloseMenu(false);
        return false;
    }
    CExtPopupMenuWnd* pParent = m_pParentMenu;
    POINT ptParent = ptScreen;
    ::ScreenToClient(pParent->GetSafeHwnd(), &ptParent);
    bool bOnPart1 = false;
    const int nHit = pParent->HitTestItem(&ptParent, &bOnPart1, nullptr);
    // Looks for the parent's item that owns this popup; a hit on another item skips this block and
    // goes straight to the parent's own click handling.
    if (nHit >= 0 && nHit < pParent->ItemGetCount() && pParent->ItemGetInfo(nHit).m_pPopup == this) {
        MENUITEMDATA& item = pParent->ItemGetInfo(nHit);
        // On this part of the item, input returns to the parent and the item is selected afresh.
        // An enabled in-place edit then gets the focus, after being placed and shown if it was
        // hidden.
        if (bOnPart1) {
            pParent->SetInputMenu();
            pParent->DeselectItem(false, true, false);
            pParent->SelectItem(nHit, false, true, false, false);
            if (item.IsInplaceEdit() && item.m_bEditEnabled && item.m_hWndInplaceEdit != nullptr
                && ::IsWindow(item.m_hWndInplaceEdit)) {
                if (!::IsWindowVisible(item.m_hWndInplaceEdit)) {
                    RECT rcItem;
                    if (pParent->GetItemRect(nHit, rcItem)) {
                        const RECT rcEdit = item.GetInplaceEditRect(rcItem, pParent->IsRightToLeft());
                        ::SetWindowPos(item.m_hWndInplaceEdit, nullptr, rcEdit.left, rcEdit.top,
                                       rcEdit.right - rcEdit.left, rcEdit.bottom - rcEdit.top,
                                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                    }
                }
                ::SetFocus(item.m_hWndInplaceEdit);
            }
        }
        // Without a command node, or with this flag set on it, the click ends here and this popup
        // is not closed. Otherwise the parent handles it like a click on another of its items.
        if (item.m_pCmdNode == nullptr || (item.m_pCmdNode->GetFlags() & 0x40) != 0)
            return true;
    }
    bool bParentPassOn = false;
    // A parent that handles the click but sets its pass-on flag counts as not having taken it. If
    // it returns true and leaves the flag false, the click is used up and the active menu closes.
    if (!pParent->OnTranslateMouseClickEvent(message, ptParent.x, ptParent.y, &bParentPassOn) || bParentPassOn)
        return false;
    // The parent's handling may already have destroyed this popup; the active menu is closed from
    // here only while its window still exists.
    if (::IsWindow(hWnd))
        CExtPopupMenuSite::CloseActiveMenu();
    return true;
}
