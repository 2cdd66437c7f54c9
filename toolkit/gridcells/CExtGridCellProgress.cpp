#include "CExtGridCellProgress.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellProgress, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellProgress::CExtGridCellProgress(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellProgress::~CExtGridCellProgress() = default;

CExtGridCell* CExtGridCellProgress::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
