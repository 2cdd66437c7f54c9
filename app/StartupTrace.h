// The start-up trace: each step of the start notes the milliseconds since the process was
// created; once the debug window exists, the notes go to its "PC-Programm" log, one line per
// step ("Start:  1234 ms  Hauptfenster erzeugt"), so that a user or a benchmark can see where
// a slow start spends its time.
#pragma once

// Notes a step. The text must live as long as the program (a literal). At most 64 steps are
// kept; later ones are dropped.
void StartupStep(const char* pszStep);

// Counts one layout pass of the main frame (its bars and view placed again). The start-up
// trace notes the passes so far beside each step at which their number changed
// ("Layoutdurchläufe: 3"), so that a pass too many shows where it came from.
void StartupLayoutPass();

// The main frame's layout passes since the process started.
int StartupLayoutPasses();

// Writes the notes kept so far to the debug log and forgets them (nothing without a debug
// window: they stay until the next call).
void StartupTraceFlush();

// The milliseconds since the process was created.
unsigned long MillisecondsSinceProcessStart();
