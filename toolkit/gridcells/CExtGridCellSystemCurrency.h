// CExtGridCellSystemCurrency: the regional-format cell showing its value as a currency amount (the locale's currency symbol, positive and negative formats).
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
    INT IsCurrency() const override;
};
