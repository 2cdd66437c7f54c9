// CExtMenuControlBar: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtToolControlBar.h"

class CExtMenuControlBar : public CExtToolControlBar
{
    DECLARE_DYNCREATE(CExtMenuControlBar)
public:
    CExtMenuControlBar();
    ~CExtMenuControlBar() override;
    static UINT g_nMsgPrepareSystemMenu;
};
