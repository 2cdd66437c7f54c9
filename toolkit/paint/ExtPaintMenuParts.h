// Pieces of popup-menu item painting that the classic looks and the native theme share:
// the item states read from a record, the layout of the icon gutter, and the placing and
// drawing of item texts, accelerators and submenu arrows.
#pragma once

#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtCmdIcon.h"

namespace extmenu {

void FillBrush(HDC hDC, const RECT& rc, HBRUSH hBrush, COLORREF clrFallback);
SIZE MeasureSingleLine(HDC hDC, LPCSTR strText, bool bRightToLeft);
// One line of item text through the toolkit's text engine.
void DrawSingleLine(HDC hDC, LPCSTR strText, const RECT& rc, bool bRightToLeft);
// The item text's rectangle in the text area: measured, centred vertically or, above a
// secondary text, at the top; right to left at the area's right end.
RECT PlaceItemText(HDC hDC, LPCSTR strText, const RECT& rcText, bool bRightToLeft,
                   bool bAboveSecondary);
// The same for a text measured by the caller.
RECT PlaceMeasuredItemText(const SIZE& size, const RECT& rcText, bool bRightToLeft,
                           bool bAboveSecondary);
// The accelerator's rectangle: centred vertically in the area, 16 pixels away from its
// trailing end (its right end, right to left its left end).
RECT PlaceAccelerator(HDC hDC, LPCSTR strText, const RECT& rcArea, bool bRightToLeft);
bool HasText(LPCSTR strText);
bool HasIcon(const CExtCmdIcon* pIcon);
// The submenu arrow's square area at the trailing end of the item deflated by 3.
RECT MenuArrowArea(const RECT& rcItem, bool bRightToLeft);
// The "Marlett" arrow of a submenu in the DC's text colour, its leading edge 2 pixels in.
void PaintArrowCharacter(HDC hDC, const RECT& rcArrow, bool bRightToLeft, HFONT hGlyphFont);
// The line between the command part and the arrow part of an unselected split item.
void PaintSplitSeparator(CExtPaintManager& pm, CDC& dc, const RECT& rcArrow, const RECT& rcText,
                         bool bRightToLeft, CObject* pHelperSrc, LPARAM lParam);
// The text of an item's in-place field: 5 pixels in at the leading side, 2 elsewhere,
// single line, no prefix; nothing for an empty text.
void DrawInPlaceText(HDC hDC, const PAINTMENUITEMDATA& data, const RECT& rcField, COLORREF clr,
                     HFONT hFont, bool bRightToLeft);

// The states of a menu item from its record's flag bytes.
struct MenuItemStates
{
    bool bPopup, bSelected, bChecked, bRadio, bIndeterminate, bEnabled, bRare, bRarePrev;
    bool bRareNext, bNoBackground, bGlyphArrow, bSplit, bArrowActive;

    explicit MenuItemStates(const PAINTMENUITEMDATA& data)
    {
        const BYTE f = data.m_nFlags, f2 = data.m_nFlags2;
        bPopup = (f & 0x01) != 0;
        bSelected = (f & 0x02) != 0;
        bChecked = (f & 0x04) != 0;
        bRadio = (f & 0x08) != 0;
        bIndeterminate = (f & 0x10) != 0;
        bEnabled = (f & 0x20) != 0;
        bRare = (f & 0x40) != 0;
        bRarePrev = (f & 0x80) != 0;
        bRareNext = (f2 & 0x01) != 0;
        bNoBackground = (f2 & 0x02) != 0;
        bGlyphArrow = (f2 & 0x04) != 0;
        bSplit = (f2 & 0x08) != 0;
        bArrowActive = (data.m_nFlags3 & 0x01) != 0;
    }
};

// Where the gutter of a menu item puts its icon box, its mark area and its separate check
// box, and the item states that decide what is drawn there.
struct MenuIconLayout
{
    bool bSelected, bChecked, bRadio, bIndeterminate, bEnabled, bIcon, bMarked, bCheckBox;
    SIZE sizeBox;
    RECT rcBox;          // the icon box
    RECT rcMark;         // the box grown by 2: the area of a checked item's mark
    RECT rcCheckBox;     // the separate check box when it is checked

    // nShift moves a box centred in the gutter towards the trailing side (negative: towards
    // the leading edge).
    MenuIconLayout(const PAINTMENUITEMDATA& data, bool bRightToLeft, int nShift)
    {
        const MenuItemStates st(data);
        bSelected = st.bSelected;
        bChecked = st.bChecked;
        bRadio = st.bRadio;
        bIndeterminate = st.bIndeterminate;
        bEnabled = st.bEnabled;
        bIcon = HasIcon(data.m_pIcon);
        bMarked = bChecked || bRadio || bIndeterminate;
        const RECT& rcItem = data.m_rcItem;
        const int g = data.m_nGutterWidth, cyItem = rcItem.bottom - rcItem.top;
        sizeBox = CExtPaintManager::MenuItemIconBoxSize(data.m_pIcon);
        int x;
        if ((data.m_nFlags2 & 0x10) != 0) {
            // Beside a separate check box: centred in the second half of the gutter.
            const int dx = g / 2 + (g / 2 - sizeBox.cx) / 2 - 2;
            x = bRightToLeft ? rcItem.right - dx - sizeBox.cx : rcItem.left + dx;
        } else {
            const int dx = (g - sizeBox.cx) / 2;
            x = bRightToLeft ? rcItem.right - g + dx - nShift : rcItem.left + dx + nShift;
        }
        const int y = rcItem.top + (cyItem - sizeBox.cy) / 2;
        ::SetRect(&rcBox, x, y, x + sizeBox.cx, y + sizeBox.cy);
        rcMark = rcBox;
        ::InflateRect(&rcMark, 2, 2);
        bCheckBox = (data.m_nFlags2 & 0x30) == 0x30;
        if (bRightToLeft)
            ::SetRect(&rcCheckBox, rcItem.right - cyItem, rcItem.top + 1, rcItem.right - 1,
                      rcItem.bottom - 1);
        else
            ::SetRect(&rcCheckBox, rcItem.left + 1, rcItem.top + 1, rcItem.left + cyItem,
                      rcItem.bottom - 1);
    }
    // The check mark centred in the separate check box.
    void DrawCheckBoxMark(HDC hDC, COLORREF clr) const
    {
        const int cx = (rcCheckBox.left + rcCheckBox.right) / 2;
        const int cy = (rcCheckBox.top + rcCheckBox.bottom) / 2;
        extpaint::DrawCheckMark(hDC, cx - 3, cy - 3, clr);
    }
    // The radio dot, indeterminate square or check mark 3 pixels before the box centre.
    void DrawMark(HDC hDC, COLORREF clr) const
    {
        const int mx = rcBox.left + sizeBox.cx / 2 - 3, my = rcBox.top + sizeBox.cy / 2 - 3;
        if (bRadio && !bChecked)
            extpaint::DrawRoundMark(hDC, mx, my, clr);
        else if (bIndeterminate)
            extpaint::DrawSquareMark(hDC, mx, my, clr);
        else
            extpaint::DrawCheckMark(hDC, mx, my, clr);
    }
};

// An item's in-place field: its states, the field rectangle grown by 2 at the left and
// top and by the look's amounts at the right and bottom, and the filled area, which
// reaches over the drop-down button.
struct InPlaceField
{
    bool bDrop, bSelected, bEnabled, bRightToLeft;
    int nButton;
    RECT rcField, rcFill;

    InPlaceField(CExtPaintManager& pm, const PAINTMENUITEMDATA& data, int nGrowRight,
                 int nGrowBottom);
    // The drop-down part: enabled, the combo frame over the whole field; disabled, a frame
    // 2 pixels inside and the drop arrow in the last button width. The field then shrinks
    // by one pixel.
    void PaintDropButton(CExtPaintManager& pm, CDC& dc, const PAINTMENUITEMDATA& data,
                         COLORREF clrFrame, COLORREF clrArrow);
};

} // namespace extmenu
