// Registry store of archive images: exact layout, integrity text, failures on damaged
// lines, and the staged save that never loses a complete image.
#include <gtest/gtest.h>
#include "ExtRegistry.h"
#include "ExtRegistryArchive.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Parent key of everything the fixture stores; Wipe removes it whole. The section sits one level
// below, so a staging key placed beside it would show up among the subkeys of this root.
const char* const kRoot = "Software\\ZzToolkitTests";
const char* const kPath = "Software\\ZzToolkitTests\\Section";

// Repeatable test bytes that differ by seed. The i >> 5 term keeps the sequence from repeating
// every 256 bytes: with seed 7, byte 0 is 119 and byte 256 is 127, so swapped or misplaced lines
// change the image.
std::vector<BYTE> Pattern(size_t n, unsigned seed = 7)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>((i * 31 + seed * 17 + (i >> 5)) & 0xFF);
    return v;
}

// Textbook ELF hash of one byte sequence.
DWORD ElfHash(const std::vector<BYTE>& bytes)
{
    DWORD h = 0;
    for (BYTE c : bytes) {
        h = (h << 4) + c;
        DWORD g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        // The top nibble has been folded into bits 4 to 7 and is cleared here, so h stays below
        // 2^28 and the next shift by four drops no bits.
        h &= ~g;
    }
    return h;
}

// Reads a value as text. A missing key or a failed query comes back as a marker string, so a
// comparison fails with a readable message. The type is not written when the key cannot be opened.
std::string ValueString(const char* path, const char* name, DWORD* type = nullptr)
{
    char buf[256] = { 0 };
    // One byte less than the buffer, so the last zero of the cleared array still ends the text if
    // the stored string carries no terminator.
    DWORD size = sizeof(buf) - 1, t = 0;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<no key>";
    LONG rc = RegQueryValueExA(h, name, nullptr, &t, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    if (type)
        *type = t;
    return rc == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

// Returns the sentinel 0xDEADBEEF for a missing key, a missing value or another type. A stored 0
// therefore stays distinguishable from nothing stored, which the empty image check relies on.
DWORD ValueDword(const char* path, const char* name)
{
    DWORD v = 0xDEADBEEF, size = sizeof(v), t = 0;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    RegQueryValueExA(h, name, nullptr, &t, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(h);
    return t == REG_DWORD ? v : 0xDEADBEEF;
}

// Lists value names in enumeration order. A key that cannot be opened gives an empty list too, so
// an empty result alone does not prove that the key exists.
std::vector<std::string> ValueNames(const std::string& path)
{
    std::vector<std::string> names;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // In and out parameter: the call overwrites it with the length of the name found, so it
        // must be set back to the full buffer size on each pass.
        DWORD len = sizeof(name);
        if (RegEnumValueA(h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(h);
    return names;
}

std::vector<std::string> SubkeyNames(const std::string& path)
{
    std::vector<std::string> names;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD len = sizeof(name);
        if (RegEnumKeyExA(h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(h);
    return names;
}

std::vector<BYTE> LineBytes(DWORD line)
{
    char path[256], name[32];
    std::snprintf(path, sizeof(path), "%s\\block_0x%08lX", kPath, line >> 7);
    std::snprintf(name, sizeof(name), "data_0x%08lX", static_cast<unsigned long>(line));
    // Wider than the 16 bytes of a regular line, so an overlong line can be read back as it is;
    // the resize below then cuts the vector to the stored size.
    std::vector<BYTE> v(64);
    DWORD size = 64, t = 0;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return {};
    LONG rc = RegQueryValueExA(h, name, nullptr, &t, v.data(), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || t != REG_BINARY)
        return {};
    v.resize(size);
    return v;
}

// Overwrites a line in a block that must already exist; the key is opened, not created. The type
// parameter allows the same bytes to be stored under a wrong type. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void SetLine(DWORD line, const std::vector<BYTE>& bytes, DWORD type = REG_BINARY)
{
    char path[256], name[32];
    std::snprintf(path, sizeof(path), "%s\\block_0x%08lX", kPath, line >> 7);
    std::snprintf(name, sizeof(name), "data_0x%08lX", static_cast<unsigned long>(line));
    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_WRITE, &h));
    RegSetValueExA(h, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(h);
}

// Wipes before and after each test, so keys left by an aborted run cannot influence the next one.
class RegistryArchive : public ::testing::Test
{
protected:
    void SetUp() override { Wipe(); }
    void TearDown() override { Wipe(); }
    // The subkeys go first because RegDeleteKeyA refuses a key that still has children. A root
    // that does not exist is simply skipped.
    static void Wipe()
    {
        HKEY h;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS) {
            DeleteRegistrySubkeysRecursive(h);
            RegCloseKey(h);
            RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
        }
    }
    // An empty vector may pass a null pointer with size 0, which has to succeed; a null pointer
    // with a nonzero size is refused, as DamagedImagesFailToLoad checks.
    static bool Save(const std::vector<BYTE>& v)
    {
        return RegistryImageSave(v.data(), static_cast<DWORD>(v.size()), kPath, HKEY_CURRENT_USER);
    }
    static bool Load(std::vector<BYTE>& v) { return RegistryImageLoad(v, kPath, HKEY_CURRENT_USER); }
};

} // namespace

TEST(IntegrityCheckSum, TextAndLanes)
{
    CExtIntegrityCheckSum none;
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", none.ToHexText());

    // Bytes are dealt to the four lanes in turn: 'a' to lane 0, 'b' to lane 1, 'c' to lane 2. Lane
    // 3 gets nothing and stays zero. Each lane prints its high byte first, hence 00 00 00 61.
    CExtIntegrityCheckSum abc;
    abc.Update(reinterpret_cast<const BYTE*>("abc"), 3);
    EXPECT_EQ("00 00 00 61 00 00 00 62 00 00 00 63 00 00 00 00", abc.ToHexText());
    // Sixteen bytes at two digits each plus fifteen separating blanks: 32 + 15 = 47.
    EXPECT_EQ(47u, abc.ToHexText().size());

    // Each lane is the ELF hash of every fourth byte; long runs of 0xFF exercise the
    // folding of the top nibble.
    const std::vector<BYTE> data = Pattern(1000, 3);
    std::vector<BYTE> lanes[4];
    for (size_t i = 0; i < data.size(); ++i)
        lanes[i % 4].push_back(data[i]);
    CExtIntegrityCheckSum whole;
    whole.Update(data.data(), data.size());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ElfHash(lanes[k]), whole.m_arrLanes[k]) << "lane " << k;
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%02X %02X %02X %02X", (unsigned)(whole.m_arrLanes[0] >> 24),
                  (unsigned)((whole.m_arrLanes[0] >> 16) & 0xFF), (unsigned)((whole.m_arrLanes[0] >> 8) & 0xFF),
                  (unsigned)(whole.m_arrLanes[0] & 0xFF));
    // Eleven characters cover lane 0 alone: four digit pairs and the three blanks between them.
    EXPECT_EQ(std::string(expected), whole.ToHexText().substr(0, 11));

    // 64 bytes give each lane 16 of 0xFF. The fold first acts on the sixth: h reaches 0x10FFFFEF,
    // the top nibble 1 is folded in as 0x10, and 0x00FFFFFF remains.
    std::vector<BYTE> ff(64, 0xFF);
    CExtIntegrityCheckSum folded;
    folded.Update(ff.data(), ff.size());
    std::vector<BYTE> lane(16, 0xFF);
    EXPECT_EQ(ElfHash(lane), folded.m_arrLanes[0]);
    EXPECT_EQ(0u, folded.m_arrLanes[0] & 0xF0000000u);

    // the result depends on the stream only, not on how it was cut
    CExtIntegrityCheckSum pieces;
    // The cuts after 5 and 6 bytes are not multiples of four, so the lane position must carry over
    // between calls: the single byte of the second call belongs to lane 1, not lane 0.
    pieces.Update(data.data(), 5);
    pieces.Update(data.data() + 5, 1);
    pieces.Update(data.data() + 6, data.size() - 6);
    EXPECT_EQ(whole.ToHexText(), pieces.ToHexText());
}

TEST(LibraryVersion, ValueAndText)
{
    // One byte for each part of the version, highest first; the short form keeps the upper 16 bits
    // only, 0x0304.
    EXPECT_EQ(0x03040000u, GetLibraryVersionDword());
    EXPECT_EQ(0x304u, GetLibraryVersionDword(true));
    EXPECT_EQ("3.4.0.0", GetLibraryVersionText());
    EXPECT_EQ("3,4,0,0", GetLibraryVersionText(','));
}

TEST_F(RegistryArchive, ImageLayoutIsExact)
{
    const std::vector<BYTE> image = Pattern(2049);
    ASSERT_TRUE(Save(image));

    EXPECT_EQ(2049u, ValueDword(kPath, "data_size"));
    EXPECT_EQ(16u, ValueDword(kPath, "data_line_size"));
    // Counted in lines, not bytes: a full block holds 128 * 16 = 2048 bytes.
    EXPECT_EQ(128u, ValueDword(kPath, "data_block_size"));
    EXPECT_EQ(0u, ValueDword(kPath, "data_fmt_rev"));
    DWORD type = 0;
    EXPECT_EQ("Zidi-ZAZ registry archiver rev. 0", ValueString(kPath, "data_generator", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ("Zidi-ZAZ v. 3.4.0.0", ValueString(kPath, "library_version"));
    CExtIntegrityCheckSum sum;
    sum.Update(image.data(), image.size());
    EXPECT_EQ(sum.ToHexText(), ValueString(kPath, "data_integrity", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

    EXPECT_EQ((std::vector<std::string>{ "block_0x00000000", "block_0x00000001" }),
              SubkeyNames(kPath));
    EXPECT_EQ(128u, ValueNames(std::string(kPath) + "\\block_0x00000000").size());
    EXPECT_EQ((std::vector<std::string>{ "data_0x00000080" }),
              ValueNames(std::string(kPath) + "\\block_0x00000001"));
    EXPECT_EQ(std::vector<BYTE>(image.begin(), image.begin() + 16), LineBytes(0));
    EXPECT_EQ(std::vector<BYTE>(image.begin() + 16 * 127, image.begin() + 16 * 128), LineBytes(127));
    EXPECT_EQ(std::vector<BYTE>(1, image[2048]), LineBytes(128));
    // nothing staged is left behind
    EXPECT_EQ((std::vector<std::string>{ "Section" }), SubkeyNames(kRoot));

    std::vector<BYTE> back;
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(image, back);
}

TEST_F(RegistryArchive, LineSplitAndRewrite)
{
    ASSERT_TRUE(Save(Pattern(17)));
    EXPECT_EQ(16u, LineBytes(0).size());
    EXPECT_EQ(1u, LineBytes(1).size());

    // a shorter image replaces the old one completely: no stale lines or blocks
    ASSERT_TRUE(Save(Pattern(3000)));
    // 3000 bytes took 188 lines, 60 of them in a second block. The 16 bytes now saved fill exactly
    // one line, so the other 187 must vanish and no empty second line may appear.
    ASSERT_TRUE(Save(Pattern(16, 9)));
    EXPECT_EQ((std::vector<std::string>{ "block_0x00000000" }), SubkeyNames(kPath));
    EXPECT_EQ((std::vector<std::string>{ "data_0x00000000" }),
              ValueNames(std::string(kPath) + "\\block_0x00000000"));
    std::vector<BYTE> back;
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(Pattern(16, 9), back);

    // an empty image: size 0, no blocks, the checksum of no bytes
    ASSERT_TRUE(Save({}));
    EXPECT_EQ(0u, ValueDword(kPath, "data_size"));
    // An absent key would pass this as well; the size of 0 read just before shows that the section
    // exists.
    EXPECT_TRUE(SubkeyNames(kPath).empty());
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
              ValueString(kPath, "data_integrity"));
}

// Each case starts from a fresh save that is proved to load, applies one kind of damage, and
// expects the load to fail with the vector still empty.
TEST_F(RegistryArchive, DamagedImagesFailToLoad)
{
    const std::vector<BYTE> image = Pattern(100);
    struct Case { const char* what; void (*damage)(); };
    const Case cases[] = {
        { "changed line", [] { auto v = LineBytes(2); v[5] ^= 1; SetLine(2, v); } },
        { "removed line", [] {
              HKEY h;
              RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kPath) + "\\block_0x00000000").c_str(), 0, KEY_WRITE, &h);
              RegDeleteValueA(h, "data_0x00000003");
              RegCloseKey(h); } },
        { "enlarged line", [] { auto v = LineBytes(1); v.push_back(0); SetLine(1, v); } },
        { "shortened last line", [] { auto v = LineBytes(6); v.pop_back(); SetLine(6, v); } },
        { "shortened line", [] { auto v = LineBytes(0); v.resize(8); SetLine(0, v); } },
        { "line of another type", [] { SetLine(4, LineBytes(4), REG_SZ); } },
        { "integrity in lower case", [] {
              std::string t = ValueString(kPath, "data_integrity");
              for (char& ch : t) ch = static_cast<char>(tolower(ch));
              HKEY h;
              RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_WRITE, &h);
              // The size of a REG_SZ value includes the terminating zero, hence the + 1; the case
              // of the digits is then the only difference from the intact text.
              RegSetValueExA(h, "data_integrity", 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()), (DWORD)t.size() + 1);
              RegCloseKey(h); } },
        { "size enlarged", [] {
              // With 101 bytes announced, the last line would have to hold 5 bytes, but 4 are
              // stored.
              HKEY h; DWORD n = 101;
              RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_WRITE, &h);
              RegSetValueExA(h, "data_size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
              RegCloseKey(h); } },
        { "size beyond any image of ours", [] {
              // The largest 32-bit multiple of the line size, just under 4 GB, against seven
              // stored lines; the load has to report failure as for other damage.
              HKEY h; DWORD n = 0xFFFFFFF0u;
              RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_WRITE, &h);
              RegSetValueExA(h, "data_size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
              RegCloseKey(h); } },
        { "size as text", [] {
              HKEY h;
              RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_WRITE, &h);
              // "100" with its zero takes four bytes, as many as a DWORD, so the size gives no
              // hint and only the type can refuse it.
              RegSetValueExA(h, "data_size", 0, REG_SZ, reinterpret_cast<const BYTE*>("100"), 4);
              RegCloseKey(h); } },
    };
    for (const Case& c : cases) {
        // A completed save also leaves no staging key, so the load has no second image to fall
        // back on and must judge the damaged section itself.
        ASSERT_TRUE(Save(image));
        std::vector<BYTE> intact;
        ASSERT_TRUE(Load(intact)) << c.what;
        c.damage();
        std::vector<BYTE> back;
        EXPECT_FALSE(Load(back)) << c.what;
        EXPECT_TRUE(back.empty()) << c.what;
    }
    Wipe();
    std::vector<BYTE> none;
    EXPECT_FALSE(Load(none));
    EXPECT_FALSE(RegistryImageLoad(none, "", HKEY_CURRENT_USER));
    EXPECT_FALSE(RegistryImageSave(image.data(), 100, "", HKEY_CURRENT_USER));
    EXPECT_FALSE(RegistryImageSave(nullptr, 100, kPath, HKEY_CURRENT_USER));
}

// Size 0 settles the load before the rest matters: the three lines of the 40-byte image are still
// there and the integrity text matches nothing, yet the load succeeds with no bytes.
TEST_F(RegistryArchive, ZeroSizeLoadsEmptyWhateverElseIsStored)
{
    ASSERT_TRUE(Save(Pattern(40)));
    HKEY h;
    DWORD zero = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_WRITE, &h));
    RegSetValueExA(h, "data_size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
    RegSetValueExA(h, "data_integrity", 0, REG_SZ, reinterpret_cast<const BYTE*>("junk"), 5);
    RegCloseKey(h);
    std::vector<BYTE> back;
    EXPECT_TRUE(Load(back));
    EXPECT_TRUE(back.empty());
}

TEST_F(RegistryArchive, StagedImageSurvivesAnInterruptedReplace)
{
    // An interrupted save leaves the complete new image staged beside a damaged
    // section: the load takes the staged image.
    const std::vector<BYTE> oldImage = Pattern(300, 1), newImage = Pattern(200, 2);
    ASSERT_TRUE(Save(oldImage));
    // Saving straight to the staging path reproduces the state of a replace stopped halfway,
    // without having to interrupt a real one.
    const std::string staging = RegistryStagingPath(kPath);
    ASSERT_TRUE(RegistryImageSave(newImage.data(), 200, staging.c_str(), HKEY_CURRENT_USER));
    std::vector<BYTE> back;
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(oldImage, back);          // an intact section wins

    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_ALL_ACCESS, &h));
    // Blocks are subkeys, so this takes all lines away while the section key itself remains.
    DeleteRegistrySubkeysRecursive(h);  // the section lost its lines
    RegCloseKey(h);
    back.clear();
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(newImage, back);

    // a damaged staged image does not help a damaged section
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, staging.c_str(), 0, KEY_ALL_ACCESS, &h));
    DeleteRegistrySubkeysRecursive(h);
    RegCloseKey(h);
    // Marker bytes show that a failed load leaves the vector alone; starting from an empty one, a
    // load that cleared it would look the same.
    back.assign(3, 0xAB);
    EXPECT_FALSE(Load(back));
    EXPECT_EQ(std::vector<BYTE>(3, 0xAB), back);   // earlier content is kept, nothing added

    // the next save completes and removes the staging key
    ASSERT_TRUE(Save(newImage));
    EXPECT_EQ((std::vector<std::string>{ "Section" }), SubkeyNames(kRoot));
}

// Wipe depends on this function. The tree has depth (a, b, c) and a sibling (d): a walk that
// advanced its index after each deletion would skip d, which moves to index 0 once a is gone.
TEST_F(RegistryArchive, DeleteSubkeysRecursive)
{
    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZzToolkitTests\\T\\a\\b\\c", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
    RegCloseKey(h);
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZzToolkitTests\\T\\d", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
    RegCloseKey(h);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZzToolkitTests\\T", 0,
                                           KEY_ALL_ACCESS, &h));
    EXPECT_TRUE(DeleteRegistrySubkeysRecursive(h));
    RegCloseKey(h);
    EXPECT_TRUE(SubkeyNames("Software\\ZzToolkitTests\\T").empty());
}

// Runs without the fixture, so it removes its own keys at the end.
TEST(RegistryKeyHolder, TypedQueries)
{
    CExtRegistry key;
    BYTE buf[8];
    char text[9];
    DWORD d = 0;
    // No key is open yet, so queries and writes alike must return false.
    EXPECT_FALSE(key.QueryBytes("x", buf, 8));
    EXPECT_FALSE(key.QueryDword("x", d));
    EXPECT_FALSE(key.QueryString("x", text, 8));
    EXPECT_FALSE(key.SetDword("x", 1));
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\ZzToolkitTests\\Holder", KEY_ALL_ACCESS));
    ASSERT_TRUE(key.SetDword("d", 42));
    ASSERT_TRUE(key.SetBytes("b", reinterpret_cast<const BYTE*>("12345678"), 8));
    // Seven characters and the terminator take eight bytes, so a size of 8 just fits and 7 is
    // refused below.
    ASSERT_TRUE(key.SetString("s", "seven.."));
    EXPECT_TRUE(key.QueryDword("d", d));
    EXPECT_EQ(42u, d);
    EXPECT_FALSE(key.QueryDword("b", d));        // another type
    EXPECT_TRUE(key.QueryBytes("b", buf, 8));
    EXPECT_FALSE(key.QueryBytes("b", buf, 7));   // stored value larger than the buffer
    // The string also occupies eight bytes and would fit, so the refusal can come only from its
    // type.
    EXPECT_FALSE(key.QueryBytes("s", buf, 8));
    EXPECT_TRUE(key.QueryString("s", text, 8));
    EXPECT_STREQ("seven..", text);
    EXPECT_FALSE(key.QueryString("s", text, 7));
    EXPECT_FALSE(key.QueryString("d", text, 8));
    key.Close();
    EXPECT_EQ(nullptr, key.GetKey());
    // Child before parent, since RegDeleteKeyA does not delete a key that has subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZzToolkitTests\\Holder");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZzToolkitTests");
}

TEST_F(RegistryArchive, FileFormsAndTheSilentException)
{
    CMemFile out;
    const std::vector<BYTE> image = Pattern(37);
    out.Write(image.data(), static_cast<UINT>(image.size()));
    // Moves the position behind the last byte; a save that read from the current position would
    // store nothing.
    out.SeekToEnd();
    ASSERT_TRUE(RegistryArchiveSave(out, kPath, HKEY_CURRENT_USER));   // the whole file, from its start
    CMemFile in;
    ASSERT_TRUE(RegistryArchiveLoad(in, kPath, HKEY_CURRENT_USER));
    // The loaded file is rewound, so the Read below starts at the first byte without a seek.
    EXPECT_EQ(0u, in.GetPosition());
    ASSERT_EQ(37u, in.GetLength());
    std::vector<BYTE> back(37);
    in.Read(back.data(), 37);
    EXPECT_EQ(image, back);

    // The final argument true asks for a CUserException on failure; with false, as in the last
    // check of this test, the same failure is only a false result.
    struct Case { const char* what; bool (*call)(); };
    const Case cases[] = {
        { "load of a missing section", [] { CMemFile f; return RegistryArchiveLoad(f, "Software\\ZzToolkitTests\\None", HKEY_CURRENT_USER, true); } },
        { "load without a path", [] { CMemFile f; return RegistryArchiveLoad(f, "", HKEY_CURRENT_USER, true); } },
        { "save without a path", [] { CMemFile f; return RegistryArchiveSave(f, "", HKEY_CURRENT_USER, true); } },
    };
    for (const Case& c : cases) {
        bool bThrown = false;
        try {
            c.call();
        } catch (CUserException* e) {
            bThrown = true;
            // MFC exceptions are thrown by pointer, and the handler that ends them must release
            // them through Delete.
            e->Delete();
        }
        EXPECT_TRUE(bThrown) << c.what;
    }
    CMemFile none;
    EXPECT_FALSE(RegistryArchiveLoad(none, "Software\\ZzToolkitTests\\None", HKEY_CURRENT_USER, false));
}

TEST_F(RegistryArchive, ShortLineFailsEvenWhenTheMissingBytesWouldMatch)
{
    // Every byte alike: a short line followed by stale bytes of the line before would
    // still give the right checksum, so only the size itself can refuse it.
    const std::vector<BYTE> image(32, 0xAA);
    ASSERT_TRUE(Save(image));
    std::vector<BYTE> line = LineBytes(1);
    ASSERT_EQ(16u, line.size());
    line.pop_back();
    SetLine(1, line);
    std::vector<BYTE> back;
    EXPECT_FALSE(Load(back));
    EXPECT_TRUE(back.empty());
}
