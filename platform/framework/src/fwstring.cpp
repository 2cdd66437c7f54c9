// CString implementation: each string owns its buffer, laid out as a small header
// (length, capacity) followed by the terminated characters.
#include <framework/fwres.h>
#include <framework/fwstring.h>
#include <framework/exceptions.h>
#include <mbstring.h>
#include <algorithm>
#include <climits>

namespace {
// Implements a narrow string that owns its buffer, plus the constructors of a small wide
// counterpart. m_pszData points at the characters, with length and capacity in the header just
// before them; strings without a buffer share one static empty block, which must never be written
// or freed. Writers call Reserve to get a private buffer, then store the characters, the
// terminator and the new length. Edits that change the layout, such as Replace and Insert, build a
// second string and move it in. Wide text is converted through the ANSI code page.
struct EmptyBlock
{
    int nDataLength;
    int nAllocLength;
    char ch[4];
};
// The two leading ints stand where a heap block has its header, so an empty string reads as length
// 0 and capacity 0 without a null pointer.
EmptyBlock g_emptyString = {0, 0, {0, 0, 0, 0}};

int SafeLen(LPCSTR psz) { return psz ? (int)strlen(psz) : 0; }
}

// This address also serves as the test for "owns no buffer" throughout the class.
LPSTR CString::EmptyData() { return g_emptyString.ch; }

CString::CString() : m_pszData(EmptyData()) {}

// m_pszData must be valid before SetString runs, because Reserve ends by releasing whatever it
// points at.
CString::CString(const CString& s) : m_pszData(EmptyData()) { SetString(s.m_pszData, s.GetLength()); }

// Takes over the buffer and leaves the source on the empty block, so only one of the two
// destructors frees it.
CString::CString(CString&& s) noexcept : m_pszData(s.m_pszData) { s.m_pszData = EmptyData(); }

// Null needs its own test because IS_INTRESOURCE is true for it as well; it gives an empty string.
// An ID without a text also leaves the string empty.
CString::CString(LPCSTR psz) : m_pszData(EmptyData())
{
    // A small integer in place of a pointer is a resource id, as the classic string allows.
    if (psz != nullptr && IS_INTRESOURCE(psz))
        LoadString((UINT)(UINT_PTR)psz);
    else
        SetString(psz);
}

CString::CString(LPCSTR pch, int nLength) : m_pszData(EmptyData()) { SetString(pch, nLength); }

CString::CString(const unsigned char* psz) : m_pszData(EmptyData()) { SetString((LPCSTR)psz); }

CString::CString(char ch, int nRepeat) : m_pszData(EmptyData())
{
    if (nRepeat > 0)
    {
        Reserve(nRepeat, false);
        memset(m_pszData, ch, nRepeat);
        m_pszData[nRepeat] = 0;
        Header()->nDataLength = nRepeat;
    }
}

CString::CString(LPCWSTR pwsz) : CString(pwsz, pwsz ? (int)wcslen(pwsz) : 0) {}

CString::CString(LPCWSTR pwch, int nLength) : m_pszData(EmptyData())
{
    if (pwch == nullptr || nLength <= 0)
        return;
    // The first call only measures. With an explicit length the count has no terminator, so one is
    // added by hand below.
    int n = WideCharToMultiByte(CP_ACP, 0, pwch, nLength, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return;
    Reserve(n, false);
    WideCharToMultiByte(CP_ACP, 0, pwch, nLength, m_pszData, n, nullptr, nullptr);
    m_pszData[n] = 0;
    Header()->nDataLength = n;
}

CString::~CString() { Release(); }

void CString::Release()
{
    // malloc returned the header's address, not that of the characters, so the header is what must
    // be freed.
    if (m_pszData != EmptyData())
        free(Header());
    m_pszData = EmptyData();
}

// On return the string owns a writable buffer with room for nLength characters and a terminator,
// even for nLength 0. The length is left for the caller to set. If the present buffer is large
// enough, nothing changes, whatever bKeep says.
void CString::Reserve(int nLength, bool bKeep)
{
    if (nLength < 0)
        AfxThrowInvalidArgException();
    if (m_pszData != EmptyData() && Header()->nAllocLength >= nLength)
        return;
    int nOld = GetLength();
    int nAlloc = nLength;
    // With an 8-byte header, a length of 5 gets capacity 7, a block of 16 bytes. Growing strings
    // get at least 64, then half as much again: 100 becomes 150. Near INT_MAX the exact length is
    // used so the int cannot overflow.
    if (!bKeep && nAlloc < INT_MAX - 16)
        // Set as a whole: such a string seldom grows, so it gets its own length (the block
        // rounded up to the heap's 8-byte steps); a document's many one-word runs would
        // otherwise take 64 characters each.
        nAlloc = static_cast<int>((sizeof(Data) + static_cast<size_t>(nAlloc) + 1 + 7) / 8 * 8 - sizeof(Data) - 1);
    else if (nAlloc < 64)
        nAlloc = 64;
    else if (nAlloc < INT_MAX / 2 - 64)
        nAlloc = nAlloc + nAlloc / 2;
    size_t bytes = sizeof(Data) + (size_t)nAlloc + 1;
    Data* p = (Data*)malloc(bytes);
    // Thrown before the old buffer is touched, so the string keeps its text when memory runs out.
    if (p == nullptr)
        AfxThrowMemoryException();
    p->nAllocLength = nAlloc;
    char* pNew = reinterpret_cast<char*>(p + 1);
    if (bKeep && nOld > 0)
    {
        memcpy(pNew, m_pszData, nOld);
        p->nDataLength = nOld;
    }
    else
        p->nDataLength = 0;
    pNew[p->nDataLength] = 0;
    // Only now may the old buffer go, since the copy above read from it.
    Release();
    m_pszData = pNew;
}

CString& CString::operator=(const CString& s)
{
    if (this != &s)
        SetString(s.m_pszData, s.GetLength());
    return *this;
}

CString& CString::operator=(CString&& s) noexcept
{
    // Without this test, moving a string onto itself would free its own text.
    if (this != &s)
    {
        Release();
        m_pszData = s.m_pszData;
        s.m_pszData = EmptyData();
    }
    return *this;
}

CString& CString::operator=(LPCSTR psz)
{
    SetString(psz);
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    SetString((LPCSTR)psz);
    return *this;
}

CString& CString::operator=(char ch)
{
    SetString(&ch, 1);
    return *this;
}

CString& CString::operator=(LPCWSTR pwsz)
{
    CString tmp(pwsz);
    *this = std::move(tmp);
    return *this;
}

void CString::SetString(LPCSTR psz) { SetString(psz, SafeLen(psz)); }

// A null source or a length of zero or less empties the string but keeps its buffer.
void CString::SetString(LPCSTR psz, int nLength)
{
    if (psz == nullptr || nLength <= 0)
    {
        Empty();
        return;
    }
    // The source may lie inside our own buffer.
    if (m_pszData != EmptyData() && psz >= m_pszData && psz <= m_pszData + GetLength())
    {
        // Copied out first, because Reserve could free the source and memcpy must not overlap.
        // This is what makes assigning a string its own tail work.
        CString tmp(psz, nLength);
        *this = std::move(tmp);
        return;
    }
    Reserve(nLength, false);
    memcpy(m_pszData, psz, nLength);
    m_pszData[nLength] = 0;
    Header()->nDataLength = nLength;
}

// The buffer stays for reuse; FreeExtra gives it back.
void CString::Empty()
{
    if (m_pszData != EmptyData())
    {
        Header()->nDataLength = 0;
        m_pszData[0] = 0;
    }
}

void CString::Append(LPCSTR psz) { Append(psz, SafeLen(psz)); }

void CString::Append(LPCSTR psz, int nLength)
{
    if (psz == nullptr || nLength <= 0)
        return;
    int nOld = GetLength();
    // Tested by subtraction, as nOld + nLength could itself overflow.
    if (nLength > INT_MAX - nOld - 1)
        AfxThrowMemoryException();
    if (m_pszData != EmptyData() && psz >= m_pszData && psz <= m_pszData + nOld)
    {
        // Appending part of the string to itself: growing would free the source, so it is copied
        // first. The nested call then takes the ordinary path.
        CString tmp(psz, nLength);
        Append(tmp.m_pszData, nLength);
        return;
    }
    Reserve(nOld + nLength, true);
    memcpy(m_pszData + nOld, psz, nLength);
    m_pszData[nOld + nLength] = 0;
    Header()->nDataLength = nOld + nLength;
}

void CString::AppendChar(char ch) { Append(&ch, 1); }

CString& CString::operator+=(const CString& s)
{
    Append(s.m_pszData, s.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    Append(psz);
    return *this;
}

CString& CString::operator+=(char ch)
{
    AppendChar(ch);
    return *this;
}

void CString::Preallocate(int nLength) { Reserve(nLength, true); }

void CString::FreeExtra()
{
    // Only an empty string gives up its buffer; one with text keeps its spare capacity.
    if (m_pszData != EmptyData() && GetLength() == 0)
        Release();
}

// Can only shorten; a longer length throws. The buffer keeps its size.
void CString::Truncate(int nNewLength)
{
    if (nNewLength < 0 || nNewLength > GetLength())
        AfxThrowInvalidArgException();
    if (m_pszData == EmptyData())
        return;
    Header()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
}

char CString::GetAt(int nIndex) const
{
    // The index may equal the length, which reads the terminator. SetAt is stricter, so the
    // terminator cannot be overwritten.
    if (nIndex < 0 || nIndex > GetLength())
        AfxThrowInvalidArgException();
    return m_pszData[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    m_pszData[nIndex] = ch;
}

int CString::Compare(LPCSTR psz) const { return strcmp(m_pszData, psz ? psz : ""); }
int CString::CompareNoCase(LPCSTR psz) const { return _mbsicmp((const unsigned char*)m_pszData, (const unsigned char*)(psz ? psz : "")); }
// CompareString returns 1, 2 or 3 for less, equal or greater, so subtracting 2 gives the usual -1,
// 0 or 1. A failed call returns 0 and comes out as -2.
int CString::Collate(LPCSTR psz) const { return CompareStringA(LOCALE_USER_DEFAULT, 0, m_pszData, -1, psz ? psz : "", -1) - 2; }
int CString::CollateNoCase(LPCSTR psz) const { return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_pszData, -1, psz ? psz : "", -1) - 2; }

// A start past the end makes the count negative, which the other overload turns into 0.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst)); }

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    // Clamped against the remainder, so a huge nCount cannot overflow a sum. Mid(5, 10) of
    // "Drucken" has 2 characters left and gives "en".
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    return CString(m_pszData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    return CString(m_pszData + nLen - nCount, nCount);
}

// A null set counts as an empty one: this then returns nothing, while SpanExcluding returns text
// from the start as if no character stopped it.
CString CString::SpanIncluding(LPCSTR pszCharSet) const { return Left((int)strspn(m_pszData, pszCharSet ? pszCharSet : "")); }
CString CString::SpanExcluding(LPCSTR pszCharSet) const { return Left((int)strcspn(m_pszData, pszCharSet ? pszCharSet : "")); }

// iStart is the caller's cursor: pass the same variable until it becomes -1. For "a,,b" with ","
// the first call returns "a" and sets 2, the second skips the other comma, returns "b" and sets 5,
// and the third sets -1. Runs of delimiters therefore give no empty tokens.
CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const
{
    int nLen = GetLength();
    if (iStart < 0 || iStart >= nLen || pszTokens == nullptr)
    {
        iStart = -1;
        return CString();
    }
    // Without delimiters the whole rest is one token, and the next call ends the walk.
    if (*pszTokens == 0)
    {
        CString r = Mid(iStart);
        iStart = nLen;
        return r;
    }
    const char* p = m_pszData + iStart;
    p += strspn(p, pszTokens);
    if (*p == 0)
    {
        iStart = -1;
        return CString();
    }
    size_t n = strcspn(p, pszTokens);
    CString r(p, (int)n);
    // Steps over the delimiter too. After the last token this may be one past the length, which
    // the check at the top accepts as the end.
    iStart = (int)(p - m_pszData) + (int)n + 1;
    return r;
}

CString& CString::MakeUpper()
{
    // Keeps the shared empty block out of an in-place edit.
    if (GetLength())
        CharUpperBuffA(m_pszData, GetLength());
    return *this;
}

CString& CString::MakeLower()
{
    if (GetLength())
        CharLowerBuffA(m_pszData, GetLength());
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_pszData, m_pszData + GetLength());
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < GetLength(); ++i)
        if (m_pszData[i] == chOld)
        {
            m_pszData[i] = chNew;
            ++n;
        }
    return n;
}

// Returns the number of replacements. The string itself changes only at the final move, so both
// arguments may point into it. A null pszNew deletes the matches.
int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    int nOld = SafeLen(pszOld);
    // An empty search text would match at every position without moving p forward.
    if (nOld == 0)
        return 0;
    int nNew = SafeLen(pszNew);
    CString out;
    int count = 0;
    const char* p = m_pszData;
    const char* end = m_pszData + GetLength();
    while (p < end)
    {
        const char* hit = strstr(p, pszOld);
        if (hit == nullptr)
            break;
        out.Append(p, (int)(hit - p));
        out.Append(pszNew, nNew);
        // Continues behind the match, so matches do not overlap and inserted text is not searched
        // again: "aaa" with "aa" replaced by "b" gives "ba" and a count of 1.
        p = hit + nOld;
        ++count;
    }
    if (count == 0)
        return 0;
    out.Append(p, (int)(end - p));
    *this = std::move(out);
    return count;
}

// Closes the gaps in place; j never passes i, so no character is overwritten before it is read.
// Removing '-' from "a-b-" leaves "ab" and returns 2.
int CString::Remove(char ch)
{
    int j = 0, n = GetLength();
    for (int i = 0; i < n; ++i)
        if (m_pszData[i] != ch)
            m_pszData[j++] = m_pszData[i];
    if (j != n)
    {
        m_pszData[j] = 0;
        Header()->nDataLength = j;
    }
    return n - j;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch, 1)); }

// An index outside the text is moved to the nearest end. Returns the new length.
int CString::Insert(int nIndex, LPCSTR psz)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    // The pieces are assembled in a separate string, so psz may lie inside this one.
    CString ins(psz);
    CString r(m_pszData, nIndex);
    r += ins;
    r.Append(m_pszData + nIndex, nLen - nIndex);
    *this = std::move(r);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount <= 0 || nIndex >= nLen)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    // The extra 1 brings the terminator along. Delete(1, 2) on "Seite" moves 3 bytes, "te" and the
    // zero, and leaves "Ste".
    memmove(m_pszData + nIndex, m_pszData + nIndex + nCount, nLen - nIndex - nCount + 1);
    Header()->nDataLength = nLen - nCount;
    return nLen - nCount;
}

// A fixed set: the space and the control characters from tab to carriage return. Unlike isspace,
// it accepts negative char values and ignores the locale.
static bool IsSpaceChar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Counts first and deletes once, so the rest of the text is shifted a single time.
CString& CString::TrimLeft()
{
    int i = 0, n = GetLength();
    while (i < n && IsSpaceChar(m_pszData[i]))
        ++i;
    if (i)
        Delete(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    int i = 0, n = GetLength();
    while (i < n && m_pszData[i] == chTarget)
        ++i;
    if (i)
        Delete(0, i);
    return *this;
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    // Without target characters there is nothing to trim; this does not fall back to white space.
    if (pszTargets == nullptr || *pszTargets == 0)
        return *this;
    int i = (int)strspn(m_pszData, pszTargets);
    if (i)
        Delete(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    int n = GetLength();
    while (n > 0 && IsSpaceChar(m_pszData[n - 1]))
        --n;
    if (n != GetLength())
        Truncate(n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    int n = GetLength();
    while (n > 0 && m_pszData[n - 1] == chTarget)
        --n;
    if (n != GetLength())
        Truncate(n);
    return *this;
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    if (pszTargets == nullptr || *pszTargets == 0)
        return *this;
    int n = GetLength();
    while (n > 0 && strchr(pszTargets, m_pszData[n - 1]) != nullptr)
        --n;
    if (n != GetLength())
        Truncate(n);
    return *this;
}

// Trimming the right end first leaves fewer characters for TrimLeft to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

int CString::Find(char ch, int nStart) const
{
    int nLen = GetLength();
    if (nStart < 0 || nStart >= nLen)
        return -1;
    const char* p = (const char*)memchr(m_pszData + nStart, ch, nLen - nStart);
    return p ? (int)(p - m_pszData) : -1;
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    int nLen = GetLength();
    // A start equal to the length is allowed here, unlike in the character overload, so an empty
    // pszSub is found at the very end.
    if (pszSub == nullptr || nStart < 0 || nStart > nLen)
        return -1;
    const char* p = strstr(m_pszData + nStart, pszSub);
    return p ? (int)(p - m_pszData) : -1;
}

int CString::ReverseFind(char ch) const
{
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pszData[i] == ch)
            return i;
    return -1;
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    if (pszCharSet == nullptr)
        return -1;
    size_t n = strcspn(m_pszData, pszCharSet);
    // strcspn stops at the terminator when nothing matches, so a zero there means not found.
    return m_pszData[n] ? (int)n : -1;
}

// The format and its string arguments must not point into this string, since it is emptied before
// they are read.
void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    Empty();
    AppendFormatV(pszFormat, args);
}

void CString::AppendFormatV(LPCSTR pszFormat, va_list args)
{
    if (pszFormat == nullptr)
        AfxThrowInvalidArgException();
    // Measuring uses up a va_list, so that pass works on a copy and args stays fresh for the real
    // output.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0)
        AfxThrowInvalidArgException();
    int nOld = GetLength();
    if (n > INT_MAX - nOld - 1)
        AfxThrowMemoryException();
    Reserve(nOld + n, true);
    // The size includes the terminator, which vsnprintf writes itself; only the length is left to
    // set.
    vsnprintf(m_pszData + nOld, (size_t)n + 1, pszFormat, args);
    Header()->nDataLength = nOld + n;
}

void AFX_CDECL CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString fmt;
    // An ID without a text gives an empty format, and the result is then empty too.
    fmt.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(fmt, args);
    va_end(args);
}

void AFX_CDECL CString::AppendFormat(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::FormatMessage(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LPSTR pBuf = nullptr;
    // The system allocates the result, which is why LocalFree must release it after the copy. An
    // empty result returns 0 and is handled like a failure.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0, 0,
                               (LPSTR)&pBuf, 0, &args);
    va_end(args);
    if (n == 0 || pBuf == nullptr)
        AfxThrowMemoryException();
    SetString(pBuf, (int)n);
    LocalFree(pBuf);
}

BOOL CString::LoadString(UINT nID)
{
    // The program's resources come first, so a text defined there overrides the built-in German
    // one.
    if (LoadString(AfxFindResourceHandle(MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING), nID))
        return TRUE;
    // The framework's own texts stand in for the program's.
    return AfxLoadFrameworkString(nID, *this);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // String tables hold counted UTF-16 strings in blocks of 16; find ours directly so
    // that long texts are never cut at a fixed buffer size.
    Empty();
    // Blocks are numbered from 1. ID 1000 lies in block 1000 / 16 + 1 = 63, at position 1000 & 15
    // = 8, so eight entries are skipped below.
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING);
    if (hRes == nullptr)
        return FALSE;
    HGLOBAL hGlob = LoadResource(hInstance, hRes);
    const WORD* p = hGlob ? (const WORD*)LockResource(hGlob) : nullptr;
    DWORD size = SizeofResource(hInstance, hRes);
    if (p == nullptr)
        return FALSE;
    const WORD* end = (const WORD*)((const BYTE*)p + size);
    for (UINT i = 0; i < (nID & 15); ++i)
    {
        if (p >= end)
            return FALSE;
        // An entry is a length word followed by that many UTF-16 units, with no terminator. Unused
        // IDs still hold a zero length word, so the step works for them as well.
        p += 1 + *p;
    }
    // Length 0 means the ID has no text; returning FALSE lets the other overload try the
    // framework's table. The last test rejects an entry that runs past the resource.
    if (p >= end || *p == 0 || p + 1 + *p > end)
        return FALSE;
    CString s((LPCWSTR)(p + 1), (int)*p);
    *this = std::move(s);
    return TRUE;
}

// The size excludes the terminator, and existing text is kept. After writing through the pointer,
// call ReleaseBuffer so that the stored length matches. A later call that grows the string makes
// the pointer invalid.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        AfxThrowInvalidArgException();
    int n = nMinBufLength > GetLength() ? nMinBufLength : GetLength();
    if (n == 0 && m_pszData == EmptyData())
        n = 1; // always hand out writable memory
    Reserve(n, true);
    return m_pszData;
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    GetBuffer(nNewLength);
    // The length is set in advance, so the caller must fill every character beyond the old text.
    Header()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
    return m_pszData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (m_pszData == EmptyData())
        return;
    int nAlloc = Header()->nAllocLength;
    // A negative length means "find the terminator", and the search stops at the capacity. Pass a
    // length when the data may contain zeros.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pszData, (size_t)nAlloc);
    // Index nAlloc is still writable, because Reserve allocates one byte more for the terminator.
    if (nNewLength > nAlloc)
        nNewLength = nAlloc;
    Header()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
}

// The caller owns the result and frees it with SysFreeString. An empty string gives a BSTR of
// length 0, not null.
BSTR CString::AllocSysString() const
{
    int n = MultiByteToWideChar(CP_ACP, 0, m_pszData, GetLength(), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, (UINT)n);
    if (b == nullptr)
        AfxThrowMemoryException();
    if (n)
        MultiByteToWideChar(CP_ACP, 0, m_pszData, GetLength(), b, n);
    return b;
}

// *pbstr must be null or a valid BSTR on entry. The return value is the same string now stored
// there, so it is freed only once.
BSTR CString::SetSysString(BSTR* pbstr) const
{
    // Allocated before the old one is freed, so a throw leaves *pbstr intact.
    BSTR b = AllocSysString();
    if (*pbstr)
        SysFreeString(*pbstr);
    *pbstr = b;
    return b;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, LPCSTR b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(LPCSTR a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b)
{
    // The count selects the fill constructor, giving a one-character string to append to.
    CString r(a, 1);
    r += b;
    return r;
}

CStringW::CStringW(LPCSTR psz)
{
    if (psz == nullptr || *psz == 0)
        return;
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 1)
        return;
    // With -1 as the length, n counts the terminator: "ab" gives 3 and m_s gets 2. The second
    // call's final zero lands on the string's own terminator.
    m_s.resize((size_t)n - 1);
    MultiByteToWideChar(CP_ACP, 0, psz, -1, &m_s[0], n);
}

CStringW::CStringW(LPCWSTR pwsz)
{
    if (pwsz)
        m_s = pwsz;
}
