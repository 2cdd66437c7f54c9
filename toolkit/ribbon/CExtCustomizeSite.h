// CExtCustomizeSite: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>

class CExtCustomizeSite
{
public:
    CExtCustomizeSite();
    virtual ~CExtCustomizeSite();
    static UINT g_nMsgQueryCustomizeSite;
    static UINT g_nMsgAssignAccelTable;
    static UINT g_nMsgSyncAccelTable;
    static UINT g_nMsgSyncContent;
    static UINT g_nMsgDelayCustomization;
};
