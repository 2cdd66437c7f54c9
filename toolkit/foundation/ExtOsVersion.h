// Operating-system version detection.
//
// The toolkit finds the Windows version by asking VerifyVersionInfo yes/no questions:
// first against a table of known versions, then by scanning majors 6 to 10. The
// answering function can be replaced (tests inject a simulated system).
#pragma once

#include <windows.h>

struct EXT_OS_VERSION_RECORD
{
    DWORD m_dwMajorVersion;
    DWORD m_dwMinorVersion;
    WORD  m_wServicePackMajor;
    BYTE  m_nProductType;   // 1 workstation, 2 domain controller, 3 server, 0 none
};

// Signature of VerifyVersionInfoA.
typedef BOOL (WINAPI* PFN_EXT_VERIFY_VERSION_INFO)(LPOSVERSIONINFOEXA, DWORD, DWORDLONG);

// Replaces the function that answers the version questions; null restores the system's.
// Returns the previous function.
PFN_EXT_VERIFY_VERSION_INFO SetOsVersionVerifier(PFN_EXT_VERIFY_VERSION_INFO pfn);

bool IsOsMajorVersion(DWORD dwMajor);
bool IsOsMinorVersion(DWORD dwMinor);
bool IsOsServicePackMajor(WORD wServicePackMajor);
bool IsOsProductType(BYTE nProductType);

BYTE  GetOsProductType();
DWORD GetOsPlatformId();

bool DetectOsVersionFromTable(EXT_OS_VERSION_RECORD& rec);
bool DetectOsVersionByScan(EXT_OS_VERSION_RECORD& rec);
bool DetectOsVersion(EXT_OS_VERSION_RECORD& rec);

// Fills dwMajorVersion, dwMinorVersion and dwPlatformId; other fields stay as they were.
// 1 on success, 0 when detection fails (the structure is then untouched).
int GetOsVersionRecord(OSVERSIONINFOA& info);
