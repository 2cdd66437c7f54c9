// Non-client frame geometry and painting of the base look.
#include "ExtPaintManagerNcFrame.h"

#include "ExtCmdIcon.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintShared.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

namespace {

// Visual-style parts and states of the "WINDOW" class used here.
enum
{
    WP_CAPTION_ = 1, WP_MAXCAPTION_ = 5, WP_FRAMELEFT_ = 7, WP_FRAMERIGHT_ = 8,
    WP_FRAMEBOTTOM_ = 9, WP_MINBUTTON_ = 15, WP_MAXBUTTON_ = 17, WP_CLOSEBUTTON_ = 18,
    WP_RESTOREBUTTON_ = 21, WP_HELPBUTTON_ = 23,
};

// A null window pointer gives a null handle, so the callers below need a single test for both a
// missing object and a window that has not been created.
HWND SafeHwnd(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

bool IsRectVisibleIn(CDC& dc, const RECT& rc)
{
    // An absent caption button reaches the painter as an empty rectangle, so it is turned away
    // here. RectVisible then tests against the clipping region, which saves drawing parts that lie
    // outside the area being repainted.
    if (::IsRectEmpty(&rc))
        return false;
    return ::RectVisible(dc.GetSafeHdc(), &rc) != FALSE;
}

bool IsCompositionOn()
{
    return g_PaintManagerHolder.m_DWM.IsCompositionEnabled();
}

bool IsGradientCaptionSystem()
{
    return g_PaintManagerHolder.IsOsFlag1(0x10) || g_PaintManagerHolder.IsOsFlag2(0x04);
}

// Mirrors a rectangle in a width: every x becomes width - x - 1.
void MirrorRect(RECT& rc, int nWidth)
{
    // The rectangle of an absent button stays as it is. Mirroring {0,0,0,0} would move it to x =
    // width - 1.
    if (::IsRectEmpty(&rc))
        return;
    // Both edges are worked out before either is stored, because the new left comes from the old
    // right. In a width of 200 the span 10..30 becomes 169..189, so the rectangle keeps its width
    // of 20.
    const int nLeft = nWidth - rc.right - 1;
    const int nRight = nWidth - rc.left - 1;
    rc.left = nLeft;
    rc.right = nRight;
}

void FillSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    // ExtTextOut without text but with ETO_OPAQUE fills the rectangle with the background colour,
    // so no brush has to be created. The old background colour is put back for the caller's later
    // text output.
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

void FillHorizontalGradient(HDC hDC, const RECT& rc, COLORREF clrFrom, COLORREF clrTo)
{
    const int nWidth = rc.right - rc.left;
    if (nWidth <= 0 || rc.bottom <= rc.top)
        return;
    for (int x = 0; x < nWidth; ++x) {
        // Dividing by the width less one makes the last column reach clrTo exactly: over 5 columns
        // a channel going from 0 to 200 takes 0, 50, 100, 150, 200. The lower bound of 1 avoids a
        // division by zero for a single column.
        const int nDiv = std::max(nWidth - 1, 1);
        const COLORREF clr = RGB(
            GetRValue(clrFrom) + (int(GetRValue(clrTo)) - int(GetRValue(clrFrom))) * x / nDiv,
            GetGValue(clrFrom) + (int(GetGValue(clrTo)) - int(GetGValue(clrFrom))) * x / nDiv,
            GetBValue(clrFrom) + (int(GetBValue(clrTo)) - int(GetBValue(clrFrom))) * x / nDiv);
        const RECT rcLine = { rc.left + x, rc.top, rc.left + x + 1, rc.bottom };
        FillSolid(hDC, rcLine, clr);
    }
}

void Draw3dFrame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // The top and left lines stop one pixel short and the other two are drawn at full length, so
    // the top right and bottom left corner pixels belong to clrBottomRight. On a 10 by 10 frame
    // the top line covers x 0 to 8 and the right line x 9.
    FillSolid(hDC, { rc.left, rc.top, rc.left + cx - 1, rc.top + 1 }, clrTopLeft);
    FillSolid(hDC, { rc.left, rc.top, rc.left + 1, rc.top + cy - 1 }, clrTopLeft);
    FillSolid(hDC, { rc.left + cx - 1, rc.top, rc.left + cx, rc.top + cy }, clrBottomRight);
    FillSolid(hDC, { rc.left, rc.top + cy - 1, rc.left + cx, rc.top + cy }, clrBottomRight);
}

// Work area of the window's monitor as maximum size and position, the system's minimum
// track size; the window may change it in answer to WM_GETMINMAXINFO.
bool AskWindowMinMaxInfo(HWND hWnd, MINMAXINFO& mmi)
{
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(rcWnd, rcMonitor, rcWork);
    ::ZeroMemory(&mmi, sizeof(mmi));
    mmi.ptMaxSize.x = rcWork.right - rcWork.left;
    mmi.ptMaxSize.y = rcWork.bottom - rcWork.top;
    mmi.ptMaxPosition.x = rcWork.left;
    mmi.ptMaxPosition.y = rcWork.top;
    mmi.ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
    mmi.ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
    // With this default a window that leaves the structure alone counts as resizable in a
    // direction whenever the work area is larger there than the system's minimum track size.
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // The message is sent synchronously, so the window can write straight into the caller's
    // structure. An answer other than zero gives false, and CalcButtonRect then keeps the
    // resizable flags it was passed.
    return ::SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------

bool ExtBaseNcFrame_IsSupported(CExtPaintManager&, const CWnd* pWnd, LPARAM)
{
    // The base look takes on whatever has a window handle. The other functions put this question
    // to the paint manager instead of calling this one, so a theme's refusal is respected by them
    // too.
    return SafeHwnd(pWnd) != nullptr;
}

HRGN ExtBaseNcFrame_GetWindowRegion(CExtPaintManager& pm, const RECT& rcWnd, const CWnd* pWnd,
                                    LPARAM lParam)
{
    // Null means that no region could be obtained: frame unsupported, no window, no themed
    // non-client area, or a failed theme call. A region that is returned is not kept or deleted
    // here, so it passes to the caller.
    if (!pm.NcFrame_IsSupported(pWnd, lParam))
        return nullptr;
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr || !g_PaintManagerHolder.m_UxTheme.IsNonClientThemed(true))
        return nullptr;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // The shared theme object remembers the open theme itself, as closing takes no handle. Once
    // this call succeeds, the path to the return must therefore go through CloseThemeData.
    if (ux.OpenThemeData(hWnd, L"WINDOW") == nullptr)
        return nullptr;
    HRGN hRgn = nullptr;
    HDC hDC = ::GetDC(nullptr);
    const int nPart = ::IsZoomed(hWnd) ? WP_MAXCAPTION_ : WP_CAPTION_;
    // Resetting the handle after a failure makes sure that the caller gets either a region made by
    // the theme or null.
    if (FAILED(ux.GetThemeBackgroundRegion(hDC, nPart, 0, &rcWnd, &hRgn)))
        hRgn = nullptr;
    ::ReleaseDC(nullptr, hDC);
    ux.CloseThemeData();
    return hRgn;
}

int ExtBaseNcFrame_GetCaptionHeight(CExtPaintManager& pm, bool, const CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr || !pm.NcFrame_IsSupported(pWnd, lParam))
        return 0;
    // Bit 0x80 of the window style (not of the extended style) selects the small caption.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const int n = ::GetSystemMetrics((dwStyle & 0x80) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The second argument of ScaleForDpi selects the axis: this file passes 1 for heights and 0
    // for widths.
    return pm.ScaleForDpi(n, 1);
}

void ExtBaseNcFrame_GetBorderRects(CExtPaintManager& pm, RECT& rcBorders,
                                   RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam)
{
    ::SetRectEmpty(&rcBorders);
    ::SetRectEmpty(&rcBordersWithCaption);
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr || !pm.NcFrame_IsSupported(pWnd, lParam))
        return;
    // Both results hold thicknesses, not coordinates. With frame metrics of 4 and a caption of 19
    // they are {4,4,4,4} and {4,23,4,4}; for a maximized window they are {0,0,0,0} and {0,19,0,0}.
    if (!::IsZoomed(hWnd)) {
        const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
        ::SetRect(&rcBorders, cx, cy, cx, cy);
    }
    rcBordersWithCaption = rcBorders;
    // The height is asked of the paint manager so that a theme's own caption height counts.
    // Callers get it back by subtracting the two top values, so it must be added on top of the
    // border and not replace it.
    rcBordersWithCaption.top += pm.NcFrame_GetCaptionHeight(true, pWnd, lParam);
}

// The same rectangle is filled and returned. It stays empty without a window, for an area the
// window does not have, and for hit-test codes not handled below, such as those of the caption
// buttons, which CalcLayout places.
RECT& ExtBaseNcFrame_CalcButtonRect(CExtPaintManager& pm, RECT& rc, UINT nHitTest,
                                    bool bScreen, bool bResizableH, bool bResizableV,
                                    CExtCmdIcon* pIcon, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                                    LPARAM lParam)
{
    ::SetRectEmpty(&rc);
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr)
        return rc;
    RECT rcBorders, rcBordersCaption;
    pm.NcFrame_GetBorderRects(rcBorders, rcBordersCaption, pWnd, lParam);
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    // Without bScreen the window's own top left corner becomes the origin. The code below works
    // from the edges of rcWnd only, so it serves both coordinate systems.
    if (!bScreen)
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const bool bZoomed = ::IsZoomed(hWnd) != FALSE;
    const bool bMaxOffset = bZoomed && !IsCompositionOn() && (dwStyle & WS_CHILD) == 0;

    // The passed flags are only a starting point. If either is false on a window with a sizing
    // border, both are worked out again from the track sizes; if both are true, no message is sent
    // to the window.
    if ((dwStyle & WS_THICKFRAME) != 0 && (!bResizableH || !bResizableV)) {
        MINMAXINFO mmi;
        bool bHave = true;
        // A caller that already has the limits can pass them and spare the window another
        // WM_GETMINMAXINFO.
        if (pMinMax != nullptr)
            mmi = *pMinMax;
        else
            bHave = AskWindowMinMaxInfo(hWnd, mmi);
        if (bHave) {
            // A direction is resizable only if there is room between the limits: a minimum and
            // maximum width of 300 each make the window fixed horizontally.
            bResizableH = mmi.ptMinTrackSize.x < mmi.ptMaxTrackSize.x;
            bResizableV = mmi.ptMinTrackSize.y < mmi.ptMaxTrackSize.y;
        }
    }

    const int L = rcBorders.left, T = rcBorders.top, R = rcBorders.right, B = rcBorders.bottom;
    const int nCaption = rcBordersCaption.top - rcBorders.top;
    switch (nHitTest) {
    case HTCAPTION:
    case HTSYSMENU: {
        RECT rcCaption;
        if (bZoomed) {
            rcCaption = { rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.top + T + nCaption };
        } else {
            // Where a direction cannot be resized there is no border area to hit, so the caption
            // takes over that strip. For a 300 wide window with borders of 4 and a caption of 19
            // the result is {4,4,296,23} when resizable and {0,0,300,23} when not.
            rcCaption = { rcWnd.left + (bResizableH ? L : 0), rcWnd.top + (bResizableV ? T : 0),
                          rcWnd.right - (bResizableH ? R : 0), rcWnd.top + T + nCaption };
        }
        // The base border function returns no top border for a maximized window, so this shift has
        // an effect only when a theme reports borders in that state as well.
        if (bMaxOffset)
            ::OffsetRect(&rcCaption, 0, -T);
        if (nHitTest == HTCAPTION) {
            rc = rcCaption;
            break;
        }
        if ((dwStyle & WS_SYSMENU) == 0)
            break;
        int nIconWidth = 0;
        if (pIcon != nullptr && !pIcon->IsEmpty()) {
            nIconWidth = pIcon->GetSize().cx;
            // Two pixels of room are added before scaling, so they grow with the resolution.
            // Without an icon the width stays 0 and the area ends up empty.
            nIconWidth = pm.ScaleForDpi(nIconWidth + 2, 0);
        }
        rc = rcCaption;
        rc.left = rcWnd.left + ((bResizableH && !bZoomed) ? L : 0);
        rc.right = rc.left + nIconWidth;
        if (nIconWidth == 0)
            ::SetRectEmpty(&rc);
        else if ((::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
            // Mirroring is done relative to the window's left edge so that it also holds in screen
            // coordinates. For a window at 100 with a width of 300, the span 104..122 becomes
            // 378..396.
            const int nWidth = rcWnd.right - rcWnd.left;
            const int nLeft = rcWnd.left + (nWidth - (rc.right - rcWnd.left));
            const int nRight = rcWnd.left + (nWidth - (rc.left - rcWnd.left));
            rc.left = nLeft;
            rc.right = nRight;
        }
        break;
    }
    case HTLEFT:
    case HTRIGHT:
        if (!bResizableH || bZoomed)
            break;
        // The side strips leave out the corner squares when the window can also be resized
        // vertically, since the corner codes claim those. Otherwise the strips run over the full
        // height.
        rc.top = rcWnd.top + (bResizableV ? T : 0);
        rc.bottom = rcWnd.bottom - (bResizableV ? B : 0);
        if (nHitTest == HTLEFT) {
            rc.left = rcWnd.left;
            rc.right = rcWnd.left + L;
        } else {
            rc.left = rcWnd.right - R;
            rc.right = rcWnd.right;
        }
        break;
    case HTTOP:
    case HTBOTTOM:
        if (!bResizableV || bZoomed)
            break;
        rc.left = rcWnd.left + (bResizableH ? L : 0);
        rc.right = rcWnd.right - (bResizableH ? R : 0);
        if (nHitTest == HTTOP) {
            rc.top = rcWnd.top;
            rc.bottom = rcWnd.top + T;
        } else {
            rc.top = rcWnd.bottom - B;
            rc.bottom = rcWnd.bottom;
        }
        break;
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // A corner drags two edges at once, so it exists only if both directions can be resized.
        if (!bResizableH || !bResizableV || bZoomed)
            break;
        if (nHitTest == HTTOPLEFT || nHitTest == HTBOTTOMLEFT) {
            rc.left = rcWnd.left;
            rc.right = rcWnd.left + L;
        } else {
            rc.left = rcWnd.right - R;
            rc.right = rcWnd.right;
        }
        if (nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT) {
            rc.top = rcWnd.top;
            rc.bottom = rcWnd.top + T;
        } else {
            rc.top = rcWnd.bottom - B;
            rc.bottom = rcWnd.bottom;
        }
        break;
    default:
        break;
    }
    return rc;
}

void ExtBaseNcFrame_CalcLayout(CExtPaintManager& pm, CExtCmdIcon* pIcon, RECT& rcIcon, RECT& rcText,
                               RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize,
                               RECT& rcClose, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                               LPARAM lParam)
{
    ::SetRectEmpty(&rcIcon);
    ::SetRectEmpty(&rcText);
    ::SetRectEmpty(&rcHelp);
    ::SetRectEmpty(&rcMinimize);
    ::SetRectEmpty(&rcMaximize);
    ::SetRectEmpty(&rcClose);
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr)
        return;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
    RECT rcBorders, rcBordersCaption;
    pm.NcFrame_GetBorderRects(rcBorders, rcBordersCaption, pWnd, lParam);
    RECT rcCaption;
    // The caption is requested in window coordinates with both directions marked resizable. It
    // therefore starts inside the borders, and the base calculation does not have to ask the
    // window for its limits.
    pm.NcFrame_CalcButtonRect(rcCaption, HTCAPTION, false, true, true, pIcon, pWnd, pMinMax,
                              lParam);
    rcText = rcCaption;
    const bool bZoomed = ::IsZoomed(hWnd) != FALSE;

    // The buttons are a little smaller than the system's size, by 3 pixels in the classic look and
    // by 4 when the non-client area is themed.
    int cxButton = ::GetSystemMetrics(SM_CXSIZE) - 3;
    int cyButton = ::GetSystemMetrics(SM_CYSIZE) - 3;
    POINT ptOffset = { -2, 1 };
    if (g_PaintManagerHolder.IsWinXPOrLater()
        && g_PaintManagerHolder.m_UxTheme.IsNonClientThemed(true)) {
        cxButton = ::GetSystemMetrics(SM_CXSIZE) - 4;
        cyButton = ::GetSystemMetrics(SM_CYSIZE) - 4;
        if (bZoomed)
            ptOffset = { -2, 2 };
    }

    if ((dwStyle & WS_SYSMENU) != 0) {
        int nRight = rcCaption.right - (bZoomed ? rcBorders.right : 1);
        // Slots are handed out from right to left, nRight being the right edge of the next one.
        // The shift of -2 is part of the edge passed on, so it also makes the gap: with nRight 295
        // and a width of 15 the first button covers 278..293 and the next 261..276.
        auto placeNext = [&](RECT& rcButton) {
            RECT rcSlot = { nRight - cxButton, rcCaption.top, nRight, rcCaption.top + cyButton };
            ::OffsetRect(&rcSlot, ptOffset.x, ptOffset.y);
            rcButton = rcSlot;
            nRight = rcButton.left;
        };
        placeNext(rcClose);
        rcText.right = rcCaption.right - 4;
        // A button whose style is missing takes no slot, so the following ones close up. Each
        // optional button that is placed pulls the end of the text to 4 pixels left of itself, so
        // the last one placed decides.
        if ((dwStyle & WS_MAXIMIZEBOX) != 0) {
            placeNext(rcMaximize);
            rcText.right = rcMaximize.left - 4;
        }
        if ((dwStyle & WS_MINIMIZEBOX) != 0) {
            placeNext(rcMinimize);
            rcText.right = rcMinimize.left - 4;
        }
        if ((dwExStyle & WS_EX_CONTEXTHELP) != 0) {
            placeNext(rcHelp);
            rcText.right = rcHelp.left - 4;
        }
    } else {
        rcText.right -= 4;
    }

    const SIZE sizeIcon = pIcon != nullptr && !pIcon->IsEmpty() ? pIcon->GetSize() : SIZE{ 0, 0 };
    int cxIcon = sizeIcon.cx, cyIcon = sizeIcon.cy;
    if (cxIcon > 0 && cyIcon > 0) {
        cxIcon = pm.ScaleForDpi(cxIcon, 0);
        cyIcon = pm.ScaleForDpi(cyIcon, 1);
        rcIcon.left = rcCaption.left + (bZoomed ? 4 : 0);
        rcIcon.right = rcIcon.left + cxIcon;
        // The icon is centred in the caption: a 16 pixel icon in a height of 19 starts 1 pixel
        // below the top. A taller icon sticks out of the caption instead of being shrunk.
        rcIcon.top = rcCaption.top + ((rcCaption.bottom - rcCaption.top) - cyIcon) / 2;
        rcIcon.bottom = rcIcon.top + cyIcon;
        rcText.left = rcIcon.right + 4;
    } else {
        rcText.left = rcCaption.left + 4 + (bZoomed ? rcBorders.left + 4 : 0);
    }
    if ((dwStyle & WS_SYSMENU) == 0 && bZoomed)
        rcText.top += rcBorders.top;

    // The placement above is done as if for left-to-right windows, and everything is mirrored in
    // one go at the end. Steps that compare or subtract positions must stay above this point.
    if ((dwExStyle & WS_EX_LAYOUTRTL) != 0) {
        RECT rcWnd;
        ::GetWindowRect(hWnd, &rcWnd);
        const int nWidth = rcWnd.right - rcWnd.left;
        for (RECT* p : { &rcIcon, &rcText, &rcHelp, &rcMinimize, &rcMaximize, &rcClose })
            MirrorRect(*p, nWidth);
    }
}

void ExtBaseNcFrame_Paint(CExtPaintManager& pm, CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption,
                          UINT nDrawTextFlags, const RECT& rcWndIn, const RECT& rcClient,
                          const RECT& rcIconIn, const RECT& rcTextIn, const RECT& rcHelp,
                          const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose,
                          bool bActive, bool, bool bRestore, int nStateHelp,
                          int nStateMinimize, int nStateMaximize, int nStateClose,
                          const CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = SafeHwnd(pWnd);
    HDC hDC = dc.GetSafeHdc();
    // A missing window is accepted here: painting then takes the classic branch, without a
    // maximized state or right-to-left handling.
    if (hDC == nullptr || ::IsRectEmpty(&rcWndIn))
        return;
    lParam = lParam;
    RECT rcWnd = rcWndIn, rcIcon = rcIconIn, rcText = rcTextIn;
    RECT rcBorders, rcBordersCaption;
    pm.NcFrame_GetBorderRects(rcBorders, rcBordersCaption, pWnd, lParam);
    const int nCaption = rcBordersCaption.top - rcBorders.top;
    const bool bZoomed = hWnd != nullptr && ::IsZoomed(hWnd);

    // The outer edges are moved out by the borders and the icon and text down by the top border.
    // With the base border function these amounts are 0 for a maximized window; they count for a
    // theme that reports borders there.
    if (bZoomed && !IsCompositionOn()) {
        rcWnd.top -= rcBorders.top;
        rcWnd.left -= rcBorders.left;
        rcWnd.right += rcBorders.right;
        ::OffsetRect(&rcIcon, 0, rcBorders.top);
        ::OffsetRect(&rcText, 0, rcBorders.top);
    }
    // The band mixes edges of the window and the client rectangle, so the caller must pass both in
    // the same coordinate system.
    const RECT rcCaptionBand = { (bZoomed ? rcWnd.left : rcClient.left),
                                 rcWnd.top + rcBorders.top,
                                 (bZoomed ? rcWnd.right : rcClient.right),
                                 rcWnd.top + rcBorders.top + nCaption };

    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // Opening the theme is the last test of the chain, so bThemed is true exactly when a theme is
    // open. That is why only the themed branch closes it.
    bool bThemed = hWnd != nullptr && ux.IsNonClientThemed(true)
                && ux.OpenThemeData(hWnd, L"WINDOW") != nullptr;
    if (bThemed) {
        const int nState = bActive ? 1 : 2;
        RECT rcPart = { rcWnd.left, rcWnd.top, rcWnd.right, rcCaptionBand.bottom };
        ux.DrawThemeBackground(hDC, bZoomed ? WP_MAXCAPTION_ : WP_CAPTION_, nState, &rcPart,
                               nullptr);
        if (!bZoomed) {
            // The side pieces start below the caption part and end above the bottom part, so no
            // pixel of the frame is painted by two parts.
            RECT rcLeft = { rcWnd.left, rcCaptionBand.bottom, rcWnd.left + rcBorders.left,
                            rcWnd.bottom - rcBorders.bottom };
            RECT rcRight = { rcWnd.right - rcBorders.right, rcCaptionBand.bottom, rcWnd.right,
                             rcWnd.bottom - rcBorders.bottom };
            RECT rcBottom = { rcWnd.left, rcWnd.bottom - rcBorders.bottom, rcWnd.right,
                              rcWnd.bottom };
            ux.DrawThemeBackground(hDC, WP_FRAMELEFT_, nState, &rcLeft, nullptr);
            ux.DrawThemeBackground(hDC, WP_FRAMERIGHT_, nState, &rcRight, nullptr);
            ux.DrawThemeBackground(hDC, WP_FRAMEBOTTOM_, nState, &rcBottom, nullptr);
        }
        // Maps the caller's button state to the visual style's: 0 is drawn as disabled (4), 2 and
        // 3 pass unchanged, and the remaining values become normal (1) in an active window or
        // inactive (5) otherwise.
        auto visualState = [bActive](int n) {
            if (n == 0)
                return 4;
            if (n == 2 || n == 3)
                return n;
            return bActive ? 1 : 5;
        };
        const struct { const RECT* pRect; int nPart; int nState; } buttons[] = {
            { &rcHelp, WP_HELPBUTTON_, nStateHelp },
            { &rcMinimize, WP_MINBUTTON_, nStateMinimize },
            { &rcMaximize, bRestore ? WP_RESTOREBUTTON_ : WP_MAXBUTTON_, nStateMaximize },
            { &rcClose, WP_CLOSEBUTTON_, nStateClose },
        };
        for (const auto& b : buttons)
            if (IsRectVisibleIn(dc, *b.pRect))
                ux.DrawThemeBackground(hDC, b.nPart, visualState(b.nState), b.pRect, nullptr);
        ux.CloseThemeData();
    } else {
        // The whole window rectangle is filled first, and caption, edges and buttons are laid over
        // it. If the client area is to survive, the device context must already be clipped to
        // leave it out.
        FillSolid(hDC, rcWnd, pm.LookupColor(COLOR_3DFACE, nullptr, lParam));
        const COLORREF clrFrom = pm.LookupColor(bActive ? COLOR_ACTIVECAPTION
                                                        : COLOR_INACTIVECAPTION, nullptr, lParam);
        if (IsGradientCaptionSystem() && GetScreenColorDepth() > 8) {
            const COLORREF clrTo = pm.LookupColor(bActive ? COLOR_GRADIENTACTIVECAPTION
                                                          : COLOR_GRADIENTINACTIVECAPTION,
                                                  nullptr, lParam);
            FillHorizontalGradient(hDC, rcCaptionBand, clrFrom, clrTo);
        } else {
            FillSolid(hDC, rcCaptionBand, clrFrom);
        }
        if (!bZoomed) {
            Draw3dFrame(hDC, rcWnd, pm.LookupColor(COLOR_3DFACE, nullptr, lParam),
                        pm.LookupColor(COLOR_3DDKSHADOW, nullptr, lParam));
            RECT rcInner = rcWnd;
            ::InflateRect(&rcInner, -1, -1);
            Draw3dFrame(hDC, rcInner, pm.LookupColor(COLOR_3DHIGHLIGHT, nullptr, lParam),
                        pm.LookupColor(COLOR_3DSHADOW, nullptr, lParam));
        }
        // The classic glyphs have no hot look, so state 2 is drawn like the normal one.
        auto glyphState = [](int n) -> UINT {
            if (n == 3)
                return DFCS_PUSHED;
            if (n == 0)
                return DFCS_INACTIVE;
            return 0;
        };
        const struct { const RECT* pRect; UINT nGlyph; int nState; bool bStateless; } buttons[] = {
            { &rcHelp, DFCS_CAPTIONHELP, nStateHelp, false },
            { &rcMinimize, DFCS_CAPTIONMIN, nStateMinimize, false },
            { &rcMaximize, bRestore ? UINT(DFCS_CAPTIONRESTORE) : UINT(DFCS_CAPTIONMAX),
              nStateMaximize, bRestore },
            { &rcClose, DFCS_CAPTIONCLOSE, nStateClose, false },
        };
        for (const auto& b : buttons) {
            if (!IsRectVisibleIn(dc, *b.pRect))
                continue;
            RECT rc = *b.pRect;
            ::DrawFrameControl(hDC, &rc, DFC_CAPTION,
                               b.nGlyph | (b.bStateless ? 0 : glyphState(b.nState)));
        }
    }

    if (pIcon != nullptr && !pIcon->IsEmpty() && IsRectVisibleIn(dc, rcIcon))
        pIcon->PaintToRect(&pm, hDC, rcIcon);

    const COLORREF clrText = pm.LookupColor(bActive ? COLOR_CAPTIONTEXT
                                                    : COLOR_INACTIVECAPTIONTEXT, nullptr, lParam);
    if (clrText == COLORREF(-1) || strCaption == nullptr || *strCaption == '\0'
        || !IsRectVisibleIn(dc, rcText))
        return;
    UINT nFlags = nDrawTextFlags;
    // In a right-to-left window left and right alignment change places, while centred text stays
    // centred. DT_LEFT has the value 0, so the absence of DT_RIGHT stands for it.
    if (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0
        && (nFlags & DT_CENTER) == 0) {
        if ((nFlags & DT_RIGHT) != 0)
            nFlags &= ~UINT(DT_RIGHT);
        else
            nFlags |= DT_RIGHT;
        nFlags |= DT_RTLREADING;
    }
    nFlags |= DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    NONCLIENTMETRICSA ncm;
    ::ZeroMemory(&ncm, sizeof(ncm));
    // The system call checks this size and fails without it. If the font cannot be obtained, the
    // caption is drawn in the font already selected into the device context.
    ncm.cbSize = sizeof(ncm);
    HFONT hFont = nullptr;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        hFont = ::CreateFontIndirectA(&ncm.lfSmCaptionFont);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    RECT rcDraw = rcText;
    ExtRichDrawText(0, 0, hDC, strCaption, -1, &rcDraw, nFlags);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    // The font has to be taken out of the device context before it is deleted, as GDI does not
    // delete a selected object properly.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

// ---------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------
// Floating mini frames

bool ExtBaseNcFrame_GetMiniFrameMetrics(CExtPaintManager&, int& nBorderH, int& nBorderV,
                                        int& nCaption, const CWnd*)
{
    nBorderH = 3;
    nBorderV = 3;
    nCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
    return true;
}

bool ExtBaseNcFrame_GetMiniFrameCaptionRect(CExtPaintManager& pm, RECT& rcCaption,
                                            const CWnd* pWnd)
{
    ::SetRectEmpty(&rcCaption);
    HWND hWnd = SafeHwnd(pWnd);
    if (hWnd == nullptr)
        return false;
    int nBorderH = 0, nBorderV = 0, nCaption = 0;
    // The metrics come from the paint manager, so a theme with other borders gets a matching
    // caption here.
    pm.GetMiniFrameMetrics(nBorderH, nBorderV, nCaption, pWnd);
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    // The result is in window coordinates. With borders of 3 and a caption of 17, a 200 pixel wide
    // frame gets {3,3,197,20}.
    rcCaption.left = rcWnd.left + nBorderH;
    rcCaption.right = rcWnd.right - nBorderH;
    rcCaption.top = nBorderV;
    rcCaption.bottom = nBorderV + nCaption;
    return true;
}

void ExtBaseNcFrame_GetMiniFrameButtonMargins(RECT& rcMargins)
{
    ::SetRectEmpty(&rcMargins);
}
