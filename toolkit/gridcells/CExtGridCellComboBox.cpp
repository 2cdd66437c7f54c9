#include "CExtGridCellComboBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellComboBox, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellComboBox::CExtGridCellComboBox() = default;

CExtGridCellComboBox::~CExtGridCellComboBox() = default;
