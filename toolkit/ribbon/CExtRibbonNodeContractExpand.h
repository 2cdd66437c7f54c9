// CExtRibbonNodeContractExpand: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNodeToolButton.h"

class CExtRibbonNodeContractExpand : public CExtRibbonNodeToolButton
{
    DECLARE_SERIAL(CExtRibbonNodeContractExpand)
public:
    CExtRibbonNodeContractExpand();
    ~CExtRibbonNodeContractExpand() override;
};
