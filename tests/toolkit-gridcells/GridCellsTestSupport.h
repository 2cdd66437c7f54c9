// Archives over memory for the cell tests, little-endian byte builders and an IMalloc that
// counts what it hands out.
#pragma once

#include <framework/framework.h>

#include <objidl.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

typedef std::vector<BYTE> CellBytes;

template <class Fn>
CellBytes CellsStore(Fn&& fnStore)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fnStore(ar);
        ar.Close();
    }
    CellBytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Loads through fn; answers the archive exception's cause, or -1 when none was raised.
template <class Fn>
int CellsLoad(const CellBytes& bytes, Fn&& fnLoad)
{
    static BYTE s_cellsEmptyBuffer[1];
    CMemFile file(bytes.empty() ? s_cellsEmptyBuffer : const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    try
    {
        CArchive ar(&file, CArchive::load);
        fnLoad(ar);
        ar.Close();
    }
    catch (CArchiveException* e)
    {
        const int nCause = e->m_cause;
        e->Delete();
        return nCause;
    }
    return -1;
}

// Builds stored forms by hand.
struct CellsBytesBuilder
{
    CellBytes b;
    CellsBytesBuilder& U8(BYTE n)
    {
        b.push_back(n);
        return *this;
    }
    CellsBytesBuilder& U16(WORD n)
    {
        b.push_back((BYTE)n);
        b.push_back((BYTE)(n >> 8));
        return *this;
    }
    CellsBytesBuilder& U32(DWORD n)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back((BYTE)(n >> (8 * i)));
        return *this;
    }
    CellsBytesBuilder& U64(ULONGLONG n)
    {
        for (int i = 0; i < 8; ++i)
            b.push_back((BYTE)(n >> (8 * i)));
        return *this;
    }
    // The archive's short string form: a length byte, then the characters.
    CellsBytesBuilder& Str(const char* s)
    {
        const size_t n = strlen(s);
        b.push_back((BYTE)n);
        b.insert(b.end(), s, s + n);
        return *this;
    }
    CellsBytesBuilder& Raw(const CellBytes& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    CellsBytesBuilder& Hex(std::initializer_list<BYTE> more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// The base record and the layers of CExtGridCellEx as a cell without tip, colours, font, span,
// text limit or cursor stores them.
inline CellsBytesBuilder CellsExLayersForm(DWORD dwStyle, DWORD dwStyleEx)
{
    CellsBytesBuilder b;
    b.U32(dwStyle).U32(dwStyleEx).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0);
    b.U8(0).U32(10);
    for (int i = 0; i < 20; ++i)
        b.U32(0xFFFFFFFF);
    b.Hex({1, 1, 1});
    for (int i = 0; i < 5; ++i)
        b.U16(0xFFFF);
    b.U8(1).U32(1).U32(1).U32(0xFFFFFFFF).U8(0);
    return b;
}

// An object in the archive: a new class record (tag, schema, name), then the cell.
inline CellBytes CellsObjectForm(const char* lpszClass, const CellBytes& body)
{
    CellsBytesBuilder b;
    const WORD nLen = (WORD)strlen(lpszClass);
    b.U16(0xFFFF).U16(0x0001).U16(nLen);
    b.b.insert(b.b.end(), lpszClass, lpszClass + nLen);
    return b.Raw(body).b;
}

// An IMalloc over the process heap that counts its live blocks and bytes.
class CCellsCountingMalloc : public IMalloc
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IMalloc)
        {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void* STDMETHODCALLTYPE Alloc(SIZE_T cb) override
    {
        void* p = ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, cb);
        if (p != nullptr)
        {
            ++m_nLive;
            ++m_nAllocs;
            m_nLastSize = cb;
            m_blocks.push_back(p);
        }
        return p;
    }
    void* STDMETHODCALLTYPE Realloc(void*, SIZE_T) override { return nullptr; }
    void STDMETHODCALLTYPE Free(void* pv) override
    {
        for (size_t i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i] == pv)
            {
                m_blocks.erase(m_blocks.begin() + (long)i);
                --m_nLive;
                ::HeapFree(::GetProcessHeap(), 0, pv);
                return;
            }
    }
    SIZE_T STDMETHODCALLTYPE GetSize(void*) override { return (SIZE_T)-1; }
    int STDMETHODCALLTYPE DidAlloc(void* pv) override
    {
        for (void* p : m_blocks)
            if (p == pv)
                return 1;
        return 0;
    }
    void STDMETHODCALLTYPE HeapMinimize() override {}

    int m_nLive = 0;
    int m_nAllocs = 0;
    SIZE_T m_nLastSize = 0;
    std::vector<void*> m_blocks;
};
