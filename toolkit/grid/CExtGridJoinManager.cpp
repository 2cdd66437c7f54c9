/*
 * Keeps merged grid ranges in a hash map keyed by their top-left cell and reports each change to
 * the data provider passed in with the call. The column and row handlers share one routine for
 * insertion and one for removal, and a flag picks the axis. Both routines take a copy of the map,
 * sort the ranges by how they lie to the changed run, take the affected ones out and store them
 * again under new keys or sizes. A report follows the change of its own map entry, so during a
 * batch the map can still lack ranges that wait to be stored again.
 */
#include "CExtGridJoinManager.h"

#include "ExtGridDataProvider.h"

#include <vector>

IMPLEMENT_DYNCREATE(CExtGridJoinManager, CObject)

CExtGridJoinManager::CExtGridJoinManager() : m_mapJoins(10, 17) {}

CExtGridJoinManager::~CExtGridJoinManager()
{
    m_mapJoins.FreeAll();
}

void CExtGridJoinManager::Serialize(CArchive&) {}

void CExtGridJoinManager::JoinSet(ULONG nColNo, ULONG nRowNo, LONG nWidth, LONG nHeight,
                                  CExtGridDataProvider& provider)
{
    // Only a range whose top-left cell is exactly this position is replaced. Ranges that merely
    // cover the cell are neither looked for nor changed.
    const __int64 nKey = JoinKey(nColNo, nRowNo);
    CSize sizeOld(1, 1);
    if (m_mapJoins.Lookup(nKey, sizeOld) && (sizeOld.cx > 1 || sizeOld.cy > 1))
    {
        m_mapJoins.RemoveKey(nKey);
        NotifyRemoved(nColNo, nRowNo, (ULONG)sizeOld.cx, (ULONG)sizeOld.cy, provider);
    }
    // Passing 1 x 1 therefore just unmerges: the old range is dropped and reported, and nothing
    // new is stored.
    if (nWidth > 1 || nHeight > 1)
    {
        m_mapJoins.LookupOrAdd(nKey) = CSize(nWidth, nHeight);
        NotifyAdded(nColNo, nRowNo, (ULONG)nWidth, (ULONG)nHeight, provider);
    }
}

// Answers 1 x 1 for an unmerged cell and also for a cell inside a range that is not its top-left
// one.
CSize CExtGridJoinManager::JoinGet(ULONG nColNo, ULONG nRowNo) const
{
    CSize size(1, 1);
    // Sets the size again on a miss, so the answer does not depend on what a failed lookup leaves
    // in it.
    if (!m_mapJoins.Lookup(JoinKey(nColNo, nRowNo), size))
        size = CSize(1, 1);
    return size;
}

void CExtGridJoinManager::OnColumnsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    SeriesInserted(false, nFirst, nCount, provider);
}

void CExtGridJoinManager::OnRowsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    SeriesInserted(true, nFirst, nCount, provider);
}

void CExtGridJoinManager::OnColumnsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    SeriesRemoved(false, nFirst, nCount, provider);
}

void CExtGridJoinManager::OnRowsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    SeriesRemoved(true, nFirst, nCount, provider);
}

// The four Notify methods only forward to the provider; being virtual, they let a derived class
// step in on every report.
void CExtGridJoinManager::NotifyAdded(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight,
                                      CExtGridDataProvider& provider)
{
    provider.OnJoinAdded(nColNo, nRowNo, nWidth, nHeight);
}

void CExtGridJoinManager::NotifyRemoved(ULONG nColNo, ULONG nRowNo, ULONG nWidth, ULONG nHeight,
                                        CExtGridDataProvider& provider)
{
    provider.OnJoinRemoved(nColNo, nRowNo, nWidth, nHeight);
}

void CExtGridJoinManager::NotifyMoved(ULONG nColNoOld, ULONG nRowNoOld, ULONG nColNoNew, ULONG nRowNoNew,
                                      ULONG nWidth, ULONG nHeight, CExtGridDataProvider& provider)
{
    provider.OnJoinMoved(nColNoOld, nRowNoOld, nColNoNew, nRowNoNew, nWidth, nHeight);
}

void CExtGridJoinManager::NotifyResized(ULONG nColNo, ULONG nRowNo, ULONG nWidthOld, ULONG nHeightOld,
                                        ULONG nWidthNew, ULONG nHeightNew, CExtGridDataProvider& provider)
{
    provider.OnJoinResized(nColNo, nRowNo, nWidthOld, nHeightOld, nWidthNew, nHeightNew);
}

// A stored range seen along one axis: its position and extent on the axis that changes.
struct JoinManagerRange
{
    ULONG nCol, nRow;
    CSize size;
    ULONG Pos(bool bRows) const { return bRows ? nRow : nCol; }
    ULONG Extent(bool bRows) const { return (ULONG)(bRows ? size.cy : size.cx); }
    // Moved and Sized return changed copies, so the callers still have the old position and size
    // for the report.
    JoinManagerRange Moved(bool bRows, ULONG nPos) const
    {
        JoinManagerRange r = *this;
        (bRows ? r.nRow : r.nCol) = nPos;
        return r;
    }
    JoinManagerRange Sized(bool bRows, ULONG nExtent) const
    {
        JoinManagerRange r = *this;
        (bRows ? r.size.cy : r.size.cx) = (LONG)nExtent;
        return r;
    }
};

// Takes a snapshot, because the callers remove and add keys while they go through the ranges.
static std::vector<JoinManagerRange> JoinManagerCollect(const CExtHashMapT<__int64, __int64, CSize, CSize>& map)
{
    std::vector<JoinManagerRange> v;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CSize size;
        map.GetNextAssoc(pos, nKey, size);
        // Undoes JoinKey: the key 0x0000000300000002 gives column 2 and row 3.
        v.push_back({(ULONG)(nKey & 0xFFFFFFFF), (ULONG)((unsigned __int64)nKey >> 32), size});
    }
    return v;
}

void CExtGridJoinManager::SeriesInserted(bool bRows, ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    if (nCount == 0 || m_mapJoins.IsEmpty())
        return;
    std::vector<JoinManagerRange> vMoved, vGrown;
    for (const JoinManagerRange& r : JoinManagerCollect(m_mapJoins))
    {
        // f is one past the range's last index. For a range at 2 with extent 3, f is 5: inserting
        // at 2 moves it, at 3 or 4 widens it, and at 5 leaves it alone.
        const ULONG y = r.Pos(bRows), f = y + r.Extent(bRows);
        if (y >= nFirst)
            vMoved.push_back(r);
        else if (nFirst < f)
            vGrown.push_back(r);
    }
    // All old keys go before any new one is stored. With ranges at 3 and 5 and two columns
    // inserted in front, the first takes over key 5; removing the second's old key after that
    // would delete the wrong entry.
    for (const JoinManagerRange& r : vMoved)
        m_mapJoins.RemoveKey(JoinKey(r.nCol, r.nRow));
    for (const JoinManagerRange& r : vGrown)
        m_mapJoins.RemoveKey(JoinKey(r.nCol, r.nRow));
    for (const JoinManagerRange& r : vMoved)
    {
        const JoinManagerRange n = r.Moved(bRows, r.Pos(bRows) + nCount);
        m_mapJoins.LookupOrAdd(JoinKey(n.nCol, n.nRow)) = n.size;
        NotifyMoved(r.nCol, r.nRow, n.nCol, n.nRow, (ULONG)r.size.cx, (ULONG)r.size.cy, provider);
    }
    for (const JoinManagerRange& r : vGrown)
    {
        const JoinManagerRange n = r.Sized(bRows, r.Extent(bRows) + nCount);
        m_mapJoins.LookupOrAdd(JoinKey(n.nCol, n.nRow)) = n.size;
        NotifyResized(r.nCol, r.nRow, (ULONG)r.size.cx, (ULONG)r.size.cy, (ULONG)n.size.cx, (ULONG)n.size.cy,
                      provider);
    }
}

void CExtGridJoinManager::SeriesRemoved(bool bRows, ULONG nFirst, ULONG nCount, CExtGridDataProvider& provider)
{
    if (nCount == 0 || m_mapJoins.IsEmpty())
        return;
    // The removed run is nFirst up to but not including nEnd, in the numbering from before the
    // removal.
    const ULONG nEnd = nFirst + nCount;
    std::vector<JoinManagerRange> vMoved, vShrunk, vDropped, vSurvivors;
    for (const JoinManagerRange& r : JoinManagerCollect(m_mapJoins))
    {
        const ULONG y = r.Pos(bRows), f = y + r.Extent(bRows);
        if (y >= nEnd)
            vMoved.push_back(r);
        else if (f <= nFirst)
            continue;
        else if (y < nFirst)
            vShrunk.push_back(r);
        else
            vDropped.push_back(r);
    }
    // Ranges that start inside the run go first; the part of one beyond the run stays merged
    // at the run's start when it is still larger than one cell.
    for (const JoinManagerRange& r : vDropped)
    {
        m_mapJoins.RemoveKey(JoinKey(r.nCol, r.nRow));
        NotifyRemoved(r.nCol, r.nRow, (ULONG)r.size.cx, (ULONG)r.size.cy, provider);
        // With columns 3 and 4 removed, a range at 4 with width 4 ends at 8, so 8 - 5 = 3 columns
        // survive, starting at column 3.
        const ULONG f = r.Pos(bRows) + r.Extent(bRows);
        if (f > nEnd)
        {
            const JoinManagerRange n = r.Moved(bRows, nFirst).Sized(bRows, f - nEnd);
            if (n.size.cx > 1 || n.size.cy > 1)
                vSurvivors.push_back(n);
        }
    }
    // As on insertion, the old keys are cleared first, since a range moving down can land on the
    // old key of another moved range.
    for (const JoinManagerRange& r : vMoved)
        m_mapJoins.RemoveKey(JoinKey(r.nCol, r.nRow));
    for (const JoinManagerRange& r : vShrunk)
        m_mapJoins.RemoveKey(JoinKey(r.nCol, r.nRow));
    for (const JoinManagerRange& r : vMoved)
    {
        const JoinManagerRange n = r.Moved(bRows, r.Pos(bRows) - nCount);
        m_mapJoins.LookupOrAdd(JoinKey(n.nCol, n.nRow)) = n.size;
        NotifyMoved(r.nCol, r.nRow, n.nCol, n.nRow, (ULONG)r.size.cx, (ULONG)r.size.cy, provider);
    }
    for (const JoinManagerRange& r : vShrunk)
    {
        const ULONG y = r.Pos(bRows), f = y + r.Extent(bRows);
        // Counts the removed indexes that lie inside the range. With 3 and 4 removed, a range at 1
        // with extent 3 loses 1, and one with extent 6 reaches past the run and loses both.
        const ULONG nCut = (f < nEnd ? f : nEnd) - nFirst;
        const JoinManagerRange n = r.Sized(bRows, r.Extent(bRows) - nCut);
        m_mapJoins.LookupOrAdd(JoinKey(n.nCol, n.nRow)) = n.size;
        NotifyResized(r.nCol, r.nRow, (ULONG)r.size.cx, (ULONG)r.size.cy, (ULONG)n.size.cx, (ULONG)n.size.cy,
                      provider);
    }
    // Survivors come last, so the provider hears of the removals, moves and resizes before these
    // additions.
    for (const JoinManagerRange& n : vSurvivors)
    {
        m_mapJoins.LookupOrAdd(JoinKey(n.nCol, n.nRow)) = n.size;
        NotifyAdded(n.nCol, n.nRow, (ULONG)n.size.cx, (ULONG)n.size.cy, provider);
    }
}
