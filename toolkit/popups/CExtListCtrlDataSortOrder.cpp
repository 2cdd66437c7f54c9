/*
 * Looks up, combines and stores the keys of a multi-column sort. Merge uses FindItemIndex to
 * recognise a column that already has a key, so merging into a non-empty order changes that key in
 * place instead of giving the column a second one. Serialize writes and reads the same vector
 * front to back, which keeps the priorities.
 */
#include "CExtListCtrlDataSortOrder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtListCtrlDataSortOrder, CObject, VERSIONABLE_SCHEMA | 1)

CExtListCtrlDataSortOrder::CExtListCtrlDataSortOrder() = default;

CExtListCtrlDataSortOrder::CExtListCtrlDataSortOrder(const CExtListCtrlDataSortOrder& other)
    : CObject(), m_arrItems(other.m_arrItems)
{
}

CExtListCtrlDataSortOrder::~CExtListCtrlDataSortOrder() = default;

CExtListCtrlDataSortOrder& CExtListCtrlDataSortOrder::operator=(const CExtListCtrlDataSortOrder& other)
{
    if (this != &other)
        m_arrItems = other.m_arrItems;
    return *this;
}

int CExtListCtrlDataSortOrder::FindItemIndex(int nColNo) const
{
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        if (m_arrItems[i].m_nColNo == nColNo)
            return static_cast<int>(i);
    return -1;
}

void CExtListCtrlDataSortOrder::Merge(const CExtListCtrlDataSortOrder& other, bool bToggle)
{
    if (IsEmpty()) {
        m_arrItems = other.m_arrItems;
        return;
    }
    for (const COLUMN_INFO& entry : other.m_arrItems) {
        const int nPos = FindItemIndex(entry.m_nColNo);
        if (nPos < 0) {
            m_arrItems.push_back(entry);
            continue;
        }
        COLUMN_INFO& present = m_arrItems[static_cast<size_t>(nPos)];
        // The key keeps its place either way. With keys 2 ascending and 5 ascending, toggling
        // column 5 gives 2 ascending and 5 descending; merging column 7 instead appends it as the
        // third key.
        if (bToggle)
            present.m_bAscending = !present.m_bAscending;
        else
            present = entry;
    }
}

void CExtListCtrlDataSortOrder::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_arrItems.size());
        for (const COLUMN_INFO& entry : m_arrItems) {
            ar << static_cast<LONG>(entry.m_nColNo);
            ar << static_cast<BYTE>(entry.m_bAscending ? 1 : 0);
        }
        return;
    }
    m_arrItems.clear();
    DWORD dwCount = 0;
    ar >> dwCount;
    // Each entry takes five bytes: a count the rest of the archive cannot hold is damage,
    // not a reason to reserve memory for it.
    if (static_cast<ULONGLONG>(dwCount) > ar.GetBytesLeft() / 5)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Entries go into a local vector that is swapped in at the end, so a read that throws half way
    // leaves this order empty, not partly filled.
    std::vector<COLUMN_INFO> arrLoaded;
    arrLoaded.reserve(dwCount);
    for (DWORD i = 0; i < dwCount; ++i) {
        LONG nColNo = -1;
        BYTE nAscending = 1;
        ar >> nColNo;
        ar >> nAscending;
        arrLoaded.emplace_back(static_cast<int>(nColNo), nAscending != 0);
    }
    m_arrItems.swap(arrLoaded);
}
