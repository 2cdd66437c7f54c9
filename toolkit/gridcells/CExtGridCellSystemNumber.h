// CExtGridCellSystemNumber: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellSystemNumberCurrencyBase.h"

class CExtGridCellSystemNumber : public CExtGridCellSystemNumberCurrencyBase
{
    DECLARE_SERIAL(CExtGridCellSystemNumber)
public:
    explicit CExtGridCellSystemNumber(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellSystemNumber() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
