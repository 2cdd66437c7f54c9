// Tool boxes and ribbon galleries in the Office 2007 look (which the Office 2010 family
// inherits): the bold font and the size of group items, items on the gallery item skin, the
// window background (an embedded gallery framed, hot under the mouse, lighter while its popup
// list is open) and the side buttons of the gallery's in-place scroll bar. High contrast
// gets the base look.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintGalleryQuery.h>
#include <ExtPaintShared.h>
#include <ExtCmdIcon.h>

#include <algorithm>

namespace {

using namespace extgallery;

// A group item: a child of the tool box's root item.
bool GyIsGroupItem(CObject* pToolBox, CObject* pItem)
{
    // dynamic_cast yields null for a null pointer as well as for an object without the query
    // interface, so callers may pass either and simply get false.
    const CExtPmToolBoxQuery* pBox = dynamic_cast<CExtPmToolBoxQuery*>(pToolBox);
    const CExtPmToolBoxItemQuery* pQuery = dynamic_cast<CExtPmToolBoxItemQuery*>(pItem);
    if (pBox == nullptr || pQuery == nullptr)
        return false;
    // The root must be tested for null first: an item that reports no group would otherwise
    // compare equal to a tool box that has no root.
    CObject* pRoot = pBox->PmGetToolBoxRootItem();
    return pRoot != nullptr && pQuery->PmGetItemGroup() == pRoot;
}

} // namespace

void CExtPaintManagerOffice2007_Impl::LoadOffice2007GallerySkins(int nScheme)
{
    static const COLORREF s_captionText[4] = { RGB(0, 0, 128), RGB(20, 20, 90), RGB(0, 0, 0),
                                               RGB(0, 0, 0) };
    // A scheme outside 0 to 3 is clamped into the table: -1 takes entry 0 and 7 takes entry 3, so
    // the index stays in bounds.
    m_clrGalleryCaptionText = s_captionText[std::min(std::max(nScheme, 0), 3)];
    m_rcGalleryItemSkinMargins = { 3, 3, 3, 3 };
}

// Hands out the manager's own font handles, not copies, so a caller must not delete them.
// GetGalleryItemSize measures with this font and PaintGalleryItem falls back to it when an item
// has no font of its own.
HFONT CExtPaintManagerOffice2007_Impl::GetGalleryItemFont(CObject* pGalleryWnd, CObject* pItem,
                                                         LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetGalleryItemFont(pGalleryWnd, pItem, lParam);
    return GyIsGroupItem(pGalleryWnd, pItem) ? m_hFontMenuBold : m_hFontMenu;
}

// Only group items are measured here, from their text; member items keep the size the base class
// gives them.
void CExtPaintManagerOffice2007_Impl::GetGalleryItemSize(SIZE& size, CDC* pDC,
                                                         CObject* pGalleryWnd, CObject* pItem,
                                                         LPARAM lParam)
{
    if (IsHighContrastMode() || !GyIsGroupItem(pGalleryWnd, pItem)) {
        CExtPaintManager::GetGalleryItemSize(size, pDC, pGalleryWnd, pItem, lParam);
        return;
    }
    // This cast needs no null test, nor does the one on the item below: GyIsGroupItem returned
    // true, which it does only when both casts succeed.
    const CExtPmToolBoxQuery* pBox = dynamic_cast<CExtPmToolBoxQuery*>(pGalleryWnd);
    // With this style group items take up no space at all, and the text is not measured.
    if ((pBox->PmGetToolBoxStyle() & CExtPmToolBoxQuery::__PM_TBS_NO_GROUP_SIZE) != 0) {
        size.cx = 0;
        size.cy = 0;
        return;
    }
    const CString strText = dynamic_cast<CExtPmToolBoxItemQuery*>(pItem)->PmGetItemText();
    // Measuring needs some device context. Without a usable one from the caller the screen's is
    // borrowed, and bScreen remembers that it must be released at the end; the caller's own is
    // never released.
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
    const bool bScreen = hDC == nullptr;
    if (bScreen)
        hDC = ::GetDC(nullptr);
    // DT_CALCRECT draws nothing and only grows this rectangle to the extent of the text, so it
    // starts out empty.
    RECT rcText = { 0, 0, 0, 0 };
    HFONT hFont = GetGalleryItemFont(pGalleryWnd, pItem, lParam);
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    ::DrawTextA(hDC, strText, strText.GetLength(), &rcText, DT_SINGLELINE | DT_CALCRECT);
    // The old font goes back before the context is released or returned to the caller.
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    if (bScreen)
        ::ReleaseDC(nullptr, hDC);
    // Room around the text: a text of 60 by 13 gives an item of 80 by 21. PaintGalleryItem takes 3
    // pixels off each side and 1 off top and bottom before it places the text.
    size.cx = (rcText.right - rcText.left) + 20;
    size.cy = (rcText.bottom - rcText.top) + 8;
}

// Paints in layers: background, then icon, then text, then the menu-like lines. It returns true
// for an item that needs no drawing too, so true means handled, not that pixels changed.
bool CExtPaintManagerOffice2007_Impl::PaintGalleryItem(CDC& dc, CObject* pGalleryWnd,
                                                       const RECT& rc, CObject* pItem,
                                                       LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintGalleryItem(dc, pGalleryWnd, rc, pItem, lParam);
    const CExtPmToolBoxItemQuery* pQuery = dynamic_cast<CExtPmToolBoxItemQuery*>(pItem);
    HDC hDC = dc.GetSafeHdc();
    if (pQuery == nullptr)
        return CExtPaintManager::PaintGalleryItem(dc, pGalleryWnd, rc, pItem, lParam);
    const DWORD dwState = pQuery->PmGetItemState();
    // The handle is tested before RectVisible uses it; an item wholly outside the clipping region
    // ends here, before any icon or text work.
    if ((dwState & CExtPmToolBoxItemQuery::__PM_TBI_VISIBLE) == 0 || hDC == nullptr
        || IsEmptyGalleryRect(rc) || !::RectVisible(hDC, &rc))
        return true;
    const CExtPmToolBoxQuery* pBox = dynamic_cast<CExtPmToolBoxQuery*>(pGalleryWnd);
    // A gallery window without the tool box query counts as having no styles, which turns off
    // narrow captions and check squares below.
    const DWORD dwStyle = pBox != nullptr ? pBox->PmGetToolBoxStyle() : 0;
    const bool bGroup = GyIsGroupItem(pGalleryWnd, pItem);
    const bool bEnabled = (dwState & CExtPmToolBoxItemQuery::__PM_TBI_ENABLED) != 0;
    CObject* pMenu = HostMenuOf(pGalleryWnd);

    // The background: a group item as a menu caption, a member item on its skin cell.
    if (bGroup) {
        PaintMenuCaption(dc, rc, nullptr,
                         ExtIsKindOfClassName(pMenu, "CExtPopupMenuWnd") ? pMenu : nullptr, lParam);
    } else if (bEnabled) {
        const bool bHot = (dwState & CExtPmToolBoxItemQuery::__PM_TBI_HOT) != 0;
        const bool bChosen = (dwState & (CExtPmToolBoxItemQuery::__PM_TBI_PRESSED
                                         | CExtPmToolBoxItemQuery::__PM_TBI_CHECKED)) != 0;
        // Picks the entry in the skin row table: 0 for hot, 1 for pressed or checked, 2 for both
        // at once, and -1 for an idle item, which gets no background. Disabled members do not come
        // here and get none either.
        const int nKind = bChosen ? (bHot ? 2 : 1) : (bHot ? 0 : -1);
        const int nCell = m_nRibbonSlot280Metric;
        if (nKind >= 0 && nCell > 0 && !m_bmpRibbonGallery.IsEmpty()) {
            // The skin is a vertical strip of cells, each nCell high and as wide as the bitmap.
            // With cells of 22 pixels, row 2 is cut from y 44 to 66.
            const int nRow = m_arrGalleryItemSkinRows[nKind];
            const SIZE size = m_bmpRibbonGallery.GetSize();
            const RECT rcSrc = { 0, nRow * nCell, size.cx, (nRow + 1) * nCell };
            // A negative row or a cell reaching past the bitmap's end leaves the background out;
            // the icon and text are still painted.
            if (nRow >= 0 && rcSrc.bottom <= size.cy)
                m_bmpRibbonGallery.AlphaBlendSkinned(hDC, rc, rcSrc, m_rcGalleryItemSkinMargins,
                                                     CExtBitmap::__EDM_STRETCH, true, false, 0xFF);
        }
    }

    CExtCmdIcon* pIcon = pQuery->PmGetItemIcon();
    // The size stays 0 by 0 for a missing or empty icon, which makes bHasIcon false, and every
    // later use of pIcon depends on that flag.
    SIZE sizeIcon = { 0, 0 };
    if (pIcon != nullptr && !pIcon->IsEmpty()) {
        const SIZE sizeRaw = pIcon->GetSize();
        sizeIcon.cx = ScaleForDpi(sizeRaw.cx, 0);
        sizeIcon.cy = ScaleForDpi(sizeRaw.cy, 1);
    }
    const bool bHasIcon = sizeIcon.cx > 0 && sizeIcon.cy > 0;
    const int nIconState = bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED;
    const bool bMenuLike = IsMenuLikeGalleryPopup(pMenu);

    // Group items and members flagged as captions show icon and text side by side; other members
    // show only a centred icon, and their text is not drawn.
    if (bGroup || (dwState & CExtPmToolBoxItemQuery::__PM_TBI_CAPTION) != 0) {
        RECT rcRest = rc;
        if ((dwStyle & CExtPmToolBoxQuery::__PM_TBS_NARROW_CAPTIONS) != 0) {
            rcRest.left += 2;
            rcRest.right -= 2;
        }
        if (bGroup && (dwStyle & CExtPmToolBoxQuery::__PM_TBS_CHECK_SQUARES) != 0) {
            const int nHeight = rc.bottom - rc.top;
            // The square is as wide as the row is high but at least 16 pixels: a row of 12 gives a
            // width of 16, a row of 21 gives 21. Its height is always that of the row.
            const int nSquare = nHeight < 17 ? 16 : nHeight;
            const RECT rcSquare = { rcRest.left, rc.top, rcRest.left + nSquare, rc.bottom };
            // The style decides which of the two expanded bits is shown as the check mark.
            const DWORD dwOpenBit = (dwStyle & CExtPmToolBoxQuery::__PM_TBS_CHECK_BY_EXPANDED) != 0
                ? CExtPmToolBoxItemQuery::__PM_TBI_EXPANDED_ALT
                : CExtPmToolBoxItemQuery::__PM_TBI_EXPANDED;
            // The tool box paints the square itself; the manager only supplies the place and the
            // state. The icon and text then start at the square's right edge.
            if (CExtPmToolBoxQuery* pPainter = dynamic_cast<CExtPmToolBoxQuery*>(pGalleryWnd))
                pPainter->PmPaintItemCheckSquare(dc, pItem, rc, rcSquare,
                                                 (dwState & dwOpenBit) != 0 ? 1 : 0);
            rcRest.left = rcSquare.right;
        }
        RECT rcInner = rcRest;
        ::InflateRect(&rcInner, -3, -1);
        RECT rcText = rcInner;
        if (bHasIcon) {
            pIcon->PaintAt(this, hDC, rcInner.left,
                           rcInner.top + (rcInner.bottom - rcInner.top - sizeIcon.cy) / 2,
                           sizeIcon.cx, sizeIcon.cy, nIconState, 0xFF);
            rcText.left = rcInner.left + sizeIcon.cx + 3;
        }
        const CString strText = pQuery->PmGetItemText();
        // Text is left out when 6 pixels or fewer remain in either direction.
        if (rcText.right - rcText.left > 6 && rcText.bottom - rcText.top > 6 && !strText.IsEmpty()) {
            RECT rcDraw = rcText;
            ::OffsetRect(&rcDraw, 0, -1);
            // The item's own font wins over the look's. Font, text colour and background mode are
            // all put back after drawing, because the context belongs to the caller.
            HFONT hFont = pQuery->PmGetItemFont();
            if (hFont == nullptr)
                hFont = GetGalleryItemFont(pGalleryWnd, pItem, lParam);
            HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
            const COLORREF clrOld = ::SetTextColor(hDC, m_clrGalleryCaptionText);
            const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
            ::DrawTextA(hDC, strText, strText.GetLength(), &rcDraw,
                        DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
            ::SetBkMode(hDC, nOldMode);
            ::SetTextColor(hDC, clrOld);
            if (hOldFont != nullptr)
                ::SelectObject(hDC, hOldFont);
        }
        // rcText.left already lies past the check square and the icon, so the lines follow the
        // start of the text.
        if (bMenuLike)
            PaintMenuLikeLines(dc, rcText.left, rc.top + 1, rc.bottom - 1);
    } else if (bHasIcon) {
        // Centres the icon: 16 pixels in a cell 40 wide start 12 from the left. An icon larger
        // than the cell gets a negative offset and sticks out evenly on both sides.
        const int x = rc.left + (rc.right - rc.left - sizeIcon.cx) / 2;
        const int y = rc.top + (rc.bottom - rc.top - sizeIcon.cy) / 2;
        pIcon->PaintAt(this, hDC, x, y, sizeIcon.cx, sizeIcon.cy, nIconState, 0xFF);
        if (bMenuLike)
            PaintMenuLikeLines(dc, x, y, y + sizeIcon.cy);
    }
    return true;
}

// A gallery outside the ribbon gets a plain fill without a frame: a fixed grey with the menu lines
// in a menu-like popup, else the window colour. Only a gallery embedded in the ribbon reaches the
// frame and hover colours.
bool CExtPaintManagerOffice2007_Impl::PaintGalleryBackground(CDC& dc, const RECT& rc,
                                                             LPARAM lParam1, LPARAM lParam2,
                                                             LPARAM lParam3, LPARAM lParam4,
                                                             CObject* pGalleryWnd, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintGalleryBackground(dc, rc, lParam1, lParam2, lParam3,
                                                        lParam4, pGalleryWnd, lParam);
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return true;
    const RECT rcClient = ClientRectOf(pGalleryWnd, rc);
    if (!IsInRibbonGallery(pGalleryWnd)) {
        if (IsMenuLikeGalleryPopup(HostMenuOf(pGalleryWnd))) {
            dc.FillSolidRect(&rcClient, RGB(233, 234, 238));
            PaintMenuLikeLines(dc, rcClient.left, rcClient.top, rcClient.bottom);
        } else if (!IsEmptyGalleryRect(rcClient)) {
            dc.FillSolidRect(&rcClient, LookupColor(COLOR_WINDOW, pGalleryWnd, lParam));
        }
        return true;
    }
    // In this colour table entries 0 and 1 are the normal and hot frame, 2 and 3 the normal and
    // hot fill; entry 4 is the scroll bar's background.
    COLORREF clrFrame = m_arrRibbonPageColors[0];
    COLORREF clrFill = m_arrRibbonPageColors[2];
    if (GalleryOf(pGalleryWnd)->PmQueryPopupOpen())
        clrFill = PmAdjustColorHLS(clrFill, 0.0, 0.5, 0.0);
    // Tested after the popup state on purpose of order: the hot fill replaces the lightened one,
    // so under the mouse an open popup makes no difference to the colours.
    if (IsCursorOverGallery(pGalleryWnd)) {
        clrFrame = m_arrRibbonPageColors[1];
        clrFill = m_arrRibbonPageColors[3];
    }
    if (!IsEmptyGalleryRect(rc))
        dc.FillSolidRect(&rc, clrFill);
    // The frame follows the client rectangle while the fill covers rc, and it must come second or
    // the fill would hide it.
    FrameGalleryRect(dc, rcClient, clrFrame);
    return true;
}

// Stacks the three buttons from the top down and returns the y where the last one ends, or 0 when
// there is no scroll bar query or device context.
int CExtPaintManagerOffice2007_Impl::PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd,
                                                                 LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintRibbonGalleryScrollBar(dc, pScrollBarWnd, lParam);
    const CExtPmGalleryScrollBarQuery* pBar = dynamic_cast<CExtPmGalleryScrollBarQuery*>(pScrollBarWnd);
    HDC hDC = dc.GetSafeHdc();
    if (pBar == nullptr || hDC == nullptr)
        return 0;
    const RECT rcClient = pBar->PmGetScrollBarClientRect();
    // A colour of -1 means no background fill.
    if (m_arrRibbonPageColors[4] != COLORREF(-1) && !IsEmptyGalleryRect(rcClient))
        dc.FillSolidRect(&rcClient, m_arrRibbonPageColors[4]);
    CObject* pGallery = pBar->PmGetScrollBarGallery();
    // The ribbon test comes first because GalleryOf's result is used without a null check.
    const bool bOpen = IsInRibbonGallery(pGallery) && GalleryOf(pGallery)->PmQueryPopupOpen();
    static const int s_defaultHeights[3] = { 21, 19, 20 };
    // Skins are listed in button order, which is not the order their names suggest: button 0 takes
    // the middle bitmap and button 1 the first.
    CExtBitmapCache* skins[3] = { &m_bmpRibbonToolMiddle, &m_bmpRibbonToolFirst,
                                  &m_bmpRibbonToolLast };
    int nBottom = 0;
    for (int i = 0; i < 3; ++i) {
        const RECT rcButton = pBar->PmGetButtonRect(i);
        int nState = std::min(std::max(pBar->PmGetButtonState(i), 0), 3);
        // The third button stays in state 2 as long as the popup list is open, whatever state it
        // reports.
        if (i == 2 && bOpen)
            nState = 2;
        // Entry 0 of the state table is the cell height. A negative value selects the defaults,
        // while 0 passes through and leads to the plain push button below.
        const int nCell = m_arrRibbonPageStates[0] < 0 ? s_defaultHeights[i]
                                                        : m_arrRibbonPageStates[0];
        CExtBitmapCache& bmp = *skins[i];
        if (bmp.IsEmpty() || nCell < 1) {
            PAINTPUSHBUTTONDATA data(pScrollBarWnd, rcButton, "", nullptr, true, true, nState == 2,
                                     nState == 3, false, nState != 0, true);
            PaintPushButton(dc, data);
            // The fallback button uses the rectangle the scroll bar gave it, so a skinned button
            // after it continues from that bottom.
            nBottom = rcButton.bottom;
            continue;
        }
        const int nHeight = ScaleForDpi(nCell, 0);
        // Only left and right come from the button's rectangle; the top is where the previous
        // button ended. Unscaled default heights give 0 to 21, 21 to 40 and 40 to 60, and a client
        // area 50 high cuts the last to 40 to 50.
        const RECT rcDraw = { rcButton.left, nBottom, rcButton.right,
                              std::min(nBottom + nHeight, static_cast<int>(rcClient.bottom)) };
        // Entries 1 to 4 hold the skin row for states 0 to 3. The source cell is measured in
        // unscaled bitmap pixels, nCell, and stretched to the scaled height.
        const int nRow = m_arrRibbonPageStates[1 + nState];
        const SIZE size = bmp.GetSize();
        const RECT rcSrc = { 0, nRow * nCell, size.cx, (nRow + 1) * nCell };
        if (nRow >= 0 && rcSrc.bottom <= size.cy && !IsEmptyGalleryRect(rcDraw))
            bmp.AlphaBlendSkinned(hDC, rcDraw, rcSrc, m_rcRibbonPageColorMargins,
                                  CExtBitmap::__EDM_STRETCH, true, false, 0xFF);
        // Advances even if the skin row was unusable and nothing was drawn, so the following
        // buttons keep their places.
        nBottom = rcDraw.bottom;
    }
    return nBottom;
}
