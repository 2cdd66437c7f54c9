// CExtGridCellSystemNumberCurrencyBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellSystemNumberCurrencyBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellSystemNumberCurrencyBase)
public:
    explicit CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellSystemNumberCurrencyBase() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
