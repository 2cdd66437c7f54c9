#include "CExtGridCellRadioButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellRadioButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellRadioButton::CExtGridCellRadioButton() = default;

CExtGridCellRadioButton::~CExtGridCellRadioButton() = default;
