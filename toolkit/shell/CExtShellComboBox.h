// CExtShellComboBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtShellComboBox : public CComboBox
{
    DECLARE_DYNCREATE(CExtShellComboBox)
public:
    CExtShellComboBox();
    ~CExtShellComboBox() override;
    static UINT g_nMsgShellLocationChanged;
};
