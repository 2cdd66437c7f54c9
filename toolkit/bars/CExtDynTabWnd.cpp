#include "CExtDynTabWnd.h"

IMPLEMENT_DYNCREATE(CExtDynTabWnd, CExtTabWnd)

CExtDynTabWnd::CExtDynTabWnd() = default;

CExtDynTabWnd::~CExtDynTabWnd() = default;
