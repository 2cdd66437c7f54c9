#include "CExtGridCellUpDownColorPart.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownColorPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownColorPart::CExtGridCellUpDownColorPart() = default;

CExtGridCellUpDownColorPart::~CExtGridCellUpDownColorPart() = default;
