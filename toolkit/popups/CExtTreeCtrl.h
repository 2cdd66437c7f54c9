// CExtTreeCtrl: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtTreeCtrl : public CTreeCtrl
{
    DECLARE_DYNCREATE(CExtTreeCtrl)
public:
    CExtTreeCtrl();
    ~CExtTreeCtrl() override;
    static UINT g_nMsgTreeItemDelayedFocus;
};
