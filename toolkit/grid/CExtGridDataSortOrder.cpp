/*
 * Copies, compares, merges, renumbers and archives sort rules kept in one array, whose order is
 * their priority. The Adjust methods rewrite the stored numbers in place to follow a change in the
 * grid's columns or rows, so each has to be called once per change, with the numbers that held
 * before it. Duplicates can enter the array: ItemsUnique only reports them, and FindItemIndex
 * answers the first match.
 */
#include "CExtGridDataSortOrder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridDataSortOrder, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridDataSortOrder::CExtGridDataSortOrder() = default;

CExtGridDataSortOrder::CExtGridDataSortOrder(const CExtGridDataSortOrder& other) : CObject()
{
    Assign(other);
}

CExtGridDataSortOrder::~CExtGridDataSortOrder()
{
    Empty();
}

CExtGridDataSortOrder& CExtGridDataSortOrder::operator=(const CExtGridDataSortOrder& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void CExtGridDataSortOrder::Empty()
{
    m_arrItems.RemoveAll();
}

bool CExtGridDataSortOrder::IsEmpty() const
{
    return m_arrItems.GetSize() == 0;
}

void CExtGridDataSortOrder::Assign(const CExtGridDataSortOrder& other)
{
    if (this == &other)
        return;
    Empty();
    for (INT_PTR i = 0; i < other.m_arrItems.GetSize(); ++i)
    {
        // The array takes its elements by non-const reference, so a rule of the const source is
        // copied to a local before it is added.
        ITEM_INFO item = other.m_arrItems[i];
        m_arrItems.Add(item);
    }
}

bool CExtGridDataSortOrder::EqualTo(const CExtGridDataSortOrder& other) const
{
    if (m_arrItems.GetSize() != other.m_arrItems.GetSize())
        return false;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i] != other.m_arrItems[i])
            return false;
    return true;
}

INT CExtGridDataSortOrder::FindItemIndex(LONG nRowColNo) const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i].m_nRowColNo == nRowColNo)
            return (INT)i;
    return -1;
}

bool CExtGridDataSortOrder::ItemsUnique() const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < m_arrItems.GetSize(); ++j)
            if (m_arrItems[i] == m_arrItems[j])
                return false;
    return true;
}

void CExtGridDataSortOrder::MergeFrom(const CExtGridDataSortOrder& other, bool bInvertIntersection)
{
    // An empty order takes the other as it stands, repeated series included, whereas the loop
    // below folds a repeated series into one rule.
    if (IsEmpty())
    {
        Assign(other);
        return;
    }
    for (INT_PTR i = 0; i < other.m_arrItems.GetSize(); ++i)
    {
        ITEM_INFO rule = other.m_arrItems[i];
        const INT nPos = FindItemIndex(rule.m_nRowColNo);
        if (nPos < 0)
        {
            m_arrItems.Add(rule);
            continue;
        }
        ITEM_INFO& mine = m_arrItems[nPos];
        // With bInvertIntersection, 2 ascending met by 2 ascending becomes descending; met by 2
        // descending it takes that direction, which is descending too.
        if (bInvertIntersection && mine.m_bAscending == rule.m_bAscending)
            mine.m_bAscending = !mine.m_bAscending;
        else
            mine.m_bAscending = rule.m_bAscending;
    }
}

void CExtGridDataSortOrder::AdjustForInsertRemove(LONG nAt, LONG nCount, bool bInsert)
{
    if (nCount == 0)
        return;
    // The step is at the loop's end because RemoveAt brings the next rule to position i, which
    // must then be looked at without advancing.
    for (INT_PTR i = 0; i < m_arrItems.GetSize();)
    {
        ITEM_INFO& rule = m_arrItems[i];
        // Inserting 2 at 3 turns 3 into 5 and leaves 2 alone. Removing 2 at 3 drops the rules for
        // 3 and 4 and turns 5 into 3.
        if (bInsert)
        {
            if (rule.m_nRowColNo >= nAt)
                rule.m_nRowColNo += nCount;
        }
        else if (rule.m_nRowColNo >= nAt && rule.m_nRowColNo < nAt + nCount)
        {
            m_arrItems.RemoveAt(i);
            continue;
        }
        else if (rule.m_nRowColNo >= nAt + nCount)
            rule.m_nRowColNo -= nCount;
        ++i;
    }
}

void CExtGridDataSortOrder::AdjustForMove(LONG nFrom, LONG nTo)
{
    // The insertion point is counted with the series still in its place, so nFrom and nFrom + 1
    // both leave it where it is.
    if (nTo == nFrom || nTo == nFrom + 1)
        return;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        LONG& n = m_arrItems[i].m_nRowColNo;
        if (nFrom < nTo)
        {
            // Moving 2 to insertion point 5 makes it 4, as its removal shifts the target down by
            // one; 3 and 4 become 2 and 3.
            if (n == nFrom)
                n = nTo - 1;
            else if (n > nFrom && n < nTo)
                --n;
        }
        else
        {
            // Moving 5 to 2 makes it 2, and 2, 3 and 4 become 3, 4 and 5.
            if (n == nFrom)
                n = nTo;
            else if (n >= nTo && n < nFrom)
                ++n;
        }
    }
}

void CExtGridDataSortOrder::AdjustForSwap(LONG nFirst, LONG nSecond)
{
    if (nFirst == nSecond)
        return;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        LONG& n = m_arrItems[i].m_nRowColNo;
        if (n == nFirst)
            n = nSecond;
        else if (n == nSecond)
            n = nFirst;
    }
}

void CExtGridDataSortOrder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << (DWORD)m_arrItems.GetSize();
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            ar << (LONG)m_arrItems[i].m_nRowColNo << (BYTE)(m_arrItems[i].m_bAscending ? 1 : 0);
        return;
    }
    // The old rules go before anything is read, so a refused count leaves the order empty.
    Empty();
    DWORD nCount = 0;
    ar >> nCount;
    // Five bytes a rule: a count the archive cannot hold is refused before anything grows.
    if ((ULONGLONG)nCount * 5 > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (DWORD i = 0; i < nCount; ++i)
    {
        ITEM_INFO rule;
        LONG nRowColNo = -1;
        BYTE nFlags = 1;
        ar >> nRowColNo >> nFlags;
        rule.m_nRowColNo = nRowColNo;
        rule.m_bAscending = (nFlags & 1) != 0;
        m_arrItems.Add(rule);
    }
}
