// CExtGridDataSortOrder: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtGridDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtGridDataSortOrder)
public:
    CExtGridDataSortOrder();
    ~CExtGridDataSortOrder() override;
};
