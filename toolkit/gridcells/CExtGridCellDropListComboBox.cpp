#include "CExtGridCellDropListComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDropListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellDropListComboBox::CExtGridCellDropListComboBox() = default;

CExtGridCellDropListComboBox::~CExtGridCellDropListComboBox() = default;
