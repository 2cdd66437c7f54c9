// Base metrics and colour sets of bars, menus and fields, the inherited-background
// request, and the state tables of check boxes and radio buttons.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtStartup.h"

#include <algorithm>

// Registered with the toolkit's start-up registrations, before any static of the program.
UINT CExtPaintManager::g_nMsgPaintInheritedBackground = 0;
// The variable above has a constant initialiser, which takes effect before constructors run, so a
// value stored through this early object is not reset to 0 later.
static CExtRegisteredMessage s_msgPaintInheritedBackground FW_REGISTRATION_ATTR(
    CExtPaintManager::g_nMsgPaintInheritedBackground, "CExtPaintManager::g_nMsgPaintInheritedBackground");

namespace {

} // namespace

// ---- tables --------------------------------------------------------------------------------

int CExtPaintManager::CheckBoxThemeState(int nStateIndex)
{
    // Entries within a run of three step by 4: indexes 3, 4 and 5 give 3, 7 and 11. An index
    // outside 0 to 11 yields 0, which is not a value of the table.
    static const int s_states[12] = { 1, 5, 9, 3, 7, 11, 2, 6, 10, 4, 8, 12 };
    return (nStateIndex >= 0 && nStateIndex < 12) ? s_states[nStateIndex] : 0;
}

int CExtPaintManager::RadioButtonThemeState(int nStateIndex)
{
    // Agrees with the check box table in the first two entries of each run of three. The third is
    // 0, so indexes 2, 5, 8 and 11 answer the same as an index out of range.
    static const int s_states[12] = { 1, 5, 0, 3, 7, 0, 2, 6, 0, 4, 8, 0 };
    return (nStateIndex >= 0 && nStateIndex < 12) ? s_states[nStateIndex] : 0;
}

UINT CExtPaintManager::CheckBoxFrameState(int nStateIndex, bool bFlat)
{
    // The third run of three repeats the first, so indexes 6 to 8 give the same frame as 0 to 2,
    // while CheckBoxThemeState tells them apart.
    static const UINT s_states[12] = { 0, 0x400, 0x408, 0x200, 0x600, 0x608,
                                       0, 0x400, 0x408, 0x100, 0x500, 0x508 };
    UINT n = (nStateIndex >= 0 && nStateIndex < 12) ? s_states[nStateIndex] : 0;
    if (bFlat)
        n |= DFCS_FLAT;
    return n;
}

// The two flags pick one of four neighbouring glyphs: neither gives 42, the second alone 41, the
// first alone 44, both 43. The native theme adds a fixed offset to this result, so the order of
// the four matters there too.
int CExtPaintManager::StateGlyphIndex(bool bFirst, bool bSecond)
{
    if (!bFirst)
        return bSecond ? 41 : 42;
    return bSecond ? 43 : 44;
}

// The cross-cast yields null both for a null object and for one that does not answer menu queries.
// The result is then 0, so callers that test style bits treat such an object as a menu with no
// special style.
DWORD CExtPaintManager::MenuStyleOf(CObject* pMenu)
{
    const CExtPmMenuQuery* pQuery = dynamic_cast<const CExtPmMenuQuery*>(pMenu);
    return pQuery != nullptr ? pQuery->PmGetMenuStyle() : 0;
}

int CExtPaintManager::MenuLastItemGutterWidth(CObject* pMenu)
{
    const CExtPmMenuQuery* pQuery = dynamic_cast<const CExtPmMenuQuery*>(pMenu);
    return pQuery != nullptr ? std::max(pQuery->PmGetLastItemGutterWidth(), 0) : 0;
}

bool CExtPaintManager::MenuIsRibbonStyle(CObject* pMenu)
{
    const CExtPmMenuQuery* pQuery = dynamic_cast<const CExtPmMenuQuery*>(pMenu);
    return pQuery != nullptr && pQuery->PmIsRibbonStyle();
}

bool CExtPaintManager::MenuIsRightToLeft(CObject* pMenu)
{
    const CExtPmMenuQuery* pQuery = dynamic_cast<const CExtPmMenuQuery*>(pMenu);
    return pQuery != nullptr && pQuery->PmIsRightToLeft();
}

// ---- colour sets ---------------------------------------------------------------------------

void CExtPaintManager::GetControlStateColors(bool bA, bool bB, bool bC, COLORREF& clrText,
                                             COLORREF& clrBack, COLORREF& clrBorder,
                                             COLORREF& clrFace1, COLORREF& clrFace2,
                                             CObject* pHelperSrc, LPARAM lParam)
{
    // With bB and bC both set the fixed blues apply, and neither bA nor the helper object counts.
    // Otherwise bC picks the text colour and bA the background, and the other three come from the
    // same lookups whatever the flags.
    if (bB && bC) {
        clrBack = RGB(0, 0, 128);
        clrBorder = RGB(0, 0, 128);
        clrText = RGB(0, 0, 128);
        clrFace1 = RGB(233, 233, 244);
        clrFace2 = RGB(179, 179, 217);
        return;
    }
    clrText = LookupColor(bC ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
    clrBack = LookupColor(bA ? COLOR_WINDOW : COLOR_3DFACE, pHelperSrc, lParam);
    clrBorder = LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    clrFace1 = LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
    clrFace2 = LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
}

void CExtPaintManager::GetTabColors(COLORREF& clrText, COLORREF& clrBack, COLORREF& clrLight,
                                    COLORREF& clrDark, CObject* pHelperSrc, LPARAM lParam)
{
    clrText = LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    clrBack = LookupColor(CLR_3DFACE_OUT, pHelperSrc, lParam);
    clrLight = LookupColor(COLOR_3DHILIGHT, pHelperSrc, lParam);
    clrDark = LookupColor(COLOR_3DDKSHADOW, pHelperSrc, lParam);
}

// ---- bar metrics ---------------------------------------------------------------------------

void CExtPaintManager::AdjustBarButtonRect(CObject* pBar, RECT& rcButton)
{
    // A bar docked at the left or right stands upright; its buttons lose more height.
    const CExtPmControlBarQuery* pQuery = dynamic_cast<const CExtPmControlBarQuery*>(pBar);
    // An object that is no control bar fails the cast and takes the second case. A 20 x 20 button
    // ends up 18 x 16 on an upright bar and 16 x 18 otherwise.
    if (pQuery != nullptr && pQuery->PmIsDockedVertically())
        ::InflateRect(&rcButton, -1, -2);
    else
        ::InflateRect(&rcButton, -2, -1);
}

// Kind 2 gets a sunken frame. Other kinds get up to four edge lines chosen by style bits, 0x100
// left, 0x200 top, 0x400 right and 0x800 bottom, with 0x80 doubling the lines. The edge code reads
// just the right and bottom of the rectangle, so it relies on an origin of 0, 0.
void CExtPaintManager::PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    if (data.m_nKind == 2) {
        if (IsPaintable(dc, data.m_rcClient))
            Frame3DIdx(dc, data.m_rcClient, CLR_3DSHADOW_OUT, CLR_3DHILIGHT_OUT,
                       data.m_pHelperSrc, data.m_lParam);   // sunken
        return;
    }
    const DWORD dwStyle = data.m_dwStyle;
    if ((dwStyle & 0xF00) == 0)
        return;
    const COLORREF clr1 = LookupColor(CLR_3DFACE_OUT, data.m_pHelperSrc, data.m_lParam);
    const COLORREF clr2 = clr1;
    const int nRight = data.m_rcClient.right, nBottom = data.m_rcClient.bottom;
    const int nBorderH = ::GetSystemMetrics(SM_CYBORDER) * 2;
    const int yTop = (dwStyle & 0x200) != 0 ? nBorderH : 0;
    const int yBottom = nBottom - ((dwStyle & 0x800) != 0 ? nBorderH : 0);
    const bool b3D = (dwStyle & 0x80) != 0;
    // With 0x80 set the first line moves one pixel inward and leaves the outermost column to the
    // second: at a width of 100 they lie at x = 98 and 99, against a single line at 99.
    const int xRight = b3D ? nRight - 2 : nRight - 1;
    const int yLowest = b3D ? nBottom - 2 : nBottom - 1;
    if (dwStyle & 0x100)
        extpaint::LineSolid(hDC, 0, yTop, 0, yBottom, clr1);
    if (dwStyle & 0x200)
        extpaint::LineSolid(hDC, 0, 0, nRight, 0, clr1);
    if (dwStyle & 0x400)
        extpaint::LineSolid(hDC, xRight, yTop, xRight, yBottom, clr1);
    if (dwStyle & 0x800)
        extpaint::LineSolid(hDC, 0, yLowest, nRight, yLowest, clr1);
    if (!b3D)
        return;
    if (dwStyle & 0x100)
        extpaint::LineSolid(hDC, 1, yTop, 1, yBottom, clr2);
    if (dwStyle & 0x200)
        extpaint::LineSolid(hDC, 0, 1, nRight, 1, clr2);
    if (dwStyle & 0x400)
        extpaint::LineSolid(hDC, nRight - 1, yTop, nRight - 1, yBottom, clr2);
    if (dwStyle & 0x800)
        extpaint::LineSolid(hDC, 0, nBottom - 1, nRight, nBottom - 1, clr2);
}

void CExtPaintManager::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                                 LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // A toolbar that lets its parent paint its face asks for that first.
    if (PaintToolBarInheritedFace(dc, pBar, lParam))
        return;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pBar, lParam);
}

// True means that the background has been painted and the caller must not fill the face. A failure
// at any step, the inherited request included, returns false and leaves the fill to the caller.
bool CExtPaintManager::PaintToolBarInheritedFace(CDC& dc, CObject* pBar, LPARAM lParam)
{
    if (!IsObjectOfClassName(pBar, "CExtToolControlBar"))
        return false;
    const CExtPmToolBarQuery* pQuery = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
    return pQuery != nullptr && (pQuery->PmGetToolBarFlags() & 0x08) != 0
        && PaintInheritedBackground(true, dc, pBar, lParam);
}

// ---- menu metrics --------------------------------------------------------------------------

void CExtPaintManager::GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu, LPARAM lParam)
{
    ::SetRect(&rcBorders, 2, 2, 2, 2);
    if (MenuIsRibbonStyle(pMenu)
        && (MenuStyleOf(pMenu) & 0x200000) != 0)
        rcBorders.bottom = 30;
}

// Hands the style back so that the caller need not query the menu again. Bit 0x4000000 alone gives
// extents of 10 and 10, together with 0x8000000 it gives 10 and 0, and without it both stay 0.
DWORD CExtPaintManager::GetMenuSideBarExtent(int& nExtent1, int& nExtent2, CObject* pMenu,
                                             LPARAM lParam)
{
    const DWORD dwStyle = MenuStyleOf(pMenu);
    nExtent1 = 0;
    nExtent2 = 0;
    if ((dwStyle & 0x4000000) != 0) {
        nExtent1 = 10;
        if ((dwStyle & 0x8000000) == 0)
            nExtent2 = 10;
    }
    return dwStyle;
}

void CExtPaintManager::PaintMenuSideArea(CDC& dc, const RECT& rc, CObject* pMenu,
                                         LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    int n1 = 0, n2 = 0;
    const DWORD dwStyle = GetMenuSideBarExtent(n1, n2, pMenu, lParam);
    if ((dwStyle & 0x4000000) == 0)
        return;
    if ((dwStyle & 0x8000000) != 0) {
        PaintMenuTearOffButton(dc, rc, false, false, pMenu, lParam);
        return;
    }
    RECT rcStrip = rc;
    rcStrip.left = rc.right - n2;
    if (IsPaintable(dc, rcStrip))
        PaintStatusPane(dc, rcStrip, pMenu, lParam);
}

void CExtPaintManager::MeasureMenuCaption(SIZE& size, CDC& dc, LPCTSTR strText, CObject* pMenu,
                                          LPARAM lParam)
{
    size.cx = 0;
    size.cy = 0;
    if (strText == nullptr || *strText == '\0')
        return;
    HDC hDC = dc.GetSafeHdc();
    if (hDC != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hDC, GetMenuCaptionFont(pMenu, lParam));
        ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
        ::SelectObject(hDC, hOld);
    }
    // The padding matches PaintMenuCaption horizontally: 2 pixels of margin and 8 of inset on both
    // sides make 20. An empty caption has returned 0 x 0 before this and gets no padding.
    size.cx += 20;
    size.cy += 8;
}

void CExtPaintManager::PaintMenuCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pMenu,
                                        LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    RECT r = rc;
    r.left += 2;
    r.top += 2;
    r.right -= 2;
    // The band is filled before the text is tested, so a caption without text still shows as an
    // empty bar.
    FillRectIdx(dc, r, COLOR_3DSHADOW, pMenu, lParam);
    if (strText == nullptr || *strText == '\0')
        return;
    ::InflateRect(&r, -8, 0);
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetMenuCaptionFont(pMenu, lParam));
    const COLORREF clrOld = ::SetTextColor(hDC, LookupColor(COLOR_3DHILIGHT, pMenu, lParam));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP;
    if (MenuIsRightToLeft(pMenu))
        nFlags |= DT_RIGHT;
    ExtRichDrawText(0, 0, hDC, strText, -1, &r, nFlags);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

// ---- inherited background ------------------------------------------------------------------

CExtAnimationParameters CExtAnimationParameters::g_NoAnimation(0, 0);
CExtAnimationParameters CExtAnimationParameters::g_Steps5x40(5, 40);
CExtAnimationParameters CExtAnimationParameters::g_Steps6x40(6, 40);
CExtAnimationParameters CExtAnimationParameters::g_Steps7x40(7, 40);
CExtAnimationParameters CExtAnimationParameters::g_Steps4x80(4, 80);

// The classic look does not animate.
CExtAnimationParameters* CExtPaintManager::GetAnimationParameters(int nKind, CObject* pObject,
                                                                  CExtAnimationClient* pClient,
                                                                  LPARAM lParam)
{
    // The address of a shared static object: callers do not own it and must not delete it.
    return &CExtAnimationParameters::g_NoAnimation;
}

// False tells the caller to paint a background of its own. The null test has to come first,
// because the helper object is handed to CanInheritBackground right after it.
bool CExtPaintManager::PaintInheritedBackground(bool bClient, CDC& dc, CObject* pHelperSrc,
                                                LPARAM lParam)
{
    if (pHelperSrc == nullptr || CanInheritBackground(pHelperSrc, lParam) == 0
        || dc.GetSafeHdc() == nullptr)
        return false;
    // The asking window: the object itself, or the bar that holds a bar button.
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    if (pWnd == nullptr) {
        if (const CExtPmBarButtonQuery* pButton =
                dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc))
            pWnd = pButton->PmGetBar();
    }
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    // The record carries both the resolved window and the original object. For a bar button the
    // two differ: the window is the bar, the object stays the button.
    PAINTINHERITEDBACKGROUNDDATA data(bClient, dc, pWnd, pHelperSrc, lParam);
    return data.Notify();
}
