// Helpers shared by the frame, bar, view and printing sources (not part of the interface).
#pragma once
#include <framework/wnd.h>

// Creates a dialog from a template in memory as a borderless child of pParent, attached
// to pWnd; null when the template is unusable or the window could not be made.
HWND FwCreateChildDialog(CWnd* pWnd, HINSTANCE hInst, const void* pTemplate, DWORD cb, CWnd* pParent,
                         DWORD dwStyle);
