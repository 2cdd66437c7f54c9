#include "CExtGridCellUpDownRectPart.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownRectPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownRectPart::CExtGridCellUpDownRectPart() = default;

CExtGridCellUpDownRectPart::~CExtGridCellUpDownRectPart() = default;
