// Tab strips in the classic looks: one tab item (base and XP through the shared tab-item
// painter; the native visual styles, Studio 2005 and Studio 2008 drawing their own shapes),
// the metrics that make room for those shapes, the strip's background band, its small
// buttons and its non-client frame.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtGlyphPaint.h"

#include <framework/exceptions.h>

#include <algorithm>
#include <vector>

namespace {

// Paints one tab item, the band behind the strip, the strip's small buttons and its frame, and
// answers the size queries that reserve room for those shapes. An item painter first gathers the
// item's state from its source object, settles colours, selection and the side the tab faces, then
// draws the shape, and last the icon, caption and close glyph. High contrast, grouped strips or
// absent visual styles send some looks back to the shared base or XP painter. Several metric
// methods repeat the tests of their painters, so the two must change together. COLORREF(-1) means
// "no colour given" throughout, and the theme helpers share one holder object that they open and
// close for themselves.
bool IsNoColor(COLORREF clr)
{
    // RGB() leaves the top byte zero, so 0xFFFFFFFF cannot collide with a colour built by it;
    // black, which is 0, still counts as a real colour.
    return clr == COLORREF(-1);
}

// What every tab-item painter gathers about the item from its source object.
struct TabItemFacts
{
    // Null when the source object is not a tab window. The index, the end flags, the close button
    // and the custom colours then keep their start values, so painters must test this pointer
    // before asking the strip for more.
    CExtPmTabWndQuery* pTab = nullptr;
    int nIndex = -1;
    bool bEnabled = true;
    bool bBarButton = false;
    CExtTabItemButton* pClose = nullptr;
    int nCloseState = 4;
    RECT rcClose = {0, 0, 0, 0};
    bool bNoPrefix = false;
    bool bDrawIcon = false;
    // These two go by index over the whole strip, hidden items included; the next pair goes by
    // visibility. With items 0 and 4 of five hidden, item 1 is first visible without being first.
    bool bFirst = false, bLast = false;
    bool bFirstVisible = false, bLastVisible = false;
    bool bHover = false, bPushed = false;
    bool bCustomColors = false;
    // Meaningful just when bCustomColors is set; TakeTabItemFacts copies them over the caller's
    // forced colours in that case.
    COLORREF clrCustomText = COLORREF(-1), clrCustomBack = COLORREF(-1);
    // Tells the drawn looks whether a forced background may tint the item. A caller's background
    // colour alone is not enough: the item needs colours of its own, or the strip must be dynamic
    // or report forced colours.
    bool bForcedBackApplies = false;
};

// For a tab window lParam is the item index. A bar button supplies enabled, hover and pressed
// state instead, and another kind of source leaves the defaults: enabled, index -1, no close
// button.
TabItemFacts GatherTabItemFacts(CObject* pHelperSrc, LPARAM lParam, CExtCmdIcon* pIcon)
{
    TabItemFacts f;
    f.pTab = dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc);
    if (f.pTab != nullptr) {
        const int n = static_cast<int>(lParam);
        f.nIndex = n;
        f.bEnabled = f.pTab->PmTabIsItemEnabled(n);
        f.pClose = f.pTab->PmTabGetCloseButton(n);
        if (f.pClose != nullptr) {
            f.rcClose = f.pTab->PmTabGetCloseButtonRect(n);
            f.nCloseState = f.pTab->PmTabGetCloseButtonState(n);
        }
        // Bit 0x04 of the extended style makes captions show an ampersand as it is instead of
        // underlining the next letter.
        f.bNoPrefix = (f.pTab->PmTabGetStyleEx() & 0x04) != 0;
        const int nCount = f.pTab->PmTabGetItemCount();
        f.bFirst = n == 0;
        // Written as a comparison with the count, so index 4 is last in a strip of five even when
        // that item is hidden.
        f.bLast = nCount == n + 1;
        // One pass finds both visible ends: the first hit fixes the lower one, and each later hit
        // moves the upper one. If no item is visible both stay at -1 and match no real index.
        int nFirstVisible = -1, nLastVisible = -1;
        for (int i = 0; i < nCount; ++i)
            if (f.pTab->PmTabIsItemVisible(i)) {
                if (nFirstVisible < 0)
                    nFirstVisible = i;
                nLastVisible = i;
            }
        f.bFirstVisible = n == nFirstVisible;
        f.bLastVisible = n == nLastVisible;
        f.bHover = f.pTab->PmTabGetHoverIndex() == n;
        f.bPushed = f.pTab->PmTabGetPushedIndex() == n;
        f.bCustomColors = f.pTab->PmTabGetItemCustomColors(n, f.clrCustomText, f.clrCustomBack);
        // Evaluated after the custom colours are read, since an item with its own colours
        // qualifies whatever the strip answers.
        f.bForcedBackApplies = f.bCustomColors || f.pTab->PmTabIsDynamic()
            || f.pTab->PmTabQueryForcedColors();
    } else if (dynamic_cast<CExtPmBarButtonQuery*>(pHelperSrc) != nullptr) {
        f.bBarButton = true;
        // A second interface of the same object, so it is cast separately; a bar button without it
        // keeps the defaults, enabled and neither hovered nor pressed.
        if (const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pHelperSrc)) {
            f.bEnabled = pButton->PmIsEnabled();
            f.bHover = pButton->PmIsHover();
            f.bPushed = pButton->PmIsPressed();
        }
    }
    // Painters dereference pIcon once this flag is set, so the null and empty tests belong here.
    // Style bit 0x02000000 suppresses icons for a whole tab window; a source that is no tab window
    // has no such switch.
    f.bDrawIcon = pIcon != nullptr && !pIcon->IsEmpty()
        && (f.pTab == nullptr || (f.pTab->PmTabGetStyle() & 0x02000000) == 0);
    return f;
}

// The facts as a painter takes them: an item with colours of its own paints in them, as a
// selected item.
TabItemFacts TakeTabItemFacts(CObject* pHelperSrc, LPARAM lParam, CExtCmdIcon* pIcon,
                              COLORREF& clrForceText, COLORREF& clrForceBack, bool& bSelected)
{
    TabItemFacts f = GatherTabItemFacts(pHelperSrc, lParam, pIcon);
    // The three reference arguments are the caller's own parameters, so this call has to come
    // before the caller reads a forced colour or the selected flag. An item with custom colours
    // overrides colours forced from outside.
    if (f.bCustomColors) {
        clrForceText = f.clrCustomText;
        clrForceBack = f.clrCustomBack;
        bSelected = true;
    }
    return f;
}

// A closed polyline through the points with a one-pixel pen.
void DrawPolyline(HDC hDC, const POINT* pts, int n, COLORREF clr)
{
    // A line needs two points, and an absent colour means "draw nothing", which lets callers pass
    // a colour on without testing it first.
    if (n < 2 || IsNoColor(clr))
        return;
    // The pen is selected out again before it is deleted, because GDI objects must not be deleted
    // while a DC holds them. Polyline also leaves its end point unpainted, which is why many
    // shapes here end one pixel further than they start.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    ::Polyline(hDC, pts, n);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
}

// Fills by region, so pixels on the polygon's right and bottom edges stay out while those on the
// left and top are covered. The point tables allow for that by starting one pixel inside the
// outline on the left and often running one past the bottom.
void FillPolygonRegion(HDC hDC, const POINT* pts, int n, COLORREF clr)
{
    HRGN hRgn = ::CreatePolygonRgn(pts, n, ALTERNATE);
    // Too few or degenerate points can yield no region; the shape then simply stays unfilled.
    if (hRgn == nullptr)
        return;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRgn(hDC, hRgn, hBrush);
    ::DeleteObject(hBrush);
    ::DeleteObject(hRgn);
}

// Narrows the DC's clip region to the polygon (the caller restores it).
void ClipToPolygon(HDC hDC, const POINT* pts, int n)
{
    // The clip takes a copy of the region, so the handle can be deleted at once. RGN_AND
    // intersects with the current clip: repeated calls can shrink it but not widen it, hence the
    // SaveDC and RestoreDC pair in the caller.
    HRGN hRgn = ::CreatePolygonRgn(pts, n, ALTERNATE);
    if (hRgn == nullptr)
        return;
    ::ExtSelectClipRgn(hDC, hRgn, RGN_AND);
    ::DeleteObject(hRgn);
}

// The one-pixel stripe of a rectangle on the side an orientation names (0 top row, 1 bottom
// row, 2 left column, 3 right column).
RECT EdgeStripe(const RECT& rc, int nOrientation)
{
    // Works from a full copy, so the stripe keeps the rectangle's whole length and just its
    // thickness changes. For {0, 0, 100, 20} and orientation 1 the result is {0, 19, 100, 20}.
    RECT r = rc;
    switch (nOrientation) {
    case 0: r.bottom = r.top + 1; break;
    case 1: r.top = r.bottom - 1; break;
    case 2: r.right = r.left + 1; break;
    case 3: r.left = r.right - 1; break;
    // An unknown orientation gives an empty rectangle, so a fill with it paints nothing.
    default: ::SetRectEmpty(&r); break;
    }
    return r;
}

// The 32-bit pixels of a DIB section selected into a memory DC.
struct DibCanvas
{
    // The canvas owns the DC and the bitmap and releases them in the destructor. Pass it by
    // reference: a copied canvas would release the same handles a second time.
    HDC hDC = nullptr;
    HBITMAP hBmp = nullptr;
    HGDIOBJ hOld = nullptr;
    // Points into memory that belongs to the DIB section, so it is valid just as long as hBmp
    // lives and must not be freed on its own.
    DWORD* pBits = nullptr;
    int cx = 0, cy = 0;

    DibCanvas(int w, int h) : cx(w), cy(h)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down: row 0 is the top row, so pixel (x, y) lies
        // at pBits[y * cx + x]. With a positive height RotatePixels would read the picture upside
        // down.
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel is exactly one DWORD and rows need no padding, which is what lets the
        // width serve as the row stride.
        bmi.bmiHeader.biBitCount = 32;
        HDC hScreen = ::GetDC(nullptr);
        hDC = ::CreateCompatibleDC(hScreen);
        void* p = nullptr;
        hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
        ::ReleaseDC(nullptr, hScreen);
        pBits = static_cast<DWORD*>(p);
        // Selected only when the section exists; hOld stays null otherwise, and the destructor
        // uses that to skip the reselect.
        if (hBmp != nullptr)
            hOld = ::SelectObject(hDC, hBmp);
    }
    ~DibCanvas()
    {
        // The order matters: the old bitmap goes back first, then ours is deleted, then the DC. A
        // bitmap still selected into a DC cannot be deleted properly.
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        if (hBmp != nullptr)
            ::DeleteObject(hBmp);
        if (hDC != nullptr)
            ::DeleteDC(hDC);
    }
    // Callers test this before touching pBits, because a failed allocation still leaves an object
    // with its cx and cy set.
    bool IsValid() const { return hBmp != nullptr && pBits != nullptr; }
};

// Copies src into dst turned clockwise by the angle (0, 90, 180, 270).
void RotatePixels(const DibCanvas& src, DibCanvas& dst, int nAngle)
{
    ::GdiFlush();
    // The GdiFlush above makes batched GDI drawing land in the bitmap before its memory is read
    // directly. The target must already have the turned size, with width and height swapped for 90
    // and 270, since no index is checked.
    for (int y = 0; y < src.cy; ++y)
        for (int x = 0; x < src.cx; ++x) {
            int tx = x, ty = y;
            switch (nAngle) {
            // Example for 90 degrees with a source 3 wide and 2 high: pixel (0, 0) goes to tx = 2
            // - 1 - 0 = 1, ty = 0, the top right corner of a target 2 wide and 3 high.
            case 90: tx = src.cy - 1 - y; ty = x; break;
            case 180: tx = src.cx - 1 - x; ty = src.cy - 1 - y; break;
            // The inverse of the 90-degree case: in the same 3 by 2 source, pixel (0, 0) goes to
            // (0, 2), the bottom left corner.
            case 270: tx = y; ty = src.cx - 1 - x; break;
            default: break;
            }
            dst.pBits[ty * dst.cx + tx] = src.pBits[y * src.cx + x];
        }
}

// The "TAB" item part drawn over the pixels under the rectangle turned by the angle (0 =
// not turned), then turned back; with a forced background the result is darkened, greyed
// with the colour and blended in at alpha 64, else copied.
void DrawTurnedTabPart(HDC hDC, HWND hWnd, const RECT& rc, int nState, int nAngle,
                       COLORREF clrForced)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    // The part is drawn over a copy of what is already on the DC, so places the theme leaves
    // transparent keep the strip's background after the copy goes back.
    DibCanvas copy(cx, cy);
    if (!copy.IsValid())
        return;
    ::BitBlt(copy.hDC, 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    // A quarter turn exchanges the sides: an item 20 wide and 60 high is drawn on a canvas 60 wide
    // and 20 high, the lying shape the theme part is drawn in.
    const bool bSwap = nAngle == 90 || nAngle == 270;
    DibCanvas turned(bSwap ? cy : cx, bSwap ? cx : cy);
    if (!turned.IsValid())
        return;
    // The background is turned along with the canvas, so that turning back later restores it to
    // its place and leaves just the tab itself rotated.
    RotatePixels(copy, turned, nAngle);
    const RECT rcTurned = {0, 0, turned.cx, turned.cy};
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // If the theme does not open, the pixels are merely turned there and back and come out
    // unchanged.
    if (ux.OpenThemeData(hWnd, L"TAB") != nullptr) {
        ux.DrawThemeBackground(turned.hDC, 1, nState, &rcTurned, &rcTurned);
        ux.CloseThemeData();
    }
    // Turns by the rest of the full circle: 90 is undone by 270, 180 by 180, and the remainder
    // operator maps 0 to 0 instead of 360.
    RotatePixels(turned, copy, (360 - nAngle) % 360);
    if (IsNoColor(clrForced)) {
        ::BitBlt(hDC, rc.left, rc.top, cx, cy, copy.hDC, 0, 0, SRCCOPY);
        return;
    }
    CExtBitmap bmp;
    // The tinting works on a 32-bit copy; if the capture or the conversion fails the item gets no
    // themed shape, and the background under it stays.
    if (!bmp.CaptureFromDC(copy.hDC, RECT{0, 0, cx, cy}) || !bmp.ConvertTo32Bpp())
        return;
    bmp.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, -0.5, 0.0);
    bmp.ConvertToGrayscale(clrForced);
    // Alpha 64 of 255 is about a quarter, so roughly three quarters of the old pixels still show
    // through the tinted tab.
    bmp.AlphaBlendWhole(hDC, rc, 64);
}

// The caption of the drawn tab looks: transparent, single line, vertically centred, with an
// ellipsis; turned 90 degrees on vertical strips (270 when inverted).
void DrawTabCaption(HDC hDC, const RECT& rcText, LPCTSTR strText, HFONT hFont, COLORREF clrText,
                    bool bHorizontal, bool bInverted, bool bCentered, bool bNoPrefix)
{
    // The null test has to come before the dereference. An empty rectangle arises when the icon
    // and the close button leave the caption no room.
    if (strText == nullptr || *strText == '\0' || ::IsRectEmpty(&rcText))
        return;
    // The base flags are 0x8000 for the end ellipsis, 0x20 for a single line and 0x04 for vertical
    // centring; DrawText honours vertical centring only together with the single-line flag.
    UINT nFlags = 0x8024;
    if (bCentered)
        nFlags |= DT_CENTER;
    if (bNoPrefix)
        nFlags |= DT_NOPREFIX;
    // A null font keeps whatever font the DC has. The same null then tells the end of the function
    // that there is nothing to select back.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    // The text call gets a pointer to a rectangle it may change, so it works on a copy and the
    // caller's stays as it was.
    RECT rc = rcText;
    ExtRichDrawText(0, bHorizontal ? 0 : (bInverted ? 270 : 90), hDC, strText, -1, &rc, nFlags);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

} // namespace

// ---- tab items: base and XP ------------------------------------------------------------------

namespace {

// Settles which colour index each role gets for the base or XP look, lets forced colours win over
// them, and hands the drawing itself to PaintTabItemContent. The colour choice is the sole
// difference between the two looks here.
void PaintTabItemClassic(CExtPaintManager* pPM, bool bXP, CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                    bool bHorizontal, bool bSelected, bool bCentered,
                                    bool bGrouped, bool bInGroupActive,
                                    bool bInvertedVerticalText, const RECT& rcItem, int cxText,
                                    int cyText, HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon,
                                    CObject* pHelperSrc, LPARAM lParam, COLORREF clrForceText,
                                    COLORREF clrForceBack, COLORREF clrForceBorderLight,
                                    COLORREF clrForceBorderDark, COLORREF clrForceSeparator,
                                    bool bCompositedText)
{
    (void)rcItemsArea;
    (void)cxText;
    (void)cyText;
    if (dc.GetSafeHdc() == nullptr)
        return;
    // Comes before the colour choice because it may replace the forced text and background colours
    // and switch bSelected on, and the lines below read all three.
    const TabItemFacts f =
        TakeTabItemFacts(pHelperSrc, lParam, pIcon, clrForceText, clrForceBack, bSelected);
    int nText, nBack, nLight, nDark, nSeparator;
    if (bXP) {
        // In the XP look an unselected, ungrouped item is dimmed to the shadow colour, so the
        // selected caption stands out.
        nText = f.bEnabled ? ((bSelected || bGrouped) ? COLOR_BTNTEXT : COLOR_3DSHADOW)
                           : CExtPaintManager::CLR_TEXT_DISABLED;
        nBack = bGrouped ? COLOR_3DFACE : 2000;
        nSeparator = COLOR_3DSHADOW;
    } else {
        // In the base look an unselected, ungrouped caption is light, as PaintTabClientArea lays a
        // dark COLOR_3DSHADOW band behind it outside high contrast. Changing one without the other
        // costs legibility.
        if (f.bEnabled)
            nText = bGrouped ? COLOR_BTNTEXT : (bSelected ? COLOR_BTNTEXT : COLOR_3DHILIGHT);
        else
            nText = bGrouped ? CExtPaintManager::CLR_TEXT_DISABLED : (bSelected ? CExtPaintManager::CLR_TEXT_DISABLED : COLOR_3DFACE);
        nBack = COLOR_3DFACE;
        nSeparator = bGrouped ? COLOR_3DSHADOW : COLOR_3DLIGHT;
    }
    // Grouped items use the same shadow colour for the light and the dark border, which gives them
    // a flat outline instead of a raised one.
    nLight = bGrouped ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
    nDark = bGrouped ? COLOR_3DSHADOW : COLOR_3DDKSHADOW;
    // A forced colour is taken as it is; the paint manager is asked for the indexed colour only
    // when none was given.
    auto pick = [&](COLORREF clrForced, int nIndex) {
        return !IsNoColor(clrForced) ? clrForced : pPM->LookupColor(nIndex, pHelperSrc, lParam);
    };
    PaintTabItemContent(dc, bTopOrLeft, bHorizontal, bSelected, f.bEnabled, bCentered, bGrouped,
                        bInGroupActive, bInvertedVerticalText, f.bDrawIcon, rcItem, hFont,
                        strText, f.bNoPrefix, pIcon, f.pClose, f.nCloseState,
                        f.pClose != nullptr ? &f.rcClose : nullptr,
                        pick(clrForceText, nText), pick(clrForceBack, nBack),
                        pick(clrForceBorderLight, nLight), pick(clrForceBorderDark, nDark),
                        pick(clrForceSeparator, nSeparator), !f.bBarButton, pHelperSrc,
                        bCompositedText);
}

} // namespace

// Passes false for the XP switch. The native visual-styles painter also comes here for grouped
// strips and when no theme is in use, so a change in the base look shows there too.
void CExtPaintManager::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                    bool bHorizontal, bool bSelected, bool bCentered,
                                    bool bGrouped, bool bInGroupActive,
                                    bool bInvertedVerticalText, const RECT& rcItem, int cxText,
                                    int cyText, HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon,
                                    CObject* pHelperSrc, LPARAM lParam, COLORREF clrForceText,
                                    COLORREF clrForceBack, COLORREF clrForceBorderLight,
                                    COLORREF clrForceBorderDark, COLORREF clrForceSeparator,
                                    bool bCompositedText)
{
    PaintTabItemClassic(this, false, dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected,
                        bCentered, bGrouped, bInGroupActive, bInvertedVerticalText, rcItem,
                        cxText, cyText, hFont, strText, pIcon, pHelperSrc, lParam, clrForceText,
                        clrForceBack, clrForceBorderLight, clrForceBorderDark, clrForceSeparator,
                        bCompositedText);
}

// Passes true for the XP switch. The Studio 2005 and Studio 2008 painters call this method by its
// qualified name in high contrast, so it is their fallback as well.
void CExtPaintManagerXP::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                      bool bHorizontal, bool bSelected, bool bCentered,
                                      bool bGrouped, bool bInGroupActive,
                                      bool bInvertedVerticalText, const RECT& rcItem,
                                      int cxText, int cyText, HFONT hFont, LPCTSTR strText,
                                      CExtCmdIcon* pIcon, CObject* pHelperSrc, LPARAM lParam,
                                      COLORREF clrForceText, COLORREF clrForceBack,
                                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                                      COLORREF clrForceSeparator, bool bCompositedText)
{
    PaintTabItemClassic(this, true, dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected,
                                   bCentered, bGrouped, bInGroupActive, bInvertedVerticalText,
                                   rcItem, cxText, cyText, hFont, strText, pIcon, pHelperSrc,
                                   lParam, clrForceText, clrForceBack, clrForceBorderLight,
                                   clrForceBorderDark, clrForceSeparator, bCompositedText);
}

// ---- tab items: the drawn looks ------------------------------------------------------------

namespace {

// Steps 6 to 12 of the visual-styles item: icon and caption in the shaped rectangle
// deflated by 2, the close glyph (moved by ptCloseMove).
void PaintDrawnTabContent(CExtPaintManager* pPM, CDC& dc, const RECT& rcShaped,
                          bool bHorizontal, bool bCentered, bool bInverted,
                          bool bKeepIconUncentred, const TabItemFacts& f, CExtCmdIcon* pIcon,
                          LPCTSTR strText, HFONT hFont, COLORREF clrText, POINT ptCloseMove)
{
    HDC hDC = dc.GetSafeHdc();
    RECT rcContent = rcShaped;
    ::InflateRect(&rcContent, -2, -2);
    SIZE sizeIcon = {0, 0};
    RECT rcIcon = {0, 0, 0, 0};
    if (f.bDrawIcon) {
        // An icon may report a zero size. The rectangle then stays empty, no text offset is
        // applied along the strip and the icon is not painted.
        sizeIcon = pIcon->GetSize();
        if (sizeIcon.cx > 0 && sizeIcon.cy > 0) {
            rcIcon = RECT{rcContent.left, rcContent.top, rcContent.left + sizeIcon.cx,
                          rcContent.top + sizeIcon.cy};
            if (bHorizontal)
                ::OffsetRect(&rcIcon, 0, ((rcContent.bottom - rcContent.top) - sizeIcon.cy) / 2);
            else
                ::OffsetRect(&rcIcon, ((rcContent.right - rcContent.left) - sizeIcon.cx) / 2, 0);
            // The near edges move in by one pixel while the far edges stretch to one pixel short
            // of the content, so the length test below measures the room left. A 16-pixel icon
            // needs content 18 wide: in 0 to 18 the rectangle runs from 1 to 17, just 16; in 0 to
            // 17 it runs from 1 to 16, and the icon is dropped.
            rcIcon.left = std::max(rcIcon.left, rcContent.left + 1);
            rcIcon.top = std::max(rcIcon.top, rcContent.top + 1);
            rcIcon.right = std::max(rcIcon.right, rcContent.right - 1);
            rcIcon.bottom = std::max(rcIcon.bottom, rcContent.bottom - 1);
        }
    }
    // The caption starts 3 pixels behind the icon, so a 16-pixel icon moves it by 19. This goes by
    // the icon's size, not by whether it was painted, so a dropped icon still leaves its gap.
    RECT rcText = rcContent;
    if (bHorizontal && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 3;
    else if (!bHorizontal && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    // The caption ends where the close button begins. The button's reported rectangle is used
    // here, without ptCloseMove, which shifts just the glyph when it is painted.
    if (f.pClose != nullptr) {
        if (bHorizontal)
            rcText.right = std::min(rcText.right, f.rcClose.left);
        else
            rcText.bottom = std::min(rcText.bottom, f.rcClose.top);
    }
    // A caption squeezed to nothing counts as no caption, so a tab too narrow for text aligns its
    // icon like one that has none.
    const bool bCaption = strText != nullptr && *strText != '\0' && !::IsRectEmpty(&rcText);
    UINT nAlign = 4;
    if (!bCaption) {
        if (bCentered) {
            // The centred case leaves the rectangle alone and asks PaintIcon for another
            // alignment; the branch below instead moves the rectangle itself to the middle along
            // the strip.
            nAlign = 9;
        } else if (!bKeepIconUncentred) {
            if (bHorizontal)
                ::OffsetRect(&rcIcon, ((rcContent.right - rcContent.left) - (rcIcon.right - rcIcon.left)) / 2, 0);
            else
                ::OffsetRect(&rcIcon, 0, ((rcContent.bottom - rcContent.top) - (rcIcon.bottom - rcIcon.top)) / 2);
        }
    }
    if (f.bDrawIcon && sizeIcon.cx > 0 && sizeIcon.cy > 0) {
        // Measured along the strip: width on horizontal strips, height on vertical ones. An icon
        // that does not fit is left out, not cut off.
        const int nLength = bHorizontal ? rcIcon.right - rcIcon.left : rcIcon.bottom - rcIcon.top;
        if (nLength >= (bHorizontal ? sizeIcon.cx : sizeIcon.cy))
            pPM->PaintIcon(dc, bHorizontal, pIcon, rcIcon, false, f.bEnabled, false, nAlign);
    }
    if (bCaption)
        DrawTabCaption(hDC, rcText, strText, hFont, clrText, bHorizontal, bInverted, bCentered,
                       f.bNoPrefix);
    if (f.pClose != nullptr) {
        // The move follows the shift the painter gave the tab shape, so the glyph keeps its place
        // within the tab. The facts are constant, hence the copy.
        RECT rcClose = f.rcClose;
        ::OffsetRect(&rcClose, ptCloseMove.x, ptCloseMove.y);
        // RectVisible is false when the button lies wholly outside the clip region, which saves
        // painting a glyph nobody can see.
        if (::RectVisible(hDC, &rcClose))
            f.pClose->PaintTabItemButton(dc, g_PaintManagerHolder.GetCurrentPaintManager(),
                                         rcClose, f.nCloseState, 255);
    }
}

// The order of the tests is the priority: disabled beats selected, selected beats pushed, pushed
// beats hover. A selected tab therefore looks the same under the mouse as without it.
int TabThemeState(const TabItemFacts& f, bool bSelected)
{
    if (!f.bEnabled)
        return 4;
    if (bSelected)
        return 3;
    if (f.bPushed)
        return 5;
    return f.bHover ? 2 : 1;
}

// Gives the theme calls a window to work with. A source that is no window, or has no handle yet,
// is replaced by the desktop window, so the result can be passed on without a null test.
HWND TabThemeWindow(CObject* pHelperSrc)
{
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc))
        if (pWnd->GetSafeHwnd() != nullptr)
            return pWnd->GetSafeHwnd();
    return ::GetDesktopWindow();
}

// Only a probe: the theme is closed again at once because the drawing helpers open it on the same
// shared object themselves. Painters use the answer to decide whether to move the item's rectangle
// at all.
bool CanOpenTabTheme(HWND hWnd)
{
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(hWnd, L"TAB") == nullptr)
        return false;
    ux.CloseThemeData();
    return true;
}

} // namespace

void CExtPaintManagerNativeXP::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                            bool bHorizontal, bool bSelected, bool bCentered,
                                            bool bGrouped, bool bInGroupActive,
                                            bool bInvertedVerticalText, const RECT& rcItem,
                                            int cxText, int cyText, HFONT hFont,
                                            LPCTSTR strText, CExtCmdIcon* pIcon,
                                            CObject* pHelperSrc, LPARAM lParam,
                                            COLORREF clrForceText, COLORREF clrForceBack,
                                            COLORREF clrForceBorderLight,
                                            COLORREF clrForceBorderDark,
                                            COLORREF clrForceSeparator, bool bCompositedText)
{
    // Tested before the facts are gathered, since the base painter gathers them itself.
    // GetTabItemMetrics and AdjustTabItemSize use the same condition; if they differed, items
    // would be measured for one look and painted in another.
    if (bGrouped || !IsNativeThemed()) {
        CExtPaintManager::PaintTabItem(dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected,
                                       bCentered, bGrouped, bInGroupActive,
                                       bInvertedVerticalText, rcItem, cxText, cyText, hFont,
                                       strText, pIcon, pHelperSrc, lParam, clrForceText,
                                       clrForceBack, clrForceBorderLight, clrForceBorderDark,
                                       clrForceSeparator, bCompositedText);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const TabItemFacts f =
        TakeTabItemFacts(pHelperSrc, lParam, pIcon, clrForceText, clrForceBack, bSelected);
    // From here on clrBack, not clrForceBack, decides about tinting. A background the caller
    // forces on a strip that does not qualify is ignored in this look.
    const COLORREF clrBack = f.bForcedBackApplies ? clrForceBack : COLORREF(-1);
    const int nState = TabThemeState(f, bSelected);
    const HWND hWnd = TabThemeWindow(pHelperSrc);
    RECT rc = rcItem;
    POINT ptCloseMove = {0, 0};
    if (CanOpenTabTheme(hWnd)) {
        // Unselected tabs on top and left strips sit 2 pixels toward the pages, which leaves the
        // selected one room to stand out. A tinted tab is not moved.
        if (bHorizontal && bTopOrLeft && IsNoColor(clrBack))
            ::OffsetRect(&rc, 0, 2);
        else if (!bHorizontal && bTopOrLeft && IsNoColor(clrBack))
            ::OffsetRect(&rc, 2, 0);
        // The selected tab grows by 2 and overlaps its neighbours, except past either end of the
        // strip. A middle item {100, 0, 160, 20} on a top strip is first moved to {100, 2, 160,
        // 22} and then grows to {98, 0, 162, 24}.
        if (bSelected) {
            if (bHorizontal) {
                rc.top -= 2;
                rc.bottom += 2;
                if (!f.bFirst)
                    rc.left -= 2;
                if (!f.bLast)
                    rc.right += 2;
            } else {
                rc.left -= 2;
                rc.right += 2;
                if (!f.bFirst)
                    rc.top -= 2;
                if (!f.bLast)
                    rc.bottom += 2;
            }
        }
        // The top strip without a tint is the one case that needs neither turning nor blending, so
        // the part goes straight to the DC.
        if (bHorizontal && bTopOrLeft && IsNoColor(clrBack)) {
            DrawThemedPart(hWnd, L"TAB", hDC, 1, nState, rc, &rc);
        } else {
            // Angle 0 remains for tinted tabs on top and left strips: they take the path through
            // the canvas for the blending, but are not rotated.
            int nAngle = 0;
            if (!bHorizontal && bTopOrLeft && IsNoColor(clrBack))
                nAngle = 90;
            else if (!bHorizontal && !bTopOrLeft)
                nAngle = 270;
            else if (bHorizontal && !bTopOrLeft)
                nAngle = 180;
            DrawTurnedTabPart(hDC, hWnd, rc, nState, nAngle, clrBack);
        }
        // Follows the 2-pixel shift of the shape on top and left strips. It stays zero when the
        // theme did not open, because the rectangle was not moved then either.
        if (bTopOrLeft)
            ptCloseMove = bHorizontal ? POINT{0, 2} : POINT{2, 0};
    }
    // Takes the system colours directly and not the paint manager's table, in keeping with the
    // system-drawn shape.
    const COLORREF clrText = !IsNoColor(clrForceText)
        ? clrForceText : ::GetSysColor(f.bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Gets rc as moved and grown above, not rcItem, so icon and caption travel with the shape.
    PaintDrawnTabContent(this, dc, rc, bHorizontal, bCentered, bInvertedVerticalText, false, f,
                         pIcon, strText, hFont, clrText, ptCloseMove);
}

void CExtPaintManagerStudio2008::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                              bool bHorizontal, bool bSelected, bool bCentered,
                                              bool bGrouped, bool bInGroupActive,
                                              bool bInvertedVerticalText, const RECT& rcItem,
                                              int cxText, int cyText, HFONT hFont,
                                              LPCTSTR strText, CExtCmdIcon* pIcon,
                                              CObject* pHelperSrc, LPARAM lParam,
                                              COLORREF clrForceText, COLORREF clrForceBack,
                                              COLORREF clrForceBorderLight,
                                              COLORREF clrForceBorderDark,
                                              COLORREF clrForceSeparator, bool bCompositedText)
{
    // High contrast leaves the whole item to the XP painter, before facts are gathered or colours
    // changed here.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintTabItem(dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected,
                                         bCentered, bGrouped, bInGroupActive,
                                         bInvertedVerticalText, rcItem, cxText, cyText, hFont,
                                         strText, pIcon, pHelperSrc, lParam, clrForceText,
                                         clrForceBack, clrForceBorderLight, clrForceBorderDark,
                                         clrForceSeparator, bCompositedText);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const TabItemFacts f =
        TakeTabItemFacts(pHelperSrc, lParam, pIcon, clrForceText, clrForceBack, bSelected);
    const COLORREF clrBack = f.bForcedBackApplies ? clrForceBack : COLORREF(-1);
    // Numbers the sides 0 top, 1 bottom, 2 left, 3 right. These values pick the switch branches
    // below, and values up to 1 mean a horizontal strip.
    int nOrientation = bHorizontal ? (bTopOrLeft ? 0 : 1) : (bTopOrLeft ? 2 : 3);
    if (bGrouped)
        nOrientation ^= 1;
    const int nSelected = f.pTab != nullptr ? f.pTab->PmTabGetSelectedIndex() : -1;
    // An item also counts as first when those before it are hidden, unless it is the strip's
    // selected one. With items 0 and 1 hidden, a selected item 2 still grows to the left, while an
    // item 2 that merely paints as selected because of its own colours does not.
    const bool bFirst = f.bFirst || (f.bFirstVisible && f.nIndex != nSelected);
    const bool bLast = f.bLast || (f.bLastVisible && f.nIndex != nSelected);
    const HWND hWnd = TabThemeWindow(pHelperSrc);
    // True for Vista alone, not for later systems; the bottom and right cases below use it for a
    // different pixel shift.
    const bool bVista = g_PaintManagerHolder.IsWinVistaOrLater()
        && !g_PaintManagerHolder.IsWin7OrLater();
    RECT rc = rcItem;
    POINT ptCloseMove = {0, 0};
    const bool bThemed = CExtPaintManagerNativeXP::IsNativeThemed();
    if (bThemed && !CanOpenTabTheme(hWnd)) {
        // Only the content over whatever lies under the item.
    } else if (bThemed) {
        const int nState = TabThemeState(f, bSelected);
        // Grows the rectangle by 2 at both ends along the strip and spares the strip's own ends.
        // It captures rc by reference, so it must run where the growth is wanted, after the shift.
        auto growAlong = [&]() {
            if (nOrientation <= 1) {
                if (!bFirst) rc.left -= 2;
                if (!bLast) rc.right += 2;
            } else {
                if (!bFirst) rc.top -= 2;
                if (!bLast) rc.bottom += 2;
            }
        };
        int nAngle = 0;
        switch (nOrientation) {
        // Unlike the native look, the selected tab here grows outward but not toward the pages:
        // {100, 0, 160, 20} in the middle becomes {98, 0, 162, 22}.
        case 0:
            if (IsNoColor(clrBack))
                ::OffsetRect(&rc, 0, 2);
            if (bSelected) {
                rc.top -= 2;
                growAlong();
            }
            break;
        case 1:
            ::OffsetRect(&rc, 0, bVista ? -2 : -1);
            // Grows at the outer edge alone. Off Vista, {100, 0, 160, 20} moves up to {100, -1,
            // 160, 19} and, when selected in the middle, ends as {98, -1, 162, 21}.
            if (bSelected) {
                rc.bottom += 2;
                growAlong();
            }
            nAngle = 180;
            break;
        case 2:
            // The shift and the quarter turn go together: a tinted tab on this side keeps its
            // place and is drawn with angle 0.
            if (IsNoColor(clrBack)) {
                ::OffsetRect(&rc, 2, 0);
                nAngle = 90;
            }
            if (bSelected) {
                rc.left -= 2;
                rc.right += 2;
                growAlong();
            }
            break;
        default:
            if (bVista)
                ::OffsetRect(&rc, -2, 0);
            if (bSelected) {
                rc.left -= 2;
                rc.right += 2;
                growAlong();
            }
            nAngle = 270;
            break;
        }
        if (nOrientation == 0 && IsNoColor(clrBack))
            DrawTurnedTabPart(hDC, hWnd, rc, nState, 0, COLORREF(-1));
        else
            DrawTurnedTabPart(hDC, hWnd, rc, nState, nAngle, clrBack);
        // Goes by the flipped side, not by bTopOrLeft, so on a grouped strip the glyph moves for
        // bottom and right strips.
        if (nOrientation == 0)
            ptCloseMove = POINT{0, 2};
        else if (nOrientation == 2)
            ptCloseMove = POINT{2, 0};
    } else {
        // An open shape of three lines: it starts at the page side, runs round the outer edge and
        // comes back, leaving the page side without a line.
        POINT pts[4];
        // Selected and grouped items get legs one pixel longer, so that their sides reach the line
        // along the pages.
        bool bExtended = bSelected || bGrouped;
        switch (nOrientation) {
        case 0:
            ::OffsetRect(&rc, 0, 2);
            // A selected middle item {100, 0, 160, 20} is first moved to {100, 2, 160, 22} and
            // ends as {98, 0, 162, 20}; its extended legs start at y = 21.
            if (bSelected) {
                if (!bFirst) rc.left -= 2;
                rc.top -= 2;
                if (!bLast) rc.right += 2;
                rc.bottom -= 2;
            }
            pts[0] = {rc.left, rc.bottom}; pts[1] = {rc.left, rc.top};
            pts[2] = {rc.right, rc.top}; pts[3] = {rc.right, rc.bottom};
            if (bExtended) { pts[0].y = rc.bottom + 1; pts[3].y = rc.bottom + 1; }
            break;
        case 1:
            if (bSelected) {
                if (!bFirst) rc.left -= 2;
                if (!bLast) rc.right += 2;
                rc.bottom += 2;
            }
            // Done after the growth, and kept in rc, so the content painted later also stays
            // inside the shortened shape.
            rc.bottom -= 3;
            pts[0] = {rc.left, rc.top}; pts[1] = {rc.left, rc.bottom};
            // The end point lies one pixel beyond the start point because Polyline does not paint
            // its last point. Both legs then reach the same row, in the extended case too: from
            // top - 1 to top - 2 paints up to top - 1.
            pts[2] = {rc.right, rc.bottom}; pts[3] = {rc.right, rc.top - 1};
            if (bExtended) { pts[0].y = rc.top - 1; pts[3].y = rc.top - 2; }
            break;
        case 2:
            ::OffsetRect(&rc, 2, 0);
            if (bSelected) {
                rc.left -= 2;
                rc.right += 2;
                if (!bFirst) rc.top -= 2;
                if (!bLast) rc.bottom += 2;
            }
            pts[0] = {rc.right, rc.top}; pts[1] = {rc.left, rc.top};
            pts[2] = {rc.left, rc.bottom}; pts[3] = {rc.right, rc.bottom};
            if (bExtended) { pts[0].x = rc.right + 1; pts[3].x = rc.right + 1; }
            break;
        default:
            if (bSelected) {
                rc.left -= 2;
                rc.right += 2;
                if (!bFirst) rc.top -= 2;
                if (!bLast) rc.bottom += 2;
            }
            rc.right -= 3;
            pts[0] = {rc.left, rc.top}; pts[1] = {rc.right, rc.top};
            pts[2] = {rc.right, rc.bottom}; pts[3] = {rc.left - 1, rc.bottom};
            if (bExtended) { pts[0].x = rc.left - 1; pts[3].x = rc.left - 2; }
            break;
        }
        // The fill comes before the outline, since the region covers the polygon's left and top
        // edges and would wipe those lines. Items that are neither selected nor hovered in a group
        // show the strip behind them.
        if (bSelected || (bGrouped && f.bHover))
            FillPolygonRegion(hDC, pts, 4,
                              !IsNoColor(clrBack) ? clrBack : RGB(252, 252, 254));
        DrawPolyline(hDC, pts, 4, LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    }
    // The forced colour has been replaced by the item's own colour by now if it has one, so one
    // test covers both sources.
    const COLORREF clrText = !IsNoColor(clrForceText)
        ? clrForceText
        : LookupColor(f.bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
    // The flag keeps a caption-less icon at the leading edge for inactive items of a group, in
    // place of centring it.
    PaintDrawnTabContent(this, dc, rc, bHorizontal, bCentered, bInvertedVerticalText,
                         bGrouped && !bInGroupActive, f, pIcon, strText, hFont, clrText,
                         ptCloseMove);
}

// ---- tab items: Studio 2005 ------------------------------------------------------------------

namespace {

// The two-colour gradient over the whole items area: horizontal strips from the second
// colour at the top to the first at the bottom, vertical strips from the first at the left
// to the second at the right (or, bOuterFirst, from the first colour at the strip's outer
// edge to the second toward the client side).
void FillItemsGradient(HDC hDC, const RECT& rcArea, bool bHorizontal, bool bTopOrLeft,
                       COLORREF clrFirst, COLORREF clrSecond, bool bOuterFirst)
{
    CDC& dc = *CDC::FromHandle(hDC);
    const RECT& rcItemsArea = rcArea;
    // FillGradientRect takes the bottom colour first for a vertical run and the left colour first
    // for a horizontal one. On a top strip the outer edge is the upper one, so the second colour
    // is passed first there and the order is reversed for a bottom strip.
    if (bOuterFirst) {
        if (bHorizontal)
            FillGradientRect(dc, rcItemsArea, bTopOrLeft ? clrSecond : clrFirst,
                             bTopOrLeft ? clrFirst : clrSecond, true, 256);
        else
            FillGradientRect(dc, rcItemsArea, bTopOrLeft ? clrFirst : clrSecond,
                             bTopOrLeft ? clrSecond : clrFirst, false, 256);
        return;
    }
    if (bHorizontal)
        FillGradientRect(dc, rcItemsArea, clrFirst, clrSecond, true, 256);
    else
        FillGradientRect(dc, rcItemsArea, clrFirst, clrSecond, false, 256);
}

} // namespace

void CExtPaintManagerStudio2005::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft,
                                              bool bHorizontal, bool bSelected, bool bCentered,
                                              bool bGrouped, bool bInGroupActive,
                                              bool bInvertedVerticalText, const RECT& rcItem,
                                              int cxText, int cyText, HFONT hFont,
                                              LPCTSTR strText, CExtCmdIcon* pIcon,
                                              CObject* pHelperSrc, LPARAM lParam,
                                              COLORREF clrForceText, COLORREF clrForceBack,
                                              COLORREF clrForceBorderLight,
                                              COLORREF clrForceBorderDark,
                                              COLORREF clrForceSeparator, bool bCompositedText)
{
    // High contrast is answered before the shape style is looked at, so an unknown style does no
    // harm there.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintTabItem(dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected,
                                         bCentered, bGrouped, bInGroupActive,
                                         bInvertedVerticalText, rcItem, cxText, cyText, hFont,
                                         strText, pIcon, pHelperSrc, lParam, clrForceText,
                                         clrForceBack, clrForceBorderLight, clrForceBorderDark,
                                         clrForceSeparator, bCompositedText);
        return;
    }
    // Styles 1 and 3 draw the rounded shape, 2 the slanted one. Another value throws here, before
    // the DC state is saved, so nothing is left to restore; AdjustTabItemSize rejects the same
    // values.
    const int nStyle = m_nTabShapeStyle;
    if (nStyle != 1 && nStyle != 2 && nStyle != 3)
        AfxThrowNotSupportedException();
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const TabItemFacts f =
        TakeTabItemFacts(pHelperSrc, lParam, pIcon, clrForceText, clrForceBack, bSelected);
    const COLORREF clrText = !IsNoColor(clrForceText)
        ? clrForceText
        : LookupColor(f.bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
    const COLORREF clrLight = !IsNoColor(clrForceBorderLight)
        ? clrForceBorderLight
        : LookupColor(bGrouped ? COLOR_3DSHADOW : COLOR_3DHILIGHT, pHelperSrc, lParam);
    const COLORREF clrDark = !IsNoColor(clrForceBorderDark)
        ? clrForceBorderDark : LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    // The two ends of the unselected items' gradient. A forced background makes both ends equal,
    // which turns the gradient into one flat colour without a separate branch.
    COLORREF clrFace1 = LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam);
    COLORREF clrFace2 = LookupColor(COLOR_3DLIGHT, pHelperSrc, lParam);
    if (!IsNoColor(clrForceBack))
        clrFace1 = clrFace2 = clrForceBack;
    // The solid fills use this stricter colour: it is set only when the strip or the item
    // qualifies for tinting, while the gradient ends above accept a forced background as it comes.
    const COLORREF clrForcedSolid = f.bForcedBackApplies ? clrForceBack : COLORREF(-1);
    const COLORREF clrWhite = RGB(252, 252, 254);
    // With 256 colours or fewer a gradient would break into coarse bands, so unselected items get
    // a solid fill instead.
    const bool bDeep = extpaint::ScreenBits() > 8;
    // nEdge is the side the tab's outer edge faces, after the flip for grouped strips. bTopOrLeft
    // keeps the strip's real side, and the gradient helper gets that one.
    int nEdge = bHorizontal ? (bTopOrLeft ? 0 : 1) : (bTopOrLeft ? 2 : 3);
    if (bGrouped)
        nEdge ^= 1;
    // The span of the shared gradients: the items area (around the item when none is given).
    RECT rcSpan = rcItemsArea;
    // The slanted shape reaches up to 6 pixels past the item at either end, so the substitute span
    // is widened by 8; the bare item rectangle would leave the slopes unfilled.
    if (::IsRectEmpty(&rcSpan)) {
        rcSpan = rcItem;
        ::InflateRect(&rcSpan, 8, 8);
    }
    // The clip region is narrowed to the item's shape for the fill and the content; the
    // next item of the strip must find it as it was.
    const int nSavedDC = ::SaveDC(hDC);
    RECT rcContent = rcItem;
    if (nStyle != 2) {
        // The rounded shape.
        const bool bSel = bSelected && !bGrouped;
        RECT r = rcItem;
        // Bottom and right shapes give up one pixel at the outer edge, and the content rectangle
        // further down repeats the same correction.
        if (nEdge == 1)
            --r.bottom;
        if (nEdge == 3)
            --r.right;
        const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
        // Six points run along one side, round two corners cut by 2 pixels, and down the other
        // side. The outline stays open toward the pages, fill lies inside it, and sep is the short
        // line at the trailing edge that replaces an outline in style 3.
        POINT outline[6], fill[6], sep[2];
        switch (nEdge) {
        // For an item {0, 0, 60, 20} the outline runs from (0, 19) over (0, 2), (2, 0), (58, 0)
        // and (60, 2) to (60, 20). The last point is not painted, so both sides end on row 19. The
        // fill covers columns 1 to 59, since a region excludes its right edge.
        case 0:
            outline[0] = {l, b - 1}; outline[1] = {l, t + 2}; outline[2] = {l + 2, t};
            outline[3] = {rr - 2, t}; outline[4] = {rr, t + 2}; outline[5] = {rr, b};
            fill[0] = {l + 1, b + 1}; fill[1] = {l + 1, t + 2}; fill[2] = {l + 2, t + 1};
            fill[3] = {rr - 1, t + 1}; fill[4] = {rr, t + 2}; fill[5] = {rr, b + 1};
            sep[0] = {rr, t + 3}; sep[1] = {rr, b - 2};
            break;
        // Mirrors the top case: the outline starts at the pages' side on row t and ends at t - 1,
        // one further because that point stays unpainted.
        case 1:
            outline[0] = {l, t}; outline[1] = {l, b - 3}; outline[2] = {l + 2, b - 1};
            outline[3] = {rr - 2, b - 1}; outline[4] = {rr, b - 3}; outline[5] = {rr, t - 1};
            fill[0] = {l + 1, t - 1}; fill[1] = {l + 1, b - 3}; fill[2] = {l + 2, b - 1};
            fill[3] = {rr - 2, b - 1}; fill[4] = {rr, b - 3}; fill[5] = {rr, t - 1};
            sep[0] = {rr, b - 4}; sep[1] = {rr, t + 1};
            break;
        // Here the sides run along x. The outline ends at rr and starts at rr - 1, so after the
        // unpainted end point both sides stop in the same column.
        case 2:
            outline[0] = {rr - 1, t}; outline[1] = {l + 2, t}; outline[2] = {l, t + 2};
            outline[3] = {l, b - 2}; outline[4] = {l + 2, b}; outline[5] = {rr, b};
            fill[0] = {rr + 1, t + 1}; fill[1] = {l + 2, t + 1}; fill[2] = {l + 1, t + 2};
            fill[3] = {l + 1, b - 2}; fill[4] = {l + 2, b}; fill[5] = {rr + 1, b};
            sep[0] = {l + 3, b}; sep[1] = {rr - 2, b};
            break;
        default:
            outline[0] = {l, t}; outline[1] = {rr - 3, t}; outline[2] = {rr - 1, t + 2};
            outline[3] = {rr - 1, b - 2}; outline[4] = {rr - 3, b}; outline[5] = {l - 1, b};
            fill[0] = {l - 1, t + 1}; fill[1] = {rr - 3, t}; fill[2] = {rr - 1, t + 2};
            fill[3] = {rr - 1, b - 2}; fill[4] = {rr - 3, b}; fill[5] = {l - 1, b};
            sep[0] = {rr - 4, b}; sep[1] = {l + 1, b};
            break;
        }
        // Outline, or the separator of an unselected item in style 3.
        if (nStyle == 3 && !bSel && !bGrouped) {
            // The separator stands at the trailing edge between two items, so the item with the
            // last index has nothing to be separated from.
            if (!f.bLast)
                DrawPolyline(hDC, sep, 2, clrDark);
        } else {
            DrawPolyline(hDC, outline, 6, clrDark);
        }
        // Fill.
        if (nStyle == 3) {
            // In style 3 unselected and grouped items get no fill at all and let the strip's
            // background through; just the selected tab is a solid shape.
            if (bSel)
                FillPolygonRegion(hDC, fill, 6, !IsNoColor(clrForcedSolid) ? clrForcedSolid : clrWhite);
        } else if (bSel || !bDeep) {
            // Style 1 fills the selected tab with the light border colour, so forcing that border
            // colour changes its face too. A qualifying forced background overrides both choices.
            COLORREF clr = bSel ? clrLight : LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
            if (!IsNoColor(clrForcedSolid))
                clr = clrForcedSolid;
            FillPolygonRegion(hDC, fill, 6, clr);
        } else {
            // The gradient is computed over the whole strip and cut to this item, so neighbouring
            // items show adjoining slices of one continuous run. The clip stays narrowed and also
            // limits the icon, caption and close button drawn later.
            ClipToPolygon(hDC, fill, 6);
            FillItemsGradient(hDC, rcSpan, bHorizontal, bTopOrLeft, clrFace1, clrFace2, false);
        }
        rcContent = rcItem;
        if (nEdge == 1)
            --rcContent.bottom;
        if (nEdge == 3)
            --rcContent.right;
        // Insets that keep the content off the lines and cut corners: {0, 0, 60, 20} on a top
        // strip gives {3, 2, 58, 18}.
        rcContent.left += 3;
        rcContent.right -= 2;
        rcContent.bottom -= 2;
        rcContent.top += bHorizontal ? 2 : 3;
    } else {
        // The slanted shape: only the tab window's selected item is selected here.
        const bool bSel = f.pTab != nullptr && f.nIndex == f.pTab->PmTabGetSelectedIndex();
        const int nSelected = f.pTab != nullptr ? f.pTab->PmTabGetSelectedIndex() : -1;
        // From here lead and trail are positions along the strip, x on horizontal strips and y on
        // vertical ones, so the overlap rules are written once for the four sides.
        const bool bVert = nEdge >= 2;
        const int lead = bVert ? rcItem.top : rcItem.left;
        const int trail = bVert ? rcItem.bottom : rcItem.right;
        // The end items draw their outer slope inside their own rectangle, where neighbours would
        // otherwise lend the space. AdjustTabItemSize adds 12 pixels to end items for this; a lone
        // item 62 long has L = 6 and R = 56.
        const int L = f.bFirst ? lead + 6 : lead;
        const int R = f.bLast ? trail - 6 : trail;
        // Decides who is on top where two slopes cross. An item behind the selected one gives up
        // its leading slope, one before it gives up its trailing slope, and the strip's visible
        // ends keep theirs. In a group each item but the first gives up the leading one.
        const bool bAfterSel = bGrouped || (nSelected >= 0 && f.nIndex > nSelected);
        const bool lo = !(bAfterSel && !f.bFirst && !f.bFirstVisible);
        const bool bBeforeSel = !bGrouped && nSelected >= 0 && f.nIndex < nSelected;
        const bool to = !(bBeforeSel && !f.bLast && !f.bLastVisible);
        // An open end leans 6 pixels outward over the neighbour, a yielding end leans 6 inward.
        // With item 2 selected, item 3 starting at 100 gets Lb = 106, while the selected item
        // starting at 40 gets Lb = 34 and overlaps.
        const int Lb = lo ? L - 6 : L + 6;
        const int Rb = to ? R + 6 : R - 6;
        const int l = rcItem.left, t = rcItem.top, r = rcItem.right, b = rcItem.bottom;
        // Three matching rings: P the dark outline, Q the highlight one pixel inside it, G the
        // clip polygon for the fill. They start at the trailing corner on the page side and end at
        // the leading one, and the drawing steps below rely on that order.
        POINT P[10], Q[10], G[10];
        switch (nEdge) {
        case 0: {
            // With L = 100, R = 160, t = 0, b = 20 and both ends open, the outline goes from (166,
            // 20) up to (160, 6), round the shoulder to (153, 0), along to (107, 0) and down
            // through (100, 6) to (94, 20).
            const POINT p[10] = {{Rb, b}, {R, t + 6}, {R - 5, t + 1}, {R - 6, t + 1}, {R - 7, t},
                                 {L + 7, t}, {L + 6, t + 1}, {L + 5, t + 1}, {L, t + 6}, {Lb, b}};
            // On a yielding end the highlight stops just below the shoulder at t + 7, because the
            // slope there leans inward beneath the neighbour.
            const POINT q[10] = {to ? POINT{Rb - 1, b} : POINT{R - 1, t + 7}, {R - 1, t + 6},
                                 {R - 5, t + 2}, {R - 6, t + 2}, {R - 7, t + 1}, {L + 7, t + 1},
                                 {L + 6, t + 2}, {L + 5, t + 2}, {L + 1, t + 6},
                                 lo ? POINT{Lb + 1, b} : POINT{L + 1, t + 7}};
            // Reaches one row further, to b + 1, where an end is open, because a region leaves out
            // its bottom edge and row b would stay unfilled otherwise.
            const POINT g[10] = {to ? POINT{Rb - 1, b + 1} : POINT{Rb, b}, {R - 1, t + 7},
                                 {R - 4, t + 3}, {R - 5, t + 3}, {R - 6, t + 2}, {L + 7, t + 2},
                                 {L + 6, t + 3}, {L + 5, t + 3}, {L + 1, t + 7},
                                 {Lb + 1, lo ? b + 1 : b}};
            std::copy(p, p + 10, P); std::copy(q, q + 10, Q); std::copy(g, g + 10, G);
            break;
        }
        case 1: {
            // The top case mirrored: distances from t become distances from b, while the positions
            // along the strip stay the same.
            const POINT p[10] = {{Rb, t}, {R, b - 6}, {R - 5, b - 1}, {R - 6, b - 1}, {R - 7, b},
                                 {L + 7, b}, {L + 6, b - 1}, {L + 5, b - 1}, {L, b - 6}, {Lb, t}};
            const POINT q[10] = {to ? POINT{Rb - 1, t} : POINT{R - 1, b - 7}, {R - 1, b - 6},
                                 {R - 5, b - 2}, {R - 6, b - 2}, {R - 7, b - 1}, {L + 7, b - 1},
                                 {L + 6, b - 2}, {L + 5, b - 2}, {L + 1, b - 6},
                                 lo ? POINT{Lb + 1, t} : POINT{L + 1, b - 7}};
            const POINT g[10] = {{to ? Rb - 1 : Rb, t}, to ? POINT{R - 2, b - 5} : POINT{R, b - 7},
                                 {R - 5, b - 2}, {R - 6, b - 2}, {R - 7, b - 1}, {L + 7, b - 1},
                                 {L + 6, b - 2}, {L + 5, b - 2},
                                 lo ? POINT{L + 2, b - 6} : POINT{L + 1, b - 7}, {Lb + 1, t}};
            std::copy(p, p + 10, P); std::copy(q, q + 10, Q); std::copy(g, g + 10, G);
            break;
        }
        case 2: {
            // The top case with the axes exchanged: R and L now are y positions, and the depth of
            // the shape is counted from l in x.
            const POINT p[10] = {{r, Rb}, {l + 6, R}, {l + 1, R - 5}, {l + 1, R - 6}, {l, R - 7},
                                 {l, L + 7}, {l + 1, L + 6}, {l + 1, L + 5}, {l + 6, L}, {r, Lb}};
            const POINT q[10] = {{r, to ? Rb - 1 : Rb + 1}, {l + 6, R - 1}, {l + 2, R - 5},
                                 {l + 2, R - 6}, {l + 1, R - 7}, {l + 1, L + 7}, {l + 2, L + 6},
                                 {l + 2, L + 5}, {l + 6, L + 1}, {r, Lb + 1}};
            const POINT g[10] = {{r + 1, Rb - 1}, to ? POINT{l + 6, R - 2} : POINT{l + 7, R - 1},
                                 {l + 3, R - 5}, {l + 3, R - 6}, {l + 2, R - 7}, {l + 2, L + 7},
                                 {l + 3, L + 6}, {l + 3, L + 5},
                                 lo ? POINT{l + 6, L + 2} : POINT{l + 7, L + 1}, {r + 1, Lb + 1}};
            std::copy(p, p + 10, P); std::copy(q, q + 10, Q); std::copy(g, g + 10, G);
            break;
        }
        default: {
            // The left case mirrored, with the depth counted from the right edge inward.
            const POINT p[10] = {{l, Rb}, {r - 6, R}, {r - 1, R - 5}, {r - 1, R - 6}, {r, R - 7},
                                 {r, L + 7}, {r - 1, L + 6}, {r - 1, L + 5}, {r - 6, L}, {l, Lb}};
            const POINT q[10] = {{l, to ? Rb - 1 : Rb + 1}, {r - 6, R - 1}, {r - 2, R - 5},
                                 {r - 2, R - 6}, {r - 1, R - 7}, {r - 1, L + 7}, {r - 2, L + 6},
                                 {r - 2, L + 5}, {r - 6, L + 1}, {l, Lb + 1}};
            const POINT g[10] = {{l, Rb - 1}, to ? POINT{r - 5, R - 2} : POINT{r - 7, R - 1},
                                 {r - 2, R - 5}, {r - 2, R - 6}, {r - 1, R - 7}, {r - 1, L + 7},
                                 {r - 2, L + 6}, {r - 2, L + 5},
                                 lo ? POINT{r - 5, L + 2} : POINT{r - 7, L + 1}, {l, Lb + 1}};
            std::copy(p, p + 10, P); std::copy(q, q + 10, Q); std::copy(g, g + 10, G);
            break;
        }
        }
        // 1. Outline, with its last segment once more.
        DrawPolyline(hDC, P, 10, clrDark);
        // Drawn from the other end, so that P[9], the end point the first pass leaves unpainted,
        // becomes the start point and gets its pixel.
        const POINT last[2] = {P[9], P[8]};
        DrawPolyline(hDC, last, 2, clrDark);
        // 2. Inner highlight.
        const bool bGroupedTopLeft = bGrouped && (nEdge == 0 || nEdge == 2);
        // The highlight is drawn in two colours. Normally the parts share the outer edge from Q[4]
        // to Q[5], which ends up white because the white part is drawn second. For a group facing
        // top or left the split is at Q[6], and the outer edge keeps the face colour. In both
        // splits the second part ends at Q[9].
        DrawPolyline(hDC, Q, bGroupedTopLeft ? 7 : 6,
                     (bSel && !bGrouped) ? clrWhite : LookupColor(COLOR_3DFACE, pHelperSrc, lParam));
        DrawPolyline(hDC, Q + (bGroupedTopLeft ? 6 : 4), bGroupedTopLeft ? 4 : 6, clrWhite);
        // 3. The line along the client side of the selected item.
        if (bSel && !bGrouped) {
            // This line lies just outside the clip polygon, so it must be drawn before the clip is
            // narrowed. Its white matches the band PaintTabClientArea fills behind a selected tab,
            // so tab and page flow together. It ends at Lb - 1 because the end point is not
            // painted.
            POINT line[2];
            switch (nEdge) {
            case 0: line[0] = {Rb, b + 1}; line[1] = {Lb - 1, b + 1}; break;
            case 1: line[0] = {Rb, t - 1}; line[1] = {Lb - 1, t - 1}; break;
            case 2: line[0] = {r + 1, Rb}; line[1] = {r + 1, Lb - 1}; break;
            default: line[0] = {l - 1, Rb}; line[1] = {l - 1, Lb - 1}; break;
            }
            DrawPolyline(hDC, line, 2, clrWhite);
        }
        // 4. Fill inside the shape.
        ClipToPolygon(hDC, G, 10);
        // Outside the selected tab the gradient runs from the strip's outer edge to the pages,
        // over the full span as in the rounded shape, and the clip cuts out this item's share.
        if (!(bSel && !bGrouped) && bDeep) {
            FillItemsGradient(hDC, rcSpan, bHorizontal, bTopOrLeft, clrFace1, clrFace2, true);
        } else {
            COLORREF clr = (bSel && !bGrouped) ? clrWhite : LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
            if (!IsNoColor(clrForcedSolid))
                clr = clrForcedSolid;
            // Fills the whole span and relies on the clip polygon to shape it; without the clip it
            // would paint over the entire strip.
            extpaint::FillSolid(hDC, rcSpan, clr);
        }
        // 5. Content.
        rcContent = rcItem;
        if (bHorizontal) {
            rcContent.left += 3; rcContent.top += 2; rcContent.right -= 1; rcContent.bottom -= 2;
            if (f.bFirst) { rcContent.left += 6; rcContent.right -= 6; }
        } else {
            rcContent.left += 2; rcContent.top += 3; rcContent.right -= 2; rcContent.bottom -= 1;
            if (f.bFirst) { rcContent.top += 6; rcContent.bottom -= 6; }
        }
    }
    // Content of both shapes.
    SIZE sizeIcon = {0, 0};
    // Stays {0, 0} without an icon, which also switches off the text offset below.
    if (f.bDrawIcon)
        sizeIcon = pIcon->GetSize();
    RECT rcText = rcContent;
    if (bHorizontal && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 3;
    else if (!bHorizontal && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    if (f.pClose != nullptr) {
        if (bHorizontal)
            rcText.right = std::min(rcText.right, f.rcClose.left);
        else
            rcText.bottom = std::min(rcText.bottom, f.rcClose.top);
    }
    // A caption with no room left counts as missing, so the icon gets the alignment for tabs
    // without text.
    const bool bCaption = strText != nullptr && *strText != '\0' && !::IsRectEmpty(&rcText);
    if (f.bDrawIcon) {
        // The same alignment serves an icon beside a caption and one in an inactive grouped item.
        // An icon standing alone depends on whether the strip is centred.
        UINT nAlign = (bCaption || (bGrouped && !bInGroupActive)) ? 4 : (bCentered ? 9 : 5);
        const int nLength = bHorizontal ? rcContent.right - rcContent.left
                                        : rcContent.bottom - rcContent.top;
        // Compares the content's length along the strip with the icon's, so an icon that does not
        // fit is left out as a whole.
        if (nLength >= (bHorizontal ? sizeIcon.cx : sizeIcon.cy))
            PaintIcon(dc, bHorizontal, pIcon, rcContent, false, f.bEnabled, false, nAlign);
    }
    if (bCaption)
        DrawTabCaption(hDC, rcText, strText, hFont, clrText, bHorizontal, bInvertedVerticalText,
                       bCentered, f.bNoPrefix);
    // The button is painted in its reported rectangle, since this look does not move the item's
    // shape. RectVisible takes the narrowed clip into account as well.
    if (f.pClose != nullptr && ::RectVisible(hDC, &f.rcClose))
        f.pClose->PaintTabItemButton(dc, g_PaintManagerHolder.GetCurrentPaintManager(),
                                     f.rcClose, f.nCloseState, 255);
    ::RestoreDC(hDC, nSavedDC);
}

// ---- tab metrics -----------------------------------------------------------------------------
// Plain pixel counts: none of them follows the screen's DPI.

namespace {

// Style bit 0x80 marks a grouped strip. Null or an object that is no tab window counts as not
// grouped, so metrics can be asked without a real window.
bool IsGroupedTabWnd(CObject* pTabWnd)
{
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
    return pTab != nullptr && (pTab->PmTabGetStyle() & 0x80) != 0;
}

// The visual-styles size of a tab item: the "TAB" item part's true size, else the start.
SIZE ThemedTabPartSize(CDC* pDC, SIZE sizeStart)
{
    // The start size survives in two cases: the theme does not open, or the size query fails.
    // Otherwise the theme's size replaces it, even when smaller.
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    SIZE size = sizeStart;
    if (ux.OpenThemeData(nullptr, L"TAB") != nullptr) {
        SIZE sizePart = {0, 0};
        if (ux.GetThemePartSize(pDC != nullptr ? pDC->GetSafeHdc() : nullptr, 1, 1, nullptr,
                                TS_TRUE, &sizePart) == S_OK)
            size = sizePart;
        ux.CloseThemeData();
    }
    return size;
}

// Adds 4 pixels along the strip and raises the thickness to at least the part's height. Vertical
// strips use the part's cy for their width as well, because the part is painted turned: {16, 60}
// with a part 18 high becomes {18, 64}.
void GrowTabItemByPart(const SIZE& sizePart, bool bHorizontal, SIZE& size)
{
    if (bHorizontal) {
        size.cx += 4;
        size.cy = std::max(size.cy, sizePart.cy);
    } else {
        size.cy += 4;
        size.cx = std::max(size.cx, sizePart.cy);
    }
}

bool IsHorizontalTabWnd(CObject* pTabWnd, const SIZE& size)
{
    (void)size;
    // Items of a tab window lie side by side unless its strip is at the left or right.
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
    // Orientations 0 and 1 are top and bottom. Without a tab window the answer is horizontal.
    return pTab == nullptr || pTab->PmTabGetOrientation() < 2;
}

} // namespace

// The base look needs no extra thickness and leaves the value as it came; looks whose selected tab
// stands out override this.
void CExtPaintManager::AdjustTabItemThickness(CObject* pTabWnd, int nOrientation, int& nThickness,
                                              LPARAM lParam)
{
    (void)pTabWnd;
    (void)nOrientation;
    (void)nThickness;
    (void)lParam;
}

void CExtPaintManager::AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size)
{
    (void)pTabWnd;
    (void)nItem;
    (void)pDC;
    (void)size;
}

// False tells the caller that nValue was not set, so its content must not be used.
bool CExtPaintManager::QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd)
{
    (void)nValue;
    (void)nCode;
    (void)pTabWnd;
    return false;
}

void CExtPaintManager::AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd)
{
    (void)rcButton;
    (void)pTabWnd;
}

// The base painter does not use the hover flag for its items, so moving the mouse over a tab
// changes nothing that would need painting.
bool CExtPaintManager::IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam)
{
    (void)pTabWnd;
    (void)lParam;
    return false;
}

void CExtPaintManagerNativeXP::AdjustTabItemThickness(CObject* pTabWnd, int nOrientation,
                                                      int& nThickness, LPARAM lParam)
{
    (void)lParam;
    // Bottom and right strips get 2 more pixels, the amount by which the painter lets the selected
    // tab grow past its outer edge. Grouped items go to the base painter and do not grow.
    if ((nOrientation == 1 || nOrientation == 3) && !IsGroupedTabWnd(pTabWnd))
        nThickness += 2;
}

void CExtPaintManagerNativeXP::GetTabItemMetrics(CObject* pTabWnd, int& nLeading, int& nTrailing,
                                                 int& nOuter)
{
    // The same condition as in PaintTabItem: whenever that falls back to the base painter, the
    // base insets must apply too.
    if (IsGroupedTabWnd(pTabWnd) || !IsNativeThemed()) {
        CExtPaintManager::GetTabItemMetrics(pTabWnd, nLeading, nTrailing, nOuter);
        return;
    }
    nLeading = nTrailing = nOuter = 0;
}

void CExtPaintManagerNativeXP::AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size)
{
    (void)nItem;
    if (IsGroupedTabWnd(pTabWnd) || !IsNativeThemed())
        return;
    GrowTabItemByPart(ThemedTabPartSize(pDC, SIZE{18, 18}), IsHorizontalTabWnd(pTabWnd, size), size);
}

bool CExtPaintManagerNativeXP::QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd)
{
    (void)nCode;
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
    // The answer is the same for every code. A source that is no tab window still gets the value
    // 1, as only a real tab window can report the OneNote look.
    if (!IsNativeThemed() || (pTab != nullptr && pTab->PmTabIsOneNoteLook()))
        return false;
    nValue = 1;
    return true;
}

bool CExtPaintManagerNativeXP::IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam)
{
    (void)lParam;
    // TabThemeState gives a hovered tab its own theme state, so it must be repainted when the
    // mouse comes or goes. Grouped and unthemed items take the base painter, which ignores hover.
    return !IsGroupedTabWnd(pTabWnd) && IsNativeThemed();
}

void CExtPaintManagerStudio2005::GetTabItemMetrics(CObject* pTabWnd, int& nLeading,
                                                   int& nTrailing, int& nOuter)
{
    // High contrast is painted by the XP painter, so the base insets are used in place of this
    // look's own.
    if (IsHighContrastMode()) {
        CExtPaintManager::GetTabItemMetrics(pTabWnd, nLeading, nTrailing, nOuter);
        return;
    }
    nLeading = IsGroupedTabWnd(pTabWnd) ? 3 : 0;
    nTrailing = 2;
    nOuter = 2;
}

void CExtPaintManagerStudio2005::AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size)
{
    (void)pDC;
    if (IsHighContrastMode())
        return;
    switch (m_nTabShapeStyle) {
    // The rounded shapes fit in the size already measured, so it stays unchanged.
    case 1:
    case 3:
        return;
    case 2: {
        const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
        // One item that is both first and last still gets the 12 pixels once, which covers its two
        // slopes of 6 each.
        const bool bEnd = nItem == 0 || (pTab != nullptr && pTab->PmTabGetItemCount() == nItem + 1);
        if (IsHorizontalTabWnd(pTabWnd, size)) {
            if (bEnd)
                size.cx += 12;
            // Sets the thickness to a fixed value in place of raising it, so the strip's height
            // does not follow the font in this style.
            size.cy = 19;
        } else {
            if (bEnd)
                size.cy += 12;
            size.cx = 19;
        }
        return;
    }
    default:
        // Matches the check in PaintTabItem; a new shape style has to be added in both places.
        AfxThrowNotSupportedException();
    }
}

void CExtPaintManagerStudio2005::AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd)
{
    (void)pTabWnd;
    ::OffsetRect(&rcButton, 1, 0);
}

void CExtPaintManagerStudio2008::AdjustTabItemThickness(CObject* pTabWnd, int nOrientation,
                                                        int& nThickness, LPARAM lParam)
{
    (void)lParam;
    // Independent of whether a theme is in use, because the selected tab grows by 2 on these sides
    // in the themed and in the drawn shape.
    if ((nOrientation == 1 || nOrientation == 3) && !IsGroupedTabWnd(pTabWnd))
        nThickness += 2;
}

void CExtPaintManagerStudio2008::GetTabItemMetrics(CObject* pTabWnd, int& nLeading,
                                                   int& nTrailing, int& nOuter)
{
    nLeading = nTrailing = nOuter = 0;
    // Only the shapes drawn without a theme ask for the outer inset; the metric ignores high
    // contrast, unlike the Studio 2005 one.
    if (!CExtPaintManagerNativeXP::IsNativeThemed() && !IsGroupedTabWnd(pTabWnd))
        nOuter = 2;
}

void CExtPaintManagerStudio2008::AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size)
{
    (void)nItem;
    if (IsGroupedTabWnd(pTabWnd))
        return;
    // The start size counts when the theme yields none. An unthemed item {60, 16} then becomes
    // {64, 21}; a themed one whose size query fails becomes {64, 18}.
    const SIZE sizeStart = CExtPaintManagerNativeXP::IsNativeThemed() ? SIZE{18, 18} : SIZE{21, 21};
    GrowTabItemByPart(ThemedTabPartSize(pDC, sizeStart), IsHorizontalTabWnd(pTabWnd, size), size);
}

bool CExtPaintManagerStudio2008::QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd)
{
    (void)nCode;
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
    if (!CExtPaintManagerNativeXP::IsNativeThemed() || (pTab != nullptr && pTab->PmTabIsOneNoteLook()))
        return false;
    nValue = 1;
    return true;
}

bool CExtPaintManagerStudio2008::IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam)
{
    (void)pTabWnd;
    (void)lParam;
    // Grouped strips are included here, in contrast to the native look, since this painter draws
    // grouped items with the theme and its hover state too.
    return CExtPaintManagerNativeXP::IsNativeThemed();
}

// ---- strip background, buttons, frame --------------------------------------------------------
// PaintTabClientArea: rcOuter is the tab window's client rectangle, rcInner the band near
// the pages, nEdge the orientation, bOuterOnly the grouped style.

void CExtPaintManager::PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner,
                                          LPARAM lValue, int nEdge, bool bOuterOnly,
                                          CObject* pHelperSrc, LPARAM lParam)
{
    (void)lValue;
    if (dc.GetSafeHdc() == nullptr)
        return;
    // Grouped strips and high contrast get the plain face colour; otherwise the band is the darker
    // shadow colour, against which the base look sets its light captions.
    const bool bFace = bOuterOnly || IsHighContrastMode();
    FillRectWithEdgeStripe(dc, rcOuter, rcInner, nEdge, bOuterOnly,
                           LookupColor(bFace ? COLOR_3DFACE : COLOR_3DSHADOW, pHelperSrc, lParam),
                           LookupColor(COLOR_3DFACE, pHelperSrc, lParam),
                           LookupColor((nEdge == 0 || nEdge == 2) ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW,
                                       pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner,
                                            LPARAM lValue, int nEdge, bool bOuterOnly,
                                            CObject* pHelperSrc, LPARAM lParam)
{
    (void)lValue;
    if (dc.GetSafeHdc() == nullptr)
        return;
    // The richer band colour is used only above 8 bits per pixel; below that outer area and inner
    // band share one index.
    FillRectWithEdgeStripe(dc, rcOuter, rcInner, nEdge, bOuterOnly,
                           LookupColor(extpaint::ScreenBits() > 8 ? 2001 : 2000, pHelperSrc, lParam),
                           LookupColor(2000, pHelperSrc, lParam),
                           LookupColor((nEdge == 0 || nEdge == 2) ? COLOR_3DHILIGHT : COLOR_3DSHADOW,
                                       pHelperSrc, lParam));
}

void CExtPaintManagerNativeXP::PaintTabClientArea(CDC& dc, const RECT& rcOuter,
                                                  const RECT& rcInner, LPARAM lValue, int nEdge,
                                                  bool bOuterOnly, CObject* pHelperSrc,
                                                  LPARAM lParam)
{
    // A null source is sent to the base as well, because the themed path needs the window to fetch
    // its background from.
    if (bOuterOnly || pHelperSrc == nullptr || !IsNativeThemed()) {
        CExtPaintManager::PaintTabClientArea(dc, rcOuter, rcInner, lValue, nEdge, bOuterOnly,
                                             pHelperSrc, lParam);
        return;
    }
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    // The inherited background is painted only when the source is both a tab window and a real
    // window; for other sources just the stripe follows.
    if (dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc) != nullptr && pWnd != nullptr)
        PaintDockBarBackground(true, dc, pWnd, lParam);
    const RECT rcStripe = EdgeStripe(rcInner, nEdge);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, L"EDIT") == nullptr)
        return;
    COLORREF clr = COLORREF(-1);
    // A failed query resets the colour, whatever the call may have left in it, and then no stripe
    // is drawn.
    if (ux.GetThemeColor(1, 0, 3801, &clr) != S_OK)
        clr = COLORREF(-1);
    // The shared theme object is closed before painting goes on; the colour is already copied out.
    ux.CloseThemeData();
    if (!IsNoColor(clr))
        extpaint::FillSolid(dc.GetSafeHdc(), rcStripe, clr);
}

namespace {

// Whether the Office 2003 family draws its own band behind a tab window.
bool IsOffice2003TabBand(CExtPaintManager* pPM, CObject* pHelperSrc)
{
    // The callers rely on this: a true result guarantees that the source is a tab window, so they
    // may use the cast pointer untested.
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc);
    if (pPM->IsHighContrastMode() || pTab == nullptr || extpaint::ScreenBits() <= 8)
        return false;
    // One of three conditions is enough: an internal flag bit, forced colours or a dynamic strip.
    // A plain tab window gets the XP band instead.
    return (pTab->PmTabGetInternalFlags() & 0x01) != 0 || pTab->PmTabQueryForcedColors()
        || pTab->PmTabIsDynamic();
}

// Steps 1 and 2 of the Office 2003 band: the inherited background, else the parent's
// gradient continued over the client rectangle.
void PaintOffice2003TabBackground(CExtPaintManager* pPM, CDC& dc, const RECT& rcOuter,
                                  CObject* pHelperSrc, LPARAM lParam)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    // True means the inherited background has been painted, and painting the gradient over it
    // would hide it.
    if (pPM->PaintDockBarBackground(true, dc, pWnd, lParam))
        return;
    // The frame is preferred, so that the gradient runs on from the frame's docking area; a window
    // outside a frame falls back to its direct parent.
    CWnd* pParent = pWnd->GetParentFrame();
    if (pParent == nullptr)
        pParent = pWnd->GetParent();
    // Without a usable parent the gradient spans the client rectangle alone.
    RECT rcSpan = rcOuter;
    if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr) {
        ::GetClientRect(pParent->GetSafeHwnd(), &rcSpan);
        ::MapWindowPoints(pParent->GetSafeHwnd(), pWnd->GetSafeHwnd(),
                          reinterpret_cast<POINT*>(&rcSpan), 2);
    }
    // The span is in this window's coordinates by now. For a tab window at (10, 30) in a client
    // area of 400 by 300 it is {-10, -30, 390, 270}, so the gradient meets the parent's without a
    // visible step.
    pPM->PaintDockAreaBackground(true, dc, rcOuter, rcSpan, lParam);
}

} // namespace

void CExtPaintManagerOffice2003::PaintTabClientArea(CDC& dc, const RECT& rcOuter,
                                                    const RECT& rcInner, LPARAM lValue,
                                                    int nEdge, bool bOuterOnly,
                                                    CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsOffice2003TabBand(this, pHelperSrc)) {
        CExtPaintManagerXP::PaintTabClientArea(dc, rcOuter, rcInner, lValue, nEdge, bOuterOnly,
                                               pHelperSrc, lParam);
        return;
    }
    PaintOffice2003TabBackground(this, dc, rcOuter, pHelperSrc, lParam);
    // Grouped strips show the background alone, without inner band and stripe.
    if (bOuterOnly)
        return;
    FillRectIdx(dc, rcInner, CLR_3DFACE_OUT, pHelperSrc, lParam);
    // Drawn after the band, which covers the same pixels and would hide the stripe.
    FillRectIdx(dc, EdgeStripe(rcInner, nEdge), COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManagerStudio2005::PaintTabClientArea(CDC& dc, const RECT& rcOuter,
                                                    const RECT& rcInner, LPARAM lValue,
                                                    int nEdge, bool bOuterOnly,
                                                    CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsOffice2003TabBand(this, pHelperSrc)) {
        CExtPaintManagerXP::PaintTabClientArea(dc, rcOuter, rcInner, lValue, nEdge, bOuterOnly,
                                               pHelperSrc, lParam);
        return;
    }
    PaintOffice2003TabBackground(this, dc, rcOuter, pHelperSrc, lParam);
    if (bOuterOnly)
        return;
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc);
    // With a tab selected the band takes the same white as that tab's face, so the two look like
    // one surface. Without a selection there is nothing to join, and the band keeps the face
    // colour.
    if (pTab->PmTabGetSelectedIndex() < 0)
        FillRectIdx(dc, rcInner, CLR_3DFACE_OUT, pHelperSrc, lParam);
    else
        extpaint::FillSolid(dc.GetSafeHdc(), rcInner, RGB(252, 252, 254));
    FillRectIdx(dc, EdgeStripe(rcInner, nEdge), COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManager::PaintTabStripBackground(CDC& dc, const RECT& rcStrip, const RECT& rcItems,
                                               LPARAM lValue1, int nEdge, LPARAM lValue2,
                                               CObject* pTabWnd, LPARAM lParam)
{
    (void)lValue1;
    (void)lValue2;
    CWnd* pWnd = dynamic_cast<CWnd*>(pTabWnd);
    // Sources other than tab windows are left untouched, even if they are windows.
    if (dc.GetSafeHdc() == nullptr || dynamic_cast<CExtPmTabWndQuery*>(pTabWnd) == nullptr)
        return;
    // The order of the tests matters: a handle must exist before the inherited background is asked
    // for, and the plain fill is used when that is missing or reports failure.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !PaintDockBarBackground(true, dc, pWnd, lParam))
        FillRectIdx(dc, rcStrip, CLR_3DFACE_OUT, pTabWnd, lParam);
    // The Studio 2005 look differs here in the line's colour alone, so it is recognised by its
    // type and needs no override of the whole method.
    const bool bStudio = dynamic_cast<CExtPaintManagerStudio2005*>(this) != nullptr
        && !IsHighContrastMode();
    RECT rcLine = rcStrip;
    int nColor = COLOR_3DSHADOW;
    switch (nEdge) {
    // The line takes the first row beyond the items on the page side: with items ending at 22 it
    // covers row 22, up to 23. Top and left strips get the light colour, bottom and right ones the
    // shadow colour.
    case 0: rcLine.top = rcItems.bottom; rcLine.bottom = rcLine.top + 1; nColor = COLOR_3DHILIGHT; break;
    case 1: rcLine.bottom = rcItems.top; rcLine.top = rcLine.bottom - 1; break;
    case 2: rcLine.left = rcItems.right; rcLine.right = rcLine.left + 1; nColor = COLOR_3DHILIGHT; break;
    case 3: rcLine.right = rcItems.left; rcLine.left = rcLine.right - 1; break;
    // An unknown side keeps the background just painted and gets no line.
    default: return;
    }
    FillRectIdx(dc, rcLine, bStudio ? COLOR_3DSHADOW : nColor, pTabWnd, lParam);
}

void CExtPaintManager::PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates,
                                           CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const bool bHorizontal = (dwStates & __EXT_TAB_BUTTON_HORIZONTAL) != 0;
    const bool bEnabled = (dwStates & __EXT_TAB_BUTTON_ENABLED) != 0;
    const bool bHover = (dwStates & __EXT_TAB_BUTTON_HOVER) != 0;
    const bool bPushed = (dwStates & __EXT_TAB_BUTTON_PUSHED) != 0;
    // The Studio 2005 override sets this flag after drawing its own button face. In the call
    // below, a pushed button has its light and dark colours exchanged, which turns the raised
    // frame into a sunken one.
    const bool bNoFrame = (dwStates & __EXT_TAB_BUTTON_NO_FRAME) != 0;
    // A disabled scroll button shows the outlined triangle.
    PaintStockGlyphByCode(dc, rc, nGlyphCode, bHorizontal, bEnabled, bHover, bPushed,
                          LookupColor(bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam),
                          LookupColor(bPushed ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT, pHelperSrc, lParam),
                          LookupColor(bPushed ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW, pHelperSrc, lParam),
                          bNoFrame);
}

void CExtPaintManagerStudio2005::PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode,
                                                     DWORD dwStates, CObject* pHelperSrc,
                                                     LPARAM lParam)
{
    const bool bEnabled = (dwStates & __EXT_TAB_BUTTON_ENABLED) != 0;
    const bool bHover = (dwStates & __EXT_TAB_BUTTON_HOVER) != 0;
    const bool bPushed = (dwStates & __EXT_TAB_BUTTON_PUSHED) != 0;
    // An idle or disabled button skips this block and is drawn wholly by the base method, with the
    // flags as they came.
    if (!IsHighContrastMode() && bEnabled && (bHover || bPushed) && IsPaintable(dc, rc)) {
        PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr,
                                   (dwStates & __EXT_TAB_BUTTON_HORIZONTAL) != 0, false, bHover,
                                   bPushed, false, true, false, false, false, false, false, 0);
        button.m_lParam = lParam;
        PaintPushButton(dc, button);
        // The face is painted already, so the base call below must add just the glyph; a second
        // frame would lie over the push button.
        dwStates |= __EXT_TAB_BUTTON_NO_FRAME;
    }
    CExtPaintManager::PaintTabButtonFrame(dc, rc, nGlyphCode, dwStates, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                             LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // Both frame colours are the same, which gives a flat one-colour line without a raised look.
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                   LPARAM lParam)
{
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pHelperSrc);
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    // With a theme the frame is left out, as the tab window shows the inherited background up to
    // its edge. The OneNote look and the unthemed case go on to the framed path below.
    if (IsNativeThemed() && pTab != nullptr && !pTab->PmTabIsOneNoteLook()) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
            PaintDockBarBackground(false, dc, pWnd, lParam);
        return;
    }
    // The window's background first, the frame last: painted the other way round the
    // background would cover the frame the tab window expects here.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        PaintDockBarBackground(false, dc, pWnd, lParam);
    CExtPaintManager::PaintTabNcAreaFrame(dc, rc, pHelperSrc, lParam);
}

void CExtPaintManager::GetOneNoteTabColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrOuter,
                                           COLORREF& clrInner, COLORREF& clrLight, COLORREF& clrDark,
                                           COLORREF& clrText, CObject* pHelperSrc, LPARAM lParam)
{
    // Hover wins over selection, but a disabled tab does not react to the mouse and takes the
    // ordinary colours.
    if (bHover && bEnabled) {
        clrOuter = clrInner = clrText = RGB(0, 0, 128);
        // A COLORREF stores blue in the higher byte and red in the lowest, so this is red 233,
        // green 233, blue 244, a pale blue; the dark end below is 179, 179, 217.
        clrLight = 0xF4E9E9;
        clrDark = 0xD9B3B3;
        return;
    }
    // Selection changes the outer line alone; the inner line and the two face colours are the same
    // for selected and unselected tabs.
    clrOuter = LookupColor(bSelected ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, pHelperSrc, lParam);
    clrInner = LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam);
    clrLight = LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam);
    clrDark = LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
    clrText = LookupColor(bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
}

void CExtPaintManager::PaintMdiClientBorder(CDC& dc, const RECT& rcPaint, const RECT& rcClient,
                                            const RECT& rcInner, LPARAM lExtra, CObject* pHelperSrc, LPARAM lParam)
{
    (void)rcPaint;
    (void)rcClient;
    (void)lExtra;
    // Forwards to the tab window frame with the inner rectangle, so a change to that frame also
    // changes the border round the MDI client area.
    PaintTabNcAreaFrame(dc, rcInner, pHelperSrc, lParam);
}
