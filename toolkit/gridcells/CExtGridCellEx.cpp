#include "CExtGridCellEx.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellEx, CExtGridCell, VERSIONABLE_SCHEMA | 1)

CExtGridCellEx::CExtGridCellEx() = default;

CExtGridCellEx::~CExtGridCellEx() = default;
