// The parts of an element's scroll bars along either axis: buttons, track, a thumb as long
// as the page is of the whole and placed by the offset, the page areas on either side; the
// pop-over bars inside the padding box; the area codes of every part, the corner and the box
// strips; which bar part is painted pressed; scrolling rectangles into view on both axes and
// through the ancestors; the scroll-bar kind taken from the parent.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"
#include "ExtScrollBarPaint.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bar metrics the current paint manager gives (the system's when it has none).
struct PartsMetrics
{
    // In the order GetScrollBarMetrics fills them: the height of a horizontal bar, the width of a
    // vertical one, the button length along each axis, then the shortest thumb along each axis.
    // All are pixels.
    int hh, vw, nHBtn, nVBtn, nHMin, nVMin;
};

// The expected rectangles are built from these numbers, so the tests hold under any theme or
// system setting. A test that installs its own paint manager has to call this afterwards, because
// the answer belongs to whichever manager is current at that moment.
PartsMetrics PartsCurrentMetrics()
{
    PartsMetrics m = {};
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // The null check comes first, so a missing manager is never called. When the call fails, the
    // whole record is assigned anew, so nothing half filled by it survives. The system has no
    // figure here for the shortest thumb, hence the fixed 9.
    if (pPM == nullptr || !pPM->GetScrollBarMetrics(m.hh, m.vw, m.nHBtn, m.nVBtn, m.nHMin, m.nVMin, nullptr, 0))
        m = { ::GetSystemMetrics(SM_CYHSCROLL), ::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CXHSCROLL),
              ::GetSystemMetrics(SM_CYVSCROLL), 9, 9 };
    return m;
}

// A stretch along a bar's axis, half open like a RECT: lo is the first pixel in it and hi the
// first one past it, so the last pixel of a thumb is hi - 1.
struct PartsSpan
{
    int lo, hi;
};

// A thumb on a track: as long as the page is of the maximum (at least the minimum), moved
// along what is left of the track in the proportion of the position to the range.
PartsSpan PartsThumb(int nTrackLo, int nTrack, int nPage, int nMax, int nPos, int nMinThumb)
{
    // The number of steps the position can take, so the last position equals nRange itself. With a
    // page of 100 and a maximum of 200 it is 101, one more than the 100 pixels of scroll extent.
    const int nRange = nMax - nPage + 1;
    // MulDiv rounds to the nearest whole number and works with a 64-bit product. On a track of 183
    // with page 100 and maximum 200 it gives 91.5, rounded to 92. nMax must not be 0; the callers
    // pass extent plus page, which is above 0.
    const int T = std::max(::MulDiv(nTrack, nPage, nMax), nMinThumb);
    // Only the track left over by the thumb is shared out. With track 183 and thumb 92 that is 91,
    // so position 40 of 101 moves the thumb 36 pixels, and position 101 moves it the full 91, up
    // to the track's end. The lower limit of 0 keeps a thumb longer than its track at the start
    // instead of moving it backwards.
    const int d = ::MulDiv(std::max(0, nTrack - T), nPos, nRange);
    return { nTrackLo + d, nTrackLo + d + T };
}

// A rectangle of the bar's thickness spanning lo..hi along its axis.
RECT PartsAlong(bool bHorz, const RECT& rcBar, int lo, int hi)
{
    return bHorz ? RECT{ lo, rcBar.top, hi, rcBar.bottom } : RECT{ rcBar.left, lo, rcBar.right, hi };
}

// Rectangles are compared as text so that a failed check prints all four edges at once.
std::string PartsRect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

// One box with the given style and a small child, the first element of the body.
std::string PartsDoc(const std::string& strBox)
{
    // The caller's declarations come last in the style attribute, so they win over the ones before
    // them. Margins and padding are cleared in the sheet, which means that only what strBox adds
    // lies between the box's outer rectangle and its content.
    return "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head>"
           "<body><div id=\"box\" style=\"width: 260px; height: 160px; font-size: 10px; "
           + strBox + "\"><div id=\"small\" style=\"width: 10px; height: 10px\"></div></div></body></html>";
}

// A parsed document that has been laid out once on a 400 x 300 canvas. The tests then write
// rectangles, scroll ranges and offsets straight into its items; they run no second layout pass,
// so the written values are what the calls under test work from.
struct PartsDocument
{
    explicit PartsDocument(const std::string& strHtml) : canvas(400, 300), layout(nullptr, 0, 0)
    {
        // Parsing has to come first, since the layout pass works on the items it creates. The pass
        // also needs the canvas's device context, which exists by then because canvas is declared
        // before layout and members are built in that order.
        layout.ParseHtml(strHtml.c_str(), true);
        const RECT rc = { 0, 0, 400, 300 };
        layout.LayoutPass(&canvas.dc(), &rc);
    }
    // The result can be null when no element has the id, so each test asserts on it before using
    // it.
    CExtRichContentItem* Item(const char* strId) { return layout.FindId(strId); }
    TextCanvas canvas;
    CExtRichContentLayout layout;
};

// The deepest element under a point, tested from the root, with its entry.
struct PartsHit
{
    // A result left as it is here, with an empty id and code 0, means that nothing was hit. No
    // case expects code 0, so a miss cannot pass for a match.
    CString strId;
    DWORD dwCode = 0;
    RECT rcScrollBar = {};
};

// Runs the hit test from the root and takes the first entry of element kind from the head of the
// list, passing over entries of other kinds such as text. If the root is not hit, or no entry is
// an element, the empty result comes back.
PartsHit PartsHitTest(CExtRichContentLayout& layout, POINT pt)
{
    PartsHit hit;
    CExtRichContentItem* pRoot = layout.GetRoot();
    CExtRichContentHitTestInfo info(pt);
    if (!pRoot->HitTestItem(info, pRoot))
        return hit;
    for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentHitTestInfo::ht_item_t& e = info.m_listHits.GetNext(pos);
        if (e.m_pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
            continue;
        // The entry is a reference into the list held by the local info, so its values are copied
        // out before info goes away on return.
        hit.strId = e.m_pItem->GetId();
        hit.dwCode = e.m_dwAreaCode;
        hit.rcScrollBar = e.m_rcScrollBar;
        break;
    }
    return hit;
}

} // namespace

// Checks that the maximum grows by one exactly when the page equals maximum less minimum.
// Positions above 0 then move up by one too, while 0 and negative ones stay: with 0..100 and page
// 100, position 5 becomes 6 and the maximum 101.
TEST(RichScrollBarParts, PageAsLongAsTheRangeGrowsTheMaximum)
{
    struct Case
    {
        const char* strWhat;
        int nMin, nMax;
        UINT nPage;
        int nPos, nTrackPos;
        // The values expected after the call. The minimum and the page have no such fields because
        // they must come back unchanged in every case.
        int nMaxAfter, nPosAfter, nTrackPosAfter;
    };
    // The near misses, pages of 99 and 101 on a range of 100, must leave everything alone. So must
    // an empty range, where page 0 does equal the difference. The last two rows mark the upper
    // limit: 0x7FFFFFFD still grows to 0x7FFFFFFE, but 0x7FFFFFFE does not grow.
    const Case cases[] = {
        { "page = range, at the start", 0, 100, 100, 0, 0, 101, 0, 0 },
        { "page = range, scrolled", 0, 100, 100, 5, 7, 101, 6, 8 },
        { "page = range above a minimum", 10, 110, 100, 30, 0, 111, 31, 0 },
        { "negative position stays", 0, 40, 40, -3, -3, 41, -3, -3 },
        { "page shorter than the range", 0, 100, 99, 5, 5, 100, 5, 5 },
        { "page longer than the range", 0, 100, 101, 5, 5, 100, 5, 5 },
        { "page 0", 0, 0, 0, 0, 0, 0, 0, 0 },
        { "maximum not above the minimum", 5, 5, 0, 1, 1, 5, 1, 1 },
        { "largest maximum that grows", 0, 0x7FFFFFFD, 0x7FFFFFFD, 1, 1, 0x7FFFFFFE, 2, 2 },
        { "maximum too large to grow", 0, 0x7FFFFFFE, 0x7FFFFFFE, 1, 1, 0x7FFFFFFE, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        SCROLLINFO si = {};
        si.fMask = 0x17;
        si.nMin = c.nMin;
        si.nMax = c.nMax;
        si.nPage = c.nPage;
        si.nPos = c.nPos;
        si.nTrackPos = c.nTrackPos;
        RichScrollInfoWidenFullPage(si);
        EXPECT_EQ(si.nMin, c.nMin);
        EXPECT_EQ(si.nPage, c.nPage);
        EXPECT_EQ(si.nMax, c.nMaxAfter);
        EXPECT_EQ(si.nPos, c.nPosAfter);
        EXPECT_EQ(si.nTrackPos, c.nTrackPosAfter);
    }
}

// Compares CalcScrollBarData with an independent calculation in PartsThumb, for classic bars at
// offsets within the range. One document serves all cases, so each turn sets both the range and
// the offset afresh.
TEST(RichScrollBarParts, ThumbAndPagesAlongEitherAxis)
{
    PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic;"));
    CExtRichContentItem* pBox = doc.Item("box");
    ASSERT_NE(pBox, nullptr);
    const PartsMetrics m = PartsCurrentMetrics();
    // With buttons of length 0 the arrow rectangles would be empty and the track would fill the
    // bar, and the checks on them would prove little.
    ASSERT_GT(m.nVBtn, 0);
    ASSERT_GT(m.nHBtn, 0);
    // A box of 200 × 100: pages of 200 across and 100 down.
    pBox->m_rcItem = RECT{ 10, 20, 210, 120 };
    struct Case
    {
        const char* strWhat;
        bool bHorz;
        // The extent is written to m_sizeScrollRange, and the largest offset is one more than it.
        // That is why the rows named "at the end" use 101 for an extent of 100 and 401 for 400.
        int nExtent;
        int nPos;
    };
    // The row with one pixel to scroll has two steps, so offset 1 is its middle and both page
    // areas exist. In the long documents the proportional thumb shrinks to almost nothing (183 *
    // 100 / 100100 rounds to 0), so the minimum length takes over.
    const Case cases[] = {
        { "vertical, half of the whole, at the start", false, 100, 0 },
        { "vertical, half of the whole, scrolled", false, 100, 40 },
        { "vertical, at the end", false, 100, 101 },
        { "vertical, one pixel to scroll", false, 1, 1 },
        { "vertical, a long document: the shortest thumb", false, 100000, 0 },
        { "vertical, a long document, in the middle", false, 100000, 50000 },
        { "horizontal, half of the whole, at the start", true, 200, 0 },
        { "horizontal, scrolled", true, 200, 150 },
        { "horizontal, a third of the whole, at the end", true, 400, 401 },
        { "horizontal, a long document", true, 50000, 25000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // The bar is placed well away from the box and has another length than it, 317 across or
        // 217 down. A classic bar must therefore take its place from this rectangle, while its
        // page still comes from the size of m_rcItem.
        const RECT rcBar = c.bHorz ? RECT{ 5, 300, 322, 300 + m.hh } : RECT{ 300, 5, 300 + m.vw, 222 };
        pBox->RareForWrite().m_sizeScrollRange = c.bHorz ? SIZE{ c.nExtent, 0 } : SIZE{ 0, c.nExtent };
        pBox->RareForWrite().m_ptScroll = c.bHorz ? POINT{ c.nPos, 0 } : POINT{ 0, c.nPos };
        PAINTSCROLLBARDATA data;
        pBox->CalcScrollBarData(c.bHorz, rcBar, data, false);
        const int nPage = c.bHorz ? 200 : 100;
        // The maximum is the extent plus one page: for 100 pixels of extent and a page of 100 it
        // is 200, which gives nRange 101.
        const int nMax = c.nExtent + nPage;
        const int nRange = c.nExtent + 1;
        EXPECT_TRUE(data.IsEnabled());
        EXPECT_EQ(data.IsHorizontal(), c.bHorz);
        EXPECT_EQ(PartsRect(data.m_rcBar), PartsRect(rcBar));
        EXPECT_EQ(data.m_si.fMask, 0x17u);
        EXPECT_EQ(data.m_si.nMin, 0);
        EXPECT_EQ(data.m_si.nMax, nMax);
        EXPECT_EQ(data.m_si.nPage, UINT(nPage));
        EXPECT_EQ(data.m_si.nPos, c.nPos);
        EXPECT_EQ(data.m_si.nTrackPos, c.nPos);
        const int nBtn = c.bHorz ? m.nHBtn : m.nVBtn;
        const int lo = c.bHorz ? rcBar.left : rcBar.top, hi = c.bHorz ? rcBar.right : rcBar.bottom;
        // The track is the bar without its two buttons. For the vertical bar from 5 to 222 with
        // buttons of, say, 17 pixels, it starts at 22 and is 183 long; at offset 40 of extent 100
        // the thumb then runs from 58 to 150.
        const PartsSpan thumb = PartsThumb(lo + nBtn, hi - lo - 2 * nBtn, nPage, nMax, c.nPos,
                                           c.bHorz ? m.nHMin : m.nVMin);
        EXPECT_EQ(PartsRect(data.m_rcArrowFirst), PartsRect(PartsAlong(c.bHorz, rcBar, lo, lo + nBtn)));
        EXPECT_EQ(PartsRect(data.m_rcArrowSecond), PartsRect(PartsAlong(c.bHorz, rcBar, hi - nBtn, hi)));
        EXPECT_EQ(PartsRect(data.m_rcTrack), PartsRect(PartsAlong(c.bHorz, rcBar, lo + nBtn, hi - nBtn)));
        EXPECT_EQ(PartsRect(data.m_rcThumb), PartsRect(PartsAlong(c.bHorz, rcBar, thumb.lo, thumb.hi)));
        // This bound does not follow from PartsThumb, which lets a minimum longer than the track
        // run past its end.
        EXPECT_LE(thumb.hi, hi - nBtn);
        // A page area with no room is expected to be all zeros, not a zero-length strip at the
        // thumb's edge. The area before the thumb is empty at offset 0, the one after it at offset
        // nRange.
        const RECT rcEmpty = {};
        EXPECT_EQ(PartsRect(data.m_rcPageBefore),
                  PartsRect(c.nPos > 0 ? PartsAlong(c.bHorz, rcBar, lo + nBtn, thumb.lo) : rcEmpty));
        EXPECT_EQ(PartsRect(data.m_rcPageAfter),
                  PartsRect(c.nPos < nRange ? PartsAlong(c.bHorz, rcBar, thumb.hi, hi - nBtn) : rcEmpty));
    }
}

// Separates two effects of an offset beyond the range: the thumb is drawn at the end of the track
// in either case, but the offset stored in the item changes only when clamping is asked for.
TEST(RichScrollBarParts, OffsetsOutsideTheRangeKeepTheThumbOnTheTrack)
{
    PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic;"));
    CExtRichContentItem* pBox = doc.Item("box");
    ASSERT_NE(pBox, nullptr);
    const PartsMetrics m = PartsCurrentMetrics();
    pBox->m_rcItem = RECT{ 10, 20, 210, 120 };
    const RECT rcBar = { 300, 5, 300 + m.vw, 222 };
    const int lo = rcBar.top + m.nVBtn, hi = rcBar.bottom - m.nVBtn;
    struct Case
    {
        const char* strWhat;
        int nOffset;
        bool bClamp;
        bool bAtEnd;          // the thumb ends where the track ends (else starts where it starts)
        // The offset read back from the item after the call. For an extent of 100 the clamped
        // value is 101, the last position; without clamping 500 and -30 stay as they were set.
        int nOffsetAfter;
    };
    const Case cases[] = {
        { "far past the end, clamped", 500, true, true, 101 },
        { "far past the end, not clamped", 500, false, true, 500 },
        { "before the start", -30, false, false, -30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // Set again on each turn because CalcScrollBarData can write to the item: the first case
        // leaves 101 behind as the offset.
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ 0, 100 };
        pBox->RareForWrite().m_ptScroll = POINT{ 0, c.nOffset };
        PAINTSCROLLBARDATA data;
        pBox->CalcScrollBarData(false, rcBar, data, c.bClamp);
        EXPECT_GE(data.m_rcThumb.top, lo);
        EXPECT_LE(data.m_rcThumb.bottom, hi);
        // Without this check an empty thumb lying on the track's edge would satisfy the bounds
        // above.
        EXPECT_GT(data.m_rcThumb.bottom, data.m_rcThumb.top);
        if (c.bAtEnd)
            EXPECT_EQ(data.m_rcThumb.bottom, hi);
        else
            EXPECT_EQ(data.m_rcThumb.top, lo);
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, c.nOffsetAfter);
    }
}

// Works out the bar's place from the outside in: item rectangle, margin, border, inset, then
// thickness. Each case builds its own document because the kind of bar is set in its style.
TEST(RichScrollBarParts, PopOverBarsLieInsideThePaddingBox)
{
    const PartsMetrics m = PartsCurrentMetrics();
    // The box: a 6-pixel top margin and a 3-pixel border around its padding box.
    struct Case
    {
        const char* strType;
        bool bFull;
        bool bBoth;     // both bars shown (else the vertical one only)
        bool bHorz;     // the bar asked for
    };
    const Case cases[] = {
        { "pop-over-light", false, false, false },
        { "pop-over-light", false, true, false },
        { "pop-over-light", false, true, true },
        { "pop-over-full", true, false, false },
        { "pop-over-full", true, true, false },
        { "pop-over-full", true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strType) + (c.bBoth ? " both" : " vertical only") + (c.bHorz ? " horizontal" : " vertical"));
        PartsDocument doc(PartsDoc(std::string("overflow: scroll; margin-top: 6px; border: 3px solid #000000; ui-sb-type: ")
                                   + c.strType + ";"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        // Under overflow: scroll a range of 0 across leaves out the horizontal bar, which is how
        // the cases with only a vertical bar come about. The mode checks below confirm it: 2 for a
        // bar that is shown, 1 for one that is not.
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ c.bBoth ? 300 : 0, 300 };
        pBox->RareForWrite().m_ptScroll = POINT{ 0, 0 };
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        ASSERT_EQ(pBox->GetHorizontalScrollBarMode(), c.bBoth ? 2 : 1);
        // m_rcItem includes the margin, so the 6 pixels at the top have to come off before the
        // border does.
        RECT P = pBox->m_rcItem;
        P.top += 6;
        ::InflateRect(&P, -3, -3);
        // Counted from the padding box's right edge R, a light vertical bar spans R - 16 to R - 4
        // and a full one R - 18 to R - 6.
        const int nInset = 4 + (c.bFull ? 2 : 0);
        ::InflateRect(&P, -nInset, -nInset);
        RECT rcV = { P.right - 12, P.top, P.right, P.bottom };
        RECT rcH = { P.left, P.bottom - 12, P.right, P.bottom };
        // Each bar gives up 14 pixels at the corner where they would meet, the other bar's
        // thickness of 12 and the gap of 2. Neither runs into the corner, so the two never
        // overlap.
        if (c.bBoth) {
            rcV.bottom -= 2 + 12;
            rcH.right -= 2 + 12;
        }
        const RECT rcBar = c.bHorz ? rcH : rcV;
        PAINTSCROLLBARDATA data;
        // The rectangle passed in is not used for pop-over bars.
        pBox->CalcScrollBarData(c.bHorz, RECT{ 0, 0, 1, 1 }, data, true);
        EXPECT_EQ(PartsRect(data.m_rcBar), PartsRect(rcBar));
        const int lo = c.bHorz ? rcBar.left : rcBar.top, hi = c.bHorz ? rcBar.right : rcBar.bottom;
        // Light bars have no buttons, so both arrow rectangles come out empty at the bar's ends
        // and the track is as long as the bar.
        const int nBtn = c.bFull ? (c.bHorz ? m.nHBtn : m.nVBtn) : 0;
        // Full bars: buttons pushed 2 pixels out past the track's ends; light bars: none.
        const int nOut = c.bFull ? 2 : 0;
        // The button keeps its full length when it is pushed out, and the track does not follow
        // it. This leaves 2 pixels between them: the button ends at lo + nBtn - 2 and the track
        // starts at lo + nBtn.
        EXPECT_EQ(PartsRect(data.m_rcArrowFirst), PartsRect(PartsAlong(c.bHorz, rcBar, lo - nOut, lo + nBtn - nOut)));
        EXPECT_EQ(PartsRect(data.m_rcArrowSecond), PartsRect(PartsAlong(c.bHorz, rcBar, hi - nBtn + nOut, hi + nOut)));
        EXPECT_EQ(PartsRect(data.m_rcTrack), PartsRect(PartsAlong(c.bHorz, rcBar, lo + nBtn, hi - nBtn)));
    }
}

// Probes one point in each region around and inside a box with unequal margins and paddings, so
// that mixed-up sides give a wrong answer. The codes follow a pattern: the low hex digit names a
// part of the vertical bar and the next digit the same part of the horizontal one, as in 0x5 and
// 0x50 for the thumbs.
TEST(RichScrollBarParts, AreaCodesOfBothBarsTheCornerAndTheStrips)
{
    const PartsMetrics m = PartsCurrentMetrics();
    const int cx = 300, cy = 200;   // the extents
    for (bool bAtEnd : { false, true }) {
        SCOPED_TRACE(bAtEnd ? "scrolled to the end" : "at the start");
        PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic; margin: 6px 8px 10px 4px; "
                                   "border: 3px solid #000000; padding: 5px 7px 9px 2px;"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ cx, cy };
        // The last position along an axis is its extent plus 1, here 301 and 201.
        pBox->RareForWrite().m_ptScroll = bAtEnd ? POINT{ cx + 1, cy + 1 } : POINT{ 0, 0 };
        const RECT O = pBox->m_rcItem;
        // The padding box: the outer rectangle less the margin on that side and the 3-pixel
        // border. CSS lists the margins as top, right, bottom, left, so 6, 8, 10 and 4 belong to
        // those sides in turn.
        const RECT I = { O.left + 4 + 3, O.top + 6 + 3, O.right - 8 - 3, O.bottom - 10 - 3 };
        const RECT rcH = { I.left, I.bottom - m.hh, I.right - m.vw, I.bottom };
        const RECT rcV = { I.right - m.vw, I.top, I.right, I.bottom - m.hh };
        const RECT rcCorner = { I.right - m.vw, I.bottom - m.hh, I.right, I.bottom };
        // What the bars leave of the padding box. The padding is counted from here and not from I,
        // so the right and bottom padding lie just inside the bars.
        const RECT I2 = { I.left, I.top, I.right - m.vw, I.bottom - m.hh };
        const RECT C = { I2.left + 2, I2.top + 5, I2.right - 7, I2.bottom - 9 };
        // A page is the whole item rectangle, margins, border and bars included, not just the part
        // in which content shows.
        const int nPageH = O.right - O.left, nPageV = O.bottom - O.top;
        const PartsSpan thumbH = PartsThumb(rcH.left + m.nHBtn, rcH.right - rcH.left - 2 * m.nHBtn, nPageH,
                                            cx + nPageH, bAtEnd ? cx + 1 : 0, m.nHMin);
        const PartsSpan thumbV = PartsThumb(rcV.top + m.nVBtn, rcV.bottom - rcV.top - 2 * m.nVBtn, nPageV,
                                            cy + nPageV, bAtEnd ? cy + 1 : 0, m.nVMin);
        // The middle of each bar's thickness, so that the bar cases differ only in their place
        // along the axis.
        const int yH = (rcH.top + rcH.bottom) / 2, xV = (rcV.left + rcV.right) / 2;
        struct Case
        {
            const char* strWhere;
            POINT pt;
            DWORD dwCode;
            // Null where the point lies on no bar. Otherwise it points at one of the rectangles
            // above, which outlive the list of cases.
            const RECT* prcBar;
        };
        std::vector<Case> cases = {
            { "right margin", { O.right - 3, O.top + 50 }, 0x1000, nullptr },
            { "bottom margin", { O.left + 50, O.bottom - 4 }, 0x3000, nullptr },
            { "top padding", { C.left + 30, I.top + 2 }, 0x200, nullptr },
            { "bottom padding", { C.left + 30, I2.bottom - 4 }, 0x300, nullptr },
            { "right padding", { I2.right - 3, C.top + 30 }, 0x100, nullptr },
            { "corner", { rcCorner.left + 1, rcCorner.bottom - 1 }, 0x4000, &rcCorner },
            { "horizontal button 1", { rcH.left, yH }, 0x10, &rcH },
            { "horizontal button 2", { rcH.right - 1, yH }, 0x20, &rcH },
            { "horizontal thumb, first pixel", { thumbH.lo, yH }, 0x50, &rcH },
            { "horizontal thumb, last pixel", { thumbH.hi - 1, yH }, 0x50, &rcH },
            { "vertical button 1", { xV, rcV.top }, 0x1, &rcV },
            { "vertical button 2", { xV, rcV.bottom - 1 }, 0x2, &rcV },
            { "vertical thumb, first pixel", { xV, thumbV.lo }, 0x5, &rcV },
            { "vertical thumb, last pixel", { xV, thumbV.hi - 1 }, 0x5, &rcV },
        };
        // Only one page area exists at either extreme. At the start the pixel before the thumb
        // belongs to button 1, and at the end the pixel after it belongs to button 2, so each pass
        // tests the side that has room.
        if (bAtEnd) {
            cases.push_back({ "horizontal page before", { thumbH.lo - 1, yH }, 0x30, &rcH });
            cases.push_back({ "vertical page before", { xV, thumbV.lo - 1 }, 0x3, &rcV });
        } else {
            cases.push_back({ "horizontal page after", { thumbH.hi, yH }, 0x40, &rcH });
            cases.push_back({ "vertical page after", { xV, thumbV.hi }, 0x4, &rcV });
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.strWhere);
            const PartsHit hit = PartsHitTest(doc.layout, c.pt);
            EXPECT_EQ(std::string(hit.strId), "box");
            EXPECT_EQ(hit.dwCode, c.dwCode) << std::hex << hit.dwCode;
            // The margin and padding cases check the code alone. For the corner, the rectangle
            // reported is the corner square itself and not one of the bars.
            if (c.prcBar != nullptr)
                EXPECT_EQ(PartsRect(hit.rcScrollBar), PartsRect(*c.prcBar));
        }
    }
}

// The three points on each bar would fall on different parts if it could scroll. Here they must
// all give one code per axis, 0x10000 across and 0x20000 down.
TEST(RichScrollBarParts, DisabledBarsAnswerWithTheirOwnCodes)
{
    // Bars declared visible with nothing to scroll: either answers with its "disabled" code
    // wherever the point lies on it.
    const PartsMetrics m = PartsCurrentMetrics();
    PartsDocument doc(PartsDoc("overflow: hidden; ui-sbh: visible; ui-sbv: visible; ui-sb-type: classic; "
                               "border: 3px solid #000000;"));
    CExtRichContentItem* pBox = doc.Item("box");
    ASSERT_NE(pBox, nullptr);
    // With nothing to scroll the bars are still shown, because the style declares them visible;
    // the two mode checks make sure of that before any point is tested.
    pBox->RareForWrite().m_sizeScrollRange = SIZE{ 0, 0 };
    ASSERT_EQ(pBox->GetHorizontalScrollBarMode(), 2);
    ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
    RECT I = pBox->m_rcItem;
    ::InflateRect(&I, -3, -3);
    // The classic bars share the padding box: each stops short of the corner by the other's
    // thickness, even while both are disabled.
    const RECT rcH = { I.left, I.bottom - m.hh, I.right - m.vw, I.bottom };
    const RECT rcV = { I.right - m.vw, I.top, I.right, I.bottom - m.hh };
    struct Case
    {
        const char* strWhere;
        POINT pt;
        DWORD dwCode;
        const RECT* prcBar;
    };
    const int yH = (rcH.top + rcH.bottom) / 2, xV = (rcV.left + rcV.right) / 2;
    const Case cases[] = {
        { "horizontal, where button 1 would be", { rcH.left, yH }, 0x10000, &rcH },
        { "horizontal, in the middle", { (rcH.left + rcH.right) / 2, yH }, 0x10000, &rcH },
        { "horizontal, last pixel", { rcH.right - 1, yH }, 0x10000, &rcH },
        { "vertical, first pixel", { xV, rcV.top }, 0x20000, &rcV },
        { "vertical, in the middle", { xV, (rcV.top + rcV.bottom) / 2 }, 0x20000, &rcV },
        { "vertical, last pixel", { xV, rcV.bottom - 1 }, 0x20000, &rcV },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhere);
        const PartsHit hit = PartsHitTest(doc.layout, c.pt);
        EXPECT_EQ(std::string(hit.strId), "box");
        EXPECT_EQ(hit.dwCode, c.dwCode) << std::hex << hit.dwCode;
        EXPECT_EQ(PartsRect(hit.rcScrollBar), PartsRect(*c.prcBar));
    }
}

namespace {

// A paint manager that only notes the scroll bars it is asked to paint.
class PartsRecordingPaintManager : public CExtPaintManager
{
public:
    // The values are copied out of the record during the call, since it is only lent to
    // PaintScrollBar. The bar is identified by bHorz, so the tests do not depend on the order in
    // which the bars are painted.
    struct Painted
    {
        bool bHorz;
        bool bEnabled;
        bool bPressed;
        int nHitPart;
    };
    void PaintScrollBar(CDC&, PAINTSCROLLBARDATA& data) override
    {
        m_arrPainted.push_back({ data.IsHorizontal(), data.IsEnabled(), data.IsPressed(), data.m_nHitPart });
    }
    // Grows with every bar painted, so a test that checks the count has to clear it before each
    // paint.
    std::vector<Painted> m_arrPainted;
};

// Puts the paint manager class that was current back when the scope ends.
class PartsPaintManagerScope
{
public:
    // Has to be constructed before a test installs its own manager; otherwise the class remembered
    // would be that of the test's manager. Only the class is kept, not the object.
    PartsPaintManagerScope()
    {
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        m_pClass = pPM != nullptr ? pPM->GetRuntimeClass() : nullptr;
    }
    // Runs when the test ends early too, since a failed ASSERT returns from the test body. If no
    // manager was current at the start there is no class to install, and the holder is left as it
    // is.
    ~PartsPaintManagerScope()
    {
        if (m_pClass != nullptr)
            g_PaintManagerHolder.InstallPaintManagerClass(m_pClass);
    }

private:
    CRuntimeClass* m_pClass;
};

} // namespace

TEST(RichScrollBarParts, TrackingStateMarksThePressedPartOfItsBar)
{
    PartsPaintManagerScope restore;
    // The recorder is handed to the holder, and the test never deletes it. The pointer is used
    // later to read the notes, so it stays valid only while the holder keeps this very object
    // installed.
    auto* pRecorder = new PartsRecordingPaintManager;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pRecorder));
    // Read from a fresh record, so the expectation for a bar that is not being tracked follows
    // whatever the record's default is.
    const int nDefaultPart = PAINTSCROLLBARDATA().m_nHitPart;
    struct Case
    {
        const char* strWhat;
        BYTE nFlags;        // bit 0 pressed, bit 2 not pressed after all, bit 3 horizontal
        int nPart;
        SIZE sizeExtent;
        int nPartH, nPartV;
        bool bPressedH, bPressedV;
    };
    // Part numbers are the same for both axes; bit 3 chooses the bar. Flags 0x0D are 8 + 4 + 1:
    // horizontal, pressed, then let go, so part 4 is marked on the horizontal bar but not painted
    // pressed. In the last two rows the tracked bar has nothing to scroll, and neither the part
    // nor the press may show on it.
    const Case cases[] = {
        { "vertical thumb pressed", 0x01, 5, { 300, 200 }, nDefaultPart, 5, false, true },
        { "vertical thumb, pressing let go", 0x05, 5, { 300, 200 }, nDefaultPart, 5, false, false },
        { "vertical button 2 under the mouse", 0x00, 2, { 300, 200 }, nDefaultPart, 2, false, false },
        { "horizontal page before pressed", 0x09, 3, { 300, 200 }, 3, nDefaultPart, true, false },
        { "horizontal button 1 under the mouse", 0x08, 1, { 300, 200 }, 1, nDefaultPart, false, false },
        { "horizontal page after, pressing let go", 0x0D, 4, { 300, 200 }, 4, nDefaultPart, false, false },
        { "disabled vertical bar", 0x01, 5, { 300, 0 }, nDefaultPart, nDefaultPart, false, false },
        { "disabled horizontal bar", 0x09, 5, { 0, 200 }, nDefaultPart, nDefaultPart, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        PartsDocument doc(PartsDoc("overflow: hidden; ui-sbh: visible; ui-sbv: visible; ui-sb-type: classic;"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        pBox->RareForWrite().m_sizeScrollRange = c.sizeExtent;
        // The tracking state is split: the flags sit on the item itself, the part number in its
        // rare data. Both have to be set for one case.
        pBox->m_nScrollTrackingFlags = c.nFlags;
        pBox->RareForWrite().m_nScrollTrackingPart = c.nPart;
        pRecorder->m_arrPainted.clear();
        pBox->PaintScrollBars(&doc.canvas.dc(), nullptr, nullptr, nullptr);
        // Both bars are painted in every case, the disabled ones as well, because the style
        // declares them visible.
        ASSERT_EQ(pRecorder->m_arrPainted.size(), 2u);
        for (const PartsRecordingPaintManager::Painted& p : pRecorder->m_arrPainted) {
            SCOPED_TRACE(p.bHorz ? "horizontal bar" : "vertical bar");
            EXPECT_EQ(p.bEnabled, (p.bHorz ? c.sizeExtent.cx : c.sizeExtent.cy) > 0);
            EXPECT_EQ(p.nHitPart, p.bHorz ? c.nPartH : c.nPartV);
            EXPECT_EQ(p.bPressed, p.bHorz ? c.bPressedH : c.bPressedV);
        }
    }
}

// Paints only the bars of one box, with a manager that draws nothing, so any ink on the canvas
// must be the square between the bars.
TEST(RichScrollBarParts, CornerBetweenTheBarsTakesTheFaceColour)
{
    PartsPaintManagerScope restore;
    auto* pRecorder = new PartsRecordingPaintManager;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pRecorder));
    // Measured with the recorder already installed, because the corner's size must match the
    // manager that is current while painting.
    const PartsMetrics m = PartsCurrentMetrics();
    const COLORREF clrFace = pRecorder->LookupColor(COLOR_3DFACE);
    // The corner is found by looking for pixels that are not white. With a white face colour it
    // could not be told from the cleared canvas.
    ASSERT_NE(clrFace, RGB(255, 255, 255));
    struct Case
    {
        const char* strWhat;
        SIZE sizeExtent;
        bool bCorner;
    };
    const Case cases[] = {
        { "both bars", { 300, 200 }, true },
        { "vertical bar only", { 0, 200 }, false },
        { "horizontal bar only", { 300, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic; border: 3px solid #000000;"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        pBox->RareForWrite().m_sizeScrollRange = c.sizeExtent;
        // The canvas is cleared immediately before the paint, so whatever is found afterwards came
        // from PaintScrollBars.
        doc.canvas.Fill(RGB(255, 255, 255));
        pBox->PaintScrollBars(&doc.canvas.dc(), nullptr, nullptr, nullptr);
        RECT P = pBox->m_rcItem;
        ::InflateRect(&P, -3, -3);
        // As wide as the vertical bar and as high as the horizontal one, at the bottom right of
        // the padding box.
        const RECT rcCorner = { P.right - m.vw, P.bottom - m.hh, P.right, P.bottom };
        // The recorder paints no bars: only the corner can be coloured.
        const RECT rcAll = { 0, 0, 400, 300 };
        const RECT rcInk = doc.canvas.BoundsNot(RGB(255, 255, 255), rcAll);
        if (c.bCorner) {
            // Equality with the bounds of all ink also shows that nothing was painted outside the
            // corner. Bounds alone would not show that it is filled, so two opposite corner pixels
            // are looked at as well.
            EXPECT_EQ(PartsRect(rcInk), PartsRect(rcCorner));
            EXPECT_EQ(doc.canvas.At(rcCorner.left, rcCorner.top), clrFace);
            EXPECT_EQ(doc.canvas.At(rcCorner.right - 1, rcCorner.bottom - 1), clrFace);
        } else {
            EXPECT_TRUE(::IsRectEmpty(&rcInk)) << PartsRect(rcInk);
        }
    }
}

// Each case starts from a fresh document at offset 50, 50 and expects the smallest move that
// brings the rectangle in. The starting offset leaves room to scroll back as well as forward.
TEST(RichScrollBarParts, EnsureVisibleOnBothAxes)
{
    const PartsMetrics m = PartsCurrentMetrics();
    // Offsets start at 50, 50; rectangles are given against the viewport V (the box less its
    // bars), and the offset moves by what brings them in.
    struct Case
    {
        const char* strWhat;
        // Measuring the far edges from V's own far edges makes each overhang readable from the
        // table: a bottom of 30 means 30 pixels below the view, whatever the thickness of the
        // bars.
        RECT rcFromView;    // left, top from V's top left; right, bottom from V's bottom right
        bool bHorz, bVert, bFromEndH, bFromEndV;
        int dx, dy;
    };
    // In the "below" row the bottom lies 30 past the view, so the offset goes from 50 to 80. A
    // rectangle 10 past the left and 20 past the right cannot fit: normally its left edge is lined
    // up, giving 40, but counted from the end its right edge is, giving 70.
    const Case cases[] = {
        { "inside", { 5, 5, -5, -5 }, true, true, false, false, 0, 0 },
        { "below", { 5, 40, -5, 30 }, true, true, false, false, 0, 30 },
        { "above", { 5, -10, -5, -40 }, true, true, false, false, 0, -10 },
        { "right of it", { 40, 5, 25, -5 }, true, true, false, false, 25, 0 },
        { "left of it", { -5, 5, -60, -5 }, true, true, false, false, -5, 0 },
        { "below and right", { 40, 40, 25, 30 }, true, true, false, false, 25, 30 },
        { "right, not horizontally", { 40, 5, 25, -5 }, false, true, false, false, 0, 0 },
        { "below, not vertically", { 5, 40, -5, 30 }, true, false, false, false, 0, 0 },
        { "wider than the view: left edge", { -10, 5, 20, -5 }, true, true, false, false, -10, 0 },
        { "wider than the view from the end: right edge", { -10, 5, 20, -5 }, true, true, true, false, 20, 0 },
        { "taller than the view: top edge", { 5, -7, -5, 15 }, true, true, false, false, 0, -7 },
        { "taller than the view from the end: bottom edge", { 5, -7, -5, 15 }, true, true, false, true, 0, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic;"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        // A range of 500 leaves every expected offset well within bounds, so no result is cut
        // short by the range.
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ 500, 500 };
        pBox->SetScrollPosition(50, 50, nullptr);
        const RECT O = pBox->m_rcItem;
        // The box has no margin, border or padding, so taking the bars off its item rectangle
        // already gives the view.
        const RECT V = { O.left, O.top, O.right - m.vw, O.bottom - m.hh };
        const RECT rc = { V.left + c.rcFromView.left, V.top + c.rcFromView.top, V.right + c.rcFromView.right,
                          V.bottom + c.rcFromView.bottom };
        pBox->EnsureVisible(rc, c.bHorz, c.bVert, c.bFromEndH, c.bFromEndV, false);
        EXPECT_EQ(pBox->Rare().m_ptScroll.x, 50 + c.dx);
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, 50 + c.dy);
    }
}

// Follows one request up the tree: from the child without bars to the inner box and on to the
// outer one. A box that scrolled ends the request unless it is told always to pass it on; a box
// that had nothing to do passes it on in any case.
TEST(RichScrollBarParts, EnsureVisiblePassesOnToTheAncestors)
{
    const PartsMetrics m = PartsCurrentMetrics();
    // An outer box 100 high scrolls a 150-pixel spacer and an inner box 60 high, which
    // scrolls a tall child; only vertical bars.
    const char* const strDoc =
        "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head><body>"
        "<div id=\"outer\" style=\"width: 200px; height: 100px; overflow: scroll; ui-sb-type: classic\">"
        "<div style=\"height: 150px\"></div>"
        "<div id=\"inner\" style=\"height: 60px; overflow: scroll; ui-sb-type: classic\">"
        "<div id=\"tall\" style=\"height: 300px\"></div></div></div></body></html>";
    // Where the request starts: at the child, at the inner box with a given rectangle, or at the
    // inner box for its own rectangle.
    enum How { kFromTall, kFromInner, kItemVisible };
    struct Case
    {
        const char* strWhat;
        How how;
        int nBelowInner;    // the rectangle's bottom below the inner view's bottom
        bool bAlwaysPropagate;
        bool bVert;
        int nInnerOffset;
        bool bOuterMoves;   // the outer box brings the (moved) rectangle into its view
    };
    // In the second row the rectangle ends 20 below the inner view. The inner box scrolls by 20,
    // which puts that edge at its own bottom, 210 below the outer top. The outer view is 100 high,
    // so the outer box then scrolls by 110. In the third row the edge is already 10 inside, at
    // 200, so only the outer box moves, by 100.
    const Case cases[] = {
        { "a box without bars passes on; the inner box scrolls and stops", kFromTall, 20, false, true, 20, false },
        { "the inner box scrolls and passes on when always asked", kFromTall, 20, true, true, 20, true },
        { "nothing to do for the inner box: it passes on", kFromInner, -10, false, true, 0, true },
        { "not vertically: nothing moves", kFromInner, 20, true, false, 0, false },
        { "the inner box itself made visible in the outer one", kItemVisible, 0, false, true, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        PartsDocument doc(strDoc);
        CExtRichContentItem* pOuter = doc.Item("outer");
        CExtRichContentItem* pInner = doc.Item("inner");
        CExtRichContentItem* pTall = doc.Item("tall");
        ASSERT_TRUE(pOuter != nullptr && pInner != nullptr && pTall != nullptr);
        pOuter->RareForWrite().m_sizeScrollRange = SIZE{ 0, 500 };
        pInner->RareForWrite().m_sizeScrollRange = SIZE{ 0, 500 };
        ASSERT_EQ(pOuter->GetVerticalScrollBarMode(), 2);
        // The inner box has no horizontal bar, so its view below is shortened only on the right.
        ASSERT_EQ(pInner->GetHorizontalScrollBarMode(), 1);
        const RECT rcOuterV = { pOuter->m_rcItem.left, pOuter->m_rcItem.top, pOuter->m_rcItem.right - m.vw,
                                pOuter->m_rcItem.bottom };
        const RECT rcInnerV = { pInner->m_rcItem.left, pInner->m_rcItem.top, pInner->m_rcItem.right - m.vw,
                                pInner->m_rcItem.bottom };
        ASSERT_EQ(rcInnerV.top - rcOuterV.top, 150);
        const RECT rc = { rcInnerV.left + 5, rcInnerV.bottom + c.nBelowInner - 10, rcInnerV.left + 15,
                          rcInnerV.bottom + c.nBelowInner };
        // Scrolling the inner box moves the rectangle up by the same amount, and the outer box has
        // to work with the moved place, not the one first passed in.
        LONG nBottomAfterInner = rc.bottom - c.nInnerOffset;   // where the inner box leaves it
        if (c.how == kFromTall)
            pTall->EnsureVisible(rc, false, c.bVert, false, false, c.bAlwaysPropagate);
        else if (c.how == kFromInner)
            pInner->EnsureVisible(rc, false, c.bVert, false, false, c.bAlwaysPropagate);
        else {
            // The box's own rectangle is what has to be seen, so its content does not scroll, and
            // the outer offset is measured from the item's bottom edge.
            pInner->EnsureItemVisible(false, c.bVert, false, false, c.bAlwaysPropagate);
            nBottomAfterInner = pInner->m_rcItem.bottom;
        }
        EXPECT_EQ(pInner->Rare().m_ptScroll.y, c.nInnerOffset);
        // The outer box moves just far enough to bring the bottom edge to the bottom of its view,
        // and stays at 0 when the request does not reach it.
        EXPECT_EQ(pOuter->Rare().m_ptScroll.y, c.bOuterMoves ? nBottomAfterInner - rcOuterV.bottom : 0);
        EXPECT_EQ(pOuter->Rare().m_ptScroll.x, 0);
    }
}

namespace {

// Gives the same answer for every item, so a case can tell whether the listeners decided the kind
// but not which item they were asked about.
struct PartsKindListener : CExtRichContentEvents
{
    explicit PartsKindListener(int n) : m_nType(n) {}
    int QueryScrollBarType(CExtRichContentItem*) override { return m_nType; }
    int m_nType;
};

} // namespace

// The inner box always declares inherit, so its kind has to come from above. A kind declared on
// the parent wins over the listener: classic stays 2 although the listener says 4. With nothing
// declared the listener decides, and without a listener the kind is 2.
TEST(RichScrollBarParts, InheritedKindComesFromTheParent)
{
    struct Case
    {
        const char* strParent;   // the outer box's ui-sb-type ("" none)
        int nListener;           // the listeners' answer (0: no listener)
        int nKind;               // the inner box's kind
    };
    const Case cases[] = {
        { "pop-over-full", 0, 4 },
        { "pop-over-light", 0, 3 },
        { "classic", 4, 2 },
        { "none", 0, 5 },
        { "", 0, 2 },
        { "", 3, 3 },
        { "inherit", 4, 4 },   // the parent's parents ask the listeners in the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strParent) + " / listener " + std::to_string(c.nListener));
        // For an empty entry no declaration is written at all, which is a different case from
        // declaring inherit.
        const std::string strParentStyle = *c.strParent != 0 ? std::string("ui-sb-type: ") + c.strParent : "";
        const std::string strDoc =
            "<html><body><div id=\"outer\" style=\"" + strParentStyle
            + "\"><div id=\"inner\" style=\"ui-sb-type: inherit\">x</div></div></body></html>";
        // Declared before the document, so it is destroyed after it. The layout holds a pointer to
        // it, and this order keeps that pointer valid even when an ASSERT leaves the turn before
        // RemoveAllListeners.
        PartsKindListener listener(c.nListener);
        PartsDocument doc(strDoc);
        if (c.nListener != 0)
            doc.layout.AddListener(&listener);
        CExtRichContentItem* pInner = doc.Item("inner");
        ASSERT_NE(pInner, nullptr);
        EXPECT_EQ(pInner->GetScrollBarKind(), c.nKind);
        doc.layout.RemoveAllListeners();
    }
}

// The same box with the same scroll range is asked at four angles. Angle 0 is the control that
// shows the bars are there; at the other three the kind must be 5, the one that ui-sb-type: none
// gives, with mode 1 and sizes of 0.
TEST(RichScrollBarParts, TurnedDocumentsHaveNoBars)
{
    const PartsMetrics m = PartsCurrentMetrics();
    struct Case
    {
        int nAngle;
        int nKind;
        int nMode;
        bool bSizes;
    };
    const Case cases[] = {
        { 0, 2, 2, true },
        { 90, 5, 1, false },
        { 180, 5, 1, false },
        { 270, 5, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.nAngle));
        PartsDocument doc(PartsDoc("overflow: scroll; ui-sb-type: classic;"));
        CExtRichContentItem* pBox = doc.Item("box");
        ASSERT_NE(pBox, nullptr);
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ 300, 200 };
        // The angle is set after the layout pass, and no new pass follows, so the getters have to
        // take it into account when they are asked.
        doc.layout.SetAngle(c.nAngle);
        EXPECT_EQ(pBox->GetScrollBarKind(), c.nKind);
        EXPECT_EQ(pBox->GetHorizontalScrollBarMode(), c.nMode);
        EXPECT_EQ(pBox->GetVerticalScrollBarMode(), c.nMode);
        EXPECT_EQ(pBox->GetHorizontalScrollBarHeight(), c.bSizes ? m.hh : 0);
        EXPECT_EQ(pBox->GetVerticalScrollBarWidth(), c.bSizes ? m.vw : 0);
        // Turned, the record is left as it was given.
        PAINTSCROLLBARDATA data;
        // Four different values that are not all zero, so a record left untouched can be told from
        // one that was cleared or filled.
        const RECT rcMarker = { 1, 2, 3, 4 };
        data.m_rcBar = rcMarker;
        pBox->CalcScrollBarData(false, RECT{ 100, 0, 117, 200 }, data, true);
        EXPECT_EQ(PartsRect(data.m_rcBar), PartsRect(c.bSizes ? RECT{ 100, 0, 117, 200 } : rcMarker));
        doc.layout.SetAngle(0);
    }
}

// Watches the update region of a real window to see whether a change of offset asks for a repaint.
TEST(RichScrollBarParts, NewOffsetRepaintsTheWindowTheSameDoesNot)
{
    // The window must be visible, because Windows gathers no update region for a hidden one and
    // GetUpdateRect would then report nothing in every case.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 120, 80, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    PartsDocument doc(PartsDoc("overflow: scroll;"));
    CExtRichContentItem* pBox = doc.Item("box");
    ASSERT_NE(pBox, nullptr);
    struct Case
    {
        const char* strWhat;
        POINT ptFrom, ptTo;
        bool bRepaint;
    };
    const Case cases[] = {
        { "same offset", { 5, 7 }, { 5, 7 }, false },
        { "down", { 5, 7 }, { 5, 8 }, true },
        { "across", { 5, 7 }, { 0, 7 }, true },
        { "back to the start", { 5, 7 }, { 0, 0 }, true },
        { "at the start, stays", { 0, 0 }, { 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // The starting offset is set without a window, and the window is validated afterwards, so
        // the update region can only come from the second call.
        pBox->SetScrollPosition(c.ptFrom.x, c.ptFrom.y, nullptr);
        ::ValidateRect(hWnd, nullptr);
        ASSERT_FALSE(::GetUpdateRect(hWnd, nullptr, FALSE));
        pBox->SetScrollPosition(c.ptTo.x, c.ptTo.y, hWnd);
        EXPECT_EQ(pBox->Rare().m_ptScroll.x, c.ptTo.x);
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, c.ptTo.y);
        // The update region need only be present or absent; its extent is not checked. A change
        // along either axis must produce one, as in going from 5, 7 to 0, 7.
        EXPECT_EQ(::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE, c.bRepaint);
    }
    ::DestroyWindow(hWnd);
    // A window that is gone is not asked; the offset still moves.
    pBox->SetScrollPosition(9, 9, hWnd);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 9);
}

// The declaration is put on the outer or the middle box and never on the inner one that is asked,
// so the answer must take the elements around it into account.
TEST(RichScrollBarParts, VisibleThroughAncestorsByDisplayOnly)
{
    // Asked by display only, a box counts as visible while every element around it is shown,
    // wherever it lies.
    struct Case
    {
        const char* strOuter;
        const char* strMiddle;
        bool bVisible;
    };
    const Case cases[] = {
        { "", "", true },
        { "", "visibility: hidden;", false },
        { "visibility: collapse;", "", false },
        { "", "display: none;", false },
        { "display: none;", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strOuter) + " / " + c.strMiddle);
        PartsDocument doc(std::string("<html><body><div id=\"outer\" style=\"width: 100px; height: 50px; ") + c.strOuter
                          + "\"><div id=\"middle\" style=\"height: 40px; " + c.strMiddle
                          + "\"><div id=\"inner\" style=\"height: 20px\">x</div></div></div></body></html>");
        CExtRichContentItem* pInner = doc.Item("inner");
        ASSERT_NE(pInner, nullptr);
        // Far outside its parent: only the display check can call it visible.
        pInner->m_rcItem = RECT{ 500, 500, 520, 520 };
        EXPECT_EQ(pInner->IsVisibleThroughAncestors(true, false), c.bVisible);
        // While only display is asked about, the second argument must make no difference to the
        // answer.
        EXPECT_EQ(pInner->IsVisibleThroughAncestors(true, true), c.bVisible);
        // Once position counts as well, the rectangle at 500, 500 lies outside its parent, so the
        // answer is false even in the first case, where every element is shown.
        EXPECT_FALSE(pInner->IsVisibleThroughAncestors(false, true));
    }
}
