// Archives over memory for the grid tests: the bytes an archive writes, and an archive reading
// given bytes.
#pragma once

#include <framework/framework.h>

#include <vector>

template <class Fn>
std::vector<BYTE> GridStoreBytes(Fn&& fnStore)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fnStore(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

template <class Fn>
void GridLoadBytes(const std::vector<BYTE>& bytes, Fn&& fnLoad)
{
    static BYTE s_gridEmptyBuffer[1];
    CMemFile file(bytes.empty() ? s_gridEmptyBuffer : const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    fnLoad(ar);
}

inline std::vector<BYTE> GridLE32(DWORD n)
{
    return {(BYTE)n, (BYTE)(n >> 8), (BYTE)(n >> 16), (BYTE)(n >> 24)};
}
