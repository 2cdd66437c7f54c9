/*
 * Registers CExtRibbonNodeToolGroup for serialization, one level below CExtRibbonNodeGroup in the
 * run-time class chain.
 */
#include "CExtRibbonNodeToolGroup.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeToolGroup, CExtRibbonNodeGroup, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeToolGroup::CExtRibbonNodeToolGroup() = default;

CExtRibbonNodeToolGroup::~CExtRibbonNodeToolGroup() = default;
