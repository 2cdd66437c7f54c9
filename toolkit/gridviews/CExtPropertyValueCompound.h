// CExtPropertyValueCompound: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPropertyValue.h"

class CExtPropertyValueCompound : public CExtPropertyValue
{
    DECLARE_SERIAL(CExtPropertyValueCompound)
public:
    CExtPropertyValueCompound();
    ~CExtPropertyValueCompound() override;
};
