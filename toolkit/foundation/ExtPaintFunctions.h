// Shared helpers of the painting code: library versions and screen facts.
#pragma once

#include <windows.h>

// DllGetVersion of a loaded or loadable library: major in the high word, minor in the
// low word; 0 when the library or its DllGetVersion is unavailable.
DWORD GetDllVersionNumber(LPCSTR strModuleName);

// Bits per pixel of the screen (or the value set by OverrideScreenColorDepth).
int GetScreenColorDepth();
// Makes GetScreenColorDepth answer nBits (0 returns to the real screen); for checking
// the palette-screen paths on a deep-colour display.
void OverrideScreenColorDepth(int nBits);

// Font-enumeration callback; lParam is the face name looked for. Stops the enumeration
// (0) at a family of that name, compared case-insensitively in the locale's collation.
int CALLBACK FaceNameEnumProc(const LOGFONTA* pLogFont, const TEXTMETRICA* pMetric, DWORD nType,
                              LPARAM lParam);
// True when the screen's font enumeration finds a family of this name (case ignored).
bool IsFontFaceInstalled(LPCSTR strFaceName);
