// CExtGridBaseWnd: resizing a column or a row with the mouse. The press remembers how far the
// pointer lies from the far edge of the cell; each move makes the extent the pointer's distance
// from the cell's near edge plus that amount, within the limits of the column or row.
#include "CExtGridBaseWnd.h"

namespace
{
// The cell's near edge and the pointer coordinate along the resized axis.
LONG GridResizeNearEdge(const CExtGridHitTestRecord& ht, bool bColumn)
{
    return bColumn ? ht.m_rcCell.left : ht.m_rcCell.top;
}
} // namespace

// The base window keeps no widths or heights of its own series: a window that does stores the
// extent here.
void CExtGridBaseWnd::ExtentApply(bool, LONG, INT) {}

void CExtGridBaseWnd::ResizeTrackStart(POINT pt)
{
    if (m_nMouseState != 8 && m_nMouseState != 9)
        return;
    const bool bColumn = m_nMouseState == 8;
    TipsHideAll();
    UpdateWindow();
    m_szResizeOffset.cx = m_htResize.m_rcCell.right - pt.x;
    m_szResizeOffset.cy = m_htResize.m_rcCell.bottom - pt.y;
    const LONG nNear = GridResizeNearEdge(m_htResize, bColumn);
    const LONG nPointer = bColumn ? pt.x : pt.y;
    const INT nExtent = ExtentClamp(std::max<INT>(0, (INT)(nPointer - (nNear - (bColumn ? m_szResizeOffset.cx : m_szResizeOffset.cy)))));
    HoverCancel(false);
    UpdateWindow();
    CursorSetAtPoint(pt);
    const bool bLive = (GetScrollItemStyle() & (bColumn ? 0x40000000 : 0x80000000)) != 0;
    m_nResizeExtent = nExtent;
    if (bLive)
    {
        ExtentApply(bColumn, bColumn ? m_htResize.m_nColNo : m_htResize.m_nRowNo, nExtent);
        return;
    }
    TrackingLineDraw(TrackingLineRectGet(bColumn, nNear));
    TrackingLineDraw(TrackingLineRectGet(bColumn, nNear + nExtent));
}

void CExtGridBaseWnd::ResizeTrackStep(bool bFinish)
{
    if (m_nMouseState != 8 && m_nMouseState != 9)
        return;
    const bool bColumn = m_nMouseState == 8;
    const LONG nNo = bColumn ? m_htResize.m_nColNo : m_htResize.m_nRowNo;
    const bool bLive = (GetScrollItemStyle() & (bColumn ? 0x40000000 : 0x80000000)) != 0;
    const LONG nNear = GridResizeNearEdge(m_htResize, bColumn);
    m_nResizeExtent = ExtentClamp(m_nResizeExtent);
    if (bFinish)
    {
        if (!bLive)
        {
            TrackingLineDraw(TrackingLineRectGet(bColumn, nNear));
            TrackingLineDraw(TrackingLineRectGet(bColumn, nNear + m_nResizeExtent));
        }
        INT nBefore = 0, nAfter = 0;
        const INT nCurrent = bColumn ? ColumnExtentGet(nNo, nBefore, nAfter) : RowExtentGet(nNo, nBefore, nAfter);
        if (nCurrent != m_nResizeExtent)
            ExtentApply(bColumn, nNo, m_nResizeExtent);
        return;
    }
    POINT pt;
    if (!::GetCursorPos(&pt))
        return;
    ::ScreenToClient(m_hWnd, &pt);
    const LONG nPointer = bColumn ? pt.x : pt.y;
    const INT nExtent = ExtentClamp(
        std::max<INT>(0, (INT)(nPointer - (nNear - (bColumn ? m_szResizeOffset.cx : m_szResizeOffset.cy)))));
    if (nExtent == m_nResizeExtent)
        return;
    if (bLive)
    {
        m_nResizeExtent = nExtent;
        ExtentApply(bColumn, nNo, nExtent);
        return;
    }
    TrackingLineDraw(TrackingLineRectGet(bColumn, nNear + m_nResizeExtent));
    m_nResizeExtent = nExtent;
    TrackingLineDraw(TrackingLineRectGet(bColumn, nNear + m_nResizeExtent));
}
