// CExtGridJoinManager: the merged ranges of a data provider: for each range the position of its
// top-left cell (column in the key's low half, row in its high half) and its size in columns and
// rows. Only ranges larger than one cell are stored. The manager keeps them in step when columns
// or rows are inserted or removed and tells its provider of every range it makes, drops, moves
// or resizes.
#pragma once

#include <framework/framework.h>

#include "ExtHashMap.h"

class CExtGridDataProvider;

class CExtGridJoinManager : public CObject
{
    DECLARE_DYNCREATE(CExtGridJoinManager)
public:
    CExtGridJoinManager();
    ~CExtGridJoinManager() override;

    static __int64 JoinKey(ULONG nColNo, ULONG nRowNo)
    {
        return (__int64)(((unsigned __int64)nRowNo << 32) | nColNo);
    }

    void Serialize(CArchive& ar) override; // stores nothing
    // Drops the range at the position (if any), then stores the new one when it is larger than
    // 1 x 1.
    virtual void JoinSet(ULONG nColNo, ULONG nRowNo, LONG nWidth, LONG nHeight, CExtGridDataProvider& provider);
    virtual CSize JoinGet(ULONG nColNo, ULONG nRowNo) const;
    virtual void OnColumnsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);
    virtual void OnRowsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);
    // A range that starts inside the removed run and reaches beyond it keeps the part beyond
    // the run, at the run's start, when that part is larger than 1 x 1 (reported as added).
    virtual void OnColumnsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);
    virtual void OnRowsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);
    virtual void NotifyAdded(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight, CExtGridDataProvider& provider);
    virtual void NotifyRemoved(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight,
                               CExtGridDataProvider& provider);
    virtual void NotifyMoved(ULONG nColNoOld, ULONG nRowNoOld, ULONG nColNoNew, ULONG nRowNoNew, ULONG nWidth,
                             ULONG nHeight, CExtGridDataProvider& provider);
    virtual void NotifyResized(ULONG nColNo, ULONG nRowNo, ULONG nWidthOld, ULONG nHeightOld, ULONG nWidthNew,
                               ULONG nHeightNew, CExtGridDataProvider& provider);

    INT JoinCountGet() const { return m_mapJoins.GetCount(); }

protected:
    void SeriesInserted(bool bRows, ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);
    void SeriesRemoved(bool bRows, ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider);

    CExtHashMapT<__int64, __int64, CSize, CSize> m_mapJoins;
};
