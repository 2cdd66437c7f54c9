// CExtPropertyValue: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPropertyItem.h"

class CExtPropertyValue : public CExtPropertyItem
{
    DECLARE_SERIAL(CExtPropertyValue)
public:
    CExtPropertyValue();
    ~CExtPropertyValue() override;
};
