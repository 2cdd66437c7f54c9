/*
 * Registers CExtPropertyGridCellCompound as a serializable cell class, with CExtGridCellString as
 * its runtime base class.
 */
#include "CExtPropertyGridCellCompound.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyGridCellCompound, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtPropertyGridCellCompound::CExtPropertyGridCellCompound() = default;

CExtPropertyGridCellCompound::~CExtPropertyGridCellCompound() = default;
