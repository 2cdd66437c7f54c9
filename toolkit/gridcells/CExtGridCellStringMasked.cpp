#include "CExtGridCellStringMasked.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellStringMasked, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringMasked::CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellStringMasked::~CExtGridCellStringMasked() = default;

CExtGridCell* CExtGridCellStringMasked::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
