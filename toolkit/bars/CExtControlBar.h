// CExtControlBar: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

class CExtControlBar : public CControlBar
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
};
