/*
 * Registers CExtRibbonNodeGroup for serialization as a direct child of CExtRibbonNode.
 */
#include "CExtRibbonNodeGroup.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeGroup, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeGroup::CExtRibbonNodeGroup() = default;

CExtRibbonNodeGroup::~CExtRibbonNodeGroup() = default;
