// CExtPropertyStore: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPropertyCategory.h"

class CExtPropertyStore : public CExtPropertyCategory
{
    DECLARE_SERIAL(CExtPropertyStore)
public:
    CExtPropertyStore();
    ~CExtPropertyStore() override;
};
