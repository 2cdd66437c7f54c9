// The tool bar paints its client area itself: the control bar's background, the row bands,
// every visible button and the separators, all through the current paint manager, off
// screen; and it tells the looks where its rows are behind a child window.
#include "CExtToolControlBar.h"
#include "CExtBarContentExpandButton.h"

#include "CExtMenuControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtCustomizeSite.h"

#include "ExtBarRibbonHooks.h"
#include "ExtBarMenuTracking.h"
#include "ExtMemoryDC.h"
#include "ExtMenuAreaOwner.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

// Paints in layers: children are clipped out first, the client area is then composed in a memory
// DC, and the paint manager's session hook runs last, while that memory DC still exists. A missing
// DC, a bar without a window or an empty client area ends the call before anything is touched.
void CExtToolControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.IsRectEmpty())
        return;
    ExcludeChildWindowsFromClip(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    PaintClientArea(dc);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
}

// Each layer covers the one before: base background, row bands, buttons with separators, then
// customize marks. The background mode, text colour and font are set for all of them and put back
// at the end, so a new early return in between would leave the DC changed.
void CExtToolControlBar::PaintClientArea(CDC& dc)
{
    CExtControlBar::PaintClientArea(dc);
    const int nOldMode = ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(dc.GetSafeHdc(),
                                           g_PaintManagerHolder->LookupColor(1015, this, 0));
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(false, false));
    RowBands(nullptr, &dc);
    const int nLayoutType = GetLayoutType();
    const bool bHorzBar = IsHorizontalBar() || IsFloating();
    const bool bMultiRow = IsMultiRowLayout();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nGap = GetRowGap();
    // In rows of buttons wrapped around a chevron, the strips between the rows stop short of
    // it.
    const bool bChevronShown = bMultiRow && m_pChevronButton != nullptr
        && m_pChevronButton->IsVisible();
    CExtCustomizeSite* pSite = GetCustomizeSite();
    // The button the customize site has selected gets its frame once every button is painted.
    CExtBarButton* pSelected = nullptr;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        // RowBands skips buttons by the same test, so the bands enclose just the buttons
        // considered here.
        if (!pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        CRect rc = pButton->GetRect();
        if (rc.IsRectEmpty())
            continue;
        // A wrap flag on an ordinary button draws nothing here; only a separator puts a line
        // between two rows.
        if (!pButton->IsSeparator()) {
            if (::RectVisible(dc.GetSafeHdc(), &rc)) {
                pButton->Paint(dc);
                if (pSite != nullptr && pSite->GetActiveButton() == pButton)
                    pSelected = pButton;
            }
            continue;
        }
        // Direction for a separator inside a row. It is horizontal only in a multi-row bar that is
        // neither horizontal, floating nor a panel bar.
        bool bVertLine = bHorzBar || IsPanelBar() || !bMultiRow;
        if (pButton->IsWrap(nLayoutType)) {
            // Without a gap between rows there is no strip to hold the line.
            if (nGap == 0)
                continue;
            // The line goes into the gap beside the separator, not into its own rectangle. With a
            // gap of 6, a separator whose left is 40 gives the strip 34 to 40 over the client
            // height in a vertical multi-row bar. In the other case a bottom of 22 gives the strip
            // 22 to 28 over the client width.
            if (bMultiRow && !bHorzBar) {
                rc = CRect(rc.left - nGap, rcClient.top, rc.left, rcClient.bottom);
                if (bChevronShown)
                    rc.bottom = m_pChevronButton->GetRect().top - 3;
            } else {
                rc = CRect(rcClient.left, rc.bottom, rcClient.right, rc.bottom + nGap);
                if (bChevronShown)
                    rc.right = m_pChevronButton->GetRect().left - 3;
            }
            // A wrapping separator lies between rows, so its line runs across the direction used
            // inside a row: horizontal under a row of a horizontal bar.
            bVertLine = !bVertLine;
        }
        // Trims two pixels from each end of the line, along its length: a vertical line in a
        // rectangle 22 high becomes 18 high.
        if (bVertLine)
            rc.DeflateRect(0, 2);
        else
            rc.DeflateRect(2, 0);
        if (::RectVisible(dc.GetSafeHdc(), &rc))
            g_PaintManagerHolder->PaintSeparator(dc, rc, bVertLine, true, this, 0);
    }
    // Comes after the loop so that no later button covers a mark.
    PaintCustomizeMarks(dc, pSelected);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    ::SetTextColor(dc.GetSafeHdc(), clrOld);
    ::SetBkMode(dc.GetSafeHdc(), nOldMode);
}

// Draws up to three marks: the landing mark, the frame of the selected or dragged button, and the
// frame of the button with the open node. The drop target and the dragged button are looked up in
// the bar before their members are used, so a pointer to a button that has left the bar is
// ignored.
void CExtToolControlBar::PaintCustomizeMarks(CDC& dc, CExtBarButton* pSelected)
{
    // Where a dragged button would land: a mark at the near or far side of the target.
    if (m_pDropTargetButton != nullptr && FindButtonIndex(m_pDropTargetButton) >= 0
        && (m_nDropSide == -1 || m_nDropSide == 1)) {
        // A bar without a dock site counts as horizontal here.
        const bool bHorz = IsDockedHorizontally() || IsFloating() || m_pDockSite == nullptr;
        g_PaintManagerHolder->PaintInsertionMark(dc, m_pDropTargetButton->GetRect(),
                                                 m_nDropSide < 0, bHorz);
    }
    // The selected button, or else the one being dragged, is framed.
    CExtBarButton* pFramed = pSelected;
    if (pFramed == nullptr && m_pDragButton != nullptr && FindButtonIndex(m_pDragButton) >= 0
        && m_pDragButton->IsVisible())
        pFramed = m_pDragButton;
    if (pFramed != nullptr && !pFramed->GetRect().IsRectEmpty())
        g_PaintManagerHolder->PaintThickFrame(dc, pFramed->GetRect());
    // The button whose node the site has opened (its drop-down shows) is framed as well:
    // the first one on the bar that shows that node.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pActiveNode = pSite != nullptr ? pSite->GetDropTargetPopupNode() : nullptr;
    if (pActiveNode == nullptr)
        return;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton->IsSeparator() || !pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        const CRect rc = pButton->GetRect();
        if (rc.IsRectEmpty() || !::RectVisible(dc.GetSafeHdc(), &rc))
            continue;
        if (pButton->GetCmdNode(false) == pActiveNode) {
            // The search ends at this match even when the button already has its frame, which is
            // then not drawn twice.
            if (pButton != pFramed)
                g_PaintManagerHolder->PaintThickFrame(dc, rc);
            break;
        }
    }
}

// One walk serves two callers: PaintClientArea passes a DC to draw the bands, CalcLayoutRows a
// cache to collect them, so both get the same geometry. False means there is no window or the look
// paints no bands; true may still come with no band at all. Collected bands are in this bar's
// client coordinates.
bool CExtToolControlBar::RowBands(LAYOUTCACHE* pCache, CDC* pDC)
{
    if (m_hWnd == nullptr || !g_PaintManagerHolder->IsToolBarRowBandPainting(this))
        return false;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nLayoutType = GetLayoutType();
    // Only a bar whose lines run across keeps one band per row; a bar in a column is one band.
    const bool bRows = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    auto Emit = [&](const CRect& rcBand, int nRow) {
        if (rcBand.IsRectEmpty())
            return;
        // Both arrays grow together, so an index in one fits the other.
        if (pCache != nullptr) {
            pCache->m_arrBands.push_back(rcBand);
            pCache->m_arrRows.push_back(nRow);
        }
        if (pDC != nullptr)
            g_PaintManagerHolder->PaintToolBarRowBand(*pDC, this, nRow, rcBand);
    };
    // The band starts with the full client width and no height, and grows down over the buttons of
    // its row. Starting at the client's top makes the first band include any margin above the
    // buttons.
    CRect rcBand(rcClient.left, rcClient.top, rcClient.right, rcClient.top);
    const int nCount = GetButtonsCount();
    for (int i = 0; i < nCount; ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        // A separator adds no height to the band, but its wrap flag below still ends the row.
        if (!pButton->IsSeparator()) {
            const CRect rc = pButton->GetRect();
            rcBand.top = std::min(rcBand.top, rc.top);
            rcBand.bottom = std::max(rcBand.bottom, rc.bottom);
        }
        if (pButton->IsWrap(nLayoutType) && bRows) {
            // The row number is the index of the wrapping button, not a running count. With 10
            // buttons, a wrap at index 4 and rows at 0 to 22 and 24 to 46, the first band is 0 to
            // 22 with number 4; the next starts at 23, ends at 46 and gets number 10.
            Emit(rcBand, i);
            rcBand.top = rcBand.bottom + 1;
            rcBand.bottom = rcBand.top;
        }
    }
    // Emits the last row, or the single band of a bar in a column. If the last button wrapped, the
    // band left over has no height and is dropped.
    Emit(rcBand, nCount);
    return true;
}

// ---- the row-band cache --------------------------------------------------------------------

void CExtToolControlBar::InitLayoutCache(LAYOUTCACHE& cache)
{
    cache.m_arrBands.clear();
    cache.m_arrRows.clear();
    cache.m_pBar = nullptr;
    cache.m_pMiniFrame = nullptr;
    cache.m_hWnd = nullptr;
}

// Unlike InitLayoutCache, which keeps the arrays' capacity for the next use, this also asks for
// their memory to be given back.
void CExtToolControlBar::FreeLayoutCache(LAYOUTCACHE& cache)
{
    InitLayoutCache(cache);
    cache.m_arrBands.shrink_to_fit();
    cache.m_arrRows.shrink_to_fit();
}

// Climbs from hWnd through its parents to the nearest tool bar in a mini frame and collects that
// bar's bands. On failure the cache may be partly filled, so the result must be checked before
// use. On success the bands still need one of the two conversions below.
bool CExtToolControlBar::CalcLayoutRows(LAYOUTCACHE& cache, HWND hWnd)
{
    InitLayoutCache(cache);
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    cache.m_hWnd = hWnd;
    // The climb ends at the first window without WS_CHILD, since a top-level window has no bar
    // around it.
    for (HWND hWalk = hWnd; hWalk != nullptr
         && (::GetWindowLongA(hWalk, GWL_STYLE) & WS_CHILD) != 0;
         hWalk = ::GetParent(hWalk)) {
        if (cache.m_pMiniFrame != nullptr && hWalk == cache.m_pMiniFrame->GetSafeHwnd())
            return false;
        // Handles without a permanent MFC object are stepped over, and the climb goes on with
        // their parent.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWalk);
        if (pWnd == nullptr)
            continue;
        if (cache.m_pMiniFrame == nullptr) {
            // Only a floating bar has rows of its own: the window must be in a mini frame.
            CFrameWnd* pFrame = pWnd->GetParentFrame();
            if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
                return false;
            cache.m_pMiniFrame = static_cast<CExtMiniDockFrameWnd*>(pFrame);
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CExtToolControlBar))) {
            cache.m_pBar = static_cast<CExtToolControlBar*>(pWnd);
            // The bar itself is refused: the bands are wanted for a window lying on it, and the
            // bar paints its own.
            if (hWalk == hWnd)
                return false;
            return cache.m_pBar->RowBands(&cache, nullptr);
        }
    }
    return false;
}

// Converts the bands in place from the bar's client area to that of the cached window. Call only
// one of the two conversions, and only once per filled cache, because each takes the bands to be
// in bar coordinates.
void CExtToolControlBar::LayoutCacheToClient(LAYOUTCACHE& cache)
{
    if (cache.m_pBar == nullptr || cache.m_pBar->GetSafeHwnd() == nullptr
        || cache.m_hWnd == nullptr || !::IsWindow(cache.m_hWnd))
        return;
    for (RECT& rc : cache.m_arrBands)
        ::MapWindowPoints(cache.m_pBar->GetSafeHwnd(), cache.m_hWnd,
                          reinterpret_cast<POINT*>(&rc), 2);
}

// Like LayoutCacheToClient, but measured from the window's outer corner, as drawing in a
// whole-window DC needs. A band at screen x 300 over a window starting at 290 ends up at 10.
void CExtToolControlBar::LayoutCacheOffset(LAYOUTCACHE& cache)
{
    if (cache.m_pBar == nullptr || cache.m_pBar->GetSafeHwnd() == nullptr
        || cache.m_hWnd == nullptr || !::IsWindow(cache.m_hWnd))
        return;
    RECT rcWindow;
    ::GetWindowRect(cache.m_hWnd, &rcWindow);
    for (RECT& rc : cache.m_arrBands) {
        ::MapWindowPoints(cache.m_pBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        ::OffsetRect(&rc, -rcWindow.left, -rcWindow.top);
    }
}

// Draws the bands just as the cache holds them, so the origin of dc must match the conversion
// applied before.
void CExtToolControlBar::RepaintControlPoints(const LAYOUTCACHE& cache, CDC& dc)
{
    if (cache.m_pBar == nullptr)
        return;
    for (size_t i = 0; i < cache.m_arrBands.size(); ++i) {
        const RECT& rc = cache.m_arrBands[i];
        if (!::RectVisible(dc.GetSafeHdc(), &rc))
            continue;
        // Falls back to the band's position when no row number is stored for it.
        const int nRow = i < cache.m_arrRows.size() ? cache.m_arrRows[i] : static_cast<int>(i);
        g_PaintManagerHolder->PaintToolBarRowBand(dc, cache.m_pBar, nRow, rc);
    }
}

// Fills arrBands with the bands behind hWnd, relative to its client area or to its window corner.
// The list is emptied first, so a failed call leaves no old bands; the row numbers are not handed
// on.
bool CExtToolControlBar::PmCalcChildRowBands(HWND hWnd, bool bClient,
                                             std::vector<RECT>& arrBands) const
{
    arrBands.clear();
    LAYOUTCACHE cache;
    if (!CalcLayoutRows(cache, hWnd))
        return false;
    if (bClient)
        LayoutCacheToClient(cache);
    else
        LayoutCacheOffset(cache);
    arrBands.swap(cache.m_arrBands);
    return true;
}

// Invalidates the button together with whatever is drawn outside its rectangle. The enlargements
// add up: a dragged button spanning 10 to 33, with a mark 4 wide, grows by 5 and then by 1, to 4
// to 39.
void CExtToolControlBar::InvalidateButton(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || m_hWnd == nullptr || pButton->IsInvalidateSuppressed())
        return;
    CRect rc = pButton->GetRect();
    if (rc.IsRectEmpty())
        return;
    // A chevron in the look's own style takes the room the look keeps around it.
    if (pButton == m_pChevronButton && g_PaintManagerHolder->ShouldInheritBackground(pButton, 0)) {
        SIZE sizeSpacing = {0, 0};
        g_PaintManagerHolder->GetChevronSpacing(sizeSpacing, this);
        rc.InflateRect(sizeSpacing.cx + 1, sizeSpacing.cy + 1);
    }
    // The customize marks at the sides of a dragged button or of a drop target reach out of
    // the button.
    if (pButton == m_pDragButton || pButton == m_pDropTargetButton) {
        SIZE sizeMark = {0, 0};
        g_PaintManagerHolder->GetInsertionMarkSize(sizeMark);
        rc.InflateRect(sizeMark.cx + 1, sizeMark.cy + 1);
    }
    rc.InflateRect(1, 1);
    // A ribbon bar drawing into its frame's caption shares its top edge (and the file button its
    // left edge) with the frame's non-client area, which must repaint there too.
    if (m_pDockBar == nullptr && ExtRibbonBarInCaption(this) != nullptr) {
        // The caption test needs the parent's coordinates, so a copy is mapped and rc stays in bar
        // coordinates for the final invalidation. WM_NCPAINT with 1 asks for the entire frame and
        // is handled before InvalidateRect is called.
        HWND hParent = ::GetParent(m_hWnd);
        CRect rcInParent = rc;
        if (hParent != nullptr) {
            ::MapWindowPoints(m_hWnd, hParent, reinterpret_cast<POINT*>(&rcInParent), 2);
            if (rcInParent.top < 1
                || (rcInParent.left < 1 && ExtIsKindOfName(pButton, "CExtRibbonButtonFile")))
                ::SendMessageA(hParent, WM_NCPAINT, 1, 0);
        }
    }
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}

// ---- the button in its open menu -------------------------------------------------------------

void PaintTrackedButtonOnMenu(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea)
{
    // Set before the checks, so it holds even when nothing is drawn.
    CExtToolControlBar::g_bMenuTracking = true;
    auto* pBar = dynamic_cast<CExtToolControlBar*>(static_cast<CObject*>(pCookie));
    if (pBar == nullptr || ::IsRectEmpty(&rcArea) || !::IsWindow(pBar->GetSafeHwnd()))
        return;
    CExtBarButton* pButton = pBar->GetButton(pBar->GetMenuTrackingButton());
    if (pButton == nullptr)
        return;
    // A chevron in the look's own style shows its own picture through a deep screen.
    if (pButton == pBar->GetContentExpandButton() && !pBar->IsKindOf(RUNTIME_CLASS(CExtMenuControlBar))
        && (pBar->m_pDockSite != nullptr || (pBar->PmGetToolBarFlags() & 0x04) != 0)
        && g_PaintManagerHolder->ShouldInheritBackground(pButton, 0)
        && ::GetDeviceCaps(dc.GetSafeHdc(), BITSPIXEL) > 8)
        return;
    // The state saved here is restored at the end. No return may come between: the style, the
    // flag, the animation, the viewport and the global owner all depend on reaching the last
    // lines.
    const UINT nSavedStyle = pButton->m_nStyle;
    const BYTE nSavedFlags1 = pButton->m_nFlags1;
    pButton->SuspendAnimation();
    pButton->m_nFlags1 = BYTE(pButton->m_nFlags1 & ~0x10);
    // Cleared for this drawing so that the button does not appear pressed or checked.
    pButton->m_nStyle &= ~(TBBS_PRESSED | TBBS_CHECKED | TBBS_CHECKBOX);
    POINT ptBar = {0, 0}, ptMenu = {0, 0};
    ::ClientToScreen(pBar->GetSafeHwnd(), &ptBar);
    ::ClientToScreen(hWndMenu, &ptMenu);
    // Moves the origin by the distance between the two client areas, so the button can paint with
    // its bar coordinates. With the bar at screen x 100 and the menu at 60 the shift is 40, and a
    // button at 10 lands at 50.
    POINT ptOld = {0, 0};
    ::OffsetViewportOrgEx(dc.GetSafeHdc(), ptBar.x - ptMenu.x, ptBar.y - ptMenu.y, &ptOld);
    CObject* pOldOwner = g_pExtMenuAreaOwner;
    // The global names the button as owner just for the two paint calls, then returns to its
    // previous value, which keeps nested use intact.
    g_pExtMenuAreaOwner = pButton;
    g_PaintManagerHolder->PaintTrackedButtonBackground(dc, pButton, 0);
    pButton->Paint(dc, false, true, false);
    g_pExtMenuAreaOwner = pOldOwner;
    ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x, ptOld.y, nullptr);
    pButton->m_nStyle = nSavedStyle;
    // Only bit 0x10 comes back from the saved flags; the other bits keep what painting left in
    // them. Saved 0x13 and a current 0x07 give 0x17. The style above is restored whole instead.
    pButton->m_nFlags1 = BYTE((pButton->m_nFlags1 & ~0x10) | (nSavedFlags1 & 0x10));
    pButton->ResumeAnimation();
}
