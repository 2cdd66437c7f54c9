// Small bar elements: the container border, the area background, the separator, the small
// arrow button, the icon-and-caption button and the sizing grip, in the base look and the
// looks that change them.
#include "ExtPaintManager.h"

#include "ExtCmdIcon.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <algorithm>

namespace {

// The separator line of the base look: two pixels across the middle, for a horizontal bar
// a vertical line from the top to one pixel above the bottom, else a horizontal line from
// the left to one pixel short of the right.
RECT BaseSeparatorLine(const RECT& rc, bool bHorizontalBar)
{
    RECT r = rc;
    if (bHorizontalBar) {
        r.left = (rc.left + rc.right) / 2 - 1;
        r.right = r.left + 2;
        r.bottom -= 1;
    } else {
        r.top = (rc.top + rc.bottom) / 2 - 1;
        r.bottom = r.top + 2;
        r.right -= 1;
    }
    return r;
}

} // namespace

void CExtPaintManager::PaintContainerBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    Frame3DIdx(dc, rc, 1033, COLOR_3DHIGHLIGHT, pHelperSrc, lParam);
}

// With the inherit switch an area of a window shows what lies behind the dock bars instead.
bool CExtPaintManager::PaintAreaBackgroundInherited(CDC& dc, CObject* pHelperSrc, LPARAM lParam)
{
    if ((m_nBackgroundSwitches & 0x04) == 0)
        return false;
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    PaintDockBarBackground(true, dc, pWnd, lParam);
    return true;
}

void CExtPaintManager::PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc) || PaintAreaBackgroundInherited(dc, pHelperSrc, lParam))
        return;
    FillRectIdx(dc, rc, COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManager::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                      CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    if (!bNoBackground)
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    Frame3DIdx(dc, BaseSeparatorLine(rc, bVertical), CLR_3DSHADOW_OUT, CLR_3DHILIGHT_OUT, pHelperSrc, lParam);
}

void CExtPaintManager::PaintArrowButton(CDC& dc, bool bHorizontal, const RECT& rc, bool bToStart, bool bHover,
                                        bool bPressed, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const int nGlyph = bHorizontal ? (bToStart ? 4 : 5) : (bToStart ? 2 : 3);
    const COLORREF clrGlyph = LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    if ((m_nBackgroundSwitches & 0x02) != 0) {
        // A push button of the look under the arrow, drawn off-screen in one piece.
        CExtMemoryDC dcButton(&dc, &rc);
        PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, bHorizontal, false, bHover, bPressed, false,
                                   true, true, false, false, false, false, 1);
        button.m_lParam = lParam;
        PaintPushButton(dcButton, button);
        PaintGlyphEntry(dcButton, rc, nGlyph, clrGlyph);
        return;
    }
    RECT rcGlyph = rc;
    FillRectIdx(dc, rc, COLOR_3DFACE, pHelperSrc, lParam);
    int nOuter[2] = {COLOR_3DHIGHLIGHT, COLOR_3DSHADOW}, nInner[2] = {COLOR_3DFACE, COLOR_3DFACE};
    if (bPressed) {
        nOuter[0] = COLOR_3DDKSHADOW;
        nOuter[1] = COLOR_3DHIGHLIGHT;
        nInner[0] = COLOR_3DSHADOW;
        nInner[1] = COLOR_3DFACE;
        // Pressed content moves by the pushed offset.
        ::OffsetRect(&rcGlyph, 1, 1);
    } else if (bHover) {
        nOuter[0] = COLOR_3DFACE;
        nOuter[1] = COLOR_3DDKSHADOW;
        nInner[0] = COLOR_3DHIGHLIGHT;
        nInner[1] = COLOR_3DSHADOW;
    }
    PaintGlyphEntry(dc, rcGlyph, nGlyph, clrGlyph);
    Frame3DIdx(dc, rc, nOuter[0], nOuter[1], pHelperSrc, lParam);
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -1, -1);
    Frame3DIdx(dc, rcInner, nInner[0], nInner[1], pHelperSrc, lParam);
}

void CExtPaintManager::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (rc.right < rc.left || rc.bottom < rc.top || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    HPEN hShadow = ::CreatePen(PS_SOLID, 1, LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    HPEN hLight = ::CreatePen(PS_SOLID, 1, LookupColor(COLOR_WINDOW, pHelperSrc, lParam));
    HGDIOBJ hOld = ::SelectObject(hDC, hShadow);
    auto line = [hDC](int x1, int y1, int x2, int y2) {
        ::MoveToEx(hDC, x1, y1, nullptr);
        ::LineTo(hDC, x2, y2);
    };
    for (int k = 0; k < 3; ++k) {
        ::SelectObject(hDC, hShadow);
        line(rc.right - 2 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 3 - 4 * k);
        line(rc.right - 3 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 4 - 4 * k);
        ::SelectObject(hDC, hLight);
        line(rc.right - 4 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 5 - 4 * k);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hShadow);
    ::DeleteObject(hLight);
}

// ---- icon-and-caption buttons ------------------------------------------------------------

namespace {

bool IsUsableIcon(const CExtCmdIcon* pIcon)
{
    return pIcon != nullptr && !pIcon->IsEmpty();
}

} // namespace

// The icon the button shows: the preferred one (the second, or the first when asked), else
// whichever of the two has an image.
CExtCmdIcon* PAINTICONTEXTBUTTONDATA::GetShownIcon() const
{
    CExtCmdIcon* pIcon = PrefersFirstIcon() ? m_pIcon1 : m_pIcon2;
    if (IsUsableIcon(pIcon))
        return pIcon;
    return IsUsableIcon(m_pIcon1) ? m_pIcon1 : m_pIcon2;
}

void CExtPaintManager::PaintIconTextButton(CDC& dc, PAINTICONTEXTBUTTONDATA& data)
{
    PaintIconTextButtonParts(dc, data, false);
}

void CExtPaintManagerXP::PaintIconTextButton(CDC& dc, PAINTICONTEXTBUTTONDATA& data)
{
    PaintIconTextButtonParts(dc, data, true);
}

void CExtPaintManager::PaintIconTextButtonParts(CDC& dc, PAINTICONTEXTBUTTONDATA& data, bool bFlatLook)
{
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // An info box alone: the tip-coloured box around the caption, nothing else.
    if (data.IsInfoBoxOnly()) {
        if (data.IsInfoLook() && IsPaintable(dc, data.m_rcCaption)) {
            RECT rcBox = data.m_rcCaption;
            ::InflateRect(&rcBox, 2, 2);
            FillRectIdx(dc, rcBox, COLOR_INFOBK, pSrc, lParam);
            Frame3DIdx(dc, rcBox, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, pSrc, lParam);
        }
        return;
    }
    if (!IsPaintable(dc, data.m_rcButton))
        return;
    const bool bHot = data.IsHot(), bPressed = data.IsPressed();
    const bool bPushLook = (m_nBackgroundSwitches & 0x08) != 0;
    if (IsPaintable(dc, data.m_rcIcon)) {
        RECT rcFace = data.m_rcIcon;
        ::InflateRect(&rcFace, 2, 2);
        if (bHot || bPressed) {
            if (bPushLook) {
                CExtMemoryDC dcFace(&dc, &rcFace);
                PAINTPUSHBUTTONDATA button(pSrc, rcFace, "", nullptr, true, false, bHot, bPressed, false,
                                           true, true, false, false, false, false, 1);
                button.m_lParam = lParam;
                PaintPushButton(dcFace, button);
            } else if (bFlatLook) {
                FillRectIdx(dc, rcFace, bPressed ? 2003 : CLR_3DFACE_IN, pSrc, lParam);
            } else {
                FillRectIdx(dc, rcFace, COLOR_3DSHADOW, pSrc, lParam);
            }
        }
        if (CExtCmdIcon* pIcon = data.GetShownIcon(); IsUsableIcon(pIcon)) {
            const RECT& r = data.m_rcIcon;
            pIcon->PaintAt(this, dc.GetSafeHdc(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                           CExtCmdIcon::__PAINT_NORMAL, 255);
        }
        if ((bHot || bPressed) && !bPushLook) {
            if (bFlatLook) {
                const COLORREF clr = LookupColor(2004, pSrc, lParam);
                Frame3DColor(dc, rcFace, clr, clr);
            } else if (bPressed) {
                Frame3DIdx(dc, rcFace, COLOR_3DDKSHADOW, COLOR_3DFACE, pSrc, lParam);
            } else {
                Frame3DIdx(dc, rcFace, COLOR_3DFACE, COLOR_3DDKSHADOW, pSrc, lParam);
            }
        }
    }
    if (!IsPaintable(dc, data.m_rcCaption) || data.m_sCaption == nullptr || *data.m_sCaption == '\0')
        return;
    // The caption stays a pixel inside its bounds across the reading direction's ends.
    RECT rcText = data.m_rcCaption, rcBounds = data.m_rcCaptionBounds;
    const bool bVertical = data.IsVerticalCaption();
    if (bVertical) {
        ::InflateRect(&rcBounds, 0, -1);
        rcText.top = std::max(rcText.top, rcBounds.top);
        rcText.bottom = std::min(rcText.bottom, rcBounds.bottom);
    } else {
        ::InflateRect(&rcBounds, -1, 0);
        rcText.left = std::max(rcText.left, rcBounds.left);
        rcText.right = std::min(rcText.right, rcBounds.right);
    }
    if (::IsRectEmpty(&rcText))
        return;
    COLORREF clrText = m_clrIconTextButtonText;
    if (clrText == COLORREF(-1))
        clrText = LookupColor(data.IsInfoLook() ? COLOR_INFOTEXT : (bFlatLook ? COLOR_BTNTEXT : COLOR_3DHIGHLIGHT),
                              pSrc, lParam);
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = data.m_hFont != nullptr ? ::SelectObject(hDC, data.m_hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    const int nAngle = bVertical ? 270 : 0;
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        pfnDrawText(0, nAngle, hDC, data.m_sCaption, -1, &rcText, nFlags, 0);
    else
        extpaint::DrawTextAngle(hDC, data.m_sCaption, rcText, nFlags, nAngle);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

// ---- XP ------------------------------------------------------------------------------------

void CExtPaintManagerXP::PaintContainerBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    const COLORREF clr = LookupColor(CLR_ID_1033, pHelperSrc, lParam);
    Frame3DColor(dc, rc, clr, clr);
}

void CExtPaintManagerXP::PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc) || PaintAreaBackgroundInherited(dc, pHelperSrc, lParam))
        return;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                        CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    if (!bNoBackground)
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    // One pixel, a pixel short of both ends.
    RECT r = rc;
    if (bVertical) {
        r.left = rc.left + (rc.right - rc.left) / 2 - 1;
        r.right = r.left + 1;
        ::InflateRect(&r, 0, -1);
    } else {
        r.top = rc.top + (rc.bottom - rc.top) / 2 - 1;
        r.bottom = r.top + 1;
        ::InflateRect(&r, -1, 0);
    }
    if (!::IsRectEmpty(&r))
        FillRectIdx(dc, r, 2002, pHelperSrc, lParam);
}

// ---- native visual styles ---------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                              CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // The toolbar's own separator part on whatever lies below; without visual styles (or
    // when the style has no such part) the base line.
    if (IsNativeThemed()) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
        HWND hWnd = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd->GetSafeHwnd() : ::GetDesktopWindow();
        if (DrawThemedPart(hWnd, L"TOOLBAR", dc.GetSafeHdc(), bVertical ? 5 : 6, 1, rc, nullptr))
            return;
    }
    CExtPaintManager::PaintSeparator(dc, rc, bVertical, bNoBackground, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (rc.right < rc.left || rc.bottom < rc.top || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    // Popup menus keep the base grip: the status bar's part does not suit them.
    if (IsNativeThemed() && !IsObjectOfClassName(pHelperSrc, "CExtPopupMenuWnd")) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
        HWND hWnd = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd->GetSafeHwnd() : ::GetDesktopWindow();
        if (DrawThemedPart(hWnd, L"STATUS", dc.GetSafeHdc(), 3, 0, rc, nullptr))
            return;
    }
    CExtPaintManager::PaintResizingGripper(dc, rc, pHelperSrc, lParam);
}

// ---- Office 2003 ----------------------------------------------------------------------------

void CExtPaintManagerOffice2003::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    const bool bStatusBar = IsObjectOfClassName(pHelperSrc, "CExtStatusControlBar");
    const bool bBarPart = bStatusBar || IsObjectOfClassName(pHelperSrc, "CExtToolControlBar")
                          || IsObjectOfClassName(pHelperSrc, "CExtBarButton");
    if (IsHighContrastMode() || !bBarPart || extpaint::ScreenBits() <= 8) {
        CExtPaintManagerXP::PaintSeparator(dc, rc, bVertical, bNoBackground, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    if (!bNoBackground)
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    // The base line, two pixels shorter at each end in a toolbar (three across a vertical
    // one); a status bar's spans the whole pane height.
    RECT r = BaseSeparatorLine(rc, bVertical);
    if (!bStatusBar) {
        if (bVertical)
            ::InflateRect(&r, 0, -2);
        else
            ::InflateRect(&r, -3, 0);
    }
    if (!::IsRectEmpty(&r))
        Frame3DIdx(dc, r, 3011, 3010, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2003::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8) {
        CExtPaintManager::PaintResizingGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (rc.right < rc.left || rc.bottom < rc.top || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    // Six dots in a triangle: three in the rightmost column, two in the next, one in the
    // third, every 4 pixels; each 2 x 2 dot over its shadow one pixel down-right, the lowest
    // shadow in the corner.
    HDC hDC = dc.GetSafeHdc();
    const int nDot = 2, nPitch = nDot + 1 + 1;
    const COLORREF clrShadow = LookupColor(3002, pHelperSrc, lParam);
    const COLORREF clrDot = LookupColor(3003, pHelperSrc, lParam);
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nRow = 0; nRow < 3 - nColumn; ++nRow) {
            const int x = rc.right - nDot - 1 - nColumn * nPitch, y = rc.bottom - nDot - 1 - nRow * nPitch;
            extpaint::FillSolid(hDC, RECT{x + 1, y + 1, x + 1 + nDot, y + 1 + nDot}, clrShadow);
            extpaint::FillSolid(hDC, RECT{x, y, x + nDot, y + nDot}, clrDot);
        }
}

// ---- Studio 2005, 2008, 2010 ---------------------------------------------------------------------

void CExtPaintManagerStudio2005::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode() || !IsObjectOfClassName(pHelperSrc, "CExtToolControlBar")
        || extpaint::ScreenBits() <= 8) {
        CExtPaintManagerOffice2003::PaintSeparator(dc, rc, bVertical, bNoBackground, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    if (!bNoBackground)
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    // One solid pixel line: down the middle of a horizontal bar, across a vertical one to
    // two pixels short of its right.
    RECT r;
    if (bVertical) {
        const int x = (rc.left + rc.right) / 2;
        r = RECT{x, rc.top, x + 1, rc.bottom};
    } else {
        const int y = (rc.top + rc.bottom) / 2;
        r = RECT{rc.left, y, rc.right - 2, y + 1};
    }
    if (!::IsRectEmpty(&r))
        extpaint::FillSolid(dc.GetSafeHdc(), r, LookupColor(2002, nullptr, 0));
}
