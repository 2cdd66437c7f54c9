#include "CExtDynamicControlBar.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtDynamicControlBar, CExtControlBar, VERSIONABLE_SCHEMA | 1)

CExtDynamicControlBar::CExtDynamicControlBar() = default;

CExtDynamicControlBar::~CExtDynamicControlBar() = default;
