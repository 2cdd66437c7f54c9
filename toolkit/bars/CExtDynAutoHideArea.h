// CExtDynAutoHideArea: the tab strip of the auto-hidden bars of one frame edge. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTabWnd.h"

class CExtDynAutoHideArea : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynAutoHideArea)
public:
    CExtDynAutoHideArea();
    ~CExtDynAutoHideArea() override;
};
