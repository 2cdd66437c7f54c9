#include "CExtGridCellUpDownRectPart.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownRectPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownRectPart::CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider) : CExtGridCellUpDown(pDataProvider) {}

CExtGridCellUpDownRectPart::~CExtGridCellUpDownRectPart() = default;

CExtGridCell* CExtGridCellUpDownRectPart::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
