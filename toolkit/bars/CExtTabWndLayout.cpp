// CExtTabWnd: measuring the items, laying out the items band, the items and the strip
// buttons, the scroll range, bringing an item into view and the window's share of a
// frame's bar layout.
#include "CExtTabWnd.h"

#include <algorithm>

namespace {

// Distances along the strip are x on horizontal strips and y on vertical ones.
struct StripAxes
{
    // Layout code written against these helpers serves both directions. "Along" runs in the
    // direction in which the items follow each other, "across" is the thickness of the strip.
    bool bHorz;
    int Len(const CSize& s) const { return bHorz ? s.cx : s.cy; }
    int Thick(const CSize& s) const { return bHorz ? s.cy : s.cx; }
    int Start(const CRect& r) const { return bHorz ? r.left : r.top; }
    int End(const CRect& r) const { return bHorz ? r.right : r.bottom; }
    int NearAcross(const CRect& r) const { return bHorz ? r.top : r.left; }
    int FarAcross(const CRect& r) const { return bHorz ? r.bottom : r.right; }
    // Takes the two along values first, then the two across values. Make(10, 50, 2, 22) gives left
    // 10, top 2, right 50, bottom 22 on a horizontal strip, and left 2, top 10, right 22, bottom
    // 50 on a vertical one.
    CRect Make(int nAlong0, int nAlong1, int nAcross0, int nAcross1) const
    {
        return bHorz ? CRect(nAlong0, nAcross0, nAlong1, nAcross1) : CRect(nAcross0, nAlong0, nAcross1, nAlong1);
    }
};

} // namespace

// ---- measuring ----------------------------------------------------------------------------

CSize CExtTabWnd::TAB_ITEM_INFO::Measure(CDC* pDC)
{
    // Without a DC from the caller the screen's is borrowed, and it has to be given back before
    // returning. An early return added in between would leak it.
    HDC hScreen = nullptr;
    if (pDC == nullptr) {
        hScreen = ::GetDC(nullptr);
        pDC = CDC::FromHandle(hScreen);
    }
    CExtTabWnd* pTab = m_pWndTab;
    // An item without a tab window is measured as horizontal, with no styles and no close button.
    const DWORD dwTabStyle = pTab != nullptr ? pTab->GetTabWndStyle() : 0;
    const bool bHorz = pTab == nullptr || pTab->IsTabOrientationHorizontal();
    CFont font;
    if (pTab != nullptr)
        pTab->GetItemFont(font, IsSelected());
    const CString sText = GetText();
    CSize sizeText(0, 0);
    if (!sText.IsEmpty()) {
        UINT nFlags = DT_LEFT;
        if (sText.Find('\n') < 0)
            nFlags |= DT_SINGLELINE;
        if (pTab != nullptr && (pTab->GetTabWndStyleEx() & __ETWS_EX_NO_PREFIX) != 0)
            nFlags |= DT_NOPREFIX;
        // Measured upright; a turned text (90 or 270 degrees) takes the swapped extent.
        const CRect rc = MeasureTextEx(0, 0, *pDC, static_cast<HFONT>(font.GetSafeHandle()), sText, nFlags);
        sizeText = bHorz ? CSize(rc.Width(), rc.Height()) : CSize(rc.Height(), rc.Width());
    }
    // The text, icon and item sizes are kept in the item. The layout reads them again later, when
    // it works out collapsed lengths and places the items.
    m_sizeLastMeasuredText = sizeText;
    const bool bGrouped = (dwTabStyle & __ETWS_GROUPED) != 0;
    // In a grouped strip without __ETWS_GROUPED_EXPAND_ITEMS just the active item of a group shows
    // its text. The others are measured as if they had none.
    const bool bTextShown = !bGrouped || (dwTabStyle & __ETWS_GROUPED_EXPAND_ITEMS) != 0 || IsInGroupActive();
    const CSize sizeShown = bTextShown ? sizeText : CSize(0, 0);
    const CSize sizeIcon = GetIconSize();
    m_sizeLastMeasuredIcon = sizeIcon;
    CSize size;
    if (bHorz) {
        // A 16 pixel icon with 40 pixels of text gives 16 + 6 + 40 + 4 = 66. Without an icon the
        // lead is 3 and the sum is 47. The vertical branch adds up the heights in the same way.
        size.cx = sizeIcon.cx + (sizeIcon.cx > 0 ? 6 : 3) + sizeShown.cx + 4;
        size.cy = std::max(sizeShown.cy, sizeIcon.cy) + 4;
    } else {
        size.cx = std::max(sizeShown.cx, sizeIcon.cx) + 4;
        size.cy = sizeIcon.cy + (sizeIcon.cy > 0 ? 6 : 3) + sizeShown.cy + 4;
    }
    if (pTab != nullptr) {
        const CSize sizeClose = pTab->GetItemCloseButtonSize(this);
        if (sizeClose.cx > 0 && sizeClose.cy > 0) {
            // The close button lengthens the item by its own size plus 3, the same 3 that
            // MakeCloseButtonRect leaves at the far edge of a horizontal item.
            if (bHorz) {
                size.cx += sizeClose.cx + 3;
                size.cy = std::max(size.cy, sizeClose.cy);
            } else {
                size.cy += sizeClose.cy + 3;
                size.cx = std::max(size.cx, sizeClose.cx);
            }
        }
    }
    // The smallest item is 24 along the strip and 20 across. The paint manager gets the size after
    // this and may still change it.
    if (bHorz) {
        size.cx = std::max<LONG>(size.cx, 24);
        size.cy = std::max<LONG>(size.cy, 20);
    } else {
        size.cx = std::max<LONG>(size.cx, 20);
        size.cy = std::max<LONG>(size.cy, 24);
    }
    if (pTab != nullptr)
        pTab->OnItemMeasured(this, pDC, size);
    // Cleared after OnItemMeasured, so the paint manager can still see the real text size. The
    // zero matters to the single-row layout, which subtracts this size to find the collapsed
    // length.
    if (!bTextShown)
        m_sizeLastMeasuredText = CSize(0, 0);
    m_sizeLastMeasuredItem = size;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    return size;
}

// The size goes through a plain SIZE, which the paint manager changes in place, and is then copied
// back to the caller. The item is named by its index, not by its pointer.
void CExtTabWnd::OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size)
{
    SIZE s = size;
    BridgePaintManager()->AdjustTabItemSize(this, FindItemIndex(pItem), pDC, s);
    size = s;
}

void CExtTabWnd::GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross)
{
    BridgePaintManager()->GetTabItemMetrics(this, nBefore, nAfter, nAcross);
}

// The thickness that OnSizeParent adds to the items band when it takes the strip's share of the
// frame. It is 6 unless the paint manager supplies a value for this side.
int CExtTabWnd::GetStripExtraSpace(int nOrientation)
{
    int nValue = 0;
    if (BridgePaintManager()->QueryTabBorderMetric(nValue, nOrientation, this))
        return nValue;
    return 6;
}

void CExtTabWnd::GetButtonSize(CSize& size, CDC* pDC, int nThickness)
{
    (void)pDC;
    (void)nThickness;
    // Buttons are square and follow the system's small caption buttons: three quarters of the
    // smaller side plus 1, but at least 12. For 17 by 17, MulDiv rounds 12.75 to 13 and the button
    // becomes 14.
    const int cy = ::MulDiv(::GetSystemMetrics(SM_CYSMSIZE), 3, 4);
    const int cx = ::MulDiv(::GetSystemMetrics(SM_CXSMSIZE), 3, 4);
    const int s = std::max(12, std::min(cx, cy) + 1);
    size = CSize(s, s);
}

// The length kept free for buttons at the far end of the strip. Four buttons of 14 with a gap of 2
// need 2 + 4 * (14 + 2) = 66, and no buttons need nothing.
int CExtTabWnd::GetButtonsExtent(int nButtonSize, int nGap) const
{
    const DWORD dw = GetTabWndStyle();
    int n = 0;
    if ((dw & __ETWS_SHOW_BTN_CLOSE) != 0)
        ++n;
    if ((dw & __ETWS_SHOW_BTN_HELP) != 0)
        ++n;
    if ((dw & __ETWS_SHOW_BTN_TAB_LIST) != 0)
        ++n;
    // Both scroll buttons are counted even when they will be hidden because nothing scrolls. The
    // band length is thus known before the scroll range, which is itself worked out from the band
    // length.
    if ((dw & __ETWS_EQUAL_WIDTHS) == 0 && !IsMultiRow()) {
        n += 2;
        if ((dw & __ETWS_SHOW_BTN_SCROLL_HOME) != 0)
            ++n;
        if ((dw & __ETWS_SHOW_BTN_SCROLL_END) != 0)
            ++n;
    }
    return n == 0 ? 0 : nGap + n * (nButtonSize + nGap);
}

// rc is the place of the outermost button, and placing a button moves rc one step back towards the
// items. The order of the calls is therefore the order on screen, read from the far end: close,
// tab list, help, scroll end, next, previous, home.
void CExtTabWnd::PlaceButtons(CRect rc, int nButtonSize, int nGap)
{
    // Emptied first, so that a button no longer shown cannot still be hit at its old place.
    m_rcBtnScrollPrev.SetRectEmpty();
    m_rcBtnScrollNext.SetRectEmpty();
    m_rcBtnScrollHome.SetRectEmpty();
    m_rcBtnScrollEnd.SetRectEmpty();
    m_rcBtnHelp.SetRectEmpty();
    m_rcBtnClose.SetRectEmpty();
    m_rcBtnTabList.SetRectEmpty();
    const bool bHorz = IsTabOrientationHorizontal();
    const int nStep = nButtonSize + nGap;
    auto place = [&](CRect& rcButton) {
        rcButton = rc;
        if (bHorz)
            rc.OffsetRect(-nStep, 0);
        else
            rc.OffsetRect(0, -nStep);
    };
    const DWORD dw = GetTabWndStyle();
    if ((dw & __ETWS_SHOW_BTN_CLOSE) != 0)
        place(m_rcBtnClose);
    if ((dw & __ETWS_SHOW_BTN_TAB_LIST) != 0)
        place(m_rcBtnTabList);
    if ((dw & __ETWS_SHOW_BTN_HELP) != 0)
        place(m_rcBtnHelp);
    // The enabled bits are worked out here from the scroll position and stored among the style
    // bits, where the click code reads them. The caller must have settled m_nScrollPos and
    // m_nScrollMaxPos before this call.
    m_dwTabWndStyle &= ~(__ETWS_ENABLED_BTN_UP | __ETWS_ENABLED_BTN_DOWN | __ETWS_ENABLED_BTN_SCROLL_HOME
                         | __ETWS_ENABLED_BTN_SCROLL_END);
    const bool bMultiRow = IsMultiRow();
    const bool bScrolling = IsScrollingNeeded();
    if ((dw & __ETWS_EQUAL_WIDTHS) != 0)
        return;
    // With nothing to scroll, the auto-hide style and multi-row strips drop the scroll buttons.
    // Otherwise they are placed but stay disabled.
    if (!bScrolling && ((dw & __ETWS_AUTOHIDE_SCROLL) != 0 || bMultiRow))
        return;
    if (!bMultiRow && (dw & __ETWS_SHOW_BTN_SCROLL_END) != 0)
        place(m_rcBtnScrollEnd);
    place(m_rcBtnScrollNext);
    place(m_rcBtnScrollPrev);
    if (!bMultiRow && (dw & __ETWS_SHOW_BTN_SCROLL_HOME) != 0)
        place(m_rcBtnScrollHome);
    if (bScrolling) {
        // At position 0 of 120 the forward and End buttons alone are enabled, at 120 just the
        // backward and Home buttons, and in between all four.
        if (m_nScrollPos > 0)
            m_dwTabWndStyle |= __ETWS_ENABLED_BTN_UP | __ETWS_ENABLED_BTN_SCROLL_HOME;
        if (m_nScrollPos < m_nScrollMaxPos)
            m_dwTabWndStyle |= __ETWS_ENABLED_BTN_DOWN | __ETWS_ENABLED_BTN_SCROLL_END;
    }
}

// ---- layout -------------------------------------------------------------------------------

void CExtTabWnd::GetLayoutClientRect(CRect& rc) const
{
    // A rectangle set by CalcLayoutInRect or OnSizeParent stands in for the client area during
    // their trial layouts. They empty it straight afterwards, so an ordinary layout uses the real
    // window size.
    if (!m_rcRecalcLayout.IsRectEmpty()) {
        rc = m_rcRecalcLayout;
        return;
    }
    rc.SetRectEmpty();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::GetClientRect(m_hWnd, &rc);
}

bool CExtTabWnd::RecalcLayout()
{
    // Does nothing unless stLayoutOutOfDate is set, so callers may ask for a layout freely. Code
    // that changes items, styles or sizes must set that bit first, or the old rectangles stay in
    // use.
    if ((m_nState & stLayoutOutOfDate) == 0)
        return true;
    m_nState &= ~stLayoutOutOfDate;
    m_rcTabItemsArea.SetRectEmpty();
    m_rcTabNearBorderArea.SetRectEmpty();
    // Reset before the early return, so an empty strip is left with no visible range and HitTest
    // cannot find items from an earlier layout.
    m_nVisibleFirst = m_nVisibleLast = -1;
    CRect rcLayout;
    GetLayoutClientRect(rcLayout);
    if (rcLayout.IsRectEmpty())
        return true;
    m_rcTabItemsArea = rcLayout;
    const bool bWindow = m_hWnd != nullptr && ::IsWindow(m_hWnd);
    // Before the window exists the text is measured on a screen DC. The release below has to name
    // the same window as the call that got the DC.
    HDC hDC = bWindow ? ::GetDC(m_hWnd) : ::GetDC(nullptr);
    CDC* pDC = CDC::FromHandle(hDC);
    const bool bResult = IsMultiRow() ? RecalcLayoutMultiRow(*pDC, rcLayout) : RecalcLayoutSingleRow(*pDC, rcLayout);
    ::ReleaseDC(bWindow ? m_hWnd : nullptr, hDC);
    return bResult;
}

// rcReference is the item in client coordinates. An item from 10 to 90 across and 2 to 24 down,
// with a 12 by 12 button, gets it at 75 to 87 and 7 to 19. Where no button applies the rectangle
// stays empty, and the click code takes that as no close button.
void CExtTabWnd::MakeCloseButtonRect(TAB_ITEM_INFO* pItem, const CRect& rcReference)
{
    pItem->m_rcCloseButton.SetRectEmpty();
    const CSize size = GetItemCloseButtonSize(pItem);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    CRect rc;
    if (IsTabOrientationHorizontal()) {
        rc.right = rcReference.right - 3;
        rc.left = rc.right - size.cx;
        rc.top = rcReference.top + (rcReference.Height() - size.cy) / 2;
        rc.bottom = rc.top + size.cy;
    } else {
        rc.bottom = rcReference.bottom - 5;
        rc.top = rc.bottom - size.cy;
        rc.left = rcReference.left + (rcReference.Width() - size.cx) / 2;
        rc.right = rc.left + size.cx;
    }
    pItem->m_rcCloseButton = rc;
}

// Works in a fixed order, because each stage needs the one before: measure the items, set the
// band, derive the scroll range and the common length, clamp the scroll position, place the
// buttons, place the items.
bool CExtTabWnd::RecalcLayoutSingleRow(CDC& dc, const CRect& rcLayout)
{
    const StripAxes ax{IsTabOrientationHorizontal()};
    const DWORD dwStyle = GetTabWndStyle();
    const bool bGrouped = (dwStyle & __ETWS_GROUPED) != 0;
    const int nOrientation = GetOrientation();
    m_nItemsExtent = bGrouped ? 10 : 0;
    int nThickness = 0;
    bool bFirstPlaced = true;
    const int nCount = GetItemCount();
    // Measuring pass.
    for (int i = 0; i < nCount;) {
        TAB_ITEM_INFO* pItem = m_arrItems[static_cast<size_t>(i)];
        pItem->SetRowEnd(false);
        if (!pItem->IsVisible()) {
            ++i;
            continue;
        }
        if (!bGrouped || (dwStyle & __ETWS_GROUPED_EXPAND_ITEMS) != 0) {
            const CSize size = pItem->Measure(&dc);
            // The gap of 20 between groups is added again when the items are placed. The two must
            // stay equal, or the scroll range no longer matches where the items lie.
            if (bGrouped && pItem->IsGroupStart() && !bFirstPlaced)
                m_nItemsExtent += 20;
            bFirstPlaced = false;
            m_nItemsExtent += ax.Len(size);
            nThickness = std::max(nThickness, ax.Thick(size));
            ++i;
            continue;
        }
        // A group whose items show only the active one's text.
        int nLargestExpanded = 0, nLargestCollapsed = 0, nInGroup = 0;
        // Collects the items from i up to the next group start. The start test is skipped for i
        // itself, so j ends at least one past i and the outer loop moves on.
        int j = i;
        for (; j < nCount; ++j) {
            TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(j)];
            if (j > i && p->IsGroupStart())
                break;
            p->SetRowEnd(false);
            if (!p->IsVisible())
                continue;
            const CSize size = p->Measure(&dc);
            const int nExpanded = ax.Len(size);
            // The length without text and without 3 of the gap after the icon. A 66 pixel item
            // with a 16 pixel icon and 40 of text comes to 66 - 40 - 3 = 23. An inactive one
            // measures 26 with its text size zeroed, and 26 - 0 - 3 is 23 as well.
            const int nCollapsed =
                nExpanded - ax.Len(p->m_sizeLastMeasuredText) - (ax.Len(p->m_sizeLastMeasuredIcon) > 0 ? 3 : 0);
            nLargestExpanded = std::max(nLargestExpanded, nExpanded);
            nLargestCollapsed = std::max(nLargestCollapsed, nCollapsed);
            nThickness = std::max(nThickness, ax.Thick(size));
            ++nInGroup;
        }
        if (nInGroup > 0) {
            if (!bFirstPlaced)
                m_nItemsExtent += 20;
            bFirstPlaced = false;
            // One item of the group is open and the others are collapsed. Three items with 23 and
            // 66 as the largest lengths take 2 * 23 + 66 = 112.
            m_nItemsExtent += nLargestCollapsed * (nInGroup - 1) + nLargestExpanded;
            for (int k = i; k < j; ++k) {
                TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(k)];
                if (!p->IsVisible())
                    continue;
                // The shared lengths replace the measured ones, so the placing pass below can use
                // m_sizeLastMeasuredItem in grouped and ungrouped strips alike.
                CSize size = p->m_sizeLastMeasuredItem;
                if (ax.bHorz)
                    size.cx = p->IsInGroupActive() ? nLargestExpanded : nLargestCollapsed;
                else
                    size.cy = p->IsInGroupActive() ? nLargestExpanded : nLargestCollapsed;
                p->m_sizeLastMeasuredItem = size;
            }
        }
        i = j;
    }
    CExtPaintManager* pPM = BridgePaintManager();
    pPM->AdjustTabItemThickness(this, nOrientation, nThickness, 0);
    int nBefore = 0, nAfter = 0, nAcross = 0;
    GetItemsAreaMargins(nBefore, nAfter, nAcross);
    CSize sizeButton;
    GetButtonSize(sizeButton, &dc, nThickness);
    const int nButtonLen = ax.Len(sizeButton);
    const int nAfterWithButtons = nAfter + GetButtonsExtent(nButtonLen, 2);
    // The band.
    const int nT = std::max(20, nThickness + pPM->ScaleForDpi(2, ax.bHorz ? 1 : 0));
    CRect& band = m_rcTabItemsArea;
    band = rcLayout;
    // Fixes the band across the strip from its outer edge inwards; what is left on the inner side
    // becomes the border area. With a layout from 0 to 30, nAcross 2 and nT 22, a strip on side 0
    // gets the band at 2 to 24 and the border at 24 to 30.
    switch (nOrientation) {
    case 0:
        band.top = rcLayout.top + nAcross;
        band.bottom = std::min(band.top + nT, rcLayout.bottom);
        if (band.bottom < rcLayout.bottom)
            m_rcTabNearBorderArea.SetRect(rcLayout.left, band.bottom, rcLayout.right, rcLayout.bottom);
        break;
    case 1:
        band.bottom = rcLayout.bottom - nAcross;
        band.top = std::max(band.bottom - nT, rcLayout.top);
        if (band.top > rcLayout.top)
            m_rcTabNearBorderArea.SetRect(rcLayout.left, rcLayout.top, rcLayout.right, band.top);
        break;
    case 2:
        band.left = rcLayout.left + nAcross;
        band.right = std::min(band.left + nT, rcLayout.right);
        if (band.right < rcLayout.right)
            m_rcTabNearBorderArea.SetRect(band.right, rcLayout.top, rcLayout.right, rcLayout.bottom);
        break;
    default:
        band.right = rcLayout.right - nAcross;
        band.left = std::max(band.right - nT, rcLayout.left);
        if (band.left > rcLayout.left)
            m_rcTabNearBorderArea.SetRect(rcLayout.left, rcLayout.top, band.left, rcLayout.bottom);
        break;
    }
    // Sets the band along the strip, leaving the leading margin and the space for the buttons. The
    // max keeps the band from getting a negative length in a very small window.
    if (ax.bHorz) {
        band.left = rcLayout.left + nBefore;
        band.right = std::max(band.left, rcLayout.right - nAfterWithButtons);
    } else {
        band.top = rcLayout.top + nBefore;
        band.bottom = std::max(band.top, rcLayout.bottom - nAfterWithButtons);
    }
    const int nBandLen = ax.End(band) - ax.Start(band);
    // The part of the items that does not fit: 500 pixels of items in a band of 300 can scroll by
    // 200.
    m_nScrollMaxPos = std::max(0, m_nItemsExtent - nBandLen);
    // Equal lengths: fit mode shrinks (or, with bit 13, widens) the items to one length.
    const bool bFit = (dwStyle & __ETWS_EQUAL_WIDTHS) != 0 && !bGrouped;
    // Items get one common length when they would overflow, or in any case with __ETWS_FULL_WIDTH.
    // Five visible items in a band of 300 become 60 each. The length does not go below 24.
    const bool bEqual = bFit && m_nVisibleItemCount > 0 && (m_nScrollMaxPos > 0 || (dwStyle & __ETWS_FULL_WIDTH) != 0);
    int nCommon = 0;
    if (bEqual)
        nCommon = std::max(24, nBandLen / std::max(1, GetVisibleItemCount()));
    // Fit mode never scrolls.
    if (bFit)
        m_nScrollMaxPos = 0;
    // Closing items or enlarging the window can shrink the range below the current position. It is
    // clamped here because both the buttons and the items below use it.
    m_nScrollPos = std::min(std::max(0, m_nScrollPos), m_nScrollMaxPos);
    // The buttons, from the band's far end backwards.
    {
        const int nFar = ax.End(rcLayout) - nAfter - 2;
        const int nMid = (ax.NearAcross(band) + ax.FarAcross(band)) / 2;
        const int nThick = ax.Thick(sizeButton);
        RECT rcButton = ax.Make(nFar - nButtonLen, nFar, nMid - nThick / 2, nMid - nThick / 2 + nThick);
        pPM->AdjustTabButtonRect(rcButton, this);
        PlaceButtons(CRect(rcButton), nButtonLen, 2);
    }
    m_nState &= ~stItemsShrunk;
    // Items.
    int nPos = 0;
    bFirstPlaced = true;
    const int nBandStart = ax.Start(band);
    for (int i = 0; i < nCount; ++i) {
        TAB_ITEM_INFO* pItem = m_arrItems[static_cast<size_t>(i)];
        if (!pItem->IsVisible())
            continue;
        pItem->SetTextClipped(false);
        int nLen = ax.Len(pItem->m_sizeLastMeasuredItem);
        if (bEqual) {
            // An item longer than the common length loses part of its text. The two flags set here
            // are what let OnMouseMove offer the full caption as a tip.
            if (nLen > nCommon) {
                pItem->SetTextClipped(true);
                m_nState |= stItemsShrunk;
            }
            nLen = nCommon;
        }
        if (bGrouped && pItem->IsGroupStart() && !bFirstPlaced)
            nPos += 20;
        bFirstPlaced = false;
        // Along the strip the rectangle starts at 0 for the first item and leaves out scrolling;
        // across it is in client coordinates. HitTest and EnsureItemVisible rely on this mixture.
        pItem->m_rcItem = ax.Make(nPos, nPos + nLen, ax.NearAcross(band), ax.FarAcross(band));
        CRect rcClient = pItem->m_rcItem;
        if (ax.bHorz)
            rcClient.OffsetRect(nBandStart - m_nScrollPos, 0);
        else
            rcClient.OffsetRect(0, nBandStart - m_nScrollPos);
        MakeCloseButtonRect(pItem, rcClient);
        // The range is a little generous so that partly visible items are included. With a band of
        // 100, a scroll position of 50 and items of 40, item 0 ends 10 before the band and is left
        // out, item 1 is the first, and item 3, starting 70 into the band, is the last.
        if (nPos + nLen - m_nScrollPos >= 0 && m_nVisibleFirst < 0)
            m_nVisibleFirst = i;
        if (nPos - m_nScrollPos <= nBandLen + 8)
            m_nVisibleLast = i;
        nPos += nLen;
    }
    if (m_nVisibleFirst < 0 || m_nVisibleLast < 0) {
        m_nVisibleFirst = m_nVisibleLast = -1;
    } else if (m_nVisibleLast < m_nVisibleFirst) {
        m_nVisibleLast = m_nVisibleFirst;
    }
    return true;
}

// Runs through the items twice: first to measure them and mark where rows end, then to place the
// rows so that the one with the selected item lies next to the page. Multi-row strips do not
// scroll, so range and position are set to 0.
bool CExtTabWnd::RecalcLayoutMultiRow(CDC& dc, const CRect& rcLayout)
{
    const StripAxes ax{IsTabOrientationHorizontal()};
    const DWORD dwStyle = GetTabWndStyle();
    const int nOrientation = GetOrientation();
    const int nSpacing = GetRowSpacing();
    CSize sizeButton;
    GetButtonSize(sizeButton, &dc, 20);
    const int nButtonLen = ax.Len(sizeButton);
    const int nAvailable = ax.End(rcLayout) - ax.Start(rcLayout) - GetButtonsExtent(nButtonLen, 2);
    m_nScrollMaxPos = 0;
    m_nItemsExtent = 0;
    m_nScrollPos = 0;
    int nGrown = 0;   // the thickness of the closed rows
    int nRowLen = 0, nRowThick = 0;
    int nLastVisible = -1;
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        TAB_ITEM_INFO* pItem = m_arrItems[static_cast<size_t>(i)];
        pItem->SetRowEnd(false);
        CSize size(0, 0);
        if (pItem->IsVisible())
            size = pItem->Measure(&dc);
        nRowLen += ax.Len(size);
        // The item that no longer fits opens the next row, and the visible item before it is
        // marked as the row's end. With 100 available and three items of 40, the third would reach
        // 120, so item 1 ends the first row and the new row starts at length 40.
        if (nRowLen > nAvailable && pItem->IsVisible()) {
            nRowThick = std::max(nRowThick, ax.Thick(size));
            m_nItemsExtent = std::max(m_nItemsExtent, nRowThick);
            nGrown += nRowThick + nSpacing;
            // If there is no visible item before it, the item is too long by itself and ends its
            // own row.
            TAB_ITEM_INFO* pEnd = nLastVisible >= 0 ? m_arrItems[static_cast<size_t>(nLastVisible)] : pItem;
            pEnd->SetRowEnd(true);
            nRowLen = ax.Len(size);
            nRowThick = ax.Thick(size);
        } else {
            nRowThick = std::max(nRowThick, ax.Thick(size));
        }
        if (pItem->IsVisible())
            nLastVisible = i;
    }
    // The last row is not closed by an overflow, so its thickness is added here, without spacing
    // after it.
    nGrown += nRowThick;
    int nBefore = 0, nAfter = 0, nAcross = 0;
    GetItemsAreaMargins(nBefore, nAfter, nAcross);
    const int nAfterWithButtons = nAfter + GetButtonsExtent(nButtonLen, 2);
    CRect& band = m_rcTabItemsArea;
    const int nAcross0 = ax.NearAcross(rcLayout) + nAcross;
    // The band is as thick as all the rows and their spacing together. It is not cut to the layout
    // rectangle as in the single-row layout.
    band = ax.Make(ax.Start(rcLayout) + nBefore, std::max(ax.Start(rcLayout) + nBefore, ax.End(rcLayout) - nAfterWithButtons),
                   nAcross0, nAcross0 + nGrown);
    if (nOrientation == 0 || nOrientation == 2) {
        if (ax.FarAcross(band) < ax.FarAcross(rcLayout))
            m_rcTabNearBorderArea = ax.Make(ax.Start(rcLayout), ax.End(rcLayout), ax.FarAcross(band), ax.FarAcross(rcLayout));
    } else if (ax.NearAcross(band) > ax.NearAcross(rcLayout)) {
        m_rcTabNearBorderArea = ax.Make(ax.Start(rcLayout), ax.End(rcLayout), ax.NearAcross(rcLayout), ax.NearAcross(band));
    }
    const int nBandLen = ax.End(band) - ax.Start(band);
    {
        const int nFar = ax.End(rcLayout) - nAfter - 2;
        const int nMid = (ax.NearAcross(band) + ax.FarAcross(band)) / 2;
        const int nThick = ax.Thick(sizeButton);
        RECT rcButton = ax.Make(nFar - nButtonLen, nFar, nMid - nThick / 2, nMid - nThick / 2 + nThick);
        BridgePaintManager()->AdjustTabButtonRect(rcButton, this);
        PlaceButtons(CRect(rcButton), nButtonLen, 2);
    }
    m_nState &= ~stItemsShrunk;
    // The rows, as index ranges.
    std::vector<std::pair<int, int>> arrRows;
    // Hidden items belong to the range of the row around them. The last item closes the last row
    // without needing a mark: three items with the mark on item 1 give the ranges 0 to 1 and 2 to
    // 2.
    for (int i = 0; i < nCount;) {
        int j = i;
        while (j < nCount - 1 && !m_arrItems[static_cast<size_t>(j)]->IsRowEnd())
            ++j;
        arrRows.emplace_back(i, j);
        i = j + 1;
    }
    int nSelRow = -1;
    for (size_t r = 0; r < arrRows.size(); ++r)
        if (m_nSelIndex >= arrRows[r].first && m_nSelIndex <= arrRows[r].second)
            nSelRow = static_cast<int>(r);
    // Rows are turned round as a ring, so their sequence is kept. Of three rows with row 0
    // selected, sides 0 and 2 use 1, 2, 0, which puts the selected row last, at the inner edge.
    // The other sides begin with the selected row, as their inner edge comes first.
    std::vector<int> arrOrder;
    const int nRows = static_cast<int>(arrRows.size());
    if (nSelRow < 0) {
        for (int r = 0; r < nRows; ++r)
            arrOrder.push_back(r);
    } else if (nOrientation == 0 || nOrientation == 2) {
        for (int r = nSelRow + 1; r < nRows; ++r)
            arrOrder.push_back(r);
        for (int r = 0; r <= nSelRow; ++r)
            arrOrder.push_back(r);
    } else {
        for (int r = nSelRow; r < nRows; ++r)
            arrOrder.push_back(r);
        for (int r = 0; r < nSelRow; ++r)
            arrOrder.push_back(r);
    }
    const bool bEqual = (dwStyle & __ETWS_EQUAL_WIDTHS) != 0 && (dwStyle & __ETWS_GROUPED) == 0
        && (dwStyle & __ETWS_FULL_WIDTH) != 0 && m_nVisibleItemCount > 0;
    const int nBandStart = ax.Start(band);
    int nAcrossPos = nAcross0;
    for (int r : arrOrder) {
        int nVisibleInRow = 0, nThick = 0;
        for (int i = arrRows[static_cast<size_t>(r)].first; i <= arrRows[static_cast<size_t>(r)].second; ++i) {
            TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
            if (!p->IsVisible())
                continue;
            ++nVisibleInRow;
            nThick = std::max(nThick, ax.Thick(p->m_sizeLastMeasuredItem));
        }
        // A row whose items are all hidden takes up no thickness and no spacing.
        if (nVisibleInRow == 0)
            continue;
        // The common length is found per row, so a row with few items gets wide ones: 300 pixels
        // give 100 each for three items and 150 each for two.
        const int nCommon = bEqual ? nBandLen / nVisibleInRow : 0;
        int nPos = 0;
        for (int i = arrRows[static_cast<size_t>(r)].first; i <= arrRows[static_cast<size_t>(r)].second; ++i) {
            TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
            if (!p->IsVisible())
                continue;
            p->SetTextClipped(false);
            int nLen = ax.Len(p->m_sizeLastMeasuredItem);
            if (bEqual) {
                if (nLen > nCommon) {
                    p->SetTextClipped(true);
                    m_nState |= stItemsShrunk;
                }
                nLen = nCommon;
            }
            p->m_rcItem = ax.Make(nPos, nPos + nLen, nAcrossPos, nAcrossPos + nThick);
            // The close button goes where painting and hit testing see the item.
            CRect rcClient = p->m_rcItem;
            if (ax.bHorz)
                rcClient.OffsetRect(nBandStart, 0);
            else
                rcClient.OffsetRect(0, nBandStart);
            MakeCloseButtonRect(p, rcClient);
            // Rows are not placed in index order, so the first row handled may hold the highest
            // indexes. The range has to be built from the minimum and maximum.
            if (m_nVisibleFirst < 0 || i < m_nVisibleFirst)
                m_nVisibleFirst = i;
            m_nVisibleLast = std::max(m_nVisibleLast, i);
            nPos += nLen;
        }
        nAcrossPos += nThick + nSpacing;
    }
    if (m_nVisibleFirst < 0 || m_nVisibleLast < 0)
        m_nVisibleFirst = m_nVisibleLast = -1;
    return true;
}

CRect CExtTabWnd::CalcLayoutInRect(CRect& rcOut, const CRect& rcIn)
{
    // A trial layout: the given rectangle replaces the client area for one RecalcLayout. It
    // overwrites the real item rectangles, so the layout is marked stale again and the next
    // RecalcLayout restores them.
    m_rcRecalcLayout = rcIn;
    m_nState |= stLayoutOutOfDate;
    RecalcLayout();
    m_rcRecalcLayout.SetRectEmpty();
    rcOut = m_rcTabItemsArea;
    // When the trial gives no band, the window's own rectangle is returned, and that one is in
    // screen coordinates.
    if (rcOut.IsRectEmpty() && m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rcOut);
    m_nState |= stLayoutOutOfDate;
    return rcOut;
}

void CExtTabWnd::SetScrollPos(int nPos, bool bUpdate)
{
    // The limit comes from the last layout. A position asked for after adding items, but before a
    // new layout, is cut to the old range.
    m_nScrollPos = std::min(std::max(0, nPos), m_nScrollMaxPos);
    UpdateTabWnd(bUpdate);
}

bool CExtTabWnd::EnsureItemVisible(int nIndex, bool bUpdate)
{
    TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr || !pItem->IsVisible()) {
        UpdateTabWnd(bUpdate);
        return false;
    }
    // The item rectangle and the scroll range must be current before they are compared, for
    // instance just after an item was added.
    if (m_hWnd != nullptr || !m_rcRecalcLayout.IsRectEmpty())
        RecalcLayout();
    if (IsScrollingNeeded()) {
        const StripAxes ax{IsTabOrientationHorizontal()};
        const int nBandLen = ax.End(m_rcTabItemsArea) - ax.Start(m_rcTabItemsArea);
        const int nNear = ax.Start(pItem->m_rcItem) - m_nScrollPos;
        const int nFar = ax.End(pItem->m_rcItem) - m_nScrollPos;
        // Up to 6 pixels of overhang is accepted. With a band of 100, position 0, maximum 200 and
        // an item from 140 to 180, v is 180 - 106 = 74 and the result 80, which brings the item's
        // far end exactly to the end of the band.
        if (nFar > nBandLen + 6) {
            const int v = m_nScrollPos + nFar - (nBandLen + 6);
            m_nScrollPos = v + std::min(6, m_nScrollMaxPos - v);
        } else if (nNear < 0) {
            // An item that begins before the band is brought in with 6 pixels to spare, or less
            // near the start. At position 80 an item starting at 40 gives v = 40 and a position of
            // 34, so it shows at 6.
            const int v = m_nScrollPos + nNear;
            m_nScrollPos = v - std::min(6, v);
        }
        m_nScrollPos = std::min(std::max(0, m_nScrollPos), m_nScrollMaxPos);
    }
    UpdateTabWnd(bUpdate);
    return true;
}

// ---- the frame's bar layout ---------------------------------------------------------------

void CExtTabWnd::OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout, bool bSwapInRtl)
{
    // Takes the strip's share from the rectangle that the frame deals out to its bars. The layout
    // is first run on the full space offered to learn the thickness needed, then that thickness is
    // cut off at the strip's side and the rest is passed on in pLayout->rect.
    if (!m_bReflectParentSizing || pLayout == nullptr)
        return;
    CRect rcLayout(pLayout->rect);
    // A null hDWP means the frame is just measuring. The window is therefore hidden for lack of
    // space in a real positioning pass alone.
    if (rcLayout.IsRectEmpty() && pLayout->hDWP != nullptr) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    AdjustVisibility();
    if (!::IsWindowVisible(m_hWnd))
        return;
    HWND hParent = ::GetParent(m_hWnd);
    // The offered rectangle is in the parent's coordinates, while the layout works in those of the
    // strip, so it is converted before the trial run.
    CRect rcOwn = rcLayout;
    ::MapWindowPoints(hParent, m_hWnd, reinterpret_cast<POINT*>(&rcOwn), 2);
    m_rcRecalcLayout = rcOwn;
    m_nState |= stLayoutOutOfDate;
    RecalcLayout();
    m_rcRecalcLayout.SetRectEmpty();
    // The trial used the space offered and not the window's final size, so its rectangles must not
    // be kept.
    m_nState |= stLayoutOutOfDate;
    if (m_rcTabItemsArea.IsRectEmpty())
        return;
    int nOrientation = GetOrientation();
    // In a mirrored parent left and right change places, so a strip on side 2 has to take its
    // share from the opposite end of the rectangle, and the reverse.
    if (bSwapInRtl && hParent != nullptr && (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
        if (nOrientation == 2)
            nOrientation = 3;
        else if (nOrientation == 3)
            nOrientation = 2;
    }
    CRect rcBand = rcLayout;
    switch (nOrientation) {
    case 0: {
        // With a band 22 high and 6 extra, the strip takes 28 from the top and the next bar starts
        // at 28. The min keeps the share inside what is offered. The other sides work alike, with
        // 2 more pixels for sides 1 and 3.
        const int h = m_rcTabItemsArea.Height() + GetStripExtraSpace(0);
        rcBand.bottom = std::min(rcLayout.bottom, rcLayout.top + h);
        pLayout->rect.top = rcBand.bottom;
        pLayout->sizeTotal.cy += rcBand.Height();
        break;
    }
    case 1: {
        const int h = m_rcTabItemsArea.Height() + GetStripExtraSpace(1) + 2;
        rcBand.top = std::max(rcLayout.top, rcLayout.bottom - h);
        pLayout->rect.bottom = rcBand.top;
        pLayout->sizeTotal.cy += rcBand.Height();
        break;
    }
    case 2: {
        const int w = m_rcTabItemsArea.Width() + GetStripExtraSpace(2);
        rcBand.right = std::min(rcLayout.right, rcLayout.left + w);
        pLayout->rect.left = rcBand.right;
        pLayout->sizeTotal.cx += rcBand.Width();
        break;
    }
    default: {
        const int w = m_rcTabItemsArea.Width() + GetStripExtraSpace(3) + 2;
        rcBand.left = std::max(rcLayout.left, rcLayout.right - w);
        pLayout->rect.right = rcBand.left;
        pLayout->sizeTotal.cx += rcBand.Width();
        break;
    }
    }
    // The rectangle and total size above are adjusted in both passes, but the window moves just
    // when there is a deferred-position handle. SWP_FRAMECHANGED has the non-client area
    // calculated again for the new size.
    if (pLayout->hDWP != nullptr) {
        AfxRepositionWindow(pLayout, m_hWnd, &rcBand);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        UpdateTabWnd(true);
    }
}
