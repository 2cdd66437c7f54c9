#include "CExtGridCellCheckListComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCheckListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckListComboBox::CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider) : CExtGridCellComboBox(pDataProvider) {}

CExtGridCellCheckListComboBox::~CExtGridCellCheckListComboBox() = default;

CExtGridCell* CExtGridCellCheckListComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
