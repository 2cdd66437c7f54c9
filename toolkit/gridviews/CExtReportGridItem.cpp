/*
 * Registers CExtReportGridItem as a serializable class derived from CExtTreeGridCellNode.
 */
#include "CExtReportGridItem.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtReportGridItem, CExtTreeGridCellNode, VERSIONABLE_SCHEMA | 1)

CExtReportGridItem::CExtReportGridItem() = default;

CExtReportGridItem::~CExtReportGridItem() = default;
