// CExtGridCellObjectSize: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellObjectSize : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellObjectSize)
public:
    CExtGridCellObjectSize();
    ~CExtGridCellObjectSize() override;
};
