#include "CExtGridCellString.h"

#include "ExtStartup.h"

#include <mbstring.h>
#include <oleauto.h>

IMPLEMENT_SERIAL(CExtGridCellString, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellString::CExtGridCellString(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellString::~CExtGridCellString() = default;

CExtGridCell* CExtGridCellString::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellString::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The text the cell keeps, also while it shows none (undefined, suppressed): the state
        // bits go with the layers above, so the loaded cell shows what this one shows.
        ar << m_strText;
    }
    else
        ar >> m_strText;
}

void CExtGridCellString::Empty()
{
    m_strText.Empty();
    CExtGridCellEx::Empty();
}

void CExtGridCellString::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellString*>(&other);
    if (pOther == nullptr)
        m_strText.Empty();
    else if (pOther->GetRuntimeClass() == GetRuntimeClass() &&
             (pOther->IsValueSuppressed() || pOther->IsUndefined() || pOther->IsEmpty()))
    {
        // A cell of this very class that shows no text passes on the text it keeps, together
        // with the state copied above: the copy (a clone) shows and saves what the source does.
        m_strText = pOther->m_strText;
    }
    else
        other.TextGet(m_strText);
}

int CExtGridCellString::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const auto* pOther = dynamic_cast<const CExtGridCellString*>(&other);
    if (pOther != nullptr && IsComparedByText() && pOther->IsComparedByText())
    {
        CString strThis, strOther;
        TextGet(strThis);
        other.TextGet(strOther);
        const int n = _mbscmp((const unsigned char*)(LPCSTR)strThis, (const unsigned char*)(LPCSTR)strOther);
        if (n != 0)
            return n < 0 ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellString::TextGet(CString& strText) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        strText.Empty();
    else
        strText = m_strText;
}

void CExtGridCellString::TextSet(LPCSTR lpszText, bool)
{
    m_strText = lpszText != nullptr ? lpszText : "";
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellString::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ExtVariantClear(pVariant);
    CString strText;
    TextGet(strText);
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, nChars > 0 ? (UINT)(nChars - 1) : 0);
    if (bstr == nullptr)
        return;
    if (nChars > 1)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, bstr, nChars);
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
}
