// CExtListCtrlDataSortOrder: the columns a list is sorted by, in priority order (the first
// entry is the primary key), each with its direction. The list control and its header share
// one: the header draws a sort arrow on every column named here.
#pragma once

#include <framework/framework.h>
#include <framework/archive.h>

#include <vector>

class CExtListCtrlDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtListCtrlDataSortOrder)
public:
    struct COLUMN_INFO
    {
        int m_nColNo = -1;
        bool m_bAscending = true;

        COLUMN_INFO() = default;
        COLUMN_INFO(int nColNo, bool bAscending) : m_nColNo(nColNo), m_bAscending(bAscending) {}
        bool operator==(const COLUMN_INFO& other) const
        {
            return m_nColNo == other.m_nColNo && m_bAscending == other.m_bAscending;
        }
        bool operator!=(const COLUMN_INFO& other) const { return !(*this == other); }
        // By column; for one column the descending entry first.
        bool operator<(const COLUMN_INFO& other) const
        {
            if (m_nColNo != other.m_nColNo)
                return m_nColNo < other.m_nColNo;
            return !m_bAscending && other.m_bAscending;
        }
    };

    CExtListCtrlDataSortOrder();
    CExtListCtrlDataSortOrder(const CExtListCtrlDataSortOrder& other);
    ~CExtListCtrlDataSortOrder() override;
    CExtListCtrlDataSortOrder& operator=(const CExtListCtrlDataSortOrder& other);
    bool operator==(const CExtListCtrlDataSortOrder& other) const { return m_arrItems == other.m_arrItems; }
    bool operator!=(const CExtListCtrlDataSortOrder& other) const { return !(*this == other); }

    bool IsEmpty() const { return m_arrItems.empty(); }
    int GetCount() const { return static_cast<int>(m_arrItems.size()); }
    // Position of the entry for the column, -1 when the column is not sorted.
    int FindItemIndex(int nColNo) const;
    // Takes in the entries of other: an empty order becomes a copy; otherwise a new column is
    // appended and a present one replaced by other's entry, or with bToggle reversed.
    void Merge(const CExtListCtrlDataSortOrder& other, bool bToggle = false);
    void Empty() { m_arrItems.clear(); }

    // u32 count, then per entry the column as a 32-bit integer and a byte (1 ascending).
    // Loading checks the count against the bytes still unread before it takes any entry.
    void Serialize(CArchive& ar) override;

    std::vector<COLUMN_INFO> m_arrItems;
};
