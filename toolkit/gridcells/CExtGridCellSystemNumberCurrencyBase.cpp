#include "CExtGridCellSystemNumberCurrencyBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemNumberCurrencyBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemNumberCurrencyBase::CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellSystemNumberCurrencyBase::~CExtGridCellSystemNumberCurrencyBase() = default;

CExtGridCell* CExtGridCellSystemNumberCurrencyBase::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
