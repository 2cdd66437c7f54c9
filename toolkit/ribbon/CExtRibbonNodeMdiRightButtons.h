// CExtRibbonNodeMdiRightButtons: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNodeToolGroup.h"

class CExtRibbonNodeMdiRightButtons : public CExtRibbonNodeToolGroup
{
    DECLARE_SERIAL(CExtRibbonNodeMdiRightButtons)
public:
    CExtRibbonNodeMdiRightButtons();
    ~CExtRibbonNodeMdiRightButtons() override;
};
