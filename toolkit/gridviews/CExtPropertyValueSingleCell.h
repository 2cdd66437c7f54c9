// CExtPropertyValueSingleCell: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPropertyValue.h"

class CExtPropertyValueSingleCell : public CExtPropertyValue
{
    DECLARE_SERIAL(CExtPropertyValueSingleCell)
public:
    CExtPropertyValueSingleCell();
    ~CExtPropertyValueSingleCell() override;
};
