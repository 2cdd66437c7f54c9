// CExtReportGridColumn: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeaderFilter.h"
#include "ExtPaintGridQuery.h"

class CExtReportGridColumn : public CExtGridCellHeaderFilter, public CExtPmReportColumnGridQuery
{
    DECLARE_SERIAL(CExtReportGridColumn)
public:
    CExtReportGridColumn();
    ~CExtReportGridColumn() override;
};
