// CExtRibbonNodeLabel: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNode.h"

class CExtRibbonNodeLabel : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeLabel)
public:
    CExtRibbonNodeLabel();
    ~CExtRibbonNodeLabel() override;
};
