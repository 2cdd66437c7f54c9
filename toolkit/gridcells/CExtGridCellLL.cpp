#include "CExtGridCellLL.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellLL, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellLL::CExtGridCellLL(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellLL::~CExtGridCellLL() = default;

CExtGridCell* CExtGridCellLL::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
