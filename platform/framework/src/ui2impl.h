// Helpers shared by the frame, bar, view and printing sources (not part of the interface).
#pragma once
#include <framework/wnd.h>

// Creates a dialog from a template in memory as a borderless child of pParent, attached
// to pWnd; null when the template is unusable or the window could not be made.
HWND FwCreateChildDialog(CWnd* pWnd, HINSTANCE hInst, const void* pTemplate, DWORD cb, CWnd* pParent,
                         DWORD dwStyle);

// Idle command UI of every visible frame of the calling thread other than pSkip (which
// the caller has updated already) and frames inside it: mini frames and other top-level
// frames get WM_IDLEUPDATECMDUI, as do their permanent descendants.
void FwIdleUpdateThreadFrames(CWnd* pSkip);
