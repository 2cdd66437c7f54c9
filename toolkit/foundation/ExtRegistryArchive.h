// The registry archive: a framework archive image kept in the per-user registry profile.
// Callers serialise into an in-memory file and save it, or load into one and read back.
#pragma once

#include <framework/framework.h>

#include "ExtRegistry.h"

// "Software\<company>\<product>\ZidiZAZ\Profiles\<profile>\<section>", with carriage
// return, tab, line feed, '?' and '*' replaced by '_'.
CString BuildProfileRegistryPath(LPCTSTR strSectionName, LPCTSTR strProfileName,
                                 LPCTSTR strCompanyKey, LPCTSTR strProductKey);

// The whole file from its start goes to the registry. A failure returns false, or throws
// the framework's user exception when asked (creating the key fails quietly always).
bool RegistryArchiveSave(CFile& file, LPCTSTR strKeyPath, HKEY hKeyRoot,
                         bool bEnableThrowExceptions = false);
// The stored image is written to the file, which is left at its start. A damaged or
// missing image fails (or throws the user exception when asked).
bool RegistryArchiveLoad(CFile& file, LPCTSTR strKeyPath, HKEY hKeyRoot,
                         bool bEnableThrowExceptions = false);
