// Galleries and tool boxes in the base look (which the XP, Office 2003 and Studio looks
// inherit) and in the native look: item fonts, sizes and pictures, the window's background,
// the client rectangle of an in-ribbon gallery and the side buttons of its in-place scroll
// bar. The base look leaves the items to the tool box and draws the side buttons as flat push
// buttons with glyph characters; the native look draws from its skins, outside high contrast.
#include "ExtPaintManager.h"
#include "ExtPaintGalleryQuery.h"
#include "ExtPaintShared.h"
#include "ExtCmdIcon.h"
#include "ExtBitmap.h"

#include <algorithm>

// ---- shared steps ----------------------------------------------------------------------------

namespace extgallery {

// Answers what a gallery or tool box window looks like by asking the window itself: the object
// arrives as a plain CObject and is cast to query interfaces, and one that fails the cast takes
// the plain path or is handed back unpainted. The native painters first test for high contrast and
// then pass the whole call to the base look, so the two never mix within one call. Background and
// scroll bar both read whether the popup is open, which keeps a gallery and its buttons in step.
// An item is built up in order: caption or highlight, check square, picture, text, and last the
// menu-like lines.
CExtPmRibbonGalleryQuery* GalleryOf(CObject* pGalleryWnd)
{
    return dynamic_cast<CExtPmRibbonGalleryQuery*>(pGalleryWnd);
}

// False also for null and for objects that are no gallery, so callers can use it as their only
// test before taking the in-ribbon path.
bool IsInRibbonGallery(CObject* pGalleryWnd)
{
    const CExtPmRibbonGalleryQuery* pGallery = GalleryOf(pGalleryWnd);
    return pGallery != nullptr && pGallery->PmIsInRibbon();
}

// An inverted rectangle counts as empty too, not only one without width or height.
bool IsEmptyGalleryRect(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// Draws the frame inside rc as four one-pixel strips, since right and bottom are exclusive. For {
// 0, 0, 10, 5 } the bottom strip is { 0, 4, 10, 5 } and the right strip { 9, 0, 10, 5 }. The
// strips overlap in the corners, which does not show in one solid colour.
void FrameGalleryRect(CDC& dc, const RECT& rc, COLORREF clr)
{
    if (IsEmptyGalleryRect(rc))
        return;
    const RECT edges[4] = { { rc.left, rc.top, rc.right, rc.top + 1 },
                            { rc.left, rc.bottom - 1, rc.right, rc.bottom },
                            { rc.left, rc.top, rc.left + 1, rc.bottom },
                            { rc.right - 1, rc.top, rc.right, rc.bottom } };
    for (const RECT& r : edges)
        dc.FillSolidRect(&r, clr);
}

// The fallback serves objects that are no CWnd or have no window yet. With a live window the
// result is in client coordinates, so it starts at 0, 0 whatever rcFallback held.
RECT ClientRectOf(CObject* pWnd, const RECT& rcFallback)
{
    RECT rc = rcFallback;
    if (CWnd* pCWnd = dynamic_cast<CWnd*>(pWnd))
        if (pCWnd->GetSafeHwnd() != nullptr)
            ::GetClientRect(pCWnd->GetSafeHwnd(), &rc);
    return rc;
}

// Asks for the cursor at the moment of painting instead of relying on a stored hover flag.
// WindowFromPoint yields the window that is really under the cursor, so a popup lying over the
// gallery ends the hover look.
bool IsCursorOverGallery(CObject* pGalleryWnd)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pGalleryWnd);
    const HWND hGallery = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // The scroll bar is a window of its own. Without this second handle the gallery would lose its
    // hover look as soon as the cursor moved onto the side buttons.
    HWND hScrollBar = nullptr;
    if (CExtPmRibbonGalleryQuery* pGallery = GalleryOf(pGalleryWnd))
        if (CWnd* pBar = pGallery->PmGetGalleryScrollBar())
            hScrollBar = pBar->GetSafeHwnd();
    if (hGallery == nullptr && hScrollBar == nullptr)
        return false;
    POINT pt;
    if (!::GetCursorPos(&pt))
        return false;
    const HWND hUnder = ::WindowFromPoint(pt);
    // The null test comes first because one of the two handles may still be null here, and a null
    // hUnder would otherwise match it.
    return hUnder != nullptr && (hUnder == hGallery || hUnder == hScrollBar);
}

CObject* HostMenuOf(CObject* pToolBox)
{
    const CExtPmToolBoxQuery* pQuery = dynamic_cast<CExtPmToolBoxQuery*>(pToolBox);
    return pQuery != nullptr ? pQuery->PmGetToolBoxHostMenu() : nullptr;
}

// Both the class and the style bit must fit. The background and the item painter share this test,
// so they agree on whether the two lines at the left edge are shown.
bool IsMenuLikeGalleryPopup(CObject* pMenu)
{
    if (!ExtIsKindOfClassName(pMenu, "CExtRibbonGalleryPopupMenuWnd"))
        return false;
    const CExtPmMenuQuery* pQuery = dynamic_cast<CExtPmMenuQuery*>(pMenu);
    return pQuery != nullptr && (pQuery->PmGetMenuStyle() & 0x200000) != 0;
}

// Fills the columns x and x + 1, dark then light. The background painter draws them and the item
// painter draws them again after an item, so that the item's own painting cannot leave them
// covered.
void PaintMenuLikeLines(CDC& dc, int x, int nTop, int nBottom)
{
    if (nBottom <= nTop)
        return;
    const RECT rcDark = { x, nTop, x + 1, nBottom };
    const RECT rcLight = { x + 1, nTop, x + 2, nBottom };
    dc.FillSolidRect(&rcDark, RGB(197, 197, 197));
    dc.FillSolidRect(&rcLight, RGB(245, 245, 245));
}

} // namespace extgallery

namespace {

using namespace extgallery;

bool GlPopupOpen(CObject* pGalleryWnd)
{
    const CExtPmRibbonGalleryQuery* pGallery = GalleryOf(pGalleryWnd);
    return pGallery != nullptr && pGallery->PmQueryPopupOpen();
}

} // namespace

// ---- base look -------------------------------------------------------------------------------

HFONT CExtPaintManager::GetGalleryItemFont(CObject* pGalleryWnd, CObject* pItem, LPARAM lParam)
{
    // Null means that the look has no font of its own; the native item painter then goes on to
    // m_hFontMenu.
    return nullptr;
}

void CExtPaintManager::GetGalleryItemSize(SIZE& size, CDC* pDC, CObject* pGalleryWnd,
                                          CObject* pItem, LPARAM lParam)
{
    // A negative extent cannot be mistaken for a real size, not even for an empty one.
    size.cx = -1;
    size.cy = -1;
}

bool CExtPaintManager::PaintGalleryItem(CDC& dc, CObject* pGalleryWnd, const RECT& rc,
                                        CObject* pItem, LPARAM lParam)
{
    // False tells the caller that the item was not painted. The native look returns true even for
    // a hidden item, where it draws nothing.
    return false;
}

bool CExtPaintManager::PaintGalleryBackground(CDC& dc, const RECT& rc, LPARAM lParam1,
                                              LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                                              CObject* pGalleryWnd, LPARAM lParam)
{
    // Fills the window's whole client area when there is a window, and only otherwise the
    // rectangle passed in.
    const RECT rcFill = ClientRectOf(pGalleryWnd, rc);
    if (!IsPaintable(dc, rcFill))
        return true;
    // An in-ribbon gallery whose popup is open shows as selected.
    const bool bOpen = IsInRibbonGallery(pGalleryWnd) && GlPopupOpen(pGalleryWnd);
    FillRectIdx(dc, rcFill, bOpen ? COLOR_HIGHLIGHT : COLOR_WINDOW, pGalleryWnd, lParam);
    return true;
}

// Keeps the content off the one-pixel frame at the left, top and bottom; the right edge stays as
// it came. With a live scroll bar { 0, 0, 100, 60 } becomes { 1, 1, 100, 59 }. Outside a ribbon,
// or before the scroll bar has a window, rc is left alone.
void CExtPaintManager::AdjustGalleryRect(RECT& rc, CObject* pGalleryWnd, LPARAM lParam)
{
    const CExtPmRibbonGalleryQuery* pGallery = GalleryOf(pGalleryWnd);
    if (pGallery == nullptr || !pGallery->PmIsInRibbon())
        return;
    CWnd* pBar = pGallery->PmGetGalleryScrollBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    rc.left += 1;
    rc.top += 1;
    rc.bottom -= 1;
}

// Returns 0 on every path, unlike the native look, which reports how far down its buttons reach.
int CExtPaintManager::PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd, LPARAM lParam)
{
    const CExtPmGalleryScrollBarQuery* pBar = dynamic_cast<CExtPmGalleryScrollBarQuery*>(pScrollBarWnd);
    if (pBar == nullptr || dc.GetSafeHdc() == nullptr)
        return 0;
    const bool bOpen = GlPopupOpen(pBar->PmGetScrollBarGallery());
    // Characters of the glyph font, in the order of the button indices. Index 2 is the button that
    // also shows the state of the popup.
    static const LPCTSTR s_glyphs[3] = { "t", "u", "7" };
    for (int i = 0; i < 3; ++i) {
        const RECT rcButton = pBar->PmGetButtonRect(i);
        if (IsEmptyGalleryRect(rcButton))
            continue;
        // States run from 0 to 3: disabled, normal, hot and pressed. The third button also counts
        // as hot while the popup is open, wherever the cursor is.
        const int nState = pBar->PmGetButtonState(i);
        const bool bHot = nState == 2 || (i == 2 && bOpen);
        PAINTPUSHBUTTONDATA data(pScrollBarWnd, rcButton, s_glyphs[i], nullptr, true, true, bHot,
                                 nState == 3, false, nState != 0, true, false, false, false,
                                 false, 9, m_hFontGlyphs);
        PaintPushButton(dc, data);
    }
    return 0;
}

// ---- native look -----------------------------------------------------------------------------

bool CExtPaintManagerNativeXP::PaintGalleryItem(CDC& dc, CObject* pGalleryWnd, const RECT& rc,
                                                CObject* pItem, LPARAM lParam)
{
    // The base look answers false, so in high contrast the item goes back to the tool box.
    if (IsHighContrastMode())
        return CExtPaintManager::PaintGalleryItem(dc, pGalleryWnd, rc, pItem, lParam);
    const CExtPmToolBoxItemQuery* pQuery = dynamic_cast<CExtPmToolBoxItemQuery*>(pItem);
    if (pQuery == nullptr)
        return false;
    const DWORD dwState = pQuery->PmGetItemState();
    // A hidden item counts as handled. Returning false here would hand it back to the caller as
    // not painted.
    if ((dwState & CExtPmToolBoxItemQuery::__PM_TBI_VISIBLE) == 0 || !IsPaintable(dc, rc))
        return true;
    HDC hDC = dc.GetSafeHdc();

    const CString strText = pQuery->PmGetItemText();
    const CExtPmToolBoxQuery* pToolBox = dynamic_cast<CExtPmToolBoxQuery*>(pGalleryWnd);
    const DWORD dwStyle = pToolBox != nullptr ? pToolBox->PmGetToolBoxStyle() : 0;
    CObject* pGroup = pQuery->PmGetItemGroup();
    // An item is a heading when its parent group is the tool box's root item. Without a tool box
    // interface no item is one, and the style bits read as 0.
    const bool bHeading =
        pToolBox != nullptr && pGroup != nullptr && pGroup == pToolBox->PmGetToolBoxRootItem();
    const bool bEnabled = (dwState & CExtPmToolBoxItemQuery::__PM_TBI_ENABLED) != 0;
    CObject* pMenu = HostMenuOf(pGalleryWnd);

    bool bCaption = false, bCheckSquare = false;
    if (bHeading) {
        PaintMenuCaption(dc, rc, nullptr,
                         ExtIsKindOfClassName(pMenu, "CExtPopupMenuWnd") ? pMenu : nullptr, lParam);
        bCaption = true;
        bCheckSquare = (dwStyle & CExtPmToolBoxQuery::__PM_TBS_CHECK_SQUARES) != 0;
    } else {
        const CExtPmToolBoxItemQuery* pGroupQuery = dynamic_cast<CExtPmToolBoxItemQuery*>(pGroup);
        // Below a heading the group decides for its items: with its caption bit set they show
        // picture and text in a row, without it only a centred picture.
        bCaption = pGroupQuery != nullptr
            && (pGroupQuery->PmGetItemState() & CExtPmToolBoxItemQuery::__PM_TBI_CAPTION) != 0;
        if (bEnabled) {
            // 1 only hot, 2 selected or checked, 3 both.
            const bool bHot = (dwState & CExtPmToolBoxItemQuery::__PM_TBI_HOT) != 0;
            const bool bChosen = (dwState & (CExtPmToolBoxItemQuery::__PM_TBI_PRESSED
                                             | CExtPmToolBoxItemQuery::__PM_TBI_CHECKED)) != 0;
            // A pressed item under the cursor gives 3, a checked one elsewhere 2. Zero means no
            // highlight, and disabled items never get this far.
            const int nHighlight = bChosen ? (bHot ? 3 : 2) : (bHot ? 1 : 0);
            const int nRowHeight = m_nGalleryStripRowHeight;
            if (nHighlight != 0 && nRowHeight > 0 && !m_bmpGalleryItemStrip.IsEmpty()) {
                const int nRow = m_arrGalleryStripMap[nHighlight];
                const SIZE size = m_bmpGalleryItemStrip.GetSize();
                const RECT rcSrc = { 0, nRow * nRowHeight, size.cx, (nRow + 1) * nRowHeight };
                // The map may hold a negative row for no picture, and a strip may be too short for
                // a row. With rows of 20 pixels, row 2 reads 40 to 60, so a strip 50 pixels high
                // draws nothing for it.
                if (nRow >= 0 && rcSrc.bottom <= size.cy)
                    m_bmpGalleryItemStrip.AlphaBlendSkinned(hDC, rc, rcSrc, m_rcGalleryStripMargins,
                                                            CExtBitmap::__EDM_STRETCH, true, false,
                                                            0xFF);
            }
        }
    }

    // The picture.
    CExtCmdIcon* pIcon = pQuery->PmGetItemIcon();
    // Stays 0 by 0 without a usable picture, which makes bHasIcon false and keeps pIcon from being
    // used below.
    SIZE sizeIcon = { 0, 0 };
    if (pIcon != nullptr && !pIcon->IsEmpty()) {
        const SIZE sizeRaw = pIcon->GetSize();
        sizeIcon.cx = ScaleForDpi(sizeRaw.cx, 0);
        sizeIcon.cy = ScaleForDpi(sizeRaw.cy, 1);
    }
    const bool bHasIcon = sizeIcon.cx > 0 && sizeIcon.cy > 0;
    const int nIconState = bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED;
    // Without a caption the text is not drawn at all. The picture is centred: 16 pixels wide in an
    // item from 100 to 140, it starts at 112.
    if (!bCaption) {
        if (bHasIcon)
            pIcon->PaintAt(this, hDC, rc.left + (rc.right - rc.left - sizeIcon.cx) / 2,
                           rc.top + (rc.bottom - rc.top - sizeIcon.cy) / 2, sizeIcon.cx,
                           sizeIcon.cy, nIconState, 0xFF);
    } else {
        RECT rcRest = rc;
        if ((dwStyle & CExtPmToolBoxQuery::__PM_TBS_NARROW_CAPTIONS) != 0) {
            rcRest.left += 2;
            rcRest.right -= 2;
        }
        if (bCheckSquare) {
            // As wide as the item is high, but at least 16 pixels: a 30 pixel high item gets a
            // width of 30, a 12 pixel high one 16. The rest of the row starts at its right edge.
            const int nSquare = std::max(16, static_cast<int>(rc.bottom - rc.top));
            const RECT rcSquare = { rcRest.left, rc.top, rcRest.left + nSquare, rc.bottom };
            // The tool box style picks which of two expanded bits drives the check, so both kinds
            // of tool box share this code.
            const DWORD dwCheckBit = (dwStyle & CExtPmToolBoxQuery::__PM_TBS_CHECK_BY_EXPANDED) != 0
                ? CExtPmToolBoxItemQuery::__PM_TBI_EXPANDED_ALT
                : CExtPmToolBoxItemQuery::__PM_TBI_EXPANDED;
            if (CExtPmToolBoxQuery* pPainter = dynamic_cast<CExtPmToolBoxQuery*>(pGalleryWnd))
                pPainter->PmPaintItemCheckSquare(dc, pItem, rc, rcSquare,
                                                 (dwState & dwCheckBit) != 0 ? 1 : 0);
            rcRest.left = rcSquare.right;
        }
        RECT rcInner = rcRest;
        ::InflateRect(&rcInner, -3, -1);
        // With a row starting at 0 and a 16 pixel picture, the picture starts at 3 and the text at
        // 22: 3 inset, 16 picture, 3 gap. The text then moves up one pixel.
        RECT rcText = rcInner;
        if (bHasIcon) {
            pIcon->PaintAt(this, hDC, rcInner.left,
                           rcInner.top + (rcInner.bottom - rcInner.top - sizeIcon.cy) / 2,
                           sizeIcon.cx, sizeIcon.cy, nIconState, 0xFF);
            rcText.left = rcInner.left + sizeIcon.cx + 3;
        }
        ::OffsetRect(&rcText, 0, -1);
        // A text area of 6 pixels or less in either direction is left blank, as not even an
        // ellipsis would be readable there.
        if (rcText.right - rcText.left > 6 && rcText.bottom - rcText.top > 6 && !strText.IsEmpty()) {
            // The item's own font goes first, then the look's gallery font, then the menu font. If
            // all are null, the DC keeps the font it has.
            HFONT hFont = pQuery->PmGetItemFont();
            if (hFont == nullptr)
                hFont = GetGalleryItemFont(pGalleryWnd, pItem, lParam);
            if (hFont == nullptr)
                hFont = m_hFontMenu;
            HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
            const COLORREF clrOld = ::SetTextColor(hDC, m_arrGalleryColors[__GALLERY_TEXT]);
            const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
            ::DrawTextA(hDC, strText, strText.GetLength(), &rcText,
                        DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
            ::SetBkMode(hDC, nOldMode);
            ::SetTextColor(hDC, clrOld);
            if (hOldFont != nullptr)
                ::SelectObject(hDC, hOldFont);
        }
    }

    if (IsMenuLikeGalleryPopup(pMenu)) {
        // The lines span the whole client height, not just this item's.
        const RECT rcClient = ClientRectOf(pGalleryWnd, rc);
        PaintMenuLikeLines(dc, rcClient.left, rcClient.top, rcClient.bottom);
    }
    return true;
}

bool CExtPaintManagerNativeXP::PaintGalleryBackground(CDC& dc, const RECT& rc, LPARAM lParam1,
                                                      LPARAM lParam2, LPARAM lParam3,
                                                      LPARAM lParam4, CObject* pGalleryWnd,
                                                      LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintGalleryBackground(dc, rc, lParam1, lParam2, lParam3, lParam4,
                                                        pGalleryWnd, lParam);
    if (!IsPaintable(dc, rc))
        return true;
    // Outside a ribbon there is no frame and no hover look, only a plain ground, with the two
    // lines added for a menu-like popup.
    if (!IsInRibbonGallery(pGalleryWnd)) {
        if (IsMenuLikeGalleryPopup(HostMenuOf(pGalleryWnd))) {
            dc.FillSolidRect(&rc, RGB(233, 234, 238));
            PaintMenuLikeLines(dc, rc.left, rc.top, rc.bottom);
        } else {
            FillRectIdx(dc, rc, COLOR_WINDOW, pGalleryWnd, lParam);
        }
        return true;
    }
    COLORREF clrFrame = m_arrGalleryColors[__GALLERY_FRAME];
    COLORREF clrFill = m_arrGalleryColors[__GALLERY_FILL];
    if (GlPopupOpen(pGalleryWnd))
        clrFill = PmAdjustColorHLS(clrFill, 0.0, 0.5, 0.0);
    // Tested after the open popup, so hover wins and replaces both colours; an open popup alone
    // changes only the fill.
    if (IsCursorOverGallery(pGalleryWnd)) {
        clrFrame = m_arrGalleryColors[__GALLERY_FRAME_HOVER];
        clrFill = m_arrGalleryColors[__GALLERY_FILL_HOVER];
    }
    dc.FillSolidRect(&rc, clrFill);
    // The fill covers only rc, but the frame follows the client rectangle, so repainting a part of
    // the window does not put a frame round that part.
    FrameGalleryRect(dc, ClientRectOf(pGalleryWnd, rc), clrFrame);
    return true;
}

int CExtPaintManagerNativeXP::PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd,
                                                          LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintRibbonGalleryScrollBar(dc, pScrollBarWnd, lParam);
    const CExtPmGalleryScrollBarQuery* pBar = dynamic_cast<CExtPmGalleryScrollBarQuery*>(pScrollBarWnd);
    HDC hDC = dc.GetSafeHdc();
    if (pBar == nullptr || hDC == nullptr)
        return 0;
    const COLORREF clrBack = m_arrGalleryColors[__GALLERY_SCROLL_BACK];
    // COLORREF(-1) means that the look has no ground colour here, and what is on the DC stays.
    if (clrBack != COLORREF(-1)) {
        const RECT rcClient = pBar->PmGetScrollBarClientRect();
        dc.FillSolidRect(&rcClient, clrBack);
    }
    const bool bOpen = GlPopupOpen(pBar->PmGetScrollBarGallery());
    static const int s_heights[3] = { 21, 19, 20 };
    // The buttons are painted at the rectangles the scroll bar gives; nTop only adds up heights
    // for the return value. Unscaled and with tall enough buttons, the default heights give 21,
    // then 40, then 60. Each sum is cut off at the button's own bottom.
    int nTop = 0, nResult = 0;
    for (int i = 0; i < 3; ++i) {
        const RECT rcButton = pBar->PmGetButtonRect(i);
        int nState = pBar->PmGetButtonState(i);
        // The open popup overrides the third button's own state, so it shows as hot even while
        // disabled or pressed.
        if (i == 2 && bOpen)
            nState = 2;
        // A size of 0 or more replaces all three default heights. A result below 1 sends the
        // button down the flat path, even if it has a skin.
        const int nHeight = ScaleForDpi(m_nGalleryButtonSize >= 0 ? m_nGalleryButtonSize
                                                                  : s_heights[i], 0);
        CExtBitmap& bmpStrip = m_arrBmpGalleryScroll[i];
        if (bmpStrip.IsEmpty() || nHeight < 1) {
            // No skin: the flat push button, without a glyph.
            if (!IsEmptyGalleryRect(rcButton)) {
                PAINTPUSHBUTTONDATA data(pScrollBarWnd, rcButton, "", nullptr, true, true,
                                         nState == 2, nState == 3, false, nState != 0, true,
                                         false, false, false, false, 9, m_hFontGlyphs);
                PaintPushButton(dc, data);
            }
            // The button still takes its height: the next one starts below it.
            nResult = std::min(static_cast<int>(rcButton.bottom), nTop + nHeight);
            nTop = nResult;
            continue;
        }
        const SIZE sizeStrip = bmpStrip.GetSize();
        // Four rows: disabled, normal, hot, pressed.
        const int nRowHeight = sizeStrip.cy / 4;
        // The state is clamped to 0..3 before it is used as an index. A strip 84 pixels high has
        // rows of 21, so row 2 reads 42 to 63.
        const int nRow = m_arrGalleryButtonRows[std::min(std::max(nState, 0), 3)];
        const RECT rcSrc = { 0, nRow * nRowHeight, sizeStrip.cx, (nRow + 1) * nRowHeight };
        if (!IsEmptyGalleryRect(rcButton) && nRowHeight > 0 && nRow >= 0 && rcSrc.bottom <= sizeStrip.cy)
            bmpStrip.AlphaBlendSkinned(hDC, rcButton, rcSrc, m_arrGalleryButtonPadding[i],
                                       CExtBitmap::__EDM_STRETCH, true, false, 0xFF);
        // One glyph per button in every state: a disabled button shows it on the strip's
        // disabled row.
        CExtBitmap& bmpGlyph = m_arrBmpGalleryScroll[3 + i];
        // The glyph bitmaps follow the three strips in the same array. They are drawn at their own
        // size and centred, never stretched with the button.
        if (!bmpGlyph.IsEmpty() && !IsEmptyGalleryRect(rcButton)) {
            const SIZE sizeGlyph = bmpGlyph.GetSize();
            const int x = rcButton.left + (rcButton.right - rcButton.left - sizeGlyph.cx) / 2;
            const int y = rcButton.top + (rcButton.bottom - rcButton.top - sizeGlyph.cy) / 2;
            bmpGlyph.AlphaBlendAt(hDC, x, y, sizeGlyph.cx, sizeGlyph.cy, 0xFF);
        }
        nResult = std::min(static_cast<int>(rcButton.bottom), nTop + nHeight);
        nTop = nResult;
    }
    return nResult;
}
