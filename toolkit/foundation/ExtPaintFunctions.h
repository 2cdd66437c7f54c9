// Shared helpers of the painting code: library versions and screen facts.
#pragma once

#include <windows.h>

// DllGetVersion of a loaded or loadable library: major in the high word, minor in the
// low word; 0 when the library or its DllGetVersion is unavailable.
DWORD GetDllVersionNumber(LPCSTR strModuleName);

// Bits per pixel of the screen.
int GetScreenColorDepth();

// True when the screen's font enumeration finds a family of exactly this name (case
// ignored).
bool IsFontFaceInstalled(LPCSTR strFaceName);
