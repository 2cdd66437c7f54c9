/*
 * Registers CExtRibbonNodeLabel so that archives can store and recreate it by class.
 */
#include "CExtRibbonNodeLabel.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeLabel, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeLabel::CExtRibbonNodeLabel() = default;

CExtRibbonNodeLabel::~CExtRibbonNodeLabel() = default;
