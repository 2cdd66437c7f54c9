// CExtGridCellScientific: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellScientific : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellScientific)
public:
    explicit CExtGridCellScientific(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellScientific() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
