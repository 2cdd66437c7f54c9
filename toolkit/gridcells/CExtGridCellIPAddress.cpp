/*
 * A grid cell that keeps an IPv4 address as one 32-bit number and converts it to and from dotted
 * text. Text given to TextSet, CheckTextInput and IsInitialTextValid goes through ParseAddress,
 * and text for display is built by AddressFormat. Accepted text and applied edits reach the field
 * through PackedValueSet, while Serialize, Empty and Assign write it directly beside their base
 * class calls.
 */
#include "CExtGridCellIPAddress.h"

#include "CExtGridInplaceEditors.h"
#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CExtGridCellIPAddress, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// An octet's text: its leading number (none reads as 0), clamped to 0-255.
DWORD AddressOctet(const CString& strText)
{
    // strtol stops at the first character that is not part of the number, so "7x" reads as 7. A
    // number too big for long comes back as the limit of long, which the clamp then turns into 0
    // or 255.
    const long n = std::strtol(strText, nullptr, 10);
    return n < 0 ? 0 : (n > 255 ? 255 : (DWORD)n);
}
} // namespace

CExtGridCellIPAddress::CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellIPAddress::~CExtGridCellIPAddress() = default;

CExtGridCell* CExtGridCellIPAddress::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// Also changes bit 0x80 of the extended style, which a plain write to m_dwAddress would leave as
// it was.
void CExtGridCellIPAddress::PackedValueSet(DWORD dwAddress)
{
    m_dwAddress = dwAddress;
    ModifyStyleEx(0, 0x80);
}

bool CExtGridCellIPAddress::ParseAddress(LPCSTR lpszText, DWORD& dwAddress)
{
    CString strText = lpszText != nullptr ? lpszText : "";
    strText.Remove(' ');
    if (strText.IsEmpty())
        return false;
    int arrDots[3] = {-1, -1, -1};
    int nFrom = 0;
    for (int i = 0; i < 3; ++i)
    {
        arrDots[i] = strText.Find('.', nFrom);
        // A missing dot fails, and so does text that ends at its first or second dot. In "10.0.0."
        // the dots lie at 2, 4 and 6; the last may end the text, and the fourth octet then reads
        // as 0.
        if (arrDots[i] < 0 || (i < 2 && arrDots[i] == strText.GetLength() - 1))
            return false;
        nFrom = arrDots[i] + 1;
    }
    DWORD dwResult = 0;
    int nStart = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int nEnd = i < 3 ? arrDots[i] : strText.GetLength();
        dwResult = (dwResult << 8) | AddressOctet(strText.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    // Written only on success, so a failed parse leaves the caller's value alone.
    dwAddress = dwResult;
    return true;
}

void CExtGridCellIPAddress::AddressFormat(CString& strText, DWORD dwAddress) const
{
    strText.Format("%d.%d.%d.%d", (int)((dwAddress >> 24) & 0xFF), (int)((dwAddress >> 16) & 0xFF),
                   (int)((dwAddress >> 8) & 0xFF), (int)(dwAddress & 0xFF));
}

void CExtGridCellIPAddress::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dwAddress;
    else
        ar >> m_dwAddress;
}

void CExtGridCellIPAddress::Empty()
{
    m_dwAddress = 0;
    CExtGridCellEx::Empty();
}

void CExtGridCellIPAddress::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    const CExtGridCellIPAddress* p = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, const_cast<CExtGridCell*>(&other));
    // A cell of another type carries no address, so the target gets 0 rather than keeping its old
    // one.
    m_dwAddress = p != nullptr ? p->m_dwAddress : 0;
}

int CExtGridCellIPAddress::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellIPAddress* p = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, const_cast<CExtGridCell*>(&other)))
        if (m_dwAddress != p->m_dwAddress)
            return m_dwAddress < p->m_dwAddress ? -1 : 1;
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellIPAddress::TextGet(CString& strText) const
{
    strText.Empty();
    if (!CExtGridCellValueHooks::ShowsNoValue(*this))
        AddressFormat(strText, m_dwAddress);
}

void CExtGridCellIPAddress::TextSet(LPCSTR lpszText, bool)
{
    DWORD dwAddress = 0;
    // Text that can't be parsed leaves the cell unchanged.
    if (ParseAddress(lpszText, dwAddress))
        PackedValueSet(dwAddress);
}

void CExtGridCellIPAddress::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    pVariant->vt = VT_UINT;
    pVariant->uintVal = m_dwAddress;
}

bool CExtGridCellIPAddress::IsInitialTextValid(CString& strText) const
{
    if (CheckTextInput(strText) == S_OK)
        return true;
    // A lone first digit of an address starts the editing on the current address with that
    // digit as its first byte.
    if (strText.GetLength() != 1 || strText[0] < '0' || strText[0] > '2')
        return false;
    const DWORD dwFirst = (DWORD)(strText[0] - '0');
    AddressFormat(strText, (dwFirst << 24) | (m_dwAddress & 0x00FFFFFF));
    return true;
}

HRESULT CExtGridCellIPAddress::CheckTextInput(LPCSTR lpszText) const
{
    DWORD dwAddress = 0;
    return ParseAddress(lpszText, dwAddress) ? S_OK : E_FAIL;
}

HWND CExtGridCellIPAddress::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                   const RECT& rcEditor)
{
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceEditIPAddress>(
        *this, 0xA0000000, [&](CExtGridInplaceEditIPAddress& editor) { editor.m_dwStart = m_dwAddress; },
        [](CExtGridInplaceEditIPAddress&) {}, pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
        nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

void CExtGridCellIPAddress::OnInplaceControlIPAddressChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                             LONG nRowNo, INT nColType, INT nRowType,
                                                             DWORD dwAddress, bool bApply)
{
    // Stored first, so the hook below is called with the new address already in the cell. Without
    // bApply the hook still runs, but the cell keeps its value.
    if (bApply)
        PackedValueSet(dwAddress);
    CExtGridCellValueHooks::IPAddressChanged(*this, hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, dwAddress,
                                             bApply);
}
