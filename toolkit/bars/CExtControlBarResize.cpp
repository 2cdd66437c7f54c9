// Resizing docked bars with the mouse: dragging the row edge changes the thickness of the
// whole row, dragging the strip between two bars of a row moves their border. Both run a
// small modal loop with a halftone tracking line and apply the new sizes when the button is
// released; Escape, another button, a context menu or the loss of the capture cancel and
// leave every size as it was.
#include "CExtControlBar.h"

#include "CExtDockBar.h"
#include "CExtToolControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"

#include <algorithm>

using namespace ExtBars;

// Screen coordinates that bound the cursor in RowResizingStep. The value is shared by all bars, so
// StartRowResizing sets it again before each loop; the 32767 values amount to no limit.
CRect CExtControlBar::g_rcRowResizingLimit(-32767, -32767, 32767, 32767);

namespace {

// Bits of m_nTrackFlags. RunResizingLoop runs for as long as its bit is set, and EndRowResizing or
// EndBarResizing stops it by clearing the bit.
const BYTE kRowBit = 0x01;
const BYTE kBarBit = 0x02;
// Same value as kBarBit but for another member, m_nNcFlags; the two must not be mixed.
const BYTE kLeadingBit = 0x02;   // of the non-client state byte

// Messages that cancel a resizing loop when they reach its queue.
bool IsCancellingMessage(UINT nMsg, BYTE nStateBit)
{
    // The left button's release and mouse moves in the client area are not listed, so they go on
    // to PumpTrackingMessage and are dispatched as usual.
    switch (nMsg) {
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    case WM_NCLBUTTONUP:
        // A release reported for the non-client area cancels a row resizing; a bar resizing lets
        // it through and is cancelled by the non-client press instead.
        return nStateBit == kRowBit;
    case WM_NCLBUTTONDOWN:
        return nStateBit == kBarBit;
    default:
        // Any keyboard message cancels, not just Escape, and that includes the release of a key
        // held since before the press.
        return nMsg >= WM_KEYFIRST && nMsg <= WM_KEYLAST;
    }
}

// Screen coordinates with the non-client area included, so the result can be compared directly
// with cursor positions.
CRect ScreenWindowRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// The resizable toolkit bars among a list of bars.
std::vector<CExtControlBar*> ResizableBars(const std::vector<CControlBar*>& arr)
{
    // Null entries and bars of other classes drop out through the downcast; the order of the rest
    // is kept.
    std::vector<CExtControlBar*> arrOut;
    for (CControlBar* p : arr) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, p);
        if (pExt != nullptr && !pExt->IsFixedMode())
            arrOut.push_back(pExt);
    }
    return arrOut;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The loop both kinds share
void CExtControlBar::RunResizingLoop(BYTE nStateBit, int nEvent, CPoint ptScreen)
{
    // Nothing else tracks the mouse meanwhile: no tips, no menus.
    CWnd::CancelToolTips();
    CExtPopupMenuSite::CloseActiveMenu();
    // A menu bar tracking its menus ends that tracking.
    if (CExtToolControlBar::g_bMenuTracking)
        CExtToolControlBar::CancelAllTracking();
    // Ending menus and their tracking can run other handlers, so the window and the permission to
    // resize are checked after it, not before.
    if (!HasWindow(this))
        return;
    if (nStateBit == kRowBit ? !CanResizeRow() : !CanResizeBar())
        return;
    // A copy of the handle, because messages dispatched in the loop may destroy the window; the
    // checks below use the copy and not the member.
    const HWND hWnd = m_hWnd;
    // The two flags mark the phase: true, false at the start, false, false for each step, and
    // false, true at the end. The event is 2 for a row and 3 for a bar.
    BroadcastLayoutEvent(nEvent, true, false);
    m_nTrackFlags |= nStateBit;
    ::SetCapture(hWnd);
    UpdateTrackingCursor(CPoint(0, 0));
    const bool bHorz = IsDockedHorizontally();
    // RowResizingStep and BarResizingStep measure every move from this point, not from the
    // previous step, so limited steps leave no accumulated error.
    m_ptResizeStart = ptScreen;
    // The line's position across its own direction. With a press at (300, 120) in a horizontal
    // row, the row edge takes y = 120 and the border between bars takes x = 300.
    m_nTrackPos = nStateBit == kRowBit ? (bHorz ? ptScreen.y : ptScreen.x) : (bHorz ? ptScreen.x : ptScreen.y);
    // The first line is drawn here. Each later change of m_nTrackPos has to erase the line first,
    // as the erasing works out its rectangle from that same value.
    if (nStateBit == kRowBit)
        DrawRowTrackingLine(false);
    else
        DrawBarTrackingLine(false);

    // The loop itself ends the resizing just to cancel it. A normal end happens inside a
    // dispatched message, which clears the bit.
    auto end = [&](bool bCancel) {
        if (nStateBit == kRowBit)
            EndRowResizing(bCancel);
        else
            EndBarResizing(bCancel);
    };
    while ((m_nTrackFlags & nStateBit) != 0 && ::IsWindow(hWnd)) {
        MSG msg;
        // The message is looked at but left in the queue, so a cancelling one can be recognised
        // before PumpTrackingMessage would dispatch it.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            RunTrackingIdle(g_bIdleDuringTracking);
            ::WaitMessage();
            continue;
        }
        if (IsCancellingMessage(msg.message, nStateBit)) {
            // Taken out: an Escape or a right click meant for the resizing reaches no one else.
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            end(true);
            break;
        }
        // A false result means the application is quitting. The quit message is posted again so
        // that the loops around this one end too, and the resizing is cancelled.
        if (!PumpTrackingMessage()) {
            ::PostQuitMessage(0);
            end(true);
            break;
        }
        // The bit is tested first because a normal end releases the capture itself; a capture that
        // is gone while the bit is still set was taken by someone else, and that cancels.
        if ((m_nTrackFlags & nStateBit) != 0 && ::IsWindow(hWnd) && ::GetCapture() != hWnd) {
            end(true);
            break;
        }
    }
    // If the window was destroyed during the loop, no member may be used any more, so the closing
    // event is left out.
    if (::IsWindow(hWnd))
        BroadcastLayoutEvent(nEvent, false, true);
}

void CExtControlBar::DrawTrackingBand(CRect rcScreen, bool bErase)
{
    // A bar without the strip in question has an empty rectangle for it, and then nothing is
    // drawn.
    if (rcScreen.IsRectEmpty() || !HasWindow(this))
        return;
    const HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hTop == nullptr)
        return;
    // The window DC counts from the window's top left corner. With the top window at (100, 50), a
    // band starting at (300, 250) on the screen is drawn at (200, 200).
    const CRect rcTop = ScreenWindowRect(hTop);
    rcScreen.OffsetRect(-rcTop.left, -rcTop.top);
    // The DC covers the frame as well as the client area, and it can draw even while
    // LockWindowUpdate holds the window. The layout is then set to 0 because the offsets above
    // count from the left edge, also in a mirrored window.
    HDC hDC = ::GetDCEx(hTop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    ::SetLayout(hDC, 0);
    DrawTrackedArea(this, hDC, 0, rcScreen, bErase);
    ::ReleaseDC(hTop, hDC);
}

// ---------------------------------------------------------------------------------------
// Row resizing
void CExtControlBar::StartRowResizing(CPoint ptScreen)
{
    // One resizing or drag at a time: both kinds share m_nTrackPos, m_nTrackDelta and
    // m_ptResizeStart.
    if (IsRowResizing() || IsBarResizing() || IsDragging() || m_pDockBar == nullptr || IsFloating())
        return;
    g_rcRowResizingLimit.SetRect(-32767, -32767, 32767, 32767);
    // Dock bars can be nested in circles. The outermost one is looked up because its control id is
    // what tells the side of the frame.
    CDockBar* pOuter = m_pDockBar;
    if (CExtDockBar* pExt = DYNAMIC_DOWNCAST(CExtDockBar, pOuter))
        for (CExtDockBar* p = pExt->GetOuterDockBar(); p != nullptr; p = p->GetOuterDockBar())
            pOuter = p;
    const UINT nSide = HasWindow(pOuter) ? static_cast<UINT>(::GetDlgCtrlID(pOuter->GetSafeHwnd())) : 0;
    if (HasWindow(m_pDockSite) && GetParentFrame() == m_pDockSite && GetDockBarStyle(nSide) != 0) {
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
        const CRect rcCentral = CalcCentralAreaOnScreen(m_pDockSite);
        // The edge may travel from the bar's own outer client edge to the far side of the central
        // area. A bar docked at the top whose client starts at y = 60, with a central area ending
        // at 700, limits the cursor to 60 to 700.
        switch (nSide) {
        case AFX_IDW_DOCKBAR_TOP: rc.bottom = rcCentral.bottom; break;
        case AFX_IDW_DOCKBAR_BOTTOM: rc.top = rcCentral.top; break;
        case AFX_IDW_DOCKBAR_LEFT: rc.right = rcCentral.right; break;
        case AFX_IDW_DOCKBAR_RIGHT: rc.left = rcCentral.left; break;
        default: break;
        }
        g_rcRowResizingLimit = rc;
    }
    const bool bHorz = IsDockedHorizontally();
    // During row resizing m_nTrackDelta holds the whole new thickness, not a difference. Starting
    // from the current one, a press and release without a move changes nothing.
    m_nTrackDelta = ThicknessRef(bHorz);
    RunResizingLoop(kRowBit, 2, ptScreen);
}

// Works out the thickness for the cursor position and moves the line. No bar's size changes until
// EndRowResizing, so cancelling has nothing to restore.
void CExtControlBar::RowResizingStep(CPoint ptScreen)
{
    if (!IsRowResizing() || !HasWindow(m_pDockSite))
        return;
    const bool bHorz = IsDockedHorizontally();
    CRect rcSite;
    ::GetWindowRect(m_pDockSite->GetSafeHwnd(), &rcSite);
    const int nMinW = CalcMinWidth(), nMinH = CalcMinHeight();
    // The site has to be larger than the bar's minimum in both directions, or there is no room to
    // resize in.
    if (rcSite.Width() - nMinW <= 0 || rcSite.Height() - nMinH <= 0)
        return;
    const CRect& rcLimit = g_rcRowResizingLimit;
    CPoint pt(std::max<LONG>(rcLimit.left, std::min<LONG>(ptScreen.x, rcLimit.right)),
              std::max<LONG>(rcLimit.top, std::min<LONG>(ptScreen.y, rcLimit.bottom)));
    const CRect rcWnd = ScreenWindowRect(m_hWnd);
    const CRect& rcZone = m_rcRowResizer;
    const int nThick = ThicknessRef(bHorz);
    // The edge keeps its distance to the cursor from the press on: a strip at the bottom
    // (right) follows the cursor down (right), one at the top (left) follows it up (left).
    int nNew;
    // The strip's place in the window gives the sign. At thickness 100, a cursor 20 pixels lower
    // gives 120 with the strip at the bottom and 80 with the strip at the top.
    if (bHorz) {
        const bool bZoneAtTop = rcZone.CenterPoint().y < rcWnd.Height() / 2;
        const int nMove = pt.y - m_ptResizeStart.y;
        nNew = nThick + (bZoneAtTop ? -nMove : nMove);
        // The bar keeps its minimum and leaves the same amount of the site free. With a minimum of
        // 30 in a site 600 high the thickness stays within 30 to 570.
        nNew = std::min(std::max(nNew, nMinH), rcSite.Height() - nMinH);
    } else {
        const bool bZoneAtLeft = rcZone.CenterPoint().x < rcWnd.Width() / 2;
        const int nMove = pt.x - m_ptResizeStart.x;
        nNew = nThick + (bZoneAtLeft ? -nMove : nMove);
        nNew = std::min(std::max(nNew, nMinW), rcSite.Width() - nMinW);
    }
    if (nNew == m_nTrackDelta)
        return;
    m_nTrackDelta = nNew;
    // The old line has to go before m_nTrackPos changes. The layout event is sent between erasing
    // and drawing, while no line is on the screen.
    DrawRowTrackingLine(true);
    m_nTrackPos = bHorz ? pt.y : pt.x;
    BroadcastLayoutEvent(2, false, false);
    DrawRowTrackingLine(false);
}

// Ends the loop and, unless cancelled, writes the new thickness into the row and its neighbour. A
// second call returns at once, as the bit is already clear.
void CExtControlBar::EndRowResizing(bool bCancel)
{
    if (!IsRowResizing())
        return;
    // Cleared before the capture is released, because ReleaseCapture notifies the window at once
    // and a nested call must find the resizing already over.
    m_nTrackFlags &= ~kRowBit;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Erased before any layout, since the line's rectangle is taken from the dock bar's present
    // window rectangle.
    DrawRowTrackingLine(true);
    const bool bHorz = IsDockedHorizontally();
    const int nOld = ThicknessRef(bHorz);
    const int nNew = m_nTrackDelta;
    if (!bCancel && nNew != nOld && m_pDockBar != nullptr) {
        std::vector<CExtControlBar*> arrRow;
        GetRowToolkitBars(arrRow, true);
        // All resizable bars of the row are set, hidden ones included. FitRow uses the largest
        // thickness among the visible ones, so shrinking this bar alone from 100 to 80 would be
        // undone by a neighbour still at 100.
        for (CExtControlBar* pBar : arrRow)
            pBar->ThicknessRef(bHorz) = nNew;
        // The neighbouring row toward the centre gives or takes the difference.
        const UINT nSide = GetDockBarCtrlId();
        // Rows are stored from top to bottom and from left to right, so the centre lies toward the
        // next row for the top and left sides and toward the previous row for the others.
        const bool bNext = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_LEFT;
        std::vector<CControlBar*> arrAdjacent;
        GetAdjacentRowBars(bNext, arrAdjacent);
        for (CExtControlBar* pBar : ResizableBars(arrAdjacent)) {
            const int nMin = bHorz ? pBar->CalcMinHeight() : pBar->CalcMinWidth();
            // Going from 100 to 120 takes 20 from the neighbouring row: a bar of 60 there becomes
            // 40, or 50 if that is its minimum.
            pBar->ThicknessRef(bHorz) = std::max<LONG>(pBar->ThicknessRef(bHorz) + nOld - nNew, nMin);
        }
        if (HasWindow(m_pDockSite))
            m_pDockSite->RecalcLayout();
    }
    // Also reached when cancelled or unchanged, and it paints at once, children included.
    if (HasWindow(m_pDockBar))
        ::RedrawWindow(m_pDockBar->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW
                           | RDW_NOFRAME);
}

// The line spans the whole dock bar and is centred on m_nTrackPos: at 200 with a strip 5 high it
// covers 198 to 203.
void CExtControlBar::DrawRowTrackingLine(bool bErase)
{
    if (!HasWindow(m_pDockBar))
        return;
    CRect rc = ScreenWindowRect(m_pDockBar->GetSafeHwnd());
    if (rc.IsRectEmpty())
        return;
    if (IsDockedHorizontally()) {
        const int h = m_rcRowResizer.Height();
        rc.top = m_nTrackPos - h / 2;
        rc.bottom = rc.top + h;
    } else {
        const int w = m_rcRowResizer.Width();
        rc.left = m_nTrackPos - w / 2;
        rc.right = rc.left + w;
    }
    DrawTrackingBand(rc, bErase);
}

// ---------------------------------------------------------------------------------------
// Bar resizing
void CExtControlBar::StartBarResizing(CPoint ptScreen)
{
    if (IsRowResizing() || IsBarResizing() || IsDragging() || m_pDockBar == nullptr || IsFloating())
        return;
    // Here m_nTrackDelta is the length this bar loses, negative when it grows, so it starts at 0.
    // Which border moves is settled beforehand through kLeadingBit in StartResizingAt.
    m_nTrackDelta = 0;
    RunResizingLoop(kBarBit, 3, ptScreen);
}

void CExtControlBar::BarResizingStep(CPoint ptScreen)
{
    if (!IsBarResizing() || !HasWindow(m_pDockBar))
        return;
    const bool bHorz = IsDockedHorizontally();
    const bool bLeading = IsLeadingEdgeResizing();
    const CRect rcWnd = ScreenWindowRect(m_hWnd);
    // As with the row edge, the border keeps its distance to the cursor from the press on.
    const int nMove = bHorz ? ptScreen.x - m_ptResizeStart.x : ptScreen.y - m_ptResizeStart.y;
    const int nLength = LengthRef(bHorz);
    const int nMin = MinLength(bHorz);
    // A leading border moved forward shortens the bar, a trailing one lengthens it. At length 200
    // a move of 30 gives 170 with a delta of 30, or 230 with a delta of -30.
    const int nNew = std::max(nLength + (bLeading ? -nMove : nMove), nMin);
    const int nDelta = nLength - nNew;
    if (nDelta == m_nTrackDelta)
        return;
    m_nTrackDelta = nDelta;

    // Where the line may go: the bars on the far side keep at least their minimums (fixed
    // bars their whole size), this bar its own.
    std::vector<CControlBar*> arrRow;
    int nIndex = -1;
    // The list holds the visible bars of the row, and nIndex is this bar's place in that list.
    GetRowBars(arrRow, nullptr, &nIndex);
    auto extentOf = [bHorz](CControlBar* pBar) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && !pExt->IsFixedMode())
            return pExt->MinLength(bHorz);
        const CRect rc = ScreenWindowRect(pBar->GetSafeHwnd());
        return static_cast<int>(bHorz ? rc.Width() : rc.Height());
    };
    const CRect rcDock = ScreenWindowRect(m_pDockBar->GetSafeHwnd());
    const int nStart = bHorz ? rcWnd.left : rcWnd.top;
    const int nEnd = bHorz ? rcWnd.right : rcWnd.bottom;
    int nLow, nHigh;
    if (bLeading) {
        nLow = bHorz ? rcDock.left : rcDock.top;
        for (int i = 0; i < nIndex; ++i)
            nLow += extentOf(arrRow[i]);
        nHigh = nEnd - nMin;
    } else {
        // For a bar from 100 to 300 with minimum 50, in a dock bar ending at 800 and followed by
        // bars needing 60 and 40, the line may stand from 150 to 700.
        nLow = nStart + nMin;
        nHigh = bHorz ? rcDock.right : rcDock.bottom;
        // With nIndex at -1 the count would start at the first bar of the row, so nothing is
        // subtracted then.
        for (size_t i = static_cast<size_t>(nIndex + 1); nIndex >= 0 && i < arrRow.size(); ++i)
            nHigh -= extentOf(arrRow[i]);
    }
    const int nCursor = bHorz ? ptScreen.x : ptScreen.y;
    DrawBarTrackingLine(true);
    // The limits hold the line alone. m_nTrackDelta respects this bar's minimum, while the
    // neighbour's minimum is applied in EndBarResizing.
    m_nTrackPos = nHigh < nLow ? nLow : std::max(nLow, std::min(nCursor, nHigh));
    BroadcastLayoutEvent(3, false, false);
    DrawBarTrackingLine(false);
}

void CExtControlBar::EndBarResizing(bool bCancel)
{
    if (!IsBarResizing())
        return;
    // As in EndRowResizing, the bit goes before the capture so that a nested call returns at once.
    m_nTrackFlags &= ~kBarBit;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DrawBarTrackingLine(true);
    const int nDelta = m_nTrackDelta;
    if (bCancel || nDelta == 0 || m_pDockBar == nullptr)
        return;
    const bool bHorz = IsDockedHorizontally();
    std::vector<CExtControlBar*> arrAll;
    // This list contains hidden bars too, so they are sorted out below; otherwise length could be
    // traded with a bar that is not on the screen.
    GetRowToolkitBars(arrAll, true);
    std::vector<CExtControlBar*> arr;
    for (CExtControlBar* p : arrAll)
        if (p->IsVisible())
            arr.push_back(p);
    const auto it = std::find(arr.begin(), arr.end(), this);
    if (it == arr.end())
        return;
    CExtControlBar* pOther = nullptr;
    // The partner is the nearest visible resizable bar on the side of the moved border. Fixed bars
    // in between are not in the list and keep their size.
    if (IsLeadingEdgeResizing()) {
        if (it != arr.begin())
            pOther = *(it - 1);
    } else if (it + 1 != arr.end()) {
        pOther = *(it + 1);
    }
    if (pOther == nullptr)
        return;   // no neighbour to trade length with
    LONG& nThis = LengthRef(bHorz);
    LONG& nNeighbour = pOther->LengthRef(bHorz);
    // With this bar at 200, the neighbour at 80 with minimum 60, and a delta of -30, the neighbour
    // would drop to 50. It stops at 60, this bar first goes to 190 and then to 220, and the sum
    // stays 280.
    nNeighbour += nDelta;
    const int nOtherMin = pOther->MinLength(bHorz);
    if (nNeighbour < nOtherMin) {
        // The neighbour stops at its minimum; this bar grows only by what it gave.
        nThis -= nOtherMin - nNeighbour;
        nNeighbour = nOtherMin;
    }
    nThis = std::max<LONG>(nThis - nDelta, MinLength(bHorz));
    if (HasWindow(m_pDockSite))
        m_pDockSite->RecalcLayout();
}

// Unlike the row line, this one is only as long as the bar's own window is thick. Its width comes
// from the strip being dragged.
void CExtControlBar::DrawBarTrackingLine(bool bErase)
{
    CRect rc = ScreenWindowRect(m_hWnd);
    const CRect& rcZone = IsLeadingEdgeResizing() ? m_rcPrevResizer : m_rcNextResizer;
    if (IsDockedHorizontally()) {
        const int w = rcZone.Width();
        rc.left = m_nTrackPos - w / 2;
        rc.right = rc.left + w;
    } else {
        const int h = rcZone.Height();
        rc.top = m_nTrackPos - h / 2;
        rc.bottom = rc.top + h;
    }
    DrawTrackingBand(rc, bErase);
}

// ---------------------------------------------------------------------------------------
// The press in a strip
bool CExtControlBar::StartResizingAt(CPoint ptScreen)
{
    // The result tells the caller whether the press was used: false for a press outside the
    // strips, true for one inside, even if no resizing starts.
    const LRESULT nHit = HitTestResizeZones(ptScreen);
    if (nHit == HTCLIENT)
        return false;
    if (nHit == HTNOWHERE)
        return true;   // a strip whose resizing is not offered now
    const bool bHorz = IsDockedHorizontally();
    // The hit codes swap roles with the orientation. In a horizontal row HTBOTTOM means the row
    // edge and HTRIGHT the trailing border; in a column it is the reverse. Any other code means
    // the leading border.
    if (nHit == (bHorz ? HTBOTTOM : HTRIGHT)) {
        StartRowResizing(ptScreen);
    } else if (nHit == (bHorz ? HTRIGHT : HTBOTTOM)) {
        // The side has to be set before the loop starts, since the steps and the tracking line
        // choose their border and strip by it.
        m_nNcFlags &= ~kLeadingBit;
        if (IsTrailingZoneEnabled())
            StartBarResizing(ptScreen);
    } else {
        m_nNcFlags |= kLeadingBit;
        if (IsLeadingZoneEnabled())
            StartBarResizing(ptScreen);
    }
    // The loops are modal, so this point is reached after the resizing has ended, not when it
    // begins.
    return true;
}
