// Backgrounds of dock areas, bars and windows on bars, and the grippers, captions and
// borders of control bars.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtPaintToolBarRows.h"
#include "ExtMemoryDC.h"

#include <algorithm>

namespace {

// Caption gradients need a deep screen on a system that draws them.
bool CaptionGradientsAvailable()
{
    // The test looks at colour depth alone. At 8 bits per pixel or fewer the answer is false, and
    // PaintGripper then fills the caption with one solid colour instead of a blend of two.
    return extpaint::ScreenBits() > 8;
}

} // namespace

// ---- dock-area and window backgrounds ------------------------------------------------------

void CExtPaintManager::PaintToolbarChildBackground(CDC& dc, CObject* pBar, CObject* pItem,
                                                   const RECT& rc)
{
}

// The base look draws nothing here. This one lays the toolbar gradient behind the child, except in
// high contrast or for a rectangle that cannot be painted, when the pixels in the DC are left as
// they are.
void CExtPaintManagerOffice2003::PaintToolbarChildBackground(CDC& dc, CObject* pBar,
                                                             CObject* pItem, const RECT& rc)
{
    if (IsHighContrastMode() || !IsPaintable(dc, rc))
        return;
    PaintGradientRect(dc, rc, true, pBar, 0);
}

// Returns true even when there was nothing to paint, so a caller cannot use the result to tell
// whether pixels changed. bClient and rcEntire are not read.
bool CExtPaintManager::PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc,
                                               const RECT& rcEntire, LPARAM lParam)
{
    if (IsPaintable(dc, rc))
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, nullptr, lParam);
    return true;
}

// The gradient has a fixed length instead of stretching over rc: colour 3001 at the leading edge
// blends into 3000 over the first 686 pixels, and the remainder is plain 3000. rc therefore has to
// be the whole surface the gradient belongs to, not just the piece being repainted, or the blend
// would start again in every piece.
bool CExtPaintManagerOffice2003::PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc,
                                                         const RECT& rcEntire, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::PaintDockAreaBackground(bClient, dc, rc, rcEntire, lParam);
    if (!IsPaintable(dc, rc))
        return true;
    HDC hDC = dc.GetSafeHdc();
    const COLORREF clrEnd = LookupColor(3000, nullptr, lParam);
    const COLORREF clrLead = LookupColor(3001, nullptr, lParam);
    // Equal colours need no blend, so a single solid fill covers rc and the mirroring and
    // splitting below are skipped.
    if (clrEnd == clrLead) {
        extpaint::FillSolid(hDC, rc, clrEnd);
        return true;
    }
    // The leading edge is the left one, the right one in a mirrored DC.
    const bool bMirrored = (::GetLayout(hDC) & LAYOUT_RTL) != 0;
    const int kGradientLength = 686;
    RECT rcGradient = rc, rcRest = rc;
    // True from a width of 686 upwards. A width of 1000 gives 686 pixels of gradient and 314 of
    // plain colour. A width of 500 is not split, and the full blend is squeezed into those 500
    // pixels.
    const bool bWide = rc.right - rc.left > kGradientLength - 1;
    if (bWide)
        extpaint::SplitLeading(rc, kGradientLength, bMirrored, rcGradient, rcRest);
    // FillGradient takes its colours from left to right here, so a mirrored DC needs them swapped
    // to keep 3001 on the leading edge. SplitLeading is told of the mirroring for the same reason;
    // both must agree or the plain part would meet the wrong end of the blend.
    if (bMirrored)
        extpaint::FillGradient(hDC, rcGradient, clrEnd, clrLead, false, 64);
    else
        extpaint::FillGradient(hDC, rcGradient, clrLead, clrEnd, false, 64);
    if (bWide) {
        // At 16 bits or fewer the plain part also goes through the gradient routine, with the same
        // colour at both ends, so both sides of the seam are produced by the same drawing code.
        // Deeper screens take the direct solid fill.
        if (extpaint::ScreenBits() <= 16)
            extpaint::FillGradient(hDC, rcRest, clrEnd, clrEnd, false, 64);
        else
            extpaint::FillSolid(hDC, rcRest, clrEnd);
    }
    return true;
}

// An inherited background wins over the plain face colour. The result is false just when there is
// no window to measure, and PaintWindowAreaBackground relies on that to fall back to its own fill.
bool CExtPaintManager::PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (PaintInheritedBackground(bClient, dc, pWnd, lParam))
        return true;
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return false;
    RECT rc;
    // bClient tells which DC was passed in. For a client DC the client rectangle already starts at
    // 0,0. For a window DC the screen rectangle is moved there: a window at 100,50 to 300,90
    // becomes 0,0 to 200,40.
    if (bClient) {
        ::GetClientRect(hWnd, &rc);
    } else {
        ::GetWindowRect(hWnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
    }
    if (IsPaintable(dc, rc))
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pWnd, lParam);
    return true;
}

// Climbs the parent chain from pWnd, leaving out pWnd itself, to the nearest toolbar whose
// background should show through. Null means there is none. bFloating and bHorizontal describe the
// bar found and keep their defaults, false and true, where no branch sets them.
CControlBar* CExtPaintManager::FindToolBarBehind(CWnd* pWnd, bool& bFloating, bool& bHorizontal)
{
    bFloating = false;
    bHorizontal = true;
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    for (HWND hWalk = hWnd; hWalk != nullptr; hWalk = ::GetParent(hWalk)) {
        CWnd* pWalk = CWnd::FromHandlePermanent(hWalk);
        // A window without WS_CHILD or a frame window ends the search, so a bar beyond it is not
        // picked up. This is tested for the starting window too, which means a popup gets null at
        // once. FromHandlePermanent gives null for a window with no permanent MFC object, hence
        // the check before IsKindOf.
        if ((::GetWindowLongA(hWalk, GWL_STYLE) & WS_CHILD) == 0
            || (pWalk != nullptr && pWalk->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
            return nullptr;
        if (hWalk == hWnd || !IsObjectOfClassName(pWalk, "CExtToolControlBar"))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pWalk);
        // MFC sets m_pDockBar for a floating bar as well, since its mini frame holds a dock bar of
        // its own, so this branch serves docked and floating bars alike.
        if (pBar->m_pDockBar != nullptr) {
            // Panels, menu bars and docked toolbars without a border are passed over rather than
            // ending the search, so a toolbar further up the chain can still be found.
            if (IsObjectOfClassName(pBar, "CExtPanelControlBar")
                || IsObjectOfClassName(pBar, "CExtMenuControlBar")
                || IsDockedToolBarWithoutBorder(pBar))
                continue;
            bFloating = pBar->IsFloating() != FALSE;
            if (const CExtPmControlBarQuery* pQuery = dynamic_cast<const CExtPmControlBarQuery*>(pBar))
                bHorizontal = !pQuery->PmIsDockedVertically();
            return pBar;
        }
        const CExtPmToolBarQuery* pQuery = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
        // A toolbar outside any dock bar counts when its 0x04 flag is set. It has no dock bar to
        // give its direction, so the alignment style decides: left or right alignment means
        // vertical. bFloating stays false.
        if (pQuery != nullptr && (pQuery->PmGetToolBarFlags() & 0x04) != 0) {
            bHorizontal = (pBar->GetBarStyle() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
            return pBar;
        }
    }
    return nullptr;
}

// Makes a child window look transparent by painting the part of its toolbar's gradient that lies
// beneath it. False tells the caller that no toolbar background applies and that it has to paint
// one itself.
bool CExtPaintManagerOffice2003::PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd,
                                                        LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintDockBarBackground(bClient, dc, pWnd, lParam);
    if (PaintInheritedBackground(bClient, dc, pWnd, lParam))
        return true;
    if (!ShouldInheritBackground(pWnd, lParam))
        return false;
    bool bFloating = false, bHorizontal = true;
    CControlBar* pBar = FindToolBarBehind(pWnd, bFloating, bHorizontal);
    // A bar is found only by starting from a real window handle, so past this test pWnd and its
    // handle are known to be non-null and can be used unchecked.
    if (pBar == nullptr)
        return false;
    HWND hWnd = pWnd->GetSafeHwnd();
    // A toolbar that paints its rows separately gets the first chance. The single gradient over
    // the whole bar below is the fallback when that helper reports false.
    if (extpaint::PaintToolBarRowsBehind(*this, bClient, dc, pBar, hWnd))
        return true;
    // The bar's client area in the window's client or window coordinates: the gradient
    // is laid over the whole bar and the window shows its part of it.
    RECT rcBar;
    ::GetClientRect(pBar->GetSafeHwnd(), &rcBar);
    ::MapWindowPoints(pBar->GetSafeHwnd(), hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    // rcBar is in client coordinates, but a window DC has its origin at the outer corner of the
    // window. With the window at 100,50 and its client origin at 103,53 on screen, the bar
    // rectangle has to move by 3,3 or the gradient would be out of line with the bar.
    if (!bClient) {
        RECT rcWindow, rcClient = { 0, 0, 0, 0 };
        ::GetWindowRect(hWnd, &rcWindow);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 1);
        ::OffsetRect(&rcBar, rcClient.left - rcWindow.left, rcClient.top - rcWindow.top);
    }
    // rcBar is usually larger than the window and may start at negative coordinates. That is
    // intended: the DC's clipping cuts it down, and the colours stay in step with the neighbouring
    // parts of the bar.
    if (!IsPaintable(dc, rcBar))
        return true;
    HDC hDC = dc.GetSafeHdc();
    if (bFloating) {
        const COLORREF clrTop = LookupColor(3000, pWnd, lParam);
        const COLORREF clrBottom = LookupColor(3001, pWnd, lParam);
        const bool bMirrored = (::GetLayout(hDC) & LAYOUT_RTL) != 0;
        extpaint::FillGradient(hDC, rcBar, bMirrored ? clrBottom : clrTop,
                               bMirrored ? clrTop : clrBottom, true);
    } else if (IsThemedColorSchemeActive()) {
        extpaint::FillTwoPartGradient(hDC, rcBar, LookupColor(3039, pWnd, lParam),
                                      LookupColor(3040, pWnd, lParam),
                                      LookupColor(3041, pWnd, lParam), bHorizontal, 5, 11);
    } else {
        // The direction argument is bHorizontal, so a horizontal bar is shaded from top to bottom
        // and a vertical one from left to right. The blend thus runs across the bar, not along it.
        extpaint::FillGradient(hDC, rcBar, LookupColor(3015, pWnd, lParam),
                               LookupColor(3017, pWnd, lParam), bHorizontal);
    }
    return true;
}

// Returns true on each path, without a window too, where PaintDockBarBackground reports false. The
// result therefore does not prove that anything was drawn.
bool CExtPaintManager::PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return true;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    if (IsPaintable(dc, rc))
        FillRectIdx(dc, rc, COLOR_3DFACE, pWnd, lParam);
    return true;
}

// The inherited background is asked for after the rectangle test, so an empty rc costs no further
// work. The plain fill is used when nothing is inherited.
void CExtPaintManager::PaintDockSiteBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    if (PaintInheritedBackground(true, dc, pHelperSrc, lParam))
        return;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
}

// Paints the ring between rcOuter and rcInner to match the surroundings and the inside in the
// window colour. A background from PaintDockBarBackground is preferred; without one the whole of
// rcOuter gets the face colour first. An unpaintable rcInner, such as one for a window with no
// inner area, just skips the second fill.
void CExtPaintManager::PaintWindowAreaBackground(CDC& dc, const RECT& rcOuter,
                                                 const RECT& rcInner, CObject* pHelperSrc,
                                                 LPARAM lParam)
{
    if (!IsPaintable(dc, rcOuter))
        return;
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd != nullptr && ShouldInheritBackground(pHelperSrc, lParam)) {
        HDC hDC = dc.GetSafeHdc();
        // The saved state undoes the clip changes made for the children. The restore comes before
        // bPainted is examined, so both outcomes go on with the caller's own clip.
        const int nSaved = ::SaveDC(hDC);
        // Visible children paint themselves; keep them out of the clip.
        ExcludeChildWindowsFromClip(hDC, hWnd);
        // This call is virtual, so a derived look supplies its gradient here while the rest of the
        // method stays shared. The DC is treated as a client DC.
        const bool bPainted = PaintDockBarBackground(true, dc, pWnd, lParam);
        ::RestoreDC(hDC, nSaved);
        if (bPainted) {
            // By now the clip is restored, so this fill is not held back from the areas of child
            // windows by the exclusion above.
            if (IsPaintable(dc, rcInner))
                FillRectIdx(dc, rcInner, COLOR_WINDOW, pHelperSrc, lParam);
            return;
        }
    }
    FillRectIdx(dc, rcOuter, CLR_3DFACE_OUT, pHelperSrc, lParam);
    if (IsPaintable(dc, rcInner))
        FillRectIdx(dc, rcInner, COLOR_WINDOW, pHelperSrc, lParam);
}

// ---- grippers and captions -----------------------------------------------------------------

void CExtPaintManager::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // The same bits are used by the gripper painters of all the looks: 0x01 active, 0x02 floating,
    // 0x04 horizontal bar, 0x08 caption. In m_nOptions, 0x08 brings the caller's own colours, 0x02
    // leaves out the caption face and 0x04 reverses the blend and right-aligns the text.
    const bool bActive = (data.m_nFlags & 0x01) != 0, bFloating = (data.m_nFlags & 0x02) != 0;
    const bool bHorzBar = (data.m_nFlags & 0x04) != 0, bCaption = (data.m_nFlags & 0x08) != 0;
    RECT rc = data.m_rcGripper;
    // Neither floating nor a caption means a plain drag handle, which has no text and returns
    // early. For a horizontal bar at left 0 the two ridges cover x 4 to 7 and 7 to 10; a vertical
    // bar has them stacked downwards.
    if (!bFloating && !bCaption) {
        // Two raised 3-pixel bars.
        RECT rcBar;
        if (bHorzBar) {
            ::SetRect(&rcBar, rc.left + 4, rc.top + 1, rc.left + 7, rc.bottom);
        } else {
            rc.left += 1;
            ::SetRect(&rcBar, rc.left, rc.top + 4, rc.right, rc.top + 7);
        }
        for (int i = 0; i < 2; ++i) {
            Frame3DIdx(dc, rcBar, CLR_3DHILIGHT_OUT, CLR_3DSHADOW_OUT, pSrc, lParam);
            if (bHorzBar)
                ::OffsetRect(&rcBar, 3, 0);
            else
                ::OffsetRect(&rcBar, 0, 3);
        }
        return;
    }
    // A docked caption leaves a one-pixel margin around its face, while a floating one fills the
    // gripper rectangle to its edge.
    if (!bFloating)
        ::InflateRect(&rc, -1, -1);
    COLORREF clrText;
    // The caller's colours take precedence, and this fill happens even when option 0x02 is set.
    // That does no harm after a derived look has already filled the face, since the same m_clrBack
    // is used again.
    if ((data.m_nOptions & 0x08) != 0) {
        clrText = data.m_clrText;
        extpaint::FillSolid(hDC, rc, data.m_clrBack);
    } else if (!bCaption) {
        clrText = LookupColor(COLOR_HIGHLIGHTTEXT, pSrc, lParam);
        extpaint::FillSolid(hDC, rc, LookupColor(COLOR_HIGHLIGHT, pSrc, lParam));
    } else {
        clrText = LookupColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, pSrc, lParam);
        // Option 0x02 skips the face but not the text colour chosen just before. This is how a
        // derived look can paint its own face and then call this method for the text.
        if ((data.m_nOptions & 0x02) == 0) {
            const COLORREF clr1 = LookupColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, pSrc, lParam);
            const COLORREF clr2 = LookupColor(bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION, pSrc, lParam);
            if (!CaptionGradientsAvailable())
                extpaint::FillSolid(hDC, rc, clr1);
            else if (bHorzBar)
                extpaint::FillGradient(hDC, rc, clr2, clr1, true, 256);
            else if ((data.m_nOptions & 0x04) != 0)
                extpaint::FillGradient(hDC, rc, clr2, clr1, false, 256);
            else
                extpaint::FillGradient(hDC, rc, clr1, clr2, false, 256);
        }
    }
    // Of the two caption fonts, the regular one goes to docked captions; everything floating gets
    // the bold one. The flat look chooses by the caption bit alone, so a floating caption differs
    // between them.
    PaintGripperText(dc, data, clrText,
                     (bCaption && !bFloating) ? m_hFontCaptionCopy : m_hFontCaptionBoldCopy);
}

// Shared last step of the gripper painters. It draws nothing for a null or empty caption or an
// empty text rectangle, and puts back font, text colour and background mode, so callers need not
// save the DC for it.
void CExtPaintManager::PaintGripperText(CDC& dc, PAINTGRIPPERDATA& data, COLORREF clrText,
                                        HFONT hFont)
{
    const RECT& rcText = data.m_rcText;
    if (data.m_sCaption == nullptr || *data.m_sCaption == '\0' || rcText.right <= rcText.left
        || rcText.bottom <= rcText.top)
        return;
    HDC hDC = dc.GetSafeHdc();
    // Without a caption font the menu font stands in, so a caption can still be drawn.
    if (hFont == nullptr)
        hFont = m_hFontMenu;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if ((data.m_nOptions & 0x04) != 0)
        nFlags |= DT_RIGHT;
    // The caption of a horizontal bar is turned by 270 degrees because its gripper is a tall strip
    // at the side. Other captions are drawn level.
    const int nAngle = (data.m_nFlags & 0x04) != 0 ? 270 : 0;
    RECT rcDraw = rcText;
    // The rich text routine is optional: when no entry point is available, DrawTextAngle draws
    // with the same flags and angle. rcDraw is a copy because the routine takes a writable
    // rectangle and data.m_rcText should stay unchanged.
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        pfnDrawText(0, nAngle, hDC, data.m_sCaption, -1, &rcDraw, nFlags, 0);
    else
        extpaint::DrawTextAngle(hDC, data.m_sCaption, rcDraw, nFlags, nAngle);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

// Flat version of the gripper, also used by the gradient looks as their fallback and to finish
// their captions. Captions and floating bars get a face, a frame where needed and text; a plain
// handle gets a row of short dashes.
void CExtPaintManagerXP::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bActive = (data.m_nFlags & 0x01) != 0, bFloating = (data.m_nFlags & 0x02) != 0;
    const bool bHorzBar = (data.m_nFlags & 0x04) != 0, bCaption = (data.m_nFlags & 0x08) != 0;
    RECT rc = data.m_rcGripper;
    if (bFloating || bCaption) {
        const bool bOwn = (data.m_nOptions & 0x08) != 0;
        // Here option 0x02 suppresses the fill in all cases, the caller's own back colour
        // included, whereas the base look lets that colour through. The frame and the text below
        // are still drawn.
        if ((data.m_nOptions & 0x02) == 0) {
            COLORREF clrBack;
            if (bOwn)
                clrBack = data.m_clrBack;
            else if (!bCaption)
                clrBack = LookupColor(COLOR_3DSHADOW, pSrc, lParam);
            else
                clrBack = LookupColor(bActive ? COLOR_HIGHLIGHT : 2000, pSrc, lParam);
            extpaint::FillSolid(hDC, rc, clrBack);
        }
        if (bCaption && !bActive && !bFloating)
            extpaint::FrameSolid(hDC, rc, LookupColor(COLOR_3DSHADOW, pSrc, lParam));
        COLORREF clrText;
        const UINT nTheme = GetThemeNameResId();
        if (bOwn)
            clrText = data.m_clrText;
        else if (((nTheme == 29754 || nTheme == 29755) && g_PaintManagerHolder.IsWinVistaOrLater()) || !bActive)
            clrText = LookupColor(COLOR_BTNTEXT, pSrc, lParam);
        else if ((nTheme == 29752 || nTheme == 29754) && GetLunaColorScheme() == 3)
            clrText = LookupColor(COLOR_WINDOW, pSrc, lParam);
        else
            clrText = LookupColor(COLOR_HIGHLIGHTTEXT, pSrc, lParam);
        PaintGripperText(dc, data, clrText, bCaption ? m_hFontCaptionCopy : m_hFontCaptionBoldCopy);
        return;
    }
    // The handle's background stops one pixel short of the gripper's edge on each side, while the
    // dashes below are placed from the full rectangle.
    RECT rcFill = rc;
    ::InflateRect(&rcFill, -1, -1);
    FillRectIdx(dc, rcFill, CLR_3DFACE_OUT, pSrc, lParam);
    const COLORREF clrDash = LookupColor(2013, pSrc, lParam);
    if (bHorzBar) {
        const int x = rc.left + 5, yTop = rc.top + 1, yBottom = rc.bottom - 2;
        const int n = (yBottom - yTop) / 2;
        // Counting back from the end puts any spare pixel at the start. For top 0 and bottom 22
        // the range is 1 to 20, so n is 9 and the dashes lie at y 3, 5 and so on to 19. A gripper
        // too short for a dash makes n zero or less and draws none.
        for (int i = 0, y = yBottom - 2 * n + 1; i < n; ++i, y += 2)
            extpaint::LineSolid(hDC, x, y, x + 3, y, clrDash);
    } else {
        ::OffsetRect(&rc, 1, 0);
        // The same layout turned on its side, after a shift of one pixel to the right. With left 0
        // and right 22 before the shift, xRight is 22, n is 9 and the dashes stand at x 5, 7 and
        // so on to 21.
        const int y = rc.top + 5, xLeft = rc.left + 2, xRight = rc.right - 1;
        const int n = (xRight - xLeft) / 2;
        for (int i = 0, x = xRight - 2 * n + 1; i < n; ++i, x += 2)
            extpaint::LineSolid(hDC, x, y, x, y + 3, clrDash);
    }
}

// ---- bar borders and caption buttons -------------------------------------------------------

bool CExtPaintManager::IsDockedToolBarWithoutBorder(CObject* pObject)
{
    // Any condition that fails gives false, and a null object fails the first cast. Both the MFC
    // bar and the query interface are needed, since docking state comes from the one and the
    // border setting from the other. The search for a toolbar and the border painters share this
    // answer, so they treat the same bars as borderless.
    CControlBar* pBar = dynamic_cast<CControlBar*>(pObject);
    const CExtPmToolBarQuery* pQuery = dynamic_cast<const CExtPmToolBarQuery*>(pObject);
    return pBar != nullptr && pQuery != nullptr && pBar->m_pDockBar != nullptr
        && !pBar->IsFloating() && IsObjectOfClassName(pObject, "CExtToolControlBar")
        && pQuery->PmIsNoBorderWhenDocked();
}

// Fills the area around the client rectangle and draws nFrames nested frames, each one pixel
// further in. pColorIds must hold two ids per frame, outermost first. With nFrames at 0 the array
// is not read and the fill alone remains. A docked toolbar without a border gets neither.
void CExtPaintManager::PaintBarFrames(CDC& dc, PAINTDOCKFRAMEDATA& data, int nFrames,
                                      const int* pColorIds)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcWindow))
        return;
    const RECT& rcIn = data.m_rcClient;
    ::ExcludeClipRect(hDC, rcIn.left, rcIn.top, rcIn.right, rcIn.bottom);
    if (!IsDockedToolBarWithoutBorder(data.m_pHelperSrc)) {
        RECT rc = data.m_rcWindow;
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, data.m_pHelperSrc, data.m_lParam);
        for (int i = 0; i < nFrames; ++i, pColorIds += 2) {
            Frame3DIdx(dc, rc, pColorIds[0], pColorIds[1], data.m_pHelperSrc, data.m_lParam);
            ::InflateRect(&rc, -1, -1);
        }
    }
    // The caller's DC is a window DC: the client area stays excluded.
    ::IntersectClipRect(hDC, data.m_rcWindow.left, data.m_rcWindow.top, data.m_rcWindow.right,
                        data.m_rcWindow.bottom);
}

// A floating bar uses both pairs of the table, a docked one just the second pair. Flag 0x04
// removes the docked frame, yet PaintBarFrames still fills the border area with the face colour.
void CExtPaintManager::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    static const int s_arrFloating[4] = { CLR_3DFACE_OUT, CLR_3DDKSHADOW_OUT, CLR_3DHILIGHT_OUT,
                                          CLR_3DSHADOW_OUT };
    if ((data.m_nFlags & 0x02) != 0)
        PaintBarFrames(dc, data, 2, s_arrFloating);
    else
        PaintBarFrames(dc, data, (data.m_nFlags & 0x04) == 0 ? 1 : 0, s_arrFloating + 2);
}

namespace {

// A caption button's rectangle made well ordered.
RECT NormalizedRect(const RECT& rcIn)
{
    RECT rc = rcIn;
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    return rc;
}

// An odd width or height loses its first column or row, so that glyphs centre evenly.
void MakeEvenSized(RECT& rc)
{
    // The far edge stays put and the near one moves: left 10 and right 25 is 15 wide, so left
    // becomes 11 and the width 14. An even size is left alone.
    if ((rc.right - rc.left) % 2 != 0)
        rc.left += 1;
    if ((rc.bottom - rc.top) % 2 != 0)
        rc.top += 1;
}

} // namespace

// Classic raised button in plain system colours. It reads GetSysColor directly rather than
// LookupColor, so a look's own colour table has no effect on it.
void CExtPaintManager::PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0;
    RECT rc = NormalizedRect(data.m_rcClient);
    MakeEvenSized(rc);
    // Without flag 0x20 the face grows by a pixel on each side, and afterwards the left and top
    // edges move out by one more. A rectangle of 0,0 to 16,16 ends as -2,-2 to 17,17, so the
    // button paints outside m_rcClient.
    if ((data.m_nFlags & 0x20) == 0)
        ::InflateRect(&rc, 1, 1);
    rc.left -= 1;
    rc.top -= 1;
    extpaint::FillSolid(hDC, rc, ::GetSysColor(COLOR_BTNFACE));
    RECT rcGlyph = rc;
    // The glyph moves with the pushed flag even when the button is disabled, but the sunken frame
    // below also needs the enabled flag. A disabled pushed button thus shows a shifted grey glyph
    // in a raised frame.
    if (bPushed)
        ::OffsetRect(&rcGlyph, 1, 1);
    PaintGlyphEntry(dc, rcGlyph, data.m_nGlyph == 1 ? 21 : data.m_nGlyph,
                    ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (bPushed && bEnabled) {
        Frame3DColor(dc, rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
        return;
    }
    // Hovering adds an outer ring and moves rc inwards, so the usual raised frame below becomes
    // the inner ring. Without it that frame sits on the outer edge.
    if (bEnabled && bHover) {
        Frame3DColor(dc, rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
        ::InflateRect(&rc, -1, -1);
    }
    Frame3DColor(dc, rc, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

// ---- the flat look -------------------------------------------------------------------------

void CExtPaintManagerXP::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcWindow))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // The client area is excluded from the clip from here on, so each way out below has to pass
    // through RestoreDC to give the caller its clip back.
    const int nSaved = ::SaveDC(hDC);
    const RECT& rcIn = data.m_rcClient;
    ::ExcludeClipRect(hDC, rcIn.left, rcIn.top, rcIn.right, rcIn.bottom);
    RECT rc = data.m_rcWindow;
    const COLORREF clrShadow = LookupColor(COLOR_3DSHADOW, pSrc, lParam);
    // A floating frame is three nested one-pixel rings: two in the shadow colour, then one in 2009
    // or 2010 depending on flag 0x04. The four corner pixels of the innermost ring are painted in
    // the shadow colour again, which makes its corners look rounded. Docked bars take the path
    // below.
    if ((data.m_nFlags & 0x02) != 0) {
        extpaint::FrameSolid(hDC, rc, clrShadow);
        ::InflateRect(&rc, -1, -1);
        extpaint::FrameSolid(hDC, rc, clrShadow);
        ::InflateRect(&rc, -1, -1);
        extpaint::FrameSolid(hDC, rc, LookupColor((data.m_nFlags & 0x04) != 0 ? 2009 : 2010, pSrc, lParam));
        ::SetPixelV(hDC, rc.left, rc.top, clrShadow);
        ::SetPixelV(hDC, rc.right - 1, rc.top, clrShadow);
        ::SetPixelV(hDC, rc.left, rc.bottom - 1, clrShadow);
        ::SetPixelV(hDC, rc.right - 1, rc.bottom - 1, clrShadow);
        ::RestoreDC(hDC, nSaved);
        return;
    }
    // The fill and frame are skipped for a borderless docked toolbar, but the high-contrast
    // outline and the low-colour outline that follow are decided separately and can still be
    // drawn.
    if (!IsDockedToolBarWithoutBorder(pSrc)) {
        FillRectIdx(dc, rc, CLR_3DFACE_OUT, pSrc, lParam);
        if ((data.m_nFlags & 0x04) == 0)
            extpaint::FrameSolid(hDC, rc, LookupColor(COLOR_3DFACE, pSrc, lParam));
    }
    // In high contrast a docked toolbar shows where it ends.
    if (IsHighContrastMode() && IsObjectOfClassName(pSrc, "CExtToolControlBar")
        && !IsObjectOfClassName(pSrc, "CExtMenuControlBar")) {
        const COLORREF clrOldText = ::SetTextColor(hDC, clrShadow);
        ::DrawFocusRect(hDC, &rc);
        ::SetTextColor(hDC, clrOldText);
    }
    // Screens of 8 bits or fewer get a patterned outline, unless flag 0x08 turns it off.
    if (extpaint::ScreenBits() <= 8 && (data.m_nFlags & 0x08) == 0) {
        // CreateBitmap expects each monochrome scan line to be aligned to a WORD, so the eight
        // rows are stored as WORDs although the bitmap is 8 pixels wide.
        static const WORD s_pattern[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 };
        HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, s_pattern);
        HBRUSH hBrush = hPattern != nullptr ? ::CreatePatternBrush(hPattern) : nullptr;
        HPEN hPen = nullptr;
        if (hBrush != nullptr) {
            // A pen with a pattern has to be a geometric one made by ExtCreatePen, with the bitmap
            // handle passed in lbHatch. If any step fails, a solid shadow pen takes its place, and
            // after that the stock black pen, so there is a pen to select in each case. The stock
            // pen leaves hPen null and so is not deleted.
            LOGBRUSH lb = { BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hPattern) };
            hPen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &lb, 0, nullptr);
        }
        if (hPen == nullptr)
            hPen = ::CreatePen(PS_SOLID, 1, clrShadow);
        HGDIOBJ hOldPen = ::SelectObject(hDC, hPen != nullptr ? static_cast<HGDIOBJ>(hPen)
                                                               : ::GetStockObject(BLACK_PEN));
        // Option 0x02 chooses square corners; otherwise two pixels are cut from each corner. For
        // 0,0 to 100,20 the cut outline runs 2,0 then 97,0 then 99,2 then 99,17 and so on round.
        // Polyline does not close a figure, which is why the first point is repeated at the end of
        // both arrays.
        if ((m_nXpOptions & 0x02) != 0) {
            const POINT pts[5] = { { rc.left, rc.top }, { rc.right - 1, rc.top },
                                   { rc.right - 1, rc.bottom - 1 }, { rc.left, rc.bottom - 1 },
                                   { rc.left, rc.top } };
            ::Polyline(hDC, pts, 5);
        } else {
            const POINT pts[9] = { { rc.left + 2, rc.top }, { rc.right - 3, rc.top },
                                   { rc.right - 1, rc.top + 2 }, { rc.right - 1, rc.bottom - 3 },
                                   { rc.right - 3, rc.bottom - 1 }, { rc.left + 2, rc.bottom - 1 },
                                   { rc.left, rc.bottom - 3 }, { rc.left, rc.top + 2 },
                                   { rc.left + 2, rc.top } };
            ::Polyline(hDC, pts, 9);
        }
        ::SelectObject(hDC, hOldPen);
        // The old pen is back in the DC before this point, because GDI does not delete a pen that
        // is still selected. The pattern bitmap is released last, after the pen and brush made
        // from it.
        if (hPen != nullptr)
            ::DeleteObject(hPen);
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
        if (hPattern != nullptr)
            ::DeleteObject(hPattern);
    }
    ::RestoreDC(hDC, nSaved);
}

// Flat button: an idle one is a bare glyph on whatever lies behind it, while a hovered or pushed
// one gets a filled face and a frame.
void CExtPaintManagerXP::PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0, bBarActive = (data.m_nFlags & 0x08) != 0;
    const bool bOnCaption = (data.m_nFlags & 0x20) == 0;
    COLORREF clrGlyph = RGB(0, 0, 0);
    // Black remains for an enabled button that is hovered or pushed, since its glyph stands on the
    // highlighted face. An idle one takes the dark shadow colour if its bar is active and flag
    // 0x10 is clear, otherwise the highlight text colour.
    if (!bEnabled)
        clrGlyph = LookupColor(COLOR_3DSHADOW, pSrc, lParam);
    else if (!bHover && !bPushed)
        clrGlyph = LookupColor((bBarActive && (data.m_nFlags & 0x10) == 0) ? COLOR_3DDKSHADOW
                                                                          : COLOR_HIGHLIGHTTEXT,
                               pSrc, lParam);
    RECT rc = NormalizedRect(data.m_rcClient);
    // Pushed wins over hovered when both bits are set. The frame lies one pixel outside the filled
    // rectangle, so it also lands outside m_rcClient.
    if (bHover || bPushed) {
        FillRectIdx(dc, rc, bPushed ? 2003 : CLR_3DFACE_IN, pSrc, lParam);
        RECT rcFrame = rc;
        ::InflateRect(&rcFrame, 1, 1);
        extpaint::FrameSolid(hDC, rcFrame,
                             LookupColor((data.m_nFlags & 0x10) != 0 ? 2003 : 2004, pSrc, lParam));
    }
    // Done after the face is filled, so the highlight keeps the full button size and just the
    // glyph's rectangle is trimmed.
    MakeEvenSized(rc);
    // Glyph 1 is swapped for 16 on an active bar when flag 0x20 is clear. The classic button swaps
    // the same glyph for 21 without conditions.
    const int nGlyph = (data.m_nGlyph == 1 && bBarActive && bOnCaption) ? 16 : data.m_nGlyph;
    PaintGlyphEntry(dc, rc, nGlyph, clrGlyph);
}

// ---- the gradient look ---------------------------------------------------------------------

namespace {

// The client area of a bar in its window coordinates.
bool BarClientInWindow(CWnd* pBar, RECT& rcClient)
{
    // On failure rcClient is left as it was, so callers can preset a fallback. Both rectangles are
    // taken to screen coordinates and subtracted: with the window at 200,100 and its client area
    // starting at 211,102, the result starts at 11,2.
    HWND hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return false;
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    return true;
}

} // namespace

// Draws a line of embossed dots, running down the gripper of a horizontal bar and across that of a
// vertical one. nSpanStart and nSpanEnd are limits along that line, in the DC's coordinates. A
// span under 4 pixels, or a reversed one, draws nothing.
void CExtPaintManagerOffice2003::PaintGripDots(CDC& dc, const RECT& rcGripper, int nSpanStart,
                                               int nSpanEnd, bool bHorizontalBar,
                                               CObject* pHelperSrc, LPARAM lParam)
{
    HDC hDC = dc.GetSafeHdc();
    const int nPitch = 4, nDot = 2;
    const int nCount = (nSpanEnd - nSpanStart) / nPitch;
    if (hDC == nullptr || nCount <= 0)
        return;
    const COLORREF clrLight = LookupColor(3002, pHelperSrc, lParam);
    const COLORREF clrDark = LookupColor(3003, pHelperSrc, lParam);
    RECT rc = rcGripper;
    if (bHorizontalBar)
        ::OffsetRect(&rc, 1, 0);
    else
        ::OffsetRect(&rc, 0, 1);
    // Centres the dots across the gripper after its one-pixel shift. A gripper from 0 to 10
    // becomes 1 to 11, which puts the dots at 1 + (10 - 2) / 2 = 5.
    const int nAcross = bHorizontalBar ? rc.left + (rc.right - rc.left - nDot) / 2
                                       : rc.top + (rc.bottom - rc.top - nDot) / 2;
    // The row is lined up with the end of the span and the spare pixels fall at the start. A span
    // from 7 to 20 holds 13 / 4 = 3 dots, at 8, 12 and 16.
    int nAlong = nSpanEnd - nCount * nPitch;
    for (int i = 0; i < nCount; ++i, nAlong += nPitch) {
        const int x = bHorizontalBar ? nAcross : nAlong;
        const int y = bHorizontalBar ? nAlong : nAcross;
        // The light square goes first, one pixel down and to the right, and the dark one then
        // covers most of it, leaving a lit edge. In the other order the dark dot would be partly
        // hidden. The pair takes 3 of the 4 pixels, so neighbouring dots stay one pixel apart.
        RECT rcLight = { x + 1, y + 1, x + 1 + nDot, y + 1 + nDot };
        extpaint::FillSolid(hDC, rcLight, clrLight);
        RECT rcDark = { x, y, x + nDot, y + nDot };
        extpaint::FillSolid(hDC, rcDark, clrDark);
    }
}

// Decides whether the toolbar gradient continues under the gripper. Menu bars, panels and docked
// toolbars without a border are refused, as in FindToolBarBehind, which keeps the gripper in step
// with the child windows. In a dock bar other kinds of control bar pass too.
bool CExtPaintManagerOffice2003::HasToolbarFaceBehindGrip(CControlBar* pBar)
{
    if (pBar == nullptr || IsObjectOfClassName(pBar, "CExtMenuControlBar")
        || IsObjectOfClassName(pBar, "CExtPanelControlBar"))
        return false;
    const bool bToolBar = IsObjectOfClassName(pBar, "CExtToolControlBar");
    const CExtPmToolBarQuery* pQuery = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
    if (pBar->m_pDockBar != nullptr)
        return !(bToolBar && pQuery != nullptr && pQuery->PmIsNoBorderWhenDocked());
    // Outside a dock bar only a toolbar that is painted as docked has the face.
    return bToolBar && pQuery != nullptr && (pQuery->PmGetToolBarFlags() & 0x04) != 0;
}

// Extends the bar's gradient over its gripper, which lies in the non-client area, so dc is a
// window DC and rcClient must be in window coordinates as BarClientInWindow gives them.
// PaintGripDots has to come afterwards, or this fill would cover the dots.
void CExtPaintManagerOffice2003::PaintToolbarFaceBehindGrip(CDC& dc, CControlBar* pBar,
                                                            const RECT& rcClient, bool bHorzBar)
{
    if (!HasToolbarFaceBehindGrip(pBar))
        return;
    HDC hDC = dc.GetSafeHdc();
    // The client area reaches out to the window's edge on the gripper side.
    RECT rcArea = rcClient;
    if (bHorzBar)
        rcArea.left = 0;
    else
        rcArea.top = 0;
    if (::IsRectEmpty(&rcArea))
        return;
    SIZE sizeRounding = { 0, 0 };
    GetBarCornerRounding(sizeRounding);
    const bool bRounded = sizeRounding.cx > 0 && sizeRounding.cy > 0;
    const int nSaved = ::SaveDC(hDC);
    if (bRounded) {
        // The right and bottom edges of a GDI region are exclusive, hence the extra pixel. RGN_AND
        // narrows the clip already in force instead of replacing it, and the DC keeps its own
        // copy, so the region can be deleted at once. If it cannot be created the face is simply
        // square.
        HRGN hRgn = ::CreateRoundRectRgn(rcArea.left, rcArea.top, rcArea.right + 1,
                                         rcArea.bottom + 1, sizeRounding.cx, sizeRounding.cy);
        if (hRgn != nullptr) {
            ::ExtSelectClipRgn(hDC, hRgn, RGN_AND);
            ::DeleteObject(hRgn);
        }
    }
    // The theme's toolbar gradient, as behind the toolbar's child windows, over the
    // whole bar.
    PaintGradientRect(dc, rcArea, bHorzBar, pBar, 0);
    // The outline is one line along the far side of a rounded bar, and -1 means the look has no
    // outline colour. It is drawn while the rounded clip still applies, so its ends follow the
    // corners. For a horizontal bar with its bottom at 26 it lies at y 24.
    if (bRounded && m_nOutlineColorId != -1) {
        const COLORREF clrLine = LookupColor(m_nOutlineColorId, pBar, 0);
        if (bHorzBar)
            extpaint::LineSolid(hDC, rcArea.left, rcArea.bottom - 2, rcArea.right,
                                rcArea.bottom - 2, clrLine);
        else
            extpaint::LineSolid(hDC, rcArea.right - 2, rcArea.top, rcArea.right - 2,
                                rcArea.bottom, clrLine);
    }
    ::RestoreDC(hDC, nSaved);
}

// Splits grippers three ways. High contrast, floating frames, shallow screens and sources that are
// neither control bars nor sliders get the flat look; captions and sliders get a gradient under
// the flat caption; the remaining docked bars get the toolbar face with dots.
void CExtPaintManagerOffice2003::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    CControlBar* pBar = dynamic_cast<CControlBar*>(data.m_pHelperSrc);
    const bool bSlider = IsObjectOfClassName(data.m_pHelperSrc, "CExtDynAutoHideSlider");
    const bool bFloating = (data.m_nFlags & 0x02) != 0;
    if (IsHighContrastMode() || bFloating || (pBar == nullptr && !bSlider)
        || extpaint::ScreenBits() <= 8) {
        CExtPaintManagerXP::PaintGripper(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    const bool bActive = (data.m_nFlags & 0x01) != 0, bHorzBar = (data.m_nFlags & 0x04) != 0;
    const bool bCaption = (data.m_nFlags & 0x08) != 0;
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pHelperSrc);
    // Starts as the gripper rectangle, so if the window has no handle the dot span below is still
    // computed from usable values.
    RECT rcClient = data.m_rcGripper;
    const bool bHasClient = BarClientInWindow(pWnd, rcClient);
    if (bCaption || bSlider) {
        // Option 0x02 keeps the flat look from filling over the gradient painted next. data
        // belongs to the caller, so these bits remain set after the return.
        if (!bActive)
            data.m_nOptions |= 0x01 | 0x02;
        if (!bActive || bSlider) {
            RECT rc = data.m_rcGripper;
            // Ends the gradient 4 pixels above the client area. With the gripper's bottom at 22
            // and the client's top at 24 it stops at 20.
            if (bHasClient)
                rc.bottom = std::min<LONG>(rc.bottom, rcClient.top - 4);
            const COLORREF c0 = LookupColor(3000, data.m_pHelperSrc, data.m_lParam);
            const COLORREF c1 = LookupColor(3001, data.m_pHelperSrc, data.m_lParam);
            // Option 0x04 swaps the ends here just as PaintGripperText right-aligns the text for
            // it, so the blend follows the side on which the caption starts.
            if ((data.m_nOptions & 0x04) != 0)
                extpaint::FillGradient(hDC, rc, c1, c0, false, 256);
            else
                extpaint::FillGradient(hDC, rc, c0, c1, false, 256);
        }
        CExtPaintManagerXP::PaintGripper(dc, data);
        return;
    }
    if (pBar != nullptr && pBar->IsFloating()) {
        // A docked bar inside a floating frame keeps the flat look.
        CExtPaintManagerXP::PaintGripper(dc, data);
        return;
    }
    // pBar cannot be null any more: sliders have returned above, and other sources without a bar
    // were handed to the flat look. The face goes down before the dots.
    if (bHasClient && pBar != nullptr)
        PaintToolbarFaceBehindGrip(dc, pBar, rcClient, bHorzBar);
    // The dots follow the client area's extent rather than the gripper's, and the margin of 6 at
    // the far end is larger than the 4 at the near end. A client area from 3 to 26 gives a span of
    // 7 to 20.
    if (bHorzBar)
        PaintGripDots(dc, data.m_rcGripper, rcClient.top + 4, rcClient.bottom - 6, true,
                      data.m_pHelperSrc, data.m_lParam);
    else
        PaintGripDots(dc, data.m_rcGripper, rcClient.left + 4, rcClient.right - 6, false,
                      data.m_pHelperSrc, data.m_lParam);
}

// Draws nothing for a docked control bar on a screen deeper than 8 bits. High contrast, floating
// bars, shallow screens and sources that are not control bars still get the flat borders.
void CExtPaintManagerOffice2003::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    if (!IsHighContrastMode() && extpaint::ScreenBits() > 8 && (data.m_nFlags & 0x02) == 0
        && dynamic_cast<CControlBar*>(data.m_pHelperSrc) != nullptr)
        return;   // the gradient background covers it
    CExtPaintManagerXP::PaintBarBorders(dc, data);
}

void CExtPaintManagerOffice2003::PaintDockSiteBackground(CDC& dc, const RECT& rc,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    CWnd* pDockBar = dynamic_cast<CWnd*>(pHelperSrc);
    HWND hDockBar = pDockBar != nullptr ? pDockBar->GetSafeHwnd() : nullptr;
    // The running gradient is kept for CExtDockOuterBar objects with a live window, because the
    // mapping below needs that window's handle.
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8 || hDockBar == nullptr
        || !IsObjectOfClassName(pHelperSrc, "CExtDockOuterBar")) {
        CExtPaintManagerXP::PaintDockSiteBackground(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    if (PaintInheritedBackground(true, dc, pHelperSrc, lParam))
        return;
    // The gradient runs on across every dock bar of the frame: it is laid over the whole
    // client area of the frame, seen from this dock bar.
    HWND hFrame = ::GetParent(hDockBar);
    RECT rcFrame = rc;
    if (hFrame != nullptr) {
        ::GetClientRect(hFrame, &rcFrame);
        ::MapWindowPoints(hFrame, hDockBar, reinterpret_cast<POINT*>(&rcFrame), 2);
    }
    // The frame's rectangle goes in as the area to paint, so the gradient is measured from the
    // frame's leading edge and the DC's clipping keeps the drawing inside this dock bar. For a bar
    // 500 pixels into the frame rcFrame.left is -500, and in an unmirrored DC the 686-pixel blend
    // ends at 186. Passing rc instead would restart the gradient in each dock bar.
    PaintDockAreaBackground(true, dc, rcFrame, rc, lParam);
}

void CExtPaintManagerOffice2003::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar,
                                                        LPARAM lParam)
{
    // The frame's dock bars are its dock sites.
    PaintDockSiteBackground(dc, rc, pDockBar, lParam);
}

// ---- the Studio look -----------------------------------------------------------------------

void CExtPaintManagerStudio2005::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    // Narrows the cases down in order: high contrast goes to the flat look, grippers without the
    // caption bit to the gradient look, and caption styles other than 2 and 3 to the base look.
    // What is left gets its face here and its text from one of the parent looks.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintGripper(dc, data);
        return;
    }
    if ((data.m_nFlags & 0x08) == 0) {
        CExtPaintManagerOffice2003::PaintGripper(dc, data);
        return;
    }
    if (m_nCaptionStyle != 2 && m_nCaptionStyle != 3) {
        CExtPaintManager::PaintGripper(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bActive = (data.m_nFlags & 0x01) != 0, bHorzBar = (data.m_nFlags & 0x04) != 0;
    const RECT& rc = data.m_rcGripper;
    // Own colours come before everything else, then the depth test, so the blend of 4001 and 4002
    // is kept for active captions on screens deeper than 8 bits. An inactive caption is flat 4000.
    if ((data.m_nOptions & 0x08) != 0)
        extpaint::FillSolid(hDC, rc, data.m_clrBack);
    else if (extpaint::ScreenBits() <= 8)
        FillRectIdx(dc, rc, bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, pSrc, lParam);
    else if (!bActive)
        FillRectIdx(dc, rc, 4000, pSrc, lParam);
    else if (bHorzBar)
        extpaint::FillGradient(hDC, rc, LookupColor(4002, pSrc, lParam),
                               LookupColor(4001, pSrc, lParam), false, 256);
    else
        extpaint::FillGradient(hDC, rc, LookupColor(4001, pSrc, lParam),
                               LookupColor(4002, pSrc, lParam), true, 256);
    // The face is done: the look underneath draws the text only.
    data.m_nOptions |= 0x01 | 0x02;
    // The two parents differ in more than text colour: the flat look also frames an inactive
    // docked caption, and the base look does not. The option bits set above stay in the caller's
    // data.
    if (IsThemedColorSchemeActive())
        CExtPaintManagerXP::PaintGripper(dc, data);
    else
        CExtPaintManager::PaintGripper(dc, data);
}

// Both 0x02 and 0x04 must be set to reach the frames at the end. With 0x02 alone the masked value
// is 2, not 6, and the bar goes to the parent look, which passes floating bars on to the flat
// borders. Toolbars take that route whatever their flags.
void CExtPaintManagerStudio2005::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintBarBorders(dc, data);
        return;
    }
    // The floating frame of a resizable bar without its frame line.
    if (IsObjectOfClassName(data.m_pHelperSrc, "CExtToolControlBar")
        || (data.m_nFlags & 0x06) != 0x06) {
        CExtPaintManagerOffice2003::PaintBarBorders(dc, data);
        return;
    }
    static const int s_arrFrames[4] = { CLR_3DFACE_OUT, COLOR_3DDKSHADOW, COLOR_WINDOW,
                                        COLOR_3DSHADOW };
    PaintBarFrames(dc, data, 2, s_arrFrames);
}

void CExtPaintManagerStudio2005::PaintDockingCaptionButton(CDC& dc,
                                                           PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    // Buttons of an active bar's caption take the classic face, except a menu button
    // whose menu can be shown.
    if (!IsHighContrastMode() && (data.m_nFlags & 0x28) == 0x28) {
        const CExtPmCaptionMenuButtonQuery* pMenu =
            IsObjectOfClassName(data.m_pHelperSrc, "CExtBarNcAreaButtonMenu")
                ? dynamic_cast<const CExtPmCaptionMenuButtonQuery*>(data.m_pHelperSrc)
                : nullptr;
        // pMenu stays null for any class other than the menu button, so those buttons take the
        // classic face too. A menu button gets it while its menu is unavailable and otherwise the
        // flat one.
        if (pMenu == nullptr || !pMenu->PmIsMenuAvailable()) {
            CExtPaintManager::PaintDockingCaptionButton(dc, data);
            return;
        }
    }
    CExtPaintManagerXP::PaintDockingCaptionButton(dc, data);
}

// ---- work areas and small support answers --------------------------------------------------

void CExtPaintManager::PaintWorkAreaBackground(CDC& dc, const RECT& rc, CWnd* pWnd, LPARAM lParam)
{
    if (IsPaintable(dc, rc))
        FillRectIdx(dc, rc, COLOR_3DFACE, pWnd, lParam);
}

// Fades from the light colour beside the tab strip to the highlight colour on the opposite side.
// High contrast and screens of 8 bits or fewer use the plain fill of the base look.
void CExtPaintManagerOffice2003::PaintWorkAreaBackground(CDC& dc, const RECT& rc, CWnd* pWnd,
                                                         LPARAM lParam)
{
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8) {
        CExtPaintManager::PaintWorkAreaBackground(dc, rc, pWnd, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // The light colour lies on the side of the tab strip; a window without one counts as a
    // strip at the top.
    int nSide = 0;
    if (const CExtPmTabWndQuery* pTab = dynamic_cast<const CExtPmTabWndQuery*>(pWnd))
        nSide = pTab->PmTabGetOrientation();
    const COLORREF clrLight = LookupColor(COLOR_3DLIGHT, pWnd, lParam);
    const COLORREF clrHilight = LookupColor(COLOR_3DHILIGHT, pWnd, lParam);
    // Orientations 0 and 1 fade vertically, the others horizontally; 0 and 2 put the light colour
    // first. So 0 is light at the top, 1 at the bottom, 2 at the left, and 3, like any other
    // value, at the right.
    const bool bVertical = nSide == 0 || nSide == 1;
    const bool bLightFirst = nSide == 0 || nSide == 2;
    extpaint::FillGradient(dc.GetSafeHdc(), rc, bLightFirst ? clrLight : clrHilight,
                           bLightFirst ? clrHilight : clrLight, bVertical, 256);
}

// The base look leaves the font handle untouched and returns false; a derived look can override
// this to supply its own.
bool CExtPaintManager::AdjustControlFont(HFONT& hFont, CWnd* pWnd, LPARAM lParam)
{
    (void)hFont; (void)pWnd; (void)lParam;
    return false;
}

// This is a plain linear search for an exact match, so the values need not be sorted and numbers
// lying between two entries do not count. An empty list gives false. The list is passed by value,
// so each call works on a copy.
bool CExtPaintManager::IsPointInSortedRange(std::vector<int> arrValues, int nValue)
{
    return std::find(arrValues.begin(), arrValues.end(), nValue) != arrValues.end();
}

bool CExtPaintManager::IsDarkSkinVariant(int nVariant)
{
    // Built once, on the first call. Membership is exact: 17 is in the list and gives true, 16 is
    // not and gives false. A new dark variant has to be added here to be recognised.
    static const std::vector<int> s_arrDark = {3, 8, 9, 11, 12, 14, 15, 17,
                                               18, 19, 22, 23, 24, 25, 30, 32};
    return IsPointInSortedRange(s_arrDark, nVariant);
}

bool CExtPaintManager::IsSkinVariantInSecondSet(int nVariant)
{
    // Has no value in common with the dark list above, so a variant is in at most one of the two
    // sets, and one such as 5 is in neither.
    static const std::vector<int> s_arrSecond = {0, 4, 6, 26};
    return IsPointInSortedRange(s_arrSecond, nVariant);
}
