/*
 * Registers CExtPropertyValue as a serializable class, beside CExtPropertyCategory under
 * CExtPropertyItem.
 */
#include "CExtPropertyValue.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyValue, CExtPropertyItem, VERSIONABLE_SCHEMA | 1)

CExtPropertyValue::CExtPropertyValue() = default;

CExtPropertyValue::~CExtPropertyValue() = default;
