// CExtGridCellUpDownColorPart: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownColorPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownColorPart)
public:
    CExtGridCellUpDownColorPart();
    ~CExtGridCellUpDownColorPart() override;
};
