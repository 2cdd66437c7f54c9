/*
 * Registers this node for archives with its own schema number, separate from its base class's.
 */
#include "CExtRibbonNodeDialogLauncher.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeDialogLauncher, CExtRibbonNodeToolButton, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeDialogLauncher::CExtRibbonNodeDialogLauncher() = default;

CExtRibbonNodeDialogLauncher::~CExtRibbonNodeDialogLauncher() = default;
