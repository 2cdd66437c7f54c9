#include "CExtBarContentExpandButton.h"

IMPLEMENT_DYNCREATE(CExtBarContentExpandButton, CExtBarButton)

CExtBarContentExpandButton::CExtBarContentExpandButton() = default;

CExtBarContentExpandButton::~CExtBarContentExpandButton() = default;
