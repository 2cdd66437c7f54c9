#include "CExtGridCellRadioButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellRadioButton, CExtGridCellCheckBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellRadioButton::CExtGridCellRadioButton() = default;

CExtGridCellRadioButton::~CExtGridCellRadioButton() = default;
