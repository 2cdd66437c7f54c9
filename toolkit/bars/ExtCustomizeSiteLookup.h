// How the bars find the customize site serving a window. The customize library installs
// its lookup when it is part of the program; without it no window has a site, and the bars
// behave as outside customize mode.
#pragma once

#include <framework/framework.h>

class CExtCustomizeSite;

using PFN_EXT_FIND_CUSTOMIZE_SITE = CExtCustomizeSite* (*)(HWND hWnd);
extern PFN_EXT_FIND_CUSTOMIZE_SITE g_pfnExtFindCustomizeSite;

// The customize site serving the window or one of its parents, or null.
CExtCustomizeSite* ExtFindCustomizeSite(HWND hWnd);
// Whether such a site is customizing now.
bool ExtIsCustomizingWindow(HWND hWnd);

// A tool bar that goes (its window is destroyed, or the object is) leaves every customize
// site that registered it. The customize library installs the function.
class CExtToolControlBar;
using PFN_EXT_BAR_LEAVES_CUSTOMIZE_SITES = void (*)(CExtToolControlBar* pBar);
extern PFN_EXT_BAR_LEAVES_CUSTOMIZE_SITES g_pfnExtBarLeavesCustomizeSites;
void ExtToolBarLeaveCustomizeSites(CExtToolControlBar* pBar);
