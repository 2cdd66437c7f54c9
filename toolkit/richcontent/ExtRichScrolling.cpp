// Elements whose content is larger than their box: when they show scroll bars and of which
// kind, the bars' geometry, painting the bars, keeping the offsets in range, scrolling a
// rectangle into view and the mouse wheel.
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"
#include "ExtRichLayoutFlow.h"

#include "ExtBitmap.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtScrollBarPaint.h"

#include <algorithm>
#include <climits>

namespace {

// The angle of the item's layout, or 0 for an item with no layout. The scroll bar functions below
// take any other angle to mean that the item has no bars to show, measure or paint.
int RichScrollAngle(const CExtRichContentItem* p)
{
    return p->m_pLayout != nullptr ? p->m_pLayout->GetAngle() : 0;
}

// The pop-over bars' measures, scaled once for the screen.
struct RichPopOverMetrics
{
    // nThicknessH is measured along x, so it is the width of the vertical bar; nThicknessV is the
    // height of the horizontal one.
    int nThicknessH, nThicknessV;   // the bars' thickness across the horizontal and the
                                    // vertical axis
    int nInsetH, nInsetV;
    // The gap separates the two bars at their shared corner and, for kind 4, the buttons from the
    // ends of the track.
    int nGapH, nGapV;
};

const RichPopOverMetrics& RichGetPopOverMetrics()
{
    // The first call fixes the values. If there is no paint manager at that moment, the unscaled
    // numbers stay in use from then on.
    static const RichPopOverMetrics s_metrics = [] {
        RichPopOverMetrics m = { 12, 12, 4, 4, 2, 2 };
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
            m.nThicknessH = pPM->ScaleForDpi(12, 0);
            m.nThicknessV = pPM->ScaleForDpi(12, 1);
            m.nInsetH = pPM->ScaleForDpi(4, 0);
            m.nInsetV = pPM->ScaleForDpi(4, 1);
            m.nGapH = pPM->ScaleForDpi(2, 0);
            m.nGapV = pPM->ScaleForDpi(2, 1);
        }
        return m;
    }();
    return s_metrics;
}

// The pop-over bars' face: a grey square at alpha 200 with rounded (transparent) corners.
CExtBitmap& RichPopOverSkin()
{
    // Created on first use and kept for the life of the process. When CreateFilled fails the
    // bitmap is still returned, so the painter tests IsEmpty before drawing with it.
    static CExtBitmap* s_pSkin = [] {
        CExtBitmap* p = new CExtBitmap;
        const SIZE size = { 32, 32 };
        if (p->CreateFilled(RGB(128, 128, 128), size, 200)) {
            const POINT arrCorners[4] = { { 0, 0 }, { 31, 0 }, { 0, 31 }, { 31, 31 } };
            for (const POINT& pt : arrCorners) {
                // The step from a corner into the bitmap. For corner (31, 0) dx is -1 and dy is 1,
                // so (31, 0) gets alpha 0 and its neighbours (30, 0) and (31, 1) get 50.
                const int dx = pt.x == 0 ? 1 : -1, dy = pt.y == 0 ? 1 : -1;
                p->SetPixelColor(pt.x, pt.y, RGB(128, 128, 128), 0);
                p->SetPixelColor(pt.x + dx, pt.y, RGB(128, 128, 128), 50);
                p->SetPixelColor(pt.x, pt.y + dy, RGB(128, 128, 128), 50);
            }
        }
        return p;
    }();
    return *s_pSkin;
}

}

// ---------------------------------------------------------------------------------------
// Kinds and sizes
// ---------------------------------------------------------------------------------------

int CExtRichContentLayout::GetScrollBarKind(CExtRichContentItem* pItem)
{
    // A rotated layout answers 5 whatever the styles say. The code below reserves space for kind 2
    // and draws pop-over bars for kinds 3 and 4, so 5 gets neither.
    if (m_nAngle != 0)
        return 5;
    if (pItem == nullptr)
        return QueryScrollBarType(nullptr);
    // Style value 1 takes the parent's kind, climbing until an ancestor has another value or there
    // is no parent left. Value 0 asks the item itself, and any other value is already the kind.
    const int nType = pItem->StyleOf()->m_nScrollBarType;
    if (nType == 1) {
        if (pItem->m_pParent != nullptr)
            return pItem->m_pParent->GetScrollBarKind();
        return QueryScrollBarType(pItem);
    }
    if (nType == 0)
        return pItem->QueryScrollBarType();
    return nType;
}

// Kind 2 alone takes room from the content. Other kinds give 0, so pop-over bars lie over the
// content and bar rectangles built from this height come out empty.
int CExtRichContentLayout::GetHorizontalScrollBarHeight(CExtRichContentItem* pItem)
{
    return m_nAngle == 0 && GetScrollBarKind(pItem) == 2 ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
}

int CExtRichContentLayout::GetVerticalScrollBarWidth(CExtRichContentItem* pItem)
{
    return m_nAngle == 0 && GetScrollBarKind(pItem) == 2 ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
}

// An item with no layout counts as kind 2, in keeping with the two size functions below, which
// then return the system's bar sizes.
int CExtRichContentItem::GetScrollBarKind()
{
    return m_pLayout != nullptr ? m_pLayout->GetScrollBarKind(this) : 2;
}

int CExtRichContentItem::GetHorizontalScrollBarHeight()
{
    return m_pLayout != nullptr ? m_pLayout->GetHorizontalScrollBarHeight(this)
                                : ::GetSystemMetrics(SM_CYHSCROLL);
}

int CExtRichContentItem::GetVerticalScrollBarWidth()
{
    return m_pLayout != nullptr ? m_pLayout->GetVerticalScrollBarWidth(this)
                                : ::GetSystemMetrics(SM_CXVSCROLL);
}

// A factor on the distance of one wheel notch, applied by OnMouseWheel; 1 leaves that distance as
// it is.
int CExtRichContentItem::GetWheelScrollStep(bool)
{
    return 1;
}

// Stores the offsets without checking them against the range. Equal offsets return before the
// window is invalidated, so a caller that needs a repaint must not have stored the new values
// beforehand.
void CExtRichContentItem::SetScrollPosition(int x, int y, HWND hWnd)
{
    if (Rare().m_ptScroll.x == x && Rare().m_ptScroll.y == y)
        return;
    RareForWrite().m_ptScroll.x = x;
    RareForWrite().m_ptScroll.y = y;
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
}

// "scroll" shows a bar while there is something to scroll; otherwise (and for "auto", which
// never shows one on its own) the bar shows when it is declared visible.
int CExtRichContentItem::GetHorizontalScrollBarMode()
{
    // The result is 2 for a bar that shows and 1 for one that does not. A bar declared visible
    // gives 2 even with an extent of 0; CalcScrollBarData then marks it as disabled.
    if (RichScrollAngle(this) != 0)
        return 1;
    const CExtRichStyleDescription& style = *StyleOf();
    if (Rare().m_sizeScrollRange.cx > 0 && style.m_nOverflow == 2)
        return 2;
    return style.m_nScrollBarH == 2 ? 2 : 1;
}

int CExtRichContentItem::GetVerticalScrollBarMode()
{
    if (RichScrollAngle(this) != 0)
        return 1;
    const CExtRichStyleDescription& style = *StyleOf();
    if (Rare().m_sizeScrollRange.cy > 0 && style.m_nOverflow == 2)
        return 2;
    return style.m_nScrollBarV == 2 ? 2 : 1;
}

RECT CExtRichContentItem::GetPaddingBox()
{
    // Takes cell padding, margin and border off the item's box, but not the style's ordinary
    // padding. The margin of an out-of-flow element stays in. With a box of 0 to 100, a margin of
    // 5 and a border of 1, an element in the flow gets 6 to 94.
    const CExtRichStyleDescription& style = *StyleOf();
    RECT rc = m_rcItem;
    auto inset = [&rc](const RECT& r) {
        rc.left += r.left;
        rc.top += r.top;
        rc.right -= r.right;
        rc.bottom -= r.bottom;
    };
    inset(style.m_rcCellPadding);
    if (!RichIsOutOfFlowElement(this))
        inset(style.m_rcMargin);
    inset(style.m_rcBorder);
    return rc;
}

// ---------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------

void RichScrollInfoWidenFullPage(SCROLLINFO& si)
{
    // One more unit, so that the thumb does not fill the whole track.
    if (si.nMin < si.nMax && si.nMax < 0x7FFFFFFE && si.nPage != 0
        && int(si.nPage) == si.nMax - si.nMin) {
        // With minimum 0, maximum 100 and page 100 the maximum becomes 101, and the thumb covers
        // 100 parts of 101. Positions above 0 move up with it. The test against 0x7FFFFFFE above
        // keeps the increment within int.
        ++si.nMax;
        if (si.nPos > 0)
            ++si.nPos;
        if (si.nTrackPos > 0)
            ++si.nTrackPos;
    }
}

// Works out everything needed to draw one bar: flags, scroll data and the rectangles of its parts.
// Kinds 3 and 4 ignore rcBar and place the bar themselves. With bClamp the item's stored offset
// may change too. For a rotated layout data is left untouched, so callers test the angle or rely
// on the bar's mode being 1.
void CExtRichContentItem::CalcScrollBarData(bool bHorz, const RECT& rcBar, PAINTSCROLLBARDATA& data,
                                            bool bClamp)
{
    if (RichScrollAngle(this) != 0)
        return;
    RECT B = rcBar;
    const int nType = GetScrollBarKind();
    const bool bPopOver = nType == 3 || nType == 4;
    const RichPopOverMetrics& m = RichGetPopOverMetrics();
    // 1. Pop-over bars lie inside the padding box, inset from its edges.
    if (bPopOver) {
        RECT P = GetPaddingBox();
        ::InflateRect(&P, -m.nInsetH, -m.nInsetV);
        // Kind 4 gives up one more gap on each side because step 13 pushes its buttons outwards by
        // that gap; they end up back at the inset edge.
        if (nType == 4)
            ::InflateRect(&P, -m.nGapH, -m.nGapV);
        RECT rcV = { P.right - m.nThicknessH, P.top, P.right, P.bottom };
        RECT rcH = { P.left, P.bottom - m.nThicknessV, P.right, P.bottom };
        // Each bar stops short of the corner when both show. Unscaled, kind 3 in a padding box of
        // 200 by 100 has P from (4, 4) to (196, 96); the vertical bar then ends at y 82 and the
        // horizontal one at x 182.
        if (GetHorizontalScrollBarMode() == 2 && GetVerticalScrollBarMode() == 2) {
            rcV.bottom = P.bottom - m.nGapV - m.nThicknessV;
            rcH.right = P.right - m.nGapH - m.nThicknessH;
        }
        B = bHorz ? rcH : rcV;
    }
    // 2. Orientation, bar, enabled.
    const bool bEnabled = bHorz ? Rare().m_sizeScrollRange.cx > 0 : Rare().m_sizeScrollRange.cy > 0;
    // Bit 0x01 is the horizontal orientation and 0x02 is enabled; the caller's other bits are
    // kept.
    data.m_nFlags = BYTE((data.m_nFlags & ~0x03) | (bHorz ? 0x01 : 0) | (bEnabled ? 0x02 : 0));
    data.m_rcBar = B;
    // 3. The scroll data.
    SCROLLINFO& si = data.m_si;
    ::memset(&si, 0, sizeof(si));
    // 0x17 is SIF_ALL: range, page, position and track position.
    si.fMask = 0x17;
    if (bEnabled) {
        // The page is the whole item box, not the padding box, and the maximum is the extent plus
        // that page. A box 200 wide with 50 to scroll has page 200 and maximum 250, so nRange in
        // step 5 is 51. A disabled bar keeps zeros, which makes its nRange 1.
        si.nPage = bHorz ? UINT(m_rcItem.right - m_rcItem.left) : UINT(m_rcItem.bottom - m_rcItem.top);
        si.nMax = (bHorz ? Rare().m_sizeScrollRange.cx : Rare().m_sizeScrollRange.cy) + int(si.nPage);
        si.nPos = si.nTrackPos = bHorz ? Rare().m_ptScroll.x : Rare().m_ptScroll.y;
    }
    // 4. A page as long as the range. An item's own bar never has one: an enabled bar's
    // maximum is its page plus an extent above 0, and a disabled bar's page is 0.
    RichScrollInfoWidenFullPage(si);
    // 5. The range the position moves in.
    const int nRange = si.nMax - int(si.nPage) - si.nMin + 1;
    // 6. Metrics.
    int nHorzBarHeight = 0, nVertBarWidth = 0, nHorzButton = 0, nVertButton = 0, nHorzThumbMin = 0,
        nVertThumbMin = 0;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr
        || !pPM->GetScrollBarMetrics(nHorzBarHeight, nVertBarWidth, nHorzButton, nVertButton,
                                     nHorzThumbMin, nVertThumbMin, nullptr, 0)) {
        // The system's measures stand in when there is no paint manager or it supplies no metrics.
        nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        nHorzButton = ::GetSystemMetrics(SM_CXHSCROLL);
        nVertButton = ::GetSystemMetrics(SM_CYVSCROLL);
        nHorzThumbMin = nVertThumbMin = 9;
    }
    // Kind 3 has no buttons, so its track runs the full length of the bar.
    if (nType == 3)
        nHorzButton = nVertButton = 0;
    const int nButton = std::max(0, bHorz ? nHorzButton : nVertButton);
    const int nMinThumb = bHorz ? nHorzThumbMin : nVertThumbMin;
    // 7. The thumb's length for a page of 0.
    int T = 0;
    bool bProportional = false;
    if (nRange > 0) {
        if (si.nPage == 0)
            T = nButton != 0 ? nButton : 6;
        else if (int(si.nPage) < si.nMax)
            bProportional = true;
    }
    // 8. Buttons at both ends, the track between them (along the axis: x or y).
    auto lo = [bHorz](RECT& r) -> LONG& { return bHorz ? r.left : r.top; };
    auto hi = [bHorz](RECT& r) -> LONG& { return bHorz ? r.right : r.bottom; };
    // lo and hi return references, so the same assignments serve both axes. A horizontal bar from
    // 0 to 200 with buttons of 17 gets a first button 0 to 17, a track 17 to 183 and a second
    // button 183 to 200.
    RECT rcB1 = B, rcB2 = B, rcTrack = B;
    lo(rcTrack) += nButton;
    hi(rcTrack) -= nButton;
    hi(rcB1) = lo(rcB1) + nButton;
    lo(rcB2) = hi(rcB2) - nButton;
    RECT rcThumb = { 0, 0, 0, 0 }, rcPageBefore = { 0, 0, 0, 0 }, rcPageAfter = { 0, 0, 0, 0 };
    // 9. The thumb and the page areas.
    const int nTrack = hi(rcTrack) - lo(rcTrack);
    // A track of 5 units or less gets neither a thumb nor page areas; their rectangles stay empty.
    if (nTrack > 5) {
        // The thumb takes the page's share of the maximum: a track of 166 with page 200 and
        // maximum 250 gives 133, as MulDiv rounds 132.8.
        if (bProportional)
            T = ::MulDiv(nTrack, int(si.nPage), si.nMax);
        if (bEnabled)
            T = std::max(T, nMinThumb);
        if (T != 0) {
            rcThumb = rcTrack;
            hi(rcThumb) = lo(rcThumb) + T;
            if (nRange > 0) {
                // An offset outside the range (set by the host, or left by a document that
                // has since shrunk) puts the thumb at the nearer end of the track, never
                // past it.
                const int nAt = std::min(std::max(si.nTrackPos, 0), nRange);
                // The thumb travels over what it leaves free of the track. Continuing the example,
                // 33 units are free, and offset 25 in a range of 51 moves the thumb by 16, to 33
                // to 166.
                const int d = ::MulDiv(std::max(0, nTrack - T), nAt, nRange);
                lo(rcThumb) += d;
                hi(rcThumb) += d;
            }
            // At offset 0 there is nothing before the thumb to page to, and at nRange or beyond
            // nothing after it, so that area stays empty.
            if (si.nTrackPos > 0) {
                rcPageBefore = rcTrack;
                hi(rcPageBefore) = lo(rcThumb);
            }
            if (si.nTrackPos < nRange) {
                rcPageAfter = rcTrack;
                lo(rcPageAfter) = hi(rcThumb);
            }
        }
    }
    // 10. Buttons longer than the bar meet in its middle; no thumb then.
    if (!::IsRectEmpty(&rcB1) && !::IsRectEmpty(&rcB2) && hi(rcB1) > lo(rcB2)) {
        // A bar from 0 to 20 with buttons of 17 would have them at 0 to 17 and 3 to 20. They
        // become 0 to 10 and 10 to 20, which leaves a track of no length.
        const LONG nMiddle = lo(B) + (hi(B) - lo(B)) / 2;
        hi(rcB1) = nMiddle;
        lo(rcB2) = nMiddle;
        ::SetRectEmpty(&rcThumb);
        ::SetRectEmpty(&rcPageBefore);
        ::SetRectEmpty(&rcPageAfter);
    }
    // 11. The track between the buttons.
    rcTrack = B;
    // Taken from the buttons because step 10 may have shortened them. This has to come before step
    // 13, which moves the buttons but must not stretch the track.
    lo(rcTrack) = hi(rcB1);
    hi(rcTrack) = lo(rcB2);
    // 13. Full pop-over bars: the buttons stand out past the track's ends.
    if (nType == 4) {
        const int nGap = bHorz ? m.nGapH : m.nGapV;
        ::OffsetRect(&rcB1, bHorz ? -nGap : 0, bHorz ? 0 : -nGap);
        ::OffsetRect(&rcB2, bHorz ? nGap : 0, bHorz ? 0 : nGap);
    }
    data.m_rcArrowFirst = rcB1;
    data.m_rcArrowSecond = rcB2;
    data.m_rcTrack = rcTrack;
    data.m_rcThumb = rcThumb;
    data.m_rcPageBefore = rcPageBefore;
    data.m_rcPageAfter = rcPageAfter;
    // 12. The offsets pulled into range.
    if (bClamp)
        ClampScrollPos(data);
}

// Applies the upper limit to the scroll data and to the item's stored offset on that bar's axis:
// with a range of 51, an offset of 80 becomes 51. A disabled bar changes nothing. The rectangles
// in data need no update, since the thumb was already placed with a limited offset.
void CExtRichContentItem::ClampScrollPos(PAINTSCROLLBARDATA& data)
{
    if (RichScrollAngle(this) != 0 || !data.IsEnabled())
        return;
    SCROLLINFO& si = data.m_si;
    // The same formula as nRange in CalcScrollBarData and the upper end in OnMouseWheel; the three
    // must agree, or the thumb and the offset would reach their ends at different points.
    const int m = si.nMax - int(si.nPage) - si.nMin + 1;
    si.nPos = std::min(si.nPos, m);
    si.nTrackPos = std::min(si.nTrackPos, m);
    // A reference into the item's own storage, so the offset changes here without passing through
    // SetScrollPosition and its repaint.
    LONG& nOffset = data.IsHorizontal() ? RareForWrite().m_ptScroll.x : RareForWrite().m_ptScroll.y;
    nOffset = std::min(nOffset, LONG(m));
}

// ---------------------------------------------------------------------------------------
// Scrolling into view and the wheel
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::EnsureVisible(const RECT& rc, bool bHorz, bool bVert, bool bFromEndH,
                                        bool bFromEndV, bool bAlwaysPropagate)
{
    const bool bBarH = GetHorizontalScrollBarMode() == 2;
    const bool bBarV = GetVerticalScrollBarMode() == 2;
    // 1. Nothing scrolls here: the parent may.
    if (!bBarH && !bBarV) {
        // Without a bar of its own the item hands the rectangle up unchanged.
        if (m_pParent != nullptr)
            m_pParent->EnsureVisible(rc, bHorz, bVert, bFromEndH, bFromEndV, bAlwaysPropagate);
        return;
    }
    // 2. The viewport less the bars, in the same terms as the rectangle.
    RECT V;
    GetScrolledRect(&V);
    {
        const RECT rcPadding = GetPaddingBox();
        // The shift between the item's layout box and its scrolled box is applied to the padding
        // box, because rc arrives in scrolled terms.
        const LONG dx = V.left - m_rcItem.left, dy = V.top - m_rcItem.top;
        V = rcPadding;
        ::OffsetRect(&V, dx, dy);
    }
    // Pop-over bars have a size of 0 here, so the part of the view they cover counts as visible.
    if (bBarH)
        V.bottom -= GetHorizontalScrollBarHeight();
    if (bBarV)
        V.right -= GetVerticalScrollBarWidth();
    RECT T = rc;
    LONG dx = 0, dy = 0;
    // Moves T so that its edges come inside; for a T larger than the view the edge tested
    // last wins: the start edge, or the end edge when aligning from the end.
    auto fit = [](LONG& nLo, LONG& nHi, LONG nViewLo, LONG nViewHi, bool bFromEnd, LONG& d) {
        // The content moves against the offset, hence the opposite signs of nLo and d. In a view
        // of 0 to 100, a target at 120 to 150 moves to 70 to 100 and d is 50. A target at 20 to
        // 220 ends at 0 to 200 with d 20, or, from the end, at -100 to 100 with d 120.
        auto checkLo = [&] {
            if (nLo < nViewLo) {
                const LONG diff = nViewLo - nLo;
                nLo += diff;
                nHi += diff;
                d -= diff;
            }
        };
        auto checkHi = [&] {
            if (nHi > nViewHi) {
                const LONG diff = nHi - nViewHi;
                nLo -= diff;
                nHi -= diff;
                d += diff;
            }
        };
        if (bFromEnd) {
            checkLo();
            checkHi();
        } else {
            checkHi();
            checkLo();
        }
    };
    // 3. and 4.
    if (bHorz && bBarH)
        fit(T.left, T.right, V.left, V.right, bFromEndH, dx);
    if (bVert && bBarV)
        fit(T.top, T.bottom, V.top, V.bottom, bFromEndV, dy);
    // 5. The new offset.
    const bool bChanged = dx != 0 || dy != 0;
    // The sum is not limited to the range here; CalcScrollBarData with bClamp lowers an offset
    // that is too large.
    SetScrollOffset(POINT{ Rare().m_ptScroll.x + dx, Rare().m_ptScroll.y + dy });
    // 6. The ancestors.
    if (bChanged && !bAlwaysPropagate)
        return;
    // The ancestors get T, the place of the rectangle after this scroll, not rc. Unless
    // bAlwaysPropagate is set, the climb ends at the first item whose offset had to change.
    if (m_pParent != nullptr)
        m_pParent->EnsureVisible(T, bHorz, bVert, bFromEndH, bFromEndV, bAlwaysPropagate);
}

void CExtRichContentItem::EnsureItemVisible(bool bHorz, bool bVert, bool bFromEndH, bool bFromEndV,
                                            bool bAlwaysPropagate)
{
    // The search starts at the parent, because an item's own offset moves its content and not its
    // box. An item with no parent has nothing to scroll it.
    if ((!bHorz && !bVert) || m_pParent == nullptr)
        return;
    RECT rc;
    GetScrolledRect(&rc);
    m_pParent->EnsureVisible(rc, bHorz, bVert, bFromEndH, bFromEndV, bAlwaysPropagate);
}

bool CExtRichContentItem::OnMouseWheel(LPARAM lParam, short nWheelDelta, int x, int y,
                                       LPARAM lParam2, HWND hWndInvalidate)
{
    // The layout is asked first and may consume the event.
    if (m_pLayout != nullptr
        && m_pLayout->OnMouseWheel(this, lParam, nWheelDelta, x, y, lParam2, hWndInvalidate))
        return true;
    // 1. The bar that scrolls: the vertical one first.
    bool bHorz;
    // The mode alone is not enough: a bar declared visible shows with an extent of 0 too, and must
    // not take the wheel.
    if (GetVerticalScrollBarMode() == 2 && Rare().m_sizeScrollRange.cy > 0)
        bHorz = false;
    else if (GetHorizontalScrollBarMode() == 2 && Rare().m_sizeScrollRange.cx > 0)
        bHorz = true;
    else
        return false;
    // Saved before CalcScrollBarData below, which may lower the stored offset.
    const POINT ptOld = Rare().m_ptScroll;
    // 2. Its range, with the offsets pulled into it.
    const RECT P = GetPaddingBox();
    const bool bBarH = GetHorizontalScrollBarMode() == 2, bBarV = GetVerticalScrollBarMode() == 2;
    const int hh = GetHorizontalScrollBarHeight(), vw = GetVerticalScrollBarWidth();
    RECT rcBar;
    if (bHorz)
        rcBar = { P.left, P.bottom - hh, P.right - (bBarV ? vw : 0), P.bottom };
    else
        rcBar = { P.right - vw, P.top, P.right, P.bottom - (bBarH ? hh : 0) };
    // Just the scroll data is used from here on, so it does not matter that rcBar has no thickness
    // for pop-over bars.
    PAINTSCROLLBARDATA data;
    CalcScrollBarData(bHorz, rcBar, data, true);
    // 3. A notch (120) moves by the step times the system's wheel lines times the font's
    // height, against the delta's sign; a page when the system scrolls by pages.
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const LOGFONTA& lf = StyleOf()->m_font.m_lf;
    // lfHeight is negative when it gives the character height and 0 when it asks for a default,
    // for which 16 is used.
    int nLineHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    if (nLineHeight <= 0)
        nLineHeight = 16;
    long long nDistance;
    if (nLines == WHEEL_PAGESCROLL)
        nDistance = std::max(1, int(data.m_si.nPage));
    else
        nDistance = static_cast<long long>(nLines) * nLineHeight;
    nDistance *= GetWheelScrollStep(bHorz);
    const long long nOld = bHorz ? ptOld.x : ptOld.y;
    // A delta of 120 with 3 lines and a font height of 16 takes offset 100 to 52, and -120 takes
    // it to 148. The division drops fractions, so a very small delta may change nothing. 64-bit
    // arithmetic keeps the products from overflowing.
    long long nNew = nOld - static_cast<long long>(nWheelDelta) * nDistance / WHEEL_DELTA;
    const long long nLow = data.m_si.nMin;
    const long long nHigh = std::max(nLow, static_cast<long long>(data.m_si.nMax) - data.m_si.nPage + 1);
    nNew = std::max(nLow, std::min(nHigh, nNew));
    // 4. A change scrolls and repaints the window.
    POINT ptNew = Rare().m_ptScroll;
    (bHorz ? ptNew.x : ptNew.y) = static_cast<LONG>(nNew);
    // Compared with the offset before clamping. A notch against an end already reached changes
    // nothing and reports the event as unhandled.
    if (static_cast<LONG>(nNew) == (bHorz ? ptOld.x : ptOld.y))
        return false;
    // The clamped offsets first stand as they were, so that the change is noticed.
    SetScrollOffset(ptOld);
    // If the offset was 80 in a range of 51, clamping had stored 51, and a notch downwards also
    // gives 51. Without the old value put back, SetScrollPosition would see no difference and skip
    // the repaint.
    SetScrollPosition(ptNew.x, ptNew.y, hWndInvalidate);
    return true;
}

// ---------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::PaintScrollBars(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                                          CExtRichContentItem* pStop)
{
    if (RichScrollAngle(this) != 0)
        return;
    const bool bH = GetHorizontalScrollBarMode() == 2, bV = GetVerticalScrollBarMode() == 2;
    const RECT P = GetPaddingBox();
    const int nType = GetScrollBarKind();
    // One call draws both pop-over bars. They need no corner, as their rectangles already keep
    // clear of each other.
    if (nType == 3 || nType == 4) {
        PaintPopOverScrollBars(pDC, P, nType, bH, bV);
        return;
    }
    const int hh = GetHorizontalScrollBarHeight(), vw = GetVerticalScrollBarWidth();
    if (bH) {
        RECT rcBar = { P.left, P.bottom - hh, P.right, P.bottom };
        if (bV)
            rcBar.right -= vw;
        PaintScrollBar(pDC, true, rcBar, prcClip, pptOffset, pStop);
    }
    if (bV) {
        RECT rcBar = { P.right - vw, P.top, P.right, P.bottom };
        if (bH)
            rcBar.bottom -= hh;
        PaintScrollBar(pDC, false, rcBar, prcClip, pptOffset, pStop);
    }
    // Both bars were shortened by the other's thickness, which leaves this square for neither of
    // them to paint.
    if (bH && bV) {
        const RECT rcCorner = { P.right - vw, P.bottom - hh, P.right, P.bottom };
        PaintScrollBarCorner(pDC, rcCorner, prcClip, pptOffset, pStop);
    }
}

// Called for its effect on the offsets: CalcScrollBarData with clamping pulls both into the
// current extents, and the data itself is discarded. Both axes are handled even when their bars do
// not show, since an offset can be too large without a bar.
void RichLayoutSetUpScrollBars(CExtRichContentItem* pItem)
{
    if (RichScrollAngle(pItem) != 0)
        return;
    const bool bH = pItem->GetHorizontalScrollBarMode() == 2, bV = pItem->GetVerticalScrollBarMode() == 2;
    const RECT P = pItem->GetPaddingBox();
    const int nType = pItem->GetScrollBarKind();
    const int hh = pItem->GetHorizontalScrollBarHeight(), vw = pItem->GetVerticalScrollBarWidth();
    for (int i = 0; i < 2; ++i) {
        const bool bHorz = i == 0;
        RECT rcBar = P;
        if (nType != 3 && nType != 4) {
            if (bHorz)
                rcBar = { P.left, P.bottom - hh, P.right - (bV ? vw : 0), P.bottom };
            else
                rcBar = { P.right - vw, P.top, P.right, P.bottom - (bH ? hh : 0) };
        }
        PAINTSCROLLBARDATA data;
        pItem->CalcScrollBarData(bHorz, rcBar, data, true);
    }
}

void CExtRichContentItem::PaintScrollBar(CDC* pDC, bool bHorz, const RECT& rcBar, const RECT*,
                                         const POINT*, CExtRichContentItem*)
{
    if (pDC == nullptr || RichScrollAngle(this) != 0 || ::IsRectEmpty(&rcBar))
        return;
    PAINTSCROLLBARDATA data;
    CalcScrollBarData(bHorz, rcBar, data, true);
    // Bit 0x08 tells which bar the tracking state belongs to, set for the horizontal one, so the
    // other bar is not drawn as hit or pressed. The pressed look needs 0x01 set and 0x04 clear.
    if (data.IsEnabled() && ((m_nScrollTrackingFlags & 0x08) != 0) == bHorz) {
        data.m_nHitPart = Rare().m_nScrollTrackingPart;
        const bool bPressed = (m_nScrollTrackingFlags & 0x01) != 0 && (m_nScrollTrackingFlags & 0x04) == 0;
        data.m_nFlags = BYTE(bPressed ? (data.m_nFlags | 0x04) : (data.m_nFlags & ~0x04));
    }
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->PaintScrollBar(*pDC, data);
}

void CExtRichContentItem::PaintScrollBarCorner(CDC* pDC, const RECT& rcCorner, const RECT*,
                                               const POINT*, CExtRichContentItem*)
{
    if (pDC == nullptr || ::IsRectEmpty(&rcCorner))
        return;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const COLORREF clr = pPM != nullptr ? pPM->LookupColor(COLOR_3DFACE) : ::GetSysColor(COLOR_3DFACE);
    FillSolidRectKeepBk(*pDC, &rcCorner, clr);
}

void CExtRichContentItem::PaintPopOverScrollBars(CDC* pDC, const RECT& rcPadding, int nType,
                                                 bool bHorz, bool bVert)
{
    if (pDC == nullptr || (!bHorz && !bVert))
        return;
    CExtBitmap& skin = RichPopOverSkin();
    // Covers the case where the skin could not be created.
    if (skin.IsEmpty())
        return;
    // The slices of 3 pixels take in the rounded corners, whose altered pixels lie within 2 pixels
    // of each edge.
    const RECT rcSlice = { 3, 3, 3, 3 };
    HDC hDC = pDC->GetSafeHdc();
    for (int i = 0; i < 2; ++i) {
        const bool bH = i == 0;
        if (bH ? !bHorz : !bVert)
            continue;
        PAINTSCROLLBARDATA data;
        // rcPadding serves as a placeholder here: for these kinds CalcScrollBarData replaces it
        // with the bar's own rectangle.
        CalcScrollBarData(bH, rcPadding, data, true);
        if (::IsRectEmpty(&data.m_rcBar))
            continue;
        // The track is drawn first and fainter, at 0x60, so that the thumb lies on top of it. Kind
        // 3 shows no track.
        if (nType == 4 && !::IsRectEmpty(&data.m_rcTrack))
            skin.AlphaBlendSkinnedWhole(hDC, data.m_rcTrack, rcSlice, 2, true, true, 0x60);
        // The buttons of kind 3 have no length, so the test for empty rectangles leaves just its
        // thumb to draw.
        for (const RECT* pr : { &data.m_rcThumb, &data.m_rcArrowFirst, &data.m_rcArrowSecond })
            if (!::IsRectEmpty(pr))
                skin.AlphaBlendSkinnedWhole(hDC, *pr, rcSlice, 2, true, true, 0xFF);
    }
}
