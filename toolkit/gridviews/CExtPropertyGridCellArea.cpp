#include "CExtPropertyGridCellArea.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyGridCellArea, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtPropertyGridCellArea::CExtPropertyGridCellArea() = default;

CExtPropertyGridCellArea::~CExtPropertyGridCellArea() = default;
