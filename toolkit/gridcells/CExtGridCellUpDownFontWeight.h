// CExtGridCellUpDownFontWeight: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownFontWeight : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownFontWeight)
public:
    explicit CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownFontWeight() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
