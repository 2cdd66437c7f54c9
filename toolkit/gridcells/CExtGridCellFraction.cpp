#include "CExtGridCellFraction.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFraction, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellFraction::CExtGridCellFraction(CExtGridDataProvider* pDataProvider) : CExtGridCellNumberBase(pDataProvider) {}

CExtGridCellFraction::~CExtGridCellFraction() = default;

CExtGridCell* CExtGridCellFraction::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
