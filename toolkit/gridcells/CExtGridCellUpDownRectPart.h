// CExtGridCellUpDownRectPart: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownRectPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownRectPart)
public:
    CExtGridCellUpDownRectPart();
    ~CExtGridCellUpDownRectPart() override;
};
