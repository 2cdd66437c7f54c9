// CExtGridCellObjectSize: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellObjectSize : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellObjectSize)
public:
    explicit CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellObjectSize() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
