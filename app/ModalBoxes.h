// Modal boxes that run over the program's windows. The code that opened a box waits on the
// stack below the box's own message loop; windows torn down from inside that loop (the
// program closed while the configuration window's sensor question is open) would leave that
// code returning into objects that are gone. The main frame therefore ends such boxes first,
// as if cancelled, and closes once their callers have returned.
#pragma once

#include <windows.h>

#include <vector>

// The modal boxes of this thread over any of the given windows, outermost first: visible
// dialog windows whose owner is disabled (a modal box disables its owner) and is one of the
// given windows or another such box. A modeless dialog of the program is no box, even while
// its owner is disabled.
std::vector<HWND> FindModalBoxes(const std::vector<HWND>& owners);

// Ends every such box as if it was cancelled (the caller's box function returns IDCANCEL);
// the number of boxes ended. The boxes are gone only once their loops have returned.
int EndModalBoxes(const std::vector<HWND>& owners);
