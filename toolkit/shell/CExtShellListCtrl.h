// CExtShellListCtrl: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtShellListCtrl : public CListCtrl
{
    DECLARE_DYNCREATE(CExtShellListCtrl)
public:
    CExtShellListCtrl();
    ~CExtShellListCtrl() override;
    static UINT g_nMsgShellLocationChanged;
};
