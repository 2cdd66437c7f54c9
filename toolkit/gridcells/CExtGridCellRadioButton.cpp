#include "CExtGridCellRadioButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellRadioButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellRadioButton::CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellRadioButton::~CExtGridCellRadioButton() = default;

CExtGridCell* CExtGridCellRadioButton::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
