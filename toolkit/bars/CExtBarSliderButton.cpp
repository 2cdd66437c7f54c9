#include "CExtBarSliderButton.h"

IMPLEMENT_DYNCREATE(CExtBarSliderButton, CExtBarButton)

CExtBarSliderButton::CExtBarSliderButton() = default;

CExtBarSliderButton::~CExtBarSliderButton() = default;
