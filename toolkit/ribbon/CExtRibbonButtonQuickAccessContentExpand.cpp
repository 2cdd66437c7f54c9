/*
 * Registers the expand button directly under CExtBarButton, so a run-time test for
 * CExtRibbonButton does not match it.
 */
#include "CExtRibbonButtonQuickAccessContentExpand.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand, CExtBarButton)

CExtRibbonButtonQuickAccessContentExpand::CExtRibbonButtonQuickAccessContentExpand() = default;

CExtRibbonButtonQuickAccessContentExpand::~CExtRibbonButtonQuickAccessContentExpand() = default;
