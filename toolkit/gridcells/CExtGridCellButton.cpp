#include "CExtGridCellButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellButton, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellButton::CExtGridCellButton() = default;

CExtGridCellButton::~CExtGridCellButton() = default;
