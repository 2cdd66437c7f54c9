// CExtDynTabWnd: the tab strip of a tabbed bar container. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTabWnd.h"

class CExtDynTabWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynTabWnd)
public:
    CExtDynTabWnd();
    ~CExtDynTabWnd() override;
};
