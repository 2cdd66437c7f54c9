/*
 * Registers CExtPropertyItem, directly under CObject, as a serializable runtime class.
 */
#include "CExtPropertyItem.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyItem, CObject, VERSIONABLE_SCHEMA | 1)

CExtPropertyItem::CExtPropertyItem() = default;

CExtPropertyItem::~CExtPropertyItem() = default;
