// CExtGridCellPercentage: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellPercentage : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellPercentage)
public:
    CExtGridCellPercentage();
    ~CExtGridCellPercentage() override;
};
