#include "CExtGridCellScientific.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellScientific, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellScientific::CExtGridCellScientific(CExtGridDataProvider* pDataProvider) : CExtGridCellNumberBase(pDataProvider) {}

CExtGridCellScientific::~CExtGridCellScientific() = default;

CExtGridCell* CExtGridCellScientific::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
