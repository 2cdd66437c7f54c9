// Whether a mouse button is held, for press-and-track loops.
//
// A loop that tracks a pressed button asks the system's asynchronous key state. Wine can
// answer that question from a short-lived per-thread cache (about 50 ms) taken before the
// press reached the queue, so a loop entered on WM_LBUTTONDOWN could see "released" and end
// on its first message. The thread's own input state, which follows the mouse messages it
// has taken, knows the press; a release it has not taken yet is still in the queue, where
// the loops end on WM_LBUTTONUP.
#pragma once

#include <windows.h>

// True when the button (a VK_xBUTTON code) is down by either state.
bool ExtIsMouseButtonHeld(int nVk);

// The primary button as the user set it (swapped buttons make it the right one).
int ExtPrimaryMouseButton();
int ExtSecondaryMouseButton();
