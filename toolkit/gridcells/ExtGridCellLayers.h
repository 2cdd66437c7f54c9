// Cell-layer templates of the grid cells.
#pragma once

#include <framework/framework.h>

// CExtGCE<TBase>: a cell with three extents (kind -1 minimum, 0 current, 1 maximum) and two
// extra spaces (kind 0 before, 1 after); the tree row node stands on CExtGCE<CExtGridCell>.
template <class TBase>
class CExtGCE : public TBase
{
public:
    INT ExtentGet(INT nExtentType = 0) const
    {
        return nExtentType < 0 ? m_nExtentMin : (nExtentType > 0 ? m_nExtentMax : m_nExtentCurrent);
    }
    void ExtentSet(INT nExtent, INT nExtentType = 0)
    {
        if (nExtentType < 0)
            m_nExtentMin = nExtent;
        else if (nExtentType > 0)
            m_nExtentMax = nExtent;
        else
            m_nExtentCurrent = nExtent;
    }
    INT ExtraSpaceGet(bool bAfter) const { return bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore; }
    void ExtraSpaceSet(INT nSpace, bool bAfter)
    {
        (bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore) = nSpace;
    }

protected:
    INT m_nExtentMin = 0;
    INT m_nExtentCurrent = 0;
    INT m_nExtentMax = 0;
    INT m_nExtraSpaceBefore = 0;
    INT m_nExtraSpaceAfter = 0;
};
