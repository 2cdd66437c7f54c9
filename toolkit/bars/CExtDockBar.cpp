#include "CExtDockBar.h"

IMPLEMENT_DYNAMIC(CExtDockBar, CDockBar)
IMPLEMENT_DYNAMIC(CExtDockOuterBar, CExtDockBar)

CExtDockBar::CExtDockBar(UINT nCircleNo)
    : CDockBar(FALSE)
    , m_nCircleNo(nCircleNo)
{
}

CExtDockBar::~CExtDockBar() = default;

CExtDockOuterBar::CExtDockOuterBar()
    : CExtDockBar(0)
{
}

CExtDockOuterBar::~CExtDockOuterBar() = default;
