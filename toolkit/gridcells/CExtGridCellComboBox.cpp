#include "CExtGridCellComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellComboBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellComboBox::CExtGridCellComboBox(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellComboBox::~CExtGridCellComboBox() = default;

CExtGridCell* CExtGridCellComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
