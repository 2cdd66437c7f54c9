// CExtColorCtrl: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtColorCtrl : public CWnd
{
    DECLARE_DYNCREATE(CExtColorCtrl)
public:
    CExtColorCtrl();
    ~CExtColorCtrl() override;
    static UINT g_nMsgColorChanged;
};
