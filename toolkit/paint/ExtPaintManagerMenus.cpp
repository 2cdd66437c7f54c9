// Popup-menu items, borders, separators and the expand, scroll and tear-off buttons.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtCmdIcon.h"
#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtPaintMenuParts.h"

#include <algorithm>

namespace extmenu {

// Paints a popup menu in layers over one DC. A row is filled first, then come selection, texts and
// submenu arrow; the DC's font and colours are restored before the icon and in-place field
// painters take over. Texts are measured with the font selected in the DC, so selecting the font
// has to come before placing them. The flat look adds hooks for a row's own background and
// selection skin and falls back to plain fills where they decline. Expand and scroll buttons reuse
// these painters through made-up item or push button data. Borders that join an opener clip its
// rectangle out within a saved DC state.
void FillBrush(HDC hDC, const RECT& rc, HBRUSH hBrush, COLORREF clrFallback)
{
    if (hBrush != nullptr)
        ::FillRect(hDC, &rc, hBrush);
    else
        extpaint::FillSolid(hDC, rc, clrFallback);
}

// DT_CALCRECT draws nothing and writes the extent into rc. The result holds only for the font
// selected at the time, so measure and draw must not have a font change between them.
SIZE MeasureSingleLine(HDC hDC, LPCSTR strText, bool bRightToLeft)
{
    RECT rc = { 0, 0, 0, 0 };
    ExtRichDrawText(0, 0, hDC, strText, -1, &rc,
                    bRightToLeft ? (DT_CALCRECT | DT_SINGLELINE | DT_RIGHT | DT_RTLREADING)
                                 : (DT_CALCRECT | DT_SINGLELINE));
    SIZE size = { rc.right - rc.left, rc.bottom - rc.top };
    return size;
}

// One line of item text through the toolkit's text engine.
void DrawSingleLine(HDC hDC, LPCSTR strText, const RECT& rc, bool bRightToLeft)
{
    // The text calls take a writable rectangle, so they get a copy. DT_NOPREFIX is left out on
    // purpose of the mnemonics: an ampersand underlines the next character instead of being shown.
    RECT r = rc;
    const UINT nFlags = bRightToLeft ? (DT_SINGLELINE | DT_RIGHT | DT_RTLREADING) : DT_SINGLELINE;
    // The engine's extended entry may be unavailable; plain DrawTextA then draws with the same
    // flags.
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        pfnDrawText(0, 0, hDC, strText, -1, &r, nFlags, 0);
    else
        ::DrawTextA(hDC, strText, -1, &r, nFlags);
}

// The item text's rectangle in the text area: measured, centred vertically or, above a
// secondary text, at the top; right to left at the area's right end.
RECT PlaceItemText(HDC hDC, LPCSTR strText, const RECT& rcText, bool bRightToLeft,
                   bool bAboveSecondary)
{
    // Measures with the same reading direction that the drawing will use.
    return PlaceMeasuredItemText(MeasureSingleLine(hDC, strText, bRightToLeft), rcText,
                                 bRightToLeft, bAboveSecondary);
}

// In an area from 10 to 40, a 16 pixel high text lies at 17 to 33, or at 10 to 26 above a
// secondary text. Left to right only the height is fitted and the width stays that of the area;
// right to left the left edge moves to the measured width.
RECT PlaceMeasuredItemText(const SIZE& size, const RECT& rcText, bool bRightToLeft,
                           bool bAboveSecondary)
{
    RECT r = rcText;
    if (!bAboveSecondary)
        r.top = rcText.top + (rcText.bottom - rcText.top - size.cy) / 2;
    r.bottom = r.top + size.cy;
    if (bRightToLeft)
        r.left = r.right - size.cx;
    return r;
}

// The accelerator's rectangle: centred vertically in the area, 16 pixels away from its
// trailing end (its right end, right to left its left end).
RECT PlaceAccelerator(HDC hDC, LPCSTR strText, const RECT& rcArea, bool bRightToLeft)
{
    // Measured left to right in both cases, as the accelerator is also drawn that way. With the
    // area ending at 200 and a width of 30, it takes 154 to 184.
    const SIZE size = MeasureSingleLine(hDC, strText, false);
    RECT r;
    r.top = rcArea.top + (rcArea.bottom - rcArea.top - size.cy) / 2;
    r.bottom = r.top + size.cy;
    if (bRightToLeft) {
        r.left = rcArea.left + 16;
        r.right = r.left + size.cx;
    } else {
        r.right = rcArea.right - 16;
        r.left = r.right - size.cx;
    }
    return r;
}

// Moves the edge of rc on a gap side (1 bottom, 2 top, 3 left, 4 right) n pixels outwards.
void GrowOnSide(RECT& rc, int nSide, int n)
{
    // Only the named edge moves, so the rectangle grows instead of shifting; a side outside 1 to 4
    // changes nothing.
    switch (nSide) {
    case 1: rc.bottom += n; break;
    case 2: rc.top -= n; break;
    case 3: rc.left -= n; break;
    case 4: rc.right += n; break;
    default: break;
    }
}

// Null and empty strings count alike, so nothing is measured or drawn for either.
bool HasText(LPCSTR strText)
{
    return strText != nullptr && *strText != '\0';
}

// The last look is a request rather than a promise: when DrawState fails, the line is embossed
// instead.
enum e_menu_text_look { __MTL_PLAIN, __MTL_EMBOSSED, __MTL_DISABLED_EFFECT };

// A line of item text in one of its looks: plain in the DC's text colour; embossed (a
// light copy one pixel down and right in colour 20, then colour 1020 in place); or with
// the theme's disabled-text effect flags handed to the text output (DrawState flags).
void DrawMenuTextLine(CExtPaintManager& pm, HDC hDC, LPCSTR strText, const RECT& rc,
                      bool bRightToLeft, e_menu_text_look eLook, CObject* pHelperSrc,
                      LPARAM lParam)
{
    if (eLook == __MTL_DISABLED_EFFECT) {
        const UINT nFlags = DST_TEXT | static_cast<UINT>(pm.m_nDisabledTextEffects);
        // Success ends here. On failure nothing more is tried with DrawState, and the code below
        // draws the line embossed.
        if (::DrawStateA(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(strText), 0, rc.left,
                         rc.top, rc.right - rc.left, rc.bottom - rc.top, nFlags))
            return;
        eLook = __MTL_EMBOSSED;
    }
    if (eLook == __MTL_EMBOSSED) {
        // The first SetTextColor returns the caller's colour, and that is what goes back at the
        // end. The light copy must come first, because the dark text has to cover it where the two
        // overlap.
        const COLORREF clrOld = ::SetTextColor(hDC, pm.LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam));
        RECT rShadow = rc;
        ::OffsetRect(&rShadow, 1, 1);
        DrawSingleLine(hDC, strText, rShadow, bRightToLeft);
        ::SetTextColor(hDC, pm.LookupColor(CExtPaintManager::CLR_MENUTEXT_DISABLED, pHelperSrc, lParam));
        DrawSingleLine(hDC, strText, rc, bRightToLeft);
        ::SetTextColor(hDC, clrOld);
        return;
    }
    DrawSingleLine(hDC, strText, rc, bRightToLeft);
}

// An icon object without a picture counts as none, so the gutter stays free for other marks.
bool HasIcon(const CExtCmdIcon* pIcon)
{
    return pIcon != nullptr && !pIcon->IsEmpty();
}

// The submenu arrow's square area at the trailing end of the item deflated by 3.
RECT MenuArrowArea(const RECT& rcItem, bool bRightToLeft)
{
    // An item of { 0, 0, 200, 22 } gives { 181, 3, 197, 19 }. Only the width is fixed at 16; the
    // height follows the item.
    RECT rc = rcItem;
    ::InflateRect(&rc, -3, -3);
    if (bRightToLeft)
        rc.right = rc.left + 16;
    else
        rc.left = rc.right - 16;
    return rc;
}

// The "Marlett" arrow of a submenu in the DC's text colour, its leading edge 2 pixels in.
void PaintArrowCharacter(HDC hDC, const RECT& rcArrow, bool bRightToLeft, HFONT hGlyphFont)
{
    // Works on a copy, as the caller still needs the full arrow area for the separator or refill.
    RECT rc = rcArrow;
    if (bRightToLeft)
        rc.right -= 2;
    else
        rc.left += 2;
    HGDIOBJ hOld = hGlyphFont != nullptr ? ::SelectObject(hDC, hGlyphFont) : nullptr;
    ::DrawTextA(hDC, bRightToLeft ? "3" : "4", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
}

// The line between the command part and the arrow part of an unselected split item.
void PaintSplitSeparator(CExtPaintManager& pm, CDC& dc, const RECT& rcArrow, const RECT& rcText,
                         bool bRightToLeft, CObject* pHelperSrc, LPARAM lParam)
{
    // The separator is two pixels wide and straddles the edge of the arrow area: with the edge at
    // 181 it takes 180 to 182. Its height is that of the text area, so it stays short of the
    // item's edges.
    const int x = bRightToLeft ? rcArrow.right : rcArrow.left;
    RECT rcSep = { x - 1, rcText.top, x + 1, rcText.bottom };
    pm.PaintSeparator(dc, rcSep, true, true, pHelperSrc, lParam);
}

void DrawInPlaceText(HDC hDC, const PAINTMENUITEMDATA& data, const RECT& rcField, COLORREF clr,
                     HFONT hFont, bool bRightToLeft)
{
    if (data.m_strInPlaceText.IsEmpty())
        return;
    // The text sits 5 pixels in from the left and 2 from the other edges, in both reading
    // directions.
    RECT rcText = rcField;
    rcText.left += 5;
    rcText.top += 2;
    rcText.right -= 2;
    rcText.bottom -= 2;
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    // DT_NOPREFIX shows an ampersand in the field's content as it is, unlike in the item text,
    // where it marks a mnemonic.
    ExtRichDrawText(0, 0, hDC, data.m_strInPlaceText, -1, &rcText,
                    bRightToLeft ? (DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_RTLREADING)
                                 : (DT_SINGLELINE | DT_NOPREFIX));
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
}

// Turns the item's flag bits and the field's window rectangle into what both looks need. rcField
// is the window grown by 2 at the left and top and by the given amounts at the right and bottom;
// rcFill adds the drop-down button at the right. With a window from 100 to 160, a growth of 2 and
// a 12 pixel button, the field runs 98 to 162 and the fill 98 to 174.
InPlaceField::InPlaceField(CExtPaintManager& pm, const PAINTMENUITEMDATA& data, int nGrowRight,
                           int nGrowBottom)
{
    bDrop = (data.m_nFlags & 0x01) != 0;
    bSelected = (data.m_nFlags & 0x02) != 0;
    bEnabled = (data.m_nFlags & 0x20) != 0;
    bRightToLeft = CExtPaintManager::MenuIsRightToLeft(data.m_pHelperSrc);
    nButton = pm.GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
    rcField = data.m_rcInPlaceWnd;
    rcField.left -= 2;
    rcField.top -= 2;
    rcField.right += nGrowRight;
    rcField.bottom += nGrowBottom;
    rcFill = rcField;
    if (bDrop)
        rcFill.right += nButton;
}

// An enabled field leaves frame and button to the combo painter; a disabled one gets a plain frame
// and glyph 37. Either way rcField ends up one pixel smaller on each side, so it changes for
// whoever draws the text afterwards, while rcFill stays as it was.
void InPlaceField::PaintDropButton(CExtPaintManager& pm, CDC& dc, const PAINTMENUITEMDATA& data,
                                   COLORREF clrFrame, COLORREF clrArrow)
{
    if (bEnabled) {
        PAINTCOMBOFRAMEDATA combo(data.m_pHelperSrc, rcFill, bSelected,
                                  bSelected && (data.m_nFlags3 & 0x01) != 0, true);
        combo.m_lParam = data.m_lParam;
        pm.PaintComboFrame(dc, combo);
    } else {
        RECT r = rcFill;
        ::InflateRect(&r, -2, -2);
        extpaint::FrameSolid(dc.GetSafeHdc(), r, clrFrame);
        RECT rcButton = r;
        // The limit keeps the button within the frame when the field is narrower than the button.
        rcButton.left = std::max(r.left, r.right - nButton);
        const COLORREF colours[2] = { 0, clrArrow };
        pm.PaintGlyph(dc, rcButton, ExtGlyphTableEntry(37), colours);
    }
    ::InflateRect(&rcField, -1, -1);
}

} // namespace extmenu

using namespace extmenu;

// ---- items ---------------------------------------------------------------------------------

void CExtPaintManager::PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bRTL = MenuIsRightToLeft(pSrc);
    const MenuItemStates st(data);
    const RECT& rcItem = data.m_rcItem;
    const RECT& rcArea = data.m_rcItemWithGutter;
    // The brush is borrowed from the manager: it is used for filling and must not be deleted here.
    HBRUSH hHalftone = GetMixedBrush(0);
    const COLORREF clrFace = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);

    // The ground colour starts as the face and changes to the highlight only for a selected item.
    // The whole row, gutter included, gets the face first, so parts that no later step covers are
    // not left unpainted.
    COLORREF clrBack = clrFace;
    COLORREF clrText = LookupColor(st.bEnabled ? CLR_MENUTEXT_OUT : CLR_MENUTEXT_DISABLED, pSrc, lParam);
    extpaint::FillSolid(hDC, rcArea, clrFace);
    if (st.bSelected) {
        clrBack = LookupColor(COLOR_HIGHLIGHT, pSrc, lParam);
        clrText = LookupColor(CLR_MENUTEXT_IN, pSrc, lParam);
    }
    // A run of rarely used items reads as one sunken block. The top line is drawn only if the
    // previous item is not rare and the bottom line only if the next is not: of three in a row,
    // the first gets the top line, the last the bottom one and the middle neither.
    if (st.bRare) {
        FillBrush(hDC, rcArea, hHalftone, clrFace);
        if (!st.bRarePrev)
            extpaint::LineSolid(hDC, rcArea.left, rcArea.top, rcArea.right, rcArea.top,
                                LookupColor(COLOR_3DSHADOW, pSrc, lParam));
        if (!st.bRareNext)
            extpaint::LineSolid(hDC, rcArea.left, rcArea.bottom - 1, rcArea.right,
                                rcArea.bottom - 1, LookupColor(COLOR_3DHILIGHT, pSrc, lParam));
    }

    // Something in the gutter keeps the highlight out of it. For an item from 0 to 200 with a 20
    // pixel gutter, read left to right, the highlight starts at 21 with an icon and at 1 without.
    const bool bGutterReserved = HasIcon(data.m_pIcon) || st.bChecked || st.bRadio;
    const int nGutter = data.m_nGutterWidth;
    RECT rcHighlight = rcItem;
    if (bGutterReserved) {
        if (bRTL)
            rcHighlight.right -= nGutter;
        else
            rcHighlight.left += nGutter;
    }
    rcHighlight.left += 1;
    // An unselected rare item is skipped, as the plain fill would wipe out the mixed brush painted
    // above.
    if (st.bSelected || !st.bRare)
        extpaint::FillSolid(hDC, rcHighlight, clrBack);
    // The text leaves out the gutter whether or not anything is in it, so the texts of all rows
    // line up. With a 20 pixel gutter and an item at 0 they start at 27: 20, then 1, then 6 of
    // inset.
    RECT rcText = rcItem;
    if (bRTL)
        rcText.right -= nGutter;
    else
        rcText.left += nGutter;
    rcText.left += 1;

    ::InflateRect(&rcText, -3, -3);
    ::InflateRect(&rcText, -3, 0);
    const RECT rcTextArea = rcText;
    const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu);

    // Disabled texts are embossed right to left and left to the text engine's disabled
    // effect left to right.
    const e_menu_text_look eDisabledLook = bRTL ? __MTL_EMBOSSED : __MTL_DISABLED_EFFECT;
    const bool bHasSecondary = HasText(data.m_sSecondaryText);
    if (HasText(data.m_sText)) {
        const RECT r = PlaceItemText(hDC, data.m_sText, rcText, bRTL, bHasSecondary);
        // COLORREF(-1) stands for no forced colour. A forced colour also makes a disabled item's
        // text plain, since embossing would replace the colour with its own.
        const bool bCustom = data.m_clrForceText != COLORREF(-1);
        if (bCustom)
            ::SetTextColor(hDC, data.m_clrForceText);
        DrawMenuTextLine(*this, hDC, data.m_sText, r, bRTL,
                         (st.bEnabled || bCustom) ? __MTL_PLAIN : eDisabledLook, pSrc, lParam);
        if (bHasSecondary) {
            // The secondary text takes what is left below the measured main text, so it depends on
            // r. It uses the menu font even if the item has one of its own, and the item's font is
            // selected again before the accelerator is measured.
            RECT r2 = rcText;
            r2.top = r.bottom;
            HGDIOBJ hPrev = ::SelectObject(hDC, m_hFontMenu);
            if (!bRTL && !st.bEnabled)
                ::SetTextColor(hDC, LookupColor(COLOR_3DSHADOW, pSrc, lParam));
            DrawSingleLine(hDC, data.m_sSecondaryText, r2, bRTL);
            ::SelectObject(hDC, hPrev);
        }
        ::SetTextColor(hDC, clrText);
    }

    if (HasText(data.m_sAccelText)) {
        const RECT r = PlaceAccelerator(hDC, data.m_sAccelText, rcTextArea, bRTL);
        // Drawn left to right in both directions, because PlaceAccelerator has already moved it to
        // the proper end.
        DrawMenuTextLine(*this, hDC, data.m_sAccelText, r, false,
                         st.bEnabled ? __MTL_PLAIN : eDisabledLook, pSrc, lParam);
        ::SetTextColor(hDC, clrText);
    }

    if (st.bPopup) {
        const RECT rcArrow = MenuArrowArea(rcItem, bRTL);
        COLORREF clrArrow = LookupColor(st.bSelected ? CLR_MENUTEXT_IN : CLR_MENUTEXT_OUT, pSrc, lParam);
        if (st.bGlyphArrow) {
            // The glyph arrow replaces the character arrow altogether: no separator and no refill
            // goes with it.
            PaintGlyphEntry(dc, rcArrow, st.bSplit ? 70 : 71, clrArrow);
        } else {
            // A selected split item shows which half is active. With the arrow active the whole
            // row keeps the highlight and the arrow turns light; otherwise the arrow part goes
            // back to an unselected look.
            if (st.bSplit && st.bSelected) {
                if (st.bArrowActive) {
                    clrArrow = LookupColor(CLR_3DHILIGHT_OUT, pSrc, lParam);
                } else {
                    // Only the command part looks selected.
                    clrArrow = LookupColor(CLR_MENUTEXT_OUT, pSrc, lParam);
                    RECT rcRefill = rcItem;
                    if (bRTL)
                        rcRefill.right = rcArrow.right;
                    else
                        rcRefill.left = rcArrow.left;
                    // The refill has to match the row's own ground, so a rare item gets the mixed
                    // brush again; plain face would leave a patch in it.
                    if (st.bRare)
                        FillBrush(hDC, rcRefill, hHalftone, clrFace);
                    else
                        extpaint::FillSolid(hDC, rcRefill, clrFace);
                }
            } else if (st.bSplit) {
                PaintSplitSeparator(*this, dc, rcArrow, rcTextArea, bRTL, pSrc, lParam);
            }
            ::SetTextColor(hDC, clrArrow);
            PaintArrowCharacter(hDC, rcArrow, bRTL, m_hFontGlyphs);
        }
    }

    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    // Both painters begin with their own checks and colours and do not rely on the DC settings
    // used for the texts. They come last, since the highlight would otherwise cover them.
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
}

// Without a picture the box is 16 by 16. A picture less than 19 pixels wide and lower than it is
// wide gets a square box: 16 by 12 becomes 16 by 16, while 24 by 12 stays as it is.
SIZE CExtPaintManager::MenuItemIconBoxSize(const CExtCmdIcon* pIcon)
{
    SIZE size = { 16, 16 };
    if (HasIcon(pIcon)) {
        size = pIcon->GetSize();
        if (size.cx < 19 && size.cy < size.cx)
            size.cy = size.cx;
    }
    return size;
}

void CExtPaintManager::PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // The layout works out all rectangles and states once. The last argument shifts the box from
    // the centre; this look uses 0 and the flat one -1.
    const MenuIconLayout lay(data, MenuIsRightToLeft(pSrc), 0);
    const COLORREF clrMark = LookupColor(CLR_MENUTEXT_OUT, pSrc, lParam);
    const COLORREF clrFace = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    if (lay.bCheckBox) {
        FillBrush(hDC, lay.rcCheckBox, GetMixedBrush(0), clrFace);
        lay.DrawCheckBoxMark(hDC, clrMark);
        Frame3DIdx(dc, lay.rcCheckBox, CLR_3DSHADOW_OUT, CLR_3DHILIGHT_OUT, pSrc, lParam);
    }
    // Indeterminate is tested first, so it takes its own brush even if the item is also checked.
    if (lay.bIndeterminate)
        FillBrush(hDC, lay.rcMark, GetMixedBrush(9), clrFace);
    else if (lay.bChecked || lay.bRadio)
        FillBrush(hDC, lay.rcMark, GetMixedBrush(0), clrFace);
    // Without a picture, the command id may still have a glyph. PaintSysCommandGlyph draws nothing
    // for ids other than the system commands it knows, so ordinary commands pass through here
    // untouched.
    if (!lay.bIcon) {
        PaintSysCommandGlyph(dc, data.m_nCmdId, lay.rcBox, lay.bSelected, false, lay.bEnabled);
    } else {
        data.m_pIcon->PaintAt(this, hDC, lay.rcBox.left, lay.rcBox.top, -1, -1,
                              lay.bEnabled ? CExtCmdIcon::__PAINT_NORMAL
                                           : CExtCmdIcon::__PAINT_DISABLED);
        // A raised frame marks the selected picture, but only if it is not checked: a checked one
        // gets the sunken frame below, and both would use the same rectangle.
        if (lay.bSelected && lay.bEnabled && !lay.bChecked && !lay.bRadio)
            Frame3DIdx(dc, lay.rcMark, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pSrc, lParam);
    }
    if (lay.bMarked) {
        // With a picture the check mark would fall on top of it, so only the sunken frame shows
        // the state.
        if (!lay.bIcon)
            lay.DrawMark(hDC, clrMark);
        Frame3DIdx(dc, lay.rcMark, CLR_3DSHADOW_OUT, CLR_3DHILIGHT_OUT, pSrc, lParam);
    }
}

void CExtPaintManager::PaintMenuItemInPlaceWnd(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem) || ::IsRectEmpty(&data.m_rcInPlaceWnd))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // The growth of 2 and 3 pixels covers the border drawn here round the in-place window. The
    // constructor also reads the flags, so the shorthands below are copies, but rcField is a
    // reference and follows each later deflation.
    InPlaceField f(*this, data, 2, 3);
    const bool bRTL = f.bRightToLeft, bSelected = f.bSelected, bEnabled = f.bEnabled;
    RECT& rcField = f.rcField;
    // The ground goes down before the frames and covers the button area too, as rcFill includes
    // it.
    FillRectIdx(dc, f.rcFill, bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, lParam);
    if (f.bDrop) {
        f.PaintDropButton(*this, dc, data, LookupColor(COLOR_WINDOW, pSrc, lParam),
                          LookupColor(CLR_MENUTEXT_OUT, pSrc, lParam));
    } else if (bEnabled) {
        // Two nested one-pixel frames make the border. The inner one is sunken when selected and
        // face-coloured otherwise, so the field keeps its size when the selection moves.
        extpaint::FrameSolid(hDC, rcField, LookupColor(COLOR_3DFACE, pSrc, lParam));
        ::InflateRect(&rcField, -1, -1);
        if (bSelected)
            Frame3DIdx(dc, rcField, COLOR_3DSHADOW, COLOR_3DHILIGHT, pSrc, lParam);
        else
            extpaint::FrameSolid(hDC, rcField, LookupColor(COLOR_3DFACE, pSrc, lParam));
    } else {
        // The inset frame is drawn from a copy, so the text keeps the same field rectangle as
        // before.
        RECT r = rcField;
        ::InflateRect(&r, -2, -2);
        extpaint::FrameSolid(hDC, r, LookupColor(COLOR_WINDOW, pSrc, lParam));
    }
    DrawInPlaceText(hDC, data, rcField,
                    LookupColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW, pSrc, lParam),
                    data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu, bRTL);
}

// ---- separators ----------------------------------------------------------------------------

void CExtPaintManager::PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth,
                                          DWORD dwFlags, CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    const bool bRare = (dwFlags & 0x01) != 0;
    if (bRare)
        FillBrush(hDC, rc, GetMixedBrush(0), LookupColor(CLR_3DFACE_OUT, pHelperSrc, lParam));
    else
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    // The line is inset by half a small icon at each end, 8 pixels for a 16 pixel icon, and forms
    // a groove two pixels high. A separator from 10 to 16 gets it at 12 to 14.
    RECT r = rc;
    ::InflateRect(&r, -::GetSystemMetrics(SM_CXSMICON) / 2, 0);
    r.top = rc.top + (rc.bottom - rc.top) / 2 - 1;
    r.bottom = r.top + 2;
    // On the mixed ground of a rare separator the upper line takes the face colour instead of the
    // shadow.
    Frame3DIdx(dc, r, bRare ? CLR_3DFACE_OUT : CLR_3DSHADOW_OUT, CLR_3DHILIGHT_OUT, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintMenuGutter(CDC& dc, const RECT& rcGutter, bool bRarelyUsed,
                                         CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    // The six ids form two sets of three, the second for rarely used items. A gradient needs all
    // three ids of its set to be set and a screen with more than 8 bits per pixel; one negative id
    // is enough to get the flat fill below.
    const int* ids = m_arrMenuGutterIds + (bRarelyUsed ? 3 : 0);
    if (extpaint::ScreenBits() > 8 && ids[0] >= 0 && ids[1] >= 0 && ids[2] >= 0) {
        extpaint::FillTwoPartGradient(hDC, rcGutter, LookupColor(ids[0], pHelperSrc, lParam),
                                      LookupColor(ids[1], pHelperSrc, lParam),
                                      LookupColor(ids[2], pHelperSrc, lParam), false, 1, 2);
        return;
    }
    FillRectIdx(dc, rcGutter, bRarelyUsed ? 2006 : CLR_3DFACE_OUT, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth,
                                            DWORD dwFlags, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bRare = (dwFlags & 0x01) != 0, bNoBackground = (dwFlags & 0x02) != 0;
    const bool bRTL = MenuIsRightToLeft(pHelperSrc);
    RECT rcGutter, rcRest;
    // The gutter lies at the leading end, which is the right one in right-to-left menus;
    // everything after this works on the two parts.
    extpaint::SplitLeading(rc, nGutterWidth, bRTL, rcGutter, rcRest);
    if (!bNoBackground && nGutterWidth > 0)
        PaintMenuGutter(dc, rcGutter, bRare, pHelperSrc, lParam);
    FillRectIdx(dc, rcRest, 2001, pHelperSrc, lParam);
    // Has to follow the fill of the rest: a look may draw its decoration one pixel beyond the
    // gutter, and the fill would paint over it.
    if (!bNoBackground && nGutterWidth > 0)
        PaintMenuGutterDecoration(dc, rcGutter, pHelperSrc, lParam);
    // The one-pixel line starts 3 pixels after the gutter and runs to the trailing edge, so it
    // never crosses the gutter.
    RECT rcLine = rcRest;
    if (bRTL)
        rcLine.right -= 3;
    else
        rcLine.left += 3;
    rcLine.top = rc.top + (rc.bottom - rc.top) / 2 - 1;
    rcLine.bottom = rcLine.top + 1;
    FillRectIdx(dc, rcLine, 2002, pHelperSrc, lParam);
}

// ---- borders -------------------------------------------------------------------------------

void CExtPaintManager::PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                       LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // Four nested rings, each one pixel wide: two shaded frames outside and two in the face colour
    // inside. GetMenuBorderMetrics has to leave room for them, or they would run into the items.
    RECT r = rc;
    Frame3DIdx(dc, r, CLR_3DFACE_OUT, CLR_3DDKSHADOW_OUT, pHelperSrc, lParam);
    ::InflateRect(&r, -1, -1);
    Frame3DIdx(dc, r, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pHelperSrc, lParam);
    const COLORREF clrFace = LookupColor(CLR_3DFACE_OUT, pHelperSrc, lParam);
    for (int i = 0; i < 2; ++i) {
        ::InflateRect(&r, -1, -1);
        extpaint::FrameSolid(dc.GetSafeHdc(), r, clrFace);
    }
}

void CExtPaintManagerXP::PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                         LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // The single ring is why the flat joined borders grow by just one pixel.
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(2008, pHelperSrc, lParam));
}

void CExtPaintManager::PaintMenuBorderWithGap(CDC& dc, const RECT& rc, const RECT& rcOwner,
                                              int nSide, CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc) || nSide < 1 || nSide > 4)
        return;
    RECT rcB;
    GetMenuBorderMetrics(rcB, pHelperSrc, lParam);
    RECT rcMenu = rc, rcOwn = rcOwner;
    int nWidth = 0;
    // The menu grows by the border's width towards the opener and the opener's rectangle shrinks
    // by as much on the facing side. With side 1, a width of 4, a menu ending at 100 and an opener
    // starting there, the menu ends at 104 and the opener starts at 104, so those four pixels stay
    // open to the border.
    switch (nSide) {
    case 1: nWidth = rcB.bottom; rcMenu.bottom += nWidth; rcOwn.top += nWidth; break;
    case 2: nWidth = rcB.top; rcMenu.top -= nWidth; rcOwn.bottom -= nWidth; break;
    case 3: nWidth = rcB.left; rcMenu.left -= nWidth; rcOwn.right -= nWidth; break;
    case 4: nWidth = rcB.right; rcMenu.right += nWidth; rcOwn.left += nWidth; break;
    }
    FillRectIdx(dc, rcMenu, CLR_3DFACE_OUT, pHelperSrc, lParam);
    RECT rcFrame = rcMenu;
    // Grown once more by the border's width, so the side lines run on past the menu into the
    // joint.
    GrowOnSide(rcFrame, nSide, nWidth);
    // Saving and restoring the DC encloses the exclusion; otherwise later painting would stay shut
    // out of the opener's area.
    const int nSaved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, rcOwn.left, rcOwn.top, rcOwn.right, rcOwn.bottom);
    static const int s_colors[2][2] = { { CLR_3DFACE_OUT, CLR_3DSHADOW_OUT },
                                        { CLR_3DHILIGHT_OUT, CLR_3DDKSHADOW_OUT } };
    RECT r = rcFrame;
    // Two rings from the outside in. Each pass leaves out the line on the joined side, which is
    // what makes the gap, and then moves one pixel inwards.
    for (const auto& pair : s_colors) {
        const COLORREF tl = LookupColor(pair[0], pHelperSrc, lParam);
        const COLORREF br = LookupColor(pair[1], pHelperSrc, lParam);
        if (nSide != 2)
            extpaint::LineSolid(hDC, r.left, r.top, r.right, r.top, tl);
        if (nSide != 3)
            extpaint::LineSolid(hDC, r.left, r.top, r.left, r.bottom, tl);
        if (nSide != 4)
            extpaint::LineSolid(hDC, r.right - 1, r.top, r.right - 1, r.bottom, br);
        if (nSide != 1)
            extpaint::LineSolid(hDC, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
        ::InflateRect(&r, -1, -1);
    }
    ::RestoreDC(hDC, nSaved);
}

void CExtPaintManager::PaintMenuCombinedArea(CDC& dc, const RECT& rcOwner, const RECT& rcMenu,
                                             int nSide, CObject* pMenu, LPARAM lParam)
{
    if (nSide < 1 || nSide > 4 || ::IsRectEmpty(&rcOwner) || dc.GetSafeHdc() == nullptr)
        return;
    RECT rcB;
    GetMenuBorderMetrics(rcB, pMenu, lParam);
    // The opener's outline reaches over the menu's border on the joined side, so that the
    // border opens there and the two read as one shape.
    RECT rcFrame = rcOwner;
    // The border is drawn 64 pixels longer than the visible part, so its closing edge falls
    // outside the clip and only the two flanks and the near edge appear. With side 1, an opener
    // from 0 to 20, a menu at 20 and a border of 4, the frame ends at 24 and the border at 88.
    RECT rcBorder = rcOwner;
    const int nFar = 64;
    switch (nSide) {
    case 1:
        rcFrame.bottom = std::max(rcFrame.bottom, static_cast<LONG>(rcMenu.top + rcB.top));
        rcBorder.bottom = rcFrame.bottom + nFar;
        break;
    case 2:
        rcFrame.top = std::min(rcFrame.top, static_cast<LONG>(rcMenu.bottom - rcB.bottom));
        rcBorder.top = rcFrame.top - nFar;
        break;
    case 3:
        rcFrame.left = std::min(rcFrame.left, static_cast<LONG>(rcMenu.right - rcB.right));
        rcBorder.left = rcFrame.left - nFar;
        break;
    case 4:
        rcFrame.right = std::max(rcFrame.right, static_cast<LONG>(rcMenu.left + rcB.left));
        rcBorder.right = rcFrame.right + nFar;
        break;
    }
    HDC hDC = dc.GetSafeHdc();
    // The clip to rcFrame is what hides the surplus length of rcBorder, so it must be in place
    // before the border is painted.
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.bottom);
    // Created for this one fill and deleted right after it, unlike the mixed brushes, which stay
    // with the manager.
    HBRUSH hBrush = ::CreateSolidBrush(GetMenuFaceColor(pMenu, lParam));
    ::FillRect(hDC, &rcFrame, hBrush);
    ::DeleteObject(hBrush);
    PaintMenuBorder(dc, rcBorder, pMenu, lParam);
    ::RestoreDC(hDC, nSaved);
}

// ---- menu buttons --------------------------------------------------------------------------

void CExtPaintManager::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover,
                                             CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    RECT r = rc;
    ::InflateRect(&r, -1, 0);
    if (bPushed) {
        FillBrush(hDC, r, GetMixedBrush(0), LookupColor(CLR_3DFACE_OUT, pHelperSrc, lParam));
        Frame3DIdx(dc, r, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pHelperSrc, lParam);
    } else {
        // An item without texts, picture or gutter gives the button the same ground as a real row,
        // so the glyph seems to sit in the menu itself.
        PAINTMENUITEMDATA item(pHelperSrc, r, rc, 0, "", "", nullptr, false, false, false,
                               false, false, true, false, false, false, 0);
        item.m_lParam = lParam;
        PaintMenuItem(dc, item);
    }
    PaintGlyphEntry(dc, r, 68, LookupColor(CLR_MENUTEXT_OUT, pHelperSrc, lParam));
}

void CExtPaintManagerOffice2003::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed,
                                                       bool bHover, CObject* pHelperSrc,
                                                       LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    // The shaded ball needs more colours than such screens have, so the flat button stands in.
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8) {
        CExtPaintManagerXP::PaintMenuExpandButton(dc, rc, bPushed, bHover, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    PaintMenuExpandFace(dc, rc, bPushed, bHover, pHelperSrc, lParam);
    RECT rcBall = rc;
    // An odd width is cut by one pixel at the trailing end so that the 16 pixel ball can be
    // centred exactly: 101 becomes 100, which leaves 42 on each side.
    if ((rcBall.right - rcBall.left) % 2 != 0) {
        if (MenuIsRightToLeft(pHelperSrc))
            rcBall.left += 1;
        else
            rcBall.right -= 1;
    }
    const int x0 = rcBall.left + (rcBall.right - rcBall.left - 16) / 2;
    const int y0 = rcBall.top + (rcBall.bottom - rcBall.top - 16) / 2;
    const COLORREF c37 = LookupColor(3037, pHelperSrc, lParam);
    const COLORREF c38 = LookupColor(3038, pHelperSrc, lParam);
    // Blends one channel from colour 3038 towards 3037 as the weight grows. For 200 and 100 with a
    // weight of 90, the result is 200 - 100 * 90 / 255 = 165. The arithmetic is signed, so it also
    // works when the second colour is the brighter one.
    auto channel = [](int c38v, int c37v, int w) { return c38v - (c38v - c37v) * w / 255; };
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const int w = g_arrExpandBallMask[x * 16 + y];
            // A weight of 255 marks pixels outside the ball; the button's face stays visible
            // there.
            if (w == 255)
                continue;
            ::SetPixelV(hDC, x0 + x, y0 + y,
                        RGB(channel(GetRValue(c38), GetRValue(c37), w),
                            channel(GetGValue(c38), GetGValue(c37), w),
                            channel(GetBValue(c38), GetBValue(c37), w)));
        }
    }
    PaintGlyphEntry(dc, rc, 68, LookupColor(CLR_MENUTEXT_OUT, pHelperSrc, lParam));
}

void CExtPaintManager::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop,
                                             const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // Hovering already gives the pressed look here: both states go into the same flag.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, bTop ? "t" : "u", nullptr, true, true, false,
                               bHover || bPushed, false, true, true, false, false, false, false,
                               9, m_hFontGlyphs);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
}

void CExtPaintManager::PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed,
                                              CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // Leaves one pixel free at the left and at the bottom.
    RECT r = rc;
    r.left += 1;
    r.bottom -= 1;
    FillRectIdx(dc, r, COLOR_HIGHLIGHT, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover,
                                                bool bPushed, CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    const bool bHot = bHover || bPushed;
    RECT r = rc;
    r.bottom -= 1;
    FillRectIdx(dc, r, bHot ? CLR_3DFACE_IN : 2000, pHelperSrc, lParam);
    // The grip is 33 pixels wide and centred: in a button 133 wide starting at 0 it runs from 50
    // to 83. With a height of 8, r is 7 high and the grip 5, or 3 when hot, where the frame needs
    // its own pixel.
    RECT rcStrip = r;
    rcStrip.left = r.left + (r.right - r.left - 33) / 2;
    rcStrip.right = rcStrip.left + 33;
    if (bHot) {
        extpaint::FrameSolid(hDC, rc, LookupColor(2004, pHelperSrc, lParam));
        ::InflateRect(&rcStrip, 0, -2);
        FillRectIdx(dc, rcStrip, COLOR_BTNTEXT, pHelperSrc, lParam);
    } else {
        ::InflateRect(&rcStrip, 0, -1);
        FillRectIdx(dc, rcStrip, COLOR_3DSHADOW, pHelperSrc, lParam);
    }
}

void CExtPaintManagerOffice2003::PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover,
                                                        bool bPushed, CObject* pHelperSrc,
                                                        LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintMenuTearOffButton(dc, rc, bHover, bPushed, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    const bool bHot = bHover || bPushed;
    RECT r = rc;
    r.bottom -= 1;
    FillRectIdx(dc, r, bHot ? CLR_3DFACE_IN : 2000, pHelperSrc, lParam);
    RECT rcDots = r;
    ::InflateRect(&rcDots, -36, 0);
    // The dots normally keep 36 pixels from each end. In a narrow button this leaves too little,
    // so the margin falls to 10: a width of 80 would leave only 8, and takes 60 instead.
    if (rcDots.right - rcDots.left < 10) {
        rcDots = r;
        ::InflateRect(&rcDots, -10, 0);
    }
    // Each dot is a dark 2 by 2 square over a light one moved by one pixel down and right, so
    // together they need a band of 3 by 3.
    const int nBand = 3;
    rcDots.top = r.top + (r.bottom - r.top - nBand) / 2;
    rcDots.bottom = rcDots.top + nBand;
    if (bHot)
        extpaint::FrameSolid(hDC, rc, LookupColor(2004, pHelperSrc, lParam));
    const COLORREF clrLight = LookupColor(3002, pHelperSrc, lParam);
    const COLORREF clrDark = LookupColor(3003, pHelperSrc, lParam);
    // A dot is drawn only if its 3 pixels and the gap fit before the right end. In a band from 0
    // to 12 there are dots at 0 and 4, while 8 is left out because 8 + 4 is not below 12. The dark
    // square comes second, as it has to cover the overlap.
    for (int x = rcDots.left; x + 1 + 2 + 1 < rcDots.right; x += 4) {
        RECT rcLight = { x + 1, rcDots.top + 1, x + 3, rcDots.top + 3 };
        extpaint::FillSolid(hDC, rcLight, clrLight);
        RECT rcDark = { x, rcDots.top, x + 2, rcDots.top + 2 };
        extpaint::FillSolid(hDC, rcDark, clrDark);
    }
}

// Columns x = 0..15 of the expand ball, each listing rows y = 0..15.
const BYTE CExtPaintManagerOffice2003::g_arrExpandBallMask[256] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEA, 0xC6, 0xB4, 0xB4, 0xB4, 0xC6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xEA, 0xEA, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x7E, 0xC6, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xEA, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x90, 0xFF, 0xFF,
    0xFF, 0xEA, 0xFC, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x36, 0x7E, 0xFF,
    0xFF, 0xFC, 0xFC, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x36, 0x24, 0xFF,
    0xEA, 0xFC, 0xFC, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x48, 0x36, 0x24, 0x5A,
    0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x90, 0x7E, 0x6C, 0x48, 0x24, 0x12, 0x24,
    0xC6, 0xEA, 0xEA, 0xEA, 0xC6, 0xC6, 0xC6, 0xB4, 0x90, 0x7E, 0x7E, 0x48, 0x36, 0x24, 0x12, 0x12,
    0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xB4, 0xB4, 0x90, 0x7E, 0x7E, 0x6C, 0x48, 0x36, 0x12, 0x12, 0x00,
    0xC6, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0x90, 0x7E, 0x7E, 0x6C, 0x5A, 0x36, 0x24, 0x12, 0x00, 0x00,
    0xC6, 0x90, 0x90, 0x90, 0x90, 0x90, 0x7E, 0x7E, 0x6C, 0x6C, 0x48, 0x36, 0x24, 0x12, 0x00, 0x36,
    0xFF, 0x90, 0x7E, 0x7E, 0x7E, 0x7E, 0x6C, 0x6C, 0x5A, 0x5A, 0x36, 0x24, 0x12, 0x00, 0x00, 0xFF,
    0xFF, 0xC6, 0x6C, 0x6C, 0x6C, 0x6C, 0x5A, 0x5A, 0x5A, 0x48, 0x36, 0x24, 0x12, 0x00, 0x48, 0xFF,
    0xFF, 0xFF, 0xB4, 0x6C, 0x5A, 0x5A, 0x5A, 0x48, 0x48, 0x36, 0x24, 0x12, 0x00, 0x36, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xC6, 0x5A, 0x48, 0x48, 0x48, 0x36, 0x24, 0x24, 0x12, 0x6C, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4, 0x6C, 0x48, 0x36, 0x5A, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

// ---- the flat look -------------------------------------------------------------------------

void CExtPaintManagerXP::PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bRTL = MenuIsRightToLeft(pSrc);
    const MenuItemStates st(data);
    const RECT& rcItem = data.m_rcItem;
    const RECT& rcArea = data.m_rcItemWithGutter;
    const int nGutter = data.m_nGutterWidth;

    COLORREF clrText = LookupColor(!st.bEnabled ? CLR_MENUTEXT_DISABLED
                                             : (st.bSelected ? CLR_MENUTEXT_IN : CLR_MENUTEXT_OUT),
                                   pSrc, lParam);
    RECT rcGutter, rcTextArea;
    // Splits the row with its gutter, while the selection below uses the plain item rectangle.
    extpaint::SplitLeading(rcArea, nGutter, bRTL, rcGutter, rcTextArea);
    if (!st.bNoBackground) {
        if (nGutter > 0)
            PaintMenuGutter(dc, rcGutter, st.bRare, pSrc, lParam);
        FillRectIdx(dc, rcTextArea, 2001, pSrc, lParam);
    }
    // Comes after the text area's fill, because a decoration may reach one pixel into that area.
    if (!st.bNoBackground && nGutter > 0)
        PaintMenuGutterDecoration(dc, rcGutter, pSrc, lParam);
    // A look that paints the row's background itself takes over the selection and the submenu
    // arrow as well: both are skipped below when this is true.
    const bool bOwnBackground = PaintMenuItemBackground(dc, data, rcItem);
    bool bSkinned = false;
    if (!bOwnBackground && st.bSelected) {
        bSkinned = PaintMenuItemSelectionSkin(dc, data, rcItem);
        // Without a skin the selection is a flat fill with a frame. bSkinned is kept, because the
        // split arrow below must not paint over a skin.
        if (!bSkinned) {
            FillRectIdx(dc, rcItem, CLR_3DFACE_IN, pSrc, lParam);
            extpaint::FrameSolid(hDC, rcItem, LookupColor(2004, pSrc, lParam));
        }
    }

    RECT rcText = rcTextArea;
    ::InflateRect(&rcText, -3, -1);
    if (bRTL)
        rcText.right -= 5;
    else
        rcText.left += 5;
    // The forced colour replaces even the disabled one. This look does not emboss, so one text
    // colour serves every text of the row.
    if (data.m_clrForceText != COLORREF(-1))
        clrText = data.m_clrForceText;
    const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu);
    const bool bHasSecondary = HasText(data.m_sSecondaryText);
    if (HasText(data.m_sText)) {
        const RECT r = PlaceItemText(hDC, data.m_sText, rcText, bRTL, bHasSecondary);
        DrawSingleLine(hDC, data.m_sText, r, bRTL);
        if (bHasSecondary) {
            // The second line starts where the measured first line ends and uses the menu font;
            // the item's font is put back before the accelerator is placed.
            RECT r2 = rcText;
            r2.top = r.bottom;
            HGDIOBJ hPrev = ::SelectObject(hDC, m_hFontMenu);
            DrawSingleLine(hDC, data.m_sSecondaryText, r2, bRTL);
            ::SelectObject(hDC, hPrev);
        }
    }
    if (HasText(data.m_sAccelText)) {
        // Measured in the text rectangle moved 5 pixels away from the item's trailing end.
        RECT rcMoved = rcText;
        ::OffsetRect(&rcMoved, bRTL ? 5 : -5, 0);
        // The 5 pixels here and the 16 in PlaceAccelerator add up to 21: with the text area ending
        // at 200, the accelerator ends at 179.
        DrawSingleLine(hDC, data.m_sAccelText,
                       PlaceAccelerator(hDC, data.m_sAccelText, rcMoved, bRTL), false);
    }
    if (st.bPopup && !bOwnBackground) {
        const RECT rcArrow = MenuArrowArea(rcItem, bRTL);
        if (st.bGlyphArrow) {
            PaintGlyphEntry(dc, rcArrow, st.bSplit ? 70 : 71,
                            LookupColor(CLR_MENUTEXT_OUT, pSrc, lParam));
        } else {
            if (st.bSplit && st.bSelected) {
                // The arrow part of a selected split item, one pixel inside the selection frame.
                // For an item from 0 to 200 the arrow area starts at 181, so the strip runs from
                // 180 to 199 and the dividing line stands at 180.
                RECT rcStrip = rcItem;
                rcStrip.top += 1;
                rcStrip.bottom -= 1;
                if (bRTL) {
                    rcStrip.left = rcItem.left + 1;
                    rcStrip.right = rcArrow.right + 1;
                } else {
                    rcStrip.left = rcArrow.left - 1;
                    rcStrip.right = rcItem.right - 1;
                }
                // The fill marks the active arrow only on the flat selection, since on a skin it
                // would cover the picture. The dividing line is drawn in both cases.
                if (st.bArrowActive && !bSkinned)
                    FillRectIdx(dc, rcStrip, 2003, pSrc, lParam);
                const int x = bRTL ? rcStrip.right - 1 : rcStrip.left;
                extpaint::LineSolid(hDC, x, rcStrip.top, x, rcStrip.bottom,
                                    LookupColor(2004, pSrc, lParam));
            } else if (st.bSplit) {
                PaintSplitSeparator(*this, dc, rcArrow, rcText, bRTL, pSrc, lParam);
            }
            PaintArrowCharacter(hDC, rcArrow, bRTL, m_hFontGlyphs);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
}

void CExtPaintManagerXP::PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // Centred in the gutter, one pixel nearer the leading edge.
    const MenuIconLayout lay(data, MenuIsRightToLeft(pSrc), -1);
    const COLORREF clrFrame = LookupColor(lay.bSelected ? 2005 : 2004, pSrc, lParam);
    const COLORREF clrFill = LookupColor(lay.bSelected ? 2003 : CLR_3DFACE_IN, pSrc, lParam);
    const COLORREF clrMark = LookupColor(CLR_MENUTEXT_OUT, pSrc, lParam);
    const bool bRibbon = (MenuStyleOf(pSrc) & 0x100000) != 0;
    // Fills the ground behind a check in order of preference: the look's own picture in
    // ribbon-style menus, then a gradient, then the solid colour. It captures the locals by
    // reference, so it is of use only within this call.
    auto fillCheck = [&](const RECT& rc, bool bMark) {
        if (bRibbon && PaintMenuCheckBackground(dc, data, rc, bMark))
            return;
        // Two pairs of ids, the second for a selected item. A negative id in the pair means no
        // gradient.
        const int* ids = m_arrMenuCheckIds + (lay.bSelected ? 2 : 0);
        if (ids[0] >= 0 && ids[1] >= 0)
            extpaint::FillGradient(hDC, rc, LookupColor(ids[0], pSrc, lParam),
                                   LookupColor(ids[1], pSrc, lParam), true, 256);
        else
            extpaint::FillSolid(hDC, rc, clrFill);
    };
    if (lay.bCheckBox) {
        fillCheck(lay.rcCheckBox, false);
        lay.DrawCheckBoxMark(hDC, clrMark);
        extpaint::FrameSolid(hDC, lay.rcCheckBox, clrFrame);
    }
    if (lay.bMarked) {
        // An unselected indeterminate mark gets a shade derived from the normal fill, so it
        // differs from a full check. GetNearestColor maps it to a colour the DC can really show.
        if (!lay.bSelected && lay.bIndeterminate)
            extpaint::FillSolid(hDC, lay.rcMark,
                                ::GetNearestColor(hDC, ColorAdjustHLS(clrFill, 0.0, 0.85, 0.5)));
        else
            fillCheck(lay.rcMark, true);
    }
    if (!lay.bIcon) {
        PaintSysCommandGlyph(dc, data.m_nCmdId, lay.rcBox, lay.bSelected, false, lay.bEnabled);
        if (lay.bMarked)
            lay.DrawMark(hDC, clrMark);
    } else {
        // The ground behind the picture is already there, so the picture goes on top; checked,
        // enabled and selected are passed on so that it can be drawn to suit.
        PaintIcon(dc, true, data.m_pIcon, lay.rcBox, lay.bChecked || lay.bRadio, lay.bEnabled,
                  lay.bSelected, 4, MenuIsRightToLeft(pSrc), nullptr, nullptr, nullptr,
                  data.m_clrForceIcon);
    }
    // The frame comes last so that neither picture nor mark can cover it. It needs a check or
    // radio state; the indeterminate one alone gets none.
    if (lay.bChecked || lay.bRadio)
        extpaint::FrameSolid(hDC, lay.rcMark, clrFrame);
}

void CExtPaintManagerXP::PaintMenuBorderWithGap(CDC& dc, const RECT& rc, const RECT& rcOwner,
                                                int nSide, CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc) || nSide < 1 || nSide > 4)
        return;
    RECT rcMenu = rc;
    GrowOnSide(rcMenu, nSide, 1);
    FillRectIdx(dc, rcMenu, 2000, pHelperSrc, lParam);
    // The opener is made one pixel smaller on each side before it is clipped out, so the menu's
    // frame may still be drawn over the opener's own outline and meet it there.
    RECT rcOwn = rcOwner;
    ::InflateRect(&rcOwn, -1, -1);
    const int nSaved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, rcOwn.left, rcOwn.top, rcOwn.right, rcOwn.bottom);
    extpaint::FrameSolid(hDC, rcMenu, LookupColor(2008, pHelperSrc, lParam));
    ::RestoreDC(hDC, nSaved);
}

void CExtPaintManagerXP::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop,
                                               const RECT& rc, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // The skin is painted by this very test, and only when the button is hovered or pushed, since
    // the && stops before the call otherwise.
    const bool bFaceless = (bHover || bPushed) && PaintMenuButtonSkin(dc, rc, pHelperSrc, lParam);
    LPCSTR strGlyph = bTop ? "t" : "u";
    if (bFaceless) {
        // The skin already shows the state, so hover and pushed are both passed as false and the
        // button mainly adds its glyph.
        PAINTPUSHBUTTONDATA button(pHelperSrc, rc, strGlyph, nullptr, true, true, false, false,
                                   false, true, false, false, false, false, true, 9, m_hFontGlyphs);
        button.m_lParam = lParam;
        PaintPushButton(dc, button);
        return;
    }
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, strGlyph, nullptr, true, true, bHover,
                               bHover || bPushed, false, true, true, false, false, false, false,
                               9, m_hFontGlyphs);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
}

void CExtPaintManagerStudio2008::PaintMenuGutterDecoration(CDC& dc, const RECT& rc,
                                                           CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode() || dc.GetSafeHdc() == nullptr || rc.bottom <= rc.top)
        return;
    HDC hDC = dc.GetSafeHdc();
    extpaint::LineSolid(hDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom,
                        LookupColor(5000, pHelperSrc, lParam));
    // This second line lies at rc.right, one pixel outside the gutter and in the text area.
    // Callers must therefore fill the text area before they ask for the decoration.
    extpaint::LineSolid(hDC, rc.right, rc.top, rc.right, rc.bottom,
                        LookupColor(5001, pHelperSrc, lParam));
}

bool CExtPaintManagerXP::PaintMenuButtonSkin(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                             LPARAM lParam)
{
    // A made-up selected item: the selection skin refuses items that are not selected. Its texts
    // are empty and its gutter is 0, so just the ground comes out.
    PAINTMENUITEMDATA item(pHelperSrc, rc, rc, 0, "", "", nullptr, false, true, false, false,
                           false, true, false, false, false, 0);
    item.m_lParam = lParam;
    item.m_nFlags2 |= 0x02;
    // The look's own row background is tried first, and the skin only if that declines. False
    // means that neither painted, and the caller has to draw a plain button.
    return PaintMenuItemBackground(dc, item, rc) || PaintMenuItemSelectionSkin(dc, item, rc);
}

RECT CExtPaintManagerXP::PaintMenuExpandFace(CDC& dc, const RECT& rc, bool bPushed,
                                             bool bSelected, CObject* pHelperSrc, LPARAM lParam)
{
    // The returned rectangle is where the caller puts the glyph. It moves only for a pushed plain
    // button; a skinned or unpushed face leaves it at rc.
    RECT rcGlyph = rc;
    if (bPushed) {
        if (!PaintMenuButtonSkin(dc, rc, pHelperSrc, lParam)) {
            PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, true, true, false, true,
                                       false, false, true, false, false, false, false, 9);
            button.m_lParam = lParam;
            PaintPushButton(dc, button);
            SIZE sizeOffset = { 0, 0 };
            GetFocusRectOffset(sizeOffset);
            ::OffsetRect(&rcGlyph, sizeOffset.cx, sizeOffset.cy);
        }
    } else {
        // Takes the gutter width of the menu's last item, so that the gutter runs on through the
        // button without a step.
        PAINTMENUITEMDATA item(pHelperSrc, rc, rc, MenuLastItemGutterWidth(pHelperSrc), "", "",
                               nullptr, false, bSelected, false, false, false, true, false,
                               false, false, 0);
        item.m_lParam = lParam;
        PaintMenuItem(dc, item);
    }
    return rcGlyph;
}

void CExtPaintManagerXP::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed,
                                               bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // Hover changes nothing here: an enabled, unselected item.
    const RECT rcGlyph = PaintMenuExpandFace(dc, rc, bPushed, false, pHelperSrc, lParam);
    PaintGlyphEntry(dc, rcGlyph, 68, LookupColor(CLR_MENUTEXT_OUT, pHelperSrc, lParam));
}

void CExtPaintManagerStudio2008::LoadMenuSelectionSkins()
{
    // The position in this list counts, not the number: GetMenuSelectionSkin picks by index, and
    // the third and fourth ids are not in numeric order.
    static const UINT s_arrIds[5] = { 30616, 30617, 30619, 30618, 30620 };
    for (int i = 0; i < 5; ++i) {
        CExtBitmapCache& bmp = m_arrMenuSelectionSkins[i];
        // One bitmap that fails to load or convert is emptied and the others are still loaded. The
        // painter tests for an empty skin before it draws.
        if (!bmp.LoadFromResource(MAKEINTRESOURCEA(s_arrIds[i])) || !bmp.ConvertTo32Bpp()) {
            bmp.Empty();
            continue;
        }
        // Replaces the magenta key colour with 0. The conversion to 32 bits comes first, as a
        // bitmap without that depth has no room for alpha.
        bmp.ReplaceColorRange(RGB(255, 0, 255), 0, 0);
    }
}

const CExtBitmapCache* CExtPaintManagerStudio2008::GetMenuSelectionSkin()
{
    // From Vista on the colour scheme is not asked at all and one skin serves every case.
    if (g_PaintManagerHolder.IsWinVistaOrLater())
        return &m_arrMenuSelectionSkins[4];
    switch (GetLunaColorScheme()) {
    case 1: return &m_arrMenuSelectionSkins[0];
    case 2: return &m_arrMenuSelectionSkins[1];
    case 4: return &m_arrMenuSelectionSkins[3];
    // Three schemes share one skin.
    case 3: case 5: case 6: return &m_arrMenuSelectionSkins[2];
    default: return nullptr;
    }
}

bool CExtPaintManagerStudio2008::PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data,
                                                            const RECT& rcItem)
{
    // False sends the caller to the flat fill and frame. An item that is not selected must not get
    // a skin either.
    if (IsHighContrastMode() || (data.m_nFlags & 0x02) == 0)
        return false;
    const CExtBitmapCache* pSkin = GetMenuSelectionSkin();
    // The 3 pixel margins keep the skin's edges and corners unstretched, so the same bitmap fits
    // rows of any width.
    if (pSkin != nullptr && !pSkin->IsEmpty() && dc.GetSafeHdc() != nullptr)
        pSkin->DrawSkinnedWhole(dc.GetSafeHdc(), rcItem, RECT{ 3, 3, 3, 3 },
                                CExtBitmap::__EDM_STRETCH);
    return true;
}

void CExtPaintManagerOffice2003::PaintMenuBorderWithGap(CDC& dc, const RECT& rc,
                                                        const RECT& rcOwner, int nSide,
                                                        CObject* pHelperSrc, LPARAM lParam)
{
    // Tells which bar opened the menu and through which kind of button, and that decides how the
    // joint looks. In high contrast, with few colours or for an object that is no popup menu, the
    // flat version does the whole job.
    const CExtPmMenuOwnerQuery* pMenu = dynamic_cast<const CExtPmMenuOwnerQuery*>(pHelperSrc);
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8
        || (pMenu == nullptr && !IsObjectOfClassName(pHelperSrc, "CExtPopupMenuWnd"))) {
        CExtPaintManagerXP::PaintMenuBorderWithGap(dc, rc, rcOwner, nSide, pHelperSrc, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc) || nSide < 1 || nSide > 4)
        return;
    CControlBar* pBar = pMenu != nullptr ? pMenu->PmGetOwnerBar() : nullptr;
    const bool bToolBar = IsObjectOfClassName(pBar, "CExtToolControlBar");
    const bool bMenuBar = IsObjectOfClassName(pBar, "CExtMenuControlBar");
    const CExtPmToolBarQuery* pToolBar = bToolBar ? dynamic_cast<const CExtPmToolBarQuery*>(pBar)
                                                  : nullptr;
    // Without the toolbar interface the flags read as 0 and the tracked button as none, so the
    // tests below need no further null checks.
    const DWORD dwToolBarFlags = pToolBar != nullptr ? pToolBar->PmGetToolBarFlags() : 0;
    const CExtPmToolBarQuery::e_tracked_button_t eTracked =
        pToolBar != nullptr ? pToolBar->PmGetTrackedButton() : CExtPmToolBarQuery::__PM_TRACKED_NONE;
    if (bToolBar && (pBar->m_pDockBar == nullptr || (pBar->GetBarStyle() & 0x04) != 0)
        && (dwToolBarFlags & 0x04) == 0) {
        // A loose toolbar: the menu stands apart from it.
        CExtPaintManagerXP::PaintMenuBorderWithGap(dc, rc, rcOwner, nSide, pHelperSrc, lParam);
        return;
    }
    if (bToolBar && !bMenuBar && eTracked == CExtPmToolBarQuery::__PM_TRACKED_CHEVRON) {
        // Only the joint with the chevron's rounded corner.
        if (IsThemedColorSchemeActive())
            return;
        SIZE sizeCorner = { 0, 0 };
        GetBarCornerRounding(sizeCorner);
        const int w = sizeCorner.cx, h = sizeCorner.cy;
        // Starts empty and is set for the side in question. With side 1, a menu ending at 200, 100
        // and a corner of 3 by 3, the patch is { 195, 96, 200, 99 }.
        RECT rcPatch = { 0, 0, 0, 0 };
        switch (nSide) {
        case 1: ::SetRect(&rcPatch, rc.right - w - 2, rc.bottom - h - 1, rc.right, rc.bottom - 1); break;
        case 2: ::SetRect(&rcPatch, rc.right - w - 2, rc.top + 1, rc.right, rc.top + 1 + h); break;
        case 3: ::SetRect(&rcPatch, rc.right - w, rc.bottom - h - 1, rc.right, rc.bottom - 1); break;
        case 4: ::SetRect(&rcPatch, rc.right - w - 2, rc.bottom - h, rc.right - 1, rc.bottom); break;
        }
        // A corner height of 0 leaves the patch empty on each of the four sides, and nothing is
        // filled.
        if (!::IsRectEmpty(&rcPatch))
            FillRectIdx(dc, rcPatch, 3008, pHelperSrc, lParam);
        return;
    }
    RECT rcMenu = rc, rcOwn = rcOwner;
    GrowOnSide(rcMenu, nSide, 1);
    ::InflateRect(&rcOwn, -1, -1);
    // The menu must say that it is combined with its opener. Even then it is not joined if a
    // toolbar button is tracked that belongs to a menu bar or is of the kind with an icon.
    const bool bJoined = pMenu != nullptr && pMenu->PmIsCombinedWithOwner()
        && !(bToolBar && eTracked != CExtPmToolBarQuery::__PM_TRACKED_NONE
             && (bMenuBar || eTracked == CExtPmToolBarQuery::__PM_TRACKED_WITH_ICON));
    const COLORREF clrBorder = LookupColor(2008, pHelperSrc, lParam);
    const int nSaved = ::SaveDC(hDC);
    if (bJoined) {
        // The sideways joints are corrected after the growth above. With side 4 a right edge of
        // 100 goes to 101 and then to 99; with side 3 the left edge returns to where it was. The
        // opener's rectangle moves along.
        if (nSide == 4) {
            rcMenu.right -= 2;
            rcOwn.right -= 2;
        } else if (nSide == 3) {
            rcMenu.left += 1;
            rcOwn.left += 1;
        }
        ::ExcludeClipRect(hDC, rcOwn.left, rcOwn.top, rcOwn.right, rcOwn.bottom);
        FillRectIdx(dc, rcMenu, 2000, pHelperSrc, lParam);
        ::RestoreDC(hDC, nSaved);
        // The clip is already restored here, so the frame closes all round, even over the opener.
        // Below, for a menu that is not joined, the frame is drawn within the clip and so stays
        // open at the opener.
        extpaint::FrameSolid(hDC, rcMenu, clrBorder);
        return;
    }
    ::ExcludeClipRect(hDC, rcOwn.left, rcOwn.top, rcOwn.right, rcOwn.bottom);
    FillRectIdx(dc, rcMenu, 2001, pHelperSrc, lParam);
    extpaint::FrameSolid(hDC, rcMenu, clrBorder);
    ::RestoreDC(hDC, nSaved);
}
