#include "CExtPanelControlBar.h"

IMPLEMENT_DYNCREATE(CExtPanelControlBar, CExtToolControlBar)

CExtPanelControlBar::CExtPanelControlBar() = default;

CExtPanelControlBar::~CExtPanelControlBar() = default;
