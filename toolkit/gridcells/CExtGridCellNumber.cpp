#include "CExtGridCellNumber.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellNumber, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumber::CExtGridCellNumber(CExtGridDataProvider* pDataProvider) : CExtGridCellNumberBase(pDataProvider) {}

CExtGridCellNumber::~CExtGridCellNumber() = default;

CExtGridCell* CExtGridCellNumber::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
