/*
 * Registers the cell class for schema-1 versionable serialization and run-time creation.
 */
#include "CExtFormulaGridCell.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtFormulaGridCell, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtFormulaGridCell::CExtFormulaGridCell() = default;

CExtFormulaGridCell::~CExtFormulaGridCell() = default;
