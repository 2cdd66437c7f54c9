// CDockContext: dragging a bar between the dock bars and floating mini frames, and
// toggling between its last docked and last floating place.
#include <framework/frame.h>
#include <framework/app.h>
#include <algorithm>

// A drag or a resize runs as its own message loop: StartDrag or StartResize prepares the
// rectangles and calls Track, which passes mouse moves to Move or Stretch and returns when the
// gesture ends. m_bDragging tells the two apart. During a drag, several candidate rectangles
// follow the mouse and m_dwOverDockStyle says which applies, 0 meaning float. The bar itself stays
// put until the button is released; before that just a rectangle on the screen moves. EndDrag and
// ToggleDocking share the remembered dock and float places, which the saved bar state also
// carries.
CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite)
{
    m_ptMRUFloatPos = CPoint(-1, -1);
}

CDockContext::~CDockContext()
{
    if (m_pDC) {
        ::ReleaseDC(nullptr, m_pDC->Detach());
        delete m_pDC;
        m_pDC = nullptr;
    }
}

// Both StartDrag and StartResize begin here, so flags left by the last gesture do not leak into
// this one. CanDock, DrawFocusRect and EndDrag then work from the copied styles.
void CDockContext::InitLoop()
{
    m_rectLast.SetRectEmpty();
    m_sizeLast = CSize(0, 0);
    m_bDitherLast = FALSE;
    m_bFlip = FALSE;
    m_bForceFrame = FALSE;
    if (!m_pDockSite)
        m_pDockSite = m_pBar->GetDockingFrame();
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    m_dwStyle = m_pBar->m_dwStyle;
}

// Successful endings come through here too: EndDrag and EndResize call it first, so the rectangle
// is erased and the capture released before windows move. m_dwOverDockStyle and the drag
// rectangles keep their values because EndDrag reads them afterwards.
void CDockContext::CancelLoop()
{
    DrawFocusRect(TRUE);
    if (::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    if (m_pDC) {
        ::ReleaseDC(nullptr, m_pDC->Detach());
        delete m_pDC;
        m_pDC = nullptr;
    }
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect)
{
    // The tracking rectangle is drawn inverted on the screen: drawing it twice removes it.
    HDC hdc = ::GetDC(nullptr);
    if (!hdc)
        return;
    if (!m_rectLast.IsRectEmpty())
        ::DrawFocusRect(hdc, &m_rectLast);
    if (bRemoveRect) {
        m_rectLast.SetRectEmpty();
    } else {
        CRect rect;
        if (m_dwOverDockStyle & CBRS_ORIENT_HORZ)
            rect = m_rectDragHorz;
        else if (m_dwOverDockStyle & CBRS_ORIENT_VERT)
            rect = m_rectDragVert;
        else
            rect = (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_SIZE_DYNAMIC) ? m_rectFrameDragVert
                                                                                        : m_rectFrameDragHorz;
        ::DrawFocusRect(hdc, &rect);
        // The next call must invert exactly the same pixels to erase this rectangle, so it is
        // remembered as drawn.
        m_rectLast = rect;
    }
    ::ReleaseDC(nullptr, hdc);
}

void CDockContext::StartDrag(CPoint pt)
{
    m_bDragging = TRUE;
    InitLoop();
    CRect rect;
    ::GetWindowRect(m_pBar->m_hWnd, &rect);
    m_ptLast = pt;
    // The sizes the bar would have docked horizontally, vertically and floating.
    CSize sizeHorz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    CSize sizeVert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    CSize sizeFloat = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
    // A size that is empty or as large as 32767 is no use as a drag rectangle, so the bar's
    // present window size replaces it. The horizontal size is settled first because the floating
    // size falls back on it.
    if (sizeHorz.cx >= 32767 || sizeHorz.cx <= 0)
        sizeHorz.cx = rect.Width();
    if (sizeVert.cy >= 32767 || sizeVert.cy <= 0)
        sizeVert.cy = rect.Height();
    if (sizeFloat.cx >= 32767 || sizeFloat.cx <= 0)
        sizeFloat = sizeHorz;
    m_rectDragHorz = CRect(rect.TopLeft(), sizeHorz);
    m_rectDragVert = CRect(rect.TopLeft(), sizeVert);
    CRect rectFrame(rect.TopLeft(), sizeFloat);
    ::AdjustWindowRectEx(&rectFrame, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    // AdjustWindowRectEx grew the rectangle outwards for the caption and borders. This puts its
    // corner back on the bar's: with the bar at x 100 and a border of 8, left became 92 and moves
    // by 100 - 92 = 8.
    rectFrame.OffsetRect(rect.left - rectFrame.left, rect.top - rectFrame.top);
    m_rectFrameDragHorz = rectFrame;
    m_rectFrameDragVert = rectFrame;
    m_dwOverDockStyle = CanDock();
    DrawFocusRect();
    Track();
}

void CDockContext::Move(CPoint pt)
{
    CPoint ptOffset(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    m_rectDragHorz.OffsetRect(ptOffset.x, ptOffset.y);
    m_rectDragVert.OffsetRect(ptOffset.x, ptOffset.y);
    m_rectFrameDragHorz.OffsetRect(ptOffset.x, ptOffset.y);
    m_rectFrameDragVert.OffsetRect(ptOffset.x, ptOffset.y);
    m_ptLast = pt;
    // CanDock tests the rectangles just moved, so it comes after the offsets. With Ctrl held the
    // result is 0, which means float even over a dock bar.
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    DrawFocusRect();
}

void CDockContext::OnKey(int nChar, BOOL bDown)
{
    if (nChar == VK_CONTROL)
        UpdateState(&m_bForceFrame, bDown);
    else if (nChar == VK_SHIFT)
        UpdateState(&m_bFlip, bDown);
}

void CDockContext::UpdateState(BOOL* pFlag, BOOL bNewValue)
{
    // A held key repeats its key down message; acting only on a change avoids a redraw for each
    // repeat.
    if (*pFlag != bNewValue) {
        *pFlag = bNewValue;
        m_dwOverDockStyle = (m_bDragging && !m_bForceFrame) ? CanDock() : 0;
        DrawFocusRect();
    }
}

DWORD CDockContext::CanDock()
{
    if (!m_pDockSite || !(m_dwDockStyle & CBRS_ALIGN_ANY))
        return 0;
    // The orientation the bar has now is tried first.
    BOOL bHorzFirst = (m_dwStyle & CBRS_ORIENT_HORZ) || (m_dwStyle & CBRS_FLOATING);
    // Each rectangle is offered with a mask that strips the sides of the other orientation, so the
    // horizontal shape is not matched to a vertical dock bar. The second shape is tried only if
    // the first finds no place.
    DWORD dw = 0;
    if (bHorzFirst) {
        dw = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
        if (!dw)
            dw = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
    } else {
        dw = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
        if (!dw)
            dw = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
    }
    return dw;
}

CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle)
{
    CDockBar* pBar = nullptr;
    if (dwOverDockStyle & CBRS_ORIENT_HORZ)
        m_pDockSite->CanDock(m_rectDragHorz, dwOverDockStyle & ~CBRS_ORIENT_VERT, &pBar);
    if (!pBar && (dwOverDockStyle & CBRS_ORIENT_VERT))
        m_pDockSite->CanDock(m_rectDragVert, dwOverDockStyle & ~CBRS_ORIENT_HORZ, &pBar);
    return pBar;
}

BOOL CDockContext::Track()
{
    HWND hBar = m_pBar->m_hWnd;
    ::SetCapture(hBar);
    if (::GetCapture() != hBar) {
        CancelLoop();
        m_bDragging = FALSE;
        return FALSE;
    }
    // The loop takes the mouse and keys until the button is released, Escape or the
    // right button cancels, or the capture goes elsewhere.
    while (::GetCapture() == hBar) {
        MSG msg;
        // A return of 0 means WM_QUIT was taken from the queue; posting it again lets the outer
        // message loop end as well.
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        switch (msg.message) {
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE: {
            // The casts to short keep points left of or above the window negative: 0xFFF6 has to
            // be read as -10, not 65526.
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            ::ClientToScreen(msg.hwnd, &pt);
            if (m_bDragging)
                Move(pt);
            else
                Stretch(pt);
            // The release has already been handled as a last move, so EndDrag and EndResize work
            // from the point where the button went up.
            if (msg.message == WM_LBUTTONUP) {
                if (m_bDragging)
                    EndDrag();
                else
                    EndResize();
                return TRUE;
            }
            break;
        }
        case WM_KEYUP:
            if (m_bDragging)
                OnKey((int)msg.wParam, FALSE);
            break;
        case WM_KEYDOWN:
            if (m_bDragging)
                OnKey((int)msg.wParam, TRUE);
            if (msg.wParam == VK_ESCAPE) {
                CancelLoop();
                m_bDragging = FALSE;
                return FALSE;
            }
            break;
        case WM_RBUTTONDOWN:
            CancelLoop();
            m_bDragging = FALSE;
            return FALSE;
        default:
            ::DispatchMessageA(&msg);
            break;
        }
    }
    CancelLoop();
    m_bDragging = FALSE;
    return FALSE;
}

void CDockContext::EndDrag()
{
    CancelLoop();
    m_bDragging = FALSE;
    if (m_dwOverDockStyle != 0) {
        CDockBar* pDockBar = GetDockBar(m_dwOverDockStyle);
        if (!pDockBar)
            return;
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_VERT) && !(m_dwOverDockStyle & CBRS_ORIENT_HORZ)
                         ? m_rectDragVert
                         : ((pDockBar->m_dwStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz);
        UINT uID = (UINT)::GetDlgCtrlID(pDockBar->m_hWnd);
        // A drop into a floating dock bar falls outside this id range and leaves the remembered
        // place alone. The position is kept in the dock bar's client coordinates, so it still fits
        // after the frame window moves.
        if (uID >= AFX_IDW_DOCKBAR_TOP && uID <= AFX_IDW_DOCKBAR_BOTTOM) {
            m_uMRUDockID = uID;
            m_rectMRUDockPos = rect;
            pDockBar->ScreenToClient(&m_rectMRUDockPos);
        }
        m_pDockSite->DockControlBar(m_pBar, pDockBar, &rect);
        m_pDockSite->RecalcLayout();
    } else {
        BOOL bVert = (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_SIZE_DYNAMIC);
        // Shift takes effect here, at the drop: it swaps the orientation the bar will float in.
        if (m_bFlip)
            bVert = !bVert;
        m_dwMRUFloatStyle = (bVert ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) | (m_dwDockStyle & CBRS_FLOAT_MULTI);
        m_ptMRUFloatPos = (bVert ? m_rectFrameDragVert : m_rectFrameDragHorz).TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
    }
}

void CDockContext::StartResize(int nHitTest, CPoint pt)
{
    m_bDragging = FALSE;
    InitLoop();
    m_nHitTest = nHitTest;
    m_ptLast = pt;
    CRect rect;
    ::GetWindowRect(m_pBar->m_hWnd, &rect);
    m_rectRequestedSize = rect;
    m_rectActualSize = rect;
    m_rectFrameDragHorz = rect;
    Track();
}

namespace {
// Which edges of the bar a border or corner hit moves.
bool MovesLeft(int nHit) { return nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT; }
bool MovesRight(int nHit) { return nHit == HTRIGHT || nHit == HTTOPRIGHT || nHit == HTBOTTOMRIGHT; }
bool MovesTop(int nHit) { return nHit == HTTOP || nHit == HTTOPLEFT || nHit == HTTOPRIGHT; }
bool MovesBottom(int nHit) { return nHit == HTBOTTOM || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT; }
// Only the top and bottom edges make the height the length the layout follows; a corner
// or a side sizes by the width.
bool SizesByHeight(int nHit) { return nHit == HTTOP || nHit == HTBOTTOM; }
}  // namespace

void CDockContext::Stretch(CPoint pt)
{
    // m_rectRequestedSize follows the mouse exactly, while m_rectActualSize holds what the layout
    // allows. Keeping them apart lets small moves add up even when the layout jumps from one size
    // to the next.
    CPoint off(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    if (MovesLeft(m_nHitTest))
        m_rectRequestedSize.left += off.x;
    if (MovesRight(m_nHitTest))
        m_rectRequestedSize.right += off.x;
    if (MovesTop(m_nHitTest))
        m_rectRequestedSize.top += off.y;
    if (MovesBottom(m_nHitTest))
        m_rectRequestedSize.bottom += off.y;
    m_ptLast = pt;
    BOOL bByHeight = SizesByHeight(m_nHitTest);
    int nLength = bByHeight ? m_rectRequestedSize.Height() : m_rectRequestedSize.Width();
    // An edge dragged past the opposite one gives a negative length; the clamp keeps it apart from
    // the -1 StartDrag passes when it has no length to ask for. LM_COMMIT is left to EndResize, so
    // a cancelled resize commits nothing.
    CSize size = m_pBar->CalcDynamicLayout(std::max(0, nLength), LM_HORZ | (bByHeight ? LM_LENGTHY : 0));
    // The edges the mouse does not move stay where they are.
    CRect r = m_rectRequestedSize;
    // Example: a bar from 100 to 300 has its left edge dragged to 130, asking for a width of 170.
    // If the layout answers 160, left becomes 300 - 160 = 140 and the right edge stays at 300.
    if (MovesLeft(m_nHitTest))
        r.left = r.right - size.cx;
    else
        r.right = r.left + size.cx;
    if (MovesTop(m_nHitTest))
        r.top = r.bottom - size.cy;
    else
        r.bottom = r.top + size.cy;
    m_rectActualSize = r;
    m_rectFrameDragHorz = m_rectActualSize;
    m_dwOverDockStyle = 0;
    DrawFocusRect();
}

void CDockContext::EndResize()
{
    CancelLoop();
    BOOL bByHeight = SizesByHeight(m_nHitTest);
    int nLength = bByHeight ? m_rectActualSize.Height() : m_rectActualSize.Width();
    m_pBar->CalcDynamicLayout(std::max(0, nLength), LM_HORZ | LM_COMMIT | (bByHeight ? LM_LENGTHY : 0));
    CFrameWnd* pFrame = m_pBar->GetParentFrame();
    if (!pFrame)
        return;
    pFrame->RecalcLayout();
    // A floating bar's mini frame moves so that the bar's fixed edges stay put.
    if (m_pBar->IsFloating() && pFrame->m_hWnd && m_pBar->m_hWnd) {
        CRect rectBar;
        ::GetWindowRect(m_pBar->m_hWnd, &rectBar);
        // The bar's size after the layout may differ from the tracked one, so the wanted corner is
        // computed from the fixed edge: with the right edge at 500 and a bar 180 wide, left should
        // be 320. The frame then moves by the bar's error.
        CPoint ptWant(MovesLeft(m_nHitTest) ? m_rectActualSize.right - rectBar.Width() : m_rectActualSize.left,
                      MovesTop(m_nHitTest) ? m_rectActualSize.bottom - rectBar.Height() : m_rectActualSize.top);
        CSize off = ptWant - rectBar.TopLeft();
        if (off.cx != 0 || off.cy != 0) {
            CRect rectFrame;
            ::GetWindowRect(pFrame->m_hWnd, &rectFrame);
            ::SetWindowPos(pFrame->m_hWnd, nullptr, rectFrame.left + off.cx, rectFrame.top + off.cy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void CDockContext::ToggleDocking()
{
    if (!m_pDockSite)
        m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite)
        return;
    if (m_pBar->IsFloating()) {
        // The style is read from the bar, not from m_dwDockStyle, because InitLoop may not have
        // run: toggling needs no earlier drag.
        if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
            return;
        // Back to the last dock place.
        m_ptMRUFloatPos = CPoint(0, 0);
        CRect rectWnd;
        ::GetWindowRect(::GetParent(::GetParent(m_pBar->m_hWnd)), &rectWnd);
        m_ptMRUFloatPos = rectWnd.TopLeft();
        CDockBar* pDockBar = nullptr;
        if (m_uMRUDockID)
            pDockBar = DYNAMIC_DOWNCAST(CDockBar, m_pDockSite->GetControlBar(m_uMRUDockID));
        if (pDockBar) {
            CRect rect = m_rectMRUDockPos;
            pDockBar->ClientToScreen(&rect);
            m_pDockSite->ReDockControlBar(m_pBar, pDockBar, &rect);
        } else {
            m_pDockSite->DockControlBar(m_pBar);
        }
        m_pDockSite->RecalcLayout();
    } else {
        // Remember where it is docked, float it where it floated last.
        CDockBar* pDockBar = m_pBar->m_pDockBar;
        if (pDockBar) {
            UINT uID = (UINT)::GetDlgCtrlID(pDockBar->m_hWnd);
            if (uID >= AFX_IDW_DOCKBAR_TOP && uID <= AFX_IDW_DOCKBAR_BOTTOM) {
                m_uMRUDockID = uID;
                ::GetWindowRect(m_pBar->m_hWnd, &m_rectMRUDockPos);
                pDockBar->ScreenToClient(&m_rectMRUDockPos);
            }
        }
        CPoint pt = m_ptMRUFloatPos;
        // The constructor's (-1, -1) stands for no floating place known yet. The bar then floats
        // slightly off its docked place: from (100, 50) it goes to (120, 70).
        if (pt.x < 0 || pt.y < 0) {
            CRect rect;
            ::GetWindowRect(m_pBar->m_hWnd, &rect);
            pt = CPoint(rect.left + 20, rect.top + 20);
        }
        if (!m_dwMRUFloatStyle)
            m_dwMRUFloatStyle = CBRS_ALIGN_TOP;
        m_pDockSite->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle);
    }
}
