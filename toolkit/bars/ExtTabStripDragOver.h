// OLE data dragged over a tab strip of the docking machinery (a tabbed container's strip, an
// auto-hide strip): the item under the cursor becomes the selected one, at once or after the
// strip's delayed hover selection. Nothing is ever dropped on a strip.
#pragma once

#include "CExtTabWnd.h"

#include <framework/ole.h>

namespace ExtTabStripDragOver {

// Selects the item at nIndex (a strip's hit code, negative for no item): with nDelay 0 at
// once (selection change with ensure-visible and update), with a positive nDelay through the
// hover selection after that many milliseconds, with a negative nDelay not at all. The drop
// effect to answer, always none.
inline DROPEFFECT SelectItem(CExtTabWnd* pStrip, int nIndex, int nDelay)
{
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr || nIndex < 0 || nDelay < 0)
        return DROPEFFECT_NONE;
    if (nDelay == 0) {
        if (pStrip->SelectionGet() != nIndex)
            pStrip->SelectionSet(nIndex, true, true);
    } else if (pStrip->GetHoverSelectPending() != nIndex) {
        pStrip->HoverSelectStart(nIndex, static_cast<UINT>(nDelay));
    }
    return DROPEFFECT_NONE;
}

} // namespace ExtTabStripDragOver
