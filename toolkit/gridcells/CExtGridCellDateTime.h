// CExtGridCellDateTime: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellDateTime : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDateTime)
public:
    explicit CExtGridCellDateTime(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDateTime() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
