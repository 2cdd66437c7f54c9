// Basic definitions shared by every part of the framework: the Windows headers,
// helper macros, the opaque list position and the static-registration levels.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <commctrl.h>
#include <tchar.h>
#include <cstddef>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <new>

#ifndef AFXAPI
#define AFXAPI __stdcall
#endif
#ifndef AFX_CDECL
#define AFX_CDECL __cdecl
#endif
#ifndef AFX_INLINE
#define AFX_INLINE inline
#endif
#ifndef AFX_NOVTABLE
#define AFX_NOVTABLE
#endif

// Diagnostics. Checks are active in debug builds only; release builds evaluate nothing
// (VERIFY still evaluates its expression).
void AFX_CDECL FwTrace(const char* fmt, ...);
void AFXAPI FwAssertFailed(const char* expr, const char* file, int line);
#ifdef _DEBUG
#define ASSERT(f) ((f) ? (void)0 : FwAssertFailed(#f, __FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE FwTrace
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#endif
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(class_name, p) ASSERT((p)->IsKindOf(RUNTIME_CLASS(class_name)))
#define DEBUG_ONLY(f) ((void)0)
#define UNUSED_ALWAYS(x) ((void)(x))
#define AFXASSUME(cond) ((void)0)
#define ENSURE(cond) do { if (!(cond)) AfxThrowInvalidArgException(); } while (0)
#define ENSURE_ARG(cond) ENSURE(cond)

// Opaque iteration position of lists and maps.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

// Static registration levels. Registrations (run-time classes, registered messages,
// singletons) of the framework run first, then those of the toolkit, then the
// program's own static objects. A library declares its level with the compile
// definition FW_REGISTRATION_LEVEL (framework 1000, toolkit 2000); code without it
// registers at the default level, after all levelled ones.
#define FW_LEVEL_FRAMEWORK 1000
#define FW_LEVEL_TOOLKIT 2000
#ifdef FW_REGISTRATION_LEVEL
#define FW_REGISTRATION_ATTR __attribute__((init_priority(FW_REGISTRATION_LEVEL)))
#else
#define FW_REGISTRATION_ATTR
#endif

// Module state: the instance of the program and the module resources are loaded from.
HINSTANCE AFXAPI AfxGetInstanceHandle();
void AFXAPI AfxSetInstanceHandle(HINSTANCE hInst);
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInst);
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Throw helpers (exceptions are thrown as pointers and deleted with Delete()).
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
