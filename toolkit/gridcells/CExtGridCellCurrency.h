// CExtGridCellCurrency: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellCurrency : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellCurrency)
public:
    explicit CExtGridCellCurrency(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCurrency() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
