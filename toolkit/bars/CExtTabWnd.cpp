#include "CExtTabWnd.h"

IMPLEMENT_DYNCREATE(CExtTabWnd, CWnd)

CExtTabWnd::CExtTabWnd() = default;

CExtTabWnd::~CExtTabWnd() = default;
