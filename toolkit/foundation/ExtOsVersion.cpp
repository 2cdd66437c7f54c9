/*
 * Turns yes/no answers about single version fields into a full version record. Each probe zeroes a
 * structure, fills in one field and passes it to VerifyOne, which picks the function that answers.
 * GetOsVersionRecord is the outermost step: it clears a record, lets DetectOsVersion try the table
 * and then the scan, and adds the platform id. The verifier pointer is a plain global shared by
 * all probes, so swap it only while no other thread is probing.
 */
#include "ExtOsVersion.h"

#include <cstring>

namespace {

// Null stands for the system's function. Keep the initialiser a constant: the global paint manager
// holder probes the version in its constructor, during static initialisation.
PFN_EXT_VERIFY_VERSION_INFO g_pfnVerifyVersionInfo = nullptr;

// Asks whether the fields named by dwTypeMask equal those in info. A call that fails also gives
// FALSE, so callers take an error as "no match".
BOOL VerifyOne(OSVERSIONINFOEXA& info, DWORD dwTypeMask)
{
    const DWORDLONG condition = ::VerSetConditionMask(0, dwTypeMask, VER_EQUAL);
    PFN_EXT_VERIFY_VERSION_INFO pfn =
        g_pfnVerifyVersionInfo != nullptr ? g_pfnVerifyVersionInfo : &::VerifyVersionInfoA;
    return pfn(&info, dwTypeMask, condition);
}

OSVERSIONINFOEXA ZeroedInfo()
{
    OSVERSIONINFOEXA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    return info;
}

struct KnownVersion
{
    DWORD dwMajor;
    DWORD dwMinor;
    WORD  wServicePack;
};

// Search order matters: the first row that matches wins. Windows 2000 (5.0) has rows
// of its own at the end, since the scan does not look below major 6.
const KnownVersion g_knownVersions[] = {
    { 6, 3, 0 }, { 6, 2, 0 }, { 6, 1, 1 }, { 6, 1, 0 },
    { 5, 1, 3 }, { 5, 1, 2 }, { 5, 1, 1 }, { 5, 1, 0 },
    { 6, 0, 2 }, { 6, 0, 1 }, { 6, 0, 0 },
    { 5, 2, 2 }, { 5, 2, 1 }, { 5, 2, 0 },
    { 5, 1, 4 },
    { 5, 0, 4 }, { 5, 0, 3 }, { 5, 0, 2 }, { 5, 0, 1 }, { 5, 0, 0 },
};

} // namespace

PFN_EXT_VERIFY_VERSION_INFO SetOsVersionVerifier(PFN_EXT_VERIFY_VERSION_INFO pfn)
{
    // A null result means the system's function was in use; passing the result back later restores
    // the earlier state either way.
    PFN_EXT_VERIFY_VERSION_INFO previous = g_pfnVerifyVersionInfo;
    g_pfnVerifyVersionInfo = pfn;
    return previous;
}

bool IsOsMajorVersion(DWORD dwMajor)
{
    OSVERSIONINFOEXA info = ZeroedInfo();
    info.dwMajorVersion = dwMajor;
    return VerifyOne(info, VER_MAJORVERSION) != FALSE;
}

bool IsOsMinorVersion(DWORD dwMinor)
{
    OSVERSIONINFOEXA info = ZeroedInfo();
    info.dwMinorVersion = dwMinor;
    return VerifyOne(info, VER_MINORVERSION) != FALSE;
}

bool IsOsServicePackMajor(WORD wServicePackMajor)
{
    OSVERSIONINFOEXA info = ZeroedInfo();
    info.wServicePackMajor = wServicePackMajor;
    return VerifyOne(info, VER_SERVICEPACKMAJOR) != FALSE;
}

bool IsOsProductType(BYTE nProductType)
{
    OSVERSIONINFOEXA info = ZeroedInfo();
    info.wProductType = nProductType;
    return VerifyOne(info, VER_PRODUCT_TYPE) != FALSE;
}

BYTE GetOsProductType()
{
    if (IsOsProductType(VER_NT_WORKSTATION))
        return VER_NT_WORKSTATION;
    if (IsOsProductType(VER_NT_SERVER))
        return VER_NT_SERVER;
    if (IsOsProductType(VER_NT_DOMAIN_CONTROLLER))
        return VER_NT_DOMAIN_CONTROLLER;
    return 0;
}

DWORD GetOsPlatformId()
{
    for (DWORD dwPlatform = 0; dwPlatform <= 2; ++dwPlatform) {
        OSVERSIONINFOEXA info = ZeroedInfo();
        info.dwPlatformId = dwPlatform;
        if (VerifyOne(info, VER_PLATFORMID))
            return dwPlatform;
    }
    // No platform answered yes, so the NT family (2) is assumed.
    return 2;
}

bool DetectOsVersionFromTable(EXT_OS_VERSION_RECORD& rec)
{
    for (const KnownVersion& row : g_knownVersions) {
        // Three separate questions must all be answered yes. On 6.1 with service pack 1 the rows
        // for 6.3 and 6.2 fail on the minor, and the third row matches.
        if (IsOsMajorVersion(row.dwMajor) && IsOsMinorVersion(row.dwMinor)
            && IsOsServicePackMajor(row.wServicePack)) {
            rec.m_dwMajorVersion = row.dwMajor;
            rec.m_dwMinorVersion = row.dwMinor;
            rec.m_wServicePackMajor = row.wServicePack;
            rec.m_nProductType = GetOsProductType();
            return true;
        }
    }
    return false;
}

bool DetectOsVersionByScan(EXT_OS_VERSION_RECORD& rec)
{
    // Within major 6 the scan starts at minor 3, as the table already covers 6.0 to 6.2; when
    // major 6 does not match, later majors start at minor 0.
    DWORD dwFirstMinor = 3;
    bool bFirstTry = true;
    for (DWORD dwMajor = 6; dwMajor <= 10; ++dwMajor) {
        if (!IsOsMajorVersion(dwMajor)) {
            dwFirstMinor = 0;
            continue;
        }
        for (DWORD dwMinor = dwFirstMinor; dwMinor <= 5; ++dwMinor) {
            if (!IsOsMinorVersion(dwMinor)) {
                bFirstTry = false;
                continue;
            }
            rec.m_dwMajorVersion = dwMajor;
            rec.m_dwMinorVersion = dwMinor;
            rec.m_nProductType = GetOsProductType();
            // Probing starts at 1 until some minor has been refused: for 6.3 the table has already
            // tried pack 0. If no pack matches, the field keeps the caller's value and the version
            // still counts as found.
            for (WORD wSp = bFirstTry ? 1 : 0; wSp <= 4; ++wSp) {
                if (IsOsServicePackMajor(wSp)) {
                    rec.m_wServicePackMajor = wSp;
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

bool DetectOsVersion(EXT_OS_VERSION_RECORD& rec)
{
    if (DetectOsVersionFromTable(rec))
        return true;
    return DetectOsVersionByScan(rec);
}

int GetOsVersionRecord(OSVERSIONINFOA& info)
{
    EXT_OS_VERSION_RECORD rec;
    // The scan may leave the service pack unset, so the record has to start at zero.
    std::memset(&rec, 0, sizeof(rec));
    if (!DetectOsVersion(rec))
        return 0;
    info.dwMajorVersion = rec.m_dwMajorVersion;
    info.dwMinorVersion = rec.m_dwMinorVersion;
    info.dwPlatformId = GetOsPlatformId();
    return 1;
}
