// CExtHeaderCtrl: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtHeaderCtrl : public CHeaderCtrl
{
    DECLARE_DYNCREATE(CExtHeaderCtrl)
public:
    CExtHeaderCtrl();
    ~CExtHeaderCtrl() override;
    static UINT g_nMsgHeaderButtonClick;
};
