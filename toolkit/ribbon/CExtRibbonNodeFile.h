// CExtRibbonNodeFile: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNode.h"

class CExtRibbonNodeFile : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeFile)
public:
    CExtRibbonNodeFile();
    ~CExtRibbonNodeFile() override;
};
