// Helpers shared by the document tests: an old (schema-1) document file and reading bytes
// through an archive down to the cause of what it threw.
#pragma once

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include "TelvDocData.h"

#include <functional>
#include <vector>

// A schema-1 document file: the old header, the 75 bytes 0 to 74, 0x77, then nine pairs
// 0x10 + i, 0xA0 + i.
inline std::vector<unsigned char> Schema1File()
{
    std::vector<unsigned char> b(g_Schema1Header, g_Schema1Header + TELV_SCHEMA1_HEADER_SIZE);
    for (int i = 0; i < 75; ++i)
        b.push_back(static_cast<unsigned char>(i));
    b.push_back(0x77);
    for (int i = 0; i < 9; ++i)
    {
        b.push_back(static_cast<unsigned char>(0x10 + i));
        b.push_back(static_cast<unsigned char>(0xA0 + i));
    }
    return b;
}

// Runs load on an archive reading bytes and closes it: the cause of the archive exception it
// threw, 1000 for any other framework exception, -1 when none was thrown.
inline int ArchiveLoadCause(const std::vector<unsigned char>& bytes, const std::function<void(CArchive&)>& load)
{
    std::vector<unsigned char> copy(bytes);
    CMemFile mf(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    int cause = -1;
    try
    {
        CArchive ar(&mf, CArchive::load);
        load(ar);
        ar.Close();
    }
    catch (CArchiveException* e)
    {
        cause = e->m_cause;
        e->Delete();
    }
    catch (CException* e)
    {
        cause = 1000;
        e->Delete();
    }
    return cause;
}
