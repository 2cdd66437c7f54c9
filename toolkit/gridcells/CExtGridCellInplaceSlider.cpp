/*
 * A grid cell that holds a position as an unsigned number and shows it as a slider or a small
 * scroll bar beside a text label. SliderLayoutCalc divides the content area into numbered parts,
 * and painting, clicking and dragging all rely on that one layout. OnClick turns a press into a
 * part and a step and hands them to TrackLoop, which runs its own message loop until the button is
 * released or the tracking is broken off. Keys and drags change the value through
 * PositionSetNotify, which stores it and then tells the grid. The static members describe the one
 * cell being tracked, so that its painting can show the hot and pressed parts.
 */
#include "CExtGridCellInplaceSlider.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtPaintManager.h"
#include "CExtPopupMenuWnd.h"
#include "ExtStartup.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CExtGridCellInplaceSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

namespace
{
// The high bit of GetKeyState means the key is down. It reflects the messages the thread has
// already taken from its queue, not the hardware at this instant.
bool SliderKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

CExtPaintManager* SliderPaintManagerOf(CExtGridBaseWnd& wnd)
{
    CExtPaintManager* pPM = wnd.BridgePaintManager();
    return pPM != nullptr ? pPM : g_PaintManagerHolder.GetCurrentPaintManager();
}

// The scroll-bar brushes of the paint manager's theme colours in the control's roles: the idle
// track, highlighted parts, a pressed page area and the channel's edge, the channel's inside.
enum SliderBrush
{
    // The values are the indexes handed to GetMixedBrush, so they can't be renumbered freely.
    SLIDER_BRUSH_TRACK = 0,       // face and highlight at 1/2
    SLIDER_BRUSH_HIGHLIGHT = 4,   // face and highlight at 3/5
    SLIDER_BRUSH_PRESSED = 10,    // shadow and face at 1/5
    SLIDER_BRUSH_CHANNEL = 8,     // face and highlight at 4/5
};

void SliderFill(CDC& dc, const RECT& rc, CExtPaintManager& pm, SliderBrush nBrush)
{
    if (HBRUSH hBrush = pm.GetMixedBrush(nBrush))
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
}

// Whether the mouse loop must end: the left button up, another button down or a menu open.
bool SliderTrackBroken()
{
    return !SliderKeyDown(VK_LBUTTON) || SliderKeyDown(VK_MBUTTON) || SliderKeyDown(VK_RBUTTON)
           || IsPopupMenuActive();
}

// TrackLoop sets this timer on the grid's own window, so the number must differ from the other
// timer ids there: SetTimer with an id in use replaces that timer.
const UINT SLIDER_TIMER_ID = 401;
} // namespace

// Part numbers as laid out by SliderLayoutCalc, or -1 for none. They are shared by all slider
// cells and mean something only for the cell in s_pTracked.
INT CExtGridCellInplaceSlider::s_nHotPart = -1;
INT CExtGridCellInplaceSlider::s_nPressedPart = -1;
// Set by TrackLoop while its loop runs and null otherwise. OnClick refuses a new press while it is
// set.
const CExtGridCellInplaceSlider* CExtGridCellInplaceSlider::s_pTracked = nullptr;

CExtGridCellInplaceSlider::CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider)
{
    // The content area follows the text.
    ModifyStyleEx(0x200, 0);
    // PositionGet reads nothing but a VT_UI4 value, so the cell starts out with an unsigned 0.
    AssignUInt32(0);
}

CExtGridCellInplaceSlider::~CExtGridCellInplaceSlider() = default;

CExtGridCell* CExtGridCellInplaceSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

ULONG CExtGridCellInplaceSlider::TotalSet(ULONG nTotal)
{
    const ULONG nOld = m_nTotal;
    // The position is pulled down to the new total before the total is stored: at position 80, a
    // total of 50 moves it to 50. A larger total leaves it alone.
    if (PositionGet() > nTotal)
        PositionSet(nTotal);
    m_nTotal = nTotal;
    return nOld;
}

// A value of another type, such as an emptied cell, counts as position 0.
ULONG CExtGridCellInplaceSlider::PositionGet() const { return vt == VT_UI4 ? ulVal : 0; }

ULONG CExtGridCellInplaceSlider::PositionSet(ULONG nPos) { return PositionSetNotify(nPos); }

// Stores nPos as given, without a range check, so limits are the caller's job. Returns the
// position held before.
ULONG CExtGridCellInplaceSlider::PositionSetNotify(ULONG nPos, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType)
{
    const ULONG nOld = PositionGet();
    AssignUInt32(nPos);
    // The grid is told after the value is stored, so its handler reads the new position. Without a
    // window nobody is told.
    if (pWnd != nullptr)
        if (CExtGridWnd* pGrid = GridWndOf(*pWnd))
            pGrid->OnCellChangedByUser(*this, nColNo, nRowNo, nColType, nRowType);
    return nOld;
}

// Leaves the position as it is, even when a larger page lowers ScrollMaxGet below it;
// SliderLayoutCalc limits the position for drawing.
ULONG CExtGridCellInplaceSlider::PageSet(ULONG nPage)
{
    const ULONG nOld = m_nPage;
    m_nPage = nPage;
    return nOld;
}

// The arrow extent also picks the look: above 0 the control has arrows and is drawn as a scroll
// bar, otherwise it is a plain channel with a thumb.
INT CExtGridCellInplaceSlider::ArrowExtentHSet(INT n)
{
    const INT nOld = m_nArrowExtentH;
    m_nArrowExtentH = n;
    return nOld;
}

INT CExtGridCellInplaceSlider::ArrowExtentVSet(INT n)
{
    const INT nOld = m_nArrowExtentV;
    m_nArrowExtentV = n;
    return nOld;
}

// An extent of 0 makes the bar take the full width of the content area; the vertical extent does
// the same with the height.
INT CExtGridCellInplaceSlider::BarExtentHSet(INT n)
{
    const INT nOld = m_nBarExtentH;
    m_nBarExtentH = n;
    return nOld;
}

INT CExtGridCellInplaceSlider::BarExtentVSet(INT n)
{
    const INT nOld = m_nBarExtentV;
    m_nBarExtentV = n;
    return nOld;
}

ULONG CExtGridCellInplaceSlider::ScrollMaxGet() const
{
    // A page that covers the total leaves nothing to scroll. This also catches a total of 0.
    if (m_nPage >= m_nTotal)
        return 0;
    // With arrows the last page stays in view, as in a scroll bar: total 100 and page 10 give 90.
    // Without arrows the position may go up to the total itself, here 100.
    return ArrowExtentGet() <= 0 ? m_nTotal : m_nTotal - m_nPage;
}

// Parts: 0 the area beside the bar, 1 the bar, 2 the track between the arrows, 3 and 4 the page
// areas before and after the thumb, 5 and 6 the arrows at the low and high ends, 7 the thumb. A
// part that does not exist stays an empty rectangle, which callers test for. Example: a bar from 0
// to 100 with arrows of 10, total 100, page 20 and position 40 gives a track from 10 to 90 and a
// thumb from 42 to 58.
void CExtGridCellInplaceSlider::SliderLayoutCalc(const RECT& rcContent, RECT (&parts)[PART_COUNT]) const
{
    for (RECT& rc : parts)
        ::SetRectEmpty(&rc);
    const bool bVertical = IsExtStyle100Set();
    const RECT& R = rcContent;
    INT e = bVertical ? m_nBarExtentV : m_nBarExtentH;
    if (e == 0)
        e = bVertical ? R.bottom - R.top : R.right - R.left;
    if (!bVertical)
    {
        parts[0] = {R.left, R.top, R.right - e, R.bottom};
        parts[1] = {R.right - e, R.top, R.right, R.bottom};
    }
    else
    {
        parts[0] = {R.left, R.top, R.right, R.bottom - e};
        parts[1] = {R.left, R.bottom - e, R.right, R.bottom};
    }
    // A negative extent counts as no arrows.
    const INT a = ArrowExtentGet() > 0 ? ArrowExtentGet() : 0;
    RECT track = parts[1];
    if (!bVertical)
    {
        track.left += a;
        track.right -= a;
        if (a > 0)
        {
            parts[5] = {parts[1].left, parts[1].top, parts[1].left + a, parts[1].bottom};
            parts[6] = {parts[1].right - a, parts[1].top, parts[1].right, parts[1].bottom};
        }
    }
    else
    {
        track.top += a;
        track.bottom -= a;
        if (a > 0)
        {
            parts[5] = {parts[1].left, parts[1].top, parts[1].right, parts[1].top + a};
            parts[6] = {parts[1].left, parts[1].bottom - a, parts[1].right, parts[1].bottom};
        }
    }
    parts[2] = track;
    const ULONG m = ScrollMaxGet();
    // Limited for drawing only; the stored position is not changed.
    const ULONG p = PositionGet() < m ? PositionGet() : m;
    const INT L = bVertical ? track.bottom - track.top : track.right - track.left;
    INT nThumb = 0;
    // Without a page size the thumb gets a fixed length, the arrow's or 6. Otherwise it takes the
    // page's share of the track: 80 * 20 / 100 = 16 in the example above.
    if (m > 0 && m_nPage == 0)
        nThumb = a > 0 ? a : 6;
    else if (m > 0 && m_nPage < m_nTotal)
        nThumb = ::MulDiv(L, (int)m_nPage, (int)m_nTotal);
    // With nothing to scroll or a track under 6 pixels there is no thumb and no page area, so at
    // most the arrows are left to hit.
    if (nThumb == 0 || L < 6)
        return;
    // A small page in a large total would otherwise shrink the thumb until it could hardly be
    // grabbed.
    if (nThumb < 6)
        nThumb = 6;
    // The thumb's travel is what the track leaves over. In the example that is 80 - 16 = 64, and
    // position 40 of 80 puts the thumb 32 from the track's start.
    const INT nRoom = L - nThumb > 0 ? L - nThumb : 0;
    const INT nOffset = m != 0 ? ::MulDiv(nRoom, (int)p, (int)m) : 0;
    RECT thumb = track;
    if (!bVertical)
    {
        thumb.left = track.left + nOffset;
        thumb.right = thumb.left + nThumb;
        // At either end of the range the page area on that side stays empty, so a press there
        // finds no part.
        if (p > 0)
            parts[3] = {track.left, track.top, thumb.left, track.bottom};
        if (p < m)
            parts[4] = {thumb.right, track.top, track.right, track.bottom};
    }
    else
    {
        thumb.top = track.top + nOffset;
        thumb.bottom = thumb.top + nThumb;
        if (p > 0)
            parts[3] = {track.left, track.top, track.right, thumb.top};
        if (p < m)
            parts[4] = {track.left, thumb.bottom, track.right, track.bottom};
    }
    parts[7] = thumb;
}

void CExtGridCellInplaceSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    if (ar.IsStoring())
    {
        // The reading branch must take the fields in exactly this order and with these types, or
        // archives stop matching.
        ar << m_strLabel;
        ar << (DWORD)m_nTotal << (DWORD)m_nPage << (LONG)m_nArrowExtentH << (LONG)m_nArrowExtentV
           << (LONG)m_nBarExtentH << (LONG)m_nBarExtentV;
        return;
    }
    DWORD nTotal = 0, nPage = 0;
    // In stored order: horizontal arrow, vertical arrow, horizontal bar, vertical bar.
    LONG n[4] = {};
    ar >> m_strLabel;
    ar >> nTotal >> nPage >> n[0] >> n[1] >> n[2] >> n[3];
    m_nTotal = nTotal;
    m_nPage = nPage;
    m_nArrowExtentH = n[0];
    m_nArrowExtentV = n[1];
    m_nBarExtentH = n[2];
    m_nBarExtentV = n[3];
}

void CExtGridCellInplaceSlider::Empty()
{
    CExtGridCellVariant::Empty();
    m_strLabel.Empty();
    // A total of 0 makes ScrollMaxGet return 0, so the emptied cell can't be dragged or stepped.
    m_nTotal = m_nPage = 0;
    m_nArrowExtentH = m_nArrowExtentV = m_nBarExtentH = m_nBarExtentV = 0;
}

void CExtGridCellInplaceSlider::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    // The base class has copied the value by now; the label and the measures exist only in another
    // slider cell. From any other type they are reset below, so nothing of the old setup remains.
    if (const auto* p = dynamic_cast<const CExtGridCellInplaceSlider*>(&other))
    {
        m_strLabel = p->m_strLabel;
        m_nTotal = p->m_nTotal;
        m_nPage = p->m_nPage;
        m_nArrowExtentH = p->m_nArrowExtentH;
        m_nArrowExtentV = p->m_nArrowExtentV;
        m_nBarExtentH = p->m_nBarExtentH;
        m_nBarExtentV = p->m_nBarExtentV;
        return;
    }
    m_strLabel.Empty();
    m_nTotal = m_nPage = 0;
    m_nArrowExtentH = m_nArrowExtentV = m_nBarExtentH = m_nBarExtentV = 0;
}

// Sets the label, not the position.
void CExtGridCellInplaceSlider::TextSet(LPCSTR lpszText, bool) { m_strLabel = lpszText != nullptr ? lpszText : ""; }

// The variant holds the position, but the text to show is the label, so the argument is ignored.
void CExtGridCellInplaceSlider::VariantFormatText(CString& strText, const VARIANT*) const { strText = m_strLabel; }

CRect CExtGridCellInplaceSlider::QueryContentMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                                                     DWORD) const
{
    return CRect(2, 2, 2, 2);
}

bool CExtGridCellInplaceSlider::OnSysKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt,
                                         UINT nFlags)
{
    // Checked before the base class is asked, so a cell with style bit 0x20000000 or a suppressed
    // value takes no system key at all.
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    const bool bNavigation = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_END || nChar == VK_HOME
                             || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
    // The slider takes navigation keys only with Alt down and neither Ctrl nor Shift; the base
    // class gets the rest.
    if (!bKeyDownEvent || !bNavigation || SliderKeyDown(VK_CONTROL) || SliderKeyDown(VK_SHIFT)
        || !SliderKeyDown(VK_MENU))
        return CExtGridCellVariant::OnSysKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
    // Signed 64-bit values keep p - g from wrapping below 0 and p + g from overflowing.
    const LONGLONG p = PositionGet(), m = ScrollMaxGet(), g = m_nPage;
    LONGLONG nNew = p;
    switch (nChar)
    {
    // A step that would pass the end is dropped, not shortened: at position 5 with page 10, Page
    // Up stays at 5. Home and End reach the limits.
    case VK_PRIOR: nNew = p - g >= 0 ? p - g : p; break;
    case VK_NEXT: nNew = p + g <= m ? p + g : p; break;
    case VK_END: nNew = m; break;
    case VK_HOME: nNew = 0; break;
    case VK_LEFT:
    case VK_UP: nNew = p - 1 >= 0 ? p - 1 : p; break;
    default: nNew = p + 1 <= m ? p + 1 : p; break;
    }
    // The key event names no cell, so the focused one supplies the column and row for the
    // notification and the repaint.
    const POINT ptFocus = wnd.FocusGet();
    if (nNew != p && ptFocus.x >= 0 && ptFocus.y >= 0)
    {
        PositionSetNotify((ULONG)nNew, &wnd, ptFocus.x, ptFocus.y, 0, 0);
        RECT rcCell = {}, rcCellExtra = {};
        // The grid's handler has just run and may have destroyed the window, so it is checked
        // again before drawing.
        if (::IsWindow(wnd.GetSafeHwnd()) && GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
        {
            wnd.InvalidateRect(&rcCell);
            wnd.UpdateWindow();
        }
    }
    // The key counts as handled even when the position did not move.
    return true;
}

bool CExtGridCellInplaceSlider::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType)
{
    bool bResult = false;
    // A hook that answers decides alone; the cell's own test runs only when none does. The four
    // step methods all follow this order.
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    // Widened to 64 bits, since adding 1 to the largest ULONG would wrap to 0 and look allowed.
    return (ULONGLONG)PositionGet() + 1 <= ScrollMaxGet();
}

bool CExtGridCellInplaceSlider::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    // Signed 64-bit, so position 0 gives -1 here and not a huge unsigned number.
    return (LONGLONG)PositionGet() - 1 >= 0;
}

bool CExtGridCellInplaceSlider::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Increment, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // The limit is tested again here, so a call made without the query first can't step past the
    // end.
    if ((ULONGLONG)PositionGet() + 1 > ScrollMaxGet())
        return false;
    PositionSet(PositionGet() + 1);
    return true;
}

bool CExtGridCellInplaceSlider::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Decrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // Keeps the unsigned position from wrapping when it is already 0.
    if ((LONGLONG)PositionGet() - 1 < 0)
        return false;
    PositionSet(PositionGet() - 1);
    return true;
}

HWND CExtGridCellInplaceSlider::OnInplaceControlCreate(CWnd*, CExtGridBaseWnd&, LONG, LONG, LONG, LONG, INT, INT,
                                                       const RECT&, const RECT&, const RECT&)
{
    // No editor window is created; the slider is worked in place through OnClick and OnSysKey.
    return nullptr;
}

void CExtGridCellInplaceSlider::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                            LONG nRowNo, INT nColType, INT nRowType, LPCSTR lpszText,
                                                            bool bApply)
{
    if (bApply && lpszText != nullptr)
    {
        // Text without a leading number reads as 0. Larger numbers are cut to the total: "150"
        // with a total of 100 sets 100.
        const unsigned long n = std::strtoul(lpszText, nullptr, 10);
        if (n != 0xFFFFFFFFUL)
            PositionSetNotify(n < m_nTotal ? (ULONG)n : m_nTotal, &wnd, nColNo, nRowNo, nColType, nRowType);
    }
    // The grid hears of the text whether or not it was applied, and after the position has been
    // set.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlTextChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, lpszText,
                                                   bApply);
}

void CExtGridCellInplaceSlider::TextGetForEdit(CString& strText) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        strText.Empty();
    else
        TextGet(strText);
}

void CExtGridCellInplaceSlider::SliderPartPaint(CDC& dc, INT nPart, const RECT& rcPart, bool bEnabled,
                                                bool bHighlighted, bool bPressed, CExtGridBaseWnd& wnd) const
{
    CExtPaintManager* pPM = SliderPaintManagerOf(wnd);
    // Parts 0 and 1 are areas that hold other parts and have no look of their own.
    if (pPM == nullptr || nPart < 2 || nPart >= PART_COUNT || ::IsRectEmpty(&rcPart))
        return;
    // The same test by which ScrollMaxGet returns 0: with nothing to scroll, the control is drawn
    // disabled.
    if (m_nPage >= m_nTotal)
        bEnabled = false;
    const bool bVertical = IsExtStyle100Set();
    const bool bScrollBarLook = ArrowExtentGet() > 0;
    switch (nPart)
    {
    case 2:
        if (bScrollBarLook)
        {
            SliderFill(dc, rcPart, *pPM,
                       bHighlighted && bEnabled ? SLIDER_BRUSH_HIGHLIGHT : SLIDER_BRUSH_TRACK);
            return;
        }
        else
        {
            // The channel: the track's middle line, one pixel wider on each side.
            RECT rc = rcPart;
            // The line runs along the slider's axis: for a horizontal part from top 10 to bottom
            // 30 the middle is 20, and the channel covers 19 to 21.
            if (bVertical)
            {
                rc.left = rc.right = (rcPart.left + rcPart.right) / 2;
                ::InflateRect(&rc, 1, 0);
            }
            else
            {
                rc.top = rc.bottom = (rcPart.top + rcPart.bottom) / 2;
                ::InflateRect(&rc, 0, 1);
            }
            if (bHighlighted && bEnabled)
            {
                dc.FillSolidRect(&rc, pPM->LookupColor(21, nullptr, 0));
                ::InflateRect(&rc, -1, -1);
                SliderFill(dc, rc, *pPM, SLIDER_BRUSH_HIGHLIGHT);
            }
            else
            {
                SliderFill(dc, rc, *pPM, SLIDER_BRUSH_PRESSED);
                ::InflateRect(&rc, -1, -1);
                SliderFill(dc, rc, *pPM, SLIDER_BRUSH_CHANNEL);
            }
        }
        return;
    case 3:
    case 4:
        // In the channel look the page areas are not drawn, though OnClick still finds them and
        // steps by a page.
        if (!bScrollBarLook)
            return;
        if (bPressed)
            SliderFill(dc, rcPart, *pPM, SLIDER_BRUSH_PRESSED);
        else if (bHighlighted)
            SliderFill(dc, rcPart, *pPM, SLIDER_BRUSH_HIGHLIGHT);
        return;
    default:
        break;
    }
    // Arrows and thumb: push buttons.
    if (!pPM->PaintInPlaceButton(dc, rcPart, 0, bPressed, bHighlighted, false, bEnabled, wnd.GetColor(15),
                                 wnd.GetColor(20), wnd.GetColor(16), wnd.GetColor(5), wnd.GetColor(18), 0x10000,
                                 &wnd))
    {
        // Used when the paint manager declines to draw the in-place button itself.
        PAINTPUSHBUTTONDATA data(&wnd, rcPart, "", nullptr, true, false, bHighlighted, bPressed, false, bEnabled,
                                 false);
        if ((GetStyle() & 0x10000) != 0)
            data.m_nFlags |= 0x10;
        pPM->PaintPushButton(dc, data);
    }
    // The thumb is a bare button; only the arrows carry a glyph.
    if (nPart == 7)
        return;
    // First index: 0 horizontal, 1 vertical. Second: the part number less 5, so the high arrow of
    // a vertical bar is kGlyphs[1][1], entry 3.
    static const int kGlyphs[2][2] = {{4, 5}, {2, 3}};
    RECT rcGlyph = rcPart;
    if (bPressed)
    {
        // Moved as the content of a pressed push button is in this look.
        SIZE sizePushed = {0, 0};
        pPM->GetFocusRectOffset(sizePushed);
        ::OffsetRect(&rcGlyph, sizePushed.cx, sizePushed.cy);
    }
    // Disabled wins over hot and pressed.
    const COLORREF clrGlyph = pPM->LookupColor(!bEnabled ? 1017 : (bHighlighted || bPressed) ? 1016 : 1015, nullptr, 0);
    pPM->PaintGlyphEntry(dc, rcGlyph, kGlyphs[bVertical ? 1 : 0][nPart - 5], clrGlyph);
}

void CExtGridCellInplaceSlider::PaintContentArea(const RECT& rcContent, CExtGridBaseWnd& wnd, CDC& dc,
                                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                 const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                                 DWORD dwHelperPaintFlags) const
{
    if (!dc.RectVisible(&rcContent) || IsValueSuppressed() || IsEmpty())
        return;
    CExtGridCellVariant::PaintContentArea(rcContent, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                          nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                          dwHelperPaintFlags);
    const bool bEnabled = (GetStyle() & 0x20000000) == 0;
    const DWORD F = dwHelperPaintFlags;
    // Bit 0x40 is required, together with a bit of 0x180 or both bits of one of the pairs 0x3, 0xC
    // and 0x30. So 0x43 highlights and 0x41 does not.
    const bool bHighlighted = (F & 0x40) != 0 && ((F & 0x180) != 0 || (F & 0x3) == 0x3 || (F & 0xC) == 0xC
                                                 || (F & 0x30) == 0x30);
    RECT parts[PART_COUNT];
    SliderLayoutCalc(rcContent, parts);
    if (::IsRectEmpty(&parts[1]) || !dc.RectVisible(&parts[1]))
        return;
    // The hot and pressed parts are shared statics, so they apply only to the cell they were set
    // for.
    const bool bTracked = s_pTracked == this;
    // Rising order matters: the track is filled first, then the page areas and arrows over it, and
    // the thumb last.
    for (INT n = 1; n < PART_COUNT; ++n)
        if (!::IsRectEmpty(&parts[n]) && dc.RectVisible(&parts[n]))
            SliderPartPaint(dc, n, parts[n], bEnabled, bHighlighted || (bTracked && n == s_nHotPart),
                            bTracked && n == s_nPressedPart, wnd);
}

// Works out the content rectangle for a hit test, so that mouse handling can lay out the parts
// within it. Returns false when the rectangle is empty.
bool CExtGridCellInplaceSlider::ContentRectGet(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                               RECT& rcContent) const
{
    CClientDC dc(&wnd);
    PART_RECTS parts;
    PartsCompute(parts, htInfo.m_rcCell, wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                 htInfo.m_nRowNo, htInfo.GetOuterColumnSide(), htInfo.GetOuterRowSide(), htInfo.m_dwAreaFlags, 0);
    rcContent = parts.m_rcContent;
    return !::IsRectEmpty(&rcContent);
}

bool CExtGridCellInplaceSlider::OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton,
                                        INT nClickKind, UINT nKeyFlags)
{
    if (IsValueSuppressed())
        return false;
    // The base class goes first; a click it handles never reaches the slider.
    if (CExtGridCellVariant::OnClick(wnd, htInfo, nButton, nClickKind, nKeyFlags))
        return true;
    // The test of s_pTracked matters because TrackLoop dispatches messages, so another click can
    // arrive here while a track is still running.
    if (!::IsWindow(wnd.GetSafeHwnd()) || nButton != 1 || (nClickKind != 0 && nClickKind != 1)
        || SliderKeyDown(VK_CONTROL) || SliderKeyDown(VK_SHIFT) || SliderKeyDown(VK_MENU)
        || (GetStyle() & 0x20000000) != 0 || ScrollMaxGet() == 0 || s_pTracked != nullptr)
        return false;
    CExtGridHitTestRecord ht = htInfo;
    if ((wnd.GetScrollItemStyle() & 0x3000) != 0)
    {
        // The press first makes the cell the focused and the only selected one.
        const POINT ptCell = {ht.m_nColNo, ht.m_nRowNo};
        const POINT ptFocus = wnd.FocusGet();
        RECT rcArea = {};
        const RECT rcCellArea = {ptCell.x, ptCell.y, ptCell.x, ptCell.y};
        const bool bFocusDiffers = ptFocus.x != ptCell.x || ptFocus.y != ptCell.y;
        const bool bAreaDiffers = !wnd.SelectionAreaGet(rcArea) || !::EqualRect(&rcArea, &rcCellArea);
        // Focus and selection are touched only if they differ from this cell, which spares the
        // repaint on further presses.
        if (bFocusDiffers || bAreaDiffers)
        {
            if (bFocusDiffers)
                wnd.FocusSet(ptCell, false, false, false, false);
            if (bAreaDiffers)
                wnd.SelectionAreaAdd(rcCellArea, true, false, false);
            wnd.Invalidate();
            wnd.UpdateWindow();
            // Moving the focus can scroll the grid, so the same point is tested again. If another
            // cell now lies under it, the press counts as used up and no slider moves.
            CExtGridHitTestRecord htNew(htInfo.m_ptClient);
            wnd.HitTest(htNew);
            CExtGridWnd* pGrid = GridWndOf(wnd);
            if (htNew.m_nColNo != ht.m_nColNo || htNew.m_nRowNo != ht.m_nRowNo
                || htNew.GetOuterColumnSide() != ht.GetOuterColumnSide()
                || htNew.GetOuterRowSide() != ht.GetOuterRowSide()
                || (pGrid != nullptr && pGrid->GetCell(htNew.m_nColNo, htNew.m_nRowNo, htNew.GetOuterColumnSide(),
                                                       htNew.GetOuterRowSide()) != this))
                return true;
            // Goes on with the fresh record, whose rectangles match the grid as it now stands.
            ht = htNew;
        }
    }
    RECT rcContent = {};
    if (!ContentRectGet(wnd, ht, rcContent))
        return false;
    wnd.InvalidateRect(&ht.m_rcCell);
    s_nHotPart = s_nPressedPart = -1;
    RECT parts[PART_COUNT];
    SliderLayoutCalc(rcContent, parts);
    INT nHot = -1;
    for (INT n : {3, 4, 5, 6, 7})
        if (!::IsRectEmpty(&parts[n]) && ::PtInRect(&parts[n], ht.m_ptClient))
        {
            nHot = n;
            break;
        }
    // The press missed the parts that react, for example on the label.
    if (nHot < 0)
        return false;
    // A page of 0 would make page clicks do nothing, so they move by 1.
    const LONGLONG nPage = m_nPage != 0 ? (LONGLONG)m_nPage : 1;
    LONGLONG nStep = 0;
    switch (nHot)
    {
    case 3: nStep = -nPage; break;
    case 4: nStep = nPage; break;
    case 5: nStep = -1; break;
    case 6: nStep = 1; break;
    // The thumb leaves nStep at 0, which is how TrackLoop tells dragging from stepping.
    default: s_nPressedPart = 7; break;
    }
    const LONGLONG nMax = ScrollMaxGet();
    // No single step needs to exceed the whole range: page 50 with a maximum of 20 steps by 20.
    if (nStep > nMax)
        nStep = nMax;
    else if (nStep < -nMax)
        nStep = -nMax;
    s_nHotPart = nHot;
    TrackLoop(wnd, ht, nHot, nStep);
    return true;
}

// Runs until the button goes up, another button or key comes in, a menu opens, the capture moves
// away or the window dies. A nonzero nStep repeats steps while the pointer is over part nHot; 0
// drags the thumb.
void CExtGridCellInplaceSlider::TrackLoop(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nHot,
                                          LONGLONG nStep)
{
    const HWND hWnd = wnd.GetSafeHwnd();
    const INT nColType = ht.GetOuterColumnSide(), nRowType = ht.GetOuterRowSide();
    const bool bVertical = IsExtStyle100Set();
    // Dragging reckons from this position and the press point, not from the last move, so rounding
    // does not add up and returning to the press point restores the value.
    const ULONG nPos0 = PositionGet();
    RECT rcContent = {};
    ContentRectGet(wnd, ht, rcContent);
    RECT parts[PART_COUNT];
    SliderLayoutCalc(rcContent, parts);
    RECT rcHot = parts[nHot];
    s_pTracked = this;
    auto repaint = [&] {
        ::InvalidateRect(hWnd, &ht.m_rcCell, FALSE);
        ::UpdateWindow(hWnd);
    };
    repaint();
    ::SetCapture(hWnd);
    // The timer repeats the step every 50 ms while the button is held; dragging needs only mouse
    // moves.
    if (nStep != 0)
        ::SetTimer(hWnd, SLIDER_TIMER_ID, 50, nullptr);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // A new position goes to the cell and the grid, and the control is laid out anew.
    auto apply = [&](ULONG nNew) {
        // Without a change the grid is not notified and nothing is redrawn.
        if (nNew == PositionGet())
            return;
        PositionSetNotify(nNew, &wnd, ht.m_nColNo, ht.m_nRowNo, nColType, nRowType);
        SliderLayoutCalc(rcContent, parts);
        // The hot rectangle moves with the layout: a page area shrinks as the thumb nears the
        // pointer, and paging pauses once the thumb has reached it.
        rcHot = parts[nHot];
        repaint();
    };
    CWinThread* pThread = AfxGetThread();
    // A release (or a press whose button is already up again) tracks nothing: the loop would
    // only wait for the next message to find the button up.
    bool bStop = SliderTrackBroken();
    // Dispatched messages and the grid's handlers may destroy the window, hence the test on each
    // pass.
    while (!bStop && ::IsWindow(hWnd))
    {
        MSG msg;
        // The message is only looked at, not removed, so one that ends the loop stays in the queue
        // for normal handling.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        const UINT m = msg.message;
        // The range runs from left button up to middle button double-click, which takes in the
        // right button's messages but not mouse moves.
        if (m == WM_ACTIVATEAPP || m == WM_CANCELMODE || m == WM_KEYDOWN || m == WM_KEYUP
            || (m >= WM_LBUTTONUP && m <= WM_MBUTTONDBLCLK))
            break;
        if (m == WM_SETCURSOR)
        {
            ::PeekMessageA(&msg, nullptr, m, m, PM_REMOVE);
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            continue;
        }
        // When stepping, a mouse move triggers a step just as the timer does; a timer counts only
        // with this id and this window.
        const bool bStepMessage = (m == WM_TIMER && msg.wParam == SLIDER_TIMER_ID && msg.hwnd == hWnd)
                                  || (m == WM_MOUSEMOVE && nStep != 0);
        if (bStepMessage || (m == WM_MOUSEMOVE && nHot == 7))
        {
            if (SliderTrackBroken())
                break;
            ::PeekMessageA(&msg, nullptr, m, m, PM_REMOVE);
            // The current pointer position is used, not the one stored in the message, so a
            // backlog of moves does not make the slider lag.
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(hWnd, &pt);
            const ULONG nMax = ScrollMaxGet();
            const ULONG nPos = PositionGet();
            if (bStepMessage)
            {
                // Leaving the part pauses the stepping and drops the pressed look; coming back
                // resumes it, as the loop keeps running.
                if (!::PtInRect(&rcHot, pt))
                {
                    if (s_nPressedPart != -1)
                    {
                        s_nPressedPart = -1;
                        repaint();
                    }
                    continue;
                }
                const bool bPressedBefore = s_nPressedPart == nHot;
                s_nPressedPart = nHot;
                LONGLONG nNew = (LONGLONG)nPos + nStep;
                // The last step is shortened to fit: position 95, step 10 and maximum 100 give
                // 100.
                nNew = nNew < 0 ? 0 : (nNew > (LONGLONG)nMax ? (LONGLONG)nMax : nNew);
                if ((ULONG)nNew != nPos)
                    apply((ULONG)nNew);
                else if (!bPressedBefore)
                    repaint();
            }
            else
            {
                // The thumb follows the pointer's distance from the press along the axis.
                const RECT& rcTrack = parts[2];
                const RECT& rcThumb = parts[7];
                // The thumb's travel in pixels; below 1 there is nowhere to drag it.
                const LONG L = bVertical ? (rcTrack.bottom - rcTrack.top) - (rcThumb.bottom - rcThumb.top)
                                         : (rcTrack.right - rcTrack.left) - (rcThumb.right - rcThumb.left);
                if (L < 1)
                    break;
                LONG d = bVertical ? pt.y - ht.m_ptClient.y : pt.x - ht.m_ptClient.x;
                // Limited to the travel in both directions, so the scaled distance never exceeds
                // the maximum.
                d = d > L ? L : (d < -L ? -L : d);
                // Pixels become positions: with travel 64 and maximum 80, a move of 16 gives 20,
                // so a press at 40 goes to 60. A move of -40 gives 50, more than 40, and the
                // result is 0.
                const ULONG nDelta = d != 0 ? (ULONG)::MulDiv((int)nMax, d < 0 ? -d : d, L) : 0;
                ULONG nNew = 0;
                if (d >= 0)
                {
                    // The grid's handler may have lowered the range below the starting position;
                    // the drag then ends.
                    if (nMax < nPos0)
                        break;
                    nNew = nPos0 + nDelta < nMax ? nPos0 + nDelta : nMax;
                }
                else
                    nNew = nDelta >= nPos0 ? 0 : nPos0 - nDelta;
                apply(nNew);
            }
            // The notification may have changed the total or the page, and with nothing left to
            // scroll the tracking is over.
            if (ScrollMaxGet() == 0)
                break;
            continue;
        }
        if (m == WM_CAPTURECHANGED && (HWND)msg.lParam != hWnd)
            break;
        if (SliderTrackBroken())
            break;
        if (pThread != nullptr)
        {
            // The other messages are dispatched as usual, so painting and timers keep working.
            // PumpMessage returns false on WM_QUIT.
            if (!pThread->PumpMessage())
                break;
        }
        else if (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        else
            break;
    }
    // Cleared before the last repaint, so the cell is drawn without hot or pressed parts, and also
    // when the window is gone, or later presses would be refused.
    s_pTracked = nullptr;
    if (::IsWindow(hWnd))
    {
        if (nStep != 0)
            ::KillTimer(hWnd, SLIDER_TIMER_ID);
        s_nHotPart = s_nPressedPart = -1;
        repaint();
        // Another window may have taken the capture meanwhile, and it must not lose it here.
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
    }
}
