// CExtPropertyGridCtrl: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtPropertyGridCtrl : public CWnd
{
    DECLARE_DYNCREATE(CExtPropertyGridCtrl)
public:
    CExtPropertyGridCtrl();
    ~CExtPropertyGridCtrl() override;
    static UINT g_nMsgInitPropertyGridCtrl;
};
