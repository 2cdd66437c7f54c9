#include "CExtRibbonButton.h"

IMPLEMENT_DYNCREATE(CExtRibbonButton, CExtBarButton)

CExtRibbonButton::CExtRibbonButton() = default;

CExtRibbonButton::~CExtRibbonButton() = default;
