// CExtRibbonButtonTabPage: the tab of a ribbon page. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtRibbonButtonTabPage : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonTabPage)
public:
    CExtRibbonButtonTabPage();
    ~CExtRibbonButtonTabPage() override;
};
