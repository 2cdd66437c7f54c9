// CExtToolBoxWnd: the tool box: groups of items in an item-scrolling window. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtScrollItemWnd.h"

class CExtToolBoxWnd : public CExtScrollItemWnd
{
    DECLARE_DYNCREATE(CExtToolBoxWnd)
public:
    CExtToolBoxWnd();
    ~CExtToolBoxWnd() override;
};
