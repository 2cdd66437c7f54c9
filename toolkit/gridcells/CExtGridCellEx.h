// CExtGridCellEx: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCell.h"

class CExtGridCellEx : public CExtGridCell
{
    DECLARE_SERIAL(CExtGridCellEx)
public:
    CExtGridCellEx();
    ~CExtGridCellEx() override;
};
