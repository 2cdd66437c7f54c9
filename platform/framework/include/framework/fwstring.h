// CString: the framework's byte string (ANSI/MBCS). The object holds one pointer to
// its characters, which are always terminated; an empty string points at a shared
// empty buffer, so the conversion to const char* never yields null.
#pragma once
#include <framework/fwdefs.h>
#include <string>

// Keeps a byte string as a single pointer to its characters, with the current length and the
// capacity stored just ahead of them. Length queries and the conversion to LPCSTR read this block
// directly, without scanning the text or testing for null, so a valid header has to precede even
// the shared empty buffer. Code that writes through GetBuffer bypasses the stored length and must
// end with ReleaseBuffer before the length is used again. The comparison operators all reduce to
// the sign of Compare, and a separate small class holds wide text for calls that need it.
class CString
{
public:
    CString();
    CString(const CString& s);
    // Being noexcept lets containers such as std::vector move strings when they grow instead of
    // copying them.
    CString(CString&& s) noexcept;
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    CString(const unsigned char* psz);
    CString(char ch, int nRepeat = 1);
    CString(LPCWSTR pwsz);
    CString(LPCWSTR pwch, int nLength);
    ~CString();

    CString& operator=(const CString& s);
    CString& operator=(CString&& s) noexcept;
    CString& operator=(LPCSTR psz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(char ch);
    CString& operator=(LPCWSTR pwsz);

    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    // Length and content
    int GetLength() const { return Header()->nDataLength; }
    int GetAllocLength() const { return Header()->nAllocLength; }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    // Returns the character by value, so s[0] = 'x' does not compile; single characters are
    // written with SetAt.
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // The pointer leads into this object's own buffer. Do not keep it past a change to the string
    // or its destruction; from a temporary it lasts only to the end of the full expression.
    operator LPCSTR() const { return m_pszData; }
    LPCSTR GetString() const { return m_pszData; }
    void SetString(LPCSTR psz);
    void SetString(LPCSTR psz, int nLength);
    void Append(LPCSTR psz);
    void Append(LPCSTR psz, int nLength);
    void AppendChar(char ch);
    void Preallocate(int nLength);
    void FreeExtra();
    void Truncate(int nNewLength);

    // Comparison
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    int Collate(LPCSTR psz) const;
    int CollateNoCase(LPCSTR psz) const;

    // Extraction
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR pszCharSet) const;
    CString SpanExcluding(LPCSTR pszCharSet) const;
    // The method is const and the position lives in the caller's iStart, so pass the same variable
    // to each call of one loop.
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    // Changes
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR pszTargets);

    // Searching
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    // Formatting
    void AFX_CDECL Format(LPCSTR pszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void AFX_CDECL AppendFormat(LPCSTR pszFormat, ...);
    void FormatV(LPCSTR pszFormat, va_list args);
    void AppendFormatV(LPCSTR pszFormat, va_list args);
    void AFX_CDECL FormatMessage(LPCSTR pszFormat, ...);

    // Resources: from the current resource handle (AfxGetResourceHandle), or a module.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct buffer access
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBuffer() { return GetBuffer(0); }
    LPSTR GetBufferSetLength(int nNewLength);
    // The default of -1 cannot be a real length; it marks a call that names none.
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    LPSTR LockBuffer() { return GetBuffer(0); }
    // Does nothing, since LockBuffer is only GetBuffer(0) and sets no lock state. A length changed
    // through that pointer still needs ReleaseBuffer.
    void UnlockBuffer() {}

    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

private:
    // Sits directly in front of the characters. With two 4-byte ints it takes 8 bytes, so text at
    // 0x1008 has its header at 0x1000.
    struct Data
    {
        int nDataLength;
        int nAllocLength;
    };
    // The cast makes "- 1" step back one whole Data, not one byte. It is valid only while
    // m_pszData points at the first character behind a header, so never store a foreign pointer or
    // null there.
    Data* Header() const { return reinterpret_cast<Data*>(m_pszData) - 1; }
    void Reserve(int nLength, bool bKeep);
    void Release();
    static LPSTR EmptyData();

    LPSTR m_pszData;
};

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
// The LPCSTR overloads match exactly, so s == "abc" compares text and does not compete with the
// pointer comparison that the LPCSTR conversion would allow.
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
// Compare is a member, so the operands are swapped; that is harmless for equality, whereas an
// ordering would also need its sign reversed.
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

typedef CString CStringA;

// Wide conversion helpers for the few APIs that only come in a wide form.
class CStringW
{
public:
    CStringW() = default;
    CStringW(LPCSTR psz);
    CStringW(LPCWSTR pwsz);
    // Never null, as c_str() of an empty wstring is a terminated empty string. The pointer is good
    // only while this object lives, which covers a temporary built inside a call's argument list.
    operator LPCWSTR() const { return m_s.c_str(); }
    // Counts wchar_t units, not bytes: "abc" gives 3 but occupies 6 bytes on Windows, without the
    // terminator.
    int GetLength() const { return (int)m_s.size(); }

private:
    std::wstring m_s;
};
