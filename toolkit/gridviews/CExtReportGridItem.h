// CExtReportGridItem: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTreeGridCellNode.h"

class CExtReportGridItem : public CExtTreeGridCellNode
{
    DECLARE_SERIAL(CExtReportGridItem)
public:
    CExtReportGridItem();
    ~CExtReportGridItem() override;
};
