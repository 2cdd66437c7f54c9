/*
 * Registers CExtPropertyValueCompound as a serializable class whose runtime base is
 * CExtPropertyValue.
 */
#include "CExtPropertyValueCompound.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyValueCompound, CExtPropertyValue, VERSIONABLE_SCHEMA | 1)

CExtPropertyValueCompound::CExtPropertyValueCompound() = default;

CExtPropertyValueCompound::~CExtPropertyValueCompound() = default;
