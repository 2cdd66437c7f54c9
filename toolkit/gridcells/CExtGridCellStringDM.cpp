/*
 * Keeps the text in one zero-terminated buffer, taken from the data provider or, without one, from
 * the heap. Changes of text go through TextBufferAssign and FreeTextBuffer, which use the current
 * provider, while DataProviderSet handles the old and the new home itself. A null buffer stands
 * for no text, and TextGet and TextBufferGet also look at the no-value states.
 */
#include "CExtGridCellStringDM.h"

#include "ExtGridDataProvider.h"
#include "ExtStartup.h"

#include <cstdlib>
#include <cstring>

#include <oleauto.h>

IMPLEMENT_SERIAL(CExtGridCellStringDM, CExtGridCell, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringDM::CExtGridCellStringDM(CExtGridDataProvider* pDataProvider)
    : CExtGridCell(pDataProvider), m_pTextBuffer(nullptr)
{
}

// The buffer goes back to the provider here, so a provider has to outlive its cells.
CExtGridCellStringDM::~CExtGridCellStringDM() { FreeTextBuffer(); }

// The provider's text memory, or the heap for a cell that has no provider.
LPSTR CExtGridCellStringDM::TextMemoryAlloc(CExtGridDataProvider* pHome, size_t nBytes) const
{
    if (pHome != nullptr)
        return static_cast<LPSTR>(pHome->DataMemoryAlloc((INT_PTR)nBytes));
    return static_cast<LPSTR>(::malloc(nBytes));
}

// pHome must be the provider the memory was taken from, or null for heap memory.
void CExtGridCellStringDM::TextMemoryFree(CExtGridDataProvider* pHome, LPSTR pMemory) const
{
    if (pHome != nullptr)
        pHome->DataMemoryFree(pMemory);
    else
        ::free(pMemory);
}

void CExtGridCellStringDM::FreeTextBuffer()
{
    if (m_pTextBuffer == nullptr)
        return;
    LPSTR pOld = m_pTextBuffer;
    // The member is cleared before the memory goes back, so it does not point at freed text.
    m_pTextBuffer = nullptr;
    TextMemoryFree(m_pDataProvider, pOld);
}

void CExtGridCellStringDM::TextBufferAssign(LPCSTR lpszText)
{
    // Given its own buffer, the cell would free the text before copying it.
    if (lpszText != nullptr && lpszText == m_pTextBuffer)
        return;
    FreeTextBuffer();
    if (lpszText == nullptr)
        return;
    // The terminating zero counts too: "abc" takes 4 bytes.
    const size_t nBytes = ::strlen(lpszText) + 1;
    LPSTR pNew = TextMemoryAlloc(m_pDataProvider, nBytes);
    if (pNew == nullptr)
        return;
    ::memcpy(pNew, lpszText, nBytes);
    m_pTextBuffer = pNew;
}

// The text moves with the cell: taken in the new home, given back to the old one.
CExtGridDataProvider* CExtGridCellStringDM::DataProviderSet(CExtGridDataProvider* pDataProvider)
{
    CExtGridDataProvider* pOld = m_pDataProvider;
    if (pDataProvider == pOld || m_pTextBuffer == nullptr)
        return CExtGridCell::DataProviderSet(pDataProvider);
    // The copy is made while the old buffer still exists, and the old buffer is freed through
    // pOld. If the new home has no memory, the cell moves without its text.
    const size_t nBytes = ::strlen(m_pTextBuffer) + 1;
    LPSTR pNew = TextMemoryAlloc(pDataProvider, nBytes);
    if (pNew != nullptr)
        ::memcpy(pNew, m_pTextBuffer, nBytes);
    TextMemoryFree(pOld, m_pTextBuffer);
    m_pTextBuffer = pNew;
    return CExtGridCell::DataProviderSet(pDataProvider);
}

void CExtGridCellStringDM::Serialize(CArchive& ar)
{
    CExtGridCell::Serialize(ar);
    if (ar.IsStoring())
    {
        CString strText;
        // TextGet is empty in the no-value states, so a text kept behind such a state is not
        // stored.
        TextGet(strText);
        ar << strText;
        return;
    }
    CString strText;
    ar >> strText;
    TextSet(strText, false);
}

bool CExtGridCellStringDM::IsNoValue() const { return IsValueSuppressed() || IsUndefined() || IsEmpty(); }

void CExtGridCellStringDM::Empty()
{
    FreeTextBuffer();
    CExtGridCell::Empty();
}

void CExtGridCellStringDM::Assign(const CExtGridCell& other)
{
    CExtGridCell::Assign(other);
    // A cell with a text buffer is copied straight from it. A null buffer leads to TextGet below,
    // which serves cells that give their text in another way.
    LPCSTR lpszBuffer = other.TextBufferGet();
    if (lpszBuffer != nullptr)
    {
        // An empty text is kept as a null buffer, which takes no memory.
        if (*lpszBuffer != '\0')
            TextBufferAssign(lpszBuffer);
        else
            FreeTextBuffer();
        return;
    }
    CString strText;
    other.TextGet(strText);
    if (!strText.IsEmpty())
        TextBufferAssign(strText);
    else
        FreeTextBuffer();
}

void CExtGridCellStringDM::TextGet(CString& strText) const
{
    if (IsNoValue() || m_pTextBuffer == nullptr)
        strText.Empty();
    else
        strText = m_pTextBuffer;
}

void CExtGridCellStringDM::TextSet(LPCSTR lpszText, bool)
{
    TextBufferAssign(lpszText);
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellStringDM::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ExtVariantClear(pVariant);
    LPCSTR lpszText = m_pTextBuffer != nullptr ? m_pTextBuffer : "";
    // The count includes the terminating zero: "abc" gives 4, and the string is allocated with 3
    // characters because SysAllocStringLen adds room for its own zero.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, nChars > 0 ? (UINT)(nChars - 1) : 0);
    if (bstr == nullptr)
        return;
    if (nChars > 1)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, bstr, nChars);
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
}

LPCSTR CExtGridCellStringDM::TextBufferGet() const { return IsNoValue() ? nullptr : m_pTextBuffer; }

CExtGridCell* CExtGridCellStringDM::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
