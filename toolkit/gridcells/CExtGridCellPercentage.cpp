#include "CExtGridCellPercentage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPercentage, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellPercentage::CExtGridCellPercentage(CExtGridDataProvider* pDataProvider) : CExtGridCellNumber(pDataProvider) {}

CExtGridCellPercentage::~CExtGridCellPercentage() = default;

CExtGridCell* CExtGridCellPercentage::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
