#include "CExtGridCellLL.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellLL, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellLL::CExtGridCellLL() = default;

CExtGridCellLL::~CExtGridCellLL() = default;
