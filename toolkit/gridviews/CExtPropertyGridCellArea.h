// CExtPropertyGridCellArea: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellStringDM.h"

class CExtPropertyGridCellArea : public CExtGridCellStringDM
{
    DECLARE_SERIAL(CExtPropertyGridCellArea)
public:
    CExtPropertyGridCellArea();
    ~CExtPropertyGridCellArea() override;
};
