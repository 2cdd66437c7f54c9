// The flat XP look: its colour table derived from the live system colours, the answers
// of its bars and menus, its combo and edit frames and the grey silhouette it makes of
// disabled icons.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtColor.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"

#include <initializer_list>

namespace {

// Entries 0..49 of the colour table are the system colours; a theme appends after them.
const size_t kSystemEntries = 50;

// Lowers the HLS lightness by 0.1 and keeps hue and saturation. The result is then matched to a
// colour the device can show, which needs a DC handle; without one the unmatched colour is
// returned.
COLORREF DarkenedTenPercent(CDC& dc, COLORREF clr)
{
    const COLORREF clrDark = ColorAdjustHLS(clr, 0.0, -0.1, 0.0);
    HDC hDC = dc.GetSafeHdc();
    return hDC != nullptr ? ::GetNearestColor(hDC, clrDark) : clrDark;
}

} // namespace

// No colour table is built here; that is the work of InitColorTable. The two arrow colours start
// at COLORREF(-1), a value RGB() cannot yield because its top byte is set.
CExtPaintManagerXP::CExtPaintManagerXP()
    : m_nXpOptions(0x03)
    , m_clrDropDownArrow(COLORREF(-1))
    , m_clrDropDownArrowDisabled(COLORREF(-1))
{
    for (int& n : m_arrMenuGutterIds)
        n = -1;
    for (int& n : m_arrMenuCheckIds)
        n = -1;
    for (int& n : m_arrButtonHighlightIds)
        n = -1;
    SelectExpandGlyphs(0);
    m_nThemeVariant = 0;
    // The bit is added with OR, so switches already set by the base constructor stay.
    m_nPageContainerSwitches |= 0x08;
}

// Picks four glyph table entries, all moved by the same offset: 0 gives 60, 66, 62 and 68, and 1
// gives 61, 67, 63 and 69. Pointers are kept, not copies, so the entries must stay in place as
// long as this object uses them.
void CExtPaintManagerXP::SelectExpandGlyphs(int nOffset)
{
    static const int s_glyphs[4] = { 60, 66, 62, 68 };
    for (int i = 0; i < 4; ++i)
        m_arrExpandGlyphs[i] = &ExtGlyphTableEntry(s_glyphs[i] + nOffset);
}

UINT CExtPaintManagerXP::GetThemeNameResId() { return 29751; }
int CExtPaintManagerXP::GetStyleCode() { return 1; }
bool CExtPaintManagerXP::IsThemedColorSchemeActive()
{
    // Both conditions must hold; the theme library is asked only when the scheme is not 0.
    return GetLunaColorScheme() != 0 && g_PaintManagerHolder.m_UxTheme.IsAppThemed();
}
bool CExtPaintManagerXP::IsObjectThemed(CObject* pObject) { return true; }
bool CExtPaintManagerXP::IsFlatLookOption() { return true; }

bool CExtPaintManagerXP::IsMenuCombinedWithOpener(CObject* pOpener)
{
    (void)pOpener;
    return true;
}

void CExtPaintManagerXP::PaintMenuGutterDecoration(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                   LPARAM lParam)
{
}
bool CExtPaintManagerXP::PaintMenuItemBackground(CDC& dc, PAINTMENUITEMDATA& data,
                                                 const RECT& rcItem)
{
    return false;
}
bool CExtPaintManagerXP::PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data,
                                                    const RECT& rcItem)
{
    return false;
}
bool CExtPaintManagerXP::PaintMenuCheckBackground(CDC& dc, PAINTMENUITEMDATA& data,
                                                  const RECT& rc, bool bMark)
{
    return false;
}

// ---- answers -------------------------------------------------------------------------------

COLORREF CExtPaintManagerXP::GetMenuFaceColor(CObject* pHelperSrc, LPARAM lParam)
{
    // InitColorTable maps id 2001, so the table must be built first. PaintComboFrame and
    // GenerateDisabledIcon read the same id, so a change to it shows there too.
    return LookupColor(2001, pHelperSrc, lParam);
}

void CExtPaintManagerXP::AdjustBarButtonRect(CObject* pBar, RECT& rcButton)
{
    ::InflateRect(&rcButton, -1, -1);
}

bool CExtPaintManagerXP::IsBarGradientBackground(CObject* pBar)
{
    return false;
}

void CExtPaintManagerXP::GetFocusRectOffset(SIZE& size)
{
    size.cx = 0;
    size.cy = 0;
}

void CExtPaintManagerXP::GetBarCornerRounding(SIZE& size)
{
    size.cx = 0;
    size.cy = 0;
}

// The rectangle carries four border widths, not coordinates. Only a ribbon-style menu with style
// bit 0x200000 gets 29 at the bottom, which makes its vertical borders 30 in total instead of 2.
void CExtPaintManagerXP::GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu, LPARAM lParam)
{
    // A ribbon-style menu with its bottom strip keeps room for it.
    const bool bBottomArea = MenuIsRibbonStyle(pMenu) && (MenuStyleOf(pMenu) & 0x200000) != 0;
    ::SetRect(&rcBorders, 1, 1, 1, bBottomArea ? 29 : 1);
}

// ---- colour table --------------------------------------------------------------------------

void CExtPaintManagerXP::InitColorTable()
{
    // Every build appends again after the system entries.
    if (m_arrColors.size() > kSystemEntries)
        m_arrColors.resize(kSystemEntries);
    // Entry i has to be system colour i, because the mappings below use the COLOR_ constants
    // directly as table indexes.
    for (size_t i = m_arrColors.size(); i < kSystemEntries; ++i)
        m_arrColors.push_back(::GetSysColor(static_cast<int>(i)));

    m_nDisabledTextEffects = 128;
    // The base build runs before the mappings below, so that this look's choices are made on top
    // of it.
    CExtPaintManager::InitColorTable();

    // Maps ids to an entry that is already in the table, here one of the system colours, and adds
    // no colour.
    auto point = [this](std::initializer_list<int> ids, int nIndex) {
        for (int nId : ids)
            MapColorId(nId, nIndex);
    };
    // Stores one colour and maps all the listed ids to the index that comes back, so ids listed
    // together share a single entry.
    auto install = [this](std::initializer_list<int> ids, COLORREF clr) {
        const int nIndex = SetColorAt(clr, -1);
        for (int nId : ids)
            MapColorId(nId, nIndex);
    };

    // High contrast takes plain system colours, black and white, with no blends. The early return
    // means that ids 1000 and 1002 to 1026 are not mapped in this branch.
    if (IsHighContrastMode()) {
        point({ 1001 }, COLOR_HIGHLIGHT);
        point({ 2011 }, COLOR_3DFACE);
        point({ 2012 }, COLOR_3DSHADOW);
        point({ 2007 }, COLOR_HIGHLIGHTTEXT);
        point({ 2000 }, COLOR_3DFACE);
        point({ 2001 }, COLOR_3DFACE);
        point({ 2002 }, COLOR_3DSHADOW);
        point({ 2006 }, COLOR_3DFACE);
        point({ 2003 }, COLOR_HIGHLIGHT);
        install({ 2004 }, RGB(255, 255, 255));
        install({ 2005 }, RGB(0, 0, 0));
        install({ 2008 }, RGB(255, 255, 255));
        point({ 2009 }, COLOR_3DFACE);
        point({ 2010 }, COLOR_3DFACE);
        point({ 2013 }, COLOR_3DSHADOW);
        return;
    }

    auto S = [](int nIndex) { return ::GetSysColor(nIndex); };
    auto B = [](COLORREF a, COLORREF b, int w) { return ColorBlendByPercent(a, b, w); };
    // At 8 bits per pixel or fewer the entries that test this flag take a plain system colour,
    // since a blended one may not be in the display's palette.
    const bool bDeep = GetScreenColorDepth() > 8;

    install({ 1000, 2000 }, bDeep ? B(S(COLOR_WINDOW), S(COLOR_3DFACE), 165) : S(COLOR_3DFACE));
    install({ 1001 }, bDeep ? B(S(COLOR_HIGHLIGHT), S(COLOR_WINDOW), 30) : S(COLOR_3DFACE));
    point({ 1002 }, COLOR_3DFACE);
    COLORREF clrShadows = S(COLOR_3DSHADOW);
    if (bDeep) {
        const COLORREF d = S(COLOR_3DDKSHADOW), s = S(COLOR_3DSHADOW);
        // One part dark shadow to three parts shadow for each channel, rounded down: 105 and 160
        // give (105 + 480) / 4 = 146.
        clrShadows = RGB((GetRValue(d) + 3 * GetRValue(s)) / 4, (GetGValue(d) + 3 * GetGValue(s)) / 4,
                         (GetBValue(d) + 3 * GetBValue(s)) / 4);
    }
    install({ 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014 },
            clrShadows);
    point({ 1015, 1018 }, COLOR_WINDOWTEXT);
    install({ 1016, 1019 }, bDeep ? RGB(0, 0, 0) : S(COLOR_BTNHIGHLIGHT));
    point({ 1017, 1020 }, COLOR_GRAYTEXT);
    install({ 2001, 2009, 1021, 1022 },
            bDeep ? B(S(COLOR_3DFACE), S(COLOR_WINDOW), 143) : S(COLOR_WINDOW));
    install({ 2002, 2012 }, bDeep ? B(S(COLOR_3DSHADOW), S(COLOR_WINDOW), 70) : S(COLOR_3DSHADOW));
    install({ 2003 }, bDeep ? B(S(COLOR_HIGHLIGHT), S(COLOR_WINDOW), 50) : S(COLOR_3DSHADOW));
    install({ 2004, 2005 }, bDeep ? S(COLOR_HIGHLIGHT) : S(COLOR_BTNTEXT));
    install({ 2006 }, bDeep ? B(S(COLOR_3DFACE), S(COLOR_3DSHADOW), 90) : S(COLOR_3DSHADOW));
    point({ 2007 }, COLOR_HIGHLIGHTTEXT);
    install({ 2008 }, B(S(COLOR_BTNTEXT), S(COLOR_3DSHADOW), 20));
    // Reads back the colour mapped to 1000 at the start of this block, so it has to stay after
    // that mapping.
    install({ 2010 }, LookupColor(1000, nullptr, 0));
    point({ 2011 }, COLOR_3DFACE);
    install({ 2013 }, bDeep ? B(S(COLOR_3DSHADOW), S(COLOR_WINDOW), 50) : S(COLOR_3DSHADOW));
    point({ 1023, 1024, 1025, 1026 }, COLOR_WINDOWTEXT);
}

// ---- borders and frames --------------------------------------------------------------------

void CExtPaintManagerXP::PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data)
{
    // Only kind 2 gets the single flat frame in the shadow colour; other kinds are left to the
    // base.
    if (data.m_nKind != 2) {
        CExtPaintManager::PaintControlBarBorders(dc, data);
        return;
    }
    if (IsPaintable(dc, data.m_rcClient))
        extpaint::FrameSolid(dc.GetSafeHdc(), data.m_rcClient,
                             LookupColor(COLOR_3DSHADOW, data.m_pHelperSrc, data.m_lParam));
}

// Cuts the button strip from the right end of the inner rectangle, or from the left when bit 0x02
// of m_nFlags2 is set. The frame is drawn before the strip shrinks by one pixel, so the face lies
// inside it. With an inner rectangle from 1 to 99 and a width of 13, the frame spans 86 to 99 and
// the returned face 87 to 98.
RECT CExtPaintManagerXP::PlaceComboButton(CDC& dc, const PAINTCOMBOFRAMEDATA& data,
                                          const RECT& rcInner, COLORREF clrFrame)
{
    RECT rcButton = rcInner;
    const int nWidth = GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
    if ((data.m_nFlags2 & 0x02) != 0)
        rcButton.right = rcButton.left + nWidth;
    else
        rcButton.left = rcButton.right - nWidth;
    // COLORREF(-1) means no frame; the face is still shrunk, so it does not shift when the combo
    // becomes active.
    if (clrFrame != COLORREF(-1))
        extpaint::FrameSolid(dc.GetSafeHdc(), rcButton, clrFrame);
    ::InflateRect(&rcButton, -1, -1);
    return rcButton;
}

// Draws the face as a push button without text or icon, handing on the combo's three state bits.
// The arrow glyph comes last because the face would cover it.
void CExtPaintManagerXP::PaintComboButtonFace(CDC& dc, const PAINTCOMBOFRAMEDATA& data,
                                              const RECT& rcButton, COLORREF clrArrow)
{
    PAINTPUSHBUTTONDATA button(data.m_pHelperSrc, rcButton, "", nullptr, true, true,
                               (data.m_nFlags & 0x01) != 0, (data.m_nFlags & 0x02) != 0, false,
                               (data.m_nFlags & 0x04) != 0, true);
    button.m_lParam = data.m_lParam;
    PaintPushButton(dc, button);
    PaintGlyphEntry(dc, rcButton, 37, clrArrow);
}

// Works from the outside in: an outer line, an inner line one pixel further in, then the drop-down
// button with its arrow. Either of the two low flag bits makes the combo active, which switches
// the inner line to colour 2004 and frames the button.
void CExtPaintManagerXP::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const BYTE nFlags = data.m_nFlags;
    const bool bActive = (nFlags & 0x03) != 0, bEnabled = (nFlags & 0x04) != 0;
    const bool bInMenu = IsObjectOfClassName(pSrc, "CExtPopupMenuWnd");

    COLORREF clrFrame = LookupColor(2001, pSrc, lParam);
    COLORREF clrFrameActive = LookupColor(2004, pSrc, lParam);
    // A forced face colour replaces the frame colour only while the combo is idle; an active one
    // keeps 2004.
    if (data.m_clrForceFace != COLORREF(-1) && !bActive)
        clrFrame = clrFrameActive = data.m_clrForceFace;
    const COLORREF clrFace = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    // An enabled idle combo gets a slightly darker outer line. Otherwise the line has the plain
    // face colour.
    const COLORREF clrLight = (bEnabled && !bActive) ? DarkenedTenPercent(dc, clrFace) : clrFace;

    HDC hDC = dc.GetSafeHdc();
    RECT rc = data.m_rcClient;
    // Inside a popup menu, or with bit 0x01 of m_nFlags2, the outer line is left out, but the
    // rectangle still shrinks below, so the inner line keeps its place. The forced dark colour
    // applies only while active.
    if (!bInMenu && (data.m_nFlags2 & 0x01) == 0) {
        const bool bOwnOuter = data.m_clrForceDark != COLORREF(-1) && bActive;
        extpaint::FrameSolid(hDC, rc, bOwnOuter ? data.m_clrForceDark : clrLight);
    }
    ::InflateRect(&rc, -1, -1);
    extpaint::FrameSolid(hDC, rc, bActive ? clrFrameActive : clrFrame);
    RECT rcButton = PlaceComboButton(dc, data, rc, bActive ? clrFrameActive : COLORREF(-1));
    // An idle combo in a menu has no button frame, and its face gives up one more pixel at the
    // top, right and bottom.
    if (bInMenu && !bActive) {
        rcButton.top += 1;
        rcButton.right -= 1;
        rcButton.bottom -= 1;
    }
    // Bit 0x02 is tested first, so it decides the arrow colour even when the enabled bit is clear.
    const COLORREF clrArrow = (nFlags & 0x02) != 0 ? LookupColor(COLOR_3DDKSHADOW, pSrc, lParam)
                            : bEnabled ? LookupColor(COLOR_BTNTEXT, pSrc, lParam)
                                       : ::GetSysColor(COLOR_GRAYTEXT);
    PaintComboButtonFace(dc, data, rcButton, clrArrow);
}

// Lets the base paint first and then draws this look's middle frame over it, so the order must
// stay. The colour depends on the enabled, hover and focus bits.
void CExtPaintManagerXP::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    // The inner frame and the parent's colour around the middle frame are the base's.
    CExtPaintManager::PaintControlFrame(dc, data);
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bFocused = (data.m_nFlags & 0x08) != 0;
    HDC hDC = dc.GetSafeHdc();
    RECT rcMiddle = data.m_rcClient;
    // Hover or focus moves the middle frame in by one pixel, even on a disabled control, whose
    // frame then still has the plain face colour.
    if (bHover || bFocused)
        ::InflateRect(&rcMiddle, -1, -1);
    COLORREF clrMiddle;
    if (bEnabled && (bHover || bFocused))
        clrMiddle = LookupColor(2004, pSrc, lParam);
    else if (bEnabled)
        clrMiddle = DarkenedTenPercent(dc, LookupColor(CLR_3DFACE_OUT, pSrc, lParam));
    else
        clrMiddle = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    extpaint::FrameSolid(hDC, rcMiddle, clrMiddle);
    // With hover and focus together a second line goes around the first. It lands back on the
    // client edge: 0 to 100 became 1 to 99 and grows to 0 to 100 again.
    if (bEnabled && bHover && bFocused) {
        RECT rcOuter = rcMiddle;
        ::InflateRect(&rcOuter, 1, 1);
        extpaint::FrameSolid(hDC, rcOuter, clrMiddle);
    }
}

// ---- disabled icons ------------------------------------------------------------------------

bool CExtPaintManagerXP::GenerateDisabledIcon(CExtCmdIcon& icon)
{
    // The steps below edit m_bmpDisabled in place, so it has to be prepared first; if that fails,
    // the icon gets no silhouette.
    if (!PrepareDisabledBitmap(icon))
        return false;
    CExtBitmap& bmp = icon.m_bmpDisabled;
    // White goes transparent, everything else becomes one flat silhouette in the menu
    // colour's hue, lifted to mid lightness and half transparent.
    bmp.ReplaceColorRange(RGB(255, 255, 255), RGB(0x20, 0x20, 0x20), 0);
    // Takes lightness and saturation down by their full range. White must already be transparent
    // here, as it could no longer be told from the other colours afterwards.
    bmp.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, -1.0, -1.0);
    double h = 0.0, s = 0.0, l = 0.0;
    ColorToHLS(LookupColor(2001, nullptr, 0), &h, &s, &l);
    bmp.ConvertToGrayscale(ColorFromHLS(h, l, s));
    bmp.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, 0.5, 0.0);
    bmp.AdjustAlpha(-0.5);
    return true;
}
