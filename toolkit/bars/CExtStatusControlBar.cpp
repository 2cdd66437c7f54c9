#include "CExtStatusControlBar.h"

IMPLEMENT_DYNCREATE(CExtStatusControlBar, CStatusBar)

CExtStatusControlBar::CExtStatusControlBar() = default;

CExtStatusControlBar::~CExtStatusControlBar() = default;
