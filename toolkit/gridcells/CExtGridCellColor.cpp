#include "CExtGridCellColor.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellColor, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellColor::CExtGridCellColor(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellColor::~CExtGridCellColor() = default;

CExtGridCell* CExtGridCellColor::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
