// Ribbon painting of the base look (which the XP, Office 2003 and Studio looks inherit) and
// of the native look: the button text with its drop-down arrow, ribbon buttons, groups
// (expanded with a caption bar, or collapsed into one button), icon-only buttons, the area
// behind the groups, separators, the page tabs, the quick access expand button and the
// dialog launcher. The base look is built from the push-button painter and system colours;
// the native look draws the same elements from its skins while visual styles are usable and
// high contrast is off, else it falls back to the base look.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtPaintManagerHolder.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonSettings.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonPaintQuery.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The line feed is left out on purpose: RpSplitLines cuts the text at line feeds, so a blank here
// is what may surround a line, not what ends one.
bool RpIsBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\t';
}

// Narrows the half-open range nFirst to nEnd from both ends. For a string of blanks nFirst reaches
// the end, the second loop does not run, and substr at the very end with length 0 gives an empty
// string.
std::string RpTrimmed(const std::string& str)
{
    size_t nFirst = 0, nEnd = str.size();
    while (nFirst < nEnd && RpIsBlank(str[nFirst]))
        ++nFirst;
    while (nEnd > nFirst && RpIsBlank(str[nEnd - 1]))
        --nEnd;
    return str.substr(nFirst, nEnd - nFirst);
}

// The text's lines: split at line feeds, each trimmed of spaces, carriage returns and tabs,
// empty ones dropped.
std::vector<std::string> RpSplitLines(LPCTSTR strText)
{
    std::vector<std::string> arrLines;
    // A null text is read as an empty one, so callers get an empty list rather than a crash.
    const std::string str = RpTrimmed(strText != nullptr ? strText : "");
    size_t nStart = 0;
    // The test includes the end position so that the text after the last line feed is taken too.
    // "Paste\r\nSpecial" has 14 characters: the feed at 6 gives "Paste" once the carriage return
    // is trimmed, the next round starts at 7, finds no feed, takes "Special" up to 14 and sets
    // nStart to 15, which ends the loop.
    while (nStart <= str.size()) {
        size_t nEnd = str.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = str.size();
        std::string strLine = RpTrimmed(str.substr(nStart, nEnd - nStart));
        if (!strLine.empty())
            arrLines.push_back(strLine);
        nStart = nEnd + 1;
    }
    return arrLines;
}

// One line: line breaks and tabs become spaces, runs of spaces one space, ends trimmed.
std::string RpOneLine(LPCTSTR strText)
{
    std::string str;
    for (LPCTSTR p = strText != nullptr ? strText : ""; *p != '\0'; ++p) {
        const char c = (*p == '\r' || *p == '\n' || *p == '\t') ? ' ' : *p;
        // A space is kept only after a character that is not a space, so "A\r\nB" becomes "A B"
        // and leading blanks disappear. At most one space can be left at the end, which the loop
        // below removes.
        if (c == ' ' && (str.empty() || str.back() == ' '))
            continue;
        str += c;
    }
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

// Also true for rectangles whose sides have crossed, as happens when margins or an inset take more
// than the room there is.
bool RpIsEmpty(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// The common early exit of the painters. After it returns true the DC handle is known to be
// non-null, the rectangle has an area, and part of it lies inside the clipping region.
bool RpIsVisible(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    return hDC != nullptr && !RpIsEmpty(rc) && ::RectVisible(hDC, &rc);
}

int RpWidth(const RECT& rc)
{
    return rc.right - rc.left;
}

int RpHeight(const RECT& rc)
{
    return rc.bottom - rc.top;
}

// The extent of one line in the DC's font.
SIZE RpLineExtent(HDC hDC, const std::string& strLine)
{
    // DT_CALCRECT draws nothing and just grows the rectangle to the text. The result depends on
    // the font selected at that moment, so the caller must select the drawing font first.
    RECT rc = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strLine.c_str(), static_cast<int>(strLine.size()), &rc,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    return SIZE{ rc.right - rc.left, rc.bottom - rc.top };
}

// The stock arrow glyph pointing down with its top-left corner at (x, y), in one colour.
void RpPaintArrowGlyph(CExtPaintManager& pm, CDC& dc, int x, int y, COLORREF clr)
{
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(3);
    // One entry for each colour index of the glyph, and at least two so that the write to entry 0
    // stays in bounds. Entry 0 is set to 0, the others carry the wanted colour.
    std::vector<COLORREF> arrColors(size_t(std::max(glyph.GetColorCount(), 2)), clr);
    arrColors[0] = 0;
    pm.PaintGlyphAt(dc, x, y, glyph, arrColors.data());
}

// The frame a ribbon button gets: 0 a full push button (inside a tool group), 1 a flat
// frame while hot (small and medium buttons), 2 a flat frame around a large button.
int RpFrameKind(const CObject* pSrc, const CExtPmBarButtonQuery* pButton)
{
    // Without a button interface there is no parent either, so a non-null pParent further down
    // also proves that pButton may be dereferenced.
    const CObject* pParent = pButton != nullptr ? pButton->PmGetParentButton() : nullptr;
    const bool bInToolGroup = ExtIsKindOfClassName(pParent, "CExtRibbonButtonToolGroup");
    // For this class the parent decides: in a tool group 0, under another parent 2 for layout kind
    // 2 and 1 for the rest. With no parent, a collection button gets 1 and another button the full
    // push button, 0. Objects of other classes get 0 in a tool group and 1 elsewhere, so they
    // never get the large frame.
    if (ExtIsKindOfClassName(pSrc, "CExtRibbonButton")) {
        if (pParent != nullptr)
            return bInToolGroup ? 0 : (pButton->PmGetRibbonLayoutKind() == 2 ? 2 : 1);
        return pButton != nullptr && pButton->PmIsRibbonCollectionButton() ? 1 : 0;
    }
    return bInToolGroup ? 0 : 1;
}

// Enabled and hovered, pushed or checked.
bool RpIsHot(const PAINTPUSHBUTTONDATA& data)
{
    return data.IsEnabled() && (data.IsHover() || data.IsPushed() || data.IsThirdState());
}

// Asks two interfaces in turn. A bar button that is not tracking a menu is not yet a no: the
// object may still report an open menu through the menu state interface. An object with neither
// counts as closed.
bool RpIsMenuOpen(const CObject* pSrc)
{
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pSrc))
        if (pButton->PmIsBarMenuTrackingButton())
            return true;
    const CExtPmRibbonMenuStateQuery* pState = dynamic_cast<const CExtPmRibbonMenuStateQuery*>(pSrc);
    return pState != nullptr && pState->PmIsMenuOpen();
}

// Where a ribbon button's parts go.
struct RpButtonLayout
{
    // The value of RpFrameKind. Painters may change it after the layout is made, which alters the
    // frame and text style but not the rectangles already computed.
    int nFrameKind = 1;
    // The button's own layout kind, 1 when the source is no bar button. It selects the icon size
    // and the gap, while nFrameKind selects the arrangement.
    int nLayoutKind = 1;
    // Borrowed from the paint record, and null when the record has no icon or an empty one, so a
    // non-null value can be painted.
    CExtCmdIcon* pIcon = nullptr;
    RECT rcIcon = { 0, 0, 0, 0 };
    // The room for text and arrow: the content area less the icon when both stand in a row, or
    // starting at rcLargeText.top for frame kind 2.
    RECT rcText = { 0, 0, 0, 0 };
    RECT rcLargeText = { 0, 0, 0, 0 };   // where a large button's text area begins
    // Judged on the one-line text, so a caption made of blanks and line breaks counts as no text.
    bool bHasText = false;
};

// Computes places and paints nothing, so the base and native looks share one arrangement. The
// look's own virtual answers for icon size, gap and large text place are asked through pm. Callers
// may still move rcIcon afterwards.
RpButtonLayout RpLayOut(CExtPaintManager& pm, const PAINTPUSHBUTTONDATA& data)
{
    RpButtonLayout layout;
    CObject* pSrc = data.m_pHelperSrc;
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pSrc);
    const RECT rcButton = data.m_rcClient;
    layout.nFrameKind = RpFrameKind(pSrc, pButton);
    layout.nLayoutKind = pButton != nullptr ? pButton->PmGetRibbonLayoutKind() : 1;
    layout.bHasText = !RpOneLine(data.m_sText).empty();
    const bool bDropDown = data.HasDropDown();

    RECT rcContent = rcButton;
    const RECT rcMargins = ExtScaledRibbonInnerMargins(pm, pSrc);
    rcContent.left += rcMargins.left;
    rcContent.top += rcMargins.top;
    rcContent.right -= rcMargins.right;
    rcContent.bottom -= rcMargins.bottom;
    layout.rcText = rcContent;
    // Where a large button's text begins, as the look measures it from the button's own
    // rectangle, carried over to the rectangle being painted.
    RECT rcLarge = { 0, 0, 0, 0 };
    // The look measures from the button's stored rectangle, but painting may use another one, so
    // only the distance from the top is taken over. With the base answer at an unscaled 39, a
    // stored top of 10 gives 49. Painted at top 100, the text begins at 100 + (49 - 10) = 139.
    pm.CalcRibbonLargeTextRect(rcLarge, pSrc, data.m_lParam);
    const auto* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pSrc);
    // Without a stored rectangle 0 is right here, because the base measurement then starts from a
    // zero rectangle as well and the difference is still the plain distance.
    const int nOwnTop = pRect != nullptr ? pRect->PmGetButtonRect().top : 0;
    layout.rcLargeText = RECT{ rcButton.left, rcButton.top + (rcLarge.top - nOwnTop), rcButton.right,
                               rcButton.bottom };

    layout.pIcon = data.m_pIcon != nullptr && !data.m_pIcon->IsEmpty() ? data.m_pIcon : nullptr;
    if (layout.pIcon != nullptr) {
        SIZE sizeIcon = { 0, 0 };
        pm.GetRibbonIconSize(sizeIcon, pSrc, layout.nLayoutKind, data.m_lParam);
        // The gap separates icon and text, so it is dropped when there is no text to separate.
        const int nGap = layout.bHasText ? pm.GetRibbonButtonGap(pSrc, layout.nLayoutKind) : 0;
        RECT& rcIcon = layout.rcIcon;
        // A large button stacks its parts: the icon centred across the content area and 4 pixels
        // below its top. With neither text nor arrow beneath it, the icon is centred in the full
        // button height instead.
        if (layout.nFrameKind == 2) {
            rcIcon.left = rcContent.left + (RpWidth(rcContent) - sizeIcon.cx) / 2;
            rcIcon.top = rcContent.top + 4;
            if (!layout.bHasText && !bDropDown)
                rcIcon.top = rcButton.top + (RpHeight(rcButton) - sizeIcon.cy) / 2;
            layout.rcText.top = rcIcon.top + sizeIcon.cy + nGap;
        } else {
            if (!layout.bHasText) {
                // An icon alone is centred in what the drop-down part leaves free, then moved one
                // pixel right. With 40 pixels of content, a 12 pixel drop-down part and a 16 pixel
                // icon, the offset is (28 - 16) / 2 + 1 = 7. Group buttons do not give up that
                // width.
                RECT rcRoom = rcContent;
                if (bDropDown && !ExtIsKindOfClassName(pSrc, "CExtRibbonButtonGroup"))
                    rcRoom.right -= ExtRibbonCustomSettings().GetDropDownButtonWidth(&pm, pSrc,
                                                                                   data.m_lParam);
                rcIcon.left = rcRoom.left + (RpWidth(rcRoom) - sizeIcon.cx) / 2 + 1;
            } else {
                // With text the icon stands at the left edge and the text area begins after it and
                // the gap, so the text is later centred in the remaining room and not in the whole
                // button.
                rcIcon.left = rcContent.left;
                layout.rcText.left = rcIcon.left + sizeIcon.cx + nGap;
            }
            rcIcon.top = rcContent.top + (RpHeight(rcContent) - sizeIcon.cy) / 2;
        }
        rcIcon.right = rcIcon.left + sizeIcon.cx;
        rcIcon.bottom = rcIcon.top + sizeIcon.cy;
        // An icon of another size than expected stays centred on the expected place.
        const SIZE sizeReal = layout.pIcon->GetSize();
        // With 32 expected and 24 real, the icon moves in by 4 and ends 24 further on. A larger
        // icon gives a negative shift and grows outwards evenly. The text area keeps the place
        // worked out from the expected size.
        if (sizeReal.cx > 0 && sizeReal.cy > 0
            && (sizeReal.cx != sizeIcon.cx || sizeReal.cy != sizeIcon.cy)) {
            rcIcon.left += (sizeIcon.cx - sizeReal.cx) / 2;
            rcIcon.top += (sizeIcon.cy - sizeReal.cy) / 2;
            rcIcon.right = rcIcon.left + sizeReal.cx;
            rcIcon.bottom = rcIcon.top + sizeReal.cy;
        }
    }
    // A large button's text begins where the look says, whatever room its icon takes.
    if (layout.nFrameKind == 2)
        layout.rcText.top = layout.rcLargeText.top;
    return layout;
}

// The skin of a part over a rectangle, stretched by nine parts; nothing for an empty skin.
void RpSkin(CDC& dc, CExtBitmap& bmp, const RECT& rc, const RECT& rcMargins)
{
    if (!bmp.IsEmpty() && !RpIsEmpty(rc))
        bmp.AlphaBlendSkinnedWhole(dc.GetSafeHdc(), rc, rcMargins, CExtBitmap::__EDM_STRETCH);
}

} // namespace

// ---- text and arrow --------------------------------------------------------------------------

void CExtPaintManager::PaintRibbonButtonText(CDC& dc, LPCTSTR strText, const RECT& rc,
                                             UINT nDtFlags, bool bDropDown, CExtBitmap* pArrow,
                                             CObject* pHelperSrc, LPARAM lParam)
{
    // Draws with the font, text colour and background mode already in the DC, so callers set these
    // first and restore them afterwards. The text goes in one of two ways: a single row with the
    // arrow at the right, or stacked lines with the arrow after or under them.
    if (!RpIsVisible(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    const std::vector<std::string> arrLines = RpSplitLines(strText);
    // The bitmap is drawn for 96 DPI; any larger screen gets the stock glyph.
    const bool bBitmap = bDropDown && pArrow != nullptr && !pArrow->IsEmpty()
                      && g_PaintManagerHolder.m_nDpiLevel == 1;
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(3);
    // Stays zero without a drop-down, so the arrow takes no width in the calculations below.
    SIZE sizeArrow = { 0, 0 };
    if (bDropDown)
        sizeArrow = bBitmap ? pArrow->GetSize() : SIZE{ glyph.GetWidth(), glyph.GetHeight() };
    const COLORREF clrLight = LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam);
    const COLORREF clrDark = LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam);

    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
    // Layout kinds 0 and 1 are the row layouts. Sources that are no bar button, and large buttons,
    // go to the stacked drawing further down even when they have a single line.
    const bool bSmallButton = ExtIsKindOfClassName(pHelperSrc, "CExtBarButton") && pButton != nullptr
                           && (pButton->PmGetRibbonLayoutKind() == 0
                               || pButton->PmGetRibbonLayoutKind() == 1);
    if (arrLines.size() <= 1 && bSmallButton) {
        // One row: the arrow at the right end, centred up and down.
        RECT rcText = rc;
        if (bDropDown) {
            // The arrow's width is also taken off the text rectangle, so centred text is centred
            // beside the arrow and cannot run under it. In a row 22 high, an arrow 4 high starts 9
            // pixels below the top.
            RECT rcArrow = { rc.right - sizeArrow.cx, rc.top + (RpHeight(rc) - sizeArrow.cy) / 2,
                             rc.right, 0 };
            rcArrow.bottom = rcArrow.top + sizeArrow.cy;
            rcText.right -= sizeArrow.cx;
            if (bBitmap) {
                // Without text beside it, the bitmap arrow is placed one pixel lower.
                if (arrLines.empty())
                    ::OffsetRect(&rcArrow, 0, 1);
                pArrow->AlphaBlendWhole(hDC, rcArrow);
            } else {
                RpPaintArrowGlyph(*this, dc, rcArrow.left, rcArrow.top, clrLight);
                RpPaintArrowGlyph(*this, dc, rcArrow.left, rcArrow.top, clrDark);
            }
        }
        if (!arrLines.empty())
            ExtRichDrawText(0, 0, hDC, arrLines[0].c_str(), -1, &rcText, nDtFlags);
        return;
    }

    // Lines one below the other, each as high as itself.
    const UINT nLineFlags = nDtFlags & ~UINT(DT_SINGLELINE);
    // The running top of the next line. After the loop it is the bottom of the text, or still
    // rc.top when there were no lines, which the arrow placement below relies on.
    int y = rc.top;
    RECT rcArrow = { 0, 0, 0, 0 };
    for (size_t i = 0; i < arrLines.size(); ++i) {
        const SIZE sizeLine = RpLineExtent(hDC, arrLines[i]);
        RECT rcLine = { rc.left, y, rc.right, y + sizeLine.cy };
        UINT nFlags = nLineFlags;
        // This needs at least two lines. A single line keeps its full width and gets the arrow
        // underneath instead.
        if (bDropDown && arrLines.size() > 1 && i + 1 == arrLines.size()) {
            // The last line and the arrow 2 pixels after it form one centred row.
            if ((nDtFlags & DT_CENTER) != 0) {
                // For a width of 60, a last line of 30 and an arrow of 5 the row is 37 wide: the
                // line starts at (60 - 37) / 2 = 11 and ends at 41, and the arrow starts at 43.
                const int nRow = sizeLine.cx + 2 + sizeArrow.cx;
                rcLine.left = rc.left + (RpWidth(rc) - nRow) / 2;
                rcLine.right = rcLine.left + sizeLine.cx;
                // The rectangle is now exactly as wide as the text and already in its final place,
                // so the line is drawn from its left edge.
                nFlags = (nFlags & ~UINT(DT_CENTER | DT_RIGHT)) | DT_LEFT;
            }
            // An uncentred line still has the full width as its rectangle, so its real end has to
            // come from the measured extent.
            const int nLineRight = (nDtFlags & DT_CENTER) != 0 ? rcLine.right
                                                                : rcLine.left + sizeLine.cx;
            rcArrow.left = nLineRight + 2;
            rcArrow.top = rcLine.top + (sizeLine.cy - sizeArrow.cy) / 2;
        }
        ExtRichDrawText(0, 0, hDC, arrLines[i].c_str(), -1, &rcLine, nFlags);
        y += sizeLine.cy;
    }
    if (!bDropDown)
        return;
    // With one line or none, the arrow is centred 4 pixels below the text. A line from 50 to 63
    // gives an arrow top of 67. The glyph copies are then drawn at 64 and 63, while a bitmap stays
    // at 67.
    if (arrLines.size() <= 1) {
        rcArrow.left = rc.left + (RpWidth(rc) - sizeArrow.cx) / 2;
        rcArrow.top = y + 4;
    }
    rcArrow.right = rcArrow.left + sizeArrow.cx;
    rcArrow.bottom = rcArrow.top + sizeArrow.cy;
    if (bBitmap) {
        pArrow->AlphaBlendWhole(hDC, rcArrow);
    } else {
        // Embossed: the light copy one pixel below the dark one.
        RpPaintArrowGlyph(*this, dc, rcArrow.left, rcArrow.top - 3, clrLight);
        RpPaintArrowGlyph(*this, dc, rcArrow.left, rcArrow.top - 4, clrDark);
    }
}

// ---- ribbon buttons --------------------------------------------------------------------------

namespace {

// The icon in its state, then the text and arrow in the bar's button font: one centred line
// for small and medium buttons, lines one below the other for large ones.
void RpPaintButtonContent(CExtPaintManager& pm, CDC& dc, const PAINTPUSHBUTTONDATA& data,
                          const RpButtonLayout& layout, HFONT hFont, CExtBitmap* pArrow)
{
    // Shared last step of both looks' ribbon buttons. It must run after the frame or skin is
    // painted, since icon and text go on top of it.
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = data.m_pHelperSrc;
    const bool bEnabled = data.IsEnabled();
    if (layout.pIcon != nullptr && ::RectVisible(hDC, &layout.rcIcon)) {
        // The order settles overlapping states: disabled wins over pressed, and pressed over
        // hovered.
        const int nState = !bEnabled         ? CExtCmdIcon::__PAINT_DISABLED
                         : data.IsPushed()   ? CExtCmdIcon::__PAINT_PRESSED
                         : data.IsHover()    ? CExtCmdIcon::__PAINT_HOVER
                                             : CExtCmdIcon::__PAINT_NORMAL;
        layout.pIcon->PaintToRect(&pm, hDC, layout.rcIcon, nState);
    }
    const bool bDropDown = data.HasDropDown();
    // A drop-down without text still goes on, because the text painter also draws the arrow.
    if (!layout.bHasText && !bDropDown)
        return;
    const COLORREF clrText = pm.LookupColor(bEnabled ? COLOR_BTNTEXT
                                                     : CExtPaintManager::CLR_TEXT_DISABLED,
                                            pSrc, data.m_lParam);
    // Mode, colour and font are saved here and put back at the end, so the caller's DC comes back
    // as it was. The font has to be selected before the text painter runs, which measures lines
    // with it.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    // A large button hands over the raw text so that its line breaks make separate lines. The
    // other kinds first flatten it with RpOneLine, so the text painter finds at most one line.
    if (layout.nFrameKind == 2) {
        pm.PaintRibbonButtonText(dc, data.m_sText, layout.rcText, DT_CENTER, bDropDown, pArrow, pSrc,
                                 data.m_lParam);
    } else {
        const std::string strLine = RpOneLine(data.m_sText);
        pm.PaintRibbonButtonText(dc, strLine.c_str(), layout.rcText,
                                 DT_SINGLELINE | DT_VCENTER | DT_CENTER, bDropDown, pArrow, pSrc,
                                 data.m_lParam);
    }
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

} // namespace

// The font the button's bar gives its buttons, else the record's, else the theme's.
static HFONT RpButtonFont(CExtPaintManager& pm, const PAINTPUSHBUTTONDATA& data, HFONT hFallback)
{
    // The first font found wins, and the sources go from the most specific to the most general.
    // After the theme's font come the caller's fallback and finally the stock GUI font. The handle
    // is borrowed: the caller selects it in and out again and must not delete it.
    CObject* pSrc = data.m_pHelperSrc;
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    if (pReader != nullptr && pSrc != nullptr && pReader->IsButton(pSrc))
        if (HFONT hFont = pReader->GetFont(pSrc))
            return hFont;
    if (data.m_hFont != nullptr)
        return data.m_hFont;
    if (HFONT hFont = pm.GetRibbonButtonTextFont(pSrc, data.m_lParam))
        return hFont;
    return hFallback != nullptr ? hFallback : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Paints in two passes: a frame from the push-button painter, then icon, text and arrow from
// RpPaintButtonContent. An idle button outside a tool group gets no frame at all, so the
// background shows through.
void CExtPaintManager::PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    const RECT rcButton = data.m_rcClient;
    if (!RpIsVisible(dc, rcButton))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    RpButtonLayout layout = RpLayOut(*this, data);
    const bool bHot = RpIsHot(data);

    // The frame is a copy stripped of source, icon and text, so the push-button painter draws just
    // the button shape. The caller's record stays unchanged and supplies the content pass and the
    // state tests below.
    PAINTPUSHBUTTONDATA frame = data;
    frame.m_pHelperSrc = nullptr;
    frame.m_pIcon = nullptr;
    frame.m_sText = "";
    if (layout.nFrameKind == 0) {
        // Inside a tool group: always a full push button, in the face colour while idle.
        // Its drop-down arrow comes with the text, not a second time from the push button.
        frame.m_nStates &= static_cast<BYTE>(~0x02);
        frame.m_nStates2 &= static_cast<BYTE>(~0x08);
        frame.m_nStates2 |= 0x20;
        // The idle face colour is set for idle buttons alone; a hot one leaves the colour to the
        // push-button painter.
        if (!bHot)
            frame.m_nExtra2 = static_cast<int>(LookupColor(CLR_3DFACE_OUT, pSrc, data.m_lParam));
        PaintPushButton(dc, frame);
        // With a drop-down the icon moves to 5 pixels from the button's left edge, whatever the
        // layout chose. An icon at 20 in a button starting at 10 is shifted by 10 + 5 - 20 = -5 to
        // 15. The text area is not moved with it.
        if (data.HasDropDown() && layout.pIcon != nullptr)
            ::OffsetRect(&layout.rcIcon, rcButton.left + 5 - layout.rcIcon.left, 0);
    } else if (bHot) {
        // Elsewhere a flat frame, and only while hot.
        frame.m_nStates |= 0x02 | 0x80;
        // These bits go from the copy alone, which is why the separator test further down must
        // read data and not frame.
        if (layout.nFrameKind == 2)
            frame.m_nStates2 &= static_cast<BYTE>(~(0x04 | 0x10 | 0x20 | 0x40 | 0x80));
        frame.m_nStates2 |= 0x08 | 0x20;
        PaintPushButton(dc, frame);
        // Both bits together mark a split button, the same test as bSplit in the native look. The
        // line runs across the button where the large text begins and shows the border between the
        // icon part and the drop-down part. It comes after the frame, which would otherwise cover
        // it.
        if (layout.nFrameKind == 2 && (data.m_nStates2 & (0x04 | 0x10)) == (0x04 | 0x10)) {
            const RECT rcSeparator = { rcButton.left + 3, layout.rcLargeText.top,
                                       rcButton.right - 2, layout.rcLargeText.top + 3 };
            PaintSeparator(dc, rcSeparator, false, true, pSrc, data.m_lParam);
        }
    }
    // Passing no arrow bitmap makes the text painter use the stock glyph at every DPI.
    RpPaintButtonContent(*this, dc, data, layout, RpButtonFont(*this, data, m_arrTextFonts[0]),
                         nullptr);
}

// ---- groups ----------------------------------------------------------------------------------

namespace {

// What the group painters read of a group: rectangle, states and texts.
struct RpGroupFacts
{
    // Stays empty when the object offers no rectangle, and the painters then stop at their
    // visibility test.
    RECT rc = { 0, 0, 0, 0 };
    // bHot and bPushed are set for enabled groups only, and bHot is also held back while the bar
    // tracks a menu. bMenuOpen is independent of the enabled state.
    bool bEnabled = true, bHot = false, bPushed = false, bMenuOpen = false;
    // bNested means the parent button is itself a group; both group painters draw nothing for such
    // a group.
    bool bCollapsed = false, bNested = false, bCaptionless = false;
    // The caption on one line, for the caption strip of an expanded group.
    std::string strText;
    // The text as the group gives it, with its line breaks, for the stacked caption of a collapsed
    // group.
    CString strRawText;
    bool bHasCaptionArea = false;
    RECT rcCaptionArea = { 0, 0, 0, 0 };
    // Borrowed, and null for an object that is no group. The collapsed state and texts then keep
    // their defaults.
    CExtPmRibbonGroupQuery* pGroup = nullptr;
};

// Gathers the facts once, so that the base and native painters decide from the same values. Each
// interface is optional, and a missing one leaves its fields at their defaults.
RpGroupFacts RpReadGroup(CObject* pObject)
{
    RpGroupFacts f;
    // The rectangle of the state interface is preferred. The bar button's rectangle is used only
    // when that interface is absent.
    const CExtPmButtonQuery* pState = dynamic_cast<const CExtPmButtonQuery*>(pObject);
    if (pState != nullptr)
        f.rc = pState->PmGetRect();
    else if (const CExtPmBarButtonRectQuery* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pObject))
        f.rc = pRect->PmGetButtonRect();
    f.pGroup = dynamic_cast<CExtPmRibbonGroupQuery*>(pObject);
    const bool bTracking = f.pGroup != nullptr && f.pGroup->PmIsBarTrackingMenu();
    if (pState != nullptr) {
        f.bEnabled = pState->PmIsEnabled();
        f.bHot = f.bEnabled && pState->PmIsHover() && !bTracking;
        f.bPushed = f.bEnabled && pState->PmIsPressed();
    }
    f.bMenuOpen = RpIsMenuOpen(pObject);
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pObject))
        f.bNested = ExtIsKindOfClassName(pButton->PmGetParentButton(), "CExtRibbonButtonGroup");
    if (f.pGroup != nullptr) {
        f.bCollapsed = f.pGroup->PmIsGroupCollapsed();
        f.strRawText = f.pGroup->PmGetGroupText();
        f.strText = RpOneLine(f.strRawText);
        f.bHasCaptionArea = f.pGroup->PmGetGroupCaptionArea(f.rcCaptionArea);
        f.bCaptionless = f.pGroup->PmIsOnCaptionlessPopupPage();
    }
    return f;
}

// The caption strip limited to the group's caption area.
RECT RpLimitToCaptionArea(const RpGroupFacts& f, RECT rc)
{
    // Only left and right are limited; the height stays that of the strip. A strip from 100 to 300
    // with a caption area from 104 to 280 becomes 104 to 280, which keeps the text out of the rest
    // of the strip.
    if (f.bHasCaptionArea) {
        rc.left = std::max(rc.left, f.rcCaptionArea.left);
        rc.right = std::min(rc.right, f.rcCaptionArea.right);
    }
    return rc;
}

// Leaves the new text colour in the DC, so callers save the old one beforehand. Ampersands appear
// as written because of DT_NOPREFIX, and a caption that is too long ends in an ellipsis.
void RpDrawCaptionText(HDC hDC, const std::string& strText, RECT rc, COLORREF clr)
{
    ::SetTextColor(hDC, clr);
    ExtRichDrawText(0, 0, hDC, strText.c_str(), -1, &rc,
                    DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

} // namespace

// Reads the group once and then takes one of two ways, collapsed or expanded. The font is selected
// and the DC state saved before the split and restored after it, so neither branch may return
// early.
void CExtPaintManager::PaintRibbonGroup(CDC& dc, CObject* pGroup, CObject* pHelperSrc,
                                        LPARAM lParam)
{
    (void)pHelperSrc;
    const RpGroupFacts f = RpReadGroup(pGroup);
    if (f.bNested || !RpIsVisible(dc, f.rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    // The look's answer for this group comes first, then the theme's caption font, then the stock
    // font, so a valid font is selected for both branches.
    HFONT hFont = GetRibbonGroupTextFont(pGroup, lParam);
    if (hFont == nullptr)
        hFont = m_arrTextFonts[1] != nullptr ? m_arrTextFonts[1]
                                             : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::GetTextColor(hDC);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);

    if (f.bCollapsed) {
        // One push button over the group, the icon above the caption and its arrow.
        PAINTPUSHBUTTONDATA button(nullptr, f.rc, "", nullptr, true, false, f.bHot, f.bPushed,
                                   false, f.bEnabled, false);
        PaintPushButton(dc, button);
        CExtCmdIcon* pIcon = GetRibbonButtonIcon(pGroup, lParam);
        // Used when there is no icon: the text then begins 16 - 5 = 11 pixels below the top of the
        // group.
        int nTextTop = f.rc.top + 16;
        if (pIcon != nullptr && !pIcon->IsEmpty()) {
            const SIZE size = pIcon->GetSize();
            RECT rcIcon;
            rcIcon.left = f.rc.left + (RpWidth(f.rc) - size.cx) / 2;
            // Centred in height and then raised by 16 to leave room for the caption. In a group 80
            // high, a 32 pixel icon starts at 24 - 16 = 8 and ends at 40. nTextTop becomes 47, and
            // less the 5 below, the text starts at 42, two pixels under the icon.
            rcIcon.top = f.rc.top + (RpHeight(f.rc) - size.cy) / 2 - 6 - 10;
            rcIcon.right = rcIcon.left + size.cx;
            rcIcon.bottom = rcIcon.top + size.cy;
            pIcon->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
            nTextTop = rcIcon.bottom + 7;
        }
        RECT rcText = { f.rc.left, nTextTop - 5, f.rc.right, f.rc.bottom };
        ::SetTextColor(hDC, LookupColor(COLOR_BTNTEXT, pGroup, lParam));
        // The raw text goes in so that its line breaks survive, and the drop-down flag is fixed to
        // true because a collapsed group shows an arrow here in any state.
        PaintRibbonButtonText(dc, f.strRawText, rcText, DT_CENTER, true, nullptr, pGroup, lParam);
    } else {
        // A popup page without captions loses the caption line, unless the look keeps the
        // captions on such pages (the line height is 0 where the page's flags hide them).
        const bool bHidden = f.bCaptionless && !IsRibbonPageFlat(pGroup, lParam);
        // A height of 0, from either rule, leaves out the whole caption bar, including its frame
        // and text.
        const int nCaption = bHidden ? 0 : GetRibbonTextLineHeight(pGroup, lParam);
        const int nFrame = f.bHot ? COLOR_3DDKSHADOW : COLOR_3DSHADOW;
        // The hover fill covers the whole group and therefore comes first; the caption bar is
        // painted over it. When no brush is available the fill is skipped. The brush is not
        // deleted here.
        if (f.bHot)
            if (HBRUSH hBrush = GetMixedBrush(4))
                ::FillRect(hDC, &f.rc, hBrush);
        if (nCaption > 0 && !f.strText.empty()) {
            // The caption bar at the top, its text embossed.
            RECT rcBar = RpLimitToCaptionArea(f, RECT{ f.rc.left, f.rc.top, f.rc.right,
                                                       f.rc.top + nCaption });
            FillRectIdx(dc, rcBar, COLOR_3DSHADOW, pGroup, lParam);
            Frame3DIdx(dc, rcBar, nFrame, nFrame, pGroup, lParam);
            // The dark copy, one pixel right and down, must be drawn before the light one, which
            // then covers it except for the rim that gives the embossed effect.
            RECT rcShadow = rcBar;
            ::OffsetRect(&rcShadow, 1, 1);
            RpDrawCaptionText(hDC, f.strText, rcShadow, LookupColor(COLOR_3DDKSHADOW, pGroup, lParam));
            RpDrawCaptionText(hDC, f.strText, rcBar, LookupColor(COLOR_3DHILIGHT, pGroup, lParam));
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

// False tells the caller that nothing was painted. The skinned native version returns true once it
// takes the button over, even where nothing was visible.
bool CExtPaintManager::PaintRibbonIconButton(CDC& dc, const RECT& rc, CObject* pButton,
                                             LPARAM lParam)
{
    (void)dc;
    (void)rc;
    (void)pButton;
    (void)lParam;
    return false;
}

namespace {

// Whether the window is a child of a popup menu (the groups of a popup draw no area).
bool RpIsInPopupMenu(CObject* pObject)
{
    // An object that is no window, or whose window has not been created, counts as outside a
    // popup, so its area is painted. FromHandlePermanent finds only windows that already have a
    // C++ object and creates no temporary one.
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    HWND hParent = ::GetParent(pWnd->GetSafeHwnd());
    return hParent != nullptr
        && ExtIsKindOfClassName(CWnd::FromHandlePermanent(hParent), "CExtPopupMenuWnd");
}

} // namespace

void CExtPaintManager::PaintRibbonGroupBackground(CDC& dc, const RECT& rc, CObject* pGroup,
                                                  LPARAM lParam)
{
    if (!RpIsVisible(dc, rc) || RpIsInPopupMenu(pGroup))
        return;
    // The area stays 2 pixels inside the given rectangle. A rectangle 4 pixels wide or high has
    // nothing left after that, hence the second empty test.
    RECT rcArea = rc;
    ::InflateRect(&rcArea, -2, -2);
    if (RpIsEmpty(rcArea))
        return;
    // Face colour at the top, highlight at the bottom.
    FillGradientRect(dc, rcArea, LookupColor(COLOR_3DHILIGHT, pGroup, lParam),
                     LookupColor(COLOR_3DFACE, pGroup, lParam), true, 256);
    Frame3DIdx(dc, rcArea, COLOR_3DHILIGHT, COLOR_3DSHADOW, pGroup, lParam);
}

// Same guards and inset as the base version. The differences are the swapped gradient colours and
// a frame in a single colour, so a change to the guards usually belongs in both.
void CExtPaintManagerStudio2005::PaintRibbonGroupBackground(CDC& dc, const RECT& rc,
                                                            CObject* pGroup, LPARAM lParam)
{
    if (!RpIsVisible(dc, rc) || RpIsInPopupMenu(pGroup))
        return;
    RECT rcArea = rc;
    ::InflateRect(&rcArea, -2, -2);
    if (RpIsEmpty(rcArea))
        return;
    // Highlight at the top, face colour at the bottom, one shadow frame.
    FillGradientRect(dc, rcArea, LookupColor(COLOR_3DFACE, pGroup, lParam),
                     LookupColor(COLOR_3DHILIGHT, pGroup, lParam), true, 256);
    Frame3DIdx(dc, rcArea, COLOR_3DSHADOW, COLOR_3DSHADOW, pGroup, lParam);
}

// ---- separators, tabs, launcher, quick access ------------------------------------------------

namespace {

// At least 3 pixels across and 3 along: grown by a pixel on each side until it is.
RECT RpSeparatorRect(const RECT& rc)
{
    RECT r = rc;
    // Growing on both sides keeps the line centred on its old place. A width of 1 becomes 3, while
    // 0 goes through 2 to 4, since each step adds two pixels.
    while (RpWidth(r) <= 2)
        ::InflateRect(&r, 1, 0);
    while (RpHeight(r) < 3)
        ::InflateRect(&r, 0, 1);
    return r;
}

} // namespace

void CExtPaintManager::PaintRibbonSeparator(CDC& dc, const RECT& rc, bool bHorizontal,
                                            LPARAM lParam)
{
    (void)bHorizontal;   // the shape decides
    // The rectangle is grown before the visibility test. The other way round, a separator of zero
    // width would be taken for empty and not drawn.
    const RECT r = RpSeparatorRect(rc);
    if (!RpIsVisible(dc, r))
        return;
    // Taller than wide is drawn as an upright line; a square counts as a lying one.
    PaintSeparator(dc, r, RpWidth(r) < RpHeight(r), true, nullptr, lParam);
}

void CExtPaintManager::PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates,
                                          LPCTSTR strText, HFONT hFont, COLORREF clrText,
                                          COLORREF clrBack, CObject* pHelperSrc)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const bool bSelected = (dwStates & __EXT_TAB_SELECTED) != 0;
    // The value -1 stands for no colour given, which is also what the base GetRibbonTabTextColor
    // answers.
    if (clrText == COLORREF(-1))
        clrText = LookupColor(COLOR_BTNTEXT, pHelperSrc);
    RECT rcTab = rc;
    // Both kinds of tab begin 2 pixels lower, but an unselected one also ends 2 pixels higher.
    // From a rectangle of 0 to 24, the selected tab takes 2 to 24 and the others 2 to 22, so the
    // selected one reaches the lower edge.
    rcTab.top += 2;
    if (!bSelected)
        rcTab.bottom -= 2;
    if (!RpIsVisible(dc, rcTab))
        return;
    HFONT hMeasure = hFont != nullptr ? hFont : m_arrTextFonts[0];
    // The text is measured with the font in place and the old font is put back at once, because
    // the tab painter receives the font and the measured size as arguments.
    HGDIOBJ hOld = hMeasure != nullptr ? ::SelectObject(hDC, hMeasure) : nullptr;
    const SIZE sizeText = RpLineExtent(hDC, strText != nullptr ? strText : "");
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    PaintTabItem(dc, rcTab, true, true, bSelected, true, false, false, false, rcTab, sizeText.cx,
                 sizeText.cy, hFont, strText, nullptr, pHelperSrc, 0, clrText, clrBack,
                 COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
}

void CExtPaintManager::PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton, LPARAM lParam)
{
    const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pLauncherButton);
    if (pButton == nullptr)
        return;
    const RECT rc = pButton->PmGetRect();
    if (!RpIsVisible(dc, rc))
        return;
    // The launcher is an ordinary push button with "..." as its text, built the same way as in
    // PaintBarEllipsisButton. Hover, pressed and enabled states are read from the button at the
    // time of painting.
    PAINTPUSHBUTTONDATA button(pLauncherButton, rc, "...", nullptr, true, false,
                               pButton->PmIsHover(), pButton->PmIsPressed(), false,
                               pButton->PmIsEnabled(), true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
}

// Returns true on every path, also when the object is no button or lies outside the clipping
// region, so a true result does not mean that something was drawn.
bool CExtPaintManager::PaintRibbonQuickAccessExpandButton(CDC& dc, CObject* pExpandButton,
                                                          LPARAM lParam)
{
    const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pExpandButton);
    if (pButton == nullptr)
        return true;
    const RECT rc = pButton->PmGetRect();
    if (!RpIsVisible(dc, rc))
        return true;
    // Flat, with border, a drop-down and no background of its own.
    PAINTPUSHBUTTONDATA button(pExpandButton, rc, "", nullptr, true, true, pButton->PmIsHover(),
                               pButton->PmIsPressed(), false, pButton->PmIsEnabled(), true,
                               false, false, true, true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    return true;
}

// ---- the native look -------------------------------------------------------------------------

bool CExtPaintManagerNativeXP::IsRibbonSkinned()
{
    // The native ribbon painters ask this first on each call and pass the work to the base look
    // when it is false. High contrast wins over an available visual style.
    return IsNativeThemed() && !IsHighContrastMode();
}

namespace {

// Skin states of a ribbon frame: 0 none, 1 hot, 2 pressed.
int RpSkinState(const PAINTPUSHBUTTONDATA& data, bool bMenuOpen)
{
    // An open menu gives the hot skin before anything else is looked at, even for a disabled
    // button. Of the rest, pushed gives 2, checked gives 2 while the mouse is away and 1 while it
    // hovers, and plain hover gives 1.
    if (bMenuOpen)
        return 1;
    if (!data.IsEnabled())
        return 0;
    if (data.IsPushed() || (data.IsThirdState() && !data.IsHover()))
        return 2;
    return data.IsHover() ? 1 : 0;
}

} // namespace

// Same course as the base version, skins first and content last, but a split button is painted as
// two rectangles that can show different states.
void CExtPaintManagerNativeXP::PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonButton(dc, data);
        return;
    }
    const RECT rcButton = data.m_rcClient;
    if (!RpIsVisible(dc, rcButton))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    RpButtonLayout layout = RpLayOut(*this, data);
    // File, check and radio buttons are switched to frame kind 1 after the layout is computed.
    // They get the small button skins and one-line text, within the rectangles the layout made for
    // their original kind.
    if (ExtIsKindOfClassName(pSrc, "CExtRibbonButtonFile")
        || ExtIsKindOfClassName(pSrc, "CExtBarCheckBoxButton")
        || ExtIsKindOfClassName(pSrc, "CExtBarRadioBoxButton"))
        layout.nFrameKind = 1;
    const bool bMenuOpen = RpIsMenuOpen(pSrc);
    const int nState = RpSkinState(data, bMenuOpen);
    const bool bSplit = (data.m_nStates2 & (0x04 | 0x10)) == (0x04 | 0x10);

    // The two parts of a split button: the icon part and the drop-down part.
    RECT rcMain = rcButton, rcDrop = { 0, 0, 0, 0 };
    // A large split button is cut across where its text begins, others at the drop-down width from
    // the right. With a width of 60 and a drop-down part of 12, the main part is 0 to 48 and the
    // drop-down part 48 to 60, with no gap or overlap.
    if (bSplit) {
        rcDrop = rcButton;
        if (layout.nFrameKind == 2) {
            rcMain.bottom = layout.rcLargeText.top;
            rcDrop.top = layout.rcLargeText.top;
        } else {
            const int nDrop = ExtRibbonCustomSettings().GetDropDownButtonWidth(this, pSrc,
                                                                                data.m_lParam);
            rcMain.right -= nDrop;
            rcDrop.left = rcMain.right;
        }
    }
    // In the pressed state the drop-down-pressed bit says which part is pressed.
    int nMainState = nState, nDropState = nState;
    // The part that is not pressed shows the hot skin, so the button still reads as one. In the
    // hot state both parts keep state 1 and this step is not needed.
    if (bSplit && nState == 2) {
        const bool bDropPressed = data.IsDropDownPressed();
        nMainState = bDropPressed ? 1 : 2;
        nDropState = bDropPressed ? 2 : 1;
    }

    if (layout.nFrameKind == 0) {
        // Segments of a tool group, always drawn: rounded only at the group's outer ends.
        int nPlace = CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_ALONE;
        if (const CExtPmRibbonToolGroupPlaceQuery* pPlace =
                dynamic_cast<const CExtPmRibbonToolGroupPlaceQuery*>(pSrc))
            nPlace = pPlace->PmGetToolGroupPlace();
        // Places 0 to 3 become skin sets 1 to 4, because set 0 holds the skins of small and medium
        // buttons outside a tool group. A place out of range is clamped so that it cannot index
        // past the arrays.
        static const int s_groups[4] = { 1, 2, 3, 4 };   // alone, first, middle, last
        const int nGroup = s_groups[std::clamp(nPlace, 0, 3)];
        // The second index holds hot at 0, pressed at 1 and checked at 2. An open menu overrides
        // the state of both split parts. The idle skins are in an array of their own, indexed by
        // the place itself without the shift by one.
        auto segment = [&](int nSegmentState, const RECT& rc) {
            // Menu open shows the checked skin; normal the idle segment.
            CExtBitmap& bmp = bMenuOpen            ? m_arrBmpButtonGroups[nGroup][2]
                            : nSegmentState == 2   ? m_arrBmpButtonGroups[nGroup][1]
                            : nSegmentState == 1   ? m_arrBmpButtonGroups[nGroup][0]
                                                   : m_arrBmpToolGroupNormal[std::clamp(nPlace, 0, 3)];
            RpSkin(dc, bmp, rc, m_arrButtonGroupMargins[nGroup]);
        };
        segment(nMainState, rcMain);
        if (bSplit)
            segment(nDropState, rcDrop);
        if (data.HasDropDown() && layout.pIcon != nullptr)
            ::OffsetRect(&layout.rcIcon, rcButton.left + 5 - layout.rcIcon.left, 0);
    } else if (nState != 0) {
        // Outside a tool group an idle button paints no skin. Skins and margins are chosen by the
        // same test so that they stay a matching pair.
        CExtBitmap* arrSkins = layout.nFrameKind == 2 ? m_arrBmpLargeButton : m_arrBmpButtonGroups[0];
        const RECT& rcMargins = layout.nFrameKind == 2 ? m_rcLargeButtonMargins
                                                       : m_arrButtonGroupMargins[0];
        auto skin = [&](int nSkinState, const RECT& rc) {
            if (nSkinState != 0)
                RpSkin(dc, arrSkins[nSkinState == 2 ? 1 : 0], rc, rcMargins);
        };
        skin(nMainState, rcMain);
        if (bSplit)
            skin(nDropState, rcDrop);
    }
    // The arrow bitmap is handed over here, but the text painter uses it only at DPI level 1 and
    // while it is loaded; otherwise it draws the stock glyph.
    RpPaintButtonContent(*this, dc, data, layout, RpButtonFont(*this, data, m_arrTextFonts[0]),
                         &m_bmpRibbonArrow);
}

// Unlike the base look, which puts the caption bar at the top, the skinned group has its caption
// strip at the bottom. As there, the DC state is restored after both branches, so neither may
// return early.
void CExtPaintManagerNativeXP::PaintRibbonGroup(CDC& dc, CObject* pGroup, CObject* pHelperSrc,
                                                LPARAM lParam)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonGroup(dc, pGroup, pHelperSrc, lParam);
        return;
    }
    const RpGroupFacts f = RpReadGroup(pGroup);
    if (f.bNested || !RpIsVisible(dc, f.rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    HFONT hFont = GetRibbonGroupTextFont(pGroup, lParam);
    if (hFont == nullptr)
        hFont = m_arrTextFonts[1] != nullptr ? m_arrTextFonts[1]
                                             : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::GetTextColor(hDC);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);

    if (f.bCollapsed) {
        // The most specific state wins: open menu, then pressed, then hovered, then idle. In the
        // array these are the entries 2, 1 and 0, and the idle skin is a separate bitmap.
        CExtBitmap& bmp = f.bMenuOpen ? m_arrBmpCollapsedGroupState[2]
                        : f.bPushed   ? m_arrBmpCollapsedGroupState[1]
                        : f.bHot      ? m_arrBmpCollapsedGroupState[0]
                                      : m_bmpCollapsedGroup;
        RpSkin(dc, bmp, f.rc, m_rcCollapsedGroupMargins);
        CExtCmdIcon* pIcon = GetRibbonButtonIcon(pGroup, lParam);
        // Eleven pixels below the top, used when there is neither an icon nor an icon background.
        // It matches the base look's text start without an icon.
        int nTextTop = f.rc.top + 16 - 5;
        if (!m_bmpGroupIconBack.IsEmpty()) {
            // The icon centred on its background, the text 2 pixels below that.
            const SIZE sizeBack = m_bmpGroupIconBack.GetSize();
            // In a group 60 wide starting at 0, a 40 by 40 background lies at 10 across and 5 to
            // 45 down. A 32 pixel icon is inset by 4, to 14 and 9, and the text begins at 47. The
            // background is drawn and moves the text even when the group has no icon.
            RECT rcBack = { f.rc.left + (RpWidth(f.rc) - sizeBack.cx) / 2, f.rc.top + 5, 0, 0 };
            rcBack.right = rcBack.left + sizeBack.cx;
            rcBack.bottom = rcBack.top + sizeBack.cy;
            m_bmpGroupIconBack.AlphaBlendWhole(hDC, rcBack);
            if (pIcon != nullptr && !pIcon->IsEmpty()) {
                const SIZE size = pIcon->GetSize();
                RECT rcIcon = { rcBack.left + (sizeBack.cx - size.cx) / 2,
                                rcBack.top + (sizeBack.cy - size.cy) / 2, 0, 0 };
                rcIcon.right = rcIcon.left + size.cx;
                rcIcon.bottom = rcIcon.top + size.cy;
                pIcon->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
            }
            nTextTop = rcBack.bottom + 2;
        } else if (pIcon != nullptr && !pIcon->IsEmpty()) {
            const SIZE size = pIcon->GetSize();
            RECT rcIcon = { f.rc.left + (RpWidth(f.rc) - size.cx) / 2, f.rc.top + 5, 0, 0 };
            rcIcon.right = rcIcon.left + size.cx;
            rcIcon.bottom = rcIcon.top + size.cy;
            pIcon->PaintToRect(this, hDC, rcIcon, CExtCmdIcon::__PAINT_NORMAL);
            nTextTop = rcIcon.bottom + 2;
        }
        RECT rcText = { f.rc.left, nTextTop, f.rc.right, f.rc.bottom };
        ::SetTextColor(hDC, m_clrRibbonGroupText);
        PaintRibbonButtonText(dc, f.strRawText, rcText, DT_CENTER, true, &m_bmpRibbonArrow,
                              pGroup, lParam);
    } else {
        // Popup pages keep their captions in this look (unless high contrast, which never
        // reaches here).
        const int nCaption = GetRibbonTextLineHeight(pGroup, lParam);
        // Hovering changes the body skin alone; the caption strip has one skin for both states.
        CExtBitmap& bmpBody = f.bHot ? m_bmpGroupHover : m_bmpGroup;
        if (nCaption > 0) {
            // Body and caption share the group's height without overlapping: with a height of 90
            // and a caption of 17 the body takes 0 to 73 and the strip 73 to 90. The strip's skin
            // spans the full width, and only its text is limited to the caption area.
            RECT rcBody = f.rc, rcCaption = f.rc;
            rcBody.bottom -= nCaption;
            rcCaption.top = rcBody.bottom;
            RpSkin(dc, bmpBody, rcBody, m_rcGroupMargins);
            RpSkin(dc, m_bmpGroupCaption, rcCaption, m_rcGroupCaptionMargins);
            if (!f.strText.empty())
                RpDrawCaptionText(hDC, f.strText, RpLimitToCaptionArea(f, rcCaption),
                                  m_clrRibbonCaptionText);
        } else if (!bmpBody.IsEmpty()) {
            // The body alone, without its outer 2 pixels, over the whole group.
            const SIZE size = bmpBody.GetSize();
            // A skin of 4 pixels or less in either direction has nothing left after the cut, so
            // nothing is drawn then.
            const RECT rcSrc = { 2, 2, size.cx - 2, size.cy - 2 };
            if (!RpIsEmpty(rcSrc))
                bmpBody.AlphaBlendSkinned(hDC, f.rc, rcSrc, m_rcGroupMargins,
                                          CExtBitmap::__EDM_STRETCH);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

// Paints a button that shows its icon and no text, on the collapsed group's skins. In the skinned
// look it returns true even when the button is clipped away or offers no icons.
bool CExtPaintManagerNativeXP::PaintRibbonIconButton(CDC& dc, const RECT& rc, CObject* pButton,
                                                     LPARAM lParam)
{
    if (!IsRibbonSkinned())
        return CExtPaintManager::PaintRibbonIconButton(dc, rc, pButton, lParam);
    if (!RpIsVisible(dc, rc))
        return true;
    const CExtPmButtonQuery* pState = dynamic_cast<const CExtPmButtonQuery*>(pButton);
    const bool bEnabled = pState == nullptr || pState->PmIsEnabled();
    // An open menu shows the hot skin here, where a collapsed group has a skin of its own for it.
    // An object without state information counts as enabled but gets the idle skin, unless its
    // menu is open.
    CExtBitmap& bmp = RpIsMenuOpen(pButton)                          ? m_arrBmpCollapsedGroupState[0]
                    : bEnabled && pState != nullptr && pState->PmIsPressed() ? m_arrBmpCollapsedGroupState[1]
                    : bEnabled && pState != nullptr && pState->PmIsHover()   ? m_arrBmpCollapsedGroupState[0]
                                                                     : m_bmpCollapsedGroup;
    RpSkin(dc, bmp, rc, m_rcCollapsedGroupMargins);
    CExtPmRibbonIconButtonQuery* pIcons = dynamic_cast<CExtPmRibbonIconButtonQuery*>(pButton);
    if (pIcons == nullptr)
        return true;
    SIZE sizeSmall = { 0, 0 };
    GetRibbonIconSize(sizeSmall, pButton, 0, lParam);
    CExtCmdIcon* pIcon = pIcons->PmGetIcon(true);
    // Declared outside the block below because pIcon may point to it until the icon has been
    // painted.
    CExtCmdIcon scaled;
    if (pIcon == nullptr || pIcon->IsEmpty()) {
        // The small icon made from the large one.
        CExtCmdIcon* pLarge = pIcons->PmGetIcon(false);
        pIcon = nullptr;
        // If the large icon is missing or the scaling fails, pIcon stays null and just the
        // background skin is shown.
        if (pLarge != nullptr && !pLarge->IsEmpty() && scaled.AssignScaledCopy(*pLarge, sizeSmall))
            pIcon = &scaled;
    }
    if (pIcon != nullptr) {
        // Centred by the icon's real size, not by the requested small size, so an icon with other
        // dimensions is still in the middle.
        const SIZE size = pIcon->GetSize();
        const RECT rcIcon = { rc.left + (RpWidth(rc) - size.cx) / 2, rc.top + (RpHeight(rc) - size.cy) / 2,
                              rc.left + (RpWidth(rc) - size.cx) / 2 + size.cx,
                              rc.top + (RpHeight(rc) - size.cy) / 2 + size.cy };
        pIcon->PaintToRect(this, dc.GetSafeHdc(), rcIcon, CExtCmdIcon::__PAINT_NORMAL);
    }
    return true;
}

void CExtPaintManagerNativeXP::PaintRibbonGroupBackground(CDC& dc, const RECT& rc,
                                                          CObject* pGroup, LPARAM lParam)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonGroupBackground(dc, rc, pGroup, lParam);
        return;
    }
    // With the skin not loaded the area stays unpainted; there is no return to the base gradient.
    // The skin fills the whole rectangle, without the base look's inset of 2 pixels.
    if (!RpIsVisible(dc, rc) || RpIsInPopupMenu(pGroup) || m_bmpPage.IsEmpty())
        return;
    m_bmpPage.DrawSkinnedWhole(dc.GetSafeHdc(), rc, m_rcPageMargins, CExtBitmap::__EDM_STRETCH);
}

void CExtPaintManagerNativeXP::PaintRibbonSeparator(CDC& dc, const RECT& rc, bool bHorizontal,
                                                    LPARAM lParam)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonSeparator(dc, rc, bHorizontal, lParam);
        return;
    }
    if (!RpIsVisible(dc, rc))
        return;
    // The skin centred across the rectangle, as long as the rectangle.
    const bool bVertical = RpWidth(rc) < RpHeight(rc);
    // As in the base look the shape decides and bHorizontal is used only when passing on to the
    // base. A square takes the horizontal skin.
    CExtBitmap& bmp = bVertical ? m_bmpSeparatorV : m_bmpSeparatorH;
    if (bmp.IsEmpty())
        return;
    const SIZE size = bmp.GetSize();
    RECT rcSkin = rc;
    if (bVertical) {
        // Across, the skin keeps its own size: a 2 pixel skin in a rectangle 6 wide lies from 2 to
        // 4. Along the line it is stretched to the full length.
        rcSkin.left = rc.left + (RpWidth(rc) - size.cx) / 2;
        rcSkin.right = rcSkin.left + size.cx;
    } else {
        rcSkin.top = rc.top + (RpHeight(rc) - size.cy) / 2;
        rcSkin.bottom = rcSkin.top + size.cy;
    }
    // Two pixels at each end of the line are kept out of the stretching, so the ends of the skin
    // hold their shape at any length.
    const RECT rcMargins = bVertical ? RECT{ 0, 2, 0, 2 } : RECT{ 2, 0, 2, 0 };
    RpSkin(dc, bmp, rcSkin, rcMargins);
}

void CExtPaintManagerNativeXP::PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates,
                                                  LPCTSTR strText, HFONT hFont,
                                                  COLORREF clrText, COLORREF clrBack,
                                                  CObject* pHelperSrc)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonTabItem(dc, rc, dwStates, strText, hFont, clrText, clrBack,
                                             pHelperSrc);
        return;
    }
    RECT rcTab = rc;
    // The tab reaches one pixel below the given rectangle. The visibility test, the skin and the
    // text centring below all use this taller rectangle.
    rcTab.bottom += 1;
    if (!RpIsVisible(dc, rcTab))
        return;
    HDC hDC = dc.GetSafeHdc();
    const bool bSelected = (dwStates & __EXT_TAB_SELECTED) != 0;
    const CExtPmButtonQuery* pState = dynamic_cast<const CExtPmButtonQuery*>(pHelperSrc);
    // A pressed tab does not count as hot, so an unselected tab loses its hover skin while the
    // button is down.
    const bool bHot = pState != nullptr && pState->PmIsEnabled() && pState->PmIsHover()
                   && !pState->PmIsPressed();
    const CExtPmRibbonTabPageQuery* pPage = dynamic_cast<const CExtPmRibbonTabPageQuery*>(pHelperSrc);
    // Stays null for an idle, unselected tab, which then shows its text alone. The skin for a page
    // open over the minimized ribbon comes last, so selection and hover take precedence over it.
    CExtBitmap* pSkin = nullptr;
    if (bSelected)
        pSkin = bHot ? &m_arrBmpTab[2] : &m_arrBmpTab[1];
    else if (bHot)
        pSkin = &m_arrBmpTab[0];
    else if (pPage != nullptr && pPage->PmIsPageOpenOverMinimizedRibbon())
        pSkin = &m_bmpTabMenuOpen;
    if (pSkin != nullptr)
        RpSkin(dc, *pSkin, rcTab, m_rcTabMargins);
    HFONT hText = hFont != nullptr ? hFont : m_arrTextFonts[0];
    if (hText == nullptr)
        hText = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText != COLORREF(-1) ? clrText
                                                                        : m_clrRibbonTabText);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hText);
    RECT rcText = rcTab;
    ExtRichDrawText(0, 0, hDC, strText != nullptr ? strText : "", -1, &rcText,
                    DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

void CExtPaintManagerNativeXP::PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonBackground(dc, pWnd, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    // With a live window its whole client area is filled. Without one the clip box limits the fill
    // to what the DC can show.
    RECT rc = { 0, 0, 0, 0 };
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    else
        ::GetClipBox(hDC, &rc);
    if (RpIsEmpty(rc))
        return;
    FillRectColor(dc, rc, m_clrRibbonBackground);
}

bool CExtPaintManagerNativeXP::PaintRibbonQuickAccessExpandButton(CDC& dc, CObject* pExpandButton,
                                                                  LPARAM lParam)
{
    if (!IsRibbonSkinned())
        return CExtPaintManager::PaintRibbonQuickAccessExpandButton(dc, pExpandButton, lParam);
    const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pExpandButton);
    if (pButton == nullptr)
        return true;
    // The button's place moved by the look's offset.
    SIZE sizeOffset = { 0, 0 };
    // The padding function receives the button as an LPARAM and fills in an offset. Skin, glyph
    // and visibility test all use the moved rectangle, so the offset must be applied before the
    // test.
    GetRibbonQuickAccessExpandButtonPadding(sizeOffset, reinterpret_cast<LPARAM>(pExpandButton),
                                            lParam);
    RECT rc = pButton->PmGetRect();
    ::OffsetRect(&rc, sizeOffset.cx, sizeOffset.cy);
    if (!RpIsVisible(dc, rc))
        return true;
    const bool bEnabled = pButton->PmIsEnabled();
    // While idle or disabled with no open menu there is no background, and the glyph painted below
    // stands alone.
    CExtBitmap* pSkin = RpIsMenuOpen(pExpandButton)               ? &m_arrBmpQuickAccess[0]
                      : bEnabled && pButton->PmIsPressed()        ? &m_arrBmpQuickAccess[1]
                      : bEnabled && pButton->PmIsHover()          ? &m_arrBmpQuickAccess[0]
                                                                  : nullptr;
    if (pSkin != nullptr)
        RpSkin(dc, *pSkin, rc, m_rcQuickAccessMargins);
    RpSkin(dc, m_bmpQuickAccessExpandGlyph, rc, RECT{ 0, 0, 0, 0 });
    return true;
}

void CExtPaintManagerNativeXP::PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton,
                                                         LPARAM lParam)
{
    if (!IsRibbonSkinned()) {
        CExtPaintManager::PaintRibbonDialogLauncher(dc, pLauncherButton, lParam);
        return;
    }
    const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pLauncherButton);
    if (pButton == nullptr)
        return;
    const RECT rc = pButton->PmGetRect();
    if (!RpIsVisible(dc, rc))
        return;
    // Disabled is tested first, so a disabled launcher shows neither press nor hover. The numbers
    // index the skins in their loading order: normal, hot, pressed, disabled.
    const int nSkin = !pButton->PmIsEnabled() ? 3 : pButton->PmIsPressed() ? 2
                    : pButton->PmIsHover()    ? 1 : 0;
    RpSkin(dc, m_arrBmpDialogLauncher[nSkin], rc, m_rcDialogLauncherMargins);
}

// Fills the skins, margins and colours that the native painters above read, so it has to run
// before they can show them. Load results are not checked here; RpSkin and the painters test for
// empty bitmaps instead.
void CExtPaintManagerNativeXP::LoadRibbonPaintSkins()
{
    auto load = [](CExtBitmap& bmp, UINT nId) {
        bmp.LoadFromResource(MAKEINTRESOURCEA(nId));
    };
    // The order of the resources follows the place in a tool group: 29700 alone, 29701 first,
    // 29702 middle and 29703 last. PaintRibbonButton indexes the array by that place.
    for (int i = 0; i < 4; ++i)
        load(m_arrBmpToolGroupNormal[i], 29700 + i);
    load(m_bmpTabMenuOpen, 29704);
    // 29705 is hot, 29706 pressed and 29707 open menu, the order PaintRibbonGroup expects.
    for (int i = 0; i < 3; ++i)
        load(m_arrBmpCollapsedGroupState[i], 29705 + i);
    ::SetRect(&m_rcCollapsedGroupMargins, 4, 4, 4, 4);
    load(m_bmpGroupIconBack, 29708);
    load(m_bmpSeparatorH, 29709);
    load(m_bmpSeparatorV, 29710);
    load(m_bmpQuickAccessExpandGlyph, 29711);
    load(m_bmpRibbonArrow, 29716);
    // The four launcher skins run from 29712 normal through hot and pressed to 29715 disabled, and
    // must stay in step with nSkin in PaintRibbonDialogLauncher.
    for (int i = 0; i < 4; ++i)
        load(m_arrBmpDialogLauncher[i], 29712 + i);
    ::SetRect(&m_rcDialogLauncherMargins, 2, 2, 2, 2);
    // Text colour of a collapsed group, used for both its caption and the drawing of its arrow
    // row; expanded groups use the caption colour below.
    m_clrRibbonGroupText = RGB(21, 66, 139);
    m_clrRibbonCaptionText = RGB(62, 106, 170);
    // The fallback for tabs whose caller passes -1 as the text colour.
    m_clrRibbonTabText = RGB(21, 66, 139);
    m_clrRibbonBackground = RGB(191, 219, 255);
}
