// CExtPropertyCategory: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPropertyItem.h"

class CExtPropertyCategory : public CExtPropertyItem
{
    DECLARE_SERIAL(CExtPropertyCategory)
public:
    CExtPropertyCategory();
    ~CExtPropertyCategory() override;
};
