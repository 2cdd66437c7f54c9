// What a customize site does with its registered tool bars besides the operations of its
// class: a bar leaving the site, "Reset Toolbar" (the bar gets the buttons it had when it
// was registered) with the question asked before, and the menu of a button in customize
// mode (the toolkit's menu 30221).
#pragma once

#include <framework/framework.h>

class CExtBarButton;
class CExtCustomizeCmdTreeNode;
class CExtCustomizeSite;
class CExtPopupMenuWnd;
class CExtToolControlBar;

// Forgets a bar: its trees go, it stops being the current bar, and the bar and its buttons
// let go of the site and of its nodes. Nothing for a bar the site does not know. Every bar
// leaves its sites when its window is destroyed.
void ExtCustomizeSiteBarUnregister(CExtCustomizeSite* pSite, CExtToolControlBar* pBar);

// Gives a registered bar the buttons it had when it was registered (its command tree
// becomes a copy of the initial one again); with bRedraw the bar and its frame are laid out
// and repainted. False for a bar the site does not know.
bool ExtCustomizeSiteBarReset(CExtCustomizeSite* pSite, CExtToolControlBar* pBar, bool bRedraw);

// The question before "Reset Toolbar" resets a bar: the site's own answer when it set one,
// else a message box "Reset changes made to '<bar>' toolbar?" (yes resets).
using PFN_EXT_BAR_RESET_QUERY = bool (*)(CExtCustomizeSite* pSite, CExtToolControlBar* pBar, LPVOID pCookie);
void ExtCustomizeSiteSetBarResetQuery(CExtCustomizeSite* pSite, PFN_EXT_BAR_RESET_QUERY pfnQuery, LPVOID pCookie);
bool ExtCustomizeSiteBarResetQuery(CExtCustomizeSite* pSite, CExtToolControlBar* pBar);

// The button menu of customize mode for the node of a bar's button, as a site's
// OnCustomizeTreeNodeContextMenu shows it: reset, delete, the name, the four styles and
// "begin a group" (the image commands stay off: the site keeps no images). pfnTrack shows
// the menu and answers the chosen command (0: none); it takes the menu (it is deleted when
// the call returns). Without pfnTrack the menu is tracked modally at the point. False when
// the user closed it without a choice; bDeleted tells whether the user deleted the button.
using PFN_EXT_TRACK_BUTTON_MENU = UINT (*)(CExtPopupMenuWnd* pPopup, HWND hWndOwner, POINT ptScreen,
                                           LPVOID pCookie);
bool ExtCustomizeSiteButtonMenu(CExtToolControlBar* pBar, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                POINT ptScreen, bool bCanBeginGroup, bool& bDeleted,
                                PFN_EXT_TRACK_BUTTON_MENU pfnTrack = nullptr, LPVOID pCookie = nullptr);
