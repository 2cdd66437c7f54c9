#include "CExtGridCellFraction.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFraction, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellFraction::CExtGridCellFraction() = default;

CExtGridCellFraction::~CExtGridCellFraction() = default;
