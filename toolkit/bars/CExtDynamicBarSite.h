// CExtDynamicBarSite: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>

class CExtDynamicBarSite
{
public:
    CExtDynamicBarSite();
    virtual ~CExtDynamicBarSite();
    static UINT g_nMsgFindDynamicBarSite;
};
