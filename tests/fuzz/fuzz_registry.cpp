// Hostile-input runs of the registry-archive reader: an archive image kept in the registry
// as a section (size, integrity text, generator, layout values) with blocks of lines.
//
// An input is a snapshot of registry values: records of
//   key name length (1 byte), key name, value name length (1 byte), value name,
//   type (4 bytes), data length (2 bytes), data
// where the key name is relative to the section ("" is the section itself, a name that
// starts with '#' is relative to the staged copy of an interrupted save). The harness
// writes the snapshot under a scratch key and loads the image from there; the seeds are
// snapshots of sections our writer saved.
#include <gtest/gtest.h>

#include <framework/framework.h>

#include <cstring>

#include "ExtRegistry.h"
#include "ExtRegistryArchive.h"
#include "FuzzArchive.h"

using namespace telv_fuzz;

namespace
{
std::string ScratchRoot()
{
    return "Software\\TelvFuzz\\" + std::to_string(::GetCurrentProcessId());
}

std::string SectionPath() { return ScratchRoot() + "\\Section"; }

void DeleteTree(const std::string& path)
{
    CExtRegistry key;
    if (key.Open(HKEY_CURRENT_USER, path.c_str(), KEY_READ | KEY_WRITE)) {
        DeleteRegistrySubkeysRecursive(key.m_hKey);
        key.Close();
        ::RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
    }
}

void ClearScratch()
{
    DeleteTree(SectionPath());
    DeleteTree(RegistryStagingPath(SectionPath().c_str()));
}

// Writes a snapshot; a record that runs past the end ends it (the harness's own format).
void ApplySnapshot(const Bytes& s)
{
    size_t at = 0;
    auto take = [&](size_t n) -> const unsigned char* {
        if (at + n > s.size())
            return nullptr;
        const unsigned char* p = s.data() + at;
        at += n;
        return p;
    };
    for (;;) {
        const unsigned char* n = take(1);
        if (!n)
            return;
        const unsigned char* key = take(*n);
        const unsigned char* vn = key ? take(1) : nullptr;
        const unsigned char* value = vn ? take(*vn) : nullptr;
        const unsigned char* type = value ? take(4) : nullptr;
        const unsigned char* len = type ? take(2) : nullptr;
        const unsigned char* data = len ? take(len[0] | len[1] << 8) : nullptr;
        if (!data)
            return;
        std::string keyName(reinterpret_cast<const char*>(key), *n);
        std::string path = SectionPath();
        if (!keyName.empty() && keyName[0] == '#') {
            path = RegistryStagingPath(path.c_str());
            keyName.erase(0, 1);
        }
        if (keyName.find('\0') != std::string::npos || keyName.find("..") != std::string::npos)
            continue;
        if (!keyName.empty())
            path += "\\" + keyName;
        HKEY h = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
            != ERROR_SUCCESS)
            continue;
        const std::string valueName(reinterpret_cast<const char*>(value), *vn);
        DWORD dwType;
        std::memcpy(&dwType, type, 4);
        ::RegSetValueExA(h, valueName.c_str(), 0, dwType, data, len[0] | len[1] << 8);
        ::RegCloseKey(h);
    }
}

void Put(Bytes& s, const std::string& key, const std::string& name, DWORD type, const BYTE* data, DWORD size)
{
    s.push_back(static_cast<unsigned char>(key.size()));
    s.insert(s.end(), key.begin(), key.end());
    s.push_back(static_cast<unsigned char>(name.size()));
    s.insert(s.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<unsigned char>(type >> (8 * i)));
    s.push_back(static_cast<unsigned char>(size));
    s.push_back(static_cast<unsigned char>(size >> 8));
    s.insert(s.end(), data, data + size);
}

// Reads the values of one key and its subkeys into snapshot records.
void Export(Bytes& s, const std::string& path, const std::string& prefix, const std::string& sub)
{
    const std::string full = sub.empty() ? path : path + "\\" + sub;
    HKEY h = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLen = sizeof name, type = 0;
        BYTE data[1024];
        DWORD dataLen = sizeof data;
        if (::RegEnumValueA(h, i, name, &nameLen, nullptr, &type, data, &dataLen) != ERROR_SUCCESS)
            break;
        Put(s, prefix + sub, std::string(name, nameLen), type, data, dataLen);
    }
    std::vector<std::string> subs;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLen = sizeof name;
        if (::RegEnumKeyExA(h, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subs.push_back(std::string(name, nameLen));
    }
    ::RegCloseKey(h);
    for (const std::string& k : subs)
        Export(s, path, prefix, sub.empty() ? k : sub + "\\" + k);
}

Bytes SaveImage(const Bytes& image)
{
    CMemFile file;
    if (!image.empty())
        file.Write(image.data(), static_cast<UINT>(image.size()));
    RegistryArchiveSave(file, SectionPath().c_str(), HKEY_CURRENT_USER);
    Bytes snap;
    Export(snap, SectionPath(), "", "");
    return snap;
}

Bytes ImageOf(CFile& file)
{
    file.SeekToBegin();
    Bytes b(static_cast<size_t>(file.GetLength()));
    if (!b.empty())
        file.Read(b.data(), static_cast<UINT>(b.size()));
    return b;
}

Verdict RunRegistry(const Bytes& input)
{
    ClearScratch();
    ApplySnapshot(input);
    CMemFile file;
    const bool ok = RegistryArchiveLoad(file, SectionPath().c_str(), HKEY_CURRENT_USER);
    // The section as loaded: saved again, it must load to the same image.
    const Bytes image = ImageOf(file);
    ClearScratch();
    if (!ok) {
        if (!image.empty())
            return Verdict::Fault("a refused image left bytes in the file");
        return Verdict::Refused();
    }
    const Bytes snap = SaveImage(image);
    CMemFile again;
    const bool ok2 = RegistryArchiveLoad(again, SectionPath().c_str(), HKEY_CURRENT_USER);
    ClearScratch();
    if (!ok2 || ImageOf(again) != image)
        return Verdict::Fault("a saved image does not load back the same");
    return Verdict::Loaded(snap);
}

Target RegistryTarget()
{
    Target t;
    t.name = "registry";
    ClearScratch();
    // A short image (one line, partly filled), a longer one over two blocks of lines, an
    // empty one, and a staged copy of an interrupted save (the section itself gone).
    Bytes small = StoreArchive([](CArchive& ar) {
        CStringArray a;
        a.Add("Werkzeuge");
        a.Serialize(ar);
    });
    t.seeds.push_back(SaveImage(small));
    ClearScratch();
    Bytes big;
    for (int i = 0; i < 16 * 130 + 5; ++i)
        big.push_back(static_cast<unsigned char>(i * 7));
    t.seeds.push_back(SaveImage(big));
    ClearScratch();
    t.seeds.push_back(SaveImage(Bytes()));
    ClearScratch();
    SaveImage(small);
    Bytes staged;
    Export(staged, SectionPath(), "#", "");
    t.seeds.push_back(staged);
    ClearScratch();
    t.run = RunRegistry;
    return t;
}
}  // namespace

TEST(FuzzRegistry, SeedsLoad)
{
    const Target t = RegistryTarget();
    // The seeds are what the writer left; the loader takes each of them.
    for (size_t i = 0; i < t.seeds.size(); ++i) {
        const Verdict v = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << i << ": " << v.detail;
    }
    EXPECT_GT(t.seeds[1].size(), 16u * 130u);
}

TEST(FuzzRegistry, MutatedSections)
{
    RunFromEnvironment(RegistryTarget(), 400);
    ClearScratch();
    DeleteTree(ScratchRoot());
}
