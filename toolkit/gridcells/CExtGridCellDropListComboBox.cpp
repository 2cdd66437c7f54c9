#include "CExtGridCellDropListComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDropListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellDropListComboBox::CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider) : CExtGridCellComboBox(pDataProvider) {}

CExtGridCellDropListComboBox::~CExtGridCellDropListComboBox() = default;

CExtGridCell* CExtGridCellDropListComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
