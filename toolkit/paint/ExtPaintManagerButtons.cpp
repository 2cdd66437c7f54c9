// Icon placement and drawing, icons with bold captions, the text-only push button, the
// raised frame with its face and bar buttons on ribbons.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonSettings.h"

#include <algorithm>
#include <string>

// The ribbon's settings that every ribbon button shares: the width of a split drop-down
// part and the size of a separator.
CExtPaintManager::CExtRibbonCustomSettings& ExtRibbonCustomSettings()
{
    static CExtPaintManager::CExtRibbonCustomSettings s_settings;
    return s_settings;
}

RECT ExtScaledRibbonInnerMargins(CExtPaintManager& pm, CObject* pButton)
{
    RECT rc = { 0, 0, 0, 0 };
    if (const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton))
        rc = pQuery->PmGetRibbonInnerMargins();
    rc.left = pm.ScaleForDpi(rc.left, 0);
    rc.right = pm.ScaleForDpi(rc.right, 0);
    rc.top = pm.ScaleForDpi(rc.top, 1);
    rc.bottom = pm.ScaleForDpi(rc.bottom, 1);
    return rc;
}

namespace {

// Places the icon on one axis of the area [nLo, nHi): at the start (0), centred (1) or at
// the end (2), inside the two margins; a mirrored axis centres from its end. When asked,
// the text range is cut at the icon with a gap after a leading or before a trailing icon.
void PlaceOnAxis(int nWhere, bool bMirrored, int nLo, int nHi, int nSize, int nMarginLo,
                 int nMarginHi, bool bCutText, int nGapAfter, int nGapBefore, LONG& nIconLo,
                 LONG& nIconHi, LONG& nTextLo, LONG& nTextHi)
{
    const int nFree = nHi - nLo - nSize;
    switch (nWhere) {
    case 0: nIconLo = nLo + nMarginLo; break;
    case 1: nIconLo = (bMirrored ? nHi - nSize - nFree / 2 : nLo + nFree / 2) + nMarginLo - nMarginHi; break;
    case 2: nIconLo = nHi - nMarginHi - nSize; break;
    default: break;
    }
    nIconHi = nIconLo + nSize;
    if (!bCutText)
        return;
    if (nWhere == 0)
        nTextLo = nIconHi + nGapAfter;
    else if (nWhere == 2)
        nTextHi = nIconLo - nGapBefore;
}

// Where an icon and the text beside it go in an area. False for a missing or empty icon;
// the pushed offset is not applied here.
bool PlaceIcon(bool bHorizontal, const CExtCmdIcon* pIcon, const RECT& rcArea, UINT nAlignment,
               const RECT* pRcMargins, RECT& rcIcon, RECT& rcText)
{
    if (pIcon == nullptr || pIcon->IsEmpty())
        return false;
    const SIZE size = pIcon->GetSize();
    const int w = size.cx, h = size.cy;
    const RECT m = pRcMargins != nullptr ? *pRcMargins : RECT{ 0, 0, 0, 0 };
    const int cxArea = rcArea.right - rcArea.left, cyArea = rcArea.bottom - rcArea.top;
    // Bits 0-1 place the icon along the text (0 start, 1 centre, 2 end), bits 2-4 across it
    // (4 start, 8 centre, 16 end); a field that does not fit is centred.
    int nAlong = static_cast<int>(nAlignment & 0x03);
    const UINT nAcrossBits = nAlignment & 0x1C;
    int nAcross = nAcrossBits == 4 ? 0 : nAcrossBits == 8 ? 1 : nAcrossBits == 16 ? 2 : -1;
    rcText = rcArea;
    if (bHorizontal) {
        // Left to right, top to bottom, from the area's top-left corner.
        ::SetRect(&rcIcon, rcArea.left, rcArea.top, rcArea.left + w, rcArea.top + h);
        if (cxArea < m.left + m.right + w)
            nAlong = 1;
        if (cyArea < m.top + m.bottom + h)
            nAcross = 1;
        PlaceOnAxis(nAlong, false, rcArea.left, rcArea.right, w, m.left, m.right, true, m.right,
                    m.left, rcIcon.left, rcIcon.right, rcText.left, rcText.right);
        PlaceOnAxis(nAcross, false, rcArea.top, rcArea.bottom, h, m.top, m.bottom, nAlong == 1,
                    m.bottom, m.top, rcIcon.top, rcIcon.bottom, rcText.top, rcText.bottom);
    } else {
        // Rotated bars: along the bar from the top, across it from the area's right edge
        // (the start of the across field is the right, its end the left).
        ::SetRect(&rcIcon, rcArea.right - w, rcArea.top, rcArea.right, rcArea.top + h);
        if (cyArea < m.top + m.bottom + h)
            nAlong = 1;
        if (cxArea < m.left + m.right + w)
            nAcross = 1;
        PlaceOnAxis(nAlong, false, rcArea.top, rcArea.bottom, h, m.top, m.bottom, true, 0, m.top,
                    rcIcon.top, rcIcon.bottom, rcText.top, rcText.bottom);
        const int nAcrossX = nAcross == 0 ? 2 : nAcross == 2 ? 0 : nAcross;
        PlaceOnAxis(nAcrossX, true, rcArea.left, rcArea.right, w, m.left, m.right, nAlong == 1, 0,
                    0, rcIcon.left, rcIcon.right, rcText.left, rcText.right);
    }
    if ((nAlong == 1 && nAcross == 1) || rcText.left > rcText.right || rcText.top > rcText.bottom)
        ::SetRectEmpty(&rcText);
    return true;
}

// Where PaintIcon draws: the icon rectangle (with the pushed offset) and its size.
struct IconPaintPlace
{
    HDC hDC;
    RECT rc;
    int cx, cy;
};

// Lays out an icon for PaintIcon and fills the caller's outputs; false (with the outputs
// set for "no icon") when there is nothing to draw.
bool LayoutIconForPaint(CExtPaintManager& pm, CDC& dc, bool bHorizontal,
                        const CExtCmdIcon* pIcon, const RECT& rcArea, bool bPushed,
                        UINT nAlignment, const RECT* pRcMargins, RECT* pRcIconOut,
                        RECT* pRcTextOut, IconPaintPlace& place)
{
    RECT rcText;
    if (!PlaceIcon(bHorizontal, pIcon, rcArea, nAlignment, pRcMargins, place.rc, rcText)) {
        if (pRcIconOut != nullptr)
            ::SetRectEmpty(pRcIconOut);
        if (pRcTextOut != nullptr)
            *pRcTextOut = rcArea;
        return false;
    }
    if (bPushed) {
        SIZE offset = {};
        pm.GetFocusRectOffset(offset);
        ::OffsetRect(&place.rc, offset.cx, offset.cy);
    }
    if (pRcIconOut != nullptr)
        *pRcIconOut = place.rc;
    if (pRcTextOut != nullptr)
        *pRcTextOut = rcText;
    place.hDC = dc.GetSafeHdc();
    place.cx = place.rc.right - place.rc.left;
    place.cy = place.rc.bottom - place.rc.top;
    return true;
}

} // namespace

void CExtPaintManager::PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon,
                                 const RECT& rcArea, bool bPushed, bool bEnabled, bool bHover,
                                 UINT nAlignment, bool /*bRightToLeft*/, RECT* pRcIcon,
                                 RECT* pRcText, const RECT* pRcMargins, COLORREF clrSingle)
{
    IconPaintPlace at;
    if (!LayoutIconForPaint(*this, dc, bHorizontal, pIcon, rcArea, bPushed, nAlignment,
                            pRcMargins, pRcIcon, pRcText, at))
        return;
    HDC hDC = at.hDC;
    const RECT& rcIcon = at.rc;
    const int cx = at.cx, cy = at.cy;
    if (bEnabled) {
        const int nState = bPushed ? CExtCmdIcon::__PAINT_PRESSED
                         : bHover  ? CExtCmdIcon::__PAINT_HOVER
                                   : CExtCmdIcon::__PAINT_NORMAL;
        pIcon->PaintAt(this, hDC, rcIcon.left, rcIcon.top, cx, cy, nState, 0xFF);
    } else if (clrSingle != COLORREF(-1)) {
        pIcon->PaintEmbossed(this, hDC, clrSingle, rcIcon.left, rcIcon.top, cx, cy, 0xFF);
    } else {
        pIcon->PaintAt(this, hDC, rcIcon.left, rcIcon.top, cx, cy,
                       CExtCmdIcon::__PAINT_DISABLED, 0xFF);
    }
}

void CExtPaintManagerXP::PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon,
                                   const RECT& rcArea, bool bPushed, bool bEnabled,
                                   bool bHover, UINT nAlignment, bool bRightToLeft,
                                   RECT* pRcIcon, RECT* pRcText, const RECT* pRcMargins,
                                   COLORREF clrSingle)
{
    IconPaintPlace at;
    if (!LayoutIconForPaint(*this, dc, bHorizontal, pIcon, rcArea, bPushed, nAlignment,
                            pRcMargins, pRcIcon, pRcText, at))
        return;
    HDC hDC = at.hDC;
    const RECT& rcIcon = at.rc;
    const int cx = at.cx, cy = at.cy;
    const bool bRaisedHot = (m_nXpOptions & 0x01) != 0;
    POINT pt = { rcIcon.left, rcIcon.top };
    if (bRaisedHot) {
        pt.x += bRightToLeft ? -1 : 1;
        pt.y += 1;
    }
    if (!bEnabled) {
        if (clrSingle == COLORREF(-1))
            pIcon->PaintAt(this, hDC, rcIcon.left, rcIcon.top, cx, cy,
                           CExtCmdIcon::__PAINT_DISABLED, 0xFF);
        else
            pIcon->PaintColorized(this, hDC, clrSingle, rcIcon.left, rcIcon.top - 1, cx, cy,
                                  0xFF);
        return;
    }
    if (bPushed) {
        pIcon->PaintAt(this, hDC, pt.x, pt.y, cx, cy, CExtCmdIcon::__PAINT_PRESSED, 0xFF);
        return;
    }
    const DWORD dwOwnStates = CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED
        | CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_HOVER
        | CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_PRESSED;
    if (bHover && bRaisedHot && (pIcon->m_dwFlags & dwOwnStates) == 0) {
        // The silhouette needs a colour; without a single colour it is the shadow colour.
        const COLORREF clrShadow =
            clrSingle != COLORREF(-1) ? clrSingle : LookupColor(COLOR_3DSHADOW, nullptr, 0);
        pIcon->PaintMonochrome(this, hDC, clrShadow, pt.x, pt.y, cx, cy, 0xFF);
        pIcon->PaintAt(this, hDC, pt.x - 2, pt.y - 2, cx, cy, CExtCmdIcon::__PAINT_HOVER, 0xFF);
        return;
    }
    pIcon->PaintAt(this, hDC, pt.x, pt.y, cx, cy,
                   bHover ? CExtCmdIcon::__PAINT_HOVER : CExtCmdIcon::__PAINT_NORMAL, 0xFF);
}

void CExtPaintManager::PaintIconWithCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                                            CExtCmdIcon* pIcon, bool bDrawText, bool bSwitchB,
                                            bool bPushed, bool bHover, bool bSwitchE,
                                            COLORREF clrText)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    const SIZE size = bIcon ? pIcon->GetSize() : SIZE{ 0, 0 };
    const int nColumn = size.cx + ::MulDiv(size.cx, 1, 2);
    const bool bText = bDrawText && strText != nullptr && *strText != '\0';
    if (bText) {
        RECT rcText = rc;
        rcText.left += nColumn;
        PaintBoldCaptionText(dc, rcText, strText, bSwitchB, bPushed, bHover, bSwitchE, clrText);
    }
    if (!bIcon)
        return;
    const int nRight = bText ? rc.left + nColumn : rc.right;
    RECT rcIcon;
    rcIcon.left = rc.left + (nRight - rc.left - size.cx) / 2;
    rcIcon.top = rc.top + (rc.bottom - rc.top - size.cy) / 2;
    rcIcon.right = rcIcon.left + size.cx;
    rcIcon.bottom = rcIcon.top + size.cy;
    PaintIcon(dc, true, pIcon, rcIcon, bPushed, true, bHover, 4);
}

void CExtPaintManager::PaintSimplePushButton(CDC& dc, const RECT& rc, LPARAM /*lUnused*/,
                                             LPCTSTR strText, bool bSwitch1, bool bSwitch7,
                                             bool bPushed, bool bHover, HFONT hFont,
                                             CObject* pHelperSrc, LPARAM /*lParam*/)
{
    if (!IsPaintable(dc, rc))
        return;
    PAINTPUSHBUTTONDATA data(pHelperSrc, rc, strText, nullptr, true, bSwitch1, bHover, bPushed,
                             false, true, bSwitch7, false, false, false, false, 9, hFont);
    data.m_lParam = 0;
    PaintPushButton(dc, data);
}

void CExtPaintManager::PaintRaisedFrameAndFace(LPARAM, LPARAM, CDC& dc, LPARAM, LPARAM,
                                               const RECT& rcOuter, const RECT& rcInner,
                                               LPARAM, LPARAM, LPARAM, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (dc.GetSafeHdc() == nullptr)
        return;
    Frame3DColor(dc, rcOuter, RGB(255, 255, 255), LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    if (!::IsRectEmpty(&rcInner))
        FillRectIdx(dc, rcInner, CLR_3DFACE_OUT, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2003::PaintRaisedFrameAndFace(LPARAM lValue1, LPARAM lValue2, CDC& dc,
                                                         LPARAM lValue3, LPARAM lValue4,
                                                         const RECT& rcOuter,
                                                         const RECT& rcInner, LPARAM lValue5,
                                                         LPARAM lValue6, LPARAM lValue7,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintRaisedFrameAndFace(lValue1, lValue2, dc, lValue3, lValue4, rcOuter,
                                                  rcInner, lValue5, lValue6, lValue7, pHelperSrc,
                                                  lParam);
        return;
    }
    if (dc.GetSafeHdc() == nullptr || ::IsRectEmpty(&rcInner))
        return;
    FillRectIdx(dc, rcInner, CLR_3DFACE_OUT, pHelperSrc, lParam);
}

// ---- bar buttons on ribbons --------------------------------------------------------------

namespace {

// Line breaks and tabs become spaces, runs of spaces one space, both ends trimmed.
std::string NormalizeRibbonText(LPCTSTR strText)
{
    std::string str;
    for (LPCTSTR p = strText != nullptr ? strText : ""; *p != '\0'; ++p) {
        const char c = (*p == '\r' || *p == '\n' || *p == '\t') ? ' ' : *p;
        if (c == ' ' && (str.empty() || str.back() == ' '))
            continue;
        str += c;
    }
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

} // namespace

// ---- ribbon measurement and layout of bar buttons ----------------------------------------

namespace {

CExtPmRibbonButtonReader* ReaderFor(CObject* pButton)
{
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    return pButton != nullptr && pReader != nullptr && pReader->IsButton(pButton) ? pReader : nullptr;
}

CObject* ParentButtonOf(CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    return pQuery != nullptr ? pQuery->PmGetParentButton() : nullptr;
}

// The text's extent in the font: one line, or as many lines as it has (bMultiLine).
SIZE MeasureRibbonText(CDC& dc, HFONT hFont, const std::string& strText, bool bMultiLine)
{
    SIZE size = { 0, 0 };
    HDC hDC = dc.GetSafeHdc();
    if (strText.empty() || hFont == nullptr)
        return size;
    bool bOwnDC = false;
    if (hDC == nullptr) {
        hDC = ::GetDC(nullptr);
        bOwnDC = true;
    }
    if (hDC == nullptr)
        return size;
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rc = { 0, 0, 0, 0 };
    const UINT nFormat = DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_TOP
                       | (bMultiLine ? 0u : UINT(DT_SINGLELINE));
    ::DrawTextA(hDC, strText.c_str(), -1, &rc, nFormat);
    ::SelectObject(hDC, hOld);
    if (bOwnDC)
        ::ReleaseDC(nullptr, hDC);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

// The height of a font's cell on the device context (a screen context when it has none);
// 17 when it cannot be read.
int RibbonFontHeight(CDC& dc, HFONT hFont)
{
    HDC hDC = dc.GetSafeHdc();
    bool bOwnDC = false;
    if (hDC == nullptr) {
        hDC = ::GetDC(nullptr);
        bOwnDC = true;
    }
    if (hDC == nullptr)
        return 17;
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    TEXTMETRICA tm = {};
    const bool bOk = ::GetTextMetricsA(hDC, &tm) != FALSE;
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    if (bOwnDC)
        ::ReleaseDC(nullptr, hDC);
    return bOk ? static_cast<int>(tm.tmHeight) : 17;
}

} // namespace

// The space kept around a ribbon button (left, top, right, bottom), by its class and the
// group that holds it: a separator 1 on every side; a group 2 on every side at the top
// level, inside a tool group 1, 0, 1, 1, inside another group 0; a ribbon or colour button
// v, 0, v, 0 with v = 3 at the top level, 0 in a tool group, 2 in a top-level group and 3
// deeper; any other button nothing. Unscaled.
void CExtPaintManager::GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton, LPARAM lParam)
{
    (void)lParam;
    rcSpacing = RECT{ 0, 0, 0, 0 };
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    if (pQuery == nullptr)
        return;
    if (pQuery->PmIsSeparator()) {
        rcSpacing = RECT{ 1, 1, 1, 1 };
        return;
    }
    CObject* pParent = pQuery->PmGetParentButton();
    const bool bInToolGroup = ExtIsKindOfClassName(pParent, "CExtRibbonButtonToolGroup");
    if (ExtIsKindOfClassName(pButton, "CExtRibbonButtonGroup")) {
        if (pParent == nullptr)
            rcSpacing = RECT{ 2, 2, 2, 2 };
        else if (bInToolGroup)
            rcSpacing = RECT{ 1, 0, 1, 1 };
        return;
    }
    if (ExtIsKindOfClassName(pButton, "CExtRibbonButton")
        || ExtIsKindOfClassName(pButton, "CExtBarColorButton")) {
        int v = 3;
        if (pParent != nullptr)
            v = bInToolGroup ? 0 : (ParentButtonOf(pParent) != nullptr ? 3 : 2);
        rcSpacing.left = rcSpacing.right = v;
    }
}

void CExtPaintManager::MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel, CObject* pButton, LPARAM lParam)
{
    size.cx = size.cy = 0;
    CExtPmRibbonButtonReader* pReader = ReaderFor(pButton);
    if (pReader == nullptr)
        return;
    if (pReader->IsSeparator(pButton)) {
        ExtRibbonCustomSettings().GetCustomSize(size);
        return;
    }
    if (!pReader->HasCmdNode(pButton))
        return;
    const int nKind = nLevel >= 0 ? nLevel : pReader->GetLayoutKind(pButton);
    CObject* pParent = ParentButtonOf(pButton);
    const bool bInToolGroup = ExtIsKindOfClassName(pParent, "CExtRibbonButtonToolGroup");

    // Icon.
    CExtCmdIcon* pIcon = pReader->GetIcon(pButton);
    const bool bHasIcon = pIcon != nullptr && !pIcon->IsEmpty();
    SIZE sizeIcon = { 0, 0 };
    if (bHasIcon)
        GetRibbonIconSize(sizeIcon, pButton, nKind, lParam);

    // Text: a small button with an icon shows none; only a large one keeps its line breaks.
    SIZE sizeText = { 0, 0 };
    if (!(nKind == 0 && bHasIcon)) {
        const CString sText = pReader->GetText(pButton);
        std::string strText = nKind == 2 ? std::string(static_cast<LPCTSTR>(sText))
                                         : NormalizeRibbonText(sText);
        HFONT hFont = pReader->GetFont(pButton);
        if (hFont == nullptr)
            hFont = GetRibbonButtonTextFont(pButton, lParam);
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        sizeText = MeasureRibbonText(dc, hFont, strText, nKind == 2);
        if (sizeText.cx > 0)
            sizeText.cx += 4;
    }
    const bool bHasText = sizeText.cx > 0;

    // Drop-down arrow, margins, the gap between icon and text, the ribbon font's height.
    const bool bDropDown = pReader->HasDropDownMenu(pButton);
    SIZE sizeArrow = { 0, 0 };
    if (bDropDown)
        GetRibbonButtonMargins(sizeArrow, 0, 0);
    const RECT rcMargins = ExtScaledRibbonInnerMargins(*this, pButton);
    const int nGap = GetRibbonButtonGap(pButton, nKind, lParam);
    const int nFontHeight = RibbonFontHeight(dc, m_arrTextFonts[0]);

    SIZE sizeContent = { 0, 0 }, sizeMin = { 0, 0 };
    if (nKind == 2) {
        sizeContent.cy = rcMargins.top + sizeIcon.cy
                       + (bHasText ? std::max(sizeText.cy, sizeArrow.cy) + nGap : nFontHeight)
                       + rcMargins.bottom;
        sizeContent.cx = rcMargins.left + std::max(sizeIcon.cx, sizeText.cx + sizeArrow.cx)
                       + rcMargins.right;
        sizeMin.cx = ScaleForDpi(42, 0);
        sizeMin.cy = ScaleForDpi(2 * nFontHeight + 40, 1);
    } else {
        int nInner = std::max(sizeIcon.cy, sizeText.cy);
        if (bHasText)
            nInner = std::max(nInner, static_cast<int>(sizeArrow.cy));
        sizeContent.cy = rcMargins.top + nInner + rcMargins.bottom;
        int nExtra = 0;
        if (bHasText)
            nExtra = sizeText.cx + sizeArrow.cx + (bHasIcon ? nGap : 0) + 4;
        else if (bInToolGroup)
            nExtra = 8;
        else if (bDropDown && !ExtIsKindOfClassName(pButton, "CExtRibbonButton"))
            nExtra = 7;
        sizeContent.cx = rcMargins.left + rcMargins.right + sizeIcon.cx + nExtra;
        if (bDropDown
            && (bInToolGroup || !ExtIsKindOfClassName(pButton, "CExtRibbonButtonGroup")))
            sizeContent.cx += ExtRibbonCustomSettings().GetDropDownButtonWidth(this, pButton, lParam);
        const int nMin = std::max(nFontHeight + 6, 22);
        sizeMin.cx = ScaleForDpi(nMin, 0);
        sizeMin.cy = ScaleForDpi(nMin, 1);
    }
    size.cx = std::max(sizeContent.cx, sizeMin.cx);
    size.cy = std::max(sizeContent.cy, sizeMin.cy);
}

LPARAM CExtPaintManager::LayoutRibbonButton(LPARAM lParamArg, CObject* pButton, LPARAM lParam)
{
    (void)lParam;
    if (CExtPmRibbonButtonReader* pReader = ReaderFor(pButton))
        pReader->LayoutChildren(pButton, lParamArg);
    return lParamArg;
}
