/*
 * Offers the same reading, writing and seeking over a Windows file handle, a growing memory
 * buffer, a global memory block and a COM stream. Failing operations mostly throw a CFileException
 * or a memory exception, while Open and CreateMemoryStream report through their return value and
 * an optional exception object. The memory classes share one state: a buffer, its capacity, the
 * file length and the position. Their writes pass through GrowFile, which obtains storage from
 * Alloc or Realloc, and CSharedFile supplies versions of these based on global handles. Each class
 * tracks whether it owns its handle, buffer or stream, and the Detach methods give that ownership
 * away.
 */
#include <framework/file.h>
#include <climits>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)
IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without taking it over: the destructor leaves it open because m_bCloseOnDelete is
// FALSE. An explicit Close or Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// The exception object is created first so that Open can fill in the cause. On failure it is
// thrown and belongs to the handler; on success it is no longer needed and is deleted here.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
    CFileException* e = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, e))
        throw e;
    e->Delete();
}

// Calls CloseHandle directly because Close can throw, which a destructor must not do. An error on
// closing is therefore only seen by code that calls Close itself.
CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

// Closes a file that is still open first, and that step may throw. Other failures return FALSE and
// are described in pError if the caller passed one. The handle is stored only after CreateFileA
// succeeds, so after a failure the object holds no open file.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        Close();
    m_strFileName = lpszFileName;
    DWORD access = 0;
    // The access mode occupies the lowest two bits. A value that matches none of the three modes
    // is refused before the file system is touched.
    switch (nOpenFlags & 3)
    {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (pError)
        {
            pError->m_cause = CFileException::genericException;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    DWORD share = 0;
    // The flags say what others are denied, while Windows wants to know what they are allowed, so
    // the meaning is reversed: shareDenyWrite becomes FILE_SHARE_READ. An unknown value leaves
    // share at 0, which is exclusive use.
    switch (nOpenFlags & 0x70)
    {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    // Child processes may inherit the handle unless modeNoInherit is given. The null descriptor
    // selects default security.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    DWORD disposition = OPEN_EXISTING;
    // With modeCreate an existing file is emptied, unless modeNoTruncate asks to keep its content.
    // Without modeCreate the file must already exist, and modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attrs = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer)
        attrs |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        attrs |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        attrs |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        attrs |= FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE h = CreateFileA(lpszFileName, access, share, &sa, disposition, attrs, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        if (pError)
        {
            // Read before anything else, since the assignments below could change the thread's
            // last error.
            LONG err = (LONG)GetLastError();
            pError->m_lOsError = err;
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Moves the pointer by zero bytes from its current place, which changes nothing but returns the
// position.
ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero = {}, pos = {};
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

// nFrom is passed on unchanged, so the seek constants must equal FILE_BEGIN, FILE_CURRENT and
// FILE_END.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER dist, pos = {};
    dist.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, dist, &pos, nFrom))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

// Windows cuts or extends a file at its pointer, so the pointer is moved there first and stays
// there. With the position at 10, SetLength(100) leaves it at 100; CMemFile would keep 10.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    Seek((LONGLONG)dwNewLen, begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

// A result smaller than nCount is not an error; on a disk file it means the end was reached, and 0
// means nothing was left.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // The call succeeded but stored fewer bytes than asked, which is reported as a full disk.
    // Windows gave no error code for this, hence the -1.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

// Resets all members before throwing, so after a failed close the object can be opened again and
// the destructor does not close the same handle twice. The name is copied first because the
// exception needs it after m_strFileName is emptied. err counts only if CloseHandle failed.
void CFile::Close()
{
    BOOL bError = FALSE;
    LONG err = 0;
    if (m_hFile != INVALID_HANDLE_VALUE)
    {
        bError = !CloseHandle(m_hFile);
        err = (LONG)GetLastError();
    }
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError(err, name);
}

// Does the same as Close but ignores a failing CloseHandle, so it suits cleanup during error
// handling.
void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// Takes what follows the last separator of either kind. For C:\dir/a.txt the positions are 2 and
// 6, so the result starts at 7 and is a.txt. Without a separator both are -1 and the whole name is
// returned.
CString CFile::GetFileName() const
{
    int n = m_strFileName.ReverseFind('\\');
    int n2 = m_strFileName.ReverseFind('/');
    if (n2 > n)
        n = n2;
    return m_strFileName.Mid(n + 1);
}

void AFXAPI CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    // The exception names the old path, even if the new one caused the failure.
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void AFXAPI CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}

// ---------------------------------------------------------------------------------

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
}

// The members must be set before Attach runs, because Attach looks at m_lpBuffer to decide whether
// an earlier buffer has to be freed.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr), m_bAutoDelete(TRUE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

// The caller keeps ownership of the buffer. With nGrowBytes 0 it counts as existing content: 100
// bytes give a file of length 100 that cannot grow. Otherwise it is only capacity and the file
// starts empty; the block must then come from malloc, since GrowFile may pass it to realloc.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// Hands the block over without freeing it. A block that came from Alloc must be released by the
// caller with free. The sizes return to 0, so the next Write allocates afresh.
BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    return p;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return (BYTE*)malloc(nBytes); }
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return (BYTE*)realloc(lpMem, nBytes); }
void CMemFile::Free(BYTE* lpMem) { free(lpMem); }

// Raises the capacity in steps of m_nGrowBytes until dwNewLen fits: from 0 with steps of 1024, a
// need of 1500 gives 2048. The members change only after the allocation succeeded, so after an
// exception the old buffer and its size still belong together.
void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException(); // a caller's fixed buffer
    SIZE_T nNew = m_nBufferSize;
    while (nNew < dwNewLen)
    {
        // Without this check the sum could wrap around to a small number and the loop would go on
        // with a wrong size.
        if (nNew > (SIZE_T)-1 - m_nGrowBytes)
            AfxThrowMemoryException();
        nNew += m_nGrowBytes;
    }
    BYTE* p = m_lpBuffer == nullptr ? Alloc(nNew) : Realloc(m_lpBuffer, nNew);
    if (p == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = nNew;
}

// Any nFrom other than begin and current counts from the end, so -10 in a file of 100 bytes gives
// 90. The position may lie beyond the end: Read then returns 0, and Write enlarges the file.
// Negative results and those above UINT_MAX are refused with the position unchanged.
ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? (LONGLONG)m_nPosition : (LONGLONG)m_nFileSize;
    LONGLONG pos = base + lOff;
    if (pos < 0 || pos > (LONGLONG)UINT_MAX)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = (SIZE_T)pos;
    return m_nPosition;
}

// Grows first, so if that throws, length and position are still the old ones. Shortening keeps the
// capacity and only pulls a position beyond the new end back to it.
void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > (ULONGLONG)UINT_MAX)
        AfxThrowMemoryException();
    if (dwNewLen > m_nBufferSize)
        GrowFile((SIZE_T)dwNewLen);
    if (dwNewLen < m_nPosition)
        m_nPosition = (SIZE_T)dwNewLen;
    m_nFileSize = (SIZE_T)dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Also protects the unsigned subtraction below, which would wrap if the position were past the
    // end. With length 100 and position 90, a request for 20 bytes yields 10.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T n = m_nFileSize - m_nPosition;
    if (n > nCount)
        n = nCount;
    memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return (UINT)n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Keeps the sum below from wrapping, which would make the capacity check pass wrongly.
    if (m_nPosition > (SIZE_T)-1 - nCount)
        AfxThrowMemoryException();
    SIZE_T end = m_nPosition + nCount;
    if (end > m_nBufferSize)
        GrowFile(end);
    memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    // Overwriting inside the file leaves its length alone: 20 bytes at position 10 of 100 move the
    // position to 30 and the length stays 100.
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

// Setting m_nGrowBytes to 0 also means that a later Write fails in GrowFile with a memory
// exception until a new buffer is attached.
void CMemFile::Close()
{
    m_nGrowBytes = 0;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

// ---------------------------------------------------------------------------------

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE)
{
}

// The global block must be released here: the CMemFile destructor would give it to free, which is
// wrong for GlobalAlloc memory. Clearing m_lpBuffer makes that destructor skip it.
CSharedFile::~CSharedFile()
{
    if (m_lpBuffer)
    {
        Free(m_lpBuffer);
        m_lpBuffer = nullptr;
    }
}

// Keeps the handle as well as the locked pointer, because Realloc, Free and Detach work from the
// handle and not from the pointer.
BYTE* CSharedFile::Alloc(SIZE_T nBytes)
{
    HGLOBAL h = GlobalAlloc(m_nAllocFlags, nBytes);
    if (h == nullptr)
        return nullptr;
    m_hGlobalMemory = h;
    return (BYTE*)GlobalLock(h);
}

// A null result makes GrowFile throw a memory exception; this is how bAllowGrow FALSE takes
// effect. The block is unlocked so that Windows may move it. If resizing fails the old block still
// exists, and locking it again restores the lock that Free and Detach release later.
BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes)
{
    if (!m_bAllowGrow || m_hGlobalMemory == nullptr)
        return nullptr;
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL h = GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags);
    if (h == nullptr)
    {
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    m_hGlobalMemory = h;
    return (BYTE*)GlobalLock(h);
}

void CSharedFile::Free(BYTE*)
{
    if (m_hGlobalMemory)
    {
        GlobalUnlock(m_hGlobalMemory);
        GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
}

// Returns the unlocked handle, which the caller must then free or pass on, or null if nothing was
// allocated. Afterwards the file is empty.
HGLOBAL CSharedFile::Detach()
{
    HGLOBAL h = m_hGlobalMemory;
    if (h)
        GlobalUnlock(h);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    return h;
}

// Takes over the handle, so the destructor will free it unless Detach is called first. The length
// comes from GlobalSize, which may be larger than the size originally requested.
void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    if (m_lpBuffer)
        Free(m_lpBuffer);
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = (BYTE*)GlobalLock(hGlobalMemory);
    m_nBufferSize = m_nFileSize = GlobalSize(hGlobalMemory);
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    m_bAutoDelete = TRUE;
    // A step of 0, as left by Close, would make GrowFile refuse any growth.
    if (m_nGrowBytes == 0)
        m_nGrowBytes = 4096;
}

// ---------------------------------------------------------------------------------

COleStreamFile::COleStreamFile(LPSTREAM lpStream) : m_lpStream(lpStream) {}

// Releases the one reference this object holds. Neither the constructor nor Attach calls AddRef,
// so a caller that wants to go on using the stream needs a reference of its own.
COleStreamFile::~COleStreamFile()
{
    if (m_lpStream)
        m_lpStream->Release();
}

void COleStreamFile::Attach(LPSTREAM lpStream)
{
    if (m_lpStream)
        m_lpStream->Release();
    m_lpStream = lpStream;
}

// The reference moves to the caller, who must release it.
LPSTREAM COleStreamFile::Detach()
{
    LPSTREAM p = m_lpStream;
    m_lpStream = nullptr;
    return p;
}

BOOL COleStreamFile::CreateMemoryStream(CFileException* pError)
{
    LPSTREAM p = nullptr;
    // The null handle lets the stream allocate its own memory, and TRUE frees that memory with the
    // last Release. A stream attached earlier is replaced only after creation has succeeded.
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &p);
    if (FAILED(hr))
    {
        if (pError)
        {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = (LONG)hr;
        }
        return FALSE;
    }
    Attach(p);
    return TRUE;
}

// Only failure codes throw, with the HRESULT stored as the OS error. Success codes such as S_FALSE
// pass, so a short read reaches the caller as a smaller count.
static void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        AfxThrowFileException(CFileException::genericException, (LONG)hr);
}

ULONGLONG COleStreamFile::GetPosition() const
{
    ULARGE_INTEGER pos = {};
    LARGE_INTEGER zero = {};
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    ThrowIfFailed(m_lpStream->Seek(zero, STREAM_SEEK_CUR, &pos));
    return pos.QuadPart;
}

ULONGLONG COleStreamFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ULARGE_INTEGER pos = {};
    LARGE_INTEGER dist;
    dist.QuadPart = lOff;
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    // nFrom goes to the stream unchanged, so the seek constants must equal the STREAM_SEEK values.
    ThrowIfFailed(m_lpStream->Seek(dist, nFrom, &pos));
    return pos.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG dwNewLen)
{
    ULARGE_INTEGER size;
    size.QuadPart = dwNewLen;
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    ThrowIfFailed(m_lpStream->SetSize(size));
}

ULONGLONG COleStreamFile::GetLength() const
{
    STATSTG st = {};
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    // STATFLAG_NONAME leaves out the stream's name, which would otherwise be allocated and have to
    // be freed here.
    ThrowIfFailed(m_lpStream->Stat(&st, STATFLAG_NONAME));
    return st.cbSize.QuadPart;
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount)
{
    ULONG n = 0;
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    ThrowIfFailed(m_lpStream->Read(lpBuf, nCount, &n));
    return n;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount)
{
    ULONG n = 0;
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    ThrowIfFailed(m_lpStream->Write(lpBuf, nCount, &n));
    // A short write can come with a success code, so the count is checked separately.
    if (n != nCount)
        AfxThrowFileException(CFileException::diskFull);
}

void COleStreamFile::Flush()
{
    if (m_lpStream)
        m_lpStream->Commit(STGC_DEFAULT);
}

// Gives up only this object's reference; the stream lives on while others hold one. Later reads,
// writes and seeks throw invalidFile.
void COleStreamFile::Close()
{
    if (m_lpStream)
    {
        m_lpStream->Release();
        m_lpStream = nullptr;
    }
}

void COleStreamFile::Abort() { Close(); }
