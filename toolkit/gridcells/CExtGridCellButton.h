// CExtGridCellButton: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellButton : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellButton)
public:
    CExtGridCellButton();
    ~CExtGridCellButton() override;
};
