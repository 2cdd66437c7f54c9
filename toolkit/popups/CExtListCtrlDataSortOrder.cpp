#include "CExtListCtrlDataSortOrder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtListCtrlDataSortOrder, CObject, VERSIONABLE_SCHEMA | 1)

CExtListCtrlDataSortOrder::CExtListCtrlDataSortOrder() = default;

CExtListCtrlDataSortOrder::~CExtListCtrlDataSortOrder() = default;
