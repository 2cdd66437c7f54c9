// Where a test program finds the build folder at run time.
//
// Test programs live in <build>/bin. Paths are found from there instead of
// being compiled in, so the objects of two clones are the same bytes and a
// second clone builds from the compiler cache.
#pragma once

#include <windows.h>

#include <string>

namespace telv_test {

// The build folder with a trailing backslash ("Z:\...\build\").
inline std::string BuildFolder()
{
    char szModule[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szModule, MAX_PATH);
    std::string path(szModule);
    path.erase(path.find_last_of("\\/") + 1);                 // <build>\bin\ .
    if (!path.empty())
        path.pop_back();                                      // <build>\bin
    path.erase(path.find_last_of("\\/") + 1);                 // <build>\ .
    return path;
}

// A path below the build folder, given with forward slashes ("tests/app").
inline std::string BuildPath(const std::string& relative)
{
    std::string path = BuildFolder() + relative;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace telv_test
