// CExtArray: the toolkit's growable array with an element comparison and swap of its own, so
// that generic code (sorting, ordered insertion and search) keeps it in order.
#pragma once

#include <framework/framework.h>

#include <mbstring.h>

// An array that can compare and swap its own elements, so that generic code keeps it in order.
// Flag bit 0 (first constructor argument): the array is kept in order; bit 1: the order is
// ascending.
template <class TYPE>
class CExtArray : public CArray<TYPE, TYPE&>
{
public:
    explicit CExtArray(bool bSorted = false, bool bAscending = false)
        : m_nExtArrayFlags((BYTE)((bSorted ? 1 : 0) | (bAscending ? 2 : 0)))
    {
    }
    BYTE ExtArrayFlagsGet() const { return m_nExtArrayFlags; }
    bool IsSorted() const { return (m_nExtArrayFlags & 1) != 0; }
    bool IsAscending() const { return (m_nExtArrayFlags & 2) != 0; }

    // Sorted arrays: the searches bisect in the array's direction.
    // The index of an equal element when a probe meets one, else the index before which the
    // value keeps the order (the size to go after the last).
    INT_PTR FindInsertPosition(const TYPE& value) const
    {
        INT_PTR nLow = 0, nHigh = this->GetSize();
        while (nLow < nHigh)
        {
            const INT_PTR nMid = nLow + (nHigh - nLow) / 2;
            const int n = OrderedCompare(this->GetData()[nMid], value);
            if (n == 0)
                return nMid;
            if (n < 0)
                nLow = nMid + 1;
            else
                nHigh = nMid;
        }
        return nLow;
    }
    // The index of an equal element, or -1.
    INT_PTR FindSorted(const TYPE& value) const
    {
        const INT_PTR n = FindInsertPosition(value);
        return n < this->GetSize() && ElementCompare(this->GetData()[n], value) == 0 ? n : -1;
    }
    // Inserts the value at its place unless an equal one is there; the first value makes the
    // array sorted. The index of the value.
    INT_PTR InsertSortedUnique(const TYPE& value)
    {
        if (this->GetSize() == 0)
        {
            m_nExtArrayFlags |= 1;
            TYPE copy = value;
            return this->Add(copy);
        }
        const INT_PTR n = FindInsertPosition(value);
        if (n < this->GetSize() && ElementCompare(this->GetData()[n], value) == 0)
            return n;
        TYPE copy = value;
        this->InsertAt(n, copy);
        return n;
    }

    // Sorts the whole array in the given direction and keeps the direction; true and the array
    // marked sorted, or, when a compare or swap fails, ERROR_INVALID_PARAMETER, false and the
    // array not marked sorted.
    bool Sort(bool bAscending)
    {
        m_nExtArrayFlags = (BYTE)((m_nExtArrayFlags & ~3) | (bAscending ? 2 : 0));
        if (this->GetSize() > 0)
        {
            try
            {
                SortRange(0, this->GetSize() - 1);
            }
            catch (CException* e)
            {
                e->Delete();
                ::SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
        }
        m_nExtArrayFlags |= 1;
        return true;
    }
    // Quicksort of the elements nLow..nHigh in the array's direction around the middle element
    // (followed through the swaps); elements that compare equal stay where they are. The lower
    // part recurses, the upper part loops.
    void SortRange(INT_PTR nLow, INT_PTR nHigh)
    {
        TYPE* p = this->GetData();
        while (nLow < nHigh)
        {
            INT_PTR nPivot = nLow + (nHigh - nLow) / 2;
            INT_PTR i = nLow, j = nHigh;
            while (i <= j)
            {
                while (i < nHigh && OrderedCompare(p[i], p[nPivot]) < 0)
                    ++i;
                while (j > nLow && OrderedCompare(p[j], p[nPivot]) > 0)
                    --j;
                if (i > j)
                    break;
                if (i != j && OrderedCompare(p[i], p[j]) != 0)
                {
                    ElementSwap(p[i], p[j]);
                    if (nPivot == i)
                        nPivot = j;
                    else if (nPivot == j)
                        nPivot = i;
                }
                ++i;
                --j;
            }
            if (nLow < j)
                SortRange(nLow, j);
            nLow = i;
        }
    }

    virtual int ElementCompare(const TYPE& a, const TYPE& b) const
    {
        if (a < b)
            return -1;
        return (b < a) ? 1 : 0;
    }
    virtual void ElementSwap(TYPE& a, TYPE& b)
    {
        TYPE t = a;
        a = b;
        b = t;
    }

protected:
    // The element compare in the array's direction: below 0 when a goes first.
    int OrderedCompare(const TYPE& a, const TYPE& b) const
    {
        const int n = ElementCompare(a, b);
        return IsAscending() ? n : -n;
    }
    BYTE m_nExtArrayFlags;
};

template <>
inline int CExtArray<CString>::ElementCompare(const CString& a, const CString& b) const
{
    const unsigned char* pa = (const unsigned char*)(LPCSTR)a;
    const unsigned char* pb = (const unsigned char*)(LPCSTR)b;
    if (pa == nullptr || pb == nullptr)
        AfxThrowOleException(E_FAIL);
    const int n = _mbscmp(pa, pb);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

template <>
inline void CExtArray<CString>::ElementSwap(CString& a, CString& b)
{
    CString t = a; // the shared buffers' reference counts stay right through the copies
    a = b;
    b = t;
}
