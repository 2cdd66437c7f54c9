#include "CExtGridCellScientific.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellScientific, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellScientific::CExtGridCellScientific() = default;

CExtGridCellScientific::~CExtGridCellScientific() = default;
