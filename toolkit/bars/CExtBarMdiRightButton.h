// CExtBarMdiRightButton: the menu bar's buttons of the active MDI document at the right end. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarMdiDocButton.h"

class CExtBarMdiRightButton : public CExtBarMdiDocButton
{
    DECLARE_DYNCREATE(CExtBarMdiRightButton)
public:
    CExtBarMdiRightButton();
    ~CExtBarMdiRightButton() override;
};
