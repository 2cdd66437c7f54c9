#include "CExtReportGridColumn.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtReportGridColumn, CExtGridCellHeaderFilter, VERSIONABLE_SCHEMA | 1)

CExtReportGridColumn::CExtReportGridColumn() = default;

CExtReportGridColumn::~CExtReportGridColumn() = default;
