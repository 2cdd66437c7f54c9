#include "CExtGridCellPassword.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPassword, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellPassword::CExtGridCellPassword(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellPassword::~CExtGridCellPassword() = default;

CExtGridCell* CExtGridCellPassword::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
