// The Visual Studio 2010 look: tab items and the tool bars' content-expand buttons drawn
// from the generated faces.
#include "ExtPaintManagerOffice.h"

#include <ExtGlyphPaint.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

// Draws a tab item, or a bar button shown as one, in two layers: a generated face stretched over
// rcItem, then icon, text and close button on top through PaintTabItemContent. The states that
// pick the face come from the helper object, asked first as a tab window and then as a button; a
// helper that is neither counts as enabled and idle. High contrast and ribbon buttons are handed
// on whole, before anything is drawn.
void CExtPaintManagerStudio2010::PaintTabItem(
    CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal, bool bSelected,
    bool bCentered, bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
    const RECT& rcItem, int cxText, int cyText, HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon,
    CObject* pHelperSrc, LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
    COLORREF clrForceBorderLight, COLORREF clrForceBorderDark, COLORREF clrForceSeparator,
    bool bCompositedText)
{
    // A bar button on a ribbon bar keeps the Studio 2005 look.
    const auto* pBarButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
    const bool bRibbonButton = pBarButton != nullptr && pBarButton->PmGetBar() != nullptr
        && IsObjectOfClassName(pBarButton->PmGetBar(), "CExtRibbonBar");
    if (IsHighContrastMode() || bRibbonButton) {
        CExtPaintManagerStudio2005::PaintTabItem(
            dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected, bCentered, bGrouped,
            bInGroupActive, bInvertedVerticalText, rcItem, cxText, cyText, hFont, strText, pIcon,
            pHelperSrc, lParam, clrForceText, clrForceBack, clrForceBorderLight,
            clrForceBorderDark, clrForceSeparator, bCompositedText);
        return;
    }
    (void)rcItemsArea; (void)cxText; (void)cyText; (void)clrForceBorderLight;
    (void)clrForceBorderDark; (void)clrForceSeparator;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rcItem) || !::RectVisible(hDC, &rcItem))
        return;

    // The item's states, from its tab window or its bar button.
    bool bEnabled = true, bHot = false, bPressed = false, bNoPrefix = false;
    bool bDrawIcon = pIcon != nullptr && !pIcon->IsEmpty();
    CExtTabItemButton* pClose = nullptr;
    int nCloseState = 4;
    RECT rcClose = { 0, 0, 0, 0 };
    // For a tab window lParam is the item's index. For a bar button the index goes unused and
    // lParam is merely passed on to the colour lookup and the content painter.
    const int nIndex = static_cast<int>(lParam);
    if (CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc)) {
        bEnabled = pTab->PmTabIsItemEnabled(nIndex);
        bHot = pTab->PmTabGetHoverIndex() == nIndex;
        bPressed = pTab->PmTabGetPushedIndex() == nIndex;
        bNoPrefix = (pTab->PmTabGetStyleEx() & 0x04) != 0;
        pClose = pTab->PmTabGetCloseButton(nIndex);
        if (pClose != nullptr) {
            rcClose = pTab->PmTabGetCloseButtonRect(nIndex);
            nCloseState = pTab->PmTabGetCloseButtonState(nIndex);
        }
        if ((pTab->PmTabGetStyle() & 0x02000000) != 0)
            bDrawIcon = false;
        COLORREF clrText = COLORREF(-1), clrBack = COLORREF(-1);
        // An item with custom colours takes the selected face, and its text colour replaces the
        // one the caller forced. This has to happen before bItemSelected is worked out below.
        if (pTab->PmTabGetItemCustomColors(nIndex, clrText, clrBack)) {
            clrForceText = clrText;
            bSelected = true;
        }
    } else if (const auto* pButton = dynamic_cast<const CExtPmButtonQuery*>(pHelperSrc)) {
        bEnabled = pButton->PmIsEnabled();
        bHot = pButton->PmIsHover();
        bPressed = pButton->PmIsPressed();
    }
    // Grouping wins over selection, so a grouped item keeps an unselected face even when custom
    // colours have set bSelected. A disabled item likewise gets no hot face, whatever the pointer
    // does.
    const bool bItemSelected = bSelected && !bGrouped;
    const bool bItemHot = bEnabled && (bHot || bPressed);

    // The face: normal, hot, selected or selected and hot; the copy turned to the side the
    // strip lies on (a grouped item is drawn on the opposite side).
    int nSide = bHorizontal ? (bTopOrLeft ? 0 : 1) : (bTopOrLeft ? 2 : 3);
    // Flipping the lowest bit swaps sides within a pair: 0 with 1 for horizontal strips, 2 with 3
    // for vertical ones.
    if (bGrouped)
        nSide ^= 1;
    // The faces used here lie seven records apart: normal 0, hot 7, selected 14, selected and hot
    // 2 + 1 = 3, so 21. If the record is out of range or its turned bitmap is empty, the face is
    // skipped and the content is still drawn.
    const size_t nRecord = static_cast<size_t>(((bItemSelected ? 2 : 0) + (bItemHot ? 1 : 0)) * 7);
    if (nRecord < m_arrTabFaces.size() && !m_arrTabFaces[nRecord].m_bmpTurned.IsEmpty()) {
        TABFACE& rec = m_arrTabFaces[nRecord];
        const SIZE size = rec.m_bmpFace.GetSize();
        // The turned bitmap stacks one copy per side from top to bottom, each taking the size of
        // m_bmpFace. With a face 20 high, side 2 reads rows 40 to 60.
        const RECT rcSrc = { 0, nSide * size.cy, size.cx, (nSide + 1) * size.cy };
        // The margins turn with the face.
        RECT rcMargins = rec.m_rcMargins;
        // Margins must follow the turned copy, or the stretch would cut through the wrong borders.
        // Left, top, right, bottom of 1, 2, 3, 4 become 1, 4, 3, 2 on side 1, then 2, 1, 4, 3 on
        // side 2 and 4, 1, 2, 3 on side 3.
        switch (nSide) {
        case 1:
            rcMargins = { rec.m_rcMargins.left, rec.m_rcMargins.bottom, rec.m_rcMargins.right,
                          rec.m_rcMargins.top };
            break;
        case 2:
            rcMargins = { rec.m_rcMargins.top, rec.m_rcMargins.left, rec.m_rcMargins.bottom,
                          rec.m_rcMargins.right };
            break;
        case 3:
            rcMargins = { rec.m_rcMargins.bottom, rec.m_rcMargins.left, rec.m_rcMargins.top,
                          rec.m_rcMargins.right };
            break;
        default:
            break;
        }
        rec.m_bmpTurned.AlphaBlendSkinned(hDC, rcItem, rcSrc, rcMargins,
                                          CExtBitmap::__EDM_STRETCH);
    }

    // Icon, text and close button over the face.
    const COLORREF clrText = clrForceText != COLORREF(-1)
        ? clrForceText
        : LookupColor(bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
    // Runs after the face because it draws over it. A forced text colour holds for disabled items
    // too; the disabled colour is looked up only when none is forced.
    PaintTabItemContent(dc, bTopOrLeft, bHorizontal, false, bEnabled, bCentered, false, false,
                        bInvertedVerticalText, bDrawIcon, rcItem, hFont, strText, bNoPrefix, pIcon,
                        pClose, nCloseState, pClose != nullptr ? &rcClose : nullptr, clrText,
                        COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                        dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc) != nullptr, pHelperSrc,
                        bCompositedText);
}

// Draws the expand button as a stretched face with the glyphs over it. Everything that doesn't
// qualify goes to the Studio 2005 look with the caller's own rectangle, not the normalized copy.
void CExtPaintManagerStudio2010::PaintToolbarExpandButton(CDC& dc, const RECT& rcButton,
                                                          bool bHorizontal, bool bNothingHidden,
                                                          bool bEnabled, bool bPushed,
                                                          bool bHover, CObject* pHelperSrc,
                                                          LPARAM lParam, LPARAM lValue)
{
    // Only a docked tool bar's own button; the menu bar and panel bars keep theirs.
    CWnd* pBar = nullptr;
    if (const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc))
        pBar = pButton->PmGetBar();
    bool bDockedToolBar = pBar != nullptr && IsObjectOfClassName(pBar, "CExtToolControlBar")
        && !IsObjectOfClassName(pBar, "CExtMenuControlBar")
        && !IsObjectOfClassName(pBar, "CExtPanelControlBar");
    if (bDockedToolBar) {
        CControlBar* pControlBar = static_cast<CControlBar*>(pBar);
        // A bar whose window doesn't exist yet counts as docked once it has a dock bar; IsFloating
        // is asked only when there is a window.
        bDockedToolBar = pControlBar->m_pDockBar != nullptr
            && (pControlBar->GetSafeHwnd() == nullptr || !pControlBar->IsFloating());
    }
    RECT rc = rcButton;
    NormalizeRect(rc);
    // Pushed wins over hover, and a disabled button stays in state 0.
    const int nState = bEnabled && bPushed ? 2 : (bEnabled && bHover ? 1 : 0);
    // Faces are stored in pairs per state, horizontal first: a hovered button on a vertical bar
    // takes 1 * 2 + 1 = 3. The highest index is 5, so the array needs at least six entries.
    CExtBitmap& bmp = m_arrBmpTabScrollFaces[nState * 2 + (bHorizontal ? 0 : 1)];
    if (IsHighContrastMode() || !bDockedToolBar || bmp.IsEmpty()
        || !IsObjectOfClassName(pHelperSrc, "CExtBarContentExpandButton")) {
        CExtPaintManagerStudio2005::PaintToolbarExpandButton(dc, rcButton, bHorizontal,
                                                             bNothingHidden, bEnabled, bPushed,
                                                             bHover, pHelperSrc, lParam, lValue);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    const SIZE size = bmp.GetSize();
    // The whole bitmap is the source; its 3 pixel borders are kept apart from the stretched
    // middle.
    bmp.AlphaBlendSkinned(dc.GetSafeHdc(), rc, RECT{ 0, 0, size.cx, size.cy }, RECT{ 3, 3, 3, 3 },
                          CExtBitmap::__EDM_STRETCH);
    PaintToolbarExpandGlyphs(dc, rc, bHorizontal, bNothingHidden, bEnabled, bPushed,
                             ExtGlyphTableEntry(bHorizontal ? 60 : 62),
                             ExtGlyphTableEntry(bHorizontal ? 66 : 68), false, false, pHelperSrc,
                             lParam);
}

// Enlarges the size the caller passes in, in place, so calling it twice grows the item twice. A 50
// by 20 item becomes 54 by 22 in orientation 0 or 1 and 52 by 22 in the others.
void CExtPaintManagerStudio2010::AdjustTabItemExtent(CObject* pTabWnd, LPARAM lValue, SIZE& size)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerStudio2005::AdjustTabItemExtent(pTabWnd, lValue, size);
        return;
    }
    size.cx += 2;
    size.cy += 2;
    // A strip at the top or the bottom (as is any without a tab window to ask).
    const auto* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pTabWnd);
    const int nOrientation = pTab != nullptr ? pTab->PmTabGetOrientation() : 0;
    if (nOrientation == 0 || nOrientation == 1)
        size.cx += 2;
}

bool CExtPaintManagerStudio2010::PaintTabBackground(CDC& dc, LPARAM lValue1, LPARAM lValue2,
                                                    CObject* pWnd, LPARAM lParam)
{
    CWnd* pWindow = dynamic_cast<CWnd*>(pWnd);
    if (IsHighContrastMode() || pWindow == nullptr || pWindow->GetSafeHwnd() == nullptr)
        return CExtPaintManagerStudio2005::PaintTabBackground(dc, lValue1, lValue2, pWnd, lParam);
    // The result isn't passed on: true is returned either way and the Studio 2005 background isn't
    // tried, whereas PaintControlBarClientArea falls back when this call returns false.
    PaintDockBarBackground(true, dc, pWindow, lParam);
    return true;
}
