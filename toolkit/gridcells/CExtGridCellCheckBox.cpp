#include "CExtGridCellCheckBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckBox::CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellCheckBox::~CExtGridCellCheckBox() = default;

CExtGridCell* CExtGridCellCheckBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
