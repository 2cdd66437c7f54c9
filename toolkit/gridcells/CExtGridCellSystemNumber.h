// CExtGridCellSystemNumber: the regional-format cell showing its value as a number.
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
    INT IsCurrency() const override;
};
