#include "CExtScrollItemWnd.h"

IMPLEMENT_DYNCREATE(CExtScrollItemWnd, CExtScrollWnd)

CExtScrollItemWnd::CExtScrollItemWnd() = default;

CExtScrollItemWnd::~CExtScrollItemWnd() = default;
