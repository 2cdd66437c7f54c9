// CExtGridCellColor: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellColor : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellColor)
public:
    explicit CExtGridCellColor(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellColor() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
