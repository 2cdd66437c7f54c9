/*
 * Dynamic creation is registered here, beside a defaulted destructor.
 */
#include "CExtBarMdiRightButton.h"

IMPLEMENT_DYNCREATE(CExtBarMdiRightButton, CExtBarMdiDocButton)

CExtBarMdiRightButton::CExtBarMdiRightButton() = default;

CExtBarMdiRightButton::~CExtBarMdiRightButton() = default;
