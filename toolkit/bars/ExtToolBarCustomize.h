// The tool bar's customization entry points used by its input handling: a press on a button
// that becomes a customize drag (the Alt key held, or while the site customizes), and the
// "Reset Toolbar" command that reaches a bar from its menus.
#pragma once

#include <framework/framework.h>

class CExtToolControlBar;
class CExtPopupMenuWnd;

// The press at a client point on the button at an index starts the button's customize drag
// when the bar takes part in customization, has a site, the button has a node, and Alt is
// held or the site customizes. True when the press was taken for that (the caller does not
// press the button); the drag itself begins once the mouse leaves the drag rectangle.
bool ExtToolBarStartCustomizeDrag(CExtToolControlBar* pBar, int nIndex, CPoint point);

// Holds the mouse until it leaves the system drag box around a client point of the window
// (true) or the release message, WM_CANCELMODE or WM_ACTIVATEAPP arrives (false); the
// mouse is let go either way. CExtControlBar::DetectDragStart is this detection.
bool ExtDetectDragStart(HWND hWnd, CPoint ptClient, UINT nReleaseMsg);

// "Reset Toolbar" (command 30213) reached the bar: the bar becomes its customize site's
// current bar; the command then goes on to the frame as every command of a bar does.
void ExtToolBarOnResetToolbarCommand(CExtToolControlBar* pBar);

// Makes an item at the end of a chevron menu a full row of its own, shown whatever the
// rarely-used setting says (the panels and the customize items).
void ExtMarkMenuRowItem(CExtPopupMenuWnd* pPopup, int nPos);
