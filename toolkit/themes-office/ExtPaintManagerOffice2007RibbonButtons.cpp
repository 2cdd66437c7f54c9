// The Office 2007 look's ribbon buttons: their kinds (tool-group items, small and large
// buttons), the state codes of their two parts and the rows those codes pick in each part's
// skin, the pieces blended for them, their icon, text and drop-down arrow; the measure of a
// ribbon button at a layout level; and the ribbon text with the skin's arrow glyph.
#include "ExtPaintManagerOffice.h"
#include "ExtOfficeRibbonObjects.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintRibbonBarQuery.h>
#include <ExtPaintRibbonButton.h>
#include <ExtPaintRibbonPaintQuery.h>
#include <ExtPaintRibbonSettings.h>
#include <ExtPaintShared.h>
#include <ExtCmdIcon.h>

#include <algorithm>

namespace {

using office_ribbon::ButtonQueryOf;
using office_ribbon::ParentButtonOf;

bool RbIsToolGroup(const CObject* pObject)
{
    return ExtIsKindOfClassName(pObject, "CExtRibbonButtonToolGroup");
}

bool IsEmptyRect(const RECT& rc)
{
    // An inverted rectangle counts as empty too, which lets callers pass the result of a
    // subtraction without checking it first.
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// RectVisible tests against the clipping region, so pieces wholly outside the area being repainted
// are skipped before any blending.
bool IsVisibleRect(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    return hDC != nullptr && !IsEmptyRect(rc) && ::RectVisible(hDC, &rc);
}

// The text of a small button on one line: line breaks and tabs become blanks, no two blanks
// in a row, none at either end.
CString FlatText(CString sText)
{
    sText.Replace("\r", " ");
    sText.Replace("\n", " ");
    sText.Replace("\t", " ");
    // One pass halves a run of blanks instead of removing it: four become two, then one. A line
    // break written as "\r\n" has become two blanks by now and is reduced the same way.
    while (sText.Find("  ") >= 0)
        sText.Replace("  ", " ");
    sText.Trim();
    return sText;
}

// The button's popup is the one a menu bar tracks now.
bool IsTrackedButton(const CObject* pButton)
{
    // A "no" from the first interface is not final; the menu state interface is still asked.
    if (const CExtPmBarButtonQuery* pQuery = ButtonQueryOf(pButton))
        if (pQuery->PmIsBarMenuTrackingButton())
            return true;
    const auto* pState = dynamic_cast<const CExtPmRibbonMenuStateQuery*>(pButton);
    return pState != nullptr && pState->PmIsMenuOpen();
}

// Whether the button has a drop-down part: its command node has child nodes (asked of the
// bars' reader), else what the record says.
bool HasDropDownPart(CObject* pButton, const PAINTPUSHBUTTONDATA& data)
{
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    // For a button the reader knows, its answer stands even when it is false and the record says
    // otherwise.
    if (pReader != nullptr && pButton != nullptr && pReader->IsButton(pButton))
        return pReader->HasDropDownMenu(pButton);
    return data.HasDropDown();
}

// The font the button's bar gives its buttons, else the record's, else the ribbon font.
HFONT ButtonFontOf(CObject* pButton, const PAINTPUSHBUTTONDATA& data, HFONT hRibbonFont)
{
    // The handle is borrowed from whichever source supplies it, so the caller must not delete it.
    // The stock font at the end means there is still a font to ask for when the other sources have
    // none.
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    if (pReader != nullptr && pButton != nullptr && pReader->IsButton(pButton))
        if (HFONT hFont = pReader->GetFont(pButton))
            return hFont;
    if (data.m_hFont != nullptr)
        return data.m_hFont;
    if (hRibbonFont != nullptr)
        return hRibbonFont;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// DT_CALCRECT measures without drawing. Without DT_SINGLELINE the text breaks at its own line
// breaks, so the width is that of the widest line and the height covers all lines. Empty text or a
// missing device context gives 0 by 0.
SIZE TextExtentIn(CDC& dc, HFONT hFont, const CString& sText, bool bSingleLine)
{
    SIZE size = { 0, 0 };
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || sText.IsEmpty())
        return size;
    // The device context belongs to the caller, so its font is put back after measuring.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rc = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc,
                DT_CALCRECT | (bSingleLine ? UINT(DT_SINGLELINE) : 0u));
    ::SelectObject(hDC, hOld);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

} // namespace

// ---- kinds, codes and opacity ------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::RibbonButtonKind(CObject* pButton)
{
    // The kind chooses the skin, the layout and the state codes in PaintRibbonButton. It depends
    // on the class, the parent and the layout kind, not on the mouse state.
    const CExtPmBarButtonQuery* pQuery = ButtonQueryOf(pButton);
    CObject* pParent = ParentButtonOf(pButton);
    if (ExtIsKindOfClassName(pButton, "CExtRibbonButton")) {
        if (pParent != nullptr) {
            if (RbIsToolGroup(pParent))
                return __RBK_TOOL_ITEM;
            // Layout kind 2 gives a large button just here, for a CExtRibbonButton whose parent is
            // not a tool group. Other layout kinds, or a button without the query interface, give
            // a small one.
            return pQuery != nullptr && pQuery->PmGetRibbonLayoutKind() == 2 ? __RBK_LARGE
                                                                             : __RBK_SMALL;
        }
        // A ribbon button without a parent is drawn like a lone tool-group item, unless it is a
        // collection button.
        return pQuery != nullptr && pQuery->PmIsRibbonCollectionButton() ? __RBK_SMALL
                                                                         : __RBK_TOOL_ITEM;
    }
    // Buttons of other classes cannot be large, whatever their layout kind says.
    return RbIsToolGroup(pParent) ? __RBK_TOOL_ITEM : __RBK_SMALL;
}

// Codes are not bitmap rows: PaintRibbonButton looks them up in m_arrRibbonStateTables, with a
// separate table for each part. Without a split both parts get the same code. Large buttons and
// the others number their states differently, so a code has meaning only together with bLarge.
void CExtPaintManagerOffice2007_Impl::RibbonButtonStateCodes(const PAINTPUSHBUTTONDATA& data,
                                                            bool bLarge, bool bTracked,
                                                            int& nMain, int& nDrop)
{
    const bool bSplit = data.IsSplitDropDown();
    const bool bDropPressed = data.IsDropDownPressed();
    const bool bDropHover = data.IsDropDownHover();
    const bool bPressed = data.IsPushed();
    const bool bHover = data.IsHover();
    const bool bChecked = data.IsThirdState();
    auto set = [&](int a, int b) { nMain = a; nDrop = b; };
    if (bLarge) {
        // Tracking is tested before the enabled flag, so a button whose menu is open keeps the
        // tracked look even when disabled. Pressed then beats hover, and hover beats checked.
        if (bTracked) set(7, 7);
        else if (!data.IsEnabled()) set(0, 0);
        else if (bPressed && bSplit) bDropPressed ? set(2, 3) : set(3, 2);
        else if (bPressed) set(3, 3);
        else if (bHover && bSplit) bDropHover ? set(2, 1) : set(1, 2);
        else if (bHover) set(1, 1);
        else if (bChecked) set(6, 6);
        else set(0, 0);
        return;
    }
    // Here code 4 marks the part not in use, and also both parts of a tracked button. A checked
    // button away from the mouse shares the pressed codes; once hovered it takes the hover codes.
    // For example, a split button hovered over its drop-down gets 4 and 1.
    if (bTracked) set(4, 4);
    else if (!data.IsEnabled()) set(0, 0);
    else if (bPressed || (bChecked && !bHover)) {
        if (!bSplit) set(2, 2);
        else bDropPressed ? set(4, 2) : set(2, 4);
    } else if (bHover) {
        if (!bSplit) set(1, 1);
        else bDropHover ? set(4, 1) : set(1, 4);
    } else {
        set(0, 0);
    }
}

BYTE CExtPaintManagerOffice2007_Impl::RibbonButtonOpacity(const PAINTPUSHBUTTONDATA& data)
{
    // Only an enabled, checked button that is neither hovered nor pressed is faded, to 96 of 255
    // or about 38 percent. The value goes to the background pieces, not to the icon or text.
    const bool bFaded = data.IsEnabled() && data.IsThirdState() && !data.IsPushed()
                     && !data.IsHover() && !data.IsDropDownPressed();
    return bFaded ? BYTE(96) : BYTE(255);
}

// Obsidian (and the skins made from it) and the family's one dark set: Office 2010 Black,
// the Zidi-ZAZ Shinny Black and Bright Blue, Studio Dark 2015 and Photoshop.
bool CExtPaintManagerOffice2007_Impl::IsRibbonDarkLook()
{
    // The cast also accepts classes derived from the Obsidian one. The 2010 family needs the
    // second test because there the theme kind, not the class, tells the dark set.
    if (dynamic_cast<CExtPaintManagerOffice2007_R2_Obsidian*>(this) != nullptr)
        return true;
    if (auto* pFamily = dynamic_cast<CExtPaintManagerOffice2010_Impl*>(this))
        return CExtPaintManagerOffice2010_Impl::IsDarkSetKind(pFamily->GetThemeKind());
    return false;
}

int CExtPaintManagerOffice2007_Impl::RibbonFontHeight()
{
    return MeasureFontHeight(m_arrTextFonts[0], 17);
}

bool CExtPaintManagerOffice2007_Impl::BlendRibbonRow(CDC& dc, CExtBitmap& bmp, const RECT& rc,
                                                     int nRow, int nCellHeight,
                                                     const RECT& rcMargins, BYTE nAlpha,
                                                     bool bHalftone)
{
    // Row -1 is how the caller says a state has no piece, so nothing is drawn and the result is
    // false.
    if (bmp.IsEmpty() || nRow < 0 || nCellHeight <= 0 || !IsVisibleRect(dc, rc))
        return false;
    const SIZE size = bmp.GetSize();
    // The skin is a column of equal cells. Row 2 with cell height 22 takes the source from 44 to
    // 66, and a bitmap less than 66 high is refused below instead of being read past its end.
    const RECT rcSrc = { 0, nRow * nCellHeight, size.cx, (nRow + 1) * nCellHeight };
    if (rcSrc.bottom > size.cy)
        return false;
    return bmp.AlphaBlendSkinned(dc.GetSafeHdc(), rc, rcSrc, rcMargins, CExtBitmap::__EDM_STRETCH,
                                 true, bHalftone, nAlpha);
}

// ---- slot 246: one ribbon button ---------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // Work goes from layout to background, then icon, then text, each drawn over the one before.
    // The icon rectangle has to be settled first because the split between the halves of a large
    // button is derived from it.
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2003::PaintRibbonButton(dc, data);
        return;
    }
    const RECT rcButton = data.m_rcClient;
    if (!IsVisibleRect(dc, rcButton))
        return;
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = data.m_pHelperSrc;
    const CExtPmBarButtonQuery* pQuery = ButtonQueryOf(pSrc);
    const int nKind = RibbonButtonKind(pSrc);
    const int nLevel = pQuery != nullptr ? pQuery->PmGetRibbonLayoutKind() : 1;
    // This serves the room left beside a textless icon. The arrow itself goes by the record's
    // HasDropDown.
    const bool bDropPart = HasDropDownPart(pSrc, data);
    const bool bSplit = data.IsSplitDropDown();
    // MeasureRibbonButton adds the same setting to the width, so the part cut off here has room
    // reserved for it.
    const int cxDrop = ExtRibbonCustomSettings().GetDropDownButtonWidth(this, pSrc, data.m_lParam);

    // Icon and text rectangles.
    SIZE sizeIcon = { 0, 0 };
    GetRibbonIconSize(sizeIcon, pSrc, nLevel, data.m_lParam);
    const int nGap = GetRibbonButtonGap(pSrc, nLevel, data.m_lParam);
    const RECT rcMargins = ExtScaledRibbonInnerMargins(*this, pSrc);
    const RECT rcContent = { rcButton.left + rcMargins.left, rcButton.top + rcMargins.top,
                             rcButton.right - rcMargins.right, rcButton.bottom - rcMargins.bottom };
    // A large button keeps its line breaks. The flattened text is used for the emptiness test in
    // each case, so text made of blanks and breaks alone counts as none.
    const CString sText = nKind == __RBK_LARGE ? CString(data.m_sText) : FlatText(data.m_sText);
    const bool bHasText = !FlatText(data.m_sText).IsEmpty();
    CExtCmdIcon* pIcon = data.m_pIcon != nullptr && !data.m_pIcon->IsEmpty() ? data.m_pIcon
                                                                              : nullptr;
    RECT rcText = rcContent;
    RECT rcIcon = { 0, 0, 0, 0 };
    // The icon is centred across the button, 4 below the top margin, with the text starting under
    // it after the gap. With neither text nor a drop-down it is centred in the full button height
    // instead.
    if (nKind == __RBK_LARGE) {
        rcIcon.left = rcContent.left + (rcContent.right - rcContent.left - sizeIcon.cx) / 2;
        rcIcon.top = rcContent.top + 4;
        if (!bHasText && !data.HasDropDown())
            rcIcon.top = rcButton.top + (rcButton.bottom - rcButton.top - sizeIcon.cy) / 2;
        rcText.top = rcIcon.top + sizeIcon.cy + nGap;
    } else if (bHasText) {
        rcIcon.left = rcContent.left;
        rcIcon.top = rcContent.top + (rcContent.bottom - rcContent.top - sizeIcon.cy) / 2;
        rcText.left = rcIcon.left + sizeIcon.cx + nGap;
    } else {
        // Without text the icon is centred in what the drop-down part leaves, plus one. For a
        // button from 0 to 40 with a drop-down of 13 and an icon 16 wide, the room ends at 27 and
        // the icon starts at 5 + 1 = 6.
        RECT rcRoom = rcButton;
        if (bDropPart && !ExtIsKindOfClassName(pSrc, "CExtRibbonButtonGroup"))
            rcRoom.right -= cxDrop;
        rcIcon.left = rcRoom.left + (rcRoom.right - rcRoom.left - sizeIcon.cx) / 2 + 1;
        rcIcon.top = rcRoom.top + (rcRoom.bottom - rcRoom.top - sizeIcon.cy) / 2;
    }
    rcIcon.right = rcIcon.left + sizeIcon.cx;
    rcIcon.bottom = rcIcon.top + sizeIcon.cy;
    if (pIcon != nullptr) {
        const SIZE sizeReal = pIcon->GetSize();
        // An icon of another size is drawn at its own size, centred on the place reserved for the
        // nominal one. A 16 wide icon in a 32 wide place moves right by 8; a larger icon gives a
        // negative shift and sticks out evenly. The text position was fixed earlier and does not
        // move.
        if (sizeReal.cx > 0 && sizeReal.cy > 0
            && (sizeReal.cx != sizeIcon.cx || sizeReal.cy != sizeIcon.cy)) {
            rcIcon.left += (sizeIcon.cx - sizeReal.cx) / 2;
            rcIcon.top += (sizeIcon.cy - sizeReal.cy) / 2;
            rcIcon.right = rcIcon.left + sizeReal.cx;
            rcIcon.bottom = rcIcon.top + sizeReal.cy;
        }
    }

    // Background pieces.
    int nMain = 0, nDrop = 0;
    RibbonButtonStateCodes(data, nKind == __RBK_LARGE, IsTrackedButton(pSrc), nMain, nDrop);
    const BYTE nAlpha = RibbonButtonOpacity(data);
    auto row = [this](int nTable, int nCode) {
        // A code outside 0 to 7 becomes row -1, which BlendRibbonRow refuses, so the state tables
        // are not read beyond their eight columns.
        return nCode >= 0 && nCode < 8 ? m_arrRibbonStateTables[nTable][nCode] : -1;
    };
    RECT rcDrop = { rcButton.right - cxDrop, rcButton.top, rcButton.right, rcButton.bottom };
    RECT rcMain = rcButton;
    // An unsplit button keeps one background across its full width; rcDrop then just places the
    // arrow.
    if (bSplit)
        rcMain.right = rcDrop.left;
    if (nKind == __RBK_TOOL_ITEM) {
        // The place in the tool group selects one of four bitmaps. It is clamped to 0 to 3 because
        // it is used as an array index, and a source that cannot tell its place is treated as
        // standing alone.
        int nPlace = CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_ALONE;
        if (const auto* pPlace = dynamic_cast<const CExtPmRibbonToolGroupPlaceQuery*>(pSrc))
            nPlace = std::clamp(int(pPlace->PmGetToolGroupPlace()), 0, 3);
        CExtBitmap& bmp = m_arrBmpRibbonButtons[nPlace];
        const RECT& rcSkinMargins = m_arrRibbonButtonMargins[0];
        BlendRibbonRow(dc, bmp, rcMain, row(__RRT_TOOL_MAIN, nMain), 22, rcSkinMargins, nAlpha);
        if (bSplit)
            BlendRibbonRow(dc, bmp, rcDrop, row(__RRT_TOOL_DROP, nDrop), 22, rcSkinMargins, nAlpha);
        // The separator between the two parts of a split item in use.
        if (bSplit && data.IsEnabled() && (data.IsPushed() || data.IsThirdState() || data.IsHover())) {
            // Pressed (hovered or not), or checked while the mouse is elsewhere, as for the
            // state codes.
            const bool bPressedLook = data.IsPushed() || (data.IsThirdState() && !data.IsHover());
            CExtBitmap& bmpSep = bPressedLook ? m_bmpRibbonSplitSeparator2 : m_bmpRibbonSplitSeparator;
            if (!bmpSep.IsEmpty()) {
                // The separator lies over the right edge of the main part, at its own bitmap
                // width. The top and bottom 3 rows are skin margins, and the piece between them is
                // stretched to the button height.
                const RECT rcSep = { rcDrop.left - bmpSep.GetSize().cx, rcButton.top, rcDrop.left,
                                     rcButton.bottom };
                if (IsVisibleRect(dc, rcSep))
                    bmpSep.AlphaBlendSkinnedWhole(hDC, rcSep, RECT{ 0, 3, 0, 3 },
                                                  CExtBitmap::__EDM_STRETCH, true, true, nAlpha);
            }
        }
        // The gap to the next tool group of the same row, where the look separates them.
        if (IsRibbonToolGroupGapSeparated()) {
            // Both interfaces are asked of the parent group, not of the button: one gives the
            // rectangle of the next sibling, the other that of the group itself.
            const auto* pGroupPlace =
                dynamic_cast<const CExtPmRibbonButtonPlaceQuery*>(ParentButtonOf(pSrc));
            const auto* pGroupRect =
                dynamic_cast<const CExtPmBarButtonRectQuery*>(ParentButtonOf(pSrc));
            RECT rcNext = { 0, 0, 0, 0 };
            if (pGroupPlace != nullptr && pGroupRect != nullptr
                && pGroupPlace->PmGetNextSiblingRect(rcNext)) {
                const RECT rcGroup = pGroupRect->PmGetButtonRect();
                // Equal top and bottom mean that the next group stands in the same row. A group
                // wrapped to another row differs there and gets no separator. The strip runs from
                // the right edge of this group to the left edge of the next.
                if (rcNext.top == rcGroup.top && rcNext.bottom == rcGroup.bottom)
                    PaintRibbonSeparator(dc, RECT{ rcGroup.right, rcGroup.top, rcNext.left,
                                                   rcGroup.bottom },
                                         false, data.m_lParam);
            }
        }
        // The skin's arrow glyph in the drop-down part.
        if (data.HasDropDown() && !m_bmpTextFieldDropArrow.IsEmpty()) {
            // The arrow is centred by its own size: 5 wide in a part of 13 starts 4 from the left.
            // The last two members of rcArrow stay 0 and are not used.
            const SIZE sizeArrow = m_bmpTextFieldDropArrow.GetSize();
            const RECT rcArrow = { rcDrop.left + (cxDrop - sizeArrow.cx) / 2,
                                   rcDrop.top + (rcDrop.bottom - rcDrop.top - sizeArrow.cy) / 2,
                                   0, 0 };
            m_bmpTextFieldDropArrow.AlphaBlendWhole(
                hDC, RECT{ rcArrow.left, rcArrow.top, rcArrow.left + sizeArrow.cx,
                           rcArrow.top + sizeArrow.cy });
        }
    } else if (nKind == __RBK_SMALL) {
        const RECT& rcSkinMargins = m_arrRibbonButtonMargins[1];
        // A split button has a bitmap for each part, while an unsplit one uses a single bitmap
        // with the table of the main part. Its drop-down code can be ignored because both codes
        // are equal then.
        if (bSplit) {
            BlendRibbonRow(dc, m_bmpRibbonSplitLeft, rcMain, row(__RRT_SMALL_MAIN, nMain), 22,
                           rcSkinMargins, nAlpha);
            BlendRibbonRow(dc, m_bmpRibbonSplitRight, rcDrop, row(__RRT_SMALL_DROP, nDrop), 22,
                           rcSkinMargins, nAlpha);
        } else {
            BlendRibbonRow(dc, m_bmpRibbonSplitSmall, rcButton, row(__RRT_SMALL_MAIN, nMain), 22,
                           rcSkinMargins, nAlpha);
        }
    } else {
        // The upper half covers the icon and the gap, the lower half the rest. The limit keeps the
        // split inside the button; when it takes effect the lower half is empty and is skipped by
        // BlendRibbonRow.
        const int nSplitY = std::min<int>(rcIcon.top + sizeIcon.cy + nGap, rcButton.bottom);
        const RECT rcUpper = { rcButton.left, rcButton.top, rcButton.right, nSplitY };
        const RECT rcLower = { rcButton.left, nSplitY, rcButton.right, rcButton.bottom };
        // Both halves are drawn even without a split, with equal codes looked up in separate
        // tables. The cell heights come from the skin here instead of the 22 used for the other
        // kinds.
        BlendRibbonRow(dc, m_bmpRibbonLargeUpper, rcUpper, row(__RRT_LARGE_UPPER, nMain),
                       m_arrRibbonButtonHeights[0], m_arrRibbonButtonMargins[2], nAlpha);
        BlendRibbonRow(dc, m_bmpRibbonLargeLower, rcLower, row(__RRT_LARGE_LOWER, nDrop),
                       m_arrRibbonButtonHeights[1], m_arrRibbonButtonMargins[3], nAlpha);
    }

    // The icon in its state.
    if (pIcon != nullptr && ::RectVisible(hDC, &rcIcon)) {
        // Disabled comes first, then pressed, then hover. Being checked has no icon state of its
        // own and shows in the background alone.
        const int nState = !data.IsEnabled() ? CExtCmdIcon::__PAINT_DISABLED
                         : data.IsPushed()   ? CExtCmdIcon::__PAINT_PRESSED
                         : data.IsHover()    ? CExtCmdIcon::__PAINT_HOVER
                                             : CExtCmdIcon::__PAINT_NORMAL;
        pIcon->PaintToRect(this, hDC, rcIcon, nState);
    }

    // Text and arrow (a tool-group item has drawn its arrow already).
    const bool bArrow = data.HasDropDown() && nKind != __RBK_TOOL_ITEM;
    // The return comes before the device context is changed, so there is nothing to restore.
    if (!bHasText && !bArrow)
        return;
    COLORREF clrText = data.IsEnabled() ? m_arrRibbonTextColors[1] : m_arrRibbonTextColors[2];
    // In a dark look the buttons at the right take the caption text colours while idle. Hovered or
    // pressed, they go back to the ribbon text colours chosen above.
    if (IsRibbonDarkLook() && !data.IsPushed() && !data.IsHover()) {
        const auto* pPlace = dynamic_cast<const CExtPmRibbonButtonPlaceQuery*>(pSrc);
        if (pPlace != nullptr && pPlace->PmIsInRightButtons())
            clrText = data.IsEnabled() ? m_clrCaptionTextActive : m_clrCaptionTextInactive;
    }
    // Large buttons go without DT_SINGLELINE so that their text can take several lines. DT_VCENTER
    // works only together with DT_SINGLELINE, so the two are set as a pair for the other kinds.
    // Small buttons that are not a CExtRibbonButton stay left aligned.
    UINT nFormat = DT_CENTER;
    if (nKind != __RBK_LARGE) {
        nFormat = DT_SINGLELINE | DT_VCENTER;
        if (ExtIsKindOfClassName(pSrc, "CExtRibbonButton") || nKind == __RBK_TOOL_ITEM)
            nFormat |= DT_CENTER;
    }
    // Mode, colour and font are saved and put back in reverse order because the device context is
    // the caller's.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ButtonFontOf(pSrc, data, m_arrTextFonts[0]));
    // The null arrow lets PaintRibbonButtonText supply the skin's glyph. The text rectangle
    // already begins after the icon.
    PaintRibbonButtonText(dc, sText, rcText, nFormat, bArrow, nullptr, pSrc, data.m_lParam);
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

// ---- slot 238: the text with the skin's arrow glyph -------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonButtonText(CDC& dc, LPCTSTR strText,
                                                            const RECT& rc, UINT nDtFlags,
                                                            bool bDropDown, CExtBitmap* pArrow,
                                                            CObject* pHelperSrc, LPARAM lParam)
{
    // A usable arrow from the caller wins; the skin's glyph replaces a null or empty one. In high
    // contrast, or when the skin has no glyph, the argument goes to the base as it came.
    if (!IsHighContrastMode() && bDropDown && (pArrow == nullptr || pArrow->IsEmpty())
        && !m_bmpTextFieldDropArrow.IsEmpty())
        pArrow = &m_bmpTextFieldDropArrow;
    CExtPaintManagerOffice2003::PaintRibbonButtonText(dc, strText, rc, nDtFlags, bDropDown, pArrow,
                                                      pHelperSrc, lParam);
}

// ---- slot 234: the size of a ribbon button ------------------------------------------------

void CExtPaintManagerOffice2007_Impl::MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel,
                                                          CObject* pButton, LPARAM lParam)
{
    // The R1 skins keep the 2003 measure although they are painted by this class. The cast matches
    // classes derived from R1 as well.
    if (IsHighContrastMode() || dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr) {
        CExtPaintManagerOffice2003::MeasureRibbonButton(size, dc, nLevel, pButton, lParam);
        return;
    }
    // The size is cleared first, so a null button, one the reader does not know or one without a
    // command node measures 0 by 0.
    size.cx = size.cy = 0;
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    if (pButton == nullptr || pReader == nullptr || !pReader->IsButton(pButton))
        return;
    // Separators are handled before the command node test, so one without a node still gets its
    // size.
    if (pReader->IsSeparator(pButton)) {
        ExtRibbonCustomSettings().GetCustomSize(size);
        return;
    }
    if (!pReader->HasCmdNode(pButton))
        return;
    // A negative level means the button's own layout kind; 0 and above measures the button as it
    // would be at that level.
    const int nKind = nLevel >= 0 ? nLevel : pReader->GetLayoutKind(pButton);
    const bool bLarge = nKind == 2;
    const bool bInToolGroup = RbIsToolGroup(ParentButtonOf(pButton));

    CExtCmdIcon* pIcon = pReader->GetIcon(pButton);
    SIZE sizeIcon = { 0, 0 };
    GetRibbonIconSize(sizeIcon, pButton, nKind, lParam);
    // A large button keeps its icon room even without an icon, while the others give it up. An
    // icon that exists but is empty keeps the room too, though it adds no gap below.
    if (!bLarge && pIcon == nullptr)
        sizeIcon = SIZE{ 0, 0 };
    const bool bIconShown = pIcon != nullptr && !pIcon->IsEmpty();

    // Level 0 shows a button with an icon as its icon alone.
    SIZE sizeText = { 0, 0 };
    if (!(nKind == 0 && bIconShown)) {
        HFONT hFont = pReader->GetFont(pButton);
        // This is the font order of ButtonFontOf without the record, as there is none while
        // measuring.
        if (hFont == nullptr)
            hFont = m_arrTextFonts[0];
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        const CString sText = bLarge ? pReader->GetText(pButton) : FlatText(pReader->GetText(pButton));
        sizeText = TextExtentIn(dc, hFont, sText, !bLarge);
        // The extra 4 is added to real text alone, so a width above 0 can serve as the test for
        // having text.
        if (sizeText.cx > 0)
            sizeText.cx += 4;
    }
    const bool bHasText = sizeText.cx > 0;

    const bool bDropDown = pReader->HasDropDownMenu(pButton);
    SIZE sizeArrow = { 0, 0 };
    // The device context travels as a CDC pointer inside the LPARAM and is valid for this call
    // only. Without a drop-down menu the arrow stays 0 by 0.
    if (bDropDown)
        GetRibbonButtonMargins(sizeArrow, reinterpret_cast<LPARAM>(&dc), nKind);
    const int nGap = GetRibbonButtonGap(pButton, nKind, lParam);
    const RECT rcMargins = ExtScaledRibbonInnerMargins(*this, pButton);
    const int nTextHeight = RibbonFontHeight();

    if (bLarge) {
        // The arrow stands beside the text, so the taller of the two counts. With icon 32, text
        // 26, arrow 5, gap 2 and margins of 3 and 3, the sum is 28 + 32 + 6 = 66. The minimum with
        // a text height of 17, taking the scaled 40 as 40, is 40 + 34 = 74, and that wins.
        const int cyBelow = bHasText ? std::max<int>(sizeArrow.cy, sizeText.cy) + nGap : 0;
        size.cy = std::max<int>(cyBelow + sizeIcon.cy + rcMargins.top + rcMargins.bottom,
                                ScaleForDpi(40, 1) + 2 * nTextHeight);
        size.cx = std::max<int>(std::max<int>(sizeIcon.cx, sizeText.cx + sizeArrow.cx)
                                    + rcMargins.left + rcMargins.right,
                                ScaleForDpi(42, 0));
        return;
    }
    int cx = sizeIcon.cx;
    // With an icon of 16, text of 40, arrow of 5 and gap of 2, the width is 16 + 40 + 5 + 2 + 4 =
    // 67 before margins. Without text a fixed allowance may take the place of those terms, 8 in a
    // tool group or 7 for a drop-down that is not a CExtRibbonButton.
    if (bHasText)
        cx += sizeText.cx + sizeArrow.cx + (bIconShown ? nGap : 0) + 4;
    else if (bInToolGroup)
        cx += 8;
    else if (bDropDown && !ExtIsKindOfClassName(pButton, "CExtRibbonButton"))
        cx += 7;
    cx += rcMargins.left + rcMargins.right;
    // The drop-down part is added on top of the arrow width counted above. A CExtRibbonButtonGroup
    // gets it only inside a tool group.
    if (bDropDown && (bInToolGroup || !ExtIsKindOfClassName(pButton, "CExtRibbonButtonGroup")))
        cx += ExtRibbonCustomSettings().GetDropDownButtonWidth(this, pButton, lParam);
    // The arrow height matters just beside text, in line with the width, which leaves the arrow
    // out when there is none.
    const int cy = std::max<int>(sizeIcon.cy, std::max<int>(sizeText.cy, bHasText ? sizeArrow.cy : 0))
                 + rcMargins.top + rcMargins.bottom;
    // The minimum follows the ribbon font: a text height of 17 gives 23 before scaling. At exactly
    // 96 DPI on both axes, from Vista on, it is also held to at least 22, the cell height by which
    // small and tool-group skins are cut.
    int cxMin = ScaleForDpi(nTextHeight + 6, 0), cyMin = ScaleForDpi(nTextHeight + 6, 1);
    if (g_PaintManagerHolder.IsWinVistaOrLater() && g_PaintManagerHolder.m_nDpiX == 96
        && g_PaintManagerHolder.m_nDpiY == 96) {
        cxMin = std::max(cxMin, 22);
        cyMin = std::max(cyMin, 22);
    }
    size.cx = std::max(cx, cxMin);
    size.cy = std::max(cy, cyMin);
}
