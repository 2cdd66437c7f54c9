// Range locks and status of files.
#include <framework/filestatus.h>

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::LockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::UnlockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

// A file time the file system does not keep (zero) stays a zero CTime.
static CTime FileStatusTime(const FILETIME& ft)
{
    if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0)
        return CTime();
    if (!CTime::IsValidFILETIME(ft))
        return CTime();
    return CTime(ft);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_ctime = FileStatusTime(info.ftCreationTime);
    rStatus.m_atime = FileStatusTime(info.ftLastAccessTime);
    rStatus.m_mtime = FileStatusTime(info.ftLastWriteTime);
    rStatus.m_size = ((ULONGLONG)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    rStatus.m_attribute = (BYTE)info.dwFileAttributes;
    if (!m_strFileName.IsEmpty())
    {
        DWORD n = ::GetFullPathNameA(m_strFileName, MAX_PATH, rStatus.m_szFullName, nullptr);
        if (n == 0 || n >= MAX_PATH)
            rStatus.m_szFullName[0] = '\0';
    }
    return TRUE;
}

// A memory file has no times, attributes or name; its length is what it holds.
BOOL CMemFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    rStatus.m_size = m_nFileSize;
    return TRUE;
}
