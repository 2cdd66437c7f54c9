/*
 * Registers the group so that IsKindOf also finds it as CExtRibbonButton.
 */
#include "CExtRibbonButtonGroup.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonGroup, CExtRibbonButton)

CExtRibbonButtonGroup::CExtRibbonButtonGroup() = default;

CExtRibbonButtonGroup::~CExtRibbonButtonGroup() = default;
