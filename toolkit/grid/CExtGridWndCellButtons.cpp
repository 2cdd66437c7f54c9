// CExtGridWnd: the cells' built-in buttons (ellipsis, drop-down, spin up and down): what the grid
// says about a button before the cell decides, and the press-track-release cycle of a pressed
// button with its repeats.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"

bool CExtGridWnd::OnCellQueryButtonInfo(INT, CExtGridCell&, LONG, LONG, INT, INT, bool*, bool*, bool*, UINT*, bool&)
{
    return false;
}

bool CExtGridWnd::OnCellButtonRepeatHook(CExtGridCell&, INT, bool, ULONG, const RECT&, const RECT&, const RECT&, LONG,
                                         LONG, INT, INT)
{
    return false;
}

bool CExtGridWnd::CellButtonTrack(CExtGridCell* pCell, CExtGridHitTestRecord htInfo)
{
    if (pCell == nullptr || m_hWnd == nullptr || (htInfo.m_dwAreaFlags & 0x10000) == 0)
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
    pCell->SetButtonPressed(nType, true);
    InvalidateRect(&htInfo.m_rcWhole, TRUE);
    UpdateWindow();
    ::SetCapture(hWnd);
    if (nRepeat != 0)
        ::SetTimer(hWnd, m_nTimerButtonRepeat, nRepeat, nullptr);
    // Whatever runs meanwhile (a repeat's notification, a message dispatched here) may replace or
    // remove the cell: the cycle ends when the cell at the button's place is no longer this one.
    auto bCellStays = [&] { return GetCell(nColNo, nRowNo, nColType, nRowType) == pCell; };
    bool bInside = true, bClick = false;
    ULONG nRepeatCount = 0;
    for (bool bTracking = true; bTracking;)
    {
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!::IsWindow(hWnd) || ::GetCapture() != hWnd || !bCellStays())
        {
            if (::IsWindow(hWnd) && msg.message != WM_LBUTTONUP)
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        }
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
        {
            const POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            const bool bNow = ::PtInRect(&rcButton, pt) != FALSE;
            if (bNow != bInside)
            {
                bInside = bNow;
                pCell->SetButtonPressed(nType, bInside);
                InvalidateRect(&htInfo.m_rcWhole, TRUE);
                UpdateWindow();
            }
            continue;
        }
        case WM_LBUTTONUP:
        {
            const POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            bClick = ::PtInRect(&rcButton, pt) != FALSE;
            bTracking = false;
            continue;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                bTracking = false;
            continue;
        case WM_TIMER:
            if (msg.hwnd == hWnd && msg.wParam == m_nTimerButtonRepeat)
            {
                pCell->OnButtonRepeat(*this, nType, bInside, nRepeatCount++, rcButton, htInfo.m_rcWhole,
                                      htInfo.m_rcCell, nColNo, nRowNo, nColType, nRowType);
                continue;
            }
            break;
        default:
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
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
