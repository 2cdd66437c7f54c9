// A window drawn as part of an open popup menu: the button whose menu is open paints itself
// into the menu's combined area through a painter of this type, and the process-wide owner
// pointer names it while it paints, so a theme can tell such a picture from the window's own.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>

// The painter a menu calls with the cookie it was given (the button), the menu's DC, the menu
// window and the area's rectangle in the menu's client coordinates.
typedef void (*EXT_MENU_AREA_PAINTER)(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea);

// The object being painted as part of an open menu; null at any other time.
extern CObject* g_pExtMenuAreaOwner;
