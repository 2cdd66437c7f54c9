#include "CExtGridCellHeaderFilter.h"

#include "ExtStartup.h"

#include <cstring>
#include <mbstring.h>

IMPLEMENT_SERIAL(CExtGridCellHeaderFilter, CExtGridCellHeader, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeaderFilter::CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider)
    : CExtGridCellHeader(pDataProvider), m_arrTickedValues(false, true), m_arrKnownValues(false, true)
{
}

CExtGridCellHeaderFilter::~CExtGridCellHeaderFilter() = default;

CExtGridCell* CExtGridCellHeaderFilter::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

namespace
{
// Appends the other list's strings in their order; a list that is kept in order is sorted
// again afterwards in its own direction, so a copy from an unordered list keeps the searches
// of this one working.
void ListRefill(CExtArray<CString>& list, const CExtArray<CString>& other)
{
    list.Append(other);
    if (list.IsSorted())
        list.Sort(list.IsAscending());
}
} // namespace

void CExtGridCellHeaderFilter::Assign(const CExtGridCell& other)
{
    CExtGridCellHeader::Assign(other);
    const auto* pOther = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, const_cast<CExtGridCell*>(&other));
    if (pOther == this)
        return;
    for (int i = 0; i < CONDITION_COUNT; ++i)
        m_arrConditions[i] = pOther != nullptr ? pOther->m_arrConditions[i] : CString();
    m_arrTickedValues.RemoveAll();
    m_arrKnownValues.RemoveAll();
    if (pOther == nullptr)
    {
        m_nFilterFlags |= 0x1F;
        m_nTextFieldWidth = 100;
        return;
    }
    ListRefill(m_arrTickedValues, pOther->m_arrTickedValues);
    ListRefill(m_arrKnownValues, pOther->m_arrKnownValues);
    m_nFilterFlags = (BYTE)((m_nFilterFlags & ~0x1F) | (pOther->m_nFilterFlags & 0x1F));
    m_nTextFieldWidth = pOther->m_nTextFieldWidth;
}

int CExtGridCellHeaderFilter::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const auto* pOther = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr || pOther == this)
        return CExtGridCellHeader::CompareEx(other, dwStyleMask, dwStyleExMask);
    auto textSign = [](const CString& a, const CString& b) {
        const int n = _mbscmp((const unsigned char*)(LPCSTR)a, (const unsigned char*)(LPCSTR)b);
        return n < 0 ? -1 : (n > 0 ? 1 : 0);
    };
    for (int i = 0; i < CONDITION_COUNT; ++i)
        if (const int n = textSign(m_arrConditions[i], pOther->m_arrConditions[i]))
            return n;
    const CExtArray<CString>* lists[2][2] = {{&m_arrTickedValues, &pOther->m_arrTickedValues},
                                             {&m_arrKnownValues, &pOther->m_arrKnownValues}};
    for (const auto& pair : lists)
    {
        const INT_PTR nA = pair[0]->GetSize(), nB = pair[1]->GetSize();
        if (nA != nB)
            return nA < nB ? -1 : 1;
        for (INT_PTR i = 0; i < nA; ++i)
            if (const int n = textSign(pair[0]->GetData()[i], pair[1]->GetData()[i]))
                return n;
    }
    return CExtGridCellHeader::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellHeaderFilter::Serialize(CArchive& ar)
{
    CExtGridCellHeader::Serialize(ar);
    FilterSerialize(ar);
}

bool CExtGridCellHeaderFilter::IsCellFilteredOut(const CExtGridCell& cellData) const
{
    CString strText;
    cellData.TextGet(strText);
    return IsValueFilteredOut(strText);
}

bool CExtGridCellHeaderFilter::IsValueFilteredOut(LPCSTR lpszText) const
{
    return IsFilterActive() && (TextConditionsReject(lpszText) || ValueListRejects(lpszText));
}

// Every condition with a text must hold; comparisons are case-sensitive on the text's bytes,
// a position is that of the first occurrence.
bool CExtGridCellHeaderFilter::TextConditionsReject(LPCSTR lpszText) const
{
    if ((m_nFilterFlags & FILTER_TEXT) == 0)
        return false;
    const unsigned char* pText = (const unsigned char*)(lpszText != nullptr ? lpszText : "");
    const size_t nTextLength = std::strlen((const char*)pText);
    for (int i = 0; i < CONDITION_COUNT; ++i)
    {
        const CString& strCondition = m_arrConditions[i];
        if (strCondition.IsEmpty())
            continue;
        const unsigned char* pCondition = (const unsigned char*)(LPCSTR)strCondition;
        const size_t nLength = (size_t)strCondition.GetLength();
        const unsigned char* pFound = _mbsstr(pText, pCondition);
        const bool bEnds = nTextLength >= nLength
                           && std::memcmp(pText + nTextLength - nLength, pCondition, nLength) == 0;
        bool bFails = false;
        switch (i)
        {
        case EQUAL: bFails = _mbscmp(pText, pCondition) != 0; break;
        case NOT_EQUAL: bFails = _mbscmp(pText, pCondition) == 0; break;
        case BEGINS: bFails = pFound != pText; break;
        case NOT_BEGINS: bFails = pFound == pText; break;
        case CONTAINS: bFails = pFound == nullptr; break;
        case NOT_CONTAINS: bFails = pFound != nullptr; break;
        case ENDS: bFails = !bEnds; break;
        case NOT_ENDS: bFails = bEnds; break;
        default: break;
        }
        if (bFails)
            return true;
    }
    return false;
}

bool CExtGridCellHeaderFilter::ValueListRejects(LPCSTR lpszText) const
{
    if ((m_nFilterFlags & FILTER_VALUES) == 0 || (m_nFilterFlags & FILTER_SHOW_ALL) != 0)
        return false;
    return m_arrTickedValues.FindSorted(CString(lpszText != nullptr ? lpszText : "")) < 0;
}

bool CExtGridCellHeaderFilter::IsFilterActive() const
{
    if ((m_nFilterFlags & FILTER_TEXT) != 0)
        for (const CString& strCondition : m_arrConditions)
            if (!strCondition.IsEmpty())
                return true;
    return (m_nFilterFlags & (FILTER_VALUES | FILTER_SHOW_ALL)) == FILTER_VALUES;
}

void CExtGridCellHeaderFilter::FilterReset()
{
    for (CString& strCondition : m_arrConditions)
        strCondition.Empty();
    m_arrTickedValues.RemoveAll();
    m_nFilterFlags |= FILTER_SHOW_ALL;
}

bool CExtGridCellHeaderFilter::IsFilterMenuEnabled() const
{
    return (m_nFilterFlags & (FILTER_SORT_COMMANDS | FILTER_TEXT | FILTER_VALUES)) != 0;
}

namespace
{
// The stored flag bits, in their order: show all, sort commands, text, values, from the data.
const BYTE s_arrFilterStoredBits[5] = {0x02, 0x04, 0x08, 0x10, 0x01};

void FilterListStore(CArchive& ar, const CExtArray<CString>& arr)
{
    ar << (DWORD)arr.GetSize();
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        ar << arr[i];
}

// The loaded texts go in sorted and once each: read as they come, then sorted and made unique
// in one pass (an insertion per text moved the tail of the list each time). A count that the
// bytes left cannot hold (each text takes at least its length byte) is refused before anything
// is read. The list grows with the texts really read, doubling each time it is full, so a count
// the data does not keep (a stream that cannot tell its length passes any) costs no more than
// twice the texts that were there.
void FilterListLoad(CArchive& ar, CExtArray<CString>& arr)
{
    arr.RemoveAll();
    DWORD nCount = 0;
    ar >> nCount;
    if ((ULONGLONG)nCount > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < nCount; ++i)
    {
        CString strText;
        ar >> strText;
        const INT_PTR nSize = arr.GetSize();
        arr.SetSize(nSize, nSize < 16 ? 16 : nSize);
        arr.Add(strText);
    }
    arr.Sort(true);
    INT_PTR nKept = 0;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    {
        if (nKept > 0 && arr.ElementCompare(arr[nKept - 1], arr[i]) == 0)
            continue;
        if (nKept != i)
            arr[nKept] = arr[i];
        ++nKept;
    }
    arr.SetSize(nKept);
}
} // namespace

void CExtGridCellHeaderFilter::FilterSerialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        DWORD dwPacked = 0;
        for (int i = 0; i < 5; ++i)
            if ((m_nFilterFlags & s_arrFilterStoredBits[i]) != 0)
                dwPacked |= DWORD(1) << i;
        ar << (DWORD)0 << (DWORD)0 << dwPacked;
        for (const CString& strCondition : m_arrConditions)
            ar << strCondition;
        if ((m_nFilterFlags & FILTER_SHOW_ALL) == 0)
            FilterListStore(ar, m_arrTickedValues);
        if ((m_nFilterFlags & FILTER_VALUES_FROM_DATA) == 0)
            FilterListStore(ar, m_arrKnownValues);
        ar << (LONG)m_nTextFieldWidth;
        return;
    }
    DWORD nVersion = 0, nReserved = 0, dwPacked = 0;
    ar >> nVersion;
    if (nVersion != 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> nReserved >> dwPacked;
    BYTE nFlags = (BYTE)(m_nFilterFlags & ~0x1F);
    for (int i = 0; i < 5; ++i)
        if ((dwPacked & (DWORD(1) << i)) != 0)
            nFlags |= s_arrFilterStoredBits[i];
    m_nFilterFlags = nFlags;
    for (CString& strCondition : m_arrConditions)
        ar >> strCondition;
    if ((m_nFilterFlags & FILTER_SHOW_ALL) == 0)
        FilterListLoad(ar, m_arrTickedValues);
    if ((m_nFilterFlags & FILTER_VALUES_FROM_DATA) == 0)
        FilterListLoad(ar, m_arrKnownValues);
    LONG nWidth = 0;
    ar >> nWidth; // the cell keeps its own width
}
