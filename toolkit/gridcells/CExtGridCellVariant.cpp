#include "CExtGridCellVariant.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellVariant, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellVariant::CExtGridCellVariant(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellVariant::~CExtGridCellVariant() = default;

CExtGridCell* CExtGridCellVariant::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
