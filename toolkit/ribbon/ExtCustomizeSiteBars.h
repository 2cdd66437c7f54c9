// The menu of a button in customize mode (the toolkit's menu 30221), with a hook that lets
// a caller track it its own way.
#pragma once

#include <framework/framework.h>

class CExtBarButton;
class CExtCustomizeCmdTreeNode;
class CExtCustomizeSite;
class CExtPopupMenuWnd;
class CExtToolControlBar;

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
// The same menu for the node of an item of a customized popup menu: hWndOwner is the window
// whose commands the menu carries (the menu's command receiver); "Name:" edits the node's
// menu text.
bool ExtCustomizeSiteMenuItemMenu(HWND hWndOwner, CExtCustomizeCmdTreeNode* pNode, POINT ptScreen,
                                  bool bCanBeginGroup, bool& bDeleted, PFN_EXT_TRACK_BUTTON_MENU pfnTrack = nullptr,
                                  LPVOID pCookie = nullptr);
