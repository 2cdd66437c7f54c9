// The painting functions every theme and toolkit window shares: gradient fills, dotted
// lines, frames without corners, small marks, pattern bitmaps and small icons made at
// run time, text measuring, monitor geometry, a visual-styles header item and an ellipse
// shaded by angle. One include gives the whole family (library versions and screen facts
// come from ExtPaintFunctions.h).
#pragma once

#include "ExtPaintFunctions.h"

#include <framework/framework.h>
#include <framework/gdi.h>
#include <uxtheme.h>

class CWnd;

// ---- gradients ------------------------------------------------------------------------

// A gradient from clrA to clrB: one GradientFill when the system has it (horizontally A
// at the left, vertically A at the bottom), else at most nMaxSteps solid bands.
// True when the object's class or one of its bases has this run-time class name (looked up by
// name, so the foundation can ask about classes of libraries it does not link).
bool ExtIsKindOfClassName(const CObject* pObject, LPCSTR strClassName);

void FillGradientRect(CDC& dc, const RECT& rc, COLORREF clrA, COLORREF clrB,
                      bool bVertical = false, UINT nMaxSteps = 256);
// Colour 1 at the left (top), colour 2 at nNumerator/nDenominator of the extent, colour 3
// at the right (bottom).
void FillTwoPartGradient(CDC& dc, const RECT& rc, COLORREF clr1, COLORREF clr2,
                         COLORREF clr3, bool bVertical = false, int nNumerator = 1,
                         int nDenominator = 2, UINT nMaxSteps = 256);

// ---- lines, frames and marks ----------------------------------------------------------

// Pixels at even x (y) from the start (rounded up to even) while below the end.
void DrawDottedLineHorz(CDC& dc, int xFrom, int xTo, int y, COLORREF clr);
void DrawDottedLineVert(CDC& dc, int x, int yFrom, int yTo, COLORREF clr);
// A one-pixel 3-D frame whose four corner pixels stay untouched.
void Draw3dRectNoCorners(CDC& dc, int x, int y, int cx, int cy, COLORREF clrTopLeft,
                         COLORREF clrBottomRight);
void Draw3dRectNoCorners(CDC& dc, const RECT& rc, COLORREF clrTopLeft,
                         COLORREF clrBottomRight);
// Edges of FillRectWithEdgeStripe.
enum e_edge_stripe_t
{
    __EXT_STRIPE_TOP = 0,
    __EXT_STRIPE_BOTTOM = 1,
    __EXT_STRIPE_LEFT = 2,
    __EXT_STRIPE_RIGHT = 3,
};
// Fills the outer rectangle; unless bOuterOnly, the inner one and a one-pixel stripe
// inside it along nEdge.
void FillRectWithEdgeStripe(CDC& dc, const RECT& rcOuter, const RECT& rcInner, int nEdge,
                            bool bOuterOnly, COLORREF clrOuter, COLORREF clrInner,
                            COLORREF clrStripe);
// The nearest colour of the DC to the bitwise inverse of clr.
COLORREF GetContrastColor(CDC& dc, COLORREF clr);
// WCAG relative luminance of a colour (sRGB channels linearised, then weighted) and the
// contrast ratio of two colours (1 to 21).
double ExtRelativeLuminance(COLORREF clr);
double ExtContrastRatio(COLORREF clrA, COLORREF clrB);
// A seven-column check mark with its contrast-coloured lower edge.
void DrawCheckMarkPixels(CDC& dc, int x, int y, COLORREF clr);
// 6 x 6 marks with a contrast-coloured shadow one pixel down and right.
void DrawSquareMarkWithShadow(CDC& dc, int x, int y, COLORREF clr);
void DrawRoundMarkWithShadow(CDC& dc, int x, int y, COLORREF clr);

// ---- bitmaps and icons made at run time ------------------------------------------------

// A 16 x 16 screen-compatible pattern (see the masks); -1 colours become the button face
// and highlight colours, a -1 skip colour becomes colour 1. Null on failure.
HBITMAP CreateCheckerPatternBitmap(COLORREF clr1 = COLORREF(-1), COLORREF clr2 = COLORREF(-1),
                                   UINT nColumnMask = 1, UINT nRowMask = 1,
                                   UINT nColumnSkipMask = 0, UINT nRowSkipMask = 0,
                                   COLORREF clrSkip = COLORREF(-1));
// The small-icon size: 16 x 16 scaled for the DPI by the current paint manager.
SIZE GetSmallIconSizeForDpi();
HICON CreateColorSwatchIcon(COLORREF clr);
HICON CreateFramedColorSwatchIcon(COLORREF clr);
HICON CreateFontGlyphIcon(COLORREF clr, HFONT hFont);
HICON CreateCharGlyphIcon(COLORREF clr, HFONT hFont, UINT nCharCode);

// ---- text measuring -------------------------------------------------------------------

// Bounding rectangle of a text, moved to (0, 0), measured by the rich content engine
// when it is linked (plain DrawTextA otherwise).
CRect MeasureTextEx(int nFormat, int nAngle, CDC& dc, HFONT hFont, LPCSTR strText,
                    UINT nDrawTextFlags = DT_SINGLELINE | DT_LEFT, LPARAM lParam = 0);
CRect MeasureText(CDC& dc, HFONT hFont, LPCSTR strText,
                  UINT nDrawTextFlags = DT_SINGLELINE | DT_LEFT, LPARAM lParam = 0);
// ---- text drawing through the rich text engine -----------------------------------------

// The disabled-text effect of the text drawing entry: DrawState is called with these values
// (DST_TEXT always added), a first pass in the highlight colour at the highlight offset and
// a second one in the shadow colour at the shadow offset; -1 colours mean the system's
// button highlight and shadow colours.
struct DRAWSTATETEXTDATA
{
    HBRUSH m_hbrFore;
    DRAWSTATEPROC m_pfnDrawStateProc;
    UINT m_nDrawStateFlags;
    COLORREF m_clrShadow;
    COLORREF m_clrHighlight;
    POINT m_ptHighlightOffset;
    POINT m_ptShadowOffset;

    DRAWSTATETEXTDATA()
        : m_hbrFore(nullptr), m_pfnDrawStateProc(nullptr), m_nDrawStateFlags(1),
          m_clrShadow(COLORREF(-1)), m_clrHighlight(COLORREF(-1))
    {
        m_ptHighlightOffset.x = m_ptHighlightOffset.y = 0;
        m_ptShadowOffset.x = m_ptShadowOffset.y = 1;
    }
};

// The rich text engine's drawing entry with its whole argument list: format (0 detect,
// 1 HTML, 2 style sheet, 3 plain), angle, DC, text, length (negative: zero-terminated),
// rectangle, DrawText flags, engine flags, theme window, theme class list, theme open
// flags, part, state, theme text options and disabled-text effect. The engine registers
// itself at start-up; without it nothing is registered.
typedef int (*PFN_EXT_RICH_DRAW_TEXT)(int nFormat, int nAngle, HDC hDC, LPCSTR strText,
                                      int nTextLength, LPRECT pRect, UINT nDrawTextFlags,
                                      UINT nRichFlags, HWND hWndTheme,
                                      LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags,
                                      int nThemePartID, int nThemeStateID,
                                      const DTTOPTS* pThemeTextOptions,
                                      const DRAWSTATETEXTDATA* pDisabledTextData);
void SetRichDrawTextEntry(PFN_EXT_RICH_DRAW_TEXT pfn);
PFN_EXT_RICH_DRAW_TEXT GetRichDrawTextEntry();

// Draws or measures a text through the rich text engine when it is linked; without it
// the text goes to DrawTextA (rotated texts: a single line with a turned copy of the DC's
// font, measured extents swapped at 90 and 270 degrees; no theme or disabled effect).
int ExtRichDrawText(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                    LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags = 0,
                    HWND hWndTheme = nullptr, LPCWSTR strThemeClassList = nullptr,
                    DWORD dwThemeOpenFlags = 0, int nThemePartID = 0, int nThemeStateID = 0,
                    const DTTOPTS* pThemeTextOptions = nullptr,
                    const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);

// The short form of the entry (format, angle, DC, text, length, rectangle, flags, lParam
// unused); null while no engine is registered.
typedef int (*PFN_EXT_RICH_DRAW_TEXT_EX)(int nFormat, int nAngle, HDC hDC, LPCSTR strText,
                                         int nLength, LPRECT pRect, UINT nDrawTextFlags,
                                         LPARAM lParam);
PFN_EXT_RICH_DRAW_TEXT_EX GetRichDrawTextExEntry();

// ---- monitors -------------------------------------------------------------------------

struct MonitorAreaInfo
{
    CRect m_rcMonitor;
    CRect m_rcWorkArea;
    unsigned m_bPrimary : 1;

    MonitorAreaInfo() : m_rcMonitor(0, 0, 0, 0), m_rcWorkArea(0, 0, 0, 0), m_bPrimary(0) {}

    // The monitor nearest to a point, a rectangle, a window (restored rectangle when
    // minimised) or a window object (may be null); the desktop when the monitor
    // functions are missing or fail.
    static void FromPoint(MonitorAreaInfo& info, POINT pt);
    static void FromRect(MonitorAreaInfo& info, const RECT& rc);
    static void FromHwnd(MonitorAreaInfo& info, HWND hWnd);
    static void FromWnd(MonitorAreaInfo& info, const CWnd* pWnd);
};
// Makes MonitorAreaInfo behave as on a system without the monitor functions (true), or
// look them up again (false).
void OverrideMonitorFunctionsMissing(bool bMissing);

// Moves a rectangle back onto its monitor (work area with bUseWorkArea); with
// bFullyInside also into it, keeping the top-left corner on it when it is larger.
CRect ClampRectToMonitor(const RECT& rc, bool bUseWorkArea = true, bool bFullyInside = false);

// ---- colours --------------------------------------------------------------------------

COLORREF PmAdjustColorHLS(COLORREF clr, double hueFactor, double lightnessFactor,
                          double saturationFactor);
COLORREF PmColorFromHLS(double hue, double lightness, double saturation);
COLORREF PmBlendColors(COLORREF a, COLORREF b, int weight);

// ---- visual styles and ellipses --------------------------------------------------------

// Header background through visual styles (class "HEADER"); false without a window or
// visual styles, or when a draw fails.
bool PaintThemedHeaderItem(CDC& dc, const RECT& rc, CObject* pHelperSrc, bool bItem,
                           bool bHot, bool bPressed);
// An ellipse outline, light towards the upper left and dark towards the lower right.
void DrawShadedEllipse(CDC& dc, POINT ptCenter, int nRadiusX, int nRadiusY,
                       COLORREF clrLight, COLORREF clrDark);
// The colour of DrawShadedEllipse at an angle (radians, y axis downwards).
COLORREF ShadedEllipseColorAt(double lfAngle, COLORREF clrLight, COLORREF clrDark);

// ---- stock tab-strip glyphs ---------------------------------------------------------

// The glyph-table entry of a stock tab-strip glyph code (-4..-10), -1 for any other code.
// -4: 19 (first selector) or 17, with the second selector 4 or 2; -5: 20 or 18, with the
// second selector 5 or 3; -6: 9; -7: 1; -8: 45; -9: 53 or 52; -10: 55 or 54.
int StockGlyphEntryByCode(int nCode, bool bSelector1, bool bSelector2);
// Paints the stock glyph of a code centred in the rectangle with the colour table
// {0, clr}; then, unless bNoFrame, a 3-D frame in the two frame colours when either frame
// flag is set. Codes without a glyph still get the frame.
void PaintStockGlyphByCode(CDC& dc, const RECT& rc, int nCode, bool bSelector1,
                           bool bSelector2, bool bFrame1, bool bFrame2, COLORREF clr,
                           COLORREF clrFrameTopLeft, COLORREF clrFrameBottomRight,
                           bool bNoFrame);

// ---- tab items ------------------------------------------------------------------------

class CExtCmdIcon;
class CExtPaintManager;

// A button shown inside a tab item (the close button of the tab windows); it paints
// itself with the current paint manager.
class CExtTabItemButton
{
public:
    virtual ~CExtTabItemButton() = default;
    virtual void PaintTabItemButton(CDC& dc, CExtPaintManager* pPM, const RECT& rcButton,
                                    int nState, BYTE nAlpha) = 0;
};

// Alignment flags PaintTabItemContent gives the paint manager's PaintIcon.
enum e_tab_icon_alignment_t
{
    __EXT_TAB_ICON_ALIGN_CENTER_FLAG = 0x01,
    __EXT_TAB_ICON_ALIGN_LEADING = 0x04,
    __EXT_TAB_ICON_ALIGN_CENTERED = 0x09,
    __EXT_TAB_ICON_ALIGN_MULTILINE = 0x10,
};

// One tab item of a tab strip: its background (in-group-active, selected or a
// separator), its icon through the paint manager, its text (rotated on vertical
// strips) and its close button. Colours of -1 are not drawn.
void PaintTabItemContent(CDC& dc, bool bTopLeft, bool bHorizontal, bool bSelected,
                         bool bIconStateFlag, bool bCenteredText, bool bInGroupActive,
                         bool bSecondIconFlag, bool bInvertVerticalText, bool bDrawIcon,
                         const RECT& rcItem, HFONT hFont, LPCSTR strText, bool bNoPrefix,
                         CExtCmdIcon* pIcon, CExtTabItemButton* pCloseButton,
                         int nCloseButtonState, const RECT* pRcCloseButton, COLORREF clrText,
                         COLORREF clrFill, COLORREF clrLight, COLORREF clrShadow,
                         COLORREF clrSeparator, bool bEndEllipsis, CObject* pOwner,
                         bool bCompositedText);
