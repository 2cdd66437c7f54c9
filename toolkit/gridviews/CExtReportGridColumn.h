// CExtReportGridColumn: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeaderFilter.h"

class CExtReportGridColumn : public CExtGridCellHeaderFilter
{
    DECLARE_SERIAL(CExtReportGridColumn)
public:
    CExtReportGridColumn();
    ~CExtReportGridColumn() override;
};
