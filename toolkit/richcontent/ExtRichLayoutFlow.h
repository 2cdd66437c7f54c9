// The inline flow of a block container, as block layout runs it.
#pragma once

#include "ExtRichContentLayout.h"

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
// A style's limits over a rectangle, in the order of an element's layout.
void RichLayoutApplyLimits(RECT& rc, const CExtRichStyleDescription& style);
