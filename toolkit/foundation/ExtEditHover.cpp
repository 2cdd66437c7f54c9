// Effective enabled state of themed edits and buttons.
#include "ExtEditHover.h"

bool ExtIsWindowEffectivelyEnabled(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindowEnabled(hWnd) != FALSE;
}
