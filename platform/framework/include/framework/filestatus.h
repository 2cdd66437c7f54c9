// CFileStatus: what CFile::GetStatus reports about a file.
#pragma once
#include <framework/file.h>
#include <framework/datetime.h>

struct CFileStatus
{
    CTime m_ctime;   // creation
    CTime m_mtime;   // last write
    CTime m_atime;   // last access
    ULONGLONG m_size;
    BYTE m_attribute; // the file's FILE_ATTRIBUTE_* bits (low byte)
    BYTE m_padding;
    char m_szFullName[MAX_PATH];
};
