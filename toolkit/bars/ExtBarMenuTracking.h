// What a tool bar hands to the menus of its buttons.
#pragma once

#include <framework/framework.h>

class CExtToolControlBar;

// The tool bar's painter that a button hands to its open menu (pCookie: the bar): the button
// whose menu is open draws itself, in its plain look, into the menu's part rcArea (menu
// client coordinates) that joins the button.
void PaintTrackedButtonOnMenu(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea);

// A menu whose tracking failed stays with the caller that made it (the menu site lets go of it
// without deleting it): deletes it when it is still a live menu without a window (one that got
// a window deletes itself when the window goes).
class CExtPopupMenuWnd;
void ExtDeleteUntrackedMenu(CExtPopupMenuWnd* pPopup);
