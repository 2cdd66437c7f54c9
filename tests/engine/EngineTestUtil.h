// Helpers shared by the engine tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "EngineTypes.h"

// A fresh folder under the temporary path, removed with its files at the end.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_path; }       // ends with a backslash
    std::string File(const char* name) const { return m_path + name; }

private:
    std::string m_path;
};

// A raw record carrying k in its counter, so its position can be told.
_STRUCT_FPGAVALUES MarkedRecord(int k);
std::vector<_STRUCT_FPGAVALUES> MarkedRecords(int first, int n);

// Size of a file in bytes, -1 when it does not exist.
long long FileSize(const std::string& path);
bool FileExists(const std::string& path);
std::vector<unsigned char> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
