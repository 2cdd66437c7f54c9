// CExtGridCellNumberBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellNumberBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellNumberBase)
public:
    CExtGridCellNumberBase();
    ~CExtGridCellNumberBase() override;
};
