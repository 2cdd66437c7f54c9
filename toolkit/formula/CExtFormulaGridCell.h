// CExtFormulaGridCell: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtFormulaGridCell : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtFormulaGridCell)
public:
    CExtFormulaGridCell();
    ~CExtFormulaGridCell() override;
};
