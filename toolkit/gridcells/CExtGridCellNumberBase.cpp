#include "CExtGridCellNumberBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellNumberBase, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumberBase::CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider) {}

CExtGridCellNumberBase::~CExtGridCellNumberBase() = default;

CExtGridCell* CExtGridCellNumberBase::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
