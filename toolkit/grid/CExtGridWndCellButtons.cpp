// CExtGridWnd: the cells' built-in buttons (ellipsis, drop-down, spin up and down): what the grid
// says about a button before the cell decides, and the press-track-release cycle of a pressed
// button with its repeats.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "GridTrackLoop.h"

bool CExtGridWnd::OnCellQueryButtonInfo(INT, CExtGridCell&, LONG, LONG, INT, INT, bool*, bool*, bool*, UINT*, bool&)
{
    return false;
}

bool CExtGridWnd::OnCellButtonRepeatHook(CExtGridCell&, INT, bool, ULONG, const RECT&, const RECT&, const RECT&, LONG,
                                         LONG, INT, INT)
{
    return false;
}

namespace
{
// The one cell button held in the process: its window and cell. The window's cancel mode
// clears it, which ends the loop.
HWND g_hWndButtonTracked = nullptr;
CExtGridCell* g_pCellButtonTracked = nullptr;
} // namespace

void CExtGridWnd::OnGridCancelMode()
{
    if (g_hWndButtonTracked != nullptr && g_hWndButtonTracked == m_hWnd)
    {
        g_hWndButtonTracked = nullptr;
        g_pCellButtonTracked = nullptr;
    }
    CExtGridBaseWnd::OnGridCancelMode();
}

bool CExtGridWnd::CellButtonTrack(CExtGridCell* pCell, CExtGridHitTestRecord htInfo)
{
    if (pCell == nullptr || m_hWnd == nullptr || (htInfo.m_dwAreaFlags & 0x10000) == 0)
        return false;
    // One held button at a time, and only a button with a place.
    if (g_pCellButtonTracked != nullptr || ::IsRectEmpty(&htInfo.m_rcPart))
        return false;
    const INT nType = htInfo.m_nButtonType;
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    bool bEnabled = false, bStayPressed = false;
    UINT nRepeat = 0;
    if (!pCell->QueryButtonInfo(nType, this, nColNo, nRowNo, nColType, nRowType, &bEnabled, nullptr, &bStayPressed,
                                &nRepeat)
        || !bEnabled)
        return false;
    const HWND hWnd = m_hWnd;
    const RECT rcButton = htInfo.m_rcPart;
    // A content expansion waiting for its delay ends with the press: its timer would otherwise
    // find the button down, end the hover tracking and take the capture from the held button.
    ::KillTimer(hWnd, m_nTimerTipDelay);
    m_htTipPending.Empty();
    ContentExpandHide();
    g_hWndButtonTracked = hWnd;
    g_pCellButtonTracked = pCell;
    pCell->SetButtonPressed(nType, true);
    InvalidateRect(&htInfo.m_rcWhole, TRUE);
    UpdateWindow();
    if (nRepeat != 0)
        ::SetTimer(hWnd, m_nTimerButtonRepeat, nRepeat, nullptr);
    ::SetCapture(hWnd);
    // Whatever runs meanwhile (a repeat's notification, a message dispatched here) may replace or
    // remove the cell: the cycle ends when the cell at the button's place is no longer this one.
    auto bCellStays = [&] { return GetCell(nColNo, nRowNo, nColType, nRowType) == pCell; };
    auto bTracked = [&] { return g_pCellButtonTracked == pCell && g_hWndButtonTracked == hWnd; };
    bool bInside = true, bClick = false;
    ULONG nRepeatCount = 0;
    for (MSG msg; ::IsWindow(hWnd) && bTracked();)
    {
        if (::GetCapture() != hWnd || !bCellStays() || !gridloop::HeaderLoopPeek(msg))
            break;
        const UINT m = msg.message;
        const bool bMine = msg.hwnd == hWnd;
        if (m == WM_TIMER && bMine && msg.wParam == m_nTimerButtonRepeat)
        {
            gridloop::HeaderLoopRemove(msg);
            pCell->OnButtonRepeat(*this, nType, bInside, nRepeatCount++, rcButton, htInfo.m_rcWhole,
                                  htInfo.m_rcCell, nColNo, nRowNo, nColType, nRowType);
            continue;
        }
        // The other buttons going up end the hold as their presses do.
        if (m == WM_RBUTTONUP || m == WM_MBUTTONUP)
            break;
        const gridloop::HeaderLoopStep eStep = gridloop::HeaderLoopClassify(msg, hWnd);
        if (eStep == gridloop::HLS_END)
            break;
        if (eStep == gridloop::HLS_PUMP)
        {
            gridloop::HeaderLoopPump(msg);
            continue;
        }
        gridloop::HeaderLoopRemove(msg);
        const POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
        if (msg.message == WM_LBUTTONUP)
        {
            bClick = ::PtInRect(&rcButton, pt) != FALSE;
            if (bClick && !bInside)
            {
                bInside = true;
                pCell->SetButtonPressed(nType, true);
                InvalidateRect(&htInfo.m_rcWhole, TRUE);
            }
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            const bool bNow = ::PtInRect(&rcButton, pt) != FALSE;
            if (bNow != bInside)
            {
                bInside = bNow;
                pCell->SetButtonPressed(nType, bInside);
                InvalidateRect(&htInfo.m_rcWhole, TRUE);
                UpdateWindow();
            }
        }
        // A wheel turn while the button is held is dropped.
    }
    if (bTracked())
    {
        g_hWndButtonTracked = nullptr;
        g_pCellButtonTracked = nullptr;
    }
    if (::IsWindow(hWnd))
    {
        ::KillTimer(hWnd, m_nTimerButtonRepeat);
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
    }
    if (bClick && ::IsWindow(hWnd) && bCellStays())
    {
        if (!bStayPressed)
        {
            pCell->SetButtonPressed(nType, false);
            InvalidateRect(&htInfo.m_rcWhole, TRUE);
        }
        pCell->OnButtonClick(*this, nType, htInfo.m_rcWhole, htInfo.m_rcCell, htInfo.m_nVisibleColNo,
                             htInfo.m_nVisibleRowNo, nColNo, nRowNo, nColType, nRowType);
    }
    // The click may have replaced or removed the cell: only the cell still at its place is
    // released.
    if (::IsWindow(hWnd))
    {
        if (bCellStays())
            pCell->SetButtonPressed(nType, false);
        InvalidateRect(&htInfo.m_rcWhole, TRUE);
    }
    return true;
}
