#include "CExtGridCellFolder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFolder, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellFolder::CExtGridCellFolder(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellFolder::~CExtGridCellFolder() = default;

CExtGridCell* CExtGridCellFolder::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
