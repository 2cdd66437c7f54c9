// CExtPopupControlMenuWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtPopupControlMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupControlMenuWnd)
public:
    CExtPopupControlMenuWnd();
    ~CExtPopupControlMenuWnd() override;
    static UINT g_nMsgControlInputRetranslate;
};
