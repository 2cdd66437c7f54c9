#include "CExtGridCellString.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellString, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellString::CExtGridCellString(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellString::~CExtGridCellString() = default;

CExtGridCell* CExtGridCellString::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
