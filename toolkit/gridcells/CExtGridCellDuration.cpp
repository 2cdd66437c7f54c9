#include "CExtGridCellDuration.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDuration, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellDuration::CExtGridCellDuration(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellDuration::~CExtGridCellDuration() = default;

CExtGridCell* CExtGridCellDuration::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
