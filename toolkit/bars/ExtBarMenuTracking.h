// What a tool bar does when the menu of one of its buttons has closed.
#pragma once

#include <framework/framework.h>

class CExtToolControlBar;

// The menu that a button of the bar opened has closed (a command was chosen, or the user
// dismissed it): the bar no longer tracks a menu, so the next press on that button opens
// the menu again and hovering other buttons opens nothing. A menu that closes because the
// next button's menu replaces it leaves the tracking to that button.
void ExtToolBarOnMenuClosed(CExtToolControlBar* pBar);

// The tool bar's painter that a button hands to its open menu (pCookie: the bar): the button
// whose menu is open draws itself, in its plain look, into the menu's part rcArea (menu
// client coordinates) that joins the button.
void PaintTrackedButtonOnMenu(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea);

// A menu whose tracking failed stays with the caller that made it (the menu site lets go of it
// without deleting it): deletes it when it is still a live menu without a window (one that got
// a window deletes itself when the window goes).
class CExtPopupMenuWnd;
void ExtDeleteUntrackedMenu(CExtPopupMenuWnd* pPopup);
