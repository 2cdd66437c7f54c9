// CExtPopupColorMenuWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtPopupColorMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupColorMenuWnd)
public:
    CExtPopupColorMenuWnd();
    ~CExtPopupColorMenuWnd() override;
    static UINT g_nMsgNotifyColorChanged;
    static UINT g_nMsgNotifyColorChangedFinally;
    static UINT g_nMsgNotifyCustColor;
};
