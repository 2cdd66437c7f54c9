/*
 * Registers CExtPropertyGridCellArea as a serializable cell class, with CExtGridCellStringDM as
 * its runtime base.
 */
#include "CExtPropertyGridCellArea.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyGridCellArea, CExtGridCellStringDM, VERSIONABLE_SCHEMA | 1)

CExtPropertyGridCellArea::CExtPropertyGridCellArea() = default;

CExtPropertyGridCellArea::~CExtPropertyGridCellArea() = default;
