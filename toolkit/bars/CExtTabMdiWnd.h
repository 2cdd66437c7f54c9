// CExtTabMdiWnd: the tab strip of a frame's MDI children. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTabWnd.h"

class CExtTabMdiWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtTabMdiWnd)
public:
    CExtTabMdiWnd();
    ~CExtTabMdiWnd() override;
};
