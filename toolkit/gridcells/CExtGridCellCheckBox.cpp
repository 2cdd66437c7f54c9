#include "CExtGridCellCheckBox.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckBox::CExtGridCellCheckBox() = default;

CExtGridCellCheckBox::~CExtGridCellCheckBox() = default;
