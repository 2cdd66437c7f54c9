#include "CExtGridCellCurrency.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCurrency, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellCurrency::CExtGridCellCurrency(CExtGridDataProvider* pDataProvider) : CExtGridCellNumberBase(pDataProvider) {}

CExtGridCellCurrency::~CExtGridCellCurrency() = default;

CExtGridCell* CExtGridCellCurrency::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
