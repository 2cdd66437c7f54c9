#include "CExtProgressWnd.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtProgressWnd, CProgressCtrl, VERSIONABLE_SCHEMA | 1)

CExtProgressWnd::CExtProgressWnd() = default;

CExtProgressWnd::~CExtProgressWnd() = default;
