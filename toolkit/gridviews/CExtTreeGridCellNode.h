// CExtTreeGridCellNode: a row node of the tree grid; the rest of the class is built with its
// subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCell.h"
#include "ExtGridCellLayers.h"

class CExtTreeGridCellNode : public CExtGCE<CExtGridCell>
{
    DECLARE_DYNCREATE(CExtTreeGridCellNode)
public:
    CExtTreeGridCellNode();
    ~CExtTreeGridCellNode() override;
};
