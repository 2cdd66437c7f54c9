/*
 * Registers CExtRibbonNodeToolButton with the run-time class system, so archives can recreate it.
 */
#include "CExtRibbonNodeToolButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeToolButton, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeToolButton::CExtRibbonNodeToolButton() = default;

CExtRibbonNodeToolButton::~CExtRibbonNodeToolButton() = default;
