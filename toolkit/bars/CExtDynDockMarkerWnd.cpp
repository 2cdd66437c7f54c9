/*
 * Puts drop markers on the screen while a bar is dragged and shows where a drop would place it.
 * One list holds the markers round the frame's central area, a second those round the window under
 * the cursor. The paint manager designs both sets and calls back into MakeMarkerWindow for each
 * picture, with the dragged bar and the target passed through globals. Each marker polls the
 * cursor on a timer, answers with a drop code and can own one highlight window, whose rectangle it
 * computes from its target. Nearly all state is static, so there is one set of markers per
 * process.
 */
#include "CExtDynDockMarkerWnd.h"

#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "ExtDockMarker.h"
#include "ExtBarsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintManagerHolder.h"
#include "ExtWndClass.h"

#include <algorithm>

using namespace ExtBars;

IMPLEMENT_DYNAMIC(CExtDynDockMarkerWnd, CWnd)
IMPLEMENT_DYNAMIC(CExtDynDockHighlightWnd, CWnd)

bool CExtDynDockMarkerWnd::g_bLayeredWindows = true;
// Both lists own their markers: PostNcDestroy does not delete them, so an entry lives until
// DestroyList or its own destructor takes it out.
std::vector<CExtDynDockMarkerWnd*> CExtDynDockMarkerWnd::g_arrOuter;
std::vector<CExtDynDockMarkerWnd*> CExtDynDockMarkerWnd::g_arrInner;
// The window that the inner markers surround, null while there are none. RefreshInnerMarkers
// compares against it to avoid rebuilding the same markers on each call.
HWND CExtDynDockMarkerWnd::g_hWndInnerTarget = nullptr;

namespace {

const char kMarkerClass[] = "ZidiZAZ-DynDockMarker";
const char kHighlightClass[] = "ZidiZAZ-DynDockHighlightWnd";
// Hidden popup that owns the marker and highlight windows. It is created on first use by
// GetSharedParent and destroyed by DestroyAll.
HWND g_hWndSharedParent = nullptr;

// What the paint manager's marker windows are made for while it creates them.
CExtControlBar* g_pCreatingBar = nullptr;
HWND g_hWndCreatingTarget = nullptr;

// The paint manager's maker of marker windows: one marker window of ours per picture.
CWnd* MakeMarkerWindow(const DOCKMARKERWINDOWDATA& data)
{
    // The marker's constructor takes its bitmaps by reference, so a picture that is absent is
    // replaced by this empty bitmap instead of dereferencing null.
    static const CExtBitmap s_bmpNone;
    CExtDynDockMarkerWnd* pMarker = new CExtDynDockMarkerWnd(
        g_pCreatingBar, g_hWndCreatingTarget, data.m_nKind, data.m_pNormal != nullptr ? *data.m_pNormal : s_bmpNone,
        data.m_pHover != nullptr ? *data.m_pHover : s_bmpNone,
        data.m_pGroupFrame != nullptr ? *data.m_pGroupFrame : s_bmpNone, data.m_hRegion, data.m_rcScreen,
        CPoint(data.m_nLayoutA, data.m_nLayoutB), data.m_bOuterEdge);
    // The window took a copy of the region; the picture's own one is handed to us.
    if (data.m_hRegion != nullptr)
        ::DeleteObject(data.m_hRegion);
    // The constructor cannot report failure, so a missing window handle is the sign that creation
    // failed. The object is in no list yet and has to be deleted here.
    if (pMarker->GetSafeHwnd() == nullptr) {
        delete pMarker;
        return nullptr;
    }
    return pMarker;
}

// Installs the callback from a constructor at static initialization, so the paint manager can make
// markers without this module being called first.
struct MarkerMakerRegistration
{
    MarkerMakerRegistration() { g_pfnExtCreateDockMarkerWnd = &MakeMarkerWindow; }
};
const MarkerMakerRegistration g_markerMakerRegistration;

// Lets the paint manager make the markers of one kind round an area (screen) into a list.
bool MakeMarkers(CExtControlBar* pBar, HWND hWndTarget, int nKind, const RECT& rcArea,
                 std::vector<CExtDynDockMarkerWnd*>& arr)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    HWND hParent = CExtDynDockMarkerWnd::GetSharedParent();
    if (pPM == nullptr || hParent == nullptr)
        return false;
    // The array carries plain object pointers; the cast below lets only our marker type into the
    // list. Markers are added even when the paint manager reports failure, so that the list owns
    // them and a later DestroyList frees them.
    CObArray arrWindows;
    // MakeMarkerWindow gets only the picture data, so the bar and the target reach it through
    // these two globals. They are valid just for the duration of the call below and are cleared
    // right after it.
    g_pCreatingBar = pBar;
    g_hWndCreatingTarget = hWndTarget;
    const bool bResult = pPM->CreateDockMarkerWindows(CWnd::FromHandle(hParent), nKind, rcArea, &arrWindows,
                                                     CExtControlBar::QueryDockMarkerStyle(), pBar);
    g_pCreatingBar = nullptr;
    g_hWndCreatingTarget = nullptr;
    for (INT_PTR i = 0; i < arrWindows.GetSize(); ++i)
        if (CExtDynDockMarkerWnd* p = dynamic_cast<CExtDynDockMarkerWnd*>(arrWindows.GetAt(i)))
            arr.push_back(p);
    return bResult;
}

// The toolkit bar a marker drop on a floating or inner-circle bar refers to.
CExtControlBar* MarkerTargetOf(CExtControlBar* pBar)
{
    if (pBar == nullptr)
        return nullptr;
    if (CExtControlBar* pTabs = pBar->GetTabContainer())
        return pTabs;
    return pBar;
}

} // namespace

// Replays the frame's layout pass without moving a window: each child is sent WM_SIZEPARENT and
// cuts its share off the rectangle. With a client area of 800 by 600 and one toolbar 25 high at
// the top, 800 by 575 is left. Returns screen coordinates, or an empty rectangle if the frame has
// no window.
CRect CExtDynDockMarkerWnd::CalcCentralArea(CFrameWnd* pFrame)
{
    CRect rc(0, 0, 0, 0);
    if (!HasWindow(pFrame))
        return rc;
    const HWND hFrame = pFrame->GetSafeHwnd();
    AFX_SIZEPARENTPARAMS layout{};
    ::GetClientRect(hFrame, &layout.rect);
    const CRect rcClient(layout.rect);
    // With a null deferred-position handle, control bars only subtract their size from the
    // rectangle; a real handle would make them move.
    layout.hDWP = nullptr;   // measuring only
    layout.bStretch = FALSE;
    for (HWND h = ::GetTopWindow(hFrame); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Hidden bars take no room by themselves (their own layout answer says so); the
        // frame's own visibility does not matter.
        if (::GetDlgCtrlID(h) == AFX_IDW_PANE_FIRST)
            continue;
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        // Dock bars of the inner circles are skipped, so the area they occupy still counts as
        // central. The outer markers therefore lie inside circle 0 but round all the inner
        // circles.
        if (CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pWnd))
            if (pDock->GetCircleNo() != 0)
                continue;
        if (pWnd != nullptr) {
            // Asks the child beforehand whether it takes part in the layout. One that answers that
            // it has no effect gets no WM_SIZEPARENT, so it cannot shrink the area.
            CExtControlBar::QUERY_REPOSITION_CALC_EFFECT_DATA data;
            data.m_nFlags = 1;
            data.m_pWndToReposChilds = pFrame;
            data.m_nIDFirst = 0;
            data.m_nIDLast = 0xFFFF;
            data.m_nIDLeftOver = AFX_IDW_PANE_FIRST;
            data.m_lpRectParam = &layout.rect;
            data.m_lpcRectClient = &rcClient;
            ::SendMessageA(h, CExtControlBar::g_nMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&data), 0);
            if (data.IsNoEffect())
                continue;
        }
        ::SendMessageA(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    rc = layout.rect;
    ::ClientToScreen(hFrame, reinterpret_cast<POINT*>(&rc.left));
    ::ClientToScreen(hFrame, reinterpret_cast<POINT*>(&rc.right));
    return rc;
}

// Replaces the frame's edge markers with a fresh set and shows it. They have a null target window,
// which is how GetDropCode and CalcHighlightRect tell them from the inner ones. Returns false if
// no marker came out of it.
bool CExtDynDockMarkerWnd::CreateOuterMarkers(CExtControlBar* pBar, CFrameWnd* pFrame)
{
    DestroyList(g_arrOuter);
    if (pBar == nullptr || !HasWindow(pFrame))
        return false;
    const CRect rcArea = CalcCentralArea(pFrame);
    if (!MakeMarkers(pBar, nullptr, 5, rcArea, g_arrOuter))
        return false;
    for (CExtDynDockMarkerWnd* p : g_arrOuter)
        p->ShowMarker(true);
    return !g_arrOuter.empty();
}

// Finds the window under the cursor and puts markers round it. Bars floating in other mini frames
// are tried first, since they lie above the frame, then the frame's children from the top of the Z
// order down. The old markers are destroyed only when the target changes, and a cursor over
// nothing suitable leaves no inner markers.
void CExtDynDockMarkerWnd::RefreshInnerMarkers(CExtControlBar* pBar, CFrameWnd* pFrame, CPoint pt)
{
    if (pBar == nullptr || !HasWindow(pFrame))
        return;
    if (DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, CWnd::FromHandlePermanent(::WindowFromPoint(pt))) != nullptr)
        return;   // over a marker: the markers stay as they are
    HWND hTarget = nullptr;
    int nKind = 6;
    // A bar floating in another mini frame under the cursor.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr && hTarget == nullptr;) {
        CExtControlBar* p = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
        // The dragged bar itself is no target, and neither is another bar in its own mini frame,
        // which the test on the parent frame below excludes.
        if (p == nullptr || p == pBar || p->IsFixedMode() || !HasWindow(p) || !::IsWindowVisible(p->GetSafeHwnd()))
            continue;
        CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, p->GetParentFrame());
        if (pMini == nullptr || !::IsWindowVisible(pMini->GetSafeHwnd()) || pMini == pBar->GetParentFrame())
            continue;
        CRect rcMini, rcBar;
        ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
        ::GetWindowRect(p->GetSafeHwnd(), &rcBar);
        if (rcMini.PtInRect(pt) && rcBar.PtInRect(pt))
            hTarget = MarkerTargetOf(p)->GetSafeHwnd();
    }
    if (hTarget == nullptr) {
        // The frame's child under the cursor: the view, a bar of an inner circle, another window.
        const HWND hFrame = pFrame->GetSafeHwnd();
        // The first visible child that contains the point decides, even if it yields no target: a
        // dock bar of circle 0 ends the search with null, and the inner markers go away.
        for (HWND h = ::GetTopWindow(hFrame); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CRect rc;
            if (!::IsWindowVisible(h) || !::GetWindowRect(h, &rc) || !rc.PtInRect(pt))
                continue;
            CWnd* pWnd = CWnd::FromHandlePermanent(h);
            if (::GetDlgCtrlID(h) == AFX_IDW_PANE_FIRST) {
                hTarget = h;
                nKind = 7;
            } else if (CDockBar* pDock = DYNAMIC_DOWNCAST(CDockBar, pWnd)) {
                CExtDockBar* pExt = DYNAMIC_DOWNCAST(CExtDockBar, pDock);
                if (pExt != nullptr && pExt->GetCircleNo() != 0) {
                    // The dock bar itself is not a target; only a visible toolkit bar in it is. A
                    // point on an empty stretch of the dock bar or on the dragged bar leaves the
                    // target null.
                    for (HWND hc = ::GetTopWindow(h); hc != nullptr; hc = ::GetWindow(hc, GW_HWNDNEXT)) {
                        CExtControlBar* pChild = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hc));
                        CRect rcc;
                        if (pChild != nullptr && pChild != pBar && ::IsWindowVisible(hc) && ::GetWindowRect(hc, &rcc)
                            && rcc.PtInRect(pt)) {
                            hTarget = MarkerTargetOf(pChild)->GetSafeHwnd();
                            break;
                        }
                    }
                }
            } else if (pWnd != pBar) {
                hTarget = h;
            }
            break;
        }
    }
    // Same target as last time, including null both times: the existing markers stay, which avoids
    // flicker and keeps their hover state during the drag.
    if (hTarget == g_hWndInnerTarget)
        return;
    for (CExtDynDockMarkerWnd* p : g_arrInner)
        p->ShowMarker(false);
    DestroyList(g_arrInner);
    g_hWndInnerTarget = nullptr;
    if (hTarget == nullptr)
        return;
    if (CExtControlBar* pTargetBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hTarget))) {
        // Both bars must agree, for tabs as for docking side by side. If a target that is not in
        // fixed mode allows neither, no markers appear, and the stored target stays null so that
        // the next call tests it again.
        const bool bTabs = pBar->CanTabWith(pTargetBar) && pTargetBar->CanTabWith(pBar);
        if (!pTargetBar->IsFixedMode() && !bTabs && !(pBar->CanDockBeside(pTargetBar) && pTargetBar->CanDockBeside(pBar)))
            return;
        // A bar that takes the dragged bar as a tab gets the centre marker in its compass:
        // without it no drop would ever put the bar into a tab group.
        if (bTabs && !pTargetBar->IsFixedMode())
            nKind = 7;
    }
    g_hWndInnerTarget = hTarget;
    CRect rcTarget;
    ::GetWindowRect(hTarget, &rcTarget);
    MakeMarkers(pBar, hTarget, nKind, rcTarget, g_arrInner);
    for (CExtDynDockMarkerWnd* p : g_arrInner)
        p->ShowMarker(true);
}

bool CExtDynDockMarkerWnd::RegisterClasses()
{
    return ExtRegisterWndClass(kMarkerClass, CS_GLOBALCLASS) && ExtRegisterWndClass(kHighlightClass, CS_GLOBALCLASS);
}

// Returns the common owner of the popups, making it again if its window has been destroyed
// meanwhile. It is never shown and has no size. The result is null if the window classes cannot be
// registered or the window cannot be created.
HWND CExtDynDockMarkerWnd::GetSharedParent()
{
    if (g_hWndSharedParent != nullptr && ::IsWindow(g_hWndSharedParent))
        return g_hWndSharedParent;
    if (!RegisterClasses())
        return nullptr;
    g_hWndSharedParent = ::CreateWindowExA(WS_EX_TOOLWINDOW, kMarkerClass, "", WS_POPUP, 0, 0, 0, 0,
                                           ::GetDesktopWindow(), nullptr, AfxGetInstanceHandle(), nullptr);
    return g_hWndSharedParent;
}

// Fading needs layered windows and more than 8 bits of colour depth; otherwise AnimateShow
// switches visibility at once.
bool CExtDynDockMarkerWnd::CanFade()
{
    return g_bLayeredWindows && GetScreenColorDepth() > 8;
}

// ---------------------------------------------------------------------------------------
CExtDynDockMarkerWnd::CExtDynDockMarkerWnd(CExtControlBar* pBar, HWND hWndTarget, int nPosition,
                                           const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover,
                                           const CExtBitmap& bmpBack, HRGN hRgn, const RECT& rcScreen,
                                           CPoint ptImageOffset, bool bOuter)
    : m_bOuter(bOuter ? 1 : 0), m_nPosition(nPosition), m_hWndTarget(hWndTarget), m_pBar(pBar),
      m_ptImageOffset(ptImageOffset)
{
    m_bmpNormal.AssignFromBitmap(bmpNormal);
    m_bmpHover.AssignFromBitmap(bmpHover);
    m_bmpBack.AssignFromBitmap(bmpBack);
    HWND hParent = GetSharedParent();
    // Any early return leaves the window handle null, which MakeMarkerWindow checks. The window is
    // created hidden; ShowMarker or AnimateShow brings it up.
    if (hParent == nullptr)
        return;
    const DWORD dwEx = WS_EX_TOOLWINDOW | (g_bLayeredWindows ? WS_EX_LAYERED : 0);
    const CRect rc(rcScreen);
    if (!CreateEx(dwEx, kMarkerClass, "", WS_POPUP, rc, CWnd::FromHandle(hParent), 0))
        return;
    m_bCreated = true;
    // The paint manager tells the frame's edge markers by this property.
    if (bOuter)
        ::SetPropA(m_hWnd, "ZidiZAZ-DockMarkerOuter", reinterpret_cast<HANDLE>(1));
    // A layered window stays invisible until its attributes are set, so it starts fully opaque.
    if (g_bLayeredWindows)
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    if (hRgn != nullptr) {
        // SetWindowRgn hands the region over to the system, so the window gets a copy and the
        // caller's region remains the caller's to delete.
        HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hCopy, hRgn, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, hCopy, FALSE);
    }
    ::SetTimer(m_hWnd, timerHover, 50, nullptr);
}

CExtDynDockMarkerWnd::~CExtDynDockMarkerWnd()
{
    // The window has to go while the object is still of this class, so that WM_DESTROY reaches our
    // WindowProc and removes the highlight and the timers.
    if (m_hWnd != nullptr)
        DestroyWindow();
    // Takes the marker out of whichever list still holds it, so that deleting a single marker
    // leaves no dangling pointer behind.
    for (auto* pList : {&g_arrOuter, &g_arrInner}) {
        auto it = std::find(pList->begin(), pList->end(), this);
        if (it != pList->end())
            pList->erase(it);
    }
}

void CExtDynDockMarkerWnd::PostNcDestroy()
{
    // The lists own the markers.
}

bool CExtDynDockMarkerWnd::IsValidPosition(int nPosition)
{
    return (nPosition >= posTop && nPosition <= posRight) || nPosition == posCenter;
}

// The code tells the drop handler both the side and the sort of target: 14 plus the position at
// the frame's edge, 18 plus the position beside another window, 22 plus the position beside a
// toolkit bar. The centre gives 26 over a toolkit bar. The centre over any other window gives 0,
// so no drop is offered there.
int CExtDynDockMarkerWnd::GetDropCode() const
{
    if (m_nPosition >= posTop && m_nPosition <= posRight) {
        if (m_hWndTarget == nullptr)
            return 14 + m_nPosition;
        CWnd* pTarget = CWnd::FromHandlePermanent(m_hWndTarget);
        if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CExtControlBar)))
            return 22 + m_nPosition;
        return 18 + m_nPosition;
    }
    if (m_nPosition == posCenter && m_hWndTarget != nullptr) {
        CWnd* pTarget = CWnd::FromHandlePermanent(m_hWndTarget);
        if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CExtControlBar)))
            return 26;
    }
    return 0;
}

void CExtDynDockMarkerWnd::ApplyAlpha(int nAlpha255)
{
    if (m_hWnd == nullptr || !g_bLayeredWindows)
        return;
    ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(std::clamp(nAlpha255, 0, 255)), LWA_ALPHA);
}

void CExtDynDockMarkerWnd::ShowMarker(bool bShow)
{
    if (m_hWnd == nullptr)
        return;
    const bool bVisible = IsStyleVisible(m_hWnd);
    if (bVisible != bShow)
        ::ShowWindow(m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Fades the marker in or out, or switches it directly where fading is not possible. A fade still
// running is first brought to its end state, so the visibility test below compares with a settled
// window. Asking for the state it already has does nothing.
void CExtDynDockMarkerWnd::AnimateShow(bool bShow)
{
    if (m_hWnd == nullptr)
        return;
    if (!CanFade()) {
        ShowMarker(bShow);
        return;
    }
    if (IsAnimating())
        StopAnimation();
    if (IsStyleVisible(m_hWnd) == bShow)
        return;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (bShow) {
        // Transparency is set before the window is shown, otherwise it would flash at full
        // strength before the first step.
        m_nAlpha = 0;
        ApplyAlpha(0);
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    } else {
        m_nAlpha = 100;
    }
    FlushPendingPaintMessages();
    // Bit 0x02 marks a running fade and 0x04 its direction, set for fading in. Bit 0x01 is carried
    // over: it makes StopAnimation destroy the window when the fade ends.
    m_nFadeFlags = static_cast<BYTE>((m_nFadeFlags & 0x01) | 0x02 | (bShow ? 0x04 : 0));
    ::SetTimer(m_hWnd, timerFade, 1, nullptr);
    FadeStep();
}

// Moves the fade on by 25 percent. Fading in, the immediate first call gives 25 and the timer
// gives 50, 75 and 100; the tick after that finds the end reached and stops.
void CExtDynDockMarkerWnd::FadeStep()
{
    if (!IsAnimating())
        return;
    const bool bIn = (m_nFadeFlags & 0x04) != 0;
    if ((bIn && m_nAlpha >= 100) || (!bIn && m_nAlpha < 1)) {
        StopAnimation();
        return;
    }
    m_nAlpha += bIn ? 25 : -25;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const int nMax = pPM != nullptr ? pPM->GetDockMarkerAlpha(false) : 255;
    // The percentage scales the paint manager's normal marker alpha, not full opacity: with an
    // alpha of 200, the step at 25 percent sets 200 * 25 / 100 = 50.
    ApplyAlpha(nMax * std::clamp(m_nAlpha, 0, 100) / 100);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Ends the fade at its final visibility, whatever step it had reached. With bit 0x01 set it also
// destroys the window, but the object stays with its list, so callers must expect a null handle
// afterwards.
void CExtDynDockMarkerWnd::StopAnimation()
{
    if (m_hWnd == nullptr)
        return;
    ::KillTimer(m_hWnd, timerFade);
    const bool bShow = (m_nFadeFlags & 0x04) != 0;
    ::ShowWindow(m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_nFadeFlags &= ~0x02;
    if ((m_nFadeFlags & 0x01) != 0)
        DestroyWindow();
}

// Computes, in screen coordinates, the area a drop on this marker would fill. The tab rectangle is
// relative to that area and stays empty except for the centre position, which CreateHighlight uses
// to tell the two shapes apart. Returns false without a dragged bar, for an unknown position or
// for an empty area.
bool CExtDynDockMarkerWnd::CalcHighlightRect(CRect& rc, CRect* pRcTab) const
{
    rc.SetRectEmpty();
    if (pRcTab != nullptr)
        pRcTab->SetRectEmpty();
    if (m_pBar == nullptr)
        return false;
    CWnd* pTarget = m_hWndTarget != nullptr ? CWnd::FromHandlePermanent(m_hWndTarget) : nullptr;
    const bool bBarTarget = pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CExtControlBar));
    if (bBarTarget) {
        ::GetWindowRect(m_hWndTarget, &rc);
    } else if (m_hWndTarget != nullptr) {
        ::GetWindowRect(m_hWndTarget, &rc);
    } else {
        // The central area is rebuilt from the four edge markers, so the list must be complete and
        // in position order, because the positions index it. The left marker gives the left edge,
        // the top one the top edge and so on, and the margins then widen the result.
        if (g_arrOuter.size() != 4)
            return false;
        CRect r[4];
        for (int i = 0; i < 4; ++i)
            ::GetWindowRect(g_arrOuter[static_cast<size_t>(i)]->GetSafeHwnd(), &r[i]);
        rc.SetRect(r[posLeft].left, r[posTop].top, r[posRight].right, r[posBottom].bottom);
        RECT rcMargins{0, 0, 0, 0};
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
            pPM->GetDockMarkerMargins(rcMargins);
        rc.InflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    }
    const bool bOuter = m_hWndTarget == nullptr;
    switch (m_nPosition) {
    case posTop:
        // At the frame's edge the strip is as deep as the bar's docked size, but at least 30: a
        // docked height of 120 gives 120, one of 20 gives 30. Round an inner target the strip is
        // half of it. The other three sides work alike.
        rc.bottom = bOuter ? rc.top + std::max<LONG>(m_pBar->m_sizeDockedH.cy, 30) : rc.top + rc.Height() / 2;
        break;
    case posBottom:
        rc.top = bOuter ? rc.bottom - std::max<LONG>(m_pBar->m_sizeDockedH.cy, 30) : rc.bottom - rc.Height() / 2;
        break;
    case posLeft:
        rc.right = bOuter ? rc.left + std::max<LONG>(m_pBar->m_sizeDockedV.cx, 30) : rc.left + rc.Width() / 2;
        break;
    case posRight:
        rc.left = bOuter ? rc.right - std::max<LONG>(m_pBar->m_sizeDockedV.cx, 30) : rc.right - rc.Width() / 2;
        break;
    case posCenter:
        if (pRcTab != nullptr) {
            // The tab shape at the bottom: 18 high (half a small area), 8 from the left
            // edge, 36 wide or half the rest; at the right end in right-to-left frames.
            const int nTabHeight = rc.Height() > 35 ? 18 : rc.Height() / 2;
            int nTabWidth = 36;
            if (rc.Width() - 8 < 36)
                nTabWidth = (rc.Width() - 8) / 2;
            // In an area 200 wide and 100 high the tab runs from 8 to 44 across and from 82 to 100
            // down. The right-to-left shift is 200 - 44 - 8 = 148, which moves it to 156 to 192
            // and leaves the same gap of 8 on the right.
            CRect rcTab(8, rc.Height() - nTabHeight, 8 + nTabWidth, rc.Height());
            CFrameWnd* pSite = m_pBar->m_pDockSite;
            if (HasWindow(pSite) && (::GetWindowLongA(pSite->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
                rcTab.OffsetRect(rc.Width() - rcTab.right - rcTab.left, 0);
            *pRcTab = rcTab;
        }
        break;
    default:
        rc.SetRectEmpty();
        return false;
    }
    return !rc.IsRectEmpty();
}

// Switches the highlight window on or off, and the marker's alpha with it. Switching on first
// clears the highlights of the markers in both lists, so one drop area shows at a time. Returns
// false only if the highlight window could not be made.
bool CExtDynDockMarkerWnd::SetHighlight(bool bOn)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (!bOn) {
        // A running fade sets the alpha itself, so switching off leaves it alone until the fade is
        // over.
        if (pPM != nullptr && g_bLayeredWindows && !IsAnimating())
            ApplyAlpha(pPM->GetDockMarkerAlpha(false));
        if (m_pHighlight != nullptr) {
            CExtDynDockHighlightWnd* p = m_pHighlight;
            // The member is cleared before the delete, so a nested call during the window's
            // destruction finds nothing left to delete.
            m_pHighlight = nullptr;
            delete p;
        }
        return true;
    }
    if (pPM != nullptr && g_bLayeredWindows)
        ApplyAlpha(pPM->GetDockMarkerAlpha(true));
    if (m_pHighlight != nullptr)
        SetHighlight(false);
    for (auto* pList : {&g_arrOuter, &g_arrInner})
        for (CExtDynDockMarkerWnd* p : *pList)
            if (p != this && p->m_pHighlight != nullptr)
                p->SetHighlight(false);
    FlushPendingPaintMessages();
    m_pHighlight = new CExtDynDockHighlightWnd(this);
    if (!m_pHighlight->CreateHighlight()) {
        delete m_pHighlight;
        m_pHighlight = nullptr;
        return false;
    }
    return true;
}

// Polls the cursor instead of relying on mouse messages, which go to another window while the
// dragging bar has the capture. Hidden markers do nothing.
void CExtDynDockMarkerWnd::OnHoverTimer()
{
    if (m_hWnd == nullptr || !IsStyleVisible(m_hWnd))
        return;
    // The target was destroyed during the drag. The inner markers fade out, and the dragged bar is
    // sent a mouse move at the current position, so that it reacts even if the user holds the
    // mouse still.
    if (m_hWndTarget != nullptr && !::IsWindow(m_hWndTarget)) {
        for (CExtDynDockMarkerWnd* p : g_arrInner)
            p->AnimateShow(false);
        if (CExtControlBar* pBar = CExtControlBar::GetDraggedControlBar()) {
            CPoint pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
            ::PostMessageA(pBar->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        }
        return;
    }
    CPoint pt;
    int nHover = 2;
    if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_hWnd)
        nHover = 1;
    // Only a change between over (1) and not over (2) goes further, so a resting cursor causes no
    // repainting. Leaving removes the highlight; entering just repaints with the hover picture.
    if (nHover == m_nHover)
        return;
    m_nHover = nHover;
    if (nHover != 1)
        SetHighlight(false);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Draws from back to front: the group frame stretched over the whole window, the normal or hover
// picture at its own size and offset, then whatever the paint manager adds. Without a hover
// picture the normal one serves for both states.
void CExtDynDockMarkerWnd::PaintMarker(CDC& dc)
{
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!m_bmpBack.IsEmpty()) {
        const SIZE sz = m_bmpBack.GetSize();
        m_bmpBack.AlphaBlendStretched(dc.GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), 0, 0, sz.cx, sz.cy);
    }
    CExtBitmap& bmp = (m_nHover == 1 && !m_bmpHover.IsEmpty()) ? m_bmpHover : m_bmpNormal;
    if (!bmp.IsEmpty()) {
        const SIZE sz = bmp.GetSize();
        bmp.AlphaBlendStretched(dc.GetSafeHdc(), m_ptImageOffset.x, m_ptImageOffset.y, sz.cx, sz.cy, 0, 0, sz.cx, sz.cy);
    }
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->PaintDockMarker(dc, rc, m_nPosition, m_nHover == 1, this);
}

LRESULT CExtDynDockMarkerWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    // Returning 0 makes the client area cover the whole window, so the marker has no border.
    case WM_NCCALCSIZE:
        return 0;
    // A click on a marker must not activate it, as that would take the activation from the window
    // in use.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        PaintMarker(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == timerHover) {
            OnHoverTimer();
            return 0;
        }
        if (wParam == timerFade) {
            FadeStep();
            return 0;
        }
        break;
    // Runs on every way the window can go, including the destroy at the end of a fade. The
    // property is removed here because a window has to drop its properties before it is gone.
    case WM_DESTROY:
        ::RemovePropA(m_hWnd, "ZidiZAZ-DockMarkerOuter");
        SetHighlight(false);
        ::KillTimer(m_hWnd, timerHover);
        ::KillTimer(m_hWnd, timerFade);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

void CExtDynDockMarkerWnd::DestroyList(std::vector<CExtDynDockMarkerWnd*>& arr)
{
    // The list is emptied into a local one first: each marker's destructor erases itself from the
    // shared lists, which would invalidate a loop running over them.
    std::vector<CExtDynDockMarkerWnd*> list;
    list.swap(arr);
    for (CExtDynDockMarkerWnd* p : list) {
        p->SetHighlight(false);
        delete p;
    }
}

void CExtDynDockMarkerWnd::DestroyAll()
{
    // The markers go before the shared parent. Destroying an owner window destroys its popups too,
    // which would leave the lists holding objects without windows.
    DestroyList(g_arrOuter);
    DestroyList(g_arrInner);
    g_hWndInnerTarget = nullptr;
    if (g_hWndSharedParent != nullptr && ::IsWindow(g_hWndSharedParent))
        ::DestroyWindow(g_hWndSharedParent);
    g_hWndSharedParent = nullptr;
}

// ---------------------------------------------------------------------------------------
CExtDynDockHighlightWnd::CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker) : m_pMarker(pMarker) {}

CExtDynDockHighlightWnd::~CExtDynDockHighlightWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Makes the window over the area the marker computes and shows it without activating it. On
// failure the caller, SetHighlight, deletes the object. A layered highlight is painted once here;
// a plain one is painted in WM_PAINT.
bool CExtDynDockHighlightWnd::CreateHighlight()
{
    CRect rc;
    if (m_pMarker == nullptr || !m_pMarker->CalcHighlightRect(rc, &m_rcTab))
        return false;
    HWND hParent = CExtDynDockMarkerWnd::GetSharedParent();
    if (hParent == nullptr)
        return false;
    const bool bLayered = CExtDynDockMarkerWnd::g_bLayeredWindows;
    if (!CreateEx(WS_EX_TOOLWINDOW | (bLayered ? WS_EX_LAYERED : 0), kHighlightClass, "", WS_POPUP, rc,
                  CWnd::FromHandle(hParent), 0))
        return false;
    if (bLayered) {
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
            const bool bTab = !m_rcTab.IsRectEmpty();
            // With a tab, the shape has two parts: the body from the top down to the tab's upper
            // edge, and the tab below it. In an area 200 wide and 100 high the body ends at 82.
            const CRect rcMain(0, 0, rc.Width(), m_rcTab.top);
            pPM->PaintDockHighlightWindow(m_hWnd, rc.Width(), rc.Height(), bTab, false, bTab ? &rcMain : nullptr,
                                          bTab ? &m_rcTab : nullptr, COLORREF(-1), COLORREF(-1), 2);
        }
    }
    ::SetWindowPos(m_hWnd, hParent, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

LRESULT CExtDynDockHighlightWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_NCCALCSIZE:
        return 0;
    case WM_NCHITTEST:
        // The highlight only shows where the drop goes: the window under the cursor is the
        // marker or whatever lies below, never the highlight (it would take the cursor off
        // the marker that it belongs to).
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATEANDEAT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // A layered highlight got its picture in CreateHighlight, so its paint message goes to the
        // default handling, which just validates the window.
        if (CExtDynDockMarkerWnd::g_bLayeredWindows)
            break;
        {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            CRect rc;
            ::GetClientRect(m_hWnd, &rc);
            // The picture is taken once, at the first paint, while the screen still shows what
            // lies below, since the background is not erased. Later paints reuse it; a new capture
            // would pick up the highlight itself and lighten it again.
            if (m_bmp.IsEmpty() && rc.Width() > 0 && rc.Height() > 0) {
                // The screen under the window, lightened by the highlight.
                BITMAPINFO bmi{};
                bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
                bmi.bmiHeader.biWidth = rc.Width();
                // A negative height makes the bitmap top-down, so the first pixel in memory is the
                // upper left one, matching the rectangles passed to the paint manager.
                bmi.bmiHeader.biHeight = -rc.Height();
                bmi.bmiHeader.biPlanes = 1;
                bmi.bmiHeader.biBitCount = 32;
                void* pBits = nullptr;
                HDC hScreen = ::GetDC(nullptr);
                HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
                HDC hMem = ::CreateCompatibleDC(hScreen);
                HGDIOBJ hOld = ::SelectObject(hMem, hDib);
                CRect rcScreen;
                ::GetWindowRect(m_hWnd, &rcScreen);
                ::BitBlt(hMem, 0, 0, rc.Width(), rc.Height(), hScreen, rcScreen.left, rcScreen.top, SRCCOPY);
                ::GdiFlush();
                // GDI batches its drawing, so the flush above has to come before the pixels are
                // changed directly through the pointer.
                if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
                    const bool bTab = !m_rcTab.IsRectEmpty();
                    const RECT areas[2] = {{0, 0, rc.Width(), m_rcTab.top}, m_rcTab};
                    pPM->PaintDockHighlightPixels(static_cast<COLORREF*>(pBits), rc.Size(), bTab ? 0x01 : 0x00,
                                                  areas, nullptr, 2);
                }
                ::SelectObject(hMem, hOld);
                ::DeleteDC(hMem);
                ::ReleaseDC(nullptr, hScreen);
                // The bitmap is taken over only after it has been selected out of the memory
                // context, and the handle is deleted once the member has been filled from it.
                m_bmp.AssignFromHBITMAP(hDib);
                ::DeleteObject(hDib);
            }
            if (!m_bmp.IsEmpty())
                m_bmp.DrawRaw(hDC, 0, 0, rc.Width(), rc.Height(), 0, 0, rc.Width(), rc.Height());
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}
