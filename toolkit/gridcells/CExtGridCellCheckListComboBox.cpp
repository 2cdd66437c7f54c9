#include "CExtGridCellCheckListComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCheckListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckListComboBox::CExtGridCellCheckListComboBox() = default;

CExtGridCellCheckListComboBox::~CExtGridCellCheckListComboBox() = default;
