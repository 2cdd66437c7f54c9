// The atomic box of a nowrap inline item: an image that does not wrap is laid out on its own,
// like a block in an unbounded rectangle, and joins its line as one box of the size that
// layout gave it, its own content (generated words, say) inside it.
#include "ExtRichContentLayout.h"

#include "ExtRichLayoutFlow.h"

#include <algorithm>

// The item laid out as a box of its own at the moment: it classifies as a block container,
// so that its content goes through a flow of its own and an empty one collapses.
static const CExtRichContentItem* g_pRichAtomicItem = nullptr;

bool RichLayoutIsAtomicBlock(const CExtRichContentItem* pItem)
{
    return pItem != nullptr && pItem == g_pRichAtomicItem;
}

// An item's ascent or external leading as a line takes it: its own value, or when that is 0
// the largest among its children, taken the same way.
static int RichAtomicLargest(const CExtRichContentItem* pItem, int CExtRichContentItem::*pValue, int nDepth)
{
    if (pItem->*pValue != 0 || nDepth >= CExtRichContentLayout::__RCL_MAX_DEPTH)
        return pItem->*pValue;
    int n = 0;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
        if (pChild->m_nKind <= CExtRichContentItem::__RCI_ELEMENT)
            n = std::max(n, RichAtomicLargest(pChild, pValue, nDepth + 1));
    }
    return n;
}

void RichLayoutNowrapInline(CExtRichContentItem* pItem, CDC* pDC, CExtRichContentItem* pPassRoot)
{
    CExtRichStyleDescription* pStyle = pItem->StyleOf();
    CExtRichContentLayout* pLayout = pItem->m_pLayout;
    // Its content starts at its own left edge: in an unbounded width any other alignment
    // would carry it thousands of pixels away, and spread a justified last line over them.
    const int nTextAlign = pStyle->m_nTextAlign;
    pStyle->m_nTextAlign = 0;
    // The height is that of all its lines, the last one's external leading included.
    const BYTE nLayoutFlags = pLayout != nullptr ? pLayout->m_nLayoutFlags : 0;
    if (pLayout != nullptr)
        pLayout->m_nLayoutFlags = static_cast<BYTE>(nLayoutFlags & ~CExtRichContentLayout::__RCL_TRIM_LAST_LEADING);
    const CExtRichContentItem* pOuterAtomic = g_pRichAtomicItem;
    g_pRichAtomicItem = pItem;
    pItem->m_nCacheFlags = 0;

    {
        CRichUnboundedScope unbounded(g_nRichUnbounded);
        pItem->Layout(pDC, RECT{ 0, 0, g_nRichUnbounded, g_nRichUnbounded }, pPassRoot, false);
    }

    pItem->m_nCacheFlags = 0;
    g_pRichAtomicItem = pOuterAtomic;
    if (pLayout != nullptr)
        pLayout->m_nLayoutFlags = nLayoutFlags;
    pStyle->m_nTextAlign = nTextAlign;

    const RECT& rc = pItem->m_rcItem;
    const SIZE size = { std::max(0L, rc.right - rc.left), std::max(0L, rc.bottom - rc.top) };
    pItem->m_sizeMeasured = pItem->m_sizeMinContent = size;
    pItem->m_nItemFlags |= CExtRichContentItem::__RCI_ITEM_LAID_OUT;
    pItem->m_nAscent = RichAtomicLargest(pItem, &CExtRichContentItem::m_nAscent, 0);
    pItem->m_nExternalLeading = RichAtomicLargest(pItem, &CExtRichContentItem::m_nExternalLeading, 0);
}
