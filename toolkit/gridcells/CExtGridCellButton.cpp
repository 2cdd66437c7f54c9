#include "CExtGridCellButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellButton::CExtGridCellButton(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellButton::~CExtGridCellButton() = default;

CExtGridCell* CExtGridCellButton::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
