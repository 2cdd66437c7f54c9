// CExtContentExpandWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtContentExpandWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtContentExpandWnd)
public:
    CExtContentExpandWnd();
    ~CExtContentExpandWnd() override;
    static UINT g_nMsgPaintItemContent;
};
