/*
 * Registers CExtTreeGridCellNode for dynamic creation; its runtime base skips the CExtGCE layer.
 */
#include "CExtTreeGridCellNode.h"

IMPLEMENT_DYNCREATE(CExtTreeGridCellNode, CExtGridCell)

CExtTreeGridCellNode::CExtTreeGridCellNode() = default;

CExtTreeGridCellNode::~CExtTreeGridCellNode() = default;
