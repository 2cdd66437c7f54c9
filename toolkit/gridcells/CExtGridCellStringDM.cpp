#include "CExtGridCellStringDM.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellStringDM, CExtGridCell, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringDM::CExtGridCellStringDM(CExtGridDataProvider* pDataProvider) : CExtGridCell(pDataProvider) {}

CExtGridCellStringDM::~CExtGridCellStringDM() = default;

CExtGridCell* CExtGridCellStringDM::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
