// What a tool bar does when the menu of one of its buttons has closed.
#pragma once

class CExtToolControlBar;

// The menu that a button of the bar opened has closed (a command was chosen, or the user
// dismissed it): the bar no longer tracks a menu, so the next press on that button opens
// the menu again and hovering other buttons opens nothing. A menu that closes because the
// next button's menu replaces it leaves the tracking to that button.
void ExtToolBarOnMenuClosed(CExtToolControlBar* pBar);
