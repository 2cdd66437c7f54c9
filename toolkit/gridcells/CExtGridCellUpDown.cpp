#include "CExtGridCellUpDown.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDown, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDown::CExtGridCellUpDown() = default;

CExtGridCellUpDown::~CExtGridCellUpDown() = default;
