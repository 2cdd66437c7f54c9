// CExtGridCellUpDownColorPart: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownColorPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownColorPart)
public:
    explicit CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownColorPart() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
