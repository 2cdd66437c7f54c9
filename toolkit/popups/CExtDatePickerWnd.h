// CExtDatePickerWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtDatePickerWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtDatePickerWnd)
public:
    CExtDatePickerWnd();
    ~CExtDatePickerWnd() override;
    static UINT g_nMsgSelectionNotification;
};
