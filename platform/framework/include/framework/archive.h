// CArchive: the binary serialisation stream over a CFile. All scalars are stored
// little-endian; strings with a 1-, 3- or 7-byte length prefix; objects with class
// records (new-class tag 0xFFFF, schema, name) and back-references to classes
// (0x8000 | index) and objects (index) already in the stream.
#pragma once
#include <framework/file.h>
#include <unordered_map>
#include <vector>

class CDocument;

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being loaded (versionable classes); -1 once it was asked.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    UINT Read(void* lpBuf, UINT nMax);
    void EnsureRead(void* lpBuf, UINT nCount); // throws endOfFile when short
    // Bytes still there to be read: the buffered ones and the file's behind its position.
    // A file that cannot seek (a pipe, a stream without a length) answers ULLONG_MAX, so a
    // reader can refuse a size claim before it allocates for it.
    ULONGLONG GetBytesLeft() const;
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Text lines (CR LF); ReadString drops the line end.
    void WriteString(LPCSTR lpsz);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    void MapObject(const CObject* pOb);

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    // Scalars
    CArchive& operator<<(BYTE v) { return WriteRaw(&v, 1); }
    CArchive& operator<<(char v) { return WriteRaw(&v, 1); }
    CArchive& operator<<(bool v) { BYTE b = v ? 1 : 0; return WriteRaw(&b, 1); }
    CArchive& operator<<(WORD v) { return WriteRaw(&v, 2); }
    CArchive& operator<<(short v) { return WriteRaw(&v, 2); }
    CArchive& operator<<(wchar_t v) { return WriteRaw(&v, 2); }
    CArchive& operator<<(LONG v) { return WriteRaw(&v, 4); }
    CArchive& operator<<(DWORD v) { return WriteRaw(&v, 4); }
    CArchive& operator<<(int v) { return WriteRaw(&v, 4); }
    CArchive& operator<<(unsigned int v) { return WriteRaw(&v, 4); }
    CArchive& operator<<(LONGLONG v) { return WriteRaw(&v, 8); }
    CArchive& operator<<(ULONGLONG v) { return WriteRaw(&v, 8); }
    CArchive& operator<<(float v) { return WriteRaw(&v, 4); }
    CArchive& operator<<(double v) { return WriteRaw(&v, 8); }
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }

    CArchive& operator>>(BYTE& v) { return ReadRaw(&v, 1); }
    CArchive& operator>>(char& v) { return ReadRaw(&v, 1); }
    CArchive& operator>>(bool& v) { BYTE b; ReadRaw(&b, 1); v = b != 0; return *this; }
    CArchive& operator>>(WORD& v) { return ReadRaw(&v, 2); }
    CArchive& operator>>(short& v) { return ReadRaw(&v, 2); }
    CArchive& operator>>(wchar_t& v) { return ReadRaw(&v, 2); }
    CArchive& operator>>(LONG& v) { return ReadRaw(&v, 4); }
    CArchive& operator>>(DWORD& v) { return ReadRaw(&v, 4); }
    CArchive& operator>>(int& v) { return ReadRaw(&v, 4); }
    CArchive& operator>>(unsigned int& v) { return ReadRaw(&v, 4); }
    CArchive& operator>>(LONGLONG& v) { return ReadRaw(&v, 8); }
    CArchive& operator>>(ULONGLONG& v) { return ReadRaw(&v, 8); }
    CArchive& operator>>(float& v) { return ReadRaw(&v, 4); }
    CArchive& operator>>(double& v) { return ReadRaw(&v, 8); }
    CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }

    CDocument* m_pDocument;
    CString m_strFileName;

    // Tags of the object stream
    static const WORD wNullTag = 0;
    static const WORD wNewClassTag = 0xFFFF;
    static const WORD wClassTag = 0x8000;
    static const DWORD dwBigClassTag = 0x80000000;
    static const WORD wBigObjectTag = 0x7FFF;
    static const DWORD nMaxMapCount = 0x3FFFFFFE;

private:
    CArchive& WriteRaw(const void* p, UINT n);
    CArchive& ReadRaw(void* p, UINT n);
    void FillBuffer(UINT nBytesNeeded);
    void CheckMode(bool bStoring) const;
    void WriteTagIndex(DWORD nIndex, bool bClass);
    void AddLoadEntry(void* p, bool bClass, UINT nSchema);

    struct LoadEntry
    {
        void* p;
        bool bClass;
        UINT nSchema;
    };

    UINT m_nMode;
    BOOL m_bUserBuf;
    UINT m_nBufSize;
    CFile* m_pFile;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    BOOL m_bEof;
    UINT m_nObjectSchema;
    DWORD m_nMapCount;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};

CArchive& AFXAPI operator<<(CArchive& ar, const CString& s);
CArchive& AFXAPI operator>>(CArchive& ar, CString& s);
CArchive& AFXAPI operator<<(CArchive& ar, const POINT& pt);
CArchive& AFXAPI operator>>(CArchive& ar, POINT& pt);
CArchive& AFXAPI operator<<(CArchive& ar, const SIZE& sz);
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& sz);
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rc);
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rc);
