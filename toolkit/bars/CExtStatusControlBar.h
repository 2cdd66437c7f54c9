// CExtStatusControlBar: the frame's status bar painted through the paint manager. So far
// only the class the paint-manager holder recognises it by; panes, painting and tips come
// with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

class CExtStatusControlBar : public CStatusBar
{
    DECLARE_DYNCREATE(CExtStatusControlBar)
public:
    CExtStatusControlBar();
    ~CExtStatusControlBar() override;
};
