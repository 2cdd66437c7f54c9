/*
 * Checks CProfileStore against the live registry of the current user. Values written through the
 * store are looked up again with plain registry calls, so the key path is verified independently
 * of the store's own readers, and are then read back through the store. The tests that write use
 * the same key and remove its whole tree as their last step.
 */
#include <framework/framework.h>
#include <gtest/gtest.h>

namespace {
const char kKey[] = "Telv-Monitor-Test";
const char kApp[] = "ProfileTest";

bool ValueExists(const char* section, const char* entry)
{
    CString path;
    path.Format("Software\\%s\\%s\\%s", kKey, kApp, section);
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    // With null for type, data and size, the query only answers whether the entry exists.
    bool ok = RegQueryValueExA(h, entry, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok;
}
}

TEST(Profile, ValuesLiveUnderSoftwareKeyAppSection)
{
    CProfileStore p(kKey, kApp);
    ASSERT_TRUE(p.WriteProfileInt("Options", "TimerMeasurement", 40));
    ASSERT_TRUE(p.WriteProfileString("Options", "StreamDirectory", "C:\\Messungen"));
    // The zero inside the data shows that the length, not a terminator, decides where it ends.
    BYTE data[5] = {1, 2, 3, 0, 5};
    ASSERT_TRUE(p.WriteProfileBinary("Dialogs", "Placement", data, sizeof data));
    EXPECT_TRUE(ValueExists("Options", "TimerMeasurement"));

    EXPECT_EQ(p.GetProfileInt("Options", "TimerMeasurement", 0), 40u);
    EXPECT_EQ(p.GetProfileString("Options", "StreamDirectory"), "C:\\Messungen");
    LPBYTE back = nullptr;
    UINT n = 0;
    ASSERT_TRUE(p.GetProfileBinary("Dialogs", "Placement", &back, &n));
    ASSERT_EQ(n, 5u);
    EXPECT_EQ(memcmp(back, data, 5), 0);
    // The block belongs to the caller once the read succeeds.
    delete[] back;

    // Defaults for what is missing or of the wrong type.
    EXPECT_EQ(p.GetProfileInt("Options", "Missing", 7), 7u);
    EXPECT_EQ(p.GetProfileInt("Options", "StreamDirectory", 9), 9u);
    EXPECT_EQ(p.GetProfileString("Options", "TimerMeasurement", "def"), "def");
    // back still holds the freed address here, so the failing call has to reset it to null.
    EXPECT_FALSE(p.GetProfileBinary("Options", "StreamDirectory", &back, &n));
    EXPECT_EQ(back, nullptr);

    // A null value removes the entry, a null entry the whole section.
    EXPECT_TRUE(p.WriteProfileString("Options", "StreamDirectory", nullptr));
    EXPECT_FALSE(ValueExists("Options", "StreamDirectory"));
    EXPECT_TRUE(p.WriteProfileString("Options", nullptr, nullptr));
    EXPECT_FALSE(ValueExists("Options", "TimerMeasurement"));
    // The Dialogs section still exists, so the delete has to cope with subkeys.
    EXPECT_TRUE(CProfileStore::DeleteKeyTree(HKEY_CURRENT_USER, CString("Software\\") + kKey));
}

TEST(Profile, WithoutAKeyNothingIsStored)
{
    CProfileStore p;
    EXPECT_FALSE(p.WriteProfileInt("Options", "X", 1));
    EXPECT_EQ(p.GetProfileInt("Options", "X", 5), 5u);
    EXPECT_EQ(p.GetProfileString("Options", "X", "d"), "d");
}

TEST(Profile, StringWithoutTerminatorIsReadSafely)
{
    CProfileStore p(kKey, kApp);
    HKEY h = p.GetSectionKey("Raw");
    ASSERT_NE(h, nullptr);
    const char raw[3] = {'a', 'b', 'c'}; // stored without its terminator
    RegSetValueExA(h, "NoNul", 0, REG_SZ, (const BYTE*)raw, 3);
    RegCloseKey(h);
    EXPECT_EQ(p.GetProfileString("Raw", "NoNul"), "abc");
    CProfileStore::DeleteKeyTree(HKEY_CURRENT_USER, CString("Software\\") + kKey);
}
