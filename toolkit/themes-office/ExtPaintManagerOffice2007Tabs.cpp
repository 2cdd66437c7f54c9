// The Office 2007 implementation's tab strips: items by their state bits with the edge at
// their trailing end, and the band along the strip side of the page.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>

bool CExtPaintManagerOffice2007_Impl::PaintSkinnedTabEdge(CDC& dc, const RECT& rcItem, int nSide)
{
    if (nSide < 0 || nSide > 3 || m_arrBmpTabSeparator[nSide].IsEmpty())
        return false;
    const SIZE size = m_arrTabEdgeCellSize[nSide];
    RECT rc = rcItem;
    switch (nSide) {
    case 0: {
        rc.left = rc.right - size.cx;
        // Obsidian's selected cell has a deeper shadow at its foot.
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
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
    if (::IsRectEmpty(&rc) || !IsPaintable(dc, rc))
        return true;
    m_arrBmpTabSeparator[nSide].AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc,
                                                      m_arrTabEdgeMargins[nSide],
                                                      CExtBitmap::__EDM_STRETCH);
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
    const bool bSelected = (dwStates & __EXT_TAB_SELECTED) != 0 && !bInverted;
    const bool bEnabled = (dwStates & __EXT_TAB_ENABLED) != 0;
    const bool bFinal = (dwStates & __EXT_TAB_FINAL) != 0;
    if (IsHighContrastMode() || m_arrBmpTabItem[bInverted ? nSide ^ 1 : nSide].IsEmpty()) {
        CExtPaintManagerOffice2003::PaintTabItem(dc, rc, dwStates, strText, pIcon, hFont,
                                                 pHelperSrc, lParam);
        return;
    }
    // The text colour: the strip's own colours with the final flag, else the theme's
    // control text colour, else the tab colours (PaintSkinnedTabItem's choice).
    COLORREF clrText = COLORREF(-1);
    if (bEnabled) {
        if (bFinal)
            clrText = m_arrTabTextColors[bSelected ? 3 : 2];
        if (clrText == COLORREF(-1))
            clrText = QueryControlTextColor(dc, bEnabled, false,
                                            (dwStates & __EXT_TAB_HOT) != 0,
                                            (dwStates & __EXT_TAB_PRESSED) != 0, pHelperSrc,
                                            lParam);
        if (bSelected && (!bFinal || clrText == COLORREF(-1)))
            clrText = m_arrTabTextColors[1];
    }
    HDC hDC = dc.GetSafeHdc();
    const DWORD dwOldLayout = bFinal && hDC != nullptr ? ::GetLayout(hDC) : 0;
    if (bFinal && hDC != nullptr)
        ::SetLayout(hDC, 0);
    PaintSkinnedTabItem(dc, rc, nSide, bInverted, bSelected, (dwStates & __EXT_TAB_HOT) != 0,
                        (dwStates & __EXT_TAB_PRESSED) != 0, bEnabled, strText, hFont, clrText);
    if (bFinal && hDC != nullptr)
        ::SetLayout(hDC, dwOldLayout);
    PaintSkinnedTabEdge(dc, rc, bInverted ? nSide ^ 1 : nSide);
}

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
    bool bEnabled = true, bHot = false, bPressed = false;
    const int nIndex = static_cast<int>(lParam);
    if (const CExtPmTabWndQuery* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pHelperSrc)) {
        bEnabled = pTab->PmTabIsItemEnabled(nIndex);
        bHot = pTab->PmTabGetHoverIndex() == nIndex;
        bPressed = pTab->PmTabGetPushedIndex() == nIndex;
    } else if (const CExtPmButtonQuery* pButton = dynamic_cast<const CExtPmButtonQuery*>(pHelperSrc)) {
        bEnabled = pButton->PmIsEnabled();
        bHot = pButton->PmIsHover();
        bPressed = pButton->PmIsPressed();
    }
    DWORD dwStates = 0;
    if (bTopOrLeft) dwStates |= __EXT_TAB_TOP_OR_LEFT;
    if (bHorizontal) dwStates |= __EXT_TAB_HORIZONTAL;
    if (bSelected) dwStates |= __EXT_TAB_SELECTED;
    if (bCentered) dwStates |= __EXT_TAB_CENTER_TEXT;
    if (bGrouped) dwStates |= __EXT_TAB_INVERTED;
    if (bHot) dwStates |= __EXT_TAB_HOT;
    if (bPressed) dwStates |= __EXT_TAB_PRESSED;
    if (bEnabled) dwStates |= __EXT_TAB_ENABLED;
    if (bCompositedText) dwStates |= __EXT_TAB_FINAL;
    PaintTabItem(dc, rcItem, dwStates, strText, pIcon, hFont, pHelperSrc, lParam);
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
    if (bOuterOnly || nEdge < 0 || nEdge > 3 || m_arrBmpTabPage[nEdge].IsEmpty())
        return;
    const SIZE size = m_arrBmpTabPage[nEdge].GetSize();
    const int nOverlap = m_arrTabBandOverlap[nEdge];
    RECT rc = rcOuter;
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
