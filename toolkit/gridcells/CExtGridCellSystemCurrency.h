// CExtGridCellSystemCurrency: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellSystemNumberCurrencyBase.h"

class CExtGridCellSystemCurrency : public CExtGridCellSystemNumberCurrencyBase
{
    DECLARE_SERIAL(CExtGridCellSystemCurrency)
public:
    explicit CExtGridCellSystemCurrency(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellSystemCurrency() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
