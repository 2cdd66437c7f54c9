// Bars created in a harness frame and docked, written as a table: the start of most bar and
// docking tests.
#pragma once

#include "bars_harness.h"

#include <initializer_list>

struct DockedBar
{
    CExtControlBar& bar;
    LPCTSTR strName;
    UINT nID;
    UINT nDockBarID;   // AFX_IDW_DOCKBAR_*
};

// Creates every bar in the frame, in the table's order, then docks each at its side in the
// same order; false (nothing docked) when a bar cannot be created.
inline bool AddDockedBars(CDockTestFrame& frame, std::initializer_list<DockedBar> bars)
{
    for (const DockedBar& d : bars)
        if (!frame.AddBar(d.bar, d.strName, d.nID))
            return false;
    for (const DockedBar& d : bars)
        frame.DockControlBar(&d.bar, d.nDockBarID);
    return true;
}

// Creates the frame with a resizable panel ("Messwerte", nFirstID) docked at its left and a
// fixed bar ("Standard", the next id) at its top, and lays it out.
inline bool CreateFrameWithPanelAndBar(CDockTestFrame& frame, CExtControlBar& panel, CExtControlBar& fixed,
                                       UINT nFirstID)
{
    if (!frame.CreateFrame()
        || !AddDockedBars(frame, {{panel, "Messwerte", nFirstID, AFX_IDW_DOCKBAR_LEFT},
                                  {fixed, "Standard", nFirstID + 1, AFX_IDW_DOCKBAR_TOP}}))
        return false;
    frame.LayoutNow();
    return true;
}
