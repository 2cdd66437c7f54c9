#include "CExtGridDataSortOrder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridDataSortOrder, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridDataSortOrder::CExtGridDataSortOrder() = default;

CExtGridDataSortOrder::~CExtGridDataSortOrder() = default;
