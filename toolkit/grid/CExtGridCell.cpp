#include "CExtGridCell.h"

#include "ExtStartup.h"

#include <mbstring.h>
#include <oleauto.h>

IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell* CExtGridCell::g_pTrackedCell = nullptr;

void* AllocOnIMalloc(SIZE_T nSize, IMalloc* pMalloc, bool bThrow)
{
    void* p = (pMalloc != nullptr && nSize != 0) ? pMalloc->Alloc(nSize) : nullptr;
    if (p == nullptr && bThrow)
        AfxThrowMemoryException();
    return p;
}

CExtGridCell::CExtGridCell(CExtGridDataProvider* pDataProvider)
{
    InitDefaults();
    m_pDataProvider = pDataProvider;
}

CExtGridCell::~CExtGridCell()
{
    if (g_pTrackedCell == this)
        g_pTrackedCell = nullptr;
}

void CExtGridCell::InitDefaults()
{
    m_pDataProvider = nullptr;
    m_dwStyle = 0x40000000;
    m_dwStyleEx = 0x80;
    m_nIconIndex = -1;
    m_nFontIndex = -1;
    m_dwAuxData = 0;
}

// Five raw little-endian words, no tag: style, extended style, icon, font, spare word.
void CExtGridCell::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_dwStyle << m_dwStyleEx << (LONG)m_nIconIndex << (LONG)m_nFontIndex << m_dwAuxData;
    else
    {
        LONG nIcon = -1, nFont = -1;
        ar >> m_dwStyle;
        ar >> m_dwStyleEx;
        ar >> nIcon;
        m_nIconIndex = nIcon;
        ar >> nFont;
        m_nFontIndex = nFont;
        ar >> m_dwAuxData;
    }
}

DWORD CExtGridCell::AuxDataGet() const { return m_dwAuxData; }

DWORD CExtGridCell::AuxDataSet(DWORD dwAuxData)
{
    const DWORD dwOld = m_dwAuxData;
    m_dwAuxData = dwAuxData;
    return dwOld;
}

DWORD CExtGridCell::GetStyle() const { return m_dwStyle; }

DWORD CExtGridCell::ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove)
{
    const DWORD dwOld = m_dwStyle;
    if (dwStyleAdd != 0 || dwStyleRemove != 0)
        m_dwStyle = dwStyleAdd | (m_dwStyle & ~dwStyleRemove);
    return dwOld;
}

DWORD CExtGridCell::GetStyleEx() const { return m_dwStyleEx; }

DWORD CExtGridCell::ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove)
{
    const DWORD dwOld = m_dwStyleEx;
    if (dwStyleExAdd != 0 || dwStyleExRemove != 0)
        m_dwStyleEx = dwStyleExAdd | (m_dwStyleEx & ~dwStyleExRemove);
    return dwOld;
}

bool CExtGridCell::IsTextInputAllowed() const { return true; }

CExtGridDataProvider* CExtGridCell::DataProviderGet() const { return m_pDataProvider; }

CExtGridDataProvider* CExtGridCell::DataProviderSet(CExtGridDataProvider* pDataProvider)
{
    CExtGridDataProvider* pOld = m_pDataProvider;
    m_pDataProvider = pDataProvider;
    return pOld;
}

bool CExtGridCell::IsUndefined() const { return (m_dwStyleEx & 0x8) != 0; }

bool CExtGridCell::IsValueSuppressed() const { return (m_dwStyleEx & 0x100000) != 0; }

bool CExtGridCell::IsEmpty() const { return (m_dwStyleEx & 0x80) != 0; }

void CExtGridCell::Empty() { m_dwStyleEx |= 0x80; }

void CExtGridCell::Reset()
{
    Empty();
    InitDefaults();
}

void CExtGridCell::Assign(const CExtGridCell& other)
{
    m_dwStyle = other.m_dwStyle;
    m_dwStyleEx = other.m_dwStyleEx;
    m_nIconIndex = other.m_nIconIndex;
    m_nFontIndex = other.m_nFontIndex;
    m_dwAuxData = other.m_dwAuxData;
}

int CExtGridCell::Compare(DWORD, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask, DWORD) const
{
    return CompareEx(other, dwStyleMask, dwStyleExMask);
}

int CExtGridCell::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    LPCSTR pThis = TextBufferGet();
    LPCSTR pOther = (pThis != nullptr) ? other.TextBufferGet() : nullptr;
    if (pThis != nullptr && pOther != nullptr)
    {
        const int n = _mbscmp((const unsigned char*)pThis, (const unsigned char*)pOther);
        if (n != 0)
            return n;
    }
    else
    {
        VARIANT a, b;
        ::VariantInit(&a);
        ::VariantInit(&b);
        VariantGet(&a);
        other.VariantGet(&b);
        int n = 0;
        switch (::VarCmp(&a, &b, LOCALE_USER_DEFAULT, 0))
        {
        case VARCMP_LT: n = -1; break;
        case VARCMP_GT: n = 1; break;
        default: break; // equal, a null value, or no comparison at all
        }
        ::VariantClear(&a);
        ::VariantClear(&b);
        if (n != 0)
            return n;
    }
    return CompareStyles(other, dwStyleMask, dwStyleExMask);
}

int CExtGridCell::CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (dwStyleMask == 0)
        return 0;
    const DWORD a = m_dwStyle & dwStyleMask, b = other.m_dwStyle & dwStyleMask;
    if (a != b)
        return a < b ? -1 : 1;
    const DWORD ax = m_dwStyleEx & dwStyleExMask, bx = other.m_dwStyleEx & dwStyleExMask;
    if (ax != bx)
        return ax < bx ? -1 : 1;
    return 0;
}

void CExtGridCell::TextGet(CString& strText) const { strText.Empty(); }

void CExtGridCell::TextSet(LPCSTR, bool) {}

void CExtGridCell::TextSetLiteral(LPCSTR lpszText, bool bAllowChangeDataType)
{
    TextSet(lpszText, bAllowChangeDataType);
}

void CExtGridCell::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    pVariant->vt = VT_EMPTY;
    CString strText;
    TextGet(strText);
    if (strText.IsEmpty())
        return;
    const int nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    if (nWide <= 0)
        return;
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)nWide);
    if (bstr == nullptr)
        return;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), bstr, nWide);
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
}

LPCSTR CExtGridCell::TextBufferGet() const { return nullptr; }

CExtGridCell* CExtGridCell::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCell::DestroyAndFree(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow)
{
    if (pCell == nullptr)
        return;
    pCell->~CExtGridCell();
    FreeOnIMalloc(pCell, pMalloc, bThrow);
}

void CExtGridCell::FreeOnIMalloc(void* pMemory, IMalloc* pMalloc, bool bThrow)
{
    if (pMemory != nullptr && pMalloc != nullptr && pMalloc->DidAlloc(pMemory) == 1)
    {
        pMalloc->Free(pMemory);
        return;
    }
    if (bThrow)
        AfxThrowMemoryException();
}
