/*
 * Registers the tool group so that tests for CExtRibbonButtonGroup match it too.
 */
#include "CExtRibbonButtonToolGroup.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonToolGroup, CExtRibbonButtonGroup)

CExtRibbonButtonToolGroup::CExtRibbonButtonToolGroup() = default;

CExtRibbonButtonToolGroup::~CExtRibbonButtonToolGroup() = default;
