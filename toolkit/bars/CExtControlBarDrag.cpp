// Dragging a control bar by its caption: the modal drag loop with its start threshold and
// 50 ms refresh timer, the classification of the cursor into a drop code, the outline
// feedback (offered to the frame as tracked-area records first) and the drop itself.
#include "CExtControlBar.h"

#include "CExtDockBar.h"
#include "CExtDynControlBar.h"
#include "CExtDynDockMarkerWnd.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynTabControlBar.h"
#include "CExtDynTabWnd.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCustomizeSiteLookup.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"

#include <framework/fwres.h>

#include <algorithm>
#include <climits>

using namespace ExtBars;

// Carries a control bar from the button press to its drop. OnLButtonDownBar enters TrackDragLoop,
// whose mouse moves pass through OnTrackingMouseMove to DragStep; there ClassifyDragPoint fills
// g_DragStateCur, which is compared with g_DragStateOld so that feedback changes only on a
// difference. EndDrag copies the state, empties both globals and hands the copy to DockToTarget
// for the drop. The numeric drop code ties these parts together, so a code has to mean the same in
// classification, drawing and docking. Fixed bars differ: ClassifyFixedBar docks or floats them
// during the step itself.
CExtControlBar::InternalDraggingState_t CExtControlBar::g_DragStateCur;
// The classification whose feedback is on screen now. DragStep overwrites it last, after it has
// used it to erase; TrackDragLoop sets its code to -1 so that the first step has nothing to erase.
CExtControlBar::InternalDraggingState_t CExtControlBar::g_DragStateOld;
// Below zero the current paint manager decides; zero or more overrides it, see
// QueryDockMarkerStyle.
int CExtControlBar::g_nDockMarkerStyle = -1;
bool CExtControlBar::g_bIdleDuringTracking = false;

namespace {

const UINT kDragTimerId = 4100;
const UINT kStrDragPrompt = 30057;
// Set while DragStep is on the stack. Drawing and docking in a step can dispatch messages, and a
// mouse move handled there must not start a second step on the same global states.
bool g_bDragStepRunning = false;

// Takes out and dispatches the message the loop has just peeked at, and no other: taking
// the next message of the queue instead could take a mouse move or the button's release that
// arrived meanwhile past the loop that watches for them (the drag would then miss its start,
// or start after the button had come up). False on WM_QUIT.
bool PumpPeeked(const MSG& peeked)
{
    MSG msg;
    // The filter repeats the window and the message number of the peeked message, which narrows
    // the removal to its kind.
    if (!::PeekMessageA(&msg, peeked.hwnd, peeked.message, peeked.message, PM_REMOVE))
        return true;   // gone meanwhile (taken by a handler of a sent message)
    // The quit message has been taken out of the queue at this point, so a caller that gets false
    // has to post it again, or the outer message loops would not learn of it.
    if (msg.message == WM_QUIT)
        return false;
    // WM_KICKIDLE is MFC's own internal message and has no window procedure to go to, so it is
    // taken out and dropped. A message that AfxPreTranslateMessage consumed must not be dispatched
    // a second time.
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

void RunIdle()
{
    RunTrackingIdle(CExtControlBar::g_bIdleDuringTracking);
}

CRect ScreenRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// The docking frame's client area left for the view (screen coordinates).
CRect CentralArea(CFrameWnd* pFrame)
{
    CRect rc;
    // The rectangle comes back in client coordinates of the frame; mapping it as two points, its
    // corners, turns it into screen coordinates like the cursor positions it is compared with.
    CExtControlBar::RepositionBarsEx(pFrame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, 1, &rc, nullptr, true);
    ::MapWindowPoints(pFrame->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

// Every dock marker of the drag, outer and inner.
template <typename F>
void ForEachDragMarker(F f)
{
    // Entries may be null or may have lost their window already, so both are tested before the
    // callback runs.
    for (auto* pList : {&CExtDynDockMarkerWnd::g_arrOuter, &CExtDynDockMarkerWnd::g_arrInner})
        for (CExtDynDockMarkerWnd* p : *pList)
            if (p != nullptr && p->GetSafeHwnd() != nullptr)
                f(p);
}

// No marker is hovered or highlighted any more.
void ClearDragMarkersHover()
{
    // m_pHighlight is set while a marker lights its area, so markers without one are left alone
    // and not repainted.
    ForEachDragMarker([](CExtDynDockMarkerWnd* p) {
        if (p->m_pHighlight != nullptr)
            p->SetHighlight(false);
    });
}

void ShowDragMarkers(bool bShow)
{
    ForEachDragMarker([bShow](CExtDynDockMarkerWnd* p) { p->ShowMarker(bShow); });
}

// The tab strips of the frame's visible tab containers are repainted.
void RefreshFrameTabStrips(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return;
    // GetNext moves the position on before the bar is looked at, so the loop does not depend on
    // what happens to the bar afterwards.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CExtDynTabControlBar* pTabs =
            DYNAMIC_DOWNCAST(CExtDynTabControlBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
        if (pTabs != nullptr && HasWindow(pTabs) && IsStyleVisible(pTabs->GetSafeHwnd()))
            pTabs->InvalidateTabWnd();
    }
}

// The tab container a bar is a page of (null: none).
CExtDynTabControlBar* TabContainerOfPage(CExtControlBar* pBar)
{
    // A page does not sit in the container directly: its dock bar is the container's inner
    // CExtDockDynTabBar, and that one knows the container. For a bar docked elsewhere the cast
    // fails and the result is null.
    CExtDockDynTabBar* pInner = pBar != nullptr ? DYNAMIC_DOWNCAST(CExtDockDynTabBar, pBar->m_pDockBar) : nullptr;
    return pInner != nullptr ? pInner->GetTabContainer() : nullptr;
}

// The tab a dragged bar would get in a tab container, shown in its strip while the drag
// offers it (an item marked detached: no lookup of a page finds it). A page of that very
// container keeps its own tab. nIndex -1: at the end.
void ShowDragTabPreview(CExtDynTabControlBar* pTabs, CExtControlBar* pBar, int nIndex)
{
    CExtDynTabWnd* pStrip = pTabs != nullptr ? pTabs->GetTabWnd() : nullptr;
    // With the bar already a page here, FindBarTab would find its real tab, and the code below
    // would move that one instead of a preview.
    if (!HasWindow(pStrip) || TabContainerOfPage(pBar) == pTabs)
        return;
    // A preview from an earlier step may still be in the strip, as DragStep does not erase it when
    // the cursor only moves along the same container. It is reused if it stands at the wanted
    // index, else taken out and inserted anew, so the bar has one preview tab at most.
    const int nAt = pStrip->FindBarTab(pBar);
    if (nAt >= 0) {
        // In place already: at the asked index, or, for -1, at the end. With 4 items a preview at
        // index 3 satisfies -1. Leaving it alone avoids a needless removal and insertion at each
        // step.
        if (nAt == nIndex || (nIndex < 0 && nAt == pStrip->GetItemCount() - 1))
            return;
        pStrip->RemoveItems(nAt, 1, false);
    }
    pStrip->InsertBarTab(pBar, nIndex, true, true);
}

// Counterpart of ShowDragTabPreview with the same guard: over its own container the bar's tab is a
// real one and must not be removed. Does nothing when there is no preview.
void HideDragTabPreview(CExtDynTabControlBar* pTabs, CExtControlBar* pBar)
{
    CExtDynTabWnd* pStrip = pTabs != nullptr ? pTabs->GetTabWnd() : nullptr;
    if (!HasWindow(pStrip) || TabContainerOfPage(pBar) == pTabs)
        return;
    const int nAt = pStrip->FindBarTab(pBar);
    if (nAt >= 0) {
        pStrip->RemoveItems(nAt, 1, false);
        pStrip->UpdateTabWnd(true);
    }
}

} // namespace

// Screen rectangle of the area left for the view. A visible pane window is taken at its word, as
// it shows the finished layout; a frame without one falls back to a computed area.
CRect CExtControlBar::CalcCentralAreaOnScreen(CFrameWnd* pFrame)
{
    // Where the frame's layout put its view; measured without one.
    if (HasWindow(pFrame)) {
        HWND hView = ::GetDlgItem(pFrame->GetSafeHwnd(), AFX_IDW_PANE_FIRST);
        if (hView != nullptr && IsStyleVisible(hView)) {
            CRect rc;
            ::GetWindowRect(hView, &rc);
            return rc;
        }
    }
    return CExtDynDockMarkerWnd::CalcCentralArea(pFrame);
}

// ---------------------------------------------------------------------------------------
// Dragging state
void CExtControlBar::InternalDraggingState_t::Reset(bool bEmpty)
{
    // Bit 0x01 is the empty mark that IsEmpty stands for. The rectangle is cleared only on
    // emptying, while code, circle, bar and target keep their values in both cases; whoever needs
    // them gone has to clear them, as EndDrag does with the target.
    if (bEmpty) {
        m_nFlags |= 0x01;
        m_rc.SetRectEmpty();
    } else {
        m_nFlags &= ~0x01;
    }
    m_nTabIndex = 0;
}

// Decides in DragStep whether the feedback has to change. Only the two low flag bits count, and
// the rectangle counts too, so a floating bar that follows the cursor differs at every new
// position.
bool CExtControlBar::InternalDraggingState_t::operator==(const InternalDraggingState_t& other) const
{
    return (m_nFlags & 0x03) == (other.m_nFlags & 0x03) && m_nCode == other.m_nCode
        && m_nCircle == other.m_nCircle && m_rc == other.m_rc && m_pBar == other.m_pBar
        && m_pTarget == other.m_pTarget && m_nTabIndex == other.m_nTabIndex;
}

// Copies the target pointer directly and not through SetTarget. Copies are used as snapshots that
// outlive changes to the global states, for instance while a drop runs.
void CExtControlBar::InternalDraggingState_t::CopyFrom(const InternalDraggingState_t& other)
{
    m_nFlags = other.m_nFlags;
    m_nCode = other.m_nCode;
    m_nCircle = other.m_nCircle;
    m_rc = other.m_rc;
    m_pBar = other.m_pBar;
    m_pTarget = other.m_pTarget;
    m_nTabIndex = other.m_nTabIndex;
}

// Draws or takes away the feedback of this state. Three ways exist: a preview tab for codes 28 to
// 30, nothing more than the mini frame's visibility with dock markers, and an inverted outline
// otherwise. The outline is erased by drawing it again, so both calls need the same rectangle and
// the same window; a state must therefore be erased before it is overwritten.
void CExtControlBar::InternalDraggingState_t::DrawFeedback(bool bErase) const
{
    CExtControlBar* pBar = m_pBar;
    // Code 13 means the bar stays where it is, and a fixed bar moves for real during the drag, so
    // neither has feedback.
    if (IsEmpty() || pBar == nullptr || m_nCode == 13 || pBar->IsFixedMode() || !HasWindow(pBar))
        return;
    // With markers the test is whether any marker exists; without them it is whether there is a
    // rectangle to outline.
    const bool bMarkers = QueryDockMarkerStyle() > 0;
    if (bMarkers ? CExtDynDockMarkerWnd::g_arrOuter.empty() && CExtDynDockMarkerWnd::g_arrInner.empty()
                 : m_rc.IsRectEmpty())
        return;
    // A floating bar dragged with dock markers hides its frame while a tab container shows
    // where its tab would go, and shows it for every other place.
    CExtMiniDockFrameWnd* pMini = bMarkers && pBar->IsFloating()
        ? DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame()) : nullptr;
    // Codes 28, 29 and 30 are the three places in a tab container: appended, at a tab of the
    // strip, and at a tab reached through a centre marker.
    if (m_nCode >= 28 && m_nCode <= 30 && m_pTarget != nullptr) {
        // Hidden only when drawing. The erase leaves it hidden, and the next state that is not a
        // tab place shows it again further down.
        if (HasWindow(pMini) && !bErase)
            ::ShowWindow(pMini->GetSafeHwnd(), SW_HIDE);
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_pTarget);
        if (pTabs != nullptr && HasWindow(pTabs)) {
            if (m_nCode != 28 && HasWindow(pTabs->GetTabWnd()))
                pTabs->GetTabWnd()->HoverTrackingStop(false);
            if (bErase)
                HideDragTabPreview(pTabs, pBar);
            else
                ShowDragTabPreview(pTabs, pBar, m_nCode == 28 ? -1 : m_nTabIndex);
        }
        return;
    }
    // Shown without activation, so the frame does not take the focus or the mouse handling away
    // from the drag in progress.
    if (HasWindow(pMini) && !::IsWindowVisible(pMini->GetSafeHwnd()))
        ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    // With dock markers the highlighted marker or the live floating bar is the feedback, so no
    // outline is drawn.
    if (bMarkers)
        return;
    CRect rc = m_rc;
    CExtControlBar* pTarget = DYNAMIC_DOWNCAST(CExtControlBar, m_pTarget);
    // A bar inside a dock bar can be partly cut off by it; clipping the outline to the dock bar
    // keeps it off neighbouring windows. With no overlap there is nothing to draw.
    if (pTarget != nullptr && HasWindow(pTarget->m_pDockBar)) {
        const CRect rcDock = ScreenRect(pTarget->m_pDockBar->GetSafeHwnd());
        if (!rc.IntersectRect(&rc, &rcDock))
            return;
    }
    // The outline is four strips as thick as a sizing frame. A rectangle without at least two
    // pixels between opposite strips is skipped, as the strips would meet or overlap and invert
    // each other away.
    if (rc.Width() <= 2 * ::GetSystemMetrics(SM_CXFRAME) + 1 || rc.Height() <= 2 * ::GetSystemMetrics(SM_CYFRAME) + 1)
        return;
    // Gives mode 2 in general and mode 3 for code 27, the tab place over a plain bar. The frame
    // can tell the two apart; the default drawing treats them alike.
    const int nMode = (m_nCode == 27 ? 1 : 0) | 2;
    CFrameWnd* pSite = pBar->m_pDockSite;
    HWND hDrawWnd = nullptr;
    // Codes 5 to 12 without a target are the sides of the frame itself, so they are drawn in the
    // frame's own DC; other outlines go to the desktop's DC, in screen coordinates.
    if (m_nCode >= 5 && m_nCode <= 12 && m_pTarget == nullptr && HasWindow(pSite)) {
        hDrawWnd = pSite->GetSafeHwnd();
        ::MapWindowPoints(nullptr, hDrawWnd, reinterpret_cast<LPPOINT>(&rc), 2);
        CRect rcWndOrigin = ScreenRect(hDrawWnd);
        CRect rcClientOrigin(0, 0, 0, 0);
        ::MapWindowPoints(hDrawWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClientOrigin), 2);
        // DCX_WINDOW gives a DC whose origin is the window's corner, not the client area's. With
        // the window at (100,100) and its client area starting at (104,130) the rectangle moves by
        // (4,30).
        rc.OffsetRect(rcClientOrigin.left - rcWndOrigin.left, rcClientOrigin.top - rcWndOrigin.top);
    }
    // DCX_LOCKWINDOWUPDATE permits drawing even while LockWindowUpdate holds the window's painting
    // back.
    HDC hDC = hDrawWnd != nullptr ? ::GetDCEx(hDrawWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE)
                                  : ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    ::SetLayout(hDC, 0);
    // RectVisible is false when the clipping region leaves nothing of the rectangle, and then the
    // frame is not asked either.
    if (::RectVisible(hDC, &rc))
        DrawTrackedArea(pBar, hDC, nMode, rc, bErase);
    ::ReleaseDC(hDrawWnd != nullptr ? hDrawWnd : ::GetDesktopWindow(), hDC);
}

// Offers the area to the docking frame first and paints it here only if the frame did not. The
// structure lives on the stack, which the synchronous SendMessage allows; a receiver must not keep
// its address.
void CExtControlBar::DrawTrackedArea(CExtControlBar* pBar, HDC hDC, int nMode, const RECT& rc, bool bErase)
{
    DRAW_TRACKED_AREA_DATA data;
    data.m_pBar = pBar;
    data.m_hDC = hDC;
    data.m_nMode = nMode;
    data.m_rc = rc;
    // Bit 0x01 tells the receiver to erase rather than draw. Bit 0x02 comes back from it, see
    // below.
    data.m_nFlags = bErase ? 0x01 : 0x00;
    CFrameWnd* pFrame = pBar != nullptr && HasWindow(pBar) ? pBar->GetParentFrame() : nullptr;
    // A floating bar's parent frame is its mini frame; the message goes to the frame above that.
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    if (HasWindow(pFrame))
        ::SendMessageA(pFrame->GetSafeHwnd(), g_nMsgDrawTrackedArea, reinterpret_cast<WPARAM>(&data), 0);
    // Bit 0x02 set by the receiver means the area has been dealt with. Modes above 3 have no
    // default drawing.
    if ((data.m_nFlags & 0x02) != 0 || nMode > 3)
        return;
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP hBmp = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH hBrush = ::CreatePatternBrush(hBmp);
    // The former brush is kept to be selected back before the pattern brush is deleted, as GDI
    // does not delete an object that is still selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    const CRect r(rc);
    // Modes 0 and 1 invert the full area, 2 and 3 only its border. PATINVERT combines pattern and
    // screen by XOR, so the same call made twice restores the pixels; that is why bErase needs no
    // branch here.
    if (nMode <= 1) {
        ::PatBlt(hDC, r.left, r.top, r.Width(), r.Height(), PATINVERT);
    } else {
        // The side strips start below the top strip and end above the bottom one. Were the corners
        // covered twice, the second XOR would wipe them out again.
        const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
        ::PatBlt(hDC, r.left, r.top, r.Width(), cy, PATINVERT);
        ::PatBlt(hDC, r.left, r.bottom - cy, r.Width(), cy, PATINVERT);
        ::PatBlt(hDC, r.left, r.top + cy, cx, r.Height() - 2 * cy, PATINVERT);
        ::PatBlt(hDC, r.right - cx, r.top + cy, cx, r.Height() - 2 * cy, PATINVERT);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBrush);
    ::DeleteObject(hBmp);
}

// Reads the old state, which is non-empty from the start of a drag until EndDrag. TrackDragLoop
// uses this to refuse a second drag while one runs.
CExtControlBar* CExtControlBar::GetDraggedControlBar()
{
    return g_DragStateOld.IsEmpty() ? nullptr : g_DragStateOld.m_pBar;
}

// Zero means no dock markers, in which case the outlines are used. The static override wins over
// the paint manager; without a paint manager the answer is 0.
int CExtControlBar::QueryDockMarkerStyle()
{
    if (g_nDockMarkerStyle >= 0)
        return g_nDockMarkerStyle;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->GetDockMarkerStyle() : 0;
}

// ---------------------------------------------------------------------------------------
// Drag start and loop
bool CExtControlBar::OnLButtonDownBar(CPoint ptClient)
{
    if (m_pDockBar == nullptr || IsPopupMenuActive())
        return false;
    ActivateOnClick();
    CPoint ptScreen = ptClient;
    ::ClientToScreen(m_hWnd, &ptScreen);
    // Fixed bars outside dock marker mode use CDockContext and do not enter the loop below;
    // without a context the press is not handled.
    if (IsFixedMode() && !IsDockMarkerMode()) {
        if (m_pDockContext != nullptr) {
            m_pDockContext->StartDrag(ptScreen);
            return true;
        }
        return false;
    }
    // Floating: the press holds the floating frame by its caption.
    if (IsFloating())
        if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame())) {
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
            return true;
        }
    if (QueryFocusChangeAllowed(this) && !IsFixedMode())
        ::SetFocus(m_hWnd);
    // The grab point is the cursor's offset from the window's corner, kept through the drag so
    // that the bar stays under the cursor at the same spot. A threshold of 1 by 1 starts the drag
    // on the first pixel of movement.
    const CRect rcWnd = ScreenRect(m_hWnd);
    TrackDragLoop(ptScreen, ptScreen - rcWnd.TopLeft(), 1, 1);
    return true;
}

// Modal loop in two stages: waiting (track flag 0x08) until the cursor has left the threshold,
// then dragging (flag 0x04) until EndDrag clears that flag. A threshold of zero or less skips the
// waiting. Messages are peeked without removal first, so that one which ends a stage can be left
// in the queue for its normal receiver. The bar's window may be destroyed by a handler at any
// time, hence the saved hWnd and the repeated IsWindow tests.
void CExtControlBar::TrackDragLoop(CPoint ptScreen, CPoint ptGrab, int cxDrag, int cyDrag)
{
    if (g_bDisableDragAndResize || m_hWnd == nullptr || GetDraggedControlBar() != nullptr)
        return;
    // A frame whose layout is being saved or loaded lets no bar move.
    if (m_pDockSite != nullptr && IsFrameInBarStateSerialization(m_pDockSite))
        return;
    CExtCustomizeSite* pSite = m_pCustomizeSite != nullptr ? m_pCustomizeSite : ExtFindCustomizeSite(m_hWnd);
    if (pSite != nullptr && pSite->IsCustomizeMode())
        pSite->CustomizePopupUpdate(-2);
    const HWND hWnd = m_hWnd;
    MSG msg;
    // Keys typed before the press are thrown away: the loops below take a key as a wish to stop,
    // and a stale one would end the drag at once.
    while (::PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    ::SetCapture(hWnd);
    // Waiting stage; UpdateTrackingCursor chooses its cursor by this flag.
    m_nTrackFlags |= 0x08;
    UpdateTrackingCursor(CPoint(0, 0));

    // Waiting for the cursor to move far enough.
    if (cxDrag > 0 && cyDrag > 0) {
        // Distances are measured from the press and not from the previous move, so a slow movement
        // adds up until it passes the threshold.
        const CPoint ptStart = ptScreen;
        bool bStart = false, bEnd = false;
        while (!bStart && !bEnd && ::IsWindow(hWnd)) {
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                // Idle work runs only with an empty queue; WaitMessage then sleeps until something
                // new arrives, so the loop does not spin.
                RunIdle();
                ::WaitMessage();
                continue;
            }
            // Released before the threshold: the press was a plain click. The focus goes to the
            // bar's content, or to the bar itself when it has no child window.
            if (msg.hwnd == hWnd && msg.message == WM_LBUTTONUP) {
                ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                // The content: of a tab container, its selected page's.
                HWND hFocus = nullptr;
                if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
                    if (CExtControlBar* pPage = pTabs->GetSelectedBar())
                        if (HasWindow(pPage))
                            hFocus = ::GetWindow(pPage->GetSafeHwnd(), GW_CHILD);
                if (hFocus == nullptr)
                    hFocus = ::GetWindow(hWnd, GW_CHILD);
                if (hFocus == nullptr)
                    hFocus = hWnd;
                if (QueryFocusChangeAllowed(CWnd::FromHandle(hFocus)))
                    ::SetFocus(hFocus);
                bEnd = true;
                break;
            }
            // These are only peeked and stay in the queue, so their windows still receive them
            // after the wait has ended.
            if (msg.message == WM_ACTIVATEAPP || msg.message == WM_CANCELMODE || msg.message == WM_CONTEXTMENU) {
                bEnd = true;
                break;
            }
            // Another window took the mouse. A notice that names this very window, from the bar
            // capturing again, is ignored.
            if (msg.hwnd == hWnd && msg.message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(msg.lParam) != hWnd) {
                bEnd = true;
                break;
            }
            if (msg.hwnd == hWnd && msg.message == WM_MOUSEMOVE) {
                // Converts the move to screen coordinates and compares it with the press. One axis
                // reaching its limit is enough: with 1 by 1, a move of (0,1) starts the drag and
                // (0,0) does not. On success the drag goes on from this position. The cast to
                // short keeps negative coordinates, which occur left of or above the window while
                // the mouse is captured.
                auto movedFar = [&](const MSG& move) {
                    CPoint pt(static_cast<short>(LOWORD(move.lParam)), static_cast<short>(HIWORD(move.lParam)));
                    ::ClientToScreen(hWnd, &pt);
                    if (std::abs(pt.x - ptStart.x) < cxDrag && std::abs(pt.y - ptStart.y) < cyDrag)
                        return false;
                    ptScreen = pt;
                    return true;
                };
                if (movedFar(msg)) {
                    bStart = true;
                    break;
                }
                // The system merges a newer move into a queued one that was only looked
                // at, so the move taken out can be further away than the one seen: it may
                // start the drag itself.
                if (::PeekMessageA(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE) && movedFar(msg)) {
                    bStart = true;
                    break;
                }
                continue;
            }
            // A key or a mouse message up to WM_MBUTTONDBLCLK, the tenth from WM_MOUSEFIRST, ends
            // the wait; wheel messages lie beyond and are pumped. Pressing Ctrl is let through and
            // swallowed, because it belongs to the drag: it prevents docking.
            if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
                || (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSEFIRST + 9)) {
                if (msg.message == WM_KEYDOWN && msg.wParam == VK_CONTROL) {
                    ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                    continue;
                }
                bEnd = true;
                break;
            }
            if (!PumpPeeked(msg)) {
                ::PostQuitMessage(0);
                bEnd = true;
            }
        }
        // Not started: capture and waiting flag are given back, provided the window still exists
        // and the capture is still the bar's own.
        if (!bStart) {
            if (::IsWindow(hWnd)) {
                if (::GetCapture() == hWnd)
                    ::ReleaseCapture();
                m_nTrackFlags &= ~0x08;
            }
            return;
        }
    }

    // The drag begins.
    ::SetCapture(hWnd);
    m_nTrackFlags &= ~0x08;
    // The bar is entered before Reset(false) marks the states as in use, so GetDraggedControlBar
    // has the bar as soon as a drag is reported.
    g_DragStateCur.m_pBar = this;
    g_DragStateOld.m_pBar = this;
    g_DragStateCur.Reset(false);
    g_DragStateOld.Reset(false);
    // No classification yields -1, so the first step always finds a difference. It also stands for
    // "nothing drawn": DragStep then skips both the erase and the live docking.
    g_DragStateOld.m_nCode = -1;
    // The drag's layout event is sent three ways: here with the second argument true for the
    // begin, (false, false) for steps, and (false, true) at the end.
    BroadcastLayoutEvent(1, true, false);
    OnDragStarted();
    // From here on DragStep and EndDrag act; before this flag EndDrag would only destroy the
    // markers and return.
    m_nTrackFlags |= 0x04;
    if (IsDockMarkerMode() && !IsFixedMode() && QueryDockMarkerStyle() >= 1)
        CExtDynDockMarkerWnd::CreateOuterMarkers(this, GetDockingFrame());
    UpdateTrackingCursor(CPoint(0, 0));

    const CRect rcCaption = GetGripperRect();
    // Default grab point for orientations in which the bar was not grabbed, taken from the
    // caption's thickness. A caption of 200 by 17 gives d = 17 and the point (17, 8). With a
    // caption of 2 pixels or less the system's small caption height stands in.
    const int d = std::min(rcCaption.Width(), rcCaption.Height());
    const int nSmCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
    const int nHalf = d >= 3 ? d / 2 : nSmCaption / 2;
    const CPoint ptDefault(d <= 2 ? nSmCaption / 2 : d, nHalf);
    m_ptGrabFloat = m_ptGrabH = m_ptGrabV = ptDefault;
    if (ptGrab != CPoint(0, 0)) {
        // The real grab point is valid only for the bar's present orientation; a point taken on a
        // wide horizontal bar could lie outside the bar once it floats or stands upright.
        if (IsFloating())
            m_ptGrabFloat = ptGrab;
        else if (IsDockedHorizontally())
            m_ptGrabH = ptGrab;
        else
            m_ptGrabV = ptGrab;
    }
    // Forgets the last position handled, so that DragStep does not take the first point for a
    // repeated one.
    m_nDragValue1 = m_nDragValue2 = -1;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    DragStep(ptScreen, bCtrl);
    if (::IsWindow(hWnd) && IsDockMarkerMode() && !IsFixedMode() && QueryDockMarkerStyle() >= 1) {
        // With dock markers a first step into the open tears the bar out at once.
        if (g_DragStateCur.m_nCode == 0 && !IsFloating()) {
            InternalDraggingState_t state;
            state.CopyFrom(g_DragStateCur);
            DockToTarget(state, false);
        }
    } else if (::IsWindow(hWnd)) {
        BroadcastLayoutEvent(1, false, false);
    }
    if (!::IsWindow(hWnd))
        return;
    ::SetTimer(hWnd, kDragTimerId, 50, nullptr);

    // Flag 0x04 is the loop's run condition: EndDrag clears it, whether called from the bar's
    // button handler or from the cases below.
    while ((m_nTrackFlags & 0x04) != 0 && ::IsWindow(hWnd)) {
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            RunIdle();
            ::WaitMessage();
            continue;
        }
        bool bCancel = false;
        switch (msg.message) {
        case WM_TIMER:
            // The drag timer is swallowed and replaced by a posted mouse move at the current
            // cursor position, which then takes the normal path. It brings the drag up to date
            // when the cursor moved without a move message reaching the loop; a cursor at rest
            // stops at DragStep's test for the same point.
            if (msg.hwnd == hWnd && msg.wParam == kDragTimerId) {
                ::PeekMessageA(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
                CPoint pt;
                ::GetCursorPos(&pt);
                ::ScreenToClient(hWnd, &pt);
                ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                continue;
            }
            break;
        case WM_MOUSEMOVE: {
            // The queued moves are drained and only the newest counts, so a slow step does not
            // leave the bar trailing behind the cursor. Its coordinates belong to the window it
            // was sent to and are converted through the screen if that is another one.
            MSG last = msg;
            while (::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
                last = msg;
            CPoint pt(static_cast<short>(LOWORD(last.lParam)), static_cast<short>(HIWORD(last.lParam)));
            if (last.hwnd != hWnd && last.hwnd != nullptr) {
                ::ClientToScreen(last.hwnd, &pt);
                ::ScreenToClient(hWnd, &pt);
            }
            if (OnTrackingMouseMove(static_cast<UINT>(last.wParam), pt.x, pt.y) && ::IsWindow(hWnd))
                BroadcastLayoutEvent(1, false, false);
            continue;
        }
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            // Switching applications, a second button or a non-client click cancels. The message
            // itself is removed below and has no other effect.
            bCancel = true;
            break;
        default:
            break;
        }
        if (!bCancel && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // A key that comes while a step is still on the stack is dispatched normally:
            // cancelling now would reset the states that the step is using.
            if (g_bDragStepRunning) {
                PumpPeeked(msg);
                continue;
            }
            // Pressing or releasing Ctrl changes the classification without any movement. The last
            // position is forgotten and a move to the present one is posted, as DragStep would
            // otherwise skip the unchanged point.
            if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL) {
                ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                m_nDragValue1 = m_nDragValue2 = -1;
                CPoint pt;
                ::GetCursorPos(&pt);
                ::ScreenToClient(hWnd, &pt);
                ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                continue;
            }
            // Any other key, such as Escape, cancels the drag.
            bCancel = true;
        }
        if (bCancel) {
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            EndDrag(true);
            break;
        }
        // Has to come before the button test below: at this time the left button is already up,
        // and the test would turn a regular drop into a cancel.
        if (msg.hwnd == hWnd && msg.message == WM_LBUTTONUP) {
            PumpPeeked(msg);   // the bar's handler ends the drag
            continue;
        }
        // A drag lives while the bar holds the mouse and only the left button is down: its
        // release that went missing, or a second button pressed, ends it as cancelled.
        if (::GetCapture() != hWnd || (::GetKeyState(VK_LBUTTON) & 0x8000) == 0
            || (::GetKeyState(VK_RBUTTON) & 0x8000) != 0 || (::GetKeyState(VK_MBUTTON) & 0x8000) != 0) {
            EndDrag(true);
            break;
        }
        // The quit message goes back into the queue for the outer loop, and the drag ends as
        // cancelled so that markers, capture and states are cleaned up first.
        if (!PumpPeeked(msg)) {
            ::PostQuitMessage(0);
            EndDrag(true);
            break;
        }
    }
    if (::IsWindow(hWnd)) {
        ::KillTimer(hWnd, kDragTimerId);
        BroadcastLayoutEvent(1, false, true);
        // Whatever ended the loop (a drop, a float on the way, a cancel), the frame's prompt
        // of the drag goes with it.
        if (CFrameWnd* pFrame = GetDockingFrame())
            if (HasWindow(pFrame))
                ::SendMessageA(pFrame->GetSafeHwnd(), WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    }
}

// Common handler for mouse moves on the bar. Row and bar resizing come before dragging, and true
// means the move was used; TrackDragLoop then announces a step to the layout listeners.
bool CExtControlBar::OnTrackingMouseMove(UINT nFlags, int x, int y)
{
    (void)nFlags;
    UpdateTrackingCursor(CPoint(x, y));
    if ((m_nNcFlags & 0x04) != 0)
        return true;
    if (IsRowResizing() || IsBarResizing()) {
        CPoint pt(x, y);
        ::ClientToScreen(m_hWnd, &pt);
        if (IsRowResizing())
            RowResizingStep(pt);
        else
            BarResizingStep(pt);
        return true;
    }
    // The only path that returns false: no drag runs, so the move stays available to the caller.
    if ((m_nTrackFlags & 0x04) == 0) {
        // Not tracking: the mouse over a floating bar brings its frame up, when asked for.
        if (g_bFloatingFrameHoverToTop && !IsPopupMenuActive() && IsFloating())
            if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame()))
                ::SetWindowPos(pMini->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return false;
    }
    CPoint pt(x, y);
    ::ClientToScreen(m_hWnd, &pt);
    // The Ctrl key is read from the key state and not from the move's flags, because moves posted
    // by the loop carry zero as flags.
    DragStep(pt, (::GetKeyState(VK_CONTROL) & 0x8000) != 0);
    return true;
}

// Sets the cursor for the resize, drag or waiting stage and leaves it alone otherwise.
void CExtControlBar::UpdateTrackingCursor(CPoint ptClient)
{
    (void)ptClient;
    if (IsRowResizing() || IsBarResizing()) {
        // Across the row for the row edge, along it for the border between two bars.
        const bool bAlongRow = IsBarResizing();
        // The horizontal cursor is right in two cases: a border between bars in a horizontal row,
        // and the row edge in a vertical dock bar. Both are the cases where the two flags are
        // equal; otherwise the movement is vertical.
        const bool bHorz = IsDockedHorizontally();
        ::SetCursor(bAlongRow == bHorz ? g_hCursorResizeH : g_hCursorResizeV);
        return;
    }
    if ((m_nTrackFlags & 0x04) != 0) {
        ::SetCursor(IsFixedMode() ? g_hCursorSizeAll : g_hCursorArrow);
    } else if ((m_nTrackFlags & 0x08) != 0) {
        // Waiting for the drag to start: a fixed bar shows the move cursor over its caption
        // only.
        bool bSizeAll = false;
        if (IsFixedMode()) {
            CPoint pt;
            ::GetCursorPos(&pt);
            CRect rcWnd;
            ::GetWindowRect(m_hWnd, &rcWnd);
            // GetGripperRect is relative to the window's corner, so it is moved there before the
            // test against the screen position.
            CRect rcCaption = GetGripperRect();
            rcCaption.OffsetRect(rcWnd.TopLeft());
            bSizeAll = rcCaption.PtInRect(pt) != FALSE;
        }
        ::SetCursor(bSizeAll ? g_hCursorSizeAll : g_hCursorArrow);
    }
}

// One step of the drag: classify the point, erase the old feedback, draw the new one, apply live
// docking, remember the state. The order matters, since the erase and the live docking still need
// g_DragStateOld, which is overwritten only at the end. It does nothing while another step runs,
// without the capture, or at the position handled last.
void CExtControlBar::DragStep(CPoint ptScreen, bool bCtrl)
{
    if (g_bDragStepRunning || ::GetCapture() != m_hWnd)
        return;
    if (m_nDragValue1 == ptScreen.x && m_nDragValue2 == ptScreen.y)
        return;
    m_nDragValue1 = ptScreen.x;
    m_nDragValue2 = ptScreen.y;
    g_bDragStepRunning = true;
    const HWND hWnd = m_hWnd;
    // The inner markers are brought up to date before the classification, which finds a marker by
    // looking for the window under the point.
    if (IsDragging() && IsDockMarkerMode() && !IsFixedMode() && QueryDockMarkerStyle() >= 1)
        CExtDynDockMarkerWnd::RefreshInnerMarkers(this, GetDockingFrame(), ptScreen);
    ClassifyDragPoint(ptScreen, bCtrl);
    const bool bMarkerDrag = IsDockMarkerMode() && !IsFixedMode() && QueryDockMarkerStyle() >= 1;
    const int nCode = g_DragStateCur.m_nCode;
    // Places in a tab container; their feedback is the preview tab, so the markers step back.
    const bool bTabCode = nCode >= 28 && nCode <= 30;
    // Nothing new to draw, but the markers are still brought in line: Ctrl can have changed while
    // the code stayed 0.
    if (g_DragStateCur == g_DragStateOld) {
        if (bMarkerDrag) {
            if (bCtrl) {
                // Ctrl: the bar floats; no marker offers a place.
                ShowDragMarkers(false);
            } else if (bTabCode) {
                ClearDragMarkersHover();
                // Code 30 was found through a marker under the cursor. Hiding the markers would
                // remove the very window that yields the code, and the next step would classify
                // the point differently.
                if (nCode != 30)
                    ShowDragMarkers(false);
            } else {
                ShowDragMarkers(true);
            }
        }
        FlushPendingPaintMessages();
    } else {
        // While the cursor stays in one container the preview tab is not erased;
        // ShowDragTabPreview moves it itself if its index changed. This keeps the strip from
        // flickering with each tab crossed.
        const bool bKeepPreview = !g_DragStateCur.IsEmpty() && (g_DragStateOld.m_nCode == 29 || g_DragStateOld.m_nCode == 30)
            && g_DragStateOld.m_pTarget == g_DragStateCur.m_pTarget;
        if (!g_DragStateOld.IsEmpty() && g_DragStateOld.m_nCode >= 0 && !bKeepPreview) {
            // Pending paints are carried out before and after the erase. The outline is erased by
            // a second XOR, which restores the screen only if nothing painted over it late.
            FlushPendingPaintMessages();
            g_DragStateOld.DrawFeedback(true);
            FlushPendingPaintMessages();
        }
        RefreshFrameTabStrips(GetDockingFrame());
        if (!g_DragStateCur.IsEmpty())
            g_DragStateCur.DrawFeedback(false);
        bool bLive = true;
        if (bMarkerDrag && bTabCode) {
            ClearDragMarkersHover();
            if (nCode != 30)
                ShowDragMarkers(false);
            bLive = false;
        } else if (bMarkerDrag && nCode != 26 && !bCtrl) {
            ShowDragMarkers(true);
        } else if (bMarkerDrag && bCtrl) {
            ShowDragMarkers(false);
        }
        // Live feedback: the bar floats under the cursor at once, a marker lights its area.
        if (bLive && IsDockMarkerMode() && !IsFixedMode() && !g_DragStateOld.IsEmpty() && g_DragStateOld.m_nCode >= 0
            && (nCode == 0 || (nCode >= 14 && nCode <= 26))) {
            InternalDraggingState_t state;
            state.CopyFrom(g_DragStateCur);
            DockToTarget(state, false);
        }
        // Only now, as everything above compares with or erases the previous state.
        g_DragStateOld.CopyFrom(g_DragStateCur);
    }
    MSG msg;
    // Drag timers that came due during the step are dropped, as the step has just been done;
    // timers of other windows are passed on, so they are not lost.
    while (::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (msg.hwnd == hWnd && msg.wParam == kDragTimerId)
            continue;
        ::DispatchMessageA(&msg);
    }
    // Floating or docking moves the bar to another parent and can cost it the capture. It is taken
    // back while the drag runs, or the loop would see the lost capture and cancel.
    if (::IsWindow(hWnd) && ::GetCapture() != hWnd && (m_nTrackFlags & 0x04) != 0)
        ::SetCapture(hWnd);
    g_bDragStepRunning = false;
}

// Ends the drag once; further calls find flag 0x04 cleared and only destroy the markers. The
// sequence is: erase the feedback, let OnDragFinished tidy up, empty the global states, and then
// drop from a local copy. Emptying before the drop means that GetDraggedControlBar reports no drag
// while the bar is being docked.
void CExtControlBar::EndDrag(bool bCancel)
{
    CExtDynDockMarkerWnd::DestroyAll();
    if ((m_nTrackFlags & 0x04) == 0)
        return;
    // Cleared first, because it stops TrackDragLoop and makes a nested call, for instance through
    // the lost capture, return early.
    m_nTrackFlags &= ~0x04;
    m_nDragValue1 = m_nDragValue2 = -1;
    const HWND hWnd = m_hWnd;
    // With dock markers the bar stays where the live feedback put it: a cancel ends the drag
    // as a normal end that drops nothing (not onto a marker it was over either).
    bool bDrop = !bCancel;
    if (bCancel && IsDockMarkerMode() && !IsFixedMode() && QueryDockMarkerStyle() >= 1)
        bCancel = false;
    // The copies keep code, target and rectangle alive after the globals have been emptied.
    InternalDraggingState_t stateCur, stateOld;
    stateCur.CopyFrom(g_DragStateCur);
    stateOld.CopyFrom(g_DragStateOld);
    if (!g_DragStateCur.IsEmpty()) {
        FlushPendingPaintMessages();
        // Takes the outline or the preview tab away before the layout changes beneath it.
        g_DragStateCur.DrawFeedback(true);
        OnDragFinished(stateOld, stateCur, bCancel);
    } else if (CFrameWnd* pFrame = GetDockingFrame()) {
        // A fixed bar places itself while it is dragged and leaves no drop behind: the
        // frame's prompt of the drag still goes.
        if (HasWindow(pFrame))
            ::SendMessageA(pFrame->GetSafeHwnd(), WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    }
    // Reset does not touch the target, so it is let go separately; otherwise the states would
    // still refer to a window that may be gone before the next drag.
    g_DragStateCur.SetTarget(nullptr);
    g_DragStateOld.SetTarget(nullptr);
    g_DragStateCur.Reset(true);
    g_DragStateOld.Reset(true);
    // A fixed bar passes here as well, but DockToTarget turns it away, since it was placed during
    // the drag.
    if (bDrop && !stateCur.IsEmpty())
        DockToTarget(stateCur, true);
    if (!::IsWindow(hWnd))
        return;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (IsFloating() && !IsDockMarkerMode())
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (bCancel && HasWindow(m_pDockSite))
        m_pDockSite->DelayRecalcLayout();
}

// Clears the screen of tips and menus, notes the tab of a page for a possible cancel, and shows
// the Ctrl hint in the frame's message line, which EndDrag and the end of the loop take away
// again.
void CExtControlBar::OnDragStarted()
{
    // The tip of a caption button goes.
    if (CExtPopupMenuTipWnd* pTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, GetNcTipWindow()))
        if (pTip->GetSafeHwnd() != nullptr)
            pTip->Hide();
    CExtPopupMenuSite::CloseActiveMenu();
    // A page of a tab container: where its tab stood, for a cancel.
    if (CExtDynTabControlBar* pTabs = TabContainerOfPage(this))
        if (CExtDynTabWnd* pTabWnd = pTabs->GetTabWnd())
            pTabWnd->m_oleDropTarget.m_nDragSourceIndex = pTabWnd->FindBarTab(this);
    CFrameWnd* pFrame = GetDockingFrame();
    if (HasWindow(pFrame)) {
        CString str;
        CExtLocalResourceHelper rh;
        // The English text steps in when the string resource cannot be loaded.
        if (!str.LoadString(kStrDragPrompt))
            str = "Press the Ctrl key to prevent docking";
        ::SendMessageA(pFrame->GetSafeHwnd(), WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(str)));
    }
}

// Clean-up between the end of the drag and the drop. With dock markers bCancel arrives as false
// even for a cancel, so the restoring branches are left out and the bar stays where the live
// feedback put it.
void CExtControlBar::OnDragFinished(InternalDraggingState_t& stateOld, InternalDraggingState_t& stateCur, bool bCancel)
{
    (void)stateOld;
    CFrameWnd* pFrame = GetDockingFrame();
    if (HasWindow(pFrame))
        ::SendMessageA(pFrame->GetSafeHwnd(), WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    if (!IsFixedMode())
        if (CExtDynTabControlBar* pTabs = TabContainerOfPage(this)) {
            CExtDynTabWnd* pTabWnd = pTabs->GetTabWnd();
            // The page's own tab, marked while it is dragged out, stays for the restore.
            if (HasWindow(pTabWnd))
                pTabWnd->HoverTrackingStop(false);
            // Cancelled: the page's tab goes back where it was, selected.
            if (bCancel) {
                // OnDragStarted stored the tab's index in the strip for this.
                pTabs->RestoreDraggedTab(this);
                if (HasWindow(pTabWnd))
                    pTabWnd->SelectBarTab(this);
            }
        }
    // Cancelled over a tab container: its hover goes, and so does the tab that showed where
    // the bar would go. A page over its own container has no such tab: its own tab, marked
    // while it is dragged out, is not one either.
    if (bCancel)
        if (CExtDynTabControlBar* pTarget = DYNAMIC_DOWNCAST(CExtDynTabControlBar, stateCur.m_pTarget))
            if (HasWindow(pTarget->GetTabWnd())) {
                pTarget->GetTabWnd()->HoverTrackingStop(false);
                HideDragTabPreview(pTarget, this);
            }
}

// ---------------------------------------------------------------------------------------
// Classification
namespace {

// The first visible resizable bar of the frame under the point (not the dragged one, not
// inside it): docked at a side, or with bFloating also floating.
CExtControlBar* BarUnderPoint(CExtControlBar* pDragged, CFrameWnd* pFrame, CPoint pt, bool bFloating, int* pnCount)
{
    CExtControlBar* pFound = nullptr;
    int n = 0;
    for (CExtControlBar* pBar : CExtControlBar::g_arrAllBars) {
        if (!HasWindow(pBar) || pBar->IsFixedMode() || !IsStyleVisible(pBar->GetSafeHwnd()))
            continue;
        // Bars of another docking frame are skipped, so a drag does not reach over into a second
        // main window.
        if (pBar->IsStandalone() || pBar->GetDockingFrame() != pFrame)
            continue;
        // A bar inside the dragged container moves along with it; docking the container beside its
        // own content would be circular.
        if (pBar != pDragged && ::IsChild(pDragged->GetSafeHwnd(), pBar->GetSafeHwnd()))
            continue;
        // The pages of a tab container are found as the container, whose strip they share.
        if (TabContainerOfPage(pBar) != nullptr)
            continue;
        // Floating bars count only on request, others only when docked at a side of the frame.
        if (pBar->IsFloating() ? !bFloating : !pBar->IsDockedAtSide())
            continue;
        if (!ScreenRect(pBar->GetSafeHwnd()).PtInRect(pt))
            continue;
        ++n;
        if (pFound == nullptr)
            pFound = pBar;
    }
    if (pnCount != nullptr)
        *pnCount = n;
    return pFound;
}

// The tab strip of a tab container, when it shows (null otherwise).
CExtDynTabWnd* VisibleTabStrip(CExtControlBar* pBar)
{
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
    if (pTabs == nullptr || !pTabs->IsTabWndVisible())
        return nullptr;
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    return HasWindow(pStrip) ? pStrip : nullptr;
}

} // namespace

// Turns a screen point into a drop code, target and rectangle in g_DragStateCur. The places are
// tried in a fixed order and the first hit wins: a dock marker, a bar under the cursor, the
// frame's edges, the central area's edges, a docked bar. What is left gets code 0 and floats.
// bForceFloat skips the docking places and can also be raised on the way.
void CExtControlBar::ClassifyDragPoint(CPoint pt, bool bForceFloat)
{
    InternalDraggingState_t& st = g_DragStateCur;
    // Fixed bars have a classifier of their own that also moves them.
    if (IsFixedMode()) {
        ClassifyFixedBar(pt, bForceFloat);
        return;
    }
    const int nStyle = QueryDockMarkerStyle();
    const bool bMarkers = IsDockMarkerMode();
    CFrameWnd* pFrame = GetDockingFrame();
    // Over its own dock bar, in marker mode without markers, the routine returns before anything
    // is cleared, so the state found there stands.
    if (bMarkers && nStyle < 1 && IsDockedAtSide() && HasWindow(m_pDockBar)
        && ScreenRect(m_pDockBar->GetSafeHwnd()).PtInRect(pt))
        return;
    st.m_rc.SetRectEmpty();
    st.m_nCode = 0;
    st.m_nCircle = 0;
    st.SetTarget(nullptr);
    st.m_nFlags &= ~0x02;
    // Smallest space the bar needs to be docked, with a floor of 8 pixels so that a bar reporting
    // no minimum does not fit into nothing.
    const int cx = std::max(CalcMinWidth(), 8);
    const int cy = std::max(CalcMinHeight(), 8);
    // Without markers the floating frame stays in place during the drag and covers what lies
    // beneath it; over it the bar goes on floating instead of docking to something hidden.
    if (nStyle < 1 && !bForceFloat && IsFloating()) {
        CFrameWnd* pMini = GetParentFrame();
        if (pMini != nullptr && pMini->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) && ScreenRect(pMini->GetSafeHwnd()).PtInRect(pt))
            bForceFloat = true;
    }
    const DWORD dwDock = m_dwDockStyle;
    if (nStyle >= 1) {
        // Over a dock marker: its code and target.
        CExtDynDockMarkerWnd* pMarker =
            DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, CWnd::FromHandlePermanent(::WindowFromPoint(pt)));
        // FromHandlePermanent gives null for a window without a permanent MFC object, so foreign
        // windows under the cursor are not taken for markers.
        if (pMarker != nullptr && CExtDynDockMarkerWnd::IsValidPosition(pMarker->m_nPosition)) {
            int nCode = pMarker->GetDropCode();
            CWnd* pTargetWnd = pMarker->m_hWndTarget != nullptr ? CWnd::FromHandlePermanent(pMarker->m_hWndTarget) : nullptr;
            CExtControlBar* pTargetBar = DYNAMIC_DOWNCAST(CExtControlBar, pTargetWnd);
            // Codes 22 to 25 place the bar beside the target, 26 makes a tab of it. Both bars have
            // to agree, so the question is asked in both directions; a refusal turns the code into
            // 0.
            if (nCode >= 22 && nCode <= 25
                && !(pTargetBar != nullptr && CanDockBeside(pTargetBar) && pTargetBar->CanDockBeside(this)))
                nCode = 0;
            if (nCode == 26 && !(pTargetBar != nullptr && CanTabWith(pTargetBar) && pTargetBar->CanTabWith(this)))
                nCode = 0;
            if (nCode != 0) {
                st.m_nCode = nCode;
                st.SetTarget(pTargetWnd);
                if (nCode == 26) {
                    // A tab container with its strip: a tab among its tabs, at the cursor.
                    if (CExtDynTabWnd* pStrip = VisibleTabStrip(pTargetBar)) {
                        const CRect rcStrip = ScreenRect(pStrip->GetSafeHwnd());
                        st.m_nCode = 30;
                        // The cursor is over the marker and not over the strip, so only its
                        // horizontal position counts: the point is set to the strip's middle
                        // height and at least 2 pixels inside its left edge. With the strip
                        // starting at 100, a cursor at 90 tests 102.
                        st.m_nTabIndex = pStrip->HitTestScreen(CPoint(std::max(pt.x, rcStrip.left + 2), rcStrip.CenterPoint().y));
                        // No tab hit means behind the last one.
                        if (st.m_nTabIndex < 0)
                            st.m_nTabIndex = pStrip->GetItemCount();
                    } else if (DYNAMIC_DOWNCAST(CExtDynTabControlBar, pTargetBar) != nullptr) {
                        st.m_rc = ScreenRect(pTargetBar->GetSafeHwnd());
                    }
                }
                return;
            }
            // A marker that offers nothing usable still covers what lies below; the bar floats
            // rather than docking to something the marker hides.
            bForceFloat = true;
        }
    }
    // The bands of a bar T under the cursor: its tab band (27, 28 over a container with a
    // strip), top and bottom bands (1, 2), the container's strip (29), left and right bands
    // (3, 4). bNested: the nested-docking rules (the halves must hold both bars, the
    // rectangle spans T's dock bar); otherwise the rules of a bar over a docked bar.
    auto bandsOf = [&](CExtControlBar* pT, bool bNested) {
        const CRect rcT = ScreenRect(pT->GetSafeHwnd());
        const CRect rcTDock = HasWindow(pT->m_pDockBar) ? ScreenRect(pT->m_pDockBar->GetSafeHwnd()) : rcT;
        const bool bTab = CanTabWith(pT) && pT->CanTabWith(this);
        const bool bBeside = CanDockBeside(pT) && pT->CanDockBeside(this);
        // A bar in a floating dock bar is treated as docked at the top, that is, horizontally.
        const UINT nSide = pT->GetDockBarCtrlId() == AFX_IDW_DOCKBAR_FLOAT ? AFX_IDW_DOCKBAR_TOP : pT->GetDockBarCtrlId();
        const bool bTHorz = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
        // For docked targets in marker mode a split across the dock bar's direction is not
        // offered: no top or bottom band in a horizontal dock bar, no side bands in a vertical
        // one.
        const bool bNoVertBands = !bNested && bMarkers && bTHorz;
        const bool bNoSideBands = !bNested && bMarkers && !bTHorz;
        CExtDynTabWnd* pStrip = bTab ? VisibleTabStrip(pT) : nullptr;
        // Nested, half of the target has to hold either bar. With a target 100 high and minimum
        // heights of 30 and 40, 50 is enough; with 60 for one of them the vertical bands are off.
        const bool bFirst = bNested ? (rcT.Width() >= cx && rcT.Height() / 2 >= cy && rcT.Height() / 2 >= pT->CalcMinHeight())
                                    : (rcT.Width() >= cx && cy <= 64 && pT->CalcMinHeight() <= 64);
        bool bTried = false;
        if (bFirst) {
            bTried = true;
            int nTop = rcT.top;
            if (bTab) {
                if (pt.y >= rcT.top && pt.y < rcT.top + 32) {
                    st.m_nCode = pStrip != nullptr ? 28 : 27;
                    st.m_rc = rcT;
                }
                nTop += 32;
            }
            if (st.m_nCode == 0 && bNested && !bBeside) {
                // Tabbing was missed and the two may not stand side by side. Raising the flag also
                // keeps the later stages from docking the bar at an edge beneath this one.
                bForceFloat = true;
            } else if (st.m_nCode == 0) {
                int nBottom = rcT.bottom;
                // The strip counts before the bands, and the bottom band ends where the strip
                // begins, so the two do not overlap.
                if (pStrip != nullptr) {
                    const CRect rcStrip = ScreenRect(pStrip->GetSafeHwnd());
                    if (rcStrip.PtInRect(pt)) {
                        st.m_nCode = 29;
                        st.m_rc = rcT;
                        st.m_nTabIndex = pStrip->HitTestScreen(pt);
                        if (st.m_nTabIndex < 0)
                            st.m_nTabIndex = pStrip->GetItemCount();
                    }
                    nBottom = rcStrip.top;
                }
                if (st.m_nCode != 0) {
                } else if (pt.y >= nTop && pt.y < nTop + 32) {
                    if (!bNoVertBands) {
                        st.m_nCode = 1;
                        st.m_rc.SetRect(rcT.left, rcT.top, rcT.right, rcT.top + rcT.Height() / 2);
                    }
                } else if (pt.y >= nBottom - 32 && pt.y < nBottom) {
                    if (!bNoVertBands) {
                        st.m_nCode = 2;
                        st.m_rc.SetRect(rcT.left, nBottom - rcT.Height() / 2, rcT.right, nBottom);
                    }
                }
                // A nested split above or below spans the dock bar's full width, so the rectangle
                // is widened to it; codes 3 and 4 do the same with the height.
                if (bNested && (st.m_nCode == 1 || st.m_nCode == 2)) {
                    st.m_rc.left = rcTDock.left;
                    st.m_rc.right = rcTDock.right;
                }
            }
        }
        const bool bSecond = bNested ? (rcT.Height() >= cy && rcT.Width() / 2 >= cx && rcT.Width() / 2 >= pT->CalcMinWidth())
                                     : (rcT.Height() >= cy && cx <= 64 && pT->CalcMinWidth() <= 64);
        if (!bForceFloat && st.m_nCode == 0 && bSecond && (!bNested || bBeside || !bTried) && !bNoSideBands) {
            if (pt.x >= rcT.left && pt.x < rcT.left + 32) {
                st.m_nCode = 3;
                st.m_rc.SetRect(rcT.left, rcT.top, rcT.left + rcT.Width() / 2, rcT.bottom);
            } else if (pt.x >= rcT.right - 32 && pt.x < rcT.right) {
                st.m_nCode = 4;
                st.m_rc.SetRect(rcT.right - rcT.Width() / 2, rcT.top, rcT.right, rcT.bottom);
            }
            if (bNested && (st.m_nCode == 3 || st.m_nCode == 4)) {
                st.m_rc.top = rcTDock.top;
                st.m_rc.bottom = rcTDock.bottom;
            }
        }
        if (st.m_nCode == 0)
            return;
        st.SetTarget(pT);
        // Bit 0x02 marks a split beside a bar, and is taken back when a docked target stands alone
        // in its row. It is one of the two flag bits compared by operator==.
        if (st.m_nCode >= 1 && st.m_nCode <= 4)
            st.m_nFlags |= 0x02;
        else
            st.m_nFlags &= ~0x02;
        if (!bNested && !pT->IsFloating() && pT->IsSingleVisibleOnRow(false, false))
            st.m_nFlags &= ~0x02;
        // The place found is dropped if the bar would not fit. Nested both dimensions are tested,
        // otherwise only the one along the target's row.
        const bool bTooSmall = bNested ? (st.m_rc.Width() < cx || st.m_rc.Height() < cy)
                                       : (bTHorz ? st.m_rc.Width() < cx : st.m_rc.Height() < cy);
        if (bTooSmall) {
            st.m_nCode = 0;
            st.m_nTabIndex = 0;
            st.SetTarget(nullptr);
            st.m_rc.SetRectEmpty();
        }
    };
    if (!bForceFloat && HasWindow(pFrame)) {
        // Beside (or tabbed with) a bar under the cursor.
        CExtControlBar* pT = IsNestedDockingAllowed() ? BarUnderPoint(this, pFrame, pt, true, nullptr) : nullptr;
        if (pT != nullptr && pT != this && (dwDock & CBRS_ALIGN_ANY) != 0)
            bandsOf(pT, true);
        // The frame's edges: a new circle 1 at that side.
        if (st.m_nCode == 0 && !bForceFloat) {
            CRect rcClient;
            ::GetClientRect(pFrame->GetSafeHwnd(), &rcClient);
            ::MapWindowPoints(pFrame->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
            CRect rcOuter = rcClient;
            rcOuter.InflateRect(12, 12);
            if (rcOuter.PtInRect(pt)) {
                struct Band { DWORD dwAlign; int nCode; CRect rc; };
                const Band bands[] = {
                    {CBRS_ALIGN_TOP, 9, CRect(rcClient.left, rcClient.top, rcClient.right, rcClient.top + 16)},
                    {CBRS_ALIGN_BOTTOM, 10, CRect(rcClient.left, rcClient.bottom - 16, rcClient.right, rcClient.bottom)},
                    {CBRS_ALIGN_LEFT, 11, CRect(rcClient.left, rcClient.top, rcClient.left + 16, rcClient.bottom)},
                    {CBRS_ALIGN_RIGHT, 12, CRect(rcClient.right - 16, rcClient.top, rcClient.right, rcClient.bottom)},
                };
                // The first allowed band that holds the point wins. In the upper left corner that
                // is the top, code 9; if the bar may not dock at the top, the left side, code 11.
                for (const Band& b : bands) {
                    if ((dwDock & b.dwAlign) == 0 || !b.rc.PtInRect(pt))
                        continue;
                    st.m_nCode = b.nCode;
                    st.m_nCircle = 1;
                    // Full length of the client area at that side, as thick as the bar's docked
                    // size: height for top and bottom, width for left and right.
                    st.m_rc = rcClient;
                    switch (b.nCode) {
                    case 9: st.m_rc.bottom = st.m_rc.top + m_sizeDockedH.cy; break;
                    case 10: st.m_rc.top = st.m_rc.bottom - m_sizeDockedH.cy; break;
                    case 11: st.m_rc.right = st.m_rc.left + m_sizeDockedV.cx; break;
                    default: st.m_rc.left = st.m_rc.right - m_sizeDockedV.cx; break;
                    }
                    break;
                }
            }
        }
        // The central area's edges: the outer dock bar of that side.
        if (st.m_nCode == 0 && !bForceFloat) {
            // The central area is measured only while the cursor is within 32 pixels of the frame
            // window.
            CRect rcFrame = ScreenRect(pFrame->GetSafeHwnd());
            rcFrame.InflateRect(32, 32);
            if (rcFrame.PtInRect(pt)) {
                const CRect rcCentral = CentralArea(pFrame);
                // The new row takes at most three quarters of the central area, so some of the
                // view stays visible. With 400 pixels of height the limit is 300: a docked height
                // of 350 becomes 300, one of 120 stays. DockToTarget writes the resulting size
                // back into the bar.
                const int cxArea = rcCentral.Width() * 3 / 4, cyArea = rcCentral.Height() * 3 / 4;
                struct Band { DWORD dwAlign; int nCode; UINT nID; CRect rc; };
                const Band bands[] = {
                    {CBRS_ALIGN_TOP, 5, AFX_IDW_DOCKBAR_TOP, CRect(rcCentral.left, rcCentral.top, rcCentral.right, rcCentral.top + 12)},
                    {CBRS_ALIGN_BOTTOM, 6, AFX_IDW_DOCKBAR_BOTTOM, CRect(rcCentral.left, rcCentral.bottom - 12, rcCentral.right, rcCentral.bottom)},
                    {CBRS_ALIGN_LEFT, 7, AFX_IDW_DOCKBAR_LEFT, CRect(rcCentral.left, rcCentral.top, rcCentral.left + 12, rcCentral.bottom)},
                    {CBRS_ALIGN_RIGHT, 8, AFX_IDW_DOCKBAR_RIGHT, CRect(rcCentral.right - 12, rcCentral.top, rcCentral.right, rcCentral.bottom)},
                };
                for (const Band& b : bands) {
                    if ((dwDock & b.dwAlign) == 0)
                        continue;
                    CControlBar* pSideDock = pFrame->GetControlBar(b.nID);
                    // Over the outer dock bar that already holds the bar there is nothing to
                    // change: code 13, decided before that side's band is tested.
                    if (GetDockBarCtrlId() == b.nID && pSideDock != nullptr
                        && ScreenRect(pSideDock->GetSafeHwnd()).PtInRect(pt)) {
                        st.m_nCode = 13;
                        break;
                    }
                    if (!b.rc.PtInRect(pt))
                        continue;
                    st.m_nCode = b.nCode;
                    st.m_rc = rcCentral;
                    switch (b.nCode) {
                    case 5: st.m_rc.bottom = st.m_rc.top + std::min<int>(m_sizeDockedH.cy, cyArea); break;
                    case 6: st.m_rc.top = st.m_rc.bottom - std::min<int>(m_sizeDockedH.cy, cyArea); break;
                    case 7: st.m_rc.right = st.m_rc.left + std::min<int>(m_sizeDockedV.cx, cxArea); break;
                    default: st.m_rc.left = st.m_rc.right - std::min<int>(m_sizeDockedV.cx, cxArea); break;
                    }
                    break;
                }
            }
        }
        // Over a docked bar: its own place, or its bands.
        if (st.m_nCode == 0 && !bForceFloat) {
            int nCount = 0;
            CExtControlBar* pT = BarUnderPoint(this, pFrame, pt, false, &nCount);
            // The bar's own window goes before whatever else was found, and the count is forced to
            // 1, so that over itself the bar keeps its place.
            if (IsDockedAtSide() && HasWindow(this) && ScreenRect(m_hWnd).PtInRect(pt)) {
                pT = this;
                nCount = 1;
            }
            if (nCount == 1 && pT == this) {
                st.m_nCode = 13;
                st.SetTarget(this);
                st.m_rc = ScreenRect(m_hWnd);
            } else if (nCount == 1 && pT != nullptr) {
                const UINT nSide = pT->GetDockBarCtrlId() == AFX_IDW_DOCKBAR_FLOAT ? AFX_IDW_DOCKBAR_TOP : pT->GetDockBarCtrlId();
                CExtDockBar* pTDock = DYNAMIC_DOWNCAST(CExtDockBar, pT->m_pDockBar);
                // Without nested docking only dock bars of circle 0, the outermost level, accept a
                // bar here.
                const bool bCircleOk = IsNestedDockingAllowed() || (pTDock != nullptr && pTDock->GetCircleNo() == 0);
                DWORD dwSide = 0;
                switch (nSide) {
                case AFX_IDW_DOCKBAR_TOP: dwSide = CBRS_ALIGN_TOP; break;
                case AFX_IDW_DOCKBAR_BOTTOM: dwSide = CBRS_ALIGN_BOTTOM; break;
                case AFX_IDW_DOCKBAR_LEFT: dwSide = CBRS_ALIGN_LEFT; break;
                case AFX_IDW_DOCKBAR_RIGHT: dwSide = CBRS_ALIGN_RIGHT; break;
                default: break;
                }
                if (bCircleOk && (dwDock & dwSide) != 0)
                    bandsOf(pT, false);
            }
        }
    }
    // With dock markers the markers offer every other place.
    if (nStyle >= 1 && st.m_nCode != 0 && (st.m_nCode < 28 || st.m_nCode > 30)) {
        st.m_nCode = 0;
        st.m_nTabIndex = 0;
        st.SetTarget(nullptr);
        st.m_rc.SetRectEmpty();
        st.m_nFlags &= ~0x02;
    }
    if (st.m_nCode == 0) {
        // Floating under the cursor.
        if (IsFloating()) {
            // The mini frame's rectangle is moved so that the grab point is under the cursor.
            // Cursor (500,300), grab point (40,8) and a caption of 200 by 20 give a half size of
            // 10 and the corner (450,282).
            CFrameWnd* pMini = GetParentFrame();
            CRect rc = ScreenRect(pMini != nullptr ? pMini->GetSafeHwnd() : m_hWnd);
            rc.OffsetRect(pt.x - m_ptGrabFloat.x - rc.left, pt.y - m_ptGrabFloat.y - rc.top);
            // The frame's caption: the cursor holds it half its size further in.
            if (CExtMiniDockFrameWnd* pExtMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pMini)) {
                const CRect rcCaption = pExtMini->GetCaptionRect();
                if (!rcCaption.IsRectEmpty()) {
                    const int nHalf = std::min(rcCaption.Width(), rcCaption.Height()) / 2;
                    rc.OffsetRect(-nHalf, -nHalf);
                }
            }
            st.m_rc = rc;
        } else {
            // A docked bar takes its remembered floating size; m_ptGrabFloat is then the default
            // point, as the real one was stored for the docked orientation.
            st.m_rc.SetRect(pt.x, pt.y, pt.x + m_sizeFloated.cx, pt.y + m_sizeFloated.cy);
            st.m_rc.OffsetRect(-m_ptGrabFloat.x, -m_ptGrabFloat.y);
        }
    }
}

namespace {

// Extents of a rectangle along and across a row of an outer dock bar.
int AlongStart(const CRect& rc, bool bHorz) { return bHorz ? rc.left : rc.top; }
// The helpers let one piece of code serve both orientations: in a horizontal dock bar "along" is x
// and "across" is y, in a vertical one the other way round.
int AcrossStart(const CRect& rc, bool bHorz) { return bHorz ? rc.top : rc.left; }
int AcrossEnd(const CRect& rc, bool bHorz) { return bHorz ? rc.bottom : rc.right; }
int AlongLength(const CRect& rc, bool bHorz) { return bHorz ? rc.Width() : rc.Height(); }
int AlongOf(const CSize& s, bool bHorz) { return bHorz ? s.cx : s.cy; }
int AlongOf(const CPoint& p, bool bHorz) { return bHorz ? p.x : p.y; }
int AcrossOf(const CPoint& p, bool bHorz) { return bHorz ? p.y : p.x; }

// Lays an outer dock bar out again after a bar moved in it: the dock bar lays its rows out
// (with and without stretching) in the length the frame gave it; the frame follows only when
// that changed the dock bar's extent across its rows, or when the dock bar is hidden.
void RelayOuterDockBar(CDockBar* pDock, CFrameWnd* pFrame)
{
    // Stays true for a hidden dock bar, whose changed extent is known only after the frame has
    // laid it out.
    bool bFrame = true;
    if (HasWindow(pDock)) {
        const HWND hDock = pDock->GetSafeHwnd();
        ::InvalidateRect(hDock, nullptr, TRUE);
        if (::IsWindowVisible(hDock)) {
            const bool bHorz = (pDock->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
            const CRect rcDock = ScreenRect(hDock);
            const int nNow = bHorz ? rcDock.Height() : rcDock.Width();
            const CRect rcLayoutOld = pDock->m_rectLayout;
            const BOOL bQueryOld = pDock->m_bLayoutQuery;
            // The dock bar lays its rows out inside m_rectLayout, and with the query flag off it
            // moves the windows instead of only measuring. Both members belong to the frame's
            // layout pass and are put back afterwards.
            pDock->m_rectLayout = CRect(CPoint(0, 0), rcDock.Size());
            pDock->m_bLayoutQuery = FALSE;
            const CSize sizeStretched = pDock->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
            const CSize sizeFixed = pDock->CalcFixedLayout(FALSE, bHorz ? TRUE : FALSE);
            pDock->m_rectLayout = rcLayoutOld;
            pDock->m_bLayoutQuery = bQueryOld;
            // A horizontal dock bar 50 high that still needs 50 in both passes leaves the frame
            // alone; if a new row makes it 75, the frame has to give it the space.
            bFrame = (bHorz ? sizeStretched.cy : sizeStretched.cx) != nNow
                || (bHorz ? sizeFixed.cy : sizeFixed.cx) != nNow;
        }
    }
    if (bFrame && HasWindow(pFrame))
        pFrame->RecalcLayout();
    FlushPendingPaintMessages();
}

// The caption extent that a floating bar's frame is held by.
int FloatingCaptionExtent(CExtControlBar* pBar)
{
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame())) {
        const CRect rc = pMini->GetCaptionRect();
        if (!rc.IsRectEmpty())
            return std::min(rc.Width(), rc.Height());
    }
    return ::GetSystemMetrics(SM_CYSMCAPTION);
}

} // namespace

namespace {

void SwapRowWithNeighbour(CExtControlBar* pBar, CExtDockBar* pDock, const std::vector<CControlBar*>& arrNext,
                          bool bBefore);

// Places a fixed bar dragged to a screen point into one of the frame's outer dock bars
// (slid along its row, moved to another row, or docked at the point when it comes from
// elsewhere); false when that dock bar does not take it.
bool PlaceFixedBarInZone(CExtControlBar* pBar, CExtDockBar* pDock, CPoint pt)
{
    // The bar and the dock bar have to share at least one alignment bit, or the bar may not dock
    // at that side.
    if (pDock == nullptr || !HasWindow(pDock) || (pBar->m_dwDockStyle & pDock->m_dwStyle & CBRS_ALIGN_ANY) == 0)
        return false;
    CFrameWnd* pFrame = pBar->GetDockingFrame();
    const bool bHorz = (pDock->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // Each orientation has its own grab point; the bar's origin is the cursor less that point.
    const CPoint ptGrab = bHorz ? pBar->m_ptGrabH : pBar->m_ptGrabV;
    const HWND hDock = pDock->GetSafeHwnd();
    CPoint ptInDock(pt.x - ptGrab.x, pt.y - ptGrab.y);
    ::ScreenToClient(hDock, &ptInDock);

    if (pBar->m_pDockBar != pDock) {
        // Into another dock bar: at the cursor, as long as the bar is laid out there.
        const CSize size = pBar->CalcFixedLayout(FALSE, bHorz ? TRUE : FALSE);
        const CRect rc(CPoint(pt.x - ptGrab.x, pt.y - ptGrab.y), size);
        pBar->ResetRowOrderRecord();
        CFrameWnd* pOldMini = pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
        // The handle is kept, not the pointer: docking the last bar out of a mini frame can
        // destroy the frame object.
        const HWND hOldMini = pOldMini != nullptr ? pOldMini->GetSafeHwnd() : nullptr;
        pDock->DockControlBar(pBar, &rc, true, false);
        // Still true, although the bar's window is gone: the dock bar took it, and the caller must
        // not go on to another zone with it.
        if (!HasWindow(pBar))
            return true;
        if (pBar->IsCustomizeMode() && !pBar->IsSingleVisibleOnRow(false, false))
            pBar->PlaceOnOwnRow();
        pBar->PromoteInRowOrder();
        if (HasWindow(pFrame))
            pFrame->RecalcLayout();
        // The mini frame that held it is left without bars.
        if (hOldMini != nullptr && ::IsWindow(hOldMini))
            if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(hOldMini)))
                if (pMini->m_wndDockBar.GetDockedCount() == 0)
                    pMini->DestroyWindow();
        // The change of parent can cost the bar the mouse, and without the capture the drag loop
        // would cancel.
        if (::GetCapture() != pBar->m_hWnd)
            ::SetCapture(pBar->m_hWnd);
        return true;
    }

    // Its own dock bar: along the row, or into another row.
    const CRect rcBar = WindowRectIn(pBar->m_hWnd, hDock);
    // How far the bar has to move along its row. With the grab point at 10, the cursor at 210 and
    // the bar starting at 150 the distance is 50.
    const int nDelta = AlongOf(ptInDock, bHorz) - AlongStart(rcBar, bHorz);
    std::vector<CControlBar*> arrRow;
    CRect rcUnion;
    bool bRowFull = false;
    pBar->GetRowBars(arrRow, &rcUnion, nullptr, nullptr, &bRowFull);
    ::MapWindowPoints(nullptr, hDock, reinterpret_cast<LPPOINT>(&rcUnion), 2);
    CPoint ptCursor = pt;
    ::ScreenToClient(hDock, &ptCursor);
    const int nAcross = AcrossOf(ptCursor, bHorz);
    const int nBandStart = AcrossStart(rcUnion, bHorz) - 1;
    const int nBandEnd = AcrossEnd(rcUnion, bHorz) + 1;
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hDock));
    const bool bNearEdgeFirst = nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_LEFT;
    // The row's limits across, with a margin on the side towards the view. A top dock bar's row
    // from 27 to 54 gives limits 28 and 55, so 29 to 54 count as inside; in a bottom dock bar the
    // limits are 26 and 53. Past these values the bar leaves its row.
    const int nLow = bNearEdgeFirst ? nBandStart + 2 : nBandStart;
    const int nHigh = bNearEdgeFirst ? nBandEnd : nBandEnd - 2;
    const bool bInBand = nAcross > nLow && nAcross < nHigh;
    // Which way the bar leaves: before means towards smaller coordinates, up or left.
    const bool bBefore = nAcross <= nLow;

    // Moves the bar along its row by nDelta. As in RelayOuterDockBar, the layout rectangle is set
    // to the dock bar's own size and the query flag turned off for the duration, so that the row
    // is laid out now and not by the frame later.
    auto slide = [&]() {
        const CRect rcLayoutOld = pDock->m_rectLayout;
        const BOOL bQueryOld = pDock->m_bLayoutQuery;
        CRect rcDockWnd = ScreenRect(hDock);
        rcDockWnd.OffsetRect(-rcDockWnd.left, -rcDockWnd.top);
        pDock->m_rectLayout = rcDockWnd;
        pDock->m_bLayoutQuery = FALSE;
        CExtBarRowOrderRecord* pRec = pBar->GetRowOrderRecord();
        if (pBar->DocksAsFixedBar() && pRec != nullptr) {
            if (pRec->m_nKey != 0 && !pBar->OccupiesFullRow()) {
                // The slide gives the bar its place anew: the record starts over as a fresh
                // one (flags 1), and bit 0 goes when the old record had it, or, in the top and
                // bottom dock bars, when the old place was as wide or as high as the dock bar.
                const CExtBarRowOrderRecord recOld = *pRec;
                *pRec = CExtBarRowOrderRecord();
                pRec->m_dwFlags = 0x01;
                bool bClear = (recOld.m_dwFlags & 0x01) != 0;
                if (!bClear && (nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM)) {
                    CRect rcClient;
                    ::GetClientRect(hDock, &rcClient);
                    bClear = recOld.m_rcPreferred.Width() >= rcClient.Width()
                        || recOld.m_rcPreferred.Height() >= rcClient.Height();
                }
                if (bClear)
                    pRec->m_dwFlags &= ~DWORD(0x01);
            }
            // A bar without a key has no rank among its neighbours yet and gets one before the row
            // is laid out.
            if (pRec->m_nKey == 0)
                pDock->PromoteBarInRowOrder(pBar);
        }
        bool bFull = false;
        pDock->SlideBarInRow(pBar, nDelta, &bFull);
        pDock->m_rectLayout = rcLayoutOld;
        pDock->m_bLayoutQuery = bQueryOld;
        FlushPendingPaintMessages();
    };
    if (bInBand) {
        slide();
        return true;
    }
    // Hidden bars share a row without taking space, so only visible ones decide whether the bar is
    // alone.
    int nVisibleInRow = 0;
    for (CControlBar* p : arrRow)
        if (p->IsVisible())
            ++nVisibleInRow;
    if (nVisibleInRow > 1) {
        // Out of a shared row: a row of its own before or after it. The fresh record takes
        // the place the bar has in its new row (the first pass), which the second lays out.
        pBar->ResetRowOrderRecord();
        pDock->DockControlBarNextToRow(pBar, pBar, bBefore);
        pDock->RelayRowFromRecords(pBar);
        pDock->RelayRowFromRecords(pBar);
        RelayOuterDockBar(pDock, pFrame);
        return true;
    }
    // Alone in its row: into the neighbouring row on the cursor's side, or the rows swap.
    std::vector<CControlBar*> arrNext;
    CRect rcNext;
    bool bNextFull = false;
    pBar->GetAdjacentRowBars(!bBefore, arrNext, &rcNext, nullptr, nullptr, &bNextFull);
    // No row on that side, the bar is in the outermost one already: only the movement along the
    // row is left.
    if (arrNext.empty()) {
        slide();
        return true;
    }
    ::MapWindowPoints(nullptr, hDock, reinterpret_cast<LPPOINT>(&rcNext), 2);
    CRect rcDockClient;
    ::GetClientRect(hDock, &rcDockClient);
    const int nDockLength = AlongLength(rcDockClient, bHorz);
    // A row reported as full may only look so because its bars are stretched. It is measured again
    // with the fixed bars at their minimum plus borders and the others at their present length.
    // With a dock length of 800 and a row needing 608, a bar of 150 fits (758), one of 200 does
    // not (808).
    if (bNextFull && !bRowFull) {
        int nSum = 0;
        for (CControlBar* p : arrNext) {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p);
            if (pExt != nullptr && pExt->IsFixedMode() && !pExt->OccupiesFullRow()) {
                CRect rcW, rcC;
                ::GetWindowRect(p->GetSafeHwnd(), &rcW);
                ::GetClientRect(p->GetSafeHwnd(), &rcC);
                nSum += AlongOf(pExt->CalcMinSize(), bHorz) + AlongLength(rcW, bHorz) - AlongLength(rcC, bHorz);
            } else {
                nSum += AlongLength(WindowRectIn(p->GetSafeHwnd(), hDock), bHorz);
            }
        }
        bNextFull = nSum + AlongOf(pBar->CalcMinSize(), bHorz) >= nDockLength;
    }
    // The neighbouring row, stretched over the dock bar's whole window and moved across
    // onto this row.
    CRect rcDockWnd = ScreenRect(hDock);
    ::MapWindowPoints(nullptr, hDock, reinterpret_cast<LPPOINT>(&rcDockWnd), 2);
    // With bBefore this is where the neighbouring row would stand after a swap. Say it lies at 0
    // to 54 and the bar's row at 54 to 81: the shift is 27 and the rectangle 27 to 81. A cursor at
    // 40 is inside, so the rows stay; swapped, the cursor would be over the other row and the next
    // step would turn them round again. A cursor at 20 swaps them.
    CRect rcTest = rcNext;
    if (bHorz) {
        rcTest.left = rcDockWnd.left;
        rcTest.right = rcDockWnd.right;
    } else {
        rcTest.top = rcDockWnd.top;
        rcTest.bottom = rcDockWnd.bottom;
    }
    const int nShift = bBefore ? AcrossEnd(rcUnion, bHorz) - AcrossEnd(rcNext, bHorz)
                               : AcrossEnd(rcNext, bHorz) - AcrossEnd(rcUnion, bHorz);
    if (bHorz)
        rcTest.OffsetRect(0, nShift);
    else
        rcTest.OffsetRect(nShift, 0);
    const bool bInTest = rcTest.PtInRect(ptCursor) != FALSE;
    auto swapRows = [&]() {
        SwapRowWithNeighbour(pBar, pDock, arrNext, bBefore);
        RelayOuterDockBar(pDock, pFrame);
    };
    // The neighbouring row cannot take the bar, the bar fills its row, or it stands alone in
    // customize mode: the rows are swapped as a whole, or the bar only slides.
    if (bNextFull || bRowFull || (pBar->IsCustomizeMode() && pBar->IsSingleVisibleOnRow(false, false))) {
        if (!bInTest)
            swapRows();
        else
            slide();
        return true;
    }
    // The bar joins the neighbouring row at the shifted position. Only if that fails does the
    // choice between swapping and sliding come up again.
    if (pDock->MoveBarToRow(pBar, arrNext, nDelta)) {
        pDock->RelayRowFromRecords(pBar);
        RelayOuterDockBar(pDock, pFrame);
        return true;
    }
    if (!bInTest) {
        pDock->RelayRowFromRecords(pBar);
        swapRows();
    } else {
        slide();
    }
    return true;
}

// The neighbouring row (its bars given) and the bar's own row change places.
void SwapRowWithNeighbour(CExtControlBar* pBar, CExtDockBar* pDock, const std::vector<CControlBar*>& arrNext,
                          bool bBefore)
{
    // The neighbouring row with its row break leaves the array and comes back on the far
    // side of this bar's row.
    CPtrArray& arr = pDock->m_arrBars;
    // The dock bar's array holds rows separated by null entries, with a leading null at index 0; a
    // valid bar position is therefore above 0.
    int nFirst = INT_MAX, nLast = -1;
    for (CControlBar* p : arrNext) {
        const int n = pDock->FindBar(p);
        if (n > 0) {
            nFirst = std::min(nFirst, n);
            nLast = std::max(nLast, n);
        }
    }
    if (nLast < 0)
        return;
    // Whole row: out to the row breaks round it (place holders included).
    while (nFirst > 1 && arr[nFirst - 1] != nullptr)
        --nFirst;
    while (nLast + 1 < arr.GetSize() && arr[nLast + 1] != nullptr)
        ++nLast;
    std::vector<void*> arrMoved;
    for (int i = nFirst; i <= nLast; ++i)
        arrMoved.push_back(arr[i]);
    // The entries and the row break after them.
    const int nRemove = (nLast + 1 < arr.GetSize()) ? nLast - nFirst + 2 : nLast - nFirst + 1;
    arr.RemoveAt(nFirst, nRemove);
    // Looked up after the removal, because positions behind the removed row have moved.
    int nOwn = pDock->FindBar(pBar);
    if (nOwn <= 0)
        return;
    int nInsert = 0;
    if (bBefore) {
        // After this bar's row.
        int nEnd = nOwn;
        while (nEnd + 1 < arr.GetSize() && arr[nEnd + 1] != nullptr)
            ++nEnd;
        // The own row may be the last one without a closing break; it gets one, so that the
        // insertion point lies behind a break.
        if (nEnd + 1 >= arr.GetSize())
            arr.Add(static_cast<void*>(nullptr));
        nInsert = nEnd + 2;
    } else {
        // Before this bar's row (never before the array's first entry).
        int nStart = nOwn;
        while (nStart > 1 && arr[nStart - 1] != nullptr)
            --nStart;
        nInsert = std::max(nStart, 1);
    }
    // The break goes in first and the entries in front of it at the same index, last one first,
    // which keeps their order. In the example N is inserted at 3: null, B, null, N, null.
    arr.InsertAt(nInsert, static_cast<void*>(nullptr));
    for (auto it = arrMoved.rbegin(); it != arrMoved.rend(); ++it)
        arr.InsertAt(nInsert, *it);
    // No row break may follow another.
    for (int i = arr.GetSize() - 1; i > 0; --i)
        if (arr[i] == nullptr && arr[i - 1] == nullptr && i - 1 > 0)
            arr.RemoveAt(i);
    ::InvalidateRect(pDock->GetSafeHwnd(), nullptr, TRUE);
    ::InvalidateRect(pBar->m_hWnd, nullptr, TRUE);
    for (CControlBar* p : arrNext)
        if (HasWindow(p))
            ::InvalidateRect(p->GetSafeHwnd(), nullptr, TRUE);
}

} // namespace

// Classifies and moves a fixed bar in one go: a zone that takes the point docks or slides the bar
// at once and gives code 13; elsewhere the bar floats at the cursor with code 0. The code is
// therefore a report of what happened, and the drop has nothing left to do.
void CExtControlBar::ClassifyFixedBar(CPoint pt, bool bForceFloat)
{
    InternalDraggingState_t& st = g_DragStateCur;
    st.m_rc.SetRectEmpty();
    st.m_nCode = 0;
    st.m_nCircle = 0;
    st.SetTarget(nullptr);
    CFrameWnd* pFrame = GetDockingFrame();
    if (!HasWindow(pFrame))
        return;
    // The key is read again here and counts in addition to the caller's flag.
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool bTryZones = !bForceFloat && !bCtrl;
    if (bTryZones) {
        CRect rcFrame = ScreenRect(pFrame->GetSafeHwnd());
        rcFrame.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        bTryZones = rcFrame.PtInRect(pt) != FALSE;
    }
    if (bTryZones) {
        // The four zones round the frame's outer dock bars.
        struct Zone { UINT nID; CExtDockBar* pDock; CRect rc; bool bVisible; bool bNear; };
        static const UINT kIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                     AFX_IDW_DOCKBAR_RIGHT};
        const CRect rcFrame = ScreenRect(pFrame->GetSafeHwnd());
        CRect rcClient;
        ::GetClientRect(pFrame->GetSafeHwnd(), &rcClient);
        ::MapWindowPoints(pFrame->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        Zone zones[4];
        for (int i = 0; i < 4; ++i) {
            Zone& z = zones[i];
            z.nID = kIds[i];
            z.pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(kIds[i]));
            z.bVisible = z.pDock != nullptr && IsStyleVisible(z.pDock->GetSafeHwnd());
            CRect rc = rcClient;
            // A hidden dock bar has no usable rectangle; its zone starts as a line at the matching
            // client edge and gets its width from the margins below.
            if (z.bVisible) {
                rc = ScreenRect(z.pDock->GetSafeHwnd());
            } else {
                switch (i) {
                case 0: rc.bottom = rc.top; break;
                case 1: rc.top = rc.bottom; break;
                case 2: rc.right = rc.left; break;
                default: rc.left = rc.right; break;
                }
            }
            // Twelve pixels further inward, and outward up to the frame's edge.
            switch (i) {
            // For a top dock bar from 100 to 150 and a frame starting at 70 the zone is 70 to 162:
            // the frame's edge lies further out than the 12 pixels and wins.
            case 0: rc.top = std::min(rc.top - 12, rcFrame.top); rc.bottom += 12; break;
            case 1: rc.bottom = std::max(rc.bottom + 12, rcFrame.bottom); rc.top -= 12; break;
            case 2: rc.left = std::min(rc.left - 12, rcFrame.left); rc.right += 12; break;
            default: rc.right = std::max(rc.right + 12, rcFrame.right); rc.left -= 12; break;
            }
            z.rc = rc;
        }
        // The side zones run between the top and bottom dock bars. The 12 taken off and added here
        // undo the inward margin of the first two zones, so the corners belong to top and bottom.
        for (int i = 2; i < 4; ++i) {
            zones[i].rc.top = zones[0].rc.bottom - 12;
            zones[i].rc.bottom = zones[1].rc.top + 12;
        }
        // 12 * 3 / 2 = 18 further pixels round each zone, so the zone from 70 to 162 accepts
        // points from 52 to 179.
        const int nFar = ::MulDiv(12, 3, 2);
        for (Zone& z : zones) {
            CRect rcNear = z.rc;
            rcNear.InflateRect(nFar, nFar);
            z.bNear = rcNear.PtInRect(pt) != FALSE;
        }
        // Order of the attempts: the dock bar the bar is in, then other visible ones, then hidden
        // ones. Near a corner, where zones overlap, the bar thus stays in its dock bar instead of
        // jumping between two.
        std::vector<Zone*> arrOrder;
        for (Zone& z : zones)
            if (z.pDock != nullptr && z.pDock == m_pDockBar && z.bNear)
                arrOrder.push_back(&z);
        for (int nPass = 0; nPass < 2; ++nPass)
            for (Zone& z : zones)
                if (z.pDock != nullptr && z.pDock != m_pDockBar && z.bNear && z.bVisible == (nPass == 0))
                    arrOrder.push_back(&z);
        for (Zone* pZone : arrOrder) {
            if (PlaceFixedBarInZone(this, pZone->pDock, pt)) {
                // Reached only when the dock bar has accepted the bar; a refusal goes on to the
                // next zone and in the end to floating.
                st.m_nCode = 13;
                st.SetTarget(pZone->pDock);
                return;
            }
        }
    }

    // Floating under the cursor.
    const CRect rcCaption = GetGripperRect();
    const int d = std::min(rcCaption.Width(), rcCaption.Height());
    if (IsFloating()) {
        CFrameWnd* pMini = GetParentFrame();
        if (pMini == nullptr || !pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            return;
        const int dFrame = FloatingCaptionExtent(this);
        // The caption's thickness and the grab offset are taken off the cursor position. The same
        // formula runs at each step, so the frame keeps its distance to the cursor.
        const CPoint ptFrame(pt.x - dFrame - m_ptGrabFloat.x, pt.y - dFrame / 2 - m_ptGrabFloat.y);
        const CRect rcMini = ScreenRect(pMini->GetSafeHwnd());
        // Moved only when the position differs, which spares the frame a needless layout.
        if (rcMini.TopLeft() != ptFrame) {
            UINT nFlags = SWP_NOSIZE | SWP_NOACTIVATE;
            if (IsCustomizeMode())
                nFlags |= SWP_NOZORDER;
            ::SetWindowPos(pMini->GetSafeHwnd(), HWND_TOP, ptFrame.x, ptFrame.y, 0, 0, nFlags);
            pMini->DelayRecalcLayout();
        }
        // The dock context's last floating position is kept in step, so a later float through MFC
        // starts from the same place.
        if (m_pDockContext != nullptr)
            m_pDockContext->m_ptMRUFloatPos = ptFrame;
        st.m_rc = CRect(ptFrame, rcMini.Size());
        return;
    }
    // First float out of a dock bar: the corner is set by the docked caption's thickness d, as
    // there is no mini frame to measure yet.
    const CPoint ptFloat(pt.x - d, pt.y - d / 2);
    m_ptFloatPos = ptFloat;
    const HWND hWnd = m_hWnd;
    ::SetCapture(hWnd);
    FloatBar(ptFloat.x, ptFloat.y, CBRS_ALIGN_TOP);
    if (!::IsWindow(hWnd))
        return;
    if (m_pDockContext != nullptr)
        m_pDockContext->m_ptMRUFloatPos = ptFloat;
    // From now on the frame follows the cursor from where it was put.
    const int dFrame = FloatingCaptionExtent(this);
    // Chosen so that the formula for a floating bar gives the same corner again. With d = 10 and a
    // frame caption of 18 the offset is (-8,-4): the next step computes x - 18 + 8 = x - 10 and y
    // - 9 + 4 = y - 5, which are d and d / 2. Without it the frame would jump on the second step.
    m_ptGrabFloat = CPoint(d - dFrame, d / 2 - dFrame / 2);
    if (::GetCapture() != hWnd)
        ::SetCapture(hWnd);
    st.m_rc = ScreenRect(GetParentFrame() != nullptr ? GetParentFrame()->GetSafeHwnd() : hWnd);
}

// ---------------------------------------------------------------------------------------
// Drops
bool CExtControlBar::DockBesideBar(CExtControlBar* pBar, UINT nSideID, int nPercent)
{
    if (pBar == nullptr || pBar == this || !HasWindow(pBar) || m_hWnd == nullptr || m_pDockBar == nullptr)
        return false;
    CDockBar* pDock = m_pDockBar;
    CFrameWnd* pFrame = m_pDockSite;
    if (!HasWindow(pDock) || !HasWindow(pFrame))
        return false;
    // Above or below splits the height, left or right the width; at the top and the left the
    // dropped bar comes first. Other IDs are refused before anything is changed.
    const bool bVertSplit = nSideID == AFX_IDW_DOCKBAR_TOP || nSideID == AFX_IDW_DOCKBAR_BOTTOM;
    const bool bOtherFirst = nSideID == AFX_IDW_DOCKBAR_TOP || nSideID == AFX_IDW_DOCKBAR_LEFT;
    if (!bVertSplit && nSideID != AFX_IDW_DOCKBAR_LEFT && nSideID != AFX_IDW_DOCKBAR_RIGHT)
        return false;

    // The split of this bar's place: the dropped bar takes the given share on its side.
    const CRect rcThis = WindowRectIn(m_hWnd, pDock->GetSafeHwnd());
    const int nExtent = bVertSplit ? rcThis.Height() : rcThis.Width();
    // The percentage is limited to 0 to 100. MulDiv rounds, so 50 percent of a height of 301 gives
    // the dropped bar 151, and this bar gets the remaining 150, with no pixel lost between them.
    const int nOther = ::MulDiv(nExtent, std::max(0, std::min(nPercent, 100)), 100);
    CRect rcOther(0, 0, rcThis.Width(), rcThis.Height()), rcRest = rcOther;
    if (bVertSplit) {
        if (bOtherFirst) {
            rcOther.bottom = nOther;
            rcRest.top = nOther;
        } else {
            rcOther.top = rcOther.bottom - nOther;
            rcRest.bottom = rcOther.top;
        }
    } else {
        if (bOtherFirst) {
            rcOther.right = nOther;
            rcRest.left = nOther;
        } else {
            rcOther.left = rcOther.right - nOther;
            rcRest.right = rcOther.left;
        }
    }

    // A row container takes this bar's place; the two become its rows' content (a column
    // for a split above or below, a row for one beside).
    CExtDynControlBar* pContainer = new CExtDynControlBar;
    const DWORD dwStyle = ((static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) | (m_dwStyle & CBRS_ALIGN_ANY))
                           & ~0x00400001u)
        | 0xF10;
    pContainer->m_sizeDockedH = m_sizeDockedH;
    pContainer->m_sizeDockedV = m_sizeDockedV;
    pContainer->m_sizeFloated = rcThis.Size();
    if (!pContainer->CreateInFrame(pFrame, bVertSplit ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP, dwStyle)) {
        // Deleted here only if no window was created for it.
        if (pContainer->GetSafeHwnd() == nullptr)
            delete pContainer;
        return false;
    }
    pContainer->SetOwner(pFrame);
    ::SetParent(pContainer->GetSafeHwnd(), pDock->GetSafeHwnd());
    pContainer->m_pDockBar = pDock;
    pContainer->SetBarStyle((pContainer->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (pDock->m_dwStyle & CBRS_ALIGN_ANY));
    const int nPos = pDock->FindBar(this);
    // The container takes the very entry of this bar, so the row, its breaks and the neighbours
    // stay as they are.
    if (nPos > 0)
        pDock->m_arrBars[nPos] = pContainer;
    // Flag 0x20 is raised on the container, and on both bars below, for as long as parents and
    // positions are half changed, and put back afterwards.
    pContainer->m_nTrackFlags |= 0x20;
    ::SetWindowPos(pContainer->GetSafeHwnd(), nullptr, rcThis.left, rcThis.top, rcThis.Width(), rcThis.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);

    // The dropped bar leaves its former place first.
    if (pBar->m_pDockBar != nullptr) {
        if (CExtDockBar* pOld = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar))
            pOld->RemoveControlBar(pBar, -1, 0, true);
        else
            pBar->m_pDockBar->RemoveControlBar(pBar);
    }
    CFrameWnd* pOldFrame = pBar->GetParentFrame();
    // Kept as a handle and only if it is another frame: it lost a bar and has to be laid out
    // again, but may be gone by then.
    const HWND hOldFrame = pOldFrame != nullptr && pOldFrame != pFrame ? pOldFrame->GetSafeHwnd() : nullptr;

    CExtDockDynBar* pInner = pContainer->m_pWndDynDocker;
    // The inner array is built from scratch: a break, the two bars in visual order, a break. Both
    // are in one row, which in the container's orientation gives a column for a vertical split and
    // a row for a horizontal one.
    pInner->m_arrBars.RemoveAll();
    pInner->m_arrBars.Add(static_cast<void*>(nullptr));
    CExtControlBar* arrOrder[2] = {bOtherFirst ? pBar : this, bOtherFirst ? this : pBar};
    for (CExtControlBar* p : arrOrder) {
        const BYTE nSaved = p->m_nTrackFlags;
        p->m_nTrackFlags |= 0x20;
        pInner->m_arrBars.Add(p);
        ::SetParent(p->GetSafeHwnd(), pInner->GetSafeHwnd());
        // Dock bar, site and alignment bits have to match the new parent; the old alignment and
        // floating bits are replaced by those of the inner dock bar.
        p->m_pDockBar = pInner;
        p->m_pDockSite = pFrame;
        p->SetBarStyle((p->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (pInner->m_dwStyle & CBRS_ALIGN_ANY));
        const CRect& rc = p == pBar ? rcOther : rcRest;
        // Both docked sizes are set to the share of the split, so the next layout keeps the halves
        // in either orientation.
        p->m_sizeDockedH = rc.Size();
        p->m_sizeDockedV = rc.Size();
        ::SetWindowPos(p->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        p->m_nTrackFlags = nSaved;
    }
    pInner->m_arrBars.Add(static_cast<void*>(nullptr));
    // Inside a floating dock bar the inner one has to count as floating too.
    pInner->m_bFloating = pDock->m_bFloating;
    if (pDock->m_bFloating)
        pInner->m_dwStyle |= CBRS_FLOATING;
    else
        pInner->m_dwStyle &= ~CBRS_FLOATING;
    pContainer->m_nTrackFlags &= ~0x20;
    if (!IsStyleVisible(pContainer->GetSafeHwnd()))
        ::ShowWindow(pContainer->GetSafeHwnd(), SW_SHOWNA);

    // MFC leaves place holders with a bar's control ID where it was docked before; the dropped bar
    // now has a real place, so they are removed.
    CExtDockBar::RemovePlaceHolderFromFrame(pFrame, static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pContainer->GetParentFrame()))
        pMini->RecalcLayout();
    else
        pFrame->RecalcLayout();
    if (hOldFrame != nullptr && ::IsWindow(hOldFrame))
        if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hOldFrame)))
            pOld->RecalcLayout();
    // The layouts above run message handlers that can close the container, so its window is tested
    // again before it is used.
    if (!HasWindow(pContainer))
        return false;
    pContainer->RepositionSingleChild(-1, -1, true);
    pContainer->CreateNcAreaButtons();
    pContainer->LayoutNcAreaButtons();
    UpdateOleControlContainerMarks(pFrame);
    return true;
}

// Carries a drop code out. It is called during the drag with bFromMarkers false, where codes 14 to
// 26 only light the marker, and at the end with true, where they dock. The order of kSides has to
// match the numbering of the codes: top, bottom, left, right in each group of four.
bool CExtControlBar::DockToTarget(InternalDraggingState_t& state, bool bFromMarkers)
{
    ClearDragMarkersHover();
    if (state.IsEmpty() || IsFixedMode())
        return false;
    CFrameWnd* pFrame = GetDockingFrame();
    CExtControlBar* pTarget = DYNAMIC_DOWNCAST(CExtControlBar, state.m_pTarget);
    static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
    const int nCode = state.m_nCode;
    if (bFromMarkers && nCode >= 14 && nCode <= 21) {
        // Codes 14 to 17 and 18 to 21 are two groups of the same four sides. Code 19 gives (19 -
        // 14) % 4 = 1, the bottom, with the second argument of DockAtSide true.
        const UINT nSide = kSides[(nCode - 14) % 4];
        return nCode <= 17 ? DockAtSide(nSide, false, pFrame, true) : DockAtSide(nSide, true, pFrame, true);
    }
    // The target does the splitting and takes this bar beside it, each with half of the space.
    if (bFromMarkers && nCode >= 22 && nCode <= 25)
        return pTarget != nullptr && pTarget->DockBesideBar(this, kSides[nCode - 22], 50);
    switch (nCode) {
    case 0: {
        if (!HasWindow(pFrame))
            return false;
        // The bar leaves a row: the neighbour, looked for in one direction and then in the other,
        // inherits its length, so no gap is left behind. A bar that floats already has nothing to
        // hand over and is only moved.
        if (!IsFloating() && m_pDockBar != nullptr) {
            const bool bHorz = IsDockedHorizontally();
            CExtControlBar* pNeighbour = GetRowNeighbour(true, true, true);
            if (pNeighbour == nullptr)
                pNeighbour = GetRowNeighbour(false, true, true);
            if (pNeighbour != nullptr)
                pNeighbour->LengthRef(bHorz) += LengthRef(bHorz);
        }
        const CPoint ptFloat = state.m_rc.TopLeft();
        FloatBar(ptFloat.x, ptFloat.y, CBRS_ALIGN_TOP);
        if (m_pDockContext != nullptr)
            m_pDockContext->m_ptMRUFloatPos = ptFloat;
        // With markers this runs at every step of a live drag; only the auto-hide strips are
        // refreshed here, and the frame's full layout is left to the other branch.
        if (QueryDockMarkerStyle() >= 1) {
            // The bar may have left an auto-hide area's neighbourhood: the strips follow.
            CExtDynAutoHideArea* arrAreas[4] = {};
            if (HasWindow(pFrame))
                CExtDynAutoHideArea::GetFrameAutoHideAreas(pFrame->GetSafeHwnd(), &arrAreas[0], &arrAreas[1],
                                                           &arrAreas[2], &arrAreas[3]);
            for (CExtDynAutoHideArea* pArea : arrAreas)
                if (pArea != nullptr && HasWindow(pArea))
                    pArea->UpdateTabWnd(true);
        } else if (HasWindow(pFrame)) {
            pFrame->RecalcLayout();
        }
        return true;
    }
    case 1:
    case 2:
    case 3:
    case 4:
        // Codes 1 to 4 come from the bands of a bar and need it as target; without one nothing is
        // done.
        return pTarget != nullptr && pTarget->DockBesideBar(this, kSides[nCode - 1], 50);
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        if (!HasWindow(pFrame))
            return false;
        // Codes 5 to 8 and 9 to 12 both wrap onto the four sides: 6 and 10 are the bottom.
        const UINT nSide = kSides[(nCode - 5) % 4];
        const bool bInner = nCode >= 9;
        // The size shown by the outline, limited to three quarters of the central area, becomes
        // the docked size, so the bar lands as large as announced.
        if (nCode == 5 || nCode == 6)
            m_sizeDockedH.cy = state.m_rc.Height();
        else if (nCode == 7 || nCode == 8)
            m_sizeDockedV.cx = state.m_rc.Width();
        const bool bHadDockBar = m_pDockBar != nullptr && !IsFloating();
        // Noted before docking, which changes the parent. Only a mini frame other than the docking
        // frame is laid out again below, if it still exists.
        CFrameWnd* pOldFrame = GetParentFrame();
        const HWND hOldFrame = pOldFrame != nullptr ? pOldFrame->GetSafeHwnd() : nullptr;
        CExtDockBar* pOuter = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide));
        if (pOuter == nullptr)
            return false;
        if (bInner) {
            if (nCode == 11 || nCode == 12)
                pOuter->InsertCircleAfter();
            CExtDockBar* pDock = pOuter->GetCircleDockBar(1);
            if (pDock == nullptr)
                return false;
            pDock->DockControlBarAtEnd(this, false, true);
        } else {
            CExtDockBar* pDock = state.m_nCircle != 0 ? pOuter->GetCircleDockBar(static_cast<UINT>(state.m_nCircle)) : pOuter;
            if (pDock == nullptr)
                return false;
            pDock->DockControlBarAtEnd(this, true, true);
        }
        ::ShowWindow(m_hWnd, SW_SHOWNA);
        (void)bHadDockBar;
        pFrame->RecalcLayout();
        if (hOldFrame != nullptr && hOldFrame != pFrame->GetSafeHwnd() && ::IsWindow(hOldFrame)) {
            if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(hOldFrame)))
                pMini->RecalcLayout();
        }
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return true;
    }
    case 14: case 15: case 16: case 17: case 18: case 19: case 20:
    case 21: case 22: case 23: case 24: case 25: case 26:
        if (!bFromMarkers) {
            // Live feedback: the marker under the cursor lights the area its drop takes.
            CPoint pt;
            ::GetCursorPos(&pt);
            CExtDynDockMarkerWnd* pMarker =
                DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, CWnd::FromHandlePermanent(::WindowFromPoint(pt)));
            // The marker has to offer the very code of this state, as the cursor may have moved on
            // since the classification; one that is lit already is not lit again.
            if (pMarker != nullptr && pMarker->GetDropCode() == nCode && pMarker->m_pHighlight == nullptr)
                pMarker->SetHighlight(true);
            return true;
        }
        // A centre marker over a plain bar: the two share a tabbed container.
        return nCode == 26 && pTarget != nullptr && pTarget->DockIntoTabbedContainer(this, -1, pFrame, true);
    case 27:
    case 28:
    case 29:
    case 30:
        // Onto a bar's or a container's tab area: appended, or at the tab under the cursor.
        return pTarget != nullptr
            && pTarget->DockIntoTabbedContainer(this, (nCode == 29 || nCode == 30) ? state.m_nTabIndex : -1, pFrame, true);
    // The bar keeps its place; a delayed layout of the docking site is all that is asked for.
    case 13:
        if (HasWindow(m_pDockSite))
            m_pDockSite->DelayRecalcLayout();
        return true;
    default:
        return false;
    }
}
