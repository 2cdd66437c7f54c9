/*
 * Registers CExtPropertyCategory with the runtime class system as a serializable kind of
 * CExtPropertyItem.
 */
#include "CExtPropertyCategory.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyCategory, CExtPropertyItem, VERSIONABLE_SCHEMA | 1)

CExtPropertyCategory::CExtPropertyCategory() = default;

CExtPropertyCategory::~CExtPropertyCategory() = default;
