// CExtGridCellFraction: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellFraction : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellFraction)
public:
    explicit CExtGridCellFraction(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFraction() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
