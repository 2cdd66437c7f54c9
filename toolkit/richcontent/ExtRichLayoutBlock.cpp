// Block layout: the document pass, an element's box (limits, positioned offsets, explicit
// sizes, scroll bars, docked children), its content through the inline flow, and the final
// settling of its rectangle and content extent; and the moves and unions that flows and
// painting use.
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"

#include "ExtRichLayoutFlow.h"
#include "ExtRichValues.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>


static bool RichBlockIsPositioned(int nPosition)
{
    return nPosition == 0 || nPosition == 1;
}

// The limits of a style over a rectangle: maximum width and height, minimum width, the marker
// minimum width and the minimum height.
void RichLayoutApplyLimits(RECT& rc, const CExtRichStyleDescription& style)
{
    if (style.m_nMaxWidth != -1 && rc.right - rc.left > style.m_nMaxWidth)
        rc.right = rc.left + style.m_nMaxWidth;
    if (style.m_nMaxHeight != -1 && rc.bottom - rc.top > style.m_nMaxHeight)
        rc.bottom = rc.top + style.m_nMaxHeight;
    if (style.m_nMinWidth != -1 && rc.right - rc.left < style.m_nMinWidth)
        rc.right = rc.left + style.m_nMinWidth;
    if (style.m_nMarkerMinWidth != 0 && rc.right - rc.left < style.m_nMarkerMinWidth)
        rc.right = rc.left + style.m_nMarkerMinWidth;
    if (style.m_nMinHeight != -1 && rc.bottom - rc.top < style.m_nMinHeight)
        rc.bottom = rc.top + style.m_nMinHeight;
}

// ---------------------------------------------------------------------------------------
// The document pass
// ---------------------------------------------------------------------------------------

// Within one pass an element asked to lay out again in a rectangle of the size it was last
// laid out in (with the same pass root and relayout flag) gives the same result: its subtree
// is moved to the new place instead. Elements with a set size are laid out twice, and nested
// ones would otherwise take time that doubles with every level.
struct RichBlockReuse
{
    RECT rcAvailable;
    SIZE sizeMeasured;          // on entry: a table gives its cells new measured sizes
    bool bCell;                 // a table cell: its measured size on entry counts too (an
                                // inline block's changes as the flow places it)
    RECT rcResult;
    CExtRichContentItem* pPassRoot;
    bool bRelayout;
    // A laid-out child and where it was: callers empty the element's own rectangle before
    // they lay it out, so where its subtree stands now is read from the child.
    CExtRichContentItem* pAnchor;
    RECT rcAnchor;
    // False once a layout in another width has been brought back over the subtree: it no
    // longer stands as this record says.
    bool bHeld = true;
    // The width was one a measuring layout left unbounded: the same width in a real layout
    // is laid out afresh.
    bool bUnbounded = false;
};

// An inline box's layout in one width, for a box whose subtree comes out the same at any
// height there is below its line: laid out at one top beside floats, again below them in
// another width, and again beside them when the walk starts over, it is brought back instead
// of laid out again (with one layout kept per box, nested boxes would double the time with
// each level). What the layout left in each item of the subtree the moves take along, and the
// pass's records of its elements as they stood then, both at the box's origin then.
struct RichBlockItemState
{
    CExtRichContentItem* pItem;
    RECT rcItem;
    SIZE sizeMeasured, sizeMinContent, sizeScrollRange;
    POINT ptScroll;
    int nAscent, nExternalLeading;
    BYTE nItemFlags;
};
struct RichBlockRecordState
{
    CExtRichContentItem* pItem;
    bool bHeld;
    RichBlockReuse r;
};
struct RichBlockWidthLayout
{
    LONG cxAvailable;
    bool bUnbounded;            // the width was one a measuring layout left unbounded
    CExtRichContentItem* pPassRoot;
    POINT ptOrigin;
    std::vector<RichBlockItemState> arrItems;
    std::vector<RichBlockRecordState> arrRecords;
};
struct RichBlockWidthLayouts
{
    int nKeeps = -1;            // whether the subtree keeps its layout at any height (-1: not known)
    bool bMet = false;          // the pass has met the box in a flow
    int nLayouts = 0;           // times the pass has laid the box out for a flow
    std::vector<RichBlockWidthLayout> arr;
};

// Calls f for each child of the item the subtree move takes along (items and elements in the
// static or relative flow), in order, until f answers false; false when it did.
template <class F>
static bool RichLayoutEachMovedChild(CExtRichContentItem* pItem, F f)
{
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
        if (pChild->m_nKind > CExtRichContentItem::__RCI_ELEMENT)
            continue;
        const int nPosition = pChild->GetPositionKind();
        if ((nPosition == 2 || nPosition == 3) && !f(pChild))
            return false;
    }
    return true;
}

// The first child the subtree move takes along whose rectangle is not empty.
static CExtRichContentItem* RichLayoutAnchor(CExtRichContentItem* pItem)
{
    CExtRichContentItem* pAnchor = nullptr;
    RichLayoutEachMovedChild(pItem, [&](CExtRichContentItem* pChild) {
        if (RichRectIsEmpty(pChild->m_rcItem))
            return true;
        pAnchor = pChild;
        return false;
    });
    return pAnchor;
}
// The pass's record of its laid-out elements. A short document has few of them: the first
// ones stand in a small table searched in turn (nothing allocated for a label), the others in a
// hash map.
class RichBlockReuseMap
{
public:
    RichBlockReuse* Find(CExtRichContentItem* pItem)
    {
        RichBlockReuse* p = FindAny(pItem);
        return p != nullptr && p->bHeld ? p : nullptr;
    }
    void Set(CExtRichContentItem* pItem, const RichBlockReuse& r)
    {
        if (RichBlockReuse* p = FindAny(pItem)) {
            *p = r;
        } else if (m_nSmall < __RCL_SMALL) {
            m_arrSmallKey[m_nSmall] = pItem;
            m_arrSmall[m_nSmall++] = r;
        } else {
            m_map[pItem] = r;
        }
    }
    void Forget(CExtRichContentItem* pItem)
    {
        if (RichBlockReuse* p = FindAny(pItem))
            p->bHeld = false;
    }
    // The layouts in other widths kept for an inline box.
    RichBlockWidthLayouts& Widths(CExtRichContentItem* pItem) { return m_mapWidths[pItem]; }
    // The times a table has been laid out (its second run with a set size not counted).
    int& TableLayouts(CExtRichContentItem* pItem) { return m_mapTableLayouts[pItem].nLayouts; }
    // The layouts past the pass's allowance the table may take before it is held back.
    int& TableOwnLayouts(CExtRichContentItem* pItem) { return m_mapTableLayouts[pItem].nOwn; }
    // The layouts the tables met in this pass may take in all before the pass holds any
    // back, and their layouts in all.
    size_t m_nTableAllowance = 0;
    size_t m_nTableLayouts = 0;

    // The record, held or not.
    RichBlockReuse* FindAny(CExtRichContentItem* pItem)
    {
        for (int i = 0; i < m_nSmall; ++i)
            if (m_arrSmallKey[i] == pItem)
                return &m_arrSmall[i];
        if (m_map.empty())
            return nullptr;
        const auto it = m_map.find(pItem);
        return it != m_map.end() ? &it->second : nullptr;
    }

private:
    enum { __RCL_SMALL = 8 };
    CExtRichContentItem* m_arrSmallKey[__RCL_SMALL] = {};
    RichBlockReuse m_arrSmall[__RCL_SMALL] = {};
    int m_nSmall = 0;
    std::unordered_map<CExtRichContentItem*, RichBlockReuse> m_map;
    std::unordered_map<CExtRichContentItem*, RichBlockWidthLayouts> m_mapWidths;
    struct TableCount { int nLayouts = 0; int nOwn = 0; };
    std::unordered_map<CExtRichContentItem*, TableCount> m_mapTableLayouts;
};
static RichBlockReuseMap* g_pRichBlockReuse = nullptr;

// A box that takes a scroll bar lays its content out again in the narrower width, and so
// does every scrolling box inside it in each width the bars around it leave: a chain of
// such boxes down to the nesting limit with a large subtree below would lay that subtree
// out once per level. The pass counts its element layouts; past four times the number of
// items and a few thousand (more than a document of ordinary nesting takes: a box laid out
// in one width for each scrolling box around it), a box with a set size is not laid out a
// second time: a bar it newly asks for is kept, but its content stays where its first layout
// put it.
static const size_t g_nRichRunsPerItem = 4;
static const size_t g_nRichRunsBase = 4096;
// A plain static like the pass's other state (passes run on the GUI thread only): the
// runtime's emulated thread-local storage cost two calls into the system at each look.
static size_t g_nRichRunLimit = SIZE_MAX;

bool RichLayoutWithinRuns(const CExtRichContentItem* pItem)
{
    return pItem->m_pLayout == nullptr || pItem->m_pLayout->m_nLayoutRuns < g_nRichRunLimit;
}

void RichLayoutTranslate(CExtRichContentItem* pItem, LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0)
        return;
    ::OffsetRect(&pItem->m_rcItem, dx, dy);
    RichLayoutEachMovedChild(pItem, [&](CExtRichContentItem* pChild) {
        RichLayoutTranslate(pChild, dx, dy);
        return true;
    });
}

// Inline boxes' layouts kept in other widths: at most a few per box, and in all, over the
// whole pass, no more item and record states than a bound over the document's items (a pass
// over a hostile document saves no more than a few megabytes; past it boxes are laid out
// again). Kept layouts that make way for newer ones do not give their share back: a box given
// a new width over and over would otherwise save its subtree each time.
static const size_t g_nRichWidthsPerBox = 4;
static const size_t g_nRichWidthStatesPerItem = 64;
static const size_t g_nRichWidthStatesMax = 131072;
static size_t g_nRichWidthStatesLeft = 0;
// A box that the pass has laid out for flows keeps its last layout, and the flow's placement
// moves it, once it has been laid out in four widths, or once the pass has laid out boxes
// twice as often as it has met boxes (and a few hundred times more). Nested boxes beside
// floats can each be given new widths at every level: a few hundred of them in a hostile
// document took many thousand layouts, each bringing its whole subtree along. An ordinary
// box takes one to three.
static const int g_nRichLayoutsPerBox = 4;
// A table the pass lays out in new sizes over and over: its cells, laid out in the sizes its
// layouts give them, lay the tables in them out in new sizes in turn, and a chain of nested
// tables too narrow for their content doubled the layouts with every level. While the pass
// has laid tables out less than four times as often as it has met tables, and a few dozen
// times more, no table is held back: nested tables of percentage widths take a few sizes
// each, and the second run of a table with a set size does not count. Past that allowance a
// table laid out this many times, once more for each scrolling box around it that can take a
// bar, keeps its last layout and is moved to where it is asked for.
static const int g_nRichLayoutsPerTable = 8;
static const size_t g_nRichTableLayoutsPerTable = 4;
static const size_t g_nRichTableLayoutsBase = 64;
// A table inside scrolling boxes takes one more size for each box around it that takes a bar
// on its second run (ten boxes around ten nested tables spent an allowance of four a table;
// thirty boxes around six spent one that stopped counting at sixteen boxes). That credit is
// the table's own: cheap tables under many scrolling boxes once lent theirs to a later chain
// of nested tables too narrow for their content, which spent it all. Only boxes with a set
// width or height take a second run, so only those count. The walk up is made once per
// table a pass and never goes deeper than the tree does.
static const size_t g_nRichTableLayoutsPerBox = 1;
static const int g_nRichTableBoxLookup = CExtRichContentLayout::__RCL_MAX_DEPTH;
static const size_t g_nRichBoxLayoutsBase = 256;
static size_t g_nRichBoxesMet = 0, g_nRichBoxLayouts = 0;

LONG g_nRichUnboundedRight = LONG_MAX;

bool RichLayoutPercentOfUnbounded(const CExtRichStyleDescription& style, const RECT& rcBox)
{
    return style.m_sizePercent.cx >= 0 && RichLayoutIsUnbounded(rcBox.right);
}

bool RichLayoutStyleFollowsHeight(const CExtRichStyleDescription& style)
{
    if (style.m_sizePercent.cy >= 0 || style.m_dMinHeightPercent >= 0.0 || style.m_dMaxHeightPercent >= 0.0
        || style.m_nMinHeight != -1 || style.m_nMaxHeight != -1)
        return true;
    return style.m_sizeExplicit.cy >= 0 && (style.m_nVerticalAlign == 2 || style.m_nVerticalAlign == 3);
}

// Whether the element's layout comes out the same at any height there is below it: neither
// its own height nor its content follows that height, it is not docked, and no table keeps a
// layout of its own in it (its grid holds more than its items show).
static bool RichLayoutKeepsAtAnyHeight(CExtRichContentItem* pItem)
{
    if (pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
        return true;
    if (RichLayoutStyleFollowsHeight(*pItem->StyleOf()))
        return false;
    const int nClass = pItem->GetDisplayClass();
    if (nClass == 4 || nClass == 7 || nClass == 16 || pItem->m_pTableLayout != nullptr
        || !pItem->Rare().m_listDockedEdge.IsEmpty() || !pItem->Rare().m_listDockedFill.IsEmpty())
        return false;
    // An inline block answers once a pass: walked again for each inline block around it, 256
    // nested ones went down through the document 256 times.
    RichBlockWidthLayouts* pState = nullptr;
    if (nClass == 3 && g_pRichBlockReuse != nullptr) {
        pState = &g_pRichBlockReuse->Widths(pItem);
        if (pState->nKeeps >= 0)
            return pState->nKeeps != 0;
    }
    const bool bKeeps
        = RichLayoutEachMovedChild(pItem, [](CExtRichContentItem* pChild) { return RichLayoutKeepsAtAnyHeight(pChild); });
    if (pState != nullptr)
        pState->nKeeps = bKeeps ? 1 : 0;
    return bKeeps;
}

// The numbers of item states and of element records RichLayoutSaveStates takes for the
// item's subtree.
static void RichLayoutStateCount(CExtRichContentItem* pItem, size_t& nItems, size_t& nRecords)
{
    ++nItems;
    if (pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
        return;
    ++nRecords;
    RichLayoutEachMovedChild(pItem, [&](CExtRichContentItem* pChild) {
        RichLayoutStateCount(pChild, nItems, nRecords);
        return true;
    });
}

// The states of the item and of every static and relative descendant, and the pass's records
// of the elements among them.
static void RichLayoutSaveStates(CExtRichContentItem* pItem, RichBlockWidthLayout& saved)
{
    saved.arrItems.push_back(RichBlockItemState{ pItem, pItem->m_rcItem, pItem->m_sizeMeasured,
                                                 pItem->m_sizeMinContent, pItem->Rare().m_sizeScrollRange,
                                                 pItem->Rare().m_ptScroll, pItem->m_nAscent,
                                                 pItem->m_nExternalLeading, pItem->m_nItemFlags });
    if (pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
        return;
    const RichBlockReuse* pRecord = g_pRichBlockReuse->Find(pItem);
    saved.arrRecords.push_back(RichBlockRecordState{ pItem, pRecord != nullptr,
                                                     pRecord != nullptr ? *pRecord : RichBlockReuse{} });
    RichLayoutEachMovedChild(pItem, [&](CExtRichContentItem* pChild) {
        RichLayoutSaveStates(pChild, saved);
        return true;
    });
}

void RichLayoutInlineBox(CExtRichContentItem* pBox, CDC* pDC, const RECT& rc, CExtRichContentItem* pPassRoot)
{
    RichBlockWidthLayouts* pBoxState = nullptr;
    RichBlockWidthLayouts* pWidths = nullptr;
    if (g_pRichBlockReuse != nullptr) {
        pBoxState = &g_pRichBlockReuse->Widths(pBox);
        if (!pBoxState->bMet) {
            pBoxState->bMet = true;
            ++g_nRichBoxesMet;
        }
        if (pBoxState->nKeeps < 0)
            pBoxState->nKeeps = RichLayoutKeepsAtAnyHeight(pBox) ? 1 : 0;
        if (pBoxState->nKeeps != 0)
            pWidths = pBoxState;
    }
    const LONG cxAvailable = rc.right - rc.left;
    if (pWidths != nullptr) {
        for (const RichBlockWidthLayout& saved : pWidths->arr) {
            if (saved.cxAvailable != cxAvailable || saved.bUnbounded != RichLayoutIsUnbounded(rc.right)
                || saved.pPassRoot != pPassRoot)
                continue;
            // Laid out in this width before: the subtree comes back as it stood then, moved to
            // the new origin, and so do the records of its elements.
            const LONG dx = rc.left - saved.ptOrigin.x, dy = rc.top - saved.ptOrigin.y;
            for (const RichBlockItemState& st : saved.arrItems) {
                CExtRichContentItem* p = st.pItem;
                p->m_rcItem = st.rcItem;
                if (!RichRectIsEmpty(p->m_rcItem))
                    ::OffsetRect(&p->m_rcItem, dx, dy);
                p->m_sizeMeasured = st.sizeMeasured;
                p->m_sizeMinContent = st.sizeMinContent;
                p->SetScrollRange(st.sizeScrollRange);
                p->SetScrollOffset(st.ptScroll);
                p->m_nAscent = st.nAscent;
                p->m_nExternalLeading = st.nExternalLeading;
                p->m_nItemFlags = st.nItemFlags;
            }
            for (const RichBlockRecordState& st : saved.arrRecords) {
                if (st.bHeld)
                    g_pRichBlockReuse->Set(st.pItem, st.r);
                else
                    g_pRichBlockReuse->Forget(st.pItem);
            }
            return;
        }
    }
    if (pBoxState != nullptr) {
        if (pBoxState->nLayouts > 0
            && (pBoxState->nLayouts >= g_nRichLayoutsPerBox
                || g_nRichBoxLayouts >= 2 * g_nRichBoxesMet + g_nRichBoxLayoutsBase)) {
            if (pBox->m_pLayout != nullptr)
                ++pBox->m_pLayout->m_nLayoutBoundsReached;
            return;
        }
        ++pBoxState->nLayouts;
        ++g_nRichBoxLayouts;
    }
    ::SetRectEmpty(&pBox->m_rcItem);
    pBox->Layout(pDC, rc, pPassRoot, false);
    if (pWidths == nullptr || g_nRichWidthStatesLeft == 0)
        return;
    size_t nItems = 0, nRecords = 0;
    RichLayoutStateCount(pBox, nItems, nRecords);
    const size_t nStates = nItems + nRecords;
    if (nStates > g_nRichWidthStatesLeft) {
        g_nRichWidthStatesLeft = 0;
        return;
    }
    g_nRichWidthStatesLeft -= nStates;
    if (pWidths->arr.size() >= g_nRichWidthsPerBox)
        pWidths->arr.erase(pWidths->arr.begin());
    pWidths->arr.emplace_back();
    RichBlockWidthLayout& saved = pWidths->arr.back();
    saved.cxAvailable = cxAvailable;
    saved.bUnbounded = RichLayoutIsUnbounded(rc.right);
    saved.pPassRoot = pPassRoot;
    saved.ptOrigin = POINT{ rc.left, rc.top };
    saved.arrItems.reserve(nItems);
    saved.arrRecords.reserve(nRecords);
    RichLayoutSaveStates(pBox, saved);
}

void CExtRichContentItem::LayoutInRect(CDC* pDC, const RECT& rcTarget)
{
    if (m_pLayout == nullptr)
        return;
    CRect rc(rcTarget);
    const CRect rcLayoutSaved = m_pLayout->GetLayoutRect();
    const int nAngle = m_pLayout->GetAngle();
    if (nAngle != 0) {
        rc = rcLayoutSaved;
        if (nAngle == 90 || nAngle == 270) {
            const int cx = rc.Width(), cy = rc.Height();
            rc.right = rc.left + cy;
            rc.bottom = rc.top + cx;
        }
        m_pLayout->SetLayoutRect(rc);
    }
    CExtRichStyleDescription styleRoot;
    HFONT hFont = pDC != nullptr && pDC->GetSafeHdc() != nullptr
                      ? static_cast<HFONT>(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT))
                      : nullptr;
    if (hFont != nullptr)
        CRichFontPassScope::NoteSelectedFont(pDC->GetSafeHdc(), hFont);
    styleRoot.m_font.SetFromHandle(hFont != nullptr ? hFont
                                                    : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    Prepare(pDC, &styleRoot, rc);
    // Measuring a table lays its cells out: layouts are reused from there on.
    RichBlockReuseMap mapReuse;
    RichBlockReuseMap* pOuterReuse = g_pRichBlockReuse;
    g_pRichBlockReuse = &mapReuse;
    const size_t nOuterRunLimit = g_nRichRunLimit;
    g_nRichRunLimit = m_pLayout->m_nLayoutRuns + g_nRichRunsBase
                      + g_nRichRunsPerItem * static_cast<size_t>(m_pLayout->m_listItems.GetCount());
    const size_t nOuterWidthStatesLeft = g_nRichWidthStatesLeft;
    const size_t nOuterBoxesMet = g_nRichBoxesMet, nOuterBoxLayouts = g_nRichBoxLayouts;
    g_nRichBoxesMet = g_nRichBoxLayouts = 0;
    g_nRichWidthStatesLeft = std::min(g_nRichWidthStatesMax,
                                      g_nRichRunsBase + g_nRichWidthStatesPerItem
                                                            * static_cast<size_t>(m_pLayout->m_listItems.GetCount()));
    Measure(pDC, rc);
    Layout(pDC, rc, nullptr, false);
    // Positioned elements each in a pass of their own; the list is copied: a pass may not
    // change it, but nothing here depends on that.
    std::vector<CExtRichContentItem*> arrPositioned;
    for (POSITION pos = m_pLayout->m_listPaintPositioned.GetHeadPosition(); pos != nullptr;)
        arrPositioned.push_back(m_pLayout->m_listPaintPositioned.GetNext(pos));
    for (CExtRichContentItem* p : arrPositioned)
        p->Layout(pDC, rc, p, false);
    g_pRichBlockReuse = pOuterReuse;
    g_nRichRunLimit = nOuterRunLimit;
    g_nRichWidthStatesLeft = nOuterWidthStatesLeft;
    g_nRichBoxesMet = nOuterBoxesMet;
    g_nRichBoxLayouts = nOuterBoxLayouts;
    m_pLayout->SetLayoutRect(rcLayoutSaved);
    RotateLayoutRects(pDC);
}

// ---------------------------------------------------------------------------------------
// One element
// ---------------------------------------------------------------------------------------

// Whether a table's layout comes out the same at any height there is below it: a table in
// the normal flow whose rows are placed from their own content, with no height of its own
// that follows the height there is and nothing docked in it.
static bool RichBlockTableAtAnyHeight(CExtRichContentItem* pItem)
{
    const int nClass = pItem->GetDisplayClass();
    if ((nClass != 4 && nClass != 7) || pItem->m_pTableLayout == nullptr || pItem->m_pTableLayout->m_bBlockContent)
        return false;
    const int nPosition = pItem->GetPositionKind();
    if (nPosition != 2 && nPosition != 3)
        return false;
    if (!pItem->Rare().m_listDockedEdge.IsEmpty() || !pItem->Rare().m_listDockedFill.IsEmpty())
        return false;
    return !RichLayoutStyleFollowsHeight(*pItem->StyleOf());
}

// Whether a scrolling box may take a bar on a second run: only a box with a set width or
// height (or a docked one) is laid out a second time.
static bool RichBoxTakesSecondRun(CExtRichContentItem* pBox)
{
    const CExtRichStyleDescription& style = *pBox->StyleOf();
    if (style.m_nOverflow != 2)
        return false;
    const int nClass = pBox->GetDisplayClass();
    if (nClass == 16)
        return true;
    if (nClass == 9)
        return false;
    return style.m_sizePercent.cx >= 0 || style.m_sizeExplicit.cx >= 0 || style.m_sizePercent.cy >= 0
           || style.m_sizeExplicit.cy >= 0;
}

// The scrolling boxes around a table that may take a bar on a second run.
static size_t RichTableScrollingBoxesAround(CExtRichContentItem* pTable)
{
    size_t n = 0;
    int nDepth = 0;
    for (CExtRichContentItem* p = pTable->m_pParent; p != nullptr && nDepth < g_nRichTableBoxLookup;
         p = p->m_pParent, ++nDepth)
        if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && RichBoxTakesSecondRun(p))
            ++n;
    return n;
}

// Whether the table has been laid out as often as it may be in this pass.
static bool RichTableLayoutBound(CExtRichContentItem* pTable)
{
    if (g_pRichBlockReuse->m_nTableLayouts < g_pRichBlockReuse->m_nTableAllowance + g_nRichTableLayoutsBase)
        return false;
    return g_pRichBlockReuse->TableLayouts(pTable) >= g_nRichLayoutsPerTable + g_pRichBlockReuse->TableOwnLayouts(pTable);
}

void CExtRichContentItem::Layout(CDC* pDC, const RECT& rcAvailable, CExtRichContentItem* pPassRoot,
                                 bool bRelayout)
{
    if (m_nKind != __RCI_ELEMENT && m_nKind != __RCI_ROOT)
        return;
    if (StyleOf()->m_nDisplay == 0)
        return;
    if (g_pRichBlockReuse != nullptr) {
        if (const RichBlockReuse* pReuse = g_pRichBlockReuse->Find(this)) {
            const RichBlockReuse& r = *pReuse;
            const bool bSame
                = r.pPassRoot == pPassRoot && r.bRelayout == bRelayout
                  && (!r.bCell || (r.sizeMeasured.cx == m_sizeMeasured.cx && r.sizeMeasured.cy == m_sizeMeasured.cy))
                  && r.rcAvailable.right - r.rcAvailable.left == rcAvailable.right - rcAvailable.left
                  && r.bUnbounded == RichLayoutIsUnbounded(rcAvailable.right)
                  && (r.rcAvailable.bottom - r.rcAvailable.top == rcAvailable.bottom - rcAvailable.top
                      || RichBlockTableAtAnyHeight(this));
            // A table laid out often enough in this pass (in other sizes each time) keeps its
            // last layout and is moved.
            const bool bBound = !bSame && !bRelayout && r.pPassRoot == pPassRoot && m_pTableLayout != nullptr
                                && RichTableLayoutBound(this);
            if (bBound && m_pLayout != nullptr)
                ++m_pLayout->m_nLayoutBoundsReached;
            if (bSame || bBound) {
                // Where the subtree stands now: moved with its anchor since it was laid out.
                RECT rcNow = r.rcResult;
                if (r.pAnchor != nullptr)
                    ::OffsetRect(&rcNow, r.pAnchor->m_rcItem.left - r.rcAnchor.left,
                                 r.pAnchor->m_rcItem.top - r.rcAnchor.top);
                m_rcItem = rcNow;
                const LONG dx = r.rcResult.left + (rcAvailable.left - r.rcAvailable.left) - rcNow.left;
                const LONG dy = r.rcResult.top + (rcAvailable.top - r.rcAvailable.top) - rcNow.top;
                RichLayoutTranslate(this, dx, dy);
                return;
            }
        }
    }
    const SIZE sizeMeasured = m_sizeMeasured;
    if (m_pLayout != nullptr)
        ++m_pLayout->m_nLayoutRuns;
    LayoutElement(pDC, rcAvailable, pPassRoot, bRelayout);
    if (g_pRichBlockReuse != nullptr) {
        if (m_pTableLayout != nullptr && !bRelayout) {
            int& nLayouts = g_pRichBlockReuse->TableLayouts(this);
            if (nLayouts++ == 0) {
                g_pRichBlockReuse->m_nTableAllowance += g_nRichTableLayoutsPerTable;
                g_pRichBlockReuse->TableOwnLayouts(this)
                    = static_cast<int>(g_nRichTableLayoutsPerBox * RichTableScrollingBoxesAround(this));
            }
            ++g_pRichBlockReuse->m_nTableLayouts;
            if (m_pLayout != nullptr)
                ++m_pLayout->m_nTableLayoutRuns;
        }
        CExtRichContentItem* pAnchor = RichLayoutAnchor(this);
        RichBlockReuse r{ rcAvailable, sizeMeasured, GetDisplayClass() == 9, m_rcItem, pPassRoot, bRelayout, pAnchor,
                          pAnchor != nullptr ? pAnchor->m_rcItem : RECT{} };
        r.bUnbounded = RichLayoutIsUnbounded(rcAvailable.right);
        g_pRichBlockReuse->Set(this, r);
    }
}

void CExtRichContentItem::LayoutElement(CDC* pDC, const RECT& rcAvailable,
                                        CExtRichContentItem* pPassRoot, bool bRelayout)
{
    CExtRichStyleDescription& style = *StyleOf();
    const bool bDrawingCall = m_pLayout != nullptr && m_pLayout->m_bDrawingCall;
    const int nClass = GetDisplayClass();
    const int nPosition = GetPositionKind();
    const bool bInFlow = !RichBlockIsPositioned(nPosition);
    const bool bDock = nClass == 16;

    // Limits.
    RECT rcConstrained = rcAvailable;
    RichLayoutApplyLimits(rcConstrained, style);
    RECT rcBox = rcConstrained;

    // Positioned elements in their own pass. Offsets count from the pass rectangle's corner:
    // those taken from percentages and from an ancestor's rectangle (document coordinates)
    // are turned into distances from it, so where the pass rectangle lies moves everything
    // alike.
    if (!bInFlow) {
        if (this != pPassRoot)
            return;
        const POINT ptCorner = { rcBox.left, rcBox.top };
        const LONG U = __EXT_RICH_UNSET_OFFSET;
        RECT rcOff = style.m_rcOffset;
        const RECT& rcPercent = style.m_rcOffsetPercent;
        if (m_pParent != nullptr && m_pParent->IsElementItem()) {
            const RECT& rcP = m_pParent->m_rcItem;
            const LONG cxP = rcP.right - rcP.left, cyP = rcP.bottom - rcP.top;
            if (rcPercent.left != U)
                rcOff.left = rcP.left + ::MulDiv(cxP, rcPercent.left, 100) - ptCorner.x;
            if (rcPercent.top != U)
                rcOff.top = rcP.top + ::MulDiv(cyP, rcPercent.top, 100) - ptCorner.y;
            if (rcPercent.right != U)
                rcOff.right = rcP.right - ::MulDiv(cxP, rcPercent.right, 100) - ptCorner.x;
            if (rcPercent.bottom != U)
                rcOff.bottom = rcP.bottom - ::MulDiv(cyP, rcPercent.bottom, 100) - ptCorner.y;
        }
        auto nearestPositioned = [this]() -> CExtRichContentItem* {
            for (CExtRichContentItem* p = m_pParent; p != nullptr; p = p->m_pParent)
                if (p->IsElementItem() && RichBlockIsPositioned(p->GetPositionKind()))
                    return p;
            return nullptr;
        };
        auto cornerOf = [&](CExtRichContentItem* p) {
            const CExtRichStyleDescription& s = *p->StyleOf();
            return POINT{ s.m_rcMargin.left + s.m_rcBorder.left + p->m_rcItem.left - ptCorner.x,
                          s.m_rcMargin.top + s.m_rcBorder.top + p->m_rcItem.top - ptCorner.y };
        };
        if (rcOff.left == U || rcOff.top == U) {
            for (CExtRichContentItem* p = m_pParent; p != nullptr && (rcOff.left == U || rcOff.top == U);
                 p = p->m_pParent) {
                if (!p->IsElementItem() || !RichBlockIsPositioned(p->GetPositionKind()))
                    continue;
                const POINT pt = cornerOf(p);
                if (rcOff.left == U)
                    rcOff.left = pt.x;
                if (rcOff.top == U)
                    rcOff.top = pt.y;
            }
        } else if (nPosition == 0) {
            if (CExtRichContentItem* p = nearestPositioned()) {
                const POINT pt = cornerOf(p);
                rcOff.left += pt.x;
                rcOff.top += pt.y;
            }
        }
        const LONG cxBox = rcBox.right - rcBox.left, cyBox = rcBox.bottom - rcBox.top;
        RECT rcRel = { 0, 0, cxBox, cyBox };
        if (rcOff.left != U)
            rcRel.left = rcOff.left;
        if (rcOff.top != U)
            rcRel.top = rcOff.top;
        if (rcOff.right != U)
            rcRel.right = rcOff.right;
        if (rcOff.bottom != U)
            rcRel.bottom = rcOff.bottom;
        if (nPosition == 0) {
            ::SetRect(&rcBox, ptCorner.x + rcRel.left, ptCorner.y + rcRel.top, ptCorner.x + rcRel.right,
                      ptCorner.y + rcRel.bottom);
        } else {
            if (rcOff.left != U)
                rcBox.left = ptCorner.x + rcOff.left;
            if (rcOff.top != U)
                rcBox.top = ptCorner.y + rcOff.top;
            if (rcOff.right != U)
                rcBox.right = ptCorner.x + rcOff.right;
            if (rcOff.bottom != U)
                rcBox.bottom = ptCorner.y + rcOff.bottom;
        }
        ::OffsetRect(&rcBox, style.m_rcMargin.left, style.m_rcMargin.top);
    }

    // Explicit size.
    bool bWidthSet = false, bHeightSet = false;
    if (nClass != 9) {
        const LONG cxAvail = rcBox.right - rcBox.left;
        // A percentage of an unbounded width (a cell measured alone) is no width: the element
        // measures as one of auto width, and the layout in the real width takes its share.
        const bool bPercent = style.m_sizePercent.cx >= 0 && !RichLayoutPercentOfUnbounded(style, rcBox);
        if (bPercent || style.m_sizeExplicit.cx >= 0) {
            bWidthSet = true;
            LONG w = bPercent ? ::MulDiv(cxAvail, style.m_sizePercent.cx, 100) : style.m_sizeExplicit.cx;
            if (style.m_nOverflow == 0)
                w = std::max(w, m_sizeMinContent.cx);
            if (w != cxAvail) {
                if (style.m_nTextAlign == 1)
                    rcBox.left += std::max(0L, (cxAvail - w) / 2);
                else if (style.m_nTextAlign == 2)
                    rcBox.left += std::max(0L, cxAvail - w);
            }
            rcBox.right = rcBox.left + w;
        }
        const LONG cyAvail = rcBox.bottom - rcBox.top;
        if (!bDrawingCall && (style.m_sizePercent.cy >= 0 || style.m_sizeExplicit.cy >= 0)) {
            bHeightSet = true;
            LONG h = 0;
            if (style.m_sizePercent.cy >= 0) {
                h = ::MulDiv(cyAvail, style.m_sizePercent.cy, 100);
            } else {
                LONG nFloor = style.m_rcBorder.top + style.m_rcBorder.bottom;
                if (bInFlow)
                    nFloor += style.m_rcMargin.top + style.m_rcMargin.bottom;
                h = std::max(static_cast<LONG>(style.m_sizeExplicit.cy), nFloor);
            }
            if (style.m_nOverflow == 0)
                h = std::max(h, m_sizeMinContent.cy);
            if (h != cyAvail) {
                if (style.m_nVerticalAlign == 2)
                    rcBox.top += std::max(0L, (cyAvail - h) / 2);
                else if (style.m_nVerticalAlign == 3)
                    rcBox.top += std::max(0L, cyAvail - h);
            }
            rcBox.bottom = rcBox.top + h;
        }
    }
    m_rcItem = rcBox;

    // Content box. A box measured in an unbounded width has content of unbounded width too:
    // its right edge stays out there, where blocks inside are not widened to it (32767 less
    // a cell's padding is a right edge like any other, and a block widened to it made the
    // cell as wide as the room).
    RECT rcContent = rcBox;
    const bool bUnboundedRight = RichLayoutIsUnbounded(rcBox.right);
    bool bBarH = false, bBarV = false;
    if (m_pLayout == nullptr || m_pLayout->GetAngle() == 0) {
        bBarH = style.m_nScrollBarH == 2 || (bRelayout && style.m_nOverflow == 2 && Rare().m_sizeScrollRange.cx > 0);
        bBarV = style.m_nScrollBarV == 2 || (bRelayout && style.m_nOverflow == 2 && Rare().m_sizeScrollRange.cy > 0);
        if (bBarH)
            rcContent.bottom -= GetHorizontalScrollBarHeight();
        if (bBarV)
            rcContent.right -= GetVerticalScrollBarWidth();
    }
    auto inset = [&rcContent](const RECT& r) {
        rcContent.left += r.left;
        rcContent.top += r.top;
        rcContent.right -= r.right;
        rcContent.bottom -= r.bottom;
    };
    inset(style.m_rcCellPadding);
    if (bInFlow)
        inset(style.m_rcMargin);
    inset(style.m_rcBorder);
    inset(style.m_rcPadding);
    if (bUnboundedRight)
        rcContent.right = std::max(rcContent.right, rcBox.right);

    // Docked children.
    for (POSITION pos = Rare().m_listDockedEdge.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = Rare().m_listDockedEdge.GetNext(pos);
        RECT rcDock = rcContent;
        const SIZE size = pChild->m_sizeMeasured;
        switch (pChild->StyleOf()->m_nDock) {
        case 1:
        case 2:
            rcDock.bottom = rcContent.top + size.cy;
            rcContent.top = rcDock.bottom;
            break;
        case 3:
        case 4:
            rcDock.top = rcContent.bottom - size.cy;
            rcContent.bottom = rcDock.top;
            break;
        case 5:
        case 6:
            rcDock.right = rcContent.left + size.cx;
            rcContent.left = rcDock.right;
            break;
        case 7:
        case 8:
            rcDock.left = rcContent.right - size.cx;
            rcContent.right = rcDock.left;
            break;
        default:
            break;
        }
        pChild->Layout(pDC, rcDock, pPassRoot, false);
    }
    for (POSITION pos = Rare().m_listDockedFill.GetHeadPosition(); pos != nullptr;)
        Rare().m_listDockedFill.GetNext(pos)->Layout(pDC, rcContent, pPassRoot, false);

    // Content.
    const bool bTable = nClass == 4 || nClass == 7;
    const bool bGrid = bTable && m_pTableLayout != nullptr && !m_pTableLayout->m_bBlockContent;
    RichFlowResult flow;
    flow.nContentTop = rcContent.top;
    flow.nLeftEdge = rcContent.left;
    if (bGrid) {
        RichTableLayout(this, pDC, rcBox, rcContent, pPassRoot);
    } else if (IsBlockContainer() || m_nKind == __RCI_ROOT || nClass == 3 || bTable) {
        // A table without a grid (one too large to build) is laid out as block content.
        RichLayoutFlow(this, pDC, rcContent, pPassRoot, bWidthSet, flow);
    }

    // Final step: the content extent box E around what the content left (a table's
    // rectangle is its box already).
    RECT rcE = m_rcItem;
    if (bDock) {
        m_rcItem = rcConstrained;
    } else if (!bGrid) {
        auto grow = [&rcE](const RECT& r) {
            rcE.left -= r.left;
            rcE.top -= r.top;
            rcE.right += r.right;
            rcE.bottom += r.bottom;
        };
        if (bInFlow)
            grow(style.m_rcMargin);
        grow(style.m_rcBorder);
        grow(style.m_rcPadding);
    }
    if (bDock)
        bWidthSet = bHeightSet = true;
    // A table whose set width is narrower than its columns at their minimum widths with its
    // box: it keeps the width its placement gave it, and that width no longer counts as set
    // (no content extent, no second layout for it).
    if (bGrid && bWidthSet && !bRelayout && rcBox.right - rcBox.left < RichTableMinimumWidth(this)) {
        bWidthSet = false;
        m_sizeMeasured.cx = m_rcItem.right - m_rcItem.left;
    }

    // Rebuild from the children on the axes that are not set.
    const bool bRow = nClass >= 12 && nClass <= 15;
    // A table's placement settles its rectangle.
    if (!bDock && !bGrid && (!bRow || bWidthSet || bHeightSet)) {
        RECT rcUnion = { 0, 0, 0, 0 };
        bool bFirst = true;
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (pChild->m_nKind > __RCI_ELEMENT || !pChild->IsDisplayedItem())
                continue;
            if (pChild->IsElementItem()) {
                if (RichBlockIsPositioned(pChild->GetPositionKind()) || pChild->GetDisplayClass() == 16)
                    continue;
                // Elements neither inline-level nor block containers count only as tables,
                // inline tables and inline blocks.
                const int nChildClass = pChild->GetDisplayClass();
                if (pChild->IsNeitherInlineNorBlock() && nChildClass != 3 && nChildClass != 4
                    && nChildClass != 7)
                    continue;
            }
            const bool bBounds = pChild->m_nKind == __RCI_ELEMENT && pChild->IsInlineLevel()
                                 && !pChild->IsTag("img") && !pChild->IsNowrapInline()
                                 && !pChild->m_listChildren.IsEmpty();
            if (bBounds)
                pChild->ComputeInlineBounds();
            RECT rcChild = pChild->m_rcItem;
            if (bBounds)
                pChild->ClearInlineBounds();
            if (RichRectIsEmpty(rcChild))
                continue;
            if (bFirst && style.m_nWhiteSpace == 1)
                rcChild.left = std::max(0L, rcChild.left - style.m_nTextIndent);
            RichRectUnion(rcUnion, rcChild, bFirst);
        }
        // Set axes are the box; the others come from the children.
        RECT rc = m_rcItem;
        if (bWidthSet) {
            rc.left = rcBox.left;
            rc.right = rcBox.right;
        } else if (!bFirst) {
            rc.left = rcUnion.left;
            rc.right = rcUnion.right;
        }
        if (bHeightSet) {
            rc.top = rcBox.top;
            rc.bottom = rcBox.bottom;
        } else if (!bFirst) {
            rc.top = rcUnion.top;
            rc.bottom = rcUnion.bottom;
        }
        if (bFirst && IsBlockContainer()) {
            if (!bHeightSet)
                rc.top = rc.bottom = flow.nContentTop;
            if (!bWidthSet)
                rc.left = rc.right = flow.nLeftEdge;
        }
        auto grow = [&rc](const RECT& r) {
            rc.left -= r.left;
            rc.top -= r.top;
            rc.right += r.right;
            rc.bottom += r.bottom;
        };
        grow(style.m_rcCellPadding);
        if (bInFlow)
            grow(style.m_rcMargin);
        grow(style.m_rcBorder);
        grow(style.m_rcPadding);
        if (m_pLayout != nullptr
            && (m_pLayout->m_nLayoutFlags & CExtRichContentLayout::__RCL_TRIM_LAST_LEADING) != 0)
            rc.bottom -= flow.nLastLeading;
        if (nClass == 1 && style.m_nFloat == 2 && nPosition == 3 && !bWidthSet && !bDrawingCall) {
            rc.left = std::min(rc.left, rcConstrained.left);
            if (!RichLayoutIsUnbounded(rcConstrained.right))
                rc.right = std::max(rc.right, rcConstrained.right);
        }
        m_rcItem = rc;
    }

    // Measured sizes as a floor; the content moves by the alignment.
    POINT ptShift = { 0, 0 };
    const LONG cxFloor = std::max(m_sizeMeasured.cx, static_cast<LONG>(style.m_sizeExplicit.cx));
    if (m_rcItem.right - m_rcItem.left < cxFloor) {
        const LONG d = cxFloor - (m_rcItem.right - m_rcItem.left);
        m_rcItem.right = m_rcItem.left + cxFloor;
        ptShift.x = style.m_nTextAlign == 1 ? d / 2 : style.m_nTextAlign == 2 ? d : 0;
    }
    const LONG cyFloor = std::max(m_sizeMeasured.cy, static_cast<LONG>(style.m_sizeExplicit.cy));
    if (m_rcItem.bottom - m_rcItem.top < cyFloor) {
        const LONG d = cyFloor - (m_rcItem.bottom - m_rcItem.top);
        m_rcItem.bottom = m_rcItem.top + cyFloor;
        ptShift.y = style.m_nVerticalAlign == 2 ? d / 2 : style.m_nVerticalAlign == 3 ? d : 0;
    }
    // Percentage limits against the parent's pixel size.
    if (m_pParent != nullptr && m_pParent->IsElementItem()) {
        const CExtRichStyleDescription& styleParent = *m_pParent->StyleOf();
        const LONG cxParent = styleParent.m_sizeExplicit.cx, cyParent = styleParent.m_sizeExplicit.cy;
        if (cxParent > 0) {
            if (style.m_dMaxWidthPercent >= 0.0)
                m_rcItem.right = m_rcItem.left + std::min(m_rcItem.right - m_rcItem.left,
                                                          static_cast<LONG>(cxParent * style.m_dMaxWidthPercent / 100.0));
            if (style.m_dMinWidthPercent >= 0.0)
                m_rcItem.right = m_rcItem.left + std::max(m_rcItem.right - m_rcItem.left,
                                                          static_cast<LONG>(cxParent * style.m_dMinWidthPercent / 100.0));
        }
        if (cyParent > 0) {
            if (style.m_dMaxHeightPercent >= 0.0)
                m_rcItem.bottom = m_rcItem.top + std::min(m_rcItem.bottom - m_rcItem.top,
                                                          static_cast<LONG>(cyParent * style.m_dMaxHeightPercent / 100.0));
            if (style.m_dMinHeightPercent >= 0.0)
                m_rcItem.bottom = m_rcItem.top + std::max(m_rcItem.bottom - m_rcItem.top,
                                                          static_cast<LONG>(cyParent * style.m_dMinHeightPercent / 100.0));
        }
    }
    OffsetSubtree(ptShift, false, true, false);
    if (bRow) {
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            const int nChildClass = pChild->GetDisplayClass();
            if (nChildClass >= 12 && nChildClass <= 15)
                pChild->Layout(pDC, rcConstrained, pPassRoot, false);
        }
        UnionTablePartRects();
    }
    if (bDock)
        m_rcItem = rcConstrained;

    // Set axes keep the box and record how far the content reaches past it; the content is
    // placed once more with the scroll bars that this asks for (the children laid out again
    // in the sizes they had are reused, so nested boxes with set sizes stay linear).
    if (!bRelayout && (bWidthSet || bHeightSet)) {
        const RECT& rcAxisBox = bDock ? rcConstrained : rcBox;
        SIZE sizeRange = Rare().m_sizeScrollRange;
        if (bWidthSet) {
            sizeRange.cx = (rcE.right - rcE.left) - (rcAxisBox.right - rcAxisBox.left);
            m_rcItem.left = rcAxisBox.left;
            m_rcItem.right = rcAxisBox.right;
        }
        if (bHeightSet) {
            sizeRange.cy = (rcE.bottom - rcE.top) - (rcAxisBox.bottom - rcAxisBox.top);
            m_rcItem.top = rcAxisBox.top;
            m_rcItem.bottom = rcAxisBox.bottom;
        }
        if (sizeRange.cx > 0 && sizeRange.cy > 0) {
            sizeRange.cx += GetVerticalScrollBarWidth();
            sizeRange.cy += GetHorizontalScrollBarHeight();
        }
        sizeRange.cx = std::max(0L, sizeRange.cx);
        sizeRange.cy = std::max(0L, sizeRange.cy);
        SetScrollRange(sizeRange);
        // Past the pass's run limit the content stays where this run put it.
        const bool bWithinRuns = m_pLayout == nullptr || m_pLayout->m_nLayoutRuns < g_nRichRunLimit;
        if (bWithinRuns) {
            const RECT rcKeep = m_rcItem;
            Layout(pDC, rcConstrained, pPassRoot, true);
            m_rcItem = rcKeep;
        }
    }

    // A reserved bar: its range set up from this layout, the scroll offset pulled into it.
    if (bBarH || bBarV)
        RichLayoutSetUpScrollBars(this);
}

// ---------------------------------------------------------------------------------------
// Moves and unions
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::OffsetSubtree(POINT ptDelta, bool bMoveSelf, bool bMoveChildren, bool bForce)
{
    if (!bForce && m_nKind == __RCI_ELEMENT) {
        const int nFloat = StyleOf()->m_nFloat;
        if (nFloat == 0 || nFloat == 1)
            return;
    }
    if (ptDelta.x == 0 && ptDelta.y == 0)
        return;
    if (bMoveSelf)
        ::OffsetRect(&m_rcItem, ptDelta.x, ptDelta.y);
    if (!bMoveChildren)
        return;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        const int nPosition = pChild->GetPositionKind();
        if (nPosition == 2 || nPosition == 3)
            pChild->OffsetSubtree(ptDelta, true, true, false);
    }
}

void CExtRichContentItem::ComputeInlineBounds()
{
    if (m_nKind == __RCI_ELEMENT && IsTag("img"))
        return;
    const bool bInline = IsInlineLevel();
    if (!bInline && !RichRectIsEmpty(m_rcItem))
        return;
    ::SetRectEmpty(&m_rcItem);
    bool bFirst = true;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (RichRectIsEmpty(pChild->m_rcItem) || pChild->IsInlineLevel())
            pChild->ComputeInlineBounds();
        if (RichRectIsEmpty(pChild->m_rcItem) && pChild->GetDisplayClass() == 2
            && pChild->m_listChildren.IsEmpty())
            continue;
        RichRectUnion(m_rcItem, pChild->m_rcItem, bFirst);
    }
}

void CExtRichContentItem::ClearInlineBounds()
{
    if (m_nKind != __RCI_ELEMENT || !IsInlineLevel() || IsTag("img") || IsNowrapInline())
        return;
    bool bInlineChild = false;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->IsInlineLevel()) {
            pChild->ClearInlineBounds();
            bInlineChild = true;
        }
    }
    if (bInlineChild)
        ::SetRectEmpty(&m_rcItem);
}

void CExtRichContentItem::UnionTablePartRects()
{
    bool bFirst = true;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        const int nClass = pChild->GetDisplayClass();
        if (nClass == 9 || nClass == 12 || nClass == 13 || nClass == 14 || nClass == 15)
            RichRectUnion(m_rcItem, pChild->m_rcItem, bFirst);
    }
}

// ---------------------------------------------------------------------------------------
// The pass of an HTML document
// ---------------------------------------------------------------------------------------

// Whether an item of the document collects declarations from the style sheets: an element
// that does not replay a rule of its own. The plain-text parser gives its paragraph and line
// breaks their rules; such a document needs no sheets linked.
static bool RichBlockConsultsSheets(const CExtRichContentLayout& layout)
{
    if (layout.GetDocFormat() != __EXT_RICH_TEXT_PLAIN)
        return true;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (p->IsElementItem() && (!p->m_bRuleMerged || p->m_pOwnRule == nullptr))
            return true;
    }
    return false;
}

void CExtRichContentLayout::LayoutDocument(CDC* pDC, const RECT& rcTarget)
{
    if (m_listItems.IsEmpty() || m_pRoot == nullptr)
        return;
    m_listPaintRelative.RemoveAll();
    m_listPaintPositioned.RemoveAll();
    m_listPaintWork.RemoveAll();
    m_listPaintWork2.RemoveAll();
    if (RichBlockConsultsSheets(*this))
        LinkStyleSheets();
    else
        ClearLinkedLayouts();
    m_pRoot->LayoutInRect(pDC, rcTarget);
    RECT rcUnion = { 0, 0, 0, 0 };
    bool bFirst = true;
    for (POSITION pos = m_pRoot->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_pRoot->m_listChildren.GetNext(pos);
        if (pChild->IsDisplayedItem() && !RichRectIsEmpty(pChild->m_rcItem))
            RichRectUnion(rcUnion, pChild->m_rcItem, bFirst);
    }
    if (!bFirst)
        m_pRoot->m_rcItem = rcUnion;
}
