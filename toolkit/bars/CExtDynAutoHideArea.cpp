#include "CExtDynAutoHideArea.h"

IMPLEMENT_DYNCREATE(CExtDynAutoHideArea, CExtTabWnd)

CExtDynAutoHideArea::CExtDynAutoHideArea() = default;

CExtDynAutoHideArea::~CExtDynAutoHideArea() = default;
