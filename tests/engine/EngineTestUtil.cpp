/*
 * Gives the engine tests a private folder on disk, raw records that can be told apart, and
 * whole-file reading and writing. A test makes a CTempFolder, builds paths with its File method
 * and passes them to the file helpers; the folder goes with the object. The file helpers report
 * failure through their return value and fail no test themselves.
 */
#include "EngineTestUtil.h"

#include <cstdio>
#include <cstring>

CTempFolder::CTempFolder()
{
    char base[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, base);
    static LONG counter = 0;
    // The process id in the name separates test programs running at the same time, the counter
    // separates folders within one process.
    const LONG n = ::InterlockedIncrement(&counter);
    char name[MAX_PATH];
    std::snprintf(name, sizeof(name), "%stelv_engine_%lu_%ld\\", base, ::GetCurrentProcessId(), n);
    ::CreateDirectoryA(name, nullptr);
    m_path = name;
}

CTempFolder::~CTempFolder()
{
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((m_path + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            // Subfolders are passed over, "." and ".." among them; a real one would keep
            // RemoveDirectoryA from removing the folder.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA((m_path + fd.cFileName).c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(m_path.c_str());
}

_STRUCT_FPGAVALUES MarkedRecord(int k)
{
    _STRUCT_FPGAVALUES r;
    std::memset(&r, 0, sizeof(r));
    r.llCounter = k;
    r.llCounter2 = -k;
    // Holds just the low 16 bits of k: 40000 is stored as -25536, while llCounter still has 40000.
    r.nSinAdc = static_cast<int16_t>(k);
    return r;
}

std::vector<_STRUCT_FPGAVALUES> MarkedRecords(int first, int n)
{
    std::vector<_STRUCT_FPGAVALUES> v;
    for (int i = 0; i < n; ++i)
        v.push_back(MarkedRecord(first + i));
    return v;
}

long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The high half is widened before the shift; high 1 and low 5 give 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty result as an empty one; FileSize tells
    // them apart.
    if (!f)
        return bytes;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Writing no bytes counts as success and leaves an empty file.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}
