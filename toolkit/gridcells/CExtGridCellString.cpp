#include "CExtGridCellString.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellString, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellString::CExtGridCellString() = default;

CExtGridCellString::~CExtGridCellString() = default;
