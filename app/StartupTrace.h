// The start-up trace: each step of the start notes the milliseconds since the process was
// created; once the debug window exists, the notes go to its "PC-Programm" log, one line per
// step ("Start:  1234 ms  Hauptfenster erzeugt"), so that a user or a benchmark can see where
// a slow start spends its time.
#pragma once

// Notes a step. The text must live as long as the program (a literal). At most 64 steps are
// kept; later ones are dropped.
void StartupStep(const char* pszStep);

// Writes the notes kept so far to the debug log and forgets them (nothing without a debug
// window: they stay until the next call).
void StartupTraceFlush();

// The milliseconds since the process was created.
unsigned long MillisecondsSinceProcessStart();
