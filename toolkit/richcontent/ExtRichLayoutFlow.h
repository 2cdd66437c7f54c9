// The inline flow of a block container, as block layout runs it.
#pragma once

#include "ExtRichContentLayout.h"

#include <algorithm>
#include <climits>

// The width a measuring layout gives what it measures without bound (a cell measured alone,
// a box kept on one line, an empty caller rectangle).
static const LONG g_nRichUnbounded = 32767;

// The right edge the running measuring layout made unbounded, LONG_MAX while none runs. A box
// counts as unbounded only while such a layout runs and its right edge reaches that edge: a
// real layout at any place (a pass rectangle far right, a box wider than 32767 pixels) never
// does, so where the pass rectangle lies changes nothing but the place.
extern LONG g_nRichUnboundedRight;
inline bool RichLayoutIsUnbounded(LONG nRight)
{
    return nRight >= g_nRichUnboundedRight;
}
// The unbounded right edge of the layouts run while it lives; the outer one back after.
class CRichUnboundedScope
{
public:
    explicit CRichUnboundedScope(LONG nRight, bool bUnbounded = true) : m_nOuter(g_nRichUnboundedRight)
    {
        if (bUnbounded)
            g_nRichUnboundedRight = nRight;
    }
    ~CRichUnboundedScope() { g_nRichUnboundedRight = m_nOuter; }
    CRichUnboundedScope(const CRichUnboundedScope&) = delete;
    CRichUnboundedScope& operator=(const CRichUnboundedScope&) = delete;

private:
    LONG m_nOuter;
};

// What a flow leaves for the final step of its element's layout.
struct RichFlowResult
{
    LONG nContentTop = 0;       // below the last line
    LONG nLastLeading = 0;      // the last line's largest external leading
    LONG nLeftEdge = 0;         // the left edge at the end, narrowed by floats
};

// Places the element's flow in its content box; the element's rectangle becomes the
// provisional rectangle of what was placed.
void RichLayoutFlow(CExtRichContentItem* pItem, CDC* pDC, const RECT& rcContent,
                    CExtRichContentItem* pPassRoot, bool bWidthSet, RichFlowResult& result);
// Lays a nowrap inline item out as one atomic box (in an unbounded rectangle, its content
// left-aligned): its measured and minimum sizes become the laid-out size, its ascent and
// external leading, when 0, the largest of its children's.
void RichLayoutNowrapInline(CExtRichContentItem* pItem, CDC* pDC, CExtRichContentItem* pPassRoot);
// Whether the item is being laid out as such a box (it classifies as a block container).
bool RichLayoutIsAtomicBlock(const CExtRichContentItem* pItem);
// Lays an inline box out for the flow in rc (its rectangle emptied first). A box whose layout
// comes out the same at any height there is below its line is brought back, moved, when the
// pass laid it out in the same width before.
void RichLayoutInlineBox(CExtRichContentItem* pBox, CDC* pDC, const RECT& rc, CExtRichContentItem* pPassRoot);
// Whether an element's own height follows the height there is below it: a percentage height,
// minimum and maximum heights, a set height aligned to the middle or bottom.
bool RichLayoutStyleFollowsHeight(const CExtRichStyleDescription& style);
// Whether the element's percentage width is one of an unbounded width (its box reaches the
// right edge a measuring layout made unbounded, as in a cell measured alone): it then counts
// as no width at all.
bool RichLayoutPercentOfUnbounded(const CExtRichStyleDescription& style, const RECT& rcBox);
// Moves an item and every descendant in the flow (floats too).
void RichLayoutTranslate(CExtRichContentItem* pItem, LONG dx, LONG dy);
// A table's grid from its rows and cells, its column widths and its measured content size
// (without its own box); false when the grid would be too large and the table is laid out
// as block content.
bool RichTableMeasure(CExtRichContentItem* pTable, CDC* pDC);
// Fits the columns into the width there is (at most their preferred widths unless the table
// has a width of its own) and shrinks or widens them.
void RichTableDistributeWidths(CExtRichTableLayout& grid, LONG nAvailable, bool bWidthGiven);
// Places the rows and cells of a measured table in its content box; the table's rectangle
// becomes its box around them.
void RichTableLayout(CExtRichContentItem* pTable, CDC* pDC, const RECT& rcBox, const RECT& rcContent,
                     CExtRichContentItem* pPassRoot);
// The narrowest a measured table can be: its columns' minimum widths, its left and right
// margins (in the normal flow), borders and padding, and its border spacings.
LONG RichTableMinimumWidth(CExtRichContentItem* pTable);
// After a layout that reserved a scroll bar: the data of both bars worked out from the new
// rectangle and extents, with the scroll offsets pulled into their ranges.
void RichLayoutSetUpScrollBars(CExtRichContentItem* pItem);
// Whether the pass may still lay the item out once more (false past the pass's run limit:
// then what its last layout placed stays).
bool RichLayoutWithinRuns(const CExtRichContentItem* pItem);
// A style's limits over a rectangle, in the order of an element's layout.
void RichLayoutApplyLimits(RECT& rc, const CExtRichStyleDescription& style);
// Grows rc over rcOther; the first rectangle of a run (bFirst) is taken as it is.
inline void RichRectUnion(RECT& rc, const RECT& rcOther, bool& bFirst)
{
    if (bFirst) {
        rc = rcOther;
        bFirst = false;
        return;
    }
    rc.left = std::min(rc.left, rcOther.left);
    rc.top = std::min(rc.top, rcOther.top);
    rc.right = std::max(rc.right, rcOther.right);
    rc.bottom = std::max(rc.bottom, rcOther.bottom);
}
