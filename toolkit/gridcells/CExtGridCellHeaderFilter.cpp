#include "CExtGridCellHeaderFilter.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHeaderFilter, CExtGridCellHeader, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeaderFilter::CExtGridCellHeaderFilter() = default;

CExtGridCellHeaderFilter::~CExtGridCellHeaderFilter() = default;
