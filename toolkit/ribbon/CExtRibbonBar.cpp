#include "CExtRibbonBar.h"

IMPLEMENT_DYNCREATE(CExtRibbonBar, CExtRibbonPage)

CExtRibbonBar::CExtRibbonBar() = default;

CExtRibbonBar::~CExtRibbonBar() = default;
