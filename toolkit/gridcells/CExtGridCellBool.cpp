#include "CExtGridCellBool.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellBool, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellBool::CExtGridCellBool(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellBool::~CExtGridCellBool() = default;

CExtGridCell* CExtGridCellBool::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
