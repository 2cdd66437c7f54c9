// CExtRibbonNodeTabPage: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNode.h"

class CExtRibbonNodeTabPage : public CExtRibbonNode
{
    DECLARE_SERIAL(CExtRibbonNodeTabPage)
public:
    CExtRibbonNodeTabPage();
    ~CExtRibbonNodeTabPage() override;
};
