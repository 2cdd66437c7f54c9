/*
 * Scrolls and paints a grid of items whose sizes and cells come from overrides. Each axis has its
 * own mode: 0 doesn't scroll, 1 counts pixels, 2 counts items, 3 counts items without a known
 * total. RecalcScrollLayout decides which bars are needed, sets their ranges and runs again when a
 * bar came or went. DoScrollCode turns a bar command into a distance for ScrollBy, which clamps
 * it, offers the new state to UpdateScrollState and then moves the content. m_scrollState keeps
 * the last accepted positions, limits and pages. Painting runs from PaintContent through
 * PaintItems to a row or column method, and from there to PaintCell.
 */
#include "CExtScrollItemWnd.h"

#include "CExtScrollBar.h"
#include "ExtControlsInternal.h"
#include "ExtPaintManager.h"

#include <framework/app.h>
#include <framework/exceptions.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollItemWnd, CExtScrollWnd)

namespace {

const int kPixelLine = 3;   // line size of a pixel-scrolled axis, both directions

int Pick(const SIZE& s, bool bHorz)
{
    return static_cast<int>(bHorz ? s.cx : s.cy);
}

} // namespace

// ---- scroll state ------------------------------------------------------------------------

CExtScrollItemWnd::SCROLLSTATE::SCROLLSTATE(int nPosH, int nLimitH, int nPageH, int nPosV, int nLimitV,
                                            int nPageV, bool bHStart, bool bHEnd, bool bVStart, bool bVEnd)
    : m_nPosH(nPosH), m_nLimitH(nLimitH), m_nPageH(nPageH), m_nPosV(nPosV), m_nLimitV(nLimitV),
      m_nPageV(nPageV),
      m_nFlags(static_cast<BYTE>((bHStart ? 0x01 : 0) | (bHEnd ? 0x02 : 0) | (bVStart ? 0x04 : 0) | (bVEnd ? 0x08 : 0)))
{
}

// Bits 0x01 and 0x02 are the horizontal start and end, 0x04 and 0x08 the vertical ones. Flags 0x05
// with 0x0A in the other state become 0x06: the vertical bit 0x04 stays and the horizontal bit
// 0x02 is taken over.
void CExtScrollItemWnd::SCROLLSTATE::AssignH(const SCROLLSTATE& o)
{
    m_nPosH = o.m_nPosH;
    m_nLimitH = o.m_nLimitH;
    m_nPageH = o.m_nPageH;
    m_nFlags = static_cast<BYTE>((m_nFlags & ~0x03) | (o.m_nFlags & 0x03));
}

void CExtScrollItemWnd::SCROLLSTATE::AssignV(const SCROLLSTATE& o)
{
    m_nPosV = o.m_nPosV;
    m_nLimitV = o.m_nLimitV;
    m_nPageV = o.m_nPageV;
    m_nFlags = static_cast<BYTE>((m_nFlags & ~0x0C) | (o.m_nFlags & 0x0C));
}

void CExtScrollItemWnd::SCROLLSTATE::ResetH()
{
    m_nPosH = m_nLimitH = m_nPageH = 0;
    m_nFlags &= static_cast<BYTE>(~0x03);
}

void CExtScrollItemWnd::SCROLLSTATE::ResetV()
{
    m_nPosV = m_nLimitV = m_nPageV = 0;
    m_nFlags &= static_cast<BYTE>(~0x0C);
}

// A mask of 0 leaves the flags out, so two states that differ just in their start or end bits
// count as equal.
bool CExtScrollItemWnd::SCROLLSTATE::ValuesEqual(const SCROLLSTATE& o) const
{
    return Compare(o, true, true, 0);
}

// The mask alone chooses the flags compared; bH and bV have no effect on them.
bool CExtScrollItemWnd::SCROLLSTATE::Compare(const SCROLLSTATE& o, bool bH, bool bV, BYTE nFlagMask) const
{
    if (bH && (m_nPosH != o.m_nPosH || m_nLimitH != o.m_nLimitH || m_nPageH != o.m_nPageH))
        return false;
    if (bV && (m_nPosV != o.m_nPosV || m_nLimitV != o.m_nLimitV || m_nPageV != o.m_nPageV))
        return false;
    return (m_nFlags & nFlagMask) == (o.m_nFlags & nFlagMask);
}

// ---- class and creation ------------------------------------------------------------------

bool CExtScrollItemWnd::RegisterScrollItemWndClass()
{
    return extctl::RegisterPlainClass(GetClassName(), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
}

// Creation bit 0x01 tells PreSubclassWindow to take the item style from the window style; Create
// adds 0x02 to prevent that. Registering the class here lets a dialog template name it once an
// object exists. The result is dropped, which is why Create and PreCreateWindow register and test
// again.
CExtScrollItemWnd::CExtScrollItemWnd()
    : m_nCreationFlags(0x01), m_dwScrollItemStyle(0), m_dwScrollItemStyleEx(0)
{
    RegisterScrollItemWndClass();
}

CExtScrollItemWnd::~CExtScrollItemWnd() = default;

DWORD CExtScrollItemWnd::GetScrollItemStyle() const { return m_dwScrollItemStyle; }

// Bits are removed before others are added, so a bit in both masks ends up set: 0x05 with 0x01
// removed and 0x03 added gives 0x07. The old value is returned. When both masks are 0, even a
// requested update is skipped.
DWORD CExtScrollItemWnd::ModifyStyleWord(DWORD& dwStyle, DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    const DWORD dwOld = dwStyle;
    if (dwAdd == 0 && dwRemove == 0)
        return dwOld;
    dwStyle = dwAdd | (dwStyle & ~dwRemove);
    if (bUpdate && m_hWnd != nullptr) {
        RecalcScrollLayout();
        Refresh();
    }
    return dwOld;
}

DWORD CExtScrollItemWnd::ModifyScrollItemStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    return ModifyStyleWord(m_dwScrollItemStyle, dwAdd, dwRemove, bUpdate);
}

DWORD CExtScrollItemWnd::GetScrollItemStyleEx() const { return m_dwScrollItemStyleEx; }

DWORD CExtScrollItemWnd::ModifyScrollItemStyleEx(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    return ModifyStyleWord(m_dwScrollItemStyleEx, dwAdd, dwRemove, bUpdate);
}

bool CExtScrollItemWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwScrollItemStyle,
                               DWORD dwWindowStyle, CCreateContext*)
{
    if (!RegisterScrollItemWndClass())
        return false;
    // Both fields have to be set before CreateEx, because PreSubclassWindow runs inside it and
    // must leave the style and the layout to this method.
    m_nCreationFlags |= 0x02;
    m_dwScrollItemStyle = dwScrollItemStyle;
    if (!CWnd::CreateEx(0, GetClassName(), "", dwWindowStyle, rc, pParentWnd, nDlgCtrlID))
        return false;
    // A failed layout throws instead of returning false, and the window exists by then.
    if (!UpdateScrollLayout())
        AfxThrowUserException();
    return true;
}

// The base may choose a class of its own, so the name is set after it.
BOOL CExtScrollItemWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterScrollItemWndClass() || !CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    cs.lpszClass = GetClassName();
    return TRUE;
}

// Serves windows that did not come through Create, such as dialog controls; for the others it
// stops after the base call.
void CExtScrollItemWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    if ((m_nCreationFlags & 0x02) != 0)
        return;
    if ((m_nCreationFlags & 0x01) != 0) {
        // A dialog template carries the scroll-item style in the low word of the style.
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
        // A style of 0x50010012 gives the item style 0x0012 and leaves 0x50010000 on the window,
        // so the item bits are no longer read as window style bits.
        m_dwScrollItemStyle = dwStyle & 0xFFFF;
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & 0xFFFF0000u));
    }
    if (!UpdateScrollLayout())
        AfxThrowUserException();
}

void CExtScrollItemWnd::PostNcDestroy()
{
    CExtScrollWnd::PostNcDestroy();
}

bool CExtScrollItemWnd::UpdateScrollLayout()
{
    RecalcScrollLayout();
    Refresh();
    return true;
}

// ---- sizes -------------------------------------------------------------------------------

SIZE CExtScrollItemWnd::GetTotalSize() const
{
    // 0x7FFFFFFF stands for an open end. An axis in mode 1 or 2 has a total of 0 here, so a class
    // that uses those modes has to override this.
    return SIZE{GetScrollMode(true) == 3 ? 0x7FFFFFFF : 0, GetScrollMode(false) == 3 ? 0x7FFFFFFF : 0};
}

// Each axis answers in its own unit: pixels of the client area in mode 1, whole items in modes 2
// and 3. The rectangle and the item counts are fetched at most once, when an axis first needs
// them.
SIZE CExtScrollItemWnd::GetPageSize(int) const
{
    SIZE size = {0, 0};
    RECT rc = {0, 0, 0, 0};
    SIZE sizeItems = {0, 0};
    bool bRect = false, bItems = false;
    for (int n = 0; n < 2; ++n) {
        const bool bHorz = n == 0;
        LONG& v = bHorz ? size.cx : size.cy;
        switch (GetScrollMode(bHorz)) {
        case 1:
            if (!bRect) {
                QueryClientRect(rc);
                bRect = true;
            }
            v = bHorz ? rc.right - rc.left : rc.bottom - rc.top;
            break;
        case 2:
        case 3:
            if (!bItems) {
                sizeItems = GetPageInItems();
                bItems = true;
            }
            v = bHorz ? sizeItems.cx : sizeItems.cy;
            break;
        default:
            v = 0;
            break;
        }
    }
    return size;
}

// One line is three pixels in mode 1 and one item in modes 2 and 3.
SIZE CExtScrollItemWnd::GetLineSize(int) const
{
    auto line = [](int nMode) { return nMode == 0 ? 0 : (nMode == 1 ? kPixelLine : 1); };
    return SIZE{line(GetScrollMode(true)), line(GetScrollMode(false))};
}

// Bars hide themselves by default; the style bit of an axis turns that off.
bool CExtScrollItemWnd::IsScrollBarAutoHide(bool bHorz) const
{
    return (m_dwScrollItemStyle & (bHorz ? ESIS_H_DISABLE_UNNEEDED : ESIS_V_DISABLE_UNNEEDED)) == 0;
}

// An endless axis follows the thumb just with a themed toolkit bar. Without live tracking
// DoScrollCode ignores SB_THUMBTRACK and waits for SB_THUMBPOSITION.
bool CExtScrollItemWnd::IsLiveThumbTracking(bool bHorz) const
{
    if ((m_dwScrollItemStyle & (bHorz ? ESIS_H_NO_LIVE_TRACK : ESIS_V_NO_LIVE_TRACK)) != 0)
        return false;
    if (GetScrollMode(bHorz) != 3)
        return true;
    const CExtScrollBar* pBar = dynamic_cast<const CExtScrollBar*>(GetScrollBarCtrl(bHorz ? SB_HORZ : SB_VERT));
    return pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->IsThemed();
}

// PaintItems already starts with the first visible item in the content corner, so the drawing
// needs no shift.
POINT CExtScrollItemWnd::GetPaintScrollOffset() const
{
    return POINT{0, 0};
}

// Item size in pixels, to be overridden. With 0 the page has no items and PaintItems draws
// nothing.
SIZE CExtScrollItemWnd::GetItemExtent() const { return SIZE{0, 0}; }

// Counts items that fit completely, but never less than one, so that paging still moves in a very
// small window: 205 pixels with items of 20 give 10, and 15 pixels give 1. An item size of 0 gives
// 0.
SIZE CExtScrollItemWnd::GetPageInItems() const
{
    RECT rc;
    QueryClientRect(rc);
    const SIZE ext = GetItemExtent();
    auto count = [](int nExtent, int nItem) {
        if (nItem <= 0)
            return 0;
        return std::max(1, std::max(nExtent, 0) / nItem);
    };
    return SIZE{count(rc.right - rc.left, ext.cx), count(rc.bottom - rc.top, ext.cy)};
}

// An endless axis reports neither end here, so its bar stays on. An override that reports both
// ends makes RecalcScrollLayout switch the bar off.
bool CExtScrollItemWnd::IsScrollStartReached(bool bHorz) const { return GetScrollMode(bHorz) != 3; }
bool CExtScrollItemWnd::IsScrollEndReached(bool bHorz) const { return GetScrollMode(bHorz) != 3; }
RECT CExtScrollItemWnd::GetVisibleRangeOffset() const { return RECT{0, 0, 0, 0}; }

// The result is inclusive at the right and bottom. With 100 items, a page of 10 and position 20 it
// is 20 to 30, where the last item may be cut off by the edge.
RECT CExtScrollItemWnd::CalcVisibleRange() const
{
    const SIZE total = GetTotalSize(), page = GetPageInItems();
    const POINT first = GetScrollPosPt();
    const int nModeH = GetScrollMode(true), nModeV = GetScrollMode(false);
    const int nAcross = nModeH != 0 ? std::min(total.cx, page.cx) : total.cx;
    const int nDown = nModeV != 0 ? std::min(total.cy, page.cy) : total.cy;
    RECT r = {first.x, first.y, first.x + nAcross, first.y + nDown};
    // At position 95 of 100 the end would be 105 and is cut to 99. The second test keeps the end
    // from falling below the start, so a total of 0 gives 0 to 0 and not an empty range.
    if (nModeH == 1 || nModeH == 2) {
        if (r.right >= total.cx)
            r.right = total.cx - 1;
        if (r.right < r.left)
            r.right = r.left;
    }
    if (nModeV == 1 || nModeV == 2) {
        if (r.bottom >= total.cy)
            r.bottom = total.cy - 1;
        if (r.bottom < r.top)
            r.bottom = r.top;
    }
    // Without a total the scroll position can't number the items, so they are counted from the
    // start of the view.
    if (nModeH == 3) {
        r.right -= r.left;
        r.left = 0;
    }
    if (nModeV == 3) {
        r.bottom -= r.top;
        r.top = 0;
    }
    const RECT off = GetVisibleRangeOffset();
    ::OffsetRect(&r, off.left, off.top);
    return r;
}

// nLead and nTrail are the gaps cut off the item's start and end to get its cell. They are part of
// the returned width. An item of width 0 is skipped when painting.
int CExtScrollItemWnd::GetItemWidth(int, int& nLead, int& nTrail) const
{
    nLead = nTrail = 0;
    return 0;
}

int CExtScrollItemWnd::GetItemHeight(int, int& nLead, int& nTrail) const
{
    nLead = nTrail = 0;
    return 0;
}

// ---- layout and scrolling ----------------------------------------------------------------

bool CExtScrollItemWnd::CalcBarsNeeded(int cxClient, int cyClient, SIZE& sizeNeeded, SIZE& sizeRange,
                                       POINT& ptMove, bool bSizesInclusive)
{
    // Works out which bars are needed, how far each axis can scroll and where the position should
    // move. The result is a proposal: RecalcScrollLayout does the scrolling and switches the bars.
    const SIZE sizeBars = GetScrollBarSizes();
    const SIZE total = GetTotalSize();
    const int nModeH = GetScrollMode(true), nModeV = GetScrollMode(false);
    const bool bHEnabled = IsScrollBarEnabled(true), bVEnabled = IsScrollBarEnabled(false);
    sizeRange = SIZE{total.cx - cxClient, total.cy - cyClient};
    ptMove = GetScrollPosPt();
    const POINT ptCurrent = ptMove;
    // A horizontal bar costs height. For a total of 300 x 100, a client area of 200 x 110 and bars
    // of 17, the range starts as 100 x -10. Once the enabled horizontal bar is counted, the
    // vertical range is 7, and a vertical bar is needed as well.
    bool bH = sizeRange.cx > 0;
    if (!bH)
        ptMove.x = 0;
    else if (bSizesInclusive && nModeV == 1 && bHEnabled)
        sizeRange.cy += sizeBars.cy;
    bool bV = sizeRange.cy > 0;
    if (!bV)
        ptMove.y = 0;
    else if (bSizesInclusive && nModeH == 1 && bVEnabled)
        sizeRange.cx += sizeBars.cx;
    // The reverse case: the vertical bar took so much width that the content no longer fits
    // across. A total width of 190 in 200 gives -10, and 7 after a bar of 17.
    if (bV && !bH && sizeRange.cx >= 1) {
        bH = true;
        if (nModeV == 1)
            sizeRange.cy += sizeBars.cy;
    }
    // Content that has shrunk must not leave the view beyond its end, so the position is pulled
    // back to the range.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
    const SIZE page = GetPageSize(1);
    RECT rcContent;
    QueryContentRect(rcContent);
    // Second look at each bar: it is dropped, and its position set to 0, when the whole content is
    // smaller than the reference size. That size is the page, or in pixel mode the larger of the
    // page and the content area with the bar size added while the bar is on.
    if (bH) {
        int nRef = page.cx;
        if (nModeH == 1) {
            nRef = rcContent.right - rcContent.left + (bHEnabled ? sizeBars.cx : 0);
            nRef = std::max(nRef, static_cast<int>(page.cx));
        }
        if (total.cx < nRef) {
            bH = false;
            ptMove.x = 0;
        }
    }
    if (bV) {
        int nRef = page.cy;
        if (nModeV == 1) {
            nRef = rcContent.bottom - rcContent.top + (bVEnabled ? sizeBars.cy : 0);
            nRef = std::max(nRef, static_cast<int>(page.cy));
        }
        if (total.cy < nRef) {
            bV = false;
            ptMove.y = 0;
        }
    }
    // Axes counted in items give up the corrections made above and keep their current position.
    if (nModeH == 2 || nModeH == 3)
        ptMove.x = ptCurrent.x;
    if (nModeV == 2 || nModeV == 3)
        ptMove.y = ptCurrent.y;
    if (nModeH == 0)
        bH = false;
    if (nModeV == 0)
        bV = false;
    // These are flags, 1 or 0, and not sizes. The return value speaks for the vertical bar alone,
    // so read sizeNeeded to learn about both.
    sizeNeeded = SIZE{bH ? 1 : 0, bV ? 1 : 0};
    return bV;
}

// The depth limit leaves room for the nested call at the end, which is needed when a bar came or
// went, and stops the recursion if the bars keep changing.
void CExtScrollItemWnd::RecalcScrollLayout()
{
    if (m_hWnd == nullptr || m_nLayoutDepth > 1)
        return;
    extctl::LayoutDepthGuard guard(m_nLayoutDepth);
    SIZE sizeClient, sizeBars;
    bool bFromParent = false;
    if (!MeasureForLayout(sizeClient, sizeBars, bFromParent))
        return;
    const int nModeH = GetScrollMode(true), nModeV = GetScrollMode(false);
    // The total of an item axis is in items, so its pixel size is replaced by an item count before
    // the two are compared.
    if (nModeH == 2 || nModeV == 2) {
        const RECT range = CalcVisibleRange();
        if (nModeH == 2)
            sizeClient.cx = range.right - range.left;
        if (nModeV == 2)
            sizeClient.cy = range.bottom - range.top;
    }
    const bool bHWas = IsScrollBarEnabled(true), bVWas = IsScrollBarEnabled(false);
    SIZE sizeNeeded, sizeRange;
    POINT ptMove;
    CalcBarsNeeded(sizeClient.cx, sizeClient.cy, sizeNeeded, sizeRange, ptMove, !bFromParent);
    // The content is moved before the new ranges are set, so that the position already fits them.
    const POINT ptNow = GetScrollPosPt();
    if (ptMove.x != ptNow.x || ptMove.y != ptNow.y)
        ScrollToPosition(ptMove.x, ptMove.y);
    for (int n = SB_HORZ; n <= SB_VERT; ++n) {
        const bool bHorz = n == SB_HORZ;
        SIZE total = GetTotalSize();
        // A negative total means no limit, and is replaced by the largest int.
        if (total.cx < 0)
            total.cx = 0x7FFFFFFF;
        if (total.cy < 0)
            total.cy = 0x7FFFFFFF;
        const SIZE page = GetPageSize(1);
        const int nTotal = Pick(total, bHorz), nPage = Pick(page, bHorz);
        const int nMode = bHorz ? nModeH : nModeV;
        const bool bNeeded = bHorz ? sizeNeeded.cx != 0 : sizeNeeded.cy != 0;
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        switch (nMode) {
        // Bar ranges are inclusive, hence total - 1. With a total of 300 and a page of 200, nMax
        // is 299 and the last position the bar allows is 299 - 200 + 1 = 100. The fallback sets no
        // page, so it uses the scrollable distance as its end.
        case 1:
            UpdateScrollBars(n, bNeeded);
            if (bNeeded) {
                si.fMask = SIF_RANGE | SIF_PAGE;
                si.nMax = nTotal - 1;
                if (bHWas && bVWas)
                    si.nMax += bHorz ? sizeBars.cx : 0;
                si.nPage = static_cast<UINT>(std::max(0L, bHorz ? sizeClient.cx : sizeClient.cy));
                if (!SetScrollInfo(n, &si, true))
                    SetScrollRange(n, 0, Pick(sizeRange, bHorz), true);
            }
            break;
        // The same sum in items: 100 items with a page of 10 give nMax 99 and a last position of
        // 90. The bar is on just while the page is smaller than the total.
        case 2:
            if (nPage < nTotal) {
                UpdateScrollBars(n, true);
                si.fMask = SIF_RANGE | SIF_PAGE;
                si.nMax = nTotal - 1;
                si.nPage = static_cast<UINT>(std::max(nPage, 0));
                if (!SetScrollInfo(n, &si, true))
                    SetScrollRange(n, 0, nTotal, true);
            } else {
                UpdateScrollBars(n, false);
            }
            break;
        case 3:
            if (IsScrollStartReached(bHorz) && IsScrollEndReached(bHorz)) {
                UpdateScrollBars(n, false);
            } else {
                UpdateScrollBars(n, true);
                // The bar only shows where the view is. A range of 2^31 positions with a page
                // overflows the system bar's page check (the page becomes 0x80000000 and
                // nothing scrolls), so the range ends at 0x7FFFFFFE with a page of one.
                (void)nPage;
                si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
                si.nMax = 0x7FFFFFFE;
                si.nPage = 1;
                // The thumb has three places: the start, the end, and the middle for everything in
                // between.
                si.nPos = IsScrollStartReached(bHorz) ? 0 : (IsScrollEndReached(bHorz) ? 0x7FFFFFFE : 0x3FFFFFFF);
                if (!SetScrollInfo(n, &si, true))
                    SetScrollRange(n, 0, nTotal, true);
            }
            break;
        default:
            UpdateScrollBars(n, false);
            break;
        }
    }
    // Moves nothing, but passes the new limits and pages through UpdateScrollState, so
    // OnScrollStateChanging hears of a change in layout as well.
    ScrollBy(0, 0, false);
    RECT rcLeft;
    RepositionBars(rcLeft, true);
    // A bar that came or went has changed the room for the content, so everything is measured
    // again. Otherwise, an enabled bar without a control window belongs to the window frame, and
    // WM_NCPAINT with 1 repaints that frame.
    if (bHWas != IsScrollBarEnabled(true) || bVWas != IsScrollBarEnabled(false)) {
        RecalcScrollLayout();
    } else if ((IsScrollBarEnabled(true) && BarCtrlHwnd(SB_HORZ) == nullptr)
               || (IsScrollBarEnabled(false) && BarCtrlHwnd(SB_VERT) == nullptr)) {
        ::SendMessageA(m_hWnd, WM_NCPAINT, 1, 0);
    }
}

// The low byte of nCode is the horizontal command and the next byte the vertical one; values above
// 7 leave an axis alone. 0xFF01 scrolls one line right and does nothing vertically. A byte of 0 is
// SB_LINEUP, so a caller that means one axis must fill the other byte with a value such as 0xFF.
bool CExtScrollItemWnd::DoScrollCode(UINT nCode, int nPos, bool bDoScroll)
{
    const POINT ptOld = GetScrollPosPt();
    // Kept in 64 bits so that adding a page near the largest int can't overflow before the value
    // is clamped.
    long long next[2] = {ptOld.x, ptOld.y};
    for (int n = SB_HORZ; n <= SB_VERT; ++n) {
        const bool bHorz = n == SB_HORZ;
        const UINT nAxisCode = bHorz ? (nCode & 0xFF) : ((nCode >> 8) & 0xFF);
        if (nAxisCode > 7 || nAxisCode == SB_ENDSCROLL)
            continue;
        const int nMode = GetScrollMode(bHorz);
        long long v = next[n];
        switch (nAxisCode) {
        case SB_LINEUP: v -= Pick(GetLineSize(-1), bHorz); break;
        case SB_LINEDOWN: v += Pick(GetLineSize(1), bHorz); break;
        case SB_PAGEUP: v -= Pick(GetPageSize(-1), bHorz); break;
        case SB_PAGEDOWN: {
            const int nPage = Pick(GetPageSize(1), bHorz);
            if (nMode == 3) {
                v = std::min<long long>(v + nPage, 0x7FFFFFFF);
            } else {
                CExtScrollBar* pBar = dynamic_cast<CExtScrollBar*>(GetScrollBarCtrl(n));
                // While a toolkit bar holds the mouse capture, the page is counted from the
                // position GetScrollPos returns with true, not from the one read at the start.
                if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && ::GetCapture() == pBar->m_hWnd)
                    v = static_cast<long long>(GetScrollPos(n, true)) + nPage;
                else
                    v += nPage;
            }
            break;
        }
        case SB_THUMBTRACK:
            // Leaves the whole method, so a command for the other axis in the same nCode is
            // dropped too.
            if (!IsLiveThumbTracking(bHorz))
                return false;
            [[fallthrough]];
        case SB_THUMBPOSITION: {
            int nValue = nPos;
            // Scroll messages carry just 16 bits of position, so with this flag the full value is
            // read back instead of using nPos.
            if ((m_nScrollFlags & ESWS_SCROLLINFO) != 0)
                nValue = GetScrollPos(n, true);
            // A thumb position says nothing about an item on an endless axis: 0 goes to the start
            // and anything else to the end.
            if (nMode == 3)
                nValue = nValue != 0 ? 0x7FFFFFFF : 0;
            v = nValue;
            break;
        }
        case SB_TOP: v = 0; break;
        // Deliberately too far: ScrollBy cuts it down to the real limit.
        case SB_BOTTOM: v = 0x7FFFFFFF; break;
        default: break;
        }
        next[n] = std::max<long long>(std::min<long long>(v, 0x7FFFFFFF), -0x7FFFFFFF);
    }
    // ScrollBy takes int distances, and the difference of two ints may not fit one, so it is
    // clamped as well.
    auto delta = [](long long nNew, int nOld) {
        return static_cast<int>(std::max<long long>(std::min<long long>(nNew - nOld, 0x7FFFFFFF), -0x7FFFFFFF));
    };
    const bool bMoved = ScrollBy(delta(next[0], ptOld.x), delta(next[1], ptOld.y), bDoScroll);
    // Paints at once, so that quick repeated scrolling shows each step.
    if (bMoved && bDoScroll && (m_nPaintFlags & ESWP_UPDATE_ON_SCROLL) != 0)
        UpdateNow();
    return bMoved;
}

// An axis whose bar is off gets a distance of 0, though its position is still clamped. True means
// the new state was accepted, not that something moved.
bool CExtScrollItemWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    if (m_hWnd == nullptr)
        return false;
    const bool bH = IsScrollBarEnabled(true), bV = IsScrollBarEnabled(false);
    const POINT ptOld = GetScrollPosPt();
    const int nLimitH = GetScrollLimit(SB_HORZ), nLimitV = GetScrollLimit(SB_VERT);
    // Added in 64 bits, then held between 0 and the limit: position 85 plus 10 with a limit of 90
    // gives 90. The lower bound is applied last, so a negative limit gives 0.
    auto clampTo = [](int nOld, int d, int nLimit) {
        const long long v = static_cast<long long>(nOld) + d;
        return static_cast<int>(std::max<long long>(0, std::min<long long>(v, nLimit)));
    };
    const int x = clampTo(ptOld.x, bH ? dx : 0, nLimitH);
    const int y = clampTo(ptOld.y, bV ? dy : 0, nLimitV);
    const SIZE page = GetPageSize(1);
    // Must come before any movement, because OnScrollStateChanging can refuse the step. An axis
    // with a limit of 0 counts as being at its start but not at its end.
    if (!UpdateScrollState(x, ptOld.x, nLimitH, page.cx, y, ptOld.y, nLimitV, page.cy, x == 0,
                           nLimitH >= 1 && x == nLimitH, y == 0, nLimitV >= 1 && y == nLimitV))
        return false;
    if ((x == ptOld.x && y == ptOld.y) || !bDoScroll)
        return true;
    // Positions are in items and the shift is in pixels: going from 5 to 8 with items of 20 moves
    // the content by -60, so it goes up or left.
    const SIZE ext = GetItemExtent();
    ScrollContentBy(static_cast<int>((ptOld.x - x) * static_cast<long long>(ext.cx)),
                    static_cast<int>((ptOld.y - y) * static_cast<long long>(ext.cy)), nullptr, nullptr);
    if (x != ptOld.x)
        SetScrollPos(SB_HORZ, x, true);
    if (y != ptOld.y)
        SetScrollPos(SB_VERT, y, true);
    return true;
}

// A negative position keeps the current one, and larger values are cut to the limit. With bApply
// the positions are written without a redraw, and the layout and refresh at the end show them
// together. Without bApply the scroll state is updated but the bars are not moved.
bool CExtScrollItemWnd::SetScrollItemPos(int nPosH, int nPosV, bool bApply)
{
    const POINT ptOld = GetScrollPosPt();
    const int nLimitH = GetScrollLimit(SB_HORZ), nLimitV = GetScrollLimit(SB_VERT);
    int x = ptOld.x, y = ptOld.y;
    if (bApply || IsScrollBarEnabled(true)) {
        x = std::max(0, std::min(nPosH < 0 ? static_cast<int>(ptOld.x) : nPosH, nLimitH));
        if (bApply && x != ptOld.x)
            SetScrollPos(SB_HORZ, x, false);
    }
    if (bApply || IsScrollBarEnabled(false)) {
        y = std::max(0, std::min(nPosV < 0 ? static_cast<int>(ptOld.y) : nPosV, nLimitV));
        if (bApply && y != ptOld.y)
            SetScrollPos(SB_VERT, y, false);
    }
    const SIZE page = GetPageSize(1);
    // Clearing the state makes the comparison in UpdateScrollState find a difference, so
    // OnScrollStateChanging runs even when the position stays the same, unless the new values are
    // all 0. If it refuses, the state remains cleared.
    m_scrollState.ResetH();
    m_scrollState.ResetV();
    const bool bResult = UpdateScrollState(x, ptOld.x, nLimitH, std::max(0L, page.cx), y, ptOld.y, nLimitV,
                                           std::max(0L, page.cy), x == 0, nLimitH >= 1 && x == nLimitH, y == 0,
                                           nLimitV >= 1 && y == nLimitV);
    if (bApply) {
        RecalcScrollLayout();
        Refresh();
    }
    return bResult;
}

// Called with the new and the old state before the new one is stored. Returning false rejects it,
// and ScrollBy then leaves the content where it is.
bool CExtScrollItemWnd::OnScrollStateChanging(const SCROLLSTATE&, const SCROLLSTATE&)
{
    return true;
}

bool CExtScrollItemWnd::UpdateScrollState(int nPosH, int, int nLimitH, int nPageH, int nPosV, int,
                                          int nLimitV, int nPageV, bool bHStart, bool bHEnd, bool bVStart,
                                          bool bVEnd)
{
    const int nModeV = GetScrollMode(false);
    // Before the end of an item axis one more item may show partly at the bottom edge, so the
    // vertical page counts it, in line with the inclusive range of CalcVisibleRange.
    if ((nModeV == 2 || nModeV == 3) && nPosV < nLimitV && IsScrollBarEnabled(false))
        ++nPageV;
    const SCROLLSTATE stateNew(nPosH, nLimitH, nPageH, nPosV, nLimitV, nPageV, bHStart, bHEnd, bVStart, bVEnd);
    // Flags are left out of this comparison, so a change in them alone is neither announced nor
    // stored.
    if (stateNew.ValuesEqual(m_scrollState))
        return true;
    if (!OnScrollStateChanging(stateNew, m_scrollState))
        return false;
    m_scrollState = stateNew;
    return true;
}

// ---- painting ----------------------------------------------------------------------------

bool CExtScrollItemWnd::OnPrePaintColumn(CDC&, int, int, const RECT&, const RECT&, bool) { return false; }
// Returning true stops the painting of items altogether, not just of this row, because PaintRow
// then sets bStop. An override that draws something and wants the cells painted too returns false.
bool CExtScrollItemWnd::OnPrePaintRow(CDC&, int, int, const RECT&, const RECT&, bool) { return false; }

// The first rectangle is the item with its gaps, the second the cell without them. PaintRow and
// PaintColumn ignore the return value; setting bStop is what ends the painting.
bool CExtScrollItemWnd::PaintCell(CDC&, int, int, const RECT&, const RECT&, const RECT&, bool&, bool)
{
    return false;
}

// The hook runs before the visibility test, so it is also called for rows outside the area being
// repainted.
void CExtScrollItemWnd::PaintRow(CDC& dc, const RECT& rcStrip, const RECT& rcArea, int nRowInView, int nRow,
                                 const RECT& rcRange, bool& bStop, bool bFocused)
{
    if (OnPrePaintRow(dc, nRowInView, nRow, rcStrip, rcRange, bFocused)) {
        bStop = true;
        return;
    }
    if (::IsRectEmpty(&rcStrip) || !::RectVisible(dc.GetSafeHdc(), &rcStrip))
        return;
    RECT rcContent;
    QueryClientRect(rcContent);
    int x = rcContent.left;
    for (int nColumn = rcRange.left; nColumn <= rcRange.right; ++nColumn) {
        int nLead = 0, nTrail = 0;
        const int cx = GetItemWidth(nColumn, nLead, nTrail);
        const RECT rcColumn = {x, rcStrip.top, x + cx, rcStrip.bottom};
        // Advanced before the test below, so a column that isn't drawn still takes up its width
        // and the next ones stay in place.
        x += cx;
        RECT rcTest;
        if (cx <= 0 || !::IntersectRect(&rcTest, &rcColumn, &rcContent))
            continue;
        // The gaps are cut off across, the row's own gaps are already missing from rcArea: a
        // column from 40 to 140 with gaps of 2 and 3 has its cell from 42 to 137.
        const RECT rcCell = {rcColumn.left + nLead, rcArea.top, rcColumn.right - nTrail, rcArea.bottom};
        PaintCell(dc, nColumn, nRow, rcColumn, rcCell, rcRange, bStop, bFocused);
        if (bStop)
            return;
    }
}

// PaintRow with the axes exchanged: rcArea brings the column's gaps, and each row's gaps are cut
// off here.
void CExtScrollItemWnd::PaintColumn(CDC& dc, const RECT& rcStrip, const RECT& rcArea, int nColumnInView,
                                    int nColumn, const RECT& rcRange, bool& bStop, bool bFocused)
{
    if (OnPrePaintColumn(dc, nColumnInView, nColumn, rcStrip, rcRange, bFocused)) {
        bStop = true;
        return;
    }
    if (::IsRectEmpty(&rcStrip) || !::RectVisible(dc.GetSafeHdc(), &rcStrip))
        return;
    RECT rcContent;
    QueryClientRect(rcContent);
    int y = rcContent.top;
    for (int nRow = rcRange.top; nRow <= rcRange.bottom; ++nRow) {
        int nLead = 0, nTrail = 0;
        const int cy = GetItemHeight(nRow, nLead, nTrail);
        const RECT rcRow = {rcStrip.left, y, rcStrip.right, y + cy};
        y += cy;
        RECT rcTest;
        if (cy <= 0 || !::IntersectRect(&rcTest, &rcRow, &rcContent))
            continue;
        const RECT rcCell = {rcArea.left, rcRow.top + nLead, rcArea.right, rcRow.bottom - nTrail};
        PaintCell(dc, nColumn, nRow, rcRow, rcCell, rcRange, bStop, bFocused);
        if (bStop)
            return;
    }
}

void CExtScrollItemWnd::PaintItemsBackground(CDC& dc, bool)
{
    RECT rcClient, rcContent;
    ::GetClientRect(m_hWnd, &rcClient);
    HDC hDC = dc.GetSafeHdc();
    if (!::RectVisible(hDC, &rcClient))
        return;
    QueryClientRect(rcContent);
    auto fill = [hDC](const RECT& rc, COLORREF clr) {
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
    };
    // The 3D face colour fills the client area just where the content rectangle leaves part of it
    // free. The content goes on top, in the window colour or, when disabled, in the 3D face
    // colour.
    if (!::EqualRect(&rcClient, &rcContent))
        fill(rcClient, GetColor(COLOR_3DFACE));
    if (::RectVisible(hDC, &rcContent))
        fill(rcContent, GetColor(::IsWindowEnabled(m_hWnd) ? COLOR_WINDOW : COLOR_3DFACE));
}

void CExtScrollItemWnd::PaintItems(CDC& dc, bool bFocused)
{
    HDC hDC = dc.GetSafeHdc();
    RECT rcContent;
    QueryClientRect(rcContent);
    const RECT range = CalcVisibleRange();
    const SIZE ext = GetItemExtent();
    const int nModeH = GetScrollMode(true), nModeV = GetScrollMode(false);
    // Without an item size, or with no axis that counts items, there is nothing to divide into
    // rows and columns.
    if (!::RectVisible(hDC, &rcContent) || range.right < range.left || range.bottom < range.top || ext.cx <= 0
        || ext.cy <= 0 || (nModeH < 2 && nModeV < 2))
        return;
    // Rows are the outer loop unless the style asks for columns first on an item-counted
    // horizontal axis, or the vertical axis doesn't count items. Modes 2 and 0 therefore paint by
    // columns, and modes 2 and 2 without the style by rows.
    const bool bColumns = ((m_dwScrollItemStyle & ESIS_COLUMNS_FIRST) != 0 && nModeH >= 2) || nModeV <= 1;
    // Brings back the clip region, colours and font at the end, so cell painters may change them
    // without affecting the caller.
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
    ::SetTextColor(hDC, GetColor(COLOR_BTNTEXT));
    ::SetBkMode(hDC, TRANSPARENT);
    if (HFONT hFont = GetFont())
        ::SelectObject(hDC, hFont);
    bool bStop = false;
    if (!bColumns) {
        int y = rcContent.top;
        for (int nRow = range.top, nInView = 0; nRow <= range.bottom && !bStop; ++nRow, ++nInView) {
            int nLead = 0, nTrail = 0;
            const int cy = GetItemHeight(nRow, nLead, nTrail);
            // A row without height draws nothing, yet nInView still counts it.
            if (cy == 0)
                continue;
            const RECT rcStrip = {rcContent.left, y, rcContent.right, y + cy};
            const RECT rcArea = {rcStrip.left, rcStrip.top + nLead, rcStrip.right, rcStrip.bottom - nTrail};
            PaintRow(dc, rcStrip, rcArea, nInView, nRow, range, bStop, bFocused);
            y += cy;
        }
    } else {
        int x = rcContent.left;
        for (int nColumn = range.left, nInView = 0; nColumn <= range.right && !bStop; ++nColumn, ++nInView) {
            int nLead = 0, nTrail = 0;
            const int cx = GetItemWidth(nColumn, nLead, nTrail);
            if (cx == 0)
                continue;
            const RECT rcStrip = {x, rcContent.top, x + cx, rcContent.bottom};
            const RECT rcArea = {rcStrip.left + nLead, rcStrip.top, rcStrip.right - nTrail, rcStrip.bottom};
            PaintColumn(dc, rcStrip, rcArea, nInView, nColumn, range, bStop, bFocused);
            x += cx;
        }
    }
    ::RestoreDC(hDC, nSaved);
}

// The background must come first, as it fills the whole content rectangle.
void CExtScrollItemWnd::PaintContent(CDC& dc)
{
    const bool bFocused = HasFocusWithin();
    PaintItemsBackground(dc, bFocused);
    PaintItems(dc, bFocused);
}

// The focus of a descendant counts too, so an edit field opened inside the window keeps the items
// in their focused look.
bool CExtScrollItemWnd::HasFocusWithin() const
{
    if (m_hWnd == nullptr)
        return false;
    HWND hFocus = ::GetFocus();
    return hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

// DrawFocusRect combines its pattern with the pixels by XOR, and the pattern depends on the text
// and background colours. Fixed white and black make it the same each time, so a second call with
// the same rectangle removes it.
void CExtScrollItemWnd::PaintFocusRect(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    const COLORREF clrText = ::SetTextColor(hDC, RGB(255, 255, 255));
    const COLORREF clrBk = ::SetBkColor(hDC, RGB(0, 0, 0));
    ::DrawFocusRect(hDC, &rc);
    ::SetTextColor(hDC, clrText);
    ::SetBkColor(hDC, clrBk);
}

COLORREF CExtScrollItemWnd::GetLineColor() const { return GetColor(COLOR_BTNSHADOW); }
COLORREF CExtScrollItemWnd::GetReservedColor() const { return COLORREF(-1); }

// Bit 0x80000000 of the extended item style selects the paint manager's colours. Without the bit,
// or without a manager, the system colours are used.
COLORREF CExtScrollItemWnd::GetColor(int nIndex) const
{
    if ((m_dwScrollItemStyleEx & 0x80000000u) != 0) {
        CExtScrollItemWnd* pThis = const_cast<CExtScrollItemWnd*>(this);
        if (CExtPaintManager* pPM = pThis->BridgePaintManager())
            return pPM->LookupColor(nIndex, pThis);
    }
    return ::GetSysColor(nIndex);
}

HBRUSH CExtScrollItemWnd::GetPmBrush(int nKind) const
{
    CExtPaintManager* pPM = const_cast<CExtScrollItemWnd*>(this)->BridgePaintManager();
    if (pPM == nullptr)
        return nullptr;
    // The pairs in the order the kinds' fonts are kept: 1, -1, 2, -2, any other, -3.
    int nPair = 4;
    switch (nKind) {
    case 1: nPair = 0; break;
    case -1: nPair = 1; break;
    case 2: nPair = 2; break;
    case -2: nPair = 3; break;
    case -3: nPair = 5; break;
    default: break;
    }
    // The brushes lie in pairs, and the colour bit of the extended style picks the first of each
    // pair. Kind -1 is pair 1, so index 2 with the bit and 3 without it; kind 0 falls into pair 4,
    // index 8 or 9.
    return pPM->GetMixedBrush(nPair * 2 + ((m_dwScrollItemStyleEx & 0x80000000u) != 0 ? 0 : 1));
}

// Tries the font set on the window, then the paint manager's, and last a stock font. No font is
// created here, so the caller has none to delete.
HFONT CExtScrollItemWnd::GetFont() const
{
    if (m_hWnd != nullptr)
        if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
            return hFont;
    CExtPaintManager* pPM = const_cast<CExtScrollItemWnd*>(this)->BridgePaintManager();
    if (pPM != nullptr)
        if (HFONT hFont = pPM->GetTextFont(0))
            return hFont;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}
