// CExtDurationWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtDurationWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtDurationWnd)
public:
    CExtDurationWnd();
    ~CExtDurationWnd() override;
    static UINT g_nMsgChangingNotification;
};
