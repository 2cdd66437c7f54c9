#include "CExtGridCellObjectSize.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellObjectSize, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellObjectSize::CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider) : CExtGridCellNumber(pDataProvider) {}

CExtGridCellObjectSize::~CExtGridCellObjectSize() = default;

CExtGridCell* CExtGridCellObjectSize::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
