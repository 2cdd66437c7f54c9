// CExtRibbonButton: a button on a ribbon page. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtRibbonButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtRibbonButton)
public:
    CExtRibbonButton();
    ~CExtRibbonButton() override;
};
