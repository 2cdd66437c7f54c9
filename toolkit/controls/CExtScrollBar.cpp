/*
 * Draws a system scroll bar control in the toolkit's look and runs its mouse handling, while
 * range, page and settled position stay in the control. WindowProc sorts the messages; in the
 * themed look ThemedMessage takes over sizing, mouse, capture and menu. Hovering and pressing
 * change m_nState and m_nActivePart through ChangeLook, which also captures the animation frames.
 * A press runs a modal loop in OnTrackButtonDown, during which the position lives in m_nTrackPos
 * and reaches the parent through SendScroll. Parent code can destroy the window in any of these
 * calls, so the methods keep the handle in a local and test it before they touch the object again.
 */
#include "CExtScrollBar.h"

#include "CExtNCSB_ScrollContainer.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "CExtScrollItemWnd.h"
#include "CExtScrollWnd.h"
#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <framework/thread.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtScrollBar, CScrollBar)
IMPLEMENT_DYNCREATE(CExtZoomScrollBar, CExtScrollBar)

namespace {

const UINT kScrollBarFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
                                | SWP_NOOWNERZORDER | SWP_FRAMECHANGED;

// The range ends at WM_MBUTTONDBLCLK, so wheel messages, which are numbered above it, do not count
// as mouse messages here.
bool IsMouseMessage(UINT nMessage)
{
    return nMessage >= WM_MOUSEFIRST && nMessage <= WM_MBUTTONDBLCLK;
}

} // namespace

// Bar kind 4 lies outside the explicit kinds 0 to 3, so GetBarKind works the kind out from the
// window style until one is set. Active part -1 means that no part is hot, and the metrics stay 0
// until PreSubclassWindow reads them.
CExtScrollBar::CExtScrollBar()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
    , CExtHookSpy(0)
    , m_nLineStep(1)
    , m_nBarKind(4)
    , m_nOptionsA(0xCA)
    , m_nOptionsB(0x40)
    , m_nOptionsC(0)
    , m_hWndLeading(nullptr)
    , m_hWndTrailing(nullptr)
    , m_nActivationAnswer(MA_ACTIVATE)
    , m_nHorzBarHeight(0)
    , m_nVertBarWidth(0)
    , m_nHorzButtonWidth(0)
    , m_nVertButtonHeight(0)
    , m_nHorzThumbMin(0)
    , m_nVertThumbMin(0)
    , m_nState(0)
    , m_nActivePart(-1)
    , m_nTrackPos(-1)
    , m_ptMenu{0, 0}
    , m_nOptionsD(0)
{
    // The toolkit look needs the NT family from version 4.0 on.
    const OSVERSIONINFOA& v = g_PaintManagerHolder.m_osVersionInfo;
    if (!(v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion >= 4))
        m_nOptionsA &= static_cast<BYTE>(~SBA_THEMED);
}

CExtScrollBar::~CExtScrollBar()
{
    // PostNcDestroy does the same for a bar that had a window; here it also covers an object that
    // never got one.
    UnregisterSpy();
    StopClientAnimation(this, false);
}

// ---- questions ---------------------------------------------------------------------------

int CExtScrollBar::GetLineStep() const
{
    return m_nLineStep;
}

// Kinds 0 and 1 are horizontal, at the top and bottom; 2 and 3 are vertical, at the left and
// right. OnSizeParent docks by them and PairWith relies on this numbering. Without a window and an
// explicit kind the answer is 1.
int CExtScrollBar::GetBarKind() const
{
    if (m_nBarKind >= 0 && m_nBarKind <= 3)
        return m_nBarKind;
    const DWORD dwStyle = m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) : 0;
    if ((dwStyle & SBS_VERT) != 0) {
        // SBS_LEFTALIGN shares its bit with SBS_TOPALIGN, SBS_RIGHTALIGN with SBS_BOTTOMALIGN.
        if ((dwStyle & SBS_LEFTALIGN) != 0)
            return 2;
        return 3;
    }
    if ((dwStyle & SBS_TOPALIGN) != 0)
        return 0;
    return 1;
}

int CExtScrollBar::ScrollBarGetArrowSize(bool bHorizontal)
{
    return bHorizontal ? m_nHorzButtonWidth : m_nVertButtonHeight;
}

int CExtScrollBar::ScrollBarGetMinThumbLength(bool bHorizontal)
{
    return bHorizontal ? m_nHorzThumbMin : m_nVertThumbMin;
}

bool CExtScrollBar::ScrollBarIsZoom()
{
    return IsKindOf(RUNTIME_CLASS(CExtZoomScrollBar)) != FALSE;
}

bool CExtScrollBar::IsLookChangingMessage(UINT nMessage) const
{
    if (!IsThemed())
        return false;
    // These are the messages on which the system control would draw its own look straight to the
    // screen. WindowProc silences that drawing while they run.
    switch (nMessage) {
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
        return true;
    default:
        return false;
    }
}

bool CExtScrollBar::ReadScrollInfo(SCROLLINFO& si) const
{
    // The structure is cleared first, so a failed call leaves zeros in the range, page and
    // positions and not what the caller had there.
    si = SCROLLINFO{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    return m_hWnd != nullptr && ::GetScrollInfo(m_hWnd, SB_CTL, &si) != FALSE;
}

int CExtScrollBar::GetPosEx(bool bTrack) const
{
    if (m_hWnd == nullptr)
        return 0;
    // The query reaches the bar's own WindowProc as SBM_GETSCROLLINFO, so in the themed look the
    // track position is m_nTrackPos while a press is being tracked.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = bTrack ? SIF_TRACKPOS : SIF_POS;
    if (::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return bTrack ? si.nTrackPos : si.nPos;
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

// ---- capture -----------------------------------------------------------------------------

HWND CExtScrollBar::GetCaptureWnd() const
{
    // With SBB_HOOK_SPY the bar never takes the system capture. SBB_HOLDS_CAPTURE stands in for
    // it, and the spy methods hand the mouse messages over.
    if ((m_nOptionsB & SBB_HOOK_SPY) != 0 && (m_nOptionsB & SBB_HOLDS_CAPTURE) != 0)
        return m_hWnd;
    return ::GetCapture();
}

void CExtScrollBar::CaptureMouse()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && GetCaptureWnd() != m_hWnd) {
        // The flag is set in both modes, but SetCapture runs just without the hook spy. In spy
        // mode other windows keep the real capture.
        m_nOptionsB |= SBB_HOLDS_CAPTURE;
        if ((m_nOptionsB & SBB_HOOK_SPY) == 0)
            ::SetCapture(m_hWnd);
    } else if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        m_nOptionsB &= static_cast<BYTE>(~SBB_HOLDS_CAPTURE);
    }
}

void CExtScrollBar::ReleaseMouse()
{
    // The flag goes first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns. The
    // system capture is released only if this window holds it.
    m_nOptionsB &= static_cast<BYTE>(~SBB_HOLDS_CAPTURE);
    if ((m_nOptionsB & SBB_HOOK_SPY) == 0 && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---- metrics and pairing -----------------------------------------------------------------

void CExtScrollBar::UpdateMetrics()
{
    bool bDone = false;
    if (IsThemed()) {
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
            bDone = pPM->GetScrollBarMetrics(m_nHorzBarHeight, m_nVertBarWidth, m_nHorzButtonWidth,
                                             m_nVertButtonHeight, m_nHorzThumbMin, m_nVertThumbMin,
                                             this, 0);
    }
    // Without a theme, or when the paint manager declines, the system metrics apply, with a least
    // thumb length of 9 pixels.
    if (!bDone) {
        m_nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        m_nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        m_nHorzButtonWidth = ::GetSystemMetrics(SM_CXHSCROLL);
        m_nVertButtonHeight = ::GetSystemMetrics(SM_CYVSCROLL);
        m_nHorzThumbMin = 9;
        m_nVertThumbMin = 9;
    }
    // Comes last so that it overrides both sources. The bar then takes no room in the parent's
    // layout, while arrow and thumb lengths stay usable.
    if ((m_nOptionsD & SBD_ZERO_THICKNESS) != 0)
        m_nHorzBarHeight = m_nVertBarWidth = 0;
}

// Works for two bars that follow each other directly in the window order, called on the first.
// That one is laid out first and would run the full length of its side, so it alone gets a corner
// flag; the second bar is placed in what is left. Flags from an earlier pairing are cleared on
// both bars, even if no new pair results. A bottom bar followed by a right-hand one gets
// SBA_CORNER_AT_END, and OnSizeParent shortens it there by the vertical bar's width.
void CExtScrollBar::PairWith(CExtScrollBar* pOther)
{
    if (pOther == nullptr || m_hWnd == nullptr || pOther->m_hWnd == nullptr
        || ::GetWindow(m_hWnd, GW_HWNDNEXT) != pOther->m_hWnd)
        return;
    const BYTE nCorner = SBA_CORNER_AT_START | SBA_CORNER_AT_END;
    m_nOptionsA &= static_cast<BYTE>(~nCorner);
    pOther->m_nOptionsA &= static_cast<BYTE>(~nCorner);
    if ((m_nOptionsA & SBA_NEVER_PAIR) != 0 || !::IsWindowVisible(m_hWnd)
        || !::IsWindowVisible(pOther->m_hWnd))
        return;
    const int nKind = GetBarKind(), nOther = pOther->GetBarKind();
    if (nKind <= 1) {
        if (nOther == 2)
            m_nOptionsA |= SBA_CORNER_AT_START;
        else if (nOther == 3)
            m_nOptionsA |= SBA_CORNER_AT_END;
    } else {
        if (nOther == 0)
            m_nOptionsA |= SBA_CORNER_AT_START;
        else if (nOther == 1)
            m_nOptionsA |= SBA_CORNER_AT_END;
    }
}

// ---- painting and animation --------------------------------------------------------------

void CExtScrollBar::Paint(CDC& dc)
{
    if (m_hWnd == nullptr)
        return;
    const bool bEnabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    // A pressed part looks released while the cursor is off it, although the press itself goes on.
    const bool bPressed = (m_nState & SBS_PRESSED) != 0 && (m_nState & SBS_PRESSED_OUTSIDE) == 0;
    PAINTSCROLLBARDATA data(this, bPressed, bEnabled ? m_nActivePart : -1, 0);
    data.m_nFlags = static_cast<BYTE>((data.m_nFlags & ~0x08) | ((m_nOptionsA & SBA_PAINT_OPTION) != 0 ? 0x08 : 0));
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM != nullptr)
        pPM->PaintScrollBar(dc, data);
}

void CExtScrollBar::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    Paint(dc);
    CExtAnimationSingleton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

bool CExtScrollBar::IsSiteAnimationEnabled() const
{
    return IsThemed() && CExtAnimationSingleton::IsSiteAnimationEnabled();
}

bool CExtScrollBar::IsAnimationEnabled() const
{
    return IsThemed() && CExtAnimationSingleton::IsAnimationEnabled();
}

void CExtScrollBar::ResetAnimation()
{
    // The stored frames show the old size or position, so a running animation is stopped and both
    // frames are dropped. A later change captures them anew for the current client area.
    StopClientTimer(this);
    RegisterClient(this);
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    SetAnimationRect(rc);
}

void CExtScrollBar::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtAnimationSingleton::OnPaintManagerChanged(pChanged);
    if (!IsThemed() || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    UpdateMetrics();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kScrollBarFrameChangedFlags);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtScrollBar::ChangeLook(BYTE nState, int nActivePart, int nKind, bool bAnimate)
{
    // The two captures paint through OnAnimationCapturePaint, which draws the members as they
    // stand. So the old look must be captured before the members change and the new one after.
    // Suspending keeps a second animation from starting in between. If one is already running, the
    // state simply switches.
    if (bAnimate && m_hWnd != nullptr && !IsAnimationSuspended() && GetClientTimerId(this) == 0) {
        SuspendAnimation();
        CaptureStateFrame(false, nKind);
        m_nState = nState;
        m_nActivePart = nActivePart;
        CaptureStateFrame(true, nKind);
        ResumeAnimation();
    } else {
        m_nState = nState;
        m_nActivePart = nActivePart;
    }
    RedrawBar();
}

void CExtScrollBar::RedrawBar()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // WM_PAINT waits until the queue holds nothing more urgent, so with the capture held the bar
    // is painted at once to keep up with the mouse.
    if (GetCaptureWnd() == m_hWnd)
        ::UpdateWindow(m_hWnd);
}

// ---- tips --------------------------------------------------------------------------------

CWnd* CExtScrollBar::GetTipWnd()
{
    return (m_nOptionsB & SBB_TIPS) != 0 ? extctl::SharedTipWnd() : nullptr;
}

bool CExtScrollBar::GetTipTextAndRect(CWnd* pTip, int nPart, bool bTracking, RECT& rc,
                                      CString& strText)
{
    (void)pTip;
    // Parts are numbered 1 and 2 for the arrows towards the start and the end, 3 for the thumb, 4
    // and 5 for the page areas before and after it. The same numbers serve as hit test results and
    // active parts throughout.
    if ((m_nOptionsB & SBB_TIPS) == 0 || (bTracking && (m_nOptionsB & SBB_TIPS_WHILE_TRACKING) == 0)
        || nPart < 1 || nPart > 5 || m_hWnd == nullptr)
        return false;
    switch (nPart) {
    case 1: strText = m_strTipLineUp; break;
    case 2: strText = m_strTipLineDown; break;
    case 3: strText = m_strTipThumb; break;
    case 4: strText = m_strTipPageUp; break;
    default: strText = m_strTipPageDown; break;
    }
    // The rectangle comes in client coordinates and is mapped to the screen as two points, since
    // the tip is a window of its own.
    PAINTSCROLLBARDATA data(this, false, -1, 0);
    rc = data.GetPartRect(nPart);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return true;
}

namespace {

void HideSharedTip(CWnd* pTip)
{
    // A null tip window, as GetTipWnd returns with tips switched off, falls through both branches.
    if (CExtPopupMenuTipWnd* pShared = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pTip))
        pShared->Hide();
    else if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr)
        pTip->ShowWindow(SW_HIDE);
}

} // namespace

void CExtScrollBar::ShowTip(CWnd* pTip, const RECT& rc, const CString& strText, bool bTracking)
{
    CExtPopupMenuTipWnd* pShared = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pTip);
    if (pShared == nullptr)
        return;
    if ((m_nOptionsB & SBB_TIPS) == 0 || (bTracking && (m_nOptionsB & SBB_TIPS_WHILE_TRACKING) == 0)) {
        pShared->Hide();
        return;
    }
    // The same tip already up for the same part stays as it is (no flicker while tracking).
    if (pShared->GetSafeHwnd() != nullptr && pShared->IsWindowVisible()
        && ::EqualRect(&pShared->GetTarget(), &rc) && pShared->GetText() == strText)
        return;
    // Below a bar at the bottom of its window, the tip goes above it.
    extctl::ShowSharedTipText(pShared, this, rc, strText, GetBarKind() == 1 ? 8 : 6);
    if (bTracking)
        extctl::FlushPendingPaints();
}

void CExtScrollBar::UpdateTip(CWnd* pTip, int nPart, bool bTracking)
{
    if (pTip == nullptr)
        return;
    RECT rc = {0, 0, 0, 0};
    CString strText;
    // An empty text hides the tip, so parts without a text of their own take away the tip of the
    // part before.
    if (GetTipTextAndRect(pTip, nPart, bTracking, rc, strText) && !strText.IsEmpty())
        ShowTip(pTip, rc, strText, bTracking);
    else
        HideSharedTip(pTip);
}

void CExtScrollBar::HideTip()
{
    HideSharedTip(GetTipWnd());
}

// ---- positions ---------------------------------------------------------------------------

void CExtScrollBar::SendScroll(UINT nCode, int nPos)
{
    // The message carries just the low 16 bits of the position: 70000 arrives as 4464. A parent
    // with a larger range has to ask the bar for the full value with GetScrollInfo.
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr)
        return;
    ::SendMessageA(hParent, IsHorizontal() ? WM_HSCROLL : WM_VSCROLL,
                   MAKEWPARAM(nCode, static_cast<WORD>(nPos)), reinterpret_cast<LPARAM>(m_hWnd));
}

// A track call changes m_nTrackPos and leaves the control's own position alone; a settling call
// writes the control and checks that it answers. The parent hears SB_THUMBTRACK or
// SB_THUMBPOSITION when the thumb is the active part, or in any case with SBD_SERVES_CONTROL.
// Arrow and page steps in an ordinary bar therefore send no thumb messages from here.
void CExtScrollBar::SetPosEx(int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    if (m_hWnd == nullptr)
        return;
    HWND hWnd = m_hWnd;
    ResetAnimation();
    m_nTrackPos = nPos;
    bool bWritten = false;
    if (!bTrack) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_POS;
        si.nPos = nPos;
        ::SetScrollInfo(hWnd, SB_CTL, &si, bRedraw ? TRUE : FALSE);
        SCROLLINFO siCheck = {};
        siCheck.cbSize = sizeof(siCheck);
        siCheck.fMask = SIF_POS;
        // When the control answers, SetScrollInfo has already led to a redraw through WindowProc.
        // Otherwise the older call is tried, and the method redraws the bar itself at the end.
        bWritten = ::GetScrollInfo(hWnd, SB_CTL, &siCheck) != FALSE;
        if (!bWritten)
            ::SetScrollPos(hWnd, SB_CTL, nPos, bRedraw ? TRUE : FALSE);
    }
    // A track position lives in the bar object while it tracks: the system control answers
    // it through SBM_GETSCROLLINFO (WindowProc).
    if (!::IsWindow(hWnd))
        return;
    if (bNotify && ::IsWindowEnabled(hWnd)
        && (m_nActivePart == 3 || (m_nOptionsD & SBD_SERVES_CONTROL) != 0))
        SendScroll(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, nPos);
    if (!bWritten && bRedraw && ::IsWindow(hWnd))
        RedrawBar();
}

// ---- hover and cancel --------------------------------------------------------------------

void CExtScrollBar::OnHoverMove(POINT pt)
{
    // During a press the tracking loop owns the look, so hover handling stays out of it.
    if ((m_nState & SBS_PRESSED) != 0 || m_hWnd == nullptr)
        return;
    HWND hWnd = m_hWnd;
    POINT ptScreen = pt;
    ::ClientToScreen(hWnd, &ptScreen);
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    // The point must lie inside the window rectangle and the window there must be this one, so a
    // window lying over the bar ends the hover as well.
    const bool bOver = ::PtInRect(&rcWnd, ptScreen) != FALSE && ::WindowFromPoint(ptScreen) == hWnd;
    if ((m_nState & SBS_HOVER) != 0 && !bOver) {
        ChangeLook(static_cast<BYTE>(m_nState & ~SBS_HOVER), -1, __EAPT_BY_HOVERED_STATE_TURNED_OFF);
        // Hovering holds the mouse, and WM_CANCELMODE gives it back through OnCancelModeImpl.
        if (::IsWindow(hWnd) && GetCaptureWnd() == hWnd)
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        HideTip();
        return;
    }
    if (!bOver)
        return;
    PAINTSCROLLBARDATA data(this, false, -1, 0);
    const int nPart = ::IsWindowEnabled(hWnd) ? data.HitTest(pt) : -1;
    const bool bWasHover = (m_nState & SBS_HOVER) != 0;
    if (!bWasHover || nPart != m_nActivePart)
        ChangeLook(static_cast<BYTE>(m_nState | SBS_HOVER), nPart,
                   nPart >= 0 ? __EAPT_BY_HOVERED_STATE_TURNED_ON : __EAPT_BY_HOVERED_STATE_TURNED_OFF);
    // The mouse is captured while hovering because without it no move would arrive after the
    // cursor has left, and the hot look would stay.
    if (::IsWindow(hWnd) && GetCaptureWnd() != hWnd)
        CaptureMouse();
    UpdateTip(GetTipWnd(), m_nActivePart, false);
}

void CExtScrollBar::OnCancelModeImpl()
{
    if ((m_nState & SBS_CANCELLING) != 0)
        return;
    // The flag stops a second cancel that arrives while the mouse is being released. Clearing
    // SBS_PRESSED is what ends a running tracking loop, whose canGoOn tests it; SBS_TRACKING is
    // left for OnTrackButtonDown to clear.
    m_nState |= SBS_CANCELLING;
    m_nState &= static_cast<BYTE>(~(SBS_PRESSED | SBS_PRESSED_OUTSIDE | SBS_HOVER));
    m_nActivePart = -1;
    ReleaseMouse();
    HideTip();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_nState &= static_cast<BYTE>(~SBS_CANCELLING);
}

// ---- the press-and-track loop ------------------------------------------------------------

void CExtScrollBar::OnTrackButtonDown(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    (void)nMessage;
    (void)wParam;
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    // The halves of lParam are read as signed numbers, because a captured mouse can report points
    // left of or above the window.
    const POINT ptPress = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    PAINTSCROLLBARDATA data(this, false, -1, 0);
    const int nHit = data.HitTest(ptPress);
    // A point on no part, or a disabled bar, ends any hover or capture and starts no tracking.
    if (nHit < 1 || !::IsWindowEnabled(hWnd)) {
        HideTip();
        ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return;
    }
    if ((m_nOptionsB & SBB_NO_ACTIVATE) == 0)
        ActivateTopParent();
    if (!::IsWindow(hWnd))
        return;
    // The spy is off while the loop runs and handles the mouse itself; otherwise the same messages
    // could arrive by both ways. It is registered again at the very end.
    const bool bHookSpy = (m_nOptionsB & SBB_HOOK_SPY) != 0;
    if (bHookSpy)
        UnregisterSpy();
    ChangeLook(SBS_PRESSED | SBS_HOVER, nHit, __EAPT_BY_PRESSED_STATE_TURNED_ON);
    UpdateTip(GetTipWnd(), nHit, true);
    // Must follow ChangeLook, which replaces the whole state byte. From here on the themed
    // WindowProc answers queries for the track position with m_nTrackPos.
    m_nState |= SBS_TRACKING;

    // The record's range starts at 0; the bar's own positions start at its minimum.
    SCROLLINFO siRaw;
    const int nMin = ReadScrollInfo(siRaw) ? siRaw.nMin : 0;
    const bool bHorz = IsHorizontal();
    const int nStartPos = data.m_si.nTrackPos;
    m_nTrackPos = nStartPos + nMin;

    // The parent scroll window knows its line and page sizes.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(hWnd));
    CExtScrollWnd* pScrollWnd = dynamic_cast<CExtScrollWnd*>(pParent);
    bool bNoSetPos = false;
    // Each direction has two style bits, the lower pair for horizontal. Style 0x0C gives 3 for the
    // vertical bar, and then the loop sets no track positions: the bar reports its steps and
    // leaves the moving to the parent.
    if (CExtScrollItemWnd* pItemWnd = dynamic_cast<CExtScrollItemWnd*>(pParent))
        bNoSetPos = ((pItemWnd->GetScrollItemStyle() >> (bHorz ? 0 : 2)) & 3) == 3;

    int nStep = 0;
    bool bDecrease = nHit == 1 || nHit == 4;
    if (nHit == 1 || nHit == 2) {
        if (pScrollWnd != nullptr) {
            const SIZE sz = pScrollWnd->GetLineSize(nHit == 2 ? 1 : -1);
            nStep = bHorz ? sz.cx : sz.cy;
        } else {
            nStep = GetLineStep();
        }
    } else if (nHit == 4 || nHit == 5) {
        if (pScrollWnd != nullptr) {
            const SIZE sz = pScrollWnd->GetPageSize(nHit == 5 ? 1 : -1);
            nStep = bHorz ? sz.cx : sz.cy;
        } else {
            nStep = static_cast<int>(data.m_si.nPage);
        }
    }
    // The parent or the page size may give 0, for instance before a page is set. A step of at
    // least 1 keeps arrows and page areas working.
    if (nHit != 3 && nStep < 1)
        nStep = std::max(GetLineStep(), 1);

    // Counts how far the position can move. For 0 to 99 with a page of 10 both the range and the
    // largest position are 90. If the page covers everything, the range is 0 or less, the step
    // becomes 0 and canGoOn refuses to start.
    auto rangeOf = [](const PAINTSCROLLBARDATA& d) {
        return d.m_si.nMax - d.m_si.nMin - static_cast<int>(d.m_si.nPage) + 1;
    };
    int nRange = rangeOf(data);
    int nLargest = data.m_si.nMax - static_cast<int>(data.m_si.nPage) + 1;
    if (nStep > nRange)
        nStep = std::max(nRange, 0);
    const RECT& rcA1 = data.m_rcArrowFirst;
    const RECT& rcA2 = data.m_rcArrowSecond;
    const RECT& rcTh = data.m_rcThumb;
    // The pixels the thumb can travel: the track between the arrows less the thumb's own length.
    // dragStep divides by it and so gives up when it is below 1.
    const int nFree = bHorz ? (rcA2.left - rcA1.right) - (rcTh.right - rcTh.left)
                            : (rcA2.top - rcA1.bottom) - (rcTh.bottom - rcTh.top);

    // Comes before the loop, since canGoOn expects the capture to be here from its first check.
    CaptureMouse();
    const bool bHasStep = nStep > 0;
    // Posted as a timer message, so the first step comes through the queue like the repeated ones
    // and needs no code path of its own.
    if (bHasStep)
        ::PostMessageA(hWnd, WM_TIMER, TIMER_FIRST_STEP, 0);

    int nPos = nStartPos;               // in the record's 0-based range
    bool bLineOrPageSent = false;
    RECT rcPart = data.GetPartRect(nHit);
    auto cursorPoint = [&]() {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWnd, &pt);
        return pt;
    };
    auto setOutside = [&](bool bOutside) {
        const bool bNow = (m_nState & SBS_PRESSED_OUTSIDE) != 0;
        // Leaves the look alone when nothing changed, because each ChangeLook redraws the bar and
        // may start an animation.
        if (bNow == bOutside)
            return;
        const BYTE nNew = static_cast<BYTE>(bOutside ? (m_nState | SBS_PRESSED_OUTSIDE)
                                                     : (m_nState & ~SBS_PRESSED_OUTSIDE));
        ChangeLook(nNew, m_nActivePart,
                   bOutside ? __EAPT_BY_PRESSED_STATE_TURNED_OFF : __EAPT_BY_PRESSED_STATE_TURNED_ON);
    };
    // One step of a held arrow or page area; false ends tracking.
    auto repeatStep = [&]() -> bool {
        const POINT pt = cursorPoint();
        bool bInside = ::PtInRect(&rcPart, pt) != FALSE;
        // With each step the thumb moves towards the cursor and the page area shrinks. The parts
        // are measured anew, and stepping stops once the thumb has reached the cursor, so that it
        // does not run past the point being pressed.
        if (bInside && (nHit == 4 || nHit == 5)) {
            PAINTSCROLLBARDATA now(this, false, -1, 0);
            const RECT rcThumb = now.m_rcThumb;
            bInside = now.HitTest(pt) == nHit;
            if (bInside && !::IsRectEmpty(&rcThumb)) {
                if (nHit == 4)
                    bInside = bHorz ? pt.x < rcThumb.left : pt.y < rcThumb.top;
                else
                    bInside = bHorz ? pt.x >= rcThumb.right : pt.y >= rcThumb.bottom;
            }
        }
        // Leaving the part pauses the steps and does not end the press. Returning true keeps the
        // loop alive, and stepping resumes when the cursor comes back.
        if (!bInside) {
            setOutside(true);
            return ::IsWindow(hWnd);
        }
        int nNew = bDecrease ? std::max(nPos - nStep, 0) : std::min(nPos + nStep, nLargest);
        // At either end the position no longer changes and the parent gets no more messages,
        // unless SBC_ALWAYS_STEP asks for them. That suits a parent which extends its range when
        // scrolled at the end.
        if (nNew != nPos || (m_nOptionsC & SBC_ALWAYS_STEP) != 0) {
            nPos = nNew;
            if ((m_nOptionsB & SBB_TRACK_NOTIFY) != 0) {
                // Indexed by part number; entries 0 and 3 are never used, because just arrows and
                // page areas step.
                static const UINT codes[6] = {0, SB_LINEUP, SB_LINEDOWN, 0, SB_PAGEUP, SB_PAGEDOWN};
                SendScroll(codes[nHit], 0);
                bLineOrPageSent = true;
                if (!::IsWindow(hWnd))
                    return false;
            }
            if (!bNoSetPos)
                SetPosEx(nPos + nMin, true, true, true);
            if (!::IsWindow(hWnd))
                return false;
            UpdateTip(GetTipWnd(), nHit, true);
        }
        // The parent may have changed range or page while it handled the message. Range, largest
        // position, step and part rectangle are refreshed, so the next step uses the new limits.
        PAINTSCROLLBARDATA now(this, false, -1, 0);
        nRange = rangeOf(now);
        nLargest = now.m_si.nMax - static_cast<int>(now.m_si.nPage) + 1;
        if (nStep > nRange)
            nStep = std::max(nRange, 0);
        nPos = std::min(nPos, std::max(nLargest, 0));
        rcPart = now.GetPartRect(nHit);
        setOutside(::PtInRect(&rcPart, pt) == FALSE);
        return ::IsWindow(hWnd);
    };
    // One move of the dragged thumb; false ends tracking.
    auto dragStep = [&](POINT ptScreen) -> bool {
        if (nFree < 1)
            return false;
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        // The offset counts from the point of the press, not from the last move, so rounding does
        // not add up and going back to that point restores the start position.
        int nOffset = bHorz ? pt.x - ptPress.x : pt.y - ptPress.y;
        nOffset = std::max(-nFree, std::min(nOffset, nFree));
        // Scales pixels to positions. With a range of 90 and 180 free pixels, a drag of 60 pixels
        // makes 30; from start position 20 the thumb goes to 50. With a minimum of 1 the parent is
        // told 51.
        const int nDelta = ::MulDiv(nRange, std::abs(nOffset), nFree);
        const int nNew = nOffset < 0 ? std::max(nStartPos - nDelta, 0)
                                     : std::min(nStartPos + nDelta, nLargest);
        nPos = nNew;
        // SetPosEx stores the position in m_nTrackPos, so a mouse move too small to change it
        // sends the parent no second message.
        if (!bNoSetPos && (nNew + nMin != m_nTrackPos || (m_nOptionsC & SBC_ALWAYS_STEP) != 0)) {
            SetPosEx(nNew + nMin, true, true, true);
            if (!::IsWindow(hWnd))
                return false;
            UpdateTip(GetTipWnd(), nHit, true);
        }
        return ::IsWindow(hWnd);
    };

    extctl::TrackingSteps steps;
    // Checks the state bit that a cancel clears. The system capture is checked just without the
    // hook spy, which does not take it.
    steps.canGoOn = [&] {
        // Not cancelled from outside (WM_CANCELMODE), the capture still here.
        return (m_nState & SBS_PRESSED) != 0 && (bHookSpy || ::GetCapture() == hWnd) && nRange > 0;
    };
    if (bHasStep) {
        steps.repeat = repeatStep;
        // A held arrow or page area only follows whether the cursor is still on it.
        steps.hover = [&] {
            setOutside(::PtInRect(&rcPart, cursorPoint()) == FALSE);
            return ::IsWindow(hWnd) != FALSE;
        };
    }
    if (nHit == 3) {
        steps.drag = dragStep;
        steps.bDragWhenQuiet = true;
    }
    // A bar that must not activate its window takes timer and mouse messages out of the loop's
    // ordinary handling.
    if ((m_nOptionsB & SBB_NO_ACTIVATE) != 0)
        steps.swallow = [](const MSG& msg) { return msg.message == WM_TIMER || IsMouseMessage(msg.message); };
    extctl::RunTrackingLoop(hWnd, steps);
    // The parent may have destroyed the window in the loop, and an auto-deleting bar is then gone
    // as well. That is why the local handle is tested before any member is read.
    if (!::IsWindow(hWnd))
        return;

    if (bHasStep) {
        ::KillTimer(hWnd, TIMER_DELAY);
        ::KillTimer(hWnd, TIMER_REPEAT);
        // KillTimer does not take back messages already in the queue, and the first step was
        // posted without a timer. One that was never handled is removed here, so it cannot reach
        // the bar after the press.
        MSG msgDrop;
        while (::PeekMessageA(&msgDrop, hWnd, WM_TIMER, WM_TIMER, PM_NOREMOVE)
               && msgDrop.wParam == TIMER_FIRST_STEP)
            ::PeekMessageA(&msgDrop, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
    }
    // Makes the last track position the settled one, also when the press was cancelled. It is left
    // out when the parent did the moving, since nPos could overwrite the position the parent
    // chose.
    if (!(bNoSetPos && bLineOrPageSent))
        SetPosEx(nPos + nMin, false, true, true);
    if (!::IsWindow(hWnd))
        return;
    ChangeLook(static_cast<BYTE>(m_nState & ~(SBS_PRESSED | SBS_PRESSED_OUTSIDE | SBS_HOVER)), -1,
               __EAPT_BY_PRESSED_STATE_TURNED_OFF);
    if (!::IsWindow(hWnd))
        return;
    // Finds the part now under the cursor, unless an animation from the release is running and
    // still needs the look set above.
    if (GetClientTimerId(this) == 0) {
        PAINTSCROLLBARDATA now(this, false, -1, 0);
        m_nActivePart = now.HitTest(cursorPoint());
    }
    ::InvalidateRect(hWnd, nullptr, TRUE);
    // Tracking ends after the settling call, so a parent handling SB_THUMBPOSITION can still query
    // the full track position. When SB_ENDSCROLL follows, the position has to come from the
    // control.
    m_nState &= static_cast<BYTE>(~SBS_TRACKING);
    m_nTrackPos = -1;
    ReleaseMouse();
    UpdateTip(GetTipWnd(), m_nActivePart, false);
    SendScroll(SB_ENDSCROLL, 0);
    if (bHookSpy && ::IsWindow(hWnd))
        RegisterSpy(0x4000010F);
}

// ---- context menu ------------------------------------------------------------------------

void CExtScrollBar::OnContextMenuImpl(POINT ptScreen)
{
    if (m_hWnd == nullptr || (m_nOptionsD & SBD_CONTEXT_MENU) == 0)
        return;
    if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & SBS_SIZEBOX) != 0)
        return;
    SCROLLINFO si;
    // Without scroll data there is nothing to command, and while another toolkit popup is open no
    // second one is started.
    if (!ReadScrollInfo(si) || extctl::IsPopupMenuOpen())
        return;
    if (CExtNCSB_ScrollContainer* pContainer =
            dynamic_cast<CExtNCSB_ScrollContainer*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
        if (HWND hTarget = pContainer->GetTarget()) {
            char szClass[64] = {};
            ::GetClassNameA(hTarget, szClass, sizeof(szClass));
            // ComboLBox is the class of a combo box's dropped list. A bar serving one shows no
            // menu.
            if (lstrcmpiA(szClass, "combolbox") == 0)
                return;
        }
    }
    HWND hWnd = m_hWnd;
    if (::GetFocus() == nullptr) {
        HWND hParent = ::GetParent(hWnd);
        ::SetFocus(hParent != nullptr ? hParent : hWnd);
    }
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    // Until the menu is up the popup belongs to this method, which deletes it on both failing
    // paths. Once tracking has started it is no longer touched here.
    if (!pPopup->CreatePopupMenu(hWnd)) {
        delete pPopup;
        return;
    }
    const bool bHorz = IsHorizontal();
    struct Entry { UINT nId; LPCSTR strVert; LPCSTR strHorz; };
    static const Entry entries[] = {
        {ID_SCROLL_HERE, "Scroll Here", "Scroll Here"},
        {0, nullptr, nullptr},
        {ID_SCROLL_TOP, "Top", "Left Edge"},
        {ID_SCROLL_BOTTOM, "Bottom", "Right Edge"},
        {0, nullptr, nullptr},
        {ID_SCROLL_PAGE_UP, "Page Up", "Page Left"},
        {ID_SCROLL_PAGE_DOWN, "Page Down", "Page Right"},
        {0, nullptr, nullptr},
        {ID_SCROLL_LINE_UP, "Scroll Up", "Scroll Left"},
        {ID_SCROLL_LINE_DOWN, "Scroll Down", "Scroll Right"},
    };
    // An id of 0 stands for a separator. The window passed with each entry is the bar, and the
    // choice comes back as WM_COMMAND, which WindowProc hands to OnScrollCommand.
    for (const Entry& e : entries) {
        if (e.nId == 0)
            pPopup->ItemInsert(0);
        else
            pPopup->ItemInsertSpecial(e.nId, -1, bHorz ? e.strHorz : e.strVert, nullptr, nullptr, 0, hWnd);
    }
    if (!pPopup->TrackPopupMenu(0x20000500, ptScreen.x, ptScreen.y)) {
        if (pPopup->GetSafeHwnd() != nullptr)
            pPopup->DestroyWindow();
        delete pPopup;
    }
}

void CExtScrollBar::OnScrollCommand(UINT nCmd)
{
    if (m_hWnd == nullptr || (m_nOptionsD & SBD_CONTEXT_MENU) == 0)
        return;
    HWND hWnd = m_hWnd;
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & SBS_SIZEBOX) != 0)
        return;
    SCROLLINFO si;
    if (!ReadScrollInfo(si))
        return;
    // Does nothing when the page covers the range, since no other position would show anything
    // new.
    const int nRange = si.nMax - si.nMin;
    if (nRange <= 0 || static_cast<int>(si.nPage) >= nRange)
        return;
    const bool bHorz = IsHorizontal();
    int nNew = si.nPos;
    switch (nCmd) {
    case ID_SCROLL_HERE: {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        const int nButton = bHorz ? m_nVertBarWidth : m_nHorzBarHeight;
        const int nLength = bHorz ? rc.right - rc.left : rc.bottom - rc.top;
        const int nTrack = nLength - 2 * nButton;
        if (nTrack < 2)
            return;
        const int nPoint = bHorz ? m_ptMenu.x : m_ptMenu.y;
        // Uses the point remembered from the right button press. If it lies 50 pixels into a track
        // of 200, a range of 0 to 100 gives 25; a point before or after the track is pulled back
        // by the limits below.
        nNew = si.nMin + ::MulDiv(si.nMax - si.nMin, nPoint - nButton, nTrack);
        break;
    }
    case ID_SCROLL_TOP: nNew = si.nMin; break;
    case ID_SCROLL_BOTTOM: nNew = si.nMax; break;
    case ID_SCROLL_PAGE_UP: nNew = si.nPos - static_cast<int>(si.nPage); break;
    case ID_SCROLL_PAGE_DOWN: nNew = si.nPos + static_cast<int>(si.nPage); break;
    case ID_SCROLL_LINE_UP: nNew = si.nPos - std::max(GetLineStep(), 1); break;
    case ID_SCROLL_LINE_DOWN: nNew = si.nPos + std::max(GetLineStep(), 1); break;
    default: return;
    }
    // Steps may run past the ends: position 5 less a page of 10 gives -5 and becomes 0 in a range
    // from 0. If nothing changes, nobody is notified or repainted.
    nNew = std::max(si.nMin, std::min(nNew, si.nMax));
    if (nNew == si.nPos)
        return;
    SetPosEx(nNew, false, true, true);
    if (!::IsWindow(hWnd))
        return;
    HWND hParent = ::GetParent(hWnd);
    // In a container the direct parent is only a carrier, so the control it serves is repainted
    // instead.
    if (CExtNCSB_ScrollContainer* pContainer =
            dynamic_cast<CExtNCSB_ScrollContainer*>(CWnd::FromHandlePermanent(hParent)))
        if (HWND hTarget = pContainer->GetTarget())
            hParent = hTarget;
    if (hParent != nullptr) {
        ::InvalidateRect(hParent, nullptr, TRUE);
        ::UpdateWindow(hParent);
    }
}

// ---- bar layout --------------------------------------------------------------------------

void CExtScrollBar::OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout)
{
    if (pLayout == nullptr || (m_nOptionsA & SBA_SIZE_PARENT) == 0 || !::IsWindowVisible(m_hWnd))
        return;
    // The bar cuts its slice from the free rectangle, and what remains passes to the next child.
    // In a free area of 300 by 200, a bottom bar 17 high takes 183 to 200 and leaves 0 to 183.
    const int nKind = GetBarKind();
    RECT& rcFree = pLayout->rect;
    RECT rcBar = rcFree;
    const bool bHorz = nKind <= 1;
    if (nKind == 0) {
        rcBar.bottom = rcBar.top + m_nHorzBarHeight;
        rcFree.top = rcBar.bottom;
    } else if (nKind == 1) {
        rcBar.top = rcBar.bottom - m_nHorzBarHeight;
        rcFree.bottom = rcBar.top;
    } else if (nKind == 2) {
        rcBar.right = rcBar.left + m_nVertBarWidth;
        rcFree.left = rcBar.right;
    } else {
        rcBar.left = rcBar.right - m_nVertBarWidth;
        rcFree.right = rcBar.left;
    }
    // The corner shortens the bar but not its slice. A bottom bar paired with a right-hand one 17
    // wide ends at 283, and the square beside it stays free.
    if (bHorz) {
        pLayout->sizeTotal.cy += m_nHorzBarHeight;
        if ((m_nOptionsA & SBA_CORNER_AT_START) != 0)
            rcBar.left += m_nVertBarWidth;
        if ((m_nOptionsA & SBA_CORNER_AT_END) != 0)
            rcBar.right -= m_nVertBarWidth;
    } else {
        pLayout->sizeTotal.cx += m_nVertBarWidth;
        if ((m_nOptionsA & SBA_CORNER_AT_START) != 0)
            rcBar.top += m_nHorzBarHeight;
        if ((m_nOptionsA & SBA_CORNER_AT_END) != 0)
            rcBar.bottom -= m_nHorzBarHeight;
    }
    // Windows attached to the ends.
    const int nMinLength = 2 * ::GetSystemMetrics(bHorz ? SM_CXHSCROLL : SM_CYVSCROLL);
    struct Attached { HWND hWnd; bool bHide; bool bLeading; };
    const Attached attached[2] = {{m_hWndTrailing, (m_nOptionsB & SBB_HIDE_TRAILING) != 0, false},
                                  {m_hWndLeading, (m_nOptionsB & SBB_HIDE_LEADING) != 0, true}};
    for (const Attached& a : attached) {
        if (a.hWnd == nullptr || !::IsWindow(a.hWnd))
            continue;
        if (a.bHide) {
            if (::IsWindowVisible(a.hWnd))
                ::ShowWindow(a.hWnd, SW_HIDE);
            continue;
        }
        if (nKind == 2)
            continue;
        RECT rcAttached;
        ::GetWindowRect(a.hWnd, &rcAttached);
        const int nOwn = bHorz ? rcAttached.right - rcAttached.left : rcAttached.bottom - rcAttached.top;
        const int nBarLength = bHorz ? rcBar.right - rcBar.left : rcBar.bottom - rcBar.top;
        RECT rcPlace = rcBar;
        // An attached window is placed if more than two arrow lengths of bar remain, otherwise it
        // is hidden. A window 60 long on a bar of 300 leaves 240 for the bar. The trailing window
        // is served first, so the leading one is measured against the shortened bar.
        if (nBarLength - nOwn > nMinLength) {
            if (bHorz) {
                if (a.bLeading) {
                    rcPlace.right = rcPlace.left + nOwn;
                    rcBar.left = rcPlace.right;
                } else {
                    rcPlace.left = rcPlace.right - nOwn;
                    rcBar.right = rcPlace.left;
                }
            } else {
                if (a.bLeading) {
                    rcPlace.bottom = rcPlace.top + nOwn;
                    rcBar.top = rcPlace.bottom;
                } else {
                    rcPlace.top = rcPlace.bottom - nOwn;
                    rcBar.bottom = rcPlace.top;
                }
            }
            const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW;
            // A null handle means that the parent only asks for the remaining area, so nothing is
            // placed. DeferWindowPos may return a different handle, which has to replace the old
            // one.
            if (pLayout->hDWP != nullptr)
                pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, a.hWnd, nullptr, rcPlace.left, rcPlace.top,
                                                 rcPlace.right - rcPlace.left,
                                                 rcPlace.bottom - rcPlace.top, nFlags);
        } else if (pLayout->hDWP != nullptr) {
            pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, a.hWnd, nullptr, 0, 0, 0, 0,
                                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
                                                 | SWP_HIDEWINDOW);
        }
    }
    if (pLayout->hDWP != nullptr)
        AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
}

// ---- hook spy ----------------------------------------------------------------------------

bool CExtScrollBar::OnSpyMouseMove(MSG* pMSG)
{
    if (pMSG == nullptr || (m_nOptionsB & SBB_HOOK_SPY) == 0 || !IsThemed() || m_hWnd == nullptr
        || !::IsWindowVisible(m_hWnd) || !::IsWindowEnabled(m_hWnd))
        return false;
    if (pMSG->message != WM_MOUSEMOVE && pMSG->message != WM_NCMOUSEMOVE)
        return false;
    POINT ptScreen = {static_cast<short>(LOWORD(pMSG->lParam)), static_cast<short>(HIWORD(pMSG->lParam))};
    // Client moves carry coordinates of the window they were meant for, so the screen position is
    // asked from the system. The non-client move already has screen coordinates.
    if (pMSG->message == WM_MOUSEMOVE || pMSG->hwnd == m_hWnd)
        ::GetCursorPos(&ptScreen);
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWnd, &pt);
    if (::WindowFromPoint(ptScreen) == m_hWnd)
        CaptureMouse();
    // While the flag is set, moves over other windows are handed on too. That is how OnHoverMove
    // learns that the cursor has left and ends the hover.
    if (pMSG->hwnd == m_hWnd || (m_nOptionsB & SBB_HOLDS_CAPTURE) != 0) {
        ::CallWindowProcA(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)), m_hWnd,
                          WM_MOUSEMOVE, pMSG->wParam, MAKELPARAM(pt.x, pt.y));
        return true;
    }
    return false;
}

bool CExtScrollBar::OnSpyMouseClick(MSG* pMSG)
{
    if (pMSG == nullptr || (m_nOptionsB & SBB_HOOK_SPY) == 0 || !IsThemed() || m_hWnd == nullptr)
        return false;
    UINT nMessage = pMSG->message;
    // The non-client button messages run in the same order as the client ones, so a fixed shift
    // converts them: WM_NCRBUTTONDOWN, 0xA4, is 3 above 0xA1 and becomes 0x204, WM_RBUTTONDOWN.
    if (nMessage >= WM_NCLBUTTONDOWN && nMessage <= WM_NCMBUTTONDBLCLK)
        nMessage = nMessage - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN;
    else if (!(nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK))
        return false;
    POINT ptScreen;
    ::GetCursorPos(&ptScreen);
    if (::WindowFromPoint(ptScreen) != m_hWnd)
        return false;
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWnd, &pt);
    m_nOptionsB |= SBB_HOLDS_CAPTURE;
    ::CallWindowProcA(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)), m_hWnd,
                      nMessage, pMSG->wParam, MAKELPARAM(pt.x, pt.y));
    return true;
}

bool CExtScrollBar::OnSpyMessageFirst(MSG* pMSG)
{
    if (pMSG != nullptr && pMSG->message == WM_TIMER && pMSG->hwnd == m_hWnd && m_hWnd != nullptr)
        return OnAnimationTimer(static_cast<UINT>(pMSG->wParam));
    return false;
}

// ---- window ------------------------------------------------------------------------------

void CExtScrollBar::PreSubclassWindow()
{
    CScrollBar::PreSubclassWindow();
    m_nState = 0;
    m_nActivePart = -1;
    m_nTrackPos = -1;
    // A mirrored window counts client x from the right, while the layout and drag arithmetic here
    // runs from the left. The zoom slider keeps its mirroring.
    if (!IsKindOf(RUNTIME_CLASS(CExtZoomScrollBar))
        && (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & ~WS_EX_LAYOUTRTL);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kScrollBarFrameChangedFlags);
    }
    UpdateMetrics();
    ResetAnimation();
    if ((m_nOptionsB & SBB_HOOK_SPY) != 0)
        RegisterSpy(0x4000010F);
}

void CExtScrollBar::PostNcDestroy()
{
    // The object may be attached to a new window later, so its state goes back to the start
    // values. The deletion must stay last, because no member may be used after it.
    m_nState = 0;
    m_nActivePart = -1;
    m_nTrackPos = -1;
    if ((m_nOptionsB & SBB_HOOK_SPY) != 0)
        UnregisterSpy();
    StopClientAnimation(this, false);
    CScrollBar::PostNcDestroy();
    if ((m_nOptionsA & SBA_AUTO_DELETE) != 0)
        delete this;
}

LRESULT CExtScrollBar::ThemedMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    bHandled = true;
    HWND hWnd = m_hWnd;
    switch (message) {
    // Leaving the proposed rectangle untouched makes the whole window client area, and HTCLIENT
    // below makes the mouse arrive as client messages for all parts of the bar.
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEACTIVATE:
        return m_nActivationAnswer;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // The old frames no longer fit the new size, so they are dropped before the bar is
        // redrawn.
        ResetAnimation();
        if (message == WM_SIZE)
            HideTip();
        if (::IsWindowVisible(hWnd))
            RedrawBar();
        return 0;
    case WM_MOUSEMOVE:
        OnHoverMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnTrackButtonDown(message, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        HideTip();
        // The client point is kept for "Scroll Here", as WM_CONTEXTMENU carries screen
        // coordinates. The menu opens on the press; the release is swallowed below, because the
        // default handling would turn it into a second WM_CONTEXTMENU.
        if ((m_nOptionsD & SBD_CONTEXT_MENU) != 0) {
            m_ptMenu = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            POINT pt = m_ptMenu;
            ::ClientToScreen(hWnd, &pt);
            ::SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        HideTip();
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenuImpl(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CANCELMODE:
        OnCancelModeImpl();
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture. Another window taking it cancels hover
        // and press; 0 is a plain release and clears just the flag.
        if (reinterpret_cast<HWND>(lParam) == hWnd) {
            m_nOptionsB |= SBB_HOLDS_CAPTURE;
        } else {
            m_nOptionsB &= static_cast<BYTE>(~SBB_HOLDS_CAPTURE);
            if (lParam != 0)
                ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        }
        return 0;
    case WM_ENABLE: {
        // The control has to take the new state first, since the redraw asks the window whether it
        // is enabled.
        const LRESULT r = Default();
        if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd)) {
            if (wParam == 0)
                HideTip();
            RedrawBar();
        }
        return r;
    }
    default:
        bHandled = false;
        return 0;
    }
}

LRESULT CExtScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    const bool bThemed = IsThemed();
    switch (message) {
    case WM_PAINT:
        if ((m_nOptionsA & (SBA_THEMED | SBA_DOUBLE_BUFFER)) != 0) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(hWnd, &ps);
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            {
                // The inner block destroys the memory DC before EndPaint invalidates the DC
                // beneath it. Without the theme the system control draws into the buffer through
                // the DC in wParam; with it, a running animation's frame goes before the plain
                // look.
                CExtMemoryDC dc(CDC::FromHandle(hDC), &rc);
                if (!bThemed)
                    CScrollBar::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
                else if (!PaintAnimationFrame(dc))
                    Paint(dc);
            }
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        if ((m_nOptionsA & (SBA_THEMED | SBA_DOUBLE_BUFFER)) != 0)
            return 1;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0) {
            if (bThemed)
                Paint(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            else
                CScrollBar::DefWindowProc(WM_PAINT, wParam, 0);
        }
        return 1;
    case WM_TIMER:
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SHOWWINDOW: {
        const LRESULT r = CScrollBar::WindowProc(message, wParam, lParam);
        if (wParam == 0)
            HideTip();
        return r;
    }
    case WM_SETTINGCHANGE: {
        const LRESULT r = CScrollBar::WindowProc(message, wParam, lParam);
        UpdateMetrics();
        return r;
    }
    case WM_SIZEPARENT:
        OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
        return 0;
    case WM_COMMAND:
        // Menu commands have lParam 0, which keeps notifications from child controls out. The test
        // needs the ids from ID_SCROLL_HERE to ID_SCROLL_LINE_DOWN to be one unbroken run.
        if (lParam == 0 && LOWORD(wParam) >= ID_SCROLL_HERE && LOWORD(wParam) <= ID_SCROLL_LINE_DOWN) {
            OnScrollCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case SBM_GETSCROLLINFO:
        if (bThemed && (m_nState & SBS_TRACKING) != 0) {
            const LRESULT r = CScrollBar::WindowProc(message, wParam, lParam);
            SCROLLINFO* pSI = reinterpret_cast<SCROLLINFO*>(lParam);
            // The size check makes sure that the caller's structure really has room for nTrackPos,
            // the last field.
            if (pSI != nullptr && pSI->cbSize == sizeof(SCROLLINFO) && (pSI->fMask & SIF_TRACKPOS) != 0)
                pSI->nTrackPos = m_nTrackPos;
            return r;
        }
        break;
    default:
        break;
    }
    if (bThemed) {
        // With redraw off, the system control takes the new values without drawing its own look
        // over the themed one. The visibility test is needed because switching redraw on again
        // also marks a window as visible, so a hidden bar would appear.
        if (IsLookChangingMessage(message) && ::IsWindowVisible(hWnd)) {
            CScrollBar::DefWindowProc(WM_SETREDRAW, FALSE, 0);
            const LRESULT r = CScrollBar::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd) && m_hWnd == hWnd) {
                CScrollBar::DefWindowProc(WM_SETREDRAW, TRUE, 0);
                RedrawBar();
            }
            return r;
        }
        // Runs after the cases above, so those that return never get here. What ThemedMessage does
        // not claim goes on to the system control.
        bool bHandled = false;
        const LRESULT r = ThemedMessage(message, wParam, lParam, bHandled);
        if (bHandled)
            return r;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

// ---- zoom slider -------------------------------------------------------------------------

CExtZoomScrollBar::CExtZoomScrollBar() = default;

CExtZoomScrollBar::~CExtZoomScrollBar() = default;
