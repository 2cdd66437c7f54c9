// The one-note tab strip: colour cycle, measuring, the client area and the folder-tab
// items.
#include "CExtTabOneNoteWnd.h"

#include "ExtPaintManager.h"
#include "ExtPaintShared.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtTabOneNoteWnd, CExtTabWnd)

namespace {

// COLORREF values are laid out as 0x00BBGGRR, so 0xF7E6DD has red 0xDD, green 0xE6 and blue 0xF7:
// a pale blue, not a pale pink.
struct CyclePair {
    COLORREF clrLight;
    COLORREF clrDark;
};

// Seven pastel folder colours, light and dark shade of each.
const CyclePair kCycle[7] = {
    {0xF7E6DD, 0xE4A88A}, {0xD5F4FF, 0x69D8FF}, {0xE2F0EA, 0x97C9B7}, {0xE2E1F9, 0x9795EE},
    {0xF5E3EA, 0xDE9EB4}, {0xE8ECE0, 0xAEBA91}, {0xD9E9FC, 0x78B0F6},
};

bool IsNoColor(COLORREF clr)
{
    return clr == COLORREF(-1);
}

// Depth is bits per pixel times planes: an 8-bit display gives 8 and counts as palette-based, a
// 16-bit one does not. Painting then uses system colours instead of pastels and gradients.
bool IsPaletteDisplay(CDC& dc)
{
    return ::GetDeviceCaps(dc.GetSafeHdc(), BITSPIXEL) * ::GetDeviceCaps(dc.GetSafeHdc(), PLANES) < 9;
}

// Frames a polygon region with a one-pixel brush.
void FramePolygon(CDC& dc, const POINT* pts, int n, COLORREF clr)
{
    HRGN hRgn = ::CreatePolygonRgn(pts, n, ALTERNATE);
    if (hRgn == nullptr)
        return;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FrameRgn(dc.GetSafeHdc(), hRgn, hBrush, 1, 1);
    ::DeleteObject(hBrush);
    ::DeleteObject(hRgn);
}

} // namespace

CExtTabOneNoteWnd::CExtTabOneNoteWnd() = default;

CExtTabOneNoteWnd::~CExtTabOneNoteWnd() = default;

void CExtTabOneNoteWnd::GetCycleColors(int nIndex, COLORREF& clrLight, COLORREF& clrDark, CExtPaintManager* pPM,
                                       CObject* pHelperSrc)
{
    if (nIndex < 0) {
        if (pPM == nullptr)
            pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        clrLight = clrDark = pPM->LookupColor(COLOR_3DFACE, pHelperSrc, 0);
        return;
    }
    // Indexes past the table wrap round: 8 % 7 is 1 and gives 0xD5F4FF with 0x69D8FF. Negative
    // values must have returned by now, since % keeps the sign and would read before the table.
    const CyclePair& pair = kCycle[nIndex % 7];
    clrLight = pair.clrLight;
    clrDark = pair.clrDark;
}

// Takes the colours that InsertItem or MoveItemImpl left in the pending members, because the
// parameter list of this override has no place for them.
CExtTabWnd::TAB_ITEM_INFO* CExtTabOneNoteWnd::CreateItemObject(TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext,
                                                               LPCTSTR strText, const CExtCmdIcon* pIcon,
                                                               DWORD dwStyle, LPARAM lParam)
{
    COLORREF clrLight = m_clrPendingLight, clrDark = m_clrPendingDark;
    m_clrPendingLight = m_clrPendingDark = COLORREF(-1);
    // One missing shade discards the other too, so a caller's light colour is not paired with a
    // dark one from the cycle.
    if (IsNoColor(clrLight) || IsNoColor(clrDark)) {
        GetCycleColors(m_nNextColorIndex, clrLight, clrDark, BridgePaintManager(), this);
        // The index moves on just when the cycle was used, so items with explicit colours do not
        // use up a pair. Wrapping is left to GetCycleColors: the eighth uncoloured item has index
        // 7 and looks like the first.
        ++m_nNextColorIndex;
    }
    return new TAB_ITEM_INFO_ONENOTE(this, pPrev, pNext, strText, pIcon, dwStyle, lParam, clrLight, clrDark);
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabOneNoteWnd::InsertItem(LPCTSTR strText, const CExtCmdIcon* pIcon, DWORD dwStyle,
                                                         int nIndex, LPARAM lParam, COLORREF clrBkLight,
                                                         COLORREF clrBkDark, bool bUpdate)
{
    m_clrPendingLight = clrBkLight;
    m_clrPendingDark = clrBkDark;
    TAB_ITEM_INFO* pItem = CExtTabWnd::InsertItem(strText, pIcon, dwStyle, nIndex, lParam, bUpdate);
    // Needed when the base call returns without having created an item: the colours left behind
    // would otherwise go to whichever item is created next.
    m_clrPendingLight = m_clrPendingDark = COLORREF(-1);
    return pItem;
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabOneNoteWnd::InsertItem(LPCTSTR strText, HICON hIcon, bool bKeepIconHandle,
                                                         DWORD dwStyle, int nIndex, LPARAM lParam,
                                                         COLORREF clrBkLight, COLORREF clrBkDark, bool bUpdate)
{
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, bKeepIconHandle);
    return InsertItem(strText, &icon, dwStyle, nIndex, lParam, clrBkLight, clrBkDark, bUpdate);
}

void CExtTabOneNoteWnd::GetItemColors(int nIndex, bool bSelected, bool bHover, bool bEnabled, COLORREF* pclrOuter,
                                      COLORREF* pclrInner, COLORREF* pclrLight, COLORREF* pclrDark,
                                      COLORREF* pclrText)
{
    COLORREF clrOuter, clrInner, clrLight, clrDark, clrText;
    BridgePaintManager()->GetOneNoteTabColors(bSelected, bHover, bEnabled, clrOuter, clrInner, clrLight, clrDark,
                                              clrText, this, 0);
    // A hovered, enabled item keeps the paint manager's shades, so the highlight does not depend
    // on the tab's own colour. A disabled item under the mouse stays in its own colours.
    if (!(bHover && bEnabled) && nIndex >= 0) {
        // The cast gives null for a null item as well as for one of another type; both end in the
        // face colour used twice, which makes a flat gradient.
        if (const auto* pItem = dynamic_cast<const TAB_ITEM_INFO_ONENOTE*>(GetItemAt(nIndex))) {
            clrLight = pItem->m_clrBkLight;
            clrDark = pItem->m_clrBkDark;
        } else {
            GetCycleColors(-1, clrLight, clrDark, BridgePaintManager(), this);
        }
    }
    if (pclrOuter != nullptr)
        *pclrOuter = clrOuter;
    if (pclrInner != nullptr)
        *pclrInner = clrInner;
    if (pclrLight != nullptr)
        *pclrLight = clrLight;
    if (pclrDark != nullptr)
        *pclrDark = clrDark;
    if (pclrText != nullptr)
        *pclrText = clrText;
}

void CExtTabOneNoteWnd::GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross)
{
    nBefore = 1;
    nAfter = 2;
    nAcross = 3;
}

void CExtTabOneNoteWnd::MoveItemImpl(int nFrom, int nTo)
{
    const auto* pOld = dynamic_cast<const TAB_ITEM_INFO_ONENOTE*>(GetItemAt(nFrom));
    if (pOld != nullptr) {
        // The base re-inserts the item; the new one keeps the moved item's colours.
        m_clrPendingLight = pOld->m_clrBkLight;
        // Without a pending pair the re-inserted item would take the next pair of the cycle, so a
        // dragged tab would change colour and m_nNextColorIndex would move on.
        m_clrPendingDark = pOld->m_clrBkDark;
    }
    CExtTabWnd::MoveItemImpl(nFrom, nTo);
    m_clrPendingLight = m_clrPendingDark = COLORREF(-1);
}

// True for the first and the last visible item, and in a multi-row strip for one whose visible
// predecessor closes a row. Hidden neighbours are stepped over, so hiding the outermost tab turns
// the next one into an end item.
bool CExtTabOneNoteWnd::IsEndItem(const TAB_ITEM_INFO* pItem) const
{
    const TAB_ITEM_INFO* pNext = pItem->GetNext();
    while (pNext != nullptr && !pNext->IsVisible())
        pNext = pNext->GetNext();
    if (pNext == nullptr)
        return true;
    const TAB_ITEM_INFO* pPrev = pItem->GetPrev();
    while (pPrev != nullptr && !pPrev->IsVisible())
        pPrev = pPrev->GetPrev();
    if (pPrev == nullptr)
        return true;
    return IsMultiRow() && pPrev->IsRowEnd();
}

void CExtTabOneNoteWnd::OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size)
{
    (void)pDC;
    // An end item gets 4 + 16 = 20 extra pixels along the strip, others 4. The 16 equals the shift
    // that BuildItemShape and PaintOneNoteItem give the last item, so the three places have to
    // change together.
    const int nExtra = 4 + (pItem != nullptr && IsEndItem(pItem) ? 16 : 0);
    const int nThickness = BridgePaintManager()->ScaleForDpi(19);
    // The measured length grows, but the thickness is replaced: if ScaleForDpi returns 19
    // unchanged, an end item of 60 by 15 on a horizontal strip becomes 80 by 19.
    if (IsTabOrientationHorizontal()) {
        size.cx += nExtra;
        size.cy = nThickness;
    } else {
        size.cy += nExtra;
        size.cx = nThickness;
    }
}

void CExtTabOneNoteWnd::PreSubclassWindow()
{
    const bool bByCreate = (m_nState & stCreatedByCreate) != 0;
    CExtTabWnd::PreSubclassWindow();
    if (!bByCreate) {
        // A subclassed control: bold selection, Help and Close enabled, centred text, scroll
        // buttons only while needed, the tab list enabled.
        m_dwTabWndStyle = 0x405340u;
        UpdateTabWnd(false);
    }
}

void CExtTabOneNoteWnd::PaintClientArea(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea,
                                        const CRect& rcNearBorderArea, int nOrientation, bool bGrouped)
{
    (void)rcItemsArea;
    (void)bGrouped;
    CExtPaintManager* pPM = BridgePaintManager();
    dc.FillSolidRect(&rcClient, pPM->LookupColor(COLOR_3DFACE, this, 0));
    if (rcNearBorderArea.IsRectEmpty())
        return;
    CRect rcLine = rcNearBorderArea, rcPage = rcClient;
    switch (nOrientation) {
    // With the border area starting at y = 24, the line covers row 23 and the page colour runs
    // from 24 down to the client bottom. The other cases do the same for their own side of the
    // window.
    case 0:
        rcLine.bottom = rcLine.top;
        rcLine.top -= 1;
        rcPage.top = rcNearBorderArea.top;
        break;
    case 1:
        rcLine.top = rcLine.bottom;
        rcLine.bottom += 1;
        rcPage.bottom = rcNearBorderArea.bottom;
        break;
    case 2:
        rcLine.right = rcLine.left;
        rcLine.left -= 1;
        rcPage.left = rcNearBorderArea.left;
        break;
    default:
        rcLine.left = rcLine.right;
        rcLine.right += 1;
        rcPage.right = rcNearBorderArea.right;
        break;
    }
    COLORREF clrPage;
    const int nSel = SelectionGet();
    if (IsPaletteDisplay(dc)) {
        clrPage = pPM->LookupColor(nSel >= 0 ? COLOR_WINDOW : COLOR_3DFACE, this, 0);
    } else {
        clrPage = COLORREF(-1);
        // Hover is passed as false, so the result is the item's own dark colour, the shade
        // PaintOneNoteItem puts along the page edge of the tab. Tab and page therefore meet in the
        // same colour.
        if (nSel >= 0)
            GetItemColors(nSel, false, false, IsItemEnabled(nSel), nullptr, nullptr, nullptr, &clrPage, nullptr);
        if (IsNoColor(clrPage))
            clrPage = pPM->LookupColor(COLOR_3DFACE, this, 0);
    }
    dc.FillSolidRect(&rcPage, clrPage);
    dc.FillSolidRect(&rcLine, pPM->LookupColor(COLOR_3DSHADOW, this, 0));
}

void CExtTabOneNoteWnd::BuildItemShape(ItemShape& shape, const CRect& rcItem, int nOrientation, bool bFirst,
                                       bool bLast, bool bSlanted, bool bSelected)
{
    // Built for a top strip in (along, across) terms, then turned to the strip's side: the
    // edge away from the page is the rounded top, the slant runs towards the previous item.
    const bool bHorizontal = nOrientation <= 1;
    // L and R run along the strip, T and B across it. The tables below treat T as the rounded edge
    // and B as the page edge, and put() adapts them to the real side.
    const int L = bHorizontal ? rcItem.left : rcItem.top;
    const int R = bHorizontal ? rcItem.right : rcItem.bottom;
    const int T = bHorizontal ? rcItem.top : rcItem.left;
    const int B = bHorizontal ? rcItem.bottom : rcItem.right;
    // Items after the first start one pixel in, which leaves that pixel to the outline of an
    // adjoining previous item.
    const int F = bFirst ? L : L + 1;
    const int d = bLast ? 16 : 0;
    const int B2 = bSelected ? B + 1 : B;
    // Mirroring uses T + B - c: with T = 0 and B = 19, the rounded edge c = 0 lands on 19 and the
    // page edge on 0. Vertical strips also swap the two axes.
    auto put = [&](POINT& pt, int a, int c) {
        switch (nOrientation) {
        case 0: pt = POINT{a, c}; break;
        case 1: pt = POINT{a, T + B - c}; break;
        case 2: pt = POINT{c, a}; break;
        default: pt = POINT{T + B - c, a}; break;
        }
    };
    // Take a slanted item on a top strip, 100 to 180 along and 0 to 19 across, neither first nor
    // last: F is 101 and the slant ends at (86, 18) and (85, 18), over the previous item. For the
    // last item d is 16, and the same points become (102, 18) and (101, 18), inside its own
    // rectangle.
    const int outer[11][2] = {
        {R + 1, B},     {R + 1, T + 2},  {R - 1, T},      {F + 5 + d, T},    {F + 4 + d, T + 1}, {F + 3 + d, T + 1},
        {F + 2 + d, T + 2}, {F + 1 + d, T + 2}, {F + d, T + 3},
        {bSlanted ? F - 15 + d : F + d, B - 1}, {bSlanted ? F - 16 + d : F + d, B - 1},
    };
    for (int i = 0; i < 11; ++i)
        put(shape.m_ptOuter[i], outer[i][0], outer[i][1]);
    const int inner[10][2] = {
        {R, B},             {R, T + 2},         {R - 1, T + 1},    {F + 5 + d, T + 1}, {F + 4 + d, T + 2},
        {F + 3 + d, T + 2}, {F + 2 + d, T + 3}, {F + 1 + d, T + 3}, {F + d, T + 4},
        {bSlanted ? F - 14 + d : F + d, B - 1},
    };
    for (int i = 0; i < 10; ++i)
        put(shape.m_ptInner[i], inner[i][0], inner[i][1]);
    // Entries 8 to 11 are placeholders: how the fill meets the page edge depends on the slant, so
    // they are overwritten below before put() reads them.
    int fill[13][2] = {
        {R - 1, B},         {R - 1, T + 2},     {F + 5 + d, T + 2}, {F + 4 + d, T + 3}, {F + 3 + d, T + 3},
        {F + 2 + d, T + 4}, {F + 1 + d, T + 4}, {F + d, T + 5},     {0, 0},             {0, 0},
        {0, 0},             {0, 0},             {R + 1, B - 1},
    };
    if (bSlanted) {
        // The third-last point keeps its place for the last item.
        const int tail[4][2] = {{F - 14 + d, B}, {F - 16 + d, B}, {F - 16, B2}, {R + 1, B2}};
        std::copy(&tail[0][0], &tail[0][0] + 8, &fill[8][0]);
    } else {
        // The first point is given twice to keep the count at 13; the repeat adds an edge of zero
        // length and leaves the region unchanged. B2 plays no part, since PaintOneNoteItem slants
        // selected items.
        const int tail[4][2] = {{F + d, B}, {F + d, B}, {F, B}, {R - 1, B}};
        std::copy(&tail[0][0], &tail[0][0] + 8, &fill[8][0]);
    }
    for (int i = 0; i < 13; ++i)
        put(shape.m_ptFill[i], fill[i][0], fill[i][1]);
}

void CExtTabOneNoteWnd::PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                                      bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                                      bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                                      const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                                      CExtCmdIcon* pIcon)
{
    (void)rcItemsArea;
    (void)bTopOrLeft;
    (void)bHorizontal;
    (void)bGrouped;
    (void)bInGroupActive;
    (void)sizeText;
    PaintOneNoteItem(dc, nIndex, pItem, bSelected, bCentered, bInvertedVerticalText, rcItem, font, sText, pIcon);
}

void CExtTabOneNoteWnd::PaintOneNoteItem(CDC& dc, int nIndex, TAB_ITEM_INFO* pItem, bool bSelected,
                                         bool bCentered, bool bInvertedVerticalText, const CRect& rcItem,
                                         CFont& font, const CString& sText, CExtCmdIcon* pIcon,
                                         COLORREF clrForceText, COLORREF clrForceLight, COLORREF clrForceDark)
{
    if (pItem == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    const DWORD dwStyle = GetTabWndStyle();
    const int nOrientation = GetOrientation();
    const bool bHorizontal = nOrientation <= 1;
    const bool bEnabled = pItem->IsEnabled();
    // Hover is ignored during a drag loop, so tabs under the moving mouse do not light up.
    const bool bHover = !IsInDragLoop() && GetHoverHitTest() == nIndex;
    const bool bItemCentered = (pItem->GetStyle() & __ETWI_CENTERED_TEXT) != 0 || (dwStyle & __ETWS_CENTERED_TEXT) != 0;
    (void)bCentered;

    // Hidden items are skipped, so the last visible tab gets the slant and the 16-pixel shift even
    // when hidden ones follow it.
    const TAB_ITEM_INFO* pNext = pItem->GetNext();
    while (pNext != nullptr && !pNext->IsVisible())
        pNext = pNext->GetNext();
    const bool bLast = pNext == nullptr;
    bool bSlanted = bSelected || bLast;
    if (!bSlanted && (dwStyle & __ETWS_GROUPED) != 0 && pItem->GetGroupFirst() == pItem)
        bSlanted = true;

    COLORREF clrOuter, clrInner, clrLight, clrDark, clrText;
    GetItemColors(nIndex, bSelected, bHover, bEnabled, &clrOuter, &clrInner, &clrLight, &clrDark, &clrText);
    if (!IsNoColor(clrForceText))
        clrText = clrForceText;
    if (!IsNoColor(clrForceLight))
        clrLight = clrForceLight;
    if (!IsNoColor(clrForceDark))
        clrDark = clrForceDark;

    ItemShape shape;
    BuildItemShape(shape, rcItem, nOrientation, nIndex == 0, bLast, bSlanted, bSelected);
    FramePolygon(dc, shape.m_ptOuter, 11, clrOuter);
    FramePolygon(dc, shape.m_ptInner, 10, clrInner);

    HDC hDC = dc.GetSafeHdc();
    // GetClipRgn copies into a region that must exist already, hence the empty one. It returns 1
    // if the DC had a clip region and 0 if it had none; in the latter case the end of this method
    // removes the clip by selecting null.
    HRGN hOldClip = ::CreateRectRgn(0, 0, 0, 0);
    const bool bHadClip = ::GetClipRgn(hDC, hOldClip) == 1;
    // RGN_AND keeps the caller's clip in force, and the DC holds its own copy, so the region can
    // be deleted at once. Icon, text and close button are drawn under this clip too.
    HRGN hFill = ::CreatePolygonRgn(shape.m_ptFill, 13, ALTERNATE);
    if (hFill != nullptr) {
        ::ExtSelectClipRgn(hDC, hFill, RGN_AND);
        ::DeleteObject(hFill);
    }
    // Widened by 20 pixels along the strip because the slant can reach 16 pixels before the item.
    // The shades run across the strip, so the extra length does not change them.
    CRect rcGradient = rcItem;
    if (bHorizontal)
        rcGradient.InflateRect(20, 0);
    else
        rcGradient.InflateRect(0, 20);
    if (IsPaletteDisplay(dc)) {
        dc.FillSolidRect(&rcGradient, pPM->LookupColor(bSelected ? COLOR_WINDOW : COLOR_3DFACE, this, 0));
    } else {
        // The dark shade lies next to the page, where the selected item meets it.
        switch (nOrientation) {
        // FillGradientRect puts its first colour at the bottom or left and its second at the top
        // or right, so the order of the arguments changes with the side.
        case 0: FillGradientRect(dc, rcGradient, clrDark, clrLight, true); break;
        case 1: FillGradientRect(dc, rcGradient, clrLight, clrDark, true); break;
        case 2: FillGradientRect(dc, rcGradient, clrLight, clrDark, false); break;
        default: FillGradientRect(dc, rcGradient, clrDark, clrLight, false); break;
        }
    }

    // Content: the icon at the leading end, then the text up to the close button.
    const int nLead = (bHorizontal ? rcItem.left : rcItem.top) + (bLast ? 16 : 0);
    CRect rcText = rcItem;
    bool bIconDrawn = false;
    CSize sizeIcon(0, 0);
    CRect rcIcon(0, 0, 0, 0);
    if (pIcon != nullptr && !pIcon->IsEmpty() && (dwStyle & __ETWS_HIDE_ICONS) == 0) {
        sizeIcon = pIcon->GetSize();
        // With a horizontal item at 100 that is not the last and a 16-pixel icon, the icon spans
        // 103 to 119 and the text starts at 125. In a height of 19 the icon sits (19 - 16) / 2 = 1
        // pixel down.
        if (bHorizontal) {
            rcIcon.SetRect(nLead + 3, rcItem.top + (rcItem.Height() - sizeIcon.cy) / 2, 0, 0);
            rcIcon.right = rcIcon.left + sizeIcon.cx;
            rcIcon.bottom = rcIcon.top + sizeIcon.cy;
            rcText.left = rcIcon.right + 6;
        } else {
            rcIcon.SetRect(rcItem.left + (rcItem.Width() - sizeIcon.cx) / 2, nLead + 3, 0, 0);
            rcIcon.right = rcIcon.left + sizeIcon.cx;
            rcIcon.bottom = rcIcon.top + sizeIcon.cy;
            rcText.top = rcIcon.bottom + 3;
        }
        bIconDrawn = true;
    } else if (bHorizontal) {
        rcText.left = nLead + (bItemCentered ? 0 : 4);
    } else {
        rcText.top = nLead;
    }
    const CRect& rcClose = pItem->GetCloseButtonRect();
    CExtCmdIcon* pClose = GetItemCloseButtonIcon(pItem);
    const bool bClose = pClose != nullptr && !pClose->IsEmpty() && !rcClose.IsRectEmpty();
    if (bHorizontal)
        rcText.right = bClose ? rcClose.left - 2 : rcItem.right - 3;
    else
        rcText.bottom = bClose ? rcClose.top - 2 : rcItem.bottom - 3;
    // Text needs at least 7 pixels each way. Below that the label is dropped, and the icon moves
    // to the middle of the item unless the item is in centred mode.
    const bool bTextFits = rcText.Width() > 6 && rcText.Height() > 6;
    if (bIconDrawn) {
        if (!bTextFits && !bItemCentered) {
            rcIcon.OffsetRect(rcItem.CenterPoint().x - rcIcon.CenterPoint().x,
                              rcItem.CenterPoint().y - rcIcon.CenterPoint().y);
        }
        pIcon->PaintAt(pPM, hDC, rcIcon.left, rcIcon.top, sizeIcon.cx, sizeIcon.cy,
                       bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED);
    }
    if (bTextFits && !sText.IsEmpty()) {
        UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (bItemCentered)
            nFlags |= DT_CENTER;
        if ((GetTabWndStyleEx() & __ETWS_EX_NO_PREFIX) != 0)
            nFlags |= DT_NOPREFIX;
        HGDIOBJ hOldFont = ::SelectObject(hDC, font.GetSafeHandle());
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
        RECT rc = rcText;
        ExtRichDrawText(0, bHorizontal ? 0 : (bInvertedVerticalText ? 270 : 90), hDC, sText, -1, &rc, nFlags);
        ::SetTextColor(hDC, clrOldText);
        ::SetBkMode(hDC, nOldMode);
        ::SelectObject(hDC, hOldFont);
    }
    if (bClose) {
        CRect rc = rcClose;
        if (nOrientation == 0)
            rc.OffsetRect(0, 1);
        else if (nOrientation == 2)
            rc.OffsetRect(1, 0);
        if (dc.RectVisible(&rc))
            pClose->PaintAt(pPM, hDC, rc.left, rc.top, rc.Width(), rc.Height(), GetItemCloseButtonState(pItem),
                            0xFF);
    }
    ::SelectClipRgn(hDC, bHadClip ? hOldClip : nullptr);
    ::DeleteObject(hOldClip);
}
