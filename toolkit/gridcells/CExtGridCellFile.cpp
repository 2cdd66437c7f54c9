#include "CExtGridCellFile.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFile, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellFile::CExtGridCellFile(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellFile::~CExtGridCellFile() = default;

CExtGridCell* CExtGridCellFile::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
