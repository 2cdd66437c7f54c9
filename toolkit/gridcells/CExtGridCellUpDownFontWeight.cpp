#include "CExtGridCellUpDownFontWeight.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDownFontWeight, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDownFontWeight::CExtGridCellUpDownFontWeight() = default;

CExtGridCellUpDownFontWeight::~CExtGridCellUpDownFontWeight() = default;
