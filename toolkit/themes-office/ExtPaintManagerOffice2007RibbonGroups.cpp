// The Office 2007 look's ribbon page and groups: the height of the expanded page, the bar's
// two bottom lines, the page panel behind the groups, group bodies with their captions,
// collapsed groups drawn as buttons, separators, and the small answers of the ribbon's
// layout (collapsed-page addition, tool-group offset and gap, caption side, group margins,
// text offsets, the quick access row below the ribbon).
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintRibbonBarQuery.h>
#include <ExtPaintRibbonMetricsQuery.h>
#include <ExtPaintRibbonPaintQuery.h>
#include <ExtPaintShared.h>
#include <ExtCmdIcon.h>

#include <algorithm>

namespace {

// An inverted rectangle counts as empty as well as one without width or height: left 10 and right
// 8 gives true. The painters rely on this when their arithmetic pushes one edge past the other.
bool IsEmptyArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// RectVisible asks whether any part of the rectangle lies in the clip region, so the painters skip
// skins that a partial repaint would throw away. A missing device context or an empty rectangle
// also answers false.
bool IsVisibleArea(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    return hDC != nullptr && !IsEmptyArea(rc) && ::RectVisible(hDC, &rc);
}

// The ribbon page an object stands for: the page itself, or the bar a button sits on.
const CExtPmRibbonPageQuery* PageOf(CObject* pObject)
{
    // A null object passes through both casts as null, so callers may hand in nullptr and get
    // nullptr back. The page itself is tried first, and only then the bar of a button.
    if (const auto* pPage = dynamic_cast<const CExtPmRibbonPageQuery*>(pObject))
        return pPage;
    const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pObject);
    return pButton != nullptr ? dynamic_cast<const CExtPmRibbonPageQuery*>(pButton->PmGetBar())
                              : nullptr;
}

// A group caption on one line: line breaks and tabs become blanks, no two blanks in a row,
// none at either end.
CString FlatCaption(CString sText)
{
    // Each character is replaced on its own, so a "\r\n" pair first becomes two blanks; the loop
    // below merges them.
    sText.Replace("\r", " ");
    sText.Replace("\n", " ");
    sText.Replace("\t", " ");
    // One Replace pass does not look again at what it has just written: four blanks become two,
    // and a second pass makes them one. Each pass shortens the text, so the loop ends.
    while (sText.Find("  ") >= 0)
        sText.Replace("  ", " ");
    sText.Trim();
    return sText;
}

// The cast also succeeds for classes derived from the R1 class, so they share its layout answers
// and painting.
bool IsR1(CExtPaintManagerOffice2007_Impl* pPM)
{
    return dynamic_cast<CExtPaintManagerOffice2007_R1*>(pPM) != nullptr;
}

} // namespace

// ---- small answers -------------------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::GetRibbonPageAltHeight(CObject* pRibbonPage, LPARAM lParam)
{
    // In high contrast the look steps aside and the Office 2003 base answers. The overrides that
    // measure and those that paint make the same test, so that sizes and drawing switch together;
    // a new override needs it too.
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetRibbonPageAltHeight(pRibbonPage, lParam);
    // The size goes out as stored, with no DPI scaling at this point.
    return m_arrRibbonSizes[2];
}

int CExtPaintManagerOffice2007_Impl::GetRibbonGroupTextGap(LPARAM lParam1, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetRibbonGroupTextGap(lParam1, lParam2);
    return 0;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonButtonTextLines(LPARAM lParam1, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetRibbonButtonTextLines(lParam1, lParam2);
    return IsR1(this) ? 0 : 1;
}

// Bit 0 of the skin's caption flags: the group captions sit at the top (R1).
bool CExtPaintManagerOffice2007_Impl::IsRibbonThemed(LPARAM lParam1, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::IsRibbonThemed(lParam1, lParam2);
    // BlendRibbonGroupBody and PaintRibbonGroup both ask this to decide which end of the skin
    // holds the caption strip. They must agree, or the text would land away from its strip.
    return (m_nRibbonFlags & 0x01) != 0;
}

void CExtPaintManagerOffice2007_Impl::GetRibbonGroupSpacing(RECT& rcSpacing, LPARAM lParam1,
                                                            LPARAM lParam2)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::GetRibbonGroupSpacing(rcSpacing, lParam1, lParam2);
        return;
    }
    rcSpacing = m_rcRibbonMargins;
}

void CExtPaintManagerOffice2007_Impl::GetRibbonNodeLayout(RECT& rcCodes, CObject* pNode,
                                                          LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::GetRibbonNodeLayout(rcCodes, pNode, lParam);
        return;
    }
    rcCodes = IsR1(this) ? RECT{ 1, 1, 1, 1 } : RECT{ -1, 0, -1, -2 };
}

// The row of the quick access bar below the ribbon: 26 pixels under Luna Blue and the skins
// made from it, 24 under Obsidian, Silver and theirs (scaled); the base's elsewhere.
int CExtPaintManagerOffice2007_Impl::GetRibbonTextGap(LPARAM lParam1, LPARAM lParam2)
{
    // The casts match derived skins too. High contrast and every other skin, R1 included, fall
    // through to the base's answer at the end.
    if (!IsHighContrastMode()) {
        if (dynamic_cast<CExtPaintManagerOffice2007_R2_LunaBlue*>(this) != nullptr)
            return ScaleForDpi(26, 1);
        if (dynamic_cast<CExtPaintManagerOffice2007_R2_Obsidian*>(this) != nullptr
            || dynamic_cast<CExtPaintManagerOffice2007_R2_Silver*>(this) != nullptr)
            return ScaleForDpi(24, 1);
    }
    return CExtPaintManagerOffice2003::GetRibbonTextGap(lParam1, lParam2);
}

int CExtPaintManagerOffice2007_Impl::GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetRibbonPageMetric(pRibbonPage, lParam);
    return IsR1(this) ? 0 : -1;
}

// ---- slot 226: the expanded page ---------------------------------------------------------

// Three lines of the ribbon font over 54 pixels (60 above 120 DPI), scaled; a popup page that
// does not keep its group captions loses the caption line where the look's pages are not flat.
int CExtPaintManagerOffice2007_Impl::GetRibbonGroupCaptionHeight(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetRibbonGroupCaptionHeight(pHelperSrc, lParam);
    // With a font height of 15 and a scaled addition of 54 the page is 3 * 15 + 54 = 99 pixels
    // high. The larger addition starts above 120 DPI, so 120 itself still takes 54.
    int nHeight = 3 * RibbonFontHeight()
                + ScaleForDpi(g_PaintManagerHolder.m_nDpiY > 120 ? 60 : 54, 1);
    const CExtPmRibbonPageQuery* pPage = PageOf(pHelperSrc);
    // The mask wants bit 0 set and bit 1 clear: states 0x01 and 0x05 pass, 0x03 does not. Without
    // a page the full height stands. PaintRibbonGroup leaves out the caption strip by a matching
    // rule, asking IsRibbonPageFlat as well, so a change to one side needs the other changed too.
    if (pPage != nullptr && (pPage->PmGetRibbonPageState() & 0x03) == 0x01
        && !IsRibbonPageFlat(pHelperSrc, lParam))
        nHeight -= GetRibbonTextLineHeight(nullptr, lParam);
    return nHeight;
}

// ---- slot 225: the bar's bottom lines ----------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonBackground(dc, pWnd, lParam);
        return;
    }
    // COLORREF(-1) marks a colour the skin does not set. Without the first colour the method ends
    // here, so the second line is not drawn on its own.
    if (m_arrRibbonLineColors[0] == COLORREF(-1) || pWnd == nullptr
        || pWnd->GetSafeHwnd() == nullptr)
        return;
    RECT rc = { 0, 0, 0, 0 };
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    // Right and bottom edges are exclusive, so in a client area 100 pixels high this line covers
    // row 99. The second line is the same rectangle moved up by one, row 98.
    RECT rcLine = { rc.left, rc.bottom - 1, rc.right, rc.bottom };
    if (IsVisibleArea(dc, rcLine))
        FillRectColor(dc, rcLine, m_arrRibbonLineColors[0]);
    if (m_arrRibbonLineColors[1] == COLORREF(-1))
        return;
    ::OffsetRect(&rcLine, 0, -1);
    if (IsVisibleArea(dc, rcLine))
        FillRectColor(dc, rcLine, m_arrRibbonLineColors[1]);
}

// ---- group bodies ----------------------------------------------------------------------------

RECT CExtPaintManagerOffice2007_Impl::BlendRibbonGroupBody(CDC& dc, CExtBitmap& bmp,
                                                           const RECT& rc, int nCaption)
{
    // The returned rectangle tells the caller where the caption goes. Without a skin or an area it
    // has no height and sits at the top edge.
    RECT rcCaption = { rc.left, rc.top, rc.right, rc.top };
    if (bmp.IsEmpty() || IsEmptyArea(rc))
        return rcCaption;
    const SIZE size = bmp.GetSize();
    // The strip is measured in the skin's own pixels, while nCaption is in target pixels, so the
    // strip is stretched to fit. A skin 90 high with a strip of 17, captions at the bottom, gives
    // source rows 0 to 73 and 73 to 90; in a group 100 high with nCaption 20 they fill 0 to 80 and
    // 80 to 100. The minimum keeps the source inside the bitmap.
    const int nSkinCaption = std::min<int>(m_arrRibbonSizes[3], size.cy);
    const bool bTop = IsRibbonThemed();
    RECT rcSrcCaption, rcSrcBody, rcBody;
    if (bTop) {
        rcSrcCaption = { 0, 0, size.cx, nSkinCaption };
        rcSrcBody = { 0, nSkinCaption, size.cx, size.cy };
        // A group lower than its caption becomes all caption: the clamp stops at rc.bottom, the
        // body is left without height, and the visibility test below skips it. The branch for
        // bottom captions clamps against rc.top in the same way.
        rcCaption = { rc.left, rc.top, rc.right, std::min<int>(rc.top + nCaption, rc.bottom) };
        rcBody = { rc.left, rcCaption.bottom, rc.right, rc.bottom };
    } else {
        rcSrcCaption = { 0, size.cy - nSkinCaption, size.cx, size.cy };
        rcSrcBody = { 0, 0, size.cx, size.cy - nSkinCaption };
        rcCaption = { rc.left, std::max<int>(rc.bottom - nCaption, rc.top), rc.right, rc.bottom };
        rcBody = { rc.left, rc.top, rc.right, rcCaption.top };
    }
    HDC hDC = dc.GetSafeHdc();
    // Body and caption are blended separately, so that stretching a tall body does not stretch the
    // caption strip with it. Each has its own clip test, and the caption rectangle is returned
    // even if neither was drawn.
    if (IsVisibleArea(dc, rcBody))
        bmp.AlphaBlendSkinned(hDC, rcBody, rcSrcBody, m_rcRibbonGroupMargins,
                              CExtBitmap::__EDM_STRETCH, true, false);
    if (IsVisibleArea(dc, rcCaption))
        bmp.AlphaBlendSkinned(hDC, rcCaption, rcSrcCaption, m_rcRibbonGroupMargins,
                              CExtBitmap::__EDM_STRETCH, true, false);
    return rcCaption;
}

// ---- slot 239: a group ------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonGroup(CDC& dc, CObject* pGroup,
                                                       CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonGroup(dc, pGroup, pHelperSrc, lParam);
        return;
    }
    // A group inside another button is drawn by nothing here.
    const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pGroup);
    if (pButton != nullptr && pButton->PmGetParentButton() != nullptr)
        return;
    RECT rc = { 0, 0, 0, 0 };
    const auto* pState = dynamic_cast<const CExtPmButtonQuery*>(pGroup);
    // The button query's rectangle is preferred and the plain rectangle query is the fallback. An
    // object that offers neither keeps the zero rectangle and ends at the visibility test.
    if (pState != nullptr)
        rc = pState->PmGetRect();
    else if (const auto* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pGroup))
        rc = pRect->PmGetButtonRect();
    if (!IsVisibleArea(dc, rc))
        return;
    auto* pFacts = dynamic_cast<CExtPmRibbonGroupQuery*>(pGroup);
    // An object without the button query counts as enabled, but neither hovered nor pressed.
    const bool bEnabled = pState == nullptr || pState->PmIsEnabled();
    const bool bHover = pState != nullptr && pState->PmIsHover();
    const bool bPressed = pState != nullptr && pState->PmIsPressed();
    // Either source is enough: the bar names this button as the one it tracks, or the group
    // reports its menu open.
    bool bTracked = pButton != nullptr && pButton->PmIsBarMenuTrackingButton();
    if (const auto* pMenu = dynamic_cast<const CExtPmRibbonMenuStateQuery*>(pGroup))
        bTracked = bTracked || pMenu->PmIsMenuOpen();
    HDC hDC = dc.GetSafeHdc();
    HFONT hFont = GetRibbonGroupTextFont(pGroup, lParam);
    // The stock font is the last resort, so that the text below does not depend on whatever font
    // the device context happened to hold.
    if (hFont == nullptr)
        hFont = m_arrTextFonts[1] != nullptr ? m_arrTextFonts[1]
                                             : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // From here on the device context is changed, and mode, colour and font are put back at the
    // end of the method. An early return added in between would have to restore them as well.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::GetTextColor(hDC);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);

    // For a collapsed group the open menu wins over pressed, and pressed over hovered. Only
    // pressed and hovered ask for an enabled group, so a disabled one with its menu open still
    // gets state 3. Hover gives way while the bar tracks a menu.
    if (pFacts != nullptr && pFacts->PmIsGroupCollapsed()) {
        // One button over the group: the state's skin, the icon (in its frame) and the caption.
        const int nState = bTracked ? 3
                         : (bEnabled && bPressed) ? 2
                         : (bEnabled && bHover && !pFacts->PmIsBarTrackingMenu()) ? 1 : 0;
        // The order must follow nState: 0 plain, 1 hovered, 2 pressed, 3 tracked.
        // PaintRibbonDialogLauncher keeps the same order for its fallback, so the two arrays have
        // to change together.
        CExtBitmap* arrSkins[4] = { &m_bmpRibbonGroupButton, &m_bmpRibbonGroupFace,
                                    &m_bmpRibbonGroupHot, &m_bmpRibbonGroupFace2 };
        if (!arrSkins[nState]->IsEmpty())
            arrSkins[nState]->AlphaBlendSkinnedWhole(hDC, rc, m_rcRibbonGroupCollapsedMargins,
                                                     CExtBitmap::__EDM_STRETCH, true, true);
        CExtCmdIcon* pIcon = GetRibbonButtonIcon(pGroup, lParam);
        const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
        const SIZE sizeIcon = bIcon ? pIcon->GetSize() : SIZE{ 0, 0 };
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        // This start applies when there is no icon; both icon branches below replace it with a
        // position under what they drew.
        int nTextTop = rc.top + 16;
        if (!m_bmpRibbonCollapsedIconFrame.IsEmpty()) {
            const SIZE sizeFrame = m_bmpRibbonCollapsedIconFrame.GetSize();
            // The frame is centred across the group at its own size: a frame 36 wide in a group 60
            // wide starts 12 pixels in.
            const RECT rcFrame = { rc.left + (cx - sizeFrame.cx) / 2,
                                   rc.top + m_nRibbonCollapsedIconFrameTop,
                                   rc.left + (cx - sizeFrame.cx) / 2 + sizeFrame.cx,
                                   rc.top + m_nRibbonCollapsedIconFrameTop + sizeFrame.cy };
            m_bmpRibbonCollapsedIconFrame.AlphaBlendWhole(hDC, rcFrame);
            if (bIcon) {
                // The icon is centred in the frame less its lowest 8 pixels, so it sits above the
                // middle. In a frame 40 high, an icon of 16 starts at (32 - 16) / 2 = 8 and leaves
                // 16 pixels below it.
                const int nRoom = sizeFrame.cy - 8;
                const RECT rcIcon = { rcFrame.left + (sizeFrame.cx - sizeIcon.cx) / 2,
                                      rcFrame.top + (nRoom - sizeIcon.cy) / 2,
                                      rcFrame.left + (sizeFrame.cx - sizeIcon.cx) / 2 + sizeIcon.cx,
                                      rcFrame.top + (nRoom - sizeIcon.cy) / 2 + sizeIcon.cy };
                pIcon->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
                nTextTop = rcFrame.bottom + 2;
            }
        } else if (bIcon) {
            // Without a frame the icon is centred and then raised by 6 to leave room for the
            // caption. In a group 90 high, an icon of 32 starts at 29 - 6 = 23 and ends at 55, and
            // the text begins at 62.
            const RECT rcIcon = { rc.left + (cx - sizeIcon.cx) / 2,
                                  rc.top + (cy - sizeIcon.cy) / 2 - 6,
                                  rc.left + (cx - sizeIcon.cx) / 2 + sizeIcon.cx,
                                  rc.top + (cy - sizeIcon.cy) / 2 - 6 + sizeIcon.cy };
            pIcon->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
            nTextTop = rcIcon.bottom + 7;
        }
        // The two corrections are plain pixels and add up: R1 above 96 DPI ends up 5 pixels lower.
        if (IsR1(this))
            nTextTop -= 5;
        if (g_PaintManagerHolder.m_nDpiY > 96)
            nTextTop += 10;
        // The caption and its arrow stand as under a large button's icon (the arrow centred
        // below a one-line caption, after the last line of a longer one), whatever level the
        // group was laid out at before it collapsed: the text painter is not told the group.
        ::SetTextColor(hDC, m_arrRibbonTextColors[0]);
        // The caption goes in as the group gives it, not through FlatCaption, since a collapsed
        // caption may take more than one line. The branch condition has already made sure that
        // pFacts is not null.
        PaintRibbonButtonText(dc, pFacts->PmGetGroupText(),
                              RECT{ rc.left, nTextTop, rc.right, rc.bottom }, DT_CENTER, true,
                              nullptr, nullptr, lParam);
    } else {
        // Whether the caption shows: a group in a ribbon popup that hides captions asks the
        // look whether its pages keep them.
        const bool bShown = pFacts == nullptr || !pFacts->PmIsOnCaptionlessPopupPage()
                         || IsRibbonPageFlat(pGroup, lParam);
        const CString sCaption = bShown && pFacts != nullptr ? FlatCaption(pFacts->PmGetGroupText())
                                                             : CString();
        // A shown caption keeps its strip even when its text is empty, so such a group still lines
        // up with its neighbours. Only the text drawing depends on sCaption.
        const int nCaption = bShown ? GetRibbonTextLineHeight(pGroup, lParam) : 0;
        // Despite their names, both skins belong to the expanded group: the first is its hovered
        // body, the second its normal one.
        CExtBitmap& bmp = bEnabled && bHover ? static_cast<CExtBitmap&>(m_bmpRibbonGroupCollapsed)
                                             : static_cast<CExtBitmap&>(m_bmpRibbonGroupCaption);
        if (nCaption > 0) {
            RECT rcText = BlendRibbonGroupBody(dc, bmp, rc, nCaption);
            // The text keeps clear of the skin's side margins and of 2 pixels above and below. A
            // bottom caption from 80 to 100 becomes 82 to 98, then moves up a pixel to 81 to 97.
            rcText.left += m_rcRibbonGroupMargins.left;
            rcText.right -= m_rcRibbonGroupMargins.right;
            rcText.top += 2;
            rcText.bottom -= 2;
            if (!IsRibbonThemed())
                ::OffsetRect(&rcText, 0, -1);
            if (!sCaption.IsEmpty()) {
                // The shadow has to be drawn before the text, which would otherwise be covered by
                // it. COLORREF(-1) means the skin has none.
                if (m_clrRibbonGroupCaptionShadow != COLORREF(-1)) {
                    RECT rcShadow = rcText;
                    ::OffsetRect(&rcShadow, m_sizeRibbonGroupCaptionShadowOffset.cx,
                                 m_sizeRibbonGroupCaptionShadowOffset.cy);
                    ::SetTextColor(hDC, m_clrRibbonGroupCaptionShadow);
                    ::DrawTextA(hDC, sCaption, sCaption.GetLength(), &rcShadow,
                                m_nRibbonGroupCaptionFormat);
                }
                RECT rcArea = { 0, 0, 0, 0 };
                // The area the group reports can only narrow the text sideways; its top and bottom
                // are ignored. Text from 4 to 96 with an area from 0 to 80 is drawn from 4 to 80.
                if (pFacts != nullptr && pFacts->PmGetGroupCaptionArea(rcArea)
                    && !IsEmptyArea(rcArea)) {
                    rcText.left = std::max(rcText.left, rcArea.left);
                    rcText.right = std::min(rcText.right, rcArea.right);
                }
                ::SetTextColor(hDC, m_arrRibbonTextColors[3]);
                ::DrawTextA(hDC, sCaption, sCaption.GetLength(), &rcText,
                            m_nRibbonGroupCaptionFormat);
            }
        } else if (!bmp.IsEmpty()) {
            // This branch runs when the caption takes no height. If the caption is merely zero
            // pixels high, the whole skin fills the whole group; if it is hidden, the step below
            // cuts the strip away.
            const SIZE size = bmp.GetSize();
            RECT rcSrc = { 0, 0, size.cx, size.cy };
            RECT rcDst = rc;
            // The strip is cut from the source so that no empty caption band shows: a skin 90 high
            // with a strip of 17 leaves rows 17 to 90 for top captions, or 0 to 73 for bottom
            // ones. The target shrinks by 2 pixels on each side.
            if (!bShown) {
                const int nSkinCaption = std::min<int>(m_arrRibbonSizes[3], size.cy);
                if (IsRibbonThemed())
                    rcSrc.top += nSkinCaption;
                else
                    rcSrc.bottom -= nSkinCaption;
                ::InflateRect(&rcDst, -2, -2);
            }
            // A group at most 4 pixels wide or high has no area left after the shrinking, and this
            // test then skips it.
            if (IsVisibleArea(dc, rcDst))
                bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, m_rcRibbonGroupMargins,
                                      CExtBitmap::__EDM_STRETCH, true, false);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

// ---- slot 242: the page panel -------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonGroupBackground(CDC& dc, const RECT& rc,
                                                                 CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonGroupBackground(dc, rc, pGroup, lParam);
        return;
    }
    if (m_bmpRibbonGroup.IsEmpty() || !IsVisibleArea(dc, rc))
        return;
    RECT rcPanel = rc;
    // The panel's bottom edge meets the groups one pixel lower in fonts other than Segoe UI.
    const auto* pPage = dynamic_cast<const CExtPmRibbonPagePaintQuery*>(pGroup);
    const CString sFace = pPage != nullptr ? pPage->PmGetPageFontFace() : CString();
    // The name is compared without regard to case. An object that is no page gives no font name
    // and therefore gets the extra pixel too.
    if (m_rcRibbonButtonMargins.bottom > 1 && sFace.CompareNoCase("Segoe UI") != 0)
        rcPanel.bottom += 1;
    m_bmpRibbonGroup.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rcPanel, m_rcRibbonButtonMargins,
                                            CExtBitmap::__EDM_STRETCH, true, false);
    // R1 closes the row of groups with an empty group body up to the panel's right end.
    if (!IsR1(this))
        return;
    // The caption height is the one PaintRibbonGroup uses for a shown caption, so the closing
    // body's strip continues those of the groups beside it.
    const int nCaption = GetRibbonTextLineHeight(pGroup, lParam);
    if (nCaption <= 0)
        return;
    // The body starts at the last button's right edge, or at the panel's left edge if there is no
    // such button. With a panel from 0 to 800 and a last button ending at 650, it fills 650 to
    // 800; a button that reaches 800 leaves nothing to draw.
    int nLeft = rcPanel.left;
    int nRight = 0;
    if (pPage != nullptr && pPage->PmGetLastButtonRight(nRight))
        nLeft = std::max(nLeft, nRight);
    const RECT rcRest = { nLeft, rcPanel.top, rcPanel.right, rcPanel.bottom };
    // The returned caption rectangle is dropped, because this body carries no text.
    if (IsVisibleArea(dc, rcRest))
        BlendRibbonGroupBody(dc, m_bmpRibbonGroupCaption, rcRest, nCaption);
}

// ---- slot 243: separators ------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonSeparator(CDC& dc, const RECT& rc,
                                                           bool bHorizontal, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonSeparator(dc, rc, bHorizontal, lParam);
        return;
    }
    // Nothing to separate in a rectangle without width or height (two groups that touch).
    if (IsEmptyArea(rc))
        return;
    // The shape decides: a rectangle wider than high gets the lying skin.
    const bool bLying = rc.right - rc.left > rc.bottom - rc.top;
    // A square rectangle takes the standing skin, since lying means strictly wider than high.
    // bHorizontal matters only to the base class in high contrast.
    CExtBitmap& bmp = bLying ? static_cast<CExtBitmap&>(m_bmpRibbonSeparatorH)
                             : static_cast<CExtBitmap&>(m_bmpRibbonSeparatorV);
    if (bmp.IsEmpty())
        return;
    const SIZE size = bmp.GetSize();
    // The skin keeps its own thickness, centred across the rectangle, and stretches only along it:
    // a standing skin 2 wide in a rectangle 10 wide covers 4 to 6. In a rectangle 2 wide, a skin
    // of 4 covers -1 to 3 and so sticks out on both sides.
    RECT rcDst = rc;
    if (bLying) {
        rcDst.top = rc.top + (rc.bottom - rc.top - size.cy) / 2;
        rcDst.bottom = rcDst.top + size.cy;
    } else {
        rcDst.left = rc.left + (rc.right - rc.left - size.cx) / 2;
        rcDst.right = rcDst.left + size.cx;
    }
    // The clip test uses the fitted rectangle, which can be narrower or wider than the one passed
    // in.
    if (!IsVisibleArea(dc, rcDst))
        return;
    // The stretch modes are indexed by shape: 0 for the lying skin, 1 for the standing one.
    bmp.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rcDst,
                               bLying ? m_rcRibbonSeparatorHMargins : m_rcRibbonSeparatorVMargins,
                               m_arrRibbonSeparatorModes[bLying ? 0 : 1], true, true);
}

// ---- slot 240: the dialog launcher ----------------------------------------------------------

// The collapsed group's skin of the launcher's state (3 its popup is tracked, 2 pressed, 1
// hovered while its bar tracks nothing, else 0), then the small icon of its command node,
// filled from the large one at the small size when it has none, centred.
void CExtPaintManagerOffice2007_Impl::PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton,
                                                                LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonDialogLauncher(dc, pLauncherButton, lParam);
        return;
    }
    const auto* pButton = dynamic_cast<const CExtPmButtonQuery*>(pLauncherButton);
    // Unlike a group, the launcher has no second source for its rectangle, so an object without
    // the button query is not drawn.
    if (pButton == nullptr)
        return;
    const RECT rc = pButton->PmGetRect();
    if (!IsVisibleArea(dc, rc))
        return;
    const auto* pBarButton = dynamic_cast<const CExtPmBarButtonQuery*>(pLauncherButton);
    bool bTracked = pBarButton != nullptr && pBarButton->PmIsBarMenuTrackingButton();
    if (const auto* pMenu = dynamic_cast<const CExtPmRibbonMenuStateQuery*>(pLauncherButton))
        bTracked = bTracked || pMenu->PmIsMenuOpen();
    const auto* pGroupFacts = dynamic_cast<const CExtPmRibbonGroupQuery*>(pLauncherButton);
    // A launcher that does not answer the group query is treated as if its bar tracked nothing, so
    // it can still show its hover state.
    const bool bBarTracking = pGroupFacts != nullptr && pGroupFacts->PmIsBarTrackingMenu();
    const bool bEnabled = pButton->PmIsEnabled();
    const int nState = bTracked ? 3
                     : (bEnabled && pButton->PmIsPressed()) ? 2
                     : (bEnabled && pButton->PmIsHover() && !bBarTracking) ? 1 : 0;
    CExtBitmap* arrCollapsed[4] = { &m_bmpRibbonGroupButton, &m_bmpRibbonGroupFace,
                                    &m_bmpRibbonGroupHot, &m_bmpRibbonGroupFace2 };
    // The choice is made for each state on its own: a skin that brings only a hovered launcher
    // bitmap uses it for state 1 and takes the collapsed group's skins for the rest. If the chosen
    // one is empty as well, the icon is left out too.
    CExtBitmap& bmp = !m_arrBmpRibbonLauncher[nState].IsEmpty() ? m_arrBmpRibbonLauncher[nState]
                                                                : *arrCollapsed[nState];
    if (bmp.IsEmpty())
        return;
    HDC hDC = dc.GetSafeHdc();
    bmp.AlphaBlendSkinnedWhole(hDC, rc, RECT{ 3, 3, 3, 3 }, CExtBitmap::__EDM_STRETCH, true, true);
    auto* pNode = dynamic_cast<CExtPmRibbonIconNodeQuery*>(pLauncherButton);
    if (pNode == nullptr)
        return;
    CExtCmdIcon* pSmall = pNode->PmGetSmallIcon();
    CExtCmdIcon* pLarge = pNode->PmGetLargeIcon();
    // The copy is written into the icon the node handed out, so painting can change the node's
    // icon, and a later paint that finds it filled does not scale again. The test below catches a
    // copy that left it empty.
    if (pSmall != nullptr && pSmall->IsEmpty() && pLarge != nullptr && !pLarge->IsEmpty()) {
        SIZE size = { 0, 0 };
        GetRibbonIconSize(size, pLauncherButton, 0, lParam);
        pSmall->AssignScaledCopy(*pLarge, size);
    }
    if (pSmall == nullptr || pSmall->IsEmpty())
        return;
    // The icon's actual size is used for centring, whether it came with the node or was just
    // scaled. One larger than the button hangs over evenly on both sides.
    const SIZE size = pSmall->GetSize();
    const RECT rcIcon = { rc.left + (rc.right - rc.left - size.cx) / 2,
                          rc.top + (rc.bottom - rc.top - size.cy) / 2,
                          rc.left + (rc.right - rc.left - size.cx) / 2 + size.cx,
                          rc.top + (rc.bottom - rc.top - size.cy) / 2 + size.cy };
    pSmall->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
}

// ---- the quick access row ------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop,
                                                                 int nRight, int nBottom,
                                                                 CObject* pRibbonPage,
                                                                 LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonQuickAccessBand(dc, nLeft, nTop, nRight, nBottom,
                                                               pRibbonPage, lParam);
        return;
    }
    const RECT rc = { nLeft, nTop, nRight, nBottom };
    // Without a skin the row is left as it is; there is no plain fill in its place.
    if (m_bmpRibbonTabPage.IsEmpty() || !IsVisibleArea(dc, rc))
        return;
    m_bmpRibbonTabPage.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc, m_rcRibbonTabPageMargins,
                                              CExtBitmap::__EDM_STRETCH, true, true);
}

// ---- the first release's collapsed-group icon ----------------------------------------------

CExtCmdIcon* CExtPaintManagerOffice2007_R1::GetRibbonButtonIcon(CObject* pNode, LPARAM lParam)
{
    CExtCmdIcon* pIcon = CExtPaintManagerOffice2007_Impl::GetRibbonButtonIcon(pNode, lParam);
    // High contrast and missing or empty icons go back unchanged, so callers still have to test
    // for both, as PaintRibbonGroup does.
    if (IsHighContrastMode() || pIcon == nullptr || pIcon->IsEmpty())
        return pIcon;
    const SIZE size = pIcon->GetSize();
    // An icon already at 32 by 32 is used directly, which spares the copy; any other size, such as
    // 16 by 16, is scaled to it.
    if (size.cx == 32 && size.cy == 32)
        return pIcon;
    // If the copy fails, the icon at its own size is returned, and callers centre by the size they
    // are given.
    if (!m_iconRibbonCollapsed.AssignScaledCopy(*pIcon, SIZE{ 32, 32 }))
        return pIcon;
    // The scaled icon lives in one member that the next call overwrites, whichever node it is for.
    // Callers must paint it before asking for another: two pointers kept side by side would both
    // show the later icon.
    return &m_iconRibbonCollapsed;
}
