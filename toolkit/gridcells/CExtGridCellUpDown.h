// CExtGridCellUpDown: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellUpDown : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellUpDown)
public:
    explicit CExtGridCellUpDown(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDown() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
