// CExtRibbonPage: one page of ribbon groups and buttons. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtMenuControlBar.h"

class CExtRibbonPage : public CExtMenuControlBar
{
    DECLARE_DYNCREATE(CExtRibbonPage)
public:
    CExtRibbonPage();
    ~CExtRibbonPage() override;
};
