#include "CExtGridCellUpDownColorPart.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownColorPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownColorPart::CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider) : CExtGridCellUpDown(pDataProvider) {}

CExtGridCellUpDownColorPart::~CExtGridCellUpDownColorPart() = default;

CExtGridCell* CExtGridCellUpDownColorPart::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
