// CExtProgressWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtProgressWnd : public CProgressCtrl
{
    DECLARE_SERIAL(CExtProgressWnd)
public:
    CExtProgressWnd();
    ~CExtProgressWnd() override;
};
