// CExtBarMdiDocButton: the menu bar's button of the active MDI document. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtBarMdiDocButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarMdiDocButton)
public:
    CExtBarMdiDocButton();
    ~CExtBarMdiDocButton() override;
};
