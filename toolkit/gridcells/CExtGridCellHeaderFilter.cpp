#include "CExtGridCellHeaderFilter.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHeaderFilter, CExtGridCellHeader, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeaderFilter::CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider) : CExtGridCellHeader(pDataProvider) {}

CExtGridCellHeaderFilter::~CExtGridCellHeaderFilter() = default;

CExtGridCell* CExtGridCellHeaderFilter::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
