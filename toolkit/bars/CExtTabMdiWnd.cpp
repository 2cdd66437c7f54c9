#include "CExtTabMdiWnd.h"

IMPLEMENT_DYNCREATE(CExtTabMdiWnd, CExtTabWnd)

CExtTabMdiWnd::CExtTabMdiWnd() = default;

CExtTabMdiWnd::~CExtTabMdiWnd() = default;
