// SubclassChildControls: gives the standard child controls of a window (statics, edits,
// combo boxes, push buttons, check boxes, radio buttons, group boxes, "PROGRESS" bars,
// scroll bars and spin controls) the toolkit's themed behaviour by attaching a themed
// control object to each control that has none yet. The objects delete themselves with
// their windows. Group boxes go to the bottom of the z-order so that the controls inside
// them stay visible.
#pragma once

#include <windows.h>

void SubclassChildControls(HWND hWndParent);
