// CExtPopupBaseWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtPopupBaseWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtPopupBaseWnd)
public:
    CExtPopupBaseWnd();
    ~CExtPopupBaseWnd() override;
    static UINT g_nMsgTranslateKeyboardEvent;
    static UINT g_nMsgTranslateMouseClickEvent;
    static UINT g_nMsgTranslateMouseMoveEvent;
    static UINT g_nMsgTranslateMouseWheelEvent;

    // The resource manager's right-to-left layout flag.
    static bool IsLayoutRightToLeft();
};
