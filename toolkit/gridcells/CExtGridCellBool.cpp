#include "CExtGridCellBool.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellBool, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellBool::CExtGridCellBool() = default;

CExtGridCellBool::~CExtGridCellBool() = default;
