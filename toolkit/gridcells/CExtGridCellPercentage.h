// CExtGridCellPercentage: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellPercentage : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellPercentage)
public:
    explicit CExtGridCellPercentage(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPercentage() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
