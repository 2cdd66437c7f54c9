// CExtControlBar: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

#include "ExtPaintManager.h"

class CExtControlBar : public CControlBar, public CExtPmControlBarQuery
{
    DECLARE_DYNCREATE(CExtControlBar)
public:
    CExtControlBar();
    ~CExtControlBar() override;
    static UINT g_nMsgQueryFocusChangingEnabled;
    static UINT g_nMsgQueryRepositionCalcEffect;
    static UINT g_nMsgQueryIcon;
    static UINT g_nMsgPutToPopupMenu;
    static UINT g_nMsgConstructPopupMenu;
    static UINT g_nMsgCreateTabbedBar;
    static UINT g_nMsgDrawTrackedArea;
    static UINT g_nMsgCustomNcAreaQuery;

    // Control id of the dock bar the bar sits in (its dock bar, else its parent, when that
    // is a dock bar); 59423 (the floating dock bar's id) otherwise.
    UINT GetDockBarCtrlId() const;
    // Docked at the top or bottom (left or right) side: by the dock bar's id while the bar
    // belongs to a frame's docking, else by its alignment style bits.
    bool IsDockedHorizontally() const;
    bool IsDockedVertically() const;

    bool PmIsDockedVertically() const override;
};
