// CExtTabWnd: a tab strip. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtTabWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtTabWnd)
public:
    CExtTabWnd();
    ~CExtTabWnd() override;
};
