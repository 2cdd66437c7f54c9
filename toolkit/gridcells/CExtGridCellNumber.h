// CExtGridCellNumber: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellNumber : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellNumber)
public:
    explicit CExtGridCellNumber(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellNumber() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
