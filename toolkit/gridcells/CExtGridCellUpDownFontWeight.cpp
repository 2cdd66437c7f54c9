#include "CExtGridCellUpDownFontWeight.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownFontWeight, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownFontWeight::CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider) : CExtGridCellUpDown(pDataProvider) {}

CExtGridCellUpDownFontWeight::~CExtGridCellUpDownFontWeight() = default;

CExtGridCell* CExtGridCellUpDownFontWeight::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
