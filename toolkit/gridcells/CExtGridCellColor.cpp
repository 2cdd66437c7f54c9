#include "CExtGridCellColor.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellColor, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellColor::CExtGridCellColor() = default;

CExtGridCellColor::~CExtGridCellColor() = default;
