/*
 * A label and a scroll control share the button's rectangle, and a press on the control changes a
 * position between 0 and GetScrollRange(). RecalcSliderLayout turns the rectangle, the values and
 * the extents into m_arrPartRects, which painting, hit testing and dragging read, so it has to run
 * again after a change to any of these. OnClick hands a press to TrackPress, a nested message loop
 * that holds the capture and calls StepOnce or DragThumb. Both move through MoveToTrackedPos.
 * m_nTrackStartPart and m_nPressedPart describe the press in progress and return to -1 when it
 * ends with the bar's window still there.
 */
#include "CExtBarSliderButton.h"
#include "CExtToolControlBar.h"

#include "CExtPopupMenuWnd.h"
#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtGlyphPaint.h"
#include "ExtMouseState.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <framework/frame.h>
#include <framework/thread.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtBarSliderButton, CExtBarButton)

namespace {

// A CWnd can hold a handle whose window is gone, hence the IsWindow test. The object itself must
// still exist, as the handle is read through it.
bool SliderButtonLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

bool Visible(CDC& dc, const CRect& rc)
{
    // An empty rectangle counts as unseen, so a part that the layout left out needs no test of its
    // own.
    return !rc.IsRectEmpty() && ::RectVisible(dc.GetSafeHdc(), &rc);
}

// The built-in arrow glyphs: up, down, left, right.
constexpr int kGlyphUp = 2, kGlyphDown = 3, kGlyphLeft = 4, kGlyphRight = 5;

// Messages that end the tracking loop at once.
bool EndsTracking(const MSG& msg, HWND hWndBar)
{
    // The loop passes a message that is still in the queue, so the one that ends tracking is not
    // swallowed: a WM_LBUTTONUP is dispatched later by the ordinary pump.
    switch (msg.message) {
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        return true;
    case WM_CAPTURECHANGED:
        // The window that takes the capture is in lParam.
        return reinterpret_cast<HWND>(msg.lParam) != hWndBar;
    default:
        return false;
    }
}

// The cursor in a window's client coordinates.
CPoint CursorIn(HWND hWnd)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hWnd, &pt);
    return pt;
}

// Where a mouse message says the cursor was, in a window's client coordinates: under load the
// cursor has often moved on by the time the message is read, and the drag must follow the
// moves in their order.
CPoint MessagePointIn(const MSG& msg, HWND hWnd)
{
    // The casts to short keep the sign while the capture reports points left of or above the
    // window: a low word of 0xFFF6 means -10, not 65526.
    CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    // A move addressed to another window carries that window's client coordinates and is mapped
    // first.
    if (msg.hwnd != hWnd)
        ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
    return pt;
}

} // namespace

// The default slider has control extents of 50 but no total, so its range is 0 and it takes no
// input.
CExtBarSliderButton::CExtBarSliderButton()
    : CExtBarSliderButton(nullptr, 0, 0, 0, 0, 0, 0, 0, 50, 50)
{
}

CExtBarSliderButton::CExtBarSliderButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle,
                                         UINT nScrollTotalRange, UINT nScrollPos,
                                         UINT nScrollPageSize, int nScrollButtonExtentH,
                                         int nScrollButtonExtentV, int nScrollControlExtentH,
                                         int nScrollControlExtentV)
    : CExtBarButton(pBar, nCmdID, nStyle)
    , m_nScrollTotalRange(nScrollTotalRange)
    , m_nScrollPos(nScrollPos)
    , m_nScrollPageSize(nScrollPageSize)
    , m_nScrollButtonExtentH(nScrollButtonExtentH)
    , m_nScrollButtonExtentV(nScrollButtonExtentV)
    , m_nScrollControlExtentH(nScrollControlExtentH)
    , m_nScrollControlExtentV(nScrollControlExtentV)
    , m_nTrackStartPart(-1)
    , m_nPressedPart(-1)
{
    for (CRect& rc : m_arrPartRects)
        rc.SetRectEmpty();
}

CExtBarSliderButton::~CExtBarSliderButton() = default;

// ---- values -------------------------------------------------------------------------------

UINT CExtBarSliderButton::SetScrollTotalRange(UINT nValue)
{
    // The position is pulled down before the new total is stored, so the two never disagree in
    // between: position 80 with a new total of 60 becomes 60.
    if (m_nScrollPos > nValue)
        m_nScrollPos = nValue;
    return StoreLayoutValue(m_nScrollTotalRange, nValue);
}

UINT CExtBarSliderButton::SetScrollPos(UINT nValue)
{
    // Nothing is compared with the range here. RecalcSliderLayout limits the value when it places
    // the thumb, and StepOnce and DragThumb compute positions that lie within the range.
    return StoreLayoutValue(m_nScrollPos, nValue);
}

UINT CExtBarSliderButton::SetScrollPageSize(UINT nValue)
{
    return StoreLayoutValue(m_nScrollPageSize, nValue);
}

int CExtBarSliderButton::SetScrollButtonExtentH(int nValue)
{
    return StoreLayoutValue(m_nScrollButtonExtentH, nValue);
}

int CExtBarSliderButton::SetScrollButtonExtentV(int nValue)
{
    return StoreLayoutValue(m_nScrollButtonExtentV, nValue);
}

int CExtBarSliderButton::SetScrollControlExtentH(int nValue)
{
    return StoreLayoutValue(m_nScrollControlExtentH, nValue);
}

int CExtBarSliderButton::SetScrollControlExtentV(int nValue)
{
    return StoreLayoutValue(m_nScrollControlExtentV, nValue);
}

bool CExtBarSliderButton::IsSliderHorizontal()
{
    if (IsNoRotateVerticalLayout())
        return true;
    CExtToolControlBar* pBar = GetBar();
    return pBar == nullptr || !pBar->IsDockedVertically();
}

UINT CExtBarSliderButton::GetScrollRange()
{
    const UINT nTotal = GetScrollTotalRange(), nPage = GetScrollPageSize();
    // This test also keeps the unsigned subtraction below from wrapping when the page exceeds the
    // total.
    if (nPage >= nTotal)
        return 0;
    const int nArrow = IsSliderHorizontal() ? GetScrollButtonExtentH() : GetScrollButtonExtentV();
    // With arrows the last page ends at the total, without them the position itself reaches it:
    // total 100 and page 20 give a range of 80 with arrows and 100 without.
    return nArrow < 1 ? nTotal : nTotal - nPage;
}

CRect CExtBarSliderButton::GetPartRect(int nPart) const
{
    return (nPart >= 0 && nPart < PART_COUNT) ? m_arrPartRects[nPart] : CRect(0, 0, 0, 0);
}

// ---- layout -------------------------------------------------------------------------------

void CExtBarSliderButton::RecalcSliderLayout()
{
    ResetStateFrames();
    // All parts are emptied first, because the early returns below leave the thumb and the page
    // areas as they are here.
    for (CRect& rc : m_arrPartRects)
        rc.SetRectEmpty();
    const CRect rc = GetRect();
    const bool bHorz = IsSliderHorizontal();
    const int c = bHorz ? GetScrollControlExtentH() : GetScrollControlExtentV();
    CRect& rcLabel = m_arrPartRects[PART_LABEL];
    CRect& rcScroll = m_arrPartRects[PART_SCROLL];
    rcLabel = rc;
    rcScroll = rc;
    // The control takes its extent from the far end and the label keeps the rest: a button from 0
    // to 100 with extent 60 gets a label 0 to 40 and a control 40 to 100.
    if (bHorz) {
        rcLabel.right -= c;
        rcScroll.left = rcLabel.right;
    } else {
        rcLabel.bottom -= c;
        rcScroll.top = rcLabel.bottom;
    }
    const int g = bHorz ? GetScrollButtonExtentH() : GetScrollButtonExtentV();
    CRect& rcTrack = m_arrPartRects[PART_TRACK];
    CRect& rcBack = m_arrPartRects[PART_LINE_BACK];
    CRect& rcForward = m_arrPartRects[PART_LINE_FORWARD];
    rcTrack = rcBack = rcForward = rcScroll;
    const UINT nPos = GetScrollPos(), nPage = GetScrollPageSize(), nTotal = GetScrollTotalRange();
    const UINT nRange = GetScrollRange();
    int u = 0;
    bool bProportional = false;
    // A page size gives a proportional thumb, computed below. A range without a page gives a fixed
    // one, as long as an arrow button or 6 pixels when there are no arrows.
    if (nRange != 0 && nPage != 0)
        bProportional = true;
    else if (nRange != 0)
        u = g != 0 ? g : 6;
    // The arrows are cut from the two ends of the control: from 40 to 100 with g = 10 they cover
    // 40 to 50 and 90 to 100, and the track 50 to 90. With g = 0 both are empty and the track
    // fills the control.
    if (bHorz) {
        rcTrack.DeflateRect(g, 0);
        rcBack.right = rcBack.left + g;
        rcForward.left = rcForward.right - g;
    } else {
        rcTrack.DeflateRect(0, g);
        rcBack.bottom = rcBack.top + g;
        rcForward.top = rcForward.bottom - g;
    }
    const int nTrack = bHorz ? rcTrack.Width() : rcTrack.Height();
    // A track under 6 pixels has no room for the smallest thumb. Arrows and track stay, so
    // stepping by arrow still works when there is a range.
    if (nTrack < 6 || nRange == 0)
        return;
    if (bProportional) {
        // MulDiv keeps the product in 64 bits and rounds. A track of 40 with page 20 of 100 gives
        // a thumb of 8; page 5 gives 2, raised to 6; page 1 rounds to 0 and leaves no thumb.
        u = ::MulDiv(nTrack, static_cast<int>(nPage), static_cast<int>(nTotal));
        if (u == 0)
            return;
        u = std::max(u, 6);
    }
    if (u <= 0)
        return;
    CRect& rcThumb = m_arrPartRects[PART_THUMB];
    rcThumb = rcTrack;
    // The thumb starts at the near end and moves by its share of the free travel. In a track from
    // 50 to 90 a thumb of 8 has 32 pixels of travel, so position 40 of 80 shifts it by 16, to 66
    // to 74. A position above the range is drawn at the far end.
    if (bHorz) {
        rcThumb.right = rcThumb.left + u;
        rcThumb.OffsetRect(::MulDiv(rcTrack.right - rcThumb.right, static_cast<int>(std::min(nPos, nRange)),
                                    static_cast<int>(nRange)), 0);
    } else {
        rcThumb.bottom = rcThumb.top + u;
        rcThumb.OffsetRect(0, ::MulDiv(rcTrack.bottom - rcThumb.bottom, static_cast<int>(std::min(nPos, nRange)),
                                       static_cast<int>(nRange)));
    }
    // The page areas fill the track on both sides of the thumb, 50 to 66 and 74 to 90 in that
    // example. At either end of the range the area with nowhere to go stays empty and cannot be
    // hit.
    if (nPos != 0) {
        CRect& rcPageBack = m_arrPartRects[PART_PAGE_BACK];
        rcPageBack = rcTrack;
        if (bHorz)
            rcPageBack.right = rcThumb.left;
        else
            rcPageBack.bottom = rcThumb.top;
    }
    if (nPos < nRange) {
        CRect& rcPageForward = m_arrPartRects[PART_PAGE_FORWARD];
        rcPageForward = rcTrack;
        if (bHorz)
            rcPageForward.left = rcThumb.right;
        else
            rcPageForward.top = rcThumb.bottom;
    }
}

void CExtBarSliderButton::SetRect(const RECT& rc)
{
    ResetStateFrames();
    SetAnimationRect(rc);
    // The rectangle has to be stored before the layout runs, since RecalcSliderLayout starts from
    // GetRect().
    m_rcButton = rc;
    RecalcSliderLayout();
}

CSize CExtBarSliderButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorzArg)
{
    const bool bHorz = IsNoRotateVerticalLayout() || bHorzArg;
    m_sizeLayout = sizeDefault;
    // Without a command node or a registered command item there is nothing to measure, and the
    // default size stands.
    if (GetCmdNode(false) == nullptr && FindCmdItem() == nullptr)
        return sizeDefault;
    CExtToolControlBar* pBar = GetBar();
    int w = 0, h = 0;
    CExtCmdIcon* pIcon = GetIconPtr();
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    if (bIcon) {
        CSize sizeIcon = pIcon->GetSize();
        if (IsLargeIcons())
            sizeIcon = CSize(sizeIcon.cx * 2, sizeIcon.cy * 2);
        w = sizeIcon.cx;
        h = sizeIcon.cy;
    }
    const CString sText = GetText();
    if (!sText.IsEmpty()) {
        HFONT hFont = pBar != nullptr ? pBar->GetBarFont(!bHorz, true, this) : nullptr;
        if (hFont == nullptr)
            hFont = g_PaintManagerHolder->GetTextFont(0);
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
        RECT rcText = {0, 0, 0, 0};
        if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry()) {
            pfnDrawText(0, bHorz ? 0 : 90, dc.GetSafeHdc(), sText, -1, &rcText,
                        DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT, 0);
        } else {
            ::DrawTextA(dc.GetSafeHdc(), sText, -1, &rcText, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
            // The plain call measures the text unrotated, so its sides are swapped for a vertical
            // bar: 40 x 13 becomes 13 x 40. The rich call above gets the angle and its result is
            // used as it comes.
            if (!bHorz)
                rcText = RECT{0, 0, rcText.bottom, rcText.right};
        }
        if (hOld != nullptr)
            ::SelectObject(dc.GetSafeHdc(), hOld);
        const int tw = rcText.right - rcText.left, th = rcText.bottom - rcText.top;
        // The control's extent adds to the length along the bar. A 16 x 16 icon, text of 40 x 13
        // and an extent of 50 give 16 + 46 + 50 = 112 by 16, and 118 x 22 with the margins added
        // below.
        if (bHorz) {
            w += tw + 6;
            h = std::max(h, th);
            w += GetScrollControlExtentH();
        } else {
            w = std::max(w, tw);
            h += th + 3;
            h += GetScrollControlExtentV();
        }
    } else {
        const CSize sizeBtn = pBar != nullptr ? pBar->GetButtonDefaultSize() : CSize(23, 22);
        if (bHorz) {
            h = std::max<int>(h, sizeBtn.cy - 7);
            w += GetScrollControlExtentH();
        } else {
            w = std::max<int>(w, sizeBtn.cx - 7);
            h += GetScrollControlExtentV();
        }
    }
    // With neither text nor icon the length is the control's extent alone: a default button of 23
    // x 22 and an extent of 50 give 50 x 19 on a horizontal bar, from 22 - 7 + 4.
    if (sText.IsEmpty() && !bIcon) {
        if (bHorz)
            h += 4;
        else
            w += 4;
    } else {
        w += 6;
        h += 6;
    }
    m_sizeLayout = CSize(w, h);
    return m_sizeLayout;
}

// ---- painting -----------------------------------------------------------------------------

void CExtBarSliderButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildArg)
{
    if (!IsPaintRequired(dc))
        return;
    // While a change of look is blending, the blended frame is the button.
    if (PaintAnimationFrame(dc))
        return;
    if (bPaintParents)
        PaintParentChain(dc);
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    const bool bHorz = IsHorizontalBarLayout();
    CRect rcLabel = m_rcButton;
    if (bHorz)
        rcLabel.right -= GetScrollControlExtentH();
    else
        rcLabel.bottom -= GetScrollControlExtentV();
    if (Visible(dc, rcLabel)) {
        CExtCmdIcon* pIcon = GetIconPtr();
        // The scaled copy is declared outside the if because pIcon may point to it until the label
        // has been painted.
        CExtCmdIcon iconLarge;
        if (pIcon != nullptr && !pIcon->IsEmpty() && IsLargeIcons()) {
            const CSize s = pIcon->GetSize();
            iconLarge.AssignScaledCopy(*pIcon, CSize(s.cx * 2, s.cy * 2));
            pIcon = &iconLarge;
        }
        const CString sText = GetText();
        HFONT hFont = pBar != nullptr ? pBar->GetBarFont(!bHorz, false, this) : nullptr;
        PAINTPUSHBUTTONDATA data(this, rcLabel, sText, pIcon, bHorz, true, false, false, false,
                                 !IsDisabled() || bCustomize, true, false, false,
                                 IsAbleToTrackMenu(false) && (pBar == nullptr || !pBar->IsMenuTitleBar()),
                                 true, static_cast<UINT>(GetTextAlignment(bHorz)), hFont, nullptr);
        data.m_nExtra2 = static_cast<int>(GetBarPaintColor(dc));
        g_PaintManagerHolder->PaintPushButton(dc, data);
    }
    if (Visible(dc, m_arrPartRects[PART_SCROLL])) {
        const bool bSliderHorz = IsSliderHorizontal();
        for (int nPart = PART_SCROLL; nPart < PART_COUNT; ++nPart)
            if (Visible(dc, m_arrPartRects[nPart]))
                PaintSliderPart(dc, nPart, bSliderHorz);
    }
    if (bPaintChildren)
        PaintChildren(dc, bChildArg);
}

void CExtBarSliderButton::PaintSliderPart(CDC& dc, int nPart, bool bHorz)
{
    // The numeric test relies on the painted parts being numbered from PART_TRACK to PART_THUMB.
    // The loop in Paint also passes PART_SCROLL, which shows through its parts and has no look of
    // its own.
    if (nPart < PART_TRACK || nPart > PART_THUMB)
        return;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return;
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    const UINT nTotal = GetScrollTotalRange(), nPage = GetScrollPageSize();
    const bool bActive = (!IsDisabled() || bCustomize) && nPage < nTotal && nTotal != 0;
    bool bHover = IsHover() && bActive && !bCustomize;
    const bool bPressed = nPart == m_nPressedPart && bActive && !bCustomize;
    // A tracked press keeps the hover look after the cursor has left the button, while an open
    // menu takes that look away.
    if (!bCustomize) {
        if (CExtToolControlBar::g_bMenuTracking || IsPopupMenuActive())
            bHover = false;
        else if (!bHover)
            bHover = IsPressedTracking();
    }
    const int g = bHorz ? GetScrollButtonExtentH() : GetScrollButtonExtentV();
    HDC hDC = dc.GetSafeHdc();
    CRect rc = m_arrPartRects[nPart];
    // The first, second and third face/highlight blends and the dark pattern.
    HBRUSH hBlend1 = pPM->GetMixedBrush(0), hBlend2 = pPM->GetMixedBrush(4);
    HBRUSH hBlend3 = pPM->GetMixedBrush(8), hDark = pPM->GetMixedBrush(2);
    switch (nPart) {
    case PART_TRACK:
        if (g != 0) {
            ::FillRect(hDC, &rc, (bHover && bActive) ? hBlend3 : hBlend1);
        } else {
            // A slider: a groove two pixels thick along the centre line.
            CRect rcGroove = rc;
            // The groove is centred by halves: a track 22 pixels high puts it 10 to 12 pixels
            // below the top.
            if (bHorz) {
                rcGroove.top = rc.top + rc.Height() / 2 - 1;
                rcGroove.bottom = rcGroove.top + 2;
            } else {
                rcGroove.left = rc.left + rc.Width() / 2 - 1;
                rcGroove.right = rcGroove.left + 2;
            }
            CRect rcInner = rcGroove;
            rcInner.DeflateRect(1, 1);
            if (bHover && bActive) {
                // This brush is created for one fill and deleted here, unlike the blend brushes,
                // which come from the paint manager and are left alone.
                HBRUSH hBrush = ::CreateSolidBrush(pPM->LookupColor(21, nullptr, 0));
                ::FillRect(hDC, &rcGroove, hBrush);
                ::DeleteObject(hBrush);
                if (!rcInner.IsRectEmpty())
                    ::FillRect(hDC, &rcInner, hBlend3);
            } else {
                ::FillRect(hDC, &rcGroove, hDark);
                if (!rcInner.IsRectEmpty())
                    ::FillRect(hDC, &rcInner, hBlend2);
            }
        }
        return;
    case PART_PAGE_BACK:
    case PART_PAGE_FORWARD:
        // A slider without arrows paints no page areas, but their rectangles still exist and a
        // press there moves the position by a page.
        if (g == 0)
            return;
        if (bPressed)
            ::FillRect(hDC, &rc, hDark);
        else if (bHover)
            ::FillRect(hDC, &rc, hBlend3);
        return;
    default:
        break;
    }
    // Arrow buttons and the thumb.
    const bool bArrow = nPart != PART_THUMB;
    const bool bShowPressed = bArrow && bPressed;
    // The parts are small push buttons without text and icon; the thumb never shows pressed.
    PAINTPUSHBUTTONDATA data(this, rc, "", nullptr, bHorz, bShowPressed, bHover, bShowPressed,
                             IsIndeterminate() && !bCustomize, bActive, !bShowPressed, false, false,
                             false, false, static_cast<UINT>(GetTextAlignment(bHorz)), nullptr, nullptr);
    if ((m_nStyle & TBBS_CHECKED) != 0)
        data.m_nStates |= 0x10;
    // The part number travels with the data, so a paint manager can tell the parts of one button
    // apart.
    data.m_lParam = nPart;
    pPM->PaintPushButton(dc, data);
    if (!bArrow)
        return;
    const int nGlyph = nPart == PART_LINE_BACK ? (bHorz ? kGlyphLeft : kGlyphUp)
                                               : (bHorz ? kGlyphRight : kGlyphDown);
    const int nColor = !bActive ? 1017 : ((bHover || bShowPressed) ? 1016 : 1015);
    const COLORREF arrColors[2] = {0, pPM->LookupColor(nColor, nullptr, 0)};
    // A pressed arrow moves its glyph one pixel right and down.
    if (bShowPressed)
        rc.OffsetRect(1, 1);
    pPM->PaintGlyph(dc, rc, ExtGlyphTableEntry(nGlyph), arrColors);
}

// ---- input --------------------------------------------------------------------------------

void CExtBarSliderButton::OnHover(CPoint point, bool bEnter, bool& bSuppressTips)
{
    bSuppressTips = false;
    CExtToolControlBar* pBar = GetBar();
    if (pBar != nullptr && pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnHover(point, bEnter, bSuppressTips);
}

void CExtBarSliderButton::OnDeliverCmd()
{
    CExtToolControlBar* pBar = GetBar();
    // The bar sees the command first, and a true result stops the delivery.
    if (pBar == nullptr || pBar->OnBeforeButtonCmd(this))
        return;
    pBar->OnDeliverButtonCmd(this);
}

UINT CExtBarSliderButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    (void)point;
    (void)bSelectAny;
    (void)bForceNoAnimation;
    return UINT(-1);
}

void CExtBarSliderButton::OnClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->OnButtonClick(this, point, bDown) || pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnClick(point, bDown);
    // The base class handles the click first, and what it sets off may destroy the bar's window,
    // so the window is tested before the bar is used again.
    if (!SliderButtonLiveWindow(pBar))
        return;
    // In the frame's help mode a press asks for help and must not move the slider.
    if (CFrameWnd* pFrame = pBar->GetDockingFrame())
        if (pFrame->m_bHelpMode)
            return;
    // A release comes through here too, so no part stays marked as pressed after it.
    m_nTrackStartPart = m_nPressedPart = -1;
    // A disabled slider shows its value but does not take input.
    if (!bDown || GetScrollRange() == 0 || IsDisabled()) {
        RedrawButton(true);
        return;
    }
    TrackPress(point);
}

bool CExtBarSliderButton::StepOnce(int nStartPart, UINT nStep)
{
    const UINT nRange = GetScrollRange();
    const UINT nPos = GetScrollPos();
    const bool bBack = nStartPart == PART_PAGE_BACK || nStartPart == PART_LINE_BACK;
    UINT nNew = nPos;
    if (bBack) {
        if (nPos == 0)
            return false;
        // Comparing before subtracting keeps the unsigned value from wrapping: position 5 with a
        // step of 20 goes to 0.
        nNew = nPos > nStep ? nPos - nStep : 0;
    } else {
        if (nPos >= nRange)
            return false;
        // The distance left to the end is compared, so the sum cannot overflow: at position 70 of
        // 80 a step of 20 stops at 80. The test above ensures that this distance is not negative.
        nNew = nRange - nPos > nStep ? nPos + nStep : nRange;
    }
    if (nNew == nPos)
        return false;
    MoveToTrackedPos(nNew);
    return true;
}

void CExtBarSliderButton::MoveToTrackedPos(UINT nPos)
{
    // The order matters: the layout reads the stored position, and the redraw reads the rectangles
    // from that layout.
    SetScrollPos(nPos);
    RecalcSliderLayout();
    RedrawButton(true);
}

bool CExtBarSliderButton::DragThumb(CPoint ptPress, CPoint ptCursor, UINT nStartPos)
{
    const bool bHorz = IsSliderHorizontal();
    const CRect& rcTrack = m_arrPartRects[PART_TRACK];
    const CRect& rcThumb = m_arrPartRects[PART_THUMB];
    // The travel is the track without the thumb. When it is gone no pixel distance can be turned
    // into a position, and false makes TrackPress end the drag.
    const int nTravel = bHorz ? rcTrack.Width() - rcThumb.Width() : rcTrack.Height() - rcThumb.Height();
    if (nTravel < 1)
        return false;
    const UINT nRange = GetScrollRange();
    // The distance counts from the press and applies to the position held at that time, so
    // rounding does not add up over many moves. With a travel of 32 and a range of 80, 8 pixels
    // are worth 20, and a drag begun at 40 arrives at 60.
    int nDelta = bHorz ? ptCursor.x - ptPress.x : ptCursor.y - ptPress.y;
    nDelta = std::max(-nTravel, std::min(nTravel, nDelta));
    const UINT d = static_cast<UINT>(::MulDiv(static_cast<int>(nRange), std::abs(nDelta), nTravel));
    UINT nNew;
    if (nDelta < 0) {
        nNew = d < nStartPos ? nStartPos - d : 0;
    } else {
        if (nStartPos > nRange)
            return false;
        nNew = std::min(nStartPos + d, nRange);
    }
    if (nNew != GetScrollPos())
        MoveToTrackedPos(nNew);
    return true;
}

void CExtBarSliderButton::TrackPress(CPoint point)
{
    CExtToolControlBar* pBar = GetBar();
    const HWND hWndBar = pBar->GetSafeHwnd();
    const UINT nStartPos = GetScrollPos();
    static const int s_order[] = {PART_PAGE_BACK, PART_PAGE_FORWARD, PART_LINE_BACK, PART_LINE_FORWARD,
                                  PART_THUMB};
    for (int nPart : s_order) {
        if (!m_arrPartRects[nPart].IsRectEmpty() && m_arrPartRects[nPart].PtInRect(point)) {
            m_nTrackStartPart = nPart;
            break;
        }
    }
    RedrawButton(true);
    if (m_nTrackStartPart < 0)
        return;
    // A local copy is kept because messages dispatched by the loop can change the member.
    const int nStartPart = m_nTrackStartPart;
    const UINT nRange = GetScrollRange();
    UINT nStep = 0;
    if (nStartPart == PART_PAGE_BACK || nStartPart == PART_PAGE_FORWARD) {
        // A page press moves by at least 1, even with no page size, and by no more than the whole
        // range.
        nStep = GetScrollPageSize() != 0 ? GetScrollPageSize() : 1;
        nStep = std::min(nStep, nRange);
    } else if (nStartPart == PART_LINE_BACK || nStartPart == PART_LINE_FORWARD) {
        nStep = 1;
    } else {
        // The thumb looks pressed at once. The other parts are marked in the loop, where their
        // first step waits for a timer tick or a mouse move.
        m_nPressedPart = PART_THUMB;
        RedrawButton(false);
    }
    const bool bStepping = nStartPart != PART_THUMB;
    ::SetCapture(hWndBar);
    if (bStepping)
        ::SetTimer(hWndBar, kTimerStep, kStepPeriodMs, nullptr);
    CWinThread* pThread = AfxGetThread();
    while (::IsWindow(hWndBar)) {
        MSG msg;
        // The message is only looked at here and removed later by the branch that handles it, so a
        // message that ends the loop stays queued.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (EndsTracking(msg, hWndBar))
            break;
        // The real button state is checked as well, so the loop also ends when no button-up
        // message reaches it.
        if (!ExtIsMouseButtonHeld(VK_LBUTTON) || ExtIsMouseButtonHeld(VK_RBUTTON)
            || ExtIsMouseButtonHeld(VK_MBUTTON) || IsPopupMenuActive())
            break;
        const bool bOwnTimer = msg.message == WM_TIMER && msg.hwnd == hWndBar && msg.wParam == kTimerStep;
        if (msg.message == WM_MOUSEMOVE && !bStepping) {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            const CPoint ptCursor = MessagePointIn(msg, hWndBar);
            if (!DragThumb(point, ptCursor, nStartPos))
                break;
            m_nPressedPart = PART_THUMB;
            continue;
        }
        if (bOwnTimer || (msg.message == WM_MOUSEMOVE && bStepping)) {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            const CPoint ptCursor = bOwnTimer ? CursorIn(hWndBar) : MessagePointIn(msg, hWndBar);
            // The rectangle is looked up on each pass because StepOnce moves it. Once the thumb
            // reaches the cursor, the page area no longer contains that point and stepping stops
            // there.
            const CRect& rcStart = m_arrPartRects[nStartPart];
            if (rcStart.IsRectEmpty() || !rcStart.PtInRect(ptCursor)) {
                // Leaving the part only pauses the stepping: the pressed look goes, the loop runs
                // on, and a cursor that returns resumes it.
                if (m_nPressedPart != -1) {
                    m_nPressedPart = -1;
                    RedrawButton(true);
                }
                continue;
            }
            StepOnce(nStartPart, nStep);
            // The step redraws the bar and may set off other code, so the window is tested through
            // the copied handle before a member is touched.
            if (!::IsWindow(hWndBar))
                break;
            if (m_nPressedPart != nStartPart) {
                m_nPressedPart = nStartPart;
                RedrawButton(true);
            }
            continue;
        }
        // The message looked at goes on as usual, and only that one: a paint or timer
        // message waits behind mouse input that arrives meanwhile, and a move taken by the
        // ordinary pump would be lost to the drag.
        if (msg.message == WM_QUIT)
            break;
        // The filter takes the same kind of message from the same window, then from any window of
        // the thread. If it has vanished in the meantime, the loop looks again.
        if (!::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE)
            && !::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE))
            continue;
        if (pThread == nullptr || !AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The timer ended with the window, and the button may be gone too, so no member is used after
    // this point.
    if (!::IsWindow(hWndBar))
        return;
    if (bStepping)
        ::KillTimer(hWndBar, kTimerStep);
    m_nTrackStartPart = m_nPressedPart = -1;
    RedrawButton(true);
    // The capture is released only while the bar still holds it, so a window that has taken it
    // since keeps it.
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();
}
