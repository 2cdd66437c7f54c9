#include "CExtGridCellCheckBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckBox::CExtGridCellCheckBox() = default;

CExtGridCellCheckBox::~CExtGridCellCheckBox() = default;
