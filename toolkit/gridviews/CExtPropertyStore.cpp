/*
 * Registers CExtPropertyStore as a serializable class that is itself a CExtPropertyCategory.
 */
#include "CExtPropertyStore.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtPropertyStore, CExtPropertyCategory, VERSIONABLE_SCHEMA | 1)

CExtPropertyStore::CExtPropertyStore() = default;

CExtPropertyStore::~CExtPropertyStore() = default;
