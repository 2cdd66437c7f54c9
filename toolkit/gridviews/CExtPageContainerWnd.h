// CExtPageContainerWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtPageContainerWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtPageContainerWnd)
public:
    CExtPageContainerWnd();
    ~CExtPageContainerWnd() override;
    static UINT g_nMsgQueryCancelResetDragCursor;
};
