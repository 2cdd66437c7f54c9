#include "CExtGridCellDateTime.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDateTime, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellDateTime::CExtGridCellDateTime(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellDateTime::~CExtGridCellDateTime() = default;

CExtGridCell* CExtGridCellDateTime::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
