#include "CExtGridCellIPAddress.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellIPAddress, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellIPAddress::CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellIPAddress::~CExtGridCellIPAddress() = default;

CExtGridCell* CExtGridCellIPAddress::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
