// CExtGridDataSortOrder: the rules by which a provider orders its rows (rules name columns) or
// its columns (rules name rows), first rule first.
#pragma once

#include <framework/framework.h>

class CExtGridDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtGridDataSortOrder)
public:
    struct ITEM_INFO
    {
        LONG m_nRowColNo;   // the series whose cells are compared; -1 in a rule never set
        bool m_bAscending;  // stored as bit 0 of one byte

        ITEM_INFO(LONG nRowColNo = -1, bool bAscending = true) : m_nRowColNo(nRowColNo), m_bAscending(bAscending) {}
        bool operator==(const ITEM_INFO& other) const
        {
            return m_nRowColNo == other.m_nRowColNo && m_bAscending == other.m_bAscending;
        }
        bool operator!=(const ITEM_INFO& other) const { return !(*this == other); }
    };

    CExtGridDataSortOrder();
    CExtGridDataSortOrder(const CExtGridDataSortOrder& other);
    ~CExtGridDataSortOrder() override;
    CExtGridDataSortOrder& operator=(const CExtGridDataSortOrder& other);
    bool operator==(const CExtGridDataSortOrder& other) const { return EqualTo(other); }
    bool operator!=(const CExtGridDataSortOrder& other) const { return !EqualTo(other); }

    void Empty();
    bool IsEmpty() const;
    INT GetCount() const { return (INT)m_arrItems.GetSize(); }
    const ITEM_INFO& GetAt(INT nPos) const { return m_arrItems[nPos]; }
    void Add(LONG nRowColNo, bool bAscending = true)
    {
        ITEM_INFO item(nRowColNo, bAscending);
        m_arrItems.Add(item);
    }
    void Assign(const CExtGridDataSortOrder& other);
    bool EqualTo(const CExtGridDataSortOrder& other) const;
    // The position of the first rule naming the series, or -1.
    INT FindItemIndex(LONG nRowColNo) const;
    // False when two rules name the same series with the same direction; a provider refuses
    // such an order.
    bool ItemsUnique() const;
    bool IsValid() const { return ItemsUnique(); }
    // A rule of the other order naming a series of this one gives that rule its direction (or,
    // with bInvertIntersection, reverses it when the directions agree); the others are appended.
    void MergeFrom(const CExtGridDataSortOrder& other, bool bInvertIntersection);
    void AdjustForInsertRemove(LONG nAt, LONG nCount, bool bInsert);
    // After a series moved from nFrom to the insertion point nTo (it lands before the series
    // that was at nTo).
    void AdjustForMove(LONG nFrom, LONG nTo);
    // After two series swapped places.
    void AdjustForSwap(LONG nFirst, LONG nSecond);
    // Rule count (LE32), then each rule's series (LE32) and a byte 1 ascending / 0 descending.
    void Serialize(CArchive& ar) override;

    CArray<ITEM_INFO, ITEM_INFO&> m_arrItems;
};
