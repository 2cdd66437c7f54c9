// CExtShellBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>

class CExtShellBase
{
public:
    CExtShellBase();
    virtual ~CExtShellBase();
    static UINT g_nMsgDelayFocusPIDL;
    static UINT g_nMsgUpdateItemContent;
    static UINT g_nMsgChangeChildrenState;
    static UINT g_nMsgShellItemExecute;
};
