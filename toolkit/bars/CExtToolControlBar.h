// CExtToolControlBar: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtControlBar.h"

class CExtToolControlBar : public CExtControlBar
{
    DECLARE_DYNCREATE(CExtToolControlBar)
public:
    CExtToolControlBar();
    ~CExtToolControlBar() override;
    static UINT g_nMsgTrackButtonMenu;
    static UINT g_nMsgContinueTrackMenu;
};
