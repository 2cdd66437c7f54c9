// CExtGridCellUpDown: a number cell with spin buttons and right-aligned text; it steps its value
// as the VARIANT cell does (buttons, wheel and arrow keys in its editor). The base of the
// colour-part, font-weight and rectangle-side cells.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellUpDown : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellUpDown)
public:
    explicit CExtGridCellUpDown(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDown() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
