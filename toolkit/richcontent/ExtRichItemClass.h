// How painting, scrolling and hit testing class an item by its computed style.
#pragma once

#include "ExtRichContentLayout.h"

// Absolutely and fixed positioned elements (the root included): they leave the flow and keep
// their margins inside their rectangle.
inline bool RichIsOutOfFlowElement(CExtRichContentItem* p)
{
    if (!p->IsElementItem())
        return false;
    const int nPosition = p->StyleOf()->m_nPosition;
    return nPosition == 0 || nPosition == 1;
}

// An inline element (display inline or none) or an item above elements.
inline bool RichIsInlineByDisplay(CExtRichContentItem* p)
{
    if (p->m_nKind > CExtRichContentItem::__RCI_ELEMENT)
        return true;
    if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
        return false;
    const int nDisplay = p->StyleOf()->m_nDisplay;
    return nDisplay == 0 || nDisplay == 2;
}

// IsRectEmpty without the call into the system: the passes ask it of every item.
inline bool RichRectIsEmpty(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// OffsetRect likewise, for a rectangle the pass holds.
inline void RichRectOffset(RECT& rc, LONG dx, LONG dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
}

// Scroll data whose page is as long as its whole range (max - min): the maximum grows by one,
// and a position or tracking position past the start with it.
void RichScrollInfoWidenFullPage(SCROLLINFO& si);
