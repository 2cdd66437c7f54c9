#include "CExtToolBoxWnd.h"

IMPLEMENT_DYNCREATE(CExtToolBoxWnd, CExtScrollItemWnd)

CExtToolBoxWnd::CExtToolBoxWnd() = default;

CExtToolBoxWnd::~CExtToolBoxWnd() = default;
