/*
 * Registers the button for dynamic creation and defaults its destructor.
 */
#include "CExtBarMdiDocButton.h"

IMPLEMENT_DYNCREATE(CExtBarMdiDocButton, CExtBarButton)

CExtBarMdiDocButton::CExtBarMdiDocButton() = default;

CExtBarMdiDocButton::~CExtBarMdiDocButton() = default;
