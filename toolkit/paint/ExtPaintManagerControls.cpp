// The base look of the controls' parts: push buttons with their drop-down part, icon and
// caption, the drop-down arrow widths, spin halves with their Marlett arrows, the slider
// channel, and the small glyph and grip painters of bars.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintShared.h"
#include "ExtPaintFunctions.h"

#include <algorithm>

namespace {

// Text in the DC's current font through the toolkit's text engine when it is linked.
int DrawCaption(HDC hDC, LPCSTR strText, RECT& rc, UINT nFlags, int nAngle)
{
    // The text engine, when present, takes every case: any angle, drawing as well as measuring
    // with DT_CALCRECT. The branches after it are the fallback with plain GDI and have to tell
    // these cases apart themselves.
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        return pfnDrawText(0, nAngle, hDC, strText, -1, &rc, nFlags, 0);
    if (nAngle == 0)
        return ::DrawTextA(hDC, strText, -1, &rc, nFlags);
    // DrawText cannot measure turned text, so the extent is taken lying flat and its sides are
    // swapped. A caption 40 wide and 13 high gives a rectangle 13 wide and 40 high, with its top
    // left corner where the caller put it. Just this one line is measured: no line breaks are
    // considered.
    if ((nFlags & DT_CALCRECT) != 0) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
        rc.right = rc.left + size.cy;
        rc.bottom = rc.top + size.cx;
        return size.cx;
    }
    // The return value is of no use for turned text that is drawn: it is 0 here, while the
    // measuring branch returns the length along the text. The callers in this file rely on the
    // rectangle and ignore the result.
    extpaint::DrawTextAngle(hDC, strText, rc, nFlags, nAngle);
    return 0;
}

bool IsEmptyText(LPCTSTR str)
{
    return str == nullptr || *str == '\0';
}

} // namespace

// ---- drop-down widths ------------------------------------------------------------------------

int CExtPaintManager::GetDropDownArrowExtent(CObject* pHelperSrc, LPARAM lParam)
{
    // Bar buttons and buttons know their own drop-down part.
    if (CExtPmDropDownQuery* pQuery = dynamic_cast<CExtPmDropDownQuery*>(pHelperSrc))
        return pQuery->PmGetDropDownWidth(lParam != 0);
    // Here lParam is a direction flag and not the colour lookup parameter that carries the same
    // name elsewhere: nonzero asks for the width of a horizontal button's part, zero for the
    // height of a vertical one's. A null helper fails the cast and ends up here too.
    return GetDefaultDropDownArrowExtent(pHelperSrc, lParam != 0);
}

int CExtPaintManager::GetDefaultDropDownArrowExtent(CObject* pHelperSrc, bool bHorizontal)
{
    // The glyph numbers must match those PaintPushButtonArrow draws, 60 for horizontal and 64 for
    // vertical buttons, or the room reserved would not fit the arrow. A glyph 5 pixels wide
    // reserves 11.
    return bHorizontal ? ExtGlyphTableEntry(60).GetWidth() + 6
                       : ExtGlyphTableEntry(64).GetHeight() + 6;
}

// ---- push buttons ----------------------------------------------------------------------------

void CExtPaintManager::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    const RECT rcButton = data.m_rcClient;
    if (::IsRectEmpty(&rcButton) || dc.GetSafeHdc() == nullptr)
        return;
    // Ribbon buttons leave before any state bit is changed, so PaintRibbonButton receives the data
    // just as the caller filled it.
    if (extpaint::IsRibbonPaintedButton(data.m_pHelperSrc)) {
        PaintRibbonButton(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bRTL = data.IsPushButtonRightToLeft();
    // This and the next statement change the caller's data, and they must stay ahead of the locals
    // below, which copy the states once. A state cleared later would still be painted.
    ClearDisabledPushButtonStates(data);
    if (data.IsSplitDropDown() && (data.IsPushed() || data.IsDropDownPressed()))
        data.m_nStates &= static_cast<BYTE>(~0x04);

    const bool bFlat = data.IsFlat();
    const bool bHot = data.IsHover(), bPressed = data.IsPushed(), bThird = data.IsThirdState();
    const bool bEnabled = data.IsEnabled(), bFrameWhenFlat = data.IsFrameWhenFlat();
    const COLORREF clrForced = data.GetFaceColor();
    // The value -1 means that no face colour was set. A forced colour is painted even on a button
    // marked as having no background, and it also rules out the mixed brushes further down, so the
    // button shows exactly that colour.
    const bool bForcedFace = clrForced != COLORREF(-1);
    const bool bPaintBack = !data.IsNoBackground() || bForcedFace;

    const COLORREF clrOldText = ::GetTextColor(hDC);
    const COLORREF clrOldBk = ::GetBkColor(hDC);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    COLORREF clrFace = bForcedFace ? clrForced
                     : (bHot || bPressed || bThird) ? LookupColor(CLR_3DFACE_IN, pSrc, lParam)
                                                    : LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    // Either brush may be null. Each use tests for that and falls back to a solid fill with
    // clrFace.
    HBRUSH hLightBrush = GetMixedBrush(0), hThirdBrush = GetMixedBrush(1);
    // This tells whether the drop-down part looks pushed. In a split button a press on the main
    // part leaves the arrow alone, so only IsDropDownPressed counts. Without a split the button is
    // one piece and a press moves the arrow as well.
    const bool bPushedLook = (bPressed && !data.IsSplitDropDown()) || data.IsDropDownPressed();

    // The three rectangles have separate roles: rcFace gets the fill and the frame, rcContent the
    // icon and caption, rcDropDown the arrow. Without a drop-down part the first two stay the
    // whole button and the third is empty.
    RECT rcFace = rcButton, rcContent = rcButton, rcDropDown = { 0, 0, 0, 0 };
    if (data.HasDropDown()) {
        LayoutPushButtonDropDown(data, bRTL, rcContent, rcDropDown);
        if (bPaintBack) {
            if (bEnabled && bPushedLook && bHot && !bForcedFace && hLightBrush != nullptr)
                ::FillRect(hDC, &rcDropDown, hLightBrush);
            else
                FillRectColor(dc, rcDropDown, clrFace);
        }
        // A split button is painted as two framed pieces, so the face shrinks to the main part.
        // Otherwise the face still covers the whole button, and the fill below paints over the
        // drop-down fill made just above; only the icon and caption keep clear of the arrow.
        if (data.IsSplitDropDown()) {
            rcFace = rcContent;
            if (bPushedLook) {
                if (!bFlat || bFrameWhenFlat)
                    Frame3DIdx(dc, rcDropDown, CLR_3DSHADOW_IN, CLR_3DHILIGHT_IN, pSrc, lParam);
            } else if (!bFlat || (bHot && bFrameWhenFlat)) {
                Frame3DIdx(dc, rcDropDown, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pSrc, lParam);
            }
        }
    }

    // The painting order matters from here on: fill, then frames, then arrow, then icon and
    // caption. The fill covers all of rcFace and would wipe out anything drawn there earlier.
    if (bPaintBack) {
        // Hover together with pressed comes before the third state. A button that is pressed
        // without hover, and is not in the third state, gets the solid face colour that was chosen
        // above.
        if (bEnabled && bHot && bPressed && !bForcedFace && hLightBrush != nullptr)
            ::FillRect(hDC, &rcFace, hLightBrush);
        else if (bThird && !bForcedFace && hThirdBrush != nullptr)
            ::FillRect(hDC, &rcFace, hThirdBrush);
        else
            FillRectColor(dc, rcFace, clrFace);
    }

    if (bPressed || bThird) {
        if (!bFlat || bFrameWhenFlat)
            Frame3DIdx(dc, rcFace, CLR_3DSHADOW_IN, CLR_3DHILIGHT_IN, pSrc, lParam);
    } else {
        if (!bFlat || (bHot && bFrameWhenFlat))
            Frame3DIdx(dc, rcFace, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pSrc, lParam);
        // A hot raised button gets a heavier edge: a darker frame on the outermost pixels, which
        // replaces the frame just drawn there, and the normal raised frame again one pixel further
        // in. Both use rcButton, so on a split button they enclose the two parts together.
        if (!bFlat && bHot) {
            Frame3DIdx(dc, rcButton, CLR_3DSHADOW_OUT, CLR_3DDKSHADOW_OUT, pSrc, lParam);
            RECT rcInner = rcButton;
            ::InflateRect(&rcInner, -1, -1);
            Frame3DIdx(dc, rcInner, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pSrc, lParam);
        }
    }

    // The arrow comes after the face, because the face of a button without a split covers the
    // drop-down area too. For a disabled button it is drawn in the shadow colour.
    PaintPushButtonArrow(dc, data, rcDropDown, bPushedLook, bRTL, false,
                         LookupColor(bEnabled ? CLR_TEXT_OUT : CLR_3DSHADOW_OUT, pSrc, lParam));

    ::SetBkColor(hDC, clrFace);
    // The content is painted on top of everything else with a transparent background mode. The
    // text colour, background colour and mode saved at the start are put back afterwards, so the
    // caller's device context keeps its settings.
    PaintPushButtonContent(dc, rcContent, data);
    ::SetBkMode(hDC, nOldMode);
    ::SetBkColor(hDC, clrOldBk);
    ::SetTextColor(hDC, clrOldText);
}

void CExtPaintManager::ClearDisabledPushButtonStates(PAINTPUSHBUTTONDATA& data)
{
    // A disabled button shows neither hover, focus nor a third state.
    if (!data.IsEnabled()) {
        // The bits are cleared in the caller's structure and stay cleared after painting. Both
        // push button painters therefore call this before they read hover or the third state, and
        // PaintPushButtonContent later finds the focus state already gone.
        data.m_nStates &= static_cast<BYTE>(~(0x04 | 0x20));
        data.m_nStates2 &= static_cast<BYTE>(~0x01);
    }
}

// Splits the button into content and drop-down part. The caller has to pass rcContent set to the
// whole button, since only one of its edges is moved here, while rcDropDown is written completely.
// Right to left matters only for horizontal buttons.
void CExtPaintManager::LayoutPushButtonDropDown(PAINTPUSHBUTTONDATA& data, bool bRTL,
                                                RECT& rcContent, RECT& rcDropDown)
{
    // The drop-down part overlaps the rest by one pixel: at the left of a right-to-left
    // horizontal button, at the right of others, at the bottom of a vertical one.
    const bool bHorizontal = data.IsHorizontal();
    rcDropDown = data.m_rcClient;
    const int w = GetDropDownArrowExtent(data.m_pHelperSrc, bHorizontal ? 1 : 0);
    if (bHorizontal && bRTL) {
        rcContent.left += w;
        rcDropDown.right = rcContent.left + 1;
    } else if (bHorizontal) {
        // With a button from 0 to 100 and a part 11 wide, the content ends at 89 and the drop-down
        // starts at 88. The shared column lets the two frames of a split button meet in one line
        // instead of a double one.
        rcContent.right -= w;
        rcDropDown.left = rcContent.right - 1;
    } else {
        rcContent.bottom -= w;
        rcDropDown.top = rcContent.bottom - 1;
    }
}

void CExtPaintManager::PaintPushButtonArrow(CDC& dc, const PAINTPUSHBUTTONDATA& data,
                                            const RECT& rcDropDown, bool bPushedLook, bool bRTL,
                                            bool bWidenEven, COLORREF clrArrow)
{
    // Callers need not test for a drop-down part themselves: without one, rcDropDown is empty and
    // nothing is drawn. A button can also have the part but hide its arrow, and then only the face
    // and frame of the part are seen.
    if (!data.HasDropDown() || data.IsDropDownArrowHidden())
        return;
    RECT rcArrow = rcDropDown;
    // The arrow moves by the same offset as a pushed icon and caption, so that all of a pushed
    // button's content shifts together.
    if (bPushedLook) {
        SIZE offset = { 0, 0 };
        GetFocusRectOffset(offset);
        ::OffsetRect(&rcArrow, offset.cx, offset.cy);
    }
    // Right to left, the arrow keeps its distance from the button's edge.
    const bool bOdd = ((rcArrow.right - rcArrow.left) & 1) != 0;
    // The base look passes false and widens rectangles of odd width; the flat looks pass true and
    // widen those of even width. A part 11 wide makes a rectangle of 12 with the shared column, so
    // right to left it stays 12 in the base look and becomes 13 in the flat ones.
    if (bRTL && bOdd != bWidenEven)
        rcArrow.right += 1;
    const COLORREF arrColors[2] = { 0, clrArrow };
    PaintGlyph(dc, rcArrow, ExtGlyphTableEntry(data.IsHorizontal() ? 60 : 64), arrColors);
}

void CExtPaintManager::PaintPushButtonContent(CDC& dc, const RECT& rcContent,
                                              PAINTPUSHBUTTONDATA& data)
{
    RECT rc = rcContent;
    // One array holds three sets of four distances: entries 0 to 3 are the padding of the whole
    // content, 4 to 7 the margins of the icon and 8 to 11 the padding of the caption beside an
    // icon. The first set is in the order left, top, right, bottom.
    const int* pad = data.m_arrReserved;
    rc.left += pad[0];
    rc.top += pad[1];
    rc.right -= pad[2];
    rc.bottom -= pad[3];
    // Caption and focus both start as the whole padded content. PaintPushButtonIcon then narrows
    // them to what the icon leaves, so it must run before the text and the focus rectangle are
    // drawn.
    RECT rcCaption = rc, rcFocus = rc;
    if (!::IsRectEmpty(&rc))
        PaintPushButtonIcon(dc, rc, rcCaption, rcFocus, data);
    if (!::IsRectEmpty(&rcCaption) && !IsEmptyText(data.m_sText))
        PaintPushButtonText(0, dc, rcCaption, data);
    // A button without a caption shows focus only when m_nFocusWithoutCaption is 1. In that case
    // PaintPushButtonIcon has also left rcFocus as the whole content, so the dotted rectangle goes
    // around the icon too.
    if (data.IsShowFocus() && (!IsEmptyText(data.m_sText) || data.m_nFocusWithoutCaption == 1)
        && !::IsRectEmpty(&rcFocus)) {
        ::InflateRect(&rcFocus, -2, -2);
        // The rectangle may have become empty by the two pixels taken off each side. DrawFocusRect
        // inverts pixels, so drawing the same rectangle a second time would erase it; it must be
        // drawn once for each painting.
        if (!::IsRectEmpty(&rcFocus))
            ::DrawFocusRect(dc.GetSafeHdc(), &rcFocus);
    }
}

// The icon and caption part of a push button over its content rectangle.
void CExtPaintManager::PaintPushButtonInner(CDC& dc, const RECT& rc, PAINTPUSHBUTTONDATA& data)
{
    // This entry paints neither face, frame nor arrow and leaves the states as they are, so a
    // caller who paints its own background has to clear the states of a disabled button itself.
    // The client rectangle in the data must be filled in even though rc says where to draw.
    if (dc.GetSafeHdc() == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    PaintPushButtonContent(dc, rc, data);
}

// Draws the icon, or the glyph of a system command when there is no icon, and returns the space
// left for the caption and the focus rectangle. On an early return both keep the values the caller
// gave them.
void CExtPaintManager::PaintPushButtonIcon(CDC& dc, const RECT& rcContent, RECT& rcCaption,
                                           RECT& rcFocus, PAINTPUSHBUTTONDATA& data)
{
    if (::IsRectEmpty(&data.m_rcClient) || ::IsRectEmpty(&rcContent))
        return;
    const bool bHorizontal = data.IsHorizontal();
    const bool bMenu = dynamic_cast<CExtPmMenuQuery*>(data.m_pHelperSrc) != nullptr;
    if (data.m_pIcon != nullptr && !data.m_pIcon->IsEmpty()) {
        const bool bIconRTL = bHorizontal && (data.m_nLastFlags & 0x02) != 0;
        RECT rcIconPadding = { data.m_arrReserved[4], data.m_arrReserved[5],
                               data.m_arrReserved[6], data.m_arrReserved[7] };
        // Two fields carry something other than their names say: m_nFocusInset holds the alignment
        // bits of the icon and m_nExtra1 the single colour for a disabled one, with -1 for none.
        // PaintIcon returns the remaining text area in rcCaption. An icon centred both ways leaves
        // it empty, and then no caption is drawn.
        PaintIcon(dc, bHorizontal, data.m_pIcon, rcContent, data.IsPushed(), data.IsEnabled(),
                  data.IsHover(), UINT(data.m_nFocusInset), bIconRTL, nullptr, &rcCaption,
                  &rcIconPadding, COLORREF(data.m_nExtra1));
        // The focus area is taken before the menu gap and the caption padding are applied, so it
        // is larger than the area the text is placed in. With an icon centred both ways it is
        // empty and no focus is shown.
        if (data.m_nFocusWithoutCaption == 0)
            rcFocus = rcCaption;
        if (bHorizontal && bMenu) {
            if (data.IsPushButtonRightToLeft())
                rcCaption.right -= 3;
            else
                rcCaption.left += 3;
        }
        if (!::IsRectEmpty(&rcCaption)) {
            // The padding follows the text as it turns. Vertical captions are drawn at 90 degrees
            // and begin at the bottom, so entry 0, the space before the text, goes to the bottom,
            // entry 1 to the left, entry 2 to the right end of the text, which is now the top, and
            // entry 3 to the right. Padding of 4, 1, 2, 1 thus keeps 4 pixels free below a
            // vertical caption.
            const int* p = data.m_arrReserved + 8;
            if (bHorizontal) {
                rcCaption.left += p[0];
                rcCaption.top += p[1];
                rcCaption.right -= p[2];
                rcCaption.bottom -= p[3];
            } else {
                rcCaption.left += p[1];
                rcCaption.top += p[2];
                rcCaption.right -= p[3];
                rcCaption.bottom -= p[0];
            }
        }
        // The return keeps the system command glyph out: an icon takes its place, and the two are
        // never drawn together.
        return;
    }
    // Without an icon a menu caption keeps three pixels free at both ends along the bar. The glyph
    // below is drawn over the full content rectangle and takes no space away from the caption.
    if (bMenu)
        ::InflateRect(&rcCaption, bHorizontal ? -3 : 0, bHorizontal ? 0 : -3);
    if (data.m_nSysCommandId != 0)
        PaintSysCommandGlyph(dc, data.m_nSysCommandId, rcContent, false, data.IsPushed(),
                             data.IsEnabled());
}

void CExtPaintManager::PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc,
                                           PAINTPUSHBUTTONDATA& data)
{
    PaintPushButtonCaption(dc, rc, data, false);
}

// Draws the caption in four steps: choose the colour, measure the text in the selected font, place
// the measured rectangle by the alignment bits, then draw it plain or embossed. The flag
// bFlatDisabled is the only difference between the base look and the XP family.
void CExtPaintManager::PaintPushButtonCaption(CDC& dc, const RECT& rc,
                                              PAINTPUSHBUTTONDATA& data, bool bFlatDisabled)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient) || ::IsRectEmpty(&rc)
        || IsEmptyText(data.m_sText))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bEnabled = data.IsEnabled(), bHot = data.IsHover(), bPressed = data.IsPushed();
    // Reading order can be turned around on its own by bit 0x04, without mirroring the layout of
    // the button.
    const bool bRTL = data.IsPushButtonRightToLeft() || (data.m_nLastFlags & 0x04) != 0;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    COLORREF clrText;
    // The forced colours are indexed by state: 0 disabled, 1 normal, 2 hover, 3 pressed, with -1
    // for not set. A pressed button without its own colour goes on to the normal one and skips the
    // hover colour, even with the mouse over it.
    auto forced = [&](int i) { return data.m_arrColors[i]; };
    if (!bEnabled)
        clrText = forced(0) != COLORREF(-1) ? forced(0)
                : LookupColor(bFlatDisabled ? CLR_TEXT_DISABLED : COLOR_3DFACE, pSrc, lParam);
    else if (bPressed && forced(3) != COLORREF(-1))
        clrText = forced(3);
    else if (bHot && !bPressed && forced(2) != COLORREF(-1))
        clrText = forced(2);
    else if (forced(1) != COLORREF(-1))
        clrText = forced(1);
    else
        clrText = LookupColor(COLOR_BTNTEXT, pSrc, lParam);
    const COLORREF clrOldText = ::SetTextColor(hDC, clrText);

    HFONT hFont = data.m_hFont;
    // A font in the data comes first; otherwise a default button uses the bold menu font. None of
    // these fonts is created here, so they are only selected and later deselected, not deleted.
    if (hFont == nullptr)
        hFont = data.IsDefaultButton() ? m_hFontMenuBold : m_hFontMenu;
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const bool bHorizontal = data.IsHorizontal();
    const int nAngle = bHorizontal ? 0 : 90;
    const bool bWordWrap = (data.m_nFlags & 0x02) != 0;

    UINT nFormat = DT_CALCRECT | (bRTL ? DT_RTLREADING : 0);
    RECT rcText = { 0, 0, 0, 0 };
    // With word wrap the measuring rectangle needs the available width beforehand, since that is
    // where DrawText breaks the lines; it then returns the height they need. A single line starts
    // from zero width and grows to its full length, even beyond rc.
    if (bWordWrap) {
        rcText.right = rc.right - rc.left;
        nFormat |= DT_WORDBREAK;
    } else {
        nFormat |= DT_SINGLELINE;
    }
    // The measurement depends on the font, so it has to come after the font is selected. It is
    // also the basis of every alignment step below.
    DrawCaption(hDC, data.m_sText, rcText, nFormat, nAngle);
    if (bRTL && bHorizontal && IsObjectOfClassName(pSrc, "CExtButton"))
        rcText.right += 2;
    const int cxText = rcText.right - rcText.left, cyText = rcText.bottom - rcText.top;
    ::OffsetRect(&rcText, rc.left - rcText.left, rc.top - rcText.top);
    // Bits 0 and 1 place the text across the area: 2 right, 1 centred, else left. Bits 2 to 4
    // place it vertically: 0x10 bottom, 0x04 top, anything else centred. Text 40 wide in an area
    // of 100 moves by 30 when centred and by 60 at the right. Text wider than the area gives a
    // negative shift, so centred text sticks out on both sides.
    const UINT nAlign = data.m_nTextAlignment;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if ((nAlign & 0x03) == 2)
        ::OffsetRect(&rcText, cx - cxText, 0);
    else if ((nAlign & 0x03) == 1)
        ::OffsetRect(&rcText, (cx - cxText) / 2, 0);
    const UINT nVert = nAlign & 0x1C;
    if (nVert == 0x10)
        ::OffsetRect(&rcText, 0, cy - cyText);
    else if (nVert != 0x04)
        ::OffsetRect(&rcText, 0, (cy - cyText) / 2);
    // The text is drawn in a rectangle just as large as it measured; it is not clipped there,
    // since glyphs may reach past their measured advance (the last dot of "..." would go).
    UINT nDraw = ((nAlign & 0x03) == 1 ? DT_CENTER : (nAlign & 0x03) == 2 ? DT_RIGHT : 0)
               | (nVert == 0x10 ? DT_BOTTOM : nVert == 0x04 ? 0 : DT_VCENTER)
               | (bWordWrap ? DT_WORDBREAK : DT_SINGLELINE) | (bRTL ? DT_RTLREADING : 0)
               | DT_NOCLIP;
    // In the flat looks the caption also moves while only the drop-down part is pressed; in the
    // base look it stays in place.
    if (bPressed || (bFlatDisabled && data.IsDropDownPressed())) {
        SIZE offset = { 0, 0 };
        GetFocusRectOffset(offset);
        ::OffsetRect(&rcText, offset.cx, offset.cy);
    }
    // Embossing is left to one case: the base look, disabled, with no forced colour for that state
    // and bit 0x01 clear. It sets its own two colours and does not use clrText.
    if (bFlatDisabled || (data.m_nLastFlags & 0x01) != 0 || bEnabled
        || forced(0) != COLORREF(-1)) {
        DrawCaption(hDC, data.m_sText, rcText, nDraw, nAngle);
    } else {
        // Embossed: a light copy one pixel down and right under the shadow-coloured text.
        RECT rcLight = rcText;
        ::OffsetRect(&rcLight, 1, 1);
        ::SetTextColor(hDC, LookupColor(COLOR_3DHILIGHT, pSrc, lParam));
        // The light copy must be drawn first. The shadow-coloured text then covers it except for
        // the one-pixel edge that makes the letters look engraved.
        DrawCaption(hDC, data.m_sText, rcLight, nDraw, nAngle);
        ::SetTextColor(hDC, LookupColor(COLOR_3DSHADOW, pSrc, lParam));
        DrawCaption(hDC, data.m_sText, rcText, nDraw, nAngle);
    }
    ::SetTextColor(hDC, clrOldText);
    // The data's font belongs to someone else and may be deleted later, which GDI does not do
    // while a font is still selected into a device context.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManagerXP::PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc,
                                             PAINTPUSHBUTTONDATA& data)
{
    PaintPushButtonCaption(dc, rc, data, true);
}

// The flat look: one-colour frames, faces in the theme's highlight colours or gradients.
void CExtPaintManagerXP::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    PaintFlatPushButton(dc, data, false);
}

// The Studio 2008 look: the XP face without the lighter default gradient, gradients only on
// screens with more than 256 colours, and rounded faces on menu bars.
void CExtPaintManagerStudio2008::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    PaintFlatPushButton(dc, data, true);
}

bool CExtPaintManagerXP::IsMenuBarButton(const PAINTPUSHBUTTONDATA& data)
{
    // A button on a menu bar (the bar's slider buttons in their own part excepted).
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(data.m_pHelperSrc);
    // The cast also fails for a null helper, so buttons without a bar object count as not being on
    // a menu bar and get the ordinary square face.
    if (pButton == nullptr)
        return false;
    if (IsObjectOfClassName(data.m_pHelperSrc, "CExtBarSliderButton") && data.m_lParam == 7)
        return false;
    return IsObjectOfClassName(pButton->PmGetBar(), "CExtMenuControlBar");
}

namespace {

void RoundFace(HDC hDC, const RECT& rc, COLORREF clrFill, COLORREF clrOutline)
{
    // One call to RoundRect draws the outline with the pen and fills the inside with the brush.
    // Both are created for this call, and the old objects are selected back before the new ones
    // are deleted, because GDI cannot free an object that is in use.
    HBRUSH hBrush = ::CreateSolidBrush(clrFill);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clrOutline);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush), hOldPen = ::SelectObject(hDC, hPen);
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, 2, 2);
    ::SelectObject(hDC, hOldPen);
    ::SelectObject(hDC, hOldBrush);
    ::DeleteObject(hPen);
    ::DeleteObject(hBrush);
}

} // namespace

// Paints the push buttons of the XP and Studio 2008 looks. It first settles a solid colour for the
// face and one for the drop-down part, then perhaps a gradient pair for the face, and afterwards
// paints in the same order as the base look: drop-down part, face, frames, arrow, content.
void CExtPaintManagerXP::PaintFlatPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data,
                                             bool bStudio2008)
{
    const RECT rcButton = data.m_rcClient;
    if (::IsRectEmpty(&rcButton) || dc.GetSafeHdc() == nullptr)
        return;
    if (extpaint::IsRibbonPaintedButton(data.m_pHelperSrc)) {
        PaintRibbonButton(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bRTL = data.IsPushButtonRightToLeft();
    ClearDisabledPushButtonStates(data);
    const bool bHorizontal = data.IsHorizontal(), bFlat = data.IsFlat();
    const bool bHot = data.IsHover(), bPressed = data.IsPushed(), bThird = data.IsThirdState();
    const bool bEnabled = data.IsEnabled(), bFrameWhenFlat = data.IsFrameWhenFlat();
    const bool bDefault = data.IsDefaultButton(), bDropPressed = data.IsDropDownPressed();
    const bool bSplit = data.IsSplitDropDown();
    const COLORREF clrForced = data.GetFaceColor();
    const bool bForcedFace = clrForced != COLORREF(-1);
    auto color = [&](int nIndex) { return LookupColor(nIndex, pSrc, lParam); };
    auto lighter = [&](COLORREF clr, double lfLight, double lfSat) {
        // The computed colour is mapped to one the device can show, which matters on screens with
        // a palette, where a fill might otherwise be dithered.
        return ::GetNearestColor(hDC, PmAdjustColorHLS(clr, 0.0, lfLight, lfSat));
    };

    const COLORREF clrOldText = ::GetTextColor(hDC);
    const COLORREF clrOldBk = ::GetBkColor(hDC);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    COLORREF clrFace, clrDrop;
    // This points at two neighbouring colour indexes in m_arrButtonHighlightIds: entries 0 and 1
    // for hover, 2 and 3 for pressed, 4 and 5 for both. Null means a solid face in clrFace.
    const int* pPair = nullptr;
    if (bForcedFace) {
        clrFace = clrDrop = clrForced;
    } else if (!bHot && !bPressed && !bThird && !bDefault && !bDropPressed) {
        clrFace = clrDrop = bFlat ? color(CLR_3DFACE_OUT) : color(COLOR_3DFACE);
    } else {
        // Both parts start with the same highlight colour, and the steps below change one or both.
        // Their order counts, since later ones overwrite earlier ones.
        clrFace = clrDrop = color(CLR_3DFACE_IN);
        if (bPressed || bDefault || bDropPressed) {
            if (bDefault)
                clrFace = clrDrop = lighter(color(2003), 0.2, 0.0);
            // Only the pressed part changes here: the drop-down if that is pressed, otherwise the
            // face. A pressed button under the mouse gets colour 2003 on its face while the
            // drop-down part keeps the highlight. In the Studio 2008 look a default button comes
            // through here as well, which replaces its lighter face colour with the plain
            // highlight.
            if (bPressed || bDropPressed || bStudio2008)
                (bDropPressed ? clrDrop : clrFace) = bHot ? color(2003) : color(CLR_3DFACE_IN);
        }
        if (bSplit && bPressed && !bHot && !bDropPressed)
            clrDrop = color(CLR_3DFACE_OUT);
        if (bThird && !bHot && !bPressed)
            clrFace = lighter(clrFace, 0.5, 0.5);
        // Both states together are tested first, or hover alone would win. The XP look also gives
        // an idle default button the hover pair, lightened further down. With only the third state
        // or only a pressed drop-down part the pair stays null and the face is solid.
        if (bHot && bPressed)
            pPair = m_arrButtonHighlightIds + 4;
        else if (bHot || (!bStudio2008 && bDefault && !bPressed))
            pPair = m_arrButtonHighlightIds;
        else if (bPressed)
            pPair = m_arrButtonHighlightIds + 2;
    }
    const COLORREF clrBorder = (bHot || bPressed || bDropPressed || bFlat) ? color(2004)
                                                                          : color(COLOR_3DSHADOW);
    const bool bPushedLook = (bPressed && !bSplit) || bDropPressed;

    RECT rcFace = rcButton, rcContent = rcButton, rcDropDown = { 0, 0, 0, 0 };
    if (data.HasDropDown()) {
        LayoutPushButtonDropDown(data, bRTL, rcContent, rcDropDown);
        // An idle drop-down part is not filled, so what is already on the device context remains
        // there. Without a split, the face fill further down may still cover it, as rcFace is then
        // the whole button.
        if ((!data.IsNoBackground() && (bHot || bDropPressed)) || bForcedFace)
            FillRectColor(dc, rcDropDown, clrDrop);
        if (bSplit) {
            rcFace = rcContent;
            if ((bPushedLook || !bFlat || bHot) && (!bFlat || bFrameWhenFlat))
                extpaint::FrameSolid(hDC, rcDropDown, clrBorder);
        }
    }

    const bool bMenuBar = bStudio2008 && IsMenuBarButton(data);
    // With 8 bits per pixel or fewer a gradient would have too few colours, so the pair is dropped
    // and the solid colour takes over. The XP look does not make this test.
    if (bStudio2008 && GetScreenColorDepth() <= 8)
        pPair = nullptr;
    if (bMenuBar) {
        // A menu bar button at rest paints no face at all. When hot or pressed it is built from
        // the outside in: a white rounded rim, the bordered face one pixel inside it and, when
        // pressed, a fill one pixel further in that leaves the border visible.
        if (!data.IsNoBackground() && (bHot || bPressed)) {
            RoundFace(hDC, rcFace, RGB(255, 255, 255), RGB(255, 255, 255));
            RECT rcInner = rcFace;
            ::InflateRect(&rcInner, -1, -1);
            RoundFace(hDC, rcInner, clrFace, clrBorder);
            if (bPressed) {
                ::InflateRect(&rcInner, -1, -1);
                if (GetScreenColorDepth() > 8)
                    extpaint::FillGradient(hDC, rcInner, color(3043), color(3044), true);
                else
                    FillRectColor(dc, rcInner, color(COLOR_WINDOW));
            }
        }
    } else if (!data.IsNoBackground() || bThird || bForcedFace) {
        // The third state is painted even on a button without a background, which the base look
        // does not do. A negative index in the pair means that the theme has no gradient for this
        // state, and clrFace is used.
        if (pPair == nullptr || pPair[0] < 0 || pPair[1] < 0) {
            FillRectColor(dc, rcFace, clrFace);
        } else {
            COLORREF clr1 = color(pPair[0]), clr2 = color(pPair[1]);
            // This tells an idle default button from a hot one, since both use the same pair: its
            // two colours are made lighter. As soon as the button is hot, pressed or has its
            // drop-down open, the pair is used at full strength.
            if (!bStudio2008 && bDefault && !bHot && !bPressed && !bDropPressed) {
                clr1 = lighter(clr1, 0.2, 0.0);
                clr2 = lighter(clr2, 0.2, 0.0);
            }
            // The pair's first colour at the top of a horizontal button, at the left of a
            // vertical one.
            extpaint::FillGradient(hDC, rcFace, clr1, clr2, bHorizontal);
        }
    }

    if (bMenuBar) {
        // The rounded face carries its own outline.
    } else if (bPressed || bThird || bDropPressed) {
        if (!bFlat || bFrameWhenFlat)
            extpaint::FrameSolid(hDC, rcFace, clrBorder);
    } else if (bFlat) {
        if (bHot && bFrameWhenFlat)
            extpaint::FrameSolid(hDC, rcFace, clrBorder);
    } else {
        extpaint::FrameSolid(hDC, rcFace, clrBorder);
        // The second frame only shows on a split button, where it encloses both parts. On other
        // buttons rcFace is the whole button and the same line is drawn again in the same colour.
        if (bHot)
            extpaint::FrameSolid(hDC, rcButton, clrBorder);
    }

    // A theme may set its own arrow colours for enabled and disabled buttons. The value -1 stands
    // for not set and falls back to the button text or shadow colour.
    const COLORREF clrArrow =
        bEnabled ? (m_clrDropDownArrow != COLORREF(-1) ? m_clrDropDownArrow : color(COLOR_BTNTEXT))
                 : (m_clrDropDownArrowDisabled != COLORREF(-1) ? m_clrDropDownArrowDisabled
                                                               : color(COLOR_3DSHADOW));
    PaintPushButtonArrow(dc, data, rcDropDown, bPushedLook, bRTL, true, clrArrow);

    ::SetBkColor(hDC, clrFace);
    PaintPushButtonContent(dc, rcContent, data);
    ::SetBkMode(hDC, nOldMode);
    ::SetBkColor(hDC, clrOldBk);
    ::SetTextColor(hDC, clrOldText);
}

// ---- spin buttons and slider -----------------------------------------------------------------

void CExtPaintManager::PaintSpinArrow(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                                      CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    const bool bHorizontal = (dwStates & __EXT_SPIN_HORIZONTAL) != 0;
    const bool bEnabled = (dwStates & __EXT_SPIN_ENABLED) != 0;
    // Pressed and hot count only for an enabled spin, so the painting below never mixes the
    // disabled look with a pushed offset or a hover colour.
    const bool bPressed = bEnabled && (dwStates & __EXT_SPIN_PRESSED) != 0;
    const bool bHot = bEnabled && (dwStates & __EXT_SPIN_HOT) != 0;
    // The arrow is sized to two thirds of the shorter side, but never below 6. A half of 16 by 9
    // gives 6 and one of 24 by 18 gives 12.
    const int s = std::max(6, ::MulDiv(std::min(rc.right - rc.left, rc.bottom - rc.top), 2, 3));
    const int nDpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    // The framework's point font: tenths of a point for the device's vertical DPI.
    LOGFONTA lf = {};
    // The size is already in device pixels, so the DPI is divided out and multiplied in again. For
    // s = 12 at 96 DPI the inner result is 120 and the height -16; at 192 DPI it is 60 and again
    // -16. The negative sign asks for the character height without the internal leading.
    lf.lfHeight = -::MulDiv(::MulDiv(10 * s, 96, nDpiY > 0 ? nDpiY : 96), nDpiY, 720);
    // Marlett is a symbol font. Without this character set the font mapper may choose a text font,
    // and digits would appear instead of arrows.
    lf.lfCharSet = SYMBOL_CHARSET;
    lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    // Nothing has been selected or changed yet, so a failed font leaves the device context as it
    // was and the spin simply has no arrow.
    if (hFont == nullptr)
        return;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // In Marlett the characters 3, 4, 5 and 6 are triangles pointing left, right, up and down. On
    // a horizontal spin, bUp therefore means the left half.
    const char* strGlyph = bHorizontal ? (bUp ? "3" : "4") : (bUp ? "5" : "6");
    RECT rcText = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strGlyph, 1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    const int cx = rcText.right - rcText.left, cy = rcText.bottom - rcText.top;
    RECT r = { rc.left + (rc.right - rc.left - cx) / 2, rc.top + (rc.bottom - rc.top - cy) / 2,
               0, 0 };
    r.right = r.left + cx;
    r.bottom = r.top + cy;
    // A glyph of even width cannot sit exactly on the middle column, so it starts one pixel
    // further right. This is done before the pushed offset, which then adds to it.
    if ((cx & 1) == 0)
        r.left += 1;
    if (bPressed) {
        SIZE offset = { 0, 0 };
        GetFocusRectOffset(offset);
        ::OffsetRect(&r, offset.cx, offset.cy);
    }
    const COLORREF clrOld = ::GetTextColor(hDC);
    // The fixed dark blue needs both hover and the hot-track style; an enabled arrow otherwise has
    // the button text colour. A disabled one is drawn twice, a light copy one pixel down and right
    // and then the text over it, and does not depend on the flat style.
    if (bEnabled) {
        ::SetTextColor(hDC, (bHot && (dwStates & __EXT_SPIN_HOT_TRACK) != 0)
                                ? RGB(0, 0, 128) : LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam));
        DrawCaption(hDC, strGlyph, r, DT_SINGLELINE, 0);
    } else {
        RECT rLight = r;
        ::OffsetRect(&rLight, 1, 1);
        ::SetTextColor(hDC, LookupColor(COLOR_WINDOW, pHelperSrc, lParam));
        DrawCaption(hDC, strGlyph, rLight, DT_SINGLELINE, 0);
        ::SetTextColor(hDC, LookupColor(CLR_TEXT_DISABLED, pHelperSrc, lParam));
        DrawCaption(hDC, strGlyph, r, DT_SINGLELINE, 0);
    }
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
}

void CExtPaintManager::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                                       CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bEnabled = (dwStates & __EXT_SPIN_ENABLED) != 0;
    const bool bPressed = bEnabled && (dwStates & __EXT_SPIN_PRESSED) != 0;
    const bool bHot = bEnabled && (dwStates & __EXT_SPIN_HOT) != 0;
    const bool bFlat = (dwStates & __EXT_SPIN_FLAT) != 0;
    const bool bFrameWhenFlat = (dwStates & __EXT_SPIN_FRAME_WHEN_FLAT) != 0;
    // The face has the same colour in all states here. The base look shows pressed and hot only
    // through the frames and the arrow, so the fill must come first and the arrow last.
    FillRectIdx(dc, rc, COLOR_3DFACE, pHelperSrc, lParam);
    if (bPressed) {
        if (!bFlat || bFrameWhenFlat)
            Frame3DIdx(dc, rc, CLR_3DSHADOW_IN, CLR_3DHILIGHT_IN, pHelperSrc, lParam);
    } else {
        if (!bFlat || (bHot && bFrameWhenFlat))
            Frame3DIdx(dc, rc, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pHelperSrc, lParam);
        // As on a raised push button, hover adds a dark outer frame over the one just drawn and
        // repeats the raised frame one pixel inside.
        if (!bFlat && bHot) {
            Frame3DIdx(dc, rc, CLR_3DSHADOW_OUT, CLR_3DDKSHADOW_OUT, pHelperSrc, lParam);
            RECT rcInner = rc;
            ::InflateRect(&rcInner, -1, -1);
            Frame3DIdx(dc, rcInner, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pHelperSrc, lParam);
        }
    }
    PaintSpinArrow(dc, rc, bUp, dwStates, pHelperSrc, lParam);
}

namespace {

// The style bits of one spin half, decoded once for the XP and Office 2003 painters so that both
// apply the same rules for states and frames.
struct SpinHalfState
{
    // The order of this declaration matters: members are initialised in it, and bPressed and bHot
    // read bEnabled. With bEnabled placed later they would read an unset value.
    bool bEnabled, bPressed, bHot, bFlat, bFrameWhenFlat, bHorizontal;
    explicit SpinHalfState(DWORD dwStates)
        : bEnabled((dwStates & __EXT_SPIN_ENABLED) != 0)
        , bPressed(bEnabled && (dwStates & __EXT_SPIN_PRESSED) != 0)
        , bHot(bEnabled && (dwStates & __EXT_SPIN_HOT) != 0)
        , bFlat((dwStates & __EXT_SPIN_FLAT) != 0)
        , bFrameWhenFlat((dwStates & __EXT_SPIN_FRAME_WHEN_FLAT) != 0)
        , bHorizontal((dwStates & __EXT_SPIN_HORIZONTAL) != 0)
    {
    }
    // The one-colour frame of the flat looks: pressed unless flat without frame, else
    // when not flat or hot with the frame-when-flat style.
    bool HasFlatFrame() const
    {
        // Flat spins draw a frame only with the frame-when-flat style, and then only while hot or
        // pressed; spins that are not flat have one in every state. The caller picks its colour.
        return bPressed ? (!bFlat || bFrameWhenFlat) : (!bFlat || (bHot && bFrameWhenFlat));
    }
};

} // namespace

void CExtPaintManagerXP::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const SpinHalfState st(dwStates);
    auto color = [&](int nIndex) { return LookupColor(nIndex, pHelperSrc, lParam); };
    // Pressed is tested before hover, so a spin held down under the mouse shows the pressed
    // colour. The flat style matters only at rest, where it selects the bar's face colour instead
    // of the plain button face.
    const COLORREF clrFill = st.bPressed ? color(2003)
                           : st.bHot     ? color(CLR_3DFACE_IN)
                           : st.bFlat    ? color(CLR_3DFACE_OUT)
                                         : color(COLOR_3DFACE);
    FillRectColor(dc, rc, clrFill);
    if (st.HasFlatFrame())
        extpaint::FrameSolid(dc.GetSafeHdc(), rc,
                             (st.bHot || st.bPressed || st.bFlat) ? color(2004)
                                                                  : color(COLOR_3DSHADOW));
    PaintSpinArrow(dc, rc, bUp, dwStates, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2003::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp,
                                                 DWORD dwStates, CObject* pHelperSrc,
                                                 LPARAM lParam)
{
    // In high contrast mode gradients are avoided and the XP version paints everything, including
    // the arrow, so this must return right after it.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintSpinButton(dc, rc, bUp, dwStates, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    const SpinHalfState st(dwStates);
    auto color = [&](int nIndex) { return LookupColor(nIndex, pHelperSrc, lParam); };
    // The value -1 stands for no gradient and is kept when the spin is neither hot nor pressed.
    // Each of the other three combinations has its own pair: hot 3021 and 3022, pressed 3023 and
    // 3024, both 3025 and 3026.
    int nFirst = -1, nSecond = -1;
    if (st.bHot) {
        nFirst = st.bPressed ? 3025 : 3021;
        nSecond = st.bPressed ? 3026 : 3022;
    } else if (st.bPressed) {
        nFirst = 3023;
        nSecond = 3024;
    }
    if (nFirst < 0)
        FillRectColor(dc, rc, st.bFlat ? color(CLR_3DFACE_OUT) : color(COLOR_3DFACE));
    else // the first colour at the top of an up-down spin, at the left of a sideways one
        extpaint::FillGradient(dc.GetSafeHdc(), rc, color(nFirst), color(nSecond),
                               !st.bHorizontal);
    // Unlike in the XP version, the flat style alone does not choose the highlight border. It
    // makes no difference for a flat spin at rest, because HasFlatFrame gives that one no frame.
    if (st.HasFlatFrame())
        extpaint::FrameSolid(dc.GetSafeHdc(), rc,
                             (st.bHot || st.bPressed) ? color(2004) : color(COLOR_3DSHADOW));
    PaintSpinArrow(dc, rc, bUp, dwStates, pHelperSrc, lParam);
}

bool CExtPaintManager::PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorizontal,
                                          bool bEnabled, CObject* pHelperSrc, LPARAM lParam)
{
    (void)bHorizontal;
    (void)bEnabled;
    if (!IsPaintable(dc, rc))
        return false;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    extpaint::FrameSolid(dc.GetSafeHdc(), rc, LookupColor(CLR_3DSHADOW_OUT, pHelperSrc, lParam));
    // The result tells whether the channel was painted here; it is false only for an area that
    // cannot be painted. Direction and enabled state do not change the look.
    return true;
}

bool CExtPaintManager::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal,
                                        bool bLeftTop, bool bBoth, bool bRightBottom,
                                        bool bEnabled, bool bPushed, bool bFocused, bool bHover,
                                        CObject* pHelperSrc, LPARAM lParam)
{
    (void)bLeftTop;
    (void)bBoth;
    (void)bRightBottom;
    (void)bFocused;
    if (!IsPaintable(dc, rc))
        return false;
    // The thumb is an empty push button, so it takes the look of the current theme's buttons by
    // itself. It stays a rectangle: the flags for a pointed end are ignored, and so is the focus.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, bHorizontal, false, bHover, bPushed,
                               false, bEnabled, false);
    // PaintPushButton reads the lookup parameter from the data and has no argument for it, so it
    // must be set before the call or the helper's colours would be looked up without it.
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    return true;
}

bool CExtPaintManager::PaintSliderTics(CDC& dc, const RECT& rc, bool bHorizontal, bool bEnabled,
                                       CObject* pHelperSrc, LPARAM lParam)
{
    // The trackbar's own ticks fit every theme.
    (void)dc;
    (void)rc;
    (void)bHorizontal;
    (void)bEnabled;
    (void)pHelperSrc;
    (void)lParam;
    return false;
}

// ---- small bar parts -------------------------------------------------------------------------

void CExtPaintManager::PaintResizeGripGlyph(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    // The diagonal resize arrow into the lower-right corner.
    PaintGlyphEntry(dc, rc, 34, LookupColor(COLOR_BTNTEXT));
}

void CExtPaintManager::PaintDotRow(CDC& dc, const RECT& rc, COLORREF clrDot, COLORREF clrShadow,
                                   int nVerticalOffset, int nCount)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || nCount <= 0)
        return;
    // The row may be wider than the rectangle: it then starts left of it, unclipped.
    const int nLeft = rc.left + ((rc.right - rc.left) - 4 * nCount) / 2;
    // Each dot takes a cell of 4 pixels: two for the dot, one for its shadow and one free. Five
    // dots in a rectangle 40 wide and 11 high start 10 pixels from the left and, with no vertical
    // offset, 5 from the top.
    const int nTop = rc.top + ((rc.bottom - rc.top) - 3) / 2 + 1 + nVerticalOffset;
    for (int i = 0; i < nCount; ++i) {
        const int x = nLeft + 4 * i;
        // The shadow goes first, one pixel down and right, so that the dot covers all of it but an
        // edge.
        extpaint::FillSolid(hDC, RECT{ x + 1, nTop + 1, x + 3, nTop + 3 }, clrShadow);
        extpaint::FillSolid(hDC, RECT{ x, nTop, x + 2, nTop + 2 }, clrDot);
    }
}

namespace {

// Two-pixel dots every four pixels from the row's left edge plus the offset, each over a
// light copy one pixel down and right.
void PaintGripDotRow(HDC hDC, const RECT& rc, COLORREF clrLight, COLORREF clrDark, int nOffset,
                     int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const int x = rc.left + nOffset + i * 4;
        extpaint::FillSolid(hDC, RECT{ x + 1, rc.top + 1, x + 3, rc.top + 3 }, clrLight);
        extpaint::FillSolid(hDC, RECT{ x, rc.top, x + 2, rc.top + 2 }, clrDark);
    }
}

} // namespace

void CExtPaintManager::PaintDottedGrip(CDC& dc, const RECT& rc, LPARAM lValue)
{
    if (!IsPaintable(dc, rc))
        return;
    const COLORREF clrLight = LookupColor(COLOR_WINDOW), clrDark = LookupColor(COLOR_3DDKSHADOW);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // Rows of dots centred in the grip, one row every four pixels.
    const int nCount = std::max(0, (cx - 3) / 4 + 1);
    // A dot with its copy is 3 pixels wide and the next one starts 4 further on. A grip 22 wide
    // takes (22 - 3) / 4 + 1 = 5 dots, which cover 19 pixels and leave an offset of 1. The
    // division rounds toward zero, so a grip of 1 or 2 pixels still gets one dot.
    const int nRows = std::max(0, (cy - 3) / 4 + 1);
    const int nOffsetX = (cx - ((nCount - 1) * 4 + 3)) / 2;
    const int nOffsetY = (cy - ((nRows - 1) * 4 + 3)) / 2;
    for (int r = 0; r < nRows; ++r) {
        RECT rcRow = rc;
        rcRow.top = rc.top + nOffsetY + r * 4;
        PaintGripDotRow(dc.GetSafeHdc(), rcRow, clrLight, clrDark, nOffsetX, nCount);
    }
}

void CExtPaintManager::PaintToolbarExpandButton(CDC& dc, const RECT& rcButton, bool bHorizontal,
                                                bool bNothingHidden, bool bEnabled,
                                                bool bPushed, bool bHover,
                                                CObject* pHelperSrc, LPARAM lParam,
                                                LPARAM lValue)
{
    RECT rc = rcButton;
    // The edges may come in swapped, and the size test and the glyph placement below both need
    // positive widths and heights.
    NormalizeRect(rc);
    if (!IsPaintable(dc, rc))
        return;
    // The face is an empty button over which the glyphs are painted afterwards. The bar's
    // direction is not passed on to it: bHorizontal only chooses the glyphs and where they go.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, true, true, bHover, bPushed, false,
                               bEnabled, true, false, false, false, lValue != 0, 9);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    PaintToolbarExpandGlyphs(dc, rc, bHorizontal, bNothingHidden, bEnabled, bPushed,
                             ExtGlyphTableEntry(bHorizontal ? 60 : 62),
                             ExtGlyphTableEntry(bHorizontal ? 66 : 68), false, false,
                             pHelperSrc, lParam);
}

void CExtPaintManager::NormalizeRect(RECT& rc)
{
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
}

void CExtPaintManager::PaintToolbarExpandGlyphs(CDC& dc, const RECT& rcButton, bool bHorizontal,
                                                bool bNothingHidden, bool bEnabled,
                                                bool bPushed, const CExtGlyphBitmap& glyphArrow,
                                                const CExtGlyphBitmap& glyphMore, bool bFlatLook,
                                                bool bSwapVertical, CObject* pHelperSrc,
                                                LPARAM lParam)
{
    RECT rc = rcButton;
    SIZE offset = { 0, 0 };
    // The offset is needed even when the button is not pushed, because the distance of the glyphs
    // from the edges is derived from it: three pixels for every pixel of offset, and at least
    // three. Offsets of 0 and 1 give 3, an offset of 2 gives 6.
    GetFocusRectOffset(offset);
    if (bPushed)
        ::OffsetRect(&rc, offset.cx, offset.cy);
    const int gap = 3 * std::max<int>(1, bHorizontal ? offset.cy : offset.cx);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int w1 = glyphArrow.GetWidth(), h1 = glyphArrow.GetHeight();
    const int w2 = glyphMore.GetWidth(), h2 = glyphMore.GetHeight();
    POINT ptArrow, ptMore;
    // On a horizontal bar the arrow sits at the bottom and the hidden-buttons glyph at the top; on
    // a vertical bar they are at the left and the right. On the other axis each is centred by its
    // own size, as the two may differ.
    if (bHorizontal) {
        ptArrow = POINT{ rc.left + (w - w1) / 2, rc.bottom - gap - h1 };
        ptMore = POINT{ rc.left + (w - w2) / 2, rc.top + gap };
    } else {
        ptArrow = POINT{ rc.left + gap, rc.top + (h - h1) / 2 };
        ptMore = POINT{ rc.right - gap - w2, rc.top + (h - h2) / 2 };
    }
    if (bFlatLook) {
        // The flat looks set the hidden-buttons glyph one pixel further along the bar and
        // may put the arrow at the far side of a vertical bar.
        if (bHorizontal)
            ptMore.x += 1;
        else
            ptMore.y += 1;
        if (!bHorizontal && bSwapVertical) {
            // The glyphs trade places but keep their distance from the edges, so their widths must
            // be accounted for. With a button from 0 to 30, a gap of 3 and widths of 5 and 8, the
            // arrow goes from 3 to 22 and the other glyph from 19 to 3; the arrow then ends at 27,
            // three pixels from the edge.
            const POINT ptA = ptArrow;
            ptArrow = POINT{ ptMore.x + w2 - w1, ptArrow.y };
            ptMore = POINT{ ptA.x, ptMore.y };
        }
    }
    if (bEnabled) {
        const COLORREF arr[2] = { 0, LookupColor(CLR_TEXT_OUT, pHelperSrc, lParam) };
        PaintGlyphAt(dc, ptArrow.x, ptArrow.y, glyphArrow, arr);
        // The second glyph appears only when the bar really hides buttons.
        if (!bNothingHidden)
            PaintGlyphAt(dc, ptMore.x, ptMore.y, glyphMore, arr);
        return;
    }
    const COLORREF arrDark[2] = { 0, LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam) };
    // Disabled, the arrow alone is drawn, whether or not buttons are hidden. The light copy
    // beneath it belongs to the raised look; the flat looks show just the shadow-coloured arrow.
    if (!bFlatLook) {
        const COLORREF arrLight[2] = { 0, LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam) };
        PaintGlyphAt(dc, ptArrow.x + 1, ptArrow.y + 1, glyphArrow, arrLight);
    }
    PaintGlyphAt(dc, ptArrow.x, ptArrow.y, glyphArrow, arrDark);
}

void CExtPaintManagerXP::PaintToolbarExpandButton(CDC& dc, const RECT& rcButton,
                                                  bool bHorizontal, bool bNothingHidden,
                                                  bool bEnabled, bool bPushed, bool bHover,
                                                  CObject* pHelperSrc, LPARAM lParam,
                                                  LPARAM lValue)
{
    RECT rc = rcButton;
    NormalizeRect(rc);
    if (!IsPaintable(dc, rc))
        return;
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, true, true, bHover, bPushed, false,
                               bEnabled, true, false, false, false, lValue != 0, 9);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    // The theme's own glyphs are stored in pairs of arrow and hidden-buttons glyph: entries 0 and
    // 1 for horizontal bars, 2 and 3 for vertical ones. If either is missing, the button keeps its
    // face but shows no glyph.
    const CExtGlyphBitmap* pArrow = m_arrExpandGlyphs[bHorizontal ? 0 : 2];
    const CExtGlyphBitmap* pMore = m_arrExpandGlyphs[bHorizontal ? 1 : 3];
    if (pArrow == nullptr || pMore == nullptr)
        return;
    PaintToolbarExpandGlyphs(dc, rc, bHorizontal, bNothingHidden, bEnabled, bPushed, *pArrow,
                             *pMore, true, (m_nXpOptions & 0x04) != 0, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintToolbarExpandButton(CDC& dc, const RECT& rcButton,
                                                        bool bHorizontal, bool bNothingHidden,
                                                        bool bEnabled, bool bPushed,
                                                        bool bHover, CObject* pHelperSrc,
                                                        LPARAM lParam, LPARAM lValue)
{
    // Without a native theme the button falls back to the raised base look and not to the flat XP
    // one.
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintToolbarExpandButton(dc, rcButton, bHorizontal, bNothingHidden,
                                                   bEnabled, bPushed, bHover, pHelperSrc,
                                                   lParam, lValue);
        return;
    }
    RECT rc = rcButton;
    NormalizeRect(rc);
    if (!IsPaintable(dc, rc))
        return;
    // The handle stays null when the helper is not a bar button or has no bar yet, and the part is
    // then drawn without a window.
    HWND hWndBar = nullptr;
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<CExtPmBarButtonQuery*>(pHelperSrc))
        if (CWnd* pBar = pButton->PmGetBar())
            hWndBar = pBar->GetSafeHwnd();
    // Part 1 of the TOOLBAR class is the plain button, and its states 1, 2 and 3 are normal, hot
    // and pressed. Hover is tested before pushed.
    DrawThemedPart(hWndBar, L"TOOLBAR", dc.GetSafeHdc(), 1, bHover ? 2 : bPushed ? 3 : 1, rc,
                   &rc);
    const CExtGlyphBitmap& glyphArrow = ExtGlyphTableEntry(bHorizontal ? 60 : 62);
    const CExtGlyphBitmap& glyphMore = ExtGlyphTableEntry(bHorizontal ? 66 : 68);
    // The colours come straight from the system and not from the paint manager's table. A disabled
    // button uses grey text and is not embossed.
    const COLORREF arr[2] = { 0, ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT) };
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (bHorizontal) {
        // The distance from the edge is a fixed 3 pixels and there is no pushed offset, so the
        // glyphs stay still while the themed background changes.
        PaintGlyphAt(dc, rc.left + (w - glyphArrow.GetWidth()) / 2,
                     rc.bottom - 3 - glyphArrow.GetHeight(), glyphArrow, arr);
        if (!bNothingHidden)
            PaintGlyphAt(dc, rc.left + (w - glyphMore.GetWidth()) / 2, rc.top + 3, glyphMore,
                         arr);
    } else {
        PaintGlyphAt(dc, rc.left + 3, rc.top + (h - glyphArrow.GetHeight()) / 2, glyphArrow,
                     arr);
        if (!bNothingHidden)
            PaintGlyphAt(dc, rc.right - 3 - glyphMore.GetWidth(),
                         rc.top + (h - glyphMore.GetHeight()) / 2, glyphMore, arr);
    }
}

// ---- ribbon answers --------------------------------------------------------------------------

bool CExtPaintManager::MeasureRibbonQuickAccessExpandButton(CObject* pHelperSrc,
                                                            CObject* pExpandButton,
                                                            LPARAM lParam)
{
    // The size is fixed and not scaled for DPI. The result is true even if the object is no button
    // and nothing was set.
    if (CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pExpandButton))
        pButton->PmSetSize(SIZE{ 13, 22 });
    return true;
}

// ---- screen tips -----------------------------------------------------------------------------

void CExtPaintManager::GetScreenTipMargins(RECT& rcMargins, CObject* pScreenTip, LPARAM lParam1,
                                           LPARAM lParam2)
{
    // A tip that holds only its main text has no margins.
    if (const CExtPmScreenTipQuery* pTip = dynamic_cast<CExtPmScreenTipQuery*>(pScreenTip)) {
        // Text 2 is the main text, and it must be present while 0, 1 and 3 are all empty. A tip
        // without any text therefore fails the first test and keeps the ordinary margins.
        bool bOnlyMainText = !IsEmptyText(pTip->PmGetScreenTipText(2));
        for (int i : { 0, 1, 3 })
            if (!IsEmptyText(pTip->PmGetScreenTipText(i)))
                bOnlyMainText = false;
        // All four margins are set to zero here; in every other case, including an object that is
        // no screen tip, they are 5 pixels, scaled separately for the horizontal and the vertical
        // DPI.
        if (bOnlyMainText) {
            ::SetRectEmpty(&rcMargins);
            return;
        }
    }
    ::SetRect(&rcMargins, ScaleForDpi(5, 0), ScaleForDpi(5, 1), ScaleForDpi(5, 0),
              ScaleForDpi(5, 1));
}

int CExtPaintManager::GetScreenTipSeparatorHeight(CObject* pScreenTip, LPARAM lParam1,
                                                  LPARAM lParam2)
{
    const CExtPmScreenTipQuery* pTip = dynamic_cast<CExtPmScreenTipQuery*>(pScreenTip);
    // Bit 0x01 of the flags switches the separator on. Without it, or for an object that is no
    // screen tip, the height is 0, so a layout can add the result without a test.
    return (pTip != nullptr && (pTip->PmGetScreenTipFlags() & 0x01) != 0) ? ScaleForDpi(11, 1) : 0;
}
