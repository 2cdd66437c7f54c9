// Version detection against simulated systems: the answering function is replaced by
// one that says yes only to the injected version.
#include <gtest/gtest.h>
#include "ExtOsVersion.h"

namespace {

struct SimulatedSystem
{
    DWORD major, minor;
    int   sp;          // -1: no service-pack level answers yes
    BYTE  product;
    DWORD platform;
};

SimulatedSystem g_sim;
int g_calls = 0;

BOOL WINAPI SimulatedVerify(LPOSVERSIONINFOEXA info, DWORD mask, DWORDLONG)
{
    ++g_calls;
    switch (mask) {
    case VER_MAJORVERSION: return info->dwMajorVersion == g_sim.major;
    case VER_MINORVERSION: return info->dwMinorVersion == g_sim.minor;
    case VER_SERVICEPACKMAJOR: return g_sim.sp >= 0 && info->wServicePackMajor == g_sim.sp;
    case VER_PRODUCT_TYPE: return info->wProductType == g_sim.product;
    case VER_PLATFORMID: return info->dwPlatformId == g_sim.platform;
    default: return FALSE;
    }
}

class OsVersion : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = SetOsVersionVerifier(&SimulatedVerify); g_calls = 0; }
    void TearDown() override { SetOsVersionVerifier(m_previous); }
    PFN_EXT_VERIFY_VERSION_INFO m_previous = nullptr;
};

} // namespace

TEST_F(OsVersion, DetectsInjectedVersions)
{
    struct Row { SimulatedSystem sys; bool found; DWORD major, minor; WORD sp; BYTE product; };
    const Row rows[] = {
        // table rows
        { { 6, 3, 0, 1, 2 }, true, 6, 3, 0, 1 },
        { { 6, 1, 1, 1, 2 }, true, 6, 1, 1, 1 },
        { { 6, 1, 0, 3, 2 }, true, 6, 1, 0, 3 },
        { { 5, 1, 3, 1, 2 }, true, 5, 1, 3, 1 },
        { { 5, 1, 4, 1, 2 }, true, 5, 1, 4, 1 },
        { { 5, 2, 2, 3, 2 }, true, 5, 2, 2, 3 },
        { { 6, 0, 2, 2, 2 }, true, 6, 0, 2, 2 },
        // Windows 2000 has rows of its own
        { { 5, 0, 4, 1, 2 }, true, 5, 0, 4, 1 },
        { { 5, 0, 0, 3, 2 }, true, 5, 0, 0, 3 },
        // found by the scan: service pack scanned from 1 while the first minor tried matched
        { { 10, 0, -1, 1, 2 }, true, 10, 0, 0, 1 },
        { { 10, 0, 2, 1, 2 }, true, 10, 0, 2, 1 },
        { { 6, 4, 1, 1, 2 }, true, 6, 4, 1, 1 },
        // major 6 scanned from minor 3, so 6.3 with an unknown service pack takes the scan
        { { 6, 3, 3, 1, 2 }, true, 6, 3, 3, 1 },
        // nothing matches
        { { 4, 0, 0, 1, 2 }, false, 0, 0, 0, 0 },
        { { 11, 0, 0, 1, 2 }, false, 0, 0, 0, 0 },
        { { 5, 3, 0, 1, 2 }, false, 0, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        g_sim = row.sys;
        EXT_OS_VERSION_RECORD rec = { 0, 0, 0, 0 };
        SCOPED_TRACE(testing::Message() << row.sys.major << "." << row.sys.minor << " sp "
                                        << row.sys.sp);
        ASSERT_EQ(row.found, DetectOsVersion(rec));
        EXPECT_EQ(row.major, rec.m_dwMajorVersion);
        EXPECT_EQ(row.minor, rec.m_dwMinorVersion);
        EXPECT_EQ(row.sp, rec.m_wServicePackMajor);
        EXPECT_EQ(row.product, rec.m_nProductType);
    }
}

TEST_F(OsVersion, ScanStartsServicePackAtZeroAfterAMissedMinor)
{
    // 7.2: minors 0 and 1 miss first, so service pack 0 is tried and matches.
    g_sim = { 7, 2, 0, 1, 2 };
    EXT_OS_VERSION_RECORD rec = { 0, 0, 9, 0 };
    ASSERT_TRUE(DetectOsVersionByScan(rec));
    EXPECT_EQ(7u, rec.m_dwMajorVersion);
    EXPECT_EQ(2u, rec.m_dwMinorVersion);
    EXPECT_EQ(0, rec.m_wServicePackMajor);
    // The table alone does not know 7.2 and leaves the record as it was.
    EXT_OS_VERSION_RECORD untouched = { 1, 2, 3, 4 };
    EXPECT_FALSE(DetectOsVersionFromTable(untouched));
    EXPECT_EQ(1u, untouched.m_dwMajorVersion);
    EXPECT_EQ(3, untouched.m_wServicePackMajor);
}

TEST_F(OsVersion, ProductTypeAndPlatform)
{
    const BYTE products[][2] = { { 1, 1 }, { 3, 3 }, { 2, 2 }, { 0, 0 }, { 7, 0 } };
    for (const auto& p : products) {
        g_sim = { 6, 1, 0, p[0], 2 };
        EXPECT_EQ(p[1], GetOsProductType());
    }
    const DWORD platforms[][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 2 } };
    for (const auto& p : platforms) {
        g_sim = { 6, 1, 0, 1, p[0] };
        EXPECT_EQ(p[1], GetOsPlatformId());
    }
}

TEST_F(OsVersion, VersionRecordFillsThreeFieldsOnly)
{
    g_sim = { 6, 1, 1, 1, 2 };
    OSVERSIONINFOA info;
    memset(&info, 0x5A, sizeof(info));
    ASSERT_EQ(1, GetOsVersionRecord(info));
    EXPECT_EQ(6u, info.dwMajorVersion);
    EXPECT_EQ(1u, info.dwMinorVersion);
    EXPECT_EQ(2u, info.dwPlatformId);
    EXPECT_EQ(0x5A5A5A5Au, info.dwBuildNumber);
    EXPECT_EQ(0x5A5A5A5Au, info.dwOSVersionInfoSize);

    g_sim = { 4, 0, 0, 1, 2 };
    OSVERSIONINFOA failed;
    memset(&failed, 0, sizeof(failed));
    EXPECT_EQ(0, GetOsVersionRecord(failed));
    EXPECT_EQ(0u, failed.dwMajorVersion);
    EXPECT_EQ(0u, failed.dwPlatformId);
}

TEST(OsVersionLive, RealSystemIsFound)
{
    // Wine answers like a current Windows: whatever it reports, detection must find it
    // and agree with the system's own major version question.
    EXT_OS_VERSION_RECORD rec = { 0, 0, 0, 0 };
    ASSERT_TRUE(DetectOsVersion(rec));
    EXPECT_GE(rec.m_dwMajorVersion, 5u);
    EXPECT_TRUE(IsOsMajorVersion(rec.m_dwMajorVersion));
    EXPECT_TRUE(IsOsMinorVersion(rec.m_dwMinorVersion));
    EXPECT_EQ(2u, GetOsPlatformId());
}
