// The common dialogs, the printer functions and the sound player live in libraries that a
// program needs only once its user asks for a dialog, a print or a sound. They are loaded
// at the first call of one of their functions, not with the program: every library loaded
// at the start lengthens the start (comdlg32 brings winspool and compstui with it, winmm
// brings msacm32), most of all under an emulator.
//
// The functions below call the library's function of the same name. When the library or
// the function cannot be found they fail as the library reports a failure: FALSE / 0, and
// FwCommDlgExtendedError() then answers CDERR_INITIALIZATION, so the caller reports an
// error instead of taking it for a cancelled dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

BOOL WINAPI FwGetOpenFileNameA(LPOPENFILENAMEA pOfn);
BOOL WINAPI FwGetSaveFileNameA(LPOPENFILENAMEA pOfn);
BOOL WINAPI FwChooseColorA(LPCHOOSECOLORA pCc);
BOOL WINAPI FwChooseFontA(LPCHOOSEFONTA pCf);
BOOL WINAPI FwPrintDlgA(LPPRINTDLGA pPd);
DWORD WINAPI FwCommDlgExtendedError();
BOOL WINAPI FwGetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);
BOOL WINAPI FwPlaySoundA(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags);
