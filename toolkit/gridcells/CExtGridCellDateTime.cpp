#include "CExtGridCellDateTime.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDateTime, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellDateTime::CExtGridCellDateTime() = default;

CExtGridCellDateTime::~CExtGridCellDateTime() = default;
