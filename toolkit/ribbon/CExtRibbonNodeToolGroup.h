// CExtRibbonNodeToolGroup: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNodeGroup.h"

class CExtRibbonNodeToolGroup : public CExtRibbonNodeGroup
{
    DECLARE_SERIAL(CExtRibbonNodeToolGroup)
public:
    CExtRibbonNodeToolGroup();
    ~CExtRibbonNodeToolGroup() override;
};
