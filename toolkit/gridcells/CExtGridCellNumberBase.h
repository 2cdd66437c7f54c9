// CExtGridCellNumberBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellVariant.h"

class CExtGridCellNumberBase : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellNumberBase)
public:
    explicit CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellNumberBase() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
