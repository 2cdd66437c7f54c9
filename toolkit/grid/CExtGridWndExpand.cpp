// CExtGridWnd: content expansion and tips. When the pointer has rested on a cell for the delay, the
// cell decides whether its content is cut and shows it whole in the content-expand pop-up over its
// place; the pop-up asks the grid for its content, which the cell paints. The cell under the
// pointer also gives the tips and gets the hover notices.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"

bool CExtGridWnd::ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay)
{
    if (nDelay != 0)
        return CExtGridBaseWnd::ExpandDelayStart(ht, nDelay);
    bool bShown = false;
    if (m_hWnd != nullptr && !ht.IsEmpty() && ht.HasCellRect())
        if (CExtGridCell* pCell = GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide()))
        {
            // The cell expands only over its text: the record learns the part under its point.
            CExtGridHitTestRecord htCell = ht;
            pCell->HitTest(*this, htCell);
            bShown = pCell->OnInitExpandWnd(*this, htCell, m_wndContentExpand, m_nTipStyleExpand);
        }
    if (!bShown)
    {
        ContentExpandHide();
        m_htTipPending.Empty();
    }
    return bShown;
}

bool CExtGridWnd::OnPaintExpandedContent(CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA& data)
{
    if (data.m_pDC == nullptr)
        return false;
    CDC& dc = *data.m_pDC;
    // A pressed or dragged outer cell shows itself in the pop-up.
    if (!m_htPressedOuter.IsEmpty())
    {
        PaintCellToDC(dc, m_htPressedOuter.m_nVisibleColNo, m_htPressedOuter.m_nVisibleRowNo,
                      m_htPressedOuter.m_nColNo, m_htPressedOuter.m_nRowNo, data.m_rcItem,
                      m_htPressedOuter.m_dwAreaFlags);
        return true;
    }
    if (m_wndContentExpand.GetSafeHwnd() == nullptr || m_htTipPending.IsEmpty() || !m_htTipPending.HasCellRect())
        return false;
    const CExtGridHitTestRecord& ht = m_htTipPending;
    CExtGridCell* pCell = GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide());
    if (pCell == nullptr)
        return false;
    // The cell paints over the item's place in the pop-up; the strip of the extra width to its
    // right and below is the shadow's.
    CExtGridHitTestRecord htPaint = ht;
    RECT rcPaint = data.m_rcItem;
    rcPaint.right -= m_nTipStyleExpand;
    rcPaint.bottom -= m_nTipStyleExpand;
    htPaint.m_rcCell = rcPaint;
    htPaint.m_rcWhole = rcPaint;
    return pCell->OnPaintExpandedContent(dc, *this, htPaint, m_wndContentExpand, m_nTipStyleExpand);
}

// ---- tips and hover notices

namespace
{
CExtGridCell* GridWndHoverCellOf(CExtGridWnd& wnd, const CExtGridHitTestRecord& ht)
{
    if (ht.IsEmpty() || !ht.HasCellRect())
        return nullptr;
    return wnd.GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide());
}
} // namespace

bool CExtGridWnd::HoverTipShow(const CExtGridHitTestRecord& ht)
{
    if (m_hWnd == nullptr)
        return false;
    CExtGridCell* pCell = GridWndHoverCellOf(*this, ht);
    if (pCell == nullptr)
        return false;
    RECT rcTip = ht.m_rcCell;
    if (CExtPopupMenuTipWnd* pShared = TipWndGet())
    {
        if (!pCell->OnInitTipWnd(*this, ht, *pShared))
            return false;
        RECT rcScreen = rcTip;
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
        if (HWND hTip = pShared->GetSafeHwnd())
        {
            RECT rcNow = {};
            // Already over this cell: shown again it would only flicker.
            if (::IsWindowVisible(hTip) && ::GetWindowRect(hTip, &rcNow) && ::EqualRect(&rcNow, &rcScreen))
                return true;
        }
        TipWndShow(*pShared, rcScreen);
        return true;
    }
    return pCell->OnInitToolTip(*this, ht, m_wndToolTip, 0, rcTip);
}

bool CExtGridWnd::OnHoverNotify(const CExtGridHitTestRecord& ht)
{
    if (m_nTipStyleOwn == 0)
        return false;
    CExtGridCell* pCell = GridWndHoverCellOf(*this, ht);
    return pCell != nullptr && pCell->OnShowTipWnd(*this, ht);
}

void CExtGridWnd::OnHoverChanged(const CExtGridHitTestRecord& htOld, const CExtGridHitTestRecord& htNew, bool bEnter,
                                 bool bLeave)
{
    CExtGridBaseWnd::OnHoverChanged(htOld, htNew, bEnter, bLeave);
    if ((GetScrollItemStyleEx() & 0x3) == 0 || m_hWnd == nullptr)
        return;
    if (!bEnter && !bLeave && htOld.Compare(htNew))
    {
        if (CExtGridCell* pCell = GridWndHoverCellOf(*this, htNew))
            pCell->OnHoverChanged(*this, htNew, false, false);
        return;
    }
    if (bLeave)
        if (CExtGridCell* pCell = GridWndHoverCellOf(*this, htOld))
            pCell->OnHoverChanged(*this, htOld, false, true);
    if (bEnter)
        if (CExtGridCell* pCell = GridWndHoverCellOf(*this, htNew))
            pCell->OnHoverChanged(*this, htNew, true, false);
}
