// The toolkit's idle switch: whether its own modal loops (the grid's editing loop, the drag
// loops) run the thread's idle processing (CWinThread::OnIdle with the counts 0, 1, 2, ...
// while it asks for more) before they wait for the next message. While such a loop runs the
// application's own loop does not, so its idle work (command states of bars and menus, its
// own idle handlers) waits for the loop's end unless the switch is on.
//
// Process-wide and off at the start; the toolkit never turns it on itself.
#pragma once

bool ToolkitIdleSwitchGet();
void ToolkitIdleSwitchSet(bool bOn);
