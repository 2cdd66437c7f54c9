#include "CExtGridCellVariant.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellVariant, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellVariant::CExtGridCellVariant() = default;

CExtGridCellVariant::~CExtGridCellVariant() = default;
