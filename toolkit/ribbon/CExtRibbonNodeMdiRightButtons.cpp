/*
 * Registers CExtRibbonNodeMdiRightButtons for serialization, with CExtRibbonNodeToolGroup as its
 * run-time base instead of CExtRibbonNode.
 */
#include "CExtRibbonNodeMdiRightButtons.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeMdiRightButtons, CExtRibbonNodeToolGroup, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeMdiRightButtons::CExtRibbonNodeMdiRightButtons() = default;

CExtRibbonNodeMdiRightButtons::~CExtRibbonNodeMdiRightButtons() = default;
