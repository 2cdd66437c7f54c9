// CExtShellComboBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include "CExtComboBox.h"
#include "CExtShellBase.h"

class CExtShellComboBox : public CExtComboBox, public CExtShellBase
{
    DECLARE_DYNCREATE(CExtShellComboBox)
public:
    CExtShellComboBox();
    ~CExtShellComboBox() override;
    static UINT g_nMsgShellLocationChanged;
};
