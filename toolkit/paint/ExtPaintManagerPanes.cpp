// Smaller painters of the classic looks: toolbar text fields, the undo list caption, the
// report header's theme parts, the elements of list-like panes and the screen tip.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtGlyphPaint.h"
#include "ExtResourceManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Callers use this one test for both null and empty strings, so a caller may pass either and gets
// no text drawn. Since strText is handed on to std::strchr, the file builds only where TCHAR is
// char.
bool PaneHasText(LPCTSTR strText)
{
    return strText != nullptr && *strText != '\0';
}

// The result is combined into both the measuring call and the drawing call of a text. Both calls
// must get it, or a string with tabs would be measured narrower or wider than it is drawn.
UINT TabFlag(LPCTSTR strText)
{
    return (PaneHasText(strText) && std::strchr(strText, '\t') != nullptr) ? DT_EXPANDTABS : 0;
}

// A font from the system's icon-title font, changed by the caller's function.
template <class TChange>
HFONT CreateIconTitleFont(TChange change)
{
    // The structure starts zeroed and is filled from the system setting, or from the stock GUI
    // font when that query fails. The change function therefore always meets a filled structure
    // and need set only the fields it wants different.
    LOGFONTA lf = {};
    if (!::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    change(lf);
    // The caller owns the returned font and has to delete it after selecting it out of the device
    // context. Creation can fail, which is why the callers test for null before selecting and
    // before deleting.
    return ::CreateFontIndirectA(&lf);
}

// A one-colour rectangle outline.
void FrameColor(HDC hDC, const RECT& rc, COLORREF clr)
{
    // FrameRect takes a brush, not a pen, and draws the outline just inside rc, so a frame around
    // (0,0,100,22) covers columns 0 and 99. The brush lives only for this call.
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FrameRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

} // namespace

// ---- toolbar text fields ---------------------------------------------------------------------

namespace {

// The state bits of a text field's record.
struct TextFieldState
{
    // The member order matters: TextFieldStateOf fills the structure by position and the painters
    // unpack it by position with structured bindings. Swapping two members would silently swap
    // their meaning there.
    bool bCombo, bHover, bPushed, bEnabled;
};

TextFieldState TextFieldStateOf(const PAINTTOOLBARTEXTFIELDDATA& data)
{
    // One bit per state, in member order. For example flags 0x0B are 0x01 + 0x02 + 0x08, which
    // gives a combo field that is hovered and enabled but not pushed.
    return { (data.m_nFlags & 0x01) != 0, (data.m_nFlags & 0x02) != 0,
             (data.m_nFlags & 0x04) != 0, (data.m_nFlags & 0x08) != 0 };
}

// The field's text two pixels in from the top left of its text rectangle, in the window
// text colour (grey when disabled).
void PaintTextFieldText(CDC& dc, const PAINTTOOLBARTEXTFIELDDATA& data, HFONT hFont,
                        const RECT& rcText, COLORREF clrText)
{
    if (data.m_sText.IsEmpty())
        return;
    HDC hDC = dc.GetSafeHdc();
    UINT nFlags = data.m_nDrawTextFlags;
    // A nonzero layout direction adds right alignment and right-to-left reading to the flags the
    // field brought along; nothing is removed from those flags.
    if (g_ResourceManager->QueryLayoutDirection() != 0)
        nFlags |= DT_RIGHT | DT_RTLREADING;
    // The font is borrowed: it is selected and put back but not deleted here. With a null font the
    // text is drawn in whatever font the device context already holds.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    // The drawing call takes a pointer to a rectangle it may write to, so it gets a copy and the
    // caller's rectangle stays as it was.
    RECT rcDraw = rcText;
    ExtRichDrawText(0, 0, hDC, data.m_sText, data.m_sText.GetLength(), &rcDraw, nFlags);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

void PaintTextFieldText(CDC& dc, const PAINTTOOLBARTEXTFIELDDATA& data, HFONT hFont,
                        bool bEnabled)
{
    // Only the left and top edges move, so the text area loses two pixels each way. A text
    // rectangle of (10,5,110,25) becomes (12,7,110,25).
    const RECT rcText = { data.m_rcText.left + 2, data.m_rcText.top + 2, data.m_rcText.right,
                          data.m_rcText.bottom };
    PaintTextFieldText(dc, data, hFont, rcText,
                       ::GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

} // namespace

// The frame goes around m_rcField first, then m_rcText is filled over it and the text drawn last.
// The combo and enabled bits choose among four frames: the combo painter, an outline with an
// arrow, the control frame painter, or an outline alone.
void CExtPaintManager::PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const auto [bCombo, bHover, bPushed, bEnabled] = TextFieldStateOf(data);
    // An enabled field has the window colour and a disabled one the face colour. The same colour
    // serves the frame interior of an enabled combo and the fill under the text.
    const COLORREF clrFace = LookupColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE,
                                         data.m_pHelperSrc, data.m_lParam);
    // A disabled field is drawn one pixel smaller on each side: (0,0,100,22) becomes (1,1,99,21).
    RECT rcFrame = data.m_rcField;
    if (!bEnabled)
        ::InflateRect(&rcFrame, -1, -1);
    if (bCombo && bEnabled) {
        // The whole field is filled before the combo frame is drawn, as the later fill covers only
        // the text rectangle and would leave the button's side without a background.
        extpaint::FillSolid(hDC, rcFrame, clrFace);
        PAINTCOMBOFRAMEDATA combo(data.m_pHelperSrc, rcFrame, bHover, bPushed, bEnabled, false);
        combo.m_lParam = data.m_lParam;
        PaintComboFrame(dc, combo);
        ::SelectClipRgn(hDC, nullptr);
    } else if (bCombo) {
        FrameColor(hDC, rcFrame, LookupColor(COLOR_WINDOW, data.m_pHelperSrc, data.m_lParam));
        // The disabled combo gets no button face, just an arrow in a strip as wide as the
        // drop-down button at the right end. With a frame ending at 99 and a button 12 wide the
        // strip runs from 87 to 99.
        RECT rcArrow = rcFrame;
        rcArrow.left = rcArrow.right - GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
        PaintGlyphEntry(dc, rcArrow, 37, ::GetSysColor(COLOR_WINDOWTEXT));
    } else if (bEnabled) {
        PAINTCONTROLFRAMEDATA frame(data.m_pHelperSrc, rcFrame, bHover, false, bEnabled, false, false);
        frame.m_lParam = data.m_lParam;
        PaintControlFrame(dc, frame);
    } else {
        FrameColor(hDC, rcFrame, LookupColor(COLOR_WINDOW, data.m_pHelperSrc, data.m_lParam));
    }
    // For a disabled field the fill gives up one row at the top and one at the bottom, in step
    // with the smaller frame, and keeps its full width.
    RECT rcFill = data.m_rcText;
    if (!bEnabled)
        ::InflateRect(&rcFill, 0, -1);
    // This comes after the frame and before the text. Moved ahead of the frame it could be painted
    // over, and moved behind the text it would erase it.
    extpaint::FillSolid(hDC, rcFill, clrFace);
    PaintTextFieldText(dc, data, m_hFontMenu, bEnabled);
}

// Unlike the base painter this one derives everything from m_rcText and does not read m_rcField.
// The drop-down part is laid to the right of the text rectangle, so a combo field reaches beyond
// m_rcText by the button width.
void CExtPaintManagerXP::PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const auto [bCombo, bHover, bPushed, bEnabled] = TextFieldStateOf(data);
    // The box grows by one pixel on each side in the states that show a frame, so that the frame
    // lies outside the text rectangle. A hovered (10,5,110,25) becomes (9,4,111,26).
    RECT rc = data.m_rcText;
    if (bHover || bPushed || !bEnabled)
        ::InflateRect(&rc, 1, 1);
    const COLORREF clrFill = ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE);
    if (bCombo) {
        const int nWidth = GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
        // The button strip must be taken from rc before rc is widened on the next line. Continuing
        // with rc as (9,4,111,26) and a width of 12, rcDrop is (111,4,123,26) and rc then ends at
        // 123, covering both.
        RECT rcDrop = { rc.right, rc.top, rc.right + nWidth, rc.bottom };
        rc.right += nWidth;
        // An idle enabled combo keeps the inside of its drop-down strip unfilled, so what is
        // already behind it shows. For a strip of (110,5,122,25) the hole is (113,6,121,24).
        // Saving and restoring the device context confines the clipping to this one fill.
        const int nSaved = ::SaveDC(hDC);
        if (!bHover && !bPushed && bEnabled)
            ::ExcludeClipRect(hDC, rcDrop.left + 3, rcDrop.top + 1, rcDrop.right - 1, rcDrop.bottom - 1);
        extpaint::FillSolid(hDC, rc, clrFill);
        ::RestoreDC(hDC, nSaved);
        // The button comes before the outline because both touch the edges of the strip; the
        // outline then runs unbroken around text and button together.
        if (bHover && bEnabled) {
            PAINTPUSHBUTTONDATA button(data.m_pHelperSrc, rcDrop, "", nullptr, true, true, bHover,
                                       bPushed, false, true, true);
            button.m_lParam = data.m_lParam;
            PaintPushButton(dc, button);
            FrameColor(hDC, rc, LookupColor(2004, data.m_pHelperSrc, data.m_lParam));
        } else if (!bEnabled) {
            FrameColor(hDC, rc, LookupColor(2012, data.m_pHelperSrc, data.m_lParam));
        }
        // The arrow sits one pixel lower than the middle of the strip, and when disabled its
        // rectangle also starts one pixel further right.
        RECT rcArrow = rcDrop;
        rcArrow.top += 1;
        if (!bEnabled)
            rcArrow.left += 1;
        // Pushed is tested before enabled, so a field with the pushed bit gets the dark shadow
        // arrow even if it is disabled.
        const COLORREF clrArrow = bPushed ? LookupColor(COLOR_3DDKSHADOW, data.m_pHelperSrc, data.m_lParam)
            : bEnabled ? LookupColor(COLOR_WINDOWTEXT, data.m_pHelperSrc, data.m_lParam)
                       : ::GetSysColor(COLOR_GRAYTEXT);
        PaintGlyphEntry(dc, rcArrow, 37, clrArrow);
    } else {
        extpaint::FillSolid(hDC, rc, clrFill);
        // A plain field always has an outline, and disabled wins over hovered or pushed when its
        // colour is chosen. Idle enabled fields use entry 2011.
        const int nFrame = !bEnabled ? 2012 : (bHover || bPushed) ? 2004 : 2011;
        FrameColor(hDC, rc, LookupColor(nFrame, data.m_pHelperSrc, data.m_lParam));
    }
    PaintTextFieldText(dc, data, m_hFontMenu, bEnabled);
}

// ---- undo list caption -----------------------------------------------------------------------

namespace {

// The caption text in the icon-title font (weight 400), measured in rcMeasure and centred
// in rcCentre.
void DrawUndoCaptionText(CExtPaintManager* pPM, CDC& dc, const RECT& rcMeasure,
                         const RECT& rcCentre, LPCTSTR strText, CObject* pHelperSrc,
                         LPARAM lParam)
{
    if (!PaneHasText(strText))
        return;
    HDC hDC = dc.GetSafeHdc();
    // Only the weight is forced; face and size stay those of the user's icon titles, so the
    // caption follows the system setting.
    HFONT hFont = CreateIconTitleFont([](LOGFONTA& lf) { lf.lfWeight = FW_NORMAL; });
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, pPM->LookupColor(COLOR_WINDOWTEXT, pHelperSrc, lParam));
    const UINT nTab = TabFlag(strText);
    RECT rcCalc = rcMeasure;
    // With DT_CALCRECT nothing is drawn; the call only sets rcCalc to the extent of the text. A
    // copy is measured so that rcMeasure survives.
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcCalc, DT_CALCRECT | nTab);
    const int cx = rcCalc.right - rcCalc.left, cy = rcCalc.bottom - rcCalc.top;
    // Half the spare room goes before the text. With rcCentre (3,4,197,22) and a text of 60 by 14,
    // left is 3 + (194 - 60) / 2 = 70 and top is 4 + (18 - 14) / 2 = 6.
    RECT rcDraw = { rcCentre.left + ((rcCentre.right - rcCentre.left) - cx) / 2,
                    rcCentre.top + ((rcCentre.bottom - rcCentre.top) - cy) / 2, rcCentre.right,
                    rcCentre.bottom };
    // A text wider than the area gives a negative spare width: 250 pixels in the same rectangle
    // would start at 3 + (194 - 250) / 2 = -25. Clamping to 3 keeps the beginning readable and
    // leaves the end to the ellipsis.
    rcDraw.left = std::max(rcDraw.left, rcCentre.left);
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcDraw, DT_END_ELLIPSIS | nTab);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    // Deleting comes after the old font is selected back, since GDI does not delete a font that is
    // still selected into a device context.
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

} // namespace

void CExtPaintManager::PaintUndoListCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                                            CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FillSolid(dc.GetSafeHdc(), rc, GetMenuFaceColor(pHelperSrc, lParam));
    // The frame sits three pixels inside and one pixel lower: a caption of (0,0,200,24) gives
    // (3,4,197,22). The text is centred in this inner rectangle, not in rc, so it stays in the
    // middle of the frame.
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -3, -3);
    ::OffsetRect(&rcInner, 0, 1);
    // Shadow first and window colour second is the order PaintPaneButton also uses for its pressed
    // frames; the raised look there swaps the two.
    Frame3DIdx(dc, rcInner, COLOR_3DSHADOW, COLOR_WINDOW, pHelperSrc, lParam);
    DrawUndoCaptionText(this, dc, rc, rcInner, strText, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintUndoListCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                                              CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    extpaint::FillSolid(dc.GetSafeHdc(), rc, GetMenuFaceColor(pHelperSrc, lParam));
    // This look has no inner frame, so the same rectangle serves for measuring and for centring.
    DrawUndoCaptionText(this, dc, rc, rc, strText, pHelperSrc, lParam);
}

// ---- report header parts -----------------------------------------------------------------
// The background of a header item, its sort arrow and its caption colour: false (or -1)
// leaves them to the report grid's own look.

bool CExtPaintManager::PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                 LPARAM lParam)
{
    (void)dc;
    (void)rc;
    (void)pHelperSrc;
    (void)lParam;
    // The base look paints nothing here; the Office 2003 and native XP managers below answer with
    // parts of their own.
    return false;
}

bool CExtPaintManager::PaintGridArea(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, INT nColSide,
                                     INT nRowSide, DWORD dwAreaFlags, DWORD dwPaintFlags, CObject* pHelperSrc,
                                     LPARAM lParam)
{
    (void)dc, (void)rc, (void)nColNo, (void)nRowNo, (void)nColSide, (void)nRowSide;
    (void)dwAreaFlags, (void)dwPaintFlags, (void)pHelperSrc, (void)lParam;
    return false;
}

// COLORREF(-1) is the "no answer" value and must be tested by the caller before use, as it is not
// a drawable colour. Report grid columns alone get a real colour, and bit 0x80 of the flags
// switches it to the highlighted text colour.
COLORREF CExtPaintManager::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (!IsObjectOfClassName(pHelperSrc, "CExtReportGridColumn"))
        return COLORREF(-1);
    return LookupColor((dwFlags & 0x80) != 0 ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, pHelperSrc, 0);
}

// The bitmap is static, so all managers of this class share one skin. While it is empty,
// PaintHeaderItemBackground declines and returns false.
CExtBitmap CExtPaintManagerOffice2003::g_bmpReportHeaderSkin;

bool CExtPaintManagerOffice2003::PaintHeaderItemBackground(CDC& dc, const RECT& rc,
                                                           CObject* pHelperSrc, LPARAM lParam)
{
    (void)lParam;
    HDC hDC = dc.GetSafeHdc();
    // All reasons to decline are checked before anything is drawn, so a false result means the
    // rectangle is untouched and the grid can paint it in its own way.
    if (IsHighContrastMode() || g_bmpReportHeaderSkin.IsEmpty() || hDC == nullptr)
        return false;
    // The skin's bottom four rows are its shadow line; the rest stretches.
    static const RECT s_rcPadding = { 0, 0, 0, 4 };
    g_bmpReportHeaderSkin.DrawSkinnedWhole(hDC, rc, s_rcPadding, CExtBitmap::__EDM_STRETCH,
                                           true, false, SRCCOPY);
    // From here on each path returns true, because the skin is already on the screen. The checks
    // below decide only about the separators.
    if (pHelperSrc == nullptr)
        return true;
    // The column is reached through a query interface, not through its own class, so the grid's
    // flags can be read without this code knowing the grid. Separators need both this interface
    // and the right class name, and neither of the two low flag bits set.
    const CExtPmReportColumnQuery* pColumn = dynamic_cast<const CExtPmReportColumnQuery*>(pHelperSrc);
    if (pColumn == nullptr || !IsObjectOfClassName(pHelperSrc, "CExtReportGridColumn")
        || (pColumn->PmGetReportGridFlags() & 0x03) != 0)
        return true;
    // A grid that draws no lines of its own gets a light and a dark separator per column.
    const RECT rcLight = { rc.left, rc.top + 2, rc.left + 1, rc.bottom - 4 };
    // Both lines start two rows down and stop four rows above the bottom, clear of the shadow
    // line. For an item of (100,0,180,20) the light line is column 100 and the dark one column
    // 179, rows 2 to 15.
    const RECT rcDark = { rc.right - 1, rc.top + 2, rc.right, rc.bottom - 4 };
    // The nearest colour the device has is asked for, so that on a palette display the thin line
    // is a solid colour and not a dithered one.
    extpaint::FillSolid(hDC, rcLight, ::GetNearestColor(hDC, RGB(255, 255, 255)));
    extpaint::FillSolid(hDC, rcDark, ::GetNearestColor(hDC, RGB(172, 168, 153)));
    return true;
}

// ---- pane list elements --------------------------------------------------------------------

void CExtPaintManager::PaintPaneBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc)
{
    if (!IsPaintable(dc, rc))
        return;
    FillRectIdx(dc, rc, COLOR_WINDOW, pHelperSrc, 0);
}

// A flat look gets a single-colour outline, other looks a two-colour frame. Both are drawn at the
// edge of rc and leave its interior alone.
void CExtPaintManager::PaintPaneFrame(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    if (IsFlatLookOption()) {
        // The base class asks for its own dynamic type, so one method serves the whole Office 2003
        // family without an override. High contrast switches such a manager back to the system's
        // shadow colour.
        const bool bOffice = dynamic_cast<CExtPaintManagerOffice2003*>(this) != nullptr
            && !IsHighContrastMode();
        FrameColor(dc.GetSafeHdc(), rc, LookupColor(bOffice ? 3027 : COLOR_3DSHADOW, this, 0));
        return;
    }
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_WINDOW, this, 0);
}

void CExtPaintManager::DrawPaneButtonText(CDC& dc, const RECT& rc, LPCTSTR strCaption,
                                          bool bSelected, bool bPressed, bool bHot,
                                          bool bHighlightText, COLORREF clrText)
{
    if (!PaneHasText(strCaption))
        return;
    HDC hDC = dc.GetSafeHdc();
    // Face and weight are replaced, while the height still comes from the system's icon-title
    // font.
    HFONT hFont = CreateIconTitleFont([](LOGFONTA& lf) {
        lf.lfWeight = FW_BOLD;
        ::lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    });
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    // COLORREF(-1) asks for the default colour. The window colour needs three things at once:
    // highlighting allowed, the button selected, and it pressed or hot. A button that is merely
    // selected keeps the normal button text colour.
    if (clrText == COLORREF(-1))
        clrText = LookupColor((bHighlightText && bSelected && (bPressed || bHot)) ? COLOR_WINDOW
                                                                               : COLOR_BTNTEXT,
                              this, 0);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    // The background mode is not set here because DrawCenteredWrappedText makes it transparent and
    // restores it. The font and colour must be selected before this call, as it measures and draws
    // with what it finds.
    DrawCenteredWrappedText(dc, rc, strCaption);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtPaintManager::PaintPaneButtonContent(CDC& dc, const RECT& rc, LPCTSTR strCaption,
                                              CExtCmdIcon* pIcon, bool bTopLine, bool bSelected,
                                              bool bPressed, bool bHot, bool bHighlightText,
                                              COLORREF clrText)
{
    (void)bTopLine;
    // The text starts with the full rectangle and gives up room on the left only when an icon is
    // drawn beside it.
    RECT rcText = rc;
    if (pIcon != nullptr && !pIcon->IsEmpty()) {
        const SIZE size = pIcon->GetSize();
        // An icon without a caption gets the whole rectangle, and the method ends there since
        // there is no text to place.
        if (!PaneHasText(strCaption)) {
            PaintIcon(dc, true, pIcon, rc, false, true, false, 9);
            return;
        }
        // The icon stands four pixels in and is centred vertically, with another four pixels
        // before the text. For (0,0,160,32) and a 24 by 24 icon it is drawn at (4,4,28,28) and the
        // text begins at 32.
        RECT rcIcon = { rc.left + 4, rc.top + ((rc.bottom - rc.top) - size.cy) / 2,
                        rc.left + 4 + size.cx, 0 };
        rcIcon.bottom = rcIcon.top + size.cy;
        PaintIcon(dc, true, pIcon, rcIcon, false, true, false, 9);
        rcText.left = rcIcon.right + 4;
    }
    DrawPaneButtonText(dc, rcText, strCaption, bSelected, bPressed, bHot, bHighlightText, clrText);
}

void CExtPaintManager::PaintPaneButton(CDC& dc, const RECT& rc, LPCTSTR strCaption,
                                       CExtCmdIcon* pIcon, bool bTopLine, bool bSelected,
                                       bool bPressed, bool bHot)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bFlat = IsFlatLookOption();
    // The Office variant is a special case of the flat look, so bOffice implies bFlat. The 3D
    // branch below therefore has no need to consider it.
    const bool bOffice = bFlat && dynamic_cast<CExtPaintManagerOffice2003*>(this) != nullptr
        && !IsHighContrastMode();
    HDC hDC = dc.GetSafeHdc();
    RECT r = rc;
    // The 3D look: fill, optional dark line on the first row, then one frame at most. Hot together
    // with pressed or selected gives the sunken order of colours, hot alone the reverse order, and
    // an idle button has no frame.
    if (!bFlat) {
        if (bTopLine) {
            // With a top line the face leaves one column free on each side and one row below:
            // (0,0,160,32) becomes (1,0,159,31). The top edge stays, as the dark line is drawn
            // there.
            ++r.left;
            --r.right;
            --r.bottom;
        }
        FillRectIdx(dc, r, (bSelected || bPressed || bHot) ? COLOR_3DSHADOW : COLOR_3DFACE, this, 0);
        if (bTopLine)
            FillRectIdx(dc, RECT{ r.left, r.top, r.right, r.top + 1 }, COLOR_3DDKSHADOW, this, 0);
        if (bHot && (bPressed || bSelected))
            Frame3DIdx(dc, r, COLOR_3DDKSHADOW, COLOR_WINDOW, this, 0);
        else if (bHot)
            Frame3DIdx(dc, r, COLOR_WINDOW, COLOR_3DDKSHADOW, this, 0);
        else if (bPressed || bSelected)
            Frame3DIdx(dc, r, COLOR_3DDKSHADOW, COLOR_WINDOW, this, 0);
        // The content is placed in rc, not in the reduced r, so icon and caption stand at the same
        // place with and without the top line.
        PaintPaneButtonContent(dc, rc, strCaption, pIcon, bTopLine, bSelected, bPressed, bHot,
                               true, COLORREF(-1));
        return;
    }
    if (bTopLine) {
        // The outline uses the full rectangle and the face moves inside it by one pixel, so the
        // fill or push button below does not overwrite the outline.
        FrameColor(hDC, rc, LookupColor(bOffice ? 3027 : COLOR_3DSHADOW, this, 0));
        ::InflateRect(&r, -1, -1);
    }
    if (!bSelected && !bPressed && !bHot) {
        // At 8 bits per pixel or less a plain colour replaces the gradient even for the Office
        // look, because so few colours cannot show a smooth run.
        if (extpaint::ScreenBits() <= 8)
            FillRectIdx(dc, r, 2001, this, 0);
        else if (bOffice)
            FillGradientRect(dc, r, LookupColor(3036, this, 0), LookupColor(3035, this, 0), true);
        else
            FillRectIdx(dc, r, CLR_3DFACE_OUT, this, 0);
    } else {
        // An active button is left to the current look's push button painter. Selected counts as
        // both hovered and pressed here, so a selected button keeps its highlight when the mouse
        // is elsewhere.
        PAINTPUSHBUTTONDATA button(this, r, "", nullptr, true, true, bHot || bSelected,
                                   bPressed || bSelected, false, true, false, false, bSelected);
        PaintPushButton(dc, button);
    }
    // The Office look passes false for text highlighting, so its captions keep the normal button
    // text colour in each state; other flat looks may switch to the window colour.
    PaintPaneButtonContent(dc, rc, strCaption, pIcon, bTopLine, bSelected, bPressed, bHot,
                           !bOffice, COLORREF(-1));
}

void CExtPaintManager::PaintPaneTitleText(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!PaneHasText(strText) || !IsPaintable(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    // The title has a size of its own and does not follow the system font. A positive height asks
    // for a 20 unit character cell, where a negative one would mean character height, and width 0
    // lets the font mapper choose the matching width.
    HFONT hFont = CreateIconTitleFont([](LOGFONTA& lf) {
        ::lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
        lf.lfWeight = FW_BOLD;
        lf.lfWidth = 0;
        lf.lfHeight = 20;
    });
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, LookupColor(CLR_ID_1031, this, 0));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const UINT nTab = TabFlag(strText);
    RECT rcCalc = rc;
    // DT_NOPREFIX keeps an ampersand in the title as a plain character. It is given when measuring
    // and again when drawing, since a prefix character that is swallowed in one call only would
    // make the widths differ.
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcCalc, DT_CALCRECT | DT_NOPREFIX | DT_END_ELLIPSIS | nTab);
    RECT rcDraw;
    rcDraw.left = rc.left + 4;
    rcDraw.right = rcDraw.left + (rcCalc.right - rcCalc.left);
    // The term rcCalc.top - rcCalc.bottom is the negative text height, so this is the usual
    // vertical centring. For (0,0,200,30) and a text of 90 by 20 the result is (4,5,94,25).
    rcDraw.top = rc.top + ((rc.bottom - rc.top) + rcCalc.top - rcCalc.bottom) / 2;
    rcDraw.bottom = rcDraw.top + (rcCalc.bottom - rcCalc.top);
    ::IntersectRect(&rcDraw, &rcDraw, &rc);
    // The rectangle has just been cut to rc, so a title too long for the bar runs out of width and
    // ends in an ellipsis instead of crossing the edge.
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcDraw, DT_NOPREFIX | DT_END_ELLIPSIS | nTab);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtPaintManager::PaintPaneTitle(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!IsPaintable(dc, rc))
        return;
    // The gradient needs the Office 2003 family, no high contrast, more than 8 bits per pixel and
    // a scheme number from 1 to 6. If one of these is missing the bar is filled with the plain
    // shadow colour.
    const int nScheme = GetLunaColorScheme();
    if (dynamic_cast<CExtPaintManagerOffice2003*>(this) != nullptr && !IsHighContrastMode()
        && extpaint::ScreenBits() > 8 && nScheme >= 1 && nScheme <= 6)
        FillGradientRect(dc, rc, LookupColor(3029, this, 0), LookupColor(3028, this, 0), true);
    else
        FillRectIdx(dc, rc, COLOR_3DSHADOW, this, 0);
    PaintPaneTitleText(dc, rc, strText);
}

// Centring is vertical only: the lines start at the left edge of rc. The font and text colour are
// the caller's, who has to select them before the call.
void CExtPaintManager::DrawCenteredWrappedText(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!PaneHasText(strText))
        return;
    HDC hDC = dc.GetSafeHdc();
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const UINT nTab = TabFlag(strText);
    RECT rcCalc = rc;
    // With DT_WORDBREAK the width of rcCalc is the limit for wrapping, so it must start as a copy
    // of rc. The call then extends the bottom to hold all the lines.
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcCalc, DT_CALCRECT | DT_WORDBREAK | nTab);
    RECT rcDraw = { rc.left, 0, rc.left + (rcCalc.right - rcCalc.left), 0 };
    // Two lines that are 32 high in a rectangle of 40 rows get 4 rows above and 4 below. Text
    // higher than rc gives a top above rc, which the intersection afterwards cuts back.
    rcDraw.top = rc.top + ((rc.bottom - rc.top) - (rcCalc.bottom - rcCalc.top)) / 2;
    rcDraw.bottom = rcDraw.top + (rcCalc.bottom - rcCalc.top);
    ::IntersectRect(&rcDraw, &rcDraw, &rc);
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcDraw, DT_WORDBREAK | DT_END_ELLIPSIS | nTab);
    ::SetBkMode(hDC, nOldMode);
}

// This is the single-line counterpart of DrawCenteredWrappedText: no wrapping, a fixed indent of
// seven pixels, and the same vertical centring. It too uses the font and colour the caller has
// selected.
void CExtPaintManager::DrawLeftAlignedText(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!PaneHasText(strText))
        return;
    HDC hDC = dc.GetSafeHdc();
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const UINT nTab = TabFlag(strText);
    RECT rcCalc = rc;
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcCalc, DT_CALCRECT | nTab);
    // Top and bottom are placeholders until the measured height is known. The right edge is the
    // indent plus the text width, and cutting it to rc later makes the ellipsis appear for a long
    // text.
    RECT rcDraw = { rc.left + 7, 0, rc.left + 7 + (rcCalc.right - rcCalc.left), 0 };
    rcDraw.top = rc.top + ((rc.bottom - rc.top) - (rcCalc.bottom - rcCalc.top)) / 2;
    rcDraw.bottom = rcDraw.top + (rcCalc.bottom - rcCalc.top);
    ::IntersectRect(&rcDraw, &rcDraw, &rc);
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcDraw, DT_END_ELLIPSIS | nTab);
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManager::PaintCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!PaneHasText(strText))
        return;
    HDC hDC = dc.GetSafeHdc();
    // The empty function leaves the icon-title font unchanged, so captions have the user's own
    // face, weight and size.
    HFONT hFont = CreateIconTitleFont([](LOGFONTA&) {});
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, LookupColor(COLOR_WINDOWTEXT, this, 0));
    DrawLeftAlignedText(dc, rc, strText);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtPaintManager::PaintCaptionBar(CDC& dc, const RECT& rc, LPCTSTR strText, bool bHot,
                                       bool bFlag1, bool bWithChevron, bool bExpanded, bool bFlag2)
{
    (void)bFlag1;
    (void)bFlag2;
    if (!IsPaintable(dc, rc))
        return;
    const bool bOffice = dynamic_cast<CExtPaintManagerOffice2003*>(this) != nullptr
        && !IsHighContrastMode();
    // The last row of the bar is repainted after the background in both looks, so it has to follow
    // the fill or gradient.
    const RECT rcBottom = { rc.left, rc.bottom - 1, rc.right, rc.bottom };
    if (!bOffice) {
        FillRectIdx(dc, rc, COLOR_3DFACE, this, 0);
        FillRectIdx(dc, rcBottom, COLOR_3DSHADOW, this, 0);
    } else {
        // The hot state shows only in the Office look with more than 8 bits per pixel; the other
        // backgrounds are the same for hot and normal bars.
        if (extpaint::ScreenBits() <= 8)
            FillRectIdx(dc, rc, COLOR_3DSHADOW, this, 0);
        else if (bHot)
            FillGradientRect(dc, rc, LookupColor(3033, this, 0), LookupColor(3032, this, 0), true);
        else
            FillGradientRect(dc, rc, LookupColor(3031, this, 0), LookupColor(3030, this, 0), true);
        FillRectIdx(dc, rcBottom, 3034, this, 0);
        // The top row repeats the first colour of the normal gradient, which stays visible as an
        // edge when the bar is hot and its gradient uses other colours.
        FillRectIdx(dc, RECT{ rc.left, rc.top, rc.right, rc.top + 1 }, 3031, this, 0);
    }
    RECT rcText = rc;
    if (bWithChevron) {
        const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(bExpanded ? 48 : 49);
        RECT rcGlyph = rc;
        // The chevron keeps six pixels from the right edge and its rectangle is two pixels wider
        // than the glyph. With a bar ending at 200 and a glyph 8 wide it runs from 184 to 194.
        rcGlyph.right = rc.right - 6;
        rcGlyph.left = rcGlyph.right - glyph.GetWidth() - 2;
        const COLORREF arr[2] = { 0, LookupColor(COLOR_3DDKSHADOW, this, 0) };
        PaintGlyph(dc, rcGlyph, glyph, arr);
        // The text has to end where the chevron begins, so a long caption gets its ellipsis before
        // the glyph instead of running under it.
        rcText.right = rcGlyph.left;
    }
    PaintCaptionText(dc, rcText, strText);
}

void CExtPaintManager::PaintCaptionBarGlyph(CDC& dc, const RECT& rc, LPARAM lValue1, LPARAM lValue2)
{
    (void)lValue1;
    (void)lValue2;
    if (!IsPaintable(dc, rc))
        return;
    PaintGlyphEntry(dc, rc, 46, LookupColor(COLOR_BTNTEXT, this, 0));
}

void CExtPaintManager::PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bOffice = dynamic_cast<CExtPaintManagerOffice2003*>(this) != nullptr;
    // The gradient path ends with its own return and draws the grip only on request, moved by an
    // offset of -1. The plain path below uses offset 0.
    if (bOffice && !IsHighContrastMode() && extpaint::ScreenBits() > 8) {
        FillGradientRect(dc, rc, LookupColor(3029, this, 0), LookupColor(3028, this, 0), true);
        if (bWithGrip)
            PaintSplitterGrip(dc, rc, -1);
        return;
    }
    // The plain strip is built in layers: face colour, a shadow row on top, a window colour row
    // beneath it and a window colour column at the left. The column starts at the second row so
    // that the shadow row keeps its full width.
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, this, 0);
    FillRectIdx(dc, RECT{ rc.left, rc.top, rc.right, rc.top + 1 }, COLOR_3DSHADOW, this, 0);
    FillRectIdx(dc, RECT{ rc.left, rc.top + 1, rc.right, rc.top + 2 }, COLOR_WINDOW, this, 0);
    FillRectIdx(dc, RECT{ rc.left, rc.top + 1, rc.left + 1, rc.bottom }, COLOR_WINDOW, this, 0);
    // The Office 2003 family without its gradients always shows the grip.
    if (bWithGrip || bOffice)
        PaintSplitterGrip(dc, rc, 0);
}

// The two separator looks share this method, so grip colours stay the same and only the vertical
// offset differs.
void CExtPaintManager::PaintSplitterGrip(CDC& dc, const RECT& rc, int nVerticalOffset)
{
    PaintDotRow(dc, rc, LookupColor(COLOR_3DDKSHADOW, this, 0), LookupColor(COLOR_WINDOW, this, 0),
                nVerticalOffset, 9);
}

// ---- report header parts under the visual styles -----------------------------------------------

bool CExtPaintManagerNativeXP::PaintHeaderItemBackground(CDC& dc, const RECT& rc,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed() || pHelperSrc == nullptr || dc.GetSafeHdc() == nullptr)
        return false;
    // A theme needs a window. If the source is not a window, or has no handle yet, the desktop
    // window takes its place.
    HWND hWnd = nullptr;
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc))
        hWnd = pWnd->GetSafeHwnd();
    if (hWnd == nullptr)
        hWnd = ::GetDesktopWindow();
    if (hWnd == nullptr)
        return false;
    // If this first part cannot be drawn the method reports false and the grid falls back to its
    // own header. It covers the whole item and is the only part drawn for sources that are not
    // report columns.
    if (!DrawThemedPart(hWnd, L"HEADER", dc.GetSafeHdc(), 3, 1, rc, &rc))
        return false;
    if (!IsObjectOfClassName(pHelperSrc, "CExtReportGridColumn"))
        return true;
    // The mask 0x201 joins the bits 0x200 and 0x001, so either of them alone is enough to show the
    // item as hot.
    const bool bHot = (lParam & 0x201) != 0;
    // The result is not checked, because the part drawn before already fills the item and the
    // method can report success either way.
    DrawThemedPart(hWnd, L"HEADER", dc.GetSafeHdc(), 1, bHot ? 2 : 1, rc, &rc);
    return true;
}

bool CExtPaintManagerNativeXP::PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending)
{
    // True is returned even without a device context: the arrow counts as dealt with, and the grid
    // is not asked to draw its own.
    if (dc.GetSafeHdc() == nullptr)
        return true;
    PaintGlyphEntry(dc, rc, bAscending ? 56 : 57, ::GetSysColor(COLOR_3DSHADOW));
    return true;
}

COLORREF CExtPaintManagerNativeXP::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (!IsObjectOfClassName(pHelperSrc, "CExtReportGridColumn"))
        return COLORREF(-1);
    // The choice is the same as in the base class, but the colours come straight from the system
    // and not through LookupColor, so the manager's own colour table has no say here.
    return ::GetSysColor((dwFlags & 0x80) != 0 ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

// ---- screen tips ---------------------------------------------------------------------------
// pText1 is the screen tip, pText2 the window that shows it (may be null), pText3 unused.

namespace {

// A size of zero in either direction means the element is absent, and IsPresent is the test the
// layout and the painter both rely on.
struct TipElement
{
    SIZE size = {0, 0};         // measured, margins included
    bool IsPresent() const { return size.cx > 0 && size.cy > 0; }
};

// LayoutScreenTip fills this for measuring and for painting alike. Since both use the same
// numbers, the window sized by MeasureScreenTip fits what PaintScreenTip draws.
struct TipLayout
{
    TipElement captionMain, textMain, imageMain, captionFooter, textFooter, imageFooter;
    SIZE sizeMain = {0, 0}, sizeFooter = {0, 0};
    bool bMain = false, bFooter = false;
    int nBand = 0;
    // The four members are widths of the margins on each side, not the corners of a rectangle.
    RECT rcOuter = {0, 0, 0, 0};
};

TipElement MeasureTipText(CExtPaintManager* pPM, CDC& dc, LPCTSTR strText, bool bCaption,
                          bool bMain)
{
    TipElement e;
    // Each early return hands back the zero size, so the caller needs no separate error path for a
    // missing text.
    if (strText == nullptr || *strText == '\0')
        return e;
    // The font stays the property of the manager and is not deleted here or in DrawTipText. Both
    // functions ask with the same arguments, so a text is measured in the font it is drawn in.
    HFONT hFont = pPM->GetScreenTipFont(bCaption, bMain ? 1 : 0);
    const CRect rc = MeasureText(dc, hFont, strText, bCaption ? DT_SINGLELINE | DT_LEFT : DT_LEFT);
    RECT rcMargins;
    pPM->GetScreenTipTextMargins(rcMargins, bCaption, bMain ? 1 : 0);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return e;
    // The margins become part of the element, so the layout can simply add sizes. A text of 80 by
    // 14 with margins of 4 at the sides and 2 above and below counts as 88 by 18.
    e.size = SIZE{rc.Width() + rcMargins.left + rcMargins.right,
                  rc.Height() + rcMargins.top + rcMargins.bottom};
    return e;
}

TipElement MeasureTipImage(CExtPaintManager* pPM, const CExtBitmap* pBmp, bool bMain)
{
    TipElement e;
    // A missing picture is not an error; the zero size makes it take no room in the layout.
    if (pBmp == nullptr || pBmp->IsEmpty())
        return e;
    const SIZE size = pBmp->GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        return e;
    RECT rcMargins;
    pPM->GetScreenTipIconMargins(rcMargins, bMain);
    e.size = SIZE{pPM->ScaleForDpi(size.cx, 0) + rcMargins.left + rcMargins.right,
                  pPM->ScaleForDpi(size.cy, 1) + rcMargins.top + rcMargins.bottom};
    return e;
}

bool IsTipEmpty(const CExtPmScreenTipQuery* pTip)
{
    // Indices 0 and 1 are the captions of main part and footer, 2 and 3 their texts. Images use 0
    // for the main part and 1 for the footer.
    for (int i = 0; i < 4; ++i) {
        LPCTSTR s = pTip->PmGetScreenTipText(i);
        if (s != nullptr && *s != '\0')
            return false;
    }
    for (int i = 0; i < 2; ++i) {
        const CExtBitmap* p = pTip->PmGetScreenTipImage(i);
        if (p != nullptr && !p->IsEmpty())
            return false;
    }
    return true;
}

// Measures the six elements and the two parts; false when neither part is present.
bool LayoutScreenTip(CExtPaintManager* pPM, CDC& dc, CObject* pTipObject, TipLayout& l)
{
    // The tip arrives as a plain CObject, so the query interface is looked up at run time. A null
    // pointer or an object without it ends here in the same way as an empty tip.
    const CExtPmScreenTipQuery* pTip = dynamic_cast<CExtPmScreenTipQuery*>(pTipObject);
    if (pTip == nullptr || IsTipEmpty(pTip))
        return false;
    l.captionMain = MeasureTipText(pPM, dc, pTip->PmGetScreenTipText(0), true, true);
    l.textMain = MeasureTipText(pPM, dc, pTip->PmGetScreenTipText(2), false, true);
    l.imageMain = MeasureTipImage(pPM, pTip->PmGetScreenTipImage(0), true);
    l.captionFooter = MeasureTipText(pPM, dc, pTip->PmGetScreenTipText(1), true, false);
    l.textFooter = MeasureTipText(pPM, dc, pTip->PmGetScreenTipText(3), false, false);
    l.imageFooter = MeasureTipImage(pPM, pTip->PmGetScreenTipImage(1), false);
    l.bMain = l.captionMain.IsPresent() || l.textMain.IsPresent() || l.imageMain.IsPresent();
    l.bFooter = l.captionFooter.IsPresent() || l.textFooter.IsPresent() || l.imageFooter.IsPresent();
    // A tip can hold strings and still fail here, if all its elements measure to nothing.
    if (!l.bMain && !l.bFooter)
        return false;
    // An element with only one zero direction counts as absent, so its other direction must not
    // enlarge the part; this helper turns it into a full zero.
    auto sz = [](const TipElement& e) { return e.IsPresent() ? e.size : SIZE{0, 0}; };
    if (l.bMain) {
        // In the main part the caption lies above image and text, which stand side by side. Text
        // 120 by 40, image 32 by 32 and caption 100 by 18 give a width of max(152, 100) = 152 and
        // a height of 18 + 40 = 58.
        l.sizeMain.cx = std::max(sz(l.textMain).cx + sz(l.imageMain).cx, sz(l.captionMain).cx);
        l.sizeMain.cy = sz(l.captionMain).cy + std::max(sz(l.textMain).cy, sz(l.imageMain).cy);
    }
    if (l.bFooter) {
        // In the footer the image stands beside caption and text together. Caption 90 by 18, text
        // 120 by 16 and image 24 by 24 give a width of 120 + 24 = 144 and a height of max(34, 24)
        // = 34.
        l.sizeFooter.cx = std::max(sz(l.captionFooter).cx, sz(l.textFooter).cx) + sz(l.imageFooter).cx;
        l.sizeFooter.cy = std::max(sz(l.captionFooter).cy + sz(l.textFooter).cy, sz(l.imageFooter).cy);
    }
    // The band exists only between two parts; with one part alone it is zero and PaintScreenTip
    // draws no line.
    l.nBand = (l.bMain && l.bFooter) ? pPM->GetScreenTipSeparatorHeight(pTipObject) : 0;
    pPM->GetScreenTipMargins(l.rcOuter, pTipObject);
    return true;
}

void DrawTipText(CExtPaintManager* pPM, HDC hDC, LPCTSTR strText, RECT rc, bool bCaption,
                 bool bMain, UINT nFlags)
{
    HFONT hFont = pPM->GetScreenTipFont(bCaption, bMain ? 1 : 0);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, pPM->GetScreenTipTextColor(bCaption, bMain));
    // The length is taken with strlen, so strText must not be null. The callers ensure this by
    // drawing only elements that were measured as present.
    ExtRichDrawText(0, 0, hDC, strText, static_cast<int>(::strlen(strText)), &rc, nFlags);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

void DrawTipImage(CExtPaintManager* pPM, HDC hDC, const CExtBitmap* pBmp, int x, int y, bool bMain)
{
    // The point (x, y) is the corner of the element with its margins, and the picture starts
    // inside them. The bitmap is used without a null check, so it must belong to an element that
    // is present.
    RECT rcMargins;
    pPM->GetScreenTipIconMargins(rcMargins, bMain);
    const SIZE size = pBmp->GetSize();
    const_cast<CExtBitmap*>(pBmp)->AlphaBlendWhole(
        hDC, RECT{x + rcMargins.left, y + rcMargins.top, x + rcMargins.left + size.cx,
                  y + rcMargins.top + size.cy}, 255);
}

} // namespace

void CExtPaintManager::MeasureScreenTip(SIZE& size, CDC& dc, CObject* pText1, CObject* pText2,
                                        CObject* pText3)
{
    (void)pText2;
    (void)pText3;
    // The size is cleared first, so a tip with nothing to show reports 0 by 0.
    size = SIZE{0, 0};
    TipLayout l;
    if (!LayoutScreenTip(this, dc, pText1, l))
        return;
    // The parts share the width of the wider one and stack in height. With margins of 5 all
    // around, a main part of 152 by 58, a footer of 144 by 34 and a band of 8, the tip is 10 + 152
    // = 162 wide and 10 + 58 + 8 + 34 = 110 high.
    size.cx = l.rcOuter.left + l.rcOuter.right + std::max(l.sizeMain.cx, l.sizeFooter.cx);
    size.cy = l.rcOuter.top + l.rcOuter.bottom + l.sizeMain.cy + l.nBand + l.sizeFooter.cy;
}

void CExtPaintManager::PaintScreenTip(CDC& dc, const RECT& rc, CObject* pText1, CObject* pText2,
                                      CObject* pText3)
{
    (void)pText3;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || !::RectVisible(hDC, &rc))
        return;
    // Without a tip window, or with one whose style is not 1, the background is painted here. For
    // style 1 it is left out and only the content is drawn. This happens before the layout, so
    // even an empty tip gets its background.
    const CExtPmTipWndQuery* pTipWnd = dynamic_cast<CExtPmTipWndQuery*>(pText2);
    if (pTipWnd == nullptr || pTipWnd->PmGetTipStyle() != 1)
        PaintScreenTipBackground(dc, rc, pText1);
    TipLayout l;
    if (!LayoutScreenTip(this, dc, pText1, l))
        return;
    const CExtPmScreenTipQuery* pTip = dynamic_cast<CExtPmScreenTipQuery*>(pText1);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // Everything is placed from the top down with a running y, so the bottom of this rectangle
    // takes no margin and positions nothing.
    const RECT rcContent = { rc.left + l.rcOuter.left, rc.top + l.rcOuter.top,
                             rc.right - l.rcOuter.right, rc.bottom };
    const int cxContent = rcContent.right - rcContent.left;
    int y = rcContent.top;
    if (l.sizeMain.cx > 0 && l.sizeMain.cy > 0) {
        // Image and text begin below the caption, if there is one, while y stays at the top of the
        // part because the bottom of the text is still counted from it.
        int yBody = y;
        if (l.captionMain.IsPresent()) {
            RECT rcMargins;
            GetScreenTipTextMargins(rcMargins, true, 1);
            const RECT rcCaption = { rcContent.left + rcMargins.left, y + rcMargins.top,
                                     rcContent.right - rcMargins.right,
                                     y + l.captionMain.size.cy - rcMargins.bottom };
            DrawTipText(this, hDC, pTip->PmGetScreenTipText(0), rcCaption, true, true,
                        DT_SINGLELINE | DT_LEFT);
            yBody += l.captionMain.size.cy;
        }
        const int cxImage = l.imageMain.IsPresent() ? l.imageMain.size.cx : 0;
        if (l.textMain.IsPresent()) {
            // With the content at (5,5), an image 32 wide and a caption 18 high, the text starts
            // at column 37 and row 23. It ends at the bottom of the main part, 5 + 58 = 63.
            RECT rcText = { rcContent.left + cxImage, yBody, rcContent.right, y + l.sizeMain.cy };
            // Under a caption the text is a wrapped paragraph inside its margins. Without one it
            // is a single line centred in the whole area beside the image, where the margins are
            // already part of the room.
            if (l.captionMain.IsPresent()) {
                RECT rcMargins;
                GetScreenTipTextMargins(rcMargins, false, 1);
                rcText.left += rcMargins.left;
                rcText.top += rcMargins.top;
                rcText.right -= rcMargins.right;
                rcText.bottom -= rcMargins.bottom;
                DrawTipText(this, hDC, pTip->PmGetScreenTipText(2), rcText, false, true,
                            DT_LEFT | DT_TOP | DT_WORDBREAK);
            } else {
                DrawTipText(this, hDC, pTip->PmGetScreenTipText(2), rcText, false, true,
                            DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            }
        }
        if (l.imageMain.IsPresent())
            DrawTipImage(this, hDC, pTip->PmGetScreenTipImage(0), rcContent.left, yBody, true);
        y += l.sizeMain.cy;
    }
    if (l.nBand != 0) {
        // The line is two pixels high and starts at the middle of the band. With y at 63 and a
        // band of 8 it covers the rows 67 and 68, and the footer starts at 71.
        const int yLine = y + l.nBand / 2;
        Frame3DColor(dc, RECT{rcContent.left, yLine, rcContent.left + cxContent, yLine + 2},
                     RGB(145, 153, 164), RGB(224, 224, 224));
    }
    y += l.nBand;
    if (l.sizeFooter.cx > 0 && l.sizeFooter.cy > 0) {
        // The image column is set aside for the footer's caption and text alike, since the image
        // stands beside both. In the main part only the text gives way to it.
        const int cxImage = l.imageFooter.IsPresent() ? l.imageFooter.size.cx : 0;
        // The text moves down by the height of the caption when there is one, while y keeps the
        // top of the footer for the image and for the bottom of the text.
        int yText = y;
        if (l.captionFooter.IsPresent()) {
            RECT rcMargins;
            GetScreenTipTextMargins(rcMargins, true, 0);
            const RECT rcCaption = { rcContent.left + cxImage + rcMargins.left, y + rcMargins.top,
                                     rcContent.right - rcMargins.right,
                                     y + l.captionFooter.size.cy - rcMargins.bottom };
            DrawTipText(this, hDC, pTip->PmGetScreenTipText(1), rcCaption, true, false,
                        DT_SINGLELINE | DT_LEFT);
            yText += l.captionFooter.size.cy;
        }
        if (l.textFooter.IsPresent()) {
            RECT rcMargins;
            GetScreenTipTextMargins(rcMargins, false, 0);
            const RECT rcText = { rcContent.left + cxImage + rcMargins.left, yText + rcMargins.top,
                                  rcContent.right - rcMargins.right,
                                  y + l.sizeFooter.cy - rcMargins.bottom };
            DrawTipText(this, hDC, pTip->PmGetScreenTipText(3), rcText, false, false,
                        DT_LEFT | DT_TOP | DT_WORDBREAK);
        }
        if (l.imageFooter.IsPresent())
            DrawTipImage(this, hDC, pTip->PmGetScreenTipImage(1), rcContent.left, y, false);
    }
    ::SetBkMode(hDC, nOldMode);
}

// On ribbon pages the native theme draws the field from its own skins and colours: a filled
// and framed box around the text, for a combo field with the drop-down skin of its state
// and the arrow over its right end.
void CExtPaintManagerNativeXP::PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data)
{
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(data.m_pHelperSrc);
    // High contrast, a source that is no bar button, or a bar that is not a ribbon page all lead
    // to the classic field. The call names the base class directly, so the XP painter is not used.
    if (IsHighContrastMode() || pButton == nullptr
        || !ExtIsKindOfClassName(pButton->PmGetBar(), "CExtRibbonPage")) {
        CExtPaintManager::PaintToolbarTextField(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const auto [bCombo, bHover, bPushed, bEnabled] = TextFieldStateOf(data);
    // The box is built around the text rectangle: up one row, then wider and taller. From
    // (10,5,110,25) the offset makes (10,4,110,24) and the four steps below make (7,3,112,28); a
    // combo field adds the button width on the right.
    RECT rcField = data.m_rcText;
    ::OffsetRect(&rcField, 0, -1);
    rcField.left -= 3;
    rcField.top -= 1;
    rcField.right += 2;
    rcField.bottom += 4;
    if (bCombo)
        rcField.right += GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
    extpaint::FillSolid(hDC, rcField, bEnabled ? m_clrFieldFill : m_clrFieldFillDisabled);
    extpaint::FrameSolid(hDC, rcField, bEnabled ? m_clrFieldFrame : m_clrFieldFrameDisabled);
    if (bCombo) {
        // A hovered field that is not its bar's current button (the mouse came over it while
        // another one is current) has a skin of its own; an unhovered one whose drop-down the
        // menu bar has open looks hovered.
        const bool bMenuTracking = ExtIsKindOfClassName(pButton->PmGetBar(), "CExtMenuControlBar")
            && pButton->PmIsBarMenuTrackingButton();
        // The order of the tests is the priority: disabled beats pushed, pushed beats hovered, and
        // the menu state counts only when none of them applies. The plain combo skin is what
        // remains.
        CExtBitmap* pSkin = &m_bmpComboField;
        if (!bEnabled)
            pSkin = &m_bmpComboFieldDisabled;
        else if (bPushed)
            pSkin = &m_bmpComboButtonPressed;
        else if (bHover)
            pSkin = pButton->PmIsBarCurrentButton() ? &m_bmpComboButtonHover : &m_bmpComboFieldHover;
        else if (bMenuTracking)
            pSkin = &m_bmpComboButtonHover;
        // The button strip is measured back from the right end of the widened box, so it covers
        // the room added for it above. A box of (7,3,124,28) and a width of 12 give a strip from
        // 112 to 124.
        RECT rcDrop = rcField;
        rcDrop.left = rcDrop.right - GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
        // A skin that is empty is skipped, and the strip then shows just the fill and frame drawn
        // before.
        if (!pSkin->IsEmpty())
            pSkin->AlphaBlendSkinnedWhole(hDC, rcDrop, m_rcComboButtonMargins,
                                          CExtBitmap::__EDM_STRETCH);
        if (!m_bmpFieldArrow.IsEmpty()) {
            const SIZE size = m_bmpFieldArrow.GetSize();
            // Only the corner is used, as the size is passed separately; the zeros stand for no
            // extent. An arrow 5 wide in a strip from 112 to 124 starts at 112 + 7 / 2 = 115.
            const RECT rcArrow = { rcDrop.left + (rcDrop.right - rcDrop.left - size.cx) / 2,
                                   rcDrop.top + (rcDrop.bottom - rcDrop.top - size.cy) / 2,
                                   0, 0 };
            // A disabled field reuses the same arrow at about half opacity, so it needs no second
            // bitmap.
            m_bmpFieldArrow.AlphaBlendAt(hDC, rcArrow.left, rcArrow.top, size.cx, size.cy,
                                         bEnabled ? BYTE(255) : BYTE(128));
        }
    }
    // The text has its own insets here, one pixel at each side and two at the top, so the version
    // of PaintTextFieldText that takes a rectangle and a colour is called.
    const RECT rcText = { data.m_rcText.left + 1, data.m_rcText.top + 2,
                          data.m_rcText.right - 1, data.m_rcText.bottom };
    PaintTextFieldText(dc, data, m_hFontMenu, rcText,
                       bEnabled ? m_clrFieldText : m_clrFieldTextDisabled);
}

// ---- month calendar ------------------------------------------------------------------------

void CExtPaintManager::PaintDatePickerPushButton(CDC& dc, const RECT& rc, LONG nKind,
                                                 LPCTSTR strText, bool bFlat, bool bDrawBorder,
                                                 bool bPushed, bool bHover, HFONT hFont,
                                                 CObject* pObject, LPARAM lParam)
{
    (void)nKind;
    (void)lParam;
    if (!IsPaintable(dc, rc))
        return;
    // Enabled, the caption centred (alignment 9 as for the simple push button).
    PAINTPUSHBUTTONDATA data(pObject, rc, strText, nullptr, true, bFlat, bHover, bPushed, false, true,
                             bDrawBorder, false, false, false, false, 9, hFont);
    // The button data gets a zero parameter, whatever the picker passed in lParam.
    data.m_lParam = 0;
    PaintPushButton(dc, data);
}

void CExtPaintManager::PaintDatePickerButtonsSeparator(CDC& dc, const RECT& rc, CObject* pObject,
                                                       LPARAM lParam)
{
    (void)pObject;
    (void)lParam;
    if (!IsPaintable(dc, rc))
        return;
    FillRectColor(dc, rc, ::GetSysColor(COLOR_BTNSHADOW));
}

void CExtPaintManager::PaintDatePickerClientArea(CDC& dc, const RECT& rcClient, const RECT& rcMonths,
                                                 CObject* pObject, LPARAM lParam)
{
    if (dc.GetSafeHdc() == nullptr)
        return;
    // An inherited background, when there is one, takes the place of the plain fill. The months
    // area is filled afterwards in either case, so it stays opaque in the window colour.
    if (!PaintInheritedBackground(true, dc, pObject, lParam))
        FillRectIdx(dc, rcClient, 1000, pObject, lParam);
    if (!::IsRectEmpty(&rcMonths))
        FillRectIdx(dc, rcMonths, COLOR_WINDOW, pObject, lParam);
}

void CExtPaintManager::PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pObject, LPARAM lParam)
{
    if (dc.GetSafeHdc() == nullptr || ::IsRectEmpty(&rc))
        return;
    const COLORREF clrFace = LookupColor(COLOR_3DFACE, pObject, lParam);
    const COLORREF clrShadow = LookupColor(COLOR_3DSHADOW, pObject, lParam);
    const COLORREF clrDark = LookupColor(COLOR_3DDKSHADOW, pObject, lParam);
    const COLORREF clrWhite = RGB(255, 255, 255);
    // From outside in: face/dark shadow, white/shadow, face/face, shadow/white.
    const COLORREF arrFrames[4][2] = {
        { clrFace, clrDark }, { clrWhite, clrShadow }, { clrFace, clrFace }, { clrShadow, clrWhite } };
    RECT r = rc;
    // Each ring is one pixel wide and the next lies directly inside it, so the border takes four
    // pixels on each side. For (0,0,100,80) the last ring is drawn at (3,3,97,77).
    for (const auto& frame : arrFrames) {
        Frame3DColor(dc, r, frame[0], frame[1]);
        ::InflateRect(&r, -1, -1);
    }
}

void CExtPaintManager::PaintDatePickerHeaderBackground(int nColumn, int nRow, CDC& dc, int nYear,
                                                       int nMonth, const RECT& rcHeader,
                                                       const RECT& rcInterior, CObject* pObject,
                                                       LPARAM lParam)
{
    (void)nColumn;
    (void)nRow;
    (void)nYear;
    (void)nMonth;
    if (dc.GetSafeHdc() == nullptr)
        return;
    // The two rectangles come separately from the caller: the frame follows the outer one and the
    // fill the inner one. The fill comes second and would cover the frame wherever they overlap.
    Frame3DColor(dc, rcHeader, RGB(255, 255, 255), LookupColor(COLOR_3DSHADOW, pObject, lParam));
    FillRectIdx(dc, rcInterior, 1000, pObject, lParam);
}

void CExtPaintManagerOffice2003::PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pObject,
                                                       LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintDatePickerBorder(dc, rc, pObject, lParam);
        return;
    }
    if (dc.GetSafeHdc() == nullptr || ::IsRectEmpty(&rc))
        return;
    const COLORREF clr = LookupColor(COLOR_3DSHADOW, pObject, lParam);
    // The same colour for both halves of the frame turns it into a flat outline one pixel wide, in
    // place of the base class's four rings.
    Frame3DColor(dc, rc, clr, clr);
}

void CExtPaintManagerOffice2003::PaintDatePickerHeaderBackground(int nColumn, int nRow, CDC& dc,
                                                                 int nYear, int nMonth,
                                                                 const RECT& rcHeader,
                                                                 const RECT& rcInterior,
                                                                 CObject* pObject, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintDatePickerHeaderBackground(nColumn, nRow, dc, nYear, nMonth, rcHeader,
                                                          rcInterior, pObject, lParam);
        return;
    }
    if (dc.GetSafeHdc() == nullptr)
        return;
    // Outside high contrast the header has no frame, so rcHeader is not used and only the interior
    // is filled.
    FillRectIdx(dc, rcInterior, 1000, pObject, lParam);
}

void CExtPaintManager::GetDurationButtonMargins(RECT& rcMargins, CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

int CExtPaintManager::GetDurationSpinButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    // The width is a fixed number of pixels. The drop-down button below has the same one, so the
    // editor's buttons line up in equal widths.
    return 15;
}

int CExtPaintManager::GetDurationDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    return 15;
}

// The editors' buttons are spin halves of the current look: state bits from the flags.
static DWORD DurationButtonSpinStates(bool bEnabled, bool bPushed, bool bHover)
{
    // The bits are independent of each other: an enabled button under the mouse gets the enabled
    // and hot bits together, and a disabled one that is pushed still carries the pressed bit.
    DWORD dwStates = 0;
    if (bEnabled)
        dwStates |= __EXT_SPIN_ENABLED;
    if (bPushed)
        dwStates |= __EXT_SPIN_PRESSED;
    if (bHover)
        dwStates |= __EXT_SPIN_HOT;
    return dwStates;
}

void CExtPaintManager::PaintDurationSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled,
                                               bool bPushed, bool bHover, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (dc.GetSafeHdc() == nullptr || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    PaintSpinButton(dc, rc, bUp, DurationButtonSpinStates(bEnabled, bPushed, bHover), pHelperSrc, lParam);
}

void CExtPaintManager::PaintDurationDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed,
                                                   bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (dc.GetSafeHdc() == nullptr || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    // The drop-down button is drawn as the lower half of a spin button, so it gets that half's
    // look and arrow in each paint manager.
    PaintSpinButton(dc, rc, false, DurationButtonSpinStates(bEnabled, bPushed, bHover), pHelperSrc, lParam);
}
