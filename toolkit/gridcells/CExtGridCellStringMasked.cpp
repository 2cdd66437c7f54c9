#include "CExtGridCellStringMasked.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellStringMasked, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringMasked::CExtGridCellStringMasked() = default;

CExtGridCellStringMasked::~CExtGridCellStringMasked() = default;
