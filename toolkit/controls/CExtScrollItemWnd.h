// CExtScrollItemWnd: a scroll window that scrolls by rows and columns of items. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtScrollWnd.h"

class CExtScrollItemWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollItemWnd)
public:
    CExtScrollItemWnd();
    ~CExtScrollItemWnd() override;
};
