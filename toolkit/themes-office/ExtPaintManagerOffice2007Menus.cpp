// The Office looks' popup-menu frames, captions and scroll arrows, the tool box's items,
// group bands and separators, and the smaller parts: progress bars, group-box frames, tip
// backgrounds and the popup-menu extras (gutter lines, selection, check frames).
#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"

#include <algorithm>
#include <functional>

namespace {

// The class is matched by its name, and callers make this test before they read MenuStyleOf, so
// for other objects the style bits are not looked at.
bool MenusIsPopupMenu(const CObject* pObject)
{
    return ExtIsKindOfClassName(pObject, "CExtPopupMenuWnd");
}

// The icon-title font of the system, changed by fnAdjust (owned by the caller).
HFONT MenusIconTitleFont(const std::function<void(LOGFONTA&)>& fnAdjust)
{
    // The structure is zeroed and then filled by the system, so fnAdjust starts from the user's
    // icon-title font and changes only the fields it cares about; height and character set stay as
    // the system gave them.
    LOGFONTA lf = {};
    // On failure there is no font at all. MenusWithFontAndColour accepts null, and the text is
    // then drawn in whatever font the device context already holds.
    if (!::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        return nullptr;
    fnAdjust(lf);
    return ::CreateFontIndirectA(&lf);
}

// Text drawn with a font and a colour selected for the time of the call.
void MenusWithFontAndColour(HDC hDC, HFONT hFont, COLORREF clr, const std::function<void()>& fnDraw)
{
    // A null hFont leaves the current font in place, and hOldFont then stays null so that nothing
    // is put back below.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    fnDraw();
    ::SetTextColor(hDC, clrOld);
    // The old font must be back before this returns, because some callers delete hFont right
    // afterwards and GDI does not delete a font that is still selected into a device context.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

} // namespace

// ---- popup menus ---------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu,
                                                           LPARAM lParam)
{
    // Only a popup menu in the skinned state takes its borders from the skin. A missing picture
    // falls through to the base at the end, so the menu does not reserve room for a frame that
    // cannot be drawn.
    if (IsSkinnedNow() && MenusIsPopupMenu(pMenu)) {
        // Style bit 0x200000 chooses the item picture instead of the border picture.
        // PaintMenuBorder tests the same bit, and the two must agree, since one reserves the space
        // the other paints.
        if ((MenuStyleOf(pMenu) & 0x200000) != 0) {
            if (!m_bmpMenuItems.IsEmpty()) {
                rcBorders = m_rcMenuItemMargins;
                return;
            }
        } else if (!m_bmpMenuBorder.IsEmpty()) {
            // These are the layout margins, the room left around the items. PaintMenuBorder slices
            // the picture with m_rcMenuBorderMargins instead, so changing one does not change the
            // other.
            rcBorders = m_rcMenuMargins;
            return;
        }
    }
    CExtPaintManagerOffice2003::GetMenuBorderMetrics(rcBorders, pMenu, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuBorder(CDC& dc, const RECT& rc,
                                                      CObject* pHelperSrc, LPARAM lParam)
{
    // An empty rectangle or a missing device context ends the call before the base is asked.
    if (::IsRectEmpty(&rc) || dc.GetSafeHdc() == nullptr)
        return;
    if (IsSkinnedNow() && MenusIsPopupMenu(pHelperSrc)) {
        HDC hDC = dc.GetSafeHdc();
        if ((MenuStyleOf(pHelperSrc) & 0x200000) != 0) {
            // A blend that reports failure does not return here but drops to the base's border at
            // the end, so the menu still gets a frame.
            if (m_bmpMenuItems.AlphaBlendSkinnedWhole(hDC, rc, m_rcMenuItemMargins, 2, true,
                                                      false, 0xFF))
                return;
        } else if (!(ExtIsKindOfClassName(pHelperSrc, "CExtRibbonPopupMenuWnd")
                     && dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr)) {
            // A ribbon popup under the R1 manager does not reach this picture and gets the base's
            // border. ClipMenuCorners makes the same exception, which keeps the clipped corners in
            // step with the painted frame.
            if (m_bmpMenuBorder.AlphaBlendSkinnedWhole(hDC, rc, m_rcMenuBorderMargins, 2, true,
                                                       false, 0xFF))
                return;
        }
    }
    CExtPaintManagerOffice2003::PaintMenuBorder(dc, rc, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2007_Impl::ClipMenuCorners(CObject* pMenu, CDC& dc, bool bFlag,
                                                      LPARAM lValue)
{
    // The base handles each case in which the skinned border is not in use: no skin, bFlag set,
    // another kind of window, no border picture, or a ribbon popup under the R1 manager.
    if (!IsSkinnedNow() || bFlag || !MenusIsPopupMenu(pMenu) || m_bmpMenuBorder.IsEmpty()
        || (ExtIsKindOfClassName(pMenu, "CExtRibbonPopupMenuWnd")
            && dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr)) {
        CExtPaintManagerOffice2003::ClipMenuCorners(pMenu, dc, bFlag, lValue);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    // The menu's client area (its shadow, where the menu paints one itself, lies in other
    // windows on the systems with layered windows).
    CWnd* pWnd = dynamic_cast<CWnd*>(pMenu);
    RECT rc;
    if (pWnd == nullptr || !::GetClientRect(pWnd->GetSafeHwnd(), &rc) || ::IsRectEmpty(&rc))
        return;
    // Excluding a one-pixel rectangle takes that pixel out of the clip region, so later painting
    // through this device context leaves it alone. The exclusion lasts until the caller resets or
    // restores the clip region.
    auto exclude = [&](int x, int y) { ::ExcludeClipRect(hDC, x, y, x + 1, y + 1); };
    // Three corners lose one pixel each. The right and bottom of a client rectangle lie just
    // outside it, hence the minus one: for 100 by 50 the pixels are (0, 0), (0, 49) and (99, 0).
    exclude(rc.left, rc.top);
    exclude(rc.left, rc.bottom - 1);
    exclude(rc.right - 1, rc.top);
    // The bottom right corner is treated only for menus with this style bit. For a client area of
    // 100 by 50 the three pixels are (99, 49), (98, 49) and (99, 48), which round the corner by a
    // small step.
    if ((MenuStyleOf(pMenu) & 0x4000000) != 0) {
        const COLORREF clr = ::GetNearestColor(hDC, RGB(164, 164, 164));
        const POINT pts[3] = { { rc.right - 1, rc.bottom - 1 }, { rc.right - 2, rc.bottom - 1 },
                               { rc.right - 1, rc.bottom - 2 } };
        for (const POINT& pt : pts) {
            ::SetPixelV(hDC, pt.x, pt.y, clr);
            // The pixel is excluded only after it has been set; the other way round the clip
            // region would swallow the grey pixel as well.
            exclude(pt.x, pt.y);
        }
    }
}

DWORD CExtPaintManagerOffice2007_Impl::GetMenuSideBarExtent(int& nHeight, int& nWidth,
                                                           CObject* pMenu, LPARAM lParam)
{
    // The base runs first because it supplies the style bits as well as default sizes; the code
    // below overwrites a size only where the skin has a picture to measure.
    const DWORD dwStyle =
        CExtPaintManagerOffice2003::GetMenuSideBarExtent(nHeight, nWidth, pMenu, lParam);
    // Without bit 0x4000000 the base's sizes go back untouched.
    if (!IsSkinnedNow() || (dwStyle & 0x4000000) == 0)
        return dwStyle;
    // Bit 0x8000000 chooses the second bar picture and also leaves the width as the base set it;
    // only the first kind takes its width from a glyph.
    const bool bBoth = (dwStyle & 0x8000000) != 0;
    // A part without its picture takes the size gripper's; without that the base's answer.
    auto sizeOf = [this](CExtBitmap& bmp) {
        return !bmp.IsEmpty() ? bmp.GetSize() : m_bmpSizeGripper.GetSize();
    };
    CExtBitmap& bmpBar = m_arrBmpMenuResizeBars[bBoth ? 1 : 0];
    // At least one of the two pictures must exist before sizeOf is called, as it would otherwise
    // measure an empty gripper and replace the base's height with that.
    if (!bmpBar.IsEmpty() || !m_bmpSizeGripper.IsEmpty())
        nHeight = sizeOf(bmpBar).cy;
    if (!bBoth && (!m_arrBmpMenuResizeGlyphs[0].IsEmpty() || !m_bmpSizeGripper.IsEmpty()))
        nWidth = sizeOf(m_arrBmpMenuResizeGlyphs[0]).cx;
    return dwStyle;
}

void CExtPaintManagerOffice2007_Impl::PaintMenuSideArea(CDC& dc, const RECT& rc, CObject* pMenu,
                                                        LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintMenuSideArea(dc, rc, pMenu, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    // RectVisible spares the work when the whole area lies outside the clip region; the other
    // painters here start with the same test.
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    int nHeight = 0, nWidth = 0;
    // The sizes are asked for again instead of being passed in, so the painting follows the same
    // style bits and pictures as the layout. The width is used only in the gripper case below.
    const DWORD dwStyle = GetMenuSideBarExtent(nHeight, nWidth, pMenu, lParam);
    if ((dwStyle & 0x4000000) == 0)
        return;
    const int nKind = (dwStyle & 0x8000000) != 0 ? 1 : 0;
    CExtBitmap& bmpBar = m_arrBmpMenuResizeBars[nKind];
    // Without a bar picture only the gripper is painted, in the last nWidth pixels of the area.
    // With an area from 0 to 100 and a width of 12 it covers 88 to 100.
    if (bmpBar.IsEmpty()) {
        const RECT rcGrip = { rc.right - nWidth, rc.top, rc.right, rc.bottom };
        if (!::IsRectEmpty(&rcGrip))
            PaintResizingGripper(dc, rcGrip, pMenu, lParam);
        return;
    }
    // The bar goes down first, as the glyph is blended over it. A missing glyph leaves just the
    // bar.
    bmpBar.AlphaBlendSkinnedWhole(hDC, rc, m_arrMenuResizeBarMargins[nKind], 2, true, false, 0xFF);
    CExtBitmap& bmpGlyph = m_arrBmpMenuResizeGlyphs[nKind];
    if (bmpGlyph.IsEmpty())
        return;
    const SIZE size = bmpGlyph.GetSize();
    // The first kind puts the glyph in the bottom right corner at its natural size; the second
    // centres it. In a bar of 100 by 10 a glyph of 20 by 4 starts at 40, 3.
    RECT rcGlyph = { rc.right - size.cx, rc.bottom - size.cy, rc.right, rc.bottom };
    if (nKind == 1)
        rcGlyph = { rc.left + (rc.right - rc.left - size.cx) / 2,
                    rc.top + (rc.bottom - rc.top - size.cy) / 2, 0, 0 };
    // The far edges are set from the near ones for both kinds, which is why the centred rectangle
    // above can leave them at zero. The glyph is therefore drawn unstretched.
    rcGlyph.right = rcGlyph.left + size.cx;
    rcGlyph.bottom = rcGlyph.top + size.cy;
    const RECT rcNoMargins = { 0, 0, 0, 0 };
    bmpGlyph.AlphaBlendSkinnedWhole(hDC, rcGlyph, rcNoMargins, 1, true, false, 0xFF);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                                                       CObject* pMenu, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    // Without the strip picture the base paints the whole caption, text included, so the skin's
    // text colour is not put on a background it was not chosen for.
    if (!IsSkinnedNow() || m_bmpGripperStrip.IsEmpty()) {
        CExtPaintManagerOffice2003::PaintMenuCaption(dc, rc, strText, pMenu, lParam);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    m_bmpGripperStrip.AlphaBlendSkinnedWhole(hDC, rc, m_rcGripperStripMargins, 2, true, false,
                                             0xFF);
    // The strip is already painted here, so a caption without text still shows its band.
    if (strText == nullptr || *strText == '\0')
        return;
    RECT rcText = rc;
    // The text keeps ten pixels free at each end. DT_NOCLIP lets it draw outside the rectangle,
    // but DT_END_ELLIPSIS shortens a text that is too wide for it.
    rcText.left += 10;
    rcText.right -= 10;
    UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP;
    if (MenuIsRightToLeft(pMenu))
        nFlags |= DT_RIGHT;
    // Transparent mode keeps the text from filling its background over the strip; the old mode is
    // put back after drawing.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // The font from GetMenuCaptionFont is only selected and is not deleted here, unlike the
    // icon-title fonts that the tool-box text methods create for each call.
    MenusWithFontAndColour(hDC, GetMenuCaptionFont(pMenu, lParam), m_clrGripperStripText, [&]() {
        ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFlags);
    });
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed,
                                                            bool bTop, const RECT& rc,
                                                            CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintMenuScrollButton(dc, bHover, bPushed, bTop, rc,
                                                          pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // A hovered or pushed button first tries the menu's own button skin. If that cannot be painted
    // the button is drawn in its pressed look, so the user still sees that it is active; an idle
    // button skips the attempt altogether.
    bool bPressedLook = bPushed;
    if ((bHover || bPushed) && !PaintMenuButtonSkin(dc, rc, pHelperSrc, lParam))
        bPressedLook = true;
    // Only the character and the pressed look vary between calls. The character is taken from
    // m_hFontGlyphs, so the arrow depends on that font being the one set in the data.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, bTop ? "t" : "u", nullptr, true, true, false,
                               bPressedLook, false, true, false, false, false, false, true, 9,
                               m_hFontGlyphs);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
}

// ---- tool-box elements ---------------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::ToolBoxGradientSet(bool bHot, bool bPressed, bool bChecked)
{
    // Hot and pressed share a gradient set, unlike the five picture states in PaintPaneButton. A
    // hot checked item gives 3, a pressed unchecked one 1, and a checked one at rest 2.
    if (bHot || bPressed)
        return bChecked ? 3 : 1;
    return bChecked ? 2 : 0;
}

void CExtPaintManagerOffice2007_Impl::PaintPaneButton(CDC& dc, const RECT& rc,
                                                      LPCTSTR strCaption, CExtCmdIcon* pIcon,
                                                      bool bTopLine, bool bSelected,
                                                      bool bPressed, bool bHot)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    // At 256 colours or fewer the base paints the item, since gradients and blended pictures need
    // more colours than such a screen has.
    if (!IsSkinnedNow() || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintPaneButton(dc, rc, strCaption, pIcon, bTopLine,
                                                    bSelected, bPressed, bHot);
        return;
    }
    const bool bChecked = bSelected;
    // Hot is tested first and pressed second, so an item both hot and pressed uses state 3, or 4
    // if it is selected. Pressed without hot gives 2 whether or not the item is selected.
    const int nState = bHot ? (bChecked ? 4 : 3) : bPressed ? 2 : bChecked ? 1 : 0;
    TOOLBOX_ITEM_IMAGE& image = (bTopLine ? m_arrToolBoxItemsA : m_arrToolBoxItemsB)[nState];
    const COLORREF clrLine = LookupColor(3027, this, 0);
    // The value -1 stands for no colour chosen; DrawPaneButtonText then picks one itself. It
    // changes only when a picture with the top-line look was painted.
    COLORREF clrText = COLORREF(-1);
    if (!image.m_bmp.IsEmpty()) {
        image.m_bmp.AlphaBlendSkinnedWhole(hDC, rc, image.m_rcMargins, 2, true, false, 0xFF);
        // The one-pixel side lines are drawn after the picture, which would otherwise cover them.
        if (bTopLine) {
            extpaint::FillSolid(hDC, RECT{ rc.left, rc.top, rc.left + 1, rc.bottom }, clrLine);
            extpaint::FillSolid(hDC, RECT{ rc.right - 1, rc.top, rc.right, rc.bottom }, clrLine);
            clrText = m_arrToolBoxItemColors[nState];
        }
    } else {
        RECT rcInner = rc;
        // The frame takes one pixel on each side and the gradient is moved inside it. Without the
        // top line the gradient fills the whole item.
        if (bTopLine) {
            extpaint::FrameSolid(hDC, rc, clrLine);
            ::InflateRect(&rcInner, -1, -1);
        }
        const COLORREF* g = m_arrToolBoxGradients[ToolBoxGradientSet(bHot, bPressed, bChecked)];
        // The upper band gets two fifths of the height and the lower band the rest, so no row is
        // left out. A height of 25 splits into 10 and 15; a height of 1 gives an upper band of 0,
        // which is skipped below.
        const int cyUpper = ::MulDiv(rcInner.bottom - rcInner.top, 2, 5);
        const RECT rcUpper = { rcInner.left, rcInner.top, rcInner.right, rcInner.top + cyUpper };
        const RECT rcLower = { rcInner.left, rcUpper.bottom, rcInner.right, rcInner.bottom };
        if (!::IsRectEmpty(&rcUpper))
            extpaint::FillGradient(hDC, rcUpper, g[0], g[1], true);
        if (!::IsRectEmpty(&rcLower))
            extpaint::FillGradient(hDC, rcLower, g[2], g[3], true);
    }
    // The content comes last, over the finished background, and receives the full rectangle even
    // where a frame was drawn.
    PaintPaneButtonContent(dc, rc, strCaption, pIcon, bTopLine, bSelected, bPressed, bHot, false,
                           clrText);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneTitle(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintPaneTitle(dc, rc, strText);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    // The white fill is not fully covered: the band below starts one pixel in from the left and
    // top, so a white line remains on those two sides as a highlight.
    extpaint::FillSolid(hDC, rc, RGB(255, 255, 255));
    extpaint::FillSolid(hDC, RECT{ rc.left, rc.bottom - 1, rc.right, rc.bottom },
                        LookupColor(3027, this, 0));
    // The band reaches the right edge but stops above the bottom row, which keeps the line just
    // drawn there. A title two pixels high or less has no band.
    const RECT rcBand = { rc.left + 1, rc.top + 1, rc.right, rc.bottom - 1 };
    if (!::IsRectEmpty(&rcBand)) {
        if (GetScreenColorDepth() <= 8)
            extpaint::FillSolid(hDC, rcBand, LookupColor(COLOR_3DSHADOW, this, 0));
        else
            extpaint::FillGradient(hDC, rcBand, LookupColor(3028, this, 0),
                                   LookupColor(3029, this, 0), true);
    }
    PaintPaneTitleText(dc, rc, strText);
}

void CExtPaintManagerOffice2007_Impl::DrawPaneButtonText(CDC& dc, const RECT& rc,
                                                         LPCTSTR strCaption, bool bSelected,
                                                         bool bPressed, bool bHot,
                                                         bool bHighlightText, COLORREF clrText)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::DrawPaneButtonText(dc, rc, strCaption, bSelected, bPressed,
                                                       bHot, bHighlightText, clrText);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc) || strCaption == nullptr
        || *strCaption == '\0')
        return;
    // The user's icon-title font supplies the size; face and weight are fixed here. The font is
    // made for this one call and deleted at the end.
    HFONT hFont = MenusIconTitleFont([](LOGFONTA& lf) {
        lf.lfWeight = FW_BOLD;
        ::lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    });
    // Without a colour from the caller, entry 0 serves selected and pressed items and entry 1 the
    // others. Being hot makes no difference to the text.
    if (clrText == COLORREF(-1))
        clrText = m_arrToolBoxExpandText[(bSelected || bPressed) ? 0 : 1];
    MenusWithFontAndColour(hDC, hFont, clrText,
                           [&]() { DrawCenteredWrappedText(dc, rc, strCaption); });
    // Deleting is possible only because MenusWithFontAndColour has already put the old font back.
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtPaintManagerOffice2007_Impl::PaintCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintCaptionText(dc, rc, strText);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc) || strText == nullptr
        || *strText == '\0')
        return;
    const CString strFace = m_strToolBoxFontFace;
    const bool bBold = m_bToolBoxFontBold;
    HFONT hFont = MenusIconTitleFont([&](LOGFONTA& lf) {
        // An empty face name leaves the system's own face. The copy is cut to LF_FACESIZE
        // characters including the terminator, so a longer name cannot run past the field.
        if (!strFace.IsEmpty())
            ::lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
        // The weight is written in both cases, so a bold system font does not make a normal
        // caption bold.
        lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    });
    MenusWithFontAndColour(hDC, hFont, m_clrToolBoxGroupText,
                           [&]() { DrawLeftAlignedText(dc, rc, strText); });
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtPaintManagerOffice2007_Impl::PaintCaptionBar(CDC& dc, const RECT& rc, LPCTSTR strText,
                                                      bool bHot, bool bFlag1, bool bWithChevron,
                                                      bool bExpanded, bool bTopLine)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintCaptionBar(dc, rc, strText, bHot, bFlag1, bWithChevron,
                                                    bExpanded, bTopLine);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    // The order builds the bar from the back: white over everything, then the top and bottom
    // lines, then the band inside them. With no top line the first row stays white, as does the
    // left column.
    extpaint::FillSolid(hDC, rc, RGB(255, 255, 255));
    if (bTopLine)
        extpaint::FillSolid(hDC, RECT{ rc.left, rc.top, rc.right, rc.top + 1 },
                            LookupColor(3027, this, 0));
    extpaint::FillSolid(hDC, RECT{ rc.left, rc.bottom - 1, rc.right, rc.bottom },
                        LookupColor(3034, this, 0));
    const RECT rcBand = { rc.left + 1, rc.top + 1, rc.right, rc.bottom - 1 };
    if (!::IsRectEmpty(&rcBand)) {
        // Low colour depths get one flat colour and therefore show no difference between hot and
        // normal. Otherwise hot exchanges the colours 3031 and 3030 for 3033 and 3032, with the
        // same colour at both outer ends.
        if (GetScreenColorDepth() <= 8)
            extpaint::FillSolid(hDC, rcBand, LookupColor(COLOR_3DSHADOW, this, 0));
        else
            FillTwoPartGradient(dc, rcBand, LookupColor(bHot ? 3033 : 3031, this, 0),
                                LookupColor(bHot ? 3032 : 3030, this, 0),
                                LookupColor(bHot ? 3033 : 3031, this, 0), false, 1, 2);
    }
    RECT rcText = rc;
    if (bWithChevron) {
        // The glyph ends six pixels before the right edge, and the text ends where the glyph
        // begins. With a right edge of 200 and a glyph 16 wide, the glyph takes 178 to 194 and the
        // text stops at 178.
        const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(bExpanded ? 48 : 49);
        RECT rcGlyph = rc;
        rcGlyph.right = rc.right - 6;
        rcGlyph.left = rcGlyph.right - glyph.GetWidth();
        const COLORREF arr[2] = { 0, LookupColor(COLOR_3DDKSHADOW, this, 0) };
        PaintGlyph(dc, rcGlyph, glyph, arr);
        rcText.right = rcGlyph.left;
    }
    PaintCaptionText(dc, rcText, strText);
}

void CExtPaintManagerOffice2007_Impl::PaintCaptionBarGlyph(CDC& dc, const RECT& rc,
                                                           LPARAM lValue1, LPARAM lValue2)
{
    HDC hDC = dc.GetSafeHdc();
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintCaptionBarGlyph(dc, rc, lValue1, lValue2);
        return;
    }
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return;
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(46);
    // The glyph is painted twice for an embossed look: first in the window colour, then in the
    // emboss colour one pixel higher. The second must come last, so that the light copy shows only
    // along the lower edges.
    const COLORREF arrLight[2] = { 0, LookupColor(COLOR_WINDOW, this, 0) };
    PaintGlyph(dc, rc, glyph, arrLight);
    RECT rcUp = rc;
    ::OffsetRect(&rcUp, 0, -1);
    const COLORREF arrDark[2] = { 0, m_clrToolBoxEmbossed };
    PaintGlyph(dc, rcUp, glyph, arrDark);
}

void CExtPaintManagerOffice2007_Impl::PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip)
{
    // PaintSplitterGrip makes the same choice, so a separator and its grip come from the same
    // look.
    if (!IsSkinnedNow() || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintSeparatorLine(dc, rc, bWithGrip);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (!IsPaintable(dc, rc))
        return;
    // The gradient covers the whole separator, then the line replaces its top row, and the grip
    // goes over both.
    extpaint::FillGradient(hDC, rc, m_arrToolBoxSeparator[0], m_arrToolBoxSeparator[1], true);
    extpaint::FillSolid(hDC, RECT{ rc.left, rc.top, rc.right, rc.top + 1 },
                        LookupColor(3027, this, 0));
    if (bWithGrip)
        PaintSplitterGrip(dc, rc, 0);
}

void CExtPaintManagerOffice2007_Impl::PaintSplitterGrip(CDC& dc, const RECT& rc,
                                                        int nVerticalOffset)
{
    // The Office 2003 separator of 256-colour screens keeps its own grip.
    if (!IsSkinnedNow() || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintSplitterGrip(dc, rc, nVerticalOffset);
        return;
    }
    PaintDotRow(dc, rc, m_clrToolBoxSeparatorGlyph, LookupColor(COLOR_WINDOW, this, 0),
                nVerticalOffset, 9);
}

// ---- progress bars -------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data)
{
    // The result tells whether the bar was painted. False is returned if the area cannot be
    // painted, a needed picture is missing or a blend fails; a bar with nothing to fill still
    // counts as painted.
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::PaintProgressBar(dc, data);
    HDC hDC = dc.GetSafeHdc();
    RECT rc = data.m_rcProgress;
    // Bit 0x01 means horizontal; a vertical bar uses the turned pictures, with cells and fill
    // margins of its own.
    const bool bHorizontal = (data.m_nFlags & 0x01) != 0;
    CExtBitmap& bmpBar = bHorizontal ? m_arrBmpProgress[0] : m_arrBmpProgressTurned[0];
    if (hDC == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc) || bmpBar.IsEmpty())
        return false;
    // With bit 0x04 the frame is painted first and the rectangle shrinks by the frame's margins,
    // so background and fill both stay inside it. A bar that asks for a frame fails if the frame
    // cannot be painted.
    if ((data.m_nFlags & 0x04) != 0) {
        CExtBitmap& bmpFrame = bHorizontal ? m_arrBmpProgress[1] : m_arrBmpProgressTurned[1];
        if (bmpFrame.IsEmpty()
            || !bmpFrame.AlphaBlendSkinnedWhole(hDC, rc, m_rcProgressFrameMargins, 2, true, false,
                                                0xFF))
            return false;
        rc.left += m_rcProgressFrameMargins.left;
        rc.top += m_rcProgressFrameMargins.top;
        rc.right -= m_rcProgressFrameMargins.right;
        rc.bottom -= m_rcProgressFrameMargins.bottom;
    }
    // If the frame leaves no visible room inside, the job is done, not failed.
    if (::IsRectEmpty(&rc) || !::RectVisible(hDC, &rc))
        return true;
    // Cell 1 is the empty background over the full length and cell 0 the filled part blended on
    // top of it.
    const RECT* cells = m_arrProgressCells[bHorizontal ? 0 : 1];
    const RECT rcNoMargins = { 0, 0, 0, 0 };
    if (!bmpBar.AlphaBlendSkinned(hDC, rc, cells[1], rcNoMargins, 2, true, false, 0xFF))
        return false;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    RECT rcFill = rc;
    const RECT& M = m_arrProgressFillMargins[bHorizontal ? 0 : 1];
    if ((data.m_nFlags & 0x08) != 0) {
        // The divisors are raised to at least 1, because MulDiv answers -1 for a division by zero.
        const int nNom = data.m_nEndlessNom, nDen = std::max(1, data.m_nEndlessDenom);
        const int nRange = std::max(1, data.m_nRange);
        if (bHorizontal) {
            // In the endless mode a block of fixed length travels along the bar. With a length of
            // 200, a share of 1 in 4 and position 50 of 100, the block is 50 long and starts at
            // 75, half of the 150 pixels it can move.
            const int nPart = ::MulDiv(cx, nNom, nDen);
            rcFill.left = rc.left + ::MulDiv(cx - nPart, data.m_nPos, nRange);
            rcFill.right = rcFill.left + nPart;
        } else {
            const int nPart = ::MulDiv(cy, nNom, nDen);
            // Vertical bars run from the bottom up, so position 0 puts the block at the lower end.
            rcFill.bottom = rc.bottom - ::MulDiv(cy - nPart, data.m_nPos, nRange);
            rcFill.top = rcFill.bottom - nPart;
        }
    } else {
        // A position or range below 1 leaves the empty background as the finished picture and also
        // keeps zero out of the divisions below.
        if (data.m_nPos < 1 || data.m_nRange < 1)
            return true;
        // The fill is lengthened by its end margin, and the intersection afterwards cuts it at the
        // bar's end. With a length of 200 and a margin of 3, position 50 of 100 ends at 103, while
        // 100 of 100 would end at 203 and is cut to 200.
        if (bHorizontal)
            rcFill.right = rc.left + ::MulDiv(cx, data.m_nPos, data.m_nRange) + M.right;
        else
            rcFill.top = rc.bottom - ::MulDiv(cy, data.m_nPos, data.m_nRange) - M.top;
    }
    ::IntersectRect(&rcFill, &rcFill, &rc);
    if (::IsRectEmpty(&rcFill) || !::RectVisible(hDC, &rcFill))
        return true;
    return bmpBar.AlphaBlendSkinned(hDC, rcFill, cells[0], M, 2, true, false, 0xFF);
}

// ---- group boxes, tips and control colours -------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintGroupBoxFrame(CDC& dc, const RECT& rc,
                                                         COLORREF clrFrame, CObject* pHelperSrc,
                                                         LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintGroupBoxFrame(dc, rc, clrFrame, pHelperSrc, lParam);
        return;
    }
    if (dc.GetSafeHdc() == nullptr)
        return;
    // A frame colour of -1 means the caller has none, and the look's own colour is used.
    if (clrFrame == COLORREF(-1))
        clrFrame = LookupColor(CLR_ID_1032, pHelperSrc, lParam);
    extpaint::RoundFrame(dc.GetSafeHdc(), rc, clrFrame, 10, 10);
}

bool CExtPaintManagerOffice2007_Impl::PaintTipBackground(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return false;
    // The gradient is held inside the insets, so the outer edge of the tip is left to the picture.
    // Insets larger than the tip give an empty rectangle, and the gradient is skipped.
    RECT rcGradient = { rc.left + m_rcTipGradientInset.left, rc.top + m_rcTipGradientInset.top,
                        rc.right - m_rcTipGradientInset.right,
                        rc.bottom - m_rcTipGradientInset.bottom };
    if (!::IsRectEmpty(&rcGradient))
        extpaint::FillGradient(hDC, rcGradient, m_arrTipGradient[0], m_arrTipGradient[1], true, 255);
    // The picture is blended over the gradient, so it has to come second. Without it the gradient
    // alone is the background, and the result is still true.
    if (!m_bmpScreenTip.IsEmpty()) {
        // The stretch mode belongs to the caller's device context, so the old one is put back
        // after the picture.
        const int nOld = ::SetStretchBltMode(hDC, HALFTONE);
        m_bmpScreenTip.AlphaBlendSkinnedWhole(hDC, rc, m_rcTipMargins, 2, true, true, 0xFF);
        ::SetStretchBltMode(hDC, nOld);
    }
    return true;
}

void CExtPaintManagerOffice2007_Impl::PaintScreenTipBackground(CDC& dc, const RECT& rc,
                                                               CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintScreenTipBackground(dc, rc, pHelperSrc, lParam);
        return;
    }
    PaintTipBackground(dc, rc);
}

void CExtPaintManagerOffice2007_Impl::AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd,
                                                            bool bKeepCorner, int nShadowSize,
                                                            LPARAM lParam1, LPARAM lParam2)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::AdjustTipWindowRegion(hRgn, rcWnd, bKeepCorner, nShadowSize,
                                                          lParam1, lParam2);
        return;
    }
    // The caller's region is changed in place and remains the caller's. With m_bTipCorners off it
    // is left as it came.
    if (hRgn == nullptr || !m_bTipCorners)
        return;
    // A negative shadow size counts as none. The corners belong to the tip's body, not its shadow:
    // a window of 100 by 40 at the origin with a shadow of 4 has its last body pixel at 95, 35.
    const int nShadow = std::max(nShadowSize, 0);
    const int l = rcWnd.left, t = rcWnd.top;
    const int r = rcWnd.right - nShadow - 1, b = rcWnd.bottom - nShadow - 1;
    // Each cut uses a temporary region of one pixel, which must be deleted again. If it cannot be
    // created the corner simply stays square.
    auto cut = [hRgn](int x, int y) {
        HRGN hPixel = ::CreateRectRgn(x, y, x + 1, y + 1);
        if (hPixel == nullptr)
            return;
        ::CombineRgn(hRgn, hRgn, hPixel, RGN_DIFF);
        ::DeleteObject(hPixel);
    };
    cut(l, t);
    cut(r, t);
    cut(l, b);
    // The bottom right pixel is cut only from a tip without a shadow, and only if the caller does
    // not ask to keep that corner.
    if (nShadowSize <= 0 && !bKeepCorner)
        cut(r, b);
}

bool CExtPaintManagerOffice2007_Impl::PaintTipWindowBackground(CDC& dc, const RECT& rc,
                                                               bool bBalloon, CObject* pTipWnd,
                                                               LPARAM lParam)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::PaintTipWindowBackground(dc, rc, bBalloon, pTipWnd,
                                                                    lParam);
    PaintTipBackground(dc, rc);
    return true;
}

HFONT CExtPaintManagerOffice2007_Impl::GetTipWindowFont(CObject* pTipWnd, LPARAM lParam)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::GetTipWindowFont(pTipWnd, lParam);
    // The skinned look names no font of its own, so callers must be ready for null.
    return nullptr;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetTipWindowTextColor(CObject* pTipWnd, LPARAM lParam)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::GetTipWindowTextColor(pTipWnd, lParam);
    return m_clrTipText;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetScreenTipTextColor(LPARAM lParam1, LPARAM lParam2,
                                                                CObject* pHelperSrc,
                                                                LPARAM lParam)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::GetScreenTipTextColor(lParam1, lParam2, pHelperSrc,
                                                                 lParam);
    // The ribbon's text colour, for caption and body alike.
    return m_arrRibbonTextColors[0];
}

// ---- popup-menu extras ---------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintMenuGutterDecoration(CDC& dc, const RECT& rc,
                                                                CObject* pHelperSrc,
                                                                LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerOffice2003::PaintMenuGutterDecoration(dc, rc, pHelperSrc, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return;
    // Two lines, each one pixel wide, fill the last two columns of the gutter: with a right edge
    // of 30 they are columns 28 and 29. A colour of -1 leaves out its line without moving the
    // other.
    if (m_arrMenuCheckColors[0] != COLORREF(-1))
        extpaint::FillSolid(hDC, RECT{ rc.right - 2, rc.top, rc.right - 1, rc.bottom },
                            m_arrMenuCheckColors[0]);
    if (m_arrMenuCheckColors[1] != COLORREF(-1))
        extpaint::FillSolid(hDC, RECT{ rc.right - 1, rc.top, rc.right, rc.bottom },
                            m_arrMenuCheckColors[1]);
}

bool CExtPaintManagerOffice2007_Impl::PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data,
                                                                 const RECT& rcItem)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::PaintMenuItemSelectionSkin(dc, data, rcItem);
    CObject* pMenu = data.m_pHelperSrc;
    // Unless all menus are to be skinned, a popup menu must carry style bit 0x100000. False tells
    // the caller that nothing has been painted.
    if (!m_bSkinAllMenus && MenusIsPopupMenu(pMenu) && (MenuStyleOf(pMenu) & 0x100000) == 0)
        return false;
    // All five pictures are required before anything is drawn, even though one call uses at most
    // three, so an item is not left half painted.
    for (int i = 0; i < 5; ++i)
        if (m_arrBmpMenuParts[i].IsEmpty())
            return false;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rcItem))
        return false;
    // The second flag byte is moved up by eight bits, so 0x0800 here is its bit 0x08 and 0x4000
    // its bit 0x40.
    const WORD wFlags = static_cast<WORD>(data.m_nFlags | (data.m_nFlags2 << 8));
    const bool bTall = (wFlags & 0x4000) != 0;
    // Pictures 0 and 1 serve tall items with rows of 44 pixels, 2 and 3 the others with rows of
    // 22. Picture 4 is the arrow for both.
    const int nLeft = bTall ? 0 : 2, nRight = nLeft + 1;
    const int cyRow = bTall ? 44 : 22;
    const bool bSelected = (wFlags & 0x0002) != 0, bSplit = (wFlags & 0x0800) != 0;
    const bool bSubActive = (data.m_nFlags3 & 0x01) != 0;
    const bool bRTL = MenuIsRightToLeft(pMenu);
    const bool bR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr;
    // The picture row for a selected item differs under the R1 manager, so a change to the order
    // of the rows has to respect both numbers.
    const int nSelRow = bR1 ? 2 : 1;
    // Row 0 is the unselected look. A selected item without a split uses one row for both parts.
    // With a split the rows depend on the active part: an active submenu gives 2 on the left and 1
    // on the right, an inactive one nSelRow and 2.
    int nRowLeft = 0, nRowRight = 0;
    if (bSelected && !bSplit) {
        nRowLeft = nRowRight = nSelRow;
    } else if (bSelected) {
        nRowLeft = bSubActive ? 2 : nSelRow;
        nRowRight = bSubActive ? 1 : 2;
    }
    // The submenu part: the item's last 16 pixels, at its left end in a right-to-left menu.
    RECT rcRight = rcItem;
    if (bRTL)
        rcRight.right = rcRight.left + 16;
    else
        rcRight.left = rcRight.right - 16;
    CExtBitmap& bmpLeft = m_arrBmpMenuParts[nLeft];
    CExtBitmap& bmpRight = m_arrBmpMenuParts[nRight];
    RECT mLeft = m_arrMenuPartMargins[nLeft], mRight = m_arrMenuPartMargins[nRight];
    // Each source is one full-width row of its picture; row 1 of the small set covers the pixels
    // from 22 to 44.
    RECT srcLeft = { 0, nRowLeft * cyRow, bmpLeft.GetSize().cx, (nRowLeft + 1) * cyRow };
    RECT srcRight = { 0, nRowRight * cyRow, bmpRight.GetSize().cx, (nRowRight + 1) * cyRow };
    if (bSelected && !bSplit) {
        // One piece: no split line where the parts join.
        srcLeft.right -= mLeft.right;
        mLeft.right = 0;
        // The right picture loses its left border in the same way. Source and margin must shrink
        // together, or the blend would treat plain pixels as border.
        srcRight.left += mRight.left;
        mRight.left = 0;
    }
    // The left part is stretched over the whole item and the right part then covers its 16 pixels,
    // so the order matters.
    bmpLeft.AlphaBlendSkinned(hDC, rcItem, srcLeft, mLeft, 2, true, false, 0xFF);
    bmpRight.AlphaBlendSkinned(hDC, rcRight, srcRight, mRight, 2, true, false, 0xFF);
    if ((wFlags & 0x0001) != 0) {
        // The arrow is turned in a local bitmap instead of the member, because later left-to-right
        // menus need it unturned.
        CExtBitmap arrow(m_arrBmpMenuParts[4]);
        if (bRTL)
            arrow.FlipHorizontally();
        const SIZE size = arrow.GetSize();
        const int x = rcRight.left + ((rcRight.right - rcRight.left) - size.cx) / 2;
        const int y = rcRight.top + ((rcRight.bottom - rcRight.top) - size.cy) / 2;
        arrow.AlphaBlendAt(hDC, x, y, size.cx, size.cy, 0xFF);
    }
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintMenuCheckBackground(CDC& dc, PAINTMENUITEMDATA& data,
                                                               const RECT& rc, bool bMark)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::PaintMenuCheckBackground(dc, data, rc, bMark);
    // Both pictures must be present, although only one is used, so marked and unmarked items do
    // not end up in different looks.
    if (m_arrBmpMenuGlyphBack[0].IsEmpty() || m_arrBmpMenuGlyphBack[1].IsEmpty())
        return false;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return false;
    const int nSet = bMark ? 1 : 0;
    CExtBitmap& bmp = m_arrBmpMenuGlyphBack[nSet];
    // Sizes and margins sit at index 2 for a mark and 0 otherwise, while the pictures use 1 and 0.
    // The two indexes must not be mixed up.
    const int nCell = m_arrMenuPartSizes[bMark ? 2 : 0];
    const WORD wFlags = static_cast<WORD>(data.m_nFlags | (data.m_nFlags2 << 8));
    // Flag 0x0020 chooses the upper row of the picture, and without it the lower row is used.
    const int nRow = (wFlags & 0x0020) != 0 ? 0 : 1;
    const RECT rcSrc = { 0, nRow * nCell, bmp.GetSize().cx, (nRow + 1) * nCell };
    // The cell is centred by nCell in both directions, so it sits in the middle only while the
    // picture is as wide as its cell is high. A cell of 20 in a width of 30 starts 5 pixels in.
    const int x = rc.left + ((rc.right - rc.left) - nCell) / 2;
    const int y = rc.top + ((rc.bottom - rc.top) - nCell) / 2;
    const RECT rcDst = { x, y, x + bmp.GetSize().cx, y + nCell };
    // Flag 0x0010 lowers the opacity to 64 of 255, about a quarter, so the background shows
    // through strongly.
    bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, m_arrMenuPartInnerMargins[bMark ? 2 : 0], 1, true,
                          false, (wFlags & 0x0010) != 0 ? 64 : 0xFF);
    return true;
}
