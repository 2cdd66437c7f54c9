// CExtGridCellString: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellString : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellString)
public:
    explicit CExtGridCellString(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellString() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
