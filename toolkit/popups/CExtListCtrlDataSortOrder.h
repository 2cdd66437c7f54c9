// CExtListCtrlDataSortOrder: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtListCtrlDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtListCtrlDataSortOrder)
public:
    CExtListCtrlDataSortOrder();
    ~CExtListCtrlDataSortOrder() override;
};
