/*
 * Registers CExtPropertyValueSingleCell as a serializable class, a sibling of
 * CExtPropertyValueCompound under CExtPropertyValue.
 */
#include "CExtPropertyValueSingleCell.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyValueSingleCell, CExtPropertyValue, VERSIONABLE_SCHEMA | 1)

CExtPropertyValueSingleCell::CExtPropertyValueSingleCell() = default;

CExtPropertyValueSingleCell::~CExtPropertyValueSingleCell() = default;
