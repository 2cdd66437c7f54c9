#include "CExtRibbonPage.h"

IMPLEMENT_DYNCREATE(CExtRibbonPage, CExtMenuControlBar)

CExtRibbonPage::CExtRibbonPage() = default;

CExtRibbonPage::~CExtRibbonPage() = default;
