/*
 * Keeps a ring of raw records in a file that one stream writes and another reads. Append moves the
 * put position, which doubles as the write index, and then publishes the held count. GetSnapshot
 * returns both from the same moment, and readers pass such an index to ReadNewest, or a base to
 * ReadAt. Writing is done under the write lock and reading under the read lock; Open and Close
 * need both and take the write lock first. The destructor empties and deletes the file.
 */
#include "StreamRingFile.h"

#include <algorithm>
#include <cstring>

bool BuildStreamFilePath(const char* directory, char* out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    const char* dir = directory ? directory : "";
    const size_t dirLen = std::strlen(dir);
    const bool needSeparator = dirLen > 0 && dir[dirLen - 1] != '\\' && dir[dirLen - 1] != '/';
    const size_t nameLen = std::strlen(TELV_STREAM_FILE_NAME);
    const size_t total = dirLen + (needSeparator ? 1 : 0) + nameLen;
    // The extra byte is the terminator: a directory of 3 characters without a separator needs 3 +
    // 1 + 15 + 1 = 20 bytes. On failure out stays an empty string.
    if (total + 1 > size)
        return false;
    std::memcpy(out, dir, dirLen);
    size_t pos = dirLen;
    if (needSeparator)
        out[pos++] = '\\';
    std::memcpy(out + pos, TELV_STREAM_FILE_NAME, nameLen + 1);
    return true;
}

CStreamRingFile::CStreamRingFile()
    : m_nHeld(0), m_nCapacity(0), m_hWnd(nullptr)
{
    m_szPath[0] = '\0';
}

CStreamRingFile::~CStreamRingFile()
{
    Close();
    // Close keeps the path, so a file that was closed long before is still removed here.
    if (m_szPath[0] != '\0')
    {
        // Empty the file before removing it, so nothing is left even if the
        // deletion is refused.
        std::ofstream empty(m_szPath, std::ios::out | std::ios::trunc | std::ios::binary);
        empty.close();
        ::DeleteFileA(m_szPath);
    }
}

int CStreamRingFile::Open(const char* path, int capacity, HWND window)
{
    Close();
    if (!path || capacity < 1 || std::strlen(path) >= MAX_PATH)
        return 0;

    CEngineLockGuard writeGuard(m_writeLock);
    CEngineLockGuard readGuard(m_readLock);
    m_out.clear();
    m_in.clear();
    // The writing stream has to open first: it creates the file that the reading stream then
    // expects to exist.
    m_out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    m_in.open(path, std::ios::in | std::ios::binary);
    if (!m_out.is_open() || !m_in.is_open())
    {
        if (m_out.is_open())
            m_out.close();
        if (m_in.is_open())
            m_in.close();
        return 0;
    }
    std::strcpy(m_szPath, path);
    m_nCapacity = capacity;
    m_hWnd = window;
    ::InterlockedExchange(&m_nHeld, 0);
    return 1;
}

void CStreamRingFile::Close()
{
    CEngineLockGuard writeGuard(m_writeLock);
    CEngineLockGuard readGuard(m_readLock);
    if (m_in.is_open())
        m_in.close();
    if (m_out.is_open())
        m_out.close();
}

int CStreamRingFile::Append(const _STRUCT_FPGAVALUES* records, int n, int* written)
{
    CEngineLockGuard guard(m_writeLock);
    if (!m_out.is_open() || !records || n < 1)
        return 0;
    if (written)
        *written = 0;

    const int c = m_nCapacity;
    const std::streamoff pos = m_out.tellp();
    if (pos < 0)
    {
        m_out.clear();
        return 0;
    }
    // The put position is the write index. After an append that ended exactly at the end it equals
    // the capacity, and the wrap happens on the next append.
    int w = static_cast<int>(pos / RECORD_SIZE);
    if (w > c)
        w = c;
    // More records than the ring holds: only the newest capacity records survive.
    if (n > c)
    {
        records += n - c;
        n = c;
    }

    int first = 0;
    // With capacity 10 and write index 8, five records split into 2 at the end and 3 at the start,
    // which leaves the write index at 3. At write index 10 first is 0 and only the seek back is
    // needed.
    if (w + n > c)
    {
        first = c - w;
        if (first > 0)
        {
            m_out.write(reinterpret_cast<const char*>(records),
                        static_cast<std::streamsize>(first) * RECORD_SIZE);
            if (!m_out)
            {
                m_out.clear();
                return 0;
            }
        }
        m_out.flush();
        m_out.seekp(0, std::ios::beg);
    }
    const int rest = n - first;
    m_out.write(reinterpret_cast<const char*>(records + first),
                static_cast<std::streamsize>(rest) * RECORD_SIZE);
    if (!m_out)
    {
        m_out.clear();
        return 0;
    }
    m_out.flush();
    // Counts the records stored after trimming, so it can be smaller than the n passed in.
    if (written)
        *written = n;
    // Published only after the flush, because readers check this count without the write lock and
    // must then find the records in the file.
    const LONG held = std::min<LONG>(m_nHeld + n, c);
    ::InterlockedExchange(&m_nHeld, held);
    return 1;
}

int CStreamRingFile::GetCount()
{
    CEngineLockGuard guard(m_writeLock);
    if (!m_out.is_open())
        return CLOSED_COUNT;
    // This is the write index, not the number of records held: it starts again from the front
    // after a wrap, while m_nHeld stays at the capacity.
    const std::streamoff pos = m_out.tellp();
    if (pos < 0)
    {
        m_out.clear();
        return CLOSED_COUNT;
    }
    return static_cast<int>(pos / RECORD_SIZE);
}

int CStreamRingFile::GetHeldCount()
{
    CEngineLockGuard guard(m_writeLock);
    return static_cast<int>(m_nHeld);
}

void CStreamRingFile::GetSnapshot(int* held, int* writeIndex)
{
    CEngineLockGuard guard(m_writeLock);
    if (held)
        *held = static_cast<int>(m_nHeld);
    if (writeIndex)
    {
        *writeIndex = CLOSED_COUNT;
        if (m_out.is_open())
        {
            const std::streamoff pos = m_out.tellp();
            if (pos >= 0)
                *writeIndex = static_cast<int>(pos / RECORD_SIZE);
            else
                m_out.clear();
        }
    }
}

bool CStreamRingFile::ReadRecords(long long record, _STRUCT_FPGAVALUES* buffer, int n)
{
    if (n <= 0)
        return true;
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(record) * RECORD_SIZE, std::ios::beg);
    m_in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(n) * RECORD_SIZE);
    if (!m_in)
    {
        // A short read sets the fail state, and left set it would make later seeks and reads fail
        // too.
        m_in.clear();
        return false;
    }
    return true;
}

int CStreamRingFile::ReadNewest(_STRUCT_FPGAVALUES* buffer, int n, int* read, int writeIndex, int)
{
    CEngineLockGuard guard(m_readLock);
    // Exchanging 0 for 0 is an atomic read; Append changes the count under the other lock.
    const int held = static_cast<int>(::InterlockedCompareExchange(&m_nHeld, 0, 0));
    if (!m_in.is_open() || !buffer || held <= 0)
        return 0;
    if (read)
        *read = 0;
    const int c = m_nCapacity;
    const int w = writeIndex;
    if (n < 1 || w < 0 || w > c)
        return 0;

    // Never more than the ring holds.
    const int m = std::min(n, held);
    int k = 0;
    // With a full ring of 10, write index 3 and 5 records wanted, k is 2: records 8 and 9 come
    // first, then 0 to 2, so the buffer runs from oldest to newest.
    if (held >= c && m > w)
    {
        // The newest records wrap: the older part lies at the end of the file.
        k = m - w;
        if (!ReadRecords(static_cast<long long>(c) - k, buffer, k))
            return 0;
        if (!ReadRecords(0, buffer + k, m - k))
            return 0;
    }
    else
    {
        // The caller's index may be older than the held count, so m can exceed it; such a request
        // fails instead of seeking before the file.
        if (w - m < 0)
            return 0;
        if (!ReadRecords(static_cast<long long>(w) - m, buffer, m))
            return 0;
    }
    if (read)
        *read = m;
    return 1;
}

int CStreamRingFile::ReadAt(int index, _STRUCT_FPGAVALUES* buffer, int n, int base, int clampIndex)
{
    CEngineLockGuard guard(m_readLock);
    const int held = static_cast<int>(::InterlockedCompareExchange(&m_nHeld, 0, 0));
    if (!m_in.is_open() || !buffer || held <= 0)
        return 0;
    const int c = m_nCapacity;
    if (clampIndex && index < 1)
        index = 0;
    if (index < 0 || n < 1 || n > c || index >= c)
        return 0;

    // In a full ring index counts from base, so with the write index as base, index 0 is the
    // oldest record. With capacity 10, base 3 and index 8, the sum 11 becomes 1. Until the ring is
    // full, base is ignored and index is the position in the file.
    if (held >= c)
    {
        if (base < 0 || base > c)
            return 0;
        index += base;
        if (index >= c)
            index -= c;
        if (index + n > c)
        {
            const int first = c - index;
            if (!ReadRecords(index, buffer, first))
                return 0;
            return ReadRecords(0, buffer + first, n - first) ? 1 : 0;
        }
    }
    return ReadRecords(index, buffer, n) ? 1 : 0;
}
