/*
 * Scrolls a window's content through native scroll bars, separate scroll bar controls, or
 * translucent inner bars painted over the content. Derived classes supply the sizes and
 * PaintContent, and RecalcScrollLayout turns the sizes into needed bars, ranges and pages. Scroll
 * messages go through DoScrollCode and wheel turns through DoMouseWheel; both end in ScrollBy,
 * which clamps the position, moves the content and stores the result in the bar. The bars
 * themselves hold the position, so painting reads it back from them as a viewport offset. The
 * inner bars keep no geometry: painting, hit testing and tracking compute their layout afresh from
 * that same scroll state.
 */
#include "CExtScrollWnd.h"

#include "CExtPopupMenuWnd.h"
#include "CExtScrollBar.h"
#include "CExtScrollItemWnd.h"
#include "CExtToolControlBar.h"
#include "ExtBitmap.h"
#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"

#include <framework/thread.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtScrollWnd, CWnd)

namespace {

// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, while the other flags keep size,
// position, z-order and activation as they are.
const UINT kScrollWndFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
                                | SWP_NOOWNERZORDER | SWP_FRAMECHANGED;

// The inner bars' skin: grey at alpha 200 with rounded corners.
CExtBitmap& InnerBarSkin()
{
    static CExtBitmap s_bmp;
    // Built on first use and shared between windows. If creation fails the bitmap stays empty, so
    // PaintInnerBars draws nothing and the next call tries again.
    if (s_bmp.IsEmpty()) {
        if (s_bmp.CreateFilled(RGB(128, 128, 128), SIZE{32, 32}, 200)) {
            const int corners[4][2] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}};
            for (const auto& c : corners) {
                s_bmp.SetPixelColor(c[0], c[1], RGB(128, 128, 128), 0);
                // The steps point inward from the corner: for (31, 0) dx is -1 and dy is 1, so
                // (30, 0) and (31, 1) get alpha 50 next to the fully transparent corner pixel.
                const int dx = c[0] == 0 ? 1 : -1, dy = c[1] == 0 ? 1 : -1;
                s_bmp.SetPixelColor(c[0] + dx, c[1], RGB(128, 128, 128), 50);
                s_bmp.SetPixelColor(c[0], c[1] + dy, RGB(128, 128, 128), 50);
            }
        }
    }
    return s_bmp;
}

} // namespace

// The sizes are computed once, on the first call, and shared by every later caller. They are
// scaled through the paint manager that is current at that moment, or taken as plain pixels when
// there is none.
const CExtScrollWnd::InnerBarMetrics& CExtScrollWnd::GetInnerBarMetrics()
{
    static InnerBarMetrics s_metrics = [] {
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        auto sx = [pPM](int n) { return pPM != nullptr ? pPM->ScaleForDpi(n, 0) : n; };
        auto sy = [pPM](int n) { return pPM != nullptr ? pPM->ScaleForDpi(n, 1) : n; };
        InnerBarMetrics m;
        m.cxBar = sx(12);
        m.cyBar = sy(12);
        m.cxInset = sx(4);
        m.cyInset = sy(4);
        m.cxMinThumb = sx(6);
        m.cyMinThumb = sy(6);
        m.cxArrow = sx(20);
        m.cyArrow = sy(20);
        m.cxGap = sx(2);
        m.cyGap = sy(2);
        m.cxCorner = sx(2);
        m.cyCorner = sy(2);
        return m;
    }();
    return s_metrics;
}

// Registration with the paint manager spans the life of the object, not of its window, and the
// destructor takes it back. Code called through it must therefore expect an object without a
// window.
CExtScrollWnd::CExtScrollWnd()
    : m_nPaintFlags(0x1A)
    , m_nScrollFlags(0x05)
    , m_nHoverTimerId(399)
    , m_nHoverHideDelay(2000)
    , m_hFont(nullptr)
    , m_nLayoutDepth(0)
{
    RegisterWithPaintManager(true);
}

CExtScrollWnd::~CExtScrollWnd()
{
    UninstallFromPaintManager();
}

void CExtScrollWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    // The object stays registered before its window is created and after it is destroyed, so the
    // handle is checked before it is used.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The frame and colours are refreshed when the reported manager is the one this window uses;
    // the bars are laid out again in either case.
    if (pChanged == BridgePaintManager()) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kScrollWndFrameChangedFlags);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    RECT rc;
    RepositionBars(rc, true);
}

// ---- sizes -------------------------------------------------------------------------------

SIZE CExtScrollWnd::GetTotalSize() const { return SIZE{0, 0}; }
// With the zero sizes of this base class CalcBarsNeeded finds no bar needed, and line and page
// codes move nothing. DoScrollCode passes -1 for a step towards the start and 1 for one towards
// the end, so an override may give different steps for the two directions.
SIZE CExtScrollWnd::GetPageSize(int) const { return SIZE{0, 0}; }
SIZE CExtScrollWnd::GetLineSize(int) const { return SIZE{0, 0}; }

// Null means that the axis has no bar control with a live window. Callers then address the
// window's own bar with SB_HORZ or SB_VERT, and otherwise address the control with SB_CTL.
HWND CExtScrollWnd::BarCtrlHwnd(int nBar) const
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != nullptr && pBar->GetSafeHwnd() != nullptr ? pBar->GetSafeHwnd() : nullptr;
}

// Works in two passes: an optional one that really moves the bar controls, then a query that fills
// rcLeft with what they leave free. The result is both stored in rcLeft and returned, and is empty
// without a window.
RECT CExtScrollWnd::RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea)
{
    ::SetRectEmpty(&rcLeft);
    if (m_hWnd == nullptr)
        return rcLeft;
    // The two controls are made known to each other before the layout pass, and only when both
    // have windows.
    if (bDoLayout) {
        CExtScrollBar* pH = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(SB_HORZ));
        CExtScrollBar* pV = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(SB_VERT));
        if (pH != nullptr && pV != nullptr && pH->GetSafeHwnd() != nullptr && pV->GetSafeHwnd() != nullptr) {
            pH->PairWith(pV);
            pV->PairWith(pH);
        }
    }
    // The qualified CWnd calls below reach the base layout directly; an unqualified call could
    // come back into this method.
    CExtScrollWnd* pThis = const_cast<CExtScrollWnd*>(this);
    if (bDoLayout)
        pThis->CWnd::RepositionBars(0, 0xFFFF, 0xE900, reposDefault, nullptr, pArea, TRUE);
    // The rectangle left for the content (the layout itself does not report it).
    pThis->CWnd::RepositionBars(0, 0xFFFF, 0xE900, reposQuery, &rcLeft, pArea, TRUE);
    return rcLeft;
}

// Gives the client area minus the part the bar controls occupy, without moving anything. The
// const_cast holds because bDoLayout is false, so just the query pass runs.
void CExtScrollWnd::QueryClientRect(RECT& rcClient) const
{
    const_cast<CExtScrollWnd*>(this)->RepositionBars(rcClient, false, nullptr);
}

bool CExtScrollWnd::IsScrollBarAutoHide(bool) const { return true; }

// For a bar control the answer is its enabled state. For a native bar it is the window style bit,
// which is set while the bar is shown, so a native bar that is visible but greyed still counts as
// enabled.
bool CExtScrollWnd::IsScrollBarEnabled(bool bHorz) const
{
    if (m_hWnd == nullptr)
        return false;
    if (HWND hBar = BarCtrlHwnd(bHorz ? SB_HORZ : SB_VERT))
        return ::IsWindowEnabled(hBar) != FALSE;
    return (GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// Switches one axis, or both when nBar is 3, to a needed or unneeded state. An auto-hide bar is
// shown and hidden with that state, another one stays in view and is just enabled or disabled. A
// disabled window counts as needing no bars, whatever bEnable says.
void CExtScrollWnd::UpdateScrollBars(int nBar, bool bEnable)
{
    if (m_hWnd == nullptr)
        return;
    const bool bFlag = bEnable && ::IsWindowEnabled(m_hWnd);
    const bool bZero = (m_nScrollFlags & ESWS_HIDE_BARS) != 0;
    // The zero-thickness option is brought in line on both bars, even when nBar names one axis.
    // Metrics are recomputed only where the option really changes.
    for (int n = SB_HORZ; n <= SB_VERT; ++n) {
        if (CExtScrollBar* p = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(n))) {
            const bool bHas = (p->m_nOptionsD & CExtScrollBar::SBD_ZERO_THICKNESS) != 0;
            if (bHas != bZero) {
                p->m_nOptionsD = static_cast<BYTE>(bZero ? (p->m_nOptionsD | CExtScrollBar::SBD_ZERO_THICKNESS)
                                                         : (p->m_nOptionsD & ~CExtScrollBar::SBD_ZERO_THICKNESS));
                p->UpdateMetrics();
            }
        }
    }
    for (int n = SB_HORZ; n <= SB_VERT; ++n) {
        if (nBar != n && nBar != 3)
            continue;
        const bool bHorz = n == SB_HORZ;
        // The axis goes back to 0 before its bar is switched off. The order matters: once a native
        // bar has lost its style bit, GetScrollPos reports 0 and the old position could no longer
        // be read to move the content back.
        if (!bFlag && GetScrollPos(n) != 0) {
            const POINT pt = GetScrollPosPt();
            ScrollToPosition(bHorz ? 0 : pt.x, bHorz ? pt.y : 0);
        }
        if (HWND hBar = BarCtrlHwnd(n)) {
            // A bar control replaces the native bar of the same axis, so the native one is hidden
            // to keep two bars from showing.
            if ((GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0)
                ::ShowScrollBar(m_hWnd, n, FALSE);
            // Enabling and showing happen on a change of state, which spares the control needless
            // repaints when a layout pass repeats the same answer.
            const bool bEnabledNow = ::IsWindowEnabled(hBar) != FALSE;
            if (bEnabledNow != bFlag) {
                ::EnableWindow(hBar, bFlag);
                if (IsScrollBarAutoHide(bHorz))
                    ::ShowWindow(hBar, bFlag && !bZero ? SW_SHOWNOACTIVATE : SW_HIDE);
            }
            // A bar that does not auto-hide has to come into view when it is needed, even if its
            // enabled state did not change above.
            if (!IsScrollBarAutoHide(bHorz) && bFlag && !::IsWindowVisible(hBar))
                ::ShowWindow(hBar, bZero ? SW_HIDE : SW_SHOWNOACTIVATE);
        } else if (IsScrollBarAutoHide(bHorz)) {
            ::ShowScrollBar(m_hWnd, n, bFlag);
        } else {
            ::EnableScrollBar(m_hWnd, n, bFlag ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        }
    }
    CExtScrollBar* pH = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(SB_HORZ));
    CExtScrollBar* pV = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(SB_VERT));
    if (pH != nullptr && pV != nullptr) {
        pH->PairWith(pV);
        pV->PairWith(pH);
    }
}

// Fills in cbSize itself, so callers set just the mask and values. The result tells whether there
// was a window and a structure to work with, not what the system call returned; RecalcScrollLayout
// falls back to a plain range when it is false.
bool CExtScrollWnd::SetScrollInfo(int nBar, SCROLLINFO* pSI, bool bRedraw)
{
    if (m_hWnd == nullptr || pSI == nullptr)
        return false;
    pSI->cbSize = sizeof(SCROLLINFO);
    if (HWND hBar = BarCtrlHwnd(nBar)) {
        ::SetScrollInfo(hBar, SB_CTL, pSI, bRedraw ? TRUE : FALSE);
        return true;
    }
    ::SetScrollInfo(m_hWnd, nBar, pSI, bRedraw ? TRUE : FALSE);
    return true;
}

void CExtScrollWnd::SetScrollRange(int nBar, int nMin, int nMax, bool bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    if (HWND hBar = BarCtrlHwnd(nBar))
        ::SetScrollRange(hBar, SB_CTL, nMin, nMax, bRedraw ? TRUE : FALSE);
    else
        ::SetScrollRange(m_hWnd, nBar, nMin, nMax, bRedraw ? TRUE : FALSE);
}

bool CExtScrollWnd::IsLiveThumbTracking(bool) const { return true; }

// The largest position the thumb can reach, not the range maximum. With minimum 0, maximum 99 and
// page 10 it is 99 - 9 - 0 = 90. The result is never negative, so content shorter than a page
// gives 0. Without ESWS_SCROLLINFO, or if the query fails, the plain range maximum is returned.
int CExtScrollWnd::GetScrollLimit(int nBar) const
{
    if (m_hWnd == nullptr)
        return 0;
    HWND hBar = BarCtrlHwnd(nBar);
    if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        if (::GetScrollInfo(hBar != nullptr ? hBar : m_hWnd, hBar != nullptr ? SB_CTL : nBar, &si)) {
            // In 64 bits: an unbounded axis has a maximum of 0x7FFFFFFF.
            // The largest position is max - (page - 1): a page of 0 leaves max itself.
            const long long nPage = si.nPage > 0 ? static_cast<long long>(si.nPage) - 1 : 0;
            const long long nLimit = static_cast<long long>(si.nMax) - nPage - si.nMin;
            return static_cast<int>(std::max(0LL, std::min<long long>(nLimit, 0x7FFFFFFF)));
        }
    }
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hBar != nullptr ? hBar : m_hWnd, hBar != nullptr ? SB_CTL : nBar, &nMin, &nMax);
    return nMax;
}

// Any of the output pointers may be null. The outputs are zeroed first, so a missing window leaves
// zeros, and the fallback without ESWS_SCROLLINFO leaves the page at 0 and reports the position as
// the track position too.
void CExtScrollWnd::GetScrollParams(int nBar, int* pMin, int* pMax, int* pPage, int* pPos,
                                    int* pTrackPos) const
{
    int* outs[5] = {pMin, pMax, pPage, pPos, pTrackPos};
    for (int* p : outs)
        if (p != nullptr)
            *p = 0;
    if (m_hWnd == nullptr)
        return;
    HWND hBar = BarCtrlHwnd(nBar);
    HWND hTarget = hBar != nullptr ? hBar : m_hWnd;
    const int nWhich = hBar != nullptr ? SB_CTL : nBar;
    if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        if (::GetScrollInfo(hTarget, nWhich, &si)) {
            if (pMin) *pMin = si.nMin;
            if (pMax) *pMax = si.nMax;
            if (pPage) *pPage = static_cast<int>(si.nPage);
            if (pPos) *pPos = si.nPos;
            if (pTrackPos) *pTrackPos = si.nTrackPos;
            return;
        }
    }
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hTarget, nWhich, &nMin, &nMax);
    const int nPos = ::GetScrollPos(hTarget, nWhich);
    if (pMin) *pMin = nMin;
    if (pMax) *pMax = nMax;
    if (pPos) *pPos = nPos;
    if (pTrackPos) *pTrackPos = nPos;
}

int CExtScrollWnd::GetScrollPos(int nBar, bool bTrack) const
{
    if (m_hWnd == nullptr)
        return 0;
    HWND hBar = BarCtrlHwnd(nBar);
    // A native bar that is not shown counts as position 0, whatever value the system may still
    // hold for it.
    if (hBar == nullptr && (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) == 0)
        return 0;
    HWND hTarget = hBar != nullptr ? hBar : m_hWnd;
    const int nWhich = hBar != nullptr ? SB_CTL : nBar;
    if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        // While the user drags a thumb, the track position runs ahead of the stored position;
        // bTrack selects which of the two is read.
        si.fMask = bTrack ? SIF_TRACKPOS : SIF_POS;
        if (::GetScrollInfo(hTarget, nWhich, &si))
            return bTrack ? si.nTrackPos : si.nPos;
    }
    return ::GetScrollPos(hTarget, nWhich);
}

// Stores the position in the bar and does not move the content; callers pair it with
// ScrollContentBy. A position change also brings the inner bars into view, if they are in use.
void CExtScrollWnd::SetScrollPos(int nBar, int nPos, bool bRedraw)
{
    ShowInnerBars(true);
    if (m_hWnd == nullptr)
        return;
    HWND hBar = BarCtrlHwnd(nBar);
    HWND hTarget = hBar != nullptr ? hBar : m_hWnd;
    const int nWhich = hBar != nullptr ? SB_CTL : nBar;
    bool bDone = false;
    if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        // With SIF_POS alone, the range and page already set on the bar stay as they are.
        si.fMask = SIF_POS;
        si.nPos = nPos;
        ::SetScrollInfo(hTarget, nWhich, &si, bRedraw ? TRUE : FALSE);
        bDone = true;
    }
    if (!bDone)
        ::SetScrollPos(hTarget, nWhich, nPos, bRedraw ? TRUE : FALSE);
    // The bar control is repainted at once, so that its thumb keeps up even when other messages
    // delay painting.
    if (hBar != nullptr && bRedraw)
        ::UpdateWindow(hBar);
}

POINT CExtScrollWnd::GetScrollPosPt() const
{
    return POINT{GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)};
}

// OnPaintImpl shifts the viewport by the negative of this value, so it has to be in pixels. Here
// the positions are pixels already; a class that counts positions in other units has to convert
// them in an override.
POINT CExtScrollWnd::GetPaintScrollOffset() const
{
    return GetScrollPosPt();
}

// Moves to an absolute position without clamping it, so callers pass values that are already in
// range. The new position is stored before the content moves, because ScrollContentBy may repaint
// at once and painting reads the stored position. Going from 10 to 30 shifts the content by 10 -
// 30 = -20.
void CExtScrollWnd::ScrollToPosition(int x, int y)
{
    const POINT ptOld = GetScrollPosPt();
    SetScrollPos(SB_HORZ, x, true);
    SetScrollPos(SB_VERT, y, true);
    ScrollContentBy(ptOld.x - x, ptOld.y - y, nullptr, nullptr);
}

// Decides which bars are needed, how far each axis overflows, and where the position ends up. With
// bSizesInclusive the client size still contains the bars' space, so a needed bar on one axis adds
// its thickness to the overflow of the other.
bool CExtScrollWnd::CalcBarsNeeded(int cxClient, int cyClient, SIZE& sizeNeeded, SIZE& sizeRange,
                                   POINT& ptMove, bool bSizesInclusive)
{
    const SIZE sizeBars = GetScrollBarSizes();
    const SIZE sizeTotal = GetTotalSize();
    sizeRange = SIZE{sizeTotal.cx - cxClient, sizeTotal.cy - cyClient};
    ptMove = GetScrollPosPt();
    bool bHorz = sizeRange.cx > 0;
    if (!bHorz)
        ptMove.x = 0;
    else if (bSizesInclusive)
        sizeRange.cy += sizeBars.cy;
    const bool bVert = sizeRange.cy > 0;
    if (!bVert)
        ptMove.y = 0;
    else if (bSizesInclusive)
        sizeRange.cx += sizeBars.cx;
    bool bPushedOut = false;
    // The vertical bar can itself make a horizontal one necessary. Total 90 by 150 in a client of
    // 100 by 100 with bars 17 thick gives overflows of -10 and 50; the vertical bar turns -10 into
    // 7, so a horizontal bar is needed as well and the vertical overflow grows to 67.
    if (bVert && !bHorz && sizeRange.cx > 0) {
        sizeRange.cy += sizeBars.cy;
        bHorz = true;
        bPushedOut = true;
    }
    // An old position beyond the new overflow is pulled back, so content that shrank or a window
    // that grew leaves no empty strip at the end.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
    (void)bPushedOut;
    sizeNeeded = SIZE{bHorz ? 1 : 0, bVert ? 1 : 0};
    return bVert;
}

// Gives the thickness of the native bars only. An axis with a bar control reports 0, since
// QueryClientRect has already taken that control's space out of the client area.
SIZE CExtScrollWnd::GetScrollBarSizes() const
{
    if ((m_nScrollFlags & ESWS_HIDE_BARS) != 0 || m_hWnd == nullptr)
        return SIZE{0, 0};
    SIZE size = {0, 0};
    const bool bBorder = (GetStyle() & WS_BORDER) != 0;
    if (BarCtrlHwnd(SB_VERT) == nullptr) {
        size.cx = ::GetSystemMetrics(SM_CXVSCROLL);
        if (bBorder)
            --size.cx;
    }
    if (BarCtrlHwnd(SB_HORZ) == nullptr) {
        size.cy = ::GetSystemMetrics(SM_CYHSCROLL);
        if (bBorder)
            --size.cy;
    }
    return size;
}

// Gives the client size as it would be with no native bars showing, by adding back the thickness
// of those now in place. The layout thus starts from the same size whether or not bars are
// showing. This version succeeds every time; an override may return false to make MeasureForLayout
// switch the bars off.
bool CExtScrollWnd::GetClientSizeWithBars(SIZE& sizeClient, SIZE& sizeBars)
{
    RECT rc;
    QueryClientRect(rc);
    sizeClient = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    sizeBars = GetScrollBarSizes();
    if (sizeBars.cx != 0 && IsScrollBarEnabled(false))
        sizeClient.cx += sizeBars.cx;
    if (sizeBars.cy != 0 && IsScrollBarEnabled(true))
        sizeClient.cy += sizeBars.cy;
    return true;
}

int CExtScrollWnd::GetMouseWheelScrollLines(UINT, short, POINT)
{
    return static_cast<int>(g_PaintManagerHolder.GetWheelScrollLines());
}

// Returns true when the wheel really moved the content, so callers can pass the message on
// otherwise. The vertical axis takes plain turns and the horizontal one takes turns with Shift
// held; if the matching bar is not enabled, nothing moves.
bool CExtScrollWnd::DoMouseWheel(UINT nFlags, short nDelta, POINT pt)
{
    if (m_hWnd == nullptr)
        return false;
    // While a popup menu is open, the wheel works here only if this window lies inside the topmost
    // menu. With no popup menu open, Ctrl or a toolbar tracking its menu leaves the wheel to
    // others.
    if (extctl::IsPopupMenuOpen()) {
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        HWND hMenu = pTop != nullptr ? pTop->GetSafeHwnd() : nullptr;
        if (hMenu == nullptr || !::IsChild(hMenu, m_hWnd))
            return false;
    } else if ((nFlags & MK_CONTROL) != 0 || CExtToolControlBar::g_bMenuTracking) {
        return false;
    }
    const bool bHorzOn = IsScrollBarEnabled(true), bVertOn = IsScrollBarEnabled(false);
    if (!bHorzOn && !bVertOn)
        return false;
    const int nLines = GetMouseWheelScrollLines(nFlags, nDelta, pt);
    bool bHorz;
    if (bVertOn && (nFlags & MK_SHIFT) == 0)
        bHorz = false;
    else if (bHorzOn && (nFlags & MK_SHIFT) != 0)
        bHorz = true;
    else
        return false;
    // Turning the wheel forward gives a positive delta but moves towards the start, hence the
    // minus: a delta of 120 at 3 lines a notch gives -3 lines.
    int nAmount = ::MulDiv(-nDelta, nLines, 120);
    if (nAmount == -1 || nLines == -1) {
        const SIZE sizePage = GetPageSize(-1);
        nAmount = bHorz ? sizePage.cx : sizePage.cy;
        if (nDelta > 0)
            nAmount = -nAmount;
    } else {
        // Here the amount still counts lines; multiplying by the line size turns it into scroll
        // units.
        const SIZE sizeLine = GetLineSize(1);
        nAmount *= bHorz ? sizeLine.cx : sizeLine.cy;
        const SIZE sizePage = GetPageSize(1);
        const int nPage = bHorz ? sizePage.cx : sizePage.cy;
        if (nAmount >= nPage && nPage > 0)
            nAmount = nPage;
    }
    const bool bMoved = bHorz ? ScrollBy(nAmount, 0, true) : ScrollBy(0, nAmount, true);
    if (bMoved) {
        // ScrollBy moves the content before it stores the new position, so the content is
        // invalidated once more to be painted from the stored one.
        InvalidateContent((m_nPaintFlags & ESWP_ERASE_ON_SCROLL) != 0);
        if ((m_nPaintFlags & ESWP_UPDATE_ON_SCROLL) != 0)
            UpdateNow();
    }
    return bMoved;
}

// nCode carries two scroll codes, the horizontal one in the low byte and the vertical one in the
// next. A byte above 7 leaves its axis alone, so 0xFF01 is one line right and 0x03FF one page
// down. With bDoScroll false the result just tells whether the content would move.
bool CExtScrollWnd::DoScrollCode(UINT nCode, int nPos, bool bDoScroll)
{
    const POINT ptOld = GetScrollPosPt();
    POINT ptNew = ptOld;
    for (int n = SB_HORZ; n <= SB_VERT; ++n) {
        const bool bHorz = n == SB_HORZ;
        const UINT nAxisCode = bHorz ? (nCode & 0xFF) : ((nCode >> 8) & 0xFF);
        if (nAxisCode > 7 || nAxisCode == SB_ENDSCROLL)
            continue;
        int nValue = bHorz ? ptOld.x : ptOld.y;
        auto pick = [bHorz](SIZE s) { return static_cast<int>(bHorz ? s.cx : s.cy); };
        switch (nAxisCode) {
        case SB_LINEUP: nValue -= pick(GetLineSize(-1)); break;
        case SB_LINEDOWN: nValue += pick(GetLineSize(1)); break;
        case SB_PAGEUP: nValue -= pick(GetPageSize(-1)); break;
        case SB_PAGEDOWN: nValue += pick(GetPageSize(1)); break;
        case SB_THUMBTRACK:
            // Without live tracking a drag leaves the value as it was; the content then moves when
            // SB_THUMBPOSITION arrives at the end of the drag.
            if (!IsLiveThumbTracking(bHorz))
                break;
            [[fallthrough]];
        case SB_THUMBPOSITION:
            // A scroll message has room for 16 bits of position, so the full track position is
            // fetched from the bar when scroll info is in use.
            if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0)
                nPos = GetScrollPos(n, true);
            nValue = nPos;
            break;
        case SB_TOP: nValue = 0; break;
        // This asks for more than any limit; ScrollBy cuts it down to the last real position.
        case SB_BOTTOM: nValue = 0x7FFFFFFF; break;
        default: break;
        }
        (bHorz ? ptNew.x : ptNew.y) = nValue;
    }
    // Differences computed in 64 bits: SB_BOTTOM asks for the largest position.
    auto delta = [](int nNew, int nOld) {
        const long long d = static_cast<long long>(nNew) - nOld;
        return static_cast<int>(std::max<long long>(std::min<long long>(d, 0x7FFFFFFF), -0x7FFFFFFF));
    };
    const bool bMoved = ScrollBy(delta(ptNew.x, ptOld.x), delta(ptNew.y, ptOld.y), bDoScroll);
    if (bMoved && bDoScroll && (m_nPaintFlags & ESWP_UPDATE_ON_SCROLL) != 0)
        UpdateNow();
    return bMoved;
}

// Moves by a distance and returns whether the position changes; with bDoScroll false it stops
// after that test. An axis whose bar is not enabled gets no distance. The clamp runs even for a
// distance of 0, so a stored position past the limit is brought back.
bool CExtScrollWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    if (m_hWnd == nullptr)
        return false;
    if (!IsScrollBarEnabled(true))
        dx = 0;
    if (!IsScrollBarEnabled(false))
        dy = 0;
    const POINT ptOld = GetScrollPosPt();
    auto clampTo = [](int nOld, int d, int nLimit) {
        // The sum is formed in 64 bits because SB_BOTTOM can bring in a distance near the largest
        // int. Position 95 plus 10 with a limit of 100 gives 100.
        const long long v = static_cast<long long>(nOld) + d;
        return static_cast<int>(std::max<long long>(0, std::min<long long>(v, nLimit)));
    };
    const int x = clampTo(ptOld.x, dx, GetScrollLimit(SB_HORZ));
    const int y = clampTo(ptOld.y, dy, GetScrollLimit(SB_VERT));
    if (x == ptOld.x && y == ptOld.y)
        return false;
    if (!bDoScroll)
        return true;
    ScrollContentBy(ptOld.x - x, ptOld.y - y, nullptr, nullptr);
    if (x != ptOld.x)
        SetScrollPos(SB_HORZ, x, true);
    if (y != ptOld.y)
        SetScrollPos(SB_VERT, y, true);
    return true;
}

// Runs the whole layout: measure the client, decide on the bars, take their space off, move to the
// corrected position, set ranges and pages, and finally place the bar controls. Changing bars can
// resize the client and lead back here, so a call at a depth above 1 returns at once.
void CExtScrollWnd::RecalcScrollLayout()
{
    if (m_hWnd == nullptr || m_nLayoutDepth > 1)
        return;
    extctl::LayoutDepthGuard guard(m_nLayoutDepth);
    SIZE sizeClient, sizeBars;
    bool bFromParent = false;
    if (!MeasureForLayout(sizeClient, sizeBars, bFromParent))
        return;
    SIZE sizeNeeded, sizeRange;
    POINT ptMove;
    CalcBarsNeeded(sizeClient.cx, sizeClient.cy, sizeNeeded, sizeRange, ptMove, !bFromParent);
    // The bars take space crosswise: a horizontal bar costs height, a vertical one costs width.
    // The reduced size becomes the page below.
    if (sizeNeeded.cx != 0)
        sizeClient.cy -= sizeBars.cy;
    if (sizeNeeded.cy != 0)
        sizeClient.cx -= sizeBars.cx;
    // The position is corrected while the bars are still in their old state; an axis that no
    // longer needs its bar has got position 0 from CalcBarsNeeded.
    ScrollToPosition(ptMove.x, ptMove.y);
    const SIZE sizeTotal = GetTotalSize();
    // A needed bar spans the total size with the client as its page (the bare range where
    // the bar takes no page).
    auto setBar = [&](int nBar, bool bNeeded, LONG nTotal, LONG nClient, LONG nRange) {
        UpdateScrollBars(nBar, bNeeded);
        if (!bNeeded)
            return;
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // With a total of 500 and a client of 200 the maximum is 499 and the page 200, so
        // GetScrollLimit yields 499 - 199 = 300, which is the part that does not fit.
        si.nMax = nTotal - 1;
        si.nPage = static_cast<UINT>(std::max(0L, nClient));
        if (!SetScrollInfo(nBar, &si, true))
            SetScrollRange(nBar, 0, nRange, true);
    };
    setBar(SB_HORZ, sizeNeeded.cx != 0, sizeTotal.cx, sizeClient.cx, sizeRange.cx);
    setBar(SB_VERT, sizeNeeded.cy != 0, sizeTotal.cy, sizeClient.cy, sizeRange.cy);
    RECT rcLeft;
    RepositionBars(rcLeft, true);
}

// Lets the parent dictate the size through WM_RECALCPARENT: a nonzero answer means it has filled
// in the rectangle. The call is synchronous, so a rectangle on the stack will do. bFromParent then
// tells CalcBarsNeeded that the size does not include the bars. On false the caller has to abandon
// the layout.
bool CExtScrollWnd::MeasureForLayout(SIZE& sizeClient, SIZE& sizeBars, bool& bFromParent)
{
    RECT rcParent = {0, 0, 0, 0};
    HWND hParent = ::GetParent(m_hWnd);
    bFromParent = hParent != nullptr
                  && ::SendMessageA(hParent, WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&rcParent)) != 0;
    if (bFromParent) {
        sizeBars = GetScrollBarSizes();
        sizeClient = SIZE{rcParent.right - rcParent.left, rcParent.bottom - rcParent.top};
        return true;
    }
    if (GetClientSizeWithBars(sizeClient, sizeBars))
        return true;
    // No room for bars.
    RECT rc;
    QueryClientRect(rc);
    if (rc.right - rc.left >= 1 && rc.bottom - rc.top >= 1) {
        UpdateScrollBars(3, false);
        RECT rcLeft;
        RepositionBars(rcLeft, true);
    }
    return false;
}

// Shifts the picture by dx and dy, which are old position minus new. The paint flags choose
// between moving the pixels already on screen, invalidating the content, and repainting at once,
// and these can be combined. The stored position is not touched.
void CExtScrollWnd::ScrollContentBy(int dx, int dy, const RECT* pScrollRect, const RECT* pClipRect)
{
    if (m_hWnd == nullptr)
        return;
    if ((m_nPaintFlags & ESWP_SCROLL_PIXELS) != 0) {
        RECT rc;
        QueryClientRect(rc);
        ::ScrollWindow(m_hWnd, dx, dy, pScrollRect != nullptr ? pScrollRect : &rc,
                       pClipRect != nullptr ? pClipRect : &rc);
    }
    if ((m_nPaintFlags & ESWP_INVALIDATE_ON_SCROLL) != 0)
        InvalidateContent((m_nPaintFlags & ESWP_ERASE_ON_SCROLL) != 0);
    if ((m_nPaintFlags & ESWP_UPDATE_ON_SCROLL) != 0)
        UpdateNow();
}

// The point is given in client coordinates, relative to what is now in view. In a client 200 wide,
// x = 210 adds 210 - 200 + 1 = 11 to the position, which puts the point on the last column, 199; x
// = -5 takes 5 off. A point already in view changes nothing.
void CExtScrollWnd::EnsureVisible(int x, int y)
{
    if (m_hWnd == nullptr)
        return;
    const bool bHorz = IsScrollBarEnabled(true), bVert = IsScrollBarEnabled(false);
    if (!bHorz && !bVert)
        return;
    RECT rc;
    QueryClientRect(rc);
    const POINT ptOld = GetScrollPosPt();
    POINT ptNew = ptOld;
    const SIZE sizeTotal = GetTotalSize();
    if (bHorz) {
        if (x < 0)
            ptNew.x -= -x;
        else if (x >= rc.right - rc.left)
            ptNew.x += x - (rc.right - rc.left) + 1;
        ptNew.x = std::max(0L, std::min(ptNew.x, sizeTotal.cx));
    }
    if (bVert) {
        if (y < 0)
            ptNew.y -= -y;
        else if (y >= rc.bottom - rc.top)
            ptNew.y += y - (rc.bottom - rc.top) + 1;
        ptNew.y = std::max(0L, std::min(ptNew.y, sizeTotal.cy));
    }
    if (ptNew.x != ptOld.x || ptNew.y != ptOld.y)
        ScrollToPosition(ptNew.x, ptNew.y);
}

// Invalidates the client area except where visible bar controls lie, which keeps those from
// flickering during scrolling. If a region cannot be created, or there is no visible bar control,
// the whole client is invalidated instead.
void CExtScrollWnd::InvalidateContent(bool bErase)
{
    if (m_hWnd == nullptr || !::IsWindowVisible(m_hWnd))
        return;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    HRGN hRgn = ::CreateRectRgnIndirect(&rcClient);
    bool bAnyBar = false;
    for (int n = SB_HORZ; n <= SB_VERT && hRgn != nullptr; ++n) {
        HWND hBar = BarCtrlHwnd(n);
        if (hBar == nullptr || !::IsWindowVisible(hBar))
            continue;
        RECT rc;
        ::GetWindowRect(hBar, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        HRGN hBarRgn = ::CreateRectRgnIndirect(&rc);
        // The partly built region is dropped, and its null handle sends the code below to the
        // whole-client path.
        if (hBarRgn == nullptr) {
            ::DeleteObject(hRgn);
            hRgn = nullptr;
            break;
        }
        ::CombineRgn(hRgn, hRgn, hBarRgn, RGN_DIFF);
        ::DeleteObject(hBarRgn);
        bAnyBar = true;
    }
    if (hRgn != nullptr && bAnyBar)
        ::InvalidateRgn(m_hWnd, hRgn, bErase ? TRUE : FALSE);
    else
        ::InvalidateRect(m_hWnd, nullptr, bErase ? TRUE : FALSE);
    // InvalidateRgn does not take over the region, so it is still ours to delete.
    if (hRgn != nullptr)
        ::DeleteObject(hRgn);
}

void CExtScrollWnd::UpdateNow()
{
    if (m_hWnd != nullptr)
        ::UpdateWindow(m_hWnd);
}

void CExtScrollWnd::Refresh()
{
    if ((m_nScrollFlags & ESWS_REFRESH_INVALIDATES) != 0)
        InvalidateContent((m_nScrollFlags & ESWS_REFRESH_ERASES) != 0);
    if ((m_nPaintFlags & ESWP_UPDATE_ON_REFRESH) != 0)
        UpdateNow();
}

void CExtScrollWnd::PaintContent(CDC&) {}

// Fills rc through a memory DC, first offering the paint manager the chance to continue the
// parent's background. If that is not wanted or does not succeed, a solid brush is used, in the
// manager's colour or the system face colour.
void CExtScrollWnd::PaintBackground(CDC& dc, const RECT& rc)
{
    if (::IsRectEmpty(&rc))
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    CExtMemoryDC dcMem(&dc, &rc);
    bool bDone = false;
    if (pPM != nullptr && pPM->ShouldInheritBackground(this))
        bDone = pPM->PaintDockBarBackground(true, dcMem, this);
    if (!bDone) {
        HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(1000, this) : ::GetSysColor(COLOR_3DFACE));
        ::FillRect(dcMem.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
}

// The square where the vertical bar's columns cross the horizontal bar's rows, in client
// coordinates. Neither control covers it, so painting has to fill it. It is empty unless both bar
// controls are visible.
RECT CExtScrollWnd::GetCornerRect() const
{
    RECT rc = {0, 0, 0, 0};
    HWND hH = BarCtrlHwnd(SB_HORZ), hV = BarCtrlHwnd(SB_VERT);
    if (hH == nullptr || hV == nullptr || !::IsWindowVisible(hH) || !::IsWindowVisible(hV))
        return rc;
    RECT rcH, rcV;
    ::GetWindowRect(hH, &rcH);
    ::GetWindowRect(hV, &rcV);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcH), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcV), 2);
    rc = RECT{rcV.left, rcH.top, rcV.right, rcH.bottom};
    if (rc.right < rc.left || rc.bottom < rc.top)
        ::SetRectEmpty(&rc);
    return rc;
}

// ---- inner hover bars --------------------------------------------------------------------

void CExtScrollWnd::PaintInnerBarsIfShown(CDC& dc)
{
    if ((m_nScrollFlags & ESWS_INNER_BARS) == 0)
        return;
    // A hide delay of 0 or less means bars that stay: ShowInnerBars then leaves the shown flag
    // alone, so the flag cannot be the sole test here.
    if ((m_nScrollFlags & ESWS_INNER_SHOWN) != 0 || m_nHoverHideDelay <= 0)
        PaintInnerBars(dc);
}

void CExtScrollWnd::PaintInnerBars(CDC& dc)
{
    CExtBitmap& skin = InnerBarSkin();
    if (skin.IsEmpty())
        return;
    // The rectangles come in pairs, horizontal first: 0-1 bars, 2-3 tracks, 4-5 thumbs, 6-7 start
    // arrows, 8-9 end arrows, 10-11 page areas before the thumb, 12-13 page areas after it.
    // HitTestInnerBars and TrackInnerBar use the same numbering.
    RECT r[14];
    CalcInnerBarLayout(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13]);
    const bool bThumbOnly = (m_nScrollFlags & ESWS_INNER_THUMB_ONLY) != 0;
    const RECT rcMargins = {3, 3, 3, 3};
    auto draw = [&](const RECT& rc, BYTE nAlpha) {
        if (!::IsRectEmpty(&rc))
            skin.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc, rcMargins, 2, true, true, nAlpha);
    };
    for (int nBar = 0; nBar < 2; ++nBar) {
        if (::IsRectEmpty(&r[nBar]))
            continue;
        // The track goes down first at a low alpha, so that the thumb drawn over it stands out. In
        // thumb-only mode the arrow rectangles are empty and draw skips them.
        if (!bThumbOnly)
            draw(r[2 + nBar], 96);
        draw(r[4 + nBar], 255);
        draw(r[nBar == 0 ? 6 : 7], 255);
        draw(r[nBar == 0 ? 8 : 9], 255);
    }
}

// Computes the rectangles of both inner bars from the current scroll parameters, in client
// coordinates. All outputs start empty, and an empty rectangle means that the part does not exist;
// callers rely on this instead of a separate flag.
void CExtScrollWnd::CalcInnerBarLayout(RECT& rcBarH, RECT& rcBarV, RECT& rcTrackH, RECT& rcTrackV,
                                       RECT& rcThumbH, RECT& rcThumbV, RECT& rcArrowLeft,
                                       RECT& rcArrowUp, RECT& rcArrowRight, RECT& rcArrowDown,
                                       RECT& rcPageLeft, RECT& rcPageUp, RECT& rcPageRight,
                                       RECT& rcPageDown)
{
    RECT* all[14] = {&rcBarH, &rcBarV, &rcTrackH, &rcTrackV, &rcThumbH, &rcThumbV, &rcArrowLeft,
                     &rcArrowUp, &rcArrowRight, &rcArrowDown, &rcPageLeft, &rcPageUp, &rcPageRight,
                     &rcPageDown};
    for (RECT* p : all)
        ::SetRectEmpty(p);
    if (m_hWnd == nullptr)
        return;
    const InnerBarMetrics& m = GetInnerBarMetrics();
    const bool bThumbOnly = (m_nScrollFlags & ESWS_INNER_THUMB_ONLY) != 0;
    struct Axis
    {
        bool bOn = false;
        int nMin = 0, nMax = 0, nPage = 0, nPos = 0, nFree = 0, nRel = 0;
    } axes[2];
    for (int n = 0; n < 2; ++n) {
        Axis& a = axes[n];
        if (!IsScrollBarEnabled(n == 0))
            continue;
        GetScrollParams(n == 0 ? SB_HORZ : SB_VERT, &a.nMin, &a.nMax, &a.nPage, &a.nPos, nullptr);
        // One less than the largest offset: maximum 499 and page 200 give 299, while the offset
        // can reach 300. Content that just fits, maximum 199 with page 200, gives -1 and leaves
        // the axis without a bar.
        a.nFree = a.nMax - a.nPage - a.nMin;
        if (a.nFree < 0 || a.nPage < 1)
            continue;
        a.bOn = true;
        a.nRel = a.nPos - a.nMin;
        if (a.nRel < 1)
            a.nRel = 0;
        // The offset is kept between 0 and the largest one, so that a stale position cannot push
        // the thumb off the track.
        a.nRel = std::min(a.nRel, a.nFree + 1);
    }
    RECT rcArea;
    QueryContentRect(rcArea);
    ::InflateRect(&rcArea, -m.cxInset, -m.cyInset);
    if (axes[0].bOn)
        rcBarH = RECT{rcArea.left, rcArea.bottom - m.cyBar, rcArea.right, rcArea.bottom};
    if (axes[1].bOn)
        rcBarV = RECT{rcArea.right - m.cxBar, rcArea.top, rcArea.right, rcArea.bottom};
    // With both bars present each is shortened by the other's thickness and a small gap, which
    // keeps them from overlapping in the corner. Unscaled that is 12 + 2 = 14 pixels.
    if (axes[0].bOn && axes[1].bOn) {
        rcBarH.right -= m.cxBar + m.cxCorner;
        rcBarV.bottom -= m.cyBar + m.cyCorner;
    }
    // One bar along its axis: the arrows at both ends, the track between them (at least as
    // long as the smallest thumb), the thumb and the page areas on both sides of it.
    auto span = [](const RECT& rcBar, bool bHorz, int nFrom, int nTo) {
        return bHorz ? RECT{nFrom, rcBar.top, nTo, rcBar.bottom} : RECT{rcBar.left, nFrom, rcBar.right, nTo};
    };
    auto layAxis = [&](const Axis& a, const RECT& rcBar, bool bHorz, RECT& rcTrackOut, RECT& rcThumb,
                       RECT& rcArrowStart, RECT& rcArrowEnd, RECT& rcPageStart, RECT& rcPageEnd) {
        const int nArrow = bHorz ? m.cxArrow : m.cyArrow, nGap = bHorz ? m.cxGap : m.cyGap;
        const int nMinThumb = bHorz ? m.cxMinThumb : m.cyMinThumb;
        const int nBarStart = bHorz ? rcBar.left : rcBar.top, nBarEnd = bHorz ? rcBar.right : rcBar.bottom;
        int nStart = nBarStart, nEnd = nBarEnd;
        if (!bThumbOnly) {
            rcArrowStart = span(rcBar, bHorz, nBarStart, nBarStart + nArrow);
            rcArrowEnd = span(rcBar, bHorz, nBarEnd - nArrow, nBarEnd);
            // Unscaled, a bar from 4 to 196 has its track from 4 + 22 = 26 to 196 - 22 = 174,
            // leaving a length of 148.
            nStart += nArrow + nGap;
            nEnd -= nArrow + nGap;
        }
        int L = nEnd - nStart;
        // In a very short bar the track keeps room for the smallest thumb, even if it then runs
        // into the end arrow.
        if (L < nMinThumb) {
            L = nMinThumb;
            if (!bThumbOnly)
                nEnd = nStart + L;
        }
        rcTrackOut = span(rcBar, bHorz, nStart, nEnd);
        // Page plus largest offset is the full content length, here 200 + 300 = 500. On a track of
        // 250 the thumb is 250 * 200 / 500 = 100 long, and at offset 300 it starts at 150 and so
        // ends exactly at the track's end.
        const int nTotal = a.nPage + a.nFree + 1;
        const int nThumb = std::max(nMinThumb, ::MulDiv(L, a.nPage, nTotal));
        const int nThumbStart = nStart + ::MulDiv(L, a.nRel, nTotal);
        rcThumb = span(rcBar, bHorz, nThumbStart, nThumbStart + nThumb);
        if (!bThumbOnly) {
            rcPageStart = span(rcBar, bHorz, nStart, nThumbStart);
            rcPageEnd = span(rcBar, bHorz, nThumbStart + nThumb, nEnd);
        }
    };
    if (axes[0].bOn)
        layAxis(axes[0], rcBarH, true, rcTrackH, rcThumbH, rcArrowLeft, rcArrowRight, rcPageLeft, rcPageRight);
    if (axes[1].bOn)
        layAxis(axes[1], rcBarV, false, rcTrackV, rcThumbV, rcArrowUp, rcArrowDown, rcPageUp, rcPageDown);
}

// The area the inner bars are laid along; an override can keep them clear of fixed parts such as
// headers.
void CExtScrollWnd::QueryContentRect(RECT& rc) const
{
    QueryClientRect(rc);
}

// Used by TrackInnerBar when the line or page size gives no positive step, so that a press on an
// arrow or page area still moves something.
int CExtScrollWnd::GetDefaultScrollStep(bool) const
{
    return 1;
}

// Reports the part under pt: 1 and 2 for the start and end arrows, 3 for the thumb, 4 and 5 for
// the page areas before and after it. On false nPart is -1, although bHorz may have been set, as
// when the point lies in the gap beside an arrow.
bool CExtScrollWnd::HitTestInnerBars(POINT pt, int& nPart, bool& bHorz)
{
    nPart = -1;
    RECT r[14];
    CalcInnerBarLayout(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13]);
    const bool bThumbOnly = (m_nScrollFlags & ESWS_INNER_THUMB_ONLY) != 0;
    for (int nBar = 0; nBar < 2; ++nBar) {
        if (::IsRectEmpty(&r[nBar]) || !::PtInRect(&r[nBar], pt))
            continue;
        bHorz = nBar == 0;
        // The thumb is tested first because one enlarged to its smallest size can lie over a page
        // area, and it must win there. In thumb-only mode it is the sole entry tried.
        const struct { const RECT* pRect; int nPart; } order[5] = {
            {&r[4 + nBar], 3},
            {&r[nBar == 0 ? 6 : 7], 1},
            {&r[nBar == 0 ? 8 : 9], 2},
            {&r[nBar == 0 ? 10 : 11], 4},
            {&r[nBar == 0 ? 12 : 13], 5},
        };
        for (int i = 0; i < (bThumbOnly ? 1 : 5); ++i) {
            if (!::IsRectEmpty(order[i].pRect) && ::PtInRect(order[i].pRect, pt)) {
                nPart = order[i].nPart;
                return true;
            }
        }
        return false;
    }
    return false;
}

void CExtScrollWnd::SetInnerBarCursor(POINT, bool bHorz, int)
{
    ::SetCursor(::LoadCursor(nullptr, bHorz ? IDC_SIZEWE : IDC_SIZENS));
}

int CExtScrollWnd::GetScrollValue(bool bHorz, bool bTrack) const
{
    int nPos = 0, nTrack = 0;
    GetScrollParams(bHorz ? SB_HORZ : SB_VERT, nullptr, nullptr, nullptr, &nPos, &nTrack);
    return bTrack ? nTrack : nPos;
}

// Sets a position in the bar control, if it is a CExtScrollBar, and in the window's scroll state.
// With bNotify the window then sends itself the scroll message a real bar would cause, so handlers
// in derived classes see inner bar moves too.
void CExtScrollWnd::SetScrollParams(bool bHorz, int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    ShowInnerBars(true);
    if (m_hWnd == nullptr)
        return;
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    if (CExtScrollBar* pBar = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(nBar)))
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->SetPosEx(nPos, bTrack, bRedraw, false);
    SetScrollPos(nBar, nPos, bRedraw);
    if (bRedraw)
        InvalidateContent(true);
    if (bNotify && IsScrollBarEnabled(bHorz)) {
        // The message names the bar control, or this window when there is none; WindowProc turns
        // its own handle into null and so accepts either. The position is cut to 16 bits on the
        // way.
        HWND hBar = BarCtrlHwnd(nBar);
        ::SendMessageA(m_hWnd, bHorz ? WM_HSCROLL : WM_VSCROLL,
                       MAKEWPARAM(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, static_cast<WORD>(nPos)),
                       reinterpret_cast<LPARAM>(hBar != nullptr ? hBar : m_hWnd));
    }
}

// Switches the hover state of the inner bars and runs the timer that ends it. Calls that do not
// change the state return early, so this can be called on each mouse move and position change.
// With inner bars off or permanent, a leftover timer is stopped.
void CExtScrollWnd::ShowInnerBars(bool bShow)
{
    if ((m_nScrollFlags & ESWS_INNER_BARS) == 0 || m_nHoverHideDelay <= 0) {
        if (m_hWnd != nullptr)
            ::KillTimer(m_hWnd, m_nHoverTimerId);
        return;
    }
    if (((m_nScrollFlags & ESWS_INNER_SHOWN) != 0) == bShow)
        return;
    m_nScrollFlags = static_cast<BYTE>(bShow ? (m_nScrollFlags | ESWS_INNER_SHOWN) : (m_nScrollFlags & ~ESWS_INNER_SHOWN));
    if (m_hWnd == nullptr)
        return;
    HWND hWnd = m_hWnd;
    if (!bShow) {
        MSG msg;
        while (::PeekMessageA(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSEHWHEEL, PM_REMOVE)) {
            if (!AfxPumpMessage())
                break;
            // A pumped message may have destroyed the window and with it this object, so the local
            // handle is tested before another member is used.
            if (!::IsWindow(hWnd))
                return;
        }
    }
    ::KillTimer(hWnd, m_nHoverTimerId);
    InvalidateContent(true);
    // The timer repeats, so when the cursor is still over a bar at one tick, WM_TIMER simply looks
    // again at the next.
    if (bShow)
        ::SetTimer(hWnd, m_nHoverTimerId, static_cast<UINT>(m_nHoverHideDelay), nullptr);
}

// Handles a press on an inner bar from button down to release, in a nested message loop. Arrows
// and page areas repeat a step while the cursor stays on them, and the thumb follows the cursor.
// The window can be destroyed while the loop runs, so its handle is kept in a local and tested
// before members are used again.
void CExtScrollWnd::TrackInnerBar(POINT ptPress, bool bHorz, int nPart)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    SetInnerBarCursor(ptPress, bHorz, nPart);
    ShowInnerBars(true);
    RECT r[14];
    auto layout = [&] {
        CalcInnerBarLayout(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13]);
    };
    layout();
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
    GetScrollParams(nBar, &nMin, &nMax, &nPage, &nPos, nullptr);
    const int nStart = nPos;
    auto partRect = [&](int nWhich) -> RECT {
        const int b = bHorz ? 0 : 1;
        switch (nWhich) {
        case 1: return r[bHorz ? 6 : 7];
        case 2: return r[bHorz ? 8 : 9];
        case 3: return r[4 + b];
        case 4: return r[bHorz ? 10 : 11];
        case 5: return r[bHorz ? 12 : 13];
        default: return RECT{0, 0, 0, 0};
        }
    };
    RECT rcPart = partRect(nPart);
    // The thumb and track as they were at the press stay fixed for the whole loop: the drag scales
    // by them, and paging uses the thumb to tell which side the press was on.
    const RECT rcThumbAtPress = r[bHorz ? 4 : 5];
    const RECT rcTrackAtPress = r[bHorz ? 2 : 3];
    // On an axis of unbounded items, mode 3, the steps below record the new position without
    // setting it; it is then set once, after the loop.
    bool bNoSetPos = false;
    if (CExtScrollItemWnd* pItem = dynamic_cast<CExtScrollItemWnd*>(this))
        bNoSetPos = ((pItem->GetScrollItemStyle() >> (bHorz ? 0 : 2)) & 3) == 3;
    int nStep = 0;
    if (nPart == 1 || nPart == 2) {
        const SIZE s = GetLineSize(nPart == 2 ? 1 : -1);
        nStep = bHorz ? s.cx : s.cy;
    } else if (nPart == 4 || nPart == 5) {
        const SIZE s = GetPageSize(nPart == 5 ? 1 : -1);
        nStep = bHorz ? s.cx : s.cy;
    }
    // A thumb drag needs no step, and leaving it at 0 also keeps the repeat handler from being
    // installed.
    if (nPart != 3 && nStep <= 0)
        nStep = GetDefaultScrollStep(bHorz);
    const bool bDecrease = nPart == 1 || nPart == 4;
    // For minimum 0, maximum 499 and page 200 both are 300: the distance that can be scrolled and
    // the last position. They differ when the minimum is not 0.
    int nRange = nMax + 1 - nPage - nMin;
    int nLargest = nMax - nPage + 1;
    if (nStep > nRange)
        nStep = std::max(nRange, 0);
    // While this flag is set, the hover timer does not hide the bars, even if the cursor leaves
    // them during the drag.
    m_nScrollFlags |= ESWS_INNER_TRACKING;
    ::SetCapture(hWnd);
    const bool bHasStep = nStep > 0;
    if (bHasStep)
        ::PostMessageA(hWnd, WM_TIMER, 401, 0);
    auto cursor = [&] {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWnd, &pt);
        return pt;
    };
    // Records the wanted position first and then sets it if it differs from the stored one, so a
    // cursor at rest sends no repeated scroll messages.
    auto apply = [&](int nNew) {
        nPos = nNew;
        if (!bNoSetPos && nNew != GetScrollValue(bHorz, false))
            SetScrollParams(bHorz, nNew, false, true, true);
    };
    // One repeat of an arrow or page press. Off the pressed part it returns true without moving,
    // so stepping can resume when the cursor comes back.
    auto repeatStep = [&]() -> bool {
        const POINT pt = cursor();
        bool bInside = ::PtInRect(&rcPart, pt) != FALSE;
        // Paging stops once the thumb has reached the cursor: the hit test then reports the thumb
        // instead of the page area. The comparison with the thumb at the press keeps the cursor on
        // the side where paging began.
        if (bInside && (nPart == 4 || nPart == 5)) {
            int nHit = -1;
            bool bHitHorz = bHorz;
            bInside = HitTestInnerBars(pt, nHit, bHitHorz) && nHit == nPart && bHitHorz == bHorz;
            if (bInside) {
                if (nPart == 4)
                    bInside = bHorz ? pt.x < rcThumbAtPress.left : pt.y < rcThumbAtPress.top;
                else
                    bInside = bHorz ? pt.x >= rcThumbAtPress.right : pt.y >= rcThumbAtPress.bottom;
            }
        }
        if (!bInside)
            return true;
        // The step ends at the limits: from 200 with a page of 200 and a last position of 300, the
        // result is 300.
        apply(bDecrease ? std::max(nPos - nStep, nMin) : std::min(nPos + nStep, nLargest));
        if (!::IsWindow(hWnd))
            return false;
        // The move has shifted the thumb and may have changed the range, so the part's rectangle,
        // the range and the step limit are taken afresh for the next repeat.
        layout();
        rcPart = partRect(nPart);
        GetScrollParams(nBar, &nMin, &nMax, &nPage, nullptr, nullptr);
        nRange = nMax + 1 - nPage - nMin;
        nLargest = nMax - nPage + 1;
        if (nStep > nRange)
            nStep = std::max(nRange, 0);
        return true;
    };
    // The distance the thumb can travel: track length minus thumb length, such as 250 - 100 = 150.
    const int nFree = bHorz ? (rcTrackAtPress.right - rcTrackAtPress.left) - (rcThumbAtPress.right - rcThumbAtPress.left)
                            : (rcTrackAtPress.bottom - rcTrackAtPress.top) - (rcThumbAtPress.bottom - rcThumbAtPress.top);
    // Works from the press point and the starting position, not from the previous step, so
    // rounding does not add up over a drag. With 150 pixels of travel and a range of 300, an
    // offset of 75 moves 150 units from the start. Without room to travel it returns false.
    auto dragStep = [&](POINT) -> bool {
        if (nFree < 1)
            return false;
        const POINT pt = cursor();
        int nOffset = bHorz ? pt.x - ptPress.x : pt.y - ptPress.y;
        nOffset = std::max(-nFree, std::min(nOffset, nFree));
        const int nDelta = ::MulDiv(nRange, std::abs(nOffset), nFree);
        apply(nOffset < 0 ? std::max(nStart - nDelta, nMin) : std::min(nStart + nDelta, nLargest));
        return ::IsWindow(hWnd);
    };
    extctl::TrackingSteps steps;
    // The press also ends when another window takes the capture or when nothing is left to scroll.
    steps.canGoOn = [&] { return ::GetCapture() == hWnd && nRange > 0; };
    if (bHasStep)
        steps.repeat = repeatStep;
    if (nPart == 3)
        steps.drag = dragStep;
    extctl::RunTrackingLoop(hWnd, steps);
    // If the window is gone this object may be gone too, so nothing but the local handle is used
    // up to this point.
    if (!::IsWindow(hWnd))
        return;
    if (bHasStep) {
        ::KillTimer(hWnd, 402);
        ::KillTimer(hWnd, 403);
    }
    m_nScrollFlags &= static_cast<BYTE>(~ESWS_INNER_TRACKING);
    // The final position is set without a comparison, which for an unbounded axis is the one place
    // where the press takes effect.
    SetScrollParams(bHorz, nPos, false, true, true);
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    // A real bar ends each press with SB_ENDSCROLL, so the inner bars send it as well; WindowProc
    // here answers it without moving.
    if (::IsWindow(hWnd))
        ::SendMessageA(hWnd, bHorz ? WM_HSCROLL : WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hWnd));
}

// ---- window ------------------------------------------------------------------------------

void CExtScrollWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // Shown and tracking describe one particular window, so an object attached to a new one starts
    // without them.
    m_nScrollFlags &= static_cast<BYTE>(~(ESWS_INNER_SHOWN | ESWS_INNER_TRACKING));
}

void CExtScrollWnd::PostNcDestroy()
{
    m_nScrollFlags &= static_cast<BYTE>(~(ESWS_INNER_SHOWN | ESWS_INNER_TRACKING));
    CWnd::PostNcDestroy();
}

// Wheel messages normally go to the focus window. Here one is taken when the cursor is directly
// over this window and the window belongs to the active chain. It is swallowed only if something
// scrolled; otherwise it continues on its usual way.
BOOL CExtScrollWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != nullptr && pMsg->message == WM_MOUSEWHEEL && m_hWnd != nullptr) {
        // Screen coordinates can be negative on a monitor left of or above the primary one, so
        // both halves are read as signed values.
        const POINT pt = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        HWND hActive = ::GetActiveWindow();
        if (hActive != nullptr && IsSameActiveWindowChain(m_hWnd, hActive, true, true, false)
            && ::WindowFromPoint(pt) == m_hWnd
            && DoMouseWheel(LOWORD(pMsg->wParam), static_cast<short>(HIWORD(pMsg->wParam)), pt))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Paints in two coordinate systems: the content with the viewport shifted by the scroll offset,
// then the corner and inner bars in plain client coordinates. The inner bars come last because
// they lie on top.
void CExtScrollWnd::OnPaintImpl()
{
    HWND hWnd = m_hWnd;
    PAINTSTRUCT ps;
    HDC hPaintDC = ::BeginPaint(hWnd, &ps);
    if (hPaintDC == nullptr)
        return;
    // Visible child windows are cut out of the clip region, so content is not painted over them
    // even when the window lacks WS_CLIPCHILDREN.
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild) || (::GetWindowLongA(hChild, GWL_STYLE) & WS_CHILD) == 0)
            continue;
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(hPaintDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    const RECT rcCorner = GetCornerRect();
    const POINT ptOffset = GetPaintScrollOffset();
    CDC* pPaintDC = CDC::FromHandle(hPaintDC);
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    const RECT rcArea = (m_nPaintFlags & ESWP_WHOLE_CLIENT) != 0 ? rcClient : ps.rcPaint;
    auto paintAll = [&](CDC& dc) {
        POINT ptOld;
        ::SetViewportOrgEx(dc.GetSafeHdc(), -ptOffset.x, -ptOffset.y, &ptOld);
        // PaintContent works in content coordinates: at a vertical offset of 30, what it draws at
        // y = 30 appears at the top edge. The origin has to be restored before anything fixed to
        // the window is drawn.
        PaintContent(dc);
        ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x, ptOld.y, nullptr);
        if (!::IsRectEmpty(&rcCorner) && ::RectVisible(dc.GetSafeHdc(), &rcCorner))
            PaintBackground(dc, rcCorner);
        PaintInnerBarsIfShown(dc);
    };
    if ((m_nPaintFlags & ESWP_OFFSCREEN) != 0 && !::IsRectEmpty(&rcArea)) {
        // The memory DC's scope closes before EndPaint, while the paint DC it was built on is
        // still valid.
        CExtMemoryDC dc(pPaintDC, &rcArea);
        paintAll(dc);
    } else {
        paintAll(*pPaintDC);
    }
    ::EndPaint(hWnd, &ps);
}

// Turns window messages into the scrolling, layout and painting calls above. The handle is copied
// first because base handling may destroy the window; cases that go on afterwards test it before
// they touch members.
LRESULT CExtScrollWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        if ((m_nScrollFlags & ESWS_INNER_BARS) != 0) {
            if (message == WM_MOUSEMOVE)
                ShowInnerBars(true);
            // With the mouse captured, client coordinates can be negative, hence the signed
            // reading.
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            int nPart = -1;
            bool bHorz = false;
            if (HitTestInnerBars(pt, nPart, bHorz)) {
                if (message == WM_LBUTTONDOWN)
                    TrackInnerBar(pt, bHorz, nPart);
                else
                    SetInnerBarCursor(pt, bHorz, nPart);
                // A point on an inner bar belongs to the bar, so the message does not reach the
                // content's own mouse handling.
                return 0;
            }
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC != nullptr && (lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0) {
            CDC* pDC = CDC::FromHandle(hDC);
            PaintContent(*pDC);
            const RECT rcCorner = GetCornerRect();
            if (!::IsRectEmpty(&rcCorner) && ::RectVisible(hDC, &rcCorner))
                PaintBackground(*pDC, rcCorner);
        }
        if (hDC != nullptr && (lParam & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(hWnd, message, hDC, static_cast<DWORD>(lParam), true);
        return 1;
    }
    case WM_DISPLAYCHANGE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (wParam == SIZE_MINIMIZED || !::IsWindow(hWnd))
            return r;
        const bool bH = IsScrollBarEnabled(true), bV = IsScrollBarEnabled(false);
        RECT rc;
        RepositionBars(rc, true);
        RecalcScrollLayout();
        // Showing or hiding a bar changes the room on the other axis. If the first pass switched
        // one, a second pass computes ranges and pages for the size that results.
        if (bH != IsScrollBarEnabled(true) || bV != IsScrollBarEnabled(false))
            RecalcScrollLayout();
        Refresh();
        return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        ShowInnerBars(true);
        const int nBar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        HWND hSender = reinterpret_cast<HWND>(lParam);
        if (hSender != nullptr && hSender != hWnd) {
            LRESULT lResult = 0;
            // The bar control's own object gets the first chance to handle its notification; if it
            // does, nothing scrolls here.
            if (CWnd* pSender = CWnd::FromHandlePermanent(hSender))
                if (pSender->SendChildNotifyLastMsg(&lResult))
                    return 0;
        }
        HWND hCtrl = BarCtrlHwnd(nBar);
        if (hSender == hWnd)
            hSender = nullptr;
        // Accepts just the axis's own bar, where null on both sides stands for the native one.
        // Messages from another child, such as a slider, do not scroll the window.
        if (hSender != hCtrl)
            return 0;
        const UINT nCode = LOWORD(wParam);
        if (nCode == SB_ENDSCROLL)
            return 0;
        // Puts the code into its axis's byte and 0xFF into the other, which DoScrollCode skips: a
        // vertical SB_PAGEDOWN, 3, becomes 0x03FF.
        const UINT nCodes = message == WM_HSCROLL ? (0xFF00u | (nCode & 0xFF)) : (((nCode & 0xFF) << 8) | 0xFFu);
        DoScrollCode(nCodes, static_cast<short>(HIWORD(wParam)), true);
        return 0;
    }
    case WM_MOUSEWHEEL:
        return DoMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                            POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))})
                   ? 1
                   : 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased stops the system from filling it first, which would
        // flicker before the content is painted.
        if ((m_nPaintFlags & ESWP_NO_ERASE) != 0)
            return 1;
        break;
    case WM_PAINT:
        OnPaintImpl();
        return 0;
    case WM_ENABLE: {
        // Enabling works out again which bars are needed. Disabling clears both, and as
        // UpdateScrollBars takes each such axis back to 0, the scroll position does not survive
        // it.
        if (wParam != 0)
            RecalcScrollLayout();
        else
            UpdateScrollBars(3, false);
        RECT rc;
        RepositionBars(rc, true);
        ::RedrawWindow(hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
        return 0;
    }
    case WM_SETFONT: {
        // The window keeps the handle without owning it; by Win32 convention the sender keeps the
        // font alive and deletes it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        RECT rc;
        RepositionBars(rc, true);
        if (LOWORD(lParam) != 0)
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_NCCALCSIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // With hidden bars, the space the system has just taken off for native bars is given back,
        // so the client covers them. Both forms of the message begin with the rectangle to adjust,
        // so the cast fits either.
        if ((m_nScrollFlags & ESWS_HIDE_BARS) != 0 && lParam != 0 && ::IsWindow(hWnd)) {
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            const DWORD dwStyle = GetStyle();
            if ((dwStyle & WS_HSCROLL) != 0 && BarCtrlHwnd(SB_HORZ) == nullptr)
                pRect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
            if ((dwStyle & WS_VSCROLL) != 0 && BarCtrlHwnd(SB_VERT) == nullptr)
                pRect->right += ::GetSystemMetrics(SM_CXVSCROLL);
        }
        return r;
    }
    case WM_TIMER:
        if (wParam == m_nHoverTimerId && (m_nScrollFlags & ESWS_INNER_BARS) != 0) {
            // A press in progress keeps the bars in view, and bars already hidden need nothing;
            // the tick is consumed in both cases.
            if ((m_nScrollFlags & ESWS_INNER_TRACKING) != 0 || (m_nScrollFlags & ESWS_INNER_SHOWN) == 0)
                return 0;
            POINT pt;
            ::GetCursorPos(&pt);
            int nPart = -1;
            bool bHorz = false;
            bool bStay = false;
            // The bars stay while the cursor rests on one of their parts. Over another window,
            // even one that covers this one, they are hidden.
            if (::WindowFromPoint(pt) == hWnd) {
                ::ScreenToClient(hWnd, &pt);
                bStay = HitTestInnerBars(pt, nPart, bHorz);
            }
            if (!bStay)
                ShowInnerBars(false);
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return r;
    }
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            RECT rc;
            // System bar sizes may have changed with the settings or theme, so the bars are placed
            // anew before the repaint.
            RepositionBars(rc, true);
            ::InvalidateRect(hWnd, nullptr, TRUE);
        }
        return r;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
