// CExtLLBaseControlProperties: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>

class CExtLLBaseControlProperties
{
public:
    CExtLLBaseControlProperties();
    virtual ~CExtLLBaseControlProperties();
    static UINT g_nMsgChangingNotification;
};
