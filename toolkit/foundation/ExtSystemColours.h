// Facts about the system's colours that every look asks on nearly every paint, read once and
// kept for the whole process until the toolkit hears that they may have changed.
//
// The system tells its top-level windows of a change of colours, settings, visual styles or
// the display (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_THEMECHANGED, WM_DISPLAYCHANGE). The
// toolkit forgets the kept answers wherever it hears of one: in every toolkit frame's window
// procedure, in the paint-manager holder's and the command manager's change entries, when a
// paint manager is made and whenever one reads the system colours again (when it is installed
// and on each change it is told of). A manager's own colour table is read at those moments, so
// the answers never lag behind the colours the looks paint with.
#pragma once

#include <windows.h>

// Forgets the kept answers: the next question reads the system again.
void ExtForgetSystemColourFacts();

// True when the system's button face is pure white or pure black: the user has chosen a high
// contrast scheme, and the looks paint the classic way in the system colours.
bool ExtIsHighContrastScheme();
