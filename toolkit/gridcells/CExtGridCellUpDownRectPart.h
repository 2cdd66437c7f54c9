// CExtGridCellUpDownRectPart: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownRectPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownRectPart)
public:
    explicit CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownRectPart() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
