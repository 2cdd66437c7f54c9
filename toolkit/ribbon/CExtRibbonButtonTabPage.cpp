/*
 * Registers the tab under CExtBarButton, outside the CExtRibbonButton run-time branch.
 */
#include "CExtRibbonButtonTabPage.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonTabPage, CExtBarButton)

CExtRibbonButtonTabPage::CExtRibbonButtonTabPage() = default;

CExtRibbonButtonTabPage::~CExtRibbonButtonTabPage() = default;
