/*
 * Makes the launcher creatable at run time; IsKindOf matches CExtBarButton, not CExtRibbonButton.
 */
#include "CExtRibbonButtonDialogLauncher.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonDialogLauncher, CExtBarButton)

CExtRibbonButtonDialogLauncher::CExtRibbonButtonDialogLauncher() = default;

CExtRibbonButtonDialogLauncher::~CExtRibbonButtonDialogLauncher() = default;
