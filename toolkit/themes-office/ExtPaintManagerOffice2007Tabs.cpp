// The Office 2007 implementation's tab strips: items by their state bits with the edge at
// their trailing end (flashing and custom-coloured items tinted, the tab of a page open over
// a minimised ribbon from the second image set), the band along the strip side of the page,
// the strip's background, the tab window's non-client ring, the item size, R1's border
// metric and Obsidian's glyph buttons.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintBarStateQuery.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintRibbonBarQuery.h>
#include <ExtPaintShared.h>

// Paints a tab item in layers: PaintSkinnedTabItem is called for the cell, icon and text, then
// PaintSkinnedTabEdge blends a separator over its end. Both PaintTabItem overloads reduce their
// input to a side number, 0 top, 1 bottom, 2 left, 3 right, which indexes the bitmap, size and
// margin arrays the methods share. High contrast hands the work to the base class, and the item
// painters also do so when the side has no bitmap. Item state comes from flag bits or from
// interfaces probed on the helper object with dynamic_cast, so a helper without them leaves the
// defaults in place.
bool CExtPaintManagerOffice2007_Impl::PaintSkinnedTabEdge(CDC& dc, const RECT& rcItem, int nSide,
                                                          BYTE nAlpha)
{
    // The range test must come first because nSide indexes the arrays. False means there is no
    // edge image for this side, while an edge that is empty or clipped away still returns true
    // further down.
    if (nSide < 0 || nSide > 3 || m_arrBmpTabSeparator[nSide].IsEmpty())
        return false;
    // One dimension of the cell is used per side: cx on horizontal strips, cy on vertical ones,
    // with the image stretched along the other. An item from x 100 to 180 with cx 2 gets its edge
    // at 178 to 180.
    const SIZE size = m_arrTabEdgeCellSize[nSide];
    RECT rc = rcItem;
    // Besides moving to the trailing end, each case trims the edge where the item meets the page:
    // the bottom for a top strip, the top for a bottom strip, the right for a left strip and the
    // left for a right strip.
    switch (nSide) {
    case 0: {
        rc.left = rc.right - size.cx;
        // Obsidian's selected cell has a deeper shadow at its foot.
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        // The theme is asked of the global current manager, not of this object, and a null manager
        // takes the 1 pixel trim. An item ending at y 24 has its edge end at 23, or at 21 in the
        // deeper case.
        rc.bottom -= (pPM != nullptr && pPM->GetThemeNameResId() == 29759) ? 3 : 1;
        break;
    }
    case 1:
        rc.left = rc.right - size.cx;
        rc.top += 1;
        break;
    case 2:
        rc.top = rc.bottom - size.cy;
        rc.right -= 1;
        break;
    default:
        rc.top = rc.bottom - size.cy;
        rc.left += 1;
        break;
    }
    // Trimming can leave nothing to draw: a top item 1 pixel high ends up with an edge of height
    // 0.
    if (::IsRectEmpty(&rc) || !IsPaintable(dc, rc))
        return true;
    m_arrBmpTabSeparator[nSide].AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc,
                                                      m_arrTabEdgeMargins[nSide],
                                                      CExtBitmap::__EDM_STRETCH, true, false,
                                                      nAlpha);
    return true;
}

void CExtPaintManagerOffice2007_Impl::PaintTabItem(CDC& dc, const RECT& rc, DWORD dwStates,
                                                   LPCTSTR strText, CExtCmdIcon* pIcon,
                                                   HFONT hFont, CObject* pHelperSrc,
                                                   LPARAM lParam)
{
    const bool bTopOrLeft = (dwStates & __EXT_TAB_TOP_OR_LEFT) != 0;
    const bool bHorizontal = (dwStates & __EXT_TAB_HORIZONTAL) != 0;
    int nSide = bHorizontal ? (bTopOrLeft ? 0 : 1) : (bTopOrLeft ? 2 : 3);
    const bool bInverted = (dwStates & __EXT_TAB_INVERTED) != 0;
    // An inverted item is not treated as selected even when both bits are set, which affects its
    // text colour as well as its cell.
    const bool bSelected = (dwStates & __EXT_TAB_SELECTED) != 0 && !bInverted;
    const bool bEnabled = (dwStates & __EXT_TAB_ENABLED) != 0;
    const bool bFinal = (dwStates & __EXT_TAB_FINAL) != 0;
    // XOR with 1 swaps 0 with 1 and 2 with 3, so an inverted top item needs the bottom image. The
    // edge call at the end uses the same flipped index, whereas PaintSkinnedTabItem receives the
    // plain side and the flag separately.
    if (IsHighContrastMode() || m_arrBmpTabItem[bInverted ? nSide ^ 1 : nSide].IsEmpty()) {
        CExtPaintManagerOffice2003::PaintTabItem(dc, rc, dwStates, strText, pIcon, hFont,
                                                 pHelperSrc, lParam);
        return;
    }
    // The text colour: the strip's own colours with the final flag, else the theme's
    // control text colour, else the tab colours (PaintSkinnedTabItem's choice).
    COLORREF clrText = COLORREF(-1);
    // COLORREF(-1) means no colour chosen yet. A disabled item skips this block and passes that
    // value on.
    if (bEnabled) {
        if (bFinal)
            clrText = m_arrTabTextColors[bSelected ? 3 : 2];
        if (clrText == COLORREF(-1))
            clrText = QueryControlTextColor(dc, bEnabled, false,
                                            (dwStates & __EXT_TAB_HOT) != 0,
                                            (dwStates & __EXT_TAB_PRESSED) != 0, pHelperSrc,
                                            lParam);
        // Without the final flag a selected item overrides whatever the query returned. With it,
        // colour 1 is a last resort: if entry 3 is unset but the query gives a colour, the query's
        // colour stays.
        if (bSelected && (!bFinal || clrText == COLORREF(-1)))
            clrText = m_arrTabTextColors[1];
    }
    HDC hDC = dc.GetSafeHdc();
    // Layout 0 turns off right-to-left mirroring while the item is painted. The device context
    // belongs to the caller, so its old layout is put back, and that happens before the edge is
    // drawn, which therefore follows the caller's layout.
    const DWORD dwOldLayout = bFinal && hDC != nullptr ? ::GetLayout(hDC) : 0;
    if (bFinal && hDC != nullptr)
        ::SetLayout(hDC, 0);
    PaintSkinnedTabItem(dc, rc, nSide, bInverted, bSelected, (dwStates & __EXT_TAB_HOT) != 0,
                        (dwStates & __EXT_TAB_PRESSED) != 0, bEnabled, strText, hFont, clrText,
                        false, COLORREF(-1), pIcon);
    if (bFinal && hDC != nullptr)
        ::SetLayout(hDC, dwOldLayout);
    PaintSkinnedTabEdge(dc, rc, bInverted ? nSide ^ 1 : nSide);
}

// Hover, pressed and enabled states are not parameters here, so they are read from pHelperSrc:
// from a tab window, with lParam as the item index, or else from a button. With neither, the item
// paints as enabled and idle. The forced border and separator colours matter just to the base
// class fallback.
void CExtPaintManagerOffice2007_Impl::PaintTabItem(
    CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal, bool bSelected,
    bool bCentered, bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
    const RECT& rcItem, int cxText, int cyText, HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon,
    CObject* pHelperSrc, LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
    COLORREF clrForceBorderLight, COLORREF clrForceBorderDark, COLORREF clrForceSeparator,
    bool bCompositedText)
{
    const int nSide = bHorizontal ? (bTopOrLeft ? 0 : 1) : (bTopOrLeft ? 2 : 3);
    if (IsHighContrastMode() || m_arrBmpTabItem[bGrouped ? nSide ^ 1 : nSide].IsEmpty()) {
        CExtPaintManagerOffice2003::PaintTabItem(
            dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected, bCentered, bGrouped,
            bInGroupActive, bInvertedVerticalText, rcItem, cxText, cyText, hFont, strText, pIcon,
            pHelperSrc, lParam, clrForceText, clrForceBack, clrForceBorderLight,
            clrForceBorderDark, clrForceSeparator, bCompositedText);
        return;
    }
    (void)rcItemsArea; (void)bCentered; (void)bInGroupActive; (void)bInvertedVerticalText;
    (void)cxText; (void)cyText; (void)clrForceBorderLight; (void)clrForceBorderDark;
    (void)clrForceSeparator;
    bool bEnabled = true, bHot = false, bPressed = false;
    bool bFlashing = false, bCustomBackApplies = false, bSetB = false;
    BYTE nEdgeAlpha = 0xFF;
    bool bNoPrefix = true;
    const int nIndex = static_cast<int>(lParam);
    if (const CExtPmTabWndQuery* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pHelperSrc)) {
        bEnabled = pTab->PmTabIsItemEnabled(nIndex);
        // Bit 2 of the window's secondary style: '&' stays as it is.
        bNoPrefix = (pTab->PmTabGetStyleEx() & 0x04) != 0;
        bHot = pTab->PmTabGetHoverIndex() == nIndex;
        bPressed = pTab->PmTabGetPushedIndex() == nIndex;
        COLORREF clrFlashText = COLORREF(-1), clrFlashBack = COLORREF(-1);
        const auto* pFlash = dynamic_cast<const CExtPmTabItemFlashQuery*>(pHelperSrc);
        if (pFlash != nullptr && pFlash->PmTabGetItemFlash(nIndex, clrFlashText, clrFlashBack)) {
            // A flashing page's tab looks selected, in the bar's flash colours.
            bFlashing = true;
            // Each flash colour replaces the caller's forced one separately, so a page that sets
            // just a background flashes with the caller's text colour, if any.
            if (clrFlashText != COLORREF(-1))
                clrForceText = clrFlashText;
            if (clrFlashBack != COLORREF(-1))
                clrForceBack = clrFlashBack;
        }
        // Outside these cases a forced background from the caller is ignored, unless the item is
        // flashing.
        bCustomBackApplies = IsObjectOfClassName(pHelperSrc, "CExtDynTabWnd")
            || IsObjectOfClassName(pHelperSrc, "CExtDynAutoHideArea")
            || pTab->PmTabQueryForcedColors();
    } else if (const CExtPmButtonQuery* pButton = dynamic_cast<const CExtPmButtonQuery*>(pHelperSrc)) {
        bEnabled = pButton->PmIsEnabled();
        bHot = pButton->PmIsHover();
        bPressed = pButton->PmIsPressed();
    }
    // This is a separate test rather than another else branch, because a helper may offer the page
    // interface alongside one of those above. The fade level reaches the edge alone; the item call
    // is not given it.
    if (const CExtPmRibbonTabPageQuery* pPage = dynamic_cast<const CExtPmRibbonTabPageQuery*>(pHelperSrc)) {
        bSetB = pPage->PmIsPageOpenOverMinimizedRibbon();
        nEdgeAlpha = pPage->PmGetTabFadeLevel();
    }
    // Grouping suppresses the selected look, but flashing brings it back, so a grouped item can
    // still flash.
    bool bItemSelected = (bSelected && !bGrouped) || bFlashing;
    const int nImageSide = bGrouped ? nSide ^ 1 : nSide;
    if (bSetB && m_arrBmpTabItem2[nImageSide].IsEmpty()) {
        // Without the second set the open page's tab shows the hot cell of the first.
        bSetB = false;
        bHot = true;
        bPressed = false;
        // Selection is cleared even for a flashing item so that the hot cell can show. bFlashing
        // itself stays set, so the flash tint below still applies.
        bItemSelected = false;
    }

    // The text colour: the strip's own colours with the final flag, else the theme's
    // control text colour; a selected item takes the selected colour unless the final
    // flag found one; else the normal colour (colour 1017 when disabled).
    COLORREF clrText = COLORREF(-1);
    if (bCompositedText)
        clrText = m_arrTabTextColors[bItemSelected ? 3 : 2];
    // Unlike the flag-based overload, this one queries disabled items too, and colour 1017 comes
    // in if the query leaves the colour unset.
    if (clrText == COLORREF(-1))
        clrText = QueryControlTextColor(dc, bEnabled, false, bHot, bPressed, pHelperSrc, lParam);
    if (bItemSelected && bEnabled && (!bCompositedText || clrText == COLORREF(-1)))
        clrText = m_arrTabTextColors[1];
    else if (clrText == COLORREF(-1))
        clrText = bEnabled ? m_arrTabTextColors[0] : LookupColor(1017, pHelperSrc, lParam);
    COLORREF clrTint = COLORREF(-1);
    // The background colour is the switch for both: a forced text colour with no forced background
    // is dropped. When both are given, the text colour replaces the one worked out above.
    if (clrForceBack != COLORREF(-1) && (bFlashing || bCustomBackApplies)) {
        if (clrForceText != COLORREF(-1))
            clrText = clrForceText;
        clrTint = clrForceBack;
    }

    HDC hDC = dc.GetSafeHdc();
    const DWORD dwOldLayout = bCompositedText && hDC != nullptr ? ::GetLayout(hDC) : 0;
    if (bCompositedText && hDC != nullptr)
        ::SetLayout(hDC, 0);
    PaintSkinnedTabItem(dc, rcItem, nSide, bGrouped, bItemSelected, bHot, bPressed, bEnabled,
                        strText, hFont, clrText, bSetB, clrTint, pIcon, bNoPrefix);
    if (bCompositedText && hDC != nullptr)
        ::SetLayout(hDC, dwOldLayout);
    PaintSkinnedTabEdge(dc, rcItem, nImageSide, nEdgeAlpha);
}

void CExtPaintManagerOffice2007_Impl::PaintTabClientArea(CDC& dc, const RECT& rcOuter,
                                                         const RECT& rcInner, LPARAM lValue,
                                                         int nEdge, bool bOuterOnly,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintTabClientArea(dc, rcOuter, rcInner, lValue, nEdge,
                                                       bOuterOnly, pHelperSrc, lParam);
        return;
    }
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    // Other objects get the base's plain strip background (which paints for tab windows
    // only).
    if (!IsObjectOfClassName(pHelperSrc, "CExtTabWnd"))
        CExtPaintManager::PaintTabStripBackground(dc, rcOuter, rcInner, lValue, nEdge,
                                                  bOuterOnly ? 1 : 0, pHelperSrc, lParam);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        PaintDockBarBackground(true, dc, pWnd, lParam);
    // With bOuterOnly the background is all that is drawn. The range test has to precede the array
    // access.
    if (bOuterOnly || nEdge < 0 || nEdge > 3 || m_arrBmpTabPage[nEdge].IsEmpty())
        return;
    const SIZE size = m_arrBmpTabPage[nEdge].GetSize();
    const int nOverlap = m_arrTabBandOverlap[nEdge];
    RECT rc = rcOuter;
    // The band starts inside rcInner by the overlap and runs on towards the page, keeping the full
    // length of rcOuter. On side 0, with an inner bottom of 24, an overlap of 2 and an image 5
    // high, it spans y 22 to 27.
    switch (nEdge) {
    case 0:
        rc.top = rcInner.bottom - nOverlap;
        rc.bottom = rc.top + size.cy;
        break;
    case 1:
        rc.bottom = rcInner.top + nOverlap;
        rc.top = rc.bottom - size.cy;
        break;
    case 2:
        rc.left = rcInner.right - nOverlap;
        rc.right = rc.left + size.cx;
        break;
    default:
        rc.right = rcInner.left + nOverlap;
        rc.left = rc.right - size.cx;
        break;
    }
    if (::IsRectEmpty(&rc) || !IsPaintable(dc, rc))
        return;
    m_arrBmpTabPage[nEdge].AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc, m_arrTabBandMargins[nEdge],
                                                  CExtBitmap::__EDM_STRETCH);
}

// A tab window keeps no border line at the edge of its items: only the inherited
// background shows behind the strip.
void CExtPaintManagerOffice2007_Impl::PaintTabStripBackground(CDC& dc, const RECT& rcStrip,
                                                              const RECT& rcItems,
                                                              LPARAM lValue1, int nEdge,
                                                              LPARAM lValue2, CObject* pTabWnd,
                                                              LPARAM lParam)
{
    const bool bHighContrast = IsHighContrastMode();
    // Both conditions call the base painter, but high contrast alone stops there. Another kind of
    // object goes on and, if it has a window handle, gets the dock bar background on top.
    if (bHighContrast || !IsObjectOfClassName(pTabWnd, "CExtTabWnd"))
        CExtPaintManagerOffice2003::PaintTabStripBackground(dc, rcStrip, rcItems, lValue1, nEdge,
                                                            lValue2, pTabWnd, lParam);
    if (bHighContrast)
        return;
    CWnd* pWnd = dynamic_cast<CWnd*>(pTabWnd);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        PaintDockBarBackground(true, dc, pWnd, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintTabNcAreaFrame(CDC& dc, const RECT& rc,
                                                          CObject* pHelperSrc, LPARAM lParam)
{
    const CExtPmTabWndQuery* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pHelperSrc);
    // The null test must stay ahead of PmTabIsOneNoteLook, which is called through the same
    // pointer.
    if (IsHighContrastMode() || pTab == nullptr || pTab->PmTabIsOneNoteLook()
        || !IsObjectOfClassName(pHelperSrc, "CExtTabWnd")) {
        CExtPaintManagerOffice2003::PaintTabNcAreaFrame(dc, rc, pHelperSrc, lParam);
        return;
    }
    // The whole rectangle is filled, not an outline, so keeping the interior intact depends on the
    // clipping set in the device context.
    if (IsPaintable(dc, rc))
        extpaint::FillSolid(dc.GetSafeHdc(), rc, LookupColor(3001, pHelperSrc, lParam));
}

void CExtPaintManagerOffice2007_Impl::AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC,
                                                        SIZE& size)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::AdjustTabItemSize(pTabWnd, nItem, pDC, size);
        return;
    }
    // The size is adjusted in place on top of the caller's measurement: 60 by 18 becomes 66 by 24.
    // The base adjustment is not added to it.
    size.cx += 6;
    size.cy += 6;
}

bool CExtPaintManagerOffice2007_R1::QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd)
{
    const CExtPmTabWndQuery* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pTabWnd);
    if (IsHighContrastMode() || (pTab != nullptr && pTab->PmTabIsOneNoteLook()))
        return CExtPaintManagerOffice2007_Impl::QueryTabBorderMetric(nValue, nCode, pTabWnd);
    // Returning true with 0 reports the metric as answered, whatever nCode asks for. An object
    // that is not a tab window also ends up here.
    nValue = 0;
    return true;
}

void CExtPaintManagerOffice2007_R2_Obsidian::PaintTabButtonFrame(CDC& dc, const RECT& rc,
                                                                 int nGlyphCode, DWORD dwStates,
                                                                 CObject* pHelperSrc,
                                                                 LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2007_Impl::PaintTabButtonFrame(dc, rc, nGlyphCode, dwStates,
                                                             pHelperSrc, lParam);
        return;
    }
    // The final true keeps the glyph white while the button is held down, even if the hover bit is
    // gone.
    PaintDarkLookTabButton(dc, rc, nGlyphCode, dwStates, pHelperSrc, lParam, RGB(255, 255, 255),
                           true);
}

void CExtPaintManagerOffice2007_Impl::PaintDarkLookTabButton(CDC& dc, const RECT& rc,
                                                             int nGlyphCode, DWORD dwStates,
                                                             CObject* pHelperSrc, LPARAM lParam,
                                                             COLORREF clrLight,
                                                             bool bLightWhilePushed)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bHover = (dwStates & __EXT_TAB_BUTTON_HOVER) != 0;
    const bool bPushed = (dwStates & __EXT_TAB_BUTTON_PUSHED) != 0;
    COLORREF clrGlyph = RGB(141, 141, 141);
    // At rest the glyph is grey. On a popup menu window the highlighted glyph is black instead of
    // clrLight. A caller passing false for bLightWhilePushed gets grey for a button that is pushed
    // but not hovered.
    if (bHover || (bLightWhilePushed && bPushed))
        clrGlyph = IsObjectOfClassName(pHelperSrc, "CExtPopupMenuWnd") ? RGB(0, 0, 0) : clrLight;
    // The highlight and dark shadow colours trade places while pushed, which inverts the bevel.
    // The enabled bit is passed along separately and plays no part in choosing clrGlyph.
    PaintStockGlyphByCode(dc, rc, nGlyphCode, (dwStates & __EXT_TAB_BUTTON_HORIZONTAL) != 0,
                          (dwStates & __EXT_TAB_BUTTON_ENABLED) != 0, bHover, bPushed, clrGlyph,
                          LookupColor(bPushed ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT, pHelperSrc, lParam),
                          LookupColor(bPushed ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW, pHelperSrc, lParam),
                          (dwStates & __EXT_TAB_BUTTON_NO_FRAME) != 0);
}
