// Window placement as one short text in the application's profile:
// "left,top,right,bottom,showCmd,flags" of the normal (restored) rectangle.
#pragma once

#include <framework/framework.h>

bool QueryWindowPlacement(HWND hWnd, WINDOWPLACEMENT& wp);
bool ApplyWindowPlacement(HWND hWnd, const WINDOWPLACEMENT& wp);
bool StoreWindowPlacementText(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry);
bool RestoreWindowPlacementText(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry,
                                bool bForceHideWindow = false);

// Parses the six numbers of a placement text; false unless the text is exactly six
// decimal integers separated by commas.
bool ParseWindowPlacementText(LPCTSTR strText, int values[6]);

// Moves a normal rectangle (workspace coordinates of hWnd) into the work area of the
// monitor nearest to it, shrinking it when it is larger than that work area.
void ClampPlacementToWorkArea(HWND hWnd, RECT& rcNormal);
