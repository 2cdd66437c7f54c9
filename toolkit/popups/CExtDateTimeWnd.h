// CExtDateTimeWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtDurationWnd.h"

class CExtDateTimeWnd : public CExtDurationWnd
{
    DECLARE_DYNCREATE(CExtDateTimeWnd)
public:
    CExtDateTimeWnd();
    ~CExtDateTimeWnd() override;
    static UINT g_nMsgChangingNotification;
};
