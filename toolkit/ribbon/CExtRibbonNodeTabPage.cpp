/*
 * Registers CExtRibbonNodeTabPage for serialization; its construction and destruction add no
 * steps.
 */
#include "CExtRibbonNodeTabPage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeTabPage, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeTabPage::CExtRibbonNodeTabPage() = default;

CExtRibbonNodeTabPage::~CExtRibbonNodeTabPage() = default;
