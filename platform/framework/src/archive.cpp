/*
 * Moves data between a CFile and memory through one buffer, in the direction set by m_nMode. When
 * loading, the bytes from m_lpBufCur to m_lpBufMax are data read ahead; when storing, they are
 * free room. Classes and objects sit on top of this as numbered entries: m_storeMap gives out the
 * numbers while writing and m_loadArray is filled in the same order while reading, so both sides
 * must make the same calls in the same sequence. Close must run while the file is still open, as
 * it writes the last buffered bytes.
 */
#include <framework/archive.h>
#include <climits>

// The file is borrowed: Close and Abort let go of the pointer but do not delete it. A buffer
// passed in lpBuf stays the caller's and must outlive the archive. m_nMapCount starts at 1 because
// number 0 means the null object on both sides.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_nMode(nMode), m_bUserBuf(lpBuf != nullptr), m_pFile(pFile), m_bEof(FALSE),
      m_nObjectSchema((UINT)-1), m_nMapCount(1)
{
    if (pFile == nullptr)
        AfxThrowInvalidArgException();
    if (nBufSize < 128)
        nBufSize = 128;
    m_nBufSize = (UINT)nBufSize;
    if (lpBuf)
        m_lpBufStart = (BYTE*)lpBuf;
    else
    {
        m_lpBufStart = (BYTE*)malloc(m_nBufSize);
        if (m_lpBufStart == nullptr)
            AfxThrowMemoryException();
    }
    m_lpBufCur = m_lpBufStart;
    // Loading starts with an empty buffer; storing with the whole buffer free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    m_strFileName = pFile->GetFilePath();
    m_loadArray.push_back(LoadEntry{nullptr, false, 0}); // index 0: the null object
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete))
    {
        // A destructor must not throw: a failure here was already the caller's to see
        // through Close(); whatever remains is dropped.
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
    if (!m_bUserBuf)
        free(m_lpBufStart);
}

void CArchive::CheckMode(bool bStoring) const
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (bStoring && IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    if (!bStoring && IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

// Gives the schema out once: a second call in the same Serialize gets (UINT)-1. ReadObject sets
// the value just before it calls Serialize.
UINT CArchive::GetObjectSchema()
{
    UINT n = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return n;
}

// nBytesNeeded must not exceed m_nBufSize, since the data has to fit in the buffer in one piece.
// It may return with less than was asked for, so the callers compare again.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    // Keep what is left, then read until the request is covered or the file ends.
    UINT nLeft = (UINT)(m_lpBufMax - m_lpBufCur);
    if (nLeft && m_lpBufCur != m_lpBufStart)
        memmove(m_lpBufStart, m_lpBufCur, nLeft);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + nLeft;
    while ((UINT)(m_lpBufMax - m_lpBufCur) < nBytesNeeded && !m_bEof)
    {
        UINT nSpace = m_nBufSize - (UINT)(m_lpBufMax - m_lpBufStart);
        UINT nRead = m_pFile->Read(m_lpBufMax, nSpace);
        // A read of zero bytes is taken as the end of the file and remembered until Flush clears
        // it.
        if (nRead == 0)
            m_bEof = TRUE;
        m_lpBufMax += nRead;
    }
}

// For small items that must arrive whole: either all n bytes are copied or endOfFile is thrown.
// The mode is checked only when the buffer runs short, which keeps the common case quick.
CArchive& CArchive::ReadRaw(void* p, UINT n)
{
    if ((UINT)(m_lpBufMax - m_lpBufCur) < n)
    {
        CheckMode(false);
        FillBuffer(n);
        if ((UINT)(m_lpBufMax - m_lpBufCur) < n)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    }
    memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
    return *this;
}

CArchive& CArchive::WriteRaw(const void* p, UINT n)
{
    if ((UINT)(m_lpBufMax - m_lpBufCur) < n)
    {
        CheckMode(true);
        Flush();
    }
    memcpy(m_lpBufCur, p, n);
    m_lpBufCur += n;
    return *this;
}

// Returns the count really read, which is below nMax only when the file ends first. nMax may be
// larger than the buffer.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (nMax == 0)
        return 0;
    CheckMode(false);
    BYTE* out = (BYTE*)lpBuf;
    UINT nDone = 0;
    while (nDone < nMax)
    {
        UINT nAvail = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nAvail == 0)
        {
            if (m_bEof)
                break;
            UINT nWant = nMax - nDone;
            // FillBuffer cannot gather more than the buffer holds: 10000 bytes through an empty
            // 4096-byte buffer can take requests of 4096, 4096 and 1808.
            FillBuffer(nWant < m_nBufSize ? nWant : m_nBufSize);
            nAvail = (UINT)(m_lpBufMax - m_lpBufCur);
            if (nAvail == 0)
                break;
        }
        UINT n = nAvail < nMax - nDone ? nAvail : nMax - nDone;
        memcpy(out + nDone, m_lpBufCur, n);
        m_lpBufCur += n;
        nDone += n;
    }
    return nDone;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// The file position is ahead of the archive by the buffered bytes, so these are added back: with
// 100 bytes buffered, position 4096 and length 5000 the answer is 1004. A file that cannot tell
// its length gives ULLONG_MAX.
ULONGLONG CArchive::GetBytesLeft() const
{
    if (!IsLoading() || m_pFile == nullptr)
        return 0;
    const ULONGLONG buffered = (ULONGLONG)(m_lpBufMax - m_lpBufCur);
    if (m_bEof)
        return buffered;
    ULONGLONG pos = 0, len = 0;
    try
    {
        pos = m_pFile->GetPosition();
        len = m_pFile->GetLength();
    }
    catch (CException* e)
    {
        e->Delete();
        return ULLONG_MAX;
    }
    return len > pos ? buffered + (len - pos) : buffered;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax == 0)
        return;
    CheckMode(true);
    const BYTE* in = (const BYTE*)lpBuf;
    while (nMax > 0)
    {
        UINT nSpace = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nSpace == 0)
        {
            Flush();
            nSpace = (UINT)(m_lpBufMax - m_lpBufCur);
        }
        UINT n = nSpace < nMax ? nSpace : nMax;
        memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
        in += n;
        nMax -= n;
    }
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring())
    {
        UINT n = (UINT)(m_lpBufCur - m_lpBufStart);
        // The cursor is rewound before the write, so if Write throws, a later Flush or Close does
        // not send the same bytes again.
        m_lpBufCur = m_lpBufStart;
        if (n)
            m_pFile->Write(m_lpBufStart, n);
    }
    else
    {
        // Give back what was read ahead, so the file stands where the archive stopped.
        UINT nLeft = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nLeft)
        {
            try
            {
                // With 4096 bytes read ahead and 100 used, the file goes back by 3996. If the seek
                // fails, the bytes read ahead are dropped all the same.
                m_pFile->Seek(-(LONGLONG)nLeft, CFile::current);
            }
            catch (CException* e)
            {
                e->Delete();
            }
        }
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        m_bEof = FALSE;
    }
}

void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    try
    {
        Flush();
    }
    catch (...)
    {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Drops buffered data without writing it or moving the file. The empty span sends the next ReadRaw
// or WriteRaw of a byte or more into CheckMode, which throws because the file is gone.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

void CArchive::WriteString(LPCSTR lpsz)
{
    if (lpsz)
        Write(lpsz, (UINT)strlen(lpsz));
}

// Reads one line and keeps its newline, but drops carriage returns wherever they stand. A line
// longer than nMax - 1 is cut, and the next call goes on from there. An empty line still returns
// lpsz; nullptr means that no byte was read.
LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    UINT n = 0;
    char ch;
    bool bAny = false;
    while (n + 1 < nMax)
    {
        if (Read(&ch, 1) != 1)
            break;
        bAny = true;
        if (ch == '\n')
        {
            lpsz[n++] = ch;
            break;
        }
        if (ch == '\r')
            continue;
        lpsz[n++] = ch;
    }
    lpsz[n] = 0;
    return bAny ? lpsz : nullptr;
}

BOOL CArchive::ReadString(CString& rString)
{
    rString.Empty();
    char ch;
    bool bAny = false;
    while (Read(&ch, 1) == 1)
    {
        bAny = true;
        if (ch == '\n')
            break;
        if (ch != '\r')
            rString += ch;
    }
    return bAny;
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    return dw;
}

// Counts up to 65534 take two bytes. 0xFFFF is the mark that a DWORD follows, so 65535 itself goes
// out as 0xFFFF and then 0x0000FFFF. ReadCount undoes this.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF)
        *this << (WORD)dwCount;
    else
    {
        *this << (WORD)0xFFFF;
        *this << (DWORD)dwCount;
    }
}

void CArchive::SetStoreParams(UINT nHashSize, UINT)
{
    m_storeMap.reserve(nHashSize);
}

void CArchive::SetLoadParams(UINT nGrowBy) { m_loadArray.reserve(nGrowBy); }

// For objects that do not pass through WriteObject. The loading side must map the matching object
// at the same point, or the numbers after it shift.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring())
    {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
        {
            if (m_nMapCount >= nMaxMapCount)
                AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
            m_storeMap[pOb] = m_nMapCount++;
        }
    }
    else
        AddLoadEntry((void*)pOb, false, 0);
}

// Small numbers take one WORD; from wBigObjectTag on, that mark is followed by a DWORD. The class
// bit is needed because classes and objects share one sequence of numbers.
void CArchive::WriteTagIndex(DWORD nIndex, bool bClass)
{
    if (nIndex < wBigObjectTag)
        *this << (WORD)(bClass ? (wClassTag | nIndex) : nIndex);
    else
    {
        *this << wBigObjectTag;
        *this << (DWORD)(bClass ? (dwBigClassTag | nIndex) : nIndex);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (pClassRef == nullptr)
        AfxThrowInvalidArgException();
    CheckMode(true);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException(); // not a serialisable class
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end())
    {
        WriteTagIndex(it->second, true);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_storeMap[pClassRef] = m_nMapCount++;
}

// The first object of a new class makes the class number 1 and itself number 2; a second object of
// that class refers to class 1 and becomes 3. The map goes by address, so a stored object must
// stay alive until the archive is done, or another one at the same address would be taken for it.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckMode(true);
    if (pOb == nullptr)
    {
        *this << wNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end())
    {
        WriteTagIndex(it->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    // Entered before Serialize, so that objects pointing at each other in a ring are written as
    // numbers instead of recursing without end.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::AddLoadEntry(void* p, bool bClass, UINT nSchema)
{
    if (m_loadArray.size() >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_loadArray.push_back(LoadEntry{p, bClass, nSchema});
}

// One tag leads to one of three cases: an object number, passed out through pObTag with a nullptr
// result; a new class, loaded and added to m_loadArray; or the number of a class met before.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckMode(false);
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    // Both tag widths are brought to the wide form, so that one test serves them: a WORD of
    // wClassTag | 3 becomes dwBigClassTag | 3, as the shift moves the class bit up by 16.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag) && wTag != wNewClassTag)
    {
        // An object reference (or the null object) where a class was expected.
        if (pObTag == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        // A schema that differs from the program's class is refused unless the class is marked
        // VERSIONABLE_SCHEMA; its Serialize can then ask GetObjectSchema which layout it is
        // reading.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        AddLoadEntry(pClassRef, true, nSchema);
    }
    else
    {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The number comes from the file, so range and kind are both checked: without the bClass
        // test an object pointer could be used as a CRuntimeClass.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].bClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = (CRuntimeClass*)m_loadArray[nClassIndex].p;
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckMode(false);
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef == nullptr)
    {
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].bClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = (CObject*)m_loadArray[obTag].p;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    // Added before Serialize, to match the order in WriteObject and to let members that point back
    // find this object while it is still being read.
    AddLoadEntry(pOb, false, 0);
    // Objects nested inside this one come through here too and would otherwise leave their schema
    // behind for the outer object.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        // The half-read object is of no use to anyone; drop it and its map entry.
        m_loadArray.back().p = nullptr;
        delete pOb;
        m_nObjectSchema = nSchemaSave;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// --- Strings ----------------------------------------------------------------------
// Length prefix: one byte below 255; 0xFF and a WORD below 0xFFFE; otherwise 0xFF,
// 0xFFFF and a DWORD. A prefix 0xFF 0xFFFE marks a string of wide characters that
// follows with its own prefix (written by Unicode programs; converted on reading).

namespace {
// After the wide mark the loop runs once more for the real prefix; a second mark is refused.
DWORD ReadStringLength(CArchive& ar, bool& bWide)
{
    bWide = false;
    for (;;)
    {
        BYTE b;
        ar >> b;
        if (b < 0xFF)
            return b;
        WORD w;
        ar >> w;
        if (w == 0xFFFE)
        {
            if (bWide)
                AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
            bWide = true;
            continue;
        }
        if (w != 0xFFFF)
            return w;
        DWORD dw;
        ar >> dw;
        return dw;
    }
}
}

// A length of 300 goes out as 0xFF and the WORD 300. A length of 0xFFFE already needs the DWORD
// form, because that WORD value is the wide mark.
CArchive& AFXAPI operator<<(CArchive& ar, const CString& s)
{
    DWORD n = (DWORD)s.GetLength();
    if (n < 255)
        ar << (BYTE)n;
    else if (n < 0xFFFE)
    {
        ar << (BYTE)0xFF;
        ar << (WORD)n;
    }
    else
    {
        ar << (BYTE)0xFF;
        ar << (WORD)0xFFFF;
        ar << (DWORD)n;
    }
    ar.Write((LPCSTR)s, n);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& s)
{
    bool bWide = false;
    DWORD n = ReadStringLength(ar, bWide);
    s.Empty();
    // Read in bounded pieces: a damaged length must end in endOfFile, not in a huge
    // allocation up front.
    const DWORD kChunk = 65536;
    if (!bWide)
    {
        if (n > (DWORD)INT_MAX - 1)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        char buf[4096];
        DWORD done = 0;
        while (done < n)
        {
            UINT piece = (UINT)((n - done) < sizeof buf ? (n - done) : sizeof buf);
            ar.EnsureRead(buf, piece);
            s.Append(buf, (int)piece);
            done += piece;
        }
    }
    else
    {
        if (n > (DWORD)INT_MAX / 2)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        std::vector<wchar_t> w;
        DWORD done = 0;
        while (done < n)
        {
            DWORD piece = (n - done) < kChunk ? (n - done) : kChunk;
            // The vector grows with the data that really arrives: 100000 characters are read as
            // 65536 and then 34464. Twice the piece is the byte count, as wchar_t has two bytes on
            // Windows.
            w.resize(done + piece);
            ar.EnsureRead(&w[done], piece * 2);
            done += piece;
        }
        if (n)
            s = CString(w.data(), (int)n);
    }
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, const POINT& pt) { return ar << (LONG)pt.x << (LONG)pt.y; }
CArchive& AFXAPI operator>>(CArchive& ar, POINT& pt) { return ar >> pt.x >> pt.y; }
CArchive& AFXAPI operator<<(CArchive& ar, const SIZE& sz) { return ar << (LONG)sz.cx << (LONG)sz.cy; }
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& sz) { return ar >> sz.cx >> sz.cy; }
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rc)
{
    return ar << (LONG)rc.left << (LONG)rc.top << (LONG)rc.right << (LONG)rc.bottom;
}
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rc) { return ar >> rc.left >> rc.top >> rc.right >> rc.bottom; }
