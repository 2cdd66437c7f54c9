// CExtRibbonNode: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtCustomizeCmdTreeNode.h"

class CExtRibbonNode : public CExtCustomizeCmdTreeNode
{
    DECLARE_SERIAL(CExtRibbonNode)
public:
    CExtRibbonNode();
    ~CExtRibbonNode() override;
};
