// CExtRibbonBar: the ribbon a frame shows at its top instead of a menu bar and tool bars. So far
// the class record by which the tool bar and its buttons recognise it, and whether its caption
// part is active; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonPage.h"

class CExtRibbonBar : public CExtRibbonPage
{
    DECLARE_DYNCREATE(CExtRibbonBar)
public:
    CExtRibbonBar();
    ~CExtRibbonBar() override;

    // Whether the bar draws into its frame's caption. A bar that has not found a skinned frame
    // to share the caption with does not.
    virtual bool NcBridgeIsActive() { return false; }
};
